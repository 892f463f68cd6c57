// The grid: its cells as the style draws them, the texts it shows, and its floating footer (sums and
// counts over every row, their formats, and its place under the rows).
#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "TestDb.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTest>
#include <ctime>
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

    // Whether the grid puts a plain cell's text down itself or hands the cell to the style, the
    // picture is the style's: texts that fit drawn whole, longer ones elided, every alignment,
    // trailing blanks, accents, line breaks and right-to-left text, in every state of a cell.
    // The states share one fixture: a database per case would cost more than the pictures.
    void cellsLookAsTheStyleDrawsThem()
    {
        conn->Execute("CREATE TABLE qn_Cell (CellID INTEGER PRIMARY KEY, CellName VARCHAR(80), CellAmount NUMERIC(19,4))");
        const QStringList names = {"Smith", "Fitzgerald-Smythe of Ballymacarbry House", "M\u00fcller \u00c5ngstr\u00f6m \u2013 \u20ac5",
                                   "Ends in blanks   ", "two\nlines", "\u05e9\u05dc\u05d5\u05dd", "Tab\there", ""};
        for (int i = 0; i < names.size(); ++i) {
            TADOQuery q(conn.get());
            q.SetSQL("INSERT INTO qn_Cell (CellID, CellName, CellAmount) VALUES (:PID, :PName, :PAmount)");
            q.Parameters.ParamByName("PID").Value = i + 1;
            q.Parameters.ParamByName("PName").Value = names[i];
            q.Parameters.ParamByName("PAmount").Value = 98765.43 * i - 70;
            q.ExecSQL();
        }
        TADOQuery cells(conn.get());
        cells.SetSQL("SELECT CellID, CellName, CellAmount FROM qn_Cell ORDER BY CellID");
        TDataSource cellSource(&cells);
        for (const QString state : {"plain", "active cell bold", "coloured cells", "selected row", "disabled grid"}) {
            cells.Close();
            cells.Open();
            TDataGrid shown;
            shown.setAlternatingRowColors(true);
            shown.SetStretchTextColumns(false);
            shown.SetColumns({{"CellName", "Name", Qt::AlignLeft | Qt::AlignVCenter, 120},
                              {"CellName", "Right", Qt::AlignRight | Qt::AlignVCenter, 130},
                              {"CellName", "Centre", Qt::AlignCenter, 110},
                              {"CellAmount", "Amount", Qt::AlignRight | Qt::AlignVCenter, 70, 2}});
            shown.SetDataSource(&cellSource);
            shown.resize(520, 260);
            if (state == "active cell bold") {
                shown.SetActiveCellBold(true);
                shown.selectionModel()->setCurrentIndex(shown.model()->index(2, 1), QItemSelectionModel::NoUpdate);
            } else if (state == "coloured cells") {
                shown.SetCellColorHandler([](int column, int row) { return column == 4 || row == 3 ? QColor(Qt::red) : QColor(); });
            } else if (state == "selected row") {
                shown.selectRow(2);
            } else if (state == "disabled grid") {
                shown.setEnabled(false);
            }

            const QImage ours = shown.grab().toImage();
            shown.setItemDelegate(new QStyledItemDelegate(&shown));
            QVERIFY2(ours == shown.grab().toImage(), qPrintable(state));
            cells.Close();
            QVERIFY2(shown.grab().toImage() != ours, qPrintable(state + ": the texts were drawn"));
        }
    }

    // A date-time cell shows the wall-clock value as stored, whatever the desk's time zone makes
    // of it: the hour that a zone skips in spring too.
    void dateTimeCellsShowTheStoredWallClock()
    {
        const QByteArray previousZone = qgetenv("TZ");
        auto restoreZone = qScopeGuard([&] { qputenv("TZ", previousZone); tzset(); });
        qputenv("TZ", "Europe/Berlin");
        tzset();
        conn->Execute("CREATE TABLE qn_Stamp (StampID INTEGER PRIMARY KEY, StampAt TIMESTAMP)");
        const QList<QDateTime> stamps = {QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QDateTime(QDate(2026, 10, 25), QTime(2, 30, 15)),
                                         QDateTime(QDate(2026, 12, 1), QTime(0, 0))};
        for (int i = 0; i < stamps.size(); ++i) {
            TADOQuery q(conn.get());
            q.SetSQL("INSERT INTO qn_Stamp (StampID, StampAt) VALUES (:PID, :PAt)");
            q.Parameters.ParamByName("PID").Value = i + 1;
            q.Parameters.ParamByName("PAt").Value = stamps[i];
            q.ExecSQL();
        }
        TADOQuery stamped(conn.get());
        stamped.SetSQL("SELECT StampID, StampAt FROM qn_Stamp ORDER BY StampID");
        stamped.Open();
        TDataSource stampSource(&stamped);
        TDataGrid shown;
        shown.SetColumns({{"StampID", "No"}, {"StampAt", "At"}});
        shown.SetDataSource(&stampSource);
        QCOMPARE(shown.Cells(2, 1), QString("29/03/2026 02:30:00"));
        QCOMPARE(shown.Cells(2, 2), QString("25/10/2026 02:30:15"));
        QCOMPARE(shown.Cells(2, 3), QString("01/12/2026")); // midnight shows the date alone
        QCOMPARE(shown.model()->data(shown.model()->index(0, 2)).toString(), QString("29/03/2026 02:30:00"));
    }

    // The texts shown follow the rows and the columns whenever either changes.
    void shownTextsFollowTheRowsAndColumns()
    {
        const auto shownText = [this](int row, int column) {
            return grid->model()->data(grid->model()->index(row, column)).toString();
        };
        QCOMPARE(shownText(0, 1), QString("1"));
        open("WHERE LineID >= 3");
        QCOMPARE(shownText(0, 1), QString("3"));
        QCOMPARE(shownText(0, 3), QString("5"));
        grid->SetColumns({{"LineQty", "Qty"}, {"LineID", "No"}});
        QCOMPARE(shownText(0, 1), QString("5"));
        QCOMPARE(shownText(1, 2), QString("4"));
    }

    // Qt's own model checks watch the grid's model while a long list is read block by block and
    // from its end, while the grid is bound to another source and back, and while the list is read
    // again, narrowed and closed.
    void theModelKeepsTheItemModelRules_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("block-read list") << "blocks";
        QTest::newRow("re-bound source") << "rebind";
        QTest::newRow("reset") << "reset";
    }
    void theModelKeepsTheItemModelRules()
    {
        QFETCH(QString, change);
        for (int id = 5; id <= 60; ++id)
            insert(id, id * 1.5, id % 7);
        query->Close();
        query->SetBlockRows(10);
        grid->SetFooters({{"LineAmount", TFooterKind::Sum, "%.2n"}});
        grid->resize(400, 200);
        grid->show();
        open();
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (change == "blocks") {
            QCOMPARE(grid->RowCount(), 60);
            while (grid->model()->canFetchMore({}))
                grid->model()->fetchMore({});
            open();
            source->FetchLast();
            grid->scrollToTop();
            QCoreApplication::processEvents();
            source->FetchAll();
        } else if (change == "rebind") {
            TADOQuery other(conn.get());
            other.SetSQL("SELECT LineID, LineAmount FROM qn_Line WHERE LineID < 3 ORDER BY LineID");
            other.Open();
            TDataSource otherSource(&other);
            grid->SetDataSource(&otherSource);
            QCOMPARE(grid->model()->rowCount(), 2);
            other.Close();
            grid->SetDataSource(source.get());
            grid->SetDataSource(source.get());
            grid->SetDataSource(nullptr);
            QCOMPARE(grid->model()->rowCount(), 0);
            grid->SetDataSource(source.get());
        } else {
            query->Requery();
            open("WHERE LineID >= 30");
            grid->SetColumns({{"LineQty", "Qty"}});
            query->Close();
            QCOMPARE(grid->model()->rowCount(), 0);
            open();
        }
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(grid->model()->rowCount(), source->rowCount());
    }

    void footerCellsFollowTheirKindAndFormat_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Nulls add nothing; the sum is rounded once, half away from zero.
        QTest::newRow("regional sum") << "LineAmount" << int(TFooterKind::Sum) << "%.2n" << "1,234.56" << 1234.56;
        QTest::newRow("plain sum") << "LineAmount" << int(TFooterKind::Sum) << "%.2f" << "1234.56" << 1234.56;
        QTest::newRow("text around") << "LineAmount" << int(TFooterKind::Sum) << "Total %.1n EUR" << "Total 1,234.6 EUR" << 1234.6;
        QTest::newRow("whole sum") << "LineQty" << int(TFooterKind::Sum) << "%d" << "8" << 8.0;
        QTest::newRow("count of rows") << "LineID" << int(TFooterKind::Count) << "%d rows" << "4 rows" << 4.0;
        QTest::newRow("fixed text") << "LineID" << int(TFooterKind::Text) << "Totals" << "Totals" << 0.0;
    }
    void footerCellsFollowTheirKindAndFormat()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(double, value);
        const int column = grid->ColumnOfField(field);
        grid->SetFooters({{field, TFooterKind(kind), format}});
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

    // A column is never narrower than what it shows whole: its header, its footer, and in a number
    // column the widest value of its rows; a design wide enough stays as it is, and a text column is
    // not widened for its values (it takes the free width instead).
    void columnsShowTheirHeaderFooterAndNumbersWhole_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("design");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QString>("whole"); // the text that must fit; empty: the design stays
        QTest::newRow("header wider than the design") << 2 << 30 << "Adult Rack Rates" << false << "Adult Rack Rates";
        QTest::newRow("widest amount of the rows") << 2 << 20 << "Am" << false << "1,000.11";
        QTest::newRow("footer sum") << 2 << 20 << "Am" << true << "1,234.56";
        QTest::newRow("a wide design stays") << 2 << 400 << "Amount" << true << "";
        QTest::newRow("text column: only its header") << 1 << 20 << "Line Total" << false << "Line Total";
    }
    void columnsShowTheirHeaderFooterAndNumbersWhole()
    {
        QFETCH(int, column);
        QFETCH(int, design);
        QFETCH(QString, header);
        QFETCH(bool, footer);
        QFETCH(QString, whole);
        grid->SetStretchTextColumns(false);
        QVector<TGridColumn> columns{{"LineID", "No", Qt::AlignLeft | Qt::AlignVCenter, 60},
                                     {"LineAmount", "Amount", Qt::AlignRight | Qt::AlignVCenter, 60, 2},
                                     {"LineQty", "Qty", Qt::AlignLeft | Qt::AlignVCenter, 60}};
        columns[column - 1].Width = design;
        columns[column - 1].Header = header;
        grid->SetColumns(columns);
        if (footer)
            grid->SetFooters({{"LineAmount"}});
        open();
        grid->resize(800, 300);
        grid->show();
        QCoreApplication::processEvents();
        const int width = grid->columnWidth(column);
        if (whole.isEmpty()) {
            QCOMPARE(width, design);
            return;
        }
        QFont bold = grid->font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(whole);
        QVERIFY2(width > needed, qPrintable(QString("%1 <= %2").arg(width).arg(needed)));
        QVERIFY(width >= grid->horizontalHeader()->sectionSizeHint(column));
        // The other columns keep their design.
        QCOMPARE(grid->columnWidth(column == 1 ? 3 : 1), 60);
    }

    // The widths are measured in the fonts shown: after a larger font the next fit widens a column
    // for its header and, in the grid's own font, for its numbers.
    void columnsFollowTheFonts_data()
    {
        QTest::addColumn<bool>("gridFont"); // else the header's font alone
        QTest::newRow("the grid's font") << true;
        QTest::newRow("the header's font") << false;
    }
    void columnsFollowTheFonts()
    {
        QFETCH(bool, gridFont);
        grid->SetStretchTextColumns(false);
        grid->SetColumns({{"LineID", "Line Number", Qt::AlignLeft | Qt::AlignVCenter, 20},
                          {"LineAmount", "Am", Qt::AlignRight | Qt::AlignVCenter, 20, 2},
                          {"LineQty", "Qty", Qt::AlignLeft | Qt::AlignVCenter, 60}});
        open();
        const int header = grid->columnWidth(1);
        const int amount = grid->columnWidth(2);
        QFont large = grid->font();
        large.setPointSizeF(large.pointSizeF() * 2);
        if (gridFont)
            grid->setFont(large);
        else
            grid->horizontalHeader()->setFont(large);
        open();
        QVERIFY2(grid->columnWidth(1) > header, qPrintable(QString("%1 <= %2").arg(grid->columnWidth(1)).arg(header)));
        QCOMPARE(grid->columnWidth(1), grid->horizontalHeader()->sectionSizeHint(1));
        if (gridFont) {
            QFont bold = large;
            bold.setBold(true);
            QVERIFY(grid->columnWidth(2) > amount);
            QVERIFY(grid->columnWidth(2) > QFontMetrics(bold).horizontalAdvance("1,000.11"));
        }
    }

    // A row's field and a footer are read by the field's name whichever column shows it, a stored
    // field no column shows too; a field the rows lack reads as nothing.
    void fieldsAreReadByNameWhicheverColumnShowsThem_data()
    {
        QTest::addColumn<QString>("layout"); // the fields shown, in their order
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value"); // of the first row
        QTest::addColumn<double>("footer");  // the sum under the field; 0 where none is shown
        QTest::newRow("as laid out") << "LineID LineAmount LineQty" << "LineAmount" << QVariant(1000.105) << 1234.56;
        QTest::newRow("another order") << "LineQty LineID LineAmount" << "LineAmount" << QVariant(1000.105) << 1234.56;
        QTest::newRow("letter case") << "LineQty LineAmount" << "lineamount" << QVariant(1000.105) << 1234.56;
        QTest::newRow("not shown") << "LineID LineQty" << "LineAmount" << QVariant(1000.105) << 0.0;
        QTest::newRow("not in the rows") << "LineID LineAmount" << "LineCost" << QVariant() << 0.0;
    }
    void fieldsAreReadByNameWhicheverColumnShowsThem()
    {
        QFETCH(QString, layout);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(double, footer);
        QVector<TGridColumn> columns;
        for (const QString& f : layout.split(' '))
            columns.append({f, f});
        grid->SetColumns(columns);
        // Every shown field summed, so a read of the wrong column finds a footer too.
        QVector<TGridFooter> footers;
        for (int column = 1; column <= columns.size(); ++column)
            footers.append({column, TFooterKind::Sum, "%.2f"});
        grid->SetFooters(footers);
        QCOMPARE(grid->FieldValue(field, 1).isValid(), value.isValid());
        if (value.isValid())
            QCOMPARE(grid->FieldValue(field, 1).toDouble(), value.toDouble());
        QCOMPARE(grid->FieldValue(field, 0), QVariant());
        QCOMPARE(grid->FieldValue(field, grid->RowCount() + 1), QVariant());
        QCOMPARE(grid->FooterValue(field), footer);
    }

    // The menu key opens the grid's pop-up on the current row as a right click on it does, so a
    // pop-up's items that act on "the row clicked" work from the keyboard too.
    void theMenuKeyPicksTheCurrentRowAsARightClick_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("picked"); // the row the pick names; 0 where none is told
        QTest::newRow("menu key on the third row") << int(QContextMenuEvent::Keyboard) << 3;
        QTest::newRow("a right click, told by its press") << int(QContextMenuEvent::Mouse) << 0;
    }
    void theMenuKeyPicksTheCurrentRowAsARightClick()
    {
        QFETCH(int, reason);
        QFETCH(int, picked);
        QMenu menu;
        menu.addAction("Pick");
        grid->SetPopupMenu(&menu);
        grid->setCurrentIndex(grid->model()->index(2, 1));
        QSignalSpy rightClicks(grid.get(), &TDataGrid::CellRightClicked);
        const QPoint at = grid->visualRect(grid->currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Reason(reason), at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QTRY_VERIFY(menu.isVisible());
        menu.close();
        QCOMPARE(rightClicks.size(), picked ? 1 : 0);
        if (picked) {
            QCOMPARE(rightClicks[0][0].toInt(), 1);
            QCOMPARE(rightClicks[0][1].toInt(), picked);
        }
    }

    void footerFollowsTheRowsUntilCleared()
    {
        const int amount = grid->ColumnOfField("LineAmount");
        const int id = grid->ColumnOfField("LineID");
        grid->SetFooters({{"LineAmount", TFooterKind::Sum, "%.2n"}, {"LineID", TFooterKind::Count, "%d"}});
        open("WHERE LineID >= 2");
        QCOMPARE(grid->FooterText(amount), QString("234.45"));
        QCOMPARE(grid->FooterText(id), QString("3"));
        open("WHERE LineID > 99");
        QCOMPARE(grid->FooterText(amount), QString("0.00"));
        QCOMPARE(grid->FooterText(id), QString("0"));
        query->Close();
        QCOMPARE(grid->FooterText(id), QString("0"));

        grid->ClearFooters();
        open();
        QVERIFY(!grid->FooterVisible());
        QCOMPARE(grid->FooterText(amount), QString());
        QVERIFY(!grid->HasFooterValue(amount));
        QCOMPARE(grid->FooterValue("LineAmount"), 0.0);
    }

    // A column hidden or a footer placed by field stays with its field when the columns are laid
    // out again with one more in front; a footer placed by number stays at its number.
    void byFieldHidingAndFootersFollowTheirField()
    {
        grid->SetColumnVisible("LineID", false);
        grid->SetFooters({{"LineAmount", TFooterKind::Sum, "%.2f"}, {1, TFooterKind::Text, "Totals"}});
        open();
        QVector<TGridColumn> columns = grid->Columns();
        columns.prepend({"LineQty", "Qty first"});
        grid->SetColumns(columns); // LineQty, LineID, LineAmount, LineQty
        QStringList hidden;
        for (int c = 1; c < grid->ColumnCount(); ++c)
            hidden << (grid->isColumnHidden(c) ? grid->Columns()[c - 1].Header : QString());
        QCOMPARE(hidden, (QStringList{"", "No", "", ""}));
        QCOMPARE(grid->FooterText(3), QString("1234.56"));
        QCOMPARE(grid->FooterValue("LineAmount"), 1234.56);
        QCOMPARE(grid->FooterText(1), QString("Totals"));
        QCOMPARE(grid->FooterText(2), QString());

        // Shown again by field, it stays shown when the columns are set again.
        grid->SetColumnVisible("lineid", true);
        grid->SetColumns(columns);
        QVERIFY(!grid->isColumnHidden(2));
    }

    void footerFloatsBelowTheRowsAndLeavesTheLastRowReachable()
    {
        for (int id = 5; id <= 60; ++id)
            insert(id, 1.0, 1);
        open();
        grid->resize(400, 300);
        grid->SetFooters({{"LineAmount", TFooterKind::Sum, "%.2n"}});
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QCOMPARE(grid->FooterText(grid->ColumnOfField("LineAmount")), QString("1,290.56"));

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
