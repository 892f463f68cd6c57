#pragma once
// What the benchmark holds its rows to, and the figures its measures share.
#include <QVector>

namespace BenchTargets {

inline constexpr double kMaxMs = 100.0;
// What the clerk waits for a list, painted, the first time too.
inline constexpr double kMaxListMsSqlite = 50.0;
inline constexpr double kMaxListMsServer = 100.0;
inline constexpr double kMaxCheckMs = 100.0;
inline constexpr double kMaxScreenMs = 150.0; // the availability screen: a year of every room
inline constexpr double kMaxRatio = 2.0;
// The allocation calendar paints every room for 366 nights.
inline constexpr double kMaxCalendarMs = 150.0;
inline constexpr double kMaxSaveOverFloorMs = 5.0;
// Several desks at once: no save waits longer, and each desk saves at least this share of the mean.
inline constexpr double kMaxDeskSaveMs = 1000.0;
inline constexpr double kMinDeskShare = 0.5;
// A list's part before the paint: within twice its floor, or within this over it where that is
// the greater (a floor under 2 ms: room for the grid's own repaint); a long list read whole takes
// hundreds of ms, so it still fails.
inline constexpr double kSmallFloorAllowanceMs = 2.0;
// A shift report drawn with every row of its statements.
inline constexpr double kMaxReportMs = 1000.0;
// The accounting export of a month: its lines fetched and written to a new workbook.
inline constexpr double kMaxExportMs = 1000.0;
// A document or report drawn and written to a PDF file (a month's report at the most).
inline constexpr double kMaxPdfMs = 1000.0;
// A document or report drawn and its preview's first page shown.
inline constexpr double kMaxPreviewMs = 300.0;
// Start-up to the painted main window, the splash aside.
inline constexpr double kMaxStartUpMs = 500.0;
// Each wait of it a clerk meets: launch to the login painted, Return at the login to the main window.
inline constexpr double kMaxStartUpWaitMs = 300.0;
// A list's first open with the file out of the OS cache against its statements run so in the bare
// engine: within this times them, or within the list's warm target where that is the greater.
inline constexpr double kMaxColdOverFloor = 1.5;
// And beside that, whatever its floor, a cold first open within this on a hotel up to twice the size.
inline constexpr double kMaxColdMsSqlite = 150.0;
inline constexpr double kMaxColdMsServer = 300.0;
inline constexpr double kMaxColdBoundScale = 2.0;

} // namespace BenchTargets

namespace BenchStats {
inline double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int n = int(v.size());
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The nearest-rank percentile (0.95: the 95th).
inline double percentile(QVector<double> v, double at)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::clamp(int(std::ceil(at * v.size())) - 1, 0, int(v.size()) - 1)];
}

inline double p95(const QVector<double>& v)
{
    return percentile(v, 0.95);
}

} // namespace BenchStats
