#pragma once
#include "Connection.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QSqlError;
class QSqlQuery;
class TADOConnection;

// Rows a long list reads at a time: a screenful and more.
inline constexpr int kListBlockRows = 200;

// One field of the current row.
class TField {
public:
    TField() = default;
    TField(QString name, QVariant value) : FieldName(std::move(name)), Value(std::move(value)) {}
    QString FieldName;
    QVariant Value;

    bool IsNull() const { return Value.isNull() || !Value.isValid(); }
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const { return AsDateTime().date(); }
};

class TParameter {
public:
    QString Name;
    QVariant Value;
};

class TParameters {
public:
    TParameter& ParamByName(const QString& name);          // throws EDatabaseError for an unknown name
    const TParameter* FindParam(const QString& name) const;
    int Count() const { return int(items_.size()); }
    const QVector<TParameter>& Items() const { return items_; }
    void Clear() { items_.clear(); }
    void ClearValues()
    {
        for (auto& p : items_)
            p.Value = QVariant();
    }
    void Add(const QString& name);

private:
    QVector<TParameter> items_;
};

// A statement with named parameters (":PResvNo") and, once opened, a full snapshot of its rows.
// The SQL text and parameter values stay until the SQL text is replaced.
class TCustomADODataSet : public QObject {
    Q_OBJECT
public:
    explicit TCustomADODataSet(TADOConnection* connection = nullptr, QObject* parent = nullptr);
    ~TCustomADODataSet() override;

    TADOConnection* Connection = nullptr;
    TParameters Parameters;

    void SetSQL(const QString& text);           // parses the parameter names anew
    QString SQL() const { return sql_; }
    void SetCommandText(const QString& text) { SetSQL(text); }
    QString CommandText() const { return sql_; }

    // A statement with parameters stays prepared from one run to the next while its text stays
    // (a bulk insert prepares once); Close, another text, the end of the dataset or of the
    // connection let it go.
    void ExecSQL();                             // throws EDatabaseError
    void Open();                                // runs the statement and takes a snapshot
    void Close();
    void FreeStatement();                       // lets go of the prepared statement only
    // Reads the rows again with one DataChanged; the current row stays on the same record (the
    // same first field) where it still exists.
    void Requery();
    void Refresh() { Requery(); }
    bool Active() const { return active_; }
    void SetActive(bool on) { on ? Open() : Close(); }

    int RowsAffected() const { return rowsAffected_; } // -1 after a statement that returns rows
    int RecordCount() const { return active_ ? (blockRows_ > 0 ? totalRows_ : int(rows_.size())) : 0; }

    // A list of any length: with n > 0 an ordered SELECT is read n rows at a time (set before Open;
    // 0, the default, reads every row at once). Its row count comes from COUNT(*) and the sums of
    // its number columns from SUM over the same statement, in the read transaction of the first
    // block. A row read through Value, the current row or Locate is read whatever its block.
    void SetBlockRows(int n) { blockRows_ = n; }
    // The first column tells the rows apart (a document number): it alone breaks the order's ties.
    void SetBlockKeyed(bool keyed) { blockKeyed_ = keyed; }
    // The blocks read their rows by this statement and count by the one set (set after SetSQL, which
    // forgets it): the same rows with the same parameters in the same order, written for another
    // plan. A text that differs in its parameters is not used. With fromRows > 0 it is used only
    // for a list of at least that many rows: the count then runs before the first block.
    void SetBlockRowsSql(const QString& text, int fromRows = 0)
    {
        blockRowsSql_ = text;
        blockRowsFrom_ = fromRows;
    }
    int BlockRows() const { return blockRows_; }
    int LoadedCount() const { return int(rows_.size()); }
    bool CanFetchMore() const { return active_ && int(rows_.size()) < RecordCount(); }
    void FetchMore();   // the next block
    void FetchAll();    // every row not yet read
    // The end of the list: its last block read by the reversed order, the rows before it left
    // unread until asked for (the count is known), so reaching the last row of a long list reads
    // one block, not every row before it.
    void FetchLast();
    int RowsRead() const { return int(rows_.size()) - holes_; } // of LoadedCount, those read
    // The sum of a column over every row, when the statement's SUM gave it (a list read in blocks).
    bool ColumnSum(int column, double& sum) const;
    int RecNo() const { return cursor_; }                 // 0-based current row
    void SetRecNo(int row);
    bool Eof() const { return !active_ || cursor_ >= RecordCount(); }
    bool Bof() const { return !active_ || cursor_ <= 0; }
    bool IsEmpty() const { return RecordCount() == 0; }
    void First();
    void Last();
    void Next();
    void Prior();

    // Whole-value match by the field's type, moving the current row when found: a number field
    // compares numbers (10 finds 10.0, and so does "10"), a date-time field its wall-clock value (a
    // date is its midnight, as it binds), a text field the text exactly, letter case kept.
    bool Locate(const QString& field, const QVariant& value);

    TField FieldByName(const QString& name) const;      // any letter case; throws for an unknown field
    TField FindField(const QString& name) const;        // invalid field when unknown
    int FieldIndex(const QString& name) const { return fieldIndex(name); } // any letter case; -1 when unknown
    // The current row's date of a date field from its stored wall-clock fields, without making a
    // local time of it (a report reads thousands); invalid when empty. Throws for an unknown field.
    QDate DateByName(const QString& name) const;
    int FieldCount() const { return int(fieldNames_.size()); }
    QStringList FieldNames() const { return fieldNames_; }
    QVariant Value(int row, int column) const;
    // The value as read: a date-time is its stored wall-clock value, no local time made of it (a
    // grid shows thousands of them).
    QVariant StoredValue(int row, int column) const;
    // StoredValue for a row in view: an unread row reads only the block around it (a grid's paint);
    // Value and StoredValue read every unread row at once, as a reader of the whole list wants.
    QVariant StoredValueInView(int row, int column) const;

signals:
    void DataChanged();      // opened, closed or re-read
    void RowChanged(int row);
    void RowsAboutToLoad(int first, int last); // a further block: rows first..last are added
    void RowsLoaded();

protected:
    virtual QString EffectiveSQL() const { return sql_; }

private:
    int fieldIndex(const QString& name) const;
    void runStatement(bool keepRows);
    QVector<QVariant> boundValues();
    void runRead(QSqlQuery& q, const QString& sql, bool summary = false); // one statement of a list read in blocks
    void openInBlocks();
    void readCountAndSums(const QString& unordered); // COUNT(*) and SUMs of the number columns
    QVector<QVector<QVariant>> readRows(int offset, int limit); // limit < 0: to the end
    QVector<QVector<QVariant>> readRows(const QString& ordered, int offset, int limit);
    void readBlockAround(int row); // fills the unread rows near row
    void appendRows(QVector<QVector<QVariant>> rows, int asked);
    void loadThrough(int row) const;
    [[noreturn]] void raiseStatementError(const QSqlError& error);
    QVariant boundValue(int position);
    QSqlQuery& preparedStatement();

    // The table a write changes and, per parameter (lower case), the column it is stored in:
    // the values are checked against the columns' declared types before the statement runs.
    QString targetTable_;
    QHash<QString, QString> targetColumns_;
    QStringList computedColumns_; // written by an expression or a SELECT; "*" for every column
    bool changesRows_ = false; // INSERT, UPDATE or DELETE: RowsAffected is the engine's count
    bool schema_ = false;      // CREATE, ALTER or DROP

    // Per placeholder: its parameter and the column it is stored in, with that column's type as
    // the connection knew it at schemaGeneration_.
    struct TBinding {
        int Parameter = -1;
        QString Column;
        TColumnType Type;
    };
    QVector<TBinding> bindings_;
    quint64 bindingsGeneration_ = ~quint64(0);
    TADOConnection* bindingsConnection_ = nullptr;

    std::unique_ptr<QSqlQuery> stmt_; // prepared, for the text and connection it was made on
    TADOConnection* stmtConnection_ = nullptr;
    quint64 stmtGeneration_ = 0;

    QString sql_;
    QString positionalSql_;
    QStringList paramOrder_;
    bool active_ = false;
    int rowsAffected_ = 0;
    int cursor_ = 0;
    QStringList fieldNames_;
    // The names' positions by their folded spelling, for the names as they were when indexed.
    mutable QStringList indexedNames_;
    mutable QHash<QString, int> nameIndex_;
    mutable QHash<QString, int> askedIndex_; // each name as a caller spelled it, once found
    QVector<QVector<QVariant>> rows_; // an empty row: not read yet (the rows before the last block)
    int holes_ = 0;                   // the rows of rows_ not read yet

    int blockRows_ = 0;
    bool blockKeyed_ = false;
    int totalRows_ = 0;
    QString orderedSql_;       // the statement with its order made total: blocks never overlap
    QString blockRowsSql_;
    int blockRowsFrom_ = 0;
    QString aggregateSql_;     // COUNT(*) and SUMs over the statement without its order
    QVector<QVariant> values_; // bound to every block
    QVector<bool> dateTimeColumn_;
    QVector<bool> numericColumn_;
    QHash<int, double> sums_;
};

class TADOQuery : public TCustomADODataSet {
    Q_OBJECT
public:
    using TCustomADODataSet::TCustomADODataSet;
};

// Closes the query however the block that read it ends.
struct TCloseOnExit {
    TCustomADODataSet& q;
    ~TCloseOnExit() { q.Close(); }
};

class TADODataSet : public TCustomADODataSet {
    Q_OBJECT
public:
    using TCustomADODataSet::TCustomADODataSet;
};

// A whole table, opened as "SELECT * FROM" its name (a fixed name of the program).
class TADOTable : public TCustomADODataSet {
    Q_OBJECT
public:
    using TCustomADODataSet::TCustomADODataSet;
    void SetTableName(const QString& name) { tableName_ = name; SetSQL(QStringLiteral("SELECT * FROM ") + name); }
    QString TableName() const { return tableName_; }

private:
    QString tableName_;
};

// Converts a value into the form the backend stores: dates and date-times as canonical wall-clock
// text made from their fields (a time that the local zone skips is kept as written), Booleans as
// 0/1, a null text as ''; a null value binds NULL. An invalid date, date-time or time throws
// EDatabaseError. Exposed for tests and the few places that bind outside a dataset.
QVariant ToDbValue(const QVariant& value);
// Reads a value back by its column's type: a NULL stays NULL; in a date-time column a canonical
// text becomes a QDateTime built from its fields; a text elsewhere stays text.
QVariant FromDbValue(const QVariant& value, bool dateTimeColumn = false);
// The canonical text of a date-time's fields ("2026-03-29 02:30:00.000").
QString CanonicalDateTimeText(const QDateTime& value);
