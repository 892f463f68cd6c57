#pragma once
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <QMenu>
#include <functional>
#include <memory>
#include <utility>
class QKeyEvent;
class TDataSource;

// Enter, Return or Space without a modifier (the keypad's aside): the keys that pick a grid's
// current cell as its double click does.
bool IsPickKey(const QKeyEvent& event);

// A cell of the grid's floating footer row. Sum adds the column's values over every row of the
// data source, Count counts those rows, Text shows Format as it is. Format for Sum and Count is a
// number format: "%.2n" (regional, with group separators), "%.2f" (plain), "%d" (whole number);
// text around the placeholder is kept ("Total %.2n"). A footer given a field stands under the column
// that shows the field, wherever the columns then put it; one given a number stays at that number.
enum class TFooterKind { Sum, Count, Text };
struct TGridFooter {
    TGridFooter(int column = 1, TFooterKind kind = TFooterKind::Sum, QString format = QStringLiteral("%.2n"))
        : Column(column), Kind(kind), Format(std::move(format)) {}
    TGridFooter(QString field, TFooterKind kind = TFooterKind::Sum, QString format = QStringLiteral("%.2n"))
        : Field(std::move(field)), Kind(kind), Format(std::move(format)) {}
    QString Field;
    int Column = -1; // grid column number (the first data column is 1), without a field
    TFooterKind Kind = TFooterKind::Sum;
    QString Format;
};

struct TGridColumn {
    QString Field;
    QString Header;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int Width = 0; // pixels; 0 keeps the default
    int Decimals = -1; // >= 0: a number shown with these decimals and group separators ("%.2n")
};

// A read-only grid bound to a data source, with its columns set in code and a fixed indicator
// column on the left (column 0, as the program counts grid columns). Rows are counted the same way:
// row 0 is the header row, data rows start at 1. Clicks report (column, row) in those numbers; a
// column or row outside the grid is -1.
class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);
    ~TDataGrid() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    void SetColumns(const QVector<TGridColumn>& columns);
    void SetFixedColumnWidth(int width);
    void SetHeaderBold(bool bold);
    const QVector<TGridColumn>& Columns() const;
    void SetColumnVisible(int column, bool visible); // grid column numbers; hidden columns keep their cells
    // The column that shows the field, also after SetColumns has laid the columns out again.
    void SetColumnVisible(const QString& field, bool visible);

    // The selection highlight: off, a click selects nothing visibly; on, the current row is shown selected.
    void SetShowSelection(bool on);
    bool ShowSelection() const { return showSelection_; }
    int SelectedRow() const; // the highlighted data row, or -1

    // Left-aligned (text) columns share the width that the design widths leave empty, so a
    // description is never cut while space is free beside it. On by default; once the user resizes a
    // column by hand, the widths are left as they are. A column is never narrower than its header,
    // its footer or, for a right-aligned (number) column, the widest value of the rows read first.
    void SetStretchTextColumns(bool on);

    // The menu that a right click on the grid pops up (not owned).
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* PopupMenu() const { return popup_; }

    // The floating footer row: stays under the rows while they scroll and is recalculated whenever
    // the rows change. SetFooters shows it (an empty list shows an empty footer row); ClearFooters
    // hides it.
    void SetFooters(const QVector<TGridFooter>& footers);
    void ClearFooters();
    bool FooterVisible() const;
    void RecalcFooters();
    QString FooterText(int column) const; // as shown; empty for a column without a footer
    double FooterValue(int column) const; // the sum or count; 0 without one
    double FooterValue(const QString& field) const; // of the column that shows the field; 0 without one
    bool HasFooterValue(int column) const; // the column's footer is a sum or a count

    // How floating-point cells are shown: "%.2f" (the default) or "%.2n" (regional group separators).
    void SetFloatFormat(const QString& format);
    // The font colour of a cell (grid column and row numbers); none set: the palette's text colour.
    void SetCellColorHandler(std::function<QColor(int column, int row)> handler);
    // The active cell is drawn bold.
    void SetActiveCellBold(bool bold);
    // Enter or Space picks the current row as a double click on its current cell does (a picker's
    // grid, whose double click is its pick).
    void SetKeysPick(bool on) { keysPick_ = on; }

    int RowCount() const;                     // data rows
    int ColumnCount() const;                  // grid columns including the fixed one
    QString Cells(int column, int row) const; // the text shown; column 0 is the fixed column
    QVariant Value(int column, int row) const; // a data row's stored value (rows from 1); none for column 0
    QString HeaderText(int column) const;
    // The grid column that shows a field (any letter case), or -1.
    int ColumnOfField(const QString& field) const;
    // A data row's field as a cell shows it, also for a field no column shows; empty for a field
    // the source lacks.
    QString FieldText(const QString& field, int row) const;
    // A data row's stored value of a field, also for a field no column shows; none for a field the
    // source lacks.
    QVariant FieldValue(const QString& field, int row) const;

signals:
    void CellClicked(int column, int row);
    void CellRightClicked(int column, int row);
    void CellDoubleClicked(int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;
    // The keyboard moves the current row as a click does (CellClicked), Home and End go to the first
    // and the last row, and the cursor never rests on the indicator column. Reached by Tab, a grid
    // without a current row makes its first row current, as a click on it does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Model;
    class Footer;
    class CellPainter;
    class Measures;
    void placeFooter();
    void fitVerticalRange();
    void stretchColumns();
    int firstDataColumn() const;
    // The cell a key acts on: the current one, else the selected row's first data cell (column, row).
    std::pair<int, int> keyedCell() const;
    int designWidth(int column) const;
    int contentWidth(int column) const;
    void fitColumns();
    Model* model_;
    Footer* footer_;
    CellPainter* cells_;
    std::unique_ptr<Measures> measures_;
    TDataSource* source_ = nullptr;
    QPointer<QMenu> popup_;
    bool showSelection_ = true;
    bool keysPick_ = false;
    int lastRow_ = -1;
    bool inGeometry_ = false;
    QVector<int> designWidths_; // per grid column, the fixed one first; 0 the header's default
    QVector<int> contentWidths_; // per grid column, what its header, footer and numbers need
    bool stretch_ = true;
    bool userSized_ = false;
    bool sizing_ = false;
    QStringList hiddenFields_; // hidden by field, kept hidden when the columns are set again
};
