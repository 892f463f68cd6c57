// Rooms of reservations: the occupancy of a window, the one clash check, the allocation writers
// and the fetches and grids over QN_ROOMALLOC.
#include "RoomAllocation.h"

#include "AuditTrail.h"
#include "Connection.h"
#include "DataGrid.h"
#include "Engine.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StatusLine.h"
#include "TLGlobal.h"
#include "Transaction.h"

#include <QLabel>

// These globals are the hand-over between the forms and this unit. InsertRoomAlloc takes the bed
// type, bed number, floor and original rates from the AllocRec values at the moment it runs, so
// they must be filled before the call.
QString AllocRecResvNo;
// The room LoadRoomSummaryGrid filters by; the insert and the rate change take their room from the
// allocation form's edtRoomNo instead.
QString AllocRecRoomNo;
// Stamped on the row by both the insert and the rate change, through stampValues.
QString AllocRecRateInd;
QString AllocRecBedType;
QString AllocRecBedNo;
QString AllocRecFloorNo;
// Written by the insert alone. UpdateRoomAlloc leaves the two origin columns as they are, so they
// still show the rates given at allocation after later rate changes.
double AllocRecAdultRateOrig = 0;
double AllocRecChildRateOrig = 0;
// Written by SetRoomKeyIssued and SetRoomKeyReturned; an invalid value stores NULL and so clears
// the date.
QDateTime KeyIssuedDate;
QDateTime KeyReturnedDate;
// Outcome of the last insert: empty when no clash was found, else the room that stopped it. That
// can be a room the reservation already holds, not just the new one.
QString RoomClashRoomNo;
QString SelAllocOccupantName;
int SelAllocAdults = 0;
double SelAllocAdultRate = 0;
int SelAllocChildren = 0;
double SelAllocChildRate = 0;
QString SelAllocRateInd;

namespace {

const QString kAllocForm = QStringLiteral("frmQuendleRoomAlloc");
const QString kResvForm = QStringLiteral("frmNewReservation");

// Returns the control's text untrimmed; callers that need a key or a number trim it themselves.
QString allocText(const char* control)
{
    return FormEditText(kAllocForm, QLatin1String(control));
}

// The writers read the status before they open their unit and hand it to the audit row, so no form
// control is consulted for it inside the transaction.
QString resvStatusText()
{
    return FormComboText(kResvForm, QStringLiteral("cboResStatus")).trimmed();
}

// A null or unreadable value gives an invalid QDate, which daysTo counts as a distance of 0.
QDate dateOf(const QVariant& v)
{
    return v.toDateTime().date();
}

// "(:PRoom0, :PRoom1, ...)" with its values.
QString roomList(const QStringList& rooms, TParamValues& params)
{
    // Appends to params, so values the caller has already put there stay. The room numbers are
    // bound rather than pasted into the SQL. An empty list would give "()", so both callers return
    // earlier when they have no rooms.
    QStringList names;
    for (int i = 0; i < rooms.size(); ++i) {
        names << QStringLiteral(":PRoom%1").arg(i);
        params.append({QStringLiteral("PRoom%1").arg(i), rooms[i].trimmed()});
    }
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Refreshes the reservation form's room grid after a write. A closed dataset is left closed: the
// grid has not been loaded, and there is nothing to refresh.
void requeryResvRooms()
{
    if (dm().ADORoomAllocDataSet.Active())
        dm().ADORoomAllocDataSet.Requery();
}

// What the insert and the rate change take from the two forms; the audit context is set from it.
struct TAllocInput {
    // True only when both the reservation and the room number were located. The writers must
    // return at once when it is false, because the other members and the audit context were not
    // filled.
    bool Keyed = false;
    QString ResvNo, RoomNo;
    int Adults = 0, Children = 0;
    double AdultRate = 0, ChildRate = 0; // 0 for a rate without persons
    QDate Arrive, Depart;
};

// The moment, clerk, gender and rate kind an insert and a rate change stamp on the row.
TParamValues stampValues(const QString& momentParam)
{
    // The moment's parameter name is passed in because the insert and the update spell it
    // differently in their SQL. Both call this after readAllocForm, which has run MakeTimeText by
    // the time TimeHHMM is read here.
    return {{momentParam, Now()},
            {QStringLiteral("PAllocShiftPeriod"), Now()},
            {QStringLiteral("PAllocShiftClerk"), EnteredShiftUserId},
            {QStringLiteral("PAllocShiftClerkName"), AuditShiftUserName},
            {QStringLiteral("PAllocShiftPeriodStr"), TimeHHMM},
            {QStringLiteral("PAllocGender"), FormComboText(kAllocForm, QStringLiteral("cboRoomAllocGender"))},
            {QStringLiteral("PAllocRateInd"), AllocRecRateInd}};
}

// Collects the form's input for InsertRoomAlloc and UpdateRoomAlloc and, as a side effect, sets
// AuditDocNo, AuditRoomNo, AuditGuestName and AuditAmount. With a missing key it returns before
// touching any of them.
TAllocInput readAllocForm()
{
    TAllocInput in;
    in.ResvNo = FormEditText(kResvForm, QStringLiteral("edtResNo")).trimmed();
    in.RoomNo = allocText("edtRoomNo").trimmed();
    if (!KeyLocated(in.ResvNo, QStringLiteral("Reservation number")) || !KeyLocated(in.RoomNo, QStringLiteral("Room number")))
        return in;
    in.Keyed = true;
    // toInt gives 0 for empty or non-numeric text, and a count of 0 then forces the matching rate
    // to 0 below, whatever the rate box shows.
    in.Adults = allocText("edtAdult").trimmed().toInt();
    in.Children = allocText("edtChildren").trimmed().toInt();
    in.AdultRate = in.Adults != 0 ? RoundMoney(FormEditValue(kAllocForm, QStringLiteral("edtAdultRate"))) : 0.0;
    in.ChildRate = in.Children != 0 ? RoundMoney(FormEditValue(kAllocForm, QStringLiteral("edtChildRate"))) : 0.0;
    in.Arrive = FormDate(kAllocForm, QStringLiteral("dteArrivalDate"));
    in.Depart = FormDate(kAllocForm, QStringLiteral("dteDepartDate"));
    // The amount set below is nights x the room's nightly worth: 3 nights, 2 adults at 50 and 1
    // child at 20 give 3 x 120 = 360. A departure on or before the arrival counts as 0 nights, so
    // the amount is 0 and not negative.
    AuditDocNo = in.ResvNo;
    AuditRoomNo = in.RoomNo;
    AuditGuestName = allocText("edtGuestName").trimmed();
    // The audit row carries what the room is worth for the stay.
    AuditAmount = RoundMoney(std::max<qint64>(0, in.Arrive.daysTo(in.Depart))
                             * (in.Adults * in.AdultRate + in.Children * in.ChildRate));
    MakeTimeText();
    return in;
}

} // namespace

// --- Occupancy ---

const TRoomStay* TOccupancy::At(int roomRow, int night) const
{
    // The night must be checked apart from the room: with 7 nights, night 7 of row 2 would
    // otherwise land on night 0 of row 3.
    if (roomRow < 0 || roomRow >= Rooms.size() || night < 0 || night >= Nights)
        return nullptr;
    // The cells are one flat list, room after room: with 7 nights, row 2 and night 3 are cell 17.
    // The default -1 covers cells that were not sized yet. The pointer returned points into Stays,
    // so it must not be kept across a change of Stays.
    const int i = cells_.value(roomRow * Nights + night, -1);
    return i < 0 ? nullptr : &Stays[i];
}

// A night is free when no stay holds it or when the holder is resvNo itself, so a reservation does
// not clash with its own rooms. With an empty resvNo each held night counts as taken.
bool TOccupancy::FreeFor(int roomRow, int night, const QString& resvNo) const
{
    const TRoomStay* s = At(roomRow, night);
    return !s || (!resvNo.isEmpty() && s->ResvNo == resvNo.trimmed());
}

bool TOccupancy::RunFree(int roomRow, const QDate& arrive, const QDate& depart, const QString& resvNo) const
{
    if (roomRow < 0 || roomRow >= Rooms.size())
        return true; // a room without a row holds nothing here
    // Only the part of the stay inside the window is checked; nights outside it are unknown here
    // and do not count against the room. With First 1 May and 10 nights, a stay from 29 April to 3
    // May checks nights 0 and 1. The departure day is not a night, so another stay may arrive on
    // it.
    const int from = std::max<qint64>(0, First.daysTo(arrive));
    const int to = std::min<qint64>(Nights, First.daysTo(depart));
    for (int n = from; n < to; ++n)
        if (!FreeFor(roomRow, n, resvNo))
            return false;
    return true;
}

// Marks one night of one room with an index into Stays, or -1 for free. A night held twice keeps
// the last index written.
void TOccupancy::Hold(int roomRow, int night, int stay)
{
    // A size that does not match wipes the marks made so far, so Rooms and Nights must be final
    // before the first stay is held.
    if (cells_.size() != Rooms.size() * Nights)
        cells_.fill(-1, Rooms.size() * Nights);
    // Sizing an empty window (no rooms or no nights) holds nothing.
    if (roomRow >= 0 && night >= 0 && roomRow < Rooms.size() && night < Nights)
        cells_[roomRow * Nights + night] = stay;
}

// Reads the window's stays on the caller's query and lays them out as rooms x nights. It opens no
// transaction and catches nothing: FetchOccupancy wraps it for display, while LockedRoomClash
// calls it inside a writer's unit, where an error has to reach that unit.
TOccupancy ReadOccupancy(TCustomADODataSet& q, const TOccupancyQuery& ask)
{
    TOccupancy occ;
    occ.First = ask.First;
    // A longer request is cut here without notice, which is why LockedRoomClash walks a long stay
    // in several windows. A negative count becomes 0.
    occ.Nights = std::clamp(ask.Nights, 0, kOccupancyMaxNights);
    for (const QString& r : ask.Rooms)
        occ.Rooms << r.trimmed();
    // The room list is read only when the caller named no rooms. Rooms given together with
    // AllRooms keep their own order and number of rows.
    if (ask.AllRooms && occ.Rooms.isEmpty()) {
        q.Close();
        q.SetSQL(QStringLiteral("SELECT RoomNo FROM QN_ROOMS ORDER BY RoomNo"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            occ.Rooms << q.Value(q.RecNo(), 0).toString().trimmed();
        q.Close();
    }
    occ.Hold(0, 0, -1); // sizes the cells
    // The cells are already sized and free at this point, so At finds no stay in the result.
    // Returning here also keeps an empty room list from reaching the SQL.
    if (occ.Nights == 0 || occ.Rooms.isEmpty() || !occ.First.isValid())
        return occ;

    // PEnd is the first day after the window. A stay overlaps when it arrives before PEnd and
    // departs after PStart: for 5 nights from 10 June PEnd is 15 June, so a stay arriving on the
    // 15th or departing on the 10th stays out, while one departing on the 11th holds the night of
    // the 10th.
    TParamValues params = {{QStringLiteral("PStart"), occ.First},
                           {QStringLiteral("PEnd"), occ.First.addDays(occ.Nights)},
                           {QStringLiteral("PProv"), StatusProvisional},
                           {QStringLiteral("PConf"), StatusConfirmed},
                           {QStringLiteral("PChkIn"), StatusCheckedIn}};
    QString statuses = QStringLiteral(":PProv, :PConf, :PChkIn");
    // The placeholder and its value are added together; a parameter bound without its name in the
    // SQL, or the reverse, would not match.
    if (ask.WithCheckedOut) {
        statuses += QStringLiteral(", :PChkOut");
        params.append({QStringLiteral("PChkOut"), StatusCheckedOut});
    }
    QString sql = QStringLiteral("SELECT a.AllocRoomNo, r.ResvNo, r.ResvStatus, r.ResvDateArrive, r.ResvDateDepart "
                                 "FROM QN_ROOMALLOC a INNER JOIN qn_RESERVA r ON r.ResvNo = a.AllocResvNo WHERE ");
    if (ask.WithCheckedOut) {
        // The checked-out stays are most of the years: the window's are found by the departure's
        // index (a range closed at the far end, as SQLite's planner takes it), and the status is
        // compared where no index reads it, so no engine starts from every checked-out stay.
        sql += QStringLiteral("r.ResvNo IN (SELECT d.ResvNo FROM qn_RESERVA d WHERE d.ResvDateDepart > :PStart "
                              "AND d.ResvDateDepart <= :PLast) AND COALESCE(r.ResvStatus, '') IN (")
               + statuses + QStringLiteral(") AND r.ResvDateArrive < :PEnd");
        // Bound in this branch alone, since the other form of the query has no :PLast.
        params.append({QStringLiteral("PLast"), QDate(9999, 12, 31)});
    } else {
        sql += QStringLiteral("r.ResvStatus IN (") + statuses
               + QStringLiteral(") AND r.ResvDateArrive < :PEnd AND r.ResvDateDepart > :PStart");
    }
    // A whole hotel's rows are cheaper read and dropped than matched against a long list.
    if (!ask.AllRooms)
        sql += QStringLiteral(" AND a.AllocRoomNo IN ") + roomList(occ.Rooms, params);
    // The order decides the order of Stays and, where two stays hold the same night of a room,
    // which one shows: the later arrival is held last and overwrites the earlier one.
    sql += QStringLiteral(" ORDER BY r.ResvDateArrive NULLS FIRST, r.ResvNo");
    q.Close();
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
    q.Open();
    // Maps a room number to its row. Both sides are trimmed, because padding on either one would
    // make the look-up miss and drop the stay. A number listed twice maps to its last row.
    QHash<QString, int> rowOf;
    for (int i = 0; i < occ.Rooms.size(); ++i)
        rowOf.insert(occ.Rooms[i], i);
    // The query gives one row per allocated room, so a reservation with rooms 101 and 102 comes
    // twice. This map lets both rooms share a single entry in Stays.
    QHash<QString, int> stayOf;
    const int room = q.FieldIndex(QStringLiteral("AllocRoomNo")), resv = q.FieldIndex(QStringLiteral("ResvNo")),
              status = q.FieldIndex(QStringLiteral("ResvStatus")), arrive = q.FieldIndex(QStringLiteral("ResvDateArrive")),
              depart = q.FieldIndex(QStringLiteral("ResvDateDepart"));
    for (q.First(); !q.Eof(); q.Next()) {
        // Stored values: a date read as a local time costs a zone look-up, thousands of them a year.
        const int row = rowOf.value(q.StoredValue(q.RecNo(), room).toString().trimmed(), -1);
        // With AllRooms the SQL has no room filter, so rows of rooms that are not in the list
        // arrive here and are dropped.
        if (row < 0)
            continue;
        TRoomStay s{q.StoredValue(q.RecNo(), resv).toString().trimmed(), q.StoredValue(q.RecNo(), status).toString().trimmed(),
                    dateOf(q.StoredValue(q.RecNo(), arrive)), dateOf(q.StoredValue(q.RecNo(), depart))};
        int index = stayOf.value(s.ResvNo, -1);
        if (index < 0) {
            index = occ.Stays.size();
            stayOf.insert(s.ResvNo, index);
            occ.Stays.append(s);
        }
        // Clips the stay to the window. For 5 nights from 10 June, a stay from 8 to 12 June gives
        // from = max(0, -2) = 0 and to = min(5, 2) = 2, so the nights of the 10th and 11th are
        // held. Rows without dates do not get this far: the SQL comparisons fail on NULL.
        const int from = std::max<qint64>(0, occ.First.daysTo(s.Arrive));
        const int to = std::min<qint64>(occ.Nights, occ.First.daysTo(s.Depart));
        for (int n = from; n < to; ++n)
            occ.Hold(row, n, index);
    }
    q.Close();
    return occ;
}

// The guarded way to ReadOccupancy for callers outside a writer: it connects, reads in a Read unit
// and turns a database error into a dialog headed by errorPrefix, followed by an empty occupancy.
TOccupancy FetchOccupancy(TCustomADODataSet& q, const TOccupancyQuery& ask, const QString& errorPrefix)
{
    TADOConnection& conn = *q.Connection;
    // Must be taken before the unit below opens, because from then on the connection is in a
    // transaction in either case.
    const bool joined = conn.InTransaction();
    try {
        EnsureConnected(q);
        // Inside a unit it reads what the unit has written so far, and the unit's frame tells an error.
        TTransaction unit(conn, TTransaction::Read);
        TOccupancy occ = ReadOccupancy(q, ask);
        unit.Commit();
        return occ;
    } catch (const EDatabaseError& e) {
        // Inside someone else's transaction the error must travel on: swallowing it would let the
        // outer unit go on to commit as if the read had succeeded.
        if (joined)
            throw;
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        return {};
    }
}

QString RoomClashText(const QString& roomNo)
{
    return QStringLiteral("Room ") + roomNo.trimmed() + QStringLiteral(" is already booked for those nights.");
}

// The rooms the reservation has in the caller's unit, in no set order, trimmed so they can be
// compared with a trimmed form value. It reuses the caller's query, so a result still open there
// is lost.
QStringList StoredRooms(TCustomADODataSet& q, const QString& resvNo)
{
    q.Close();
    q.SetSQL(QStringLiteral("SELECT AllocRoomNo FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo"));
    q.Parameters.ParamByName(QStringLiteral("PResvNo")).Value = resvNo;
    q.Open();
    QStringList rooms;
    for (q.First(); !q.Eof(); q.Next())
        rooms << q.Value(q.RecNo(), 0).toString().trimmed();
    q.Close();
    return rooms;
}

// Locks the rooms, then looks for a foreign stay on the nights from arrive up to but not including
// depart. Returns the first room found taken, in sorted order, or an empty string. Call it inside
// a write unit after LockStay: the locks last only as long as that transaction, and the
// reservation's row comes before the room rows.
QString LockedRoomClash(TCustomADODataSet& q, const QStringList& rooms, const QDate& arrive, const QDate& depart,
                        const QString& exceptResvNo)
{
    // Without rooms or without at least one night there is nothing to clash with, and no lock is
    // taken.
    if (rooms.isEmpty() || !arrive.isValid() || !depart.isValid() || depart <= arrive)
        return {};
    QStringList sorted = rooms;
    std::sort(sorted.begin(), sorted.end());
    // An engine without a row-lock clause returns an empty text here and skips the step; the check
    // below runs either way.
    if (const QString lock = Engine::LockRows(q.Connection->Backend()); !lock.isEmpty()) {
        // In one order on every desk, so two desks locking overlapping rooms never dead-lock.
        TParamValues params;
        const QString list = roomList(sorted, params);
        q.Close();
        q.SetSQL(QStringLiteral("SELECT RoomNo FROM QN_ROOMS WHERE RoomNo IN ") + list + QStringLiteral(" ORDER BY RoomNo") + lock);
        for (const auto& [name, value] : params)
            q.Parameters.ParamByName(name).Value = value;
        // The rows themselves are not needed. Running the select takes the locks, and closing the
        // result does not give them up: they stay until the transaction ends.
        q.Open();
        q.Close();
    }
    TOccupancyQuery ask;
    ask.First = arrive;
    ask.Nights = std::min<qint64>(arrive.daysTo(depart), kOccupancyMaxNights);
    ask.Rooms = sorted;
    // Stays longer than the calendar are checked window by window.
    for (QDate from = arrive; from < depart; from = from.addDays(kOccupancyMaxNights)) {
        // A stay of kOccupancyMaxNights + 5 nights is read as two windows, the second 5 nights
        // long. Windows meet without overlap, because the step equals the largest window.
        ask.First = from;
        ask.Nights = std::min<qint64>(from.daysTo(depart), kOccupancyMaxNights);
        // Must follow the lock. Read before it, a room could be taken by another desk between this
        // check and the caller's insert.
        const TOccupancy occ = ReadOccupancy(q, ask);
        for (int r = 0; r < occ.Rooms.size(); ++r)
            for (int n = 0; n < occ.Nights; ++n)
                if (!occ.FreeFor(r, n, exceptResvNo))
                    return occ.Rooms[r];
    }
    return {};
}

// --- Writers ---

void InsertRoomAlloc()
{
    // The results are reset before the form is read, so an early return for a missing key does not
    // leave the previous call's outcome standing.
    AuditAmount = 0;
    RoomAllocatedOk = false;
    RoomClashRoomNo.clear();
    const TAllocInput in = readAllocForm();
    if (!in.Keyed)
        return;
    const QString& resvNo = in.ResvNo;
    const QString& roomNo = in.RoomNo;
    const QDate& arrive = in.Arrive;
    const QDate& depart = in.Depart;
    const QString status = resvStatusText();
    // AuditGuestName was filled from the form by readAllocForm just before, so the row and its
    // audit entry carry the same guest. The names here must match the placeholders of the INSERT
    // below.
    TParamValues values = {{"PAllocResvNo", resvNo},
                                 {"PAllocRoomNo", roomNo},
                                 {"PAllocRateIdFK", FormEditText(kAllocForm, QStringLiteral("lblRatesDesc"))},
                                 {"PAllocRateAdult", in.AdultRate},
                                 {"PAllocRateChild", in.ChildRate},
                                 {"PAllocGuestName", AuditGuestName},
                                 {"PAllocNoAdults", in.Adults},
                                 {"PAllocNoChild", in.Children},
                                 {"PAllocRateAdultOrigin", AllocRecAdultRateOrig},
                                 {"PAllocRateChildOrigin", AllocRecChildRateOrig},
                                 {"PAllocBedType", AllocRecBedType},
                                 {"PAllocBedNo", AllocRecBedNo},
                                 {"PAllocFloorNo", AllocRecFloorNo}};
    values += stampValues(QStringLiteral("PAllocDateTime"));
    // Carries a refusal out of the unit. It is shown only afterwards, because a dialog inside
    // would keep the reservation and room rows locked until somebody answers it.
    QString refusal;
    const bool committed = RunWriteUnit(dm().RoomAllocQuery, QStringLiteral("Problem by Room allocation. Details: "),
                                        [&](TCustomADODataSet& q) {
        // The reservation's row first, then the room: every writer takes them in this order.
        if (!LockStay(q, resvNo).Found) {
            refusal = KeyNotFoundText(QStringLiteral("Reservation ") + resvNo);
            return TUnitReport{QString(), -1, false};
        }
        // The reservation's own rooms have to be compared by hand: LockedRoomClash passes over
        // stays of resvNo, so it would report a room this reservation already has as free.
        const QStringList rooms = StoredRooms(q, resvNo);
        // Every room's nights follow the reservation's period, which this unit stores with the
        // room: the new room and the rooms it has are checked against the new nights only.
        if (rooms.contains(roomNo))
            RoomClashRoomNo = roomNo;
        else
            RoomClashRoomNo = LockedRoomClash(q, rooms + QStringList{roomNo}, arrive, depart, resvNo);
        // Either a repeated room or a clash ends the unit here, before anything is written. The
        // report's text stays empty, since the refusal dialog does the telling.
        if (!RoomClashRoomNo.isEmpty()) {
            refusal = RoomClashText(RoomClashRoomNo);
            return TUnitReport{QString(), -1, false};
        }
        const int rows = ExecBound(q,
                                   QStringLiteral("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocRateIdFK, AllocRateAdult, "
                                                  "AllocRateChild, AllocGuestName, AllocNoAdults, AllocNoChild, AllocRateAdultOrigin, "
                                                  "AllocRateChildOrigin, AllocDateTime, AllocShiftPeriod, AllocShiftClerk, "
                                                  "AllocShiftClerkName, AllocShiftPeriodStr, AllocGender, AllocRateInd, AllocBedType, "
                                                  "AllocBedNo, AllocFloorNo) VALUES (:PAllocResvNo, :PAllocRoomNo, :PAllocRateIdFK, "
                                                  ":PAllocRateAdult, :PAllocRateChild, :PAllocGuestName, :PAllocNoAdults, :PAllocNoChild, "
                                                  ":PAllocRateAdultOrigin, :PAllocRateChildOrigin, :PAllocDateTime, :PAllocShiftPeriod, "
                                                  ":PAllocShiftClerk, :PAllocShiftClerkName, :PAllocShiftPeriodStr, :PAllocGender, "
                                                  ":PAllocRateInd, :PAllocBedType, :PAllocBedNo, :PAllocFloorNo)"),
                                   values);
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Room allocation - Duplicate room selected. "), 0, false};
        // The period and the stay's totals are stored with the room, so no other desk sees the
        // reservation's rooms free on their new nights, or holding their old ones, and no invoice
        // finds the room without its worth in the total.
        const TStayTotals stay = StoreStayTotals(q, resvNo, arrive, depart);
        // The order matters: the audit row is built while AuditAmount still holds this room's
        // worth, and the next line replaces it with the whole stay's total. A room worth 360 added
        // to a stay of 200 is audited with 360, and AuditAmount ends at 560.
        WriteAuditRow(q, AuditRowFromContext(QStringLiteral("Allocated Room to Resv"), resvNo, status));
        AuditAmount = stay.Total;
        return TUnitReport{QStringLiteral("Success - Room ") + allocText("edtRoomNo") + QStringLiteral(" allocated."), 0};
    });
    if (!refusal.isEmpty())
        MessageDlg(refusal, mtWarning, mbOK);
    RoomAllocatedOk = committed;
    // Done after a refusal or failure as well, so the grid shows what is stored now, including
    // changes by other desks.
    requeryResvRooms();
}

// Changes rates, persons, guest and rate kind of one allocated room, found by reservation and room
// number. The room, the bed details and the period stay as stored; the form's dates serve only the
// audit amount.
void UpdateRoomAlloc()
{
    RoomAllocUpdatedOk = false;
    const TAllocInput in = readAllocForm();
    if (!in.Keyed)
        return;
    const QString& resvNo = in.ResvNo;
    const QString& roomNo = in.RoomNo;
    const QString status = resvStatusText();
    TParamValues values = {{"PAllocRateAdult", in.AdultRate},
                                 {"PAllocRateChild", in.ChildRate},
                                 {"PAllocNoAdults", in.Adults},
                                 {"PAllocNoChild", in.Children},
                                 {"PAllocGuestName", AuditGuestName},
                                 {"PAllocRateIdFK", FormEditText(kAllocForm, QStringLiteral("lblRatesDesc"))},
                                 {"PAllocRoomNo", roomNo},
                                 {"PAllocResvNo", resvNo}};
    // The name follows the spelling in the UPDATE below; change one and the other has to change
    // too.
    values += stampValues(QStringLiteral("PAllocDateTme"));
    RoomAllocUpdatedOk = RunWriteUnit(dm().RoomAllocQuery, QStringLiteral("Problem by Room allocation update. Details: "),
                                      [&](TCustomADODataSet& q) {
        // Takes the reservation's row before the room's, in the same order as the insert, and
        // keeps the stored period, which StoreStayTotals needs further down.
        const TStayPeriod stay = LockStay(q, resvNo);
        const int rows = ExecBound(q,
                                   QStringLiteral("UPDATE QN_ROOMALLOC SET AllocRateAdult = :PAllocRateAdult, AllocRateChild = :PAllocRateChild, "
                                                  "AllocNoAdults = :PAllocNoAdults, AllocNoChild = :PAllocNoChild, "
                                                  "AllocGuestName = :PAllocGuestName, AllocRateIdFK = :PAllocRateIdFK, "
                                                  "AllocDateTime = :PAllocDateTme, AllocShiftPeriod = :PAllocShiftPeriod, "
                                                  "AllocShiftClerk = :PAllocShiftClerk, AllocShiftClerkName = :PAllocShiftClerkName, "
                                                  "AllocShiftPeriodStr = :PAllocShiftPeriodStr, AllocGender = :PAllocGender, "
                                                  "AllocRateInd = :PAllocRateInd WHERE AllocRoomNo = :PAllocRoomNo AND AllocResvNo = :PAllocResvNo"),
                                   values);
        // No row matches when, for example, another desk has removed the room in the meantime. The
        // unit ends without an audit row or new totals, and RoomAllocUpdatedOk stays false.
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Room allocation update failed .. RETRY. "), -1, false};
        // Written before AuditAmount is replaced below, so it carries the changed room's worth and
        // not the stay's total.
        WriteAuditRow(q, AuditRowFromContext(QStringLiteral("Room rate changed"), resvNo, status));
        // The stay keeps its nights; its total follows the new rates.
        AuditAmount = StoreStayTotals(q, resvNo, stay.Arrive, stay.Depart).Total;
        return TUnitReport{QStringLiteral("Success - Room ") + allocText("edtRoomNo") + QStringLiteral("rate was updated."), 0};
    });
    requeryResvRooms();
}

// Removes the room picked in the grid. The keys come from the SelAlloc globals, not from the
// allocation form, so the audit context that readAllocForm sets elsewhere is filled here by hand.
void DeleteRoomAlloc()
{
    const QString resvNo = SelAllocResvNo.trimmed();
    const QString roomNo = SelAllocRoomNo.trimmed();
    if (!KeyLocated(resvNo, QStringLiteral("Reservation number")) || !KeyLocated(roomNo, QStringLiteral("Room number")))
        return;
    AuditDocNo = SelAllocResvNo;
    AuditRoomNo = SelAllocRoomNo;
    AuditGuestName = SelAllocGuestName;
    const QString status = resvStatusText();
    RunWriteUnit(dm().RoomAllocQuery, QStringLiteral("Delete Problem Details: "), [&](TCustomADODataSet& q) {
        // Locked first, as in the other writers; the period read here is stored again unchanged
        // with the new totals.
        const TStayPeriod stay = LockStay(q, resvNo);
        const int rows = ExecBound(q, QStringLiteral("DELETE FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo AND AllocRoomNo = :PRoomNo"),
                                   {{"PResvNo", resvNo}, {"PRoomNo", roomNo}});
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Failure - retry delete action"), -1, false};
        WriteAuditRow(q, AuditRowFromContext(QStringLiteral("Room deleted from Resv"), AuditDocNo, status));
        // Runs after the DELETE because the totals are counted from the rooms still stored. Two
        // rooms worth 120 and 80 a night over 3 nights make 600; with the second one gone, 360
        // remains.
        AuditAmount = StoreStayTotals(q, resvNo, stay.Arrive, stay.Depart).Total;
        // Removed while its period is being changed, the reservation's new figures are audited too.
        if (RoomAllocMode == QLatin1String("ChangePeriod")) {
            // Built after the totals are stored, so AuditAmount already holds the remaining stay's
            // total. The room number is cleared because this entry concerns the reservation as a
            // whole.
            TAuditRow row = AuditRowFromContext(QStringLiteral("Update Reservation"), AuditDocNo, status);
            row.RoomNo.clear();
            WriteAuditRow(q, row);
        }
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QStringLiteral(" record affected - Room: ")
                               + SelAllocRoomNo + QStringLiteral(" deleted"),
                           0};
    });
    requeryResvRooms();
}

namespace {

// Shared writer of the two key dates on the picked room. It takes no lock on the reservation,
// since neither the period nor the totals change. The column name is joined into the SQL because a
// name cannot be bound, so pass nothing but a fixed literal, as the two callers do.
void setKeyDate(const char* column, const QDateTime& when, const QString& action, const QString& errorPrefix)
{
    const QString resvNo = SelAllocResvNo.trimmed();
    const QString roomNo = SelAllocRoomNo.trimmed();
    if (!KeyLocated(resvNo, QStringLiteral("Reservation number")) || !KeyLocated(roomNo, QStringLiteral("Room number")))
        return;
    const QString status = resvStatusText();
    // The parameter is named after the column: "AllocDateKeyIssued" gives "SET AllocDateKeyIssued
    // = :PAllocDateKeyIssued".
    const QString col = QLatin1String(column);
    RunWriteUnit(dm().RoomAllocQuery, errorPrefix, [&](TCustomADODataSet& q) {
        const int rows = ExecBound(q,
                                   QStringLiteral("UPDATE QN_ROOMALLOC SET ") + col + QStringLiteral(" = :P") + col
                                       + QStringLiteral(" WHERE (AllocRoomNo = :PAllocRoomNo) AND (AllocResvNo = :PAllocResvNo)"),
                                   {{QStringLiteral("P") + col, when.isValid() ? QVariant(when) : QVariant()},
                                    {"PAllocRoomNo", roomNo},
                                    {"PAllocResvNo", resvNo}});
        // An audit row is written only when an allocation was changed. This function does not fill
        // the audit context, so AuditDocNo and its companions must be set before the call.
        if (rows > 0)
            WriteAuditRow(q, AuditRowFromContext(action, AuditDocNo, status));
        return TUnitReport{};
    });
}

} // namespace

// Stores KeyIssuedDate on the room SelAllocRoomNo of SelAllocResvNo; set all three first.
void SetRoomKeyIssued()
{
    setKeyDate("AllocDateKeyIssued", KeyIssuedDate, QStringLiteral("Room Keys Issued"),
               QStringLiteral("KeyIssued: Problem by Room allocation update. Details: "));
}

// The counterpart for KeyReturnedDate. The issue date on the same row is not touched.
void SetRoomKeyReturned()
{
    setKeyDate("AllocDateKeyReturned", KeyReturnedDate, QStringLiteral("Room Keys Returned"),
               QStringLiteral("Key Returned:  by Room allocation update. Details: "));
}

// --- Fetches ---

bool FetchRoomAllocForSplitBill()
{
    // The result is left in RoomAllocQuery, which the writers above and FetchRoomKeyDates use as
    // well, so read it before calling one of those.
    return RunFetch(dm().RoomAllocQuery,
             QStringLiteral("SELECT AllocRoomNo, AllocRateIdFK, AllocRateAdult, AllocRateChild, AllocNoAdults, AllocNoChild, "
                            "AllocGuestName FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo AND AllocRoomNo = :PRoomNo"),
             {{"PResvNo", CurAllocResvNo}, {"PRoomNo", CurAllocRoomKey}},
             QStringLiteral("Fetching room for split bill problem. Details: "));
}

// Finds the row by the same trimmed keys setKeyDate writes with, so it reads back the dates stored
// there.
bool FetchRoomKeyDates()
{
    return RunFetch(dm().RoomAllocQuery,
             QStringLiteral("SELECT AllocDateKeyIssued, AllocDateKeyReturned FROM QN_ROOMALLOC "
                            "WHERE AllocRoomNo = :PAllocRoomNo AND AllocResvNo = :PAllocResvNo"),
             {{"PAllocRoomNo", SelAllocRoomNo.trimmed()}, {"PAllocResvNo", SelAllocResvNo.trimmed()}},
             QStringLiteral("RESV KeyIssued: Problem fetching Key issue Dates : "));
}

bool FetchResvRoomsForBill()
{
    // Uses RoomsBookedQuery, so a room result still open in RoomAllocQuery is not disturbed.
    return RunFetch(dm().RoomsBookedQuery,
             QStringLiteral("SELECT AllocRoomNo FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo ORDER BY AllocRoomNo"),
             {{"PResvNo", SelectedResvNo.trimmed()}}, QStringLiteral("Problem while fetching Rooms for bill. Details: "));
}

// --- Grids ---

void LoadResvRoomAllocGrid()
{
    // Fills the dataset that requeryResvRooms refreshes after a write. The number is taken from
    // edtResNo at load time, so load again when the form moves to another reservation. The inner
    // joins leave out a room whose number or room type has no matching row.
    BindGrid(dm().ADORoomAllocDataSet, dm().RoomAllocDataSource, FormControl<TDataGrid>(kResvForm, QStringLiteral("grdRoomAlloc")),
             QStringLiteral("SELECT AllocRoomNo, AllocRateIdFK, AllocRateAdult, AllocRateChild, AllocNoAdults, AllocNoChild, "
                            "AllocGuestName, AllocGender, RoomTypeDesc, AllocRateInd, AllocBedType, AllocBedNo, AllocFloorNo, "
                            "AllocDateKeyIssued, AllocDateKeyReturned FROM QN_ROOMALLOC "
                            "INNER JOIN QN_ROOMS ON RoomNo = AllocRoomNo INNER JOIN QN_ROOMTYPE ON RoomTypeIdFK = RoomTypeID "
                            "WHERE AllocResvNo = :PResvNo ORDER BY AllocRoomNo"),
             {{"PResvNo", FormEditText(kResvForm, QStringLiteral("edtResNo"))}});
}

void LoadBillRoomListGrid()
{
    // Filled by SelectedResvNo, not by the reservation form's number; an earlier reservation's
    // rows are closed before the new ones are bound.
    dm().ADOBillRoomListDataSet.Close();
    BindGrid(dm().ADOBillRoomListDataSet, dm().ADOBillRoomListDataSource,
             FormControl<TDataGrid>(QStringLiteral("frmCreateBill"), QStringLiteral("grdGroupList")),
             QStringLiteral("SELECT AllocRoomNo, AllocRateIdFK, AllocRateAdult, AllocRateChild, AllocNoAdults, AllocNoChild, "
                            "AllocGuestName FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo ORDER BY AllocRoomNo"),
             {{"PResvNo", SelectedResvNo.trimmed()}});
}

void LoadRoomSummaryGrid()
{
    const QString form = QStringLiteral("frmBookSummary");
    try {
        dm().ADORoomSummaryDataSet.Close();
        // Stays of the room that are neither cancelled nor checked out, highest number first. A
        // row with a NULL status drops out too, since <> is not true for NULL, and so does a
        // reservation without a matching guest. The persons shown are the whole reservation's, not
        // this room's.
        BindGrid(dm().ADORoomSummaryDataSet, dm().RoomSummaryDataSource, FormControl<TDataGrid>(form, QStringLiteral("grdRoomSummary")),
                 QStringLiteral("SELECT AllocResvNo, AllocRoomNo, ResvAdults, ResvChild, ResvDateArrive, ResvDateDepart, "
                                "GuestSurname, ResvStatus FROM QN_ROOMALLOC INNER JOIN qn_RESERVA ON AllocResvNo = ResvNo "
                                "INNER JOIN qn_GUESTS ON ResvGuestNoFK = GuestNo WHERE AllocRoomNo = :PRoomNo "
                                "AND ResvStatus <> :PCanc AND ResvStatus <> :PChkOut ORDER BY AllocResvNo DESC"),
                 {{"PRoomNo", AllocRecRoomNo.trimmed()}, {"PCanc", StatusCancelled}, {"PChkOut", StatusCheckedOut}});
        // Counted after the bind, from the rows just loaded. When the load throws, this is skipped
        // and the label keeps its former text.
        FormControl<QLabel>(form, QStringLiteral("lblTotal"))->setText(QString::number(dm().ADORoomSummaryDataSet.RecordCount()));
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Failed to get room summary records - retry. Details: ") + e.Message, mtError, mbOK);
    }
}

namespace {

// The allocation form's rates list: ordered otherwise than the rate set-up list, so a dataset of
// its own, owned by the data module.
TCustomADODataSet& ratesOfAllocForm()
{
    const QString name = QStringLiteral("ADOAllocRatesDataSet");
    // Looked up by object name, created on the first call and reused afterwards. The name set
    // below is what makes the next look-up succeed; without it each call would add another
    // dataset.
    auto* d = QnDataMod->findChild<TADODataSet*>(name);
    if (!d) {
        d = new TADODataSet(&dm().ADOConnection, QnDataMod);
        d->setObjectName(name);
    }
    return *d;
}

TDataSource& ratesSourceOfAllocForm()
{
    const QString name = QStringLiteral("AllocRatesDataSource");
    auto* s = QnDataMod->findChild<TDataSource*>(name);
    if (!s) {
        // Made once and tied to the dataset above. Both are children of QnDataMod and live as long
        // as it does, so the pointer held here stays good between openings of the form.
        s = new TDataSource(&ratesOfAllocForm(), QnDataMod);
        s->setObjectName(name);
    }
    return *s;
}

} // namespace

void LoadRoomAllocRatesGrid()
{
    auto* grid = FormControl<TDataGrid>(kAllocForm, QStringLiteral("grdRoomAllocRates"));
    constexpr auto left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The columns are tied to the query by field name, so a field renamed or dropped in the SELECT
    // below has to be changed here too.
    grid->SetColumns({{"RateID", "Rate Type", left, 85},
                      {"RateDesc", "Description", left, 190},
                      {"RateAdult", "Adult Rack Rates", right, 110, 2},
                      {"RateChild", "Child Rack Rates", right, 100, 2},
                      {"RateStoAdult", "Adult STO Rates", right, 100, 2},
                      {"RateStoChild", "Child STO Rates", right, 100, 2},
                      {"RateFromDate", "From", left, 95},
                      {"RateToDate", "To", left, 95},
                      {"ResSeasonDesc", "Season", left, 600}});
    ratesOfAllocForm().Close();
    // The left join keeps rates that have no season. Rates without a start date come first, and
    // rates starting on the same day are ordered by RateID regardless of case. The status line
    // reports success only when the load returned true.
    if (LoadGrid(ratesOfAllocForm(), ratesSourceOfAllocForm(), grid,
                 QStringLiteral("SELECT RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, RateToDate, "
                                "ResSeasonDesc FROM QN_ROOMRATE LEFT JOIN QN_RESSEASON ON ResSeasonID = RateSeasonIdFK "
                                "ORDER BY RateFromDate NULLS FIRST, UPPER(RateID)"),
                 {}, QStringLiteral("Fetching Room Allocation rates failed - retry. Details: ")))
        ShowStatusSimple(QStringLiteral("Rates Fetched"));
}
