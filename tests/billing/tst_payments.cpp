// Payment procedures: the numbered payment with its card data, the life cycle of allocation,
// unallocation and refund, one allocation when two desks race, the payment and its line as one
// unit, and the fetches.
#include "BillFixture.h"

#include "CardCipher.h"
#include "CardData.h"
#include "ConnectDatabase.h"
#include "DataSet.h"
#include "MessageService.h"
#include "PasswordHash.h"
#include "Payments.h"
#include "SecondDesk.h"
#include "StatusLine.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The second desk: another process allocating the same payment to the same bill.
int runSecondDesk(int argc, char** argv)
{
    // The lambda is the whole program of the second process. Its output is a small protocol that
    // twoDesksAllocatingOnePaymentMakeOneLine() parses: the verdict on the first line, then one
    // line for each message shown. Changing the order or adding a line breaks that test.
    return RunSecondDesk(argc, argv, [argv](QTextStream& out) {
        TMessageScript script;
        // Waits for the parent's SayGo(), so the time this process takes to start does not
        // separate the two allocations. Without the wait the parent would probably be finished
        // before this desk began.
        WaitForGo();
        LogonId = "desk2";
        // The payment number is the one entry of the list handed to StartSecondDesk(), and main()
        // accepts the second-desk call only with exactly four arguments, so this index exists.
        SelectedPayNo = QString::fromLocal8Bit(argv[3]);
        AllocBillNo = "BL-000001";
        AllocPayAmount = 100;
        AllocatePayment();
        out << (PaymentLineCreatedOk ? "allocated" : "refused") << Qt::endl;
        for (const QString& text : script.Texts())
            out << text << Qt::endl;
        return 0;
    });
}

} // namespace

// Drives the payment procedures through their globals: a test fills the input globals, calls a
// procedure, then reads the outcome from flags such as PaymentCreatedOk, from SelectedPayNo, from
// the recorded messages and from the database. The globals outlive a test, so a value left by one
// test is still there for the next unless something resets it.
class TestPayments : public QObject {
    Q_OBJECT

    TBillFixture fx;
    // Holds the card key file for the run. UdlPathValue points into it from initTestCase() to
    // cleanupTestCase(), and the folder is deleted together with the test object.
    QTemporaryDir dataFolder;

    // The payment form's buffer for a reservation payment of amount.
    void fillPayment(const QString& resv, double amount, const QString& bill = QString())
    {
        // Sets the whole buffer, even fields a test does not care about, because the globals keep
        // the values of the previous call. Tests that need a card, a security code or a deposit
        // overwrite those fields after this call.
        NewPayResvNo = resv;
        NewPayGuestNo = "QN-000001";
        NewPayMethodId = "{PM-CASH}";
        NewPayCardTypeId.clear();
        NewPayAllocRef = "RVBL";
        NewPayAmount = amount;
        NewPayCreditCardNo = "0";
        NewPayCCVNo.clear();
        NewPayCheckNo.clear();
        NewPayPayerName = "Ann Smith";
        NewPayComments.clear();
        // Counted from today, so the card has not expired on whatever day the tests run.
        NewPayCardExpDate = QDateTime(QDate::currentDate().addYears(2), QTime(0, 0));
        NewPayStatus = "Unallocated";
        NewPayBankName.clear();
        NewPaySunBillNo.clear();
        NewPayDepositInd = "N";
        NewLineShiftUser = "U1";
        NewLineShiftUserName = "Thandi";
        NewLineShiftDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        NewLineShiftTimeStr = "09:05";
        NewLineAcctPeriodStr = "3";
        NewLineAcctPeriodYearStr = "2026";
        NewLineDummy1 = 1;
        NewLineDummy0 = 0;
        NewLineDummyChar.clear();
        // Written even when no bill is given. The second payment of the numbering test would
        // otherwise still carry BL-000007 from the first.
        CurBillNo = bill;
    }

    QString status(const QString& pay)
    {
        // The fixture's row map is keyed by lower-case column names, whatever case the statement
        // uses.
        return fx.row("SELECT PayStatus FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", pay}}).value("paystatus").toString();
    }
    double balance(const QString& bill)
    {
        // Reads the stored total, which serves as the open balance: a bill of 300 with 100
        // allocated reads 200. That it agrees with the bill's lines is checked separately by
        // verifySumsFromLines().
        return fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}});
    }

    // The explorer's allocation and unallocation, without their dialogs.
    void move(const QString& action, const QString& pay, const QString& bill, double amount)
    {
        // These globals are the procedures' parameters. InsertPayment() also writes SelectedPayNo,
        // so it is set again here and not assumed to be right.
        SelectedPayNo = pay;
        AllocBillNo = bill;
        AllocPayAmount = amount;
        if (action == "allocate")
            AllocatePayment();
        else if (action == "unallocate")
            UnallocatePayment();
        else {
            // Reached for every action that is neither of the two above, so a misspelt action in a
            // data row would run as a refund.
            PayStatusUpdate = "Refund";
            UpdatePaymentStatus();
        }
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx.setUp();
        // The methods are inserted once for the run, not per test. fillPayment() relies on the
        // cash id, and the view fetch is expected to find the description "Credit Card" after
        // init() has cleared the fixture.
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        // Must come before the key is written, because CardKeyFilePath() takes no argument and the
        // key has to land in the temporary folder. The closing slash belongs to the value.
        UdlPathValue = dataFolder.path() + "/";
        QVERIFY(WriteCardKeyFile(CardKeyFilePath(), GenerateCardKey()));
    }
    void cleanupTestCase()
    {
        UdlPathValue.clear();
        fx.tearDown();
    }
    void init()
    {
        // Qt calls init() before each test function and again before each data row, so every row
        // starts from an empty fixture. The literal numbers PAY-000001 and BL-000001 in the tests
        // depend on this.
        fx.clear();
        // aPaymentAllocatedAtEntryIsOneUnit() sets both shift globals. Emptied here, they cannot
        // reach the audit rows of a later test.
        EnteredShiftUserId.clear();
        AuditShiftUserName.clear();
    }

    void aPaymentIsNumberedWithItsCardEncryptedAndNoSecurityCode()
    {
        fx.addReservation("RV-000001", 300);
        // No bill BL-000007 is booked in this test. The number is only expected to come back on
        // the payment row as it was passed.
        fillPayment("RV-000001", 120.5, "BL-000007");
        NewPayMethodId = "{PM-CARD}";
        NewPayCreditCardNo = "4111111111111111";
        NewPayCCVNo = "123";
        NewPayDepositInd = "Y";
        TMessageScript script;
        TStatusRecorder panel;
        InsertPayment();
        QVERIFY(PaymentCreatedOk);
        QCOMPARE(SelectedPayNo, QString("PAY-000001"));
        QCOMPARE(panel.Panel[0], QString("Success - Payment Number PAY-000001 was created."));
        QCOMPARE(script.Texts(), QStringList());
        const QVariantMap p = fx.row("SELECT * FROM qn_PAYMENT WHERE PayNo = 'PAY-000001'");
        QCOMPARE(p.value("paystatus").toString(), QString("Unallocated"));
        QCOMPARE(p.value("payamount").toDouble(), 120.5);
        QCOMPARE(p.value("paybillnofk").toString(), QString("BL-000007"));
        // The code 123 was in the buffer, yet the column must be empty: the security code is not
        // to reach the table.
        QCOMPARE(p.value("payccvno").toString(), QString());
        QCOMPARE(p.value("paydepind").toString(), QString("Y"));
        QCOMPARE(p.value("payshifttimestr").toString(), QString("09:05"));
        // The stored card is checked in three ways: it is in encrypted form, it decrypts to the
        // sixteen digits entered, and its masked form is twelve stars and the last four digits.
        const QString card = p.value("paycreditcardno").toString();
        QVERIFY(IsEncryptedCardNumber(card));
        QCOMPARE(CardNumberFromStorage(card), QString("4111111111111111"));
        QCOMPARE(MaskedCardFromStorage(card), QString("************1111"));

        // The next payment takes the next number; the view fetch reads it with its method.
        fillPayment("RV-000001", -20);
        InsertPayment();
        QCOMPARE(SelectedPayNo, QString("PAY-000002"));
        // InsertPayment() left PAY-000002 here, and FetchPayment() reads the same global, so the
        // first payment has to be selected again.
        SelectedPayNo = "PAY-000001";
        QVERIFY(FetchPayment());
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        QVERIFY(q.Active()); // left open on its rows: the caller reads them without running it again
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("PayMethodDesc").AsString(), QString("Credit Card"));
        QCOMPARE(q.FieldByName("ResvGuestNoFK").AsString(), QString("QN-000001"));
        q.Close();
    }

    void aPaymentWhoseCardCannotBeStoredIsNotWritten()
    {
        fx.addReservation("RV-000001", 300);
        fillPayment("RV-000001", 50);
        NewPayCreditCardNo = "4111111111111111";
        const QString kept = UdlPathValue;
        // A folder without a key file, so the card number cannot be encrypted. This is the failure
        // under test.
        UdlPathValue = QDir::tempPath() + "/no-such-folder-for-tolvane/";
        TMessageScript script;
        InsertPayment();
        // Put back before the first check, because a failing QVERIFY or QCOMPARE returns from the
        // function at once and later tests would then run without their key.
        UdlPathValue = kept;
        QVERIFY(!PaymentCreatedOk);
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(fx.count("qn_PAYMENT"), 0);
        // The sequence stands at 0, so the refused payment has used up no number and leaves no
        // gap.
        QCOMPARE(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = 'PYMT'"), 0.0);
    }

    // Each row names the steps that prepare the payment, the action under test and the state
    // expected afterwards. Lines and audit rows are totals, including those the preparing steps
    // wrote, so a refused action must leave the counts and the balance exactly as the preparation
    // left them.
    void theLifeCycleOfAPayment_data()
    {
        QTest::addColumn<QStringList>("before"); // actions that bring the payment to its state
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("billStatus");
        QTest::addColumn<QString>("refusal");   // empty: the action goes through
        QTest::addColumn<QString>("status");    // afterwards
        QTest::addColumn<int>("lines");         // payment lines on the bill afterwards
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("audits");        // payment audit rows afterwards
        const QString elsewhere = "This payment was changed at another desk.";
        const QStringList none;
        QTest::newRow("allocate") << none << "allocate" << "Open" << "" << "Allocated" << 1 << 200.0 << 1;
        QTest::newRow("unallocate") << QStringList{"allocate"} << "unallocate" << "Open" << "" << "Unallocated" << 2 << 300.0 << 2;
        // Unallocation adds a contra line and does not delete the first one. Three moves therefore
        // leave three lines and three audit rows, and the balance runs 300, 200, 300, 200.
        QTest::newRow("allocate again") << QStringList{"allocate", "unallocate"} << "allocate" << "Open" << "" << "Allocated" << 3
                                        << 200.0 << 3;
        // A refund posts no line and leaves the bill's balance alone; it changes the payment's
        // status and adds one audit row.
        QTest::newRow("refund") << none << "refund" << "Open" << "" << "Refund" << 0 << 300.0 << 1;
        QTest::newRow("refund after unallocation") << QStringList{"allocate", "unallocate"} << "refund" << "Open" << "" << "Refund" << 2
                                                   << 300.0 << 3;
        QTest::newRow("allocate, allocated") << QStringList{"allocate"} << "allocate" << "Open" << elsewhere << "Allocated" << 1 << 200.0
                                             << 1;
        QTest::newRow("unallocate, unallocated") << none << "unallocate" << "Open" << elsewhere << "Unallocated" << 0 << 300.0 << 0;
        QTest::newRow("refund, allocated") << QStringList{"allocate"} << "refund" << "Open" << elsewhere << "Allocated" << 1 << 200.0 << 1;
        QTest::newRow("allocate, refunded") << QStringList{"refund"} << "allocate" << "Open" << elsewhere << "Refund" << 0 << 300.0 << 1;
        QTest::newRow("unallocate, refunded") << QStringList{"refund"} << "unallocate" << "Open" << elsewhere << "Refund" << 0 << 300.0 << 1;
        QTest::newRow("refund, refunded") << QStringList{"refund"} << "refund" << "Open" << elsewhere << "Refund" << 0 << 300.0 << 1;
        // Here the bill refuses, not the payment, so the message names the bill and its status.
        QTest::newRow("allocate, bill paid") << none << "allocate" << "Paid" << "Bill BL-000001 is Paid: no line can be posted on it."
                                             << "Unallocated" << 0 << 300.0 << 0;
        QTest::newRow("unallocate, bill cancelled") << QStringList{"allocate"} << "unallocate" << "Cancelled"
                                                    << "Bill BL-000001 is Cancelled: no line can be posted on it." << "Allocated" << 1
                                                    << 200.0 << 1;
    }
    void theLifeCycleOfAPayment()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, action);
        QFETCH(QString, billStatus);
        QFETCH(QString, refusal);
        QFETCH(QString, status);
        QFETCH(int, lines);
        QFETCH(double, balance);
        QFETCH(int, audits);
        fx.addReservation("RV-000001", 300);
        const QString bill = fx.book("RV-000001");
        // Checked because the refusal texts in the data rows spell out this bill number.
        QCOMPARE(bill, QString("BL-000001"));
        fillPayment("RV-000001", 100);
        InsertPayment();
        QVERIFY(PaymentCreatedOk);
        const QString pay = SelectedPayNo;
        for (const QString& step : before) {
            // A recorder of its own for each step, so a message during the preparation fails the
            // test here and is not mistaken for one from the action under test.
            TMessageScript quiet;
            move(step, pay, bill, 100);
            QCOMPARE(quiet.Texts(), QStringList());
        }
        // Done after the preparing steps, since a bill that is no longer open would refuse their
        // lines too. The one bill of the test makes a WHERE clause unnecessary.
        fx.exec("UPDATE qn_BILLHEADER SET BillStatus = :PStatus", {{"PStatus", billStatus}});
        TMessageScript script;
        // Cleared right before the action, so the value compared afterwards comes from this action
        // and not from an earlier write.
        WriteFailed = false;
        // A guest picked last in another list is not the payment's.
        AuditGuestName = "Jones";
        move(action, pay, bill, 100);
        QCOMPARE(script.Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(WriteFailed, !refusal.isEmpty());
        // The fetched variables status and balance hide the member functions of the same names,
        // hence the explicit this.
        QCOMPARE(this->status(pay), status);
        // A payment line carries the payment's number as its description, so this counts the
        // allocation lines and the contra lines together.
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = 'Payment' AND BillLineServDesc = :PNo", {{"PNo", pay}}), lines);
        QCOMPARE(this->balance(bill), balance);
        fx.verifySumsFromLines(bill);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo = :PNo", {{"PNo", pay}}), audits);
        // The same count as above, now limited to Smith. Both being equal shows that none of the
        // audit rows went under another name.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo = :PNo AND AudGuestName = 'Smith'", {{"PNo", pay}}), audits);
        // A payment once allocated keeps its bill, through unallocation and refund.
        if (!before.isEmpty() && before[0] == "allocate")
            QCOMPARE(fx.row("SELECT PayBillNoFK FROM qn_PAYMENT").value("paybillnofk").toString(), bill);
        if (refusal.isEmpty() && action == "unallocate") {
            // Only the contra line of an unallocation is a debit here. Its amount is stored as a
            // positive 100, with the D giving the direction.
            const QVariantMap contra = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLineServDesc = :PNo AND BillLineDC = 'D'", {{"PNo", pay}});
            QCOMPARE(contra.value("billlinetotalamount").toDouble(), 100.0);
            QCOMPARE(contra.value("billlineshiftuser").toString(), QString("Sys"));
            QCOMPARE(contra.value("billlineshiftusername").toString(), QString("clerk"));
        }
    }

    // A payment line refused as a whole says so on the status line as well as in its box.
    void aRefusedPaymentLineSaysItWasNotCreated()
    {
        fx.addReservation("RV-000001", 300);
        const QString bill = fx.book("RV-000001");
        fillPayment("RV-000001", 100);
        InsertPayment();
        QVERIFY(PaymentCreatedOk);
        const QString pay = SelectedPayNo;
        TStatusRecorder recorder;
        TMessageScript script;
        move("allocate", pay, bill, 100);
        QCOMPARE(recorder.Panel[0], "Success - 1 BillLine Payment created for " + bill);
        move("allocate", pay, bill, 100);
        QCOMPARE(recorder.Panel[0], QString("Failure - by Bill Line Payment creation. "));
        // The recorder covers both moves, so this single message also shows that the first
        // allocation was silent.
        QCOMPARE(script.Texts(), QStringList{"This payment was changed at another desk."});
        QVERIFY(!PaymentLineCreatedOk);
    }

    // The refund is audited under the payment's guest, not the guest picked last in another list.
    void refundAuditsThePaymentsGuest()
    {
        fx.addReservation("RV-000001", 300);
        fx.addPayment("PAY-000001", "RV-000001", 100);
        AuditGuestName = "Jones";
        // The refund branch is called with no bill and no amount; the payment number alone selects
        // what is refunded.
        move("refund", "PAY-000001", "", 0);
        QCOMPARE(fx.row("SELECT AudGuestName FROM QN_SHIFTAUDIT WHERE AudDocNo = 'PAY-000001'").value("audguestname").toString(),
                 QString("Smith"));
        AuditGuestName.clear();
    }

    void refundingAPaymentThatIsGoneChangesNothing()
    {
        TStatusRecorder recorder;
        TMessageScript script;
        // init() has emptied the tables, so the update meets no row. That is reported on the
        // status line only, without a message box.
        SelectedPayNo = "PAY-000042";
        PayStatusUpdate = "Refund";
        UpdatePaymentStatus();
        QCOMPARE(recorder.Simple, QString("Failure - by Payment status update - retry update action"));
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
    }

    // Two desks allocate one payment at the same moment.
    void twoDesksAllocatingOnePaymentMakeOneLine()
    {
        fx.addReservation("RV-000001", 300);
        QCOMPARE(fx.book("RV-000001"), QString("BL-000001"));
        fx.addPayment("PAY-000001", "RV-000001", 100);
        QProcess desk;
        // The child gets this fixture's connection, so both desks work on the same database.
        StartSecondDesk(desk, fx.db->ConnectionPairs(), {"PAY-000001"});
        SayGo(desk);
        TMessageScript script;
        move("allocate", "PAY-000001", "BL-000001", 100);
        const bool mine = PaymentLineCreatedOk;
        QVERIFY(desk.waitForFinished(60000));
        const QStringList theirs = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!theirs.isEmpty());
        // True only if exactly one desk won. With two winners it compares true with false, with
        // two losers false with true.
        QCOMPARE(mine, theirs[0] == "refused");
        // The message is taken from whichever desk lost: the child's lines after its verdict, or
        // this process's own recorder.
        QCOMPARE(mine ? theirs.mid(1) : script.Texts(), QStringList{"This payment was changed at another desk."});
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = 'Payment'"), 1);
        QCOMPARE(status("PAY-000001"), QString("Allocated"));
        // 300 less one allocation of 100. A second line would have brought it down to 100.
        QCOMPARE(balance("BL-000001"), 200.0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo = 'PAY-000001'"), 1);
    }

    void aPaymentAllocatedAtEntryIsOneUnit_data()
    {
        QTest::addColumn<QString>("fault"); // none, refused bill, failing line
        QTest::newRow("allocated") << "none";
        QTest::newRow("bill no longer open") << "paid";
        QTest::newRow("line fails") << "trigger";
    }
    void aPaymentAllocatedAtEntryIsOneUnit()
    {
        QFETCH(QString, fault);
        fx.addReservation("RV-000001", 300);
        const QString bill = fx.book("RV-000001");
        if (fault == "paid")
            fx.exec("UPDATE qn_BILLHEADER SET BillStatus = 'Paid'");
        const bool trigger = fault == "trigger";
        // The trigger is created after the bill is booked and rejects payment lines only, so the
        // failure strikes at the payment's line and nowhere else. PostgreSQL needs a separate
        // function for the trigger, while the other dialect holds the refusal in the trigger body.
        if (trigger) {
            if (TestBackend::IsPostgres()) {
                fx.exec("CREATE FUNCTION qn_test_refuse() RETURNS trigger AS $$ BEGIN IF NEW.BillLineServTypeID = 'Payment' THEN "
                        "RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
                fx.exec("CREATE TRIGGER qn_test_refuse BEFORE INSERT ON QN_BILLLINES FOR EACH ROW EXECUTE FUNCTION qn_test_refuse()");
            } else {
                fx.exec("CREATE TRIGGER qn_test_refuse BEFORE INSERT ON QN_BILLLINES WHEN NEW.BillLineServTypeID = 'Payment' "
                        "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
            }
        }
        // The payment covers the whole bill of 300, so a successful run brings the balance to 0.
        fillPayment("RV-000001", 300, bill);
        EnteredShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
        TMessageScript script;
        TStatusRecorder panel;
        InsertPaymentAllocated();
        // Dropped before any check, since a failing check returns at once and would leave the
        // trigger in place for later tests. The function goes last because the trigger depends on
        // it.
        if (trigger) {
            fx.exec("DROP TRIGGER qn_test_refuse" + QString(TestBackend::IsPostgres() ? " ON QN_BILLLINES" : ""));
            if (TestBackend::IsPostgres())
                fx.exec("DROP FUNCTION qn_test_refuse()");
        }
        if (fault == "none") {
            QVERIFY(PaymentCreatedOk);
            QVERIFY(PaymentLineCreatedOk);
            QCOMPARE(script.Texts(), QStringList());
            QCOMPARE(panel.Panel[0], QString("Success - 1 BillLine Payment created for BL-000001"));
            QCOMPARE(status("PAY-000001"), QString("Allocated"));
            QCOMPARE(balance(bill), 0.0);
            QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo = 'PAY-000001' AND AudShiftUserIdFK = 'U1'"), 1);
            return;
        }
        QVERIFY(!PaymentCreatedOk);
        QVERIFY(!PaymentLineCreatedOk);
        // A refused entry leaves no payment selected, so a caller cannot carry on with the number
        // of a payment that was not kept.
        QCOMPARE(SelectedPayNo, QString());
        QCOMPARE(script.Shown().size(), 1);
        if (trigger)
            QVERIFY2(script.Texts()[0].startsWith("Problem by Payment creation. Details: "), qPrintable(script.Texts()[0]));
        else
            QCOMPARE(script.Texts()[0], QString("Bill BL-000001 is Paid: no line can be posted on it."));
        // From here on the checks show that nothing of the unit remains: no payment, no line, no
        // audit row, no number used and the balance still at 300.
        QCOMPARE(fx.count("qn_PAYMENT"), 0);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = 'Payment'"), 0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo LIKE 'PAY-%'"), 0);
        QCOMPARE(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = 'PYMT'"), 0.0);
        QCOMPARE(balance(bill), 300.0);
    }

    void theFetchesTellWhatTheyFound()
    {
        fx.addReservation("RV-000001", 300);
        const QString bill = fx.book("RV-000001");
        fx.addPayment("PAY-000001", "RV-000001", 100);
        fx.addPayment("PAY-000002", "RV-000001", 50);
        fx.addPayment("PAY-000003", "RV-000001", 20, "Refund");
        TStatusRecorder recorder;
        TMessageScript script;
        SelectedResvNo = "RV-000001";
        SelectedBillNo = bill;
        QVERIFY(FetchUnallocatedBillPayments());
        // Three payments exist, but the refunded one is not available for allocation and is left
        // out.
        QCOMPARE(recorder.Simple, QString("Success - 2 BillLine Fetched"));
        QCOMPARE(QnDataMod->PaymentQuery.RecordCount(), 2);
        QnDataMod->PaymentQuery.Close();
        SelectedBillNo = "BL-000099";
        // The return value tells that the fetch ran, not that it found rows. An unknown bill still
        // gives true, and only the status line reports the empty result.
        QVERIFY(FetchUnallocatedBillPayments());
        QCOMPARE(recorder.Simple, QString("Failure - by Bill Line fetch. "));
        QnDataMod->PaymentQuery.Close();

        SelectedPayNo = "PAY-000003";
        QVERIFY(FetchPaymentStatus());
        QCOMPARE(recorder.Simple, QString("Success - 1 Payment Fetched"));
        QCOMPARE(QnDataMod->PaymentQuery.FieldByName("PayStatus").AsString(), QString("Refund"));
        QnDataMod->PaymentQuery.Close();
        SelectedPayNo = "PAY-000404";
        QVERIFY(FetchPaymentStatus());
        QCOMPARE(recorder.Simple, QString("Payment not found."));
        QnDataMod->PaymentQuery.Close();
        QVERIFY(FetchPaymentAlloc());
        QCOMPARE(recorder.Simple, QString("A Payment with a bill not found."));
        QnDataMod->PaymentQuery.Close();

        // This fetch takes its reservation from BillResvNo, not SelectedResvNo, and leaves its
        // rows in QNQuery instead of PaymentQuery.
        BillResvNo = "RV-000001";
        QVERIFY(FetchUnallocatedResvPayments());
        QCOMPARE(QnDataMod->QNQuery.RecordCount(), 2);
        QnDataMod->QNQuery.Close();
        QCOMPARE(script.Texts(), QStringList());
    }
};

int main(int argc, char** argv)
{
    // Tested before the application and the test object exist, so the second desk runs none of the
    // tests. Ordinary test arguments do not match the flag and go on to QTest.
    if (argc == 4 && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestPayments test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payments.moc"
