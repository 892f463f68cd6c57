#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

class TCustomADODataSet;

// Point-of-sale staging rows (TL_FREEPOS) turned into bill lines. The outside point-of-sale
// product writes the rows; this system only marks them posted or stores why they were refused.
// The reservation invoice and the split invoice post through the same procedures: the rows of
// CurBillResvNo whose bill is CurBillNo, blank or NULL, onto CurBillNo.

// --- Writers and fetches ---
// One line from a row that is still waiting, and the row marked, in one unit of work: a row that
// another desk posted first is refused ("This item was already posted."). PosRowPosted tells.
void PostFreePosBillLine();
extern bool PosRowPosted;
void SetFreePosError();         // the row's error text, mode, clerk and time; its status stays
bool FetchFreePosByRef();       // QNQuery: the row PosRefNo
bool FetchFreePosForPosting();  // QNQuery: waiting rows of the open invoice, newest first

// One staging row as read, before it goes into the point-of-sale row buffer.
struct TPosRow {
    int RefNo = 0;
    QString Status, BillNo, RoomNumber, SplitInd, ServTypeId, ServDesc, Qty, TaxId, DC, TaxIndicator;
    double ServPrice = 0, ServPriceOrig = 0, ServCost = 0, Amount = 0, TaxPerc = 0, TaxAmount = 0, TotalAmount = 0;
    QDateTime Date, TaxDate;
};

// The row at q's cursor.
TPosRow PosRowFromQuery(TCustomADODataSet& q);

// The row buffer (PosLine..., PosErrorText, PosPostedAt = today) emptied.
void ClearPosRowBuffer();
// The buffer from a row: texts trimmed, the quantity as a whole number (text that is none gives 0
// and PosLineQtyInvalid), the sale's date part. A row without a bill takes blankBill.
void FillPosRowBuffer(const TPosRow& row, const QString& blankBill);
// The quantity text of the buffer is not a whole number.
extern bool PosLineQtyInvalid;

// The automatic row check: PosRowValid, and PosErrorText "* Error on Rec n: " with each reason.
bool ValidatePosRow();
// The correction panel's check of what the clerk completed; PosErrorText holds the reasons only.
bool ValidatePosManualFields(int qty, const QString& taxId, const QString& desc);
extern bool PosRowValid;

// The bill-line buffer from the row buffer for CurBillNo: mode "Auto" takes the row's service,
// description, tax key and quantity, "Manual" the corrected ones given; amounts, tax and sign always
// come from the row. Marks the outcome "Posted", "OK", the clerk EnteredShiftUserId.
void PreparePosBillLine(const QString& mode, int qty = 0, const QString& taxId = QString(), const QString& desc = QString());

// "Auto Post": every waiting row of the open invoice, each in its own unit of work; a refused row
// keeps "NEW" with its reasons. Returns how many rows were refused (-1 when the rows could not be
// read); PosRowsPosted tells how many became lines.
int AutoPostPosRows();
extern int PosRowsPosted;

// The rows the staging lists and the invoices' pages show.
bool LoadInvoicePosGrid();       // frmCreateBill.grdFreePosBill; PosRowCount
bool LoadSplitPosGrid();         // frmSplitBill.grdFreePosBillSplit; PosRowCount
bool ListFreePosByDate(const QDate& day); // frmFreePos.grdFreePos: the day's rows, newest first
bool ListFreePosByStatus();      // frmFreePos.grdFreePos: rows of PosLineStatusFilter, newest first
