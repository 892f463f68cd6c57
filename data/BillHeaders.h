#pragma once

// Bill header procedures (qn_BILLHEADER). More of them come with the invoice forms.

// SelectedBillNo with its lines and its payments, in one transaction; the simple text says what went.
void DeleteSundryBillCascade();

// BillHeaderQuery with the header of SelectedBillNo (sundry bills too); the caller opens, reads and
// closes it.
void FetchBillHeader();
