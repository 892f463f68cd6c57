#pragma once
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;
class QSqlError;

// The few questions QtSql cannot answer, put to the engines' own libraries through the native
// handles. Nothing else in the program touches a native handle.
namespace Engine {

// Registers a Unicode upper() on an SQLite connection: the built-in one folds ASCII letters only,
// PostgreSQL folds every letter.
void InstallSqliteFunctions(const QSqlDatabase& db);

// The declared type of each result column of an executed SQLite statement (empty for an expression).
QStringList SqliteDeclaredTypes(const QSqlQuery& query);

// PostgreSQL aborts a transaction at its first failed statement and then answers COMMIT with a
// silent ROLLBACK: this tells, before the commit, that the server will not commit.
bool ServerTransactionFailed(const QSqlDatabase& db);

// A lock or busy time-out, a dead-lock or a serialization failure.
bool IsBusy(const QSqlError& error);
// PostgreSQL cut the statement: its statement time-out, or a cancel.
bool IsStatementTimeout(const QSqlError& error);

// The socket of a server connection (-1 for none) and whether libpq has given the link up.
int ServerSocket(const QSqlDatabase& db);
bool ServerConnectionLost(const QSqlDatabase& db);

} // namespace Engine
