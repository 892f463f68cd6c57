#pragma once
#include <QString>

enum class TDbBackend;

// LIKE searches match the typed text as text. The statement says `LIKE :P ESCAPE '!'` (one escape
// character that means the same on SQLite and PostgreSQL) and the bound value has its `!`, `%` and
// `_` escaped here; only the wildcard a search adds itself is a wildcard. Quotes and backslashes need
// nothing: they are bound values like any other.

QString EscapeLikeValue(const QString& value); // "50%" -> "50!%"
QString LikeStartsWith(const QString& value);  // the escaped value + "%"
QString LikeContains(const QString& value);    // "%" + the escaped value + "%"

// An index on UPPER(column) serves a "starts with" only as a range of that expression. The range is
// taken over the typed text's leading ASCII run, which both engines upper-case alike; a letter past
// it may be upper-cased differently (and on PostgreSQL a lowercase i differs in Turkish locales, so
// there it ends the run too), so from there on the LIKE alone decides. Every row the LIKE finds lies
// in the range.
struct TUpperPrefixRange {
    QString Low;  // the run upper-cased; empty: no range
    QString High; // Low with its last character one higher (an ASCII one never overflows)
    bool IsEmpty() const { return Low.isEmpty(); }
};
TUpperPrefixRange UpperPrefixRange(const QString& typed, TDbBackend engine);

// `UPPER(column) LIKE UPPER(:param) ESCAPE '!'` and, when ranged, `UPPER(column)` within
// `:paramLo` .. `:paramHi`, compared by code point: PostgreSQL compares in the "C" collation, the
// one its prefix indexes are built in (another collation's order is not a prefix order).
// Unindexed (SQLite): the same range that no index reads (`+UPPER(column)`), for a plan that walks
// another index.
QString UpperStartsWithSql(TDbBackend engine, const QString& column, const QString& param, bool ranged,
                           bool indexed = true);
QString PrefixLowParam(const QString& param);
QString PrefixHighParam(const QString& param);
