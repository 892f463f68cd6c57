// The benchmark's table and its JSON.
#include "Benchmark.h"
#include "BenchTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

using namespace BenchTargets;
using namespace BenchStats;

// Gives one entry per open, in MB of 1 << 20 bytes, joined by commas. A negative count reads
// "none", and so does an empty list, so a caller can't tell these two apart in the text.
QString WarmUpReadText(const QVector<qint64>& bytes)
{
    QStringList each;
    // Two decimals are kept just for counts above zero and below one MB, which would otherwise
    // round to 0 or 1: 524288 gives "0.50", 3145728 gives "3" and a plain 0 gives "0".
    for (qint64 b : bytes)
        each << (b < 0 ? QStringLiteral("none") : QString::number(double(b) / (1 << 20), 'f', b > 0 && b < (1 << 20) ? 2 : 0));
    return each.isEmpty() ? QStringLiteral("none") : each.join(QStringLiteral(", "));
}

namespace {

// Keeps the raw byte counts, so a negative one stays negative here where WarmUpReadText would
// write "none".
QJsonArray jsonBytes(const QVector<qint64>& bytes)
{
    QJsonArray a;
    for (qint64 b : bytes)
        a.append(b);
    return a;
}

// A first open's cold pairs, [ours, floor] each in the order run; none without its floors.
QJsonArray jsonColdPairs(const TBenchResult& r)
{
    QJsonArray a;
    // The floors are read with the index of the cold runs, so lists of unequal length give an
    // empty array rather than a read past the end of the shorter one.
    if (r.ColdFloorRuns.size() == r.ColdRuns.size())
        for (int i = 0; i < r.ColdRuns.size(); ++i)
            a.append(QJsonArray{r.ColdRuns[i], r.ColdFloorRuns[i]});
    return a;
}

} // namespace

// Builds the text in separate passes over the results: the table, the count of operations that
// meet their targets, a line for first opens, then a line for desks. The extra lines therefore
// stay below the table, grouped by kind, whatever order the results came in.
QString FormatResults(const QString& backend, const QVector<TBenchResult>& results)
{
    // The case of the name doesn't matter. The flag is handed to MissedTargets, Verdict and
    // JudgedColdPair, so it takes part in how each result is judged.
    const bool sqlite = backend.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    // Starts at the length of the heading "operation", so the column is never narrower than its
    // heading; a longest name of 14 characters widens it to 14.
    int width = 9;
    for (const TBenchResult& r : results)
        width = std::max(width, int(r.Operation.size()));
    QString out = QStringLiteral("Backend: %1\n").arg(backend);
    // A negative width pads on the right, which sets the names to the left and the numbers to the
    // right. The widths here must stay equal to those in the row format below, or headings and
    // figures drift apart.
    out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11\n")
               .arg(QStringLiteral("operation"), -width)
               .arg(QStringLiteral("rows"), 7)
               .arg(QStringLiteral("found"), 7)
               .arg(QStringLiteral("first ms"), 9)
               .arg(QStringLiteral("ours ms"), 9)
               .arg(QStringLiteral("rows ms"), 9)
               .arg(QStringLiteral("p95 ms"), 9)
               .arg(QStringLiteral("max ms"), 9)
               .arg(QStringLiteral("floor ms"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("targets"));
    int missed = 0;
    for (const TBenchResult& r : results) {
        const QString miss = MissedTargets(r, sqlite);
        // Adds 0 or 1, so an operation that misses several targets still counts once. With 10
        // results and 3 such operations the summary reads "7 of 10".
        missed += !miss.isEmpty();
        const QString verdict = Verdict(r, sqlite);
        out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11\n")
                   .arg(r.Operation, -width)
                   .arg(r.Rows, 7)
                   .arg(r.Found, 7)
                   .arg(r.FirstMs, 9, 'f', 2)
                   .arg(r.OursMs, 9, 'f', 2)
                   .arg(r.RowsMs, 9, 'f', 2)
                   .arg(r.P95Ms, 9, 'f', 2)
                   .arg(r.MaxMs, 9, 'f', 2)
                   .arg(r.FloorMs, 9, 'f', 2)
                   .arg(StatementRatio(r), 6, 'f', 2)
                   .arg(verdict);
    }
    out += QStringLiteral("%1 of %2 operations meet their targets.\n").arg(results.size() - missed).arg(results.size());
    // A first open with no cold time gets a line only if it has warm-up counts. One with a cold
    // time gets its cold runs first and the warm-up counts after them.
    for (const TBenchResult& r : results)
        if (r.Kind == QLatin1String("first open") && r.ColdMs <= 0 && !r.WarmUpBytes.isEmpty())
            out += QStringLiteral("%1: the warm-up's MB read by each open %2\n").arg(r.Operation, WarmUpReadText(r.WarmUpBytes));
        else if (r.Kind == QLatin1String("first open") && r.ColdMs > 0) {
            // Two empty lists also have equal sizes, so the test for emptiness is what sends a
            // result without floors to the plain list of cold runs below.
            if (!r.ColdFloorRuns.isEmpty() && r.ColdFloorRuns.size() == r.ColdRuns.size()) {
                // Each cold run and its statements so in the bare engine, side by side, in the order run.
                QStringList pairs;
                for (int i = 0; i < r.ColdRuns.size(); ++i)
                    pairs << QStringLiteral("%1/%2").arg(r.ColdRuns[i], 0, 'f', 1).arg(r.ColdFloorRuns[i], 0, 'f', 1);
                // The ratio is taken within the one pair that JudgedColdPair returns, so
                // 300.0/150.0 prints as 2.00 x.
                const TColdPair judged = JudgedColdPair(r, sqlite);
                out += QStringLiteral("%1: cold pairs (ours/floor ms): %2; judged on %3/%4, %5 x")
                           .arg(r.Operation, pairs.join(QStringLiteral(", ")))
                           .arg(judged.Ms, 0, 'f', 1)
                           .arg(judged.FloorMs, 0, 'f', 1)
                           .arg(judged.Ms / judged.FloorMs, 0, 'f', 2);
            } else {
                QStringList each;
                for (double ms : r.ColdRuns)
                    each << QString::number(ms, 'f', 1);
                out += QStringLiteral("%1: %2 ms with the database file out of the OS cache (median of %3)")
                           .arg(r.Operation)
                           .arg(r.ColdMs, 0, 'f', 1)
                           .arg(each.join(QStringLiteral(", ")));
            }
            // Both branches above leave their line open; this ends it with the line break, so it
            // has to run after either of them.
            out += QStringLiteral("; the warm-up's MB read by each open: cold (held) %1, warm %2\n")
                       .arg(WarmUpReadText(r.ColdWarmUpBytes), WarmUpReadText(r.WarmUpBytes));
        }
    for (const TBenchResult& r : results)
        if (r.Kind == QLatin1String("desks")) {
            QStringList each;
            for (int n : r.DeskSaves)
                each << QString::number(n);
            // For this kind Rows holds the saves, Found the number of desks and OursMs the median.
            // Overlap is a fraction and OverlapMs is in milliseconds, so 0.85 prints as 85 % and
            // 12500 as 12.5 s. Each arg call fills the lowest marker left, so the calls must
            // follow the order of the numbers.
            out += QStringLiteral("%1: %2 saves by %3 desks, median %4 ms, p99 %5 ms, max %6 ms, %7 errors, %8 numbers drawn twice; "
                                  "all saving at once for %9 s (%10 % of the run): %11 saves a second, by desk %12\n")
                       .arg(r.Operation).arg(r.Rows).arg(r.Found)
                       .arg(r.OursMs, 0, 'f', 1).arg(r.P99Ms, 0, 'f', 1).arg(r.MaxMs, 0, 'f', 1)
                       .arg(r.Errors).arg(r.Duplicates)
                       .arg(r.OverlapMs / 1000.0, 0, 'f', 1).arg(r.Overlap * 100, 0, 'f', 0).arg(r.PerSecond, 0, 'f', 1)
                       .arg(each.join(QLatin1Char('/')));
        }
    return out;
}

// Writes the same results as FormatResults but with unrounded numbers. Each operation gets the
// full set of keys whatever its kind, so a reader must look at "kind" to know which of them
// matter. The load and the two memory figures are passed through as given.
QByteArray ResultsJson(const QString& backend, const QVector<TBenchResult>& results, const QString& load, double residentMb,
                       double anonymousMb)
{
    // Must stay the same test as in FormatResults, or the table and the JSON could give different
    // verdicts for one run.
    const bool sqlite = backend.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    QJsonArray ops;
    for (const TBenchResult& r : results) {
        // "ratio" comes from StatementRatio, while "paintedRatio" divides the whole OursMs by the
        // floor: 30 ms over 12 ms gives 2.5. Without a floor it is 0, which avoids a division by
        // zero and means there was nothing to compare with. JudgedColdPair is called here for
        // results of every kind, so it has to accept those without cold runs.
        ops.append(QJsonObject{{"operation", r.Operation},
                               {"kind", r.Kind},
                               {"rows", r.Rows},
                               {"found", r.Found},
                               {"floorRows", r.FloorRows},
                               {"statements", r.Statements},
                               {"oursMs", r.OursMs},
                               {"firstMs", r.FirstMs},
                               {"firstReadBytes", r.FirstReadBytes},
                               {"firstJudgedCold", FirstRunJudgedCold(r)},
                               {"p95Ms", r.P95Ms},
                               {"maxMs", r.MaxMs},
                               {"rowsMs", r.RowsMs},
                               {"floorMs", r.FloorMs},
                               {"ratio", StatementRatio(r)},
                               {"paintedRatio", r.FloorMs > 0 ? r.OursMs / r.FloorMs : 0.0},
                               {"coldMs", r.ColdMs},
                               {"coldFloorMs", r.ColdFloorMs},
                               {"coldPairs", jsonColdPairs(r)},
                               {"coldJudgedMs", JudgedColdPair(r, sqlite).Ms},
                               {"coldJudgedFloorMs", JudgedColdPair(r, sqlite).FloorMs},
                               {"p99Ms", r.P99Ms},
                               {"perSecond", r.PerSecond},
                               {"overlap", r.Overlap},
                               {"overlapMs", r.OverlapMs},
                               {"errors", r.Errors},
                               {"duplicates", r.Duplicates},
                               {"missed", MissedTargets(r, sqlite)},
                               {"verdict", Verdict(r, sqlite)},
                               {"warmUpBytes", jsonBytes(r.WarmUpBytes)},
                               {"coldWarmUpBytes", jsonBytes(r.ColdWarmUpBytes)},
                               {"problem", r.Problem}});
    }
    // The date is local time and carries no offset. QJsonObject keeps its keys sorted, so the
    // output doesn't follow the order written here.
    return QJsonDocument(QJsonObject{{"backend", backend},
                                     {"date", QDateTime::currentDateTime().toString(Qt::ISODate)},
                                     {"load", load},
                                     {"residentMB", residentMb},
                                     {"anonymousMB", anonymousMb},
                                     {"operations", ops}})
        .toJson();
}
