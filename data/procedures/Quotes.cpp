/*
 * Creates, changes and reads quotations and their lines, and fills the grids of the quotation form
 * and the closed-quote picker. Data arrives in global buffers filled beforehand, is bound by name
 * to a SQL statement and goes through shared frames such as RunWriteUnit, RunFetch or LoadGrid,
 * which take their error text from here. Changes to an existing quotation depend on its stored
 * status being Open, tested in the same transaction as the write. A line is priced by
 * CalcQuoteLineAmounts first and stored by InsertQuoteLine afterwards. Writers and fetches share
 * QNQuery, so a fetched result has to be read before the next call.
 */
#include "Quotes.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "ExplorerViews.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"
#include "DeskClock.h"

namespace {

// The selected number without surrounding blanks, so that the plain QuoteId comparisons below can
// match it.
QString quoteId()
{
    return SelectedQuoteId.trimmed();
}

// The header columns both the insert and the update write, from the header buffer.
TParamValues headerValues()
{
    // These 18 values leave out the id, date, status and currency. InsertQuote adds those for 24
    // in total, while UpdateQuote adds only its key and so cannot disturb them. A new entry here
    // needs its column in both statements. The validity is stored as a day at midnight, whatever
    // time QuoteRecValidity carries.
    return {{"PQuoteReference", QuoteRecReference.trimmed()}, {"PQuoteName", QuoteRecName.trimmed()},
            {"PQuoteSurname", QuoteRecSurname.trimmed()},     {"PQuoteAdd1", QuoteRecAdd1.trimmed()},
            {"PQuoteAdd2", QuoteRecAdd2.trimmed()},           {"PQuotePostCode", QuoteRecPostCode.trimmed()},
            {"PQuoteCity", QuoteRecCity.trimmed()},           {"PQuoteCounty", QuoteRecCounty.trimmed()},
            {"PQuoteCountry", QuoteRecCountry.trimmed()},     {"PQuoteTelNo", QuoteRecTelNo.trimmed()},
            {"PQuoteMobileNo", QuoteRecMobileNo.trimmed()},   {"PQuoteFaxNo", QuoteRecFaxNo.trimmed()},
            {"PQuoteSms", QuoteRecSms.trimmed()},             {"PQuoteEmail", QuoteRecEmail.trimmed()},
            {"PQuoteWebsite", QuoteRecWebsite.trimmed()},     {"PQuoteValidity", QDateTime(QuoteRecValidity.date(), QTime(0, 0))},
            {"PQuoteNotes", QuoteRecNotes.trimmed()},         {"PQuoteDateTime", Now()}};
}

// Trimmed and upper-cased, so stored values such as "Open" and " open " both pass. It is appended
// to statements that already end in AND, which is why it brings no keyword of its own.
const QString kOpenCondition = QStringLiteral("UPPER(TRIM(QuoteStatus)) = 'OPEN'");

QString notOpenText(const QString& id)
{
    return QStringLiteral("The quotation ") + id + QStringLiteral(" is not Open: its lines cannot be changed.");
}

// Inside a line writer's unit: takes the quotation's row (another desk finalizing it waits) and
// tells whether it is still "Open".
bool lockOpenQuote(TCustomADODataSet& q, const QString& id)
{
    // Setting the status to itself changes no data but makes the database hold the row until the
    // unit ends, so the status cannot change between this test and the line write. Zero rows means
    // that no Open quotation has this id, which covers a final one and an absent one alike.
    return ExecBound(q, QStringLiteral("UPDATE QN_QUOTES SET QuoteStatus = QuoteStatus WHERE QuoteId = :PQuoteId AND ") + kOpenCondition,
                     {{"PQuoteId", id}}) > 0;
}

// A line write guarded by the quotation's status: refused with a dialog when it is not "Open".
void runLineWrite(const QString& id, const QString& errorPrefix, const std::function<TUnitReport(TCustomADODataSet&)>& write)
{
    // Set inside the unit and read after it. A database error leaves it false, so the refusal
    // dialog appears only when the status test itself said no.
    bool refused = false;
    RunWriteUnit(dm().QNQuery, errorPrefix, [&](TCustomADODataSet& q) {
        if (!lockOpenQuote(q, id)) {
            refused = true;
            // With Commit false the unit ends without keeping anything, and because write is not
            // called no line is touched.
            TUnitReport report;
            report.Commit = false;
            return report;
        }
        return write(q);
    });
    // The dialog waits until the unit has ended. Shown inside it, the transaction would stay open
    // for as long as the user leaves the box on the screen.
    if (refused)
        MessageDlg(notOpenText(id), mtError, mbOK);
}

// Looks the grid up by name at each call, so the texts passed in have to match the object names on
// the forms.
TDataGrid* grid(const char* form, const char* name)
{
    return FormControl<TDataGrid>(QString::fromLatin1(form), QString::fromLatin1(name));
}

// Left and right need the vertical flag added to them, whereas Qt::AlignCenter already covers both
// directions.
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentre = Qt::AlignCenter;

// The start date is inclusive and there is no upper limit, so a closed quotation dated after today
// would be listed too.
const QString kClosedQuotesSql = QStringLiteral(
    "SELECT QuoteId, QuoteDate, QuoteName, QuoteSurname, QuoteAdd1, QuoteCity, QuoteStatus FROM QN_QUOTES "
    "WHERE UPPER(TRIM(QuoteStatus)) = UPPER(:PQuoteStatus) AND QuoteDate >= :PQueryDate ORDER BY QuoteId DESC");

// Shared by the first load and the search by date; both leave the start day in GridQueryDate
// before calling. The ending is joined straight to the count and so brings its own leading blank:
// 7 rows give "7 Record(s) found for past 120 days".
void loadClosedQuotes(const QString& ending)
{
    TDataGrid* g = grid("frmClosedQuotes", "grdClosedQuotes");
    // The count is shown only after a successful load, so a failed fetch does not put a number of
    // rows on the status line.
    if (LoadGrid(dm().ADOClosedQuotesDataSet, dm().ADOClosedQuotesDataSource, g, kClosedQuotesSql,
                 {{"PQuoteStatus", QStringLiteral("Closed")}, {"PQueryDate", QDateTime(GridQueryDate.date(), QTime(0, 0))}},
                 QStringLiteral("Fetching Closed quotes failed - retry. Details: ")))
        ShowStatusSimple(QString::number(dm().ADOClosedQuotesDataSet.RecordCount()) + ending);
}

} // namespace

// =============================================================================================
// Writers
// =============================================================================================

void InsertQuote()
{
    // Cleared before anything can fail, so after an unsuccessful creation the caller holds neither
    // the previous quotation's number nor an old success flag.
    SelectedQuoteId.clear();
    QuoteCreatedOk = false;
    const QString sql = QStringLiteral(
        "INSERT INTO QN_QUOTES (QuoteId, QuoteReference, QuoteDate, QuoteName, QuoteSurname, QuoteAdd1, QuoteAdd2, "
        "QuotePostCode, QuoteCity, QuoteCounty, QuoteCountry, QuoteTelNo, QuoteMobileNo, QuoteFaxNo, QuoteSms, QuoteEmail, "
        "QuoteWebsite, QuoteForexIndicator, QuoteForexIdFK, QuoteForexRate, QuoteValidity, QuoteStatus, QuoteNotes, "
        "QuoteDateTime) VALUES (:PQuoteId, :PQuoteReference, :PQuoteDate, :PQuoteName, :PQuoteSurname, :PQuoteAdd1, "
        ":PQuoteAdd2, :PQuotePostCode, :PQuoteCity, :PQuoteCounty, :PQuoteCountry, :PQuoteTelNo, :PQuoteMobileNo, "
        ":PQuoteFaxNo, :PQuoteSms, :PQuoteEmail, :PQuoteWebsite, :PQuoteForexIndicator, :PQuoteForexIdFK, "
        ":PQuoteForexRate, :PQuoteValidity, :PQuoteStatus, :PQuoteNotes, :PQuoteDateTime)");
    TCreateTexts texts;
    texts.SuccessPrefix = QStringLiteral("Success - Quote ");
    texts.NoRowText = QStringLiteral("Failure - by Quotation creation - sequence number skipped. ");
    texts.ErrorPrefix = QStringLiteral("Problem by Quotation creation. Details: ");
    texts.SuccessOnPanel = false;
    texts.NoRowOnPanel = false;
    // Kept outside the callback because the row count is needed again further down, together with
    // the returned number.
    int rows = 0;
    // CreateNumberedDocument draws the number and hands it to the callback, which inserts the
    // header under it and returns the rows written. The numbering is given SeqNoQuery and the
    // insert runs on QNQuery, so neither replaces the other's statement.
    const QString number = CreateNumberedDocument(dm().SeqNoQuery, kCounterQuote, PrefixQuoteId, texts, [&](const QString& no) {
        TParamValues values = headerValues();
        // A new quotation starts with currency indicator "N", no currency id and rate 0;
        // UpdateQuoteCurrency fills these columns later. The status must be one that
        // kOpenCondition accepts, or the later changes to the header and lines would be refused.
        values += {{"PQuoteId", no.trimmed()},
                   {"PQuoteDate", QDateTime(DeskToday(), QTime(0, 0))},
                   {"PQuoteForexIndicator", QStringLiteral("N")},
                   {"PQuoteForexIdFK", QString()},
                   {"PQuoteForexRate", 0.0},
                   {"PQuoteStatus", kQuoteOpen}};
        rows = ExecBound(dm().QNQuery, sql, values);
        return rows;
    });
    // Both conditions are needed: a number with 0 rows behind it would select a quotation that was
    // not stored.
    if (!number.isEmpty() && rows > 0) {
        SelectedQuoteId = number.trimmed();
        QuoteCreatedOk = true;
    }
}

void UpdateQuote()
{
    const QString id = quoteId();
    if (!KeyLocated(id, QStringLiteral("Quotation number")))
        return;
    TParamValues values = headerValues();
    // The key travels with the header values under a name of its own, PPQTId, which has to be
    // spelled the same in the WHERE clause.
    values += {{"PPQTId", id}};
    TWriteTexts texts;
    texts.Success = QStringLiteral("Success - Quote ") + id + QStringLiteral(" was updated.");
    texts.Failure = QStringLiteral("Failed to update Quote ") + id;
    texts.ErrorPrefix = QStringLiteral("Problem by quote update. Details: ");
    texts.Panel = 0;
    // The status test sits in the WHERE clause, so checking and changing are one step and no
    // separate lock is taken. A quotation finalized meanwhile gives 0 rows and the failure text,
    // the same result as an unknown number.
    RunWriteUnit(dm().QNQuery, texts.ErrorPrefix, [&](TCustomADODataSet& q) {
        const int rows = ExecBound(
            q,
            QStringLiteral("UPDATE QN_QUOTES SET QuoteReference = :PQuoteReference, QuoteName = :PQuoteName, "
                           "QuoteSurname = :PQuoteSurname, QuoteAdd1 = :PQuoteAdd1, QuoteAdd2 = :PQuoteAdd2, "
                           "QuotePostCode = :PQuotePostCode, QuoteCity = :PQuoteCity, QuoteCounty = :PQuoteCounty, "
                           "QuoteCountry = :PQuoteCountry, QuoteTelNo = :PQuoteTelNo, QuoteMobileNo = :PQuoteMobileNo, "
                           "QuoteFaxNo = :PQuoteFaxNo, QuoteSms = :PQuoteSms, QuoteEmail = :PQuoteEmail, "
                           "QuoteWebsite = :PQuoteWebsite, QuoteValidity = :PQuoteValidity, QuoteNotes = :PQuoteNotes, "
                           "QuoteDateTime = :PQuoteDateTime WHERE QuoteId = :PPQTId AND ")
                + kOpenCondition,
            values);
        TUnitReport report;
        report.Panel = 0;
        report.Text = rows > 0 ? texts.Success : texts.Failure;
        // Zero rows is not a database error and raises nothing by itself; WriteFailed tells the
        // caller that the entered data was not stored.
        if (rows <= 0)
            WriteFailed = true;
        return report;
    });
}

// Kept apart from QuoteStatusUpdatedOk so that a caller can tell a quotation that was final
// already from other failures.
bool QuoteChangedElsewhere = false;

void UpdateQuoteStatus()
{
    // Both flags drop first, so the early returns below do not leave the outcome of the previous
    // call standing.
    QuoteStatusUpdatedOk = false;
    QuoteChangedElsewhere = false;
    const QString id = quoteId();
    const QString status = NewQuoteStatus.trimmed();
    if (!KeyLocated(id, QStringLiteral("Quotation number")))
        return;
    // The comparison is exact in letter case: "Closed" passes, "closed" does not. "Open" is not in
    // the list, so a quotation cannot be reopened this way.
    if (!kQuoteFinalStatuses.contains(status)) {
        MessageDlg(QStringLiteral("Please select a status."), mtError, mbOK);
        return;
    }
    const QString failure = QStringLiteral("Failed to update Quote status ") + id + QStringLiteral(" Status");
    // The two flags separate the outcomes: updated means the status moved, alreadyFinal that the
    // quotation exists but was not Open, and neither that no such quotation was found or the
    // statement failed.
    bool updated = false;
    bool alreadyFinal = false;
    const bool committed = RunWriteUnit(dm().QNQuery, QStringLiteral("Problem by quote status update. Details: "), [&](TCustomADODataSet& q) {
        // Only an "Open" quotation moves, and only once.
        updated = ExecBound(q, QStringLiteral("UPDATE QN_QUOTES SET QuoteStatus = :PQuoteStatus WHERE QuoteId = :PQTId AND ") + kOpenCondition,
                            {{"PQuoteStatus", status}, {"PQTId", id}})
            > 0;
        // Zero rows does not say why, so a second look in the same unit asks whether the id exists
        // at all. If it does, the status was the reason, since the update had no other condition.
        if (!updated) {
            q.SetSQL(QStringLiteral("SELECT QuoteId FROM QN_QUOTES WHERE QuoteId = :PQTId"));
            q.Parameters.ParamByName(QStringLiteral("PQTId")).Value = id;
            q.Open();
            alreadyFinal = !q.Eof();
            q.Close();
        }
        TUnitReport report;
        report.Text = updated ? QStringLiteral("Success update Quote ") + id + QStringLiteral(" status to ") + status : failure;
        return report;
    });
    // A row changed inside the unit counts only once the commit has gone through.
    QuoteStatusUpdatedOk = committed && updated;
    if (!updated)
        WriteFailed = true;
    // Told once the transaction has ended, so no desk waits on this one while the box is open.
    QuoteChangedElsewhere = committed && alreadyFinal;
    if (QuoteChangedElsewhere)
        MessageDlg(QStringLiteral("This quotation was changed at another desk."), mtError, mbOK);
}

void UpdateQuoteCurrency()
{
    const QString id = quoteId();
    if (!KeyLocated(id, QStringLiteral("Quotation number")))
        return;
    // Only the three currency columns are written. QuoteDateTime keeps its value and the amounts
    // of the lines are not recalculated.
    RunWriteUnit(dm().QNQuery, QStringLiteral("Problem by quote forex update. Details: "), [&](TCustomADODataSet& q) {
        const int rows = ExecBound(q,
                                   QStringLiteral("UPDATE QN_QUOTES SET QuoteForexIndicator = :PQuoteForexInd, "
                                                  "QuoteForexIdFK = :PQuoteForexIdFK, QuoteForexRate = :PQuoteForexRate "
                                                  "WHERE QuoteId = :PQTId AND ")
                                       + kOpenCondition,
                                   {{"PQuoteForexInd", QuoteRecForexInd.trimmed()},
                                    {"PQuoteForexIdFK", QuoteRecForexId.trimmed()},
                                    {"PQuoteForexRate", QuoteRecForexRate},
                                    {"PQTId", id}});
        TUnitReport report;
        report.Text = rows > 0 ? QStringLiteral("Success - Quote ") + id + QStringLiteral(" was updated with Forex.")
                               : QStringLiteral("Failed to update Quote ") + id + QStringLiteral(" with Forex ");
        if (rows <= 0)
            WriteFailed = true;
        return report;
    });
}

void InsertQuoteLine()
{
    const QString id = quoteId();
    if (!KeyLocated(id, QStringLiteral("Quotation number")))
        return;
    // The line's key is made by the program, so the statement needs no number from the database.
    const QString guid = NewGuidString();
    // Expects the QuoteLineRec... figures to be ready, the amounts having come from
    // CalcQuoteLineAmounts. They are stored as they stand and nothing here recomputes them, so a
    // price changed after the calculation would be saved with the old total.
    runLineWrite(id, QStringLiteral("Problem while creating quote line Details\r"), [&](TCustomADODataSet& q) {
        // A plain INSERT with VALUES either adds its row or raises an error, so unlike the updates
        // no row count is examined.
        ExecBound(q,
                  QStringLiteral(
                      "INSERT INTO QN_QUOTELINES (QuoteLineIdGUID, QuoteIdFK, QuoteLineDate, QuoteLineDesc, QuoteLineProdType, "
                      "QuoteLineProdIdFK, QuoteLinePrice, QuoteLineQty, QuoteLinePriceXQty, QuoteLineTaxAmount, QuoteLineLessTax, "
                      "QuoteLineTaxPerc, QuoteLineTotalQuoted, QuoteLineDateTime, QuoteLineRoomType, QuoteLineRateInd, "
                      "QuoteLineAdultChild) VALUES (:PQuoteLineIdGUID, :PQuoteIdFK, :PQuoteLineDate, :PQuoteLineDesc, "
                      ":PQuoteLineProdType, :PQuoteLineProdIDFK, :PQuoteLinePrice, :PQuoteLineQty, :PQuoteLinePriceXQty, "
                      ":PQuoteLineTaxAmount, :PQuoteLineLessTax, :PQuoteLineTaxPerc, :PQuoteLineTotalQuoted, "
                      ":PQuoteLineDateTime, :PQuoteLineRoomType, :PQuoteLineRateInd, :PQuoteLineAdultChild)"),
                  {{"PQuoteLineIdGUID", guid},
                   {"PQuoteIdFK", id},
                   {"PQuoteLineDate", QDateTime(DeskToday(), QTime(0, 0))},
                   {"PQuoteLineDesc", QuoteLineRecDesc.trimmed()},
                   {"PQuoteLineProdType", QString()},
                   {"PQuoteLineProdIDFK", QString()},
                   {"PQuoteLinePrice", QuoteLineRecPrice},
                   {"PQuoteLineQty", QuoteLineRecQty},
                   {"PQuoteLinePriceXQty", QuoteLineRecPriceXQty},
                   {"PQuoteLineTaxAmount", QuoteLineRecTaxAmount},
                   {"PQuoteLineLessTax", QuoteLineRecLessTax},
                   {"PQuoteLineTaxPerc", QuoteLineRecTaxPerc},
                   {"PQuoteLineTotalQuoted", QuoteLineRecTotalQuoted},
                   {"PQuoteLineDateTime", Now()},
                   {"PQuoteLineRoomType", QuoteLineRecRoomType.trimmed()},
                   {"PQuoteLineRateInd", QuoteLineRecRateInd.trimmed()},
                   {"PQuoteLineAdultChild", QuoteLineRecAdultChild.trimmed()}});
        TUnitReport report;
        report.Text = QStringLiteral("Success - Quote Line created for ") + id;
        report.Panel = 0;
        return report;
    });
}

void DeleteQuoteLine()
{
    const QString line = SelectedQuoteLineId.trimmed();
    if (line.isEmpty())
        return; // never a delete with an empty key
    // The line's own quotation decides, whatever SelectedQuoteId says.
    QString id;
    // Finds the quotation that owns the line, because the status guard needs its id. This fetch
    // runs before the guarded unit, so the line may vanish in between; the row count of the delete
    // deals with that.
    if (RunFetch(dm().QNQuery, QStringLiteral("SELECT QuoteIdFK FROM QN_QUOTELINES WHERE QuoteLineIdGUID = :PQuoteLineIdGuid"),
                 {{"PQuoteLineIdGuid", line}}, QStringLiteral("Problem while deleting quote line : Details\r"))) {
        if (dm().QNQuery.RecordCount() > 0)
            id = dm().QNQuery.FieldByName(QStringLiteral("QuoteIdFK")).AsString().trimmed();
        // Closed before runLineWrite uses the same QNQuery for the lock and the delete.
        dm().QNQuery.Close();
    } else {
        return;
    }
    if (id.isEmpty())
        return; // the line is gone already: nothing to say
    runLineWrite(id, QStringLiteral("Problem while deleting quote line : Details\r"), [&](TCustomADODataSet& q) {
        const int rows = ExecBound(q, QStringLiteral("DELETE FROM QN_QUOTELINES WHERE QuoteLineIdGuid = :PQuoteLineIdGuid"),
                                   {{"PQuoteLineIdGuid", line}});
        TUnitReport report;
        // Zero rows means the line disappeared after the fetch. The report then stays without
        // text, in keeping with the silent return above.
        if (rows > 0) {
            report.Text = QStringLiteral("Success - Quote Line was deleted. ");
            report.Panel = 0;
        }
        return report;
    });
}

// =============================================================================================
// Fetches
// =============================================================================================

bool FetchQuote()
{
    // A result of true means that the query ran, not that a quotation was found: an unknown number
    // gives true, no rows and the "not found" text. Callers have to check RecordCount before
    // reading fields. There is no status test, so final quotations can be fetched as well.
    const QString id = quoteId();
    if (!RunFetch(dm().QNQuery,
                  QStringLiteral("SELECT QuoteId, QuoteReference, QuoteDate, QuoteName, QuoteSurname, QuoteAdd1, QuoteAdd2, "
                                 "QuotePostCode, QuoteCity, QuoteCounty, QuoteCountry, QuoteTelNo, QuoteMobileNo, QuoteFaxNo, "
                                 "QuoteSms, QuoteEmail, QuoteWebsite, QuoteForexIndicator, QuoteForexIdFK, QuoteForexRate, "
                                 "QuoteValidity, QuoteStatus, QuoteNotes, QuoteDateTime FROM QN_QUOTES "
                                 "WHERE QuoteId = :PQuoteId ORDER BY QuoteId"),
                  {{"PQuoteId", id}}, QStringLiteral("Problem while fetching Quote : Details\r")))
        return false;
    ShowStatusPanel(0, dm().QNQuery.RecordCount() > 0 ? QStringLiteral("Success - ") + id + QStringLiteral(" fetched ")
                                                      : QStringLiteral("Failure - ") + id + QStringLiteral(" not found "));
    return true;
}

bool SumQuoteTotals()
{
    // Without GROUP BY the sums come back as one row even for a quotation without lines, so the
    // presence of a row says nothing about lines. Two lines totalling 115.00 and 57.50 give
    // TotalQuoted 172.50.
    const QString id = quoteId();
    if (!RunFetch(dm().QNQuery,
                  QStringLiteral("SELECT SUM(QuoteLineTaxAmount) AS TotalQuoteTax, SUM(QuoteLineTotalQuoted) AS TotalQuoted "
                                 "FROM QN_QUOTELINES WHERE QuoteIdFK = :PQuoteId"),
                  {{"PQuoteId", id}}, QStringLiteral("Problem while fetching Quote : Details\r")))
        return false;
    ShowStatusSimple(QStringLiteral("Success - ") + id + QStringLiteral(" totals fetched "));
    return true;
}

bool FetchQuoteLinesForPrint()
{
    // The time order is the reverse of LoadQuoteLinesGrid: undated lines come last here and first
    // there. The GUID settles ties, so repeated prints keep the same order.
    const QString id = quoteId();
    // Newest first; lines of one moment in the order they were keyed.
    if (!RunFetch(dm().QNQuery,
                  QStringLiteral("SELECT QuoteLineDate, QuoteLineDesc, QuoteLineQty, QuoteLinePrice, QuoteLinePriceXQty, "
                                 "QuoteLineTaxPerc, QuoteLineTaxAmount, QuoteLineTotalQuoted, QuoteLinePaxInd, "
                                 "QuoteLineRoomType, QuoteLineRateInd, QuoteLineAdultChild FROM QN_QUOTELINES "
                                 "WHERE QuoteIdFK = :PQuoteId ORDER BY QuoteLineDateTime DESC NULLS LAST, QuoteLineIdGUID"),
                  {{"PQuoteId", id}}, QStringLiteral("Problem while fetching Quote to print : Details\r")))
        return false;
    ShowStatusSimple(QStringLiteral("Success Quote - ") + id + QStringLiteral(" fetched"));
    return true;
}

// =============================================================================================
// Line figures
// =============================================================================================

void CalcQuoteLineAmounts(const QString& taxMode)
{
    // Rounded before anything is derived from it, so tax and total start from the amount that is
    // stored: 3 at 12.50 gives 37.50.
    QuoteLineRecPriceXQty = RoundMoney(QuoteLineRecQty * QuoteLineRecPrice); // stored in whole cents
    const double amount = QuoteLineRecPriceXQty;
    // Nothing left over from an earlier line.
    QuoteLineRecTaxAmount = 0;
    // The untaxed result is prepared in advance and stands if the procedure returns early. A
    // quantity of -2 at 10.00 leaves less-tax and total at -20.00 with tax 0.
    QuoteLineRecLessTax = amount;
    QuoteLineRecTotalQuoted = amount;
    if (amount <= 0)
        return;
    // SplitTaxAmount hands its results back through globals, so they are copied at once, before
    // another split can replace them.
    SplitTaxAmount(taxMode, amount, QuoteLineRecTaxPerc);
    QuoteLineRecTaxAmount = TaxNetAmount;
    QuoteLineRecLessTax = TaxTaxAmount;
    // With taxMode exactly "Y" the total remains the amount, so 37.50 stays 37.50. Other values, a
    // lower-case "y" included, take the total from the split.
    QuoteLineRecTotalQuoted = taxMode == QLatin1String("Y") ? amount : TaxSplitNet;
}

// =============================================================================================
// Grids
// =============================================================================================

void SetupQuoteServicesGridColumns()
{
    TDataGrid* g = grid("frmQuote", "grdserviceQuote");
    // Each entry starts with field, heading, alignment and width. The field names have to agree
    // with the columns selected in LoadQuoteServicesGrid.
    g->SetColumns({{"ServiceID", "Service Group", kLeft, 150},
                   {"ServDesc", "Service", kLeft, 180},
                   {"ServCost", "Cost Price", kRight, 120, 2},
                   {"ServProfitPerc", "Markup %*", kRight, 80, 2},
                   {"ServPrice", "Price", kRight, 100, 2},
                   {"ServTaxIDFK", "Tax Id", kLeft, 100},
                   {"ServComments", "Comments", kLeft, 350},
                   {"ServGUID", "GUIDKEY", kLeft, 100}});
    // Hidden after SetColumns, which has to create the columns first. Both values are still
    // fetched and stay in the dataset.
    g->SetColumnVisible(QStringLiteral("ServProfitPerc"), false);
    g->SetColumnVisible(QStringLiteral("ServGUID"), false);
}

void SetupQuoteLinesGridColumns()
{
    TDataGrid* g = grid("frmQuote", "grdQuoteLines");
    g->SetColumns({{"QuoteLineDate", "Date", kLeft, 95},
                   {"QuoteLineDesc", "Service Description", kLeft, 150},
                   {"QuoteLineRoomType", "Room Type", kLeft, 140},
                   {"QuoteLineRateInd", "Rate Rack / STO", kLeft, 110},
                   {"QuoteLineAdultChild", "A/C.", kCentre, 40},
                   {"QuoteLineQty", "Qty.", kCentre, 50, 0},
                   {"QuoteLinePrice", "Price", kRight, 90, 2},
                   {"QuoteLinePriceXQty", "Total", kRight, 110, 2},
                   {"QuoteLineTaxPerc", "Tax %", kRight, 45, 2},
                   {"QuoteLineTaxAmount", "Tax", kRight, 85, 2},
                   {"QuoteLineTotalQuoted", "Quote Total", kRight, 95, 2},
                   {"QuoteLineIdGUID", "QuoteLineGUIDKey", kLeft, 90}});
    // DeleteQuoteLine identifies a line by this value, so the column is kept in the layout
    // although the user does not see it.
    g->SetColumnVisible(QStringLiteral("QuoteLineIdGUID"), false);
    // Footers go on the extended price, tax and total only; adding up unit prices or tax rates
    // would give no useful figure.
    g->SetFooters({{QStringLiteral("QuoteLinePriceXQty")}, {QStringLiteral("QuoteLineTaxAmount")},
                   {QStringLiteral("QuoteLineTotalQuoted")}});
}

void SetupQuoteRatesGridColumns()
{
    // LoadQuoteRatesGrid also selects RateZero and RateActive; these have no column here and stay
    // in the dataset only.
    grid("frmQuote", "grdQuoteRates")
        ->SetColumns({{"RateID", "Rate Type", kLeft, 85},
                      {"RateDesc", "Description", kLeft, 170},
                      {"RateAdult", "Adult Rack Rates", kRight, 105, 2},
                      {"RateChild", "Child Rack Rates", kRight, 100, 2},
                      {"RateStoAdult", "Adult STO Rates", kRight, 100, 2},
                      {"RateStoChild", "Child STO Rates", kRight, 100, 2},
                      {"RateFromDate", "From", kLeft, 95},
                      {"RateToDate", "To", kLeft, 95},
                      {"ResSeasonDesc", "Season", kLeft, 200}});
}

void SetupQuoteRoomsGridColumns()
{
    grid("frmQuote", "grdQuoteRooms")
        ->SetColumns({{"RoomNo", "Room #", kLeft, 80},
                      {"RoomTypeDesc", "Room Type", kLeft, 200},
                      {"RoomDesc", "Description", kLeft, 260},
                      {"RoomName", "Room Name", kLeft, 200},
                      {"RoomSleeps", "Sleeps", kCentre, 50}});
}

void SetupClosedQuotesGridColumns()
{
    // The same seven fields as in kClosedQuotesSql but in another order, since columns are tied to
    // the data by field name and not by position.
    grid("frmClosedQuotes", "grdClosedQuotes")
        ->SetColumns({{"QuoteId", "Quote #", kLeft, 80},
                      {"QuoteDate", "Date", kLeft, 95},
                      {"QuoteStatus", "Status", kLeft, 165},
                      {"QuoteName", "Name", kLeft, 130},
                      {"QuoteSurname", "Surname", kLeft, 130},
                      {"QuoteAdd1", "Address", kLeft, 130},
                      {"QuoteCity", "City", kLeft, 130}});
}

void LoadQuoteServicesGrid()
{
    // Closing comes before the layout, so the columns are not rebuilt over the rows of the
    // previous load. The other loaders keep the same order: close, columns, load.
    dm().ADOServiceQuoteDataSet.Close();
    SetupQuoteServicesGridColumns();
    // The inner join leaves out groups without services and services whose group is missing.
    LoadGrid(dm().ADOServiceQuoteDataSet, dm().ADOServiceQuoteDataSource, grid("frmQuote", "grdserviceQuote"),
             QStringLiteral("SELECT ServiceID, ServDesc, ServCost, ServProfitPerc, ServPrice, ServTaxIDFK, ServComments, ServGUID "
                            "FROM QN_SERVICEGROUP INNER JOIN QN_SERVICE ON QN_SERVICEGROUP.ServiceGUID = QN_SERVICE.ServIDFK "
                            "ORDER BY UPPER(ServiceID), UPPER(ServDesc)"),
             {}, QStringLiteral("Fetching Services for Quotation failed - retry. Details: "));
}

void LoadQuoteLinesGrid()
{
    // SelectedQuoteId has to be set before this runs, as it is read at the moment of loading. No
    // key check is made, and a quotation without lines gives an empty grid.
    dm().ADOQuoteLinesDataSet.Close();
    SetupQuoteLinesGridColumns();
    // Oldest first; lines of one moment in the order they were keyed.
    LoadGrid(dm().ADOQuoteLinesDataSet, dm().ADOQuoteLinesDataSource, grid("frmQuote", "grdQuoteLines"),
             QStringLiteral("SELECT QuoteLineDate, QuoteLineDesc, QuoteLineRoomType, QuoteLineRateInd, QuoteLineAdultChild, "
                            "QuoteLineQty, QuoteLinePrice, QuoteLinePriceXQty, QuoteLineTaxPerc, QuoteLineTaxAmount, "
                            "QuoteLineTotalQuoted, QuoteLineIdGUID, QuoteIdFK FROM QN_QUOTELINES WHERE QuoteIdFK = :PQuoteId "
                            "ORDER BY QuoteLineDateTime NULLS FIRST, QuoteLineIdGUID"),
             {{"PQuoteId", quoteId()}}, QStringLiteral("Fetching Quotes lines failed - retry. Details: "));
}

void LoadQuoteRoomsGrid()
{
    dm().ADOQuoteRoomsDataSet.Close();
    SetupQuoteRoomsGridColumns();
    // A room whose type is missing from QN_ROOMTYPE does not appear, because of the inner join.
    // RoomActive is fetched but does not filter the list.
    LoadGrid(dm().ADOQuoteRoomsDataSet, dm().ADOQuoteRoomsDataSource, grid("frmQuote", "grdQuoteRooms"),
             QStringLiteral("SELECT RoomNo, RoomTypeDesc, RoomDesc, RoomName, RoomSleeps, RoomTypeIDFK, RoomPrintBroch, "
                            "RoomTelExt, RoomActive, RoomDateTime FROM QN_ROOMS INNER JOIN QN_ROOMTYPE ON RoomTypeIDFK = RoomTypeID "
                            "ORDER BY UPPER(RoomNo)"),
             {}, QStringLiteral("Fetching Rooms for Quote failed - retry. Details: "));
}

void LoadQuoteRatesGrid()
{
    dm().ADOQuoteRatesDataSet.Close();
    SetupQuoteRatesGridColumns();
    // The outer join keeps rates without a season and shows them with an empty Season cell, where
    // an inner join would drop them. RateActive is fetched but does not filter. The status text
    // appears only after a successful load.
    if (LoadGrid(dm().ADOQuoteRatesDataSet, dm().ADOQuoteRatesDataSource, grid("frmQuote", "grdQuoteRates"),
                 QStringLiteral("SELECT RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate, "
                                "RateToDate, ResSeasonDesc, RateZero, RateActive FROM QN_ROOMRATE "
                                "LEFT OUTER JOIN QN_RESSEASON ON RateSeasonIdFK = ResSeasonId ORDER BY RateFromDate NULLS FIRST, UPPER(RateID)"),
                 {}, QStringLiteral("Fetching Quote rates failed - retry. Details: ")))
        ShowStatusPanel(0, QStringLiteral(" Quote Rates Fetched"));
}

void LoadClosedQuotesGrid()
{
    dm().ADOClosedQuotesDataSet.Close();
    // Set before the load because loadClosedQuotes reads it as the start of the range. On 30 April
    // of a year without a leap day it becomes 31 December, and that day is included.
    GridQueryDate = QDateTime(DeskToday().addDays(-120), QTime(0, 0));
    SetupClosedQuotesGridColumns();
    loadClosedQuotes(QStringLiteral(" Record(s) found for past 120 days"));
}

void SearchClosedQuotesByDate()
{
    // Uses GridQueryDate as the caller left it and the columns laid out by LoadClosedQuotesGrid,
    // which therefore has to run first.
    dm().ADOClosedQuotesDataSet.Close();
    loadClosedQuotes(QStringLiteral(" Record(s) found for the selected from date."));
}
