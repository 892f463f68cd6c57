#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class TADOConnection;

// Splits a script at ';' outside quoted strings; "--" comments are dropped.
QStringList SplitSqlStatements(const QString& script);

// The version 1.3 tables and the contents that exist before the first run (counters, parameter and
// organisation rows, status lookups, system letters, the administrators' group), in one transaction
// (the caller's, when one is open on conn).
void CreateBaseSchema(TADOConnection& conn);

// The indexes of the base schema (and of the 1.4 update's tables, when it has them) that conn's
// database lacks (one made before they were added), created in one transaction; returns their
// names, empty when none was missing.
QStringList AddMissingIndexes(TADOConnection& conn);

// True when the database already holds the program's tables.
bool HasProgramTables(TADOConnection& conn);

// table (lower case) -> column (lower case) -> declared type as the backend reports it.
using TCatalogue = QMap<QString, QMap<QString, QString>>;
TCatalogue ReadCatalogue(TADOConnection& conn);
