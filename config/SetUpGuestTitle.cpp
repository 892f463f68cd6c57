/*
 * Binds the shared code-list dialog to guest titles: the edit field, the texts for new, changed,
 * missing and duplicate entries, and the check, insert and update functions reach the base class
 * in a single Configure call.
 */
#include "SetUpGuestTitle.h"

#include "ui_SetUpGuestTitle.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupGuestTitle> frmSetupGuestTitle("frmSetupGuestTitle");


TfrmSetupGuestTitle::TfrmSetupGuestTitle(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupGuestTitle)
{
    ui->setupUi(this);
    // Valid only after setupUi, which creates the widget; taken earlier, the pointer passed on to
    // Configure would not refer to an edit field.
    edtGuestTitle = ui->edtGuestTitle;
    Configure({.Edit = edtGuestTitle,
               .Mode = &GuestTitleMode,
               .NewText = &GuestTitleNewDesc,
               .NewCaption = QStringLiteral("New Guest Title"),
               .ChangeCaption = QStringLiteral("Change Guest Title"),
               .RequiredText = MsgGuestTitleRequired,
               .RequiredCaption = QStringLiteral("Guest title missing"),
               .DuplicateText = MsgGuestTitleExists,
               .DuplicateCaption = QStringLiteral("Duplicate guest title"),
               .CheckExists = CheckGuestTitleExists,
               .Insert = InsertGuestTitle,
               .Update = UpdateGuestTitle,
               .Validate = [this] { ValidateGuestTitle(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupGuestTitle::~TfrmSetupGuestTitle()
{
}
