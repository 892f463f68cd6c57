// The shift reports over one fixture shift day: the checks of a selection, the report statements
// as a table of expected rows, and the six printouts.
#include "Canvas.h"
#include "CanvasDocument.h"
#include "DataSet.h"
#include "FormControls.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "Payments.h"
#include "PdfText.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"
#include "ShiftReportPrint.h"
#include "ShiftReports.h"
#include "TxnAudit.h"
#include "ModalService.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace {

// The fixture day and the shifts worked on it: morning 06:00-14:00, afternoon 14:00-22:00 and the
// night from 22:00 to 06:00 the next morning.
const QDate D(2026, 3, 10);

// One report selection: two dates and two time texts. The times stay texts because "24:00" ends a
// whole day here and QTime has no hour 24.
struct TWindow {
    QDate Start, End;
    QString From, To;
};

// Maps the shift names of the data tables to dates and hours around D. A name that matches no
// branch falls through to the last return, so a misspelt name silently runs as "two days" instead
// of failing.
TWindow window(const QString& name)
{
    if (name == "morning")
        return {D, D, "06:00", "14:00"};
    if (name == "afternoon")
        return {D, D, "14:00", "22:00"};
    if (name == "night")
        return {D, D.addDays(1), "22:00", "06:00"};
    if (name == "whole day")
        return {D, D, "00:00", "24:00"};
    // Ends on D itself: 9 March 22:00 to 10 March 06:00, so a moment at 05:30 on D falls in this
    // window and not in "night".
    if (name == "night before")
        return {D.addDays(-1), D, "22:00", "06:00"};
    if (name == "night before to the morning after")
        return {D.addDays(-1), D.addDays(1), "22:00", "06:00"};
    return {D, D.addDays(1), "00", "00"}; // "two days": the reversal reports' dates alone
}

// Puts a window into the globals that the Fetch functions and DrawShiftReport work from, so it has
// to run before either. ShiftReportName is not touched; a test that prints sets it itself.
void useWindow(const QString& name)
{
    const TWindow w = window(name);
    ShiftStartDate = w.Start;
    ShiftEndDate = w.End;
    ShiftStartTime = w.From;
    ShiftEndTime = w.To;
    // True only when the dates are exactly one day apart. "night" gives 1 and is over midnight;
    // "night before to the morning after" runs from 9 to 11 March, gives 2 and is not, although it
    // crosses midnight twice.
    ShiftOverMidnight = w.Start.daysTo(w.End) == 1;
}

} // namespace

// The fixture rows are written once in initTestCase and shared by the tests, whose expected sums
// depend on them. A test that adds rows must therefore delete them again or put them on a day that
// no other test selects.
class TstShiftReports : public QObject, public TDataModFixture {
    Q_OBJECT

    static QDateTime at(const QDate& d, int h = 0, int m = 0) { return QDateTime(d, QTime(h, m)); }

    // Stores the shift date at midnight and the time beside it as text, which is what the shift
    // windows are checked against. PayDateTime is left out of the insert; the refund test that
    // needs a moment there writes its own statement.
    void payment(const QString& no, const QString& method, double amount, const QString& user, const QString& name,
                 const QDate& day, const QString& time, const QString& status = "Allocated")
    {
        exec("INSERT INTO qn_PAYMENT (PayNo, PayMethodIdFK, PayAmount, PayStatus, PayShiftUser, PayShiftUserName, PayShiftDate, "
             "PayShiftTimeStr, PayAllocRef) VALUES (:PNo, :PMethod, :PAmount, :PStatus, :PUser, :PName, :PDay, :PTime, 'RVBL')",
             {{"PNo", no}, {"PMethod", method}, {"PAmount", amount}, {"PStatus", status}, {"PUser", user}, {"PName", name},
              {"PDay", at(day)}, {"PTime", time}});
    }
    // A bill line as the writers leave it: the shift date at midnight, the hour and minute beside it.
    void line(const QString& id, const QString& bill, const QString& type, const QString& desc, double total,
              const QDate& day, const QString& time, const QString& user = "U1", const QString& name = "Thandi")
    {
        // The text must have two-digit hours and minutes. Anything else gives an invalid QTime,
        // and QDateTime then takes midnight, while BillLineShiftTimeStr would still hold the text
        // as passed.
        const QTime t = QTime::fromString(time, "HH:mm");
        // The quantity is fixed at 1, so unit amount and total are the same number and share
        // :PTotal. Likewise :PDay fills both the line date and the shift date.
        exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineServDesc, BillLineDate, BillLineQty, "
             "BillLineAmount, BillLineTotalAmount, BillLineDateTime, BillLineShiftUser, BillLineShiftUserName, BillLineShiftDate, "
             "BillLineShiftTimeStr) VALUES (:PId, :PBill, :PType, :PDesc, :PDay, 1, :PTotal, :PTotal, :PAt, :PUser, :PName, :PDay, :PTime)",
             {{"PId", id}, {"PBill", bill}, {"PType", type}, {"PDesc", desc}, {"PDay", at(day)}, {"PTotal", total},
              {"PAt", QDateTime(day, t)}, {"PUser", user}, {"PName", name}, {"PTime", time}});
    }
    // The nights are derived from the two dates, so they cannot disagree with them: arriving
    // yesterday and departing in two days stores 3, the number the forecast rows expect for
    // RV-000001.
    void reservation(const QString& no, const QString& guest, const QString& status, const QDate& made, const QDate& arrive,
                     const QDate& depart)
    {
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvDate, ResvDateArrive, ResvDateDepart, ResvTotalNights) "
             "VALUES (:PNo, :PGuest, :PStatus, :PMade, :PArrive, :PDepart, :PNights)",
             {{"PNo", no}, {"PGuest", guest}, {"PStatus", status}, {"PMade", at(made)}, {"PArrive", at(arrive)},
              {"PDepart", at(depart)}, {"PNights", int(arrive.daysTo(depart))}});
    }
    // Adds one room to a reservation. Calling it twice for the same reservation is how RV-000001
    // comes to have two rows in the in-house and forecast lists.
    void room(const QString& resv, const QString& room, double adultRate, int adults, double childRate, int children)
    {
        exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocRateIdFK, AllocRateAdult, AllocNoAdults, AllocRateChild, "
             "AllocNoChild) VALUES (:PResv, :PRoom, 'STD', :PAdult, :PAdults, :PChild, :PChildren)",
             {{"PResv", resv}, {"PRoom", room}, {"PAdult", adultRate}, {"PAdults", adults}, {"PChild", childRate}, {"PChildren", children}});
    }

    // The shift day: payments of three shifts (two at a shift's boundary minute, one refunded, one
    // of the day before), a reservation bill with a stay, an allocated and unallocated payment, a
    // charge and its reversal, a charge of 0, a point-of-sale line, a sundry bill with its charge,
    // payment and a reversal after midnight; guests in the house, a check-out and the forecast.
    void fillShiftDay()
    {
        // Payments refer to the id in braces, while the expected rows show the description, so
        // these two rows are what turns '{PM-CASH}' into "Cash".
        exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Card')");
        payment("PY-000001", "{PM-CASH}", 100, "U1", "Thandi", D, "08:15");
        // The last minute of the morning: it must be counted there, giving Card 250.50, and not in
        // the afternoon that starts one minute later.
        payment("PY-000002", "{PM-CARD}", 250.5, "U1", "Thandi", D, "13:59");
        payment("PY-000003", "{PM-CASH}", 40, "U2", "Piet", D, "14:00");
        // Refunded, yet still part of what the afternoon took: the expected Cash row is 40 + 60 =
        // 100.00 with 2 transactions.
        payment("PY-000004", "{PM-CASH}", 60, "U2", "Piet", D, "21:30", "Refund");
        payment("PY-000005", "{PM-CARD}", 75.25, "U3", "Night", D, "23:10");
        // Taken on the next calendar day but inside the night. The night's Cash row of 30.00 comes
        // from this payment alone, and the whole day D must not include it.
        payment("PY-000006", "{PM-CASH}", 30, "U3", "Night", D.addDays(1), "05:59");
        payment("PY-000007", "{PM-CASH}", 5, "U1", "Thandi", D.addDays(1), "06:00");
        // The large amount makes a leak from the day before stand out in every total it would
        // reach.
        payment("PY-000008", "{PM-CASH}", 999, "U1", "Thandi", D.addDays(-1), "08:15");

        exec("INSERT INTO qn_BILLHEADER (BillNo, BillStatus, BillType) VALUES ('BL-000001', 'Open', 'RES')");
        exec("INSERT INTO qn_BILLHEADER (BillNo, BillStatus, BillType) VALUES ('BL-000002', 'Paid', 'SUN')");
        line("{L-01}", "BL-000001", "{SERV-ROOM}", "Accommodation", 300, D, "08:30");
        // A payment allocated to a bill is a negative line, and taking it off again is a positive
        // one. Only the positive line below is expected under "Payment Reversals".
        line("{L-02}", "BL-000001", "Payment", "PY-000001", -100, D, "08:31");
        line("{L-03}", "BL-000001", "Payment", "PY-000001", 100, D, "09:00");
        line("{L-04}", "BL-000001", "{SERV-BAR}", "Bar", 25, D, "10:00");
        // Charges run the other way round from payments: the charge is positive and its reversal
        // negative, so this line is the one expected under "Reversed Bill Charges".
        line("{L-05}", "BL-000001", "{SERV-BAR}", "Bar", -25, D, "10:05");
        line("{L-06}", "BL-000001", "{SERV-POS}", "Restaurant", 48, D, "14:00", "U2", "Piet");
        line("{L-07}", "BL-000002", "{SERV-LAUNDRY}", "Laundry", 12, D, "23:30", "U3", "Night");
        line("{L-08}", "BL-000002", "Payment", "PY-000009", -12, D.addDays(1), "00:15", "U3", "Night");
        // A charge of 0 has to appear in the list of charges but not among the reversals, which
        // pins the reversal condition to amounts strictly below zero.
        line("{L-09}", "BL-000001", "{SERV-BAR}", "Bar", 0, D, "11:00");
        // Falls after midnight, so the reversed charges of "whole day" leave it out and those of
        // "two days" list it.
        line("{L-10}", "BL-000002", "{SERV-LAUNDRY}", "Laundry", -5, D.addDays(1), "01:00", "U3", "Night");
        // A positive payment line, hence a reversal by its sign, but of the day before; the
        // payment reversals of D must not show it.
        line("{L-11}", "BL-000001", "Payment", "PY-000008", 999, D.addDays(-1), "08:20");

        // The reservations are placed around the current date and not around D, because the
        // in-house list and the forecast are expected to return them while the shift window lies
        // on D. Reading the date once keeps all the offsets below consistent with each other.
        const QDate today = QDate::currentDate();
        exec("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{NAT-1}', 'Namibian')");
        exec("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{GT-1}', 'Business')");
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestNatID, GuestTypeID) "
             "VALUES ('QN-000001', 'Ann', 'Smith', '{NAT-1}', '{GT-1}')");
        // No nationality and no guest type on purpose: the in-house list must still show this
        // guest, with two empty cells ("Berg||"), and not drop the row for want of a match.
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname) VALUES ('QN-000002', 'Bo', 'Berg')");
        reservation("RV-000001", "QN-000001", "Checked-In", today.addDays(-9), today.addDays(-1), today.addDays(2));
        room("RV-000001", "101", 100, 2, 0, 0);
        room("RV-000001", "102", 100, 1, 0, 0);
        reservation("RV-000002", "QN-000002", "Checked-In", today.addDays(-8), today, today.addDays(1));
        room("RV-000002", "103", 90, 1, 10, 2);
        reservation("RV-000003", "QN-000001", "Confirmed", today.addDays(-7), today.addDays(5), today.addDays(8));
        // A child rate with 0 children. The rate still counts once a night, so the room is worth 3
        // * (2 * 100 + 20) = 660, the Confirmed sum in the forecast printout.
        room("RV-000003", "104", 100, 2, 20, 0);
        reservation("RV-000004", "QN-000002", "Provisional", today.addDays(-6), today.addDays(10), today.addDays(12));
        // 0 adults count as one when the value is worked out: 2 nights * 80 = 160, the Provisional
        // sum.
        room("RV-000004", "105", 80, 0, 0, 0);
        // Departs today but is already checked out, so neither the in-house list nor the forecast
        // may contain it.
        reservation("RV-000005", "QN-000001", "Checked-Out", today.addDays(-5), today.addDays(-3), today);
        room("RV-000005", "106", 100, 1, 0, 0);
        // Still Confirmed although its dates are past. It must stay out of the forecast, which
        // shows that the status alone does not select a reservation.
        reservation("RV-000006", "QN-000002", "Confirmed", today.addDays(-4), today.addDays(-3), today.addDays(-1));
        room("RV-000006", "107", 100, 1, 0, 0);
    }

    // The rows of an open query as "a|b|c" over the named columns: ":m" an amount with two
    // decimals, ":i" a whole number, ":d" a date, else the trimmed text.
    static QStringList dump(TCustomADODataSet& q, const QStringList& columns)
    {
        // An empty result gives an empty list. The query is read from the first row whatever its
        // position was, is left at its end, and stays open for the caller to close.
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (const QString& spec : columns) {
                // "PayAmountSummed:m" splits into the field name and the kind "m". Without a colon
                // the kind is empty and the last branch, trimmed text, applies.
                const QString name = spec.section(':', 0, 0);
                const QString kind = spec.section(':', 1);
                const TField f = q.FieldByName(name);
                // Amounts are rounded with RoundMoney before they are formatted, so floating-point
                // remainders of a sum cannot change the expected text.
                cells << (kind == "m"   ? QString::number(RoundMoney(f.AsFloat()), 'f', 2)
                          : kind == "i" ? QString::number(f.AsInteger())
                          : kind == "d" ? f.AsDateTime().date().toString(Qt::ISODate)
                                        : f.AsString().trimmed());
            }
            rows << cells.join('|');
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        // Runs before the backend is looked at, because the tests without QN_REQUIRE_BACKEND, such
        // as selectionChecks, run without a database too.
        AssignGlobalTexts();
        // Leaves the data module unopened and the tables unfilled. Every test that reads or writes
        // them has to start with QN_REQUIRE_BACKEND.
        if (!TestBackend::Unavailable().isEmpty())
            return;
        openDataMod();
        fillShiftDay();
    }
    void cleanupTestCase()
    {
        // QTest calls this after the early return in initTestCase as well, so it can be reached
        // without a preceding openDataMod.
        closeDataMod();
    }

    // The column "days" is the distance from D to the end date, negative when the end lies first.
    // "focus" names the input to correct, and None goes with an empty message.
    void selectionChecks_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        const QString none;
        // The end hour is smaller than the start hour, which is fine here: with the dates one day
        // apart the hours are not compared.
        QTest::newRow("over midnight 22:00 to 06:00") << "Cash Summary" << 1 << "22:00" << "06:00" << int(TShiftCheck::None) << none;
        // Equal hours pass. On one day only a start later than the end is refused, as in the 18:00
        // to 06:00 row below.
        QTest::newRow("same day, equal hours") << "Cash Summary" << 0 << "08:00" << "08:00" << int(TShiftCheck::None) << none;
        QTest::newRow("root node passes") << "Shift Reports" << 0 << "00:00" << "24:00" << int(TShiftCheck::None) << none;
        // A name of blanks counts as no choice.
        QTest::newRow("no report") << "  " << 0 << "08:00" << "16:00" << int(TShiftCheck::Report)
                                   << "Please select the report you want to print.";
        QTest::newRow("start after end") << "Cash Summary" << -1 << "08:00" << "16:00" << int(TShiftCheck::StartDate)
                                         << "The start date must be less than the end date.";
        // The limit of one day also holds for a report that is run by dates alone, with "00" in
        // place of both hours.
        QTest::newRow("two days apart") << "Payment Reversals" << 2 << "00" << "00" << int(TShiftCheck::StartDate)
                                        << "The shift start and end dates overlap (i.e unequal).\rThe overlapping period (Day difference) "
                                           "must not be greater than 1.\rPlease correct and retry.";
        QTest::newRow("same day, end before start") << "Detail Guest Charges" << 0 << "18:00" << "06:00" << int(TShiftCheck::StartTime)
                                                    << "ATTENTION: The shift start and end dates are equal.\rThe shift start time "
                                                       "must be less than the shift end time.";
        // Three days backwards and 18:00 to 06:00 would each fail for another report. The forecast
        // passes, so its dates and hours are not checked.
        QTest::newRow("forecast with reversed dates") << "Reservation Forecast" << -3 << "18:00" << "06:00" << int(TShiftCheck::None)
                                                      << none;
    }
    void selectionChecks()
    {
        QFETCH(QString, report);
        QFETCH(int, days);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, focus);
        QFETCH(QString, message);
        // Takes the selection as arguments and not from the shift globals, so no window has to be
        // set and no database is needed.
        const TShiftCheck check = FirstFailedShiftCheck(report, D, D.addDays(days), from, to);
        QCOMPARE(int(check.Focus), focus);
        QCOMPARE(check.Message, message);
    }

    // Each row names a fetch function, a window, the columns to read in the notation of dump(),
    // and the exact rows. The order of the rows is part of the expectation, since the lists are
    // compared as they come.
    void statements_data()
    {
        QTest::addColumn<QString>("fetch");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        const QStringList byUser{"PayMethodDesc", "PayShiftUser", "PayShiftUserName", "PayAmountSummed:m", "TXN:i"};
        const QStringList totals{"PayMethodDesc", "PayMethodTotal:m", "PayTxn:i"};
        const QStringList reversals{"BillLineBillNo", "BillStatus", "BillType", "BillLineServDesc", "BillLineTotalAmount:m",
                                    "BillLineShiftUser"};
        const QStringList charges{"BillLineBillNo", "BillLineServDesc", "BillLineTotalAmount:m", "BillLineShiftUserName",
                                  "BillLineShiftTimeStr"};
        // The payment at 14:00 belongs to the afternoon, the one at 06:00 the next day to no night.
        QTest::newRow("cash by user, morning") << "FetchShiftCashByUser" << "morning" << byUser
                                               << QStringList{"Card|U1|Thandi|250.50|1", "Cash|U1|Thandi|100.00|1"};
        QTest::newRow("cash totals, morning") << "FetchShiftCashTotals" << "morning" << totals
                                              << QStringList{"Card|250.50|1", "Cash|100.00|1"};
        QTest::newRow("cash by user, afternoon") << "FetchShiftCashByUser" << "afternoon" << byUser
                                                 << QStringList{"Cash|U2|Piet|100.00|2"};
        // Card is 250.50 + 75.25 = 325.75, Cash is 100 + 40 + 60 = 200.00. The 30 taken at 05:59
        // the next morning stays out, because this window ends with D.
        QTest::newRow("cash totals, whole day") << "FetchShiftCashTotals" << "whole day" << totals
                                                << QStringList{"Card|325.75|2", "Cash|200.00|3"};
        QTest::newRow("cash by user, night") << "FetchOverlapShiftCashByUser" << "night" << byUser
                                             << QStringList{"Card|U3|Night|75.25|1", "Cash|U3|Night|30.00|1"};
        QTest::newRow("cash totals, night") << "FetchOverlapShiftCashTotals" << "night" << totals
                                            << QStringList{"Card|75.25|1", "Cash|30.00|1"};
        // Of the five payment lines only the positive one on D qualifies: the allocations are
        // negative, and the 999 belongs to the day before.
        QTest::newRow("payment reversals") << "FetchReversedPayments" << "whole day" << reversals
                                           << QStringList{"BL-000001|Open|RES|PY-000001|100.00|U1"};
        // The allocated payment of -100 is negative as well but is no charge, so the type of the
        // line counts besides its sign.
        QTest::newRow("reversed charges, one day") << "FetchReversedBillCharges" << "whole day" << reversals
                                                   << QStringList{"BL-000001|Open|RES|Bar|-25.00|U1"};
        QTest::newRow("reversed charges, two days") << "FetchReversedBillCharges" << "two days" << reversals
                                                    << QStringList{"BL-000002|Paid|SUN|Laundry|-5.00|U3", "BL-000001|Open|RES|Bar|-25.00|U1"};
        // The charges list is the full record of the bill lines of a shift: payments, reversals
        // and the charge of 0 are all in it, in order of time.
        QTest::newRow("charges, morning") << "FetchShiftCharges" << "morning" << charges
                                          << QStringList{"BL-000001|Accommodation|300.00|Thandi|08:30", "BL-000001|PY-000001|-100.00|Thandi|08:31",
                                                         "BL-000001|PY-000001|100.00|Thandi|09:00", "BL-000001|Bar|25.00|Thandi|10:00",
                                                         "BL-000001|Bar|-25.00|Thandi|10:05", "BL-000001|Bar|0.00|Thandi|11:00"};
        QTest::newRow("charges, afternoon: the point of sale at 14:00") << "FetchShiftCharges" << "afternoon" << charges
                                                                         << QStringList{"BL-000001|Restaurant|48.00|Piet|14:00"};
        // 23:30 comes before 00:15, so the order has to follow the date first. Sorting by the time
        // text alone would put the lines after midnight on top.
        QTest::newRow("charges, night") << "FetchOverlapShiftCharges" << "night" << charges
                                        << QStringList{"BL-000002|Laundry|12.00|Night|23:30", "BL-000002|PY-000009|-12.00|Night|00:15",
                                                       "BL-000002|Laundry|-5.00|Night|01:00"};
        // The window plays no part in these rows: the guests are in the house today, while "whole
        // day" is D.
        QTest::newRow("guests in house: one row a room") << "FetchGuestsInHouse" << "whole day"
                                                         << QStringList{"ResvNo", "AllocRoomNo", "GuestSurname", "GuestNatDesc", "GuestTypeDesc"}
                                                         << QStringList{"RV-000001|101|Smith|Namibian|Business", "RV-000001|102|Smith|Namibian|Business",
                                                                        "RV-000002|103|Berg||"};
        // The 0 adults of RV-000004 are returned as stored. Counting them as one is left to
        // ForecastRoomValue.
        QTest::newRow("forecast") << "FetchReservationForecast" << "whole day"
                                  << QStringList{"ResvNo", "ResvStatus", "AllocRoomNo", "ResvTotalNights:i", "AllocNoAdults:i"}
                                  << QStringList{"RV-000001|Checked-In|101|3|2", "RV-000001|Checked-In|102|3|1", "RV-000002|Checked-In|103|1|1",
                                                 "RV-000003|Confirmed|104|3|2", "RV-000004|Provisional|105|2|0"};
    }
    void statements()
    {
        QN_REQUIRE_BACKEND();
        QFETCH(QString, fetch);
        QFETCH(QString, shift);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        // Lets a data row name its function as text. A name missing here yields an empty
        // std::function, and calling that throws std::bad_function_call, so a new fetch needs an
        // entry as well as a row.
        const QHash<QString, std::function<bool()>> fetches{
            {"FetchShiftCashByUser", FetchShiftCashByUser},         {"FetchShiftCashTotals", FetchShiftCashTotals},
            {"FetchOverlapShiftCashByUser", FetchOverlapShiftCashByUser}, {"FetchOverlapShiftCashTotals", FetchOverlapShiftCashTotals},
            {"FetchReversedPayments", FetchReversedPayments},       {"FetchReversedBillCharges", FetchReversedBillCharges},
            {"FetchGuestsInHouse", FetchGuestsInHouse},             {"FetchShiftCharges", FetchShiftCharges},
            {"FetchOverlapShiftCharges", FetchOverlapShiftCharges}, {"FetchReservationForecast", FetchReservationForecast}};
        useWindow(shift);
        // Set up before the fetch so that a message raised by a failing statement is collected and
        // can be checked at the end.
        TMessageScript messages;
        QVERIFY(fetches.value(fetch)());
        // The totals by method come back in QNQuery2 and the other results in QNQuery. The choice
        // rests on the word "Totals" in the function's name.
        TCustomADODataSet& q = fetch.contains("Totals") ? mod->QNQuery2 : mod->QNQuery;
        QCOMPARE(dump(q, columns), rows);
        q.Close();
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
    }

    void printouts_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QStringList>("texts");
        // Expected amounts go through the same regional formatting as the program's numbers, so
        // the test does not depend on the separators of the machine it runs on.
        const auto m = [](double v) { return FormatRegionalNumber(v, 2, true); };
        // The total is the two morning payments together: 100 + 250.50 = 350.50.
        QTest::newRow("cash summary") << "Cash Summary" << "morning"
                                      << QStringList{"Payment Method", "Thandi", "Total Receipts", m(350.5), "Card", m(250.5)};
        QTest::newRow("payment reversals") << "Payment Reversals" << "whole day" << QStringList{"Total Reversals", m(100), "PY-000001"};
        // Both reversals of the two days are summed: -25 for the bar on D and -5 for the laundry
        // after midnight.
        QTest::newRow("reversed charges") << "Reversed Bill Charges" << "two days"
                                          << QStringList{"Total Reversed Charges", m(-30), "Laundry", "SUN"};
        QTest::newRow("guests in house") << "Guest Inhouse Report" << "whole day"
                                         << QStringList{"Nationality", "Smith,Ann", "Berg,Bo", "Namibian", "Count"};
        // Positive and negative lines are totalled apart: 300 + 100 + 25 + 0 = 425 and -100 - 25 =
        // -125.
        QTest::newRow("detail charges") << "Detail Guest Charges" << "morning"
                                        << QStringList{"Charge Description", "Accommodation", m(425), m(-125), "08:30"};
        // 0 adults count the adult rate once a night, 0 children the child rate once.
        QTest::newRow("forecast") << "Reservation Forecast" << "whole day"
                                  << QStringList{"Provisional", m(1010), m(660), m(160), "RV-000004"};
    }
    void printouts()
    {
        QN_REQUIRE_BACKEND();
        QFETCH(QString, report);
        QFETCH(QString, shift);
        QFETCH(QStringList, texts);
        // DrawShiftReport gets only the canvas. Which report it draws and for which window comes
        // from the globals, so both must be set first.
        ShiftReportName = report;
        useWindow(shift);
        TMessageScript messages;
        TCanvas c(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
        DrawShiftReport(c);
        // The folder and the PDF in it are removed when this object goes out of scope, also when a
        // check returns early.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        QVERIFY(SaveCanvasPdf(c, pdf));
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        // Runs of blanks and line breaks collapse to one blank, so a text passes wherever the
        // layout puts it. Expected texts may therefore hold single blanks only.
        const QString page = pages.first().simplified();
        QVERIFY2(page.contains(report + " Period: " + QLocale().toString(ShiftStartDate, QLocale::ShortFormat)), qPrintable(page));
        for (const QString& t : texts)
            QVERIFY2(page.contains(t), qPrintable(t + " in " + page));
        QVERIFY(messages.Shown().isEmpty());
    }

    void forecastRoomValue()
    {
        QCOMPARE(ForecastRoomValue(3, 100, 0, 0, 0), 300.0);
        QCOMPARE(ForecastRoomValue(3, 100, 2, 0, 0), 600.0);
        // Rates are per person and night: 2 * (2 * 100 + 3 * 25) = 550. In the first case above, 0
        // adults are taken as one, giving 3 * 100 = 300.
        QCOMPARE(ForecastRoomValue(2, 100, 2, 25, 3), 550.0);
    }

    // Rows are printed on lines 10 to 47 of a page; the totals two lines under the last row, on a
    // page of their own when that reaches line 48.
    void pageBreaks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastRowPage");
        QTest::newRow("35 rows and the totals") << 35 << 1 << 1;
        QTest::newRow("36 rows: the totals go over") << 36 << 2 << 1;
        QTest::newRow("38 rows fill the page") << 38 << 2 << 1;
        QTest::newRow("the 39th row starts page 2") << 39 << 2 << 2;
    }
    void pageBreaks()
    {
        QN_REQUIRE_BACKEND();
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, lastRowPage);
        // The lines written below are not deleted. The day depends on the row count, D + 75 for 35
        // rows and D + 79 for 39, so no case counts the lines of another.
        const QDate day = D.addDays(40 + rows); // a day of its own
        // Writes positive payment lines, which the report lists as reversals. Each is one minute
        // after the last, from 08:01, with i / 60 carrying into the hour, and the padded number
        // lets the last row be found by name.
        for (int i = 1; i <= rows; ++i)
            line(QString("{P-%1-%2}").arg(rows).arg(i), "BL-000001", "Payment", QString("PZ-%1").arg(i, 6, 10, QChar('0')), 1, day,
                 QString("%1:%2").arg(8 + i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')));
        ShiftReportName = ShiftPaymentReversals;
        ShiftStartDate = ShiftEndDate = day;
        TCanvas c(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
        DrawShiftReport(c);
        // The count is filled by drawing the report, so it can be compared only after
        // DrawShiftReport.
        QCOMPARE(ShiftReportCount, rows);
        QCOMPARE(c.PageCount(), pages);
        // The totals must stand on the last page, also when they are the only thing that moved
        // there, as with 36 and 38 rows.
        QVERIFY(c.FindText("Total Reversals", pages));
        QVERIFY(c.FindText(QString("PZ-%1").arg(rows, 6, 10, QChar('0')), lastRowPage));
        // Column headings and the line with date and page number are repeated on every page. The
        // date and the number are one text with nine blanks between them, so they are looked up as
        // one.
        for (int page = 1; page <= pages; ++page) {
            QVERIFY(c.FindText("Bill #", page));
            const QString number = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + QString(9, ' ') + QString::number(page);
            QVERIFY2(c.FindText(number, page), qPrintable(number));
        }
        // The last row of a full page stands above the page's end.
        QVERIFY(c.FindText(QString("PZ-%1").arg(qMin(rows, 38), 6, 10, QChar('0')), 1)->Y < kShiftReportPaperHeight - 0.4);
    }

    // A refund is money out on the day it is paid out: "Payment Reversals" of that day lists it
    // (number, guest, amount, login, the time of the refund), while the payment keeps the shift
    // that took it.
    void theReversalsOfADayListItsRefunds()
    {
        QN_REQUIRE_BACKEND();
        // Far from both D and the current date, so the day of taking and the day of refunding are
        // two different reports.
        const QDate taken = D.addDays(-30);
        // The reservation RV-000001 leads to the guest Smith, the name the report is expected to
        // print.
        exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayMethodIdFK, PayAmount, PayStatus, PayShiftUser, PayShiftUserName, "
             "PayShiftDate, PayShiftTimeStr, PayAllocRef) VALUES ('PY-000020', 'RV-000001', '{PM-CASH}', 55.5, 'Unallocated', 'U2', "
             "'Piet', :PDay, '10:00', 'RVBL')",
             {{"PDay", at(taken)}});
        TMessageScript messages;
        // UpdatePaymentStatus takes its input from these globals. With the shift user's id and
        // name empty, the login is what remains to name who paid out, and the report must show
        // "nightdesk".
        LogonId = "nightdesk";
        EnteredShiftUserId.clear();
        AuditShiftUserName.clear();
        // A leftover guest name that does not belong to this payment. The report must take the
        // guest from the reservation, so "Jones" may not appear.
        AuditGuestName = "Jones";
        SelectedPayNo = "PY-000020";
        PayStatusUpdate = "Refund";
        UpdatePaymentStatus();
        QCOMPARE(messages.Texts(), QStringList());
        // row() is read with lower-case column names, whatever the spelling in the statement.
        const QVariantMap pay = row("SELECT PayStatus, PayDateTime, PayShiftUser FROM qn_PAYMENT WHERE PayNo = 'PY-000020'");
        QCOMPARE(pay.value("paystatus").toString(), QString("Refund"));
        QCOMPARE(pay.value("payshiftuser").toString(), QString("U2"));
        // The refund is stamped with the moment it is made. That date, not the shift date of the
        // payment, decides which day's report lists it.
        const QDateTime refunded = pay.value("paydatetime").toDateTime();

        ShiftReportName = ShiftPaymentReversals;
        for (const QDate& day : {refunded.date(), taken}) {
            ShiftStartDate = ShiftEndDate = day;
            ShiftStartTime = "00:00"; // the whole day, as the form sets it for this report
            ShiftEndTime = "24:00";
            ShiftOverMidnight = false;
            TCanvas c(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
            DrawShiftReport(c);
            QTemporaryDir dir;
            const QString pdf = dir.filePath("reversals.pdf");
            QVERIFY(SaveCanvasPdf(c, pdf));
            // The number of pages is not the point here, so the pages are joined and searched as
            // one text.
            const QString page = PdfPageTexts(pdf, false).join(' ').simplified();
            // The day the payment was taken must not list it, or one refund would be reported on
            // two days.
            if (day == taken) {
                QVERIFY2(!page.contains("PY-000020"), qPrintable(page));
                continue;
            }
            for (const QString& t : {QString("Refunded Payments"), QString("PY-000020"), QString("Smith"), QString("nightdesk"),
                                     QLocale().toString(refunded, QLocale::ShortFormat).simplified(), QString("Total Refunds"),
                                     FormatRegionalNumber(55.5, 2, true)})
                QVERIFY2(page.contains(t), qPrintable(t + " in " + page));
            QVERIFY(!page.contains("Jones"));
        }
        QVERIFY(messages.Shown().isEmpty());
        // Empties the whole audit table, not just the rows of this test.
        exec("DELETE FROM QN_SHIFTAUDIT");
        exec("DELETE FROM qn_PAYMENT WHERE PayNo = 'PY-000020'");
    }

    // A refund stands in the one shift whose window holds its moment, as a payment stands in the
    // Cash Summary of the shift that took it: the minute one shift ends and the next begins belongs
    // to the next, and the night runs over midnight. A day's shifts list each refund once, and a
    // window counts the same minutes for the cash it took and the refunds it paid out, however many
    // days it spans.
    void aRefundStandsInTheShiftThatPaidItOut_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QStringList>("refunds");
        // 05:30 on D lies in the night that began on 9 March, so the calendar date of a refund
        // does not decide its shift.
        QTest::newRow("the night before, up to 06:00") << "night before" << QStringList{"PY-000030"};
        // The moment is 13:59:30. The seconds must not push it past the end, since the whole
        // minute 13:59 belongs to the morning.
        QTest::newRow("morning, up to the minute it ends") << "morning" << QStringList{"PY-000031"};
        QTest::newRow("afternoon, from the minute it begins") << "afternoon" << QStringList{"PY-000032"};
        // PY-000034 at 22:00 comes before PY-000033 at 01:30 the next day: the list is in order of
        // the moment, not of the number.
        QTest::newRow("night, over midnight") << "night" << QStringList{"PY-000034", "PY-000033"};
        QTest::newRow("the whole day") << "whole day" << QStringList{"PY-000030", "PY-000031", "PY-000032", "PY-000034"};
        // Two days apart, so ShiftOverMidnight is false and the plain cash statement is used
        // below. It must still count the same minutes as the refund list.
        QTest::newRow("two days, the night before to the morning after")
            << "night before to the morning after" << QStringList{"PY-000030", "PY-000031", "PY-000032", "PY-000034", "PY-000033"};
    }
    void aRefundStandsInTheShiftThatPaidItOut()
    {
        QN_REQUIRE_BACKEND();
        QFETCH(QString, shift);
        QFETCH(QStringList, refunds);
        // Taken a month earlier: the payment's own shift is not the refund's. Beside each refund a
        // payment taken at the same minute by a clerk of its own.
        const QList<std::pair<QString, QDateTime>> paidOut{{"PY-000030", at(D, 5, 30)},
                                                           {"PY-000031", at(D, 13, 59).addSecs(30)},
                                                           {"PY-000032", at(D, 14, 0)},
                                                           {"PY-000033", at(D.addDays(1), 1, 30)},
                                                           {"PY-000034", at(D, 22, 0)}};
        for (const auto& [no, moment] : paidOut) {
            exec("INSERT INTO qn_PAYMENT (PayNo, PayMethodIdFK, PayAmount, PayStatus, PayShiftUser, PayShiftDate, PayShiftTimeStr, "
                 "PayAllocRef, PayDateTime) VALUES (:PNo, '{PM-CASH}', 10, 'Refund', 'U2', :PTaken, '10:00', 'RVBL', :PAt)",
                 {{"PNo", no}, {"PTaken", at(D.addDays(-30))}, {"PAt", moment}});
            // For PY-000030 this adds PY-100030, taken by user W30 under the name "PY-000030". The
            // name carries the refund's number, so the cash rows can be compared with the refund
            // list directly.
            payment("PY-1" + no.right(5), "{PM-CASH}", 10, "W" + no.right(2), no, moment.date(), moment.toString("HH:mm"));
        }
        // Runs however the test ends, also when a check returns early. The next data row inserts
        // the same payment numbers again, and the cash totals of D would change if they stayed.
        const auto removed = qScopeGuard([this] {
            exec("DELETE FROM qn_PAYMENT WHERE (PayNo >= 'PY-000030' AND PayNo <= 'PY-000034') OR PayNo LIKE 'PY-1%'");
        });
        useWindow(shift);
        TMessageScript messages;
        QVERIFY(FetchRefundedPayments());
        QCOMPARE(dump(mod->QNQuery2, {"PayNo"}), refunds);
        mod->QNQuery2.Close();
        // The Cash Summary's statement for the window, as the printout picks it.
        QVERIFY(ShiftOverMidnight ? FetchOverlapShiftCashByUser() : FetchShiftCashByUser());
        // Keeps only the clerks named after a refund. Thandi, Piet and Night have payments of
        // their own in these windows and drop out.
        const QStringList taken = dump(mod->QNQuery, {"PayShiftUserName"}).filter("PY-");
        mod->QNQuery.Close();
        // The refund list is in order of the moment, the cash rows in order of the clerk. Sorting
        // the expected numbers brings 34, 33 into the order 33, 34.
        QStringList expected = refunds;
        expected.sort();
        QCOMPARE(taken, expected);
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
    }

    void formChoosesTheReportAndItsWindow()
    {
        QN_REQUIRE_BACKEND();
        TfrmTxnAudit form;
        // The global points at a form on the stack, so it has to be cleared before this function
        // ends.
        frmTxnAudit = &form;
        TMessageScript messages;
        form.show();
        auto* start = Control<QComboBox>(&form, "cboStartTime");
        auto* end = Control<QComboBox>(&form, "cboEndTime");
        auto* msg = Control<QLabel>(&form, "lblMsg");
        auto* print = Control<QPushButton>(&form, "btnPrint");
        QTreeWidgetItem* root = Control<QTreeWidget>(&form, "trvAuditReports")->topLevelItem(0);
        QCOMPARE(root->text(0), QString("Shift Reports"));
        QVERIFY(root->font(0).bold());
        QStringList names;
        for (int i = 0; i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        QCOMPARE(names, (QStringList{"Cash Summary", "Payment Reversals", "Reversed Bill Charges", "Guest Inhouse Report",
                                     "Detail Guest Charges", "Reservation Forecast"}));
        // One entry for each hour from 00:00 to 24:00, so the index in the box is the hour. The
        // selections by index in these tests rely on that.
        QCOMPARE(start->count(), 25);
        QCOMPARE(end->itemText(24), QString("24:00"));

        start->setCurrentIndex(22);
        end->setCurrentIndex(6);
        // A report of whole days locks the hours and shows "00". The 22:00 and 06:00 chosen before
        // have to survive this, as the return to Cash Summary below checks.
        form.trvAuditReportsDblClick(root->child(1));
        QCOMPARE(Control<QLineEdit>(&form, "edtShiftReport")->text(), QString("Payment Reversals"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->currentText(), QString("00"));
        QVERIFY(msg->text().isEmpty());
        form.trvAuditReportsDblClick(root->child(3));
        QCOMPARE(msg->text(), QString("A Start and End date is not required."));
        form.trvAuditReportsDblClick(root->child(0));
        QVERIFY(end->isEnabled());
        QCOMPARE(start->currentText(), QString("22:00"));
        QCOMPARE(end->currentText(), QString("06:00"));
        QVERIFY(msg->text().isEmpty());

        // Same day, 22:00 to 06:00: refused, nothing printed, the start time to correct.
        Control<QDateEdit>(&form, "dteShiftStartDate")->setDate(D);
        Control<QDateEdit>(&form, "dteShiftEndDate")->setDate(D);
        // Stands ready before the click so that a dialog opened by mistake would be recorded. The
        // refused selection must not get as far as the output choice.
        TModalScript modal;
        print->click();
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().first().startsWith("ATTENTION"));
        QCOMPARE(form.focusWidget(), start);
        QVERIFY(!ShiftReportValid);
        QVERIFY(modal.ShownNames().isEmpty());

        // Over midnight: the night shift printed to a PDF file.
        messages.Clear();
        Control<QDateEdit>(&form, "dteShiftEndDate")->setDate(D.addDays(1));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("night.pdf");
        // Queued before the click, because the click does not return until the output dialog has
        // been answered.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        print->click();
        QVERIFY(ShiftReportValid);
        QVERIFY(ShiftOverMidnight);
        QCOMPARE(ShiftStartTime, QString("22:00"));
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first().simplified();
        QVERIFY2(page.contains("Cash Summary Period: "), qPrintable(page));
        QVERIFY(page.contains("Shift Time: 22:00 - 06:00"));
        // The night's receipts: 75.25 by card and 30 in cash make 105.25. The expected text is
        // simplified like the page, since currency and number may bring blanks of their own.
        QVERIFY(page.contains(QString("Total Receipts " + RegCurrency + " " + FormatRegionalNumber(105.25, 2, true)).simplified()));
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        frmTxnAudit = nullptr;
    }

    // The reports of whole days are headed with the whole day, in the form a Cash Summary of the whole
    // day has.
    void wholeDayReportsAreHeadedWithTheWholeDay_data()
    {
        // The node is the index of the report in the tree. -1 stands for the Cash Summary once
        // more, but with morning hours, to show that chosen hours do reach the heading.
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("time");
        QTest::newRow("Cash Summary of the whole day") << 0 << "Shift Time: 00:00 - 24:00";
        QTest::newRow("Payment Reversals") << 1 << "Shift Time: 00:00 - 24:00";
        QTest::newRow("Reversed Bill Charges") << 2 << "Shift Time: 00:00 - 24:00";
        QTest::newRow("Guest Inhouse Report") << 3 << "Shift Time: 00:00 - 24:00";
        QTest::newRow("Reservation Forecast") << 5 << "Shift Time: 00:00 - 24:00";
        QTest::newRow("Cash Summary of a morning") << -1 << "Shift Time: 06:00 - 14:00";
    }
    void wholeDayReportsAreHeadedWithTheWholeDay()
    {
        QFETCH(int, node);
        QFETCH(QString, time);
        QN_REQUIRE_BACKEND();
        TfrmTxnAudit form;
        frmTxnAudit = &form;
        TMessageScript messages;
        form.show();
        Control<QDateEdit>(&form, "dteShiftStartDate")->setDate(D);
        Control<QDateEdit>(&form, "dteShiftEndDate")->setDate(D);
        // Index equals hour, so this selects 06:00 to 14:00 for the morning case and 00:00 to
        // 24:00 for the others.
        Control<QComboBox>(&form, "cboStartTime")->setCurrentIndex(node < 0 ? 6 : 0);
        Control<QComboBox>(&form, "cboEndTime")->setCurrentIndex(node < 0 ? 14 : 24);
        form.trvAuditReportsDblClick(Control<QTreeWidget>(&form, "trvAuditReports")->topLevelItem(0)->child(qMax(node, 0)));
        TModalScript modal;
        modal.Then([](QDialog* d) { d->reject(); }); // the output choice: only the heading is looked at
        Control<QPushButton>(&form, "btnPrint")->click();
        // The selection counts as valid although the output dialog was cancelled. The globals the
        // form has set are therefore still in place for the drawing below.
        QVERIFY2(ShiftReportValid, qPrintable(messages.Texts().join('|')));
        TCanvas c(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
        DrawShiftReport(c);
        const QStringList heading = c.PageTexts(1).filter("Shift Time: ");
        QCOMPARE(heading.size(), 1);
        // Compared at the end of the text, so nothing may follow the hours, while other text may
        // stand before them.
        QVERIFY2(heading[0].endsWith(time), qPrintable(heading[0]));
        frmTxnAudit = nullptr;
    }

    void failedStatementShowsItsErrorAndPrintsTheHeading()
    {
        QN_REQUIRE_BACKEND();
        // With the table gone under its name, the cash statement fails in the database itself,
        // which is the error path to be shown.
        exec("ALTER TABLE qn_PAYMETHOD RENAME TO qn_PAYMETHOD_AWAY");
        TMessageScript messages;
        ShiftReportName = ShiftCashSummary;
        useWindow("morning");
        TCanvas c(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
        DrawShiftReport(c);
        // Renamed back before the first check: a failing check leaves the function at once, and
        // the table would then be missing for whatever runs next.
        exec("ALTER TABLE qn_PAYMETHOD_AWAY RENAME TO qn_PAYMETHOD");
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY(messages.Texts().first().startsWith("AUDIT : Fetch Cash analysis error. Details: "));
        // The error does not stop the drawing. The page keeps its column headings but has no
        // totals, so a failed report cannot pass for one with receipts of zero.
        QCOMPARE(c.PageCount(), 1);
        QVERIFY(c.FindText("Payment Method"));
        QVERIFY(!c.FindText("Total Receipts"));
    }
};

// Supplies main() with a QApplication, which the form tests need for their widgets. The moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstShiftReports)
#include "tst_shiftreports.moc"
