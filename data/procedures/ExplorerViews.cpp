// The explorer views' lists and searches: one catalogue and one frame that runs any entry of it.
#include "ExplorerViews.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Engine.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "LikePattern.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"
#include "StatusWords.h"
#include "DeskClock.h"

#include <QCursor>
#include <QRegularExpression>

// The statement of the last list or search that was prepared, with its order and in the form
// written for the indexes. prepare sets it before the grid is opened, so it is also changed by a
// query that then fails.
QString GridSqlText;
// Read whenever an entry binds TBindSource::GridDate. RunExplorerList sets it for views that state
// a number of days back; for other views it keeps the value of an earlier one, which is why the
// guest list binds the zero date instead.
QDateTime GridQueryDate = ZeroDateTime();

// 30 December 1899 is day zero of Delphi and OLE dates. Here it serves as a date before any real
// one, so that "later than" lets all real dates through.
QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

namespace {

const QString kMainForm = QStringLiteral("frmMainForm");
const QString kMainGrid = QStringLiteral("grdMainGrid");

// Held in a function-local static, so it exists on first use, however early the handler is set. It
// stays empty until SetExplorerLayoutHandler is called.
std::function<void(TExplorerLayout)>& layoutHandler()
{
    static std::function<void(TExplorerLayout)> handler;
    return handler;
}

// ---- Fixed fragments

// A text compared as the original database compared it: letter case and surrounding blanks ignored.
QString same(const char* column, const char* param)
{
    // same("ResvStatus", "PResvStatus") gives UPPER(TRIM(ResvStatus)) = UPPER(TRIM(:PResvStatus)).
    // Only column and parameter names from the catalogue are put into the text; what the user
    // typed or picked is bound.
    return QStringLiteral("UPPER(TRIM(%1)) = UPPER(TRIM(:%2))").arg(QLatin1String(column), QLatin1String(param));
}

// As with any SQL comparison, a NULL column does not pass, so a row without a value is left out
// and not counted as different.
QString differs(const char* column, const char* param)
{
    return QStringLiteral("UPPER(TRIM(%1)) <> UPPER(TRIM(:%2))").arg(QLatin1String(column), QLatin1String(param));
}

// "Starts with", ignoring letter case; the bound value's own wildcards are escaped with '!'. The
// statement is written when it runs (see expandStartsWith): its index range depends on the engine,
// the typed text and (SQLite) how many rows the list holds.
QString startsWith(const char* column, const char* param)
{
    // Leaves a marker that is not SQL yet, for example {startsWith GuestCo PGuestCo}. filtered
    // turns it into a condition, so a statement must pass through there before it is run.
    return QStringLiteral("{startsWith %1 %2}").arg(QLatin1String(column), QLatin1String(param));
}

// Captures the column, the parameter and an optional " indexed". Names may hold only letters,
// digits and underscores; a qualified name such as a.GuestCo would not match, and the marker would
// stay in the statement.
const QRegularExpression& startsWithMark()
{
    static const QRegularExpression mark(QStringLiteral("\\{startsWith (\\w+) (\\w+)( indexed)?\\}"));
    return mark;
}

// Gives None while there is no data module, so that a statement's text can be built without one.
TDbBackend mainGridEngine()
{
    return QnDataMod ? QnDataMod->ADOTLMainGridDataSet.Connection->Backend() : TDbBackend::None;
}

// Whether a "starts with" gets a range of its own beside its LIKE.
bool prefixRanged(TDbBackend engine)
{
    // Asked twice for one query: by expandStartsWith when it writes the condition and by bindAll
    // when it binds the bounds. Both must get the same answer, so SearchValue and the connection's
    // engine must not change between the two.
    return Engine::PrefixRangeHelps(engine) && !UpperPrefixRange(SearchValue, engine).IsEmpty();
}

// indexed: the range is written for the prefix index (otherwise for SQLite, for no index).
QString expandStartsWith(QString sql, bool indexed)
{
    // Replaces one marker per pass and searches again from the start, so the replacement must not
    // contain a marker itself. A marker with its own " indexed" keeps the index form even when the
    // caller asks for the other, as the guest subqueries need.
    const TDbBackend engine = mainGridEngine();
    const bool ranged = prefixRanged(engine);
    QRegularExpressionMatch m;
    while ((m = startsWithMark().match(sql)).hasMatch())
        sql.replace(m.capturedStart(), m.capturedLength(),
                    UpperStartsWithSql(engine, m.captured(1), m.captured(2), ranged, indexed || m.hasCaptured(3)));
    return sql;
}

// A text that is neither of two, compared as `same` compares (see NeitherOfSql).
QString differsFromBoth(const char* column, const char* first, const char* second)
{
    // Both sides are folded in the same way as in same. The view of payable reservations uses this
    // to leave out two statuses with one condition, and both parameters still have to be bound.
    return NeitherOfSql(QStringLiteral("UPPER(TRIM(%1))").arg(QLatin1String(column)),
                        QStringLiteral("UPPER(TRIM(:%1))").arg(QLatin1String(first)),
                        QStringLiteral("UPPER(TRIM(:%1))").arg(QLatin1String(second)));
}

// A document number typed into a search: the stored numbers are the program's own (upper case, no
// blanks), so the typed text is brought to that form and the key's index finds the row.
QString sameNumber(const char* column, const char* param)
{
    // A typed " ab12 " is compared as AB12. The column itself stays bare, because a function
    // around it, as in same, would keep a plain index on the column from being used.
    return QStringLiteral("%1 = UPPER(TRIM(:%2))").arg(QLatin1String(column), QLatin1String(param));
}

// "Starts with" on a guest column in a view of reservations: the matching guests are found first and
// their reservations through the guest number's index, instead of every reservation's guest. The
// guests' range keeps its index for a long list's blocks too: without it the guests are scanned.
// In a view in the reservations' order the blocks test each reservation's guest instead of looking
// it up (see expandGuestIn): the order's index carries the guest, so the walk reads only the rows of
// the block.
QString guestStartsWith(const char* column, const char* param, bool reservationOrder = true)
{
    // For GuestSurname and PSurname this gives {guestIn} IN (SELECT GuestNo FROM qn_GUESTS WHERE
    // {startsWith GuestSurname PSurname indexed}), two markers that are filled in later. With
    // reservationOrder false the plain column is written at once, so the guest number's index
    // stays usable in every form of the statement.
    return QStringLiteral("%3 IN (SELECT GuestNo FROM qn_GUESTS WHERE {startsWith %1 %2 indexed})")
        .arg(QLatin1String(column), QLatin1String(param),
             reservationOrder ? QStringLiteral("{guestIn}") : QStringLiteral("ResvGuestNoFK"));
}

// indexed: the guests' reservations found through the guest number's index (otherwise, on SQLite,
// through no index).
QString expandGuestIn(QString sql, bool indexed)
{
    // In SQLite a plus sign before a column leaves its value alone but bars the condition from
    // using an index. The form with the plus is meant for SQLite only; prepare asks for it just
    // where the engine has a block-row threshold.
    return sql.replace(QStringLiteral("{guestIn}"), indexed ? QStringLiteral("ResvGuestNoFK") : QStringLiteral("+ResvGuestNoFK"));
}

// The far end of a window that runs from a date onwards. It changes no result, but SQLite's planner
// takes a date's index only for a range closed at both ends.
const QString kOpenEnd = QStringLiteral(" <= :PLastDate");

// The rows booked after a date (the recent ones), closed at the far end as above. Written when it
// runs (see expandRecent): for a long list's blocks the date is read from the rows instead of its
// index, so that they walk the order's index, whose newest numbers are the recent bookings, and
// stop after one block rather than sort every recent row.
QString recentFrom(const char* column, const char* param)
{
    // The marker names only the date parameter, but what expandRecent writes also contains
    // PLastDate, so the entry has to bind both.
    return QStringLiteral("{recent %1 %2}").arg(QLatin1String(column), QLatin1String(param));
}

// indexed: the window for its date's index (otherwise, on SQLite, for no index).
QString expandRecent(QString sql, bool indexed)
{
    // {recent ResvDate PQueryDate} becomes ResvDate > :PQueryDate AND ResvDate <= :PLastDate.
    // Without the index both mentions of the column get the plus sign, since one bare mention
    // would be enough for the index to be chosen.
    static const QRegularExpression mark(QStringLiteral("\\{recent (\\w+) (\\w+)\\}"));
    QRegularExpressionMatch m;
    while ((m = mark.match(sql)).hasMatch()) {
        const QString column = (indexed ? QString() : QStringLiteral("+")) + m.captured(1);
        sql.replace(m.capturedStart(), m.capturedLength(),
                    QStringLiteral("%1 > :%2 AND %1").arg(column, m.captured(2)) + kOpenEnd);
    }
    return sql;
}

// ---- Bound values

TExplorerParam fixedText(const char* name, const QString* global)
{
    // Keeps the address of the global and not its text. The catalogue is built once, so a copied
    // text would miss any later change; the address is read each time a statement is bound, and
    // the global has to live as long as the catalogue.
    return {QString::fromLatin1(name), TBindSource::Text, {}, global};
}

TExplorerParam literal(const char* name, const char* text)
{
    // A text that belongs to the query itself. The null pointer at the end is what makes valueOf
    // take the literal.
    return {QString::fromLatin1(name), TBindSource::Text, QString::fromLatin1(text), nullptr};
}

TExplorerParam bound(const char* name, TBindSource source)
{
    // For values known only when the query runs: the entry stores where to read them, and valueOf
    // does the reading.
    return {QString::fromLatin1(name), source, {}, nullptr};
}

// These three take what the user entered: the text as it stands, the text as a LIKE pattern, and
// the first date. Only the prefix kind makes bindAll add range bounds.
TExplorerParam searchValue(const char* name) { return bound(name, TBindSource::SearchValue); }
TExplorerParam searchPrefix(const char* name) { return bound(name, TBindSource::SearchPrefix); }
TExplorerParam searchFrom(const char* name) { return bound(name, TBindSource::SearchFrom); }

// ---- Catalogue entries

TExplorerQuery list(const char* procedure, QStringList conditions = {}, QVector<TExplorerParam> params = {})
{
    // Option stays empty, and runProcedure relies on that to tell a view's list from its searches.
    TExplorerQuery q;
    q.Procedure = QString::fromLatin1(procedure);
    q.Conditions = std::move(conditions);
    q.Params = std::move(params);
    return q;
}

TExplorerQuery search(const char* procedure, const char* option, QStringList conditions, QVector<TExplorerParam> params,
                      const char* rangeColumn, const char* failure, int checks, int inputs)
{
    // An empty rangeColumn means that the search never gets a date range, even with the date box
    // ticked. Checks and Inputs are only stored here: RunExplorerSearch does not test them, so the
    // caller must have checked the input before it runs the search.
    TExplorerQuery q;
    q.Procedure = QString::fromLatin1(procedure);
    q.Option = QString::fromLatin1(option);
    q.Conditions = std::move(conditions);
    q.Params = std::move(params);
    q.RangeColumn = QString::fromLatin1(rangeColumn);
    q.FailureText = QString::fromLatin1(failure);
    q.Checks = checks;
    q.Inputs = inputs;
    return q;
}

TExplorerQuery withLayout(TExplorerQuery q, TExplorerLayout layout)
{
    // Every layout value is a real layout, so a separate flag has to say that the search brings
    // its own.
    q.OwnLayout = true;
    q.Layout = layout;
    return q;
}

TExplorerQuery withFooters(TExplorerQuery q, QStringList fields)
{
    // The flag lets even an empty list replace the view's footers.
    q.OwnFooters = true;
    q.FooterFields = std::move(fields);
    return q;
}

TExplorerQuery withBase(TExplorerQuery q, const QString& select, QStringList conditions = {},
                        QVector<TExplorerParam> params = {})
{
    // Replaces the view's select, conditions and parameters as a whole, so joins that are still
    // needed must be repeated, as the town search does with GuestNo = ResvGuestNoFK. The view's
    // order is still added, so its column must be available in the new select.
    q.OwnBase = true;
    q.Select = select;
    q.BaseConditions = std::move(conditions);
    q.BaseParams = std::move(params);
    return q;
}

// Stops before the FROM so that the town search can add GuestCity to the same columns.
const char kReservationColumns[] = "SELECT ResvNo, ResvDate, ResvStatus, GuestSurname, ResvDateArrive, ResvDateDepart, "
                                   "ResvAdults, ResvChild, ResvDeposit, ResvTotal, ResvBillCreated, ResvComments, "
                                   "ResvShadowDeposit";

// Describes each view once: its caption, base statement, list and searches. Captions, options and
// procedure names are looked up as exact texts, so renaming one means changing its callers too.
// Each :name in a condition needs a parameter of the same name in the view or in the query.
QVector<TExplorerView> buildCatalogue()
{
    const int range = CheckDateRange;
    const int dates = InputDates;
    QVector<TExplorerView> views;

    {
        TExplorerView v;
        v.Caption = QStringLiteral("Manage Reservations");
        v.Select = QLatin1String(kReservationColumns) + QStringLiteral(" FROM qn_RESERVA, qn_GUESTS");
        v.Conditions = {QStringLiteral("GuestNo = ResvGuestNoFK")};
        v.Order = QStringLiteral("ORDER BY UPPER(ResvNo) DESC");
        v.Layout = TExplorerLayout::Reservation;
        v.FooterFields = {QStringLiteral("ResvShadowDeposit"), QStringLiteral("ResvTotal")};
        v.GridHourglass = true;
        // The window is counted back from today's midnight and its first moment is excluded. On 30
        // June, 60 days back is 1 May 00:00: a booking dated 1 May without a time is left out, one
        // dated 2 May is listed.
        v.GridDateDaysBack = 60;
        // A number of zero or more sends the list's count to that status panel; a negative one
        // shows it as simple status text.
        v.CountPanel = 0;
        v.List = list("ListRecentReservations", {recentFrom("ResvDate", "PQueryDate")},
                      {bound("PQueryDate", TBindSource::GridDate), bound("PLastDate", TBindSource::LastDate)});
        // The arrival and departure searches compare one exact date, so they have no range column.
        // The town search needs a base of its own because it shows an extra column. The commission
        // search joins the agents as well, so a reservation without a matching agent does not
        // appear.
        v.Searches = {
            search("SearchReservationsByDateRange", "ALL", {}, {}, "ResvDate",
                   "Query by Date range failed - retry. Details: ", range, dates),
            search("SearchReservationsByArrival", "Arrival Date", {QStringLiteral("ResvDateArrive = :PArrivalDate")},
                   {searchFrom("PArrivalDate")}, "", "Query by arrival date failed - retry. Details: ", CheckNone,
                   InputFrom),
            search("SearchReservationsByDeparture", "Departure Date", {QStringLiteral("ResvDateDepart = :PDepartDate")},
                   {searchFrom("PDepartDate")}, "", "Query by departure date failed - retry. Details: ", CheckNone,
                   InputFrom),
            search("SearchReservationsBySurname", "Guest Surname", {guestStartsWith("GuestSurname", "PSurname")},
                   {searchPrefix("PSurname")}, "", "Query by surname failed - retry. Details: ", CheckValue, InputNone),
            search("SearchReservationsByNumber", "Reservation Number", {sameNumber("ResvNo", "PResvNo")},
                   {searchValue("PResvNo")}, "", "Query by reservation number failed - retry. Details: ", CheckValue,
                   InputNone),
            withLayout(withBase(search("SearchReservationsByCity", "Town/City", {guestStartsWith("GuestCity", "PGuestCity")},
                                       {searchPrefix("PGuestCity")}, "",
                                       "Query by guest city failed - retry. Details: ", CheckValue, InputNone),
                                QLatin1String(kReservationColumns) + QStringLiteral(", GuestCity FROM qn_RESERVA, qn_GUESTS"),
                                {QStringLiteral("GuestNo = ResvGuestNoFK")}),
                       TExplorerLayout::ReservationCity),
            search("SearchReservationsBySource", "Reservation Source", {same("ResvSourceIdFK", "PResvSource")},
                   {searchValue("PResvSource")}, "ResvDate", "Query by reservation source  failed - retry. Details: ",
                   range | CheckLookup, dates),
            search("SearchReservationsByType", "Reservation Type", {same("ResvTypeIdFK", "PResvType")},
                   {searchValue("PResvType")}, "ResvDate", "Query by reservation type  failed - retry. Details: ",
                   range | CheckLookup, dates),
            search("SearchReservationsByStatus", "Reservation Status", {same("ResvStatus", "PResvStatus")},
                   {searchValue("PResvStatus")}, "ResvDate", "Query by reservation status  failed - retry. Details: ",
                   range | CheckLookup, InputShown | dates),
            withFooters(
                withLayout(
                    withBase(search("SearchReservationsWithCommission", "Resv. with Commission",
                                    {differs("ResvComInd", "PNoComm")}, {literal("PNoComm", "NO")}, "ResvDate",
                                    "Commision query by Date range failed - retry. Details: ", range, dates),
                             QStringLiteral("SELECT ResvNo, ResvDate, ResvStatus, GuestSurname, ResvDateArrive, "
                                            "ResvDateDepart, ResvTotal, ResvComInd, ResvAgentRef, ResvComPerc, TaName "
                                            "FROM qn_RESERVA, qn_GUESTS, QN_TRAVAG"),
                             {QStringLiteral("GuestNo = ResvGuestNoFK"), QStringLiteral("ResvAgentIdFK = TaGUID")}),
                    TExplorerLayout::Commission),
                {QStringLiteral("ResvTotal")}),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Manage Guests");
        v.Select = QStringLiteral("SELECT GuestNo, GuestFirstName, GuestSurname, GuestAdd1, GuestCity, GuestState, "
                                  "GuestTel, GuestCo, GuestSince, GuestPref, GuestRating FROM qn_GUESTS");
        v.Order = QStringLiteral("ORDER BY UPPER(GuestNo) DESC");
        v.Layout = TExplorerLayout::Guest;
        v.GridHourglass = true;
        // Every guest, whatever another view left in GridQueryDate.
        v.List = list("ListGuests", {QStringLiteral("GuestSince > :PQueryDate")},
                      {bound("PQueryDate", TBindSource::ZeroDate)});
        // The view has no conditions of its own. "ALL" without a date range therefore runs with no
        // WHERE at all, and in the other searches their one condition is the whole filter.
        v.Searches = {
            search("SearchGuestsBySince", "ALL", {}, {}, "GuestSince", "Query by Date range failed - retry. Details: ",
                   range, dates),
            search("SearchGuestsByCompany", "Company", {startsWith("GuestCo", "PGuestCo")}, {searchPrefix("PGuestCo")},
                   "", "Query by Guest company failed - retry. Details: ", CheckValue, InputNone),
            search("SearchGuestsByNumber", "Guest Number", {sameNumber("GuestNo", "PGuestNo")}, {searchValue("PGuestNo")}, "",
                   "Query by Guest number failed - retry. Details: ", CheckValue, InputNone),
            search("SearchGuestsBySurname", "Guest Surname", {startsWith("GuestSurname", "PGuestSurname")},
                   {searchPrefix("PGuestSurname")}, "", "Query by Guest Surname failed - retry. Details: ", CheckValue,
                   InputNone),
            search("SearchGuestsByType", "Guest Type", {same("GuestTypeID", "PGuestTypeID")},
                   {searchValue("PGuestTypeID")}, "", "Query by Guest type failed - retry. Details: ", CheckLookup,
                   InputNone),
            search("SearchGuestsByCity", "Town/City", {startsWith("GuestCity", "PGuestCity")},
                   {searchPrefix("PGuestCity")}, "", "Query by Guest town/city failed - retry. Details: ", CheckValue,
                   InputNone),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Guests Today");
        v.Select = QStringLiteral("SELECT ResvNo, ResvDate, ResvStatus, GuestSurname, GuestCity, ResvDateArrive, "
                                  "ResvDateDepart, ResvAdults, ResvChild, ResvDeposit, ResvTotal, ResvComments, "
                                  "ResvShadowDeposit FROM qn_RESERVA, qn_GUESTS");
        // These apply to the list and to each search of the view. A guest who leaves today is
        // still included, since the departure may equal today.
        v.Conditions = {QStringLiteral("GuestNo = ResvGuestNoFK"), QStringLiteral("ResvDateDepart >= :PTodaysDate"),
                        "ResvDateDepart" + kOpenEnd};
        v.Params = {bound("PTodaysDate", TBindSource::Today), bound("PLastDate", TBindSource::LastDate)};
        v.Order = QStringLiteral("ORDER BY UPPER(ResvNo) DESC");
        v.Layout = TExplorerLayout::GuestsToday;
        v.FooterFields = {QStringLiteral("ResvAdults"), QStringLiteral("ResvChild"), QStringLiteral("ResvShadowDeposit"),
                          QStringLiteral("ResvTotal")};
        // Kept out of the view's conditions on purpose of the status search below, which has to
        // replace the checked-in status with the one picked; in the view it would limit that
        // search to checked-in guests.
        const QString checkedIn = same("ResvStatus", "PResvChkIn");
        v.List = list("ListGuestsToday", {checkedIn}, {fixedText("PResvChkIn", &StatusCheckedIn)});
        v.Searches = {
            search("SearchGuestsTodayAll", "ALL", {checkedIn}, {fixedText("PResvChkIn", &StatusCheckedIn)}, "",
                   "Guest Today Query ALL failed - retry. Details: ", CheckNone, InputNone),
            search("SearchGuestsTodayBySurname", "Guest Surname", {checkedIn, guestStartsWith("GuestSurname", "PSurname")},
                   {fixedText("PResvChkIn", &StatusCheckedIn), searchPrefix("PSurname")}, "",
                   "Guests Today Query Surname  failed - retry. Details: ", CheckValue, InputNone),
            search("SearchGuestsTodayByResvNo", "Reservation Number", {checkedIn, sameNumber("ResvNo", "PResvNo")},
                   {fixedText("PResvChkIn", &StatusCheckedIn), searchValue("PResvNo")}, "",
                   "Guests Today Query ResvNumber failed - retry. Details: ", CheckValue, InputNone),
            search("SearchGuestsTodayByStatus", "Reservation Status", {same("ResvStatus", "PResvStatus")},
                   {searchValue("PResvStatus")}, "", "Quendles Today Query Resv Status  failed - retry. Details: ",
                   CheckLookup, InputShown),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Create Bill");
        v.Select = QStringLiteral("SELECT ResvNo, ResvDate, ResvStatus, GuestSurname, GuestCity, ResvGuestNoFK, "
                                  "ResvDateArrive, ResvDateDepart, ResvTotalNights, ResvTotal, ResvDeposit, "
                                  "ResvShadowDeposit FROM qn_RESERVA, qn_GUESTS");
        // Status and bill flag sit in the view, so the list and all searches show only checked-in
        // reservations whose flag is N. The list needs no condition of its own.
        v.Conditions = {QStringLiteral("GuestNo = ResvGuestNoFK"), same("ResvStatus", "PResvStatus"),
                        same("ResvBillCreated", "PFlag")};
        v.Params = {fixedText("PResvStatus", &StatusCheckedIn), literal("PFlag", "N")};
        v.Order = QStringLiteral("ORDER BY UPPER(ResvNo) DESC");
        v.Layout = TExplorerLayout::CreateBill;
        v.FooterFields = {QStringLiteral("ResvShadowDeposit"), QStringLiteral("ResvTotal")};
        v.List = list("ListUnbilledCheckIns");
        // The departure search names its own parameter PFromDate, the name that a date range uses
        // too. That works because its range column is empty, so the two never meet in one
        // statement.
        v.Searches = {
            search("SearchUnbilledByDateRange", "ALL", {}, {}, "ResvDate", "Query by Date range failed - retry. Details: ",
                   range, dates),
            search("SearchUnbilledByNumber", "Reservation Number", {sameNumber("ResvNo", "PResvNo")}, {searchValue("PResvNo")},
                   "", "Query by Resv No failed - retry. Details: ", CheckValue, InputNone),
            search("SearchUnbilledByDeparture", "Departure Date", {QStringLiteral("ResvDateDepart = :PFromDate")},
                   {searchFrom("PFromDate")}, "", "Query by Departure date failed - retry. Details: ", CheckNone,
                   InputFrom),
            search("SearchUnbilledBySurname", "Guest Surname", {guestStartsWith("GuestSurname", "PSurname")},
                   {searchPrefix("PSurname")}, "", "Query by Surname failed - retry. Details: ", CheckValue, InputNone),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Change and CheckOut");
        v.Select = QStringLiteral("SELECT BillNo, BillDate, BillStatus, BillTotal, PayMethodDesc, ResvPayComments, ResvNo, "
                                  "ResvGuestNoFK, GuestSurname, ResvDateArrive, ResvDateDepart, BillSplitFlag "
                                  "FROM qn_BILLHEADER, qn_RESERVA, qn_GUESTS, qn_PAYMETHOD");
        // The payment method shown is the reservation's.
        v.Conditions = {QStringLiteral("BillResvNoFK = ResvNo"), QStringLiteral("GuestNo = ResvGuestNoFK"),
                        QStringLiteral("ResvPayMethodIdFK = PayMethodID")};
        v.Order = QStringLiteral("ORDER BY UPPER(BillNo) DESC");
        v.Layout = TExplorerLayout::CheckOut;
        v.FooterFields = {QStringLiteral("BillTotal")};
        // Used by the list, the date search and the surname search, and each of them must bind
        // PFlag to Y. The searches by bill number, bill status and reservation number leave it
        // out.
        const QString billed = same("ResvBillCreated", "PFlag");
        // The reservations come first: few are checked in, and each finds its bills by their index.
        v.List = list("ListCheckOutBills",
                      {QStringLiteral("BillResvNoFK IN (SELECT ResvNo FROM qn_RESERVA WHERE %1 AND %2)")
                           .arg(same("ResvStatus", "PResvStatus"), billed)},
                      {fixedText("PResvStatus", &StatusCheckedIn), literal("PFlag", "Y")});
        // The surname search passes false to guestStartsWith because this view is ordered by bill
        // number and not by reservation: the matching guests' reservations are still to be found
        // through their index.
        v.Searches = {
            search("SearchBillsByDateRange", "ALL", {billed}, {literal("PFlag", "Y")}, "BillDate",
                   "Query by ALL/Date range failed - retry. Details: ", range, dates),
            search("SearchBillsBySurname", "Guest Surname", {guestStartsWith("GuestSurname", "PSurname", false), billed},
                   {searchPrefix("PSurname"), literal("PFlag", "Y")}, "", "Query by Surname failed - retry. Details: ",
                   CheckValue, InputNone),
            search("SearchBillsByNumber", "Bill Number", {sameNumber("BillNo", "PBillNo")}, {searchValue("PBillNo")}, "",
                   "Query by Bill No. failed - retry. Details: ", CheckValue, InputNone),
            search("SearchBillsByStatus", "Bill Status", {same("BillStatus", "PBillStatus")}, {searchValue("PBillStatus")},
                   "BillDate", "Query by bill status failed - retry. Details: ", range | CheckLookup, InputShown | dates),
            search("SearchBillsByReservation", "Reservation Number", {sameNumber("BillResvNoFK", "PBillResvNo")},
                   {searchValue("PBillResvNo")}, "", "Query by Resv No. failed - retry. Details: ", CheckValue,
                   InputNone),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Sundry Bill Admin");
        v.Select = QStringLiteral("SELECT BillNo, BillDate, BillType, BillStatus, BillTotal, BillGuestName, BillAdd1, "
                                  "BillTown, BillPayComments, PayMethodDesc, BillCancRea FROM qn_BILLHEADER, qn_PAYMETHOD");
        // The join to the payment methods is an inner one, so a sundry bill is listed only when
        // its method is found. The type SUN applies to the list and the searches alike.
        v.Conditions = {QStringLiteral("BillPayMethodFK = PayMethodID"), same("BillType", "PBillType")};
        v.Params = {literal("PBillType", "SUN")};
        v.Order = QStringLiteral("ORDER BY UPPER(BillNo) DESC");
        v.Layout = TExplorerLayout::SundryBill;
        v.FooterFields = {QStringLiteral("BillTotal")};
        // The list shows open bills only. The searches are not tied to that status, so closed
        // bills are reached through them.
        v.List = list("ListOpenSundryBills", {same("BillStatus", "PBillStatus")}, {fixedText("PBillStatus", &kBillOpen)});
        v.Searches = {
            search("SearchSundryBillsByDateRange", "ALL", {}, {}, "BillDate", "Sundry bill query failed - retry. Details: ",
                   range, dates),
            search("SearchSundryBillsByStatus", "Bill Status", {same("BillStatus", "PBillStatus")},
                   {searchValue("PBillStatus")}, "BillDate", "Sundry bill status query failed - retry. Details: ",
                   range | CheckLookup, InputShown | dates),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Create Payment");
        v.Select = QStringLiteral("SELECT ResvNo, ResvDate, ResvStatus, ResvDateDepart, ResvDeposit, ResvTotal, "
                                  "ResvGuestNoFK, GuestSurname, GuestCity, ResvComments, ResvBillCreated, "
                                  "ResvShadowDeposit FROM qn_RESERVA, qn_GUESTS");
        // Cancelled and checked-out reservations are left out of the list and of every search,
        // including a search for an exact reservation number.
        v.Conditions = {QStringLiteral("GuestNo = ResvGuestNoFK"), differsFromBoth("ResvStatus", "PCanc", "PChkOut")};
        v.Params = {fixedText("PCanc", &StatusCancelled), fixedText("PChkOut", &StatusCheckedOut)};
        v.Order = QStringLiteral("ORDER BY UPPER(ResvNo) DESC");
        v.Layout = TExplorerLayout::Payable;
        v.FooterFields = {QStringLiteral("ResvShadowDeposit"), QStringLiteral("ResvTotal")};
        v.List = list("ListPayableReservations");
        v.Searches = {
            search("SearchPayableByDateRange", "ALL", {}, {}, "ResvDate",
                   "Create payment query ALL failed - retry. Details: ", range, dates),
            search("SearchPayableBySurname", "Guest Surname", {guestStartsWith("GuestSurname", "PGuestSurname")},
                   {searchPrefix("PGuestSurname")}, "", "Create payment query surname failed failed - retry. Details: ",
                   CheckValue, InputNone),
            search("SearchPayableByNumber", "Reservation Number", {sameNumber("ResvNo", "PResvNo")}, {searchValue("PResvNo")},
                   "", "Create payment query Resv.No failed failed - retry. Details: ", CheckValue, InputNone),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Manage Payments");
        v.Select = QStringLiteral("SELECT PayNo, PayDate, PayMethodDesc, PayStatus, PayAmount, PayComments, PayPayerName, "
                                  "PayResvNoFK, PayGuestNoFK, PayAllocRef, PayBankName, PayDepInd "
                                  "FROM qn_PAYMENT, qn_RESERVA, qn_GUESTS, qn_PAYMETHOD");
        // Only payments made against a reservation.
        v.Conditions = {QStringLiteral("PayResvNoFK = ResvNo"), QStringLiteral("ResvGuestNoFK = GuestNo"),
                        QStringLiteral("PayMethodIdFK = PayMethodID")};
        v.Order = QStringLiteral("ORDER BY UPPER(PayNo) DESC");
        v.Layout = TExplorerLayout::Payment;
        v.FooterFields = {QStringLiteral("PayAmount")};
        v.List = list("ListUnallocatedPayments", {same("PayStatus", "PPayStatus")}, {fixedText("PPayStatus", &kPayUnallocated)});
        // The audit replaces the view's base without conditions, so the joins that limit the view
        // to reservation payments are gone. Its outer join keeps a payment without a bill and
        // leaves the bill columns NULL. It also needs its own layout and footers, since it shows
        // other columns.
        v.Searches = {
            search("SearchPaymentsByDateRange", "ALL", {}, {}, "PayDate", "Query by Date range failed - retry. Details: ",
                   range, dates),
            search("SearchPaymentsByPayer", "Payers Name", {startsWith("PayPayerName", "PPayPayerName")},
                   {searchPrefix("PPayPayerName")}, "", "Query by Payer Name failed - retry. Details: ", CheckValue,
                   InputNone),
            search("SearchPaymentsByMethod", "Payment Method", {same("PayMethodIdFK", "PPayMethod")},
                   {searchValue("PPayMethod")}, "PayDate", "Query by Payer Method failed - retry. Details: ",
                   range | CheckLookup, dates),
            search("SearchPaymentsByStatus", "Payment Status", {same("PayStatus", "PPayStatus")},
                   {searchValue("PPayStatus")}, "PayDate", "Query by Payment Status  failed - retry. Details: ",
                   range | CheckLookup, InputShown | dates),
            search("SearchPaymentsByReservation", "Reservation Number", {sameNumber("PayResvNoFK", "PResvNo")},
                   {searchValue("PResvNo")}, "", "Query Payment by Resv No. failed - retry. Details: ", CheckValue,
                   InputNone),
            // Every payment, reservation or sundry, with its bill when it has one.
            withFooters(withLayout(withBase(search("SearchPaymentAudit", "Payment Audit", {}, {}, "PayDate",
                                                   "Query by Date range failed - retry. Details: ", range, dates),
                                            QStringLiteral("SELECT PayNo, PayDate, PayAmount, PayStatus, PayBillNoFK, "
                                                           "BillDate, BillTotal, BillStatus, PayResvNoFK, PayGuestNoFK, "
                                                           "BillGuestName, PayAllocRef FROM qn_PAYMENT LEFT OUTER JOIN "
                                                           "qn_BILLHEADER ON PayBillNoFK = BillNo")),
                                   TExplorerLayout::PaymentAudit),
                        {QStringLiteral("PayAmount"), QStringLiteral("BillTotal")}),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Sundry Payments");
        v.Select = QStringLiteral("SELECT PayNo, PayDate, PayMethodDesc, PayStatus, PayAmount, PayComments, PaySunBillNoFK, "
                                  "PayResvNoFK, PayGuestNoFK, PayAllocRef, PayBankName, PayCheckNo "
                                  "FROM qn_PAYMENT, qn_PAYMETHOD");
        // The allocation reference is what marks a payment as one for a sundry bill, and it holds
        // for the list and both searches.
        v.Conditions = {QStringLiteral("PayMethodIdFK = PayMethodID"), same("PayAllocRef", "PAllocRef")};
        v.Params = {fixedText("PAllocRef", &kPayForSundryBill)};
        v.Order = QStringLiteral("ORDER BY UPPER(PayNo) DESC");
        v.Layout = TExplorerLayout::SundryPayment;
        v.FooterFields = {QStringLiteral("PayAmount")};
        // Zero is a real setting and means today; RunExplorerList only skips negative values. The
        // list then reads payments dated exactly today at midnight, which fits dates stored
        // without a time.
        v.GridDateDaysBack = 0;
        // The day as a range closed at both ends, the same rows: for an equality SQLite walks every
        // payment of the status in the list's order (through the unallocated payments' index)
        // instead of reading the day's.
        v.List = list("ListTodaysSundryPayments",
                      {same("PayStatus", "PPayStatus"), QStringLiteral("PayDate BETWEEN :PQueryDate AND :PQueryDate")},
                      {fixedText("PPayStatus", &kPayAllocated), bound("PQueryDate", TBindSource::GridDate)});
        v.Searches = {
            search("SearchSundryPaymentsByDateRange", "ALL", {}, {}, "PayDate",
                   "Query by Sundry Payment  - retry. Details: ", range, dates),
            search("SearchSundryPaymentsByStatus", "Payment Status", {same("PayStatus", "PPayStatus")},
                   {searchValue("PPayStatus")}, "PayDate", "Query by Sundry Payment  - retry. Details: ",
                   range | CheckLookup, InputShown | dates),
        };
        views << v;
    }
    {
        TExplorerView v;
        v.Caption = QStringLiteral("Manage Quotations");
        v.Select = QStringLiteral("SELECT QuoteId, QuoteDate, QuoteReference, QuoteStatus, QuoteValidity, QuoteName, "
                                  "QuoteSurname, QuoteAdd1, QuoteCity, QuoteMobileNo, QuoteEmail FROM QN_QUOTES");
        v.Order = QStringLiteral("ORDER BY UPPER(QuoteId) DESC");
        v.Layout = TExplorerLayout::Quote;
        v.GridHourglass = true;
        v.GridDateDaysBack = 90;
        // Says the same 90 days as GridDateDaysBack above. If one changes, the other has to
        // follow, or the status line names the wrong period.
        v.CountSuffix = QStringLiteral(" Record(s) found for past 90 Days");
        // The window is written out here and not through recentFrom, so it has no marker. Both
        // forms of the statement come out the same, and prepare sets no separate one for the
        // blocks.
        v.List = list("ListRecentQuotes", {QStringLiteral("QuoteDate > :PQueryDate"), "QuoteDate" + kOpenEnd},
                      {bound("PQueryDate", TBindSource::GridDate), bound("PLastDate", TBindSource::LastDate)});
        v.Searches = {
            search("SearchQuotesByDateRange", "ALL", {}, {}, "QuoteDate",
                   "Query by Quotation Date range failed - retry. Details: ", range, dates),
            search("SearchQuotesBySurname", "Surname", {startsWith("QuoteSurname", "PSurname")}, {searchPrefix("PSurname")},
                   "", "Query by Quotation surname failed - retry. Details: ", CheckValue, InputNone),
            search("SearchQuotesById", "Quote Id", {sameNumber("QuoteId", "PQuoteID")}, {searchValue("PQuoteID")}, "",
                   "Query by Quotation Id failed - retry. Details: ", CheckValue, InputNone),
            search("SearchQuotesByStatus", "Quote Status", {same("QuoteStatus", "PQuoteStatus")},
                   {searchValue("PQuoteStatus")}, "QuoteDate",
                   "Query by Quotation status range failed - retry. Details: ", range | CheckLookup, InputShown | dates),
            search("SearchQuotesByValidity", "Valid Until Date", {QStringLiteral("QuoteValidity = :PValidDate")},
                   {searchFrom("PValidDate")}, "", "Quote query Validity failed - retry. Details: ", CheckNone, InputFrom),
        };
        views << v;
    }
    return views;
}

// Reads the globals at the moment of binding, so the same catalogue entry gives new values on each
// run. The switch has no default, which lets the compiler warn when a new source is not handled.
QVariant valueOf(const TExplorerParam& p)
{
    switch (p.Source) {
    case TBindSource::Text:
        // A global wins over the literal; fixedText sets the one, literal the other.
        return p.Global ? *p.Global : p.Literal;
    case TBindSource::SearchValue:
        return SearchValue;
    case TBindSource::SearchPrefix:
        // Only the LIKE pattern is made here. The bounds of the index range are added in bindAll.
        return LikeStartsWith(SearchValue);
    case TBindSource::SearchFrom:
        return SearchFromDate;
    case TBindSource::GridDate:
        return GridQueryDate;
    case TBindSource::ZeroDate:
        return ZeroDateTime();
    case TBindSource::Today:
        return DeskToday();
    case TBindSource::LastDate:
        // The far end for kOpenEnd: the last day of year 9999, later than any date in use.
        return QDateTime(QDate(9999, 12, 31), QTime(0, 0));
    }
    return {};
}

// Finds each parameter by its name, so the order in an entry does not matter, and a name used
// twice in a statement, as in today's sundry payments, is set once.
void bindAll(TCustomADODataSet& ds, const QVector<TExplorerParam>& params)
{
    for (const TExplorerParam& p : params) {
        ds.Parameters.ParamByName(p.Name).Value = valueOf(p);
        if (p.Source != TBindSource::SearchPrefix)
            continue;
        // A prefix parameter may have two companions, the low and high bound of the range that
        // expandStartsWith wrote beside the LIKE. They exist in the statement only when
        // prefixRanged said yes, so the same test guards them here.
        const TUpperPrefixRange range = UpperPrefixRange(SearchValue, ds.Connection->Backend());
        if (prefixRanged(ds.Connection->Backend())) {
            ds.Parameters.ParamByName(PrefixLowParam(p.Name)).Value = range.Low;
            ds.Parameters.ParamByName(PrefixHighParam(p.Name)).Value = range.High;
        }
    }
}

TDataGrid* mainGrid()
{
    return FormControl<TDataGrid>(kMainForm, kMainGrid);
}

void applyLayout(TExplorerLayout layout)
{
    // Without a handler the layout step is skipped and the query still runs.
    if (layoutHandler())
        layoutHandler()(layout);
}

// The statement without its order; indexed: as in expandStartsWith.
QString filtered(const TExplorerView& v, const TExplorerQuery& q, bool withRange, bool indexed)
{
    // Conditions are joined in a fixed order: those of the base, those of the query, then the date
    // range. The unbilled search "ALL" with a range gives the guest join, the status, the bill
    // flag and ResvDate BETWEEN :PFromDate AND :PToDate.
    QStringList conditions = q.OwnBase ? q.BaseConditions : v.Conditions;
    conditions += q.Conditions;
    if (withRange && !q.RangeColumn.isEmpty())
        conditions << q.RangeColumn + QStringLiteral(" BETWEEN :PFromDate AND :PToDate");
    QString sql = q.OwnBase ? q.Select : v.Select;
    // With nothing to filter the word WHERE must be left out too, as for all guests without a date
    // range.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The three expansions look for different markers, so none disturbs another. The startsWith
    // marker inside a guest subquery is found as well, because the whole text is searched.
    return expandGuestIn(expandRecent(expandStartsWith(sql, indexed), indexed), indexed);
}

// Has to mirror filtered: the same choice between the query's own base and the view's, and the
// same withRange. A parameter bound here but not written there, or the reverse, would leave text
// and values out of step.
void bindStatement(TCustomADODataSet& ds, const TExplorerView& v, const TExplorerQuery& q, bool withRange)
{
    bindAll(ds, q.OwnBase ? q.BaseParams : v.Params);
    bindAll(ds, q.Params);
    if (withRange) {
        ds.Parameters.ParamByName(QStringLiteral("PFromDate")).Value = SearchFromDate;
        ds.Parameters.ParamByName(QStringLiteral("PToDate")).Value = SearchToDate;
    }
}

// Steps shared by lists and searches up to the open: close, layout, statement, grid, parameters.
void prepare(const TExplorerView& v, const TExplorerQuery& q, bool withRange)
{
    TADODataSet& ds = QnDataMod->ADOTLMainGridDataSet;
    ds.Close();
    // The layout is set while the dataset is closed and before the grid gets its source, so the
    // columns are in place when the new rows arrive.
    applyLayout(ExplorerLayoutOf(v, q));
    const QString indexed = filtered(v, q, withRange, true);
    GridSqlText = indexed + u' ' + v.Order;
    mainGrid()->SetDataSource(&QnDataMod->ADOTLMainGridDataSource);
    ds.SetCommandText(GridSqlText);
    // A prefix many rows share has every match read and sorted before the first block is shown,
    // where walking the order's index stops after one block; where the engine does not weigh the
    // two, the list's count, read first through the prefix index, tells them apart.
    if (const int wide = Engine::OrderIndexWinsFrom(ds.Connection->Backend()); wide > 0) {
        // Most exact-number searches contain no marker, so both texts are equal and the grid keeps
        // a single statement. A surname search in the reservations view differs in its {guestIn}
        // column, and its second form is handed over together with the row count from which it
        // pays off.
        const QString unindexed = filtered(v, q, withRange, false);
        if (unindexed != indexed)
            ds.SetBlockRowsSql(unindexed + u' ' + v.Order, wide);
    }
    // Bound last, after the command text and any block statement have been set.
    bindStatement(ds, v, q, withRange);
}

void showCount(int panel, const QString& suffix)
{
    const QString text = QString::number(QnDataMod->ADOTLMainGridDataSet.RecordCount()) + suffix;
    panel < 0 ? ShowStatusSimple(text) : ShowStatusPanel(panel, text);
}

// Uses the view's own footers. Searches with different ones, the commission search and the payment
// audit, have their own functions at the end.
void runFooters(const TExplorerView& v)
{
    // The reservation footers sum only while their own view is on screen.
    if (v.Caption == QLatin1String("Manage Reservations") && CurrentView != v.Caption)
        return;
    if (!v.FooterFields.isEmpty())
        SumMainGridFooters(v.FooterFields);
}

const TExplorerView& viewNamed(const char* caption)
{
    // The caption must be spelled exactly as in the catalogue. Q_ASSERT checks this in debug
    // builds only, so a new caller should be tried out in one.
    const TExplorerView* v = FindExplorerView(QString::fromLatin1(caption));
    Q_ASSERT(v);
    return *v;
}

void runProcedure(const char* procedure)
{
    // Turns a procedure name into a caption and an option and then takes the same route as a call
    // by caption. The result of the search is dropped, since a name found in the catalogue cannot
    // give the false of an unknown search.
    const TExplorerQuery* q = nullptr;
    const TExplorerView* v = FindExplorerProcedure(QString::fromLatin1(procedure), &q);
    Q_ASSERT(v && q);
    if (q->Option.isEmpty())
        RunExplorerList(v->Caption);
    else
        RunExplorerSearch(v->Caption, q->Option);
}

} // namespace

const QVector<TExplorerView>& ExplorerViews()
{
    // Built on the first call and constant from then on. The Find functions below can therefore
    // return pointers into it that stay valid as long as the program runs.
    static const QVector<TExplorerView> views = buildCatalogue();
    return views;
}

const TExplorerView* FindExplorerView(const QString& caption)
{
    // Compares the caption exactly, letter case included, and returns null when there is no match.
    for (const TExplorerView& v : ExplorerViews())
        if (v.Caption == caption)
            return &v;
    return nullptr;
}

const TExplorerQuery* FindExplorerSearch(const QString& caption, const QString& option)
{
    // An unknown caption and an unknown option both give null. Options are unique only within one
    // view: "ALL", for instance, occurs in several, so the caption is needed.
    const TExplorerView* v = FindExplorerView(caption);
    if (!v)
        return nullptr;
    for (const TExplorerQuery& q : v->Searches)
        if (q.Option == option)
            return &q;
    return nullptr;
}

// Looks at each view's list first and then at its searches. *query is set on every path, to null
// when nothing matches, so the caller must pass a valid pointer.
const TExplorerView* FindExplorerProcedure(const QString& procedure, const TExplorerQuery** query)
{
    for (const TExplorerView& v : ExplorerViews()) {
        if (v.List.Procedure == procedure) {
            *query = &v.List;
            return &v;
        }
        for (const TExplorerQuery& q : v.Searches)
            if (q.Procedure == procedure) {
                *query = &q;
                return &v;
            }
    }
    *query = nullptr;
    return nullptr;
}

QString ExplorerStatement(const TExplorerView& v, const TExplorerQuery& q, bool withRange)
{
    // Gives the index form that prepare also puts into GridSqlText. A "starts with" is written for
    // the current SearchValue and engine, so the same entry can give different texts at different
    // times.
    return filtered(v, q, withRange, true) + u' ' + v.Order;
}

TExplorerLayout ExplorerLayoutOf(const TExplorerView& v, const TExplorerQuery& q)
{
    return q.OwnLayout ? q.Layout : v.Layout;
}

QStringList ExplorerFootersOf(const TExplorerView& v, const TExplorerQuery& q)
{
    // Only answers which footers apply. Summing them is a separate step, and RunExplorerSearch
    // does not do it.
    return q.OwnFooters ? q.FooterFields : v.FooterFields;
}

void SetExplorerLayoutHandler(std::function<void(TExplorerLayout)> handler)
{
    // There is one handler at a time: a new one replaces the old, and an empty one turns the
    // layout step off.
    layoutHandler() = std::move(handler);
}

// Runs a view's opening list. Unlike RunExplorerSearch it catches nothing, so a database error
// goes on to the caller. An unknown caption does nothing.
void RunExplorerList(const QString& caption)
{
    const TExplorerView* v = FindExplorerView(caption);
    if (!v)
        return;
    // Must be set before prepare, which binds GridQueryDate through valueOf.
    if (v->GridDateDaysBack >= 0)
        GridQueryDate = QDateTime(DeskToday().addDays(-v->GridDateDaysBack), QTime(0, 0));
    // Connected first because the text of the statement depends on the connection's engine.
    EnsureConnected(QnDataMod->ADOTLMainGridDataSet);
    prepare(*v, v->List, false);
    QnDataMod->ADOTLMainGridDataSet.Open();
    // Count and footers need the open dataset and the columns of the new layout, so they come
    // last.
    showCount(v->CountPanel, v->CountSuffix);
    runFooters(*v);
}

// The result says whether the search exists, not whether it worked: after a failed query the error
// has been shown and true is returned.
bool RunExplorerSearch(const QString& caption, const QString& option)
{
    const TExplorerView* v = FindExplorerView(caption);
    const TExplorerQuery* q = FindExplorerSearch(caption, option);
    if (!v || !q)
        return false;
    TADODataSet& ds = QnDataMod->ADOTLMainGridDataSet;
    // Both are needed: a column to limit and the ticked box. The same value goes into the text and
    // into the binding, so the two dates are bound exactly when they were written.
    const bool withRange = !q->RangeColumn.isEmpty() && FormChecked(kMainForm, QStringLiteral("chkDateRange"));
    TDataGrid* grid = mainGrid();
    if (v->GridHourglass)
        grid->setCursor(Qt::WaitCursor);
    try {
        EnsureConnected(ds); // the statement is written for the connection's engine
        prepare(*v, *q, withRange);
        OpenMainGridQuery();
    } catch (const EDatabaseError& e) {
        // The dataset is closed and the cursor restored before the dialog opens, so the user does
        // not face a wait cursor while the message stands.
        ds.Close();
        if (v->GridHourglass)
            grid->unsetCursor();
        MessageDlg(q->FailureText + e.Message, mtError, mbOK);
        return true;
    }
    if (v->GridHourglass)
        grid->unsetCursor();
    return true;
}

// Opens the statement already set on the dataset, so its text and parameters must be ready. The
// count goes to the simple status text here, whatever panel the view's list uses.
void OpenMainGridQuery()
{
    mainGrid()->SetDataSource(&QnDataMod->ADOTLMainGridDataSource);
    QnDataMod->ADOTLMainGridDataSet.Open();
    showCount(-1, QStringLiteral(" Record(s) found"));
}

void ReopenMainGrid()
{
    TADODataSet& ds = QnDataMod->ADOTLMainGridDataSet;
    // Without a command text no query has been set yet, so there is nothing to run again.
    if (ds.CommandText().isEmpty())
        return;
    try {
        // Closing and opening runs the same statement with the values bound before, which brings
        // in changed rows. Count, layout and footers are left as they are.
        ds.Close();
        ds.Open();
    } catch (const EDatabaseError& e) {
        ds.Close();
        MessageDlg(e.Message, mtError, mbOK);
    }
}

void RefreshMainGrid()
{
    // data/ knows no form: the published handler is reached by the form's and the slot's names.
    if (QWidget* main = FindFormOrNull(kMainForm))
        QMetaObject::invokeMethod(main, "btnMainrefreshClick", Qt::DirectConnection);
}

// Sets the texts only and opens nothing. Each statement selects a key and its description, and
// only the quotation statuses are sorted.
void TQnDataMod::SetSearchLookupCommands()
{
    ADOResStatusDataSet.SetCommandText(QStringLiteral("SELECT ResStatusIDLK, ResStatusLKDesc FROM QN_RESVSTATUSLOOOKUP"));
    ADOPayStatusDataSet.SetCommandText(QStringLiteral("SELECT PayStatusID, PayStatusDesc FROM QN_PAYSTATUSLOOKUP"));
    ADOBillStatusDataSet.SetCommandText(QStringLiteral("SELECT BillStatusID, BillStatusDesc FROM QN_BILLSTATUSLOOKUP"));
    ADOQuoteStatusDataSet.SetCommandText(
        QStringLiteral("SELECT QuoteStatusID, QuoteStatusDesc FROM QN_QUOTESTATUS ORDER BY UPPER(QuoteStatusDesc)"));
}

void SumMainGridFooters(const QStringList& fields)
{
    TDataGrid* grid = mainGrid();
    QVector<TGridFooter> footers;
    // A field gets a footer only when its column index is above zero; others are passed over
    // without an error, so the list may name fields that the current layout does not show. The
    // format gives two decimals, for example 1,234.50.
    for (const QString& field : fields)
        if (const int column = grid->ColumnOfField(field); column > 0)
            footers.append({column, TFooterKind::Sum, QStringLiteral("%.2n")});
    // Hands over the collected list even when it is empty, so the grid gets the new set in place
    // of an addition to the old one.
    grid->SetFooters(footers);
}

// ---- The named procedures

void ListRecentReservations() { runProcedure("ListRecentReservations"); }
// Each of these passes its own name as text, and the compiler does not compare it with the
// catalogue. Renaming a procedure means changing both places.
void ListGuests() { runProcedure("ListGuests"); }
void ListGuestsToday() { runProcedure("ListGuestsToday"); }
void ListUnbilledCheckIns() { runProcedure("ListUnbilledCheckIns"); }
void ListCheckOutBills() { runProcedure("ListCheckOutBills"); }
void ListOpenSundryBills() { runProcedure("ListOpenSundryBills"); }
void ListPayableReservations() { runProcedure("ListPayableReservations"); }
void ListUnallocatedPayments() { runProcedure("ListUnallocatedPayments"); }
void ListTodaysSundryPayments() { runProcedure("ListTodaysSundryPayments"); }
void ListRecentQuotes() { runProcedure("ListRecentQuotes"); }

// The searches read their input from the shared search globals, so those must be filled before the
// call. Failures are reported by RunExplorerSearch and not to the caller.
void SearchReservationsByDateRange() { runProcedure("SearchReservationsByDateRange"); }
void SearchReservationsByArrival() { runProcedure("SearchReservationsByArrival"); }
void SearchReservationsByDeparture() { runProcedure("SearchReservationsByDeparture"); }
void SearchReservationsBySurname() { runProcedure("SearchReservationsBySurname"); }
void SearchReservationsByNumber() { runProcedure("SearchReservationsByNumber"); }
void SearchReservationsByCity() { runProcedure("SearchReservationsByCity"); }
void SearchReservationsBySource() { runProcedure("SearchReservationsBySource"); }
void SearchReservationsByType() { runProcedure("SearchReservationsByType"); }
void SearchReservationsByStatus() { runProcedure("SearchReservationsByStatus"); }
void SearchReservationsWithCommission() { runProcedure("SearchReservationsWithCommission"); }
void SearchGuestsBySince() { runProcedure("SearchGuestsBySince"); }
void SearchGuestsByCompany() { runProcedure("SearchGuestsByCompany"); }
void SearchGuestsByNumber() { runProcedure("SearchGuestsByNumber"); }
void SearchGuestsBySurname() { runProcedure("SearchGuestsBySurname"); }
void SearchGuestsByType() { runProcedure("SearchGuestsByType"); }
void SearchGuestsByCity() { runProcedure("SearchGuestsByCity"); }
void SearchGuestsTodayAll() { runProcedure("SearchGuestsTodayAll"); }
void SearchGuestsTodayBySurname() { runProcedure("SearchGuestsTodayBySurname"); }
void SearchGuestsTodayByResvNo() { runProcedure("SearchGuestsTodayByResvNo"); }
void SearchGuestsTodayByStatus() { runProcedure("SearchGuestsTodayByStatus"); }
void SearchUnbilledByDateRange() { runProcedure("SearchUnbilledByDateRange"); }
void SearchUnbilledByNumber() { runProcedure("SearchUnbilledByNumber"); }
void SearchUnbilledByDeparture() { runProcedure("SearchUnbilledByDeparture"); }
void SearchUnbilledBySurname() { runProcedure("SearchUnbilledBySurname"); }
void SearchBillsByDateRange() { runProcedure("SearchBillsByDateRange"); }
void SearchBillsBySurname() { runProcedure("SearchBillsBySurname"); }
void SearchBillsByNumber() { runProcedure("SearchBillsByNumber"); }
void SearchBillsByStatus() { runProcedure("SearchBillsByStatus"); }
void SearchBillsByReservation() { runProcedure("SearchBillsByReservation"); }
void SearchSundryBillsByDateRange() { runProcedure("SearchSundryBillsByDateRange"); }
void SearchSundryBillsByStatus() { runProcedure("SearchSundryBillsByStatus"); }
void SearchPayableByDateRange() { runProcedure("SearchPayableByDateRange"); }
void SearchPayableBySurname() { runProcedure("SearchPayableBySurname"); }
void SearchPayableByNumber() { runProcedure("SearchPayableByNumber"); }
void SearchPaymentsByDateRange() { runProcedure("SearchPaymentsByDateRange"); }
void SearchPaymentsByPayer() { runProcedure("SearchPaymentsByPayer"); }
void SearchPaymentsByMethod() { runProcedure("SearchPaymentsByMethod"); }
void SearchPaymentsByStatus() { runProcedure("SearchPaymentsByStatus"); }
void SearchPaymentsByReservation() { runProcedure("SearchPaymentsByReservation"); }
void SearchPaymentAudit() { runProcedure("SearchPaymentAudit"); }
void SearchSundryPaymentsByDateRange() { runProcedure("SearchSundryPaymentsByDateRange"); }
void SearchSundryPaymentsByStatus() { runProcedure("SearchSundryPaymentsByStatus"); }
void SearchQuotesByDateRange() { runProcedure("SearchQuotesByDateRange"); }
void SearchQuotesBySurname() { runProcedure("SearchQuotesBySurname"); }
void SearchQuotesById() { runProcedure("SearchQuotesById"); }
void SearchQuotesByStatus() { runProcedure("SearchQuotesByStatus"); }
void SearchQuotesByValidity() { runProcedure("SearchQuotesByValidity"); }

// ---- Footers

void CalcReservationFooters() { runFooters(viewNamed("Manage Reservations")); }
// Unlike the reservation footers, these do not look at CurrentView: they work on whatever the main
// grid holds, so they should be called while their own view is loaded.
void CalcGuestsTodayFooters() { runFooters(viewNamed("Guests Today")); }
void CalcCreateBillFooters() { runFooters(viewNamed("Create Bill")); }
void CalcCheckoutFooters() { runFooters(viewNamed("Change and CheckOut")); }
void CalcSundryBillAdminFooters() { runFooters(viewNamed("Sundry Bill Admin")); }
void CalcCreatePaymentFooters() { runFooters(viewNamed("Create Payment")); }
// The payment and sundry-payment views sum the same column.
void CalcPaymentFooters() { runFooters(viewNamed("Manage Payments")); }

void CalcCommissionFooters()
{
    // The pointer is used without a test, so caption and option must stay exactly as in the
    // catalogue. These footers belong to the search: it sums ResvTotal alone, while its view also
    // sums the deposit.
    SumMainGridFooters(FindExplorerSearch(QStringLiteral("Manage Reservations"), QStringLiteral("Resv. with Commission"))
                           ->FooterFields);
}

void CalcPaymentAuditFooters()
{
    // Sums the payments and the bill totals, where the view itself sums only PayAmount. Here too
    // both texts must match the catalogue.
    SumMainGridFooters(FindExplorerSearch(QStringLiteral("Manage Payments"), QStringLiteral("Payment Audit"))->FooterFields);
}
