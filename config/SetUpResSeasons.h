#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

class QLineEdit;
namespace Ui {
class TfrmSetupResSeasons;
}

// The season dialog: one text, created or changed.
class TfrmSetupResSeasons : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupResSeasons(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateResSeason() { Validate(); }
    ~TfrmSetupResSeasons() override;

    QLineEdit* edtResSeason = nullptr;

private:
    std::unique_ptr<Ui::TfrmSetupResSeasons> ui;
};

extern TFormSlot<TfrmSetupResSeasons> frmSetupResSeasons;
