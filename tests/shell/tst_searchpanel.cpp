// The explorer's search panel: the options of each view, the panel's state per option, the input
// checks and their messages, every search handler against the catalogue, and Refresh.
#include "FormControls.h"
#include "DataGrid.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "LoginDlg.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "MainWindowFixture.h"
#include "SecurityFixture.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTreeWidget>
#include <QVector>
#include <memory>

namespace {

// Read once at start-up, so the fixture rows, the dates put into the panel and the expected dates
// all count from the same day, even when the run crosses midnight.
const QDate kToday = QDate::currentDate();
// Dates are given as day offsets from today: -2 is the day before yesterday, 1 is tomorrow. Ranges
// such as -30 to 0 thus keep holding the same rows whenever the tests run.
QDate day(int offset) { return kToday.addDays(offset); }

using TPanelProc = void (TfrmMainForm::*)();

// Finds the member function that loads a view's options by comparing the caption exactly, case
// included. The result is a pointer to member and has to be called on a window, as showView does.
TPanelProc loaderOf(const QString& view)
{
    const std::pair<const char*, TPanelProc> loaders[] = {
        {"Manage Reservations", &TfrmMainForm::LoadSearchOptionsReservations},
        {"Manage Guests", &TfrmMainForm::LoadSearchOptionsGuests},
        {"Guests Today", &TfrmMainForm::LoadSearchOptionsGuestsToday},
        {"Create Bill", &TfrmMainForm::LoadSearchOptionsCreateBill},
        {"Change and CheckOut", &TfrmMainForm::LoadSearchOptionsCheckOut},
        {"Sundry Bill Admin", &TfrmMainForm::LoadSearchOptionsSundryBills},
        {"Create Payment", &TfrmMainForm::LoadSearchOptionsCreatePayment},
        {"Manage Payments", &TfrmMainForm::LoadSearchOptionsPayments},
        {"Manage Quotations", &TfrmMainForm::LoadSearchOptionsQuotes},
        {"Sundry Payments", &TfrmMainForm::LoadSearchOptionsSundryPayments},
    };
    for (const auto& [caption, loader] : loaders)
        if (view == QLatin1String(caption))
            return loader;
    // An unknown caption gives null, which showView checks before it calls through the pointer. A
    // new view with search options needs its row in the table above.
    return nullptr;
}

// One search through the panel: what the user gives and what the panel must hand the search.
struct TPanelRun {
    // View and Option together name one search, spelt exactly as the option list and the catalogue
    // spell them: loaderOf, chooseOption and FindExplorerSearch all look them up by this text.
    const char* View;
    const char* Option;
    const char* Typed = nullptr; // into the value edit; null leaves what the option put there
    const char* Pick = nullptr;  // the lookup row picked, by its shown text
    // Whether the range box is ticked. It is set on each run, so a run does not inherit the box
    // from the one before.
    bool Range = false;
    // Day offsets from today. everyHandler puts both into the date fields on each run, also where
    // the option ignores them; an option that takes a single date reads From and leaves To unused.
    int From = 0, To = 0;
    // For a lookup this is the key and not the shown text: picking "Web" must give "SRC-B". An
    // empty value has two meanings, settled in everyHandler: nothing was handed over at all, or
    // blanks were trimmed to nothing.
    const char* Value = "";      // SearchValue the search must get
    // Null means that the view has no sums, and then the footer texts must all be empty.
    void (*Footers)() = nullptr; // the footer sums the panel must run after it
    // Lifts the demand that the search finds at least one row. It also helps everyHandler_data to
    // name the run that uses the prefix alone.
    bool MayBeEmpty = false;
};

// The fixture below gives each run at least one row.
const QVector<TPanelRun>& runs()
{
    // Built once and kept, so a test can hold a reference to a run. The values are tied to
    // fillFixture: Arrival Date at -2 is the arrival of RV-000001, " ber " must be handed over as
    // "ber" and finds Berlin, and Bill Status "Paid" runs without a range because BL-000003, the
    // one paid bill, is 50 days old. Changing a fixture row can therefore leave a run here without
    // rows.
    static const QVector<TPanelRun> all = {
        {"Manage Reservations", "ALL", nullptr, nullptr, true, -30, 0, "", CalcReservationFooters},
        {"Manage Reservations", "Arrival Date", nullptr, nullptr, false, -2, 0, "", CalcReservationFooters},
        {"Manage Reservations", "Departure Date", nullptr, nullptr, false, 1, 0, "", CalcReservationFooters},
        {"Manage Reservations", "Guest Surname", "smi", nullptr, false, 0, 0, "smi", CalcReservationFooters},
        {"Manage Reservations", "Reservation Number", "RV-000002", nullptr, false, 0, 0, "RV-000002", CalcReservationFooters},
        {"Manage Reservations", "Town/City", " ber ", nullptr, false, 0, 0, "ber", CalcReservationFooters},
        {"Manage Reservations", "Reservation Source", nullptr, "Web", false, 0, 0, "SRC-B", CalcReservationFooters},
        {"Manage Reservations", "Reservation Type", nullptr, "Leisure", false, 0, 0, "TYP-B", CalcReservationFooters},
        {"Manage Reservations", "Reservation Status", nullptr, "Checked-In", true, -30, 0, "Checked-In",
         CalcReservationFooters},
        {"Manage Reservations", "Resv. with Commission", nullptr, nullptr, false, 0, 0, "", CalcCommissionFooters},
        {"Manage Guests", "ALL", nullptr, nullptr, true, -10, 0, ""},
        {"Manage Guests", "Company", "acm", nullptr, false, 0, 0, "acm"},
        {"Manage Guests", "Guest Number", "QN-000002", nullptr, false, 0, 0, "QN-000002"},
        {"Manage Guests", "Guest Surname", "jon", nullptr, false, 0, 0, "jon"},
        {"Manage Guests", "Guest Type", nullptr, "VIP", false, 0, 0, "GT-B"},
        {"Manage Guests", "Town/City", "par", nullptr, false, 0, 0, "par"},
        {"Guests Today", "ALL", nullptr, nullptr, false, 0, 0, "", CalcGuestsTodayFooters},
        {"Guests Today", "Guest Surname", "smith", nullptr, false, 0, 0, "smith", CalcGuestsTodayFooters},
        {"Guests Today", "Reservation Number", "RV-000003", nullptr, false, 0, 0, "RV-000003", CalcGuestsTodayFooters},
        {"Guests Today", "Reservation Status", nullptr, "Confirmed", false, 0, 0, "Confirmed", CalcGuestsTodayFooters},
        {"Create Bill", "ALL", nullptr, nullptr, true, -30, 0, "", CalcCreateBillFooters},
        {"Create Bill", "Departure Date", nullptr, nullptr, false, 1, 0, "", CalcCreateBillFooters},
        {"Create Bill", "Guest Surname", "Smith", nullptr, false, 0, 0, "Smith", CalcCreateBillFooters},
        {"Create Bill", "Reservation Number", "RV-000001", nullptr, false, 0, 0, "RV-000001", CalcCreateBillFooters},
        {"Change and CheckOut", "ALL", nullptr, nullptr, true, -30, 0, "", CalcCheckoutFooters},
        {"Change and CheckOut", "Bill Number", "BL-000001", nullptr, false, 0, 0, "BL-000001", CalcCheckoutFooters},
        {"Change and CheckOut", "Bill Status", nullptr, "Open", true, -30, 0, "Open", CalcCheckoutFooters},
        {"Change and CheckOut", "Guest Surname", "smith", nullptr, false, 0, 0, "smith", CalcCheckoutFooters},
        {"Change and CheckOut", "Reservation Number", "RV-000003", nullptr, false, 0, 0, "RV-000003", CalcCheckoutFooters},
        {"Sundry Bill Admin", "ALL", nullptr, nullptr, true, -30, 0, "", CalcSundryBillAdminFooters},
        {"Sundry Bill Admin", "Bill Status", nullptr, "Paid", false, 0, 0, "Paid", CalcSundryBillAdminFooters},
        {"Create Payment", "ALL", nullptr, nullptr, true, -30, 0, "", CalcCreatePaymentFooters},
        {"Create Payment", "Guest Surname", "jones", nullptr, false, 0, 0, "jones", CalcCreatePaymentFooters},
        {"Create Payment", "Reservation Number", "RV-000002", nullptr, false, 0, 0, "RV-000002", CalcCreatePaymentFooters},
        {"Manage Payments", "ALL", nullptr, nullptr, true, -30, 0, "", CalcPaymentFooters},
        {"Manage Payments", "Payers Name", "smith", nullptr, false, 0, 0, "smith", CalcPaymentFooters},
        {"Manage Payments", "Payment Audit", nullptr, nullptr, false, 0, 0, "", CalcPaymentAuditFooters},
        {"Manage Payments", "Payment Method", nullptr, "Cash", false, 0, 0, "PM-1", CalcPaymentFooters},
        {"Manage Payments", "Payment Status", nullptr, "Unallocated", true, -30, 0, "Unallocated", CalcPaymentFooters},
        {"Manage Payments", "Reservation Number", "RV-000001", nullptr, false, 0, 0, "RV-000001", CalcPaymentFooters},
        {"Sundry Payments", "ALL", nullptr, nullptr, true, 0, 0, "", CalcPaymentFooters},
        {"Sundry Payments", "Payment Status", nullptr, "Allocated", false, 0, 0, "Allocated", CalcPaymentFooters},
        {"Manage Quotations", "ALL", nullptr, nullptr, true, -30, 0, ""},
        {"Manage Quotations", "Quote Id", "QT-000002", nullptr, false, 0, 0, "QT-000002"},
        {"Manage Quotations", "Quote Status", nullptr, "Closed", false, 0, 0, "Closed"},
        {"Manage Quotations", "Surname", "smi", nullptr, false, 0, 0, "smi"},
        {"Manage Quotations", "Valid Until Date", nullptr, nullptr, false, 10, 0, ""},
        // Edges: the pre-filled prefix alone is a value; blanks only trim to nothing and match every row.
        {"Manage Reservations", "Reservation Number", nullptr, nullptr, false, 0, 0, "RV-", CalcReservationFooters, true},
        {"Manage Guests", "Guest Surname", "   ", nullptr, false, 0, 0, ""},
    };
    return all;
}

// The background that look() calls "pale". The expected panel states use the word, so a failed
// comparison reads as "off/pale" against "on/white" and not as two colour numbers.
const QColor kPale(0xE7, 0xF2, 0xFF);

// A control as the user sees it: "on" or "off", and its colour where it has one.
QString look(const QWidget* w, bool withColour = true)
{
    // Builds texts such as "on/white" or "off/pale" from the enabled state and the palette's Base
    // colour. Callers pass withColour as false for the lookup and the range box and then get the
    // bare "on" or "off".
    QString s = w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
    if (!withColour)
        return s;
    const QColor c = w->palette().color(QPalette::Base);
    // The first match wins, so a desktop whose button colour is itself white reports "white" and
    // not "face". A colour that is none of the three comes out as its hex name, which shows in the
    // failure message what was found.
    const QString colour = c == QColor(Qt::white) ? QStringLiteral("white")
                           : c == kPale           ? QStringLiteral("pale")
                           : c == QApplication::palette().color(QPalette::Button) ? QStringLiteral("face")
                                                                                  : c.name();
    return s + u'/' + colour;
}

} // namespace

// One window on one filled database serves all the tests, opened in initTestCase and closed in
// cleanupTestCase. The search state lives in globals shared with the shell: CurrentView,
// SearchValue, SearchFromDate, SearchToDate and GridSqlText. Nothing is rebuilt between tests, so
// a test first brings view and panel to a known state with showView or pickInTree, and one that
// ticks the range box unticks it at its end. Many tests put a marker into a global before the
// search, to tell "written" from "left alone".
class TestSearchPanel : public QObject {
    Q_OBJECT

    TMainWindowFixture app;
    // References to the fixture's own pointers, so whatever the fixture puts into them later is
    // seen here at once. They bind to members of app, which is why app is declared above them.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    std::unique_ptr<TQnDataMod>& mod = app.mod;
    std::unique_ptr<TfrmMainForm>& w = app.w;

    void insert(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        fx->Insert(table, values);
    }

    // The smallest set of rows that gives each search something to find and, in most tables,
    // something to leave out. It must run after Connect and is done before the window opens. Tests
    // name these rows by their numbers, so a changed status, date or text here has to be followed
    // up in runs() and in the expected lookup lists.
    void fillFixture()
    {
        insert("qn_ResType", {{"ResTypeID", "TYP-A"}, {"ResTypeDesc", "Business"}});
        insert("qn_ResType", {{"ResTypeID", "TYP-B"}, {"ResTypeDesc", "Leisure"}});
        // Entered out of order on purpose of the check in optionStates, which expects
        // "Phone=SRC-A|Web=SRC-B": a lookup that merely kept the order of entry would fail there.
        insert("qn_ResSource", {{"ResSourceID", "SRC-B"}, {"ResSourceDesc", "Web"}});
        insert("qn_ResSource", {{"ResSourceID", "SRC-A"}, {"ResSourceDesc", "Phone"}});
        insert("qn_GuestType", {{"GuestTypeID", "GT-A"}, {"GuestTypeDesc", "Regular"}});
        insert("qn_GuestType", {{"GuestTypeID", "GT-B"}, {"GuestTypeDesc", "VIP"}});
        // Here the order by key and the order by description differ: "Card" has the higher key
        // PM-2 and must still be listed before "Cash" with PM-1.
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-1"}, {"PayMethodDesc", "Cash"}});
        insert("qn_PAYMETHOD", {{"PayMethodID", "PM-2"}, {"PayMethodDesc", "Card"}});
        insert("QN_TRAVAG", {{"TaGUID", "AG-1"}, {"TaName", "Travel One"}});

        // The two guests differ in surname, company, town, type and age of the record. "acm",
        // "jon" and "par" in runs() each point to one of them, and a range from -10 to 0 holds
        // Smith's GuestSince at -5 but not that of Jones at -40.
        insert("qn_GUESTS", {{"GuestNo", "QN-000001"}, {"GuestSurname", "Smith"}, {"GuestCo", "Acme"}, {"GuestCity", "Berlin"},
                             {"GuestTypeID", "GT-A"}, {"GuestSince", day(-5)}});
        insert("qn_GUESTS", {{"GuestNo", "QN-000002"}, {"GuestSurname", "Jones"}, {"GuestCo", "Other"}, {"GuestCity", "Paris"},
                             {"GuestTypeID", "GT-B"}, {"GuestSince", day(-40)}});

        // The dates come in as offsets and are turned into days here. Payment method, deposit and
        // commission percentage are the same for all reservations, since no run tells them apart.
        auto resv = [this](const char* no, const char* guest, const char* status, int date, int arrive, int depart,
                           const char* billed, const char* comInd, const char* agent, const char* type, const char* source,
                           double total) {
            insert("qn_RESERVA", {{"ResvNo", no}, {"ResvGuestNoFK", guest}, {"ResvStatus", status}, {"ResvDate", day(date)},
                                  {"ResvDateArrive", day(arrive)}, {"ResvDateDepart", day(depart)}, {"ResvBillCreated", billed},
                                  {"ResvComInd", comInd}, {"ResvAgentIdFK", agent}, {"ResvTypeIdFK", type},
                                  {"ResvSourceIdFK", source}, {"ResvPayMethodIdFK", "PM-1"}, {"ResvTotal", total},
                                  {"ResvShadowDeposit", 10.0}, {"ResvComPerc", 10.0}});
        };
        // The first two stand for an unbilled stay in progress, from -2 to 1, and a confirmed one
        // still to come, from 3 to 5. RV-000001 alone has an agent and a commission indicator
        // other than "NO", which gives the commission search its row.
        resv("RV-000001", "QN-000001", "Checked-In", -5, -2, 1, "N", "PC", "AG-1", "TYP-A", "SRC-A", 120.0);
        resv("RV-000002", "QN-000002", "Confirmed", -40, 3, 5, "N", "NO", "", "TYP-B", "SRC-B", 80.5);
        // Already billed and leaving today. BL-000001 below belongs to it and carries the same
        // total of 300.25, so the two have to be changed together.
        resv("RV-000003", "QN-000001", "Checked-In", -10, -10, 0, "Y", "NO", "", "TYP-A", "SRC-A", 300.25);

        auto bill = [this](const char* no, const char* resvNo, const char* type, int date, const char* status, double total) {
            insert("qn_BILLHEADER", {{"BillNo", no}, {"BillResvNoFK", resvNo}, {"BillType", type}, {"BillDate", day(date)},
                                     {"BillStatus", status}, {"BillPayMethodFK", "PM-1"}, {"BillTotal", total},
                                     {"BillGuestName", "Walk In"}});
        };
        // One bill for a reservation and two sundry bills without one. Of the sundry bills one is
        // open and recent, the other paid and 50 days old, so a 30-day range and a status search
        // give different rows.
        bill("BL-000001", "RV-000003", "RES", -1, "Open", 300.25);
        bill("BL-000002", "", "SUN", -3, "Open", 12.5);
        bill("BL-000003", "", "SUN", -50, "Paid", 7.0);

        // PAY-000001 is the one unallocated payment; lostLookupKey expects exactly this row. Its
        // payer "Smith Co" is what "smith" finds under Payers Name.
        insert("qn_PAYMENT", {{"PayNo", "PAY-000001"}, {"PayDate", day(-2)}, {"PayResvNoFK", "RV-000001"},
                              {"PayMethodIdFK", "PM-1"}, {"PayAllocRef", "RVBL"}, {"PayPayerName", "Smith Co"},
                              {"PayStatus", "Unallocated"}, {"PayAmount", 50.0}});
        // Dated today, so that the Sundry Payments run with a range from 0 to 0 has a row. It pays
        // BL-000002 in full with 12.5.
        insert("qn_PAYMENT", {{"PayNo", "PAY-000002"}, {"PayDate", day(0)}, {"PayResvNoFK", ""}, {"PayMethodIdFK", "PM-1"},
                              {"PayAllocRef", "SUNBL"}, {"PayPayerName", "Walk In"}, {"PayStatus", "Allocated"},
                              {"PayBillNoFK", "BL-000002"}, {"PayAmount", 12.5}});

        // Both quotes are valid until day 10, the date that the Valid Until run gives. They differ
        // in status, surname and age, and QT-000002 at -100 lies outside the 30-day range.
        insert("QN_QUOTES", {{"QuoteId", "QT-000001"}, {"QuoteDate", day(-5)}, {"QuoteSurname", "Smith"},
                             {"QuoteStatus", "Open"}, {"QuoteValidity", day(10)}});
        insert("QN_QUOTES", {{"QuoteId", "QT-000002"}, {"QuoteDate", day(-100)}, {"QuoteSurname", "Jones"},
                             {"QuoteStatus", "Closed"}, {"QuoteValidity", day(10)}});
    }

    TDataGrid* grid() const { return Control<TDataGrid>(w, "grdMainGrid"); }

    // The numbers of the rows now in the grid. Their prefixes also tell which list is shown: RV-
    // for reservations, BL- for bills, PAY- for payments.
    QStringList shownKeys() const { return ExplorerRowNumbers(grid()); }

    // The footer texts from column 1 on; column 0 is left out. Joined together they are empty
    // exactly when none of these columns shows a sum, which is how everyHandler tests for a view
    // without footers.
    QStringList footerTexts() const
    {
        QStringList out;
        for (int column = 1; column < grid()->ColumnCount(); ++column)
            out << grid()->FooterText(column);
        return out;
    }

    // Gives the lookup's rows with their keys in the form that optionStates_data uses, for
    // instance "Regular=GT-A|VIP=GT-B". Text, key and order are thus compared in one go.
    QString lookupItems() const
    {
        QStringList out;
        for (int i = 0; i < Control<TDBLookupComboBox>(w, "cboLookUp")->count(); ++i)
            out << Control<TDBLookupComboBox>(w, "cboLookUp")->itemText(i) + u'=' + Control<TDBLookupComboBox>(w, "cboLookUp")->itemData(i).toString();
        return out.join(u'|');
    }

    // The view as the dispatcher leaves it: its options loaded, the panel neutral, no option chosen.
    void showView(const QString& view)
    {
        // CurrentView is set directly, without the dispatcher, so no list is run and the grid
        // keeps its rows. The refusals test relies on that: it fills the grid first and then calls
        // this.
        CurrentView = view;
        TPanelProc loader = loaderOf(view);
        // A failed check returns from this helper only: the null pointer is not called, and the
        // calling test goes on but counts as failed.
        QVERIFY(loader);
        (w.get()->*loader)();
        // Comes after the loader, so that the panel is neutral and no option is chosen whatever
        // the test before left there.
        w->ResetSearchPanel();
    }

    // Setting the index makes the combo box report a change, and the panel reacts to that as to a
    // user's choice. Choosing the option that is already current reports nothing, so call showView
    // first when the option has to be applied anew.
    void chooseOption(const QString& option)
    {
        const int index = Control<QComboBox>(w, "cboSearchOptions")->findText(option);
        QVERIFY2(index >= 0, qPrintable(option));
        Control<QComboBox>(w, "cboSearchOptions")->setCurrentIndex(index);
    }

    // Picks a lookup row by its shown text; on failure the message lists the rows that were there.
    void pick(const QString& shown)
    {
        const int index = Control<TDBLookupComboBox>(w, "cboLookUp")->findText(shown);
        QVERIFY2(index >= 0, qPrintable(shown + " in " + lookupItems()));
        Control<TDBLookupComboBox>(w, "cboLookUp")->setCurrentIndex(index);
        // A combo box emits activated only when a user picks, not when the index is set from code,
        // so the signal is sent by hand. Without it the panel would not hear of the pick.
        emit Control<TDBLookupComboBox>(w, "cboLookUp")->activated(index);
    }

    QTreeWidget* tree() const { return Control<QTreeWidget>(w, "trTreeview"); }

    // The navigator's entry double-clicked, as the clerk picks a view there.
    void pickInTree(const QString& caption)
    {
        // The views sit below group nodes, hence the recursive search. The caption must occur
        // exactly once in the whole tree, or it would be unclear which entry is clicked.
        const QList<QTreeWidgetItem*> nodes = tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        // The entry has to be in an expanded branch: one that is folded away has no drawn
        // rectangle to click. The clicks go to the viewport, because the rectangle is in its
        // coordinates.
        const QPoint at = tree()->visualItemRect(nodes[0]).center();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
    }

    // The entry the navigator marks.
    QString marked() const { return tree()->currentItem() ? tree()->currentItem()->text(0) : QString(); }

    // Manage Reservations picked in the navigator, its dates on, the focus in field with text typed
    // into it (a date field's text is then taken or refused by Enter).
    QWidget* typeInReservations(const QString& field, const QString& typed)
    {
        // The view is picked first, because that sets up the panel anew. Then the range box is
        // ticked, since a disabled date field could not take the focus.
        pickInTree("Manage Reservations");
        Control<QCheckBox>(w, "chkDateRange")->setChecked(true);
        auto* widget = Control<QWidget>(w, qPrintable(field));
        widget->setFocus();
        // With the day section selected, typed text replaces the day, as after a user's click on
        // it.
        if (auto* date = qobject_cast<QDateEdit*>(widget))
            date->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(widget, typed);
        // Return makes the date field take or refuse the text, so a refusal such as that of
        // "zz-zz" is already told when this helper returns. A plain text field gets no Return, nor
        // does a date field in which nothing was typed.
        if (qobject_cast<QDateEdit*>(widget) && !typed.isEmpty())
            QTest::keyClick(widget, Qt::Key_Return);
        return widget;
    }

    // The line edit that holds the text: the field itself, or the one inside a date field. Callers
    // need it because selected text is asked of the line edit. A widget with neither gives null.
    static QLineEdit* lineOf(QWidget* field)
    {
        auto* line = qobject_cast<QLineEdit*>(field);
        return line ? line : field->findChild<QLineEdit*>();
    }

private slots:
    // The order matters: the rows go in once the connection stands and before the window opens.
    // The window must also be active, because focusWidget() gives nothing for an inactive one and
    // the tests of focus and shortcuts could not work.
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Connect();
        fillFixture();
        app.OpenWindow();
        w->ShowGridView();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanupTestCase() { app.Close(); }
    // Runs after each test and each data row. A refused lookup search leaves its list dropped
    // down, and an open popup would catch the mouse clicks meant for other widgets in the next
    // row.
    void cleanup()
    {
        Control<TDBLookupComboBox>(w, "cboLookUp")->hidePopup();
    }

    // The options are written out here and not read from the catalogue, so an option added,
    // dropped or renamed there fails until this table is changed too. Their order in a row does
    // not matter, because the test sorts them.
    void optionLists_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("options");
        auto row = [](const char* view, QStringList options) { QTest::newRow(view) << QString(view) << options; };
        row("Manage Reservations", {"ALL", "Reservation Number", "Reservation Status", "Reservation Type", "Reservation Source",
                                    "Guest Surname", "Town/City", "Arrival Date", "Departure Date", "Resv. with Commission"});
        row("Manage Guests", {"ALL", "Guest Number", "Guest Surname", "Town/City", "Guest Type", "Company"});
        row("Guests Today", {"ALL", "Guest Surname", "Reservation Number", "Reservation Status"});
        row("Create Bill", {"ALL", "Departure Date", "Guest Surname", "Reservation Number"});
        row("Change and CheckOut", {"ALL", "Bill Number", "Reservation Number", "Guest Surname", "Bill Status"});
        row("Sundry Bill Admin", {"ALL", "Bill Status"});
        row("Create Payment", {"ALL", "Reservation Number", "Guest Surname"});
        row("Manage Payments", {"ALL", "Payment Method", "Payment Audit", "Payment Status", "Payers Name", "Reservation Number"});
        row("Manage Quotations", {"ALL", "Quote Id", "Quote Status", "Surname", "Valid Until Date"});
        row("Sundry Payments", {"ALL", "Payment Status"});
    }
    // Sorted, and nothing chosen: the user must pick an option first.
    void optionLists()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, options);
        showView("Manage Quotations"); // whatever was listed before goes
        chooseOption("Quote Id");
        showView(view);
        QStringList shown;
        for (int i = 0; i < Control<QComboBox>(w, "cboSearchOptions")->count(); ++i)
            shown << Control<QComboBox>(w, "cboSearchOptions")->itemText(i);
        // Sorted without regard to case, as the panel must show them. For Manage Guests that gives
        // ALL, Company, Guest Number, Guest Surname, Guest Type, Town/City.
        options.sort(Qt::CaseInsensitive);
        QCOMPARE(shown, options);
        QCOMPARE(Control<QComboBox>(w, "cboSearchOptions")->currentIndex(), -1);
        QCOMPARE(Control<QComboBox>(w, "cboSearchOptions")->currentText(), QString());
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), QString()); // the neutral panel, no option applied
        QCOMPARE(look(Control<QLineEdit>(w, "edtSearchValue")), QString("on/white"));
    }

    // The panel's captions stand beside what they name, each readable whole.
    void panelCaptions()
    {
        showView("Manage Guests");
        const struct {
            const char* label;
            const char* text;
        } captions[] = {{"lblSearchOption", "* Search Options:"},
                        {"Label1", "* Select a search value:"},
                        {"lblSearchValue", "* Enter a search value:"}};
        for (const auto& c : captions) {
            auto* label = w->findChild<QLabel*>(c.label);
            QVERIFY2(label && label->isVisible(), c.label);
            QCOMPARE(label->text(), QString(c.text));
            // Compares the label's width with the width its text needs in its own font, so a
            // caption that a layout or font change cuts off is found.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), c.label);
        }
        auto* org = w->findChild<QLabel*>("lblOrgName");
        QVERIFY(org);
        QCOMPARE(org->text(), QString());
        QVERIFY(org->alignment() & Qt::AlignRight);
    }

    // Showing a view (here from its menu item) lists its options, none chosen, on a neutral panel.
    void aShownViewOffersItsOptions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("view");
        QTest::newRow("reservations, options before the list") << "mnuAdvManageReserv" << "Manage Reservations";
        QTest::newRow("payments, options after the list") << "mnuAdvManPayments" << "Manage Payments";
        QTest::newRow("sundry bills") << "mnuAdvSundryBillAdmin" << "Sundry Bill Admin";
    }
    void aShownViewOffersItsOptions()
    {
        QFETCH(QString, item);
        QFETCH(QString, view);
        // Starts from another view with an option applied. The "QN-" checked below proves that the
        // panel was in use, so the empty edit found later is the work of showing the new view.
        showView("Manage Guests");
        chooseOption("Guest Number");
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), QString("QN-"));
        // The real menu action, so the shell's own way of showing a view is tested here, which
        // showView only imitates.
        w->findChild<QAction*>(item)->trigger();
        QCOMPARE(CurrentView, view);
        QStringList options;
        // Unlike in optionLists, the expected options come from the catalogue: this checks that
        // the panel offers what the catalogue holds, whatever that is.
        for (const TExplorerQuery& q : FindExplorerView(view)->Searches)
            options << q.Option;
        options.sort(Qt::CaseInsensitive);
        QStringList shown;
        for (int i = 0; i < Control<QComboBox>(w, "cboSearchOptions")->count(); ++i)
            shown << Control<QComboBox>(w, "cboSearchOptions")->itemText(i);
        QCOMPARE(shown, options);
        QCOMPARE(Control<QComboBox>(w, "cboSearchOptions")->currentIndex(), -1);
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), QString());
        QCOMPARE(look(Control<QLineEdit>(w, "edtSearchValue")), QString("on/white"));
        QCOMPARE(look(Control<QDateEdit>(w, "dteFromDate")) + " " + look(Control<QDateEdit>(w, "dteToDate")), QString("on/white on/white"));
        QVERIFY(Control<TDBLookupComboBox>(w, "cboLookUp")->isEnabled());
    }

    // States are written as look() gives them. In the lookup column a bare "on" means enabled but
    // without rows, and rows follow after a blank. The dates column joins from date, to date and
    // range box, so "on/white off/pale on" is a single date with the range box still usable.
    void optionStates_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("lookup");   // off, on, or on with its rows (shown=key|...)
        QTest::addColumn<QString>("pickedEdit");
        QTest::addColumn<QString>("valueEdit");
        QTest::addColumn<QString>("prefilled");
        QTest::addColumn<QString>("dates");    // from, to, range check
        QTest::addColumn<QString>("fromLabel");
        QTest::addColumn<QString>("focus");
        // The defaults hold for options that neither rename the date label nor move the focus. The
        // test puts the focus on cboSearchOptions beforehand, so that name means "not moved".
        auto row = [](const char* name, const char* view, const char* option, const char* lookup, const char* picked,
                      const char* value, const char* prefilled, const char* dates, const char* label = "Date From:",
                      const char* focus = "cboSearchOptions") {
            QTest::newRow(name) << QString(view) << QString(option) << QString(lookup) << QString(picked) << QString(value)
                                << QString(prefilled) << QString(dates) << QString(label) << QString(focus);
        };
        const char* datesOn = "on/white on/white on";
        const char* datesOff = "off/pale off/pale off";
        row("ALL", "Manage Reservations", "ALL", "on", "off/pale", "off/pale", "", datesOn);
        // The same option name can act differently by view: ALL offers the dates in Manage
        // Reservations and has them off in Guests Today.
        row("ALL in Guests Today", "Guests Today", "ALL", "on", "off/pale", "off/pale", "", datesOff);
        row("reservation number", "Manage Reservations", "Reservation Number", "off", "off/face", "on/white", "RV-", datesOff,
            "Date From:", "edtSearchValue");
        row("guest number", "Manage Guests", "Guest Number", "off", "off/face", "on/white", "QN-", datesOff, "Date From:",
            "edtSearchValue");
        row("quote id", "Manage Quotations", "Quote Id", "off", "off/face", "on/white", "QT-", datesOff, "Date From:",
            "edtSearchValue");
        // Differs from the other number options in one detail: the picked edit is pale here and
        // not in the button colour.
        row("bill number", "Change and CheckOut", "Bill Number", "off", "off/pale", "on/white", "BL-", datesOff, "Date From:",
            "edtSearchValue");
        row("guest surname", "Manage Reservations", "Guest Surname", "off", "off/face", "on/white", "", datesOff, "Date From:",
            "edtSearchValue");
        row("payers name", "Manage Payments", "Payers Name", "off", "off/face", "on/white", "", datesOff, "Date From:",
            "edtSearchValue");
        row("town", "Manage Guests", "Town/City", "off", "off/face", "on/white", "", datesOff, "Date From:", "edtSearchValue");
        row("company", "Manage Guests", "Company", "off", "off/face", "on/white", "", datesOff, "Date From:", "edtSearchValue");
        row("commission", "Manage Reservations", "Resv. with Commission", "on", "off/pale", "off/pale", "", datesOn);
        row("reservation type", "Manage Reservations", "Reservation Type", "on Business=TYP-A|Leisure=TYP-B", "on/white",
            "off/pale", "", datesOn);
        // Status lists show the same text as they use for a key, so picking "Checked-In" hands
        // over "Checked-In". Their order is fixed by this text and is not alphabetical.
        row("reservation status", "Manage Reservations", "Reservation Status",
            "on Provisional=Provisional|Confirmed=Confirmed|Checked-In=Checked-In|Checked-Out=Checked-Out|Cancelled=Cancelled",
            "on/white", "off/pale", "", datesOn);
        row("reservation status in Guests Today", "Guests Today", "Reservation Status",
            "on Provisional=Provisional|Confirmed=Confirmed|Checked-In=Checked-In|Checked-Out=Checked-Out|Cancelled=Cancelled",
            "on/white", "off/pale", "", datesOff);
        row("reservation source", "Manage Reservations", "Reservation Source", "on Phone=SRC-A|Web=SRC-B", "on/white", "off/pale",
            "", datesOn);
        row("guest type", "Manage Guests", "Guest Type", "on Regular=GT-A|VIP=GT-B", "on/white", "off/pale", "", datesOff);
        row("bill status", "Change and CheckOut", "Bill Status", "on Open=Open|Paid=Paid|Cancelled=Cancelled", "on/white",
            "off/pale", "", datesOn);
        row("payment status", "Manage Payments", "Payment Status",
            "on Unallocated=Unallocated|Allocated=Allocated|Refund=Refund", "on/white", "off/pale", "", datesOn);
        row("quote status", "Manage Quotations", "Quote Status",
            "on Cancelled=Cancelled|Closed=Closed|Open=Open|Rejected=Rejected", "on/white", "off/pale", "", datesOn);
        row("payment method", "Manage Payments", "Payment Method", "on Card=PM-2|Cash=PM-1", "on/white", "off/pale", "", datesOn);
        // This option turns the picked edit off without repainting it, so the white that the test
        // sets beforehand stays. Without that preparation the row could not tell "kept" from
        // "painted".
        row("payment audit keeps the picked edit's colour", "Manage Payments", "Payment Audit", "on", "off/white", "off/pale", "",
            datesOn);
        row("arrival date", "Manage Reservations", "Arrival Date", "off", "off/pale", "off/pale", "", "on/white off/pale off",
            "Arrival Date:");
        row("departure date keeps the range check", "Manage Reservations", "Departure Date", "off", "off/pale", "off/pale", "",
            "on/white off/pale on", "Departure Date:");
        row("departure date of Create Bill", "Create Bill", "Departure Date", "off", "off/pale", "off/pale", "",
            "on/white off/pale on", "Departure Date:");
        row("valid until", "Manage Quotations", "Valid Until Date", "off", "off/pale", "off/pale", "", "on/white off/pale off");
        // Surname leaves lookup, both edits and dates enabled, as ResetSearchPanel set them, yet
        // the typed texts and the date label must still be put back.
        row("surname keeps the neutral state", "Manage Quotations", "Surname", "on", "on/white", "on/white", "", datesOn);
    }
    void optionStates()
    {
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QString, lookup);
        QFETCH(QString, pickedEdit);
        QFETCH(QString, valueEdit);
        QFETCH(QString, prefilled);
        QFETCH(QString, dates);
        QFETCH(QString, fromLabel);
        QFETCH(QString, focus);
        showView(view);
        // What the last option left: a lookup edit in use and typed texts.
        Control<QLineEdit>(w, "edtCboSearchVal")->setEnabled(true);
        // The panel is made dirty on purpose: white colour, old texts and the other date label. On
        // a fresh panel the checks for cleared texts and the "Date From:" label would pass even if
        // choosing an option did nothing.
        QPalette p = Control<QLineEdit>(w, "edtCboSearchVal")->palette();
        p.setColor(QPalette::Base, Qt::white);
        Control<QLineEdit>(w, "edtCboSearchVal")->setPalette(p);
        Control<QLineEdit>(w, "edtCboSearchVal")->setText("picked before");
        Control<QLineEdit>(w, "edtSearchValue")->setText("typed before");
        Control<QLabel>(w, "lblDateFrom")->setText("Arrival Date:");
        Control<QComboBox>(w, "cboSearchOptions")->setFocus();

        chooseOption(option);
        // The rows are added only when there are some. A disabled lookup that kept old rows would
        // read "off Business=TYP-A..." and fail against the plain "off".
        const QString lookupShown = look(Control<TDBLookupComboBox>(w, "cboLookUp"), false) + (Control<TDBLookupComboBox>(w, "cboLookUp")->count() ? " " + lookupItems() : QString());
        QCOMPARE(lookupShown, lookup);
        QCOMPARE(Control<TDBLookupComboBox>(w, "cboLookUp")->currentIndex(), -1);
        QCOMPARE(look(Control<QLineEdit>(w, "edtCboSearchVal")), pickedEdit);
        QCOMPARE(Control<QLineEdit>(w, "edtCboSearchVal")->text(), QString());
        QCOMPARE(look(Control<QLineEdit>(w, "edtSearchValue")), valueEdit);
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), prefilled);
        QCOMPARE(look(Control<QDateEdit>(w, "dteFromDate")) + " " + look(Control<QDateEdit>(w, "dteToDate")) + " " + look(Control<QCheckBox>(w, "chkDateRange"), false), dates);
        QCOMPARE(Control<QLabel>(w, "lblDateFrom")->text(), fromLabel);
        QCOMPARE(Control<QLabel>(w, "lblDateTo")->text(), QString("Date To:"));
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    // An empty focus means that the focus is not checked. The searchValue column shows how far the
    // search got: "kept" means it was refused before SearchValue was touched, an empty text that
    // the missing value was already written there.
    void refusals_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("option"); // empty: none chosen
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fromAfterTo");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("dropsDown");
        QTest::addColumn<QString>("searchValue"); // what the refusal leaves in SearchValue
        QTest::newRow("no option") << "Manage Reservations" << "" << "" << false << "Search option not selected"
                                   << MsgSearchOptionRequired << "" << false << "kept";
        QTest::newRow("no value") << "Manage Reservations" << "Guest Surname" << "" << false << "Search value missing"
                                  << MsgSearchValueRequired << "edtSearchValue" << false << "";
        // The option puts "QN-" into the edit and the empty typed text removes it again. The
        // prefix alone would count as a value, as the prefix-only run in runs() shows.
        QTest::newRow("prefix removed") << "Manage Guests" << "Guest Number" << "" << false << "Search value missing"
                                        << MsgSearchValueRequired << "edtSearchValue" << false << "";
        QTest::newRow("nothing picked") << "Manage Guests" << "Guest Type" << "" << false << "Search value missing"
                                        << MsgSearchValueRequired << "cboLookUp" << true << "";
        QTest::newRow("from after to") << "Manage Reservations" << "ALL" << "" << true << "From date is incorrect"
                                       << MsgFromDateAfterToDate << "" << false << "kept";
        // The date check comes first: one message, the lookup not yet asked.
        QTest::newRow("from after to, nothing picked")
            << "Change and CheckOut" << "Bill Status" << "" << true << "From date is incorrect" << MsgFromDateAfterToDate << ""
            << false << "kept";
    }
    // Each refusal says why in its own box and leaves the grid as it was.
    void refusals()
    {
        QFETCH(QString, view);
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(bool, fromAfterTo);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QFETCH(bool, dropsDown);
        QFETCH(QString, searchValue);
        // Fills the grid so that there is something to lose. Its rows and statement are the
        // measure for the checks at the end.
        RunExplorerList(view);
        const QStringList rows = shownKeys();
        const QString sql = GridSqlText;
        showView(view);
        Control<QCheckBox>(w, "chkDateRange")->setChecked(fromAfterTo);
        if (!option.isEmpty())
            chooseOption(option);
        // An empty typed text still counts as typed and clears a prefix. The edit is left alone
        // where the option has turned it off.
        if (!typed.isNull() && Control<QLineEdit>(w, "edtSearchValue")->isEnabled())
            Control<QLineEdit>(w, "edtSearchValue")->setText(typed);
        // From becomes tomorrow and to today when the range is to be wrong; otherwise yesterday
        // and today, a range that passes.
        Control<QDateEdit>(w, "dteFromDate")->setDate(day(fromAfterTo ? 1 : -1));
        Control<QDateEdit>(w, "dteToDate")->setDate(day(0));
        Control<QComboBox>(w, "cboSearchOptions")->setFocus();
        // A marker: whatever replaces it was written by the search itself.
        SearchValue = "kept";

        TMessageScript messages;
        w->btnFindClick();
        QCOMPARE(messages.Shown().size(), 1);
        const TMessageRequest& m = messages.Shown().first();
        QCOMPARE(int(m.Form), int(TMessageForm::Box));
        QCOMPARE(m.Caption, caption);
        QCOMPARE(m.Text, text);
        QCOMPARE(int(m.Icon), int(TMessageIcon::Error));
        QCOMPARE(m.Buttons, int(mbOK));
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // For a missing lookup value the list drops down so that the user can pick at once; no
        // other refusal may open it.
        QCOMPARE(Control<TDBLookupComboBox>(w, "cboLookUp")->view()->isVisible(), dropsDown);
        QCOMPARE(SearchValue, searchValue);
        QCOMPARE(GridSqlText, sql);
        QCOMPARE(shownKeys(), rows);
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // Each row gives a range and whether the search may run with it. In the typed rows "shown" is
    // not typed as such: the test turns the from offset into a US short date. The offset of -400
    // days always falls in an earlier year, so the year has to be taken over from the typed text
    // as well.
    void dateRangeCheck_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("typedFrom"); // typed on a US desk after a click on the day, then Search clicked; empty: set
        QTest::newRow("same day") << true << 0 << 0 << true << QString();
        QTest::newRow("to later") << true << -3 << 0 << true << QString();
        QTest::newRow("from later") << true << 1 << 0 << false << QString();
        QTest::newRow("from later, not restricted") << false << 1 << 0 << true << QString();
        QTest::newRow("from typed as the field shows it") << true << -400 << 0 << true << "shown";
        QTest::newRow("from typed, not a date") << true << -3 << 0 << false << "12/32/27";
    }
    void dateRangeCheck()
    {
        QFETCH(bool, restricted);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, passes);
        QFETCH(QString, typedFrom);
        showView("Manage Quotations");
        Control<QCheckBox>(w, "chkDateRange")->setChecked(restricted);
        chooseOption("ALL");
        auto* fromDate = Control<QDateEdit>(w, "dteFromDate");
        // Kept and put back at the end. The US format makes the typed rows independent of the desk
        // the test runs on, and the window is shared with later tests.
        const QString deskFormat = fromDate->displayFormat();
        if (!typedFrom.isEmpty())
            fromDate->setDisplayFormat(QLocale("en_US").dateFormat(QLocale::ShortFormat));
        // A typed row starts at today, so the from date checked later can only come from the
        // typing.
        fromDate->setDate(day(typedFrom.isEmpty() ? from : 0));
        Control<QDateEdit>(w, "dteToDate")->setDate(day(to));
        // Emptied so that any text in it afterwards means that a search was run.
        GridSqlText.clear();
        TMessageScript messages;
        if (typedFrom.isEmpty()) {
            w->btnFindClick();
        } else {
            auto* line = fromDate->findChild<QLineEdit*>();
            // Finds a point inside the day by measuring the text up to its first digit. For
            // "3/14/25" that is the width of "3/1", counted from the left margin plus 2 pixels.
            // The section check after the click shows whether it hit.
            const int dayAt = line->fontMetrics().horizontalAdvance(line->text().section('/', 0, 0) + "/1");
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->contentsMargins().left() + 2 + dayAt, line->height() / 2));
            QCOMPARE(fromDate->currentSection(), QDateTimeEdit::DaySection);
            QTest::keyClicks(fromDate, typedFrom == "shown" ? QLocale("en_US").toString(day(from), "M/d/yy") : typedFrom);
            // A real click on the button and not a call of btnFindClick, so the typed text is
            // dealt with on the way as it is for a user.
            QTest::mouseClick(Control<QPushButton>(w, "btnFind"), Qt::LeftButton);
            if (!passes)
                QVERIFY2(messages.Texts().join(QString()).contains("\"" + typedFrom + "\" is not a date for Date From"),
                         qPrintable(messages.Texts().join('\n')));
        }
        QCOMPARE(messages.Shown().isEmpty(), passes);
        // BETWEEN appears only when the range box is ticked. From 1 to 0 without the tick passes,
        // since the dates then restrict nothing.
        QCOMPARE(GridSqlText.contains("BETWEEN"), passes && restricted);
        QCOMPARE(GridSqlText.isEmpty(), !passes);
        if (passes) {
            // The dates are handed over even when the range box is off, so this holds for the
            // unrestricted row too.
            QCOMPARE(SearchFromDate, day(from));
            QCOMPARE(SearchToDate, day(to));
        }
        if (!typedFrom.isEmpty()) {
            QTest::keyClick(fromDate, Qt::Key_Backspace); // the refused text taken back
            fromDate->setDisplayFormat(deskFormat);
        }
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // The range check's box turns both dates on and off.
    void rangeCheckTurnsTheDates()
    {
        showView("Manage Reservations");
        Control<QCheckBox>(w, "chkDateRange")->setChecked(true);
        // Ticked and then unticked, because setting a box to the state it already has reports no
        // change. This way the dates are turned off by a real change.
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
        QVERIFY(!Control<QDateEdit>(w, "dteFromDate")->isEnabled());
        QVERIFY(!Control<QDateEdit>(w, "dteToDate")->isEnabled());
        // Clicks near the left edge, on the box itself: the middle of a wide check box can lie
        // beyond its caption and would miss.
        QTest::mouseClick(Control<QCheckBox>(w, "chkDateRange"), Qt::LeftButton, {}, QPoint(5, Control<QCheckBox>(w, "chkDateRange")->height() / 2));
        QVERIFY(Control<QCheckBox>(w, "chkDateRange")->isChecked());
        QVERIFY(Control<QDateEdit>(w, "dteFromDate")->isEnabled());
        QVERIFY(Control<QDateEdit>(w, "dteToDate")->isEnabled());
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // The lookup's list read again (by another form, say): the edit still shows the pick, the key is gone.
    void lostLookupKey()
    {
        showView("Manage Payments");
        chooseOption("Payment Status");
        pick("Refund");
        QCOMPARE(Control<QLineEdit>(w, "edtCboSearchVal")->text(), QString("Refund"));
        // Closing and opening the dataset reads the list again. The edit still says "Refund", but
        // no row is selected any more, so there is no key to search with.
        mod->ADOPayStatusDataSet.Close();
        mod->ADOPayStatusDataSet.Open();
        QCOMPARE(Control<QLineEdit>(w, "edtCboSearchVal")->text(), QString("Refund"));
        GridSqlText = "before";
        {
            // In its own block, so that this script has ended before the second search below
            // starts a new and empty one.
            TMessageScript messages;
            w->btnFindClick();
            QCOMPARE(messages.Shown().size(), 1);
            const TMessageRequest& m = messages.Shown().first();
            QCOMPARE(m.Caption, QString("Search key value reset"));
            QCOMPARE(m.Text, QString("The search key value was reset, please re-select."));
            QCOMPARE(int(m.Icon), int(TMessageIcon::Information));
        }
        // The stale text is cleared and the list dropped down with the focus on it, so the user
        // sees that a new pick is needed. The old statement stays, because no search was run.
        QCOMPARE(Control<QLineEdit>(w, "edtCboSearchVal")->text(), QString());
        QCOMPARE(SearchValue, QString());
        QCOMPARE(GridSqlText, QString("before"));
        QVERIFY(Control<TDBLookupComboBox>(w, "cboLookUp")->view()->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cboLookUp"));

        // Picked again, it searches.
        Control<TDBLookupComboBox>(w, "cboLookUp")->hidePopup();
        pick("Unallocated");
        TMessageScript messages;
        w->btnFindClick();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(shownKeys(), QStringList{"PAY-000001"});
    }

    // The rows carry just an index into runs(). Two view and option pairs occur twice there, so
    // their names get an ending: " (blanks)" for typed text that trims to nothing, " (prefix
    // only)" for a run with nothing given that may be empty.
    void everyHandler_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < runs().size(); ++i) {
            const TPanelRun& r = runs()[i];
            QTest::addRow("%s: %s%s", r.View, r.Option, r.Typed && !QByteArray(r.Typed).trimmed().size() ? " (blanks)"
                                                        : !r.Typed && !r.Pick && r.MayBeEmpty             ? " (prefix only)"
                                                                                                          : "")
                << i;
        }
    }
    // Through the panel each search gets what the user gave, shows the catalogue's rows for it and
    // the view's footer sums.
    void everyHandler()
    {
        // The search is run twice: first through the panel, then straight from the catalogue with
        // the values that the panel left in the globals. Statement, rows and footers must agree,
        // so the expected SQL and sums need not be written out here.
        QFETCH(int, index);
        const TPanelRun& r = runs()[index];
        const QString view = QString::fromLatin1(r.View);
        const QString option = QString::fromLatin1(r.Option);
        showView(view);
        Control<QCheckBox>(w, "chkDateRange")->setChecked(r.Range);
        chooseOption(option);
        // Given after the option is chosen, since choosing one clears or pre-fills the value edit
        // and would undo what was typed.
        Control<QDateEdit>(w, "dteFromDate")->setDate(day(r.From));
        Control<QDateEdit>(w, "dteToDate")->setDate(day(r.To));
        if (r.Typed)
            Control<QLineEdit>(w, "edtSearchValue")->setText(QString::fromLatin1(r.Typed));
        if (r.Pick)
            pick(QString::fromLatin1(r.Pick));
        const TExplorerQuery* q = FindExplorerSearch(view, option);
        QVERIFY(q);
        // Markers that no run uses as input. Those that survive the search show which values the
        // option does not hand over.
        SearchValue = "stale";
        SearchFromDate = SearchToDate = QDate(2001, 1, 1);

        TMessageScript messages;
        w->btnFindClick();
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('\n')));
        // An empty expected value from an option that checks neither value nor lookup means that
        // SearchValue is not touched and stays "stale", as for ALL. With such a check the expected
        // text counts as it is, so the three blanks must arrive as an empty text.
        QCOMPARE(SearchValue, QString::fromLatin1(r.Value).isEmpty() && !(q->Checks & (CheckValue | CheckLookup))
                                  ? QString("stale")
                                  : QString::fromLatin1(r.Value));
        // InputDates hands over both dates, InputFrom the first alone. In the second case
        // SearchToDate must keep the year 2001 marker.
        const bool from = q->Inputs & (InputDates | InputFrom);
        QCOMPARE(SearchFromDate, from ? day(r.From) : QDate(2001, 1, 1));
        QCOMPARE(SearchToDate, (q->Inputs & InputDates) ? day(r.To) : QDate(2001, 1, 1));
        // Taken before the second search, which overwrites grid, statement and footers.
        const QStringList keys = shownKeys();
        const QString sql = GridSqlText;
        const QStringList footers = footerTexts();
        QVERIFY(r.MayBeEmpty || !keys.isEmpty());

        // The same search straight from the catalogue, then the footer sums the view calls for.
        RunExplorerSearch(view, option);
        if (r.Footers)
            r.Footers();
        QCOMPARE(GridSqlText, sql);
        QCOMPARE(shownKeys(), keys);
        QCOMPARE(footerTexts(), footers);
        // Without a footer function no sum may be left over from the view before. With one, at
        // least one sum must show, unless the search found no rows.
        if (!r.Footers)
            QCOMPARE(footers.join(QString()), QString());
        else
            QVERIFY(!footers.join(QString()).isEmpty() || keys.isEmpty());
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // Every option of every view appears in the table above.
    void theRunsCoverEveryOption()
    {
        // Checks one direction: an option in the catalogue without a run fails here. A run for an
        // option that does not exist fails in everyHandler, where it cannot be chosen.
        QSet<QString> covered;
        for (const TPanelRun& r : runs())
            covered << QString::fromLatin1(r.View) + '/' + QString::fromLatin1(r.Option);
        for (const TExplorerView& v : ExplorerViews())
            for (const TExplorerQuery& q : v.Searches)
                QVERIFY2(covered.contains(v.Caption + '/' + q.Option), qPrintable(v.Caption + '/' + q.Option));
    }

    // A view that is not a grid view searches nothing.
    void otherViewsSearchNothing()
    {
        showView("Manage Guests");
        chooseOption("ALL");
        // The panel still holds an option that could be searched, so only the changed view can
        // keep the search from running.
        CurrentView = "Create Sundry Bill";
        GridSqlText = "before";
        TMessageScript messages;
        w->btnFindClick();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(GridSqlText, QString("before"));
    }

    // The payment audit's rows are no payments to print a receipt for, until the next payment search.
    void paymentAuditHidesTheReceiptItem()
    {
        QAction* receipt = Control<QAction>(w, "popPrintPaymentReceipt");
        showView("Manage Payments");
        // Three steps: the audit search hides the item, another option is chosen, and its search
        // is refused for want of a value. That the item is back by then shows that it returns
        // before the value is checked.
        chooseOption("Payment Audit");
        w->btnFindClick();
        QVERIFY(!receipt->isVisible());
        chooseOption("Payers Name"); // refused: no value, the item is back all the same
        TMessageScript messages;
        w->btnFindClick();
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY(receipt->isVisible());
    }

    void refresh_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("fromOtherForm"); // RefreshMainGrid
        QTest::newRow("reservations") << "Manage Reservations" << false;
        QTest::newRow("quotations, from another form") << "Manage Quotations" << true;
        QTest::newRow("sundry payments") << "Sundry Payments" << false;
    }
    // Refresh runs the view's list again and leaves the panel as it is.
    void refresh()
    {
        QFETCH(QString, view);
        QFETCH(bool, fromOtherForm);
        const TExplorerView* v = FindExplorerView(view);
        QVERIFY(v);
        showView(view);
        chooseOption("ALL");
        // A search narrowed by date comes first, so the grid's statement is the search's own when
        // Refresh starts. Afterwards it must be the view's plain list, while option, tick and date
        // stay in the panel.
        Control<QCheckBox>(w, "chkDateRange")->setChecked(true);
        Control<QDateEdit>(w, "dteFromDate")->setDate(day(-1));
        w->btnFindClick();
        QVERIFY(GridSqlText.contains("BETWEEN"));
        // Both ways must give the same result: the call that other forms make and the button in
        // the main window.
        fromOtherForm ? RefreshMainGrid() : QTest::mouseClick(Control<QPushButton>(w, "btnMainrefresh"), Qt::LeftButton);
        QCOMPARE(GridSqlText, ExplorerStatement(*v, v->List, false));
        QCOMPARE(w->SimpleText(), QString("Refresh completed"));
        QCOMPARE(Control<QComboBox>(w, "cboSearchOptions")->currentText(), QString("ALL"));
        QVERIFY(Control<QCheckBox>(w, "chkDateRange")->isChecked());
        QCOMPARE(Control<QDateEdit>(w, "dteFromDate")->date(), day(-1));
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // After a form entry, Refresh lists nothing and only says it is done.
    void refreshAfterAFormEntry()
    {
        RunExplorerList("Manage Guests");
        const QStringList rows = shownKeys();
        // The view is switched without touching the grid, as if a form had been opened over the
        // guest list. The marker in GridSqlText would be overwritten if Refresh ran any list.
        CurrentView = "Create Sundry Bill";
        GridSqlText = "before";
        RefreshMainGrid();
        QCOMPARE(GridSqlText, QString("before"));
        QCOMPARE(shownKeys(), rows);
        QCOMPARE(w->SimpleText(), QString("Refresh completed"));
    }

    void enableMainMenuItems()
    {
        const QStringList items = {"mnuAdvManageReserv", "mnuAdvManageGuests", "mnuAdvQuendlesToday", "mnuAdvCreateBill",
                                   "mnuAdvChangeCheckout", "mnuAdvCreateSundryBill", "mnuAdvSundryBillAdmin",
                                   "mnuAdvCreatePayments", "mnuAdvManPayments", "mnuAdvSundryPayments", "mnuAdvTallyon",
                                   "mnuAdvSetupReservations", "mnuAdvSetupRooms", "mnuAdvSetupGuestProperties",
                                   "mnuAdvSetupPayments", "mnuAdvSetupOrg", "mnuAdvSetupTaxRates", "mnuAdvSetupServices",
                                   "mnuAdvNumberSequences", "mnuAdvManageQuotations"};
        for (const QString& name : items) {
            QAction* a = w->findChild<QAction*>(name);
            QVERIFY2(a, qPrintable(name));
            // All are turned off first, so that finding them enabled later is the work of
            // EnableMainMenuItems. This loop also proves that each name exists before the second
            // loop uses it.
            a->setEnabled(false);
        }
        w->EnableMainMenuItems();
        for (const QString& name : items)
            QVERIFY2(w->findChild<QAction*>(name)->isEnabled(), qPrintable(name));
    }

    // A field with the focus takes its own editing keys before the menu's shortcuts for them (Ctrl+A
    // "Sundry Bill Admin", Ctrl+Y "Manage Payments"): the view, its list and the navigator's mark stay.
    // Ctrl+Y redoes whatever the platform's redo key is (Ctrl+Shift+Z on X11, where this also runs),
    // and so does that key.
    void aFieldTakesItsEditingKeysBeforeTheMenu_data()
    {
        // The word "shown" in text and selected stands for whatever the date field displays after
        // typing, as that depends on the day and the date format.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keys"); // in turn, as a key sequence spells them
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("told"); // messages: a refused date is told once, when Enter leaves it
        QTest::newRow("search text, select all") << "edtSearchValue" << "Smith" << "Ctrl+A" << "Smith" << "Smith" << 0;
        QTest::newRow("search text, undo") << "edtSearchValue" << "Smith" << "Ctrl+Z" << "" << "" << 0;
        QTest::newRow("search text, undo and redo") << "edtSearchValue" << "Smith" << "Ctrl+Z, Ctrl+Y" << "Smith" << "" << 0;
        // Adds a row for each redo key of the platform. Ctrl+Y is passed over because it already
        // has its own row above, which must hold on platforms where it is not the redo key.
        for (const QKeySequence& redo : QKeySequence::keyBindings(QKeySequence::Redo))
            if (redo != QKeySequence(Qt::CTRL | Qt::Key_Y))
                QTest::addRow("search text, undo and the platform's redo %s", qPrintable(redo.toString(QKeySequence::PortableText)))
                    << "edtSearchValue" << "Smith" << "Ctrl+Z, " + redo.toString(QKeySequence::PortableText) << "Smith" << "" << 0;
        QTest::newRow("date to, select all") << "dteToDate" << "" << "Ctrl+A" << "shown" << "shown" << 0;
        QTest::newRow("date to, redo with nothing undone") << "dteToDate" << "" << "Ctrl+Y" << "shown" << "" << 0;
        QTest::newRow("date to holding a refused text, select all") << "dteToDate" << "zz-zz" << "Ctrl+A" << "zz-zz" << "zz-zz" << 1;
    }
    void aFieldTakesItsEditingKeysBeforeTheMenu()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, told);
        // Has to exist before the typing: a refused date is told while typeInReservations runs,
        // and that message counts towards told.
        TMessageScript messages;
        QWidget* widget = typeInReservations(field, typed);
        QLineEdit* line = lineOf(widget);
        // Typing into a date field starts with a selected section. Dropping the selection means
        // that text found selected later was selected by the keys.
        line->deselect();
        const QString shown = line->text();
        const QKeySequence pressed = QKeySequence::fromString(keys, QKeySequence::PortableText);
        // A sequence such as "Ctrl+Z, Ctrl+Y" is pressed key by key: the first takes "Smith" away,
        // the second brings it back with nothing selected.
        for (int i = 0; i < pressed.count(); ++i)
            QTest::keyClick(widget, pressed[i].key(), pressed[i].keyboardModifiers());
        QCOMPARE(line->text(), text == "shown" ? shown : text);
        QCOMPARE(line->selectedText(), selected == "shown" ? shown : selected);
        // Had the menu's shortcut won, Ctrl+A would have switched to Sundry Bill Admin and Ctrl+Y
        // to Manage Payments. View, mark and rows are checked separately, since each could change
        // on its own.
        QCOMPARE(CurrentView, NavManageReservations);
        QCOMPARE(marked(), NavManageReservations);
        QVERIFY(shownKeys().contains("RV-000002"));
        QCOMPARE(messages.Shown().size(), told);
        QVERIFY(widget->hasFocus());
        if (told)
            QTest::keyClick(widget, Qt::Key_Backspace); // the earlier date kept
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }

    // A read-only field redoes nothing: Ctrl+Y there is the menu's "Manage Payments" on every platform.
    void aReadOnlyFieldLeavesCtrlYToTheMenu()
    {
        TMessageScript messages;
        pickInTree("Manage Reservations");
        // This option enables the picked edit, which a disabled field would need before it could
        // take the focus and the key.
        chooseOption("Reservation Source");
        auto* shown = Control<QLineEdit>(w, "edtCboSearchVal"); // the value picked in the list
        QVERIFY(shown->isReadOnly() && shown->isEnabled());
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CurrentView, NavManagePayments);
        QCOMPARE(marked(), NavManagePayments);
        QVERIFY(messages.Shown().isEmpty());
        // Leaves the shared window on a view that was picked in the regular way, with the panel
        // set up anew.
        pickInTree("Manage Reservations");
    }

    // Ctrl+A is the menu's "Sundry Bill Admin" from the navigator and the list; the navigator marks
    // the list shown however it was picked, and Manage Reservations picked again is listed again.
    void theMenusCtrlAOpensSundryBillAdminOutsideTheFields_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("backByMenu"); // Ctrl+R, else the navigator
        QTest::newRow("from the list, back by the navigator") << "grdMainGrid" << false;
        QTest::newRow("from the navigator, back by the navigator") << "trTreeview" << false;
        QTest::newRow("from the list, back by the menu") << "grdMainGrid" << true;
    }
    void theMenusCtrlAOpensSundryBillAdminOutsideTheFields()
    {
        QFETCH(QString, focus);
        QFETCH(bool, backByMenu);
        TMessageScript messages;
        pickInTree("Manage Reservations");
        QVERIFY(shownKeys().contains("RV-000002"));
        // The key goes to the widget named in the row. Neither the list nor the navigator is a
        // text field, so Ctrl+A must reach the menu.
        Control<QWidget>(w, qPrintable(focus))->setFocus();
        QTest::keyClick(Control<QWidget>(w, qPrintable(focus)), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(CurrentView, NavSundryBillAdmin);
        QCOMPARE(marked(), NavSundryBillAdmin);
        // BL-000002 is a sundry bill and RV-000002 a reservation, so one number is enough to tell
        // which of the two lists the grid holds.
        QVERIFY2(shownKeys().contains("BL-000002"), qPrintable(shownKeys().join(' ')));
        if (backByMenu)
            QTest::keyClick(Control<QWidget>(w, qPrintable(focus)), Qt::Key_R, Qt::ControlModifier);
        else
            pickInTree("Manage Reservations");
        QCOMPARE(CurrentView, NavManageReservations);
        QCOMPARE(marked(), NavManageReservations);
        QVERIFY2(shownKeys().contains("RV-000002"), qPrintable(shownKeys().join(' ')));
        QVERIFY(messages.Shown().isEmpty());
    }

    // The menu's Ctrl+C and Ctrl+X beat a field's copy and cut, but not a refused date: that is told
    // again and the menu item does not run, as with any other shortcut.
    void aRefusedDateStopsTheMenusCopyAndCut_data()
    {
        // The keys are carried as plain numbers and turned back into Qt::Key in the test. Each
        // stands for a different menu item, so the checks at the end cover the effects of both.
        QTest::addColumn<int>("key");
        QTest::newRow("Create Payments") << int(Qt::Key_C);
        QTest::newRow("the navigator toggle") << int(Qt::Key_X);
    }
    void aRefusedDateStopsTheMenusCopyAndCut()
    {
        QFETCH(int, key);
        TMessageScript messages;
        QWidget* date = typeInReservations("dteToDate", "zz-zz");
        QTest::keyClick(date, Qt::Key(key), Qt::ControlModifier);
        // One message comes from the Return in typeInReservations, the second from the shortcut.
        // They must be the same text, as the same refused date is told twice.
        QCOMPARE(messages.Shown().size(), 2);
        QCOMPARE(messages.Texts()[1], messages.Texts()[0]);
        QCOMPARE(lineOf(date)->text(), QString("zz-zz"));
        // Ctrl+C would have changed the view and its mark, Ctrl+X would have hidden the navigator.
        // All three must be as before for either key.
        QCOMPARE(CurrentView, NavManageReservations);
        QCOMPARE(marked(), NavManageReservations);
        QVERIFY(w->NavigatorVisible());
        // Takes the refused text back, so that it is not told once more when the focus later
        // leaves the field.
        QTest::keyClick(date, Qt::Key_Backspace);
        Control<QCheckBox>(w, "chkDateRange")->setChecked(false);
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
