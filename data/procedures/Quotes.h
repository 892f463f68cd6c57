#pragma once
#include <QString>
#include <QStringList>

// Quotations (QN_QUOTES) and their lines (QN_QUOTELINES): the only writers of both tables, their
// fetches and the grid loaders of the quotation form and the closed-quote picker. Inputs are the
// QuoteRec... and QuoteLineRec... buffers, SelectedQuoteId, SelectedQuoteLineId and NewQuoteStatus.

inline const QString kQuoteOpen = QStringLiteral("Open");
// The final words a quotation may end with.
inline const QStringList kQuoteFinalStatuses = {QStringLiteral("Cancelled"), QStringLiteral("Closed"),
                                                QStringLiteral("Rejected")};

// A new "Open" quotation under the next "QT-" number; SelectedQuoteId and QuoteCreatedOk on success.
void InsertQuote();
// The client data, validity and notes of SelectedQuoteId; a quotation no longer "Open" is not changed.
void UpdateQuote();
// "Open" to NewQuoteStatus (one of the final words); QuoteStatusUpdatedOk on success. A word outside
// the three, or a quotation already final, is refused; QuoteChangedElsewhere tells that the
// quotation was final already (another desk finalized it first), which the user has been told.
extern bool QuoteChangedElsewhere;
void UpdateQuoteStatus();
// The foreign-currency display of SelectedQuoteId: indicator, currency and its rate at the time.
void UpdateQuoteCurrency();
// A line for SelectedQuoteId from the line buffer, and the removal of SelectedQuoteLineId. Both are
// refused (nothing written, the reason shown) while the quotation is not "Open".
void InsertQuoteLine();
void DeleteQuoteLine();

// Fetches into QNQuery, left open on their rows; false after an error they have shown.
bool FetchQuote();              // the header of SelectedQuoteId
bool SumQuoteTotals();          // TotalQuoteTax and TotalQuoted (NULL without lines)
bool FetchQuoteLinesForPrint(); // the lines, newest first

// The line figures from QuoteLineRecPrice, QuoteLineRecQty and QuoteLineRecTaxPerc under the tax
// rule taxMode ("Y" prices include tax): QuoteLineRecPriceXQty, QuoteLineRecTaxAmount,
// QuoteLineRecLessTax and QuoteLineRecTotalQuoted. A line of 0 or less carries no tax.
void CalcQuoteLineAmounts(const QString& taxMode);

// The grids of frmQuote and frmClosedQuotes: layout, statement, binding.
void SetupQuoteServicesGridColumns();
void SetupQuoteLinesGridColumns();
void SetupQuoteRatesGridColumns();
void SetupQuoteRoomsGridColumns();
void SetupClosedQuotesGridColumns();
void LoadQuoteServicesGrid();
void LoadQuoteLinesGrid();
void LoadQuoteRoomsGrid();
void LoadQuoteRatesGrid();
// "Closed" quotations dated on or after today less 120 days (GridQueryDate is set to that day).
void LoadClosedQuotesGrid();
// "Closed" quotations dated on or after GridQueryDate.
void SearchClosedQuotesByDate();
