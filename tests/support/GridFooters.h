#pragma once
// A grid's footers and cells read by the field their column shows, as the program reads them. The
// grid's own FooterValue answers 0 for a field it lacks, as for an empty sum, and FieldValue none;
// these answer what no check takes for the figure it expects, so a field gone from the layout fails
// the check, and a column added in front reads no other field in its place.
#include "DataGrid.h"
#include "DataSource.h"

#include <QStringList>
#include <QTest>
#include <limits>

// The sum or count under the field's column; NaN without one.
inline double FooterOf(const TDataGrid* grid, const QString& field)
{
    const int column = grid->ColumnOfField(field);
    return grid->HasFooterValue(column) ? grid->FooterValue(column) : std::numeric_limits<double>::quiet_NaN();
}

// The footer's text under the field's column; a field no column shows says so.
inline QString FooterTextOf(const TDataGrid* grid, const QString& field)
{
    const int column = grid->ColumnOfField(field);
    return column > 0 ? grid->FooterText(column) : QStringLiteral("(no column shows %1)").arg(field);
}

// The heading of the field's column; a field no column shows says so.
inline QString HeadingOf(const TDataGrid* grid, const QString& field)
{
    const int column = grid->ColumnOfField(field);
    return column > 0 ? grid->HeaderText(column) : QStringLiteral("(no column shows %1)").arg(field);
}

// The fields of the columns that show a footer, left to right.
inline QStringList FootedFields(const TDataGrid* grid)
{
    QStringList fields;
    for (int c = 1; c <= grid->Columns().size(); ++c)
        if (!grid->FooterText(c).isEmpty())
            fields << grid->Columns()[c - 1].Field;
    return fields;
}

// The grid shows the field in a column or its rows hold it in a hidden one.
inline bool GridHasField(const TDataGrid* grid, const QString& field)
{
    return grid->ColumnOfField(field) > 0 || (grid->DataSource() && grid->DataSource()->FieldColumn(field) >= 0);
}

// A data row's field as its cell shows it; a field the grid lacks says so.
inline QString CellTextOf(const TDataGrid* grid, const QString& field, int row)
{
    return GridHasField(grid, field) ? grid->FieldText(field, row) : QStringLiteral("(no field %1)").arg(field);
}

// A data row's stored number of the field; NaN for a field the grid lacks.
inline double CellNumberOf(const TDataGrid* grid, const QString& field, int row)
{
    return GridHasField(grid, field) ? grid->FieldValue(field, row).toDouble() : std::numeric_limits<double>::quiet_NaN();
}

// The first data row whose field reads text (trimmed); -1 when none does. A field the grid lacks
// fails the test, since -1 is also the answer a check of a vanished row expects.
inline int GridRowOf(const TDataGrid* grid, const QString& field, const QString& text)
{
    if (!GridHasField(grid, field)) {
        QTest::qFail(qPrintable(QStringLiteral("the grid %1 has no field %2").arg(grid->objectName(), field)), __FILE__, __LINE__);
        return -1;
    }
    for (int r = 1; r <= grid->RowCount(); ++r)
        if (grid->FieldText(field, r).trimmed() == text)
            return r;
    return -1;
}
