/*
 * Connects reservation types to the shared code-list dialog, giving it the edit field, the wording
 * of its captions and messages, and the type's own check, insert and update functions.
 */
#include "SetUpResType.h"

#include "ui_SetUpResType.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupResType> frmSetupResType("frmSetupResType");


TfrmSetupResType::TfrmSetupResType(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupResType)
{
    ui->setupUi(this);
    edtResType = ui->edtResType;
    // The entries follow the member order of the settings struct, as designated initialisers must
    // in C++; a new one has to go in at its declared place.
    Configure({.Edit = edtResType,
               .Mode = &ResTypeMode,
               .NewText = &ResTypeNewDesc,
               .NewCaption = QStringLiteral("New Reservation Type"),
               .ChangeCaption = QStringLiteral("Change Reservation Type"),
               .RequiredText = MsgResTypeRequired,
               .RequiredCaption = QStringLiteral("Reservation type missing"),
               .DuplicateText = MsgResTypeExists,
               .DuplicateCaption = QStringLiteral("Duplicate reservation type"),
               .CheckExists = CheckResTypeExists,
               .Insert = InsertResType,
               .Update = UpdateResType,
               .Validate = [this] { ValidateResType(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupResType::~TfrmSetupResType()
{
}
