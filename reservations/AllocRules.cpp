/*
 * Checks a room allocation from the input alone and returns the first rule it breaks, or nothing
 * when it passes. The order of the checks decides which message is reported when several rules are
 * broken, and the mode switches some of them off.
 */
#include "AllocRules.h"

#include "GlobalText.h"
#include "MessageService.h"

std::optional<TAllocCheckFailure> FirstFailedAllocCheck(const TAllocCheckInput& in)
{
    const bool changePeriod = in.Mode == QLatin1String("ChangePeriod");
    const bool adjustRates = in.Mode == QLatin1String("AdjustRates");
    // A departure on or before the arrival is never accepted; a past arrival only for a
    // Checked-In booking the clerk was warned about.
    const bool periodBackwards = !adjustRates && !(in.Departure > in.Arrival);
    const bool pastArrival = in.Arrival < in.Today && !adjustRates && !changePeriod;
    const bool periodError = periodBackwards || pastArrival;
    // With an unwarned past arrival the clash is held back, so the date error below is reported
    // instead.
    if ((!pastArrival || in.CheckedInWarned) && in.ClashCount > 0)
        return TAllocCheckFailure{MB_ICONWARNING, QStringLiteral("Cannot reallocate rooms"), MsgPeriodChangeImpossible, {}};
    if (changePeriod && in.Departure < in.Today)
        return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Period extension error"), MsgAdjDepartInPast, {}};
    // ChangePeriod is left out of pastArrival, so its past arrivals are judged here and accepted
    // only for a checked-in booking.
    if (changePeriod && in.Arrival < in.Today && in.ResvStatus != StatusCheckedIn)
        return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Arrival date in past"), MsgAdjArrivalInPast, {}};
    // The warning excuses a past arrival but not a backward period: arriving yesterday and leaving
    // tomorrow passes, leaving on the arrival day does not.
    if (periodError && (periodBackwards || !in.CheckedInWarned))
        return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Arrival/Departure date errors"), MsgDateErrors, {}};
    if (!changePeriod) {
        if (in.Adults == 0 && in.Children == 0)
            return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Number of persons missing"), MsgPersonsRequired,
                                      QStringLiteral("edtAdult")};
        if (in.RoomNo.isEmpty())
            return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Room Number missing"), MsgRoomRequired, {}};
        if (in.RateId.isEmpty())
            return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Rate type missing"), MsgRateRequired, {}};
    }
    // Applies in every mode. Arrival on the 10th allows departure on the 11th; the 12th is two
    // days away and fails.
    if (in.DayUse && in.Arrival.daysTo(in.Departure) >= 2)
        return TAllocCheckFailure{MB_ICONERROR, QStringLiteral("Day use period incorrect"), MsgDayUseOneDay, {}};
    return std::nullopt;
}
