/*
 * Supplies what the shared code-list dialog needs to create or change a guest type. Mode and new
 * text go in as addresses of shared variables, so a value set there by other code is seen through
 * the same pointers.
 */
#include "SetUpGuestType.h"

#include "ui_SetUpGuestType.h"

#include "CodeLists.h"
#include "GlobalText.h"

// The guest-type tab of TfrmSetupQuendles gets its dialog from this slot.
TFormSlot<TfrmSetupGuestType> frmSetupGuestType("frmSetupGuestType");


TfrmSetupGuestType::TfrmSetupGuestType(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupGuestType)
{
    ui->setupUi(this);
    edtGuestType = ui->edtGuestType;
    Configure({.Edit = edtGuestType,
               .Mode = &GuestTypeMode,
               .NewText = &GuestTypeNewDesc,
               .NewCaption = QStringLiteral("New Guest Type"),
               .ChangeCaption = QStringLiteral("Change Guest Type"),
               .RequiredText = MsgGuestTypeRequired,
               .RequiredCaption = QStringLiteral("Guest type missing"),
               .DuplicateText = MsgGuestTypeExists,
               .DuplicateCaption = QStringLiteral("Duplicate guest type"),
               .CheckExists = CheckGuestTypeExists,
               .Insert = InsertGuestType,
               .Update = UpdateGuestType,
               .Validate = [this] { ValidateGuestType(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupGuestType::~TfrmSetupGuestType()
{
}
