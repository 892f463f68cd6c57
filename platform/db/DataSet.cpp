#include "DataSet.h"
#include "Connection.h"
#include "DbError.h"
#include "Engine.h"
#include "Money.h"
#include "StatementTrace.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <limits>
#include <optional>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Rewrites ":Name" placeholders to "?" in order of appearance, skipping string literals and
// PostgreSQL "::" casts and leaving comments out; a repeated name is bound once per occurrence.
QString toPositional(const QString& sql, QStringList& order)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'') {
            out += c;
            for (++i; i < n; ++i) {
                out += sql[i];
                if (sql[i] == '\'') {
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        out += sql[++i];
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        // Comments are left out: Qt's own placeholder scan would look inside them.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 1;
            out += ' ';
            continue;
        }
        if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out += "::";
            ++i;
            continue;
        }
        if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            order << sql.mid(i + 1, j - i - 1);
            // PostgreSQL cannot tell the type of a parameter that is only tested for NULL.
            static const QRegularExpression nullTest(QStringLiteral(R"(\s+IS\s+(?:NOT\s+)?NULL\b)"),
                                                     QRegularExpression::CaseInsensitiveOption);
            out += nullTest.match(sql, j, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()
                       ? QStringLiteral("CAST(? AS TEXT)")
                       : QStringLiteral("?");
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// The offsets of the characters outside parentheses and quoted strings.
QVector<qsizetype> topLevelOffsets(QStringView text)
{
    QVector<qsizetype> out;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0)
            out << i;
    }
    return out;
}

QStringList splitTopLevel(QStringView text)
{
    QStringList parts;
    qsizetype from = 0;
    for (const qsizetype i : topLevelOffsets(text))
        if (text[i] == ',') {
            parts << text.mid(from, i - from).trimmed().toString();
            from = i + 1;
        }
    parts << text.mid(from).trimmed().toString();
    return parts;
}

// Where the SET list of an UPDATE ends: its WHERE outside parentheses and quotes.
qsizetype topLevelWhere(const QString& text)
{
    static const QRegularExpression where(QStringLiteral(R"(\bWHERE\b)"), QRegularExpression::CaseInsensitiveOption);
    for (const qsizetype i : topLevelOffsets(text))
        if (where.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()
            && (i == 0 || !text[i - 1].isLetterOrNumber()))
            return i;
    return text.size();
}

// The table an INSERT or UPDATE writes, the column each directly bound parameter goes to, and the
// columns it gives any other value ("*" for every column when an INSERT ... SELECT names none).
void parseTarget(const QString& sql, QString& table, QHash<QString, QString>& columns, QStringList& computed)
{
    static const QRegularExpression insert(QStringLiteral(R"(^\s*INSERT\s+INTO\s+(\w+)\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression insertSelect(QStringLiteral(R"(^\s*INSERT\s+INTO\s+(\w+)\s*(?:\(([^)]*)\))?\s*SELECT\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+(\w+)\s+SET\s+(.*)$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression placeholder(QStringLiteral(R"(^:(\w+)$)"));
    static const QRegularExpression assignment(QStringLiteral(R"(^(\w+)\s*=\s*(.*)$)"), QRegularExpression::DotMatchesEverythingOption);
    table.clear();
    columns.clear();
    computed.clear();
    if (const auto m = insert.match(sql); m.hasMatch()) {
        const QStringList names = splitTopLevel(m.captured(2));
        const QStringList values = splitTopLevel(m.captured(3));
        if (names.size() != values.size())
            return;
        table = m.captured(1);
        for (int i = 0; i < names.size(); ++i)
            if (const auto p = placeholder.match(values[i]); p.hasMatch())
                columns.insert(p.captured(1).toLower(), names[i]);
            else
                computed << names[i];
    } else if (const auto s = insertSelect.match(sql); s.hasMatch()) {
        table = s.captured(1);
        computed = s.captured(2).isEmpty() ? QStringList{QStringLiteral("*")} : splitTopLevel(s.captured(2));
    } else if (const auto u = update.match(sql); u.hasMatch()) {
        table = u.captured(1);
        const QString rest = u.captured(2);
        for (const QString& item : splitTopLevel(QStringView(rest).left(topLevelWhere(rest))))
            if (const auto a = assignment.match(item); a.hasMatch()) {
                if (const auto p = placeholder.match(a.captured(2).trimmed()); p.hasMatch())
                    columns.insert(p.captured(1).toLower(), a.captured(1));
                else
                    computed << a.captured(1);
            }
    }
}

// PostgreSQL refuses a value that reaches its column through an expression with a text that names
// a type, not the field. A directly bound value was checked before the statement ran, so the field
// is one the statement computes; empty when the error is another one. A text too long for a
// statement whose form tells no column of its values (an upsert, a RETURNING) is one of the
// table's text fields of that width.
QString computedValueRefusal(TADOConnection& conn, const QSqlError& error, const QString& sql, QString table, QStringList computed)
{
    if (conn.Backend() != TDbBackend::PostgreSQL)
        return {};
    if (computed.isEmpty()) {
        static const QRegularExpression written(QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE)\s+(\w+)(?:\s*\(([^)]*)\))?)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto w = written.match(sql);
        if (table.isEmpty())
            table = w.captured(1);
        if (error.nativeErrorCode() != QLatin1String("22001") || table.isEmpty())
            return {};
        computed = w.captured(2).isEmpty() ? QStringList{QStringLiteral("*")} : splitTopLevel(w.captured(2));
    }
    static const QRegularExpression mismatch(QStringLiteral(R"re(column "(\w+)" is of type (numeric|integer|smallint|bigint|double precision|real) )re"));
    static const QRegularExpression tooLong(QStringLiteral(R"(value too long for type character varying\((\d+)\))"));
    static const QRegularExpression notANumber(QStringLiteral(R"(invalid input syntax for type (numeric|integer|smallint|bigint|double precision|real))"));
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    if (computed == QStringList{QStringLiteral("*")})
        computed = conn.ColumnNames(table);
    if (code == QLatin1String("42804")) {
        const auto m = mismatch.match(text);
        if (!m.hasMatch())
            return {};
        for (const QString& c : computed)
            if (c.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                return FieldNumberText(c);
        return FieldNumberText(m.captured(1));
    }
    int width = 0;
    if (code == QLatin1String("22001")) {
        const auto m = tooLong.match(text);
        if (!m.hasMatch())
            return {};
        width = m.captured(1).toInt();
    } else if (code != QLatin1String("22P02") || !notANumber.match(text).hasMatch()) {
        return {};
    }
    QStringList fields;
    for (const QString& c : computed) {
        const TColumnType type = conn.ColumnType(table, c);
        if (width > 0 ? type.Kind == TColumnType::Text && type.Width == width : type.Numeric())
            fields << c;
    }
    if (fields.isEmpty())
        return {};
    const QString field = fields.join(QStringLiteral(" or "));
    return width > 0 ? FieldWidthText(field, width) : FieldNumberText(field);
}

// The offsets outside parentheses and quoted strings where re matches a whole word.
QVector<qsizetype> topLevelWords(const QString& text, const QRegularExpression& re)
{
    QVector<qsizetype> out;
    for (const qsizetype i : topLevelOffsets(text))
        if ((i == 0 || !text[i - 1].isLetterOrNumber())
            && re.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
            out << i;
    return out;
}

// How a SELECT is read in blocks: its rows in a total order (the statement's own order, its ties
// broken by every column, so that no row falls between two blocks or shows in both) and its count
// and sums without the order. With keyed, the first column tells the rows apart and alone breaks
// the ties, in the direction of the order's first term, so that one index on the order and the key
// gives the first block without sorting every row. False for a statement that has no order of its
// own, a LIMIT, or a column list that cannot be counted.
bool planBlocks(const QString& sql, bool keyed, QString& ordered, QString& unordered)
{
    static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s+(?:(?:DISTINCT|ALL)\s+)?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral(R"(FROM\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral(R"(ORDER\s+BY\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral(R"((LIMIT|OFFSET|FETCH)\b)"), QRegularExpression::CaseInsensitiveOption);
    QString text = sql.trimmed();
    if (text.endsWith(u';'))
        text.chop(1);
    const auto head = select.match(text);
    const QVector<qsizetype> froms = topLevelWords(text, from);
    const QVector<qsizetype> orders = topLevelWords(text, orderBy);
    if (!head.hasMatch() || froms.isEmpty() || orders.isEmpty() || !topLevelWords(text, limit).isEmpty())
        return false;
    const qsizetype order = orders.last();
    if (QStringView(text).mid(order).contains(u'?'))
        return false;
    const QStringList columns = splitTopLevel(QStringView(text).mid(head.capturedEnd(), froms.first() - head.capturedEnd()));
    for (const QString& c : columns)
        if (c == QLatin1String("*") || c.endsWith(QLatin1String(".*")))
            return false;
    ordered = text;
    if (keyed) {
        static const QRegularExpression descending(QStringLiteral(R"(\bDESC(?:\s+NULLS\s+(?:FIRST|LAST))?\s*$)"), QRegularExpression::CaseInsensitiveOption);
        const QStringList terms = splitTopLevel(QStringView(text).mid(orderBy.match(text, order).capturedEnd()));
        const bool down = !terms.isEmpty() && descending.match(terms.first()).hasMatch();
        ordered += down ? QStringLiteral(", 1 DESC") : QStringLiteral(", 1");
    } else {
        for (int c = 1; c <= columns.size(); ++c)
            ordered += QStringLiteral(", ") + QString::number(c);
    }
    unordered = text.left(order).trimmed();
    return true;
}

// A list's statements are read again each time it is shown: what is made of one is made once,
// a few hundred kept. The plan returned holds until the next one is asked of the same store.
template <typename Key, typename Plan, typename Make>
const Plan& planOnce(QHash<Key, Plan>& plans, const Key& key, Make make)
{
    auto found = plans.constFind(key);
    if (found == plans.cend()) {
        if (plans.size() >= 512)
            plans.clear();
        found = plans.insert(key, make());
    }
    return found.value();
}

bool blockPlan(const QString& sql, bool keyed, QString& ordered, QString& unordered)
{
    struct Plan {
        bool ok;
        QString ordered, unordered;
    };
    thread_local QHash<std::pair<QString, bool>, Plan> plans;
    const Plan& plan = planOnce(plans, std::pair<QString, bool>{sql, keyed}, [&] {
        Plan p;
        p.ok = planBlocks(sql, keyed, p.ordered, p.unordered);
        return p;
    });
    if (!plan.ok)
        return false;
    ordered = plan.ordered;
    unordered = plan.unordered;
    return true;
}

// The same statement in the reversed order: each term of its last ORDER BY turned, NULLs too, so
// the first rows it gives are the last rows of the statement, last first. The order must be total.
bool reversedOrder(const QString& ordered, QString& reversed)
{
    static const QRegularExpression orderBy(QStringLiteral(R"(ORDER\s+BY\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral(R"(^(.*?)(?:\s+(ASC|DESC))?(?:\s+NULLS\s+(FIRST|LAST))?$)"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QVector<qsizetype> orders = topLevelWords(ordered, orderBy);
    if (orders.isEmpty())
        return false;
    const qsizetype at = orderBy.match(ordered, orders.last()).capturedEnd();
    QStringList turned;
    for (const QString& t : splitTopLevel(QStringView(ordered).mid(at))) {
        const auto m = term.match(t.trimmed());
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
            return false;
        QString r = m.captured(1).trimmed();
        r += m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        if (!m.captured(3).isEmpty())
            r += m.captured(3).compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" NULLS LAST")
                                                                                        : QStringLiteral(" NULLS FIRST");
        turned << r;
    }
    if (turned.isEmpty())
        return false;
    reversed = ordered.left(at) + QLatin1Char(' ') + turned.join(QStringLiteral(", "));
    return true;
}

// The end of a long list is reached again and again: its reversed statement is worked out once.
bool reversedPlan(const QString& ordered, QString& reversed)
{
    struct Plan {
        bool ok;
        QString reversed;
    };
    thread_local QHash<QString, Plan> plans;
    const Plan& plan = planOnce(plans, ordered, [&] {
        Plan p;
        p.ok = reversedOrder(ordered, p.reversed);
        return p;
    });
    reversed = plan.reversed;
    return plan.ok;
}

bool changesRows(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE)\b)"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

qsizetype characterCount(const QString& s)
{
    qsizetype n = 0;
    for (const QChar c : s)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

QDateTime parseCanonicalText(QStringView t, Qt::TimeSpec spec);
QDateTime parseDateTimeText(const QString& s);

// The bound value as its column takes it, the same on both engines: a text must fit; a number
// column takes no other text; an integer takes a whole number inside its size; a decimal is
// rounded to its places (half away from zero) and must fit its digits; a date column takes a date
// or a text that reads as one, stored in the one form.
constexpr int kFloatColumnDigits = 15;
const double kFloatColumnLimit = std::pow(10.0, kFloatColumnDigits);

QVariant fitToColumn(TADOConnection& conn, const TColumnType& type, const QString& column, const QVariant& v)
{
    if (v.isNull())
        return v;
    const bool text = v.typeId() == QMetaType::QString;
    if (type.Kind == TColumnType::Text && type.Width > 0 && text && characterCount(v.toString()) > type.Width)
        conn.RaiseStatementError(FieldWidthText(column, type.Width));
    if (type.Kind == TColumnType::DateTime && text) {
        // Dates are bound as their canonical text already; a zone's missing hour is no reason to refuse.
        if (parseCanonicalText(v.toString(), Qt::UTC).isValid())
            return v;
        const QDateTime dt = parseDateTimeText(v.toString());
        if (!dt.date().isValid() || !dt.time().isValid())
            conn.RaiseStatementError(FieldDateText(column));
        return CanonicalDateTimeText(dt);
    }
    if (!type.Numeric())
        return v;
    bool isNumber = false;
    double number = 0;
    qint64 whole = 0;
    bool isWhole = false;
    if (text) {
        const QString s = v.toString().trimmed();
        whole = s.toLongLong(&isWhole);
        number = isWhole ? double(whole) : s.toDouble(&isNumber);
        isNumber = isNumber || isWhole;
        if (!isNumber)
            conn.RaiseStatementError(FieldNumberText(column));
    } else {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            whole = v.toLongLong(&isWhole);
            if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                isWhole = false;
            break;
        default:
            break;
        }
        number = v.toDouble(&isNumber);
        if (!isNumber)
            return v;
    }
    // NaN is what an unreadable amount reads as: stored, it would be 0 or NULL on SQLite, NaN on PostgreSQL.
    if (!std::isfinite(number))
        conn.RaiseStatementError(FieldNumberText(column));
    if (type.Kind == TColumnType::Integer) {
        // SQLite would keep 2.5 or any size in an integer column; PostgreSQL rounds or refuses.
        if (!isWhole) {
            if (number != std::trunc(number))
                conn.RaiseStatementError(FieldWholeNumberText(column));
            if (std::fabs(number) >= 9.2e18)
                isWhole = false;
            else {
                whole = qint64(number);
                isWhole = true;
            }
        }
        const int bits = type.Bytes > 0 ? type.Bytes * 8 : 64;
        const qint64 highest = bits >= 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
        const qint64 lowest = bits >= 64 ? std::numeric_limits<qint64>::min() : -(qint64(1) << (bits - 1));
        if (!isWhole || whole < lowest || whole > highest)
            conn.RaiseStatementError(FieldRangeText(column, lowest, highest));
        return text || v.typeId() == QMetaType::Double ? QVariant(whole) : v;
    }
    // A floating-point column holds amounts too (quotation lines, audit amounts): it takes what the
    // money columns take, 15 digits before the point, rather than 1e+20.
    if (type.Kind == TColumnType::Float && std::fabs(number) >= kFloatColumnLimit)
        conn.RaiseStatementError(FieldDigitsText(column, kFloatColumnDigits));
    if (type.Kind != TColumnType::Decimal)
        return text ? QVariant(number) : v;
    const int places = std::max(type.Scale, 0);
    const bool rounded = type.Scale >= 0 && (text || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float);
    if (rounded)
        number = RoundHalfAway(number, type.Scale);
    // SQLite would store any size, PostgreSQL answers "numeric field overflow" naming no field.
    if (type.Precision > 0 && std::fabs(number) >= type.Limit)
        conn.RaiseStatementError(FieldDigitsText(column, type.Precision - places));
    if (rounded)
        return number;
    return text ? QVariant(number) : v;
}

QTime parseTimeText(QStringView t)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    const int ms = m.captured(4).isEmpty() ? 0 : (m.captured(4) + QStringLiteral("00")).left(3).toInt();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
}

// The n digits of t from position from, or -1.
int digits(QStringView t, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The canonical form this layer stores, read digit by digit: a list reads thousands of them, and
// the general parse below costs more than the rest of the row.
QDateTime parseCanonicalText(QStringView t, Qt::TimeSpec spec)
{
    if (t.size() != 23 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':' || t[19] != u'.')
        return {};
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    const int h = digits(t, 11, 2), mi = digits(t, 14, 2), sec = digits(t, 17, 2), ms = digits(t, 20, 3);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || ms < 0)
        return {};
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, spec);
}

// From the text's fields: a local time that the zone skips keeps its date and time.
QDateTime parseDateTimeText(const QString& s)
{
    if (const QDateTime canonical = parseCanonicalText(s, Qt::LocalTime); canonical.isValid())
        return canonical;
    const QString t = s.trimmed();
    if (t.size() < 10)
        return {};
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    QStringView rest = QStringView(t).mid(10);
    if (!rest.isEmpty() && (rest[0] == 'T' || rest[0] == ' '))
        rest = rest.mid(1);
    const QTime time = rest.isEmpty() ? QTime(0, 0) : parseTimeText(rest);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

[[noreturn]] void invalidDate()
{
    throw EDatabaseError(QStringLiteral("An invalid date or time cannot be stored."));
}

// Rows keep a date-time as its wall-clock fields in a UTC value: building a local-time value asks
// the C library for the zone (a stat of /etc/localtime each time), which cost more than the rest of
// a long list. Only the cells that are read become local values.
QVariant storedValue(QVariant value, bool dateTimeColumn)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.timeSpec() == Qt::UTC ? dt : QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    if (dateTimeColumn && value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (const QDateTime dt = parseCanonicalText(text, Qt::UTC); dt.isValid())
            return dt;
        const QDateTime dt = parseDateTimeText(text);
        if (dt.date().isValid())
            return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    return value;
}

QVariant shownValue(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QDateTime)
        return stored;
    const QDateTime dt = stored.toDateTime();
    return QDateTime(dt.date(), dt.time());
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isWholeNumber(const QVariant& v)
{
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// A located value against a row's stored one, compared as the stored field's type. A NULL
// matches nothing.
bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    if (!stored.isValid() || stored.isNull() || !wanted.isValid() || wanted.isNull())
        return false;
    if (isNumber(stored)) {
        // SQLite keeps 10.0 in a NUMERIC column as 10, PostgreSQL gives 10.0 back.
        if (isWholeNumber(stored) && isWholeNumber(wanted))
            return stored.toLongLong() == wanted.toLongLong();
        bool ok = isNumber(wanted);
        const double number = wanted.typeId() == QMetaType::QString ? wanted.toString().trimmed().toDouble(&ok) : wanted.toDouble();
        return ok && stored.toDouble() == number;
    }
    if (stored.typeId() == QMetaType::QDateTime) {
        // Rows keep the wall-clock fields; a date binds as its midnight.
        const QDateTime have = stored.toDateTime();
        QDateTime want;
        if (wanted.typeId() == QMetaType::QDate)
            want = QDateTime(wanted.toDate(), QTime(0, 0));
        else if (wanted.typeId() == QMetaType::QDateTime)
            want = wanted.toDateTime().timeSpec() == Qt::LocalTime ? wanted.toDateTime() : wanted.toDateTime().toLocalTime();
        else if (wanted.typeId() == QMetaType::QString)
            want = parseDateTimeText(wanted.toString());
        return want.date().isValid() && want.date() == have.date() && want.time() == have.time();
    }
    if (stored.typeId() == QMetaType::QString)
        return stored.toString() == (wanted.typeId() == QMetaType::Double ? QString::number(wanted.toDouble(), 'g', 15)
                                                                           : wanted.toString());
    return stored == wanted;
}

} // namespace

QString CanonicalDateTimeText(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    if (d.year() < 0 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss.zzz"));
    // Digit by digit: every bound date-time passes here.
    QString s(23, Qt::Uninitialized);
    QChar* c = s.data();
    auto put = [&c](int v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10)
            c[i] = QChar(u'0' + v % 10);
        c += width;
    };
    auto sep = [&c](char16_t ch) { *c++ = QChar(ch); };
    put(d.year(), 4), sep(u'-'), put(d.month(), 2), sep(u'-'), put(d.day(), 2), sep(u' ');
    put(t.hour(), 2), sep(u':'), put(t.minute(), 2), sep(u':'), put(t.second(), 2), sep(u'.'), put(t.msec(), 3);
    return s;
}

QVariant ToDbValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString:
        // Text is never NULL: an unset text global binds as '', as it compares in the program.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // What an empty date reads as (AsDate of NULL) is written back as NULL, as with AsDateTime;
        // Qt holds an impossible date as that same empty date.
        if (!d.isValid())
            return QVariant();
        return CanonicalDateTimeText(QDateTime(d, QTime(0, 0)));
    }
    case QMetaType::QDateTime: {
        // Local wall-clock time, whatever zone the value carries.
        QDateTime dt = value.toDateTime();
        // What an empty date reads as (AsDateTime of NULL) is written back as NULL.
        if (dt.date().isNull() && dt.time().isNull())
            return QVariant();
        if (dt.timeSpec() != Qt::LocalTime && dt.isValid())
            dt = dt.toLocalTime();
        if (!dt.date().isValid() || !dt.time().isValid())
            invalidDate();
        return CanonicalDateTimeText(dt);
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (!t.isValid())
            invalidDate();
        return CanonicalDateTimeText(QDateTime(QDate(1899, 12, 30), t));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant FromDbValue(const QVariant& value, bool dateTimeColumn)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return QDateTime(dt.date(), dt.time()); // drop any zone the driver attached
    }
    if (dateTimeColumn && value.typeId() == QMetaType::QString) {
        const QDateTime dt = parseDateTimeText(value.toString());
        if (dt.date().isValid())
            return dt;
    }
    return value;
}

// ---- TField

QString TField::AsString() const
{
    if (IsNull())
        return {};
    if (Value.typeId() == QMetaType::QDateTime)
        return CanonicalDateTimeText(Value.toDateTime());
    if (Value.typeId() == QMetaType::Double)
        return QString::number(Value.toDouble(), 'g', 15);
    return Value.toString();
}

int TField::AsInteger() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    const double d = Value.toDouble(&ok);
    return ok ? int(d) : Value.toInt();
}

double TField::AsFloat() const
{
    return IsNull() ? 0.0 : Value.toDouble();
}

bool TField::AsBoolean() const
{
    if (IsNull())
        return false;
    if (Value.typeId() == QMetaType::QString) {
        const QString s = Value.toString().trimmed().toUpper();
        return s == "1" || s == "TRUE" || s == "Y" || s == "T";
    }
    return Value.toInt() != 0;
}

QDateTime TField::AsDateTime() const
{
    if (IsNull())
        return {};
    if (Value.typeId() == QMetaType::QDateTime)
        return Value.toDateTime();
    if (Value.typeId() == QMetaType::QDate)
        return QDateTime(Value.toDate(), QTime(0, 0));
    return parseDateTimeText(Value.toString());
}

// ---- TParameters

TParameter& TParameters::ParamByName(const QString& name)
{
    for (auto& p : items_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const TParameter* TParameters::FindParam(const QString& name) const
{
    for (const auto& p : items_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void TParameters::Add(const QString& name)
{
    if (!FindParam(name))
        items_.push_back({name, QVariant()});
}

// ---- TCustomADODataSet

TCustomADODataSet::TCustomADODataSet(TADOConnection* connection, QObject* parent)
    : QObject(parent), Connection(connection)
{
}

TCustomADODataSet::~TCustomADODataSet()
{
    FreeStatement();
}

void TCustomADODataSet::SetSQL(const QString& text)
{
    if (active_)
        Close();
    blockRowsSql_.clear();
    // Procedures set their statement on every call: the same text keeps what was made of it.
    if (text == sql_ && !text.isEmpty()) {
        Parameters.ClearValues();
        return;
    }
    FreeStatement();
    sql_ = text;
    paramOrder_.clear();
    positionalSql_ = toPositional(text, paramOrder_);
    parseTarget(text, targetTable_, targetColumns_, computedColumns_);
    changesRows_ = changesRows(text);
    schema_ = ChangesSchema(text);
    Parameters.Clear();
    for (const QString& name : paramOrder_)
        Parameters.Add(name);
    bindings_.clear();
    for (const QString& name : paramOrder_) {
        TBinding b;
        for (int i = 0; i < Parameters.Count(); ++i)
            if (Parameters.Items()[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                b.Parameter = i;
        b.Column = targetColumns_.value(name.toLower());
        bindings_ << b;
    }
    bindingsConnection_ = nullptr;
}

QVariant TCustomADODataSet::boundValue(int position)
{
    const TBinding& b = bindings_[position];
    const QVariant v = ToDbValue(b.Parameter >= 0 ? Parameters.Items()[b.Parameter].Value : QVariant());
    // SQLite would keep the whole text, PostgreSQL's driver cuts it at the NUL.
    if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
        Connection->RaiseStatementError(FieldNulText(b.Column.isEmpty() ? paramOrder_[position] : b.Column));
    if (b.Column.isEmpty())
        return v;
    return fitToColumn(*Connection, b.Type, b.Column, v);
}

void TCustomADODataSet::raiseStatementError(const QSqlError& error)
{
    if (ChangesSchema(sql_))
        Connection->AfterSchemaStatement(sql_, false);
    const QString refusal = computedValueRefusal(*Connection, error, sql_, targetTable_, computedColumns_);
    if (refusal.isEmpty())
        Connection->RaiseStatementError(error);
    Connection->RaiseStatementError(refusal);
}

QVector<QVariant> TCustomADODataSet::boundValues()
{
    // The column types are asked once per schema generation, not on every run.
    if (bindingsConnection_ != Connection || bindingsGeneration_ != Connection->SchemaGeneration()) {
        for (TBinding& b : bindings_)
            b.Type = b.Column.isEmpty() ? TColumnType() : Connection->ColumnType(targetTable_, b.Column);
        // After a failed statement PostgreSQL answers nothing more in the transaction: the types
        // that name a refused computed value are read before.
        if (!computedColumns_.isEmpty() && Connection->Backend() == TDbBackend::PostgreSQL)
            Connection->ColumnNames(targetTable_);
        bindingsConnection_ = Connection;
        bindingsGeneration_ = Connection->SchemaGeneration();
    }
    QVector<QVariant> values(paramOrder_.size());
    try {
        for (int i = 0; i < paramOrder_.size(); ++i)
            values[i] = boundValue(i);
    } catch (const EDatabaseError& e) {
        Connection->RaiseStatementError(e.Message);
    }
    return values;
}

void TCustomADODataSet::runStatement(bool keepRows)
{
    // A link lost by an earlier action is made again before anything is sent; inside the unit
    // that lost it, the unit fails.
    if (Connection && Connection->Lost()) {
        if (Connection->InTransaction())
            Connection->RaiseStatementError(kDatabaseLostText);
        Connection->Open();
    }
    if (!Connection || !Connection->Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    if (positionalSql_.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement is set."));
    const bool schema = schema_;
    if (schema)
        Connection->BeforeSchemaStatement(sql_);
    TStatementLimit limit(*Connection);
    const QVector<QVariant> values = boundValues();
    std::optional<QSqlQuery> plain;
    QSqlQuery* query = nullptr;
    // A kept statement ends each run reset: SQLite must not hold a read open between runs.
    const auto reset = qScopeGuard([this] {
        if (stmt_)
            stmt_->finish();
    });
    if (paramOrder_.isEmpty()) {
        // Without parameters the statement runs as it stands: PostgreSQL cannot prepare DDL.
        query = &plain.emplace(Connection->Database());
        query->setForwardOnly(true);
        query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!query->exec(positionalSql_))
            raiseStatementError(query->lastError());
    } else {
        query = &preparedStatement();
        for (int i = 0; i < values.size(); ++i)
            query->bindValue(i, values[i]);
        if (!query->exec())
            raiseStatementError(query->lastError());
    }
    QSqlQuery& q = *query;
    if (StatementTraceOn())
        TraceStatement({positionalSql_, values, !paramOrder_.isEmpty(), keepRows});
    if (schema) {
        q.finish();
        Connection->AfterSchemaStatement(sql_, true);
    }

    // Only a write has a row count: Qt's SQLite driver reports the previous write's count after
    // a SELECT or a schema statement.
    rowsAffected_ = (changesRows_ && !q.isSelect()) ? q.numRowsAffected() : -1;
    if (!keepRows)
        return;
    const QSqlRecord rec = q.record();
    QVector<bool> dateTimeColumn(rec.count(), false);
    if (Connection->Backend() == TDbBackend::SQLite) {
        // SQLite keeps date-times as text: the column's declared type tells them from other text.
        const QStringList declared = Engine::SqliteDeclaredTypes(q);
        for (int c = 0; c < rec.count() && c < declared.size(); ++c)
            dateTimeColumn[c] = ParseColumnType(declared[c]).Kind == TColumnType::DateTime;
    }
    fieldNames_.clear();
    rows_.clear();
    holes_ = 0;
    for (int c = 0; c < rec.count(); ++c)
        fieldNames_ << rec.fieldName(c);
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            row[c] = storedValue(q.value(c), dateTimeColumn[c]);
        rows_.push_back(std::move(row));
    }
    // Rows come one by one from a server: a link lost half-way is an error, not a shorter list.
    if (q.lastError().isValid()) {
        fieldNames_.clear();
        rows_.clear();
        holes_ = 0;
        raiseStatementError(q.lastError());
    }
}

QSqlQuery& TCustomADODataSet::preparedStatement()
{
    if (stmt_ && (stmtConnection_ != Connection || stmtGeneration_ != Connection->SchemaGeneration()))
        FreeStatement();
    if (!stmt_) {
        auto q = std::make_unique<QSqlQuery>(Connection->Database());
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q->prepare(positionalSql_))
            raiseStatementError(q->lastError());
        stmt_ = std::move(q);
        stmtConnection_ = Connection;
        stmtGeneration_ = Connection->SchemaGeneration();
        Connection->HoldStatement(this);
    }
    return *stmt_;
}

void TCustomADODataSet::FreeStatement()
{
    if (!stmt_)
        return;
    stmt_.reset(); // PostgreSQL's driver deallocates the server's statement here
    if (stmtConnection_)
        stmtConnection_->ReleaseStatement(this);
    stmtConnection_ = nullptr;
}

void TCustomADODataSet::openInBlocks()
{
    if (!Connection || !Connection->Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    QString unordered;
    if (changesRows_ || !blockPlan(positionalSql_, blockKeyed_, orderedSql_, unordered)) {
        runStatement(true);
        totalRows_ = int(rows_.size());
        return;
    }
    QString other;
    if (!blockRowsSql_.isEmpty()) {
        QStringList order;
        QString ordered, ignored;
        if (blockPlan(toPositional(blockRowsSql_, order), blockKeyed_, ordered, ignored) && order == paramOrder_)
            other = ordered;
    }
    const bool countFirst = !other.isEmpty() && blockRowsFrom_ > 0;
    if (!other.isEmpty() && !countFirst)
        orderedSql_ = other;
    values_ = boundValues();
    fieldNames_.clear();
    rows_.clear();
    holes_ = 0;
    sums_.clear();
    rowsAffected_ = -1;
    // The first block, the count and the sums see the same rows.
    const bool own = !Connection->InTransaction();
    if (own)
        Connection->BeginReadTrans();
    try {
        if (countFirst) {
            readRows(0, 0); // the columns the count sums
            totalRows_ = 0;
            readCountAndSums(unordered);
            if (totalRows_ >= blockRowsFrom_)
                orderedSql_ = other;
            rows_ = readRows(0, blockRows_);
            if (rows_.size() < blockRows_)
                totalRows_ = int(rows_.size());
            // The first row may show that a column of no declared type holds no numbers.
            for (int c = 0; c < numericColumn_.size(); ++c)
                if (!numericColumn_[c])
                    sums_.remove(c);
        } else {
            rows_ = readRows(0, blockRows_);
            totalRows_ = int(rows_.size());
            if (totalRows_ == blockRows_)
                readCountAndSums(unordered);
        }
        if (own)
            Connection->CommitTrans();
    } catch (const EDatabaseError&) {
        if (own)
            Connection->RollbackTrans();
        rows_.clear();
        holes_ = 0;
        totalRows_ = 0;
        throw;
    }
}

void TCustomADODataSet::readCountAndSums(const QString& unordered)
{
    QStringList parts{QStringLiteral("COUNT(*)")};
    QVector<int> summed;
    for (int c = 0; c < fieldNames_.size(); ++c) {
        const QString& name = fieldNames_[c];
        if (numericColumn_.value(c) && !name.contains(u'"') && fieldNames_.count(name) == 1) {
            parts << QStringLiteral("SUM(\"%1\")").arg(name);
            summed << c;
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) qn_list").arg(parts.join(QStringLiteral(", ")), unordered);
    QSqlQuery q(Connection->Database());
    runRead(q, sql, true);
    if (q.next()) {
        totalRows_ = std::max(totalRows_, q.value(0).toInt());
        for (int i = 0; i < summed.size(); ++i)
            sums_.insert(summed[i], q.value(i + 1).isNull() ? 0.0 : q.value(i + 1).toDouble());
    }
}

void TCustomADODataSet::runRead(QSqlQuery& q, const QString& sql, bool summary)
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(sql))
        raiseStatementError(q.lastError());
    for (int i = 0; i < values_.size(); ++i)
        q.bindValue(i, values_[i]);
    if (!q.exec())
        raiseStatementError(q.lastError());
    if (StatementTraceOn())
        TraceStatement({sql, values_, true, true, summary});
}

QVector<QVector<QVariant>> TCustomADODataSet::readRows(int offset, int limit)
{
    return readRows(orderedSql_, offset, limit);
}

QVector<QVector<QVariant>> TCustomADODataSet::readRows(const QString& ordered, int offset, int limit)
{
    const bool sqlite = Connection->Backend() == TDbBackend::SQLite;
    const QString all = sqlite ? QStringLiteral("-1") : QStringLiteral("ALL");
    const QString sql = ordered + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit < 0 ? all : QString::number(limit)).arg(offset);
    QSqlQuery q(Connection->Database());
    runRead(q, sql);
    const QSqlRecord rec = q.record();
    const int width = rec.count();
    if (fieldNames_.isEmpty()) {
        dateTimeColumn_.fill(false, width);
        numericColumn_.fill(false, width);
        const QStringList declared = sqlite ? Engine::SqliteDeclaredTypes(q) : QStringList();
        for (int c = 0; c < width; ++c) {
            fieldNames_ << rec.fieldName(c);
            if (sqlite && c < declared.size()) {
                const TColumnType type = ParseColumnType(declared[c]);
                dateTimeColumn_[c] = type.Kind == TColumnType::DateTime;
                // An expression has no declared type: its values tell.
                numericColumn_[c] = type.Numeric() || declared[c].isEmpty();
            } else if (!sqlite) {
                const int id = rec.field(c).metaType().id();
                numericColumn_[c] = id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double
                                    || id == QMetaType::UInt || id == QMetaType::ULongLong;
            }
        }
    }
    QVector<QVector<QVariant>> rows;
    if (limit > 0)
        rows.reserve(limit);
    while (q.next()) {
        QVector<QVariant> row(width);
        for (int c = 0; c < width; ++c)
            row[c] = storedValue(q.value(c), dateTimeColumn_[c]);
        rows.push_back(std::move(row));
    }
    if (sqlite && offset == 0)
        for (int c = 0; c < width; ++c)
            if (numericColumn_[c] && !rows.isEmpty()) {
                const int id = rows.first()[c].typeId();
                if (rows.first()[c].isValid() && id != QMetaType::Int && id != QMetaType::LongLong && id != QMetaType::Double)
                    numericColumn_[c] = false;
            }
    return rows;
}

// A block shorter than asked ends the list, whatever the count said.
void TCustomADODataSet::appendRows(QVector<QVector<QVariant>> rows, int asked)
{
    const int first = int(rows_.size());
    const bool ended = asked < 0 || rows.size() < asked;
    if (!rows.isEmpty()) {
        emit RowsAboutToLoad(first, first + int(rows.size()) - 1);
        rows_ += std::move(rows);
    }
    if (ended || int(rows_.size()) > totalRows_)
        totalRows_ = int(rows_.size());
    emit RowsLoaded();
}

void TCustomADODataSet::FetchMore()
{
    if (!CanFetchMore())
        return;
    // Blocks grow as the clerk scrolls on, so reaching the end of a long list takes few statements.
    const int asked = std::clamp(int(rows_.size()), blockRows_, 10 * blockRows_);
    appendRows(readRows(int(rows_.size()), asked), asked);
}

void TCustomADODataSet::FetchAll()
{
    if (holes_ > 0) {
        // Every row from the first unread one, the last block's again: one statement.
        int from = 0;
        while (from < rows_.size() && !rows_[from].isEmpty())
            ++from;
        const int extent = int(rows_.size());
        QVector<QVector<QVariant>> rows = readRows(from, -1);
        rows_.resize(from);
        rows_ += std::move(rows);
        holes_ = 0;
        totalRows_ = int(rows_.size());
        if (totalRows_ != extent) {
            cursor_ = std::min(cursor_, totalRows_);
            emit DataChanged(); // the list changed since its count: shown anew
        }
        return;
    }
    if (CanFetchMore())
        appendRows(readRows(int(rows_.size()), -1), -1);
}

void TCustomADODataSet::FetchLast()
{
    if (!CanFetchMore())
        return;
    const int first = int(rows_.size());
    const int total = totalRows_;
    const int last = std::min(blockRows_ > 0 ? blockRows_ : total, total - first);
    QString reversed;
    if (last >= total - first || !reversedPlan(orderedSql_, reversed)) {
        FetchAll(); // the end is the next block anyway
        return;
    }
    QVector<QVector<QVariant>> rows = readRows(reversed, 0, last);
    if (rows.size() < last) {
        FetchAll(); // fewer rows than the count told: read in order what there is
        return;
    }
    std::reverse(rows.begin(), rows.end());
    emit RowsAboutToLoad(first, total - 1);
    rows_.resize(total - last); // the rows between stay unread
    holes_ += total - last - first;
    rows_ += std::move(rows);
    emit RowsLoaded();
}

void TCustomADODataSet::readBlockAround(int row)
{
    int a = row, b = row;
    while (a > 0 && rows_[a - 1].isEmpty())
        --a;
    while (b + 1 < rows_.size() && rows_[b + 1].isEmpty())
        ++b;
    const int size = std::max(blockRows_, 1);
    const int start = std::clamp(row - size / 2, a, std::max(a, b - size + 1));
    const int count = std::min(size, b - start + 1);
    const QVector<QVector<QVariant>> rows = readRows(start, count);
    for (int i = 0; i < rows.size() && start + i <= b; ++i) {
        rows_[start + i] = rows[i];
        --holes_;
    }
    // Rows gone since the count show empty until the list is read again: never a reset mid-paint.
    for (int i = int(rows.size()); i < count; ++i) {
        rows_[start + i] = QVector<QVariant>(fieldNames_.size());
        --holes_;
    }
}

void TCustomADODataSet::loadThrough(int row) const
{
    auto* self = const_cast<TCustomADODataSet*>(this);
    if ((row >= int(rows_.size()) && row < RecordCount()) || (row >= 0 && row < rows_.size() && rows_[row].isEmpty()))
        self->FetchAll();
}

bool TCustomADODataSet::ColumnSum(int column, double& sum) const
{
    if (!active_ || !sums_.contains(column))
        return false;
    sum = sums_.value(column);
    return true;
}

void TCustomADODataSet::ExecSQL()
{
    if (active_)
        Close();
    runStatement(false);
}

void TCustomADODataSet::Open()
{
    if (active_)
        return;
    if (blockRows_ > 0)
        openInBlocks();
    else
        runStatement(true);
    active_ = true;
    cursor_ = 0;
    emit DataChanged();
    emit RowChanged(cursor_);
}

void TCustomADODataSet::Requery()
{
    if (!active_) {
        Open();
        return;
    }
    const QVariant current = (!Eof() && !fieldNames_.isEmpty()) ? rows_[cursor_][0] : QVariant();
    if (blockRows_ > 0)
        openInBlocks();
    else
        runStatement(true);
    cursor_ = 0;
    if (!current.isNull()) {
        auto find = [&](int from) {
            for (int r = from; r < rows_.size(); ++r)
                if (rows_[r][0] == current)
                    return r;
            return -1;
        };
        int found = find(0);
        if (found < 0 && CanFetchMore()) {
            const int from = int(rows_.size());
            rows_ += readRows(from, -1);
            totalRows_ = int(rows_.size());
            found = find(from);
        }
        cursor_ = std::max(found, 0);
    }
    emit DataChanged();
    emit RowChanged(cursor_);
}

void TCustomADODataSet::Close()
{
    FreeStatement();
    if (!active_)
        return;
    active_ = false;
    rows_.clear();
    holes_ = 0;
    sums_.clear();
    totalRows_ = 0;
    cursor_ = 0;
    emit DataChanged();
}

void TCustomADODataSet::SetRecNo(int row)
{
    if (!active_)
        return;
    loadThrough(row);
    cursor_ = std::clamp(row, 0, RecordCount());
    emit RowChanged(cursor_);
}

void TCustomADODataSet::First() { SetRecNo(0); }
void TCustomADODataSet::Last() { SetRecNo(std::max(0, RecordCount() - 1)); }
void TCustomADODataSet::Next() { if (!Eof()) SetRecNo(cursor_ + 1); }
void TCustomADODataSet::Prior() { if (cursor_ > 0) SetRecNo(cursor_ - 1); }

int TCustomADODataSet::fieldIndex(const QString& name) const
{
    // Reports and grids look fields up by name for every row and column: the names of a read are
    // indexed once. A read shares no list with the one indexed, so a new one is indexed again.
    if (indexedNames_.constData() != fieldNames_.constData() || indexedNames_.size() != fieldNames_.size()) {
        indexedNames_ = fieldNames_;
        nameIndex_.clear();
        askedIndex_.clear();
        for (int i = 0; i < fieldNames_.size(); ++i) {
            const QString folded = fieldNames_[i].toCaseFolded();
            if (!nameIndex_.contains(folded)) // the first of a repeated name
                nameIndex_.insert(folded, i);
        }
    }
    // A name asked again as it was spelled before: folding its case costs more than the rest.
    if (const auto asked = askedIndex_.constFind(name); asked != askedIndex_.cend())
        return asked.value();
    int idx = -1;
    if (const auto found = nameIndex_.constFind(name.toCaseFolded());
        found != nameIndex_.cend() && fieldNames_[found.value()].compare(name, Qt::CaseInsensitive) == 0)
        idx = found.value();
    for (int i = 0; idx < 0 && i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            idx = i;
    if (idx >= 0)
        askedIndex_.insert(name, idx);
    return idx;
}

TField TCustomADODataSet::FindField(const QString& name) const
{
    const int idx = fieldIndex(name);
    if (idx < 0)
        return {};
    if (Eof())
        return TField(fieldNames_[idx], QVariant());
    return TField(fieldNames_[idx], shownValue(rows_[cursor_][idx]));
}

TField TCustomADODataSet::FieldByName(const QString& name) const
{
    if (fieldIndex(name) < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return FindField(name);
}

QDate TCustomADODataSet::DateByName(const QString& name) const
{
    const int idx = fieldIndex(name);
    if (idx < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    if (Eof())
        return {};
    const QVariant& stored = rows_[cursor_][idx];
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    return TField(fieldNames_[idx], stored).AsDate();
}

QVariant TCustomADODataSet::Value(int row, int column) const
{
    loadThrough(row);
    if (row < 0 || row >= rows_.size() || column < 0 || column >= fieldNames_.size())
        return {};
    return shownValue(rows_[row][column]);
}

QVariant TCustomADODataSet::StoredValue(int row, int column) const
{
    loadThrough(row);
    if (row < 0 || row >= rows_.size() || column < 0 || column >= fieldNames_.size())
        return {};
    return rows_[row][column];
}

QVariant TCustomADODataSet::StoredValueInView(int row, int column) const
{
    if (row >= 0 && row < rows_.size() && rows_[row].isEmpty())
        const_cast<TCustomADODataSet*>(this)->readBlockAround(row);
    return StoredValue(row, column);
}

bool TCustomADODataSet::Locate(const QString& field, const QVariant& value)
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    FetchAll();
    for (int r = 0; r < rows_.size(); ++r)
        if (sameValue(rows_[r][idx], value)) {
            SetRecNo(r);
            return true;
        }
    return false;
}
