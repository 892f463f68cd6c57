#pragma once
#include "StatementTrace.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

// Times the program's own procedures on a filled database: every explorer list and search of the
// catalogue, the guest quick search, the guest form and the reservation editor opened on a loaded
// record, the availability screen opened on today, the six shift reports drawn for a busy day, its
// night and a month, the accounting export of a month, the saves of a new guest and a new
// reservation, an in-use check, the online-booking check, a document number, a bulk insert of
// bill lines in one unit and the point-of-sale staging lists. Each list is timed again on the same
// hotel with half and with a quarter of its years (the older rows set aside, then brought back).
// Each is also replayed as the bare statements it sent (the same SQL and values through QtSql
// alone: the floor), interleaved with its own runs.
struct TBenchOptions {
    int Warmup = 2;  // untimed runs of each operation first (the first also records its statements)
    int Runs = 9;    // timed runs of each; the median counts (a print to PDF and the export: the p95)
    QString Only;    // when set, only the operations whose name holds this text
    int BulkLines = 100000; // bill lines of the bulk insert (timed at most three times)
    bool Growth = true;     // the lists again on half and a quarter of the years
    // Several desks saving new reservations at once, each a process of this program in its desk
    // mode (TolvaneBench); none when empty.
    QString DeskProgram;
    int Desks = 4;
    double DeskSeconds = 60;
};

struct TBenchResult {
    QString Operation;
    QString Kind;          // "list", "search", "quick search", "form", "screen", "report", "export", "save", "check", "number",
                           // "bulk", "start-up"
    int Rows = 0;          // what ours shows (the rows its grids hold), read or wrote
    int Found = 0;         // the rows its count tells: more than Rows for a list read in blocks
    int FloorRows = 0;     // rows the floor fetched (saves: written)
    int Statements = 0;
    double OursMs = 0;     // medians
    double FloorMs = 0;
    double FirstMs = 0;    // ours, the first time after start-up
    qint64 FirstReadBytes = -1; // what this process read from the disk during that first run; -1: not known
    double P95Ms = 0;      // ours, of the timed runs
    double MaxMs = 0;
    double RowsMs = 0;     // ours, median of the part before the grid is painted (painted operations)
    double ColdMs = 0;     // a first open in a new process: with the database file out of the OS cache (median)
    QVector<double> ColdRuns; // and each of its runs
    double ColdFloorMs = 0;   // its statements run cold in the bare engine, the file evicted the same way (median)
    QVector<double> ColdFloorRuns; // each beside the cold run of the same place in ColdRuns: a pair
    double Scale = 1;      // the hotel's size (--scale): a cold first open's absolute bound holds up to 2
    // What the program's warm-up had read at each run's open (-1: none ran): the warm or morning
    // runs, and the cold ones (held: 0).
    QVector<qint64> WarmUpBytes, ColdWarmUpBytes;
    double TargetMs = 0;   // a row's own target where its kind's does not fit (an editor's first open)
    double P99Ms = 0;      // several desks: of every save
    double PerSecond = 0;  // several desks: saves a second while all of them were saving
    double Overlap = 0;    // several desks: the share of the run during which all of them were saving
    double OverlapMs = 0;
    QVector<int> DeskSaves; // several desks: each one's saves while all of them were saving
    int Errors = 0;        // several desks: saves refused or failed
    int Duplicates = 0;    // several desks: numbers drawn by more than one save
    QString Problem;       // a message shown or a failure; empty when it ran as it should
};

// Recorded statements through bare QtSql; the rows of the lists fetched in all (a list's count and
// sums are fetched, but their row is none of the list's). substitute gives a value in place of one
// recorded; with reusePrepared a statement of the same text as the one before runs on the query
// already prepared, as a bulk insert through QtSql alone would. Throws EDatabaseError.
using TSubstitute = std::function<QVariant(const QVariant&)>;
class QSqlDatabase;
int ReplayStatements(const QSqlDatabase& db, const QVector<TTracedStatement>& trace, const TSubstitute& substitute = {},
                     bool reusePrepared = false);

// The cold run and floor a first open is judged on: of its pairs, the one at the median of how far
// each is from its bound; without pairs, ColdMs and ColdFloorMs.
struct TColdPair {
    double Ms = 0;
    double FloorMs = 0;
};
TColdPair JudgedColdPair(const TBenchResult& result, bool sqlite);

// Ours against the floor: for a list painted in a grid, the part before the paint ("rows ms").
double StatementRatio(const TBenchResult& result);

// Which targets one result meets on a backend ("" when it meets them), e.g. "ratio 3.4 > 3".
QString MissedTargets(const TBenchResult& result, bool sqlite);
// The row's verdict as printed: the targets missed, or "held", for a list's cold first open with
// the bound that held it (the greater of 1.5x its cold floor and the warm target), for a first run
// judged cold with what it read and the bound.
QString Verdict(const TBenchResult& result, bool sqlite);
// A row held by its first run whose first run read from the disk: judged by the cold bound, not
// its warm target.
bool FirstRunJudgedCold(const TBenchResult& result);
// What this process has read from the disk so far, its threads' too (/proc/self/io read_bytes);
// -1 where the system does not tell.
qint64 ProcessReadBytes();
// The first field after key in a line of /proc/self/<file>; empty when none.
QByteArray ProcSelfField(const QString& file, const QByteArray& key);

using TBenchProgress = std::function<void(const QString& operation)>;

class TBenchmark final {
public:
    // Opens the data module on the database the data-link pairs name and creates the forms the
    // procedures read (offscreen).
    explicit TBenchmark(const QString& connectionPairs);
    ~TBenchmark();
    TBenchmark(const TBenchmark&) = delete;
    TBenchmark& operator=(const TBenchmark&) = delete;

    QVector<TBenchResult> Run(const TBenchOptions& options, const TBenchProgress& progress = {});
    bool Sqlite() const;
    // One desk of the several-desk row: the reservation typed once, ready() once it is, then new
    // reservations saved back to back for seconds; a line per save ("save <ms> <number> <start>"
    // or "error <text>") and a last one "done <ms> <first start> <last end>" (RunDeskProbe).
    QStringList SaveBackToBack(double seconds, const std::function<void()>& ready);

private:
    struct TState;
    std::unique_ptr<TState> s_;
};

// The program started as a clerk starts it, splash aside: launched, its login window painted, the
// desk user's name and password typed and Return pressed, and its main window painted at 1280 x 800;
// then Manage Guests opened from the navigator, painted, and the resident memory read. Each run is a
// new process of program (TolvaneBench) in its probe mode; a desk user with a random password is
// added for the runs and removed after them.
struct TStartUpFigures {
    QVector<double> PaintedMs;  // launch to the painted main window, one per run
    QVector<double> LoginMs;    // of it, launch to the painted login window
    QVector<double> ReturnMs;   // and Return at the login to the painted main window
    double ResidentMb = 0;     // the most of the runs, with Manage Guests shown
    double AnonymousMb = 0;    // of it, the process's own memory (not the database file's mapped pages)
    int GuestRows = 0;         // the rows Manage Guests' grid held
    double PasswordMs = 0;     // one hash of the desk user's password: the login's check costs as much
    // Each explorer list asked for, opened first in a new process once the main window is painted
    // (the navigator's SelectExplorerItem to the painted grid): warm, and with the SQLite file's
    // pages dropped from the OS cache before the process started (0 on a server).
    struct TFirstOpen {
        QString Caption;
        double WarmMs = 0; // the median of WarmRuns
        double ColdMs = 0; // and of ColdRuns
        int Rows = 0;
        bool Editor = false; // an editor opened from its list's first row, to the form painted
        QString Form;        // the editor's: the form shown
        QVector<double> WarmRuns = {}; // a new process each
        QVector<double> ColdRuns = {};
        // A list's: the statements of each cold run replayed through bare QtSql in a new process,
        // the file out of the OS cache again, right before or after it, in turn (their median); the
        // same place in ColdRuns is its pair.
        double ColdFloorMs = 0;
        QVector<double> ColdFloorRuns = {};
        // What the warm-up had read at each run's open (-1: none ran); a cold run holds it.
        QVector<qint64> WarmUpBytes = {}, ColdWarmUpBytes = {};
    };
    QVector<TFirstOpen> FirstOpens;
    // The morning as a clerk meets it: the file out of the OS cache (SQLite), the program launched,
    // the login typed 2 s after its window is painted, then a list's first open.
    struct TMorning {
        QString Caption;
        double Ms = 0;              // the median of Runs
        QVector<double> Runs = {};  // a new process each
        QVector<double> TypedAfterMs = {}; // from the login painted to the name typed, per run
        QVector<qint64> WarmUpBytes = {};  // what the warm-up had read when the list was opened
        QVector<double> LoginMs = {}, ReturnMs = {}; // the start-up's waits on the way, per run
        QVector<double> LoginLastMs = {}; // launch to the login's last paint of its whole window before the typing
        int Rows = 0;
    };
    QVector<TMorning> Mornings;
    // The start-up runs with the warm-up held (holdWarmUp) before its first read until the main window
    // was painted (a morning run's: until the program ends):
    // per run what it had read by the login painted and by the main window painted (-1: none ran),
    // and once let go, what it read.
    QVector<qint64> HeldAtLogin, HeldAtMainWindow, ReadOnceLetGo;
    QString Problem;
};
// A cold first open starts as cold as its floor: a run in which the warm-up read anything by the
// open's end is refused, with this text (empty for a run that read nothing; -1: none ran).
QString ColdRunRefusal(const QString& open, qint64 readAtOpen, qint64 readByItsEnd);
// The warm-up's reads of each run in MB ("none" where none ran).
QString WarmUpReadText(const QVector<qint64>& bytes);
// Runs of each first open, warm and again cold: a cold read's wait varies from run to run.
constexpr int kFirstOpenRounds = 3;
TStartUpFigures MeasureStartUp(const QString& program, const QString& connectionPairs, int runs,
                               const QStringList& firstOpens = {}, const QStringList& editorOpens = {},
                               const QStringList& mornings = {}, bool holdWarmUp = false);
// The lists a clerk opens first in the morning, and how long the login waits before it is typed.
QStringList MorningLists();
constexpr int kMorningLoginAfterMs = 2000;
// A row of the table per morning list, held to the warm target.
QString MorningOperation(const QString& list);
QVector<TBenchResult> MorningResults(const TStartUpFigures& figures);
// The editors a clerk opens from an explorer list by a double click on a row, opened first in a new
// process: the editor's name, the list it is opened from; a form opened from that editor by a
// button of it (the allocation calendar by "Allocate Room") is timed from the button's click.
struct TEditorOpen {
    QString Editor;
    QString List;
    QString Button = {};  // the editor's button that opens the form timed; empty: the editor itself
    double TargetMs = 0;  // its first open's
};
QVector<TEditorOpen> EditorOpens();
// A row of the table per first open: a list's cold runs beside their floor.
QVector<TBenchResult> FirstOpenResults(const TStartUpFigures& figures);
// The start-up row of the table from the figures: the whole of it.
TBenchResult StartUpResult(const TStartUpFigures& figures);
// The two waits of it a clerk meets, a row each: launch to the login painted, and Return at the login
// to the main window painted.
QVector<TBenchResult> StartUpWaitResults(const TStartUpFigures& figures);
// The probe's side, in the launched program: argv holds --startup-probe and the folder of the
// data-link file; the password comes on standard input. Its exit code.
int RunStartUpProbe(int argc, char** argv);
// The floor of a cold first open, in its own process: argv holds --floor-probe and the SQLite file,
// dropped from the OS cache first; standard input the data-link pairs, then the statements the open
// sent. Tells "floor <ms> <rows>". Its exit code.
int RunFloorProbe(int argc, char** argv);
constexpr double kMaxAnonymousMb = 100.0; // the resident memory beside it counts the SQLite file's mapped pages

// A desk of the several-desk row, in its own process: argv holds --desk-probe and the seconds; the
// data-link pairs come on standard input, then "go" once every desk is ready. It tells "ready",
// then "save <ms> <number> <start>" or "error <text>" for each save and last "done <ms> <first
// save's start> <last save's end>", times on the machine's monotonic clock in ms. Its exit code.
int RunDeskProbe(int argc, char** argv);
QString DesksOperation(int desks); // the row's name
// A run whose desks were not all saving for this share of it did not measure desks at once.
constexpr double kMinDeskOverlap = 0.75;

// One table: operation, rows shown and found, ours (first, median, p95, max), floor, ratio and the
// targets missed.
QString FormatResults(const QString& backend, const QVector<TBenchResult>& results);
QByteArray ResultsJson(const QString& backend, const QVector<TBenchResult>& results, const QString& load,
                       double residentMb = 0, double anonymousMb = 0);
