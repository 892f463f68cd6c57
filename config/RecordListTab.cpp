/*
 * Drives one grid with its New, Change and Delete actions from a TRecordTabSpec, and gives set-up
 * dialogs a common save sequence. Buttons, pop-up items and double clicks all end in the same
 * three methods, so a rule placed there holds for every route. A click hands its row to the spec's
 * Take; the actions then ask CanChange or CanDelete whether something is selected. The mode string
 * is set before the dialog opens, and SaveByMode later compares such a string to choose between
 * insert and update.
 */
#include "RecordListTab.h"

#include "DataSet.h"
#include "DataSource.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProcedurePattern.h"
#include "StatusLine.h"

#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

TRecordListTab::TRecordListTab(QWidget* form, TRecordTabSpec spec)
    : QObject(form), form_(form), spec_(std::move(spec)), popup_(new QMenu(form))
{
    popup_->setObjectName(spec_.PopupName);
    connect(popup_->addAction(QStringLiteral("&New")), &QAction::triggered, this, &TRecordListTab::NewClick);
    connect(popup_->addAction(QStringLiteral("&Change")), &QAction::triggered, this, &TRecordListTab::ChangeClick);
    connect(popup_->addAction(QStringLiteral("&Delete")), &QAction::triggered, this, &TRecordListTab::DeleteClick);

    TDataGrid* grid = spec_.Grid;
    grid->SetColumns(spec_.Columns);
    grid->SetPopupMenu(popup_);
    grid->SetShowSelection(false);
    // Row 0 and below are not data rows. With ClickNeedsColumn, a click at column 0, row 3 goes to
    // ClickElsewhere; without it, row 3 is taken. Where no ClickElsewhere is given, the earlier
    // selection stays and is only highlighted again.
    connect(grid, &TDataGrid::CellClicked, this, [this](int column, int row) {
        if (row > 0 && (column > 0 || !spec_.ClickNeedsColumn))
            take(row);
        else if (spec_.ClickElsewhere)
            spec_.ClickElsewhere();
        else
            spec_.Grid->SetShowSelection(true);
    });
    connect(grid, &TDataGrid::CellRightClicked, this, [this](int column, int row) {
        if (row > 0 && column > 0)
            take(row);
    });
    connect(grid, &TDataGrid::CellDoubleClicked, this, [this](int, int row) {
        if (row <= 0)
            return;
        // The row must be taken first, because ChangeClick tests CanChange and would otherwise act
        // on the previous selection.
        take(row);
        ChangeClick();
    });
    connect(spec_.BtnNew, &QPushButton::clicked, this, &TRecordListTab::NewClick);
    connect(spec_.BtnChange, &QPushButton::clicked, this, &TRecordListTab::ChangeClick);
    connect(spec_.BtnDelete, &QPushButton::clicked, this, &TRecordListTab::DeleteClick);
}

void TRecordListTab::Bind()
{
    spec_.Grid->SetDataSource(spec_.Source);
    spec_.DataSet->Close();
    spec_.DataSet->Open();
}

void TRecordListTab::Refresh()
{
    spec_.DataSet->Close();
    spec_.DataSet->Open();
}

void TRecordListTab::ClearSelection()
{
    // Without a callback the selection is kept, so the highlight must stay on too.
    if (!spec_.ClearSelection)
        return;
    spec_.ClearSelection();
    spec_.Grid->SetShowSelection(false);
}

void TRecordListTab::take(int row)
{
    spec_.Take(row);
    spec_.Grid->SetShowSelection(true);
}

void TRecordListTab::NewClick()
{
    ShowStatusSimple(QString());
    *spec_.Mode = spec_.CreateMode;
    // The list is reloaded once the dialog returns, whether or not anything was saved, since the
    // dialog may have inserted several rows.
    ShowModal(spec_.Dialog());
    Refresh();
    ClearSelection();
}

void TRecordListTab::ChangeClick()
{
    ShowStatusSimple(QString());
    if (!spec_.CanChange()) {
        MessageBox(form_, spec_.NoChangeText, spec_.NoChangeCaption, MB_OK | spec_.NoSelectionIcon);
    } else {
        *spec_.Mode = spec_.UpdateMode;
        ShowModal(spec_.Dialog());
        Refresh();
    }
    ClearSelection();
}

void TRecordListTab::DeleteClick()
{
    // A negative number clears the simple text; 2, for example, clears panel 2 instead.
    spec_.DeleteClearsPanel < 0 ? ShowStatusSimple(QString()) : ShowStatusPanel(spec_.DeleteClearsPanel, QString());
    *spec_.InUse = false;
    if (!spec_.CanDelete()) {
        MessageBox(form_, spec_.NoDeleteText, spec_.NoDeleteCaption, MB_OK | spec_.NoSelectionIcon);
    } else {
        // This has to run before the check: CheckInUse and Delete take no arguments, so the
        // selection must already be where they read it.
        if (spec_.BeforeDelete)
            spec_.BeforeDelete();
        // The answer comes back through *InUse, which was reset above so that an earlier refusal
        // cannot carry over.
        spec_.CheckInUse();
        if (*spec_.InUse) {
            MessageBox(form_, spec_.InUseText, spec_.InUseCaption, MB_OK | MB_ICONERROR);
            if (spec_.OnInUse)
                spec_.OnInUse();
        } else if (MessageDlg(spec_.ConfirmPrefix + spec_.ConfirmName() + QStringLiteral("?"), mtConfirmation, mbYes | mbNo)
                   == mrYes) {
            spec_.Delete();
            Refresh();
            if (spec_.AfterDelete)
                spec_.AfterDelete();
        }
    }
    // Reached on every path, including a refusal or a declined confirmation.
    ClearSelection();
}

TSetupDialog::TSetupDialog(QWidget* parent) : QDialog(parent)
{
}

void TSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing;
    // emitting then would rerun the set-up and could overwrite typed text.
    if (!event->spontaneous())
        emit Shown();
}

bool TSetupDialog::Refuse(const QString& text, const QString& caption, QWidget* focus)
{
    MessageBox(this, text, caption, MB_OK | MB_ICONERROR);
    DuplicateFound = true;
    focus->setFocus();
    return false;
}

void TSetupDialog::SaveByMode(const QString& mode, const QString& createMode, const QString& updateMode,
                              const std::function<bool()>& validate, void (*insert)(), void (*update)(),
                              const std::function<void()>& afterInsert, const std::function<void()>& afterUpdate)
{
    if (mode != createMode && mode != updateMode)
        return;
    if (!validate())
        return;
    // Decided before the write, because mode is a reference and its string could change meanwhile.
    const bool creating = mode == createMode;
    // insert and update return nothing, so failure is read from this flag; an old failure must be
    // cleared first.
    WriteFailed = false;
    creating ? insert() : update();
    if (WriteFailed)
        return;
    if (creating) {
        afterInsert();
    } else {
        if (afterUpdate)
            afterUpdate();
        close();
    }
}
