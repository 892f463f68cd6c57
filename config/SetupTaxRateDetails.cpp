/*
 * Fills, checks and saves the dialog for one tax rate, with TaxRateMode choosing between creating
 * and changing. For a change, ShowRow has to supply the row's values first, since FormShow then
 * only sets the title, the lock and the focus. Saving goes through SaveByMode, which receives the
 * validation, the two database actions and a callback that empties the fields.
 */
#include "SetupTaxRateDetails.h"

#include "ui_SetupTaxRateDetails.h"

#include "LockedEdit.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendlesDataMod.h"

TFormSlot<TfrmSetupTaxRateDetails> frmSetupTaxRateDetails("frmSetupTaxRateDetails");

TfrmSetupTaxRateDetails::TfrmSetupTaxRateDetails(QWidget* parent)
    : TSetupDialog(parent), ui(new Ui::TfrmSetupTaxRateDetails)
{
    ui->setupUi(this);
    ui->edtTaxPerc->SetDecimals(3);
    ui->edtTaxPerc->SetGroups(false);
    ui->edtTaxPerc->SetSigned(false); // no negative rate can be typed
    ui->edtTaxPerc->SetValue(0);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSetupTaxRateDetails::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSetupTaxRateDetails::btnCancelClick);
}

TfrmSetupTaxRateDetails::~TfrmSetupTaxRateDetails()
{
}

void TfrmSetupTaxRateDetails::ResetFields()
{
    ui->edtTaxId->clear();
    ui->edtTaxDesc->clear();
    ui->edtTaxExternalKey->clear();
    ui->edtTaxPerc->SetValue(0);
}

void TfrmSetupTaxRateDetails::ShowRow(const QString& key, const QString& percent, const QString& desc, const QString& externalKey)
{
    ui->edtTaxId->setText(key);
    // The percentage comes as text and is parsed into the number the edit holds.
    ui->edtTaxPerc->SetValue(ParseRegionalNumber(percent));
    ui->edtTaxDesc->setText(desc);
    ui->edtTaxExternalKey->setText(externalKey.trimmed());
}

void TfrmSetupTaxRateDetails::FormShow()
{
    if (TaxRateMode == QLatin1String("CREATE")) {
        ResetFields();
        setWindowTitle(QStringLiteral("New Tax Rate"));
        // The dialog object is reused, so a lock left by an earlier change must be lifted before a
        // new key can be typed.
        LockEdit(ui->edtTaxId, false);
        ui->edtTaxId->setFocus();
    } else if (TaxRateMode == QLatin1String("UPDATE")) {
        setWindowTitle(QStringLiteral("Change Tax Rate"));
        LockEdit(ui->edtTaxId, true); // the key of a rate cannot be changed
        ui->edtTaxDesc->setFocus();
    }
}

bool TfrmSetupTaxRateDetails::ValidateTaxRate()
{
    // CheckTaxRateExists reports through this flag, so it is cleared before any check.
    DuplicateFound = false;
    if (ui->edtTaxId->text().trimmed().isEmpty())
        return Refuse(MsgTaxTypeRequired, QStringLiteral("Tax type missing"), ui->edtTaxId);
    TaxRateNewKey = ui->edtTaxId->text().trimmed();
    // Only a new key can collide. In a change the key is locked and its own row already exists, so
    // no duplicate check is made.
    if (TaxRateMode == QLatin1String("CREATE")) {
        CheckTaxRateExists();
        if (DuplicateFound)
            return Refuse(MsgTaxTypeExists, QStringLiteral("Duplicate tax type"), ui->edtTaxId);
    }
    return true;
}

void TfrmSetupTaxRateDetails::btnSaveClick()
{
    SaveByMode(
        TaxRateMode, QStringLiteral("CREATE"), QStringLiteral("UPDATE"), [this] { return ValidateTaxRate(); }, InsertTaxRate,
        UpdateTaxRate, [this] {
            ResetFields();
            ui->edtTaxId->setFocus();
        });
}

void TfrmSetupTaxRateDetails::btnCancelClick()
{
    ResetFields();
    close();
}
