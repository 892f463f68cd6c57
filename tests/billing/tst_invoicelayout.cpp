// The invoice's layout on the canvas: where the line counter breaks the pages, what the first and
// the continuation pages carry, the letterhead kinds, the price heading and the rows under the lines.
#include "Canvas.h"
#include "CanvasPages.h"
#include "DocumentFields.h"
#include "InvoicePrint.h"
#include "Money.h"
#include "TestDb.h"

#include <QTest>
#include <QVector>

namespace {

// Gives n charge lines with the same figures, so a page break can depend only on their number.
// NumberedLines supplies the texts, which the page tests count by their start, "Line ".
QVector<TInvoicePrintLine> someLines(int n)
{
    TInvoicePrintLine l;
    l.Qty = 2;
    l.Price = 500;
    l.Amount = 1000;
    l.TaxPerc = 15;
    // The tax contained in an inclusive 1000 at 15%: 1000 x 15 / 115 = 130.43.
    l.TaxAmount = 130.43;
    l.Total = 1000;
    return NumberedLines(n, l);
}

// A complete form for a bill to the guest. The tests copy it and change the one field they are
// about, so a new default here reaches all of them.
TInvoicePrintForm aForm()
{
    TInvoicePrintForm f;
    f.Address = {"Mrs Ann Smith", "1 Long Street", "8001  Cape Town"};
    f.VatText = "VAT/Tax No.: 4410";
    f.GuestNo = "QN-000001";
    f.ResvNo = "RV-000007";
    f.Duration = "01/03/2027 - 03/03/2027";
    f.RoomNo = "12";
    f.PayMethod = "Credit Card";
    f.CardNo = "************1111";
    f.CardType = "Visa";
    f.BillNo = "BL-000009";
    f.Status = "Open";
    f.Today = QDate(2027, 3, 3);
    f.TaxInclusive = "Y";
    f.Currency = "R";
    // These amounts are ready-made texts that agree with each other: 1,150.00 x 0.0550 = 63.25,
    // and the 150.00 of tax in it x 0.0550 = 8.25.
    f.ServiceCharge = "1,150.00";
    f.ForexName = "$";
    f.ForexRate = "0.0550";
    f.ForexTax = "8.25";
    f.ForexTotal = "63.25";
    f.BillToInd = "G";
    f.GuestName = "Mrs Ann Smith";
    // Differs from Address on purpose: a row such as "Cape Town  Western Cape" occurs only here,
    // so finding it proves that the addressee under the signature was drawn.
    f.GuestAddress = {"1 Long Street  Bay View", "Cape Town  Western Cape", "8001  South Africa"};
    return f;
}

} // namespace

class TestInvoiceLayout : public QObject {
    Q_OBJECT
    TTestConfigHome home; // no gallery folder is set

    // Draws one invoice on a fresh canvas. The totals are passed apart from the lines and do not
    // follow their number: 22 lines still print the default 1000 unless a test gives its own.
    TCanvas draw(const TInvoicePrintForm& form, int lines, const TInvoicePrintTotals& totals = {1000, 130.43, 150})
    {
        TCanvas c(QSizeF(kInvoicePaperWidth, kInvoicePaperHeight));
        DrawInvoice(c, form, someLines(lines), totals);
        return c;
    }

private slots:
    // Qt Test runs this before each test function and each data row. The letterhead fields are
    // globals and theLetterheadByItsKind changes one of them, so they are all set again here.
    void init()
    {
        DocLetterHeadInd = "S";
        DocLogoFileName = "logo.bmp";
        DocCompName = "Harbour Inn";
        DocCompAddressLine1 = "1 Quay Road, Porth";
        DocCompAddressLine2 = "7701, Cornwall";
        DocCompOwnerName = "J. Trelawny";
        DocCompRegNumber = "R-77";
        DocCompPhone = "0123 456";
        DocCompBankName = "First Bank";
        DocCompBankAcc = "55-1234";
        DocCompSwiftCode = "FBNKZAJJ";
    }

    void pagesFollowTheLineCounter_data()
    {
        // Declares the columns for the line count and the rows per page, which PageBreakRow fills.
        // The three page columns must follow it, because the values streamed after a row go in by
        // column order.
        AddPageBreakColumns();
        QTest::addColumn<int>("totalsPage");
        QTest::addColumn<int>("balancePage");
        QTest::addColumn<int>("signedPage");
        // Page 0 stands for "on no page": without lines the totals, the balance and the signature
        // are all left out, while one page is still drawn.
        PageBreakRow("no line: header and headings only", 0, {0}) << 0 << 0 << 0;
        PageBreakRow("three lines", 3, {3}) << 1 << 1 << 1;
        // The blocks under the lines break one by one. After 18 lines the totals still fit on page
        // 1 and the balance moves; after 20 the totals move too, although the page has room for a
        // 21st line.
        PageBreakRow("18: the balance row starts a page", 18, {18, 0}) << 1 << 2 << 2;
        PageBreakRow("20: the totals start a page", 20, {20, 0}) << 2 << 2 << 2;
        PageBreakRow("21 lines fill the first page", 21, {21, 0}) << 2 << 2 << 2;
        PageBreakRow("22 lines", 22, {21, 1}) << 2 << 2 << 2;
        // 21 lines on the first page and 37 on the second make 58, so both are full and a third
        // page without lines carries the totals.
        PageBreakRow("58: a full continuation page", 58, {21, 37, 0}) << 3 << 3 << 3;
    }
    void pagesFollowTheLineCounter()
    {
        QFETCH(int, lines);
        QFETCH(QVector<int>, rowsPerPage);
        QFETCH(int, totalsPage);
        QFETCH(int, balancePage);
        QFETCH(int, signedPage);
        const TCanvas c = draw(aForm(), lines);
        // Compared first because a failed QCOMPARE leaves the function: the loop below then cannot
        // index past the end of rowsPerPage.
        QCOMPARE(c.PageCount(), int(rowsPerPage.size()));
        for (int p = 1; p <= c.PageCount(); ++p)
            QCOMPARE(CountOnPage(c, p, "Line "), rowsPerPage[p - 1]);
        QCOMPARE(PageWith(c, "Count: "), totalsPage);
        QCOMPARE(PageWith(c, "Balance "), balancePage);
        QCOMPARE(PageWith(c, "Signed"), signedPage);
        QVERIFY(c.FindText("Total Charges", 1));
        // Every text of every page stays on the paper.
        for (const TCanvasPage& page : c.Pages())
            for (const TCanvasItem& item : page.Items)
                QVERIFY2(item.Y <= kInvoicePaperHeight - 0.05, qPrintable(item.Text));
    }

    void theSignatureIsNotPrintedOffThePaper()
    {
        // Sixteen lines leave the balance low on the first page: the signature takes the next one.
        TInvoicePrintForm agent = aForm();
        // An agent's bill prints the guest's name and address under the signature, so it needs
        // more height than the guest's own bill.
        agent.BillToInd = "A";
        for (const TInvoicePrintForm& form : {aForm(), agent}) {
            const TCanvas c = draw(form, 16);
            QCOMPARE(PageWith(c, "Balance "), 1);
            QCOMPARE(PageWith(c, "Signed"), 2);
            // The last item drawn is the lowest one here, the signature or the agent bill's last
            // address row, so its Y alone shows whether the whole block stayed above the edge.
            const TCanvasItem* last = &c.Pages().last().Items.last();
            QVERIFY(last->Y <= 8.2);
        }
        // The counter-case: after ten lines the signature still fits, so it must not be pushed to
        // a second page.
        const TCanvas fits = draw(aForm(), 10);
        QCOMPARE(fits.PageCount(), 1);
        QVERIFY(fits.FindText("Signed" + QString(65, '.'), 1)->Y <= 8.2);
    }

    void theFirstPageCarriesTheHeaderTheOthersTheBandAndHeadings()
    {
        // 22 lines give two pages, 21 and 1, the smallest case with a continuation page to compare
        // with the first.
        TInvoicePrintForm form = aForm();
        form.TaxInvoice = true;
        const TCanvas c = draw(form, 22);
        const QString title = "TAX INVOICE / STATEMENT OF ACCOUNT - BL-000009";
        // The date is formatted through the same locale call instead of being written out, so the
        // test does not depend on the regional settings of the machine.
        const QString dated = QLocale().toString(QDate(2027, 3, 3), QLocale::ShortFormat) + QString(9, ' ') + "Open";
        for (int p : {1, 2}) {
            QVERIFY(c.FindText(title, p));
            QVERIFY(c.FindText(dated, p));
            QCOMPARE(c.FindText(QString::number(p), p)->X, 9.75); // the page number
            QVERIFY(c.FindText("Harbour Inn", p)); // the letterhead on every page
            QVERIFY(c.FindText("Total Charges", p));
        }
        QCOMPARE(c.FindText(title, 1)->Y, 3.85);
        // Without the first page's address and company block the title moves up by 2.4, from 3.85
        // to 1.45.
        QCOMPARE(c.FindText(title, 2)->Y, 1.45);
        const QStringList firstOnly = {"E.&O.E.", "Tolvane", "J. Trelawny", "Reg. No.:", "R-77", "Mrs Ann Smith", "VAT/Tax No.: 4410",
                                       "Guest No.", "RV-000007", "01/03/2027 - 03/03/2027", "************1111", "Visa",
                                       "Please make payments to", "First Bank", "55-1234", "FBNKZAJJ"};
        for (const QString& text : firstOnly) {
            QVERIFY2(c.FindText(text, 1), qPrintable(text));
            QVERIFY2(!c.FindText(text, 2), qPrintable(text));
        }
        QCOMPARE(c.FindText("Mrs Ann Smith", 1)->Font.Bold, true);
        QCOMPARE(c.FindText("1 Long Street", 1)->Font.Bold, false);
        // TaxInvoice is left at its default here, and the title loses the word TAX.
        QVERIFY(draw(aForm(), 1).FindText("INVOICE / STATEMENT OF ACCOUNT - BL-000009", 1));
    }

    void theLetterheadByItsKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("company");
        QTest::newRow("name as text") << "S" << true << true;
        // With no gallery folder the logo cannot be loaded. The name is not printed as text in its
        // place, but the owner and the registration number still are.
        QTest::newRow("logo without a gallery folder") << "L" << false << true;
        QTest::newRow("pre-printed stationery") << "P" << false << false;
    }
    void theLetterheadByItsKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, name);
        QFETCH(bool, company);
        DocLetterHeadInd = kind;
        const TCanvas c = draw(aForm(), 2);
        QCOMPARE(c.FindText("Harbour Inn", 1) != nullptr, name);
        QCOMPARE(c.FindText("J. Trelawny", 1) != nullptr, company);
        QCOMPARE(c.FindText("Reg. No.:", 1) != nullptr, company);
        for (const TCanvasItem& item : c.Pages().first().Items)
            QVERIFY(item.Kind != TCanvasItem::BitmapItem);
        // The bank details are the invoice's own, whatever the letterhead.
        QVERIFY(c.FindText("First Bank", 1));
    }

    void thePriceHeadingFollowsTheTaxRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("heading");
        QTest::newRow("inclusive") << "Y" << "Price [Incl.]";
        QTest::newRow("exclusive") << "N" << "Price [Excl.]";
        // A rule other than Y or N prints neither heading, rather than guessing one.
        QTest::newRow("unknown rule") << "" << "";
    }
    void thePriceHeadingFollowsTheTaxRule()
    {
        QFETCH(QString, rule);
        QFETCH(QString, heading);
        TInvoicePrintForm form = aForm();
        form.TaxInclusive = rule;
        const TCanvas c = draw(form, 1);
        QCOMPARE(c.FindText("Price [Incl.]") != nullptr, heading == "Price [Incl.]");
        QCOMPARE(c.FindText("Price [Excl.]") != nullptr, heading == "Price [Excl.]");
        // The other headings stay over their columns.
        QCOMPARE(c.FindText("Amount", 1)->Right(), 7.25);
        QCOMPARE(c.FindText("Total Charges", 1)->Right(), 10.25);
    }

    void theRowsUnderTheLines()
    {
        // The three totals can be told from sums of the rows and from each other: three rows of
        // 130.43 make 391.29, not 391.30, and the balance of 2950.5 differs from the 3000 charged.
        const TCanvas c = draw(aForm(), 3, {3000, 391.30, 2950.5});
        const QStringList texts = c.PageTexts(1);
        for (const QString& t : {QString("Count: 3"), QString("TOTALS R"), FormatRegionalNumber(3000), FormatRegionalNumber(391.30),
                                 QString("1,150.00"), QString("FOREX $"), QString("Forex Rate"), QString("0.0550"), QString("8.25"),
                                 QString("63.25"), QString("Balance R"), FormatRegionalNumber(2950.5), "Date" + QString(28, '.')})
            QVERIFY2(texts.contains(t), qPrintable(t));
        // A line's cells in their tabs: the date at 0.25, the quantity centred, the amounts ending at their tab's end.
        const TCanvasItem* qty = c.FindText("2", 1);
        QVERIFY(qty);
        QCOMPARE(qty->Align, TCanvasAlign::Centre);
        QCOMPARE(c.FindText(FormatRegionalNumber(1000), 1)->Right(), 7.25);
        QVERIFY(c.FindText(FormatRegionalNumber(15, 2, false), 1));
        QCOMPARE(c.FindText("Count: 3", 1)->Font.Bold, true);
        QCOMPARE(c.FindText("Balance R", 1)->Font.Bold, true);
        // A bill to the guest prints no addressee under the signature.
        QVERIFY(!c.FindText("Cape Town  Western Cape"));
    }

    void anAgentsBillNamesTheGuestUnderTheSignature()
    {
        TInvoicePrintForm form = aForm();
        form.BillToInd = "A";
        const TCanvas c = draw(form, 2);
        const QStringList texts = c.PageTexts(1);
        const int signedAt = texts.indexOf("Signed" + QString(65, '.'));
        QVERIFY(signedAt > 0);
        // The addressee must be the very last thing drawn: exactly four rows, the name and then
        // the address. The item lookup below counts four back from the end for the same reason.
        QCOMPARE(texts.mid(texts.size() - 4),
                 QStringList({"Mrs Ann Smith", "1 Long Street  Bay View", "Cape Town  Western Cape", "8001  South Africa"}));
        const TCanvasItem* name = &c.Pages().first().Items[c.Pages().first().Items.size() - 4];
        QCOMPARE(name->Font.Bold, true);
        QCOMPARE(name->X, 2.0);
        QCOMPARE(c.Pages().first().Items.last().Font.Bold, false);
    }
};

QTEST_MAIN(TestInvoiceLayout)
#include "tst_invoicelayout.moc"
