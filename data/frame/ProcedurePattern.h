#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class TCustomADODataSet;
class TDataGrid;
class TDataSource;

// The shared frames of the data module's parameterless procedures. Each procedure keeps its own
// statement, parameters and texts and hands them to one of these frames; the frames hold the
// connection, transaction, status-line and error-dialog handling in one place.

// Named parameters, bound with their types (text, number, QDateTime for change stamps).
using TParamValues = QVector<QPair<QString, QVariant>>;

// Where a write reports.
struct TWriteTexts {
    QString Success;      // insert: the whole text; update and delete: what follows "Success - " + count
    QString Failure;      // update and delete that changed no row
    QString ErrorPrefix;  // + the database's message, in the error dialog
    int Panel = -1;       // status panel; -1 the simple text
    bool CountRows = true; // false: an insert, which reports Success whatever the count
};

TWriteTexts InsertTexts(const QString& errorPrefix = QStringLiteral("Insert Problem. Details: "));
TWriteTexts UpdateTexts(const QString& failure, const QString& errorPrefix = QStringLiteral("Update Problem. Details: "),
                        const QString& ending = QStringLiteral(" record updated "));
// "Success - " + count + label + name + " deleted".
TWriteTexts DeleteTexts(const QString& label, const QString& name,
                        const QString& errorPrefix = QStringLiteral("Delete Problem Details: "));

// The change stamp of a write: the workstation's current date-time.
QVariant Now();

// Set by the write frames when a write did not happen as asked (rolled back, or an update or delete
// that changed no row) and by KeyLocated when there is no key; never cleared by them. A dialog clears
// it before it calls a procedure and keeps what the user typed when it is set afterwards.
extern bool WriteFailed;

// Write template: one statement in one transaction. A database error, a lost or refused connection
// and a busy database included, rolls back and shows the error dialog. The status text is decided inside the transaction and shown only
// after the commit returned, so a failed commit leaves the status line as it was.
// Returns true when committed.
bool RunWrite(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const TWriteTexts& texts);

// What a multi-statement write shows once it has committed, or, with Commit false, the reason it
// rolled back without a database error (a guard inside the transaction found 0 rows).
struct TUnitReport {
    // Most units report only a text and a panel: the rest keep their defaults.
    TUnitReport(QString text = QString(), int panel = -1, bool commit = true, QString refusal = QString())
        : Text(std::move(text)), Panel(panel), Commit(commit), Refusal(std::move(refusal)) {}

    QString Text;        // empty: nothing to show
    int Panel = -1;      // status panel; -1 the simple text
    bool Commit = true;
    // With Commit false: why, told in an error box once the transaction has ended (so no other desk
    // waits for a row this one holds while the box is open). A joined unit's is told by the outermost.
    QString Refusal;
};

// The report of a unit refused by a guard: nothing is kept, refusal told in an error box.
TUnitReport Refused(const QString& refusal, const QString& text = QString(), int panel = -1);

// Multi-statement write: body runs its statements and audit rows on query's connection inside one
// transaction, committed only when all succeeded. The report is shown after the commit returned;
// a database error anywhere (commit included) rolls back and shows errorPrefix + message, leaving
// the status line as it was; an EDatabaseErrorTold (a step that has told its refusal) rolls back
// without another box. Returns true when committed.
bool RunWriteUnit(TCustomADODataSet& query, const QString& errorPrefix,
                  const std::function<TUnitReport(TCustomADODataSet& query)>& body);

// One statement of a multi-statement write: binds the values, runs it and returns the rows it changed.
int ExecBound(TCustomADODataSet& query, const QString& sql, const TParamValues& params);
// One read of a multi-statement write: binds the values, runs the select and returns the value of
// field (the first column when none is named) in its first row, or an invalid QVariant without a row.
QVariant ReadValue(TCustomADODataSet& query, const QString& sql, const TParamValues& params,
                   const QString& field = QString());

// Fetch form: runs the statement once, inside a read transaction (no write lock, so it never waits
// behind another desk's write), and leaves the query open on its rows for the caller to read and
// close. Returns false after an error, which it has shown as prefix + message; the caller then
// reads nothing (opening the query would run the statement again). Inside another frame's unit
// an error is left to that frame.
bool RunFetch(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const QString& errorPrefix);
// A fetch whose rows the status line counts: RunFetch, then status(rows) as the simple text. The
// query stays open for the caller.
bool RunCountedFetch(TCustomADODataSet& query, const QString& sql, const TParamValues& params, const QString& errorPrefix,
                     const std::function<QString(int rows)>& status);
// "Success - " + rows + what, or none without a row.
QString CountedText(int rows, const QString& none, const QString& what);

// Duplicate check: runs the statement (its first column the stored text) and sets found when a
// returned text equals value, ignoring letter case and surrounding blanks. Never clears found.
// With exceptKey (the row being changed), the row whose exceptKeyColumn holds it does not count,
// so a change may correct the letter case of its own text.
// A check that cannot answer (the connection included) never lets the write through: it shows
// errorPrefix + the error, sets WriteFailed and throws EDatabaseErrorTold, which ends the handler
// that asked without another message; inside a unit it fails the unit instead.
void RunDuplicateCheck(TCustomADODataSet& query, const QString& sql, const QString& param, const QString& value,
                       bool& found, const QString& exceptKeyColumn = QString(), const QString& exceptKey = QString(),
                       const QString& errorPrefix = QString());

// One referencing table of an in-use check: a statement with one key parameter.
struct TReference {
    QString Sql;
    QString Param;
};

// In-use check: runs every reference in order with key bound and tells, per reference, whether it
// returned a row. An empty key matches nothing and runs no statement (empty references exist,
// such as the parameter row's unset defaults). One that cannot answer refuses as the duplicate check does.
QVector<bool> FindReferences(TCustomADODataSet& query, const QString& key, const QVector<TReference>& references,
                             const QString& errorPrefix = QString());
bool AnyOf(const QVector<bool>& found);

// `value <> first AND value <> second`, written as the three ranges around the two, since no engine
// reads an index for "<>": the few rows of the other values come through the column's index instead
// of a scan of the table. The CASEs put the two in the engine's own order; a NULL is neither, as
// with "<>". The arguments are SQL expressions (a column, a bound parameter).
QString NeitherOfSql(const QString& value, const QString& first, const QString& second);

// Locate by description: the key of the list row whose text field equals text exactly (whole
// value, letter case kept), or empty. Opens a closed list first and reads it again on a miss.
QString LocateKey(TCustomADODataSet& list, const QString& textField, const QString& text, const QString& keyField);

// A write that needs a located key: false, after telling the user what is missing, when there is
// none; an update or delete never runs with an empty key. An empty what tells nothing more (the
// locate has already said so).
bool KeyLocated(const QString& key, const QString& what);
QString KeyNotFoundText(const QString& what); // what + " not found - nothing was changed."

// Grid binding: closes the dataset, keeps the statement in ModuleSqlText, points the grid at the
// data source, sets the command and parameters and opens the dataset.
void BindGrid(TCustomADODataSet& dataSet, TDataSource& source, TDataGrid* grid, const QString& sql,
              const TParamValues& params = {});
// Runs fetch, which opens dataSet; on a database error closes dataSet and shows the error dialog
// (errorPrefix + the message). Returns whether it succeeded.
bool FetchOrReport(TCustomADODataSet& dataSet, const QString& errorPrefix, const std::function<void()>& fetch);
// A grid loader's binding: BindGrid, and on a database error the error dialog (errorPrefix + the
// message) with the dataset closed. Returns whether the grid was loaded.
bool LoadGrid(TCustomADODataSet& dataSet, TDataSource& source, TDataGrid* grid, const QString& sql,
              const TParamValues& params, const QString& errorPrefix);

// Opens the module's connection when needed and keeps it open.
void EnsureConnected(TCustomADODataSet& query);
