#pragma once

// Quotation fetches (QN_QUOTES).

// QNQuery with the header of SelectedQuoteId; the caller opens, reads and closes it.
void FetchQuote();
