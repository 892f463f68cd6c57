#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupGuestTitle;
}

// The salutation dialog: one text, created or changed.
class TfrmSetupGuestTitle : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupGuestTitle(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateGuestTitle() { Validate(); }
    ~TfrmSetupGuestTitle() override;

    QLineEdit* edtGuestTitle = nullptr;

private:
    Ui::TfrmSetupGuestTitle* ui;
};

extern TfrmSetupGuestTitle* frmSetupGuestTitle;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString GuestTitleMode;
// The key LocateGuestTitleId found for SelectedGuestTitleDesc.
extern QString GuestTitleSelId;
// The typed description, trimmed.
extern QString GuestTitleNewDesc;
