// The explorer's operations on sundry payments: allocation and unallocation on the payment's own
// sundry bill with the payment's own amount, the refusals of a closed bill, a refunded payment and
// another desk's change, the refund, and their audit rows.
#include "BillFixture.h"

#include "MessageService.h"
#include "Payments.h"
#include "SundryPayment.h"

#include <QApplication>

// Runs the sundry payment operations against a test database and reads the bill, payment, line and
// audit rows back with SQL. The operations take their input from globals: sundrySale() fills the
// bill and payment globals and inserts both, pick() fills the Selected ones, and only then is an
// operation called. Answers to its questions are queued in a TMessageScript beforehand. The tables
// are cleared before each test, so expected numbers such as PAY-000001 hold only while a test
// makes its records in the order shown.
class TestSundryPayments : public QObject {
    Q_OBJECT

    TBillFixture fx;

    // A walk-in bill with one charge of 100 and, when paid, its sundry payment of 100 allocated.
    QString sundrySale(bool paid)
    {
        // InsertBill() takes no arguments, so these globals are its input. They outlive a test,
        // and a field left out here would carry over from the sale before.
        CurBillType = "SUN";
        CurBillResvNo.clear();
        CurBillGuestNo = "SUNDRY";
        CurBillGuestName = "Walk-in Buyer";
        CurBillCreditCardNo = "0";
        CurBillSplitFlag.clear();
        CurBillCardExpDate = QDate::currentDate();
        InsertBill();
        // The new bill's number comes back in SelectedBillNo. It is copied at once because pick()
        // clears that global.
        const QString bill = SelectedBillNo;
        fx.charge(bill, "{SERV-BAR}", 100, 1, 0, "D");
        if (!paid)
            return bill;
        NewPayResvNo.clear();
        NewPayGuestNo = "SUNDRY";
        NewPayMethodId = "{PM-CASH}";
        NewPayCardTypeId.clear();
        NewPayAllocRef = "SUNBL";
        NewPayAmount = 100;
        NewPayCreditCardNo = "0";
        NewPayCheckNo.clear();
        NewPayPayerName.clear();
        NewPayComments.clear();
        NewPayCardExpDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        NewPayStatus = "Unallocated";
        NewPayBankName.clear();
        // This ties the payment to the bill just made. The payment starts as Unallocated, and
        // InsertPaymentAllocated() leaves it Allocated with a line of -100 on the bill.
        NewPaySunBillNo = bill;
        NewPayDepositInd.clear();
        FillPaymentLineContext();
        CurBillNo = bill;
        InsertPaymentAllocated();
        // An empty result marks a failed payment. The callers' checks against a bill number or its
        // lines then fail, rather than passing on a bill that was never paid.
        return PaymentCreatedOk ? bill : QString();
    }

    // The explorer's pick of the payment row; the amount text as the grid shows it.
    void pick(const QString& pay, const QString& amountText = "100.00")
    {
        SelectedPayNo = pay;
        // The status is copied at pick time, as a grid row would hold it, so a later change in the
        // table leaves the pick stale. Row values are looked up by lower-case column name.
        SelectedPayStatus = fx.row("SELECT PayStatus FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}}).value("paystatus").toString();
        SelectedPayAmountText = amountText;
        // Clearing the bill number makes the operation find the bill from the payment itself.
        SelectedBillNo.clear();
    }

    // No WHERE is needed because a test never makes more than one payment. A test with two would
    // need the number here.
    QString payStatus() { return fx.row("SELECT PayStatus FROM qn_PAYMENT").value("paystatus").toString(); }
    double billTotal(const QString& bill)
    {
        // The total is what remains open: a charge of 100 with a payment line of -100 gives 0.
        return fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}});
    }
    QList<double> paymentLineTotals(const QString& bill)
    {
        QList<double> totals;
        TADOQuery q(&fx.conn());
        // Payment lines are signed, -100 for an allocation and 100 for an unallocation, so the
        // list reads as the payment's history on the bill. The id settles the order of lines with
        // equal times.
        q.SetSQL("SELECT BillLineTotalAmount FROM QN_BILLLINES WHERE BillLineBillNo = :PNo AND BillLineServTypeID = 'Payment' "
                 "ORDER BY BillLineDateTime, BillLineID");
        q.Parameters.ParamByName("PNo").Value = bill;
        q.Open();
        for (; !q.Eof(); q.Next())
            totals << q.FieldByName("BillLineTotalAmount").AsFloat();
        return totals;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx.setUp();
    }
    void cleanupTestCase() { fx.tearDown(); }
    void init()
    {
        // QtTest calls init() before each test function and also before each data row, so every
        // refusal row starts from its own fresh sale.
        fx.clear();
        // A clerk of an earlier form is not the one an explorer action names.
        EnteredShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
    }

    void unallocationAndAllocationMoveThePaymentsOwnAmount()
    {
        const QString bill = sundrySale(true);
        QCOMPARE(bill, QString("BL-000001"));
        QCOMPARE(billTotal(bill), 0.0);
        TMessageScript messages;

        pick("PAY-000001");
        // The question is asked inside the call, so the answer has to be queued first.
        messages.Answer(mrYes);
        QVERIFY(ApplySundryPayment());
        // The bill number in this text was not supplied by pick(), so it shows that the operation
        // looked it up.
        QCOMPARE(messages.Texts(), QStringList{"The payment number is: PAY-000001\rThe Bill No. is      : BL-000001\r"
                                               "The amount is     : 100.00  \rClick Yes to UNALLOCATE the payment."});
        QCOMPARE(payStatus(), QString("Unallocated"));
        // Unallocating adds an opposite line and keeps the first one. The lines cancel out, which
        // leaves the charge of 100 as the total.
        QCOMPARE(paymentLineTotals(bill), (QList<double>{-100, 100}));
        QCOMPARE(billTotal(bill), 100.0);

        // The row's amount text is only shown: the line moves the payment's own amount.
        messages.Clear();
        pick("PAY-000001", "1.00");
        messages.Answer(mrYes);
        // The same call works both ways: a payment picked as Allocated is unallocated, one picked
        // as Unallocated is allocated.
        QVERIFY(ApplySundryPayment());
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().at(0).endsWith("Click Yes to ALLOCATE the payment."));
        QCOMPARE(payStatus(), QString("Allocated"));
        // Had the shown text of 1.00 been used, the third line would be -1 and the total 99.
        QCOMPARE(paymentLineTotals(bill), (QList<double>{-100, 100, -100}));
        QCOMPARE(billTotal(bill), 0.0);
        fx.verifySumsFromLines(bill);

        // Explorer actions name the system user and the login, never the clerk of an earlier form.
        const QVariantMap audit = fx.row("SELECT COUNT(*) AS n, MIN(AudShiftUserIdFK) AS u, MIN(AudShiftUserName) AS name FROM QN_SHIFTAUDIT "
                                         "WHERE AudDocNo = 'PAY-000001' AND AudTxnDesc IN ('Payment unallocated', 'Payment allocated')");
        QCOMPARE(audit.value("n").toInt(), 3); // the entry's allocation, the unallocation, the allocation
        // Only one row has this description, so the result is unambiguous. 'Payment allocated'
        // would match two, one of them from the payment's entry.
        const QVariantMap last = fx.row("SELECT AudShiftUserIdFK, AudShiftUserName, AudAmount FROM QN_SHIFTAUDIT "
                                        "WHERE AudDocNo = 'PAY-000001' AND AudTxnDesc = 'Payment unallocated'");
        QCOMPARE(last.value("audshiftuseridfk").toString(), QString("Sys"));
        QCOMPARE(last.value("audshiftusername").toString(), QString("clerk"));
        QCOMPARE(last.value("audamount").toDouble(), 100.0);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("billStatus");
        QTest::addColumn<QString>("payStatus");     // as stored
        QTest::addColumn<QString>("pickedStatus");  // as the explorer row shows it
        // 0 means that no question is expected and no answer is queued.
        QTest::addColumn<int>("answer");
        // An empty message skips the comparison of the text, as after a plain No.
        QTest::addColumn<QString>("message");
        const QString notOpen = "The bill is no longer in an open status.\rA payment can only be ";
        QTest::newRow("unallocate on a paid bill") << "Paid" << "Allocated" << "Allocated" << 0 << notOpen + "unallocated to an Open bill.";
        QTest::newRow("allocate on a cancelled bill") << "Cancelled" << "Unallocated" << "Unallocated" << 0 << notOpen + "allocated to an Open bill.";
        QTest::newRow("refunded") << "Open" << "Refund" << "Refund" << 0
                                  << "The payment has a Refund status, it cannot be allocated or unallocated.";
        QTest::newRow("answered no") << "Open" << "Allocated" << "Allocated" << int(mrNo) << "";
        // The stored and picked statuses differ here. The question still comes and is answered
        // Yes, and the refusal follows it.
        QTest::newRow("another desk allocated it") << "Open" << "Allocated" << "Unallocated" << int(mrYes)
                                                   << "This payment was changed at another desk.";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, billStatus);
        QFETCH(QString, payStatus);
        QFETCH(QString, pickedStatus);
        QFETCH(int, answer);
        QFETCH(QString, message);
        const QString bill = sundrySale(true);
        // The statuses are forced after a normal sale, so the bill, its payment and its line exist
        // as usual. Without a WHERE the updates reach the single bill and payment.
        fx.exec("UPDATE qn_BILLHEADER SET BillStatus = :PStatus", {{"PStatus", billStatus}});
        fx.exec("UPDATE qn_PAYMENT SET PayStatus = :PStatus", {{"PStatus", payStatus}});
        // The sale writes audit rows of its own, so the check compares with this count and not
        // with zero.
        const int audits = fx.count("QN_SHIFTAUDIT");
        pick("PAY-000001");
        // This must follow pick(), which would otherwise overwrite it with the stored status.
        SelectedPayStatus = pickedStatus;
        TMessageScript messages;
        if (answer)
            messages.Answer(answer);
        QVERIFY(!ApplySundryPayment());
        if (!message.isEmpty())
            QCOMPARE(messages.Texts().last(), message);
        // The fetched variable payStatus hides the method of the same name, hence this->.
        QCOMPARE(this->payStatus(), payStatus);
        QCOMPARE(paymentLineTotals(bill), QList<double>{-100});
        QCOMPARE(billTotal(bill), 0.0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), audits);
    }

    void onlyAnUnallocatedPaymentIsRefunded()
    {
        sundrySale(true);
        TMessageScript messages;
        pick("PAY-000001");
        // No answer is queued: an allocated payment is refused with a message alone.
        QVERIFY(!RefundSundryPayment());
        QCOMPARE(messages.Texts(), QStringList{MsgPaymentMustBeUnallocated});
        QCOMPARE(payStatus(), QString("Allocated"));

        messages.Answer(mrYes); // unallocate first
        QVERIFY(ApplySundryPayment());
        messages.Clear();
        // Picking again reads the stored status, which is now Unallocated.
        pick("PAY-000001");
        messages.Answer(mrYes);
        QVERIFY(RefundSundryPayment());
        QCOMPARE(messages.Texts(), QStringList{"The payment number is: PAY-000001\r" + MsgConfirmRefund});
        QCOMPARE(payStatus(), QString("Refund"));
        const QVariantMap audit = fx.row("SELECT AudShiftUserIdFK, AudAmount FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Payment refund'");
        QCOMPARE(audit.value("audshiftuseridfk").toString(), QString("Sys"));
        QCOMPARE(audit.value("audamount").toDouble(), 100.0);
    }

    void thePaymentsBillComesFromItsFirstLine()
    {
        // The unpaid bill comes first, so that a lookup simply taking the first bill would give
        // BL-000001 and fail.
        const QString other = sundrySale(false);
        const QString bill = sundrySale(true);
        QCOMPARE(bill, QString("BL-000002"));
        pick("PAY-000001");
        TSundryPaymentBill read;
        QVERIFY(ReadSundryPaymentBill(read));
        QCOMPARE(SelectedBillNo, bill);
        QCOMPARE(read.Status, QString("Open"));
        QCOMPARE(read.Balance, 0.0);
        QCOMPARE(read.PayAmount, 100.0);
        QVERIFY(other != bill);

        // A payment without a line has no bill: it is not allocated anywhere.
        fx.exec("DELETE FROM QN_BILLLINES WHERE BillLineServTypeID = 'Payment'");
        fx.exec("UPDATE qn_PAYMENT SET PayStatus = 'Unallocated'");
        // True means only that the read worked, not that a bill was found. SelectedBillNo still
        // held BL-000002 from the read above, so the empty value shows that it is reset.
        QVERIFY(ReadSundryPaymentBill(read));
        QCOMPARE(SelectedBillNo, QString());
        pick("PAY-000001");
        TMessageScript messages;
        // With no bill found, the refusal is the one given for a bill that is not open, and it
        // comes before any question.
        QVERIFY(!ApplySundryPayment());
        QCOMPARE(messages.Texts(), QStringList{"The bill is no longer in an open status.\rA payment can only be allocated to an Open bill."});
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = 'Payment'"), 0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestSundryPayments test;
    // qExec returns the number of failed tests, so a nonzero exit code reports failure to the test
    // runner.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sundrypayments.moc"
