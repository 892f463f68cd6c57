/*
 * Presents a dataset's rows to Qt views as a flat, read-only table. Cell values stay in the
 * dataset; the model keeps only shownRows_, the row count it has announced to its views. Opening,
 * closing or re-reading the dataset resets the model, while a further block arrives as a row
 * insertion bracketed by two dataset signals. The dataset is held by a QPointer, which turns null
 * when it is destroyed, so methods test it first.
 */
#include "DataSource.h"

TDataSource::TDataSource(TCustomADODataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent)
{
    SetDataSet(dataSet);
}

void TDataSource::SetDataSet(TCustomADODataSet* dataSet)
{
    beginResetModel();
    // Without this the former dataset's signals would still reset this model or insert rows into
    // it.
    for (const auto& c : conns_)
        disconnect(c);
    conns_.clear();
    dataSet_ = dataSet;
    if (dataSet_) {
        conns_ << connect(dataSet_, &TCustomADODataSet::DataChanged, this, &TDataSource::reset);
        conns_ << connect(dataSet_, &TCustomADODataSet::RowsAboutToLoad, this,
                          [this](int first, int last) { beginInsertRows({}, first, last); });
        conns_ << connect(dataSet_, &TCustomADODataSet::RowsLoaded, this, [this] {
            const int loaded = dataSet_->LoadedCount();
            // endInsertRows must match an earlier beginInsertRows, so an unchanged count ends
            // nothing. The count is updated first because views call rowCount while endInsertRows
            // notifies them: with 200 rows shown and 200 more loaded, they must see 400.
            if (loaded != shownRows_) {
                shownRows_ = loaded;
                endInsertRows();
            }
        });
    }
    shownRows_ = dataSet_ ? dataSet_->LoadedCount() : 0;
    endResetModel();
}

void TDataSource::reset()
{
    beginResetModel();
    shownRows_ = (dataSet_ && dataSet_->Active()) ? dataSet_->LoadedCount() : 0;
    endResetModel();
}

int TDataSource::rowCount(const QModelIndex& parent) const
{
    // Answers from shownRows_, not LoadedCount, so the count changes only within an announced
    // reset or insertion.
    return (parent.isValid() || !dataSet_) ? 0 : shownRows_;
}

bool TDataSource::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && dataSet_ && dataSet_->CanFetchMore();
}

void TDataSource::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && dataSet_)
        dataSet_->FetchMore();
}

void TDataSource::FetchAll()
{
    if (dataSet_)
        dataSet_->FetchAll();
}

void TDataSource::FetchLast()
{
    if (dataSet_)
        dataSet_->FetchLast();
}

int TDataSource::TotalRows() const
{
    // Counts unread rows too: a 1000-row list with one 200-row block read gives 1000 here, 200
    // from rowCount.
    return dataSet_ ? dataSet_->RecordCount() : 0;
}

QVariant TDataSource::Value(int row, int column) const
{
    return dataSet_ ? dataSet_->Value(row, column) : QVariant();
}

QVariant TDataSource::StoredValue(int row, int column) const
{
    return dataSet_ ? dataSet_->StoredValue(row, column) : QVariant();
}

QVariant TDataSource::StoredValueInView(int row, int column) const
{
    return dataSet_ ? dataSet_->StoredValueInView(row, column) : QVariant();
}

bool TDataSource::FieldSum(int column, double& sum) const
{
    return dataSet_ && dataSet_->ColumnSum(column, sum);
}

int TDataSource::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !dataSet_ || !dataSet_->Active()) ? 0 : dataSet_->FieldCount();
}

QVariant TDataSource::data(const QModelIndex& index, int role) const
{
    if (!dataSet_ || !index.isValid())
        return {};
    // Value on an unread row reads every unread row; StoredValueInView reads only the block around
    // it.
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
    // Row headers count from 1.
    return section + 1;
}

Qt::ItemFlags TDataSource::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

int TDataSource::FieldColumn(const QString& fieldName) const
{
    return dataSet_ ? dataSet_->FieldIndex(fieldName) : -1;
}
