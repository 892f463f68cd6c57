#pragma once
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QSqlError;
class QTimer;
struct TDataLink;
class EDatabaseError;

enum class TDbBackend { None, SQLite, PostgreSQL };

// What a column holds, from its declared type: the write-side checks use it.
struct TColumnType {
    enum TKind { Other, Text, Integer, Decimal, Float, DateTime };
    TKind Kind = Other;
    int Width = 0;  // text: the most characters it holds; 0 without limit
    int Scale = -1; // decimal: its places
    int Precision = 0; // decimal: its digits in all; 0 without limit
    int Bytes = 0;  // integer: its size (2, 4 or 8)
    double Limit = 0; // decimal with digits: the first magnitude it cannot hold
    bool Numeric() const { return Kind == Integer || Kind == Decimal || Kind == Float; }
};
// The kind of a declared type as either engine spells it ("VARCHAR(25)", "CHARACTER VARYING(25)",
// "NUMERIC(19,4)", "DOUBLE PRECISION", "TIMESTAMP WITHOUT TIME ZONE").
TColumnType ParseColumnType(const QString& declared);

// The write-side refusals, naming the field, on both engines.
QString FieldWidthText(const QString& column, int width);
QString FieldNumberText(const QString& column);
QString FieldDigitsText(const QString& column, int digits);
QString FieldWholeNumberText(const QString& column);
QString FieldRangeText(const QString& column, qint64 lowest, qint64 highest);
QString FieldDateText(const QString& column);
QString FieldNulText(const QString& column);

// The program's one connection to its database. The connection string is either
// "File Name=<data-link file>" or the data-link pairs themselves ("Provider=SQLite;Data Source=...").
// An empty string means "not configured".
class TADOConnection {
public:
    explicit TADOConnection(const QString& name = QString());
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    QString ConnectionString;
    bool LoginPrompt = false;
    bool KeepConnection = true;
    int ConnectionTimeout = 0;          // seconds; 0 means the default of 15 for a server
    int BusyTimeout = 5000;             // ms a write waits for another desk's lock (set before Open)
    // ms a statement may run on the server (set before Open). A server that has not answered a
    // little after it (frozen, or the link cut) is given up: the statement fails and the
    // connection is opened again by the next action.
    int StatementTimeout = 15000;
    int ClientTimeout() const;          // that limit on the desk's side
    bool CreateDatabaseFile = false;    // SQLite: create the file when missing (provisioning only)
    // Run once the engine has opened the database and before the connection writes anything to it
    // (on SQLite its journal mode and column checks): a database the program cannot use is refused
    // here and stays as it was. Throws EDatabaseError.
    std::function<void(TADOConnection&)> VerifyBeforeUse;

    void Open();                        // throws EDatabaseError
    void Close();
    bool Connected() const;             // false once the link was lost
    // The link to the server was lost and has not been made again: every try to make it fails
    // with kDatabaseLostText until one succeeds (or the connection is closed on purpose).
    bool Lost() const;

    // The single transaction of the connection; procedures use TTransaction (Transaction.h), which
    // lets units nest. A write transaction: SQLite takes the write lock at once, so a
    // read-then-write never dead-locks.
    void BeginTrans();
    // A read transaction: takes no write lock, so it never waits behind another desk's write.
    void BeginReadTrans();
    // Commits, unless a statement of the transaction failed: then it rolls back and throws.
    void CommitTrans();
    // Ends the transaction whatever state the engine or the link is in.
    void RollbackTrans();
    bool InTransaction() const { return inTrans_; }
    bool TransactionFailed() const { return inTrans_ && failed_; }
    // Marks the open transaction as failed (the first reason is kept): its commit will roll back.
    void FailTransaction(const QString& why);
    // Runs action once the open transaction has committed (dropped on a rollback); at once when
    // none is open.
    void AfterCommit(std::function<void()> action);

    // Runs one statement without parameters (schema work); throws EDatabaseError.
    void Execute(const QString& sql);

    // Throws the error of a failed statement and marks an open transaction as failed. Every
    // statement of every dataset reports its failure here.
    [[noreturn]] void RaiseStatementError(const QSqlError& error);
    [[noreturn]] void RaiseStatementError(const QString& text);

    // Whether the database holds a table of that name (any case): the engine's own catalogue.
    bool TableExists(const QString& table);

    // Declared column types: table (lower case) -> column (lower case) -> type as the engine reports it.
    QMap<QString, QMap<QString, QString>> ReadDeclaredTypes();
    // The type of table.column (kept until the schema changes); Other when unknown.
    TColumnType ColumnType(const QString& table, const QString& column);
    // The columns of table (lower case), from the same kept types.
    QStringList ColumnNames(const QString& table);
    void ForgetColumnTypes() { columnTypes_.clear(); columnTypesRead_ = false; ++schemaGeneration_; }
    // Reads the declared types now (after the log-in), so that the first save does not wait for them.
    void ReadColumnTypes() { readColumnTypes(); }
    // SQLite: copies the write-ahead log back into the database file. A desk does it when it has
    // been idle a moment after a save, so that no save pays for it; nothing on PostgreSQL.
    void Checkpoint();

    // Around every schema statement, whoever runs it. The kept column types are read again after
    // it; on SQLite a created or altered table gets its column checks again, and a column is
    // dropped without them (SQLite cannot drop a column that a trigger names).
    void BeforeSchemaStatement(const QString& sql);
    void AfterSchemaStatement(const QString& sql, bool ran);
    // SQLite stores whatever it is given. Triggers on each table refuse what PostgreSQL's column
    // types refuse (text in a number column, text longer than its column) with the field-naming
    // texts above, however the value gets there: an expression or INSERT ... SELECT too. Tables
    // made through this connection get them at once; this gives them to every table of a database
    // made before. Nothing to do on PostgreSQL.
    void RefreshColumnChecks();

    TDbBackend Backend() const { return backend_; }
    QSqlDatabase Database() const;
    QString Name() const { return name_; }

    // Datasets keep their statement prepared between runs; the connection has them let go
    // before it closes, and a schema change (a new generation) makes them prepare again.
    void HoldStatement(class TCustomADODataSet* holder) { holders_.insert(holder); }
    void ReleaseStatement(class TCustomADODataSet* holder) { holders_.remove(holder); }
    quint64 SchemaGeneration() const { return schemaGeneration_; }

private:
    void begin(const QString& statement);
    void readColumnTypes();
    void dropColumnChecks(const QString& table);
    bool columnChecksMissing();
    void makeColumnChecks(const QString& table);
    void openSqlite(const QString& file);
    void openServer(const TDataLink& link);
    [[noreturn]] void raise(const EDatabaseError& e);
    friend class TStatementLimit;
    void armWatch();
    void disarmWatch();

    QString name_;
    TDbBackend backend_ = TDbBackend::None;
    bool inTrans_ = false;
    bool failed_ = false;
    bool failedBusy_ = false;
    QString failure_;
    bool lost_ = false;
    bool dropped() const; // the driver closed a server link the program did not close
    bool relinking_ = false;
    int watchDepth_ = 0;
    std::unique_ptr<class TStatementWatch> watch_;
    QVector<std::function<void()>> afterCommit_;
    bool columnTypesRead_ = false;
    QHash<QString, QHash<QString, TColumnType>> columnTypes_;
    QTimer* idle_ = nullptr; // SQLite: the checkpoint after the last save
    QSet<class TCustomADODataSet*> holders_;
    quint64 schemaGeneration_ = 0;
};

// Around every round trip to a server: past the connection's client time-out the link is closed,
// so a frozen server or a cut link cannot hold the desk (the statement then fails).
class TStatementLimit {
public:
    explicit TStatementLimit(TADOConnection& conn);
    ~TStatementLimit();
    TStatementLimit(const TStatementLimit&) = delete;
    TStatementLimit& operator=(const TStatementLimit&) = delete;

private:
    TADOConnection& conn_;
};

// Date-time texts are stored and bound in this one form on every backend.
inline constexpr const char* kCanonicalDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// True for statements that change the schema (the column types are read again after them).
bool ChangesSchema(const QString& sql);

// How a connection closed with its transaction still open is told: by default a line on the
// program's error output; the application shows it as the exception report.
void SetClosedInTransactionReport(std::function<void(const QString&)> report);
