#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

class TDataGrid;

// One sheet of a workbook: a bold header row, the rows, and an optional bold footer row.
// A number is written as a number (with its decimals and group separators when the column has
// Decimals, rounded to them half away from zero), a date or date-time as a date of the sheet ("dd/mm/yyyy", with the time when it has
// one), anything else as text; an empty value leaves its cell empty.
struct TSheetColumn {
    QString Header;
    int Decimals = -1; // >= 0: a number column, shown with these decimals
    int Width = 90;    // pixels, as on the screen
};

struct TSheet {
    QVector<TSheetColumn> Columns;
    QVector<QVector<QVariant>> Rows;
    QVector<QVariant> Footer; // empty: no footer row
};

// Writes the sheet as a new .xlsx workbook at path. An existing file is never replaced: the call
// fails with "The file <name> exists already." and leaves that file as it was. On failure error
// (when given) holds the reason and no file is left behind.
bool WriteWorkbook(const TSheet& sheet, const QString& path, QString* error = nullptr);
// The same sheet as a new comma-separated file (UTF-8, CRLF lines): the header line, the rows and
// the footer when there is one. Numbers are written plain ("1234.50", the column's decimals),
// dates as dd/mm/yyyy; a text beginning with "=", "+", "-", "@", a tab or a carriage return gets a
// leading apostrophe, so no spreadsheet runs it. An existing file is never replaced, as above.
bool WriteCsv(const TSheet& sheet, const QString& path, QString* error = nullptr);

// The grid's visible data columns with their stored values (not the texts shown) and the footer's
// sums and counts.
TSheet GridSheet(const TDataGrid& grid);

// The file name with every character a file name cannot hold ("/", "\", ":", "*", "?", quotes,
// "<", ">", "|") replaced by "-".
QString SafeFileName(const QString& name);
