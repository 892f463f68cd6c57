#pragma once
#include <QDialog>

class QMenu;
class QAction;
namespace Ui {
class TfrmGuestHistory;
}

// The invoices of a guest's reservations (SelectedGuestNo), one row per bill, with their totals.
class TfrmGuestHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuestHistory(QWidget* parent = nullptr);
    ~TfrmGuestHistory() override;

    Ui::TfrmGuestHistory* ui;
    QMenu* popGuestHistory;
    QAction* PrintHistory;

public slots:
    void FormShow();
    void PrintClick();
    void btnCloseClick() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmGuestHistory* frmGuestHistory;
// The guest's names, for the print title.
extern QString GuestHistoryFirstName;
extern QString GuestHistorySurname;
