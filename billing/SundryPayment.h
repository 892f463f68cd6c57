#pragma once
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
