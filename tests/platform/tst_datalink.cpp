// Reading and writing the data-link file, and the errors a bad one gives.
#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"
#include "Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
        const QString text = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                             "Provider=PostgreSQL;Data Source=db.example;Port=5433;Initial Catalog=tolvane;"
                             "User ID=desk;Password=\"se;cret\"\r\n";
        QByteArray bytes;
        if (encoding == "UTF-8") {
            bytes = text.toUtf8();
        } else {
            bytes = QByteArray("\xFF\xFE", 2);
            for (QChar c : text) {
                bytes.append(char(c.unicode() & 0xFF));
                bytes.append(char(c.unicode() >> 8));
            }
        }
        QFile f(dir.filePath("link.udl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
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
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(ReadDataLinkFile(path).DataSource, link.DataSource);
        link.DataSource = "/elsewhere.db";
        QVERIFY(!WriteDataLinkFile(path, link));
        QCOMPARE(ReadDataLinkFile(path).DataSource, QString("/var/lib/tolvane/tolvane.db"));
    }

    void badLinksGiveClearErrors_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("mustSay");
        QTest::newRow("unknown provider") << "Provider=SQLOLEDB;Data Source=srv;User ID=sa;Password=TopSecret1" << "SQLOLEDB";
        QTest::newRow("no provider") << "Data Source=srv;Password=TopSecret1" << "not supported";
        QTest::newRow("missing sqlite file") << "Provider=SQLite;Data Source=/nonexistent/x.db;Password=TopSecret1" << "/nonexistent/x.db";
        QTest::newRow("empty") << "" << "No connection string";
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
        QVERIFY(!conn.Connected());
    }

    void folderPart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows file") << "C:\\Tolvane\\TolvaneUDLDatalink.udl" << "C:\\Tolvane\\";
        QTest::newRow("windows folder") << "C:\\Tolvane\\" << "C:\\Tolvane\\";
        QTest::newRow("no separator at end") << "/srv/tolvane" << "/srv/";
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

QTEST_GUILESS_MAIN(TestDataLink)
#include "tst_datalink.moc"
