// The bill header procedures: each states its statement, parameters and texts; the frames of
// ProcedurePattern do the rest.
#include "BillHeaders.h"

#include "AuditTrail.h"
#include "CardData.h"
#include "DataSet.h"
#include "DbError.h"
#include "DataGrid.h"
#include "Engine.h"
#include "DocumentNumbers.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"
#include "StatusWords.h"
#include "TLGlobal.h"

#include <QDate>
#include <cmath>

// The SplitPay values are a buffer that UpdateSplitBillPayMethod writes to the header named by
// SelectedSplitBillNo. Fill all of them before that call: the statement sets every payment column
// at once, so a value left over from an earlier bill would be stored on this one.
QString SplitPayCardNo;
// A card number already in its storage form. When it is not blank it goes to the column as it
// stands and SplitPayCardNo is ignored, so clear it before a newly typed number is to count.
QString SplitPayCardStored;
QString SplitPayMethod;
QString SplitPayCardType;
// An invalid date is stored as today at midnight, not as an empty column.
QDateTime SplitPayCardExpDate;
QString SplitPayComments;
QString SplitPayBankName;
QString SplitPayPayerName;
QString SplitPayCurrId;
double SplitPayCurrRate = 0;
// Only an exact "Y" is stored as "Y"; anything else, the empty text included, becomes "N".
QString SplitPayCurrInd;
QString SundryBillViewCaption;
// The outcome of the last finalisation. The three finalisers clear it on entry and set it only
// once the unit has committed and its last step was reached, so a caller may read it straight
// after the call.
bool BillStatusChanged = false;

namespace {

const QString kStatusError = QStringLiteral("Update Problem with Bill Status update. Details: ");
const QString kHeaderFetchError = QStringLiteral("Problem while fetching Bill Header. Details: \r");

// The card number a bill column receives; false (after the error dialog) when it cannot be stored.
bool storedCard(const QString& number, QString& stored)
{
    // The number is trimmed first, so blanks around a typed number never reach the stored form.
    return CardNumberForStorage(number.trimmed(), stored);
}

// Non-payment lines of the bill take the accounting month and year of its finalisation.
void stampLinePeriod(TCustomADODataSet& q, const QString& billNo)
{
    // DateMonthText and DateYearText must be fresh: finaliseHeader calls MakeMonthYearText before
    // it gets here. Payment lines are left out and keep the period they already carry.
    ExecBound(q,
              QStringLiteral("UPDATE QN_BILLLINES SET BillLineAcctPeriodStr = :PMonth, BillLineAcctPeriodYearStr = :PYear "
                             "WHERE BillLineBillNo = :PBillNo AND BillLineServTypeId <> :PPayment"),
              {{"PMonth", DateMonthText}, {"PYear", DateYearText}, {"PBillNo", billNo}, {"PPayment", kPaymentService}});
}

// The status change shared by the three finalisers: from "Open" only, the sums from the lines.
// Returns the rows changed; a refusal text when the new status may not be stored.
int finaliseHeader(TCustomADODataSet& q, const QString& billNo, bool stampPeriod, QString& refusal)
{
    // The balance and the payments are read once the bill is ours: no line or payment lands between.
    const QString stored = LockBill(q, billNo);
    // LockBill gives an empty text when no header has this number, and also when the status column
    // is blank; both end as "not found".
    if (stored.isEmpty()) {
        refusal = KeyNotFoundText(QStringLiteral("Bill ") + billNo);
        return 0;
    }
    if (stored != StatusOpen) {
        refusal = BillNotOpenText(billNo);
        return 0;
    }
    // The target status comes from the global buffer, so the caller must have set CurBillStatus,
    // and CurBillCancRea with it, before the unit starts.
    const QString status = CurBillStatus.trimmed();
    if (status == StatusPaid) {
        // Paid requires that the lines, charges and payments together, add up to exactly zero.
        // Whole cents are compared because a sum of doubles could miss zero by a tiny fraction. A
        // remainder of 1250 cents is refused and shown as 12.50.
        const qint64 balance = BillBalanceCents(q, billNo);
        if (balance != 0) {
            refusal = BalanceOpenText(double(balance) / 100.0);
            return 0;
        }
    } else if (BillPaymentNetCents(q, billNo) != 0) {
        // Any status other than Paid takes this branch and requires the payment lines to cancel
        // out. It is the net that counts: a payment line of 50.00 and its reversal of -50.00 pass,
        // a lone 50.00 is refused.
        refusal = PaymentsOnBillText();
        return 0;
    }
    // Fills DateMonthText and DateYearText, which the values below and stampLinePeriod both read.
    // Without it the bill would be filed under whatever period was computed last.
    MakeMonthYearText();
    TParamValues values = {{"PBillNo", billNo},
                           {"PStatus", status},
                           {"PCancRea", CurBillCancRea.trimmed()},
                           {"PDateTime", Now()},
                           {"PDatePaid", TodayMidnight()},
                           {"PMonth", DateMonthText},
                           {"PYear", DateYearText},
                           {"POpen", StatusOpen}};
    QString period;
    // The accounting timestamp is written only for a caller that asks for it, which is
    // UpdateResvBillForCheckOut. The SQL fragment and its parameter are added together, so the
    // statement never names a parameter without a value.
    if (stampPeriod) {
        period = QStringLiteral(", BillAcctPeriod = :PAcctPeriod");
        values.append({QStringLiteral("PAcctPeriod"), Now()});
    }
    // The WHERE clause asks for the open status again, so even after the checks above a bill that
    // is no longer open matches no row and is refused instead of being finalised twice.
    const int rows = ExecBound(q,
                               QStringLiteral("UPDATE qn_BILLHEADER SET BillStatus = :PStatus, BillCancRea = :PCancRea, "
                                              "BillDateTime = :PDateTime, BillDatePaid = :PDatePaid, BillAcctPeriodStr = :PMonth, "
                                              "BillAcctPeriodYearStr = :PYear")
                                   + period + QStringLiteral(" WHERE BillNo = :PBillNo AND BillStatus = :POpen"),
                               values);
    if (rows <= 0) {
        refusal = BillNotOpenText(billNo);
        return 0;
    }
    // Besides storing the sums this fills BillTotalSum and BillValueSpentSum, from which the
    // finalisers take their audit amounts once this function returns. An audit amount read earlier
    // would belong to a previous bill.
    StoreBillSums(q, billNo);
    stampLinePeriod(q, billNo);
    return rows;
}

// Starts from the row AuditRowFromContext builds and then overrides user id, room and amount, so
// these three follow the arguments. Other columns, such as the guest name, can still be replaced
// by the caller, as NameBillInAudit does.
TAuditRow auditRow(const QString& userId, const QString& txn, const QString& room, const QString& doc, const QString& status,
                   double amount)
{
    TAuditRow row = AuditRowFromContext(txn, doc, status);
    row.ShiftUserId = userId;
    row.RoomNo = room;
    row.Amount = amount;
    return row;
}

// The new header of InsertBill and InsertSplitBill: the buffer's columns and the split's own.
int insertHeader(TCustomADODataSet& q, const QString& number, bool split)
{
    QString card;
    // An unusable card number ends the step by exception, before any header is inserted.
    // storedCard has already shown its dialog by then, so the exception type marks the error as
    // told.
    if (!storedCard(CurBillCreditCardNo, card))
        throw EDatabaseErrorTold(QStringLiteral("The card number cannot be stored on this desk."));
    // Refreshes TimeHHMM, which goes into BillShiftTimeStr further down.
    MakeTimeText();
    // Read once and reused, so the bill's timestamp and its shift time cannot differ by the
    // moments between two calls.
    const QVariant now = Now();
    // The order here must match the column list below position by position, because the
    // placeholders are generated from this list. The third entry, PBillType, fills the third
    // column, BillType. An entry inserted in one list only would shift every later value into the
    // wrong column.
    TParamValues values = {{"PBillNo", number},
                           {"PBillResvNoFK", CurBillResvNo.trimmed()},
                           {"PBillType", CurBillType.trimmed()},
                           {"PBillGuestNoFK", CurBillGuestNo.trimmed()},
                           {"PBillDate", TodayMidnight()},
                           {"PBillGuestName", CurBillGuestName.trimmed()},
                           {"PBillAdd1", CurBillAdd1.trimmed()},
                           {"PBillAdd2", CurBillAdd2.trimmed()},
                           {"PBillTown", CurBillTown.trimmed()},
                           {"PBillPostCode", CurBillPostCode.trimmed()},
                           {"PBillCounty", CurBillCounty.trimmed()},
                           {"PBillCountry", CurBillCountry.trimmed()},
                           {"PBillStatus", StatusOpen},
                           {"PBillCancRea", CurBillCancRea.trimmed()},
                           {"PBillTotal", 0.0},
                           {"PBillPayMethodFK", CurBillPayMethod.trimmed()},
                           {"PBillPayCardTypeFK", CurBillCardType.trimmed()},
                           {"PBillCreditCardNo", card},
                           {"PBillCCV", QString()},
                           {"PBillPayCardExpDate", CurBillCardExpDate.isValid() ? QVariant(QDateTime(CurBillCardExpDate, QTime(0, 0))) : QVariant(TodayMidnight())},
                           {"PBillDateTime", now},
                           {"PBillPayComments", CurBillPayComments.trimmed()},
                           // A bill of its own never takes the flag the last split invoice left.
                           {"PBillSplitFlag", split ? CurBillSplitFlag.trimmed() : QString()},
                           {"PBillAcctPeriod", split ? TodayMidnight() : now},
                           {"PBillAcctPeriodStr", QString()},
                           {"PBillShiftUser", split ? EnteredShiftUserId.trimmed() : kSystemShiftUser},
                           {"PBillShiftUserName", split ? AuditShiftUserName : LogonId},
                           {"PBillDummy1", 1},
                           {"PBillDummy0", 0},
                           {"PBillDummyChar", QString()},
                           {"PBillShiftDate", TodayMidnight()},
                           {"PBillShiftTime", now},
                           {"PBillShiftTimeStr", TimeHHMM},
                           {"PBillARAccountNo", CurBillAccountNo.trimmed()}};
    QString columns = QStringLiteral(
        "BillNo, BillResvNoFK, BillType, BillGuestNoFK, BillDate, BillGuestName, BillAdd1, BillAdd2, BillTown, BillPostCode, "
        "BillCounty, BillCountry, BillStatus, BillCancRea, BillTotal, BillPayMethodFK, BillPayCardTypeFK, BillCreditCardNo, "
        "BillCCV, BillPayCardExpDate, BillDateTime, BillPayComments, BillSplitFlag, BillAcctPeriod, BillAcctPeriodStr, "
        "BillShiftUser, BillShiftUserName, BillDummy1, BillDummy0, BillDummyChar, BillShiftDate, BillShiftTime, "
        "BillShiftTimeStr, BillARAccountNo");
    // Only a split bill names its cross reference and its own room. Columns and values are
    // extended in the same order, keeping the two lists aligned.
    if (split) {
        columns += QStringLiteral(", BillCrossRef, BillRoomNo");
        values.append({QStringLiteral("PBillCrossRef"), CurBillCrossRef.trimmed()});
        values.append({QStringLiteral("PBillRoomNo"), CurBillRoomNo.trimmed()});
    }
    // Turns the parameter names into the VALUES list, giving ":PBillNo, :PBillResvNoFK,
    // :PBillType" and so on, so a new value needs no second edit of the placeholders.
    QStringList params;
    for (const auto& [name, value] : values)
        params << QLatin1Char(':') + name;
    return ExecBound(q, QStringLiteral("INSERT INTO qn_BILLHEADER (") + columns + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     values);
}

} // namespace

// Publishes a new bill to the screens through the globals. Call it only after the commit, as
// InsertBill does; otherwise a number could be selected whose header was rolled back. Split bills
// do not come through here, they set SelectedSplitBillNo instead.
void BillCreated(const QString& number)
{
    BillCreatedOk = true;
    SelectedBillNo = number;
    SundryBillViewCaption = number;
}

// Reads the status together with the row-lock clause of the connected backend and returns it
// trimmed, or empty when there is no such bill. Call it inside a write unit and on that unit's
// dataset, before reading balances that must still hold when the bill is updated.
QString LockBill(TCustomADODataSet& q, const QString& billNo)
{
    // The dataset is shared with earlier steps, so it is closed before its SQL is replaced.
    q.Close();
    q.SetSQL(QStringLiteral("SELECT BillStatus FROM qn_BILLHEADER WHERE BillNo = :PBillNo") + Engine::LockRows(q.Connection->Backend()));
    q.Parameters.ParamByName(QStringLiteral("PBillNo")).Value = billNo;
    q.Open();
    const QString status = q.Eof() ? QString() : q.FieldByName(QStringLiteral("BillStatus")).AsString().trimmed();
    q.Close();
    return status;
}

QString BillNotOpenText(const QString& billNo)
{
    return QStringLiteral("Bill ") + billNo + QStringLiteral(" is no longer open: another desk has finalised it. Nothing was changed.");
}

QString BalanceOpenText(double balance)
{
    return QStringLiteral("The Bill cannot be finalized, a balance of ") + FormatRegionalNumber(balance, 2) + QStringLiteral(" is open.");
}

QString PaymentsOnBillText()
{
    return QStringLiteral("Unallocate the payments of this bill before cancelling it.");
}

// Recomputes total, tax and value spent from the bill's lines inside one statement and copies them
// into the three global sums. Returns the number of headers changed, so 0 means the bill does not
// exist. It opens no unit of its own; callers run it within theirs.
int StoreBillSums(TCustomADODataSet& q, const QString& billNo)
{
    // Stored in whole cents: SQLite adds its lines as binary fractions, which leave a tail.
    const QString lines = QStringLiteral(", 2) FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo)");
    const int rows = ExecBound(q,
                               QStringLiteral("UPDATE qn_BILLHEADER SET "
                                              "BillTotal = (SELECT ROUND(COALESCE(SUM(BillLineTotalAmount), 0)") + lines +
                                   QStringLiteral(", BillTaxTotal = (SELECT ROUND(COALESCE(SUM(BillLineTaxAmount), 0)") + lines +
                                   QStringLiteral(", BillValueSpent = (SELECT ROUND(COALESCE(SUM(BillLineAmount), 0)") + lines +
                                   QStringLiteral(", BillDateTime = :PDateTime WHERE BillNo = :PBillNo"),
                               {{"PBillNo", billNo}, {"PDateTime", Now()}});
    // The stored values are read back, not computed again here, so the globals carry exactly what
    // the database rounded and kept.
    q.SetSQL(QStringLiteral("SELECT BillTotal, BillTaxTotal, BillValueSpent FROM qn_BILLHEADER WHERE BillNo = :PBillNo"));
    q.Parameters.ParamByName(QStringLiteral("PBillNo")).Value = billNo;
    q.Open();
    // When the bill is missing the three globals keep their former values; callers should check
    // the returned row count before using them.
    if (!q.Eof()) {
        BillTotalSum = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
        BillTaxTotalSum = q.FieldByName(QStringLiteral("BillTaxTotal")).AsFloat();
        BillValueSpentSum = q.FieldByName(QStringLiteral("BillValueSpent")).AsFloat();
    }
    q.Close();
    return rows;
}

// Adds up all lines, payment lines included, so the result is what is still open. Lines of 80.00,
// 40.00 and a payment line of -120.00 give 0. A bill without lines also gives 0 and so counts as
// settled.
qint64 BillBalanceCents(TCustomADODataSet& q, const QString& billNo)
{
    return MoneyCents(ReadValue(q,
                                QStringLiteral("SELECT COALESCE(SUM(BillLineTotalAmount), 0) AS Balance FROM QN_BILLLINES "
                                               "WHERE BillLineBillNo = :PBillNo"),
                                {{"PBillNo", billNo}})
                          .toDouble());
}

// The same sum restricted to payment lines. A zero means either no payments or payments that
// cancel each other out.
qint64 BillPaymentNetCents(TCustomADODataSet& q, const QString& billNo)
{
    return MoneyCents(ReadValue(q,
                                QStringLiteral("SELECT COALESCE(SUM(BillLineTotalAmount), 0) AS Net FROM QN_BILLLINES "
                                               "WHERE BillLineBillNo = :PBillNo AND BillLineServTypeID = :PPayment"),
                                {{"PBillNo", billNo}, {"PPayment", kPaymentService}})
                          .toDouble());
}

// Sets room and guest name in the audit row by kind of bill: a sundry bill has no room and uses
// the bill's name, a split bill uses its own room and name, and any other bill uses the
// reservation's first room and the guest's surname. Without a header the row stays as the caller
// built it and the result is false.
bool NameBillInAudit(TCustomADODataSet& q, const QString& billNo, TAuditRow& row)
{
    q.Close();
    // The LEFT JOIN keeps bills whose guest record is missing. A reservation with several rooms is
    // reduced to the lowest one by MIN, so the query still returns a single row.
    q.SetSQL(QStringLiteral("SELECT H.BillType, H.BillSplitFlag, H.BillRoomNo, H.BillGuestName, G.GuestSurname, "
                            "(SELECT MIN(A.AllocRoomNo) FROM QN_ROOMALLOC A WHERE A.AllocResvNo = H.BillResvNoFK) AS FirstRoom "
                            "FROM qn_BILLHEADER H LEFT JOIN qn_GUESTS G ON G.GuestNo = H.BillGuestNoFK WHERE H.BillNo = :PBillNo"));
    q.Parameters.ParamByName(QStringLiteral("PBillNo")).Value = billNo.trimmed();
    q.Open();
    const bool found = !q.Eof();
    if (found) {
        const QString billName = FieldText(q, "BillGuestName");
        if (FieldText(q, "BillType") == QLatin1String("SUN")) {
            row.RoomNo = QStringLiteral("N/A");
            row.GuestName = billName;
        } else if (FieldText(q, "BillSplitFlag") == QLatin1String("Y")) {
            row.RoomNo = FieldText(q, "BillRoomNo");
            row.GuestName = billName;
        } else {
            // Without a surname, whether the guest is missing or the field blank, the name printed
            // on the bill stands in.
            const QString surname = FieldText(q, "GuestSurname");
            row.RoomNo = FieldText(q, "FirstRoom");
            row.GuestName = surname.isEmpty() ? billName : surname;
        }
    }
    q.Close();
    return found;
}

// Takes the number, inserts the header and writes the audit row on the caller's dataset, so it can
// be one step of a larger write unit. Returns the new number, or an empty text when no header was
// inserted. The caller calls BillCreated itself after its commit.
QString InsertBillStep(TCustomADODataSet& q)
{
    const QString number = TakeDocumentNumber(q, kCounterBill, PrefixBillNo);
    AuditDocNo = number;
    if (insertHeader(q, number, false) <= 0)
        return QString();
    const QString room = CurBillType.trimmed() == QLatin1String("SUN") ? QStringLiteral("N/A") : AuditRoomNo;
    TAuditRow audit = auditRow(kSystemShiftUser, QStringLiteral("New bill/invoice created"), room, number, StatusOpen, 0);
    // The bill is the login's, as its header says, not the clerk's who typed a user id last.
    audit.ShiftUserName = LogonId;
    WriteAuditRow(q, audit);
    return number;
}

void InsertBill()
{
    // Cleared first, so every way out other than a committed insert leaves it false.
    BillCreatedOk = false;
    QString number;
    const bool committed = RunWriteUnit(dm().SeqNoQuery, QStringLiteral("Problem by Bill create. Details: "),
                 [&](TCustomADODataSet& q) {
                     // The number is kept outside the lambda because it may be published only
                     // after RunWriteUnit has returned.
                     number = InsertBillStep(q);
                     if (number.isEmpty())
                         return TUnitReport{QStringLiteral("Failure - by Bill creation - sequence number skipped. "), 0};
                     return TUnitReport{QStringLiteral("Success - Bill Number ") + number + QStringLiteral(" was created."), 0};
                 });
    // Both tests are needed: an insert that stored no row ends in an ordinary report, not a
    // refusal, and is recognised only by the empty number.
    if (committed && !number.isEmpty())
        BillCreated(number);
}

// The counterpart of InsertBill for a split bill: the same counter and the same insert, but with
// the split's own columns, the clerk's shift user in the audit and the result in
// SelectedSplitBillNo. The CurBill buffer must already hold the split's guest, room and flag.
void InsertSplitBill()
{
    BillCreatedOk = false;
    // Guest and room go into the audit globals before the unit starts, because the audit row is
    // built from them.
    AuditGuestName = CurBillGuestName.trimmed();
    AuditRoomNo = CurBillRoomNo.trimmed();
    bool created = false;
    QString number;
    const bool committed = RunWriteUnit(
        dm().SeqNoQuery, QStringLiteral("Problem by Split Bill Header creation.\r Details:  "),
        [&](TCustomADODataSet& q) {
            number = TakeDocumentNumber(q, kCounterBill, PrefixBillNo);
            AuditDocNo = number;
            if (insertHeader(q, number, true) <= 0)
                return TUnitReport{QStringLiteral("Failure - by Split Bill creation - sequence number skipped. "), 0};
            WriteAuditRow(q, auditRow(AuditShiftUserId, QStringLiteral("Split bill/invoice created"), AuditRoomNo, number,
                                      StatusOpen, 0));
            // The number alone cannot prove success here: it is already filled when the insert
            // stores nothing. This flag is set only after header and audit row are both written.
            created = true;
            return TUnitReport{QStringLiteral("Success - Split Bill Number ") + number + QStringLiteral(" was created."), 0};
        });
    if (committed && created) {
        BillCreatedOk = true;
        SelectedSplitBillNo = number;
    }
}

// Takes the guest number from the reservation, not from the bill. Because of the INNER JOIN a bill
// without a matching reservation returns no row; FetchBillHeader reads such a bill. The header
// fetches share BillHeaderQuery, so each one replaces the rows of the one before.
bool FetchBillHeaderWithGuest()
{
    return RunFetch(dm().BillHeaderQuery,
             QStringLiteral("SELECT BillNo, BillResvNoFK, BillType, ResvGuestNoFK, BillDate, BillGuestName, BillAdd1, BillAdd2, "
                            "BillTown, BillPostCode, BillCounty, BillCountry, BillBankName, BillStatus, BillCancRea, BillTotal, "
                            "BillTaxTotal, BillPayComments, BillPayMethodFK, BillPayCardTypeFK, BillCreditCardNo, BillCCV, "
                            "BillPayCardExpDate, BillDateTime, BillSplitFlag, BillCrossRef, BillCurrIdFK, BillCurrRate "
                            "FROM qn_BILLHEADER INNER JOIN qn_RESERVA ON BillResvNoFK = ResvNo WHERE BillNo = :PBillNo"),
             {{"PBillNo", SelectedBillNo.trimmed()}}, kHeaderFetchError);
}

bool FetchBillHeader()
{
    return RunFetch(dm().BillHeaderQuery,
             QStringLiteral("SELECT BillNo, BillResvNoFK, BillType, BillGuestNoFK, BillDate, BillGuestName, BillAdd1, BillAdd2, "
                            "BillTown, BillPostCode, BillCounty, BillCountry, BillBankName, BillStatus, BillCancRea, BillTotal, "
                            "BillTaxTotal, BillPayComments, BillPayMethodFK, BillPayCardTypeFK, BillCreditCardNo, BillCCV, "
                            "BillPayCardExpDate, BillDateTime FROM qn_BILLHEADER WHERE BillNo = :PBillNo"),
             {{"PBillNo", SelectedBillNo.trimmed()}}, kHeaderFetchError);
}

bool FetchSplitBillHeader()
{
    return RunFetch(dm().BillHeaderQuery,
             QStringLiteral("SELECT BillNo, BillResvNoFK, BillGuestNoFK, BillDate, BillGuestName, BillStatus, BillCancRea, "
                            "BillTotal, BillTaxTotal, BillSplitFlag, BillRoomNo, BillCreditCardNo, BillPayMethodFK, "
                            "BillPayCardTypeFK, BillPayCardExpDate, BillPayComments, BillCCV, BillBankName, BillPayerName "
                            "FROM qn_BILLHEADER WHERE BillNo = :PSplitBillNo"),
             {{"PSplitBillNo", SelectedSplitBillNo.trimmed()}},
             QStringLiteral("Problem while fetching specific Split Bill Header for delete. Details: \r"));
}

// The INNER JOIN supplies the payment method's description, but it also means that a split bill
// whose method is blank or unknown returns no row at all.
bool FetchSplitBillPayMethod()
{
    return RunFetch(dm().BillHeaderQuery,
             QStringLiteral("SELECT BillCreditCardNo, BillPayMethodFK, BillPayCardTypeFK, BillPayCardExpDate, BillPayComments, "
                            "BillCCV, BillBankName, BillPayerName, BillCurrIdFK, BillCurrRate, BillCCNo1, PayMethodDesc "
                            "FROM qn_BILLHEADER INNER JOIN qn_PAYMETHOD ON BillPayMethodFK = PayMethodId "
                            "WHERE BillNo = :PSplitBillNo"),
             {{"PSplitBillNo", SelectedSplitBillNo.trimmed()}},
             QStringLiteral("Problem while fetching Split Bill payment method. Details: \r"));
}

// Returns every bill of the selected reservation. Only the flag "Y" sorts last; a blank or NULL
// flag falls into ELSE and comes first. With split bills 10 and 11 and main bill 12 the order is
// 12, 10, 11.
bool FetchResvBillHeaders()
{
    // The main bill first: the callers take the first row.
    return RunFetch(dm().BillHeaderQuery,
             QStringLiteral("SELECT BillNo, BillStatus, BillDate FROM qn_BILLHEADER WHERE BillResvNoFK = :PResvNo "
                            "ORDER BY CASE WHEN BillSplitFlag = 'Y' THEN 1 ELSE 0 END, BillNo"),
             {{"PResvNo", SelectedResvNo.trimmed()}}, QStringLiteral("Problem while fetching Bill Header for delete. Details: \r"));
}

// Fetches only payments that are still unallocated. False means the fetch itself failed; an empty
// result still returns true and shows only in the status panel, so callers must look at the rows.
bool FetchSplitBillPayments()
{
    TCustomADODataSet& q = dm().PaymentQuery;
    if (!RunFetch(q,
             QStringLiteral("SELECT PayNo, PayAmount, PayStatus, PayBillNoFK, PayResvNoFK, PayGuestNoFK, PayDate FROM qn_PAYMENT "
                            "WHERE PayBillNoFK = :PBillNo AND PayStatus = :PPayStatus"),
             {{"PBillNo", SelectedSplitBillNo.trimmed()}, {"PPayStatus", kPayUnallocated}},
             QStringLiteral("Problem fetching Split Bill Payment. Details: ")))
        return false;
    const int n = q.RecordCount();
    ShowStatusPanel(0, n > 0 ? QStringLiteral("Success - ") + QString::number(n) + QStringLiteral(" BillLine Fetched")
                             : QStringLiteral("Failure - by Split Bill Payment fetch. "));
    return true;
}

void LoadSplitBillGrid()
{
    BindGrid(dm().ADOSplitBillDataSet, dm().ADOSplitBillDataSource, FormControl<TDataGrid>(QStringLiteral("frmCreateBill"), QStringLiteral("grdSplitBill")),
             QStringLiteral("SELECT BillNo, BillResvNoFK, BillGuestNoFK, BillDate, BillGuestName, BillStatus, BillCancRea, BillTotal, "
                            "BillTaxTotal, BillSplitFlag, BillRoomNo FROM qn_BILLHEADER WHERE BillResvNoFK = :PResvNo "
                            "AND BillSplitFlag = :PBillSplitFlag ORDER BY BillNo"),
             {{"PResvNo", SelectedResvNo.trimmed()}, {"PBillSplitFlag", QStringLiteral("Y")}});
}

// Moves a bill to the guest in BillGuestNo. The bill is taken from CurBillNo, not from
// SelectedSplitBillNo as in the other split procedures, so the caller has to set that one.
void UpdateSplitBillGuest()
{
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    TWriteTexts texts = UpdateTexts(QStringLiteral("Failure - Split Bill Guest # update - retry action."),
                                    QStringLiteral("Update Problem with Bill Header. Details: "), QStringLiteral(" Split Bill Guest # updated. "));
    texts.Panel = 0;
    RunWrite(dm().QNQuery, QStringLiteral("UPDATE qn_BILLHEADER SET BillGuestNoFK = :PGuestNo, BillDateTime = :PDateTime WHERE BillNo = :PBillNo"),
             {{"PGuestNo", BillGuestNo.trimmed()}, {"PDateTime", Now()}, {"PBillNo", number}}, texts);
}

void UpdateSplitBillPayMethod()
{
    const QString number = SelectedSplitBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Split bill number")))
        return;
    // The stored form is preferred, so a number that was already converted is not converted a
    // second time. Only when it is blank is the typed number converted.
    QString card = SplitPayCardStored.trimmed();
    if (card.isEmpty() && !storedCard(SplitPayCardNo, card)) {
        // This return skips RunWrite, so the failure has to be flagged here for the caller to
        // notice it.
        WriteFailed = true;
        return;
    }
    TWriteTexts texts;
    texts.ErrorPrefix = QStringLiteral("Problem while updating Split Bill Header - Payment method. Details: \r");
    texts.CountRows = false;
    // The CCV column is always overwritten with an empty text, so no security code stays on the
    // header.
    RunWrite(dm().BillHeaderQuery,
             QStringLiteral("UPDATE qn_BILLHEADER SET BillCreditCardNo = :PCard, BillPayMethodFK = :PMethod, "
                            "BillPayCardTypeFK = :PCardType, BillPayCardExpDate = :PExpDate, BillPayComments = :PComments, "
                            "BillCCV = :PCCV, BillBankName = :PBank, BillPayerName = :PPayer, BillCurrIdFK = :PCurrId, "
                            "BillCurrRate = :PCurrRate, BillCCNo1 = :PCurrInd, BillDateTime = :PDateTime WHERE BillNo = :PSplitBillNo"),
             {{"PCard", card},
              {"PMethod", SplitPayMethod.trimmed()},
              {"PCardType", SplitPayCardType.trimmed()},
              {"PExpDate", SplitPayCardExpDate.isValid() ? QVariant(SplitPayCardExpDate) : QVariant(TodayMidnight())},
              {"PComments", SplitPayComments.trimmed()},
              {"PCCV", QString()},
              {"PBank", SplitPayBankName.trimmed()},
              {"PPayer", SplitPayPayerName.trimmed()},
              {"PCurrId", SplitPayCurrId.trimmed()},
              {"PCurrRate", SplitPayCurrRate},
              {"PCurrInd", SplitPayCurrInd == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N")},
              {"PDateTime", Now()},
              {"PSplitBillNo", number}},
             texts);
}

// Writes the SunPay buffer to the header: card, method and bank, but also the bill's name and
// address. The whole address must therefore be in the buffer, since a blank field overwrites what
// the bill had.
void UpdateSundryBillPayment()
{
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    // The number goes, encrypted, into the column every reader of the bill's card reads; the five
    // card-number parts stay empty.
    QString card;
    // Converted before anything is written; on failure the bill stays untouched and WriteFailed
    // tells the caller.
    if (!storedCard(SunPayCCNo1, card)) {
        WriteFailed = true;
        return;
    }
    RunWrite(dm().BillHeaderQuery,
             QStringLiteral("UPDATE qn_BILLHEADER SET BillCreditCardNo = :PCard, BillCCNo1 = :PNone, BillCCNo2 = :PNone, BillCCNo3 = :PNone, "
                            "BillCCNo4 = :PNone, BillCCNo5 = :PNone, BillCCV = :PCCV, BillPayComments = :PComments, BillPayMethodFK = :PMethod, "
                            "BillPayCardTypeFK = :PCardType, BillPayCardExpDate = :PExpDate, BillDateTime = :PDateTime, "
                            "BillBankName = :PBank, BillGuestName = :PName, BillAdd1 = :PAdd1, BillAdd2 = :PAdd2, BillTown = :PTown, "
                            "BillPostCode = :PPostCode, BillCounty = :PCounty, BillCountry = :PCountry WHERE BillNo = :PBillNo"),
             {{"PCard", card},
              {"PNone", QString()},
              {"PCCV", QString()},
              {"PComments", SunPayComments.trimmed()},
              {"PMethod", SunPayMethod.trimmed()},
              {"PCardType", SunPayCardType.trimmed()},
              {"PExpDate", SunPayCardExpDate.isValid() ? QVariant(SunPayCardExpDate) : QVariant(TodayMidnight())},
              {"PDateTime", Now()},
              {"PBank", SunPayBankName.trimmed()},
              {"PName", SunPayGuestName.trimmed()},
              {"PAdd1", SunPayAdd1.trimmed()},
              {"PAdd2", SunPayAdd2.trimmed()},
              {"PTown", SunPayTown.trimmed()},
              {"PPostCode", SunPayPostCode.trimmed()},
              {"PCounty", SunPayCounty.trimmed()},
              {"PCountry", SunPayCountry.trimmed()},
              {"PBillNo", number}},
             UpdateTexts(QStringLiteral("Failure - sundry payment details retry update action"), QStringLiteral("Update Problem. Details: ")));
}

void UpdateBillTotals()
{
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    RunWriteUnit(dm().BillHeaderQuery, QStringLiteral("Update Problem with Bill Header. Details: "), [&](TCustomADODataSet& q) {
        // The row count is that of the header update, so 0 or less means there is no such bill; a
        // bill without lines still counts as updated, with sums of 0.
        const int rows = StoreBillSums(q, number);
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Failure - Bill total update - retry update action"), 0};
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QStringLiteral(" bill totals updated "), 0};
    });
}

// Runs the same recalculation as UpdateBillTotals, with its own texts and the default panel of the
// report. A change to the sums belongs in StoreBillSums, where both pick it up.
void UpdateBillBalance()
{
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    RunWriteUnit(dm().BillHeaderQuery, QStringLiteral("Update Problem with Bill Balance. Details: "), [&](TCustomADODataSet& q) {
        const int rows = StoreBillSums(q, number);
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Failure - Bill Balance  update - retry update action")};
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QStringLiteral(" bill Balance updated ")};
    });
}

// Finalises the bill in CurBillNo with the status in CurBillStatus and writes one audit row in the
// same unit. The caller supplies AuditTxnDesc and EnteredShiftUserId; document number, status and
// amount are set here.
void UpdateBillStatus()
{
    BillStatusChanged = false;
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    AuditDocNo = number;
    AuditStatus = CurBillStatus.trimmed();
    bool changed = false;
    const bool committed = RunWriteUnit(dm().BillHeaderQuery, kStatusError, [&](TCustomADODataSet& q) {
        QString refusal;
        const int rows = finaliseHeader(q, number, false, refusal);
        if (rows <= 0)
            return Refused(refusal, QStringLiteral("Failure - by  Bill status update - retry update action"), 0);
        // Valid only after finaliseHeader, which has just refreshed this sum for the bill at hand.
        AuditAmount = BillValueSpentSum;
        TAuditRow audit = auditRow(EnteredShiftUserId.trimmed(), AuditTxnDesc, QStringLiteral("N/A"), AuditDocNo, AuditStatus, AuditAmount);
        // Replaces the "N/A" room given above with the bill's real room, unless it is a sundry
        // bill. It must run before the row is written.
        NameBillInAudit(q, number, audit);
        WriteAuditRow(q, audit);
        changed = true;
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QStringLiteral(" Bill status updated "), 0};
    });
    BillStatusChanged = committed && changed;
}

// Finalises the bill and checks out its reservation in one unit, with an audit row for each. Both
// keys must be present before the unit starts. Unlike the other two finalisers it also stamps
// BillAcctPeriod.
void UpdateResvBillForCheckOut()
{
    BillStatusChanged = false;
    const QString number = CurBillNo.trimmed();
    const QString resv = BillResvNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")) || !KeyLocated(resv, QStringLiteral("Reservation number")))
        return;
    bool changed = false;
    const bool committed = RunWriteUnit(dm().BillHeaderQuery, kStatusError, [&](TCustomADODataSet& q) {
        AuditDocNo = number;
        QString refusal;
        const int rows = finaliseHeader(q, number, true, refusal);
        if (rows <= 0)
            return Refused(refusal, QStringLiteral("Failure - by  Bill status update - retry update action"), 0);
        AuditAmount = BillValueSpentSum;
        const QString status = CurBillStatus.trimmed();
        const QString clerk = EnteredShiftUserId.trimmed();
        // The bill's new status serves as the transaction text too, so the audit trail shows a
        // "Check-out guest" row next to one named after the status.
        TAuditRow paid = auditRow(clerk, status, AuditRoomNo, number, status, AuditAmount);
        NameBillInAudit(q, number, paid);
        WriteAuditRow(q, paid);
        const int resvRows = ExecBound(dm().ResvQuery,
                                       QStringLiteral("UPDATE qn_RESERVA SET ResvStatus = :PStatus, ResvDateTime = :PDate, "
                                                      "ResvShiftPeriod = :PNow WHERE ResvNo = :PResvNo"),
                                       {{"PStatus", StatusCheckedOut}, {"PDate", TodayMidnight()}, {"PNow", Now()}, {"PResvNo", resv}});
        // By now the bill has already been updated within this unit. A reservation that matches no
        // row is therefore reported as a refusal, and changed stays false, so the bill is not
        // announced as finalised on its own.
        if (resvRows <= 0)
            return Refused(KeyNotFoundText(QStringLiteral("Reservation ") + resv),
                           QStringLiteral("Failure - by  Bill status update - retry update action"), 0);
        AuditDocNo = resv;
        // Copied from the bill's row after NameBillInAudit has filled it, so both audit rows carry
        // the same room, guest and clerk. Only text, document, status and amount are replaced.
        TAuditRow checkOut = paid;
        checkOut.TxnDesc = QStringLiteral("Check-out guest");
        checkOut.DocNo = resv;
        checkOut.Status = StatusCheckedOut;
        checkOut.Amount = ResvTotalForBill;
        WriteAuditRow(q, checkOut);
        changed = true;
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QLatin1Char(' ') + number + QStringLiteral(" updated "), 0};
    });
    BillStatusChanged = committed && changed;
}

// Finalises a split bill without touching the reservation. Unlike UpdateBillStatus it takes
// AuditStatus, AuditTxnDesc and AuditShiftUserId as the caller left them, so set these together
// with CurBillStatus.
void UpdateSplitBillForCheckOut()
{
    BillStatusChanged = false;
    const QString number = CurBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    bool changed = false;
    const bool committed = RunWriteUnit(dm().BillHeaderQuery,
                                        QStringLiteral("proc UpdateSplitBillForCheckOut: Problem during Bill Status update. Details: "),
                                        [&](TCustomADODataSet& q) {
                                            AuditDocNo = number;
                                            QString refusal;
                                            if (finaliseHeader(q, number, false, refusal) <= 0)
                                                return Refused(refusal);
                                            AuditAmount = BillTotalSum;
                                            TAuditRow audit = auditRow(AuditShiftUserId, AuditTxnDesc, AuditRoomNo, number, AuditStatus, AuditAmount);
                                            NameBillInAudit(q, number, audit);
                                            WriteAuditRow(q, audit);
                                            changed = true;
                                            return TUnitReport{};
                                        });
    BillStatusChanged = committed && changed;
}

// Deletes a sundry bill with its lines and payments in one unit. The dependent rows go first and
// the header last, so no line or payment is left pointing to a header that is gone.
void DeleteSundryBillCascade()
{
    const QString number = SelectedBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    TQnDataMod& dm = *QnDataMod;
    RunWriteUnit(dm.BillHeaderQuery, QString(), [&](TCustomADODataSet& q) {
        // A step that deletes nothing leaves the text of the step before.
        QString text;
        // Read before the deletes, because status, guest and total of the audit row can no longer
        // be found once the header is gone.
        q.SetSQL(QStringLiteral("SELECT BillStatus, BillGuestName, BillTotal FROM qn_BILLHEADER WHERE BillNo = :PBillNo"));
        q.Parameters.ParamByName(QStringLiteral("PBillNo")).Value = number;
        q.Open();
        TAuditRow audit = auditRow(AuditShiftUserId, QStringLiteral("Sundry bill deleted"), QStringLiteral("N/A"), number, QString(), 0);
        if (!q.Eof()) {
            audit.Status = q.FieldByName(QStringLiteral("BillStatus")).AsString().trimmed();
            audit.GuestName = q.FieldByName(QStringLiteral("BillGuestName")).AsString().trimmed();
            audit.Amount = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
        }
        q.Close();
        if (ExecBound(dm.BillLineQuery, QStringLiteral("DELETE FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo"), {{"PBillNo", number}}) > 0)
            text = QStringLiteral("BillLines deleted -  Success -  wait...");
        // Payments are matched by the sundry bill column PaySunBillNoFK, not by PayBillNoFK, which
        // FetchSplitBillPayments uses for split bills.
        if (ExecBound(dm.PaymentQuery, QStringLiteral("DELETE FROM qn_PAYMENT WHERE PaySunBillNoFK = :PBillNo"), {{"PBillNo", number}}) > 0)
            text = QStringLiteral("Payments deleted -  Success - wait...");
        // The audit row depends on this last delete: if no header was there, nothing is recorded,
        // even if stray lines or payments were removed.
        if (ExecBound(q, QStringLiteral("DELETE FROM qn_BILLHEADER WHERE BillNo = :PBillNo"), {{"PBillNo", number}}) > 0) {
            text = QStringLiteral("Sundry Bill: ") + number + QStringLiteral(" deleted -  Success - Done");
            WriteAuditRow(q, audit);
        }
        return TUnitReport{text};
    });
}
