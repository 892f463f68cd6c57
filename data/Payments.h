#pragma once

// Payment fetches (qn_PAYMENT). Each says in the simple text what it found; the caller opens the
// query again to read the rows.

// PaymentQuery with SelectedPayNo, its reservation's guest and its method's description.
void FetchPayment();
// BillLineQuery with the bill lines that record the payment SelectedPayNo (their description is the
// payment number).
void FetchSundryPaymentBillLine();
