#pragma once
#include <QDate>
#include <QString>

// The shift reports: which report, the shift window the supervisor chose, its checks and the
// report statements. The shift management form sets the selection; the statements and the
// printouts read it.

extern QString ShiftReportName;           // the chosen report, as its tree node reads
extern QDate ShiftStartDate, ShiftEndDate; // whole days
extern QString ShiftStartTime, ShiftEndTime; // hour and minute texts such as "08:00"; "24:00" ends the day
extern bool ShiftOverMidnight;             // the dates are one day apart
extern bool ShiftReportValid;

// The six reports in the order the tree offers them.
extern const QString ShiftCashSummary, ShiftPaymentReversals, ShiftReversedCharges, ShiftGuestsInHouse,
    ShiftDetailCharges, ShiftReservationForecast;

// The first failing check of a selection, and the control to put right.
struct TShiftCheck {
    enum TFocus { None, Report, StartDate, StartTime };
    TFocus Focus = None;
    QString Message; // empty: the selection passes
};
TShiftCheck FirstFailedShiftCheck(const QString& report, const QDate& start, const QDate& end, const QString& startTime,
                                  const QString& endTime);

// The statements read a shift as one half-open window: from the start date at its start time up to,
// not including, the end date at its end time, so a posting at the minute one shift ends and the
// next begins counts in exactly one.
// Each runs once in a read transaction and leaves its query open on its rows (false after an
// error, shown with its prefix); the per-user cash and the charges run on QNQuery, the cash
// totals on QNQuery2.
bool FetchShiftCashByUser();
bool FetchShiftCashTotals();
bool FetchOverlapShiftCashByUser();
bool FetchOverlapShiftCashTotals();
bool FetchReversedPayments();
// The payments refunded inside the window (from the start date and time up to, not including, the
// end date and time; by the refund's time), with their guest and the login that refunded them; on
// QNQuery2.
bool FetchRefundedPayments();
bool FetchReversedBillCharges();
bool FetchGuestsInHouse();
bool FetchShiftCharges();
bool FetchOverlapShiftCharges();
bool FetchReservationForecast();
