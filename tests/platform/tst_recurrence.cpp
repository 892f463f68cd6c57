/*
 * Checks that a rule's text is parsed by TRecurRule::FromText, expanded by ExpandRecurrence into
 * dated occurrences, and written back by ToText. The expansion rows compare whole date lists, so a
 * missing, extra or misplaced date fails. Text that gives no valid rule must still leave one
 * occurrence.
 */
#include "Recurrence.h"

#include <QTest>
#include <QVector>

class TstRecurrence : public QObject {
    Q_OBJECT
private slots:
    void expands_data();
    void expands();
    void textRoundTrip();
    void unreadableRulesGiveTheAppointmentAlone();
};

using Dates = QList<QDate>;
Q_DECLARE_METATYPE(Dates)

void TstRecurrence::expands_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<Dates>("dates");
    // January has 31 days, so 30 January plus 2 is 1 February, and the count of 3 includes the
    // start.
    QTest::newRow("daily every 2nd, 3 times") << QDate(2027, 1, 30) << "RRULE:FREQ=DAILY;INTERVAL=2;COUNT=3"
                                              << Dates{{2027, 1, 30}, {2027, 2, 1}, {2027, 2, 3}};
    // 4 Jan 2027 is a Monday.
    QTest::newRow("weekly Monday and Wednesday from a Wednesday")
        << QDate(2027, 1, 6) << "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE;COUNT=4"
        << Dates{{2027, 1, 6}, {2027, 1, 11}, {2027, 1, 13}, {2027, 1, 18}};
    // Without BYDAY the weekday comes from the start, a Monday; 18 January is the UNTIL date
    // itself and still belongs.
    QTest::newRow("weekly on the start's day until a date, inclusive")
        << QDate(2027, 1, 4) << "RRULE:FREQ=WEEKLY;INTERVAL=1;UNTIL=20270118" << Dates{{2027, 1, 4}, {2027, 1, 11}, {2027, 1, 18}};
    QTest::newRow("fortnightly") << QDate(2027, 1, 4) << "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3"
                                 << Dates{{2027, 1, 4}, {2027, 1, 18}, {2027, 2, 1}};
    // February and April have no 31st: they are neither moved to their last day nor counted, so
    // COUNT=3 reaches May.
    QTest::newRow("monthly on the 31st skips short months")
        << QDate(2027, 1, 31) << "RRULE:FREQ=MONTHLY;INTERVAL=1;COUNT=3" << Dates{{2027, 1, 31}, {2027, 3, 31}, {2027, 5, 31}};
    QTest::newRow("yearly on 29 February") << QDate(2028, 2, 29) << "RRULE:FREQ=YEARLY;INTERVAL=1;UNTIL=20330101"
                                           << Dates{{2028, 2, 29}, {2032, 2, 29}};
}

void TstRecurrence::expands()
{
    QFETCH(QDate, first);
    QFETCH(QString, rule);
    QFETCH(Dates, dates);
    const QDateTime start(first, QTime(9, 30));
    const QVector<TOccurrence> got = ExpandRecurrence(start, start.addSecs(5400), TRecurRule::FromText(rule));
    Dates gotDates;
    for (const TOccurrence& o : got) {
        gotDates << o.Start.date();
        QCOMPARE(o.Start.time(), QTime(9, 30));
        // 5400 seconds is 90 minutes, so each occurrence must run from 9:30 to 11:00 on its own
        // date.
        QCOMPARE(o.Start.secsTo(o.End), 5400);
    }
    QCOMPARE(gotDates, dates);
}

void TstRecurrence::textRoundTrip()
{
    TRecurRule r;
    r.Frequency = TRecurFrequency::Weekly;
    r.Interval = 3;
    // Friday (5) is given before Monday (1), yet the text must list MO before FR.
    r.WeekDays = {5, 1};
    r.Until = QDate(2027, 12, 24);
    QCOMPARE(r.ToText(), QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR;UNTIL=20271224"));
    const TRecurRule back = TRecurRule::FromText(r.ToText());
    // The rules are compared by their text, so a field that ToText leaves out would not be noticed
    // here.
    QCOMPARE(back.ToText(), r.ToText());
    QCOMPARE(TRecurRule{}.ToText(), QString()); // no rule
}

void TstRecurrence::unreadableRulesGiveTheAppointmentAlone()
{
    const QDateTime start(QDate(2027, 3, 1), QTime(8, 0));
    for (const char* text : {"", "RRULE:FREQ=WEEKLY", "RRULE:FREQ=HOURLY;COUNT=3", "RRULE:FREQ=DAILY;COUNT=x", "garbage",
                             "RRULE:FREQ=WEEKLY;BYDAY=XX;COUNT=2"}) {
        QVERIFY2(!TRecurRule::FromText(QString::fromLatin1(text)).IsValid(), text);
        // An invalid rule must not yield an empty list, or the appointment itself would be lost.
        QCOMPARE(ExpandRecurrence(start, start.addSecs(60), TRecurRule::FromText(QString::fromLatin1(text))).size(), 1);
    }
}

QTEST_APPLESS_MAIN(TstRecurrence)
#include "tst_recurrence.moc"
