// Reservation procedures: numbered and audited insert, header and period updates, cancellation,
// cascade delete and the fetches, on a stand-in of the reservation form's controls.
#include "ResvFixture.h"

#include "CardCipher.h"
#include "CardData.h"
#include "CodeLists.h"
#include "ConnectDatabase.h"
#include "DbError.h"
#include "MessageService.h"
#include "PasswordHash.h"
#include "ProcedurePattern.h"
#include "StandInNames.h"
#include "StatusLine.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The desk's card-data key as a case finds it: the provisioned one, none, another desk's, or one
// its group and others can read.
enum TDeskKey { DeskKey, NoKey, OtherKey, OpenKey };

// The reservation form's controls that the procedures read.
std::unique_ptr<QWidget> makeResvForm()
{
    // The edits and lists are children of the form, which therefore owns them, and they are found
    // again by object name only. A name missing from the StandIn lists makes findChild return null
    // where a case uses it.
    auto form = std::make_unique<QWidget>();
    form->setObjectName("frmNewReservation");
    for (const QString& e : StandIn::ResvEdits)
        (new QLineEdit(form.get()))->setObjectName(e);
    for (const QString& l : StandIn::ResvLists)
        (new QComboBox(form.get()))->setObjectName(l);
    // setEditText has no effect on a combo box that is not editable, and the cases type the status
    // rather than pick it.
    form->findChild<QComboBox*>("cboResStatus")->setEditable(true);
    // Each list gets two rows, a description with its id. Index 1 of cboResSource is thus
    // "ResSource 2" with the id "{ResSource-2}", which is what a saved row must hold.
    for (const char* stem : {"ResType", "ResSource", "ResSeason"})
        FillList(form->findChild<QComboBox*>(QString("cbo%1").arg(stem)),
                 {{QString("%1 1").arg(stem), QString("{%1-1}").arg(stem)}, {QString("%1 2").arg(stem), QString("{%1-2}").arg(stem)}});
    FillList(form->findChild<QComboBox*>("cboServType"), {{"Accommodation", "{SERV-1}"}});
    return form;
}

// The form and buffer as the form's save leaves them for a new reservation.
void fillNew(QWidget* form)
{
    // Looks each control up by name and uses the pointer at once, so a misspelt name crashes here
    // instead of failing a check.
    auto setEdit = [form](const char* name, const QString& text) { form->findChild<QLineEdit*>(name)->setText(text); };
    auto pick = [form](const char* name, int index) { form->findChild<QComboBox*>(name)->setCurrentIndex(index); };
    // The blanks around the guest number are deliberate: the stored row is expected to hold
    // "QN-000007" without them.
    setEdit("edtGuestNumber", " QN-000007 ");
    form->findChild<QComboBox*>("cboResStatus")->setEditText("Confirmed");
    pick("cboResType", 0);
    pick("cboResSource", 1);
    pick("cboResSeason", 0);
    pick("cboServType", 0);
    // These edits repeat the descriptions picked in the lists above. An insert takes its code from
    // the list and an update from the edit's text, so both have to agree for a form that can be
    // saved either way.
    setEdit("edtResType", "ResType 1");
    setEdit("edtResSource", "ResSource 2");
    setEdit("edtResSeason", "ResSeason 1");
    setEdit("edtDeposit", "0.00");
    setEdit("edtComments", " late arrival ");
    setEdit("edtDepartAdd", "Cape Town");
    // The record and audit buffers are globals that outlast a case. Setting them all here undoes
    // what an earlier case changed, such as a commission indicator of "RC" or the shift user "U2".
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
    // A room number left in the buffer on purpose: the audit row of a new reservation must still
    // have none.
    AuditRoomNo = "12";
}

// Both processes use this count, so the case with two desks expects 2 * 25 = 50 numbers,
// reservations and audit rows.
constexpr int kPerDesk = 25;

// Saves kPerDesk new reservations, each on its own, and tells the numbers it got; an empty line for a
// save that failed.
void saveNewReservations(QWidget* form, QTextStream& out)
{
    // Form and buffers are filled anew for each save, and the selected number is cleared so that
    // one from the round before cannot be taken for a new one.
    for (int i = 0; i < kPerDesk; ++i) {
        fillNew(form);
        SelectedResvNo.clear();
        InsertReservation();
        // One line per save, flushed at once. The reader skips empty lines, so a failed save shows
        // as a total below 50.
        out << (ResvInsertedOk ? SelectedResvNo : QString()) << Qt::endl;
    }
}

// Online booking 4711 stored by a save: "new" (a new reservation) or "change" (of resvNo).
void storeBooking(QWidget* form, const QString& save, const QString& resvNo)
{
    // fillNew touches neither the provider reference nor the reservation number, so both are set
    // after it. The reservation number matters for "change", where UpdateReservation takes the row
    // to write from that edit.
    fillNew(form);
    form->findChild<QLineEdit*>("edtProviderRef")->setText("4711");
    form->findChild<QLineEdit*>("edtResNo")->setText(resvNo);
    if (save == "new")
        InsertReservation();
    else
        UpdateReservation();
}

// The second desk: another process on the same database, with its own connection and form. With a
// save and a reservation it stores online booking 4711 and holds its unit until the first desk waits.
int runSecondDesk(int argc, char** argv)
{
    // Five arguments are the program, the switch, the connection and the two extras handed to
    // StartSecondDesk: the kind of save in argv[3] and the reservation number in argv[4]. With
    // three arguments the desk saves its run of new reservations instead.
    if (argc == 5)
        return RunSecondDesk(argc, argv, [argv](QTextStream& out) {
            TMessageScript script;
            TStatusRecorder status;
            const auto form = makeResvForm();
            // The booking is stored inside the held unit, so its row is written but not yet
            // committed while the first desk tries the same booking.
            HoldUntilAnotherDeskWaits(QString::fromLocal8Bit(argv[2]), out,
                                      [&] { storeBooking(form.get(), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])); });
            // A message here means the save was refused. The exit code carries that to the first
            // desk, which expects 0.
            return script.Shown().isEmpty() ? 0 : 1;
        });
    return RunSecondDesk(argc, argv, [](QTextStream& out) {
        TMessageScript script;
        const auto form = makeResvForm();
        saveNewReservations(form.get(), out);
        // Messages go to stderr because stdout carries the reservation numbers, which the first
        // desk counts line by line.
        for (const QString& text : script.Texts())
            QTextStream(stderr) << text << Qt::endl;
        return script.Shown().isEmpty() ? 0 : 1;
    });
}

} // namespace

// Lets the enum be a column type in a data table and be read back with QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TDeskKey)

class TestResvProcs : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // The procedures take no form as argument, so these three stand ready with their object names
    // before a case calls one. They are rebuilt for each case, and typed text does not carry over.
    std::unique_ptr<QWidget> form;
    std::unique_ptr<QWidget> allocForm;
    std::unique_ptr<QWidget> payDialog;

    // The payment dialog's controls as its OK leaves them.
    void fillPayDialog(const QString& resvNo, const QString& cardNo)
    {
        // Searches the payment dialog, not the reservation form: both have an edtComments, and
        // setEdit would reach the other one.
        auto setPay = [this](const char* name, const QString& text) { payDialog->findChild<QLineEdit*>(name)->setText(text); };
        setPay("edtResvNumber", resvNo);
        setPay("edtBankName", " First Bank ");
        setPay("edtCreditCardNo", cardNo);
        // A security code is entered so that the case can prove it is not stored.
        setPay("edtCCV", "123");
        setPay("edtComments", " deposit first ");
        setPay("edtPayerName", " Ann Smith ");
        payDialog->findChild<QDateEdit*>("dteExpDate")->setDate(QDate(2028, 3, 31));
    }

    // Text set here stays until it is set again or the case ends. fillNew resets only the edits it
    // names, so the provider reference survives a following insertNew.
    void setEdit(const char* name, const QString& text) { form->findChild<QLineEdit*>(name)->setText(text); }
    QComboBox* list(const char* name) { return form->findChild<QComboBox*>(name); }
    void pick(const char* name, int index) { list(name)->setCurrentIndex(index); }

    // The :: is needed: inside the class the plain name finds this member, which takes no form.
    void fillNew() { ::fillNew(form.get()); }

    // Returns the new number, or an empty string when the insert failed. It also copies the number
    // into edtResNo, so a following UpdateReservation or CancelReservation works on the
    // reservation just made.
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
    // Runs before each case and each data row, so all of them start with the same database rows,
    // fresh forms and a usable card key.
    void init()
    {
        fx.setUp();
        form = makeResvForm();
        allocForm = std::make_unique<QWidget>();
        allocForm->setObjectName("frmQuendleRoomAlloc");
        (new QLineEdit(allocForm.get()))->setObjectName("edtTotalNights");
        payDialog = std::make_unique<QWidget>();
        payDialog->setObjectName("frmPaymentMethod");
        for (const QString& e : StandIn::PayMethodEdits)
            (new QLineEdit(payDialog.get()))->setObjectName(e);
        (new QDateEdit(payDialog.get()))->setObjectName("dteExpDate");
        // The payment cases rely on both calls: the key file is there unless a case removes it,
        // and the method and card type descriptions have rows with ids such as "{PM-CARD}" and
        // "{CT-VISA}".
        fx.provideCardKey();
        fx.storePaymentRows();
        // These two globals are not covered by fillNew. A ResvSaveFromAlloc left true would
        // suppress the audit row of an update.
        ResvSaveFromAlloc = false;
        SelectedResvNo.clear();
    }
    // Qt Test calls this after a failed case too. It undoes init in reverse order, the forms first
    // and the fixture last.
    void cleanup()
    {
        payDialog.reset();
        allocForm.reset();
        form.reset();
        fx.tearDown();
    }

    void insertTakesTheNumberAndWritesItsAuditRow()
    {
        // The recorders must exist before the procedure runs, as they collect the status line and
        // the messages of what follows.
        TStatusRecorder status;
        TMessageScript script;
        // The sequence starts at 0 in each case, so the first number is 1, written with six digits
        // after the prefix.
        QCOMPARE(insertNew(), QString("RV-000001"));
        QVERIFY(script.Shown().isEmpty());
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000001 was created."));
        // The row comes back keyed by lower-case column names, however the SQL spells them.
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        QCOMPARE(r["resvguestnofk"].toString(), QString("QN-000007"));
        QCOMPARE(r["resvstatus"].toString(), QString("Confirmed"));
        QCOMPARE(r["resvtypeidfk"].toString(), QString("{ResType-1}"));
        QCOMPARE(r["resvsourceidfk"].toString(), QString("{ResSource-2}"));
        QCOMPARE(r["resvservidfk"].toString(), QString("{SERV-1}"));
        // An insert trims the comments. An update keeps them as typed, which
        // updateChangesTheHeaderOnly checks.
        QCOMPARE(r["resvcomments"].toString(), QString("late arrival"));
        QCOMPARE(r["resvbillcreated"].toString(), QString("N"));
        // No provider reference was entered, so the reservation counts as the desk's own:
        // indicator "N" and reference 0.
        QCOMPARE(r["resvonlineind"].toString(), QString("N"));
        QCOMPARE(r["resvnightsbridgerefno"].toInt(), 0);
        QCOMPARE(r["resvtaxperc"].toDouble(), 15.0);
        QCOMPARE(r["resvrequesteddeposit"].toDouble(), 250.5);
        QCOMPARE(r["resvdepositduedate"].toDateTime().date(), QDate(2026, 12, 20));
        QCOMPARE(r["resvdate"].toDateTime().date(), QDate::currentDate());
        QCOMPARE(r["resvshiftclerk"].toString(), QString("U1"));
        // The stay's dates are not part of the header insert; UpdateReservationPeriod writes them.
        QVERIFY(!r["resvdatearrive"].toDateTime().isValid());
        const QVariantMap a = fx.row("SELECT * FROM QN_SHIFTAUDIT");
        // With exactly one audit row in the table, the unfiltered select above can only have read
        // that one.
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
        QCOMPARE(a["audtxndesc"].toString(), QString("Created Resv Header"));
        QCOMPARE(a["auddocno"].toString(), QString("RV-000001"));
        QCOMPARE(a["audstatus"].toString(), QString("Confirmed"));
        // Empty although AuditRoomNo held "12": a header has no room yet.
        QCOMPARE(a["audroomno"].toString(), QString());
        QCOMPARE(a["audguestname"].toString(), QString("Ann Smith"));
        // The next one takes the next number.
        QCOMPARE(insertNew(), QString("RV-000002"));
    }

    void failedInsertLeavesNothing()
    {
        // Without the audit table the insert cannot complete. This forces a failure inside the
        // transaction that number, header and audit row share.
        fx.exec("DROP TABLE QN_SHIFTAUDIT");
        TMessageScript script;
        QCOMPARE(insertNew(), QString());
        QVERIFY(!ResvInsertedOk);
        QCOMPARE(fx.count("qn_RESERVA"), 0);
        // The sequence is back at 0, so the number taken by the failed insert is given out again
        // and leaves no gap.
        QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'")["seqlast"].toInt(), 0);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith("Problem by Reservation create. Details: "));
        // A transaction left open would take in whatever this connection runs next, so the failure
        // path has to end it.
        QVERIFY(!fx.conn().InTransaction());
    }

    // Each row names the list an insert reads, the edit an update reads, and the wording both
    // refusals share.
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
        // The edit still reads a valid description such as "ResType 1". The refusal therefore
        // shows that an insert goes by the picked row and not by the text.
        form->findChild<QComboBox*>(listName)->setCurrentIndex(-1);
        TMessageScript script;
        InsertReservation();
        QVERIFY(!ResvInsertedOk);
        QCOMPARE(script.Texts(), QStringList{expected});
        QCOMPARE(fx.count("qn_RESERVA"), 0);
        // The refusal leaves the sequence alone as well: no number is used up for a reservation
        // that was not made.
        QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'")["seqlast"].toInt(), 0);
        // Change: a description that no row has.
        script.Clear();
        // insertNew fills the form again and so restores the pick removed above; this insert has
        // to succeed to give the update a row.
        const QString no = insertNew();
        QVERIFY(!no.isEmpty());
        // Only the text is changed and the list keeps its pick, so the refusal comes from looking
        // up the description.
        form->findChild<QLineEdit*>(edit)->setText("Gone");
        // A marker: had any part of the refused update been written, the row would read
        // "Provisional" instead of "Confirmed".
        list("cboResStatus")->setEditText("Provisional");
        UpdateReservation();
        QVERIFY(!ResvUpdatedOk);
        QCOMPARE(script.Texts(), QStringList{expected});
        QCOMPARE(fx.row("SELECT ResvStatus FROM qn_RESERVA")["resvstatus"].toString(), QString("Confirmed"));
        // The one audit row is that of the insert; the refused update added none.
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
    }

    void updateChangesTheHeaderOnly()
    {
        const QString no = insertNew();
        // Puts values into the row that the form does not have. They must still be there
        // afterwards, which shows that the update leaves the deposit and the bill flag alone.
        fx.exec("UPDATE qn_RESERVA SET ResvDeposit = 40, ResvBillCreated = 'Y'");
        // The list stays on "ResType 1" while the edit says "ResType 2". The stored id
        // "{ResType-2}" shows which of them an update follows.
        setEdit("edtResType", "ResType 2");
        setEdit("edtComments", " typed ");
        setEdit("edtConfirm", " 2026-12-01 ");
        list("cboResStatus")->setEditText("Provisional");
        SelectedServGuid = "{SERV-1}";
        ResvRecComInd = "RC";
        ResvRecComPerc = 7.5;
        // Another clerk makes the change, but the row must keep "U1", the clerk who created the
        // reservation.
        AuditShiftUserId = "U2";
        TStatusRecorder status;
        UpdateReservation();
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000001 was updated."));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA");
        QCOMPARE(r["resvtypeidfk"].toString(), QString("{ResType-2}"));
        QCOMPARE(r["resvstatus"].toString(), QString("Provisional"));
        // Here the blanks stay, unlike on insert, while the confirmation date entered beside it is
        // trimmed.
        QCOMPARE(r["resvcomments"].toString(), QString(" typed "));
        QCOMPARE(r["resvconfdate"].toString(), QString("2026-12-01"));
        QCOMPARE(r["resvcomind"].toString(), QString("RC"));
        QCOMPARE(r["resvcomperc"].toDouble(), 7.5);
        QCOMPARE(r["resvdeposit"].toDouble(), 40.0);
        QCOMPARE(r["resvbillcreated"].toString(), QString("Y"));
        QCOMPARE(r["resvshiftclerk"].toString(), QString("U1"));
        // fx.count takes the text that follows FROM, so a condition or a join can be passed along
        // with the table name.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation' AND AudDocNo = :P", {{"P", no}}), 1);
        // Saved for a room action: no audit row.
        ResvSaveFromAlloc = true;
        UpdateReservation();
        ResvSaveFromAlloc = false;
        QVERIFY(ResvUpdatedOk);
        // Still 1: the save for a room action succeeded but added no row to the one from the first
        // update.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation'"), 1);
        // A number no row has: failure, and no audit row for what did not happen.
        setEdit("edtResNo", "RV-999999");
        UpdateReservation();
        QVERIFY(!ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Failure - by reservation update - retry. "));
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Update Reservation'"), 1);
    }

    // The mode decides only whether an audit row is written. The totals, dates and success message
    // are the same for all three.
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
        // The helper gives a reservation 6 bed nights, so the 9 expected below can only come from
        // a new calculation.
        fx.addReservation("RV-000010", "Confirmed");
        setEdit("edtResNo", "RV-000010");
        list("cboResStatus")->setEditText("Confirmed");
        // Its one room: 2 adults at 50.00 and a child at 50.00, for three nights.
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocRateAdult, AllocNoChild, AllocRateChild) "
                "VALUES ('RV-000010', '12', 2, 50, 1, 50)");
        RoomAllocMode = mode;
        AuditTxnDesc = "Period changed";
        // From the 4th to the 7th is three nights; the day of departure is not counted.
        PeriodArrivalDate = QDate(2027, 1, 4);
        PeriodDepartDate = QDate(2027, 1, 7);
        TStatusRecorder status;
        UpdateReservationPeriod();
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000010 was updated(P2)."));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA");
        // Bed nights are persons times nights: (2 adults + 1 child) * 3 = 9.
        QCOMPARE(r["resvbednights"].toInt(), 9);
        // The rates are per person and night: (2 * 50 + 1 * 50) * 3 = 450.
        QCOMPARE(r["resvtotal"].toDouble(), 450.0);
        QCOMPARE(r["resvtotalnights"].toInt(), 3);
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), QDate(2027, 1, 4));
        // The amount for the audit is set in all three modes, also in the two that write no audit
        // row.
        QCOMPARE(AuditAmount, 450.0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Period changed'"), audits);
        RoomAllocMode.clear();
    }

    void cancelSucceedsOnceOnly()
    {
        const QString no = insertNew();
        // A second reservation with a room of its own, to show that cancelling the first frees
        // only the first one's room.
        fx.addReservation("RV-000050", "Confirmed");
        for (const char* resv : {"RV-000001", "RV-000050"})
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES (:P, '12')", {{"P", QString(resv)}});
        // CancelReservation takes the new status and the reason from the form, so both are entered
        // before the call. The reason is stored without its blanks.
        list("cboResStatus")->setEditText("Cancelled");
        setEdit("edtCancelledReason", " ill ");
        TStatusRecorder status;
        CancelReservation();
        QVERIFY(ResvCancelledOk);
        QCOMPARE(status.Simple, QString("Success - Reservation Number RV-000001was Cancelled."));
        // Compares the whole result as a map, so status and reason are checked in one step.
        QCOMPARE(fx.row("SELECT ResvStatus, ResvCancelledRea FROM qn_RESERVA WHERE ResvNo = :P", {{"P", no}}),
                 (QVariantMap{{"resvstatus", "Cancelled"}, {"resvcancelledrea", "ill"}}));
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = :P", {{"P", no}}), 0);
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000050'"), 1);
        // The same number again: nothing changes, and it is not reported as done.
        ResvCancelledOk = true;
        // The flag was set to true beforehand, so finding it false proves that this second call
        // reset it and does not merely show an old value.
        CancelReservation();
        QVERIFY(!ResvCancelledOk);
        // A reservation without rooms cancels too.
        setEdit("edtResNo", "RV-000050");
        // With no allocation left, deleting the rooms touches no row. That must not count as a
        // failure of the cancellation.
        fx.exec("DELETE FROM QN_ROOMALLOC");
        CancelReservation();
        QVERIFY(ResvCancelledOk);
        // CancelReservation writes no audit row itself: after both cancellations the table holds
        // nothing but the header row of the insert.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc <> 'Created Resv Header'"), 0);
    }

    void cascadeRemovesEverythingOfTheReservationOnly()
    {
        // Builds two reservations with the same set of rows. The second is the control: all of it
        // must survive when the first is deleted.
        for (const QString& resv : {QString("RV-000001"), QString("RV-000002")}) {
            fx.addReservation(resv, "Cancelled");
            // The last digit ties the numbers to their reservation: RV-000001 gets bills BL-000001
            // and BL-000011, RV-000002 gets BL-000002 and BL-000012.
            const QString tag = resv.right(1);
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES (:P, '12')", {{"P", resv}});
            for (const QString& bill : {"BL-00000" + tag, "BL-00001" + tag}) {
                fx.exec("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillSplitFlag) VALUES (:PNo, :PResv, 'Y')",
                        {{"PNo", bill}, {"PResv", resv}});
                // Two lines on each of two bills make 4 per reservation, 8 in all, of which 4 must
                // be left.
                for (int line = 0; line < 2; ++line)
                    fx.exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo) VALUES (:PId, :PBill)",
                            {{"PId", bill + QString::number(line)}, {"PBill", bill}});
            }
            fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK) VALUES (:PNo, :PResv)", {{"PNo", "PAY-00000" + tag}, {"PResv", resv}});
        }
        // A payment that belongs to neither reservation and must survive both calls. The 2
        // payments left are this one and PAY-000002.
        fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK) VALUES ('PAY-000009', '')");
        SelectedResvNo = "RV-000001";
        // Names only one of the two bills. The other has to go as well, so the cascade must find
        // the bills by reservation and not by this selection.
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
        // The pattern matches bills ending in 2, which are the two of RV-000002. Together with the
        // total above, it shows that no line of the deleted bills is left behind.
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLineBillNo LIKE '%2'"), 4);
        QCOMPARE(fx.count("qn_PAYMENT"), 2);
        QCOMPARE(fx.count("qn_PAYMENT WHERE PayResvNoFK = 'RV-000001'"), 0);
        // One audit row for each deleted bill, under the bill's number and not the reservation's.
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Bill deleted' AND AudDocNo IN ('BL-000001', 'BL-000011')"), 2);
        // Without a reservation number nothing is deleted at all.
        SelectedResvNo.clear();
        TMessageScript script;
        DeleteReservationCascade();
        QCOMPARE(script.Texts(), QStringList{"Reservation number not found - nothing was changed."});
        // The count is unchanged from before the call, so the refusal came before any payment was
        // deleted.
        QCOMPARE(fx.count("qn_PAYMENT"), 2);
    }

    void onlineReferenceLookup_data()
    {
        QTest::addColumn<int>("ref");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("provider reference") << 4711 << QStringList{"RV-000003"};
        // Reservations with reference 0 and -1 do exist in this case. An empty result therefore
        // means the lookup rejects such values, not that there was nothing to find.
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
        // The fetch takes the reference from OnlineBookingRef and works on ResvQuery, which the
        // case then opens and reads to the end.
        FetchReservationByOnlineRef();
        TADOQuery& q = fx.mod->ResvQuery;
        q.Open();
        // Collecting all numbers, and not just the first, also catches a lookup that returns a
        // reservation too many.
        QStringList got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.FieldByName("ResvNo").AsString();
        q.Close();
        QCOMPARE(got, found);
    }

    void pickedOnlineBookingIsStoredBySave()
    {
        // A new reservation takes the booking the viewer placed; one without keeps 0 and "N".
        setEdit("edtProviderRef", "4711");
        // fillNew leaves the provider reference as entered, so this insert stores 4711.
        const QString first = insertNew();
        QVERIFY(!first.isEmpty());
        QVariantMap r = fx.row("SELECT ResvNightsBridgeRefNo, ResvOnlineInd FROM qn_RESERVA WHERE ResvNo = :P", {{"P", first}});
        QCOMPARE(r["resvnightsbridgerefno"].toInt(), 4711);
        QCOMPARE(r["resvonlineind"].toString(), QString("Y"));
        // Has to be reset by hand, or the second reservation would ask for the booking the first
        // one holds.
        setEdit("edtProviderRef", "0");
        const QString second = insertNew();
        r = fx.row("SELECT ResvNightsBridgeRefNo, ResvOnlineInd FROM qn_RESERVA WHERE ResvNo = :P", {{"P", second}});
        QCOMPARE(r["resvnightsbridgerefno"].toInt(), 0);
        QCOMPARE(r["resvonlineind"].toString(), QString("N"));

        // A change stores a picked booking, unless another reservation took it meanwhile.
        setEdit("edtProviderRef", "815");
        // Works on the second reservation, whose number insertNew left in edtResNo.
        UpdateReservation();
        QVERIFY(ResvUpdatedOk);
        QCOMPARE(fx.row("SELECT ResvNightsBridgeRefNo FROM qn_RESERVA WHERE ResvNo = :P", {{"P", second}})["resvnightsbridgerefno"].toInt(), 815);
        setEdit("edtProviderRef", "4711");
        // A second change in the same save. If it were found in the row, the refusal would have
        // stopped only the booking and let the rest through.
        setEdit("edtComments", "not kept");
        TMessageScript told;
        UpdateReservation();
        QVERIFY(!ResvUpdatedOk);
        // This flag tells a booking held elsewhere from any other reason for ResvUpdatedOk being
        // false.
        QVERIFY(OnlineBookingHeld);
        QCOMPARE(told.Texts(), QStringList{"The online booking 4711 is held by another reservation already."});
        QCOMPARE(told.Shown().first().DlgType, mtError);
        r = fx.row("SELECT ResvNightsBridgeRefNo, ResvComments FROM qn_RESERVA WHERE ResvNo = :P", {{"P", second}});
        // The reservation keeps the booking it had: a refused change does not release 815.
        QCOMPARE(r["resvnightsbridgerefno"].toInt(), 815);
        QVERIFY(r["resvcomments"].toString() != "not kept");

        // A new reservation is checked the same way in its own transaction: nothing of it is kept,
        // its number included.
        const int reservations = fx.count("qn_RESERVA");
        // Counts taken before the attempt, so the checks below do not depend on how many rows the
        // steps above have made.
        const int audits = fx.count("QN_SHIFTAUDIT");
        setEdit("edtProviderRef", "815");
        told.Clear();
        QVERIFY(insertNew().isEmpty());
        QVERIFY(OnlineBookingHeld);
        QCOMPARE(told.Texts(), QStringList{"The online booking 815 is held by another reservation already."});
        QCOMPARE(told.Shown().first().DlgType, mtError);
        QCOMPARE(fx.count("qn_RESERVA"), reservations);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), audits);
        setEdit("edtProviderRef", "0");
        const QString next = insertNew();
        QVERIFY(!OnlineBookingHeld);
        // second is "RV-000002": mid(3) gives "000002", plus 1 is 3, padded to "RV-000003". The
        // refused insert in between must not have used that number up.
        QCOMPARE(next, QString("RV-%1").arg(second.mid(3).toInt() + 1, 6, 10, QChar('0')));
    }

    // Two desks storing one online booking at once, each on a new reservation or a changed one:
    // the one that comes second is told the booking is held, and one reservation holds it.
    void oneOnlineBookingGoesToOneOfTwoDesks_data()
    {
        QTest::addColumn<QString>("first"); // the second desk's save, held open
        QTest::addColumn<QString>("then");  // this desk's, meanwhile
        QTest::newRow("a new one while a new one stores it") << "new" << "new";
        QTest::newRow("a new one while a change stores it") << "change" << "new";
        QTest::newRow("a change while a new one stores it") << "new" << "change";
        QTest::newRow("a change while a change stores it") << "change" << "change";
    }
    void oneOnlineBookingGoesToOneOfTwoDesks()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        // The case needs two units open at once, the second waiting on the first, which only the
        // PostgreSQL backend offers here.
        if (fx.conn().Backend() != TDbBackend::PostgreSQL)
            QSKIP("SQLite lets one writer in at a time: the other waits for the whole unit");
        // Both reservations exist before the second desk starts, so a "change" has a row to work
        // on at either desk. For a "new" save the number is passed along but not used.
        const QString theirs = insertNew();
        const QString mine = insertNew();
        QVERIFY(!theirs.isEmpty() && !mine.isEmpty());
        QProcess desk;
        StartSecondDesk(desk, fx.db->ConnectionPairs(), {first, theirs});
        // Without this wait the first desk could store the booking before the second has it, and
        // the roles the case checks would be swapped.
        WaitUntilHolding(desk);
        TMessageScript script;
        // Returns only when the second desk's unit has ended, as that desk holds it until it sees
        // this one waiting. By then the booking is committed and the save must be refused.
        storeBooking(form.get(), then, mine);
        QVERIFY(desk.waitForFinished(60000));
        QCOMPARE(desk.exitCode(), 0);
        // The second desk reports its commit, so the booking really went to it and the refusal
        // here is not caused by a unit that was rolled back.
        QCOMPARE(QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), QStringList{"committed"});
        QCOMPARE(script.Texts(), QStringList{"The online booking 4711 is held by another reservation already."});
        // Each procedure has its own result flag, so the one to check depends on the save this
        // desk made.
        QVERIFY(then == "new" ? !ResvInsertedOk : !ResvUpdatedOk);
        QCOMPARE(fx.count("qn_RESERVA WHERE ResvNightsBridgeRefNo = 4711"), 1);
        // The holder may be a reservation the second desk has just created, whose number is not
        // known here. So the case checks only that it is not this desk's.
        QCOMPARE(fx.count("qn_RESERVA WHERE ResvNightsBridgeRefNo = 4711 AND ResvNo = :P", {{"P", mine}}), 0);
    }

    void bookingStatsLeaveClosedReservationsOut()
    {
        // Each reservation added here has 6 bed nights, so the two confirmed ones must add up to
        // 12 and a single one stays at 6.
        fx.addReservation("RV-000001", "Confirmed");
        fx.addReservation("RV-000002", "Confirmed");
        fx.addReservation("RV-000003", "Checked-In");
        fx.addReservation("RV-000004", "Checked-Out");
        fx.addReservation("RV-000005", "Cancelled");
        // Statuses below, between and above the two left out, as the engine orders them.
        fx.addReservation("RV-000006", "Provisional");
        fx.addReservation("RV-000007", "");
        // The trailing blank makes this a different status from the one left out, so it must
        // appear as a group of its own.
        fx.addReservation("RV-000008", "Checked-Out ");
        FetchBookingStats();
        TADOQuery& q = fx.mod->QNQuery;
        q.Open();
        // Keyed by status, so the order of the rows does not matter. It relies on one row per
        // status, as a second one would overwrite the first.
        QMap<QString, int> bedNights;
        for (q.First(); !q.Eof(); q.Next())
            bedNights[q.FieldByName("ResvStatus").AsString()] = q.FieldByName("TotalBedNights").AsInteger();
        q.Close();
        QCOMPARE(bedNights, (QMap<QString, int>{{"Confirmed", 12}, {"Checked-In", 6}, {"Provisional", 6}, {"", 6},
                                                {"Checked-Out ", 6}}));
    }

    void depositsCountPaidDepositsOnly()
    {
        fx.addReservation("RV-000001", "Confirmed");
        // Only the first two count: 100 + 20.5 = 120.5. The third is a deposit but refunded, the
        // fourth is allocated but no deposit.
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
        // This reservation has no payments, and a SQL sum over no rows is null. The result must
        // become 0 and not keep the 120.5 from before.
        SelectedResvNo = "RV-000002";
        SumResvDeposits();
        QCOMPARE(ResvDepositsPaid, 0.0);
    }

    // The reservation number, the row and its audit row are one transaction per desk, so two desks
    // saving at once never share a number and lose no row.
    void twoDesksSavingAtOnceGetDistinctNumbers()
    {
        QProcess desk;
        // Starts the other process without extra arguments, so it saves its 25 reservations while
        // this desk saves its own.
        StartSecondDesk(desk, fx.db->ConnectionPairs());
        QString mine;
        {
            // The inner block ends the recorder and the stream before the numbers collected in
            // mine are read.
            TMessageScript script;
            QTextStream out(&mine);
            saveNewReservations(form.get(), out);
            QCOMPARE(script.Texts(), QStringList());
        }
        QVERIFY(desk.waitForFinished(120000));
        // Checked before the exit code, which means nothing if the process crashed.
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.exitCode(), 0);
        QStringList numbers = mine.split('\n', Qt::SkipEmptyParts) + QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Compared before and after removing duplicates: the first 50 shows that no save failed,
        // the second that no number was given twice.
        QCOMPARE(numbers.size(), 2 * kPerDesk);
        numbers.removeDuplicates();
        QCOMPARE(numbers.size(), 2 * kPerDesk);
        QCOMPARE(fx.count("qn_RESERVA"), 2 * kPerDesk);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Created Resv Header'"), 2 * kPerDesk);
        // The sequence stands at exactly 50, so no number was skipped either.
        QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'").value("seqlast").toInt(), 2 * kPerDesk);
        // Pairs reservations with audit rows by number. With 50 of each, 50 pairs mean that no
        // reservation lacks its row and none has two.
        QCOMPARE(fx.count("qn_RESERVA r INNER JOIN QN_SHIFTAUDIT a ON a.AudDocNo = r.ResvNo"), 2 * kPerDesk);
    }

    void payMethodStoresTheDetailsWithTheCardEncrypted()
    {
        fx.addReservation("RV-000005", "Confirmed");
        // The blanks around both numbers must go before use: the reservation has to be found, and
        // the decrypted card number must come back without them.
        fillPayDialog(" RV-000005 ", " 4111111111111111 ");
        // The dialog hands over descriptions. The procedure looks up their ids and leaves them in
        // PayMethodSelId and CardTypeSelId, which are checked below.
        PayMethodSelDesc = "Credit Card";
        CardTypeSelDesc = "Visa";
        PayMethodCurrGuid = "{FX-1}";
        PayMethodCurrRate = 0.054321;
        PayMethodCurrInd = "Y";
        TStatusRecorder status;
        TMessageScript script;
        // One second of slack, as a stored time may lack the fraction: a save at 10:00:05.7 kept
        // as 10:00:05 would otherwise look older than the call.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        UpdateReservationPayMethod();
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000005: Payment method was updated."));
        QCOMPARE(PayMethodSelId, QString("{PM-CARD}"));
        QCOMPARE(CardTypeSelId, QString("{CT-VISA}"));
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000005'");
        QCOMPARE(r["resvpaymethodidfk"].toString(), QString("{PM-CARD}"));
        QCOMPARE(r["resvcardtypeidfk"].toString(), QString("{CT-VISA}"));
        QCOMPARE(r["resvbankname"].toString(), QString("First Bank"));
        // The dialog held a security code, but the column stays empty.
        QCOMPARE(r["resvccv"].toString(), QString());
        QCOMPARE(r["resvpaycomments"].toString(), QString("deposit first"));
        QCOMPARE(r["resvpayername"].toString(), QString("Ann Smith"));
        QCOMPARE(r["resvexpdate"].toDateTime(), QDateTime(QDate(2028, 3, 31), QTime(0, 0)));
        QCOMPARE(r["resvcurrencyidfk"].toString(), QString("{FX-1}"));
        QCOMPARE(r["resvcurrencyrate"].toDouble(), 0.054321);
        QCOMPARE(r["resvcurrind"].toString(), QString("Y"));
        QVERIFY(r["resvdatetime"].toDateTime() >= before);
        const QString stored = r["resvcreditcardno"].toString();
        QVERIFY2(!stored.contains("1111"), qPrintable(stored));
        // Decrypts with the key from the desk's own file, so the case shows both that the number
        // can be recovered and that this key was used.
        QCOMPARE(DecryptCardNumber(stored, ReadCardKeyFile(CardKeyFilePath())), std::optional<QString>("4111111111111111"));
        // The fetch gives the stored text and never a security code; the dialog reads the number back.
        SelectedResvNo = "RV-000005";
        FetchReservationPayment();
        TADOQuery& q = fx.mod->ResvQuery;
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("PayMethodDesc").AsString(), QString("Credit Card"));
        QCOMPARE(q.FieldByName("ResvCCV").AsString(), QString());
        // Takes only the stored text and finds the key by itself, the way the dialog reads a
        // number back.
        QCOMPARE(CardNumberFromStorage(q.FieldByName("ResvCreditCardNo").AsString()), QString("4111111111111111"));
        q.Close();
    }

    // message is a part of the dialog's text and simple the whole status line. storedMethod is the
    // id the row must end up with; where it is empty the save has to fail and leave the row as it
    // was.
    void payMethodRefusals_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("cardType");
        QTest::addColumn<QString>("resvNo");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<TDeskKey>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("storedMethod");
        QTest::newRow("method gone") << "Cheque" << "" << "RV-000005" << "0" << DeskKey
                                     << "Payment method not found - nothing was changed." << "" << "";
        QTest::newRow("card type gone") << "Credit Card" << "Diners" << "RV-000005" << "4111111111111111" << DeskKey
                                        << "Card type not found - nothing was changed." << "" << "";
        QTest::newRow("no reservation number") << "Cash" << "" << " " << "0" << DeskKey
                                               << "Reservation number not found - nothing was changed." << "" << "";
        // The only row that reports in the status line and not in a message: the update ran but
        // found no reservation to change.
        QTest::newRow("reservation gone") << "Cash" << "" << "RV-000099" << "0" << DeskKey << ""
                                          << "Failure - by Payment Method update - retry. " << "";
        QTest::newRow("card without the key") << "Credit Card" << "Visa" << "RV-000005" << "4111111111111111" << NoKey
                                              << "so the card number was not stored.\rCopy the key from the first desk and try again." << "" << "";
        QTest::newRow("key file replaced by another key") << "Credit Card" << "Visa" << "RV-000005" << "4111111111111111" << OtherKey
                                                          << "This desk's card-data key is not the database's key." << "" << "";
        QTest::newRow("key readable by others") << "Credit Card" << "Visa" << "RV-000005" << "4111111111111111" << OpenKey
                                                << "cannot be used, so the card number was not stored: its mode is 0644, so others than "
                                                   "its owner can read it; make it owner-only with chmod 600, then try again."
                                                << "" << "";
        // The key matters only when there is a card to encrypt, so a cash payment goes through
        // with the key missing, and in the next row with another key in place.
        QTest::newRow("no card needs no key") << "Cash" << "" << "RV-000005" << "0" << NoKey << "" << "" << "{PM-CASH}";
        QTest::newRow("no card needs no matching key") << "Cash" << "" << "RV-000005" << "0" << OtherKey << "" << "" << "{PM-CASH}";
    }
    void payMethodRefusals()
    {
        QFETCH(QString, method);
        QFETCH(QString, cardType);
        QFETCH(QString, resvNo);
        QFETCH(QString, cardNo);
        QFETCH(TDeskKey, key);
        QFETCH(QString, message);
        QFETCH(QString, simple);
        QFETCH(QString, storedMethod);
        fx.addReservation("RV-000005", "Confirmed");
        // Both kinds take the provisioned key away; OtherKey then puts a newly generated one in
        // its place, which is well formed but not the one the database expects.
        if (key == NoKey || key == OtherKey)
            QVERIFY(QFile::remove(CardKeyFilePath()));
        if (key == OtherKey)
            QVERIFY(WriteCardKeyFile(CardKeyFilePath(), GenerateCardKey()));
        // Adds read rights for group and others to the existing ones, which gives the mode 0644
        // that the message quotes.
        if (key == OpenKey)
            QVERIFY(QFile::setPermissions(CardKeyFilePath(), QFile::permissions(CardKeyFilePath()) | QFile::ReadGroup | QFile::ReadOther));
        fillPayDialog(resvNo, cardNo);
        PayMethodSelDesc = method;
        CardTypeSelDesc = cardType;
        PayMethodCurrGuid.clear();
        PayMethodCurrRate = 0;
        PayMethodCurrInd = "N";
        // Reset here so that the check below sees the outcome of this call only.
        WriteFailed = false;
        TStatusRecorder status;
        TMessageScript script;
        UpdateReservationPayMethod();
        const QStringList shown = script.Texts();
        // A refusal shows one message, not a chain of them; success, and the reservation that is
        // gone, show none.
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY2(shown[0].contains(message), qPrintable(shown[0]));
            // One fix, once: a key open to others is not also to be copied from the first desk.
            const int fixes = shown[0].count("owner only") + shown[0].count("owner-only") + shown[0].count("Copy the key");
            // Counts the remedies in the text against those expected: 1 for the missing key (copy
            // it), 1 for the open key (make it owner-only) and 0 for the other refusals, the
            // replaced key among them.
            QCOMPARE(fixes, int(message.contains("owner-only")) + int(message.contains("Copy the key")));
        }
        QCOMPARE(status.Simple, simple);
        QCOMPARE(WriteFailed, storedMethod.isEmpty());
        const QVariantMap r = fx.row("SELECT ResvPayMethodIdFK, ResvCreditCardNo FROM qn_RESERVA WHERE ResvNo = 'RV-000005'");
        QCOMPARE(r["resvpaymethodidfk"].toString(), storedMethod);
        // The rows that succeed are cash payments with "0" as card number. That is stored as
        // entered, without encryption.
        QCOMPARE(r["resvcreditcardno"].toString(), storedMethod.isEmpty() ? QString() : cardNo);
    }

    void methodAddedByAnotherDeskMeanwhileIsFound()
    {
        fx.addReservation("RV-000005", "Confirmed");
        fillPayDialog("RV-000005", "0");
        PayMethodSelDesc = "Cash";
        CardTypeSelDesc.clear();
        UpdateReservationPayMethod(); // the method list is read now
        // Writes straight to the table, as another desk would, so this process is not told that
        // the list it has read is out of date.
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-EFT}', 'EFT')");
        PayMethodSelDesc = "EFT";
        TMessageScript script;
        // The description is not in the list read earlier. The lookup has to go back to the table
        // before it calls the method unknown.
        UpdateReservationPayMethod();
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(fx.row("SELECT ResvPayMethodIdFK FROM qn_RESERVA")["resvpaymethodidfk"].toString(), QString("{PM-EFT}"));
    }

    void cardNumbersStoredInClearEarlierAreStillRead()
    {
        // Text stored without encryption is returned as it is, so older rows stay readable.
        QCOMPARE(CardNumberFromStorage("5500000000000004"), QString("5500000000000004"));
        // Another desk's key cannot read this desk's numbers: the dialog says so and shows nothing.
        const QString foreign = EncryptCardNumber("5500000000000004", GenerateCardKey());
        TMessageScript script;
        // The empty result and the single message belong together: the caller gets nothing it
        // could show as a card number, and the user is told why.
        QCOMPARE(CardNumberFromStorage(foreign), QString());
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Texts()[0].startsWith("The stored card number cannot be read with the card-data key"));
    }
};

int main(int argc, char** argv)
{
    // Decided before the QApplication below is created: a process can have only one, and the
    // second desk builds widgets of its own. Three arguments select the run of saves, five the
    // held booking.
    if ((argc == 3 || argc == 5) && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestResvProcs test;
    // qExec returns the number of failed cases, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_resvprocs.moc"
