// Small shared helpers: GUID keys, date and time texts, bold tree nodes.
#include "QuendlesDataMod.h"
#include "TLGlobal.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <QTest>

// Checks small helpers one by one, without a database. The date and time makers return their
// results in global texts, so each test calls the maker first and then compares the globals. Fixed
// dates and times go through the variants that take an argument; the variants that read the clock
// get only checks that hold at any moment.
class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void guidForm()
    {
        // The anchors and the upper-case set rule out a key without braces or with lower-case
        // digits.
        const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
        const QString a = NewGuidString();
        const QString b = NewGuidString();
        QCOMPARE(a.size(), 38);
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != b);
    }

    void timeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("hhmm");
        // Hour and minute are padded to two digits but the second is not: 09:05:07 gives "09",
        // "05" and "7".
        QTest::newRow("09:05:07") << QTime(9, 5, 7) << "09" << "05" << "7" << "09:05";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "00" << "00" << "0" << "00:00";
        QTest::newRow("23:59:59") << QTime(23, 59, 59) << "23" << "59" << "59" << "23:59";
        QTest::newRow("12:30:45") << QTime(12, 30, 45) << "12" << "30" << "45" << "12:30";
    }
    void timeText()
    {
        QFETCH(QTime, time);
        MakeTimeTextFor(time);
        // QTEST compares the global with the named column of the current data row.
        QTEST(TimeHourText, "hour");
        QTEST(TimeMinuteText, "minute");
        QTEST(TimeSecondText, "second");
        QTEST(TimeHHMM, "hhmm");
    }

    void monthYearText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // Day and month carry no leading zero, so 5 March gives "5" and "3".
        QTest::newRow("5 March") << QDate(2026, 3, 5) << "5" << "3" << "2026";
        QTest::newRow("31 December") << QDate(2026, 12, 31) << "31" << "12" << "2026";
        QTest::newRow("1 January") << QDate(2027, 1, 1) << "1" << "1" << "2027";
    }
    void monthYearText()
    {
        QFETCH(QDate, date);
        MakeMonthYearTextFor(date);
        QTEST(DateDayText, "day");
        QTEST(DateMonthText, "month");
        QTEST(DateYearText, "year");
    }

    void makersUseNow()
    {
        const QDate today = QDate::currentDate();
        MakeMonthYearText();
        // The year is compared only if the date is still the one read before the call, so a run
        // across midnight at New Year does not fail.
        if (QDate::currentDate() == today)
            QCOMPARE(DateYearText, QString::number(today.year()));
        MakeTimeText();
        QCOMPARE(TimeHHMM.size(), 5);
    }

    void boldTreeNode()
    {
        QTreeWidget tree;
        // The tree owns the node and deletes it.
        auto* node = new QTreeWidgetItem(&tree, {"Manage Reservations"});
        SetTreeNodeBold(node, true);
        QVERIFY(node->font(0).bold());
        SetTreeNodeBold(node, false);
        QVERIFY(!node->font(0).bold());
        SetTreeNodeBold(nullptr, true); // no node: nothing happens
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
