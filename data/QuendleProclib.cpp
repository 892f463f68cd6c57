/*
 * Copies rows found by the fetch functions into global buffers and works out the tax on amounts,
 * bill lines and reservations. A typical reader calls its fetch, checks the row count, copies the
 * fields and lets TCloseOnExit close the shared query. Some readers empty their buffers first,
 * while others keep the previous values when nothing is found, so a caller must know which kind it
 * is using. CalcLineTax and CalcReservationTax take their input from globals and leave their
 * results there, and CalcLineTax depends on the flag that ReadTaxInclusiveFlag reads.
 */
#include "QuendleProclib.h"

#include "BillHeaders.h"
#include "DataSet.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendlesDataMod.h"
#include "RecordReaders.h"
#include "ReferenceData.h"
#include "Guests.h"
#include "Quotes.h"
#include "RoomsAndRates.h"
#include "RoomAllocation.h"
#include "Regional.h"
#include "StatusLine.h"

#include <QLocale>

// Shared by ReadReservationBillHeader and ReadBillHeader, so a call to either one overwrites what
// the other has read. Both only empty CurBillCCV and put no value in it.
QString CurBillNo, CurBillResvNo, CurBillType, CurBillGuestNo, CurBillDate, CurBillGuestName, CurBillAdd1, CurBillAdd2,
    CurBillTown, CurBillPostCode, CurBillCounty, CurBillCountry, CurBillStatus, CurBillPayComments, CurBillCancRea,
    CurBillPayMethod, CurBillCardType, CurBillCreditCardNo, CurBillBankName, CurBillCrossRefRead, CurBillSplitFlagRead,
    CurBillCCV;
QDate CurBillCardExpDate;

// A separate set, so that reading a split bill leaves the CurBill values untouched.
QString CurSplitBillNo, CurSplitBillDate, CurSplitBillStatus, CurSplitBillCardNo, CurSplitBillPayMethod,
    CurSplitBillCardType, CurSplitBillPayComments, CurSplitBillBankName, CurSplitBillPayerName, CurSplitBillCCV;
QDateTime CurSplitBillExpDate;

QString CurForexName, CurForexSign, CurForexPos;
// 0 after a read that found no currency, so test it before dividing by it.
double CurForexRate = 0;

QString CurServDesc;
double CurServPrice = 0;
double CurServTaxPerc = 0;

double CurQuoteTaxTotal = 0;
double CurQuoteTotal = 0;

QString CurRoomDesc, CurRoomTypeDesc, CurRoomTelExt, CurRoomName, CurRoomPrintBroch, CurRoomLongText, CurRoomImage1,
    CurRoomImage2, CurRoomTypeIdFK, CurRoomFloorNo, CurRoomBedType, CurRoomBedNo;
int CurRoomSleeps = 0;
int TotalRoomBeds = 0;

QString CurParmTaxIn, CurParmProvider, CurParmLogoName, CurParmDefResvType, CurParmDefResvSource, CurParmDefResvSeason,
    CurParmDefResvServiceId, CurParmDefGuestNation, CurParmDefGuestType, CurParmDefGuestSalu, CurParmDefRoomRateId,
    CurParmDefTaxId, CurParmLetHeadInd, CurParmExcelPath, CurParmUseFreePos, CurParmExcelExportFolder;
double CurParmDefTaxPerc = 0;
int CurParmColorOrgName = 0, CurParmColorBoxLine = 0, CurParmColorBoxShade = 0, CurParmColorBoxText = 0,
    CurParmColorRoomName = 0, CurParmColorRoomDesc = 0;

// CurGuestNo is both the key that ReadGuestDetails looks up and one of the values it fills.
QString CurGuestNo, CurGuestTitleDesc, CurGuestFirstName, CurGuestSurname, CurGuestAdd1, CurGuestAdd2, CurGuestCity,
    CurGuestState, CurGuestCountry, CurGuestPostCode, CurGuestTaxNo;

QString CurAllocResvNo, CurAllocRoomKey, CurAllocRoomNo, CurAllocGuestName;
double CurAllocTotal = 0;
int CurAllocPersons = 0;

// CurTaGuid is the key for ReadTravAgent; the other values are its results.
QString CurTaGuid, CurTaVatNo, CurTaName, CurTaAdd1, CurTaAdd2, CurTaCity, CurTaCounty, CurTaCountry, CurTaPostCode;

QString CurTaxKeyId;
double CurTaxPerc = 0;

QString CurBillCrossRef, CurBillSplitFlag, CurBillRoomNo, CurBillAccountNo, BillResvNo, SelBillLineId,
    SelBillLineServType, InvoiceArrivalText, InvoiceDepartText, PayCardTypeText, SplitResvNo, SplitBillNo, SplitRoomNo,
    SplitGuestName, SplitBillDateText, SplitBillStatusText, SplitBillNoText;
QDate SplitFromDate, SplitToDate;
double SplitRoomTotal = 0;
int SplitPersons = 0;

QString RegShortDate, RegCurrency;

namespace {

// Reads from the current row of an open result and drops outer spaces, so a column holding only
// blanks comes back empty.
QString text(TCustomADODataSet& q, const char* field)
{
    return q.FieldByName(QLatin1String(field)).AsString().trimmed();
}

// A print colour: 0 when the column is empty.
int colour(TCustomADODataSet& q, const char* field)
{
    const TField f = q.FieldByName(QLatin1String(field));
    return f.IsNull() ? 0 : f.AsInteger();
}

// Closes the query however the copy ends.
struct TCloseOnExit {
    // A reference, not a copy: the query closed is the data module's own, which must outlive this
    // guard.
    TCustomADODataSet& q;
    ~TCloseOnExit() { q.Close(); }
};

} // namespace

// Fills the CurParm buffers from the parameter row. When the fetch fails or there is no row, all
// of them keep their earlier values.
void ReadSystemParameters()
{
    if (!FetchParams())
        return;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurParmTaxIn = text(q, "ParamTaxIn");
    CurParmProvider = text(q, "ParmFree");
    CurParmLogoName = text(q, "ParmImageLogoName");
    CurParmDefResvType = text(q, "ParmDefResvType");
    CurParmDefResvSource = text(q, "ParmDefResvSource");
    CurParmDefResvSeason = text(q, "ParmDefResvSeason");
    CurParmDefResvServiceId = text(q, "ParmDefResvServiceId");
    CurParmDefGuestNation = text(q, "ParmDefGuestNation");
    CurParmDefGuestType = text(q, "ParmDefGuestType");
    CurParmDefGuestSalu = text(q, "ParmDefGuestSalu");
    CurParmDefRoomRateId = text(q, "ParmDefRoomRateId");
    CurParmDefTaxId = text(q, "ParmDefTaxId");
    CurParmLetHeadInd = text(q, "ParmLetHeadInd");
    CurParmDefTaxPerc = q.FieldByName(QStringLiteral("ParmDefTaxPerc")).AsFloat();
    CurParmExcelPath = text(q, "ParamExcelPath");
    CurParmUseFreePos = text(q, "ParmUseFreePos");
    CurParmExcelExportFolder = text(q, "ParmExcelExportFolder");
    CurParmColorOrgName = colour(q, "ParamColorOrgName");
    CurParmColorBoxLine = colour(q, "ParamColorBoxLine");
    CurParmColorBoxShade = colour(q, "ParamColorBoxShade");
    CurParmColorBoxText = colour(q, "ParamColorBoxText");
    CurParmColorRoomName = colour(q, "ParamColorRoomName");
    CurParmColorRoomDesc = colour(q, "ParamColorRoomDesc");
}

// Reads ParmFree and ParmUseFreePos as ReadSystemParameters does, but into BookingProviderName and
// UsePosInterface, so each set is only as fresh as its own reader's last call. A missing row
// brings up a message here; after a failed fetch the function just returns.
void ReadBookingProviderParams()
{
    if (!FetchParams())
        return;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0) {
        BookingProviderName = text(q, "ParmFree");
        UsePosInterface = text(q, "ParmUseFreePos");
        ShowStatusPanel(1, QStringLiteral(" [Booking Provider: ") + BookingProviderName + QStringLiteral("]"));
    } else {
        MessageDlg(QStringLiteral("There is no parameter defined\rUse the Parms Function to define it"), mtError, mbOK);
    }
}

void ReadTaxInclusiveFlag()
{
    // Cleared first, so that after a failed fetch or a missing row the flag is neither Y nor N and
    // CalcLineTax refuses to calculate with an old setting.
    TaxInclusive.clear();
    if (!FetchParams())
        return;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() != 0)
        TaxInclusive = text(q, "ParamTaxIn");
    else
        MessageBox(FindFormOrNull(QStringLiteral("frmNewReservation")), MsgNoSystemParameters,
                   QStringLiteral("System parameters not found"), MB_ICONERROR | MB_OK);
}

void ReadRegionalSettings()
{
    RegShortDate = RegionalShortDateFormat();
    RegCurrency = RegionalCurrencySymbol();
}

// True means that the fetch worked, not that the user exists; ShiftUserFound tells that.
// AuditShiftUserName changes only when a row is found.
bool ReadShiftUserName()
{
    ShiftUserFound = false;
    // The fetch takes no argument, so the entered id has to be in this global before the call.
    SetupShiftUserId = EnteredShiftUserId;
    if (!FetchShiftUser())
        return false;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0) {
        AuditShiftUserName = text(q, "ShiftUserName");
        ShiftUserFound = true;
    }
    return true;
}

// When no agent is found, only CurTaVatNo is empty. The name and address still hold what the
// previous read left there.
void ReadTravAgent()
{
    CurTaVatNo.clear();
    SelectedTaGuid = CurTaGuid;
    FetchTravAgentByGuid();
    TCustomADODataSet& q = QnDataMod->TravAgQuery;
    // Set up before Open, so the query is closed on the early return and also when a later step
    // throws.
    TCloseOnExit closer{q};
    q.Open();
    if (q.RecordCount() <= 0)
        return;
    CurTaVatNo = text(q, "TaVatNo");
    CurTaName = text(q, "TaName");
    CurTaAdd1 = text(q, "TaAdd1");
    CurTaAdd2 = text(q, "TaAdd2");
    CurTaCity = text(q, "TaCity");
    CurTaCounty = text(q, "TaCounty");
    CurTaCountry = text(q, "TaCOuntry");
    CurTaPostCode = text(q, "TaPostCode");
}

// Everything is reset before the fetch, so a failure or an unknown currency leaves empty texts and
// a rate of 0 instead of the last currency's values.
void ReadCurrency()
{
    CurForexName.clear();
    CurForexSign.clear();
    CurForexPos.clear();
    CurForexRate = 0;
    if (!FetchCurrency())
        return;
    // This work query also serves ReadShiftUserName, ReadQuoteTotals and DeleteAuditRecord. The
    // fields must be copied out before any of those runs, as the next statement replaces the
    // result.
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurForexName = text(q, "ForexName");
    CurForexSign = text(q, "ForexSign");
    CurForexRate = q.FieldByName(QStringLiteral("ForexRate")).AsFloat();
    CurForexPos = text(q, "ForexPos");
    ShowStatusPanel(0, QStringLiteral("Success - currency ") + CurForexName + QStringLiteral(" fetched."));
}

// Reset first as in ReadCurrency. ServTaxQuery is shared with ReadTaxRate, so the two results
// cannot be held open side by side.
void ReadServiceWithTax()
{
    CurServDesc.clear();
    CurServPrice = 0;
    CurServTaxPerc = 0;
    if (!FetchServiceTax())
        return;
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurServDesc = text(q, "ServDesc");
    CurServPrice = q.FieldByName(QStringLiteral("ServPrice")).AsFloat();
    CurServTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
    ShowStatusPanel(0, QStringLiteral("Success - Service fetched."));
}

// Both totals are 0 when the sum fails or returns no row, so a 0 alone does not prove that the
// quote is empty.
void ReadQuoteTotals()
{
    CurQuoteTaxTotal = 0;
    CurQuoteTotal = 0;
    if (!SumQuoteTotals())
        return;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurQuoteTaxTotal = q.FieldByName(QStringLiteral("TotalQuoteTax")).AsFloat();
    CurQuoteTotal = q.FieldByName(QStringLiteral("TotalQuoted")).AsFloat();
}

// Nothing is reset here: when the fetch fails or the room is not found, the buffers still describe
// the room read before.
void ReadRoomDetails()
{
    if (!FetchRoomDetails())
        return;
    TCustomADODataSet& q = QnDataMod->RoomQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurRoomDesc = text(q, "RoomDesc");
    CurRoomTypeDesc = text(q, "RoomTypeDesc");
    CurRoomSleeps = q.FieldByName(QStringLiteral("RoomSleeps")).AsInteger();
    CurRoomTelExt = text(q, "RoomTelExt");
    CurRoomName = text(q, "RoomName");
    CurRoomPrintBroch = text(q, "RoomPrintBroch");
    CurRoomLongText = text(q, "RoomLongText");
    CurRoomImage1 = text(q, "RoomImage1");
    CurRoomImage2 = text(q, "RoomImage2");
    CurRoomTypeIdFK = text(q, "RoomTypeIdFK");
    CurRoomFloorNo = text(q, "RoomFloorNo");
    CurRoomBedType = text(q, "RoomBedType");
    CurRoomBedNo = text(q, "RoomBedNo");
}

// Takes the reservation and room from the current selection and works out persons and price from
// the allocation row. For 2 adults at 40.00 and 1 child at 15.50, CurAllocPersons is 3 and
// CurAllocTotal is 2 * 40 + 1 * 15.5 = 95.5. Without a row both stay 0 and the room number and
// guest name stay empty.
void ReadRoomAllocation()
{
    CurAllocPersons = 0;
    CurAllocTotal = 0;
    CurAllocRoomNo.clear();
    CurAllocGuestName.clear();
    CurAllocResvNo = SelectedResvNo;
    CurAllocRoomKey = SelBillRoomNo;
    FetchRoomAllocForSplitBill();
    TCustomADODataSet& q = QnDataMod->RoomAllocQuery;
    TCloseOnExit closer{q};
    // The outcome of the fetch is not tested, so the query is opened here and its row count
    // decides.
    q.Open();
    if (q.RecordCount() <= 0)
        return;
    CurAllocRoomNo = text(q, "AllocRoomNo");
    CurAllocGuestName = text(q, "AllocGuestName");
    // Head counts are read as text. An empty or non-numeric one becomes 0 in toInt, so that group
    // adds nothing to persons or total.
    const int adults = q.FieldByName(QStringLiteral("AllocNoAdults")).AsString().trimmed().toInt();
    const int children = q.FieldByName(QStringLiteral("AllocNoChild")).AsString().trimmed().toInt();
    CurAllocPersons = adults + children;
    CurAllocTotal = adults * q.FieldByName(QStringLiteral("AllocRateAdult")).AsFloat()
                    + children * q.FieldByName(QStringLiteral("AllocRateChild")).AsFloat();
}

void ReadTotalRoomSleeps()
{
    // Set to 0 first, so a failed fetch does not leave the previous total standing.
    TotalRoomBeds = 0;
    if (!FetchTotalRoomSleeps())
        return;
    TCustomADODataSet& q = QnDataMod->RoomQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0)
        TotalRoomBeds = q.FieldByName(QStringLiteral("TotalRoomSleeps")).AsInteger();
}

// A CurTaxPerc of 0 can be a real zero rate, a failed fetch or a missing row; the caller cannot
// tell these apart from the value.
void ReadTaxRate()
{
    CurTaxPerc = 0;
    if (!FetchTaxPerc())
        return;
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0)
        CurTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
}

void ReadGuestDetails()
{
    // CurGuestNo is emptied with the other buffers below, so its value has to be handed over
    // before that.
    SelectedGuestNo = CurGuestNo;
    const bool fetched = FetchGuest();
    for (QString* buffer : {&CurGuestNo, &CurGuestTitleDesc, &CurGuestFirstName, &CurGuestSurname, &CurGuestAdd1, &CurGuestAdd2,
                            &CurGuestCity, &CurGuestState, &CurGuestCountry, &CurGuestPostCode, &CurGuestTaxNo})
        buffer->clear();
    // From here on a miss leaves CurGuestNo empty too, so the caller must set it again before
    // another try.
    if (!fetched)
        return;
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() == 0)
        return;
    CurGuestNo = text(q, "GuestNo");
    CurGuestTitleDesc = text(q, "GuestTitleDesc");
    CurGuestFirstName = text(q, "GuestFirstName");
    CurGuestSurname = text(q, "GuestSurname");
    CurGuestAdd1 = text(q, "GuestAdd1");
    CurGuestAdd2 = text(q, "GuestAdd2");
    CurGuestCity = text(q, "GuestCity");
    CurGuestState = text(q, "GuestState");
    CurGuestCountry = text(q, "GuestCountry");
    CurGuestPostCode = text(q, "GuestPostCode");
    CurGuestTaxNo = text(q, "GuestTaxNo");
}

// Under both indicators TaxNetAmount receives the tax and TaxTaxAmount the amount without tax.
// TaxSplitNet receives the gross, and only for N; for Y it stays 0. Any indicator other than
// exactly Y or N leaves all three at 0.
void SplitTaxAmount(const QString& taxInd, double amount, double rate)
{
    TaxNetAmount = 0;
    TaxTaxAmount = 0;
    TaxSplitNet = 0;
    // Only a positive amount with a positive rate is split. An amount of 50 at rate 0 with N gives
    // TaxTaxAmount 50, TaxSplitNet 50 and TaxNetAmount 0.
    const bool taxed = amount > 0 && rate > 0;
    if (taxInd == QLatin1String("Y")) {
        if (taxed) {
            const TTaxSplit split = SplitTax(amount, rate, true);
            TaxTaxAmount = split.Net;
            TaxNetAmount = split.Tax;
        } else {
            // Nothing to take out: the amount is its own net.
            TaxTaxAmount = amount;
        }
    } else if (taxInd == QLatin1String("N")) {
        if (taxed) {
            const TTaxSplit split = SplitTax(amount, rate, false);
            TaxSplitNet = split.Gross;
            TaxNetAmount = split.Tax;
            TaxTaxAmount = amount;
        } else {
            TaxTaxAmount = amount;
            TaxSplitNet = amount;
        }
    }
}

// Returns false, with both line results at 0, unless TaxInclusive is exactly Y or N. Callers
// therefore need a successful ReadTaxInclusiveFlag, or another setting of that flag, before the
// first line is calculated.
bool CalcLineTax()
{
    LineTotalAmount = 0;
    LineTaxAmount = 0;
    const bool inclusive = TaxInclusive == QLatin1String("Y");
    if (!inclusive && TaxInclusive != QLatin1String("N"))
        return false;
    // The flag tells SplitTax whether LineAmount already contains the tax; the total is the gross
    // in either case.
    const TTaxSplit split = SplitTax(LineAmount, LineTaxPerc, inclusive);
    LineTaxAmount = split.Tax;
    LineTotalAmount = split.Gross;
    return true;
}

// Goes by the reservation's own flag, ResvTaxInclusive, not by TaxInclusive. The results and the
// form's tax field are zeroed before the checks, so a flag other than Y or N, or a rate of 0,
// leaves zeros on screen instead of the previous tax.
void CalcReservationTax()
{
    static const QString kForm = QStringLiteral("frmNewReservation");
    // Formatted by the default locale, so 12.5 reads "12.5 %" or "12,5 %". This is display text;
    // calculations use ResvSplitTaxPerc.
    ResvTaxPercText = QLocale().toString(ResvSplitTaxPerc) + QStringLiteral(" %");
    ResvTaxNetExcl = ResvTaxAmountExcl = ResvTaxNetIncl = ResvTaxAmountIncl = 0;
    SetFormEditText(kForm, QStringLiteral("edtTaxTotal"), FormatRegionalNumber(0));
    SetFormEditText(kForm, QStringLiteral("lblTaxPerStr"), ResvTaxPercText);
    const bool inclusive = ResvTaxInclusive == QLatin1String("Y");
    if ((!inclusive && ResvTaxInclusive != QLatin1String("N")) || ResvSplitTaxPerc == 0)
        return;
    // The stored rate stays a percentage.
    const TTaxSplit split = SplitTax(ResvTaxBase, ResvSplitTaxPerc, inclusive);
    // Only one pair is filled and the other stays 0. When the base includes tax, the Excl pair
    // gets the net and the tax; otherwise the Incl pair gets the gross and the tax.
    if (inclusive) {
        ResvTaxNetExcl = split.Net;
        ResvTaxAmountExcl = split.Tax;
    } else {
        ResvTaxNetIncl = split.Gross;
        ResvTaxAmountIncl = split.Tax;
    }
    SetFormEditText(kForm, QStringLiteral("edtTaxTotal"), FormatRegionalNumber(split.Tax));
}

namespace {

// The bill buffers of ReadReservationBillHeader and ReadBillHeader; guestColumn names the guest.
void readBillHeader(const char* guestColumn, bool withReservation)
{
    // Emptied before the fetch, so an empty CurBillNo afterwards means that no bill was read.
    for (QString* buffer : {&CurBillNo, &CurBillResvNo, &CurBillType, &CurBillGuestNo, &CurBillDate, &CurBillGuestName, &CurBillAdd1,
                            &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillStatus,
                            &CurBillPayComments, &CurBillCancRea, &CurBillPayMethod, &CurBillCardType, &CurBillCreditCardNo,
                            &CurBillBankName, &CurBillCrossRefRead, &CurBillSplitFlagRead, &CurBillCCV})
        buffer->clear();
    // withReservation must match guestColumn: ResvGuestNoFK is asked for only together with the
    // fetch that brings in the guest.
    if (!(withReservation ? FetchBillHeaderWithGuest() : FetchBillHeader()))
        return;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() == 0)
        return;
    CurBillNo = text(q, "BillNo");
    CurBillResvNo = text(q, "BillResvNoFK");
    CurBillType = text(q, "BillType");
    CurBillGuestNo = text(q, guestColumn);
    // Becomes text in the locale's short date format, so the same bill can read differently on
    // another desk. Do not compare or sort by it.
    CurBillDate = q.FieldByName(QStringLiteral("BillDate")).AsDateTime().date().toString(QLocale().dateFormat(QLocale::ShortFormat));
    CurBillGuestName = text(q, "BillGuestName");
    CurBillAdd1 = text(q, "BillAdd1");
    CurBillAdd2 = text(q, "BillAdd2");
    CurBillTown = text(q, "BillTown");
    CurBillPostCode = text(q, "BillPostCode");
    CurBillCounty = text(q, "BillCounty");
    CurBillCountry = text(q, "BillCountry");
    CurBillStatus = text(q, "BillStatus");
    CurBillPayComments = text(q, "BillPayComments");
    CurBillCancRea = text(q, "BillCancRea");
    CurBillPayMethod = text(q, "BillPayMethodFK");
    CurBillCardType = text(q, "BillPayCardTypeFK");
    CurBillCardExpDate = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime().date();
    // As stored (encrypted): whoever shows it masks it.
    CurBillCreditCardNo = text(q, "BillCreditCardNo");
    CurBillBankName = text(q, "BillBankName");
    // Read only in the reservation variant. After ReadBillHeader both values are empty whatever
    // the bill itself holds.
    if (withReservation) {
        CurBillCrossRefRead = text(q, "BillCrossRef");
        CurBillSplitFlagRead = text(q, "BillSplitFlag");
    }
}

} // namespace

// CurBillGuestNo comes from the reservation here, so it can differ from the guest number stored on
// the bill.
void ReadReservationBillHeader()
{
    readBillHeader("ResvGuestNoFK", true);
}

// CurBillGuestNo is the number stored on the bill itself, and no reservation data is needed.
void ReadBillHeader()
{
    readBillHeader("BillGuestNoFK", false);
}

// Unlike readBillHeader, this empties nothing beforehand. When the fetch fails or finds no bill,
// all the CurSplitBill values stay as they were, so the caller must not take them for the bill
// just asked for.
void ReadSplitBillHeader()
{
    if (!FetchSplitBillHeader())
        return;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0)
        return;
    CurSplitBillNo = text(q, "BillNo");
    CurSplitBillDate = q.FieldByName(QStringLiteral("BillDate")).AsDateTime().date().toString(QLocale().dateFormat(QLocale::ShortFormat));
    CurSplitBillStatus = text(q, "BillStatus");
    // The same column as CurBillCreditCardNo, so the same rule applies: mask it before showing it.
    CurSplitBillCardNo = text(q, "BillCreditCardNo");
    CurSplitBillPayMethod = text(q, "BillPayMethodFK");
    CurSplitBillCardType = text(q, "BillPayCardTypeFK");
    // Keeps the full date and time, whereas CurBillCardExpDate holds the date alone.
    CurSplitBillExpDate = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime();
    CurSplitBillPayComments = text(q, "BillPayComments");
    // The bank and payer names are copied untrimmed, so outer spaces can make this one differ from
    // CurBillBankName for the same bill.
    CurSplitBillBankName = q.FieldByName(QStringLiteral("BillBankName")).AsString();
    CurSplitBillPayerName = q.FieldByName(QStringLiteral("BillPayerName")).AsString();
    CurSplitBillCCV.clear();
}
