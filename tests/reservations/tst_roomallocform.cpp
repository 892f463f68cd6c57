// The allocation form through its widgets: the checks in their order, and a room allocated from
// the reservation editor, painted in the calendar and listed on the editor's rooms page.
#include "ResvFixture.h"

#include "AllocRules.h"
#include "BookSummary.h"
#include "DataGrid.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "NewReservation.h"
#include "QuendleRoomAlloc.h"
#include "ReservationActions.h"
#include "FormControls.h"

#include <QDateEdit>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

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

} // namespace

class TestRoomAllocForm : public QObject {
    Q_OBJECT

    TResvFixture fx;
    std::unique_ptr<TfrmNewReservation> editor;
    std::unique_ptr<TfrmQuendleRoomAlloc> alloc;
    std::unique_ptr<TfrmBookSummary> summary;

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
    void allocatedRoomIsPaintedAndListed()
    {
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
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        alloc = std::make_unique<TfrmQuendleRoomAlloc>();
        frmQuendleRoomAlloc = alloc.get();
        summary = std::make_unique<TfrmBookSummary>();
        frmBookSummary = summary.get();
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
            const QDate arrive = QDate::currentDate().addDays(3);
            f->dteArrivalDate->setDate(arrive);
            f->dteDepartDate->setDate(arrive.addDays(2));
            f->btnShow->click();
            QCOMPARE(f->edtTotalNights->text(), QString("2"));
            QCOMPARE(f->Calendar.columnCount(), 1 + 366);
            f->grdRoomAllocDblClickCell(1, 1); // room 102, the first night
            QCOMPARE(f->edtRoomNo->text(), QString("102"));
            QCOMPARE(f->edtRoomAllocBedType->text(), QString("Queen"));
            f->grdRoomAllocRatesDblClickCell(1, 1);
            QCOMPARE(f->lblRatesDesc->text(), QString("STD"));
            f->edtAdult->setText("2");
            f->edtChildren->setText("1");
            f->btnSave->click();
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(f->edtRoomNo->text(), QString()); // ready for the next room
            painted = f->Calendar.index(1, 2).data().toString() + "|" + f->Calendar.index(1, 3).data().toString() + "|"
                      + f->Calendar.index(0, 1).data().toString();
            QCOMPARE(f->Calendar.index(1, 1).data(TAllocCalendarModel::StatusRole).toString(), QString("Confirmed"));
            f->btnClose->click();
        });
        NewReservationClick();
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmQuendleRoomAlloc"}));
        // Both nights held, the departure day free, the other room untouched.
        QCOMPARE(painted, QString("RV-000001||"));
        TDataGrid* grid = Control<TDataGrid>(ed, "grdRoomAlloc");
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->Cells(1, 1).trimmed(), QString("102"));
        QCOMPARE(grid->Cells(2, 1).trimmed(), QString("Double"));
        QCOMPARE(grid->FooterText(5), QString("2"));
        QCOMPARE(grid->FooterValue(6), 500.0);
        const QVariantMap r = fx.row("SELECT ResvAdults, ResvChild, ResvTotal, ResvTotalNights, ResvBedNights FROM qn_RESERVA");
        QCOMPARE(r["resvtotal"].toDouble(), 2 * (2 * 500.0 + 250.0));
        QCOMPARE(r["resvbednights"].toInt(), 6);
        QCOMPARE(r["resvtotalnights"].toInt(), 2);

        frmBookSummary = nullptr;
        frmQuendleRoomAlloc = nullptr;
        frmNewReservation = nullptr;
        summary.reset();
        alloc.reset();
        editor.reset();
        fx.tearDown();
    }
};

QTEST_MAIN(TestRoomAllocForm)
#include "tst_roomallocform.moc"
