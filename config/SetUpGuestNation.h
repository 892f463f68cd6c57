#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupGuestNation;
}

// The nationality dialog: one text, created or changed.
class TfrmSetupGuestNation : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupGuestNation(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateGuestNation() { Validate(); }
    ~TfrmSetupGuestNation() override;

    QLineEdit* edtGuestNation = nullptr;

private:
    Ui::TfrmSetupGuestNation* ui;
};

extern TfrmSetupGuestNation* frmSetupGuestNation;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString GuestNationMode;
// The key LocateGuestNationId found for SelectedGuestNationDesc.
extern QString GuestNationSelId;
// The typed description, trimmed.
extern QString GuestNationNewDesc;
