// Document numbers and audit rows: the two steps every document insert shares.
#include "AuditTrail.h"
#include "DataGrid.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "DataModFixture.h"
#include "SeqNumbers.h"
#include "StatementTrace.h"
#include "StatusLine.h"
#include <QPushButton>

#include <QScopeGuard>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// The trailing blanks matter, since the number or the error details are appended directly: the
// first text with QN-000003 is shown as "Success - Guest Number QN-000003 was created."
const TCreateTexts kGuestTexts{"Success - Guest Number ", "Failure - by guest creation - sequence number skipped. ",
                               "Problem by Guest creation. Sequence number skipped . Details: ", true, false};

// Reads the first column of the first row whatever its name, so a COUNT(*) needs no alias. The
// query is its own object, so the data module's queries keep their state.
int scalar(TADOConnection& conn, const QString& sql)
{
    TADOQuery q(&conn);
    q.SetSQL(sql);
    q.Open();
    return q.FieldByName(q.FieldNames().value(0)).AsInteger();
}

// Sets the last number given out, not the next one: after 41 the next draw gives 42. It only
// updates, so a key without a row is passed over without an error.
void setCounter(TADOConnection& conn, const QString& key, int value)
{
    TADOQuery q(&conn);
    q.SetSQL("UPDATE qn_Sequence SET SeqLast = :PSeqLast WHERE SeqNoID = :PSeqNoID");
    q.Parameters.ParamByName("PSeqLast").Value = value;
    q.Parameters.ParamByName("PSeqNoID").Value = key;
    q.ExecSQL();
}

// A guest row, as the guest insert writes its key.
std::function<int(const QString&)> insertGuest(TADOQuery& q)
{
    // The returned function holds the query by reference, so the query must outlive it. The tests
    // pass the data module's QNQuery, which stays until cleanup.
    return [&q](const QString& number) {
        q.SetSQL("INSERT INTO qn_GUESTS (GuestNo, GuestSurname) VALUES (:PGuestNo, :PGuestSurname)");
        q.Parameters.ParamByName("PGuestNo").Value = number;
        q.Parameters.ParamByName("PGuestSurname").Value = "Mokoena";
        q.ExecSQL();
        // The row count steers the caller: 1 leads to the audit step and the success text, 0 to
        // the no-row text without an audit row.
        return q.RowsAffected();
    };
}

} // namespace

// Runs the creation of numbered documents against a real database and checks what is left in the
// tables, the status line and the dialogs. CreateNumberedDocument draws a number from the
// counter's row in qn_Sequence, passes it to an insert callback and then to an optional audit
// callback, all in one transaction, so a failure in either one takes the counter back too. Other
// tests call TakeDocumentNumber directly, in a transaction they open themselves, or check the
// audit rows and the counter viewer. The data module is opened and closed around each test, and
// several tests rely on counters at 0 and empty tables at their start.
class TestDocNumbers : public QObject, public TDataModFixture {
    Q_OBJECT


    QString createGuest(TMessageScript& script)
    {
        Q_UNUSED(script);
        // The number is drawn through SeqNoQuery, while the insert and the audit row take turns on
        // QNQuery. Each callback sets its own SQL, so the shared query carries nothing over from
        // one to the other.
        return CreateNumberedDocument(mod->SeqNoQuery, kCounterGuest, PrefixGuestNo, kGuestTexts, insertGuest(mod->QNQuery),
                                      [this](const QString& n) { WriteAuditRow(mod->QNQuery, AuditRowFromContext("Guest master created", n, "")); });
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // Opened anew for each test: failingAuditRollsBackDocumentAndCounter, for example, expects
        // the counter at 0 without setting it first.
        openDataMod();
    }
    void cleanup()
    {
        closeDataMod();
    }

    void numberFollowsTheCounter_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("after");
        QTest::newRow("first") << 0 << "RV-000001" << 1;
        QTest::newRow("middle") << 41 << "RV-000042" << 42;
        QTest::newRow("last six-digit") << 999998 << "RV-999999" << 999999;
        // 999999 is the largest number with six digits, so the counter starts again at 1 and 0 is
        // never given out.
        QTest::newRow("wraps") << 999999 << "RV-000001" << 1;
        // Values past the limit also restart at 1. A remainder such as stored % 999999 + 1 would
        // pass the four rows above but give 2 here and 6 for 5000000.
        QTest::newRow("set by hand to the wrap") << 1000000 << "RV-000001" << 1;
        QTest::newRow("set by hand far beyond it") << 5000000 << "RV-000001" << 1;
    }
    void numberFollowsTheCounter()
    {
        QFETCH(int, stored);
        QFETCH(QString, number);
        QFETCH(int, after);
        setCounter(conn(), kCounterReservation, stored);
        // TakeDocumentNumber works inside the caller's transaction; the caller opens it and
        // decides on commit or rollback.
        conn().BeginTrans();
        QCOMPARE(TakeDocumentNumber(mod->SeqNoQuery, kCounterReservation, PrefixResvNo), number);
        conn().CommitTrans();
        // The draw also leaves the new value in the global SeqLastValue, which must agree with the
        // stored row.
        QCOMPARE(SeqLastValue, after);
        QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'"), after);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_Sequence WHERE SeqNoID = 'RSV' AND SeqDate IS NOT NULL"), 1);
    }

    // The counter's row is taken last: once it is advanced only the document's own rows and the
    // commit follow, so another desk's document waits on that row for the end of this unit alone.
    // The numbers still held are known before the draw, also those after the next one.
    void theNumberIsDrawnLastInItsUnit_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("number");
        // One counter update for each number tried: with 42, 43 and 44 held, the draws are 42, 43,
        // 44 and 45, so 4.
        QTest::addColumn<int>("draws");
        QTest::newRow("the next number free") << QStringList() << "QN-000042" << 1;
        QTest::newRow("the next number still held") << QStringList{"QN-000042"} << "QN-000043" << 2;
        QTest::newRow("the next three still held") << QStringList{"QN-000042", "QN-000043", "QN-000044"} << "QN-000045" << 4;
    }
    void theNumberIsDrawnLastInItsUnit()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, number);
        QFETCH(int, draws);
        for (const QString& no : held)
            conn().Execute("INSERT INTO qn_GUESTS (GuestNo) VALUES ('" + no + "')");
        // This must come before the observer is set, because its own UPDATE qn_Sequence would be
        // counted as a draw.
        setCounter(conn(), kCounterGuest, 41);
        QVector<TTracedStatement> sent;
        SetStatementObserver([&sent](const TTracedStatement& s) { sent << s; });
        TMessageScript script;
        TStatusRecorder status;
        const QString drawn = createGuest(script);
        // The observer refers to the local list, so it is removed before the first QCOMPARE, which
        // returns from the test when it fails.
        SetStatementObserver({});
        QCOMPARE(drawn, number);
        int drew = 0;
        QStringList after;
        for (const TTracedStatement& s : sent) {
            // Collecting starts at the first draw, so a lookup between two draws would land in the
            // list and fail the comparison below. Three words are kept of each statement, enough
            // to name the table of an insert; COMMIT is a single word and stays whole.
            if (s.Sql.startsWith("UPDATE qn_Sequence"))
                drew += 1;
            else if (drew > 0)
                after << s.Sql.section(' ', 0, 2);
        }
        QCOMPARE(drew, draws);
        QCOMPARE(after, QStringList({"INSERT INTO qn_GUESTS", "INSERT INTO QN_SHIFTAUDIT", "COMMIT"}));
    }

    void numberStillHeldIsSkipped()
    {
        conn().Execute("INSERT INTO qn_GUESTS (GuestNo) VALUES ('QN-000001')");
        conn().Execute("INSERT INTO qn_GUESTS (GuestNo) VALUES ('QN-000002')");
        // The wrap and the skip meet here: 999999 restarts at 1, numbers 1 and 2 are held, so 3 is
        // used.
        setCounter(conn(), kCounterGuest, 999999);
        TMessageScript script;
        TStatusRecorder status;
        QCOMPARE(createGuest(script), QString("QN-000003"));
        QCOMPARE(status.Panel[0], QString("Success - Guest Number QN-000003 was created."));
        QVERIFY(script.Shown().isEmpty());
    }

    void failingInsertLeavesTheCounter()
    {
        setCounter(conn(), kCounterGuest, 7);
        TMessageScript script;
        TStatusRecorder status;
        // No audit callback is given, as it may be left out. The column does not exist, so the
        // callback throws and its return value is not reached.
        const QString n = CreateNumberedDocument(mod->SeqNoQuery, kCounterGuest, PrefixGuestNo, kGuestTexts, [this](const QString&) {
            mod->QNQuery.SetSQL("INSERT INTO qn_GUESTS (NoSuchColumn) VALUES (:PValue)");
            mod->QNQuery.Parameters.ParamByName("PValue").Value = 1;
            mod->QNQuery.ExecSQL();
            return 1;
        });
        // An empty number is how the caller learns that nothing was created.
        QCOMPARE(n, QString());
        QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'"), 7);
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(int(script.Shown()[0].DlgType), int(mtError));
        QVERIFY(script.Shown()[0].Text.startsWith(kGuestTexts.ErrorPrefix));
        // Only the presence of details after the prefix is checked, since their wording comes from
        // the database.
        QVERIFY(script.Shown()[0].Text.size() > kGuestTexts.ErrorPrefix.size());
        QCOMPARE(status.Writes, 0);
        QVERIFY(!conn().InTransaction());
    }

    void failingAuditRollsBackDocumentAndCounter()
    {
        TMessageScript script;
        // The guest row is already inserted and the counter drawn when the audit step throws, so
        // both must be undone: no guest remains and the counter is back at 0.
        const QString n = CreateNumberedDocument(mod->SeqNoQuery, kCounterGuest, PrefixGuestNo, kGuestTexts, insertGuest(mod->QNQuery),
                                                 [](const QString&) { throw EDatabaseError("audit table is full"); });
        QCOMPARE(n, QString());
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_GUESTS"), 0);
        QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'"), 0);
        QCOMPARE(script.Texts(), QStringList{kGuestTexts.ErrorPrefix + "audit table is full"});
    }

    void insertWithoutRowConsumesTheNumberAndWritesNoAudit()
    {
        TMessageScript script;
        TStatusRecorder status;
        // An insert that reports 0 rows is no error: the transaction commits, the counter stays at
        // 1 and the number is still returned. The audit callback is passed to show that it is not
        // called.
        const QString n = CreateNumberedDocument(mod->SeqNoQuery, kCounterGuest, PrefixGuestNo, kGuestTexts,
                                                 [](const QString&) { return 0; },
                                                 [this](const QString& no) { WriteAuditRow(mod->QNQuery, AuditRowFromContext("Guest master created", no, "")); });
        QCOMPARE(n, QString("QN-000001"));
        QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'"), 1);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM QN_SHIFTAUDIT"), 0);
        QCOMPARE(status.Simple, kGuestTexts.NoRowText);
        QCOMPARE(status.Panel[0], QString());
    }

    void missingCounterRowWritesNothing()
    {
        conn().Execute("DELETE FROM qn_Sequence WHERE SeqNoID = 'QNST'");
        TMessageScript script;
        QCOMPARE(createGuest(script), QString());
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith(kGuestTexts.ErrorPrefix));
        // The dialog names the missing key, so the counter row to restore can be told from the
        // message.
        QVERIFY(script.Shown()[0].Text.contains("QNST"));
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_GUESTS"), 0);
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM QN_SHIFTAUDIT"), 0);
        // Four of the five counters remain: the missing one is not created again on the way.
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM qn_Sequence"), 4);
    }

    void twoDesksNeverShareANumber()
    {
        // Copied before the threads start, so that they do not touch the fixture.
        const QString pairs = db->ConnectionPairs();
        constexpr int perDesk = 40;
        std::atomic<int> failures{0};
        // Each thread appends only to its own list, so the lists need no lock; the failure count
        // is shared and therefore atomic.
        QStringList numbers[2];
        auto desk = [&](int id) {
            // Each desk opens its own connection in its own thread, because a Qt SQL connection
            // may be used only in the thread that created it.
            TADOConnection c;
            c.ConnectionString = pairs;
            try {
                c.Open();
                TADOQuery q(&c);
                for (int i = 0; i < perDesk; ++i) {
                    // One transaction for each number, so a desk holds the counter's row only
                    // until its commit and the two can take turns.
                    c.BeginTrans();
                    numbers[id] << TakeDocumentNumber(q, kCounterBill, "BL-");
                    c.CommitTrans();
                }
            } catch (const EDatabaseError& e) {
                // Caught inside the thread, since an exception leaving a std::thread function ends
                // the whole program.
                qWarning("desk %d: %s", id, qPrintable(e.Message));
                ++failures;
            }
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QStringList all = numbers[0] + numbers[1];
        QCOMPARE(all.size(), 2 * perDesk);
        all.removeDuplicates();
        QCOMPARE(all.size(), 2 * perDesk);
        // 80 different numbers and a counter at 80 together show that no number was given twice
        // and none was lost.
        QCOMPARE(scalar(conn(), "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'BILL'"), 2 * perDesk);
    }

    void auditRowOfAGuestEvent()
    {
        // These globals are the context that AuditRowFromContext copies into the row, so they are
        // set before the guest is created.
        AuditShiftUserId = "JM01";
        AuditShiftUserName = "Jane Mokoena";
        AuditGuestName = "Thabo Mokoena";
        AuditRoomNo = "";
        AuditAmount = 0;
        LogonId = "frontdesk";
        TMessageScript script;
        // A second of slack on either side lets the stamp pass if the database stores it less
        // finely than the clock reads.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString n = createGuest(script);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        TADOQuery q(&conn());
        q.SetSQL("SELECT * FROM QN_SHIFTAUDIT");
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(q.FieldByName("AudId").AsString().size(), 38);
        QCOMPARE(q.FieldByName("AudTxnDesc").AsString(), QString("Guest master created"));
        QCOMPARE(q.FieldByName("AudDocNo").AsString(), n);
        QCOMPARE(q.FieldByName("AudShiftUserIdFK").AsString(), QString("JM01"));
        QCOMPARE(q.FieldByName("AudShiftUserName").AsString(), QString("Jane Mokoena"));
        QCOMPARE(q.FieldByName("AudGuestName").AsString(), QString("Thabo Mokoena"));
        QCOMPARE(q.FieldByName("AudLogonId").AsString(), QString("frontdesk"));
        QCOMPARE(q.FieldByName("AudStatus").AsString(), QString());
        QCOMPARE(q.FieldByName("AudAmount").AsFloat(), 0.0);
        const QDateTime stamp = q.FieldByName("AudTxnDateTime").AsDateTime();
        QVERIFY(stamp >= before && stamp <= after);
        QCOMPARE(q.FieldByName("AudTxnDateOnly").AsDateTime(), QDateTime(stamp.date(), QTime(0, 0)));
        // A time without a date is stored on 30 December 1899, day zero of the OLE date type.
        QCOMPARE(q.FieldByName("AudTxnTime").AsDateTime().date(), QDate(1899, 12, 30));
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$").match(q.FieldByName("AudTxnTimeStr").AsString()).hasMatch());
        // Filtering on today's date finds it.
        TADOQuery today(&conn());
        today.SetSQL("SELECT AudId FROM QN_SHIFTAUDIT WHERE AudTxnDateOnly = :PToday");
        // Equality finds the row only because the stored day has its time at midnight.
        today.Parameters.ParamByName("PToday").Value = QDate::currentDate();
        today.Open();
        // If midnight passed after the guest was created, the row belongs to yesterday and 0 rows
        // are right.
        QCOMPARE(today.RecordCount(), stamp.date() == QDate::currentDate() ? 1 : 0);
    }

    void deleteAuditRecord_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("status");
        QTest::newRow("existing") << "{A}" << 1 << "Audit transaction deleted. ";
        // Two rows, {A} and {B}, are stored before each case, so a key that matches neither leaves
        // 2. It is passed over quietly, with no status text and no dialog.
        QTest::newRow("already gone") << "{C}" << 2 << "";
        QTest::newRow("no key") << "" << 2 << "";
    }
    void deleteAuditRecord()
    {
        QFETCH(QString, key);
        QFETCH(int, left);
        QFETCH(QString, status);
        conn().Execute("INSERT INTO QN_SHIFTAUDIT (AudId, AudTxnDesc) VALUES ('{A}', 'x')");
        conn().Execute("INSERT INTO QN_SHIFTAUDIT (AudId, AudTxnDesc) VALUES ('{B}', '')");
        TMessageScript script;
        TStatusRecorder rec;
        SelectedAuditId = key;
        DeleteAuditRecord();
        QCOMPARE(scalar(conn(), "SELECT COUNT(*) FROM QN_SHIFTAUDIT"), left);
        QCOMPARE(rec.Panel[0], status);
        QVERIFY(script.Shown().isEmpty());
        QVERIFY(!conn().InTransaction());
    }

    void sequenceViewerShowsCurrentCounters()
    {
        int reads = 0;
        SetStatementObserver([&reads](const TTracedStatement& s) {
            if (s.Sql.contains("QN_SEQUENCE", Qt::CaseInsensitive) && s.ReadsRows)
                ++reads;
        });
        // A failing QCOMPARE returns early, so the guard removes the observer, which refers to the
        // local counter, on every way out.
        auto endTrace = qScopeGuard([] { SetStatementObserver({}); });
        TfrmSequenceNumber form;
        form.show();
        QCOMPARE(reads, 1); // once a showing, not again for its rows or paint
        form.grab();
        TDataGrid* grid = form.findChild<TDataGrid*>("grdNumberSequence");
        QVERIFY(grid);
        QCOMPARE(form.windowTitle(), QString("Sequence Numbers"));
        // The heading is not counted: row 0 holds the titles and rows 1 to 5 the counters, with
        // columns also starting at 1.
        QCOMPARE(grid->RowCount(), 5);
        QCOMPARE(grid->Cells(1, 0), QString("Sequence Name"));
        QCOMPARE(grid->Cells(4, 0), QString("Max. Number"));
        QStringList names;
        for (int r = 1; r <= grid->RowCount(); ++r)
            names << CellTextOf(grid, "SeqNoId", r);
        // Sorted by key, which puts QNST, the guest counter, in row 4, the row read below.
        QCOMPARE(names, QStringList({"BILL", "PYMT", "QNQT", "QNST", "RSV"}));
        QCOMPARE(CellTextOf(grid, "SeqLast", 4), QString("0"));
        form.findChild<QPushButton*>("btnClose")->click();
        QVERIFY(!form.isVisible());

        TMessageScript script;
        createGuest(script);
        // Reset after the guest is created, so that only reads made by the second showing count.
        // The same form object must load its rows again to show 1.
        reads = 0;
        form.show();
        QCOMPARE(CellTextOf(grid, "SeqLast", 4), QString("1"));
        QVERIFY(!CellTextOf(grid, "SeqDate", 4).isEmpty());
        // Painted before the count is compared, so a read made while painting would be noticed.
        form.grab();
        QCOMPARE(reads, 1);
    }
};

QTEST_MAIN(TestDocNumbers)
#include "tst_docnumbers.moc"
