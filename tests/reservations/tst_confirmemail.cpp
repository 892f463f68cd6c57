// The confirmation e-mail form through its widgets, sending to a real mail server on loopback: the
// receiver and sender it proposes, the template pick, its checks, the preview, the confirmation date
// of the reservation on success, and what a failure keeps.
#include "FormControls.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "ResvFixture.h"

#include "MailConfig.h"
#include "MailSettings.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ReferenceData.h"
#include "ResConfirmEmail.h"
#include "SmtpServer.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>

// A test opens the form with ShowConfirmEmail, works its widgets and then checks the result from
// several sides: the messages shown, the mails that reached the server, the form's fields and the
// date stored in the database. Qt Test runs init and cleanup around each test and each data row,
// so no case sees another's rows, settings or form.
class TestConfirmEmail : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // Owns the form; the global frmResConfirmEmail merely points to it between init and cleanup.
    std::unique_ptr<TfrmResConfirmEmail> form;

    // This desk's mail settings pointing at port (no TLS, no login).
    void pointMailAt(int port)
    {
        // Call it before the send, once the port is known. The QVERIFY below leaves this helper
        // alone on failure: the test is marked as failed but its remaining lines may still run.
        TMailSettings s;
        s.Host = "127.0.0.1";
        s.Port = port;
        s.Security = TMailSecurity::None;
        s.TimeoutSeconds = 5;
        QVERIFY(WriteMailSettings(MailSettingsFilePath(), QByteArray(), s, nullptr));
    }
    QString confDate(const QString& no)
    {
        // Reads the stored row, not the form. An unset date comes back as an empty string, which
        // the tests use as proof that nothing was confirmed.
        return fx.row("SELECT ResvConfDate FROM qn_RESERVA WHERE ResvNo = :PNo", {{"PNo", no}}).value("resvconfdate").toString();
    }
    int templateRow(const QString& id)
    {
        // Grid rows count from 1 because row 0 is the header. The id is trimmed before comparing,
        // so padding does not matter. The form must have been shown, so that its list is filled;
        // -1 means the template is not listed.
        for (int r = 1; r <= Control<TDataGrid>(form, "grdEmailText")->model()->rowCount(); ++r)
            if (CellTextOf(Control<TDataGrid>(form, "grdEmailText"), "LetID", r).trimmed() == id)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of the first init, so the global texts are in place before a form is
        // built.
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The order matters: setUp opens the database, storeEditorRows inserts the guest that the
        // e-mail update needs, and the form is built last over the finished data. provideCardKey
        // also points the desk's data folder at a new temporary directory.
        fx.setUp();
        fx.storeEditorRows();
        fx.provideCardKey();
        // The blanks around the address are deliberate: the tests expect the form to propose it
        // trimmed.
        fx.exec("UPDATE qn_GUESTS SET GuestEMail = ' ann@example.org ' WHERE GuestNo = 'QN-000001'");
        fx.exec("UPDATE QN_COMPANY SET CompEmail = 'desk@hotel.example'");
        // Subject and text carry outer blanks, umlauts, a check mark and a line break, so one
        // template covers trimming, encoding and line endings. The salutation 'Dear' is not part
        // of the body the tests expect.
        fx.exec("INSERT INTO qn_LETTERS (LetID, LetSubject, LetSalu, LetText, LetEmailText) VALUES "
                "('CONF', ' Ihre Buchung ✓ ', 'Dear', ' Wir freuen uns auf Sie.\nGrüße ', 'Y')");
        // storeReservation links the row to guest QN-000001 by default, the guest the tests open
        // the form for.
        fx.storeReservation("RV-000007", "Confirmed");
        form = std::make_unique<TfrmResConfirmEmail>();
        // ShowConfirmEmail is given no form, so the global has to point to the one built for this
        // test.
        frmResConfirmEmail = form.get();
    }
    void cleanup()
    {
        // The form goes first, while the data module it was built over is still open; tearDown
        // then closes that and removes the temporary folder.
        form.reset();
        frmResConfirmEmail = nullptr;
        fx.tearDown();
    }

    // The full path with a template and without preview: proposal, template pick, send, then the
    // stored date and the closed form.
    void sendsTheTemplateAndStoresTheConfirmationDate()
    {
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        pointMailAt(server.Port());
        // Both recorders are created before the form is shown, so they catch whatever it reports
        // from the start.
        TMessageScript messages;
        TStatusRecorder status;
        ShowConfirmEmail(nullptr, "QN-000001", "RV-000007");
        QVERIFY(form->isVisible());
        QCOMPARE(Control<QLineEdit>(form, "edtTargetAddr")->text(), QString("ann@example.org"));
        QCOMPARE(Control<QLineEdit>(form, "edtSenderAddr")->text(), QString("desk@hotel.example"));
        QVERIFY(Control<QCheckBox>(form, "chkPreviewMsg")->isChecked());
        const int row = templateRow("CONF");
        QVERIFY(row > 0);
        // Emitted by hand in place of a mouse double click; the row decides which template is
        // loaded.
        emit Control<TDataGrid>(form, "grdEmailText")->CellDoubleClicked(1, row);
        QCOMPARE(Control<QLineEdit>(form, "edtmsgSubject")->text(), QString::fromUtf8("Ihre Buchung ✓"));
        QCOMPARE(Control<QPlainTextEdit>(form, "mmoMsgContent")->toPlainText(), QString::fromUtf8("Wir freuen uns auf Sie.\nGrüße"));

        // The preview is on by default, as checked above, and would open a dialog waiting for an
        // answer; with it off the click sends at once.
        Control<QCheckBox>(form, "chkPreviewMsg")->setChecked(false);
        Control<QPushButton>(form, "btnSendEMail")->click();
        QCOMPARE(messages.Texts(), QStringList{"The confirmation e-mail has been\nsubmitted to your systems mail reader."});
        const QList<QJsonObject> got = server.Messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.front()["subject"].toString(), QString::fromUtf8("Ihre Buchung ✓"));
        // Mail lines travel with CRLF endings, so they are turned back into plain line feeds
        // before comparing.
        QCOMPARE(got.front()["body"].toString().replace("\r\n", "\n"), QString::fromUtf8("Wir freuen uns auf Sie.\nGrüße"));
        QCOMPARE(got.front()["mail_from"].toString(), QString("desk@hotel.example"));
        // The two status texts are joined, so the wording is accepted in either place. The
        // trailing blank belongs to the expected text.
        QCOMPARE(status.Panel[0] + status.Simple, QString("Success - 1 reservation confirmation date updated "));
        // Compared as text: today in the short format of the default locale.
        QCOMPARE(confDate("RV-000007"), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        // Only the e-mail form closes, emptied.
        QVERIFY(!form->isVisible());
        QVERIFY(Control<QLineEdit>(form, "edtTargetAddr")->text().isEmpty() && Control<QPlainTextEdit>(form, "mmoMsgContent")->toPlainText().isEmpty());
    }

    void previewDecides_data()
    {
        QTest::addColumn<bool>("send");
        QTest::newRow("Send") << true;
        QTest::newRow("Cancel") << false;
    }
    // Same mail, two answers in the preview: Send delivers one message and closes the form, Cancel
    // delivers none and keeps it open with its text.
    void previewDecides()
    {
        QFETCH(bool, send);
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        pointMailAt(server.Port());
        TMessageScript messages;
        ShowConfirmEmail(nullptr, "QN-000001", QString());
        Control<QLineEdit>(form, "edtmsgSubject")->setText("Hello");
        Control<QPlainTextEdit>(form, "mmoMsgContent")->setPlainText("See you soon");
        TModalScript modal;
        // Queued before the click on Send, because that click does not return until the modal
        // dialog is answered. A failed comparison in here leaves just the lambda, not the test.
        modal.Then([send](QDialog* d) {
            QCOMPARE(d->objectName(), QString("dlgMailPreview"));
            QCOMPARE(d->findChild<QLineEdit*>("edtPreviewTo")->text(), QString("ann@example.org"));
            QCOMPARE(d->findChild<QPlainTextEdit*>("memPreviewBody")->toPlainText(), QString("See you soon"));
            d->findChild<QPushButton*>(send ? "btnPreviewSend" : "btnPreviewCancel")->click();
        });
        Control<QPushButton>(form, "btnSendEMail")->click();
        // Nothing pending means the preview did open and the checks in the handler ran; without
        // this line a missing dialog could go unnoticed.
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(server.Messages().size(), send ? 1 : 0);
        if (send) {
            QVERIFY(messages.Texts().isEmpty()); // the clerk saw it go
            QVERIFY(!form->isVisible());
        } else {
            // Cancelling is told through the same message as a failed send, with the cancelled
            // request as its reason.
            QCOMPARE(messages.Texts(), QStringList{"Unable to send email message.\n\nReason: MAPI triggered an error (User cancelled request)."});
            QVERIFY(form->isVisible());
            QCOMPARE(Control<QPlainTextEdit>(form, "mmoMsgContent")->toPlainText(), QString("See you soon"));
        }
        QCOMPARE(confDate("RV-000007"), QString()); // not opened for a reservation
    }

    // Blank input counts as missing: the receiver row uses two spaces, the message row a line
    // break between spaces. The last row leaves all three empty and expects the receiver's
    // message, which fixes that check as the first.
    void checksTellAndSendNothing_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("receiver") << "  " << "desk@hotel.example" << "Hi" << "Please enter a receivers e-mail address." << "edtTargetAddr";
        QTest::newRow("sender") << "ann@example.org" << "" << "Hi" << "Please enter the senders e-mail address." << "edtSenderAddr";
        QTest::newRow("message") << "ann@example.org" << "desk@hotel.example" << " \n " << "Please enter a message." << "mmoMsgContent";
        QTest::newRow("first failure wins") << "" << "" << "" << "Please enter a receivers e-mail address." << "edtTargetAddr";
    }
    void checksTellAndSendNothing()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, sender);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        pointMailAt(server.Port());
        TMessageScript messages;
        ShowConfirmEmail(nullptr, "QN-000001", "RV-000007");
        // The focus is part of what is tested, so the window is activated before the check moves
        // it.
        form->activateWindow();
        Control<QLineEdit>(form, "edtTargetAddr")->setText(receiver);
        Control<QLineEdit>(form, "edtSenderAddr")->setText(sender);
        Control<QPlainTextEdit>(form, "mmoMsgContent")->setPlainText(message);
        // With the preview off, input that slipped past the checks would go straight to the server
        // and show up in its message list instead of waiting in a dialog.
        Control<QCheckBox>(form, "chkPreviewMsg")->setChecked(false);
        Control<QPushButton>(form, "btnSendEMail")->click();
        QCOMPARE(messages.Texts(), QStringList{text});
        // focusWidget may be null; an empty name then makes the comparison fail instead of
        // crashing the test.
        QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focus);
        QVERIFY(server.Messages().isEmpty());
        QCOMPARE(confDate("RV-000007"), QString());
    }

    // Three ways to fail: no server to connect to, a server that refuses the receiver, and two
    // addresses in one field, which are turned down even though the server is up.
    void failureKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server down") << "ann@example.org" << false << "MAPI triggered an error (Network failure)";
        QTest::newRow("recipient refused") << "unknown@example.org" << true << "MAPI triggered an error (Unknown recipient)";
        QTest::newRow("two addresses") << "a@example.org; b@example.org" << true << "MAPI triggered an error (Invalid recipients)";
    }
    void failureKeepsWhatWasTyped()
    {
        QFETCH(QString, receiver);
        QFETCH(bool, serverUp);
        QFETCH(QString, reason);
        // Held outside the branch so that the server stays alive until the end of the test; it
        // remains null in the row without one.
        std::unique_ptr<TTestSmtpServer> server;
        if (serverUp) {
            server = std::make_unique<TTestSmtpServer>();
            QVERIFY(server->IsRunning());
            pointMailAt(server->Port());
        } else {
            // Listening without a port number makes the system choose a free one. Closing the
            // probe gives it up again, so the settings name a port where nothing answers and the
            // connection fails.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const int port = probe.serverPort();
            probe.close();
            pointMailAt(port);
        }
        TMessageScript messages;
        ShowConfirmEmail(nullptr, "QN-000001", "RV-000007");
        Control<QLineEdit>(form, "edtTargetAddr")->setText(receiver);
        Control<QLineEdit>(form, "edtmsgSubject")->setText("Your stay");
        Control<QPlainTextEdit>(form, "mmoMsgContent")->setPlainText("Typed with care");
        Control<QCheckBox>(form, "chkPreviewMsg")->setChecked(false);
        Control<QPushButton>(form, "btnSendEMail")->click();
        QCOMPARE(messages.Texts(), QStringList{"Unable to send email message.\n\nReason: " + reason + "."});
        QVERIFY(form->isVisible());
        QCOMPARE(Control<QLineEdit>(form, "edtTargetAddr")->text(), receiver);
        QCOMPARE(Control<QLineEdit>(form, "edtmsgSubject")->text(), QString("Your stay"));
        QCOMPARE(Control<QPlainTextEdit>(form, "mmoMsgContent")->toPlainText(), QString("Typed with care"));
        // The date is still empty, so a failed send does not mark the reservation as confirmed.
        QCOMPARE(confDate("RV-000007"), QString());
    }

    // pointMailAt is not called and the data folder is new, so there is no settings file. The
    // preview stays on and no modal answer is queued: the reason has to appear without one.
    void withoutMailSettingsSaysWhy()
    {
        TMessageScript messages;
        ShowConfirmEmail(nullptr, "QN-000001", "RV-000007");
        Control<QPlainTextEdit>(form, "mmoMsgContent")->setPlainText("Hi");
        Control<QPushButton>(form, "btnSendEMail")->click();
        QCOMPARE(messages.Texts().size(), 1);
        // Just part of the message is compared, and the whole text is printed if it does not
        // match.
        QVERIFY2(messages.Texts().front().contains(kMailSettingsFileName + " does not exist"), qPrintable(messages.Texts().front()));
        QVERIFY(form->isVisible());
    }

    void headerDoubleClickLoadsNothing()
    {
        TMessageScript messages;
        ShowConfirmEmail(nullptr, "QN-000001", QString());
        Control<QPlainTextEdit>(form, "mmoMsgContent")->setPlainText("Mine");
        // Row 0 is the header, so no template stands behind it: the form must say so and leave the
        // typed text alone.
        emit Control<TDataGrid>(form, "grdEmailText")->CellDoubleClicked(1, 0);
        QCOMPARE(messages.Texts(), QStringList{"No e-mail text was selected. Double click on the grid to select the e-mail text."});
        QCOMPARE(Control<QPlainTextEdit>(form, "mmoMsgContent")->toPlainText(), QString("Mine"));
        // The tool bar's e-mail later: the same guest again.
        Control<QPushButton>(form, "btnClose")->click();
        // EmailGuestNo still holds the guest of the first call after the form was closed, so
        // reopening with it proposes the same receiver.
        ShowConfirmEmail(nullptr, EmailGuestNo, QString());
        QCOMPARE(Control<QLineEdit>(form, "edtTargetAddr")->text(), QString("ann@example.org"));
    }
};

// QTEST_MAIN supplies a main with a QApplication, which must exist before widgets are built. The
// moc file follows because the Q_OBJECT class is declared in this source file and would not link
// without it.
QTEST_MAIN(TestConfirmEmail)
#include "tst_confirmemail.moc"
