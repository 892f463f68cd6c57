#pragma once
#include <QDate>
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

class TDataGrid;

// The whole days of the audit viewer's last date search.
extern QDate AuditDateFrom, AuditDateTo;

// The audit rows of the whole days from..to, newest first, bound to grid through the audit dataset
// and read in blocks as it scrolls. False after an error, shown as errorPrefix + the message, with
// the grid left empty.
bool LoadAuditRows(TDataGrid* grid, const QDate& from, const QDate& to, const QString& errorPrefix);
// The audit dataset read again with its statement and parameters; false after an error (shown).
bool ReloadAuditRows();
