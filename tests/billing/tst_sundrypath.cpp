// Walk-in sales as a clerk makes them: the buyer, the sundry invoice with its lines and payment,
// finalising and cancelling with their refusals, the stored payment shown again, the bill's
// payment details corrected, the buyer's card kept encrypted, the printed invoice, and the
// explorer's entries that lead there. One program start-up serves all.
#include "FormControls.h"
#include "BillAddItems.h"
#include "BillPage.h"
#include "CanvasDocument.h"
#include "CardData.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "PdfText.h"
#include "ProgramPath.h"
#include "Quendles.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "StartUp.h"
#include "SundryBill.h"
#include "SundryPayment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace {

// Sixteen digits ending in 1111, so the forms and the print are expected to show twelve stars and
// 1111.
const QString kCard = QStringLiteral("4111111111111111");

} // namespace

// The tests drive the real forms through two scripts. TModalScript holds one action for each
// dialog to come, in the order they open; TMessageScript collects the message texts and holds the
// answers to questions. Both are filled before the click or trigger that needs them, as that call
// returns only when its dialogs are done. All tests share one database, and cleanup() empties it
// of sales between them.
class TestSundryPath : public QObject {
    Q_OBJECT
    TProgramStart app;
    // These two are references into app, so app has to be declared before them; what app puts
    // there later is seen here without a copy.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    QTemporaryDir& folder = app.folder;

    // The default is the first number drawn after cleanup() has reset the sequences, so most tests
    // can ask for their bill without naming it. The columns are read from the map in lower case.
    QVariantMap bill(const QString& no = "BL-000001") { return app.Row("SELECT * FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", no}}); }

    // The buyer dialog filled as a clerk fills it; card empty: paid in cash.
    static void fillBuyer(TfrmSundryGuest* g, const QString& card = QString())
    {
        // keyClicks sends key events as a keyboard does, so whatever the edits do with each key
        // takes part in the test. No second address line is typed, and the invoice is expected to
        // show no blank line for it.
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunGuestName"), "Pat Walker");
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunAdd1"), "3 Quay Road");
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunCity"), "Knysna");
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunPostCode"), "6570");
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunCountry"), "South Africa");
        QTest::keyClicks(Control<QLineEdit>(g, "edtSunComments"), "walk-in");
        if (card.isEmpty()) {
            PickListItem(Control<QComboBox>(g, "cboSunPayMethod"), "Cash");
        } else {
            // The descriptions picked here must match the rows inserted in initTestCase(), or
            // there is nothing in the lists to pick.
            PickListItem(Control<QComboBox>(g, "cboSunPayMethod"), "Credit Card");
            PickListItem(Control<QComboBox>(g, "cboSunCardType"), "Visa");
            // The number is set in one go without key events. A number that is too short therefore
            // stands in the box until Save checks it.
            Control<QLineEdit>(g, "edtSunGuestCreditCardNo")->setText(card);
        }
    }

    // The add-line dialog posting quantity of service.
    static TModalScript::TAction addLine(const QString& service, int quantity = 1)
    {
        // Captures by value, since the action runs long after addLine() has returned and its
        // parameters are gone.
        return [=](QDialog* d) {
            auto* f = static_cast<TfrmBillAddItems*>(d);
            const int item = GridRowOf(Control<TDataGrid>(f, "grdAddItem"), "ServDesc", service);
            // A failing QVERIFY in here leaves the lambda only. The test is marked as failed, but
            // the calling test function goes on.
            QVERIFY(item > 0);
            // Calls the grid's click handler with the row found, so the choice does not depend on
            // where the row lies on the screen.
            f->grdAddItemClick(2, item);
            Control<QLineEdit>(f, "edtQuantity")->setText(QString::number(quantity));
            QTest::mouseClick(Control<QPushButton>(f, "btnOK"), Qt::LeftButton);
        };
    }

    // The sundry payment form taking amount on the invoice's bill.
    static TModalScript::TAction pay(double amount)
    {
        return [=](QDialog* d) {
            auto* f = static_cast<TfrmSundryPayment*>(d);
            // The same form class also shows stored payments, in view mode; here it must have
            // opened to take a new one.
            QVERIFY(!f->ViewMode());
            Control<TMoneyEdit>(f, "edtSunPayAmount")->SetValue(amount);
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
            // The form closes itself once the payment is accepted, so a form still visible means
            // the amount was refused.
            QVERIFY(!f->isVisible());
        };
    }

    // A new sundry bill through the explorer's Create Sundry Bill: the buyer, then the invoice,
    // in which then runs (before the invoice closes); further modal actions follow it.
    void newSale(TModalScript& modal, const QString& card, const std::function<void(TfrmSundryBill*)>& then)
    {
        // Nothing is opened yet: this only queues the buyer dialog's action, and the sale starts
        // when the test triggers mnuAdvCreateSundryBill. Card and callback are copied because they
        // are used later.
        modal.Then([card](QDialog* d) {
            fillBuyer(static_cast<TfrmSundryGuest*>(d), card);
            QTest::mouseClick(Control<QPushButton>(d, "btnSave"), Qt::LeftButton);
        });
        // The callback runs while the invoice is open, and a click in it can open a further
        // dialog, which takes the next action in the queue. The add-line and payment actions must
        // therefore be queued after newSale(), in the order in which the callback clicks.
        modal.Then([then](QDialog* d) { then(static_cast<TfrmSundryBill*>(d)); });
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        // A new key is made for this run. If the file cannot be written, initTestCase() fails and
        // Qt Test runs none of the tests.
        QVERIFY(WriteCardKeyFile(CardKeyFilePath(), GenerateCardKey()));
        // U1 is the user the tests type into the invoice; it is expected again in the payment and
        // in the audit row.
        app.Sql("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U1', 'Thandi')");
        app.Sql("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-1}', 'Shop', 'Service')");
        // A rate of zero keeps the amounts plain: two maps at 100 come to exactly 200.
        app.Sql("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('ZERO', 'None', 0)");
        app.Sql("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
            "VALUES ('{SERV-MAP}', '{GRP-1}', 'ZERO', 'Map', 100, 'D')");
        // These descriptions are what fillBuyer() picks from the lists and what the forms and the
        // print show.
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        app.Sql("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-VISA}', 'Visa')");
        app.Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'Y'");
    }
    void cleanupTestCase() { app.Stop(); }
    // Runs after each test and each data row, also after one that failed, so the next starts
    // without sales or open forms.
    void cleanup()
    {
        // The forms are global objects that outlive a test, and a check that failed halfway may
        // have left one on the screen.
        for (QDialog* d : std::initializer_list<QDialog*>{frmSundryBill, frmSundryGuest, frmSundryPayment, frmFinalizeBill})
            d->hide();
        // Only the rows that sales write are removed; the user, service, tax and payment method
        // rows from initTestCase() are needed by the next test.
        for (const char* table : {"QN_BILLLINES", "qn_BILLHEADER", "qn_PAYMENT", "QN_SHIFTAUDIT"})
            app.Sql(QString("DELETE FROM %1").arg(table));
        // With the last number at 0 the next one drawn is 1, which is why the tests can expect
        // BL-000001 and PAY-000001.
        app.Sql("UPDATE qn_Sequence SET SeqLast = 0");
    }

    // An amount the sundry payment cannot take is refused at the form, naming the field, before
    // anything is checked or numbered: the form stays open with what was typed, nothing is stored.
    void aSundryPaymentAmountTheFormCannotTakeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // The %1 is filled for each row with the text as typed. The sample number goes through
        // FormatRegionalNumber, so the expected message follows the regional settings in force.
        const QString unreadable = "The value of \"Amount\" cannot be read: \"%1\".\rType a number such as " + FormatRegionalNumber(1234.5, 2) + ".";
        for (const char* typed : {"1.2.3", "12..5", ",,,", "4,50"})
            QTest::newRow(typed) << QString(typed) << unreadable.arg(typed);
        // The empty box has a message of its own, as there is no typed text to quote.
        QTest::newRow("cleared") << QString() << "The value of \"Amount\" is empty.\rType a number such as " + FormatRegionalNumber(1234.5, 2) + ".";
        // Twenty digits against a limit of 15. The test expects the box to keep all twenty, so the
        // clerk sees what was refused and not a shortened amount.
        QTest::newRow("longer than the edit, never cut") << "99999999999999999999"
                                                         << "The value of \"Amount\" is longer than the 15 characters it takes: "
                                                            "\"99999999999999999999\".";
    }
    // The invoice gets no line before the payment is tried, so any row found in QN_BILLLINES
    // afterwards would come from the refused payment.
    void aSundryPaymentAmountTheFormCannotTakeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TMessageScript messages;
        TModalScript modal;
        QStringList said;
        QString kept;
        bool stayedOpen = false;
        newSale(modal, QString(), [&](TfrmSundryBill* f) {
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
        });
        modal.Then([&](QDialog* d) {
            // qobject_cast gives null if some other dialog opened at this point, and the check
            // then fails before the pointer is used.
            auto* p = qobject_cast<TfrmSundryPayment*>(d);
            QVERIFY(p);
            // Emptied first so that only the typed text is in the box; the "cleared" row types
            // nothing and leaves it so.
            Control<TMoneyEdit>(p, "edtSunPayAmount")->clear();
            QTest::keyClicks(Control<TMoneyEdit>(p, "edtSunPayAmount"), typed);
            QTest::mouseClick(Control<QPushButton>(p, "btnOk"), Qt::LeftButton);
            // Message, text and visibility are taken while the form is still up, and compared
            // after the trigger has returned, when the form has closed.
            said = messages.Texts();
            kept = Control<TMoneyEdit>(p, "edtSunPayAmount")->text();
            stayedOpen = p->isVisible();
        });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(modal.ShownNames(), (QStringList{"frmSundryGuest", "frmSundryBill", "frmSundryPayment"}));
        QCOMPARE(said, QStringList{refusal});
        QCOMPARE(kept, typed);
        QVERIFY(stayedOpen);
        // A payment writes to two places, its own table and a line on the bill, so both are
        // counted.
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_PAYMENT").value("n").toInt(), 0);
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM QN_BILLLINES").value("n").toInt(), 0);
        // The PYMT sequence still at 0 shows that the refusal came before a payment number was
        // drawn; otherwise the numbers would have a gap.
        QCOMPARE(app.Row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'PYMT'").value("seqlast").toInt(), 0); // no number drawn
    }

    // A sale of two maps (200.00) with a payment taken on the invoice, then finalised or cancelled.
    void aSundrySale_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("action"); // finalize, cancel
        QTest::addColumn<QString>("status"); // as stored afterwards
        QTest::addColumn<QString>("refusal");
        // Two maps make 200, so 200 paid leaves 0 and the bill can be finalised; in the next row
        // 150 leaves 50, and the refusal names that amount.
        QTest::newRow("settled and finalised") << 200.0 << "finalize" << "Paid" << "";
        QTest::newRow("partly paid, finalise refused") << 150.0 << "finalize" << "Open"
                                                       << "The Bill cannot be finalized, a balance of " + FormatRegionalNumber(50, 2) + " is open.";
        QTest::newRow("cancel refused while the payment is allocated") << 200.0 << "cancel" << "Open"
                                                                       << "Unallocate the payments of this bill before cancelling it.";
        // Cancelling needs no settled balance: the 200 for the maps are still open here, but no
        // payment hangs on the bill.
        QTest::newRow("unpaid, cancelled with a reason") << 0.0 << "cancel" << "Cancelled" << "";
    }
    void aSundrySale()
    {
        QFETCH(double, paid);
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(QString, refusal);
        TMessageScript messages;
        TModalScript modal;
        bool editable = true;
        newSale(modal, QString(), [&](TfrmSundryBill* f) {
            QCOMPARE(f->windowTitle(), QString("Tolvane Sundry Invoice"));
            QCOMPARE(Control<QLabel>(f, "lblSunBillNoV")->text(), QString("BL-000001"));
            QCOMPARE(Control<QLabel>(f, "lblSunBillStatusV")->text(), QString("Open"));
            QCOMPARE(Control<QLabel>(f, "lblGuestNumberV")->text(), QString("SUNDRY/CASH"));
            // Postal code and town share one line, and the country closes the address.
            QCOMPARE(Control<QPlainTextEdit>(f, "memSunNameAddress")->toPlainText(), QString("Pat Walker\n3 Quay Road\n6570 Knysna\nSouth Africa"));
            QCOMPARE(Control<QLabel>(f, "lblSunPayMethodV")->text(), QString("Cash"));
            // The user is not filled in beforehand, so each test types U1 before it clicks
            // anything on the invoice.
            QCOMPARE(Control<QLineEdit>(f, "edtSunBillUserId")->text(), QString());
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            // The click returns only after the queued addLine("Map", 2) has run, so its row is
            // already in the grid.
            QCOMPARE(Control<TDataGrid>(f, "grdSunBillLines")->RowCount(), 1);
            QCOMPARE(FooterOf(Control<TDataGrid>(f, "grdSunBillLines"), kLineBalanceField), 200.0);
            if (paid != 0) {
                QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
                // The payment appears as a second line of the bill, and the footer falls by its
                // amount: 200 less 150 leaves 50.
                QCOMPARE(Control<TDataGrid>(f, "grdSunBillLines")->RowCount(), 2);
                QCOMPARE(FooterOf(Control<TDataGrid>(f, "grdSunBillLines"), kLineBalanceField), 200.0 - paid);
            }
            if (action == "finalize") {
                // The answer has to be waiting before the click, because the question is asked
                // while the click is still being handled.
                messages.Answer(mrYes);
                QTest::mouseClick(Control<QPushButton>(f, "btnFinalize"), Qt::LeftButton);
            } else {
                QTest::mouseClick(Control<QPushButton>(f, "btnCancelBill"), Qt::LeftButton);
            }
            QCOMPARE(Control<QLabel>(f, "lblSunBillStatusV")->text(), status);
            // Read here because the invoice closes once this callback returns; the test compares
            // it with the final status below.
            editable = Control<QPushButton>(f, "btnAddItem")->isEnabled();
            // Printing stays possible in all four cases, whether the bill is open, paid or
            // cancelled.
            QVERIFY(Control<QPushButton>(f, "btnPrint")->isEnabled());
        });
        // These follow the two actions queued by newSale(), so the order is buyer, invoice,
        // add-line, payment and then, for a cancelled bill, the reason.
        modal.Then(addLine("Map", 2));
        if (paid != 0)
            modal.Then(pay(paid));
        // Queued by the expected status and not by the action: a refused cancel gives a message
        // and does not get as far as asking for a reason.
        if (status == "Cancelled")
            modal.Then([&messages](QDialog* d) {
                auto* r = static_cast<TfrmFinalizeBill*>(d);
                QCOMPARE(r->windowTitle(), QString("Finalize Bill"));
                // OK without a reason must leave the dialog open. The Yes is queued only after
                // this click, so that it is kept for the one that carries a reason.
                QTest::mouseClick(Control<QPushButton>(r, "btnOK"), Qt::LeftButton); // no reason yet
                QVERIFY(r->isVisible());
                QTest::keyClicks(Control<QLineEdit>(r, "edtCancelledReason"), "Changed his mind");
                messages.Answer(mrYes);
                QTest::mouseClick(Control<QPushButton>(r, "btnOK"), Qt::LeftButton);
            });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        // Nothing left in the queue means that each dialog scripted for this row did open.
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(bill().value("billstatus").toString(), status);
        // Lines can be added only while the bill is open, so a refused finalise or cancel must
        // leave the button enabled.
        QCOMPARE(editable, status == "Open");
        // Looks for the refusal among the messages and not for it alone, since a question may have
        // been shown as well.
        if (!refusal.isEmpty())
            QVERIFY2(messages.Texts().contains(refusal), qPrintable(messages.Texts().join(" | ")));
        const QVariantMap h = bill();
        QCOMPARE(h.value("billtype").toString(), QString("SUN"));
        QCOMPARE(h.value("billguestnofk").toString(), QString("SUNDRY"));
        // The stored total is the balance, not the sum of the sales: 0 when settled, 50 when
        // partly paid, 200 when cancelled unpaid.
        QCOMPARE(h.value("billtotal").toDouble(), 200.0 - paid);
        if (paid != 0) {
            // No condition is needed, as cleanup() emptied the table and a sale here takes at most
            // one payment.
            const QVariantMap p = app.Row("SELECT * FROM qn_PAYMENT");
            QCOMPARE(p.value("payallocref").toString(), QString("SUNBL"));
            QCOMPARE(p.value("paysunbillnofk").toString(), QString("BL-000001"));
            QCOMPARE(p.value("paystatus").toString(), QString("Allocated"));
            QCOMPARE(p.value("payshiftuser").toString(), QString("U1"));
        }
        // Only a bill that was finished has such an audit row, and its description depends on how
        // it ended. A walk-in has no room, so N/A stands in its place.
        if (status == "Paid" || status == "Cancelled") {
            const QVariantMap audit = app.Row("SELECT AudShiftUserIdFK, AudGuestName, AudRoomNo FROM QN_SHIFTAUDIT WHERE AudTxnDesc = :PTxn",
                                          {{"PTxn", status == "Paid" ? "Sundry Bill Paid" : "Sundry Bill Cancelled"}});
            QCOMPARE(audit.value("audshiftuseridfk").toString(), QString("U1"));
            QCOMPARE(audit.value("audguestname").toString(), QString("Pat Walker"));
            QCOMPARE(audit.value("audroomno").toString(), QString("N/A"));
        }
        if (status == "Cancelled")
            QCOMPARE(h.value("billcancrea").toString(), QString("Changed his mind"));
    }

    // The buyer's checks in their order; a refused buyer opens no invoice and writes nothing.
    void theBuyerIsChecked_data()
    {
        QTest::addColumn<QString>("clear");  // the box emptied after a complete fill
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name") << "edtSunGuestName" << "" << "Name Error";
        QTest::newRow("address") << "edtSunAdd1" << "" << "Address Missing";
        QTest::newRow("town") << "edtSunCity" << "" << "Town/City Missing";
        QTest::newRow("postal code") << "edtSunPostCode" << "" << "Postal Code Missing";
        // The method was picked in cboSunPayMethod, yet emptying the edit edtSunPayMethod is
        // enough to be refused; the same holds for the card type in the next row.
        QTest::newRow("method") << "edtSunPayMethod" << "" << "Select a Payment Method";
        // A card number is given here so that fillBuyer() takes the credit card path, where a type
        // is required.
        QTest::newRow("card without type") << "edtSunCardType" << kCard << "Select a Credit Card Type";
        // Eleven digits with nothing emptied, so the number's length is all that is wrong.
        QTest::newRow("short card") << "" << "41111111111" << "Credit Card Number check";
    }
    // Each row spoils one thing in an otherwise complete buyer, so the single caption shows which
    // check refused.
    void theBuyerIsChecked()
    {
        QFETCH(QString, clear);
        QFETCH(QString, card);
        QFETCH(QString, caption);
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* d) {
            auto* g = static_cast<TfrmSundryGuest*>(d);
            fillBuyer(g, card);
            if (!clear.isEmpty())
                g->findChild<QLineEdit*>(clear)->clear();
            QTest::mouseClick(Control<QPushButton>(g, "btnSave"), Qt::LeftButton);
            QVERIFY(g->isVisible());
        });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        // Only the buyer dialog was shown: the invoice's form did not open, and the count below
        // shows that no bill was written either.
        QCOMPARE(modal.ShownNames(), QStringList{"frmSundryGuest"});
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown()[0].Caption, caption);
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_BILLHEADER").value("n").toInt(), 0);
    }

    // The bill's card shown masked in the sundry payment: the first key typed over it starts a new
    // number, which the payment then carries; nothing of the masked text stays.
    void aKeyTypedOverTheMaskedCardStartsANewNumber()
    {
        TMessageScript messages;
        TModalScript modal;
        QString afterFirstKey;
        newSale(modal, kCard, [](TfrmSundryBill* f) {
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
        });
        modal.Then(addLine("Map"));
        modal.Then([&](QDialog* d) {
            auto* f = qobject_cast<TfrmSundryPayment*>(d);
            QVERIFY(f);
            QCOMPARE(Control<QLineEdit>(f, "edtSunCreditCardNo")->text(), QString("************1111"));
            Control<QLineEdit>(f, "edtSunCreditCardNo")->setFocus();
            // Puts the cursor behind the last character without selecting, so the old text cannot
            // vanish merely because the key replaced a selection.
            Control<QLineEdit>(f, "edtSunCreditCardNo")->end(false);
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunCreditCardNo"), "5");
            // Expected to be just "5"; appended to the masked text it would be twelve stars and
            // 11115.
            afterFirstKey = Control<QLineEdit>(f, "edtSunCreditCardNo")->text();
            // With the first key these 15 digits make the 16 of 5555555555554444, which is read
            // back from the stored payment below.
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunCreditCardNo"), "555555555554444");
            Control<TMoneyEdit>(f, "edtSunPayAmount")->SetValue(100);
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
        });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(afterFirstKey, QString("5"));
        // The column holds the encrypted form, so it goes through CardNumberFromStorage before it
        // is compared.
        QCOMPARE(CardNumberFromStorage(app.Row("SELECT PayCreditCardNo FROM qn_PAYMENT").value("paycreditcardno").toString()),
                 QString("5555555555554444"));
    }

    // The sundry payment shown again from Sundry Payments after it was unallocated and allocated
    // again: the payment's own amount, the bill's details, the card masked.
    void aStoredSundryPaymentIsShownWithItsOwnAmount()
    {
        TMessageScript messages;
        TModalScript modal;
        newSale(modal, kCard, [](TfrmSundryBill* f) {
            QCOMPARE(Control<QLabel>(f, "lblSunCCNoV")->text(), QString("************1111"));
            QCOMPARE(Control<QLabel>(f, "lblSunCCTypeV")->text(), QString("Visa"));
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
        });
        modal.Then(addLine("Map"));
        modal.Then([](QDialog* d) {
            auto* f = static_cast<TfrmSundryPayment*>(d);
            // The bill's card, masked; left so, it is the one the payment carries.
            QCOMPARE(Control<QLineEdit>(f, "edtSunCreditCardNo")->text(), QString("************1111"));
            QCOMPARE(Control<QLineEdit>(f, "edtSunCreditType")->text(), QString("Visa"));
            QCOMPARE(Control<QLineEdit>(f, "edtName")->text(), QString("Pat Walker"));
            Control<TMoneyEdit>(f, "edtSunPayAmount")->SetValue(100);
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
        });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(messages.Texts(), QStringList());
        const QVariantMap p = app.Row("SELECT PayCreditCardNo, PayCCVNo FROM qn_PAYMENT");
        // The form showed only stars and 1111, but the payment must carry the bill's full number
        // and not the masked text.
        QCOMPARE(CardNumberFromStorage(p.value("paycreditcardno").toString()), kCard);
        // fillBuyer() enters no security code, and none may turn up in the payment.
        QCOMPARE(p.value("payccvno").toString(), QString());

        // These globals stand for the row a clerk would have selected in the explorer; the actions
        // read their payment from them.
        SelectedPayNo = "PAY-000001";
        // The status tells ApplySundryPayment() which way to go. The payment starts out allocated,
        // so the first round releases it and the second allocates it again; the other order would
        // not fit the stored row.
        for (const char* status : {"Allocated", "Unallocated"}) {
            SelectedPayStatus = status;
            SelectedPayAmountText = "100.00";
            // Each round asks once, so each needs its own Yes.
            messages.Answer(mrYes);
            QVERIFY(ApplySundryPayment());
        }
        SelectView(NavSundryPayments);
        // Selected again after the change of view, so the details action does not rely on what
        // that change leaves in the globals.
        SelectedPayNo = "PAY-000001";
        SelectedPayAllocRef = "SUNBL";
        modal.Then([](QDialog* d) {
            auto* f = static_cast<TfrmSundryPayment*>(d);
            // In view mode the form shows the stored payment: OK and Update are disabled and the
            // amount is read-only.
            QVERIFY(f->ViewMode());
            QCOMPARE(Control<QLineEdit>(f, "edtSunPayNumber")->text(), QString("PAY-000001"));
            QCOMPARE(Control<QLineEdit>(f, "edtSunBillNumber")->text(), QString("BL-000001"));
            // The payment's own 100 must come back, although releasing and allocating it has
            // changed the bill in between.
            QCOMPARE(Control<TMoneyEdit>(f, "edtSunPayAmount")->Value(), 100.0);
            QCOMPARE(Control<QLineEdit>(f, "edtSunPayMethod")->text(), QString("Credit Card"));
            QCOMPARE(Control<QLineEdit>(f, "edtSunCreditCardNo")->text(), QString("************1111"));
            QCOMPARE(Control<QLineEdit>(f, "edtsunCCV")->text(), QString());
            QVERIFY(!Control<QPushButton>(f, "btnOk")->isEnabled());
            QVERIFY(!Control<QPushButton>(f, "btnUpdate")->isEnabled());
            QVERIFY(Control<TMoneyEdit>(f, "edtSunPayAmount")->isReadOnly());
        });
        Control<QAction>(frmMainForm, "popPaymentDetails")->trigger();
        QCOMPARE(modal.ShownNames().last(), QString("frmSundryPayment"));
        QCOMPARE(modal.Pending(), 0);
    }

    // Update corrects the bill's payment details and the buyer's address; the payment row and the
    // balance stay. The card numbers are encrypted in the database file.
    void updateCorrectsTheBillAndTheCardStaysEncrypted()
    {
        TMessageScript messages;
        TModalScript modal;
        // -1 cannot be mistaken for the balance, so a callback that was not run shows up in the
        // comparison.
        double balance = -1;
        newSale(modal, kCard, [&](TfrmSundryBill* f) {
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
            // Read after the payment click has returned. The payment form was left with reject(),
            // so the new address and card can only have come from Update.
            QCOMPARE(Control<QPlainTextEdit>(f, "memSunNameAddress")->toPlainText(), QString("Pat Walker\n12 Main Street\n6570 Knysna\nSouth Africa"));
            QCOMPARE(Control<QLabel>(f, "lblSunCCNoV")->text(), QString("************4444"));
            balance = FooterOf(Control<TDataGrid>(f, "grdSunBillLines"), kLineBalanceField);
        });
        modal.Then(addLine("Map"));
        modal.Then([](QDialog* d) {
            auto* f = static_cast<TfrmSundryPayment*>(d);
            Control<QLineEdit>(f, "edtAdd1")->setText("12 Main Street");
            Control<QLineEdit>(f, "edtSunCreditCardNo")->setText("5555555555554444");
            // Without a town the first Update is refused with MsgTownRequired; the second, with
            // the town back in place, must go through without a message.
            Control<QLineEdit>(f, "edtTown")->clear();
            QTest::mouseClick(Control<QPushButton>(f, "btnUpdate"), Qt::LeftButton); // refused: no town
            Control<QLineEdit>(f, "edtTown")->setText("Knysna");
            QTest::mouseClick(Control<QPushButton>(f, "btnUpdate"), Qt::LeftButton);
            QVERIFY(f->isVisible());
            // After Update the box no longer shows the typed number but its masked form, ending in
            // 4444.
            QCOMPARE(Control<QLineEdit>(f, "edtSunCreditCardNo")->text(), QString("************4444"));
            // Leaves the form without OK, so the details are corrected but no payment is stored.
            f->reject();
        });
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(messages.Texts(), QStringList{MsgTownRequired});
        QCOMPARE(balance, 100.0);
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_PAYMENT").value("n").toInt(), 0);
        const QVariantMap h = bill();
        QCOMPARE(h.value("billadd1").toString(), QString("12 Main Street"));
        // Still the price of one map, since Update touches the details and not the amounts.
        QCOMPARE(h.value("billtotal").toDouble(), 100.0);
        QCOMPARE(CardNumberFromStorage(h.value("billcreditcardno").toString()), QString("5555555555554444"));
        // The number is kept in BillCreditCardNo alone; these columns and the code must stay
        // empty, or parts of the card would be stored beside it.
        for (const char* part : {"billccno1", "billccno2", "billccno3", "billccno4", "billccno5", "billccv"})
            QCOMPARE(h.value(part).toString(), QString());

        // Neither number is in the database in clear.
        for (const char* column : {"BillCreditCardNo", "BillCCNo1"})
            QCOMPARE(app.Row(QString("SELECT COUNT(*) AS n FROM qn_BILLHEADER WHERE %1 LIKE '%4111%' OR %1 LIKE '%4444%'").arg(column))
                         .value("n")
                         .toInt(),
                     0);
        // Only a database kept in local files can be searched byte by byte, so this part is left
        // out on Postgres.
        if (!TestBackend::IsPostgres()) {
            QByteArray bytes;
            // SQLite may hold recent writes in the -wal file before they reach the .db file, so
            // both are read.
            for (const QString& name : QDir(fx->Db.TempPath()).entryList({"*.db", "*.db-wal"}, QDir::Files)) {
                QFile f(fx->Db.TempPath() + "/" + name);
                QVERIFY(f.open(QIODevice::ReadOnly));
                bytes += f.readAll();
            }
            // Guards the two checks below, which would pass on empty bytes if no file matched.
            QVERIFY(!bytes.isEmpty());
            QVERIFY(!bytes.contains(kCard.toLatin1()));
            QVERIFY(!bytes.contains("5555555555554444"));
        }
    }

    // A reopened paid bill cannot be changed, only printed; the print as its PDF text.
    void aPaidBillReopensForPrintingOnly()
    {
        TMessageScript messages;
        TModalScript modal;
        newSale(modal, kCard, [&](TfrmSundryBill* f) {
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnAddItem"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(f, "btnPayment"), Qt::LeftButton);
            messages.Answer(mrYes);
            QTest::mouseClick(Control<QPushButton>(f, "btnFinalize"), Qt::LeftButton);
        });
        // Three maps make 300 and the payment takes 300, so the balance is 0 and the bill can be
        // finalised.
        modal.Then(addLine("Map", 3));
        modal.Then(pay(300));
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(bill().value("billstatus").toString(), QString("Paid"));

        // Opens the stored bill as the explorer does: the view first, then the globals that name
        // the selected bill and its status.
        SelectView(NavSundryBillAdmin);
        SelectedBillNo = "BL-000001";
        SelectedSundryBillStatus = "Paid";
        const QString pdf = folder.path() + "/sundry.pdf";
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmSundryBill*>(d);
            QCOMPARE(f->windowTitle(), QString("Change Sundry Bill"));
            QCOMPARE(Control<QLabel>(f, "lblSunBillStatusV")->text(), QString("Paid"));
            // Each way to change the bill is checked, the popup's add item below included, as it
            // would get round a disabled button.
            for (QPushButton* b : {Control<QPushButton>(f, "btnAddItem"), Control<QPushButton>(f, "btnPayment"), Control<QPushButton>(f, "btnFinalize"), Control<QPushButton>(f, "btnCancelBill")})
                QVERIFY(!b->isEnabled());
            QVERIFY(!Control<QAction>(f, "popAddSunItem")->isEnabled());
            QVERIFY(Control<QPushButton>(f, "btnPrint")->isEnabled());
            // This click opens the choice of output, which takes the next queued action and sends
            // the report to the PDF file.
            QTest::mouseClick(Control<QPushButton>(f, "btnPrint"), Qt::LeftButton);
        });
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        Control<QAction>(frmMainForm, "popChangeSundryBill")->trigger();
        QCOMPARE(modal.Pending(), 0);
        const QStringList pages = PdfPageTexts(pdf, false);
        // The map and the payment are two lines, well within one page.
        QCOMPARE(pages.size(), 1);
        const QString page = pages[0];
        // The payment number is among the texts because the payment prints as a line. The title
        // begins with TAX INVOICE here, and the totals label is trimmed so that it also matches
        // when RegCurrency is empty.
        for (const QString& text : {QString("TAX INVOICE / STATEMENT OF ACCOUNT - BL-000001"), QString("Pat Walker"), QString("3 Quay Road"),
                                    QString("SUNDRY/CASH"), QString("Credit Card"), QString("************1111"), QString("Visa"),
                                    QString("Remarks"), QString("walk-in"), QString("Paid"), QString("Map"), QString("PAY-000001"),
                                    QString("Price [Incl.]"), QString("Balance"), QString(("TOTALS " + RegCurrency).trimmed()),
                                    FormatRegionalNumber(300, 2)})
            QVERIFY2(page.contains(text), qPrintable(text));
        // The masked number was found above; the full one must not be anywhere on the page.
        QVERIFY(!page.contains(kCard));
        QVERIFY(!page.contains("E.&O.E."));
        QVERIFY(!page.contains("POS Ref."));
    }

    // The explorer's sundry items: the delete of a settled bill leaves its audit row.
    void deletingASundryBillLeavesItsAuditRow()
    {
        TMessageScript messages;
        TModalScript modal;
        // The bill is cancelled without a line on it, so its total is 0.
        newSale(modal, QString(), [&](TfrmSundryBill* f) {
            QTest::keyClicks(Control<QLineEdit>(f, "edtSunBillUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnCancelBill"), Qt::LeftButton);
        });
        modal.Then([&](QDialog* d) {
            auto* r = static_cast<TfrmFinalizeBill*>(d);
            QTest::keyClicks(Control<QLineEdit>(r, "edtCancelledReason"), "Test sale");
            // The second Yes, added only when the reason dialog is up; the first has been waiting
            // since before the sale began.
            messages.Answer(mrYes);
            QTest::mouseClick(Control<QPushButton>(r, "btnOK"), Qt::LeftButton);
        });
        // Written below the dialog actions but carried out before them, as those run only during
        // the trigger. This Yes is thus the first in the queue and answers the question about the
        // zero total.
        messages.Answer(mrYes); // the bill total is already 0
        Control<QAction>(frmMainForm, "mnuAdvCreateSundryBill")->trigger();
        QCOMPARE(bill().value("billstatus").toString(), QString("Cancelled"));

        SelectView(NavSundryBillAdmin);
        SelectedBillNo = "BL-000001";
        SelectedSundryBillStatus = "Cancelled";
        // Drops what the sale left in the script, so that the Yes queued next belongs to the
        // delete.
        messages.Clear();
        messages.Answer(mrYes);
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
        // The bill itself is gone, so the audit row has to hold its number, last status and buyer.
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_BILLHEADER").value("n").toInt(), 0);
        const QVariantMap audit = app.Row("SELECT AudDocNo, AudStatus, AudGuestName FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Sundry bill deleted'");
        QCOMPARE(audit.value("auddocno").toString(), QString("BL-000001"));
        QCOMPARE(audit.value("audstatus").toString(), QString("Cancelled"));
        QCOMPARE(audit.value("audguestname").toString(), QString("Pat Walker"));
    }
};

// Generates main(), which runs the private slots in the order of their declaration, with
// initTestCase() first and cleanupTestCase() last.
QTEST_MAIN(TestSundryPath)
#include "tst_sundrypath.moc"
