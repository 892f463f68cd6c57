#pragma once
#include <QDate>
#include <QString>

class TCustomADODataSet;

// The reservation header procedures: numbered insert, header, period, deposit and bill-flag updates,
// the fetches, the cancellation and the cascade delete. They read frmNewReservation's controls by
// name and the reservation buffer below, which the reservation form fills before a save.

// --- Reservation buffer ---
extern QString ResvRecTaxInd;
extern double ResvRecTaxPerc;
extern QString ResvRecTaxKeyId;
extern QString ResvRecComInd;
extern QString ResvRecAgentRef;
extern double ResvRecComPerc;
extern QString ResvRecAgentGuid;
extern QDate ResvRecDepositDueDate;
extern QDate ResvRecBalanceDueDate;
extern QString ResvRecGroupName;
extern QString ResvRecNotes;
extern QString ResvRecDayUseInd;
extern QString ResvRecTimeArrive;
extern QString ResvRecTimeDepart;
extern QString ResvRecWalkInInd;
extern QString ResvRecStayOver;
extern QString ResvRecAgentBillInd;
extern QString ResvRecBillAddressInd;
extern double ResvRecRequestedDeposit;

// "AddRoom", "AdjustRates" or "ChangePeriod": the room action whose period update runs.
extern QString RoomAllocMode;
// The new stay period of the period update.
extern QDate PeriodArrivalDate;
extern QDate PeriodDepartDate;

// Deposits paid on SelectedResvNo (SumResvDeposits).
extern double ResvDepositsPaid;

// The last insert or update was refused: another reservation holds the picked online booking.
extern bool OnlineBookingHeld;
// New reservation from the form, with the deposit the lists show when one was typed, in one unit;
// ResvInsertedOk and SelectedResvNo tell the outcome.
void InsertReservation();
// Header of edtResNo; type, source and season located by their descriptions. ResvUpdatedOk.
void UpdateReservation();
// The new period PeriodArrivalDate..PeriodDepartDate for every room of edtResNo, with the persons
// and total counted from its rooms as stored; audited in mode "ChangePeriod".
void UpdateReservationPeriod();

// --- The stay inside a writer of its rooms or period ---
// Every such writer takes the reservation's row first (then the rooms' rows, when it checks them).
struct TStayPeriod {
    bool Found = false;
    QDate Arrive, Depart; // invalid while the reservation has none
};
TStayPeriod LockStay(TCustomADODataSet& query, const QString& resvNo);
// The stay's period [arrive, depart) with its nights, and its persons, bed nights and total counted
// from its rooms as they stand in the caller's unit (the total: nights x the sum of adults x adult
// rate and children x child rate, rounded to the cent), stamped with the clerk. The same figures go
// to AllocTotalAdults, AllocTotalChildren, AllocAdultAmount and AllocChildAmount.
struct TStayTotals {
    int Rows = 0; // reservation rows changed
    double Total = 0;
};
TStayTotals StoreStayTotals(TCustomADODataSet& query, const QString& resvNo, const QDate& arrive, const QDate& depart);
void UpdateShadowDeposit();
// ResvBillCreated "Y" for BillResvNo.
void SetReservationBillCreated();
// The payment details of frmPaymentMethod's reservation (edtResvNumber), from its controls and the
// picks PayMethodSelDesc, CardTypeSelDesc and PayMethodCurr...: the card number encrypted, the
// security code never stored.
void UpdateReservationPayMethod();

// The reservation a confirmation e-mail was sent for (empty when the e-mail form was opened for a
// guest alone) and the date text of that e-mail: ResvConfDate := ResvConfirmedDate.
extern QString EmailResvNo;
extern QString ResvConfirmedDate;
void UpdateReservationConfDate();

// Fetches into ResvQuery (ResvSummaryQuery, QNQuery); the caller opens, reads and closes.
bool FetchReservationPayment();
bool FetchReservation();
// OnlineBookingRef <= 0 finds nothing: such references were never given by a provider.
bool FetchReservationByOnlineRef();
bool FetchReservationSummary();
bool FetchBookingStats();

// SelectedResvNo with its allocations, every bill of it with its lines, and its payments, in one
// transaction.
void DeleteReservationCascade();
// Allocations of edtResNo removed and its status, comments and reason set; ResvCancelledOk is
// true only when the reservation row changed.
void CancelReservation();
// Deposits ("Allocated" or "Unallocated") of SelectedResvNo into ResvDepositsPaid.
void SumResvDeposits();
// Inside a payment writer's transaction: the reservation's row keeps the deposit it has paid (the
// typed deposit and its deposit payments, as the editor shows it), so the explorer's "Deposit"
// follows every payment taken or refunded, not only the editor's next opening.
void StoreResvDepositPaid(TCustomADODataSet& q, const QString& resvNo);

// --- What the reservation form reads besides the header ---
// ResvGuestAlertReason: the alert reason of the guest CurGuestNo when the guest carries an alert.
extern QString ResvGuestAlertReason;
void ReadResvGuestAlert();
// ResvQuoteFound: a quote SelectedQuoteId exists, whatever its status.
extern bool ResvQuoteFound;
bool CheckResvQuoteExists(); // false: the fetch failed and has said so
// Fills frmNewReservation's look-up lists (type, source, season, service, agent): shown text the
// description (agent: name), item data the key. False after the error dialog.
bool BindResvLookups();
// A payment-details dialog's lists (cboPayMethod, cboCardType, cboForex), in the same way.
bool BindPayMethodLookups(const QString& form = QStringLiteral("frmPaymentMethod"));
// The payment form's method and card-type lists.
bool BindEnterPaymentLookups();
bool BindSundryGuestLookups();   // frmSundryGuest
bool BindSundryPaymentLookups(); // frmSundryPayment
