#pragma once
// A grid's footers read by the field their column shows, as the program reads them. The grid's own
// FooterValue answers 0 for a field it lacks, as for an empty sum; these answer what no check takes
// for the figure it expects, so a field gone from the layout fails the check.
#include "DataGrid.h"

#include <QStringList>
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

// The fields of the columns that show a footer, left to right.
inline QStringList FootedFields(const TDataGrid* grid)
{
    QStringList fields;
    for (int c = 1; c <= grid->Columns().size(); ++c)
        if (!grid->FooterText(c).isEmpty())
            fields << grid->Columns()[c - 1].Field;
    return fields;
}
