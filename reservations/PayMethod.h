#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TStoredCardEdit;

// The payment-details controls a reservation's and a split invoice's forms share.
struct TPayDetailsControls {
    QLineEdit* PayMethod;
    QComboBox* PayMethodList;
    QLineEdit* CardType;
    QComboBox* CardTypeList;
    QLineEdit* CardNo;
    TStoredCardEdit* Card;
    QLineEdit* Ccv;
    QCheckBox* Forex;
    QLineEdit* ForexName;
    QComboBox* ForexList;
};
// The first failed check's error box; its list drops down or its field takes the focus.
bool ValidatePayDetails(QWidget* form, const TPayDetailsControls& c);
// Reset: no card number, security code or card type.
void ResetPayDetailsCard(const TPayDetailsControls& c);

namespace Ui {
class TfrmPaymentMethod;
}

// How a reservation will be paid: method, bank, card, payer, comments and the currency its amounts are
// also shown in. It shows PayMethodResvNo, PayMethodResvDate and PayMethodGuestName and loads the
// stored details of SelectedResvNo; opened from the reservation editor for a cancelled or
// checked-out reservation it is read-only.
class TfrmPaymentMethod : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmPaymentMethod(QWidget* parent = nullptr);
    ~TfrmPaymentMethod() override;

    // The rate of the currency shown, whole; its field shows six decimals.
    double ForexRate = 0;
    bool ShowsForeignAmounts() const;

    void FormShow() override;
    void LoadReservationPayment();
    void LockPaymentFields();
    void UnlockPaymentFields();
    // The first failed check's error box; its list drops down or its field takes the focus.
    bool ValidatePaymentDetails();

public slots:
    void btnOkClick();
    void btnResetClick();
    void cboForexSelect(int index);

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmPaymentMethod> ui;
    void setRate(double rate);
    TPayDetailsControls controls() const;
    // A stored card that this desk's key cannot read: saving would replace it, so nothing is saved.
    bool cardUnreadable_ = false;
    TStoredCardEdit* card_ = nullptr; // the stored number shown masked
    void setPaymentFieldsEnabled(bool on);
};

extern TFormSlot<TfrmPaymentMethod> frmPaymentMethod;
