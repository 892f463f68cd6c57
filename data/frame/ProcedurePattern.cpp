/*
 * Supplies the common frames in which database statements run: connecting, transaction, error
 * dialog and status text. RunWrite and RunWriteUnit nest: the outermost one owns the outcome,
 * while a joined one passes every database failure up by exception so that the whole unit rolls
 * back. Success texts wait for the commit, and failed writes raise the shared WriteFailed flag.
 * Fetches, checks and grid loading follow the same reporting style, and the small helpers
 * ExecBound and ReadValue leave errors to the frame around them.
 */
#include "ProcedurePattern.h"

#include "Application.h"
#include "Connection.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"
#include "TLGlobal.h"
#include "Transaction.h"

#include <QDateTime>

namespace {

void setParams(TCustomADODataSet& q, const TParamValues& params)
{
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
}

// Closes any earlier result first, then sets the statement before the values, because the
// parameters are looked up by the names the statement contains.
void prepare(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    q.Close();
    q.SetSQL(sql);
    setParams(q, params);
}

// Makes comparison blind to case and outer blanks: " Single" and "SINGLE " both become "SINGLE".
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
    // RunWrite then shows the plain success text and never treats the outcome as an update that
    // hit no row.
    t.CountRows = false;
    return t;
}

// When rows are counted, ending follows the count directly, so it brings its own leading space: "
// rows updated" gives "Success - 2 rows updated".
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
    return DeskNow();
}

// The query must already have its connection assigned, as it is dereferenced unchecked.
void EnsureConnected(TCustomADODataSet& query)
{
    TADOConnection& conn = *query.Connection;
    if (!conn.Connected()) {
        // The unit began on a link that is gone: it fails whole, never goes on on a new link.
        if (conn.InTransaction())
            conn.RaiseStatementError(kDatabaseLostText);
        conn.Open();
    }
    conn.KeepConnection = true;
}

// The functions here only ever set this to true, so a handler that tests it has to set it to false
// before its first write. Failed plain fetches do not touch it.
bool WriteFailed = false;

namespace {

// An empty text leaves the status line as it is; a negative panel number selects the simple text.
void show(const TUnitReport& r)
{
    if (!r.Text.isEmpty())
        r.Panel < 0 ? ShowStatusSimple(r.Text) : ShowStatusPanel(r.Panel, r.Text);
}

// A refused unit, once it has rolled back.
void tellRefused(const TUnitReport& r)
{
    show(r);
    WriteFailed = true;
    if (!r.Refusal.isEmpty())
        MessageDlg(r.Refusal, mtError, mbOK);
}

} // namespace

TUnitReport Refused(const QString& refusal, const QString& text, int panel)
{
    // The false is the report's Commit flag, which makes RunWriteUnit roll back even though no
    // error occurred.
    return TUnitReport{text, panel, false, refusal};
}

namespace {

// A guard of a joined unit found nothing to do: the whole unit rolls back and its outermost frame
// shows the report as a unit of its own would.
class EUnitRefused : public EDatabaseError {
public:
    // Being an EDatabaseError, it passes through the joined frames in between, whose bare rethrow
    // keeps its type and report intact.
    explicit EUnitRefused(const TUnitReport& report) : EDatabaseError(report.Text), Report(report) {}
    TUnitReport Report;
};

} // namespace

bool RunWrite(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const TWriteTexts& texts)
{
    prepare(q, sql, params);
    TADOConnection& conn = *q.Connection;
    // Asked before the transaction below begins, since afterwards the answer would be true in
    // either case.
    const bool joined = conn.InTransaction();
    try {
        TWaitCursor wait; // a write can wait for another desk's lock, or for the server to answer
        EnsureConnected(q);
        TTransaction unit(conn);
        q.ExecSQL();
        // Decided now, shown only once the outermost unit has committed.
        TUnitReport outcome;
        outcome.Panel = texts.Panel;
        // An update or delete that matches no row is no database error: it commits, shows the
        // failure text and sets WriteFailed, while the function still returns true.
        const bool noRow = texts.CountRows && q.RowsAffected() <= 0;
        if (!texts.CountRows)
            outcome.Text = texts.Success;
        else if (noRow)
            outcome.Text = texts.Failure;
        else
            outcome.Text = QStringLiteral("Success - ") + QString::number(q.RowsAffected()) + texts.Success;
        // Registered before Commit, and holding copies: in a joined unit it may run long after
        // this function's locals are gone.
        unit.AfterCommit([outcome, noRow] {
            show(outcome);
            if (noRow)
                WriteFailed = true;
        });
        unit.Commit();
    } catch (const EDatabaseError& e) {
        if (joined)
            throw; // the outermost frame rolls back and shows the one dialog
        MessageDlg(texts.ErrorPrefix + e.Message, mtError, mbOK);
        WriteFailed = true;
        return false;
    }
    return true;
}

// Runs body as one unit. The body reports a refusal through the Commit flag of its result and a
// failure by throwing; it must not show success itself, as the commit can still fail.
bool RunWriteUnit(TCustomADODataSet& q, const QString& errorPrefix,
                  const std::function<TUnitReport(TCustomADODataSet&)>& body)
{
    TADOConnection& conn = *q.Connection;
    const bool joined = conn.InTransaction();
    try {
        TWaitCursor wait;
        EnsureConnected(q);
        TTransaction unit(conn);
        const TUnitReport outcome = body(q);
        if (!outcome.Commit) {
            // A joined unit cannot undo just its own part, so the refusal travels as an exception
            // to the frame that can roll back everything.
            if (joined)
                throw EUnitRefused(outcome);
            // Rolls back before the message appears, so no lock is held while the dialog waits for
            // an answer.
            unit.Rollback();
            tellRefused(outcome);
            return false;
        }
        unit.AfterCommit([outcome] { show(outcome); });
        // The handlers below go from special to general; a refusal caught as a plain
        // EDatabaseError would appear as an error dialog. By the time one runs, the transaction
        // object and the wait cursor have been destroyed.
        unit.Commit();
    } catch (const EUnitRefused& refused) {
        if (joined)
            throw;
        tellRefused(refused.Report);
        return false;
    } catch (const EDatabaseErrorTold&) {
        if (joined)
            throw;
        WriteFailed = true; // its step has said why; a second box would tell one refusal twice
        return false;
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        WriteFailed = true;
        return false;
    } catch (...) {
        WriteFailed = true; // whatever failed, nothing of the unit stays
        throw;
    }
    return true;
}

// On success the dataset stays open with the rows, for the caller to read and close. On failure
// outside a unit the error has been shown and false is returned; inside one the exception goes on
// to the outer frame.
bool RunFetch(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const QString& errorPrefix)
{
    prepare(q, sql, params);
    TADOConnection& conn = *q.Connection;
    const bool joined = conn.InTransaction();
    try {
        EnsureConnected(q);
        TTransaction unit(conn, TTransaction::Read);
        q.Open();
        unit.Commit();
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        return false;
    }
    return true;
}

bool RunCountedFetch(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const QString& errorPrefix,
                     const std::function<QString(int rows)>& status)
{
    if (!RunFetch(q, sql, params, errorPrefix))
        return false;
    ShowStatusSimple(status(q.RecordCount()));
    return true;
}

// With 3 rows and " guests fetched" the text is "Success - 3 guests fetched"; with 0 rows it is
// none, unchanged.
QString CountedText(int rows, const QString& none, const QString& what)
{
    return rows == 0 ? none : QStringLiteral("Success - ") + QString::number(rows) + what;
}

namespace {

// Runs a check's statements. A check that cannot answer refuses what it guards: inside a unit the
// unit fails and its frame tells; otherwise the check tells the error and ends the handler that
// asked, before any write.
void runCheck(TCustomADODataSet& q, const QString& errorPrefix, const std::function<void()>& check)
{
    const bool joined = q.Connection->InTransaction();
    try {
        EnsureConnected(q);
        check();
    } catch (const EDatabaseError& e) {
        // The check may have failed between its Open and Close, so the query is closed here for
        // its next use.
        q.Close();
        if (joined)
            throw;
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
        WriteFailed = true;
        // Thrown on after the dialog so that the calling handler stops before its write; the type
        // tells outer frames not to show a second box.
        throw EDatabaseErrorTold(e.Message);
    }
}

} // namespace

// found is only ever set to true, so several checks can share one flag that the caller starts at
// false. With exceptKey, usually the record being edited, a condition is appended, so sql must end
// in a WHERE clause that can take another AND.
void RunDuplicateCheck(TCustomADODataSet& q, const QString& sql, const QString& param, const QString& value, bool& found,
                       const QString& exceptKeyColumn, const QString& exceptKey, const QString& errorPrefix)
{
    runCheck(q, errorPrefix, [&] {
        if (exceptKey.isEmpty())
            prepare(q, sql, {{param, value.trimmed()}});
        else
            prepare(q, sql + QStringLiteral(" AND ") + exceptKeyColumn + QStringLiteral(" <> :PExceptKey"),
                    {{param, value.trimmed()}, {QStringLiteral("PExceptKey"), exceptKey}});
        q.Open();
        // The first selected column has to be the compared text. The rows are compared again here,
        // so a statement may return near matches without causing a false hit.
        const QString wanted = folded(value);
        for (q.First(); !q.Eof(); q.Next())
            if (folded(q.Value(q.RecNo(), 0).toString()) == wanted)
                found = true;
        q.Close();
    });
}

// The answers stand in the order of references. A blank key refers to nothing and gives all false
// without a query. LIMIT is appended to each statement, so none may end in a limit of its own.
QVector<bool> FindReferences(TCustomADODataSet& q, const QString& key, const QVector<TReference>& references,
                             const QString& errorPrefix)
{
    QVector<bool> found(references.size(), false);
    if (key.trimmed().isEmpty())
        return found;
    runCheck(q, errorPrefix, [&] {
        for (int i = 0; i < references.size(); ++i) {
            // One row tells: the reference's other rows are not read.
            prepare(q, references[i].Sql + QStringLiteral(" LIMIT 1"), {{references[i].Param, key}});
            q.Open();
            found[i] = q.RecordCount() > 0;
            q.Close();
        }
    });
    return found;
}

bool AnyOf(const QVector<bool>& found)
{
    return found.contains(true);
}

// Builds the condition that value equals neither operand, as three ranges around the sorted pair.
// With 5 and 2, low is 2 and high is 5: 3 passes the middle range, 5 passes none. Equal operands
// work too, as the middle range is then empty. The outer brackets let it be joined with AND.
QString NeitherOfSql(const QString& value, const QString& first, const QString& second)
{
    const QString low = QStringLiteral("CASE WHEN %1 < %2 THEN %1 ELSE %2 END").arg(first, second);
    const QString high = QStringLiteral("CASE WHEN %1 < %2 THEN %2 ELSE %1 END").arg(first, second);
    return QStringLiteral("(%1 < %2 OR %1 > %2 AND %1 < %3 OR %1 > %3)").arg(value, low, high);
}

// Returns the key of the entry with this text, or an empty string if it is still missing after one
// fresh read. KeyLocated turns that empty result into a message.
QString LocateKey(TCustomADODataSet& list, const QString& textField, const QString& text, const QString& keyField)
{
    EnsureConnected(list);
    if (!list.Active())
        list.Open();
    if (!list.Locate(textField, text)) {
        // Another desk may have added the entry since the list was read.
        list.Close();
        list.Open();
        if (!list.Locate(textField, text))
            return {};
    }
    return list.FieldByName(keyField).AsString();
}

QString KeyNotFoundText(const QString& what)
{
    return what + QStringLiteral(" not found - nothing was changed.");
}

// Has no transaction, connection check or error handling of its own, so it suits the body of a
// RunWriteUnit. The returned row count lets the body decide whether to commit.
int ExecBound(TCustomADODataSet& query, const QString& sql, const TParamValues& params)
{
    query.Close();
    query.SetSQL(sql);
    for (const auto& [name, value] : params)
        query.Parameters.ParamByName(name).Value = value;
    query.ExecSQL();
    return query.RowsAffected();
}

QVariant ReadValue(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const QString& field)
{
    prepare(query, sql, params);
    query.Open();
    // Taken before Close. An invalid value means no row was found; an empty field name selects the
    // first column.
    const QVariant value = query.Eof()                ? QVariant()
                           : field.isEmpty()          ? query.Value(query.RecNo(), 0)
                                                      : query.FieldByName(field).Value;
    query.Close();
    return value;
}

bool KeyLocated(const QString& key, const QString& what)
{
    if (!key.trimmed().isEmpty())
        return true;
    if (!what.isEmpty())
        MessageDlg(KeyNotFoundText(what), mtWarning, mbOK);
    // Set even when what is empty and no message appears, so the handler still learns that nothing
    // was written.
    WriteFailed = true;
    return false;
}

// Opens last, once grid, statement and values are in place. A null grid is allowed and just loads
// the dataset. ModuleSqlText keeps the statement of the latest binding.
void BindGrid(TCustomADODataSet& dataSet, TDataSource& source, TDataGrid* grid, const QString& sql,
              const TParamValues& params)
{
    dataSet.Close();
    ModuleSqlText = sql;
    if (grid)
        grid->SetDataSource(&source);
    dataSet.SetCommandText(ModuleSqlText);
    setParams(dataSet, params);
    dataSet.Open();
}

bool FetchOrReport(TCustomADODataSet& dataSet, const QString& errorPrefix, const std::function<void()>& fetch)
{
    try {
        fetch();
        return true;
    } catch (const EDatabaseError& e) {
        // Closed before the dialog, so a bound grid shows no rows from a half-finished fetch.
        dataSet.Close();
        MessageDlg(errorPrefix + e.Message, mtError, mbOK);
    }
    return false;
}

bool LoadGrid(TCustomADODataSet& dataSet, TDataSource& source, TDataGrid* grid, const QString& sql,
              const TParamValues& params, const QString& errorPrefix)
{
    return FetchOrReport(dataSet, errorPrefix, [&] { BindGrid(dataSet, source, grid, sql, params); });
}
