#pragma once
// The reads of a list's or an editor's statements: none may walk or scan a large table for few
// rows. Each was written for an index; a changed expression or a lost index makes the engine scan
// the table or walk an index of it past the rows it wants, which the floor (the same statements
// replayed) cannot see. What counts is what the engine really read when the statement ran, not
// its plan's estimate nor the statement's text.
#include "StatementTrace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlDatabase;

namespace BenchPlans {

// The tables the hotel fills with rows by the year, as the schema spells them.
QStringList LargeTables();

// The rows of a large table (on SQLite: of the large tables, "qn_RESERVA and qn_GUESTS", that share
// one count) that a statement's scans and walks read.
struct TTableRead {
    QString Table;
    qint64 Rows = 0;
};

// What one statement read: the rows it returned (a list's count: the rows it counted) and the rows
// its scans and walks of each large table read. A read through a range of an index is not among
// them: it reads what its range holds, the index serving the statement.
struct TStatementReads {
    qint64 Returned = 0;
    QVector<TTableRead> Reads;
};

// The large tables of SQLite's EXPLAIN QUERY PLAN details ("SCAN P", a table's alias resolved
// through sql) that a loop reads without a range: a table scanned, an index of it walked whole or
// to a block, or an automatic index built over it. These loops alone step its full-scan counter.
QStringList SqliteScannedTables(const QStringList& planLines, const QString& sql);

// The rows a server's plan read, from its EXPLAIN (ANALYZE, FORMAT JSON) document: per node that
// scans a large table without a range (a sequential scan, an index walked with no index condition),
// (its rows + those its filter and its index recheck removed) x its loops. Returned: the top node's
// rows. Throws EDatabaseError for a document without a plan.
TStatementReads ServerReads(const QByteArray& explainJson);

// The statement in a verdict: its head and its FROM part, the middle of a long one left out.
QString ShortStatement(const QString& sql);

// Whether the rows read of a table are too many for the rows returned: more than ten times them
// and more than some hundreds beyond them (see kReadFactor).
bool ReadsTooMany(qint64 read, qint64 returned);

// What the rule says of one statement of an operation ("Manage Guests / list"): "" when it holds,
// else "plan: "<statement>" reads <n> rows of <table> for <m> returned" for each table it read too
// many rows of that no exception allows. An exception names one statement of one view and search
// (its text from its FROM on, in full) and one table.
QString Judge(const QString& operation, const QString& sql, const TStatementReads& reads);

// The statement run again as recorded, its rows stepped to the end, and what it read. On
// PostgreSQL it runs under EXPLAIN ANALYZE with its values written in, so that it is planned for
// them as the program's run was. Throws EDatabaseError.
TStatementReads StatementReads(const QSqlDatabase& db, const TTracedStatement& statement);

// Each read (SELECT) of the operation's trace run again and judged; the failures joined ("" when
// all hold). On PostgreSQL sequential scans, hash and merge joins are turned off meanwhile, so that
// a small table's plan still takes the index that serves the statement, as a large one's does.
// Throws EDatabaseError.
QString PlanProblems(const QSqlDatabase& db, const QString& operation, const QVector<TTracedStatement>& trace);

} // namespace BenchPlans
