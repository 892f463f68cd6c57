/*
 * Holds one process-wide observer in a function-local static, created on first use; while it is
 * empty, TraceStatement does nothing.
 */
#include "StatementTrace.h"

namespace {

TStatementObserver& observer()
{
    static TStatementObserver o;
    return o;
}

} // namespace

void SetStatementObserver(TStatementObserver o)
{
    observer() = std::move(o);
}

bool StatementTraceOn()
{
    return bool(observer());
}

void TraceStatement(const TTracedStatement& statement)
{
    if (observer())
        observer()(statement);
}
