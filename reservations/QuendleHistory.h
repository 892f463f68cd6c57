#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class QMenu;
class QAction;
namespace Ui {
class TfrmGuestHistory;
}

// The invoices of a guest's reservations (SelectedGuestNo), one row per bill, with their totals.
class TfrmGuestHistory : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmGuestHistory(QWidget* parent = nullptr);
    ~TfrmGuestHistory() override;

    QMenu* popGuestHistory;
    QAction* PrintHistory;

public slots:
    void FormShow() override;
    void PrintClick();
    void btnCloseClick() { close(); }

private:
    std::unique_ptr<Ui::TfrmGuestHistory> ui;
};

extern TFormSlot<TfrmGuestHistory> frmGuestHistory;
// The guest's names, for the print title.
extern QString GuestHistoryFirstName;
extern QString GuestHistorySurname;
