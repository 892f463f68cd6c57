#include "Engine.h"
#include "Connection.h"
#include "LateLibrary.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QString>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

// Qt names a handle's type after the typedef or after the struct behind it ("PGconn*", "pg_conn*").
template <typename T>
T* nativeHandle(const QVariant& handle, const char* typeName, const char* structName = nullptr)
{
    if (!handle.isValid())
        return nullptr;
    if (qstrcmp(handle.typeName(), typeName) != 0 && (!structName || qstrcmp(handle.typeName(), structName) != 0))
        return nullptr;
    return *static_cast<T* const*>(handle.constData());
}

// A function of the server's client library, which Qt's PostgreSQL driver has loaded: the program
// does not link it, so a desk on SQLite never loads it with its TLS, LDAP and Kerberos libraries.
template <typename F>
F clientFunction(const char* name)
{
    F fn = nullptr;
    TLateLibrary(QStringLiteral("pq"), 5).Resolve(fn, name);
    return fn;
}

// Letter by letter, as PostgreSQL's upper() does on a UTF-8 database ("ß" stays "ß").
void unicodeUpper(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // Most texts are plain ASCII: they need no decoding, and a search calls this for every row.
    int i = 0;
    while (i < bytes && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    if (i == bytes) {
        char* out = static_cast<char*>(sqlite3_malloc(bytes + 1));
        if (!out) {
            sqlite3_result_error_nomem(context);
            return;
        }
        for (int k = 0; k < bytes; ++k)
            out[k] = (text[k] >= 'a' && text[k] <= 'z') ? char(text[k] - ('a' - 'A')) : text[k];
        out[bytes] = 0;
        sqlite3_result_text(context, out, bytes, sqlite3_free);
        return;
    }
    const QString in = QString::fromUtf8(text, bytes);
    QString out;
    out.reserve(in.size());
    for (const char32_t c : in.toUcs4()) {
        const char32_t upper = QChar::toUpper(c);
        out += QString::fromUcs4(&upper, 1);
    }
    const QByteArray utf8 = out.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite's own busy wait naps longer the longer a desk has waited (up to 100 ms a try): a desk
// that has waited a while sleeps through the moments the lock is free, while the desks that just
// let go take it again, and its save waits seconds. Short naps instead, until the time-out.
constexpr auto kBusyNap = std::chrono::microseconds(250);

int busyWait(void* timeoutMs, int tries)
{
    thread_local std::chrono::steady_clock::time_point since; // one wait at a time on a thread
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        since = now;
    if (now - since >= std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs)))
        return 0;
    std::this_thread::sleep_for(kBusyNap);
    return 1;
}

} // namespace

namespace Engine {

QString LockRows(TDbBackend engine)
{
    return engine == TDbBackend::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString LockNumber(TDbBackend engine)
{
    return engine == TDbBackend::PostgreSQL
               ? QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:PLockSpace AS INTEGER), CAST(:PLockNumber AS INTEGER))")
               : QString();
}

bool PrefixRangeHelps(TDbBackend engine)
{
    return engine != TDbBackend::PostgreSQL;
}

int OrderIndexWinsFrom(TDbBackend engine)
{
    // Ten blocks of a list.
    return engine == TDbBackend::SQLite ? 2000 : 0;
}

void PrepareSqlitePageCache(int cacheBytes)
{
    static std::once_flag once;
    std::call_once(once, [cacheBytes] {
        constexpr size_t kHuge = size_t(2) << 20;
        int header = 0;
        if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK)
            return;
        // A slot holds a 4 kB page (the databases' page size) and SQLite's header for it. Room for
        // one connection's cache (a desk keeps one): SQLite writes to every slot as it starts, so
        // all of it is in memory from then on; a further connection's pages take the heap.
        constexpr int kPage = 4096;
        const int slot = (kPage + header + 7) & ~7;
        const size_t pages = size_t(std::max(cacheBytes, kPage) / kPage);
        const size_t bytes = ((pages * size_t(slot)) + kHuge - 1) & ~(kHuge - 1);
        void* mapped = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        // Huge pages only where the range is aligned to them; the slots' first writes fault in 2 MB
        // at a time.
        auto* start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(mapped) + kHuge - 1) & ~(kHuge - 1));
        ::madvise(start, bytes, MADV_HUGEPAGE);
        // Already started (a connection opened before this call): SQLite keeps its own cache.
        if (sqlite3_config(SQLITE_CONFIG_PAGECACHE, start, slot, int(bytes / size_t(slot))) != SQLITE_OK)
            ::munmap(mapped, bytes + kHuge);
    });
}

void InstallSqliteBusyWait(const QSqlDatabase& db, int timeoutMs)
{
    sqlite3* handle = nativeHandle<sqlite3>(db.driver()->handle(), "sqlite3*");
    if (!handle)
        return;
    sqlite3_busy_handler(handle, busyWait, reinterpret_cast<void*>(std::intptr_t(std::max(0, timeoutMs))));
}

void InstallSqliteFunctions(const QSqlDatabase& db)
{
    sqlite3* handle = nativeHandle<sqlite3>(db.driver()->handle(), "sqlite3*");
    if (!handle)
        return;
    sqlite3_create_function_v2(handle, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unicodeUpper,
                               nullptr, nullptr, nullptr);
}

QStringList SqliteDeclaredTypes(const QSqlQuery& query)
{
    QStringList types;
    if (!query.result())
        return types;
    sqlite3_stmt* stmt = nativeHandle<sqlite3_stmt>(query.result()->handle(), "sqlite3_stmt*");
    if (!stmt)
        return types;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const char* t = sqlite3_column_decltype(stmt, i);
        types << (t ? QString::fromUtf8(t).toUpper() : QString());
    }
    return types;
}

bool ServerTransactionFailed(const QSqlDatabase& db)
{
    PGconn* conn = nativeHandle<PGconn>(db.driver()->handle(), "PGconn*", "pg_conn*");
    if (!conn)
        return false;
    static const auto status = clientFunction<decltype(&PQtransactionStatus)>("PQtransactionStatus");
    return status && status(conn) == PQTRANS_INERROR;
}

bool IsBusy(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL: lock time-out, dead-lock, serialization failure.
    for (const char* state : {"55P03", "40P01", "40001"})
        if (code == QLatin1String(state))
            return true;
    // SQLite: SQLITE_BUSY or SQLITE_LOCKED, plain or extended.
    bool numeric = false;
    const int value = code.toInt(&numeric);
    if (numeric && code.size() < 5) {
        const int primary = value & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    return false;
}

namespace {

// SQLite's primary result code of an error (the extended ones carry it in their low byte), or -1
// for an error of another engine.
int sqlitePrimaryCode(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    const int value = code.toInt(&numeric);
    return numeric && code.size() < 5 ? value & 0xff : -1;
}

} // namespace

bool IsDiskFull(const QSqlError& error)
{
    // PostgreSQL: disk_full.
    return error.nativeErrorCode() == QLatin1String("53100") || sqlitePrimaryCode(error) == SQLITE_FULL;
}

bool IsReadOnly(const QSqlError& error)
{
    // PostgreSQL: read_only_sql_transaction.
    return error.nativeErrorCode() == QLatin1String("25006") || sqlitePrimaryCode(error) == SQLITE_READONLY;
}

bool IsStatementTimeout(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("57014");
}

bool IsSessionEnded(const QSqlError& error)
{
    // admin_shutdown, crash_shutdown, cannot_connect_now; connection_exception and its kinds.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("57P01") || code == QLatin1String("57P02") || code == QLatin1String("57P03")
           || (code.size() == 5 && code.startsWith(QLatin1String("08")));
}

int ServerSocket(const QSqlDatabase& db)
{
    if (!db.driver())
        return -1;
    PGconn* conn = nativeHandle<PGconn>(db.driver()->handle(), "PGconn*", "pg_conn*");
    if (!conn)
        return -1;
    static const auto socket = clientFunction<decltype(&PQsocket)>("PQsocket");
    return socket ? socket(conn) : -1;
}

bool ServerConnectionLost(const QSqlDatabase& db)
{
    if (!db.driver())
        return false;
    PGconn* conn = nativeHandle<PGconn>(db.driver()->handle(), "PGconn*", "pg_conn*");
    if (!conn)
        return false;
    static const auto status = clientFunction<decltype(&PQstatus)>("PQstatus");
    return status && status(conn) == CONNECTION_BAD;
}

} // namespace Engine
