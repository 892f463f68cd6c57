/*
 * Prepares the shared code-list dialog for room types with one edit field, its texts and the
 * check, insert and update functions.
 */
#include "SetUpRoomType.h"

#include "ui_SetUpRoomType.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetUpRoomType> frmSetUpRoomType("frmSetUpRoomType");


TfrmSetUpRoomType::TfrmSetUpRoomType(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetUpRoomType)
{
    ui->setupUi(this);
    edtRoomType = ui->edtRoomType;
    // No Validate entry is given, so that member of the settings keeps its default; the guest and
    // reservation dialogs pass a callback there that leads to the base class's Validate.
    Configure({.Edit = edtRoomType,
               .Mode = &RoomTypeMode,
               .NewText = &RoomTypeNewDesc,
               .NewCaption = QStringLiteral("New Room Type"),
               .ChangeCaption = QStringLiteral("Change Room Type"),
               .RequiredText = MsgRoomTypeRequired,
               .RequiredCaption = QStringLiteral("Room type missing"),
               .DuplicateText = MsgRoomTypeExists,
               .DuplicateCaption = QStringLiteral("Duplicate room type"),
               .CheckExists = CheckRoomTypeExists,
               .Insert = InsertRoomType,
               .Update = UpdateRoomType},
              ui->btnSave, ui->btnCancel);
}

TfrmSetUpRoomType::~TfrmSetUpRoomType()
{
}
