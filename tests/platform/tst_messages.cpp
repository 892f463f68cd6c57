// The message service: what tests see of dialogs, and the report for uncaught errors.
#include "Application.h"
#include "DbError.h"
#include "MessageService.h"

#include <QTimer>
#include <QTest>

// Its slot throws when a timer calls it, so the exception arises inside event delivery and not in
// the test function.
class Thrower : public QObject {
    Q_OBJECT
public slots:
    void fire() { throw EDatabaseError("disk I/O error"); }
};

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void scriptRecordsAndAnswers()
    {
        TMessageScript script;
        // Only the first dialog uses up this answer. The two after it get defaults: mrOk for a
        // lone OK button, mrYes for Yes and No.
        script.Answer(mrNo);
        QCOMPARE(MessageDlg("Delete?\rSure", mtConfirmation, mbYes | mbNo), int(mrNo));
        QCOMPARE(MessageBox(nullptr, "Missing", "Reservation type missing", MB_ICONERROR | MB_OK), int(mrOk));
        QCOMPARE(MessageBox(nullptr, "Go on?", "Question", MB_YESNO), int(mrYes)); // default when unscripted
        QCOMPARE(script.Shown().size(), 3);
        // MessageDlg derives the caption from the dialog type, while MessageBox takes it as its
        // third argument.
        QCOMPARE(script.Shown()[0].Caption, QString("Confirm"));
        QCOMPARE(script.Shown()[0].Text, QString("Delete?\rSure"));
        QCOMPARE(script.Shown()[1].Caption, QString("Reservation type missing"));
        QCOMPARE(int(script.Shown()[1].Icon), int(TMessageIcon::Error));
        QCOMPARE(script.Shown()[2].Buttons, int(mbYes | mbNo));
    }

    void carriageReturnIsALineBreak()
    {
        // A CRLF pair must give one line break, not two.
        QCOMPARE(DisplayText("one\rtwo\r\nthree"), QString("one\ntwo\nthree"));
    }

    void uncaughtErrorBecomesTheReport()
    {
        int argc = 1;
        char name[] = "tst_messages";
        char* argv[] = {name, nullptr};
        TQnApplication app(argc, argv);
        // The report uses this name as its caption.
        app.setApplicationName("Tolvane");
        TMessageScript script;
        Thrower t;
        QTimer::singleShot(0, &t, &Thrower::fire);
        // Ends the event loop after the throwing slot has run; without it exec() would not return.
        QTimer::singleShot(50, &app, &QCoreApplication::quit);
        app.exec(); // must not terminate
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(int(script.Shown()[0].Form), int(TMessageForm::Report));
        QCOMPARE(script.Shown()[0].Caption, QString("Tolvane"));
        QCOMPARE(script.Shown()[0].Text, QString("disk I/O error"));
    }
};

// The macro creates no application object, because the last test builds its own and Qt allows only
// one at a time.
QTEST_APPLESS_MAIN(TestMessages)
#include "tst_messages.moc"
