#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Reads the pages of some tables and indexes of an SQLite file into the OS cache, on a thread of its
// own, so that the first statements on them find their pages there: each tree's inner pages level by
// level, then every leaf of all of them in file order, in runs of adjacent pages. It reads through a
// read-only descriptor of its own, never locked and kept open until the program ends (closing it
// would drop the locks the program's connection holds on the file), with the kernel's read-ahead
// off, so the OS cache takes in no more than it reads; it asks the disk for its own next few MB at
// once instead. Its thread runs at the lowest priority. It
// writes nothing, shows nothing and holds nothing back; whatever fails ends it quietly.
class TSqliteWarmUp final {
public:
    enum class TState { Reading, Done, Stopped, Failed };
    struct TOutcome {
        TState State = TState::Reading;
        qint64 Bytes = 0; // read from the file, inner pages included: the most it brought into the OS cache
        double Ms = 0;    // from the start to its end (so far while reading)
    };

    // names: tables and indexes as the schema names them (any case). When their pages come to more
    // than maxBytes, the indexes' leaves are read before the tables'; no more than maxBytes is read. beforeRead runs on the thread
    // before each read (tests hold it there).
    TSqliteWarmUp(const QString& file, const QStringList& names, qint64 maxBytes, std::function<void()> beforeRead = {});
    ~TSqliteWarmUp(); // stops it and waits for the read under way
    TSqliteWarmUp(const TSqliteWarmUp&) = delete;
    TSqliteWarmUp& operator=(const TSqliteWarmUp&) = delete;

    // Returns at once; the thread ends after the read under way.
    void Stop();
    void Wait();
    TOutcome Outcome() const;

    struct TShared;

private:
    std::shared_ptr<TShared> s_;
    std::jthread thread_;
};
