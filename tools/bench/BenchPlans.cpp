// The plan check of the benchmark's lists and editors (BenchPlans.h).
#include "BenchPlans.h"

#include "DbError.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace BenchPlans {

namespace {

// A statement that reads a large table whole by design, matched by a part of its text.
struct TWholeRead {
    const char* Table;
    const char* Statement;
};
const TWholeRead kWholeReads[] = {
    // Manage Guests: every guest since a day long past, in the order's index, block by block (and
    // its last block, by Ctrl+End, walking it from the other end).
    {"qn_GUESTS", "FROM qn_GUESTS WHERE GuestSince > ? ORDER BY UPPER(GuestNo)"},
    // Create Payment: the reservations neither cancelled nor checked out, the newest numbers, met
    // first in the order's index (newest first), which carries the guest.
    {"qn_RESERVA", "FROM qn_RESERVA, qn_GUESTS WHERE GuestNo = ResvGuestNoFK AND (UPPER(TRIM(ResvStatus)) < CASE"},
    // Manage Quotations by their validity: no index holds the day; the quotations are a few thousand.
    {"QN_QUOTES", "FROM QN_QUOTES WHERE QuoteValidity = ?"},
};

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

bool allowed(const QString& table, const QString& sql)
{
    // A long list's blocks on SQLite are written with "+" before a term so that no index serves it
    // (the recent reservations, a guest's or a payer's rows): they walk the order's index, which
    // carries the term, newest first, and stop after one block.
    static const QRegularExpression noIndexFor(QStringLiteral("[\\s(]\\+[A-Za-z_]"));
    const QString text = sql.simplified();
    if (noIndexFor.match(text).hasMatch())
        return true;
    for (const TWholeRead& w : kWholeReads)
        if (w.Table && table.compare(QLatin1String(w.Table), Qt::CaseInsensitive) == 0
            && text.contains(QLatin1String(w.Statement), Qt::CaseInsensitive))
            return true;
    return false;
}

bool isRead(const QString& sql)
{
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return head == QLatin1String("SELECT") || head == QLatin1String("WITH");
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


// A plan line's depth: where its node starts ("->" or, for the top node, its first letter).
int depthOf(const QString& line)
{
    const qsizetype arrow = line.indexOf(QLatin1String("->"));
    if (arrow >= 0)
        return int(arrow);
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace())
        ++i;
    return int(i);
}

bool isNode(const QString& line, int at)
{
    return at == 0 || line.contains(QLatin1String("->"));
}

// The total cost a node line gives ("cost=a..b"), and its start.
bool costOf(const QString& line, double& start, double& total)
{
    static const QRegularExpression cost(QStringLiteral("cost=([0-9.]+)\\.\\.([0-9.]+)"));
    const QRegularExpressionMatch m = cost.match(line);
    if (!m.hasMatch())
        return false;
    start = m.captured(1).toDouble();
    total = m.captured(2).toDouble();
    return true;
}

// On the server, a list's block (ORDER BY ... LIMIT) may walk the order's index without a range and
// stop at the block: the walk, the outer side of nested loops under a Limit, is read in part when the
// planner expects the Limit to stop before half of what is below it. A table too small to fill the
// block is walked whole, which is how a lost index still shows on a small hotel.
bool walkedToABlock(const QStringList& lines, int at)
{
    int depth = depthOf(lines[at]);
    int child = at;
    for (int i = at - 1; i >= 0; --i) {
        if (!isNode(lines[i], i) || depthOf(lines[i]) >= depth)
            continue;
        const QString node = lines[i].mid(depthOf(lines[i])).remove(QLatin1String("->")).trimmed();
        if (node.startsWith(QLatin1String("Nested Loop"))) {
            // The walk must be the loop's outer side: the first node below it.
            for (int j = i + 1; j < child; ++j)
                if (isNode(lines[j], j) && depthOf(lines[j]) <= depthOf(lines[child]))
                    return false;
            depth = depthOf(lines[i]);
            child = i;
            continue;
        }
        if (!node.startsWith(QLatin1String("Limit")))
            return false;
        double limitStart = 0, limitTotal = 0, start = 0, total = 0;
        int below = i + 1;
        while (below < lines.size() && !isNode(lines[below], below))
            ++below;
        if (below >= lines.size() || !costOf(lines[i], limitStart, limitTotal) || !costOf(lines[below], start, total)
            || total - start <= 0)
            return false;
        return (limitTotal - limitStart) < 0.5 * (total - start);
    }
    return false;
}
} // namespace

QStringList LargeTables()
{
    return {QStringLiteral("qn_GUESTS"),     QStringLiteral("qn_RESERVA"),    QStringLiteral("QN_ROOMALLOC"),
            QStringLiteral("qn_BILLHEADER"), QStringLiteral("QN_BILLLINES"),  QStringLiteral("qn_PAYMENT"),
            QStringLiteral("QN_SHIFTAUDIT"), QStringLiteral("QN_QUOTES"),     QStringLiteral("QN_QUOTELINES"),
            QStringLiteral("TL_FREEPOS")};
}

QStringList WholeScans(const QStringList& planLines, const QString& sql, bool sqlite)
{
    // A table read whole: SQLite's "SCAN t"; PostgreSQL's sequential scan. An index read whole: a
    // walk of it without a range (SQLite's "SCAN t USING [COVERING] INDEX i", PostgreSQL's index
    // scan without an "Index Cond"). On SQLite a walk in the order's index to a list's block stops at
    // the block only when most rows match: it is an exception of its own, not a rule; on the server
    // the planner's Limit says whether the walk stops early (walkedToABlock).
    static const QRegularExpression sqliteScan(QStringLiteral("^SCAN (?:TABLE )?(\\S+)(?: AS (\\S+))?(?: USING (?:COVERING )?INDEX \\S+)?$"));
    static const QRegularExpression serverScan(QStringLiteral("\\b(?:Seq Scan|Index Scan(?: Backward)?|Index Only Scan(?: Backward)?)"
                                                              "(?: using \\S+)? on (\\S+)"));
    QStringList whole;
    for (int i = 0; i < planLines.size(); ++i) {
        const QString line = planLines[i].trimmed();
        QString name;
        if (sqlite) {
            const QRegularExpressionMatch m = sqliteScan.match(line);
            if (!m.hasMatch())
                continue;
            name = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
        } else {
            const QRegularExpressionMatch m = serverScan.match(line);
            if (!m.hasMatch())
                continue;
            name = m.captured(1);
            // The node's own lines, up to the next node: a range of the index read.
            bool ranged = false;
            for (int j = i + 1; j < planLines.size() && !planLines[j].contains(QLatin1String("->")); ++j)
                ranged = ranged || planLines[j].contains(QLatin1String("Index Cond:"));
            if (ranged || (!line.startsWith(QLatin1String("->  Seq Scan")) && !line.startsWith(QLatin1String("Seq Scan"))
                           && walkedToABlock(planLines, i)))
                continue;
        }
        const QString table = largeTableOf(name, sql);
        if (!table.isEmpty() && !whole.contains(table))
            whole << table;
    }
    return whole;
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

QString Judge(const QString& sql, const QStringList& wholeScans)
{
    QStringList read;
    for (const QString& table : wholeScans)
        if (!allowed(table, sql))
            read << table;
    if (read.isEmpty())
        return {};
    return QStringLiteral("plan: \"%1\" scans %2 whole").arg(ShortStatement(sql), read.join(QStringLiteral(", ")));
}

QStringList QueryPlan(const QSqlDatabase& db, const TTracedStatement& st)
{
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    QSqlQuery q(db);
    bool ok;
    if (sqlite) {
        ok = q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + st.Sql);
        for (int i = 0; ok && i < st.Values.size(); ++i)
            q.bindValue(i, st.Values[i]);
        ok = ok && q.exec();
    } else {
        ok = q.exec(QStringLiteral("EXPLAIN ") + (st.Prepared ? withValues(db, st) : st.Sql));
    }
    if (!ok)
        throw EDatabaseError(QStringLiteral("plan: ") + q.lastError().text());
    QStringList lines;
    while (q.next())
        lines << q.value(sqlite ? 3 : 0).toString();
    return lines;
}

QString PlanProblems(const QSqlDatabase& db, const QVector<TTracedStatement>& trace)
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
        const QString problem = Judge(st.Sql, WholeScans(QueryPlan(db, st), st.Sql, sqlite));
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace BenchPlans
