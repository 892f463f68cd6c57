#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetupResSource> ui;
};

extern TFormSlot<TfrmSetupResSource> frmSetupResSource;
