/*
 * Checks PlannerItemLines, which splits an appointment's text into the lines that fit a box of a
 * given pixel size. Each data row gives the box in average characters and lines, and the test
 * turns that into pixels with the same font it passes on. Uncut rows are compared line by line;
 * cut rows are held to a full box, a closing ellipsis and a minimum of text.
 */
#include "Planner.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

// What an appointment's box shows of its text.
class TestPlanner : public QObject {
    Q_OBJECT
private slots:
    void aBoxShowsItsTextOrSaysItIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("widthInChars"); // the box's width in average characters
        QTest::addColumn<int>("lines");        // the box's height in lines
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits on its line") << "11:00 Meet" << 30 << 1 << QStringList{"11:00 Meet"} << false;
        QTest::newRow("wraps into a taller box") << "11:00 Meet linen supplier" << 14 << 3
                                                << QStringList{"11:00 Meet", "linen supplier"} << false;
        // The expected lines stay empty when cut is true: the test does not compare them, as the
        // place of the cut depends on the font.
        QTest::newRow("a half hour of a long subject") << "11:00 Meet linen supplier" << 16 << 1 << QStringList{} << true;
        QTest::newRow("two lines of three") << "11:00 Meet the linen supplier at the back door" << 16 << 2 << QStringList{} << true;
    }
    void aBoxShowsItsTextOrSaysItIsCut()
    {
        QFETCH(QString, text);
        QFETCH(int, widthInChars);
        QFETCH(int, lines);
        QFETCH(QStringList, shown);
        QFETCH(bool, cut);
        const QFont font = QApplication::font();
        const QFontMetrics fm(font);
        const QSize box(fm.averageCharWidth() * widthInChars, fm.lineSpacing() * lines);
        const QStringList got = PlannerItemLines(text, font, box);
        QVERIFY(got.size() <= lines);
        for (const QString& line : got)
            QVERIFY2(fm.horizontalAdvance(line) <= box.width(), qPrintable(line));
        if (!cut) {
            QCOMPARE(got, shown);
            return;
        }
        // Every line the box holds is used, and the last says the text goes on.
        QCOMPARE(got.size(), lines);
        QVERIFY2(got.back().endsWith(QChar(0x2026)), qPrintable(got.join(" | ")));
        // The ellipsis counts as a character, so "11:00 Meet" with it, 11 against 10, just passes.
        QVERIFY2(got.join(' ').size() > QStringLiteral("11:00 Meet").size(), qPrintable(got.join(" | ")));
    }
};

QTEST_MAIN(TestPlanner)
#include "tst_planner.moc"
