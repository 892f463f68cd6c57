#pragma once
// What a grid cuts of what it shows: a header narrower than its column's, a footer or a number of
// the rows read so far wider than the room its column leaves. Text columns scroll and are left out.
#include "DataGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>

inline QStringList CutGridFigures(const TDataGrid* g)
{
    QStringList out;
    QFont bold = g->font();
    bold.setBold(true); // footers, and the active cell, are drawn bold
    const QFontMetrics metrics(bold);
    const int cellMargins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    const QVector<TGridColumn>& columns = g->Columns();
    for (int c = 1; c < g->ColumnCount() && c <= columns.size(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        const int width = g->columnWidth(c);
        const auto cut = [&](const QString& what, const QString& text, int needed) {
            if (width < needed)
                out << QStringLiteral("%1 %2 \"%3\" %4<%5").arg(g->objectName(), what, text).arg(width).arg(needed);
        };
        cut(QStringLiteral("header"), g->HeaderText(c), g->horizontalHeader()->sectionSizeHint(c));
        if (const QString footer = g->FooterText(c); !footer.isEmpty())
            cut(QStringLiteral("footer"), footer, metrics.horizontalAdvance(footer) + 6); // 3 px each side
        if ((columns[c - 1].Alignment & Qt::AlignHorizontal_Mask) != Qt::AlignRight)
            continue;
        const int rows = std::min(g->model()->rowCount(), 200); // a block's worth, as read on opening
        for (int row = 0; row < rows; ++row) {
            const QString text = g->model()->index(row, c).data(Qt::DisplayRole).toString();
            cut(QStringLiteral("row %1").arg(row + 1), text, metrics.horizontalAdvance(text) + cellMargins);
        }
    }
    return out;
}
