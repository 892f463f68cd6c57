#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupGuestType> ui;
};

extern TFormSlot<TfrmSetupGuestType> frmSetupGuestType;
