// The self-hiding alert window: where it appears, what it shows, and that it goes again by itself.
#include "AlertWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

// One slot takes a single alert through showing, expiry and showing again. The four seconds are
// not waited for: the test reads the delay from HideDelay() and calls Expire() itself, so it stays
// quick and does not hang on a timer.
class TestAlertWindow : public QObject {
    Q_OBJECT
private slots:
    void appearsBottomRightAndHidesAfterFourSeconds()
    {
        QWidget owner;
        owner.setWindowTitle("form");
        owner.show();
        TAlertWindow alert(&owner);
        QCOMPARE(alert.HideDelay(), 4000);
        alert.ShowAlert("Tolvane Guest Alert  \r   \rREASON:\r<b>VIP</b> & Co\r");
        QVERIFY(alert.isVisible());
        QVERIFY(alert.isWindow());
        QVERIFY(alert.HidePending());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect at = alert.frameGeometry();
        QVERIFY2(area.contains(at), "the alert lies within the screen");
        QVERIFY(at.right() > area.center().x() && at.bottom() > area.center().y());
        // Being in the lower right quarter is not enough: the gaps to the right and bottom edges
        // must each be under 40 pixels.
        QVERIFY(area.right() - at.right() < 40 && area.bottom() - at.bottom() < 40);
        // Shown as plain text, one line per "\r".
        const QLabel* text = alert.findChild<QLabel*>();
        QCOMPARE(text->textFormat(), Qt::PlainText);
        // The last "\r" ends its line and adds no empty one below, while Text() hands back the
        // message with its "\r" characters as given.
        QCOMPARE(text->text(), QString("Tolvane Guest Alert  \n   \nREASON:\n<b>VIP</b> & Co"));
        QCOMPARE(alert.Text(), QString("Tolvane Guest Alert  \r   \rREASON:\r<b>VIP</b> & Co\r"));
        alert.Expire();
        QVERIFY(!alert.isVisible());
        QVERIFY(!alert.HidePending());
        // The same object must serve a second alert after it has expired, with its hiding pending
        // anew.
        alert.ShowAlert("again");
        QVERIFY(alert.isVisible() && alert.HidePending());
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alertwindow.moc"
