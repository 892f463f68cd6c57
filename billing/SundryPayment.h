#pragma once
#include "FormSlot.h"
#include <QString>

// The explorer's operations on the payment picked in Sundry Payments (SelectedPayNo,
// SelectedPayStatus, SelectedPayAmountText): allocate an unallocated sundry payment to its sundry
// bill again or unallocate an allocated one, and refund an unallocated one. The bill is the one the
// payment's first payment line names; the amount moved is the payment's own. Each asks before it
// writes; true when something was written.
bool ApplySundryPayment();
bool RefundSundryPayment();

// The sundry bill of SelectedPayNo (SelectedBillNo, from its first payment line, empty when there
// is none) with that bill's status and balance, and the payment's amount. False when a read failed
// (its error has been shown).
struct TSundryPaymentBill {
    QString Status;
    double Balance = 0;
    double PayAmount = 0;
};
bool ReadSundryPaymentBill(TSundryPaymentBill& bill);

#include "QnForm.h"
#include <memory>

class TStoredCardEdit;

namespace Ui {
class TfrmSundryPayment;
}

// "Tolvane Sundry Payment": takes a payment on the sundry invoice's bill and allocates it at once
// (entry), lets the clerk correct the bill's payment details and the buyer's address (Update), or
// shows a stored sundry payment (CurrentView "Sundry Payments").
class TfrmSundryPayment : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSundryPayment(QWidget* parent = nullptr);
    ~TfrmSundryPayment() override;

    bool ViewMode() const { return viewMode_; }

    void FormShow() override;
    void ClearSundryPaymentForm();
    bool LoadSundryPaymentDefaults(); // false: the bill was not read (said so)
    void LoadSundryPaymentForView();
    bool ValidateSundryPayment();
    void btnOkClick();
    void btnUpdateClick();
    void btnResetClick();

private:
    // The number the payment or the bill receives: the bill's own when its masked number is left as shown.
    QString cardNumber() const;
    QString methodId_;
    TStoredCardEdit* card_ = nullptr; // the bill's stored number shown masked
    bool viewMode_ = false;
    std::unique_ptr<Ui::TfrmSundryPayment> ui;
};

extern TFormSlot<TfrmSundryPayment> frmSundryPayment;
