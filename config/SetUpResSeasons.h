#pragma once
#include "CodeListDialog.h"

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
    Ui::TfrmSetupResSeasons* ui;
};

extern TfrmSetupResSeasons* frmSetupResSeasons;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString ResSeasonMode;
// The description picked in the list.
extern QString ResSeasonSelDesc;
// The key LocateResSeasonId found for ResSeasonSelDesc.
extern QString ResSeasonSelId;
// The typed description, trimmed.
extern QString ResSeasonNewDesc;
