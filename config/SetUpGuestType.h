#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupGuestType;
}

// The guest-type dialog: one text, created or changed.
class TfrmSetupGuestType : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupGuestType(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateGuestType() { Validate(); }
    ~TfrmSetupGuestType() override;

    QLineEdit* edtGuestType = nullptr;

private:
    Ui::TfrmSetupGuestType* ui;
};

extern TfrmSetupGuestType* frmSetupGuestType;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString GuestTypeMode;
// The key LocateGuestTypeId found for SelectedGuestTypeDesc.
extern QString GuestTypeSelId;
// The typed description, trimmed.
extern QString GuestTypeNewDesc;
