// The walk-in invoice's layout on the canvas: where the line counter breaks the pages, the
// signature kept on the paper, what the first and the continuation pages carry, and the letterhead
// kinds.
#include "Canvas.h"
#include "CanvasPages.h"
#include "DocumentFields.h"
#include "Money.h"
#include "SundryPrint.h"
#include "TestDb.h"

#include <QTest>
#include <QVector>

namespace {

// Gives n rows from one template, so amounts follow from the count alone: 22 lines make 220. The
// tests count rows on a page by the text "Line ".
QVector<TInvoicePrintLine> someLines(int n)
{
    TInvoicePrintLine l;
    l.Qty = 1;
    l.Price = l.Amount = l.Total = 10;
    return NumberedLines(n, l);
}

// The expected texts below come from these values: the bill number ends the band's title, and "N"
// for TaxInclusive goes with the heading "Price [Excl.]". Change one here and the checks have to
// follow.
TSundryPrintForm aForm()
{
    TSundryPrintForm f;
    f.Address = {"Pat Walker", "3 Quay Road", "6570 Knysna", "South Africa"};
    f.PayMethod = "Credit Card";
    f.CardNo = "************1111";
    f.CardType = "Visa";
    f.Comments = "walk-in";
    f.BillNo = "BL-000004";
    f.Status = "Open";
    f.TaxInvoice = false;
    f.Today = QDate(2027, 3, 3);
    f.TaxInclusive = "N";
    f.Currency = "R";
    return f;
}

} // namespace

// Draws on a canvas in memory and reads its texts back page by page. Pages count from 1, so an
// expected page of 0 means the text is on none.
class TestSundryLayout : public QObject {
    Q_OBJECT
    TTestConfigHome home; // no gallery folder is set

    // The last total is kept 5 below the first, so that the balance can be told from the sum of
    // the lines: 22 lines give 220, 0 and 215.
    static TCanvas draw(int lines, const TSundryPrintForm& form = aForm())
    {
        TCanvas c(QSizeF(kInvoicePaperWidth, kInvoicePaperHeight));
        DrawSundryInvoice(c, form, someLines(lines), {lines * 10.0, 0, lines * 10.0 - 5});
        return c;
    }

private slots:
    // Qt Test calls this before each test function and each data row, which puts the letterhead
    // back to "S" after theLetterheadKinds has changed it.
    void init()
    {
        DocLetterHeadInd = "S";
        DocCompName = "Harbour Inn";
        DocCompAddressLine1 = "1 Quay Road";
        DocCompAddressLine2 = "Knysna";
        DocCompOwnerName = "J. Trelawny";
        DocCompRegNumber = "R-77";
    }

    void pagesFollowTheLineCounter_data()
    {
        AddPageBreakColumns();
        QTest::addColumn<int>("totalsPage");
        QTest::addColumn<int>("signedPage");
        PageBreakRow("no line: header and headings only", 0, {0}) << 0 << 0;
        PageBreakRow("three lines", 3, {3}) << 1 << 1;
        // The limits differ by what has to fit below the rows: with 19 lines the totals still
        // stand on page 1 and only the signature moves, with 21 both move to page 2. The closing 0
        // is a page without rows.
        PageBreakRow("19: the signature goes to a page of its own", 19, {19, 0}) << 1 << 2;
        PageBreakRow("21 lines fill the first page", 21, {21, 0}) << 2 << 2;
        PageBreakRow("22 lines", 22, {21, 1}) << 2 << 2;
        // 21 rows on the first page and 37 on the next make 58, so the totals and signature need a
        // third page.
        PageBreakRow("58: a full continuation page", 58, {21, 37, 0}) << 3 << 3;
    }
    void pagesFollowTheLineCounter()
    {
        QFETCH(int, lines);
        QFETCH(QVector<int>, rowsPerPage);
        QFETCH(int, totalsPage);
        QFETCH(int, signedPage);
        const TCanvas c = draw(lines);
        QCOMPARE(c.PageCount(), int(rowsPerPage.size()));
        // The title, the column heading and the page number are expected on each page, also on one
        // without rows. Pages start at 1 but the vector at 0, hence p - 1.
        for (int p = 1; p <= c.PageCount(); ++p) {
            QCOMPARE(CountOnPage(c, p, "Line "), rowsPerPage[p - 1]);
            QCOMPARE(CountOnPage(c, p, "INVOICE / STATEMENT OF ACCOUNT - BL-000004"), 1);
            QCOMPARE(CountOnPage(c, p, "Balance"), 1);
            QVERIFY(c.FindText(QString::number(p), p));
        }
        QCOMPARE(PageWith(c, "TOTALS R"), totalsPage);
        QCOMPARE(PageWith(c, "Signed....."), signedPage);
        if (lines > 0) {
            // The line count stands without a label, the balance in the last column.
            QVERIFY(c.FindText(QString::number(lines), totalsPage));
            QVERIFY(c.FindText(FormatRegionalNumber(lines * 10.0 - 5, 2), totalsPage));
        }
        // Nothing is drawn off the paper.
        for (int p = 1; p <= c.PageCount(); ++p)
            for (const QString& t : c.PageTexts(p))
                QVERIFY2(c.FindText(t, p)->Y < kInvoicePaperHeight - 0.1, qPrintable(t));
    }

    void theFirstPageCarriesTheBuyerAndPaymentDetails()
    {
        // 22 lines are the fewest that put a row on a second page.
        const TCanvas c = draw(22);
        const QStringList first = c.PageTexts(1);
        for (const char* text : {"Harbour Inn", "J. Trelawny", "Reg. No.:", "R-77", "Pat Walker", "South Africa", "Guest No.", "SUNDRY/CASH",
                                 "Payment Method", "Credit Card", "************1111", "Visa", "Remarks", "walk-in", "Price [Excl.]"})
            QVERIFY2(first.contains(QString::fromLatin1(text)), text);
        const QStringList second = c.PageTexts(2);
        QVERIFY(second.contains("Harbour Inn"));
        for (const char* text : {"J. Trelawny", "Pat Walker", "SUNDRY/CASH", "Remarks"})
            QVERIFY2(!second.contains(QString::fromLatin1(text)), text);
        // No footer, point-of-sale column, currency or bank rows.
        for (const char* text : {"E.&O.E.", "Tolvane", "POS Ref.", "Bank Name", "Count: 22"})
            QVERIFY2(!first.contains(QString::fromLatin1(text)) && !second.contains(QString::fromLatin1(text)), text);
        // The band's title and the date with the status.
        QVERIFY(c.FindText("INVOICE / STATEMENT OF ACCOUNT - BL-000004", 1));
        QCOMPARE(c.FindText("INVOICE / STATEMENT OF ACCOUNT - BL-000004", 1)->X, 2.75);
        // contains() on a string list compares whole entries, so date, nine spaces and status must
        // have been drawn as one text.
        QVERIFY(first.contains(QLocale().toString(QDate(2027, 3, 3), QLocale::ShortFormat) + QString(9, ' ') + "Open"));
    }

    void theLetterheadKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("company");
        QTest::newRow("name as text") << "S" << true;
        QTest::newRow("logo without a file") << "L" << true;
        QTest::newRow("pre-printed paper") << "P" << false;
    }
    void theLetterheadKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, company);
        DocLetterHeadInd = kind;
        DocLogoFileName = "logo.png"; // not a bitmap: skipped without a word
        const TCanvas c = draw(1);
        const QStringList texts = c.PageTexts(1);
        // The name is text for "S" only. With "L" it is missing even though no logo can be drawn,
        // while the owner's name stays; "P" leaves out both.
        QCOMPARE(texts.contains("Harbour Inn"), kind == "S");
        QCOMPARE(texts.contains("J. Trelawny"), company);
        QVERIFY(texts.contains("Pat Walker"));
    }
};

// Generates main(). The moc file is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestSundryLayout)
#include "tst_sundrylayout.moc"
