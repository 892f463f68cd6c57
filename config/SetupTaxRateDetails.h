#pragma once
#include "FormSlot.h"
#include "SetupDialog.h"
#include <memory>

namespace Ui {
class TfrmSetupTaxRateDetails;
}

// The tax-rate dialog: creates a rate or changes one (its key stays).
class TfrmSetupTaxRateDetails : public TSetupDialog {
    Q_OBJECT
public:
    explicit TfrmSetupTaxRateDetails(QWidget* parent = nullptr);
    ~TfrmSetupTaxRateDetails() override;

    // Key, description and external key empty, percentage 0.000.
    void ResetFields();
    void ShowRow(const QString& key, const QString& percent, const QString& desc, const QString& externalKey);

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCancelClick();

private:
    bool ValidateTaxRate();

    std::unique_ptr<Ui::TfrmSetupTaxRateDetails> ui;
};

extern TFormSlot<TfrmSetupTaxRateDetails> frmSetupTaxRateDetails;
