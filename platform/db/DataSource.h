#pragma once
#include <QAbstractTableModel>
#include <QPointer>

#include "DataSet.h"

// Read-only item model over a dataset's snapshot; grids and lookup lists bind to it.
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

    int FieldColumn(const QString& fieldName) const; // -1 when absent; any letter case

private:
    void reset();

    QPointer<TCustomADODataSet> dataSet_;
    QMetaObject::Connection conn_;
};
