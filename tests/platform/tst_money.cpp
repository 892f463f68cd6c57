// Rounding of amounts and parsing of typed numbers.
#include "Money.h"

#include <QLocale>
#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void roundsHalfAwayOnTheDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("expected");
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67. The amount must round as the decimal a person typed, hence 2.68.
        QTest::newRow("2.675") << 2.675 << 2 << 2.68;
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("-2.675") << -2.675 << 2 << -2.68;
        QTest::newRow("1.115") << 1.115 << 2 << 1.12;
        QTest::newRow("0.805") << 0.805 << 2 << 0.81;
        // Near 1e9 neighbouring doubles are about 1.2e-7 apart, so a correction sized for small
        // amounts would not reach the half cent here.
        QTest::newRow("1e9+0.005") << 1e9 + 0.005 << 2 << 1000000000.01;
        QTest::newRow("2.01 at 50 % exclusive") << 2.01 * 1.5 << 2 << 3.02;
        // The counterpart to 2.675: the allowance for binary error must stay too small to lift a
        // value that is truly below the half.
        QTest::newRow("below half") << 2.674999 << 2 << 2.67;
        QTest::newRow("whole") << 100.0 << 2 << 100.0;
        QTest::newRow("zero") << 0.0 << 2 << 0.0;
        QTest::newRow("tiny") << 0.004 << 2 << 0.0;
        QTest::newRow("half a cent") << 0.005 << 2 << 0.01;
        QTest::newRow("four places") << 1.23455 << 4 << 1.2346;
        // The fraction .125 is exact in binary, so this is a true half and goes away from zero, to
        // .13.
        QTest::newRow("large negative") << -123456789.125 << 2 << -123456789.13;
    }
    void roundsHalfAwayOnTheDecimal()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, but against 0.0 it accepts only
        // zero.
        QCOMPARE(RoundHalfAway(value, places), expected);
    }

    // An amount shows in the locale of the moment, however often it was shown before.
    void formatsInTheLocaleOfTheMoment()
    {
        const QLocale saved;
        // Sets the default locale before each call, so consecutive lines can switch between
        // locales.
        const auto shown = [](const char* locale, double value, int places, bool groups) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            return FormatRegionalNumber(value, places, groups);
        };
        QCOMPARE(shown("en_GB", 1234.5, 2, true), QString("1,234.50"));
        QCOMPARE(shown("de_DE", 1234.5, 2, true), QString("1.234,50"));
        QCOMPARE(shown("de_DE", 1234.5, 2, false), QString("1234,50"));
        QCOMPARE(shown("de_DE", 1234.5, 1, true), QString("1.234,5"));
        // Repeats the first call after German output; a result remembered without its locale would
        // show up here.
        QCOMPARE(shown("en_GB", 1234.5, 2, true), QString("1,234.50"));
        QCOMPARE(shown("en_GB", -1234.5, 2, true), QString("-1,234.50"));
        QLocale::setDefault(saved);
    }

    void parsesTheRegionalFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        QTest::newRow("point, groups") << "en_US" << "1,234.50" << true << 1234.50;
        QTest::newRow("comma, blank groups") << "fr_FR" << "1 234,50" << true << 1234.50;
        QTest::newRow("comma, point groups") << "de_DE" << "1.234,50" << true << 1234.50;
        QTest::newRow("empty means 0") << "en_US" << "  " << true << 0.0;
        QTest::newRow("negative") << "en_US" << "-12.5" << true << -12.5;
        QTest::newRow("not a number") << "en_US" << "12abc" << false << qQNaN();
        // The comma groups thousands in en_US, so dropping it would turn 15,5 into 155. A group
        // without three digits is refused instead.
        QTest::newRow("a comma where commas group") << "en_US" << "15,5" << false << qQNaN();
        QTest::newRow("two points in a row") << "en_US" << "12..5" << false << qQNaN();
        QTest::newRow("two decimal points") << "en_US" << "1.2.3" << false << qQNaN();
        QTest::newRow("two decimal commas") << "de_DE" << "1,2,3" << false << qQNaN();
    }
    void parsesTheRegionalFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        // Starts as the opposite of the expected result, so the test fails if the parser does not
        // set the flag.
        bool good = !ok;
        const double v = ParseRegionalNumber(text, &good);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the locale changed for later tests.
        QLocale::setDefault(saved);
        QCOMPARE(good, ok);
        // Refused text must yield NaN; QCOMPARE treats two NaNs as equal, which == does not.
        QCOMPARE(v, expected);
    }
};

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
