#pragma once

class QWidget;
class TCanvas;

// Reads the receipt of the payment SelectedPayNo into the document fields, as it is stored now.
// A payment that is gone, or that is neither a reservation ("RVBL") nor a sundry ("SUNBL")
// payment, is refused with a message and nothing is read: false; so is a read that failed.
bool LoadPaymentReceipt();

// The one-page receipt LoadPaymentReceipt read: letterhead, addressee, payment details (the card
// number masked, never the security code), the receipt text and a signature line.
void DrawPaymentReceipt(TCanvas& canvas);

// The explorer's "Print Payment Receipt": without a picked payment it says so; otherwise the
// receipt is read (a refused one prints nothing), then the output choice and the receipt. True
// when it was drawn.
bool PrintPaymentReceiptClick(QWidget* owner);
