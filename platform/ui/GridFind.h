#pragma once
#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataGrid;

// Where text next occurs in the data cells of a grid (grid numbering: columns from 1, rows from 1),
// searching row by row from the cell after `after` and wrapping round once; the cell `after` itself
// is tried last. A null `after` (0, 0) starts at the first cell. (-1, -1) when no cell holds it.
QPoint FindGridText(const TDataGrid& grid, const QString& text, QPoint after, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// A grid's find dialog: each "Find Next" moves the grid's current cell to the next cell holding the
// text, or says that there is none. The grid stays usable behind it. prompt labels the text box.
class TGridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGridFindDialog(TDataGrid* grid, QWidget* parent = nullptr, const QString& caption = QStringLiteral("Find text"),
                             const QString& notFound = QStringLiteral("Could not find text"),
                             const QString& prompt = QStringLiteral("Text to &find:"));

    // True when a cell was found (and made current).
    bool FindNext();

    QLabel* lblFindText;
    QLineEdit* edtFindText;
    QCheckBox* chkMatchCase;
    QPushButton* btnFindNext;
    QPushButton* btnClose;

private:
    TDataGrid* grid_;
    QString notFound_;
};

// Shows the grid's find dialog modally.
void ShowGridFind(TDataGrid* grid, QWidget* owner, const QString& caption = QStringLiteral("Find text"),
                  const QString& notFound = QStringLiteral("Could not find text"),
                  const QString& prompt = QStringLiteral("Text to &find:"));
