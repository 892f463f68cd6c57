/*
 * Runs SQL on the datasets passed in: single writes, units of several statements, fetches,
 * duplicate and reference checks, key lookups and grid binding. RunWrite, RunWriteUnit and
 * RunFetch make sure the connection is open, work inside a transaction and roll it back on a
 * database error. Write outcomes reach the caller through the return value, the status line and
 * the global WriteFailed. The functions here only set that flag to true, so a caller that relies
 * on it must clear it before the write.
 */
#include "ProcedurePattern.h"

#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

#include <QDateTime>

namespace {

void setParams(TCustomADODataSet& q, const TParamValues& params)
{
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
}

// Closes first because the dataset may still be open from its last use, and binds last because the
// parameters are looked up by the names in the new text.
void prepare(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    q.Close();
    q.SetSQL(sql);
    setParams(q, params);
}

QString folded(const QString& s)
{
    return s.trimmed().toUpper();
}

} // namespace

TWriteTexts InsertTexts(const QString& errorPrefix)
{
    TWriteTexts t;
    t.Success = QStringLiteral("Success");
    t.ErrorPrefix = errorPrefix;
    t.CountRows = false;
    return t;
}

// When rows are counted, ending follows the number: 3 rows and the ending " updated" give "Success
// - 3 updated", so it needs its own leading space.
TWriteTexts UpdateTexts(const QString& failure, const QString& errorPrefix, const QString& ending)
{
    TWriteTexts t;
    t.Success = ending;
    t.Failure = failure;
    t.ErrorPrefix = errorPrefix;
    return t;
}

TWriteTexts DeleteTexts(const QString& label, const QString& name, const QString& errorPrefix)
{
    TWriteTexts t;
    t.Success = label + name + QStringLiteral(" deleted");
    t.Failure = QStringLiteral("Failure - retry delete action");
    t.ErrorPrefix = errorPrefix;
    return t;
}

QVariant Now()
{
    return QDateTime::currentDateTime();
}

void EnsureConnected(TCustomADODataSet& query)
{
    TADOConnection& conn = *query.Connection;
    if (!conn.Connected())
        conn.Open();
    // Keeps the connection open between statements, even while no dataset is active.
    conn.KeepConnection = true;
}

bool WriteFailed = false;

namespace {

// A negative Panel selects the simple text, 0 or higher a status panel. An empty Text leaves the
// status line as it was.
void show(const TUnitReport& r)
{
    if (!r.Text.isEmpty())
        r.Panel < 0 ? ShowStatusSimple(r.Text) : ShowStatusPanel(r.Panel, r.Text);
}

} // namespace

// True means the statement was committed, not that it changed a row. When rows are counted and
// none matched, the commit still happens, the Failure text is shown and WriteFailed is set, but
// the result is true.
bool RunWrite(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const TWriteTexts& texts)
{
    prepare(q, sql, params);
    EnsureConnected(q);
    TADOConnection& conn = *q.Connection;
    TUnitReport outcome;
    outcome.Panel = texts.Panel;
    try {
        conn.BeginTrans();
        q.ExecSQL();
        // Decided now, shown only once the commit has returned.
        if (!texts.CountRows)
            outcome.Text = texts.Success;
        else if (q.RowsAffected() <= 0)
            outcome.Text = texts.Failure;
        else
            outcome.Text = QStringLiteral("Success - ") + QString::number(q.RowsAffected()) + texts.Success;
        conn.CommitTrans();
        if (texts.CountRows && q.RowsAffected() <= 0)
            WriteFailed = true;
    } catch (const EDatabaseError& e) {
        // Rolled back before the message, so that no transaction stays open behind the dialog.
        conn.RollbackTrans();
        MessageDlg(texts.ErrorPrefix + e.Message, mtError, mbOK);
        WriteFailed = true;
        return false;
    }
    show(outcome);
    return true;
}

// The body runs its statements on q and decides through Commit in its report whether they stay.
// With Commit false everything is rolled back, yet the report's Text is still shown. A database
// error is reported here and gives false, while any other exception is passed on to the caller
// after the rollback.
bool RunWriteUnit(TCustomADODataSet& q, const QString& errorPrefix,
                  const std::function<TUnitReport(TCustomADODataSet&)>& body)
{
    EnsureConnected(q);
    TADOConnection& conn = *q.Connection;
    TUnitReport outcome;
    try {
        conn.BeginTrans();
        outcome = body(q);
        if (!outcome.Commit)
            conn.RollbackTrans();
        else
            conn.CommitTrans();
    } catch (const EDatabaseError& e) {
        conn.RollbackTrans();
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        WriteFailed = true;
        return false;
    } catch (...) {
        conn.RollbackTrans(); // whatever failed, nothing of the unit stays
        WriteFailed = true;
        throw;
    }
    show(outcome);
    if (!outcome.Commit)
        WriteFailed = true;
    return outcome.Commit;
}

void RunFetch(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const QString& errorPrefix)
{
    prepare(q, sql, params);
    EnsureConnected(q);
    TADOConnection& conn = *q.Connection;
    try {
        // A read transaction: a fetch never waits behind another desk's write.
        conn.BeginReadTrans();
        q.ExecSQL();
        conn.CommitTrans();
    } catch (const EDatabaseError& e) {
        conn.RollbackTrans();
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
    }
}

// found is only ever set to true, so the caller must start it at false. The SQL must return the
// compared text as its first column and end in a WHERE condition, because the clause for exceptKey
// is appended with AND.
void RunDuplicateCheck(TCustomADODataSet& q, const QString& sql, const QString& param, const QString& value, bool& found,
                       const QString& exceptKeyColumn, const QString& exceptKey)
{
    EnsureConnected(q);
    if (exceptKey.isEmpty())
        prepare(q, sql, {{param, value.trimmed()}});
    else
        prepare(q, sql + QStringLiteral(" AND ") + exceptKeyColumn + QStringLiteral(" <> :PExceptKey"),
                {{param, value.trimmed()}, {QStringLiteral("PExceptKey"), exceptKey}});
    q.Open();
    // The rows are compared again here, ignoring case and outer spaces: " Suite " and "SUITE"
    // count as duplicates.
    const QString wanted = folded(value);
    for (q.First(); !q.Eof(); q.Next())
        if (folded(q.Value(q.RecNo(), 0).toString()) == wanted)
            found = true;
    q.Close();
}

// Returns one flag per reference, in the same order. A blank key gives all false without running a
// query. LIMIT is appended to each Sql, so the statement must not end in a semicolon or a LIMIT of
// its own.
QVector<bool> FindReferences(TCustomADODataSet& q, const QString& key, const QVector<TReference>& references)
{
    QVector<bool> found(references.size(), false);
    if (key.trimmed().isEmpty())
        return found;
    EnsureConnected(q);
    for (int i = 0; i < references.size(); ++i) {
        // One row tells: the reference's other rows are not read.
        prepare(q, references[i].Sql + QStringLiteral(" LIMIT 1"), {{references[i].Param, key}});
        q.Open();
        found[i] = q.RecordCount() > 0;
        q.Close();
    }
    return found;
}

bool AnyOf(const QVector<bool>& found)
{
    return found.contains(true);
}

// Leaves the list open and, on a hit, positioned on the found row. An empty result means no match.
QString LocateKey(TCustomADODataSet& list, const QString& textField, const QString& text, const QString& keyField)
{
    EnsureConnected(list);
    if (!list.Active())
        list.Open();
    if (!list.Locate(textField, text))
        return {};
    return list.FieldByName(keyField).AsString();
}

QString KeyNotFoundText(const QString& what)
{
    return what + QStringLiteral(" not found - nothing was changed.");
}

// Has no transaction or error handling of its own. Called from a RunWriteUnit body, its database
// error reaches the unit's catch, which also undoes the statements before it.
int ExecBound(TCustomADODataSet& query, const QString& sql, const TParamValues& params)
{
    query.Close();
    query.SetSQL(sql);
    for (const auto& [name, value] : params)
        query.Parameters.ParamByName(name).Value = value;
    query.ExecSQL();
    return query.RowsAffected();
}

// Checks the key before a write. An empty what suppresses the message, but WriteFailed is set all
// the same.
bool KeyLocated(const QString& key, const QString& what)
{
    if (!key.trimmed().isEmpty())
        return true;
    if (!what.isEmpty())
        MessageDlg(KeyNotFoundText(what), mtWarning, mbOK);
    WriteFailed = true;
    return false;
}

void BindGrid(TCustomADODataSet& dataSet, TDataSource& source, TDataGrid* grid, const QString& sql,
              const TParamValues& params)
{
    dataSet.Close();
    ModuleSqlText = sql;
    // The grid is optional; without one the dataset is still loaded.
    if (grid)
        grid->SetDataSource(&source);
    dataSet.SetCommandText(ModuleSqlText);
    setParams(dataSet, params);
    dataSet.Open();
}
