#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupGuestNation> ui;
};

extern TFormSlot<TfrmSetupGuestNation> frmSetupGuestNation;
