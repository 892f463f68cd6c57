#include "SqliteWarmUp.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

struct TSqliteWarmUp::TShared {
    std::atomic<int> State{int(TState::Reading)};
    std::atomic<qint64> Bytes{0};
    std::atomic<qint64> EndNs{0};
    const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

namespace {

using TState = TSqliteWarmUp::TState;
using TPages = std::vector<quint32>;

constexpr int kMaxDepth = 20;             // deeper than any b-tree a file SQLite can address holds
constexpr qint64 kMaxReadBytes = 1 << 20; // a run of adjacent pages is read in pieces of this
constexpr qint64 kAheadBytes = 4 << 20;   // asked of the disk ahead of the read under way
constexpr int kHeaderBytes = 100;
constexpr int kIoprioWhoProcess = 1;  // ioprio_set's "a thread": linux/ioprio.h
constexpr int kIoprioIdle = 3 << 13; // the idle class: served when no other read waits

quint32 be16(const unsigned char* p)
{
    return quint32(p[0]) << 8 | p[1];
}

quint32 be32(const unsigned char* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// SQLite's variable-length integer; the bytes it took, 0 when it runs past end.
int varint(const unsigned char* p, const unsigned char* end, quint64& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    return 0;
}

// The bytes a record's value of this serial type takes.
quint64 serialBytes(quint64 type)
{
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? quint64(fixed[type]) : (type - 12) / 2;
}

// A read-only descriptor of the file of the warm-up's own, one per file, kept open until the program
// ends: closing any descriptor of the file would drop the locks the program's connection holds on
// it. The kernel is told the reads are random, so it reads the pages asked for and no read-ahead
// beside them: what comes into the OS cache stays within the bound.
class TOwnFile final {
public:
    explicit TOwnFile(const std::string& path)
    {
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
            return;
        static std::mutex guard;
        static std::vector<int> kept; // never closed
        const std::lock_guard<std::mutex> lock(guard);
        for (const int fd : kept) {
            struct stat held {};
            if (::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd_ = fd;
                return;
            }
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd); // no database there, so no lock of the program's to drop
            return;
        }
        kept.push_back(fd);
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
        fd_ = fd;
    }

    bool IsOpen() const { return fd_ >= 0; }
    qint64 Size() const
    {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : -1;
    }
    // The disk asked to read these bytes into the OS cache, without waiting for them.
    void Advise(qint64 bytes, qint64 offset) const { (void)::posix_fadvise(fd_, off_t(offset), off_t(bytes), POSIX_FADV_WILLNEED); }
    // The whole of it, or false (past the file's end too: the file changed under the walk).
    bool Read(void* into, qint64 bytes, qint64 offset) const
    {
        auto* at = static_cast<char*>(into);
        while (bytes > 0) {
            const ssize_t n = ::pread(fd_, at, size_t(bytes), off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            at += n;
            bytes -= n;
            offset += n;
        }
        return true;
    }

private:
    int fd_ = -1;
};

enum class TRead { Ok, Stopped, Spent, Failed };

struct TWalk {
    const TOwnFile& File;
    std::stop_token Stop;
    TSqliteWarmUp::TShared& Shared;
    const std::function<void()>& BeforeRead;
    qint64 Budget;
    qint64 PageSize = 0;
    qint64 Usable = 0;
    quint32 PageCount = 0;
    std::vector<unsigned char> Buffer = std::vector<unsigned char>(size_t(kMaxReadBytes));

    // Before each read: held there by the tests, and no read once asked to stop.
    TRead mayRead()
    {
        if (Stop.stop_requested())
            return TRead::Stopped;
        if (BeforeRead)
            BeforeRead();
        return Stop.stop_requested() ? TRead::Stopped : TRead::Ok;
    }

    TRead read(qint64 bytes, qint64 offset, const std::function<void()>& thenAskAhead = {})
    {
        if (const TRead r = mayRead(); r != TRead::Ok)
            return r;
        if (thenAskAhead)
            thenAskAhead();
        if (!File.Read(Buffer.data(), bytes, offset))
            return TRead::Failed;
        Budget -= bytes;
        Shared.Bytes += bytes;
        return TRead::Ok;
    }

    // The pages (ascending) in runs of adjacent ones, each page then handed to seen. The runs a few
    // MB ahead are asked of the disk at once, so that it reads several at a time (the read-ahead of
    // its own, of the pages it reads and no other): a read finds its pages there or on their way.
    template <class F>
    TRead readPages(const TPages& pages, F&& seen)
    {
        struct TRun {
            size_t From, To;
        };
        std::vector<TRun> runs;
        const qint64 perRead = std::max<qint64>(1, kMaxReadBytes / PageSize);
        qint64 left = Budget;
        size_t i = 0;
        while (i < pages.size()) {
            size_t j = i + 1;
            while (j < pages.size() && pages[j] == pages[j - 1] + 1 && qint64(j - i) < perRead)
                ++j;
            j = std::min(j, i + size_t(std::max<qint64>(0, left / PageSize)));
            if (j == i)
                break;
            runs.push_back({i, j});
            left -= qint64(j - i) * PageSize;
            i = j;
        }
        auto bytes = [&](const TRun& run) { return qint64(run.To - run.From) * PageSize; };
        auto offset = [&](const TRun& run) { return qint64(pages[run.From] - 1) * PageSize; };
        size_t asked = 0;
        qint64 ahead = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const TRead done = read(bytes(runs[r]), offset(runs[r]), [&] {
                for (; asked < runs.size() && (asked <= r || ahead < kAheadBytes); ++asked) {
                    File.Advise(bytes(runs[asked]), offset(runs[asked]));
                    ahead += bytes(runs[asked]);
                }
                ahead -= bytes(runs[r]);
            });
            if (done != TRead::Ok)
                return done;
            for (size_t k = runs[r].From; k < runs[r].To; ++k)
                seen(pages[k], Buffer.data() + (k - runs[r].From) * size_t(PageSize));
        }
        return i < pages.size() ? TRead::Spent : TRead::Ok;
    }

    // A b-tree page's header: on page 1 after the file's header.
    static const unsigned char* header(quint32 page, const unsigned char* data)
    {
        return data + (page == 1 ? kHeaderBytes : 0);
    }
    static bool isLeaf(int type) { return type == 10 || type == 13; }
    static bool isInner(int type) { return type == 2 || type == 5; }

    // The leaves of the tree at root, its inner pages read on the way. Every leaf of a b-tree lies at
    // the same depth, so the first child of a level tells whether the level is the leaves.
    TRead leavesOf(quint32 root, TPages& leaves)
    {
        TPages level{root};
        for (int depth = 0; depth < kMaxDepth && !level.empty(); ++depth) {
            TPages next;
            bool leaf = false, odd = false;
            const TRead r = readPages(level, [&](quint32 page, const unsigned char* data) {
                const unsigned char* h = header(page, data);
                if (isLeaf(h[0])) {
                    leaf = true;
                    return;
                }
                if (!isInner(h[0])) {
                    odd = true; // the file changed under the walk: not a page of this tree
                    return;
                }
                const quint32 cells = be16(h + 3);
                const qint64 pointers = (h - data) + 12;
                if (pointers + 2 * qint64(cells) > Usable) {
                    odd = true;
                    return;
                }
                for (quint32 c = 0; c < cells; ++c) {
                    const quint32 at = be16(h + 12 + 2 * c);
                    if (at + 4 > Usable) {
                        odd = true;
                        return;
                    }
                    next.push_back(be32(data + at));
                }
                next.push_back(be32(h + 8));
            });
            if (r != TRead::Ok)
                return r;
            if (odd)
                return TRead::Ok;
            if (leaf) {
                leaves.insert(leaves.end(), level.begin(), level.end()); // a tree of one page
                return TRead::Ok;
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            next.erase(std::remove_if(next.begin(), next.end(), [this](quint32 p) { return p < 2 || p > PageCount; }), next.end());
            if (next.empty())
                return TRead::Ok;
            bool firstIsLeaf = false;
            if (const TRead first = readPages({next.front()}, [&](quint32 page, const unsigned char* data) {
                    firstIsLeaf = isLeaf(header(page, data)[0]);
                });
                first != TRead::Ok)
                return first;
            if (firstIsLeaf) {
                leaves.insert(leaves.end(), next.begin(), next.end());
                return TRead::Ok;
            }
            level = std::move(next);
        }
        return TRead::Ok;
    }

    // The kind, name and root page of each row of a leaf of the schema's table ("type, name, tbl_name,
    // rootpage, sql"), as far as the row's part on the page holds them.
    template <class F>
    void schemaRows(quint32 page, const unsigned char* data, F&& row) const
    {
        const unsigned char* h = header(page, data);
        if (h[0] != 13)
            return;
        const unsigned char* end = data + Usable;
        const quint32 cells = be16(h + 3);
        if ((h - data) + 8 + 2 * qint64(cells) > Usable)
            return;
        const qint64 maxLocal = Usable - 35;
        const qint64 minLocal = (Usable - 12) * 32 / 255 - 23;
        for (quint32 c = 0; c < cells; ++c) {
            const unsigned char* p = data + be16(h + 8 + 2 * c);
            quint64 payload = 0, rowid = 0, headerBytes = 0;
            int n = p < end ? varint(p, end, payload) : 0;
            if (!n)
                continue;
            p += n;
            if (!(n = varint(p, end, rowid)))
                continue;
            p += n;
            qint64 local = qint64(payload);
            if (local > maxLocal) {
                const qint64 k = minLocal + (local - minLocal) % (Usable - 4);
                local = k <= maxLocal ? k : minLocal;
            }
            const unsigned char* recordEnd = std::min(end, p + local);
            if (!(n = varint(p, recordEnd, headerBytes)) || qint64(headerBytes) > recordEnd - p)
                continue;
            const unsigned char* types = p + n;
            const unsigned char* body = p + headerBytes;
            quint64 serial[4] = {};
            bool whole = true;
            for (quint64& t : serial) {
                const int m = varint(types, p + headerBytes, t);
                whole = whole && m > 0;
                types += m;
                if (!whole)
                    break;
            }
            if (!whole || serial[0] < 13 || serial[0] % 2 == 0 || serial[1] < 13 || serial[1] % 2 == 0)
                continue;
            const unsigned char* name = body + serialBytes(serial[0]);
            const quint64 nameBytes = serialBytes(serial[1]);
            const unsigned char* rootAt = name + nameBytes + serialBytes(serial[2]);
            const quint64 rootBytes = serialBytes(serial[3]);
            if (serial[3] < 1 || serial[3] > 6 || rootAt + rootBytes > recordEnd)
                continue;
            quint64 root = 0;
            for (quint64 i = 0; i < rootBytes; ++i)
                root = (root << 8) | rootAt[i];
            std::string text(reinterpret_cast<const char*>(name), size_t(nameBytes));
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
            const std::string kind(reinterpret_cast<const char*>(body), size_t(serialBytes(serial[0])));
            row(kind == "index", text, root);
        }
    }
};

TState warm(const std::string& path, const std::vector<std::string>& names, qint64 maxBytes, std::stop_token stop,
            TSqliteWarmUp::TShared& shared, const std::function<void()>& beforeRead)
{
    const TOwnFile file(path);
    if (!file.IsOpen())
        return TState::Failed;
    TWalk w{file, stop, shared, beforeRead, maxBytes};
    const qint64 size = file.Size();
    if (size < kHeaderBytes)
        return TState::Failed;
    if (const TRead r = w.read(kHeaderBytes, 0); r != TRead::Ok)
        return r == TRead::Stopped ? TState::Stopped : TState::Failed;
    const unsigned char* h = w.Buffer.data();
    if (std::memcmp(h, "SQLite format 3", 16) != 0 || be32(h + 56) > 1) // UTF-8 names (0: an empty file)
        return TState::Failed;
    w.PageSize = be16(h + 16) == 1 ? 65536 : be16(h + 16);
    if (w.PageSize < 512 || (w.PageSize & (w.PageSize - 1)) != 0)
        return TState::Failed;
    w.Usable = w.PageSize - h[20];
    w.PageCount = quint32(std::min<qint64>(size / w.PageSize, 0xffffffffLL));

    auto outcome = [](TRead r) {
        return r == TRead::Stopped ? TState::Stopped : r == TRead::Failed ? TState::Failed : TState::Done;
    };
    // Where each named tree begins.
    TPages schema;
    if (const TRead r = w.leavesOf(1, schema); r != TRead::Ok)
        return outcome(r);
    std::sort(schema.begin(), schema.end());
    std::vector<quint32> roots(names.size(), 0);
    std::vector<bool> isIndex(names.size(), false);
    if (const TRead r = w.readPages(schema, [&](quint32 page, const unsigned char* data) {
            w.schemaRows(page, data, [&](bool index, const std::string& name, quint64 root) {
                const auto at = std::find(names.begin(), names.end(), name);
                if (at != names.end() && root >= 2 && root <= w.PageCount) {
                    roots[size_t(at - names.begin())] = quint32(root);
                    isIndex[size_t(at - names.begin())] = index;
                }
            });
        });
        r != TRead::Ok)
        return outcome(r);
    // Each tree's leaves, the indexes' apart from the tables': within the budget all of them are read
    // in one pass in file order, beyond it the indexes first.
    TPages indexLeaves, tableLeaves;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!roots[i])
            continue;
        TPages& into = isIndex[i] ? indexLeaves : tableLeaves;
        if (const TRead r = w.leavesOf(roots[i], into); r != TRead::Ok)
            return outcome(r);
    }
    auto sorted = [](TPages pages) {
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        return pages;
    };
    std::vector<TPages> passes;
    if (qint64(indexLeaves.size() + tableLeaves.size()) * w.PageSize <= w.Budget) {
        indexLeaves.insert(indexLeaves.end(), tableLeaves.begin(), tableLeaves.end());
        passes.push_back(sorted(std::move(indexLeaves)));
    } else {
        passes.push_back(sorted(std::move(indexLeaves)));
        passes.push_back(sorted(std::move(tableLeaves)));
    }
    for (const TPages& pass : passes)
        if (const TRead r = w.readPages(pass, [](quint32, const unsigned char*) {}); r != TRead::Ok)
            return outcome(r);
    return TState::Done;
}

} // namespace

TSqliteWarmUp::TSqliteWarmUp(const QString& file, const QStringList& names, qint64 maxBytes, std::function<void()> beforeRead)
    : s_(std::make_shared<TShared>())
{
    std::vector<std::string> lower;
    for (const QString& name : names)
        lower.push_back(name.toLower().toStdString());
    thread_ = std::jthread([s = s_, path = QFile::encodeName(file).toStdString(), lower = std::move(lower), maxBytes,
                            beforeRead = std::move(beforeRead)](std::stop_token stop) {
        // The lowest share of a processor and of the disk: it takes what the start-up leaves.
        (void)::setpriority(PRIO_PROCESS, ::gettid(), 19);
        (void)::syscall(SYS_ioprio_set, kIoprioWhoProcess, ::gettid(), kIoprioIdle);
        TState state = TState::Failed;
        try {
            state = warm(path, lower, maxBytes, stop, *s, beforeRead);
        } catch (...) {
            state = TState::Failed; // nothing of it is the program's concern
        }
        s->State = int(state);
        s->EndNs = std::max<qint64>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - s->Start).count());
    });
}

TSqliteWarmUp::~TSqliteWarmUp()
{
    Stop();
    Wait();
}

void TSqliteWarmUp::Stop()
{
    thread_.request_stop();
}

void TSqliteWarmUp::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

TSqliteWarmUp::TOutcome TSqliteWarmUp::Outcome() const
{
    TOutcome o;
    const qint64 end = s_->EndNs;
    o.State = end ? TState(s_->State.load()) : TState::Reading;
    o.Bytes = s_->Bytes;
    const qint64 ns = end ? end : std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - s_->Start).count();
    o.Ms = double(ns) / 1e6;
    return o;
}
