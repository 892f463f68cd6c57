/*
 * Reads one row at a time (parameters, agent, currency, service, room, guest, bill) into global
 * buffers that forms and documents use afterwards, and works out tax on globals in the same way. A
 * reader takes its key from a global, usually clears its buffers, has a Fetch function fill a
 * dataset of QnDataMod, and copies the columns out. Several readers share a dataset such as
 * QNQuery or BillHeaderQuery, so the buffers, not the dataset, are what lasts until the next call.
 * False means that the fetch failed or that a row the caller depends on is absent; where an empty
 * result is acceptable, the reader returns true and leaves defaults.
 */
#include "QuendleProclib.h"

#include "BillHeaders.h"
#include "DataSet.h"
#include "DocumentText.h"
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

// Filled by ReadReservationBillHeader and ReadBillHeader alike, so one call replaces the bill of
// the other. The two names ending in Read are filled by the former only; they are separate from
// CurBillCrossRef and CurBillSplitFlag, which no reader here overwrites.
QString CurBillNo, CurBillResvNo, CurBillType, CurBillGuestNo, CurBillDate, CurBillGuestName, CurBillAdd1, CurBillAdd2,
    CurBillTown, CurBillPostCode, CurBillCounty, CurBillCountry, CurBillStatus, CurBillPayComments, CurBillCancRea,
    CurBillPayMethod, CurBillCardType, CurBillCreditCardNo, CurBillBankName, CurBillCrossRefRead, CurBillSplitFlagRead,
    CurBillCCV;
QDate CurBillCardExpDate;

// A second set beside the CurBill buffers, so that a bill and the one split from it can be held
// together. The card number is the stored form here too and has to be masked before it is shown.
QString CurSplitBillNo, CurSplitBillDate, CurSplitBillStatus, CurSplitBillCardNo, CurSplitBillPayMethod,
    CurSplitBillCardType, CurSplitBillPayComments, CurSplitBillBankName, CurSplitBillPayerName, CurSplitBillCCV;
QDateTime CurSplitBillExpDate;

QString CurForexName, CurForexSign, CurForexPos;
double CurForexRate = 0;

QString CurServDesc;
double CurServPrice = 0;
double CurServTaxPerc = 0;

double CurQuoteTaxTotal = 0;
double CurQuoteTotal = 0;

QString CurRoomDesc, CurRoomTypeDesc, CurRoomTelExt, CurRoomName, CurRoomPrintBroch, CurRoomLongText, CurRoomImage1,
    CurRoomImage2, CurRoomTypeIdFK, CurRoomFloorNo, CurRoomBedType, CurRoomBedNo;
int CurRoomSleeps = 0;
// Comes from ReadTotalRoomSleeps and concerns the rooms together; ReadRoomDetails leaves it alone.
int TotalRoomBeds = 0;

// Unlike the other buffers these are not cleared by their reader, so they keep the last values
// read.
QString CurParmTaxIn, CurParmProvider, CurParmLogoName, CurParmDefResvType, CurParmDefResvSource, CurParmDefResvSeason,
    CurParmDefResvServiceId, CurParmDefGuestNation, CurParmDefGuestType, CurParmDefGuestSalu, CurParmDefRoomRateId,
    CurParmDefTaxId, CurParmLetHeadInd, CurParmExcelPath, CurParmUseFreePos, CurParmExcelExportFolder;
double CurParmDefTaxPerc = 0;
int CurParmColorOrgName = 0, CurParmColorBoxLine = 0, CurParmColorBoxShade = 0, CurParmColorBoxText = 0,
    CurParmColorRoomName = 0, CurParmColorRoomDesc = 0;

// CurGuestNo is both the key handed to ReadGuestDetails and a result of it; it is empty after a
// read that found no guest.
QString CurGuestNo, CurGuestTitleDesc, CurGuestFirstName, CurGuestSurname, CurGuestAdd1, CurGuestAdd2, CurGuestCity,
    CurGuestState, CurGuestCountry, CurGuestPostCode, CurGuestTaxNo;

// CurAllocRoomKey is the room that was asked for, CurAllocRoomNo the one in the row that was
// found.
QString CurAllocResvNo, CurAllocRoomKey, CurAllocRoomNo, CurAllocGuestName;
double CurAllocTotal = 0;
int CurAllocPersons = 0;

// CurTaGuid is the key and is set by the caller; ReadTravAgent clears and fills the others.
QString CurTaGuid, CurTaVatNo, CurTaName, CurTaAdd1, CurTaAdd2, CurTaCity, CurTaCounty, CurTaCountry, CurTaPostCode;

// The caller sets CurTaxKeyId, and ReadTaxRate answers in CurTaxPerc.
QString CurTaxKeyId;
double CurTaxPerc = 0;

QString CurBillCrossRef, CurBillSplitFlag, CurBillRoomNo, CurBillAccountNo, BillResvNo, SelBillLineId,
    SelBillLineServType, InvoiceArrivalText, InvoiceDepartText, PayCardTypeText, SplitResvNo, SplitBillNo, SplitRoomNo,
    SplitGuestName, SplitBillDateText, SplitBillStatusText, SplitBillNoText;
QDate SplitFromDate, SplitToDate;
double SplitRoomTotal = 0;
int SplitPersons = 0;

// Both are empty until ReadRegionalSettings has run. ShortDateText has a fallback for that,
// DocAmountTextOf has none.
QString RegShortDate, RegCurrency;

namespace {

// A print colour: 0 when the column is empty.
int colour(TCustomADODataSet& q, const char* field)
{
    const TField f = q.FieldByName(QLatin1String(field));
    // An empty column and a stored 0 look the same to the caller.
    return f.IsNull() ? 0 : f.AsInteger();
}


} // namespace

bool ReadSystemParameters()
{
    // A failed fetch leaves the earlier parameters in place. A caller that must not see old values
    // clears them first, as ReadCompanyDetails does for the three it copies.
    if (!FetchParams())
        return false;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    // Without a parameter row the defaults or earlier values stay and the result is still true, so
    // true alone does not prove that parameters exist.
    if (q.RecordCount() <= 0)
        return true;
    // ReadTaxInclusiveFlag reads the same column into TaxInclusive, and that is the copy
    // CalcLineTax uses. Refreshing one does not refresh the other.
    CurParmTaxIn = FieldText(q, "ParamTaxIn");
    CurParmProvider = FieldText(q, "ParmFree");
    CurParmLogoName = FieldText(q, "ParmImageLogoName");
    CurParmDefResvType = FieldText(q, "ParmDefResvType");
    CurParmDefResvSource = FieldText(q, "ParmDefResvSource");
    CurParmDefResvSeason = FieldText(q, "ParmDefResvSeason");
    CurParmDefResvServiceId = FieldText(q, "ParmDefResvServiceId");
    CurParmDefGuestNation = FieldText(q, "ParmDefGuestNation");
    CurParmDefGuestType = FieldText(q, "ParmDefGuestType");
    CurParmDefGuestSalu = FieldText(q, "ParmDefGuestSalu");
    CurParmDefRoomRateId = FieldText(q, "ParmDefRoomRateId");
    CurParmDefTaxId = FieldText(q, "ParmDefTaxId");
    CurParmLetHeadInd = FieldText(q, "ParmLetHeadInd");
    CurParmDefTaxPerc = q.FieldByName(QStringLiteral("ParmDefTaxPerc")).AsFloat();
    CurParmExcelPath = FieldText(q, "ParamExcelPath");
    CurParmUseFreePos = FieldText(q, "ParmUseFreePos");
    CurParmExcelExportFolder = FieldText(q, "ParmExcelExportFolder");
    CurParmColorOrgName = colour(q, "ParamColorOrgName");
    CurParmColorBoxLine = colour(q, "ParamColorBoxLine");
    CurParmColorBoxShade = colour(q, "ParamColorBoxShade");
    CurParmColorBoxText = colour(q, "ParamColorBoxText");
    CurParmColorRoomName = colour(q, "ParamColorRoomName");
    CurParmColorRoomDesc = colour(q, "ParamColorRoomDesc");
    return true;
}

bool ReadBookingProviderParams()
{
    // A provider or point-of-sale switch read before never outlives a read that failed.
    BookingProviderName.clear();
    UsePosInterface.clear();
    // The panel is emptied together with the two settings; otherwise it would go on naming the
    // earlier provider after a read that failed.
    ShowStatusPanel(1, QString());
    if (!FetchParams())
        return false;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    // Here a missing row is an error the user is told about, while ReadSystemParameters accepts
    // it.
    if (q.RecordCount() <= 0) {
        MessageDlg(QStringLiteral("There is no parameter defined\rUse the Parms Function to define it"), mtError, mbOK);
        return false;
    }
    BookingProviderName = FieldText(q, "ParmFree");
    UsePosInterface = FieldText(q, "ParmUseFreePos");
    ShowStatusPanel(1, QStringLiteral(" [Booking Provider: ") + BookingProviderName + QStringLiteral("]"));
    return true;
}

bool ReadTaxInclusiveFlag()
{
    // While this is empty CalcLineTax refuses to calculate, so a failed read cannot lead to tax
    // worked out under an old rule.
    TaxInclusive.clear();
    if (!FetchParams())
        return false;
    TCustomADODataSet& q = QnDataMod->ParamQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() == 0) {
        MessageBox(FindFormOrNull(QStringLiteral("frmNewReservation")), MsgNoSystemParameters,
                   QStringLiteral("System parameters not found"), MB_ICONERROR | MB_OK);
        return false;
    }
    TaxInclusive = FieldText(q, "ParamTaxIn");
    return true;
}

void ReadRegionalSettings()
{
    // Taken afresh on each call, so a change of the regional settings is picked up by the next
    // document that reads its organisation.
    RegShortDate = RegionalShortDateFormat();
    RegCurrency = RegionalCurrencySymbol();
}

bool ReadShiftUserName()
{
    // The result says only whether the query ran. Whether the user exists is told by
    // ShiftUserFound, so a caller has to test both: an unknown id gives true and ShiftUserFound
    // false.
    ShiftUserFound = false;
    // Set before the fetch, so the entered id is kept there whether or not a user is found.
    SetupShiftUserId = EnteredShiftUserId;
    if (!FetchShiftUser())
        return false;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0) {
        // Written only for a user that was found; otherwise the name keeps its earlier value.
        AuditShiftUserName = FieldText(q, "ShiftUserName");
        ShiftUserFound = true;
    }
    return true;
}

bool ReadTravAgent()
{
    // Nothing of an agent read before stays: a document never shows another agent's address.
    for (QString* buffer : {&CurTaVatNo, &CurTaName, &CurTaAdd1, &CurTaAdd2, &CurTaCity, &CurTaCounty, &CurTaCountry, &CurTaPostCode})
        buffer->clear();
    // The key is passed on even when it is blank, so SelectedTaGuid does not keep pointing at the
    // previous agent.
    SelectedTaGuid = CurTaGuid;
    // No agent named is none to look for (as no currency or guest below).
    if (CurTaGuid.trimmed().isEmpty())
        return true;
    if (!FetchTravAgentByGuid())
        return false;
    TCustomADODataSet& q = QnDataMod->TravAgQuery;
    TCloseOnExit closer{q};
    // An agent that is named but has no row gives false, unlike the blank key above.
    if (!RecordFound(q, QStringLiteral("The travel agent")))
        return false;
    CurTaVatNo = FieldText(q, "TaVatNo");
    CurTaName = FieldText(q, "TaName");
    CurTaAdd1 = FieldText(q, "TaAdd1");
    CurTaAdd2 = FieldText(q, "TaAdd2");
    CurTaCity = FieldText(q, "TaCity");
    CurTaCounty = FieldText(q, "TaCounty");
    CurTaCountry = FieldText(q, "TaCOuntry");
    CurTaPostCode = FieldText(q, "TaPostCode");
    return true;
}

bool ReadCurrency()
{
    CurForexName.clear();
    CurForexSign.clear();
    CurForexPos.clear();
    // A rate of 0 together with a true result means that no currency is selected. Code that
    // divides by the rate has to test for it first.
    CurForexRate = 0;
    if (SelectedForexId.trimmed().isEmpty())
        return true;
    if (!FetchCurrency())
        return false;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("The currency")))
        return false;
    CurForexName = FieldText(q, "ForexName");
    CurForexSign = FieldText(q, "ForexSign");
    CurForexRate = q.FieldByName(QStringLiteral("ForexRate")).AsFloat();
    CurForexPos = FieldText(q, "ForexPos");
    // Shown last, after the copying, since the message uses the name just read.
    ShowStatusPanel(0, QStringLiteral("Success - currency ") + CurForexName + QStringLiteral(" fetched."));
    return true;
}

bool ReadServiceWithTax()
{
    // Reset before the fetch, so a service that cannot be read gives a price and rate of 0 and not
    // those of the service before it.
    CurServDesc.clear();
    CurServPrice = 0;
    CurServTaxPerc = 0;
    if (!FetchServiceTax())
        return false;
    // The row brings the service and its tax percentage together, so price and rate belong to the
    // same read. ReadTaxRate uses this dataset too, for a rate on its own.
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("The service"), {{QStringLiteral("service"), SelectedServGuid}}))
        return false;
    CurServDesc = FieldText(q, "ServDesc");
    CurServPrice = q.FieldByName(QStringLiteral("ServPrice")).AsFloat();
    CurServTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
    ShowStatusPanel(0, QStringLiteral("Success - Service fetched."));
    return true;
}

bool ReadQuoteTotals()
{
    CurQuoteTaxTotal = 0;
    CurQuoteTotal = 0;
    if (!SumQuoteTotals())
        return false;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    // No row means nothing to add up, so both totals stay 0 and the read counts as done.
    if (q.RecordCount() <= 0)
        return true;
    CurQuoteTaxTotal = q.FieldByName(QStringLiteral("TotalQuoteTax")).AsFloat();
    CurQuoteTotal = q.FieldByName(QStringLiteral("TotalQuoted")).AsFloat();
    return true;
}

bool ReadRoomDetails()
{
    // No room read before stays: a room that is gone or unreadable shows nothing of another.
    for (QString* buffer : {&CurRoomDesc, &CurRoomTypeDesc, &CurRoomTelExt, &CurRoomName, &CurRoomPrintBroch, &CurRoomLongText,
                            &CurRoomImage1, &CurRoomImage2, &CurRoomTypeIdFK, &CurRoomFloorNo, &CurRoomBedType, &CurRoomBedNo})
        buffer->clear();
    // The number of sleepers is reset by itself because the loop above handles texts only.
    CurRoomSleeps = 0;
    if (!FetchRoomDetails())
        return false;
    TCustomADODataSet& q = QnDataMod->RoomQuery;
    TCloseOnExit closer{q};
    // A room without a row is reported and gives false; the buffers are empty by then, so a
    // brochure cannot mix two rooms.
    if (!RecordFound(q, QStringLiteral("Room ") + SelectedRoomNo.trimmed(), {{QStringLiteral("room"), SelectedRoomNo}}))
        return false;
    CurRoomDesc = FieldText(q, "RoomDesc");
    CurRoomTypeDesc = FieldText(q, "RoomTypeDesc");
    CurRoomSleeps = q.FieldByName(QStringLiteral("RoomSleeps")).AsInteger();
    CurRoomTelExt = FieldText(q, "RoomTelExt");
    CurRoomName = FieldText(q, "RoomName");
    CurRoomPrintBroch = FieldText(q, "RoomPrintBroch");
    CurRoomLongText = FieldText(q, "RoomLongText");
    CurRoomImage1 = FieldText(q, "RoomImage1");
    CurRoomImage2 = FieldText(q, "RoomImage2");
    CurRoomTypeIdFK = FieldText(q, "RoomTypeIdFK");
    CurRoomFloorNo = FieldText(q, "RoomFloorNo");
    CurRoomBedType = FieldText(q, "RoomBedType");
    CurRoomBedNo = FieldText(q, "RoomBedNo");
    return true;
}

bool ReadRoomAllocation()
{
    CurAllocPersons = 0;
    CurAllocTotal = 0;
    CurAllocRoomNo.clear();
    CurAllocGuestName.clear();
    // Both keys are copied before the fetch and stay set if it fails, so these two tell what was
    // looked for and not what was found.
    CurAllocResvNo = SelectedResvNo;
    CurAllocRoomKey = SelBillRoomNo;
    if (!FetchRoomAllocForSplitBill())
        return false;
    TCustomADODataSet& q = QnDataMod->RoomAllocQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q,
                     QStringLiteral("The allocation of room ") + CurAllocRoomKey.trimmed() + QStringLiteral(" to reservation ")
                         + CurAllocResvNo.trimmed(),
                     {{QStringLiteral("room"), CurAllocRoomKey}, {QStringLiteral("reservation"), CurAllocResvNo}}))
        return false;
    CurAllocRoomNo = FieldText(q, "AllocRoomNo");
    CurAllocGuestName = FieldText(q, "AllocGuestName");
    // Goes through the text because toInt gives 0 for an empty or non-numeric column; a booking
    // without a child count then simply has no children.
    const int adults = q.FieldByName(QStringLiteral("AllocNoAdults")).AsString().trimmed().toInt();
    const int children = q.FieldByName(QStringLiteral("AllocNoChild")).AsString().trimmed().toInt();
    CurAllocPersons = adults + children;
    // Each head count is multiplied by its own rate: 2 adults at 50 and 1 child at 20 give 2 * 50
    // + 1 * 20 = 120 for 3 persons. The length of the stay does not enter into it.
    CurAllocTotal = adults * q.FieldByName(QStringLiteral("AllocRateAdult")).AsFloat()
                    + children * q.FieldByName(QStringLiteral("AllocRateChild")).AsFloat();
    return true;
}

bool ReadTotalRoomSleeps()
{
    TotalRoomBeds = 0;
    if (!FetchTotalRoomSleeps())
        return false;
    TCustomADODataSet& q = QnDataMod->RoomQuery;
    TCloseOnExit closer{q};
    // No row leaves the total at 0 and is not an error.
    if (q.RecordCount() > 0)
        TotalRoomBeds = q.FieldByName(QStringLiteral("TotalRoomSleeps")).AsInteger();
    return true;
}

bool ReadTaxRate()
{
    // A rate that cannot be found leaves 0, which is also a valid rate, so the result has to be
    // tested before CurTaxPerc is used.
    CurTaxPerc = 0;
    if (!FetchTaxPerc())
        return false;
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("Tax rate ") + CurTaxKeyId.trimmed(), {{QStringLiteral("tax rate"), CurTaxKeyId}}))
        return false;
    CurTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
    return true;
}

bool ReadGuestDetails()
{
    // Has to come before the loop, which clears CurGuestNo as well; the other way round the key
    // would be lost and no guest ever found.
    SelectedGuestNo = CurGuestNo;
    for (QString* buffer : {&CurGuestNo, &CurGuestTitleDesc, &CurGuestFirstName, &CurGuestSurname, &CurGuestAdd1, &CurGuestAdd2,
                            &CurGuestCity, &CurGuestState, &CurGuestCountry, &CurGuestPostCode, &CurGuestTaxNo})
        buffer->clear();
    // A blank number means that no guest is chosen: the buffers stay empty and the result is true.
    if (SelectedGuestNo.trimmed().isEmpty())
        return true;
    if (!FetchGuest())
        return false;
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("Guest ") + SelectedGuestNo.trimmed()))
        return false;
    // Puts the number back from the row, trimmed, so that CurGuestNo is set only for a guest that
    // exists.
    CurGuestNo = FieldText(q, "GuestNo");
    CurGuestTitleDesc = FieldText(q, "GuestTitleDesc");
    CurGuestFirstName = FieldText(q, "GuestFirstName");
    CurGuestSurname = FieldText(q, "GuestSurname");
    CurGuestAdd1 = FieldText(q, "GuestAdd1");
    CurGuestAdd2 = FieldText(q, "GuestAdd2");
    CurGuestCity = FieldText(q, "GuestCity");
    CurGuestState = FieldText(q, "GuestState");
    CurGuestCountry = FieldText(q, "GuestCountry");
    CurGuestPostCode = FieldText(q, "GuestPostCode");
    CurGuestTaxNo = FieldText(q, "GuestTaxNo");
    return true;
}

void SplitTaxAmount(const QString& taxInd, double amount, double rate)
{
    // Set to zero first because an indicator other than "Y" or "N" enters neither branch below and
    // leaves all three like this.
    TaxNetAmount = 0;
    TaxTaxAmount = 0;
    TaxSplitNet = 0;
    // SplitTax is used only when both the amount and the rate are positive. A credit or an untaxed
    // amount takes the else branches, which carry the amount over unchanged.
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
            // With "N", an amount of -20 at any rate leaves -20 in both of these and 0 in
            // TaxNetAmount.
            TaxTaxAmount = amount;
            TaxSplitNet = amount;
        }
    }
}

bool CalcLineTax()
{
    LineTotalAmount = 0;
    LineTaxAmount = 0;
    // Only "Y" and "N" are accepted. With anything else, such as the empty value left by a failed
    // ReadTaxInclusiveFlag, the result is false and both line amounts are 0, so a caller must not
    // store them without testing the result.
    const bool inclusive = TaxInclusive == QLatin1String("Y");
    if (!inclusive && TaxInclusive != QLatin1String("N"))
        return false;
    // Unlike SplitTaxAmount, this passes negative amounts and a zero rate on to SplitTax as well.
    const TTaxSplit split = SplitTax(LineAmount, LineTaxPerc, inclusive);
    LineTaxAmount = split.Tax;
    LineTotalAmount = split.Gross;
    return true;
}

void CalcReservationTax()
{
    static const QString kForm = QStringLiteral("frmNewReservation");
    // Uses the default locale's decimal sign: a rate of 7.5 reads "7.5 %" in English and "7,5 %"
    // in German.
    ResvTaxPercText = QLocale().toString(ResvSplitTaxPerc) + QStringLiteral(" %");
    // Only one pair is filled later. The pair left at 0 belongs to the other tax rule, so a change
    // of rule cannot leave amounts from the earlier calculation.
    ResvTaxNetExcl = ResvTaxAmountExcl = ResvTaxNetIncl = ResvTaxAmountIncl = 0;
    // Written before the early return below, so the form shows zero and not the tax of an earlier
    // calculation when there is nothing to work out.
    SetFormEditText(kForm, QStringLiteral("edtTaxTotal"), FormatRegionalNumber(0));
    SetFormEditText(kForm, QStringLiteral("lblTaxPerStr"), ResvTaxPercText);
    const bool inclusive = ResvTaxInclusive == QLatin1String("Y");
    // An unknown tax rule or a rate of exactly 0 ends here, with the results and the tax box at
    // zero.
    if ((!inclusive && ResvTaxInclusive != QLatin1String("N")) || ResvSplitTaxPerc == 0)
        return;
    // The stored rate stays a percentage.
    const TTaxSplit split = SplitTax(ResvTaxBase, ResvSplitTaxPerc, inclusive);
    // For prices that include tax the net is taken out of the base; otherwise the tax is added and
    // the gross is kept. The tax itself is stored in the pair that matches.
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
bool readBillHeader(const char* guestColumn, bool withReservation)
{
    // Clears the cross reference and split flag in both modes, although only the reservation query
    // refills them; a plain bill read after a reservation's bill would otherwise keep that bill's
    // flags.
    for (QString* buffer : {&CurBillNo, &CurBillResvNo, &CurBillType, &CurBillGuestNo, &CurBillDate, &CurBillGuestName, &CurBillAdd1,
                            &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillStatus,
                            &CurBillPayComments, &CurBillCancRea, &CurBillPayMethod, &CurBillCardType, &CurBillCreditCardNo,
                            &CurBillBankName, &CurBillCrossRefRead, &CurBillSplitFlagRead, &CurBillCCV})
        buffer->clear();
    CurBillCardExpDate = QDate();
    // Both fetches leave their row in BillHeaderQuery, so the copying below serves either one.
    if (!(withReservation ? FetchBillHeaderWithGuest() : FetchBillHeader()))
        return false;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    TCloseOnExit closer{q};
    // Depends on SelectedBillNo, which ReadBillHeaderDetails empties; after that loader has run,
    // the number must be set again before a bill is read here.
    if (!RecordFound(q, QStringLiteral("Bill ") + SelectedBillNo.trimmed(), {{QStringLiteral("bill"), SelectedBillNo}}))
        return false;
    CurBillNo = FieldText(q, "BillNo");
    CurBillResvNo = FieldText(q, "BillResvNoFK");
    CurBillType = FieldText(q, "BillType");
    // The column has to exist in the query chosen above, so guestColumn and withReservation are
    // changed as a pair: ResvGuestNoFK goes with true, BillGuestNoFK with false.
    CurBillGuestNo = FieldText(q, guestColumn);
    // Kept as display text in the regional format, not as a date to calculate with.
    CurBillDate = ShortDateText(q.FieldByName(QStringLiteral("BillDate")).AsDateTime().date());
    CurBillGuestName = FieldText(q, "BillGuestName");
    CurBillAdd1 = FieldText(q, "BillAdd1");
    CurBillAdd2 = FieldText(q, "BillAdd2");
    CurBillTown = FieldText(q, "BillTown");
    CurBillPostCode = FieldText(q, "BillPostCode");
    CurBillCounty = FieldText(q, "BillCounty");
    CurBillCountry = FieldText(q, "BillCountry");
    CurBillStatus = FieldText(q, "BillStatus");
    CurBillPayComments = FieldText(q, "BillPayComments");
    CurBillCancRea = FieldText(q, "BillCancRea");
    CurBillPayMethod = FieldText(q, "BillPayMethodFK");
    CurBillCardType = FieldText(q, "BillPayCardTypeFK");
    CurBillCardExpDate = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime().date();
    // As stored (encrypted): whoever shows it masks it.
    CurBillCreditCardNo = FieldText(q, "BillCreditCardNo");
    CurBillBankName = FieldText(q, "BillBankName");
    if (withReservation) {
        CurBillCrossRefRead = FieldText(q, "BillCrossRef");
        CurBillSplitFlagRead = FieldText(q, "BillSplitFlag");
    }
    return true;
}

} // namespace

bool ReadReservationBillHeader()
{
    // Takes the guest number from the reservation, which need not be the guest noted on the bill
    // itself.
    return readBillHeader("ResvGuestNoFK", true);
}

bool ReadBillHeader()
{
    // Takes the guest number noted on the bill and leaves the cross reference and split flag
    // empty.
    return readBillHeader("BillGuestNoFK", false);
}

bool ReadSplitBillHeader()
{
    for (QString* buffer : {&CurSplitBillNo, &CurSplitBillDate, &CurSplitBillStatus, &CurSplitBillCardNo, &CurSplitBillPayMethod,
                            &CurSplitBillCardType, &CurSplitBillPayComments, &CurSplitBillBankName, &CurSplitBillPayerName,
                            &CurSplitBillCCV})
        buffer->clear();
    // Kept as a QDateTime, where CurBillCardExpDate is a plain QDate; an invalid value stands for
    // no expiry date.
    CurSplitBillExpDate = QDateTime();
    if (!FetchSplitBillHeader())
        return false;
    // Shares the dataset with the other bill readers, but fills separate buffers, so the bill read
    // before stays available in the CurBill values.
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("Split bill ") + SelectedSplitBillNo.trimmed(),
                     {{QStringLiteral("split bill"), SelectedSplitBillNo}}))
        return false;
    CurSplitBillNo = FieldText(q, "BillNo");
    CurSplitBillDate = ShortDateText(q.FieldByName(QStringLiteral("BillDate")).AsDateTime().date());
    CurSplitBillStatus = FieldText(q, "BillStatus");
    CurSplitBillCardNo = FieldText(q, "BillCreditCardNo");
    CurSplitBillPayMethod = FieldText(q, "BillPayMethodFK");
    CurSplitBillCardType = FieldText(q, "BillPayCardTypeFK");
    CurSplitBillExpDate = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime();
    CurSplitBillPayComments = FieldText(q, "BillPayComments");
    // These two are taken as stored, blanks included. CurBillBankName is trimmed, so trim this one
    // before comparing them.
    CurSplitBillBankName = q.FieldByName(QStringLiteral("BillBankName")).AsString();
    CurSplitBillPayerName = q.FieldByName(QStringLiteral("BillPayerName")).AsString();
    return true;
}
