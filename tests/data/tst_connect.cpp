// The connection routine: registry value -> folder -> data-link file -> connection and status text.
#include "Application.h"
#include "ConnectDatabase.h"
#include "Connection.h"
#include "DbError.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "TestDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {
// ConnectDatabase must leave this text when the registry value is missing or empty. The test
// compares it whole, with the \r in the middle, so a change of wording in the routine has to be
// repeated here.
const QString kRegistryStatus =
    "Registry path - \\SOFTWARE\\OrvellTolvane was not accessed\rbecause explicit connection string defined.";
// The text ends with a blank after "path" and no folder follows it. The folder is told in the
// message box instead.
const QString kNotFoundStatus = "DB connection failed - UDL file not found. Also check UDLKEY path ";

// Writes a data-link file from hand-made pairs, so that a test can describe a connection that
// cannot succeed. The pairs stand on one line below the two header lines. A failed QVERIFY in here
// marks the test as failed but returns from this helper alone.
void writeUdl(const QString& folder, const QString& pairs)
{
    QFile f(folder + "/TolvaneUDLDatalink.udl");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[oledb]\n; Everything after this line is an OLE DB initstring\n" + pairs.toUtf8() + "\n");
}
}

// A data module created on a current database of its own, named by the registry value.
struct TCreatedModule {
    // Members are built in this order and destroyed in reverse. Mod therefore goes first, while
    // its database, the folder with the data-link file and the configuration home still exist.
    TTestConfigHome Home;
    TTestDatabase Db{TTestDatabase::Version14};
    QTemporaryDir Folder;
    std::unique_ptr<TQnDataMod> Mod;

    TCreatedModule()
    {
        // The data-link file and the registry value that names it must both exist before
        // DataModuleCreate, because the connection is made there.
        Db.WriteUdl(Folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, Folder.path() + "/TolvaneUDLDatalink.udl");
        Mod = std::make_unique<TQnDataMod>();
        // The global is set before DataModuleCreate, so code that runs during creation and goes
        // through QnDataMod finds this module.
        QnDataMod = Mod.get();
        Mod->DataModuleCreate();
    }
    // The destructor body runs before the members are destroyed, so the global is cleared while
    // the module still exists and does not outlive it as a dangling pointer.
    ~TCreatedModule() { QnDataMod = nullptr; }
};

// Each test prepares its own database, folder and registry value and then connects, either through
// ConnectDatabase directly or through a data module that connects while it is created. The results
// are read from the connection, from global texts such as ConnectionStatusText, and from a
// TMessageScript that holds the messages shown. The globals outlive a test, so a test sets what it
// depends on and puts back what would disturb the next one.
class TestConnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }

    // The rows fit a folder taken as everything up to the last separator. "data/readme.txt" gives
    // "data/" although readme.txt is never created, while "data" gives the root folder, which
    // holds no data-link file, and so ends in the box.
    void registryValueDecidesTheFile_data()
    {
        QTest::addColumn<QString>("value");    // relative to the data folder; "<none>" leaves it unset
        QTest::addColumn<QString>("outcome");  // ok, box, registry
        QTest::newRow("not set") << "<none>" << "registry";
        QTest::newRow("empty") << "" << "registry";
        QTest::newRow("folder with separator") << "data/" << "ok";
        QTest::newRow("file inside the folder") << "data/readme.txt" << "ok";
        QTest::newRow("the data-link file itself") << "data/TolvaneUDLDatalink.udl" << "ok";
        QTest::newRow("folder without separator") << "data" << "box";
        QTest::newRow("missing folder") << "nowhere/" << "box";
    }
    // Builds the stored value from the row, connects once and checks one of three outcomes: a
    // connection, a dialog for a missing registry value, or a box for a missing file.
    void registryValueDecidesTheFile()
    {
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        TTestConfigHome home;
        TTestDatabase db;
        QTemporaryDir root;
        QDir(root.path()).mkdir("data");
        const QString dataFolder = root.path() + "/data/";
        db.WriteUdl(dataFolder);
        QString stored;
        if (value != "<none>") {
            stored = value.isEmpty() ? QString() : root.path() + "/" + value;
            WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, stored);
        }

        // The script has to exist before ConnectDatabase runs, or the message would be shown
        // without being recorded.
        TMessageScript script;
        TADOConnection conn;
        ConnectDatabase(conn);
        // UdlPathValue keeps the registry string as it was stored, not the folder derived from it,
        // and this holds for the failing rows too.
        QCOMPARE(UdlPathValue, stored);

        if (outcome == "ok") {
            QVERIFY(script.Shown().isEmpty());
            QVERIFY(conn.Connected());
            // The status names the file that was really used. For "data/readme.txt" it still ends
            // in "data/TolvaneUDLDatalink.udl".
            QCOMPARE(ConnectionStatusText, "DB connection OK - " + dataFolder + "TolvaneUDLDatalink.udl");
        } else if (outcome == "registry") {
            QCOMPARE(script.Shown().size(), 1);
            QCOMPARE(int(script.Shown()[0].Form), int(TMessageForm::Dialog));
            QCOMPARE(int(script.Shown()[0].DlgType), int(mtError));
            QCOMPARE(script.Shown()[0].Text, MsgUdlPathNotInRegistry);
            QCOMPARE(ConnectionStatusText, kRegistryStatus);
            QVERIFY(!conn.Connected());
        } else {
            QCOMPARE(script.Shown().size(), 1);
            const TMessageRequest& box = script.Shown()[0];
            QCOMPARE(int(box.Form), int(TMessageForm::Box));
            QCOMPARE(int(box.Icon), int(TMessageIcon::Error));
            QCOMPARE(box.Caption, QString("UDL file not found"));
            // The box quotes the stored value unchanged, so the "data" row shows a path ending in
            // "data" although the search took place one level higher.
            QCOMPARE(box.Text, "The UDL datalink file: TolvaneUDLDatalink.udl is not found\rin the application directory: "
                                   + stored + " \rMake sure that name is correctly spelt and that the file exist.\r"
                                   "Consult the documentation for details.");
            QCOMPARE(ConnectionStatusText, kNotFoundStatus);
            QVERIFY(!conn.Connected());
        }
    }

    // The column mustSay holds a fragment the exception text must contain: the provider's name in
    // the first row, the database name in the second. Both rows carry a password, so the check
    // that it stays out of the text applies to both.
    void unusableLinkRaisesAndLeavesNoStatus_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("mustSay");
        QTest::newRow("unknown provider") << "Provider=SQLOLEDB.1;Data Source=srv;Password=Hush4711" << "SQLOLEDB.1";
        QTest::newRow("unreachable server")
            << "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=tolvane;User ID=desk;Password=Hush4711"
            << "tolvane";
    }
    // Here the data-link file is found but the connection cannot be made. That must arrive as an
    // EDatabaseError and not as a message, so the caller decides what the user sees.
    void unusableLinkRaisesAndLeavesNoStatus()
    {
        QFETCH(QString, pairs);
        QFETCH(QString, mustSay);
        TTestConfigHome home;
        QTemporaryDir folder;
        writeUdl(folder.path(), pairs);
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        // A leftover text is planted so that the empty status at the end proves that
        // ConnectDatabase cleared it itself.
        ConnectionStatusText = "stale";
        TMessageScript script;
        TADOConnection conn;
        QElapsedTimer clock;
        clock.start();
        try {
            ConnectDatabase(conn);
            // QFAIL returns from the test, so the checks after the try block are reached only
            // through the catch.
            QFAIL("connected");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message.contains(mustSay), qPrintable(e.Message));
            QVERIFY(!e.Message.contains("Hush4711"));
        }
        // A server that does not answer must fail within 20 seconds instead of holding up the
        // start.
        QVERIFY(clock.elapsed() < 20000);
        QCOMPARE(ConnectionStatusText, QString());
        QVERIFY(script.Shown().isEmpty());
    }

    void dataModuleConnectsAtCreation()
    {
        TCreatedModule created;
        TQnDataMod& mod = *created.Mod;
        QVERIFY(mod.ADOConnection.Connected());
        QVERIFY(ConnectionStatusText.startsWith("DB connection OK - "));
        ConnectDatabase(); // reconnecting keeps working
        QVERIFY(mod.ADOConnection.Connected());
    }

    // A server session holds the desk's limits from its first statement on.
    void serverSessionHoldsItsLimits()
    {
        // pg_settings is a view of the PostgreSQL server, so the query has no meaning on another
        // backend.
        if (!TestBackend::IsPostgres())
            QSKIP("the settings of a server session");
        TTestDatabase db;
        TADOConnection conn;
        // Both limits are set before Connect because the session takes them over when it opens.
        // The unusual values, in milliseconds, keep a server default from matching by chance.
        conn.BusyTimeout = 4321;
        conn.StatementTimeout = 12345;
        db.Connect(conn);
        QSqlQuery q(conn.Database());
        QVERIFY(q.exec("SELECT name, setting FROM pg_settings WHERE name IN ('client_min_messages', 'lock_timeout', "
                       "'statement_timeout', 'idle_in_transaction_session_timeout', 'max_parallel_workers_per_gather', "
                       "'random_page_cost')"));
        QHash<QString, QString> setting;
        while (q.next())
            setting[q.value(0).toString()] = q.value(1).toString();
        QCOMPARE(setting.value("client_min_messages"), QString("warning"));
        QCOMPARE(setting.value("lock_timeout"), QString("4321"));
        QCOMPARE(setting.value("statement_timeout"), QString("12345"));
        // The idle limit may be larger than the statement limit but not smaller. If the setting
        // were missing, the empty string would turn into 0 and the check would fail.
        QVERIFY(setting.value("idle_in_transaction_session_timeout").toInt() >= 12345);
        QCOMPARE(setting.value("max_parallel_workers_per_gather"), QString("0"));
        QCOMPARE(setting.value("random_page_cost"), QString("1.1"));
    }

    // The write-side checks' column types are read at the log-in, so the first save does not wait
    // for the catalogue: a table another desk makes afterwards is not among them.
    void columnTypesAreReadAtTheLogIn()
    {
        TCreatedModule created;
        TQnDataMod& mod = *created.Mod;
        QVERIFY(mod.ADOConnection.Connected());
        TMessageScript script;
        // The signal is emitted by hand in place of a real log-in. It has to come before the new
        // table is created, since the test is about what was known at that moment.
        emit mod.uilSecurityManager.SuccessfulLogin();
        TADOConnection other;
        created.Db.Connect(other);
        other.Execute("CREATE TABLE qn_Later (LaterID INTEGER)");
        QVERIFY(mod.ADOConnection.ColumnNames("qn_Later").isEmpty());
        // Without this check, the empty answer for qn_Later would also pass if no column types had
        // been read at all.
        QVERIFY(!mod.ADOConnection.ColumnNames("qn_params").isEmpty());
        QVERIFY2(script.Shown().isEmpty(), qPrintable(script.Texts().join('\n')));
    }

    // Only a current database of the program is used: any other is named in one message, the
    // start-up ends, and nothing is written to it first.
    void startUpRecognisesTheDatabase_data()
    {
        QTest::addColumn<int>("contents"); // TTestDatabase::TContents
        QTest::addColumn<QString>("extra"); // run on it before the start
        QTest::addColumn<QString>("says");  // how the one message ends; empty: it connects
        QTest::newRow("current") << int(TTestDatabase::Version14) << "" << "";
        QTest::newRow("1.3") << int(TTestDatabase::Version13) << ""
                             << "is a Tolvane database of version 1.3. Bring it to version 1.4 with TolvaneUpdater14; "
                                "until then Tolvane does not start.";
        // The extra row 'VerTL15' in QN_CURRENCY turns a current database into one that reports
        // version 1.5.
        QTest::newRow("newer") << int(TTestDatabase::Version14)
                               << "INSERT INTO QN_CURRENCY (CurrTypeID, CurrDateTime) VALUES ('VerTL15', CURRENT_TIMESTAMP)"
                               << "is a Tolvane database of version 1.5, newer than this Tolvane (version 1.4). Use the Tolvane made for it.";
        const QString notOurs = "is not a Tolvane database: it holds none of Tolvane's tables. Check the data-link file; "
                                "the database was left as it was.";
        QTest::newRow("empty") << int(TTestDatabase::Empty) << "" << notOurs;
        QTest::newRow("another program's") << int(TTestDatabase::Empty) << "CREATE TABLE notes (id INTEGER)" << notOurs;
    }
    void startUpRecognisesTheDatabase()
    {
        QFETCH(int, contents);
        QFETCH(QString, extra);
        QFETCH(QString, says);
        TTestConfigHome home;
        // The column holds the contents as an int, so the value is cast back to the enum here.
        TTestDatabase db{TTestDatabase::TContents(contents)};
        if (!extra.isEmpty()) {
            // The connection lives in this block so that it is gone before the file's bytes are
            // taken below.
            TADOConnection setUp;
            db.Connect(setUp);
            setUp.Execute(extra);
        }
        QTemporaryDir folder;
        db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        const bool onFile = !TestBackend::IsPostgres();
        // Cuts the path out of the pairs: "Provider=X;Data Source=/tmp/a.db;Y=1" gives
        // "/tmp/a.db".
        const QString file = db.ConnectionPairs().section("Data Source=", 1).section(';', 0, 0);
        auto bytes = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        };
        const QByteArray before = onFile ? bytes() : QByteArray();
        TMessageScript messages;
        TQnDataMod mod;
        QnDataMod = &mod;
        // Runs on each way out, including the early return and a failed check. Being declared
        // after mod, it clears the global before mod is destroyed, and the reset flag lets the
        // next row start as a running program.
        auto restore = qScopeGuard([] {
            QnDataMod = nullptr;
            ClearApplicationTerminated();
        });
        mod.DataModuleCreate();
        if (says.isEmpty()) {
            QVERIFY(mod.ADOConnection.Connected());
            QVERIFY(messages.Shown().isEmpty());
            QVERIFY(!ApplicationTerminated());
            return;
        }
        QCOMPARE(messages.Shown().size(), 1);
        const QString text = messages.Texts()[0];
        const QString named = onFile ? "The file " + file + " " : "The database " + db.ServerDatabaseName() + " on ";
        QVERIFY2(text.startsWith(named) && text.endsWith(says), qPrintable(text));
        QVERIFY(!mod.ADOConnection.Connected());
        QVERIFY(ApplicationTerminated());
        QVERIFY(mod.ConnectionError.isEmpty()); // the login does not ask again
        if (onFile) {
            // With SQLite's write-ahead log a change can sit in the "-wal" file while the main
            // file stays the same, so both are checked.
            QCOMPARE(bytes(), before);
            QVERIFY(!QFile::exists(file + "-wal"));
        }
    }
};

// This main creates a QCoreApplication, so a test added here cannot create widgets.
QTEST_GUILESS_MAIN(TestConnect)
#include "tst_connect.moc"
