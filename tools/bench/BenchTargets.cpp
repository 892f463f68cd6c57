// The targets each row of the benchmark is held to.
#include "Benchmark.h"
#include "BenchTargets.h"

#include <QStringList>
#include <algorithm>

using namespace BenchTargets;
using namespace BenchStats;

double StatementRatio(const TBenchResult& r)
{
    if (r.FloorMs <= 0)
        return 0;
    return (r.RowsMs > 0 ? r.RowsMs : r.OursMs) / r.FloorMs;
}

QString MissedTargets(const TBenchResult& r, bool sqlite)
{
    QStringList missed;
    if (!r.Problem.isEmpty())
        missed << r.Problem;
    const bool listOrSearch = r.Kind == QLatin1String("list") || r.Kind == QLatin1String("search");
    const bool quick = r.Kind == QLatin1String("quick search");
    const bool check = r.Kind == QLatin1String("check");
    const bool screen = r.Kind == QLatin1String("screen");
    const bool firstOpen = r.Kind == QLatin1String("first open");
    const bool morning = r.Kind == QLatin1String("morning");
    const double kindLimit = (listOrSearch || quick || firstOpen || morning) ? (sqlite ? kMaxListMsSqlite : kMaxListMsServer)
                         : check                 ? kMaxCheckMs
                         : r.Kind == QLatin1String("calendar") ? kMaxCalendarMs
                         : screen                ? kMaxScreenMs
                         : r.Kind == QLatin1String("report") ? kMaxReportMs
                         : r.Kind == QLatin1String("export") ? kMaxExportMs
                         : r.Kind == QLatin1String("pdf") ? kMaxPdfMs
                         : r.Kind == QLatin1String("preview") ? kMaxPreviewMs
                         : r.Kind == QLatin1String("start-up") ? kMaxStartUpMs
                                                 : kMaxMs;
    const double limit = r.TargetMs > 0 ? r.TargetMs : kindLimit;
    const bool bulk = r.Kind == QLatin1String("bulk");
    if (bulk && r.FloorMs > 0 && r.OursMs / r.FloorMs > kMaxRatio)
        missed << QStringLiteral("ratio %1 > %2").arg(r.OursMs / r.FloorMs, 0, 'f', 1).arg(kMaxRatio);
    // A document or report to PDF and an export are held by their p95: the clerk waits for one such
    // run at a time, and on a shared machine the slow one is not rare.
    const bool byP95 = r.Kind == QLatin1String("pdf") || r.Kind == QLatin1String("export");
    if (byP95 && std::max(r.P95Ms, r.OursMs) > limit)
        missed << QStringLiteral("p95 %1 ms > %2").arg(std::max(r.P95Ms, r.OursMs), 0, 'f', 1).arg(limit);
    else if (!byP95 && r.Kind != QLatin1String("number") && !bulk && r.OursMs > limit)
        missed << QStringLiteral("%1 ms > %2").arg(r.OursMs, 0, 'f', 1).arg(limit);
    const bool editor = r.Kind == QLatin1String("form") || r.Kind == QLatin1String("calendar");
    if ((listOrSearch || quick || editor) && r.FirstMs > limit)
        missed << QStringLiteral("first %1 ms > %2").arg(r.FirstMs, 0, 'f', 1).arg(limit);
    // A list's first open with the file out of the OS cache is held to its statements run so in the
    // bare engine, so a slower statement still fails; an editor, or a list without that floor, to its limit.
    const bool coldFloor = firstOpen && r.TargetMs <= 0 && r.ColdFloorMs > 0;
    if (coldFloor && r.ColdMs > kMaxColdOverFloor * r.ColdFloorMs)
        missed << QStringLiteral("cold %1 ms > %2 x its floor %3 ms").arg(r.ColdMs, 0, 'f', 1).arg(kMaxColdOverFloor).arg(r.ColdFloorMs, 0, 'f', 1);
    else if (firstOpen && !coldFloor && r.ColdMs > limit)
        missed << QStringLiteral("cold %1 ms > %2").arg(r.ColdMs, 0, 'f', 1).arg(limit);
    // The program's own part of a list against its statements; the paint has its limit above.
    // Under a millisecond of floor twice is noise: an allowance of a millisecond instead.
    const double own = r.RowsMs > 0 ? r.RowsMs : r.OursMs;
    if ((listOrSearch || quick) && r.FloorMs > 0 && r.FloorMs < kSmallFloorMs) {
        if (own - r.FloorMs > kSmallFloorAllowanceMs)
            missed << QStringLiteral("%1 ms over a floor under 1 ms > %2").arg(own - r.FloorMs, 0, 'f', 2).arg(kSmallFloorAllowanceMs);
    } else if ((listOrSearch || quick) && StatementRatio(r) > kMaxRatio) {
        missed << QStringLiteral("ratio %1 > %2").arg(StatementRatio(r), 0, 'f', 1).arg(kMaxRatio);
    }
    if (r.Kind == QLatin1String("desks")) {
        if (r.P99Ms > kMaxMs)
            missed << QStringLiteral("p99 %1 ms > %2").arg(r.P99Ms, 0, 'f', 1).arg(kMaxMs);
        if (r.Errors > 0)
            missed << QStringLiteral("%1 errors").arg(r.Errors);
        if (r.Duplicates > 0)
            missed << QStringLiteral("%1 numbers drawn twice").arg(r.Duplicates);
        if (r.Rows == 0)
            missed << QStringLiteral("no save");
        if (r.Overlap < kMinDeskOverlap)
            missed << QStringLiteral("desks at once %1 % of the run < %2 %").arg(r.Overlap * 100, 0, 'f', 0).arg(kMinDeskOverlap * 100, 0, 'f', 0);
        if (r.MaxMs > kMaxDeskSaveMs)
            missed << QStringLiteral("a save of %1 ms > %2").arg(r.MaxMs, 0, 'f', 0).arg(kMaxDeskSaveMs);
        // A desk kept waiting while the others save is no desk at once either.
        if (!r.DeskSaves.isEmpty()) {
            const double mean = std::accumulate(r.DeskSaves.cbegin(), r.DeskSaves.cend(), 0.0) / r.DeskSaves.size();
            const int fewest = *std::min_element(r.DeskSaves.cbegin(), r.DeskSaves.cend());
            if (fewest < kMinDeskShare * mean)
                missed << QStringLiteral("a desk's %1 saves < %2 of the mean %3").arg(fewest).arg(kMinDeskShare).arg(mean, 0, 'f', 0);
        }
    }
    if (sqlite && r.Kind == QLatin1String("save") && r.OursMs - r.FloorMs > kMaxSaveOverFloorMs)
        missed << QStringLiteral("%1 ms over the floor > %2").arg(r.OursMs - r.FloorMs, 0, 'f', 1).arg(kMaxSaveOverFloorMs);
    return missed.join(QStringLiteral("; "));
}
