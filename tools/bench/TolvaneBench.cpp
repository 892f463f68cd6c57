// Fills a database with five years of made-up front-office data (--generate) and times the
// program's own procedures on it against the bare statements (--run). Not part of a desk's set-up.
#include "BenchData.h"
#include "Benchmark.h"

#include "Connection.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "ExplorerViews.h"
#include "Schema.h"
#include "Update14.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace {

// Built on the first call and shared from then on. The stream keeps its own buffer, so callers
// flush before long work or before text on the other stream, or lines would show late and out of
// order.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

// What one local-time value costs here: without TZ the C library looks the zone up each time.
double localTimeMicros()
{
    // The dates walk through a year, so winter and summer offsets are both asked for. The total is
    // divided down to microseconds a call: 30,000,000 ns is 30,000 us, over 20,000 calls 1.5 us.
    constexpr int n = 20000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        (void)QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(10, 0)).offsetFromUtc(); // a library call: kept
    return double(t.nsecsElapsed()) / 1e3 / n;
}

// The database a server's pairs name, created (UTF-8) when the server has none of that name; with
// fresh, a benchmark database of that name is dropped first.
void createServerDatabase(const QString& pairs, bool fresh)
{
    TDataLink link = ParseConnectionPairs(pairs);
    // DROP and CREATE DATABASE take no bound parameter for the name, so it is pasted in unquoted
    // and has to be a plain identifier. Capitals are refused because PostgreSQL folds an unquoted
    // name to lower case, while the look-up in pg_database compares it exactly. One letter plus up
    // to 62 more characters keeps within the server's 63-byte limit.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    if (!plain.match(link.InitialCatalog).hasMatch())
        throw EDatabaseError(QStringLiteral("The database name %1 must be lower-case letters, digits and underscores.").arg(link.InitialCatalog));
    const QString name = link.InitialCatalog;
    // The work goes through the postgres database: the named one may not exist yet, and a server
    // will not drop the database a session is connected to.
    link.InitialCatalog = QStringLiteral("postgres");
    TADOConnection maint;
    maint.ConnectionString = FormatConnectionPairs(link);
    maint.Open();
    TADOQuery q(&maint);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM pg_database WHERE datname = :PName"));
    q.Parameters.ParamByName(QStringLiteral("PName")).Value = name;
    // The drop has to come before the query is opened: the count is then 0 for a dropped database,
    // and the CREATE below makes it anew. Without fresh, an existing database gives 1 and is kept
    // with its contents.
    if (fresh) {
        // Only a database meant for this: a desk's own is never dropped by a mistyped name.
        if (!name.contains(QLatin1String("bench")))
            throw EDatabaseError(QStringLiteral("--fresh drops only a database whose name holds \"bench\", not %1.").arg(name));
        maint.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    }
    q.Open();
    // PostgreSQL accepts an encoding or locale other than the template's only from template0, so
    // the template is named along with them.
    if (q.FieldByName(QStringLiteral("n")).AsInteger() == 0)
        maint.Execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0").arg(name));
}

// The server's buffer pool and whether it lies in huge pages: without them every new desk's
// connection faults the pool's pages in 4 kB at a time, which its first lists pay for.
QString serverMemory(const QString& pairs)
{
    TADOConnection conn;
    conn.ConnectionString = pairs;
    conn.Open();
    TADOQuery q(&conn);
    QStringList said;
    // One query object serves both settings, closed before the next text is set. The answers are
    // joined as in "shared_buffers 1GB, huge_pages on".
    for (const char* setting : {"shared_buffers", "huge_pages"}) {
        q.SetSQL(QStringLiteral("SELECT current_setting('%1') AS v").arg(QLatin1String(setting)));
        q.Open();
        said << QLatin1String(setting) + QLatin1Char(' ') + q.FieldByName(QStringLiteral("v")).AsString();
        q.Close();
    }
    return said.join(QStringLiteral(", "));
}

// Creates the database if need be, provisions it if it has no program tables, then fills it.
// Returns 0 when filled and 1 when it holds other data; a database error passes through to main,
// which returns 2.
int generate(const QString& pairs, bool server, bool fresh, const TGenerateOptions& o)
{
    if (server)
        createServerDatabase(pairs, fresh);
    TADOConnection conn;
    conn.ConnectionString = pairs;
    // A missing SQLite file may be created on opening. A server's database was already made by
    // createServerDatabase, so the flag stays off there.
    conn.CreateDatabaseFile = !server;
    conn.Open();
    if (!HasProgramTables(conn)) {
        out() << "Provisioning an empty database at version 1.4.\n";
        out().flush();
        CreateBaseSchema(conn);
        TADOQuery update(&conn);
        ApplyUpdate14(conn, update);
    }
    // Asked after provisioning, so the program's tables are there to be looked at, and before the
    // first generated row is written.
    if (const QString why = DataOfItsOwn(conn); !why.isEmpty()) {
        err() << "The database holds data of its own (" << why << "): nothing was written.\n";
        return 1;
    }
    QElapsedTimer t;
    t.start();
    QString shown;
    // The carriage return redraws one line for each table. The line break comes when done reaches
    // total, so the next table starts a line of its own and the finished one stays readable.
    const TGenerateCounts c = GenerateDatabase(conn, o, [&](const QString& table, int done, int total) {
        err() << '\r' << QStringLiteral("%1 %2 / %3").arg(table, -16).arg(done, 7).arg(total, 7);
        if (done >= total)
            err() << '\n';
        err().flush();
    });
    out() << QStringLiteral("Generated in %1 s: %2 guests, %3 reservations, %4 room allocations, %5 bills, %6 bill lines, "
                            "%7 payments, %8 audit rows, %9 quotations.\n")
                 .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                 .arg(c.Guests).arg(c.Reservations).arg(c.Allocations).arg(c.Bills).arg(c.BillLines).arg(c.Payments)
                 .arg(c.AuditRows).arg(c.Quotes);
    return 0;
}

// Gathers rows from four sources into one list: the operations timed in this process, the
// start-up, the first opens and the mornings. Prints them as one table and, if asked, writes them
// as JSON. Returns 0, or 2 when the JSON file cannot be opened.
int run(const QString& pairs, bool server, const TBenchOptions& o, const QString& jsonFile, bool holdWarmUp, double scale)
{
    const QString backend = server ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
    const QString loadBefore = loadAverage();
    QVector<TBenchResult> results;
    {
        // The block ends the benchmark object's life before the start-up measurements below begin.
        TBenchmark bench(pairs);
        results = bench.Run(o, [](const QString& op) {
            // Cut and padded to 70 characters, so a short name wipes out the longer one drawn
            // before it on the same line.
            err() << '\r' << QStringLiteral("%1").arg(op.left(70), -70);
            err().flush();
        });
    }
    err() << '\n';
    // A new process each time, as a clerk starts the program.
    TStartUpFigures startUp;
    // The names come from the result builders themselves, fed with empty figures, so --only is
    // compared with the wording they give their rows. "memory" is added so that --only memory also
    // leads to this measurement, which supplies the resident and anonymous figures printed below.
    QStringList startUpNames{StartUpResult({}).Operation, QStringLiteral("memory")};
    for (const TBenchResult& wait : StartUpWaitResults({}))
        startUpNames << wait.Operation;
    if (o.Only.isEmpty() || std::any_of(startUpNames.cbegin(), startUpNames.cend(),
                                        [&](const QString& name) { return name.contains(o.Only, Qt::CaseInsensitive); })) {
        // The start-up gets between 3 and 5 runs whatever --runs says: 1 becomes 3, 4 stays 4, and
        // the default 9 becomes 5. The empty lists leave the first opens and mornings to the
        // second call.
        startUp = MeasureStartUp(QCoreApplication::applicationFilePath(), pairs, std::max(3, std::min(o.Runs, 5)), {}, {}, {}, holdWarmUp);
        results << StartUpResult(startUp) << StartUpWaitResults(startUp);
    }
    // Each explorer list's first open in a process of its own.
    QStringList opens;
    // The filter looks at the whole label, not just the caption: --only "first open" takes every
    // list here and every editor below, while part of a caption takes just the lists that hold it.
    for (const TExplorerView& v : ExplorerViews())
        if (o.Only.isEmpty() || (v.Caption + QStringLiteral(" / first open in a new process")).contains(o.Only, Qt::CaseInsensitive))
            opens << v.Caption;
    // And each editor's, from its list's first row.
    QStringList edits;
    for (const TEditorOpen& e : EditorOpens())
        if (o.Only.isEmpty() || (e.Editor + QStringLiteral(" / first open in a new process")).contains(o.Only, Qt::CaseInsensitive))
            edits << e.Editor;
    // And the morning's: the file out of the cache, the login typed after a wait, then the first list.
    QStringList mornings;
    for (const QString& list : MorningLists())
        if (o.Only.isEmpty() || MorningOperation(list).contains(o.Only, Qt::CaseInsensitive))
            mornings << list;
    QStringList morningRuns;
    if (!opens.isEmpty() || !edits.isEmpty() || !mornings.isEmpty()) {
        // The run count is 0 because the start-up has its own call above; this one carries the
        // three filtered lists. It is skipped altogether when all of them are empty.
        const TStartUpFigures first = MeasureStartUp(QCoreApplication::applicationFilePath(), pairs, 0, opens, edits, mornings, holdWarmUp);
        results << FirstOpenResults(first) << MorningResults(first);
        for (const TStartUpFigures::TMorning& m : first.Mornings) {
            QStringList runs, typed, waits;
            for (int i = 0; i < m.Runs.size(); ++i) {
                runs << QString::number(m.Runs[i], 'f', 1);
                // Reads as login painted (its last whole paint)/return to main window, e.g. "412
                // (455)/38". value(i) yields 0 when a list is shorter than Runs, so a missing
                // figure prints as 0 instead of indexing past the end.
                waits << QStringLiteral("%1 (%2)/%3")
                             .arg(m.LoginMs.value(i), 0, 'f', 0)
                             .arg(m.LoginLastMs.value(i), 0, 'f', 0)
                             .arg(m.ReturnMs.value(i), 0, 'f', 0);
                typed << QString::number(m.TypedAfterMs.value(i), 'f', 0);
            }
            morningRuns << QStringLiteral("%1: %2 ms; launch to the login painted (its last whole paint) / Return to the main window painted %3 ms; "
                                          "the login typed %4 ms after its paint; the warm-up's MB read by the open %5")
                               .arg(MorningOperation(m.Caption), runs.join(QStringLiteral(", ")), waits.join(QStringLiteral(", ")),
                                    typed.join(QStringLiteral(", ")), WarmUpReadText(m.WarmUpBytes));
        }
        // A problem becomes a row of its own beside the figures that were obtained, so it appears
        // in the table and the JSON instead of ending the run.
        if (!first.Problem.isEmpty()) {
            TBenchResult r;
            r.Operation = QStringLiteral("First opens in a new process");
            r.Kind = QStringLiteral("first open");
            r.Problem = first.Problem;
            results << r;
        }
    }
    // Done once all rows are in, so none misses it. The value is the --scale given on the command
    // line, not one measured from the database: timing a database made at 0.1 needs --scale 0.1
    // again.
    for (TBenchResult& r : results)
        r.Scale = scale;
    const QString load = loadBefore + QStringLiteral(" before, ") + loadAverage() + QStringLiteral(" after (1, 5, 15 min)");
    const QByteArray tz = qgetenv("TZ");
    if (server)
        out() << "Server: " << serverMemory(pairs) << "\n";
    // Unset and empty are told apart: an empty TZ prints as nothing, a missing one as (unset).
    out() << "TZ: " << (qEnvironmentVariableIsSet("TZ") ? QString::fromLocal8Bit(tz) : QStringLiteral("(unset)"))
          << "; one local-time value: " << QString::number(localTimeMicros(), 'f', 2) << " us\n";
    out() << FormatResults(backend, results);
    for (const QString& line : morningRuns)
        out() << line << "\n";
    // The target is strict, so a figure equal to the limit counts as missed. The verdict is text
    // alone and leaves the return code as it is.
    if (startUp.ResidentMb > 0)
        out() << "With Manage Guests shown (" << startUp.GuestRows << " rows in its grid): resident "
              << QString::number(startUp.ResidentMb, 'f', 1) << " MB, anonymous (the program's own and SQLite's page cache) "
              << QString::number(startUp.AnonymousMb, 'f', 1) << " MB, target below " << kMaxAnonymousMb << " MB: "
              << (startUp.AnonymousMb < kMaxAnonymousMb ? "held" : "missed") << "\n";
    if (startUp.PasswordMs > 0)
        out() << "Of the start-up, the login's password check costs about one hash of it: "
              << QString::number(startUp.PasswordMs, 'f', 0) << " ms here\n";
    out() << "Load average: " << load << "\n";
    // Comes after the table is printed, so a path that cannot be opened costs the file but not the
    // figures.
    if (!jsonFile.isEmpty()) {
        QFile f(jsonFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err() << "Cannot write " << jsonFile << ": " << f.errorString() << "\n";
            return 2;
        }
        f.write(ResultsJson(backend, results, load, startUp.ResidentMb, startUp.AnonymousMb));
        out() << "Written to " << jsonFile << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Looked for in the raw arguments before the application object and the parser exist: the
    // parser below does not know these switches and would end the process on them.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--startup-probe") == 0)
            return RunStartUpProbe(argc, argv); // the program as a clerk starts it, in a process of its own
        else if (qstrcmp(argv[i], "--desk-probe") == 0)
            return RunDeskProbe(argc, argv); // one of several desks saving at once
        else if (qstrcmp(argv[i], "--floor-probe") == 0)
            return RunFloorProbe(argc, argv); // a cold first open's statements in the bare engine
    // Has to be set before QApplication is built, which picks its platform plug-in then. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the forms are never shown
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TolvaneBench"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Fills a database with five years of generated front-office data and times the program's procedures on it "
        "against the bare statements. Never point it at a desk's own database."));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("generate"), QStringLiteral("Fill the database (provisioned first when empty); refused when it holds data.")},
        {QStringLiteral("run"), QStringLiteral("Time the operations and print the table.")},
        {QStringLiteral("sqlite"), QStringLiteral("SQLite database file."), QStringLiteral("file")},
        {QStringLiteral("pg"), QStringLiteral("PostgreSQL data-link pairs, e.g. \"Data Source=127.0.0.1;Port=5432;User ID=postgres;Initial Catalog=tolvane_bench\" "
                                              "(created when missing)."), QStringLiteral("pairs")},
        {QStringLiteral("fresh"), QStringLiteral("With --generate --pg: drop the database first (its name must hold \"bench\").")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated data (default 20)."), QStringLiteral("n"), QStringLiteral("20")},
        {QStringLiteral("scale"), QStringLiteral("Size against the full database (default 1); with --run, the size of the one timed."), QStringLiteral("factor"), QStringLiteral("1")},
        {QStringLiteral("today"), QStringLiteral("The day the data is made around (default today)."), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("warmup"), QStringLiteral("Untimed runs of each operation (default 2)."), QStringLiteral("n"), QStringLiteral("2")},
        {QStringLiteral("runs"), QStringLiteral("Timed runs of each operation; the median counts, for a print to PDF and the export the p95 (default 9)."), QStringLiteral("n"), QStringLiteral("9")},
        {QStringLiteral("only"), QStringLiteral("Time only the operations whose name holds this text."), QStringLiteral("text")},
        {QStringLiteral("json"), QStringLiteral("Write the results to this file as JSON."), QStringLiteral("file")},
        {QStringLiteral("hold-warm-up"), QStringLiteral("Hold the program's warm-up in the start-up and morning runs too, to compare "
                                                        "their waits without it (the cold first opens always hold it).")},
        {QStringLiteral("desk-seconds"), QStringLiteral("How long the several desks save (default 60)."), QStringLiteral("s"),
         QStringLiteral("60")},
    });
    // Ends the process itself for --help and for an option it does not know.
    p.process(app);
    const bool doGenerate = p.isSet(QStringLiteral("generate"));
    const bool doRun = p.isSet(QStringLiteral("run"));
    const bool server = p.isSet(QStringLiteral("pg"));
    if (p.isSet(QStringLiteral("fresh")) && !(server && doGenerate)) {
        err() << "--fresh goes with --generate and --pg.\n";
        return 1;
    }
    // The comparison is true when both databases are given or neither is, so exactly one passes.
    if ((!doGenerate && !doRun) || server == p.isSet(QStringLiteral("sqlite"))) {
        err() << "Give --generate and/or --run, and one database: --sqlite FILE or --pg PAIRS (see --help).\n";
        return 1;
    }
    const QString pairs = server ? QStringLiteral("Provider=PostgreSQL;") + p.value(QStringLiteral("pg"))
                                 : QStringLiteral("Provider=SQLite;Data Source=") + p.value(QStringLiteral("sqlite"));
    bool ok = true;
    TGenerateOptions g;
    // Read even when only --run is given, so a bad seed stops that too. The scale serves both
    // halves: the generator's size and the mark on the timed rows.
    g.Seed = p.value(QStringLiteral("seed")).toULongLong(&ok);
    bool scaleOk = false;
    g.Scale = p.value(QStringLiteral("scale")).toDouble(&scaleOk);
    if (!ok || !scaleOk || g.Scale <= 0 || g.Scale > 10) {
        err() << "--seed is a whole number and --scale a factor above 0 (at most 10).\n";
        return 1;
    }
    if (p.isSet(QStringLiteral("today"))) {
        g.Today = QDate::fromString(p.value(QStringLiteral("today")), QStringLiteral("yyyy-MM-dd"));
        if (!g.Today.isValid()) {
            err() << "--today is a date written yyyy-MM-dd.\n";
            return 1;
        }
    }
    TBenchOptions b;
    bool warmOk = false, runsOk = false;
    b.Warmup = p.value(QStringLiteral("warmup")).toInt(&warmOk);
    b.Runs = p.value(QStringLiteral("runs")).toInt(&runsOk);
    b.Only = p.value(QStringLiteral("only"));
    // The benchmark is handed its own executable, which acts as a single saving desk when started
    // with --desk-probe.
    b.DeskProgram = QCoreApplication::applicationFilePath();
    bool deskOk = false;
    b.DeskSeconds = p.value(QStringLiteral("desk-seconds")).toDouble(&deskOk);
    // Scaled from the option's built-in default: if that were 10000, --scale 0.25 would make it
    // 2500.
    b.BulkLines = int(std::lround(b.BulkLines * g.Scale)); // a small database gets a small bulk insert
    if (!warmOk || !runsOk || b.Warmup < 1 || b.Runs < 1 || !deskOk || b.DeskSeconds <= 0) {
        err() << "--warmup and --runs are whole numbers of at least 1, --desk-seconds a number above 0.\n";
        return 1;
    }
    // With both switches the database is filled first and then timed in the same call. A refusal
    // by generate returns its code at once, so nothing is timed on a database that was not filled.
    // Return codes: 1 for bad arguments or refused data, 2 for a database error or a JSON file
    // that cannot be opened.
    try {
        if (doGenerate)
            if (const int rc = generate(pairs, server, p.isSet(QStringLiteral("fresh")), g); rc != 0)
                return rc;
        if (doRun)
            return run(pairs, server, b, p.value(QStringLiteral("json")), p.isSet(QStringLiteral("hold-warm-up")), g.Scale);
    } catch (const EDatabaseError& e) {
        // Flushed first so that the ordinary output stands before the error. The leading line
        // break leaves a progress line that may still be open.
        out().flush();
        err() << "\n" << e.Message << "\n";
        return 2;
    }
    return 0;
}
