#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupResType;
}

// The reservation-type dialog: one text, created or changed.
class TfrmSetupResType : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupResType(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateResType() { Validate(); }
    ~TfrmSetupResType() override;

    QLineEdit* edtResType = nullptr;

private:
    Ui::TfrmSetupResType* ui;
};

extern TfrmSetupResType* frmSetupResType;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString ResTypeMode;
// The description picked in the list.
extern QString ResTypeSelDesc;
// The key LocateResTypeId found for ResTypeSelDesc.
extern QString ResTypeSelId;
// The typed description, trimmed.
extern QString ResTypeNewDesc;
