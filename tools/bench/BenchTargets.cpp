// The targets each row of the benchmark is held to.
#include "Benchmark.h"
#include "BenchTargets.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

using namespace BenchTargets;
using namespace BenchStats;

double StatementRatio(const TBenchResult& r)
{
    if (r.FloorMs <= 0)
        return 0;
    return (r.RowsMs > 0 ? r.RowsMs : r.OursMs) / r.FloorMs;
}

namespace {

// The limit of a row's kind on a backend.
double kindLimit(const TBenchResult& r, bool sqlite)
{
    const bool list = r.Kind == QLatin1String("list") || r.Kind == QLatin1String("search") || r.Kind == QLatin1String("quick search")
                   || r.Kind == QLatin1String("first open") || r.Kind == QLatin1String("morning");
    return list                                   ? (sqlite ? kMaxListMsSqlite : kMaxListMsServer)
         : r.Kind == QLatin1String("check")       ? kMaxCheckMs
         : r.Kind == QLatin1String("calendar")    ? kMaxCalendarMs
         : r.Kind == QLatin1String("screen")      ? kMaxScreenMs
         : r.Kind == QLatin1String("report")      ? kMaxReportMs
         : r.Kind == QLatin1String("export")      ? kMaxExportMs
         : r.Kind == QLatin1String("pdf")         ? kMaxPdfMs
         : r.Kind == QLatin1String("preview")     ? kMaxPreviewMs
         : r.Kind == QLatin1String("start-up")    ? kMaxStartUpMs
                                                  : kMaxMs;
}

// A row's own target where it has one, else its kind's.
double rowLimit(const TBenchResult& r, bool sqlite)
{
    return r.TargetMs > 0 ? r.TargetMs : kindLimit(r, sqlite);
}

// A list's cold first open beside its statements run cold in the bare engine: held within the
// greater of 1.5x that floor and the list's warm target. The floor replays the program's own
// statements, so a statement that comes to read more raises it alike: only the program's own part
// fails here, and a statement that lost its index fails the plan check (BenchPlans). A list whose
// building alone costs more than 1.5x a small floor is held as a warm one is.
struct TColdBound {
    bool ByFloor = false; // the floor's 1.5x is the greater
    double Ms = 0;        // 0: the row has no such bound
};

TColdBound coldBound(const TBenchResult& r, bool sqlite, double floorMs)
{
    if (r.Kind != QLatin1String("first open") || r.TargetMs > 0 || floorMs <= 0)
        return {};
    const double byFloor = kMaxColdOverFloor * floorMs;
    const double target = kindLimit(r, sqlite);
    return {byFloor >= target, std::max(byFloor, target)};
}

// A cold run's bound whatever its floor; 0: none (a hotel more than twice the size).
double absoluteColdMs(bool sqlite, double scale)
{
    return scale > kMaxColdBoundScale ? 0 : sqlite ? kMaxColdMsSqlite : kMaxColdMsServer;
}

double absoluteColdBound(const TBenchResult& r, bool sqlite)
{
    return r.Kind == QLatin1String("first open") ? absoluteColdMs(sqlite, r.Scale) : 0;
}

// The rows whose first run in the benchmark's process is held as well as their median.
bool heldByFirstRun(const TBenchResult& r)
{
    return r.Kind == QLatin1String("list") || r.Kind == QLatin1String("search") || r.Kind == QLatin1String("quick search")
        || r.Kind == QLatin1String("form") || r.Kind == QLatin1String("calendar");
}

// A first run that read from the disk waited on the pages an idle machine paged out: held as a cold
// first open is, by the absolute cold bound up to twice the size, beyond it by 1.5x its floor (a
// warm floor, so no more than a cold one would allow), and never under its warm target.
struct TFirstRunBound {
    double Ms = 0;  // 0: judged by its warm target
    QString Named;  // as a miss names it
};

TFirstRunBound firstRunColdBound(const TBenchResult& r, bool sqlite)
{
    if (!FirstRunJudgedCold(r))
        return {};
    const double limit = rowLimit(r, sqlite);
    const double absolute = absoluteColdMs(sqlite, r.Scale);
    if (absolute >= limit)
        return {absolute, QStringLiteral("the cold bound %1 ms").arg(absolute)};
    const double byFloor = kMaxColdOverFloor * r.FloorMs;
    if (absolute <= 0 && byFloor > limit)
        return {byFloor, QStringLiteral("%1 x its floor %2 ms").arg(kMaxColdOverFloor).arg(r.FloorMs, 0, 'f', 1)};
    return {limit, QStringLiteral("the warm target %1 ms").arg(limit)};
}

QString firstRunReadText(const TBenchResult& r)
{
    const qint64 b = r.FirstReadBytes;
    const QString read = b >= (1 << 20) ? QStringLiteral("%1 MB").arg(double(b) / (1 << 20), 0, 'f', 1)
                                        : QStringLiteral("%1 KB").arg((b + 1023) / 1024);
    return QStringLiteral("first run read %1 from disk: judged cold, %2 ms").arg(read).arg(r.FirstMs, 0, 'f', 1);
}

// The least a cold run with this floor is held to: its floor's bound or its limit, and the absolute one.
double coldLimit(const TBenchResult& r, bool sqlite, double floorMs)
{
    const TColdBound byFloor = coldBound(r, sqlite, floorMs);
    const double limit = byFloor.Ms > 0 ? byFloor.Ms : rowLimit(r, sqlite);
    const double absolute = absoluteColdBound(r, sqlite);
    return absolute > 0 ? std::min(limit, absolute) : limit;
}

} // namespace

bool FirstRunJudgedCold(const TBenchResult& r)
{
    return r.FirstReadBytes > 0 && heldByFirstRun(r);
}

TColdPair JudgedColdPair(const TBenchResult& r, bool sqlite)
{
    const int n = int(r.ColdRuns.size());
    if (n == 0 || n != r.ColdFloorRuns.size())
        return {r.ColdMs, r.ColdFloorMs};
    // Each pair by its run against the bound its own floor gives; of an even count, the worse middle.
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto share = [&](int i) { return r.ColdRuns[i] / coldLimit(r, sqlite, r.ColdFloorRuns[i]); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return share(a) < share(b); });
    const int at = order[n / 2];
    return {r.ColdRuns[at], r.ColdFloorRuns[at]};
}

QString MissedTargets(const TBenchResult& r, bool sqlite)
{
    QStringList missed;
    if (!r.Problem.isEmpty())
        missed << r.Problem;
    const bool listOrSearch = r.Kind == QLatin1String("list") || r.Kind == QLatin1String("search");
    const bool quick = r.Kind == QLatin1String("quick search");
    const bool firstOpen = r.Kind == QLatin1String("first open");
    const double limit = rowLimit(r, sqlite);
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
    const TFirstRunBound firstCold = firstRunColdBound(r, sqlite);
    if (firstCold.Ms > 0 && r.FirstMs > firstCold.Ms)
        missed << firstRunReadText(r) + QStringLiteral(" > ") + firstCold.Named;
    else if (firstCold.Ms <= 0 && heldByFirstRun(r) && r.FirstMs > limit)
        missed << QStringLiteral("first %1 ms > %2").arg(r.FirstMs, 0, 'f', 1).arg(limit);
    // A list's first open with the file out of the OS cache is held by its statements run so in the
    // bare engine (coldBound); an editor, or a list without that floor, to its limit. Its median pair
    // counts: each pair ran side by side, so a load slowed both of its runs or neither.
    const TColdPair judged = JudgedColdPair(r, sqlite);
    const TColdBound cold = coldBound(r, sqlite, judged.FloorMs);
    const bool coldFloor = cold.Ms > 0;
    if (coldFloor && judged.Ms > cold.Ms && cold.ByFloor)
        missed << QStringLiteral("cold %1 ms > %2 x its floor %3 ms").arg(judged.Ms, 0, 'f', 1).arg(kMaxColdOverFloor).arg(judged.FloorMs, 0, 'f', 1);
    else if (coldFloor && judged.Ms > cold.Ms)
        missed << QStringLiteral("cold %1 ms > the warm target %2 ms, above %3 x its floor %4 ms")
                      .arg(judged.Ms, 0, 'f', 1).arg(cold.Ms).arg(kMaxColdOverFloor).arg(judged.FloorMs, 0, 'f', 1);
    else if (firstOpen && !coldFloor && judged.Ms > limit)
        missed << QStringLiteral("cold %1 ms > %2").arg(judged.Ms, 0, 'f', 1).arg(limit);
    // And whatever its floor, the absolute bound, where the one above was not already the smaller.
    const double absolute = absoluteColdBound(r, sqlite);
    if (absolute > 0 && judged.Ms > absolute && (coldFloor ? cold.Ms : limit) > absolute)
        missed << QStringLiteral("cold %1 ms > the cold bound %2 ms").arg(judged.Ms, 0, 'f', 1).arg(absolute);
    // The program's own part of a list against its statements; the paint has its limit above.
    // Within twice the floor, or a grid's repaint over it where that is the greater: on a small
    // floor twice is noise.
    const double own = r.RowsMs > 0 ? r.RowsMs : r.OursMs;
    const double allowanceFrom = kSmallFloorAllowanceMs / (kMaxRatio - 1); // the floor where the two meet
    if ((listOrSearch || quick) && r.FloorMs > 0 && r.FloorMs < allowanceFrom) {
        if (own - r.FloorMs > kSmallFloorAllowanceMs)
            missed << QStringLiteral("%1 ms over a floor under %2 ms > %3").arg(own - r.FloorMs, 0, 'f', 2).arg(allowanceFrom).arg(kSmallFloorAllowanceMs);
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

QString Verdict(const TBenchResult& r, bool sqlite)
{
    const QString missed = MissedTargets(r, sqlite);
    if (!missed.isEmpty())
        return missed;
    if (FirstRunJudgedCold(r))
        return QStringLiteral("held, %1 within %2 ms").arg(firstRunReadText(r)).arg(firstRunColdBound(r, sqlite).Ms);
    const TColdPair judged = JudgedColdPair(r, sqlite);
    const TColdBound cold = coldBound(r, sqlite, judged.FloorMs);
    if (cold.Ms <= 0 || judged.Ms <= 0)
        return QStringLiteral("held");
    return cold.ByFloor ? QStringLiteral("held, cold within %1x its floor").arg(kMaxColdOverFloor)
                        : QStringLiteral("held, cold within the warm target %1 ms").arg(cold.Ms);
}
