/*
 * Whether a unit joins is settled once, at construction: a joined unit begins nothing and reports
 * failure to the connection, which the outermost unit settles.
 */
#include "Transaction.h"

#include "Connection.h"

TTransaction::TTransaction(TADOConnection& conn, TMode mode)
    : conn_(conn), joined_(conn.InTransaction())
{
    if (joined_)
        return;
    if (mode == Read)
        conn_.BeginReadTrans();
    else
        conn_.BeginTrans();
}

TTransaction::~TTransaction()
{
    if (!done_)
        Rollback();
}

void TTransaction::Commit()
{
    if (done_)
        return;
    // Set before CommitTrans, so that when it throws the destructor does not roll back again.
    done_ = true;
    if (!joined_)
        conn_.CommitTrans(); // rolls back itself when it throws
}

void TTransaction::Rollback()
{
    if (done_)
        return;
    done_ = true;
    if (joined_)
        conn_.FailTransaction(QStringLiteral("a part of the unit did not complete."));
    else
        conn_.RollbackTrans();
}

void TTransaction::AfterCommit(std::function<void()> action)
{
    conn_.AfterCommit(std::move(action));
}
