/*
 * Reads a bill's lines and totals and draws them as an invoice on a canvas. ReadInvoicePrintLines
 * copies the rows out of the query, and DrawInvoice passes them to a layout that draws the
 * letterhead, headings, lines, totals and signature in that order. The base layout handles the
 * page flow and calls back into TInvoiceLayout for the title band, column headings and company
 * name. Two measures guard the page end: a row counter for lines and totals, and the canvas
 * position for the closing block.
 */
#include "InvoicePrint.h"

#include "BillLines.h"
#include "Canvas.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "Money.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"

#include <QLocale>

// The last baseline a closing block may use: the invoice's footer sits at 8.2.
constexpr double kLowestLine = 8.05;

TBillPrintLayout::TBillPrintLayout(TCanvas& canvas) : c_(canvas)
{
    // Loaded once here, because letterhead draws it again on each continuation page. The other
    // letterhead kinds need no picture.
    if (DocLetterHeadInd.trimmed() == QLatin1String("L"))
        logo_ = LoadGalleryBitmap(InvoiceGalleryFolder(), DocLogoFileName);
}

void TBillPrintLayout::continuationGap()
{
    c_.LineFeed(5);
}

bool TBillPrintLayout::letterhead()
{
    // L draws the logo and S the company name. Any other value draws nothing and returns false,
    // and Draw then leaves out the company block too.
    const QString kind = DocLetterHeadInd.trimmed();
    if (kind == QLatin1String("L"))
        DrawLogo(c_, logo_);
    else if (kind == QLatin1String("S"))
        companyName();
    else
        return false;
    return true;
}

void TBillPrintLayout::companyBlock(double headingSize)
{
    TCompanyBlock block;
    block.Heading = DocCompOwnerName;
    block.HeadingX = 8.0;
    block.HeadingY = 0.5;
    block.HeadingSize = headingSize;
    block.Size = 8;
    block.LabelX = 8.0;
    block.ValueX = 8.6;
    // Rows lie 0.12 apart, with a double step from 0.74 to 0.98 that sets the registration numbers
    // off from the contact details.
    block.Rows = {{0.62, QStringLiteral("Reg. No.:"), DocCompRegNumber}, {0.74, QStringLiteral("Tax No.:"), DocCompTaxNumber},
                  {0.98, QStringLiteral("Telephone:"), DocCompPhone},    {1.10, QStringLiteral("Mobile:"), DocCompMobile},
                  {1.22, QStringLiteral("Fax. No.:"), DocCompFax},       {1.34, QStringLiteral("E-Mail:"), DocCompEMail},
                  {1.46, QStringLiteral("Website:"), DocCompWebsite}};
    DrawCompanyBlock(c_, block);
}

void TBillPrintLayout::addressee(const QStringList& address)
{
    c_.SetFont(QStringLiteral("Arial"), 10);
    // At most six lines are drawn, the first in bold. The sixth lands at 2.00 + 0.14 * 5 = 2.70;
    // further lines are left out.
    for (int i = 0; i < 6 && i < address.size(); ++i) {
        c_.SetBold(i == 0);
        c_.TextAt(0.75, 2.00 + 0.14 * i, address[i]);
    }
    c_.SetBold(false);
}

void TBillPrintLayout::keepRowOnPage(int& row)
{
    // A row equal to the last one still fits; only the next starts a page. The counter is the
    // caller's own and goes on from the continuation row.
    if (row > kInvoiceLastRow) {
        newPage();
        row = kInvoiceContinuedRow;
    }
}

void TBillPrintLayout::keepLinesOnPage(int lines)
{
    // Measures the real position instead of counting rows. With a line height of 0.15, six lines
    // from 7.0 end at 7.9 and stay; from 7.3 they would end at 8.2, beyond 8.05, and move to a new
    // page.
    if (c_.Y() + lines * c_.LineHeight() > kLowestLine)
        newPage();
}

void TBillPrintLayout::newPage()
{
    c_.NewPage();
    // The result is ignored, so the company block with its contact details appears on the first
    // page only.
    letterhead();
    continuationGap();
    // Raised before the title band, which prints the number.
    ++pageNo_;
    titleBand(1.5, 1.45);
    c_.SetBold(true);
    c_.LineFeed(2);
    columnHeadings(false);
    c_.SetBold(false);
    c_.LineFeed();
    // Leaves the 9 point regular font that lineRows prints with, since the band and headings
    // changed it. A caller that was printing in bold has to switch it on again.
    c_.SetFont(QStringLiteral("Arial"), 9);
}

void TBillPrintLayout::firstHeadings()
{
    // The band sits lower than on later pages, where it is at 1.5, to leave room for the address
    // and the details column.
    titleBand(3.9, 3.85);
    c_.SetBold(true);
    c_.LineFeed(2);
    columnHeadings(true);
}

int TBillPrintLayout::lineRows(const QVector<TInvoicePrintLine>& lines, bool posRef)
{
    c_.SetFont(QStringLiteral("Arial"), 9);
    c_.SetBold(false);
    c_.LineFeed();
    int row = kInvoiceFirstRow;
    for (const TInvoicePrintLine& l : lines) {
        keepRowOnPage(row);
        // Tabs are numbered as they are used. With the POS reference the total falls on tab 9,
        // without it on tab 8, so columnHeadings must set up matching tabs.
        int tab = 1;
        c_.PrintInTab(tab++, ShortDateText(l.Date));
        if (posRef)
            c_.PrintInTab(tab++, l.PosRef);
        c_.PrintInTab(tab++, l.Description);
        // Up to 12 significant digits and no padding zeros: 2 prints as 2, and 1.5 with the
        // decimal sign of the locale.
        c_.PrintInTab(tab++, QLocale().toString(l.Qty, 'g', 12));
        c_.PrintInTab(tab++, MoneyText(l.Price));
        c_.PrintInTab(tab++, MoneyText(l.Amount));
        c_.PrintInTab(tab++, FormatRegionalNumber(l.TaxPerc, 2, false));
        c_.PrintInTab(tab++, MoneyText(l.TaxAmount));
        c_.PrintInTab(tab, MoneyText(l.Total));
        c_.LineFeed();
        ++row;
    }
    c_.LineFeed();
    // Counts the blank line just fed and makes sure the next row has a page to stand on. If the
    // last line filled the final row, the totals begin on a new page.
    keepRowOnPage(++row);
    return row;
}

namespace {

const QString kSigned = QStringLiteral("Signed") + QString(65, QLatin1Char('.'));
const QString kSignedSplit = QStringLiteral("Signed") + QString(60, QLatin1Char('.'));
const QString kDated = QStringLiteral("Date") + QString(28, QLatin1Char('.'));

// Supplies the invoice's own parts to the page flow of the base class. It keeps only a reference
// to the form, which must outlive the layout.
class TInvoiceLayout : public TBillPrintLayout {
public:
    TInvoiceLayout(TCanvas& c, const TInvoicePrintForm& f) : TBillPrintLayout(c), f_(f) {}

    void Draw(const QVector<TInvoicePrintLine>& lines, const TInvoicePrintTotals& totals)
    {
        // Drawn before everything else because it clears the tabs and changes the font. newPage
        // does not repeat it, so only the first page of an unsplit invoice carries it.
        if (!f_.Split)
            footer();
        if (letterhead())
            companyBlock(10);
        addressee(f_.Address);
        // Relies on addressee having left Arial 10 in regular weight.
        c_.TextAt(0.75, 3.27, f_.VatText);
        details();
        firstHeadings();
        // A bill without lines ends after the headings, with no totals, balance or signature.
        if (lines.isEmpty())
            return;

        int row = lineRows(lines, true);
        c_.SetBold(true);
        // The tab numbers of the totals are those of the nine columns set in columnHeadings: 6
        // stands under Amount, 8 under Tax Amount and 9 under Total Charges.
        c_.PrintInTab(1, QStringLiteral("Count: ") + QString::number(lines.size()));
        c_.PrintInTab(3, QStringLiteral("TOTALS ") + f_.Currency);
        c_.PrintInTab(6, MoneyText(totals.ValueSpent));
        c_.PrintInTab(8, MoneyText(totals.TaxTotal));
        c_.PrintInTab(9, f_.ServiceCharge);
        c_.SetBold(false);
        c_.LineFeed();
        ++row;

        c_.PrintInTab(3, QStringLiteral("FOREX ") + f_.ForexName);
        c_.PrintInTab(5, QStringLiteral("Forex Rate"));
        c_.PrintInTab(6, f_.ForexRate);
        c_.PrintInTab(8, f_.ForexTax);
        c_.PrintInTab(9, f_.ForexTotal);
        c_.SetBold(true);
        c_.LineFeed(2);
        ++row;

        // A split invoice keeps its balance row with the totals.
        if (!f_.Split && row > kInvoiceLastRow) {
            // newPage ends in regular weight, so bold is set again to print the balance alike on
            // either page.
            newPage();
            c_.SetBold(true);
        }
        c_.PrintInTab(3, QStringLiteral("Balance ") + f_.Currency);
        c_.PrintInTab(9, MoneyText(totals.Total));

        // Signature and, for an agent's bill, the guest under it: carried to a page of their own
        // rather than run off the paper.
        const bool agent = !f_.Split && f_.BillToInd.trimmed() == QLatin1String("A");
        // Counts the line feeds made below: six down to the signature and, for an agent, three to
        // the guest name plus one per address line. Four address lines give 6 + 3 + 4 = 13. A
        // change to those feeds must be made here too.
        const int needed = 6 + (agent ? 3 + int(f_.GuestAddress.size()) : 0);
        keepLinesOnPage(needed);
        c_.LineFeed(6);
        // Needed again because keepLinesOnPage may have started a page, which switches bold off.
        c_.SetBold(true);
        c_.PrintInTab(3, f_.Split ? kSignedSplit : kSigned);
        c_.PrintInTab(5, kDated);
        if (agent) {
            c_.LineFeed(3);
            c_.PrintInTab(3, f_.GuestName);
            c_.SetBold(false);
            for (const QString& line : f_.GuestAddress) {
                c_.LineFeed();
                c_.PrintInTab(3, line);
            }
        }
        c_.SetBold(false);
    }

private:
    void footer()
    {
        c_.ClearTabs();
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.SetBold(true);
        c_.TextAt(0.5, 8.2, QStringLiteral("E.&O.E."));
        c_.SetFont(QStringLiteral("Arial"), 7);
        c_.TextAt(10, 8.2, QStringLiteral("Tolvane"));
        c_.SetBold(false);
    }

    void companyName() override
    {
        TNameBlock name;
        name.Name = DocCompName;
        name.AddressLine1 = DocCompAddressLine1;
        name.AddressLine2 = DocCompAddressLine2;
        name.NameY = 0.50;
        name.NameSize = 14;
        DrawNameBlock(c_, name);
    }

    void details()
    {
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.SetBold(false);
        // The step from 2.59 to 2.99 leaves space for the payment heading, drawn at 2.80 after the
        // loop; moving rows means checking that gap.
        const struct {
            double y;
            const char* label;
            QString value;
        } rows[] = {{1.75, "Guest No.", f_.GuestNo},
                    {1.89, "Reservation No.", f_.ResvNo},
                    {2.03, "Duration", f_.Duration},
                    {2.17, "Room No.", f_.RoomNo},
                    {2.31, "Payment Method", f_.PayMethod},
                    {2.45, "Card No.", f_.CardNo},
                    {2.59, "Card Type", f_.CardType},
                    {2.99, "Bank Name", DocCompBankName},
                    {3.13, "Account Holder", DocCompBankAccHolder},
                    {3.27, "Account #", DocCompBankAcc},
                    {3.41, "Bank Code", DocCompBankBLZ},
                    {3.55, "Swift/BIC/IBAN", DocCompSwiftCode}};
        for (const auto& r : rows) {
            c_.TextAt(7.0, r.y, QString::fromLatin1(r.label));
            c_.TextAt(8.1, r.y, r.value);
        }
        c_.SetBold(true);
        c_.TextAt(8.1, 2.80, QStringLiteral("Please make payments to"));
        c_.SetBold(false);
    }

    void titleBand(double bandTop, double textY) override
    {
        // A split bill 1234 prints as 1234 SB, and its title starts a little further left.
        DrawInvoiceTitleBand(c_, 0.2, 10.75, bandTop, textY, f_.Split ? 3.00 : 3.25,
                             {f_.TaxInvoice, f_.BillNo + (f_.Split ? QStringLiteral(" SB") : QString()), f_.Status, f_.Today}, pageNo_);
    }

    void columnHeadings(bool firstPage) override
    {
        // The split invoice's first page has its tax amounts a little further left.
        const double taxAmountTab = f_.Split && firstPage ? 7.8 : 8.0;
        // Old tabs are removed first. The nine new ones follow the order in which lineRows prints
        // with a POS reference, so columns must be added or moved in both places.
        c_.ClearTabs();
        c_.SetTabs({{0.25, 0.75, TCanvasAlign::Left},
                    {1.10, 0.75, TCanvasAlign::Left},
                    {2.00, 2.00, TCanvasAlign::Left},
                    {4.70, 0.30, TCanvasAlign::Centre},
                    {4.60, 1.50, TCanvasAlign::Right},
                    {6.25, 1.00, TCanvasAlign::Right},
                    {7.50, 0.40, TCanvasAlign::Right},
                    {taxAmountTab, 1.00, TCanvasAlign::Right},
                    {8.75, 1.50, TCanvasAlign::Right}});
        c_.SetBold(true);
        c_.PrintInTab(1, QStringLiteral("Date"));
        c_.PrintInTab(2, QStringLiteral("POS Ref."));
        c_.PrintInTab(3, QStringLiteral("Service Charges"));
        c_.PrintInTab(4, QStringLiteral("Qty."));
        if (const QString price = InvoicePriceHeading(f_.TaxInclusive); !price.isEmpty())
            c_.PrintInTab(5, price);
        c_.PrintInTab(6, QStringLiteral("Amount"));
        c_.PrintInTab(7, QStringLiteral("Tax %"));
        c_.PrintInTab(8, QStringLiteral("Tax Amount"));
        c_.PrintInTab(9, QStringLiteral("Total Charges"));
    }

    const TInvoicePrintForm& f_;
};

} // namespace

void DrawInvoiceTitleBand(TCanvas& c, double left, double right, double top, double textY, double titleX, const TInvoiceTitle& title,
                          int page)
{
    // Filled before the texts, which would otherwise be painted over.
    c.FillRect(left, top, right, top + 0.3, QColor(0xC0, 0xC0, 0xC0)); // silver
    c.SetFont(QStringLiteral("Arial"), 10);
    c.SetFontColor(Qt::black);
    c.SetBold(true);
    c.TextAt(titleX, textY,
             (title.TaxInvoice ? QStringLiteral("TAX INVOICE / STATEMENT OF ACCOUNT - ") : QStringLiteral("INVOICE / STATEMENT OF ACCOUNT - ")) +
                 title.BillNo);
    // Nine blanks separate the date from the status, as both are drawn as one text.
    c.TextAt(7.0, textY, ShortDateText(title.Today) + QString(9, QLatin1Char(' ')) + title.Status);
    c.SetBold(false);
    c.TextAt(9.75, textY, QString::number(page));
}

QString InvoicePriceHeading(const QString& taxInclusive)
{
    // Without a known tax rule the price column has no heading; the others stay over their columns.
    if (taxInclusive == QLatin1String("Y"))
        return QStringLiteral("Price [Incl.]");
    if (taxInclusive == QLatin1String("N"))
        return QStringLiteral("Price [Excl.]");
    return QString();
}

// The gallery folder is stored with its trailing separator; a text without one (the "not found"
// note) names no folder.
QString InvoiceGalleryFolder()
{
    LoadPictureGalleryPath();
    const int cut = std::max(GalleryPath.lastIndexOf(QLatin1Char('/')), GalleryPath.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : GalleryPath.left(cut + 1);
}

bool ReadInvoicePrintLines(QVector<TInvoicePrintLine>& lines, TInvoicePrintTotals& totals)
{
    // Emptied before the fetch, so a failed read does not leave the caller with the lines or
    // totals of another bill.
    lines.clear();
    totals = {};
    if (!FetchBillLinesForPrint())
        return false;
    TCustomADODataSet& q = QnDataMod->BillLineQuery;
    for (q.First(); !q.Eof(); q.Next()) {
        TInvoicePrintLine l;
        l.Date = q.FieldByName(QStringLiteral("BillLineDate")).AsDateTime().date();
        l.PosRef = q.FieldByName(QStringLiteral("BillLinePOSRef")).AsString().trimmed();
        l.Description = q.FieldByName(QStringLiteral("BillLineServDesc")).AsString().trimmed();
        l.Qty = q.FieldByName(QStringLiteral("BillLineQty")).AsFloat();
        l.Price = q.FieldByName(QStringLiteral("BillLineServPrice")).AsFloat();
        l.Amount = q.FieldByName(QStringLiteral("BillLineAmount")).AsFloat();
        l.TaxPerc = q.FieldByName(QStringLiteral("BillLIneTaxPerc")).AsFloat();
        l.TaxAmount = q.FieldByName(QStringLiteral("BillLineTaxAmount")).AsFloat();
        l.Total = q.FieldByName(QStringLiteral("BillLineTotalAmount")).AsFloat();
        // The bill's totals are read from the first row only. A bill without lines therefore keeps
        // the reset totals.
        if (lines.isEmpty()) {
            totals.ValueSpent = q.FieldByName(QStringLiteral("BillValueSpent")).AsFloat();
            totals.TaxTotal = q.FieldByName(QStringLiteral("BillTaxTotal")).AsFloat();
            totals.Total = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
        }
        lines.append(l);
    }
    // The rows have been copied by now, so drawing no longer depends on the shared query.
    q.Close();
    return true;
}

void DrawInvoice(TCanvas& canvas, const TInvoicePrintForm& form, const QVector<TInvoicePrintLine>& lines,
                 const TInvoicePrintTotals& totals)
{
    // The layout lives only for this statement, so its reference to form stays valid throughout.
    TInvoiceLayout(canvas, form).Draw(lines, totals);
}
