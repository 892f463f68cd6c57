#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// Every statement the layer sends, as the engine receives it: the positional text and the values
// already converted for binding. Measuring tools replay it through bare QtSql; nothing else
// listens, and without an observer the layer only tests an empty function.
struct TTracedStatement {
    QString Sql;             // "?" placeholders
    QVector<QVariant> Values;
    bool Prepared = false;   // prepared and bound; false: run as it stands (transactions, DDL)
    bool ReadsRows = false;  // the rows were fetched
    bool Summary = false;    // its one row is a list's count and sums, not a row of the list
};

using TStatementObserver = std::function<void(const TTracedStatement&)>;

// Replaces the observer; an empty one ends the trace.
void SetStatementObserver(TStatementObserver observer);
// Called by the layer for each statement that ran without an error.
void TraceStatement(const TTracedStatement& statement);
bool StatementTraceOn();
