// Room allocation procedures: who holds a room on which night, the allocation writers with their
// audit rows and clash check, the stay's totals each writer stores with its rooms, the period
// change, and two desks racing for the same rooms.
#include "ResvFixture.h"

#include "DataGrid.h"
#include "DbError.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "RoomAllocation.h"
#include "RoomAllocStandIns.h"
#include "StatusLine.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// Night 0 of the occupancy windows, and the day other offsets count from. A window of 366 nights
// from here ends with the night of 29 February 2028.
const QDate kFirst(2027, 3, 1);

void storeRooms(TResvFixture& fx, const QStringList& rooms)
{
    // The room type goes in first because each room refers to it. The race test adds rooms of its
    // own under the same type without calling this again.
    fx.exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
    for (const QString& r : rooms)
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES (:P, '{RT-1}', 'Sea view', 2)", {{"P", r}});
}

// A reservation holding the rooms for [arrive, depart), as another desk left it.
void storeStay(TResvFixture& fx, const QString& no, const QString& status, const QDate& arrive, const QDate& depart,
               const QStringList& rooms)
{
    // Written straight to the tables, so there is no clash check and no audit row: a test's audit
    // count starts at 0. The departure day is not a night of the stay, so 1 to 4 March stores 3
    // nights. Guest counts and totals are left unset.
    fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus, ResvDateArrive, ResvDateDepart, ResvTotalNights) "
            "VALUES (:PNo, :PStatus, :PArrive, :PDepart, :PNights)",
            {{"PNo", no}, {"PStatus", status}, {"PArrive", arrive}, {"PDepart", depart}, {"PNights", int(arrive.daysTo(depart))}});
    // Each room gets 2 adults at 100 and no children, which the expected totals below build on. An
    // empty list leaves a reservation with a period but no rooms.
    for (const QString& r : rooms)
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild) "
                "VALUES (:PNo, :PRoom, 2, 0, 100, 0)",
                {{"PNo", no}, {"PRoom", r}});
}

// Attempts per desk. Both processes use this value, and the race test stores that many
// reservations for each prefix beforehand.
constexpr int kAttempts = 1000;
// Few enough to force refusals: the periods cover 125 nights, so three rooms offer 375 room
// nights, while 2000 attempts of at least one night ask for far more.
const QStringList kRaceRooms = {"201", "202", "203"};

// kAttempts allocations of random periods of the few race rooms, each into a reservation of its own
// (prefix + number); one line per attempt: "ok" or the refusal's text.
void raceForRooms(TRoomAllocStandIns& forms, const QString& prefix, quint32 seed, QTextStream& out)
{
    // A fixed seed gives a desk the same rooms and periods in each run. How the two desks
    // interleave still varies.
    QRandomGenerator random(seed);
    TMessageScript script;
    for (int i = 0; i < kAttempts; ++i) {
        const QDate arrive = kFirst.addDays(random.bounded(120));
        // One to six nights, so the departure is always after the arrival. With arrivals on days 0
        // to 119, the latest departure is day 125.
        const QDate depart = arrive.addDays(1 + random.bounded(6));
        // The number is padded to five digits, so prefix A and attempt 7 give A00007. This must
        // match the numbers the race test stores. With a reservation for each attempt, a clash is
        // always with another reservation.
        forms.fill(QString("%1%2").arg(prefix).arg(i, 5, 10, QChar('0')), kRaceRooms[random.bounded(kRaceRooms.size())], arrive, depart);
        script.Clear();
        InsertRoomAlloc();
        // Several messages are joined by a bar, which the race test rejects. A refusal without a
        // message gives an empty line, which is dropped there and makes the number of outcomes too
        // small.
        out << (RoomAllocatedOk ? QString("ok") : script.Texts().join('|')) << Qt::endl;
    }
}

int runSecondDesk(int argc, char** argv)
{
    return RunSecondDesk(argc, argv, [](QTextStream& out) {
        TRoomAllocStandIns forms;
        raceForRooms(forms, "B", 977, out);
        return 0;
    });
}

} // namespace

class TestRoomAlloc : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // Built anew for each test, after the database is set up and released before it is torn down.
    std::unique_ptr<TRoomAllocStandIns> forms;

    // Nights of room 101 in a 366-night window from kFirst, as "." (free) or the holder's number.
    QStringList nightsOf101()
    {
        TOccupancyQuery ask;
        ask.First = kFirst;
        ask.Nights = kOccupancyMaxNights;
        // Room 102 is asked for as well, so the row of 101 has to be looked up by its number.
        ask.Rooms = {"101", "102"};
        const TOccupancy occ = FetchOccupancy(fx.mod->RoomsBookedQuery, ask, "fetch: ");
        QStringList nights;
        for (int n = 0; n < occ.Nights; ++n) {
            // A null stay means the room is free that night.
            const TRoomStay* s = occ.At(occ.RoomRow("101"), n);
            nights << (s ? s->ResvNo : QString("."));
        }
        return nights;
    }

    static QStringList freeNights(int count = kOccupancyMaxNights) { return QStringList(count, "."); }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The fixture comes first, because storing the rooms needs its database.
        fx.setUp();
        forms = std::make_unique<TRoomAllocStandIns>();
        storeRooms(fx, {"101", "102", "103"});
        // The writers put these values in their rows: the tests expect U1 as the clerk of the room
        // and the stay, and Thandi as the clerk's name on the stay.
        EnteredShiftUserId = "U1";
        AuditShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
        // A period test that fails returns before its own reset, so the mode is cleared here for
        // the next test.
        RoomAllocMode.clear();
    }
    void cleanup()
    {
        // The reverse of init(): the forms go before the database.
        forms.reset();
        fx.tearDown();
    }

    // --- Occupancy: from dates and statuses alone, inside the window ---
    void occupancyOfOneStay_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("arrive"); // days from the window's first night
        QTest::addColumn<int>("depart");
        QTest::addColumn<int>("heldFrom");
        QTest::addColumn<int>("heldTo"); // first free night after the held ones
        // The stay has nights -3 to 1, of which only 0 and 1 lie in the window, so the first free
        // night is 2.
        QTest::newRow("across the window's start") << "Confirmed" << -3 << 2 << 0 << 2;
        // Nights 363 to 369 are cut at the window's end, which leaves 363, 364 and 365.
        QTest::newRow("across the window's end") << "Checked-In" << 363 << 370 << 363 << 366;
        QTest::newRow("departs on the last column") << "Confirmed" << 360 << 365 << 360 << 365;
        QTest::newRow("the 366th night") << "Confirmed" << 365 << 366 << 365 << 366;
        QTest::newRow("provisional blocks") << "Provisional" << 10 << 13 << 10 << 13;
        // Equal bounds mean no night is held: the loop that marks the expected nights does not
        // run.
        QTest::newRow("cancelled never blocks") << "Cancelled" << 10 << 13 << 0 << 0;
        QTest::newRow("checked-out never blocks") << "Checked-Out" << 10 << 13 << 0 << 0;
        // Departure on day 0 leaves night 0 free, since a stay ends on the morning it departs.
        QTest::newRow("before the window") << "Confirmed" << -9 << 0 << 0 << 0;
        QTest::newRow("after the window") << "Confirmed" << 366 << 368 << 0 << 0;
    }
    void occupancyOfOneStay()
    {
        QFETCH(QString, status);
        QFETCH(int, arrive);
        QFETCH(int, depart);
        QFETCH(int, heldFrom);
        QFETCH(int, heldTo);
        storeStay(fx, "RV-000001", status, kFirst.addDays(arrive), kFirst.addDays(depart), {"101"});
        QStringList expected = freeNights();
        for (int n = heldFrom; n < heldTo; ++n)
            expected[n] = "RV-000001";
        // The whole window is compared, so a night wrongly shown as held outside the stay fails
        // too.
        QCOMPARE(nightsOf101(), expected);
    }

    void backToBackStaysShareTheDepartureDay()
    {
        // The first stay has nights 4, 5 and 6, the second 7 and 8. Day 7 is a departure and an
        // arrival at once, and its night belongs to the second stay alone.
        storeStay(fx, "RV-000001", "Confirmed", kFirst.addDays(4), kFirst.addDays(7), {"101", "102"});
        storeStay(fx, "RV-000002", "Provisional", kFirst.addDays(7), kFirst.addDays(9), {"101"});
        QStringList expected = freeNights();
        for (int n = 4; n < 7; ++n)
            expected[n] = "RV-000001";
        expected[7] = expected[8] = "RV-000002";
        QCOMPARE(nightsOf101(), expected);
    }

    void everyRoomOfTheHotelOnRequest()
    {
        storeStay(fx, "RV-000001", "Confirmed", kFirst, kFirst.addDays(1), {"103"});
        TOccupancyQuery ask;
        ask.First = kFirst;
        ask.Nights = 2;
        // No room is named. The rows then follow the room numbers, so 103 is row 2 in the calls
        // below.
        ask.AllRooms = true;
        const TOccupancy occ = FetchOccupancy(fx.mod->RoomsBookedQuery, ask, "fetch: ");
        QCOMPARE(occ.Rooms, QStringList({"101", "102", "103"}));
        QVERIFY(occ.At(2, 0) && !occ.At(2, 1) && !occ.At(0, 0));
        // The end date is a departure day, so this asks for night 1 alone.
        QVERIFY(occ.RunFree(2, kFirst.addDays(1), kFirst.addDays(2)));
        // The run also takes in night 0, which is held, and begins a day before the window.
        QVERIFY(!occ.RunFree(2, kFirst.addDays(-1), kFirst.addDays(1)));
        // Naming a reservation leaves its own nights out of the check, so a stay does not block
        // itself.
        QVERIFY(occ.RunFree(2, kFirst, kFirst.addDays(1), "RV-000001"));
    }

    // Read inside a unit, the occupancy sees what the unit wrote so far and leaves the unit to
    // decide: nothing of it is committed early, and a unit that rolls back keeps nothing.
    void occupancyInsideAUnitJoinsIt_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("unit commits") << true;
        QTest::newRow("unit rolls back") << false;
    }
    void occupancyInsideAUnitJoinsIt()
    {
        QFETCH(bool, commit);
        // Cancelled, so the room starts free. The update inside the unit makes the stay hold
        // nights 4 to 6, which only a read that takes part in the unit can see before the commit.
        storeStay(fx, "RV-000001", "Cancelled", kFirst.addDays(4), kFirst.addDays(7), {"101"});
        TMessageScript messages;
        QStringList inside;
        // The last value of the returned report decides whether the unit is kept, and it comes
        // back as the result.
        const bool saved = RunWriteUnit(fx.mod->QNQuery, "unit: ", [&](TCustomADODataSet& q) {
            ExecBound(q, "UPDATE qn_RESERVA SET ResvStatus = 'Confirmed' WHERE ResvNo = 'RV-000001'", {});
            // This read goes through another query object while the unit is still open.
            inside = nightsOf101();
            // A second write after the read shows that the read did not end the unit.
            ExecBound(q, "UPDATE qn_RESERVA SET ResvComments = 'Allocated' WHERE ResvNo = 'RV-000001'", {});
            return TUnitReport{commit ? "Saved" : "Refused", -1, commit};
        });
        QCOMPARE(saved, commit);
        QVERIFY(!fx.mod->ADOConnection.InTransaction());
        QStringList held = freeNights();
        for (int n = 4; n < 7; ++n)
            held[n] = "RV-000001";
        // The same in both rows, because the first update had already run. Only the read after the
        // unit depends on the outcome.
        QCOMPARE(inside, held);
        QCOMPARE(messages.Texts(), QStringList{});
        QCOMPARE(nightsOf101(), commit ? held : freeNights());
    }

    // --- Allocating a room ---
    void allocationStoresTheRoomWithItsAuditRow_data()
    {
        QTest::addColumn<int>("adults");
        QTest::addColumn<int>("children");
        QTest::addColumn<double>("storedAdultRate");
        QTest::addColumn<double>("storedChildRate");
        QTest::addColumn<double>("auditAmount"); // the room's value for its 3 nights
        // Two adults at 500 and a child at 250 make 1250 a night, so 3750 for three nights.
        QTest::newRow("adults and a child") << 2 << 1 << 500.0 << 250.0 << 3750.0;
        // The form still offers a child rate of 250, but without a child 0 is stored, and the
        // value is 2 x 500 x 3 = 3000.
        QTest::newRow("no child: child rate 0") << 2 << 0 << 500.0 << 0.0 << 3000.0;
        QTest::newRow("no adult: adult rate 0") << 0 << 1 << 0.0 << 250.0 << 750.0;
    }
    void allocationStoresTheRoomWithItsAuditRow()
    {
        QFETCH(int, adults);
        QFETCH(int, children);
        QFETCH(double, storedAdultRate);
        QFETCH(double, storedChildRate);
        QFETCH(double, auditAmount);
        // The reservation has its period but no room yet, so the one row in QN_ROOMALLOC is the
        // one allocated here.
        storeStay(fx, "RV-000005", "Confirmed", kFirst, kFirst.addDays(3), {});
        // The spaces around the number must not reach the table: 101 is stored. The status line
        // shows the text as entered, hence the double spaces expected there.
        forms->fill("RV-000005", " 101 ", kFirst, kFirst.addDays(3), adults, 500, children, 250);
        TStatusRecorder status;
        TMessageScript script;
        InsertRoomAlloc();
        QCOMPARE(script.Texts(), QStringList());
        QVERIFY(RoomAllocatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Room  101  allocated."));
        const QVariantMap r = fx.row("SELECT * FROM QN_ROOMALLOC");
        QCOMPARE(r["allocroomno"].toString(), QString("101"));
        QCOMPARE(r["allocrateadult"].toDouble(), storedAdultRate);
        QCOMPARE(r["allocratechild"].toDouble(), storedChildRate);
        // The rate as offered is kept beside the stored one, so it is 500 even in the row without
        // adults, where the stored rate is 0.
        QCOMPARE(r["allocrateadultorigin"].toDouble(), 500.0);
        QCOMPARE(r["allocguestname"].toString(), QString("Ann Smith"));
        QCOMPARE(r["allocnoadults"].toInt(), adults);
        QCOMPARE(r["allocgender"].toString(), QString("M"));
        QCOMPARE(r["allocrateind"].toString(), QString("RACK"));
        QCOMPARE(r["allocbedtype"].toString().trimmed(), QString("Double"));
        QCOMPARE(r["allocshiftclerk"].toString(), QString("U1"));
        const QVariantMap a = fx.row("SELECT * FROM QN_SHIFTAUDIT");
        QCOMPARE(a["audtxndesc"].toString(), QString("Allocated Room to Resv"));
        QCOMPARE(a["auddocno"].toString(), QString("RV-000005"));
        QCOMPARE(a["audroomno"].toString(), QString("101"));
        QCOMPARE(a["audstatus"].toString(), QString("Confirmed"));
        QCOMPARE(a["audamount"].toDouble(), auditAmount);
    }

    void allocationRefusesANightAlreadyTaken_data()
    {
        QTest::addColumn<QString>("holder");       // reservation already holding holderRoom
        QTest::addColumn<QString>("holderStatus");
        QTest::addColumn<int>("holderArrive");
        QTest::addColumn<int>("holderDepart");
        QTest::addColumn<QString>("holderRoom");
        QTest::addColumn<QString>("otherRoom");    // a room RV-000001 (nights 5 to 7) has already
        QTest::addColumn<int>("arrive");           // the stay room 101 is added for
        QTest::addColumn<int>("depart");
        QTest::addColumn<QString>("refusedRoom");  // the room named in the refusal; empty: allocated
        // The holder has nights 6 to 8 and the new stay 5 to 7, so they collide on 6 and 7.
        QTest::newRow("overlap") << "RV-000002" << "Confirmed" << 6 << 9 << "101" << "" << 5 << 8 << "101";
        QTest::newRow("inside") << "RV-000002" << "Provisional" << 6 << 7 << "101" << "" << 5 << 8 << "101";
        // The holder's last night is 4 and the new stay's first is 5: a shared change-over day is
        // no clash.
        QTest::newRow("departs on the arrival day") << "RV-000002" << "Checked-In" << 2 << 5 << "101" << "" << 5 << 8 << "";
        QTest::newRow("arrives on the departure day") << "RV-000002" << "Confirmed" << 8 << 9 << "101" << "" << 5 << 8 << "";
        QTest::newRow("cancelled holder") << "RV-000002" << "Cancelled" << 5 << 8 << "101" << "" << 5 << 8 << "";
        QTest::newRow("checked-out holder") << "RV-000002" << "Checked-Out" << 5 << 8 << "101" << "" << 5 << 8 << "";
        QTest::newRow("the same room twice") << "RV-000001" << "Confirmed" << 5 << 8 << "101" << "" << 5 << 8 << "101";
        // Nights 10 to 12 are free, yet the room is refused because the reservation already has
        // it.
        QTest::newRow("the same room twice, for new nights") << "RV-000001" << "Confirmed" << 5 << 8 << "101" << "" << 10 << 13 << "101";
        // New nights: the reservation moves to them with the room, its stored nights no longer count.
        QTest::newRow("free for the new nights, taken in the stored ones")
            << "RV-000002" << "Confirmed" << 5 << 8 << "101" << "" << 10 << 13 << "";
        // The check must use nights 10 to 12 from the form. The stored nights 5 to 7 would show no
        // clash with 11 to 13.
        QTest::newRow("taken in the new nights, free in the stored ones")
            << "RV-000002" << "Confirmed" << 11 << 14 << "101" << "" << 10 << 13 << "101";
        // Adding 101 for new nights takes room 102 along. Its other booking begins on day 13, when
        // this stay departs.
        QTest::newRow("its other room free for the new nights")
            << "RV-000002" << "Confirmed" << 13 << 16 << "102" << "102" << 10 << 13 << "";
        // The refusal names 102, not the room being added, because 102 is the one that cannot move
        // to nights 10 to 12.
        QTest::newRow("its other room taken in the new nights")
            << "RV-000002" << "Confirmed" << 11 << 14 << "102" << "102" << 10 << 13 << "102";
    }
    void allocationRefusesANightAlreadyTaken()
    {
        QFETCH(QString, holder);
        QFETCH(QString, holderStatus);
        QFETCH(int, holderArrive);
        QFETCH(int, holderDepart);
        QFETCH(QString, holderRoom);
        QFETCH(QString, otherRoom);
        QFETCH(int, arrive);
        QFETCH(int, depart);
        QFETCH(QString, refusedRoom);
        const bool refused = !refusedRoom.isEmpty();
        QStringList own;
        if (!otherRoom.isEmpty())
            own << otherRoom;
        // When the holder is the reservation itself, it is stored once with all its rooms. The
        // append changes the list in place, so its size below already counts the holder's room.
        if (holder == "RV-000001") {
            storeStay(fx, holder, holderStatus, kFirst.addDays(5), kFirst.addDays(8), own << holderRoom);
        } else {
            storeStay(fx, "RV-000001", "Confirmed", kFirst.addDays(5), kFirst.addDays(8), own);
            storeStay(fx, holder, holderStatus, kFirst.addDays(holderArrive),
                      kFirst.addDays(holderDepart), {holderRoom});
        }
        forms->fill("RV-000001", "101", kFirst.addDays(arrive), kFirst.addDays(depart));
        TMessageScript script;
        InsertRoomAlloc();
        QCOMPARE(RoomAllocatedOk, !refused);
        QCOMPARE(script.Texts(), refused ? QStringList{"Room " + refusedRoom + " is already booked for those nights."} : QStringList());
        // Refused, the reservation has the rooms it had before; allocated, exactly one more.
        QCOMPARE(fx.count("QN_ROOMALLOC WHERE AllocResvNo = 'RV-000001'"), own.size() + (refused ? 0 : 1));
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), refused ? 0 : 1);
        // Allocated, the reservation has the room's nights; refused, it keeps its own.
        const QVariantMap r = fx.row("SELECT ResvDateArrive, ResvDateDepart, ResvTotalNights FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        // A refusal for nights 10 to 12 must leave the stored 5 to 8 with its 3 nights, so the
        // dates may not be written ahead of the clash check and stay there.
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), kFirst.addDays(refused ? 5 : arrive));
        QCOMPARE(r["resvdatedepart"].toDateTime().date(), kFirst.addDays(refused ? 8 : depart));
        QCOMPARE(r["resvtotalnights"].toInt(), refused ? 3 : depart - arrive);
    }

    void aFirstRoomGivesTheReservationItsPeriod()
    {
        fx.addReservation("RV-000003", "Provisional");
        // The form's two nights are to become the reservation's period, because occupancy is read
        // from the reservation's dates and not from the room's row.
        forms->fill("RV-000003", "102", kFirst, kFirst.addDays(2));
        InsertRoomAlloc();
        QVERIFY(RoomAllocatedOk);
        const QVariantMap r = fx.row("SELECT ResvDateArrive, ResvDateDepart FROM qn_RESERVA WHERE ResvNo = 'RV-000003'");
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), kFirst);
        QCOMPARE(r["resvdatedepart"].toDateTime().date(), kFirst.addDays(2));
        // So another reservation sees the room taken at once.
        fx.addReservation("RV-000004", "Confirmed");
        // Nights 1 to 3 meet the first stay on night 1. The clash shows only if the first
        // allocation stored its dates.
        forms->fill("RV-000004", "102", kFirst.addDays(1), kFirst.addDays(4));
        TMessageScript script;
        InsertRoomAlloc();
        QVERIFY(!RoomAllocatedOk);
        QCOMPARE(script.Texts(), QStringList{"Room 102 is already booked for those nights."});
    }

    void allocationWithoutAKeyWritesNothing()
    {
        // An empty number and one that matches no reservation are told apart by their messages.
        // Neither may leave a room behind.
        forms->fill("", "101", kFirst, kFirst.addDays(2));
        TMessageScript script;
        InsertRoomAlloc();
        QVERIFY(!RoomAllocatedOk);
        QCOMPARE(script.Texts(), QStringList{"Reservation number not found - nothing was changed."});
        forms->fill("RV-999999", "101", kFirst, kFirst.addDays(2));
        script.Clear();
        InsertRoomAlloc();
        QCOMPARE(script.Texts(), QStringList{"Reservation RV-999999 not found - nothing was changed."});
        QCOMPARE(fx.count("QN_ROOMALLOC"), 0);
    }

    // --- Rates, removal and keys ---
    void rateChangeAndRemovalAreAuditedOnlyWhenARowChanged()
    {
        storeStay(fx, "RV-000001", "Confirmed", kFirst, kFirst.addDays(2), {"101"});
        // One adult at 800 replaces the stored two at 100, so the audit amount for two nights is 1
        // x 800 x 2 = 1600.
        forms->fill("RV-000001", "101", kFirst, kFirst.addDays(2), 1, 800, 0, 0);
        AllocRecRateInd = "STO";
        TStatusRecorder status;
        UpdateRoomAlloc();
        QVERIFY(RoomAllocUpdatedOk);
        QCOMPARE(status.Panel[0], QString("Success - Room 101rate was updated."));
        QCOMPARE(fx.row("SELECT AllocRateAdult, AllocRateInd FROM QN_ROOMALLOC"),
                 (QVariantMap{{"allocrateadult", 800.0}, {"allocrateind", "STO"}}));
        QCOMPARE(fx.row("SELECT AudAmount FROM QN_SHIFTAUDIT WHERE AudTxnDesc = 'Room rate changed'")["audamount"].toDouble(), 1600.0);
        // A row that is gone: no change, no audit row.
        forms->set("edtRoomNo", "103");
        // Room 103 exists but is not allocated to this reservation, so the update matches no row
        // and the audit count stays at 1.
        UpdateRoomAlloc();
        QVERIFY(!RoomAllocUpdatedOk);
        QCOMPARE(status.Simple, QString("Room allocation update failed .. RETRY. "));
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);

        // Removal takes its key from these globals, not from the form, which still names room 103.
        SelAllocResvNo = "RV-000001";
        SelAllocRoomNo = "101";
        SelAllocGuestName = "Ann Smith";
        DeleteRoomAlloc();
        QCOMPARE(status.Panel[0], QString("Success - 1 record affected - Room: 101 deleted"));
        QCOMPARE(fx.count("QN_ROOMALLOC"), 0);
        // The same key again finds no row: the status line reports the failure and no second audit
        // row is written.
        DeleteRoomAlloc();
        QCOMPARE(status.Simple, QString("Failure - retry delete action"));
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Room deleted from Resv'"), 1);
        // An empty key never reaches the table.
        storeStay(fx, "RV-000002", "Confirmed", kFirst, kFirst.addDays(2), {"102"});
        // A number made of blanks counts as empty. It is refused with a message, and room 102
        // stays allocated.
        SelAllocRoomNo = " ";
        TMessageScript script;
        DeleteRoomAlloc();
        QCOMPARE(script.Texts(), QStringList{"Room number not found - nothing was changed."});
        QCOMPARE(fx.count("QN_ROOMALLOC"), 1);
    }

    void keyDatesAreStampedAndReadBack()
    {
        storeStay(fx, "RV-000001", "Checked-In", kFirst, kFirst.addDays(2), {"101"});
        SelAllocResvNo = "RV-000001";
        SelAllocRoomNo = "101";
        AuditDocNo = "RV-000001";
        // The time to stamp is passed in a global, so the test can compare an exact value on
        // reading it back.
        KeyIssuedDate = QDateTime(kFirst, QTime(14, 5));
        SetRoomKeyIssued();
        KeyReturnedDate = QDateTime(kFirst.addDays(2), QTime(9, 30));
        SetRoomKeyReturned();
        // Prepares the query for the selected room. The test opens and closes it itself.
        FetchRoomKeyDates();
        fx.mod->RoomAllocQuery.Open();
        QCOMPARE(fx.mod->RoomAllocQuery.FieldByName("AllocDateKeyIssued").Value.toDateTime(), KeyIssuedDate);
        QCOMPARE(fx.mod->RoomAllocQuery.FieldByName("AllocDateKeyReturned").Value.toDateTime(), KeyReturnedDate);
        fx.mod->RoomAllocQuery.Close();
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc IN ('Room Keys Issued', 'Room Keys Returned')"), 2);
        SelAllocRoomNo = "102"; // not a room of the reservation
        // Room 102 is not the reservation's, so no row is stamped and the audit count stays at the
        // two earlier entries.
        SetRoomKeyIssued();
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 2);
    }

    void roomGridsListTheRoomsInOrder()
    {
        // Stored as 103 then 101, so the ascending order expected below cannot come from the order
        // of insertion.
        storeStay(fx, "RV-000001", "Confirmed", kFirst, kFirst.addDays(2), {"103", "101"});
        fx.exec("INSERT INTO qn_GUESTS (GuestNo, GuestSurname) VALUES ('QN-000001', 'Smith')");
        // Without a condition this reaches all reservations stored so far. It runs before
        // RV-000002 is added, so that one stays without a guest.
        fx.exec("UPDATE qn_RESERVA SET ResvGuestNoFK = 'QN-000001'");
        storeStay(fx, "RV-000002", "Cancelled", kFirst, kFirst.addDays(2), {"101"});
        forms->resv->findChild<QLineEdit*>("edtResNo")->setText("RV-000001");
        LoadResvRoomAllocGrid();
        TCustomADODataSet& rooms = fx.mod->ADORoomAllocDataSet;
        QCOMPARE(rooms.RecordCount(), 2);
        // The column is looked up by name and its index checked before it is used to read the
        // rows.
        const int room = rooms.FieldIndex("AllocRoomNo");
        QVERIFY(room >= 0);
        QCOMPARE(rooms.Value(0, room).toString(), QString("101"));
        QCOMPARE(rooms.Value(1, room).toString(), QString("103"));
        QCOMPARE(rooms.FieldByName("RoomTypeDesc").AsString(), QString("Double"));

        auto summary = std::make_unique<QWidget>();
        summary->setObjectName("frmBookSummary");
        (new TDataGrid(summary.get()))->setObjectName("grdRoomSummary");
        (new QLabel(summary.get()))->setObjectName("lblTotal");
        AllocRecRoomNo = "101";
        LoadRoomSummaryGrid();
        // Two reservations have room 101, but the cancelled one is not counted.
        QCOMPARE(summary->findChild<QLabel*>("lblTotal")->text(), QString("1"));
        AllocRecRoomNo = "102";
        LoadRoomSummaryGrid();
        QCOMPARE(summary->findChild<QLabel*>("lblTotal")->text(), QString("0"));

        // Billing selects by a different pair of globals, and the result comes back in the
        // CurAlloc ones.
        SelectedResvNo = "RV-000001";
        SelBillRoomNo = "103";
        ReadRoomAllocation();
        QCOMPARE(CurAllocRoomNo, QString("103"));
        QCOMPARE(CurAllocPersons, 2);
        // Two adults at 100 give 200: the amount for one night, although the stay has two.
        QCOMPARE(CurAllocTotal, 200.0);
    }

    // --- Each writer of a stay's rooms stores the stay's totals, counted from its rooms as stored ---
    // RV-000001 holds rooms 101 and 102 for nights 0 to 3, 2 adults at 100.00 in each; its stored
    // totals are none yet.
    void writersStoreTheStayTotalsWithTheirRooms_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("nights");
        QTest::addColumn<int>("adults");
        QTest::addColumn<int>("children");
        QTest::addColumn<double>("total");
        // The form's room: 2 adults at 500.00 and a child at 250.00.
        QTest::newRow("room 103 allocated") << "insert" << 3 << 6 << 1 << 3 * (200.0 + 200 + 1000 + 250);
        // The whole stay moves and is counted anew: three rooms bring 200 + 200 + 1250 = 1650 a
        // night, so 3300 for two nights.
        QTest::newRow("room 103 allocated for new nights") << "move" << 2 << 6 << 1 << 2 * (200.0 + 200 + 1000 + 250);
        // Room 101 now has two adults at 500 and a child at 250, while 102 keeps its 200: 1450 a
        // night, 4350 for three.
        QTest::newRow("room 101's rates changed") << "update" << 3 << 4 << 1 << 3 * (1000.0 + 250 + 200);
        // Only room 102 is left, so the totals drop to 2 adults and 600.
        QTest::newRow("room 101 removed") << "delete" << 3 << 2 << 0 << 3 * 200.0;
        QTest::newRow("period of four nights") << "period" << 4 << 4 << 0 << 4 * 400.0;
    }
    void writersStoreTheStayTotalsWithTheirRooms()
    {
        QFETCH(QString, writer);
        QFETCH(int, nights);
        QFETCH(int, adults);
        QFETCH(int, children);
        QFETCH(double, total);
        storeStay(fx, "RV-000001", "Confirmed", kFirst, kFirst.addDays(3), {"101", "102"});
        // Moving starts on day 10 and the period change on day 1. The other writers keep the
        // stored arrival.
        const QDate arrive = writer == "move" ? kFirst.addDays(10) : writer == "period" ? kFirst.addDays(1) : kFirst;
        forms->fill("RV-000001", writer == "update" ? "101" : "103", arrive, arrive.addDays(nights));
        TMessageScript script;
        bool done = false;
        if (writer == "insert" || writer == "move") {
            InsertRoomAlloc();
            done = RoomAllocatedOk;
        } else if (writer == "update") {
            UpdateRoomAlloc();
            done = RoomAllocUpdatedOk;
        } else if (writer == "delete") {
            SelAllocResvNo = "RV-000001";
            SelAllocRoomNo = "101";
            DeleteRoomAlloc();
            // Removal is judged by the table: one of the two rooms must be left.
            done = fx.count("QN_ROOMALLOC") == 1;
        } else {
            // The period change reads its dates from globals, while the reservation number still
            // comes from the form filled above.
            RoomAllocMode = "ChangePeriod";
            AuditTxnDesc = "Changed booking period";
            PeriodArrivalDate = arrive;
            PeriodDepartDate = arrive.addDays(nights);
            UpdateReservationPeriod();
            done = ResvUpdatedOk;
        }
        QVERIFY(done);
        QCOMPARE(script.Texts(), QStringList());
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), arrive);
        QCOMPARE(r["resvdatedepart"].toDateTime().date(), arrive.addDays(nights));
        QCOMPARE(r["resvtotalnights"].toInt(), nights);
        QCOMPARE(r["resvadults"].toInt(), adults);
        QCOMPARE(r["resvchild"].toInt(), children);
        // Bed nights count persons times nights: with room 103 added, (6 + 1) x 3 = 21.
        QCOMPARE(r["resvbednights"].toInt(), (adults + children) * nights);
        QCOMPARE(r["resvtotal"].toDouble(), total);
        QCOMPARE(r["resvshiftclerk"].toString(), QString("U1"));
        QCOMPARE(r["resvshiftclerkname"].toString(), QString("Thandi"));
        // One audit row for the action, however many rooms it touches.
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
    }

    // --- Changing the period of a reservation: every room moves or none ---
    void periodChangeMovesEveryRoomOrNone_data()
    {
        QTest::addColumn<int>("arrive");
        QTest::addColumn<int>("depart");
        QTest::addColumn<QString>("clash");
        // Days 1 to 3 lie inside the stay's own nights, which must not count as a clash with
        // itself.
        QTest::newRow("within its own nights") << 1 << 3 << "";
        // Departing on day 5, when the other booking arrives, shares no night with it.
        QTest::newRow("up to the other booking's arrival") << 0 << 5 << "";
        // One day more takes in night 5, which RV-000002 has in room 102.
        QTest::newRow("extended into the other booking") << 0 << 6 << "102";
        QTest::newRow("moved across it") << 4 << 7 << "102";
    }
    void periodChangeMovesEveryRoomOrNone()
    {
        QFETCH(int, arrive);
        QFETCH(int, depart);
        QFETCH(QString, clash);
        storeStay(fx, "RV-000001", "Confirmed", kFirst, kFirst.addDays(3), {"101", "102"});
        storeStay(fx, "RV-000002", "Confirmed", kFirst.addDays(5), kFirst.addDays(8), {"102"});
        forms->resv->findChild<QLineEdit*>("edtResNo")->setText("RV-000001");
        forms->set("edtTotalNights", QString::number(depart - arrive));
        RoomAllocMode = "ChangePeriod";
        AuditTxnDesc = "Changed booking period";
        PeriodArrivalDate = kFirst.addDays(arrive);
        PeriodDepartDate = kFirst.addDays(depart);
        AllocTotalAdults = 4;
        AllocTotalChildren = 0;
        AllocAdultAmount = 200;
        AllocChildAmount = 0;
        TMessageScript script;
        UpdateReservationPeriod();
        QCOMPARE(ResvUpdatedOk, clash.isEmpty());
        const QVariantMap r = fx.row("SELECT ResvDateArrive, ResvDateDepart FROM qn_RESERVA WHERE ResvNo = 'RV-000001'");
        // Room 101 is free in all rows, but a clash on 102 alone leaves the whole stay on its old
        // dates.
        QCOMPARE(r["resvdatearrive"].toDateTime().date(), clash.isEmpty() ? PeriodArrivalDate : kFirst);
        QCOMPARE(r["resvdatedepart"].toDateTime().date(), clash.isEmpty() ? PeriodDepartDate : kFirst.addDays(3));
        QCOMPARE(script.Texts(), clash.isEmpty() ? QStringList() : QStringList{RoomClashText(clash)});
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), clash.isEmpty() ? 1 : 0);
        RoomAllocMode.clear();
    }

    // --- Two desks racing for the same few rooms ---
    void twoDesksNeverHoldOneRoomTwice()
    {
        // The race has rooms of its own, with no stays in them. Their type was stored by init().
        for (const QString& r : kRaceRooms)
            fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK) VALUES (:P, '{RT-1}')", {{"P", r}});
        // One transaction covers the 2000 inserts. It has to be committed before the second desk
        // starts, because that desk reads through another connection.
        fx.conn().BeginTrans();
        for (const char* prefix : {"A", "B"})
            for (int i = 0; i < kAttempts; ++i)
                fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus) VALUES (:P, 'Confirmed')",
                        {{"P", QString("%1%2").arg(prefix).arg(i, 5, 10, QChar('0'))}});
        fx.conn().CommitTrans();
        QProcess desk;
        // The other process opens the same database from these connection settings. From here on
        // both desks allocate at the same time.
        StartSecondDesk(desk, fx.db->ConnectionPairs());
        QString mine;
        {
            // The stream lives only in this block, so it is finished before the string is read.
            QTextStream out(&mine);
            raceForRooms(*forms, "A", 4242, out);
        }
        // Waits up to four minutes for the other desk, whose output is complete only after it has
        // ended.
        QVERIFY(desk.waitForFinished(240000));
        QCOMPARE(desk.exitCode(), 0);
        const QStringList outcomes = mine.split('\n', Qt::SkipEmptyParts)
                                     + QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Each attempt must have left one line, so a lost or empty outcome shows up here.
        QCOMPARE(outcomes.size(), 2 * kAttempts);
        const int allocated = outcomes.count("ok");
        QStringList refusals = outcomes;
        refusals.removeAll("ok");
        // The only refusal accepted is the clash message for a race room. A lock or database
        // error, or two messages for one attempt, fails the test.
        for (const QString& text : refusals)
            QVERIFY2(text.startsWith("Room 20") && text.endsWith(" is already booked for those nights.") && !text.contains('|'),
                     qPrintable(text));
        QVERIFY(allocated > 0 && !refusals.isEmpty());
        // The rows must match the reported successes: none lost after an "ok", none stored behind
        // a refusal.
        QCOMPARE(fx.count("QN_ROOMALLOC"), allocated);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Allocated Room to Resv'"), allocated);
        // Pairs the allocations of one room, each pair once because of the comparison of numbers.
        // Two stays share a night when each arrives before the other departs: days 1 to 4 and 4 to
        // 6 do not, since 4 is not less than 4. No pair may be left.
        QCOMPARE(fx.count("QN_ROOMALLOC a1 INNER JOIN qn_RESERVA r1 ON r1.ResvNo = a1.AllocResvNo "
                          "INNER JOIN QN_ROOMALLOC a2 ON a2.AllocRoomNo = a1.AllocRoomNo AND a2.AllocResvNo < a1.AllocResvNo "
                          "INNER JOIN qn_RESERVA r2 ON r2.ResvNo = a2.AllocResvNo "
                          "WHERE r1.ResvDateArrive < r2.ResvDateDepart AND r2.ResvDateArrive < r1.ResvDateDepart"),
                 0);
    }
};

int main(int argc, char** argv)
{
    // The race test starts this same program as its second desk. The switch is handled before
    // QtTest, which does not know it, reads the arguments.
    if (argc == 3 && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestRoomAlloc test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_roomalloc.moc"
