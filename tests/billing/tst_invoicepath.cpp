// The reservation invoice as a clerk uses it: from the explorer's Create Bill through the payment
// details to the invoice, a charge added and reversed, the balance settled and the check-out; and
// the check-out and cancel rules of an open invoice as one table. One program start-up serves all.
#include "FormControls.h"
#include "BillAddItems.h"
#include "BillLines.h"
#include "BillPage.h"
#include "BillRemoveItems.h"
#include "CanvasDocument.h"
#include "CreateBill.h"
#include "DataGrid.h"
#include "FinalizeResvBill.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "InvoiceBooking.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "Money.h"
#include "PdfText.h"
#include "ProgramPath.h"
#include "Quendles.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "StartUp.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace {

// Read once, so the departure dates of all the tests count from the same day.
const QDate kToday = QDate::currentDate();

} // namespace

// Drives the real forms against a real database. Each test adds its own reservations and cleanup
// removes them. Dialogs are answered by a TModalScript and messages by a TMessageScript, both set
// up before the click that opens them.
class TestInvoicePath : public QObject {
    Q_OBJECT
    TProgramStart app;
    // References into app, for short names in the tests. They must stay declared after app, since
    // members are initialised in the order of declaration.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    QTemporaryDir& folder = app.folder;


    // Stores a checked-in, not yet billed stay of one night for two adults, arriving the day
    // before it departs. The total is a QVariant so that a test can store NULL, which differs from
    // a stored 0.00.
    void addReservation(const QString& no, QDate departs, const QString& dayUse = "N", const QString& guest = "QN-000001",
                        const QVariant& total = 100)
    {
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvDate, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
            "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights, ResvBillAddressInd) "
            "VALUES (:PNo, :PArrive, :PGuest, 'Checked-In', :PTotal, '{SERV-ROOM}', 'ZERO', 'N', :PArrive, :PDepart, :PDayUse, 2, 0, 1, 'G')",
            {{"PNo", no}, {"PArrive", QDateTime(departs.addDays(-1), QTime(0, 0))}, {"PDepart", QDateTime(departs, QTime(0, 0))},
             {"PDayUse", dayUse}, {"PGuest", guest}, {"PTotal", total}});
    }

    // The reservation's row of the explorer's Create Bill, right-clicked as the clerk picks it.
    void pickForCreateBill(const QString& resv)
    {
        SelectView(NavCreateBill);
        TDataGrid* grid = Control<TDataGrid>(frmMainForm, "grdMainGrid");
        const int resvRow = GridRowOf(grid, "ResvNo", resv);
        QVERIFY(resvRow > 0);
        // GridRowOf counts rows from 1 and the model from 0, hence resvRow - 1. The click goes to
        // the viewport because visualRect is given in its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(resvRow - 1, 1)).center());
        QCOMPARE(SelectedResvNo, resv);
    }

    // What the invoice form shows or holds of a reservation or a bill, as name=value: empty when it
    // shows no invoice.
    static QStringList shownOfAnInvoice(TfrmCreateBill* f)
    {
        QStringList left;
        for (const char* label : {"lblResNoV", "lblBillNoV", "lblResvDateV", "lblDurationFromV", "lblDurationToV", "lblRoomNumberV",
                                  "lblBillSentToV", "lblPersonsV", "lblStatusV"})
            if (!Control<QLabel>(f, label)->text().isEmpty())
                left << QString(label) + "=" + Control<QLabel>(f, label)->text();
        if (!Control<QPlainTextEdit>(f, "memNameAddress")->toPlainText().trimmed().isEmpty())
            left << "memNameAddress=" + Control<QPlainTextEdit>(f, "memNameAddress")->toPlainText();
        // Compared by value and not by text, as an empty money box may still show a formatted
        // zero.
        for (const char* box : {"edtResvTotal", "edtServiceCharge"})
            if (Control<TMoneyEdit>(f, box)->Value() != 0)
                left << QString(box) + "=" + Control<TMoneyEdit>(f, box)->text();
        if (const int n = Control<TDataGrid>(f, "grdBillLines")->RowCount())
            left << "grdBillLines=" + QString::number(n);
        // Values kept behind the labels count as well: a form that looks empty but still holds the
        // other reservation's number would work on that one at the next click.
        for (const auto& [name, value] : {std::pair{"BillResvNo", BillResvNo}, std::pair{"CurBillResvNo", CurBillResvNo},
                                          std::pair{"InvoiceBillNo", f->InvoiceBillNo}})
            if (!value.isEmpty())
                left << QString(name) + "=" + value;
        if (ResvTotalForBill != 0)
            left << "ResvTotalForBill=" + QString::number(ResvTotalForBill);
        // An enabled Add button means that lines could still be posted, even where no label shows
        // an invoice.
        if (Control<QPushButton>(f, "btnAddItem")->isEnabled())
            left << "btnAddItem enabled";
        return left;
    }

    // New Bill on the picked row: the payment details accepted, then seen on the invoice as it
    // shows. What the clerk was told.
    QStringList createPickedBill(const std::function<void(TfrmCreateBill*)>& seen)
    {
        TMessageScript messages;
        TModalScript modal;
        // The handlers are used up in the order in which dialogs open: the payment details first,
        // then the invoice.
        modal.Then([](QDialog* payDetails) { payDetails->accept(); });
        modal.Then([&](QDialog*) { seen(frmCreateBill); });
        Control<QAction>(frmMainForm, "NewBill")->trigger();
        // QCOMPARE contains a plain return, which does not compile in a function that returns a
        // list. The lambda gives it a void function to leave. Both forms must appear even when the
        // booking is refused.
        [&] { QCOMPARE(modal.ShownNames(), QStringList({"frmPaymentMethod", "frmCreateBill"})); }();
        return messages.Texts();
    }

    // The payment form's allocation, standing in for it: the payment and its line on the bill.
    void allocatePayment(const QString& payNo, const QString& resv, const QString& bill, double amount)
    {
        app.Sql("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayAmount, PayStatus) VALUES (:PNo, :PResv, :PAmount, 'Unallocated')",
            {{"PNo", payNo}, {"PResv", resv}, {"PAmount", amount}});
        AllocateOnBill(payNo, bill, amount);
    }

    // An open invoice of a new reservation, shown as the explorer's Change and CheckOut shows it.
    void showInvoice(const QString& resv, QDate departs, const QString& dayUse)
    {
        addReservation(resv, departs, dayUse);
        QVERIFY(!BookInvoice(resv).isEmpty());
        ShowOpenInvoice(resv);
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        app.AddClerkAndRoomService();
        app.AddBeer();
        app.AddGuest();
        // A credit service (ServDC 'C') beside the beer, which is a charge: the sign test needs
        // one of each kind.
        app.Sql("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
            "VALUES ('{SERV-VOUCHER}', '{GRP-1}', 'VAT', 'Voucher', 20, 'C')");
    }
    void cleanupTestCase() { app.Stop(); }
    // Runs after each test and each data row, also after a failed one, so that no bill or
    // reservation reaches the next.
    void cleanup()
    {
        // The form exists only once a test has opened it. It is hidden before its tables are
        // emptied, so it does not stay up over rows that are gone.
        if (frmCreateBill)
            frmCreateBill->hide();
        for (const char* table : {"QN_BILLLINES", "qn_BILLHEADER", "qn_PAYMENT", "qn_RESERVA", "QN_SHIFTAUDIT", "QN_ROOMALLOC"})
            app.Sql(QString("DELETE FROM %1").arg(table));
        // The guest QN-000001 is added once in initTestCase and shared by the tests, so a test
        // that deletes this guest has to put it back itself.
        app.Sql("DELETE FROM qn_GUESTS WHERE GuestNo <> 'QN-000001'");
        // Some tests change the tax rule, and a failed check leaves them before their own reset.
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'Y'");
    }

    void aStayIsBilledChargedReversedSettledAndCheckedOut()
    {
        // Departs today, which the check-out at the end requires of a stay that is not day use.
        addReservation("RV-000001", kToday);
        pickForCreateBill("RV-000001");
        // Kept for the last check: after the check-out the same grid must have lost the row.
        TDataGrid* grid = Control<TDataGrid>(frmMainForm, "grdMainGrid");

        TMessageScript messages;
        // Four dialogs are scripted before the first one opens. The last two open from inside the
        // second handler, when it clicks Add and Remove, so their handlers run nested while the
        // invoice is still up.
        TModalScript modal;
        // Filled at the end of the invoice's handler. A failed check inside a handler leaves only
        // that handler, and these then stay empty and fail the comparisons after the trigger too.
        QString status, balance;
        modal.Then([](QDialog* payDetails) { payDetails->accept(); });
        modal.Then([&](QDialog*) {
            TfrmCreateBill* f = frmCreateBill;
            QCOMPARE(f->windowTitle(), QString("New Bill"));
            // The first bill booked in this run, so it takes the first number.
            QCOMPARE(Control<QLabel>(f, "lblBillNoV")->text(), QString("BL-000001"));
            QCOMPARE(Control<QPlainTextEdit>(f, "memNameAddress")->toPlainText(), QString(" Ann Smith\n1 Long Street\n8001  Cape Town"));
            QCOMPARE(Control<TDataGrid>(f, "grdBillLines")->RowCount(), 1);
            // The user id is typed before the charge because it is stored with the line, as the
            // query at the end checks.
            QTest::keyClicks(Control<QLineEdit>(f, "edtBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            QCOMPARE(Control<TDataGrid>(f, "grdBillLines")->RowCount(), 2);
            // The stay of 100 plus two beers at 30.00: 100 + 60 = 160.
            QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 160.0);
            // The beer is picked with a right click and reversed.
            const int beer = GridRowOf(Control<TDataGrid>(f, "grdBillLines"), "BillLineServDesc", "Beer");
            QVERIFY(beer > 0);
            // Called directly with a column and a row as the grid counts them. It picks the line
            // that the remove action then works on.
            f->grdBillLinesRightClick(3, beer);
            Control<QAction>(f, "popRemoveItem")->trigger();
            // A reversal adds a line and deletes none: the stay, the beer and its counter-entry
            // make three, and the charges fall from 160 back to 100.
            QCOMPARE(Control<TDataGrid>(f, "grdBillLines")->RowCount(), 3);
            QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 100.0);
            allocatePayment("PAY-000001", "RV-000001", "BL-000001", 100);
            // The payment was written behind the form's back. Without this reload the form would
            // still hold the open balance of 100 when Check Out is clicked.
            f->RefreshInvoiceLines();
            QCOMPARE(FooterOf(Control<TDataGrid>(f, "grdBillLines"), kLineBalanceField), 0.0);
            QTest::mouseClick(Control<QPushButton>(f, "btnCheckOut"), Qt::LeftButton);
            status = Control<QLabel>(f, "lblStatusV")->text();
            balance = QString::number(FooterOf(Control<TDataGrid>(f, "grdBillLines"), kLineBalanceField));
            QVERIFY(!Control<QPushButton>(f, "btnAddItem")->isEnabled());
        });
        modal.Then([&](QDialog* add) {
            auto* f = static_cast<TfrmBillAddItems*>(add);
            const int item = GridRowOf(Control<TDataGrid>(f, "grdAddItem"), "ServDesc", "Beer");
            QVERIFY(item > 0);
            f->grdAddItemClick(2, item);
            // The tax for one beer, before the quantity is changed: 30 x 15 / 115 = 3.91.
            QCOMPARE(Control<QLineEdit>(f, "edtTaxAmount")->text(), QString("3.91"));
            Control<QLineEdit>(f, "edtQuantity")->setText("2");
            QTest::mouseClick(Control<QPushButton>(f, "btnOK"), Qt::LeftButton);
            // An item that was posted is cleared from the dialog, which leaves it ready for the
            // next one.
            QCOMPARE(Control<QLineEdit>(f, "edtAddItem")->text(), QString());
        });
        modal.Then([](QDialog* remove) {
            auto* f = static_cast<TfrmBillRemoveItems*>(remove);
            QCOMPARE(Control<QLineEdit>(f, "edtItem")->text(), QString("Beer"));
            QCOMPARE(Control<QLineEdit>(f, "edtTotalAmount")->text(), QString("60.00"));
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
        });
        Control<QAction>(frmMainForm, "NewBill")->trigger();
        QCOMPARE(modal.ShownNames(), QStringList({"frmPaymentMethod", "frmCreateBill", "frmBillAddItems", "frmBillRemoveItems"}));
        QCOMPARE(status, QString("Paid"));
        QCOMPARE(balance, QString("0"));
        QStringList asked = messages.Texts();
        // One question for the reversal and one for the check-out. A third text would mean that
        // some step was refused or warned about.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], MsgConfirmRemoveItem);
        QVERIFY(asked[1].startsWith("CHECK: \rHave all freePOS items been charged?\rHas the RESV amount 100.00 been billed?"));
        QCOMPARE(app.Row("SELECT BillStatus FROM qn_BILLHEADER").value("billstatus").toString(), QString("Paid"));
        QCOMPARE(app.Row("SELECT ResvStatus FROM qn_RESERVA").value("resvstatus").toString(), QString("Checked-Out"));
        // The stay, the beer, its reversal and the payment: all four stay on record.
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM QN_BILLLINES").value("n").toInt(), 4);
        QCOMPARE(app.Row("SELECT BillLineShiftUser FROM QN_BILLLINES WHERE BillLineServDesc = 'Beer' AND BillLineDC = 'D'")
                     .value("billlineshiftuser")
                     .toString(),
                 QString("U1"));
        // The explorer's Create Bill no longer lists the reservation.
        QCOMPARE(GridRowOf(grid, "ResvNo", "RV-000001"), -1);
    }

    // A stay whose rooms are held but whose total was never stored is not invoiced at 0.00: the
    // clerk is told how to store it and nothing is booked. A free stay (rooms at rate 0, 0.00
    // stored) is invoiced at 0.00.
    void aStayWithRoomsIsInvoicedFromItsStoredTotalOnly_data()
    {
        // Typed as QVariant so that one column can hold both a NULL and a stored 0.00, the
        // difference this test is about.
        QTest::addColumn<QVariant>("total"); // stored
        QTest::addColumn<double>("rate");    // the room's, per adult and night
        QTest::addColumn<bool>("invoiced");
        // A QVariant made from a type alone is null and reaches the database as NULL. The room
        // would come to 2 adults x 50 = 100 for the night, yet that figure must not be used
        // silently.
        QTest::newRow("rooms, no stored total") << QVariant(QMetaType(QMetaType::Double)) << 50.0 << false;
        QTest::newRow("free stay") << QVariant(0.0) << 0.0 << true;
    }
    void aStayWithRoomsIsInvoicedFromItsStoredTotalOnly()
    {
        QFETCH(QVariant, total);
        QFETCH(double, rate);
        QFETCH(bool, invoiced);
        addReservation("RV-000012", kToday.addDays(1), "N", "QN-000001", total);
        // The room must be held before New Bill is triggered: it is the held room that makes a
        // missing total suspicious.
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, AllocGuestName) "
                "VALUES ('RV-000012', '101', 2, 0, :PRate, 0, 'Ann Smith')",
                {{"PRate", rate}});
        pickForCreateBill("RV-000012");
        QString billNo;
        // Starts at -1 so that a handler that did not run cannot pass for an invoice with no
        // lines.
        int lines = -1;
        bool editable = false;
        const QStringList told = createPickedBill([&](TfrmCreateBill* f) {
            billNo = Control<QLabel>(f, "lblBillNoV")->text();
            lines = Control<TDataGrid>(f, "grdBillLines")->RowCount();
            editable = Control<QPushButton>(f, "btnAddItem")->isEnabled();
        });
        QCOMPARE(told.join(" | "), invoiced ? QString() : StayWithoutTotalText("RV-000012"));
        QCOMPARE(billNo.isEmpty(), !invoiced);
        // Covers both cases: when nothing was booked the query gives no row, and its empty text
        // equals the empty label.
        QCOMPARE(billNo, app.Row("SELECT BillNo FROM qn_BILLHEADER").value("billno").toString());
        QCOMPARE(lines, invoiced ? 1 : 0);
        QCOMPARE(editable, invoiced);
        QCOMPARE(app.Count("qn_BILLHEADER"), invoiced ? 1 : 0);
        // The free stay still gets its accommodation line, at 0.00, so the bill is not empty.
        QCOMPARE(app.Count("QN_BILLLINES WHERE BillLineServDesc = 'Accommodation' AND BillLineTotalAmount = 0"), invoiced ? 1 : 0);
        QCOMPARE(app.Count("QN_BILLLINES"), invoiced ? 1 : 0);
        QCOMPARE(app.Row("SELECT ResvBillCreated FROM qn_RESERVA").value("resvbillcreated").toString(), QString(invoiced ? "Y" : "N"));
    }

    // Create Bill on a reservation another desk deleted after the list showed it, following another
    // reservation's invoice or its refused create: the clerk is told, nothing is stored, and the
    // form shows nothing of the other reservation.
    void aReservationDeletedElsewhereIsNotInvoiced_data()
    {
        QTest::addColumn<bool>("firstInvoiced"); // RV-000001's create, before
        QTest::newRow("after an invoice") << true;
        QTest::newRow("after a refused create") << false;
    }
    // Leaves the invoice form with a history from RV-000001 and then asks it for a reservation
    // that is gone. Either kind of history, a booked bill or a refusal, could leave values behind.
    void aReservationDeletedElsewhereIsNotInvoiced()
    {
        QFETCH(bool, firstInvoiced);
        app.Sql("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestCity) VALUES ('QN-000002', 'Ben', 'Jones', 'Durban')");
        addReservation("RV-000001", kToday.addDays(1));
        // Another guest and another total than RV-000001, so the two stays cannot be mistaken for
        // each other.
        addReservation("RV-000002", kToday.addDays(2), "N", "QN-000002", 300);
        // A tax rule that is neither Y nor N makes the booking refuse, which gives the second data
        // row its failed first create.
        if (!firstInvoiced)
            app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'X'"); // the booking refuses, for the moment
        pickForCreateBill("RV-000001");
        QString first;
        createPickedBill([&](TfrmCreateBill* f) { first = Control<QLabel>(f, "lblBillNoV")->text(); });
        QCOMPARE(first.isEmpty(), !firstInvoiced);
        // Put right before the second create, so that the missing reservation is the only reason
        // left to refuse it.
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'Y'");
        // Counted after the first create, which may or may not have booked: the second must add
        // nothing to either figure.
        const int headers = app.Count("qn_BILLHEADER"), lines = app.Count("QN_BILLLINES");

        pickForCreateBill("RV-000002");
        // Deleted between the pick and the create. Earlier, the row would not be in the list to
        // click; later, the bill would already be booked.
        app.Sql("DELETE FROM qn_RESERVA WHERE ResvNo = 'RV-000002'");
        QStringList left;
        const QStringList told = createPickedBill([&](TfrmCreateBill* f) { left = shownOfAnInvoice(f); });
        QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
        QCOMPARE(told.join(" | "), QString("Reservation RV-000002 was not found: it may have been deleted at another desk."));
        QCOMPARE(app.Count("qn_BILLHEADER"), headers);
        QCOMPARE(app.Count("QN_BILLLINES"), lines);
        // The first reservation's flag must be as its own create left it, untouched by the failed
        // second one.
        QCOMPARE(app.Row("SELECT ResvBillCreated FROM qn_RESERVA WHERE ResvNo = 'RV-000001'").value("resvbillcreated").toString(),
                 QString(firstInvoiced ? "Y" : "N"));
    }

    // "Bill Accounting" (or a double click in Change and CheckOut) opens the picked bill as "Change
    // Bill"; the invoice shown from elsewhere in that view keeps "Change and CheckOut".
    void billAccountingOpensTheBillAsChangeBill()
    {
        addReservation("RV-000001", kToday.addDays(1));
        // Booked without the form, so that the first opening of this bill is the one under test.
        const QString bill = BookInvoice("RV-000001");
        QVERIFY(!bill.isEmpty());
        SelectView(NavChangeAndCheckOut);
        // The bill as a click in the list picks it.
        SelectedBillNo = bill;
        SelectedBillStatus = "Open";
        SelectedResvNo = "RV-000001";
        SelectedGuestNo = "QN-000001";
        TMessageScript messages;
        TModalScript modal;
        QString title, shownBill;
        modal.Then([&](QDialog* d) {
            title = d->windowTitle();
            shownBill = Control<QLabel>(frmCreateBill, "lblBillNoV")->text();
            // Closes the dialog so that the trigger below returns. The title and the number were
            // copied before, as the form is used again further down.
            d->reject();
        });
        Control<QAction>(frmMainForm, "ChangeBill")->trigger();
        QCOMPARE(modal.ShownNames(), QStringList{"frmCreateBill"});
        QCOMPARE(title, QString("Change Bill"));
        QCOMPARE(shownBill, bill);
        frmCreateBill->hide();
        // The same bill in the same view, but not opened through the action: the title must change
        // back and not keep "Change Bill".
        ShowOpenInvoice("RV-000001");
        QCOMPARE(frmCreateBill->windowTitle(), QString("Change and CheckOut"));
    }

    // The invoice of a guest another desk deleted says the guest was not found, and shows no
    // other invoice's guest in its place.
    void anInvoiceWhoseGuestWasDeletedElsewhereSaysSo()
    {
        addReservation("RV-000001", kToday.addDays(1));
        QVERIFY(!BookInvoice("RV-000001").isEmpty());
        // Deleted after the booking, so the bill exists and still refers to a guest who is gone.
        app.Sql("DELETE FROM qn_GUESTS WHERE GuestNo = 'QN-000001'");
        TMessageScript messages;
        ShowOpenInvoice("RV-000001");
        // Put back before the checks. A failed QCOMPARE leaves the function, and the tests after
        // it would then be without their guest.
        app.AddGuest();
        QCOMPARE(messages.Texts(), QStringList{"Guest QN-000001 was not found: it may have been deleted at another desk."});
        QCOMPARE(Control<QLabel>(frmCreateBill, "lblGuestNoV")->text(), QString());
        QCOMPARE(Control<QPlainTextEdit>(frmCreateBill, "memNameAddress")->toPlainText().trimmed(), QString());
    }

    // The invoice of a reservation deleted at another desk, opened from the list that still showed
    // it after another invoice was shown: told, and nothing of the other is shown or editable.
    void anInvoiceWhoseReservationWasDeletedElsewhereShowsNoOther()
    {
        // Fills the form with a full invoice first; on an empty form a value wrongly kept could
        // not show.
        showInvoice("RV-000001", kToday.addDays(1), "N");
        addReservation("RV-000002", kToday.addDays(2));
        const QString bill = BookInvoice("RV-000002");
        QVERIFY(!bill.isEmpty());
        frmCreateBill->hide();
        // Lines, header and reservation all go, as if the whole booking had been removed
        // elsewhere, while the number stays known here.
        app.Sql("DELETE FROM QN_BILLLINES WHERE BillLineBillNo = :PNo", {{"PNo", bill}});
        app.Sql("DELETE FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}});
        app.Sql("DELETE FROM qn_RESERVA WHERE ResvNo = 'RV-000002'");
        // Points the selection at the deleted bill, as a click in the outdated list would.
        SelectedBillNo = bill;
        TMessageScript messages;
        ShowOpenInvoice("RV-000002", false);
        const QStringList left = shownOfAnInvoice(frmCreateBill);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
        QCOMPARE(messages.Texts().join(" | "), QString("Reservation RV-000002 was not found: it may have been deleted at another desk."));
    }

    // Goes from rows in the database through the form and the print button to the text of the PDF.
    // It uses 22 lines, one more than the first page holds, so the page break is seen in the real
    // output.
    void theInvoicePrintsItsLinesOverTwoPagesWithTotalsAndMaskedCard()
    {
        app.Sql("DELETE FROM QN_COMPANY");
        app.Sql("INSERT INTO QN_COMPANY (CompID, CompName, CompOwnerName, CompBankName) VALUES (1, 'Harbour Inn', 'J. Trelawny', 'First Bank')");
        // The letterhead kind that prints the name as text, which can then be found in the PDF.
        app.Sql("UPDATE QN_PARAMS SET ParmLetheadInd = 'S'");
        showInvoice("RV-000003", kToday, "N");
        const QString bill = SelectedBillNo;
        // A number stored before encryption is still read, and shown masked.
        app.Sql("DELETE FROM qn_PAYMETHOD WHERE PayMethodID = '{PM-CARD}'");
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        app.Sql("UPDATE qn_RESERVA SET ResvCreditCardNo = '4111111111111111', ResvPayMethodIdFK = '{PM-CARD}' WHERE ResvNo = 'RV-000003'");
        // 21 charges of 10.00 with 1.30 tax each. With the stay's 100.00 that makes 310.00, and
        // the tax is 21 x 1.30 = 27.30, as the stay adds none.
        for (int i = 1; i <= 21; ++i)
            app.Sql("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineServDesc, BillLineDate, BillLineServPrice, "
                "BillLineQty, BillLineAmount, BillLIneTaxPerc, BillLineTaxAmount, BillLineDC, BillLineTotalAmount, BillLineDateTime) "
                "VALUES (:PId, :PBill, '{SERV-BEER}', :PDesc, :PDate, 10, 1, 10, 15, 1.3, 'D', 10, :PAt)",
                {{"PId", QString("{L-%1}").arg(i)}, {"PBill", bill}, {"PDesc", QString("Minibar %1").arg(i, 2, 10, QChar('0'))},
                 {"PDate", QDateTime(kToday.addDays(-1), QTime(0, 0))}, {"PAt", QDateTime(kToday.addDays(-1), QTime(8, i))}});
        TfrmCreateBill* f = frmCreateBill;
        // The card, the payment method and the lines were stored while the invoice was already
        // open, so its three parts are loaded again. Otherwise it would still show the single line
        // of the stay.
        f->LoadInvoicePaymentDetails();
        f->RefreshInvoiceLines();
        f->LoadInvoiceChargeTotals();
        // Puts TAX in front of the title that both pages are checked for.
        Control<QCheckBox>(f, "chkBillTaxInvoice")->setChecked(true);
        QCOMPARE(Control<QLabel>(f, "lblCreditCardNoV")->text(), QString("************1111"));

        const QString pdf = folder.path() + "/invoice.pdf";
        TModalScript modal;
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        TMessageScript messages;
        QTest::mouseClick(Control<QPushButton>(f, "btnPrint"), Qt::LeftButton);
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(modal.Pending(), 0); // the output choice was shown
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 2);
        // The stay (booked today) first, then the minibar newest first: 21 rows, then one.
        QCOMPARE(pages[0].count("Accommodation"), 1);
        QCOMPARE(pages[0].count("Minibar "), 20);
        QCOMPARE(pages[1].count("Minibar "), 1);
        QVERIFY(pages[1].contains("Minibar 01"));
        QVERIFY(pages[0].indexOf("Minibar 21") < pages[0].indexOf("Minibar 02"));
        for (const QString& page : pages) {
            QVERIFY(page.contains("TAX INVOICE / STATEMENT OF ACCOUNT - " + bill));
            QVERIFY(page.contains("Harbour Inn"));
        }
        QVERIFY(pages[0].contains("Credit Card"));
        QVERIFY(pages[0].contains("************1111"));
        // The full number must not reach the paper: finding the masked form alone would not rule
        // out that both are printed.
        QVERIFY(!pages[0].contains("4111111111111111"));
        QVERIFY(pages[0].contains("Please make payments to"));
        QVERIFY(pages[0].contains("First Bank"));
        QVERIFY(pages[0].contains("E.&O.E."));
        QVERIFY(!pages[1].contains("E.&O.E."));
        QVERIFY(pages[1].contains("Count: 22"));
        // Trimmed because the currency sign may be empty, which would leave a blank at the end
        // that the PDF text need not have.
        QVERIFY(pages[1].contains(("TOTALS " + RegCurrency).trimmed()));
        QVERIFY(pages[1].contains(("Balance " + RegCurrency).trimmed()));
        // Value spent, Total Charges and the balance.
        QCOMPARE(pages[1].count(FormatRegionalNumber(310)), 3);
        QVERIFY(pages[1].contains(FormatRegionalNumber(27.3)));
        // The stored sums were brought up to the lines before the print.
        QCOMPARE(app.Row("SELECT BillTotal FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}}).value("billtotal").toDouble(), 310.0);
        // Reset here because cleanup restores the tax rule but not the letterhead kind.
        app.Sql("UPDATE QN_PARAMS SET ParmLetheadInd = NULL");
    }

    // Prints both grids of one invoice through the preview into a PDF and looks for their titles
    // and footers in its text.
    void theLineAndGroupGridsPrintWithTheirTitles()
    {
        showInvoice("RV-000004", kToday, "N");
        const QString bill = SelectedBillNo;
        TfrmCreateBill* f = frmCreateBill;
        const QString pdf = folder.path() + "/grid.pdf";
        // The expected texts are built once, from the labels of the invoice on screen, before
        // either print starts.
        const struct {
            QAction* action;
            QStringList texts;
        } cases[] = {{Control<QAction>(f, "PrintBillSummary1"), {"Bill Summary - " + bill, "Accommodation", "Service Charges", "Balance"}},
                     {Control<QAction>(f, "PrintGroupList1"),
                      {"RV-000004 Group Booking Accommodation Summary", // the PDF text folds the two blanks
                       "Arrival: " + Control<QLabel>(f, "lblDurationFromV")->text() + " Departure: " +
                           Control<QLabel>(f, "lblDurationToV")->text(),
                       "Reservation Date: "}}};
        for (const auto& c : cases) {
            // Both cases write to the same file. Without the removal a second print that failed
            // would be judged by the first one's text.
            QFile::remove(pdf);
            TModalScript modal;
            QString shown;
            modal.Then([&](QDialog* d) { shown = PrintPreviewToPdf(d, pdf); });
            c.action->trigger();
            QVERIFY(!shown.isEmpty());
            const QString text = PdfPageTexts(pdf, false).join('\n');
            for (const QString& t : c.texts)
                QVERIFY2(text.contains(t), qPrintable(t + " in " + text));
        }
    }

    // The add-line dialog books a credit service negative and refuses figures against the item's kind;
    // a tax rule it cannot read at posting is told once and posts nothing.
    void aLineFromTheAddItemFormTakesTheSignOfItsKind_data()
    {
        QTest::addColumn<QString>("item");
        // Text and not a number, since three things have to be told apart: left alone, cleared,
        // and typed.
        QTest::addColumn<QString>("typedPrice"); // empty: the list price; a blank: the price cleared
        QTest::addColumn<QString>("dc");
        QTest::addColumn<double>("total");       // of the line posted
        QTest::addColumn<QString>("refusal");    // empty when posted
        QTest::addColumn<QString>("gone");       // a table renamed away before OK: the refusal is its error's start
        // The price is listed as a positive 20 and the line is booked as -20: the sign comes from
        // the kind of the item.
        QTest::newRow("credit as listed") << "Voucher" << "" << "C" << -20.0 << "" << "";
        QTest::newRow("charge as listed") << "Beer" << "" << "D" << 30.0 << "" << "";
        // A minus typed for a credit is refused and not applied twice, which would turn the credit
        // into a charge of +20.
        QTest::newRow("credit priced negative") << "Voucher" << "-20.00" << "C" << 0.0 << LineSignText("C") << "";
        QTest::newRow("charge priced negative") << "Beer" << "-30.00" << "D" << 0.0 << LineSignText("D") << "";
        QTest::newRow("price cleared") << "Beer" << " " << "D" << 0.0 << "The value of \"Price\" is empty.\rType a number such as 1,234.50." << "";
        QTest::newRow("tax rule unreadable") << "Beer" << "" << "D" << 0.0 << "Fetch Param  Problem. Details: " << "QN_PARAMS";
    }
    // Posts one item through the dialog and then compares four places: the message, the dialog,
    // the stored line and the totals of the bill.
    void aLineFromTheAddItemFormTakesTheSignOfItsKind()
    {
        QFETCH(QString, item);
        QFETCH(QString, typedPrice);
        QFETCH(QString, dc);
        QFETCH(double, total);
        QFETCH(QString, refusal);
        QFETCH(QString, gone);
        showInvoice("RV-000005", kToday, "N");
        const QString bill = SelectedBillNo;
        TfrmCreateBill* f = frmCreateBill;
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");
        TMessageScript messages;
        TModalScript modal;
        QString kept;
        modal.Then([&](QDialog* add) {
            auto* d = static_cast<TfrmBillAddItems*>(add);
            const int row = GridRowOf(Control<TDataGrid>(d, "grdAddItem"), "ServDesc", item);
            QVERIFY(row > 0);
            d->grdAddItemClick(2, row);
            if (!typedPrice.isEmpty())
                Control<QLineEdit>(d, "edtPrice")->setText(typedPrice);
            // Renamed only around the click on OK. The dialog and its list have loaded by then, so
            // the failure falls on the posting itself. No check stands between the two renames, so
            // the table comes back whatever the click does.
            if (!gone.isEmpty())
                app.Sql("ALTER TABLE " + gone + " RENAME TO QN_AWAY");
            QTest::mouseClick(Control<QPushButton>(d, "btnOK"), Qt::LeftButton);
            if (!gone.isEmpty())
                app.Sql("ALTER TABLE QN_AWAY RENAME TO " + gone);
            // Read before the dialog is rejected: an empty box means posted, the item's name means
            // refused.
            kept = Control<QLineEdit>(d, "edtAddItem")->text();
            d->reject();
        });
        QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
        if (gone.isEmpty()) {
            QCOMPARE(messages.Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        } else {
            QCOMPARE(messages.Texts().size(), 1);
            // Only the start is compared, as the details after it come from the database driver.
            QVERIFY2(messages.Texts()[0].startsWith(refusal), qPrintable(messages.Texts()[0]));
        }
        // A refused item stays in the dialog as typed.
        QCOMPARE(kept, refusal.isEmpty() ? QString() : item);
        const QVariantMap line = app.Row("SELECT BillLineDC, BillLineTotalAmount, BillLineAmount, BillLineTaxAmount FROM QN_BILLLINES "
                                     "WHERE BillLineBillNo = :PNo AND BillLineServDesc = :PItem",
                                     {{"PNo", bill}, {"PItem", item}});
        // A refusal must leave no line at all, not one at 0.00.
        QCOMPARE(line.isEmpty(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(line.value("billlinedc").toString(), dc);
            QCOMPARE(line.value("billlinetotalamount").toDouble(), total);
            // One piece is posted, so the amount and the total are the same.
            QCOMPARE(line.value("billlineamount").toDouble(), total);
            // The tax takes the sign of its line: below zero for the credit, not below zero for
            // the charge.
            QCOMPARE(line.value("billlinetaxamount").toDouble() < 0, dc == "C");
        }
        // The stay's 100 plus the line: 80 after the voucher, 130 after the beer and 100 after a
        // refusal. The stored total and the form must agree on it.
        QCOMPARE(app.Row("SELECT BillTotal FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}}).value("billtotal").toDouble(),
                 100.0 + total);
        QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 100.0 + total);
    }

    // The tax rule changed in Parameters while an invoice is open: the line posted next is split by
    // the new rule, and the price heading says so, as the print and a reopened invoice do.
    void priceHeadingFollowsTheTaxRuleAfterAParameterChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("heading");
        QTest::newRow("to exclusive") << "Y" << "N" << "Price [Excl.]";
        QTest::newRow("to inclusive") << "N" << "Y" << "Price [Incl.]";
    }
    void priceHeadingFollowsTheTaxRuleAfterAParameterChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, heading);
        // Set before the invoice is booked and shown, so that it opens under the old rule.
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = :P", {{"P", before}});
        showInvoice("RV-000005", kToday, "N");
        TfrmCreateBill* f = frmCreateBill;
        auto* lines = Control<TDataGrid>(f, "grdBillLines");
        // Shows that the heading starts out different. Without this the last check could pass on a
        // heading that had not changed.
        QVERIFY(HeadingOf(lines, "BillLineServPrice") != heading);
        // Written straight to the table while the invoice is open: the form is not told and has to
        // notice the new rule when it posts.
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = :P", {{"P", after}});
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* add) {
            auto* d = static_cast<TfrmBillAddItems*>(add);
            d->grdAddItemClick(2, GridRowOf(Control<TDataGrid>(d, "grdAddItem"), "ServDesc", "Beer"));
            QTest::mouseClick(Control<QPushButton>(d, "btnOK"), Qt::LeftButton);
            d->reject();
        });
        QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
        QCOMPARE(messages.Texts(), QStringList());
        // The rule is stored with each line, so the beer must carry the new one although the bill
        // was opened under the old.
        QCOMPARE(app.Row("SELECT BillLineTaxIndicator FROM QN_BILLLINES WHERE BillLineServDesc = 'Beer'").value("billlinetaxindicator").toString(),
                 after);
        QCOMPARE(HeadingOf(lines, "BillLineServPrice"), heading);
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'Y'");
    }

    // Each refused row has just one thing wrong, with the rest filled in correctly, so its message
    // can only come from the rule it names. A new row should keep to this.
    void checkOutAndCancelRules_data()
    {
        QTest::addColumn<QString>("action");   // check-out, cancel
        QTest::addColumn<int>("departsIn");    // days from today
        QTest::addColumn<QString>("dayUse");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<double>("paid");      // a payment allocated to the bill
        QTest::addColumn<bool>("unallocated"); // a payment of the reservation left unallocated
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");  // the refusal, empty when it goes through
        QTest::addColumn<QString>("status");
        // The stay's total of 100.00 with nothing paid.
        const QString owing = "The Bill cannot be finalized, a balance of 100.00 is open.";
        const QString open = " unallocated payment(s) for this reservation.\r";
        QTest::newRow("check-out, unknown user") << "check-out" << 0 << "N" << "ZZ" << 100.0 << false << ""
                                                 << "Enter the correct User Id assigned to you.\r\rCheck with your administrator." << "Open";
        QTest::newRow("check-out, balance owing") << "check-out" << 0 << "N" << "U1" << 0.0 << false << "" << owing << "Open";
        QTest::newRow("check-out, departs tomorrow") << "check-out" << 1 << "N" << "U1" << 100.0 << false << "" << MsgCheckOutBeforeDepart
                                                     << "Open";
        QTest::newRow("check-out, payment left") << "check-out" << 0 << "N" << "U1" << 100.0 << true << ""
                                                 << "There are  1" + open << "Open";
        QTest::newRow("check-out, day use with payment left") << "check-out" << 1 << "Y" << "U1" << 100.0 << true << ""
                                                              << "There are  1" + open << "Open";
        // Day use lifts the departure rule: the same date is refused for an ordinary stay in
        // "departs tomorrow" and accepted here. A payment left over still stops it.
        QTest::newRow("check-out, day use early") << "check-out" << 1 << "Y" << "U1" << 100.0 << false << "" << "" << "Paid";
        QTest::newRow("check-out") << "check-out" << 0 << "N" << "U1" << 100.0 << false << "" << "" << "Paid";
        QTest::newRow("cancel, unknown user") << "cancel" << 0 << "N" << "" << 0.0 << false << "gone"
                                              << "Enter the correct User Id assigned to you.\r\rCheck with your administrator." << "Open";
        // A cancellation is accepted one day before departure and refused two days before. A
        // check-out of an ordinary stay is already refused at one.
        QTest::newRow("cancel, departs in two days") << "cancel" << 2 << "N" << "U1" << 0.0 << false << "gone" << MsgCancelBeforeDepart
                                                     << "Open";
        QTest::newRow("cancel, payments on the bill") << "cancel" << 1 << "N" << "U1" << 100.0 << false << "gone"
                                                      << "Unallocate the payments of this bill before cancelling it." << "Open";
        QTest::newRow("cancel, reason of blanks") << "cancel" << 1 << "N" << "U1" << 0.0 << false << "   "
                                                  << "A cancellation reason must be entered." << "Open";
        // An unallocated payment blocks a check-out but not a cancellation. The blanks around the
        // reason are there to see them removed.
        QTest::newRow("cancel, departs tomorrow") << "cancel" << 1 << "N" << "U1" << 0.0 << true << " no show " << "" << "Cancelled";
    }
    // Brings one open invoice into the state of the row, clicks one button, and then compares the
    // message, the stored status and the form.
    void checkOutAndCancelRules()
    {
        QFETCH(QString, action);
        QFETCH(int, departsIn);
        QFETCH(QString, dayUse);
        QFETCH(QString, userId);
        QFETCH(double, paid);
        QFETCH(bool, unallocated);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, status);
        showInvoice("RV-000002", kToday.addDays(departsIn), dayUse);
        const QString bill = SelectedBillNo;
        if (paid > 0)
            allocatePayment("PAY-000001", "RV-000002", bill, paid);
        // Stored after the allocation and left alone, so it belongs to the reservation but not to
        // the bill.
        if (unallocated)
            app.Sql("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayAmount, PayStatus) VALUES ('PAY-000002', 'RV-000002', 5, 'Unallocated')");
        TfrmCreateBill* f = frmCreateBill;
        // Loads the payment into the invoice on screen, as the balance rule would otherwise see
        // 100.00 still open.
        f->RefreshInvoiceLines();
        Control<QLineEdit>(f, "edtBillUserId")->setText(userId);
        TMessageScript messages;
        TModalScript modal;
        // Needed only by cancellations that get as far as asking for the reason. In the other rows
        // this handler stays unused, which is why the test does not check that it ran.
        modal.Then([&](QDialog*) {
            Control<QLineEdit>(frmResvFinalizeBill, "edtResvCancelledReason")->setText(reason);
            QTest::mouseClick(Control<QPushButton>(frmResvFinalizeBill, "btnResvOK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(f, action == "check-out" ? "btnCheckOut" : "btnCancel"), Qt::LeftButton);
        const QStringList shown = messages.Texts();
        if (message.isEmpty()) {
            // Only the questions (and the day-use notice) were shown, each answered Yes.
            for (const QString& text : shown)
                QVERIFY2(text.startsWith("CHECK:") || text.startsWith("Day Use booking.") || text.startsWith("There are  1 unallocated payments.") ||
                             text.startsWith("The bill will be cancelled"),
                         qPrintable(text));
        } else {
            // The refusal is the last text shown: questions answered Yes may come before it.
            QVERIFY2(!shown.isEmpty() && shown.last().startsWith(message), qPrintable(shown.join(" | ")));
        }
        QCOMPARE(app.Row("SELECT BillStatus FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}}).value("billstatus").toString(), status);
        // The label must follow the database without the invoice being opened again.
        QCOMPARE(Control<QLabel>(f, "lblStatusV")->text(), status);
        QCOMPARE(Control<QPushButton>(f, "btnCheckOut")->isEnabled(), status == "Open");
        // A cancelled bill ends the stay just as a paid one does; a refusal leaves the guest
        // checked in.
        QCOMPARE(app.Row("SELECT ResvStatus FROM qn_RESERVA").value("resvstatus").toString(), QString(status == "Open" ? "Checked-In" : "Checked-Out"));
        // The row typed " no show " and the form shows it without the blanks.
        if (status == "Cancelled")
            QCOMPARE(Control<QLabel>(f, "lblCancReaV")->text(), QString("no show"));
    }
};

QTEST_MAIN(TestInvoicePath)
#include "tst_invoicepath.moc"
