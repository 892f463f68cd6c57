#pragma once

class QWidget;
class TCanvas;

// The one-page receipt of the payment SelectedPayNo: letterhead, addressee, payment details (the
// card number masked, never the security code), the receipt text and a signature line.
void DrawPaymentReceipt(TCanvas& canvas);

// The explorer's "Print Payment Receipt": without a picked payment it says so; otherwise the
// output choice, then the receipt. True when it was drawn.
bool PrintPaymentReceiptClick(QWidget* owner);
