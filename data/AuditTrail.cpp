/*
 * Builds and inserts rows of the shift audit trail. AuditRowFromContext takes a snapshot of the
 * audit globals, which must be set beforehand, and WriteAuditRow adds key, clock values and logon
 * id. Neither opens or commits a transaction, so the caller's transaction decides whether the row
 * stays.
 */
#include "AuditTrail.h"

#include "DataSet.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "TLGlobal.h"

#include <QDateTime>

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

void WriteAuditRow(TCustomADODataSet& q, const TAuditRow& row)
{
    // Called ahead of the binding below, where TimeHHMM supplies the time text.
    MakeTimeText();
    // Read once, so that the date-time, date and time columns agree even when midnight passes
    // during the call.
    const QDateTime now = QDateTime::currentDateTime();
    q.SetSQL(QStringLiteral(
        "INSERT INTO QN_SHIFTAUDIT (AudId, AudTxnDateTime, AudTxnDateOnly, AudTxnTime, AudTxnTimeStr, AudShiftUserIdFK, "
        "AudShiftUserName, AudTxnDesc, AudRoomNo, AudDocNo, AudStatus, AudGuestName, AudAmount, AudLogonId) "
        "VALUES (:PAudId, :PAudTxnDateTime, :PAudTxnDateOnly, :PAudTxnTime, :PAudTxnTimeStr, :PAudShiftUserIdFK, "
        ":PAudShiftUserName, :PAudTxnDesc, :PAudRoomNo, :PAudDocNo, :PAudStatus, :PAudGuestName, :PAudAmount, :PAudLogonId)"));
    auto& p = q.Parameters;
    // A fresh key on each call: writing the same TAuditRow twice gives two rows.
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
    // Nothing is caught here; an exception reaches the caller, which can then roll back the change
    // together with its audit row.
    q.ExecSQL();
}
