// Reading named tables and indexes of an SQLite file ahead into the OS cache: what it reads and
// where it stops, and that a file it cannot read, one removed under it, or the end of its read
// changes nothing for the file or for a connection of this process.
#include "FileDigest.h"
#include "SqliteWarmUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using TState = TSqliteWarmUp::TState;
constexpr qint64 kPage = 4096;
constexpr qint64 kNoBound = qint64(1) << 40;

// A read held until let go: the warm-up's thread waits in it before the read numbered From and on.
class THold final {
public:
    explicit THold(int from = 0) : from_(from) {}
    std::function<void()> Gate()
    {
        return [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            const int read = reads_++;
            waiting_ = read >= from_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return free_ || read < from_; });
            waiting_ = false;
        };
    }
    bool AwaitHeld()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return waiting_; });
    }
    void LetGo()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            free_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int from_ = 0, reads_ = 0;
    bool waiting_ = false, free_ = false;
};

TSqliteWarmUp::TOutcome ended(TSqliteWarmUp& w)
{
    w.Wait();
    return w.Outcome();
}

QStringList sideFiles(const QString& path)
{
    QStringList there;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + suffix))
            there << path + suffix;
    return there;
}

// Whether another process finds a lock of this one on the file's shared bytes (SQLite's SHARED lock).
bool sharedLockSeenFromOutside(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000 + 2; // SQLite's shared range after its pending and reserved bytes
        lock.l_len = 510;
        const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        _exit(held ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file's pages out of the OS cache, as after a night (written back first: a dirty page stays).
void evict(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The bytes of the file the OS cache holds, by its resident pages; -1 when it cannot tell.
qint64 cachedBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return -1;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const long page = ::sysconf(_SC_PAGESIZE);
    qint64 bytes = -1;
    if (void* map = size > 0 ? ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED; map != MAP_FAILED) {
        std::vector<unsigned char> resident(size_t((size + page - 1) / page));
        if (::mincore(map, size_t(size), resident.data()) == 0)
            bytes = qint64(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; })) * page;
        ::munmap(map, size_t(size));
    }
    ::close(fd);
    return bytes;
}

} // namespace

class TestSqliteWarmUp : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;
    QHash<QString, qint64> pagesOf; // per tree as SQLite counts them

    QSqlDatabase open(const QString& path, const QString& name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        file = dir.filePath("hotel.db");
        {
            // Two named trees of several levels between one that is not named, their pages interleaved
            // as rows come in over the years; in WAL mode as the program keeps its files.
            QSqlDatabase db = open(file, "make");
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA journal_mode=WAL"));
            QVERIFY(q.exec("CREATE TABLE stays (StayNo VARCHAR(9) PRIMARY KEY, Guest VARCHAR(40), Notes VARCHAR(200))"));
            QVERIFY(q.exec("CREATE TABLE audit (Line INTEGER PRIMARY KEY, Text VARCHAR(200))"));
            QVERIFY(q.exec("CREATE INDEX ix_stays_guest ON stays (UPPER(Guest), StayNo)"));
            QVERIFY(db.transaction());
            QSqlQuery stay(db), audit(db);
            stay.prepare("INSERT INTO stays VALUES (?, ?, ?)");
            audit.prepare("INSERT INTO audit (Text) VALUES (?)");
            for (int i = 0; i < 20000; ++i) {
                stay.addBindValue(QString("RV-%1").arg(i, 6, 10, QChar('0')));
                stay.addBindValue(QUuid::createUuid().toString());
                stay.addBindValue(QString(60 + i % 80, QChar('n')));
                QVERIFY(stay.exec());
                audit.addBindValue(QString(150, QChar('a')));
                QVERIFY(audit.exec());
            }
            QVERIFY(db.commit());
            QVERIFY(q.exec("SELECT name, COUNT(*) FROM dbstat GROUP BY name"));
            while (q.next())
                pagesOf[q.value(0).toString()] = q.value(1).toLongLong();
            QVERIFY(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QSqlDatabase::removeDatabase("make");
        QVERIFY(pagesOf.value("stays") > 100 && pagesOf.value("audit") > 100 && pagesOf.value("ix_stays_guest") > 50);
    }

    // The named trees whole (each inner level, then every leaf), the schema's pages and hardly more:
    // not the tree it was not asked for. The file is as it was and no journal appears.
    void readsTheNamedTreesAndNoOther()
    {
        const QByteArray before = FileDigest(file);
        TSqliteWarmUp w(file, {"STAYS", "ix_stays_guest", "no_such_index"}, kNoBound);
        const TSqliteWarmUp::TOutcome o = ended(w);
        QCOMPARE(o.State, TState::Done);
        const qint64 named = (pagesOf["stays"] + pagesOf["ix_stays_guest"]) * kPage;
        QVERIFY2(o.Bytes >= named, qPrintable(QString("%1 < %2").arg(o.Bytes).arg(named)));
        // The header, the schema's page and a leaf seen twice per level at most beside them.
        QVERIFY2(o.Bytes <= named + (pagesOf["sqlite_schema"] + 8) * kPage, qPrintable(QString::number(o.Bytes)));
        QVERIFY(o.Ms > 0);
        QCOMPARE(FileDigest(file), before);
        QCOMPARE(sideFiles(file), QStringList());
    }

    // At most the bound, however many pages the trees hold; the indexes' leaves come first.
    void readsNoMoreThanItsBound()
    {
        const qint64 bound = (pagesOf["ix_stays_guest"] + 40) * kPage;
        TSqliteWarmUp w(file, {"stays", "ix_stays_guest"}, bound);
        const TSqliteWarmUp::TOutcome o = ended(w);
        QCOMPARE(o.State, TState::Done);
        QVERIFY2(o.Bytes <= bound, qPrintable(QString::number(o.Bytes)));
        QVERIFY(o.Bytes >= pagesOf["ix_stays_guest"] * kPage);
    }

    // What the OS cache holds of the file once it is done is within the bound, the kernel's own
    // read-ahead included: from a file out of the cache it brings in no page it did not ask for.
    void theCacheTakesInNoMoreThanItsBound_data()
    {
        QTest::addColumn<qint64>("boundPages");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a few pages of an index") << qint64(16) << QStringList{"ix_stays_guest"};
        QTest::newRow("an index and part of a table") << pagesOf["ix_stays_guest"] + 40 << QStringList{"stays", "ix_stays_guest"};
        QTest::newRow("a quarter of two tables and an index")
            << (pagesOf["stays"] + pagesOf["audit"] + pagesOf["ix_stays_guest"]) / 4 << QStringList{"stays", "audit", "ix_stays_guest"};
    }
    void theCacheTakesInNoMoreThanItsBound()
    {
        QFETCH(qint64, boundPages);
        QFETCH(QStringList, names);
        const QString path = dir.filePath("cold.db");
        if (!QFileInfo::exists(path))
            QVERIFY(QFile::copy(file, path));
        evict(path);
        if (cachedBytes(path) != 0)
            QSKIP("this file system keeps the file in memory: nothing to measure");
        const qint64 bound = boundPages * kPage;
        QVERIFY(QFileInfo(path).size() > 2 * bound);
        TSqliteWarmUp w(path, names, bound);
        const TSqliteWarmUp::TOutcome o = ended(w);
        QCOMPARE(o.State, TState::Done);
        const qint64 cached = cachedBytes(path);
        QVERIFY2(cached > 0 && cached <= o.Bytes && o.Bytes <= bound,
                 qPrintable(QString("%1 bytes in the cache for %2 read, bound %3").arg(cached).arg(o.Bytes).arg(bound)));
    }

    // Asked to stop while a read waits: no further read, and it says it stopped.
    void stopsWhenAsked()
    {
        THold hold(3);
        TSqliteWarmUp w(file, {"stays", "audit"}, kNoBound, hold.Gate());
        QVERIFY(hold.AwaitHeld());
        QCOMPARE(w.Outcome().State, TState::Reading);
        const qint64 read = w.Outcome().Bytes;
        w.Stop();
        hold.LetGo();
        const TSqliteWarmUp::TOutcome o = ended(w);
        QCOMPARE(o.State, TState::Stopped);
        QCOMPARE(o.Bytes, read);
    }

    // What it cannot read ends it quietly: nothing is made at the path or beside it.
    void aFileItCannotReadChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("empty") << "empty";
        QTest::newRow("a text file") << "text";
        QTest::newRow("another database's header on garbage") << "garbage";
        QTest::newRow("not readable by the desk") << "unreadable";
    }
    void aFileItCannotReadChangesNothing()
    {
        QFETCH(QString, kind);
        const QString path = dir.filePath("bad-" + kind);
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("bad-folder"));
        if (kind == "empty" || kind == "text" || kind == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "text")
                f.write("[oledb]\nProvider=SQLite\n");
            if (kind == "garbage")
                f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8000, '\xff'));
        }
        if (kind == "unreadable") {
            if (geteuid() == 0)
                QSKIP("the superuser reads every file");
            QVERIFY(QFile::copy(file, path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = FileDigest(path);
        TSqliteWarmUp w(path, {"stays", "ix_stays_guest"}, kNoBound);
        QCOMPARE(ended(w).State, TState::Failed);
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(FileDigest(path), before);
        QCOMPARE(sideFiles(path), QStringList());
    }

    // The file removed while a read waits: the warm-up ends, nothing comes back at the path, and a
    // connection that was open on it reads on.
    void aFileRemovedUnderItChangesNothing()
    {
        const QString path = dir.filePath("removed.db");
        QVERIFY(QFile::copy(file, path));
        {
            QSqlDatabase db = open(path, "desk");
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT COUNT(*) FROM stays") && q.next());
            THold hold(2);
            TSqliteWarmUp w(path, {"stays", "ix_stays_guest"}, kNoBound, hold.Gate());
            QVERIFY(hold.AwaitHeld());
            QVERIFY(QFile::remove(path));
            hold.LetGo();
            const TState state = ended(w).State;
            QVERIFY(state == TState::Done || state == TState::Failed);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY2(q.exec("SELECT COUNT(*) FROM stays") && q.next(), qPrintable(q.lastError().text()));
            QCOMPARE(q.value(0).toInt(), 20000);
        }
        QSqlDatabase::removeDatabase("desk");
    }

    // The program's connection keeps its lock on the file when the warm-up's read ends: another desk
    // still sees it, so it never takes the file for unused (and its log with it).
    void theConnectionKeepsItsLock()
    {
        {
            QSqlDatabase db = open(file, "locked");
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT COUNT(*) FROM stays") && q.next());
            QVERIFY(sharedLockSeenFromOutside(file));
            TSqliteWarmUp w(file, {"stays"}, kNoBound);
            QCOMPARE(ended(w).State, TState::Done);
            QVERIFY(sharedLockSeenFromOutside(file));
        }
        QSqlDatabase::removeDatabase("locked");
        QVERIFY(!sharedLockSeenFromOutside(file));
    }
};

QTEST_MAIN(TestSqliteWarmUp)
#include "tst_sqlitewarmup.moc"
