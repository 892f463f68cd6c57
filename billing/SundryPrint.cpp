/*
 * Draws the walk-in invoice from top to bottom: letterhead, addressee, payment details, headings,
 * rows, totals and signature. Draw sets the sequence, while the base class TBillPrintLayout calls
 * the overrides here for the company name, title band, column headings and continuation gap. The
 * tab stops set with the headings are shared by the totals and the signature, so headings must be
 * printed before them.
 */
#include "SundryPrint.h"

#include "Canvas.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "Money.h"

namespace {

const QString kSundrySigned = QStringLiteral("Signed") + QString(60, QLatin1Char('.'));
const QString kDots = QString(13, QLatin1Char('.'));
const QString kSundryDated = QStringLiteral("Date") + QString(28, QLatin1Char('.'));

// Keeps a reference to the form data, not a copy, so a layout must not outlive the form it was
// given.
class TSundryLayout : public TBillPrintLayout {
public:
    TSundryLayout(TCanvas& c, const TSundryPrintForm& f) : TBillPrintLayout(c), f_(f) {}

    void Draw(const QVector<TInvoicePrintLine>& lines, const TInvoicePrintTotals& totals)
    {
        // Tab stops left on the canvas by earlier drawing must not affect the blocks above the
        // table.
        c_.ClearTabs();
        if (letterhead())
            companyBlock(9);
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.LineFeed(3);
        addressee(f_.Address);
        details();
        firstHeadings();
        // A bill without lines ends after its headings, with no totals row and no signature.
        if (lines.isEmpty())
            return;

        lineRows(lines, false);
        c_.SetBold(true);
        // The Date column carries the number of lines here: three lines print "3" in front of
        // TOTALS.
        c_.PrintInTab(1, QString::number(lines.size()));
        c_.PrintInTab(2, QStringLiteral("TOTALS ") + f_.Currency);
        c_.PrintInTab(5, MoneyText(totals.ValueSpent));
        c_.PrintInTab(7, MoneyText(totals.TaxTotal));
        c_.PrintInTab(8, MoneyText(totals.Total));
        c_.SetBold(false);

        // The signature goes to a page of its own rather than off the paper.
        keepLinesOnPage(5);
        // Feeds the same 5 lines that were just reserved; change both numbers together.
        c_.LineFeed(5);
        c_.PrintInTab(2, kSundrySigned);
        c_.PrintInTab(3, kDots);
        c_.PrintInTab(4, kSundryDated);
    }

private:
    void companyName() override
    {
        c_.SetFontColor(Qt::black);
        c_.SetFont(QStringLiteral("Arial"), 14);
        c_.SetBold(true);
        c_.TextAt(0.75, 0.50, DocCompName);
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.SetBold(false);
        c_.TextAt(0.75, 0.63, DocCompAddressLine1);
        c_.TextAt(0.75, 0.76, DocCompAddressLine2);
    }

    // Measured in the 10-point font, whatever the letterhead left.
    void continuationGap() override
    {
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.LineFeed(5);
    }

    void details()
    {
        c_.SetFont(QStringLiteral("Arial"), 10);
        c_.SetBold(false);
        // Placed by absolute position because the table's tabs are not set yet. The lower four
        // rows are 0.13 apart, as in 2.75 + 0.13 = 2.88.
        const struct {
            double y;
            const char* label;
            QString value;
        } rows[] = {{2.00, "Guest No.", QStringLiteral("SUNDRY/CASH")},
                    {2.75, "Payment Method", f_.PayMethod},
                    {2.88, "Card No.", f_.CardNo},
                    {3.01, "Card Type", f_.CardType},
                    {3.14, "Remarks", f_.Comments}};
        for (const auto& r : rows) {
            c_.TextAt(7.0, r.y, QString::fromLatin1(r.label));
            c_.TextAt(8.1, r.y, r.value);
        }
    }

    void titleBand(double bandTop, double textY) override
    {
        // pageNo_ is read at each call, so a band drawn on a later page carries that page's
        // number.
        DrawInvoiceTitleBand(c_, 0.75, 10.04, bandTop, textY, 2.75, {f_.TaxInvoice, f_.BillNo, f_.Status, f_.Today}, pageNo_);
    }

    void columnHeadings(bool) override
    {
        c_.ClearTabs();
        // PrintInTab counts these stops from 1: the eighth is Balance, where Draw also puts the
        // grand total. Reordering them means renumbering the calls there.
        c_.SetTabs({{0.80, 0.75, TCanvasAlign::Left},
                    {1.55, 2.50, TCanvasAlign::Left},
                    {4.70, 0.30, TCanvasAlign::Centre},
                    {4.60, 1.50, TCanvasAlign::Right},
                    {6.25, 1.00, TCanvasAlign::Right},
                    {7.50, 0.40, TCanvasAlign::Right},
                    {7.80, 1.00, TCanvasAlign::Right},
                    {8.50, 1.50, TCanvasAlign::Right}});
        c_.SetBold(true);
        c_.PrintInTab(1, QStringLiteral("Date"));
        c_.PrintInTab(2, QStringLiteral("Service Charges"));
        c_.PrintInTab(3, QStringLiteral("Qty."));
        // An empty heading leaves the price column untitled.
        if (const QString price = InvoicePriceHeading(f_.TaxInclusive); !price.isEmpty())
            c_.PrintInTab(4, price);
        c_.PrintInTab(5, QStringLiteral("Amount"));
        c_.PrintInTab(6, QStringLiteral("Tax %"));
        c_.PrintInTab(7, QStringLiteral("Tax Amount"));
        c_.PrintInTab(8, QStringLiteral("Balance"));
    }

    const TSundryPrintForm& f_;
};

} // namespace

void DrawSundryInvoice(TCanvas& canvas, const TSundryPrintForm& form, const QVector<TInvoicePrintLine>& lines,
                       const TInvoicePrintTotals& totals)
{
    // The layout is a temporary that ends with this statement, so its references to canvas and
    // form stay valid throughout.
    TSundryLayout(canvas, form).Draw(lines, totals);
}
