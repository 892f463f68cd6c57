#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupGuestTitle> ui;
};

extern TFormSlot<TfrmSetupGuestTitle> frmSetupGuestTitle;
