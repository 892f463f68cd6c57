/*
 * Reads one quotation into memory and draws it page by page on landscape paper. LoadQuotation has
 * to succeed first: it has the quotation's details read, and fills quoteLines and quoteForexSign,
 * which the drawing only reads. TQuotationPrint then lays out the letterhead, the details, the
 * client's address and the table, and a row counter together with the canvas position decides
 * where a page ends. PrintQuotation joins the two halves by handing DrawQuotation to RunReport
 * once the data is there.
 */
#include "QuotePrint.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "Money.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Quotes.h"
#include "ReferenceData.h"
#include "DeskClock.h"

#include <QDate>

namespace {

// The highest count at which a row still goes on the current page; at 51 the next row opens a new
// one.
constexpr int kRowLimit = 50;
// Counting from 30 to 50 gives the first page 21 rows, since the address and the bank details take
// up its upper part.
constexpr int kFirstPageStart = 30;
// Counting from 21 to 50 gives 30 rows, as a further page repeats only the letterhead and the
// title band.
constexpr int kNextPageStart = 21;
const QSizeF kLandscapeA4(11.69, 8.27);

// The lines and the currency sign LoadQuotation read, as they are printed.
struct TQuotePrintLine {
    // LoadQuotation fills this struct by position, so a field added or moved here must be added or
    // moved in its append call too.
    QString Date, Desc, RoomType, RateInd, AdultChild, Qty;
    // Total is read from QuoteLinePriceXQty and Quoted from QuoteLineTotalQuoted; the amounts
    // arrive here already rounded.
    double Price = 0, Total = 0, TaxPerc = 0, Tax = 0, Quoted = 0;
};
// Shared by LoadQuotation, which empties it before each read, and the drawing, which leaves it
// unchanged.
QVector<TQuotePrintLine> quoteLines;
QString quoteForexSign;

// One object draws one document: the page number and the row counter live in it and start afresh
// with the next object.
class TQuotationPrint {
public:
    explicit TQuotationPrint(TCanvas& c) : c_(c) {}

    // The steps run in this order because columnHeaders sets the tab stops that the rows and the
    // acceptance line print into. A quotation without lines still gets its headers and the
    // acceptance, but no totals.
    void Run()
    {
        letterhead();
        details();
        clientAddress();
        page_ = 1;
        titleBand(3.9, 4.2, 3.88, true);
        columnHeaders();
        if (!quoteLines.isEmpty())
            lines();
        acceptance();
    }

private:
    void letterhead()
    {
        TLetterhead head;
        head.Kind = DocLetterHeadInd;
        // Only kind "L" loads a picture; for the others head.Logo keeps its default. GalleryPath
        // is filled by the first call and used by the second, so the two cannot be swapped.
        if (head.Kind.trimmed() == QLatin1String("L")) {
            LoadPictureGalleryPath();
            head.Logo = LoadGalleryBitmap(GalleryPath, DocLogoFileName);
        }
        head.NameBlock = {DocCompName, DocCompAddressLine1, DocCompAddressLine2};
        TCompanyBlock& co = head.Company;
        co.Heading = DocCompName;
        co.HeadingX = 8.0;
        co.HeadingY = 0.5;
        co.HeadingSize = 9;
        co.Size = 8;
        co.LabelX = 8.0;
        co.ValueX = 8.6;
        co.Rows = {{0.62, QStringLiteral("Reg. No.:"), DocCompRegNumber},  {0.74, QStringLiteral("Tax No.:"), DocCompTaxNumber},
                   {0.98, QStringLiteral("Telephone:"), DocCompPhone},     {1.10, QStringLiteral("Mobile:"), DocCompMobile},
                   {1.22, QStringLiteral("Fax. No.:"), DocCompFax},        {1.34, QStringLiteral("E-Mail:"), DocCompEMail},
                   {1.46, QStringLiteral("Website:"), DocCompWebsite}};
        DrawLetterhead(c_, head);
    }

    void details()
    {
        c_.SetFont(QStringLiteral("Arial"), 8);
        c_.SetBold(false);
        const auto pair = [this](double x1, double x2, double y, const QString& label, const QString& value) {
            c_.TextAt(x1, y, label);
            c_.TextAt(x2, y, value);
        };
        pair(8.0, 8.6, 2.06, QStringLiteral("Quote No.:"), DocQuoteId + QStringLiteral("    -    ") + DocQuoteDate);
        pair(8.0, 8.6, 2.18, QStringLiteral("Quote Ref.:"), DocQuoteReference);
        pair(8.0, 8.6, 2.30, QStringLiteral("Valid Till:"), DocQuoteValidity);
        c_.SetBold(true);
        c_.TextAt(7.0, 2.75, QString());
        c_.TextAt(8.1, 2.8, QStringLiteral("Please make payments to"));
        c_.SetBold(false);
        pair(7.0, 8.1, 2.99, QStringLiteral("Bank Name"), DocCompBankName);
        pair(7.0, 8.1, 3.13, QStringLiteral("Account Holder"), DocCompBankAccHolder);
        pair(7.0, 8.1, 3.27, QStringLiteral("Account #"), DocCompBankAcc);
        pair(7.0, 8.1, 3.41, QStringLiteral("Bank Code"), DocCompBankBLZ);
        pair(7.0, 8.1, 3.55, QStringLiteral("Swift/BIC/IBAN"), DocCompSwiftCode);
    }

    void clientAddress()
    {
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.SetBold(true);
        c_.TextAt(0.75, 2.0, DocQuoteName + u' ' + DocQuoteSurname);
        c_.SetBold(false);
        c_.TextAt(0.75, 2.14, DocQuoteAdd1);
        // y holds the height of the last address line, so the following lines close up when the
        // second one is empty: the post code stands at 2.28 without it (2.14 + 0.14) and at 2.42
        // with it (2.28 + 0.14).
        double y = 2.14;
        if (!DocQuoteAdd2.isEmpty()) {
            c_.TextAt(0.75, 2.26, DocQuoteAdd2);
            y = 2.28;
        }
        y += 0.14;
        // Bold marks the post code line only when it ends the block; where a country follows, the
        // country is bold instead.
        c_.SetBold(DocQuoteCounty.isEmpty() && DocQuoteCountry.isEmpty());
        c_.TextAt(0.75, y, DocQuotePostCode + u' ' + DocQuoteCity);
        c_.SetBold(false);
        if (!DocQuoteCounty.isEmpty()) {
            y += 0.14;
            c_.TextAt(0.75, y, DocQuoteCounty);
        }
        if (!DocQuoteCountry.isEmpty()) {
            y += 0.14;
            c_.SetBold(true);
            c_.TextAt(0.75, y, DocQuoteCountry);
            c_.SetBold(false);
        }
    }

    // The heights are passed in because the band sits lower on the first page, under the address.
    // withStatus is true there only, so further pages show the date alone.
    void titleBand(double top, double bottom, double y, bool withStatus)
    {
        // The grey area is filled before the texts, which would otherwise be covered by it.
        c_.FillRect(0.75, top, 10.5, bottom, QColor(0xEE, 0xEE, 0xEE));
        c_.SetFont(QStringLiteral("Arial"), 9);
        c_.SetBold(true);
        c_.SetFontColor(Qt::black);
        c_.TextAt(3.5, y, QStringLiteral("QUOTATION   -   ") + SelectedQuoteId.trimmed());
        QString date = ShortDateText(DeskToday());
        if (withStatus)
            date += QStringLiteral("   -   ") + DocQuoteStatus;
        c_.TextAt(7.5, y, date);
        c_.TextAt(10.4, y, QString::number(page_));
        c_.SetBold(false);
    }

    void columnHeaders()
    {
        c_.SetBold(true);
        c_.LineFeed(2);
        // Each stop gives a position, a width and an alignment. The right-aligned columns may
        // overlap in their boxes because only their right edges count: "Tax %" and "Tax" both
        // start at 7.9 but end at 8.4 and 9.4.
        c_.SetTabs({{0.8, 0.75, TCanvasAlign::Left},
                    {1.55, 1.5, TCanvasAlign::Left},
                    {3.25, 1.5, TCanvasAlign::Left},
                    {4.5, 0.75, TCanvasAlign::Left},
                    {5.25, 0.25, TCanvasAlign::Left},
                    {5.5, 0.3, TCanvasAlign::Centre},
                    {5.6, 1.25, TCanvasAlign::Right},
                    {6.35, 1.5, TCanvasAlign::Right},
                    {7.9, 0.5, TCanvasAlign::Right},
                    {7.9, 1.5, TCanvasAlign::Right},
                    {8.25, 2.2, TCanvasAlign::Right}});
        for (const char* h : {"Date", "Description", "Room Type", "Rate Type", "A/C", "Qty.", "Price", "Total", "Tax %", "Tax",
                              "Total Quoted"})
            c_.PrintTab(QString::fromLatin1(h));
        c_.SetBold(false);
    }

    // Used between rows and before the acceptance. The page number goes up before titleBand prints
    // it, and the counter is reset last, ready for the next row.
    void newPage()
    {
        c_.NewPage();
        letterhead();
        ++page_;
        titleBand(2.25, 2.55, 2.23, false);
        columnHeaders();
        counter_ = kNextPageStart;
    }

    void lines()
    {
        c_.SetFont(QStringLiteral("Arial"), 9);
        c_.SetBold(false);
        counter_ = kFirstPageStart;
        double total = 0, tax = 0, quoted = 0;
        int count = 0;
        for (const TQuotePrintLine& line : quoteLines) {
            // Tested before the row is printed, so a page is opened only when there is a row for
            // it: the 22nd line finds the counter at 51 and starts page two.
            if (counter_ > kRowLimit)
                newPage();
            c_.LineFeed();
            // The persons column is never written, and the table has no column for it.
            for (const QString& cell : {line.Date, line.Desc, line.RoomType, line.RateInd, line.AdultChild, line.Qty,
                                        MoneyText(line.Price), MoneyText(line.Total), MoneyText(line.TaxPerc),
                                        MoneyText(line.Tax), MoneyText(line.Quoted)})
                c_.PrintTab(cell);
            // The sums add the rounded amounts of the lines, so they agree with the figures
            // printed above them.
            total += line.Total;
            tax += line.Tax;
            quoted += line.Quoted;
            ++count;
            ++counter_;
        }
        c_.LineFeed(2);
        // The two blank lines count as rows for the check in acceptance: 18 lines give 30 + 18 + 2
        // = 50 and stay within the limit, 19 give 51 and move the acceptance to a new page.
        counter_ += 2;
        c_.SetBold(true);
        // Tab numbers start at 1 and follow the headers: 8 is "Total", 10 is "Tax" and 11 is
        // "Total Quoted".
        c_.PrintInTab(1, QString::number(count));
        c_.PrintInTab(4, QStringLiteral("Totals ") + RegCurrency);
        c_.PrintInTab(8, MoneyText(total));
        c_.PrintInTab(10, MoneyText(tax));
        c_.PrintInTab(11, MoneyText(quoted));
        c_.SetBold(false);
        c_.LineFeed(2);
        if (DocQuoteForexIndicator == QLatin1String("Y")) {
            // The rate the client was quoted, as the editor shows it.
            const double rate = DocQuoteForexRate;
            c_.PrintInTab(4, QStringLiteral("Forex ") + quoteForexSign);
            c_.PrintInTab(7, QStringLiteral("Rate: ") + QString::number(rate, 'g', 15));
            // Totals are converted as sums, not line by line: a total of 1000.00 at a rate of 0.05
            // prints as 50.00.
            c_.PrintInTab(8, MoneyText(total * rate));
            c_.PrintInTab(10, MoneyText(tax * rate));
            c_.PrintInTab(11, MoneyText(quoted * rate));
        }
    }

    void acceptance()
    {
        // A break also where the six lines before the acceptance would run off the paper.
        const double acceptanceY = c_.Y() + 6 * c_.LineHeight();
        // The counter covers the rows and the canvas position covers the height really used;
        // either one alone is enough to break the page.
        if (counter_ > kRowLimit || acceptanceY > c_.Paper().height() - 0.4)
            newPage();
        // The texts below go through the table's tab stops, which newPage has set again if it ran.
        c_.LineFeed(6);
        c_.SetBold(true);
        c_.PrintTab(QStringLiteral("Accepted"));
        c_.PrintTab(QString(60, u'.'));
        c_.PrintTab(QStringLiteral("Date") + QString(28, u'.'));
        c_.SetBold(false);
    }

    TCanvas& c_;
    int page_ = 1;
    int counter_ = kFirstPageStart;
};

} // namespace

// Each read reports its own success and the first failure ends the load, so the drawing must not
// follow a false result.
bool LoadQuotation()
{
    // Emptied before the reads, so that a failed load cannot leave the lines of the previous
    // quotation behind.
    quoteLines.clear();
    quoteForexSign.clear();
    ReadRegionalSettings();
    if (!ReadCompanyDetails() || !ReadQuoteDetails() || !FetchQuoteLinesForPrint())
        return false;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    // Rounding takes place here once, for the printed cells and the totals alike.
    const auto amount = [&q](const char* f) { return RoundMoney(q.FieldByName(QLatin1String(f)).AsFloat()); };
    for (q.First(); !q.Eof(); q.Next())
        quoteLines.append({ShortDateText(q.FieldByName(QStringLiteral("QuoteLineDate")).AsDateTime().date()), text("QuoteLineDesc"),
                           text("QuoteLineRoomType"), text("QuoteLineRateInd"), text("QuoteLineAdultChild"), text("QuoteLineQty"),
                           amount("QuoteLinePrice"), amount("QuoteLinePriceXQty"), amount("QuoteLineTaxPerc"),
                           amount("QuoteLineTaxAmount"), amount("QuoteLineTotalQuoted")});
    q.Close();
    // The foreign totals stand under the lines only.
    if (DocQuoteForexIndicator == QLatin1String("Y") && !quoteLines.isEmpty()) {
        // ReadCurrency works on SelectedForexId, so the quotation's own currency replaces whatever
        // was selected before.
        SelectedForexId = DocQuoteForexIdFK;
        if (!ReadCurrency())
            return false;
        quoteForexSign = CurForexSign;
    }
    return true;
}

void DrawQuotation(TCanvas& canvas)
{
    TQuotationPrint(canvas).Run();
}

void PrintQuotation(QWidget* owner)
{
    if (!LoadQuotation())
        return;
    TReportOptions options;
    options.Paper = kLandscapeA4;
    options.FileName = SelectedQuoteId.trimmed() + QStringLiteral(".pdf");
    // DrawQuotation needs no arguments beyond the canvas because LoadQuotation has left the data
    // in this unit and in the globals.
    RunReport(owner, options, DrawQuotation);
}
