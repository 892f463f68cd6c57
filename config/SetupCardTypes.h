#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupCardTypes;
}

// The card-type dialog: one text, created or changed.
class TfrmSetupCardTypes : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupCardTypes(QWidget* parent = nullptr);
    ~TfrmSetupCardTypes() override;

    QLineEdit* edtCCType = nullptr;

private:
    Ui::TfrmSetupCardTypes* ui;
};

extern TfrmSetupCardTypes* frmSetupCardTypes;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString CardTypeMode;
// The description picked in the list.
extern QString CardTypeSelDesc;
// The key LocateCardTypeId found for CardTypeSelDesc.
extern QString CardTypeSelId;
// The typed description, trimmed.
extern QString CardTypeNewDesc;
