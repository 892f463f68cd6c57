// Payments as a clerk takes them: from an open invoice (allocated at once, settling the balance) and
// from the explorer's Create Payment (never allocated), the form's checks in their order, a stored
// payment shown masked, the explorer's allocation, unallocation and refund through the bill picker,
// and the printed receipt. One program start-up serves all.
#include "Application.h"
#include "BillPage.h"
#include "CanvasDocument.h"
#include "ConnectDatabase.h"
#include "CardData.h"
#include "CreateBill.h"
#include "DataGrid.h"
#include "DocumentFields.h"
#include "EnterPayment.h"
#include "FormControls.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "InvoiceBooking.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "NewReservation.h"
#include "PasswordHash.h"
#include "PayAlloc.h"
#include "PaymentReceipt.h"
#include "Payments.h"
#include "PdfText.h"
#include "ProgramPath.h"
#include "Quendles.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "ReservationActions.h"
#include "SecurityFixture.h"
#include "StartUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <memory>

// Payments are made either through the form, driven by a script queued with modal.Then that runs
// when the dialog opens, or directly through takePayment. The explorer's selection lives in global
// variables, which pickPayment fills from the stored row before an explorer action is called.
// Results are then read back from the tables. The literal numbers such as PAY-000001 hold because
// cleanup empties the tables and resets the sequences after every function and data row.
class TestPaymentPath : public QObject {
    Q_OBJECT
    TProgramStart app;
    // This and folder refer into app and therefore have to stay declared after it.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    QTemporaryDir& folder = app.folder;

    // The keys of a row are the column names in lower case. A key that is absent reads as an empty
    // string, so a deleted payment differs from every real status.
    QString payStatus(const QString& pay)
    {
        return app.Row("SELECT PayStatus FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}}).value("paystatus").toString();
    }
    // An absent value reads as 0, just as a settled bill does.
    double billTotal(const QString& bill)
    {
        return app.Row("SELECT BillTotal FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}}).value("billtotal").toDouble();
    }
    // Counts the lines of type Payment alone, leaving out the room charge that booking puts on the
    // bill.
    int paymentLines(const QString& bill)
    {
        return app.Row("SELECT COUNT(*) AS n FROM QN_BILLLINES WHERE BillLineBillNo = :PNo AND BillLineServTypeID = 'Payment'", {{"PNo", bill}})
            .value("n")
            .toInt();
    }

    // A checked-in stay of Ann Smith, paid by card, with its invoice booked (total 100).
    QString bookedReservation(const QString& resv)
    {
        // The card is stored in its protected form, which needs the key file written in
        // initTestCase. If that fails, the empty result shows up as a wrong bill number or an
        // empty payment later on.
        QString card;
        if (!CardNumberForStorage("4111111111111111", card))
            return {};
        // The reservation carries its own payment method, card type, card and payer, which the
        // payment form then offers as its starting values. ResvBillCreated is N, as the invoice is
        // booked just afterwards.
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvDate, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
            "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights, ResvBillAddressInd, ResvPayMethodIdFK, "
            "ResvCardTypeIdFK, ResvCreditCardNo, ResvPayerName) "
            "VALUES (:PNo, :PArrive, 'QN-000001', 'Checked-In', 100, '{SERV-ROOM}', 'ZERO', 'N', :PArrive, :PDepart, 'N', 2, 0, 1, 'G', "
            "'{PM-CARD}', '{CT-VISA}', :PCard, 'Ann Smith')",
            {{"PNo", resv}, {"PArrive", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))},
             {"PDepart", QDateTime(QDate::currentDate(), QTime(0, 0))}, {"PCard", card}});
        return BookInvoice(resv);
    }

    void pickMethod(TfrmEnterPayment* f, const QString& text) { PickListItem(Control<QComboBox>(f, "cboPayMethod"), text); }

    // The explorer's pick of a payment row in Manage Payments.
    void pickPayment(const QString& pay)
    {
        // Copies the stored row into the globals once. Later changes to the row do not reach them,
        // so a function picks again after changing a payment, or changes it after picking on
        // purpose to imitate another desk.
        const QVariantMap p = app.Row("SELECT PayStatus, PayResvNoFK, PayGuestNoFK, PayAllocRef FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}});
        CurrentView = NavManagePayments;
        SelectedPayNo = pay;
        SelectedPayStatus = p.value("paystatus").toString();
        SelectedResvNo = p.value("payresvnofk").toString();
        SelectedGuestNo = p.value("payguestnofk").toString();
        SelectedPayAllocRef = p.value("payallocref").toString();
    }

    // A payment of the reservation as the form stores it, unallocated, naming bill (may be empty).
    QString takePayment(const QString& resv, double amount, const QString& bill)
    {
        // InsertPayment takes its input from these globals and not from arguments, so every one is
        // set on each call; otherwise a value left by an earlier payment could slip in.
        NewPayResvNo = resv;
        NewPayGuestNo = "QN-000001";
        NewPayMethodId = "{PM-CARD}";
        NewPayCardTypeId = "{CT-VISA}";
        NewPayAllocRef = "RVBL";
        NewPayAmount = amount;
        NewPayCreditCardNo = "4111111111111111";
        NewPayStatus = "Unallocated";
        NewPayDepositInd = "N";
        NewPayComments = "auth 77";
        // One year ahead of today, so the card is unexpired whenever the program runs.
        NewPayCardExpDate = QDateTime(QDate::currentDate().addYears(1), QTime(0, 0));
        // Assigned even when empty, because an earlier invoice may have left its number here and
        // the payment would then name that bill.
        CurBillNo = bill;
        InsertPayment();
        // The new number arrives in SelectedPayNo, which may still hold an older one when storing
        // fails. Hence the flag is asked first and a failure gives an empty string.
        return PaymentCreatedOk ? SelectedPayNo : QString();
    }

    // Does nothing when the user is already logged in, so cleanup can call it every time.
    // Otherwise the current user is logged out before the new login.
    void logIn(const QString& user)
    {
        TSecurityManager& m = QnDataMod->uilSecurityManager;
        if (m.CurrentUser() == user)
            return;
        m.Logout();
        QCOMPARE(int(m.Login(user, FixturePassword(user))), int(TLoginResult::Success));
    }

    // The reservation editor's "Deposit Paid" and "Balance", as a clerk opening the reservation sees them.
    QPair<double, double> editorDeposit(const QString& resv)
    {
        // Starts at -1 for both values, which tells a dialog that did not open from a reservation
        // whose deposit is really 0.
        QPair<double, double> shown{-1, -1};
        TModalScript modal;
        // The script runs inside ChangeReservationClick, while shown is still in scope, so
        // capturing by reference works. Leaving with reject() keeps the look at the editor from
        // saving anything.
        modal.Then([&](QDialog* d) {
            shown = {Control<TMoneyEdit>(d, "edtDeposit")->Value(), Control<TMoneyEdit>(d, "edtAmtDue")->Value()};
            d->reject();
        });
        SelectedResvNo = resv;
        ChangeReservationClick();
        return shown;
    }
    // Reads the deposit kept on the reservation's own row, to be compared with what the invoice
    // and the editor display.
    double recordDeposit(const QString& resv)
    {
        return app.Row("SELECT ResvShadowDeposit FROM qn_RESERVA WHERE ResvNo = :PNo", {{"PNo", resv}}).value("resvshadowdeposit").toDouble();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        QVERIFY(!UdlPathValue.isEmpty());
        // The key has to be in place before the first card is stored, as both bookedReservation
        // and the payment form store one.
        QVERIFY(WriteCardKeyFile(CardKeyFilePath(), GenerateCardKey()));
        app.AddClerkAndRoomService();
        app.AddGuest("South Africa");
        // The identifiers of these three rows are repeated in bookedReservation and takePayment,
        // and the descriptions are what the form shows and what pickMethod looks for.
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        app.Sql("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-VISA}', 'Visa')");
    }
    void cleanupTestCase() { app.Stop(); }
    void cleanup()
    {
        // The form pointer may still be null when the set-up stopped early, since cleanup can run
        // in that case too.
        if (frmCreateBill)
            frmCreateBill->hide();
        for (const char* table : {"QN_BILLLINES", "qn_BILLHEADER", "qn_PAYMENT", "qn_RESERVA", "QN_SHIFTAUDIT"})
            app.Sql(QString("DELETE FROM %1").arg(table));
        // Removes the policy that the restricted bill picker rows insert; left in place, it would
        // disable the picker's OK for later functions.
        app.Sql("DELETE FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmPayAlloc'");
        // Those rows also leave Anna logged in, so the administrator is brought back for the next
        // function.
        logIn("admin");
        // The next bill and payment are numbered from 1 again, giving BL-000001 and PAY-000001,
        // which the expectations spell out.
        app.Sql("UPDATE qn_Sequence SET SeqLast = 0");
    }

    // Follows one payment of 100 against a bill of 100: the balance in the grid's footer goes from
    // 100.00 to 0.00, and the stored total of the bill goes to 0 with it. The same payment is then
    // opened from the explorer to see that viewing changes nothing.
    void aPaymentOnTheInvoiceSettlesItsBalance()
    {
        const QString bill = bookedReservation("RV-000001");
        QCOMPARE(bill, QString("BL-000001"));
        ShowOpenInvoice("RV-000001");
        TfrmCreateBill* invoice = frmCreateBill;
        QCOMPARE(FooterTextOf(Control<TDataGrid>(invoice, "grdBillLines"), kLineBalanceField), QString("100.00"));
        QTest::keyClicks(Control<QLineEdit>(invoice, "edtBillUserId"), "U1");
        TMessageScript messages;
        TModalScript modal;
        // Queued before the button is clicked, because the click opens the dialog and does not
        // return until the dialog has closed. The checks inside therefore run in the middle of the
        // mouseClick further down.
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmEnterPayment*>(d);
            QCOMPARE(f->windowTitle(), QString("Enter Payment"));
            QCOMPARE(Control<QLineEdit>(f, "edtBillNo")->text(), bill);
            QCOMPARE(Control<QLineEdit>(f, "edtResvNo")->text(), QString("RV-000001"));
            QCOMPARE(Control<QLineEdit>(f, "edtResvStatus")->text(), QString("Checked-In"));
            QCOMPARE(Control<QLineEdit>(f, "edtPaymentStatus")->text(), QString("Unallocated"));
            // The form was opened from an open invoice, so it offers allocation and has it ticked
            // already. From Create Payment the same call gives false.
            QVERIFY(f->AllocationOffered());
            QVERIFY(Control<QCheckBox>(f, "chkAllocatePayment")->isChecked());
            // The reservation's card, masked; the security code never came back.
            QCOMPARE(Control<QLineEdit>(f, "edtPayMethod")->text(), QString("Credit Card"));
            QCOMPARE(Control<QLineEdit>(f, "edtCreditCardType")->text(), QString("Visa"));
            QCOMPARE(Control<QLineEdit>(f, "edtEntPayCreditCardNo")->text(), QString("************1111"));
            QCOMPARE(Control<QLineEdit>(f, "edtCCV")->text(), QString("0"));
            QCOMPARE(Control<QLineEdit>(f, "edtPayUserId")->text(), QString()); // the clerk who takes it types the id
            Control<TMoneyEdit>(f, "edtPaymentAmount")->setText("100.00");
            QTest::keyClicks(Control<QLineEdit>(f, "edtPayUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
            // OK closes the form itself when everything is accepted; a refused entry would have
            // kept it open.
            QVERIFY(!f->isVisible());
        });
        QTest::mouseClick(Control<QPushButton>(invoice, "btnPayment"), Qt::LeftButton);
        QCOMPARE(modal.ShownNames(), QStringList{"frmEnterPayment"});
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(FooterTextOf(Control<TDataGrid>(invoice, "grdBillLines"), kLineBalanceField), QString("0.00"));
        // The line for the stay and the line for the payment.
        QCOMPARE(Control<TDataGrid>(invoice, "grdBillLines")->RowCount(), 2);
        QCOMPARE(payStatus("PAY-000001"), QString("Allocated"));
        QCOMPARE(billTotal(bill), 0.0);
        // No WHERE is needed, as this is the one payment in the table.
        const QVariantMap p = app.Row("SELECT PayBillNoFK, PayCCVNo, PayCreditCardNo, PayShiftUser FROM qn_PAYMENT");
        QCOMPARE(p.value("paybillnofk").toString(), bill);
        // The form had a security code field, yet nothing of it reaches the row.
        QCOMPARE(p.value("payccvno").toString(), QString());
        QCOMPARE(p.value("payshiftuser").toString(), QString("U1"));
        // The stored text must not contain the plain digits, while decoding it below has to give
        // back the complete number.
        QVERIFY(!p.value("paycreditcardno").toString().contains("4111"));
        // The masked number left as shown: the payment took the reservation's card.
        QCOMPARE(CardNumberFromStorage(p.value("paycreditcardno").toString()), QString("4111111111111111"));
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM QN_SHIFTAUDIT WHERE AudDocNo = 'PAY-000001' AND AudShiftUserIdFK = 'U1'").value("n").toInt(), 1);

        // Shown again from Manage Payments: masked, nothing to change.
        pickPayment("PAY-000001");
        // Adds a second step to the same script; the first was used up by the payment dialog.
        modal.Then([](QDialog* d) {
            auto* f = static_cast<TfrmEnterPayment*>(d);
            QVERIFY(f->ViewMode());
            QCOMPARE(Control<QLineEdit>(f, "edtPaymentNumber")->text(), QString("PAY-000001"));
            QCOMPARE(Control<QLineEdit>(f, "edtPaymentStatus")->text(), QString("Allocated"));
            QCOMPARE(Control<QLineEdit>(f, "edtBillNo")->text(), QString("BL-000001"));
            QCOMPARE(Control<QLineEdit>(f, "edtEntPayCreditCardNo")->text(), QString("************1111"));
            QCOMPARE(Control<QLineEdit>(f, "edtCCV")->text(), QString());
            QCOMPARE(Control<TMoneyEdit>(f, "edtPaymentAmount")->Value(), 100.0);
            // With OK and Reset disabled a stored payment can be looked at but not edited or saved
            // again.
            QVERIFY(!Control<QPushButton>(f, "btnOk")->isEnabled());
            QVERIFY(!Control<QPushButton>(f, "btnReset")->isEnabled());
            f->reject();
        });
        ShowModal(frmEnterPayment);
        // Still one payment: opening it for viewing stored no copy.
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_PAYMENT").value("n").toInt(), 1);
    }

    // A payment another desk deleted since it was listed is shown saying so, empty.
    void aPaymentDeletedElsewhereIsToldNotFound()
    {
        bookedReservation("RV-000001");
        const QString pay = takePayment("RV-000001", 25, QString());
        // Picked before the DELETE, so the globals still name a payment that is gone, as on a desk
        // whose list is out of date.
        pickPayment(pay);
        app.Sql("DELETE FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}});
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* d) {
            // Checked inside the dialog, which shows that the message comes before the clerk can
            // use the empty form.
            QCOMPARE(messages.Texts(), QStringList{"Payment " + pay + " was not found: it may have been deleted at another desk."});
            QCOMPARE(Control<QLineEdit>(d, "edtPaymentNumber")->text(), QString());
            QVERIFY(!Control<QPushButton>(d, "btnOk")->isEnabled());
            d->reject();
        });
        ShowModal(frmEnterPayment);
        QCOMPARE(modal.ShownNames(), QStringList{"frmEnterPayment"});
    }

    // Starts with a bill number left over in CurBillNo and shows that it is ignored: the form's
    // bill field is empty, the stored payment names no bill, and the bill gets no payment line.
    void aPaymentFromCreatePaymentIsNeverAllocated()
    {
        bookedReservation("RV-000001");
        CurrentView = NavCreatePayment;
        SelectedResvNo = "RV-000001";
        SelectedGuestNo = "QN-000001";
        CurBillNo = "BL-000001"; // left by an earlier invoice
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmEnterPayment*>(d);
            QCOMPARE(Control<QLineEdit>(f, "edtBillNo")->text(), QString());
            QVERIFY(!f->AllocationOffered());
            // Reset drops the card taken over from the reservation: the number becomes 0 and the
            // type empty. That is why the cash payment below is stored without a card type.
            Control<QPushButton>(f, "btnReset")->click();
            QCOMPARE(Control<QLineEdit>(f, "edtEntPayCreditCardNo")->text(), QString("0"));
            QCOMPARE(Control<QLineEdit>(f, "edtCreditCardType")->text(), QString());
            pickMethod(f, "Cash");
            // A negative amount is accepted and stored with its sign, as -25.5; zero is the amount
            // the form refuses.
            Control<TMoneyEdit>(f, "edtPaymentAmount")->setText("-25.50");
            Control<QCheckBox>(f, "chkDeposit")->setChecked(true);
            QTest::keyClicks(Control<QLineEdit>(f, "edtPayUserId"), "U1");
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
        });
        ShowModal(frmEnterPayment);
        QCOMPARE(messages.Texts(), QStringList());
        const QVariantMap p = app.Row("SELECT * FROM qn_PAYMENT");
        QCOMPARE(p.value("payno").toString(), QString("PAY-000001"));
        QCOMPARE(p.value("paystatus").toString(), QString("Unallocated"));
        QCOMPARE(p.value("paybillnofk").toString(), QString());
        QCOMPARE(p.value("paycardtypeidfk").toString(), QString());
        QCOMPARE(p.value("paymethodidfk").toString(), QString("{PM-CASH}"));
        QCOMPARE(p.value("payamount").toDouble(), -25.5);
        QCOMPARE(p.value("paydepind").toString(), QString("Y"));
        QCOMPARE(paymentLines("BL-000001"), 0);
    }

    // A deposit taken on the invoice and allocated at once is the reservation's deposit paid in all
    // three places: the invoice header, the reservation's row (the explorer's "Deposit") and its
    // editor; a payment that is no deposit adds nothing, and a refunded deposit no longer counts.
    void aDepositTakenOnTheInvoiceIsTheDepositPaidEverywhere()
    {
        // Booked at 100. The deposit of 908.50 is far above the total, so a negative balance is
        // expected throughout.
        const QString bill = bookedReservation("RV-000001");
        ShowOpenInvoice("RV-000001");
        TfrmCreateBill* invoice = frmCreateBill;
        QCOMPARE(Control<TMoneyEdit>(invoice, "edtDeposit")->Value(), 0.0);
        QTest::keyClicks(Control<QLineEdit>(invoice, "edtBillUserId"), "U1");
        TMessageScript messages;
        // Each call has its own dialog script, so two payments can be taken one after the other
        // from the same open invoice.
        const auto pay = [&](const QString& amount, bool deposit) {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                auto* f = static_cast<TfrmEnterPayment*>(d);
                QVERIFY(Control<QCheckBox>(f, "chkAllocatePayment")->isChecked());
                Control<TMoneyEdit>(f, "edtPaymentAmount")->setText(amount);
                Control<QCheckBox>(f, "chkDeposit")->setChecked(deposit);
                QTest::keyClicks(Control<QLineEdit>(f, "edtPayUserId"), "U1");
                QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
            });
            QTest::mouseClick(Control<QPushButton>(invoice, "btnPayment"), Qt::LeftButton);
        };
        // The first payment is ticked as a deposit and the second is not. Both reduce the bill,
        // but the deposit figures must stay at 908.50 and leave out the 20.00.
        pay("908.50", true);
        pay("20.00", false);
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(payStatus("PAY-000001"), QString("Allocated"));
        QCOMPARE(app.Row("SELECT PayDepInd FROM qn_PAYMENT WHERE PayNo = 'PAY-000001'").value("paydepind").toString(), QString("Y"));
        QCOMPARE(Control<TMoneyEdit>(invoice, "edtDeposit")->Value(), 908.5);
        QCOMPARE(recordDeposit("RV-000001"), 908.5);
        invoice->hide();
        // The editor's balance is the stay's total less the deposit: 100 - 908.50 = -808.50. The
        // 20.00 does not enter into it.
        QCOMPARE(editorDeposit("RV-000001"), (QPair<double, double>{908.5, -808.5}));
        // Read again to show that opening and leaving the editor did not alter the stored deposit.
        QCOMPARE(recordDeposit("RV-000001"), 908.5);

        // A second deposit taken from Create Payment, then refunded: counted while it stands only.
        CurrentView = NavCreatePayment;
        SelectedResvNo = "RV-000001";
        SelectedGuestNo = "QN-000001";
        {
            // The inner block ends this script before editorDeposit sets up its own.
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                auto* f = static_cast<TfrmEnterPayment*>(d);
                Control<TMoneyEdit>(f, "edtPaymentAmount")->setText("91.50");
                Control<QCheckBox>(f, "chkDeposit")->setChecked(true);
                QTest::keyClicks(Control<QLineEdit>(f, "edtPayUserId"), "U1");
                QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
            });
            ShowModal(frmEnterPayment);
        }
        QCOMPARE(payStatus("PAY-000003"), QString("Unallocated"));
        // An unallocated deposit counts as well: 908.50 + 91.50 = 1000, which leaves a balance of
        // 100 - 1000 = -900 in the editor.
        QCOMPARE(recordDeposit("RV-000001"), 1000.0);
        QCOMPARE(editorDeposit("RV-000001"), (QPair<double, double>{1000.0, -900.0}));
        pickPayment("PAY-000003");
        // Answers the confirmation that RefundResvPayment asks for; without a Yes the payment
        // would stay as it is.
        messages.Answer(mrYes);
        QVERIFY(RefundResvPayment());
        QCOMPARE(recordDeposit("RV-000001"), 908.5);
        QCOMPARE(editorDeposit("RV-000001"), (QPair<double, double>{908.5, -808.5}));
        ShowOpenInvoice("RV-000001");
        QCOMPARE(Control<TMoneyEdit>(frmCreateBill, "edtDeposit")->Value(), 908.5);
        // Both allocated payments came off the bill, 100 - 908.50 - 20 = -828.50. The refunded
        // 91.50 was not allocated and so left the total alone.
        QCOMPARE(billTotal(bill), 100.0 - 908.5 - 20.0);
    }

    void theFormChecksInOrder_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("cardType");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal"); // empty: saved
        // Several things are wrong at once here: the user is unknown, no method is chosen and the
        // amount is 0. The single message expected shows that the user id is checked before the
        // other two.
        QTest::newRow("unknown user") << "ZZ" << "" << "0" << false << "0" << "Enter the correct User Id assigned to you.\r\rCheck with your administrator.";
        QTest::newRow("no method") << "U1" << "" << "0" << false << "10" << MsgPayMethodNotSelected;
        // Together with the next row this marks the border: six digits count as a card number and
        // require a type, five digits do not.
        QTest::newRow("card without type") << "U1" << "Cash" << "411111" << false << "10" << MsgCardTypeMissing;
        QTest::newRow("five digits pass") << "U1" << "Cash" << "41111" << false << "10" << "";
        // The opposite case: a card type was chosen but the number is empty.
        QTest::newRow("type without number") << "U1" << "Credit Card" << "" << true << "10" << MsgCardNumberCheck;
        QTest::newRow("zero amount") << "U1" << "Cash" << "0" << false << "0.00" << "The payment amount must not be zero.";
        // An amount the form cannot take is named first, before the clerk or anything else is checked.
        QTest::newRow("unreadable amount") << "ZZ" << "" << "0" << false << "1.2.3"
                                           << "The value of \"Amount\" cannot be read: \"1.2.3\".\rType a number such as 1,234.50.";
        QTest::newRow("amount cleared") << "U1" << "Cash" << "0" << false << ""
                                        << "The value of \"Amount\" is empty.\rType a number such as 1,234.50.";
        // Twenty digits against the fifteen the field takes. The whole entry is refused and quoted
        // in full instead of being stored shortened.
        QTest::newRow("amount longer than the edit, never cut") << "U1" << "Cash" << "0" << false << "99999999999999999999"
                                                               << "The value of \"Amount\" is longer than the 15 characters it takes: "
                                                                  "\"99999999999999999999\".";
    }
    void theFormChecksInOrder()
    {
        QFETCH(QString, userId);
        QFETCH(QString, method);
        QFETCH(QString, card);
        QFETCH(bool, cardType);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        // This reservation has no payment method and no card, so the form starts without them and
        // each row's own values decide the outcome.
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvBillCreated) VALUES ('RV-000009', 'QN-000001', 'Confirmed', 'N')");
        CurrentView = NavCreatePayment;
        SelectedResvNo = "RV-000009";
        SelectedGuestNo = "QN-000001";
        TMessageScript messages;
        TModalScript modal;
        bool stayedOpen = false;
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmEnterPayment*>(d);
            if (!method.isEmpty())
                pickMethod(f, method);
            // setCurrentIndex does not emit activated, the signal of a user's choice, so it is
            // emitted by hand for the form to react.
            if (cardType) {
                Control<QComboBox>(f, "cboCreditCardType")->setCurrentIndex(0);
                emit Control<QComboBox>(f, "cboCreditCardType")->activated(0);
            }
            Control<QLineEdit>(f, "edtEntPayCreditCardNo")->setText(card);
            // Cleared first so that the typed text is all the field holds. For the row with an
            // empty amount nothing is typed and the field stays empty.
            Control<TMoneyEdit>(f, "edtPaymentAmount")->clear();
            QTest::keyClicks(Control<TMoneyEdit>(f, "edtPaymentAmount"), amount); // typed: nothing is cut
            QCOMPARE(Control<TMoneyEdit>(f, "edtPaymentAmount")->text(), amount);
            Control<QLineEdit>(f, "edtPayUserId")->setText(userId);
            QTest::mouseClick(Control<QPushButton>(f, "btnOk"), Qt::LeftButton);
            // Read before reject(), which hides the form in any case and would make a refused
            // entry look like an accepted one.
            stayedOpen = f->isVisible();
            f->reject();
        });
        ShowModal(frmEnterPayment);
        // Exactly one message for a refusal and none for a saved payment, so a second complaint
        // after the first also fails the row.
        QCOMPARE(messages.Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM qn_PAYMENT").value("n").toInt(), refusal.isEmpty() ? 1 : 0);
    }

    // Every row moves a payment of 40 between a main bill of 100 and a split bill of 0. The two
    // totals show where the payment ended up.
    void theExplorerMovesAPaymentThroughTheBillPicker_data()
    {
        QTest::addColumn<QString>("start");     // Unallocated, Allocated, Refund
        QTest::addColumn<bool>("namesBill");    // the payment was taken on the main bill
        QTest::addColumn<QString>("click");     // the bill double-clicked in the picker; empty: none
        QTest::addColumn<QString>("mainStatus");
        QTest::addColumn<QString>("message");   // the last message shown (the confirmation when it goes through)
        QTest::addColumn<QString>("status");    // afterwards
        QTest::addColumn<double>("mainTotal");
        QTest::addColumn<double>("splitTotal");
        const QString refunded = "The payment has a Refund status, it cannot be allocated or unallocated.";
        // The payment names no bill, so the double-clicked one gets it: the split bill goes from 0
        // to -40 and the main bill stays at 100.
        QTest::newRow("allocate to the picked bill") << "Unallocated" << false << "BL-000002" << "Open" << "Click Yes to ALLOCATE the payment"
                                                     << "Allocated" << 100.0 << -40.0;
        // The split bill is clicked, but the payment was taken on the main bill, so that one goes
        // from 100 to 60 and the split bill stays at 0.
        QTest::newRow("a named bill wins over the pick") << "Unallocated" << true << "BL-000002" << "Open"
                                                         << "Click Yes to ALLOCATE the payment" << "Allocated" << 60.0 << 0.0;
        // Starts with the main bill at 60. The line is taken back from there although the split
        // bill was clicked, which restores 100.
        QTest::newRow("unallocate back to its bill") << "Allocated" << true << "BL-000002" << "Open"
                                                     << "Click Yes to UNALLOCATE the payment." << "Unallocated" << 100.0 << 0.0;
        // Leaving without a pick is silent when allocating, while the next row expects a message
        // for the same thing when unallocating.
        QTest::newRow("no bill picked") << "Unallocated" << false << "" << "Open" << "" << "Unallocated" << 100.0 << 0.0;
        QTest::newRow("no bill picked to unallocate") << "Allocated" << true << "" << "Open"
                                                      << "A bill was not selected.\rThe payment will not be unallocated." << "Allocated" << 60.0
                                                      << 0.0;
        QTest::newRow("bill no longer open") << "Unallocated" << true << "BL-000001" << "Paid"
                                             << "The bill is no longer in an open status.\rA payment can only be allocated to an Open bill."
                                             << "Unallocated" << 100.0 << 0.0;
        // The refusal comes before the picker, so no dialog is expected for this row.
        QTest::newRow("refunded") << "Refund" << false << "" << "Open" << refunded << "Refund" << 100.0 << 0.0;
    }
    void theExplorerMovesAPaymentThroughTheBillPicker()
    {
        QFETCH(QString, start);
        QFETCH(bool, namesBill);
        QFETCH(QString, click);
        QFETCH(QString, mainStatus);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(double, mainTotal);
        QFETCH(double, splitTotal);
        const QString bill = bookedReservation("RV-000001");
        // A second open bill of the same reservation, inserted with a total of 0, so the picker
        // has two rows to choose from.
        app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillGuestNoFK, BillGuestName, BillStatus, BillTotal, BillSplitFlag, BillType) "
            "VALUES ('BL-000002', 'RV-000001', 'QN-000001', 'Ann Smith', 'Open', 0, 'Y', 'RSV')");
        const QString pay = takePayment("RV-000001", 40, namesBill ? bill : QString());
        QVERIFY(!pay.isEmpty());
        // Brings the payment to its starting state through the program's own AllocatePayment, so
        // that its bill line and the reduced total exist. Its input comes from globals, and the
        // amount has to match the 40 taken above.
        if (start == "Allocated") {
            SelectedPayNo = pay;
            AllocBillNo = bill;
            AllocPayAmount = 40;
            AllocatePayment();
            QVERIFY(PaymentLineCreatedOk);
        } else if (start == "Refund") {
            app.Sql("UPDATE qn_PAYMENT SET PayStatus = 'Refund'");
        }
        // Set after the payment was taken, so that "bill no longer open" describes a bill paid in
        // the meantime.
        app.Sql("UPDATE qn_BILLHEADER SET BillStatus = :PStatus WHERE BillNo = :PNo", {{"PStatus", mainStatus}, {"PNo", bill}});
        // Picked last, so the globals carry the status the payment has after all the preparations.
        pickPayment(pay);
        TMessageScript messages;
        TModalScript modal;
        QString memo;
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmPayAlloc*>(d);
            QCOMPARE(Control<QLineEdit>(f, "edtPaymentNo")->text(), pay);
            QCOMPARE(Control<TMoneyEdit>(f, "edtPayAmt")->Value(), 40.0);
            QCOMPARE(Control<TDataGrid>(f, "grdPayAlloc")->RowCount(), 2);
            QCOMPARE(CellTextOf(Control<TDataGrid>(f, "grdPayAlloc"), "BillNo", 1), QString("BL-000001"));
            // The second argument is the row counted from 1: BL-000001 stands in row 1, as checked
            // just above, and BL-000002 in row 2.
            if (!click.isEmpty())
                f->grdPayAllocDblClickCell(1, click == "BL-000001" ? 1 : 2);
            // Read while the picker is open, after the double click has filled it and before OK
            // closes the dialog.
            memo = Control<QPlainTextEdit>(f, "memMessage")->toPlainText();
            QTest::mouseClick(Control<QPushButton>(f, "btnClosePayAlloc"), Qt::LeftButton);
        });
        ApplyResvPayment();
        QCOMPARE(modal.ShownNames(), start == "Refund" ? QStringList() : QStringList{"frmPayAlloc"});
        const QStringList shown = messages.Texts();
        // Compares the end of the last message, because a confirmation starts with the payment's
        // details and finishes with the question.
        if (message.isEmpty())
            QCOMPARE(shown, QStringList());
        else
            QVERIFY2(!shown.isEmpty() && shown.last().endsWith(message), qPrintable(shown.join(" | ")));
        // The note is expected when the payment names a bill and some bill was clicked, no matter
        // which one.
        if (namesBill && !click.isEmpty())
            QCOMPARE(memo, QString("The payment was originally applied to BL-000001 which will be used. You can verify this using the Payment "
                                   "Audit Search."));
        QCOMPARE(payStatus(pay), status);
        QCOMPARE(billTotal(bill), mainTotal);
        QCOMPARE(billTotal("BL-000002"), splitTotal);
        // The confirmation must name the bill really used: the payment's own if it has one,
        // otherwise the clicked one.
        if (status == "Allocated" && start == "Unallocated")
            QVERIFY(shown.last().startsWith("The payment number is: " + pay + "\rThe Bill No. is      : " + (namesBill ? bill : click) +
                                            "\rThe amount is     : 40.00 \r"));
    }

    // A desk user whose policy disables the bill picker's OK allocates nothing, however the picker
    // is left after a bill was double-clicked: no question, no line, the payment as it was.
    void aBillPickerWhoseOkThePolicyDisablesAllocatesNothing_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<QString>("leave");
        // The row for comparison: with OK allowed, even Escape keeps the pick and the payment is
        // allocated. The rows below therefore show the effect of the policy and not of the key.
        QTest::newRow("allowed: Escape keeps the pick") << false << "Escape";
        QTest::newRow("disabled: Escape") << true << "Escape";
        QTest::newRow("disabled: Enter") << true << "Enter";
        QTest::newRow("disabled: OK clicked") << true << "OK";
        QTest::newRow("disabled: the window closed") << true << "close";
    }
    void aBillPickerWhoseOkThePolicyDisablesAllocatesNothing()
    {
        QFETCH(bool, restricted);
        QFETCH(QString, leave);
        const QString bill = bookedReservation("RV-000001");
        const QString pay = takePayment("RV-000001", 40, QString());
        // The policy row is stored before Anna logs in. In the allowed row the administrator set
        // by cleanup stays logged in.
        if (restricted) {
            app.Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) "
                "VALUES ('frmPayAlloc', 'AllocatePayments', 'Disable', 'btnClosePayAlloc')");
            logIn("Anna");
        }
        pickPayment(pay);
        TMessageScript messages;
        TModalScript modal;
        // Starts as the opposite of what is expected, so the comparison below fails if the dialog
        // script did not run.
        bool okEnabled = !restricted;
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmPayAlloc*>(d);
            okEnabled = Control<QPushButton>(f, "btnClosePayAlloc")->isEnabled();
            f->grdPayAllocDblClickCell(1, 1);
            // The double click still records the bill under the restriction. The refusal must
            // therefore happen after the picker closes and cannot rely on an empty pick.
            QCOMPARE(AllocBillNo, bill);
            if (leave == "Escape")
                QTest::keyClick(Control<TDataGrid>(f, "grdPayAlloc"), Qt::Key_Escape);
            else if (leave == "Enter")
                QTest::keyClick(Control<TDataGrid>(f, "grdPayAlloc"), Qt::Key_Return);
            else if (leave == "OK")
                QTest::mouseClick(Control<QPushButton>(f, "btnClosePayAlloc"), Qt::LeftButton);
            else
                f->close();
        });
        ApplyResvPayment();
        QCOMPARE(modal.ShownNames(), QStringList{"frmPayAlloc"});
        QCOMPARE(okEnabled, !restricted);
        // Filters for the question itself, so other messages do not disturb the count.
        const QStringList asked = messages.Texts().filter("Click Yes to ALLOCATE the payment");
        QCOMPARE(asked.size(), restricted ? 0 : 1);
        QCOMPARE(payStatus(pay), QString(restricted ? "Unallocated" : "Allocated"));
        QCOMPARE(paymentLines(bill), restricted ? 0 : 1);
        // Without an allocation the bill keeps its 100; with it, 100 - 40 = 60.
        QCOMPARE(billTotal(bill), restricted ? 100.0 : 60.0);
    }

    // The row "allocated" also has Yes as its answer, which shows that the status alone decides
    // against the refund.
    void theExplorerRefundsOnlyAnUnallocatedPayment_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("status");
        QTest::newRow("refunded") << "Unallocated" << int(mrYes) << "Refund";
        QTest::newRow("not confirmed") << "Unallocated" << int(mrNo) << "Unallocated";
        QTest::newRow("allocated") << "Allocated" << int(mrYes) << "Allocated";
    }
    void theExplorerRefundsOnlyAnUnallocatedPayment()
    {
        QFETCH(QString, start);
        QFETCH(int, answer);
        QFETCH(QString, status);
        bookedReservation("RV-000001");
        const QString pay = takePayment("RV-000001", 40, QString());
        // Only the status is changed, without going through AllocatePayment. No payment line is
        // created in any row, which is why the last check expects 0 lines throughout.
        app.Sql("UPDATE qn_PAYMENT SET PayStatus = :PStatus", {{"PStatus", start}});
        pickPayment(pay);
        TMessageScript messages;
        // Used by the confirmation. An allocated payment is refused with a different message, so
        // there the answer is not called for.
        messages.Answer(answer);
        const bool written = RefundResvPayment();
        // The result says whether the refund was written, not just whether the call ran: it is
        // false for a No as well as for an allocated payment.
        QCOMPARE(written, status == "Refund");
        QCOMPARE(payStatus(pay), status);
        QCOMPARE(messages.Texts().first(), start == "Allocated" ? MsgPaymentMustBeUnallocated
                                                                : "The payment number is: " + pay + "\r" + MsgConfirmRefund);
        // The audit entry is written under the user Sys, and it must be absent when the refund did
        // not go through.
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Payment refund' AND AudShiftUserIdFK = 'Sys'").value("n").toInt(),
                 written ? 1 : 0);
        QCOMPARE(app.Row("SELECT COUNT(*) AS n FROM QN_BILLLINES WHERE BillLineServTypeID = 'Payment'").value("n").toInt(), 0);
    }

    void theReceiptShowsPayerAmountAndMaskedCard()
    {
        // Replaces whatever organisation was there, so the name and registration number looked for
        // in the PDF come from this one row.
        app.Sql("DELETE FROM QN_COMPANY");
        app.Sql("INSERT INTO QN_COMPANY (CompID, CompName, CompRegNumber) VALUES (1, 'Harbour Inn', 'REG-42')");
        app.Sql("UPDATE QN_PARAMS SET ParmLetHeadInd = 'S'");
        bookedReservation("RV-000001");
        const QString pay = takePayment("RV-000001", 1234.5, QString());
        pickPayment(pay);
        const QString pdf = folder.path() + "/receipt.pdf";
        TMessageScript messages;
        TModalScript modal;
        // Directs the report into a file, whose text can then be read back page by page.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        QVERIFY(PrintPaymentReceiptClick(frmMainForm));
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        const QString page = pages[0];
        // The amount goes through the same formatting as the receipt, with runs of spaces reduced
        // to one, so the sentence is compared as the page shows it.
        for (const QString& text : {QString("Harbour Inn"), QString("REG-42"), QString("RECEIPT: " + pay), QString("Smith"),
                                    QString("8001 Cape Town"), QString("South Africa"), QString("Credit Card"), QString("Visa"),
                                    QString("************1111"), QString("auth 77"), QString("RV-000001"), QString("QN-000001"),
                                    "Received from Smith the amount of " + DocAmountTextOf(1234.5).simplified() + ".",
                                    QString("Thank you for this payment."), QString("Purpose:")})
            QVERIFY2(page.contains(text), qPrintable(text + " not in:\n" + page));
        // Neither the full card number nor its first six digits may be found on the page; the
        // masked form with the last four is among the texts required above.
        QVERIFY(!page.contains("4111111111111111"));
        QVERIFY(!page.contains("411111"));

        // Without a picked payment nothing is drawn.
        SelectedPayNo.clear();
        QVERIFY(!PrintPaymentReceiptClick(frmMainForm));
        QCOMPARE(messages.Texts().last(), QString("Select a payment line for which a receipt must be printed."));
    }

    // A receipt whose payment details cannot be read is told once and not printed: never "the amount
    // of 0.00" under an error box.
    void aReceiptWhoseReadFailsPrintsNothing_data()
    {
        // The table that is missing while the receipt is read; a row for each of the separate
        // pieces the receipt puts together.
        QTest::addColumn<QString>("table");
        QTest::newRow("organisation") << "QN_COMPANY";
        QTest::newRow("payment details") << "qn_PAYMETHOD";
        QTest::newRow("card type") << "qn_CreditCard";
    }
    void aReceiptWhoseReadFailsPrintsNothing()
    {
        QFETCH(QString, table);
        bookedReservation("RV-000001");
        // The payment is stored and picked while the tables are still complete, so that the read
        // for the receipt is the one step that fails.
        pickPayment(takePayment("RV-000001", 1234.5, QString()));
        const QString pdf = folder.path() + "/unread.pdf";
        app.Sql("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript messages;
        TModalScript modal;
        // Prepared in case the output dialog opens after all; the check on ShownNames below
        // expects that it does not.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        // Starts as true, so a call that ends in an exception before assigning a result cannot
        // pass for a refusal.
        bool printed = true;
        const bool escaped = !RunGuarded([&] { printed = PrintPaymentReceiptClick(frmMainForm); });
        // The table gets its name back before any check, because a failed check leaves the
        // function at once and later functions need the table.
        app.Sql("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(modal.ShownNames(), QStringList());
        QVERIFY(!printed);
        // Makes sure that no file, not even an empty one, was left behind.
        QVERIFY(!QFile::exists(pdf));
    }

    // A receipt whose payment another desk deleted (with its reservation), or whose kind is no
    // bill's, is refused with its message before the output choice: nothing is printed, so the
    // previous receipt's payer and amount never appear under its number.
    void aReceiptWithoutItsPaymentIsRefused_data()
    {
        QTest::addColumn<QString>("kind"); // the payment's PayAllocRef; empty: the payment is deleted
        QTest::addColumn<QString>("message");
        QTest::newRow("payment deleted") << QString() << "Payment not found.";
        QTest::newRow("neither RVBL nor SUNBL") << "XX" << "Payment %1 is neither a reservation nor a sundry payment: no receipt can be printed.";
    }
    void aReceiptWithoutItsPaymentIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        bookedReservation("RV-000001");
        // Two payments of different amounts, 1234.50 and 20, so that details carried over from the
        // first could be told apart.
        const QString before = takePayment("RV-000001", 1234.5, QString());
        const QString pay = takePayment("RV-000001", 20, QString());
        pickPayment(before);
        // Loads the first payment's receipt into the shared document texts. The refusal below thus
        // takes place while another payment's amount is still held there.
        QVERIFY(LoadPaymentReceipt());
        QCOMPARE(DocAmountText, DocAmountTextOf(1234.5));
        pickPayment(pay);
        // Changed after the payment was picked, so the program meets the deletion or the odd kind
        // when it reads the row for the receipt.
        if (kind.isEmpty())
            app.Sql("DELETE FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}});
        else
            app.Sql("UPDATE qn_PAYMENT SET PayAllocRef = :PKind WHERE PayNo = :PNo", {{"PKind", kind}, {"PNo", pay}});
        TMessageScript messages;
        TModalScript modal;
        QVERIFY(!PrintPaymentReceiptClick(frmMainForm));
        // The payment number is filled in just where the expected text has a placeholder, since
        // arg() on a text without one gives a warning.
        QCOMPARE(messages.Texts(), QStringList{message.contains("%1") ? message.arg(pay) : message});
        QCOMPARE(modal.ShownNames(), QStringList());
    }
};

QTEST_MAIN(TestPaymentPath)
#include "tst_paymentpath.moc"
