#pragma once
#include <QString>

class TCustomADODataSet;

// One row of the shift audit trail, written in the same transaction as the change it records.
struct TAuditRow {
    QString ShiftUserId;
    QString ShiftUserName;
    QString TxnDesc;
    QString RoomNo;
    QString DocNo;
    QString Status;
    QString GuestName;
    double Amount = 0;
};

// The row from the audit context globals (shift user, room, guest, amount) with the given action,
// document and status.
TAuditRow AuditRowFromContext(const QString& txnDesc, const QString& docNo, const QString& status);

// Inserts the row with a new key, the clock columns, the time text and LogonId.
void WriteAuditRow(TCustomADODataSet& query, const TAuditRow& row);
