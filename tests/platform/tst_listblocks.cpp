// A long list read in blocks: the first block at once, every further row once as the grid scrolls,
// its count and sums from the statement, and every row for whoever reads them all.
#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "GridFooters.h"
#include "StatementTrace.h"
#include "TestDb.h"
#include "Workbook.h"

#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QVector>
#include <memory>

namespace {

// Reads a generated table of 5000 rows in blocks of kListBlockRows and compares what comes out
// with the same statement read in one go or to its end. The data set is driven by scrolling a
// grid, by Ctrl+End, by footers, by an export and by direct calls, and the checks look at which
// rows arrive, in what order, and how many were really read. RecordCount is the length of the
// whole list, while LoadedCount and RowsRead tell how far the reading has come. Some tests also
// record the statements sent, through an observer that has to be removed again before its list
// goes out of scope.
constexpr int kRows = 5000;
// Seven names only: ties of the order run across every block's edge.
const QString kOrdered = QStringLiteral("SELECT ListID, ListName, ListAmount, ListQty FROM qn_List ORDER BY UPPER(ListName)");

} // namespace

class TestListBlocks : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TADOConnection> conn;

    // Every row of sql read at once, as before blocks: the reference.
    QVector<QVector<QVariant>> allRows(const QString& sql, int qtyAbove = -1)
    {
        // No block size is set here, so this query does not go through the reading by blocks that
        // its rows are compared with.
        TADOQuery q(conn.get());
        q.SetSQL(sql);
        // A negative value means that the statement has no :PQty parameter to fill.
        if (qtyAbove >= 0)
            q.Parameters.ParamByName("PQty").Value = qtyAbove;
        q.Open();
        QVector<QVector<QVariant>> rows;
        for (int r = 0; r < q.RecordCount(); ++r)
            rows.push_back({q.Value(r, 0), q.Value(r, 1), q.Value(r, 2), q.Value(r, 3)});
        return rows;
    }

private slots:
    void initTestCase()
    {
        // Numbers turned into text must not depend on the machine's own regional settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QN_REQUIRE_BACKEND();
        db = std::make_unique<TTestDatabase>();
        conn = std::make_unique<TADOConnection>();
        db->Connect(*conn);
        // Straight through the driver: the connection's column checks on SQLite would run per row.
        QSqlQuery q(conn->Database());
        QVERIFY(q.exec("CREATE TABLE qn_List (ListID INTEGER PRIMARY KEY, ListName VARCHAR(20), ListAmount NUMERIC(19,4), ListQty INTEGER)"));
        // Counts from 1 to 5000 inside the engine. Names run from name0 to name6, and quantities
        // from 0 to 9 with 500 rows each, so "ListQty > 6" gives 1500 rows. Amounts are multiples
        // of 1.25, which a double holds exactly, so sums do not depend on the order of adding.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO qn_List (ListID, ListName, ListAmount, ListQty) "
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "SELECT i, 'name' || CAST(i % 7 AS VARCHAR(2)), (i % 100) * 1.25, i % 10 FROM n")
                           .arg(kRows)));
    }
    void cleanupTestCase()
    {
        // The connection goes first, while the database it was opened on is still there.
        conn.reset();
        db.reset();
    }

    void scrollingToTheEndReadsEveryRowOnce_data()
    {
        // Whether ties are broken by the first column as a key or by all the columns.
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<bool>("descending");
        QTest::newRow("ties broken by every column") << false << false;
        QTest::newRow("ties broken by the key in the first column") << true << false;
        QTest::newRow("descending, ties broken by the key downwards") << true << true;
    }
    void scrollingToTheEndReadsEveryRowOnce()
    {
        QFETCH(bool, keyed);
        QFETCH(bool, descending);
        TADODataSet list(conn.get());
        // The block settings and the statement are given before Open, which reads the first block.
        list.SetBlockRows(kListBlockRows);
        list.SetBlockKeyed(keyed);
        list.SetSQL(descending ? kOrdered + " DESC" : kOrdered);
        TDataSource source(&list);
        TDataGrid grid;
        grid.SetColumns({{"ListID", "No"}, {"ListName", "Name"}, {"ListAmount", "Amount"}});
        grid.SetDataSource(&source);
        grid.resize(600, 400);
        grid.show();
        list.Open();
        QCOMPARE(list.RecordCount(), kRows);
        // The data set already knows the full count, but the source and the grid offer only the
        // rows read so far.
        QCOMPARE(source.rowCount(), kListBlockRows);
        QCOMPARE(grid.model()->rowCount(), kListBlockRows);
        QVERIFY(grid.model()->canFetchMore({}));

        // Each turn scrolls to the last row known and lets the grid ask for more. The limit of 100
        // turns makes a list that never ends fail at the next check instead of hanging.
        for (int turns = 0; turns < 100 && grid.model()->canFetchMore({}); ++turns) {
            grid.scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.model()->rowCount(), kRows);
        QCOMPARE(list.LoadedCount(), kRows);

        QSet<int> seen;
        QString previous;
        int previousKey = 0;
        for (int r = 0; r < kRows; ++r) {
            const int key = list.Value(r, 0).toInt();
            // Rows with equal names lie across the block edges, where a badly broken tie would
            // repeat one row and miss another. A repeat fails here, a miss at the size check after
            // the loop.
            QVERIFY2(!seen.contains(key), "a row read twice");
            seen.insert(key);
            // Upper-cased as in the statement's ORDER BY, so that the comparison follows the same
            // order.
            const QString name = list.Value(r, 1).toString().toUpper();
            QVERIFY2(r == 0 || (descending ? previous >= name : previous <= name), "out of the statement's order");
            // The key runs the way the order runs, so that one index walks both.
            if (keyed && r > 0 && name == previous)
                QVERIFY2(descending ? previousKey > key : previousKey < key, "ties out of the key's order");
            previous = name;
            previousKey = key;
        }
        QCOMPARE(seen.size(), kRows);
        // The grid counts its rows from 1 and the data set from 0, so both sides name the last
        // row.
        QCOMPARE(grid.Cells(1, kRows), list.Value(kRows - 1, 0).toString());
    }

    void countAndSumsComeFromTheStatement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("qtyAbove");
        QTest::newRow("the whole list") << kOrdered << -1;
        QTest::newRow("a search with a bound value")
            << "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE ListQty > :PQty ORDER BY ListID DESC" << 6;
        // The parameter is compared with ListID here: above 4950 only 50 rows are left, so the
        // first block is the whole list.
        QTest::newRow("shorter than a block")
            << "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE ListID > :PQty ORDER BY ListID" << kRows - 50;
    }
    void countAndSumsComeFromTheStatement()
    {
        QFETCH(QString, sql);
        QFETCH(int, qtyAbove);
        // The expected count and sums are added up in the program from every row, independently of
        // the footers' own way.
        const QVector<QVector<QVariant>> reference = allRows(sql, qtyAbove);
        double amount = 0;
        double qty = 0;
        for (const auto& row : reference) {
            amount += row[2].toDouble();
            qty += row[3].toDouble();
        }

        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetSQL(sql);
        if (qtyAbove >= 0)
            list.Parameters.ParamByName("PQty").Value = qtyAbove;
        TDataSource source(&list);
        TDataGrid grid;
        grid.SetColumns({{"ListID", "No"}, {"ListAmount", "Amount"}, {"ListQty", "Qty"}});
        grid.SetDataSource(&source);
        list.Open();
        // The footers are set when only the first block has been read, so totals taken from the
        // loaded rows would come out too small.
        grid.SetFooters(
            {{"ListID", TFooterKind::Count, "%d"}, {"ListAmount", TFooterKind::Sum, "%.2n"}, {"ListQty", TFooterKind::Sum, "%d"}});

        QCOMPARE(list.RecordCount(), int(reference.size()));
        QCOMPARE(grid.RowCount(), int(reference.size()));
        QCOMPARE(FooterOf(&grid, "ListID"), double(reference.size()));
        QCOMPARE(FooterOf(&grid, "ListAmount"), amount);
        QCOMPARE(FooterOf(&grid, "ListQty"), qty);
        // The footers did not read the list to the end.
        QCOMPARE(list.LoadedCount(), std::min(int(reference.size()), kListBlockRows));
        // Nothing that opening the list or summing it began may be left open on the shared
        // connection.
        QVERIFY(!conn->InTransaction());
    }

    // The blocks may read their rows by a statement written for another plan: the rows, their order
    // and the count stay the counted statement's; one with other parameters is not used.
    void rowsReadByAnotherPlanAreTheSame_data()
    {
        QTest::addColumn<QString>("rowsSql");
        QTest::newRow("the same filter hidden from the index")
            << "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE +ListQty > :PQty ORDER BY ListID DESC";
        // :PTop is unknown to the counted statement and gets no value, so the list must come from
        // the counted statement instead.
        QTest::newRow("other parameters")
            << "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE ListQty > :PQty AND ListQty < :PTop ORDER BY ListID DESC";
    }
    void rowsReadByAnotherPlanAreTheSame()
    {
        QFETCH(QString, rowsSql);
        const QString sql = "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE ListQty > :PQty ORDER BY ListID DESC";
        const QVector<QVector<QVariant>> reference = allRows(sql, 6);
        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetBlockKeyed(true);
        list.SetSQL(sql);
        // Only reads the rows; the count and the parameters still belong to the statement given by
        // SetSQL.
        list.SetBlockRowsSql(rowsSql);
        list.Parameters.ParamByName("PQty").Value = 6;
        list.Open();
        QCOMPARE(list.RecordCount(), int(reference.size()));
        QCOMPARE(list.LoadedCount(), kListBlockRows);
        // One block and then all the rest, so that both ways of reading on are used on the same
        // list.
        list.FetchMore();
        list.FetchAll();
        QCOMPARE(list.LoadedCount(), int(reference.size()));
        // ListID is unique, so comparing this one column by position proves both the rows and
        // their order.
        for (int r = 0; r < reference.size(); ++r)
            QCOMPARE(list.Value(r, 0), reference[r][0]);
    }

    // With a size the count runs first and picks the plan: the other statement reads the blocks of
    // a list of at least that many rows only; rows, order, count and sums stay the counted one's.
    void anotherPlanOnlyForALongList_data()
    {
        QTest::addColumn<int>("qtyAbove");
        QTest::addColumn<int>("fromRows");
        QTest::addColumn<bool>("otherPlan");
        // Quantities 7, 8 and 9 with 500 rows each make 1500, which just reaches the size; in the
        // next case 1500 is one below 1501.
        QTest::newRow("as long as the size") << 6 << 1500 << true;
        QTest::newRow("one row short of it") << 6 << 1501 << false;
        // No quantity is above 9, so the count is 0 and stays below even a size of 1.
        QTest::newRow("an empty list") << 9 << 1 << false;
    }
    void anotherPlanOnlyForALongList()
    {
        QFETCH(int, qtyAbove);
        QFETCH(int, fromRows);
        QFETCH(bool, otherPlan);
        const QString sql = "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE ListQty > :PQty ORDER BY ListID DESC";
        const QVector<QVector<QVariant>> reference = allRows(sql, qtyAbove);
        double amount = 0;
        for (const auto& row : reference)
            amount += row[2].toDouble();
        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetBlockKeyed(true);
        list.SetSQL(sql);
        list.SetBlockRowsSql("SELECT ListID, ListName, ListAmount, ListQty FROM qn_List WHERE +ListQty > :PQty ORDER BY ListID DESC",
                             fromRows);
        list.Parameters.ParamByName("PQty").Value = qtyAbove;
        QVector<TTracedStatement> traced;
        // The observer writes to a local list, so it is taken off before any check below can leave
        // the test early.
        SetStatementObserver([&traced](const TTracedStatement& s) { traced << s; });
        list.Open();
        list.FetchAll();
        SetStatementObserver({});

        QCOMPARE(list.RecordCount(), int(reference.size()));
        QCOMPARE(list.LoadedCount(), int(reference.size()));
        for (int r = 0; r < reference.size(); ++r)
            QCOMPARE(list.Value(r, 0), reference[r][0]);
        // Starts at a value no sum here can have, so a result that was never set cannot pass, not
        // even for the empty list, whose sum is 0.
        double sum = -1;
        QVERIFY(list.ColumnSum(2, sum));
        QCOMPARE(sum, amount);
        QVERIFY(!list.ColumnSum(1, sum)); // a text column
        // Positions of the first count and of the first block among the statements sent; -1 means
        // not seen.
        int count = -1, firstBlock = -1;
        bool other = false;
        for (int i = 0; i < traced.size(); ++i) {
            if (traced[i].Summary && count < 0)
                count = i;
            if (traced[i].Sql.contains(QString(" LIMIT %1 ").arg(kListBlockRows)) && firstBlock < 0)
                firstBlock = i;
            // Only statements that read rows say which plan was taken, so the counting ones are
            // left out.
            if (!traced[i].Summary && traced[i].Sql.contains("+ListQty"))
                other = true;
        }
        // The count must come first, because its result decides which statement reads the blocks.
        // This holds for the empty list too.
        QVERIFY(count >= 0 && firstBlock > count);
        QCOMPARE(other, otherPlan);
        QVERIFY(!conn->InTransaction());
    }

    // Ctrl+End on a long list reads its last block alone, by the reversed order (descending terms
    // and NULLs turned too), and shows the rows the whole list ends with; a row between is read
    // with its block as it comes into view, and a reader of the whole list gets every row in order.
    void theEndOfAListReadsOnlyItsLastBlock_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("keyed");
        QTest::newRow("ties broken by every column") << kOrdered << false;
        QTest::newRow("descending, ties broken by the key") << kOrdered + " DESC" << true;
        // NULLIF turns the 500 rows with quantity 3 into NULLs. PostgreSQL sorts NULLs as the
        // largest values and SQLite as the smallest, so they start this descending list on one
        // engine and end it on the other; the reversed order has to follow either.
        QTest::newRow("NULLs, two directions")
            << "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List ORDER BY NULLIF(ListQty, 3) DESC, ListName ASC" << false;
    }
    void theEndOfAListReadsOnlyItsLastBlock()
    {
        QFETCH(QString, sql);
        QFETCH(bool, keyed);
        // The reference is the same list read forwards to its end, with the same way of breaking
        // ties.
        TADODataSet whole(conn.get());
        whole.SetBlockRows(kListBlockRows);
        whole.SetBlockKeyed(keyed);
        whole.SetSQL(sql);
        whole.Open();
        whole.FetchAll();
        QCOMPARE(whole.LoadedCount(), kRows);

        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetBlockKeyed(keyed);
        list.SetSQL(sql);
        TDataSource source(&list);
        TDataGrid grid;
        grid.SetColumns({{"ListID", "No"}, {"ListName", "Name"}, {"ListQty", "Qty"}});
        grid.SetDataSource(&source);
        grid.resize(600, 400);
        grid.show();
        list.Open();
        QVector<TTracedStatement> sent;
        // Set after Open, so that only the statements caused by the key press are recorded.
        SetStatementObserver([&sent](const TTracedStatement& s) { sent << s; });
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // Painting the grid at its new place shows whether drawing the rows sends anything
        // further.
        grid.grab();
        SetStatementObserver({});
        // One statement for the last block; the rows that were jumped over are not asked for.
        QCOMPARE(sent.size(), 1);
        // The first block from Open and the last one from the key press, although the grid already
        // offers all 5000 rows.
        QCOMPARE(list.RowsRead(), 2 * kListBlockRows);
        QCOMPARE(grid.model()->rowCount(), kRows);
        QCOMPARE(grid.currentIndex().row(), kRows - 1);
        // StoredValue looks at the rows without reading more. Value would fetch the whole list, as
        // it does further down, and spoil the counts in between.
        for (int r = kRows - kListBlockRows; r < kRows; ++r)
            QCOMPARE(list.StoredValue(r, 0), whole.StoredValue(r, 0));
        QCOMPARE(grid.Cells(1, kRows), whole.Value(kRows - 1, 0).toString());

        // A row between, painted: its block alone.
        QCOMPARE(source.StoredValueInView(2500, 0), whole.StoredValue(2500, 0));
        QCOMPARE(list.RowsRead(), 3 * kListBlockRows);
        // A reader of the whole list: every row, in the list's order.
        QCOMPARE(list.Value(1000, 0), whole.Value(1000, 0));
        // Asking for a single value this way fills all the gaps, and no row is read a second time:
        // the total is exactly 5000.
        QCOMPARE(list.RowsRead(), kRows);
        QCOMPARE(list.LoadedCount(), kRows);
        for (int r = 0; r < kRows; ++r)
            QCOMPARE(list.StoredValue(r, 0), whole.StoredValue(r, 0));
    }

    void whatNeedsEveryRowReadsThemAll()
    {
        const QVector<QVector<QVariant>> reference = allRows(
            "SELECT ListID, ListName, ListAmount, ListQty FROM qn_List ORDER BY ListID");
        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetSQL("SELECT ListID, ListName, ListAmount, ListQty FROM qn_List ORDER BY ListID");
        TDataSource source(&list);
        TDataGrid grid;
        grid.SetColumns({{"ListID", "No"}, {"ListName", "Name"}});
        grid.SetDataSource(&source);
        list.Open();

        // An export takes every row, in order, beyond the rows read so far.
        const TSheet sheet = GridSheet(grid);
        // Only the first block was read when the export began, so the full size shows that it
        // fetched the others itself.
        QCOMPARE(sheet.Rows.size(), reference.size());
        QCOMPARE(sheet.Rows.last().first(), reference.last().first());
        QCOMPARE(grid.model()->rowCount(), kRows); // the grid shows what was read

        // Closing and opening again starts over from the first block, so the search below has to
        // go beyond the rows loaded.
        list.Close();
        list.Open();
        QVERIFY(list.Locate("ListID", 4321));
        // Ordered by ListID, number 4321 stands at position 4320, because RecNo counts from 0.
        QCOMPARE(list.RecNo(), 4320);
        QCOMPARE(list.FieldByName("ListName").AsString(), reference[4320][1].toString());
    }

    void refreshKeepsTheCurrentRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("in the first block") << 17;
        QTest::newRow("far down the list") << 4000;
    }
    void refreshKeepsTheCurrentRow()
    {
        QFETCH(int, row);
        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetSQL("SELECT ListID, ListName FROM qn_List ORDER BY ListID DESC");
        list.Open();
        // Row 4000 lies beyond the first block, so moving there already makes the list read on.
        list.SetRecNo(row);
        // The order is descending: row 17 has ListID 5000 - 17 = 4983, and row 4000 has 1000.
        const int id = list.FieldByName("ListID").AsInteger();
        // The list is read anew, and has to get as far as the current row again before it can
        // stand on it.
        list.Requery();
        QCOMPARE(list.RecNo(), row);
        QCOMPARE(list.FieldByName("ListID").AsInteger(), id);
        QCOMPARE(list.RecordCount(), kRows);
    }

    void aFailedListLeavesNoTransaction()
    {
        TADODataSet list(conn.get());
        list.SetBlockRows(kListBlockRows);
        list.SetSQL("SELECT ListID, NoSuchColumn FROM qn_List ORDER BY ListID");
        // The unknown column makes the engine refuse the statement while the list is being opened.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.Open());
        QVERIFY(!list.Active());
        // The connection is shared with the other tests, so a transaction left behind here would
        // reach into them.
        QVERIFY(!conn->InTransaction());
        // A failed list is closed and empty, and does not keep a count it may have got before the
        // failure.
        QCOMPARE(list.RecordCount(), 0);
    }
};

QTEST_MAIN(TestListBlocks)
#include "tst_listblocks.moc"
