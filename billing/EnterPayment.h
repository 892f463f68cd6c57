#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class TStoredCardEdit;

namespace Ui {
class TfrmEnterPayment;
}

// The payment form: takes a reservation's payment (from the invoice, allocated at once to its
// bill when "Allocate Now" is ticked; from the explorer's Create Payment, never allocated) or shows
// a stored one (CurrentView "Manage Payments").
class TfrmEnterPayment : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmEnterPayment(QWidget* parent = nullptr);
    ~TfrmEnterPayment() override;

    bool ViewMode() const { return viewMode_; }
    bool AllocationOffered() const { return allocOffered_; }

    void FormShow() override;
    void ClearPaymentForm();
    bool LoadResvPaymentDefaults(); // false: the split bill was not read (said so)
    void LoadPaymentForView();
    void ClearPaymentCard();
    bool ValidatePaymentEntry();
    void FillNewPaymentBuffer();
    void btnOkClick();

private:
    void showCardType();
    QString methodId_;
    bool viewMode_ = false;
    bool allocOffered_ = false;
    TStoredCardEdit* card_ = nullptr; // the stored number shown masked
    QString cardNumber() const;       // the number the payment receives
    std::unique_ptr<Ui::TfrmEnterPayment> ui;
};

extern TFormSlot<TfrmEnterPayment> frmEnterPayment;

// The explorer's operations on the payment picked in Manage Payments (SelectedPayNo,
// SelectedPayStatus, SelectedPayAllocRef, SelectedResvNo): allocate an unallocated payment or
// unallocate an allocated one through the bill picker, and refund an unallocated one. Each asks
// before it writes; true when something was written.
bool ApplyResvPayment();
bool RefundResvPayment();

// Explorer actions have no user id box: their lines and audit rows name the system user and the
// login, never a clerk left over from an earlier form.
void ExplorerActionUser();
