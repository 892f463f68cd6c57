/*
 * Writes shift audit rows and lists them for the viewer. A writer fills a TAuditRow, usually from
 * the audit context globals, and passes it to WriteAuditRow together with the query of its open
 * unit, so that the row shares that unit's fate. The viewer's side works on one shared dataset:
 * LoadAuditRows sets its statement and date range, and ReloadAuditRows runs the same again.
 */
#include "AuditTrail.h"

#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "TLGlobal.h"

#include <QDateTime>

QDate AuditDateFrom, AuditDateTo;

// Copies the globals as they stand at the call, so the shift user, room, guest and amount must be
// set before it.
TAuditRow AuditRowFromContext(const QString& txnDesc, const QString& docNo, const QString& status)
{
    TAuditRow row;
    row.ShiftUserId = AuditShiftUserId;
    row.ShiftUserName = AuditShiftUserName;
    row.TxnDesc = txnDesc;
    row.RoomNo = AuditRoomNo;
    row.DocNo = docNo;
    row.Status = status;
    row.GuestName = AuditGuestName;
    row.Amount = AuditAmount;
    return row;
}

// The module's own write query is used only when unitQuery is on the module's connection. On any
// other connection the row goes through unitQuery itself, since it would otherwise land outside
// the caller's transaction. Errors are not caught here, so they reach the unit's frame and undo
// the change as well.
void WriteAuditRow(TCustomADODataSet& unitQuery, const TAuditRow& row)
{
    // Written on a dataset of its own, the statement stays prepared: a unit that writes its audit
    // row after drawing a document number sends only the values while other desks wait for it.
    TCustomADODataSet& q = QnDataMod && unitQuery.Connection == &QnDataMod->ADOConnection ? QnDataMod->AuditWriteQuery : unitQuery;
    // Fills TimeHHMM, which is bound below as the time text.
    MakeTimeText();
    // Read once, so the combined, date and time columns describe the same moment.
    const QDateTime now = DeskNow();
    q.SetSQL(QStringLiteral(
        "INSERT INTO QN_SHIFTAUDIT (AudId, AudTxnDateTime, AudTxnDateOnly, AudTxnTime, AudTxnTimeStr, AudShiftUserIdFK, "
        "AudShiftUserName, AudTxnDesc, AudRoomNo, AudDocNo, AudStatus, AudGuestName, AudAmount, AudLogonId) "
        "VALUES (:PAudId, :PAudTxnDateTime, :PAudTxnDateOnly, :PAudTxnTime, :PAudTxnTimeStr, :PAudShiftUserIdFK, "
        ":PAudShiftUserName, :PAudTxnDesc, :PAudRoomNo, :PAudDocNo, :PAudStatus, :PAudGuestName, :PAudAmount, :PAudLogonId)"));
    auto& p = q.Parameters;
    p.ParamByName(QStringLiteral("PAudId")).Value = NewGuidString();
    p.ParamByName(QStringLiteral("PAudTxnDateTime")).Value = now;
    p.ParamByName(QStringLiteral("PAudTxnDateOnly")).Value = now.date();
    p.ParamByName(QStringLiteral("PAudTxnTime")).Value = now.time();
    p.ParamByName(QStringLiteral("PAudTxnTimeStr")).Value = TimeHHMM;
    p.ParamByName(QStringLiteral("PAudShiftUserIdFK")).Value = row.ShiftUserId;
    p.ParamByName(QStringLiteral("PAudShiftUserName")).Value = row.ShiftUserName;
    p.ParamByName(QStringLiteral("PAudTxnDesc")).Value = row.TxnDesc;
    p.ParamByName(QStringLiteral("PAudRoomNo")).Value = row.RoomNo;
    p.ParamByName(QStringLiteral("PAudDocNo")).Value = row.DocNo;
    p.ParamByName(QStringLiteral("PAudStatus")).Value = row.Status;
    p.ParamByName(QStringLiteral("PAudGuestName")).Value = row.GuestName;
    p.ParamByName(QStringLiteral("PAudAmount")).Value = row.Amount;
    p.ParamByName(QStringLiteral("PAudLogonId")).Value = LogonId;
    q.ExecSQL();
}

bool LoadAuditRows(TDataGrid* grid, const QDate& from, const QDate& to, const QString& errorPrefix)
{
    TADODataSet& set = QnDataMod->ADOAuditDataSet;
    set.SetBlockRows(kListBlockRows); // a long range shows its first rows at once
    try {
        // LoadGrid does not connect by itself, so a lost link is restored, or reported, before the
        // grid is bound.
        EnsureConnected(set);
    } catch (const EDatabaseError& e) {
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        return false;
    }
    // Whole days as a half-open range, whatever time of day the date column carries.
    return LoadGrid(set, QnDataMod->ADOAuditDataSource, grid,
                    QStringLiteral("SELECT AudId, AudTxnDateTime, AudTxnDateOnly, AudTxnTime, AudShiftUserIdFK, AudShiftUserName, "
                                   "AudTxnDesc, AudRoomNo, AudDocNo, AudStatus, AudGuestName, AudAmount, AudLogonId FROM QN_SHIFTAUDIT "
                                   "WHERE AudTxnDateOnly >= :PDateFrom AND AudTxnDateOnly < :PDateAfter ORDER BY AudTxnDateTime DESC"),
                    {{QStringLiteral("PDateFrom"), QDateTime(from, QTime(0, 0))},
                     {QStringLiteral("PDateAfter"), QDateTime(to.addDays(1), QTime(0, 0))}},
                    errorPrefix);
}

bool ReloadAuditRows()
{
    TADODataSet& set = QnDataMod->ADOAuditDataSet;
    // Without a statement no search has been run yet, so there is nothing to read again and that
    // is no error.
    if (set.SQL().isEmpty())
        return true;
    // Closing and opening keeps the statement and its bound dates, so the same range is read with
    // rows added since. After an error the dataset stays closed.
    return FetchOrReport(set, QStringLiteral("Fetching Audit Transactions failed - retry. Details: "), [&set] {
        set.Close();
        set.Open();
    });
}
