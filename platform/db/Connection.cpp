#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"
#include "Engine.h"
#include "StatementTrace.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInt connectionCounter;
constexpr int kDefaultServerTimeout = 15;
// A lost desk's socket is given up after about a minute and a half, on both ends of the link.
constexpr int kKeepAliveIdle = 60;
constexpr int kKeepAliveInterval = 10;
constexpr int kKeepAliveCount = 3;

QString firstWord(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\w+))"));
    return re.match(sql).captured(1).toUpper();
}
} // namespace

EDatabaseError DatabaseError(const QSqlError& error)
{
    if (Engine::IsBusy(error))
        return EDatabaseError(kDatabaseBusyText, true);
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

TColumnType ParseColumnType(const QString& declared)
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
    } else if (name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL")) {
        t.Kind = TColumnType::Decimal;
        t.Scale = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
    } else if (name == QLatin1String("DOUBLE PRECISION") || name == QLatin1String("DOUBLE") || name == QLatin1String("REAL")
               || name == QLatin1String("FLOAT")) {
        t.Kind = TColumnType::Float;
    } else if (name.startsWith(QLatin1String("TIMESTAMP")) || name == QLatin1String("DATE")
               || name.startsWith(QLatin1String("TIME"))) {
        t.Kind = TColumnType::DateTime;
    }
    return t;
}

TADOConnection::TADOConnection(const QString& name)
    : name_(name.isEmpty() ? QStringLiteral("qn_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1)) : name)
{
}

TADOConnection::~TADOConnection()
{
    Close();
}

QSqlDatabase TADOConnection::Database() const
{
    return QSqlDatabase::database(name_, false);
}

bool TADOConnection::Connected() const
{
    return QSqlDatabase::contains(name_) && Database().isOpen();
}

void TADOConnection::Close()
{
    inTrans_ = false;
    failed_ = false;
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

void TADOConnection::Open()
{
    if (Connected())
        return;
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
        openServer(link);
        return;
    }
    throw EDatabaseError(QStringLiteral("The database provider \"%1\"%2 is not supported. Use Provider=SQLite or Provider=PostgreSQL.")
                             .arg(link.Provider, where));
}

void TADOConnection::openSqlite(const QString& file)
{
    // A file or folder the program may not write to is reported as such, before SQLite opens it
    // read-only (or leaves journal files behind) and the first write fails with another text.
    const QFileInfo info(file);
    if (info.exists() && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
        throw EDatabaseError(QStringLiteral("The database file %1 is read-only: Tolvane needs to write to the file and its folder.")
                                 .arg(file));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeout));
    if (!db.open()) {
        const QString err = DatabaseError(db.lastError()).Message;
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, err));
    }
    backend_ = TDbBackend::SQLite;
    try {
        // SQLite reads the file only now: a file that is not a database fails here.
        // WAL lets readers go on while one desk writes.
        Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A list of a large database reads many pages: a 32 MB page cache (the default holds 2 MB)
        // and reads through a memory map keep them out of system calls.
        Execute(QStringLiteral("PRAGMA cache_size=-32768"));
        Execute(QStringLiteral("PRAGMA mmap_size=268435456"));
    } catch (const EDatabaseError& e) {
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, e.Message));
    }
    Engine::InstallSqliteFunctions(db);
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
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;keepalives_count=%4")
                             .arg(timeout).arg(kKeepAliveIdle).arg(kKeepAliveInterval).arg(kKeepAliveCount));
    if (!db.open()) {
        const QString err = DatabaseError(db.lastError()).Message;
        db = QSqlDatabase();
        Close();
        throw EDatabaseError(QStringLiteral("Cannot connect to the database %1 on %2: %3")
                                 .arg(link.InitialCatalog, link.DataSource, err));
    }
    backend_ = TDbBackend::PostgreSQL;
    Execute(QStringLiteral("SET client_min_messages TO WARNING"));
    {
        QSqlQuery q(Database());
        if (q.exec(QStringLiteral("SHOW transaction_read_only")) && q.next() && q.value(0).toString() == QLatin1String("on")) {
            q = QSqlQuery();
            Close();
            throw EDatabaseError(QStringLiteral("The database %1 on %2 is read-only: Tolvane needs to write to it.")
                                     .arg(link.InitialCatalog, link.DataSource));
        }
    }
    // No desk waits without limit behind another's lock, and the server lets a vanished desk go.
    Execute(QStringLiteral("SET lock_timeout = %1").arg(BusyTimeout));
    Execute(QStringLiteral("SET statement_timeout = %1").arg(BusyTimeout));
    Execute(QStringLiteral("SET tcp_keepalives_idle = %1").arg(kKeepAliveIdle));
    Execute(QStringLiteral("SET tcp_keepalives_interval = %1").arg(kKeepAliveInterval));
    Execute(QStringLiteral("SET tcp_keepalives_count = %1").arg(kKeepAliveCount));
}

void TADOConnection::RaiseStatementError(const QSqlError& error)
{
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
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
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
        throw EDatabaseError(busy ? kDatabaseBusyText : QStringLiteral("Nothing was saved: ") + why, busy);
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
    QSqlQuery q(Database());
    q.exec(QStringLiteral("ROLLBACK"));
}

QMap<QString, QMap<QString, QString>> TADOConnection::ReadDeclaredTypes()
{
    QMap<QString, QMap<QString, QString>> cat;
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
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
    if (!q.exec(QStringLiteral(
            "SELECT table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale "
            "FROM information_schema.columns WHERE table_schema = current_schema()")))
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

namespace {

// The table a CREATE TABLE or ALTER TABLE statement makes or changes, and whether it drops a column.
QString tableChangedBy(const QString& sql, bool* dropsColumn = nullptr)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:CREATE\s+(?:TEMP\s+|TEMPORARY\s+)?TABLE(?:\s+IF\s+NOT\s+EXISTS)?|ALTER\s+TABLE)\s+(\w+)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP\s)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (dropsColumn)
        *dropsColumn = m.hasMatch() && sql.trimmed().startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
                       && drop.match(m.captured(2)).hasMatch();
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

void TADOConnection::BeforeSchemaStatement(const QString& sql)
{
    bool dropsColumn = false;
    const QString table = tableChangedBy(sql, &dropsColumn);
    if (backend_ == TDbBackend::SQLite && dropsColumn)
        dropColumnChecks(table);
}

void TADOConnection::AfterSchemaStatement(const QString& sql, bool ran)
{
    ForgetColumnTypes();
    bool dropsColumn = false;
    const QString table = tableChangedBy(sql, &dropsColumn);
    // A column drop that failed gets back the checks it took away.
    if (backend_ == TDbBackend::SQLite && !table.isEmpty() && (ran || dropsColumn))
        makeColumnChecks(table);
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

void TADOConnection::dropColumnChecks(const QString& table)
{
    for (const char* event : {"insert", "update"})
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS qn_fit_%1_%2").arg(table, QLatin1String(event)));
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
            if (type.Kind == TColumnType::Text && type.Width > 0) {
                refused = QStringLiteral("typeof(NEW.%1) = 'text' AND length(NEW.%1) > %2").arg(column).arg(type.Width);
                text = FieldWidthText(column, type.Width);
            } else if (type.Numeric()) {
                refused = QStringLiteral("typeof(NEW.%1) NOT IN ('integer', 'real', 'null')").arg(column);
                text = FieldNumberText(column);
            } else {
                continue;
            }
            const QString raise = QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE ").arg(text);
            inserts << raise + refused + u';';
            updates << raise + QStringLiteral("NEW.%1 IS NOT OLD.%1 AND ").arg(column) + refused + u';';
        }
    }
    if (inserts.isEmpty())
        return;
    Execute(QStringLiteral("CREATE TRIGGER qn_fit_%1_insert BEFORE INSERT ON %1 BEGIN %2 END").arg(table, inserts.join(u' ')));
    Execute(QStringLiteral("CREATE TRIGGER qn_fit_%1_update BEFORE UPDATE ON %1 BEGIN %2 END").arg(table, updates.join(u' ')));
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
