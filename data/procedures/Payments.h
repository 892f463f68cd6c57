#pragma once
#include <QString>

// Payment procedures (qn_PAYMENT). A payment row never moves money by itself: a bill's balance
// changes only through the payment line whose description is the payment number. Card numbers are
// stored encrypted, the security code never.

// --- The bill picked for an allocation or unallocation (the bill picker leaves them) ---
extern QString AllocBillNo;
extern QString AllocBillStatus;
extern double AllocBillBalance;
extern double AllocPayAmount;
extern QString AllocPayAmountText;
extern int AllocBillCount; // bills listed when one was picked; 0: none picked
void ClearAllocationPick();

// --- Writers ---
// A payment under the next "PAY-" number from the new-payment buffer, the line context (NewLine...)
// and CurBillNo; SelectedPayNo and PaymentCreatedOk on success; panel 0 tells.
void InsertPayment();
// The same and, once the row exists, its payment line of minus the amount on CurBillNo with the
// status "Allocated", all in one unit: a refused or failed line leaves neither the payment nor its
// number behind.
void InsertPaymentAllocated();
// The refund: SelectedPayNo from "Unallocated" to PayStatusUpdate, with its audit row; another
// desk's change first refuses it and changes nothing.
void UpdatePaymentStatus();
// The guest the audit rows of payment payNo name, read with q in the caller's transaction: its
// reservation's guest or, for a sundry payment, its bill's buyer; fallback when it has neither.
class TCustomADODataSet;
QString PaymentGuestName(TCustomADODataSet& q, const QString& payNo, const QString& fallback);
// The line buffer (NewLine... and the Line... values) of a payment line for payNo on billNo: the
// credit of minus amount for an allocation, the debit contra of plus amount for an unallocation.
// The shift user is EnteredShiftUserId ("Sys" when empty), the name AuditShiftUserName (LogonId
// when empty).
void FillPaymentLineBuffer(const QString& billNo, const QString& payNo, double amount, bool allocation);
// The line context alone (NewLine...): today's period, the dummies, the shift user as above, now.
void FillPaymentLineContext();
// SelectedPayNo onto AllocBillNo: its payment line of minus AllocPayAmount and "Allocated", or (unallocation)
// the contra line of plus AllocPayAmount and "Unallocated", each with its audit row, only from the
// status the payment has now; PaymentLineCreatedOk tells.
void AllocatePayment();
void UnallocatePayment();

// --- Fetches: false after an error (already shown). The query stays open on its rows. ---
bool FetchPayment();                  // PaymentQuery: SelectedPayNo with its reservation's guest and method
bool FetchUnallocatedBillPayments();  // PaymentQuery: unallocated payments of SelectedResvNo with bill SelectedBillNo
bool FetchUnallocatedResvPayments();  // QNQuery: unallocated payments of BillResvNo
bool FetchPaymentWithBill();          // PaymentQuery: SelectedPayNo with each bill of its reservation
bool FetchPaymentStatus();            // PaymentQuery: amount, status, date and kind of SelectedPayNo
bool FetchSundryPaymentBillLine();    // BillLineQuery: the lines whose description is SelectedPayNo
bool FetchPaymentAlloc();             // PaymentQuery: SelectedPayNo with the bill it names

// The bills of SelectedResvNo for the bill picker's grid (frmPayAlloc.grdPayAlloc), by number.
bool LoadPayAllocGrid();
