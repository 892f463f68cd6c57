#pragma once
#include <QString>

// The creation of a reservation's invoice as one unit of work: the reservation is marked billed
// (only when it was not), the bill is created under the next number with its audit row, the
// accommodation line is posted and linked from the reservation, and every unallocated payment of
// the reservation is allocated with its payment line. Any failure leaves none of it.
//
// Inputs: BillResvNo and the current bill buffer (CurBillGuestNo, CurBillGuestName, ...) for the
// header, LogonId, AuditRoomNo, AuditGuestName. The reservation's service, tax key, rate and total
// are read from the database inside the unit. Outputs after the commit: BillCreatedOk,
// SelectedBillNo and CurBillNo = the new bill; the line buffer holds the accommodation line;
// ResvTotalForBill the reservation total; the Bill...Sum globals the stored sums.
void AutoBookReservationCharges();

// The booking's refusal of a reservation that holds rooms but has no stored total (ResvTotal
// empty): its accommodation would be booked at 0.00. A stored 0.00 (a free stay) is booked.
QString StayWithoutTotalText(const QString& resvNo);

// The unallocated payments of a reservation (SelectedResvNo), as the check-out and cancel checks
// count them; -1 when they could not be read (the error has been shown).
int CountResvUnallocatedPayments();

// The net of the payment lines of a bill as stored now (0 without any); false when it could not be read.
bool StoredBillPaymentNet(const QString& billNo, double& net);
