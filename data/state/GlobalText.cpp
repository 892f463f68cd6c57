/*
 * Defines the program-wide variables through which forms, record readers and billing code pass
 * values, and the fixed English texts shown to the user. The upper part is working state that
 * starts empty, zero or false: one step sets a key, a reader fetches with it, and results come
 * back in flags and buffers. The lower part, from the search captions on, stays unset until
 * AssignGlobalTexts has run, so that call must come before a caption, status word, prefix or
 * message is used. A value stands until something overwrites it; nothing here resets the working
 * state.
 */
#include "GlobalText.h"
#include "StatusWords.h"

// Shared state

// View and explorer
QString CurrentView;
// A QString declared without a value is null, and isEmpty() is true for it. Code can therefore
// test for an unset view or key without a separate flag, but that test cannot tell unset from
// deliberately cleared.
QString MenuViewCaption;
QString CurrentViewCloseText;
// Half of a two-part key: ReadRoomAllocation looks up SelectedResvNo together with this room. Set
// both before the call, or the room is looked up under the previously selected reservation.
QString SelBillRoomNo;

// Search panel
QDate SearchFromDate;
// Both dates start as null QDate values, for which isValid() is false. They hold whole days, so 3
// May to 3 May is a range of one day, which the wording of MsgFromDateAfterToDate permits.
QDate SearchToDate;
QString SearchValue;
// The two flags are independent and start false, so neither input counts as accepted until a check
// has said so. A changed date or value does not lower its flag by itself; the check has to run
// again.
bool SearchDateRangeOk = false;
bool SearchValueOk = false;

// Selection keys: the row picked in a grid or just created
QString SelectedGuestNo;
// Nothing ties this name to SelectedGuestNo. Code that selects another guest has to set both, or
// the old name appears beside the new number.
QString SelectedGuestName;
QString EmailGuestNo;
QString BillGuestNo;
QString SplitBillGuestName;
// Holds the number as text with its prefix, such as RV-000042, since that is how document numbers
// are formed; it is not an integer to count with.
QString SelectedResvNo;
QString SelectedResvStatus;
// Key of ReadReservationBillHeader and ReadBillHeader. A number left over from an earlier
// selection is still a usable key, so those readers would fetch the earlier bill and report
// success.
QString SelectedBillNo;
QString SelectedBillStatus;
// Kept apart from SelectedBillNo, so a bill and a split bill can be selected at the same time.
// ReadSplitBillHeader uses this key and fills the CurSplitBill... buffers.
QString SelectedSplitBillNo;
QString SelectedSundryBillStatus;
QString SelectedPayNo;
QString SelectedPayStatus;
QString SelectedPayAmountText;
QString SelectedPayAllocRef;
// Key of ReadQuoteTotals. A quotation without lines gives totals of 0 and is no failure, so test
// the reader's return value and not the totals.
QString SelectedQuoteId;
QString SelectedQuoteLineId;
// May be empty by intent: ReadCurrency then fills nothing and returns true. A true result is thus
// no proof that CurForexRate holds a rate; check this key as well.
QString SelectedForexId;
// Key of ReadServiceWithTax. An empty service key is not one of the cases the readers pass over in
// silence, as they do for a currency, guest or agent.
QString SelectedServGuid;
QString SelectedCardTypeId;
QString SelectedPayMethodId;
// ReadTravAgent takes its key from CurTaGuid, not from here. A picked agent has to be copied to
// CurTaGuid before that reader is called.
QString SelectedTaGuid;
// Key of ReadRoomDetails. Blank and unknown are different cases for the keyed RecordFound: a blank
// key is told as nothing selected, a filled key without a row as a record that may have been
// deleted.
QString SelectedRoomNo;
QString SelectedAuditId;
QString SelectedGuestTitleDesc;
QString SelectedGuestNationDesc;
QString SelectedGuestTypeDesc;
QString SelAllocRoomNo;
// The SelAlloc... values belong together and have to change together. They are separate from
// SelectedRoomNo and SelectedResvNo, so the keys of the record readers do not follow them.
QString SelAllocRoomNoText;
QString SelAllocGuestName;
QString SelAllocResvNo;
QString SelAllocRateDesc;
QString SelAllocGender;

// Lookup keys
QString LookupResTypeId;
QString LookupResSourceId;
QString LookupResSeasonId;
QString LookupServGuid;
QString LookupGuestNatId;
QString LookupGuestTypeId;
QString LookupGuestTitleId;
QString LookupRateId;
// The one number among the lookup keys. Its starting value 0 cannot be told from a reference that
// really is 0, whereas a text key shows by being empty that it is unset.
int OnlineBookingRef = 0;

// Form modes and caller tags, set by the opener before showing a form
QString ResvFormMode;
// A mode outlives the opening it was set for. An opener that does not set it again shows the form
// in whatever mode was used last.
QString GuestFormMode;
QString SplitBillMode;
QString ForexFormMode;
QString QuoteFormMode;
QString TravAgentMode;
QString GuestFormCaller;
QString GuestFormCallerMain;
QString BillSource;
QString BillCallerTag;
// Nothing here lowers these booleans again, AssignGlobalTexts included. A flag raised for one task
// has to be lowered by the code that used it, or it also steers the next one.
bool QuotePickForResv = false;
bool ResvFormShown = false;
bool ResvSaveFromAlloc = false;
bool GuestFormDirty = false;

// Audit context and shift user
QString LogonId;
QString EnteredShiftUserId;
// ReadShiftUserName gives two answers: its return value is false when the fetch failed, while this
// flag tells whether the user exists. An unknown user is therefore a successful read with the flag
// false, and a caller has to test both.
bool ShiftUserFound = false;
QString SetupShiftUserId;
// Not the key of ReadShiftUserName, which looks up EnteredShiftUserId and puts the name in
// AuditShiftUserName. Set this id in step with that lookup, or an audit entry pairs one user's id
// with another's name.
QString AuditShiftUserId;
QString AuditShiftUserName;
QString AuditDocNo;
QString AuditRoomNo;
QString AuditGuestName;
QString AuditTxnDesc;
QString AuditStatus;
// Amounts here are doubles, which hold most decimal fractions approximately: 0.1 + 0.2 does not
// equal 0.3 exactly. Round to the currency's smallest unit before comparing two amounts with each
// other.
double AuditAmount = 0.0;

// Result flags
bool ResvInsertedOk = false;
// The ...Ok flags start false, which reads as not done. A flag keeps its last outcome, so it has
// to be lowered before a new attempt; otherwise the true of the previous bill would pass for the
// success of the next one.
bool BillCreatedOk = false;
bool PaymentCreatedOk = false;
bool ResvCancelledOk = false;
bool ResvUpdatedOk = false;
bool RoomAllocatedOk = false;
bool QuoteCreatedOk = false;
bool PaymentLineCreatedOk = false;
bool RoomAllocUpdatedOk = false;
bool QuoteStatusUpdatedOk = false;
// From here on false is the permissive answer, the reverse of the ...Ok flags above. A check that
// failed to run leaves the flag false too, so its own success has to be tested before the flag is
// believed.
bool DuplicateFound = false;
bool CurrencyExists = false;
bool ShiftUserExists = false;
// An ...InUse flag belongs to the record checked last, not to a record type as such. Run the check
// for the very record about to be deleted; a false left from another room type says nothing about
// this one.
bool RoomTypeInUse = false;
bool RoomRateInUse = false;
bool RoomInUse = false;
bool ServiceGroupInUse = false;
bool TaxRateInUse = false;
bool GuestTypeInUse = false;
bool GuestTitleInUse = false;
bool GuestNationInUse = false;
bool GuestInUse = false;
bool ResSourceInUse = false;
bool ResSeasonInUse = false;
bool ResTypeInUse = false;
bool ServiceInUse = false;
bool CardTypeInResv = false;
bool CardTypeInBills = false;
bool CardTypeInPayments = false;
// Four separate variables: setting CardTypeInResv, CardTypeInBills or CardTypeInPayments does not
// change CardTypeInUse. Code that wants one overall answer has to combine the three itself, and
// lower all four before the next card type.
bool CardTypeInUse = false;
bool PayMethodInResv = false;
bool PayMethodInBills = false;
bool PayMethodInPayments = false;
// Follows the pattern of the card-type flags: three partial answers by kind of record and one
// overall flag, with no link between them in the variables themselves.
bool PayMethodInUse = false;
bool TravAgentInUse = false;
bool ShiftUserInUse = false;

// Totals and results
double TaxNetAmount = 0.0;
// Easily confused with TaxNetAmount: as SplitTaxAmount fills them, TaxNetAmount is the tax and
// this is the amount without it. For 100 before tax and 10 tax, TaxNetAmount is 10 and
// TaxTaxAmount is 100.
double TaxTaxAmount = 0.0;
// The gross figure of a tax-exclusive split: 100 before tax with 10 tax gives 110. It is no result
// of a tax-inclusive split, where the amount passed in already contains the tax.
double TaxSplitNet = 0.0;
int AllocTotalAdults = 0;
// Adults and children are counted apart, and a party may consist of either: MsgPersonsRequired
// asks for at least one adult or child, so 0 adults with 1 child satisfies its wording.
int AllocTotalChildren = 0;
double AllocAdultAmount = 0.0;
double AllocChildAmount = 0.0;
double BillTaxTotalSum = 0.0;
double BillTotalSum = 0.0;
double BillValueSpentSum = 0.0;
double ResvTotalForBill = 0.0;
int InvoiceTotalNights = 0;
QString InvoiceResvStatus;
int SeqLastValue = 0;

// Parameter copies
QString BookingProviderName;
// Text and not a bool, so an empty value can still show that no parameter has been read, which is
// different from a switch that is off.
QString UsePosInterface;
// CalcLineTax accepts just "Y" and "N" here. When ReadTaxInclusiveFlag finds no parameter row this
// stays empty, CalcLineTax returns false with tax and total at 0, and the line must not be posted.
QString TaxInclusive;

// Letters and quotes
QString LetterId;
QString LetterSalu;
QString LetterSubject;
QString LetterBody;
QString LetterEmailFlag;
QString NewQuoteStatus;
QString NewForexName;
QString PayStatusUpdate;

// New payment and line-shift buffer
QString NewPayResvNo;
QString NewPayGuestNo;
QString NewPayAllocRef;
// The NewPay... buffer keeps the previous payment until it is overwritten. A new payment has to
// set or clear every field, since a cash payment that skips the card and check fields would carry
// the old ones along.
double NewPayAmount = 0.0;
QString NewPayStatus;
QString NewPaySunBillNo;
QString NewPayMethodId;
QString NewPayCardTypeId;
QString NewPayCreditCardNo;
// The card security code is not stored, so it cannot be read back from a bill later: CurBillCCV is
// never filled by the bill readers. What is needed of it has to be used while it is still in
// memory.
QString NewPayCCVNo;
// A QDateTime, while CurBillCardExpDate is a QDate. Copying from here to there takes date(), and a
// null value has to be caught with isValid() before it is formatted or compared.
QDateTime NewPayCardExpDate;
QString NewPayCheckNo;
QString NewPayPayerName;
QString NewPayBankName;
QString NewPayComments;
QString NewPayDepositInd;
QString PaymentFormUserId;
QString NewLineShiftUser;
QString NewLineShiftUserName;
QDateTime NewLineShiftDate;
// The time is held as text beside the QDateTime NewLineShiftDate. Nothing keeps the two in
// agreement, so set both from the same moment; reading the clock twice around midnight could give
// a date and a time of different days.
QString NewLineShiftTimeStr;
QString NewLineAcctPeriodStr;
QString NewLineAcctPeriodYearStr;
int NewLineDummy0 = 0;
int NewLineDummy1 = 0;
QString NewLineDummyChar;

// Point-of-sale row
int PosLineRefNo = 0;
QString PosLineBillNo;
QString PosLineRoomNumber;
QString PosLineSplitInd;
QString PosLineServTypeId;
QString PosLineServDesc;
QString PosLineQty;
// The quantity exists twice, as text in PosLineQty and as a number here. Assigning one leaves the
// other unchanged, so convert after each new row; text that is no integer makes QString::toInt()
// return 0.
int PosLineQtyValue = 0;
double PosLineServPrice = 0.0;
// A second price beside PosLineServPrice. Overwriting the one leaves the other as it was, so a
// changed price can still be set against the first.
double PosLineServPriceOrig = 0.0;
double PosLineServCost = 0.0;
double PosLineAmount = 0.0;
QString PosLineTaxId;
// CalcLineTax does not work on the PosLine... values: it reads LineAmount and LineTaxPerc. A
// point-of-sale row has to be copied into the bill-line buffer before that call, and the results
// fetched from LineTaxAmount and LineTotalAmount.
double PosLineTaxPerc = 0.0;
double PosLineTaxAmount = 0.0;
double PosLineTotalAmount = 0.0;
QString PosLineTaxIndicator;
QString PosLineDC;
QDateTime PosLineDate;
QDateTime PosLineTaxDate;
QString PosLineStatus;
QString PosLineStatusFilter;
QString PosQueryText;
int PosRefNo = 0;
int PosRowCount = 0;
QString PosErrorText;
QString PosUserId;
QString PosNewStatus;
QString PosProcessMode;
// Starts as a null QDateTime, for which isValid() is false. Test that before writing or printing
// it, as a null date formats to an empty string.
QDateTime PosPostedAt;

// Bill-line buffer
QString LineServDesc;
double LineServPrice = 0.0;
// A new quantity or price does not recompute LineAmount, which is what CalcLineTax reads. Set
// LineAmount again after a change here, or tax and total are worked out from the old figure.
int LineQty = 0;
double LineAmount = 0.0;
QString LineTaxId;
// Input of CalcLineTax together with LineAmount and TaxInclusive. It has to belong to the tax in
// LineTaxId; the id and the percentage are separate variables and can come apart when just one is
// changed.
double LineTaxPerc = 0.0;
// Output of CalcLineTax. A tax of 0 can come from a zero rate or from a refused line, where
// TaxInclusive was neither "Y" nor "N"; the return value alone tells the two apart.
double LineTaxAmount = 0.0;
QString LineDC;
// The other output of CalcLineTax. It is 0 after a refused line, so a caller that ignored the
// return value would post an item without any charge.
double LineTotalAmount = 0.0;
double LineServCost = 0.0;

// Sundry payment buffer
QString SunPayCCNo1;
// The number is spread over five strings, SunPayCCNo1 to SunPayCCNo5. As text they keep leading
// zeros, and clearing or joining them has to cover all five in order, or digits of two cards would
// mix.
QString SunPayCCNo2;
QString SunPayCCNo3;
QString SunPayCCNo4;
QString SunPayCCNo5;
QString SunPayCCV;
QString SunPayComments;
QString SunPayBankName;
QString SunPayMethod;
QString SunPayCardType;
QString SunPayGuestName;
QString SunPayAdd1;
QString SunPayAdd2;
QString SunPayTown;
QString SunPayCounty;
QString SunPayCountry;
QString SunPayPostCode;
QDateTime SunPayCardExpDate;

// Quotation buffers
QString QuoteRecReference;
// The QuoteRec... values describe the quotation itself and the QuoteLineRec... values one of its
// lines. Filling the buffer for the next line therefore leaves the recipient, validity and
// currency of the quotation in place.
QString QuoteRecName;
QString QuoteRecSurname;
QString QuoteRecAdd1;
QString QuoteRecAdd2;
QString QuoteRecPostCode;
QString QuoteRecCity;
QString QuoteRecCounty;
QString QuoteRecCountry;
QString QuoteRecTelNo;
QString QuoteRecMobileNo;
QString QuoteRecFaxNo;
QString QuoteRecSms;
QString QuoteRecEmail;
QString QuoteRecWebsite;
QString QuoteRecNotes;
// Unset at first, so check isValid() before comparing. MsgValidUntilDate asks for a date later
// than today; today itself does not meet that wording.
QDateTime QuoteRecValidity;
QString QuoteRecForexInd;
QString QuoteRecForexId;
// The starting 0.0 is no usable exchange rate: multiplying by it wipes out the amount and dividing
// a positive amount by it gives infinity. Set the rate before converting, also when the currency
// id is already filled.
double QuoteRecForexRate = 0.0;
QString QuoteLineRecDesc;
QString QuoteLineRecRoomType;
QString QuoteLineRecRateInd;
QString QuoteLineRecAdultChild;
double QuoteLineRecPrice = 0.0;
int QuoteLineRecQty = 0;
// Not computed on its own: a changed price or quantity needs this product, the tax and the quoted
// total set again. With a price of 20 and a quantity of 3 it should hold 60.
double QuoteLineRecPriceXQty = 0.0;
double QuoteLineRecTaxPerc = 0.0;
double QuoteLineRecTaxAmount = 0.0;
double QuoteLineRecLessTax = 0.0;
double QuoteLineRecTotalQuoted = 0.0;

// Reservation tax display
double ResvTaxBase = 0.0;
// CalcReservationTax splits ResvTaxBase, so the base has to be set before the call. The function
// writes to frmNewReservation as well, which means that form must exist by then.
double ResvSplitTaxPerc = 0.0;
// Separate from TaxInclusive, the switch the bill-line split reads. Setting one does not set the
// other, so a reservation and a bill line agree on tax just as long as both were filled from the
// same parameter.
QString ResvTaxInclusive;
QString ResvTaxPercText;
double ResvTaxNetExcl = 0.0;
double ResvTaxAmountExcl = 0.0;
double ResvTaxNetIncl = 0.0;
// Filled by CalcReservationTax for a tax-exclusive amount, in spite of the Incl in its name. The
// tax-inclusive result is not delivered here; it goes to the field on the reservation form.
double ResvTaxAmountIncl = 0.0;

// Reservation payment method
QString PayMethodResvNo;
QString PayMethodResvDate;
QString PayMethodGuestName;
QString PayMethodCurrGuid;
QString PayMethodCurrInd;
// Has to be set together with PayMethodCurrGuid and PayMethodCurrInd. A rate left from the last
// reservation would otherwise convert this one's amounts at another currency's rate.
double PayMethodCurrRate = 0.0;
QString PayMethodCardStored;

// Set-up buffers: parameters, currency, shift user, emergency contact
QString NewParamTaxIn;
// The NewPar... set is separate from the CurParm... buffers that ReadSystemParameters fills. New
// values become visible there after that reader has run again, so code that needs them at once
// must not rely on CurParm...
QString NewParmProvider;
QString NewParmImageLogoName;
QString NewParmLetheadInd;
QString NewParamExcelPath;
QString NewParmExcelExportFolder;
QString NewParmUseFreePos;
QString NewParmDefResvType;
QString NewParmDefResvSource;
QString NewParmDefResvSeason;
QString NewParmDefResvServiceId;
QString NewParmDefGuestNation;
QString NewParmDefGuestType;
QString NewParmDefGuestSalu;
QString NewParmDefRoomRateId;
QString NewParmDefTaxId;
double NewParmDefTaxPerc = 0.0;
// The new colours are doubles, while the CurParmColor... and ReportColor... values are ints.
// Converting to int drops a fraction without rounding, so whole numbers have to be kept here for a
// colour to survive the copy.
double NewColorOrgName = 0.0;
double NewColorBoxLine = 0.0;
double NewColorBoxShade = 0.0;
double NewColorBoxText = 0.0;
double NewColorRoomName = 0.0;
double NewColorRoomDesc = 0.0;
// Starts false and is not raised by assignments to the variables above; code that changes a
// parameter has to set it. Whoever acts on the change has to lower it again, or the same change is
// handled twice.
bool ParmsChanged = false;
QString ForexRecName;
QString ForexRecSign;
QString ForexRecPos;
// Starts at 0.0, which cannot serve as an exchange rate and so marks a rate not yet entered;
// MsgCurrencyRateRequired is the text for that case.
double ForexRecRate = 0.0;
QString ShiftUserRecId;
QString ShiftUserRecName;
QString EmContactGuid;

// Print state
QString GalleryPath;
// Parallel to the six CurParmColor... values and of the same type, so a copy loses nothing. Until
// that copy is made the value is 0, itself a valid number, and cannot be recognised as unset.
int ReportColorOrgName = 0;
int ReportColorBoxLine = 0;
int ReportColorBoxShade = 0;
int ReportColorBoxText = 0;
int ReportColorRoomName = 0;
int ReportColorRoomDesc = 0;

// Fixed texts and values, assigned by AssignGlobalTexts()

// Search-option captions
QString CapAll;
// Unset until AssignGlobalTexts has run. Qt treats a null and an empty QString as equal, so before
// that call an empty search option would match the first caption it was compared with.
QString CapReservationNumber;
QString CapReservationType;
QString CapReservationSource;
QString CapRoomNumber;
QString CapGuestNumber;
QString CapGuestSurname;
QString CapGuestType;
QString CapTownCity;
QString CapCounty;
QString CapArrivalDate;
QString CapDepartureDate;
QString CapDateRange;
QString CapCompany;
QString CapGuestSince;
QString CapBillNumber;
QString CapBillStatus;
QString CapPaymentNumber;
QString CapPaymentMethod;
QString CapPaymentStatus;
QString CapReservationStatus;

// Status words, as stored in and compared with the database
QString StatusProvisional;
// Before AssignGlobalTexts all seven status words are empty and therefore equal to one another. A
// blank status would then pass for open, paid and cancelled alike, so no status may be compared
// before that call.
QString StatusCancelled;
QString StatusCheckedIn;
QString StatusCheckedOut;
QString StatusConfirmed;
QString StatusOpen;
QString StatusPaid;

// Document-number prefixes, followed by six counter digits
QString PrefixGuestNo;
QString PrefixResvNo;
QString PrefixBillNo;
QString PrefixPayNo;
QString PrefixQuoteId;

// Explorer view and navigator captions
QString NavManageGuests;
// These are writable variables and not constants. An assignment made by mistake changes the
// caption for the rest of the run, or until AssignGlobalTexts is called again.
QString NavManageReservations;
QString NavGuestsToday;
QString NavCreateBill;
QString NavChangeAndCheckOut;
QString NavCreateSundryBill;
QString NavReports;
QString NavSundryBillAdmin;
QString NavCreatePayment;
QString NavManagePayments;
QString NavSundryPayments;
QString NavSetupCurrency;
QString NavManageQuotations;
QString NavGuestsRefunds;
QString NavSetupReservation;
QString NavSetupRooms;
QString NavSetupGuests;
QString NavSetupPayments;
QString NavSetupTaxRates;
QString NavSetupServices;
QString NavNumberSequences;
QString NavParams;
QString NavLetters;
QString NavSetupAgencies;
QString NavSetupOrganisation;
QString NavEmergencyDesk;

// Messages: confirmations and close questions
QString MsgDataNotSaved;
QString MsgCloseManageReservations;
QString MsgCloseManageGuests;
QString MsgConfirmShutdown;
QString MsgCloseGuestsToday;
QString MsgCloseCreateBill;
QString MsgCloseChangeAndCheckout;
QString MsgCloseSundryBillAdmin;
QString MsgConfirmNewBill;
QString MsgConfirmRemoveItem;
QString MsgCloseCreatePayment;
QString MsgCloseManagePayments;
QString MsgCloseSundryPayments;
QString MsgConfirmBillPaid;
QString MsgConfirmBillCancel;

// Messages: dates and search panel
QString MsgDepartBeforeArrive;
QString MsgRangeOver366Days;
QString MsgSearchOptionRequired;
QString MsgSearchValueRequired;
QString MsgFromDateAfterToDate;

// Messages: reservation sources
QString MsgResSourceRequired;
QString MsgResSourceExists;
QString MsgNoResSourceSelected;
QString MsgNoResSourceToDelete;
QString MsgResSourceInUse;
QString MsgConfirmDeleteResSource;

// Messages: reservation types
QString MsgResTypeRequired;
QString MsgServiceIdNotSelected;
QString MsgResTypeExists;
QString MsgNoResTypeSelected;
QString MsgNoResTypeToDelete;
QString MsgResTypeInUse;
QString MsgConfirmDeleteResType;

// Messages: seasons
QString MsgResSeasonRequired;
QString MsgResSeasonExists;
QString MsgNoResSeasonSelected;
QString MsgNoResSeasonToDelete;
QString MsgResSeasonInUse;
QString MsgConfirmDeleteResSeason;

// Messages: room types
QString MsgRoomTypeRequired;
QString MsgRoomTypeExists;
QString MsgNoRoomTypeSelected;
QString MsgNoRoomTypeToDelete;
QString MsgConfirmDeleteRoomType;
QString MsgRoomTypeInUse;

// Messages: rooms
QString MsgRoomNoRequired;
QString MsgRoomSleepsRequired;
QString MsgRoomNoExists;
QString MsgRoomDescRequired;
QString MsgRoomTypeNotAssigned;
QString MsgNoRoomSelected;
QString MsgNoRoomToDelete;
QString MsgConfirmDeleteRoom;
QString MsgRoomInUse;

// Messages: room rates
QString MsgRateTypeRequired;
QString MsgRateTypeExists;
QString MsgRateAmountRequired;
QString MsgNoRateSelected;
QString MsgNoRateToDelete;
QString MsgRateInUse;
QString MsgConfirmDeleteRate;

// Messages: guest types
QString MsgGuestTypeRequired;
QString MsgGuestTypeExists;
QString MsgNoGuestTypeSelected;
QString MsgNoGuestTypeToDelete;
QString MsgGuestTypeInUse;
QString MsgConfirmDeleteGuestType;

// Messages: guest titles (salutations)
QString MsgGuestTitleRequired;
QString MsgGuestTitleExists;
QString MsgNoGuestTitleSelected;
QString MsgNoGuestTitleToDelete;
QString MsgGuestTitleInUse;
QString MsgConfirmDeleteGuestTitle;

// Messages: nationalities
QString MsgGuestNationRequired;
QString MsgGuestNationExists;
QString MsgNoGuestNationSelected;
QString MsgNoGuestNationToDelete;
QString MsgGuestNationInUse;
QString MsgConfirmDeleteGuestNation;

// Messages: payment methods
QString MsgPayMethodRequired;
QString MsgPayMethodExists;
QString MsgNoPayMethodSelected;
QString MsgPayMethodInUse;
QString MsgNoPayMethodToDelete;
QString MsgConfirmDeletePayMethod;
QString MsgForexCurrencyMissing;

// Messages: card types
QString MsgCardTypeRequired;
QString MsgCardTypeExists;
QString MsgNoCardTypeSelected;
QString MsgNoCardTypeToDelete;
QString MsgConfirmDeleteCardType;
QString MsgCardTypeInUse;

// Messages: tax rates
QString MsgTaxTypeRequired;
QString MsgTaxTypeExists;
QString MsgNoTaxTypeSelected;
QString MsgNoTaxTypeToDelete;
QString MsgConfirmDeleteTaxType;
QString MsgTaxRateInUse;

// Messages: service groups
QString MsgServiceGroupRequired;
QString MsgServiceGroupExists;
QString MsgNoServiceGroupSelected;
QString MsgNoServiceGroupToDelete;
QString MsgConfirmDeleteServiceGroup;
QString MsgServiceGroupInUse;

// Messages: emergency desk
QString MsgNoEmergencyData;
QString MsgConfirmDeleteEntry;

// Messages: system parameters
QString MsgNoSystemParameters;

// Messages: letters
QString MsgLetterIdRequired;
QString MsgLetterIdExists;

// Messages: services
QString MsgServiceIdRequired;
QString MsgDescriptionRequired;
QString MsgPriceRequired;
QString MsgTaxIdRequired;
QString MsgServiceExists;
QString MsgNoServiceSelected;
QString MsgNoServiceToDelete;
QString MsgServiceInUse;
QString MsgConfirmDeleteService;

// Messages: guest profile
QString MsgChangesNotSaved;
QString MsgConfirmDeleteGuest;
QString MsgFirstNameRequired;
QString MsgSurnameRequired;
QString MsgAddressRequired;
QString MsgTownRequired;
QString MsgPostalCodeRequired;
QString MsgGuestTitleNotSelected;
QString MsgGuestTypeNotSelected;
QString MsgGuestNationNotSelected;
QString MsgGuestNotFound;
QString MsgGuestInUse;
QString MsgGuestRequired;

// Messages: reservations and room allocation
QString MsgArrivalInFutureNoCheckIn;
QString MsgDepartInFutureNoCheckOut;
QString MsgCancelReasonRequired;
QString MsgNewResvCancelled;
QString MsgCheckedInToConfirmed;
QString MsgCheckedInToCancelled;
QString MsgResSeasonNotSelected;
QString MsgResSourceNotSelected;
QString MsgResStatusNotSelected;
QString MsgResTypeNotSelected;
QString MsgCancelledWarning;
QString MsgConfirmPeriodChange;
QString MsgConfirmDeleteResv;
QString MsgAdjDepartInPast;
QString MsgAdjArrivalInPast;
QString MsgPersonsRequired;
QString MsgRoomRequired;
QString MsgCheckedInRoomWarning;
QString MsgRateRequired;
QString MsgConfirmRemoveRoom;
QString MsgOnlyOwnRooms;
QString MsgRoomTakenByOther;
QString MsgDayUseOneDay;
QString MsgPeriodChangeImpossible;
QString MsgDateErrors;

// Messages: payments and bills
QString MsgPayMethodNotSelected;
QString MsgForexNotSetUp;
QString MsgCardTypeMissing;
QString MsgCardNumberCheck;
QString MsgCheckOutBeforeDepart;
QString MsgCancelBeforeDepart;
QString MsgPaymentMustBeUnallocated;
QString MsgConfirmRefund;
QString MsgConfirmDeleteSundryBill;

// Messages: quotations
QString MsgValidUntilDate;
QString MsgSupplierNameRequired;
QString MsgQuoteAddressRequired;
QString MsgTownOrCityRequired;
QString MsgQuantityRequired;
QString MsgQuoteServiceRequired;

// Messages: currencies
QString MsgCurrencyNameRequired;
QString MsgCurrencyCodeRequired;
QString MsgCurrencyNotSelected;
QString MsgCurrencyRateRequired;
QString MsgCurrencyExists;

// Messages: room brochure and travel agents
QString MsgBrochureCreated;
QString MsgAgentInUse;

// Labels of printed documents
QString LblTaxNo;
QString LblRegNo;
QString LblPhoneNo;
QString LblMobileNo;
QString LblFaxNo;
QString LblEMail;
QString LblWebsite;
QString LblGuestNo;
QString LblResvId;
QString LblQuoteId;
QString LblCardNo;
QString LblCardType;
QString LblPayMethod;
QString LblComments;
QString LblTotals;
QString LblArrivalDate;
QString LblDepartureDate;
QString LblTotalNights;
QString LblAdults;
QString LblChildren;
QString LblTotalPersons;
QString LblTax;
QString LblForexTotal;
QString LblForexTax;
QString LblUnderline;

// Colours
int ColorQuoteGrid = 0;

// Assigns fixed values without any lookup or translation, so the result does not depend on
// settings or earlier state. A repeated call writes the same values and leaves the selection keys,
// flags and buffers above alone. The compiler joins neighbouring literals without a gap, so the \r
// that ends a piece is both line break and word separator: without it "selected\r" and "to be
// deleted." would become "selectedto be deleted."
void AssignGlobalTexts()
{
    // Search-option captions
    CapAll = QStringLiteral("ALL");
    // QString comparison with == is case-sensitive, and CapAll is written in capitals while the
    // other captions are not. Compare a chosen option with these variables and not with a retyped
    // literal.
    CapReservationNumber = QStringLiteral("Reservation Number");
    CapReservationType = QStringLiteral("Reservation Type");
    CapReservationSource = QStringLiteral("Reservation Source");
    CapRoomNumber = QStringLiteral("Room Number");
    CapGuestNumber = QStringLiteral("Guest Number");
    CapGuestSurname = QStringLiteral("Guest Surname");
    CapGuestType = QStringLiteral("Guest Type");
    CapTownCity = QStringLiteral("Town/City");
    CapCounty = QStringLiteral("County");
    CapArrivalDate = QStringLiteral("Arrival Date");
    CapDepartureDate = QStringLiteral("Departure Date");
    CapDateRange = QStringLiteral("Date Range");
    CapCompany = QStringLiteral("Company");
    CapGuestSince = QStringLiteral("Guest Since");
    CapBillNumber = QStringLiteral("Bill Number");
    CapBillStatus = QStringLiteral("Bill Status");
    CapPaymentNumber = QStringLiteral("Payment Number");
    CapPaymentMethod = QStringLiteral("Payment Method");
    CapPaymentStatus = QStringLiteral("Payment Status");
    CapReservationStatus = QStringLiteral("Reservation Status");

    // Status words, as stored in and compared with the database
    StatusProvisional = QStringLiteral("Provisional");
    // Comes from the bill constant, yet reservations have a Cancelled status too, as
    // MsgNewResvCancelled shows. A change to kBillCancelled therefore reaches any reservation
    // check that uses StatusCancelled.
    StatusCancelled = kBillCancelled;
    // The hyphen and the capitals are part of the stored value: "Checked In" or "checked-in" would
    // not equal it. Rewording it makes existing rows with the old word fail the comparison.
    StatusCheckedIn = QStringLiteral("Checked-In");
    StatusCheckedOut = QStringLiteral("Checked-Out");
    StatusConfirmed = QStringLiteral("Confirmed");
    // Open and Paid are taken from the constants behind StatusWords.h, so code using the constants
    // and code using these variables compare with the same word.
    StatusOpen = kBillOpen;
    StatusPaid = kBillPaid;

    // Document-number prefixes, followed by six counter digits
    PrefixGuestNo = QStringLiteral("QN-");
    // The hyphen belongs to the prefix, so the digits follow directly: counter value 42 gives
    // RV-000042, nine characters in all.
    PrefixResvNo = QStringLiteral("RV-");
    // The zero padding keeps text order equal to number order: BL-000009 sorts before BL-000010,
    // while BL-9 would sort after BL-10. Past 999999 a seventh digit would break that order.
    PrefixBillNo = QStringLiteral("BL-");
    // One character longer than the other prefixes. Code that cuts three characters off a number
    // would turn PAY-000042 into -000042, so use the length of the prefix variable.
    PrefixPayNo = QStringLiteral("PAY-");
    PrefixQuoteId = QStringLiteral("QT-");

    // Explorer view and navigator captions
    NavManageGuests = QStringLiteral("Manage Guests");
    NavManageReservations = QStringLiteral("Manage Reservations");
    NavGuestsToday = QStringLiteral("Guests Today");
    NavCreateBill = QStringLiteral("Create Bill");
    NavChangeAndCheckOut = QStringLiteral("Change and CheckOut");
    NavCreateSundryBill = QStringLiteral("Create Sundry Bill");
    // The caption does not repeat the variable's name, as its neighbours do, so searching the code
    // for the word on the screen leads here and not to the word Reports.
    NavReports = QStringLiteral("Tallyon");
    NavSundryBillAdmin = QStringLiteral("Sundry Bill Admin");
    NavCreatePayment = QStringLiteral("Create Payment");
    NavManagePayments = QStringLiteral("Manage Payments");
    NavSundryPayments = QStringLiteral("Sundry Payments");
    NavSetupCurrency = QStringLiteral("Setup Currency");
    NavManageQuotations = QStringLiteral("Manage Quotations");
    NavGuestsRefunds = QStringLiteral("Guests Refunds");
    NavSetupReservation = QStringLiteral("Setup Reservation");
    NavSetupRooms = QStringLiteral("Setup Rooms");
    NavSetupGuests = QStringLiteral("Setup Guests");
    NavSetupPayments = QStringLiteral("Setup Payments");
    NavSetupTaxRates = QStringLiteral("Setup Tax Rates");
    NavSetupServices = QStringLiteral("Setup Services");
    NavNumberSequences = QStringLiteral("Number Sequences");
    NavParams = QStringLiteral("Params");
    NavLetters = QStringLiteral("Letters");
    NavSetupAgencies = QStringLiteral("Setup Agencies");
    NavSetupOrganisation = QStringLiteral("Setup Organisation");
    NavEmergencyDesk = QStringLiteral("Emergency Desk");

    // Messages: confirmations and close questions
    MsgDataNotSaved = QStringLiteral("Your data is not saved. Do you wish to save it?");
    // The view's name is written out again in this question. Renaming a view in its Nav...
    // variable does not reach it, so both texts have to be changed together.
    MsgCloseManageReservations = QStringLiteral("Do you want to close Manage Reservations?");
    MsgCloseManageGuests = QStringLiteral("Do you want to close Manage Guests?");
    MsgConfirmShutdown = QStringLiteral("Tolvane will shutdown. Do you wish to continue?");
    MsgCloseGuestsToday = QStringLiteral("Do you want to close Guests Today?");
    MsgCloseCreateBill = QStringLiteral("Do you want to close Create Bill?");
    MsgCloseChangeAndCheckout = QStringLiteral("Do you want to close Change and Checkout?");
    MsgCloseSundryBillAdmin = QStringLiteral("Do you want to close Sundry Bill Admin?");
    MsgConfirmNewBill = QStringLiteral("A new bill will be created. Please confirm this action.");
    // Does not say which item is meant, and ends as a complete sentence, so nothing can be
    // appended. The user has to be able to see the selected row while answering.
    MsgConfirmRemoveItem = QStringLiteral("The selected item will be removed, please confirm.");
    MsgCloseCreatePayment = QStringLiteral("Do you want to close Create Payment?");
    MsgCloseManagePayments = QStringLiteral("Do you want to close Manage Payments?");
    MsgCloseSundryPayments = QStringLiteral("Do you want to close Sundry Payments?");
    // The line break is a lone carriage return, not \n or \r\n. Code that splits or measures these
    // messages by \n would see a single long line.
    MsgConfirmBillPaid = QStringLiteral("The bill status will be changed to PAID.\r"
                                        "This action CANNOT be UNDONE. Do you wish to continue?");
    // The capitals are emphasis for the reader. The word written to the record is StatusCancelled,
    // so neither the text nor its spelling may serve as a status value.
    MsgConfirmBillCancel = QStringLiteral("The bill will be CANCELLED.\r"
                                          "This action CANNOT be UNDONE. Do you wish to continue?");

    // Messages: dates and search panel
    MsgDepartBeforeArrive = QStringLiteral("The departure date must be greater than the arrival date.");
    // The limit is spelled out in the text, so a changed limit has to be changed here too. From 1
    // January 2024 to 1 January 2025 is 366 days and still fits the wording.
    MsgRangeOver366Days = QStringLiteral("The date range must not exceed 366 days.");
    MsgSearchOptionRequired = QStringLiteral("A Search option must be selected.");
    MsgSearchValueRequired = QStringLiteral("A Search value must be provided.");
    // Equal dates are allowed here, unlike in MsgDepartBeforeArrive. A search from 3 May to 3 May
    // is fine, while a stay with both dates on 3 May is refused by that other text.
    MsgFromDateAfterToDate = QStringLiteral("The From date must be less than the To Date,\r"
                                            "or both dates must be equal. Please correct to continue.");

    // Messages: database connection
    MsgUdlPathNotInRegistry = QStringLiteral("The directory path for the UDL database link file cannot be\r"
                                             "found in the registry. This path must be exist in the\r"
                                             "registry in order to connect to the database. It can be\r"
                                             "re-created manually or by re-installing Tolvane.\r"
                                             "Consult the documentation for details.");

    // Messages: reservation sources
    MsgResSourceRequired = QStringLiteral("A reservation source must be entered.");
    MsgResSourceExists = QStringLiteral("The reservation source already exist.");
    MsgNoResSourceSelected = QStringLiteral("No reservation source was selected.");
    // Distinct from MsgNoResSourceSelected, so that an attempted deletion without a selection is
    // named as such. The other setup lists below have the same pair of texts.
    MsgNoResSourceToDelete = QStringLiteral("No reservation source was selected\r"
                                            "to be deleted.");
    // States the order of deletion: reservations that refer to the source go first, then the
    // source. Deleting the source earlier would leave those reservations pointing at a record that
    // no longer exists.
    MsgResSourceInUse = QStringLiteral("The reservation source cannot be deleted because it is\r"
                                       "referenced by a guest reservation(s). The reservation\r"
                                       "must be first deleted before the source can be deleted.");
    // Ends in a colon and a space, so the name of the source can be appended directly: adding
    // Telephone gives "... delete source: Telephone". Trimming this text would run the two
    // together.
    MsgConfirmDeleteResSource = QStringLiteral("Are you sure you want to delete source: ");

    // Messages: reservation types
    MsgResTypeRequired = QStringLiteral("A reservation type must be entered.");
    // Speaks of selecting an existing Service ID for a reservation. MsgServiceIdRequired further
    // down concerns an ID that has to be entered, so the two are not interchangeable.
    MsgServiceIdNotSelected = QStringLiteral("A Service ID must be selected for this reservation.");
    MsgResTypeExists = QStringLiteral("The reservation type already exist.");
    MsgNoResTypeSelected = QStringLiteral("No reservation type was selected.");
    MsgNoResTypeToDelete = QStringLiteral("No reservation type was selected\r"
                                          "to be deleted.");
    MsgResTypeInUse = QStringLiteral("The reservation type cannot be deleted because it is\r"
                                     "referenced by a guest reservation(s). The reservation\r"
                                     "must be first deleted before the type can be deleted.");
    MsgConfirmDeleteResType = QStringLiteral("Are you sure you want to delete reservation type: ");

    // Messages: seasons
    MsgResSeasonRequired = QStringLiteral("A reservation season must be entered.");
    MsgResSeasonExists = QStringLiteral("The reservation season already exist.");
    MsgNoResSeasonSelected = QStringLiteral("No reservation season was selected.");
    MsgNoResSeasonToDelete = QStringLiteral("No reservation season was selected\r"
                                            "to be deleted.");
    // A season without reservations can still be refused: a room rate may refer to it, and the
    // parameter row holds a default season in ParmDefResvSeason. The check behind this text has to
    // cover all three.
    MsgResSeasonInUse = QStringLiteral("The reservation season cannot be deleted because it is\r"
                                       "either referenced by a guest reservation, room rate or\r"
                                       "the parameter file.");
    MsgConfirmDeleteResSeason = QStringLiteral("Are you sure you want to delete season: ");

    // Messages: room types
    MsgRoomTypeRequired = QStringLiteral("A room type must be entered.");
    MsgRoomTypeExists = QStringLiteral("The room type already exist.");
    MsgNoRoomTypeSelected = QStringLiteral("No room type was selected for change.");
    MsgNoRoomTypeToDelete = QStringLiteral("No room type was selected\r"
                                           "to be deleted.");
    MsgConfirmDeleteRoomType = QStringLiteral("Are you sure you want to delete room type: ");
    // The reference runs from room to room type, so rooms come first when deleting. A type removed
    // before its rooms would leave them without a description of their type.
    MsgRoomTypeInUse = QStringLiteral("The room type cannot be deleted. It is referenced\r"
                                      "by the Room Details setup function. The room(s) that\r"
                                      "references the room type must be first deleted\r"
                                      "before the room type can be deleted,");

    // Messages: rooms
    MsgRoomNoRequired = QStringLiteral("A room number must be entered.");
    MsgRoomSleepsRequired = QStringLiteral("Enter the maximum occupants for this room.");
    MsgRoomNoExists = QStringLiteral("The room number already exist.");
    MsgRoomDescRequired = QStringLiteral("A room description must be entered.");
    MsgRoomTypeNotAssigned = QStringLiteral("A room type must be assigned to the room.");
    MsgNoRoomSelected = QStringLiteral("No room was selected for change.");
    MsgNoRoomToDelete = QStringLiteral("No room was selected for deletion.");
    MsgConfirmDeleteRoom = QStringLiteral("Are you sure you want to delete room: ");
    MsgRoomInUse = QStringLiteral("The room cannot be deleted. It is referenced\r"
                                  "by a guest Reservation(s). The reservations(s)\r"
                                  "must be first deleted in order that the room can be deleted.");

    // Messages: room rates
    MsgRateTypeRequired = QStringLiteral("A room rate type must be entered.");
    MsgRateTypeExists = QStringLiteral("The rate type already exist.");
    // One amount is enough: an adult rate of 80 with no child rate meets this wording, while two
    // empty amounts do not. A check that demanded both would contradict the text.
    MsgRateAmountRequired = QStringLiteral("At least one rate (adult/child)\r"
                                           "must be entered.");
    MsgNoRateSelected = QStringLiteral("No rate was selected to be changed.");
    MsgNoRateToDelete = QStringLiteral("No rate was selected for deletion.");
    // The blank before \r is part of the string, though it cannot be seen at the end of a line. A
    // comparison with the same text without the blank would fail.
    MsgRateInUse = QStringLiteral("The Room Rate cannot be deleted because it is \r"
                                  "referenced by a Reservation record(s). In order to delete \r"
                                  "the Room Rate there must be no reference to it.");
    MsgConfirmDeleteRate = QStringLiteral("Are you sure you want to delete rate type: ");

    // Messages: guest types
    MsgGuestTypeRequired = QStringLiteral("A guest type must be entered.");
    MsgGuestTypeExists = QStringLiteral("The guest type already exist.");
    MsgNoGuestTypeSelected = QStringLiteral("No guest type was selected to be changed.");
    MsgNoGuestTypeToDelete = QStringLiteral("No guest type was selected for deletion.");
    MsgGuestTypeInUse = QStringLiteral("The Guest Type cannot be deleted because it is \r"
                                       "referenced by a Guest record(s). In order to delete \r"
                                       "the Guest Type there must be no reference to it.");
    MsgConfirmDeleteGuestType = QStringLiteral("Are you sure you want to delete guest type: ");

    // Messages: guest titles (salutations)
    MsgGuestTitleRequired = QStringLiteral("A guest salutation must be entered.");
    // Salutation in the texts and title in the variable names mean the same list.
    // MsgGuestTitleNotSelected says title on the screen too, so a change of wording has to cover
    // both words.
    MsgGuestTitleExists = QStringLiteral("The guest salutation already exist.");
    MsgNoGuestTitleSelected = QStringLiteral("No guest salutation was selected to be changed.");
    MsgNoGuestTitleToDelete = QStringLiteral("No guest salutation was selected for deletion.");
    MsgGuestTitleInUse = QStringLiteral("The Guest Salutation cannot be deleted because it is \r"
                                        "referenced by a Guest record(s). In order to delete \r"
                                        "the Guest Salutation there must be no reference to it.");
    MsgConfirmDeleteGuestTitle = QStringLiteral("Are you sure you want to delete guest salutation: ");

    // Messages: nationalities
    MsgGuestNationRequired = QStringLiteral("A guest nationality must be entered.");
    MsgGuestNationExists = QStringLiteral("The guest nationality already exist.");
    MsgNoGuestNationSelected = QStringLiteral("No guest nationality was selected to be changed.");
    MsgNoGuestNationToDelete = QStringLiteral("No guest nationality was selected for deletion.");
    MsgGuestNationInUse = QStringLiteral("The Guest Nationality cannot be deleted because it is \r"
                                         "referenced by a Guest record(s). In order to delete \r"
                                         "the Guest Nationality there must be no reference to it.");
    MsgConfirmDeleteGuestNation = QStringLiteral("Are you sure you want to delete guest nationality: ");

    // Messages: payment methods
    MsgPayMethodRequired = QStringLiteral("A payment method must be entered.");
    MsgPayMethodExists = QStringLiteral("The payment method already exist.");
    MsgNoPayMethodSelected = QStringLiteral("No payment method was selected to be changed.");
    // Does not say what kind of record holds the reference. PayMethodInResv, PayMethodInBills and
    // PayMethodInPayments keep that apart for code that needs to know.
    MsgPayMethodInUse = QStringLiteral("The payment method is being referenced by another\r"
                                       "record and it cannot be deleted.");
    MsgNoPayMethodToDelete = QStringLiteral("No payment method was selected for deletion.");
    MsgConfirmDeletePayMethod = QStringLiteral("Are you sure you want to delete payment method: ");
    // The form has to test for this case itself. ReadCurrency does not object to an empty
    // SelectedForexId; it returns true without a rate, and amounts would then be converted with
    // nothing.
    MsgForexCurrencyMissing = QStringLiteral("Show amounts in foreign currency has been checked,\r"
                                             "but no currency has been selected.");

    // Messages: card types
    MsgCardTypeRequired = QStringLiteral("A credit card type must be entered.");
    MsgCardTypeExists = QStringLiteral("The credit card type already exists.");
    MsgNoCardTypeSelected = QStringLiteral("No credit card type was selected to be changed.");
    MsgNoCardTypeToDelete = QStringLiteral("No credit card type was selected for deletion.");
    MsgConfirmDeleteCardType = QStringLiteral("Are you sure you want to delete credit card type: ");
    MsgCardTypeInUse = QStringLiteral("The credit card type is being referenced by a payment\r"
                                      "record and it cannot be deleted.");

    // Messages: tax rates
    MsgTaxTypeRequired = QStringLiteral("A tax type must be entered.");
    MsgTaxTypeExists = QStringLiteral("The tax type already exists.");
    MsgNoTaxTypeSelected = QStringLiteral("No tax type was selected to be changed.");
    MsgNoTaxTypeToDelete = QStringLiteral("No tax type was selected for deletion.");
    MsgConfirmDeleteTaxType = QStringLiteral("Are you sure you want to delete tax type: ");
    // Services refer to a tax rate, and MsgTaxIdRequired insists that they have one. Removing a
    // rate that is in use would leave those services without a percentage to work with.
    MsgTaxRateInUse = QStringLiteral("The tax rate cannot be deleted. It is referenced\r"
                                     "by the Services function. The service(s) that\r"
                                     "references the tax rate must be first deleted\r"
                                     "before the tax rate type can be deleted.");

    // Messages: service groups
    MsgServiceGroupRequired = QStringLiteral("A service ID must be entered.");
    // The texts call a service group a service ID, and some match those of the services section
    // word for word, as MsgServiceGroupRequired and MsgServiceIdRequired do. The words on the
    // screen therefore do not show which check spoke.
    MsgServiceGroupExists = QStringLiteral("The service ID already exists.");
    MsgNoServiceGroupSelected = QStringLiteral("No service ID was selected to be changed.");
    MsgNoServiceGroupToDelete = QStringLiteral("No service ID was selected for deletion.");
    MsgConfirmDeleteServiceGroup = QStringLiteral("Are you sure you want to delete service ID: ");
    MsgServiceGroupInUse = QStringLiteral("The service type cannot be deleted. It is referenced\r"
                                          "by the Services function. The Sevice(s) that\r"
                                          "references the service type must be first deleted\r"
                                          "before the service type can be deleted,");

    // Messages: emergency desk
    MsgNoEmergencyData = QStringLiteral("No data has been entered. Enter a name, address,etc.");
    // Closed by a question mark and without the trailing colon of most delete questions, so no
    // name belongs after it.
    MsgConfirmDeleteEntry = QStringLiteral("Are sure you want to delete this entry?");

    // Messages: system parameters
    MsgNoSystemParameters = QStringLiteral("The system parameters are not defined or the database\r"
                                           "may be corrupted. If corrupted then restore the database.\r"
                                           "Define the parameters using the option PARMS and\r"
                                           "restart the task.");

    // Messages: letters
    MsgLetterIdRequired = QStringLiteral("Please enter an ID for letter.\r"
                                         "The ID is user defined and unique.");
    // Letter IDs are typed in by the user and not drawn from a counter, so a clash is an ordinary
    // case that has to be checked before the letter is stored.
    MsgLetterIdExists = QStringLiteral("A letter with the entered ID already exists.");

    // Messages: services
    MsgServiceIdRequired = QStringLiteral("A service ID must be entered.");
    MsgDescriptionRequired = QStringLiteral("A description must be entered.");
    MsgPriceRequired = QStringLiteral("A price must be entered.");
    MsgTaxIdRequired = QStringLiteral("A tax ID must be entered.");
    MsgServiceExists = QStringLiteral("The service already exists.");
    MsgNoServiceSelected = QStringLiteral("No service ID was selected to be changed.");
    MsgNoServiceToDelete = QStringLiteral("No service ID was selected for deletion.");
    MsgServiceInUse = QStringLiteral("The service is currently referenced by a reservation\r"
                                     "or a bill and cannot be deleted.");
    MsgConfirmDeleteService = QStringLiteral("Are you sure you want to delete service: ");

    // Messages: guest profile
    MsgChangesNotSaved = QStringLiteral("The changes made are not saved.\r"
                                        "Do you wish to save them ?");
    // Belongs after the in-use check: a guest with reservations or bills gets MsgGuestInUse, and
    // asking for confirmation first would end in a refusal.
    MsgConfirmDeleteGuest = QStringLiteral("The guest will be permanently deleted from the system.\r"
                                           "Do you want to delete the guest record?");
    MsgFirstNameRequired = QStringLiteral("A first name must be entered.");
    MsgSurnameRequired = QStringLiteral("A surname must be entered.");
    MsgAddressRequired = QStringLiteral("An address must be entered.");
    MsgTownRequired = QStringLiteral("A town must be entered.");
    MsgPostalCodeRequired = QStringLiteral("A postal code must be entered.");
    MsgGuestTitleNotSelected = QStringLiteral("A guest title must be selected.");
    MsgGuestTypeNotSelected = QStringLiteral("A guest type must be selected.");
    MsgGuestNationNotSelected = QStringLiteral("A guest nationality must be selected.");
    // Gathers several causes in one text. RecordFound is more exact, as it tells a blank key from
    // a record that has gone, so this wording suits places that cannot make the distinction.
    MsgGuestNotFound = QStringLiteral("The guest number does not exist, OR was not\r"
                                      "selected. It may be possible that the\r"
                                      "record is corrupted. Verify and re-create if required.");
    // The line of blanks separates the reason from the advice. trimmed() would leave it in place,
    // as it strips the ends of the whole string and not of single lines.
    MsgGuestInUse = QStringLiteral("The guest cannot be deleted because there are\r"
                                   "reservations OR bills associated with it. In order to delete\r"
                                   "a guest no reservations OR bills must be associated with it.\r"
                                   "                                                     \r"
                                   "Use the Reservation Summary OR Payment Audit option to see them.");
    MsgGuestRequired = QStringLiteral("A guest must be associated with the resevation. \r"
                                      "Create a new guest or assign an existing one.");

    // Messages: reservations and room allocation
    MsgArrivalInFutureNoCheckIn = QStringLiteral("The arrival date is in the future.\r"
                                                 "The status cannot be Checked-In.");
    // By this wording a later date alone blocks check-out. A stay that ends today passes, and one
    // that ends tomorrow has to be shortened first.
    MsgDepartInFutureNoCheckOut = QStringLiteral("The departure date is in the future and CheckOut is not allowed.\r"
                                                 "Reduce the departure date or cancel the reservation.");
    MsgCancelReasonRequired = QStringLiteral("A cancelled reason must be entered.");
    // Three statuses are open to a new reservation. Besides Cancelled, Checked-Out is also left
    // out of the list, since a stay cannot end before it has been entered.
    MsgNewResvCancelled = QStringLiteral("A new reservation cannot be created with a Cancelled\r"
                                         "status. Valid statuses are Provisional, Confirmed and Checked-In.");
    // Gives the rule for a stay that has begun. MsgCheckedInToCancelled adds the exception: before
    // the arrival date, going back to Confirmed or Provisional is allowed.
    MsgCheckedInToConfirmed = QStringLiteral("The reservation is already in a Checked-In status and\r"
                                             "cannot be changed to a Confirmed or Provisional status.");
    MsgCheckedInToCancelled = QStringLiteral("A Checked-In status cannot be changed to \r"
                                             "Cancelled. The next acceptable status is Checked-Out.\r"
                                             "If the arrival date has not been reached,\r"
                                             "Confirmed and Provisional statuses are allowed.");
    MsgResSeasonNotSelected = QStringLiteral("A reservation season must be selected.");
    MsgResSourceNotSelected = QStringLiteral("A reservation resource must be selected.");
    MsgResStatusNotSelected = QStringLiteral("A reservation status must be selected.");
    MsgResTypeNotSelected = QStringLiteral("A reservation type must be selected.");
    // Ends in an instruction and not a question: the clerk goes on with Save. A dialog with Yes
    // and No buttons would not fit it, unlike the texts that ask whether to continue.
    MsgCancelledWarning = QStringLiteral("Cancelled Status warning:\r"
                                         "This status change CANNOT BE UNDONE and\r"
                                         "no changes can be made later.\r"
                                         "A new reservation may also not be created with a Cancelled status.\r"
                                         "Click Save to continue.");
    // The period belongs to the reservation as a whole, so one room cannot keep its old dates. If
    // a room is taken in the new period, MsgPeriodChangeImpossible is the text that explains it.
    MsgConfirmPeriodChange = QStringLiteral("The reservation period for ALL rooms will be changed.\r"
                                            "Check the availability calendar to verify whether the\r"
                                            "change is possible for the new period.\r"
                                            "Do you wish to continue with the period change?");
    // Here dependent records go along with the reservation, whereas the setup lists refuse to
    // delete what is still referenced. The clerk has to be warned, because payments and bill lines
    // disappear without a question of their own.
    MsgConfirmDeleteResv = QStringLiteral("This reservation will be removed. ALL its payments and bill lines\r"
                                          "will ALSO be deleted. This information will be NO longer available\r"
                                          "during any history related queries. It is recommeded that you verify\r"
                                          "the prescribed period required to maintain business records.\r"
                                          "This action CANNOT BE UNDONE.\r"
                                          "Do you wish to continue?");
    MsgAdjDepartInPast = QStringLiteral("The adjusted departure date cannot be in the past.");
    // Offers a way out for a stay that has already begun: if arrival was yesterday and the status
    // is still Confirmed, set Checked-In first and then repeat the change.
    MsgAdjArrivalInPast = QStringLiteral("General date check - An adjusted arrival date cannot be in the past.\r"
                                         "If the original arrival date is already in the past\r"
                                         "then change the status to Checked-In and retry the changes.");
    MsgPersonsRequired = QStringLiteral("At least one adult or child must be entered.");
    MsgRoomRequired = QStringLiteral("A room must be selected.\r"
                                     "Double Click the grid on the\r"
                                     "white space to select a room.");
    MsgCheckedInRoomWarning = QStringLiteral("WARNING! WARNING!\r"
                                             "The reservation status is Checked-In.\r"
                                             "Please exercise caution when deleting rooms\r"
                                             "from a Checked-In booking.");
    MsgRateRequired = QStringLiteral("A rate must be selected.\r"
                                     "Click the tab Rates Table and select the rate.");
    // Ends with a blank after the question mark, so a room number appended to it stands apart.
    // Like the colon texts, it loses that gap if trimmed.
    MsgConfirmRemoveRoom = QStringLiteral("Are you sure you want to remove this room? ");
    MsgOnlyOwnRooms = QStringLiteral("Only rooms of the reservation that you are presently\r"
                                     "working with maybe removed.");
    // Needed because several desks book at once. A room can be free when the list is drawn and
    // taken by the time it is saved, so the check has to be made again at that point.
    MsgRoomTakenByOther = QStringLiteral("The selected room has already been reserved by another user.\r"
                                         "Please select another room.");
    MsgDayUseOneDay = QStringLiteral("This booking has been checked for Day Use,\r"
                                     "therefore the duration of stay must be one day.\r"
                                     "If a longer duration is required, please uncheck the\r"
                                     "Day Use box before continuing.");
    // Lists every reason and remedy together, as the text itself carries no detail of which one
    // applied. Code that knows the cause could not express it through this message.
    MsgPeriodChangeImpossible = QStringLiteral("The room(s)cannot be assigned to a new period.\r"
                                               "Reasons:\r"
                                               "It has already been reserved for another guest.\r"
                                               "The arrival date maybe in the past.\r"
                                               "Solution Options:\r"
                                               "Delete the rooms from this reservation and assign rooms\r"
                                               "which are available for the new period.\r"
                                               "Correct the arrival date.\r"
                                               "Create a new reservation for the extended period.");
    // Two \r in a row make the empty line between the arrival advice and the departure advice.
    // Removing the piece that holds just \r would close that gap.
    MsgDateErrors = QStringLiteral("Some date errors occurred.\r"
                                   "Verify that the that arrival date is NOT in the past.\r"
                                   "A past arrival date implies a Checked-In status (i.e. the reservation\r"
                                   "is active and ensure that the status is correct).\r"
                                   "\r"
                                   "Verify that the departure date is greater than the arrival date\r"
                                   "OR todays date. Try extending the departure date and retry. ");

    // Messages: payments and bills
    MsgPayMethodNotSelected = QStringLiteral("A payment method must be selected.");
    MsgForexNotSetUp = QStringLiteral("The foreign currencies are not setup.\rUse the Currency option in Configure Quendles to set them up.");
    MsgCardTypeMissing = QStringLiteral("Tolvane has sensed that the payment type is credit card.\r"
                                        "A card type is required. If this is not the case then please click\r"
                                        "the Reset button to clear the card data.");
    // The figure of 15 digits is worded as usual and not as a limit, so it cannot be taken from
    // here as the rule of a length check.
    MsgCardNumberCheck = QStringLiteral("Tolvane has sensed that the payment type is credit card.\r"
                                        "Pleae re-check the number, it is generally 15 (or more) digits long.\r"
                                        "and is filled from left to right. If this is not the case then\r"
                                        "please click the Reset button to clear the card data.");
    // Two ways out, by case. With departure on the 10th and today the 8th, a guest leaving early
    // has the departure set to the 8th and then checks out; a booking made in error is cancelled
    // through its bill.
    MsgCheckOutBeforeDepart = QStringLiteral("The departure date is in the future and a CheckOut is not allowed.\r"
                                             "Change the departure date to todays date and retry if you want to\r"
                                             "checkout the reservation early. If this is an error booking then\r"
                                             "it may be necessary to cancel the bill and redo the reservation.\r"
                                             "Cancelling the bill will free all rooms associated with the reservation.");
    // Fixes an order: shorten the stay first, then cancel. Otherwise the rooms of the remaining
    // nights would still be held by a reservation whose bill is gone.
    MsgCancelBeforeDepart = QStringLiteral("The departure date has not been reached and the cancel procedure cannot continue\r"
                                           "because the rooms booked for the unexpired period must be first freed.\r"
                                           "Change the reservations departure date either to todays date OR tomorrows date\r"
                                           "(if required) date and retry.");
    // A payment still allocated counts towards something else, so it has to be released first.
    // Refunding it in that state would leave its amount counted although the money went back.
    MsgPaymentMustBeUnallocated = QStringLiteral("The payment must be UNALLOCATED in order to be refunded or cancelled.");
    // Refund has no Status... variable beside the seven status words above. Rewording this
    // question does not alter what is written to the payment.
    MsgConfirmRefund = QStringLiteral("The payment status will be changed to Refund.\r"
                                      "This action CANNOT BE UNDONE.\r"
                                      "Do you wish to continue?");
    // Apart from its first words this repeats the warning of MsgConfirmDeleteResv. A correction to
    // the wording has to be made in both.
    MsgConfirmDeleteSundryBill = QStringLiteral("This bill will be removed. ALL its payments and bill lines\r"
                                                "will ALSO be deleted. This information will be NO longer available\r"
                                                "during any history related queries. It is recommeded that you verify\r"
                                                "the prescribed period required to maintain business records.\r"
                                                "This action CANNOT BE UNDONE.\r"
                                                "Do you wish to continue?");

    // Messages: quotations
    MsgValidUntilDate = QStringLiteral("The Valid Until Date must be greater than todays date.");
    MsgSupplierNameRequired = QStringLiteral("A supplier name must be entered");
    // Has the same words as MsgAddressRequired of the guest profile but is a separate variable, so
    // either can be reworded without touching the other form.
    MsgQuoteAddressRequired = QStringLiteral("An address must be entered.");
    MsgTownOrCityRequired = QStringLiteral("A town or city must be entered.");
    MsgQuantityRequired = QStringLiteral("Please enter a quantity.");
    MsgQuoteServiceRequired = QStringLiteral("Please select a service to quote on.\r"
                                             "Double click on the grid to select.");

    // Messages: currencies
    MsgCurrencyNameRequired = QStringLiteral("Please enter a currency name.");
    // ISO codes are recommended and not demanded, so code that uses the currency code must not
    // count on three letters.
    MsgCurrencyCodeRequired = QStringLiteral("Please enter a currency code.\r"
                                             "The ISO currency codes are recommended.");
    MsgCurrencyNotSelected = QStringLiteral("Please select a currency.");
    MsgCurrencyRateRequired = QStringLiteral("A currency rate must be entered.");
    MsgCurrencyExists = QStringLiteral("The currency already exists.");

    // Messages: room brochure and travel agents
    MsgBrochureCreated = QStringLiteral("The brochure has been created successfully.\r"
                                        "Please save it as a PDF fist in order to print it\r"
                                        "correctly.");
    MsgAgentInUse = QStringLiteral("The agent is currently referenced by a reservation\r"
                                   "and cannot be deleted.");

    // Labels of printed documents
    LblTaxNo = QStringLiteral("Tax No.:");
    // The labels down to LblComments carry their own colon, so printing code adds the value and no
    // second colon. From LblTotals on they are headings without one.
    LblRegNo = QStringLiteral("Reg No.:");
    LblPhoneNo = QStringLiteral("Phone No.:");
    LblMobileNo = QStringLiteral("Mobile No.:");
    LblFaxNo = QStringLiteral("Fax No.:");
    LblEMail = QStringLiteral("E-Mail:");
    LblWebsite = QStringLiteral("Website:");
    LblGuestNo = QStringLiteral("Guest No.:");
    LblResvId = QStringLiteral("Resv. Id.:");
    LblQuoteId = QStringLiteral("Quote Id.:");
    LblCardNo = QStringLiteral("Card No.:");
    LblCardType = QStringLiteral("Card Type:");
    LblPayMethod = QStringLiteral("Pymt Meth.:");
    LblComments = QStringLiteral("Comments:");
    LblTotals = QStringLiteral("Totals");
    LblArrivalDate = QStringLiteral("Arrival Date");
    LblDepartureDate = QStringLiteral("Departure Date");
    LblTotalNights = QStringLiteral("Total Nights");
    LblAdults = QStringLiteral("Adults");
    LblChildren = QStringLiteral("Children");
    LblTotalPersons = QStringLiteral("Total Persons");
    LblTax = QStringLiteral("Tax");
    LblForexTotal = QStringLiteral("Forex Total");
    LblForexTax = QStringLiteral("Forex Tax");
    // A rule made of 147 underscore characters. It is printed as text, so its width follows the
    // font and size in use; a change of either makes the line shorter or longer than the page area
    // it spans.
    LblUnderline = QString(147, u'_');

    // Colours
    ColorQuoteGrid = 0x00FAF1E9;
}
