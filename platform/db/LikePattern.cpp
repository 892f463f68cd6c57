/*
 * Builds the SQL condition of a "starts with" search and the values bound to it, and the pattern
 * of a "contains" search. UpperStartsWithSql names the pattern's parameter and, when ranged, the
 * two bounds through the suffix functions. UpperPrefixRange takes those bounds from the text as
 * typed, not from the escaped pattern. For an empty range the condition must be built unranged, as
 * nothing sorts below an empty upper bound.
 */
#include "LikePattern.h"

#include "Connection.h"

QString EscapeLikeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 4);
    for (const QChar c : value) {
        // The escape character needs escaping too, or a typed "!" would swallow itself: "a!b"
        // becomes "a!!b".
        if (c == '!' || c == '%' || c == '_')
            escaped += '!';
        escaped += c;
    }
    return escaped;
}

QString LikeStartsWith(const QString& value)
{
    return EscapeLikeValue(value) + '%';
}

QString LikeContains(const QString& value)
{
    return '%' + EscapeLikeValue(value) + '%';
}

TUpperPrefixRange UpperPrefixRange(const QString& typed, TDbBackend engine)
{
    // SQLite's upper() is the program's own, which upper-cases an ASCII i to I in every locale.
    const bool iEndsRun = engine != TDbBackend::SQLite;
    QString run;
    for (const QChar c : typed) {
        if (c.unicode() >= 0x80 || (iEndsRun && c == QLatin1Char('i')))
            break;
        run += c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 0x20) : c;
    }
    if (run.isEmpty())
        return {};
    QString high = run;
    // The upper bound is exclusive. Typed "Mic%é" gives "MIC%" and "MIC&" on SQLite, but "M" and
    // "N" on PostgreSQL, where the i ends the run.
    high.back() = QChar(high.back().unicode() + 1);
    return {run, high};
}

QString PrefixLowParam(const QString& param)
{
    return param + QLatin1String("Lo");
}

QString PrefixHighParam(const QString& param)
{
    return param + QLatin1String("Hi");
}

QString UpperStartsWithSql(TDbBackend engine, const QString& column, const QString& param, bool ranged, bool indexed)
{
    QString sql = QStringLiteral("UPPER(%1) LIKE UPPER(:%2) ESCAPE '!'").arg(column, param);
    if (!ranged)
        return sql;
    // SQLite's unary plus leaves the value unchanged but stops the term from matching an index on
    // the expression.
    const QString expr = engine == TDbBackend::PostgreSQL ? QStringLiteral("UPPER(%1) COLLATE \"C\"").arg(column)
                         : indexed                        ? QStringLiteral("UPPER(%1)").arg(column)
                                                          : QStringLiteral("+UPPER(%1)").arg(column);
    return sql + QStringLiteral(" AND %1 >= :%2 AND %1 < :%3").arg(expr, PrefixLowParam(param), PrefixHighParam(param));
}
