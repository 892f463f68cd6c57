#pragma once

// The program's shared state and its fixed vocabulary.
//
// Forms and data-access procedures hand work to each other through these
// globals instead of arguments: a grid click stores the picked key, an opener
// sets a mode before showing a form, a form fills a buffer before calling a
// parameterless procedure, and the procedure leaves its outcome in a flag.
// Every global starts empty, false or 0 and keeps its value until the next
// writer overwrites it, so a writer sets everything the next reader needs.
// Everything runs on the user-interface thread; nothing here is locked.
//
// The fixed texts (captions, status words, messages, labels, prefixes,
// colours) are assigned once by AssignGlobalTexts() and never changed.

#include <QDateTime>
#include <QString>

// ConnectionStatusText, UdlPathValue and MsgUdlPathNotInRegistry.
#include "ConnectDatabase.h"

// =============================================================================================
// Shared state
// =============================================================================================

// --- View and explorer ---

// Caption of the explorer view on screen (one of the Nav... captions).
extern QString CurrentView;
// Caption a menu item or toolbar button hands to the view dispatcher.
extern QString MenuViewCaption;
// Close question asked by the current view's Close button.
extern QString CurrentViewCloseText;
// Room picked in the invoice's room list or the split-bill grid.
extern QString SelBillRoomNo;

// --- Search panel ---

// The search panel's from and to dates, bound to the search queries as dates (never as text).
extern QDate SearchFromDate;
extern QDate SearchToDate;
// Value typed or looked up in the search panel or the guest quick search.
extern QString SearchValue;
// Result of the search panel's date-range check.
extern bool SearchDateRangeOk;
// Result of the search value check.
extern bool SearchValueOk;

// --- Selection keys: the row picked in a grid or just created ---

extern QString SelectedGuestNo;
// First name, a blank and surname of the selected or new guest.
extern QString SelectedGuestName;
// Guest handed to the confirmation e-mail form.
extern QString EmailGuestNo;
// Guest of the split bill being created or changed.
extern QString BillGuestNo;
// Guest name taken from the invoice for a new split bill.
extern QString SplitBillGuestName;
extern QString SelectedResvNo;
extern QString SelectedResvStatus;
extern QString SelectedBillNo;
extern QString SelectedBillStatus;
// Split bill being worked on.
extern QString SelectedSplitBillNo;
extern QString SelectedSundryBillStatus;
extern QString SelectedPayNo;
extern QString SelectedPayStatus;
// Amount cell of the payment picked in the Sundry Payments view.
extern QString SelectedPayAmountText;
// "RVBL" reservation bill or "SUNBL" sundry bill; picks the receipt layout.
extern QString SelectedPayAllocRef;
extern QString SelectedQuoteId;
// GUID of the quotation line picked for deletion.
extern QString SelectedQuoteLineId;
extern QString SelectedForexId;
// Service GUID of a bill line ("Payment" on payment lines) or a reservation.
extern QString SelectedServGuid;
extern QString SelectedCardTypeId;
extern QString SelectedPayMethodId;
// Travel agent GUID.
extern QString SelectedTaGuid;
extern QString SelectedRoomNo;
// Audit row picked for deletion.
extern QString SelectedAuditId;

// Descriptions that locate the guest's title, nationality and type ids.
extern QString SelectedGuestTitleDesc;
extern QString SelectedGuestNationDesc;
extern QString SelectedGuestTypeDesc;

// Allocation row picked in the reservation's room grid or the rooms-booked list.
extern QString SelAllocRoomNo;
extern QString SelAllocRoomNoText;
extern QString SelAllocGuestName;
extern QString SelAllocResvNo;
extern QString SelAllocRateDesc;
extern QString SelAllocGender;

// --- Lookup keys ---

// Ids whose code-list row is fetched.
extern QString LookupResTypeId;
extern QString LookupResSourceId;
extern QString LookupResSeasonId;
extern QString LookupServGuid;
extern QString LookupGuestNatId;
extern QString LookupGuestTypeId;
extern QString LookupGuestTitleId;
extern QString LookupRateId;
// Online-booking reference whose reservations are fetched.
extern int OnlineBookingRef;

// --- Form modes and caller tags, set by the opener before showing a form ---

// "New" or "Change".
extern QString ResvFormMode;
extern QString GuestFormMode;
extern QString SplitBillMode;
// "NewForex" or "ChangeForex".
extern QString ForexFormMode;
// "NewQuote" or "ViewQuote".
extern QString QuoteFormMode;
// "CREATE" or "UPDATE".
extern QString TravAgentMode;
// "RV" while the reservation form has the guest form open.
extern QString GuestFormCaller;
// "QUENDLES" while the main window has the guest form open.
extern QString GuestFormCallerMain;
// "Reservation" while the reservation form has the invoice open.
extern QString BillSource;
// "SUNDRY" or "SplitBill" while those invoices run the shared bill dialogs.
extern QString BillCallerTag;
// The closed-quotes picker hands its quote id back to the reservation form.
extern bool QuotePickForResv;
// The reservation form's show handler has prepared the form.
extern bool ResvFormShown;
// A room action saves the reservation: its update writes no audit row.
extern bool ResvSaveFromAlloc;
// The guest form has unsaved changes.
extern bool GuestFormDirty;

// --- Audit context and shift user ---

// Login name of the current user.
extern QString LogonId;
// Shift user id typed on a posting form.
extern QString EnteredShiftUserId;
// The entered shift user id exists.
extern bool ShiftUserFound;
// Shift user id handled by the shift-user set-up.
extern QString SetupShiftUserId;

// Context of the next audit row.
extern QString AuditShiftUserId;
extern QString AuditShiftUserName;
extern QString AuditDocNo;
extern QString AuditRoomNo;
extern QString AuditGuestName;
// Event text, where the caller chooses it.
extern QString AuditTxnDesc;
extern QString AuditStatus;
extern double AuditAmount;

// --- Result flags ---

// Outcomes of the data-module writes and checks.
extern bool ResvInsertedOk;
extern bool BillCreatedOk;
extern bool PaymentCreatedOk;
extern bool ResvCancelledOk;
extern bool ResvUpdatedOk;
extern bool RoomAllocatedOk;
extern bool QuoteCreatedOk;
extern bool PaymentLineCreatedOk;
extern bool RoomAllocUpdatedOk;
extern bool QuoteStatusUpdatedOk;
// Shared rejection flag of the set-up dialogs; each dialog resets it first.
extern bool DuplicateFound;
extern bool CurrencyExists;
extern bool ShiftUserExists;
extern bool RoomTypeInUse;
extern bool RoomRateInUse;
extern bool RoomInUse;
extern bool ServiceGroupInUse;
extern bool TaxRateInUse;
extern bool GuestTypeInUse;
extern bool GuestTitleInUse;
extern bool GuestNationInUse;
extern bool GuestInUse;
extern bool ResSourceInUse;
extern bool ResSeasonInUse;
extern bool ResTypeInUse;
extern bool ServiceInUse;

// Card type referenced by reservations, bills or payments; CardTypeInUse: any.
extern bool CardTypeInResv;
extern bool CardTypeInBills;
extern bool CardTypeInPayments;
extern bool CardTypeInUse;

// Payment method referenced by reservations, bills or payments; PayMethodInUse: any.
extern bool PayMethodInResv;
extern bool PayMethodInBills;
extern bool PayMethodInPayments;
extern bool PayMethodInUse;

// Other in-use checks.
extern bool TravAgentInUse;
extern bool ShiftUserInUse;

// --- Totals and results ---

// Tax amount of the last general tax split (despite the name).
extern double TaxNetAmount;
// Amount without tax of the last general tax split (despite the name).
extern double TaxTaxAmount;
// Amount with tax of the last general tax split, tax-exclusive case.
extern double TaxSplitNet;

// Sums over the reservation's room allocations.
extern int AllocTotalAdults;
extern int AllocTotalChildren;
extern double AllocAdultAmount;
extern double AllocChildAmount;

// Sums of the open bill's grid.
extern double BillTaxTotalSum;
extern double BillTotalSum;
extern double BillValueSpentSum;
// Reservation total read at check-out.
extern double ResvTotalForBill;
// Nights of the reservation being invoiced.
extern int InvoiceTotalNights;
// Status of the reservation being invoiced.
extern QString InvoiceResvStatus;
// Last counter value read while numbering a document.
extern int SeqLastValue;

// --- Parameter copies ---

// Online booking provider ("Nightsbridge", "Tiscover" or "None").
extern QString BookingProviderName;
// "Y" or "N": the point-of-sale interface is switched on.
extern QString UsePosInterface;
// "Y" or "N": prices include tax.
extern QString TaxInclusive;

// --- Letters and quotes ---

// Letter template id ("RVCONF" confirmation, "TODO" to-do text).
extern QString LetterId;
extern QString LetterSalu;
extern QString LetterSubject;
extern QString LetterBody;
// "Y" or "N": the template is an e-mail text.
extern QString LetterEmailFlag;
// Status chosen in the quote-status dialog.
extern QString NewQuoteStatus;
// Currency name checked for duplicates.
extern QString NewForexName;
// New status of the payment status update.
extern QString PayStatusUpdate;

// --- New payment and line-shift buffer ---

// Payment written by the next payment insert.
extern QString NewPayResvNo;
// "SUNDRY" for sundry payments.
extern QString NewPayGuestNo;
// "RVBL" or "SUNBL".
extern QString NewPayAllocRef;
extern double NewPayAmount;
extern QString NewPayStatus;
extern QString NewPaySunBillNo;
extern QString NewPayMethodId;
extern QString NewPayCardTypeId;
extern QString NewPayCreditCardNo;
// Always empty: the card security code is never stored.
extern QString NewPayCCVNo;
extern QDateTime NewPayCardExpDate;
extern QString NewPayCheckNo;
extern QString NewPayPayerName;
extern QString NewPayBankName;
extern QString NewPayComments;
// "Y" or "N".
extern QString NewPayDepositInd;
// Shift user id prefilled in the payment form.
extern QString PaymentFormUserId;

// Shift values written on bill lines and payments ("Sys" on automatic lines).
extern QString NewLineShiftUser;
extern QString NewLineShiftUserName;
extern QDateTime NewLineShiftDate;
extern QString NewLineShiftTimeStr;
extern QString NewLineAcctPeriodStr;
extern QString NewLineAcctPeriodYearStr;

// Filler column values.
extern int NewLineDummy0;
extern int NewLineDummy1;
extern QString NewLineDummyChar;

// --- Point-of-sale row ---

// Point-of-sale staging row being posted.
extern int PosLineRefNo;
extern QString PosLineBillNo;
extern QString PosLineRoomNumber;
extern QString PosLineSplitInd;
extern QString PosLineServTypeId;
extern QString PosLineServDesc;
extern QString PosLineQty;
// PosLineQty as a number; 0 rejects the row.
extern int PosLineQtyValue;
extern double PosLineServPrice;
extern double PosLineServPriceOrig;
extern double PosLineServCost;
extern double PosLineAmount;
extern QString PosLineTaxId;
extern double PosLineTaxPerc;
extern double PosLineTaxAmount;
extern double PosLineTotalAmount;
extern QString PosLineTaxIndicator;
// Debit or credit.
extern QString PosLineDC;
extern QDateTime PosLineDate;
extern QDateTime PosLineTaxDate;
extern QString PosLineStatus;
// Status asked for in the staging queries ("NEW").
extern QString PosLineStatusFilter;
// Statement text of the staging list being opened.
extern QString PosQueryText;
// Staging row whose posting status is updated.
extern int PosRefNo;
// Staging rows found for the invoice; 0 disables its tab.
extern int PosRowCount;
// Validation errors of the row.
extern QString PosErrorText;
// Shift user recorded on the posting.
extern QString PosUserId;
// Status of a posted row ("Posted").
extern QString PosNewStatus;
// "Auto" or "Manual".
extern QString PosProcessMode;
extern QDateTime PosPostedAt;

// --- Bill-line buffer ---

// Line written by the next bill-line insert; the line tax split fills tax and total.
extern QString LineServDesc;
extern double LineServPrice;
extern int LineQty;
extern double LineAmount;
extern QString LineTaxId;
extern double LineTaxPerc;
extern double LineTaxAmount;
// "D" debit or "C" credit.
extern QString LineDC;
extern double LineTotalAmount;
extern double LineServCost;

// --- Sundry payment buffer ---

// Payment details written onto a sundry bill.
extern QString SunPayCCNo1;
extern QString SunPayCCNo2;
extern QString SunPayCCNo3;
extern QString SunPayCCNo4;
extern QString SunPayCCNo5;
// Always empty: the card security code is never stored.
extern QString SunPayCCV;
extern QString SunPayComments;
extern QString SunPayBankName;
// Payment method id.
extern QString SunPayMethod;
// Card type id.
extern QString SunPayCardType;
extern QString SunPayGuestName;
extern QString SunPayAdd1;
extern QString SunPayAdd2;
extern QString SunPayTown;
extern QString SunPayCounty;
extern QString SunPayCountry;
extern QString SunPayPostCode;
extern QDateTime SunPayCardExpDate;

// --- Quotation buffers ---

// Quotation header written by the next quote insert or update.
extern QString QuoteRecReference;
extern QString QuoteRecName;
extern QString QuoteRecSurname;
extern QString QuoteRecAdd1;
extern QString QuoteRecAdd2;
extern QString QuoteRecPostCode;
extern QString QuoteRecCity;
extern QString QuoteRecCounty;
extern QString QuoteRecCountry;
extern QString QuoteRecTelNo;
extern QString QuoteRecMobileNo;
extern QString QuoteRecFaxNo;
extern QString QuoteRecSms;
extern QString QuoteRecEmail;
extern QString QuoteRecWebsite;
extern QString QuoteRecNotes;
extern QDateTime QuoteRecValidity;
// "Y": amounts are also shown in the currency QuoteRecForexId.
extern QString QuoteRecForexInd;
extern QString QuoteRecForexId;
extern double QuoteRecForexRate;

// Line written by the next quote-line insert.
extern QString QuoteLineRecDesc;
extern QString QuoteLineRecRoomType;
extern QString QuoteLineRecRateInd;
extern QString QuoteLineRecAdultChild;
extern double QuoteLineRecPrice;
extern int QuoteLineRecQty;
extern double QuoteLineRecPriceXQty;
extern double QuoteLineRecTaxPerc;
extern double QuoteLineRecTaxAmount;
extern double QuoteLineRecLessTax;
extern double QuoteLineRecTotalQuoted;

// --- Reservation tax display ---

// Grand total the reservation's tax display splits.
extern double ResvTaxBase;
// Tax rate of the reservation, in percent.
extern double ResvSplitTaxPerc;
// "Y" or "N": the reservation's amounts include tax.
extern QString ResvTaxInclusive;
// The rate followed by " %", shown next to the tax.
extern QString ResvTaxPercText;

// Results for amounts that include tax.
extern double ResvTaxNetExcl;
extern double ResvTaxAmountExcl;

// Results for tax added on top.
extern double ResvTaxNetIncl;
extern double ResvTaxAmountIncl;

// --- Reservation payment method ---

// Shown by the reservation payment-details dialog.
extern QString PayMethodResvNo;
extern QString PayMethodResvDate;
extern QString PayMethodGuestName;

// Currency chosen in that dialog (indicator "Y"/"N") for the update.
extern QString PayMethodCurrGuid;
extern QString PayMethodCurrInd;
extern double PayMethodCurrRate;
// The stored card number (as its column holds it) when the dialog's masked number was left as shown:
// the update keeps it. Empty: the number in the dialog's card box is the one stored.
extern QString PayMethodCardStored;

// --- Set-up buffers: parameters, currency, shift user, emergency contact ---

// Values the parameter form writes to the parameter row.
extern QString NewParamTaxIn;
extern QString NewParmProvider;
extern QString NewParmImageLogoName;
extern QString NewParmLetheadInd;
extern QString NewParamExcelPath;
extern QString NewParmExcelExportFolder;
extern QString NewParmUseFreePos;
extern QString NewParmDefResvType;
extern QString NewParmDefResvSource;
extern QString NewParmDefResvSeason;
extern QString NewParmDefResvServiceId;
extern QString NewParmDefGuestNation;
extern QString NewParmDefGuestType;
extern QString NewParmDefGuestSalu;
extern QString NewParmDefRoomRateId;
extern QString NewParmDefTaxId;
extern double NewParmDefTaxPerc;

// Print colours as stored (colour numbers).
extern double NewColorOrgName;
extern double NewColorBoxLine;
extern double NewColorBoxShade;
extern double NewColorBoxText;
extern double NewColorRoomName;
extern double NewColorRoomDesc;
// The tax flag on screen differs from the stored one.
extern bool ParmsChanged;

// Currency dialog buffers.
extern QString ForexRecName;
extern QString ForexRecSign;
// "PRE" or "POS": sign before or after the amount.
extern QString ForexRecPos;
extern double ForexRecRate;

// Shift-user dialog buffers.
extern QString ShiftUserRecId;
extern QString ShiftUserRecName;
// Emergency contact being changed or deleted.
extern QString EmContactGuid;

// --- Print state ---

// Picture-gallery folder read from the gallery INI file.
extern QString GalleryPath;

// Print colours refreshed from the parameters (0x00BBGGRR).
extern int ReportColorOrgName;
extern int ReportColorBoxLine;
extern int ReportColorBoxShade;
extern int ReportColorBoxText;
extern int ReportColorRoomName;
extern int ReportColorRoomDesc;

// =============================================================================================
// Fixed texts and values, assigned at start-up by AssignGlobalTexts()
// =============================================================================================

// --- Search-option captions ---

extern QString CapAll;
extern QString CapReservationNumber;
extern QString CapReservationType;
extern QString CapReservationSource;
extern QString CapRoomNumber;
extern QString CapGuestNumber;
extern QString CapGuestSurname;
extern QString CapGuestType;
extern QString CapTownCity;
extern QString CapCounty;
extern QString CapArrivalDate;
extern QString CapDepartureDate;
extern QString CapDateRange;
extern QString CapCompany;
extern QString CapGuestSince;
extern QString CapBillNumber;
extern QString CapBillStatus;
extern QString CapPaymentNumber;
extern QString CapPaymentMethod;
extern QString CapPaymentStatus;
extern QString CapReservationStatus;

// --- Status words, as stored in and compared with the database ---

extern QString StatusProvisional;
extern QString StatusCancelled;
extern QString StatusCheckedIn;
extern QString StatusCheckedOut;
extern QString StatusConfirmed;
extern QString StatusOpen;
extern QString StatusPaid;

// --- Document-number prefixes, followed by six counter digits ---

extern QString PrefixGuestNo;
extern QString PrefixResvNo;
extern QString PrefixBillNo;
extern QString PrefixPayNo;
extern QString PrefixQuoteId;

// --- Explorer view and navigator captions ---

extern QString NavManageGuests;
extern QString NavManageReservations;
extern QString NavGuestsToday;
extern QString NavCreateBill;
extern QString NavChangeAndCheckOut;
extern QString NavCreateSundryBill;
extern QString NavReports;
extern QString NavSundryBillAdmin;
extern QString NavCreatePayment;
extern QString NavManagePayments;
extern QString NavSundryPayments;
extern QString NavSetupCurrency;
extern QString NavManageQuotations;
extern QString NavGuestsRefunds;
extern QString NavSetupReservation;
extern QString NavSetupRooms;
extern QString NavSetupGuests;
extern QString NavSetupPayments;
extern QString NavSetupTaxRates;
extern QString NavSetupServices;
extern QString NavNumberSequences;
extern QString NavParams;
extern QString NavLetters;
extern QString NavSetupAgencies;
extern QString NavSetupOrganisation;
extern QString NavEmergencyDesk;

// --- Messages: confirmations and close questions ---

extern QString MsgDataNotSaved;
extern QString MsgCloseManageReservations;
extern QString MsgCloseManageGuests;
extern QString MsgConfirmShutdown;
extern QString MsgCloseGuestsToday;
extern QString MsgCloseCreateBill;
extern QString MsgCloseChangeAndCheckout;
extern QString MsgCloseSundryBillAdmin;
extern QString MsgConfirmNewBill;
extern QString MsgConfirmRemoveItem;
extern QString MsgCloseCreatePayment;
extern QString MsgCloseManagePayments;
extern QString MsgCloseSundryPayments;
extern QString MsgConfirmBillPaid;
extern QString MsgConfirmBillCancel;

// --- Messages: dates and search panel ---

extern QString MsgDepartBeforeArrive;
extern QString MsgRangeOver366Days;
extern QString MsgSearchOptionRequired;
extern QString MsgSearchValueRequired;
extern QString MsgFromDateAfterToDate;

// --- Messages: reservation sources ---

extern QString MsgResSourceRequired;
extern QString MsgResSourceExists;
extern QString MsgNoResSourceSelected;
extern QString MsgNoResSourceToDelete;
extern QString MsgResSourceInUse;
extern QString MsgConfirmDeleteResSource;

// --- Messages: reservation types ---

extern QString MsgResTypeRequired;
extern QString MsgServiceIdNotSelected;
extern QString MsgResTypeExists;
extern QString MsgNoResTypeSelected;
extern QString MsgNoResTypeToDelete;
extern QString MsgResTypeInUse;
extern QString MsgConfirmDeleteResType;

// --- Messages: seasons ---

extern QString MsgResSeasonRequired;
extern QString MsgResSeasonExists;
extern QString MsgNoResSeasonSelected;
extern QString MsgNoResSeasonToDelete;
extern QString MsgResSeasonInUse;
extern QString MsgConfirmDeleteResSeason;

// --- Messages: room types ---

extern QString MsgRoomTypeRequired;
extern QString MsgRoomTypeExists;
extern QString MsgNoRoomTypeSelected;
extern QString MsgNoRoomTypeToDelete;
extern QString MsgConfirmDeleteRoomType;
extern QString MsgRoomTypeInUse;

// --- Messages: rooms ---

extern QString MsgRoomNoRequired;
extern QString MsgRoomSleepsRequired;
extern QString MsgRoomNoExists;
extern QString MsgRoomDescRequired;
extern QString MsgRoomTypeNotAssigned;
extern QString MsgNoRoomSelected;
extern QString MsgNoRoomToDelete;
extern QString MsgConfirmDeleteRoom;
extern QString MsgRoomInUse;

// --- Messages: room rates ---

extern QString MsgRateTypeRequired;
extern QString MsgRateTypeExists;
extern QString MsgRateAmountRequired;
extern QString MsgNoRateSelected;
extern QString MsgNoRateToDelete;
extern QString MsgRateInUse;
extern QString MsgConfirmDeleteRate;

// --- Messages: guest types ---

extern QString MsgGuestTypeRequired;
extern QString MsgGuestTypeExists;
extern QString MsgNoGuestTypeSelected;
extern QString MsgNoGuestTypeToDelete;
extern QString MsgGuestTypeInUse;
extern QString MsgConfirmDeleteGuestType;

// --- Messages: guest titles (salutations) ---

extern QString MsgGuestTitleRequired;
extern QString MsgGuestTitleExists;
extern QString MsgNoGuestTitleSelected;
extern QString MsgNoGuestTitleToDelete;
extern QString MsgGuestTitleInUse;
extern QString MsgConfirmDeleteGuestTitle;

// --- Messages: nationalities ---

extern QString MsgGuestNationRequired;
extern QString MsgGuestNationExists;
extern QString MsgNoGuestNationSelected;
extern QString MsgNoGuestNationToDelete;
extern QString MsgGuestNationInUse;
extern QString MsgConfirmDeleteGuestNation;

// --- Messages: payment methods ---

extern QString MsgPayMethodRequired;
extern QString MsgPayMethodExists;
extern QString MsgNoPayMethodSelected;
extern QString MsgPayMethodInUse;
extern QString MsgNoPayMethodToDelete;
extern QString MsgConfirmDeletePayMethod;
extern QString MsgForexCurrencyMissing;

// --- Messages: card types ---

extern QString MsgCardTypeRequired;
extern QString MsgCardTypeExists;
extern QString MsgNoCardTypeSelected;
extern QString MsgNoCardTypeToDelete;
extern QString MsgConfirmDeleteCardType;
extern QString MsgCardTypeInUse;

// --- Messages: tax rates ---

extern QString MsgTaxTypeRequired;
extern QString MsgTaxTypeExists;
extern QString MsgNoTaxTypeSelected;
extern QString MsgNoTaxTypeToDelete;
extern QString MsgConfirmDeleteTaxType;
extern QString MsgTaxRateInUse;

// --- Messages: service groups ---

extern QString MsgServiceGroupRequired;
extern QString MsgServiceGroupExists;
extern QString MsgNoServiceGroupSelected;
extern QString MsgNoServiceGroupToDelete;
extern QString MsgConfirmDeleteServiceGroup;
extern QString MsgServiceGroupInUse;

// --- Messages: emergency desk ---

extern QString MsgNoEmergencyData;
extern QString MsgConfirmDeleteEntry;

// --- Messages: system parameters ---

extern QString MsgNoSystemParameters;

// --- Messages: letters ---

extern QString MsgLetterIdRequired;
extern QString MsgLetterIdExists;

// --- Messages: services ---

extern QString MsgServiceIdRequired;
extern QString MsgDescriptionRequired;
extern QString MsgPriceRequired;
extern QString MsgTaxIdRequired;
extern QString MsgServiceExists;
extern QString MsgNoServiceSelected;
extern QString MsgNoServiceToDelete;
extern QString MsgServiceInUse;
extern QString MsgConfirmDeleteService;

// --- Messages: guest profile ---

extern QString MsgChangesNotSaved;
extern QString MsgConfirmDeleteGuest;
extern QString MsgFirstNameRequired;
extern QString MsgSurnameRequired;
extern QString MsgAddressRequired;
extern QString MsgTownRequired;
extern QString MsgPostalCodeRequired;
extern QString MsgGuestTitleNotSelected;
extern QString MsgGuestTypeNotSelected;
extern QString MsgGuestNationNotSelected;
extern QString MsgGuestNotFound;
extern QString MsgGuestInUse;
extern QString MsgGuestRequired;

// --- Messages: reservations and room allocation ---

extern QString MsgArrivalInFutureNoCheckIn;
extern QString MsgDepartInFutureNoCheckOut;
extern QString MsgCancelReasonRequired;
extern QString MsgNewResvCancelled;
extern QString MsgCheckedInToConfirmed;
extern QString MsgCheckedInToCancelled;
extern QString MsgResSeasonNotSelected;
extern QString MsgResSourceNotSelected;
extern QString MsgResStatusNotSelected;
extern QString MsgResTypeNotSelected;
extern QString MsgCancelledWarning;
extern QString MsgConfirmPeriodChange;
extern QString MsgConfirmDeleteResv;
extern QString MsgAdjDepartInPast;
extern QString MsgAdjArrivalInPast;
extern QString MsgPersonsRequired;
extern QString MsgRoomRequired;
extern QString MsgCheckedInRoomWarning;
extern QString MsgRateRequired;
extern QString MsgConfirmRemoveRoom;
extern QString MsgOnlyOwnRooms;
extern QString MsgRoomTakenByOther;
extern QString MsgDayUseOneDay;
extern QString MsgPeriodChangeImpossible;
extern QString MsgDateErrors;

// --- Messages: payments and bills ---

extern QString MsgPayMethodNotSelected;
extern QString MsgForexNotSetUp; // the currency list is empty
extern QString MsgCardTypeMissing;
extern QString MsgCardNumberCheck;
extern QString MsgCheckOutBeforeDepart;
extern QString MsgCancelBeforeDepart;
extern QString MsgPaymentMustBeUnallocated;
extern QString MsgConfirmRefund;
extern QString MsgConfirmDeleteSundryBill;

// --- Messages: quotations ---

extern QString MsgValidUntilDate;
extern QString MsgSupplierNameRequired;
extern QString MsgQuoteAddressRequired;
extern QString MsgTownOrCityRequired;
extern QString MsgQuantityRequired;
extern QString MsgQuoteServiceRequired;

// --- Messages: currencies ---

extern QString MsgCurrencyNameRequired;
extern QString MsgCurrencyCodeRequired;
extern QString MsgCurrencyNotSelected;
extern QString MsgCurrencyRateRequired;
extern QString MsgCurrencyExists;

// --- Messages: room brochure and travel agents ---

extern QString MsgBrochureCreated;
extern QString MsgAgentInUse;

// --- Labels of printed documents ---

extern QString LblTaxNo;
extern QString LblRegNo;
extern QString LblPhoneNo;
extern QString LblMobileNo;
extern QString LblFaxNo;
extern QString LblEMail;
extern QString LblWebsite;
extern QString LblGuestNo;
extern QString LblResvId;
extern QString LblQuoteId;
extern QString LblCardNo;
extern QString LblCardType;
extern QString LblPayMethod;
extern QString LblComments;
extern QString LblTotals;
extern QString LblArrivalDate;
extern QString LblDepartureDate;
extern QString LblTotalNights;
extern QString LblAdults;
extern QString LblChildren;
extern QString LblTotalPersons;
extern QString LblTax;
extern QString LblForexTotal;
extern QString LblForexTax;
// Rule line under report column headings: 147 underscores.
extern QString LblUnderline;

// --- Colours ---

// Background of a finalized quotation's read-only fields (0x00BBGGRR).
extern int ColorQuoteGrid;

// Assigns every fixed text and value above (and MsgUdlPathNotInRegistry).
// Start-up calls it once, before any form is created.
void AssignGlobalTexts();
