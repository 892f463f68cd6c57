/*
 * Checks a supervisor's shift selection and runs the SELECTs behind the shift reports. The caller
 * sets the shared dates and times first, because the fetches read them as they stand and do not
 * validate them. Cash, refund and charge fetches cut to the minute through windowCondition,
 * reversals take whole days, and the in-house and forecast lists ignore the window. RunFetch
 * leaves the rows open on QNQuery or QNQuery2, so a later fetch on the same query replaces them.
 */
#include "ShiftReports.h"

#include "GlobalText.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusWords.h"
#include "DeskClock.h"

#include <QDateTime>

QString ShiftReportName;
QDate ShiftStartDate, ShiftEndDate;
QString ShiftStartTime, ShiftEndTime;
// No fetch here consults this flag or ShiftReportValid; the dates and times alone decide which
// rows are read.
bool ShiftOverMidnight = false;
bool ShiftReportValid = false;

// The extern declarations in ShiftReports.h give these constants external linkage. Without that
// include, a namespace-scope const would stay private to this file and other users would fail to
// link.
const QString ShiftCashSummary = QStringLiteral("Cash Summary");
const QString ShiftPaymentReversals = QStringLiteral("Payment Reversals");
const QString ShiftReversedCharges = QStringLiteral("Reversed Bill Charges");
const QString ShiftGuestsInHouse = QStringLiteral("Guest Inhouse Report");
const QString ShiftDetailCharges = QStringLiteral("Detail Guest Charges");
const QString ShiftReservationForecast = QStringLiteral("Reservation Forecast");

// The checks run in order and the first failure wins, so each may rely on those before it. An
// empty Message with Focus None means the selection passes.
TShiftCheck FirstFailedShiftCheck(const QString& report, const QDate& start, const QDate& end, const QString& startTime,
                                  const QString& endTime)
{
    if (report.trimmed() == ShiftReservationForecast)
        return {}; // the forecast looks ahead from today whatever the window says
    if (report.trimmed().isEmpty())
        return {TShiftCheck::Report, QStringLiteral("Please select the report you want to print.")};
    // This must come before the day count: 3 May to 1 May gives daysTo of -2, which the next test
    // would let through.
    if (start > end)
        return {TShiftCheck::StartDate, QStringLiteral("The start date must be less than the end date.")};
    // 1 May to 2 May counts 1 and passes as a shift over midnight; 1 May to 3 May counts 2 and is
    // refused.
    if (start.daysTo(end) >= 2)
        return {TShiftCheck::StartDate, QStringLiteral("The shift start and end dates overlap (i.e unequal).\r"
                                                       "The overlapping period (Day difference) must not be greater than 1.\r"
                                                       "Please correct and retry.")};
    // Only the two hour digits are compared, and only when both dates are equal. An end of "24:00"
    // reads as 24 and so passes after any start hour of the day, while 22:00 to 06:00 needs the
    // end date one day later.
    if (start == end && endTime.trimmed().left(2).toInt() < startTime.trimmed().left(2).toInt())
        return {TShiftCheck::StartTime, QStringLiteral("ATTENTION: The shift start and end dates are equal.\r"
                                                       "The shift start time must be less than the shift end time.")};
    return {};
}

namespace {

QDateTime midnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Minutes into the day of a window's time text: "08:00", "24:00" (the next midnight), or an hour
// alone such as "00".
int windowMinutes(const QString& time)
{
    const QString t = time.trimmed();
    // Hours and minutes are taken by position, so the hour needs two digits: "08:30" gives 8 * 60
    // + 30 = 510. An hour alone has no text at position 3, which converts to 0 minutes.
    return t.left(2).toInt() * 60 + t.mid(3, 2).toInt();
}

// Zero padding makes text order match time order, which the SQL comparison of time strings depends
// on. 1440 becomes "24:00", which sorts after "23:59" and so keeps the whole last day.
QString minutesText(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The condition and the values for its placeholders travel together; a placeholder renamed in one
// must be renamed in the other.
struct TWindowCondition {
    QString Sql;
    TParamValues Params;
};

// The shift's window as one half-open stretch: from the start date at its start time up to, not
// including, the end date at its end time. A payment or charge stands in it by its shift date and
// hour-and-minute text, a refund by its moment (no time column); both come from the same two ends,
// so a report counts the same minutes whatever its rows carry and however many days the window spans.
TWindowCondition windowCondition(const QString& date, const QString& time = {})
{
    // With a time column, take 1 May 22:00 to 2 May 06:00. A row of 1 May 23:15 passes the start
    // by its time and the end by its earlier date; 2 May 05:59 passes the start by its date and
    // the end by its time; 2 May 06:00 fails. When both dates are equal, both time tests apply to
    // each row.
    const int from = windowMinutes(ShiftStartTime), to = windowMinutes(ShiftEndTime);
    if (time.isEmpty())
        return {QStringLiteral("%1 >= :PFrom AND %1 < :PTo").arg(date),
                {{QStringLiteral("PFrom"), midnight(ShiftStartDate).addSecs(from * 60)},
                 {QStringLiteral("PTo"), midnight(ShiftEndDate).addSecs(to * 60)}}};
    // The dates bound the rows an index finds; the times cut the first and the last day.
    return {QStringLiteral("%1 >= :PFromDate AND %1 < :PToAfter AND (%1 >= :PFromAfter OR %2 >= :PStartTime) "
                           "AND (%1 < :PToDate OR %2 < :PEndTime)")
                .arg(date, time),
            {{QStringLiteral("PFromDate"), midnight(ShiftStartDate)},
             {QStringLiteral("PFromAfter"), midnight(ShiftStartDate.addDays(1))},
             {QStringLiteral("PToDate"), midnight(ShiftEndDate)},
             {QStringLiteral("PToAfter"), midnight(ShiftEndDate.addDays(1))},
             {QStringLiteral("PStartTime"), minutesText(from)},
             {QStringLiteral("PEndTime"), minutesText(to)}}};
}

// Binds whole days, from the start date up to the midnight after the end date, so the shift times
// play no part in the reversal lists. PBillAmt is the zero that separates positive from negative
// amounts.
TParamValues dateParams(const QString& txnType)
{
    return {{QStringLiteral("PTxnType"), txnType},
            {QStringLiteral("PBillAmt"), 0},
            {QStringLiteral("PFromDate"), midnight(ShiftStartDate)},
            {QStringLiteral("PToAfter"), midnight(ShiftEndDate.addDays(1))}};
}

// Grouping by user as well as name keeps two users with the same name apart. The inner join leaves
// out payments whose method has no row in qn_PAYMETHOD.
const QString kCashByUser = QStringLiteral(
    "SELECT M.PayMethodDesc, SUM(P.PayAmount) AS PayAmountSummed, P.PayShiftUser, P.PayShiftUserName, COUNT(P.PayAmount) AS TXN "
    "FROM qn_PAYMENT P JOIN qn_PAYMETHOD M ON P.PayMethodIdFK = M.PayMethodID WHERE %1 "
    "GROUP BY P.PayShiftUserName, P.PayShiftUser, M.PayMethodDesc ORDER BY P.PayShiftUserName, P.PayShiftUser, M.PayMethodDesc");

// Uses the same join and window as the per-user statement, so each method's total is the sum of
// its per-user rows.
const QString kCashTotals = QStringLiteral(
    "SELECT M.PayMethodDesc, SUM(P.PayAmount) AS PayMethodTotal, COUNT(P.PayAmount) AS PayTxn "
    "FROM qn_PAYMENT P JOIN qn_PAYMETHOD M ON P.PayMethodIdFK = M.PayMethodID WHERE %1 "
    "GROUP BY M.PayMethodDesc ORDER BY M.PayMethodDesc");

// The two markers take comparison operators, which cannot be bound as parameters. The callers pass
// opposite pairs, so payment lines and other charges never mix, and a zero amount appears in
// neither list.
const QString kBillLineReversals = QStringLiteral(
    "SELECT L.BillLineBillNo, H.BillStatus, H.BillType, L.BillLineDateTime, L.BillLineServDesc, L.BillLineTotalAmount, "
    "L.BillLineShiftUser, L.BillLineShiftUserName FROM QN_BILLLINES L JOIN qn_BILLHEADER H ON L.BillLineBillNo = H.BillNo "
    "WHERE L.BillLineServTypeID %1 :PTxnType AND L.BillLineTotalAmount %2 :PBillAmt "
    "AND L.BillLineShiftDate >= :PFromDate AND L.BillLineShiftDate < :PToAfter "
    "ORDER BY L.BillLineBillNo DESC, L.BillLineDateTime, L.BillLineID");

// The first marker takes the window and the second the leading sort columns; the bill number and
// line id then settle ties, giving a stable order.
const QString kCharges = QStringLiteral(
    "SELECT BillLineBillNo, BillLineDate, BillLineServDesc, BillLineQty, BillLineTotalAmount, BillLineShiftUser, "
    "BillLineShiftUserName, BillLineShiftTimeStr FROM QN_BILLLINES WHERE %1 ORDER BY %2, BillLineBillNo, BillLineID");

} // namespace

namespace {

// A statement over the shift's window of payments or bill lines.
bool fetchWindow(TCustomADODataSet& q, const QString& sql, const QString& date, const QString& time, const QString& errorPrefix)
{
    // The sql must arrive with %1 as its only open marker, since this arg call fills just the
    // window condition.
    const TWindowCondition window = windowCondition(date, time);
    return RunFetch(q, sql.arg(window.Sql), window.Params, errorPrefix);
}

// The P prefix is the alias of qn_PAYMENT in both cash statements and must change with it.
const QString kPayDate = QStringLiteral("P.PayShiftDate");
const QString kPayTime = QStringLiteral("P.PayShiftTimeStr");

} // namespace

bool FetchShiftCashByUser()
{
    return fetchWindow(dm().QNQuery, kCashByUser, kPayDate, kPayTime, QStringLiteral("AUDIT : Fetch Cash analysis error. Details: "));
}

// Runs on the second query so that the per-user rows on QNQuery can stay open beside the totals.
bool FetchShiftCashTotals()
{
    return fetchWindow(dm().QNQuery2, kCashTotals, kPayDate, kPayTime,
                       QStringLiteral("AUDIT : Fetch Cash analysis Totals error. Details: "));
}

// Same statement and window as FetchShiftCashByUser, since windowCondition already handles a
// change of date; only the error prefix differs.
bool FetchOverlapShiftCashByUser()
{
    return fetchWindow(dm().QNQuery, kCashByUser, kPayDate, kPayTime,
                       QStringLiteral("AUDIT : Fetch Cash analysis (Overlap periods) error. Details: "));
}

bool FetchOverlapShiftCashTotals()
{
    return fetchWindow(dm().QNQuery2, kCashTotals, kPayDate, kPayTime,
                       QStringLiteral("AUDIT : Fetch Cash analysis Totals for overlap period error. Details: "));
}

bool FetchReversedPayments()
{
    // An unallocation's contra line carries the payment back as a positive amount.
    return RunFetch(dm().QNQuery, kBillLineReversals.arg(QStringLiteral("="), QStringLiteral(">")), dateParams(kPaymentService),
                    QStringLiteral("AUDIT : Fetch Rerversed Payments error. Details: "));
}

bool FetchRefundedPayments()
{
    // A refund keeps the payment's shift; its own time is PayDateTime, and its audit row names the
    // login.
    const TWindowCondition window = windowCondition(QStringLiteral("P.PayDateTime"));
    // The left joins keep a refund that has no reservation, guest, bill or audit row. The audit
    // conditions stand in the ON clause for that reason: in the WHERE they would drop refunds
    // without a match. More than one matching audit row repeats the payment. PFromDate serves the
    // audit join and does not clash with the window's PFrom and PTo.
    return RunFetch(dm().QNQuery2,
                    QStringLiteral("SELECT P.PayNo, P.PayStatus, P.PayAllocRef, P.PayDateTime, P.PayAmount, G.GuestSurname, H.BillGuestName, "
                                   "A.AudShiftUserIdFK, A.AudLogonId FROM qn_PAYMENT P "
                                   "LEFT JOIN qn_RESERVA R ON P.PayResvNoFK = R.ResvNo LEFT JOIN qn_GUESTS G ON R.ResvGuestNoFK = G.GuestNo "
                                   "LEFT JOIN qn_BILLHEADER H ON P.PaySunBillNoFK = H.BillNo "
                                   "LEFT JOIN QN_SHIFTAUDIT A ON A.AudDocNo = P.PayNo AND A.AudStatus = P.PayStatus "
                                   "AND A.AudTxnDateOnly >= :PFromDate "
                                   "WHERE P.PayStatus = :PRefund AND %1 ORDER BY P.PayDateTime, P.PayNo")
                        .arg(window.Sql),
                    TParamValues{{QStringLiteral("PRefund"), kPayRefund}, {QStringLiteral("PFromDate"), midnight(ShiftStartDate)}}
                        + window.Params,
                    QStringLiteral("AUDIT : Fetch Refunded Payments error. Details: "));
}

bool FetchReversedBillCharges()
{
    // A reversed charge is its contra line with the amounts negated.
    return RunFetch(dm().QNQuery, kBillLineReversals.arg(QStringLiteral("<>"), QStringLiteral("<")), dateParams(kPaymentService),
                    QStringLiteral("AUDIT : Fetch Rerversed Bill Charges error. Details: "));
}

// Lists by current status, whatever the shift dates say. Each room allocation gives a row, so a
// reservation with two rooms appears twice and one without an allocation does not appear.
bool FetchGuestsInHouse()
{
    // A guest without a nationality or guest type is still in the house.
    return RunFetch(dm().QNQuery,
                    QStringLiteral("SELECT R.ResvNo, R.ResvStatus, A.AllocRoomNo, G.GuestSurname, G.GuestFirstName, N.GuestNatDesc, "
                                   "R.ResvDateArrive, R.ResvDateDepart, T.GuestTypeDesc FROM qn_RESERVA R "
                                   "JOIN qn_GUESTS G ON R.ResvGuestNoFK = G.GuestNo "
                                   "JOIN QN_ROOMALLOC A ON A.AllocResvNo = R.ResvNo "
                                   "LEFT JOIN qn_GuestNation N ON G.GuestNatID = N.GuestNatID "
                                   "LEFT JOIN qn_GuestType T ON G.GuestTypeID = T.GuestTypeID "
                                   "WHERE R.ResvStatus = :PStatus ORDER BY R.ResvNo, A.AllocRoomNo"),
                    {{QStringLiteral("PStatus"), StatusCheckedIn}}, QStringLiteral("AUDIT : Fetch Guests Inhouse error. Details: "));
}

bool FetchShiftCharges()
{
    // Passing "%1" as its own replacement keeps that marker open for fetchWindow while the sort
    // column is filled. Both must go in one arg call, because chained calls would put the sort
    // column into the window's place.
    return fetchWindow(dm().QNQuery, kCharges.arg(QStringLiteral("%1"), QStringLiteral("BillLineShiftTimeStr")),
                       QStringLiteral("BillLineShiftDate"), QStringLiteral("BillLineShiftTimeStr"),
                       QStringLiteral("AUDIT : Fetch Detailed charges error. Details: "));
}

bool FetchOverlapShiftCharges()
{
    // Sorting by date before time keeps a charge at 00:30 after one at 22:00 the evening before;
    // by time alone it would come first.
    return fetchWindow(dm().QNQuery, kCharges.arg(QStringLiteral("%1"), QStringLiteral("BillLineDate, BillLineShiftTimeStr")),
                       QStringLiteral("BillLineShiftDate"), QStringLiteral("BillLineShiftTimeStr"),
                       QStringLiteral("AUDIT : Fetch Detailed charges (Overlap Period) error. Details: "));
}

bool FetchReservationForecast()
{
    // Counts from DeskToday rather than the shift dates, and includes stays that depart today. As
    // with the in-house list, there is one row for each allocated room.
    return RunFetch(dm().QNQuery,
                    QStringLiteral("SELECT R.ResvNo, R.ResvDate, R.ResvStatus, G.GuestSurname, A.AllocRoomNo, A.AllocRateIdFK, "
                                   "R.ResvTotalNights, A.AllocRateAdult, A.AllocRateChild, R.ResvDateArrive, R.ResvDateDepart, "
                                   "A.AllocNoAdults, A.AllocNoChild FROM qn_RESERVA R "
                                   "JOIN qn_GUESTS G ON R.ResvGuestNoFK = G.GuestNo "
                                   "JOIN QN_ROOMALLOC A ON A.AllocResvNo = R.ResvNo "
                                   "WHERE R.ResvDateDepart >= :PDepartDate AND R.ResvStatus IN (:PCheckIn, :PConf, :PProv) "
                                   "ORDER BY R.ResvDate, R.ResvNo, A.AllocRoomNo"),
                    {{QStringLiteral("PDepartDate"), midnight(DeskToday())},
                     {QStringLiteral("PCheckIn"), StatusCheckedIn},
                     {QStringLiteral("PConf"), StatusConfirmed},
                     {QStringLiteral("PProv"), StatusProvisional}},
                    QStringLiteral("AUDIT : Fetch Forecast records. Details: "));
}
