#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TADOConnection;
class TCustomADODataSet;

// The update from database version 1.3 to 1.4: two new tables, new columns on six tables, and the
// tag "VerTL14" in the update log QN_CURRENCY. Every statement runs in one transaction
// (the caller's, when one is open on conn: the caller then commits or rolls back).

inline const QString kUpdateVersionTag14 = QStringLiteral("VerTL14");

// The schema statements, in order, each alone (without the log row).
QStringList Update14ApplyStatements();
QStringList Update14UndoStatements();
// The indexes the update makes on its new tables: name (lower case) -> statement.
QList<QPair<QString, QString>> Update14Indexes();

// Runs the update (or its undo) on query, then writes (or removes) the log row, and commits.
// Any failure rolls everything back and is rethrown as EDatabaseError.
void ApplyUpdate14(TADOConnection& conn, TCustomADODataSet& query);
void RemoveUpdate14(TADOConnection& conn, TCustomADODataSet& query);

// The tag as stored in the log (trimmed; found in any letter case), or empty when none is recorded.
QString FindUpdateTag(TADOConnection& conn, TCustomADODataSet& query, const QString& tag);
