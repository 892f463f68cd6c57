#include "DataSource.h"

TDataSource::TDataSource(TCustomADODataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent)
{
    SetDataSet(dataSet);
}

void TDataSource::SetDataSet(TCustomADODataSet* dataSet)
{
    beginResetModel();
    if (conn_)
        disconnect(conn_);
    dataSet_ = dataSet;
    if (dataSet_)
        conn_ = connect(dataSet_, &TCustomADODataSet::DataChanged, this, &TDataSource::reset);
    endResetModel();
}

void TDataSource::reset()
{
    beginResetModel();
    endResetModel();
}

int TDataSource::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !dataSet_) ? 0 : dataSet_->RecordCount();
}

int TDataSource::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !dataSet_ || !dataSet_->Active()) ? 0 : dataSet_->FieldCount();
}

QVariant TDataSource::data(const QModelIndex& index, int role) const
{
    if (!dataSet_ || !index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return dataSet_->Value(index.row(), index.column());
    return {};
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !dataSet_)
        return {};
    if (orientation == Qt::Horizontal) {
        const QStringList names = dataSet_->FieldNames();
        return section < names.size() ? QVariant(names[section]) : QVariant();
    }
    return section + 1;
}

Qt::ItemFlags TDataSource::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

int TDataSource::FieldColumn(const QString& fieldName) const
{
    if (!dataSet_)
        return -1;
    const QStringList names = dataSet_->FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
