// Reservation procedures: numbered and audited insert, header and period updates, cancellation,
// cascade delete and the fetches, on a stand-in of the reservation form's controls.
#include "ResvFixture.h"

#include "MessageService.h"
#include "StatusLine.h"

#include <QLineEdit>

namespace {

const char* const kEdits[] = {"edtResNo",      "edtGuestNumber", "edtResType", "edtResSource", "edtResSeason",
                              "edtDeposit",    "edtCancelledReason", "edtComments", "edtDepartAdd", "edtQuoteId",
                              "edtConfirm",    "edtGuestName"};
const char* const kLists[] = {"cboResStatus", "cboResType", "cboResSource", "cboResSeason", "cboServType"};

} // namespace

class TestResvProcs : public QObject {
    Q_OBJECT

    TResvFixture fx;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<QWidget> allocForm;

    void setEdit(const char* name, const QString& text) { form->findChild<QLineEdit*>(name)->setText(text); }
    QComboBox* list(const char* name) { return form->findChild<QComboBox*>(name); }
    void pick(const char* name, int index) { list(name)->setCurrentIndex(index); }

    // A filled form and buffer, as the form's save leaves them for a new reservation.
    void fillNew()
    {
        setEdit("edtGuestNumber", " QN-000007 ");
        list("cboResStatus")->setEditText("Confirmed");
        pick("cboResType", 0);
        pick("cboResSource", 1);
        pick("cboResSeason", 0);
        pick("cboServType", 0);
        setEdit("edtResType", "ResType 1");
        setEdit("edtResSource", "ResSource 2");
        setEdit("edtResSeason", "ResSeason 1");
        setEdit("edtDeposit", "0.00");
        setEdit("edtComments", " late arrival ");
        setEdit("edtDepartAdd", "Cape Town");
        ResvRecTaxInd = "N";
        ResvRecTaxPerc = 15;
        ResvRecTaxKeyId = "VAT";
        ResvRecComInd = "NO";
        ResvRecAgentRef.clear();
        ResvRecComPerc = 0;
        ResvRecAgentGuid.clear();
        ResvRecDepositDueDate = QDate(2026, 12, 20);
        ResvRecBalanceDueDate = QDate(2026, 12, 24);
        ResvRecGroupName = "Choir";
        ResvRecNotes = "Quiet room";
        ResvRecDayUseInd = "N";
        ResvRecTimeArrive = "14:30";
        ResvRecTimeDepart = "";
        ResvRecWalkInInd = "N";
        ResvRecStayOver = "N";
        ResvRecAgentBillInd = "";
        ResvRecBillAddressInd = "G";
        ResvRecRequestedDeposit = 250.5;
        AuditShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
        AuditGuestName = "Ann Smith";
        AuditAmount = 0;
        AuditRoomNo = "12";
    }

    QString insertNew()
    {
        fillNew();
        InsertReservation();
        setEdit("edtResNo", SelectedResvNo);
        return ResvInsertedOk ? SelectedResvNo : QString();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        fx.setUp();
        form = std::make_unique<QWidget>();
        form->setObjectName("frmNewReservation");
        for (const char* e : kEdits)
            (new QLineEdit(form.get()))->setObjectName(e);
        for (const char* l : kLists)
            (new QComboBox(form.get()))->setObjectName(l);
        list("cboResStatus")->setEditable(true);
        for (const char* stem : {"ResType", "ResSource", "ResSeason"})
            FillList(list(qPrintable(QString("cbo%1").arg(stem))),
                     {{QString("%1 1").arg(stem), QString("{%1-1}").arg(stem)}, {QString("%1 2").arg(stem), QString("{%1-2}").arg(stem)}});
        FillList(list("cboServType"), {{"Accommodation", "{SERV-1}"}});
        allocForm = std::make_unique<QWidget>();
        allocForm->setObjectName("frmQuendleRoomAlloc");
        (new QLineEdit(allocForm.get()))->setObjectName("edtTotalNights");
        ResvSaveFromAlloc = false;
        SelectedResvNo.clear();
    }
    void cleanup()
    {
        allocForm.reset();
        form.reset();
        fx.tearDown();
    }

    void insertTakesTheNumberAndWritesItsAuditRow()
    {
        TStatusRecorder status;
        TMessageScript script;
        QCOMPARE(insertNew(), QString("RV-000001"));
        QVERIFY(script.Shown().isEmpty());
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000001 was created."));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        QCOMPARE(r["resvguestnofk"].toString(), QString("QN-000007"));
        QCOMPARE(r["resvstatus"].toString(), QString("Confirmed"));
        QCOMPARE(r["resvtypeidfk"].toString(), QString("{ResType-1}"));
        QCOMPARE(r["resvsourceidfk"].toString(), QString("{ResSource-2}"));
        QCOMPARE(r["resvservidfk"].toString(), QString("{SERV-1}"));
        QCOMPARE(r["resvcomments"].toString(), QString("late arrival"));
        QCOMPARE(r["resvbillcreated"].toString(), QString("N"));
        QCOMPARE(r["resvonlineind"].toString(), QString("N"));
        QCOMPARE(r["resvnightsbridgerefno"].toInt(), 0);
        QCOMPARE(r["resvtaxperc"].toDouble(), 15.0);
        QCOMPARE(r["resvrequesteddeposit"].toDouble(), 250.5);
        QCOMPARE(r["resvdepositduedate"].toDateTime().date(), QDate(2026, 12, 20));
        QCOMPARE(r["resvdate"].toDateTime().date(), QDate::currentDate());
        QCOMPARE(r["resvshiftclerk"].toString(), QString("U1"));
        QVERIFY(!r["resvdatearrive"].toDateTime().isValid());
        const QVariantMap a = fx.row("SELECT * FROM QN_SHIFTAUDIT");
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
        QCOMPARE(a["audtxndesc"].toString(), QString("Created Resv Header"));
        QCOMPARE(a["auddocno"].toString(), QString("RV-000001"));
        QCOMPARE(a["audstatus"].toString(), QString("Confirmed"));
        QCOMPARE(a["audroomno"].toString(), QString());
        QCOMPARE(a["audguestname"].toString(), QString("Ann Smith"));
        // The next one takes the next number.
        QCOMPARE(insertNew(), QString("RV-000002"));
    }

    void failedInsertLeavesNothing()
    {
        fx.exec("DROP TABLE QN_SHIFTAUDIT");
        TMessageScript script;
        QCOMPARE(insertNew(), QString());
        QVERIFY(!ResvInsertedOk);
        QCOMPARE(fx.count("qn_RESERVA"), 0);
        QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'")["seqlast"].toInt(), 0);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith("Problem by Reservation create. Sequence number skipped. Details: "));
        QVERIFY(!fx.conn().InTransaction());
    }

    void unresolvedCodeRefusesTheSave_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("what");
        QTest::newRow("type") << "cboResType" << "edtResType" << "Reservation type";
        QTest::newRow("source") << "cboResSource" << "edtResSource" << "Reservation source";
        QTest::newRow("season") << "cboResSeason" << "edtResSeason" << "Reservation season";
    }
    void unresolvedCodeRefusesTheSave()
    {
        QFETCH(QString, listName);
        QFETCH(QString, edit);
        QFETCH(QString, what);
        const QString expected = what + " not found - nothing was changed.";
        // New: nothing picked in the list.
        fillNew();
        form->findChild<QComboBox*>(listName)->setCurrentIndex(-1);
        TMessageScript script;
        InsertReservation();
        QVERIFY(!ResvInsertedOk);
        QCOMPARE(script.Texts(), QStringList{expected});
        QCOMPARE(fx.count("qn_RESERVA"), 0);
        QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'")["seqlast"].toInt(), 0);
        // Change: a description that no row has.
        script.Clear();
        const QString no = insertNew();
        QVERIFY(!no.isEmpty());
        form->findChild<QLineEdit*>(edit)->setText("Gone");
        list("cboResStatus")->setEditText("Provisional");
        UpdateReservation();
        QVERIFY(!ResvUpdatedOk);
        QCOMPARE(script.Texts(), QStringList{expected});
        QCOMPARE(fx.row("SELECT ResvStatus FROM qn_RESERVA")["resvstatus"].toString(), QString("Confirmed"));
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
    }

    void updateChangesTheHeaderOnly()
    {
        const QString no = insertNew();
        fx.exec("UPDATE qn_RESERVA SET ResvDeposit = 40, ResvBillCreated = 'Y'");
        setEdit("edtResType", "ResType 2");
        setEdit("edtComments", " typed ");
        setEdit("edtConfirm", " 2026-12-01 ");
        list("cboResStatus")->setEditText("Provisional");
        SelectedServGuid = "{SERV-1}";
        ResvRecComInd = "RC";
        ResvRecComPerc = 7.5;
        AuditShiftUserId = "U2";
        TStatusRecorder status;
        UpdateReservation();
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000001 was updated."));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA");
        QCOMPARE(r["resvtypeidfk"].toString(), QString("{ResType-2}"));
        QCOMPARE(r["resvstatus"].toString(), QString("Provisional"));
        QCOMPARE(r["resvcomments"].toString(), QString(" typed "));
        QCOMPARE(r["resvconfdate"].toString(), QString("2026-12-01"));
        QCOMPARE(r["resvcomind"].toString(), QString("RC"));
        QCOMPARE(r["resvcomperc"].toDouble(), 7.5);
        QCOMPARE(r["resvdeposit"].toDouble(), 40.0);
        QCOMPARE(r["resvbillcreated"].toString(), QString("Y"));
        QCOMPARE(r["resvshiftclerk"].toString(), QString("U1"));
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation' AND AudDocNo = :P", {{"P", no}}), 1);
        // Saved for a room action: no audit row.
        ResvSaveFromAlloc = true;
        UpdateReservation();
        ResvSaveFromAlloc = false;
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation'"), 1);
        // A number no row has: failure, and no audit row for what did not happen.
        setEdit("edtResNo", "RV-999999");
        UpdateReservation();
        QVERIFY(!ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Failure - by reservation update - retry. "));
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation'"), 1);
    }

    void periodUpdate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("audits");
        QTest::newRow("change period") << "ChangePeriod" << 1;
        QTest::newRow("add room") << "AddRoom" << 0;
        QTest::newRow("adjust rates") << "AdjustRates" << 0;
    }
    void periodUpdate()
    {
        QFETCH(QString, mode);
        QFETCH(int, audits);
        fx.addReservation("RV-000010", "Confirmed");
        setEdit("edtResNo", "RV-000010");
        list("cboResStatus")->setEditText("Confirmed");
        allocForm->findChild<QLineEdit*>("edtTotalNights")->setText("3");
        RoomAllocMode = mode;
        AuditTxnDesc = "Period changed";
        PeriodArrivalDate = QDate(2027, 1, 4);
        PeriodDepartDate = QDate(2027, 1, 7);
        AllocTotalAdults = 2;
        AllocTotalChildren = 1;
        AllocAdultAmount = 100;
        AllocChildAmount = 50;
        TStatusRecorder status;
        UpdateReservationPeriod();
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000010 was updated(P2)."));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA");
        QCOMPARE(r["resvbednights"].toInt(), 9);
        QCOMPARE(r["resvtotal"].toDouble(), 450.0);
        QCOMPARE(r["resvtotalnights"].toInt(), 3);
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), QDate(2027, 1, 4));
        QCOMPARE(AuditAmount, 450.0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Period changed'"), audits);
        RoomAllocMode.clear();
    }

    void cancelSucceedsOnceOnly()
    {
        const QString no = insertNew();
        fx.addReservation("RV-000050", "Confirmed");
        for (const char* resv : {"RV-000001", "RV-000050"})
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES (:P, '12')", {{"P", QString(resv)}});
        list("cboResStatus")->setEditText("Cancelled");
        setEdit("edtCancelledReason", " ill ");
        TStatusRecorder status;
        CancelReservation();
        QVERIFY(ResvCancelledOk);
        QCOMPARE(status.Simple, QString("Success - Reservation Number RV-000001was Cancelled."));
        QCOMPARE(fx.row("SELECT ResvStatus, ResvCancelledRea FROM qn_RESERVA WHERE ResvNo = :P", {{"P", no}}),
                 (QVariantMap{{"resvstatus", "Cancelled"}, {"resvcancelledrea", "ill"}}));
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = :P", {{"P", no}}), 0);
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000050'"), 1);
        // The same number again: nothing changes, and it is not reported as done.
        ResvCancelledOk = true;
        CancelReservation();
        QVERIFY(!ResvCancelledOk);
        // A reservation without rooms cancels too.
        setEdit("edtResNo", "RV-000050");
        fx.exec("DELETE FROM QN_ROOMALLOC");
        CancelReservation();
        QVERIFY(ResvCancelledOk);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc <> 'Created Resv Header'"), 0);
    }

    void cascadeRemovesEverythingOfTheReservationOnly()
    {
        for (const QString& resv : {QString("RV-000001"), QString("RV-000002")}) {
            fx.addReservation(resv, "Cancelled");
            const QString tag = resv.right(1);
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES (:P, '12')", {{"P", resv}});
            for (const QString& bill : {"BL-00000" + tag, "BL-00001" + tag}) {
                fx.exec("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillSplitFlag) VALUES (:PNo, :PResv, 'Y')",
                        {{"PNo", bill}, {"PResv", resv}});
                for (int line = 0; line < 2; ++line)
                    fx.exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo) VALUES (:PId, :PBill)",
                            {{"PId", bill + QString::number(line)}, {"PBill", bill}});
            }
            fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK) VALUES (:PNo, :PResv)", {{"PNo", "PAY-00000" + tag}, {"PResv", resv}});
        }
        fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK) VALUES ('PAY-000009', '')");
        SelectedResvNo = "RV-000001";
        SelectedBillNo = "BL-000001";
        TStatusRecorder status;
        DeleteReservationCascade();
        QCOMPARE(status.Simple, QString("Resv: RV-000001 deleted -  Success - Done"));
        QCOMPARE(fx.count("qn_RESERVA"), 1);
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000002'"), 1);
        QCOMPARE(fx.count("QN_ROOMALLOC"), 1);
        QCOMPARE(fx.count("qn_BILLHEADER"), 2);
        QCOMPARE(fx.count("qn_BILLHEADER WHERE BillResvNoFK = 'RV-000002'"), 2);
        QCOMPARE(fx.count("QN_BILLLINES"), 4);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineBillNo LIKE '%2'"), 4);
        QCOMPARE(fx.count("qn_PAYMENT"), 2);
        QCOMPARE(fx.count("qn_PAYMENT WHERE PayResvNoFK = 'RV-000001'"), 0);
        // Without a reservation number nothing is deleted at all.
        SelectedResvNo.clear();
        TMessageScript script;
        DeleteReservationCascade();
        QCOMPARE(script.Texts(), QStringList{"Reservation number not found - nothing was changed."});
        QCOMPARE(fx.count("qn_PAYMENT"), 2);
    }

    void onlineReferenceLookup_data()
    {
        QTest::addColumn<int>("ref");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("provider reference") << 4711 << QStringList{"RV-000003"};
        QTest::newRow("zero, as every desk booking") << 0 << QStringList{};
        QTest::newRow("negative") << -1 << QStringList{};
        QTest::newRow("unknown") << 99 << QStringList{};
    }
    void onlineReferenceLookup()
    {
        QFETCH(int, ref);
        QFETCH(QStringList, found);
        fx.addReservation("RV-000001", "Confirmed", 0, 0);
        fx.addReservation("RV-000002", "Confirmed", 0, -1);
        fx.addReservation("RV-000003", "Confirmed", 0, 4711);
        OnlineBookingRef = ref;
        FetchReservationByOnlineRef();
        TADOQuery& q = fx.mod->ResvQuery;
        q.Open();
        QStringList got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.FieldByName("ResvNo").AsString();
        q.Close();
        QCOMPARE(got, found);
    }

    void bookingStatsLeaveClosedReservationsOut()
    {
        fx.addReservation("RV-000001", "Confirmed");
        fx.addReservation("RV-000002", "Confirmed");
        fx.addReservation("RV-000003", "Checked-In");
        fx.addReservation("RV-000004", "Checked-Out");
        fx.addReservation("RV-000005", "Cancelled");
        FetchBookingStats();
        TADOQuery& q = fx.mod->QNQuery;
        q.Open();
        QMap<QString, int> bedNights;
        for (q.First(); !q.Eof(); q.Next())
            bedNights[q.FieldByName("ResvStatus").AsString()] = q.FieldByName("TotalBedNights").AsInteger();
        q.Close();
        QCOMPARE(bedNights, (QMap<QString, int>{{"Confirmed", 12}, {"Checked-In", 6}}));
    }

    void depositsCountPaidDepositsOnly()
    {
        fx.addReservation("RV-000001", "Confirmed");
        const QList<std::tuple<QString, QString, QString, double>> payments = {
            {"PAY-000001", "Y", "Allocated", 100},   {"PAY-000002", "Y", "Unallocated", 20.5},
            {"PAY-000003", "Y", "Refunded", 300},    {"PAY-000004", "N", "Allocated", 400},
        };
        for (const auto& [no, dep, status, amount] : payments)
            fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayDepInd, PayStatus, PayAmount) "
                    "VALUES (:PNo, 'RV-000001', :PDep, :PStatus, :PAmount)",
                    {{"PNo", no}, {"PDep", dep}, {"PStatus", status}, {"PAmount", amount}});
        SelectedResvNo = "RV-000001";
        SumResvDeposits();
        QCOMPARE(ResvDepositsPaid, 120.5);
        SelectedResvNo = "RV-000002";
        SumResvDeposits();
        QCOMPARE(ResvDepositsPaid, 0.0);
    }
};

QTEST_MAIN(TestResvProcs)
#include "tst_resvprocs.moc"
