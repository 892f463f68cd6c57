// The start-up as a clerk meets it and the first opens of lists and editors in a new process, each
// timed in a probe process of its own.
#include "Benchmark.h"
#include "BenchTargets.h"

#include "AcctSales.h"
#include "Application.h"
#include "Availability.h"
#include "BenchData.h"
#include "Canvas.h"
#include "CanvasDocument.h"
#include "CodeLists.h"
#include "Connection.h"
#include "CreateBill.h"
#include "CreateQuendle.h"
#include "DataGrid.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "ExplorerLayouts.h"
#include "ExplorerViews.h"
#include "FreePos.h"
#include "GlobalText.h"
#include "Guests.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "NewReservation.h"
#include "PasswordHash.h"
#include "PosPosting.h"
#include "PrintPreview.h"
#include "QNRoomOverview.h"
#include "QuotePrint.h"
#include "Quote.h"
#include "ProcedurePattern.h"
#include "QuendleHistory.h"
#include "QuendleQuickSearch.h"
#include "MoneyEdit.h"
#include "QuendleRoomAlloc.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "ReservationSummary.h"
#include "Reservations.h"
#include "Schema.h"
#include "ShiftReportPrint.h"
#include "ShiftReports.h"
#include "StartUp.h"
#include "StatementTrace.h"
#include "StatusLine.h"
#include "TLAcct.h"
#include "Transaction.h"
#include "Workbook.h"
#include "FirstListWarmUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCalendarWidget>
#include <QDataStream>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>
#include <cmath>
#include <optional>
#include <condition_variable>
#include <mutex>

using namespace BenchTargets;
using namespace BenchStats;

namespace {

const QString kProbeUser = QStringLiteral("benchdesk");

// A line of this process's status in MB: VmRSS (resident, the SQLite file's mapped pages
// included) or RssAnon (its own memory alone).
double statusMb(const QByteArray& key)
{
    return ProcSelfField(QStringLiteral("status"), key).toDouble() / 1024.0;
}

// Sees the first paint the window system asks of a window once it is shown; that paint is over
// when the event loop call that delivered it returns.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget* window) { window->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        Seen = Seen || e->type() == QEvent::Paint;
        return false;
    }
};

// The login window as a clerk meets it: once it is painted, that is told, and afterMs later the desk
// user's name and password are typed and Return is pressed in the password field; the time from that
// Return is kept.
class TLoginAtDesk : public QObject {
public:
    TLoginAtDesk(QString user, QString password, int afterMs, std::function<void()> painted)
        : user_(std::move(user)), password_(std::move(password)), afterMs_(afterMs), painted_(std::move(painted))
    {
        qApp->installEventFilter(this);
    }
    QElapsedTimer SinceReturn;
    double TypedAfterMs = -1;     // from the paint to the name typed
    double LastPaintAfterMs = 0; // from the first paint to the last of the whole window before the typing

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (typed_ || o->objectName() != QLatin1String("uilLoginWindow") || !o->isWidgetType())
            return false;
        QPointer<QWidget> window = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && seen_) {
            // A later paint of the whole window (not a caret's blink): the login as the clerk sees it settled.
            if (sincePaint_.isValid() && static_cast<QPaintEvent*>(e)->rect().contains(window->rect()))
                LastPaintAfterMs = double(sincePaint_.nsecsElapsed()) / 1e6;
        } else if (e->type() == QEvent::Paint) {
            seen_ = true;
            // Told once the paint is done with, typed later, both in the window's own loop.
            QTimer::singleShot(0, this, [this, window] {
                painted_();
                sincePaint_.start();
                QTimer::singleShot(afterMs_, Qt::PreciseTimer, this, [this, window] {
                    if (window)
                        type(window);
                });
            });
        } else if (e->type() == QEvent::Show) {
            // A window system that never asks for a paint: the window drawn here instead.
            QTimer::singleShot(10000, this, [this, window] {
                if (window && !seen_)
                    window->grab();
            });
        }
        return false;
    }

private:
    void type(QWidget* window)
    {
        typed_ = true;
        TypedAfterMs = double(sincePaint_.nsecsElapsed()) / 1e6;
        auto* user = window->findChild<QLineEdit*>(QStringLiteral("edtUserName"));
        auto* password = window->findChild<QLineEdit*>(QStringLiteral("edtPassword"));
        if (!user || !password)
            return;
        user->setText(user_);
        password->setText(password_);
        password->setFocus();
        SinceReturn.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(password, &press);
    }

    QString user_, password_;
    int afterMs_ = 0;
    std::function<void()> painted_;
    QElapsedTimer sincePaint_;
    bool seen_ = false;  // the first paint
    bool typed_ = false;
};

// Until the paint the window system asks for has been done (the events that bring it are handled
// whole, the paint with them); a window system that never asks: the window drawn here instead.
void awaitPaint(const TFirstPaint& paint, QWidget* window)
{
    const QDeadlineTimer limit(10000);
    while (!paint.Seen && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!paint.Seen)
        window->grab();
}

} // namespace

namespace {

// The SQLite file's pages (and its log's) out of the OS cache, as after a night: a clean page is
// dropped, so the next read of it goes to the disk. Only in a process that has no connection to the
// file yet: closing a descriptor of it would drop that connection's locks.
void dropFromCache(const QString& file)
{
    for (const QString& path : {file, file + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The SQLite file (and its log) read through once, so that the warm runs find all of it in the OS
// cache, as on a desk that has worked with it all day, whatever an earlier cold run dropped.
void readIntoCache(const QString& file)
{
    for (const QString& path : {file, file + QStringLiteral("-wal")}) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray block(1 << 20, Qt::Uninitialized);
        while (f.read(block.data(), block.size()) > 0) {
        }
    }
}

// The SQLite file the pairs name; empty for a server.
QString sqliteFile(const QString& connectionPairs)
{
    if (!connectionPairs.contains(QLatin1String("Provider=SQLite"), Qt::CaseInsensitive))
        return {};
    return ParseConnectionPairs(connectionPairs).DataSource;
}

// A recorded statement on one line, values with their types, for the floor's process.
QByteArray statementLine(const TTracedStatement& st)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << st.Sql << st.Values << st.Prepared << st.ReadsRows << st.Summary;
    return "statement " + bytes.toBase64();
}

std::optional<TTracedStatement> statementOfLine(const QByteArray& line)
{
    if (!line.startsWith("statement "))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(line.mid(10));
    QDataStream in(bytes);
    TTracedStatement st;
    in >> st.Sql >> st.Values >> st.Prepared >> st.ReadsRows >> st.Summary;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return st;
}

// The statements of a cold first open replayed in a new process through bare QtSql, the file out of
// the OS cache as for the open: the time of the statements alone; -1 when they did not run.
double coldFloor(const QString& program, const QString& connectionPairs, const QString& file,
                 const QVector<QByteArray>& statements, QString& problem)
{
    QProcess p;
    p.start(program, {QStringLiteral("--floor-probe"), file});
    p.write(connectionPairs.toUtf8() + '\n');
    for (const QByteArray& line : statements)
        p.write(line + '\n');
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        p.kill();
    const QByteArray out = p.readAllStandardOutput().trimmed();
    if (p.exitCode() != 0 || !out.startsWith("floor ")) {
        problem = QStringLiteral("cold floor: ") + QString::fromUtf8(out + ' ' + p.readAllStandardError()).simplified().left(300);
        return -1;
    }
    return out.mid(6).split(' ').value(0).toDouble();
}

} // namespace

namespace {

// A reservation's stored row as read, to be written back after a save the benchmark made: every
// column with its stored value (numbers as their text), so no clerk's list sees the save.
struct TReservationRow {
    int GridRow = 0;
    QString ResvNo;
    QSqlRecord Row;

    static std::optional<TReservationRow> Read(const QString& resvNo)
    {
        QSqlQuery q(QnDataMod->ADOConnection.Database());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(QStringLiteral("SELECT * FROM qn_RESERVA WHERE ResvNo = ?"));
        q.addBindValue(resvNo);
        if (!q.exec() || !q.next())
            return std::nullopt;
        return TReservationRow{0, resvNo, q.record()};
    }
    bool WriteBack() const
    {
        QStringList set;
        for (int i = 0; i < Row.count(); ++i)
            set << Row.fieldName(i) + QStringLiteral(" = ?");
        QSqlQuery q(QnDataMod->ADOConnection.Database());
        q.prepare(QStringLiteral("UPDATE qn_RESERVA SET %1 WHERE ResvNo = ?").arg(set.join(QStringLiteral(", "))));
        for (int i = 0; i < Row.count(); ++i) {
            // A server's timestamp comes as a local time and would be bound as UTC: its text instead.
            const QVariant v = Row.value(i);
            q.addBindValue(v.typeId() == QMetaType::QDateTime && !v.isNull()
                               ? QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                               : v);
        }
        q.addBindValue(ResvNo);
        return q.exec() && q.numRowsAffected() == 1;
    }
};

// The first reservation of Manage Reservations still to be roomed (Provisional or Confirmed).
std::optional<TReservationRow> reservationToRoom(const TDataGrid& grid)
{
    constexpr int kStatusColumn = 3; // the list's layout: number, booked, status, ...
    for (int row = 1; row <= grid.RowCount(); ++row) {
        const QString status = grid.Value(kStatusColumn, row).toString().trimmed();
        if (status != StatusProvisional && status != StatusConfirmed)
            continue;
        std::optional<TReservationRow> r = TReservationRow::Read(grid.Value(1, row).toString().trimmed());
        if (r) {
            r->GridRow = row;
            return r;
        }
    }
    return std::nullopt;
}

} // namespace

QVector<TEditorOpen> EditorOpens()
{
    return {{QStringLiteral("Reservation editor"), NavManageReservations, {}, kMaxMs},
            {QStringLiteral("Invoice"), NavChangeAndCheckOut, {}, kMaxMs},
            {QStringLiteral("Guest form"), NavManageGuests, {}, kMaxMs},
            {QStringLiteral("Quotation editor"), NavManageQuotations, {}, kMaxMs},
            {QStringLiteral("Allocation calendar"), NavManageReservations, QStringLiteral("btnAllocRoom"), kMaxCalendarMs}};
}

QStringList MorningLists()
{
    return {NavManageReservations, NavManageGuests, NavCreatePayment, NavManagePayments};
}

TStartUpFigures MeasureStartUp(const QString& program, const QString& connectionPairs, int runs, const QStringList& firstOpens,
                               const QStringList& editorOpens, const QStringList& mornings, bool holdWarmUp)
{
    TStartUpFigures f;
    QTemporaryDir home;
    QFile udl(home.filePath(QStringLiteral("TolvaneUDLDatalink.udl")));
    if (!home.isValid() || !udl.open(QIODevice::WriteOnly)) {
        f.Problem = QStringLiteral("no folder for the data-link file");
        return f;
    }
    udl.write("[oledb]\n; Everything after this line is an OLE DB initstring\n" + connectionPairs.toUtf8() + "\n");
    udl.close();
    {
        // The desk's set-up (where its data-link file lies), written once here: the runs time the
        // program's start, not the writing of a settings file.
        const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray was = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, home.path() + QLatin1Char('/'));
        if (had)
            qputenv("XDG_CONFIG_HOME", was);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // A desk user of the runs' own, with the program's own password hashing.
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    TADOConnection conn;
    conn.ConnectionString = connectionPairs;
    conn.Open();
    auto removeUser = [&conn] {
        TADOQuery q(&conn);
        q.SetSQL(QStringLiteral("DELETE FROM QN_SECURITY_USER WHERE LoginName = :PLogin"));
        q.Parameters.ParamByName(QStringLiteral("PLogin")).Value = kProbeUser;
        q.ExecSQL();
    };
    removeUser();
    {
        TADOQuery q(&conn);
        q.SetSQL(QStringLiteral("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, CreatedDate, CreatedTime, Enabled) "
                                "VALUES (:PLogin, :PFull, :PHash, 0, :PDate, :PTime, 1)"));
        q.Parameters.ParamByName(QStringLiteral("PLogin")).Value = kProbeUser;
        q.Parameters.ParamByName(QStringLiteral("PFull")).Value = QStringLiteral("Benchmark desk");
        QElapsedTimer hashing;
        hashing.start();
        q.Parameters.ParamByName(QStringLiteral("PHash")).Value = HashPassword(password);
        f.PasswordMs = double(hashing.nsecsElapsed()) / 1e6;
        q.Parameters.ParamByName(QStringLiteral("PDate")).Value = QDate::currentDate();
        q.Parameters.ParamByName(QStringLiteral("PTime")).Value = QTime::currentTime();
        q.ExecSQL();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("TOLVANE_SPLASH_MS"), QStringLiteral("0"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The start-up runs, then per list asked a warm run and one with the file out of the cache.
    struct TProbeRun {
        QString Open;
        bool Cold = false;
        bool Editor = false;
        bool Morning = false;
        int Round = 0;
    };
    // Every warm run before the first cold one: a cold run leaves most of the file out of the OS
    // cache, and a warm run after it would read from the disk what the one before it dropped.
    // Each first open a few times over, warm and cold, its row the median of each.
    QVector<TProbeRun> probes(runs);
    for (const bool cold : {false, true}) {
        for (int round = 0; round < kFirstOpenRounds; ++round) {
            for (const QString& caption : firstOpens)
                probes.push_back({caption, cold, false, false, round});
            for (const QString& editor : editorOpens)
                probes.push_back({editor, cold, true, false, round});
        }
    }
    for (int round = 0; round < kFirstOpenRounds; ++round)
        for (const QString& caption : mornings)
            probes.push_back({caption, true, false, true});
    bool warmed = false;
    const QString file = sqliteFile(connectionPairs);
    // Each list's cold run beside a cold run of its floor, so that a load slows both or neither: the
    // floor right after the run, every other round right before it, on the statements its last run sent.
    QHash<QString, QVector<QByteArray>> lastStatements;
    for (int i = 0; i < probes.size() && f.Problem.isEmpty(); ++i) {
        const TProbeRun& run = probes[i];
        // A server's morning: the launch and the login's wait alone.
        const bool cold = run.Cold && !file.isEmpty();
        if (run.Cold && !cold && !run.Morning)
            continue;
        const bool paired = cold && !run.Editor && !run.Morning;
        double floorBefore = -1;
        if (paired && run.Round % 2 == 1 && lastStatements.contains(run.Open)) {
            floorBefore = coldFloor(program, connectionPairs, file, lastStatements.value(run.Open), f.Problem);
            if (floorBefore < 0)
                continue;
        }
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args{QStringLiteral("--startup-probe"), home.path()};
        if (!run.Open.isEmpty())
            args << (run.Editor ? QStringLiteral("--edit") : QStringLiteral("--open")) << run.Open;
        if (run.Open.isEmpty() || run.Morning)
            args << QStringLiteral("--login-window"); // the start-up as a clerk meets it, the login typed
        if (run.Morning)
            args << QStringLiteral("--login-after") << QString::number(kMorningLoginAfterMs);
        // A cold open holds the warm-up to its end, so that it starts as cold as its floor; the
        // morning's does not, as a clerk's program does not, unless asked to (to compare).
        if ((holdWarmUp && (run.Open.isEmpty() || run.Morning)) || (cold && !run.Morning))
            args << QStringLiteral("--hold-warm-up");
        if (cold)
            args << QStringLiteral("--cold") << file;
        else if (!run.Open.isEmpty() && !file.isEmpty() && !warmed) {
            args << QStringLiteral("--warm") << file; // once, before the first warm first open
            warmed = true;
        }
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        p.write((password + QLatin1Char('\n')).toUtf8());
        p.closeWriteChannel();
        QByteArray seen;
        double painted = -1, loginPainted = -1, returned = -1, opened = -1, typedAfter = -1, settled = 0;
        int openedRows = 0;
        qint64 atOpen = -1, afterOpen = -1;
        QVector<QByteArray> statements;
        // The probe tells each stage on a line of its own as it reaches it.
        while (p.state() != QProcess::NotRunning || p.canReadLine()) {
            if (!p.canReadLine() && !p.waitForReadyRead(60000))
                break;
            while (p.canReadLine()) {
                const QByteArray line = p.readLine().trimmed();
                if (line == "painted")
                    painted = double(t.nsecsElapsed()) / 1e6;
                else if (line == "login painted")
                    loginPainted = double(t.nsecsElapsed()) / 1e6;
                else if (line.startsWith("returned "))
                    returned = line.mid(9).toDouble();
                else if (line.startsWith("guests "))
                    f.GuestRows = line.mid(7).toInt();
                else if (line.startsWith("resident "))
                    f.ResidentMb = std::max(f.ResidentMb, line.mid(9).toDouble());
                else if (line.startsWith("anonymous "))
                    f.AnonymousMb = std::max(f.AnonymousMb, line.mid(10).toDouble());
                else if (line.startsWith("typed ")) {
                    const QList<QByteArray> v = line.mid(6).split(' ');
                    typedAfter = v.value(0).toDouble();
                    settled = v.value(3).toDouble();
                }
                else if (line.startsWith("warm-up at open "))
                    atOpen = line.mid(16).toLongLong();
                else if (line.startsWith("warm-up after open "))
                    afterOpen = line.mid(19).toLongLong();
                else if (line.startsWith("held at login "))
                    f.HeldAtLogin << line.mid(14).toLongLong();
                else if (line.startsWith("held at main window "))
                    f.HeldAtMainWindow << line.mid(20).toLongLong();
                else if (line.startsWith("read once let go "))
                    f.ReadOnceLetGo << line.mid(17).toLongLong();
                else if (line.startsWith("statement "))
                    statements << line;
                else if (line.startsWith("opened ") && run.Morning) {
                    const QList<QByteArray> v = line.mid(7).split(' ');
                    opened = v.value(0).toDouble();
                    openedRows = v.value(1).toInt();
                } else if (line.startsWith("opened ")) {
                    const QList<QByteArray> v = line.mid(7).split(' ');
                    auto it = std::find_if(f.FirstOpens.begin(), f.FirstOpens.end(),
                                           [&run](const TStartUpFigures::TFirstOpen& o) {
                                               return o.Caption == run.Open && o.Editor == run.Editor;
                                           });
                    if (it == f.FirstOpens.end())
                        it = f.FirstOpens.insert(f.FirstOpens.end(), {run.Open, 0, 0, 0, run.Editor, {}});
                    (run.Cold ? it->ColdRuns : it->WarmRuns) << v.value(0).toDouble();
                    (run.Cold ? it->ColdWarmUpBytes : it->WarmUpBytes) << atOpen;
                    it->Rows = v.value(1).toInt();
                }
                else if (line.startsWith("form ")) {
                    for (TStartUpFigures::TFirstOpen& o : f.FirstOpens)
                        if (o.Caption == run.Open && o.Editor)
                            o.Form = QString::fromUtf8(line.mid(5));
                }
                else
                    seen += line + ' ';
            }
        }
        if (!p.waitForFinished(60000))
            p.kill();
        const bool loginTyped = run.Open.isEmpty() || run.Morning;
        if (painted < 0 || p.exitCode() != 0 || (loginTyped && (loginPainted < 0 || returned < 0)) || (run.Morning && opened < 0))
            f.Problem = QStringLiteral("start-up: ") + QString::fromUtf8(seen + p.readAllStandardError()).simplified().left(300);
        else if (run.Morning) {
            auto it = std::find_if(f.Mornings.begin(), f.Mornings.end(),
                                   [&run](const TStartUpFigures::TMorning& m) { return m.Caption == run.Open; });
            if (it == f.Mornings.end())
                it = f.Mornings.insert(f.Mornings.end(), {run.Open});
            it->Runs << opened;
            it->TypedAfterMs << typedAfter;
            it->WarmUpBytes << atOpen;
            it->LoginMs << loginPainted;
            it->LoginLastMs << loginPainted + settled;
            it->ReturnMs << returned;
            it->Rows = openedRows;
        } else if (run.Open.isEmpty()) {
            f.PaintedMs << painted;
            f.LoginMs << loginPainted;
            f.ReturnMs << returned;
        } else if (const QString refused = cold ? ColdRunRefusal(run.Open, atOpen, afterOpen) : QString(); !refused.isEmpty()) {
            f.Problem = refused;
            for (TStartUpFigures::TFirstOpen& o : f.FirstOpens)
                if (o.Caption == run.Open && o.Editor == run.Editor && !o.ColdRuns.isEmpty()) {
                    o.ColdRuns.removeLast();
                    o.ColdWarmUpBytes.removeLast();
                }
        } else if (paired) {
            lastStatements.insert(run.Open, statements);
            const double floor = floorBefore >= 0 ? floorBefore : coldFloor(program, connectionPairs, file, statements, f.Problem);
            for (TStartUpFigures::TFirstOpen& o : f.FirstOpens)
                if (o.Caption == run.Open && !o.Editor && floor >= 0)
                    o.ColdFloorRuns << floor;
        }
    }
    for (TStartUpFigures::TMorning& m : f.Mornings)
        m.Ms = median(m.Runs);
    for (TStartUpFigures::TFirstOpen& o : f.FirstOpens) {
        o.WarmMs = median(o.WarmRuns);
        o.ColdMs = median(o.ColdRuns);
        o.ColdFloorMs = median(o.ColdFloorRuns);
    }
    removeUser();
    return f;
}

namespace {

// A row's first, median, p95 and longest from its runs.
void takeRuns(TBenchResult& r, const QVector<double>& ms)
{
    r.FirstMs = ms.first();
    r.OursMs = median(ms);
    r.P95Ms = p95(ms);
    r.MaxMs = *std::max_element(ms.cbegin(), ms.cend());
}

} // namespace

QVector<TBenchResult> FirstOpenResults(const TStartUpFigures& f)
{
    QVector<TBenchResult> rows;
    for (const TStartUpFigures::TFirstOpen& o : f.FirstOpens) {
        TBenchResult r;
        r.Operation = o.Caption + QStringLiteral(" / first open in a new process");
        r.Kind = QStringLiteral("first open");
        r.Rows = r.Found = o.Rows;
        r.FirstMs = r.OursMs = r.P95Ms = r.MaxMs = o.WarmMs;
        if (!o.WarmRuns.isEmpty())
            takeRuns(r, o.WarmRuns);
        r.ColdMs = o.ColdMs;
        r.ColdRuns = o.ColdRuns;
        r.ColdFloorMs = o.ColdFloorMs;
        r.ColdFloorRuns = o.ColdFloorRuns;
        r.WarmUpBytes = o.WarmUpBytes;
        r.ColdWarmUpBytes = o.ColdWarmUpBytes;
        r.Statements = 1;
        if (o.Editor)
            for (const TEditorOpen& e : EditorOpens())
                if (e.Editor == o.Caption)
                    r.TargetMs = e.TargetMs;
        rows << r;
    }
    return rows;
}

QString MorningOperation(const QString& list)
{
    return list + QStringLiteral(" / first open of the morning, the login typed after 2 s");
}

QVector<TBenchResult> MorningResults(const TStartUpFigures& f)
{
    QVector<TBenchResult> rows;
    for (const TStartUpFigures::TMorning& m : f.Mornings) {
        TBenchResult r;
        r.Operation = MorningOperation(m.Caption);
        r.Kind = QStringLiteral("morning");
        r.Rows = r.Found = m.Rows;
        r.Statements = 1;
        r.WarmUpBytes = m.WarmUpBytes;
        if (!m.Runs.isEmpty())
            takeRuns(r, m.Runs);
        rows << r;
    }
    return rows;
}

namespace {

TBenchResult startUpRow(const QString& operation, const QVector<double>& ms, double target)
{
    TBenchResult r;
    r.Operation = operation;
    r.Kind = QStringLiteral("start-up");
    r.TargetMs = target;
    if (ms.isEmpty())
        return r;
    r.Rows = r.Found = 1;
    takeRuns(r, ms);
    return r;
}

} // namespace

TBenchResult StartUpResult(const TStartUpFigures& f)
{
    TBenchResult r = startUpRow(QStringLiteral("Start-up / main window painted (splash aside)"), f.PaintedMs, 0);
    r.Problem = f.Problem;
    return r;
}

QVector<TBenchResult> StartUpWaitResults(const TStartUpFigures& f)
{
    return {startUpRow(QStringLiteral("Start-up / launch to the login painted"), f.LoginMs, kMaxStartUpWaitMs),
            startUpRow(QStringLiteral("Start-up / Return at the login to the main window painted"), f.ReturnMs, kMaxStartUpWaitMs)};
}

namespace {

// The warm-up held before its first read until let go.
class TWarmUpHold final {
public:
    std::function<void()> Gate()
    {
        return [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            letGo_.wait(lock, [this] { return free_; });
        };
    }
    void LetGo()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            free_ = true;
        }
        letGo_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable letGo_;
    bool free_ = false;
};

// What the warm-up has read so far; -1 when none runs (a server).
qint64 warmUpBytes()
{
    const std::optional<TSqliteWarmUp::TOutcome> o = FirstListWarmUpOutcome();
    return o ? o->Bytes : -1;
}

} // namespace

QString ColdRunRefusal(const QString& open, qint64 readAtOpen, qint64 readByItsEnd)
{
    const qint64 read = std::max(readAtOpen, readByItsEnd);
    if (read <= 0)
        return {};
    return QStringLiteral("%1: a cold first open in which the warm-up read %2 bytes is refused: it did not start cold")
        .arg(open)
        .arg(read);
}

int RunStartUpProbe(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--cold") == 0)
            dropFromCache(QFile::decodeName(argv[i + 1])); // before anything of this process opens it
        else if (qstrcmp(argv[i], "--warm") == 0)
            readIntoCache(QFile::decodeName(argv[i + 1])); // likewise: a descriptor closed drops a connection's locks
    TQnApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--startup-probe")));
    std::string password;
    std::getline(std::cin, password);
    if (at < 0 || at + 1 >= args.size())
        return 2;
    // The program's set-up for this desk: where its data-link file lies (the runs find it written).
    const QString udlFolder = args[at + 1] + QLatin1Char('/');
    if (ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue) != udlFolder)
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, udlFolder);
    app.setApplicationName(QStringLiteral("Orvell Tolvane"));
    AssignGlobalTexts();
    TMessageScript messages;
    QTextStream out(stdout);
    int told = 0;
    auto tell = [&](const QString& line) {
        out << line << '\n';
        const QStringList shown = messages.Texts();
        for (; told < shown.size(); ++told)
            out << "shown: " << QString(shown[told]).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
        out.flush();
    };
    // The warm-up as the program starts it; held, it waits before its first read until the main
    // window is painted, so a start-up that waited on it would never get there; with a first open
    // to time, until the program ends.
    const bool holding = args.contains(QStringLiteral("--hold-warm-up"));
    const bool opening = args.contains(QStringLiteral("--open")) || args.contains(QStringLiteral("--edit"));
    TWarmUpHold hold;
    StartFirstListWarmUp(holding ? hold.Gate() : std::function<void()>());
    struct TEnd {
        TWarmUpHold& Hold;
        ~TEnd()
        {
            StopFirstListWarmUp(); // let go to end, not to read
            Hold.LetGo();
            EndFirstListWarmUp();
        }
    } ending{hold};
    // The login typed into its window as a clerk does, or answered without a window.
    std::optional<TLoginAtDesk> desk;
    std::optional<TLoginScript> login;
    if (args.contains(QStringLiteral("--login-window"))) {
        const int after = int(args.indexOf(QStringLiteral("--login-after")));
        desk.emplace(kProbeUser, QString::fromStdString(password), after > 0 ? args.value(after + 1).toInt() : 0, [&] {
            tell(QStringLiteral("login painted"));
            if (holding)
                tell(QStringLiteral("held at login %1").arg(warmUpBytes()));
        });
    } else {
        login.emplace();
        login->Enter(kProbeUser, QString::fromStdString(password));
    }
    if (!CreateProgramForms() || !frmMainForm) {
        tell(QStringLiteral("no main window"));
        return 1;
    }
    frmMainForm->resize(1280, 800);
    // Painted as a clerk sees it: the window's own first paint, not a second drawing of it.
    TFirstPaint firstPaint(frmMainForm);
    frmMainForm->show();
    QTimer wake;
    wake.start(50);
    awaitPaint(firstPaint, frmMainForm);
    const double returned = desk ? double(desk->SinceReturn.nsecsElapsed()) / 1e6 : 0;
    tell(QStringLiteral("painted"));
    if (desk)
        tell(QStringLiteral("returned %1").arg(returned, 0, 'f', 2));
    if (desk && desk->TypedAfterMs >= 0)
        tell(QStringLiteral("typed %1 last painted %2").arg(desk->TypedAfterMs, 0, 'f', 2).arg(desk->LastPaintAfterMs, 0, 'f', 2));
    if (holding && !opening) {
        tell(QStringLiteral("held at main window %1").arg(warmUpBytes()));
        hold.LetGo();
        const QDeadlineTimer limit(60000);
        while (FirstListWarmUpOutcome() && FirstListWarmUpOutcome()->State == TSqliteWarmUp::TState::Reading && !limit.hasExpired())
            QThread::msleep(5);
        tell(QStringLiteral("read once let go %1").arg(warmUpBytes()));
    }
    auto* grid = frmMainForm->findChild<TDataGrid*>(QStringLiteral("grdMainGrid"));
    const int open = int(args.indexOf(QStringLiteral("--open")));
    if (open > 0 && open + 1 < args.size()) {
        // The list's first open in this process, as the navigator opens it, to its rows painted: the
        // window's own paint of the grid, as for the main window, not a second drawing of the whole
        // window into an image of its own.
        TFirstPaint rowsPainted(grid ? grid->viewport() : frmMainForm);
        tell(QStringLiteral("warm-up at open %1").arg(warmUpBytes()));
        // A cold open's statements, for its floor.
        QVector<TTracedStatement> trace;
        if (args.contains(QStringLiteral("--cold")))
            SetStatementObserver([&trace](const TTracedStatement& st) { trace << st; });
        QElapsedTimer t;
        t.start();
        CurrentView = args[open + 1];
        frmMainForm->SelectExplorerItem();
        awaitPaint(rowsPainted, frmMainForm);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        SetStatementObserver({});
        tell(QStringLiteral("warm-up after open %1").arg(warmUpBytes()));
        tell(QStringLiteral("opened %1 %2").arg(ms, 0, 'f', 2).arg(grid && grid->model() ? grid->model()->rowCount() : 0));
        for (const TTracedStatement& st : trace)
            tell(QString::fromLatin1(statementLine(st)));
    }
    const int edit = int(args.indexOf(QStringLiteral("--edit")));
    if (edit > 0 && edit + 1 < args.size()) {
        // The editor's first open in this process, as a clerk opens it: its list shown, then a double
        // click on the list's first row, to the editor painted; the form is closed unchanged.
        const QVector<TEditorOpen> editors = EditorOpens();
        const auto e = std::find_if(editors.cbegin(), editors.cend(), [&](const TEditorOpen& o) { return o.Editor == args[edit + 1]; });
        if (e == editors.cend()) {
            tell(QStringLiteral("no editor %1").arg(args[edit + 1]));
            return 1;
        }
        tell(QStringLiteral("warm-up at open %1").arg(warmUpBytes()));
        CurrentView = e->List;
        frmMainForm->SelectExplorerItem();
        app.processEvents();
        frmMainForm->grab();
        if (!grid || !grid->model() || grid->model()->rowCount() == 0) {
            tell(QStringLiteral("no row in %1").arg(e->List));
            return 1;
        }
        const bool byButton = !e->Button.isEmpty();
        // A form opened from the editor's button saves the reservation first: one still to be
        // roomed, whose row is written back as it was once the form is closed.
        const std::optional<TReservationRow> kept = byButton ? reservationToRoom(*grid) : std::nullopt;
        if (byButton && !kept) {
            tell(QStringLiteral("no reservation to room in %1").arg(e->List));
            return 1;
        }
        const int row = kept ? kept->GridRow : 1;
        TModalScript modal;
        QElapsedTimer t;
        double ms = -1;
        if (byButton)
            modal.Then([&](QDialog* editor) {
                app.processEvents();
                auto* user = editor->findChild<QLineEdit*>(QStringLiteral("edtResvUserId"));
                auto* button = editor->findChild<QPushButton*>(e->Button);
                if (!user || !button)
                    return;
                user->setText(QStringLiteral("FD01")); // the clerk's shift id, which the save asks for
                t.start();
                button->click();
            });
        modal.Then([&](QDialog* form) {
            // To the form's own first paint, as for the lists, not a second drawing of it.
            TFirstPaint formPainted(form);
            awaitPaint(formPainted, form);
            ms = double(t.nsecsElapsed()) / 1e6;
        });
        if (!byButton)
            t.start();
        frmMainForm->grdMainGridDblClickCell(1, row);
        if (kept && !kept->WriteBack()) {
            tell(QStringLiteral("reservation %1 not written back").arg(kept->ResvNo));
            return 1;
        }
        if (ms < 0 || modal.Shown().size() != (byButton ? 2 : 1)) {
            tell(QStringLiteral("%1 not shown").arg(e->Editor));
            return 1;
        }
        tell(QStringLiteral("warm-up after open %1").arg(warmUpBytes()));
        tell(QStringLiteral("opened %1 1").arg(ms, 0, 'f', 2));
        tell(QStringLiteral("form %1").arg(modal.ShownNames().constLast()));
    }
    CurrentView = NavManageGuests;
    frmMainForm->SelectExplorerItem();
    app.processEvents();
    frmMainForm->grab();
    tell(QStringLiteral("guests %1").arg(grid && grid->model() ? grid->model()->rowCount() : 0));
    tell(QStringLiteral("resident %1").arg(statusMb("VmRSS:"), 0, 'f', 1));
    tell(QStringLiteral("anonymous %1").arg(statusMb("RssAnon:"), 0, 'f', 1));
    delete frmMainForm;
    frmMainForm = nullptr;
    return 0;
}

int RunFloorProbe(int argc, char** argv)
{
    // The file out of the OS cache before this process opens it, as for the program's cold run.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--floor-probe") == 0)
            dropFromCache(QFile::decodeName(argv[i + 1]));
    QCoreApplication app(argc, argv);
    std::string pairs;
    std::getline(std::cin, pairs);
    QVector<TTracedStatement> trace;
    for (std::string line; std::getline(std::cin, line);) {
        const std::optional<TTracedStatement> st = statementOfLine(QByteArray::fromStdString(line));
        if (!st) {
            std::cerr << "not a statement\n";
            return 2;
        }
        trace << *st;
    }
    QTextStream out(stdout);
    try {
        // Connected as the program connects, its schema read: the statements alone are timed.
        TADOConnection conn;
        conn.ConnectionString = QString::fromStdString(pairs);
        conn.Open();
        QElapsedTimer t;
        t.start();
        const int rows = ReplayStatements(conn.Database(), trace);
        out << "floor " << QString::number(double(t.nsecsElapsed()) / 1e6, 'f', 2) << ' ' << rows << '\n';
    } catch (const EDatabaseError& e) {
        out << e.Message << '\n';
        return 1;
    }
    return 0;
}
