// The grid's find dialog: where the next cell holding a text is, from the current cell onwards and
// round again, and what the dialog does with it.
#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "GridFind.h"
#include "MessageService.h"
#include "ModalService.h"
#include "TestDb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// Fills a three-row table in a scratch database, shows it in a grid, and tries the text search on
// its own and then through its dialog. The tests share the one grid made in initTestCase, so
// whatever a test changes on it is what the next test meets. Cells are written as QPoint(column,
// row), both counted from 1; a null QPoint as the start means no current cell, and (-1, -1) as the
// answer means nothing was found.
class TestGridFind : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TADOConnection> conn;
    std::unique_ptr<TADOQuery> query;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TDataGrid> grid;

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        db = std::make_unique<TTestDatabase>();
        conn = std::make_unique<TADOConnection>();
        db->Connect(*conn);
        conn->Execute("CREATE TABLE qn_Rate (RateID VARCHAR(10) PRIMARY KEY, RateDesc VARCHAR(30), RateNote VARCHAR(30))");
        // "Winter" and "winter rate" differ in their first letter's case, so a search for "winter"
        // tells a case-sensitive run from one that ignores case.
        for (const auto& [id, desc, note] : {std::tuple{"STD", "Standard", "Winter"}, std::tuple{"WKD", "Weekend", "winter rate"},
                                             std::tuple{"LNG", "Long stay", "Summer"}})
            conn->Execute(QString("INSERT INTO qn_Rate VALUES ('%1', '%2', '%3')").arg(id, desc, note));
        query = std::make_unique<TADOQuery>(conn.get());
        query->SetSQL("SELECT RateID, RateDesc, RateNote FROM qn_Rate ORDER BY RateDesc");
        query->Open();
        source = std::make_unique<TDataSource>(query.get());
        grid = std::make_unique<TDataGrid>();
        grid->SetColumns({{"RateID", "Rate Type"}, {"RateDesc", "Description"}, {"RateNote", "Note"}});
        grid->SetDataSource(source.get());
    }
    void cleanupTestCase()
    {
        // Users go before what they use: the grid reads the source, the source the query, the
        // query the connection, and the connection the database.
        grid.reset();
        source.reset();
        query.reset();
        conn.reset();
        db.reset();
    }

    // Rows by description: 1 Long stay, 2 Standard, 3 Weekend.
    void nextCellHoldingTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("after");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QPoint>("found");
        // Row 1 holds LNG, Long stay and Summer, so the first match is the note "Winter" of row 2,
        // in column 3.
        QTest::newRow("from the start") << "winter" << QPoint() << false << QPoint(3, 2);
        QTest::newRow("on along the row, then down") << "winter" << QPoint(3, 2) << false << QPoint(3, 3);
        QTest::newRow("round again to the first") << "winter" << QPoint(3, 3) << false << QPoint(3, 2);
        QTest::newRow("matching case") << "winter" << QPoint() << true << QPoint(3, 3);
        // The start cell is looked at last: the search goes all the way round and comes back to
        // (3, 1), the one cell with the text.
        QTest::newRow("the only cell, found from itself") << "Summer" << QPoint(3, 1) << false << QPoint(3, 1);
        QTest::newRow("part of a cell") << "stay" << QPoint() << false << QPoint(2, 1);
        QTest::newRow("nowhere") << "Autumn" << QPoint() << false << QPoint(-1, -1);
        QTest::newRow("empty text") << "" << QPoint() << false << QPoint(-1, -1);
    }
    void nextCellHoldingTheText()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, after);
        QFETCH(bool, matchCase);
        QFETCH(QPoint, found);
        QCOMPARE(FindGridText(*grid, text, after, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), found);
    }

    void hiddenColumnsAreNotSearched()
    {
        // "Summer" stands in the note column alone, so hiding that column must leave nothing to
        // find.
        grid->SetColumnVisible("RateNote", false);
        QCOMPARE(FindGridText(*grid, "Summer", QPoint()), QPoint(-1, -1));
        // The next test counts on matches in the note column of this same grid.
        grid->SetColumnVisible("RateNote", true);
    }

    void dialogMovesTheCurrentCellOrSaysNotFound()
    {
        // Without a current cell the dialog's first search starts at the top of the grid.
        grid->setCurrentIndex(QModelIndex());
        TMessageScript messages;
        TModalScript modal;
        QStringList cells;
        QString shown;
        // The script has to be in place before ShowGridFind runs, as it acts while the dialog is
        // open.
        modal.Then([&](QDialog* d) {
            shown = d->objectName();
            auto* find = static_cast<TGridFindDialog*>(d);
            QCOMPARE(find->windowTitle(), QString("Find text"));
            find->edtFindText->setText("w");
            for (int i = 0; i < 4; ++i) {
                if (i == 3) // Enter in the text box searches too
                    QTest::keyClick(find->edtFindText, Qt::Key_Return);
                else
                    find->btnFindNext->click();
                // The grid's column index already counts as FindGridText does, while its row index
                // starts at 0 and needs the one added.
                cells << QString("%1,%2").arg(grid->currentIndex().column()).arg(grid->currentIndex().row() + 1);
            }
            find->edtFindText->setText("Autumn");
            find->btnFindNext->click();
            find->btnClose->click();
        });
        ShowGridFind(grid.get(), nullptr);
        // The name stays empty if the script never ran, so this also proves that the dialog was
        // opened.
        QCOMPARE(shown, QString("grdFindDialog"));
        // "w": Winter (row 2), WKD and Weekend and winter rate (row 3), then round to Winter.
        QCOMPARE(cells, (QStringList{"3,2", "1,3", "2,3", "3,3"}));
        // Five searches were made and one message is expected: the four that found a cell said
        // nothing.
        QCOMPARE(messages.Texts(), QStringList{"Could not find text"});
        QCOMPARE(grid->currentIndex().row() + 1, 3); // left where the last find put it
    }
};

QTEST_MAIN(TestGridFind)
#include "tst_gridfind.moc"
