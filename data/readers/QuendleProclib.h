#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// One-call readers of single records into the Cur... buffers, the regional settings and the three
// tax splits. Every reader takes its key from a global, clears its buffers, runs its fetch, copies
// the row it finds (texts trimmed) and closes the query. A reader returns false when its fetch
// failed and has said so (once), and a one-record reader also when its record is not found (said
// so); its buffers then stay empty and the caller stops. No agent, currency or guest named (an empty
// key) is none to read: their readers then fill nothing and answer true.

// --- Bill header (ReadReservationBillHeader, ReadBillHeader) ---
extern QString CurBillNo;
extern QString CurBillResvNo;
extern QString CurBillType;
extern QString CurBillGuestNo;
extern QString CurBillDate;
extern QString CurBillGuestName;
extern QString CurBillAdd1;
extern QString CurBillAdd2;
extern QString CurBillTown;
extern QString CurBillPostCode;
extern QString CurBillCounty;
extern QString CurBillCountry;
extern QString CurBillStatus;
extern QString CurBillPayComments;
extern QString CurBillCancRea;
extern QString CurBillPayMethod;
extern QString CurBillCardType;
extern QDate CurBillCardExpDate;
extern QString CurBillCreditCardNo;
extern QString CurBillBankName;
extern QString CurBillCrossRefRead;
extern QString CurBillSplitFlagRead;
// Never read: the card security code is not stored.
extern QString CurBillCCV;

// --- Split bill (ReadSplitBillHeader) ---
extern QString CurSplitBillNo;
extern QString CurSplitBillDate;
extern QString CurSplitBillStatus;
extern QString CurSplitBillCardNo;
extern QString CurSplitBillPayMethod;
extern QString CurSplitBillCardType;
extern QDateTime CurSplitBillExpDate;
extern QString CurSplitBillPayComments;
extern QString CurSplitBillBankName;
extern QString CurSplitBillPayerName;
extern QString CurSplitBillCCV;

// --- Currency (ReadCurrency) ---
extern QString CurForexName;
extern QString CurForexSign;
extern double CurForexRate;
extern QString CurForexPos;

// --- Service with its tax (ReadServiceWithTax) ---
extern QString CurServDesc;
extern double CurServPrice;
extern double CurServTaxPerc;

// --- Quote totals (ReadQuoteTotals) ---
extern double CurQuoteTaxTotal;
extern double CurQuoteTotal;

// --- Room (ReadRoomDetails, ReadTotalRoomSleeps) ---
extern QString CurRoomDesc;
extern QString CurRoomTypeDesc;
extern int CurRoomSleeps;
extern QString CurRoomTelExt;
extern QString CurRoomName;
extern QString CurRoomPrintBroch;
extern QString CurRoomLongText;
extern QString CurRoomImage1;
extern QString CurRoomImage2;
extern QString CurRoomTypeIdFK;
extern QString CurRoomFloorNo;
extern QString CurRoomBedType;
extern QString CurRoomBedNo;
extern int TotalRoomBeds;

// --- System parameters (ReadSystemParameters) ---
extern QString CurParmTaxIn;
extern QString CurParmProvider;
extern QString CurParmLogoName;
extern QString CurParmDefResvType;
extern QString CurParmDefResvSource;
extern QString CurParmDefResvSeason;
extern QString CurParmDefResvServiceId;
extern QString CurParmDefGuestNation;
extern QString CurParmDefGuestType;
extern QString CurParmDefGuestSalu;
extern QString CurParmDefRoomRateId;
extern QString CurParmDefTaxId;
extern QString CurParmLetHeadInd;
extern double CurParmDefTaxPerc;
extern QString CurParmExcelPath;
extern QString CurParmUseFreePos;
extern QString CurParmExcelExportFolder;
extern int CurParmColorOrgName;
extern int CurParmColorBoxLine;
extern int CurParmColorBoxShade;
extern int CurParmColorBoxText;
extern int CurParmColorRoomName;
extern int CurParmColorRoomDesc;

// --- Guest (ReadGuestDetails; CurGuestNo is also its key) ---
extern QString CurGuestNo;
extern QString CurGuestTitleDesc;
extern QString CurGuestFirstName;
extern QString CurGuestSurname;
extern QString CurGuestAdd1;
extern QString CurGuestAdd2;
extern QString CurGuestCity;
extern QString CurGuestState;
extern QString CurGuestCountry;
extern QString CurGuestPostCode;
extern QString CurGuestTaxNo;

// --- Room allocation (ReadRoomAllocation) ---
extern QString CurAllocResvNo;
extern QString CurAllocRoomKey;
extern QString CurAllocRoomNo;
extern QString CurAllocGuestName;
extern double CurAllocTotal;
extern int CurAllocPersons;

// --- Travel agent (ReadTravAgent; CurTaGuid is its key) ---
extern QString CurTaGuid;
extern QString CurTaVatNo;
extern QString CurTaName;
extern QString CurTaAdd1;
extern QString CurTaAdd2;
extern QString CurTaCity;
extern QString CurTaCounty;
extern QString CurTaCountry;
extern QString CurTaPostCode;

// --- Tax rate (ReadTaxRate; CurTaxKeyId is its key) ---
extern QString CurTaxKeyId;
extern double CurTaxPerc;

// --- Values written on new bills and handed between the billing forms ---
extern QString CurBillCrossRef;
extern QString CurBillSplitFlag;
extern QString CurBillRoomNo;
extern QString CurBillAccountNo;
extern QString BillResvNo;
extern QString SelBillLineId;
extern QString SelBillLineServType;
extern QString InvoiceArrivalText;
extern QString InvoiceDepartText;
extern QString PayCardTypeText;
extern QString SplitResvNo;
extern QString SplitBillNo;
extern QDate SplitFromDate;
extern QDate SplitToDate;
extern QString SplitRoomNo;
extern QString SplitGuestName;
extern QString SplitBillDateText;
extern QString SplitBillStatusText;
extern QString SplitBillNoText;
extern double SplitRoomTotal;
extern int SplitPersons;

// --- Regional settings ---
extern QString RegShortDate;
extern QString RegCurrency;

// The bill readers: SelectedBillNo into the bill buffers (the card number as stored), with the
// reservation's guest (no row for a sundry bill) or the bill's own; SelectedSplitBillNo into the
// split-bill buffers. False when the bill is not found (said so; the buffers are then empty).
bool ReadReservationBillHeader();
bool ReadBillHeader();
bool ReadSplitBillHeader();

// The readers whose fetch procedures exist.
bool ReadSystemParameters(); // false: the fetch failed and has said so
// Booking provider and point-of-sale switch; status panel 1 shows the provider. False without the
// parameter row too (said so).
bool ReadBookingProviderParams();
// TaxInclusive from the parameter row; without the row, says so, leaves it empty and returns false.
bool ReadTaxInclusiveFlag();
// The desk's locale always answers: nothing here can fail.
void ReadRegionalSettings();
// AuditShiftUserName of EnteredShiftUserId; ShiftUserFound tells whether the user exists.
bool ReadShiftUserName(); // false: the fetch failed and has said so
// The agent CurTaGuid into the CurTa... buffers (cleared first).
bool ReadTravAgent();

// The readers of the priced lists and of the guest.
bool ReadCurrency();          // SelectedForexId
bool ReadServiceWithTax();    // SelectedServGuid
bool ReadQuoteTotals();       // SelectedQuoteId: 0 for a quotation without lines
bool ReadRoomDetails();       // SelectedRoomNo
bool ReadTotalRoomSleeps();   // every room's beds into TotalRoomBeds
bool ReadRoomAllocation();    // SelectedResvNo and SelBillRoomNo: the room's occupant, persons and amount per night; false: not read
bool ReadTaxRate();           // CurTaxKeyId
bool ReadGuestDetails();      // CurGuestNo

// The general split: TaxNetAmount receives the tax, TaxTaxAmount the amount without tax and, for
// tax-exclusive amounts, TaxSplitNet the amount with tax.
void SplitTaxAmount(const QString& taxInd, double amount, double rate);
// The bill-line split: LineAmount, LineTaxPerc and TaxInclusive into LineTaxAmount and
// LineTotalAmount. Returns false when TaxInclusive is neither "Y" nor "N" (tax and total are then
// 0 and the posting must be refused).
bool CalcLineTax();
// The reservation form's split of ResvTaxBase: the tax in frmNewReservation's edtTaxTotal and the
// rate text in its lblTaxPerStr; a tax-exclusive tax also in ResvTaxAmountIncl.
void CalcReservationTax();
