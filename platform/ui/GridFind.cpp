/*
 * Finds text in a grid's data cells and steps a dialog through the matches. FindGridText searches
 * without changing the grid; FindNext feeds it the current cell with the dialog's text and case
 * setting, then makes the cell found current, so the next search goes on from there. The place
 * reached is thus kept in the grid and not in the dialog.
 */
#include "GridFind.h"

#include "DataGrid.h"
#include "MessageService.h"
#include "ModalService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPoint FindGridText(const TDataGrid& grid, const QString& text, QPoint after, Qt::CaseSensitivity cs)
{
    // Column 0 is the fixed column and is never searched, so a grid with nothing else counts as
    // empty.
    const int columns = grid.ColumnCount() - 1; // data columns 1..columns
    const int rows = grid.RowCount();
    if (text.isEmpty() || columns <= 0 || rows <= 0)
        return {-1, -1};
    const int cells = rows * columns;
    // Cells counted from 0 in reading order; a start outside the grid begins at the first cell.
    int start = -1;
    if (after.x() >= 1 && after.x() <= columns && after.y() >= 1 && after.y() <= rows)
        start = (after.y() - 1) * columns + (after.x() - 1);
    // In a grid of 2 rows and 3 data columns, after = (2, 1) gives start 1: step 1 tries cell 2,
    // which is column 3 of row 1, and step 6 comes back to cell 1. With start -1, step 1 tries
    // cell 0.
    for (int step = 1; step <= cells; ++step) {
        const int cell = (start + step + cells) % cells;
        const int row = cell / columns + 1;
        const int column = cell % columns + 1;
        if (!grid.isColumnHidden(column) && grid.Cells(column, row).contains(text, cs))
            return {column, row};
    }
    return {-1, -1};
}

TGridFindDialog::TGridFindDialog(TDataGrid* grid, QWidget* parent, const QString& caption, const QString& notFound,
                                 const QString& prompt)
    : QDialog(parent), grid_(grid), notFound_(notFound)
{
    setObjectName(QStringLiteral("grdFindDialog"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    layout->addLayout(line);
    auto* label = lblFindText = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("lblFindText"));
    line->addWidget(label);
    edtFindText = new QLineEdit(this);
    edtFindText->setObjectName(QStringLiteral("edtFindText"));
    label->setBuddy(edtFindText);
    line->addWidget(edtFindText, 1);
    chkMatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    layout->addWidget(chkMatchCase);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnFindNext = new QPushButton(QStringLiteral("Find &Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setAutoDefault(false); // no default button: Enter searches only from the text box
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnClose);
    connect(btnFindNext, &QPushButton::clicked, this, &TGridFindDialog::FindNext);
    connect(edtFindText, &QLineEdit::returnPressed, this, &TGridFindDialog::FindNext);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TGridFindDialog::FindNext()
{
    const QString text = edtFindText->text();
    if (!grid_ || text.isEmpty())
        return false;
    const QModelIndex current = grid_->currentIndex();
    // Model rows count from 0 and grid rows from 1, so only the row is shifted; the columns agree,
    // because the fixed column is column 0 in both.
    const QPoint after = current.isValid() ? QPoint(current.column(), current.row() + 1) : QPoint();
    const QPoint found = FindGridText(*grid_, text, after, chkMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // The search ends on the current cell itself, so this is reached only when no visible column
    // holds the text.
    if (found.y() < 0) {
        MessageDlg(notFound_, mtInformation, mbOK);
        return false;
    }
    const QModelIndex cell = grid_->model()->index(found.y() - 1, found.x());
    grid_->setCurrentIndex(cell);
    grid_->scrollTo(cell);
    return true;
}

void ShowGridFind(TDataGrid* grid, QWidget* owner, const QString& caption, const QString& notFound, const QString& prompt)
{
    if (!grid)
        return;
    // A new dialog for each call, so the text and case setting of an earlier search are not
    // carried over.
    TGridFindDialog find(grid, owner ? owner : grid->window(), caption, notFound, prompt);
    ShowModal(&find);
}
