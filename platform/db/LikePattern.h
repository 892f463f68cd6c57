#pragma once
#include <QString>

// LIKE searches match the typed text as text. The statement says `LIKE :P ESCAPE '!'` (one escape
// character that means the same on SQLite and PostgreSQL) and the bound value has its `!`, `%` and
// `_` escaped here; only the wildcard a search adds itself is a wildcard. Quotes and backslashes need
// nothing: they are bound values like any other.

QString EscapeLikeValue(const QString& value); // "50%" -> "50!%"
QString LikeStartsWith(const QString& value);  // the escaped value + "%"
QString LikeContains(const QString& value);    // "%" + the escaped value + "%"
