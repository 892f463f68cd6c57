#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

// A recurrence rule in the iCalendar form a planner stores with an appointment:
// "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE;COUNT=10" or "...;UNTIL=20270131".
// Every rule ends (a count or a last date), so its occurrences can be listed and bounded.
enum class TRecurFrequency { None, Daily, Weekly, Monthly, Yearly };

struct TRecurRule {
    TRecurFrequency Frequency = TRecurFrequency::None;
    int Interval = 1;
    int Count = 0;        // > 0: this many occurrences, the first included
    QDate Until;          // valid: the last date an occurrence may start on
    QVector<int> WeekDays; // 1 = Monday ... 7 = Sunday; weekly rules only (empty: the start's day)

    bool IsValid() const { return Frequency != TRecurFrequency::None && Interval > 0 && (Count > 0 || Until.isValid()); }
    QString ToText() const;               // empty for an invalid rule
    static TRecurRule FromText(const QString& text); // Frequency None when unreadable
};

struct TOccurrence {
    QDateTime Start;
    QDateTime End;
};

// Occurrences of an appointment from start to end under rule, the first one included, in date
// order; at most limit of them. An invalid rule gives the appointment alone. A monthly rule on the
// 31st skips months without one, a yearly rule on 29 February skips years without one.
QVector<TOccurrence> ExpandRecurrence(const QDateTime& start, const QDateTime& end, const TRecurRule& rule, int limit = 1000);
