// The procedure frames under failure: a failed statement or commit saves nothing and reports
// nothing as a success; a busy database gives one plain message; a fetch never waits for a writer.
#include "Application.h"
#include "AuditTrail.h"
#include "CodeLists.h"
#include "Connection.h"
#include "DataLink.h"
#include "DataSource.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"
#include "ReferenceData.h"
#include "ServerGate.h"
#include "StatementTrace.h"
#include "StatusLine.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVector>
#include <memory>
#include <signal.h>

namespace {

const QString kUnitPrefix = "Problem by the unit. Details: ";

int scalar(TADOConnection& conn, const QString& sql)
{
    TADOQuery q(&conn);
    q.SetSQL(sql);
    q.Open();
    return q.FieldByName(q.FieldNames().value(0)).AsInteger();
}

void insertSource(TCustomADODataSet& q, const QString& id, const QString& desc)
{
    q.SetSQL("INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES (:PResSourceID, :PResSourceDesc)");
    q.Parameters.ParamByName("PResSourceID").Value = id;
    q.Parameters.ParamByName("PResSourceDesc").Value = desc;
    q.ExecSQL();
}

// A row whose parent is checked only at COMMIT: the commit itself fails.
int insertOrphan(TCustomADODataSet& q)
{
    q.SetSQL("INSERT INTO qn_Child (ChildParentID) VALUES (:PChildParentID)");
    q.Parameters.ParamByName("PChildParentID").Value = 7;
    q.ExecSQL();
    return q.RowsAffected();
}

// The server process of a connection, stopped until the end of the scope: a server that has
// frozen. Only that one process is stopped, so other tests on the server go on.
class TFrozenBackend {
public:
    explicit TFrozenBackend(TADOConnection& conn)
    {
        pid_ = scalar(conn, "SELECT pg_backend_pid()");
        stopped_ = ::kill(pid_, SIGSTOP) == 0;
    }
    ~TFrozenBackend() { Thaw(); }
    bool Stopped() const { return stopped_; }
    void Thaw()
    {
        if (stopped_)
            ::kill(pid_, SIGCONT);
        stopped_ = false;
    }

private:
    int pid_ = 0;
    bool stopped_ = false;
};

} // namespace

class TestProcedurePattern : public QObject, public TDataModFixture {
    Q_OBJECT


    // Another desk, holding a write transaction on the first source until it commits.
    std::unique_ptr<TADOConnection> otherDeskWriting()
    {
        auto other = std::make_unique<TADOConnection>();
        db->Connect(*other);
        other->BeginTrans();
        TADOQuery q(other.get());
        q.SetSQL("UPDATE qn_ResSource SET ResSourceDesc = 'Held' WHERE ResSourceID = '{S1}'");
        q.ExecSQL();
        return other;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        openDataMod();
        // A frame that waited for another desk would fail, not hang; the wait is read when the
        // connection opens.
        conn().Close();
        conn().BusyTimeout = 200;
        db->Connect(conn());
        if (conn().Backend() == TDbBackend::SQLite)
            conn().Execute("PRAGMA foreign_keys = ON");
        conn().Execute("CREATE TABLE qn_Parent (ParentID INTEGER PRIMARY KEY)");
        conn().Execute("CREATE TABLE qn_Child (ChildParentID INTEGER REFERENCES qn_Parent (ParentID) DEFERRABLE INITIALLY DEFERRED)");
    }
    void init()
    {
        conn().Execute("DELETE FROM qn_ResSource");
        conn().Execute("DELETE FROM QN_SHIFTAUDIT");
        conn().Execute("INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('{S1}', 'Walk-in')");
    }
    void cleanupTestCase()
    {
        closeDataMod();
    }

    void failedStatementInAUnitSavesNothing_data()
    {
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("error leaves the body") << false;
        QTest::newRow("error swallowed by the body") << true;
    }
    void failedStatementInAUnitSavesNothing()
    {
        QFETCH(bool, swallowed);
        TMessageScript script;
        TStatusRecorder status;
        const bool committed = RunWriteUnit(mod->QNQuery, kUnitPrefix, [&](TCustomADODataSet& q) {
            insertSource(q, "{U1}", "Agent");
            WriteAuditRow(q, AuditRowFromContext("Source created", "{U1}", ""));
            try {
                insertSource(q, "{U1}", "Agent again"); // duplicate key
            } catch (const EDatabaseError&) {
                if (!swallowed)
                    throw;
            }
            return TUnitReport{"Success", -1, true};
        });
        QVERIFY(!committed);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith(kUnitPrefix));
        QCOMPARE(status.Writes, 0);
        QVERIFY(!conn().InTransaction());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceID = '{U1}'"), 0);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM QN_SHIFTAUDIT"), 0);

        // The next procedure works as usual.
        RunWrite(mod->ResQuery, "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES (:PResSourceID, :PResSourceDesc)",
                 {{"PResSourceID", "{U2}"}, {"PResSourceDesc", "Agent"}}, InsertTexts());
        QCOMPARE(status.Simple, QString("Success"));
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource"), 2);
    }

    // A refused unit's trace ends its transaction as the unit did, so a replay of it through bare
    // QtSql leaves the connection free for the next one.
    void refusedUnitTraceEndsItsTransaction()
    {
        QVector<TTracedStatement> sent;
        SetStatementObserver([&sent](const TTracedStatement& s) { sent << s; });
        TMessageScript script;
        const bool committed = RunWriteUnit(mod->QNQuery, kUnitPrefix, [](TCustomADODataSet& q) {
            insertSource(q, "{U1}", "Agent");
            return TUnitReport{"Room taken", -1, false};
        });
        SetStatementObserver({});
        QVERIFY(!committed);
        QVERIFY(!conn().InTransaction());
        QVERIFY(sent.size() >= 3);
        QVERIFY2(sent.first().Sql.startsWith("BEGIN"), qPrintable(sent.first().Sql));
        QCOMPARE(sent.last().Sql, QString("ROLLBACK"));
        for (int round = 0; round < 2; ++round)
            for (const TTracedStatement& st : sent) {
                QSqlQuery q(conn().Database());
                bool ok = st.Prepared ? q.prepare(st.Sql) : q.exec(st.Sql);
                for (int i = 0; st.Prepared && i < st.Values.size(); ++i)
                    q.bindValue(i, st.Values[i]);
                if (st.Prepared)
                    ok = q.exec();
                QVERIFY2(ok, qPrintable(st.Sql + ": " + q.lastError().text()));
            }
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceID = '{U1}'"), 0);
    }

    // Frames called inside a unit join it: the unit is saved whole or not at all, with one report.
    void nestedUnitsSaveWholeOrNothing_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rowsKept");
        const QString insertPrefix = "Insert Problem. Details: ";
        QTest::newRow("three levels succeed") << "ok-3" << true << QStringList() << "Outer done" << 3;
        QTest::newRow("inner write fails") << "inner-fails" << false << QStringList{kUnitPrefix} << "" << 0;
        QTest::newRow("outer fails after an inner success") << "outer-fails" << false << QStringList{kUnitPrefix} << "" << 0;
        QTest::newRow("innermost of three fails") << "innermost-fails" << false << QStringList{kUnitPrefix} << "" << 0;
        QTest::newRow("inner failure swallowed by the outer body")
            << "inner-swallowed" << false << QStringList{kUnitPrefix + "Nothing was saved: "} << "" << 0;
        QTest::newRow("fetch inside the unit fails") << "inner-fetch-fails" << false << QStringList{kUnitPrefix} << "" << 0;
        QTest::newRow("inner unit refuses") << "inner-refuses" << false << QStringList() << "Nothing to book" << 0;
    }
    void nestedUnitsSaveWholeOrNothing()
    {
        QFETCH(QString, shape);
        QFETCH(bool, committed);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, status);
        QFETCH(int, rowsKept);
        const QString insert = "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES (:PResSourceID, :PResSourceDesc)";
        auto write = [&](const QString& id) {
            return RunWrite(mod->ResQuery, insert, {{"PResSourceID", id}, {"PResSourceDesc", "Nested " + id}}, InsertTexts());
        };
        TMessageScript script;
        TStatusRecorder line;
        WriteFailed = false;
        bool innerAgreed = true;
        const bool result = RunWriteUnit(mod->QNQuery, kUnitPrefix, [&](TCustomADODataSet& q) {
            insertSource(q, "{U1}", "Outer");
            if (shape == "outer-fails") {
                innerAgreed = write("{U2}");
                insertSource(q, "{S1}", "Duplicate"); // fails after the inner unit agreed
            } else if (shape == "inner-fails") {
                write("{S1}");
            } else if (shape == "inner-swallowed") {
                try {
                    write("{S1}");
                } catch (const EDatabaseError&) {
                }
            } else if (shape == "inner-fetch-fails") {
                RunFetch(mod->GuestQuery, "SELECT Nothing FROM qn_NoSuchTable", {}, "Fetch problem: ");
            } else if (shape == "inner-refuses") {
                RunWriteUnit(mod->GuestQuery, kUnitPrefix, [](TCustomADODataSet&) { return TUnitReport{"Nothing to book", -1, false}; });
            } else {
                RunWriteUnit(mod->GuestQuery, kUnitPrefix, [&](TCustomADODataSet& inner) {
                    insertSource(inner, "{U2}", "Middle");
                    write(shape == "innermost-fails" ? "{S1}" : "{U3}");
                    return TUnitReport{"Middle done", -1, true};
                });
            }
            return TUnitReport{"Outer done", -1, true};
        });
        QVERIFY(innerAgreed);
        QCOMPARE(result, committed);
        QCOMPARE(WriteFailed, !committed);
        QCOMPARE(script.Shown().size(), dialogs.size());
        for (int i = 0; i < dialogs.size(); ++i)
            QVERIFY2(script.Shown()[i].Text.startsWith(dialogs[i]), qPrintable(script.Shown()[i].Text));
        QCOMPARE(line.Simple, status);
        if (!committed && status.isEmpty())
            QCOMPARE(line.Writes, 0); // no inner success is told for a unit that was not saved
        QVERIFY(!conn().InTransaction());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceID LIKE '{U%'"), rowsKept);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceDesc = 'Walk-in'"), 1);
    }

    // A fetch runs its statement once and hands back the open query; a failure is told once.
    void fetchRunsOnceAndFailsOnce()
    {
        QVector<TTracedStatement> sent;
        SetStatementObserver([&sent](const TTracedStatement& s) { sent << s; });
        TMessageScript script;
        LookupResSourceId = "{S1}";
        QVERIFY(FetchResSource());
        SetStatementObserver({});
        int selects = 0;
        for (const auto& s : sent)
            selects += s.Sql.contains("qn_ResSource") ? 1 : 0;
        QCOMPARE(selects, 1);
        QVERIFY(mod->ResQuery.Active());
        QCOMPARE(mod->ResQuery.FieldByName("ResSourceDesc").AsString(), QString("Walk-in"));
        mod->ResQuery.Open(); // the caller's usual open reads nothing again
        mod->ResQuery.Close();
        QVERIFY(script.Shown().isEmpty());
        QVERIFY(!conn().InTransaction());

        // A reader whose fetch fails tells it once and reads nothing.
        conn().Execute("ALTER TABLE QN_FOREX RENAME TO qn_forex_away");
        SelectedForexId = "{F1}";
        CurForexName = "stale";
        ReadCurrency();
        conn().Execute("ALTER TABLE qn_forex_away RENAME TO QN_FOREX");
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith("Problem while fetching currency : Details\r"));
        QCOMPARE(CurForexName, QString());
        QVERIFY(!mod->QNQuery.Active());
        QVERIFY(!conn().InTransaction());
    }

    void failedCommitLeavesTheStatusLine_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("write") << "write";
        QTest::newRow("unit") << "unit";
        QTest::newRow("numbered create") << "create";
    }
    void failedCommitLeavesTheStatusLine()
    {
        QFETCH(QString, frame);
        TMessageScript script;
        TStatusRecorder status;
        QString prefix;
        if (frame == "write") {
            prefix = "Insert Problem. Details: ";
            QVERIFY(!RunWrite(mod->QNQuery, "INSERT INTO qn_Child (ChildParentID) VALUES (:PChildParentID)",
                              {{"PChildParentID", 7}}, InsertTexts()));
        } else if (frame == "unit") {
            prefix = kUnitPrefix;
            QVERIFY(!RunWriteUnit(mod->QNQuery, prefix, [](TCustomADODataSet& q) {
                insertOrphan(q);
                return TUnitReport{"Done", 0, true};
            }));
        } else {
            const TCreateTexts texts{"Success - Guest Number ", "Failure - by guest creation - sequence number skipped. ",
                                     "Problem by Guest creation. Sequence number skipped . Details: ", true, false};
            prefix = texts.ErrorPrefix;
            const QString number = CreateNumberedDocument(mod->SeqNoQuery, kCounterGuest, PrefixGuestNo, texts,
                                                          [this](const QString&) { return insertOrphan(mod->QNQuery); });
            QCOMPARE(number, QString());
            QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'"), 0);
        }
        QCOMPARE(status.Writes, 0);
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(int(script.Shown()[0].DlgType), int(mtError));
        QVERIFY(script.Shown()[0].Text.startsWith(prefix));
        QVERIFY(script.Shown()[0].Text.size() > prefix.size());
        QVERIFY(!conn().InTransaction());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_Child"), 0);
    }

    void fetchAnswersWhileAnotherDeskWrites()
    {
        auto other = otherDeskWriting();
        TMessageScript script;
        RunFetch(mod->ResQuery, "SELECT ResSourceDesc FROM qn_ResSource WHERE ResSourceID = :PResSourceID",
                 {{"PResSourceID", "{S1}"}}, "Problem fetching Reservation Source. Details: ");
        QVERIFY(script.Shown().isEmpty());
        mod->ResQuery.Open();
        QCOMPARE(mod->ResQuery.FieldByName("ResSourceDesc").AsString(), QString("Walk-in"));
        mod->ResQuery.Close();
        other->CommitTrans();
    }

    // No desk waits without limit for a server that does not answer, and each failure is told once
    // in plain words; the next action connects again.
    void unansweredServerIsGivenUp_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("text");
        QTest::newRow("frozen server") << "frozen" << kDatabaseSlowText;
        QTest::newRow("statement past its time-out") << "slow" << kDatabaseSlowText;
        QTest::newRow("link lost") << "lost" << kDatabaseLostText;
    }
    void unansweredServerIsGivenUp()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, text);
        if (!TestBackend::IsPostgres())
            QSKIP("a server's own time-outs and links");
        TADOConnection desk;
        desk.StatementTimeout = 1000;
        db->Connect(desk);
        TADOQuery q(&desk);
        const QString update = "UPDATE qn_ResSource SET ResSourceDesc = :PResSourceDesc WHERE ResSourceID = :PResSourceID";
        const TWriteTexts texts = UpdateTexts("Failure - retry Resource update action");
        TMessageScript script;
        TStatusRecorder status;
        std::unique_ptr<TFrozenBackend> frozen;
        QElapsedTimer clock;
        clock.start();
        if (trouble == "frozen") {
            frozen = std::make_unique<TFrozenBackend>(desk);
            if (!frozen->Stopped())
                QSKIP("the server process cannot be signalled from here");
            QVERIFY(!RunWrite(q, update, {{"PResSourceDesc", "Phone"}, {"PResSourceID", "{S1}"}}, texts));
            frozen->Thaw();
        } else if (trouble == "slow") {
            QVERIFY(!RunFetch(q, "SELECT pg_sleep(5)", {}, texts.ErrorPrefix));
        } else {
            const int pid = scalar(desk, "SELECT pg_backend_pid()");
            scalar(conn(), QString("SELECT CASE WHEN pg_terminate_backend(%1, 5000) THEN 1 ELSE 0 END").arg(pid));
            QVERIFY(!RunWrite(q, update, {{"PResSourceDesc", "Phone"}, {"PResSourceID", "{S1}"}}, texts));
        }
        // A bound against a hang, far above the desk's own limit; not a measure of speed.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(script.Texts(), QStringList{texts.ErrorPrefix + text});
        QCOMPARE(status.Writes, 0);
        QVERIFY(!desk.InTransaction());

        // The next save connects again and goes through.
        QVERIFY(RunWrite(q, update, {{"PResSourceDesc", "Phone"}, {"PResSourceID", "{S1}"}}, texts));
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceDesc = 'Phone'"), 1);
    }

    // A server that went away and stays away (stopped, shutting down, starting up): every save,
    // list and check meanwhile tells one sentence in its own dialog, however often it is tried;
    // a handler's own statement too, never as the exception report. Once the server is back the
    // next save goes through.
    void stoppedServerIsToldInOneSentence()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("a server that stops");
        const TDataLink link = ParseConnectionPairs(db->ConnectionPairs());
        TServerGate gate(link.DataSource, link.Port);
        QVERIFY(gate.Listening());
        TADOConnection desk;
        desk.ConnectionString =
            QString(db->ConnectionPairs()).replace(QRegularExpression("Port=\\d+"), QString("Port=%1").arg(gate.Port()));
        desk.Open();
        TADOQuery q(&desk);
        TADODataSet list(&desk);
        TDataSource source(&list);
        const QString update = "UPDATE qn_ResSource SET ResSourceDesc = :PResSourceDesc WHERE ResSourceID = :PResSourceID";
        const TParamValues params{{"PResSourceDesc", "Phone"}, {"PResSourceID", "{S1}"}};
        const TWriteTexts texts = UpdateTexts("Failure - retry Resource update action");
        const QString listPrefix = "Fetching sources failed - retry. Details: ";
        const QString checkPrefix = "Problem while checking the source: ";
        QVERIFY(LoadGrid(list, source, nullptr, "SELECT ResSourceDesc FROM qn_ResSource", {}, listPrefix));
        QCOMPARE(list.RecordCount(), 1);

        gate.Close();
        TMessageScript script;
        TStatusRecorder status;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            script.Clear();
            WriteFailed = false;
            QVERIFY(!RunWrite(q, update, params, texts));
            QVERIFY(WriteFailed);
            QVERIFY(!RunFetch(q, "SELECT ResSourceDesc FROM qn_ResSource", {}, listPrefix));
            QVERIFY(!LoadGrid(list, source, nullptr, "SELECT ResSourceDesc FROM qn_ResSource", {}, listPrefix));
            bool found = false;
            QVERIFY_THROWS_EXCEPTION(EDatabaseErrorTold,
                                     RunDuplicateCheck(q, "SELECT ResSourceDesc FROM qn_ResSource WHERE ResSourceDesc = :P", "P",
                                                       "Walk-in", found, QString(), QString(), checkPrefix));
            QVERIFY(!RunGuarded([&] {
                TADOQuery raw(&desk);
                raw.SetSQL("SELECT ResSourceDesc FROM qn_ResSource");
                raw.Open();
            }));
            QCOMPARE(script.Texts(), (QStringList{texts.ErrorPrefix + kDatabaseLostText, listPrefix + kDatabaseLostText,
                                                  listPrefix + kDatabaseLostText, checkPrefix + kDatabaseLostText,
                                                  kDatabaseLostText}));
            for (const TMessageRequest& shown : script.Shown())
                QVERIFY(shown.Form != TMessageForm::Report);
            QVERIFY(!desk.InTransaction());
        }
        QCOMPARE(status.Writes, 0);

        gate.Open();
        script.Clear();
        QVERIFY(RunWrite(q, update, params, texts));
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QVERIFY(script.Shown().isEmpty());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceDesc = 'Phone'"), 1);
    }

    // A link lost inside a unit fails the whole unit: a later step of it never opens a new link
    // and saves on its own.
    void linkLostInsideAUnitSavesNothing()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("a server's own links");
        TADOConnection desk;
        db->Connect(desk);
        TADOQuery q(&desk);
        TMessageScript script;
        const bool saved = RunWriteUnit(q, kUnitPrefix, [&](TCustomADODataSet& unit) {
            ExecBound(unit, "UPDATE qn_ResSource SET ResSourceDesc = 'First' WHERE ResSourceID = '{S1}'", {});
            const int pid = scalar(desk, "SELECT pg_backend_pid()");
            scalar(conn(), QString("SELECT CASE WHEN pg_terminate_backend(%1, 5000) THEN 1 ELSE 0 END").arg(pid));
            try {
                ExecBound(unit, "UPDATE qn_ResSource SET ResSourceDesc = 'Second' WHERE ResSourceID = '{S1}'", {});
            } catch (const EDatabaseError&) {
                // a step that goes on after a failure: its next write must not run on a new link
            }
            RunWrite(unit, "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('{S2}', 'Alone')", {}, InsertTexts());
            return TUnitReport{"Saved"};
        });
        QVERIFY(!saved);
        QCOMPARE(script.Texts(), QStringList{kUnitPrefix + kDatabaseLostText});
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceDesc IN ('First', 'Second', 'Alone')"), 0);
    }

    // A unit whose connection is closed inside its transaction fails the test that did it (the
    // hook every test program has), and nothing of the unit is kept.
    void aConnectionClosedInsideItsUnitFailsTheTest()
    {
#ifndef QT_NO_DEBUG
        QSKIP("a build with assertions stops at the close itself");
#endif
        TADOConnection desk;
        db->Connect(desk);
        TADOQuery q(&desk);
        TMessageScript script;
        QEXPECT_FAIL("", "the unit's connection is closed inside it on purpose", Continue);
        const bool saved = RunWriteUnit(q, kUnitPrefix, [&](TCustomADODataSet& unit) {
            ExecBound(unit, "UPDATE qn_ResSource SET ResSourceDesc = 'Closed' WHERE ResSourceID = '{S1}'", {});
            desk.Close();
            return TUnitReport{"Saved"};
        });
        QVERIFY(!saved);
        QVERIFY(!desk.InTransaction());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_ResSource WHERE ResSourceDesc = 'Closed'"), 0);
    }

    // A save the database cannot take, its disk full or its file not writable, is told in one
    // sentence of the program's own that names the cause and says nothing was saved, in the save's
    // dialog and, for a handler's own statement, as a plain error (never the exception report).
    // Nothing is stored, and the same save goes through once the database takes writes again.
    // SQLite is held to its present size by its page limit on this connection; no test can fill a
    // PostgreSQL server's disk, so a trigger answers the insert with the server's own full-disk code.
    void fullOrReadOnlyDatabaseSavesNothing_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << "full" << kDatabaseFullText;
        QTest::newRow("read-only") << "read-only" << kDatabaseReadOnlyText;
    }
    void fullOrReadOnlyDatabaseSavesNothing()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, text);
        const bool pg = TestBackend::IsPostgres();
        LetterId = "FULL";
        LetterSubject = "Note";
        LetterSalu = "Dear";
        LetterEmailFlag = "N";
        LetterBody = QString(200000, QLatin1Char('x')); // more pages than a full file has left
        const QString insert = "INSERT INTO qn_LETTERS (LetID, LetText) VALUES ('RAW', '" + QString(200000, QLatin1Char('y')) + "')";
        const auto stored = [&] { return scalar(conn(), "SELECT COUNT(*) FROM qn_LETTERS WHERE LetID IN ('FULL', 'RAW')"); };
        if (trouble == "full" && pg) {
            conn().Execute("CREATE FUNCTION qn_disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END $$");
            conn().Execute("CREATE TRIGGER qn_disk_full BEFORE INSERT ON qn_LETTERS FOR EACH ROW EXECUTE FUNCTION qn_disk_full()");
        } else if (trouble == "full") {
            conn().Execute(QString("PRAGMA max_page_count = %1").arg(scalar(conn(), "PRAGMA page_count")));
        } else {
            conn().Execute(pg ? "SET default_transaction_read_only = on" : "PRAGMA query_only = ON");
        }
        TMessageScript script;
        TStatusRecorder status;
        WriteFailed = false;
        InsertLetter();
        const bool saveFailed = WriteFailed;
        const bool handlerEnded = !RunGuarded([&] {
            TADOQuery raw(&conn());
            raw.SetSQL(insert);
            raw.ExecSQL();
        });
        const QList<TMessageRequest> shown = script.Shown();
        if (trouble == "full" && pg) {
            conn().Execute("DROP TRIGGER qn_disk_full ON qn_LETTERS");
            conn().Execute("DROP FUNCTION qn_disk_full()");
        } else if (trouble == "full") {
            conn().Execute("PRAGMA max_page_count = 2147483646");
        } else {
            conn().Execute(pg ? "SET default_transaction_read_only = off" : "PRAGMA query_only = OFF");
        }
        QVERIFY(saveFailed);
        QVERIFY(handlerEnded);
        QCOMPARE(script.Texts(), (QStringList{"Letter Creation problem. Details: " + text, text}));
        for (const TMessageRequest& m : shown)
            QVERIFY(m.Form != TMessageForm::Report);
        QCOMPARE(status.Writes, 0);
        QCOMPARE(stored(), 0);
        QVERIFY(!conn().InTransaction());

        script.Clear();
        InsertLetter();
        QVERIFY(script.Shown().isEmpty());
        QCOMPARE(stored(), 1);
        conn().Execute("DELETE FROM qn_LETTERS WHERE LetID = 'FULL'");
    }

    void writeBehindAnotherDesksLockGetsThePlainMessage()
    {
        const QString sql = "UPDATE qn_ResSource SET ResSourceDesc = :PResSourceDesc WHERE ResSourceID = :PResSourceID";
        const TParamValues params{{"PResSourceDesc", "Phone"}, {"PResSourceID", "{S1}"}};
        const TWriteTexts texts = UpdateTexts("Failure - retry Resource update action");
        auto other = otherDeskWriting();
        TMessageScript script;
        TStatusRecorder status;
        QVERIFY(!RunWrite(mod->ResQuery, sql, params, texts));
        QCOMPARE(script.Texts(), QStringList{texts.ErrorPrefix + kDatabaseBusyText});
        QCOMPARE(status.Writes, 0);
        QVERIFY(!conn().InTransaction());

        other->CommitTrans(); // once the other desk has saved, trying again succeeds
        QVERIFY(RunWrite(mod->ResQuery, sql, params, texts));
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
    }
};

QTEST_MAIN(TestProcedurePattern)
#include "tst_procedurepattern.moc"
