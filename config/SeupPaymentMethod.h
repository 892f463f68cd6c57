#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

class QLineEdit;
namespace Ui {
class TfrmSetupPaymentMethod;
}

// The payment-method dialog: a description and an account number. A description that exists
// already updates only the account number of that method.
class TfrmSetupPaymentMethod : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetupPaymentMethod(QWidget* parent = nullptr);
    // The dialog's checks before a save (DuplicateFound set when the entry is refused).
    void ValidatePayMethod() { Validate(); }
    ~TfrmSetupPaymentMethod() override;

    QLineEdit* edtPayM = nullptr;
    QLineEdit* edtPayAccNo = nullptr;

    void ClearFields() override;

protected:
    void StoreNewText() override;
    void OnDuplicate() override;

private:
    std::unique_ptr<Ui::TfrmSetupPaymentMethod> ui;
};

extern TFormSlot<TfrmSetupPaymentMethod> frmSetupPaymentMethod;
