/*
 * Turns the shared code-list dialog into the nationality editor: the constructor builds the
 * widgets, then hands Configure one edit field, the captions and messages, and the functions that
 * check, insert and update a nationality.
 */
#include "SetUpGuestNation.h"

#include "ui_SetUpGuestNation.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupGuestNation> frmSetupGuestNation("frmSetupGuestNation");


TfrmSetupGuestNation::TfrmSetupGuestNation(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupGuestNation)
{
    ui->setupUi(this);
    edtGuestNation = ui->edtGuestNation;
    Configure({.Edit = edtGuestNation,
               .Mode = &GuestNationMode,
               .NewText = &GuestNationNewDesc,
               .NewCaption = QStringLiteral("New Guest Nationality"),
               .ChangeCaption = QStringLiteral("Change Guest Nation"),
               .RequiredText = MsgGuestNationRequired,
               .RequiredCaption = QStringLiteral("Guest nationality missing"),
               .DuplicateText = MsgGuestNationExists,
               .DuplicateCaption = QStringLiteral("Duplicate nationality"),
               .CheckExists = CheckGuestNationExists,
               .Insert = InsertGuestNation,
               .Update = UpdateGuestNation,
               .Validate = [this] { ValidateGuestNation(); }},
              ui->btnSave, ui->btnCancel);
}

// The body stands here because unique_ptr needs the complete Ui class to delete it, and the header
// only forward-declares that class.
TfrmSetupGuestNation::~TfrmSetupGuestNation()
{
}
