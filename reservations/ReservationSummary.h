/*
 * Declares the window that lists one guest's reservations, with its print menu and its View and
 * Close buttons.
 */
#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class QMenu;
class QAction;
namespace Ui {
class TfrmResSummary;
}

// A guest's reservations (SelectedGuestNo), newest first.
class TfrmResSummary : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmResSummary(QWidget* parent = nullptr);
    ~TfrmResSummary() override;

    // Created in the constructor with the form as parent, so Qt deletes it; it must not be deleted
    // separately.
    QMenu* popResSummary;
    QAction* Print1;

public slots:
    void FormShow() override;
    void Print1Click();
    void btnViewClick();
    void btnCloseClick() { close(); }

private:
    std::unique_ptr<Ui::TfrmResSummary> ui;
};

extern TFormSlot<TfrmResSummary> frmResSummary;
