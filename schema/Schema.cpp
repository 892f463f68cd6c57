#include "Schema.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "Transaction.h"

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
    // Inside a caller's unit it joins: provisioning builds a database as one unit.
    TTransaction unit(conn);
    for (const char* name : kBaseScripts)
        for (const QString& statement : SplitSqlStatements(resourceText(QString::fromLatin1(name))))
            conn.Execute(statement);
    unit.Commit();
}

QStringList AddMissingIndexes(TADOConnection& conn)
{
    // The index names the database holds, as its engine lists them (in lower case).
    TADOQuery q(&conn);
    q.SetSQL(conn.Backend() == TDbBackend::SQLite
                 ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                 : QStringLiteral("SELECT indexname AS name FROM pg_indexes WHERE schemaname = current_schema()"));
    q.Open();
    QStringList have;
    for (; !q.Eof(); q.Next())
        have << q.FieldByName(QStringLiteral("name")).AsString().toLower();
    q.Close();
    QStringList missing, statements;
    for (const char* name : kBaseScripts)
        for (const QString& statement : SplitSqlStatements(resourceText(QString::fromLatin1(name)))) {
            if (!statement.startsWith(QLatin1String("CREATE INDEX "), Qt::CaseInsensitive))
                continue;
            const QString index = statement.section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty).toLower();
            if (!have.contains(index)) {
                missing << index;
                statements << statement;
            }
        }
    if (statements.isEmpty())
        return {};
    TTransaction unit(conn);
    for (const QString& statement : statements)
        conn.Execute(statement);
    unit.Commit();
    return missing;
}

bool HasProgramTables(TADOConnection& conn)
{
    return ReadCatalogue(conn).contains(QStringLiteral("qn_params"));
}

TCatalogue ReadCatalogue(TADOConnection& conn)
{
    return conn.ReadDeclaredTypes();
}
