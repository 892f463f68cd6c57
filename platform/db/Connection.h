#pragma once
#include <QSqlDatabase>
#include <QString>

enum class TDbBackend { None, SQLite, PostgreSQL };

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
    bool CreateDatabaseFile = false;    // SQLite: create the file when missing (provisioning only)

    void Open();                        // throws EDatabaseError
    void Close();
    bool Connected() const;

    void BeginTrans();                  // SQLite takes the write lock at once
    void CommitTrans();
    void RollbackTrans();               // harmless when no transaction is open
    bool InTransaction() const { return inTrans_; }

    // Runs one statement without parameters (schema work); throws EDatabaseError.
    void Execute(const QString& sql);

    TDbBackend Backend() const { return backend_; }
    QSqlDatabase Database() const;
    QString Name() const { return name_; }

private:
    QString name_;
    TDbBackend backend_ = TDbBackend::None;
    bool inTrans_ = false;
};

// Date-time texts are stored and bound in this one form on every backend.
inline constexpr const char* kCanonicalDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";
