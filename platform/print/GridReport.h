#pragma once
#include "PrintDocument.h"
#include "DeskClock.h"

#include <QDate>
#include <QStringList>
#include <QVector>

class TDataGrid;

struct TReportColumn {
    QString Header;
    double Width = 90; // print units; wider where a text of the column needs it
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// A grid on paper, landscape: the title lines at the top left and the date ("dd/mm/yyyy") above the
// page number ("2/5") at the top right of every page, the header row repeated on every page, a
// border around the rows and the footer row after the last one. The rows are fitted to the page
// width: a wider grid is drawn smaller, a narrower one gets wider columns.
class TGridReport final : public TPrintDocument {
public:
    QStringList Titles;
    QVector<TReportColumn> Columns;
    QVector<QStringList> Rows;
    QStringList Footer; // empty: no footer row
    QDate Date = DeskToday();

    QPageLayout::Orientation Orientation() const override { return QPageLayout::Landscape; }
    int Paginate(QPainter& painter, const QSizeF& page) override;
    void PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages) override;

private:
    double tableTop(const QSizeF& page) const;
    // Per page its first row, one more entry ends the last page; a footer row that does not fit under
    // the last rows gets a page of its own.
    QVector<int> firstRows_;
    QVector<double> widths_; // per column, set by Paginate
    double scale_ = 1;       // table units to print units
    double widen_ = 1;       // column widths stretched to the page
};

// The grid's visible data columns with their widths and alignments, its cells as shown and its
// footer row when shown.
TGridReport GridReportOf(const TDataGrid& grid, const QStringList& titles);

// Prints the grid with these title lines through the print preview (its object name is name).
int PrintGrid(const TDataGrid& grid, const QStringList& titles, QWidget* owner, const QString& name);
