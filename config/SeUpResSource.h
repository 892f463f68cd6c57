#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetupResSource;
}

// The reservation-source dialog: one text, created or changed.
class TfrmSetupResSource : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupResSource(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateResSource() { Validate(); }
    ~TfrmSetupResSource() override;

    QLineEdit* edtResSource = nullptr;

private:
    Ui::TfrmSetupResSource* ui;
};

extern TfrmSetupResSource* frmSetupResSource;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString ResSourceMode;
// The key LocateResSourceId found for ResSourceSelDesc.
extern QString ResSourceSelId;
// The description picked in the list.
extern QString ResSourceSelDesc;
// The typed description, trimmed.
extern QString ResSourceNewDesc;
