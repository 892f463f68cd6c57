// The grid's floating footer: sums and counts over every row, their formats, and its place under the rows.
#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "TestDb.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <memory>

class TestDataGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TADOConnection> conn;
    std::unique_ptr<TADOQuery> query;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TDataGrid> grid;

    void insert(int id, const QVariant& amount, const QVariant& qty)
    {
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Line (LineID, LineAmount, LineQty) VALUES (:PID, :PAmount, :PQty)");
        q.Parameters.ParamByName("PID").Value = id;
        q.Parameters.ParamByName("PAmount").Value = amount;
        q.Parameters.ParamByName("PQty").Value = qty;
        q.ExecSQL();
    }
    void open(const QString& where = QString())
    {
        query->Close();
        query->SetSQL("SELECT LineID, LineAmount, LineQty FROM qn_Line " + where + " ORDER BY LineID");
        query->Open();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void init()
    {
        QN_REQUIRE_BACKEND();
        db = std::make_unique<TTestDatabase>();
        conn = std::make_unique<TADOConnection>();
        db->Connect(*conn);
        conn->Execute("CREATE TABLE qn_Line (LineID INTEGER PRIMARY KEY, LineAmount NUMERIC(19,4), LineQty INTEGER)");
        insert(1, 1000.105, 2);
        insert(2, 234.46, QVariant());
        insert(3, QVariant(), 5);
        insert(4, -0.01, 1);
        query = std::make_unique<TADOQuery>(conn.get());
        source = std::make_unique<TDataSource>(query.get());
        grid = std::make_unique<TDataGrid>();
        grid->SetColumns({{"LineID", "No"}, {"LineAmount", "Amount", Qt::AlignRight | Qt::AlignVCenter}, {"LineQty", "Qty"}});
        grid->SetDataSource(source.get());
        open();
    }
    void cleanup()
    {
        grid.reset();
        source.reset();
        query.reset();
        conn.reset();
        db.reset();
    }

    void footerCellsFollowTheirKindAndFormat_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Nulls add nothing; the sum is rounded once, half away from zero.
        QTest::newRow("regional sum") << 2 << int(TFooterKind::Sum) << "%.2n" << "1,234.56" << 1234.56;
        QTest::newRow("plain sum") << 2 << int(TFooterKind::Sum) << "%.2f" << "1234.56" << 1234.56;
        QTest::newRow("text around") << 2 << int(TFooterKind::Sum) << "Total %.1n EUR" << "Total 1,234.6 EUR" << 1234.6;
        QTest::newRow("whole sum") << 3 << int(TFooterKind::Sum) << "%d" << "8" << 8.0;
        QTest::newRow("count of rows") << 1 << int(TFooterKind::Count) << "%d rows" << "4 rows" << 4.0;
        QTest::newRow("fixed text") << 1 << int(TFooterKind::Text) << "Totals" << "Totals" << 0.0;
    }
    void footerCellsFollowTheirKindAndFormat()
    {
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(double, value);
        grid->SetFooters({{column, TFooterKind(kind), format}});
        QVERIFY(grid->FooterVisible());
        QCOMPARE(grid->FooterText(column), text);
        QCOMPARE(grid->FooterValue(column), value);
        for (int other = 0; other < grid->ColumnCount(); ++other)
            if (other != column)
                QCOMPARE(grid->FooterText(other), QString());
    }

    // A money column shows two decimals whatever type the engine hands back: SQLite returns a whole
    // amount as an integer.
    void moneyCellsShowTwoDecimalsWhateverTheValueType_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded half away from zero") << 0 << "1,000.11";
        QTest::newRow("two places as stored") << 1 << "234.46";
        QTest::newRow("NULL stays empty") << 2 << "";
        QTest::newRow("negative") << 3 << "-0.01";
        QTest::newRow("whole amount") << 4 << "100.00";
    }
    void moneyCellsShowTwoDecimalsWhateverTheValueType()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        insert(5, 100, 1);
        grid->SetColumns({{"LineID", "No"}, {"LineAmount", "Amount", Qt::AlignRight | Qt::AlignVCenter, 0, 2}, {"LineQty", "Qty"}});
        open();
        QCOMPARE(grid->model()->data(grid->model()->index(row, 2)).toString(), text);
    }

    void footerFollowsTheRowsUntilCleared()
    {
        grid->SetFooters({{2, TFooterKind::Sum, "%.2n"}, {1, TFooterKind::Count, "%d"}});
        open("WHERE LineID >= 2");
        QCOMPARE(grid->FooterText(2), QString("234.45"));
        QCOMPARE(grid->FooterText(1), QString("3"));
        open("WHERE LineID > 99");
        QCOMPARE(grid->FooterText(2), QString("0.00"));
        QCOMPARE(grid->FooterText(1), QString("0"));
        query->Close();
        QCOMPARE(grid->FooterText(1), QString("0"));

        grid->ClearFooters();
        open();
        QVERIFY(!grid->FooterVisible());
        QCOMPARE(grid->FooterText(2), QString());
        QCOMPARE(grid->FooterValue(2), 0.0);
    }

    void footerFloatsBelowTheRowsAndLeavesTheLastRowReachable()
    {
        for (int id = 5; id <= 60; ++id)
            insert(id, 1.0, 1);
        open();
        grid->resize(400, 300);
        grid->SetFooters({{2, TFooterKind::Sum, "%.2n"}});
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QCOMPARE(grid->FooterText(2), QString("1,290.56"));

        const auto footer = [this] {
            for (QWidget* w : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible() && w != grid->viewport() && w->geometry().top() == grid->viewport()->geometry().bottom() + 1
                    && w->width() == grid->viewport()->width())
                    return w;
            return static_cast<QWidget*>(nullptr);
        };
        QWidget* strip = footer();
        QVERIFY(strip);
        QVERIFY(strip->height() > 0);

        grid->scrollToBottom();
        QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
        const QRect last = grid->visualRect(grid->model()->index(grid->RowCount() - 1, 1));
        QVERIFY2(grid->viewport()->rect().contains(last), "the last row hides under the footer");
        QCOMPARE(footer(), strip); // still in place after scrolling

        const int stripTop = strip->geometry().top();
        grid->ClearFooters();
        QVERIFY(!strip->isVisible());
        QVERIFY(grid->viewport()->geometry().bottom() >= stripTop); // the rows take the strip back
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
