#pragma once
#include <QAbstractTableModel>
#include <QPointer>

#include "DataSet.h"

// Read-only item model over a dataset's snapshot; grids and lookup lists bind to it. Over a dataset
// read in blocks it holds the rows read so far and reads the next block when the view asks for more
// (canFetchMore/fetchMore); Value and TotalRows reach every row.
class TDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSource(TCustomADODataSet* dataSet = nullptr, QObject* parent = nullptr);

    void SetDataSet(TCustomADODataSet* dataSet);
    TCustomADODataSet* DataSet() const { return dataSet_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int TotalRows() const;                       // every row of the list, read or not
    void FetchAll();
    void FetchLast();                            // the last block, the rows before it unread
    QVariant Value(int row, int column) const;   // reads the row's block when needed
    QVariant StoredValue(int row, int column) const; // a date-time as its stored wall-clock value
    QVariant StoredValueInView(int row, int column) const; // an unread row reads only its block
    bool FieldSum(int column, double& sum) const; // the list's own sum of a column, when it has one

    int FieldColumn(const QString& fieldName) const; // -1 when absent; any letter case

private:
    void reset();

    QPointer<TCustomADODataSet> dataSet_;
    QVector<QMetaObject::Connection> conns_;
    int shownRows_ = 0;
};
