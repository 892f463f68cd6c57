// The grid print: a long grid over several landscape pages with its header, titles, date and page
// number on each, the rows fitted to the page width, and the preview through the modal script.
#include "GridReport.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"

#include "PrintPreview.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds reports whose every cell names its own row and column, paints them to PDF files, and
// reads the text back to see what landed on which page. The painting is tried directly on a PDF
// writer and through the preview dialog, which a script drives while it is open. The directly
// painted file gives the page count that the preview and its printout must match. The last column
// is right-aligned and the footer has text in that column alone, which the checks on page width
// and on the last page rely on.
TGridReport report(int rows, int columns = 4, double width = 120)
{
    TGridReport r;
    r.Titles = {"Manage Guests Report: ", "ALL - ", "Smith"};
    r.Date = QDate(2026, 3, 5);
    for (int c = 0; c < columns; ++c)
        r.Columns.append({QStringLiteral("Head%1").arg(c), width, c == columns - 1 ? Qt::AlignRight : Qt::AlignLeft});
    for (int i = 1; i <= rows; ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << QStringLiteral("R%1C%2").arg(i).arg(c);
        r.Rows.append(cells);
    }
    QStringList footer(columns, QString());
    footer.last() = "Total";
    r.Footer = footer;
    return r;
}

// Every word with its right edge, and each page's width (points).
struct TWord {
    // The word as it stands between the tags; it is matched against the headings to pick out the
    // last column.
    QString Text;
    double Right;
    // Copied into each word, so that a right edge can be checked without going back to its page.
    double PageWidth;
};
// Walks the page and word tags in the order they appear: a page tag sets the width, and the words
// after it take that width until the next page tag.
QList<TWord> pdfWords(const QString& path)
{
    const QString html = PdfToText({"-bbox"}, path);
    QList<TWord> words;
    double width = 0;
    // Group 1 is filled by a page tag only, groups 2 and 3 by a word tag only; the loop tells the
    // two apart by whether group 1 is empty.
    static const QRegularExpression tag(R"re(<page width="([\d.]+)"|<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            width = m.captured(1).toDouble();
        else
            words.append({m.captured(3), m.captured(2).toDouble(), width});
    }
    return words;
}

// The writer is gone by the time the path is returned, so a caller can hand the result straight to
// a function that reads the file. The page count is optional.
QString writePdf(TGridReport& r, const QString& path, int* pages = nullptr)
{
    QPdfWriter writer(path);
    const int n = PaintDocument(r, writer);
    if (pages)
        *pages = n;
    return path;
}

} // namespace

class TestGridReport : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void aLongGridPrintsOnSeveralPages()
    {
        TGridReport r = report(100);
        int painted = 0;
        // Kept here instead of calling writePdf, because the writer's page layout is checked after
        // the painting.
        QPdfWriter writer(dir.filePath("long.pdf"));
        painted = PaintDocument(r, writer);
        QCOMPARE(writer.pageLayout().orientation(), QPageLayout::Landscape);
        const QStringList pages = PdfPageTexts(dir.filePath("long.pdf"));
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QCOMPARE(pages.size(), painted);
        QList<int> rows;
        // Matches the first column's cells alone, so a row counts once however many columns it
        // has: "R12C0" gives 12, and "R12C1" gives nothing.
        static const QRegularExpression rowKey(R"(\bR(\d+)C0\b)");
        for (int p = 0; p < pages.size(); ++p) {
            const QString& page = pages[p];
            // Both the titles and the headings must be repeated on every page; the date, 5 March
            // 2026, is printed day first.
            for (const char* text : {"Manage Guests Report:", "ALL -", "Smith", "Head0", "Head1", "Head2", "Head3", "05/03/2026"})
                QVERIFY2(page.contains(text), qPrintable(QString("page %1 lacks %2").arg(p + 1).arg(text)));
            // Page number and total together, such as "2/3" on the second of three pages.
            QVERIFY(page.contains(QStringLiteral("%1/%2").arg(p + 1).arg(pages.size())));
            // An equality, not just a search: the footer must be on the last page and must be
            // absent from the others.
            QCOMPARE(page.contains("Total"), p == pages.size() - 1);
            for (auto it = rowKey.globalMatch(page); it.hasNext();)
                rows << it.next().captured(1).toInt();
        }
        // Every row once, in order, the last one on the last page.
        QList<int> expected;
        for (int i = 1; i <= 100; ++i)
            expected << i;
        QCOMPARE(rows, expected);
        QVERIFY(pages.last().contains("R100C3"));
    }

    // Wide grids are drawn smaller, narrow ones wider; neither leaves the page.
    void theRowsFitThePageWidth_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        // Together the columns ask for 20 x 200 = 4000 against 2 x 60 = 120 in the next case, so
        // one has to shrink and the other to grow.
        QTest::newRow("twenty wide columns") << 20 << 200.0;
        QTest::newRow("two narrow columns") << 2 << 60.0;
    }
    void theRowsFitThePageWidth()
    {
        QFETCH(int, columns);
        QFETCH(double, width);
        TGridReport r = report(3, columns, width);
        // The column count in the file name keeps the two cases from writing over each other.
        const QList<TWord> words = pdfWords(writePdf(r, dir.filePath(QStringLiteral("fit%1.pdf").arg(columns))));
        QVERIFY(!words.isEmpty());
        // Stays 0 if the heading is never met, which fails the check after the loop.
        double lastHeader = 0;
        for (const TWord& w : words) {
            QVERIFY2(w.Right <= w.PageWidth, qPrintable(w.Text));
            // The last heading is Head19 with twenty columns and Head1 with two.
            if (w.Text == QStringLiteral("Head%1").arg(columns - 1))
                lastHeader = w.Right;
        }
        // The last column is right-aligned: its header ends near the right margin.
        QVERIFY2(lastHeader > 0.9 * words.first().PageWidth, qPrintable(QString::number(lastHeader)));
    }

    void aGridWithoutRowsPrintsItsHeader()
    {
        TGridReport r = report(0);
        int pages = 0;
        const QStringList text = PdfPageTexts(writePdf(r, dir.filePath("empty.pdf"), &pages));
        // Having no rows must still give one page, not none.
        QCOMPARE(pages, 1);
        QCOMPARE(text.size(), 1);
        QVERIFY(text[0].contains("Head3"));
        QVERIFY(text[0].contains("1/1"));
    }

    // The preview runs through ShowModal and prints what it shows, with the same paint routine.
    void thePreviewShowsAndPrintsThePages()
    {
        TGridReport r = report(100);
        int pdfPagesPainted = 0;
        // The same report painted without the dialog, for its page count.
        writePdf(r, dir.filePath("direct.pdf"), &pdfPagesPainted);
        TModalScript script;
        int previewed = 0;
        const QString printed = dir.filePath("preview.pdf");
        QString name;
        script.Then([&](QDialog* form) {
            auto* dialog = qobject_cast<TPreviewDialog*>(form);
            // A failed check leaves the lambda only, not the test; the name and count then keep
            // their starting values and the comparisons below fail as well.
            QVERIFY(dialog);
            previewed = dialog->Pages()->PageCount();
            QCOMPARE(dialog->Printer()->pageLayout().orientation(), QPageLayout::Landscape);
            name = PrintPreviewToPdf(form, printed);
        });
        // Returns only after the script has finished with the dialog, so the values it captured
        // can be compared from here on.
        QCOMPARE(PreviewDocument(r, nullptr, "prdTest", "Print Preview"), int(mrOk));
        QCOMPARE(name, QString("prdTest"));
        QCOMPARE(previewed, pdfPagesPainted);
        const QStringList pages = PdfPageTexts(printed);
        QCOMPARE(pages.size(), pdfPagesPainted);
        QVERIFY(pages.last().contains("R100C0"));
    }

    // A long report's preview draws the pages in view only: the first at once, the last when the
    // clerk goes to it, and the page box follows.
    void aLongPreviewDrawsOnlyThePagesShown()
    {
        TGridReport r = report(3000);
        TModalScript script;
        QVector<int> onOpen, afterEnd;
        int pages = 0, boxAfterEnd = 0;
        script.Then([&](QDialog* form) {
            auto* dialog = qobject_cast<TPreviewDialog*>(form);
            QVERIFY(dialog);
            TPreviewPages* view = dialog->Pages();
            pages = view->PageCount();
            // Grabbing the dialog paints it at once, so the pages in view are drawn before the
            // list of drawn pages is read.
            dialog->grab();
            onOpen = view->DrawnPages();
            QTest::keyClick(view, Qt::Key_End);
            dialog->grab();
            afterEnd = view->DrawnPages();
            boxAfterEnd = dialog->findChild<QSpinBox*>("spnPage")->value();
            // Closes the preview without printing, so that PreviewDocument returns.
            dialog->reject();
        });
        PreviewDocument(r, nullptr, "prdTest", "Print Preview");
        // Makes sure that the report is long enough for the limits below to mean something.
        QVERIFY2(pages > 40, qPrintable(QString::number(pages)));
        QVERIFY(!onOpen.isEmpty() && onOpen.first() == 1);
        QVERIFY2(onOpen.size() <= 3, qPrintable(QString::number(onOpen.size())));
        QVERIFY(afterEnd.contains(pages));
        // Going to the end may add three pages at most; drawing those passed on the way would add
        // dozens.
        QVERIFY2(afterEnd.size() <= onOpen.size() + 3, qPrintable(QString::number(afterEnd.size())));
        QCOMPARE(boxAfterEnd, pages);
    }
};

QTEST_MAIN(TestGridReport)
#include "tst_gridreport.moc"
