// The explorer views: every list and search on a small fixture with rows on both sides of each
// bound, the searches' treatment of typed wildcards, failures, and the thirteen column layouts.
#include "FormControls.h"
#include "DataGrid.h"
#include "DbError.h"
#include "ExplorerLayouts.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridFigures.h"
#include "GridFooters.h"
#include "Money.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "MainWindowFixture.h"
#include "SecurityFixture.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QHeaderView>
#include <QTest>
#include <QVector>
#include <memory>

namespace {

// Taken once, so the fixture rows, the search dates and the expected grid dates count from the
// same day. Tests give dates as offsets from it and name no calendar day, so the 60-day and 90-day
// bounds hold whenever the suite runs.
const QDate kToday = QDate::currentDate();
// A negative offset is in the past: day(-30) is thirty days back, day(0) is today.
QDate day(int offset) { return kToday.addDays(offset); }

// One list or search, what it is given and the keys it must return, in order.
struct TCase {
    // Used as the data row's name in the test log, so it should say which rule the case pins down.
    const char* Name;
    // The entry point under test takes no arguments: all it is given travels through globals and
    // the check box, which the test sets first. The pointer is also what caseOf compares to find a
    // case again.
    void (*Run)();
    // Copied to CurrentView before Run is called. It has to match the list or search, since some
    // behaviour, such as footers and the red deposits, depends on the current view.
    const char* View;
    bool Range = false;      // chkDateRange
    // Both dates are set even when Range is false, so a row with F, T and no range shows that the
    // dates are ignored while the box is unticked. The searches for one arrival, departure or
    // validity date match From exactly: with From -30 the arrival search returns RV-000005 and
    // RV-000004, which arrive that day, and not RV-000003, which arrives at -5.
    int From = 0, To = 0;    // SearchFromDate, SearchToDate: days from today
    const char* Value = "";  // SearchValue
    // The order counts, because the test compares whole lists. Keys run from the highest number
    // down, not by date: RV-000009 is dated thirty days back and still comes before RV-000008,
    // dated today.
    QStringList Keys;
};

// Lets a case spell its keys as plain literals. A search that must find nothing uses an empty
// QStringList instead.
QStringList keys(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* k : list)
        out << QString::fromLatin1(k);
    return out;
}

// The range used by the date-range rows: from 30 to 10 days back, both ends in.
constexpr int F = -30, T = -10;

// The table is built on first use and handed out by reference. Tests refer to a case by its index,
// so a data row needs only an int and no registered type for the function pointer. Adding a list
// or search to the catalogue means adding a row here, or theTableCoversTheCatalogue fails.
const QVector<TCase>& cases()
{
    static const QVector<TCase> all = {
        // Manage Reservations: RV-000006 belongs to a guest that does not exist and is never shown.
        {"reservations: last 60 days, not at the midnight 60 days back", ListRecentReservations, "Manage Reservations", false, 0, 0, "",
         keys({"RV-000009", "RV-000008", "RV-000007", "RV-000005", "RV-000004", "RV-000003", "RV-000002"})},
        {"reservations ALL, no range", SearchReservationsByDateRange, "Manage Reservations", false, F, T, "",
         keys({"RV-000009", "RV-000008", "RV-000007", "RV-000005", "RV-000004", "RV-000003", "RV-000002", "RV-000001"})},
        {"reservations ALL, range ends included", SearchReservationsByDateRange, "Manage Reservations", true, F, T, "",
         keys({"RV-000009", "RV-000005", "RV-000004"})},
        {"reservations by arrival date", SearchReservationsByArrival, "Manage Reservations", false, -30, 0, "",
         keys({"RV-000005", "RV-000004"})},
        {"reservations by departure date", SearchReservationsByDeparture, "Manage Reservations", false, -1, 0, "",
         keys({"RV-000003"})},
        {"reservations by surname, any case", SearchReservationsBySurname, "Manage Reservations", false, 0, 0, "smith",
         keys({"RV-000007", "RV-000005", "RV-000003", "RV-000002"})},
        {"reservations by number, any case", SearchReservationsByNumber, "Manage Reservations", false, 0, 0, "rv-000004",
         keys({"RV-000004"})},
        {"reservations by town", SearchReservationsByCity, "Manage Reservations", false, 0, 0, "BER",
         keys({"RV-000009", "RV-000008", "RV-000005", "RV-000004", "RV-000002", "RV-000001"})},
        {"reservations by source", SearchReservationsBySource, "Manage Reservations", false, F, T, "SRC-B",
         keys({"RV-000005", "RV-000003"})},
        {"reservations by source in range", SearchReservationsBySource, "Manage Reservations", true, F, T, "SRC-B",
         keys({"RV-000005"})},
        {"reservations by type", SearchReservationsByType, "Manage Reservations", false, F, T, "TYP-B",
         keys({"RV-000008", "RV-000005", "RV-000002"})},
        {"reservations by type in range", SearchReservationsByType, "Manage Reservations", true, F, T, "TYP-B",
         keys({"RV-000005"})},
        {"reservations by status, any case", SearchReservationsByStatus, "Manage Reservations", false, F, T, "checked-in",
         keys({"RV-000009", "RV-000004", "RV-000003", "RV-000002"})},
        {"reservations by status in range", SearchReservationsByStatus, "Manage Reservations", true, F, T, "Checked-In",
         keys({"RV-000009", "RV-000004"})},
        {"reservations with commission and an existing agent", SearchReservationsWithCommission, "Manage Reservations", false, F, T, "",
         keys({"RV-000005", "RV-000002"})},
        {"reservations with commission in range", SearchReservationsWithCommission, "Manage Reservations", true, F, T, "",
         keys({"RV-000005"})},

        // Manage Guests: QN-000004 has no "guest since" date.
        {"guests: every guest with a date", ListGuests, "Manage Guests", false, 0, 0, "",
         keys({"QN-000003", "QN-000002", "QN-000001"})},
        {"guests ALL, no range, with or without a date", SearchGuestsBySince, "Manage Guests", false, F, T, "",
         keys({"QN-000004", "QN-000003", "QN-000002", "QN-000001"})},
        {"guests ALL in range", SearchGuestsBySince, "Manage Guests", true, F, T, "", keys({"QN-000002"})},
        {"guests by company", SearchGuestsByCompany, "Manage Guests", false, 0, 0, "acme", keys({"QN-000004", "QN-000002", "QN-000001"})},
        {"guests by number, any case", SearchGuestsByNumber, "Manage Guests", false, 0, 0, "qn-000002", keys({"QN-000002"})},
        {"guests by surname", SearchGuestsBySurname, "Manage Guests", false, 0, 0, "SMITH", keys({"QN-000003", "QN-000002"})},
        {"guests by type", SearchGuestsByType, "Manage Guests", false, 0, 0, "GT-A", keys({"QN-000003", "QN-000001"})},
        {"guests by town", SearchGuestsByCity, "Manage Guests", false, 0, 0, "ber", keys({"QN-000004", "QN-000002", "QN-000001"})},

        // Guests Today: departing today or later.
        {"guests today: checked in, not yet departed", ListGuestsToday, "Guests Today", false, 0, 0, "",
         keys({"RV-000009", "RV-000004", "RV-000002"})},
        {"guests today ALL is the list", SearchGuestsTodayAll, "Guests Today", true, F, T, "",
         keys({"RV-000009", "RV-000004", "RV-000002"})},
        {"guests today by surname", SearchGuestsTodayBySurname, "Guests Today", false, 0, 0, "smi", keys({"RV-000002"})},
        {"guests today by number", SearchGuestsTodayByResvNo, "Guests Today", false, 0, 0, "RV-000004", keys({"RV-000004"})},
        {"guests today by number, departed yesterday", SearchGuestsTodayByResvNo, "Guests Today", false, 0, 0, "RV-000003",
         QStringList()},
        {"guests today by any status", SearchGuestsTodayByStatus, "Guests Today", false, 0, 0, "Provisional", keys({"RV-000001"})},

        // Create Bill: checked in, not billed.
        {"create bill: unbilled check-ins", ListUnbilledCheckIns, "Create Bill", false, 0, 0, "", keys({"RV-000009", "RV-000002"})},
        {"create bill ALL in range", SearchUnbilledByDateRange, "Create Bill", true, F, T, "", keys({"RV-000009"})},
        {"create bill ALL, no range", SearchUnbilledByDateRange, "Create Bill", false, F, T, "", keys({"RV-000009", "RV-000002"})},
        {"create bill by number", SearchUnbilledByNumber, "Create Bill", false, 0, 0, "RV-000002", keys({"RV-000002"})},
        {"create bill by number of a billed one", SearchUnbilledByNumber, "Create Bill", false, 0, 0, "RV-000004", QStringList()},
        {"create bill by departure date", SearchUnbilledByDeparture, "Create Bill", false, 1, 0, "", keys({"RV-000009"})},
        {"create bill by surname with a quote", SearchUnbilledBySurname, "Create Bill", false, 0, 0, "o'b", keys({"RV-000009"})},

        // Change and CheckOut.
        {"checkout: bills of billed check-ins", ListCheckOutBills, "Change and CheckOut", false, 0, 0, "",
         keys({"BL-000002", "BL-000001"})},
        {"checkout ALL, any reservation status", SearchBillsByDateRange, "Change and CheckOut", false, F, T, "",
         keys({"BL-000003", "BL-000002", "BL-000001"})},
        {"checkout ALL in range", SearchBillsByDateRange, "Change and CheckOut", true, F, T, "", keys({"BL-000003", "BL-000002"})},
        {"checkout by surname, billed only", SearchBillsBySurname, "Change and CheckOut", false, 0, 0, "smith",
         keys({"BL-000003", "BL-000001"})},
        {"checkout by bill number ignores the billed flag", SearchBillsByNumber, "Change and CheckOut", false, 0, 0, "bl-000004",
         keys({"BL-000004"})},
        {"checkout by bill status", SearchBillsByStatus, "Change and CheckOut", false, F, T, "Open",
         keys({"BL-000004", "BL-000002", "BL-000001"})},
        {"checkout by bill status in range", SearchBillsByStatus, "Change and CheckOut", true, F, T, "Open", keys({"BL-000002"})},
        {"checkout by reservation", SearchBillsByReservation, "Change and CheckOut", false, 0, 0, "RV-000002", keys({"BL-000004"})},

        // Sundry Bill Admin: BL-000007 names a payment method that does not exist.
        {"sundry bills: open ones", ListOpenSundryBills, "Sundry Bill Admin", false, 0, 0, "", keys({"BL-000005"})},
        {"sundry bills ALL", SearchSundryBillsByDateRange, "Sundry Bill Admin", false, F, T, "",
         keys({"BL-000008", "BL-000006", "BL-000005"})},
        {"sundry bills ALL in range", SearchSundryBillsByDateRange, "Sundry Bill Admin", true, F, T, "",
         keys({"BL-000006", "BL-000005"})},
        {"sundry bills by status", SearchSundryBillsByStatus, "Sundry Bill Admin", false, F, T, "cancelled", keys({"BL-000008"})},
        {"sundry bills by status in range", SearchSundryBillsByStatus, "Sundry Bill Admin", true, F, T, "Open", keys({"BL-000005"})},

        // Create Payment: neither cancelled nor checked out.
        {"create payment: payable reservations", ListPayableReservations, "Create Payment", false, 0, 0, "",
         keys({"RV-000009", "RV-000008", "RV-000004", "RV-000003", "RV-000002", "RV-000001"})},
        {"create payment ALL in range", SearchPayableByDateRange, "Create Payment", true, F, T, "", keys({"RV-000009", "RV-000004"})},
        {"create payment by surname", SearchPayableBySurname, "Create Payment", false, 0, 0, "Smith", keys({"RV-000003", "RV-000002"})},
        {"create payment by number", SearchPayableByNumber, "Create Payment", false, 0, 0, "RV-000001", keys({"RV-000001"})},
        {"create payment by number of a cancelled one", SearchPayableByNumber, "Create Payment", false, 0, 0, "RV-000005",
         QStringList()},

        // Manage Payments: only payments of a reservation whose guest exists.
        {"payments: unallocated", ListUnallocatedPayments, "Manage Payments", false, 0, 0, "", keys({"PAY-000004", "PAY-000001"})},
        {"payments ALL", SearchPaymentsByDateRange, "Manage Payments", false, F, T, "",
         keys({"PAY-000004", "PAY-000002", "PAY-000001"})},
        {"payments ALL in range", SearchPaymentsByDateRange, "Manage Payments", true, F, T, "", keys({"PAY-000002"})},
        {"payments by payer", SearchPaymentsByPayer, "Manage Payments", false, 0, 0, "bob", keys({"PAY-000001"})},
        {"payments by method", SearchPaymentsByMethod, "Manage Payments", false, F, T, "PM-2", keys({"PAY-000002"})},
        {"payments by method in range", SearchPaymentsByMethod, "Manage Payments", true, F, T, "PM-1", QStringList()},
        {"payments by status", SearchPaymentsByStatus, "Manage Payments", false, F, T, "unallocated",
         keys({"PAY-000004", "PAY-000001"})},
        {"payments by status in range", SearchPaymentsByStatus, "Manage Payments", true, F, T, "Allocated", keys({"PAY-000002"})},
        {"payments by reservation", SearchPaymentsByReservation, "Manage Payments", false, 0, 0, "RV-000003", keys({"PAY-000004"})},
        {"payment audit: every payment", SearchPaymentAudit, "Manage Payments", false, F, T, "",
         keys({"PAY-000008", "PAY-000007", "PAY-000006", "PAY-000005", "PAY-000004", "PAY-000003", "PAY-000002", "PAY-000001"})},
        {"payment audit in range", SearchPaymentAudit, "Manage Payments", true, F, T, "", keys({"PAY-000003", "PAY-000002"})},

        // Sundry Payments: PAY-000008 names a payment method that does not exist.
        {"sundry payments: allocated today", ListTodaysSundryPayments, "Sundry Payments", false, 0, 0, "", keys({"PAY-000005"})},
        {"sundry payments ALL", SearchSundryPaymentsByDateRange, "Sundry Payments", false, F, T, "",
         keys({"PAY-000007", "PAY-000006", "PAY-000005"})},
        {"sundry payments ALL, yesterday only", SearchSundryPaymentsByDateRange, "Sundry Payments", true, -1, -1, "",
         keys({"PAY-000006"})},
        {"sundry payments by status", SearchSundryPaymentsByStatus, "Sundry Payments", false, F, T, "Unallocated",
         keys({"PAY-000007"})},
        {"sundry payments by status today", SearchSundryPaymentsByStatus, "Sundry Payments", true, 0, 0, "Allocated",
         keys({"PAY-000005"})},

        // Manage Quotations.
        {"quotes: last 90 days, not at the midnight 90 days back", ListRecentQuotes, "Manage Quotations", false, 0, 0, "",
         keys({"QT-000005", "QT-000004", "QT-000003", "QT-000002"})},
        {"quotes ALL", SearchQuotesByDateRange, "Manage Quotations", false, F, T, "",
         keys({"QT-000005", "QT-000004", "QT-000003", "QT-000002", "QT-000001"})},
        {"quotes ALL in range", SearchQuotesByDateRange, "Manage Quotations", true, F, T, "", keys({"QT-000004", "QT-000003"})},
        {"quotes by surname", SearchQuotesBySurname, "Manage Quotations", false, 0, 0, "SMITH", keys({"QT-000003", "QT-000001"})},
        {"quotes by id", SearchQuotesById, "Manage Quotations", false, 0, 0, "qt-000002", keys({"QT-000002"})},
        {"quotes by status", SearchQuotesByStatus, "Manage Quotations", false, F, T, "Open",
         keys({"QT-000005", "QT-000003", "QT-000001"})},
        {"quotes by status in range", SearchQuotesByStatus, "Manage Quotations", true, F, T, "open", keys({"QT-000003"})},
        {"quotes valid until", SearchQuotesByValidity, "Manage Quotations", false, 20, 0, "", keys({"QT-000005", "QT-000003"})},
    };
    return all;
}

// Returns the first case that runs the given function. This is meant for the lists, which have one
// row each; a search with several rows would give only its first. The result is -1 when the
// function is not in the table, which is no valid index into cases().
int caseOf(void (*run)())
{
    for (int i = 0; i < cases().size(); ++i)
        if (cases()[i].Run == run)
            return i;
    return -1;
}

} // namespace

// Each test slot with a matching _data slot runs once per row of it. All slots share one database,
// one window and the global search state, so a test that adds rows must take them out again, and a
// test must set the globals it depends on instead of counting on what the slot before it left.
class TestExplorerViews : public QObject {
    Q_OBJECT

    TMainWindowFixture app;
    // These are references to the fixture's own smart pointers, not to what they point at, so they
    // see whatever app puts there later. They must stay declared after app, because members are
    // initialised in declaration order.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    std::unique_ptr<TQnDataMod>& mod = app.mod;
    std::unique_ptr<TfrmMainForm>& w = app.w;

    void insert(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        fx->Insert(table, values);
    }

    // The date is a QVariant so that a guest can be given none: QVariant() stores a null, which is
    // how QN-000004 comes to be missing from the guest list but present in the searches.
    void guest(const char* no, const char* surname, const char* company, const char* city, const char* type, QVariant since)
    {
        insert("qn_GUESTS", {{"GuestNo", no}, {"GuestFirstName", "F"}, {"GuestSurname", surname}, {"GuestCo", company},
                             {"GuestCity", city}, {"GuestTypeID", type}, {"GuestSince", since}});
    }

    // The three dates are day offsets from today. Every reservation has a deposit of 10 and,
    // unless stated, a total of 100; the footer tests rely on both, so changing either default
    // changes their expected sums.
    void reservation(const char* no, const char* guestNo, const char* status, int date, int arrive, int depart,
                     const char* billed, const char* comInd, const char* agent, const char* type, const char* source,
                     const char* payMethod, double total = 100.0)
    {
        insert("qn_RESERVA", {{"ResvNo", no}, {"ResvGuestNoFK", guestNo}, {"ResvStatus", status}, {"ResvDate", day(date)},
                              {"ResvDateArrive", day(arrive)}, {"ResvDateDepart", day(depart)}, {"ResvBillCreated", billed},
                              {"ResvComInd", comInd}, {"ResvAgentIdFK", agent}, {"ResvTypeIdFK", type},
                              {"ResvSourceIdFK", source}, {"ResvPayMethodIdFK", payMethod}, {"ResvTotal", total},
                              {"ResvShadowDeposit", 10.0}});
    }

    // A sundry bill is one with type SUN and an empty reservation number. The fixed total of 50 is
    // what makes the bill footer of the payment audit come to 150 for three billed payments.
    void bill(const char* no, const char* resvNo, const char* type, int date, const char* status, const char* payMethod)
    {
        insert("qn_BILLHEADER", {{"BillNo", no}, {"BillResvNoFK", resvNo}, {"BillType", type}, {"BillDate", day(date)},
                                 {"BillStatus", status}, {"BillPayMethodFK", payMethod}, {"BillTotal", 50.0},
                                 {"BillGuestName", "Walk In"}});
    }

    // Every payment is 5.00, which the footer tests count on: the eight fixture payments add 40 to
    // the audit's sum. The reservation and bill numbers may be empty, and allocRef separates
    // reservation payments (RVBL) from sundry ones (SUNBL).
    void payment(const char* no, int date, const char* resvNo, const char* method, const char* allocRef, const char* payer,
                 const char* status, const char* billNo)
    {
        insert("qn_PAYMENT", {{"PayNo", no}, {"PayDate", day(date)}, {"PayResvNoFK", resvNo}, {"PayMethodIdFK", method},
                              {"PayAllocRef", allocRef}, {"PayPayerName", payer}, {"PayStatus", status},
                              {"PayBillNoFK", billNo}, {"PayAmount", 5.0}});
    }

    // Both date and validity are offsets from today, so a validity of 20 means twenty days ahead,
    // the date the "quotes valid until" case asks for.
    void quote(const char* id, int date, const char* surname, const char* status, int validity)
    {
        insert("QN_QUOTES", {{"QuoteId", id}, {"QuoteDate", day(date)}, {"QuoteSurname", surname}, {"QuoteStatus", status},
                             {"QuoteValidity", day(validity)}});
    }

    // Dates cluster around the bounds under test. For the range from 30 to 10 days back, rows at
    // -31 and -9 must stay out and rows at -30 and -10 must come in. Moving one of these dates by
    // a day can change the result of several cases, so check the table before editing a row.
    void fillFixture()
    {
        // Only PM-1, PM-2 and AG-1 exist. Rows below that name PM-GONE or AG-GONE point at
        // nothing, and the searches that need the method or agent to exist must leave them out.
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-1"}, {"PayMethodDesc", "Cash"}});
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-2"}, {"PayMethodDesc", "Card"}});
        insert("QN_TRAVAG", {{"TaGUID", "AG-1"}, {"TaName", "Travel One"}});

        // The texts differ in case and carry a quote and a percent sign, so "smith" has to find
        // Smith and smithers, and "ber" has to find Berlin, berlin west and Bern. The surname
        // O'Brien also checks that a typed "o'b" reaches the database intact.
        guest("QN-000001", "O'Brien", "Acme%Ltd", "Berlin", "GT-A", day(-400));
        guest("QN-000002", "Smith", "Acme Ltd", "berlin west", "GT-B", day(-10));
        guest("QN-000003", "smithers", "Other", "Paris", "GT-A", day(0));
        guest("QN-000004", "Nodate", "Acme", "Bern", "GT-B", QVariant());

        // At exactly 60 days back this one is just outside the recent list, while RV-000002 at 59
        // days is just inside. It is also the only Provisional reservation.
        reservation("RV-000001", "QN-000001", "Provisional", -60, 5, 7, "N", "NO", "", "TYP-A", "SRC-A", "PM-1");
        // Departs today and is still a guest today; RV-000003, which left yesterday, is not. With
        // its PC indicator and existing agent AG-1 it also belongs in the commission search.
        reservation("RV-000002", "QN-000002", "Checked-In", -59, -2, 0, "N", "PC", "AG-1", "TYP-B", "SRC-A", "PM-1");
        // Has a commission indicator but an agent that does not exist, so it is the row that shows
        // the commission search requires the agent.
        reservation("RV-000003", "QN-000003", "Checked-In", -31, -5, -1, "Y", "PC", "AG-GONE", "TYP-A", "SRC-B", "PM-1");
        // Sits on the early end of the range and arrives on the same day as RV-000005, so the
        // arrival search has two rows to put in order.
        reservation("RV-000004", "QN-000001", "Checked-In", -30, -30, 3, "Y", "NO", "", "TYP-A", "SRC-A", "PM-2");
        reservation("RV-000005", "QN-000002", "Cancelled", -10, -30, -28, "N", "FX", "AG-1", "TYP-B", "SRC-B", "PM-1");
        // Meets the other conditions of the recent list, Guests Today and Create Bill, being
        // recent, checked in, unbilled and departing tomorrow. Its absence from those results can
        // therefore only come from the missing guest QN-000099.
        reservation("RV-000006", "QN-000099", "Checked-In", -20, -30, 1, "N", "NO", "", "TYP-A", "SRC-A", "PM-1");
        // Checked out and dated one day past the range's late end. It is billed, so its bill
        // appears in the checkout search by surname, but not in the checkout list, which wants the
        // reservation still checked in.
        reservation("RV-000007", "QN-000003", "Checked-Out", -9, -10, -9, "Y", "NO", "", "TYP-A", "SRC-A", "PM-1");
        reservation("RV-000008", "QN-000004", "Confirmed", 0, 1, 2, "N", "NO", "", "TYP-B", "SRC-A", "PM-1");
        // The total above a thousand is there for the cell text test, which expects the locale's
        // group separator in the first row of the list.
        reservation("RV-000009", "QN-000001", "Checked-In", -30, -3, 1, "N", "NO", "", "TYP-A", "SRC-A", "PM-1", 1234.5);

        bill("BL-000001", "RV-000003", "RES", -31, "Open", "PM-1");
        bill("BL-000002", "RV-000004", "RES", -30, "Open", "PM-2");
        bill("BL-000003", "RV-000007", "RES", -10, "Paid", "PM-1");
        // Belongs to RV-000002, which is marked as not billed. The checkout list and the searches
        // by date and surname leave it out for that reason, while the searches by bill number,
        // status and reservation still find it.
        bill("BL-000004", "RV-000002", "RES", -9, "Open", "PM-1");
        // The sundry bills have no reservation. BL-000005 and BL-000006 lie on the two ends of the
        // range, BL-000008 one day before it, and BL-000007 is open but names a method that does
        // not exist, so the open list shows only BL-000005.
        bill("BL-000005", "", "SUN", -30, "Open", "PM-1");
        bill("BL-000006", "", "SUN", -10, "Paid", "PM-1");
        bill("BL-000007", "", "SUN", -9, "Open", "PM-GONE");
        bill("BL-000008", "", "SUN", -31, "Cancelled", "PM-1");

        payment("PAY-000001", -31, "RV-000002", "PM-1", "RVBL", "Bob Smith", "Unallocated", "");
        payment("PAY-000002", -30, "RV-000004", "PM-2", "RVBL", "O'Brien Co", "Allocated", "BL-000002");
        // Paid for RV-000006, whose guest is missing. The ordinary payment searches drop it, and
        // only the audit shows it, which proves that the audit does not require the guest.
        payment("PAY-000003", -10, "RV-000006", "PM-1", "RVBL", "Nobody", "Unallocated", "");
        payment("PAY-000004", -9, "RV-000003", "PM-1", "RVBL", "Smithers", "Unallocated", "");
        // The sundry payments separate today from yesterday, allocated from unallocated, and an
        // existing method from a missing one. Each of the other three differs from this row in one
        // such condition, so today's list must show this one alone.
        payment("PAY-000005", 0, "", "PM-1", "SUNBL", "Walk In", "Allocated", "BL-000005");
        payment("PAY-000006", -1, "", "PM-1", "SUNBL", "Walk In", "Allocated", "BL-000006");
        payment("PAY-000007", 0, "", "PM-1", "SUNBL", "Walk In", "Unallocated", "");
        payment("PAY-000008", 0, "", "PM-GONE", "SUNBL", "Walk In", "Allocated", "");

        // At exactly 90 days back it falls outside the recent list, and QT-000002 at 89 days falls
        // inside. QT-000003 and QT-000004 sit on the two ends of the range.
        quote("QT-000001", -90, "Smith", "Open", 10);
        quote("QT-000002", -89, "Jones", "Closed", 10);
        quote("QT-000003", -30, "smithy", "Open", 20);
        quote("QT-000004", -10, "Brown", "Rejected", 0);
        quote("QT-000005", -9, "O'Neil", "Open", 20);
    }

    // Needs the open window, as the grid is looked up in it by name.
    TDataGrid* grid() const { return Control<TDataGrid>(w, "grdMainGrid"); }
    TADODataSet& dataSet() const { return mod->ADOTLMainGridDataSet; }

    // The row keys in the order shown. For a long list this reads every row, not only those on
    // screen.
    QStringList shownKeys() const { return ExplorerRowNumbers(grid()); }

    // Applies the layout to the live grid, so the grid is changed afterwards although the method
    // is const. It then writes each column as field, header, alignment and width in one string,
    // which lets two whole layouts be compared at once. The width is the one the layout holds, not
    // the width on screen.
    QStringList layoutCells(TExplorerLayout layout) const
    {
        ApplyExplorerLayout(layout);
        QStringList out;
        for (const TGridColumn& c : grid()->Columns())
            out << QStringLiteral("%1|%2|%3|%4").arg(c.Field, c.Header).arg(int(c.Alignment)).arg(c.Width);
        return out;
    }

private slots:
    // Runs once before the other slots. The connection comes first because the inserts go through
    // it, and the rows are in place before the window opens. Nothing refills the tables between
    // tests.
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Connect();
        fillFixture();
        app.OpenWindow();
    }
    void cleanupTestCase() { app.Close(); }

    // One data row per case, carrying the index; the test slot fetches the case itself from the
    // table.
    void everyListAndSearch_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].Name) << i;
    }
    // Puts the case's view, range, dates and value in place, runs it, and checks in turn that no
    // message appeared, that the dataset is open and shown by the grid, and that the right keys
    // came back in the right order.
    void everyListAndSearch()
    {
        QFETCH(int, index);
        const TCase& c = cases()[index];
        CurrentView = QString::fromLatin1(c.View);
        Control<QCheckBox>(w, "chkDateRange")->setChecked(c.Range);
        SearchFromDate = day(c.From);
        SearchToDate = day(c.To);
        SearchValue = QString::fromLatin1(c.Value);
        // Set up before the run so that a message raised by a failing search is caught here and
        // can be printed in the test's failure text.
        TMessageScript messages;
        w->SetSimpleText("before");
        c.Run();
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('\n')));
        QVERIFY(dataSet().Active());
        QCOMPARE(grid()->DataSource(), &mod->ADOTLMainGridDataSource);
        // GridSqlText must be the statement that was really opened. The coverage test below relies
        // on it to tell which statements the table has run.
        QCOMPARE(GridSqlText, dataSet().CommandText());
        QCOMPARE(shownKeys(), c.Keys);
        // Lists the figures that do not fit their column, so an empty list means that every amount
        // of this result can be read in full.
        const QStringList cut = CutGridFigures(grid());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
    }

    // Every list and search of the catalogue appears in the table above.
    void theTableCoversTheCatalogue()
    {
        // Works by comparing statement texts. Each case is run and the text it left in GridSqlText
        // is collected; then the statement of every catalogue entry is built by ExplorerStatement,
        // with and without range, and looked up in the set. No search value is set, because only
        // the text of the statement matters here.
        QSet<QString> run;
        for (const TCase& c : cases()) {
            CurrentView = QString::fromLatin1(c.View);
            Control<QCheckBox>(w, "chkDateRange")->setChecked(c.Range);
            c.Run();
            run << GridSqlText;
        }
        for (const TExplorerView& v : ExplorerViews()) {
            QVERIFY2(run.contains(ExplorerStatement(v, v.List, false)), qPrintable(v.List.Procedure));
            for (const TExplorerQuery& q : v.Searches) {
                // Either form is enough to count a search as covered. One that has a range column
                // must also have been run with its range, which is checked next, so such a search
                // needs a row with Range true.
                QVERIFY2(run.contains(ExplorerStatement(v, q, false)) || run.contains(ExplorerStatement(v, q, true)),
                         qPrintable(q.Procedure));
                if (!q.RangeColumn.isEmpty())
                    QVERIFY2(run.contains(ExplorerStatement(v, q, true)), qPrintable(q.Procedure + " with its range"));
            }
        }
    }

    void listsReportTheirCountAndDate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("gridDate"); // invalid: left as it was
        // A default QDateTime is invalid, which stands for "this list leaves the date alone".
        const QDateTime unchanged;
        auto midnight = [](int offset) { return QDateTime(day(offset), QTime(0, 0)); };
        // The only list here that writes to panel 0; a panel of -1 means the simple text. Seven of
        // the nine reservations count: RV-000001 is too old and RV-000006 has no guest.
        QTest::newRow("reservations: panel 0, 60 days back")
            << caseOf(ListRecentReservations) << 0 << "7 Record(s) found" << midnight(-60);
        QTest::newRow("guests: the date is left alone") << caseOf(ListGuests) << -1 << "3 Record(s) found" << unchanged;
        QTest::newRow("guests today") << caseOf(ListGuestsToday) << -1 << "3 Record(s) found" << unchanged;
        QTest::newRow("sundry payments: today") << caseOf(ListTodaysSundryPayments) << -1 << "1 Record(s) found" << midnight(0);
        QTest::newRow("quotes: 90 days back")
            << caseOf(ListRecentQuotes) << -1 << "4 Record(s) found for past 90 Days" << midnight(-90);
    }
    // Both status texts and the grid date are given known values first, so the test can tell what
    // the list wrote from what it left. It is the untouched one of the two texts that shows the
    // count went to the right place and nowhere else.
    void listsReportTheirCountAndDate()
    {
        QFETCH(int, index);
        QFETCH(int, panel);
        QFETCH(QString, text);
        QFETCH(QDateTime, gridDate);
        const TCase& c = cases()[index];
        // A date far from any that a list sets. If the list is not supposed to touch the date,
        // this very value must still be there at the end.
        GridQueryDate = QDateTime(QDate(2001, 2, 3), QTime(4, 5));
        w->SetPanelText(0, "panel");
        w->SetSimpleText("simple");
        CurrentView = QString::fromLatin1(c.View);
        c.Run();
        QCOMPARE(panel < 0 ? w->SimpleText() : w->PanelText(panel), text);
        // For panel 0 the count is in the panel and the simple text must still read "simple"; for
        // -1 the count is in the simple text and panel 0 must still read "panel".
        QCOMPARE(panel < 0 ? w->PanelText(0) : w->SimpleText(), panel < 0 ? QString("panel") : QString("simple"));
        QCOMPARE(GridQueryDate, gridDate.isValid() ? gridDate : QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    }

    void searchesReportTheirCount()
    {
        CurrentView = "Manage Quotations";
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
        SearchValue = "smith";
        SearchQuotesBySurname();
        QCOMPARE(w->SimpleText(), QString("2 Record(s) found"));
        // Finding nothing is not a failure: the status line says 0 and the grid is emptied, so
        // rows of the previous search do not linger.
        SearchValue = "nobody";
        SearchQuotesBySurname();
        QCOMPARE(w->SimpleText(), QString("0 Record(s) found"));
        QCOMPARE(grid()->RowCount(), 0);
    }

    // The guest list shows every guest whatever date another list left behind.
    void guestListIgnoresTheLastListsDate()
    {
        // Leaves the grid date at 90 days back. QN-000001 has been a guest for 400 days and would
        // vanish from the guest list if that date were applied to it.
        ListRecentQuotes();
        ListGuests();
        QCOMPARE(shownKeys(), keys({"QN-000003", "QN-000002", "QN-000001"}));
        // A stricter check: with today's date as a lower bound only QN-000003 would be left.
        GridQueryDate = QDateTime(kToday, QTime(0, 0));
        ListGuests();
        QCOMPARE(shownKeys(), keys({"QN-000003", "QN-000002", "QN-000001"}));
    }

    // Each value has a near twin that would match if the character were treated as special. An
    // unescaped "50%" would also find "500 off", and an unescaped "A_B" would also find "AxB Ltd".
    void typedWildcardsAreLiteral_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("companies");
        QTest::newRow("percent") << "50%" << QStringList{"50% off"};
        QTest::newRow("underscore") << "A_B" << QStringList{"A_B Ltd"};
        QTest::newRow("escape character") << "Bang!" << QStringList{"Bang!s"};
        QTest::newRow("quote") << "Bob's" << QStringList{"Bob's Bar"};
        // In these literals two backslashes stand for one. This row types a single backslash and
        // must not find "CD Corp"; the next types two and must find only the name that really has
        // two.
        QTest::newRow("backslash") << "C\\D" << QStringList{"C\\D Corp"};
        QTest::newRow("double backslash") << "C\\\\" << QStringList{"C\\\\ Corp"};
        QTest::newRow("letter case ignored") << "a_b ltd" << QStringList{"A_B Ltd"};
        QTest::newRow("blanks only trim to every row")
            << "" << QStringList{"50% off", "500 off", "A_B Ltd", "AxB Ltd", "Bang!s", "Bangs", "Bob's Bar", "Bobs Bar",
                                 "C\\D Corp", "C\\\\ Corp", "CD Corp"};
    }
    // Adds guests of its own for each data row, searches them by company and then by surname, and
    // expects the same names from both, since each guest is stored with one text in both fields.
    void typedWildcardsAreLiteral()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, companies);
        // A data set of its own: a second module connection would see the same rows, so swap the table's rows.
        fx->Sql("DELETE FROM qn_GUESTS WHERE GuestNo LIKE 'QW-%'");
        const char* names[] = {"50% off", "500 off", "A_B Ltd", "AxB Ltd", "Bang!s", "Bangs", "Bob's Bar", "Bobs Bar",
                               "C\\D Corp", "C\\\\ Corp", "CD Corp"};
        // Numbering from 100 gives keys QW-100 to QW-110. The QW- prefix is what the deletes and
        // the filters below go by, so it must not be used for a fixture guest.
        int n = 0;
        for (const char* name : names) {
            const QString no = QStringLiteral("QW-%1").arg(100 + n++);
            // No "guest since" date is given. The searches have to show these guests all the same,
            // unlike the guest list, which asks for a date.
            insert("qn_GUESTS", {{"GuestNo", no}, {"GuestCo", name}, {"GuestSurname", name}});
        }
        CurrentView = "Manage Guests";
        SearchValue = value;
        SearchGuestsByCompany();
        QStringList found;
        // Grid rows count from 1 here. Guests of the shared fixture can turn up in the result as
        // well and are passed over by their key prefix. Both sides are sorted before they are
        // compared, so only which names are found matters, not their order.
        for (int row = 1; row <= grid()->RowCount(); ++row)
            if (CellTextOf(grid(), "GuestNo", row).startsWith("QW-"))
                found << CellTextOf(grid(), "GuestCo", row);
        found.sort();
        companies.sort();
        QCOMPARE(found, companies);
        SearchGuestsBySurname();
        QStringList bySurname;
        for (int row = 1; row <= grid()->RowCount(); ++row)
            if (CellTextOf(grid(), "GuestNo", row).startsWith("QW-"))
                bySurname << CellTextOf(grid(), "GuestSurname", row);
        bySurname.sort();
        QCOMPARE(bySurname, companies);
        // Gives the guest table back as the other tests know it. A comparison that fails returns
        // before this line, which is why the same rows are also deleted at the start.
        fx->Sql("DELETE FROM qn_GUESTS WHERE GuestNo LIKE 'QW-%'");
    }

    // On a database without the tables every search fails: its own text, the status line kept,
    // the dataset closed; a list lets the error through.
    void aFailedSearchShowsItsText()
    {
        // Connected in place of the filled database through the module's own connection, so the
        // searches run unchanged and meet missing tables.
        TTestDatabase empty(TTestDatabase::Empty);
        mod->ADOConnection.Close();
        empty.Connect(mod->ADOConnection);
        // A failed check leaves the function at once, and without this guard every later test
        // would run against the empty database. It is declared after the empty database, so it
        // runs first on the way out and the connection is closed before that database goes away.
        auto restore = qScopeGuard([&] {
            mod->ADOConnection.Close();
            fx->Db.Connect(mod->ADOConnection);
        });
        for (const TExplorerView& v : ExplorerViews()) {
            CurrentView = v.Caption;
            // Each search is tried with and without its range, as the two can be different
            // statements.
            for (bool range : {false, true}) {
                Control<QCheckBox>(w, "chkDateRange")->setChecked(range);
                for (const TExplorerQuery& q : v.Searches) {
                    // Without this the startsWith check below would prove nothing, since every
                    // text starts with an empty one.
                    QVERIFY(!q.FailureText.isEmpty());
                    w->SetSimpleText("as it was");
                    TMessageScript messages;
                    // The return value does not report the failure: it is true even here, where
                    // the statement cannot run. The caller learns of the error only through the
                    // message.
                    QVERIFY(RunExplorerSearch(v.Caption, q.Option));
                    QCOMPARE(messages.Shown().size(), 1);
                    QVERIFY2(messages.Texts().first().startsWith(q.FailureText), qPrintable(q.Procedure));
                    // The message must be longer than the search's own text, so something that
                    // tells what went wrong has to follow it.
                    QVERIFY(messages.Texts().first().size() > q.FailureText.size());
                    QCOMPARE(int(messages.Shown().first().DlgType), int(mtError));
                    QCOMPARE(w->SimpleText(), QString("as it was"));
                    // After a failure there must be no open dataset, no rows of an earlier result
                    // and no busy cursor left over.
                    QVERIFY(!dataSet().Active());
                    QCOMPARE(grid()->RowCount(), 0);
                    QCOMPARE(grid()->cursor().shape(), Qt::ArrowCursor);
                }
            }
            // Lists behave differently from searches: they show no message of their own, so
            // whoever runs one has to be ready for the exception.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, RunExplorerList(v.Caption));
        }
    }

    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("fields");
        // One letter for each of the eleven columns, in order. In "llllrlcllll" the fifth column
        // is right-aligned and the seventh centred.
        QTest::addColumn<QString>("alignments"); // per column: l(eft), r(ight), c(entre)
        // Empty for a layout that keeps the usual widths. "6=50" says that column 6 is 50 wide.
        // The test reads one such entry, so a layout with two unusual widths would need the
        // parsing changed too.
        QTest::addColumn<QString>("widths");     // non-design widths as column=width
        // Saves repeating the casts. The layout travels as an int and is cast back in the test, so
        // the enum needs no registration with QTest.
        auto row = [](const char* name, TExplorerLayout l, QStringList h, QStringList f, const char* a, const char* wd = "") {
            QTest::newRow(name) << int(l) << h << f << QString(a) << QString(wd);
        };
        row("reservations", TExplorerLayout::Reservation,
            {"Reservation #", "Resv Date", "Status", "Name", "Arrival", "Departure", "Adults", "Children", "Deposit", "Total", "Billed"},
            {"ResvNo", "ResvDate", "ResvStatus", "GuestSurname", "ResvDateArrive", "ResvDateDepart", "ResvAdults", "ResvChild",
             "ResvShadowDeposit", "ResvTotal", "ResvBillCreated"},
            "llllllllrrl");
        row("reservations by town", TExplorerLayout::ReservationCity,
            {"Reservation #", "Resv Date", "Status", "Name", "Arrival", "Departure", "Adults", "Children", "Deposit", "Total",
             "Town/City"},
            {"ResvNo", "ResvDate", "ResvStatus", "GuestSurname", "ResvDateArrive", "ResvDateDepart", "ResvAdults", "ResvChild",
             "ResvShadowDeposit", "ResvTotal", "GuestCity"},
            "llllllllrrl");
        row("commission", TExplorerLayout::Commission,
            {"Reservation #", "Resv Date", "Status", "Guest", "Agent", "Agent Ref.", "Type", "Percent", "Resv. Total", "Arrival",
             "Departure"},
            {"ResvNo", "ResvDate", "ResvStatus", "GuestSurname", "TaName", "ResvAgentRef", "ResvComInd", "ResvComPerc", "ResvTotal",
             "ResvDateArrive", "ResvDateDepart"},
            "lllllllrlll");
        row("guests", TExplorerLayout::Guest,
            {"Guest #", "Name", "Surname", "Street", "Town/City", "County/State", "Telephone", "Company", "Guest Since",
             "Preference", "Rating"},
            {"GuestNo", "GuestFirstName", "GuestSurname", "GuestAdd1", "GuestCity", "GuestState", "GuestTel", "GuestCo",
             "GuestSince", "GuestPref", "GuestRating"},
            "lllllllllll");
        row("guests today", TExplorerLayout::GuestsToday,
            {"Resv #", "Name", "Arrival", "Departure", "Adults", "Children", "Status", "Town/City", "Deposit", "Total", "Comments"},
            {"ResvNo", "GuestSurname", "ResvDateArrive", "ResvDateDepart", "ResvAdults", "ResvChild", "ResvStatus", "GuestCity",
             "ResvShadowDeposit", "ResvTotal", "ResvComments"},
            "llllllllrrl");
        row("create bill", TExplorerLayout::CreateBill,
            {"Resv #", "Date", "Status", "Name", "Deposit", "Resv Total", "Arrival", "Departure", "Total Nights", "Guest #",
             "Town/City"},
            {"ResvNo", "ResvDate", "ResvStatus", "GuestSurname", "ResvShadowDeposit", "ResvTotal", "ResvDateArrive",
             "ResvDateDepart", "ResvTotalNights", "ResvGuestNoFK", "GuestCity"},
            "llllrrlllll");
        // The only layout with a centred flag in column 7, the split bill mark; the balance in
        // column 5 is right-aligned.
        row("checkout", TExplorerLayout::CheckOut,
            {"Bill #", "Date", "Status", "Resv #", "Bill Balance", "Pay. Method", "Split Bill", "Arrival", "Departure", "Guest #",
             "Name"},
            {"BillNo", "BillDate", "BillStatus", "ResvNo", "BillTotal", "PayMethodDesc", "BillSplitFlag", "ResvDateArrive",
             "ResvDateDepart", "ResvGuestNoFK", "GuestSurname"},
            "llllrlcllll");
        row("sundry bills", TExplorerLayout::SundryBill,
            {"Bill #", "Date", "Type", "Status", "Bill Balance", "Name", "Street", "Town", "Comments", "Pay. Method",
             "Cancelled Reason"},
            {"BillNo", "BillDate", "BillType", "BillStatus", "BillTotal", "BillGuestName", "BillAdd1", "BillTown",
             "BillPayComments", "PayMethodDesc", "BillCancRea"},
            "llllrllllll");
        row("payable", TExplorerLayout::Payable,
            {"Reservation #", "Resv Date", "Status", "Departure", "Deposit", "Total", "Guest #", "Name", "Town/City", "Comments",
             "Billed"},
            {"ResvNo", "ResvDate", "ResvStatus", "ResvDateDepart", "ResvShadowDeposit", "ResvTotal", "ResvGuestNoFK",
             "GuestSurname", "GuestCity", "ResvComments", "ResvBillCreated"},
            "llllrrlllll");
        // The one layout with an unusual width: the deposit mark in column 6 is 50 wide and
        // centred.
        row("payments", TExplorerLayout::Payment,
            {"Payment #", "Date", "Pay Method", "Status", "Amount", "Deposit", "Payer Name", "Resv #", "Guest #", "Alloc. Ref.",
             "Bank"},
            {"PayNo", "PayDate", "PayMethodDesc", "PayStatus", "PayAmount", "PayDepInd", "PayPayerName", "PayResvNoFK",
             "PayGuestNoFK", "PayAllocRef", "PayBankName"},
            "llllrclllll", "6=50");
        row("sundry payments", TExplorerLayout::SundryPayment,
            {"Payment #", "Date", "Pay Method", "Status", "Amount", "Cheque #", "Sundry Bill #", "Comments", "Guest #",
             "Alloc. Ref.", "Bank"},
            {"PayNo", "PayDate", "PayMethodDesc", "PayStatus", "PayAmount", "PayCheckNo", "PaySunBillNoFK", "PayComments",
             "PayGuestNoFK", "PayAllocRef", "PayBankName"},
            "llllrllllll");
        // Two pairs of columns share the headers Date and Status, one for the payment and one for
        // its bill. The field names are what tells them apart, so a mix-up would show there and
        // not in the headers.
        row("payment audit", TExplorerLayout::PaymentAudit,
            {"Payment #", "Date", "Amount", "Status", "Bill #", "Date", "Bill Balance", "Status", "Resv #", "Guest #", "Name"},
            {"PayNo", "PayDate", "PayAmount", "PayStatus", "PayBillNoFK", "BillDate", "BillTotal", "BillStatus", "PayResvNoFK",
             "PayGuestNoFK", "BillGuestName"},
            "llrlllrllll");
        row("quotes", TExplorerLayout::Quote,
            {"Quote #", "Date", "Reference", "Status", "Valid till", "Name", "Surname", "Address", "City", "Mobile #", "E-Mail"},
            {"QuoteId", "QuoteDate", "QuoteReference", "QuoteStatus", "QuoteValidity", "QuoteName", "QuoteSurname", "QuoteAdd1",
             "QuoteCity", "QuoteMobileNo", "QuoteEmail"},
            "lllllllllll");
    }
    void layouts()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, fields);
        QFETCH(QString, alignments);
        QFETCH(QString, widths);
        ApplyExplorerLayout(TExplorerLayout(layout));
        // Eleven data columns plus the narrow column 0, which belongs to no field. That is why
        // grid column i + 1 goes with entry i of Columns() throughout this test.
        QCOMPARE(grid()->ColumnCount(), 12);
        QCOMPARE(grid()->columnWidth(0), 12);
        const QVector<TGridColumn>& columns = grid()->Columns();
        QCOMPARE(columns.size(), 11);
        for (int i = 0; i < 11; ++i) {
            const int column = i + 1;
            QCOMPARE(grid()->HeaderText(column), headers[i]);
            QCOMPARE(columns[i].Field, fields[i]);
            // Alignment may carry a vertical part as well; masking it off leaves the horizontal
            // part that the letters describe.
            const Qt::Alignment h = columns[i].Alignment & Qt::AlignHorizontal_Mask;
            const char a = alignments[i].toLatin1();
            QCOMPARE(h, a == 'r' ? Qt::AlignRight : a == 'c' ? Qt::AlignHCenter : Qt::AlignLeft);
            // Column 3 is 92 wide and the others 90, unless the data row says otherwise. For
            // "6=50" the prefix "6=" matches at column 6 only, and the part after the equals sign
            // gives 50.
            int width = column == 3 ? 92 : 90;
            if (widths.startsWith(QString::number(column) + "="))
                width = widths.section('=', 1).toInt();
            // The layout's width, or wider where the header would be cut.
            QCOMPARE(grid()->columnWidth(column), std::max(width, grid()->horizontalHeader()->sectionSizeHint(column)));
        }
    }

    // A layout looks the same whichever layout came before it.
    void layoutsDoNotAccumulate()
    {
        // Takes Quote to be the last enumerator. A layout added after it would be left out of this
        // test without notice, so the line has to follow the enum.
        const int count = int(TExplorerLayout::Quote) + 1;
        QVector<QStringList> fresh(count);
        // Records each layout once as the reference. The loops then apply every layout after every
        // other one, itself included, and expect the same columns each time, so a width or
        // alignment left over from an earlier layout shows up.
        for (int l = 0; l < count; ++l)
            fresh[l] = layoutCells(TExplorerLayout(l));
        for (int before = 0; before < count; ++before)
            for (int l = 0; l < count; ++l) {
                layoutCells(TExplorerLayout(before));
                QCOMPARE(layoutCells(TExplorerLayout(l)), fresh[l]);
            }
    }

    // Footers sum every row of the result, belong to their view, and follow the rows.
    void footersSumEveryRow()
    {
        // Adds a thousand sundry payments in one statement, numbered i from 1 to 1000, with
        // amounts of i * 0.25 + 0.01. There are far too many to fit on the screen, so a footer
        // that summed only visible or loaded rows would come out too small.
        fx->Sql("INSERT INTO qn_PAYMENT (PayNo, PayMethodIdFK, PayAllocRef, PayStatus, PayAmount) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "SELECT 'PAYB' || i, 'PM-1', 'SUNBL', 'Allocated', i * 0.25 + 0.01 FROM n");
        // The date is set by a second statement with a bound value. It has to be today for the
        // payments to appear in today's list.
        fx->Sql("UPDATE qn_PAYMENT SET PayDate = :PDate WHERE PayNo LIKE 'PAYB%'", {{"PDate", kToday}});
        // The payments would upset the counts of other tests, so they are removed even when a
        // check fails half way.
        auto cleanup = qScopeGuard([&] { fx->Sql("DELETE FROM qn_PAYMENT WHERE PayNo LIKE 'PAYB%'"); });
        // The numbers 1 to 1000 add up to 500500, so the sum is 125125 + 10 = 125135.
        const double bulk = 0.25 * 500500 + 0.01 * 1000;

        CurrentView = "Sundry Payments";
        ListTodaysSundryPayments();
        // The thousand new payments and PAY-000005, whose 5.00 makes the footer 125140.
        QCOMPARE(grid()->RowCount(), 1001);
        QCOMPARE(w->SimpleText(), QString("1001 Record(s) found"));
        QCOMPARE(FooterOf(grid(), "PayAmount"), bulk + 5);
        QCOMPARE(FooterTextOf(grid(), "PayAmount"), QLocale().toString(bulk + 5, 'f', 2));

        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
        SearchValue = "Allocated";
        SearchSundryPaymentsByStatus();
        CalcPaymentFooters();
        // Without a range the status search also takes in yesterday's PAY-000006, so there is one
        // row and another 5.00 more than in the list. PAY-000008 is allocated too but stays out
        // for its missing method.
        QCOMPARE(grid()->RowCount(), 1002);
        QCOMPARE(FooterOf(grid(), "PayAmount"), bulk + 10);

        CurrentView = "Manage Guests";
        ListGuests();
        // The footer row stays in place on a view that sums nothing; only the sums of the previous
        // view have to go.
        QVERIFY(grid()->FooterVisible());
        QCOMPARE(FootedFields(grid()), QStringList());

        CurrentView = "Guests Today"; // the reservation footers sum only in their own view
        ListRecentReservations();
        QCOMPARE(FootedFields(grid()), QStringList());
        CurrentView = "Manage Reservations";
        ListRecentReservations();
        // Seven reservations are listed: seven deposits of 10 make 70, and six totals of 100 plus
        // 1234.50 make 1834.50.
        QCOMPARE(FooterOf(grid(), "ResvShadowDeposit"), 70.0);
        QCOMPARE(FooterOf(grid(), "ResvTotal"), 1834.5);
        SearchReservationsWithCommission();
        CalcCommissionFooters();
        // RV-000005 and RV-000002, at 100 each. The deposit sum from the list before must be gone,
        // as this layout has no deposit column.
        QCOMPARE(FooterOf(grid(), "ResvTotal"), 200.0);
        QCOMPARE(FootedFields(grid()), QStringList{"ResvTotal"});

        CurrentView = "Manage Payments";
        SearchPaymentAudit();
        CalcPaymentAuditFooters();
        // The audit takes in every payment, so the eight of the fixture count for 40 on top of the
        // thousand added above.
        QCOMPARE(FooterOf(grid(), "PayAmount"), 5.0 * 8 + bulk);
        QCOMPARE(FooterOf(grid(), "BillTotal"), 150.0); // the three payments with a bill
    }

    // A total of millions and the amount of a row are shown whole, in the footer and in the rows, and
    // the column goes back to its layout's width once the figures are gone.
    void figuresOfMillionsShowWhole()
    {
        // Brings the footer to 1834.50 + 3577284 = 3579118.50, a figure too wide for the usual 90
        // of the column.
        reservation("RV-000010", "QN-000002", "Confirmed", -1, 1, 2, "N", "NO", "", "TYP-A", "SRC-A", "PM-1", 3577284.0);
        auto cleanup = qScopeGuard([&] { fx->Sql("DELETE FROM qn_RESERVA WHERE ResvNo = 'RV-000010'"); });
        CurrentView = "Manage Reservations";
        ListRecentReservations();
        QCOMPARE(FooterOf(grid(), "ResvTotal"), 3579118.5);
        QCOMPARE(FooterTextOf(grid(), "ResvTotal"), FormatRegionalNumber(3579118.5, 2, true));
        const QStringList cut = CutGridFigures(grid());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
        // Shows that the column itself was widened, and that the figures do not merely happen to
        // fit.
        QVERIFY(grid()->columnWidth(grid()->ColumnOfField("ResvTotal")) > 90);

        // From here on the test deletes the row itself, because it needs the list without it. The
        // guard was only there for a check that failed earlier.
        cleanup.dismiss();
        fx->Sql("DELETE FROM qn_RESERVA WHERE ResvNo = 'RV-000010'");
        ListRecentReservations();
        QCOMPARE(grid()->columnWidth(grid()->ColumnOfField("ResvTotal")), 90);
    }

    // A list of more bookings than ten blocks is read block by block in its own order, every row
    // counted and shown: the recent bookings newest first with the older ones left out, and the
    // reservations of a town's guests (found through the guests' index) newest first.
    void aLongListShowsTheNewestBookingsFirst_data()
    {
        // An empty option runs the view's list, otherwise the search of that name. withOlder says
        // whether bookings from before the 60-day bound belong in the result: the list leaves them
        // out, the town search does not.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withOlder");
        QTest::newRow("recent bookings") << "" << "" << false;
        QTest::newRow("a town's guests") << "Town/City" << "berlin w" << true;
    }
    void aLongListShowsTheNewestBookingsFirst()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(bool, withOlder);
        CurrentView = "Manage Reservations";
        SearchValue = value;
        // Runs the list or the search in the same way before and after the rows are added. It
        // returns a bool so that both can go through QVERIFY.
        const auto open = [&] {
            if (!option.isEmpty())
                return RunExplorerSearch(CurrentView, option);
            RunExplorerList(CurrentView);
            return true;
        };
        QVERIFY(open());
        // How many rows the fixture itself gives. Expected counts are built on this number, so
        // they need no change when the fixture grows.
        const int before = QnDataMod->ADOTLMainGridDataSet.RecordCount();
        // The fixture's own numbers start with RV-0, so the pattern takes only the rows added
        // here. The guard stands before the loop to cover a run that stops part way.
        auto cleanup = qScopeGuard([&] { fx->Sql("DELETE FROM qn_RESERVA WHERE ResvNo LIKE 'RV-1%'"); });
        QStringList newest;
        for (int i = 0; i < 2400; ++i) {
            // Five padded digits give RV-100000 to RV-102399, so text order is number order and
            // every new row sorts ahead of the fixture's. The byte array is kept in a variable
            // because reservation() takes a pointer into it.
            const QByteArray no = QString("RV-1%1").arg(i, 5, 10, QChar('0')).toLatin1();
            // Every seventh row, starting with i = 3, is dated 70 days back; the others are spread
            // over the last 50 days. That makes 343 old rows out of 2400, scattered through the
            // keys, so the list has to pick out the other 2057.
            const bool older = i % 7 == 3;
            reservation(no.constData(), "QN-000002", "Confirmed", older ? -70 : -(i % 50), 1, 2, "N", "NO", "", "TYP-A",
                        "SRC-A", "PM-1");
            // Prepending puts the highest number first, the order in which the grid has to show
            // them.
            if (withOlder || !older)
                newest.prepend(QString::fromLatin1(no));
        }
        QVERIFY(open());
        // The count is checked before the rows are walked, so it has to be complete from the start
        // and not grow as blocks are read.
        QCOMPARE(QnDataMod->ADOTLMainGridDataSet.RecordCount(), before + int(newest.size()));
        const QStringList shown = shownKeys(); // every block read
        QCOMPARE(shown.size(), before + int(newest.size()));
        QCOMPARE(shown.mid(0, newest.size()), newest);
    }

    // The payable list leaves out the two statuses whichever of them sorts first.
    void payableWhateverOrderTheStatusesSortIn()
    {
        // Copies, because the test overwrites the globals themselves. The guard puts them back
        // even after a failed check, as other lists depend on them.
        const QString cancelled = StatusCancelled, checkedOut = StatusCheckedOut;
        auto restore = qScopeGuard([&] {
            StatusCancelled = cancelled;
            StatusCheckedOut = checkedOut;
        });
        CurrentView = "Create Payment";
        const QStringList payable = keys({"RV-000009", "RV-000008", "RV-000004", "RV-000003", "RV-000002", "RV-000001"});
        // The same two statuses in the opposite sort order must leave out the same reservations.
        std::swap(StatusCancelled, StatusCheckedOut);
        ListPayableReservations();
        QCOMPARE(shownKeys(), payable);
        // With other statuses in the globals the list drops RV-000001 and RV-000008 and lets in
        // the cancelled RV-000005 and the checked-out RV-000007. The trailing blank and the
        // changed case show that neither matters in the comparison.
        StatusCancelled = "provisional ";
        StatusCheckedOut = "CONFIRMED";
        ListPayableReservations();
        QCOMPARE(shownKeys(), keys({"RV-000009", "RV-000007", "RV-000005", "RV-000004", "RV-000003", "RV-000002"}));
    }

    void cellColoursAndNumbers()
    {
        CurrentView = "Manage Reservations";
        ListRecentReservations();
        QAbstractItemModel* m = grid()->model();
        QCOMPARE(CellTextOf(grid(), "ResvTotal", 1), QLocale().toString(1234.5, 'f', 2)); // RV-000009, with group separators
        QCOMPARE(CellTextOf(grid(), "ResvTotal", 2), QLocale().toString(100.0, 'f', 2));  // a whole amount, on either engine
        QCOMPARE(CellTextOf(grid(), "ResvShadowDeposit", 2), QLocale().toString(10.0, 'f', 2));
        // The columns are looked up by field, so the colour checks follow the layout. The model
        // counts rows from 0, which makes its row 0 the same as row 1 of CellTextOf.
        const int deposit = grid()->ColumnOfField("ResvShadowDeposit"), total = grid()->ColumnOfField("ResvTotal");
        QVERIFY(deposit > 0 && total > 0);
        QCOMPARE(m->data(m->index(0, deposit), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(m->data(m->index(0, total), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        CurrentView = "Create Payment";
        ListPayableReservations();
        // Column 9 holds the deposit in the reservation layout but the town in this one. Were the
        // red tied to a column position, the town would turn red here.
        QCOMPARE(m->data(m->index(0, 9), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // Only the current cell is bold, not its whole row: column 5 of the same row must stay in
        // the normal weight.
        grid()->setCurrentIndex(m->index(1, 4));
        QVERIFY(m->data(m->index(1, 4), Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->data(m->index(1, 5), Qt::FontRole).value<QFont>().bold());
    }

    // Only Manage Reservations shows its deposits red, in whichever column its layout shows them;
    // the commission search shows no deposit, and nothing of it is red.
    void depositsAreRedInManageReservationsOnly_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option"); // empty: the view's list
        QTest::addColumn<QString>("value");  // the search's typed value
        QTest::newRow("reservations") << "Manage Reservations" << "" << "";
        QTest::newRow("reservations by town") << "Manage Reservations" << "Town/City" << "BER";
        QTest::newRow("reservations with commission") << "Manage Reservations" << "Resv. with Commission" << "";
        QTest::newRow("guests today") << "Guests Today" << "" << "";
    }
    // Reads the text colour of each cell in the first row and collects the fields shown in red,
    // which must be the deposit alone or nothing.
    void depositsAreRedInManageReservationsOnly()
    {
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QString, value);
        CurrentView = view;
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
        SearchValue = value;
        TMessageScript messages;
        if (option.isEmpty())
            RunExplorerList(view);
        else
            QVERIFY(RunExplorerSearch(view, option));
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('\n')));
        // On an empty grid no cell would be red, and the views that expect none would pass without
        // having been tested.
        QVERIFY(grid()->RowCount() > 0);
        QAbstractItemModel* m = grid()->model();
        QStringList red;
        // Starts at 1 because column 0 belongs to no field; Columns() has no entry for it, hence
        // the column - 1.
        for (int column = 1; column < grid()->ColumnCount(); ++column)
            if (m->data(m->index(0, column), Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
                red << grid()->Columns().value(column - 1).Field;
        // Works out the expectation from the layout: the view alone is not enough, since the
        // commission search belongs to Manage Reservations and has no deposit column.
        const bool deposits = view == "Manage Reservations" && grid()->ColumnOfField("ResvShadowDeposit") > 0;
        QCOMPARE(red, deposits ? QStringList{"ResvShadowDeposit"} : QStringList());
    }

    // Every field a view's selection copies or its footers sum is one its statements return, in
    // each list and search of the view: a misspelt one would copy an empty value without a word.
    void selectionsAndFootersNameFieldsTheirViewsReturn()
    {
        // Gathers every mismatch before failing, so one run names all the fields that need
        // attention.
        QStringList missing;
        for (const TExplorerView& v : ExplorerViews()) {
            CurrentView = v.Caption;
            // The view's list goes in with its searches and is recognised below by its empty
            // option. Pointers to the catalogue's own entries are kept, so nothing is copied.
            QVector<const TExplorerQuery*> queries{&v.List};
            for (const TExplorerQuery& q : v.Searches)
                queries << &q;
            for (const TExplorerQuery* q : queries) {
                Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
                SearchValue.clear();
                TMessageScript messages;
                if (q->Option.isEmpty())
                    RunExplorerList(v.Caption);
                else
                    QVERIFY(RunExplorerSearch(v.Caption, q->Option));
                QVERIFY2(messages.Shown().isEmpty(), qPrintable(q->Procedure + ": " + messages.Texts().join('\n')));
                QVERIFY2(dataSet().Active(), qPrintable(q->Procedure));
                // The field names come from the open dataset, not from its rows, so a query that
                // finds nothing is checked just as well.
                const QStringList returned = dataSet().FieldNames();
                // Joins the fields copied from a selection with those summed for this query.
                // Letter case is ignored when they are looked up in the result.
                for (const QString& field : ExplorerSelectionFields(v.Caption) + ExplorerFootersOf(v, *q))
                    if (!returned.contains(field, Qt::CaseInsensitive))
                        missing << q->Procedure + ": " + field;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable("fields no statement returns:\n" + missing.join('\n')));
    }

    void gridDesign()
    {
        QVERIFY(grid()->alternatingRowColors());
        QCOMPARE(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid()->horizontalHeader()->height(), 22);
        QVERIFY(grid()->horizontalHeader()->font().bold());
        QVERIFY(grid()->horizontalHeader()->isSortIndicatorShown());
        // The user may drag the data columns wider or narrower, while the narrow column 0 keeps
        // its size.
        QCOMPARE(grid()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(grid()->palette().color(QPalette::AlternateBase), QColor(244, 244, 232));
        QCOMPARE(grid()->palette().color(QPalette::Highlight), QColor(233, 233, 233));
        QCOMPARE(grid()->toolTip(), QString("Right click for menu options"));
    }
};

// Supplies main() along with the application object, which the window and the grid need before any
// widget is created.
QTEST_MAIN(TestExplorerViews)
#include "tst_explorerviews.moc"
