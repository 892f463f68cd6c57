/*
 * Sets up the data module around its database connection, opens that connection, makes GUID texts
 * and deletes audit rows. ConnectDatabase without arguments and DeleteAuditRecord reach the
 * connection through the global QnDataMod, which must point to a module before either is called.
 */
#include "QuendlesDataMod.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "StatusLine.h"

#include <QUuid>

TQnDataMod* QnDataMod = nullptr;
QString ModuleSqlText;

// ADOConnection must stay declared ahead of the queries that take its address: members are
// destroyed in reverse order, so the queries go before their connection.
TQnDataMod::TQnDataMod(QObject* parent) : QObject(parent), ADOConnection(QStringLiteral("QnDataMod"))
{
    ADOConnection.LoginPrompt = false;
    ADOConnection.ConnectionTimeout = 0;
}

TQnDataMod::~TQnDataMod()
{
    UdlPathValue.clear();
    ModuleSqlText.clear();
}

void TQnDataMod::DataModuleCreate()
{
    ConnectDatabase(ADOConnection);
    ActivateSecurityTables();
}

void TQnDataMod::ActivateSecurityTables()
{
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
    // QUuid writes lower-case hex digits, so the text is raised to upper case to keep one spelling
    // for text comparisons.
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
        conn.BeginTrans();
        q.ExecSQL();
        // A row that no longer exists is not an error: the transaction still commits and no text
        // is shown.
        if (q.RowsAffected() > 0)
            ShowStatusPanel(0, QStringLiteral("Audit transaction deleted. "));
        conn.CommitTrans();
    } catch (const EDatabaseError& e) {
        conn.RollbackTrans();
        MessageDlg(QStringLiteral("Problem while deleting audit transaction : Details\r") + e.Message, mtError, mbOK);
    }
}
