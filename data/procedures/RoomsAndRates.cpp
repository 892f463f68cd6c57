// The priced reference data's procedures: each states its statement, parameters and texts; the
// frames of ProcedurePattern do the rest.
#include "RoomsAndRates.h"

#include "FormLookup.h"
#include "GlobalText.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"

#include <QComboBox>

// Writes, fetches and checks for rooms, room rates, tax rates, services and currencies, each as
// one SQL statement on a query of the shared data module. Input arrives through the global buffers
// below, except that tax rates and most service columns are read straight from their dialogs. A
// write first lets KeyLocated refuse a bad key, then binds its parameters and hands the statement
// to RunWrite or RunWriteUnit, which handle the transaction and messages. Checks answer through
// global flags, and the writes do not consult them, so a caller runs the matching check before it
// inserts or deletes.
QString RoomMode;
// The number the duplicate check tests. The insert stores RoomRecNo instead, so a caller must put
// the same number in both for the check to cover the write.
QString RoomNewNo;
QString RoomRecNo;
QString RoomRecTypeIdFK;
QString RoomRecDesc;
int RoomRecSleeps = 0;
QString RoomRecTelExt;
QString RoomRecName;
QString RoomRecLongText;
QString RoomRecImage1;
QString RoomRecImage2;
// Stored as it stands, without trimming; FetchRoomsForBrochure picks rooms where this is exactly
// "Y".
QString RoomRecPrintBroch;
QString RoomRecFloorNo;
QString RoomRecBedType;
QString RoomRecBedNo;

QString RateMode;
// The picked rate, used by the delete and the in-use check. Insert and update take their key from
// RateRecId, and the duplicate check takes RateNewId.
QString RateSelId;
QString RateNewId;
QString RateRecId;
QString RateRecDesc;
// The four amounts may hold more decimals than are stored; rateColumns rounds them while binding
// and leaves these variables unchanged.
double RateRecAdult = 0;
double RateRecChild = 0;
double RateRecStoAdult = 0;
double RateRecStoChild = 0;
QString RateRecZero;
bool RateRecActive = true;
QDate RateRecFromDate;
QDate RateRecToDate;
QString RateRecSeasonId;
QString RateRecNotes;

QString TaxRateMode;
// Key of the existing tax rate for update, delete and the in-use check; a new one travels in
// TaxRateNewKey. Description, percentage and external code have no buffer because the writers read
// them from the dialog.
QString TaxRateSelKey;
QString TaxRateNewKey;

// The exact text "UPDATE" lets CheckServiceExists pass over the service being edited; with any
// other value every match counts as a duplicate.
QString ServiceMode;
QString ServiceSelGuid;
QString ServiceSelId;
QString ServiceSelDesc;
QString ServiceNewDesc;
// Read by the update and the duplicate check. InsertService takes its group from the dialog's
// combo box, so before an insert this must hold the same group or the check looks in another one.
QString ServiceNewGroupGuid;
QString ServiceOrigDesc;

// CheckCurrencyInUse raises this and does not lower it, so the caller resets it before each check.
bool CurrencyInUse = false;

namespace {

// Form and control names are looked up as strings at run time, so renaming a dialog or one of its
// controls means changing the text here as well; the compiler will not notice.
const QString kTaxDialog = QStringLiteral("frmSetupTaxRateDetails");
const QString kServiceDialog = QStringLiteral("frmSetupServiceDetails");

// "Success - " + count + ending on one sink, the failure text on another. A write that changed no
// row committed but did not happen: the dialog keeps what was typed.
TUnitReport countedReport(int rows, const QString& ending, int successPanel, const QString& failure, int failurePanel)
{
    // With rows 1 and the ending " record updated " the text becomes "Success - 1 record updated
    // "; the ending brings its own leading blank.
    if (rows > 0)
        return {QStringLiteral("Success - ") + QString::number(rows) + ending, successPanel};
    // The unit returns normally on this path, without an exception, so this flag is what tells the
    // dialog that no row matched.
    WriteFailed = true;
    return {failure, failurePanel};
}

// One statement inside the multi-statement frame, for writes whose texts the simple frame cannot say.
int execute(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    // The query objects are shared between procedures and may still hold an earlier result, so it
    // is closed before the statement is replaced. The parameters come after SetSQL because they
    // belong to the new text.
    q.Close();
    q.SetSQL(sql);
    // Values are matched by name, so the order of the list is free, but each name must occur in
    // the statement.
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
    q.ExecSQL();
    // The statements run through here select by key, so zero means that no row had that key.
    return q.RowsAffected();
}

// A reference whose column holds the key, compared as the lists compare keys.
TReference refersTo(const QString& table, const QString& column, const QString& param)
{
    // For QN_PARAMS, ParmDefTaxId and PTaxKeyID this gives SELECT ParmDefTaxId FROM QN_PARAMS
    // WHERE UPPER(TRIM(ParmDefTaxId)) = UPPER(TRIM(:PTaxKeyID)). Table and column names cannot be
    // bound as parameters and become part of the text, so pass fixed names from code here and
    // leave the key value to the parameter.
    return {QStringLiteral("SELECT %2 FROM %1 WHERE UPPER(TRIM(%2)) = UPPER(TRIM(:%3))").arg(table, column, param), param};
}

} // namespace

// Gives the list datasets their statements and opens none of them, so it has to run before they
// are first opened. Sorting on UPPER keeps upper and lower case keys together.
void TQnDataMod::SetRoomsAndRatesCommands()
{
    TQnDataMod& m = *this;
    // A room whose type is missing is not listed.
    m.ADORoomDataSet.SetCommandText(QStringLiteral(
        "SELECT RoomNo, RoomName, RoomTypeDesc, RoomDesc, RoomTypeIDFK, RoomSleeps, RoomPrintBroch, RoomTelExt, RoomActive, "
        "RoomDateTime, RoomBedType, RoomBedNo, RoomFloorNo FROM QN_ROOMS INNER JOIN QN_ROOMTYPE ON RoomTypeIDFK = RoomTypeID "
        "ORDER BY UPPER(RoomNo)"));
    // The season is joined with LEFT JOIN, so a rate whose season id matches no season stays in
    // the list with an empty season description. An inner join would hide it.
    m.ADORateDataSet.SetCommandText(QStringLiteral(
        "SELECT RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, RateToDate, RateSeasonIdFK, "
        "ResSeasonDesc, RateActive, RateZero, RateNotes FROM QN_ROOMRATE LEFT JOIN QN_RESSEASON ON RateSeasonIdFK = ResSeasonID "
        "ORDER BY UPPER(RateID)"));
    m.ADOTaxDataSet.SetCommandText(
        QStringLiteral("SELECT TaxKeyID, TaxDesc, TaxPerc, TaxExtCode, TaxDateTime FROM QN_TAXTABLE ORDER BY UPPER(TaxKeyID)"));
    // Only groups of kind "Service" list their services.
    m.ADOServiceDataSet.SetCommandText(QStringLiteral(
        "SELECT ServGUID, ServIDFK, ServAccNo, ServPrice, ServCost, ServiceID, ServiceInd, ServTaxIDFK, ServDesc, ServActive, "
        "ServDC, ServDateTime FROM QN_SERVICE INNER JOIN QN_SERVICEGROUP ON ServIDFK = ServiceGUID "
        "WHERE ServiceInd = :PServiceInd ORDER BY UPPER(ServiceID), UPPER(ServDesc)"));
    // The parameter comes from the command text, so it is set after SetCommandText.
    m.ADOServiceDataSet.Parameters.ParamByName(QStringLiteral("PServiceInd")).Value = QStringLiteral("Service");
    m.ADOCurrencyDataSet.SetCommandText(
        QStringLiteral("SELECT ForexName, ForexSign, ForexRate, ForexPos, ForexID FROM QN_FOREX ORDER BY UPPER(ForexName)"));
}

// =============================================================================================
// Rooms
// =============================================================================================

namespace {

// The columns that insert and update share. The room number is left out because each writer
// appends it: the insert as a value, the update as its WHERE key. A new column has to be added
// here and in both statements.
TParamValues roomColumns()
{
    return {{"PRoomTypeIDFK", RoomRecTypeIdFK.trimmed()},
            {"PRoomDesc", RoomRecDesc.trimmed()},
            {"PRoomSleeps", RoomRecSleeps},
            {"PRoomTelExt", RoomRecTelExt.trimmed()},
            {"PRoomName", RoomRecName.trimmed()},
            {"PRoomLongText", RoomRecLongText.trimmed()},
            {"PRoomImage1", RoomRecImage1.trimmed()},
            {"PRoomImage2", RoomRecImage2.trimmed()},
            {"PRoomPrintBroch", RoomRecPrintBroch},
            {"PRoomFloorNo", RoomRecFloorNo.trimmed()},
            {"PRoomBedType", RoomRecBedType.trimmed()},
            {"PRoomBedNo", RoomRecBedNo.trimmed()},
            {"PRoomDateTime", Now()}};
}

} // namespace

// Adds the room in the RoomRec buffer. It does not look for an existing room of that number;
// CheckRoomExists does that beforehand.
void InsertRoom()
{
    if (!KeyLocated(RoomRecNo, QStringLiteral("Room number")))
        return;
    TParamValues params = roomColumns();
    // Trimmed, so " 12 " is stored as "12", the form in which update, delete and fetch later bind
    // the key.
    params.append({"PRoomNo", RoomRecNo.trimmed()});
    RunWrite(dm().RoomQuery,
             QStringLiteral("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomTelExt, RoomName, RoomLongText, "
                            "RoomImage1, RoomImage2, RoomPrintBroch, RoomFloorNo, RoomBedType, RoomBedNo, RoomDateTime) "
                            "VALUES (:PRoomNo, :PRoomTypeIDFK, :PRoomDesc, :PRoomSleeps, :PRoomTelExt, :PRoomName, :PRoomLongText, "
                            ":PRoomImage1, :PRoomImage2, :PRoomPrintBroch, :PRoomFloorNo, :PRoomBedType, :PRoomBedNo, :PRoomDateTime)"),
             params, InsertTexts());
}

// Overwrites every column of roomColumns, so the whole buffer must be filled first, including
// fields the user left alone. The room number is the key and is not in the SET list, so a room
// cannot be renumbered here.
void UpdateRoom()
{
    if (!KeyLocated(RoomRecNo, QStringLiteral("Room number")))
        return;
    TParamValues params = roomColumns();
    params.append({"PRoomNo", RoomRecNo.trimmed()});
    RunWrite(dm().RoomQuery,
             QStringLiteral("UPDATE QN_ROOMS SET RoomTypeIDFK = :PRoomTypeIDFK, RoomDesc = :PRoomDesc, RoomSleeps = :PRoomSleeps, "
                            "RoomTelExt = :PRoomTelExt, RoomName = :PRoomName, RoomLongText = :PRoomLongText, "
                            "RoomImage1 = :PRoomImage1, RoomImage2 = :PRoomImage2, RoomPrintBroch = :PRoomPrintBroch, "
                            "RoomFloorNo = :PRoomFloorNo, RoomBedType = :PRoomBedType, RoomBedNo = :PRoomBedNo, "
                            "RoomDateTime = :PRoomDateTime WHERE RoomNo = :PRoomNo"),
             params, UpdateTexts(QStringLiteral("Failure - retry Room update action")));
}

// Works on SelectedRoomNo and not on the edit buffer. It makes no reference test of its own, so
// CheckRoomInUse belongs before it.
void DeleteRoom()
{
    if (!KeyLocated(SelectedRoomNo, QStringLiteral("Room")))
        return;
    RunWrite(dm().RoomQuery, QStringLiteral("DELETE FROM QN_ROOMS WHERE RoomNo = :PRoomNo"), {{"PRoomNo", SelectedRoomNo.trimmed()}},
             DeleteTexts(QStringLiteral(" record affected - room: "), SelectedRoomNo));
}

// The inner join means a room whose type no longer exists gives no row, just as in the room list.
bool FetchRoomDetails()
{
    return RunFetch(dm().RoomQuery,
                    QStringLiteral("SELECT RoomDesc, RoomTypeDesc, RoomSleeps, RoomName, RoomPrintBroch, RoomLongText, RoomImage1, RoomImage2, "
                                   "RoomTypeIdFK, RoomTelExt, RoomFloorNo, RoomBedType, RoomBedNo "
                                   "FROM QN_ROOMS INNER JOIN QN_ROOMTYPE ON RoomTypeIdFK = RoomTypeID WHERE RoomNo = :PRoomNo"),
                    {{"PRoomNo", SelectedRoomNo.trimmed()}}, QStringLiteral("Problem while fetching Rooms detsils. Details: "));
}

// SUM without GROUP BY returns one row even when there are no rooms, and its value is then NULL
// and not 0.
bool FetchTotalRoomSleeps()
{
    return RunFetch(dm().RoomQuery, QStringLiteral("SELECT SUM(RoomSleeps) AS TotalRoomSleeps FROM QN_ROOMS"), {},
                    QStringLiteral("Problem while fetching number of beds. Details: "));
}

// Reads QN_ROOMS alone, so rooms whose type is missing do appear here, unlike in the other room
// fetches. Room numbers sort as text: "10" comes before "2".
bool FetchRoomList()
{
    return RunFetch(dm().RoomQuery, QStringLiteral("SELECT RoomNo, RoomSleeps, RoomName FROM QN_ROOMS ORDER BY UPPER(RoomNo)"), {},
                    QStringLiteral("Problem while fetching rooms. Details: "));
}

// Compares with a capital "Y"; a room holding another value, or whose type is missing, is left
// out.
bool FetchRoomsForBrochure()
{
    return RunFetch(dm().RoomQuery,
                    QStringLiteral("SELECT RoomDesc, RoomTypeDesc, RoomSleeps, RoomName, RoomPrintBroch, RoomLongText, RoomImage1, RoomImage2, "
                                   "RoomTypeIdFK, RoomTelExt FROM QN_ROOMS INNER JOIN QN_ROOMTYPE ON RoomTypeIdFK = RoomTypeID "
                                   "WHERE RoomPrintBroch = :PRoomPrint"),
                    {{"PRoomPrint", QStringLiteral("Y")}}, QStringLiteral("Problem while fetching Rooms to print. Details: "));
}

// Letter case and outer blanks are ignored on both sides, so " 12a" collides with a stored "12A"
// although the two differ as plain text.
void CheckRoomExists()
{
    RunDuplicateCheck(dm().RoomQuery, QStringLiteral("SELECT RoomNo FROM QN_ROOMS WHERE UPPER(TRIM(RoomNo)) = UPPER(TRIM(:PRoomNo))"),
                      "PRoomNo", RoomNewNo, DuplicateFound);
}

// Sets RoomInUse when an allocation names the room and otherwise leaves it as it was, so a true
// from an earlier check stays until the caller clears it.
void CheckRoomInUse()
{
    // Quotation lines keep no room number, so the allocations are the one reference.
    if (AnyOf(FindReferences(dm().RoomQuery, SelectedRoomNo, {refersTo("QN_ROOMALLOC", "AllocRoomNo", "PRoomNo")})))
        RoomInUse = true;
}

// =============================================================================================
// Room rates
// =============================================================================================

namespace {

// Shared by insert and update, which append the rate id themselves. All four amounts pass
// RoundMoney here, so both writers store the same rounding, and the time stamp is taken anew for
// each write.
TParamValues rateColumns()
{
    return {{"PRateDesc", RateRecDesc.trimmed()},
            {"PRateAdult", RoundMoney(RateRecAdult)},
            {"PRateChild", RoundMoney(RateRecChild)},
            {"PRateZero", RateRecZero},
            {"PRateActive", RateRecActive},
            {"PRateDateTime", Now()},
            {"PRateFromDate", RateRecFromDate},
            {"PRateToDate", RateRecToDate},
            {"PRateNotes", RateRecNotes.trimmed()},
            {"PRateSeasonIdFK", RateRecSeasonId.trimmed()},
            {"PRateStoAdult", RoundMoney(RateRecStoAdult)},
            {"PRateStoChild", RoundMoney(RateRecStoChild)}};
}

} // namespace

// Stores the rate under RateRecId; the duplicate test is separate and looks at RateNewId.
void InsertRoomRate()
{
    if (!KeyLocated(RateRecId, QStringLiteral("Rate type")))
        return;
    TParamValues params = rateColumns();
    params.append({"PRateID", RateRecId.trimmed()});
    RunWrite(dm().RateQuery,
             QStringLiteral("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateZero, RateActive, RateDateTime, "
                            "RateFromDate, RateToDate, RateNotes, RateSeasonIdFK, RateStoAdult, RateStoChild) "
                            "VALUES (:PRateID, :PRateDesc, :PRateAdult, :PRateChild, :PRateZero, :PRateActive, :PRateDateTime, "
                            ":PRateFromDate, :PRateToDate, :PRateNotes, :PRateSeasonIdFK, :PRateStoAdult, :PRateStoChild)"),
             params, InsertTexts());
}

// Replaces every column but the id, so allocations that refer to the rate keep their link. The
// buffer must hold the full rate, since an unfilled field overwrites what is stored.
void UpdateRoomRate()
{
    if (!KeyLocated(RateRecId, QStringLiteral("Rate type")))
        return;
    TParamValues params = rateColumns();
    params.append({"PRateID", RateRecId.trimmed()});
    RunWrite(dm().RateQuery,
             QStringLiteral("UPDATE QN_ROOMRATE SET RateDesc = :PRateDesc, RateAdult = :PRateAdult, RateChild = :PRateChild, "
                            "RateZero = :PRateZero, RateActive = :PRateActive, RateDateTime = :PRateDateTime, "
                            "RateFromDate = :PRateFromDate, RateToDate = :PRateToDate, RateNotes = :PRateNotes, "
                            "RateSeasonIdFK = :PRateSeasonIdFK, RateStoAdult = :PRateStoAdult, RateStoChild = :PRateStoChild "
                            "WHERE RateID = :PRateID"),
             params, UpdateTexts(QStringLiteral("Failure - retry RoomRate update action")));
}

// Takes the picked rate, RateSelId, so whatever the edit buffer holds plays no part.
void DeleteRoomRate()
{
    if (!KeyLocated(RateSelId, QStringLiteral("Rate type")))
        return;
    RunWrite(dm().RateQuery, QStringLiteral("DELETE FROM QN_ROOMRATE WHERE RateID = :PRateID"), {{"PRateID", RateSelId.trimmed()}},
             DeleteTexts(QStringLiteral(" record affected - room rate: "), RateSelId));
}

// Keyed by LookupRateId, apart from both the picked and the edited rate, so a lookup elsewhere
// does not disturb either.
bool FetchRoomRate()
{
    return RunFetch(dm().RateQuery,
                    QStringLiteral("SELECT RateID, RateDesc, RateAdult, RateChild, RateZero, RateActive, RateFromDate, RateToDate, "
                                   "RateSeasonIdFK, RateNotes, RateStoAdult, RateStoChild FROM QN_ROOMRATE WHERE RateID = :PRateID"),
                    {{"PRateID", LookupRateId.trimmed()}}, QStringLiteral("Problem selecting room rates. Details: "));
}

void CheckRoomRateExists()
{
    RunDuplicateCheck(dm().RateQuery,
                      QStringLiteral("SELECT RateID FROM QN_ROOMRATE WHERE UPPER(TRIM(RateID)) = UPPER(TRIM(:PRateIDText))"),
                      "PRateIDText", RateNewId, DuplicateFound);
}

// A rate counts as used when an allocation carries it or when it is the default rate in QN_PARAMS.
// Both references can share one parameter name because each is a statement of its own.
void CheckRoomRateInUse()
{
    if (AnyOf(FindReferences(dm().RateQuery, RateSelId,
                             {refersTo("QN_ROOMALLOC", "AllocRateIdFK", "PRoomRate"),
                              refersTo("QN_PARAMS", "ParmDefRoomRateId", "PRoomRate")})))
        RoomRateInUse = true;
}

// =============================================================================================
// Tax rates
// =============================================================================================

namespace {

// The percentage as the dialog shows it: three decimals.
double typedTaxPerc()
{
    // An entry of 8.1254 is stored as 8.125. Insert and update both go through here, so they round
    // alike.
    return RoundHalfAway(FormEditValue(kTaxDialog, QStringLiteral("edtTaxPerc")), 3);
}

} // namespace

// The key comes from TaxRateNewKey and the rest from the open dialog, so this runs while the
// dialog still holds the typed values.
void InsertTaxRate()
{
    if (!KeyLocated(TaxRateNewKey, QStringLiteral("Tax type")))
        return;
    TWriteTexts texts = InsertTexts(QStringLiteral("Tax Insert Problem. Details: "));
    texts.Panel = 0;
    RunWrite(dm().TaxQuery,
             QStringLiteral("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc, TaxDateTime, TaxExtCode) "
                            "VALUES (:PTaxKeyID, :PTaxDesc, :PTaxPerc, :PTaxDateTime, :PTaxExtCode)"),
             {{"PTaxKeyID", TaxRateNewKey.trimmed()},
              {"PTaxDesc", FormEditText(kTaxDialog, QStringLiteral("edtTaxDesc"))},
              {"PTaxPerc", typedTaxPerc()},
              {"PTaxDateTime", Now()},
              {"PTaxExtCode", FormEditText(kTaxDialog, QStringLiteral("edtTaxExternalKey"))}},
             texts);
}

// Changes the tax rate picked as TaxRateSelKey. The key itself is not in the SET list, so
// services, reservations and bill lines that name it stay linked.
void UpdateTaxRate()
{
    if (!KeyLocated(TaxRateSelKey, QStringLiteral("Tax type")))
        return;
    // The dialog is read before the unit starts, so the unit itself works with finished values.
    const TParamValues params = {{"PTaxDesc", FormEditText(kTaxDialog, QStringLiteral("edtTaxDesc"))},
                                 {"PTaxPerc", typedTaxPerc()},
                                 {"PTaxDateTime", Now()},
                                 {"PTaxExtCode", FormEditText(kTaxDialog, QStringLiteral("edtTaxExternalKey"))},
                                 {"PTaxKeyID", TaxRateSelKey.trimmed()}};
    // Success goes to panel 0, the failure to the simple text.
    RunWriteUnit(dm().TaxQuery, QStringLiteral("Tax Update Problem. Details: "), [&](TCustomADODataSet& q) {
        const int n = execute(q,
                              QStringLiteral("UPDATE QN_TAXTABLE SET TaxDesc = :PTaxDesc, TaxPerc = :PTaxPerc, "
                                             "TaxDateTime = :PTaxDateTime, TaxExtCode = :PTaxExtCode WHERE TaxKeyID = :PTaxKeyID"),
                              params);
        // The two numbers choose the sink: 0 is the status panel for success, and -1 the simple
        // text for failure.
        return countedReport(n, QStringLiteral(" record updated "), 0, QStringLiteral("Failure - retry Tax update action"), -1);
    });
}

// Does not test for references itself; CheckTaxRateInUse covers the tables that name the key and
// comes first.
void DeleteTaxRate()
{
    if (!KeyLocated(TaxRateSelKey, QStringLiteral("Tax type")))
        return;
    TWriteTexts texts;
    texts.Success = QStringLiteral(" record affected - tax rate: ") + TaxRateSelKey + QStringLiteral("deleted");
    texts.Failure = QStringLiteral("Failure - retry delete action");
    texts.ErrorPrefix = QStringLiteral("Tax Delete Problem Details: ");
    texts.Panel = 0;
    RunWrite(dm().TaxQuery, QStringLiteral("DELETE FROM QN_TAXTABLE WHERE TaxKeyID = :PTaxKeyID"),
             {{"PTaxKeyID", TaxRateSelKey.trimmed()}}, texts);
}

// Both joins are inner, so a row comes back when the service has an existing group and an existing
// tax rate. A service without a valid tax key gives an empty result, which the caller has to
// expect.
bool FetchServiceTax()
{
    return RunFetch(dm().ServTaxQuery,
                    QStringLiteral("SELECT ServIdFK, ServTaxIdFK, ServDesc, ServPrice, ServCost, ServDC, TaxPerc FROM QN_SERVICE "
                                   "INNER JOIN QN_SERVICEGROUP ON ServIdFK = ServiceGUID INNER JOIN QN_TAXTABLE ON ServTaxIdFK = TaxKeyID "
                                   "WHERE ServGUID = :PServGUID"),
                    {{"PServGUID", SelectedServGuid}}, QStringLiteral("Cannot get Serv/Tax details. Details: "));
}

// Uses the same query object as FetchServiceTax, so either fetch replaces the other's rows; copy
// the values out before calling the second.
bool FetchTaxPerc()
{
    return RunFetch(dm().ServTaxQuery, QStringLiteral("SELECT TaxPerc FROM QN_TAXTABLE WHERE TaxKeyID = :PTaxkeyID"),
                    {{"PTaxkeyID", CurTaxKeyId.trimmed()}}, QStringLiteral("Cannot get Tax details. Details: "));
}

void CheckTaxRateExists()
{
    RunDuplicateCheck(dm().TaxQuery,
                      QStringLiteral("SELECT TaxKeyID FROM QN_TAXTABLE WHERE UPPER(TRIM(TaxKeyID)) = UPPER(TRIM(:PTaxKeyID))"),
                      "PTaxKeyID", TaxRateNewKey, DuplicateFound);
}

// Runs on ServiceQuery, not TaxQuery, so finish reading any service fetch before calling it.
void CheckTaxRateInUse()
{
    // Every table that names a tax key, the parameter row's default included.
    if (AnyOf(FindReferences(dm().ServiceQuery, TaxRateSelKey,
                             {refersTo("QN_SERVICE", "ServTaxIDFK", "PTaxKeyID"), refersTo("QN_PARAMS", "ParmDefTaxId", "PTaxKeyID"),
                              refersTo("qn_RESERVA", "ResvTaxKeyIdFK", "PTaxKeyID"),
                              refersTo("QN_BILLLINES", "BillLineTaxID", "PTaxKeyID")})))
        TaxRateInUse = true;
}

// =============================================================================================
// Services
// =============================================================================================

namespace {

// The service columns read from the service dialog, shared by the insert and the update.
TParamValues BindServiceParams()
{
    // Debit is the dialog's default, so a sign ticked nowhere is a debit.
    const bool credit = !FormChecked(kServiceDialog, QStringLiteral("radServiceDebit"))
                        && FormChecked(kServiceDialog, QStringLiteral("radServiceCredit"));
    // "C" is stored when credit alone is ticked; with both ticked, debit wins. ServActive is set
    // to "Y" on every write, so an update also reactivates a service stored as inactive. ServCost
    // is not in the list, so an update leaves it unchanged.
    return {{"PServTaxIDFK", FormEditText(kServiceDialog, QStringLiteral("edtTaxID")).trimmed()},
            {"PServPrice", RoundMoney(FormEditValue(kServiceDialog, QStringLiteral("edtServicePrice")))},
            {"PServDesc", FormEditText(kServiceDialog, QStringLiteral("edtServiceDesc")).trimmed()},
            {"PServActive", QStringLiteral("Y")},
            {"PServDC", credit ? QStringLiteral("C") : QStringLiteral("D")},
            {"PServDateTime", Now()},
            {"PServAccNo", FormEditText(kServiceDialog, QStringLiteral("edtExtAcctNo")).trimmed()}};
}

} // namespace

// Creates a service under the group chosen in the dialog. Its key is generated, so the value that
// can be missing, and is tested, is the group.
void InsertService()
{
    // The group's key is the item data of the combo box, not its visible text. With nothing
    // selected the data is invalid and turns into an empty string, which KeyLocated then gets to
    // judge.
    const QString group =
        FormControl<QComboBox>(kServiceDialog, QStringLiteral("cboServiceID"))->currentData().toString().trimmed();
    if (!KeyLocated(group, QStringLiteral("Service group")))
        return;
    TParamValues params = BindServiceParams();
    params.append({"PServGUID", NewGuidString()});
    params.append({"PServIDFK", group});
    TWriteTexts texts = InsertTexts(QStringLiteral("Insert Problem creating services. Details: "));
    texts.Success = QStringLiteral("Success service created. ");
    texts.Panel = 0;
    RunWrite(dm().ServiceQuery,
             QStringLiteral("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServPrice, ServDesc, ServActive, ServDC, "
                            "ServDateTime, ServAccNo) VALUES (:PServGUID, :PServIDFK, :PServTaxIDFK, :PServPrice, :PServDesc, "
                            ":PServActive, :PServDC, :PServDateTime, :PServAccNo)"),
             params, texts);
}

// The GUID identifies the row, so both the description and the group may change. ServIDFK is
// overwritten each time, so ServiceNewGroupGuid must be filled even when the service stays in its
// group.
void UpdateService()
{
    if (!KeyLocated(ServiceSelGuid, QStringLiteral("Service")))
        return;
    TParamValues params = BindServiceParams();
    params.append({"PServIDFK", ServiceNewGroupGuid.trimmed()});
    params.append({"PServGUID", ServiceSelGuid.trimmed()});
    TWriteTexts texts = UpdateTexts(QStringLiteral("Failure - retry Service update action"),
                                    QStringLiteral("Service Update Problem. Details: "));
    texts.Panel = 0;
    RunWrite(dm().ServiceQuery,
             QStringLiteral("UPDATE QN_SERVICE SET ServIDFK = :PServIDFK, ServTaxIDFK = :PServTaxIDFK, ServPrice = :PServPrice, "
                            "ServDesc = :PServDesc, ServActive = :PServActive, ServDC = :PServDC, ServDateTime = :PServDateTime, "
                            "ServAccNo = :PServAccNo WHERE ServGUID = :PServGUID"),
             params, texts);
}

// Deletes by GUID, while the message shows ServiceSelId so that the user does not see the internal
// key.
void DeleteService()
{
    if (!KeyLocated(ServiceSelGuid, QStringLiteral("Service")))
        return;
    RunWrite(dm().ServiceQuery, QStringLiteral("DELETE FROM QN_SERVICE WHERE ServGUID = :PServGUID"),
             {{"PServGUID", ServiceSelGuid.trimmed()}}, DeleteTexts(QStringLiteral(" record affected - service: "), ServiceSelId));
}

bool FetchService()
{
    return RunFetch(dm().ServiceQuery,
                    QStringLiteral("SELECT ServIDFK, ServTaxIDFK, ServDesc, ServAccNo FROM QN_SERVICE WHERE ServGUID = :PServGUID"),
                    {{"PServGUID", LookupServGuid}}, QStringLiteral("Problem fetching service. Details: "));
}

// Has its own query in place of RunDuplicateCheck because a match needs two columns, and the GUID
// must be compared to recognise the service being edited. It raises DuplicateFound and does not
// lower it, so the caller clears it first.
void CheckServiceExists()
{
    // Same group and description, ignoring letter case and blanks; while changing, the service
    // itself may keep its description.
    TADOQuery& q = dm().ServiceQuery;
    // This check runs outside the frames that the other procedures use, so it connects by itself,
    // and a database error from Open passes on to the caller.
    EnsureConnected(q);
    q.Close();
    q.SetSQL(QStringLiteral("SELECT ServGUID, ServIDFK, ServDesc, ServTaxIDFK, ServPrice, ServDC FROM QN_SERVICE "
                            "WHERE UPPER(TRIM(ServIDFK)) = UPPER(TRIM(:PServIDFK)) AND UPPER(TRIM(ServDesc)) = UPPER(TRIM(:PServDesc))"));
    q.Parameters.ParamByName(QStringLiteral("PServIDFK")).Value = ServiceNewGroupGuid.trimmed();
    q.Parameters.ParamByName(QStringLiteral("PServDesc")).Value = ServiceNewDesc.trimmed();
    q.Open();
    const bool updating = ServiceMode == QLatin1String("UPDATE");
    // All matches are looked at because several rows can share group and description. When service
    // A is edited and the rows are A and B, A is passed over and B raises the flag; a single row A
    // leaves it alone.
    for (q.First(); !q.Eof(); q.Next()) {
        const bool itself = updating && q.FieldByName(QStringLiteral("ServGUID")).AsString().trimmed() == ServiceSelGuid.trimmed();
        if (!itself)
            DuplicateFound = true;
    }
    // The answer is already in the flag, so the query is released for the next service statement.
    q.Close();
}

// Reservations, bill lines and the default in QN_PARAMS refer to a service by its GUID, so
// ServiceSelGuid is searched for and not the readable id.
void CheckServiceInUse()
{
    if (AnyOf(FindReferences(dm().ServiceQuery, ServiceSelGuid,
                             {refersTo("qn_RESERVA", "ResvServIdFK", "PServiceId"),
                              refersTo("QN_BILLLINES", "BillLineServTypeID", "PServiceId"),
                              refersTo("QN_PARAMS", "ParmDefResvServiceId", "PServiceId")})))
        ServiceInUse = true;
}

// =============================================================================================
// Currencies
// =============================================================================================

void InsertCurrency()
{
    TWriteTexts texts = InsertTexts(QStringLiteral("Problem while creating currency Details\r"));
    texts.Success = QStringLiteral("Success - Currency created - ") + ForexRecName;
    // The rate keeps six decimals, so 0.05432149 is stored as 0.054321. UpdateCurrency rounds the
    // same way, and the two must stay in step.
    RunWrite(dm().QNQuery,
             QStringLiteral("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos, ForexDateTime) "
                            "VALUES (:PCurrId, :PCurrName, :PCurrSign, :PCurrRate, :PCurrPos, :PCurrDateTime)"),
             {{"PCurrId", NewGuidString()},
              {"PCurrName", ForexRecName.trimmed()},
              {"PCurrSign", ForexRecSign.trimmed()},
              {"PCurrRate", RoundHalfAway(ForexRecRate, 6)},
              {"PCurrPos", ForexRecPos},
              {"PCurrDateTime", Now()}},
             texts);
}

// ForexRecName serves just for the success message, so it should hold the name of the currency in
// SelectedForexId.
void UpdateCurrency()
{
    if (!KeyLocated(SelectedForexId, QStringLiteral("Currency")))
        return;
    // The name is never changed.
    const TParamValues params = {{"PCurrSign", ForexRecSign.trimmed()},
                                 {"PCurrDateTime", Now()},
                                 {"PCurrRate", RoundHalfAway(ForexRecRate, 6)},
                                 {"PCurrPos", ForexRecPos},
                                 {"PCurrId", SelectedForexId.trimmed()}};
    // The frame for units is used because the message joins the row count with the name: one row
    // for Euro reads "Success - 1 record updated - Euro".
    RunWriteUnit(dm().QNQuery, QStringLiteral("Problem while updating currency: Details\r"), [&](TCustomADODataSet& q) {
        const int n = execute(q,
                              QStringLiteral("UPDATE QN_FOREX SET ForexSign = :PCurrSign, ForexDateTime = :PCurrDateTime, "
                                             "ForexRate = :PCurrRate, ForexPos = :PCurrPos WHERE ForexId = :PCurrId"),
                              params);
        return countedReport(n, QStringLiteral(" record updated - ") + ForexRecName, -1,
                             QStringLiteral("Currency update failed - retry update action"), -1);
    });
}

// Removes the currency in SelectedForexId without looking for documents that use it;
// CheckCurrencyInUse answers that beforehand.
void DeleteCurrency()
{
    if (!KeyLocated(SelectedForexId, QStringLiteral("Currency")))
        return;
    RunWriteUnit(dm().QNQuery, QStringLiteral("Problem while deleting currency: Details\r"), [](TCustomADODataSet& q) {
        const int n = execute(q, QStringLiteral("DELETE FROM QN_FOREX WHERE ForexId = :PCurrId"), {{"PCurrId", SelectedForexId.trimmed()}});
        // When no row matched, the report is empty and so carries no success text.
        return n > 0 ? TUnitReport{QStringLiteral("Success - currency deleted. ")} : TUnitReport{};
    });
}

bool FetchCurrency()
{
    return RunFetch(dm().QNQuery, QStringLiteral("SELECT ForexName, ForexSign, ForexRate, ForexPos FROM QN_FOREX WHERE ForexId = :PForexId"),
                    {{"PForexId", SelectedForexId.trimmed()}}, QStringLiteral("Problem while fetching currency : Details\r"));
}

// Tests NewForexName, while InsertCurrency stores ForexRecName, so both must hold the same name
// for the check to protect the insert.
void CheckCurrencyExists()
{
    // Reset here, so the caller need not clear it, unlike the in-use flags.
    CurrencyExists = false;
    RunWriteUnit(dm().QNQuery, QStringLiteral("Problem while checking duplicate currency: Details\r"), [](TCustomADODataSet& q) {
        q.Close();
        q.SetSQL(QStringLiteral("SELECT ForexName FROM QN_FOREX WHERE UPPER(TRIM(ForexName)) = UPPER(TRIM(:PForexName))"));
        q.Parameters.ParamByName(QStringLiteral("PForexName")).Value = NewForexName.trimmed();
        q.Open();
        // The count belongs to the open result, so it is read before Close.
        CurrencyExists = q.RecordCount() > 0;
        q.Close();
        // The unit frame is used for its connection and error handling; an empty report is
        // returned because a check has no success to announce.
        return TUnitReport{};
    });
}

// Reservations, bill headers and quotations keep the currency's id. One match in one of them is
// enough to raise the flag.
void CheckCurrencyInUse()
{
    if (AnyOf(FindReferences(dm().QNQuery, SelectedForexId,
                             {refersTo("qn_RESERVA", "ResvCurrencyIdFK", "PCurrId"), refersTo("qn_BILLHEADER", "BillCurrIdFK", "PCurrId"),
                              refersTo("QN_QUOTES", "QuoteForexIdFK", "PCurrId")})))
        CurrencyInUse = true;
}
