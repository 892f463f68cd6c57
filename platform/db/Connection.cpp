#include "Connection.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "Engine.h"
#include "StatementTrace.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

using Engine::kSqliteCacheKb;

// Closes a server connection's socket when a statement has had no answer by its deadline: libpq
// blocks in the kernel, and a cancel request never reaches a frozen server.
class TStatementWatch {
public:
    TStatementWatch() : thread_([this] { run(); }) {}
    ~TStatementWatch()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Arm(int socket, int ms)
    {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            socket_ = socket;
            deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            armed_ = true;
            fired_ = false;
            // A watch already waiting for an earlier deadline waits on by itself: no thread switch
            // for every statement of a long unit.
            wake = !waiting_ || deadline_ < waitingUntil_;
        }
        if (wake)
            wake_.notify_all();
    }
    void Disarm()
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    bool Fired()
    {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            waiting_ = true;
            waitingUntil_ = deadline_;
            const std::cv_status status = wake_.wait_until(lock, waitingUntil_);
            waiting_ = false;
            if (status == std::cv_status::timeout && armed_ && std::chrono::steady_clock::now() >= deadline_) {
                // The blocked read returns at once; the descriptor stays libpq's to close.
                ::shutdown(socket_, SHUT_RDWR);
                fired_ = true;
                armed_ = false;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool armed_ = false;
    bool fired_ = false;
    bool waiting_ = false; // for waitingUntil_
    int socket_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::steady_clock::time_point waitingUntil_;
    std::thread thread_;
};

namespace {
QAtomicInt connectionCounter;

std::function<void(const QString&)>& closedInTransactionReport()
{
    static std::function<void(const QString&)> report;
    return report;
}

void ReportClosedInTransaction(const QString& text)
{
    if (closedInTransactionReport())
        closedInTransactionReport()(text);
    else
        qCritical("%s", qPrintable(text));
}

constexpr int kCheckpointIdleMs = 2000;
constexpr int kDefaultServerTimeout = 15;
// Past the statement time-out the server still gets this long to answer before the desk gives up.
constexpr int kClientGraceMs = 5000;
// A session idle inside a transaction (a desk that vanished mid-unit) is ended by the server.
constexpr int kIdleInTransactionMs = 60000;
// A lost desk's socket is given up after about a minute and a half, on both ends of the link.
constexpr int kKeepAliveIdle = 60;
constexpr int kKeepAliveInterval = 10;
constexpr int kKeepAliveCount = 3;

// The statement without the blanks and comments before it.
QString withoutLeadingComments(const QString& sql)
{
    static const QRegularExpression lead(QStringLiteral(R"(^(?:\s+|--[^\n]*(?:\n|$)|/\*.*?\*/)*)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return sql.mid(lead.match(sql).capturedLength());
}

QString firstWord(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\w+))"));
    return re.match(withoutLeadingComments(sql)).captured(1).toUpper();
}
} // namespace

EDatabaseError DatabaseError(const QSqlError& error)
{
    if (Engine::IsBusy(error))
        return EDatabaseError(kDatabaseBusyText, true);
    // The engine's words ("database or disk is full") say neither what to do nor that nothing stayed.
    if (Engine::IsDiskFull(error))
        return EDatabaseError(kDatabaseFullText);
    if (Engine::IsReadOnly(error))
        return EDatabaseError(kDatabaseReadOnlyText);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // The first line is the server's message; what follows can quote the statement and its values.
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral(R"(^(ERROR|FATAL|PANIC):\s*)"));
    text.remove(severity);
    return EDatabaseError(text);
}

bool ChangesSchema(const QString& sql)
{
    const QString w = firstWord(sql);
    return w == QLatin1String("CREATE") || w == QLatin1String("ALTER") || w == QLatin1String("DROP");
}

namespace {

TColumnType parseColumnType(const QString& declared)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    TColumnType t;
    const auto m = re.match(declared);
    if (!m.hasMatch())
        return t;
    const QString name = m.captured(1).toUpper();
    if (name == QLatin1String("VARCHAR") || name == QLatin1String("CHARACTER VARYING") || name == QLatin1String("CHAR")
        || name == QLatin1String("CHARACTER") || name == QLatin1String("TEXT")) {
        t.Kind = TColumnType::Text;
        t.Width = m.captured(2).toInt();
    } else if (name == QLatin1String("INTEGER") || name == QLatin1String("INT") || name == QLatin1String("SMALLINT")
               || name == QLatin1String("BIGINT")) {
        t.Kind = TColumnType::Integer;
        t.Bytes = name == QLatin1String("SMALLINT") ? 2 : name == QLatin1String("BIGINT") ? 8 : 4;
    } else if (name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL")) {
        t.Kind = TColumnType::Decimal;
        t.Precision = m.captured(2).toInt();
        t.Scale = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
        if (t.Precision > 0)
            t.Limit = std::pow(10.0, t.Precision - std::max(t.Scale, 0));
    } else if (name == QLatin1String("DOUBLE PRECISION") || name == QLatin1String("DOUBLE") || name == QLatin1String("REAL")
               || name == QLatin1String("FLOAT")) {
        t.Kind = TColumnType::Float;
    } else if (name.startsWith(QLatin1String("TIMESTAMP")) || name == QLatin1String("DATE")
               || name.startsWith(QLatin1String("TIME"))) {
        t.Kind = TColumnType::DateTime;
    }
    return t;
}

} // namespace

TColumnType ParseColumnType(const QString& declared)
{
    // Every list read and every bound value asks for the types of its columns: each is parsed once.
    thread_local QHash<QString, TColumnType> parsed;
    auto found = parsed.constFind(declared);
    if (found == parsed.cend()) {
        if (parsed.size() >= 512)
            parsed.clear();
        found = parsed.insert(declared, parseColumnType(declared));
    }
    return found.value();
}

TADOConnection::TADOConnection(const QString& name)
    : name_(name.isEmpty() ? QStringLiteral("qn_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1)) : name)
{
}

TADOConnection::~TADOConnection()
{
    Close();
    delete idle_;
}

QSqlDatabase TADOConnection::Database() const
{
    return QSqlDatabase::database(name_, false);
}

bool TADOConnection::Connected() const
{
    return !lost_ && QSqlDatabase::contains(name_) && Database().isOpen();
}

bool TADOConnection::dropped() const
{
    // PostgreSQL's driver closes the link itself once the server has ended the session.
    return backend_ == TDbBackend::PostgreSQL && QSqlDatabase::contains(name_) && !Database().isOpen();
}

bool TADOConnection::Lost() const
{
    return lost_ || relinking_ || dropped();
}

int TADOConnection::ClientTimeout() const
{
    return StatementTimeout + std::min(kClientGraceMs, StatementTimeout);
}

TStatementLimit::TStatementLimit(TADOConnection& conn) : conn_(conn)
{
    conn_.armWatch();
}

TStatementLimit::~TStatementLimit()
{
    conn_.disarmWatch();
}

void TADOConnection::armWatch()
{
    if (watchDepth_++ > 0 || backend_ != TDbBackend::PostgreSQL)
        return;
    const int socket = Engine::ServerSocket(Database());
    if (socket < 0)
        return;
    if (!watch_)
        watch_ = std::make_unique<TStatementWatch>();
    watch_->Arm(socket, ClientTimeout());
}

void TADOConnection::disarmWatch()
{
    if (--watchDepth_ > 0)
        return;
    watchDepth_ = 0;
    if (watch_)
        watch_->Disarm();
}

void TADOConnection::Close()
{
    if (inTrans_ && !Lost()) {
        // A writer left its transaction open: a fault elsewhere, whose changes go with the link.
        Q_ASSERT_X(false, "TADOConnection::Close", "closed with a transaction open");
        ReportClosedInTransaction(QStringLiteral("The database connection was closed with a transaction still open: "
                                                 "its changes were not saved."));
    }
    // Every statement still prepared on the link goes before the link itself.
    for (TCustomADODataSet* holder : QSet<TCustomADODataSet*>(holders_))
        holder->FreeStatement();
    holders_.clear();
    inTrans_ = false;
    failed_ = false;
    lost_ = false;
    relinking_ = false;
    afterCommit_.clear();
    backend_ = TDbBackend::None;
    ForgetColumnTypes();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
}

bool TADOConnection::TableExists(const QString& table)
{
    // PostgreSQL's own catalogue, not information_schema, whose views cost a start-up tens of milliseconds.
    TADOQuery q(this);
    q.SetSQL(backend_ == TDbBackend::SQLite
                 ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = :PTable")
                 : QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE relnamespace = current_schema()::regnamespace "
                                  "AND relkind IN ('r', 'v', 'f', 'p') AND lower(relname) = :PTable"));
    q.Parameters.ParamByName(QStringLiteral("PTable")).Value = table.toLower();
    q.Open();
    const bool found = !q.Eof();
    q.Close();
    return found;
}

void TADOConnection::Open()
{
    if (Connected())
        return;
    const bool reconnect = Lost();
    Close();
    const QString cs = ConnectionString.trimmed();
    if (cs.isEmpty())
        throw EDatabaseError(QStringLiteral("No connection string is set."));
    TDataLink link;
    QString origin;
    if (cs.startsWith(QLatin1String("File Name="), Qt::CaseInsensitive)) {
        origin = cs.mid(10).trimmed();
        link = ReadDataLinkFile(origin);
    } else {
        link = ParseConnectionPairs(cs);
    }
    const QString where = origin.isEmpty() ? QString() : QStringLiteral(" in the data-link file %1").arg(origin);

    if (link.Provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        if (link.DataSource.isEmpty())
            throw EDatabaseError(QStringLiteral("No database file (Data Source) is named%1.").arg(where));
        if (!CreateDatabaseFile && !QFileInfo::exists(link.DataSource))
            throw EDatabaseError(QStringLiteral("The database file %1 does not exist.").arg(link.DataSource));
        openSqlite(link.DataSource);
        return;
    }
    if (link.Provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        // Without a database libpq would pick one named after the user.
        if (link.InitialCatalog.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("No database (Initial Catalog) is named%1.").arg(where));
        try {
            openServer(link);
        } catch (const EDatabaseRefused&) {
            throw;
        } catch (const EDatabaseError&) {
            // A server that went away and is still down, shutting down or starting up: one
            // sentence however many tries, never libpq's words.
            if (!reconnect)
                throw;
            relinking_ = true;
            throw EDatabaseError(kDatabaseLostText, true);
        }
        return;
    }
    throw EDatabaseError(QStringLiteral("The database provider \"%1\"%2 is not supported. Use Provider=SQLite or Provider=PostgreSQL.")
                             .arg(link.Provider, where));
}

void TADOConnection::openSqlite(const QString& file)
{
    // A file or folder the program may not write to is reported as such, before SQLite opens it
    // read-only (or leaves journal files behind) and the first write fails with another text. A
    // file it may not even read is told apart: no write permission would help there.
    const QFileInfo info(file);
    if (info.exists() && !info.isReadable())
        throw EDatabaseError(QStringLiteral("The database file %1 cannot be read: the user running Tolvane has no permission to "
                                            "read it. Give that user permission to read and write the file, then try again.")
                                 .arg(file));
    if (info.exists() && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
        throw EDatabaseError(QStringLiteral("The database file %1 is read-only: Tolvane needs to write to the file and its folder.")
                                 .arg(file));
    Engine::PrepareSqlitePageCache(kSqliteCacheKb * 1024);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    if (!db.open()) {
        const QString err = DatabaseError(db.lastError()).Message;
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, err));
    }
    // From the first read on, a statement that finds another desk's lock waits for it.
    Engine::InstallSqliteBusyWait(db, BusyTimeout);
    backend_ = TDbBackend::SQLite;
    if (VerifyBeforeUse) {
        try {
            VerifyBeforeUse(*this);
        } catch (const EDatabaseRefused&) {
            db = QSqlDatabase();
            Close();
            throw;
        } catch (const EDatabaseError& e) {
            db = QSqlDatabase();
            Close();
            throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, e.Message));
        }
    }
    try {
        // SQLite reads the file only now: a file that is not a database fails here.
        // WAL lets readers go on while one desk writes.
        Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A list of a large database reads many pages: a 32 MB page cache (the default holds 2 MB),
        // in huge pages (PrepareSqlitePageCache). No memory map: a new process pays a page fault
        // for each mapped page it touches first, and a list's first read touches thousands; a read
        // into the cache costs a system call.
        Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kSqliteCacheKb));
        // The log is copied back when the desk is idle (Checkpoint); a save does it only once the
        // log has grown large without an idle moment (a program without an event loop).
        Execute(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
    } catch (const EDatabaseError& e) {
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, e.Message));
    }
    Engine::InstallSqliteFunctions(db);
    // A database made before the column checks existed gets them now.
    if (columnChecksMissing())
        RefreshColumnChecks();
}

void TADOConnection::openServer(const TDataLink& link)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(link.DataSource);
    if (link.Port > 0)
        db.setPort(link.Port);
    db.setDatabaseName(link.InitialCatalog);
    db.setUserName(link.UserId);
    db.setPassword(link.Password);
    const int timeout = ConnectionTimeout > 0 ? ConnectionTimeout : kDefaultServerTimeout;
    // Data the server does not acknowledge within the client time-out ends the link (a cut cable).
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;keepalives_count=%4;"
                                        "tcp_user_timeout=%5")
                             .arg(timeout).arg(kKeepAliveIdle).arg(kKeepAliveInterval).arg(kKeepAliveCount).arg(ClientTimeout()));
    if (!db.open()) {
        const QString err = DatabaseError(db.lastError()).Message;
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot connect to the database %1 on %2: %3")
                                 .arg(link.InitialCatalog, link.DataSource, err));
    }
    db = QSqlDatabase(); // reached by its name from here, so that a Close below can remove it
    backend_ = TDbBackend::PostgreSQL;
    // The session's settings go in one round trip. No desk waits without limit behind another's
    // lock, and the server lets a vanished desk go. A desk's statements read a few thousand rows: a
    // parallel worker, a server process that loads the catalogue anew, costs more to start than it
    // saves (a list's count took several times longer). A desk's tables are read from memory, where
    // a page read out of order costs about what the next one does: at the default cost of four the
    // planner read every bill to join a month's payments.
    Execute(QStringLiteral("SET client_min_messages TO WARNING; SET lock_timeout = %1; SET statement_timeout = %2; "
                           "SET idle_in_transaction_session_timeout = %3; SET tcp_keepalives_idle = %4; "
                           "SET tcp_keepalives_interval = %5; SET tcp_keepalives_count = %6; "
                           "SET max_parallel_workers_per_gather = 0; SET random_page_cost = 1.1")
                .arg(BusyTimeout)
                .arg(StatementTimeout)
                .arg(std::max(kIdleInTransactionMs, ClientTimeout()))
                .arg(kKeepAliveIdle)
                .arg(kKeepAliveInterval)
                .arg(kKeepAliveCount));
    {
        TStatementLimit limit(*this);
        QSqlQuery q(Database());
        if (q.exec(QStringLiteral("SHOW transaction_read_only")) && q.next() && q.value(0).toString() == QLatin1String("on")) {
            q = QSqlQuery();
            Close();
            throw EDatabaseError(QStringLiteral("The database %1 on %2 is read-only: Tolvane needs to write to it.")
                                     .arg(link.InitialCatalog, link.DataSource));
        }
    }
    if (VerifyBeforeUse) {
        try {
            VerifyBeforeUse(*this);
        } catch (const EDatabaseError&) {
            Close();
            throw;
        }
    }
}

void TADOConnection::RaiseStatementError(const QSqlError& error)
{
    if (backend_ == TDbBackend::PostgreSQL) {
        // Never the driver's own words for a link that is gone: the next action connects again.
        const bool late = watch_ && watch_->Fired();
        if (late || Engine::ServerConnectionLost(Database()) || Engine::IsSessionEnded(error) || !Database().isOpen()) {
            lost_ = true;
            raise(EDatabaseError(late ? kDatabaseSlowText : kDatabaseLostText, true));
        }
        if (Engine::IsStatementTimeout(error))
            raise(EDatabaseError(kDatabaseSlowText, true));
    }
    raise(DatabaseError(error));
}

void TADOConnection::RaiseStatementError(const QString& text)
{
    raise(EDatabaseError(text));
}

void TADOConnection::raise(const EDatabaseError& e)
{
    // SQLite keeps a transaction going after a failed statement; it must not commit half a write.
    if (inTrans_ && !failed_) {
        failed_ = true;
        failedBusy_ = e.Busy;
        failure_ = e.Message;
    }
    throw e;
}

void TADOConnection::Execute(const QString& sql)
{
    if (lost_ || dropped())
        raise(EDatabaseError(kDatabaseLostText, true));
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    TStatementLimit limit(*this);
    QSqlQuery q(Database());
    const bool schema = ChangesSchema(sql);
    if (schema)
        BeforeSchemaStatement(sql);
    if (!q.exec(sql)) {
        const QSqlError error = q.lastError();
        if (schema)
            AfterSchemaStatement(sql, false);
        RaiseStatementError(error);
    }
    if (StatementTraceOn())
        TraceStatement({sql, {}, false, false});
    if (schema)
        AfterSchemaStatement(sql, true);
}

void TADOConnection::begin(const QString& statement)
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    if (inTrans_)
        throw EDatabaseError(QStringLiteral("A transaction is already open on this connection."));
    Execute(statement);
    inTrans_ = true;
    failed_ = false;
    failedBusy_ = false;
    failure_.clear();
    afterCommit_.clear();
}

void TADOConnection::FailTransaction(const QString& why)
{
    if (inTrans_ && !failed_) {
        failed_ = true;
        failure_ = why;
    }
}

void TADOConnection::AfterCommit(std::function<void()> action)
{
    if (!action)
        return;
    if (inTrans_)
        afterCommit_.push_back(std::move(action));
    else
        action();
}

void TADOConnection::BeginTrans()
{
    begin(backend_ == TDbBackend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void TADOConnection::BeginReadTrans()
{
    // SQLite's plain BEGIN is deferred: under WAL it reads a snapshot and takes no lock.
    begin(QStringLiteral("BEGIN"));
}

void TADOConnection::CommitTrans()
{
    if (!inTrans_)
        throw EDatabaseError(QStringLiteral("No transaction is open on this connection."));
    if (failed_ || (backend_ == TDbBackend::PostgreSQL && Engine::ServerTransactionFailed(Database()))) {
        const QString why = failure_.isEmpty() ? QStringLiteral("a statement of the transaction failed.") : failure_;
        const bool busy = failedBusy_;
        RollbackTrans();
        // A busy, slow or lost database is told in its own plain words, as is one that took no
        // write (those words already say that nothing was saved).
        const bool plain = busy || why == kDatabaseFullText || why == kDatabaseReadOnlyText;
        throw EDatabaseError(plain ? why : QStringLiteral("Nothing was saved: ") + why, busy);
    }
    try {
        Execute(QStringLiteral("COMMIT"));
    } catch (const EDatabaseError&) {
        // A failed COMMIT can leave the engine inside the transaction: end it here, so the
        // connection is usable again and nothing half-done stays pending.
        RollbackTrans();
        throw;
    }
    inTrans_ = false;
    const auto actions = std::move(afterCommit_);
    afterCommit_.clear();
    for (const auto& action : actions)
        action();
    // Only a thread with an event loop can time the idle moment; elsewhere (a worker thread, a
    // program without a loop) the log's own size limit copies it back.
    if (backend_ == TDbBackend::SQLite && QAbstractEventDispatcher::instance()
        && (!idle_ || idle_->thread() == QThread::currentThread())) {
        if (!idle_) {
            idle_ = new QTimer;
            idle_->setSingleShot(true);
            idle_->setInterval(kCheckpointIdleMs);
            QObject::connect(idle_, &QTimer::timeout, [this] { Checkpoint(); });
        }
        idle_->start(); // again from the last transaction
    }
}

void TADOConnection::Checkpoint()
{
    if (backend_ != TDbBackend::SQLite || inTrans_ || !Connected())
        return;
    // PASSIVE waits for no reader or writer of another desk; what it cannot copy now waits for the next time.
    QSqlQuery q(Database());
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

void TADOConnection::RollbackTrans()
{
    const bool open = inTrans_;
    inTrans_ = false;
    failed_ = false;
    failure_.clear();
    afterCommit_.clear();
    if (!open || !Connected())
        return;
    // On a lost link the ROLLBACK fails too; the server ends the transaction with the session.
    TStatementLimit limit(*this);
    QSqlQuery q(Database());
    // Traced like BEGIN and COMMIT: a replay of a refused unit must end its transaction too.
    if (q.exec(QStringLiteral("ROLLBACK")) && StatementTraceOn())
        TraceStatement({QStringLiteral("ROLLBACK"), {}, false, false});
}

QMap<QString, QMap<QString, QString>> TADOConnection::ReadDeclaredTypes()
{
    QMap<QString, QMap<QString, QString>> cat;
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    TStatementLimit limit(*this);
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (backend_ == TDbBackend::SQLite) {
        if (!q.exec(QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                   "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'")))
            RaiseStatementError(q.lastError());
        while (q.next())
            cat[q.value(0).toString().toLower()][q.value(1).toString().toLower()] = q.value(2).toString().toUpper();
        return cat;
    }
    // The catalogue itself, not information_schema: its views cost a start-up about a tenth of a
    // second. Type names, lengths and decimal places come out as information_schema gives them.
    if (!q.exec(QStringLiteral(
            "SELECT c.relname, a.attname, format_type(a.atttypid, NULL), "
            "CASE WHEN a.atttypid IN (1042, 1043) AND a.atttypmod > 0 THEN a.atttypmod - 4 END, "
            "CASE WHEN a.atttypid = 1700 AND a.atttypmod > 0 THEN ((a.atttypmod - 4) >> 16) & 65535 END, "
            "CASE WHEN a.atttypid = 1700 AND a.atttypmod > 0 THEN (a.atttypmod - 4) & 65535 END "
            "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
            "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'f', 'p') "
            "AND a.attnum > 0 AND NOT a.attisdropped")))
        RaiseStatementError(q.lastError());
    while (q.next()) {
        QString type = q.value(2).toString();
        if (!q.value(3).isNull())
            type += QStringLiteral("(%1)").arg(q.value(3).toInt());
        else if (type == QLatin1String("numeric"))
            type += QStringLiteral("(%1,%2)").arg(q.value(4).toInt()).arg(q.value(5).toInt());
        cat[q.value(0).toString().toLower()][q.value(1).toString().toLower()] = type.toUpper();
    }
    return cat;
}

QString FieldWidthText(const QString& column, int width)
{
    return QStringLiteral("The field %1 holds at most %2 characters.").arg(column).arg(width);
}

QString FieldNumberText(const QString& column)
{
    return QStringLiteral("The field %1 takes a number.").arg(column);
}

QString FieldDigitsText(const QString& column, int digits)
{
    return QStringLiteral("The field %1 holds at most %2 digits before the decimal point.").arg(column).arg(digits);
}

QString FieldWholeNumberText(const QString& column)
{
    return QStringLiteral("The field %1 takes a whole number.").arg(column);
}

QString FieldRangeText(const QString& column, qint64 lowest, qint64 highest)
{
    return QStringLiteral("The field %1 holds numbers from %2 to %3.").arg(column).arg(lowest).arg(highest);
}

QString FieldDateText(const QString& column)
{
    return QStringLiteral("The field %1 takes a date.").arg(column);
}

QString FieldNulText(const QString& column)
{
    return QStringLiteral("The field %1 holds a NUL character, which cannot be stored.").arg(column);
}

namespace {

// A table name as written: bare, or quoted in any of the ways SQLite accepts.
const QString kTableName = QStringLiteral(R"re((?:"((?:[^"]|"")+)"|`([^`]+)`|\[([^\]]+)\]|(\w+)))re");

QString nameFrom(const QRegularExpressionMatch& m, int first)
{
    for (int i = first; i < first + 4; ++i)
        if (m.capturedStart(i) >= 0)
            return i == first ? m.captured(i).replace(QLatin1String("\"\""), QLatin1String("\"")) : m.captured(i);
    return {};
}

// What a CREATE TABLE or ALTER TABLE statement does to which table.
struct TTableChange {
    QString Table;      // empty: the statement makes or changes no table
    QString RenamedTo;  // ALTER TABLE ... RENAME TO
    bool DropsColumn = false;
};

TTableChange tableChangedBy(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(CREATE\s+(?:TEMP\s+|TEMPORARY\s+)?TABLE(?:\s+IF\s+NOT\s+EXISTS)?|ALTER\s+TABLE)\s+)") + kTableName
            + QStringLiteral(R"((.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP\s)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rename(QStringLiteral(R"(^\s*RENAME\s+TO\s+)") + kTableName,
                                           QRegularExpression::CaseInsensitiveOption);
    TTableChange change;
    const auto m = re.match(withoutLeadingComments(sql));
    if (!m.hasMatch())
        return change;
    change.Table = nameFrom(m, 2);
    if (m.captured(1).startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)) {
        const QString rest = m.captured(6);
        change.DropsColumn = drop.match(rest).hasMatch();
        const auto r = rename.match(rest);
        if (r.hasMatch())
            change.RenamedTo = nameFrom(r, 1);
    }
    return change;
}

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString quotedText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

void TADOConnection::BeforeSchemaStatement(const QString& sql)
{
    const TTableChange change = tableChangedBy(sql);
    if (backend_ == TDbBackend::SQLite && change.DropsColumn)
        dropColumnChecks(change.Table);
}

void TADOConnection::AfterSchemaStatement(const QString& sql, bool ran)
{
    ForgetColumnTypes();
    const TTableChange change = tableChangedBy(sql);
    if (backend_ != TDbBackend::SQLite || change.Table.isEmpty())
        return;
    // A renamed table keeps its triggers under the old name: they are made again for the new one.
    if (ran && !change.RenamedTo.isEmpty()) {
        dropColumnChecks(change.Table);
        makeColumnChecks(change.RenamedTo);
        return;
    }
    // A column drop that failed gets back the checks it took away.
    if (ran || change.DropsColumn)
        makeColumnChecks(change.Table);
}

void TADOConnection::RefreshColumnChecks()
{
    if (backend_ != TDbBackend::SQLite)
        return;
    QStringList tables;
    {
        QSqlQuery q(Database());
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'")))
            RaiseStatementError(q.lastError());
        while (q.next())
            tables << q.value(0).toString();
    }
    for (const QString& table : tables)
        makeColumnChecks(table);
}

namespace {
QString checkTrigger(const QString& table, const char* event)
{
    return quotedName(QStringLiteral("qn_fit_%1_%2").arg(table.toLower(), QLatin1String(event)));
}
} // namespace

void TADOConnection::dropColumnChecks(const QString& table)
{
    for (const char* event : {"insert", "update"})
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + checkTrigger(table, event));
}

bool TADOConnection::columnChecksMissing()
{
    // A table with a checked column and no insert trigger: a database made before the checks.
    QSqlQuery q(Database());
    if (!q.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
            "AND NOT EXISTS (SELECT 1 FROM sqlite_master t WHERE t.type = 'trigger' AND t.tbl_name = m.name "
            "AND lower(t.name) = 'qn_fit_' || lower(m.name) || '_insert') "
            "AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) p WHERE upper(p.type) LIKE '%CHAR%' "
            "OR upper(p.type) LIKE '%INT%' OR upper(p.type) LIKE 'NUMERIC%' OR upper(p.type) LIKE 'DECIMAL%' "
            "OR upper(p.type) LIKE 'DOUBLE%' OR upper(p.type) IN ('REAL', 'FLOAT')) LIMIT 1")))
        return false;
    return q.next();
}

void TADOConnection::makeColumnChecks(const QString& table)
{
    dropColumnChecks(table);
    // Column affinity is applied before the trigger sees NEW: "12.5" is a number by then.
    // An UPDATE checks only the values it changes, so an older row stays editable.
    QStringList inserts, updates;
    {
        QSqlQuery q(Database());
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        if (!q.exec())
            RaiseStatementError(q.lastError());
        while (q.next()) {
            const QString column = q.value(0).toString();
            const TColumnType type = ParseColumnType(q.value(1).toString());
            QString refused;
            QString text;
            const QString value = QStringLiteral("NEW.") + quotedName(column);
            // Plain comparisons: SQLite runs an IN list in a trigger many times slower.
            if (type.Kind == TColumnType::Text && type.Width > 0) {
                refused = QStringLiteral("typeof(%1) = 'text' AND length(%1) > %2").arg(value).arg(type.Width);
                text = FieldWidthText(column, type.Width);
            } else if (type.Numeric()) {
                refused = QStringLiteral("(typeof(%1) = 'text' OR typeof(%1) = 'blob')").arg(value);
                text = FieldNumberText(column);
            } else {
                continue;
            }
            const QString raise = QStringLiteral("SELECT RAISE(ABORT, %1) WHERE ").arg(quotedText(text));
            inserts << raise + refused + u';';
            updates << raise + QStringLiteral("%1 IS NOT OLD.%2 AND ").arg(value, quotedName(column)) + refused + u';';
        }
    }
    if (inserts.isEmpty())
        return;
    Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN %3 END")
                .arg(checkTrigger(table, "insert"), quotedName(table), inserts.join(u' ')));
    Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 BEGIN %3 END")
                .arg(checkTrigger(table, "update"), quotedName(table), updates.join(u' ')));
}

void TADOConnection::readColumnTypes()
{
    if (columnTypesRead_)
        return;
    const auto declared = ReadDeclaredTypes();
    for (auto t = declared.cbegin(); t != declared.cend(); ++t)
        for (auto c = t->cbegin(); c != t->cend(); ++c)
            columnTypes_[t.key()][c.key()] = ParseColumnType(c.value());
    columnTypesRead_ = true;
}

TColumnType TADOConnection::ColumnType(const QString& table, const QString& column)
{
    readColumnTypes();
    return columnTypes_.value(table.toLower()).value(column.toLower());
}

QStringList TADOConnection::ColumnNames(const QString& table)
{
    readColumnTypes();
    return columnTypes_.value(table.toLower()).keys();
}

void SetClosedInTransactionReport(std::function<void(const QString&)> report)
{
    closedInTransactionReport() = std::move(report);
}
