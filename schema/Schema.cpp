#include "Schema.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "Transaction.h"
#include "Update14.h"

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

// The columns the "starts with" searches read: an index on the upper-cased column serves the
// search's range. On PostgreSQL it is built in the "C" collation the range compares in, which the
// scripts (shared by both engines) cannot say.
struct TPrefixColumn {
    const char* Table;
    const char* Column;
    // The other columns a list's count and sums read from the matches (the search's own column
    // included), kept in the index so that the count reads no row of the table: the matches of a
    // prefix lie all over it. Their index has a name of its own.
    const char* Carried = nullptr;
    const char* Suffix = nullptr;
};
const TPrefixColumn kPrefixColumns[] = {
    {"qn_GUESTS", "GuestSurname"},
    {"qn_GUESTS", "GuestFirstName"},
    {"qn_GUESTS", "GuestCity"},
    {"qn_GUESTS", "GuestCo"},
    {"qn_PAYMENT", "PayPayerName", "PayPayerName, PayResvNoFK, PayMethodIdFK, PayAmount", "_count"},
    {"QN_QUOTES", "QuoteSurname"},
};

const char kReservationGuestIndex[] = "ix_qn_reserva_resvno_guestno";

// Without statistics SQLite takes a key's own unique index for a join whatever another index holds.
// One statistics row tells it that the reservation number with its guest finds one row per number
// too, so that a join needing only the guest reads that index alone. The row count is SQLite's own
// guess for a table without statistics: no other estimate of the table changes. Written with the
// index; a later ANALYZE replaces it with the real figures.
void writeReservationGuestStatistics(TADOConnection& conn)
{
    conn.Execute(QStringLiteral("ANALYZE sqlite_schema")); // makes sqlite_stat1 where it is missing
    conn.Execute(QStringLiteral("DELETE FROM sqlite_stat1 WHERE idx = '%1'").arg(QLatin1String(kReservationGuestIndex)));
    conn.Execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('qn_RESERVA', '%1', '1048576 1 1')")
                     .arg(QLatin1String(kReservationGuestIndex)));
    conn.Execute(QStringLiteral("ANALYZE sqlite_schema")); // this connection reads the row at once
}

// The lists' order, newest number first (whatever the letter case of numbers from older data), and
// the number that breaks its ties. On SQLite it carries a column a search tests: a search that walks
// the order to its first block tests each row's value in the index and reads the rows of the block
// alone (the reservations' guest, for a search by a guest's name or town; the payer). Its index then
// has a name of its own, and the plain one is dropped where a database still has it.
struct TOrderIndex {
    const char* Table;
    const char* Number;
    const char* Carried;
    const char* Suffix;
};
const TOrderIndex kOrderIndexes[] = {
    {"qn_RESERVA", "ResvNo", "ResvGuestNoFK", "_guestno"},
    {"qn_PAYMENT", "PayNo", "PayPayerName", "_payer"},
};

QString orderIndexName(const TOrderIndex& o, bool carrying)
{
    return QStringLiteral("ix_%1_order_%2%3")
        .arg(QString::fromLatin1(o.Table).toLower(), QString::fromLatin1(o.Number).toLower(),
             carrying ? QLatin1String(o.Suffix) : QLatin1String());
}

// The indexes whose statement differs by engine: name (lower case) -> statement
QList<QPair<QString, QString>> engineIndexes(TDbBackend engine)
{
    const bool pg = engine == TDbBackend::PostgreSQL;
    QList<QPair<QString, QString>> out;
    for (const TPrefixColumn& c : kPrefixColumns) {
        const QString table = QString::fromLatin1(c.Table), column = QString::fromLatin1(c.Column);
        const QString name = QStringLiteral("ix_%1_prefix_%2%3").arg(table.toLower(), column.toLower(), QLatin1String(c.Suffix));
        QString key = pg ? QStringLiteral("(UPPER(%1) COLLATE \"C\")").arg(column) : QStringLiteral("UPPER(%1)").arg(column);
        QString carried;
        if (c.Carried && pg)
            carried = QStringLiteral(" INCLUDE (%1)").arg(QLatin1String(c.Carried));
        else if (c.Carried)
            key += QStringLiteral(", ") + QLatin1String(c.Carried);
        out.append({name, QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4").arg(name, table, key, carried)});
    }
    // A payment's reservation gives its guest from the index alone: the payment lists' count reads
    // no reservation row (SQLite takes it through the statistics row written with it).
    out.append({QLatin1String(kReservationGuestIndex),
                QStringLiteral("CREATE INDEX %1 ON qn_RESERVA %2")
                    .arg(QLatin1String(kReservationGuestIndex),
                         pg ? QStringLiteral("(ResvNo) INCLUDE (ResvGuestNoFK)") : QStringLiteral("(ResvNo, ResvGuestNoFK)"))});
    for (const TOrderIndex& o : kOrderIndexes) {
        const QString name = orderIndexName(o, !pg);
        const QString columns = QStringLiteral("UPPER(%1), %1").arg(QLatin1String(o.Number))
                                + (pg ? QString() : QStringLiteral(", ") + QLatin1String(o.Carried));
        out.append({name, QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, QLatin1String(o.Table), columns)});
    }
    if (pg) {
        // The payments of a status (the unallocated ones, of every year) counted and summed from the
        // index alone; the status itself is carried, since the planner reads no expression back.
        out.append({QStringLiteral("ix_qn_payment_upper_paystatus_count"),
                    QStringLiteral("CREATE INDEX ix_qn_payment_upper_paystatus_count ON qn_PAYMENT (UPPER(TRIM(PayStatus))) "
                                   "INCLUDE (PayStatus, PayResvNoFK, PayMethodIdFK, PayAmount)")});
    } else {
        // The same on SQLite, in the lists' order: the first block is the index's first entries, and
        // a new process reads a few pages of it instead of a page of the table for each payment.
        out.append({QStringLiteral("ix_qn_payment_upper_paystatus_count"),
                    QStringLiteral("CREATE INDEX ix_qn_payment_upper_paystatus_count ON qn_PAYMENT (UPPER(TRIM(PayStatus)), "
                                   "UPPER(PayNo), PayNo, PayStatus, PayResvNoFK, PayMethodIdFK, PayAmount)")});
    }
    return out;
}

// Indexes a later one replaces, dropped where a database still has them: the planner would
// otherwise take either.
QStringList retiredIndexes(TDbBackend engine)
{
    QStringList out;
    if (engine == TDbBackend::SQLite)
        for (const TOrderIndex& o : kOrderIndexes)
            out << orderIndexName(o, false);
    return out;
}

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
    for (const auto& index : engineIndexes(conn.Backend()))
        conn.Execute(index.second);
    if (conn.Backend() == TDbBackend::SQLite)
        writeReservationGuestStatistics(conn);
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
    QList<QPair<QString, QString>> named = engineIndexes(conn.Backend());
    // The 1.4 update's tables get theirs once the update has made them.
    if (ReadCatalogue(conn).contains(QStringLiteral("tl_freepos")))
        named += Update14Indexes();
    for (const auto& index : named)
        if (!have.contains(index.first)) {
            missing << index.first;
            statements << index.second;
        }
    for (const QString& retired : retiredIndexes(conn.Backend()))
        if (have.contains(retired))
            statements << QStringLiteral("DROP INDEX ") + retired;
    if (statements.isEmpty())
        return {};
    TTransaction unit(conn);
    for (const QString& statement : statements)
        conn.Execute(statement);
    if (conn.Backend() == TDbBackend::SQLite && missing.contains(QLatin1String(kReservationGuestIndex)))
        writeReservationGuestStatistics(conn);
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
