// The availability screen over a test database: the calendar and the figures of a chosen date,
// the rates and in-house pages with the rates search, the snapshot and the whole-calendar print.
#include "AlertWindow.h"
#include "Availability.h"
#include "AvailabilityFigures.h"
#include "CanvasDocument.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "DocumentText.h"
#include "FormControls.h"
#include "FormLookup.h"
#include "GlobalLists.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <memory>

// Qt Test calls init and cleanup around each test function, so a test starts with a newly built
// form and stores its own rows. The usual path is store rooms and stays, show the form, then read
// the grid and the labelled controls back as text. Two tests check plain calculations and use
// neither form nor database.
class TstAvailability : public QObject, public TDataModFixture {
    Q_OBJECT
    std::unique_ptr<TfrmAvailability> form;
    // Taken once when the object is built, so that stored dates and expected columns are counted
    // from the same day within a test.
    const QDate today = QDate::currentDate();

    // Numbers the rooms from 101 up, so storeRooms(5) gives 101 to 105. Call it once in a test: a
    // second call would insert the same type id and the same room numbers again.
    void storeRooms(int count)
    {
        exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
        for (int i = 1; i <= count; ++i)
            exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES (:P, '{RT-1}', 'Sea view', 2)",
                 {{"P", QString::number(100 + i)}});
    }
    // A reservation holding a room for [arrive, depart).
    void storeStay(const QString& no, const QString& status, const QDate& arrive, const QDate& depart, const QString& room)
    {
        // Only the nights follow from the dates: today - 1 to today + 2 gives 3. Adults, children
        // and bed nights are the same for each stay, so expected totals are multiples of 2, 1 and
        // 6.
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus, ResvDateArrive, ResvDateDepart, ResvTotalNights, ResvAdults, "
             "ResvChild, ResvBedNights, ResvGroupName) VALUES (:PNo, :PStatus, :PArrive, :PDepart, :PNights, 2, 1, 6, 'Tour')",
             {{"PNo", no}, {"PStatus", status}, {"PArrive", arrive}, {"PDepart", depart}, {"PNights", int(arrive.daysTo(depart))}});
        // The allocation has 0 children where the reservation has 1, which lets a test tell which
        // of the two rows a shown figure came from.
        exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, "
             "AllocGuestName) VALUES (:PNo, :PRoom, 2, 0, 100, 0, 'Ann Smith')",
             {{"PNo", no}, {"PRoom", room}});
    }
    // Row 0 is the header and column 0 the room number, so the first room is row 1 and the first
    // date column 1. Indexes taken from Model() count rows without the header: its row 0 is cell
    // row 1.
    QString cell(int column, int row) { return FormGridCell("frmAvailability", "grdAvailGrid", column, row); }

private slots:
    void init();
    void cleanup();
    void occupancyFigures_data();
    void occupancyFigures();
    void bedNightsOfTheCapacity();
    void calendarShowsTheStaysOfTheChosenYear();
    void pastDateCountsCheckedOutStaysAndRaisesTheAlert();
    void noRoomsTellsTheSetUpIsIncomplete();
    void showingFillsRatesTotalsAndGuestsInHouse();
    void snapshotOfAFreeAndATakenNight();
    void snapshotOfACellNoLongerShown();
    void failedReadSaysWhatItFetched();
    void wholeCalendarPrintsEveryDayWithTheRooms();
    void freeRoomsListShowsTheChosenNight();
};

// The order matters: texts first, then the data module, then the form that reads through it.
void TstAvailability::init()
{
    AssignGlobalTexts();
    // The calculation tests leave here, before a database is needed. The prefix match is enough
    // for occupancyFigures, as currentTestFunction gives the function's name and not the data
    // row's.
    if (QByteArray(QTest::currentTestFunction()).startsWith("occupancyFigures") ||
        QByteArray(QTest::currentTestFunction()) == "bedNightsOfTheCapacity")
        return;
    QN_REQUIRE_BACKEND();
    openDataMod();
    form = std::make_unique<TfrmAvailability>();
    // The global only borrows the form; the unique_ptr owns it.
    frmAvailability = form.get();
}

// Takes things down in the reverse order of init: the global is cleared before its form is
// destroyed, and the form goes before the data module. It also runs after the calculation tests,
// where form is null and no data module was opened.
void TstAvailability::cleanup()
{
    frmAvailability = nullptr;
    form.reset();
    closeDataMod();
}

// The rows pin three rules: the percentage has two decimals (2 of 3 is 66.67), the alert starts at
// exactly 80 (79.99 stays quiet), and zero rooms give 0 instead of a division by zero.
void TstAvailability::occupancyFigures_data()
{
    QTest::addColumn<int>("booked");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("alert");
    QTest::newRow("4 of 5") << 4 << 5 << 80.0 << true;
    QTest::newRow("just under the alert") << 7999 << 10000 << 79.99 << false;
    QTest::newRow("2 of 3") << 2 << 3 << 66.67 << false;
    QTest::newRow("1 of 8 rounds half away from zero") << 1 << 8 << 12.5 << false;
    QTest::newRow("full") << 3 << 3 << 100.0 << true;
    QTest::newRow("no rooms") << 0 << 0 << 0.0 << false;
}

void TstAvailability::occupancyFigures()
{
    QFETCH(int, booked);
    QFETCH(int, rooms);
    QFETCH(double, percent);
    QFETCH(bool, alert);
    const TOccupancyFigures f = OccupancyFigures(booked, rooms);
    // QCOMPARE allows doubles a tiny relative difference, far smaller than the second decimal, so
    // an unrounded 66.666... would still fail against 66.67.
    QCOMPARE(f.Percent, percent);
    QCOMPARE(f.Alert, alert);
    QCOMPARE(f.Free, rooms - booked);
    // The alert text shows a whole percentage. These two checks do not depend on the data row;
    // only the end of the text is compared.
    QVERIFY(OccupancyAlertText(80.0).endsWith("Occupancy Level has reached 80%.\r"));
    QVERIFY(OccupancyAlertText(82.5).endsWith("reached 82%.\r")); // halves to the even number
}

void TstAvailability::bedNightsOfTheCapacity()
{
    // A year is 365 nights and a month a twelfth of that: 10 * 365 = 3650, and 3650 / 12 = 304.17
    // becomes 304. For 6 the year is 2190 and the month exactly 182.5.
    const TBedNights b = BedNights(10);
    QCOMPARE(b.Night, 10);
    QCOMPARE(b.Annum, 3650);
    QCOMPARE(b.Month, 304);
    QCOMPARE(BedNights(6).Month, 183); // 182.5 goes up
}

// One stay per room, so grid row n shows what became of stay RS-n. Between them they cover both
// edges of the window and the statuses that do not hold a room from today on.
void TstAvailability::calendarShowsTheStaysOfTheChosenYear()
{
    TMessageScript messages;
    storeRooms(5);
    storeStay("RS-1", StatusConfirmed, today.addDays(-2), today.addDays(3), "101"); // began before the window
    storeStay("RS-2", StatusCheckedIn, today, today.addDays(1), "102");
    storeStay("RS-3", StatusProvisional, today.addDays(360), today.addDays(370), "103"); // runs past its end
    storeStay("RS-4", StatusCancelled, today, today.addDays(5), "104");
    storeStay("RS-5", StatusCheckedOut, today.addDays(-5), today.addDays(2), "105"); // left early
    // The rows must be stored before this, because showing the form is what reads them.
    form->show();

    // One column for the room numbers plus 365 days; column n stands for today + n - 1, so the
    // last is today + 364.
    QCOMPARE(form->Model()->columnCount(), 366);
    QCOMPARE(cell(0, 0), QStringLiteral("Rooms"));
    QCOMPARE(cell(1, 0), ShortDateText(today));
    QCOMPARE(cell(365, 0), ShortDateText(today.addDays(364)));
    QCOMPARE(cell(0, 1), QStringLiteral("101"));
    // RS-1 leaves on today + 3, which is column 4. The departure day is not a held night, so that
    // cell is empty.
    QCOMPARE((QStringList{cell(1, 1), cell(2, 1), cell(3, 1), cell(4, 1)}), (QStringList{"RS-1", "RS-1", "RS-1", ""}));
    QCOMPARE((QStringList{cell(1, 2), cell(2, 2)}), (QStringList{"RS-2", ""}));
    // Arrival on today + 360 falls in column 361. The stay fills the grid to its last column
    // although it departs later.
    QCOMPARE((QStringList{cell(360, 3), cell(361, 3), cell(365, 3)}), (QStringList{"", "RS-3", "RS-3"}));
    QCOMPARE(cell(1, 4), QString());
    QCOMPARE(cell(1, 5), QString()); // a checked-out guest no longer holds tonight
    // Finds the first Sunday, whose heading is drawn in red. dayOfWeek runs from 1 for Monday to 7
    // for Sunday: on a Wednesday (7 - 3) % 7 = 4 gives column 5, on a Sunday the result is column
    // 1.
    QCOMPARE(form->Model()->headerData(1 + (7 - today.dayOfWeek()) % 7, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor(196, 21, 38));

    // Tonight counts RS-1 and RS-2 only: 2 of 5 rooms is 40.00 percent. The capacity of 10 bed
    // nights is 5 rooms sleeping 2 each.
    QCOMPARE(form->AvailBookedCount, 2);
    QCOMPARE(Control<QLabel>(form, "lblTotalRooms")->text(), QStringLiteral("5"));
    QCOMPARE(Control<QLineEdit>(form, "edtTotalBooked")->text(), QStringLiteral("2"));
    QCOMPARE(Control<QLineEdit>(form, "edtTotalFree")->text(), QStringLiteral("3"));
    QCOMPARE(Control<QLineEdit>(form, "edtOccPerc")->text(), QStringLiteral("40.00"));
    QCOMPARE(Control<QLabel>(form, "lblTotBedNights")->text(), QStringLiteral("10"));
    QCOMPARE(Control<QLabel>(form, "lblBedNightsperAnnum")->text(), QStringLiteral("3650"));
    QCOMPARE(Control<QLabel>(form, "lblBedNightsPerMonth")->text(), QStringLiteral("304"));
    QVERIFY(!form->alertAvailability->isVisible());
    QVERIFY(messages.Texts().isEmpty());
}

// For a night already gone, a checked-out stay did hold its room and must count. That makes RS-1,
// RS-2, RS-3 and RS-5 booked, 4 of 5 rooms, which is just enough for the alert.
void TstAvailability::pastDateCountsCheckedOutStaysAndRaisesTheAlert()
{
    TMessageScript messages;
    storeRooms(5);
    const QDate past = today.addDays(-3);
    storeStay("RS-1", StatusConfirmed, past, today.addDays(3), "101");
    storeStay("RS-2", StatusCheckedIn, past.addDays(-1), today, "102");
    storeStay("RS-3", StatusCheckedOut, past.addDays(-2), today.addDays(2), "103");
    storeStay("RS-4", StatusCancelled, past.addDays(-2), today, "104");
    storeStay("RS-5", StatusProvisional, past, past.addDays(1), "105");
    form->show();
    // Choosing another day makes the form rebuild the calendar with that day as its first column.
    Control<QCalendarWidget>(form, "dteAvailDate")->setSelectedDate(past);

    QCOMPARE(cell(1, 0), ShortDateText(past));
    // Columns 1 and 3 are today - 3 and today - 1, column 4 is today. RS-3 was booked until today
    // + 2, but once checked out it holds no night from today on.
    QCOMPARE((QStringList{cell(1, 3), cell(3, 3), cell(4, 3)}), (QStringList{"RS-3", "RS-3", ""}));
    QCOMPARE(cell(1, 4), QString());
    QCOMPARE(form->AvailBookedCount, 4);
    QCOMPARE(Control<QLineEdit>(form, "edtOccPerc")->text(), QStringLiteral("80.00"));
    QCOMPARE(Control<QProgressBar>(form, "progAvailBar")->value(), 80);
    QVERIFY(form->alertAvailability->isVisible());
    QVERIFY(form->alertAvailability->Text().endsWith("Occupancy Level has reached 80%.\r"));
    QCOMPARE(form->alertAvailability->HideDelay(), 4000);
    QVERIFY(messages.Texts().isEmpty());
}

void TstAvailability::noRoomsTellsTheSetUpIsIncomplete()
{
    TMessageScript messages;
    form->show();
    // Comparing the whole list also proves that the message comes once and that no other follows
    // it.
    QCOMPARE(messages.Texts(), QStringList{"Room set up is not complete, the availability cannot\rbe displayed completely. "
                                           "Check the room type and room details."});
    // Without rooms the grid has no rows but keeps its header, and the figures show zeros.
    QCOMPARE(form->Model()->rowCount(), 0);
    QCOMPARE(cell(0, 0), QStringLiteral("Rooms"));
    QCOMPARE(Control<QLabel>(form, "lblTotalRooms")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QLineEdit>(form, "edtTotalBooked")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QLineEdit>(form, "edtOccPerc")->text(), QStringLiteral("0.00"));
    QVERIFY(!form->alertAvailability->isVisible());
}

void TstAvailability::showingFillsRatesTotalsAndGuestsInHouse()
{
    TMessageScript messages;
    storeRooms(2);
    exec("INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('{S-1}', 'Summer')");
    exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, RateToDate, "
         "RateSeasonIdFK) VALUES ('STD', 'Standard', 1250.5, 600, 1000, 500, :f, :t, '{S-1}')",
         {{"f", QDate(2026, 1, 1)}, {"t", QDate(2026, 12, 31)}});
    // This rate has no season, and its description is the text the search further down looks for.
    // The rates are inserted in another order than the one expected, so the grid has to sort them
    // by start date.
    exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateFromDate) VALUES ('LOW', 'No season', 800, :f)",
         {{"f", QDate(2027, 1, 1)}});
    // A rate without a start date comes first on either engine.
    exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult) VALUES ('ANY', 'Undated', 500)");
    storeStay("RS-1", StatusCheckedIn, today.addDays(-1), today.addDays(2), "101");
    storeStay("RS-2", StatusConfirmed, today.addDays(4), today.addDays(6), "102");
    storeStay("RS-3", StatusConfirmed, today.addDays(8), today.addDays(9), "102");
    form->show();

    TDataGrid* rates = Control<TDataGrid>(form, "grdAvailRates");
    QCOMPARE(rates->RowCount(), 3);
    QCOMPARE(rates->Cells(3, 0), QStringLiteral("Adult Rack Rates"));
    QCOMPARE(CellTextOf(rates, "RateID", 1), QStringLiteral("ANY"));
    QCOMPARE(CellTextOf(rates, "RateID", 2), QStringLiteral("STD"));
    QCOMPARE(CellTextOf(rates, "ResSeasonDesc", 2), QStringLiteral("Summer"));
    QCOMPARE(CellTextOf(rates, "RateID", 3), QStringLiteral("LOW"));
    QCOMPARE(CellTextOf(rates, "ResSeasonDesc", 3), QString()); // a rate without a season stays listed
    TDataGrid* inHouse = Control<TDataGrid>(form, "grdInHouse");
    // RS-1 is the one stay that is checked in and covers today; the two confirmed ones lie in the
    // future.
    QCOMPARE(inHouse->RowCount(), 1);
    QCOMPARE(inHouse->Cells(10, 0), QStringLiteral("NightsBridge #"));
    QCOMPARE(CellTextOf(inHouse, "ResvNo", 1), QStringLiteral("RS-1"));
    QCOMPARE(CellTextOf(inHouse, "AllocRoomNo", 1), QStringLiteral("101"));
    // Per status: two confirmed bookings of 2 and 1 nights, one checked-in of 3.
    QCOMPARE(Control<QLineEdit>(form, "edtConfNights")->text(), QStringLiteral("3"));
    // Two confirmed reservations with 2 adults and 6 bed nights each make 4 and 12.
    QCOMPARE(Control<QLineEdit>(form, "edtConfAdults")->text(), QStringLiteral("4"));
    QCOMPARE(Control<QLineEdit>(form, "edtConfBN")->text(), QStringLiteral("12"));
    QCOMPARE(Control<QLineEdit>(form, "edtCheckNights")->text(), QStringLiteral("3"));
    // No provisional reservation was stored; its box stays empty and does not show 0.
    QCOMPARE(Control<QLineEdit>(form, "edtProvNights")->text(), QString());
    QVERIFY(messages.Texts().isEmpty());

    // The rates grid's pop-up searches it.
    QCOMPARE(rates->PopupMenu()->actions().value(0), form->SearchforRates1);
    TModalScript modal;
    QString shown;
    // The answer must be queued before the action is triggered, since the dialog holds up the test
    // until it closes. The closing reject lets trigger return.
    modal.Then([&](QDialog* d) {
        shown = d->objectName();
        auto* find = static_cast<TGridFindDialog*>(d);
        find->edtFindText->setText("no season");
        find->btnFindNext->click();
        d->reject();
    });
    form->SearchforRates1->trigger();
    QCOMPARE(shown, QString("grdFindDialog"));
    // Model rows count from 0, so 1 is added to match the grid's rows. Row 3 is the LOW rate: "no
    // season" finds "No season", so case is ignored.
    QCOMPARE(rates->currentIndex().row() + 1, 3);
    QCOMPARE(rates->currentIndex().column(), 2);
    QVERIFY(messages.Texts().isEmpty());
}

void TstAvailability::snapshotOfAFreeAndATakenNight()
{
    TMessageScript messages;
    storeRooms(2);
    exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname) VALUES ('QN-000001', 'Ann', 'Smith')");
    storeStay("RS-1", StatusConfirmed, today, today.addDays(2), "101");
    // Needs no WHERE, as RS-1 is the only reservation stored.
    exec("UPDATE qn_RESERVA SET ResvGuestNoFK = 'QN-000001', ResvTotal = 950.5");
    form->show();

    // Model row 0 is room 101 and column 2 is today + 1, the second night of RS-1.
    form->grdAvailGridDblClickCell(form->Model()->index(0, 2));
    QCOMPARE(Control<QLabel>(form, "lblAvailRoomDesc")->text(), QStringLiteral("101: Double>Sea view - Sleeps: 2"));
    // The one child comes from the reservation, not from the allocation, which has none. The two
    // spaces in the name are part of the expected text.
    QCOMPARE(Control<QLineEdit>(form, "edtGuestDetails")->text(), QStringLiteral("Ann  Smith;  Adults: 2;  Child: 1"));
    QVERIFY(Control<QLineEdit>(form, "edtAmountDue")->text().startsWith("950.5"));

    // Room 102 is free tonight. Clicking it after the taken cell shows that the previous guest and
    // amount are cleared and not left standing.
    form->grdAvailGridDblClickCell(form->Model()->index(1, 1));
    QCOMPARE(Control<QLabel>(form, "lblAvailRoomDesc")->text(), QStringLiteral("102: Double>Sea view - Sleeps: 2"));
    QCOMPARE(Control<QLineEdit>(form, "edtGuestDetails")->text(), QString());
    QCOMPARE(Control<QLineEdit>(form, "edtAmountDue")->text(), QStringLiteral("0.00"));
    QVERIFY(messages.Texts().isEmpty());
}

// A double click that reaches the form after the calendar was built again with fewer rooms names a
// cell that is gone: the clerk is asked to click on the grid, and the snapshot stays as it was.
void TstAvailability::snapshotOfACellNoLongerShown()
{
    TMessageScript messages;
    storeRooms(2);
    form->show();
    // A plain QModelIndex is not updated when the model changes. It still calls itself valid after
    // the rebuild, so the form has to compare it with the rows now shown.
    const QModelIndex stale = form->Model()->index(1, 1);
    QVERIFY(stale.isValid());
    exec("DELETE FROM QN_ROOMS WHERE RoomNo = '102'");
    form->BuildAvailability(today);
    // A marker text: if the click wrote any snapshot, it would be overwritten.
    Control<QLabel>(form, "lblAvailRoomDesc")->setText("kept");
    form->grdAvailGridDblClickCell(stale);
    QCOMPARE(messages.Texts(), QStringList{"Please click on the grid to select: the cell clicked is no longer on the grid."});
    QCOMPARE(Control<QLabel>(form, "lblAvailRoomDesc")->text(), QString("kept"));
}

// The calendar's read failing says what it was fetching, the database's words on the next line;
// the header still shows its dates.
void TstAvailability::failedReadSaysWhatItFetched()
{
    TMessageScript messages;
    storeRooms(1);
    // Renaming the table makes the calendar's read fail while the connection itself stays good.
    exec("ALTER TABLE QN_ROOMALLOC RENAME TO QN_ROOMALLOC_AWAY");
    form->BuildAvailability(today);
    // Must come before the first message is read; on failure QVERIFY leaves the function, so an
    // empty list is not indexed.
    QVERIFY(!messages.Texts().isEmpty());
    QVERIFY2(messages.Texts()[0].startsWith("Problem while fetching Rooms for availability calendar. Details: \r"),
             qPrintable(messages.Texts()[0]));
    QCOMPARE(form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), ShortDateText(today));
    // Gives the table its name back for whatever uses the database next.
    exec("ALTER TABLE QN_ROOMALLOC_AWAY RENAME TO QN_ROOMALLOC");
}

void TstAvailability::wholeCalendarPrintsEveryDayWithTheRooms()
{
    TMessageScript messages;
    storeRooms(3);
    storeStay("RS-1", StatusConfirmed, today.addDays(20), today.addDays(22), "102");
    form->show();
    // A4 landscape, in inches.
    TCanvas canvas(QSizeF(11.69, 8.27));
    DrawAvailabilityCalendar(canvas, *form->Model());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("calendar.pdf");
    QVERIFY(SaveCanvasPdf(canvas, pdf));
    const QStringList pages = PdfPageTexts(pdf, false);
    // 26 full pages cover 364 days, and the 365th needs a page of its own, so the last page holds
    // just today + 364.
    QCOMPARE(pages.size(), 27); // 14 days a page
    for (const QString& page : pages) {
        QVERIFY(page.contains("Rooms"));
        // The room column is repeated on each page; the first and the last room stand for the
        // whole list.
        QVERIFY(page.contains("101") && page.contains("103"));
    }
    const QString last = ShortDateText(today.addDays(364));
    QVERIFY(pages.last().contains(last));
    // The nights today + 20 and today + 21 fall on the second page, which covers today + 14 to
    // today + 27.
    QVERIFY(pages[1].contains("RS-1"));
    QVERIFY(!pages[0].contains("RS-1"));
}

void TstAvailability::freeRoomsListShowsTheChosenNight()
{
    TMessageScript messages;
    storeRooms(2);
    storeStay("RS-1", StatusConfirmed, today.addDays(1), today.addDays(3), "102");
    form->show();
    // The second and last night of RS-1, so room 102 is taken and 101 is free.
    Control<QCalendarWidget>(form, "dteAvailDate")->setSelectedDate(today.addDays(2));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("free.pdf");
    TModalScript modal;
    // Queued before the click because the output dialog blocks. A QVERIFY that fails in here
    // leaves only the lambda; the test is marked failed but goes on.
    modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
    form->btnPrintFreeRoomListClick();
    QStringList lines;
    // value(0) gives an empty text when the PDF has no page, so the checks below fail instead of
    // reading past the list. simplified turns the gaps between columns into single spaces.
    for (const QString& line : PdfPageTexts(pdf).value(0).split('\n'))
        lines << line.simplified();
    QVERIFY2(lines.contains("101 Double 2 FREE"), qPrintable(lines.join('|')));
    QVERIFY(lines.contains("102 Double 2 RS-1"));
    // The heading must name the chosen night, not today, and appear once on the page.
    QCOMPARE(lines.filter("Free Rooms Available List - " + ShortDateText(today.addDays(2))).size(), 1);
    QVERIFY(messages.Texts().isEmpty());
}

// Supplies main with an application object for the widgets. The moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstAvailability)
#include "tst_availability.moc"
