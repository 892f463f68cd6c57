// The point-of-sale posting procedures shared by the reservation invoice and the split invoice.
#include "PosPosting.h"

#include "BillLines.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "TLGlobal.h"

#include <QDate>

// Turns point-of-sale staging rows into bill lines and loads the grids that show those rows. In an
// automatic run the waiting rows are read, and each goes through the row buffer, is validated, and
// is then either prepared and posted or stored with its reasons. The steps hand their data on
// through shared globals (the PosLine and Line buffers, CurBillNo, PosErrorText), so the order
// clear, fill, validate, prepare, post matters: a skipped step leaves the previous row's values in
// place. The grid loaders and the automatic fetch for an invoice share one query text.
bool PosRowPosted = false;
bool PosLineQtyInvalid = false;
bool PosRowValid = false;
int PosRowsPosted = 0;

namespace {

// Each reason carries its own slashes, so several can be appended to PosErrorText one after
// another and still be told apart.
const QString kNoQuantity = QStringLiteral("/ No Quantity Found /");
const QString kNoTaxId = QStringLiteral("/ No Tax Id found /");
const QString kNoItem = QStringLiteral("/ Item Key OR Desc. Missing /");
const QString kFetchFailed = QStringLiteral("Fetching FreePOS lines failed - retry. Details: ");

// The rows waiting for the open invoice: its reservation, its bill or none, the status asked for.
const char* const kWaitingRows =
    "SELECT * FROM TL_FREEPOS WHERE FPosResvNo = :PResvNo AND UPPER(TRIM(FPosBillLineStatus)) = UPPER(TRIM(:PStatus)) "
    "AND (FPosBillLineBillNo = :PBillNo OR TRIM(FPosBillLineBillNo) = '' OR FPosBillLineBillNo IS NULL) "
    "ORDER BY FPosBillLineRefNoPK DESC";

QString quantityText(const QString& qty)
{
    return QStringLiteral("/ Quantity \"") + qty + QStringLiteral("\" is not a whole number /");
}

// The quantity reasons shared by both checks.
void checkQuantity(int qty, bool invalidText, const QString& typed)
{
    // Unreadable text has to be tested before zero, because FillPosRowBuffer also sets the value
    // to 0 for it: "abc" would otherwise be reported as a missing quantity. A negative quantity
    // passes. Nothing here sets PosRowValid back to true, so the caller does that first.
    if (invalidText) {
        PosRowValid = false;
        PosErrorText += quantityText(typed);
    } else if (qty == 0) {
        PosRowValid = false;
        PosErrorText += kNoQuantity;
    }
}

bool loadWaitingRows(TCustomADODataSet& dataSet, TDataSource& source, const char* form, const char* grid)
{
    // Reset before the load, so a failed load leaves a count of 0 and not that of the previous
    // grid.
    PosRowCount = 0;
    PosQueryText = QLatin1String(kWaitingRows);
    if (!LoadGrid(dataSet, source, FormControl<TDataGrid>(QLatin1String(form), QLatin1String(grid)), PosQueryText,
                  {{"PResvNo", CurBillResvNo.trimmed()}, {"PStatus", PosLineStatusFilter}, {"PBillNo", CurBillNo.trimmed()}},
                  kFetchFailed))
        return false;
    PosRowCount = dataSet.RecordCount();
    return true;
}

// Unlike loadWaitingRows this leaves PosRowCount alone, so the count still belongs to the last
// invoice grid loaded.
bool listViewer(const QString& sql, const TParamValues& params, const QString& errorPrefix)
{
    PosQueryText = sql;
    return LoadGrid(dm().ADOFreePosDataSet, dm().ADOFreePosDataSource, FormControl<TDataGrid>(QStringLiteral("frmFreePos"), QStringLiteral("grdFreePos")),
                    sql, params, errorPrefix);
}

} // namespace

void PostFreePosBillLine()
{
    // Cleared before anything can return, so an early exit is not mistaken for the success of the
    // previous row.
    PosRowPosted = false;
    // Takes the line values PreparePosBillLine has just set. That procedure does not copy the two
    // dates, so they come straight from the row buffer below.
    TBillLineRow row = LineRowFromBuffer();
    row.LineDate = PosLineDate;
    row.TaxDate = PosLineTaxDate;
    if (!KeyLocated(row.BillNo, QStringLiteral("Bill number")))
        return;
    bool posted = false;
    const bool committed = RunWriteUnit(dm().BillLineQuery, QStringLiteral("Problem Posting FreePos Bill Line. Details: "), [&](TCustomADODataSet& q) {
        // The row first, still waiting: a row another desk posted meanwhile is not posted twice.
        const int rows = ExecBound(dm().QNQuery,
                                   QStringLiteral("UPDATE TL_FREEPOS SET FPosErrMess = :PErr, FPosProcessMode = :PMode, "
                                                  "FPosBillLineStatus = :PNewStatus, FPosUserId = :PUser, FPosDateTime = :PNow "
                                                  "WHERE FPosBillLineRefNoPK = :PRef AND UPPER(TRIM(FPosBillLineStatus)) = :PWaiting"),
                                   {{"PErr", PosErrorText},
                                    {"PMode", PosProcessMode},
                                    {"PNewStatus", PosNewStatus},
                                    {"PUser", PosUserId},
                                    {"PNow", Now()},
                                    {"PRef", PosLineRefNo},
                                    {"PWaiting", QStringLiteral("NEW")}});
        // The status condition in the update makes it a claim on the row. If two desks post
        // reference 42, the first changes one row; the second finds the status no longer "NEW",
        // changes none and stops before a line is inserted.
        if (rows <= 0)
            return Refused(QStringLiteral("This item was already posted."));
        QString refusal;
        // An empty result means no line was made, with the reason in refusal. Refusing here,
        // inside the same unit, keeps the row's "Posted" mark from standing without its line.
        if (InsertLineStep(q, row, refusal).isEmpty())
            return Refused(refusal);
        posted = true;
        return TUnitReport{};
    });
    // posted is set before the unit commits, so it proves nothing alone; both must hold before the
    // row counts as posted.
    PosRowPosted = committed && posted;
}

// Expects PosLineRefNo, PosErrorText, PosProcessMode and PosUserId to be set. As the status is not
// written, a waiting row is picked up again by the next automatic run.
void SetFreePosError()
{
    TWriteTexts texts;
    texts.ErrorPrefix = QStringLiteral("Problem by Update FreePOs OnError. Details: ");
    texts.CountRows = false;
    RunWrite(dm().BillLineQuery,
             QStringLiteral("UPDATE TL_FREEPOS SET FPosErrMess = :PErr, FPosProcessMode = :PMode, FPosUserId = :PUser, "
                            "FPosDateTime = :PNow WHERE FPosBillLineRefNoPK = :PRef"),
             {{"PErr", PosErrorText}, {"PMode", PosProcessMode}, {"PUser", PosUserId}, {"PNow", Now()}, {"PRef", PosLineRefNo}}, texts);
}

// Looks up by PosRefNo, not by the buffer's PosLineRefNo, and without a status condition, so a row
// already posted is found as well.
bool FetchFreePosByRef()
{
    return RunFetch(dm().QNQuery, QStringLiteral("SELECT * FROM TL_FREEPOS WHERE FPosBillLineRefNoPK = :PFPosRefNo"), {{"PFPosRefNo", PosRefNo}},
                    QStringLiteral("Problem  Fetching FreePos for manual correction. Details: "));
}

// Leaves its rows open on QNQuery, the query PostFreePosBillLine runs its update on; read what is
// needed and close it before posting.
bool FetchFreePosForPosting()
{
    return RunFetch(dm().QNQuery, QLatin1String(kWaitingRows),
                    {{"PResvNo", CurBillResvNo.trimmed()}, {"PStatus", PosLineStatusFilter}, {"PBillNo", CurBillNo.trimmed()}},
                    QStringLiteral("Problem  Fetching FreePos for AUTO Posting. Details: "));
}

TPosRow PosRowFromQuery(TCustomADODataSet& q)
{
    auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    auto value = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsFloat(); };
    TPosRow r;
    r.RefNo = q.FieldByName(QStringLiteral("FPosBillLineRefNoPK")).AsInteger();
    r.Status = text("FPosBillLineStatus");
    r.BillNo = text("FposBillLineBillNo");
    r.RoomNumber = text("FPosBillLineRoomNumber");
    r.SplitInd = text("FPosBillLineSplitInd");
    r.ServTypeId = text("FposBillLineServTypeID");
    r.ServDesc = text("FposBillLineServDesc");
    // Kept as text so that FillPosRowBuffer can tell an empty quantity from an unreadable one.
    r.Qty = text("FposBillLineQty");
    r.TaxId = text("FposBillLineTaxID");
    r.DC = text("FposBillLineDC");
    r.TaxIndicator = text("FposBillLineTaxIndicator");
    r.ServPrice = value("FposBillLineServPrice");
    r.ServPriceOrig = value("FposBillLineServPriceOrig");
    r.ServCost = value("FposBillLineServCost");
    r.Amount = value("FposBillLineAmount");
    r.TaxPerc = value("FposBillLineTaxPerc");
    r.TaxAmount = value("FposBillLineTaxAmount");
    r.TotalAmount = value("FposBillLineTotalAmount");
    r.Date = q.FieldByName(QStringLiteral("FposBillLineDate")).AsDateTime();
    r.TaxDate = q.FieldByName(QStringLiteral("FposBillLineTaxDate")).AsDateTime();
    return r;
}

void ClearPosRowBuffer()
{
    PosLineRefNo = 0;
    PosLineQtyValue = 0;
    PosLineQtyInvalid = false;
    for (QString* s : {&PosLineStatus, &PosLineBillNo, &PosLineRoomNumber, &PosLineSplitInd, &PosLineServTypeId, &PosLineServDesc,
                       &PosLineQty, &PosLineTaxId, &PosLineDC, &PosLineTaxIndicator, &PosErrorText})
        s->clear();
    for (double* v : {&PosLineServPrice, &PosLineServPriceOrig, &PosLineServCost, &PosLineAmount, &PosLineTaxPerc, &PosLineTaxAmount,
                      &PosLineTotalAmount})
        *v = 0;
    PosLineDate = PosLineTaxDate = QDateTime();
    // Midnight of today is only a starting value; PreparePosBillLine replaces it with the current
    // time.
    PosPostedAt = QDateTime(DeskToday(), QTime(0, 0));
}

void FillPosRowBuffer(const TPosRow& row, const QString& blankBill)
{
    PosLineRefNo = row.RefNo;
    PosLineStatus = row.Status;
    // With blankBill "1005", a row without a bill gets "1005" while a row naming "1004" keeps it.
    // If both are empty the buffer's bill stays empty and ValidatePosRow refuses the row.
    PosLineBillNo = row.BillNo.isEmpty() ? blankBill.trimmed() : row.BillNo;
    PosLineRoomNumber = row.RoomNumber;
    PosLineSplitInd = row.SplitInd;
    PosLineServTypeId = row.ServTypeId;
    PosLineServDesc = row.ServDesc;
    PosLineQty = row.Qty;
    // Letters or an empty text are no quantity; the row is refused rather than the run stopped.
    bool ok = false;
    PosLineQtyValue = row.Qty.toInt(&ok);
    if (!ok)
        PosLineQtyValue = 0;
    // "3" gives 3 and is valid; "2.5" gives 0 and is invalid; an empty text gives 0 but is not
    // marked invalid, so it is reported as no quantity found.
    PosLineQtyInvalid = !ok && !row.Qty.isEmpty();
    PosLineServPrice = row.ServPrice;
    PosLineServPriceOrig = row.ServPriceOrig;
    PosLineServCost = row.ServCost;
    PosLineAmount = row.Amount;
    PosLineTaxId = row.TaxId;
    PosLineTaxPerc = row.TaxPerc;
    PosLineTaxAmount = row.TaxAmount;
    PosLineTaxDate = row.TaxDate;
    PosLineDC = row.DC;
    PosLineTotalAmount = row.TotalAmount;
    PosLineTaxIndicator = row.TaxIndicator;
    // The time of day is dropped here, while the tax date keeps its own. A missing date stays
    // invalid and does not become today.
    PosLineDate = row.Date.isValid() ? QDateTime(row.Date.date(), QTime(0, 0)) : QDateTime();
}

// Runs through all checks without stopping at the first failure, so the clerk sees every reason at
// once. Row 17 without quantity and room gives "* Error on Rec 17: / No Quantity Found // No Room
// Number found /". The prefix is there even when the row is valid, so go by the result and not by
// an empty text.
bool ValidatePosRow()
{
    PosRowValid = true;
    PosErrorText = QStringLiteral("* Error on Rec ") + QString::number(PosLineRefNo) + QStringLiteral(": ");
    checkQuantity(PosLineQtyValue, PosLineQtyInvalid, PosLineQty);
    auto refuse = [](const QString& reason) {
        PosRowValid = false;
        PosErrorText += reason;
    };
    if (PosLineRoomNumber.trimmed().isEmpty())
        refuse(QStringLiteral("/ No Room Number found /"));
    if (PosLineTaxId.trimmed().isEmpty())
        refuse(kNoTaxId);
    if (PosLineServDesc.trimmed().isEmpty() || PosLineServTypeId.trimmed().isEmpty())
        refuse(kNoItem);
    // Tests the bill after FillPosRowBuffer has applied its fallback, so this is reached only when
    // neither the row nor the caller had one.
    if (PosLineBillNo.trimmed().isEmpty())
        refuse(QStringLiteral("/ Inv. not created - TRY LATER /"));
    return PosRowValid;
}

// The row buffer must already hold the row: the service type is still read from it, and only
// quantity, tax key and description come from the arguments. Room number and bill are not checked
// here.
bool ValidatePosManualFields(int qty, const QString& taxId, const QString& desc)
{
    PosRowValid = true;
    PosErrorText.clear();
    checkQuantity(qty, false, QString());
    if (taxId.trimmed().isEmpty()) {
        PosRowValid = false;
        PosErrorText += kNoTaxId;
    }
    if (desc.trimmed().isEmpty() || PosLineServTypeId.trimmed().isEmpty()) {
        PosRowValid = false;
        PosErrorText += kNoItem;
    }
    return PosRowValid;
}

void PreparePosBillLine(const QString& mode, int qty, const QString& taxId, const QString& desc)
{
    // Overwrites the bill the caller is working on; a caller that handles several rows has to save
    // it and put it back, as AutoPostPosRows does.
    CurBillNo = PosLineBillNo;
    SelectedServGuid = PosLineServTypeId;
    // Only the exact text "Manual" uses the arguments; with any other mode they are ignored and
    // the row's own values are taken.
    if (mode == QLatin1String("Manual")) {
        LineServDesc = desc.trimmed();
        LineTaxId = taxId.trimmed();
        LineQty = qty;
    } else {
        LineServDesc = PosLineServDesc;
        LineTaxId = PosLineTaxId;
        LineQty = PosLineQtyValue;
    }
    // A corrected quantity or tax key does not reprice: the amounts are the point of sale's.
    LineTaxPerc = PosLineTaxPerc;
    // A row of quantity 2, price 5 and amount 10 corrected to quantity 3 still goes onto the bill
    // with the amount 10.
    LineServPrice = PosLineServPrice;
    LineAmount = PosLineAmount;
    LineTaxAmount = PosLineTaxAmount;
    LineDC = PosLineDC;
    LineTotalAmount = PosLineTotalAmount;
    TaxInclusive = PosLineTaxIndicator;
    LineServCost = PosLineServCost;
    // Emptied so that an id left in the shared line buffer by earlier work does not go along with
    // this line.
    LineReversesId.clear();
    PosProcessMode = mode;
    PosNewStatus = QStringLiteral("Posted");
    PosPostedAt = DeskNow();
    // Replaces whatever validation left in PosErrorText, and PostFreePosBillLine stores it on the
    // row, so this has to run after the check.
    PosErrorText = QStringLiteral("OK");
    PosUserId = EnteredShiftUserId.trimmed();
}

// A row that passes the check but fails to post is in neither count. With five rows, one refused
// by the check and one taken by another desk, PosRowsPosted is 3 and the result is 1.
int AutoPostPosRows()
{
    PosRowsPosted = 0;
    PosLineStatusFilter = QStringLiteral("New");
    // The rows are read first: posting runs its own statements on the same queries.
    if (!FetchFreePosForPosting())
        return -1;
    QVector<TPosRow> rows;
    TCustomADODataSet& q = dm().QNQuery;
    for (; !q.Eof(); q.Next())
        rows << PosRowFromQuery(q);
    q.Close();
    // Kept because PreparePosBillLine changes CurBillNo for each row; it is also the bill given to
    // rows that name none.
    const QString bill = CurBillNo.trimmed();
    int refused = 0;
    for (const TPosRow& row : rows) {
        ClearPosRowBuffer();
        FillPosRowBuffer(row, bill);
        if (ValidatePosRow()) {
            PreparePosBillLine(QStringLiteral("Auto"));
            PostFreePosBillLine();
            if (PosRowPosted)
                ++PosRowsPosted;
        } else {
            // PreparePosBillLine does not run for a refused row, so mode and clerk are set here;
            // otherwise the row would be stored with leftovers. PosErrorText still holds the
            // reasons from the check.
            PosProcessMode = QStringLiteral("Auto");
            PosUserId = EnteredShiftUserId.trimmed();
            SetFreePosError();
            ++refused;
        }
    }
    // Puts the invoice's bill back, trimmed, after the rows may have moved it.
    CurBillNo = bill;
    return refused;
}

// The caller sets PosLineStatusFilter, CurBillResvNo and CurBillNo first; the status compares
// without regard to case or outer blanks.
bool LoadInvoicePosGrid()
{
    return loadWaitingRows(dm().ADOFreePosBillingDataSet, dm().ADOFreePosBillingDataSource, "frmCreateBill", "grdFreePosBill");
}

bool LoadSplitPosGrid()
{
    return loadWaitingRows(dm().ADOFreePosBillSplitDataSet, dm().ADOFreePosBillSplitDataSource, "frmSplitBill", "grdFreePosBillSplit");
}

// For 5 March the range runs from 5 March 00:00 up to but not including 6 March 00:00, so a sale
// at 23:59:59 is still listed.
bool ListFreePosByDate(const QDate& day)
{
    // The day's range: the same rows on both engines, and the column's index can serve it.
    return listViewer(QStringLiteral("SELECT * FROM TL_FREEPOS WHERE FposBillLineDate >= :PFrom AND FposBillLineDate < :PTo "
                                     "ORDER BY FposBillLineDate DESC"),
                      {{"PFrom", QDateTime(day, QTime(0, 0))}, {"PTo", QDateTime(day.addDays(1), QTime(0, 0))}},
                      QStringLiteral("Searching FreePOS Data error  - retry. Details: "));
}

// Lists matching rows of every reservation and bill, unlike the invoice grids, which are limited
// to the open one.
bool ListFreePosByStatus()
{
    return listViewer(QStringLiteral("SELECT * FROM TL_FREEPOS WHERE UPPER(TRIM(FPosBillLineStatus)) = UPPER(TRIM(:PFPosStarus)) "
                                     "ORDER BY FPosBillLineRefNoPK DESC"),
                      {{"PFPosStarus", PosLineStatusFilter}}, kFetchFailed);
}
