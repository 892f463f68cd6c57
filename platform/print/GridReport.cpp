/*
 * Turns a grid widget into a table of strings, lays that table out on landscape pages and paints
 * them. Paginate has to run before PaintPage: it leaves behind the column widths, the shrink or
 * stretch factor and the first row of each page, which PaintPage then only reads. Both take their
 * heights from the same fonts and the same tableTop, so the rows counted for a page match the rows
 * drawn on it. PrintGrid builds the report and hands it to the preview, which calls the two in
 * that order.
 */
#include "GridReport.h"

#include "DataGrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// The grid print's measures, in print units.
constexpr double kLeft = 51, kRight = 25, kHeaderArea = 51, kFooterArea = 51, kSpacing = 5;
constexpr int kCellPixels = 12, kHeaderPixels = 13, kFooterPixels = 15;

QFont reportFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    // A pixel size counts in the painter's own units, so text follows the painter's scale and
    // agrees with the metrics at every device resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height() + kSpacing;
}

} // namespace

double TGridReport::tableTop(const QSizeF&) const
{
    // The table starts below the taller of the titles and the two corner lines, and never higher
    // than the header area.
    const double titles = Titles.size() * lineHeight(reportFont(kHeaderPixels, true));
    const double corner = 2 * lineHeight(reportFont(kCellPixels, false));
    return qMax(kHeaderArea, kSpacing + qMax(titles, corner) + kSpacing);
}

int TGridReport::Paginate(QPainter&, const QSizeF& page)
{
    // A column is at least as wide as its widest text, so nothing is cut on paper.
    const QFontMetricsF cellMetrics(reportFont(kCellPixels, false)), headerMetrics(reportFont(kHeaderPixels, true)),
        footerMetrics(reportFont(kFooterPixels, true));
    widths_.clear();
    double natural = 0;
    for (int c = 0; c < Columns.size(); ++c) {
        double text = headerMetrics.horizontalAdvance(Columns[c].Header);
        // value(c) yields an empty string for a row or footer with fewer cells than there are
        // columns, so short rows are allowed.
        for (const QStringList& row : Rows)
            text = qMax(text, cellMetrics.horizontalAdvance(row.value(c)));
        text = qMax(text, footerMetrics.horizontalAdvance(Footer.value(c)));
        // A text 80.3 wide needs 81 + 10 + 1 = 92 units: a column of 90 grows to 92, one of 120
        // stays.
        widths_ << qMax(Columns[c].Width, std::ceil(text) + 2 * kSpacing + 1);
        natural += widths_.last();
    }
    const double width = page.width() - kLeft - kRight;
    // At most one factor differs from 1. On 1000 units of width, a table of 1500 is drawn at 2/3
    // in both directions, while one of 800 keeps its text size and has its columns stretched by
    // 1.25.
    scale_ = natural > width ? width / natural : 1;
    widen_ = natural > 0 && natural < width ? width / natural : 1;

    const double row = lineHeight(reportFont(kCellPixels, false));
    const double header = lineHeight(reportFont(kHeaderPixels, true));
    const double footer = lineHeight(reportFont(kFooterPixels, true));
    // Room is in table units, so scale_ must be known first: 600 units of paper at scale 0.5 hold
    // 1200 units of header and rows.
    const double room = (page.height() - kFooterArea - tableTop(page)) / scale_ - header;
    // At least one row a page, or the loop below would never advance.
    const int perPage = qMax(1, int(std::floor(room / row)));

    const int rows = int(Rows.size());
    firstRows_ = {0};
    // 45 rows at 20 a page give the entries 0, 20, 40, 45, which make three pages.
    for (int r = 0; r < rows;) {
        r = qMin(rows, r + perPage);
        firstRows_ << r;
    }
    // Without rows the entries are 0, 0: one page that still shows the header and the footer row.
    if (rows == 0)
        firstRows_ << 0;
    if (!Footer.isEmpty() && rows > 0) {
        const int onLast = firstRows_.last() - firstRows_[firstRows_.size() - 2];
        // Repeating the end entry (0, 20, 40, 45, 45) adds a page with no rows, on which PaintPage
        // draws just the header and the footer.
        if (onLast * row + footer > room)
            firstRows_ << rows;
    }
    return int(firstRows_.size()) - 1;
}

void TGridReport::PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages)
{
    const double width = page.width() - kLeft - kRight;
    const QFont titleFont = reportFont(kHeaderPixels, true);
    const QFont cellFont = reportFont(kCellPixels, false);
    const QFont headerFont = reportFont(kHeaderPixels, true);
    const QFont footerFont = reportFont(kFooterPixels, true);

    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(titleFont);
    double y = kSpacing;
    for (const QString& title : Titles) {
        painter.drawText(QRectF(kLeft, y, width * 0.75, lineHeight(titleFont)), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += lineHeight(titleFont);
    }
    painter.setFont(cellFont);
    const double corner = lineHeight(cellFont);
    painter.drawText(QRectF(kLeft, kSpacing, width, corner), Qt::AlignRight | Qt::AlignVCenter,
                     Date.toString(QStringLiteral("dd/MM/yyyy")));
    painter.drawText(QRectF(kLeft, kSpacing + corner, width, corner), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1/%2").arg(pageNo).arg(pages));

    // From here on the origin is the table's corner and lengths are table units. Titles, date and
    // page number are drawn before this, so they keep their size when the table shrinks.
    painter.translate(kLeft, tableTop(page));
    painter.scale(scale_, scale_);
    double total = 0;
    for (double w : widths_)
        total += w * widen_;
    const QPen rule(Qt::black, 1);

    // Draws one row and returns its lower edge, which is the top of the next row.
    auto drawRow = [&](const QStringList& cells, const QFont& font, double top, bool shaded) {
        const double h = lineHeight(font);
        if (shaded)
            painter.fillRect(QRectF(0, top, total, h), QColor(230, 230, 230));
        painter.setFont(font);
        double x = 0;
        for (int c = 0; c < Columns.size(); ++c) {
            const double w = widths_.value(c) * widen_;
            const Qt::Alignment align = (Columns[c].Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            painter.drawText(QRectF(x + kSpacing, top, qMax(0.0, w - 2 * kSpacing), h), int(align) | Qt::TextSingleLine,
                             cells.value(c));
            x += w;
        }
        return top + h;
    };

    QStringList headers;
    for (const TReportColumn& c : Columns)
        headers << c.Header;
    double top = drawRow(headers, headerFont, 0, true);
    painter.setPen(rule);
    painter.drawLine(QPointF(0, top), QPointF(total, top));
    painter.setPen(QPen(Qt::black, 0));
    // On page 3 of 0, 20, 40, 45 this gives rows 40 to 44. On a page made for the footer both
    // values are equal and no row is drawn.
    const int first = firstRows_.value(pageNo - 1), last = firstRows_.value(pageNo);
    for (int r = first; r < last; ++r)
        top = drawRow(Rows[r], cellFont, top, false);
    if (pageNo == pages && !Footer.isEmpty()) {
        painter.setPen(rule);
        painter.drawLine(QPointF(0, top), QPointF(total, top));
        painter.setPen(QPen(Qt::black, 0));
        top = drawRow(Footer, footerFont, top, false);
    }
    painter.setPen(rule);
    painter.setBrush(Qt::NoBrush);
    // The frame and the column lines come last because their height is known only now, and because
    // the header's shading would otherwise cover them.
    painter.drawRect(QRectF(0, 0, total, top));
    double x = 0;
    for (int c = 0; c + 1 < Columns.size(); ++c) {
        x += widths_.value(c) * widen_;
        painter.drawLine(QPointF(x, 0), QPointF(x, top));
    }
}

TGridReport GridReportOf(const TDataGrid& grid, const QStringList& titles)
{
    TGridReport report;
    report.Titles = titles;
    QVector<int> shown;
    // Grid column 0 is left out. Columns() counts from 0 where the grid counts from 1, hence the c
    // - 1 below.
    for (int c = 1; c < grid.ColumnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        shown << c;
        const int width = grid.columnWidth(c);
        report.Columns.append({grid.HeaderText(c), width > 0 ? double(width) : 90.0, grid.Columns()[c - 1].Alignment});
    }
    for (int r = 1; r <= grid.RowCount(); ++r) {
        QStringList cells;
        for (int c : shown)
            cells << grid.Cells(c, r);
        report.Rows.append(cells);
    }
    // A hidden footer leaves the list empty, which tells Paginate and PaintPage that there is no
    // footer row.
    if (grid.FooterVisible()) {
        QStringList footer;
        for (int c : shown)
            footer << grid.FooterText(c);
        report.Footer = footer;
    }
    return report;
}

int PrintGrid(const TDataGrid& grid, const QStringList& titles, QWidget* owner, const QString& name)
{
    TGridReport report = GridReportOf(grid, titles);
    return PreviewDocument(report, owner, name, QStringLiteral("Print Preview"));
}
