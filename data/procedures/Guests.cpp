// The guest procedures: each states its statement, parameters and texts; the frames of
// ProcedurePattern and DocumentNumbers do the rest.
#include "Guests.h"

#include "AuditTrail.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "LikePattern.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusWords.h"
#include "DeskClock.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>

// The procedures here only read these five values, through profileParams, and never reset them.
// Whoever calls InsertGuest or UpdateGuest sets them first, because what an earlier guest left in
// them would otherwise be written to the next row.
QString GuestRecAlertFlag;
QString GuestRecAlertReason;
QString GuestRecAccNo;
QString GuestRecTaxNo;
QString GuestRecRoomPref;
// Outcome of the last InsertGuest or UpdateGuest. Both clear it on entry and set it only once the
// row is written, so a refused reference or a failed statement leaves it false. DeleteGuest does
// not touch it.
bool GuestSaveOk = false;

namespace {

// The forms' object names, by which the controls are looked up at run time. Renaming a form in the
// designer without changing these breaks the lookups, and the compiler cannot notice it.
const QString kGuestForm = QStringLiteral("frmCreateQuendle");
const QString kQuickSearchForm = QStringLiteral("frmQuendleQuickSearch");

QString field(const char* control)
{
    return FormEditText(kGuestForm, QString::fromLatin1(control));
}

// Used for the text that is searched or sorted on, such as surname, company and city. A leading
// blank typed by mistake would otherwise be stored and could keep the row out of a "starts with"
// search.
QString trimmedField(const char* control)
{
    return field(control).trimmed();
}

// The key of the row picked in a lookup box: the item's data.
QString pickedKey(const char* control)
{
    // With nothing picked, Qt's currentData is an invalid QVariant and the key becomes an empty
    // string. InsertGuest relies on that: it passes the keys to referencesResolved before anything
    // is written.
    return FormControl<QComboBox>(kGuestForm, QString::fromLatin1(control))->currentData().toString();
}

// The row an audit row of a guest event names: no room, no status, no amount.
TAuditRow guestAuditRow(const QString& action, const QString& docNo)
{
    // Room and amount are blanked after the context has filled the row, so a value belonging to
    // some earlier reservation or payment is not logged against the guest. The status is kept out
    // by the empty third argument.
    TAuditRow row = AuditRowFromContext(action, docNo, QString());
    row.RoomNo.clear();
    row.Amount = 0;
    return row;
}

// The columns the insert and the update write after the names, in the table's order; the key
// columns differ and are bound by the caller.
TParamValues profileParams(const QString& firstName)
{
    // The names here must match the placeholders in both the INSERT and the UPDATE, so a new guest
    // column means a change in three places. The first name comes from the caller because
    // InsertGuest needs the same text again for SelectedGuestName. PGuestDate takes the current
    // time on both paths and so moves with every save, while GuestSince is bound by the insert
    // alone.
    return {{"PGuestFirstName", firstName},
            {"PGuestSurname", trimmedField("edtGuestSurname")},
            {"PGuestOccup", field("edtGuestOccupation")},
            {"PGuestCo", trimmedField("edtGuestCompany")},
            {"PGuestAdd1", field("edtGuestAdd1")},
            {"PGuestAdd2", field("edtGuestAdd2")},
            {"PGuestCity", trimmedField("edtGuestCity")},
            {"PGuestState", field("edtGuestState")},
            {"PGuestCountry", field("edtGuestCountry")},
            {"PGuestPostCode", field("edtPostCode")},
            {"PGuestPassNr", field("edtGuestPassNo")},
            {"PGuestCarReg", field("edtCarReg")},
            {"PGuestTel", field("edtGuestTel")},
            {"PGuestFax", field("edtGuestFaxNo")},
            {"PGuestMobFon", field("edtMobilNo")},
            {"PGuestEMail", field("edtEMail")},
            {"PGuestPref", field("edtGuestPref")},
            {"PGuestRating", field("edtGuestRating")},
            {"PGuestSex", FormComboText(kGuestForm, "cboSex")},
            {"PGuestIDNr", field("edtGuestID")},
            {"PGuestDate", Now()},
            {"PGuestNotes", trimmedField("memGuestNotes")},
            {"PGuestAlertFlag", GuestRecAlertFlag},
            {"PGuestAlertReason", GuestRecAlertReason},
            {"PGuestAccNo", GuestRecAccNo},
            {"PGuestTaxNo", GuestRecTaxNo},
            {"PGuestRoomPref", GuestRecRoomPref}};
}

// Leaves the dataset ready but does not run it; the caller follows with ExecSQL. The order
// matters: the old result is closed before the text changes, and values are bound after SetSQL
// because the parameters belong to the new statement.
void prepareStatement(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    q.Close();
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
}

// The three references a guest row needs; an unresolved one refuses the write, naming it.
bool referencesResolved(const QString& title, const QString& nation, const QString& type)
{
    // The checks run left to right and stop at the first failure, so a form with both title and
    // type missing names just the title, and the type on the next attempt.
    return KeyLocated(title, QStringLiteral("Guest title")) && KeyLocated(nation, QStringLiteral("Guest nationality"))
        && KeyLocated(type, QStringLiteral("Guest type"));
}

TDataGrid* guestFormGrid(const char* name)
{
    return FormControl<TDataGrid>(kGuestForm, QString::fromLatin1(name));
}

// Shared by the guest form's history page and the guest history form: one row per bill.
const QString kGuestHistorySql = QStringLiteral(
    "SELECT GuestSurname, GuestFirstName, GuestAdd1, GuestCity, BillNo, BillValueSpent, ResvGuestNoFK, ResvDateArrive, "
    "ResvDateDepart, ResvTotalNights, BillGuestName, BillGuestNoFK, BillStatus, BillRoomNo, BillSplitFlag, ResvAdults, "
    "ResvChild, ResvComments, ResvTotal, ResvNo "
    "FROM qn_RESERVA INNER JOIN qn_BILLHEADER ON BillResvNoFK = ResvNo INNER JOIN qn_GUESTS ON ResvGuestNoFK = GuestNo "
    "WHERE GuestNo = :PGuestNo ORDER BY UPPER(ResvNo) DESC, UPPER(BillNo)");

// Shared by two grids that differ only in the bill column's heading and the room column's width:
// "Invoice #" and 150 on the guest form, "Bill #" and 100 on the history form. Every field named
// here has to be selected by kGuestHistorySql.
QVector<TGridColumn> historyColumns(const QString& billHeader, int roomWidth)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"ResvNo", "Resv #", Qt::AlignLeft | Qt::AlignVCenter, 80},
            {"ResvDateArrive", "Arrival", Qt::AlignLeft | Qt::AlignVCenter, 95},
            {"ResvDateDepart", "Departure", Qt::AlignLeft | Qt::AlignVCenter, 95},
            {"ResvTotalNights", "Nights", Qt::AlignCenter, 45, 0},
            {"BillGuestNoFK", "Guest #", Qt::AlignLeft | Qt::AlignVCenter, 75},
            {"BillGuestName", "Name", Qt::AlignLeft | Qt::AlignVCenter, 150},
            {"BillNo", billHeader, Qt::AlignLeft | Qt::AlignVCenter, 80},
            {"BillSplitFlag", "Split", Qt::AlignLeft | Qt::AlignVCenter, 45},
            {"BillStatus", "Status", Qt::AlignLeft | Qt::AlignVCenter, 165},
            {"BillValueSpent", "Total Spent", right, 100, 2},
            {"BillRoomNo", "Room #", Qt::AlignLeft | Qt::AlignVCenter, roomWidth}};
}

// Footers are tied to columns by field name, so both names must stay among those in
// historyColumns. Both history grids use this list.
const QVector<TGridFooter> kHistoryFooters{{QStringLiteral("ResvTotalNights"), TFooterKind::Sum, "%d"},
                                           {QStringLiteral("BillValueSpent"), TFooterKind::Sum, "%.2n"}};

// The quick search's nine columns; the searches keep them.
void setQuickSearchColumns(TDataGrid* grid)
{
    // The fields come from kQuickSearchColumns, so a new column has to be selected there as well.
    // GuestTel is selected there but has no column here.
    grid->SetColumns({{"GuestSince", "Guest Since"},
                      {"GuestNo", "Guest #"},
                      {"GuestFirstName", "Name"},
                      {"GuestSurname", "Surname"},
                      {"GuestAdd1", "Address1"},
                      {"GuestCity", "Town/City"},
                      {"GuestState", "County/State", Qt::AlignLeft | Qt::AlignVCenter, 200},
                      {"GuestCo", "Company"},
                      {"GuestPref", "Prefernce"}});
}

// Ends with a blank because the callers append their WHERE and ORDER BY directly to it.
const QString kQuickSearchColumns = QStringLiteral(
    "SELECT GuestNo, GuestFirstName, GuestSurname, GuestAdd1, GuestCity, GuestState, GuestTel, GuestCo, GuestSince, "
    "GuestPref FROM qn_GUESTS ");

// Called only after a successful load, when the dataset is open and has a count to give. After a
// failed load the label keeps its previous text.
void showQuickSearchCount()
{
    SetFormEditText(kQuickSearchForm, "lblTotal", QString::number(dm().ADOQuickSearchDataSet.RecordCount()));
}

// column is one of the four fixed column names, never a value.
void quickSearch(const QString& column, const QString& param, const QString& errorPrefix)
{
    // The four quick searches differ only in column, parameter name and error text; all of them
    // match the start of the column against the global SearchValue, which has to be set
    // beforehand. The column goes into the statement as text because SQL cannot bind an
    // identifier, while the searched value is always bound.
    TDataGrid* grid = FormControl<TDataGrid>(kQuickSearchForm, "grdQuickSearch");
    dm().ADOQuickSearchDataSet.Close();
    setQuickSearchColumns(grid); // the same nine columns as the default list
    // The order is written as an expression of the date: the column's prefix index finds the few
    // rows, and SQLite would otherwise read every guest through the date's index to save sorting them.
    try {
        // The engine has to be known before the SQL can be written, so the connection is made here
        // and not left to LoadGrid. If that fails, the message appears with the search's own
        // prefix and the dataset stays closed.
        EnsureConnected(dm().ADOQuickSearchDataSet); // the statement is written for its engine
    } catch (const EDatabaseError& e) {
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        return;
    }
    // The range gives a lower and an upper bound for the upper-cased prefix, which lets an index
    // narrow the rows; the LIKE pattern is bound in either case.
    const TUpperPrefixRange range = UpperPrefixRange(SearchValue, dm().ADOQuickSearchDataSet.Connection->Backend());
    QVector<QPair<QString, QVariant>> params{{param, LikeStartsWith(SearchValue)}};
    // The two bounds are bound under the same condition that is passed to UpperStartsWithSql
    // below. The two must agree: otherwise the statement would hold placeholders without values,
    // or values would be bound to names it does not contain.
    if (!range.IsEmpty())
        params += {{PrefixLowParam(param), range.Low}, {PrefixHighParam(param), range.High}};
    // COALESCE of a column with itself yields the same value and so the same order as the plain
    // column. Being an expression, it cannot be served by the index on GuestSince, which is the
    // whole point; simplifying it would undo that.
    if (LoadGrid(dm().ADOQuickSearchDataSet, dm().QuickSearchDataSource, grid,
                 kQuickSearchColumns + "WHERE "
                     + UpperStartsWithSql(dm().ADOQuickSearchDataSet.Connection->Backend(), column, param, !range.IsEmpty())
                     + " ORDER BY COALESCE(GuestSince, GuestSince) DESC, UPPER(GuestNo) DESC",
                 params, errorPrefix))
        showQuickSearchCount();
}

} // namespace

// =============================================================================================
// Guest rows
// =============================================================================================

void InsertGuest()
{
    // The keys are taken from the items picked in the three boxes and checked before a number is
    // drawn, so an incomplete form does not use up a guest number. CreateNumberedDocument then
    // supplies the number and calls back twice: once to insert the row under it, once to write the
    // audit row.
    GuestSaveOk = false;
    const QString title = pickedKey("cboGuestTitle");
    const QString nation = pickedKey("cboGuestNation");
    const QString type = pickedKey("cboGuestType");
    if (!referencesResolved(title, nation, type))
        return;
    const QString firstName = trimmedField("edtGuestName");
    const QString surname = trimmedField("edtGuestSurname");
    int inserted = 0;
    const QString number = CreateNumberedDocument(
        dm().SeqNoQuery, kCounterGuest, PrefixGuestNo,
        {QStringLiteral("Success - Guest Number "), QStringLiteral("Failure - by guest creation - sequence number skipped. "),
         QStringLiteral("Problem by Guest creation. Details: "), true, false},
        [&](const QString& guestNo) {
            // The number exists only inside this callback, so the key is bound here together with
            // the columns the update does not share in the same way. GuestSince is stored as
            // midnight of the desk's date, without a time of day; LoadDefaultGuestList compares
            // against it on that basis.
            TParamValues params{{"PGuestNo", guestNo}};
            params += profileParams(firstName);
            params += {{"PGuestTitleID", title},
                       {"PGuestNatID", nation},
                       {"PGuestTypeID", type},
                       {"PGuestSince", QDateTime(DeskToday(), QTime(0, 0))}};
            // The audit row is built from shared context, so the name goes in before the audit
            // callback runs.
            AuditGuestName = surname;
            prepareStatement(dm().GuestQuery,
                 QStringLiteral(
                     "INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestOccup, GuestCo, GuestAdd1, GuestAdd2, "
                     "GuestCity, GuestState, GuestCountry, GuestPostCode, GuestTitleID, GuestNatID, GuestTypeID, GuestPassNr, "
                     "GuestCarReg, GuestTel, GuestFax, GuestMobFon, GuestEMail, GuestPref, GuestSince, GuestRating, GuestSex, "
                     "GuestIDNr, GuestDate, GuestNotes, GuestAlertFlag, GuestAlertReason, GuestAccNo, GuestTaxNo, GuestRoomPref) "
                     "VALUES (:PGuestNo, :PGuestFirstName, :PGuestSurname, :PGuestOccup, :PGuestCo, :PGuestAdd1, :PGuestAdd2, "
                     ":PGuestCity, :PGuestState, :PGuestCountry, :PGuestPostCode, :PGuestTitleID, :PGuestNatID, :PGuestTypeID, "
                     ":PGuestPassNr, :PGuestCarReg, :PGuestTel, :PGuestFax, :PGuestMobFon, :PGuestEMail, :PGuestPref, "
                     ":PGuestSince, :PGuestRating, :PGuestSex, :PGuestIDNr, :PGuestDate, :PGuestNotes, :PGuestAlertFlag, "
                     ":PGuestAlertReason, :PGuestAccNo, :PGuestTaxNo, :PGuestRoomPref)"),
                 params);
            dm().GuestQuery.ExecSQL();
            // Kept in the outer variable as well as returned, because the test after the call
            // needs the row count and CreateNumberedDocument hands back only the number.
            inserted = dm().GuestQuery.RowsAffected();
            return inserted;
        },
        [](const QString& guestNo) { WriteAuditRow(dm().QNQuery, guestAuditRow(QStringLiteral("Guest master created"), guestNo)); });
    // Both conditions are needed: a document number came back, and the insert reported at least
    // one row.
    if (!number.isEmpty() && inserted > 0) {
        GuestSaveOk = true;
        // The new guest becomes the selected one, so a FetchGuest, a DeleteGuest or a grid load
        // that follows works on this row.
        SelectedGuestNo = number;
        SelectedGuestName = firstName + ' ' + surname;
    }
}

// Reads the guest in SelectedGuestNo into GuestQuery, where the caller picks up the fields.
// Insert, update, in-use check and delete run on the same dataset and replace its statement, so
// the fields must be read before any of them is called. Title, nationality and type arrive as
// descriptions, not as keys.
bool FetchGuest()
{
    // Left joins: a guest whose title, nationality or type row has gone is still found, with an
    // empty description the form then asks for.
    return RunFetch(dm().GuestQuery,
                    QStringLiteral(
                        "SELECT GuestNo, GuestFirstName, GuestSurname, GuestOccup, GuestCo, GuestAdd1, GuestAdd2, GuestCity, GuestState, "
                        "GuestCountry, GuestPostCode, GuestPassNr, GuestCarReg, GuestTel, GuestFax, GuestMobFon, GuestEMail, GuestPref, "
                        "GuestSince, GuestRating, GuestSex, GuestIDNr, GuestTypeDesc, GuestTitleDesc, GuestNatDesc, GuestNotes, "
                        "GuestAlertFlag, GuestAlertReason, GuestAccNo, GuestTaxNo, GuestRoomPref "
                        "FROM qn_GUESTS LEFT OUTER JOIN qn_GuestTitle ON qn_GuestTitle.GuestTitleID = qn_GUESTS.GuestTitleID "
                        "LEFT OUTER JOIN qn_GuestNation ON qn_GuestNation.GuestNatID = qn_GUESTS.GuestNatID "
                        "LEFT OUTER JOIN qn_GuestType ON qn_GuestType.GuestTypeID = qn_GUESTS.GuestTypeID "
                        "WHERE GuestNo = :PGuestNo"),
                    {{"PGuestNo", SelectedGuestNo}}, QStringLiteral("Problem while fetching guest. Details: "));
}

void UpdateGuest()
{
    GuestSaveOk = false;
    // Unlike the insert, the update takes its three keys from the shared selection variables.
    // These lookups must run before the check below, or the keys of an earlier lookup would be
    // tested and written.
    LocateGuestTypeId();
    LocateGuestTitleId();
    LocateGuestNationId();
    if (!referencesResolved(GuestTitleSelId, GuestNationSelId, GuestTypeSelId))
        return;
    // The row to change is named by the form's number box and not by SelectedGuestNo. An empty or
    // blank number is refused here, before any statement is prepared.
    const QString guestNo = field("edtGuestNo");
    if (!KeyLocated(guestNo.trimmed(), QStringLiteral("Guest number")))
        return;
    TParamValues params = profileParams(field("edtGuestName"));
    // GuestSince is absent from both this list and the statement, so an update keeps the date the
    // guest was created.
    params += {{"PGuestTitleID", GuestTitleSelId},
               {"PGuestNatID", GuestNationSelId},
               {"PGuestTypeID", GuestTypeSelId},
               {"PGuestNo", guestNo}};
    // Set before the write because guestAuditRow, called inside the unit, builds its row from this
    // context and takes AuditDocNo as its document number.
    AuditGuestName = trimmedField("edtGuestSurname");
    AuditDocNo = guestNo;
    // Two flags, because neither is enough alone. This one shows that the UPDATE hit a row, but it
    // is set before the audit write and before the unit ends; the unit's own result shows whether
    // the whole of it went through.
    bool changed = false;
    const bool committed = RunWriteUnit(dm().GuestQuery, QStringLiteral("Problem by Guest Update . Details: "), [&](TCustomADODataSet& q) {
        prepareStatement(q,
             QStringLiteral(
                 "UPDATE qn_GUESTS SET GuestFirstName = :PGuestFirstName, GuestSurname = :PGuestSurname, "
                 "GuestOccup = :PGuestOccup, GuestCo = :PGuestCo, GuestAdd1 = :PGuestAdd1, GuestAdd2 = :PGuestAdd2, "
                 "GuestCity = :PGuestCity, GuestState = :PGuestState, GuestCountry = :PGuestCountry, "
                 "GuestPostCode = :PGuestPostCode, GuestTitleID = :PGuestTitleID, GuestNatID = :PGuestNatID, "
                 "GuestTypeID = :PGuestTypeID, GuestPassNr = :PGuestPassNr, GuestCarReg = :PGuestCarReg, GuestTel = :PGuestTel, "
                 "GuestFax = :PGuestFax, GuestMobFon = :PGuestMobFon, GuestEMail = :PGuestEMail, GuestPref = :PGuestPref, "
                 "GuestRating = :PGuestRating, GuestSex = :PGuestSex, GuestIDNr = :PGuestIDNr, GuestDate = :PGuestDate, "
                 "GuestNotes = :PGuestNotes, GuestAlertFlag = :PGuestAlertFlag, GuestAlertReason = :PGuestAlertReason, "
                 "GuestAccNo = :PGuestAccNo, GuestTaxNo = :PGuestTaxNo, GuestRoomPref = :PGuestRoomPref "
                 "WHERE GuestNo = :PGuestNo"),
             params);
        q.ExecSQL();
        // No row matches when the number is not in the table, for instance because another desk
        // has deleted the guest since the form was filled. Returning here skips the audit row, so
        // a change that did not happen is not logged.
        if (q.RowsAffected() <= 0)
            return TUnitReport{QStringLiteral("Failure - by guest update. "), -1};
        changed = true;
        // Runs on QNQuery and not on q, so the guest statement and its result are left alone.
        WriteAuditRow(dm().QNQuery, guestAuditRow(QStringLiteral("Updated Guest Master"), AuditDocNo));
        return TUnitReport{QStringLiteral("Success - Guest Number ") + guestNo + QStringLiteral(" was updated."), 0};
    });
    GuestSaveOk = committed && changed;
}

void CheckGuestInUse()
{
    // A guest counts as in use if either table names them. Both are asked because a bill carries
    // its own guest number: someone with no reservation but one bill made out to them is still in
    // use. The answer can be out of date by the time of the delete, which is why DeleteGuest tests
    // again.
    GuestInUse = false;
    GuestInUse = AnyOf(FindReferences(dm().GuestQuery, SelectedGuestNo,
                                      {{"SELECT ResvNo, ResvGuestNoFK FROM qn_RESERVA WHERE ResvGuestNoFK = :PGuestNo", "PGuestNo"},
                                       {"SELECT BillGuestNoFK FROM qn_BILLHEADER WHERE BillGuestNoFK = :PGuestNo", "PGuestNo"}}));
}

void DeleteGuest()
{
    // One local copy serves the check, the statement and the report, so all three name the same
    // guest even if the selection changes in between.
    const QString guestNo = SelectedGuestNo;
    if (!KeyLocated(guestNo.trimmed(), QStringLiteral("Guest number")))
        return;
    AuditDocNo = guestNo;
    RunWriteUnit(dm().GuestQuery, QStringLiteral("Problem deleting guest - Details: "), [&](TCustomADODataSet& q) {
        // The in-use check is repeated inside the delete: another desk may have just booked the guest.
        prepareStatement(q,
                         QStringLiteral("DELETE FROM qn_GUESTS WHERE GuestNo = :PGuestNo "
                                        "AND NOT EXISTS (SELECT 1 FROM qn_RESERVA WHERE ResvGuestNoFK = :PResvGuestNo) "
                                        "AND NOT EXISTS (SELECT 1 FROM qn_BILLHEADER WHERE BillGuestNoFK = :PBillGuestNo)"),
                         {{"PGuestNo", guestNo}, {"PResvGuestNo", guestNo}, {"PBillGuestNo", guestNo}});
        // Check and delete are a single statement, so one reservation or one bill for the guest
        // makes it remove nothing. The number is bound three times because each place in the
        // statement has its own parameter name.
        q.ExecSQL();
        const int rows = q.RowsAffected();
        // Zero rows can mean that the guest is already gone or that a reservation or bill refers
        // to them; the count cannot tell which, and the message is the same for both. No audit row
        // is written.
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Failure - retry delete action"), -1};
        // Create and update keep the shift user that the context supplies. A deletion is logged
        // under the system shift user's id instead, with the logon name beside it.
        TAuditRow row = guestAuditRow(QStringLiteral("Deleted Guest Master"), AuditDocNo);
        row.ShiftUserId = kSystemShiftUser;
        row.ShiftUserName = LogonId;
        WriteAuditRow(dm().QNQuery, row);
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QStringLiteral(" record affected - guest: ")
                               + guestNo + QStringLiteral(" deleted"),
                           0};
    });
}

// =============================================================================================
// Quick search
// =============================================================================================

void LoadDefaultGuestList()
{
    // GuestSince is stored as midnight and the comparison is a strict "greater than", so the day
    // exactly 120 days back is left out. On 30 June the bound is 2 March 00:00: a guest created on
    // 2 March is missing, and one created on 3 March is the oldest listed.
    TDataGrid* grid = FormControl<TDataGrid>(kQuickSearchForm, "grdQuickSearch");
    dm().ADOQuickSearchDataSet.Close();
    setQuickSearchColumns(grid);
    // Created after midnight 120 days ago.
    if (LoadGrid(dm().ADOQuickSearchDataSet, dm().QuickSearchDataSource, grid,
                 kQuickSearchColumns + "WHERE GuestSince > :PGuestSince ORDER BY GuestSince DESC, UPPER(GuestNo) DESC",
                 {{"PGuestSince", QDateTime(DeskToday().addDays(-120), QTime(0, 0))}},
                 QStringLiteral("Query by Guest since failed - retry. Details: ")))
        showQuickSearchCount();
}

void QuickSearchGuestsBySurname()
{
    quickSearch("GuestSurname", "PGuestSurname", QStringLiteral("Query by Guest Surname failed - retry. Details: "));
}

void QuickSearchGuestsByFirstName()
{
    quickSearch("GuestFirstName", "PGuestFirstName", QStringLiteral("Query by Guest firstname failed - retry. Details: "));
}

void QuickSearchGuestsByCity()
{
    // The lower-case "c" in the parameter name has no effect, since placeholder and binding are
    // both made from this one string.
    quickSearch("GuestCity", "PGuestcity", QStringLiteral("Query by Guest city failed - retry. Details: "));
}

void QuickSearchGuestsByCompany()
{
    quickSearch("GuestCo", "PGuestCo", QStringLiteral("Query by Guest company failed - retry. Details: "));
}

// =============================================================================================
// The guest form's grids
// =============================================================================================

void SetupGuestPastStaysGridColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The fields are those selected in LoadGuestPastStaysGrid. ResvTotal is selected there too but
    // not shown.
    guestFormGrid("grdGuestRooms")
        ->SetColumns({{"ResvNo", "Resv #", left, 80},
                      {"ResvDate", "Resv Date", left, 80},
                      {"AllocRoomNo", "Room #", left, 80},
                      {"ResvDateArrive", "Stayed From", left, 90},
                      {"ResvDateDepart", "Stayed To", left, 90},
                      {"AllocRateAdult", "Adult Rate", right, 90, 2},
                      {"AllocRateChild", "Child Rate", right, 90, 2},
                      {"AllocGuestName", "Guest Name Used", left, 120}});
}

void SetupGuestHistoryGridColumns()
{
    TDataGrid* grid = guestFormGrid("grdGuestHistory");
    grid->SetColumns(historyColumns(QStringLiteral("Invoice #"), 150));
    grid->SetFooters(kHistoryFooters);
}

void SetupGuestConsumptionGridColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    TDataGrid* grid = guestFormGrid("grdGuestConsump");
    grid->SetColumns({{"BillLineBillNo", "Invoice #", left, 100},
                      {"BillLineDate", "Date", left, 100},
                      {"BillLineServDesc", "Service", left, 314},
                      {"BillLineQty", "Qty.", Qt::AlignCenter, 50, 0},
                      {"BillLineTotalAmount", "Amount Spent", Qt::AlignRight | Qt::AlignVCenter, 130, 2}});
    // Sums the amount alone. LoadGuestConsumptionGrid filters payment lines out, so the total
    // stands for what was consumed.
    grid->SetFooters({{QStringLiteral("BillLineTotalAmount"), TFooterKind::Sum, "%.2n"}});
}

void LoadGuestPastStaysGrid()
{
    // The join gives one row per allocated room: a reservation with two rooms takes two lines, and
    // one without an allocation does not appear. The stored status is trimmed and upper-cased
    // before it is compared, so " checked-out " still counts as "Checked-Out".
    dm().ADOGuestPrefRoomDataSet.Close();
    SetupGuestPastStaysGridColumns();
    LoadGrid(dm().ADOGuestPrefRoomDataSet, dm().ADOGuestPrefRoomDataSource, guestFormGrid("grdGuestRooms"),
             QStringLiteral("SELECT ResvNo, ResvDate, ResvTotal, AllocRoomNo, ResvDateArrive, ResvDateDepart, AllocRateAdult, "
                            "AllocRateChild, AllocGuestName FROM qn_RESERVA INNER JOIN QN_ROOMALLOC ON ResvNo = AllocResvNo "
                            "WHERE ResvGuestNoFK = :PGuestNo AND UPPER(TRIM(ResvStatus)) = UPPER(:PResvStatus) "
                            "ORDER BY UPPER(ResvNo) DESC, UPPER(AllocRoomNo)"),
             {{"PGuestNo", SelectedGuestNo}, {"PResvStatus", QStringLiteral("Checked-Out")}},
             QStringLiteral("Fetch Guest past Accommodation failed - retry. Details: "));
}

void LoadGuestHistoryGrid()
{
    // The rows are chosen by the reservation's guest, not by the bill's. If guest A's reservation
    // is split into one bill for A and one for B, both show here; a bill for A on B's reservation
    // does not. Reservations without a bill are dropped by the inner join.
    dm().ADOGuestHistoryDataSet.Close();
    SetupGuestHistoryGridColumns();
    TDataGrid* grid = guestFormGrid("grdGuestHistory");
    if (LoadGrid(dm().ADOGuestHistoryDataSet, dm().GuestHistoryDataSource, grid, kGuestHistorySql,
                 {{"PGuestNo", SelectedGuestNo}}, QStringLiteral("Guest History Query failed  - retry. Details: ")))
        grid->horizontalHeader()->setStretchLastSection(true);
}

void LoadGuestConsumptionGrid()
{
    // Here the bill's own guest decides, unlike in the history grid, and only bills with the paid
    // status count. The COALESCE keeps lines whose service type is NULL: comparing NULL with <>
    // gives NULL, which WHERE treats as no match, whereas the empty string it is turned into
    // differs from the payment service and passes.
    dm().ADOGuestConsumptionDataSet.Close();
    SetupGuestConsumptionGridColumns();
    // A line without a service type is no payment line.
    LoadGrid(dm().ADOGuestConsumptionDataSet, dm().ADOGuestConsumptionDataSource, guestFormGrid("grdGuestConsump"),
             QStringLiteral("SELECT BillLineBillNo, BillLineDate, BillLineServDesc, BillLineQty, BillLineTotalAmount "
                            "FROM qn_BILLHEADER INNER JOIN QN_BILLLINES ON BillNo = BillLineBillNo "
                            "WHERE BillGuestNoFK = :PGuestNo AND UPPER(TRIM(BillStatus)) = UPPER(:PBillStatus) "
                            "AND UPPER(TRIM(COALESCE(BillLineServTypeID, ''))) <> UPPER(:PServId) "
                            "ORDER BY UPPER(BillNo) DESC, BillLineDate"),
             {{"PGuestNo", SelectedGuestNo}, {"PBillStatus", kBillPaid}, {"PServId", kPaymentService}},
             QStringLiteral("Guest Consumption Query failed  - retry. Details: "));
}

// =============================================================================================
// Guest history and reservation summary
// =============================================================================================

bool LoadGuestHistoryFormGrid()
{
    // Runs the same statement as LoadGuestHistoryGrid but on its own dataset and data source, so
    // the history form and the guest form's page can be open together without closing each other's
    // rows. The result tells the caller whether the load succeeded.
    TDataGrid* grid = FormControl<TDataGrid>("frmGuestHistory", "grdGuestHistory");
    dm().ADOQnHistoryDataSet.Close();
    grid->SetColumns(historyColumns(QStringLiteral("Bill #"), 100));
    grid->SetFooters(kHistoryFooters);
    return LoadGrid(dm().ADOQnHistoryDataSet, dm().QnHistoryDataSource, grid, kGuestHistorySql, {{"PGuestNo", SelectedGuestNo}},
                    QStringLiteral("Guest History Query failed  - retry. Details: "));
}

bool LoadReservationSummaryGrid()
{
    TDataGrid* grid = FormControl<TDataGrid>("frmResSummary", "grdResSummary");
    dm().ADOResSummaryDataSet.Close();
    // This grid shows no sums, so footers left from an earlier setup are removed before the
    // columns are set.
    grid->ClearFooters();
    grid->SetColumns({{"ResvNo", "Resv #"},
                      {"ResvDate", "Resv Date"},
                      {"ResvDateArrive", "Arrival Date"},
                      {"ResvDateDepart", "Departure Date"},
                      {"ResvAdults", "Adults"},
                      {"ResvChild", "Children"},
                      {"ResvTotal", "Amount", Qt::AlignRight | Qt::AlignVCenter, 0, 2},
                      {"ResvStatus", "Status", Qt::AlignLeft | Qt::AlignVCenter, 165}});
    // Lists the guest's reservations whatever their status, unlike the past-stays grid, which
    // takes only those checked out. The guest's name and address are selected without having a
    // column, so they can be read from the open dataset.
    return LoadGrid(dm().ADOResSummaryDataSet, dm().ResSummaryDataSource, grid,
                    QStringLiteral("SELECT ResvNo, ResvDate, ResvGuestNoFK, ResvDateArrive, ResvDateDepart, ResvAdults, ResvChild, "
                                   "ResvTotal, ResvStatus, GuestFirstName, GuestSurname, GuestAdd1, GuestCity "
                                   "FROM qn_RESERVA INNER JOIN qn_GUESTS ON GuestNo = ResvGuestNoFK "
                                   "WHERE ResvGuestNoFK = :PGuestNo ORDER BY UPPER(ResvNo) DESC"),
                    {{"PGuestNo", SelectedGuestNo}}, QStringLiteral("Reservation summary fetch failed - retry. Details: "));
}
