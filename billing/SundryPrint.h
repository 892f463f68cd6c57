#pragma once
#include "InvoicePrint.h"
#include "DeskClock.h"

// The walk-in invoice on landscape paper: letterhead and company block, the buyer, the payment
// details, one row per bill line, the totals and the signature; no reservation, point-of-sale,
// foreign-currency or bank details and no page footer. The sundry invoice fills TSundryPrintForm
// from its boxes and labels; the lines and totals are those ReadInvoicePrintLines reads.

struct TSundryPrintForm {
    QStringList Address; // the name-and-address box, first six lines
    QString GuestNo, PayMethod, CardNo, CardType, Comments; // the card number already masked
    QString BillNo, Status;
    bool TaxInvoice = false;
    QDate Today = DeskToday();
    QString TaxInclusive; // "Y" or "N" names the price column
    QString Currency;     // the regional currency symbol
};

void DrawSundryInvoice(TCanvas& canvas, const TSundryPrintForm& form, const QVector<TInvoicePrintLine>& lines,
                       const TInvoicePrintTotals& totals);
