#pragma once
#include "FormSlot.h"
#include <QDate>
#include <QString>
#include "QnForm.h"
#include <memory>

struct TPayDetailsControls;
class TStoredCardEdit;

namespace Ui {
class TfrmSplitPayMeth;
}

// What a split invoice shows of its stored payment details.
struct TSplitPayDetails {
    bool Found = false;          // the bill has a payment method
    QString MethodDesc, CardMasked, CardTypeDesc, Comments, ExpiryText;
    QString CurrInd;             // "Y", "N" or as stored
    QString ForexId;
    double CurrRate = 0;
    QString StoredCard;          // as the column holds it
    QString CardTypeId, MethodId, PayerName, BankName;
    QDate Expiry;
};
// The payment details of SelectedSplitBillNo (SplitPay... buffer, SelectedCardTypeId, SelectedForexId).
TSplitPayDetails LoadSplitBillPaymentMethod();

// The payment details of one split invoice: method, card, payer, bank, comments and the foreign
// currency its amounts are shown in. Nothing is paid here. A "Paid" or "Cancelled" invoice opens
// it read-only (SplitBillStatusText).
class TfrmSplitPayMeth : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSplitPayMeth(QWidget* parent = nullptr);
    ~TfrmSplitPayMeth() override;

    void cboForexClick();
    void btnResetClick();
    void btnOkClick();
    bool ValidateSplitPayMethod();

protected:
    void FormShow() override;

private:
    void setLocked(bool locked);
    TPayDetailsControls controls() const;
    TStoredCardEdit* card_ = nullptr; // the bill's stored number shown masked
    std::unique_ptr<Ui::TfrmSplitPayMeth> ui;
};

extern TFormSlot<TfrmSplitPayMeth> frmSplitPayMeth;
