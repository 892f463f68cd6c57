#pragma once
#include <QVector>

#include "DataGrid.h"
#include "ExplorerViews.h"

// The explorer grid's design and its thirteen column layouts. A layout starts from the design
// (left alignment, design widths) and sets what it names, so a view looks the same whichever view
// was shown before it; it runs while the grid's dataset is closed.

// Columns 1 to 11 of the explorer grid as designed: no field, left aligned, 90 pixels (column 3: 92).
QVector<TGridColumn> MainGridDesignColumns();
// The explorer grid's settings that no layout changes.
void SetupMainGridDesign(TDataGrid* grid);
// The columns a layout gives the explorer grid.
QVector<TGridColumn> ExplorerLayoutColumns(TExplorerLayout layout);
// Applies a layout to frmMainForm.grdMainGrid; the main window hands it to the lists and searches.
void ApplyExplorerLayout(TExplorerLayout layout);

void SetupReservationGridColumns();
void SetupReservationCityGridColumns();
void SetupCommissionGridColumns();
void SetupGuestGridColumns();
void SetupGuestsTodayGridColumns();
void SetupCreateBillGridColumns();
void SetupCheckOutGridColumns();
void SetupSundryBillGridColumns();
void SetupPayableGridColumns();
void SetupPaymentGridColumns();
void SetupSundryPaymentGridColumns();
void SetupPaymentAuditGridColumns();
void SetupQuoteGridColumns();
