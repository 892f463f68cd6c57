// The bill line and point-of-sale procedures: each states its statement, parameters and texts; the
// frames of ProcedurePattern do the rest.
#include "BillLines.h"

#include "AuditTrail.h"
#include "BillHeaders.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "Payments.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"
#include "StatusWords.h"
#include "TLGlobal.h"

#include <QDate>

// Posts charge, payment and contra lines onto bills and opens the queries and grids that show
// them. The writers copy the global line buffer into a TBillLineRow, then run InsertLineStep
// inside one write unit: it locks the bill, checks the row, inserts it and restates the bill's
// sums, so the steps commit or roll back together. A refused step hands back an empty id or false
// with a text, which the writer turns into the unit's report. A reversal needs three calls in
// order: LoadLineForReversal, ReverseBillLine, InsertBillLine. LineReversesId links them, and a
// value in it makes InsertBillLine treat the row as a contra line.
QString LineReversesId;

namespace {

// Stands in for a line, tax or shift date the row left invalid, so those columns are written with
// the posting day.
QVariant orToday(const QDateTime& d)
{
    return d.isValid() ? d : TodayMidnight();
}

// A refused line write rolls back as a whole and says why.
TUnitReport refused(const QString& refusal)
{
    return Refused(refusal);
}

// Ends without a comma or space, so whatever loadLines appends must bring its own separator.
const char* const kGridColumns =
    "SELECT BillLineDate, BillLineServTypeID, BillLineServDesc, BillLineBillNo, BillLineServPrice, BillLineQty, "
    "BillLineAmount, BillLIneTaxPerc, BillLineTaxAmount, BillLineDC, BillLineID, BillLineTotalAmount";

// Both sort keys descend, so within one day the line posted last comes first, and rows without a
// date go to the end. With posRef false the reference column is not selected at all, so a grid
// loaded that way cannot show it.
void loadLines(TCustomADODataSet& dataSet, TDataSource& source, const char* form, const char* grid, const QString& billNo,
               bool posRef)
{
    // Newest first; lines of one day in the order they were written.
    BindGrid(dataSet, source, FormControl<TDataGrid>(QLatin1String(form), QLatin1String(grid)),
             QLatin1String(kGridColumns) + (posRef ? QStringLiteral(", BillLinePOSRef") : QString()) +
                 QStringLiteral(" FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo ORDER BY BillLineDate DESC NULLS LAST, BillLineDateTime DESC NULLS LAST"),
             {{"PBillNo", billNo.trimmed()}});
}

// Payment lines are left out by their service type, so the result is what was charged and not the
// balance. Contra lines stay in and cancel their charge: 100.00 and -100.00 add up to 0. A bill
// without charges still gives one row, with null sums.
bool sumCharges(const QString& billNo, const QString& errorPrefix)
{
    return RunFetch(dm().QNQuery,
             QStringLiteral("SELECT SUM(BillLineTotalAmount) AS TotServiceCharge, SUM(BillLineTaxAmount) AS TotServiceChargeTax "
                            "FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo AND BillLineServTypeId <> :PBillServType"),
             {{"PBillNo", billNo.trimmed()}, {"PBillServType", kPaymentService}}, errorPrefix);
}

// Fetch with count: the simple text tells how many rows the open query holds.
bool fetchCounted(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const QString& errorPrefix,
                  const QString& failure)
{
    return RunCountedFetch(q, sql, params, errorPrefix,
                           [&failure](int rows) { return CountedText(rows, failure, QStringLiteral(" BillLine Fetched")); });
}

bool isCredit(const QString& dc)
{
    // Only "C" is a credit; an empty, lower-case or unknown kind counts as a charge.
    return dc.trimmed() == QLatin1String("C");
}

bool sameCents(double a, double b)
{
    // Both sides are rounded before the comparison, because stored and computed doubles can differ
    // in their last bits: 0.1 + 0.2 is not exactly 0.3, yet it is the same money.
    return RoundMoney(a) == RoundMoney(b);
}

} // namespace

double SignedLineAmount(const QString& dc, double priced)
{
    // Negation undoes itself, so the same call also turns a booked figure back into the priced
    // one: for "C", 50 gives -50 and -50 gives 50. ReverseBillLine relies on this.
    return isCredit(dc) ? -priced : priced;
}

bool LineSignFits(const QString& dc, double figure)
{
    // Rounding comes first so that arithmetic noise is not taken for a wrong sign: -0.001 on a "D"
    // line passes as zero, while -1.00 is refused.
    const double rounded = RoundMoney(figure);
    return isCredit(dc) ? rounded <= 0 : rounded >= 0;
}

QString LineSignText(const QString& dc)
{
    return isCredit(dc) ? QStringLiteral("A credit line (\"C\") cannot have a positive amount: nothing was posted.")
                        : QStringLiteral("A charge line (\"D\") cannot have a negative amount: nothing was posted.");
}

QString PaymentLineKind(double amount, bool allocation)
{
    // Equal truth values give a credit. Allocating 100 (true, true) is "C" and taking it off
    // (false, true) is "D"; for -100 the two swap. An amount of zero counts as money received.
    return allocation == (amount >= 0) ? QStringLiteral("C") : QStringLiteral("D");
}

// Copies the buffer so that the insert works on one fixed row. ContraOf stays empty here and only
// InsertBillLine fills it, so the other writers cannot post a contra line by accident. The dates,
// the period texts and the shift time keep their defaults, which InsertLineStep resolves or writes
// as they are.
TBillLineRow LineRowFromBuffer()
{
    TBillLineRow row;
    row.BillNo = CurBillNo.trimmed();
    row.ServTypeId = SelectedServGuid.trimmed();
    row.ServDesc = LineServDesc;
    row.ServPrice = LineServPrice;
    row.Qty = LineQty;
    row.Amount = LineAmount;
    row.TaxId = LineTaxId.trimmed();
    row.TaxPerc = LineTaxPerc;
    row.TaxAmount = LineTaxAmount;
    row.DC = LineDC.trimmed();
    row.TotalAmount = LineTotalAmount;
    row.TaxIndicator = TaxInclusive.trimmed();
    row.ServCost = LineServCost;
    row.PosRef = PosLineRefNo;
    row.ShiftUser = EnteredShiftUserId.trimmed();
    row.ShiftUserName = AuditShiftUserName;
    return row;
}

// Starts from the charge row and replaces what differs. The amounts and the kind still come from
// the Line... buffer, so the caller must have set them with the sign that fits the kind, or
// InsertLineStep refuses the row.
TBillLineRow PaymentLineRowFromBuffer()
{
    TBillLineRow row = LineRowFromBuffer();
    row.ServTypeId = kPaymentService;
    row.ServDesc = LineServDesc.trimmed();
    // A null variant, unlike 0, keeps the column out of the INSERT.
    row.ServCost = QVariant();
    row.PosRef = QVariant();
    row.AcctPeriodStr = NewLineAcctPeriodStr;
    row.AcctPeriodYearStr = NewLineAcctPeriodYearStr;
    row.ShiftUser = NewLineShiftUser;
    row.ShiftUserName = NewLineShiftUserName;
    row.Dummy1 = NewLineDummy1;
    row.Dummy0 = NewLineDummy0;
    row.DummyChar = NewLineDummyChar;
    row.ShiftDate = NewLineShiftDate;
    row.ShiftTimeStr = NewLineShiftTimeStr.trimmed();
    return row;
}

// Works in the caller's transaction and never commits. The checks run under the bill's lock and
// before the first write; a later failure can leave work behind, so the caller must roll back
// whenever the id is empty. All statements share q, so each result must be read before the next
// statement runs.
QString InsertLineStep(TCustomADODataSet& q, const TBillLineRow& row, QString& refusal)
{
    // Only an open bill takes lines: another desk may have finalised it since it was shown, or be
    // finalising it now.
    const QString status = LockBill(q, row.BillNo);
    if (status.isEmpty()) {
        refusal = KeyNotFoundText(QStringLiteral("Bill ") + row.BillNo);
        return QString();
    }
    if (status != StatusOpen) {
        refusal = QStringLiteral("Bill ") + row.BillNo + QStringLiteral(" is ") + status + QStringLiteral(": no line can be posted on it.");
        return QString();
    }
    // A contra line skips the sign rule and is measured against the stored line instead, since
    // that line may itself break the rule.
    if (row.ContraOf.isEmpty()) {
        // The amount and the total move the bill; a point-of-sale row's tax is its own.
        for (const double figure : {row.Amount, row.TotalAmount})
            if (!LineSignFits(row.DC, figure)) {
                refusal = LineSignText(row.DC);
                return QString();
            }
    } else {
        // The bill number is part of the condition, so a line of another bill counts as not found.
        // A stored "D" line of 100.00, tax 15.00 and total 115.00 is taken back only by a row that
        // is not "D" but "C", with -100.00, -15.00 and -115.00.
        q.SetSQL(QStringLiteral("SELECT BillLineServTypeID, BillLineDC, BillLineAmount, BillLineTaxAmount, BillLineTotalAmount "
                                "FROM QN_BILLLINES WHERE BillLineID = :PId AND BillLineBillNo = :PBillNo"));
        q.Parameters.ParamByName(QStringLiteral("PId")).Value = row.ContraOf;
        q.Parameters.ParamByName(QStringLiteral("PBillNo")).Value = row.BillNo;
        q.Open();
        const bool found = !q.Eof();
        const QString type = found ? q.FieldByName(QStringLiteral("BillLineServTypeID")).AsString().trimmed() : QString();
        // A contra takes back exactly what its line booked, with the other kind: the line may be older
        // than the sign rule.
        const bool takesBack = found && isCredit(q.FieldByName(QStringLiteral("BillLineDC")).AsString()) != isCredit(row.DC) &&
                               sameCents(row.Amount, -q.FieldByName(QStringLiteral("BillLineAmount")).AsFloat()) &&
                               sameCents(row.TaxAmount, -q.FieldByName(QStringLiteral("BillLineTaxAmount")).AsFloat()) &&
                               sameCents(row.TotalAmount, -q.FieldByName(QStringLiteral("BillLineTotalAmount")).AsFloat());
        // Type and comparison are already held in locals, because q is needed again for the next
        // statement.
        q.Close();
        if (!found) {
            refusal = QStringLiteral("No Bill Line was selected for removal.");
            return QString();
        }
        // Tested before the figures, so that the clerk is pointed to the payment function and not
        // told of a mismatch. Reversing here would leave the payment's own status untouched.
        if (type == kPaymentService) {
            refusal = QStringLiteral("A payment line cannot be reversed here.\rUse the Apply Payment Function to view/remove this payment.");
            return QString();
        }
        if (!takesBack) {
            refusal = QStringLiteral("The reversal does not take back the line it reverses: nothing was posted.");
            return QString();
        }
        // Looks for a contra line that already names this one. The bill's lock makes this hold
        // between desks: the second waits and then finds the first one's contra line. A contra
        // line has an id of its own, so it can be reversed once in its turn.
        const QVariant done = ReadValue(q, QStringLiteral("SELECT BillLineID FROM QN_BILLLINES WHERE BillLineContraOf = :PId"),
                                        {{"PId", row.ContraOf}}, QStringLiteral("BillLineID"));
        if (done.isValid()) {
            refusal = QStringLiteral("This line has been reversed already: it cannot be reversed again.");
            return QString();
        }
    }
    // Made here and not by the database, because the caller gets it back and InsertDirectBillLine
    // stores it on the reservation.
    const QString id = NewGuidString();
    if (id.isEmpty()) {
        refusal = QStringLiteral("No new line id could be made: nothing was posted.");
        return QString();
    }
    // Must run before the list is built, which takes TimeHHMM when the row has no shift time.
    MakeTimeText();
    // Each name must be "P" followed by the exact column name, because the column list is derived
    // from it below. A new column therefore needs only an entry here.
    TParamValues values = {{"PBillLineID", id},
                           {"PBillLineBillNo", row.BillNo},
                           {"PBillLineServTypeID", row.ServTypeId},
                           {"PBillLineServDesc", row.ServDesc},
                           {"PBillLineDate", orToday(row.LineDate)},
                           {"PBillLineServPrice", row.ServPrice},
                           {"PBillLineQty", row.Qty},
                           {"PBillLineAmount", row.Amount},
                           {"PBillLineTaxID", row.TaxId},
                           {"PBillLIneTaxPerc", row.TaxPerc},
                           {"PBillLineTaxAmount", row.TaxAmount},
                           {"PBIllLineTaxDate", orToday(row.TaxDate)},
                           {"PBillLineDC", row.DC},
                           {"PBillLineTotalAmount", row.TotalAmount},
                           {"PBillLineTaxIndicator", row.TaxIndicator},
                           {"PBillLineDateTime", Now()},
                           {"PBillLineShiftUser", row.ShiftUser},
                           {"PBillLineShiftUserName", row.ShiftUserName},
                           {"PBillLineAcctPeriodStr", row.AcctPeriodStr},
                           {"PBillLineAcctPeriodYearStr", row.AcctPeriodYearStr},
                           {"PBillLineDummy1", row.Dummy1},
                           {"PBillLineDummy0", row.Dummy0},
                           {"PBillLineDummyChar", row.DummyChar},
                           {"PBillLineShiftDate", orToday(row.ShiftDate)},
                           {"PBillLineShiftTimeStr", row.ShiftTimeStr.isEmpty() ? TimeHHMM : row.ShiftTimeStr},
                           {"PBillLineDebtorInd", QStringLiteral("D")}};
    // Tests whether a value was set, not whether it is zero: a cost of 0 from the charge buffer is
    // still written.
    if (row.ServCost.isValid())
        values.append({QStringLiteral("PBillLineServCost"), row.ServCost.toDouble()});
    if (row.PosRef.isValid())
        values.append({QStringLiteral("PBillLinePOSRef"), row.PosRef.toInt()});
    // This stored id is what the check for an earlier reversal searches for, so a contra line
    // saved without it could be posted again.
    if (!row.ContraOf.isEmpty())
        values.append({QStringLiteral("PBillLineContraOf"), row.ContraOf});
    // Both lists grow in the same loop, so columns and placeholders stay in step: "PBillLineQty"
    // gives the column BillLineQty and the placeholder :PBillLineQty.
    QStringList columns, params;
    for (const auto& [name, value] : values) {
        columns << name.mid(1);
        params << QLatin1Char(':') + name;
    }
    if (ExecBound(q, QStringLiteral("INSERT INTO QN_BILLLINES (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                         params.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  values) <= 0) {
        refusal = QStringLiteral("Failure - by Bill Line creation. ");
        return QString();
    }
    // Has to follow the insert, or the stored sums would miss the new line.
    StoreBillSums(q, row.BillNo);
    return id;
}

// The expected old status is part of the UPDATE itself, so test and change are one statement. If
// two desks allocate the same payment, the second finds it "Allocated", changes no row and is
// refused.
bool MarkPaymentStep(TCustomADODataSet& q, const QString& payNo, const QString& billNo, const QString& newStatus,
                     const QString& shiftUser, const QString& shiftUserName, QString& refusal)
{
    // The status the payment must still have: what another desk did first is not done twice.
    QString from;
    // For any other new status the expected one stays empty, and the UPDATE then goes by the
    // payment number alone.
    if (newStatus == kPayAllocated)
        from = kPayUnallocated;
    else if (newStatus == kPayUnallocated)
        from = kPayAllocated;
    TParamValues values = {{"PPayStatus", newStatus}, {"PPayDateTime", TodayMidnight()}, {"PPayBillNoFK", billNo}, {"PPayNo", payNo}};
    QString guard;
    if (!from.isEmpty()) {
        guard = QStringLiteral(" AND PayStatus = :PFromStatus");
        values.append({QStringLiteral("PFromStatus"), from});
    }
    if (ExecBound(q, QStringLiteral("UPDATE qn_PAYMENT SET PayStatus = :PPayStatus, PayDateTime = :PPayDateTime, PayBillNoFK = :PPayBillNoFK "
                                    "WHERE PayNo = :PPayNo") + guard,
                  values) <= 0) {
        refusal = QStringLiteral("This payment was changed at another desk.");
        return false;
    }
    TAuditRow audit;
    audit.ShiftUserId = shiftUser;
    audit.ShiftUserName = shiftUserName;
    audit.TxnDesc = QStringLiteral("Payment ") + newStatus.toLower();
    audit.DocNo = payNo;
    audit.Status = newStatus;
    // Without the bill the row gets no room or guest from it, so the room comes from the audit
    // context and the guest from the payment, with AuditGuestName handed in as the fallback.
    if (!NameBillInAudit(q, billNo, audit)) {
        audit.RoomNo = AuditRoomNo;
        audit.GuestName = PaymentGuestName(q, payNo, AuditGuestName);
    }
    // Read from the payment and not from the bill line, so allocating and unallocating a payment
    // of 100 both show 100; the status tells the direction.
    audit.Amount = ReadValue(q, QStringLiteral("SELECT PayAmount FROM qn_PAYMENT WHERE PayNo = :PPayNo"), {{"PPayNo", payNo}},
                             QStringLiteral("PayAmount"))
                       .toDouble();
    // Written in the same transaction as the status change, so a rollback takes the audit row away
    // too.
    WriteAuditRow(q, audit);
    return true;
}

void InsertBillLine()
{
    TBillLineRow row = LineRowFromBuffer();
    // Must be empty for an ordinary charge. An id left over from a reversal sends the row through
    // the contra checks, which compare it with that older line.
    row.ContraOf = LineReversesId.trimmed();
    if (!KeyLocated(row.BillNo, QStringLiteral("Bill number")))
        return;
    RunWriteUnit(dm().BillLineQuery, QStringLiteral("Problem by Bill Line creation. Details: "), [&](TCustomADODataSet& q) {
        QString refusal;
        if (InsertLineStep(q, row, refusal).isEmpty())
            return refused(refusal);
        return TUnitReport{QStringLiteral("Success - 1 BillLine created"), 0};
    });
}

// Books the line and moves the payment to its new status in one unit, so a bill never shows a
// payment that is still free for another bill.
void InsertBillLinePayment()
{
    // Cleared before the key checks, so an early return also reads as not created.
    PaymentLineCreatedOk = false;
    const TBillLineRow row = PaymentLineRowFromBuffer();
    const QString payNo = SelectedPayNo.trimmed();
    if (!KeyLocated(row.BillNo, QStringLiteral("Bill number")) || !KeyLocated(payNo, QStringLiteral("Payment number")))
        return;
    bool created = false;
    // Refused, neither the line nor the payment's new status stays, and the status line says so.
    const auto notCreated = [](const QString& refusal) {
        TUnitReport report = refused(refusal);
        report.Text = QStringLiteral("Failure - by Bill Line Payment creation. ");
        report.Panel = 0;
        return report;
    };
    const bool committed = RunWriteUnit(dm().BillLineQuery, QStringLiteral("Problem by Bill Line Payment creation. Details: "), [&](TCustomADODataSet& q) {
        QString refusal;
        if (InsertLineStep(q, row, refusal).isEmpty())
            return notCreated(refusal);
        // Runs on another query than the line insert. Both must use the connection that holds the
        // transaction, or a refusal here would not undo the line.
        if (!MarkPaymentStep(dm().PaymentQuery, payNo, row.BillNo, NewPayStatus.trimmed(), row.ShiftUser, row.ShiftUserName, refusal))
            return notCreated(refusal);
        created = true;
        return TUnitReport{QStringLiteral("Success - 1 BillLine Payment created for ") + row.BillNo, 0};
    });
    // Needs both: created is set before the commit and so does not prove it, while committed alone
    // does not say that the body reached its end.
    PaymentLineCreatedOk = committed && created;
}

// The line goes in first because the reservation's link needs its id. A refused line returns
// before the reservation is touched.
void InsertDirectBillLine()
{
    TBillLineRow row = LineRowFromBuffer();
    row.PosRef = QVariant();
    const QString resv = BillResvNo.trimmed();
    if (!KeyLocated(row.BillNo, QStringLiteral("Bill number")) || !KeyLocated(resv, QStringLiteral("Reservation number")))
        return;
    RunWriteUnit(dm().BillLineQuery, QStringLiteral("Problem by Direct Bill Creation. Details: "), [&](TCustomADODataSet& q) {
        QString refusal;
        const QString id = InsertLineStep(q, row, refusal);
        if (id.isEmpty())
            return refused(refusal);
        ExecBound(dm().ResvQuery, QStringLiteral("UPDATE qn_RESERVA SET ResvBillNoFK = :PBillNo, ResvBillLineGuidFK = :PLineId WHERE ResvNo = :PResvNo"),
                  {{"PBillNo", row.BillNo}, {"PLineId", id}, {"PResvNo", resv}});
        return TUnitReport{};
    });
}

// LoadLineForReversal copies its buffer from these columns, so none it reads may be dropped. A
// missing line is not an error: the result is true with an empty query, and the caller has to test
// for the end.
bool FetchBillLine()
{
    return fetchCounted(dm().BillLineQuery,
                 QStringLiteral("SELECT BillLineID, BillLineBillNo, BillLineServTypeID, BillLineServDesc, BillLineDate, BillLineServPrice, "
                                "BillLineQty, BillLineAmount, BillLineTaxID, BillLIneTaxPerc, BillLineTaxAmount, BIllLineTaxDate, "
                                "BillLineDC, BillLineTotalAmount, BillLineTaxIndicator, BillLineServCost, BillLinePOSRef, BillLineContraOf "
                                "FROM QN_BILLLINES WHERE BillLineID = :PBillLineID"),
                 {{"PBillLineID", SelBillLineId.trimmed()}}, QStringLiteral("Problem by Bill Line fetch. Details: "),
                 QStringLiteral("Failure - by Bill Line fetch. "));
}

// The header sums repeat on every row through the join, so they are read from one row and not
// added up. A bill without lines gives no row, and then no sums either.
bool FetchBillLinesForPrint()
{
    return fetchCounted(dm().BillLineQuery,
                 QStringLiteral("SELECT BillValueSpent, BillTaxTotal, BillTotal, BillLineDate, BillLineServTypeID, BillLineServDesc, "
                                "BillLineBillNo, BillLineServPrice, BillLineQty, BillLineAmount, BillLIneTaxPerc, BillLineTaxAmount, "
                                "BillLineDC, BillLineID, BillLineTotalAmount, BillLinePOSRef FROM QN_BILLLINES "
                                "INNER JOIN qn_BILLHEADER ON BillLineBillNo = BillNo WHERE BillLineBillNo = :PBillNo "
                                "ORDER BY BillLineDate DESC NULLS LAST, BillLineDateTime DESC NULLS LAST"),
                 {{"PBillNo", SelectedBillNo.trimmed()}}, QStringLiteral("Problem by Bill Line to print fetch. Details: "),
                 QStringLiteral("Failure - by Bill Line to print fetch. "));
}

bool SumBillCharges()
{
    return sumCharges(SelectedBillNo, QStringLiteral("Problem by Summing Service Charges. Details: "));
}

bool SumSplitBillCharges()
{
    return sumCharges(SelectedSplitBillNo, QStringLiteral("Problem by Summing Service Charges for split bill. Details: "));
}

void LoadBillLinesGrid()
{
    loadLines(dm().ADOBillLineDataSet, dm().BillLineDataSource, "frmCreateBill", "grdBillLines", SelectedBillNo, true);
}

void LoadSplitBillLinesGrid()
{
    loadLines(dm().ADOSplitBillLinesDataSet, dm().ADOSplitBillLinesDataSource, "frmSplitBill", "grdSplitBillLines", SelectedSplitBillNo, true);
}

// Reads SelectedBillNo as the main bill grid does, but through a dataset and source of its own, so
// loading one grid does not replace the other's rows.
void LoadSundryBillLinesGrid()
{
    loadLines(dm().ADOSundryBillLineDataSet, dm().ADOSundryBillLineDataSource, "frmSundryBill", "grdSunBillLines", SelectedBillNo, false);
}

// Does not set CurBillNo. The caller must have it on the bill of this line, or InsertLineStep will
// not find the line to reverse.
bool LoadLineForReversal()
{
    // Cleared first, so a failed fetch or a missing line leaves no earlier reversal target behind.
    LineReversesId.clear();
    if (!FetchBillLine())
        return false;
    TCustomADODataSet& q = dm().BillLineQuery;
    const bool found = !q.Eof();
    // Without a row the buffer keeps its former values, so the caller must go by the result and
    // not by the buffer.
    if (found) {
        auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        auto value = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsFloat(); };
        SelectedServGuid = text("BillLineServTypeID");
        LineServDesc = text("BillLineServDesc");
        LineServPrice = value("BillLineServPrice");
        LineServCost = value("BillLineServCost");
        LineQty = q.FieldByName(QStringLiteral("BillLineQty")).AsInteger();
        LineAmount = value("BillLineAmount");
        LineTaxId = text("BillLineTaxID");
        LineTaxPerc = value("BillLIneTaxPerc");
        LineTaxAmount = value("BillLineTaxAmount");
        LineDC = text("BillLineDC");
        LineTotalAmount = value("BillLineTotalAmount");
        TaxInclusive = text("BillLineTaxIndicator");
        PosLineRefNo = q.FieldByName(QStringLiteral("BillLinePOSRef")).AsInteger();
        LineReversesId = text("BillLineID");
    }
    q.Close();
    return found;
}

// The inner call takes the old kind's sign off and the outer one puts the new kind's on, which
// together negate the figure: "D" 100 becomes "C" -100, and "C" -50 becomes "D" 50. A "D" line
// stored as -30 becomes "C" 30, still the exact opposite InsertLineStep asks for. Price and
// quantity stay as they are. A second call would bring the original line back.
void ReverseBillLine()
{
    const QString contra = isCredit(LineDC) ? QStringLiteral("D") : QStringLiteral("C");
    // Each figure as priced, signed for the other kind.
    for (double* figure : {&LineAmount, &LineTaxAmount, &LineTotalAmount})
        *figure = SignedLineAmount(contra, SignedLineAmount(LineDC, *figure));
    // Set last, because the loop above still needs the old kind.
    LineDC = contra;
}
