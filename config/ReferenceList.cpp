/*
 * Collects the list tabs of a form and opens them together. AddTab creates a tab and pairs each
 * button with its pop-up item through LinkPolicy; ShowTabs then binds the tabs in the order they
 * were added.
 */
#include "ReferenceList.h"

#include "DbError.h"
#include "MessageService.h"

#include <QAction>
#include <QPushButton>

TReferenceListForm::TReferenceListForm(QWidget* parent) : TQnForm(parent)
{
}

TListTab* TReferenceListForm::AddTab(const TListTabSpec& spec)
{
    auto* tab = new TListTab(this, spec);
    tabs_.append(tab);
    const TListTabSpec& s = tab->Spec();
    LinkPolicy({s.BtnNew, tab->PopupItem("New")});
    LinkPolicy({s.BtnChange, tab->PopupItem("Change")});
    LinkPolicy({s.BtnDelete, tab->PopupItem("Delete")});
    return tab;
}

void TReferenceListForm::ShowTabs(bool reportConnection)
{
    // Here a database error passes on to the caller, which must handle it.
    if (!reportConnection) {
        for (TListTab* tab : tabs_)
            tab->Bind();
        return;
    }
    // The first tab that throws ends the loop: if the second of three fails, the third stays
    // unbound.
    try {
        for (TListTab* tab : tabs_)
            tab->Bind();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}
