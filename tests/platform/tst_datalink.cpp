// Reading and writing the data-link file, and the errors a bad one gives.
#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"
#include "Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Takes TDataLink values through files in temporary folders and through connection pairs in
// memory, opens connections that must fail and checks what they say, and cuts paths down to their
// folder. A slot with a _data twin runs once for each row of it, and QFETCH finds a value by its
// column's name and type, so the two must agree. The slots share no members: each run builds its
// own folder, link or connection, and no test relies on another having run.
class TestDataLink : public QObject {
    Q_OBJECT
private slots:
    void readsBothEncodings_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("utf-8") << QByteArray("UTF-8");
        QTest::newRow("utf-16 with mark") << QByteArray("UTF-16LE");
    }
    void readsBothEncodings()
    {
        QFETCH(QByteArray, encoding);
        QTemporaryDir dir;
        // The password is quoted because it holds a semicolon: read without regard to the quotes,
        // it would end at "se". The line starting with ";" must be passed over and not read as
        // pairs.
        const QString text = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                             "Provider=PostgreSQL;Data Source=db.example;Port=5433;Initial Catalog=tolvane;"
                             "User ID=desk;Password=\"se;cret\"\r\n";
        QByteArray bytes;
        if (encoding == "UTF-8") {
            bytes = text.toUtf8();
        } else {
            // The mark FF FE says the low byte comes first, and the loop writes each character in
            // that order: "[" (U+005B) becomes 5B 00.
            bytes = QByteArray("\xFF\xFE", 2);
            for (QChar c : text) {
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
        }
        QFile f(dir.filePath("link.udl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes, so the reader, which opens the file by name, finds
        // all of them.
        f.close();
        const TDataLink link = ReadDataLinkFile(f.fileName());
        QCOMPARE(link.Provider, QString("PostgreSQL"));
        QCOMPARE(link.DataSource, QString("db.example"));
        QCOMPARE(link.Port, 5433);
        QCOMPARE(link.InitialCatalog, QString("tolvane"));
        QCOMPARE(link.UserId, QString("desk"));
        QCOMPARE(link.Password, QString("se;cret"));
    }

    void writtenFileIsPrivateAndNeverReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TolvaneUDLDatalink.udl");
        TDataLink link;
        link.Provider = "SQLite";
        link.DataSource = "/var/lib/tolvane/tolvane.db";
        QVERIFY(WriteDataLinkFile(path, link));
        // The mask drops the owner's bits, so the test holds whatever the owner may do and fails
        // if group or others can read or write.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(ReadDataLinkFile(path).DataSource, link.DataSource);
        // A different value makes a replacement visible: if the second write went through, the
        // last comparison would read /elsewhere.db.
        link.DataSource = "/elsewhere.db";
        QVERIFY(!WriteDataLinkFile(path, link));
        QCOMPARE(ReadDataLinkFile(path).DataSource, QString("/var/lib/tolvane/tolvane.db"));
    }

    // What the writer writes, the reader gives back exactly: quotes, ';', '=' and blanks kept.
    void valuesRoundTripExactly_data()
    {
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "db.example" << "tolvane" << "desk" << "Secret-1";
        // Unquoted, this folder would break at the semicolon and leave "desk=1/tolvane.db" looking
        // like a pair of its own. The row also covers an empty password.
        QTest::newRow("folder with ; and =") << "/srv/front;desk=1/tolvane.db" << "tolvane" << "desk" << "";
        QTest::newRow("single quote") << "db.example" << "tolvane" << "o'brien" << "it's";
        // The password holds three double quotes, two of them at its end, right where a closing
        // quote would follow.
        QTest::newRow("double quotes") << "db.example" << "tolvane" << "desk" << "say \"hi\"\"";
        // Blanks at either end survive only if the writer protects them and the reader does not
        // trim them away.
        QTest::newRow("all of ';\" and blanks") << " /srv/a b/ " << "tolvane" << " desk" << " p'a;s\"s= ";
        // A value that itself begins with a quote must not be taken for one already quoted; the
        // password is a single double quote and nothing else.
        QTest::newRow("quote first and last") << "\"/srv/x\"" << "tolvane" << "'desk'" << "\"";
    }
    void valuesRoundTripExactly()
    {
        QFETCH(QString, dataSource);
        QFETCH(QString, catalog);
        QFETCH(QString, user);
        QFETCH(QString, password);
        TDataLink link;
        link.Provider = "PostgreSQL";
        link.DataSource = dataSource;
        link.Port = 5433;
        link.InitialCatalog = catalog;
        link.UserId = user;
        link.Password = password;
        QTemporaryDir dir;
        const QString path = dir.filePath("TolvaneUDLDatalink.udl");
        QVERIFY(WriteDataLinkFile(path, link));
        // The same link comes back by two routes, the file and the pairs in memory, and both must
        // match field by field.
        for (const TDataLink& back : {ReadDataLinkFile(path), ParseConnectionPairs(FormatConnectionPairs(link))}) {
            QCOMPARE(back.Provider, link.Provider);
            QCOMPARE(back.DataSource, link.DataSource);
            QCOMPARE(back.Port, link.Port);
            QCOMPARE(back.InitialCatalog, link.InitialCatalog);
            QCOMPARE(back.UserId, link.UserId);
            QCOMPARE(back.Password, link.Password);
        }
    }

    void lineBreakInAValueIsNotWritten()
    {
        QTemporaryDir dir;
        TDataLink link;
        link.Provider = "PostgreSQL";
        link.DataSource = "db.example";
        // Written as it stands, this password would spill onto a second line that reads as a
        // provider setting.
        link.Password = "first\nProvider=SQLite";
        QString error;
        QVERIFY(!WriteDataLinkFile(dir.filePath("x.udl"), link, &error));
        QVERIFY(!error.isEmpty());
        // A refused link must leave no file behind, not even an empty or partial one.
        QVERIFY(!QFile::exists(dir.filePath("x.udl")));
    }

    void otherFilesAreNotDataLinkFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the bytes contain zeros: without it the array would end at
        // the first one, after 15 of the 24 bytes.
        QTest::newRow("binary") << QByteArray("SQLite format 3\0\x10\0\x01\x01\0@  ", 24);
        QTest::newRow("pairs without a provider") << QByteArray("[oledb]\nData Source=db.example;User ID=desk\n");
    }
    void otherFilesAreNotDataLinkFiles()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        QFile f(dir.filePath("TolvaneUDLDatalink.udl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        TADOConnection conn;
        // Set outside the try block, so the error checked below can come only from Open().
        conn.ConnectionString = "File Name=" + f.fileName();
        try {
            conn.Open();
            QFAIL("connected");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message.contains("not a data-link file") && e.Message.contains(f.fileName()), qPrintable(e.Message));
            // A bad file must be told apart from a connection string without a provider, which
            // badLinksGiveClearErrors expects to be "not supported".
            QVERIFY2(!e.Message.contains("not supported"), qPrintable(e.Message));
        }
    }

    void badLinksGiveClearErrors_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("mustSay");
        // The password stands in nearly every row so that the test can check that no message
        // repeats it.
        QTest::newRow("unknown provider") << "Provider=SQLOLEDB;Data Source=srv;User ID=sa;Password=TopSecret1" << "SQLOLEDB";
        QTest::newRow("no provider") << "Data Source=srv;Password=TopSecret1" << "not supported";
        QTest::newRow("missing sqlite file") << "Provider=SQLite;Data Source=/nonexistent/x.db;Password=TopSecret1" << "/nonexistent/x.db";
        QTest::newRow("empty") << "" << "No connection string";
        // Nothing listens on port 1: a link that tried to connect would say so instead.
        QTest::newRow("server without a database") << "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;User ID=desk;Password=TopSecret1"
                                                   << "No database (Initial Catalog) is named";
        // The quotes keep the blank as the value, and a name of blanks alone must count as no
        // name.
        QTest::newRow("server with an empty database") << "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=\" \";Password=TopSecret1"
                                                       << "No database (Initial Catalog) is named";
        QTest::newRow("sqlite without a file") << "Provider=SQLite;Password=TopSecret1" << "No database file (Data Source) is named";
    }
    void badLinksGiveClearErrors()
    {
        QFETCH(QString, connection);
        QFETCH(QString, mustSay);
        TADOConnection conn;
        conn.ConnectionString = connection;
        try {
            conn.Open();
            QFAIL("connected");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message.contains(mustSay), qPrintable(e.Message));
            QVERIFY2(!e.Message.contains("TopSecret1"), qPrintable(e.Message));
        }
        // The connection is declared before the try block so that its state can be checked after
        // the failure: a failed Open() must not leave it connected.
        QVERIFY(!conn.Connected());
    }

    void folderPart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows file") << "C:\\Tolvane\\TolvaneUDLDatalink.udl" << "C:\\Tolvane\\";
        QTest::newRow("windows folder") << "C:\\Tolvane\\" << "C:\\Tolvane\\";
        // Without a separator at the end the last part counts as a file name, even if it is a
        // folder on disk.
        QTest::newRow("no separator at end") << "/srv/tolvane" << "/srv/";
        // Both kinds of separator count and the last one decides: the cut falls after the
        // backslash behind "data", and that backslash is kept.
        QTest::newRow("mixed") << "/srv\\tolvane/data\\x" << "/srv\\tolvane/data\\";
        QTest::newRow("bare name") << "tolvane" << "";
    }
    void folderPart()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(ExtractFilePath(path), folder);
    }
};

// Runs the tests with a core application only, so they need no display.
QTEST_GUILESS_MAIN(TestDataLink)
#include "tst_datalink.moc"
