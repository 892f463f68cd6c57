#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

class TCustomADODataSet;

// Bill line procedures (QN_BILLLINES); point-of-sale rows are posted through PosPosting.h. Lines
// are never changed or deleted: a charge is taken back by a contra line. Every line insert stores the bill's sums from
// its lines in the same transaction, and only an "Open" bill takes lines.

// The line the next InsertBillLine reverses (its contra line records it); empty for a charge.
// A payment line is never reversed here, and a line at most once.
extern QString LineReversesId;

// A line's sign follows its kind: a credit ("C") books its figures negative, a charge ("D", or any
// other kind) positive. The figure of a line of kind dc for a figure as priced (an ordinary item's
// positive amount): negated for a credit, as it stands for a charge.
double SignedLineAmount(const QString& dc, double priced);
// Whether figure has the sign kind dc gives it; zero fits both kinds, and so does less than a cent.
bool LineSignFits(const QString& dc, double figure);
// Why a line whose figures contradict kind dc is refused.
QString LineSignText(const QString& dc);
// The kind of the line that books a payment of amount onto a bill (allocation) or takes it off
// again: a credit for money received, a charge for money paid out (a negative payment). Its total
// is SignedLineAmount(kind, |amount|).
QString PaymentLineKind(double amount, bool allocation);

// One row of QN_BILLLINES as an insert writes it.
struct TBillLineRow {
    QString BillNo;
    QString ServTypeId;
    QString ServDesc;
    double ServPrice = 0;
    int Qty = 0;
    double Amount = 0;
    QString TaxId;
    double TaxPerc = 0;
    double TaxAmount = 0;
    QString DC;
    double TotalAmount = 0;
    QString TaxIndicator;
    QVariant ServCost;   // null: not written (payment lines)
    QVariant PosRef;     // null: not written (payment and accommodation lines)
    QString ShiftUser;
    QString ShiftUserName;
    QString AcctPeriodStr;
    QString AcctPeriodYearStr;
    QDateTime LineDate;  // invalid: the posting day
    QDateTime TaxDate;
    QDateTime ShiftDate; // invalid: the posting day
    QString ShiftTimeStr; // empty: the time text now
    int Dummy1 = 1;
    int Dummy0 = 0;
    QString DummyChar;
    QString ContraOf;
};

// The charge row of the line buffer (LineServDesc ..., SelectedServGuid, TaxInclusive, PosLineRefNo,
// EnteredShiftUserId, AuditShiftUserName) for bill CurBillNo.
TBillLineRow LineRowFromBuffer();
// The payment line of the buffer: "Payment", the payment number, the shift values NewLine....
TBillLineRow PaymentLineRowFromBuffer();

// --- Writers ---
void InsertBillLine();        // one charge or contra line; panel 0
void InsertBillLinePayment(); // one payment line and the payment's new status NewPayStatus; PaymentLineCreatedOk
void InsertDirectBillLine();  // the accommodation line and the reservation's link to it

// --- Fetches: each hands back its query open on its rows for the caller to read and close; false
// after an error it has shown ---
bool FetchBillLine();           // BillLineQuery: the line SelBillLineId; simple text tells whether found
bool FetchBillLinesForPrint();  // BillLineQuery: SelectedBillNo's lines with the header sums, newest first
bool SumBillCharges();          // QNQuery: TotServiceCharge, TotServiceChargeTax of SelectedBillNo
bool SumSplitBillCharges();     // the same for SelectedSplitBillNo

// --- Grids ---
void LoadBillLinesGrid();       // frmCreateBill.grdBillLines: SelectedBillNo
void LoadSplitBillLinesGrid();  // frmSplitBill.grdSplitBillLines: SelectedSplitBillNo
void LoadSundryBillLinesGrid(); // frmSundryBill.grdSunBillLines: SelectedBillNo

// --- The reversal of a line ---
// FetchBillLine for SelBillLineId into the line buffer (service, description, price, cost, quantity,
// amounts, tax, D/C, tax indicator, point-of-sale reference); LineReversesId names it. False when
// no such line exists.
bool LoadLineForReversal();
// The buffer becomes the contra line: amount, tax and total negated, "D" and "C" swapped.
void ReverseBillLine();

// --- Steps of a larger unit of work (a transaction must be open on q's connection) ---
// Inserts the row with a new id after the bill's status, the line's sign (a contra line: that it
// takes back exactly its reversed line) were checked; returns the id, or empty with refusal set.
QString InsertLineStep(TCustomADODataSet& q, const TBillLineRow& row, QString& refusal);
// Marks the payment with its new status and bill, from the status it must have now (an allocation
// from "Unallocated", an unallocation from "Allocated"), and writes its audit row. False with
// refusal set when another desk changed it first.
bool MarkPaymentStep(TCustomADODataSet& q, const QString& payNo, const QString& billNo, const QString& newStatus,
                     const QString& shiftUser, const QString& shiftUserName, QString& refusal);
