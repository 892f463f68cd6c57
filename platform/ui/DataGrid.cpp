#include "DataGrid.h"

#include "DataSource.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

// Maps the grid's columns (fixed column first) onto the data source's fields.
class TDataGrid::Model : public QAbstractTableModel {
public:
    TDataSource* source = nullptr;
    QVector<TGridColumn> columns;
    QMetaObject::Connection reset;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return (parent.isValid() || !source) ? 0 : source->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size()) + 1;
    }
    QVariant raw(int row, int column) const
    {
        if (!source || column <= 0 || column > columns.size())
            return {};
        const int field = source->FieldColumn(columns[column - 1].Field);
        return field < 0 ? QVariant() : source->data(source->index(row, field));
    }
    static QString text(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            const QString date = QLocale().toString(dt.date(), QLocale::ShortFormat);
            return dt.time() == QTime(0, 0) ? date : date + ' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        }
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'f', 2);
        return v.toString();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return text(raw(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return QVariant::fromValue(columns[index.column() - 1].Alignment);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section > 0 && section <= columns.size())
            return columns[section - 1].Header;
        return {};
    }
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
};

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent), model_(new Model)
{
    model_->setParent(this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    SetFixedColumnWidth(12);
    // A click on the header is a click on row 0.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { emit CellClicked(column, 0); });
}

void TDataGrid::SetDataSource(TDataSource* source)
{
    if (model_->reset)
        disconnect(model_->reset);
    source_ = source;
    model_->source = source;
    if (source)
        model_->reset = connect(source, &QAbstractItemModel::modelReset, model_, [this] { model_->refresh(); });
    model_->refresh();
}

void TDataGrid::SetColumns(const QVector<TGridColumn>& columns)
{
    model_->columns = columns;
    model_->refresh();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].Width > 0)
            setColumnWidth(i + 1, columns[i].Width);
}

const QVector<TGridColumn>& TDataGrid::Columns() const
{
    return model_->columns;
}

void TDataGrid::SetColumnVisible(int column, bool visible)
{
    setColumnHidden(column, !visible);
}

void TDataGrid::SetShowSelection(bool on)
{
    showSelection_ = on;
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    if (!on)
        clearSelection();
    else if (lastRow_ > 0 && lastRow_ <= RowCount())
        selectRow(lastRow_ - 1);
}

int TDataGrid::SelectedRow() const
{
    if (!showSelection_)
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row() + 1;
}

void TDataGrid::SetFixedColumnWidth(int width)
{
    setColumnWidth(0, width);
}

void TDataGrid::SetHeaderBold(bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

int TDataGrid::RowCount() const { return model_->rowCount(); }
int TDataGrid::ColumnCount() const { return model_->columnCount(); }

QString TDataGrid::Cells(int column, int row) const
{
    // Row 0 is the header row, as the program counts grid rows.
    if (row == 0)
        return HeaderText(column);
    return Model::text(model_->raw(row - 1, column));
}

QString TDataGrid::HeaderText(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TDataGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    const int column = i.isValid() ? i.column() : -1;
    const int row = i.isValid() ? i.row() + 1 : -1;
    lastRow_ = row;
    if (event->button() == Qt::LeftButton)
        emit CellClicked(column, row);
    else if (event->button() == Qt::RightButton)
        emit CellRightClicked(column, row);
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && i.isValid()) {
        lastRow_ = i.row() + 1;
        emit CellDoubleClicked(i.column(), i.row() + 1);
    }
}

void TDataGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (popup_) {
        popup_->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}
