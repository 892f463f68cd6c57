#pragma once
#include <QString>

// The guest procedures of the data module and the loaders of the guest forms' grids. Inputs are the
// shared globals and the controls of frmCreateQuendle and frmQuendleQuickSearch, read by name.

// What the guest form leaves for the insert and the update to bind.
extern QString GuestRecAlertFlag;   // "Y" or empty
extern QString GuestRecAlertReason;
extern QString GuestRecAccNo;
extern QString GuestRecTaxNo;
extern QString GuestRecRoomPref;

// The last InsertGuest or UpdateGuest wrote the guest row (the form keeps what was typed otherwise).
extern bool GuestSaveOk;

// Guest rows (qn_GUESTS)
void InsertGuest();      // numbered "QN-" from "QNST"; SelectedGuestNo, SelectedGuestName
bool FetchGuest();       // GuestQuery for SelectedGuestNo; the caller opens, reads and closes it
void UpdateGuest();      // the guest of edtGuestNo; GuestNo and GuestSince stay
void CheckGuestInUse();  // GuestInUse: a reservation or a bill names SelectedGuestNo
void DeleteGuest();      // SelectedGuestNo

// The guest quick search (frmQuendleQuickSearch.grdQuickSearch): guests whose column starts with
// SearchValue, any letter case; lblTotal shows the count.
void LoadDefaultGuestList(); // guests created in the last 120 days
void QuickSearchGuestsBySurname();
void QuickSearchGuestsByFirstName();
void QuickSearchGuestsByCity();
void QuickSearchGuestsByCompany();

// The guest form's grids, for SelectedGuestNo, with their layouts and footers.
void SetupGuestPastStaysGridColumns();
void SetupGuestHistoryGridColumns();
void SetupGuestConsumptionGridColumns();
void LoadGuestPastStaysGrid();
void LoadGuestHistoryGrid();
void LoadGuestConsumptionGrid();

// The guest history form's and the reservation summary's queries, for SelectedGuestNo; false after
// an error (shown).
bool LoadGuestHistoryFormGrid();
bool LoadReservationSummaryGrid();
