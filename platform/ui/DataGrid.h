#pragma once
#include <QPointer>
#include <QTableView>
#include <QVector>

#include <QMenu>
class TDataSource;

struct TGridColumn {
    QString Field;
    QString Header;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int Width = 0; // pixels; 0 keeps the default
};

// A read-only grid bound to a data source, with its columns set in code and a fixed indicator
// column on the left (column 0, as the program counts grid columns). Rows are counted the same way:
// row 0 is the header row, data rows start at 1. Clicks report (column, row) in those numbers; a
// column or row outside the grid is -1.
class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    void SetColumns(const QVector<TGridColumn>& columns);
    void SetFixedColumnWidth(int width);
    void SetHeaderBold(bool bold);
    const QVector<TGridColumn>& Columns() const;
    void SetColumnVisible(int column, bool visible); // grid column numbers; hidden columns keep their cells

    // The selection highlight: off, a click selects nothing visibly; on, the current row is shown selected.
    void SetShowSelection(bool on);
    bool ShowSelection() const { return showSelection_; }
    int SelectedRow() const; // the highlighted data row, or -1

    // The menu that a right click on the grid pops up (not owned).
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* PopupMenu() const { return popup_; }

    int RowCount() const;                     // data rows
    int ColumnCount() const;                  // grid columns including the fixed one
    QString Cells(int column, int row) const; // the text shown; column 0 is the fixed column
    QString HeaderText(int column) const;

signals:
    void CellClicked(int column, int row);
    void CellRightClicked(int column, int row);
    void CellDoubleClicked(int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Model;
    Model* model_;
    TDataSource* source_ = nullptr;
    QPointer<QMenu> popup_;
    bool showSelection_ = true;
    int lastRow_ = -1;
};
