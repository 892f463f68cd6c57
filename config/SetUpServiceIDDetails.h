#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

class QLineEdit;
namespace Ui {
class TfrmServiceIDDetails;
}

// The service-group dialog: one text, created or changed.
class TfrmServiceIDDetails : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmServiceIDDetails(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidateServiceGroup() { Validate(); }
    ~TfrmServiceIDDetails() override;

    QLineEdit* edtServiceIDG = nullptr;

private:
    std::unique_ptr<Ui::TfrmServiceIDDetails> ui;
};

extern TFormSlot<TfrmServiceIDDetails> frmServiceIDDetails;
