#include "ReferenceList.h"

#include "Application.h"
#include "FormPolicy.h"
#include "QuendlesDataMod.h"
#include <QShowEvent>

#include "CodeListDialog.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DbError.h"
#include "MessageService.h"
#include "ModalService.h"
#include "StatusLine.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TReferenceListTab::TReferenceListTab(QWidget* form, TListTabSpec spec)
    : QObject(form), form_(form), spec_(std::move(spec)), popup_(new QMenu(form))
{
    popup_->setObjectName(spec_.PopupName);
    // The pop-up items are the buttons' actions under names of their own (popX + New/Change/Delete),
    // so that a policy restricts both together or names an item alone.
    auto item = [this](const QString& caption, const char* suffix, void (TReferenceListTab::*slot)()) {
        QAction* a = popup_->addAction(caption);
        a->setObjectName(spec_.PopupName + QLatin1String(suffix));
        connect(a, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("&New"), "New", &TReferenceListTab::NewClick);
    item(QStringLiteral("&Change"), "Change", &TReferenceListTab::ChangeClick);
    item(QStringLiteral("&Delete"), "Delete", &TReferenceListTab::DeleteClick);

    TDataGrid* grid = spec_.Grid;
    grid->SetColumns(spec_.Columns);
    grid->SetPopupMenu(popup_);
    grid->SetShowSelection(false);
    connect(grid, &TDataGrid::CellClicked, this, &TReferenceListTab::cellClicked);
    connect(grid, &TDataGrid::CellRightClicked, this, &TReferenceListTab::cellRightClicked);
    connect(grid, &TDataGrid::CellDoubleClicked, this, &TReferenceListTab::cellDoubleClicked);
    connect(spec_.BtnNew, &QPushButton::clicked, this, &TReferenceListTab::NewClick);
    connect(spec_.BtnChange, &QPushButton::clicked, this, &TReferenceListTab::ChangeClick);
    connect(spec_.BtnDelete, &QPushButton::clicked, this, &TReferenceListTab::DeleteClick);
}

void TReferenceListTab::Bind()
{
    spec_.Grid->SetDataSource(spec_.Source);
    spec_.DataSet->Close();
    spec_.DataSet->Open();
}

void TReferenceListTab::Refresh()
{
    spec_.DataSet->Close();
    spec_.DataSet->Open();
}

void TReferenceListTab::ClearSelection()
{
    spec_.SelDesc->clear();
    if (TCodeListDialog* d = dialog())
        d->ClearFields();
    spec_.Grid->SetShowSelection(false);
}

void TReferenceListTab::take(int column, int row)
{
    TCodeListDialog* d = dialog();
    if (spec_.Take) {
        spec_.Take(spec_.Grid, d, column, row);
    } else {
        const QString text = spec_.Grid->Cells(column, row);
        if (d)
            d->Edit()->setText(text);
        *spec_.SelDesc = text;
    }
    spec_.Grid->SetShowSelection(true);
}

void TReferenceListTab::cellClicked(int column, int row)
{
    if (row > 0)
        take(column, row);
    else
        spec_.Grid->SetShowSelection(true);
}

void TReferenceListTab::cellRightClicked(int column, int row)
{
    if (row > 0 && column > 0)
        take(column, row);
}

void TReferenceListTab::cellDoubleClicked(int column, int row)
{
    if (row <= 0)
        return;
    take(column, row);
    ChangeClick();
}

void TReferenceListTab::NewClick()
{
    if (!spec_.BtnNew->isEnabled())
        return; // restricted: no other way in (pop-up, keys) either
    ShowStatusSimple(QString());
    *spec_.Mode = QStringLiteral("CREATE");
    ShowModal(dialog());
    Refresh();
    ClearSelection();
}

void TReferenceListTab::ChangeClick()
{
    if (!spec_.BtnChange->isEnabled())
        return; // a double click on a row changes it too
    ShowStatusSimple(QString());
    TCodeListDialog* d = dialog();
    if (!d || d->Edit()->text().isEmpty()) {
        MessageBox(form_, spec_.NoChangeText, spec_.NoChangeCaption, MB_OK | MB_ICONERROR);
    } else {
        *spec_.Mode = QStringLiteral("UPDATE");
        ShowModal(d);
        Refresh();
    }
    ClearSelection();
}

void TReferenceListTab::DeleteClick()
{
    if (!spec_.BtnDelete->isEnabled())
        return;
    ShowStatusSimple(QString());
    *spec_.InUse = false;
    if (spec_.SelDesc->isEmpty()) {
        MessageBox(form_, spec_.NoDeleteText, spec_.NoDeleteCaption, MB_OK | MB_ICONERROR);
    } else {
        spec_.CheckInUse();
        if (*spec_.InUse) {
            MessageBox(form_, spec_.InUseText, spec_.InUseCaption, MB_OK | MB_ICONERROR);
            if (TCodeListDialog* d = dialog())
                d->Edit()->clear();
        } else if (MessageDlg(spec_.ConfirmPrefix + *spec_.SelDesc + QStringLiteral("?"), mtConfirmation, mbYes | mbNo) == mrYes) {
            spec_.Delete();
            Refresh();
        }
    }
    ClearSelection();
}

// ---- TReferenceListForm

TReferenceListForm::TReferenceListForm(QWidget* parent) : QDialog(parent)
{
}

TReferenceListTab* TReferenceListForm::AddTab(const TListTabSpec& spec)
{
    auto* tab = new TReferenceListTab(this, spec);
    tabs_.append(tab);
    return tab;
}

void TReferenceListForm::ShowTabs(bool reportConnection)
{
    if (!reportConnection) {
        for (TReferenceListTab* tab : tabs_)
            tab->Bind();
        return;
    }
    try {
        for (TReferenceListTab* tab : tabs_)
            tab->Bind();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TReferenceListForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // a window restored by the desktop is not a new Show
        return;
    applyPolicy();
    emit Shown();
}

void TReferenceListForm::applyPolicy()
{
    // The form's policy, named after its instance, restricts controls for users without the right.
    if (!QnDataMod || !QnDataMod->ADOConnection.Connected())
        return; // the list reports the missing connection itself
    if (!policy_) {
        policy_ = AttachFormPolicy(this, &QnDataMod->uilSecurityManager, false);
        for (TReferenceListTab* tab : tabs_) {
            const TListTabSpec& spec = tab->Spec();
            QMenu* popup = tab->Popup();
            policy_->Link({spec.BtnNew, popup->findChild<QAction*>(spec.PopupName + QLatin1String("New"))});
            policy_->Link({spec.BtnChange, popup->findChild<QAction*>(spec.PopupName + QLatin1String("Change"))});
            policy_->Link({spec.BtnDelete, popup->findChild<QAction*>(spec.PopupName + QLatin1String("Delete"))});
        }
    }
    RunGuarded([this] { policy_->Apply(); });
}
