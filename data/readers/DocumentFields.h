#pragma once
#include <QString>

// The document fields every printed document and letter takes its header and addressee from. Each
// loader clears the fields it fills before it reads its row, so a document never shows the values
// of the one printed before it; a loader whose row is missing leaves its fields empty.

// --- Organisation (ReadCompanyDetails) ---
extern QString DocCompName, DocCompOwnerName, DocCompRegNumber, DocCompPhone, DocCompMobile, DocCompFax,
    DocCompWebsite, DocCompEMail, DocCompTaxNumber;
extern QString DocCompAdd1, DocCompAdd2, DocCompCity, DocCompPostCode, DocCompCounty, DocCompCountry;
extern QString DocCompBankName, DocCompBankAcc, DocCompBankBLZ, DocCompSwiftCode, DocCompBankAccHolder, DocCompGPS;
// Add1, ", " Add2, ", " City (the parts that are set); PostCode, ", " County, ", " Country.
extern QString DocCompAddressLine1, DocCompAddressLine2;
// Copies of the parameters: the letterhead kind ("L", "S", "P"), the logo file, the tax rule ("Y"/"N").
extern QString DocLetterHeadInd, DocLogoFileName, DocTaxInclusive;

// --- Addressee: the guest (ReadGuestAddress) or the bill (ReadBillHeaderDetails) ---
extern QString DocGuestTitle, DocGuestFirstName, DocGuestSurname, DocAddresseeName;
extern QString DocAdd1, DocAdd2, DocAddressLine1, DocPostCode, DocCity, DocAddressLine2, DocCounty, DocCountry;

// --- Reservation (ReadReservationSummary) ---
extern QString DocGuestNo, DocResvNo, DocResvQuoteId, DocResvStatus;

// --- Payment (ReadPaymentDetails, ReadPaymentBillLine, ReadBillHeaderDetails) ---
extern QString DocPayMethodDesc, DocCardNo, DocCardTypeDesc, DocPayComments;
extern double DocAmount;
extern QString DocAmountText, DocBillNo;

// --- Quotation (ReadQuoteDetails) ---
extern QString DocQuoteId, DocQuoteReference, DocQuoteDate, DocQuoteStatus, DocQuoteValidity, DocQuoteName,
    DocQuoteSurname, DocQuoteAdd1, DocQuoteAdd2, DocQuotePostCode, DocQuoteCity, DocQuoteCounty, DocQuoteCountry,
    DocQuoteTelNo, DocQuoteMobileNo, DocQuoteFaxNo, DocQuoteEmail, DocQuoteForexIndicator, DocQuoteForexIdFK;
// The rate stored with the quotation when its currency was chosen.
extern double DocQuoteForexRate;

// --- Layout state of the confirmation and brochure prints ---
extern double ReportColX1, ReportColX2;
extern int ReportLineNo;
extern QString ReportLineNoText;
extern int ReportShadeColor;

// Each reader returns whether it read: false after the error dialog of a read that failed, or after
// saying that its row is not found (the document then prints nothing and no form copies from it).
// The organisation row as stored now, the regional settings and the three parameter copies.
bool ReadCompanyDetails();
// SelectedGuestNo; without a row: the "Guest not found" box (owned by the reservation editor), false.
bool ReadGuestAddress();
// SelectedResvNo.
bool ReadReservationSummary();
// SelectedPayNo: method, masked card, comments, amount and its text; then ReadCardTypeDesc.
bool ReadPaymentDetails();
// SelectedPayNo: the bill line that records the payment: DocAmount (positive), its text, DocBillNo.
bool ReadPaymentBillLine();
// DocBillNo: the bill's addressee and payment fields; SelectedBillNo is empty afterwards.
bool ReadBillHeaderDetails();
// SelectedCardTypeId into DocCardTypeDesc; SelectedPayMethodId into DocPayMethodDesc.
bool ReadCardTypeDesc();
bool ReadPayMethodDesc();
// SelectedQuoteId.
bool ReadQuoteDetails();

// The amount as receipts print it: the currency symbol, a blank, the amount with groups and two
// decimals right-aligned in eight characters.
QString DocAmountTextOf(double amount);
