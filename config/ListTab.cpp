/*
 * Gives a grid with New, Change and Delete one common behaviour, driven by the TListTabSpec it is
 * built with. The constructor fills in the callbacks a code list left out, then leads the buttons,
 * the pop-up items, the keys and the double click to the same three slots. A click copies a row
 * into the selection through Take; the slots test that selection, run the dialog or the delete,
 * and reopen the data set. Mode and InUse are pointers to the owner's variables: Mode must be set
 * before the dialog is shown, and InUse is read after CheckInUse. Bind has to be called once the
 * list is built, as the constructor opens no data.
 */
#include "ListTab.h"

#include "CodeListDialog.h"
#include "DataSet.h"
#include "DataSource.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "StatusLine.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Null when there is no dialog or it is of another class, so each caller tests the result before
// using it.
QLineEdit* codeListEdit(QDialog* dialog)
{
    auto* d = qobject_cast<TCodeListDialog*>(dialog);
    return d ? d->Edit() : nullptr;
}

// A code list's clicks and selection, unless the list says otherwise.
void fillCodeListDefaults(TListTabSpec& s)
{
    // A list without SelDesc gets no defaults. It must bring its own Take, CanChange and
    // CanDelete, which are called without a test, and ConfirmName too if its delete asks.
    if (!s.SelDesc)
        return;
    QString* sel = s.SelDesc;
    auto dialog = s.Dialog;
    // The callbacks hold the function that finds the dialog, not the dialog, so each call gets the
    // one that exists then.
    if (!s.Take)
        s.Take = [grid = s.Grid, sel, dialog](int column, int row) {
            const QString text = grid->Cells(column, row);
            if (QLineEdit* e = codeListEdit(dialog()))
                e->setText(text);
            *sel = text;
        };
    // Change looks at the dialog's edit, Delete at the description. Take fills both, so after a
    // click on a cell with text the two agree.
    if (!s.CanChange)
        s.CanChange = [dialog] {
            QLineEdit* e = codeListEdit(dialog());
            return e && !e->text().isEmpty();
        };
    if (!s.CanDelete)
        s.CanDelete = [sel] { return !sel->isEmpty(); };
    if (!s.ClearSelection)
        s.ClearSelection = [sel, dialog] {
            sel->clear();
            if (auto* d = qobject_cast<TCodeListDialog*>(dialog()))
                d->ClearFields();
        };
    if (!s.OnInUse)
        s.OnInUse = [dialog] {
            if (QLineEdit* e = codeListEdit(dialog()))
                e->clear();
        };
    if (!s.ConfirmName)
        s.ConfirmName = [sel] { return *sel; };
}

} // namespace

TListTab::TListTab(QWidget* form, TListTabSpec spec)
    : QObject(form), form_(form), spec_(std::move(spec)), popup_(new QMenu(form))
{
    fillCodeListDefaults(spec_);
    TDataGrid* grid = spec_.Grid;
    popup_->setObjectName(spec_.PopupName);
    // The pop-up items are the buttons' ways under names of their own, so that a policy restricts
    // both together or names an item alone; their keys work while the grid has the focus.
    auto item = [&](const QString& caption, const char* suffix, QList<QKeySequence> keys, void (TListTab::*slot)()) {
        QAction* a = popup_->addAction(caption);
        a->setObjectName(spec_.PopupName + QLatin1String(suffix));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        // A widget shortcut answers only for a widget the action was added to. Without this line
        // the keys would not work on the grid.
        grid->addAction(a);
        connect(a, &QAction::triggered, this, slot);
    };
    item(spec_.NewCaption, "New", {Qt::Key_Insert}, &TListTab::NewClick);
    item(QStringLiteral("&Change"), "Change", {Qt::Key_Return, Qt::Key_Enter}, &TListTab::ChangeClick);
    item(QStringLiteral("&Delete"), "Delete", {QKeySequence::Delete}, &TListTab::DeleteClick);

    grid->SetColumns(spec_.Columns);
    grid->SetPopupMenu(popup_);
    grid->SetShowSelection(false);
    // Row 0 is no data row. With ClickNeedsColumn set, a click on row 3, column 0 takes nothing
    // and goes on to ClickElsewhere, or just shows the selection when that is empty.
    connect(grid, &TDataGrid::CellClicked, this, [this](int column, int row) {
        if (row > 0 && (column > 0 || !spec_.ClickNeedsColumn))
            take(column, row);
        else if (spec_.ClickElsewhere)
            spec_.ClickElsewhere();
        else
            spec_.Grid->SetShowSelection(true);
    });
    connect(grid, &TDataGrid::CellRightClicked, this, [this](int column, int row) {
        if (row > 0 && column > 0)
            take(column, row);
    });
    connect(grid, &TDataGrid::CellDoubleClicked, this, [this](int column, int row) {
        // A restricted Change button stops the double click before the row is taken, so the
        // selection stays as it was.
        if (row <= 0 || !spec_.BtnChange->isEnabled())
            return;
        take(column, row);
        ChangeClick();
    });
    connect(spec_.BtnNew, &QPushButton::clicked, this, &TListTab::NewClick);
    connect(spec_.BtnChange, &QPushButton::clicked, this, &TListTab::ChangeClick);
    connect(spec_.BtnDelete, &QPushButton::clicked, this, &TListTab::DeleteClick);
}

QAction* TListTab::PopupItem(const char* suffix) const
{
    // Builds the name as the constructor did: "popX" and "New" find "popXNew". Null when no item
    // has that name.
    return popup_->findChild<QAction*>(spec_.PopupName + QLatin1String(suffix), Qt::FindDirectChildrenOnly);
}

void TListTab::Bind()
{
    spec_.Grid->SetDataSource(spec_.Source);
    Refresh();
}

void TListTab::Refresh()
{
    // Closing and opening again runs the query anew, which is what brings the dialog's or the
    // delete's changes into the grid.
    spec_.DataSet->Close();
    spec_.DataSet->Open();
}

void TListTab::ClearSelection()
{
    // A list without this callback keeps its selection after every action, and the grid goes on
    // showing it.
    if (!spec_.ClearSelection)
        return;
    spec_.ClearSelection();
    spec_.Grid->SetShowSelection(false);
}

void TListTab::take(int column, int row)
{
    spec_.Take(column, row);
    spec_.Grid->SetShowSelection(true);
}

void TListTab::tell(const QString& text, const QString& caption, int icon) const
{
    if (spec_.Tell)
        spec_.Tell(text, caption, icon);
    else
        MessageBox(form_, text, caption, MB_OK | icon);
}

// Each action asks its button: a restricted button closes the pop-up item, the keys and the
// double click too, since they all end here.
void TListTab::NewClick()
{
    if (!spec_.BtnNew->isEnabled())
        return;
    ShowStatusSimple(QString());
    *spec_.Mode = spec_.CreateMode;
    // The list is reopened once the dialog is done, whether or not anything was saved in it.
    ShowModal(spec_.Dialog());
    Refresh();
    ClearSelection();
}

void TListTab::ChangeClick()
{
    if (!spec_.BtnChange->isEnabled())
        return;
    ShowStatusSimple(QString());
    // A refusal shows its text and opens no dialog, but the selection is still cleared below.
    if (!spec_.CanChange()) {
        tell(spec_.NoChangeText, spec_.NoChangeCaption, spec_.NoSelectionIcon);
    } else {
        *spec_.Mode = spec_.UpdateMode;
        ShowModal(spec_.Dialog());
        Refresh();
    }
    ClearSelection();
}

void TListTab::DeleteClick()
{
    if (!spec_.BtnDelete->isEnabled())
        return;
    spec_.DeleteClearsPanel < 0 ? ShowStatusSimple(QString()) : ShowStatusPanel(spec_.DeleteClearsPanel, QString());
    *spec_.InUse = false;
    if (!spec_.CanDelete()) {
        tell(spec_.NoDeleteText, spec_.NoDeleteCaption, spec_.NoDeleteIcon < 0 ? spec_.NoSelectionIcon : spec_.NoDeleteIcon);
    } else {
        // CheckInUse and Delete are plain functions without arguments, so a list that hands them
        // its selection through globals has to do so before either runs.
        if (spec_.BeforeDelete)
            spec_.BeforeDelete();
        // Its answer comes back in InUse, set to false above so that an earlier refusal cannot
        // block this delete.
        spec_.CheckInUse();
        if (*spec_.InUse) {
            tell(spec_.InUseText, spec_.InUseCaption, MB_ICONERROR);
            if (spec_.OnInUse)
                spec_.OnInUse();
        } else if (!spec_.Confirm
                   || MessageDlg(spec_.ConfirmPrefix + spec_.ConfirmName() + spec_.ConfirmSuffix, mtConfirmation, mbYes | mbNo)
                          == mrYes) {
            // Reached when Confirm is false, without a question, or on Yes. With the prefix
            // "Delete " and the name "Cash" the question reads "Delete Cash?".
            spec_.Delete();
            Refresh();
            if (spec_.AfterDelete)
                spec_.AfterDelete();
        }
    }
    ClearSelection();
}
