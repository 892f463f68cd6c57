#pragma once
#include <QTableView>
#include <QVector>

class TDataSource;

struct TGridColumn {
    QString Field;
    QString Header;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int Width = 0; // pixels; 0 keeps the default
};

// A read-only grid bound to a data source, with its columns set in code and a fixed indicator
// column on the left (column 0, as the program counts grid columns).
class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    void SetColumns(const QVector<TGridColumn>& columns);
    void SetFixedColumnWidth(int width);
    void SetHeaderBold(bool bold);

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

private:
    class Model;
    Model* model_;
    TDataSource* source_ = nullptr;
};
