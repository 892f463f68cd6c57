#pragma once
#include "ReferenceList.h"

class TRecordListTab;
namespace Ui {
class TfrmSetupTaxRates;
}

// The list of tax rates.
class TfrmSetupTaxRates : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupTaxRates(QWidget* parent = nullptr);
    ~TfrmSetupTaxRates() override;

    TRecordListTab* TaxTab() const { return taxes_; }

public slots:
    void FormShow();
    void btnCloseClick();

private:
    void CopyTaxRowToDialog(int row);
    void ClearTaxRateSelection();

    Ui::TfrmSetupTaxRates* ui;
    TRecordListTab* taxes_ = nullptr;
};

extern TfrmSetupTaxRates* frmSetupTaxRates;
