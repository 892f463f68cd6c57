/*
 * Reads and stores the card-key check value that the database keeps in the single row of
 * TL_CARDKEY. Reading works on SQLite and PostgreSQL and gives an empty text when there is no
 * value.
 */
#include "CardKeyCheck.h"

#include "Connection.h"
#include "DataSet.h"

#include <QDateTime>

namespace {

// The table holds one row.
constexpr int kRowId = 1;

} // namespace

QString ReadDatabaseCardKeyCheck(TADOConnection& conn)
{
    TADOQuery q(&conn);
    // A database set up before the value was kept has no such table.
    q.SetSQL(conn.Backend() == TDbBackend::SQLite
                 ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = 'tl_cardkey'")
                 : QStringLiteral("SELECT relname FROM pg_catalog.pg_class WHERE relnamespace = current_schema()::regnamespace "
                                  "AND relkind IN ('r', 'v', 'f', 'p') AND lower(relname) = 'tl_cardkey'"));
    q.Open();
    const bool kept = !q.Eof();
    q.Close();
    if (!kept)
        return {};
    q.SetSQL(QStringLiteral("SELECT CardKeyCheck FROM TL_CARDKEY WHERE CardKeyId = :PId"));
    q.Parameters.ParamByName(QStringLiteral("PId")).Value = kRowId;
    q.Open();
    // A missing row gives the same empty text as a missing table.
    const QString check = q.Eof() ? QString() : q.FieldByName(QStringLiteral("CardKeyCheck")).AsString().trimmed();
    q.Close();
    return check;
}

// Inserts only, so the table must already exist, and an existing row is not updated.
void StoreDatabaseCardKeyCheck(TADOConnection& conn, const QString& check)
{
    TADOQuery q(&conn);
    q.SetSQL(QStringLiteral("INSERT INTO TL_CARDKEY (CardKeyId, CardKeyCheck, CardKeyDateTime) VALUES (:PId, :PCheck, :PDateTime)"));
    q.Parameters.ParamByName(QStringLiteral("PId")).Value = kRowId;
    q.Parameters.ParamByName(QStringLiteral("PCheck")).Value = check;
    q.Parameters.ParamByName(QStringLiteral("PDateTime")).Value = QDateTime::currentDateTime();
    q.ExecSQL();
}
