// The read check of the benchmark's lists and editors (BenchPlans.h).
#include "BenchPlans.h"

#include "DbError.h"
#include "ProcedurePattern.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>

namespace BenchPlans {

namespace {

// A statement reads too many rows of a table where it reads more than kReadFactor times the rows it
// returns and more than kReadSlack beyond them. A block walked in the order's index holds while one
// row in ten or more passes its filter (Create Payment's 200 open reservations for 820 read on a
// tenth of the hotel); a walk most rows fail, or a table read for a few rows, fails once the table
// holds some hundreds, at any scale: 9,000 reservations read for one on a tenth of the hotel as
// 90,000 on all of it. The slack is a few rows' neighbourhood: a small list walked whole, a guest's
// stays read for one sum.
constexpr qint64 kReadFactor = 10;
constexpr qint64 kReadSlack = 250;

// A statement that reads many rows of a large table by design: its operation (the view and its
// search; the benchmark's rows of the same list on fewer years run the same statements), its text
// from its first FROM on (the columns it returns change nothing it reads) and the one table.
struct TWideRead {
    QString Operation;
    QString From;
    QString Table;
};

const QVector<TWideRead>& wideReads()
{
    static const QVector<TWideRead> reads{
        // Manage Quotations by their validity: no index holds the day (a quotation is found by its
        // date, number, status or surname); the quotations are a few thousand.
        {QStringLiteral("Manage Quotations / Valid Until Date"),
         QStringLiteral("FROM QN_QUOTES WHERE QuoteValidity = ? ORDER BY UPPER(QuoteId) DESC, 1 DESC LIMIT 200 OFFSET 0"),
         QStringLiteral("QN_QUOTES")},
        // Create Payment's first block: no index gives the open reservations (neither of two
        // statuses: three ranges of the status's index, every one read and sorted) in their
        // numbers' order. The newest are the open ones, met first in the order's index, which
        // carries the guest: the walk stops after its block on the full hotel (216 rows read for
        // 200) and reads far or whole only a hotel with hardly more open ones than a block.
        {QStringLiteral("Create Payment / list"),
         QStringLiteral("FROM qn_RESERVA, qn_GUESTS WHERE GuestNo = ResvGuestNoFK AND %1 ORDER BY UPPER(ResvNo) DESC, 1 DESC "
                        "LIMIT 200 OFFSET 0")
             .arg(NeitherOfSql(QStringLiteral("UPPER(TRIM(ResvStatus))"), QStringLiteral("UPPER(TRIM(?))"),
                               QStringLiteral("UPPER(TRIM(?))"))),
         QStringLiteral("qn_RESERVA")},
        // Manage Payments by a payer's name, a prefix at least ten blocks of payments share: no
        // index gives a prefix's payments in their numbers' order, so the first block walks the
        // order's index instead of reading and sorting every match, about as many rows as the
        // prefix has (5,500 for a prefix of 4,300 payments on the full hotel). SQLite is told so
        // by the list's count (the payer's range read from no index), the server weighs it itself.
        {QStringLiteral("Manage Payments / Payers Name"),
         QStringLiteral("FROM qn_PAYMENT, qn_RESERVA, qn_GUESTS, qn_PAYMETHOD WHERE PayResvNoFK = ResvNo AND ResvGuestNoFK = GuestNo "
                        "AND PayMethodIdFK = PayMethodID AND UPPER(PayPayerName) LIKE UPPER(?) ESCAPE '!' "
                        "AND +UPPER(PayPayerName) >= ? AND +UPPER(PayPayerName) < ? ORDER BY UPPER(PayNo) DESC, 1 DESC "
                        "LIMIT 200 OFFSET 0"),
         QStringLiteral("qn_PAYMENT")},
        {QStringLiteral("Manage Payments / Payers Name"),
         QStringLiteral("FROM qn_PAYMENT, qn_RESERVA, qn_GUESTS, qn_PAYMETHOD WHERE PayResvNoFK = ResvNo AND ResvGuestNoFK = GuestNo "
                        "AND PayMethodIdFK = PayMethodID AND UPPER(PayPayerName) LIKE UPPER(?) ESCAPE '!' "
                        "ORDER BY UPPER(PayNo) DESC, 1 DESC LIMIT 200 OFFSET 0"),
         QStringLiteral("qn_PAYMENT")},
    };
    return reads;
}

// Words that may follow a table's name in a FROM list without being its alias.
bool aliasWord(const QString& word)
{
    static const QStringList keywords{
        QStringLiteral("AS"),    QStringLiteral("WHERE"), QStringLiteral("ON"),      QStringLiteral("JOIN"),  QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"),   QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("LIMIT"),   QStringLiteral("UNION"), QStringLiteral("USING"),
        QStringLiteral("SET"),   QStringLiteral("AND"),   QStringLiteral("OR"),      QStringLiteral("HAVING"), QStringLiteral("OFFSET"),
        QStringLiteral("EXCEPT"), QStringLiteral("VALUES"), QStringLiteral("WINDOW"), QStringLiteral("INDEXED"), QStringLiteral("NOT")};
    return !keywords.contains(word, Qt::CaseInsensitive);
}

// The large table a name of the plan stands for: the table itself or an alias the statement gives it.
QString largeTableOf(const QString& name, const QString& sql)
{
    for (const QString& table : LargeTables()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return table;
        const QRegularExpression aliased(QStringLiteral("\\b%1\\s+(?:AS\\s+)?([A-Za-z_]\\w*)").arg(table),
                                         QRegularExpression::CaseInsensitiveOption);
        for (auto it = aliased.globalMatch(sql); it.hasNext();) {
            const QString alias = it.next().captured(1);
            if (aliasWord(alias) && alias.compare(name, Qt::CaseInsensitive) == 0)
                return table;
        }
    }
    return {};
}

// The statement from its first FROM on, blanks made single.
QString fromPart(const QString& sql)
{
    const QString text = sql.simplified();
    const qsizetype at = text.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.mid(at + 1);
}

// The operation an exception names, or the benchmark's row of it on fewer years.
bool sameOperation(const QString& operation, const QString& named)
{
    return operation == named || operation == named + QLatin1String(", half of the years")
           || operation == named + QLatin1String(", a quarter of the years");
}

bool allowed(const QString& operation, const QString& sql, const QString& table)
{
    const QString from = fromPart(sql);
    for (const TWideRead& w : wideReads())
        if (sameOperation(operation, w.Operation) && table == w.Table && from == w.From)
            return true;
    return false;
}

// Only a statement that cannot write is run again.
bool isRead(const QString& sql)
{
    static const QRegularExpression writes(QStringLiteral("\\b(?:INSERT|UPDATE|DELETE|MERGE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("SELECT") || (head == QLatin1String("WITH") && !writes.match(sql).hasMatch());
}

// The statement with its values written in place of its "?" (none inside a quoted text).
QString withValues(const QSqlDatabase& db, const TTracedStatement& st)
{
    QString out;
    int next = 0;
    bool quoted = false;
    for (const QChar c : st.Sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c != QLatin1Char('?') || quoted) {
            out += c;
            continue;
        }
        const QVariant v = st.Values.value(next++);
        QSqlField field(QString(), v.metaType());
        field.setValue(v);
        out += db.driver()->formatValue(field);
    }
    return out;
}

void runOrThrow(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw EDatabaseError(QStringLiteral("plan: ") + q.lastError().text());
}

QStringList sqlitePlan(const QSqlDatabase& db, const TTracedStatement& st)
{
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + st.Sql);
    for (int i = 0; ok && i < st.Values.size(); ++i)
        q.bindValue(i, st.Values[i]);
    if (!ok || !q.exec())
        throw EDatabaseError(QStringLiteral("plan: ") + q.lastError().text());
    QStringList lines;
    while (q.next())
        lines << q.value(3).toString();
    return lines;
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// SQLite's own count of what the statement read; Debian's library counts no loop on its own (no
// SQLITE_ENABLE_STMT_SCANSTATUS). SQLITE_STMTSTATUS_FULLSCAN_STEP steps once for each row a loop
// without a usable range or equality moves on to: a table scanned, an index walked whole, a walk
// under a LIMIT for as far as it went (199 for a block of 200 that most rows pass, 11,999 for a
// status that the "+" keeps from its index on a tenth of the hotel). SQLITE_STMTSTATUS_AUTOINDEX
// steps once for each row put into an automatic index, its table read whole. A search through a
// range of an index steps neither: it reads what it wants. The count goes to the large tables
// the plan scans (SqliteScannedTables), together where it scans several; a small table's scan
// steps it too, which only ever counts more.
TStatementReads sqliteReads(const QSqlDatabase& db, const TTracedStatement& st)
{
    const QStringList scanned = SqliteScannedTables(sqlitePlan(db, st), st.Sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(st.Sql))
        throw EDatabaseError(QStringLiteral("plan: ") + q.lastError().text());
    sqlite3_stmt* stmt = sqliteStatement(q);
    if (!stmt)
        throw EDatabaseError(QStringLiteral("plan: no SQLite statement behind the query"));
    sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_AUTOINDEX, 1);
    for (int i = 0; i < st.Values.size(); ++i)
        q.bindValue(i, st.Values[i]);
    if (!q.exec())
        throw EDatabaseError(QStringLiteral("plan: ") + q.lastError().text());
    TStatementReads r;
    while (q.next())
        r.Returned = st.Summary ? q.value(0).toLongLong() : r.Returned + 1; // a list's count: the rows it counted
    const qint64 read = qint64(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0))
                        + sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_AUTOINDEX, 0);
    if (!scanned.isEmpty())
        r.Reads << TTableRead{scanned.join(QStringLiteral(" and ")), read};
    return r;
}

TStatementReads serverReads(const QSqlDatabase& db, const TTracedStatement& st)
{
    const QString sql = st.Prepared ? withValues(db, st) : st.Sql;
    QSqlQuery q(db);
    // Run under EXPLAIN ANALYZE, in a read-only unit of its own rolled back: it can write nothing
    // and leaves nothing. The benchmark asks between operations, outside any unit.
    runOrThrow(q, QStringLiteral("BEGIN READ ONLY"));
    TStatementReads r;
    try {
        runOrThrow(q, QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + sql);
        const QByteArray json = q.next() ? q.value(0).toString().toUtf8() : QByteArray();
        r = ServerReads(json);
        // A list's count: the rows it counted.
        if (st.Summary) {
            runOrThrow(q, sql);
            r.Returned = q.next() ? q.value(0).toLongLong() : 0;
        }
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    runOrThrow(q, QStringLiteral("ROLLBACK"));
    return r;
}

// Each scan of a large table that reads it without a range: a sequential scan, or an index walked
// without an index condition (in its order, to a block too). A read through a range of an index
// reads what the range holds, the index serving the statement, as SQLite's counter leaves it out.
void addServerReads(const QJsonObject& node, QVector<TTableRead>& reads)
{
    const QString table = largeTableOf(node.value(QLatin1String("Relation Name")).toString(), QString());
    const bool ranged = node.contains(QLatin1String("Index Cond")) || node.contains(QLatin1String("Recheck Cond"));
    if (!table.isEmpty() && !ranged) {
        const double perLoop = node.value(QLatin1String("Actual Rows")).toDouble()
                               + node.value(QLatin1String("Rows Removed by Filter")).toDouble()
                               + node.value(QLatin1String("Rows Removed by Index Recheck")).toDouble();
        auto it = std::find_if(reads.begin(), reads.end(), [&](const TTableRead& t) { return t.Table == table; });
        if (it == reads.end())
            it = reads.insert(reads.end(), TTableRead{table, 0});
        it->Rows += qint64(perLoop * node.value(QLatin1String("Actual Loops")).toDouble() + 0.5);
    }
    for (const QJsonValue child : node.value(QLatin1String("Plans")).toArray())
        addServerReads(child.toObject(), reads);
}

} // namespace

QStringList LargeTables()
{
    return {QStringLiteral("qn_GUESTS"),     QStringLiteral("qn_RESERVA"),    QStringLiteral("QN_ROOMALLOC"),
            QStringLiteral("qn_BILLHEADER"), QStringLiteral("QN_BILLLINES"),  QStringLiteral("qn_PAYMENT"),
            QStringLiteral("QN_SHIFTAUDIT"), QStringLiteral("QN_QUOTES"),     QStringLiteral("QN_QUOTELINES"),
            QStringLiteral("TL_FREEPOS")};
}

QStringList SqliteScannedTables(const QStringList& planLines, const QString& sql)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (?:TABLE )?(\\S+)(?: AS (\\S+))?(?: USING (?:COVERING )?INDEX \\S+)?$"));
    static const QRegularExpression automatic(QStringLiteral("^SEARCH (?:TABLE )?(\\S+)(?: AS (\\S+))? USING AUTOMATIC "));
    QStringList tables;
    for (const QString& raw : planLines) {
        const QString line = raw.trimmed();
        QRegularExpressionMatch m = scan.match(line);
        if (!m.hasMatch())
            m = automatic.match(line);
        if (!m.hasMatch())
            continue;
        const QString table = largeTableOf(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2), sql);
        if (!table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    return tables;
}

TStatementReads ServerReads(const QByteArray& explainJson)
{
    const QJsonObject plan = QJsonDocument::fromJson(explainJson).array().at(0).toObject().value(QLatin1String("Plan")).toObject();
    if (plan.isEmpty())
        throw EDatabaseError(QStringLiteral("plan: the server's EXPLAIN gave no plan"));
    TStatementReads r;
    r.Returned = qint64(plan.value(QLatin1String("Actual Rows")).toDouble() * plan.value(QLatin1String("Actual Loops")).toDouble() + 0.5);
    addServerReads(plan, r.Reads);
    return r;
}

QString ShortStatement(const QString& sql)
{
    // The columns go; of a long FROM part its start (the tables) and its end (the last conditions
    // and the order) stay.
    constexpr int kHead = 24, kLength = 200, kFromStart = 60, kFromEnd = 100;
    const QString text = sql.simplified();
    if (text.size() <= kLength)
        return text;
    const qsizetype at = text.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    const QString head = at > kHead ? text.left(kHead) + QStringLiteral(" ...") : QString();
    QString from = at > kHead ? text.mid(at) : text;
    if (head.size() + from.size() > kLength)
        from = from.left(kFromStart) + QStringLiteral(" ... ") + from.right(kFromEnd);
    return head + from;
}

bool ReadsTooMany(qint64 read, qint64 returned)
{
    return read > std::max(kReadFactor * returned, returned + kReadSlack);
}

QString Judge(const QString& operation, const QString& sql, const TStatementReads& reads)
{
    QStringList problems;
    for (const TTableRead& t : reads.Reads)
        if (ReadsTooMany(t.Rows, reads.Returned) && !allowed(operation, sql, t.Table))
            problems << QStringLiteral("plan: \"%1\" reads %2 rows of %3 for %4 returned")
                            .arg(ShortStatement(sql)).arg(t.Rows).arg(t.Table).arg(reads.Returned);
    return problems.join(QStringLiteral("; "));
}

TStatementReads StatementReads(const QSqlDatabase& db, const TTracedStatement& st)
{
    return db.driverName() == QLatin1String("QSQLITE") ? sqliteReads(db, st) : serverReads(db, st);
}

QString PlanProblems(const QSqlDatabase& db, const QString& operation, const QVector<TTracedStatement>& trace)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    // On a small table the server's planner reads it whole, by a sequential scan or by a hash or
    // merge join against an index walked whole, wherever that is cheaper than its index: with those
    // discouraged it takes the index that serves the statement if there is one.
    static const char* const kDiscouraged[] = {"enable_seqscan", "enable_hashjoin", "enable_mergejoin"};
    struct TDiscouraged {
        const QSqlDatabase& Db;
        bool On;
        TDiscouraged(const QSqlDatabase& db, bool on) : Db(db), On(on)
        {
            for (const char* setting : kDiscouraged)
                if (On)
                    QSqlQuery(Db).exec(QStringLiteral("SET %1 = off").arg(QLatin1String(setting)));
        }
        ~TDiscouraged()
        {
            for (const char* setting : kDiscouraged)
                if (On)
                    QSqlQuery(Db).exec(QStringLiteral("RESET %1").arg(QLatin1String(setting)));
        }
        TDiscouraged(const TDiscouraged&) = delete;
        TDiscouraged& operator=(const TDiscouraged&) = delete;
    } discouraged(db, !sqlite);
    QStringList problems, asked;
    for (const TTracedStatement& st : trace) {
        if (!isRead(st.Sql) || asked.contains(st.Sql))
            continue;
        asked << st.Sql;
        const QString problem = Judge(operation, st.Sql, StatementReads(db, st));
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace BenchPlans
