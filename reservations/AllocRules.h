#pragma once
#include <QDate>
#include <QString>
#include <optional>

// The allocation form's save checks, apart from the widgets: the form gathers what it shows and
// the clashes it read from the occupancy, the first failing check comes back, and the form shows it.

struct TAllocCheckInput {
    QString Mode;               // "AddRoom", "AdjustRates" or "ChangePeriod"
    QDate Arrival, Departure;
    QDate Today;
    int Adults = 0, Children = 0;
    QString RoomNo;             // edtRoomNo, trimmed
    QString RateId;             // lblRatesDesc, trimmed
    bool DayUse = false;
    QString ResvStatus;         // the editor's status, trimmed
    bool CheckedInWarned = false;
    int ClashCount = 0;         // rooms of the reservation not free for the period
};

struct TAllocCheckFailure {
    int Icon = 0;      // MB_ICONWARNING or MB_ICONERROR
    QString Caption;
    QString Text;
    QString Control;   // focused afterwards, or empty
};

// The checks in their order; nothing when every one passes.
std::optional<TAllocCheckFailure> FirstFailedAllocCheck(const TAllocCheckInput& in);
