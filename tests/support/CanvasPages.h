#pragma once
// The pages of a bill drawn on the canvas, as the layout tests read them, and the tables of where
// the line counter breaks those pages.

#include "Canvas.h"
#include "InvoicePrint.h"

#include <QTest>
#include <QVector>

// The first page holding a text that starts with prefix; 0 when none does.
inline int PageWith(const TCanvas& c, const QString& prefix)
{
    for (int p = 1; p <= c.PageCount(); ++p)
        for (const QString& t : c.PageTexts(p))
            if (t.startsWith(prefix))
                return p;
    return 0;
}

// How many texts of the page start with prefix.
inline int CountOnPage(const TCanvas& c, int page, const QString& prefix)
{
    int n = 0;
    for (const QString& t : c.PageTexts(page))
        n += t.startsWith(prefix) ? 1 : 0;
    return n;
}

// n copies of line, dated 1 March 2027 and described "Line 01", "Line 02", ...
inline QVector<TInvoicePrintLine> NumberedLines(int n, TInvoicePrintLine line)
{
    QVector<TInvoicePrintLine> lines;
    line.Date = QDate(2027, 3, 1);
    for (int i = 1; i <= n; ++i) {
        line.Description = QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
        lines << line;
    }
    return lines;
}

// A page-break table: the number of lines drawn and the lines each page then shows come first;
// each test adds its own columns after them, and its values after each row's.
inline void AddPageBreakColumns()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QVector<int>>("rowsPerPage");
}
inline QTestData& PageBreakRow(const char* name, int lines, const QVector<int>& rowsPerPage)
{
    return QTest::newRow(name) << lines << rowsPerPage;
}
