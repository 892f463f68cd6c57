#include "CodeListDialog.h"

#include <QShowEvent>

#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCreate = QStringLiteral("CREATE");
const QString kUpdate = QStringLiteral("UPDATE");
}

TCodeListDialog::TCodeListDialog(QWidget* parent) : TQnForm(parent)
{
}

void TCodeListDialog::Configure(const TCodeListDialogSpec& spec, QPushButton* save, QPushButton* cancel)
{
    spec_ = spec;
    // Enter in a field saves, Enter on a focused button presses that button, Escape cancels; the
    // dialog is as high as its fields and buttons, with no empty band between them.
    save->setDefault(true);
    save->setAutoDefault(true);
    cancel->setAutoDefault(true);
    setFixedHeight(sizeHint().height());
    connect(save, &QPushButton::clicked, this, &TCodeListDialog::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &TCodeListDialog::btnCancelClick);
}

void TCodeListDialog::ClearFields()
{
    spec_.Edit->clear();
}

void TCodeListDialog::FormShow()
{
    if (*spec_.Mode == kCreate) {
        ClearFields();
        setWindowTitle(spec_.NewCaption);
    } else if (*spec_.Mode == kUpdate) {
        setWindowTitle(spec_.ChangeCaption);
    }
    spec_.Edit->setFocus();
}

void TCodeListDialog::StoreNewText()
{
    *spec_.NewText = spec_.Edit->text().trimmed();
}

void TCodeListDialog::OnDuplicate()
{
    spec_.Edit->setFocus();
}

void TCodeListDialog::Validate()
{
    DuplicateFound = false;
    if (spec_.Edit->text().trimmed().isEmpty()) {
        MessageBox(this, spec_.RequiredText, spec_.RequiredCaption, MB_OK | MB_ICONERROR);
        DuplicateFound = true;
        spec_.Edit->setFocus();
        return;
    }
    StoreNewText();
    spec_.CheckExists();
    if (DuplicateFound) {
        MessageBox(this, spec_.DuplicateText, spec_.DuplicateCaption, MB_OK | MB_ICONERROR);
        OnDuplicate();
    }
}

void TCodeListDialog::btnSaveClick()
{
    const QString mode = *spec_.Mode;
    if (mode != kCreate && mode != kUpdate)
        return;
    if (spec_.Validate)
        spec_.Validate();
    else
        Validate();
    if (DuplicateFound)
        return;
    WriteFailed = false;
    if (mode == kCreate)
        spec_.Insert();
    else
        spec_.Update();
    if (WriteFailed) {
        // A save that failed keeps what was typed, and the dialog stays open for another try.
        spec_.Edit->setFocus();
        return;
    }
    ClearFields();
    if (mode == kCreate)
        spec_.Edit->setFocus();
    else
        close();
}

void TCodeListDialog::btnCancelClick()
{
    spec_.Edit->clear();
    close();
}

void TCodeListDialog::reject()
{
    // Escape and the window's close button are Cancel: nothing typed stays for the next showing.
    spec_.Edit->clear();
    QDialog::reject();
}
