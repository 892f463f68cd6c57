#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupCardTypes> ui;
};

extern TFormSlot<TfrmSetupCardTypes> frmSetupCardTypes;
