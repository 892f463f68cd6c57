/*
 * Fills in the shared code-list dialog for service groups. The constructor builds the widgets and
 * hands Configure the edit, the message texts and the check, insert and update functions.
 */
#include "SetUpServiceIDDetails.h"

#include "ui_SetUpServiceIDDetails.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmServiceIDDetails> frmServiceIDDetails("frmServiceIDDetails");


TfrmServiceIDDetails::TfrmServiceIDDetails(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmServiceIDDetails)
{
    ui->setupUi(this);
    edtServiceIDG = ui->edtServiceIDG;
    // Mode and NewText are passed as addresses, so the base can work with the variables' current
    // values, not copies made at construction. The edit pointer must be set before this call.
    Configure({.Edit = edtServiceIDG,
               .Mode = &ServiceGroupMode,
               .NewText = &ServiceGroupNewId,
               .NewCaption = QStringLiteral("New Service ID"),
               .ChangeCaption = QStringLiteral("Change Service ID"),
               .RequiredText = MsgServiceGroupRequired,
               .RequiredCaption = QStringLiteral("Service ID missing"),
               .DuplicateText = MsgServiceGroupExists,
               .DuplicateCaption = QStringLiteral("Duplicate service ID"),
               .CheckExists = CheckServiceGroupExists,
               .Insert = InsertServiceGroup,
               .Update = UpdateServiceGroup,
               .Validate = [this] { ValidateServiceGroup(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmServiceIDDetails::~TfrmServiceIDDetails()
{
}
