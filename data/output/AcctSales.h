#pragma once
#include "DataGrid.h"

#include <QDateTime>
#include <QString>
#include <QVector>

struct TSheet;

// The paid sales of one accounting period for the outside accounting package: one row per charge
// line of the paid bills of a kind, in the package's sales-invoice column layout.
enum class TAcctKind { Debtor, Sundry };

// Grid columns: 1 the status, 2 to 19 the file's columns (placed by number: both totals show one
// field), then the hidden count of the keys a line names that no longer exist (its service, tax rate
// or guest).
constexpr int kAcctStatusColumn = 1;
constexpr int kAcctFirstTotalColumn = 8;
constexpr int kAcctLastTotalColumn = 19;
inline const QString kAcctMissingKeyField = QStringLiteral("AcctMissingKey");

QVector<TGridColumn> AcctSalesColumns(TAcctKind kind);

// Binds grid to ADOAcctDataSource on the lines of the period (month 1-12, year) of the kind's paid
// bills, ordered by line date and bill. A line whose service, tax rate or guest is gone is listed
// with that code empty. On a database error: the error dialog and an empty grid; false.
bool FetchAcctSales(TAcctKind kind, int month, int year, TDataGrid* grid);
// The sums of both total columns in the grid's footer.
void CalcAcctSalesFooter(TDataGrid* grid);

// "SalesInv_P<month>_<d><m><yyyy>_<hh><mm><s>" + ".xlsx" or ".csv".
QString AcctExportFileName(const QString& month, bool excel, const QDateTime& now);
// What the file holds: the grid's columns from "Period" on, its rows, no footer.
TSheet AcctExportSheet(const TDataGrid& grid);
// The rows of the grid whose codes are empty because their key no longer exists.
int AcctLinesWithoutKey(const TDataGrid& grid);
