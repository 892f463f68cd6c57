#include "MailSender.h"
#include "MailSettings.h"
#include "SmtpServer.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QJsonObject>
#include <sodium.h>

namespace {

// Gives settings for an unencrypted connection without login to the port this server reports.
// Tests that need STARTTLS or a login start from these and override fields, so a default added
// here reaches them too.
TMailSettings plainTo(const TTestSmtpServer& server)
{
    TMailSettings s;
    s.Host = QStringLiteral("127.0.0.1");
    s.Port = server.Port();
    s.Security = TMailSecurity::None;
    s.TimeoutSeconds = 10;
    return s;
}

TMailMessage mail(const QString& to, const QString& from, const QString& subject, const QString& body,
                  const QString& attachment = QString())
{
    TMailMessage m;
    m.Receiver = to;
    m.Sender = from;
    m.Subject = subject;
    m.Body = body;
    m.Attachment = attachment;
    return m;
}

// Takes its argument by value, so the replacement works on a copy. SMTP ends lines with CRLF while
// the tests write bodies with a bare LF, so a received body must pass through here before it is
// compared.
QString lf(QString s)
{
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The array starts uninitialised, which is fine only because randombytes_buf then fills all
// crypto_secretbox_KEYBYTES bytes. Each call gives a different key, which the settings tests use
// to stand for a wrong one.
QByteArray newKey()
{
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(k.data(), size_t(k.size()));
    return k;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a twin ending in _data runs once per row
// of that twin, and QFETCH finds the columns by name and type, so both must change together.
class TestMailSender : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test, and newKey() relies on it. sodium_init returns 0
    // the first time, 1 when already initialised and -1 on failure, hence the comparison with 0
    // instead of a test for equality.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void sendsSubjectAndBodyIntact_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("plain") << "Your booking RV-000012" << "Dear guest,\nsee you soon." << "Your booking RV-000012";
        QTest::newRow("utf-8") << QString::fromUtf8("Bestätigung – Zimmer 12 ✓") << QString::fromUtf8("Grüße aus Köln\n€ 120,00")
                               << QString::fromUtf8("Bestätigung – Zimmer 12 ✓");
        // Too long for one encoded word of 75 characters, so the header has to be split. The
        // pieces must join again without losing a space or cutting a multi-byte character such as
        // the emoji at the end.
        QTest::newRow("long utf-8 subject") << QString::fromUtf8("Ihre Reservierung für die Ferienwohnung am Südhang über Ostern 😀")
                                            << "x" << QString::fromUtf8("Ihre Reservierung für die Ferienwohnung am Südhang über Ostern 😀");
        // An empty subject is not an error: the mail goes out with this placeholder in its place.
        QTest::newRow("empty subject") << "" << "Hello" << "<Unspecified Subject>";
        // In SMTP a line holding a single dot ends the message. The sender must double leading
        // dots and the server strip them again, or this body would arrive cut off or with the
        // wrong number of dots.
        QTest::newRow("dot lines") << "Dots" << ".\n..\nend" << "Dots";
    }
    void sendsSubjectAndBodyIntact()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, arrives);
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        QString detail;
        QCOMPARE(SendMail(plainTo(server), mail("guest@example.org", "desk@hotel.example", subject, body), &detail), kMailSent);
        const QList<QJsonObject> got = server.Messages();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.front();
        QCOMPARE(m["mail_from"].toString(), QString("desk@hotel.example"));
        QCOMPARE(m["rcpt_tos"].toArray().first().toString(), QString("guest@example.org"));
        QCOMPARE(m["subject"].toString(), arrives);
        QCOMPARE(lf(m["body"].toString()), body);
        QVERIFY(!m["date"].toString().isEmpty());
        QVERIFY(m["message_id"].toString().endsWith("@hotel.example>"));
        // Nothing but ASCII on the wire in the headers: the subject is encoded.
        const QString raw = m["raw_headers"].toString();
        QVERIFY2(!raw.contains(QChar(0xFFFD)), qPrintable(raw));
    }

    void attachmentTravelsWithTheMessage()
    {
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8("Bestätigung 12.txt"));
        QFile f(path);
        // Opened without the Text flag, so the CRLF below is stored as written on every platform.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes 0x01 and 0xff are not valid text in UTF-8, so they show whether the attachment
        // travels as binary. This overload of write stops at a zero byte, so none may be added to
        // the literal.
        f.write("line one\r\nline two\x01\xff");
        f.close();
        QCOMPARE(SendMail(plainTo(server), mail("guest@example.org", "desk@hotel.example", "Files", "See the file.", path)), kMailSent);
        const QList<QJsonObject> got = server.Messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(lf(got.front()["body"].toString()), QString("See the file."));
        const QJsonArray files = got.front()["attachments"].toArray();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first()["filename"].toString(), QString::fromUtf8("Bestätigung 12.txt"));
        // toLatin1 turns each character up to U+00FF back into one byte, so the content compares
        // byte for byte, 0xff included. Unlike the body, it is not passed through lf(), because
        // line ends in an attachment must survive unchanged.
        QCOMPARE(files.first()["content"].toString().toLatin1(), QByteArray("line one\r\nline two\x01\xff"));

        QCOMPARE(SendMail(plainTo(server), mail("guest@example.org", "desk@hotel.example", "Files", "x", dir.filePath("gone.pdf"))),
                 kMailAttachmentNotFound);
        // The one message is still that of the first send; a missing attachment stops the whole
        // mail instead of letting it go out without the file.
        QCOMPARE(server.Messages().size(), 1);
    }

    void startTlsWithLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::newRow("right password") << "s3cret pass" << kMailSent;
        QTest::newRow("wrong password") << "wrong" << kMailLogonFailure;
    }
    void startTlsWithLogin()
    {
        QFETCH(QString, password);
        QFETCH(int, code);
        TTestSmtpServer server({true, "desk", "s3cret pass"});
        QVERIFY(server.IsRunning());
        TMailSettings s = plainTo(server);
        s.Security = TMailSecurity::StartTls;
        // Naming the server's own certificate as the authority lets the handshake succeed. Without
        // it the send would end in a network failure, as in certificateNotTrustedIsNetworkFailure,
        // before any login is tried.
        s.CaFile = server.CertFile();
        s.User = "desk";
        s.Password = password;
        QString detail;
        QCOMPARE(SendMail(s, mail("guest@example.org", "desk@hotel.example", "Hi", "Body"), &detail), code);
        // Checked for both rows, since the detail may end up in front of a user. In the second row
        // the password is the word "wrong", so a detail text that uses this word for any other
        // reason fails here too.
        QVERIFY2(!detail.contains(password), qPrintable(detail));
        const QList<QJsonObject> got = server.Messages();
        QCOMPARE(got.size(), code == kMailSent ? 1 : 0);
        // front() must not be called on an empty list, and after a refused login the list is
        // empty.
        if (code == kMailSent) {
            QVERIFY(got.front()["tls"].toBool());
            QVERIFY(got.front()["authenticated"].toBool());
        }
    }

    void certificateNotTrustedIsNetworkFailure()
    {
        // No user or password is set on either side, so the certificate is the only thing that can
        // make this send fail.
        TTestSmtpServer server({true, {}, {}});
        QVERIFY(server.IsRunning());
        TMailSettings s = plainTo(server);
        s.Security = TMailSecurity::StartTls; // the system store does not know the server's certificate
        QCOMPARE(SendMail(s, mail("guest@example.org", "desk@hotel.example", "Hi", "Body")), kMailNetworkFailure);
        QVERIFY(server.Messages().isEmpty());
    }

    void closedPortIsNetworkFailure()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // The port must be read before close(), because serverPort() returns 0 once the server no
        // longer listens. listen() without a port number lets the system choose a free one, which
        // close() then leaves without a listener.
        const int port = probe.serverPort();
        probe.close();
        TMailSettings s;
        s.Host = "127.0.0.1";
        s.Port = port;
        s.Security = TMailSecurity::None;
        s.TimeoutSeconds = 5;
        QCOMPARE(SendMail(s, mail("guest@example.org", "desk@hotel.example", "Hi", "Body")), kMailNetworkFailure);
        QCOMPARE(MailErrorText(kMailNetworkFailure), QString("Network failure"));
    }

    void refusedRecipientIsUnknownRecipient()
    {
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        QCOMPARE(SendMail(plainTo(server), mail("unknown@example.org", "desk@hotel.example", "Hi", "Body")), kMailUnknownRecipient);
        QVERIFY(server.Messages().isEmpty());
    }

    void badFieldsRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("code");
        // A line break inside a header value would start a new header, here a Bcc with a second
        // receiver. Such values are refused outright, not cleaned up and sent.
        QTest::newRow("LF in subject") << "guest@example.org" << "desk@hotel.example" << "Hi\nBcc: x@evil.example" << kMailInvalidFields;
        QTest::newRow("CR in subject") << "guest@example.org" << "desk@hotel.example" << "Hi\rthere" << kMailInvalidFields;
        // This receiver is no valid address either, yet the expected code is kMailInvalidFields:
        // the check for line breaks takes precedence over the check of the address.
        QTest::newRow("CRLF in receiver") << "guest@example.org\r\nRCPT TO:<x@evil.example>" << "desk@hotel.example" << "Hi"
                                          << kMailInvalidFields;
        QTest::newRow("LF in sender") << "guest@example.org" << "desk@hotel.example\n" << "Hi" << kMailInvalidFields;
        // One message has exactly one receiver; a comma-separated list is refused, not split.
        QTest::newRow("two receivers") << "a@example.org, b@example.org" << "desk@hotel.example" << "Hi" << kMailInvalidRecipients;
        QTest::newRow("no address") << "guest" << "desk@hotel.example" << "Hi" << kMailInvalidRecipients;
        // A bad sender counts as an invalid field, while a bad receiver has its own code,
        // kMailInvalidRecipients.
        QTest::newRow("sender not an address") << "guest@example.org" << "Front Desk" << "Hi" << kMailInvalidFields;
    }
    void badFieldsRefusedBeforeSending()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, sender);
        QFETCH(QString, subject);
        QFETCH(int, code);
        TTestSmtpServer server;
        QVERIFY(server.IsRunning());
        QCOMPARE(SendMail(plainTo(server), mail(receiver, sender, subject, "Body")), code);
        QVERIFY(server.Messages().isEmpty());
    }

    // The sender checks its own input whoever calls it: nothing reaches the server without a
    // receiver, a sender and a message, and the reason says which is missing.
    void missingFieldsRefusedWithTheirReason_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no receiver") << "" << "desk@hotel.example" << "Body" << kMailInvalidRecipients
                                     << "The receivers e-mail address is not specified";
        // With both addresses missing, the receiver is the one reported, so this row fixes the
        // order of the checks. It also shows that a receiver made of blanks counts as empty.
        QTest::newRow("blank receiver, no sender") << "  " << "" << "Body" << kMailInvalidRecipients
                                                   << "The receivers e-mail address is not specified";
        QTest::newRow("no sender") << "guest@example.org" << " " << "Body" << kMailInvalidFields
                                   << "The senders e-mail address is not specified";
        // A body of only blanks and line breaks counts as no message.
        QTest::newRow("no message") << "guest@example.org" << "desk@hotel.example" << "\n  \n" << kMailInvalidFields
                                    << "No message was entered";
    }
    void missingFieldsRefusedWithTheirReason()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, sender);
        QFETCH(QString, body);
        QFETCH(int, code);
        QFETCH(QString, reason);
        // A server that is not there: a sender that tried to reach it would say so instead.
        TMailSettings nowhere;
        nowhere.Host = QStringLiteral("127.0.0.1");
        nowhere.Port = 9;
        nowhere.Security = TMailSecurity::None;
        nowhere.TimeoutSeconds = 1;
        const TMailMessage message = mail(receiver, sender, "Hi", body);
        // MailInputFault gives the reason without sending. SendMail must then report the same text
        // as its detail, so callers can check beforehand and show the same words.
        QCOMPARE(MailInputFault(message), reason);
        QString detail;
        QCOMPARE(SendMail(nowhere, message, &detail), code);
        QCOMPARE(detail, reason);
    }

    // The codes are written as plain numbers, not as the kMail constants, so renumbering a
    // constant cannot silently move a text to another code.
    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "User cancelled request";
        QTest::newRow("3") << 3 << "Logon failure";
        // A code without a text of its own, inside the range or past its end as with 27, yields
        // the generic text with the number in it.
        QTest::newRow("7 has none") << 7 << "Unknown Error Code: 7";
        QTest::newRow("14") << 14 << "Unknown recipient";
        QTest::newRow("18") << 18 << "Text too large.";
        QTest::newRow("26") << 26 << "MAPI Not supported";
        QTest::newRow("27") << 27 << "Unknown Error Code: 27";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(MailErrorText(code), text);
    }

    void settingsKeepThePasswordSealed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kMailSettingsFileName);
        const QByteArray key = newKey();
        TMailSettings s;
        s.Host = "mail.example.org";
        s.Port = 2525;
        s.Security = TMailSecurity::StartTls;
        s.User = "front desk";
        // Quotes, backslash, semicolon and equals sign can all carry meaning in an INI file, and
        // the umlaut needs more than ASCII. Together they show that the password survives writing
        // and reading unchanged.
        s.Password = "pässword \"quoted\" \\ ; =";
        QVERIFY(WriteMailSettings(path, key, s, nullptr));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Looks for the plain ASCII part of the password, which would stay readable whatever
        // escaping or encoding the file used for the other characters.
        QVERIFY(!text.contains("quoted"));
        // Masks out the bits for group read, group write and others' read; none of them may be set
        // on the file.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());

        TMailSettings r;
        QString error;
        QVERIFY2(ReadMailSettings(path, key, r, &error), qPrintable(error));
        QCOMPARE(r.Host, s.Host);
        QCOMPARE(r.Port, 2525);
        QVERIFY(r.Security == TMailSecurity::StartTls);
        QCOMPARE(r.User, s.User);
        QCOMPARE(r.Password, s.Password);

        // A different key cannot open the sealed password, and the whole read fails instead of
        // returning settings with an empty password.
        QVERIFY(!ReadMailSettings(path, newKey(), r, &error));
        QVERIFY(error.contains("another desk"));

        // A password in the environment takes the place of the sealed one. The read below
        // therefore succeeds although its fresh key does not match the file.
        qputenv(kMailPasswordVariable, "from the environment");
        QVERIFY(ReadMailSettings(path, newKey(), r, &error));
        QCOMPARE(r.Password, QString("from the environment"));
        // The variable belongs to the whole process, so it would also change what later tests
        // read.
        qunsetenv(kMailPasswordVariable);
    }

    // Each file has a single fault, and the second column is a fragment the error must contain.
    // This ties the refusal to the expected cause, not just to any failure.
    void settingsRefuseWhatTheyCannotUse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("password in clear") << QByteArray("[Mail]\nHost=h\nPassword=secret\n") << "not sealed";
        QTest::newRow("no host") << QByteArray("[Mail]\nPort=25\n") << "no Host";
        QTest::newRow("bad security") << QByteArray("[Mail]\nHost=h\nSecurity=SSLv2\n") << "Security";
        // The highest TCP port is 65535, so 99999 must be refused and not cut down to 16 bits.
        QTest::newRow("bad port") << QByteArray("[Mail]\nHost=h\nPort=99999\n") << "Port";
    }
    void settingsRefuseWhatTheyCannotUse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(kMailSettingsFileName);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing flushes the text to disk; ReadMailSettings opens the file by its path and could
        // otherwise find it empty.
        f.close();
        TMailSettings r;
        QString error;
        QVERIFY(!ReadMailSettings(path, newKey(), r, &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY(!ReadMailSettings(dir.filePath("missing.ini"), newKey(), r, &error));
    }
};

QTEST_MAIN(TestMailSender)
#include "tst_mailsender.moc"
