#pragma once
#include <QDate>
#include <QString>

// The procedures of the priced reference data: rooms, room rates, tax rates, services and foreign
// currencies, plus the read-only room fetches used outside the set-up forms. Each takes its inputs
// from the buffers below (filled by the set-up dialogs before the call), from shared globals and,
// where stated, from the dialogs' controls read by name; it reports in the status line and its own
// error dialog. Updates and deletes never run without their key.

// --- Rooms (QN_ROOMS): the room dialog's buffer, filled before an insert or update.
extern QString RoomMode; // "CREATE" or "UPDATE"
extern QString RoomNewNo; // the typed room number, trimmed, for the duplicate check
extern QString RoomRecNo;
extern QString RoomRecTypeIdFK;
extern QString RoomRecDesc;
extern int RoomRecSleeps;
extern QString RoomRecTelExt;
extern QString RoomRecName;
extern QString RoomRecLongText;
extern QString RoomRecImage1;
extern QString RoomRecImage2;
extern QString RoomRecPrintBroch; // "Y" or "N"
extern QString RoomRecFloorNo;
extern QString RoomRecBedType;
extern QString RoomRecBedNo;

// --- Room rates (QN_ROOMRATE)
extern QString RateMode;
extern QString RateSelId; // the rate picked in the list
extern QString RateNewId; // the typed rate id, trimmed
extern QString RateRecId;
extern QString RateRecDesc;
extern double RateRecAdult;
extern double RateRecChild;
extern double RateRecStoAdult;
extern double RateRecStoChild;
extern QString RateRecZero; // always empty from the dialog
extern bool RateRecActive;
extern QDate RateRecFromDate;
extern QDate RateRecToDate;
extern QString RateRecSeasonId;
extern QString RateRecNotes;

// --- Tax rates (QN_TAXTABLE)
extern QString TaxRateMode;
extern QString TaxRateSelKey; // the key picked in the list
extern QString TaxRateNewKey; // the typed key, trimmed
// FetchTaxPerc reads the key CurTaxKeyId of the record readers.

// --- Services (QN_SERVICE)
extern QString ServiceMode;
extern QString ServiceSelGuid;      // key of the service picked in the list
extern QString ServiceSelId;        // its group code, named in the delete's status text
extern QString ServiceSelDesc;      // its description as listed
extern QString ServiceNewDesc;      // the typed description, trimmed
extern QString ServiceNewGroupGuid; // the group the service belongs to
extern QString ServiceOrigDesc;     // the trimmed description when the change dialog opened

// --- Currencies (QN_FOREX); the dialog buffers ForexRec… are shared globals.
extern bool CurrencyInUse;

// Rooms
void InsertRoom();
void UpdateRoom();
void DeleteRoom();
bool FetchRoomDetails();
bool FetchTotalRoomSleeps();
bool FetchRoomList();
bool FetchRoomsForBrochure();
void CheckRoomExists();
void CheckRoomInUse();

// Room rates
void InsertRoomRate();
void UpdateRoomRate();
void DeleteRoomRate();
bool FetchRoomRate();
void CheckRoomRateExists();
void CheckRoomRateInUse();

// Tax rates
void InsertTaxRate();
void UpdateTaxRate();
void DeleteTaxRate();
bool FetchServiceTax();
bool FetchTaxPerc();
void CheckTaxRateExists();
void CheckTaxRateInUse();

// Services
void InsertService();
void UpdateService();
void DeleteService();
bool FetchService();
void CheckServiceExists();
void CheckServiceInUse();

// Currencies
void InsertCurrency();
void UpdateCurrency();
void DeleteCurrency();
bool FetchCurrency();
void CheckCurrencyExists();
void CheckCurrencyInUse();
