// The guest grids: the quick search through its form, the guest form's stays, history and
// consumption, the guest history form and the reservation summary.
#include "GuestFixture.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

// Checks what the guest grids list, in which order and with which totals, on four forms: quick
// search, guest form, guest history and reservation summary. Most tests put known rows into the
// database, select a guest through SelectedGuestNo and compare grid columns, footers and messages
// while a scripted modal step has the form open. Some quick search tests work on the form without
// showing it. Printing takes two scripted steps, one that starts the print and one that writes the
// preview to a PDF whose text is then read. The fixture is created once and reset before each
// test, so all row counts are exact.
class TestGuestGrids : public QObject {
    Q_OBJECT
    TGuestFixture fx;

    TDataGrid* quickGrid() { return fx.control<TDataGrid>(frmQuendleQuickSearch, "grdQuickSearch"); }
    QString quickTotal() { return fx.control<QLabel>(frmQuendleQuickSearch, "lblTotal")->text(); }
    void search(const QString& option, const QString& value)
    {
        auto* options = fx.control<QComboBox>(frmQuendleQuickSearch, "cboSearchOptions");
        // findText() gives -1 for a text the box does not list, and setCurrentIndex(-1) leaves the
        // box without a choice, which is the state the "no option" row needs.
        options->setCurrentIndex(options->findText(option));
        QLineEdit* edit = fx.edit(frmQuendleQuickSearch, "edtSearchValue");
        // keyClicks() adds to what is there, so a second search in the same test would otherwise
        // run on both values.
        edit->clear();
        QTest::keyClicks(edit, value);
        QTest::mouseClick(fx.control<QPushButton>(frmQuendleQuickSearch, "btnFind"), Qt::LeftButton);
    }
    static QStringList sorted(QStringList list)
    {
        // The list came in by value, so sorting it leaves the caller's list as it was. Used where
        // the order of rows is not what is being tested.
        list.sort();
        return list;
    }
    // A guest with two stays: one checked out with a paid and an open split bill, one confirmed
    // with a paid bill; payment lines among the charges.
    void addGuestWithHistory()
    {
        // The expected totals of several tests follow from these rows. The bills add up to 150.25
        // + 99.50 + 1,000.10 = 1,249.85. The charges on paid bills, without payments, add up to
        // 100 + 50.25 + 1,000.10 = 1,150.35. Changing an amount here means changing those tests
        // too.
        fx.addGuest("QN-000001", "Thabo", "Mokoena", {}, "Cape Town");
        fx.addReservation("RV-000001", "QN-000001", "Checked-Out", 2);
        fx.addReservation("RV-000002", "QN-000001", "Confirmed", 3);
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocRateAdult, AllocGuestName) "
                "VALUES ('RV-000001', '101', 850, 'Thabo Mokoena')");
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocRateAdult, AllocGuestName) "
                "VALUES ('RV-000002', '102', 900, 'Thabo Mokoena')");
        fx.addBill("BL-000001", "RV-000001", "QN-000001", "Paid", 150.25);
        // The amount differs on purpose from its one line of 20 below: the history total has to
        // come from the bill, not from the lines.
        fx.addBill("BL-000002", "RV-000001", "QN-000001", "Open", 99.5);
        fx.addBill("BL-000003", "RV-000002", "QN-000001", "Paid", 1000.10);
        // The last number is the amount of the whole line, not a price for one: two at 100 count
        // as 100 in the consumption total.
        fx.addBillLine("L1", "BL-000001", "{S-ROOM}", "Room 101", 2, 100);
        fx.addBillLine("L2", "BL-000001", "Payment", "Cash", 1, -150.25);
        fx.addBillLine("L3", "BL-000001", "{S-BAR}", "Bar", 1, 50.25);
        fx.addBillLine("L4", "BL-000002", "{S-BAR}", "Minibar", 1, 20);
        fx.addBillLine("L5", "BL-000003", "{S-ROOM}", "Room 102", 3, 1000.10);
        // Lower case with a trailing blank must still be recognised as a payment; counted as a
        // charge, it would take 1,000.10 off the consumption total.
        fx.addBillLine("L6", "BL-000003", "payment ", "Card", 1, -1000.10);
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        fx.createOnce();
    }
    void cleanupTestCase() { fx.destroy(); }
    void init() { fx.reset(); }

    // The value is matched as plain text at the start of the field, without regard to letter case.
    // "Sm" finds Smith and smit but not Asmus, where it stands in the middle.
    void quickSearchMatchesTheStartAsText_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("surname start") << "Surname" << "Sm" << QStringList{"Smith", "smit"};
        QTest::newRow("any letter case") << "Surname" << "sM" << QStringList{"Smith", "smit"};
        QTest::newRow("quote") << "Surname" << "O'Brien" << QStringList{"O'Brien"};
        // In SQL LIKE an underscore stands for any one character, so without escaping this search
        // would also find axb.
        QTest::newRow("underscore") << "Surname" << "a_b" << QStringList{"a_b"};
        // As a wildcard the percent sign would let "50%" match the company "500 Club" too, and so
        // bring in smit.
        QTest::newRow("percent") << "Company" << "50%" << QStringList{"Smith"};
        // The C++ literal is A\B with one backslash. Taken as an escape character it would look
        // for "AB", which is the company of OBrien instead of O'Brien.
        QTest::newRow("backslash") << "Company" << "A\\B" << QStringList{"O'Brien"};
        QTest::newRow("first name") << "First Name" << "sm" << QStringList{"Asmus"};
        QTest::newRow("town") << "Town/City" << "cork" << QStringList{"O'Brien", "smit"};
        QTest::newRow("blanks around") << "Surname" << "  Smi  " << QStringList{"Smith", "smit"};
        QTest::newRow("nothing") << "Surname" << "Smithers" << QStringList{};
    }
    void quickSearchMatchesTheStartAsText()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QStringList, surnames);
        // Far older than the 120 days of the default list, so each hit shows that a search covers
        // all guests and not just the recent ones.
        const QDateTime longAgo(QDate(2019, 5, 1), QTime(0, 0));
        fx.addGuest("QN-000001", "John", "Smith", longAgo, "Cape Town", "50% Tours");
        fx.addGuest("QN-000002", "Anna", "smit", longAgo, "Cork", "500 Club");
        fx.addGuest("QN-000003", "Smilla", "Asmus", longAgo, "Aarhus", "A-B");
        fx.addGuest("QN-000004", "Aoife", "O'Brien", longAgo, "Cork", "A\\B");
        fx.addGuest("QN-000005", "Liam", "OBrien", longAgo, "Dublin", "AB");
        fx.addGuest("QN-000006", "Zed", "a_b", longAgo);
        fx.addGuest("QN-000007", "Zoe", "axb", longAgo);
        TMessageScript script;
        search(option, value);
        QCOMPARE(script.Texts(), QStringList{});
        QCOMPARE(sorted(fx.column(quickGrid(), "GuestSurname")), sorted(surnames));
        QCOMPARE(quickTotal(), QString::number(surnames.size()));
    }

    void quickSearchStopsWithoutOptionOrValue_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("no option") << "" << "Sm" << "Search option not selected" << "A Search option must be selected.";
        QTest::newRow("empty value") << "Surname" << "" << "Search value missing" << "A Search value must be provided.";
        QTest::newRow("blank value") << "Company" << "   " << "Search value missing" << "A Search value must be provided.";
    }
    void quickSearchStopsWithoutOptionOrValue()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        fx.addGuest("QN-000001", "John", "Smith");
        // Fills the grid first, so that there is a list for the refused search to leave alone.
        LoadDefaultGuestList();
        // A marker: if it is still there afterwards, the search stopped before it took over the
        // typed value.
        SearchValue = "untouched";
        TMessageScript script;
        search(option, value);
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, caption);
        QCOMPARE(script.Shown()[0].Text, text);
        QCOMPARE(SearchValue, QString("untouched"));
        QCOMPARE(fx.column(quickGrid(), "GuestSurname"), QStringList{"Smith"}); // the list stays as it was
    }

    // The limit is midnight at the start of the day 120 days ago, and that moment itself is out:
    // noon of that day is listed, midnight is not. The guests sit on both sides of this edge.
    void defaultListShowsTheGuestsOfTheLast120Days()
    {
        const QDate today = QDate::currentDate();
        fx.addGuest("QN-000001", "A", "Today", QDateTime(today, QTime(0, 0)));
        fx.addGuest("QN-000002", "B", "Day119", QDateTime(today.addDays(-119), QTime(0, 0)));
        fx.addGuest("QN-000003", "C", "Day120Noon", QDateTime(today.addDays(-120), QTime(12, 0)));
        fx.addGuest("QN-000004", "D", "Day120Midnight", QDateTime(today.addDays(-120), QTime(0, 0)));
        fx.addGuest("QN-000005", "E", "Day121", QDateTime(today.addDays(-121), QTime(0, 0)));
        const QStringList expected{"Today", "Day119", "Day120Noon"};
        TModalScript modal;
        modal.Then([&](QDialog*) {
            // Compared without sorting, so the order from newest to oldest is checked as well.
            // Showing the form is enough to fill the list.
            QCOMPARE(fx.column(quickGrid(), "GuestSurname"), expected);
            QCOMPARE(quickTotal(), QString("3"));
            QCOMPARE(quickGrid()->HeaderText(1), QString("Guest Since"));
            QCOMPARE(quickGrid()->HeaderText(9), QString("Prefernce"));
            search("Surname", "Day");
            // Day119, both Day120 guests and Day121 start with "Day", so the search also brings
            // back the two that the default list leaves out.
            QCOMPARE(quickTotal(), QString("4"));
            // This option brings back the default list; the typed value plays no part and is
            // cleared from the edit.
            search("Guests last 120 Days", "ignored");
            QCOMPARE(fx.edit(frmQuendleQuickSearch, "edtSearchValue")->text(), QString());
            QCOMPARE(fx.column(quickGrid(), "GuestSurname"), expected);
        });
        ShowModal(frmQuendleQuickSearch);
        QCOMPARE(modal.ShownNames(), QStringList{"frmQuendleQuickSearch"});
    }

    void quickSearchPicksTheGuestOfTheRightClickedRow()
    {
        fx.addGuest("QN-000001", " John ", "Smith ");
        // Dated yesterday so that John, the newer guest, is in the first row, the one clicked
        // below.
        fx.addGuest("QN-000002", "Anna", "Smit", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
        GuestFormMode = "Change"; // as the reservation editor leaves it
        TMessageScript script;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            frmQuendleQuickSearch->popSelectGuestClick(); // nothing picked yet
            QCOMPARE(script.Shown().size(), 1);
            QCOMPARE(script.Shown()[0].Caption, QString("No guest selected"));
            QCOMPARE(script.Shown()[0].Text, QString("No guest was selected from the grid."));
            TDataGrid* grid = quickGrid();
            // The click goes to the viewport, because that is the widget of an item view that
            // receives mouse events. The right button alone has to select the row, without a left
            // click before it.
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
            QCOMPARE(SelectedGuestNo, QString("QN-000001"));
            // Only the outer blanks are trimmed: " John " and "Smith " are joined with a blank
            // between them, which leaves two in the middle.
            QCOMPARE(SelectedGuestName, QString("John  Smith"));
            // SelectedRow() counts from 1 while the model counts from 0, so the clicked row 0 is
            // row 1 here.
            QCOMPARE(grid->SelectedRow(), 1);
            // Opens the guest form on top of the search form. The step queued next runs on that
            // second form, which must come up for viewing although the mode was left at "Change".
            frmQuendleQuickSearch->popViewClick();
        });
        modal.Then([](QDialog* form) {
            QCOMPARE(form->windowTitle(), QString("View Quendle"));
            QCOMPARE(TGuestFixture::edit(form, "edtGuestNo")->text(), QString("QN-000001"));
        });
        ShowModal(frmQuendleQuickSearch);
        QCOMPARE(modal.ShownNames(), (QStringList{"frmQuendleQuickSearch", "frmCreateQuendle"}));
    }

    void guestFormGridsShowStaysBillsAndPaidCharges()
    {
        addGuestWithHistory();
        SelectedGuestNo = "QN-000001";
        GuestFormMode = "Change";
        TMessageScript script;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            auto* stays = fx.control<TDataGrid>(frmCreateQuendle, "grdGuestRooms");
            QCOMPARE(fx.column(stays, "AllocRoomNo"), QStringList{"101"}); // checked-out stays only
            QCOMPARE(stays->HeaderText(8), QString("Guest Name Used"));

            auto* history = fx.control<TDataGrid>(frmCreateQuendle, "grdGuestHistory");
            // The bills of the later reservation come first.
            QCOMPARE(fx.column(history, "BillNo"), (QStringList{"BL-000003", "BL-000001", "BL-000002"}));
            QCOMPARE(history->HeaderText(7), QString("Invoice #"));
            // Nights are added up per bill, not per stay: the stay of 2 nights has two bills and
            // the stay of 3 has one, so 2 + 2 + 3 = 7.
            QCOMPARE(FooterTextOf(history, "ResvTotalNights"), QString("7"));
            QCOMPARE(FooterTextOf(history, "BillValueSpent"), QString("1,249.85"));
            // Rows are counted from 1 here too, so this is BL-000003.
            QCOMPARE(CellTextOf(history, "BillValueSpent", 1), QString("1,000.10"));

            auto* consumption = fx.control<TDataGrid>(frmCreateQuendle, "grdGuestConsump");
            // Left out are the Minibar line, because its bill is still open, and the two payment
            // lines.
            QCOMPARE(fx.column(consumption, "BillLineBillNo"), (QStringList{"BL-000003", "BL-000001", "BL-000001"}));
            // Sorted because the order of the two lines within BL-000001 is not part of the test.
            QCOMPARE(sorted(fx.column(consumption, "BillLineServDesc")), (QStringList{"Bar", "Room 101", "Room 102"}));
            QCOMPARE(FooterTextOf(consumption, "BillLineTotalAmount"), QString("1,150.35"));
            fx.control<QPushButton>(frmCreateQuendle, "btnCancel")->click();
        });
        ShowModal(frmCreateQuendle);
        // Closing a form that was only looked at must not ask about unsaved data.
        QCOMPARE(script.Texts(), QStringList{});
    }

    void historyFormListsEveryBillWithItsTotals()
    {
        addGuestWithHistory();
        SelectedGuestNo = "QN-000001";
        TMessageScript script;
        TModalScript modal;
        modal.Then([&](QDialog* form) {
            // This counts bills, not reservations: the guest has two reservations but three bills.
            QCOMPARE(fx.edit(form, "edtResvTotal")->text(), QString("3"));
            QCOMPARE(fx.edit(form, "edtGuestNumber")->text(), QString("QN-000001"));
            QCOMPARE(fx.edit(form, "edtName")->text(), QString("Thabo Mokoena"));
            QCOMPARE(fx.edit(form, "edtTown")->text(), QString("Cape Town"));
            auto* grid = fx.control<TDataGrid>(form, "grdGuestHistory");
            QCOMPARE(grid->HeaderText(7), QString("Bill #"));
            QCOMPARE(FooterTextOf(grid, "ResvTotalNights"), QString("7"));
            QCOMPARE(FooterTextOf(grid, "BillValueSpent"), QString("1,249.85"));
        });
        ShowModal(frmGuestHistory);
        QCOMPARE(script.Texts(), QStringList{});
        // Opening the form also leaves the guest's names in these two globals.
        QCOMPARE(GuestHistoryFirstName + '|' + GuestHistorySurname, QString("Thabo|Mokoena"));
    }

    void historyFormWithoutBillsSaysSo()
    {
        fx.addGuest("QN-000002", "Aoife", "Brennan");
        // A reservation alone is no history: without a bill the grid stays empty, the total reads
        // 0.00 and the message appears, yet the form still opens.
        fx.addReservation("RV-000009", "QN-000002");
        SelectedGuestNo = "QN-000002";
        TMessageScript script;
        TModalScript modal;
        modal.Then([&](QDialog* form) {
            QCOMPARE(fx.edit(form, "edtResvTotal")->text(), QString("0"));
            QCOMPARE(fx.control<TDataGrid>(form, "grdGuestHistory")->RowCount(), 0);
            QCOMPARE(FooterTextOf(fx.control<TDataGrid>(form, "grdGuestHistory"), "BillValueSpent"), QString("0.00"));
        });
        ShowModal(frmGuestHistory);
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, QString("No history found"));
        QVERIFY(script.Shown()[0].Text.startsWith("No history was found for QN-000002 \rThis may happen"));
    }

    void reservationSummaryListsTheGuestsReservations()
    {
        addGuestWithHistory();
        fx.addGuest("QN-000002", "Aoife", "Brennan");
        // Belongs to the other guest and must not show up in the list or in the count of 2.
        fx.addReservation("RV-000003", "QN-000002");
        SelectedGuestNo = "QN-000001";
        TModalScript modal;
        modal.Then([&](QDialog* form) {
            auto* grid = fx.control<TDataGrid>(form, "grdResSummary");
            QCOMPARE(fx.column(grid, "ResvNo"), (QStringList{"RV-000002", "RV-000001"}));
            QCOMPARE(grid->HeaderText(7), QString("Amount"));
            QCOMPARE(fx.control<QLabel>(form, "lblResvSumRecCount")->text(), QString("2  Reservation(s) found"));
            // On this form the edit holds the surname alone, whereas the history form shows the
            // full name in an edit of the same name.
            QCOMPARE(fx.edit(form, "edtName")->text(), QString("Mokoena"));
            QCOMPARE(fx.edit(form, "edtStreet")->text(), QString("1 Long Street"));
        });
        ShowModal(frmResSummary);
    }

    // Each guest grid prints through the preview with its own title.
    void guestGridsPrintWithTheirTitles_data()
    {
        // An index that picks both the case of the switch and the entry of forms[] in the test
        // below; the two have to keep the same order.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cell");
        QTest::newRow("guest form history") << 0 << "prdGuestHistory" << "Tolvane History QN-000001 Thabo Mokoena" << "BL-000003";
        QTest::newRow("quick search") << 1 << "prdQuickSearch" << "Returning Guest List" << "Mokoena";
        QTest::newRow("guest history") << 2 << "prdGuestHistory" << "Tolvane History QN-000001 Thabo Mokoena" << "BL-000002";
        QTest::newRow("reservation summary") << 3 << "prdResSummary" << "Reservation Summary" << "RV-000002";
    }
    void guestGridsPrintWithTheirTitles()
    {
        QFETCH(int, form);
        QFETCH(QString, preview);
        QFETCH(QString, title);
        QFETCH(QString, cell);
        addGuestWithHistory();
        SelectedGuestNo = "QN-000001";
        GuestFormMode = "Change";
        QTemporaryDir dir;
        const QString pdf = dir.filePath("print.pdf");
        QString shown;
        TMessageScript script;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            switch (form) {
            case 0: fx.control<QPushButton>(frmCreateQuendle, "btnPrintGuestHistory")->click(); break;
            case 1:
                search("Surname", "Mok");
                frmQuendleQuickSearch->prtPrint->trigger();
                break;
            case 2: frmGuestHistory->PrintHistory->trigger(); break;
            default: frmResSummary->Print1->trigger(); break;
            }
        });
        // Runs on the preview that the first step opened on top of the form. The returned name
        // tells which preview came up.
        modal.Then([&](QDialog* dialog) { shown = PrintPreviewToPdf(dialog, pdf); });
        QDialog* forms[] = {frmCreateQuendle, frmQuendleQuickSearch, frmGuestHistory, frmResSummary};
        ShowModal(forms[form]);
        QCOMPARE(shown, preview);
        const QStringList pages = PdfPageTexts(pdf, false);
        // Has to come before pages[0] is read: on any other count the test returns here, so an
        // empty list is never indexed.
        QCOMPARE(pages.size(), 1);
        // QVERIFY2 prints the text of the page on failure, which shows what was printed instead.
        QVERIFY2(pages[0].contains(title), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(cell), qPrintable(pages[0]));
    }
};

QTEST_MAIN(TestGuestGrids)
#include "tst_guestgrids.moc"
