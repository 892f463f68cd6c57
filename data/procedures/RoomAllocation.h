#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TCustomADODataSet;

// Rooms of reservations (QN_ROOMALLOC): who holds which room on which night, the allocation
// writers with their audit rows, and the fetches and grids over the table.

// --- Occupancy ---
// A room is held on night d by an allocation of a "Provisional", "Confirmed" or "Checked-In"
// reservation whose arrival <= d < departure (dates only; the departure day is free).
struct TRoomStay {
    QString ResvNo;
    QString Status;
    QDate Arrive;
    QDate Depart;
};

// Per room and night of a window, the stay that holds it. Nights run First, First + 1, ...,
// First + Nights - 1; a stay reaching outside the window shows on its nights inside it.
class TOccupancy {
public:
    QDate First;
    int Nights = 0;
    QStringList Rooms;       // one row per room, in the order asked
    QVector<TRoomStay> Stays; // every stay that holds a night of the window

    int RoomRow(const QString& roomNo) const { return Rooms.indexOf(roomNo.trimmed()); }
    // The stay holding room row r on night n (0-based), or nullptr when free.
    const TRoomStay* At(int roomRow, int night) const;
    // Night n of room row r is free or held by resvNo.
    bool FreeFor(int roomRow, int night, const QString& resvNo) const;
    // Every night of [arrive, depart) that lies in the window is free for resvNo (empty: for anyone).
    bool RunFree(int roomRow, const QDate& arrive, const QDate& depart, const QString& resvNo = {}) const;

    void Hold(int roomRow, int night, int stay);

private:
    QVector<int> cells_; // Rooms.size() x Nights, index into Stays or -1
};

// The longest window the calendar shows: its 366 nights.
constexpr int kOccupancyMaxNights = 366;

struct TOccupancyQuery {
    QDate First;
    int Nights = 0;
    QStringList Rooms;          // the rows; empty with AllRooms = every room of QN_ROOMS by number
    bool AllRooms = false;
    bool WithCheckedOut = false; // past nights of the availability figures count checked-out stays
};

// Reads the window on query's connection, inside whatever transaction the caller holds.
// Throws EDatabaseError.
TOccupancy ReadOccupancy(TCustomADODataSet& query, const TOccupancyQuery& ask);

// The same in a read transaction of its own; a database error shows errorPrefix + message and
// gives an empty result (no rooms). Inside a unit it joins it and leaves an error to the unit.
TOccupancy FetchOccupancy(TCustomADODataSet& query, const TOccupancyQuery& ask, const QString& errorPrefix);

// --- The clash check every writer of allocations and periods runs ---
// Inside the caller's write transaction: locks the rooms' rows first (the server; SQLite's write
// transaction is exclusive already), then returns the first of rooms held by another reservation
// than exceptResvNo on a night of [arrive, depart), or empty when all are free. With exceptResvNo
// empty every holder counts, so a room cannot be added twice to one reservation.
QString LockedRoomClash(TCustomADODataSet& query, const QStringList& rooms, const QDate& arrive, const QDate& depart,
                        const QString& exceptResvNo);
QString RoomClashText(const QString& roomNo); // "Room N is already booked for those nights."
// The rooms resvNo holds, as the caller's unit sees them.
QStringList StoredRooms(TCustomADODataSet& query, const QString& resvNo);

// --- The allocation buffer the allocation form fills before a write ---
extern QString AllocRecResvNo;
extern QString AllocRecRoomNo;
extern QString AllocRecRateInd; // "RACK" or "STO"
extern QString AllocRecBedType;
extern QString AllocRecBedNo;
extern QString AllocRecFloorNo;
extern double AllocRecAdultRateOrig;
extern double AllocRecChildRateOrig;
// Set by the keys dialog before its save.
extern QDateTime KeyIssuedDate;
extern QDateTime KeyReturnedDate;
// The clash a refused allocation or period change met (empty when there was none).
extern QString RoomClashRoomNo;

// --- Writers, each with its audit row in the same transaction ---
// The three that change a stay's rooms store in the same transaction the stay's persons and total
// counted from its rooms (StoreStayTotals); AuditAmount is that total afterwards.
// From frmQuendleRoomAlloc (room, rate, persons, occupant, gender, period) and frmNewReservation
// (number, status): the room and every room the reservation has are checked free for the form's
// period first, and that period is stored for the whole reservation with the room. RoomAllocatedOk.
void InsertRoomAlloc();
// Rates, persons, occupant, rate code and gender of the room edtRoomNo. RoomAllocUpdatedOk.
void UpdateRoomAlloc();
// The row SelAllocResvNo / SelAllocRoomNo. In mode "ChangePeriod" the reservation's change is
// audited too ("Update Reservation").
void DeleteRoomAlloc();
// AllocDateKeyIssued / AllocDateKeyReturned of SelAllocResvNo / SelAllocRoomNo; an audit row
// only when the row changed.
void SetRoomKeyIssued();
void SetRoomKeyReturned();

// --- Fetches (the caller reads and closes the query; false after the error dialog) ---
bool FetchRoomAllocForSplitBill(); // RoomAllocQuery: CurAllocResvNo / CurAllocRoomKey
bool FetchRoomKeyDates();          // RoomAllocQuery: SelAllocResvNo / SelAllocRoomNo
bool FetchResvRoomsForBill();      // RoomsBookedQuery: the rooms of SelectedResvNo

// --- Grids ---
// grdRoomAlloc of frmNewReservation: the rooms of edtResNo with their room types.
void LoadResvRoomAllocGrid();
// grdGroupList of frmCreateBill: the rooms of SelectedResvNo.
void LoadBillRoomListGrid();
// grdRoomSummary of frmBookSummary: the current bookings of AllocRecRoomNo; lblTotal their count.
void LoadRoomSummaryGrid();
// grdRoomAllocRates of frmQuendleRoomAlloc: every room rate with its season, by from-date.
void LoadRoomAllocRatesGrid();

// The rest of the row picked in the reservation editor's room grid (SelAllocRoomNo and the others
// are in GlobalText).
extern QString SelAllocOccupantName;
extern int SelAllocAdults;
extern double SelAllocAdultRate;
extern int SelAllocChildren;
extern double SelAllocChildRate;
extern QString SelAllocRateInd;
