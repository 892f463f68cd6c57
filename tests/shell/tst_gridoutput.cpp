// The explorer grid's print, export and search from the main window: a 100-row view printed over
// several pages through the preview, written to a workbook in the parameters' folder, never over an
// existing file, and searched through the grid's find dialog.
#include "FormControls.h"
#include "DataGrid.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "GridFooters.h"
#include "GridOutput.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "PdfText.h"
#include "ModalService.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "MainWindowFixture.h"
#include "SecurityFixture.h"
#include "SheetReader.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Taken once for the run, so the dates inserted in initTestCase and the date looked for on the
// printed pages come from the same value.
const QDate kToday = QDate::currentDate();
constexpr int kRows = 100;

// Pads the number to six digits: 1 gives RV-000001 and 100 gives RV-000100, so the numbers sort as
// text in the same order as they count.
QString resvNo(int i) { return QStringLiteral("RV-%1").arg(i, 6, 10, QLatin1Char('0')); }

// Compared as a whole with the message shown, so the bare carriage returns that break its lines
// are part of what is expected.
const QString kNoFolder = "The folder to create the Excel file is not defined.\rPlease define it in the Parameter "
                          "Configuration,\rin order to use this feature.";
// What follows the cause of a write that failed.
const QString kWriteFailed = "\r\rSome errors occurred - Check the following: \r1. The file that you are writing to exists.\r"
                             "2. The folder where the file must reside is not defined. Please define it.";

} // namespace

// The tests share one database and one main window, built in initTestCase and kept until
// cleanupTestCase. The view, search options, export folder and grid visibility therefore carry
// over from one test to the next, and a test that depends on them has to set them first, mostly
// through showReservations and setExportFolder.
class TestGridOutput : public QObject {
    Q_OBJECT

    TMainWindowFixture app;
    // References to the fixture's own pointers: app keeps the ownership, and whatever it later
    // puts in them or takes out of them is seen here at once.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    std::unique_ptr<TQnDataMod>& mod = app.mod;
    std::unique_ptr<TfrmMainForm>& w = app.w;
    // Takes the printed PDF and the exported workbook. exportWritesEveryRow expects a single .xlsx
    // in it, so a test that leaves other workbooks behind needs a folder of its own.
    QTemporaryDir dir;

    TDataGrid* grid() const { return Control<TDataGrid>(w, "grdMainGrid"); }

    // The folder stays in the parameters row until the next call, so an export test sets its own
    // before it triggers the action.
    void setExportFolder(const QString& folder)
    {
        fx->Sql("UPDATE QN_PARAMS SET ParmExcelExportFolder = :PFolder WHERE Params = 'Params'", {{"PFolder", folder}});
    }

    // The reservation list with its footer, as the navigator shows it, searched for "ALL" and "Smith".
    void showReservations()
    {
        CurrentView = "Manage Reservations";
        // Options left by an earlier test are cleared first. The first item added to an empty
        // combo box becomes its current one, which is how "ALL" gets chosen.
        Control<QComboBox>(w, "cboSearchOptions")->clear();
        Control<QComboBox>(w, "cboSearchOptions")->addItem("ALL");
        Control<QLineEdit>(w, "edtCboSearchVal")->clear();
        Control<QLineEdit>(w, "edtSearchValue")->setText("Smith");
        ListRecentReservations();
        CalcReservationFooters();
        // Also brings the grid back when an earlier test has hidden it, as printNeedsAShownGrid
        // does.
        w->ShowGridView();
    }

    // The trailing slash matters: the message after an export is expected to end with the folder
    // exactly as it was set.
    QString exportFolder() const { return dir.path() + '/'; }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Connect();
        fx->Sql("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname) VALUES ('QN-000001', 'Ann', 'Smith')");
        // Row i arrives i days from today and totals i * 10.25, so row 1 has 10.25 and row 100 has
        // 1025. The reservation dates go back 0 to 29 days and repeat: row 29 is 29 days old, row
        // 30 is today's, row 31 yesterday's.
        for (int i = 1; i <= kRows; ++i)
            fx->Sql("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvDate, ResvDateArrive, ResvDateDepart, "
                    "ResvAdults, ResvTotal, ResvShadowDeposit, ResvBillCreated) "
                    "VALUES (:PNo, 'QN-000001', 'Provisional', :PDate, :PArrive, :PDepart, 2, :PTotal, 10, 'N')",
                    {{"PNo", resvNo(i)}, {"PDate", kToday.addDays(-(i % 30))}, {"PArrive", kToday.addDays(i)},
                     {"PDepart", kToday.addDays(i + 2)}, {"PTotal", i * 10.25}});
        app.OpenWindow();
    }
    void cleanupTestCase() { app.Close(); }

    void printShowsEveryPageWithTitlesAndHeader()
    {
        showReservations();
        QCOMPARE(grid()->RowCount(), kRows);
        const QString pdf = dir.filePath("grid.pdf");
        TModalScript script;
        QString name;
        // Queued before the trigger, because the preview is modal: the step runs while trigger()
        // is still waiting for the form to close.
        script.Then([&](QDialog* form) { name = PrintPreviewToPdf(form, pdf); });
        Control<QAction>(w, "ToolBarPrintAdv")->trigger();
        QCOMPARE(name, QString("prdMainGrid"));

        const QStringList pages = PdfPageTexts(pdf);
        // A lower bound, not an exact count; the checks below take the real number of pages from
        // the PDF.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (const char* title : {"Manage Reservations Report:", "ALL -", "Smith"})
            QVERIFY2(pages[0].contains(title), title);
        for (int p = 0; p < pages.size(); ++p) {
            // Starts at 1 because column 0 is the grid's indicator column, which has no place in
            // the printout.
            for (int c = 1; c < grid()->ColumnCount(); ++c)
                QVERIFY2(pages[p].contains(grid()->HeaderText(c)),
                         qPrintable(QString("page %1 lacks %2").arg(p + 1).arg(grid()->HeaderText(c))));
            QVERIFY(pages[p].contains(kToday.toString("dd/MM/yyyy")));
            // The page number with the page count, such as 1/3 on the first of three pages.
            QVERIFY(pages[p].contains(QStringLiteral("%1/%2").arg(p + 1).arg(pages.size())));
        }
        QVERIFY(pages.last().contains(CellTextOf(grid(), "ResvNo", kRows)));
        const QString total = FooterTextOf(grid(), "ResvTotal");
        // The total must not be empty, since contains() is true for an empty string and the check
        // would then prove nothing.
        QVERIFY2(!total.isEmpty() && pages.last().contains(total), qPrintable(total));
    }

    // The menu's "&Print" and the pop-up's "&Print Query Report" print the same way; with no grid
    // shown there is nothing to print.
    void printNeedsAShownGrid()
    {
        showReservations();
        // A new script and name for each action, so a preview opened by the first cannot pass for
        // one opened by the second.
        for (QAction* print : {Control<QAction>(w, "mnuAdvFilePrint"), Control<QAction>(w, "prtMainGrid")}) {
            TModalScript script;
            QString name;
            script.Then([&](QDialog* form) { name = form->objectName(); });
            print->trigger();
            QCOMPARE(name, QString("prdMainGrid"));
        }
        w->HideGridView();
        TModalScript script;
        for (QAction* print : {Control<QAction>(w, "mnuAdvFilePrint"), Control<QAction>(w, "ToolBarPrintAdv"), Control<QAction>(w, "prtMainGrid")})
            print->trigger();
        QCOMPARE(script.Shown().size(), 0);
    }

    // "Search the grid" moves the grid's current cell to the next cell holding the text, going round
    // from the last row to the first, and says so when no cell holds it.
    void searchFindsWrapsAndSaysNotFound()
    {
        showReservations();
        const QString first = grid()->Cells(1, 1);
        const QString last = grid()->Cells(1, kRows);
        // With no current cell, the first search does not depend on where an earlier test left the
        // grid.
        grid()->setCurrentIndex(QModelIndex());
        TMessageScript messages;
        TModalScript modal;
        QString shown, title, prompt; // the dialog is gone afterwards
        QStringList cells;
        // Gives "column,row". The model counts rows from 0 and Cells() from 1, so the row is
        // raised by one: the last row reads "1,100".
        const auto current = [&] { return QString("%1,%2").arg(grid()->currentIndex().column()).arg(grid()->currentIndex().row() + 1); };
        modal.Then([&](QDialog* d) {
            shown = d->objectName();
            title = d->windowTitle();
            auto* find = static_cast<TGridFindDialog*>(d);
            prompt = find->lblFindText->text().remove('&');
            find->edtFindText->setText(last);
            find->btnFindNext->click();
            cells << current();
            find->edtFindText->setText(first);
            find->btnFindNext->click(); // from the last row round to the first
            cells << current();
            // A search that fails must leave the current cell where it was, so the third entry
            // repeats "1,1".
            find->edtFindText->setText("no such reservation");
            find->btnFindNext->click();
            cells << current();
            find->btnClose->click();
        });
        Control<QAction>(w, "ToolbarSearchGrid")->trigger();
        QCOMPARE(shown, QString("grdFindDialog"));
        QCOMPARE(title, QString("Search the grid display"));
        QCOMPARE(prompt, QString("Text to find"));
        QCOMPARE(cells, (QStringList{QString("1,%1").arg(kRows), "1,1", "1,1"}));
        // One message for three searches: the two that found their text, the one going round
        // included, said nothing.
        QCOMPARE(messages.Texts(), QStringList{"Could not find text"});
        QVERIFY(!w->SimpleText().contains("not built"));
    }

    void searchNeedsAShownGrid()
    {
        showReservations();
        w->HideGridView();
        TModalScript modal;
        Control<QAction>(w, "ToolbarSearchGrid")->trigger();
        QCOMPARE(modal.Shown().size(), 0);
        w->ShowGridView();
    }

    void exportFileNames_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        const QDateTime march5(QDate(2026, 3, 5), QTime(9, 7, 3));
        // Day and month are written without padding, hour and minute with two digits, the second
        // without: 5 March 2026 at 09:07:03 gives 532026 and 09073.
        QTest::newRow("view and option") << "Manage Reservations" << "ALL" << march5
                                         << "Manage Reservations_ALL_532026_09073.xlsx";
        // Both underscores stay when there is no option between them.
        QTest::newRow("no option chosen") << "Manage Reservations" << "" << march5 << "Manage Reservations__532026_09073.xlsx";
        QTest::newRow("two-digit day, month and second")
            << "Guests Today" << "Surname" << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 48))
            << "Guests Today_Surname_15122026_235948.xlsx";
        // A slash would be read as a folder separator in the path, so the name has a dash in its
        // place.
        QTest::newRow("an option with a slash") << "Manage Guests" << "Town/City" << march5
                                                << "Manage Guests_Town-City_532026_09073.xlsx";
    }
    void exportFileNames()
    {
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        CurrentView = view;
        Control<QComboBox>(w, "cboSearchOptions")->clear();
        if (!option.isEmpty())
            Control<QComboBox>(w, "cboSearchOptions")->addItem(option);
        QCOMPARE(MainGridExportFileName(when.date(), when.time()), name);
    }

    void exportWritesEveryRow()
    {
        showReservations();
        setExportFolder(exportFolder());
        TMessageScript messages;
        Control<QAction>(w, "toolbarExportToExcel")->trigger();
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown()[0].DlgType, mtInformation);
        // The name carries the time of the export, which the test does not know, so the file is
        // found by listing the folder and checked by its prefix.
        const QStringList files = QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].startsWith("Manage Reservations_ALL_"));
        QCOMPARE(messages.Texts()[0], "The file: " + files[0] + " has been created in folder " + exportFolder());

        const TSheetReader sheet(dir.filePath(files[0]));
        QVERIFY2(sheet.Error.isEmpty(), qPrintable(sheet.Error));
        QStringList headers;
        for (int c = 1; c < grid()->ColumnCount(); ++c)
            headers << grid()->HeaderText(c);
        QCOMPARE(sheet.RowTexts(0), headers);
        QCOMPARE(sheet.Rows.size(), kRows + 2); // header, rows, footer
        // The sheet's cells stand one to the left of the grid's (no indicator column).
        const int date = grid()->ColumnOfField("ResvDate");
        const int total = grid()->ColumnOfField("ResvTotal");
        // Guards the "- 1" below: a column of 0 or less would index before the start of the
        // sheet's row.
        QVERIFY(date > 0 && total > 0);
        // The header is sheet row 0, so sheet row r and grid row r are the same reservation; the
        // footer follows at 101.
        for (int r = 1; r <= kRows; ++r) {
            const auto& row = sheet.Rows[r];
            QCOMPARE(row[0].Text, grid()->Cells(1, r));
            // Dates as dates, amounts as numbers.
            QVERIFY(row[date - 1].IsNumber);
            QCOMPARE(row[date - 1].Format, QString("dd/mm/yyyy"));
            QCOMPARE(row[date - 1].Number, TSheetReader::Serial(grid()->FieldValue("ResvDate", r).toDateTime().date()));
            QVERIFY(row[total - 1].IsNumber);
            QCOMPARE(row[total - 1].Number, grid()->FieldValue("ResvTotal", r).toDouble());
            QCOMPARE(row[total - 1].Format, QString("#,##0.00"));
        }
        const auto& footer = sheet.Rows[kRows + 1];
        QVERIFY(footer[total - 1].IsNumber && footer[total - 1].Bold);
        QCOMPARE(footer[total - 1].Number, FooterOf(grid(), "ResvTotal"));
    }

    // Whatever second the export falls on, a file of that name is there already.
    void exportLeavesAnExistingFileAlone()
    {
        showReservations();
        QTemporaryDir taken;
        setExportFolder(taken.path() + '/');
        const QDateTime now = QDateTime::currentDateTime();
        QStringList names;
        // Names for ten seconds running, from now to now + 9, since the export reads the clock
        // itself a little later.
        for (int s = 0; s < 10; ++s) {
            const QDateTime at = now.addSecs(s);
            names << MainGridExportFileName(at.date(), at.time());
            QFile f(taken.filePath(names.last()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier export");
        }
        TMessageScript messages;
        Control<QAction>(w, "toolbarExportToExcel")->trigger();
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown()[0].DlgType, mtError);
        const QString text = messages.Texts()[0];
        QVERIFY2(text.endsWith(kWriteFailed), qPrintable(text));
        const QString cause = text.chopped(kWriteFailed.size());
        QVERIFY2(cause.endsWith(" exists already."), qPrintable(text));
        // The view's name holds a space, so section() keeps everything from the third word on;
        // cutting the ending then leaves the bare file name.
        QVERIFY(names.contains(cause.section(' ', 2).chopped(QString(" exists already.").size())));
        for (const QString& n : names) {
            QFile f(taken.filePath(n));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("earlier export"));
        }
        // Hidden files are counted too, so a temporary file left by the refused export would show.
        QCOMPARE(QDir(taken.path()).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    }

    void exportNeedsItsFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // An undefined folder gets an information message of its own; a folder that is missing
        // gets an error, with the cause put before the general advice.
        QTest::newRow("not defined") << "" << int(mtInformation) << kNoFolder;
        QTest::newRow("missing") << "/nonexistent-qn-export/" << int(mtError)
                                 << "The folder /nonexistent-qn-export does not exist." + kWriteFailed;
    }
    void exportNeedsItsFolder()
    {
        QFETCH(QString, folder);
        QFETCH(int, type);
        QFETCH(QString, text);
        showReservations();
        setExportFolder(folder);
        TMessageScript messages;
        Control<QAction>(w, "toolbarExportToExcel")->trigger();
        QCOMPARE(messages.Texts(), QStringList{text});
        QCOMPARE(int(messages.Shown()[0].DlgType), type);
        // The grid must still be up after a refused export. isVisibleTo() asks whether it would
        // show within the window, whether or not the window itself is on screen.
        QVERIFY(Control<TDataGrid>(w, "grdMainGrid")->isVisibleTo(w.get()));
    }
};

QTEST_MAIN(TestGridOutput)
#include "tst_gridoutput.moc"
