#pragma once
// The plans of a list's or an editor's statements: none may read a large table whole. Each was
// written for an index; a changed expression or a lost index makes the engine scan the table, which
// the floor (the same statements replayed) cannot see.
#include "StatementTrace.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QSqlDatabase;

namespace BenchPlans {

// The tables the hotel fills with rows by the year, as the schema spells them.
QStringList LargeTables();

// The large tables a plan reads whole, from the engine's lines: SQLite's EXPLAIN QUERY PLAN details
// ("SCAN P", a table's alias resolved through sql) or PostgreSQL's EXPLAIN ("Seq Scan on ...", an
// index scan without an "Index Cond"): the table scanned, or an index of it walked without a range.
QStringList WholeScans(const QStringList& planLines, const QString& sql, bool sqlite);

// The statement in a verdict: its head and its FROM part, the middle of a long one left out.
QString ShortStatement(const QString& sql);

// What the rule says of one statement: "" when it holds, else the statement and the tables it reads
// whole that no named exception allows.
QString Judge(const QString& sql, const QStringList& wholeScans);

// The engine's plan of a recorded statement, its lines as the engine tells them (on PostgreSQL with
// the values written in, so that it plans for them as for the program). Throws EDatabaseError.
QStringList QueryPlan(const QSqlDatabase& db, const TTracedStatement& statement);

// Each read of the trace asked for its plan and judged; the failures joined ("" when all hold).
// On PostgreSQL sequential scans, hash and merge joins are turned off meanwhile, so that a small
// table's plan still shows whether an index serves the statement. Throws EDatabaseError.
QString PlanProblems(const QSqlDatabase& db, const QVector<TTracedStatement>& trace);

} // namespace BenchPlans
