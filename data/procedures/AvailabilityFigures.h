#pragma once
#include <QString>

// The availability screen's figures and its two list pages (rates, guests in house).

// How full the house is on the chosen date.
struct TOccupancyFigures {
    int Rooms = 0;
    int Booked = 0;
    int Free = 0;
    double Percent = 0; // booked / rooms x 100, two decimals, halves away from zero
    bool Alert = false; // 80 % or more
};
TOccupancyFigures OccupancyFigures(int booked, int rooms);
// The alert's text for a percentage, whole-numbered with halves to the even number.
QString OccupancyAlertText(double percent);

// Bed capacity: a night, a year of 365 nights, and a month (a year's twelfth, halves away from zero).
struct TBedNights {
    int Night = 0;
    int Annum = 0;
    int Month = 0;
};
TBedNights BedNights(int beds);

// grdAvailRates and grdInHouse of frmAvailability.
void SetupAvailabilityRatesGridColumns();
void SetupInHouseGuestsGridColumns();
void LoadAvailabilityRatesGrid(); // "Rates Fetched" in the status bar
void LoadInHouseGuestsGrid();     // the rooms of "Checked-In" reservations
