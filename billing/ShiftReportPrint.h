#pragma once

class TCanvas;
class QWidget;

// The six shift reports on landscape paper, drawn by their line counter: a page heading (the
// organisation, the report with its period, shift time, date and page number, the column
// headings under a rule), one row per line from line 10, a new page with its heading when line 48
// is reached, and the report's totals two lines under the rows.
constexpr int kShiftReportFirstLine = 10, kShiftReportLastLine = 48;
constexpr double kShiftReportPaperWidth = 11.69, kShiftReportPaperHeight = 8.27;

// The rows of the report drawn last (its first statement's).
extern int ShiftReportCount;

// Draws the report ShiftReportName for the chosen shift window onto canvas; any other name draws
// nothing.
void DrawShiftReport(TCanvas& canvas);

// The output choice, then the report. True when it was drawn.
bool PrintShiftReport(QWidget* owner);

// What a reservation's room is worth over its stay for the forecast: per night the adult rate for
// each adult and the child rate for each child, a count of 0 taking its rate once.
double ForecastRoomValue(int nights, double adultRate, int adults, double childRate, int children);
