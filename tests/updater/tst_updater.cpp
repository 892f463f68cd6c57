// The updater program through its form: the questions, the update and its undo on a real 1.3
// database, failures that leave the database as it was, and a start without a configuration.
#include "ConnectDatabase.h"
#include "Connection.h"
#include "DataSet.h"
#include "MessageService.h"
#include "Registry.h"
#include "Schema.h"
#include "TestDb.h"
#include "TolvaneUpdater14.h"
#include "UpDatMod14.h"
#include "Update14.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compared whole against the message the form shows, so every space, \r and letter of these four
// texts has to match it exactly. A wording change in the form needs the same change here.
const QString kUpdateQuestion =
    "The database will be updated to VerTL14.\r \rHAS Tolvane BEEN SHUTDOWN? \rHAS THE DATABASE BEEN BACKED UP?\r"
    "IF THIS IS NOT THE CASE PLEASE DO SO NOW!\r \rDo you want to continue?";
const QString kUndoQuestion =
    "The database has ALREADY BEEN UPDATED to VerTL14.\rThis action will UNDO VerTL14 Updates. \r \r"
    "DATA LOSS WILL OCCUR AND CANNOT BE RECOVERED. \r \rPlease make sure that you know what you are doing! \r"
    "Do you want to continue?";
const QString kUpdated = "Database Update Successfull... PLEASE RESTART\rTHE COMPUTER if required.";
const QString kRemoved = "Updates REMOVED Successfull... PLEASE RESTART \rTHE COMPUTER if required.";

// A 1.3 database named by the registry value and the data-link file, and the updater started on it.
struct TUpdaterFixture {
    // Members are destroyed in reverse order, after the destructor body has run: Check goes before
    // Db, so the test's connection is gone before the database it was connected to.
    TTestConfigHome Home;
    TTestDatabase Db{TTestDatabase::Version13};
    QTemporaryDir Folder;
    // Being a separate connection from UpDatMod->ADOConnection, it sees what the updater has
    // committed, not what is still pending in the updater's transaction.
    TADOConnection Check; // the test's own look at the database

    TUpdaterFixture() { Db.Connect(Check); }
    // Runs even when a failed QCOMPARE returns early from a test. The form goes first, then the
    // data module, and both globals are reset to null so that the next test starts without stale
    // pointers and a second delete would do nothing.
    ~TUpdaterFixture()
    {
        delete frmTolvaneUpd;
        frmTolvaneUpd = nullptr;
        delete UpDatMod;
        UpDatMod = nullptr;
    }

    // Call before Start(), since the connection is attempted while the updater starts. Passing
    // false for either argument leaves out that half of the configuration, which is how the tests
    // produce an updater that cannot connect.
    void Configure(bool registryValue = true, bool udlFile = true)
    {
        if (udlFile)
            Db.WriteUdl(Folder.path());
        // The value ends in a slash: with the folder /tmp/x it is "/tmp/x/", and the status line
        // is then expected to name /tmp/x/TolvaneUDLDatalink.udl.
        if (registryValue)
            WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, Folder.path() + "/");
    }

    // Fills the globals frmTolvaneUpd and UpDatMod, which Click() and the tests use directly, so
    // nothing may touch them earlier.
    void Start()
    {
        CreateUpdaterForms();
        frmTolvaneUpd->show();
    }

    // Clicks "&Update" with the given answers; returns the texts shown.
    QStringList Click(QList<int> answers)
    {
        // The answers are queued before the click because click() runs the handler to its end
        // before it returns. Answers may be left over: a test that passes two and gets back one
        // text, or none, shows that the later questions were never asked.
        TMessageScript messages;
        for (int a : answers)
            messages.Answer(a);
        frmTolvaneUpd->findChild<QPushButton*>("BtnUpdate")->click();
        return messages.Texts();
    }

    // Sorted, and trimmed of blanks around the value, so the result compares directly with a
    // literal list. An empty log gives an empty list.
    QStringList LogTags()
    {
        TADOQuery q(&Check);
        q.SetSQL("SELECT CurrTypeID FROM QN_CURRENCY ORDER BY CurrTypeID");
        q.Open();
        QStringList tags;
        for (q.First(); !q.Eof(); q.Next())
            tags << q.FieldByName("CurrTypeID").AsString().trimmed();
        return tags;
    }

    // Leaves Check open again afterwards, so ReadCatalogue(Check) and LogTags() can follow
    // directly.
    void Sql(const QString& sql)
    {
        // SQLite checks a DROP COLUMN against the schema this connection last read: read it anew.
        Check.Close();
        Db.Connect(Check);
        TADOQuery q(&Check);
        q.SetSQL(sql);
        q.ExecSQL();
    }
};

// Looks for a sample of the update, two tables and three columns, under lower-case names. A
// missing table yields an empty value and so false. Negated, it says only that at least one of the
// five is absent; the tests that need an unchanged schema compare whole catalogues instead.
bool holdsTheUpdate(const TCatalogue& cat)
{
    return cat.contains("tl_freepos") && cat.contains("tl_maintenance") && cat.value("qn_reserva").contains("resvonaccount")
           && cat.value("qn_billlines").contains("billlineposref") && cat.value("qn_roomalloc").contains("allocfloorno");
}

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }

    void formAsTheUserSeesIt()
    {
        TUpdaterFixture fx;
        fx.Configure();
        fx.Start();
        QCOMPARE(frmTolvaneUpd->windowTitle(), QString("Tolvane Database Updater from 1.3 to 1.4"));
        QCOMPARE(frmTolvaneUpd->findChild<QPushButton*>("BtnUpdate")->text(), QString("&Update"));
        QCOMPARE(frmTolvaneUpd->findChild<QPushButton*>("btnClose")->text(), QString("&Close"));
        QCOMPARE(frmTolvaneUpd->StatusText(), "DB connection OK - " + fx.Folder.path() + "/TolvaneUDLDatalink.udl");
        QCOMPARE(UpDatMod->ADOConnection.ConnectionTimeout, 95);
        QVERIFY(UpDatMod->ADOConnection.Connected());
    }

    // Each click reads the log again: update, then undo, then update once more.
    void updateThenUndoThroughTheForm()
    {
        TUpdaterFixture fx;
        fx.Configure();
        fx.Start();
        const TCatalogue base = ReadCatalogue(fx.Check);
        QVERIFY(!holdsTheUpdate(base));

        // One second of slack on each side allows for a stored time without fractions: a click at
        // 10:00:05.7 may be logged as 10:00:05, which is still later than the 10:00:04.7 kept
        // here.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(fx.Click({mrYes, mrOk}), QStringList({kUpdateQuestion, kUpdated}));
        const TCatalogue updated = ReadCatalogue(fx.Check);
        QVERIFY(holdsTheUpdate(updated));
        QCOMPARE(fx.LogTags(), QStringList{"VerTL14"});
        TADOQuery q(&fx.Check);
        q.SetSQL("SELECT CurrDateTime FROM QN_CURRENCY WHERE CurrTypeID = 'VerTL14'");
        q.Open();
        const QDateTime at = q.FieldByName("CurrDateTime").AsDateTime();
        q.Close();
        QVERIFY2(at >= before && at <= QDateTime::currentDateTime().addSecs(1), qPrintable(at.toString(Qt::ISODate)));

        QCOMPARE(fx.Click({mrYes, mrOk}), QStringList({kUndoQuestion, kRemoved}));
        // The undo must restore the whole 1.3 schema, not just remove the sampled items, hence the
        // comparison with the full catalogue.
        QCOMPARE(ReadCatalogue(fx.Check), base);
        QCOMPARE(fx.LogTags(), QStringList{});

        // Answering No is enough here: getting the update question rather than the undo one
        // already shows that the emptied log was read again.
        QCOMPARE(fx.Click({mrNo}), QStringList{kUpdateQuestion});
        QCOMPARE(ReadCatalogue(fx.Check), base);
    }

    void noChangesNothing_data()
    {
        QTest::addColumn<bool>("updated");
        QTest::newRow("update declined") << false;
        QTest::newRow("undo declined") << true;
    }
    void noChangesNothing()
    {
        QFETCH(bool, updated);
        TUpdaterFixture fx;
        fx.Configure();
        fx.Start();
        // Two texts mean the question and the closing message. Without this check, a failed
        // preparation would only show up later as a wrong question.
        if (updated)
            QCOMPARE(fx.Click({mrYes, mrOk}).size(), 2);
        const TCatalogue before = ReadCatalogue(fx.Check);
        const QStringList tags = fx.LogTags();
        QCOMPARE(fx.Click({mrNo}), QStringList{updated ? kUndoQuestion : kUpdateQuestion});
        QCOMPARE(ReadCatalogue(fx.Check), before);
        QCOMPARE(fx.LogTags(), tags);
    }

    // The last schema statement fails: everything before it is rolled back with it.
    void failureAtTheLastStatementLeavesTheDatabase_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("update") << false;
        QTest::newRow("undo") << true;
    }
    void failureAtTheLastStatementLeavesTheDatabase()
    {
        QFETCH(bool, undo);
        TUpdaterFixture fx;
        fx.Configure();
        fx.Start();
        if (undo) {
            QCOMPARE(fx.Click({mrYes, mrOk}).size(), 2);
            // Takes away beforehand the column that the undo drops, so its own DROP COLUMN fails.
            // The update case below does the reverse: the column already exists, so adding it
            // fails as a duplicate.
            fx.Sql("ALTER TABLE qn_RESERVA DROP COLUMN ResvOnAccount");
        } else {
            fx.Sql("ALTER TABLE qn_RESERVA ADD COLUMN ResvOnAccount VARCHAR(1)");
        }
        // Taken after the schema was tampered with, so the rollback is measured against that state
        // and not against a plain 1.3 or 1.4 schema.
        const TCatalogue before = ReadCatalogue(fx.Check);
        const QStringList tags = fx.LogTags();

        const QStringList texts = fx.Click({mrYes, mrOk});
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], undo ? kUndoQuestion : kUpdateQuestion);
        QVERIFY2(texts[1].startsWith(undo ? "DROP UPDATE ERROR . Rolling Back. Details: \r" : "DB Update error ..... Rolling Back. Details: \r"),
                 qPrintable(texts[1]));
        QCOMPARE(ReadCatalogue(fx.Check), before);
        QCOMPARE(fx.LogTags(), tags);
        // An open transaction would keep its locks and draw the next click's statements into it.
        QVERIFY(!UpDatMod->ADOConnection.InTransaction());
    }

    void tagInAnotherLetterCaseDoesNothing()
    {
        TUpdaterFixture fx;
        fx.Configure();
        fx.Sql("INSERT INTO QN_CURRENCY (CurrTypeID, CurrDateTime) VALUES ('vertl14', NULL)");
        fx.Start();
        const TCatalogue before = ReadCatalogue(fx.Check);
        // Neither question appears and both answers stay unused: the lower-case tag leads to
        // neither the update nor the undo.
        QCOMPARE(fx.Click({mrYes, mrOk}), QStringList{});
        QCOMPARE(ReadCatalogue(fx.Check), before);
        QCOMPARE(fx.LogTags(), QStringList{"vertl14"});
    }

    // A database that is not ours is named once at the start, and neither the start nor "&Update"
    // writes to it.
    void startOnADatabaseThatIsNotOurs()
    {
        TTestConfigHome home;
        TTestDatabase db{TTestDatabase::Empty};
        {
            // The block closes this connection before the file's bytes are read, so the table is
            // in the file by then.
            TADOConnection setUp;
            db.Connect(setUp);
            setUp.Execute("CREATE TABLE notes (id INTEGER)");
        }
        QTemporaryDir folder;
        db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        // PostgreSQL has no single database file to compare, so the byte checks apply to SQLite
        // only.
        const bool onFile = !TestBackend::IsPostgres();
        // Cuts the path out of the pairs: "A=b;Data Source=/tmp/t.db;C=d" becomes "/tmp/t.db;C=d"
        // and then "/tmp/t.db".
        const QString file = db.ConnectionPairs().section("Data Source=", 1).section(';', 0, 0);
        auto bytes = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        };
        const QByteArray before = onFile ? bytes() : QByteArray();
        // Declared after the database and the folder, so it runs before they are destroyed, also
        // when a check fails and returns early.
        auto restore = qScopeGuard([] {
            delete frmTolvaneUpd;
            frmTolvaneUpd = nullptr;
            delete UpDatMod;
            UpDatMod = nullptr;
        });
        {
            // A script of its own, so the start's message is not counted with the one from the
            // click below.
            TMessageScript messages;
            CreateUpdaterForms();
            frmTolvaneUpd->show();
            QCOMPARE(messages.Shown().size(), 1);
            QVERIFY2(messages.Texts()[0].contains("is not a Tolvane database"), qPrintable(messages.Texts()[0]));
        }
        QVERIFY(frmTolvaneUpd->StatusText().startsWith("DB connection refused - "));
        TMessageScript messages;
        // If the update question did come up, this Yes would let the update go ahead and the
        // checks below would notice.
        messages.Answer(mrYes);
        frmTolvaneUpd->findChild<QPushButton*>("BtnUpdate")->click();
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith("Cannot Find Update Flag : Details\r"), qPrintable(messages.Texts()[0]));
        if (onFile) {
            QCOMPARE(bytes(), before);
            // In write-ahead mode SQLite puts changes in this side file first, so unchanged bytes
            // in the main file would not be proof enough.
            QVERIFY(!QFile::exists(file + "-wal"));
        }
    }

    void startWithoutConfiguration_data()
    {
        QTest::addColumn<bool>("registryValue");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("status");
        QTest::newRow("no registry value") << false << MsgUdlPathNotInRegistry
                                           << "Registry path - \\SOFTWARE\\OrvellTolvane was not accessed\rbecause explicit connection string defined.";
        QTest::newRow("no data-link file") << true << "The UDL datalink file: TolvaneUDLDatalink.udl is not found"
                                           << "DB connection failed - UDL file not found. Also check UDLKEY path ";
    }
    void startWithoutConfiguration()
    {
        QFETCH(bool, registryValue);
        QFETCH(QString, startText);
        QFETCH(QString, status);
        TUpdaterFixture fx;
        // The data-link file is missing in both rows; only the registry value differs, and with it
        // the message and the status text.
        fx.Configure(registryValue, false);
        {
            TMessageScript messages;
            fx.Start();
            QCOMPARE(messages.Shown().size(), 1);
            QVERIFY2(messages.Shown()[0].Text.startsWith(startText), qPrintable(messages.Shown()[0].Text));
        }
        QCOMPARE(frmTolvaneUpd->StatusText(), status);
        QVERIFY(frmTolvaneUpd->isVisible());

        // "&Update" fails on the missing connection, says so once, and the form stays.
        const QStringList texts = fx.Click({mrYes, mrOk});
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("Cannot Find Update Flag : Details\r"), qPrintable(texts[0]));
        QVERIFY(frmTolvaneUpd->isVisible());
        // Check connects to the database directly, without the updater's configuration, so it can
        // still be inspected here.
        QVERIFY(!holdsTheUpdate(ReadCatalogue(fx.Check)));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
