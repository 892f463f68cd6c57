// The calculator pad: its arithmetic as typed on a pocket calculator, and what it puts into the
// money edit it belongs to.
#include "CalcPad.h"
#include "MoneyEdit.h"

#include <QLineEdit>
#include <QTest>

// The arithmetic is tested on TCalcEngine alone, one string of keys per row. The length limit is
// tested on the money edit alone, and the last slot joins pad and edit, sending real key events to
// the pad and reading the edit after each step.
class TestCalcPad : public QObject {
    Q_OBJECT

private slots:
    // The expected texts need this locale: a point closes the whole number and a comma groups the
    // thousands, as in "1,234.57".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void keysGiveTheirResult_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("sum") << "12+3=" << "15";
        // Each operator first settles the one before it: 2+3 gives 5, then 5*4 gives 20. By
        // precedence it would be 14.
        QTest::newRow("left to right, not by precedence") << "2+3*4=" << "20";
        QTest::newRow("running total shown at the next operator") << "2+3*" << "5";
        QTest::newRow("binary remainders hidden") << "0.1+0.2=" << "0.3";
        QTest::newRow("second operator replaces the first") << "5+-3=" << "2";
        QTest::newRow("one decimal point only") << "1..5+1=" << "2.5";
        QTest::newRow("division") << "10/4=" << "2.5";
        QTest::newRow("division by zero") << "7/0=" << "Error";
        QTest::newRow("operators ignored after an error") << "7/0=+" << "Error";
        QTest::newRow("a digit starts afresh after an error") << "7/0=4+1=" << "5";
        // "C" drops the pending 9+9 as well as the entry, so only the 2 remains for "=".
        QTest::newRow("clear") << "9+9C2=" << "2";
        // "\b" takes the last digit off the entry: 125 becomes 12, and 12*2 is 24.
        QTest::newRow("backspace") << "125\b*2=" << "24";
        QTest::newRow("sign of the entry") << "5n+2=" << "-3";
        // "n" typed before the digits must wait for them: the 3 is entered as -3, and 5 times -3
        // is -15.
        QTest::newRow("sign of the number after an operator") << "5*n3=" << "-15";
        QTest::newRow("new number after a result") << "2+2=7*2=" << "14";
        QTest::newRow("result carried into the next sum") << "2+2=+1=" << "5";
    }
    void keysGiveTheirResult()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        TCalcEngine calc;
        calc.Keys(keys);
        QCOMPARE(calc.Display(), display);
        // Error() has to agree with the display in both directions, so a row that recovers from an
        // error must also clear the flag.
        QCOMPARE(calc.Error(), display == "Error");
    }

    // The length limit counts what the user typed: the zeros the edit adds to close its decimals
    // are not counted, every other character is.
    void aLimitCountsTheTypedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("whole, shown with three decimals") << "13" << true;
        QTest::newRow("shown as the edit shows it") << "13.000" << true;
        QTest::newRow("five characters") << "12.25" << true;
        QTest::newRow("a hundred") << "100" << true;
        // The limit is 5 here. "100" passes although it is shown as "100.000", seven characters,
        // because the four that close its decimals are not counted.
        QTest::newRow("six digits") << "123456" << false;
        QTest::newRow("six with decimals") << "12.345" << false;
        QTest::newRow("trailing zeros of a whole number count") << "100000" << false;
    }
    void aLimitCountsTheTypedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        TMoneyEdit edit;
        edit.SetDecimals(3);
        edit.setMaxLength(5);
        edit.setText(typed);
        QCOMPARE(edit.IsValid(), taken);
        if (taken) {
            // Writing the value back makes the edit format its own text, for example "12.25" as
            // "12.250". That is six characters, and it must still pass the limit of five.
            edit.SetValue(edit.Value());
            QVERIFY2(edit.IsValid(), qPrintable(edit.text()));
        } else {
            QVERIFY(edit.Problem().startsWith("is longer than the 5 characters it takes"));
        }
    }

    void padPutsTheResultIntoItsEdit()
    {
        TMoneyEdit edit;
        edit.SetValue(12.5);
        TCalcPad* pad = OpenCalcPad(&edit);
        QCOMPARE(pad->edtDisplay->text(), QString("12.5"));
        // The pad starts from the edit's 12.5, so these keys make 12.5*2, which is 25 once "=" is
        // pressed.
        QTest::keyClicks(pad, "*2");
        QCOMPARE(edit.Value(), 12.5); // nothing until "="
        QTest::keyClick(pad, '=');
        QCOMPARE(edit.text(), QString("25.00"));
        // Escape closes and leaves the edit as the last "=" left it.
        QTest::keyClicks(pad, "+1");
        // A QPointer turns null when its object is deleted. That lets the test wait for the pad to
        // go without touching a dangling pointer.
        QPointer<TCalcPad> open = pad;
        QTest::keyClick(pad, Qt::Key_Escape);
        QTRY_VERIFY(!open);
        // The pending +1 is dropped; had Escape worked like "=", the edit would show 26.00.
        QCOMPARE(edit.text(), QString("25.00"));

        // Enter is "=" and closes; an error leaves the edit untouched.
        pad = OpenCalcPad(&edit);
        QTest::keyClicks(pad, "/0");
        open = pad;
        QTest::keyClick(pad, Qt::Key_Return);
        QTRY_VERIFY(!open);
        QCOMPARE(edit.text(), QString("25.00"));
        pad = OpenCalcPad(&edit);
        // The pad opens with 25 on it, but typing a digit starts a new number instead of adding to
        // that one. The edit then rounds 1234.567 to its two decimals.
        QTest::keyClicks(pad, "1234.567");
        QTest::keyClick(pad, Qt::Key_Enter);
        QCOMPARE(edit.text(), QString("1,234.57"));
    }
};

QTEST_MAIN(TestCalcPad)
#include "tst_calcpad.moc"
