#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupResType> ui;
};

extern TFormSlot<TfrmSetupResType> frmSetupResType;
