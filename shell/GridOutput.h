#pragma once
#include <QDate>
#include <QString>
#include <QTime>

class TfrmMainForm;

// The explorer grid on paper, in a workbook and searched, for the main window's "&Print", "Print grid",
// "&Print Query Report", "Export grid display to Excel" and "Search the grid".

// Prints the shown grid through the print preview (`prdMainGrid`), titled with the view, the search
// option and the search values; does nothing while no grid is shown.
void prtMainGridClick();

// Writes the grid to a new workbook in the parameters' export folder and says where; an existing
// file of that name is left as it is.
void ExportMainGridToExcel();

// The grid's find dialog ("Search the grid display") on the shown grid; nothing while no grid is shown.
void SearchMainGrid();

// The workbook's file name for an export at this date and time: view, option, day, month and year
// without leading zeros, hour and minute with two digits and the second without one, ".xlsx".
QString MainGridExportFileName(const QDate& date, const QTime& time);

// Connects the main window's print, export and search items.
void ConnectGridOutput(TfrmMainForm* form);
