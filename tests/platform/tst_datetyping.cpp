// A date typed whole into a date field of a form, however the clerk entered the field: after a
// click on any of its sections as after Tab.
#include "QnForm.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestDateTyping : public QObject {
    Q_OBJECT

private slots:
    void wholeDateTypedAfterAClick_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("entry"); // "tab", "click day", "click year"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("taken");
        const QString slashes = "dd/MM/yyyy", words = "d MMM yyyy";
        QTest::newRow("by Tab") << slashes << "tab" << "31/12/2027" << QDate(2027, 12, 31);
        QTest::newRow("click on the day") << slashes << "click day" << "31/12/2027" << QDate(2027, 12, 31);
        QTest::newRow("click on the year") << slashes << "click year" << "31/12/2027" << QDate(2027, 12, 31);
        QTest::newRow("click on the year, a short day and month") << slashes << "click year" << "5/3/2028" << QDate(2028, 3, 5);
        QTest::newRow("month by name, click on the year") << words << "click year" << "31 Dec 2027" << QDate(2027, 12, 31);
    }
    void wholeDateTypedAfterAClick()
    {
        QFETCH(QString, format);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QDate, taken);
        TQnForm form;
        auto* before = new QLineEdit(&form);
        auto* date = new QDateEdit(&form);
        date->setDisplayFormat(format);
        date->setDate(QDate(2026, 12, 17));
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(before);
        layout->addWidget(date);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* line = date->findChild<QLineEdit*>();
        QVERIFY(line);
        if (entry == "tab") {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            const int x = entry == "click day" ? 4 : line->width() - 4;
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClicks(date, typed);
        QCOMPARE(date->date(), taken);
    }
};

QTEST_MAIN(TestDateTyping)
#include "tst_datetyping.moc"
