/*
 * Reads and records the card key's check value in a table whose single row has a fixed id. Both
 * functions use a local query on the caller's connection, so they take part in whatever
 * transaction is open there.
 */
#include "CardKeyCheck.h"

#include "Connection.h"
#include "DataSet.h"
#include "DeskClock.h"

#include <QDateTime>

namespace {

// The table holds one row.
constexpr int kRowId = 1;

} // namespace

QString ReadDatabaseCardKeyCheck(TADOConnection& conn)
{
    // A database set up before the value was kept has no such table.
    if (!conn.TableExists(QStringLiteral("TL_CARDKEY")))
        return {};
    TADOQuery q(&conn);
    q.SetSQL(QStringLiteral("SELECT CardKeyCheck FROM TL_CARDKEY WHERE CardKeyId = :PId"));
    q.Parameters.ParamByName(QStringLiteral("PId")).Value = kRowId;
    q.Open();
    // No row and no table both give an empty string, so a caller cannot tell the two apart.
    const QString check = q.Eof() ? QString() : q.FieldByName(QStringLiteral("CardKeyCheck")).AsString().trimmed();
    q.Close();
    return check;
}

// Only inserts: it neither creates the table nor replaces a row already there.
void StoreDatabaseCardKeyCheck(TADOConnection& conn, const QString& check)
{
    TADOQuery q(&conn);
    q.SetSQL(QStringLiteral("INSERT INTO TL_CARDKEY (CardKeyId, CardKeyCheck, CardKeyDateTime) VALUES (:PId, :PCheck, :PDateTime)"));
    q.Parameters.ParamByName(QStringLiteral("PId")).Value = kRowId;
    q.Parameters.ParamByName(QStringLiteral("PCheck")).Value = check;
    q.Parameters.ParamByName(QStringLiteral("PDateTime")).Value = DeskNow();
    q.ExecSQL();
}
