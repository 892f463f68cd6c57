// Every form with a New mode opened a second time: shown on a record with rooms, lines or payments
// and closed, then opened for New and for another record, it shows in every data-bound control and
// grid what a form never opened before shows, and nothing of the first record. A set-up dialog that
// stays open for the next entry after a save starts that entry as its New opening does.
#include "FormControls.h"
#include "DataGrid.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProgramPath.h"
#include "QnForm.h"
#include "RoomsAndRates.h"
#include "CreateBill.h"
#include "CurrDetails.h"
#include "SeUpResSource.h"
#include "SetUpGuestNation.h"
#include "SetUpGuestTitle.h"
#include "SetUpGuestType.h"
#include "SetUpResSeasons.h"
#include "SetUpResType.h"
#include "SetUpRoomType.h"
#include "SetUpServiceIDDetails.h"
#include "SetupCardTypes.h"
#include "SetupServiceDetails.h"
#include "SetupTaxRateDetails.h"
#include "SeupPaymentMethod.h"
#include "CreateQuendle.h"
#include "EnterPayment.h"
#include "Quote.h"
#include "Letters.h"
#include "SplitBill.h"
#include "SundryPayment.h"
#include "SundryBill.h"
#include "NewReservation.h"
#include "SetupRoomDetails.h"
#include "SetupRoomRates.h"
#include "TravAgDetails.h"
#include "UserDetails.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>

namespace {

// Taken once at start-up, so the seeded dates stay offsets from the same day even when a run
// passes midnight.
const QDate kToday = QDate::currentDate();

// Midnight of the day that many days from today; a negative offset lies in the past, so day(-7) is
// a week ago.
QDateTime day(int offset)
{
    return QDateTime(kToday.addDays(offset), QTime(0, 0));
}

// What a form shows, control by control: texts, ticks, list choices, grid rows, and whether each
// can be used.
using TFormState = QMap<QString, QString>;

// An editable combo box or a spin box holds a line edit of its own as a direct child. That edit
// repeats its owner's text, so readState leaves it out and reads the owner instead.
bool partOfAnother(const QWidget* w)
{
    return qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
}

// Builds the map from names such as "edtRoomNumber.text" to what that control shows. Two readings
// can then be compared key by key, even when they come from different instances of a form. Object
// names must be unique within a form, since a second control of the same name would overwrite the
// first one's entries.
TFormState readState(QWidget* form)
{
    TFormState s;
    // The search is recursive and does not ask for visibility, so controls on tab pages not in
    // front are read too.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // A control without a name has no key to compare under, and names starting with "qt_"
        // belong to Qt's own inner widgets. The window test drops the controls of another window
        // that merely has this form as its parent.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w->window() != form || partOfAnother(w))
            continue;
        // Captures the name by reference, so it serves the widget of this pass of the loop and no
        // other.
        auto put = [&](const char* what, const QString& value) { s[name + QLatin1Char('.') + QLatin1String(what)] = value; };
        auto flag = [](bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); };
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            put("text", e->text());
            put("enabled", flag(e->isEnabled()));
            put("readOnly", flag(e->isReadOnly()));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            put("text", c->currentText());
            // The number of entries shows a list that was filled a second time without being
            // cleared: two entries would become four.
            put("items", QString::number(c->count()));
            put("enabled", flag(c->isEnabled()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A plain push button has no tick to compare, so it contributes its enabled state
            // alone.
            if (b->isCheckable())
                put("checked", flag(b->isChecked()));
            put("enabled", flag(b->isEnabled()));
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // Date and time edits are spin boxes in Qt as well, so they arrive here and are
            // compared by the text they display.
            put("text", spin->text());
            put("enabled", flag(spin->isEnabled()));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            put("text", memo->toPlainText());
            put("enabled", flag(memo->isEnabled()));
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            put("text", rich->toPlainText());
        } else if (auto* grid = qobject_cast<TDataGrid*>(w)) {
            // Rows and columns are both read from 1, leaving out row 0 and column 0. Cells takes
            // the column first. Two rows of two cells become "a|b / c|d", and a grid without rows
            // gives an empty string, so a row left behind changes the text.
            QStringList rows;
            for (int r = 1; r <= grid->RowCount(); ++r) {
                QStringList cells;
                for (int c = 1; c < grid->ColumnCount(); ++c)
                    cells << grid->Cells(c, r).trimmed();
                rows << cells.join(QLatin1Char('|'));
            }
            put("rows", rows.join(QLatin1String(" / ")));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            put("text", label->text());
        }
    }
    // Actions are not widgets, so the loop above never meets them. Menu entries need this second
    // pass to have their enabled state compared.
    for (QAction* a : form->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_")))
            s[a->objectName() + QLatin1String(".enabled")] = a->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no");
    return s;
}

// One opening: the globals its opener sets, then what the clerk does before the form is read.
struct TOpening {
    // Names the opening in the test row's title; nothing is decided by it.
    QString Label;
    // Run just before the form is shown, since the form takes its mode and record from these
    // globals as it opens.
    std::function<void()> Set;
    // Run inside the shown dialog, before it is read; this is where an entry is typed and saved or
    // a list row is picked.
    std::function<void(QWidget*)> Do = {};
    // When given, it replaces the direct ShowModal call and must itself lead to the form being
    // shown, or the reading fails the test.
    std::function<void()> Open = {}; // the opener's own button, when the form is not shown directly
    // Replies to message boxes, queued in this order. An opening that has to confirm something
    // puts its Yes first, as newSplit does.
    QList<int> Answers = {mrNo, mrNo, mrNo, mrNo};
    // The count must match the dialogs that really come up first. One too few and the reading step
    // would be spent on an inner dialog instead of the form under test.
    int Inner = 0; // forms its showing opens first (each cancelled)
};

struct TFormRow {
    // The object name by which the form is looked up each time, since Remake replaces the instance
    // and a stored pointer would dangle.
    QString Form;
    std::function<void()> Remake; // as never opened before
    TOpening First;         // on a record with rooms, lines or payments; or a New entry saved
    // The last entry must be another existing record, because the test uses it as its control for
    // what any record shows. Rows with StaysOpen are exempt, as they never reach that comparison.
    QList<TOpening> Then;   // each read after the first was shown and closed
    bool StaysOpen = false; // the first opening's save leaves the dialog open for the next entry
};

// The form's showing as its opener makes it; read while shown, then closed as the clerk closes it
// (Escape is Close; an unsaved-data question answered No).
TFormState showAndRead(const QString& name, const TOpening& opening, TFormState* beforeClose = nullptr)
{
    // Looked up anew on each call, so the instance Remake has just made is the one used. An
    // unknown name ends the whole run, as no later step could work without the form.
    auto* form = qobject_cast<QDialog*>(FindFormOrNull(name));
    if (!form)
        qFatal("no form %s", qPrintable(name));
    TFormState read;
    // Both scripts are filled before anything opens. A modal dialog holds up this function until
    // it closes, so the replies and steps have to be waiting by then.
    TMessageScript messages;
    for (int answer : opening.Answers)
        messages.Answer(answer);
    TModalScript modal;
    // Steps are taken in the order the dialogs appear, so the inner forms' empty steps must be
    // queued before the one that reads the form.
    for (int i = 0; i < opening.Inner; ++i)
        modal.Then([](QDialog*) {});
    // The step captures locals by reference, which holds because it runs while this function is
    // still waiting for the dialog to close.
    modal.Then([&](QDialog* f) {
        // Lets work that was posted while the form was being shown finish, so that neither Do nor
        // the reading meets a half-filled form.
        QCoreApplication::processEvents();
        if (opening.Do)
            opening.Do(f);
        // Read before Escape is sent, because closing may clear or change what the controls hold.
        read = readState(f);
        if (beforeClose)
            *beforeClose = read;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Globals first, then the opening; the other way round the form would show the record of the
    // previous opening.
    if (opening.Set)
        opening.Set();
    if (opening.Open)
        opening.Open();
    else
        ShowModal(form);
    // A step still queued means the expected dialog never came up. QFAIL contains a plain return
    // and does not compile in a function returning a value, so qFail is called directly; it
    // records the failure and the empty or partial reading is still returned.
    if (modal.Pending() > 0)
        QTest::qFail(qPrintable(name + QLatin1String(" was not shown")), __FILE__, __LINE__);
    return read;
}

// A set-up dialog as its list opens it: the row holding text clicked (none for New), then the button.
std::function<void()> fromList(const char* list, int tab, const char* grid, const QString& text, const char* button)
{
    // Captured by value because the function runs long after fromList has returned. The const char
    // pointers stay valid, as the callers pass string literals.
    return [=] {
        QWidget* form = FindFormOrNull(QLatin1String(list));
        // The list is shown without being modal, so this code keeps control and can click in it.
        // It has to be on screen for its cells to have positions.
        form->show();
        // A tab of -1 is for a list form without tabs, such as frmSetUpCurrency.
        if (tab >= 0)
            form->findChild<QTabWidget*>()->setCurrentIndex(tab);
        // The grid must be filled and laid out before its cells are searched and their rectangles
        // asked for.
        QCoreApplication::processEvents();
        if (!text.isEmpty()) {
            auto* g = Control<TDataGrid>(form, grid);
            for (int r = 1; r <= g->RowCount(); ++r)
                for (int c = 1; c < g->ColumnCount(); ++c)
                    if (g->Cells(c, r).trimmed() == text) {
                        // Cells counts rows from 1 while the model counts them from 0, so grid row
                        // 1 is model row 0. The column number is the same in both.
                        const QRect cell = g->visualRect(g->model()->index(r - 1, c));
                        // The click goes to the viewport, because visualRect answers in viewport
                        // coordinates and that is the widget that receives a view's mouse events.
                        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
                        // The break leaves the column loop alone; putting r on the last row ends
                        // the outer loop too, so the first match is the one clicked.
                        r = g->RowCount();
                        break;
                    }
        }
        // The click leads to the dialog, which the queued step in showAndRead reads and closes.
        // The list is hidden afterwards so that it does not stay on screen for the next opening.
        Control<QPushButton>(form, button)->click();
        form->hide();
    };
}

// The form made again, as never opened before, owned by the main window as the start-up makes it.
template <class T>
std::function<void()> remake(TFormSlot<T>& slot)
{
    // The slot is captured by reference, so the new form lands in the program's own global slot
    // and code that uses that global meets the new instance.
    return [&slot] {
        // The old form goes before the new one is made, so a lookup by object name cannot meet two
        // forms of the same name.
        delete slot.Existing();
        slot = new T(frmMainForm);
    };
}

} // namespace

// One database is seeded for the whole run and shared by the test rows. What an opening writes,
// such as a saved room or a newly booked invoice, is still there for later rows, so an opening
// must either tolerate its own earlier traces or remove them, as newInvoice does.
class TestSecondOpening : public QObject {
    Q_OBJECT
    TProgramStart app;


    // Two guests and their stays: Ann Smith's closed reservation RV-000001 in rooms 201 and 202 with
    // a deposit paid, and Bob Jones's confirmed RV-000002 in room 101; the code lists, two rooms
    // types with their rooms, two rates, two agents and two clerks.
    void seed()
    {
        // Clerk U1, service {SERV-ROOM}, the Beer service and the Bar group are used further down
        // but inserted nowhere in this function; the program start and these two helpers have to
        // supply them.
        app.AddClerkAndRoomService();
        app.AddBeer();
        app.Sql("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U2', 'Pieter')");
        for (const auto& [table, key, desc] : {std::tuple{"qn_ResType", "ResTypeID", "ResTypeDesc"},
                                               std::tuple{"qn_ResSource", "ResSourceID", "ResSourceDesc"},
                                               std::tuple{"QN_RESSEASON", "ResSeasonID", "ResSeasonDesc"},
                                               std::tuple{"qn_GuestTitle", "GuestTitleID", "GuestTitleDesc"},
                                               std::tuple{"qn_GuestNation", "GuestNatID", "GuestNatDesc"},
                                               std::tuple{"qn_GuestType", "GuestTypeID", "GuestTypeDesc"}}) {
            // Two entries per list, so that one can be the first record and the other the control.
            // For qn_ResType the first is key "{ResTypeID-1}" with text "ResType 1": chopped(4)
            // takes "Desc" off the column name. Guests, rates and reservations refer to these
            // keys, and the list openings click on these texts.
            for (int i = 1; i <= 2; ++i)
                app.Sql(QString("INSERT INTO %1 (%2, %3) VALUES (:PId, :PDesc)").arg(table, key, desc),
                    {{"PId", QString("{%1-%2}").arg(key).arg(i)}, {"PDesc", QString("%1 %2").arg(QString(desc).chopped(4)).arg(i)}});
        }
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-EFT}', 'Transfer')");
        app.Sql("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-VISA}', 'Visa')");
        app.Sql("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-AMEX}', 'Amex')");
        // The two currencies differ in name, sign, rate and position, so whichever of these is
        // carried over can be told apart.
        app.Sql("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('EUR', 'Euro', 'EUR', 0.05, 'L')");
        app.Sql("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('GBP', 'Pound', 'GBP', 0.04, 'R')");
        app.Sql("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-2}', 'Spa', 'Extra')");
        app.Sql("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
        app.Sql("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-2}', 'Family')");
        // Room 101 differs from 201 in type, description, sleeps and floor, because the room row
        // opens 201 first and 101 as the other record. The number doubles as the telephone
        // extension and the description as the room name.
        for (const auto& [room, type, desc, sleeps, floor] :
             {std::tuple{"101", "{RT-1}", "Garden view", 2, "1"}, std::tuple{"201", "{RT-2}", "Sea view", 4, "2"},
              std::tuple{"202", "{RT-2}", "Sea view corner", 3, "2"}})
            app.Sql("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomName, RoomSleeps, RoomFloorNo, RoomBedType, RoomBedNo, "
                "RoomTelExt, RoomPrintBroch) VALUES (:PNo, :PType, :PDesc, :PDesc, :PSleeps, :PFloor, 'Queen', '1', :PNo, 'Y')",
                {{"PNo", room}, {"PType", type}, {"PDesc", desc}, {"PSleeps", sleeps}, {"PFloor", floor}});
        // STD has its columns filled, including season and notes, to give the first opening as
        // much as possible to leave behind.
        app.Sql("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, RateToDate, "
            "RateSeasonIdFK, RateNotes) VALUES ('STD', 'Standard', 80, 40, 70, 35, :PFrom, :PTo, '{ResSeasonID-1}', 'all year')",
            {{"PFrom", day(-30)}, {"PTo", day(300)}});
        // FAM has no season and no notes, so anything shown there after STD was open is a
        // leftover. Its from and to dates are both today.
        app.Sql("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, RateToDate) "
            "VALUES ('FAM', 'Family', 120, 50, 0, 0, :PFrom, :PFrom)",
            {{"PFrom", day(0)}});
        // The first agent has a city and an e-mail address and the second has neither, which makes
        // a carried-over address visible.
        app.Sql("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaCommPerc, TaCity, TaEmail) VALUES ('{TA-1}', 'SUN', 'Sun Tours', 12.5, "
            "'Durban', 'sun@example.com')");
        app.Sql("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaCommPerc) VALUES ('{TA-2}', 'SEA', 'Sea Trips', 5)");

        // The number n selects each guest's own title, nation, type, address, post code and
        // telephone, so Ann's values differ from Bob's in those fields.
        for (const auto& [no, first, last, n] :
             {std::tuple{"QN-000001", "Ann", "Smith", 1}, std::tuple{"QN-000002", "Bob", "Jones", 2}})
            app.Sql("INSERT INTO qn_GUESTS (GuestNo, GuestTitleID, GuestNatID, GuestTypeID, GuestFirstName, GuestSurname, GuestAdd1, "
                "GuestCity, GuestPostCode, GuestCountry, GuestTel, GuestSex, GuestNotes, GuestAlertFlag, GuestSince) "
                "VALUES (:PNo, :PTitle, :PNat, :PType, :PFirst, :PLast, :PAdd, 'Cape Town', :PCode, 'South Africa', :PTel, 'F', :PNotes, "
                "'N', :PSince)",
                {{"PNo", no}, {"PTitle", QString("{GuestTitleID-%1}").arg(n)}, {"PNat", QString("{GuestNatID-%1}").arg(n)},
                 {"PType", QString("{GuestTypeID-%1}").arg(n)}, {"PFirst", first}, {"PLast", last},
                 {"PAdd", QString("%1 Long Street").arg(n)}, {"PCode", QString("800%1").arg(n)}, {"PTel", QString("021 555 000%1").arg(n)},
                 {"PNotes", QString("notes of %1").arg(first)}, {"PSince", day(-400 * n)}});

        // Ann's stay: closed, two rooms, a deposit; Bob's: confirmed, one room.
        addReservation("RV-000001", "QN-000001", "Checked-Out", -7, -3, 1, 640, "RC", "{TA-1}");
        addRoom("RV-000001", "201", "Anton Berg", 2, 80);
        addRoom("RV-000001", "202", "Clara Berg", 1, 80);
        app.Sql("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayGuestNoFK, PayAmount, PayStatus, PayDepInd, PayMethodIdFK, PayDate, "
            "PayAllocRef, PayComments, PayPayerName) VALUES ('PAY-000001', 'RV-000001', 'QN-000001', 150, 'Unallocated', 'Y', '{PM-CASH}', "
            ":PDate, 'RVBL', 'deposit', 'Ann Smith')",
            {{"PDate", day(-10)}});
        // Bob's stay lies ahead, from day 5 to day 7: two nights for one adult at 80 make the
        // total of 160.
        addReservation("RV-000002", "QN-000002", "Confirmed", 5, 7, 2, 160, "NO", QString());
        addRoom("RV-000002", "101", "Bob Jones", 1, 80);
        // A second stay of Bob's, already under way, which gives the invoice row another invoice
        // to open besides Ann's.
        addReservation("RV-000003", "QN-000002", "Checked-In", -1, 0, 2, 80, "NO", QString());
        addRoom("RV-000003", "101", "Bob Jones", 1, 80);
        addReservation("RV-000004", "QN-000002", "Cancelled", 20, 22, 2, 0, "NO", QString());
        // Set afterwards because addReservation writes an empty cancellation reason for whatever
        // it inserts.
        app.Sql("UPDATE qn_RESERVA SET ResvCancelledRea = 'guest ill' WHERE ResvNo = 'RV-000004'");
        // The records above carry numbers written by hand, so the sequences are moved to the last
        // one used. A New form then continues after RV-000004 instead of meeting a number already
        // taken.
        app.Sql("UPDATE qn_Sequence SET SeqLast = 4 WHERE SeqNoID = 'RSV'");
        app.Sql("UPDATE qn_Sequence SET SeqLast = 2 WHERE SeqNoID = 'QNST'");
        app.Sql("UPDATE qn_Sequence SET SeqLast = 1 WHERE SeqNoID = 'PYMT'");

        // Ann's invoice BL-000001 with the stay, a beer and a payment of 200 on it; Bob's BL-000002.
        app.Sql("UPDATE qn_RESERVA SET ResvStatus = 'Checked-In' WHERE ResvNo = 'RV-000001'");
        // The statements below name BL-000001 literally, so a different number has to stop the
        // seeding here. QCOMPARE returns from seed at once, and Qt Test then runs none of the test
        // rows because initTestCase has failed.
        QCOMPARE(BookInvoice("RV-000001"), QString("BL-000001"));
        PostRoomLine("BL-000001", "Minibar", 45);
        app.Sql("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayGuestNoFK, PayAmount, PayStatus, PayDepInd, PayMethodIdFK, PayDate, "
            "PayAllocRef, PayComments, PayPayerName, PayBillNoFK) VALUES ('PAY-000002', 'RV-000001', 'QN-000001', 200, 'Unallocated', 'N', "
            "'{PM-EFT}', :PDate, 'RVBL', 'transfer', 'Anton Berg', 'BL-000001')",
            {{"PDate", day(-3)}});
        app.Sql("UPDATE qn_Sequence SET SeqLast = 2 WHERE SeqNoID = 'PYMT'");
        // The payment is inserted as Unallocated and tied to the invoice by this call, after both
        // the payment and the invoice exist.
        AllocateOnBill("PAY-000002", "BL-000001", 200);
        // The stay was made Checked-In just for the invoicing. It goes back to Checked-Out, the
        // state in which the closed reservation row expects to open it.
        app.Sql("UPDATE qn_RESERVA SET ResvStatus = 'Checked-Out' WHERE ResvNo = 'RV-000001'");
        BookInvoice("RV-000003");
        // The invoice opening copies BillGuestNoFK into SelectedGuestNo, so this header has to
        // name Bob for the other invoice to differ from Ann's.
        app.Sql("UPDATE qn_BILLHEADER SET BillGuestNoFK = 'QN-000002', BillGuestName = 'Bob Jones' WHERE BillResvNoFK = 'RV-000003'");

        // Two split invoices of Ann's stay, for rooms 201 (two lines) and 202 (one).
        for (const auto& [bill, room, name] : {std::tuple{"BL-000005", "201", "Anton Berg"}, std::tuple{"BL-000006", "202", "Clara Berg"}})
            app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillResvNoFK, BillGuestNoFK, BillGuestName, BillAdd1, BillTown, BillStatus, "
                "BillDate, BillSplitFlag, BillCrossRef, BillRoomNo, BillTotal) VALUES (:PNo, 'RSV', 'RV-000001', 'QN-000001', :PName, "
                "'1 Long Street', 'Cape Town', 'Open', :PDate, 'Y', 'BL-000001', :PRoom, 0)",
                {{"PNo", bill}, {"PName", name}, {"PDate", day(-3)}, {"PRoom", room}});
        // Two lines on the first split against one on the second, so a row kept in the grid from
        // the first shows up in the second.
        PostRoomLine("BL-000005", "Laundry", 30);
        PostRoomLine("BL-000005", "Dinner", 120);
        PostRoomLine("BL-000006", "Spa", 80);

        // Two walk-in sales: Pat Walker's with two lines, Sam Lee's with one.
        for (const auto& [bill, buyer, street] : {std::tuple{"BL-000003", "Pat Walker", "3 Quay Road"},
                                                  std::tuple{"BL-000004", "Sam Lee", "9 Hill Street"}})
            app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillGuestNoFK, BillGuestName, BillAdd1, BillTown, BillPostCode, BillStatus, "
                "BillDate, BillPayComments, BillTotal) VALUES (:PNo, 'SUN', 'SUNDRY', :PName, :PStreet, 'Cape Town', '8001', 'Open', :PDate, "
                "'walk-in', 0)",
                {{"PNo", bill}, {"PName", buyer}, {"PStreet", street}, {"PDate", day(-1)}});
        // BL-000003 to BL-000006 were written by hand, so the bill sequence is moved past them.
        app.Sql("UPDATE qn_Sequence SET SeqLast = 6 WHERE SeqNoID = 'BILL'");
        // Lines of 15 and 6 make 21 and the other sale's single line makes 25, the very amounts of
        // the two payments below.
        PostRoomLine("BL-000003", "Map", 15);
        PostRoomLine("BL-000003", "Postcards", 6);
        PostRoomLine("BL-000004", "Umbrella", 25);

        // A payment on each sale.
        for (const auto& [pay, bill, amount] : {std::tuple{"PAY-000003", "BL-000003", 21.0}, std::tuple{"PAY-000004", "BL-000004", 25.0}}) {
            // A payment of a sale refers to its bill through PaySunBillNoFK and to the guest
            // number SUNDRY; no reservation is given.
            app.Sql("INSERT INTO qn_PAYMENT (PayNo, PaySunBillNoFK, PayGuestNoFK, PayAmount, PayStatus, PayDepInd, PayMethodIdFK, PayDate, "
                "PayAllocRef, PayComments, PayPayerName) VALUES (:PNo, :PBill, 'SUNDRY', :PAmount, 'Unallocated', 'N', '{PM-CASH}', :PDate, "
                "'SUNBL', 'at the desk', 'Pat Walker')",
                {{"PNo", pay}, {"PBill", bill}, {"PAmount", amount}, {"PDate", day(-1)}});
            // Needs the payment just inserted, the sale's header and its lines to be there
            // already.
            AllocateOnBill(pay, bill, amount);
        }
        app.Sql("UPDATE qn_Sequence SET SeqLast = 4 WHERE SeqNoID = 'PYMT'");

        // Two letter templates.
        for (const auto& [id, subject, email] : {std::tuple{"CONF", "Your booking", "Y"}, std::tuple{"THANKS", "Thank you", "N"}})
            app.Sql("INSERT INTO qn_LETTERS (LetId, LetSubject, LetSalu, LetText, LetEmailText) VALUES (:PId, :PSubject, 'Dear guest', "
                ":PText, :PEmail)",
                {{"PId", id}, {"PSubject", subject}, {"PText", QString("text of %1").arg(id)}, {"PEmail", email}});

        // Two quotations, the first with two lines.
        for (const auto& [id, name, lines] : {std::tuple{"QT-000001", "Carla", 2}, std::tuple{"QT-000002", "Dirk", 1}}) {
            // Name, reference and notes differ between the two quotations, while surname and
            // address are the same. A shared value cannot count as a leftover, so the differing
            // fields carry the test.
            app.Sql("INSERT INTO QN_QUOTES (QuoteId, QuoteName, QuoteSurname, QuoteAdd1, QuoteCity, QuotePostCode, QuoteCountry, QuoteReference, "
                "QuoteDate, QuoteValidity, QuoteStatus, QuoteForexIndicator, QuoteEMail, QuoteNotes) VALUES (:PId, :PName, 'Brand', "
                "'5 Bay Road', 'Knysna', '6570', 'South Africa', :PRef, :PDate, :PValid, 'Open', 'N', 'quote@example.com', :PNotes)",
                {{"PId", id}, {"PName", name}, {"PRef", QString("REF-%1").arg(name)}, {"PDate", day(-2)}, {"PValid", day(12)},
                 {"PNotes", QString("notes for %1").arg(name)}});
            // The figures of a line agree with each other: 2 at 50 is 100 with tax included, of
            // which 15 per cent tax is 100 × 15 / 115 = 13.04, leaving 86.96.
            for (int i = 1; i <= lines; ++i)
                app.Sql("INSERT INTO QN_QUOTELINES (QuoteLineIdGUID, QuoteIdFK, QuoteLineDesc, QuoteLineQty, QuoteLinePrice, QuoteLinePricexQty, "
                    "QuoteLineTaxPerc, QuoteLineTaxAmount, QuoteLineTotalQuoted, QuoteLineLessTax, QuoteLineProdType, QuoteLineDate) "
                    "VALUES (:PGuid, :PId, :PDesc, 2, 50, 100, 15, 13.04, 100, 86.96, 'S', :PDate)",
                    {{"PGuid", QString("{%1-%2}").arg(id).arg(i)}, {"PId", id}, {"PDesc", QString("%1 item %2").arg(name).arg(i)},
                     {"PDate", day(-2)}});
        }
        app.Sql("UPDATE qn_Sequence SET SeqLast = 2 WHERE SeqNoID = 'QNQT'");
    }

    // The dates are day offsets from today and n chooses the set of details. With n = 1 the guest
    // is a walk-in with 2 adults, time 14:00 and a requested deposit of 100; with n = 2 it is no
    // walk-in, 3 adults, 10:30 and 200. Nights are the difference of the offsets, so -7 to -3
    // gives 4.
    void addReservation(const QString& no, const QString& guest, const QString& status, int from, int to, int n, double total,
                        const QString& commission, const QString& agent)
    {
        // Several columns share a placeholder: :PFrom, for one, fills the reservation date, the
        // arrival and the deposit's due date. An empty agent is bound as a null string, so the
        // column becomes NULL rather than an empty text, and the agent's reference and percentage
        // stay blank and zero.
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvDate, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvTaxInd, "
            "ResvTaxPerc, ResvBillCreated, ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvWalkInInd, ResvStayOver, ResvAdults, "
            "ResvChild, ResvTotalNights, ResvBillAddressInd, ResvTypeIdFK, ResvSourceIdFK, ResvSeasonIdFK, ResvComments, ResvDepartAdd, "
            "ResvGroupName, ResvNotes, ResvTimeArrive, ResvTimeDepart, ResvComInd, ResvAgentIdFK, ResvAgentRef, ResvComPerc, "
            "ResvDeposit, ResvRequestedDeposit, ResvDepositDueDate, ResvBalanceDueDate, ResvConfDate, ResvCancelledRea, ResvQuoteIdFK) "
            "VALUES (:PNo, :PFrom, :PGuest, :PStatus, :PTotal, '{SERV-ROOM}', 'ZERO', 'Y', 0, 'N', :PFrom, :PTo, 'N', :PWalk, :PWalk, "
            ":PAdults, 1, :PNights, 'G', :PType, :PType2, :PType3, :PComment, :PAddress, :PGroup, :PNotes, :PTime, :PTime, :PCom, :PAgent, "
            ":PRef, :PPerc, 0, :PAsk, :PFrom, :PTo, :PConf, :PReason, :PQuote)",
            {{"PNo", no}, {"PFrom", day(from)}, {"PTo", day(to)}, {"PGuest", guest}, {"PStatus", status}, {"PTotal", total},
             {"PWalk", n == 1 ? "Y" : "N"}, {"PAdults", n + 1}, {"PNights", to - from},
             {"PType", QString("{ResTypeID-%1}").arg(n)}, {"PType2", QString("{ResSourceID-%1}").arg(n)},
             {"PType3", QString("{ResSeasonID-%1}").arg(n)}, {"PComment", QString("comment %1").arg(n)},
             {"PAddress", QString("address %1").arg(n)}, {"PGroup", QString("group %1").arg(n)}, {"PNotes", QString("notes %1").arg(n)},
             {"PTime", n == 1 ? "14:00" : "10:30"}, {"PCom", commission},
             {"PAgent", agent.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(agent)},
             {"PRef", agent.isEmpty() ? "" : "REF-9"}, {"PPerc", agent.isEmpty() ? 0 : 12.5}, {"PAsk", 100.0 * n},
             {"PConf", n == 1 ? "01/02/2026" : ""}, {"PReason", ""}, {"PQuote", ""}});
    }

    // Puts one room on a reservation that already exists, always at rate STD and without children;
    // call it once for each room.
    void addRoom(const QString& resv, const QString& room, const QString& occupant, int adults, double rate)
    {
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocGuestName, AllocGender, AllocNoAdults, AllocNoChild, AllocRateAdult, "
            "AllocRateChild, AllocRateIdFK, AllocRateInd, AllocBedType, AllocBedNo, AllocFloorNo) "
            "VALUES (:PResv, :PRoom, :PName, 'F', :PAdults, 0, :PRate, 0, 'STD', 'R', 'Queen', '1', '2')",
            {{"PResv", resv}, {"PRoom", room}, {"PName", occupant}, {"PAdults", adults}, {"PRate", rate}});
    }

    // Called by the data function and again for each test row, which finds its entry by position.
    // Building the table must therefore give the same order each time and change nothing: the
    // globals, forms and database are touched only when the stored functions run.
    QList<TFormRow> rows()
    {
        // This and the helpers after it return a function that sets the globals later. Mode and
        // number are captured by value, so each entry of the table keeps its own pair.
        const auto resv = [](const QString& mode, const QString& no) {
            return [mode, no] {
                ResvFormMode = mode;
                SelectedResvNo = no;
            };
        };
        const auto guest = [](const QString& mode, const QString& no) {
            return [mode, no] {
                GuestFormCallerMain = QStringLiteral("QUENDLES");
                GuestFormMode = mode;
                SelectedGuestNo = no;
            };
        };
        // The words for the mode are those the form itself expects, and they differ between forms:
        // CREATE and UPDATE here, New and Change for reservations, NewUserId and ChangeUserId for
        // clerks.
        const auto room = [](const QString& mode, const QString& no) {
            return [mode, no] {
                RoomMode = mode;
                SelectedRoomNo = no;
            };
        };
        const auto rate = [](const QString& mode, const QString& id) {
            return [mode, id] {
                RateMode = mode;
                RateSelId = id;
            };
        };
        const auto agent = [](const QString& mode, const QString& guid) {
            return [mode, guid] {
                TravAgentMode = mode;
                SelectedTaGuid = guid;
            };
        };
        const auto clerk = [](const QString& mode, const QString& id) {
            return [mode, id] {
                UserFormMode = mode;
                SetupShiftUserId = id;
            };
        };
        // A new room typed and saved; the dialog stays for the next.
        const auto typeRoom = [](QWidget* f) {
            // 301 is not among the seeded rooms, and this opening runs once in the whole test, so
            // the save does not meet a duplicate.
            Control<QLineEdit>(f, "edtRoomNumber")->setText("301");
            PickListItem(Control<QComboBox>(f, "cboRoomType"), "Double");
            Control<QLineEdit>(f, "edtRoomDesc")->setText("Attic");
            Control<QLineEdit>(f, "edtRoomSleeps")->setText("2");
            // readState runs straight after this click, so what it sees is the dialog as the save
            // left it for the next entry.
            Control<QPushButton>(f, "btnSave")->click();
        };
        const auto typeRate = [](QWidget* f) {
            Control<QLineEdit>(f, "edtRateType")->setText("WKD");
            Control<QLineEdit>(f, "edtRateDesc")->setText("Weekend");
            // Typed key by key because setText does not emit textEdited and sends no key events;
            // whatever the form does while an amount is typed takes place here too.
            QTest::keyClicks(Control<QLineEdit>(f, "edtAdultRate"), "95");
            // The text seed made for the second season, "ResSeasonDesc" without "Desc" followed by
            // the number.
            PickListItem(Control<QComboBox>(f, "cboRateSeason"), "ResSeason 2");
            Control<QPushButton>(f, "btnSave")->click();
        };
        const auto quote = [](const QString& mode, const QString& id) {
            return [mode, id] {
                QuoteFormMode = mode;
                SelectedQuoteId = id;
            };
        };
        const auto payment = [this](const QString& pay, const QString& resv) {
            return [this, pay, resv] {
                // Looked up when the form opens, so the status is the current one. An empty number
                // for a New payment finds no row, and both values become empty strings. The
                // result's keys are in lower case.
                const QVariantMap p = app.Row("SELECT PayStatus, PayAllocRef FROM qn_PAYMENT WHERE PayNo = :PNo",
                                                        {{"PNo", pay}});
                CurrentView = pay.isEmpty() ? NavCreatePayment : NavManagePayments;
                SelectedPayNo = pay;
                SelectedPayStatus = p.value("paystatus").toString();
                SelectedPayAllocRef = p.value("payallocref").toString();
                SelectedResvNo = resv;
                // Ann's guest number goes with RV-000001, and any other reservation used here is
                // Bob's.
                SelectedGuestNo = resv == "RV-000001" ? "QN-000001" : "QN-000002";
                // Emptied so that a caller recorded by an earlier opening does not affect this
                // one.
                BillCallerTag.clear();
            };
        };
        // An invoice as Change and CheckOut opens it; a new one booked for Bob's stay afresh each time.
        const auto invoice = [this](const QString& resv) {
            return [this, resv] {
                // The bill number is not fixed in the table but found through the reservation at
                // the moment of opening, together with its status then.
                const QVariantMap b = app.Row("SELECT BillNo, BillStatus, BillGuestNoFK FROM qn_BILLHEADER "
                                                        "WHERE BillResvNoFK = :PResv", {{"PResv", resv}});
                CurrentView = NavChangeAndCheckOut;
                SelectedResvNo = resv;
                SelectedBillNo = b.value("billno").toString();
                SelectedBillStatus = b.value("billstatus").toString();
                SelectedGuestNo = b.value("billguestnofk").toString();
            };
        };
        const auto newInvoice = [this] {
            // The lines go first, because they are found through the header that the next
            // statement deletes.
            app.Sql("DELETE FROM QN_BILLLINES WHERE BillLineBillNo IN (SELECT BillNo FROM qn_BILLHEADER WHERE BillResvNoFK = 'RV-000002')");
            app.Sql("DELETE FROM qn_BILLHEADER WHERE BillResvNoFK = 'RV-000002'");
            // With the invoice gone and this flag back to N, the reading of a form never opened
            // and the one after the first record start from the same data. The stay remains
            // Checked-In from here on, not Confirmed as it was seeded.
            app.Sql("UPDATE qn_RESERVA SET ResvBillCreated = 'N', ResvStatus = 'Checked-In' WHERE ResvNo = 'RV-000002'");
            CurrentView = NavCreateBill;
            SelectedResvNo = "RV-000002";
            SelectedGuestNo = "QN-000002";
            SelectedBillStatus.clear();
        };
        const auto sundry = [](const QString& bill) {
            return [bill] {
                // An empty bill number means a new sale, which is opened from a different view
                // than an existing one.
                CurrentView = bill.isEmpty() ? NavCreateSundryBill : NavSundryBillAdmin;
                SelectedBillNo = bill;
                SelectedSundryBillStatus = QStringLiteral("Open");
            };
        };
        // A dialog of a list: Change on the first row, then New and Change on the other.
        const auto listed = [](const char* list, int tab, const char* grid, const QString& first, const QString& other,
                               const char* change, const char* add) {
            QList<TOpening> then;
            // A list without an add button gets no New opening. Set and Do stay empty, as the
            // list's own button prepares the dialog.
            if (add)
                then << TOpening{"New", {}, {}, fromList(list, tab, grid, QString(), add)};
            // Appended last on purpose, since the test takes the last opening as its control
            // record.
            then << TOpening{"another entry", {}, {}, fromList(list, tab, grid, other, change)};
            return std::pair{TOpening{"an entry", {}, {}, fromList(list, tab, grid, first, change)}, then};
        };
        QList<TFormRow> lists;
        // The tuples in this list must have exactly one type. That works because remake returns
        // the same std::function type for each form, and it is why the missing button of
        // frmSetupGuestType is cast to const char* instead of being written as a bare nullptr.
        for (const auto& [form, make, list, tab, grid, first, other, change, add] :
             {std::tuple{"frmSetupServiceDetails", remake(frmSetupServiceDetails), "frmSetupServices", 1, "grdSetupServices", "Beer",
                         "Accommodation", "btnChangeService", "btnAddService"},
              std::tuple{"frmServiceIDDetails", remake(frmServiceIDDetails), "frmSetupServices", 0, "grdServiceGroup", "Bar", "Spa",
                         "btnChangeServiceID", "btnAddServiceID"},
              std::tuple{"frmSetupTaxRateDetails", remake(frmSetupTaxRateDetails), "frmSetupTaxRates", 0, "grdSetUpTaxRates", "VAT",
                         "ZERO", "btnChangeTaxRate", "btnAddTaxRate"},
              std::tuple{"frmCurrDetails", remake(frmCurrDetails), "frmSetUpCurrency", -1, "grdCurrency", "Euro", "Pound",
                         "btnChangeCurrency", "btnNewCurrency"},
              std::tuple{"frmSetUpRoomType", remake(frmSetUpRoomType), "frmSetupRooms", 0, "grdRoomType", "Double", "Family",
                         "btnChangeRoomType", "btnAddRoomType"},
              std::tuple{"frmSetupResSource", remake(frmSetupResSource), "frmSetupReservation", 0, "grdSetupResSource", "ResSource 1",
                         "ResSource 2", "btnResSourceChange", "btnResSourceAdd"},
              std::tuple{"frmSetupResType", remake(frmSetupResType), "frmSetupReservation", 1, "grdSetUpResType", "ResType 1",
                         "ResType 2", "btnResTypeChange", "btnResTypeAdd"},
              std::tuple{"frmSetupResSeasons", remake(frmSetupResSeasons), "frmSetupReservation", 2, "grdSetupSeasons", "ResSeason 1",
                         "ResSeason 2", "btnResSeasonChange", "btnResSeasonAdd"},
              std::tuple{"frmSetupGuestType", remake(frmSetupGuestType), "frmSetupQuendles", 0, "grdGuestType", "GuestType 1",
                         "GuestType 2", "btnGuestTypeChange", static_cast<const char*>(nullptr)},
              std::tuple{"frmSetupGuestTitle", remake(frmSetupGuestTitle), "frmSetupQuendles", 1, "grdGuestTitle", "GuestTitle 1",
                         "GuestTitle 2", "btnGuestTitleChange", "btnGuestTitleAdd"},
              std::tuple{"frmSetupGuestNation", remake(frmSetupGuestNation), "frmSetupQuendles", 2, "grdGuestNation", "GuestNat 1",
                         "GuestNat 2", "bntGuestNationChange", "btnGuestNationAdd"},
              std::tuple{"frmSetupPaymentMethod", remake(frmSetupPaymentMethod), "frmSetupPayment", 0, "grdPayMethod", "Cash",
                         "Transfer", "btnChangePaymentMethod", "btnAddPaymentMethod"},
              std::tuple{"frmSetupCardTypes", remake(frmSetupCardTypes), "frmSetupPayment", 1, "grdCardType", "Visa", "Amex",
                         "btnChangeCardType", "btnAddCardType"}}) {
            // The first text is the row clicked for the first record, and the second the one
            // clicked for the control record.
            const auto [opening, then] = listed(list, tab, grid, first, other, change, add);
            lists << TFormRow{form, make, opening, then};
        }
        // A split invoice as Ann's open invoice opens it: Edit on a split of its list, or a new one
        // for a room of its group list (confirmed; the payment details it asks first cancelled).
        const auto split = [invoice](int row) {
            return [invoice, row] {
                // The first pair of brackets builds the function and the second runs it, so the
                // globals point at Ann's invoice before its form is shown.
                invoice("RV-000001")();
                frmCreateBill->show();
                QTest::keyClicks(Control<QLineEdit>(frmCreateBill, "edtBillUserId"), "U1");
                // Row 0 stands for a new split; 1 and 2 are rows of the split list, where the
                // seeded BL-000005 and BL-000006 are.
                if (row == 0) {
                    // The grid's right-click handler is called directly and the menu's action
                    // triggered after it, so the form knows the row and no popup menu has to be
                    // opened and clicked.
                    frmCreateBill->grdGroupListRightClick(1, 1);
                    Control<QAction>(frmCreateBill, "CreateSplitBill1")->trigger();
                } else {
                    frmCreateBill->grdSplitBillRightClick(1, row);
                    Control<QAction>(frmCreateBill, "popEditSplitBill")->trigger();
                }
                // Reached once the split dialog has been read and closed; hiding the invoice
                // leaves the screen as it was before.
                frmCreateBill->hide();
            };
        };
        const auto sundryPayment = [](const QString& pay) {
            return [pay] {
                CurrentView = pay.isEmpty() ? NavCreateSundryBill : NavSundryPayments;
                SelectedPayNo = pay;
                // A fixed text, unlike the look-up for reservation payments, because seed
                // allocates both of these payments in full.
                SelectedPayStatus = QStringLiteral("Allocated");
                SelectedPayAllocRef = QStringLiteral("SUNBL");
            };
        };
        // A template picked in the letters list with a double click, or a new one begun.
        const auto letter = [](const QString& id) {
            // Used as the Do step, since the template is chosen inside the dialog that is being
            // tested and not by whoever opens it.
            return [id](QWidget* f) {
                if (id.isEmpty()) {
                    Control<QPushButton>(f, "btnNewLetter")->click();
                    return;
                }
                auto* g = Control<TDataGrid>(f, "grdConfLetters");
                for (int r = 1; r <= g->RowCount(); ++r)
                    for (int c = 1; c < g->ColumnCount(); ++c)
                        if (g->Cells(c, r).trimmed() == id) {
                            // Grid row r is model row r - 1, as in fromList.
                            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r - 1, c)).center());
                            return;
                        }
                // Leaves this function alone and not the test; the failure is recorded and the
                // form is still read and closed.
                QFAIL(qPrintable("no letter " + id));
            };
        };
        // The first reply confirms the new split and the rest are No. The single inner form is the
        // payment details dialog, which is closed before the split invoice appears.
        TOpening newSplit{"New", {}, {}, split(0), {mrYes, mrNo, mrNo, mrNo}, 1};
        // A form may have several rows, one for each kind of first record: frmNewReservation is
        // tried after a closed and after a cancelled reservation. The rows ending in true save a
        // new entry first and have New as their single follow-up.
        return lists + QList<TFormRow>{
            {"frmSundryPayment", remake(frmSundryPayment),
             {"a payment of a sale", sundryPayment("PAY-000003")},
             {{"New", sundryPayment(QString())}, {"another payment", sundryPayment("PAY-000004")}}},
            {"frmLetters", remake(frmLetters),
             {"a template", [] {}, letter("CONF")},
             {{"New", [] {}, letter(QString())}, {"another template", [] {}, letter("THANKS")}}},
            {"frmSplitBill", remake(frmSplitBill),
             {"a split invoice with lines", {}, {}, split(1)},
             {newSplit, {"another split invoice", {}, {}, split(2)}}},
            {"frmQuote", remake(frmQuote),
             {"a quotation with lines", quote("ViewQuote", "QT-000001")},
             {{"New", quote("NewQuote", QString())}, {"another quotation", quote("ViewQuote", "QT-000002")}}},
            {"frmEnterPayment", remake(frmEnterPayment),
             {"a deposit", payment("PAY-000001", "RV-000001")},
             {{"New", payment(QString(), "RV-000002")}, {"another payment", payment("PAY-000002", "RV-000001")}}},
            {"frmCreateBill", remake(frmCreateBill),
             {"an invoice with lines and a payment", invoice("RV-000001")},
             {{"New", newInvoice}, {"another invoice", invoice("RV-000003")}}},
            {"frmSundryBill", remake(frmSundryBill),
             {"a sale with two lines", sundry("BL-000003")},
             {{"New", sundry(QString())}, {"another sale", sundry("BL-000004")}}},
            {"frmNewReservation", remake(frmNewReservation),
             {"a closed reservation with two rooms", resv("Change", "RV-000001")},
             {{"New", resv("New", QString())}, {"another reservation", resv("Change", "RV-000002")}}},
            {"frmNewReservation", remake(frmNewReservation),
             {"a cancelled reservation", resv("Change", "RV-000004")},
             {{"New", resv("New", QString())}, {"another reservation", resv("Change", "RV-000002")}}},
            {"frmCreateQuendle", remake(frmCreateQuendle),
             {"a guest with stays", guest("Change", "QN-000001")},
             {{"New", guest("New", QString())}, {"another guest", guest("Change", "QN-000002")}}},
            {"frmSetupRoomDetails", remake(frmSetupRoomDetails),
             {"a room", room("UPDATE", "201")},
             {{"New", room("CREATE", QString())}, {"another room", room("UPDATE", "101")}}},
            {"frmSetupRoomDetails", remake(frmSetupRoomDetails),
             {"a new room saved", room("CREATE", QString()), typeRoom},
             {{"New", room("CREATE", QString())}},
             true},
            {"frmSetupRoomRates", remake(frmSetupRoomRates),
             {"a rate", rate("UPDATE", "STD")},
             {{"New", rate("CREATE", QString())}, {"another rate", rate("UPDATE", "FAM")}}},
            {"frmSetupRoomRates", remake(frmSetupRoomRates),
             {"a new rate saved", rate("CREATE", QString()), typeRate},
             {{"New", rate("CREATE", QString())}},
             true},
            {"frmAgentDetails", remake(frmAgentDetails),
             {"an agent", agent("UPDATE", "{TA-1}")},
             {{"New", agent("CREATE", QString())}, {"another agent", agent("UPDATE", "{TA-2}")}}},
            {"frmUserDetails", remake(frmUserDetails),
             {"a clerk", clerk("ChangeUserId", "U1")},
             {{"New", clerk("NewUserId", QString())}, {"another clerk", clerk("ChangeUserId", "U2")}}},
        };
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        // The program has to be running before seed, whose statements go through app, and before
        // rows, whose helpers refer to its forms.
        app.Start();
        seed();
    }
    void cleanupTestCase() { app.Stop(); }

    // Makes one test row for each follow-up opening, titled for example "frmSundryPayment: a
    // payment of a sale, then another payment".
    void nothingOfTheFirstRecordRemains_data()
    {
        QTest::addColumn<int>("index");
        const QList<TFormRow> all = rows();
        // Row and opening are packed into one number. The thirteen list dialogs take rows 0 to 12,
        // so 1301 is row 13, frmSundryPayment, with opening 1, the other payment. This holds while
        // a row has fewer than 100 openings.
        for (int i = 0; i < all.size(); ++i)
            for (int j = 0; j < all[i].Then.size(); ++j)
                QTest::addRow("%s: %s, then %s", qPrintable(all[i].Form), qPrintable(all[i].First.Label),
                              qPrintable(all[i].Then[j].Label))
                    << i * 100 + j;
    }
    // Compares up to four readings: the follow-up on a form never opened, the control record on a
    // form never opened, the first record, and the follow-up on that same instance. A value is
    // reported when it can only have come from the first record.
    void nothingOfTheFirstRecordRemains()
    {
        QFETCH(int, index);
        // The table is rebuilt because only the number travels through the test data. The row is a
        // copy that lives to the end of the test, which keeps the reference to its opening valid.
        const TFormRow row = rows()[index / 100];
        const TOpening& then = row.Then[index % 100];
        row.Remake();
        const TFormState fresh = showAndRead(row.Form, then);
        QStringList kept;
        if (row.StaysOpen) {
            // The save leaves the dialog open: the next entry starts as a New opening does.
            row.Remake();
            const TFormState next = showAndRead(row.Form, row.First);
            // Stricter than the comparison below: any difference from a New opening counts,
            // whatever the first entry held. A control missing from the second reading counts as
            // empty text.
            for (auto it = fresh.begin(); it != fresh.end(); ++it)
                if (next.value(it.key()) != it.value())
                    kept << QStringLiteral("%1 \"%2\" (a New opening: \"%3\")").arg(it.key(), next.value(it.key()), it.value());
            QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QLatin1String(" | "))));
            return;
        }
        // What another record shows too (the lists of rooms and services, the tax rates) is no
        // leftover of the first.
        const TOpening& other = row.Then.last();
        row.Remake();
        // When the opening under test is itself the last one, the address comparison notices it
        // and the reading already made is used again.
        const TFormState otherFresh = &other == &then ? fresh : showAndRead(row.Form, other);
        row.Remake();
        // No Remake between this reading and the next: both must use the same instance, or nothing
        // could be left over.
        const TFormState first = showAndRead(row.Form, row.First);
        const TFormState second = showAndRead(row.Form, then);
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            const QString now = second.value(it.key());
            // The default is a character no control is expected to show, so a control absent from
            // the first reading is not mistaken for an empty one that stayed empty.
            const QString firstShowed = first.value(it.key(), QStringLiteral("\x01"));
            // Reported when the value differs from a fresh form, equals the first record's, and is
            // not what the control record shows too. If an agent's city reads "Durban" on New
            // after Sun Tours, is blank on a fresh form and blank for Sea Trips, it is a leftover.
            // A count of 3 rooms that both records show is not. When the follow-up is the control
            // record itself, the third condition adds nothing to the first two.
            if (now != it.value() && now == firstShowed && firstShowed != otherFresh.value(it.key()))
                kept << QStringLiteral("%1 \"%2\" (never opened: \"%3\")").arg(it.key(), now, it.value());
        }
        // The leftovers are collected first and reported together, so one failure names each
        // control concerned.
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QLatin1String(" | "))));
    }
};

// Creates the QApplication before the test object, so the TProgramStart member is constructed with
// an application already in place.
QTEST_MAIN(TestSecondOpening)
#include "tst_secondopening.moc"
