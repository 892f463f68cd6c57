/*
 * Sets up the shared code-list dialog for credit card types: the constructor passes the edit,
 * texts, write functions and both buttons to Configure, and no save logic stands here.
 */
#include "SetupCardTypes.h"

#include "ui_SetupCardTypes.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupCardTypes> frmSetupCardTypes("frmSetupCardTypes");


TfrmSetupCardTypes::TfrmSetupCardTypes(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupCardTypes)
{
    ui->setupUi(this);
    // Must follow setupUi, which creates the widget, and precede Configure, which receives this
    // pointer.
    edtCCType = ui->edtCCType;
    Configure({.Edit = edtCCType,
               .Mode = &CardTypeMode,
               .NewText = &CardTypeNewDesc,
               .NewCaption = QStringLiteral("New Credit Card Type"),
               .ChangeCaption = QStringLiteral("Change Credit Type"),
               .RequiredText = MsgCardTypeRequired,
               .RequiredCaption = QStringLiteral("Credit card type missing"),
               .DuplicateText = MsgCardTypeExists,
               .DuplicateCaption = QStringLiteral("Duplicate credit card type"),
               .CheckExists = CheckCardTypeExists,
               .Insert = InsertCardType,
               .Update = UpdateCardType},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupCardTypes::~TfrmSetupCardTypes()
{
}
