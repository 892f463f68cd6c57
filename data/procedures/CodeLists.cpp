// The code lists' procedures: each states its statement, parameters and texts; the frames of
// ProcedurePattern do the rest.
#include "CodeLists.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"

#include "FormLookup.h"

// Keeps the code lists behind the set-up dialogs, from reservation sources to service groups:
// adds, changes, deletes and looks up their rows. The public procedures take no arguments and
// exchange data through global strings: the chosen description, its key, the new description and
// the dialog's mode. Updates and deletes first turn a description into a key and write only when
// one is found. The duplicate and in-use checks leave their answers in global flags. The writes do
// not read those flags, so a caller runs the checks first and acts on them.
QString ResSourceMode, ResSourceSelDesc, ResSourceSelId, ResSourceNewDesc;
QString ResTypeMode, ResTypeSelDesc, ResTypeSelId, ResTypeNewDesc;
QString ResSeasonMode, ResSeasonSelDesc, ResSeasonSelId, ResSeasonNewDesc;
QString RoomTypeMode, RoomTypeSelDesc, RoomTypeSelId, RoomTypeNewDesc;
// The three guest lists have no chosen description among these globals. Their locates read
// SelectedGuestTypeDesc, SelectedGuestTitleDesc and SelectedGuestNationDesc, which must be filled
// before an update, a delete or an in-use check.
QString GuestTypeMode, GuestTypeSelId, GuestTypeNewDesc;
QString GuestTitleMode, GuestTitleSelId, GuestTitleNewDesc;
QString GuestNationMode, GuestNationSelId, GuestNationNewDesc;
QString PayMethodMode, PayMethodSelDesc, PayMethodSelId, PayMethodNewDesc;
// Kept beside the description because the account number can change alone: UpdatePayMethodAccNo
// writes this value and leaves the stored description as it is.
QString PayMethodNewAccNo;
QString CardTypeMode, CardTypeSelDesc, CardTypeSelId, CardTypeNewDesc;
// The names differ in meaning from the lists above: ServiceGroupSelId holds the chosen text, as
// ResSourceSelDesc does, and ServiceGroupSelGuid holds the key, as ResSourceSelId does.
QString ServiceGroupMode, ServiceGroupSelId, ServiceGroupSelGuid, ServiceGroupNewId;

namespace {

// The row a dialog in mode "UPDATE" is changing, which its duplicate check leaves out; none while
// creating.
QString changedRow(const QString& mode, void (*locate)(), const QString& key)
{
    // Only the exact text UPDATE counts. In any other mode nothing is located, and the empty
    // result tells the check that there is no row to leave out.
    if (mode != QLatin1String("UPDATE"))
        return QString();
    // key is a reference to the global that locate writes, so the return below hands back the key
    // just found. Taken by value, it would still hold the key from before the locate, and the
    // check could leave out the wrong row.
    locate();
    return key;
}

// The text of a set-up dialog's edit, trimmed: a later exact locate must find what is stored.
QString dialogText(const QString& form, const QString& edit)
{
    // Only the ends are trimmed: an edit holding " Walk in " gives "Walk in", with the inner space
    // kept.
    return FormEditText(form, edit).trimmed();
}

} // namespace

// Sets the select behind each list without opening any data set. The locate procedures read the
// description and key columns by name from these data sets, so both columns must stay in each
// select. Sorting by UPPER keeps the order independent of letter case: agency, Direct, web.
void TQnDataMod::SetCodeListCommands()
{
    ADODataSetResSource.SetCommandText(QStringLiteral("SELECT ResSourceID, ResSourceDesc FROM qn_ResSource ORDER BY UPPER(ResSourceDesc)"));
    ADOResTypeDataSet.SetCommandText(QStringLiteral("SELECT ResTypeID, ResTypeDesc FROM qn_ResType ORDER BY UPPER(ResTypeDesc)"));
    ADOResSeasonDataSet.SetCommandText(QStringLiteral("SELECT ResSeasonID, ResSeasonDesc FROM QN_RESSEASON ORDER BY UPPER(ResSeasonDesc)"));
    ADORoomTypeDataSet.SetCommandText(
        QStringLiteral("SELECT RoomTypeID, RoomTypeDesc, RoomTypeDate FROM QN_ROOMTYPE ORDER BY UPPER(RoomTypeDesc)"));
    ADOGuestTypeDataSet.SetCommandText(QStringLiteral("SELECT GuestTypeID, GuestTypeDesc FROM qn_GuestType ORDER BY UPPER(GuestTypeDesc)"));
    ADOGuestTitleDataSet.SetCommandText(
        QStringLiteral("SELECT GuestTitleID, GuestTitleDesc FROM qn_GuestTitle ORDER BY UPPER(GuestTitleDesc)"));
    ADONationDataSet.SetCommandText(QStringLiteral("SELECT GuestNatID, GuestNatDesc FROM qn_GuestNation ORDER BY UPPER(GuestNatDesc)"));
    // PayMethodAccNo comes along with the two columns that LocatePayMethodId needs. The procedures
    // here do not read it from this data set, so look at the data set's other users before
    // changing the column list.
    ADOPayMDataSet.SetCommandText(
        QStringLiteral("SELECT PayMethodID, PayMethodDesc, PayMethodAccNo FROM qn_PAYMETHOD ORDER BY UPPER(PayMethodDesc)"));
    ADOCreditCardDataSet.SetCommandText(QStringLiteral("SELECT CardTypeID, CardTypeDesc FROM qn_CreditCard ORDER BY UPPER(CardTypeDesc)"));
    // Here the text to choose from is ServiceID, and the key is ServiceGUID.
    ADOServiceGroupDataSet.SetCommandText(
        QStringLiteral("SELECT ServiceGUID, ServiceID, ServiceIDDateTime FROM QN_SERVICEGROUP ORDER BY UPPER(ServiceID)"));
}

// =============================================================================================
// Reservation sources
// =============================================================================================

void InsertResSource()
{
    // The key is a new GUID made by the program, so it is known before the row exists. The
    // parameter PResSource carries that key, not the description, which goes in PResSourceDesc.
    RunWrite(dm().ResQuery,
             QStringLiteral("INSERT INTO qn_ResSource (ResSourceID, ResSourceDate, ResSourceDesc) "
                            "VALUES (:PResSource, :PResSourceDate, :PResSourceDesc)"),
             {{"PResSource", NewGuidString()}, {"PResSourceDate", Now()}, {"PResSourceDesc", ResSourceNewDesc.trimmed()}},
             InsertTexts());
}

// Looks for a row with the same description once both sides are trimmed and put in capitals, so
// "web " meets "Web". In mode UPDATE the row being changed is left out, otherwise saving it with
// its own text would count as a duplicate.
void CheckResSourceExists()
{
    // changedRow is evaluated while the arguments are put together, so its locate is finished
    // before the check starts to use the query. ResSourceID names the column in which the row to
    // leave out is recognised.
    RunDuplicateCheck(dm().ResQuery,
                      QStringLiteral("SELECT ResSourceDesc FROM qn_ResSource "
                                     "WHERE UPPER(TRIM(ResSourceDesc)) = UPPER(TRIM(:PResSourceText))"),
                      "PResSourceText", ResSourceNewDesc, DuplicateFound, "ResSourceID",
                      changedRow(ResSourceMode, LocateResSourceId, ResSourceSelId));
}

// Turns the chosen description into the row's key through the list's data set, which leaves
// dm().ResQuery to the statement that follows. The result replaces the key of any earlier call,
// including when nothing is found, so callers test it with KeyLocated before they write.
void LocateResSourceId()
{
    ResSourceSelId = LocateKey(dm().ADODataSetResSource, "ResSourceDesc", ResSourceSelDesc, "ResSourceID");
}

// Needs the old description in ResSourceSelDesc, since that finds the row, while the new one is
// read from the dialog's edit. Putting the new text in ResSourceSelDesc beforehand would make the
// locate search for a description that is not stored yet.
void UpdateResSource()
{
    // The one procedure that reconnects a connection left unconfigured.
    if (dm().ADOConnection.ConnectionString.isEmpty())
        ConnectDatabase();
    // Runs after the reconnect, because the locate works on a database data set. It is repeated on
    // each call, since ResSourceSelId may still hold the key of a row chosen earlier.
    LocateResSourceId();
    // Without a key the UPDATE would have no row to aim at, so the procedure ends before it
    // writes.
    if (!KeyLocated(ResSourceSelId, QStringLiteral("Reservation source")))
        return;
    // ResSourceDate is set again here, as on insert, so it holds the time of the last write and
    // not that of the creation.
    RunWrite(dm().ResQuery,
             QStringLiteral("UPDATE qn_ResSource SET ResSourceDate = :PResSourceDate, ResSourceDesc = :PResSourceDesc "
                            "WHERE ResSourceID = :PResSourceID"),
             {{"PResSourceDate", Now()},
              {"PResSourceDesc", dialogText("frmSetupResSource", "edtResSource")},
              {"PResSourceID", ResSourceSelId}},
             UpdateTexts(QStringLiteral("Failure - retry Resource update action"), QStringLiteral("Update Problem. Details: "),
                         QStringLiteral(" record updated")));
}

// Searches by LookupResSourceId, a key already known to the caller, and not by the chosen
// description. It therefore needs no locate and leaves ResSourceSelId alone.
bool FetchResSource()
{
    return RunFetch(dm().ResQuery,
                    QStringLiteral("SELECT ResSourceID, ResSourceDesc FROM qn_ResSource WHERE ResSourceID = :PResSourceID"),
                    {{"PResSourceID", LookupResSourceId}}, QStringLiteral("Problem fetching Reservation Source. Details: "));
}

// A source can be referenced from two places, the reservations and the default source in
// QN_PARAMS. A hit in either is enough to set the flag.
void CheckResSourceInUse()
{
    // Cleared first because the code below can only set it to true; without this line the answer
    // for an earlier source would remain.
    ResSourceInUse = false;
    LocateResSourceId();
    // Both keys are trimmed and put in capitals, so a reference stored with padding or in another
    // letter case is still found. Each entry pairs a statement with the name of its parameter, and
    // that name must match the one in the statement.
    if (AnyOf(FindReferences(
            dm().ResQuery, ResSourceSelId,
            {{"SELECT ResvSourceIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvSourceIdFK)) = UPPER(TRIM(:PSeUpResSourceGUID))",
              "PSeUpResSourceGUID"},
             {"SELECT ParmDefResvSource FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefResvSource)) = UPPER(TRIM(:PSeUpResSourceGUID))",
              "PSeUpResSourceGUID"}})))
        ResSourceInUse = true;
}

// Deletes by key and does not look for references itself. Reservations and parameters that hold
// the key are not changed by the statement, so CheckResSourceInUse belongs before this call.
void DeleteResSource()
{
    LocateResSourceId();
    if (!KeyLocated(ResSourceSelId, QStringLiteral("Reservation source")))
        return;
    // The texts take the description from ResSourceSelDesc, since the row can no longer supply it
    // once it is deleted.
    RunWrite(dm().ResQuery, QStringLiteral("DELETE FROM qn_ResSource WHERE ResSourceID = :PResSourceID"),
             {{"PResSourceID", ResSourceSelId}},
             DeleteTexts(QStringLiteral(" record affected - reservation source: "), ResSourceSelDesc,
                         QStringLiteral("Delete Problem. Details: ")));
}

// =============================================================================================
// Reservation types
// =============================================================================================

void InsertResType()
{
    // The description is trimmed before it is stored, as dialogText does for updates, so that
    // LocateResTypeId can later find the row by its exact text.
    RunWrite(dm().ResTypeQuery,
             QStringLiteral("INSERT INTO qn_ResType (ResTypeID, ResTypeDate, ResTypeDesc) "
                            "VALUES (:PResTypeID, :PResTypeDate, :PResTypeDesc)"),
             {{"PResTypeID", NewGuidString()}, {"PResTypeDate", Now()}, {"PResTypeDesc", ResTypeNewDesc.trimmed()}},
             InsertTexts());
}

// Stores the text of the dialog's edit, while CheckResTypeExists tests ResTypeNewDesc. Both must
// hold the same description when the dialog saves, or the check covers a different text from the
// one written.
void UpdateResType()
{
    LocateResTypeId();
    if (!KeyLocated(ResTypeSelId, QStringLiteral("Reservation type")))
        return;
    // Only the failure text is stated for this list; the remaining texts are left to UpdateTexts,
    // whereas reservation sources pass their own.
    RunWrite(dm().ResTypeQuery,
             QStringLiteral("UPDATE qn_ResType SET ResTypeDate = :PResTypeDate, ResTypeDesc = :PResTypeDesc "
                            "WHERE ResTypeID = :PResTypeID"),
             {{"PResTypeDate", Now()},
              {"PResTypeDesc", dialogText("frmSetupResType", "edtResType")},
              {"PResTypeID", ResTypeSelId}},
             UpdateTexts(QStringLiteral("Failure - retry ResType update action")));
}

bool FetchResType()
{
    return RunFetch(dm().ResTypeQuery, QStringLiteral("SELECT ResTypeID, ResTypeDesc FROM qn_ResType WHERE ResTypeID = :PResTypeID"),
                    {{"PResTypeID", LookupResTypeId}}, QStringLiteral("Update Fetching Reservation Type. Details: "));
}

// DuplicateFound is shared by the checks of all the lists here, so its answer must be read before
// another check runs.
void CheckResTypeExists()
{
    RunDuplicateCheck(dm().ResTypeQuery,
                      QStringLiteral("SELECT ResTypeDesc FROM qn_ResType WHERE UPPER(TRIM(ResTypeDesc)) = UPPER(TRIM(:PResTypeText))"),
                      "PResTypeText", ResTypeNewDesc, DuplicateFound, "ResTypeID",
                      changedRow(ResTypeMode, LocateResTypeId, ResTypeSelId));
}

// Assigns the flag directly, true or false, so an earlier answer cannot remain and nothing has to
// be cleared first. The search runs on dm().ResQuery, not on the ResTypeQuery used by the list's
// other statements.
void CheckResTypeInUse()
{
    LocateResTypeId();
    ResTypeInUse = AnyOf(FindReferences(
        dm().ResQuery, ResTypeSelId,
        {{"SELECT ResvTypeIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvTypeIdFK)) = UPPER(TRIM(:PSeUpResTypeGUID))",
          "PSeUpResTypeGUID"},
         {"SELECT ParmDefResvType FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefResvType)) = UPPER(TRIM(:PSeUpResTypeGUID))",
          "PSeUpResTypeGUID"}}));
}

// Locates again instead of relying on ResTypeSelId, so the row deleted is the one that
// ResTypeSelDesc names now, even if the last check or update was for another type.
void DeleteResType()
{
    LocateResTypeId();
    if (!KeyLocated(ResTypeSelId, QStringLiteral("Reservation type")))
        return;
    RunWrite(dm().ResTypeQuery, QStringLiteral("DELETE FROM qn_ResType WHERE ResTypeID = :PResTypeID"),
             {{"PResTypeID", ResTypeSelId}},
             DeleteTexts(QStringLiteral(" record affected - reservation type: "), ResTypeSelDesc));
}

// Shared by update, delete and both checks, so a change to how a type is found reaches all four.
void LocateResTypeId()
{
    ResTypeSelId = LocateKey(dm().ADOResTypeDataSet, "ResTypeDesc", ResTypeSelDesc, "ResTypeID");
}

// =============================================================================================
// Seasons
// =============================================================================================

void InsertResSeason()
{
    RunWrite(dm().ResSeasonQuery,
             QStringLiteral("INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDate, ResSeasonDesc) "
                            "VALUES (:PResSeasonID, :PResSeasonDate, :PResSeasonDesc)"),
             {{"PResSeasonID", NewGuidString()}, {"PResSeasonDate", Now()}, {"PResSeasonDesc", ResSeasonNewDesc.trimmed()}},
             InsertTexts());
}

// Reservations, parameters and room rates refer to a season by its key. A new description
// therefore needs no change in those tables, as long as ResSeasonID itself is never rewritten
// here.
void UpdateResSeason()
{
    LocateResSeasonId();
    if (!KeyLocated(ResSeasonSelId, QStringLiteral("Reservation season")))
        return;
    RunWrite(dm().ResSeasonQuery,
             QStringLiteral("UPDATE QN_RESSEASON SET ResSeasonDate = :PResSeasonDate, ResSeasonDesc = :PResSeasonDesc "
                            "WHERE ResSeasonID = :PResSeasonID"),
             {{"PResSeasonDate", Now()},
              {"PResSeasonDesc", dialogText("frmSetupResSeasons", "edtResSeason")},
              {"PResSeasonID", ResSeasonSelId}},
             UpdateTexts(QStringLiteral("Failure - retry ResSeason update action")));
}

bool FetchResSeason()
{
    return RunFetch(dm().ResSeasonQuery,
                    QStringLiteral("SELECT ResSeasonID, ResSeasonDesc FROM QN_RESSEASON WHERE ResSeasonID = :PResSeasonID"),
                    {{"PResSeasonID", LookupResSeasonId}}, QStringLiteral("Problem fetching reservation season. Details: "));
}

// With "Summer" chosen in mode UPDATE and "SUMMER" typed, the matching row is the one being
// changed and is left out, so a correction of letter case can pass. While creating, the same text
// meets that row as a duplicate.
void CheckResSeasonExists()
{
    RunDuplicateCheck(dm().ResSeasonQuery,
                      QStringLiteral("SELECT ResSeasonDesc FROM QN_RESSEASON "
                                     "WHERE UPPER(TRIM(ResSeasonDesc)) = UPPER(TRIM(:PResSeasonText))"),
                      "PResSeasonText", ResSeasonNewDesc, DuplicateFound, "ResSeasonID",
                      changedRow(ResSeasonMode, LocateResSeasonId, ResSeasonSelId));
}

// Seasons have one more place to search than sources and types: a room rate in QN_ROOMRATE can
// also refer to a season. A new table that stores a season's key needs its own entry here.
void CheckResSeasonInUse()
{
    LocateResSeasonId();
    // The flag is raised on a hit and otherwise left as it was before the call, so a false answer
    // relies on its having been false beforehand.
    if (AnyOf(FindReferences(
            dm().ResQuery, ResSeasonSelId,
            {{"SELECT ResvSeasonIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvSeasonIdFK)) = UPPER(TRIM(:PResSeasonGUID))",
              "PResSeasonGUID"},
             {"SELECT ParmDefResvSeason FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefResvSeason)) = UPPER(TRIM(:PResSeasonGUID))",
              "PResSeasonGUID"},
             {"SELECT RateSeasonIdFK FROM QN_ROOMRATE WHERE UPPER(TRIM(RateSeasonIdFK)) = UPPER(TRIM(:PResSeasonGUID))",
              "PResSeasonGUID"}})))
        ResSeasonInUse = true;
}

// Room rates can refer to the season as well as reservations and parameters, and this statement
// does not touch any of them.
void DeleteResSeason()
{
    LocateResSeasonId();
    if (!KeyLocated(ResSeasonSelId, QStringLiteral("Reservation season")))
        return;
    RunWrite(dm().ResSeasonQuery, QStringLiteral("DELETE FROM QN_RESSEASON WHERE ResSeasonID = :PResSeasonID"),
             {{"PResSeasonID", ResSeasonSelId}}, DeleteTexts(QStringLiteral(" record affected - season: "), ResSeasonSelDesc));
}

void LocateResSeasonId()
{
    ResSeasonSelId = LocateKey(dm().ADOResSeasonDataSet, "ResSeasonDesc", ResSeasonSelDesc, "ResSeasonID");
}

// =============================================================================================
// Room types
// =============================================================================================

void InsertRoomType()
{
    RunWrite(dm().RoomTypeQuery,
             QStringLiteral("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDate, RoomTypeDesc) "
                            "VALUES (:PRoomTypeID, :PRoomTypeDate, :PRoomTypeDesc)"),
             {{"PRoomTypeID", NewGuidString()}, {"PRoomTypeDate", Now()}, {"PRoomTypeDesc", RoomTypeNewDesc.trimmed()}},
             InsertTexts());
}

// Rooms hold the type's key, so a new description leaves QN_ROOMS as it is.
void UpdateRoomType()
{
    LocateRoomTypeId();
    if (!KeyLocated(RoomTypeSelId, QStringLiteral("Room type")))
        return;
    // The form and its edit are named by strings, which the compiler does not check, so a renamed
    // dialog or control must be followed here. This form is spelled frmSetUpRoomType, with a
    // capital U, unlike the frmSetup names of the other lists.
    RunWrite(dm().RoomTypeQuery,
             QStringLiteral("UPDATE QN_ROOMTYPE SET RoomTypeDate = :PRoomTypeDate, RoomTypeDesc = :PRoomTypeDesc "
                            "WHERE RoomTypeID = :PRoomTypeID"),
             {{"PRoomTypeDate", Now()},
              {"PRoomTypeDesc", dialogText("frmSetUpRoomType", "edtRoomType")},
              {"PRoomTypeID", RoomTypeSelId}},
             UpdateTexts(QStringLiteral("Failure - retry RoomType update action")));
}

// While creating, LocateRoomTypeId is not called, so RoomTypeSelId keeps the key of the row last
// chosen.
void CheckRoomTypeExists()
{
    RunDuplicateCheck(dm().RoomTypeQuery,
                      QStringLiteral("SELECT RoomTypeDesc FROM QN_ROOMTYPE "
                                     "WHERE UPPER(TRIM(RoomTypeDesc)) = UPPER(TRIM(:PRoomTypeText))"),
                      "PRoomTypeText", RoomTypeNewDesc, DuplicateFound, "RoomTypeID",
                      changedRow(RoomTypeMode, LocateRoomTypeId, RoomTypeSelId));
}

// Searches one table, QN_ROOMS, and uses the rooms' query for it. As with seasons, the flag is
// only raised, so without a hit it keeps its earlier value.
void CheckRoomTypeInUse()
{
    LocateRoomTypeId();
    if (AnyOf(FindReferences(
            dm().RoomQuery, RoomTypeSelId,
            {{"SELECT RoomTypeIDFK FROM QN_ROOMS WHERE UPPER(TRIM(RoomTypeIDFK)) = UPPER(TRIM(:PRoomTypeGUID))",
              "PRoomTypeGUID"}})))
        RoomTypeInUse = true;
}

// The key is used for the statement and the description only for the texts, so the row deleted
// does not depend on how the description is shown.
void DeleteRoomType()
{
    LocateRoomTypeId();
    if (!KeyLocated(RoomTypeSelId, QStringLiteral("Room type")))
        return;
    RunWrite(dm().RoomTypeQuery, QStringLiteral("DELETE FROM QN_ROOMTYPE WHERE RoomTypeID = :PRoomTypeID"),
             {{"PRoomTypeID", RoomTypeSelId}}, DeleteTexts(QStringLiteral(" record affected - room type: "), RoomTypeSelDesc));
}

void LocateRoomTypeId()
{
    RoomTypeSelId = LocateKey(dm().ADORoomTypeDataSet, "RoomTypeDesc", RoomTypeSelDesc, "RoomTypeID");
}

// =============================================================================================
// Guest types
// =============================================================================================

void InsertGuestType()
{
    RunWrite(dm().GuestTypeQuery,
             QStringLiteral("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc, GuestTypeDate) "
                            "VALUES (:PGuestTypeID, :PGuestTypeDesc, :PGuestTypeDate)"),
             {{"PGuestTypeID", NewGuidString()}, {"PGuestTypeDesc", GuestTypeNewDesc.trimmed()}, {"PGuestTypeDate", Now()}},
             InsertTexts());
}

// The row is found through SelectedGuestTypeDesc, which must still be the stored description,
// while the text to write comes from the dialog.
void UpdateGuestType()
{
    LocateGuestTypeId();
    if (!KeyLocated(GuestTypeSelId, QStringLiteral("Guest type")))
        return;
    RunWrite(dm().GuestTypeQuery,
             QStringLiteral("UPDATE qn_GuestType SET GuestTypeDate = :PGuestTypeDate, GuestTypeDesc = :PGuestTypeDesc "
                            "WHERE GuestTypeID = :PGuestTypeID"),
             {{"PGuestTypeDate", Now()},
              {"PGuestTypeDesc", dialogText("frmSetupGuestType", "edtGuestType")},
              {"PGuestTypeID", GuestTypeSelId}},
             UpdateTexts(QStringLiteral("Failure - retry Guest Type update action")));
}

bool FetchGuestType()
{
    return RunFetch(dm().GuestTypeQuery,
                    QStringLiteral("SELECT GuestTypeID, GuestTypeDesc FROM qn_GuestType WHERE GuestTypeID = :PGuestTypeID"),
                    {{"PGuestTypeID", LookupGuestTypeId}}, QStringLiteral("Problem fetching guest type. Details: "));
}

// The comparison trims GuestTypeNewDesc in the statement, so the global may hold the text as
// typed; the insert trims it again for storage.
void CheckGuestTypeExists()
{
    RunDuplicateCheck(dm().GuestTypeQuery,
                      QStringLiteral("SELECT GuestTypeDesc FROM qn_GuestType "
                                     "WHERE UPPER(TRIM(GuestTypeDesc)) = UPPER(TRIM(:PGuestTypeText))"),
                      "PGuestTypeText", GuestTypeNewDesc, DuplicateFound, "GuestTypeID",
                      changedRow(GuestTypeMode, LocateGuestTypeId, GuestTypeSelId));
}

// qn_GUESTS names its reference column GuestTypeID, the same as the list's own key column. The
// first statement therefore searches the guests that have this type, not the list itself.
void CheckGuestTypeInUse()
{
    LocateGuestTypeId();
    // The two statements use different parameter names, PSetUpGuestTypeGUID and PGuestTypeID,
    // though both receive the same key. Each entry must keep the name used in its own statement.
    if (AnyOf(FindReferences(
            dm().GuestTypeQuery, GuestTypeSelId,
            {{"SELECT GuestTypeID FROM qn_GUESTS WHERE UPPER(TRIM(GuestTypeID)) = UPPER(TRIM(:PSetUpGuestTypeGUID))",
              "PSetUpGuestTypeGUID"},
             {"SELECT ParmDefGuestType FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefGuestType)) = UPPER(TRIM(:PGuestTypeID))",
              "PGuestTypeID"}})))
        GuestTypeInUse = true;
}

void DeleteGuestType()
{
    LocateGuestTypeId();
    if (!KeyLocated(GuestTypeSelId, QStringLiteral("Guest type")))
        return;
    RunWrite(dm().GuestTypeQuery, QStringLiteral("DELETE FROM qn_GuestType WHERE GuestTypeID = :PGuestTypeID"),
             {{"PGuestTypeID", GuestTypeSelId}},
             DeleteTexts(QStringLiteral(" record affected - guest type: "), SelectedGuestTypeDesc));
}

// Reads SelectedGuestTypeDesc, a global not defined beside GuestTypeSelId, so both have to be
// followed when the selection changes.
void LocateGuestTypeId()
{
    GuestTypeSelId = LocateKey(dm().ADOGuestTypeDataSet, "GuestTypeDesc", SelectedGuestTypeDesc, "GuestTypeID");
}

// =============================================================================================
// Guest titles
// =============================================================================================

void InsertGuestTitle()
{
    RunWrite(dm().GuestTitleQuery,
             QStringLiteral("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc, GuestTitleDate) "
                            "VALUES (:PGuestTitleID, :PGuestTitleDesc, :PGuestTitleDate)"),
             {{"PGuestTitleID", NewGuidString()}, {"PGuestTitleDesc", GuestTitleNewDesc.trimmed()}, {"PGuestTitleDate", Now()}},
             InsertTexts());
}

// A changed title reaches the guests through the key they hold; only this one row is written.
void UpdateGuestTitle()
{
    LocateGuestTitleId();
    if (!KeyLocated(GuestTitleSelId, QStringLiteral("Guest title")))
        return;
    RunWrite(dm().GuestTitleQuery,
             QStringLiteral("UPDATE qn_GuestTitle SET GuestTitleDate = :PGuestTitleDate, GuestTitleDesc = :PGuestTitleDesc "
                            "WHERE GuestTitleID = :PGuestTitleID"),
             {{"PGuestTitleDate", Now()},
              {"PGuestTitleDesc", dialogText("frmSetupGuestTitle", "edtGuestTitle")},
              {"PGuestTitleID", GuestTitleSelId}},
             UpdateTexts(QStringLiteral("Failure - retry Guest title update action")));
}

bool FetchGuestTitle()
{
    // Its error dialog shows the database's message alone.
    return RunFetch(dm().GuestTitleQuery,
                    QStringLiteral("SELECT GuestTitleID, GuestTitleDesc FROM qn_GuestTitle WHERE GuestTitleID = :PGuestTitleID"),
                    {{"PGuestTitleID", LookupGuestTitleId}}, QString());
}

// In mode UPDATE this also refreshes GuestTitleSelId as a side effect of the locate; while
// creating, that key is left alone.
void CheckGuestTitleExists()
{
    RunDuplicateCheck(dm().GuestTitleQuery,
                      QStringLiteral("SELECT GuestTitleDesc FROM qn_GuestTitle "
                                     "WHERE UPPER(TRIM(GuestTitleDesc)) = UPPER(TRIM(:PGuestTitleText))"),
                      "PGuestTitleText", GuestTitleNewDesc, DuplicateFound, "GuestTitleID",
                      changedRow(GuestTitleMode, LocateGuestTitleId, GuestTitleSelId));
}

// The default title in QN_PARAMS is kept in ParmDefGuestSalu, whose name does not follow
// GuestTitle. A search for the list's name alone would miss this reference.
void CheckGuestTitleInUse()
{
    LocateGuestTitleId();
    if (AnyOf(FindReferences(
            dm().GuestTitleQuery, GuestTitleSelId,
            {{"SELECT GuestTitleID FROM qn_GUESTS WHERE UPPER(TRIM(GuestTitleID)) = UPPER(TRIM(:PSetUpGuestTitleGUID))",
              "PSetUpGuestTitleGUID"},
             {"SELECT ParmDefGuestSalu FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefGuestSalu)) = UPPER(TRIM(:PSetUpGuestTitleGUID))",
              "PSetUpGuestTitleGUID"}})))
        GuestTitleInUse = true;
}

// Guests and the default in QN_PARAMS may hold the key, so CheckGuestTitleInUse has to be asked
// before, not after, the row is gone.
void DeleteGuestTitle()
{
    LocateGuestTitleId();
    if (!KeyLocated(GuestTitleSelId, QStringLiteral("Guest title")))
        return;
    RunWrite(dm().GuestTitleQuery, QStringLiteral("DELETE FROM qn_GuestTitle WHERE GuestTitleID = :PGuestTitleID"),
             {{"PGuestTitleID", GuestTitleSelId}},
             DeleteTexts(QStringLiteral(" record affected - guest title: "), SelectedGuestTitleDesc));
}

void LocateGuestTitleId()
{
    GuestTitleSelId = LocateKey(dm().ADOGuestTitleDataSet, "GuestTitleDesc", SelectedGuestTitleDesc, "GuestTitleID");
}

// =============================================================================================
// Nationalities
// =============================================================================================

void InsertGuestNation()
{
    // The columns are shortened to GuestNat while the table, the globals and the procedures use
    // GuestNation; the statement and its parameter list both follow the short form.
    RunWrite(dm().NationQuery,
             QStringLiteral("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc, GuestNatDate) "
                            "VALUES (:PGuestNatID, :PGuestNatDesc, :PGuestNatDate)"),
             {{"PGuestNatID", NewGuidString()}, {"PGuestNatDesc", GuestNationNewDesc.trimmed()}, {"PGuestNatDate", Now()}},
             InsertTexts());
}

// Finds the row by SelectedGuestNationDesc and writes the text of the edit, so the two differ
// whenever the description is really being changed.
void UpdateGuestNation()
{
    LocateGuestNationId();
    if (!KeyLocated(GuestNationSelId, QStringLiteral("Guest nationality")))
        return;
    RunWrite(dm().NationQuery,
             QStringLiteral("UPDATE qn_GuestNation SET GuestNatDate = :PGuestNatDate, GuestNatDesc = :PGuestNatDesc "
                            "WHERE GuestNatID = :PGuestNatID"),
             {{"PGuestNatDate", Now()},
              {"PGuestNatDesc", dialogText("frmSetupGuestNation", "edtGuestNation")},
              {"PGuestNatID", GuestNationSelId}},
             UpdateTexts(QStringLiteral("Failure - retry Guest Nation update action")));
}

bool FetchGuestNation()
{
    return RunFetch(dm().NationQuery,
                    QStringLiteral("SELECT GuestNatID, GuestNatDesc FROM qn_GuestNation WHERE GuestNatID = :PGuestNatID"),
                    {{"PGuestNatID", LookupGuestNatId}}, QStringLiteral("Problem fetching guest nationality: "));
}

void CheckGuestNationExists()
{
    RunDuplicateCheck(dm().NationQuery,
                      QStringLiteral("SELECT GuestNatDesc FROM qn_GuestNation "
                                     "WHERE UPPER(TRIM(GuestNatDesc)) = UPPER(TRIM(:PGuestNatText))"),
                      "PGuestNatText", GuestNationNewDesc, DuplicateFound, "GuestNatID",
                      changedRow(GuestNationMode, LocateGuestNationId, GuestNationSelId));
}

// The guests' reference column shares its name, GuestNatID, with the list's key, as with guest
// types and titles. The flag is raised by a hit and not lowered here.
void CheckGuestNationInUse()
{
    LocateGuestNationId();
    if (AnyOf(FindReferences(
            dm().NationQuery, GuestNationSelId,
            {{"SELECT GuestNatID FROM qn_GUESTS WHERE UPPER(TRIM(GuestNatID)) = UPPER(TRIM(:PSetUpGuestNatGUID))",
              "PSetUpGuestNatGUID"},
             {"SELECT ParmDefGuestNation FROM QN_PARAMS WHERE UPPER(TRIM(ParmDefGuestNation)) = UPPER(TRIM(:PSetUpGuestNatGUID))",
              "PSetUpGuestNatGUID"}})))
        GuestNationInUse = true;
}

void DeleteGuestNation()
{
    LocateGuestNationId();
    if (!KeyLocated(GuestNationSelId, QStringLiteral("Guest nationality")))
        return;
    RunWrite(dm().NationQuery, QStringLiteral("DELETE FROM qn_GuestNation WHERE GuestNatID = :PGuestNatID"),
             {{"PGuestNatID", GuestNationSelId}},
             DeleteTexts(QStringLiteral(" record affected - guest nationality: "), SelectedGuestNationDesc));
}

// An unsuccessful locate replaces GuestNationSelId too, so no key of an earlier nationality is
// left for a write to use by mistake.
void LocateGuestNationId()
{
    GuestNationSelId = LocateKey(dm().ADONationDataSet, "GuestNatDesc", SelectedGuestNationDesc, "GuestNatID");
}

// =============================================================================================
// Payment methods
// =============================================================================================

namespace {

// Both payment method updates use these texts through payMethodUpdateTexts, so a full update and
// one of the account number alone report in the same words.
const QString kPayMethodUpdateFailure = QStringLiteral("Failure - retry Payment Method update action");
const QString kPayMethodUpdateProblem = QStringLiteral("Payment method update Problem. Details: ");

TWriteTexts payMethodUpdateTexts()
{
    TWriteTexts t = UpdateTexts(kPayMethodUpdateFailure, kPayMethodUpdateProblem);
    // Replaces the panel that UpdateTexts has set, which is why the texts are built in a variable
    // and not passed on directly as for the other lists.
    t.Panel = 0;
    return t;
}

// The method whose account number a duplicate description updates: while creating, the stored
// method of that description (any letter case); while changing, the method being changed.
QString payMethodKeyForAccNo()
{
    // Any mode but CREATE counts as changing, whereas changedRow asks for UPDATE.
    // LocatePayMethodId has to run before the return, since it fills PayMethodSelId.
    if (PayMethodMode != QLatin1String("CREATE")) {
        LocatePayMethodId();
        return PayMethodSelId;
    }
    // While creating there is no chosen row to locate, so the stored method is found by the typed
    // text: "cash" finds a row "Cash".
    TADOQuery& q = dm().PayMQuery;
    EnsureConnected(q);
    // The payment method procedures share this query, so a result still open from an earlier one
    // is closed before the statement is replaced.
    q.Close();
    q.SetSQL(QStringLiteral("SELECT PayMethodID FROM qn_PAYMETHOD WHERE UPPER(TRIM(PayMethodDesc)) = UPPER(TRIM(:PPayMethodText))"));
    q.Parameters.ParamByName(QStringLiteral("PPayMethodText")).Value = PayMethodNewDesc;
    q.Open();
    // No match gives an empty key, on which UpdatePayMethodAccNo stops. If several rows had the
    // same description, the first one delivered would be taken, and the statement sets no order
    // among them.
    const QString key = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("PayMethodID")).AsString();
    // Closed only after the key has been copied out of the field, and before the caller runs its
    // UPDATE on this same query.
    q.Close();
    return key;
}

} // namespace

void InsertPayMethod()
{
    // The description's parameter is spelled PPaymethodDesc, with a small m, both in the statement
    // and in the list; change the two together.
    RunWrite(dm().PayMQuery,
             QStringLiteral("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc, PayMethodDate, PayMethodAccNo) "
                            "VALUES (:PPayMethodID, :PPaymethodDesc, :PPayMethodDate, :PPayMethodAccNo)"),
             {{"PPayMethodID", NewGuidString()},
              {"PPaymethodDesc", PayMethodNewDesc.trimmed()},
              {"PPayMethodDate", Now()},
              {"PPayMethodAccNo", PayMethodNewAccNo.trimmed()}},
             InsertTexts(QStringLiteral("Payment Method Insert Problem. Details: ")));
}

// Writes the description and the account number together. An empty PayMethodNewAccNo therefore
// overwrites the stored number, so it must be filled even when only the description changes.
void UpdatePayMethod()
{
    LocatePayMethodId();
    if (!KeyLocated(PayMethodSelId, QStringLiteral("Payment method")))
        return;
    RunWrite(dm().PayMQuery,
             QStringLiteral("UPDATE qn_PAYMETHOD SET PayMethodDate = :PPayMethodDate, PayMethodDesc = :PPayMethodDesc, "
                            "PayMethodAccNo = :PPayMethodAccNo WHERE PayMethodID = :PPayMethodID"),
             {{"PPayMethodDate", Now()},
              {"PPayMethodDesc", dialogText("frmSetupPaymentMethod", "edtPayM")},
              {"PPayMethodAccNo", PayMethodNewAccNo.trimmed()},
              {"PPayMethodID", PayMethodSelId}},
             payMethodUpdateTexts());
}

// Serves the case where the typed description already exists: the stored method receives the new
// account number and date, and no second row is added. The description keeps its stored spelling.
void UpdatePayMethodAccNo()
{
    // The key is held in a local because it has two possible origins. While creating it comes from
    // the query, and PayMethodSelId does not change.
    const QString key = payMethodKeyForAccNo();
    if (!KeyLocated(key, QStringLiteral("Payment method")))
        return;
    RunWrite(dm().PayMQuery,
             QStringLiteral("UPDATE qn_PAYMETHOD SET PayMethodDate = :PPayMethodDate, PayMethodAccNo = :PPayMethodAccNo "
                            "WHERE PayMethodID = :PPayMethodID"),
             {{"PPayMethodDate", Now()}, {"PPayMethodAccNo", PayMethodNewAccNo.trimmed()}, {"PPayMethodID", key}},
             payMethodUpdateTexts());
}

// Uses SelectedPayMethodId, a key, unlike PayMethodSelDesc, which holds the chosen text; the other
// lists' fetches with a Lookup name work the same way.
bool FetchPayMethodDesc()
{
    return RunFetch(dm().PayMQuery, QStringLiteral("SELECT PayMethodDesc FROM qn_PAYMETHOD WHERE PayMethodID = :PPayMethodID"),
                    {{"PPayMethodID", SelectedPayMethodId}}, QStringLiteral("Problem while fetching Payment method. Details: \r"));
}

// A hit while creating does not have to end the matter: payMethodKeyForAccNo finds the row with
// the same comparison, so UpdatePayMethodAccNo can then update its account number.
void CheckPayMethodExists()
{
    RunDuplicateCheck(dm().PayMQuery,
                      QStringLiteral("SELECT PayMethodDesc FROM qn_PAYMETHOD "
                                     "WHERE UPPER(TRIM(PayMethodDesc)) = UPPER(TRIM(:PPayMethodText))"),
                      "PPayMethodText", PayMethodNewDesc, DuplicateFound, "PayMethodID",
                      changedRow(PayMethodMode, LocatePayMethodId, PayMethodSelId));
}

// Keeps one flag for each place of use besides the total, so that a caller can tell whether
// reservations, bills or payments hold the method.
void CheckPayMethodInUse()
{
    // All four flags are cleared before the locate and the search, so none of them can carry over
    // from the method checked before.
    PayMethodInResv = PayMethodInBills = PayMethodInPayments = PayMethodInUse = false;
    LocatePayMethodId();
    const QVector<bool> found = FindReferences(
        dm().PayMQuery, PayMethodSelId,
        {{"SELECT ResvPayMethodIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvPayMethodIdFK)) = UPPER(TRIM(:PPayMethodId))",
          "PPayMethodId"},
         {"SELECT BillPayMethodFK FROM qn_BILLHEADER WHERE UPPER(TRIM(BillPayMethodFK)) = UPPER(TRIM(:PPayMethodId))",
          "PPayMethodId"},
         {"SELECT PayMethodIdFK FROM qn_PAYMENT WHERE UPPER(TRIM(PayMethodIdFK)) = UPPER(TRIM(:PPayMethodId))",
          "PPayMethodId"}});
    // The indexes follow the order of the statements above. A method used on bills alone gives
    // false, true, false, so PayMethodInBills and PayMethodInUse become true. A statement inserted
    // between them shifts the indexes, and one added at the end counts only in PayMethodInUse.
    PayMethodInResv = found[0];
    PayMethodInBills = found[1];
    PayMethodInPayments = found[2];
    PayMethodInUse = AnyOf(found);
}

// Finds the row by PayMethodSelDesc in each mode; the search by typed text in payMethodKeyForAccNo
// is not used for deleting.
void DeletePayMethod()
{
    LocatePayMethodId();
    if (!KeyLocated(PayMethodSelId, QStringLiteral("Payment method")))
        return;
    RunWrite(dm().PayMQuery, QStringLiteral("DELETE FROM qn_PAYMETHOD WHERE PayMethodID = :PPayMethodID"),
             {{"PPayMethodID", PayMethodSelId}},
             DeleteTexts(QStringLiteral(" record affected - payment method: "), PayMethodSelDesc));
}

void LocatePayMethodId()
{
    PayMethodSelId = LocateKey(dm().ADOPayMDataSet, "PayMethodDesc", PayMethodSelDesc, "PayMethodID");
}

// =============================================================================================
// Card types
// =============================================================================================

void InsertCardType()
{
    // This list holds kinds of card, a description under a key. Reservations, bills and payments
    // refer to that key.
    RunWrite(dm().CreditCardQuery,
             QStringLiteral("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc, CardTypeDate) "
                            "VALUES (:PCardTypeID, :PCardTypeDesc, :PCardTypeDate)"),
             {{"PCardTypeID", NewGuidString()}, {"PCardTypeDesc", CardTypeNewDesc.trimmed()}, {"PCardTypeDate", Now()}},
             InsertTexts());
}

// The edit is edtCCType on frmSetupCardTypes; neither name follows the CardType pattern of the
// globals, so look for them by these strings when the dialog changes.
void UpdateCardType()
{
    LocateCardTypeId();
    if (!KeyLocated(CardTypeSelId, QStringLiteral("Credit card type")))
        return;
    RunWrite(dm().CreditCardQuery,
             QStringLiteral("UPDATE qn_CreditCard SET CardTypeDate = :PCardTypeDate, CardTypeDesc = :PCardTypeDesc "
                            "WHERE CardTypeID = :PCardTypeID"),
             {{"PCardTypeDate", Now()},
              {"PCardTypeDesc", dialogText("frmSetupCardTypes", "edtCCType")},
              {"PCardTypeID", CardTypeSelId}},
             UpdateTexts(QStringLiteral("Failure - retry Credit Card update action")));
}

bool FetchCardTypeDesc()
{
    return RunFetch(dm().CreditCardQuery, QStringLiteral("SELECT CardTypeDesc FROM qn_CreditCard WHERE CardTypeID = :PCardTypeID"),
                    {{"PCardTypeID", SelectedCardTypeId}}, QStringLiteral("Cannot get Card Desc. Details: "));
}

// Compares descriptions only. The key found by the locate serves to leave out the row being
// changed and plays no part in the comparison.
void CheckCardTypeExists()
{
    RunDuplicateCheck(dm().CreditCardQuery,
                      QStringLiteral("SELECT CardTypeDesc FROM qn_CreditCard "
                                     "WHERE UPPER(TRIM(CardTypeDesc)) = UPPER(TRIM(:PCardTypeText))"),
                      "PCardTypeText", CardTypeNewDesc, DuplicateFound, "CardTypeID",
                      changedRow(CardTypeMode, LocateCardTypeId, CardTypeSelId));
}

// Works as CheckPayMethodInUse does, with the card type columns of the same three tables; a new
// place of use for both needs an entry in each procedure.
void CheckCardTypeInUse()
{
    CardTypeInResv = CardTypeInBills = CardTypeInPayments = CardTypeInUse = false;
    LocateCardTypeId();
    const QVector<bool> found = FindReferences(
        dm().CreditCardQuery, CardTypeSelId,
        {{"SELECT ResvCardTypeIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvCardTypeIdFK)) = UPPER(TRIM(:PCardTypeId))",
          "PCardTypeId"},
         {"SELECT BillPayCardTypeFK FROM qn_BILLHEADER WHERE UPPER(TRIM(BillPayCardTypeFK)) = UPPER(TRIM(:PCardTypeId))",
          "PCardTypeId"},
         {"SELECT PayCardTypeIdFK FROM qn_PAYMENT WHERE UPPER(TRIM(PayCardTypeIdFK)) = UPPER(TRIM(:PCardTypeId))",
          "PCardTypeId"}});
    // Relies on one answer for each statement, in the same order. A type found only in payments
    // gives false, false, true, which sets CardTypeInPayments and the total.
    CardTypeInResv = found[0];
    CardTypeInBills = found[1];
    CardTypeInPayments = found[2];
    CardTypeInUse = AnyOf(found);
}

// The locate overwrites CardTypeSelId, so a key set by hand before this call has no effect;
// CardTypeSelDesc alone decides which row goes.
void DeleteCardType()
{
    LocateCardTypeId();
    if (!KeyLocated(CardTypeSelId, QStringLiteral("Credit card type")))
        return;
    RunWrite(dm().CreditCardQuery, QStringLiteral("DELETE FROM qn_CreditCard WHERE CardTypeID = :PCardTypeID"),
             {{"PCardTypeID", CardTypeSelId}},
             DeleteTexts(QStringLiteral(" record affected - credit card type: "), CardTypeSelDesc));
}

void LocateCardTypeId()
{
    CardTypeSelId = LocateKey(dm().ADOCreditCardDataSet, "CardTypeDesc", CardTypeSelDesc, "CardTypeID");
}

// =============================================================================================
// Service groups
// =============================================================================================

void InsertServiceGroup()
{
    // ServiceInd receives the same fixed text for each row added here, and UpdateServiceGroup does
    // not write it, so a change of name leaves it as inserted.
    RunWrite(dm().ServiceGrpQuery,
             QStringLiteral("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd, ServiceIDDateTime) "
                            "VALUES (:PServiceGUID, :PServiceID, :PServiceInd, :PServiceIDDateTime)"),
             {{"PServiceGUID", NewGuidString()},
              {"PServiceID", ServiceGroupNewId.trimmed()},
              {"PServiceInd", QStringLiteral("Service")},
              {"PServiceIDDateTime", Now()}},
             InsertTexts());
}

// ServiceID is the text that users change and ServiceGUID the key, so the statement may rewrite
// ServiceID without breaking the references in QN_SERVICE.
void UpdateServiceGroup()
{
    LocateServiceGroupId();
    if (!KeyLocated(ServiceGroupSelGuid, QString())) // the locate has said what is missing
        return;
    RunWrite(dm().ServiceGrpQuery,
             QStringLiteral("UPDATE QN_SERVICEGROUP SET ServiceIDDateTime = :PServiceIDDateTime, ServiceID = :PServiceID "
                            "WHERE ServiceGUID = :PServiceGUID"),
             {{"PServiceIDDateTime", Now()},
              {"PServiceID", dialogText("frmServiceIDDetails", "edtServiceIDG")},
              {"PServiceGUID", ServiceGroupSelGuid}},
             UpdateTexts(QStringLiteral("Failure - retry Service ID update action")));
}

// The row to leave out is recognised by ServiceGUID, not by ServiceID, which here is the text
// compared. In mode UPDATE the locate may show its own message before the check runs.
void CheckServiceGroupExists()
{
    RunDuplicateCheck(dm().ServiceGrpQuery,
                      QStringLiteral("SELECT ServiceID FROM QN_SERVICEGROUP WHERE UPPER(TRIM(ServiceID)) = UPPER(TRIM(:PServiceID))"),
                      "PServiceID", ServiceGroupNewId, DuplicateFound, "ServiceGUID",
                      changedRow(ServiceGroupMode, LocateServiceGroupId, ServiceGroupSelGuid));
}

// Services refer to their group by its GUID in ServIDFK, so the key is searched for and not the
// ServiceID text. The flag is raised on a hit and otherwise keeps its value.
void CheckServiceGroupInUse()
{
    LocateServiceGroupId();
    if (AnyOf(FindReferences(
            dm().ServiceQuery, ServiceGroupSelGuid,
            {{"SELECT ServIDFK FROM QN_SERVICE WHERE UPPER(TRIM(ServIDFK)) = UPPER(TRIM(:PServiceGUID))", "PServiceGUID"}})))
        ServiceGroupInUse = true;
}

void DeleteServiceGroup()
{
    LocateServiceGroupId();
    // The name is empty for the same reason as in UpdateServiceGroup: LocateServiceGroupId has
    // already told the user that nothing was found.
    if (!KeyLocated(ServiceGroupSelGuid, QString()))
        return;
    RunWrite(dm().ServiceGrpQuery, QStringLiteral("DELETE FROM QN_SERVICEGROUP WHERE ServiceGUID = :PServiceGUID"),
             {{"PServiceGUID", ServiceGroupSelGuid}},
             DeleteTexts(QStringLiteral(" record affected - service ID: "), ServiceGroupSelId));
}

// The one locate here that reports a miss itself. The message appears for each caller, including
// the in-use check, which goes on afterwards, while update and delete stop at KeyLocated.
void LocateServiceGroupId()
{
    // Searches the ServiceID column for the chosen text and returns ServiceGUID; swapping the two
    // names would compare a text with a key.
    ServiceGroupSelGuid = LocateKey(dm().ADOServiceGroupDataSet, "ServiceID", ServiceGroupSelId, "ServiceGUID");
    if (ServiceGroupSelGuid.isEmpty())
        ShowMessage(QStringLiteral("Cannot Find ServiceID GUID"));
}
