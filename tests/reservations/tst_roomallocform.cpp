// The allocation form through its widgets: the checks in their order, a room allocated from the
// reservation editor, painted in the calendar and listed on the editor's rooms page, the form's
// buttons that lead elsewhere or only work out the total, the rates it refuses, the calendar's right click and picture
// print, the rates search, a room removed through the booking summary, each room action stored whole
// or not at all, and the key dates dialog.
#include "ResvFixture.h"

#include "Connection.h"
#include "DataSet.h"

#include "AllocRules.h"
#include "BookExtraInfo.h"
#include "BookSummary.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "NewReservation.h"
#include "QNRoomOverview.h"
#include "Quote.h"
#include "QuendleRoomAlloc.h"
#include "ReservationActions.h"
#include "RoomAllocation.h"
#include "StatusLine.h"
#include "Money.h"
#include "FormControls.h"
#include "GridFind.h"
#include "CanvasDocument.h"
#include "PdfText.h"

#include <QDateEdit>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QScopeGuard>
#include <functional>
#include <utility>

namespace {

const QDate kToday(2027, 6, 10);

TAllocCheckInput valid(const QString& mode)
{
    TAllocCheckInput in;
    in.Mode = mode;
    in.Today = kToday;
    in.Arrival = kToday.addDays(2);
    in.Departure = kToday.addDays(4);
    in.Adults = 2;
    in.RoomNo = "101";
    in.RateId = "STD";
    in.ResvStatus = "Confirmed";
    return in;
}


const QDate kKeyDay(2027, 6, 10);

// The reservation editor as the procedures read it: its number, status and room grid.
struct TEditorStandIn {
    QWidget form;
    explicit TEditorStandIn(const QString& resvNo)
    {
        form.setObjectName("frmNewReservation");
        (new QLineEdit(resvNo, &form))->setObjectName("edtResNo");
        auto* status = new QComboBox(&form);
        status->setObjectName("cboResStatus");
        status->setEditable(true);
        status->setEditText("Confirmed");
        (new TDataGrid(&form))->setObjectName("grdRoomAlloc");
    }
};

void storeRoomTypeAndRooms(TResvFixture& fx)
{
    fx.exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
    for (const char* r : {"101", "102"})
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES (:P, '{RT-1}', 'Sea view', 2)",
                {{"P", QString(r)}});
}

// A reservation of the guest QN-000001 holding the rooms for [arrive, depart), 2 adults at 100.00 each.
void storeHeldRooms(TResvFixture& fx, const QString& no, const QString& status, const QDate& arrive, const QDate& depart,
                    const QStringList& rooms)
{
    fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus, ResvGuestNoFK, ResvDateArrive, ResvDateDepart, ResvTotalNights) "
            "VALUES (:PNo, :PStatus, 'QN-000001', :PArrive, :PDepart, :PNights)",
            {{"PNo", no}, {"PStatus", status}, {"PArrive", arrive}, {"PDepart", depart}, {"PNights", int(arrive.daysTo(depart))}});
    for (const QString& r : rooms)
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, "
                "AllocGuestName) VALUES (:PNo, :PRoom, 2, 0, 100, 0, 'Ann Smith')",
                {{"PNo", no}, {"PRoom", r}});
}


// Runs once, the first time the status line reports a success: the moment a first write of an
// action has committed and whatever follows it has not yet begun.
class TOnFirstSuccess : public TStatusSink {
public:
    explicit TOnFirstSuccess(std::function<void()> then) : then_(std::move(then)), previous_(CurrentStatusSink())
    {
        SetStatusSink(this);
    }
    ~TOnFirstSuccess() override { SetStatusSink(previous_); }
    void SetPanelText(int, const QString& text) override { seen(text); }
    void SetSimpleText(const QString& text) override { seen(text); }

private:
    void seen(const QString& text)
    {
        if (then_ && text.startsWith("Success"))
            std::exchange(then_, {})();
    }
    std::function<void()> then_;
    TStatusSink* previous_;
};

// Another desk in the middle of a save that holds the reservation's row (and, on SQLite, the
// database's write lock) until it ends.
struct TDeskHoldingTheStay {
    TADOConnection conn;
    explicit TDeskHoldingTheStay(const TTestDatabase& db)
    {
        db.Connect(conn);
        conn.BeginTrans();
        TADOQuery q(&conn);
        q.SetSQL("UPDATE qn_RESERVA SET ResvComments = ResvComments WHERE ResvNo = 'RV-000001'");
        q.ExecSQL();
    }
    ~TDeskHoldingTheStay() { conn.RollbackTrans(); }
};

// Every change of a reservation's total fails inside its statement, other updates of the row pass.
void refuseTotals(TResvFixture& fx)
{
    if (TestBackend::IsPostgres()) {
        fx.exec("CREATE FUNCTION qn_test_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'total refused'; END $$ "
                "LANGUAGE plpgsql");
        fx.exec("CREATE TRIGGER qn_test_refuse BEFORE UPDATE OF ResvTotal ON qn_RESERVA FOR EACH ROW EXECUTE FUNCTION qn_test_refuse()");
    } else {
        fx.exec("CREATE TRIGGER qn_test_refuse BEFORE UPDATE OF ResvTotal ON qn_RESERVA BEGIN SELECT RAISE(ABORT, 'total refused'); END");
    }
}

void allowTotals(TResvFixture& fx)
{
    fx.exec("DROP TRIGGER qn_test_refuse" + QString(TestBackend::IsPostgres() ? " ON qn_RESERVA" : ""));
    if (TestBackend::IsPostgres())
        fx.exec("DROP FUNCTION qn_test_refuse()");
}

// The stay the room actions work on, from its arrival: nights, persons, bed nights and total.
struct TStayFigures {
    int Arrive = 0, Depart = 0; // days from the stay's first arrival
    int Adults = 0, Children = 0, BedNights = 0;
    double Total = 0;
};

} // namespace

Q_DECLARE_METATYPE(TStayFigures)

class TestRoomAllocForm : public QObject {
    Q_OBJECT

    TResvFixture fx;
    std::unique_ptr<TfrmNewReservation> editor;
    std::unique_ptr<TfrmQuendleRoomAlloc> alloc;
    std::unique_ptr<TfrmBookSummary> summary;

    // The editor's rows, rooms 101 and 102 and the rate STD (500/250 rack, 400/200 standing order).
    void setUpRoomsAndRate()
    {
        fx.setUp();
        fx.storeEditorRows();
        storeRoomTypeAndRooms(fx);
        fx.exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate) "
                "VALUES ('STD', 'Standard', 500, 250, 400, 200, :PFrom)",
                {{"PFrom", QDate(2026, 1, 1)}});
    }

    // --- Each room action stores its room, the stay's period and totals and its audit row whole ---
    // RV-000001 holds rooms 101 and 102 for three nights from stayArrive, 2 adults at 100.00 in
    // each, with the totals its last allocation stored; room 103 is free. The editor shows it.
    QDate stayArrive;
    void openStay()
    {
        setUpRoomsAndRate();
        // A desk waits for another's lock only briefly here: the busy wait ends the action at once.
        fx.conn().Close();
        fx.conn().BusyTimeout = 200;
        fx.db->Connect(fx.conn());
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES ('103', '{RT-1}', 'Garden', 3)");
        stayArrive = QDate::currentDate().addDays(10);
        fx.storeReservation("RV-000001", "Confirmed",
                            {{"resvdatearrive", stayArrive}, {"resvdatedepart", stayArrive.addDays(3)}, {"resvtotalnights", 3},
                             {"resvadults", 4}, {"resvchild", 0}, {"resvbednights", 12}, {"resvtotal", 1200.0}});
        for (const char* r : {"101", "102"})
            fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, "
                    "AllocGuestName, AllocRateIdFK, AllocRateInd, AllocGender) "
                    "VALUES ('RV-000001', :PRoom, 2, 0, 100, 0, 'Ann Smith', 'STD', 'RACK', 'M')",
                    {{"PRoom", QString(r)}});
        openForms();
        EnteredShiftUserId = AuditShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
        SelectedResvNo = AllocRecResvNo = "RV-000001";
        editor->LoadReservationDetails();
        LoadRoomAllocRatesGrid();
    }
    // The editor, the allocation form and the booking summary, each in its slot.
    void openForms()
    {
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        alloc = std::make_unique<TfrmQuendleRoomAlloc>();
        frmQuendleRoomAlloc = alloc.get();
        summary = std::make_unique<TfrmBookSummary>();
        frmBookSummary = summary.get();
    }
    void closeForms()
    {
        frmBookSummary = nullptr;
        frmQuendleRoomAlloc = nullptr;
        frmNewReservation = nullptr;
        summary.reset();
        alloc.reset();
        editor.reset();
    }
    void closeStay()
    {
        closeForms();
        RoomAllocMode.clear();
        AllocRecResvNo.clear();
        AllocRecRoomNo.clear();
        SelAllocRoomNo.clear();
        SelAllocRoomNoText.clear();
        fx.tearDown();
    }

    // The action as the clerk does it: "allocate" room 103 for the stay's nights, "move" the stay
    // with room 103 to two nights from day 20, "adjust" room 101 to 2 adults and a child at the
    // rack rate, change the "period" to days 1 to 5, "remove" room 101 through the booking summary.
    void runRoomAction(const QString& action)
    {
        auto dates = [&](int from, int to) {
            Control<QDateEdit>(alloc, "dteArrivalDate")->setDate(stayArrive.addDays(from));
            Control<QDateEdit>(alloc, "dteDepartDate")->setDate(stayArrive.addDays(to));
        };
        if (action == "remove") {
            RoomAllocMode = "AddRoom";
            dates(0, 3);
            AllocRecRoomNo = "101";
            LoadRoomSummaryGrid();
            summary->grdRoomSummaryDblClickCell(1, 1); // the confirmation is answered Yes
            return;
        }
        RoomAllocMode = action == "adjust" ? "AdjustRates" : action == "period" ? "ChangePeriod" : "AddRoom";
        if (action == "allocate" || action == "move") {
            dates(action == "move" ? 20 : 0, action == "move" ? 22 : 3);
            alloc->btnShowClick();
            alloc->grdRoomAllocDblClickCell(1, 2); // room 103, the first night
            alloc->grdRoomAllocRatesDblClickCell(1, 1);
            Control<QLineEdit>(alloc, "edtAdult")->setText("2");
            Control<QLineEdit>(alloc, "edtChildren")->setText("1");
        } else if (action == "adjust") {
            dates(0, 3);
            SelAllocRoomNo = SelAllocRoomNoText = "101";
            alloc->PresetRoom("101", "STD", 2, 1, "RACK", 500, 250);
        } else {
            dates(1, 5);
            SelAllocRoomNo = "101";
        }
        alloc->SetGuestName("Ann Smith");
        Control<QPushButton>(alloc, "btnSave")->click();
    }

    // The texts shown but the removal's question.
    static QStringList told(const TMessageScript& messages)
    {
        QStringList texts = messages.Texts();
        texts.removeIf([](const QString& t) { return t.startsWith(MsgConfirmRemoveRoom); });
        return texts;
    }
    QString roomsStored()
    {
        QStringList rows;
        for (int i = 1; i <= 3; ++i) {
            const QVariantMap r = fx.row("SELECT AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild FROM QN_ROOMALLOC "
                                         "WHERE AllocRoomNo = :PRoom",
                                         {{"PRoom", QString::number(100 + i)}});
            if (!r.isEmpty())
                rows << QString("%1:%2x%3+%4x%5")
                            .arg(r["allocroomno"].toString(), r["allocnoadults"].toString())
                            .arg(r["allocrateadult"].toDouble())
                            .arg(r["allocnochild"].toString())
                            .arg(r["allocratechild"].toDouble());
        }
        return rows.join(' ');
    }
    QVariantMap stayStored() { return fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000001'"); }
    void verifyStay(const TStayFigures& f)
    {
        const QVariantMap r = stayStored();
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), stayArrive.addDays(f.Arrive));
        QCOMPARE(r["resvdatedepart"].toDateTime().date(), stayArrive.addDays(f.Depart));
        QCOMPARE(r["resvtotalnights"].toInt(), f.Depart - f.Arrive);
        QCOMPARE(r["resvadults"].toInt(), f.Adults);
        QCOMPARE(r["resvchild"].toInt(), f.Children);
        QCOMPARE(r["resvbednights"].toInt(), f.BedNights);
        QCOMPARE(r["resvtotal"].toDouble(), f.Total);
        QCOMPARE(r["resvshiftclerk"].toString().trimmed(), QString("U1"));
        QCOMPARE(r["resvshiftclerkname"].toString().trimmed(), QString("Thandi"));
    }

    // One row per action and way of failing; "period" stores with one write only, so nothing
    // comes between its writes.
    static void roomActionRows(const QStringList& failures, bool withPeriod)
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("prefix");     // of the error box that tells the action was not done
        QTest::addColumn<QString>("audit");      // its audit row
        QTest::addColumn<double>("auditAmount"); // -1: the amount the audit context holds
        QTest::addColumn<TStayFigures>("after"); // the stay once the action went through
        const struct {
            const char* action;
            const char* prefix;
            const char* audit;
            double auditAmount;
            TStayFigures after;
        } actions[] = {
            {"allocate", "Problem by Room allocation. Details: ", "Allocated Room to Resv", 3750, {0, 3, 6, 1, 21, 4950}},
            {"move", "Problem by Room allocation. Details: ", "Allocated Room to Resv", 2500, {20, 22, 6, 1, 14, 3300}},
            {"adjust", "Problem by Room allocation update. Details: ", "Room rate changed", 3750, {0, 3, 4, 1, 15, 4350}},
            {"period", "Problem by Reservation update(P2). Details: ", "Changed booking period", 1600, {1, 5, 4, 0, 16, 1600}},
            {"remove", "Delete Problem Details: ", "Room deleted from Resv", -1, {0, 3, 2, 0, 6, 600}},
        };
        for (const auto& a : actions)
            for (const QString& failure : failures)
                if (withPeriod || QLatin1String(a.action) != QLatin1String("period"))
                    QTest::addRow("%s, %s", a.action, qPrintable(failure))
                        << a.action << failure << a.prefix << a.audit << a.auditAmount << a.after;
    }

    void verifyDone(const QString& audit, double auditAmount, const TStayFigures& after)
    {
        verifyStay(after);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
        const QVariantMap a = fx.row("SELECT AudTxnDesc, AudAmount, AudDocNo FROM QN_SHIFTAUDIT");
        QCOMPARE(a["audtxndesc"].toString(), audit);
        QCOMPARE(a["auddocno"].toString().trimmed(), QString("RV-000001"));
        if (auditAmount >= 0)
            QCOMPARE(a["audamount"].toDouble(), auditAmount);
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }

    // --- The save checks: which comes first, with its caption and text ---
    void checksInTheirOrder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("caption"); // empty: every check passes
        QTest::addColumn<QString>("text");
        const QString add = "AddRoom", adjust = "AdjustRates", period = "ChangePeriod";
        QTest::newRow("valid room") << add << "" << "" << "";
        QTest::newRow("clash before everything") << add << "clash,persons" << "Cannot reallocate rooms" << MsgPeriodChangeImpossible;
        QTest::newRow("departure before today") << period << "departPast" << "Period extension error" << MsgAdjDepartInPast;
        QTest::newRow("arrival before today, not checked in") << period << "arrivalPast" << "Arrival date in past" << MsgAdjArrivalInPast;
        QTest::newRow("arrival before today, checked in") << period << "arrivalPast,checkedIn" << "" << "";
        QTest::newRow("departure not after arrival") << add << "backwards" << "Arrival/Departure date errors" << MsgDateErrors;
        QTest::newRow("backwards even when warned") << add << "backwards,warned" << "Arrival/Departure date errors" << MsgDateErrors;
        QTest::newRow("past arrival of a new room") << add << "arrivalPast" << "Arrival/Departure date errors" << MsgDateErrors;
        QTest::newRow("past arrival, warned: the rest still runs") << add << "arrivalPast,warned,persons" << "Number of persons missing" << MsgPersonsRequired;
        QTest::newRow("no persons") << add << "persons,room" << "Number of persons missing" << MsgPersonsRequired;
        QTest::newRow("no persons when adjusting") << adjust << "persons" << "Number of persons missing" << MsgPersonsRequired;
        QTest::newRow("no persons when moving") << period << "persons,room,rate" << "" << "";
        QTest::newRow("no room") << add << "room,rate" << "Room Number missing" << MsgRoomRequired;
        QTest::newRow("no rate") << add << "rate,dayUse" << "Rate type missing" << MsgRateRequired;
        QTest::newRow("day use of two nights") << period << "dayUse" << "Day use period incorrect" << MsgDayUseOneDay;
        QTest::newRow("day use of one night") << add << "dayUse,oneNight" << "" << "";
    }
    void checksInTheirOrder()
    {
        QFETCH(QString, mode);
        QFETCH(QString, change);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        TAllocCheckInput in = valid(mode);
        for (const QString& c : change.split(',', Qt::SkipEmptyParts)) {
            if (c == "clash") in.ClashCount = 1;
            if (c == "persons") in.Adults = in.Children = 0;
            if (c == "room") in.RoomNo.clear();
            if (c == "rate") in.RateId.clear();
            if (c == "departPast") { in.Arrival = kToday.addDays(-5); in.Departure = kToday.addDays(-1); in.ResvStatus = "Checked-In"; }
            if (c == "arrivalPast") in.Arrival = kToday.addDays(-1);
            if (c == "checkedIn") in.ResvStatus = "Checked-In";
            if (c == "warned") in.CheckedInWarned = true;
            if (c == "backwards") in.Departure = in.Arrival;
            if (c == "dayUse") in.DayUse = true;
            if (c == "oneNight") in.Departure = in.Arrival.addDays(1);
        }
        const auto failed = FirstFailedAllocCheck(in);
        QCOMPARE(failed ? failed->Caption : QString(), caption);
        QCOMPARE(failed ? failed->Text : QString(), text);
    }

    // --- One room allocated from the editor ---
    void allocatedRoomIsPaintedAndListed_data()
    {
        QTest::addColumn<bool>("typed"); // the arrival typed after a click on its day, a year ahead, the year in two digits
        QTest::newRow("arrival set") << false;
        QTest::newRow("arrival typed after a click on the day") << true;
    }
    void allocatedRoomIsPaintedAndListed()
    {
        QFETCH(bool, typed);
        fx.setUp();
        fx.storeEditorRows();
        fx.exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
        for (const char* r : {"101", "102"})
            fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomBedType, RoomFloorNo) "
                    "VALUES (:P, '{RT-1}', 'Sea view', 2, 'Queen', '1')",
                    {{"P", QString(r)}});
        fx.exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate) "
                "VALUES ('STD', 'Standard', 500, 250, 400, 200, :PFrom)",
                {{"PFrom", QDate(2026, 1, 1)}});
        openForms();
        QWidget* ed = editor.get();

        TMessageScript messages;
        TModalScript modal;
        QString painted;
        modal.Then([&](QDialog*) {
            Control<QLineEdit>(ed, "edtResvUserId")->setText("U1");
            Control<QLineEdit>(ed, "edtGuestNumber")->setText("QN-000001");
            Control<QLineEdit>(ed, "edtGuestName")->setText("Ann Smith");
            for (const char* name : {"cboResType", "cboResSource", "cboResSeason", "cboServType"}) {
                auto* list = Control<QComboBox>(ed, name);
                list->setCurrentIndex(0);
                emit list->activated(0);
            }
            Control<QPushButton>(ed, "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList());
            Control<QPushButton>(ed, "btnAllocRoom")->click();
            Control<QPushButton>(ed, "btnClose")->click();
        });
        modal.Then([&](QDialog* form) {
            auto* f = static_cast<TfrmQuendleRoomAlloc*>(form);
            QCOMPARE(f->windowTitle(), QString("Tolvane Room Allocation - RV-000001"));
            const QDate arrive = QDate::currentDate().addDays(typed ? 368 : 3);
            auto* arrival = Control<QDateEdit>(f, "dteArrivalDate");
            Control<QDateEdit>(f, "dteDepartDate")->setDate(arrive.addDays(2));
            if (typed) {
                auto* line = arrival->findChild<QLineEdit*>();
                for (int x = 2; x < line->width() && arrival->currentSection() != QDateTimeEdit::DaySection; x += 3)
                    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
                QCOMPARE(arrival->currentSection(), QDateTimeEdit::DaySection);
                QTest::keyClicks(arrival, arrival->locale().toString(arrive, arrival->displayFormat().replace("yyyy", "yy")));
                QTest::mouseClick(Control<QPushButton>(f, "btnShow"), Qt::LeftButton);
                QCOMPARE(arrival->date(), arrive);
            } else {
                arrival->setDate(arrive);
                Control<QPushButton>(f, "btnShow")->click();
            }
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(Control<QLineEdit>(f, "edtTotalNights")->text(), QString("2"));
            QCOMPARE(f->Calendar.columnCount(), 1 + 366);
            f->grdRoomAllocDblClickCell(1, 1); // room 102, the first night
            QCOMPARE(Control<QLineEdit>(f, "edtRoomNo")->text(), QString("102"));
            QCOMPARE(Control<QLineEdit>(f, "edtRoomAllocBedType")->text(), QString("Queen"));
            f->grdRoomAllocRatesDblClickCell(1, 1);
            QCOMPARE(Control<QLabel>(f, "lblRatesDesc")->text(), QString("STD"));
            Control<QLineEdit>(f, "edtAdult")->setText("2");
            Control<QLineEdit>(f, "edtChildren")->setText("1");
            Control<QPushButton>(f, "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(Control<QLineEdit>(f, "edtRoomNo")->text(), QString()); // ready for the next room
            painted = f->Calendar.index(1, 2).data().toString() + "|" + f->Calendar.index(1, 3).data().toString() + "|"
                      + f->Calendar.index(0, 1).data().toString();
            QCOMPARE(f->Calendar.index(1, 1).data(TAllocCalendarModel::StatusRole).toString(), QString("Confirmed"));
            Control<QPushButton>(f, "btnClose")->click();
        });
        NewReservationClick();
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmQuendleRoomAlloc"}));
        // Both nights held, the departure day free, the other room untouched.
        QCOMPARE(painted, QString("RV-000001||"));
        TDataGrid* grid = Control<TDataGrid>(ed, "grdRoomAlloc");
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(CellTextOf(grid, "AllocRoomNo", 1).trimmed(), QString("102"));
        QCOMPARE(CellTextOf(grid, "RoomTypeDesc", 1).trimmed(), QString("Double"));
        QCOMPARE(FooterTextOf(grid, "AllocNoAdults"), QString("2"));
        QCOMPARE(FooterOf(grid, "AllocRateAdult"), 500.0);
        const QVariantMap r = fx.row("SELECT ResvAdults, ResvChild, ResvTotal, ResvTotalNights, ResvBedNights FROM qn_RESERVA");
        QCOMPARE(r["resvtotal"].toDouble(), 2 * (2 * 500.0 + 250.0));
        QCOMPARE(r["resvbednights"].toInt(), 6);
        QCOMPARE(r["resvtotalnights"].toInt(), 2);

        closeForms();
        fx.tearDown();
    }

    // --- Rooms, View Quote and Calculate ---
    void buttonsLeadToTheirFormsAndCalculateOnlyWhenValid()
    {
        setUpRoomsAndRate();
        fx.exec("INSERT INTO QN_QUOTES (QuoteId, QuoteStatus, QuoteDate) VALUES ('QT-000007', 'Open', :PDate)",
                {{"PDate", QDateTime(QDate::currentDate(), QTime(0, 0))}});
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        alloc = std::make_unique<TfrmQuendleRoomAlloc>();
        frmQuendleRoomAlloc = alloc.get();
        TfrmRoomOverview overview;
        frmRoomOverview = &overview;
        TfrmQuote quote;
        frmQuote = &quote;
        Control<QLineEdit>(editor.get(), "edtResNo")->setText("RV-000001");
        Control<QLineEdit>(editor.get(), "edtQuoteId")->setText("QT-000007");
        RoomAllocMode = "AddRoom";

        TMessageScript messages;
        TModalScript modal;
        QStringList overviewRooms;
        QString quoteOpened;
        modal.Then([&](QDialog* form) {
            auto* f = static_cast<TfrmQuendleRoomAlloc*>(form);
            QCOMPARE(Control<QLabel>(f, "lblQuotID")->text(), QString("QT-000007"));
            QVERIFY(Control<QPushButton>(f, "btnViewQuoteRoomAlloc")->isEnabled());
            Control<QPushButton>(f, "btnRoomAllocViewRoomDetails")->click();
            Control<QPushButton>(f, "btnViewQuoteRoomAlloc")->click();
            QCOMPARE(messages.Texts(), QStringList());
            Control<QLabel>(f, "lblQuotID")->clear();
            Control<QPushButton>(f, "btnViewQuoteRoomAlloc")->click();
            QCOMPARE(messages.Texts(), QStringList{"There is no Quote to View"});
            messages.Clear();

            const QDate arrive = QDate::currentDate().addDays(3);
            Control<QDateEdit>(f, "dteArrivalDate")->setDate(arrive);
            Control<QDateEdit>(f, "dteDepartDate")->setDate(arrive.addDays(2));
            f->grdRoomAllocDblClickCell(1, 0);
            f->grdRoomAllocRatesDblClickCell(1, 1);
            Control<QLineEdit>(f, "edtAdult")->setText("2");
            Control<QLineEdit>(f, "edtChildren")->setText("1");
            Control<QPushButton>(f, "btnCalculate")->click();
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(Control<QLineEdit>(f, "edtTotalNights")->text(), QString("2"));
            QCOMPARE(Control<TMoneyEdit>(f, "edtTotal")->Value(), 2 * (2 * 500.0 + 250.0));
            Control<QRadioButton>(f, "radUseSTORate")->setChecked(true);
            Control<QPushButton>(f, "btnCalculate")->click();
            QCOMPARE(Control<TMoneyEdit>(f, "edtTotal")->Value(), 2 * (2 * 400.0 + 200.0));
            // A failed check leaves the last total as it was.
            Control<QLineEdit>(f, "edtAdult")->setText("3");
            Control<QLineEdit>(f, "edtRoomNo")->clear();
            Control<QPushButton>(f, "btnCalculate")->click();
            QCOMPARE(messages.Texts(), QStringList{MsgRoomRequired});
            QCOMPARE(Control<TMoneyEdit>(f, "edtTotal")->Value(), 2 * (2 * 400.0 + 200.0));
            Control<QPushButton>(f, "btnClose")->click();
        });
        modal.Then([&](QDialog* form) {
            auto* o = static_cast<TfrmRoomOverview*>(form);
            for (int r = 1; r <= Control<TDataGrid>(o, "grdRoomOverview")->RowCount(); ++r)
                overviewRooms << CellTextOf(Control<TDataGrid>(o, "grdRoomOverview"), "RoomNo", r).trimmed();
            form->reject();
        });
        modal.Then([&](QDialog* form) {
            quoteOpened = QuoteFormMode + " " + SelectedQuoteId;
            form->reject();
        });
        ShowModal(alloc.get());
        QCOMPARE(modal.ShownNames(), (QStringList{"frmQuendleRoomAlloc", "frmRoomOverview", "frmQuote"}));
        QCOMPARE(overviewRooms, (QStringList{"101", "102"}));
        QCOMPARE(quoteOpened, QString("ViewQuote QT-000007"));
        QCOMPARE(fx.count("QN_ROOMALLOC"), 0); // calculating writes nothing

        frmQuote = nullptr;
        frmRoomOverview = nullptr;
        frmQuendleRoomAlloc = nullptr;
        frmNewReservation = nullptr;
        alloc.reset();
        editor.reset();
        RoomAllocMode.clear();
        fx.tearDown();
    }

    // --- A rate that cannot be read, is too long, negative or empty: named, nothing stored ---
    void ratesTheFormCannotTakeAreRefusedNamed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // how the refusal begins
        const QString adult = "The value of \"Adult Rack Rate\" ";
        for (const char* typed : {"450,", "4,50", "45,0", "1.2.3", ",,,", "12..5"})
            QTest::newRow(typed) << "edtAdultRackRate" << typed << adult + "cannot be read: \"" + typed + "\"";
        QTest::newRow("negative adult rate") << "edtAdultRackRate" << "-450" << adult + "cannot be negative";
        QTest::newRow("longer than the edit") << "edtChildRackRate" << "99999999999999999999"
                                              << "The value of \"Child Rack Rate\" is longer than the 15 characters";
        QTest::newRow("standing-order rate") << "edtAdultStoRate" << "1.2.3" << "The value of \"Adult STO Rate\" cannot be read";
        QTest::newRow("negative child rate") << "edtChildSTORate" << "-1" << "The value of \"Child STO Rate\" cannot be negative";
        // A rate cleared is no rate: the room is not booked at 0.
        QTest::newRow("adult rack rate cleared") << "edtAdultRackRate" << "" << adult + "is empty.\rType a number such as";
        QTest::newRow("child rack rate cleared") << "edtChildRackRate" << "" << "The value of \"Child Rack Rate\" is empty";
        QTest::newRow("adult STO rate cleared") << "edtAdultStoRate" << "" << "The value of \"Adult STO Rate\" is empty";
        QTest::newRow("child STO rate cleared") << "edtChildSTORate" << "" << "The value of \"Child STO Rate\" is empty";
    }
    void ratesTheFormCannotTakeAreRefusedNamed()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        setUpRoomsAndRate();
        storeHeldRooms(fx, "RV-000001", "Confirmed", QDate::currentDate().addDays(30), QDate::currentDate().addDays(31), {});
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        alloc = std::make_unique<TfrmQuendleRoomAlloc>();
        frmQuendleRoomAlloc = alloc.get();
        Control<QLineEdit>(editor.get(), "edtResNo")->setText("RV-000001");
        RoomAllocMode = "AddRoom";

        TMessageScript messages;
        TModalScript modal;
        QStringList saved, calculated;
        modal.Then([&](QDialog* form) {
            auto* f = static_cast<TfrmQuendleRoomAlloc*>(form);
            const QDate arrive = QDate::currentDate().addDays(3);
            Control<QDateEdit>(f, "dteArrivalDate")->setDate(arrive);
            Control<QDateEdit>(f, "dteDepartDate")->setDate(arrive.addDays(2));
            Control<QPushButton>(f, "btnShow")->click();
            f->grdRoomAllocDblClickCell(1, 1);
            f->grdRoomAllocRatesDblClickCell(1, 1);
            Control<QLineEdit>(f, "edtAdult")->setText("2");
            Control<QLineEdit>(f, "edtChildren")->setText("1");
            if (field.contains("Sto") || field.contains("STO"))
                Control<QRadioButton>(f, "radUseSTORate")->setChecked(true);
            Control<TMoneyEdit>(f, field.toLatin1())->setText(typed);
            Control<QPushButton>(f, "btnSave")->click();
            saved = messages.Texts();
            messages.Clear();
            Control<QPushButton>(f, "btnCalculate")->click();
            calculated = messages.Texts();
            QCOMPARE(Control<TMoneyEdit>(f, field.toLatin1())->text(), typed); // kept for the clerk to correct
            messages.Clear();
            Control<QPushButton>(f, "btnClose")->click();
        });
        ShowModal(alloc.get());
        QCOMPARE(saved.size(), 1);
        QVERIFY2(saved[0].startsWith(shown), qPrintable(saved[0]));
        QCOMPARE(calculated, saved);
        QCOMPARE(fx.count("QN_ROOMALLOC"), 0);
        QCOMPARE(fx.row("SELECT ResvTotal FROM qn_RESERVA")["resvtotal"].toDouble(), 0.0);

        frmQuendleRoomAlloc = nullptr;
        frmNewReservation = nullptr;
        alloc.reset();
        editor.reset();
        RoomAllocMode.clear();
        fx.tearDown();
    }

    // --- The calendar's right click and Print Screen, the rates grid's search ---
    void calendarRightClickPrintScreenAndRatesSearch()
    {
        fx.setUp();
        storeRoomTypeAndRooms(fx);
        fx.exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateFromDate) VALUES ('STD', 'Standard', 500, :PFrom), "
                "('WKD', 'Weekend', 650, :PFrom)",
                {{"PFrom", QDate(2026, 1, 1)}});
        TfrmQuendleRoomAlloc form;
        form.resize(1200, 700);
        Control<QDateEdit>(&form, "dteArrivalDate")->setDate(QDate::currentDate().addDays(1));
        Control<QDateEdit>(&form, "dteDepartDate")->setDate(QDate::currentDate().addDays(3));
        form.btnShowClick();
        LoadRoomAllocRatesGrid();
        TMessageScript messages;
        AllocRecRoomNo = "none";
        form.grdRoomAllocRightClickCell(2, -1);
        QCOMPARE(messages.Texts(), QStringList{"Please right click on the grid for context menu."});
        QCOMPARE(AllocRecRoomNo, QString("none"));
        form.grdRoomAllocRightClickCell(3, 1);
        QCOMPARE(AllocRecRoomNo, QString("102"));
        QCOMPARE(form.popRoomAlloc->actions(), QList<QAction*>{form.popPrintAllocation});

        QTemporaryDir dir;
        const QString pdf = dir.filePath("screen.pdf");
        const QSize shot = form.grab().size();
        TModalScript modal;
        QStringList shown; // the dialogs are gone afterwards
        modal.Then([&](QDialog* d) {
            shown << d->objectName();
            QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf));
        });
        modal.Then([&](QDialog* d) {
            shown << d->objectName();
            auto* find = static_cast<TGridFindDialog*>(d);
            QCOMPARE(find->windowTitle(), QString("Find text"));
            find->edtFindText->setText("weekend");
            find->btnFindNext->click();
            d->reject();
        });
        form.popPrintAllocation->trigger();
        // One landscape page holding one picture of the form at its size on screen.
        QProcess info;
        info.start("pdfimages", {"-list", pdf});
        QVERIFY(info.waitForFinished(30000));
        const QStringList images = QString::fromUtf8(info.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(images.size(), 1);
        const QStringList cols = images[0].simplified().split(' ');
        QCOMPARE(cols.value(0), QString("1")); // page
        QCOMPARE(QSize(cols.value(3).toInt(), cols.value(4).toInt()), shot);
        QCOMPARE(PdfPageTexts(pdf).size(), 1);

        QCOMPARE(Control<TDataGrid>(&form, "grdRoomAllocRates")->PopupMenu()->actions().value(0), form.SearchforRates1);
        form.SearchforRates1->trigger();
        QCOMPARE(shown, (QStringList{"dlgReportSetup", "grdFindDialog"}));
        auto* rates = Control<TDataGrid>(&form, "grdRoomAllocRates");
        QCOMPARE(CellTextOf(rates, "RateID", rates->currentIndex().row() + 1), QString("WKD"));
        QCOMPARE(messages.Texts().size(), 1);
        AllocRecRoomNo.clear();
        fx.tearDown();
    }

    // --- The rates page: its columns laid out by the loader, its read and its failure ---
    void ratesPageLayoutAndFailure()
    {
        fx.setUp();
        fx.exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateFromDate) VALUES ('STD', 'Standard', 1250.5, 0, :PFrom)",
                {{"PFrom", QDate(2026, 1, 1)}});
        TfrmQuendleRoomAlloc form;
        form.resize(1200, 700);
        TStatusRecorder status;
        TMessageScript messages;
        LoadRoomAllocRatesGrid();
        TDataGrid* grid = Control<TDataGrid>(&form, "grdRoomAllocRates");
        const QStringList headers{"Rate Type", "Description", "Adult Rack Rates", "Child Rack Rates", "Adult STO Rates",
                                  "Child STO Rates", "From", "To", "Season"};
        const QList<int> widths{85, 190, 110, 100, 100, 100, 70, 70, 600};
        for (int c = 1; c <= headers.size(); ++c) {
            QCOMPARE(grid->HeaderText(c), headers[c - 1]);
            QVERIFY2(grid->columnWidth(c) >= widths[c - 1], qPrintable(headers[c - 1]));
        }
        QCOMPARE(CellTextOf(grid, "RateAdult", 1), FormatRegionalNumber(1250.5, 2, true));
        QCOMPARE(status.Simple, QString("Rates Fetched"));
        QVERIFY(messages.Texts().isEmpty());

        status.Simple.clear();
        fx.exec("ALTER TABLE QN_RESSEASON RENAME TO QN_RESSEASON_AWAY");
        LoadRoomAllocRatesGrid();
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith("Fetching Room Allocation rates failed - retry. Details: "), qPrintable(messages.Texts()[0]));
        QVERIFY(status.Simple.isEmpty());
        fx.exec("ALTER TABLE QN_RESSEASON_AWAY RENAME TO QN_RESSEASON");
        fx.tearDown();
    }

    // --- Removing a room through the booking summary ---
    // Room 101 is held by RV-000001 (the reservation worked on, with room 102 too) and, later, by
    // RV-000002; the summary lists RV-000002 first.
    void summaryRemovesOnlyRoomsOfThisReservation_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("otherStatus");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("roomsLeft"); // of RV-000001
        const QString confirm = "Confirm";
        QTest::newRow("own room, confirmed") << 2 << "Confirmed" << int(mrYes) << QStringList{confirm} << 1;
        QTest::newRow("own room, answered No") << 2 << "Confirmed" << int(mrNo) << QStringList{confirm} << 2;
        QTest::newRow("another reservation's room") << 1 << "Confirmed" << int(mrYes) << QStringList{"Not present reservation"} << 2;
        QTest::newRow("another, checked in: warned, still refused")
            << 1 << "Checked-In" << int(mrYes) << QStringList{"WARNING! Check-In Status Booking", "Not present reservation"} << 2;
    }
    void summaryRemovesOnlyRoomsOfThisReservation()
    {
        QFETCH(int, row);
        QFETCH(QString, otherStatus);
        QFETCH(int, answer);
        QFETCH(QStringList, captions);
        QFETCH(int, roomsLeft);
        fx.setUp();
        fx.storeEditorRows();
        storeRoomTypeAndRooms(fx);
        const QDate arrive = QDate::currentDate().addDays(10);
        storeHeldRooms(fx, "RV-000001", "Confirmed", arrive, arrive.addDays(3), {"101", "102"});
        storeHeldRooms(fx, "RV-000002", otherStatus, arrive.addDays(5), arrive.addDays(7), {"101"});
        TEditorStandIn resv("RV-000001");
        alloc = std::make_unique<TfrmQuendleRoomAlloc>();
        frmQuendleRoomAlloc = alloc.get();
        summary = std::make_unique<TfrmBookSummary>();
        frmBookSummary = summary.get();
        Control<QDateEdit>(alloc, "dteArrivalDate")->setDate(arrive);
        Control<QDateEdit>(alloc, "dteDepartDate")->setDate(arrive.addDays(3));
        AllocRecResvNo = "RV-000001";
        AllocRecRoomNo = "101";
        EnteredShiftUserId = "U1";
        LoadResvRoomAllocGrid();
        LoadRoomSummaryGrid();
        QCOMPARE(Control<TDataGrid>(summary, "grdRoomSummary")->RowCount(), 2);
        QCOMPARE(CellTextOf(Control<TDataGrid>(summary, "grdRoomSummary"), "AllocResvNo", 1).trimmed(), QString("RV-000002"));

        TMessageScript messages;
        messages.Answer(answer); // a warning first takes one answer and goes on
        messages.Answer(answer);
        summary->grdRoomSummaryDblClickCell(1, row);
        QStringList shown;
        for (const TMessageRequest& m : messages.Shown())
            shown << (m.Caption.isEmpty() ? m.Text : m.Caption);
        QCOMPARE(shown, captions);
        if (captions == QStringList{"Confirm"})
            QCOMPARE(messages.Texts().first(), QString("Are you sure you want to remove this room?  - 101"));
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000001'"), roomsLeft);
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000002'"), 1);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Room deleted from Resv'"), roomsLeft == 1 ? 1 : 0);
        if (roomsLeft == 1) {
            // The reservation now counts its one remaining room: 2 adults at 100.00 over 3 nights.
            const QVariantMap r = fx.row("SELECT ResvAdults, ResvTotal, ResvBedNights FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
            QCOMPARE(r["resvadults"].toInt(), 2);
            QCOMPARE(r["resvtotal"].toDouble(), 600.0);
            QCOMPARE(r["resvbednights"].toInt(), 6);
            QCOMPARE(Control<TDataGrid>(summary, "grdRoomSummary")->RowCount(), 1);
        }
        frmBookSummary = nullptr;
        frmQuendleRoomAlloc = nullptr;
        summary.reset();
        alloc.reset();
        AllocRecResvNo.clear();
        AllocRecRoomNo.clear();
        fx.tearDown();
    }

    // --- The room actions, whole or not at all ---
    // A step that fails (the total's update refused, or another desk holding the stay past the
    // wait) stores none of the action and tells the clerk; once the cause is gone, the same
    // action stores the room, the stay's period and totals and its audit row.
    void roomActionStoresAllOrNothing_data() { roomActionRows({"refused", "busy"}, true); }
    void roomActionStoresAllOrNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        QFETCH(QString, prefix);
        QFETCH(QString, audit);
        QFETCH(double, auditAmount);
        QFETCH(TStayFigures, after);
        openStay();
        const auto closed = qScopeGuard([this] { closeStay(); });
        const QString rooms = roomsStored();
        const QVariantMap stay = stayStored();
        TMessageScript messages;
        std::unique_ptr<TDeskHoldingTheStay> other;
        if (failure == "refused")
            refuseTotals(fx);
        else
            other = std::make_unique<TDeskHoldingTheStay>(*fx.db);
        runRoomAction(action);
        const QStringList failed = told(messages);
        if (failure == "refused")
            allowTotals(fx);
        other.reset();
        QCOMPARE(roomsStored(), rooms);
        QCOMPARE(stayStored(), stay);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed[0].startsWith(prefix), qPrintable(failed[0]));
        if (failure == "busy")
            QCOMPARE(failed[0], prefix + kDatabaseBusyText);

        messages.Clear();
        runRoomAction(action);
        QCOMPARE(told(messages).join(" | "), QString());
        verifyDone(audit, auditAmount, after);
    }

    // Another desk that takes the stay the moment the action's first write has reported its
    // success finds the room and the stay's totals stored together, and the clerk is told nothing.
    void anotherDeskAfterTheFirstWriteFindsTheStayWhole_data() { roomActionRows({"between"}, false); }
    void anotherDeskAfterTheFirstWriteFindsTheStayWhole()
    {
        QFETCH(QString, action);
        QFETCH(QString, audit);
        QFETCH(double, auditAmount);
        QFETCH(TStayFigures, after);
        openStay();
        const auto closed = qScopeGuard([this] { closeStay(); });
        TMessageScript messages;
        std::unique_ptr<TDeskHoldingTheStay> other;
        {
            TOnFirstSuccess between([&] { other = std::make_unique<TDeskHoldingTheStay>(*fx.db); });
            runRoomAction(action);
        }
        QVERIFY(other);
        other.reset();
        QCOMPARE(told(messages).join(" | "), QString());
        verifyDone(audit, auditAmount, after);
    }

    // The new period's total counts the rooms as stored, not as the editor's grid read them
    // before another desk changed a rate.
    void periodChangeCountsTheRoomsAsStored()
    {
        openStay();
        const auto closed = qScopeGuard([this] { closeStay(); });
        fx.exec("UPDATE QN_ROOMALLOC SET AllocRateAdult = 150.35, AllocNoChild = 1, AllocRateChild = 75.55 WHERE AllocRoomNo = '102'");
        TMessageScript messages;
        runRoomAction("period");
        QCOMPARE(told(messages).join(" | "), QString());
        // 4 nights x (2 x 100.00 + 2 x 150.35 + 75.55)
        verifyDone("Changed booking period", 2305, {1, 5, 4, 1, 20, 2305});
    }

    // --- Windows opened from the running allocation form ---
    // The allocation form runs modally over the main window, which owns every form: the windows it
    // opens answer the clerk's clicks while it runs (a real modal loop, clicks through the window
    // system, which drops input to windows the modal form blocks).
    void windowsOfTheRunningFormTakeClicks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("closeName");
        QTest::newRow("allocation help") << "help" << "btnClose";
        QTest::newRow("booking summary of a booked night") << "summary" << "Button1";
    }
    void windowsOfTheRunningFormTakeClicks()
    {
        QFETCH(QString, way);
        QFETCH(QString, closeName);
        fx.setUp();
        fx.storeEditorRows();
        storeRoomTypeAndRooms(fx);
        const QDate arrive = QDate::currentDate().addDays(3);
        storeHeldRooms(fx, "RV-000001", "Confirmed", arrive, arrive.addDays(2), {"101"});
        QWidget mainWindow;
        mainWindow.setObjectName("frmMainForm");
        mainWindow.show();
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        Control<QLineEdit>(editor.get(), "edtResNo")->setText("RV-000001");
        auto* form = new TfrmQuendleRoomAlloc(&mainWindow);
        auto* help = new TfrmRoomAllocHelp(&mainWindow);
        auto* bookings = new TfrmBookSummary(&mainWindow);
        frmQuendleRoomAlloc = form;
        frmRoomAllocHelp = help;
        frmBookSummary = bookings;
        RoomAllocMode = "AddRoom";
        QWidget* opened = way == "help" ? static_cast<QWidget*>(help) : bookings;

        TMessageScript messages;
        bool shownWhileModal = false, closedByClick = false;
        QTimer::singleShot(0, form, [&] {
            if (way == "help") {
                Control<QPushButton>(form, "btnHelp")->click();
            } else {
                Control<QDateEdit>(form, "dteArrivalDate")->setDate(arrive);
                Control<QDateEdit>(form, "dteDepartDate")->setDate(arrive.addDays(2));
                form->grdRoomAllocDblClickCell(1, 0); // room 101, its first booked night
            }
            shownWhileModal = QApplication::activeModalWidget() == form && opened->isVisible()
                              && QTest::qWaitForWindowExposed(opened);
            if (shownWhileModal) {
                auto* close = opened->findChild<QPushButton*>(closeName);
                QTest::mouseClick(opened->windowHandle(), Qt::LeftButton, {}, close->mapTo(opened, close->rect().center()));
                QCoreApplication::processEvents();
                closedByClick = !opened->isVisible();
            }
            form->reject();
        });
        ShowModal(form); // no script: the form's own modal loop
        QVERIFY(shownWhileModal);
        QVERIFY2(closedByClick, "the window ignored the click on its Close");
        QCOMPARE(messages.Texts(), QStringList());

        frmBookSummary = nullptr;
        frmRoomAllocHelp = nullptr;
        frmQuendleRoomAlloc = nullptr;
        frmNewReservation = nullptr;
        delete form; // takes the windows it now owns along
        editor.reset();
        RoomAllocMode.clear();
        AllocRecRoomNo.clear();
        AllocRecResvNo.clear();
        fx.tearDown();
    }

    // --- The key dates dialog ---
    void keyDialogStoresTheChosenDate_data()
    {
        QTest::addColumn<QDate>("storedIssued"); // null: no key date yet
        QTest::addColumn<bool>("returning");
        QTest::addColumn<int>("issuedShift");   // days from kKeyDay the pickers are set to; 99: left as shown
        QTest::addColumn<int>("returnedShift");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("issuedAfter"); // stored dates afterwards, "" for none
        QTest::addColumn<QString>("returnedAfter");
        const QString order = "The Key Issued date must be less\rthan the Key Returned date.";
        QTest::newRow("first key, no return date yet") << QDate() << false << 0 << 99 << "" << "2027-06-10" << "";
        QTest::newRow("issued and returned the same day") << QDate() << false << 0 << 0 << "" << "2027-06-10" << "";
        QTest::newRow("returned before issued") << QDate() << false << 0 << -1 << order << "" << "";
        QTest::newRow("the return keeps the issue date") << kKeyDay << true << 99 << 2 << "" << "2027-06-10" << "2027-06-12";
        QTest::newRow("a return before the issue date") << kKeyDay << true << 99 << -2 << order << "2027-06-10" << "";
    }
    void keyDialogStoresTheChosenDate()
    {
        QFETCH(QDate, storedIssued);
        QFETCH(bool, returning);
        QFETCH(int, issuedShift);
        QFETCH(int, returnedShift);
        QFETCH(QString, error);
        QFETCH(QString, issuedAfter);
        QFETCH(QString, returnedAfter);
        fx.setUp();
        fx.storeEditorRows();
        storeRoomTypeAndRooms(fx);
        storeHeldRooms(fx, "RV-000001", "Checked-In", kKeyDay, kKeyDay.addDays(3), {"101"});
        if (storedIssued.isValid())
            fx.exec("UPDATE QN_ROOMALLOC SET AllocDateKeyIssued = :P", {{"P", QDateTime(storedIssued, QTime(0, 0))}});
        TEditorStandIn resv("RV-000001");
        SelAllocResvNo = "RV-000001";
        SelAllocRoomNo = "101";
        SelAllocOccupantName = "Ann Smith";
        EnteredShiftUserId = "U1";
        TfrmBookExtraInfo keys;
        keys.FormShow();
        QVERIFY(Control<QRadioButton>(&keys, "radExtraInfoKeyIssued")->isChecked());
        QCOMPARE(KeyPickerDate(Control<QDateEdit>(&keys, "dteKeyIssued")), storedIssued);
        QCOMPARE(Control<QDateEdit>(&keys, "dteKeyReturned")->text(), QString("no date"));
        if (issuedShift != 99)
            Control<QDateEdit>(&keys, "dteKeyIssued")->setDate(kKeyDay.addDays(issuedShift));
        if (returnedShift != 99)
            Control<QDateEdit>(&keys, "dteKeyReturned")->setDate(kKeyDay.addDays(returnedShift));
        if (returning)
            Control<QRadioButton>(&keys, "radExtraInfoKeyReturned")->setChecked(true);
        TMessageScript messages;
        keys.btnSaveExtraInfoClick();
        QCOMPARE(messages.Texts().join('|'), error);
        const QVariantMap r = fx.row("SELECT AllocDateKeyIssued, AllocDateKeyReturned FROM QN_ROOMALLOC");
        auto day = [](const QVariant& v) { return v.isNull() ? QString() : v.toDateTime().date().toString(Qt::ISODate); };
        QCOMPARE(day(r["allocdatekeyissued"]), issuedAfter);
        QCOMPARE(day(r["allocdatekeyreturned"]), returnedAfter);
        const bool wrote = error.isEmpty();
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc LIKE 'Room Keys%'"), wrote ? 1 : 0);
        SelAllocResvNo.clear();
        SelAllocRoomNo.clear();
        fx.tearDown();
    }

    void keyDialogRefusesWithoutAPickedRoom()
    {
        fx.setUp();
        fx.storeEditorRows();
        storeRoomTypeAndRooms(fx);
        storeHeldRooms(fx, "RV-000001", "Checked-In", kKeyDay, kKeyDay.addDays(3), {"101"});
        TEditorStandIn resv("RV-000001");
        SelAllocResvNo.clear();
        SelAllocRoomNo.clear();
        TfrmBookExtraInfo keys;
        keys.FormShow();
        Control<QDateEdit>(&keys, "dteKeyIssued")->setDate(kKeyDay);
        TMessageScript messages;
        keys.btnSaveExtraInfoClick();
        QCOMPARE(messages.Texts(), QStringList{"No room was selected.\rRight Click on the Grid to select a room."});
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocDateKeyIssued IS NOT NULL"), 0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
        fx.tearDown();
    }
};

QTEST_MAIN(TestRoomAllocForm)
#include "tst_roomallocform.moc"
