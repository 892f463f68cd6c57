#pragma once
#include "FormSlot.h"
#include "SetupDialog.h"
#include <memory>

namespace Ui {
class TfrmSetupServiceDetails;
}

// The service dialog: creates a service in a group or changes one (its group stays).
class TfrmSetupServiceDetails : public TSetupDialog {
    Q_OBJECT
public:
    explicit TfrmSetupServiceDetails(QWidget* parent = nullptr);
    ~TfrmSetupServiceDetails() override;

    // Group code, description, tax key and account number empty, price 0.00, Debit ticked.
    void ResetFields();
    // The list's row copied into the dialog's fields (group code, description, price, tax key,
    // sign, account number).
    void ShowRow(const QString& groupCode, const QString& desc, const QString& price, const QString& taxId,
                 const QString& sign, const QString& accNo);

public slots:
    void FormShow() override;
    void cboServiceIDClick();
    void cboTaxIDClick();
    void btnSaveClick();
    void btnCancelClick();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    bool ValidateService();
    void refreshLookups();

    std::unique_ptr<Ui::TfrmSetupServiceDetails> ui;
};

extern TFormSlot<TfrmSetupServiceDetails> frmSetupServiceDetails;
