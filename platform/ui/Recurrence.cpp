/*
 * Converts a recurrence rule to its RRULE text and back, and lists the occurrences the rule
 * produces. TRecurRule::IsValid is the gate for all of it: an invalid rule writes as empty text,
 * text that cannot be read comes back as a default rule, and expanding such a rule gives the
 * single appointment. Expansion walks candidate dates by frequency and hands them to one shared
 * lambda, which stores the occurrence and decides whether to go on.
 */
#include "Recurrence.h"

#include <QStringList>
#include <algorithm>

namespace {

// The position is the weekday number minus one, so "WE" at index 2 is day 3; writer and reader
// both rely on this order.
const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

QString frequencyText(TRecurFrequency f)
{
    switch (f) {
    case TRecurFrequency::Daily: return QStringLiteral("DAILY");
    case TRecurFrequency::Weekly: return QStringLiteral("WEEKLY");
    case TRecurFrequency::Monthly: return QStringLiteral("MONTHLY");
    case TRecurFrequency::Yearly: return QStringLiteral("YEARLY");
    case TRecurFrequency::None: break;
    }
    return {};
}

TRecurFrequency frequencyFrom(const QString& text)
{
    if (text == QLatin1String("DAILY")) return TRecurFrequency::Daily;
    if (text == QLatin1String("WEEKLY")) return TRecurFrequency::Weekly;
    if (text == QLatin1String("MONTHLY")) return TRecurFrequency::Monthly;
    if (text == QLatin1String("YEARLY")) return TRecurFrequency::Yearly;
    return TRecurFrequency::None;
}

} // namespace

QString TRecurRule::ToText() const
{
    if (!IsValid())
        return {};
    QStringList parts{QStringLiteral("FREQ=") + frequencyText(Frequency), QStringLiteral("INTERVAL=%1").arg(Interval)};
    if (Frequency == TRecurFrequency::Weekly && !WeekDays.isEmpty()) {
        QStringList days;
        // Sorts a copy because the method is const: {5, 1} is written as BYDAY=MO,FR. The days
        // must lie in 1 to 7, since each one indexes kDays directly.
        QVector<int> sorted = WeekDays;
        std::sort(sorted.begin(), sorted.end());
        for (int d : sorted)
            days << QString::fromLatin1(kDays[d - 1]);
        parts << QStringLiteral("BYDAY=") + days.join(QLatin1Char(','));
    }
    // A count wins when both ends are set, and the date is then not written. Without a count,
    // IsValid has already ensured that Until is a valid date.
    if (Count > 0)
        parts << QStringLiteral("COUNT=%1").arg(Count);
    else
        parts << QStringLiteral("UNTIL=") + Until.toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral("RRULE:") + parts.join(QLatin1Char(';'));
}

TRecurRule TRecurRule::FromText(const QString& text)
{
    TRecurRule rule;
    QString body = text.trimmed().toUpper();
    if (body.startsWith(QLatin1String("RRULE:")))
        body = body.mid(6);
    if (body.isEmpty())
        return rule;
    TRecurFrequency frequency = TRecurFrequency::None;
    // Parts may come in any order. A name not handled here is passed over, but a part without "="
    // makes the whole text unreadable.
    for (const QString& part : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {};
        const QString name = part.left(eq);
        const QString value = part.mid(eq + 1);
        bool ok = true;
        if (name == QLatin1String("FREQ")) {
            frequency = frequencyFrom(value);
        } else if (name == QLatin1String("INTERVAL")) {
            rule.Interval = value.toInt(&ok);
        } else if (name == QLatin1String("COUNT")) {
            rule.Count = value.toInt(&ok);
        } else if (name == QLatin1String("UNTIL")) {
            // Only the date digits are read, so 20270131T120000Z gives 31 January 2027.
            rule.Until = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
            ok = rule.Until.isValid();
        } else if (name == QLatin1String("BYDAY")) {
            for (const QString& d : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto* it = std::find_if(std::begin(kDays), std::end(kDays), [&](const char* k) { return d == QLatin1String(k); });
                if (it == std::end(kDays))
                    return {};
                const int day = int(it - std::begin(kDays)) + 1;
                // A repeated day is kept once; expansion adds one occurrence per list entry, so
                // "MO,MO" would otherwise double every Monday.
                if (!rule.WeekDays.contains(day))
                    rule.WeekDays << day;
            }
        }
        if (!ok)
            return {};
    }
    rule.Frequency = frequency;
    // Catches what no single part shows: a missing FREQ, an interval below 1, or neither a count
    // nor a last date.
    if (!rule.IsValid())
        return {};
    return rule;
}

QVector<TOccurrence> ExpandRecurrence(const QDateTime& start, const QDateTime& end, const TRecurRule& rule, int limit)
{
    QVector<TOccurrence> out;
    if (!start.isValid() || limit <= 0)
        return out;
    const qint64 length = start.secsTo(end.isValid() ? end : start);
    // Returns whether the walk should continue. A date after Until is refused unstored, while the
    // count and limit are tested after storing: with Count 3 the third call stores its date and
    // then returns false. If both ends are set, the earlier one stops the walk.
    auto add = [&](const QDate& date) {
        if (rule.Until.isValid() && date > rule.Until)
            return false;
        const QDateTime s(date, start.time());
        out.append({s, s.addSecs(length)});
        return !(rule.Count > 0 && out.size() >= rule.Count) && out.size() < limit;
    };
    if (!rule.IsValid()) {
        out.append({start, start.addSecs(length)});
        return out;
    }
    const QDate first = start.date();
    // Far enough for any sensible rule; a rule that would never end here still stops at the limit.
    const QDate horizon = first.addYears(200);
    switch (rule.Frequency) {
    case TRecurFrequency::Daily:
        for (QDate d = first; d <= horizon; d = d.addDays(rule.Interval))
            if (!add(d))
                break;
        break;
    case TRecurFrequency::Weekly: {
        QVector<int> days = rule.WeekDays.isEmpty() ? QVector<int>{first.dayOfWeek()} : rule.WeekDays;
        std::sort(days.begin(), days.end());
        // Weeks are stepped from the Monday of the starting week, so the interval counts calendar
        // weeks. A start on Wednesday with MO,WE and interval 2 skips that week's Monday, takes
        // the Wednesday, and continues on the Monday 12 days later.
        const QDate monday = first.addDays(1 - first.dayOfWeek());
        bool more = true;
        for (QDate week = monday; more && week <= horizon; week = week.addDays(7 * rule.Interval))
            for (int day : days) {
                const QDate d = week.addDays(day - 1);
                if (d < first)
                    continue;
                if (!(more = add(d)))
                    break;
            }
        break;
    }
    case TRecurFrequency::Monthly:
        for (int step = 0;; step += rule.Interval) {
            // Each month is reckoned from the first day of the starting month, not from the last
            // occurrence, so a short month cannot shift the day. From 31 January with interval 1,
            // February is skipped without using up the count and 31 March comes next.
            const QDate month = QDate(first.year(), first.month(), 1).addMonths(step);
            if (month > horizon)
                break;
            if (first.day() > month.daysInMonth())
                continue;
            if (!add(QDate(month.year(), month.month(), first.day())))
                break;
            if (rule.Until.isValid() && month > rule.Until)
                break;
        }
        break;
    case TRecurFrequency::Yearly:
        for (int step = 0; first.year() + step <= horizon.year(); step += rule.Interval) {
            const QDate d(first.year() + step, first.month(), first.day());
            // 29 February 2024 with interval 1 finds no valid date until 2028; the skipped years
            // do not use up the count.
            if (!d.isValid())
                continue;
            if (!add(d))
                break;
        }
        break;
    case TRecurFrequency::None:
        break;
    }
    return out;
}
