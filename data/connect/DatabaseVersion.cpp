/*
 * Works out which version a database has and refuses those the caller cannot use.
 * CheckDatabaseVersion looks for two tables and then takes the highest update tag; the two Require
 * functions turn its result into an exception or a plain return. Nothing here writes, so a refused
 * database stays as it was.
 */
#include "DatabaseVersion.h"

#include "Connection.h"
#include "DbError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The file, or the database and its server, as the user knows it.
QString described(TADOConnection& conn)
{
    const QSqlDatabase db = conn.Database();
    if (conn.Backend() == TDbBackend::SQLite)
        return QStringLiteral("The file %1").arg(db.databaseName());
    return QStringLiteral("The database %1 on %2").arg(db.databaseName(), db.hostName());
}

// The first column of every row, as text. It runs directly on the Qt database, so errors are
// handed to the connection to be raised.
QStringList column(TADOConnection& conn, const QString& sql)
{
    QSqlQuery q(conn.Database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        conn.RaiseStatementError(q.lastError());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Builds the exception without throwing it; both Require functions throw the same text.
EDatabaseRefused notOurs(TADOConnection& conn)
{
    return EDatabaseRefused(QStringLiteral("%1 is not a Tolvane database: it holds none of Tolvane's tables. "
                                           "Check the data-link file; the database was left as it was.")
                                .arg(described(conn)));
}

} // namespace

TDatabaseCheck CheckDatabaseVersion(TADOConnection& conn)
{
    // Catalogue reads only: an empty SQLite file stays empty.
    TDatabaseCheck check;
    if (!conn.TableExists(QStringLiteral("QN_PARAMS")) || !conn.TableExists(QStringLiteral("QN_CURRENCY")))
        return check;
    // Each update writes its tag ("VerTL14" for 1.4) in the update log; 1.3 is the base without one.
    static const QRegularExpression tag(QStringLiteral(R"(^\s*VerTL(\d)(\d+)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    // Starting at 13 makes a log without tags read as 1.3. Taking the maximum makes row order and
    // repeated tags irrelevant.
    int newest = 13;
    for (const QString& t : column(conn, QStringLiteral("SELECT CurrTypeID FROM QN_CURRENCY"))) {
        const auto m = tag.match(t);
        if (m.hasMatch())
            newest = std::max(newest, (m.captured(1) + m.captured(2)).toInt());
    }
    const QString digits = QString::number(newest);
    // The first digit is the major version and the rest the minor one: 14 becomes "1.4" and 110
    // becomes "1.10".
    check.Found = digits.left(1) + QLatin1Char('.') + digits.mid(1);
    // The 14 is kProgramDatabaseVersion without its dot; the two have to change together, or the
    // refusal texts name another version than the one tested.
    check.Version = newest == 14 ? TDatabaseVersion::Current : newest < 14 ? TDatabaseVersion::Older : TDatabaseVersion::Newer;
    return check;
}

void RequireCurrentDatabase(TADOConnection& conn)
{
    const TDatabaseCheck check = CheckDatabaseVersion(conn);
    switch (check.Version) {
    case TDatabaseVersion::Current:
        return;
    case TDatabaseVersion::Older:
        throw EDatabaseRefused(QStringLiteral("%1 is a Tolvane database of version %2. Bring it to version %3 with TolvaneUpdater14; "
                                              "until then Tolvane does not start.")
                                   .arg(described(conn), check.Found, kProgramDatabaseVersion));
    case TDatabaseVersion::Newer:
        throw EDatabaseRefused(QStringLiteral("%1 is a Tolvane database of version %2, newer than this Tolvane (version %3). "
                                              "Use the Tolvane made for it.")
                                   .arg(described(conn), check.Found, kProgramDatabaseVersion));
    case TDatabaseVersion::NotOurs:
        // Leaves the switch for the throw below it, so no outcome but Current can return normally.
        break;
    }
    throw notOurs(conn);
}

// Older and newer versions pass here, unlike in RequireCurrentDatabase.
void RequireProgramDatabase(TADOConnection& conn)
{
    if (CheckDatabaseVersion(conn).Version == TDatabaseVersion::NotOurs)
        throw notOurs(conn);
}
