#pragma once
#include <QString>

// The words payments and bills are stored with and compared against, in one place. The bill words
// are also the globals StatusOpen, StatusPaid and StatusCancelled, which take them from here.

// A payment's status (PayStatus).
inline const QString kPayUnallocated = QStringLiteral("Unallocated");
inline const QString kPayAllocated = QStringLiteral("Allocated");
inline const QString kPayRefund = QStringLiteral("Refund");

// What a payment is for (PayAllocRef): a reservation's bill or a sundry bill.
inline const QString kPayForResvBill = QStringLiteral("RVBL");
inline const QString kPayForSundryBill = QStringLiteral("SUNBL");

// The service type of a bill's payment lines (BillLineServTypeId).
inline const QString kPaymentService = QStringLiteral("Payment");

// A bill's status (BillStatus).
inline const QString kBillOpen = QStringLiteral("Open");
inline const QString kBillPaid = QStringLiteral("Paid");
inline const QString kBillCancelled = QStringLiteral("Cancelled");

// The shift user of what the program writes by itself (new bill headers, automatic lines, refunds
// from the explorer) and of a save whose clerk gave none.
inline const QString kSystemShiftUser = QStringLiteral("Sys");
