#pragma once
class QWidget;
class TCanvas;

// The quotation SelectedQuoteId on landscape paper: letterhead, quotation and bank details, the
// client's address, its lines (21 on the first page, 30 on each further one) with their totals,
// the totals in its foreign currency at the rate stored with it, and the acceptance line.
void DrawQuotation(TCanvas& canvas);

// The output choice ("Output Options"), then the quotation to the printer, the preview or a file.
void PrintQuotation(QWidget* owner);
