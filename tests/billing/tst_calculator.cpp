// The calculator form: each showing starts from an empty amount with the pad open, a click on its
// panel opens the pad again, and it stays on top without holding up the form it was opened from.
#include "CalcOrv.h"
#include "CalcPad.h"
#include "FormControls.h"
#include "MoneyEdit.h"

#include <QLabel>
#include <QTest>

class TestCalculator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void showsClearedWithItsPadOpen()
    {
        TfrmCalc form;
        frmCalc = &form;
        auto* money = Control<TMoneyEdit>(&form, "AdvMoneyEdit1");
        QCOMPARE(form.windowTitle(), QString("CalcOrvell"));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        money->SetValue(99);
        ShowCalculator();
        QVERIFY(form.isVisible());
        QVERIFY(!form.isModal());
        QCOMPARE(money->text(), QString());
        auto* pad = money->findChild<TCalcPad*>();
        QVERIFY(pad && pad->isVisible());
        QTest::keyClicks(pad, "6*7");
        QTest::keyClick(pad, Qt::Key_Return);
        QCOMPARE(money->text(), QString("42.00"));
        QTRY_VERIFY(!money->findChild<TCalcPad*>());

        QTest::mouseClick(Control<QLabel>(&form, "pnlCalc"), Qt::LeftButton);
        pad = money->findChild<TCalcPad*>();
        QVERIFY(pad && pad->isVisible());
        QCOMPARE(pad->Display(), QString("42")); // the pad starts from the amount shown
        pad->close();

        // Shown again, it starts afresh.
        form.hide();
        ShowCalculator();
        QCOMPARE(money->text(), QString());
        frmCalc = nullptr;
    }
};

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
