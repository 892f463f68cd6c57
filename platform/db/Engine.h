#pragma once
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;
class QSqlError;
enum class TDbBackend;

// The few questions QtSql cannot answer, put to the engines' own libraries through the native
// handles. Nothing else in the program touches a native handle. And where the engines differ in
// how a statement is best written: no procedure asks which engine it runs on.
namespace Engine {

// The end of a SELECT that locks the rows it reads until the transaction ends: " FOR UPDATE" on the
// server; nothing on SQLite, whose write transaction is exclusive already.
QString LockRows(TDbBackend engine);

// A statement that holds the number :PLockNumber of the space :PLockSpace until the transaction ends,
// for a check of rows that may not exist yet (no row to lock): every writer that takes the number
// first decides in turn. Empty on SQLite, whose write transaction is exclusive already.
QString LockNumber(TDbBackend engine);

// Whether a "starts with" gets a range of its own beside its LIKE for the prefix index to read.
// SQLite reads none off a LIKE whose pattern is bound. PostgreSQL does (the pattern is known when
// the statement is planned, and the prefix index compares in the "C" collation); a second range
// would be counted twice in its estimate, which then took a prefix thousands of rows share for a
// hundred and sorted every match before the first block.
bool PrefixRangeHelps(TDbBackend engine);

// The rows of a "starts with" list from which walking the order's index shows the first block
// sooner than reading every match through the prefix range and sorting it. SQLite keeps no
// statistics and always takes the range, so the list's count tells the two apart; 0 where the
// engine weighs both plans itself (PostgreSQL).
int OrderIndexWinsFrom(TDbBackend engine);

// Each SQLite connection's page cache, in kB.
inline constexpr int kSqliteCacheKb = 32768;

// Gives SQLite's page cache memory of its own for one connection's cache of cacheBytes, in huge
// pages where the system offers them, before the process's first SQLite connection (later calls do
// nothing). A new process otherwise pays a page fault for every 4 kB page of the cache its first
// lists fill.
void PrepareSqlitePageCache(int cacheBytes);

// Registers a Unicode upper() on an SQLite connection: the built-in one folds ASCII letters only,
// PostgreSQL folds every letter.
void InstallSqliteFunctions(const QSqlDatabase& db);
// A write that finds another connection's lock retries in short naps until timeoutMs has passed.
void InstallSqliteBusyWait(const QSqlDatabase& db, int timeoutMs);

// The declared type of each result column of an executed SQLite statement (empty for an expression).
QStringList SqliteDeclaredTypes(const QSqlQuery& query);

// PostgreSQL aborts a transaction at its first failed statement and then answers COMMIT with a
// silent ROLLBACK: this tells, before the commit, that the server will not commit.
bool ServerTransactionFailed(const QSqlDatabase& db);

// A lock or busy time-out, a dead-lock or a serialization failure.
bool IsBusy(const QSqlError& error);
// PostgreSQL cut the statement: its statement time-out, or a cancel.
bool IsStatementTimeout(const QSqlError& error);
// The server ended the session: it was terminated (an administrator, a server shutting down or
// restarting) or the link failed.
bool IsSessionEnded(const QSqlError& error);
// The disk holding the database is full (SQLite also at its page limit).
bool IsDiskFull(const QSqlError& error);
// The database takes no writes: a file opened read-only or set to query only, a read-only server.
bool IsReadOnly(const QSqlError& error);

// The socket of a server connection (-1 for none) and whether libpq has given the link up.
int ServerSocket(const QSqlDatabase& db);
bool ServerConnectionLost(const QSqlDatabase& db);

} // namespace Engine
