#pragma once
class QWidget;
class TCanvas;

// Reads what the quotation SelectedQuoteId prints: the organisation, its header, its lines and, for
// one in a foreign currency, the currency's sign. False after the error dialog of a read that failed.
bool LoadQuotation();
// The quotation LoadQuotation read, on landscape paper: letterhead, quotation and bank details, the
// client's address, its lines (21 on the first page, 30 on each further one) with their totals,
// the totals in its foreign currency at the rate stored with it, and the acceptance line.
void DrawQuotation(TCanvas& canvas);

// Reads the quotation, then the output choice ("Output Options") and the quotation to the printer,
// the preview or a file; a read that failed offers and prints nothing.
void PrintQuotation(QWidget* owner);
