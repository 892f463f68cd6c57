#include "QuendlesDataMod.h"

#include "CardData.h"
#include "DatabaseVersion.h"

#include "Application.h"
#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "StatusLine.h"
#include "Transaction.h"

#include <QUuid>

TQnDataMod* QnDataMod = nullptr;
QString ModuleSqlText;

TQnDataMod::TQnDataMod(QObject* parent) : QObject(parent), ADOConnection(QStringLiteral("QnDataMod"))
{
    ADOConnection.LoginPrompt = false;
    ADOConnection.ConnectionTimeout = 0;
    SetCodeListCommands();
    SetReferenceDataCommands();
    SetRoomsAndRatesCommands();
    SetSearchLookupCommands();
    // The explorer lists and the guest grids show their first rows at once and read on as they scroll.
    for (TCustomADODataSet* list : {static_cast<TCustomADODataSet*>(&ADOTLMainGridDataSet), static_cast<TCustomADODataSet*>(&ADOQuickSearchDataSet),
                                    static_cast<TCustomADODataSet*>(&ADOGuestHistoryDataSet),
                                    static_cast<TCustomADODataSet*>(&ADOGuestConsumptionDataSet),
                                    static_cast<TCustomADODataSet*>(&ADOGuestPrefRoomDataSet)})
        list->SetBlockRows(kListBlockRows);
    // Each row of an explorer list and of the quick search is one document or guest, its number first.
    ADOTLMainGridDataSet.SetBlockKeyed(true);
    ADOQuickSearchDataSet.SetBlockKeyed(true);
    ADOSecUserTable.SetTableName(QStringLiteral("QN_SECURITY_USER"));
    ADOSecUserAccessTable.SetTableName(QStringLiteral("QN_SECURITY_USERACCESS"));
    ADOSecGroupTable.SetTableName(QStringLiteral("QN_SECURITY_GROUPS"));
    ADOSecGroupAccessTable.SetTableName(QStringLiteral("QN_SECURITY_GROUPACCESS"));
    ADOSecGroupMembersTable.SetTableName(QStringLiteral("QN_SECURITY_GROUPMEMBERS"));
    ADOSecPermissionsTable.SetTableName(QStringLiteral("QN_SECURITY_PERMISSIONS"));
    connect(&uilSecurityManager, &TSecurityManager::SuccessfulLogin, this, &TQnDataMod::uilSecurityManagerSuccessfulLogin);
    connect(&uilSecurityManager, &TSecurityManager::FailedLogin, this, &TQnDataMod::uilSecurityManagerFailedLogin);
    connect(&uilSecurityManager, &TSecurityManager::DisabledLogin, this, &TQnDataMod::uilSecurityManagerDisabledLogin);
    connect(&uilSecurityDlg, &TSecurityDlg::UserDeleted, this, &TQnDataMod::uilSecurityDlgUserDeleted);
    SetFormPolicyHook(&FormPolicies);
}

TQnDataMod::~TQnDataMod()
{
    if (FormPolicyHook() == &FormPolicies)
        SetFormPolicyHook(nullptr);
    UdlPathValue.clear();
    ModuleSqlText.clear();
    GridSqlText.clear();
}

void TQnDataMod::DataModuleCreate()
{
    // Connection trouble is told once: the reason is kept for the login, which offers to quit, and
    // nothing else of the start-up waits for the server again.
    ConnectionError.clear();
    // Only a current database of ours is used; anything else is named once and the program ends.
    ADOConnection.VerifyBeforeUse = RequireCurrentDatabase;
    try {
        TWaitCursor wait;
        ConnectDatabase(ADOConnection);
    } catch (const EDatabaseRefused& e) {
        MessageDlg(e.Message, mtError, mbOK);
        ConnectionStatusText = QStringLiteral("DB connection refused - ") + e.Message;
        TerminateApplication();
        return;
    } catch (const EDatabaseError& e) {
        ConnectionError = e.Message;
        ConnectionStatusText = QStringLiteral("DB connection failed - ") + e.Message;
        return;
    }
    if (!ADOConnection.Connected()) {
        ConnectionError = ConnectionStatusText; // the connection routine has shown why
        return;
    }
    ActivateSecurityTables();
}

void TQnDataMod::ActivateSecurityTables()
{
    for (TADOTable* t : {&ADOSecUserTable, &ADOSecUserAccessTable, &ADOSecGroupTable, &ADOSecGroupAccessTable,
                         &ADOSecGroupMembersTable, &ADOSecPermissionsTable})
        t->Open();
}

void TQnDataMod::uilSecurityManagerSuccessfulLogin()
{
    // The write-side checks need the column types: read now, not by the first save.
    try {
        ADOConnection.ReadColumnTypes();
    } catch (const EDatabaseError&) {
        // The first save reads them again and reports what is wrong.
        ADOConnection.ForgetColumnTypes();
    }
    WarnWhenCardKeyDiffers();
    if (OnSuccessfulLogin)
        OnSuccessfulLogin();
}

void TQnDataMod::uilSecurityManagerFailedLogin()
{
    if (uilSecurityManager.TriesRemaining() > 0) {
        MessageDlg(QStringLiteral("An incorrect Username or Password was entered.\rNOTE: The Username and Password are case sensitive.\r"
                                  "Please retry.\r \rIf you are starting Tolvane for the first time, then\rplease run TolvaneSetup --reset-admin-password to set the\r"
                                  "administrators login.\rTolvaneSetup is located in the folder\rwhere Tolvane was installed."),
                   mtError, mbOK);
    } else {
        MessageDlg(QStringLiteral("Your login attempts were unsuccessful.\rPlease contact your administrator.\rTolvane will now close."),
                   mtError, mbOK);
        TerminateApplication();
    }
}

void TQnDataMod::uilSecurityManagerDisabledLogin(const QString& userName)
{
    Q_UNUSED(userName);
    MessageDlg(QStringLiteral("Your login has been disabled.\rPlease contact your Administrator."), mtInformation, mbOK);
}

void TQnDataMod::uilSecurityDlgUserDeleted(const QString& userName)
{
    Q_UNUSED(userName);
    // "No" keeps the user: the warning is there to stop an accidental lock-out.
    if (MessageDlg(QStringLiteral("If the User you are deleting is an Administrator, you may\raccidentallly lock yourself out of the system.\r\r"
                                  "PLEASE VERIFY THIS.\r\rIf this is the case run then TolvaneSetup --reset-admin-password\rto reset the administrator login."),
                   mtWarning, mbNo | mbOK)
        != mrOk)
        uilSecurityDlg.CancelDeletion();
}

void ConnectDatabase()
{
    ConnectDatabase(QnDataMod->ADOConnection);
}

QString NewGuidString()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}

void DeleteAuditRecord()
{
    if (SelectedAuditId.trimmed().isEmpty())
        return; // never run a delete without its key
    TADOConnection& conn = QnDataMod->ADOConnection;
    TADOQuery& q = QnDataMod->QNQuery;
    q.SetSQL(QStringLiteral("DELETE FROM QN_SHIFTAUDIT WHERE AudID = :PAudId"));
    q.Parameters.ParamByName(QStringLiteral("PAudId")).Value = SelectedAuditId;
    try {
        if (!conn.Connected())
            conn.Open();
        conn.KeepConnection = true;
        TTransaction unit(conn);
        q.ExecSQL();
        if (q.RowsAffected() > 0)
            unit.AfterCommit([] { ShowStatusPanel(0, QStringLiteral("Audit transaction deleted. ")); });
        unit.Commit();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Problem while deleting audit transaction : Details\r") + e.Message, mtError, mbOK);
    }
}
