// Bill header and line procedures: the invoice's one-unit creation and automatic booking, charges
// and their reversal, the sums stored from the lines, the finalisers and the point-of-sale posting.
#include "BillFixture.h"
#include "CardCipher.h"
#include "CardData.h"
#include "CardKeyCheck.h"
#include "ConnectDatabase.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "PosPosting.h"

#include "MessageService.h"
#include "Payments.h"
#include "ProcedurePattern.h"
#include "Reservations.h"
#include "SecondDesk.h"
#include "StatementTrace.h"
#include "StatusLine.h"
#include "TLGlobal.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using TAmounts = QList<double>;

// A writer of bill BL-000001 as either desk runs it: "line" (a 50.00 bar charge), "check-out"
// (paid), "cancel", "allocate" (PAY-000001's 100.00), "delete" (its reservation with every bill).
void writeBill(const QString& action)
{
    // The billing procedures read their input from globals, so a writer is a set of assignments
    // followed by one call. Both desks go through this function, each in its own process with its
    // own copy of those globals.
    const QString bill = "BL-000001";
    LogonId = "clerk";
    EnteredShiftUserId = AuditShiftUserId = "U1";
    AuditShiftUserName = "Thandi";
    if (action == "line") {
        // The arguments after the service are price, quantity, tax percent and kind. The balance
        // of 50.00 that the two-desk test expects after this line shows that the 15 % lies inside
        // the price there, not on top of it.
        TBillFixture::PostCharge(bill, "{SERV-BAR}", 50, 1, 15, "D");
    } else if (action == "delete") {
        SelectedResvNo = "RV-000001";
        DeleteReservationCascade();
    } else if (action == "allocate") {
        SelectedPayNo = "PAY-000001";
        AllocBillNo = bill;
        AllocPayAmount = 100;
        AllocatePayment();
    } else {
        CurBillNo = bill;
        BillResvNo = "RV-000001";
        // This branch takes whatever is not one of the three names above, and only "cancel"
        // cancels: a misspelt action would check the bill out as Paid instead of failing.
        CurBillStatus = action == "cancel" ? "Cancelled" : "Paid";
        CurBillCancRea = action == "cancel" ? "no show" : "";
        UpdateResvBillForCheckOut();
    }
}

// The second desk: another process creating the invoice of the same reservation, or a writer of
// the bill that holds its unit open until the first desk waits for it.
int runSecondDesk(int argc, char** argv)
{
    // The arguments are read by position: argv[3] is the work to do, argv[2] goes to the holding
    // helper. A text starting with "RV-" is a reservation to invoice, and other texts are actions
    // for writeBill.
    return RunSecondDesk(argc, argv, [argv](QTextStream& out) {
        TMessageScript script;
        const QString what = QString::fromLocal8Bit(argv[3]);
        if (what.startsWith("RV-")) {
            // Waiting here lets the parent release this process just before it starts its own
            // booking, so that both bookings run at about the same time.
            WaitForGo();
            BillResvNo = what;
            CurBillGuestNo = "QN-000001";
            CurBillGuestName = "Ann Smith";
            LogonId = "desk2";
            AutoBookReservationCharges();
            // The outcome is the first output line and the messages follow it.
            // twoDesksCreatingOneInvoiceGetOne relies on that order: it compares the first line
            // with "refused" and takes the rest as the reason.
            out << (BillCreatedOk ? SelectedBillNo : QString("refused")) << Qt::endl;
        } else {
            // The writer is passed as a callback, so that the helper can run it inside its own
            // unit and keep that unit open until the other desk is seen waiting.
            HoldUntilAnotherDeskWaits(QString::fromLocal8Bit(argv[2]), out, [&] { writeBill(what); });
        }
        // In the holding case the parent expects "committed" and nothing else, so a message from
        // this desk's writer adds a line here and fails the parent's comparison.
        for (const QString& text : script.Texts())
            out << text << Qt::endl;
        return 0;
    });
}

} // namespace

// Each test fills tables through the fixture, sets the globals a billing procedure reads, calls
// it, and then checks the rows, the messages and the result flags. A refusal is tested as
// carefully as a success: the message must be the exact one and the stored rows must be unchanged.
// The two-desk tests start this same program as a second process.
class TestBillProcs : public QObject {
    Q_OBJECT

    // The second desk takes the bill with its writer and holds it; this desk's writer runs meanwhile
    // and waits for it. shown: the messages this desk's writer showed.
    void writeWhileTheOtherDeskHolds(const QString& first, const QString& then, QStringList& shown)
    {
        QProcess desk;
        StartSecondDesk(desk, fx.db->ConnectionPairs(), {first});
        // Without this wait this desk's writer could run first, and the test would then check the
        // opposite order to the one its row names.
        WaitUntilHolding(desk);
        TMessageScript script;
        writeBill(then);
        // A failed check returns from this helper only, not from the test that called it. Callers
        // therefore look at QTest::currentTestFailed() before they go on with a half-filled
        // result.
        QVERIFY(desk.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), QStringList{"committed"});
        shown = script.Texts();
    }

    // One fixture and its connection serve the whole class, so rows would carry over from test to
    // test if init() did not clear them.
    TBillFixture fx;

    // The condition is pasted into the statement as it stands, so it must be complete SQL with its
    // own quotes; only the bill number is bound. The keys of a fetched row are lower case whatever
    // the spelling in the statement, hence "billlineid".
    QString lineId(const QString& bill, const QString& where)
    {
        return fx.row("SELECT BillLineID FROM QN_BILLLINES WHERE BillLineBillNo = :PNo AND " + where, {{"PNo", bill}})
            .value("billlineid")
            .toString();
    }

    // The reversal dialog's OK on a line: load, turn, post.
    void reverse(const QString& bill, const QString& id)
    {
        CurBillNo = bill;
        SelBillLineId = id;
        // A line that may not be reversed stops at the load, so nothing is turned or inserted for
        // it and the message shown is the load's own.
        if (LoadLineForReversal()) {
            ReverseBillLine();
            InsertBillLine();
        }
        // Cleared after a refusal as well, so that a later ordinary charge does not go in as the
        // reversal of this line.
        LineReversesId.clear();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx.setUp();
    }
    void cleanupTestCase() { fx.tearDown(); }
    // Qt Test calls this before each data row too, not just before each function. That is why
    // every row can expect its first invoice to be BL-000001.
    void init() { fx.clear(); }

    void autoBookingPostsTheStayAndAllocatesOpenPayments_data()
    {
        QTest::addColumn<QString>("taxIn");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("taxKey");
        QTest::addColumn<TAmounts>("payments");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("lineTotal");
        QTest::addColumn<double>("balance");
        // With the tax inside the price, 1000.00 at 15 % holds 1000 * 15 / 115 = 130.43 of tax and
        // the line stays at 1000.00. The payments of 100.00 and 50.00 leave a balance of 850.00.
        QTest::newRow("inclusive, two payments") << "Y" << 1000.0 << "VAT" << TAmounts{100, 50} << 130.43 << 1000.0 << 850.0;
        // 1150 * 15 / 115 = 150.00 of tax inside the price; with no payment the balance is the
        // line total.
        QTest::newRow("inclusive 15 %") << "Y" << 1150.0 << "VAT" << TAmounts{} << 150.0 << 1150.0 << 1150.0;
        // With the tax on top, 1150 * 0.15 = 172.50 is added, so the line and the balance come to
        // 1322.50.
        QTest::newRow("exclusive 15 %") << "N" << 1150.0 << "VAT" << TAmounts{} << 172.5 << 1322.5 << 1322.5;
        // Without a key of its own the reservation takes its service's (0 %).
        QTest::newRow("service's key") << "N" << 1000.0 << "" << TAmounts{200} << 0.0 << 1000.0 << 800.0;
    }
    // Books a reservation once and follows the result through each table it touches: the
    // accommodation line, the links on the reservation, one line per open payment, the payments
    // themselves, the audit rows and the header's sums.
    void autoBookingPostsTheStayAndAllocatesOpenPayments()
    {
        QFETCH(QString, taxIn);
        QFETCH(double, total);
        QFETCH(QString, taxKey);
        QFETCH(TAmounts, payments);
        QFETCH(double, tax);
        QFETCH(double, lineTotal);
        QFETCH(double, balance);
        fx.taxInclusive(taxIn);
        fx.addReservation("RV-000001", total, taxKey);
        fx.addReservation("RV-000002", 500);
        for (int i = 0; i < payments.size(); ++i)
            fx.addPayment(QString("PAY-00000%1").arg(i + 1), "RV-000001", payments[i]);
        // These two must not be picked up. In the first data row, taking the refund as well would
        // bring the balance from 850.00 down to 780.00, and taking the other reservation's payment
        // would bring it to 820.00.
        fx.addPayment("PAY-000008", "RV-000001", 70, "Refund");
        fx.addPayment("PAY-000009", "RV-000002", 30);

        TMessageScript script;
        TStatusRecorder status;
        // The fixture returns the new bill's number, or an empty string when the booking was
        // refused; the refusal tests below compare with that empty string.
        QCOMPARE(fx.book("RV-000001"), QString("BL-000001"));
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(status.Panel[0], QString("Success - Bill Number BL-000001 was created."));
        QCOMPARE(CurBillNo, QString("BL-000001"));

        QCOMPARE(fx.count("QN_BILLLINES"), 1 + payments.size());
        const QVariantMap stay = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLineServTypeID = '{SERV-ROOM}'");
        QCOMPARE(stay.value("billlineservdesc").toString(), QString("Accommodation"));
        QCOMPARE(stay.value("billlineamount").toDouble(), total);
        QCOMPARE(stay.value("billlineqty").toInt(), 1);
        QCOMPARE(stay.value("billlinetaxamount").toDouble(), tax);
        QCOMPARE(stay.value("billlinetotalamount").toDouble(), lineTotal);
        QCOMPARE(stay.value("billlinetaxid").toString(), taxKey.isEmpty() ? QString("ZERO") : taxKey);
        QCOMPARE(stay.value("billlinetaxindicator").toString(), taxIn);
        QCOMPARE(stay.value("billlineshiftuser").toString(), QString("Auto"));
        QCOMPARE(stay.value("billlineshiftusername").toString(), QString("clerk"));
        // The accommodation line has no accounting period yet. It receives one at the check-out,
        // which checkOutStampsTheBillItsLinesAndTheReservation verifies, while the payment lines
        // below carry theirs from the start.
        QCOMPARE(stay.value("billlineacctperiodstr").toString(), QString());
        QVERIFY(stay.value("billlineposref").isNull());
        // The reservation points both to its invoice and to the accommodation line on it, so the
        // id stored here must be that of the line just read.
        const QVariantMap resv = fx.row("SELECT ResvBillCreated, ResvBillNoFK, ResvBillLineGuidFK FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        QCOMPARE(resv.value("resvbillcreated").toString(), QString("Y"));
        QCOMPARE(resv.value("resvbillnofk").toString(), QString("BL-000001"));
        QCOMPARE(resv.value("resvbilllineguidfk").toString(), stay.value("billlineid").toString());

        // Fills DateMonthText, which the loop compares with the period of each payment line, so it
        // has to run first.
        MakeMonthYearText();
        for (int i = 0; i < payments.size(); ++i) {
            const QString no = QString("PAY-00000%1").arg(i + 1);
            const QVariantMap line = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLineServDesc = :PNo", {{"PNo", no}});
            QCOMPARE(line.value("billlineservtypeid").toString(), QString("Payment"));
            QCOMPARE(line.value("billlinedc").toString(), QString("C"));
            // A payment lowers the balance through its negative total alone; its amount is 0. A
            // payment of 100.00 is thus stored as amount 0.00 and total -100.00, and does not
            // count as something the guest bought.
            QCOMPARE(line.value("billlinetotalamount").toDouble(), -payments[i]);
            QCOMPARE(line.value("billlineamount").toDouble(), 0.0);
            QCOMPARE(line.value("billlineacctperiodstr").toString(), DateMonthText);
            QCOMPARE(line.value("billlineshiftuser").toString(), QString("Auto"));
            const QVariantMap pay = fx.row("SELECT PayStatus, PayBillNoFK FROM qn_PAYMENT WHERE PayNo = :PNo", {{"PNo", no}});
            QCOMPARE(pay.value("paystatus").toString(), QString("Allocated"));
            QCOMPARE(pay.value("paybillnofk").toString(), QString("BL-000001"));
        }
        // One audit row per allocated payment, under the user "Auto". The row without payments
        // expects 0 here, so an allocation audited without a payment would be noticed.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Payment allocated' AND AudShiftUserIdFK = 'Auto'"), int(payments.size()));
        // Payments of another reservation, or no longer open, stay as they were.
        QCOMPARE(fx.row("SELECT PayStatus FROM qn_PAYMENT WHERE PayNo = 'PAY-000008'").value("paystatus").toString(), QString("Refund"));
        QCOMPARE(fx.row("SELECT PayStatus, PayBillNoFK FROM qn_PAYMENT WHERE PayNo = 'PAY-000009'").value("paystatus").toString(),
                 QString("Unallocated"));

        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER WHERE BillNo = 'BL-000001'"), balance);
        fx.verifySumsFromLines("BL-000001");
        // The invoice is the login's, whoever typed a user id last.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'New bill/invoice created' AND AudDocNo = 'BL-000001' AND AudRoomNo = '12' "
                          "AND AudShiftUserIdFK = 'Sys' AND AudShiftUserName = 'clerk'"),
                 1);
        // The booking's clerk is its own: no "Auto" is left for the next posting.
        QCOMPARE(EnteredShiftUserId, QString("U1"));
    }

    // Each row breaks one precondition of the booking and leaves the others intact, so the message
    // expected can only come from that one.
    void autoBookingIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("taxKey");
        QTest::addColumn<QString>("taxIn");
        QTest::addColumn<bool>("billedBefore");
        QTest::addColumn<bool>("roomsNoTotal"); // rooms at 100.00 a night, the total never stored
        QTest::addColumn<QString>("message");
        QTest::newRow("invoice exists") << "VAT" << "Y" << true << false << "An invoice already exists for this reservation.";
        QTest::newRow("tax key gone") << "GONE" << "Y" << false << false
                                      << "The tax rate of reservation RV-000001 was not found: nothing was booked.";
        QTest::newRow("tax flag unknown") << "VAT" << "X" << false << false
                                          << "The tax-inclusive parameter is neither \"Y\" nor \"N\": nothing was booked.";
        QTest::newRow("rooms, no stored total")
            << "VAT" << "Y" << false << true
            << "Reservation RV-000001 holds rooms but no stored total, so its invoice would book the accommodation at 0.00. Open the "
               "reservation and store its total with Adjust Rates or Change Reservation Period on its rooms, then create the invoice again.";
    }
    // Counts the rows before and after a booking that must be refused. Comparing counts instead of
    // expecting zero lets the same checks serve the row in which an invoice already exists.
    void autoBookingIsRefusedWhole()
    {
        QFETCH(QString, taxKey);
        QFETCH(QString, taxIn);
        QFETCH(bool, billedBefore);
        QFETCH(bool, roomsNoTotal);
        QFETCH(QString, message);
        fx.addReservation("RV-000001", 1000, taxKey);
        if (roomsNoTotal) {
            fx.exec("UPDATE qn_RESERVA SET ResvTotal = NULL");
            // Two adults at 50.00 make the 100.00 a night. The reservation then has a price that
            // could be worked out, yet no stored total, and the booking must stop instead of
            // posting 0.00.
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild) "
                    "VALUES ('RV-000001', '101', 2, 0, 50, 0)");
        }
        fx.addPayment("PAY-000001", "RV-000001", 100);
        if (billedBefore) {
            QCOMPARE(fx.book("RV-000001"), QString("BL-000001"));
            // The first booking allocated this payment. It is opened again so that the second
            // attempt has something it could wrongly allocate, and so that the check on PayStatus
            // below holds for each row.
            fx.exec("UPDATE qn_PAYMENT SET PayStatus = 'Unallocated' WHERE PayNo = 'PAY-000001'");
        }
        // Set after the first booking, which has to succeed under the fixture's own flag; the flag
        // under test applies to the refused attempt only.
        fx.taxInclusive(taxIn);
        const int headers = fx.count("qn_BILLHEADER");
        const int lines = fx.count("QN_BILLLINES");
        const int audits = fx.count("QN_SHIFTAUDIT");
        TMessageScript script;
        QCOMPARE(fx.book("RV-000001"), QString());
        QCOMPARE(script.Texts(), QStringList{message});
        QCOMPARE(fx.count("qn_BILLHEADER"), headers);
        QCOMPARE(fx.count("QN_BILLLINES"), lines);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), audits);
        QCOMPARE(fx.row("SELECT PayStatus FROM qn_PAYMENT").value("paystatus").toString(), QString("Unallocated"));
        QCOMPARE(fx.row("SELECT ResvBillCreated FROM qn_RESERVA").value("resvbillcreated").toString(), QString(billedBefore ? "Y" : "N"));
        // The last number used must equal the number of headers, 0 or 1 depending on the row. A
        // refused booking that still drew a number would leave a gap in the invoice series.
        QCOMPARE(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = 'BILL'"), double(headers));
    }

    // The reservation is gone by the time the booking starts, as when another desk deletes it
    // while this one still shows it. The message must name it, and no header or number may be left
    // behind.
    void aReservationDeletedBeforeTheBookingIsNamed()
    {
        fx.addReservation("RV-000001", 1000);
        fx.exec("DELETE FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        TMessageScript script;
        QCOMPARE(fx.book("RV-000001"), QString());
        QCOMPARE(script.Texts(), QStringList{"Reservation RV-000001 was not found: it may have been deleted at another desk."});
        QCOMPARE(fx.count("qn_BILLHEADER"), 0);
        QCOMPARE(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = 'BILL'"), 0.0);
    }

    // Makes the database itself refuse one insert in the middle of the booking. The header, the
    // lines, the audit rows, the payments, the reservation's flag and the number series must all
    // be as they were before.
    void aStatementFailingInsideTheBookingLeavesNothing()
    {
        fx.addReservation("RV-000001", 1000);
        fx.addPayment("PAY-000001", "RV-000001", 100);
        fx.addPayment("PAY-000002", "RV-000001", 50);
        // The second payment line cannot be written.
        if (TestBackend::IsPostgres()) {
            // PostgreSQL triggers call a function, so the function is created first. SQLite takes
            // the body inside the trigger and aborts with RAISE.
            fx.exec("CREATE FUNCTION qn_test_refuse() RETURNS trigger AS $$ BEGIN IF NEW.BillLineServDesc = 'PAY-000002' THEN "
                    "RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
            fx.exec("CREATE TRIGGER qn_test_refuse BEFORE INSERT ON QN_BILLLINES FOR EACH ROW EXECUTE FUNCTION qn_test_refuse()");
        } else {
            fx.exec("CREATE TRIGGER qn_test_refuse BEFORE INSERT ON QN_BILLLINES WHEN NEW.BillLineServDesc = 'PAY-000002' "
                    "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
        }
        TMessageScript script;
        const QString number = fx.book("RV-000001");
        // Dropped before the first check, because a failing check leaves the test at once and the
        // trigger would then stay in the database for later tests. On PostgreSQL the function can
        // go only after the trigger that depends on it.
        fx.exec("DROP TRIGGER qn_test_refuse" + QString(TestBackend::IsPostgres() ? " ON QN_BILLLINES" : ""));
        if (TestBackend::IsPostgres())
            fx.exec("DROP FUNCTION qn_test_refuse()");
        QCOMPARE(number, QString());
        QCOMPARE(script.Shown().size(), 1);
        // Only the start of the message is fixed: the details after it are the engine's own words
        // and differ between PostgreSQL and SQLite.
        QVERIFY2(script.Texts()[0].startsWith("Could not create the invoice: nothing was booked. Details: "), qPrintable(script.Texts()[0]));
        QCOMPARE(fx.count("qn_BILLHEADER"), 0);
        QCOMPARE(fx.count("QN_BILLLINES"), 0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
        QCOMPARE(fx.count("qn_PAYMENT WHERE PayStatus = 'Unallocated'"), 2);
        QCOMPARE(fx.row("SELECT ResvBillCreated FROM qn_RESERVA").value("resvbillcreated").toString(), QString("N"));
        QCOMPARE(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = 'BILL'"), 0.0);
        QVERIFY(!BillCreatedOk);
    }

    // Two desks create the invoice of one reservation at the same moment.
    void twoDesksCreatingOneInvoiceGetOne()
    {
        fx.addReservation("RV-000001", 1000);
        fx.addPayment("PAY-000001", "RV-000001", 100);
        fx.addPayment("PAY-000002", "RV-000001", 50);
        QProcess desk;
        StartSecondDesk(desk, fx.db->ConnectionPairs(), {"RV-000001"});
        // Either desk may win from here on. The checks below must therefore not assume a winner,
        // only that there is exactly one.
        SayGo(desk);
        TMessageScript script;
        const QString mine = fx.book("RV-000001");
        QVERIFY(desk.waitForFinished(60000));
        const QStringList theirs = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Guards the access to the first line below, in case the other process ended without
        // writing anything.
        QVERIFY(!theirs.isEmpty());
        const bool iWon = !mine.isEmpty();
        // Exactly one desk must be refused: if this one got a number, the other must have printed
        // "refused", and if it got none, the other must have printed a number.
        QCOMPARE(iWon, theirs[0] == "refused");
        // The reason comes from whichever desk lost: the lines after "refused" in the other
        // process's output, or this desk's own messages.
        const QStringList refusal = iWon ? theirs.mid(1) : script.Texts();
        QCOMPARE(refusal, QStringList{"An invoice already exists for this reservation."});
        QCOMPARE(fx.count("qn_BILLHEADER"), 1);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = '{SERV-ROOM}'"), 1);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineServTypeID = 'Payment'"), 2);
        QCOMPARE(fx.count("qn_PAYMENT WHERE PayStatus = 'Allocated'"), 2);
        // 1000.00 less 100.00 and 50.00, whichever desk won. A payment allocated by both would
        // show here as a lower balance.
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 850.0);
    }

    // One desk holds a writer of the bill open while the other runs a writer of its own: the second
    // decides from what the first stored, whichever comes first.
    void writersOfOneBillTakeItInTurn_data()
    {
        QTest::addColumn<QString>("first");    // the second desk's, holding the bill
        QTest::addColumn<QString>("then");     // this desk's, while it is held
        QTest::addColumn<bool>("paidFirst");   // the stay's 100.00 paid when the invoice was made
        QTest::addColumn<QString>("refusal");  // this desk's
        QTest::addColumn<QString>("status");   // the bill's, at the end
        QTest::addColumn<double>("total");     // the bill's stored balance, at the end
        // The stay of 100.00 is paid, so the balance is 0.00 when the other desk posts its 50.00.
        // The check-out waits for that line, then finds 50.00 owing and refuses. Had it decided
        // before the wait, it would have closed a bill that still has money open.
        QTest::newRow("a line during the check-out") << "line" << "check-out" << true << BalanceOpenText(50) << "Open" << 50.0;
        // The reverse order: the bill is already Paid when the waiting line gets its turn, so the
        // line is refused and the balance stays at 0.00.
        QTest::newRow("the check-out during a line") << "check-out" << "line" << true
                                                     << "Bill BL-000001 is Paid: no line can be posted on it." << "Paid" << 0.0;
        // The stay is unpaid here. The allocation of 100.00 brings the balance to 0.00, and the
        // cancellation, once it gets the bill, refuses because a payment now stands on it.
        QTest::newRow("an allocation during the cancellation") << "allocate" << "cancel" << false << PaymentsOnBillText() << "Open" << 0.0;
        // The cancellation goes through, so the allocation is refused: the total keeps the stay's
        // 100.00 and the payment stays open.
        QTest::newRow("the cancellation during an allocation") << "cancel" << "allocate" << false
                                                               << "Bill BL-000001 is Cancelled: no line can be posted on it."
                                                               << "Cancelled" << 100.0;
    }
    void writersOfOneBillTakeItInTurn()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(bool, paidFirst);
        QFETCH(QString, refusal);
        QFETCH(QString, status);
        QFETCH(double, total);
        if (fx.conn().Backend() != TDbBackend::PostgreSQL)
            QSKIP("SQLite lets one writer in at a time: the other waits for the whole unit");
        fx.addReservation("RV-000001", 100);
        // Added before the booking, so the booking allocates it and the bill starts at 0.00.
        if (paidFirst)
            fx.addPayment("PAY-000002", "RV-000001", 100);
        QCOMPARE(fx.book("RV-000001"), QString("BL-000001"));
        // Added after the booking, so it is still open; it is the payment that "allocate" uses.
        fx.addPayment("PAY-000001", "RV-000001", 100);
        QStringList shown;
        writeWhileTheOtherDeskHolds(first, then, shown);
        // The helper's checks return only from the helper, so without this test the messages would
        // be compared although they may never have been filled.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shown, QStringList{refusal});
        QVERIFY(WriteFailed);
        QCOMPARE(fx.row("SELECT BillStatus FROM qn_BILLHEADER").value("billstatus").toString(), status);
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), total);
        fx.verifySumsFromLines("BL-000001");
        // The payment ends up allocated only where the other desk's allocation came first. Where
        // the cancellation came first it must still be free for another bill.
        const bool allocated = (first == "allocate");
        QCOMPARE(fx.row("SELECT PayStatus FROM qn_PAYMENT WHERE PayNo = 'PAY-000001'").value("paystatus").toString(),
                 QString(allocated ? "Allocated" : "Unallocated"));
    }

    // A reservation deleted with its bills while another desk writes onto one of them: nothing of
    // the bill outlives the reservation, and a line that comes after the delete is refused.
    void aDeleteAndAWriterOfItsBillTakeItInTurn_data()
    {
        QTest::addColumn<QString>("first"); // the second desk's, holding the bill
        QTest::addColumn<QString>("then");  // this desk's, while it is held
        QTest::addColumn<QString>("refusal");
        // No refusal is expected: the delete waits for the line and then removes it together with
        // the bill.
        QTest::newRow("the delete during a line") << "line" << "delete" << "";
        // The line waited for a bill that no longer exists when its turn comes, so it must report
        // the bill as not found instead of leaving a line without a header.
        QTest::newRow("a line during the delete") << "delete" << "line" << KeyNotFoundText("Bill BL-000001");
        QTest::newRow("the delete during an allocation") << "allocate" << "delete" << "";
    }
    void aDeleteAndAWriterOfItsBillTakeItInTurn()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, refusal);
        if (fx.conn().Backend() != TDbBackend::PostgreSQL)
            QSKIP("SQLite lets one writer in at a time: the other waits for the whole unit");
        fx.addReservation("RV-000001", 100);
        QCOMPARE(fx.book("RV-000001"), QString("BL-000001"));
        fx.addPayment("PAY-000001", "RV-000001", 100);
        QStringList shown;
        writeWhileTheOtherDeskHolds(first, then, shown);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The payments go with the reservation as well. In the first two rows PAY-000001 was never
        // allocated to the bill, and its row must be gone all the same.
        for (const char* table : {"qn_RESERVA", "qn_BILLHEADER", "QN_BILLLINES", "qn_PAYMENT"})
            QVERIFY2(fx.count(table) == 0, table);
    }

    void chargesAndReversalsKeepTheSumsOfTheLines()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        // Switched after the booking, so the stay remains at 100.00 and only the lines posted from
        // here on carry their tax on top.
        fx.taxInclusive("N");
        TMessageScript script;
        TStatusRecorder status;
        // The price is given as a positive 20.00 and the kind "C" turns it: the amount becomes
        // -20.00, the tax -3.00 and the total -23.00, which takes the bill from 100.00 to 77.00.
        fx.charge(bill, "{SERV-VOUCHER}", 20, 1, 15, "C");
        QCOMPARE(status.Panel[0], QString("Success - 1 BillLine created"));
        const QString credit = lineId(bill, "BillLineServTypeID = '{SERV-VOUCHER}'");
        QVariantMap line = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLineID = :PId", {{"PId", credit}});
        QCOMPARE(line.value("billlineservprice").toDouble(), -20.0);
        QCOMPARE(line.value("billlineamount").toDouble(), -20.0);
        QCOMPARE(line.value("billlinetaxamount").toDouble(), -3.0);
        QCOMPARE(line.value("billlinetotalamount").toDouble(), -23.0);
        QCOMPARE(line.value("billlinedc").toString(), QString("C"));
        QCOMPARE(line.value("billlinedebtorind").toString(), QString("D"));
        QCOMPARE(line.value("billlineposref").toInt(), 0);
        fx.verifySumsFromLines(bill);
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 77.0);

        reverse(bill, credit);
        QCOMPARE(script.Texts(), QStringList());
        line = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLineContraOf = :PId", {{"PId", credit}});
        // The contra keeps the price with the sign of the line it reverses; the amount, the tax
        // and the total are turned, and so is the kind, from "C" to "D".
        QCOMPARE(line.value("billlineservprice").toDouble(), -20.0);
        QCOMPARE(line.value("billlineamount").toDouble(), 20.0);
        QCOMPARE(line.value("billlinetaxamount").toDouble(), 3.0);
        QCOMPARE(line.value("billlinetotalamount").toDouble(), 23.0);
        QCOMPARE(line.value("billlinedc").toString(), QString("D"));
        fx.verifySumsFromLines(bill);
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 100.0);

        // A line is reversed once; its contra may be reversed in turn.
        reverse(bill, credit);
        QCOMPARE(script.Texts(), QStringList{"This line has been reversed already: it cannot be reversed again."});
        // Reversing the contra brings the credit back: 100 - 23 + 23 - 23 = 77.00. The four lines
        // are the stay, the credit, its contra and the contra's own contra; the refused second
        // reversal added none.
        reverse(bill, line.value("billlineid").toString());
        QCOMPARE(fx.count("QN_BILLLINES"), 4);
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 77.0);
        fx.verifySumsFromLines(bill);
    }

    // The header's sums are stored in whole cents, whatever the engine adds its lines in: a
    // settled bill's total is 0 and its tax the cents of its lines, never a binary tail.
    void theStoredSumsAreWholeCents()
    {
        // The figures are chosen to cancel out in cents but not in binary. The lines are 10.00,
        // 1.10 and 2.20 against a payment of 13.30, so the total is 0.00, and the tax is 0.10 +
        // 0.20, which in doubles gives 0.30000000000000004.
        fx.addReservation("RV-000001", 10, "ZERO");
        fx.addPayment("PAY-000001", "RV-000001", 13.3);
        const QString bill = fx.book("RV-000001");
        fx.taxInclusive("N");
        fx.charge(bill, "{SERV-BAR}", 1, 1, 10, "D");
        fx.charge(bill, "{SERV-BAR}", 2, 1, 10, "D");
        // Comparing doubles with QCOMPARE tolerates a tiny relative difference and would let such
        // a tail pass. The stored value is therefore examined as text and compared with its own
        // rounding inside the database.
        const QVariantMap h = fx.row("SELECT CAST(BillTotal AS TEXT) AS t, CAST(BillTaxTotal AS TEXT) AS x, "
                                     "CAST(BillValueSpent AS TEXT) AS a, CASE WHEN BillTotal = ROUND(BillTotal, 2) AND "
                                     "BillTaxTotal = ROUND(BillTaxTotal, 2) AND BillValueSpent = ROUND(BillValueSpent, 2) "
                                     "THEN 'cents' ELSE 'tail' END AS c FROM qn_BILLHEADER WHERE BillNo = :PNo",
                                     {{"PNo", bill}});
        // Two places at most: the engine's text may drop them or pad with zeros.
        const QRegularExpression cents("^-?\\d+(\\.\\d{1,2}0*)?$");
        for (const char* figure : {"t", "x", "a"})
            QVERIFY2(cents.match(h.value(figure).toString()).hasMatch(), qPrintable(figure + (": " + h.value(figure).toString())));
        QCOMPARE(h.value("c").toString(), QString("cents"));
        QCOMPARE(h.value("t").toDouble(), 0.0);
        QCOMPARE(h.value("x").toDouble(), 0.3);
    }

    // A line's figures take the sign of its kind; the insert refuses one that contradicts it.
    void aLineAgainstItsKindIsRefused_data()
    {
        QTest::addColumn<QString>("dc");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("credit") << "C" << -20.0 << -3.0 << -23.0 << "";
        QTest::newRow("charge") << "D" << 20.0 << 3.0 << 23.0 << "";
        QTest::newRow("credit of nothing") << "C" << 0.0 << 0.0 << 0.0 << "";
        // -0.004 is less than half a cent, so it counts as zero and does not make the charge a
        // credit.
        QTest::newRow("charge under a cent") << "D" << -0.004 << 0.0 << -0.004 << "";
        QTest::newRow("credit that raises the bill") << "C" << 20.0 << 3.0 << 23.0 << LineSignText("C");
        QTest::newRow("charge that lowers the bill") << "D" << -20.0 << -3.0 << -23.0 << LineSignText("D");
        // The amount and the tax suit a charge and only the total does not, so the total's sign
        // has to be checked as well as the others.
        QTest::newRow("charge of a credit's total") << "D" << 20.0 << 3.0 << -23.0 << LineSignText("D");
    }
    void aLineAgainstItsKindIsRefused()
    {
        QFETCH(QString, dc);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(double, total);
        QFETCH(QString, refusal);
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        // The line's globals are filled by hand instead of through the fixture's charge, which
        // derives the signs from the kind. Only so can contradictory figures reach the insert and
        // its own check.
        CurBillNo = bill;
        SelectedServGuid = "{SERV-BAR}";
        LineServDesc = "Bar";
        LineServPrice = amount;
        LineQty = 1;
        LineAmount = amount;
        LineTaxAmount = tax;
        LineTotalAmount = total;
        LineDC = dc;
        TMessageScript script;
        InsertBillLine();
        QCOMPARE(script.Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The stay is the first line, so an accepted line makes two and a refused one leaves one.
        QCOMPARE(fx.count("QN_BILLLINES"), refusal.isEmpty() ? 2 : 1);
        fx.verifySumsFromLines(bill);
    }

    // A line stored before the sign rule, against its kind, is still taken back exactly by its contra.
    void aReversalTakesBackExactlyItsLine()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        // Written straight into the table, because the insert procedure refuses a charge of
        // -10.00. The header's stored total is not touched by this and still says 100.00.
        fx.exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineServDesc, BillLineAmount, "
                "BillLineTaxAmount, BillLineTotalAmount, BillLineDC) VALUES ('{OLD}', :PNo, '{SERV-BAR}', 'Discount', -10, 0, -10, 'D')",
                {{"PNo", bill}});
        TMessageScript script;
        reverse(bill, "{OLD}");
        QCOMPARE(script.Texts(), QStringList());
        const QVariantMap contra = fx.row("SELECT BillLineDC, BillLineTotalAmount FROM QN_BILLLINES WHERE BillLineContraOf = '{OLD}'");
        // The contra is a credit of +10.00, which the sign rule would refuse for an ordinary line.
        // A reversal is measured against the line it takes back instead: -10.00 and +10.00 cancel,
        // and the bill is at 100.00 again.
        QCOMPARE(contra.value("billlinedc").toString(), QString("C"));
        QCOMPARE(contra.value("billlinetotalamount").toDouble(), 10.0);
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 100.0);

        // A contra whose figures were changed on the way takes back nothing.
        fx.charge(bill, "{SERV-BAR}", 30, 1, 15, "D");
        // The fixture's charge stores the service id as the description too, so this condition
        // finds the new charge and not the older line, whose description is "Discount".
        const QString beer = lineId(bill, "BillLineServDesc = '{SERV-BAR}'");
        CurBillNo = bill;
        SelBillLineId = beer;
        QVERIFY(LoadLineForReversal());
        ReverseBillLine();
        // The exact contra of the 30.00 charge would be -30.00. With -20.00 it must be refused,
        // which leaves the bill at 100 + 30 = 130.00.
        LineTotalAmount = -20;
        InsertBillLine();
        LineReversesId.clear();
        QCOMPARE(script.Texts(), QStringList{"The reversal does not take back the line it reverses: nothing was posted."});
        QCOMPARE(fx.number("SELECT BillTotal AS v FROM qn_BILLHEADER"), 130.0);
    }

    void paymentLinesAndClosedBillsRefuseLines()
    {
        fx.addReservation("RV-000001", 100);
        fx.addPayment("PAY-000001", "RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        TMessageScript script;
        // The payment was open at the booking, so its line is already on the bill. Turning that
        // line here would change the balance while the payment itself still counted as allocated.
        reverse(bill, lineId(bill, "BillLineServTypeID = 'Payment'"));
        QCOMPARE(script.Texts(),
                 QStringList{"A payment line cannot be reversed here.\rUse the Apply Payment Function to view/remove this payment."});
        // The status is set directly, without the check-out, so that the refusal depends on the
        // header's status alone. Clearing the recorded messages afterwards keeps the earlier
        // refusal out of the next comparison.
        fx.exec("UPDATE qn_BILLHEADER SET BillStatus = 'Paid'");
        script.Clear();
        fx.charge(bill, "{SERV-BAR}", 12.5, 1, 15, "D");
        QCOMPARE(script.Texts(), QStringList{"Bill BL-000001 is Paid: no line can be posted on it."});
        QCOMPARE(fx.count("QN_BILLLINES"), 2);
        QVERIFY(WriteFailed);
    }

    void finalisersDecideFromTheLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<TAmounts>("charges");
        QTest::addColumn<TAmounts>("paymentLines");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("cut"); // the server ends the desk's link inside the unit
        QTest::newRow("paid at zero") << "Paid" << TAmounts{100} << TAmounts{-100} << "" << false;
        // 100.004 - 100 = 0.004 is below half a cent and counts as settled; the next two rows show
        // that a whole cent either way does not.
        QTest::newRow("paid at 0.004") << "Paid" << TAmounts{100.004} << TAmounts{-100} << "" << false;
        QTest::newRow("paid owing 0.01") << "Paid" << TAmounts{100.01} << TAmounts{-100} << BalanceOpenText(0.01) << false;
        // A balance in the guest's favour blocks the check-out as well: 99.99 - 100 = -0.01.
        QTest::newRow("paid in credit 0.01") << "Paid" << TAmounts{99.99} << TAmounts{-100} << BalanceOpenText(-0.01) << false;
        QTest::newRow("cancelled, payments on it") << "Cancelled" << TAmounts{100} << TAmounts{-100} << PaymentsOnBillText() << false;
        // The payment line and its counterpart add up to 0.00, so no money is left on the bill and
        // it may be cancelled even though payment lines exist.
        QTest::newRow("cancelled, payment taken back") << "Cancelled" << TAmounts{100} << TAmounts{-100, 100} << "" << false;
        QTest::newRow("cancelled, no payment") << "Cancelled" << TAmounts{100} << TAmounts{} << "" << false;
        QTest::newRow("paid, the link cut inside") << "Paid" << TAmounts{100} << TAmounts{-100}
                                                    << "Update Problem with Bill Status update. Details: " + kDatabaseLostText << true;
    }
    void finalisersDecideFromTheLines()
    {
        QFETCH(QString, status);
        QFETCH(TAmounts, charges);
        QFETCH(TAmounts, paymentLines);
        QFETCH(QString, refusal);
        QFETCH(bool, cut);
        if (cut && !TestBackend::IsPostgres())
            QSKIP("a server's own links");
        // Runs the same data through both finalisers, the check-out for the reservation's bill and
        // the plain status update for the sundry one, since both must decide alike.
        for (const auto& [bill, billType] : {std::pair{"BL-000001", "RSV"}, std::pair{"BL-000002", "SUN"}}) {
            // The rows are inserted directly and the header is given no total, so a finaliser that
            // trusted the stored balance would have nothing to go by. It has to add up the lines.
            fx.exec("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillResvNoFK, BillStatus) VALUES (:PNo, :PType, 'RV-000001', 'Open')",
                    {{"PNo", bill}, {"PType", billType}});
            int i = 0;
            // The counter runs on across both lists, which keeps the line ids unique within a
            // bill: BL-000001-0 for the charge, BL-000001-1 for the payment line.
            for (const auto& [type, amounts] : {std::pair{"{SERV-BAR}", charges}, std::pair{"Payment", paymentLines}})
                for (double amount : amounts)
                    fx.exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineAmount, BillLineTotalAmount) "
                            "VALUES (:PId, :PNo, :PType, :PAmount, :PAmount)",
                            {{"PId", QString("%1-%2").arg(bill).arg(i++)}, {"PNo", bill}, {"PType", type},
                             {"PAmount", amount}});
        }
        fx.addReservation("RV-000001", 100);
        CurBillStatus = status;
        // The blanks around the reason are deliberate: the stored text is expected without them.
        CurBillCancRea = status == "Cancelled" ? "  no show " : "";
        BillResvNo = "RV-000001";
        for (const QString bill : {"BL-000001", "BL-000002"}) {
            TMessageScript script;
            CurBillNo = bill;
            // Declared outside the condition because the observer keeps a reference to it and uses
            // it while the finaliser runs.
            TADOConnection server;
            if (cut) { // after the unit's first statement, from a second link
                fx.db->Connect(server);
                // Read afresh for each bill: the cut ends the fixture's link, so the second bill
                // runs on a new one with another process id.
                const QString pid = fx.row("SELECT pg_backend_pid() AS v").value("v").toString();
                // BEGIN is passed over so that the cut falls inside the unit, after its first real
                // statement. The flag is set before the kill, so the cut happens once even if
                // further statements are observed.
                SetStatementObserver([&server, pid, done = false](const TTracedStatement& s) mutable {
                    if (done || s.Sql.startsWith("BEGIN"))
                        return;
                    done = true;
                    TestSql::FirstRow(server, "SELECT pg_terminate_backend(" + pid + ", 5000) AS v");
                });
            }
            bill == "BL-000001" ? UpdateResvBillForCheckOut() : UpdateBillStatus();
            // Removed before the checks, whose own statements must not run through it, and before
            // the connection it refers to goes out of scope.
            SetStatementObserver({});
            QCOMPARE(BillStatusChanged, refusal.isEmpty());
            QCOMPARE(script.Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
            // In the cut row this read uses the link that was just ended, so it also shows that
            // the desk got a connection back and that the unit left the bill Open.
            const QVariantMap h = fx.row("SELECT BillStatus, BillCancRea FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}});
            QCOMPARE(h.value("billstatus").toString(), refusal.isEmpty() ? status : QString("Open"));
            if (refusal.isEmpty())
                QCOMPARE(h.value("billcancrea").toString(), QString(status == "Cancelled" ? "no show" : ""));
            QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudDocNo = :PNo", {{"PNo", bill}}), refusal.isEmpty() ? 1 : 0);
        }
        // The reservation is checked out by a cancelled bill as well as by a paid one, and stays
        // Checked-In when the finaliser refused.
        QCOMPARE(fx.row("SELECT ResvStatus FROM qn_RESERVA").value("resvstatus").toString(),
                 QString(refusal.isEmpty() ? "Checked-Out" : "Checked-In"));
    }

    void checkOutStampsTheBillItsLinesAndTheReservation()
    {
        fx.addReservation("RV-000001", 100);
        fx.addPayment("PAY-000001", "RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        // Gives the payment line a period of its own. The check-out must stamp only lines that
        // have none: the stay gets the current month, this one keeps "7".
        fx.exec("UPDATE QN_BILLLINES SET BillLineAcctPeriodStr = '7', BillLineAcctPeriodYearStr = '2020' WHERE BillLineServTypeID = 'Payment'");
        CurBillNo = bill;
        BillResvNo = "RV-000001";
        CurBillStatus = "Paid";
        CurBillCancRea.clear();
        ResvTotalForBill = 100;
        EnteredShiftUserId = "U1";
        TStatusRecorder status;
        TMessageScript script;
        UpdateResvBillForCheckOut();
        QCOMPARE(script.Texts(), QStringList());
        QVERIFY(BillStatusChanged);
        QCOMPARE(status.Panel[0], QString("Success - 1 BL-000001 updated "));
        MakeMonthYearText();
        // The month is stored without a leading zero, "7" and not "07", so a padded text would not
        // match periods already in the tables.
        QVERIFY(!DateMonthText.startsWith('0'));
        const QVariantMap h = fx.row("SELECT * FROM qn_BILLHEADER");
        QCOMPARE(h.value("billstatus").toString(), QString("Paid"));
        QCOMPARE(h.value("billdatepaid").toDateTime().date(), QDate::currentDate());
        QCOMPARE(h.value("billacctperiodstr").toString(), DateMonthText);
        QCOMPARE(h.value("billacctperiodyearstr").toString(), DateYearText);
        QCOMPARE(fx.row("SELECT BillLineAcctPeriodStr FROM QN_BILLLINES WHERE BillLineServTypeID = '{SERV-ROOM}'").value("billlineacctperiodstr").toString(),
                 DateMonthText);
        QCOMPARE(fx.row("SELECT BillLineAcctPeriodStr FROM QN_BILLLINES WHERE BillLineServTypeID = 'Payment'").value("billlineacctperiodstr").toString(),
                 QString("7"));
        QCOMPARE(fx.row("SELECT ResvStatus FROM qn_RESERVA").value("resvstatus").toString(), QString("Checked-Out"));
        const QVariantMap paid = fx.row("SELECT * FROM QN_SHIFTAUDIT WHERE AudDocNo = :PNo AND AudTxnDesc = 'Paid'", {{"PNo", bill}});
        QCOMPARE(paid.value("audstatus").toString(), QString("Paid"));
        QCOMPARE(paid.value("audamount").toDouble(), 100.0);
        QCOMPARE(paid.value("audshiftuseridfk").toString(), QString("U1"));
        const QVariantMap out = fx.row("SELECT * FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Check-out guest'");
        QCOMPARE(out.value("auddocno").toString(), QString("RV-000001"));
        QCOMPARE(out.value("audstatus").toString(), QString("Checked-Out"));
        QCOMPARE(out.value("audamount").toDouble(), 100.0);

        // A second check-out (another desk's, or a stale screen) changes nothing.
        const int audits = fx.count("QN_SHIFTAUDIT");
        // The globals are still those of the first check-out, so this call asks for exactly the
        // same change again. It must be refused from the bill's stored status and write no further
        // audit rows.
        UpdateResvBillForCheckOut();
        QVERIFY(!BillStatusChanged);
        QCOMPARE(script.Texts(), QStringList{BillNotOpenText(bill)});
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), audits);
    }

    void aPointOfSaleRowPostsOnce()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        fx.exec("INSERT INTO TL_FREEPOS (FPosBillLineRefNoPK, FPosBillLineStatus, FPosResvNo, FposBillLineServDesc) VALUES (41, 'NEW', 'RV-000001', 'Beer')");
        CurBillNo = bill;
        SelectedServGuid = "{SERV-BAR}";
        LineServDesc = "Beer";
        LineServPrice = LineAmount = LineTotalAmount = 30;
        LineQty = 1;
        LineTaxAmount = 0;
        LineDC = "D";
        PosLineRefNo = 41;
        // A date of its own, so that the check below can tell that the line takes the date of the
        // sale and not the day it is posted.
        PosLineDate = PosLineTaxDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        PosNewStatus = "Posted";
        PosErrorText.clear();
        PosProcessMode = "AUTO";
        PosUserId = "U1";
        TMessageScript script;
        // Posting writes the bill line and moves the waiting row from NEW to the status in
        // PosNewStatus. The line keeps the row's number 41 as its reference.
        PostFreePosBillLine();
        QCOMPARE(script.Texts(), QStringList());
        const QVariantMap line = fx.row("SELECT BillLinePOSRef, BillLineDate FROM QN_BILLLINES WHERE BillLineServDesc = 'Beer'");
        QCOMPARE(line.value("billlineposref").toInt(), 41);
        QCOMPARE(line.value("billlinedate").toDateTime().date(), QDate(2026, 12, 1));
        QCOMPARE(fx.row("SELECT FPosBillLineStatus FROM TL_FREEPOS").value("fposbilllinestatus").toString(), QString("Posted"));
        // The same globals are posted a second time, as if the row were processed twice. The
        // message must appear and the bill must still hold one line with reference 41.
        PostFreePosBillLine();
        QCOMPARE(script.Texts(), QStringList{"This item was already posted."});
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLinePOSRef = 41"), 1);
        fx.verifySumsFromLines(bill);
    }

    // A bill whose card number this desk may not store is refused in one box for one click, saying
    // why: no second box from the bill's frame, and no bill is numbered.
    void aCardRefusedOnThisDeskIsToldOnce_data()
    {
        QTest::addColumn<bool>("otherKey"); // false: this desk has no key at all
        QTest::addColumn<QString>("message");
        QTest::newRow("no key") << false << "so the card number was not stored";
        QTest::newRow("another desk's key") << true << "This desk's card-data key is not the database's key.";
    }
    void aCardRefusedOnThisDeskIsToldOnce()
    {
        QFETCH(bool, otherKey);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // Points the desk's settings folder at an empty directory, so no card key file is found
        // there. This alone makes the "no key" case.
        UdlPathValue = folder.path() + "/";
        // Kept so that the database's own check value can be put back afterwards; this test
        // replaces it in the second row.
        const QString databaseCheck = ReadDatabaseCardKeyCheck(fx.conn());
        if (otherKey) {
            // The desk gets one generated key and the database the check value of another, so the
            // two cannot match.
            QVERIFY(WriteCardKeyFile(CardKeyFilePath(), GenerateCardKey()));
            fx.exec("DELETE FROM TL_CARDKEY");
            StoreDatabaseCardKeyCheck(fx.conn(), CardKeyCheckValue(GenerateCardKey()));
        }
        CurBillType = "SUN";
        CurBillResvNo.clear();
        CurBillGuestNo = "SUNDRY";
        CurBillGuestName = "Walk-in";
        CurBillCreditCardNo = "4111111111111111";
        CurBillSplitFlag.clear();
        TMessageScript script;
        TStatusRecorder status;
        InsertBill();
        // The folder, the card number and the database's check value are put back before the first
        // check, because a failing check leaves the test at once and would pass the changed state
        // on to later tests.
        UdlPathValue.clear();
        CurBillCreditCardNo.clear();
        if (otherKey) {
            fx.exec("DELETE FROM TL_CARDKEY");
            if (!databaseCheck.isEmpty())
                StoreDatabaseCardKeyCheck(fx.conn(), databaseCheck);
        }
        QVERIFY(!BillCreatedOk);
        QCOMPARE(script.Texts().size(), 1);
        QVERIFY2(script.Texts()[0].contains(message), qPrintable(script.Texts()[0]));
        QCOMPARE(fx.row("SELECT COUNT(*) AS n FROM qn_BILLHEADER").value("n").toInt(), 0);
    }

    void billsTakeOneSeriesAndTheirAuditRoom()
    {
        CurBillType = "SUN";
        CurBillResvNo.clear();
        CurBillGuestNo = "SUNDRY";
        CurBillGuestName = "Walk-in";
        CurBillCreditCardNo.clear();
        CurBillSplitFlag.clear();
        TStatusRecorder status;
        // A sundry bill has no reservation and so no room, hence the "N/A" expected in its audit
        // row.
        InsertBill();
        QVERIFY(BillCreatedOk);
        QCOMPARE(SelectedBillNo, QString("BL-000001"));
        QCOMPARE(SundryBillViewCaption, QString("BL-000001"));
        QCOMPARE(status.Panel[0], QString("Success - Bill Number BL-000001 was created."));
        QCOMPARE(fx.row("SELECT AudRoomNo FROM QN_SHIFTAUDIT").value("audroomno").toString(), QString("N/A"));
        const QVariantMap h = fx.row("SELECT * FROM qn_BILLHEADER");
        QCOMPARE(h.value("billstatus").toString(), QString("Open"));
        QCOMPARE(h.value("billshiftuser").toString(), QString("Sys"));
        QCOMPARE(h.value("billccv").toString(), QString());

        CurBillType = "RSV";
        CurBillSplitFlag = "Y";
        CurBillCrossRef = "BL-000001";
        CurBillRoomNo = "14";
        // The split bill takes the next number of the same series but reports it in
        // SelectedSplitBillNo; SelectedBillNo must stay on the bill it was split from. Its shift
        // user is the entered "U1", where the ordinary bill above has "Sys".
        InsertSplitBill();
        QVERIFY(BillCreatedOk);
        QCOMPARE(SelectedSplitBillNo, QString("BL-000002"));
        QCOMPARE(SelectedBillNo, QString("BL-000001"));
        const QVariantMap split = fx.row("SELECT * FROM qn_BILLHEADER WHERE BillNo = 'BL-000002'");
        QCOMPARE(split.value("billcrossref").toString(), QString("BL-000001"));
        QCOMPARE(split.value("billshiftuser").toString(), QString("U1"));
        QCOMPARE(fx.row("SELECT AudRoomNo FROM QN_SHIFTAUDIT WHERE AudDocNo = 'BL-000002'").value("audroomno").toString(), QString("14"));
    }
};

int main(int argc, char** argv)
{
    // The two-desk tests start this program again with a switch and two values, four arguments
    // with the program's name. The test comes before the application is set up, so the second
    // process does its one job and never runs the suite itself.
    if (argc == 4 && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestBillProcs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_billprocs.moc"
