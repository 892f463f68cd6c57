/*
 * Supplies a payment method's fields, texts and database actions to the general code-list dialog.
 * The base class is configured once in the constructor and calls back through the overrides, which
 * clear the fields, store the trimmed entries in shared variables and handle an existing
 * description.
 */
#include "SeupPaymentMethod.h"

#include "ui_SeupPaymentMethod.h"

#include "CodeLists.h"
#include "GlobalText.h"
#include "MessageService.h"

TFormSlot<TfrmSetupPaymentMethod> frmSetupPaymentMethod("frmSetupPaymentMethod");


TfrmSetupPaymentMethod::TfrmSetupPaymentMethod(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupPaymentMethod)
{
    ui->setupUi(this);
    // Set before Configure, which receives edtPayM by value.
    edtPayM = ui->edtPayM;
    edtPayAccNo = ui->edtPayAccNo;
    Configure({.Edit = edtPayM,
               .Mode = &PayMethodMode,
               .NewText = &PayMethodNewDesc,
               .NewCaption = QStringLiteral("New Payment Method"),
               .ChangeCaption = QStringLiteral("Change Payment Method"),
               .RequiredText = MsgPayMethodRequired,
               .RequiredCaption = QStringLiteral("Payment method missing"),
               .DuplicateText = MsgPayMethodExists,
               .DuplicateCaption = QStringLiteral("Duplicate payment method"),
               .CheckExists = CheckPayMethodExists,
               .Insert = InsertPayMethod,
               .Update = UpdatePayMethod,
               .Validate = [this] { ValidatePayMethod(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupPaymentMethod::~TfrmSetupPaymentMethod()
{
}

// Configure is told only of the description edit, so the account number has to be cleared here as
// well.
void TfrmSetupPaymentMethod::ClearFields()
{
    edtPayM->clear();
    edtPayAccNo->clear();
}

void TfrmSetupPaymentMethod::StoreNewText()
{
    PayMethodNewDesc = edtPayM->text().trimmed();
    PayMethodNewAccNo = edtPayAccNo->text().trimmed();
}

void TfrmSetupPaymentMethod::OnDuplicate()
{
    // The description is taken: only the account number changes, and the dialog is done.
    edtPayM->setFocus();
    MessageDlg(QStringLiteral("Only the Account # will be updated."), mtInformation, mbOK);
    // Runs after the message is closed; the user is informed, not asked.
    UpdatePayMethodAccNo();
    close();
}
