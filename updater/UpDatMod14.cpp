/*
 * Holds the updater's database side: it connects, checks that the tag look-up can run, and applies
 * or removes the update. Database errors in the look-up and the update end in a message box and a
 * false result, so the window's click handler needs no handling of its own for them. The tag to
 * look for is passed in the global UpdateVersionTag, set before FetchUpdateFlag.
 */
#include "UpDatMod14.h"

#include "ConnectDatabase.h"
#include "DatabaseVersion.h"
#include "DbError.h"
#include "MessageService.h"
#include "StatusLine.h"
#include "Transaction.h"
#include "Update14.h"

TUpDatMod* UpDatMod = nullptr;
QString UpdateVersionTag;
QString FoundVersionTag;

// Both queries are given the connection's address, so the connection has to stay declared before
// them.
TUpDatMod::TUpDatMod(QObject* parent)
    : QObject(parent), ADOConnection(QStringLiteral("UpDatMod")), TLQuery(&ADOConnection), UpdQuery(&ADOConnection)
{
    ADOConnection.LoginPrompt = false;
    ADOConnection.ConnectionTimeout = 95;
}

void TUpDatMod::DataModuleCreate()
{
    // MsgUdlPathNotInRegistry holds its text from the start (the connection routine sets it).
    // A database that is not ours is named and left as it was: the update never reaches it.
    ADOConnection.VerifyBeforeUse = RequireProgramDatabase;
    // Only a refused database is dealt with here, its reason replacing the status text before that
    // is shown. Other exceptions go on to RunGuarded in CreateUpdaterForms.
    try {
        ConnectDatabase(ADOConnection);
    } catch (const EDatabaseRefused& e) {
        MessageDlg(e.Message, mtError, mbOK);
        ConnectionStatusText = QStringLiteral("DB connection refused - ") + e.Message;
    }
    ShowStatusSimple(ConnectionStatusText);
}

bool TUpDatMod::FetchUpdateFlag()
{
    // Letter case and blanks are ignored as the original server did; the caller compares exactly.
    TLQuery.SetSQL(QStringLiteral("SELECT CurrTypeID FROM QN_CURRENCY WHERE UPPER(TRIM(CurrTypeID)) = UPPER(TRIM(:PVerID))"));
    TLQuery.Parameters.ParamByName(QStringLiteral("PVerID")).Value = UpdateVersionTag;
    try {
        // Opens the connection if it is not open, for instance after a failed start.
        if (!ADOConnection.Connected())
            ADOConnection.Open();
        TTransaction unit(ADOConnection, TTransaction::Read);
        // A trial run: no row is read, and the caller opens TLQuery again for that.
        TLQuery.Open();
        TLQuery.Close();
        unit.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        // The failure may have come while the query was open, so it is closed before the box waits
        // for an answer.
        TLQuery.Close();
        MessageDlg(QStringLiteral("Cannot Find Update Flag : Details\r") + e.Message, mtError, mbOK);
        return false;
    }
}

bool TUpDatMod::ApplyDatabaseUpdate()
{
    try {
        ApplyUpdate14(ADOConnection, UpdQuery);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("DB Update error ..... Rolling Back. Details: \r") + e.Message, mtError, mbOK);
        return false;
    }
    MessageDlg(QStringLiteral("Database Update Successfull... PLEASE RESTART\rTHE COMPUTER if required."), mtInformation, mbOK);
    return true;
}

bool TUpDatMod::RemoveDatabaseUpdate()
{
    try {
        RemoveUpdate14(ADOConnection, UpdQuery);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("DROP UPDATE ERROR . Rolling Back. Details: \r") + e.Message, mtError, mbOK);
        return false;
    }
    MessageDlg(QStringLiteral("Updates REMOVED Successfull... PLEASE RESTART \rTHE COMPUTER if required."), mtInformation, mbOK);
    return true;
}
