#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInt connectionCounter;
constexpr int kDefaultServerTimeout = 15;
constexpr int kSqliteBusyMs = 15000;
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
    backend_ = TDbBackend::None;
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
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(link.DataSource);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyMs));
        if (!db.open()) {
            const QString err = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw EDatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(link.DataSource, err));
        }
        backend_ = TDbBackend::SQLite;
        // WAL lets readers go on while one desk writes.
        Execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        return;
    }
    if (link.Provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(link.DataSource);
        if (link.Port > 0)
            db.setPort(link.Port);
        db.setDatabaseName(link.InitialCatalog);
        db.setUserName(link.UserId);
        db.setPassword(link.Password);
        const int timeout = ConnectionTimeout > 0 ? ConnectionTimeout : kDefaultServerTimeout;
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
        if (!db.open()) {
            const QString err = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw EDatabaseError(QStringLiteral("Cannot connect to the database %1 on %2: %3")
                                     .arg(link.InitialCatalog, link.DataSource, err));
        }
        backend_ = TDbBackend::PostgreSQL;
        Execute(QStringLiteral("SET client_min_messages TO WARNING"));
        return;
    }
    throw EDatabaseError(QStringLiteral("The database provider \"%1\"%2 is not supported. Use Provider=SQLite or Provider=PostgreSQL.")
                             .arg(link.Provider, where));
}

void TADOConnection::Execute(const QString& sql)
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    QSqlQuery q(Database());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
}

void TADOConnection::BeginTrans()
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    if (inTrans_)
        throw EDatabaseError(QStringLiteral("A transaction is already open on this connection."));
    Execute(backend_ == TDbBackend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    inTrans_ = true;
}

void TADOConnection::CommitTrans()
{
    if (!inTrans_)
        throw EDatabaseError(QStringLiteral("No transaction is open on this connection."));
    try {
        Execute(QStringLiteral("COMMIT"));
    } catch (const EDatabaseError&) {
        // A failed COMMIT can leave the engine inside the transaction: end it here, so the
        // connection is usable again and nothing half-done stays pending.
        RollbackTrans();
        throw;
    }
    inTrans_ = false;
}

void TADOConnection::RollbackTrans()
{
    if (!inTrans_ || !Connected())
        return;
    inTrans_ = false;
    QSqlQuery q(Database());
    q.exec(QStringLiteral("ROLLBACK"));
}
