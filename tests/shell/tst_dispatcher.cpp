// The explorer's dispatcher and grid actions: every navigator and menu caption, what a click in the
// grid stores per view, and the three deletes with their guards. One program start-up serves all.
#include "FormControls.h"
#include "ConnectDatabase.h"
#include "DataGrid.h"
#include "ExplorerLayouts.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProgramPath.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "SeqNumbers.h"
#include "StartUp.h"

#include <QTest>
#include <QVector>
#include <memory>

namespace {

// Drives one running main window through its navigator, menus, pop-up items and grid clicks, and
// checks the view shown, the selection globals written and the rows deleted. The program is
// started once and its database, current view and globals live on from test to test, so a test
// first selects a view or overwrites the globals it depends on. Rows added by one test stay for
// the next, and each group of tests therefore uses its own range of numbers. A click fills the
// selection globals, and the pop-up items and the toolbar's delete work from those globals and not
// from the grid.
const QDate kToday = QDate::currentDate();

// The selection globals a click may write, by name.
const QList<QPair<const char*, QString*>>& selectionGlobals()
{
    // Pairs each name with the address of its global, so a loop can set, read and report all
    // fifteen. A selection added to the program has to be added here too, or the tests will not
    // see it being cleared or filled.
    static const QList<QPair<const char*, QString*>> globals = {
        {"SelectedGuestNo", &SelectedGuestNo},       {"SelectedResvNo", &SelectedResvNo},
        {"SelectedResvStatus", &SelectedResvStatus}, {"SelectedBillNo", &SelectedBillNo},
        {"SelectedBillStatus", &SelectedBillStatus}, {"SelectedSundryBillStatus", &SelectedSundryBillStatus},
        {"SelectedPayNo", &SelectedPayNo},           {"SelectedPayStatus", &SelectedPayStatus},
        {"SelectedPayAmountText", &SelectedPayAmountText}, {"SelectedPayAllocRef", &SelectedPayAllocRef},
        {"SelectedQuoteId", &SelectedQuoteId},       {"PayMethodResvNo", &PayMethodResvNo},
        {"PayMethodResvDate", &PayMethodResvDate},   {"PayMethodGuestName", &PayMethodGuestName},
        {"AuditGuestName", &AuditGuestName},
    };
    return globals;
}

// Returns the object names in menu order and leaves out separators and hidden items. Joined with
// blanks, they form the text that the pop-up column of everyCaption is compared with.
QStringList names(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        if (!a->isSeparator() && a->isVisible())
            out << a->objectName();
    return out;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that order counts here. everyCaption
// and theFirstPanelFollowsTheView expect lists with 0 records, so they have to stay ahead of the
// tests that insert guests, reservations and bills.
class TestDispatcher : public QObject {
    Q_OBJECT

    TProgramStart app;
    // A reference to the member of app and not a copy, so it sees the fixture once Start has made
    // it. It has to be declared after app, because members are initialised in the order of
    // declaration.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;

    TDataGrid* grid() const { return Control<TDataGrid>(frmMainForm, "grdMainGrid"); }

    // Uses each field name twice, as the column and as the name of its parameter: {"PayNo",
    // "PAY-1"} gives "(PayNo) VALUES (:PayNo)". The values are bound and not written into the
    // text, so dates and amounts keep their types.
    void insert(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        QStringList columns, params;
        for (const auto& v : values) {
            columns << QString::fromLatin1(v.first);
            params << QStringLiteral(":") + QString::fromLatin1(v.first);
        }
        fx->Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(table), columns.join(", "), params.join(", ")),
                values);
    }
    int count(const QString& sql) { return fx->Count(sql); }

    // The row whose key reads key, in the field every view keeps that kind of number in.
    int rowOf(const QString& key) const
    {
        // The prefix of a number decides the field it is looked up in, "RV-000701" in ResvNo for
        // instance. A new kind of number needs a line here.
        static const QList<QPair<QString, QString>> fields = {
            {"QN-", "GuestNo"}, {"RV-", "ResvNo"}, {"BL-", "BillNo"}, {"PAY-", "PayNo"}, {"QT-", "QuoteId"}};
        for (const auto& f : fields)
            if (key.startsWith(f.first))
                return GridRowOf(grid(), f.second, key);
        // An unknown prefix marks the test as failed and gives -1, the same value as a key that is
        // not in the grid.
        QTest::qFail(qPrintable("no key field for " + key), __FILE__, __LINE__);
        return -1;
    }
    // Grid rows count from 1 below the header while the model counts from 0, so grid row 3 is
    // model row 2. The point is in viewport coordinates, as the mouse functions need it.
    QPoint cellPoint(int row) const
    {
        return grid()->visualRect(grid()->model()->index(row - 1, 1)).center();
    }
    // Sends a real mouse click, so the grid's own path to the main form's handler is tested as
    // well. The key must be in the list on screen: a row of -1 fails here and no click is sent.
    void clickRow(const QString& key)
    {
        const int row = rowOf(key);
        QVERIFY2(row > 0, qPrintable(key));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellPoint(row));
    }

    // The grid holds one row whose cell n is "  cn ", whatever the view's own statement.
    void fillGridWithMarkedRow()
    {
        // The view's own columns are kept, but their fields are renamed to F1, F2 and so on to
        // match the statement built beside them. The third column, for example, reads "'  c3 ' AS
        // F3".
        QVector<TGridColumn> columns = MainGridDesignColumns();
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) {
            columns[i].Field = QStringLiteral("F%1").arg(i + 1);
            cells << QStringLiteral("'  c%1 ' AS F%1").arg(i + 1);
        }
        grid()->SetColumns(columns);
        TADODataSet& ds = QnDataMod->ADOTLMainGridDataSet;
        // The dataset is closed before its statement is replaced and opened again at the end, when
        // the grid has its columns and its source.
        ds.Close();
        ds.SetCommandText(QStringLiteral("SELECT ") + cells.join(", "));
        grid()->SetDataSource(&QnDataMod->ADOTLMainGridDataSource);
        ds.Open();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
    }
    void cleanupTestCase()
    {
        // The sequence form is a child of the main window, so its global is emptied once the
        // program has stopped and does not point to a form that has gone.
        app.Stop();
        frmSequenceNumber = nullptr;
    }
    // Runs after each test and each data row. Just the direct children that are windows of their
    // own are hidden; the other children are the main window's own controls and have to stay
    // visible for the next test.
    void cleanup()
    {
        // Forms the dispatcher showed are closed again.
        for (QWidget* form : frmMainForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (form->isWindow() && form->isVisible())
                form->hide();
    }

    // Each caption through its navigator node or menu item: the title, the New button, the pop-up
    // items, the view's menu item, the grid and the form that opens.
    void everyCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");      // the menu item; empty: the navigator node
        QTest::addColumn<bool>("titled");       // the title names the caption
        QTest::addColumn<QString>("newButton"); // caption|enabled|menu New enabled
        QTest::addColumn<QString>("popup");     // the visible pop-up items; "*" every one; "-" not looked at
        QTest::addColumn<QString>("disabled");  // the view's menu item, disabled while shown
        QTest::addColumn<bool>("gridShown");
        QTest::addColumn<QString>("form");      // the form shown; "modal:" through the modal service
        QTest::addColumn<QString>("status");    // the simple text afterwards

        // A star stands for the full pop-up menu, which a caption without a list leaves
        // unfiltered.
        const QString all = "*";
        // The status is empty because this view writes its count to the first panel and not to the
        // simple text. The test looks for it there.
        QTest::newRow("Manage Reservations") << "Manage Reservations" << "" << true << "&New|1|1"
                                             << "NewReservation ChangeReservation prtMainGrid" << "mnuAdvManageReserv" << true << ""
                                             << "";
        QTest::newRow("Manage Guests") << "Manage Guests" << "mnuAdvManageGuests" << true << "&New Guest|1|1"
                                       << "NewGuest ChangeGuestDetails RemoveGuest prtMainGrid" << "mnuAdvManageGuests" << true << ""
                                       << "0 Record(s) found";
        QTest::newRow("Guests Today") << "Guests Today" << "" << true << "&New|0|0" << "ChangeReservation prtMainGrid"
                                      << "mnuAdvQuendlesToday" << true << "" << "0 Record(s) found";
        QTest::newRow("Create Bill") << "Create Bill" << "mnuAdvCreateBill" << true << "&New|0|0" << "NewBill prtMainGrid"
                                     << "mnuAdvCreateBill" << true << "" << "0 Record(s) found";
        QTest::newRow("Change and CheckOut") << "Change and CheckOut" << "" << true << "&New|0|0" << "ChangeBill prtMainGrid"
                                             << "mnuAdvChangeCheckout" << true << "" << "0 Record(s) found";
        QTest::newRow("Sundry Bill Admin") << "Sundry Bill Admin" << "" << true << "&New|0|0" << "popChangeSundryBill prtMainGrid"
                                           << "mnuAdvSundryBillAdmin" << true << "" << "0 Record(s) found";
        QTest::newRow("Create Payment") << "Create Payment" << "mnuAdvCreatePayments" << true << "&New|0|0"
                                        << "popNewPayment prtMainGrid" << "mnuAdvCreatePayments" << true << "" << "0 Record(s) found";
        // The two payment views set the button to "New" without the ampersand, so the caption has
        // no shortcut letter.
        QTest::newRow("Manage Payments") << "Manage Payments" << "" << true << "New|0|0"
                                         << "popPaymentControl popPaymentDetails popPrintPaymentReceipt RefundPayment prtMainGrid"
                                         << "mnuAdvManPayments" << true << "" << "0 Record(s) found";
        QTest::newRow("Sundry Payments") << "Sundry Payments" << "mnuAdvSundryPayments" << true << "New|0|0"
                                         << "popSundryPayment popPaymentDetails popPrintPaymentReceipt popCanRefSunPay prtMainGrid"
                                         << "mnuAdvSundryPayments" << true << "" << "0 Record(s) found";
        // The quotations list is limited to a period, and its status text says so.
        QTest::newRow("Manage Quotations") << "Manage Quotations" << "" << true << "&New Quote|1|1" << "popViewQuote prtMainGrid"
                                           << "mnuAdvManageQuotations" << true << "" << "0 Record(s) found for past 90 Days";
        // Opens its form through the modal service and has no list. From here on some captions
        // leave the New button enabled while the menu's New is disabled, hence the two separate
        // flags.
        QTest::newRow("Create Sundry Bill") << "Create Sundry Bill" << "" << true << "&New|1|0" << all << "" << false
                                            << "modal:frmSundryGuest" << "";
        // The nodes that head a group in the navigator show no grid and no form, and both New and
        // Find are disabled. They differ in nothing but the title.
        for (const char* header : {"Tolvane Explorer", "Reservation Centre", "Guest Master", "Bill and CheckOut", "Payment Centre", "Quotes"})
            QTest::newRow(header) << header << "" << true << "&New|0|0" << all << "" << false << "" << "";
        QTest::newRow("Emergency Desk") << "Emergency Desk" << "" << false << "&New|0|0" << "-" << "" << false << "frmEmergencyDesk" << "";
        // The same caption reached through the toolbar, so this row needs a name of its own.
        QTest::newRow("Emergency Desk, toolbar") << "Emergency Desk" << "ToolbarEmDesk" << false << "&New|0|0" << "-" << "" << false
                                                 << "frmEmergencyDesk" << "";
        // Starts another program in place of a form. Its message and path are checked at the end
        // of the test.
        QTest::newRow("Tallyon") << "Tallyon" << "" << true << "&New|1|0" << all << "" << false << "" << "";
        QTest::newRow("Setup Reservation") << "Setup Reservation" << "mnuAdvSetupReservations" << true << "&New|1|0" << all << ""
                                           << false << "frmSetupReservation" << "";
        QTest::newRow("Setup Guests") << "Setup Guests" << "mnuAdvSetupGuestProperties" << true << "&New|1|0" << all << "" << false
                                      << "frmSetupQuendles" << "";
        QTest::newRow("Setup Rooms") << "Setup Rooms" << "mnuAdvSetupRooms" << true << "&New|1|0" << all << "" << false
                                     << "frmSetupRooms" << "";
        QTest::newRow("Setup Payments") << "Setup Payments" << "mnuAdvSetupPayments" << true << "&New|1|0" << all << "" << false
                                        << "modal:frmSetupPayment" << "";
        QTest::newRow("Setup Currency") << "Setup Currency" << "mnuAdvSetupCurrency" << true << "&New|1|0" << all << "" << false
                                        << "modal:frmSetUpCurrency" << "";
        QTest::newRow("Setup Services") << "Setup Services" << "mnuAdvSetupServices" << true << "&New|1|0" << all << "" << false
                                        << "frmSetupServices" << "";
        QTest::newRow("Setup Tax Rates") << "Setup Tax Rates" << "mnuAdvSetupTaxRates" << true << "&New|1|0" << all << "" << false
                                         << "frmSetupTaxRates" << "";
        // One of the captions that leave the title alone, so the label must still show the text it
        // had before.
        QTest::newRow("Number Sequences") << "Number Sequences" << "mnuAdvNumberSequences" << false << "&New|1|0" << "-" << "" << false
                                          << "frmSequenceNumber" << "";
        QTest::newRow("Setup Organisation") << "Setup Organisation" << "mnuAdvSetupOrg" << false << "&New|1|0" << "-" << "" << false
                                            << "modal:frmSetupOrg" << "";
        QTest::newRow("Params") << "Params" << "mnuAdvParms" << false << "&New|1|0" << "-" << "" << false << "modal:frmParms" << "";
        QTest::newRow("Letters") << "Letters" << "mnuAdvLetters" << true << "&New|1|0" << all << "" << false << "frmLetters" << "";
        QTest::newRow("Setup Agencies") << "Setup Agencies" << "mnuAdvSetupAgencies" << true << "&New|1|0" << all << "" << false
                                        << "frmTravAg" << "";
    }
    void everyCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        QFETCH(bool, titled);
        QFETCH(QString, newButton);
        QFETCH(QString, popup);
        QFETCH(QString, disabled);
        QFETCH(bool, gridShown);
        QFETCH(QString, form);
        QFETCH(QString, status);

        // Start from another view, so the state asserted is this caption's own.
        SelectView("Manage Reservations");
        // With every item hidden first, those visible afterwards were made visible by the caption
        // under test and are not left from the view before.
        for (QAction* a : frmMainForm->popMainGrid->actions())
            a->setVisible(false);
        // A marker that no caption writes. If it is still there afterwards, the caption did not
        // touch the title.
        Control<QLabel>(frmMainForm, "lblTitle")->setText("before");
        // Both scripts have to be in place before the caption is chosen, because some captions
        // open a modal form or show a message at once.
        TMessageScript messages;
        TModalScript modal;
        if (menu.isEmpty())
            SelectView(caption);
        else
            frmMainForm->findChild<QAction*>(menu)->trigger();

        QCOMPARE(CurrentView, caption);
        QCOMPARE(Control<QLabel>(frmMainForm, "lblTitle")->text(), titled ? " Tolvane / " + caption : QString("before"));
        // "&New Guest|1|1" gives the button's text, then 1 for an enabled button and 1 for an
        // enabled New in the menu and the toolbar.
        const QStringList n = newButton.split('|');
        QCOMPARE(Control<QPushButton>(frmMainForm, "btnNewRes")->text(), n[0]);
        QVERIFY(!Control<QPushButton>(frmMainForm, "btnNewRes")->isHidden());
        QCOMPARE(Control<QPushButton>(frmMainForm, "btnNewRes")->isEnabled(), n[1] == "1");
        // Find is disabled for the group headings and the emergency desk. It stays enabled for the
        // setup captions, even though they show no list.
        const bool header = QStringList{"Tolvane Explorer", "Reservation Centre", "Guest Master", "Bill and CheckOut", "Payment Centre",
                                        "Quotes", "Emergency Desk"}
                                .contains(caption);
        QCOMPARE(Control<QPushButton>(frmMainForm, "btnFind")->isEnabled(), !header);
        QCOMPARE(Control<QAction>(frmMainForm, "mnuAdvNew")->isEnabled(), n[2] == "1");
        QCOMPARE(Control<QAction>(frmMainForm, "ToolBarNewAdv")->isEnabled(), n[2] == "1");
        // 17 is the number of named items in the full pop-up menu, so adding an item to it changes
        // this figure.
        if (popup == "*")
            QCOMPARE(names(frmMainForm->popMainGrid->actions()).size(), 17);
        else if (popup != "-")
            QCOMPARE(names(frmMainForm->popMainGrid->actions()).join(' '), popup);
        // Collects the disabled items among the advanced menu's views. New is left out because it
        // has a flag of its own. At most one name is expected, as the view before must have got
        // its item back.
        QStringList menuItems;
        for (QAction* a : frmMainForm->findChildren<QAction*>())
            if (a->objectName().startsWith("mnuAdv") && a->objectName() != "mnuAdvNew" && !a->isEnabled())
                menuItems << a->objectName();
        QCOMPARE(menuItems.join(' '), disabled);
        QCOMPARE(!grid()->isHidden(), gridShown);
        QCOMPARE(!Control<QFrame>(frmMainForm, "pnlNavigate")->isHidden(), gridShown);
        if (gridShown) {
            QVERIFY(QnDataMod->ADOTLMainGridDataSet.Active());
            QCOMPARE(grid()->DataSource(), &QnDataMod->ADOTLMainGridDataSource);
            const TExplorerView* v = FindExplorerView(caption);
            // The first field is enough to recognise the layout that was put on the grid.
            QCOMPARE(grid()->Columns().first().Field, ExplorerLayoutColumns(v->Layout).first().Field);
            // Grid columns count from 1 and the column vector from 0, hence the minus one. A
            // footer must have a text exactly where the view names its field, even when the list
            // is empty, so a sum of nothing is still shown.
            for (int column = 1; column <= 11; ++column)
                QCOMPARE(grid()->FooterText(column).isEmpty(), !v->FooterFields.contains(grid()->Columns()[column - 1].Field));
            // The Close button asks this text, so a list must have set it.
            QVERIFY(!CurrentViewCloseText.isEmpty());
            QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        }
        // "modal:" is six characters long, so mid(6) leaves the name of the form. The other forms
        // are not opened through the service and must leave its record empty.
        if (form.startsWith("modal:"))
            QCOMPARE(modal.ShownNames(), QStringList{form.mid(6)});
        else
            QCOMPARE(modal.ShownNames(), QStringList());
        if (!form.isEmpty() && !form.startsWith("modal:"))
            QVERIFY2(frmMainForm->findChild<QWidget*>(form)->isVisible(), qPrintable(form));
        // The reservation list is the one view that counts in the first panel; the others use the
        // simple text.
        if (caption == "Manage Reservations")
            QCOMPARE(frmMainForm->PanelText(0), QString("0 Record(s) found"));
        else
            QCOMPARE(frmMainForm->SimpleText(), status);
        // The report program is not in the application directory here, so the message about it
        // appears. The path that was tried is kept all the same and must end in the program's
        // name.
        if (caption == "Tallyon") {
            QCOMPARE(messages.Texts().last(), QString("Ensure that the file QnReportMast.exe is the application directory."));
            QVERIFY(frmMainForm->LastProgramPath().endsWith("/QnReportMast.exe"));
        }
    }

    // A view shown again from the navigator runs again; its menu item comes back with another view.
    void aViewsMenuItemReturnsWithTheNextView()
    {
        SelectView("Manage Guests");
        QVERIFY(!Control<QAction>(frmMainForm, "mnuAdvManageGuests")->isEnabled());
        // The menu item is disabled by now, yet the navigator may choose the same view again. Its
        // dataset must be open afterwards and not left closed by the second run.
        SelectView("Manage Guests");
        QVERIFY(QnDataMod->ADOTLMainGridDataSet.Active());
        Control<QAction>(frmMainForm, "mnuAdvManageReserv")->trigger();
        QVERIFY(Control<QAction>(frmMainForm, "mnuAdvManageGuests")->isEnabled());
        QVERIFY(!Control<QAction>(frmMainForm, "mnuAdvManageReserv")->isEnabled());
        // The close question hides the grid and the panel until a view is chosen again.
        TMessageScript messages;
        // The answer is queued before the click, since the question is asked while the click is
        // being handled.
        messages.Answer(mrYes);
        Control<QPushButton>(frmMainForm, "btnClose")->click();
        // The question is that of the view on screen, so it shows that the close text followed the
        // change from guests to reservations.
        QCOMPARE(messages.Texts(), QStringList{MsgCloseManageReservations});
        QVERIFY(grid()->isHidden());
        QVERIFY(Control<QFrame>(frmMainForm, "pnlNavigate")->isHidden());
    }

    // A form opened in the explorer's place gives the place back to the last list once it closes;
    // a list the clerk closed stays closed, and a view chosen meanwhile is not taken away.
    void aFormGivesTheExplorerBackWhenClosed_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("closedList"); // the list's own Close was answered first
        QTest::addColumn<bool>("goOn");           // another view chosen while the form is open
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("view");
        const QString guests = " Tolvane / Manage Guests";
        QTest::newRow("a form beside the window") << "mnuAdvSetupServices" << "" << false << guests << "Manage Guests";
        QTest::newRow("a modal form") << "mnuAdvSetupPayments" << "" << false << guests << "Manage Guests";
        QTest::newRow("a form without a title of its own") << "mnuAdvParms" << "" << false << guests << "Manage Guests";
        // With its list closed there is nothing to return to: the title is empty and the current
        // view stays on the setup caption.
        QTest::newRow("after the list was closed") << "mnuAdvSetupServices" << "closed" << false << "" << "Setup Services";
        // The view chosen while the form was open must win over the list that was there before the
        // form.
        QTest::newRow("another view chosen meanwhile") << "mnuAdvSetupServices" << "" << true << " Tolvane / Create Bill"
                                                       << "Create Bill";
    }
    void aFormGivesTheExplorerBackWhenClosed()
    {
        QFETCH(QString, menu);
        QFETCH(QString, closedList);
        QFETCH(bool, goOn);
        QFETCH(QString, title);
        QFETCH(QString, view);
        SelectView("Manage Guests");
        TMessageScript messages;
        // Closes the list as the clerk would, with a Yes, before the form is opened.
        if (!closedList.isEmpty()) {
            messages.Answer(mrYes);
            Control<QPushButton>(frmMainForm, "btnClose")->click();
        }
        TModalScript modal; // a modal form is closed at once
        frmMainForm->findChild<QAction*>(menu)->trigger();
        // The form takes the explorer's place, so the grid is gone whether or not it was closed by
        // hand before.
        QVERIFY(grid()->isHidden());
        if (goOn)
            SelectView("Create Bill");
        // Hiding the forms stands for the clerk closing them. A modal form is already closed by
        // now, so the loop finds none in that case.
        for (QWidget* form : frmMainForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (form->isWindow() && form->isVisible())
                form->hide();
        // Lets the events that the closing left in the queue run before the state is checked.
        QCoreApplication::processEvents();
        QCOMPARE(CurrentView, view);
        QCOMPARE(Control<QLabel>(frmMainForm, "lblTitle")->text(), title);
        // Just the row with the closed list ends on the setup caption, so the expected view also
        // tells whether the grid and the panel should be back.
        const bool listed = view != "Setup Services";
        QCOMPARE(!grid()->isHidden(), listed);
        QCOMPARE(!Control<QFrame>(frmMainForm, "pnlNavigate")->isHidden(), listed);
        if (listed)
            QVERIFY(QnDataMod->ADOTLMainGridDataSet.Active());
    }

    // The status line's first panel belongs to the view shown: the reservation list's count there
    // goes with it.
    void theFirstPanelFollowsTheView()
    {
        // Needs a database without reservations, so this test stands before those that insert
        // them.
        SelectView("Manage Reservations");
        QCOMPARE(frmMainForm->PanelText(0), QString("0 Record(s) found"));
        SelectView("Manage Guests");
        // The view after it puts the connection text back, so the count of one list is not read as
        // that of another.
        QCOMPARE(frmMainForm->PanelText(0), ConnectionStatusText);
    }

    // One row for each view, so the clicks below pick rows the views' own statements read.
    void insertSelectionRows()
    {
        // Called for every data row while the database is kept, so the guest stands for the whole
        // set. With that guest present the inserts are skipped and no number is added twice.
        if (count("SELECT COUNT(*) FROM qn_GUESTS WHERE GuestNo = 'QN-000701'") > 0)
            return;
        // The bills, the payments and the billed reservation below name this payment method, so it
        // is added before them.
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-701"}, {"PayMethodDesc", "Cash"}});
        insert("qn_GUESTS", {{"GuestNo", "QN-000701"}, {"GuestSurname", "Clickman"}, {"GuestSince", kToday}});
        // Serves the reservation list and the list for new payments. It is not checked in, which
        // keeps it apart from the two reservations below.
        insert("qn_RESERVA", {{"ResvNo", "RV-000701"}, {"ResvGuestNoFK", "QN-000701"}, {"ResvStatus", "Provisional"},
                              {"ResvDate", kToday}, {"ResvDateDepart", kToday.addDays(3)}});
        // Checked in, one not billed yet and one billed.
        insert("qn_RESERVA", {{"ResvNo", "RV-000702"}, {"ResvGuestNoFK", "QN-000701"}, {"ResvStatus", "Checked-In"},
                              {"ResvDate", kToday}, {"ResvDateDepart", kToday.addDays(1)}, {"ResvBillCreated", "N"}});
        // This one is marked as billed and has bill BL-000703, so it is found under check-out,
        // while RV-000702 with "N" is found under the bills still to be made.
        insert("qn_RESERVA", {{"ResvNo", "RV-000703"}, {"ResvGuestNoFK", "QN-000701"}, {"ResvStatus", "Checked-In"},
                              {"ResvDate", kToday}, {"ResvDateDepart", kToday.addDays(1)}, {"ResvBillCreated", "Y"},
                              {"ResvPayMethodIdFK", "PM-701"}});
        insert("qn_BILLHEADER", {{"BillNo", "BL-000703"}, {"BillResvNoFK", "RV-000703"}, {"BillType", "RES"}, {"BillStatus", "Open"},
                                 {"BillDate", kToday}});
        // A sundry bill belongs to no reservation, so it has none in its fields.
        insert("qn_BILLHEADER", {{"BillNo", "BL-000704"}, {"BillType", "SUN"}, {"BillStatus", "Open"}, {"BillPayMethodFK", "PM-701"},
                                 {"BillDate", kToday}});
        insert("qn_PAYMENT", {{"PayNo", "PAY-000701"}, {"PayDate", kToday}, {"PayMethodIdFK", "PM-701"}, {"PayStatus", "Unallocated"},
                              {"PayAmount", 25.0}, {"PayResvNoFK", "RV-000701"}, {"PayGuestNoFK", "QN-000701"}, {"PayAllocRef", "RVBL"}});
        // A walk-in's payment of its sundry bill.
        insert("qn_PAYMENT", {{"PayNo", "PAY-000702"}, {"PayDate", kToday}, {"PayMethodIdFK", "PM-701"}, {"PayStatus", "Allocated"},
                              {"PayAmount", 40.0}, {"PayGuestNoFK", "SUNDRY"}, {"PayAllocRef", "SUNBL"}, {"PaySunBillNoFK", "BL-000704"},
                              {"PayBillNoFK", "BL-000704"}});
        // Dated today, so it is within the 90 days that the quotations list covers.
        insert("QN_QUOTES", {{"QuoteId", "QT-000701"}, {"QuoteDate", kToday}, {"QuoteSurname", "Clickman"}, {"QuoteStatus", "Open"}});
    }

    // What a click stores, per view, from a row its list or search shows: a single click clears and
    // fills only the guest, reservation and bill numbers; a right or double click clears every
    // selection and fills the view's fields.
    void clicksStoreTheSelection_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option"); // the search run; empty: the view's list
        QTest::addColumn<QString>("key");    // the number of the row clicked
        QTest::addColumn<QString>("click");  // click, right, double
        QTest::addColumn<QString>("stored"); // {today}: the day as the grid shows it
        QTest::addColumn<QString>("item");   // the pop-up item chosen after a right click; empty: none
        QTest::addColumn<QString>("opens");  // "modal:" a form, else the simple text

        // Expected values are written as name=value pairs parted by blanks, so a value with a
        // blank in it cannot be given here. A global that is not named is expected to be empty or
        // untouched, depending on the click.
        const QString guest = "SelectedGuestNo=QN-000701 AuditGuestName=Clickman";
        QTest::newRow("guests, click") << "Manage Guests" << "" << "QN-000701" << "click" << guest << "" << "";
        QTest::newRow("guests, right") << "Manage Guests" << "" << "QN-000701" << "right" << guest << "" << "";
        // The double click's first press picks the guest as a click does.
        QTest::newRow("guests, double") << "Manage Guests" << "" << "QN-000701" << "double" << guest << "" << "modal:frmCreateQuendle";
        const QString resv = "SelectedResvNo=RV-000701 SelectedResvStatus=Provisional";
        QTest::newRow("reservations, click") << "Manage Reservations" << "" << "RV-000701" << "click" << resv << "" << "";
        QTest::newRow("reservations, right") << "Manage Reservations" << "" << "RV-000701" << "right" << resv << "" << "";
        QTest::newRow("reservations, double") << "Manage Reservations" << "" << "RV-000701" << "double" << resv << ""
                                              << "modal:frmNewReservation";
        // A single click stores nothing in this view, while a right or double click stores the
        // reservation number.
        QTest::newRow("guests today, click") << "Guests Today" << "" << "RV-000702" << "click" << "" << "" << "";
        QTest::newRow("guests today, right") << "Guests Today" << "" << "RV-000702" << "right" << "SelectedResvNo=RV-000702" << "" << "";
        QTest::newRow("guests today, double") << "Guests Today" << "" << "RV-000702" << "double" << "SelectedResvNo=RV-000702" << ""
                                              << "modal:frmNewReservation";
        // The same reservation number goes to two globals, the general selection and the one for
        // the payment method form. The date is left as a mark because its look depends on the
        // locale.
        const QString createBill = "SelectedResvNo=RV-000702 PayMethodResvNo=RV-000702 SelectedGuestNo=QN-000701 "
                                   "PayMethodResvDate={today} PayMethodGuestName=Clickman AuditGuestName=Clickman";
        QTest::newRow("create bill, right") << "Create Bill" << "" << "RV-000702" << "right" << createBill << "" << "";
        QTest::newRow("create bill, double") << "Create Bill" << "" << "RV-000702" << "double" << createBill << ""
                                             << "modal:frmPaymentMethod";
        // The row is found by its bill number, but the reservation and the guest behind the bill
        // are stored as well.
        const QString checkOut = "SelectedGuestNo=QN-000701 SelectedResvNo=RV-000703 PayMethodResvNo=RV-000703 "
                                 "SelectedBillNo=BL-000703 SelectedBillStatus=Open";
        QTest::newRow("check-out, right") << "Change and CheckOut" << "" << "BL-000703" << "right" << checkOut << "" << "";
        QTest::newRow("check-out, double") << "Change and CheckOut" << "" << "BL-000703" << "double" << checkOut << ""
                                           << "modal:frmCreateBill";
        // The status goes to the global for sundry bills, not to SelectedBillStatus, which the
        // check-out view fills.
        const QString sundryBill = "SelectedBillNo=BL-000704 SelectedSundryBillStatus=Open";
        QTest::newRow("sundry bills, click") << "Sundry Bill Admin" << "" << "BL-000704" << "click" << sundryBill << "" << "";
        QTest::newRow("sundry bills, right") << "Sundry Bill Admin" << "" << "BL-000704" << "right" << sundryBill << "" << "";
        QTest::newRow("sundry bills, double") << "Sundry Bill Admin" << "" << "BL-000704" << "double" << sundryBill << ""
                                              << "modal:frmSundryBill";
        const QString payable = "SelectedResvNo=RV-000701 SelectedGuestNo=QN-000701";
        QTest::newRow("create payment, right") << "Create Payment" << "" << "RV-000701" << "right" << payable << "" << "";
        QTest::newRow("create payment, double") << "Create Payment" << "" << "RV-000701" << "double" << payable << ""
                                                << "modal:frmEnterPayment";
        const QString payment = "SelectedPayNo=PAY-000701 SelectedPayStatus=Unallocated SelectedResvNo=RV-000701 "
                                "SelectedGuestNo=QN-000701 SelectedPayAllocRef=RVBL";
        // This view is tested on the result of a search, so the option "ALL" is run before the row
        // is looked for.
        QTest::newRow("payments, right") << "Manage Payments" << "ALL" << "PAY-000701" << "right" << payment << "" << "";
        // A double click on a payment selects it and opens nothing, unlike in the other lists. The
        // details are reached through the pop-up item, as the next row shows.
        QTest::newRow("payments, double") << "Manage Payments" << "ALL" << "PAY-000701" << "double" << payment << "" << "";
        QTest::newRow("payments, details") << "Manage Payments" << "ALL" << "PAY-000701" << "right" << payment << "popPaymentDetails"
                                           << "modal:frmEnterPayment";
        QTest::newRow("payment audit, right") << "Manage Payments" << "Payment Audit" << "PAY-000701" << "right" << payment << "" << "";
        QTest::newRow("payment audit, double") << "Manage Payments" << "Payment Audit" << "PAY-000701" << "double" << payment << ""
                                               << "";
        // A walk-in's payment in the audit is shown by the sundry payment form.
        const QString sundryPayment = "SelectedPayNo=PAY-000702 SelectedPayStatus=Allocated SelectedGuestNo=SUNDRY "
                                      "SelectedPayAllocRef=SUNBL";
        QTest::newRow("payment audit, sundry details") << "Manage Payments" << "Payment Audit" << "PAY-000702" << "right"
                                                       << sundryPayment << "popPaymentDetails" << "modal:frmSundryPayment";
        // The sundry payments also store the amount as a text with two decimals, so 40.0 becomes
        // "40.00". The payment audit does not store it for the same payment.
        QTest::newRow("sundry payments, right") << "Sundry Payments" << "" << "PAY-000702" << "right"
                                                << sundryPayment + " SelectedPayAmountText=40.00" << "" << "";
        QTest::newRow("sundry payments, details") << "Sundry Payments" << "" << "PAY-000702" << "right"
                                                  << sundryPayment + " SelectedPayAmountText=40.00" << "popPaymentDetails"
                                                  << "modal:frmSundryPayment";
        QTest::newRow("quotations, right") << "Manage Quotations" << "" << "QT-000701" << "right" << "SelectedQuoteId=QT-000701" << ""
                                           << "";
        QTest::newRow("quotations, double") << "Manage Quotations" << "" << "QT-000701" << "double" << "SelectedQuoteId=QT-000701"
                                            << "" << "modal:frmQuote";
        // A caption without a list stores nothing from the rows left on the grid.
        QTest::newRow("another caption, right") << "Tallyon" << "" << "QN-000701" << "right" << "" << "" << "";
    }
    void clicksStoreTheSelection()
    {
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QString, key);
        QFETCH(QString, click);
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(QString, opens);

        insertSelectionRows();
        if (FindExplorerView(view)) {
            SelectView(view);
        } else {
            // A caption without a view has no list of its own. The guest list is shown first and
            // then just the name of the view is changed, so guest rows stay on the grid while the
            // click is handled under the other caption.
            SelectView(NavManageGuests);
            CurrentView = view;
        }
        if (!option.isEmpty()) {
            auto* options = Control<QComboBox>(frmMainForm, "cboSearchOptions");
            // findText gives -1 for an option that does not exist, which leaves the box without a
            // current text. The comparison below then fails before a wrong search is run.
            options->setCurrentIndex(options->findText(option));
            QCOMPARE(options->currentText(), option);
            // Switched off so that the search is not narrowed by the dates in the form.
            Control<QCheckBox>(frmMainForm, "chkDateRange")->setChecked(false);
            Control<QPushButton>(frmMainForm, "btnFind")->click();
        }
        // Looked up after the search, because its result replaces the rows and their positions.
        const int row = rowOf(key);
        QVERIFY2(row > 0, qPrintable(key));
        // The same old value everywhere makes three outcomes distinct afterwards: still "stale" if
        // untouched, empty if cleared, or the value from the row.
        for (const auto& g : selectionGlobals())
            *g.second = "stale";
        // What the click clears first.
        QStringList cleared;
        // A single click clears three numbers and leaves the rest. A right click clears all, and a
        // double click all but AuditGuestName, which may have been filled by its first press.
        if (click == "click")
            cleared = {"SelectedGuestNo", "SelectedResvNo", "SelectedBillNo"};
        else
            for (const auto& g : selectionGlobals())
                if (click == "right" || QLatin1String(g.first) != QLatin1String("AuditGuestName"))
                    cleared << g.first;
        // Built in two steps: each global is first empty or "stale", then the pairs overwrite
        // their own. For "guests today, click" that leaves three empty numbers and twelve old
        // values.
        QMap<QString, QString> expected;
        for (const auto& g : selectionGlobals())
            expected[g.first] = cleared.contains(g.first) ? QString() : QString("stale");
        QStringList pairs = stored.split(' ', Qt::SkipEmptyParts);
        // The mark is replaced after the split, so a date format that contains blanks stays in one
        // piece.
        pairs.replaceInStrings("{today}", QLocale().toString(kToday, QLocale::ShortFormat));
        for (const QString& pair : pairs)
            expected[pair.section('=', 0, 0)] = pair.section('=', 1);

        TMessageScript messages;
        TModalScript modal;
        // Emptied so that a text found there later comes from this click.
        frmMainForm->SetSimpleText(QString());
        const QPoint at = cellPoint(row);
        if (click == "click")
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        else if (click == "right")
            QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, at);
        else
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);

        // Copied at once, before the pop-up item is triggered, because the form that it opens may
        // change the selection again.
        QMap<QString, QString> actual;
        for (const auto& g : selectionGlobals())
            actual[g.first] = *g.second;
        // The form a double click opens may write other selections as it reads its row.
        if (click == "double")
            for (const auto& g : selectionGlobals())
                if (!stored.contains(QLatin1String(g.first) + '=')) {
                    // Removed from both sides, so what remains to be compared is exactly the set
                    // of globals named in the expected pairs.
                    actual.remove(g.first);
                    expected.remove(g.first);
                }
        QCOMPARE(actual, expected);
        // The right click before has filled the selection that this item needs; the item itself
        // looks at no row.
        if (!item.isEmpty())
            Control<QAction>(frmMainForm, qPrintable(item))->trigger();
        if (opens.startsWith("modal:"))
            QCOMPARE(modal.ShownNames(), QStringList{opens.mid(6)});
        else
            QCOMPARE(modal.ShownNames(), QStringList());
        if (!opens.startsWith("modal:"))
            QCOMPARE(frmMainForm->SimpleText(), opens);
        // A right click must also mark the row and attach the pop-up menu to the grid.
        if (click == "right") {
            QVERIFY(grid()->ShowSelection());
            QCOMPARE(grid()->PopupMenu(), frmMainForm->popMainGrid);
        }
    }

    // Each footer procedure sums its own columns of the rows shown, and only those; the reservation
    // footers sum only while their view is on screen.
    void footersSumTheirColumns_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option"); // the search whose layout is shown; empty: the view's
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("reservations") << "CalcReservationFooters" << "Manage Reservations" << "" << QList<int>{9, 10};
        QTest::newRow("reservations by city") << "CalcReservationFooters" << "Manage Reservations" << "Town/City" << QList<int>{9, 10};
        // The procedure looks at CurrentView first. Under another view it must leave every footer
        // empty, even though the data is there.
        QTest::newRow("reservations, another view") << "CalcReservationFooters" << "Guests Today" << "" << QList<int>{};
        // The commission search has a layout of its own, in which just one column is summed.
        QTest::newRow("commission") << "CalcCommissionFooters" << "Manage Reservations" << "Resv. with Commission" << QList<int>{9};
        QTest::newRow("guests today") << "CalcGuestsTodayFooters" << "Guests Today" << "" << QList<int>{5, 6, 9, 10};
        QTest::newRow("create bill") << "CalcCreateBillFooters" << "Create Bill" << "" << QList<int>{5, 6};
        QTest::newRow("check-out") << "CalcCheckoutFooters" << "Change and CheckOut" << "" << QList<int>{5};
        QTest::newRow("sundry bills") << "CalcSundryBillAdminFooters" << "Sundry Bill Admin" << "" << QList<int>{5};
        QTest::newRow("create payment") << "CalcCreatePaymentFooters" << "Create Payment" << "" << QList<int>{5, 6};
        QTest::newRow("payments") << "CalcPaymentFooters" << "Manage Payments" << "" << QList<int>{5};
        QTest::newRow("sundry payments") << "CalcPaymentFooters" << "Sundry Payments" << "" << QList<int>{5};
        QTest::newRow("payment audit") << "CalcPaymentAuditFooters" << "Manage Payments" << "Payment Audit" << QList<int>{3, 7};
    }
    void footersSumTheirColumns()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QList<int>, columns);
        // The data rows carry names and not function pointers, so a failure is readable, and this
        // table turns a name into the procedure to call.
        const QHash<QString, void (*)()> procedures = {
            {"CalcReservationFooters", CalcReservationFooters}, {"CalcCommissionFooters", CalcCommissionFooters},
            {"CalcGuestsTodayFooters", CalcGuestsTodayFooters}, {"CalcCreateBillFooters", CalcCreateBillFooters},
            {"CalcCheckoutFooters", CalcCheckoutFooters},       {"CalcSundryBillAdminFooters", CalcSundryBillAdminFooters},
            {"CalcCreatePaymentFooters", CalcCreatePaymentFooters}, {"CalcPaymentFooters", CalcPaymentFooters},
            {"CalcPaymentAuditFooters", CalcPaymentAuditFooters},
        };
        // Set directly and not through SelectView, so the view's own list is not run and the two
        // rows built below are the only data.
        CurrentView = view;
        // The view's layout over two rows: column n holds n + 0.25 and 1000 n.
        const TExplorerView* v = FindExplorerView(view);
        // A search may have another layout than the view's list, and the columns are then taken
        // from that one. An option that is not found gives null and stops the test at the next
        // line.
        const TExplorerQuery* q = option.isEmpty() ? &v->List : FindExplorerSearch(view, option);
        QVERIFY(q);
        const QVector<TGridColumn> design = ExplorerLayoutColumns(ExplorerLayoutOf(*v, *q));
        QStringList first, second;
        // Column 3, for example, holds 3.25 and 3000, which makes 3003.25, or 3 x 1001 + 0.25. No
        // two columns have the same sum, so a footer that added up the wrong field is found out.
        for (int i = 0; i < design.size(); ++i) {
            first << QStringLiteral("%1.25 AS %2").arg(i + 1).arg(design[i].Field);
            second << QStringLiteral("%1 AS %2").arg((i + 1) * 1000).arg(design[i].Field);
        }
        // Clears the footers of the data row before, since the grid is the same one throughout.
        grid()->SetFooters({});
        grid()->SetColumns(design);
        TADODataSet& ds = QnDataMod->ADOTLMainGridDataSet;
        ds.Close();
        ds.SetCommandText("SELECT " + first.join(", ") + " UNION ALL SELECT " + second.join(", "));
        grid()->SetDataSource(&QnDataMod->ADOTLMainGridDataSource);
        ds.Open();
        procedures.value(procedure)();
        for (int column = 1; column <= design.size(); ++column) {
            // Checks every column of the layout, so a sum that appears where none belongs fails as
            // well as one that is missing.
            QCOMPARE(grid()->FooterText(column).isEmpty(), !columns.contains(column));
            if (columns.contains(column))
                QCOMPARE(grid()->FooterValue(column), column * 1001 + 0.25);
        }
    }

    // A click on the header row or the fixed column stores nothing; a pop-up item then refuses.
    void headerAndFixedColumnClearTheSelection()
    {
        frmMainForm->ShowGridView();
        // Under this view a right click on a data row stores payment fields. The clicks below are
        // on no data row, so they must leave empty texts and not the marked cells.
        CurrentView = NavManagePayments;
        fillGridWithMarkedRow();
        for (const auto& g : selectionGlobals())
            *g.second = "stale";
        // The first argument is the column and the second the row: (1, 0) lies on the header row
        // and (0, 1) in the fixed column beside the first data row.
        frmMainForm->grdMainGridRightClickCell(1, 0);
        for (const auto& g : selectionGlobals())
            QCOMPARE(*g.second, QString());
        // The header click has already emptied this number, so it is set again to show that the
        // fixed column clears it too.
        SelectedPayNo = "stale";
        frmMainForm->grdMainGridRightClickCell(0, 1);
        QCOMPARE(SelectedPayNo, QString());
        TMessageScript messages;
        // The item finds no payment number and answers with a message instead of opening its form.
        Control<QAction>(frmMainForm, "popPaymentDetails")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Select a payment to be viewed."});
        QCOMPARE(int(messages.Shown()[0].DlgType), int(mtInformation));
    }

    // Each pop-up item that needs a selection refuses without one, with its own text.
    void popupItemsRefuseWithoutSelection_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("ChangeGuestDetails") << "ChangeGuestDetails" << "No record was selected.";
        QTest::newRow("NewBill") << "NewBill" << "No Reservation was selected.";
        QTest::newRow("ChangeBill") << "ChangeBill" << "Select the bill to be changed.";
        // The two blanks before "bill" belong to the text the program shows, and the comparison is
        // exact.
        QTest::newRow("popChangeSundryBill") << "popChangeSundryBill" << "Select a  bill to be changed.";
        QTest::newRow("popSundryPayment") << "popSundryPayment" << "Select a payment to be applied (i.e. allocate or unallocate).";
        QTest::newRow("popPaymentControl") << "popPaymentControl" << "Select a payment to be applied (allocate or unallocate).";
        QTest::newRow("popPrintPaymentReceipt") << "popPrintPaymentReceipt" << "Select a payment line for which a receipt must be printed.";
        QTest::newRow("RefundPayment") << "RefundPayment" << "Select the payment to be refunded.";
        // The refund items for reservation payments and for sundry payments share one text.
        QTest::newRow("popCanRefSunPay") << "popCanRefSunPay" << "Select the payment to be refunded.";
        QTest::newRow("ChangeReservation") << "ChangeReservation" << "No record was selected.";
        QTest::newRow("popNewPayment") << "popNewPayment" << "Select a reservation for which a payment must be created.";
        QTest::newRow("RemoveGuest") << "RemoveGuest" << "No guest was selected for deletion.";
    }
    void popupItemsRefuseWithoutSelection()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        // A right click on the header empties the selection, so the result does not depend on what
        // an earlier test had picked.
        frmMainForm->grdMainGridRightClickCell(1, 0);
        TMessageScript messages;
        TModalScript modal;
        frmMainForm->SetSimpleText(QString());
        frmMainForm->findChild<QAction*>(item)->trigger();
        QCOMPARE(messages.Texts(), QStringList{text});
        // After the refusal the item must stop: no form is opened and the status line stays empty.
        QCOMPARE(modal.ShownNames(), QStringList());
        QCOMPARE(frmMainForm->SimpleText(), QString());
    }

    // Manage Guests: no selection, a guest in use and a "No" change nothing; "Yes" deletes the
    // guest and the grid no longer shows it.
    void guestDelete()
    {
        insert("qn_GUESTS", {{"GuestNo", "QN-000101"}, {"GuestSurname", "Used"}, {"GuestSince", kToday.addDays(-5)}});
        insert("qn_GUESTS", {{"GuestNo", "QN-000102"}, {"GuestSurname", "Free"}, {"GuestSince", kToday.addDays(-5)}});
        // The reservation is 400 days old and still counts: a guest named in any reservation is in
        // use, not just one with a coming stay.
        insert("qn_RESERVA", {{"ResvNo", "RV-000101"}, {"ResvGuestNoFK", "QN-000101"}, {"ResvStatus", "Confirmed"},
                              {"ResvDate", kToday.addDays(-400)}});
        // The view is selected after the inserts because its list is read at that moment.
        SelectView(NavManageGuests);
        TMessageScript messages;
        // A click on the header clears the guest number that an earlier test may have left, so the
        // delete has nothing to work on.
        frmMainForm->grdMainGridClickCell(1, 0);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"No guest was selected for deletion."});
        QCOMPARE(messages.Shown()[0].Caption, QString("No guest seleceted"));

        messages.Clear();
        clickRow("QN-000101");
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        // The guest in use is refused at once, without a question. The message puts the number on
        // a line of its own above the reason.
        QCOMPARE(messages.Texts(), QStringList{"Guest No.: QN-000101 \r" + MsgGuestInUse});
        QCOMPARE(messages.Shown()[0].Caption, QString("Cannot delete guest"));

        messages.Clear();
        clickRow("QN-000102");
        // The answer has to wait in the script before the delete is triggered, as the question
        // comes up during that call.
        messages.Answer(mrNo);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{MsgConfirmDeleteGuest});
        QVERIFY(rowOf("QN-000102") > 0);

        messages.Clear();
        messages.Answer(mrYes);
        // The pop-up item leads to the same question as the toolbar. No new click is needed,
        // because the No before it left the selection in place.
        Control<QAction>(frmMainForm, "RemoveGuest")->trigger();
        QCOMPARE(messages.Texts(), QStringList{MsgConfirmDeleteGuest});
        // A row of -1 means that the guest is no longer in the grid, so the list was read again
        // after the delete. The guest in use is still there.
        QCOMPARE(rowOf("QN-000102"), -1);
        QVERIFY(rowOf("QN-000101") > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM qn_GUESTS WHERE GuestNo = 'QN-000102'"), 0);
    }

    // The audit row of a toolbar delete names the guest picked in the grid, by click or by key,
    // not the guest another form saved last.
    void guestDeleteAuditsThePickedGuest()
    {
        insert("qn_GUESTS", {{"GuestNo", "QN-000111"}, {"GuestSurname", "Clicked"}, {"GuestSince", kToday.addDays(-5)}});
        // The blanks around this surname show that the name is trimmed before it is kept for the
        // audit.
        insert("qn_GUESTS", {{"GuestNo", "QN-000112"}, {"GuestSurname", " Keyed "}, {"GuestSince", kToday.addDays(-5)}});
        SelectView(NavManageGuests);
        // Stands for the name that a form left behind when it saved another guest.
        AuditGuestName = "SavedLast";
        clickRow("QN-000111");
        QCOMPARE(AuditGuestName, QString("Clicked"));
        // The order of the two rows depends on the list, so the direction is worked out. One key
        // press is sent for each row in between, 3 presses for instance from row 2 to row 5.
        const int from = rowOf("QN-000111"), to = rowOf("QN-000112");
        QVERIFY(from > 0 && to > 0);
        for (int r = from; r != to; r += to > from ? 1 : -1)
            QTest::keyClick(grid(), to > from ? Qt::Key_Down : Qt::Key_Up);
        // Moving with the keys must store the guest just as a click does, or the delete would hit
        // the guest clicked first.
        QCOMPARE(SelectedGuestNo, QString("QN-000112"));
        QCOMPARE(AuditGuestName, QString("Keyed"));
        TMessageScript messages;
        messages.Answer(mrYes);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{MsgConfirmDeleteGuest});
        // The audit row must carry the number and the name of the same guest, the one reached by
        // key.
        QCOMPARE(count("SELECT COUNT(*) FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Deleted Guest Master' AND AudDocNo = 'QN-000112' "
                       "AND AudGuestName = 'Keyed'"),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM QN_SHIFTAUDIT WHERE AudGuestName IN ('SavedLast', 'Clicked')"), 0);
    }

    // Manage Reservations: only a cancelled or checked-out reservation is deleted, with its bill,
    // lines, payments and allocations; a header click leaves no number to delete.
    void reservationDelete()
    {
        insert("qn_GUESTS", {{"GuestNo", "QN-000201"}, {"GuestSurname", "Booker"}, {"GuestSince", kToday.addDays(-5)}});
        insert("qn_RESERVA", {{"ResvNo", "RV-000201"}, {"ResvGuestNoFK", "QN-000201"}, {"ResvStatus", "Provisional"},
                              {"ResvDate", kToday.addDays(-1)}});
        // This is the reservation that may go. Around it are a bill with a line, a payment and a
        // room, which must all go with it.
        insert("qn_RESERVA", {{"ResvNo", "RV-000202"}, {"ResvGuestNoFK", "QN-000201"}, {"ResvStatus", "Cancelled"},
                              {"ResvDate", kToday.addDays(-1)}});
        insert("qn_BILLHEADER", {{"BillNo", "BL-000201"}, {"BillResvNoFK", "RV-000202"}, {"BillType", "RES"}});
        // The line knows its bill and not the reservation, so the delete can reach it just by way
        // of bill BL-000201.
        insert("QN_BILLLINES", {{"BillLineID", "L-201"}, {"BillLineBillNo", "BL-000201"}});
        insert("qn_PAYMENT", {{"PayNo", "PAY-000201"}, {"PayResvNoFK", "RV-000202"}});
        insert("QN_ROOMALLOC", {{"AllocResvNo", "RV-000202"}, {"AllocRoomNo", "101"}});
        SelectView(NavManageReservations);
        TMessageScript messages;

        // The reservation is selected properly, so it is its status that stops the delete, before
        // any question is asked.
        clickRow("RV-000201");
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Resv: RV-000201 must either be Cancelled or Checked-Out in order to be deleted."});
        QCOMPARE(int(messages.Shown()[0].DlgType), int(mtInformation));

        messages.Clear();
        clickRow("RV-000202");
        frmMainForm->grdMainGridClickCell(1, 0); // the status of the row before stays; the number does not
        QCOMPARE(SelectedResvStatus, QString("Cancelled"));
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        // The status still reads "Cancelled", which alone would allow the delete. The missing
        // number has to be checked as well.
        QCOMPARE(messages.Texts(), QStringList{"No reservation was selected for deletion."});

        messages.Clear();
        // Picked again, since the header click took the number away.
        clickRow("RV-000202");
        messages.Answer(mrNo);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Resv: RV-000202 \r" + MsgConfirmDeleteResv});
        QCOMPARE(int(messages.Shown()[0].DlgType), int(mtWarning));
        QVERIFY(rowOf("RV-000202") > 0);

        messages.Clear();
        // Works on the selection that the No left in place, so the row is not clicked a second
        // time.
        messages.Answer(mrYes);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(rowOf("RV-000202"), -1);
        QVERIFY(rowOf("RV-000201") > 0);
        // The number is emptied after the delete, so a second press cannot refer to a reservation
        // that no longer exists.
        QCOMPARE(SelectedResvNo, QString());
        // Each statement counts what is left in one table and must give 0. A failure prints the
        // statement, which names the table that was missed.
        for (const char* sql : {"SELECT COUNT(*) FROM qn_RESERVA WHERE ResvNo = 'RV-000202'",
                                "SELECT COUNT(*) FROM qn_BILLHEADER WHERE BillNo = 'BL-000201'",
                                "SELECT COUNT(*) FROM QN_BILLLINES WHERE BillLineBillNo = 'BL-000201'",
                                "SELECT COUNT(*) FROM qn_PAYMENT WHERE PayNo = 'PAY-000201'",
                                "SELECT COUNT(*) FROM QN_ROOMALLOC WHERE AllocResvNo = 'RV-000202'"})
            QVERIFY2(count(sql) == 0, sql);
    }

    // Sundry Bill Admin: only a paid or cancelled sundry bill goes, with its lines and payments.
    void sundryBillDelete()
    {
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-301"}, {"PayMethodDesc", "Cash"}});
        insert("qn_BILLHEADER", {{"BillNo", "BL-000301"}, {"BillType", "SUN"}, {"BillStatus", "Open"}, {"BillPayMethodFK", "PM-301"},
                                 {"BillDate", kToday}});
        insert("qn_BILLHEADER", {{"BillNo", "BL-000302"}, {"BillType", "SUN"}, {"BillStatus", "Paid"}, {"BillPayMethodFK", "PM-301"},
                                 {"BillDate", kToday}});
        insert("QN_BILLLINES", {{"BillLineID", "L-302"}, {"BillLineBillNo", "BL-000302"}});
        insert("qn_PAYMENT", {{"PayNo", "PAY-000302"}, {"PaySunBillNoFK", "BL-000302"}});
        // This payment belongs to the open bill. It is counted at the end to show that the delete
        // took just the payments of its own bill.
        insert("qn_PAYMENT", {{"PayNo", "PAY-000303"}, {"PaySunBillNoFK", "BL-000301"}});
        SelectView(NavSundryBillAdmin);
        // The box has to be cleared before the search below, which reads it to decide whether the
        // dates limit the result.
        Control<QCheckBox>(frmMainForm, "chkDateRange")->setChecked(false);
        SearchSundryBillsByDateRange(); // every sundry bill, the paid one too
        TMessageScript messages;

        // An open bill is refused by its status, with no question asked.
        clickRow("BL-000301");
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Sundry Bill: BL-000301 must either be Paid or Cancelled in order to be deleted."});

        messages.Clear();
        clickRow("BL-000302");
        // The header click takes the bill number away again, so the paid bill that was picked a
        // moment ago must not be deleted.
        frmMainForm->grdMainGridClickCell(1, 0);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"No bill was selected for deletion."});

        messages.Clear();
        clickRow("BL-000302");
        messages.Answer(mrNo);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Sundry Bill: BL-000302 \r" + MsgConfirmDeleteSundryBill});
        QVERIFY(rowOf("BL-000302") > 0);

        messages.Clear();
        // The selection has survived the No, so the Yes applies to the same bill.
        messages.Answer(mrYes);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QCOMPARE(messages.Texts().size(), 1);
        // The sundry delete reports its success in the status line and not in a message, which is
        // why one message, the question, is all that was shown.
        QCOMPARE(frmMainForm->SimpleText(), QString("Sundry Bill: BL-000302 deleted -  Success - Done"));
        QCOMPARE(rowOf("BL-000302"), -1);
        QVERIFY(rowOf("BL-000301") > 0);
        // Both the number and the status are emptied, so nothing of the deleted bill is left for
        // the next command.
        QCOMPARE(SelectedBillNo, QString());
        QCOMPARE(SelectedSundryBillStatus, QString());
        QCOMPARE(count("SELECT COUNT(*) FROM qn_BILLHEADER WHERE BillNo = 'BL-000302'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM QN_BILLLINES WHERE BillLineBillNo = 'BL-000302'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM qn_PAYMENT WHERE PaySunBillNoFK = 'BL-000302'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM qn_PAYMENT WHERE PaySunBillNoFK = 'BL-000301'"), 1);
    }

    // Other views ignore the toolbar's delete.
    void otherViewsIgnoreTheDelete()
    {
        SelectView(NavCreateBill);
        // Under Manage Reservations a number with this status would lead to the delete question.
        // Here the view alone has to hold it back, without any message.
        SelectedResvNo = "RV-000202";
        SelectedResvStatus = "Cancelled";
        TMessageScript messages;
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        QVERIFY(messages.Shown().isEmpty());
    }
};

// Makes the main function for the slots above. The generated moc code has to be included in this
// file because the class is declared here and not in a header.
QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
