#include "Schema.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"

#include <QFile>

namespace {

QString resourceText(const QString& name)
{
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("The schema script %1 is missing from the program.").arg(name));
    return QString::fromUtf8(f.readAll());
}

const char* const kBaseScripts[] = {"base_reference.sql", "base_front_office.sql", "seed_1_3.sql", "seed_front_office.sql"};

} // namespace

QStringList SplitSqlStatements(const QString& script)
{
    QStringList out;
    QString cur;
    bool inString = false;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (inString) {
            cur += c;
            if (c == '\'') {
                if (i + 1 < n && script[i + 1] == '\'')
                    cur += script[++i];
                else
                    inString = false;
            }
            continue;
        }
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            while (i < n && script[i] != '\n')
                ++i;
            cur += '\n';
            continue;
        }
        if (c == '\'') {
            inString = true;
            cur += c;
        } else if (c == ';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

void CreateBaseSchema(TADOConnection& conn)
{
    // Inside a caller's transaction the caller commits: provisioning builds a database as one unit.
    const bool own = !conn.InTransaction();
    if (own)
        conn.BeginTrans();
    try {
        for (const char* name : kBaseScripts)
            for (const QString& statement : SplitSqlStatements(resourceText(QString::fromLatin1(name))))
                conn.Execute(statement);
        if (own)
            conn.CommitTrans();
    } catch (...) {
        if (own)
            conn.RollbackTrans();
        throw;
    }
}

bool HasProgramTables(TADOConnection& conn)
{
    return ReadCatalogue(conn).contains(QStringLiteral("qn_params"));
}

TCatalogue ReadCatalogue(TADOConnection& conn)
{
    TCatalogue cat;
    TADOQuery q(&conn);
    if (conn.Backend() == TDbBackend::SQLite) {
        q.SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        q.Open();
        QStringList tables;
        for (; !q.Eof(); q.Next())
            tables << q.FieldByName(QStringLiteral("name")).AsString();
        for (const QString& t : tables) {
            // Table names come from the catalogue itself, never from outside input.
            TADOQuery cols(&conn);
            cols.SetSQL(QStringLiteral("PRAGMA table_info(") + t + ')');
            cols.Open();
            auto& columns = cat[t.toLower()];
            for (; !cols.Eof(); cols.Next())
                columns[cols.FieldByName(QStringLiteral("name")).AsString().toLower()] =
                    cols.FieldByName(QStringLiteral("type")).AsString().toUpper();
        }
    } else {
        q.SetSQL(QStringLiteral(
            "SELECT table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale "
            "FROM information_schema.columns WHERE table_schema = current_schema()"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QString type = q.FieldByName(QStringLiteral("data_type")).AsString();
            if (!q.FieldByName(QStringLiteral("character_maximum_length")).IsNull())
                type += QStringLiteral("(%1)").arg(q.FieldByName(QStringLiteral("character_maximum_length")).AsInteger());
            else if (type == QLatin1String("numeric"))
                type += QStringLiteral("(%1,%2)").arg(q.FieldByName(QStringLiteral("numeric_precision")).AsInteger())
                            .arg(q.FieldByName(QStringLiteral("numeric_scale")).AsInteger());
            cat[q.FieldByName(QStringLiteral("table_name")).AsString().toLower()]
               [q.FieldByName(QStringLiteral("column_name")).AsString().toLower()] = type.toUpper();
        }
    }
    return cat;
}
