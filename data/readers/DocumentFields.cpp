/*
 * Copies the rows a document needs from the datasets of QnDataMod into global Doc fields, which
 * the printing code can then use without touching a query. A loader clears its fields, lets a
 * Fetch function run the query for a key held in another global, and copies the columns once a row
 * is there. Some loaders feed others: ReadPaymentBillLine supplies the DocBillNo that
 * ReadBillHeaderDetails looks up, and the payment and bill loaders set SelectedCardTypeId before
 * they call ReadCardTypeDesc. ReadCompanyDetails also loads the regional settings, so it belongs
 * before any loader that formats an amount. Guest and bill share the addressee fields, so the
 * loader that ran last decides whom a document addresses.
 */
#include "DocumentFields.h"

#include "BillHeaders.h"
#include "CardCipher.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataSet.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "Guests.h"
#include "MessageService.h"
#include "Money.h"
#include "Payments.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Quotes.h"
#include "RecordReaders.h"
#include "Reservations.h"
#include "Transaction.h"

#include <QDateTime>
#include <QLocale>

QString DocCompName, DocCompOwnerName, DocCompRegNumber, DocCompPhone, DocCompMobile, DocCompFax, DocCompWebsite,
    DocCompEMail, DocCompTaxNumber;
QString DocCompAdd1, DocCompAdd2, DocCompCity, DocCompPostCode, DocCompCounty, DocCompCountry;
QString DocCompBankName, DocCompBankAcc, DocCompBankBLZ, DocCompSwiftCode, DocCompBankAccHolder, DocCompGPS;
// Built from the single address fields by ReadCompanyDetails; changing one of those fields later
// does not change these lines.
QString DocCompAddressLine1, DocCompAddressLine2;
QString DocLetterHeadInd, DocLogoFileName, DocTaxInclusive;

// A bill carries one complete name, so after ReadBillHeaderDetails the title, first name and
// surname are empty and only DocAddresseeName is set.
QString DocGuestTitle, DocGuestFirstName, DocGuestSurname, DocAddresseeName;
QString DocAdd1, DocAdd2, DocAddressLine1, DocPostCode, DocCity, DocAddressLine2, DocCounty, DocCountry;

QString DocGuestNo, DocResvNo, DocResvQuoteId, DocResvStatus;

QString DocPayMethodDesc, DocCardNo, DocCardTypeDesc, DocPayComments;
double DocAmount = 0;
// DocBillNo is a result of ReadPaymentBillLine and the search key of ReadBillHeaderDetails.
// DocAmountText is not tied to DocAmount: whoever changes the amount has to format it again.
QString DocAmountText, DocBillNo;

QString DocQuoteId, DocQuoteReference, DocQuoteDate, DocQuoteStatus, DocQuoteValidity, DocQuoteName, DocQuoteSurname,
    DocQuoteAdd1, DocQuoteAdd2, DocQuotePostCode, DocQuoteCity, DocQuoteCounty, DocQuoteCountry, DocQuoteTelNo,
    DocQuoteMobileNo, DocQuoteFaxNo, DocQuoteEmail, DocQuoteForexIndicator, DocQuoteForexIdFK;
double DocQuoteForexRate = 0;

// None of the loaders resets this layout state, so a print that uses it has to set its own
// starting values.
double ReportColX1 = 0, ReportColX2 = 0;
int ReportLineNo = 0;
QString ReportLineNoText;
int ReportShadeColor = 0;

namespace {


// The column exactly as stored, with surrounding blanks; FieldText is the variant that trims.
QString stored(TCustomADODataSet& q, const char* field) { return q.FieldByName(QLatin1String(field)).AsString(); }

QString dateText(TCustomADODataSet& q, const char* field)
{
    // A column without a date gives an invalid QDate, which ShortDateText turns into an empty
    // text, so a quotation without a validity date prints nothing there.
    return ShortDateText(q.FieldByName(QLatin1String(field)).Value.toDateTime().date());
}

// Takes addresses so that the globals themselves are emptied; a list of plain QStrings would only
// empty copies. The pointers are not checked for null.
void clear(std::initializer_list<QString*> fields)
{
    for (QString* f : fields)
        f->clear();
}

// "a", then sep + each further part that is set.
QString joined(const QString& first, const QString& sep, std::initializer_list<QString> rest)
{
    // Parts that are empty bring no separator with them: "1 High Street", "" and "Cork" with ", "
    // become "1 High Street, Cork".
    QString line = first;
    for (const QString& part : rest)
        if (!part.isEmpty())
            line += sep + part;
    return line;
}

// The addressee and the two address lines as the documents print them; sep joins the two streets.
void setAddressee(const QString& name, const QString& add1, const QString& add2, const QString& sep, const QString& postCode,
                  const QString& city, const QString& county, const QString& country)
{
    // Title, first name and surname are not set here because only a guest row has them;
    // ReadGuestAddress fills them before it calls this.
    DocAddresseeName = name;
    DocAdd1 = add1;
    DocAdd2 = add2;
    DocAddressLine1 = add1 + sep + add2;
    DocPostCode = postCode;
    DocCity = city;
    // Post code first, then the town: "1010" and "Wien" become "1010 Wien".
    DocAddressLine2 = postCode + QLatin1Char(' ') + city;
    DocCounty = county;
    DocCountry = country;
}

void clearAddressee()
{
    // Covers the fields of both addressee sources. If the bill loader left out the guest names, a
    // bill printed after a guest letter would still carry that guest's title and surname.
    clear({&DocGuestTitle, &DocGuestFirstName, &DocGuestSurname, &DocAddresseeName, &DocAdd1, &DocAdd2, &DocAddressLine1,
           &DocPostCode, &DocCity, &DocAddressLine2, &DocCounty, &DocCountry});
}

} // namespace

QString DocAmountTextOf(double amount)
{
    // The padding lines up amounts printed below each other: 12.5 becomes "12.50" with three
    // blanks before it, while "1,234.50" fills the eight characters exactly. A longer number is
    // not cut, it just sticks out. RegCurrency is empty until ReadRegionalSettings has run, and
    // the text then starts with the blank.
    return RegCurrency + QLatin1Char(' ') + FormatRegionalNumber(amount, 2, true).rightJustified(8, QLatin1Char(' '));
}

bool ReadCompanyDetails()
{
    // These are cleared before anything can fail, so a false result cannot leave the details of an
    // earlier read behind.
    clear({&DocCompName, &DocCompOwnerName, &DocCompRegNumber, &DocCompPhone, &DocCompMobile, &DocCompFax, &DocCompWebsite,
           &DocCompEMail, &DocCompTaxNumber, &DocCompAdd1, &DocCompAdd2, &DocCompCity, &DocCompPostCode, &DocCompCounty,
           &DocCompCountry, &DocCompBankName, &DocCompBankAcc, &DocCompBankBLZ, &DocCompSwiftCode, &DocCompBankAccHolder,
           &DocCompGPS, &DocCompAddressLine1, &DocCompAddressLine2, &DocLetterHeadInd, &DocLogoFileName, &DocTaxInclusive});
    // Done before the query, so date format and currency symbol are fresh even when the
    // organisation cannot be read.
    ReadRegionalSettings();
    // Read again on every call: the organisation may have been changed since (here or at another desk).
    TCustomADODataSet& q = QnDataMod->ADOCompDataSet;
    // The order inside matters: the connection has to exist before the transaction takes it from
    // q, and the dataset is closed and reopened within that transaction to get the current row.
    const bool read = FetchOrReport(q, QStringLiteral("Problem while reading the organisation. Details: "), [&q] {
        EnsureConnected(q);
        TTransaction unit(*q.Connection, TTransaction::Read);
        q.Close();
        q.Open();
        unit.Commit();
    });
    if (!read)
        return false;
    // An organisation that has not been entered yet is no error: its fields stay empty and the
    // parameters are still read.
    if (q.RecordCount() > 0) {
        q.First();
        DocCompName = stored(q, "CompName");
        DocCompOwnerName = stored(q, "CompOwnerName");
        DocCompRegNumber = stored(q, "CompRegNumber");
        DocCompPhone = stored(q, "CompPhone");
        DocCompMobile = stored(q, "CompMobile");
        DocCompFax = stored(q, "CompFax");
        DocCompWebsite = stored(q, "CompWebsite");
        DocCompEMail = stored(q, "CompEmail");
        DocCompTaxNumber = stored(q, "CompTaxNumber");
        DocCompAdd1 = FieldText(q, "CompAdd1");
        DocCompAdd2 = FieldText(q, "CompAdd2");
        DocCompCity = FieldText(q, "CompCity");
        DocCompPostCode = FieldText(q, "CompPostCode");
        DocCompCounty = FieldText(q, "CompCounty");
        DocCompCountry = FieldText(q, "CompCountry");
        DocCompBankName = FieldText(q, "CompBankName");
        DocCompBankAcc = FieldText(q, "CompBankAcc");
        DocCompBankBLZ = FieldText(q, "CompBankBlz");
        DocCompSwiftCode = FieldText(q, "CompSwiftCode");
        DocCompBankAccHolder = FieldText(q, "CompBankAccHolder");
        DocCompGPS = FieldText(q, "CompGps");
        // The lines use the trimmed address fields, so a column holding only blanks counts as not
        // set and adds no stray comma.
        DocCompAddressLine1 = joined(DocCompAdd1, QStringLiteral(", "), {DocCompAdd2, DocCompCity});
        DocCompAddressLine2 = joined(DocCompPostCode, QStringLiteral(", "), {DocCompCounty, DocCompCountry});
    }
    q.Close();
    // The copies come from the parameter row as it is now, not from an earlier read.
    CurParmLetHeadInd.clear();
    CurParmLogoName.clear();
    CurParmTaxIn.clear();
    // ReadSystemParameters also returns true without a parameter row and then leaves its buffers
    // alone. Having cleared the three above, the copies below come out empty in that case. The
    // call refreshes all the other CurParm values as well. If it fails, the organisation fields
    // are already filled although the result is false.
    if (!ReadSystemParameters())
        return false;
    DocLetterHeadInd = CurParmLetHeadInd;
    DocLogoFileName = CurParmLogoName;
    DocTaxInclusive = CurParmTaxIn;
    return true;
}

bool ReadGuestAddress()
{
    clearAddressee();
    // A failed fetch has said so once; it is not run again.
    if (!FetchGuest())
        return false;
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    // Declared before the first return that follows the fetch, so that the closer covers the "not
    // found" exit as well as the normal one.
    TCloseOnExit closer{q};
    if (q.RecordCount() <= 0) {
        QWidget* owner = FindFormOrNull(QStringLiteral("frmNewReservation"));
        MessageBox(owner, MsgGuestNotFound, QStringLiteral("Guest not found"), MB_OK | MB_ICONWARNING);
        return false;
    }
    DocGuestTitle = FieldText(q, "GuestTitleDesc");
    DocGuestFirstName = FieldText(q, "GuestFirstName");
    DocGuestSurname = FieldText(q, "GuestSurname");
    // The printed name is title and surname, as in "Mrs Jones"; the first name is kept only in
    // DocGuestFirstName. The streets are set apart by three blanks here and by a comma on bills.
    // The guest's state goes into the county field.
    setAddressee(DocGuestTitle + QLatin1Char(' ') + DocGuestSurname, FieldText(q, "GuestAdd1"), FieldText(q, "GuestAdd2"),
                 QStringLiteral("   "), FieldText(q, "GuestPostCode"), FieldText(q, "GuestCity"), FieldText(q, "GuestState"),
                 FieldText(q, "GuestCountry"));
    return true;
}

bool ReadReservationSummary()
{
    clear({&DocGuestNo, &DocResvNo, &DocResvQuoteId, &DocResvStatus});
    if (!FetchReservationSummary())
        return false;
    TCustomADODataSet& q = QnDataMod->ResvSummaryQuery;
    TCloseOnExit closer{q};
    // RecordFound decides on the row and is given the reservation number for its message, so this
    // loader shows no box of its own.
    if (!RecordFound(q, QStringLiteral("Reservation ") + SelectedResvNo.trimmed(), {{QStringLiteral("reservation"), SelectedResvNo}}))
        return false;
    DocGuestNo = FieldText(q, "GuestNo");
    DocResvNo = FieldText(q, "ResvNo");
    DocResvQuoteId = FieldText(q, "ResvQuoteIDFK");
    DocResvStatus = FieldText(q, "ResvStatus");
    return true;
}

bool ReadPaymentDetails()
{
    // SelectedCardTypeId is cleared along with the document fields because ReadCardTypeDesc goes
    // by it; a leftover id would put the card type of another payment on this one.
    clear({&DocPayMethodDesc, &DocCardNo, &DocCardTypeDesc, &DocPayComments, &DocAmountText, &SelectedCardTypeId});
    DocAmount = 0;
    if (!FetchPayment())
        return false;
    {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        TCloseOnExit closer{q};
        if (!RecordFound(q, QStringLiteral("Payment ") + SelectedPayNo.trimmed(), {{QStringLiteral("payment"), SelectedPayNo}}))
            return false;
        DocPayMethodDesc = FieldText(q, "PayMethodDesc");
        // The stored number goes through MaskedCardFromStorage first, so the document field never
        // receives the column's own content.
        DocCardNo = MaskedCardFromStorage(FieldText(q, "PayCreditCardNo"));
        SelectedCardTypeId = FieldText(q, "PayCardTypeIdFK");
        DocPayComments = FieldText(q, "PayComments");
        DocAmount = q.FieldByName(QStringLiteral("PayAmount")).AsFloat();
    }
    // Outside the block on purpose: the closer's scope has ended before ReadCardTypeDesc starts
    // the next query. If that lookup fails the result is false, even though the payment fields are
    // filled.
    DocAmountText = DocAmountTextOf(DocAmount);
    return ReadCardTypeDesc();
}

bool ReadPaymentBillLine()
{
    clear({&DocAmountText, &DocBillNo});
    DocAmount = 0;
    if (!FetchSundryPaymentBillLine())
        return false;
    {
        TCustomADODataSet& q = QnDataMod->BillLineQuery;
        TCloseOnExit closer{q};
        if (!RecordFound(q, QStringLiteral("The bill line of payment ") + SelectedPayNo.trimmed(),
                         {{QStringLiteral("payment"), SelectedPayNo}}))
            return false;
        // Payment lines are stored negative.
        DocAmount = -q.FieldByName(QStringLiteral("BillLineTotalAmount")).AsFloat();
        DocBillNo = FieldText(q, "BillLineBillNo");
    }
    DocAmountText = DocAmountTextOf(DocAmount);
    return true;
}

bool ReadBillHeaderDetails()
{
    clearAddressee();
    clear({&DocCardNo, &DocPayComments, &DocCardTypeDesc, &DocPayMethodDesc, &SelectedPayMethodId, &SelectedCardTypeId});
    // FetchBillHeader takes its key from SelectedBillNo, so the document's bill number is lent to
    // it for this one call. It is cleared right after, before the result is tested, so that a
    // failure does not leave it set either. A value the caller had in SelectedBillNo is lost.
    SelectedBillNo = DocBillNo;
    const bool read = FetchBillHeader();
    SelectedBillNo.clear();
    if (!read)
        return false;
    {
        TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
        TCloseOnExit closer{q};
        // Uses DocBillNo for the message because SelectedBillNo is already empty here.
        if (!RecordFound(q, QStringLiteral("Bill ") + DocBillNo.trimmed(), {{QStringLiteral("bill"), DocBillNo}}))
            return false;
        setAddressee(FieldText(q, "BillGuestName"), FieldText(q, "BillAdd1"), FieldText(q, "BillAdd2"), QStringLiteral(", "),
                     FieldText(q, "BillPostCode"), FieldText(q, "BillTown"), FieldText(q, "BillCounty"), FieldText(q, "BillCountry"));
        SelectedPayMethodId = FieldText(q, "BillPayMethodFK");
        DocCardNo = MaskedCardFromStorage(FieldText(q, "BillCreditCardNo"));
        SelectedCardTypeId = FieldText(q, "BillPayCardTypeFK");
        DocPayComments = FieldText(q, "BillPayComments");
    }
    // Both lookups use the ids copied from the bill above. If the card type cannot be read, the
    // second is skipped and DocPayMethodDesc stays empty from the clearing at the start.
    return ReadCardTypeDesc() && ReadPayMethodDesc();
}

bool ReadCardTypeDesc()
{
    DocCardTypeDesc.clear();
    // A payment without a card type is normal, so there is nothing to fetch and the read counts as
    // done.
    if (SelectedCardTypeId.isEmpty())
        return true;
    if (!FetchCardTypeDesc())
        return false;
    TCustomADODataSet& q = QnDataMod->CreditCardQuery;
    TCloseOnExit closer{q};
    // An id that no longer has a row leaves the description empty and is not reported; the
    // document can still print.
    if (q.RecordCount() > 0)
        DocCardTypeDesc = FieldText(q, "CardTypeDesc");
    return true;
}

bool ReadPayMethodDesc()
{
    // Unlike ReadCardTypeDesc, an empty id does not end this early; the fetch is made regardless.
    // A missing row is accepted silently here too.
    DocPayMethodDesc.clear();
    if (!FetchPayMethodDesc())
        return false;
    TCustomADODataSet& q = QnDataMod->PayMQuery;
    TCloseOnExit closer{q};
    if (q.RecordCount() > 0) {
        q.First();
        DocPayMethodDesc = FieldText(q, "PayMethodDesc");
    }
    return true;
}

bool ReadQuoteDetails()
{
    clear({&DocQuoteId, &DocQuoteReference, &DocQuoteDate, &DocQuoteStatus, &DocQuoteValidity, &DocQuoteName,
           &DocQuoteSurname, &DocQuoteAdd1, &DocQuoteAdd2, &DocQuotePostCode, &DocQuoteCity, &DocQuoteCounty,
           &DocQuoteCountry, &DocQuoteTelNo, &DocQuoteMobileNo, &DocQuoteFaxNo, &DocQuoteEmail,
           &DocQuoteForexIndicator, &DocQuoteForexIdFK});
    DocQuoteForexRate = 0;
    if (!FetchQuote())
        return false;
    // QNQuery also serves ReadCurrency, ReadQuoteTotals and ReadShiftUserName, so everything
    // needed from the quotation is copied out before this returns.
    TCustomADODataSet& q = QnDataMod->QNQuery;
    TCloseOnExit closer{q};
    if (!RecordFound(q, QStringLiteral("Quotation ") + SelectedQuoteId.trimmed(), {{QStringLiteral("quotation"), SelectedQuoteId}}))
        return false;
    DocQuoteId = FieldText(q, "QuoteId");
    DocQuoteDate = dateText(q, "QuoteDate");
    DocQuoteStatus = FieldText(q, "QuoteStatus");
    DocQuoteReference = FieldText(q, "QuoteReference");
    DocQuoteValidity = dateText(q, "QuoteValidity");
    DocQuoteName = FieldText(q, "QuoteName");
    DocQuoteSurname = FieldText(q, "QuoteSurname");
    DocQuoteAdd1 = FieldText(q, "QuoteAdd1");
    DocQuoteAdd2 = FieldText(q, "QuoteAdd2");
    DocQuotePostCode = FieldText(q, "QuotePostCode");
    DocQuoteCity = FieldText(q, "QuoteCity");
    DocQuoteCounty = FieldText(q, "QuoteCounty");
    DocQuoteCountry = FieldText(q, "QuoteCountry");
    DocQuoteTelNo = FieldText(q, "QuoteTelNo");
    DocQuoteMobileNo = FieldText(q, "QuoteMobileNo");
    DocQuoteFaxNo = FieldText(q, "QuoteFaxNo");
    DocQuoteEmail = FieldText(q, "QuoteEmail");
    DocQuoteForexIdFK = FieldText(q, "QuoteForexIdFK");
    DocQuoteForexIndicator = FieldText(q, "QuoteForexIndicator");
    // This is the rate of the quotation itself. ReadCurrency puts the rate of the currency table
    // into CurForexRate, and the two can differ.
    DocQuoteForexRate = q.FieldByName(QStringLiteral("QuoteForexRate")).AsFloat();
    return true;
}
