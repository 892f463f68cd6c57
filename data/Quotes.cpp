/*
 * Loads one quotation through RunFetch, then reports on the status line whether it was found. The
 * key comes from the shared SelectedQuoteId, which must be set beforehand, and the statement and
 * its parameter stay on QNQuery afterwards.
 */
#include "Quotes.h"

#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

void FetchQuote()
{
    const QString id = SelectedQuoteId.trimmed();
    RunFetch(QnDataMod->QNQuery,
             QStringLiteral("SELECT QuoteId, QuoteReference, QuoteDate, QuoteName, QuoteSurname, QuoteAdd1, QuoteAdd2, QuotePostCode, "
                            "QuoteCity, QuoteCounty, QuoteCountry, QuoteTelNo, QuoteMobileNo, QuoteFaxNo, QuoteSms, QuoteEmail, "
                            "QuoteWebsite, QuoteForexIndicator, QuoteForexIdFK, QuoteForexRate, QuoteValidity, QuoteStatus, "
                            "QuoteNotes, QuoteDateTime FROM QN_QUOTES WHERE QuoteId = :PQuoteId ORDER BY QuoteId"),
             {{"PQuoteId", id}}, QStringLiteral("Problem while fetching Quote : Details\r"));
    TCustomADODataSet& q = QnDataMod->QNQuery;
    try {
        // RunFetch's result is not looked at: after a failed fetch an error raised here ends in
        // the empty handler below, so no second box appears. A missing quote leaves panel 0
        // unchanged.
        q.Open();
        const bool found = q.RecordCount() > 0;
        q.Close();
        if (found)
            ShowStatusPanel(0, QStringLiteral("Success - ") + id + QStringLiteral(" fetched "));
    } catch (const EDatabaseError&) {
        // the fetch has shown its error
    }
}
