// The data layer against a real database: parameters, row counts, transactions, typed values.
#include "Connection.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DataLink.h"
#include "DbError.h"
#include "TestDb.h"
#include "Unprivileged.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <ctime>

#include <QTest>
#include <QSignalSpy>
#include <memory>
#include <sqlite3.h>

// Runs the data layer's queries, data sets and connections against SQLite or PostgreSQL, whichever
// backend the run is set up for, and checks what callers rely on: bound values, row counts,
// errors, transactions, reads and the prepared statement kept between runs. QTest calls init
// before each test function, and before each row of a data table, so a case gets its own copy of
// the three-row sample table and an open connection; cleanup takes both away again. Cases may
// therefore alter or even drop the table. Functions ending in _data supply the rows that the
// function of the same name fetches. Where the two engines behave differently, a case branches on
// the backend or skips.
class TestDbQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so that it is destroyed before the database it is connected to, the same
    // order cleanup uses.
    std::unique_ptr<TADOConnection> conn;

    // The sample table every case starts from, made once per program and copied per case.
    static void fill(TADOConnection& conn)
    {
        // The INSERT below names just three columns, so SampleCode, SampleAmount, SampleDate and
        // SampleFlag start as NULL in all three rows. Several cases depend on that, such as the
        // count of empty dates and the check that no SampleCode was written.
        conn.Execute("CREATE TABLE qn_Sample (SampleID VARCHAR(40) PRIMARY KEY, SampleDesc VARCHAR(50), SampleCode VARCHAR(10), "
                     "SampleQty INTEGER, SampleAmount NUMERIC(19,4), SampleDate TIMESTAMP, SampleFlag SMALLINT)");
        TADOQuery q(&conn);
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleDesc, SampleQty) VALUES (:PSampleID, :PSampleDesc, :PSampleQty)");
        // Two rows share the text Double, so a condition on SampleDesc can match two rows, one row
        // (Single) or none. Changing these values shifts the expected counts in many cases.
        const char* rows[][2] = {{"A", "Single"}, {"B", "Double"}, {"C", "Double"}};
        // The quantities follow the row order: A gets 1, B gets 2, C gets 3. Later cases look rows
        // up by these numbers and compute from them.
        int qty = 1;
        for (auto& r : rows) {
            q.Parameters.ParamByName("PSampleID").Value = r[0];
            q.Parameters.ParamByName("PSampleDesc").Value = r[1];
            q.Parameters.ParamByName("PSampleQty").Value = qty++;
            q.ExecSQL();
        }
    }

    // Another desk, holding a write transaction on row A until it commits.
    std::unique_ptr<TADOConnection> otherDeskWriting()
    {
        // Opens a second connection to the same database that conn uses and returns it with its
        // transaction still open. The caller owns it and has to commit before another writer can
        // get at row A; until then readers must still see the old text, Single.
        auto other = std::make_unique<TADOConnection>();
        db->Connect(*other);
        other->BeginTrans();
        TADOQuery q(other.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDesc = 'Changing' WHERE SampleID = 'A'");
        q.ExecSQL();
        return other;
    }

private slots:
    void init()
    {
        QN_REQUIRE_BACKEND();
        // Copies the prepared sample instead of filling it anew; fill runs through the layer
        // itself, so an error there shows up before a case starts.
        db = std::make_unique<TTestDatabase>("sample", fill);
        conn = std::make_unique<TADOConnection>();
        db->Connect(*conn);
    }
    void cleanup()
    {
        // The connection goes first, so that nothing is still attached to the database when it is
        // taken away.
        conn.reset();
        db.reset();
    }

    // A database the program may not write to is reported as read-only when it connects, one file
    // it may not even read as unreadable, with what to do; nothing is left behind: once the modes
    // are back it opens as before. Root reads and writes every file: the open runs as another user.
    void aDatabaseItMayNotUseIsToldAsSuch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("told");
        // The text is looked for as a part of the message, so this row can stop before the part
        // that names the database.
        QTest::newRow("read-only") << int(QFile::ReadOwner | QFile::ReadGroup) << "is read-only: Tolvane needs to write to";
        // A mode with the write bit alone: the owner may write the file but not read it. The
        // missing read bit is also how the test function tells this row from the other one.
        QTest::newRow("unreadable") << int(QFile::WriteOwner)
                                    << "cannot be read: the user running Tolvane has no permission to read it. Give that user "
                                       "permission to read and write the file, then try again.";
    }
    void aDatabaseItMayNotUseIsToldAsSuch()
    {
        QFETCH(int, mode);
        QFETCH(QString, told);
        const bool unreadable = !(mode & QFile::ReadOwner);
        QString file;
        std::unique_ptr<TUnprivileged> asUser;
        if (TestBackend::IsPostgres()) {
            if (unreadable)
                QSKIP("a server's database is no file the desk reads");
            // A database-wide default applies to sessions started afterwards. The one behind conn
            // is already running and stays writable, which is why it can take the setting back
            // further down, while the new connection is met by it.
            conn->Execute("ALTER DATABASE " + db->ServerDatabaseName() + " SET default_transaction_read_only = on");
        } else {
            file = ParseConnectionPairs(db->ConnectionPairs()).DataSource;
            // Permissions are checked when a file is opened, so a handle held from before would
            // not feel the new mode. Closing the connection also lets SQLite remove its log file,
            // which the check for a leftover -wal file counts on.
            conn->Close();
            QFile::setPermissions(file, QFile::Permissions(mode));
            asUser = std::make_unique<TUnprivileged>(QStringList{QFileInfo(file).absolutePath(), file});
            // Without this test a user such as root would open the file whatever its mode, and the
            // case would fail for the wrong reason. The user and the mode are put back before
            // QSKIP, because that macro returns from the function.
            if (!TUnprivileged::ModesBind()) {
                asUser.reset();
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                QSKIP("file modes do not bind this user, and no other user can be taken");
            }
        }
        TADOConnection other;
        // The pairs are set directly and Open is called in the try block, so the refusal is caught
        // as the connection itself reports it. Should Open succeed, error stays empty and the text
        // check below fails.
        other.ConnectionString = db->ConnectionPairs();
        QString error;
        try {
            other.Open();
        } catch (const EDatabaseError& e) {
            error = e.Message;
        }
        // Ends the change of user before anything is checked or restored: the mode is put back and
        // the file opened again as the test's own user.
        asUser.reset();
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY(!other.Connected());
        if (TestBackend::IsPostgres()) {
            conn->Execute("ALTER DATABASE " + db->ServerDatabaseName() + " RESET default_transaction_read_only");
        } else {
            // A refused open must not leave a log file beside the database. This is looked at
            // before the mode is restored and before the second Open, which may create one itself.
            QVERIFY(!QFileInfo::exists(file + "-wal"));
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
        // The same object is opened again with no setup in between, so a failed Open must leave it
        // usable. The update then proves that the database can be written, not just read.
        other.Open();
        other.Execute("UPDATE qn_Sample SET SampleQty = 9 WHERE SampleID = 'A'");
    }

    // Values are bound once and have to serve ExecSQL, Open and a second Open after Close. The two
    // rows with Double are B and C, and the ordering puts B first. The text read back at the end
    // must still hold the named placeholder, whatever is sent to the engine.
    void parametersSurviveExecAndOpen()
    {
        TADOQuery q(conn.get());
        q.SetSQL("SELECT SampleID FROM qn_Sample WHERE SampleDesc = :PSampleDesc ORDER BY SampleID");
        q.Parameters.ParamByName("PSampleDesc").Value = "Double";
        q.ExecSQL();
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.FieldByName("SampleID").AsString(), QString("B"));
        q.Close();
        q.Open(); // the caller re-opens later with the same values
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.SQL(), QString("SELECT SampleID FROM qn_Sample WHERE SampleDesc = :PSampleDesc ORDER BY SampleID"));
    }

    // A field is found by name in any letter case among the columns of the statement read last,
    // read whole or in blocks, the first of a repeated name.
    void fieldsAreFoundInTheColumnsReadLast()
    {
        TADOQuery q(conn.get());
        q.SetSQL("SELECT SampleID, SampleDesc FROM qn_Sample ORDER BY SampleID");
        q.Open();
        QCOMPARE(q.FieldIndex("sampledesc"), 1);
        QCOMPARE(q.FieldByName("SAMPLEID").AsString(), QString("A"));
        q.Close();
        // The columns change places, so an index remembered from the first statement would put
        // SampleDesc at 1 instead of 0. SampleID now appears at 1 and, in another letter case, at
        // 2; the lookup has to give 1.
        q.SetSQL("SELECT SampleDesc, SampleID, SampleID AS sampleid FROM qn_Sample ORDER BY SampleID");
        q.SetBlockRows(1);
        q.Open();
        QCOMPARE(q.FieldIndex("SampleDesc"), 0);
        QCOMPARE(q.FieldIndex("sampleID"), 1);
        QCOMPARE(q.FieldByName("SampleID").AsString(), QString("A"));
        // FieldIndex answers -1 for an unknown name, where FieldByName throws. Callers that only
        // want to know whether a column exists use the index.
        QCOMPARE(q.FieldIndex("Missing"), -1);
    }

    // The expected number tells two cases apart that are easy to mix up: 0 is a write that matched
    // no row, -1 is a statement that has no count of changed rows, such as a SELECT.
    void rowsAffected_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("expected");
        QTest::newRow("update two") << "UPDATE qn_Sample SET SampleQty = 9 WHERE SampleDesc = :PSampleDesc" << "Double" << 2;
        QTest::newRow("delete one") << "DELETE FROM qn_Sample WHERE SampleDesc = :PSampleDesc" << "Single" << 1;
        QTest::newRow("no match") << "UPDATE qn_Sample SET SampleQty = 9 WHERE SampleDesc = :PSampleDesc" << "Suite" << 0;
        QTest::newRow("select") << "SELECT * FROM qn_Sample WHERE SampleDesc = :PSampleDesc" << "Double" << -1;
    }
    void rowsAffected()
    {
        QFETCH(QString, sql);
        QFETCH(QString, desc);
        QFETCH(int, expected);
        // A preceding write must not leak its count into a select.
        TADOQuery before(conn.get());
        // Touches all three rows without changing a value. Were its count carried over, the select
        // row would report 3 in place of -1.
        before.SetSQL("UPDATE qn_Sample SET SampleQty = SampleQty");
        before.ExecSQL();
        QCOMPARE(before.RowsAffected(), 3);

        TADOQuery q(conn.get());
        q.SetSQL(sql);
        q.Parameters.ParamByName("PSampleDesc").Value = desc;
        q.ExecSQL();
        QCOMPARE(q.RowsAffected(), expected);
        // A SELECT can be run by ExecSQL or by Open; both ways must answer -1.
        if (expected == -1) {
            q.Open();
            QCOMPARE(q.RowsAffected(), -1);
        }
    }

    // One insert and one delete are undone together, so the check can see both directions: D must
    // be missing and A must be back. Looking at the identifiers instead of a count matters here,
    // because one row added and one removed would also leave three.
    void rollbackLeavesNothing()
    {
        conn->BeginTrans();
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleDesc) VALUES (:PSampleID, :PSampleDesc)");
        q.Parameters.ParamByName("PSampleID").Value = "D";
        q.Parameters.ParamByName("PSampleDesc").Value = "Suite";
        q.ExecSQL();
        q.SetSQL("DELETE FROM qn_Sample WHERE SampleID = :PSampleID");
        q.Parameters.ParamByName("PSampleID").Value = "A";
        q.ExecSQL();
        conn->RollbackTrans();
        QVERIFY(!conn->InTransaction());

        TADOQuery check(conn.get());
        check.SetSQL("SELECT SampleID FROM qn_Sample ORDER BY SampleID");
        check.Open();
        QStringList ids;
        for (; !check.Eof(); check.Next())
            ids << check.FieldByName("SampleID").AsString();
        QCOMPARE(ids, QStringList({"A", "B", "C"}));
    }

    // The insert of E succeeds before the duplicate key A fails. PostgreSQL refuses further
    // statements in such a transaction until it is ended, so RollbackTrans must still work there.
    // A count of 4 would mean that E survived.
    void failedStatementInsideTransactionRollsBack()
    {
        conn->BeginTrans();
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleDesc) VALUES (:PSampleID, :PSampleDesc)");
        q.Parameters.ParamByName("PSampleID").Value = "E";
        q.Parameters.ParamByName("PSampleDesc").Value = "New";
        q.ExecSQL();
        q.Parameters.ParamByName("PSampleID").Value = "A"; // duplicate key
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.ExecSQL());
        conn->RollbackTrans();
        TADOQuery check(conn.get());
        check.SetSQL("SELECT COUNT(*) AS N FROM qn_Sample");
        check.Open();
        QCOMPARE(check.FieldByName("N").AsInteger(), 3);
    }

    void failedCommitEndsTheTransaction()
    {
        // A constraint checked only at COMMIT makes the commit itself fail.
        if (conn->Backend() == TDbBackend::SQLite)
            conn->Execute("PRAGMA foreign_keys = ON");
        conn->Execute("CREATE TABLE qn_Parent (ParentID INTEGER PRIMARY KEY)");
        // The deferred reference lets the insert of 7 pass although qn_Parent is empty; the
        // violation comes up at COMMIT. A reference checked at once would make the insert throw
        // and leave CommitTrans untested.
        conn->Execute("CREATE TABLE qn_Child (ChildParentID INTEGER REFERENCES qn_Parent (ParentID) DEFERRABLE INITIALLY DEFERRED)");
        conn->BeginTrans();
        conn->Execute("INSERT INTO qn_Child (ChildParentID) VALUES (7)");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, conn->CommitTrans());
        // SQLite keeps the transaction open when COMMIT fails over a deferred key, while
        // PostgreSQL rolls it back by itself. The layer has to end it in both cases, or the
        // BeginTrans that follows would find one still running.
        QVERIFY(!conn->InTransaction());
        conn->BeginTrans(); // the connection is usable again
        conn->CommitTrans();
        TADOQuery q(conn.get());
        q.SetSQL("SELECT COUNT(*) AS N FROM qn_Child");
        q.Open();
        QCOMPARE(q.FieldByName("N").AsInteger(), 0);
    }

    void failedStatementFailsTheTransaction_data()
    {
        QTest::addColumn<bool>("throughTheLayer");
        QTest::newRow("error seen by the layer") << true;
        QTest::newRow("error the server alone saw") << false;
    }
    // A transaction with a failed statement must not be committed in part, even when the caller
    // swallowed the error. E is inserted first, so a commit that went through would leave it
    // behind and the count would be 1 instead of 0.
    void failedStatementFailsTheTransaction()
    {
        QFETCH(bool, throughTheLayer);
        // SQLite keeps a transaction going after a failed statement; only PostgreSQL aborts it
        // on its own, so a failure the layer never saw can only be told from the server.
        if (!throughTheLayer && conn->Backend() == TDbBackend::SQLite)
            QSKIP("SQLite reports every failure through the layer");
        conn->BeginTrans();
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleDesc) VALUES (:PSampleID, :PSampleDesc)");
        q.Parameters.ParamByName("PSampleID").Value = "E";
        q.Parameters.ParamByName("PSampleDesc").Value = "New";
        q.ExecSQL();
        if (throughTheLayer) {
            q.Parameters.ParamByName("PSampleID").Value = "A"; // duplicate key, the error swallowed
            // The duplicate key fails inside ExecSQL and the test carries on, as a careless caller
            // would. The layer has to remember the failure by itself; on SQLite the engine would
            // let the earlier insert be committed.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.ExecSQL());
            QVERIFY(conn->TransactionFailed());
        } else {
            // Runs on the connection's own session but goes past TADOQuery, so the layer is not
            // told of the error.
            QSqlQuery raw(conn->Database());
            QVERIFY(!raw.exec("SELECT * FROM qn_NoSuchTable"));
        }
        // PostgreSQL answers COMMIT in an aborted transaction with a rollback and no error.
        // CommitTrans must turn that into an exception, or the caller would believe the data was
        // saved.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, conn->CommitTrans());
        QVERIFY(!conn->InTransaction());

        TADOQuery check(conn.get());
        check.SetSQL("SELECT COUNT(*) AS N FROM qn_Sample WHERE SampleID = 'E'");
        check.Open();
        QCOMPARE(check.FieldByName("N").AsInteger(), 0);
        conn->BeginTrans(); // the next transaction starts clean
        // The query that failed is used again with only a new key; its text and the description
        // New are still set. That shows the failure mark does not stick to the query or the
        // connection.
        q.Parameters.ParamByName("PSampleID").Value = "F";
        q.ExecSQL();
        conn->CommitTrans();
        check.SetSQL("SELECT COUNT(*) AS N FROM qn_Sample WHERE SampleID = 'F'");
        check.Open();
        QCOMPARE(check.FieldByName("N").AsInteger(), 1);
    }

    // With the link gone there is nothing to roll back on, yet RollbackTrans has to return without
    // an exception and clear the transaction state. Otherwise an error handler calling it would
    // throw a second error, and the same connection object could not start a transaction after
    // being connected again.
    void rollbackAfterTheLinkWasLost()
    {
        conn->BeginTrans();
        conn->Database().close(); // the link goes while the transaction is open
        conn->RollbackTrans();
        QVERIFY(!conn->InTransaction());
        db->Connect(*conn);
        conn->BeginTrans();
        conn->CommitTrans();
    }

    void readerDoesNotWaitForAWriter()
    {
        // Holds an uncommitted change of row A to Changing. The reader must get the committed
        // text, Single, without waiting for the writer.
        auto writer = otherDeskWriting();

        TADOConnection reader;
        reader.BusyTimeout = 200; // a reader that waited would fail here instead of passing
        db->Connect(reader);
        // BeginReadTrans stands here because BeginTrans takes the write lock on SQLite and would
        // run into the other desk. The CommitTrans below ends the read transaction too.
        reader.BeginReadTrans();
        TADOQuery r(&reader);
        r.SetSQL("SELECT SampleDesc FROM qn_Sample WHERE SampleID = 'A'");
        r.Open();
        QCOMPARE(r.FieldByName("SampleDesc").AsString(), QString("Single"));
        reader.CommitTrans();
        writer->CommitTrans();
    }

    void writerBehindAHeldLockGetsThePlainMessage()
    {
        auto holder = otherDeskWriting();

        TADOConnection desk;
        // Set before connecting and kept short, so that the wait for the lock ends quickly in an
        // error.
        desk.BusyTimeout = 200;
        db->Connect(desk);
        TADOQuery q(&desk);
        q.SetSQL("UPDATE qn_Sample SET SampleQty = 6 WHERE SampleID = 'A'");
        try {
            // Begin and update both stand inside the try, since the engine decides which of them
            // meets the lock. Either way the caller must get the same exception, with Busy set and
            // the fixed text.
            desk.BeginTrans(); // SQLite waits here, PostgreSQL at the row
            q.ExecSQL();
            desk.CommitTrans();
            QFAIL("the write went through a held lock");
        } catch (const EDatabaseError& e) {
            QVERIFY(e.Busy);
            QCOMPARE(e.Message, kDatabaseBusyText);
        }
        // Must be accepted in both states the failure can leave: on SQLite BeginTrans itself
        // failed and no transaction was started, on PostgreSQL one is open and aborted.
        desk.RollbackTrans();
        holder->CommitTrans();
        desk.BeginTrans(); // and once the lock is gone it goes through
        // The same query object runs again with nothing set anew, so a refused attempt must leave
        // it ready for a retry once the holder has committed.
        q.ExecSQL();
        desk.CommitTrans();
        QCOMPARE(q.RowsAffected(), 1);
    }

    void errorTextIsTheMessageLineOnly()
    {
        // A failing statement whose other values include a secret: the server may echo the
        // statement with its values after the message line.
        TADOQuery q(conn.get());
        // SampleQty is an INTEGER column and x1 is no number, while the second value is ordinary
        // text. The message may complain about the first but must not carry the second, and a line
        // break would show that more than the message line was passed on.
        q.SetSQL("SELECT SampleID FROM qn_Sample WHERE SampleQty = :PSampleQty AND SampleDesc = :PSecret");
        q.Parameters.ParamByName("PSampleQty").Value = "x1";
        q.Parameters.ParamByName("PSecret").Value = "hunter2-card-4111";
        try {
            q.Open();
        } catch (const EDatabaseError& e) {
            QVERIFY(!e.Message.isEmpty());
            QVERIFY2(!e.Message.contains("hunter2"), qPrintable(e.Message));
            QVERIFY2(!e.Message.contains('\n'), qPrintable(e.Message));
        }
    }

    // SQLite's own change counter is left as it was by a schema statement and would still say 3
    // from the update before. The layer has to report -1 for a statement that changes no rows,
    // even on a query object that has just counted some.
    void rowsAffectedAfterSchemaStatementIsNotStale()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleQty = SampleQty");
        q.ExecSQL();
        QCOMPARE(q.RowsAffected(), 3);
        q.SetSQL("CREATE INDEX ix_qn_sample_desc ON qn_Sample (SampleDesc)");
        q.ExecSQL();
        QCOMPARE(q.RowsAffected(), -1);
    }

    void commentsHoldNoParameters()
    {
        TADOQuery q(conn.get());
        // Each kind of comment hides a word that looks like a placeholder, and the first also
        // holds quotes, which must not be taken for the start of a text literal. The line break
        // ends the second comment, so PSampleID after it is the one real parameter.
        q.SetSQL("SELECT SampleID /* :PNotAParameter, 'it''s' */ FROM qn_Sample -- :PNorThis\n WHERE SampleID = :PSampleID");
        QCOMPARE(q.Parameters.Count(), 1);
        q.Parameters.ParamByName("PSampleID").Value = "B";
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
    }

    void refreshKeepsTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("current");
        // Deleting A moves C from the third place to the second, so the record has to be found
        // again by its content, not by its position. When C itself is deleted, the data set falls
        // back to the first row, A.
        QTest::newRow("current row still there") << "A" << "C";
        QTest::newRow("current row gone") << "C" << "A";
    }
    void refreshKeepsTheCurrentRecord()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, current);
        TADODataSet ds(conn.get());
        TDataSource src(&ds);
        ds.SetCommandText("SELECT SampleID, SampleDesc FROM qn_Sample ORDER BY SampleID");
        ds.Open();
        // Makes C the current record before the deletion. The deletion runs through a separate
        // query, so the data set learns of it only at Requery.
        QVERIFY(ds.Locate("SampleID", "C"));
        TADOQuery del(conn.get());
        del.SetSQL("DELETE FROM qn_Sample WHERE SampleID = :PSampleID");
        del.Parameters.ParamByName("PSampleID").Value = deleted;
        del.ExecSQL();
        // Attached after Open and Locate, so that it counts just the resets caused by Requery.
        // Views on the model should be rebuilt once for a refresh, not once for closing and again
        // for opening.
        QSignalSpy resets(&src, &QAbstractItemModel::modelReset);
        ds.Requery();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(ds.RecordCount(), 2);
        QCOMPARE(ds.FieldByName("SampleID").AsString(), current);
    }

    // Each row binds one value to one column of row B and says how it must read back, or that it
    // must be refused with the row left as it was. Both engines have to agree. SQLite on its own
    // keeps to neither column lengths nor number ranges, so the layer must enforce them.
    void valuesByColumnType_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("zone");   // the desk's time zone for this row; empty keeps the test's
        QTest::addColumn<QString>("stored"); // AsString read back; "<null>" a NULL; "<refused>" an error naming the column
        QTest::newRow("NULL date") << "SampleDate" << QVariant() << "" << "<null>";
        QTest::newRow("NULL typed as a date") << "SampleDate" << QVariant(QMetaType::fromType<QDate>()) << "" << "<null>";
        // In Berlin the clock jumps from 02:00 to 03:00 on that day, so 02:30 does not exist
        // there. The value must be stored as written; a conversion through local time would move
        // it by an hour.
        QTest::newRow("DST-gap date-time") << "SampleDate" << QVariant(QDateTime(QDate(2026, 3, 29), QTime(2, 30)))
                                           << "Europe/Berlin" << "2026-03-29 02:30:00.000";
        // In Havana the clock jumps at midnight on that day, so the date has no 00:00 in local
        // time. A plain date must still be stored as midnight.
        QTest::newRow("midnight date where DST starts at midnight") << "SampleDate" << QVariant(QDate(2026, 3, 8))
                                                                    << "America/Havana" << "2026-03-08 00:00:00.000";
        // Qt holds an impossible date as the empty one, which is what a NULL date reads as.
        QTest::newRow("invalid date") << "SampleDate" << QVariant(QDate(2026, 2, 30)) << "" << "<null>";
        // Unlike the empty date-time in the next row, this one carries a time, 10:00, without a
        // valid date. It is broken and not empty, so storing NULL would lose the mistake silently.
        QTest::newRow("invalid date-time") << "SampleDate" << QVariant(QDateTime(QDate(2026, 2, 30), QTime(10, 0))) << "" << "<refused>";
        QTest::newRow("an empty date-time, as a NULL date reads") << "SampleDate" << QVariant(QDateTime()) << "" << "<null>";
        QTest::newRow("an empty date, as a NULL date reads with AsDate") << "SampleDate" << QVariant(QDate()) << "" << "<null>";
        QTest::newRow("text that looks like a date") << "SampleDesc" << QVariant("2026-03-29T10:00") << "" << "2026-03-29T10:00";
        QTest::newRow("regional number into NUMERIC") << "SampleAmount" << QVariant("1,234.50") << "" << "<refused>";
        QTest::newRow("empty text into NUMERIC") << "SampleAmount" << QVariant("") << "" << "<refused>";
        // The sum is 0.30005, half a unit past the fourth place, and has to go up to 0.3001. The
        // row with -2.00015 checks the same on the negative side, where rounding away from zero
        // gives -2.0002.
        QTest::newRow("money rounded to four places") << "SampleAmount" << QVariant(0.1 + 0.2 + 0.00005) << "" << "0.3001";
        QTest::newRow("an unreadable amount (NaN) into NUMERIC") << "SampleAmount" << QVariant(qQNaN()) << "" << "<refused>";
        QTest::newRow("1e+20 into NUMERIC(19,4)") << "SampleAmount" << QVariant(1e20) << "" << "<refused>";
        // NUMERIC(19,4) leaves 19 - 4 = 15 digits before the point. This number has 16, so it
        // cannot fit although it has no fraction.
        QTest::newRow("16 digits as an integer") << "SampleAmount" << QVariant(qlonglong(1000000000000000)) << "" << "<refused>";
        QTest::newRow("11 characters into VARCHAR(10)") << "SampleCode" << QVariant("ABCDEFGHIJK") << "" << "<refused>";
        // The first letter takes two bytes in UTF-8, making 11 bytes for 10 characters. The limit
        // counts characters, so the text has to be accepted.
        QTest::newRow("10 characters fit") << "SampleCode" << QVariant("ÄBCDEFGHIJ") << "" << "ÄBCDEFGHIJ";
        QTest::newRow("a fraction into INTEGER") << "SampleQty" << QVariant(2.5) << "" << "<refused>";
        QTest::newRow("a fraction as text into INTEGER") << "SampleQty" << QVariant("4.5") << "" << "<refused>";
        QTest::newRow("a whole double into INTEGER") << "SampleQty" << QVariant(3.0) << "" << "3";
        // A leading blank does not stop text from being read as a number, whereas empty text is
        // refused further up and is not taken for 0 or NULL.
        QTest::newRow("a number as text into INTEGER") << "SampleQty" << QVariant(" 42") << "" << "42";
        // An INTEGER ends at 2,147,483,647, so 3,000,000,000 is too large. The next row stores the
        // lowest value, -2,147,483,648, to show that the limit itself is still allowed.
        QTest::newRow("INTEGER beyond its range") << "SampleQty" << QVariant(qlonglong(3000000000)) << "" << "<refused>";
        QTest::newRow("INTEGER at its lowest") << "SampleQty" << QVariant(qlonglong(-2147483648LL)) << "" << "-2147483648";
        // A SMALLINT ends at 32,767: 40,000 is refused here, and the highest value is accepted in
        // the next row.
        QTest::newRow("SMALLINT beyond its range") << "SampleFlag" << QVariant(40000) << "" << "<refused>";
        QTest::newRow("SMALLINT at its highest") << "SampleFlag" << QVariant(32767) << "" << "32767";
        QTest::newRow("infinity into NUMERIC") << "SampleAmount" << QVariant(qInf()) << "" << "<refused>";
        QTest::newRow("minus infinity into NUMERIC") << "SampleAmount" << QVariant(-qInf()) << "" << "<refused>";
        QTest::newRow("infinity into INTEGER") << "SampleQty" << QVariant(qInf()) << "" << "<refused>";
        QTest::newRow("text with more places than NUMERIC(19,4)") << "SampleAmount" << QVariant("1.23456") << "" << "1.2346";
        QTest::newRow("a negative amount rounded away from zero") << "SampleAmount" << QVariant(-2.00015) << "" << "-2.0002";
        QTest::newRow("text date into TIMESTAMP") << "SampleDate" << QVariant("2026-03-29") << "" << "2026-03-29 00:00:00.000";
        QTest::newRow("text date-time into TIMESTAMP") << "SampleDate" << QVariant("2026-03-29T10:15") << "" << "2026-03-29 10:15:00.000";
        QTest::newRow("text that is no date into TIMESTAMP") << "SampleDate" << QVariant("tomorrow") << "" << "<refused>";
        QTest::newRow("an impossible date as text") << "SampleDate" << QVariant("2026-02-30") << "" << "<refused>";
        QTest::newRow("empty text into TIMESTAMP") << "SampleDate" << QVariant("") << "" << "<refused>";
    }
    void valuesByColumnType()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, zone);
        QFETCH(QString, stored);
        const QByteArray previousZone = qgetenv("TZ");
        // The checking macros return early on failure, so the zone is put back by a guard that
        // runs at each way out; otherwise one failed row would change the local time of the cases
        // after it. tzset makes the C library take up the changed variable.
        auto restoreZone = qScopeGuard([&] { qputenv("TZ", previousZone); tzset(); });
        if (!zone.isEmpty()) {
            qputenv("TZ", zone.toUtf8());
            tzset();
        }
        TADOQuery before(conn.get());
        // A column name cannot be bound as a parameter, so it is joined into the text. It comes
        // from the table of cases above.
        before.SetSQL("SELECT " + column + " FROM qn_Sample WHERE SampleID = 'B'");
        before.Open();
        // Taken before the update, so that a refused value can be shown to have left the row
        // alone. For row B that is 2 in SampleQty and NULL in the other columns where a value is
        // refused.
        const QVariant was = before.FieldByName(column).Value;
        before.Close();
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET " + column + " = :PValue WHERE SampleID = 'B'");
        q.Parameters.ParamByName("PValue").Value = value;
        if (stored == "<refused>") {
            try {
                q.ExecSQL();
                QFAIL("the value was stored");
            } catch (const EDatabaseError& e) {
                // For the number and text columns the message has to name the column, so that the
                // user knows which entry to correct. Date refusals only have to raise the
                // exception.
                if (column != "SampleDate")
                    QVERIFY2(e.Message.contains(column), qPrintable(e.Message));
            }
        } else {
            q.ExecSQL();
            QCOMPARE(q.RowsAffected(), 1);
        }
        TADOQuery r(conn.get());
        r.SetSQL("SELECT " + column + " FROM qn_Sample WHERE SampleID = 'B'");
        r.Open();
        const TField f = r.FieldByName(column);
        if (stored == "<null>") {
            QVERIFY(f.IsNull());
        } else if (stored == "<refused>") {
            QCOMPARE(f.Value, was); // the row keeps what it held
        } else {
            QVERIFY(!f.IsNull());
            QCOMPARE(f.AsString(), stored);
            // A date must be converted the same way when it is compared as when it is stored, or a
            // row saved with it could not be found by it. Values given as text are left out of
            // this second search.
            if (column == "SampleDate" && value.typeId() != QMetaType::QString) { // the same value bound again finds the row
                r.SetSQL("SELECT SampleID FROM qn_Sample WHERE SampleDate = :PValue");
                r.Parameters.ParamByName("PValue").Value = value;
                r.Open();
                QCOMPARE(r.RecordCount(), 1);
            }
        }
    }

    // What the column cannot hold is refused naming the field however the value gets there, also
    // when the statement computes it; the same text on both engines.
    void computedValuesAreCheckedAgainstTheirColumn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");   // :PValue, where the statement has it
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::addColumn<QString>("column");  // read back from the row written ('B' or 'AX')
        QTest::addColumn<QString>("stored");
        // The refusals are compared with the whole message, so the wording is part of what both
        // engines must agree on.
        const QString amount = "The field SampleAmount takes a number.";
        const QString code = "The field SampleCode holds at most 10 characters.";
        // COALESCE stands between the value and the column, so the value cannot be judged by the
        // column it is bound to; the result has to be checked where it is written. The empty text
        // expected at the end is how the NULL still in row B reads.
        QTest::newRow("regional number inside an expression")
            << "UPDATE qn_Sample SET SampleAmount = COALESCE(:PValue, 0) WHERE SampleID = 'B'" << "1,234.50" << amount
            << "SampleAmount" << "";
        QTest::newRow("text column copied into NUMERIC")
            << "INSERT INTO qn_Sample (SampleID, SampleAmount) SELECT SampleID || 'X', SampleDesc FROM qn_Sample WHERE SampleID = 'A'"
            << "" << amount << "SampleAmount" << "<none>";
        // Nine characters are bound and the statement adds two, making 11. The bound value alone
        // would fit into the ten allowed.
        QTest::newRow("11 characters built from a shorter value")
            << "UPDATE qn_Sample SET SampleCode = :PValue || '-1' WHERE SampleID = 'B'" << "ABCDEFGHI" << code << "SampleCode" << "";
        QTest::newRow("too long text copied")
            << "INSERT INTO qn_Sample (SampleID, SampleCode) SELECT SampleID || 'X', SampleDesc || ' and more' FROM qn_Sample "
               "WHERE SampleID = 'A'"
            << "" << code << "SampleCode" << "<none>";
        // With no column list the target is known only by position: the third value, Single and
        // more, has 15 characters and lands in SampleCode.
        QTest::newRow("too long text copied without a column list")
            << "INSERT INTO qn_Sample SELECT SampleID || 'X', SampleDesc, SampleDesc || ' and more', SampleQty, SampleAmount, "
               "SampleDate, SampleFlag FROM qn_Sample WHERE SampleID = 'A'"
            << "" << code << "SampleCode" << "<none>";
        // DO NOTHING is meant for key conflicts, and there is none here, as AX does not exist yet.
        // The clause must not turn the refusal into a silent skip.
        QTest::newRow("too long text bound into an upsert")
            << "INSERT INTO qn_Sample (SampleID, SampleCode) VALUES ('AX', :PValue) ON CONFLICT DO NOTHING" << "ABCDEFGHIJK"
            << code << "SampleCode" << "<none>";
        // The opposite case: 11 characters are bound but SUBSTR cuts them to 10. Refusing by the
        // length of the bound value would be wrong.
        QTest::newRow("an expression that fits") << "UPDATE qn_Sample SET SampleCode = SUBSTR(:PValue, 1, 10) WHERE SampleID = 'B'"
                                                 << "ABCDEFGHIJK" << "" << "SampleCode" << "ABCDEFGHIJ";
        // Row A holds the quantity 1, so 1 * 2.5 gives 2.5. A computed number must pass as easily
        // as a bound one.
        QTest::newRow("a number computed from numbers")
            << "INSERT INTO qn_Sample (SampleID, SampleAmount) SELECT SampleID || 'X', SampleQty * 2.5 FROM qn_Sample WHERE SampleID = 'A'"
            << "" << "" << "SampleAmount" << "2.5";
    }
    void computedValuesAreCheckedAgainstTheirColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TADOQuery q(conn.get());
        q.SetSQL(sql);
        // Several of the statements take all their values from the table and have no PValue, so
        // its presence is asked first.
        if (q.Parameters.FindParam("PValue"))
            q.Parameters.ParamByName("PValue").Value = value;
        if (refusal.isEmpty()) {
            q.ExecSQL();
        } else {
            try {
                q.ExecSQL();
                QFAIL("the value was stored");
            } catch (const EDatabaseError& e) {
                // Without a column list PostgreSQL knows the field only in lower case.
                QVERIFY2(e.Message.compare(refusal, Qt::CaseInsensitive) == 0, qPrintable(e.Message));
                // Letter case must match too, except in the one row where the engine can only
                // supply the folded name.
                if (QByteArray(QTest::currentDataTag()) != "too long text copied without a column list")
                    QCOMPARE(e.Message, refusal);
            }
        }
        TADOQuery r(conn.get());
        r.SetSQL("SELECT " + column + " FROM qn_Sample WHERE SampleID = :PSampleID");
        // The INSERT statements write a new key, AX, by appending X to A or by naming it; the
        // updates work on B. A refused insert must leave no row, a refused update a row with its
        // old value.
        r.Parameters.ParamByName("PSampleID").Value = sql.startsWith("INSERT") ? "AX" : "B";
        r.Open();
        if (stored == "<none>") {
            QCOMPARE(r.RecordCount(), 0);
        } else {
            QCOMPARE(r.RecordCount(), 1);
            QCOMPARE(r.FieldByName(column).AsString(), stored);
        }
    }

    // The column checks follow the table through the ways a schema statement can be written, and a
    // database made before them gets them when it is opened.
    void schemaChangesKeepTheColumnChecks_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("reopen");
        const QString columns = " (ThingID VARCHAR(10), ThingQty INTEGER)";
        // The check was made for qn_Old and has to work under the new name, including the field
        // name it reports.
        QTest::newRow("renamed table") << QStringList{"CREATE TABLE qn_Old" + columns, "ALTER TABLE qn_Old RENAME TO qn_Thing"}
                                       << "qn_Thing" << false;
        // Unquoted names are folded to lower case by PostgreSQL, so the quoted lower-case name
        // here means the same table that later statements reach without quotes.
        QTest::newRow("quoted name") << QStringList{"CREATE TABLE \"qn_thing\"" + columns} << "qn_thing" << false;
        // The statement has to be recognised as a CREATE TABLE behind a line comment and a block
        // comment, or the new table would get no checks.
        QTest::newRow("leading comment") << QStringList{"-- stock counts\n/* one row a thing */ CREATE TABLE qn_Thing" + columns}
                                         << "qn_Thing" << false;
        QTest::newRow("made before the checks") << QStringList{"CREATE TABLE qn_Thing" + columns} << "qn_Thing" << true;
    }
    void schemaChangesKeepTheColumnChecks()
    {
        QFETCH(QStringList, schema);
        QFETCH(QString, table);
        QFETCH(bool, reopen);
        for (const QString& statement : schema)
            conn->Execute(statement);
        if (reopen) {
            if (conn->Backend() == TDbBackend::SQLite) {
                // On SQLite the checks are triggers named after the table in lower case. Dropping
                // them through a plain QSqlQuery leaves the layer unaware and gives the state of
                // an older database. The query lives only in this block, so it is gone before the
                // connection closes.
                QSqlQuery drop(conn->Database());
                QVERIFY(drop.exec("DROP TRIGGER qn_fit_qn_thing_insert"));
                QVERIFY(drop.exec("DROP TRIGGER qn_fit_qn_thing_update"));
            }
            conn->Close();
            // Connecting has to put the missing checks back; the insert of a text below fails only
            // if it did.
            db->Connect(*conn);
        }
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO " + table + " (ThingID, ThingQty) SELECT 'A', SampleDesc FROM qn_Sample WHERE SampleID = 'A'");
        try {
            q.ExecSQL();
            QFAIL("text was stored in a number column");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message.compare("The field ThingQty takes a number.", Qt::CaseInsensitive) == 0, qPrintable(e.Message));
        }
        // The same shape of statement with a number, 1, must still go through, which shows that
        // the check judges the value and does not refuse computed values as such.
        q.SetSQL("INSERT INTO " + table + " (ThingID, ThingQty) SELECT 'B', SampleQty FROM qn_Sample WHERE SampleID = 'A'");
        q.ExecSQL();
        QCOMPARE(q.RowsAffected(), 1);
    }

    // SQLite's built-in UPPER changes ASCII letters only, so a search without regard to letter
    // case would miss names with an umlaut. The trailing blank is removed by TRIM for the
    // comparison but must survive in the Folded column, which does not trim.
    void upperFoldsEveryLetter()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDesc = :PSampleDesc WHERE SampleID = 'C'");
        q.Parameters.ParamByName("PSampleDesc").Value = "müller ";
        q.ExecSQL();
        q.SetSQL("SELECT SampleID, UPPER(SampleDesc) AS Folded FROM qn_Sample WHERE UPPER(TRIM(SampleDesc)) = UPPER(TRIM(:PName))");
        q.Parameters.ParamByName("PName").Value = "MÜLLER";
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("SampleID").AsString(), QString("C"));
        QCOMPARE(q.FieldByName("Folded").AsString(), QString("MÜLLER "));
        // Plain ASCII takes a shorter way on SQLite: only a to z change.
        q.SetSQL("SELECT UPPER(:PText) AS Folded, UPPER(:PEmpty) AS Empty");
        // The braces and the tilde come directly after z in ASCII, so a range that reached one
        // character too far would change them. Quote, hyphen and digits must stay as they are.
        q.Parameters.ParamByName("PText").Value = "o'brien-smith {ab12} ~z";
        q.Parameters.ParamByName("PEmpty").Value = "";
        q.Open();
        QCOMPARE(q.FieldByName("Folded").AsString(), QString("O'BRIEN-SMITH {AB12} ~Z"));
        QCOMPARE(q.FieldByName("Empty").AsString(), QString());
    }

    void fieldByNameIgnoresLetterCase()
    {
        TADOQuery q(conn.get());
        q.SetSQL("SELECT SampleID, SampleDesc FROM qn_Sample WHERE SampleID = :PSampleID");
        // Parameters are found without regard to letter case as well, here in all lower case
        // against PSampleID in the text.
        q.Parameters.ParamByName("psampleid").Value = "A";
        q.Open();
        QCOMPARE(q.FieldByName("SAMPLEDESC").AsString(), QString("Single"));
        QCOMPARE(q.FieldByName("sampledesc").AsString(), QString("Single"));
        // A misspelt field name must raise an error, as a quietly empty value would look like
        // missing data.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName("NoSuchField"));
    }

    void repeatedPlaceholderBindsEachUse()
    {
        TADOQuery q(conn.get());
        // One entry in Parameters stands for both places. No description equals A, so the single
        // row can only come from the second use; if just the first were bound, nothing would be
        // found.
        q.SetSQL("SELECT SampleID FROM qn_Sample WHERE SampleDesc = :PDesc OR SampleID = :PDesc ORDER BY SampleID");
        QCOMPARE(q.Parameters.Count(), 1);
        q.Parameters.ParamByName("PDesc").Value = "A";
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
    }

    // Row A is written with a date-time at midnight, row B with a plain date. Searching by the
    // plain date must find both, which holds only if a date is stored and compared in the same
    // form as midnight of that day.
    void dateBoundAsDateMatchesMidnightDateTime()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PSampleDate WHERE SampleID = :PSampleID");
        q.Parameters.ParamByName("PSampleDate").Value = QDateTime(QDate(2026, 3, 29), QTime(0, 0));
        q.Parameters.ParamByName("PSampleID").Value = "A";
        q.ExecSQL();
        q.Parameters.ParamByName("PSampleDate").Value = QDate(2026, 3, 29);
        q.Parameters.ParamByName("PSampleID").Value = "B";
        q.ExecSQL();

        TADOQuery s(conn.get());
        s.SetSQL("SELECT SampleID, SampleDate FROM qn_Sample WHERE SampleDate = :PSampleDate ORDER BY SampleID");
        s.Parameters.ParamByName("PSampleDate").Value = QDate(2026, 3, 29);
        s.Open();
        QCOMPARE(s.RecordCount(), 2);
        QCOMPARE(s.FieldByName("SampleDate").AsDateTime(), QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
        QCOMPARE(s.FieldByName("SampleDate").AsDate(), QDate(2026, 3, 29));
    }

    void rangeAcrossMidnight_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<bool>("onTheFirst");
        // The four moments lie on both sides of each end of 25 October: its first instant and last
        // millisecond belong to the day, while the next midnight and the last millisecond of the
        // day before do not.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 10, 25), QTime(0, 0)) << true;
        QTest::newRow("last millisecond") << QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59, 999)) << true;
        QTest::newRow("next midnight") << QDateTime(QDate(2026, 10, 26), QTime(0, 0)) << false;
        QTest::newRow("day before") << QDateTime(QDate(2026, 10, 24), QTime(23, 59, 59, 999)) << false;
    }
    void rangeAcrossMidnight()
    {
        QFETCH(QDateTime, stored);
        QFETCH(bool, onTheFirst);
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PSampleDate WHERE SampleID = 'A'");
        q.Parameters.ParamByName("PSampleDate").Value = stored;
        q.ExecSQL();
        q.SetSQL("SELECT SampleID, SampleDate FROM qn_Sample WHERE SampleDate >= :PFromDate AND SampleDate < :PToDate");
        // A day is asked for as a half-open range, from its date up to but not including the next
        // one. That way 23:59:59.999 is included without having to name the last moment of the
        // day.
        q.Parameters.ParamByName("PFromDate").Value = QDate(2026, 10, 25);
        q.Parameters.ParamByName("PToDate").Value = QDate(2026, 10, 26);
        q.Open();
        QCOMPARE(q.RecordCount(), onTheFirst ? 1 : 0);
        q.Close();
        q.SetSQL("SELECT SampleDate FROM qn_Sample WHERE SampleID = 'A'");
        q.Open();
        // The stored milliseconds must come back unchanged, while DateByName gives the day alone.
        // It throws for an unknown field just as FieldByName does.
        QCOMPARE(q.FieldByName("SampleDate").AsDateTime(), stored);
        QCOMPARE(q.DateByName("SampleDate"), stored.date());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.DateByName("NoSuchField"));
    }

    // The amount has 11 significant digits, four of them after the point. QCOMPARE allows doubles
    // a tiny relative difference, about 0.000001 at this size, so an error in the fourth place
    // would still be caught. SUM is read as well, since a computed column has no declared type to
    // go by.
    void moneyKeepsFourDecimals()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleAmount = :PSampleAmount WHERE SampleID = 'A'");
        q.Parameters.ParamByName("PSampleAmount").Value = 1234567.8912;
        q.ExecSQL();
        q.SetSQL("SELECT SampleAmount, SUM(SampleAmount) AS Total FROM qn_Sample WHERE SampleID = 'A' GROUP BY SampleAmount");
        q.Open();
        QCOMPARE(q.FieldByName("SampleAmount").AsFloat(), 1234567.8912);
        QCOMPARE(q.FieldByName("Total").AsFloat(), 1234567.8912);
    }

    void booleanAndNullValues()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleFlag = :PSampleFlag, SampleDesc = :PSampleDesc WHERE SampleID = 'A'");
        // The column is a SMALLINT, so a boolean has to be written as a number and read back by
        // AsBoolean.
        q.Parameters.ParamByName("PSampleFlag").Value = true;
        q.Parameters.ParamByName("PSampleDesc").Value = QVariant();
        q.ExecSQL();
        q.SetSQL("SELECT SampleFlag, SampleDesc, SUM(SampleQty) AS NoRows FROM qn_Sample WHERE SampleID = 'A' GROUP BY SampleFlag, SampleDesc");
        q.Open();
        QVERIFY(q.FieldByName("SampleFlag").AsBoolean());
        QVERIFY(q.FieldByName("SampleDesc").IsNull());
        // SUM over no rows gives NULL, not 0. AsFloat turns that into 0.0, so callers who must
        // tell nothing from zero have to ask IsNull first.
        q.SetSQL("SELECT SUM(SampleQty) AS Total FROM qn_Sample WHERE SampleID = 'none'");
        q.Open();
        QVERIFY(q.FieldByName("Total").IsNull());
        QCOMPARE(q.FieldByName("Total").AsFloat(), 0.0);
    }

    // A form copies a date it read into the next save: an empty date stays empty.
    void nullDateReadIsWrittenBackAsNull()
    {
        TADOQuery q(conn.get());
        // B and C get a real date first, so that writing the empty one is a visible change; A
        // keeps its NULL and serves as the source.
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PSampleDate WHERE SampleID <> 'A'");
        q.Parameters.ParamByName("PSampleDate").Value = QDateTime(QDate(2026, 5, 1), QTime(12, 0));
        q.ExecSQL();
        TADOQuery r(conn.get());
        r.SetSQL("SELECT SampleDate FROM qn_Sample WHERE SampleID = 'A'");
        r.Open();
        QVERIFY(r.FieldByName("SampleDate").IsNull());
        QVERIFY(!r.DateByName("SampleDate").isValid());
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PSampleDate WHERE SampleID = 'B'");
        // The empty date travels back in two ways: as the raw Value into B, and as the result of
        // AsDateTime into C. Both must arrive as NULL, which with A makes the count 3.
        q.Parameters.ParamByName("PSampleDate").Value = r.FieldByName("SampleDate").Value;
        q.ExecSQL();
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PSampleDate WHERE SampleID = 'C'");
        q.Parameters.ParamByName("PSampleDate").Value = r.FieldByName("SampleDate").AsDateTime();
        q.ExecSQL();
        r.SetSQL("SELECT COUNT(*) AS Empty FROM qn_Sample WHERE SampleDate IS NULL");
        r.Open();
        QCOMPARE(r.FieldByName("Empty").AsInteger(), 3);
    }

    // Qt tells a null string from an empty one, and a driver may bind the null kind as NULL. In
    // SQL a comparison of NULL with empty text is not true, so the row is counted only if empty
    // text was stored.
    void unsetTextBindsAsEmptyNotNull()
    {
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDesc = :PSampleDesc WHERE SampleID = 'A'");
        q.Parameters.ParamByName("PSampleDesc").Value = QString(); // a text global never assigned
        q.ExecSQL();
        q.SetSQL("SELECT COUNT(*) AS N FROM qn_Sample WHERE SampleDesc = :PEmpty");
        q.Parameters.ParamByName("PEmpty").Value = QString("");
        q.Open();
        QCOMPARE(q.FieldByName("N").AsInteger(), 1);
    }

    void locateMovesToExactMatch()
    {
        TADODataSet ds(conn.get());
        ds.SetCommandText("SELECT SampleID, SampleDesc FROM qn_Sample ORDER BY SampleID");
        ds.Open();
        QVERIFY(ds.Locate("SampleDesc", "Double"));
        QCOMPARE(ds.FieldByName("SampleID").AsString(), QString("B"));
        // A failed Locate returns false and leaves the current record on B, so a caller can go on
        // using the record it had.
        QVERIFY(!ds.Locate("SampleDesc", "double")); // exact, case-sensitive
        QCOMPARE(ds.FieldByName("SampleID").AsString(), QString("B"));
    }

    // Locate compares as the field's type, the same on both engines (SQLite keeps 10.0 in a
    // NUMERIC column as 10).
    void locateComparesByTheFieldType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("found"); // SampleID of the row found; empty: none
        // B holds 10 and C holds 10.5 in SampleAmount, so the number rows tell an exact match from
        // one that drops the fraction. Text is turned into a number for a number field, and 10.00
        // finds 10; text that is no number finds nothing and raises no error.
        QTest::newRow("number by a whole number") << "SampleAmount" << QVariant(10) << "B";
        QTest::newRow("number by a double") << "SampleAmount" << QVariant(10.0) << "B";
        QTest::newRow("number by its text") << "SampleAmount" << QVariant("10") << "B";
        QTest::newRow("number by text with places") << "SampleAmount" << QVariant("10.00") << "B";
        QTest::newRow("number with a fraction") << "SampleAmount" << QVariant(10.5) << "C";
        QTest::newRow("number by text that is none") << "SampleAmount" << QVariant("ten") << "";
        QTest::newRow("integer by a whole double") << "SampleQty" << QVariant(2.0) << "B";
        // B lies at midnight of 29 March and C at 10:15 on the same day. A plain date stands for
        // midnight, so it must find B and not any time of that day.
        QTest::newRow("date-time by its date at midnight") << "SampleDate" << QVariant(QDate(2026, 3, 29)) << "B";
        QTest::newRow("date-time by its date-time") << "SampleDate" << QVariant(QDateTime(QDate(2026, 3, 29), QTime(10, 15))) << "C";
        QTest::newRow("date-time by its text") << "SampleDate" << QVariant("2026-03-29 10:15:00.000") << "C";
        QTest::newRow("date-time by another date") << "SampleDate" << QVariant(QDate(2026, 3, 30)) << "";
        QTest::newRow("text exactly") << "SampleDesc" << QVariant("Double") << "B";
        QTest::newRow("text in another letter case") << "SampleDesc" << QVariant("double") << "";
        QTest::newRow("text with a trailing blank") << "SampleDesc" << QVariant("Double ") << "";
        // On a text field it is the number that gets converted: 10 becomes the text 10, which is
        // what SampleCode of B holds.
        QTest::newRow("text by a number") << "SampleCode" << QVariant(10) << "B";
    }
    void locateComparesByTheFieldType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, found);
        conn->Execute("UPDATE qn_Sample SET SampleAmount = 10, SampleCode = '10' WHERE SampleID = 'B'");
        conn->Execute("UPDATE qn_Sample SET SampleAmount = 10.5 WHERE SampleID = 'C'");
        TADOQuery q(conn.get());
        q.SetSQL("UPDATE qn_Sample SET SampleDate = :PDate WHERE SampleID = :PId");
        q.Parameters.ParamByName("PDate").Value = QDate(2026, 3, 29);
        q.Parameters.ParamByName("PId").Value = "B";
        q.ExecSQL();
        q.Parameters.ParamByName("PDate").Value = QDateTime(QDate(2026, 3, 29), QTime(10, 15));
        q.Parameters.ParamByName("PId").Value = "C";
        q.ExecSQL();
        TADODataSet ds(conn.get());
        ds.SetCommandText("SELECT SampleID, SampleDesc, SampleCode, SampleQty, SampleAmount, SampleDate FROM qn_Sample ORDER BY SampleID");
        ds.Open();
        QCOMPARE(ds.Locate(field, value), !found.isEmpty());
        // Open leaves the first row, A, as the current one, so a miss must still show A.
        QCOMPARE(ds.FieldByName("SampleID").AsString(), found.isEmpty() ? QString("A") : found); // a miss stays put
    }

    // A parameter tested for NULL works on PostgreSQL too, which cannot infer its type alone.
    void parameterTestedForNull_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rows");
        // With NULL the first half of the condition is true for all rows, giving 3; with Double
        // the second half decides and gives 2. The same parameter is tested and compared, so both
        // uses must get a type the server accepts.
        QTest::newRow("NULL text") << "(:PDesc IS NULL OR SampleDesc = :PDesc)" << QVariant() << 3;
        QTest::newRow("a text") << "(:PDesc IS NULL OR SampleDesc = :PDesc)" << QVariant("Double") << 2;
        QTest::newRow("a number") << "(:PQty is null OR SampleQty = :PQty)" << QVariant(2) << 1;
        // No row has a date, so the second half is true for all three and the result depends on
        // the parameter alone: 3 with a date, 0 with NULL. The next row spreads the words over
        // blanks and a line break, which must be recognised just the same.
        QTest::newRow("NOT NULL with a date") << "(:PDate IS NOT NULL AND SampleDate IS NULL)" << QVariant(QDate(2026, 3, 29)) << 3;
        QTest::newRow("NOT NULL with NULL") << "(:PDate IS  NOT\n NULL AND SampleDate IS NULL)" << QVariant() << 0;
    }
    void parameterTestedForNull()
    {
        QFETCH(QString, condition);
        QFETCH(QVariant, value);
        QFETCH(int, rows);
        TADOQuery q(conn.get());
        q.SetSQL("SELECT SampleID FROM qn_Sample WHERE " + condition);
        // Each condition uses a single parameter name, a different one from row to row, so the
        // name is taken from what the query found in its text.
        q.Parameters.ParamByName(q.Parameters.Items().first().Name).Value = value;
        q.Open();
        QCOMPARE(q.RecordCount(), rows);
    }

    // A NUL character cannot be kept alike (SQLite stores it, PostgreSQL's driver cuts the text
    // there): it is refused before anything is sent, naming the field, on both engines.
    void nulCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("inserted") << "INSERT INTO qn_Sample (SampleID, SampleDesc) VALUES ('N', :PValue)"
                                  << "The field SampleDesc holds a NUL character, which cannot be stored.";
        QTest::newRow("updated") << "UPDATE qn_Sample SET SampleCode = :PValue WHERE SampleID = 'B'"
                                 << "The field SampleCode holds a NUL character, which cannot be stored.";
        // Nothing is written here, so there is no column to name and the message falls back to the
        // parameter's own name.
        QTest::newRow("compared") << "SELECT SampleID FROM qn_Sample WHERE SampleDesc = :PValue"
                                  << "The field PValue holds a NUL character, which cannot be stored.";
    }
    void nulCharacterIsRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        TADOQuery q(conn.get());
        q.SetSQL(sql);
        // Joined from three pieces, because a text literal with the character inside it would end
        // there when turned into a QString.
        q.Parameters.ParamByName("PValue").Value = QString("Dou") + QChar(0) + QString("ble");
        try {
            if (sql.startsWith("SELECT"))
                q.Open();
            else
                q.ExecSQL();
            QFAIL("the text was sent");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.Message, refusal);
        }
        TADOQuery r(conn.get());
        // Counts traces of either write: the row N, or any SampleCode, which is NULL in all sample
        // rows. It must be 0 in all three cases.
        r.SetSQL("SELECT COUNT(*) AS N FROM qn_Sample WHERE SampleID = 'N' OR SampleCode IS NOT NULL");
        r.Open();
        QCOMPARE(r.FieldByName("N").AsInteger(), 0);
    }

    // A query keeps its statement prepared between runs of the same text, and a schema change,
    // another text, Close or the connection closing make it prepare again.
    void keptStatementFollowsSchemaAndConnection()
    {
        TADOQuery q(conn.get());
        q.SetSQL("SELECT * FROM qn_Sample WHERE SampleID <> :PId ORDER BY SampleID");
        q.Parameters.ParamByName("PId").Value = "A";
        q.Open();
        const int columns = q.FieldCount();
        // SELECT * was prepared when the table had one column fewer. Requery must notice the
        // change and prepare again, or the new column would be missing from the result.
        conn->Execute("ALTER TABLE qn_Sample ADD SampleNote VARCHAR(10)");
        q.Requery();
        QCOMPARE(q.FieldCount(), columns + 1);
        QCOMPARE(q.RecordCount(), 2);

        TADOQuery w(conn.get());
        w.SetSQL("UPDATE qn_Sample SET SampleNote = :PNote WHERE SampleID = :PId");
        w.Parameters.ParamByName("PNote").Value = "kept";
        w.Parameters.ParamByName("PId").Value = "A";
        w.ExecSQL();
        // Closes the session in which the update was prepared. When w runs again on the new one it
        // must prepare afresh but keep its values: PNote is not set again, only PId changes.
        conn->Close();
        db->Connect(*conn);
        w.Parameters.ParamByName("PId").Value = "B";
        w.ExecSQL();
        QCOMPARE(w.RowsAffected(), 1);
        // A statement run and not read holds no lock: the table can go.
        q.ExecSQL();
        w.ExecSQL();
        // SQLite refuses to drop a table while a SELECT on it is still unfinished, and q has just
        // been run without being read. The drop succeeds only if ExecSQL let go of that statement.
        conn->Execute("DROP TABLE qn_Sample");
    }

    // PostgreSQL keeps a prepared statement per session until it is let go: a query holds at
    // most one, for its text, and none once it is closed or gone.
    void preparedStatementsAreFreedOnTheServer()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("SQLite keeps no statement outside the program");
        // pg_prepared_statements lists the current session only, so the count has to be asked over
        // the connection under test. The text goes directly to exec without a prepare, so the
        // question does not add to the count.
        auto onServer = [this] {
            QSqlQuery s(conn->Database());
            s.exec("SELECT COUNT(*) FROM pg_prepared_statements");
            s.next();
            return s.value(0).toInt();
        };
        const int before = onServer();
        {
            TADOQuery q(conn.get());
            q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleQty) VALUES (:PId, :PQty)");
            // Three runs with different values must share one prepared statement, so the count
            // rises by one and not by three.
            for (int i = 0; i < 3; ++i) {
                q.Parameters.ParamByName("PId").Value = QString("P%1").arg(i);
                q.Parameters.ParamByName("PQty").Value = i;
                q.ExecSQL();
            }
            QCOMPARE(onServer(), before + 1);
            // A new text gives up the old statement at once, while its own is prepared only when
            // it is first run; in between the count is back at the start.
            q.SetSQL("SELECT SampleID FROM qn_Sample WHERE SampleQty > :PQty");
            QCOMPARE(onServer(), before);
            q.Parameters.ParamByName("PQty").Value = 0;
            q.Open();
            q.Requery();
            QCOMPARE(onServer(), before + 1);
            q.Close();
            QCOMPARE(onServer(), before);
            // Left open on purpose: the query leaves its scope in this state, and its destructor
            // has to free the statement.
            q.Open();
            QCOMPARE(onServer(), before + 1);
        }
        QCOMPARE(onServer(), before);
    }

    void thousandRowsReachTheModel()
    {
        // One transaction around the loop saves a commit for each of the thousand inserts.
        conn->BeginTrans();
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleQty) VALUES (:PSampleID, :PSampleQty)");
        for (int i = 0; i < 1000; ++i) {
            // Padding to four digits, such as R0007, makes the order of the text the same as the
            // order of the numbers. So row 999 of the sorted result is R0999 with the quantity
            // 999.
            q.Parameters.ParamByName("PSampleID").Value = QString("R%1").arg(i, 4, 10, QChar('0'));
            q.Parameters.ParamByName("PSampleQty").Value = i;
            q.ExecSQL();
        }
        conn->CommitTrans();
        TADODataSet ds(conn.get());
        TDataSource src(&ds);
        ds.SetCommandText("SELECT SampleID, SampleQty FROM qn_Sample WHERE SampleID LIKE 'R%' ORDER BY SampleID");
        ds.Open();
        QCOMPARE(ds.RecordCount(), 1000);
        QCOMPARE(src.rowCount(), 1000);
        QCOMPARE(src.columnCount(), 2);
        QCOMPARE(src.data(src.index(999, src.FieldColumn("sampleqty"))).toInt(), 999);
        // Closing the data set must also empty the model, or a view would go on showing rows that
        // can no longer be read.
        ds.Close();
        QCOMPARE(src.rowCount(), 0);
    }

    // Opening a query or starting a transaction on a closed connection must throw; an empty result
    // would look like a table without rows.
    void closedConnectionIsAnError()
    {
        conn->Close();
        TADOQuery q(conn.get());
        q.SetSQL("SELECT * FROM qn_Sample");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, conn->BeginTrans());
    }

    // A save leaves its pages in the write-ahead log; the desk copies them back once it has been idle
    // a moment, so that the next save does not pay for it.
    void idleDeskCopiesTheLogBack()
    {
        if (TestBackend::IsPostgres())
            QSKIP("only SQLite keeps its own write-ahead log");
        const QString file = ParseConnectionPairs(db->ConnectionPairs()).DataSource;
        // Empties the log first, so that the size measured next is the full size of the data and
        // not one still waiting for earlier pages.
        conn->Checkpoint();
        const qint64 before = QFileInfo(file).size();
        conn->BeginTrans();
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Sample (SampleID, SampleDesc) VALUES (:PSampleID, :PSampleDesc)");
        for (int i = 0; i < 300; ++i) {
            // The longest key is 8 + 30 = 38 characters and the description has exactly 50, so
            // both fit their columns. The 300 rows bring well over 26,000 characters, enough to
            // need new pages and make the file grow.
            q.Parameters.ParamByName("PSampleID").Value = QString("Row %1 ").arg(i) + QString(30, 'x');
            q.Parameters.ParamByName("PSampleDesc").Value = QString(50, 'y');
            q.ExecSQL();
        }
        conn->CommitTrans();
        QCOMPARE(QFileInfo(file).size(), before); // the save itself copied nothing back
        // The macro keeps the event loop running while it polls, for at most 10 seconds. The copy
        // waits for the program to be idle, so a plain sleep would give it no chance to start.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > before, 10000);
    }

    // The pages a connection reads go into the page cache made for SQLite before its first
    // connection, not onto the heap one fault at a time: made after SQLite started, it would
    // silently be left unused.
    void pagesAreReadIntoTheirOwnCache()
    {
        if (TestBackend::IsPostgres())
            QSKIP("only SQLite keeps its pages in the program");
        TADOQuery q(conn.get());
        q.SetSQL("SELECT SampleID, SampleDesc FROM qn_Sample ORDER BY SampleID");
        // Reading the rows makes the connection load pages, so there is something in the cache to
        // be counted.
        q.Open();
        QCOMPARE(q.RecordCount(), 3);
        sqlite3_int64 used = 0, highest = 0;
        // The figures hold for the whole process and not for one connection. The last argument, 0,
        // leaves the recorded peak as it is.
        QCOMPARE(sqlite3_status64(SQLITE_STATUS_PAGECACHE_USED, &used, &highest, 0), SQLITE_OK);
        QVERIFY(used > 0);
        sqlite3_int64 overflow = 0;
        QCOMPARE(sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &overflow, &highest, 0), SQLITE_OK);
        // Overflow counts the bytes that were wanted from the page cache but had to come from the
        // heap, because the cache was full or its slots too small for a page.
        QCOMPARE(overflow, sqlite3_int64(0)); // no page of 4 kB went to the heap instead
    }
};

// Starts the cases with a QCoreApplication: no display is needed, but there is an event loop,
// which the wait for the idle copy depends on.
QTEST_GUILESS_MAIN(TestDbQuery)
#include "tst_dbquery.moc"
