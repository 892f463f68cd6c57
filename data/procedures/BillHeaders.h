#pragma once
#include <QDateTime>
#include <QString>

class TCustomADODataSet;
struct TAuditRow;

// Bill header procedures (qn_BILLHEADER): numbered creation with its audit row, the fetches behind
// the bill readers, the payer, guest and totals updates, the finalisers and the sundry delete.
// The stored sums (BillTotal, BillTaxTotal, BillValueSpent) are always computed from the bill's
// lines by the statement that stores them; the Bill...Sum globals only carry them back.

// Payer of a split bill, written by UpdateSplitBillPayMethod. A card number the clerk left as it
// was shown keeps its stored text (SplitPayCardStored, already encrypted); otherwise SplitPayCardNo
// is stored encrypted.
extern QString SplitPayCardNo;
extern QString SplitPayCardStored;
extern QString SplitPayMethod;
extern QString SplitPayCardType;
extern QDateTime SplitPayCardExpDate;
extern QString SplitPayComments;
extern QString SplitPayBankName;
extern QString SplitPayPayerName;
extern QString SplitPayCurrId;
extern double SplitPayCurrRate;
// "Y" when the split bill shows its amounts in the foreign currency, else "N".
extern QString SplitPayCurrInd;
// The number of the sundry bill made last.
extern QString SundryBillViewCaption;

// --- Creation ---
void InsertBill();      // the current bill buffer -> a new "Open" bill; BillCreatedOk, SelectedBillNo
void InsertSplitBill(); // the same for a split bill of the reservation; SelectedSplitBillNo

// --- Fetches: each hands back its query (BillHeaderQuery, PaymentQuery) open on its rows for the
// caller to read and close; false after an error it has shown (the query is then closed) ---
bool FetchBillHeaderWithGuest(); // SelectedBillNo joined with its reservation (no row for a sundry bill)
bool FetchBillHeader();          // SelectedBillNo
bool FetchSplitBillHeader();     // SelectedSplitBillNo
bool FetchSplitBillPayMethod();  // SelectedSplitBillNo with its method's description
bool FetchResvBillHeaders();     // every bill of SelectedResvNo
bool FetchSplitBillPayments();   // the unallocated payments of SelectedSplitBillNo; panel 0 tells the count
void LoadSplitBillGrid();        // frmCreateBill.grdSplitBill: the split bills of SelectedResvNo

// --- Updates ---
void UpdateSplitBillGuest();      // CurBillNo's guest = BillGuestNo
void UpdateSplitBillPayMethod();  // SelectedSplitBillNo's payer from the SplitPay... buffer
void UpdateSundryBillPayment();   // CurBillNo's buyer and payment from the SunPay... buffer
void UpdateBillTotals();          // CurBillNo's sums from its lines
void UpdateBillBalance();         // CurBillNo's balance from its lines

// --- Finalisers: only a bill still "Open" changes; 0 rows roll back and say so. BillStatusChanged
// tells whether the new status was stored. ---
extern bool BillStatusChanged;
void UpdateBillStatus();           // sundry bill -> CurBillStatus ("Paid" or "Cancelled")
void UpdateResvBillForCheckOut();  // reservation bill -> CurBillStatus, its reservation "Checked-Out"
void UpdateSplitBillForCheckOut(); // split bill -> CurBillStatus

// SelectedBillNo with its lines and its payments, in one transaction; the simple text says what went.
void DeleteSundryBillCascade();

// --- Steps of a larger unit of work (a transaction must be open on q's connection) ---
// Every writer of a bill that decides from its state, balance or payments takes its header row
// first and decides from it: the server then holds the row for the rest of the transaction, so
// another desk's writer of the bill waits (SQLite's write transaction is exclusive already). The
// status as stored ("Open", "Paid", ...), or empty when there is no such bill.
QString LockBill(TCustomADODataSet& q, const QString& billNo);
// InsertBill's statements: number, header, audit row; returns the number, empty when no row was made.
QString InsertBillStep(TCustomADODataSet& q);
// After the commit: BillCreatedOk, SelectedBillNo and SundryBillViewCaption name the new bill.
void BillCreated(const QString& number);
// Stores BillTotal, BillTaxTotal and BillValueSpent of billNo as the sums over its lines (and the
// change stamp); fills BillTotalSum, BillTaxTotalSum, BillValueSpentSum with them. Returns the rows changed.
int StoreBillSums(TCustomADODataSet& q, const QString& billNo);
// The balance of billNo and the net of its payment lines, as stored in its lines now, in cents.
qint64 BillBalanceCents(TCustomADODataSet& q, const QString& billNo);
qint64 BillPaymentNetCents(TCustomADODataSet& q, const QString& billNo);

// The audit row of a writer of billNo, its lines or its payments names that bill's room and guest,
// read in the writer's unit, whichever form set the audit context last: a split bill its own room
// and guest, a sundry bill "N/A" and its buyer, a reservation's invoice the first room of the
// reservation and its guest's surname, as the invoice shows them. False (row as it was) without the bill.
bool NameBillInAudit(TCustomADODataSet& q, const QString& billNo, TAuditRow& row);

// The finalisers' refusals.
QString BillNotOpenText(const QString& billNo);  // the bill was finalised meanwhile
QString BalanceOpenText(double balance);         // "Paid" with a balance
QString PaymentsOnBillText();                    // "Cancelled" with payment lines netting to non-zero
