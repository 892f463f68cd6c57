#pragma once
#include <functional>

class TADOConnection;

// A unit of work on one connection that rolls back unless it is committed. A unit opened while
// another is open on the same connection joins it: its Commit only agrees, the outermost Commit
// saves the whole, and a joined unit that ends without Commit (an exception, an early return)
// fails the whole, so nothing of it is saved. Use it on the stack:
//
//     TTransaction unit(conn);
//     ... statements ...
//     unit.AfterCommit([] { ShowStatusSimple("Saved"); });
//     unit.Commit();
class TTransaction {
public:
    enum TMode {
        Write, // SQLite takes the write lock at once, so a read-then-write never dead-locks
        Read   // takes no write lock: never waits behind another desk's write
    };
    explicit TTransaction(TADOConnection& conn, TMode mode = Write); // throws EDatabaseError
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // Outermost: commits, or rolls back and throws EDatabaseError when any part of the unit failed.
    // Joined: agrees; the outermost decides.
    void Commit();
    // Ends this unit without saving; a joined unit fails the whole.
    void Rollback();
    bool Joined() const { return joined_; }
    // Runs once the outermost unit has committed; dropped when it rolls back.
    void AfterCommit(std::function<void()> action);

private:
    TADOConnection& conn_;
    bool joined_ = false;
    bool done_ = false;
};
