/*
 * Declares the form that lists tax rates and passes a chosen rate on to its details dialog.
 */
#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

class TListTab;
namespace Ui {
class TfrmSetupTaxRates;
}

// The list of tax rates.
class TfrmSetupTaxRates : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupTaxRates(QWidget* parent = nullptr);
    ~TfrmSetupTaxRates() override;

    TListTab* TaxTab() const { return taxes_; }

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    void CopyTaxRowToDialog(int row);
    void ClearTaxRateSelection();

    std::unique_ptr<Ui::TfrmSetupTaxRates> ui;
    // Null until AddTab returns in the constructor; this class does not delete it.
    TListTab* taxes_ = nullptr;
};

extern TFormSlot<TfrmSetupTaxRates> frmSetupTaxRates;
