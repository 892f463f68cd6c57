#pragma once

// The main window's reservation commands: "&New Reservation" and "&Change Reservation" (the latter
// over SelectedResvNo as the grid's click left it). Each shows the reservation form modally.
void NewReservationClick();
void ChangeReservationClick();
