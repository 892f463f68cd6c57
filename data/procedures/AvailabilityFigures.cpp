/*
 * Works out occupancy and bed-night figures and fills two grids of the availability form, the room
 * rates and the guests in house. The figure functions depend on their arguments alone. Each load
 * fetches its grid by name, gets the grid's own dataset from pageData, closes it, sets the columns
 * and then runs the query through LoadGrid, so the column fields must match the names the query
 * selects.
 */
#include "AvailabilityFigures.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

#include <cmath>

namespace {

const QString kAvailabilityForm = QStringLiteral("frmAvailability");
constexpr auto kAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kAlignRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kAlignCentre = Qt::AlignCenter;

TDataGrid* grid(const QString& name)
{
    // The callers use the result at once, so the availability form must exist and hold a grid of
    // that name.
    return FormControl<TDataGrid>(kAvailabilityForm, name);
}

// A page's dataset and its source belong to the page's grid: made on its first load, gone with it.
struct TPageData {
    TADODataSet* Set;
    TDataSource* Source;
};
TPageData pageData(TDataGrid* g)
{
    // A later load finds the source made by the first one and reuses it with its dataset. Only
    // direct children are searched, so a source belonging to a control deeper inside the grid is
    // not picked up.
    if (auto* source = g->findChild<TDataSource*>(QString(), Qt::FindDirectChildrenOnly))
        return {source->findChild<TADODataSet*>(), source};
    auto* set = new TADODataSet(&QnDataMod->ADOConnection);
    auto* source = new TDataSource(set, g);
    set->setParent(source); // outlives the source's own clean-up
    return {set, source};
}

} // namespace

TOccupancyFigures OccupancyFigures(int booked, int rooms)
{
    TOccupancyFigures f;
    f.Rooms = rooms;
    f.Booked = booked;
    f.Free = rooms - booked;
    // Without rooms there is nothing to divide by; Percent and Alert keep their initial values.
    if (rooms < 1)
        return f;
    // In hundredths of a percent, so 4 of 5 is exactly 80.00 and meets the alert.
    f.Percent = std::round(booked * 10000.0 / rooms) / 100.0;
    // Tests the rounded figure, so 79.995 already counts as 80.00. More bookings than rooms are
    // not capped: 6 of 5 gives 120.00 and a Free of -1.
    f.Alert = f.Percent >= 80.0;
    return f;
}

QString OccupancyAlertText(double percent)
{
    // nearbyint follows the current rounding mode, by default halves to the even number: 80.5 is
    // shown as 80 and 81.5 as 82.
    return QStringLiteral("Tolvane Availability Alert  \r   \rREASON:\rOccupancy Level has reached ")
           + QString::number(static_cast<long long>(std::nearbyint(percent))) + QStringLiteral("%.") + QStringLiteral("\r");
}

TBedNights BedNights(int beds)
{
    // A year is taken as 365 days and a month as a twelfth of it: 10 beds give 3650 a year and 304
    // a month, rounded from 304.17.
    return {beds, beds * 365, static_cast<int>(std::round(beds * 365 / 12.0))};
}

void SetupAvailabilityRatesGridColumns()
{
    grid(QStringLiteral("grdAvailRates"))
        ->SetColumns({{"RateID", "Rate Type", kAlignLeft, 80},
                      {"RateDesc", "Description", kAlignLeft, 120},
                      {"RateAdult", "Adult Rack Rates", kAlignRight, 115, 2},
                      {"RateChild", "Child Rack Rates", kAlignRight, 115, 2},
                      {"RateStoAdult", "Adult STO Rates", kAlignRight, 115, 2},
                      {"RateStoChild", "Child STO Rates", kAlignRight, 115, 2},
                      {"RateFromDate", "From", kAlignLeft, 95},
                      {"RateToDate", "To", kAlignLeft, 95},
                      {"ResSeasonDesc", "Season", kAlignLeft, 200}});
}

void SetupInHouseGuestsGridColumns()
{
    grid(QStringLiteral("grdInHouse"))
        ->SetColumns({{"ResvNo", "Resv #", kAlignLeft, 80},
                      {"ResvDateArrive", "Arrival Date", kAlignLeft, 100},
                      {"ResvDateDepart", "Departure Date", kAlignLeft, 100},
                      {"AllocRoomNo", "Room #", kAlignLeft, 80},
                      {"AllocGuestName", "Guest Name", kAlignLeft, 180},
                      {"ResvGroupName", "Group Name", kAlignLeft, 180},
                      {"AllocNoAdults", "Adults", kAlignCentre, 50},
                      {"AllocNoChild", "Child", kAlignCentre, 50},
                      {"AllocGender", "M/F", kAlignCentre, 50},
                      {"ResvNightsBridgeRefNo", "NightsBridge #", kAlignLeft, 450}});
}

void LoadAvailabilityRatesGrid()
{
    TDataGrid* g = grid(QStringLiteral("grdAvailRates"));
    const TPageData d = pageData(g);
    // Closed before the columns are replaced, so the old rows are not shown under new columns.
    d.Set->Close();
    SetupAvailabilityRatesGridColumns();
    // The left join keeps rates that have no season, and NULLS FIRST puts rates without a start
    // date at the top. The status text appears only when the load succeeded.
    if (LoadGrid(*d.Set, *d.Source, g,
                 QStringLiteral("SELECT RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, "
                                "RateToDate, ResSeasonDesc, RateZero, RateActive FROM QN_ROOMRATE "
                                "LEFT OUTER JOIN QN_RESSEASON ON RateSeasonIdFK = ResSeasonId ORDER BY RateFromDate NULLS FIRST, RateID"),
                 {}, QStringLiteral("Fetching rates failed - retry. Details: ")))
        ShowStatusPanel(0, QStringLiteral("Rates Fetched"));
}

void LoadInHouseGuestsGrid()
{
    TDataGrid* g = grid(QStringLiteral("grdInHouse"));
    const TPageData d = pageData(g);
    d.Set->Close();
    SetupInHouseGuestsGridColumns();
    // Ordered by reservation and room so a refresh keeps its rows in place.
    LoadGrid(*d.Set, *d.Source, g,
             QStringLiteral("SELECT ResvNo, ResvDateArrive, ResvDateDepart, AllocRoomNo, AllocGuestName, ResvGroupName, "
                            "AllocNoAdults, AllocNoChild, AllocGender, ResvNightsBridgeRefNo FROM qn_RESERVA "
                            "INNER JOIN QN_ROOMALLOC ON ResvNo = AllocResvNo WHERE UPPER(TRIM(ResvStatus)) = UPPER(:PStatus) "
                            "ORDER BY ResvNo, AllocRoomNo"),
             {{"PStatus", StatusCheckedIn}}, QStringLiteral("Fetching In house guests failed - retry. Details: "));
}
