// Agents, shift users, emergency contacts, the organisation and parameter rows, letter templates
// and the gallery INI file: each procedure states its statement, parameters and texts; the frames
// of ProcedurePattern do the rest.
#include "ReferenceData.h"

#include "DataGrid.h"
#include "DbError.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "StatusLine.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Working copy of one travel agent, shared by the procedures below. Insert and update store these
// fields as they stand, without trimming, while the fetches leave their row in TravAgQuery and do
// not fill them. TaRecId is also the search key of FetchTravAgentById.
QString TaRecId;
QString TaRecName;
QString TaRecContact;
QString TaRecAdd1;
QString TaRecAdd2;
QString TaRecCity;
QString TaRecCounty;
QString TaRecCountry;
QString TaRecPostCode;
QString TaRecTel;
QString TaRecFax;
QString TaRecMobFon;
QString TaRecEMail;
QString TaRecRemarks;
// The one numeric field of the group, so it needs an explicit start value; the strings start empty
// by themselves.
double TaRecCommPerc = 0;
QString TaRecVatNo;
QString TaRecBankAcct;
QString TaRecBankClearNo;
QString TaRecBankName;

// UpdateCompany takes the bank details from here and not from the organisation form. They have to
// hold the current values before it is called, because it writes these five columns along with the
// rest, blanks included.
QString OrgBankName;
QString OrgBankAcc;
QString OrgBankBlz;
QString OrgSwiftCode;
QString OrgBankAccHolder;

// Outcome of the latest write made through runOne or write, or of a refusal by keyPresent. One
// flag serves agents, users, contacts, organisation, parameters and letters alike, so it has to be
// read before the next write.
bool ReferenceWriteOk = false;

namespace {

// Controls are looked up by text, so a misspelt form name would show only at run time; naming each
// form once keeps the many lookups in step.
const QString kOrgForm = QStringLiteral("frmSetupOrg");
const QString kEmDeskForm = QStringLiteral("frmEmergencyDesk");

// One statement in its own transaction; report chooses, from the rows changed, what the status
// line shows once it has committed.
bool runOne(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const QString& errorPrefix,
            const std::function<TUnitReport(int rows)>& report, bool countRows = true)
{
    // Filled inside the unit and needed after it, to tell a commit that changed something from one
    // that found no row.
    int rows = 0;
    const bool committed = RunWriteUnit(query, errorPrefix, [&](TCustomADODataSet& q) {
        // The query objects are shared with the fetches, which leave them open on their rows, so
        // the query is closed before its statement is replaced.
        q.Close();
        q.SetSQL(sql);
        // Values are bound by name and not by position, so the names in params have to be spelled
        // as in the SQL.
        for (const auto& [name, value] : params)
            q.Parameters.ParamByName(name).Value = value;
        q.ExecSQL();
        // Read straight after the execution, because report chooses its text by this number.
        rows = q.RowsAffected();
        return report(rows);
    });
    // A commit alone is no success where rows count: an update whose key no longer exists commits
    // with 0 rows and gives false. With countRows false the same commit would give true.
    ReferenceWriteOk = committed && (!countRows || rows > 0);
    return ReferenceWriteOk;
}

// A write that needs its key: refused, and recorded as not done, without one.
bool keyPresent(const QString& key, const QString& what)
{
    // Lowered before the check, so a refused write does not leave the success of an earlier one
    // standing.
    ReferenceWriteOk = false;
    return KeyLocated(key, what);
}

// The write template, recording its outcome.
bool write(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const TWriteTexts& texts)
{
    // RunWrite handles the transaction and the messages. The row count is then taken from the same
    // query, which must not be used for anything else in between. With CountRows false the commit
    // is enough.
    const bool committed = RunWrite(query, sql, params, texts);
    ReferenceWriteOk = committed && (!texts.CountRows || query.RowsAffected() > 0);
    return ReferenceWriteOk;
}

QString count(int rows)
{
    return QString::number(rows);
}

// The switch and the main window's point-of-sale item follow what was stored ("Y" or "N" only).
void mirrorPointOfSale(const QString& flag)
{
    // Another value, such as an empty string or a lower-case "y", leaves both the switch and the
    // menu item as they were.
    if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
        return;
    UsePosInterface = flag;
    // The main window is optional here: without it, or without the menu item, only UsePosInterface
    // changes.
    if (QWidget* main = FindFormOrNull(QStringLiteral("frmMainForm")))
        if (auto* item = main->findChild<QAction*>(QStringLiteral("mnuFreePos")))
            item->setEnabled(flag == QLatin1String("Y"));
}

// Section and key are each named once because LoadPictureGalleryPath and SaveGalleryPath must
// address the same entry. After a change here, folders saved earlier would no longer be found.
QString gallerySection()
{
    return QStringLiteral("QUENDLES GALLERY");
}

QString galleryKey()
{
    return QStringLiteral("QNGALLERYHOME");
}

// A local static is created at the first call, so it does not depend on the order in which globals
// are initialised. Returning a reference lets SetGalleryIniFolders assign to it and programFolder
// read it.
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// Held separately from the program folder, so either one can be replaced while the other keeps its
// standard place.
QString& userFolderOverride()
{
    static QString folder;
    return folder;
}

// Both candidate folders use the same file name, so GalleryIniFile only has to choose the folder.
QString galleryFileIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("TolvaneGallery.ini"));
}

// An empty override means the folder of the running executable.
QString programFolder()
{
    return programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
}

// Three sources in order: the override, then the folder of the registry key file if one is named,
// then OrvellTolvane below the general configuration folder. With /home/desk/.config as
// configuration folder the last gives /home/desk/.config/OrvellTolvane. The folder need not exist
// yet; SaveGalleryPath creates it.
QString userFolder()
{
    if (!userFolderOverride().isEmpty())
        return userFolderOverride();
    const QString registryFile = CurrentUserKeyFile(kTolvaneRegistryKey);
    if (!registryFile.isEmpty())
        return QFileInfo(registryFile).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("OrvellTolvane"));
}

// An existing file is judged by its own permissions, a missing one by those of its folder, because
// it would have to be created there. If the folder is missing too the answer is false, as
// QFileInfo does not report a path that does not exist as writable.
bool canWrite(const QString& file)
{
    const QFileInfo f(file);
    return f.exists() ? f.isWritable() : QFileInfo(f.absolutePath()).isWritable();
}

// The grid columns of a letter template list: Subject, E-Mail Text, Salutation, ID.
void bindLetterGrid(TCustomADODataSet& dataSet, TDataSource& source, const QString& form, const QString& gridName,
                    const QVector<int>& widths, const QString& errorPrefix, bool emailOnly)
{
    // Lookup, layout and fetch stand in one try block, so a database error ends in a single dialog
    // with the caller's text. Only EDatabaseError is caught; other exceptions pass on to the
    // caller.
    try {
        auto* grid = FormControl<TDataGrid>(form, gridName);
        dataSet.Close();
        // widths needs four entries, in the order subject, e-mail text, salutation, id: {145, 75,
        // 165, 95} gives the subject 145 and the id 95. A shorter list would be indexed out of
        // range.
        grid->SetColumns({{QStringLiteral("LetSubject"), QStringLiteral("Subject"), Qt::AlignLeft | Qt::AlignVCenter, widths[0]},
                          {QStringLiteral("LetEmailText"), QStringLiteral("E-Mail Text"), Qt::AlignLeft | Qt::AlignVCenter, widths[1]},
                          {QStringLiteral("LetSalu"), QStringLiteral("Salutation"), Qt::AlignLeft | Qt::AlignVCenter, widths[2]},
                          {QStringLiteral("LetID"), QStringLiteral("ID"), Qt::AlignLeft | Qt::AlignVCenter, widths[3]}});
        // The connection is ensured before BindGrid runs the statement, and within reach of the
        // catch below.
        EnsureConnected(dataSet);
        // The e-mail list takes only templates whose flag equals "Y"; the full list shows
        // templates whatever their flag.
        if (emailOnly)
            BindGrid(dataSet, source, grid,
                     QStringLiteral("SELECT LetID, LetSalu, LetEmailText, LetSubject FROM qn_LETTERS "
                                    "WHERE LetEmailText = :PLetEmailText ORDER BY UPPER(LetSubject)"),
                     {{QStringLiteral("PLetEmailText"), QStringLiteral("Y")}});
        else
            BindGrid(dataSet, source, grid,
                     QStringLiteral("SELECT LetID, LetSalu, LetEmailText, LetSubject FROM qn_LETTERS ORDER BY UPPER(LetSubject)"));
    } catch (const EDatabaseError& e) {
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
    }
}

} // namespace

// Only assigns the statement texts and opens nothing. It has to run before these datasets are
// opened on the texts set here.
void TQnDataMod::SetReferenceDataCommands()
{
    ADOTravAgDataSet.SetCommandText(
        QStringLiteral("SELECT TaName, TaContact, TaAdd1, TaTel, TaGUID, TaId FROM QN_TRAVAG ORDER BY UPPER(TaName)"));
    ADOEmDeskDataSet.SetCommandText(QStringLiteral(
        "SELECT EmGUID, EmName, EmAddress, EmTelNo, EmComments, EmDate FROM qn_Emergency ORDER BY UPPER(EmName)"));
    // No WHERE clause is needed because the table holds a single row, which UpdateCompany relies
    // on as well.
    ADOCompDataSet.SetCommandText(QStringLiteral(
        "SELECT CompID, CompName, CompOwnerTitle, CompOwnerName, CompAdd1, CompAdd2, CompCity, CompCounty, CompCountry, "
        "CompPostCode, CompEmail, CompPhone, CompFax, CompMobile, CompWebsite, CompTaxNumber, CompRegNumber, CompBankAcc, "
        "CompBankBlz, CompPBNo, CompPBCity, CompPBState, CompPBPostCode, CompPBCountry, CompLetterHead, CompGps, "
        "CompBankName, CompSwiftCode, CompBankAccHolder FROM QN_COMPANY"));
    ADOParamDataSet.SetCommandText(QStringLiteral("SELECT ParmFree, ParamDateTime, ParamTaxIn, ParamLauncherPath FROM QN_PARAMS"));
    // The latest change comes first, so the first row tells when a currency was last changed. Rows
    // without a time go to the end instead of taking that place.
    ADODBUpdatesDataSet.SetCommandText(QStringLiteral("SELECT CurrTypeId, CurrDateTime FROM QN_CURRENCY ORDER BY CurrDateTime DESC NULLS LAST"));
}

// =============================================================================================
// Travel agents
// =============================================================================================

namespace {

// The 20 values shared by insert and update. The key PTaGUID is not among them, since the insert
// needs a new one and the update the selected one. A further column has to be added here and in
// both statements. PTaDateTime is the time of the call.
TParamValues travAgentColumns()
{
    return {{"PTaId", TaRecId},
            {"PTaName", TaRecName},
            {"PTaContact", TaRecContact},
            {"PTaAdd1", TaRecAdd1},
            {"PTaAdd2", TaRecAdd2},
            {"PTaCity", TaRecCity},
            {"PTaCounty", TaRecCounty},
            {"PTaCountry", TaRecCountry},
            {"PTaPostCode", TaRecPostCode},
            {"PTaTel", TaRecTel},
            {"PTaFax", TaRecFax},
            {"PTaMobFon", TaRecMobFon},
            {"PTaEMail", TaRecEMail},
            {"PTaRemarks", TaRecRemarks},
            {"PTaCommPerc", TaRecCommPerc},
            {"PTaDateTime", Now()},
            {"PTaVatNo", TaRecVatNo},
            {"PTaBankAcct", TaRecBankAcct},
            {"PTaBankClearNo", TaRecBankClearNo},
            {"PTaBankName", TaRecBankName}};
}

// Ends before FROM, so each fetch can add its own columns and condition. Only FetchTravAgentByGuid
// adds the VAT and bank columns; after a fetch by id those fields are not in the result.
const QString kTravAgSelect = QStringLiteral(
    "SELECT TaId, TaName, TaContact, TaAdd1, TaAdd2, TaCity, TaCounty, TaCountry, TaPostCode, TaTel, TaFax, TaMobFon, "
    "TaEMail, TaRemarks, TaCommPerc");
const QString kTravAgFetchError = QStringLiteral("Problem while fetching the travel agent. Details: ");

} // namespace

void InsertTravAgent()
{
    // The GUID made here is the row's lasting key, while TaId is an ordinary column that an update
    // may change. No search for an existing TaId is made; FetchTravAgentById can answer that
    // beforehand.
    TParamValues params = travAgentColumns();
    params.append({"PTaGUID", NewGuidString()});
    TWriteTexts texts = InsertTexts(QStringLiteral("Insert Problem by Agent. Details: "));
    texts.Success = QStringLiteral("Success New Agent Created: ") + TaRecId;
    write(dm().TravAgQuery,
             QStringLiteral("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaContact, TaAdd1, TaAdd2, TaCity, TaCounty, TaCountry, "
                            "TaPostCode, TaTel, TaFax, TaMobFon, TaEMail, TaRemarks, TaCommPerc, TaDateTime, TaVatNo, "
                            "TaBankAcct, TaBankClearNo, TaBankName) VALUES (:PTaGUID, :PTaId, :PTaName, :PTaContact, :PTaAdd1, "
                            ":PTaAdd2, :PTaCity, :PTaCounty, :PTaCountry, :PTaPostCode, :PTaTel, :PTaFax, :PTaMobFon, :PTaEMail, "
                            ":PTaRemarks, :PTaCommPerc, :PTaDateTime, :PTaVatNo, :PTaBankAcct, :PTaBankClearNo, :PTaBankName)"),
             params, texts);
}

void UpdateTravAgent()
{
    if (!keyPresent(SelectedTaGuid, QStringLiteral("Travel agent")))
        return;
    // The whole buffer is written, so TaRec... fields that were not loaded before the edit would
    // replace the stored ones with blanks. The row is found by its GUID, which is why TaId itself
    // can be changed.
    TParamValues params = travAgentColumns();
    params.append({"PTaGUID", SelectedTaGuid});
    write(dm().TravAgQuery,
             QStringLiteral("UPDATE QN_TRAVAG SET TaId = :PTaId, TaName = :PTaName, TaContact = :PTaContact, TaAdd1 = :PTaAdd1, "
                            "TaAdd2 = :PTaAdd2, TaCity = :PTaCity, TaCounty = :PTaCounty, TaCountry = :PTaCountry, "
                            "TaPostCode = :PTaPostCode, TaTel = :PTaTel, TaFax = :PTaFax, TaMobFon = :PTaMobFon, "
                            "TaEMail = :PTaEMail, TaRemarks = :PTaRemarks, TaCommPerc = :PTaCommPerc, TaDateTime = :PTaDateTime, "
                            "TaVatNo = :PTaVatNo, TaBankAcct = :PTaBankAcct, TaBankClearNo = :PTaBankClearNo, "
                            "TaBankName = :PTaBankName WHERE TaGUID = :PTaGUID"),
             params,
             UpdateTexts(QStringLiteral("Failure - retry Agent update action"), QStringLiteral("Agent update Problem. Details: ")));
}

// A result of true tells that the query ran; whether an agent was found has to be seen from the
// rows in TravAgQuery.
bool FetchTravAgentByGuid()
{
    return RunFetch(dm().TravAgQuery,
                    kTravAgSelect + QStringLiteral(", TaVatNo, TaBankAcct, TaBankClearNo, TaBankName FROM QN_TRAVAG WHERE TaGUID = :PTaGUID"),
                    {{"PTaGUID", SelectedTaGuid}}, kTravAgFetchError);
}

// Ignores letter case and outer blanks, so " ag7 " finds "AG7". Several rows are possible if
// stored ids differ only in those respects.
bool FetchTravAgentById()
{
    return RunFetch(dm().TravAgQuery,
                    kTravAgSelect + QStringLiteral(" FROM QN_TRAVAG WHERE UPPER(TRIM(TaID)) = UPPER(TRIM(:PWrkTaID))"),
                    {{"PWrkTaID", TaRecId}}, kTravAgFetchError);
}

// Reservations are searched for the agent's GUID, not for TaRecId. The answer goes to
// TravAgentInUse and it is left to the caller to act on it.
void CheckTravAgentInUse()
{
    TravAgentInUse = AnyOf(FindReferences(
        dm().TravAgQuery, SelectedTaGuid,
        {{"SELECT ResvAgentIdFK FROM qn_RESERVA WHERE UPPER(TRIM(ResvAgentIdFK)) = UPPER(TRIM(:PResvAgentIdFK))",
          "PResvAgentIdFK"}}));
}

// Deletes by key alone and does not look at TravAgentInUse. CheckTravAgentInUse has to be run and
// heeded first, or reservations could refer to an agent that is gone.
void DeleteTravAgent()
{
    if (!keyPresent(SelectedTaGuid, QStringLiteral("Travel agent")))
        return;
    TWriteTexts texts;
    texts.Success = QStringLiteral(" record affected.");
    texts.Failure = QStringLiteral("Failure - retry Agent delete action");
    texts.ErrorPrefix = QStringLiteral("Agent delete roblem details: ");
    write(dm().TravAgQuery, QStringLiteral("DELETE FROM QN_TRAVAG WHERE TaGUID = :PTaGUID"), {{"PTaGUID", SelectedTaGuid}},
             texts);
}

// =============================================================================================
// Shift users
// =============================================================================================

void InsertShiftUser()
{
    // A new user is taken from ShiftUserRecId, whereas the update, fetch, checks and delete work
    // on SetupShiftUserId. The local copy serves both the statement and the message, so the two
    // show the same id.
    const QString id = ShiftUserRecId;
    runOne(dm().QNQuery,
           QStringLiteral("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName, ShiftUserDateTime) "
                          "VALUES (:PShiftUserId, :PShiftUserName, :PShiftUserDateTime)"),
           {{"PShiftUserId", id}, {"PShiftUserName", ShiftUserRecName}, {"PShiftUserDateTime", Now()}},
           QStringLiteral("Problem while creating Tolvane User id Details\r"), [&](int) {
               return TUnitReport{QStringLiteral("Success - Tolvane user  - ") + id + QStringLiteral(" was created. "), 0};
           });
}

void UpdateShiftUser()
{
    if (!keyPresent(SetupShiftUserId, QStringLiteral("Shift user")))
        return;
    // Only the name and the time are changed. The id has to stay, because bills, payments,
    // reservations and other rows hold it as their clerk.
    const QString id = SetupShiftUserId;
    runOne(dm().QNQuery,
           QStringLiteral("UPDATE QN_SHIFTUSER SET ShiftUserName = :PShiftUserName, ShiftUserDateTime = :PShiftUserDateTime "
                          "WHERE ShiftUserID = :PShiftUserId"),
           {{"PShiftUserName", ShiftUserRecName}, {"PShiftUserDateTime", Now()}, {"PShiftUserId", id}}, QString(),
           [&](int rows) {
               // No row had this id. As no text is shown, a false ReferenceWriteOk is the caller's
               // sign that nothing was changed.
               if (rows < 1)
                   return TUnitReport{}; // the status stays as it was
               return TUnitReport{QStringLiteral("Success - ") + count(rows) + QStringLiteral(" record updated - ") + id, 0};
           });
}

// Matches without regard to letter case or outer blanks, unlike the update and the delete, which
// compare the id as given.
bool FetchShiftUser()
{
    return RunFetch(dm().QNQuery,
                    QStringLiteral("SELECT ShiftUserId, ShiftUserName FROM QN_SHIFTUSER "
                                   "WHERE UPPER(TRIM(ShiftUserId)) = UPPER(TRIM(:PShiftUserId))"),
                    {{"PShiftUserId", SetupShiftUserId}}, QString());
}

void CheckShiftUserExists()
{
    // Starts from false and is handed to RunDuplicateCheck to be set. The id tested is the one in
    // SetupShiftUserId and not ShiftUserRecId, so it has to be placed there first. InsertShiftUser
    // makes no such test itself.
    ShiftUserExists = false;
    RunDuplicateCheck(dm().QNQuery,
                      QStringLiteral("SELECT ShiftUserId FROM QN_SHIFTUSER "
                                     "WHERE UPPER(TRIM(ShiftUserid)) = UPPER(TRIM(:PShiftUserId))"),
                      QStringLiteral("PShiftUserId"), SetupShiftUserId, ShiftUserExists, QString(), QString(),
                      QStringLiteral("Problem while checking duplicate User Id: Details\r"));
}

void CheckShiftUserInUse()
{
    ShiftUserInUse = false;
    // Every table that stamps the clerk's id on its rows keeps the user.
    const QString match = QStringLiteral(" WHERE UPPER(TRIM(%1)) = UPPER(TRIM(:PShiftUserId))");
    // Builds one lookup per table. For qn_PAYMENT and PayShiftUser it gives SELECT PayShiftUser
    // FROM qn_PAYMENT WHERE UPPER(TRIM(PayShiftUser)) = UPPER(TRIM(:PShiftUserId)). Table and
    // column names cannot be bound as parameters, so they go in as fixed text and only the id is
    // bound. A further table that stores a clerk needs its own entry in the list below.
    auto ref = [&](const QString& table, const QString& column) {
        return TReference{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + match.arg(column),
                          QStringLiteral("PShiftUserId")};
    };
    // One that cannot answer refuses the delete with its error.
    ShiftUserInUse = AnyOf(FindReferences(dm().QNQuery, SetupShiftUserId,
                                          {ref("QN_SHIFTAUDIT", "AudShiftUserIdFK"), ref("qn_BILLHEADER", "BillShiftUser"),
                                           ref("QN_BILLLINES", "BillLineShiftUser"), ref("qn_PAYMENT", "PayShiftUser"),
                                           ref("qn_RESERVA", "ResvShiftClerk"), ref("QN_ROOMALLOC", "AllocShiftClerk")}));
}

void DeleteShiftUser()
{
    if (!keyPresent(SetupShiftUserId, QStringLiteral("Shift user")))
        return;
    // Only the presence of an id is tested before this point, so CheckShiftUserInUse has to be run
    // and heeded by the caller beforehand.
    const QString id = SetupShiftUserId;
    runOne(dm().QNQuery, QStringLiteral("DELETE FROM QN_SHIFTUSER WHERE ShiftUserId = :PUserId"), {{"PUserId", id}},
           QStringLiteral("Problem while deleting User Id: Details\r"), [&](int rows) {
               if (rows < 1)
                   return TUnitReport{};
               return TUnitReport{QStringLiteral("Success - user Id ") + id + QStringLiteral(" was deleted. "), 0};
           });
}

void LoadShiftUserGrid()
{
    TADODataSet& ds = dm().ADOUserDataSet;
    try {
        // Closed first so the columns are not laid over the previous rows, then connected and
        // bound. A database error in one of these steps ends in the dialog below instead of
        // leaving the procedure.
        ds.Close();
        auto* grid = FormControl<TDataGrid>(QStringLiteral("frmUsers"), QStringLiteral("grdUser"));
        grid->SetColumns({{QStringLiteral("ShiftUserId"), QStringLiteral("User id."), Qt::AlignLeft | Qt::AlignVCenter, 0},
                          {QStringLiteral("ShiftUsername"), QStringLiteral("User Name"), Qt::AlignLeft | Qt::AlignVCenter, 240}});
        EnsureConnected(ds);
        BindGrid(ds, dm().ADOUserDataSource, grid,
                 QStringLiteral("SELECT ShiftUserId, ShiftUsername FROM QN_SHIFTUSER ORDER BY UPPER(ShiftUserID) ASC"));
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Fetching User ids failed - retry. Details: ") + e.Message, mtError, mbOK);
    }
}

// =============================================================================================
// Emergency contacts
// =============================================================================================

namespace {

// Read from the edit boxes at the moment of the write, unlike the agents, which go through
// buffers. The form must therefore still hold the entered text when insert or update is called.
// EmDate records the time of writing, not a date entered by the user.
TParamValues emergencyColumns()
{
    return {{"PEmName", FormEditText(kEmDeskForm, QStringLiteral("edtName"))},
            {"PEmAddress", FormEditText(kEmDeskForm, QStringLiteral("edtAddress"))},
            {"PEmTelNo", FormEditText(kEmDeskForm, QStringLiteral("edtTelephone"))},
            {"PEmComments", FormEditText(kEmDeskForm, QStringLiteral("edtComments"))},
            {"PEmDate", Now()}};
}

} // namespace

void InsertEmergencyContact()
{
    // Each insert gets a new GUID and so becomes a separate row, even for a name and number
    // already stored; no duplicate test is made.
    TParamValues params = emergencyColumns();
    params.append({"PEmGUID", NewGuidString()});
    write(dm().EmDeskQuery,
             QStringLiteral("INSERT INTO qn_Emergency (EmGUID, EmName, EmAddress, EmTelNo, EmComments, EmDate) "
                            "VALUES (:PEmGUID, :PEmName, :PEmAddress, :PEmTelNo, :PEmComments, :PEmDate)"),
             params, InsertTexts(QStringLiteral("Insert Problem. Details: ")));
}

void UpdateEmergencyContact()
{
    if (!keyPresent(EmContactGuid, QStringLiteral("Emergency contact")))
        return;
    // The texts come from the form but the row from EmContactGuid, so both have to belong to the
    // same contact. If they differ, another contact is overwritten with what the form shows.
    TParamValues params = emergencyColumns();
    params.append({"PEmGUID", EmContactGuid});
    write(dm().EmDeskQuery,
             QStringLiteral("UPDATE qn_Emergency SET EmName = :PEmName, EmAddress = :PEmAddress, EmTelNo = :PEmTelNo, "
                            "EmComments = :PEmComments, EmDate = :PEmDate WHERE EmGUID = :PEmGUID"),
             params, UpdateTexts(QStringLiteral("Failure - retry Emergency Desk update action")));
}

// The GUID alone picks the row, since two contacts may carry the same name.
void DeleteEmergencyContact()
{
    if (!keyPresent(EmContactGuid, QStringLiteral("Emergency contact")))
        return;
    TWriteTexts texts;
    texts.Success = QStringLiteral(" record affected.");
    texts.Failure = QStringLiteral("Failure - retry delete action");
    texts.ErrorPrefix = QStringLiteral("Delete Problem Details: ");
    write(dm().EmDeskQuery, QStringLiteral("DELETE FROM qn_Emergency WHERE EmGUID = :PEmGUID"), {{"PEmGUID", EmContactGuid}},
             texts);
}

// =============================================================================================
// Organisation: the single row, changed without a key and never inserted or deleted
// =============================================================================================

void UpdateCompany()
{
    // Ties each parameter below directly to the edit box that fills it, so a renamed control on
    // the form has to be renamed here as well.
    auto edit = [](const char* name) { return FormEditText(kOrgForm, QString::fromLatin1(name)); };
    // Edit texts are passed on as read, except the GPS text, which is trimmed, and the letterhead
    // box becomes "Y" or "N". CompOwnerTitle is read by ADOCompDataSet but is not among the
    // written columns, so it keeps its stored value.
    const TParamValues params = {
        {"PCompName", edit("edtOrgName")},
        {"PCompRegNumber", edit("edtOrgRegNo")},
        {"PCompTaxNumber", edit("edtOrgTaxNo")},
        {"PCompAdd1", edit("edtStreetAdd1")},
        {"PCompAdd2", edit("edtStreetAdd2")},
        {"PCompCity", edit("edtCity")},
        {"PCompCounty", edit("edtCounty")},
        {"PCompPostCode", edit("edtPostalCode")},
        {"PCompCountry", edit("edtCountry")},
        {"PCompPBNo", edit("edtPBNumber")},
        {"PCompPBCity", edit("edtPBCity")},
        {"PCompPBState", edit("edtPBCounty")},
        {"PCompPBPostCode", edit("edtPBPostalCode")},
        {"PCompPBCountry", edit("edtPBCountry")},
        {"PCompOwnerName", edit("edtOwnerName")},
        {"PCompPhone", edit("edtTelephone")},
        {"PCompFax", edit("edtFaxNumber")},
        {"PCompEMail", edit("edtEMail")},
        {"PCompWebsite", edit("edtWebSite")},
        {"PCompMobile", edit("edtMobileNo")},
        {"PCompDateTime", Now()},
        {"PLetHead", FormChecked(kOrgForm, QStringLiteral("chkLetterHead")) ? QStringLiteral("Y") : QStringLiteral("N")},
        {"PCompGps", edit("edtCompGPS").trimmed()},
        {"PCompBankName", OrgBankName},
        {"PCompBankAcc", OrgBankAcc},
        {"PCompBankBlz", OrgBankBlz},
        {"PCompSwiftCode", OrgSwiftCode},
        {"PCompBankAccHolder", OrgBankAccHolder}};
    // Without a WHERE clause the statement reaches whatever rows the table has. With the single
    // row the count is 1; a second row would be overwritten with the same data.
    runOne(dm().CompQuery,
           QStringLiteral("UPDATE QN_COMPANY SET CompName = :PCompName, CompRegNumber = :PCompRegNumber, "
                          "CompTaxNumber = :PCompTaxNumber, CompAdd1 = :PCompAdd1, CompAdd2 = :PCompAdd2, CompCity = :PCompCity, "
                          "CompCounty = :PCompCounty, CompPostCode = :PCompPostCode, CompCountry = :PCompCountry, "
                          "CompPBNo = :PCompPBNo, CompPBCity = :PCompPBCity, CompPBState = :PCompPBState, "
                          "CompPBPostCode = :PCompPBPostCode, CompPBCountry = :PCompPBCountry, CompOwnerName = :PCompOwnerName, "
                          "CompPhone = :PCompPhone, CompFax = :PCompFax, CompEMail = :PCompEMail, CompWebsite = :PCompWebsite, "
                          "CompMobile = :PCompMobile, CompDateTime = :PCompDateTime, CompLetterHead = :PLetHead, "
                          "CompGps = :PCompGps, CompBankName = :PCompBankName, CompBankAcc = :PCompBankAcc, "
                          "CompBankBlz = :PCompBankBlz, CompSwiftCode = :PCompSwiftCode, "
                          "CompBankAccHolder = :PCompBankAccHolder"),
           params, QStringLiteral("Org Update Problem. Details: "), [](int rows) {
               // Zero rows means the organisation row is absent. The update does not create it, so
               // the user sees the failure text and ReferenceWriteOk is false.
               if (rows < 1)
                   return TUnitReport{QStringLiteral("Failure - retry Organization update action"), -1};
               return TUnitReport{QStringLiteral("Success - ") + count(rows) + QStringLiteral(" organization record updated "), 0};
           });
}

// =============================================================================================
// Parameters: the single row; each update writes its own group of columns only
// =============================================================================================

void UpdateParams()
{
    // Writes six columns and leaves the point-of-sale, colour and booking groups alone, so saving
    // one group does not overwrite another with stale values. ParamDateTime is the exception: each
    // of the four parameter updates stamps it, so it tells only that some group changed.
    write(
        dm().ParamQuery,
        QStringLiteral("UPDATE QN_PARAMS SET ParamTaxIn = :PParamTaxIn, ParmImageLogoName = :PParmImageLogoName, "
                       "ParmLetheadInd = :PParmLetheadInd, ParamDateTime = :PParamDateTime, ParamExcelPath = :PParamExcelPath, "
                       "ParmExcelExportFolder = :PParmExcelExportFolder"),
        {{"PParamTaxIn", NewParamTaxIn},
         {"PParmImageLogoName", NewParmImageLogoName},
         {"PParmLetheadInd", NewParmLetheadInd},
         {"PParamDateTime", Now()},
         {"PParamExcelPath", NewParamExcelPath},
         {"PParmExcelExportFolder", NewParmExcelExportFolder}},
        UpdateTexts(QStringLiteral("Failure - retry Parameter update action"), QStringLiteral("Param update Problem. Details: ")));
}

void UpdateFreePosParam()
{
    // Copied so that the value stored and the value mirrored afterwards are the same, even if the
    // global changes in between.
    const QString flag = NewParmUseFreePos;
    runOne(dm().ParamQuery,
           QStringLiteral("UPDATE QN_PARAMS SET ParmUseFreePos = :PParmFreePos, ParamDateTime = :PParamDateTime"),
           {{"PParmFreePos", flag}, {"PParamDateTime", Now()}}, QStringLiteral("FreePos Param update Problem. Details: "),
           [](int rows) {
               // Without the row nothing was stored: say so rather than switch the menu item.
               return rows > 0 ? TUnitReport{} : TUnitReport{QStringLiteral("Failure - retry Parameter update action"), -1};
           });
    // Needs both a commit and a changed row. Switching earlier could show the menu item in a state
    // that the database does not hold.
    if (ReferenceWriteOk)
        mirrorPointOfSale(flag);
}

void UpdatePrintColours()
{
    TWriteTexts texts = UpdateTexts(QStringLiteral("Failure - retry Parameter update action"),
                                    QStringLiteral("Problem by print color update. Details: "), QStringLiteral(" Print colors updated "));
    texts.Panel = 0;
    // The colour parameters carry the same names as their columns, without the extra P used
    // elsewhere; only PParamDateTime has it. The names in the list have to follow the statement in
    // this.
    write(
        dm().ParamQuery,
        QStringLiteral("UPDATE QN_PARAMS SET ParamColorOrgName = :ParamColorOrgName, ParamColorBoxLine = :ParamColorBoxLine, "
                       "ParamColorBoxShade = :ParamColorBoxShade, ParamColorBoxText = :ParamColorBoxText, "
                       "ParamColorRoomName = :ParamColorRoomName, ParamColorRoomDesc = :ParamColorRoomDesc, "
                       "ParamDateTime = :PParamDateTime"),
        {{"ParamColorOrgName", NewColorOrgName},
         {"ParamColorBoxLine", NewColorBoxLine},
         {"ParamColorBoxShade", NewColorBoxShade},
         {"ParamColorBoxText", NewColorBoxText},
         {"ParamColorRoomName", NewColorRoomName},
         {"ParamColorRoomDesc", NewColorRoomDesc},
         {"PParamDateTime", Now()}},
        texts);
}

void UpdateBookingDefaults()
{
    // NewParmProvider goes into the column ParmFree, whose name does not show it; ADOParamDataSet
    // selects the same column. ParmDefTaxId and ParmDefTaxPerc are written in one statement, so
    // the default tax id and its rate change together.
    write(
        dm().ParamQuery,
        QStringLiteral("UPDATE QN_PARAMS SET ParmFree = :PParmProvider, ParmDefResvType = :PParmDefResvType, "
                       "ParmDefResvSource = :PParmDefResvSource, ParmDefResvSeason = :PParmDefResvSeason, "
                       "ParmDefResvServiceId = :PParmDefResvServiceId, ParmDefGuestNation = :PParmDefGuestNation, "
                       "ParmDefGuestType = :PParmDefGuestType, ParmDefGuestSalu = :PParmDefGuestSalu, "
                       "ParmDefRoomRateId = :PParmDefRoomRateId, ParmDefTaxId = :PParmDefTaxId, "
                       "ParmDefTaxPerc = :PParmDefTaxPerc, ParamDateTime = :PParamDateTime"),
        {{"PParmProvider", NewParmProvider},
         {"PParmDefResvType", NewParmDefResvType},
         {"PParmDefResvSource", NewParmDefResvSource},
         {"PParmDefResvSeason", NewParmDefResvSeason},
         {"PParmDefResvServiceId", NewParmDefResvServiceId},
         {"PParmDefGuestNation", NewParmDefGuestNation},
         {"PParmDefGuestType", NewParmDefGuestType},
         {"PParmDefGuestSalu", NewParmDefGuestSalu},
         {"PParmDefRoomRateId", NewParmDefRoomRateId},
         {"PParmDefTaxId", NewParmDefTaxId},
         {"PParmDefTaxPerc", NewParmDefTaxPerc},
         {"PParamDateTime", Now()}},
        UpdateTexts(QStringLiteral("Failure - retry update online param action"),
                    QStringLiteral("Online Param update Problem. Details: "), QStringLiteral(" NB defaults values  updated ")));
    // The provider in the status bar follows what was stored.
    if (ReferenceWriteOk)
        ReadBookingProviderParams();
}

// =============================================================================================
// Letter templates
// =============================================================================================

bool IsSystemLetterId(const QString& id)
{
    return id == QLatin1String("RVCONF") || id == QLatin1String("TODO");
}

void InsertLetter()
{
    // LetterId becomes the key as it stands, neither trimmed nor upper-cased, and no search for an
    // existing id is made here.
    TWriteTexts texts = InsertTexts(QStringLiteral("Letter Creation problem. Details: "));
    texts.Success = QStringLiteral("Success letter ") + LetterId + QStringLiteral(" created");
    write(dm().LettersQuery,
             QStringLiteral("INSERT INTO qn_LETTERS (LetID, LetSubject, LetSalu, LetText, LetEmailText, LetDateTime) "
                            "VALUES (:PLetID, :PLetSub, :PLetSalu, :PLetText, :PLetEmailText, :PLetDateTime)"),
             {{"PLetID", LetterId},
              {"PLetSub", LetterSubject},
              {"PLetSalu", LetterSalu},
              {"PLetText", LetterBody},
              {"PLetEmailText", LetterEmailFlag},
              {"PLetDateTime", Now()}},
             texts);
}

void UpdateLetter()
{
    if (!keyPresent(LetterId, QStringLiteral("Letter")))
        return;
    // The id is the search key and not a changed column, so a letter cannot be renamed this way.
    // LetID is compared directly; after a fetch that matched in another letter case, LetterId has
    // to be set to the id as stored.
    write(dm().LettersQuery,
             QStringLiteral("UPDATE qn_LETTERS SET LetSalu = :PLetSalu, LetText = :PLetText, LetSubject = :PLetSub, "
                            "LetEmailText = :PLetEmailText, LetDateTime = :PLetDateTime WHERE LetID = :PLetID"),
             {{"PLetSalu", LetterSalu},
              {"PLetText", LetterBody},
              {"PLetSub", LetterSubject},
              {"PLetEmailText", LetterEmailFlag},
              {"PLetDateTime", Now()},
              {"PLetID", LetterId}},
             UpdateTexts(QStringLiteral("Failure - retry letter update action"), QStringLiteral("Letters List update Problem. Details: "),
                         QStringLiteral(" Letter ") + LetterId + QStringLiteral(" updated")));
}

bool FetchLetter()
{
    // Ids match as the desk typed them, ignoring letter case; the exact id comes first.
    return RunFetch(dm().LettersQuery,
                    QStringLiteral("SELECT LetId, LetSalu, LetSubject, LetEmailText, LetText FROM qn_LETTERS "
                                   "WHERE UPPER(TRIM(LetID)) = UPPER(TRIM(:PLetID)) "
                                   "ORDER BY CASE WHEN LetID = :PLetIDExact THEN 0 ELSE 1 END"),
                    {{"PLetID", LetterId}, {"PLetIDExact", LetterId}}, QStringLiteral("Fetch letters query problem. Details: "));
}

void DeleteLetter()
{
    if (!keyPresent(LetterId, QStringLiteral("Letter")))
        return;
    // The report has no text either for a deleted letter or for one that was not there. Apart from
    // the database error text, ReferenceWriteOk is the only sign: it is true just when a row was
    // removed.
    runOne(dm().LettersQuery, QStringLiteral("DELETE FROM qn_LETTERS WHERE LetID = :PLetID"), {{"PLetID", LetterId}},
           QStringLiteral("Delete Problem Details: "), [](int) { return TUnitReport{}; });
}

void LoadLetterListGrid()
{
    // This list has a dataset and data source of its own, so loading it does not disturb the rows
    // or the position of the guest-letter list.
    bindLetterGrid(dm().ADOConfLetterDataSet, dm().ADOConfLetterDataSource, QStringLiteral("frmLetters"),
                   QStringLiteral("grdConfLetters"), {145, 75, 165, 95}, QStringLiteral("Set up letter grid failed - retry. Details: "),
                   false);
}

void LoadGuestLetterGrid()
{
    // Fetches the same rows as LoadLetterListGrid; only the form, the dataset, the width of the ID
    // column and the error text differ.
    bindLetterGrid(dm().ADOGuestLetterDataSet, dm().ADOGuestLetterDataSource, QStringLiteral("frmGuestLetter"),
                   QStringLiteral("grdGuestLetters"), {145, 75, 165, 85}, QStringLiteral("Query by LetterText - retry. Details: "),
                   false);
}

void LoadEmailTextGrid()
{
    // The final true limits the list to templates flagged for e-mail.
    bindLetterGrid(dm().ADOEmailTextDataSet, dm().ADOEmailtextDatasource, QStringLiteral("frmResConfirmEmail"),
                   QStringLiteral("grdEmailText"), {165, 75, 75, 155}, QStringLiteral("Set up letter grid failed - retry. Details: "),
                   true);
    // Hidden only now because bindLetterGrid creates the columns. The salutation is still fetched
    // and stays in the dataset. This lookup stands outside the helper's try block.
    FormControl<TDataGrid>(QStringLiteral("frmResConfirmEmail"), QStringLiteral("grdEmailText"))
        ->SetColumnVisible(QStringLiteral("LetSalu"), false);
}

// =============================================================================================
// Gallery folder
// =============================================================================================

void SetGalleryIniFolders(const QString& programFolder, const QString& userFolder)
{
    // Empty strings bring back the standard folders, since an empty override counts as none. The
    // change takes effect at the next call of GalleryIniFile, which remembers no earlier choice.
    programFolderOverride() = programFolder;
    userFolderOverride() = userFolder;
}

QString GalleryIniFile()
{
    // The file beside the program wins if it can be written or created there; otherwise the user's
    // own file is named, whether or not it exists. The choice is made anew at each call, so a
    // change of permissions can move it.
    const QString beside = galleryFileIn(programFolder());
    return canWrite(beside) ? beside : galleryFileIn(userFolder());
}

void LoadPictureGalleryPath()
{
    // A file installed beside a read-only program folder is read until the user saves a copy.
    QString file = GalleryIniFile();
    // GalleryIniFile names the place for writing, which need not exist yet. With a read-only
    // /opt/tolvane and no copy of the user's, this step goes back to
    // /opt/tolvane/TolvaneGallery.ini.
    if (!QFileInfo::exists(file))
        file = galleryFileIn(programFolder());
    // Without a stored entry GalleryPath receives the sentence itself and not an empty string, so
    // a test for emptiness does not show that the folder is undefined.
    GalleryPath = ReadProfileString(file, gallerySection(), galleryKey(), QStringLiteral("Path not found. Please define it"));
    // The path can be loaded while the parameter form is not there; its edit box is filled only if
    // the form is found.
    if (FindFormOrNull(QStringLiteral("frmParms")))
        SetFormEditText(QStringLiteral("frmParms"), QStringLiteral("edtImageGalleryPath"), GalleryPath);
}

void SaveGalleryPath()
{
    const QString file = GalleryIniFile();
    // The user's folder may be missing before the first save, and a file cannot be created in a
    // missing folder. Where the folder exists already, mkpath has nothing to do.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Only the file receives this text. GalleryPath keeps its earlier value until
    // LoadPictureGalleryPath reads the entry again.
    const QString value = FormEditText(QStringLiteral("frmParms"), QStringLiteral("edtImageGalleryPath"));
    // The warning names the full file, because the target may lie in the program's folder or in
    // the user's.
    if (!WriteProfileString(file, gallerySection(), galleryKey(), value))
        MessageDlg(QStringLiteral("The gallery folder could not be saved in ") + file, mtWarning, mbOK);
}
