/*
 * Fills, checks and saves the dialog for a single service. The shared string ServiceMode, set
 * before the dialog opens, selects between creating and changing: FormShow prepares the fields for
 * it and btnSaveClick passes ValidateService, InsertService and UpdateService to SaveByMode. For a
 * change, ShowRow must have filled the fields before FormShow runs, because FormShow takes the
 * original description from them. The two combo boxes copy their choice into edit fields, and the
 * checks for a missing group or tax key read those edits, not the boxes.
 */
#include "SetupServiceDetails.h"

#include "ui_SetupServiceDetails.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendlesDataMod.h"

#include <QHideEvent>

TFormSlot<TfrmSetupServiceDetails> frmSetupServiceDetails("frmSetupServiceDetails");

TfrmSetupServiceDetails::TfrmSetupServiceDetails(QWidget* parent)
    : TSetupDialog(parent), ui(new Ui::TfrmSetupServiceDetails)
{
    ui->setupUi(this);
    ui->edtServicePrice->SetDecimals(2);
    ui->cboServiceID->SetKeyField(QStringLiteral("ServiceGUID"));
    ui->cboServiceID->SetListField(QStringLiteral("ServiceID"));
    ui->cboTaxID->SetKeyField(QStringLiteral("TaxKeyID"));
    ui->cboTaxID->SetListField(QStringLiteral("TaxKeyID;TaxPerc"));
    connect(ui->cboServiceID, &QComboBox::activated, this, &TfrmSetupServiceDetails::cboServiceIDClick);
    connect(ui->cboTaxID, &QComboBox::activated, this, &TfrmSetupServiceDetails::cboTaxIDClick);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSetupServiceDetails::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSetupServiceDetails::btnCancelClick);
}

TfrmSetupServiceDetails::~TfrmSetupServiceDetails()
{
}

void TfrmSetupServiceDetails::ResetFields()
{
    ui->edtServiceId->clear();
    ui->edtServiceDesc->clear();
    ui->edtTaxID->clear();
    ui->edtExtAcctNo->clear();
    ui->edtServicePrice->SetValue(0);
    ui->radServiceDebit->setChecked(true);
    // Index -1 means no entry is chosen; index 0 would silently offer the first group.
    ui->cboServiceID->setCurrentIndex(-1);
    ui->cboTaxID->setCurrentIndex(-1);
}

// The price arrives as text and is parsed into the number the price box holds. Only an exact "D"
// ticks Debit; an empty sign or a lower-case "d" ticks Credit.
void TfrmSetupServiceDetails::ShowRow(const QString& groupCode, const QString& desc, const QString& price, const QString& taxId,
                                      const QString& sign, const QString& accNo)
{
    ui->edtServiceId->setText(groupCode);
    ui->edtServiceDesc->setText(desc.trimmed());
    ui->edtServicePrice->SetValue(ParseRegionalNumber(price));
    ui->edtTaxID->setText(taxId);
    ui->edtExtAcctNo->setText(accNo.trimmed());
    (sign == QLatin1String("D") ? ui->radServiceDebit : ui->radServiceCredit)->setChecked(true);
}

// Closing and reopening both datasets makes the boxes offer current groups and tax rates. The
// casts give the two datasets one pointer type so that a single loop can handle them.
void TfrmSetupServiceDetails::refreshLookups()
{
    TQnDataMod& dm = *QnDataMod;
    ui->cboServiceID->SetListSource(&dm.ServiceGrpDataSource);
    ui->cboTaxID->SetListSource(&dm.TaxDataSource);
    for (TCustomADODataSet* list : {static_cast<TCustomADODataSet*>(&dm.ADOServiceGroupDataSet),
                                    static_cast<TCustomADODataSet*>(&dm.ADOTaxDataSet)}) {
        list->Close();
        list->Open();
    }
}

void TfrmSetupServiceDetails::FormShow()
{
    if (ServiceMode == QLatin1String("CREATE")) {
        ResetFields();
        refreshLookups();
        // Reloading the lists comes after ResetFields, so the empty choice is set once more in
        // case the refill selected an entry.
        ui->cboServiceID->setCurrentIndex(-1);
        setWindowTitle(QStringLiteral("New Service"));
        ui->cboServiceID->setEnabled(true);
        ui->edtServiceId->setEnabled(true);
        ui->radServiceDebit->setChecked(true);
    } else if (ServiceMode == QLatin1String("UPDATE")) {
        setWindowTitle(QStringLiteral("Change Service"));
        ui->cboServiceID->setEnabled(false); // the group of a service cannot be changed
        ui->edtServiceId->setEnabled(false);
        // Must be read before the user types: ValidateService compares the new description with
        // it.
        ServiceOrigDesc = ui->edtServiceDesc->text().trimmed();
        refreshLookups();
    }
    ui->edtServiceDesc->setFocus();
}

void TfrmSetupServiceDetails::cboServiceIDClick()
{
    ui->edtServiceId->setText(ui->cboServiceID->Text());
}

void TfrmSetupServiceDetails::cboTaxIDClick()
{
    // The box shows both key and percentage, so its key value is copied, not its displayed text.
    ui->edtTaxID->setText(ui->cboTaxID->KeyValue());
}

bool TfrmSetupServiceDetails::ValidateService()
{
    // CheckServiceExists returns nothing and answers through this shared flag, so a result left
    // from an earlier save is cleared first.
    DuplicateFound = false;
    ServiceNewDesc = ui->edtServiceDesc->text().trimmed();
    if (ui->edtServiceId->text().trimmed().isEmpty()) {
        // The list is opened after the message, which is why Refuse is not returned directly here.
        Refuse(MsgServiceIdRequired, QStringLiteral("Service ID missing"), ui->cboServiceID);
        ui->cboServiceID->showPopup();
        return false;
    }
    if (ServiceNewDesc.isEmpty())
        return Refuse(MsgDescriptionRequired, QStringLiteral("Description missing"), ui->edtServiceDesc);
    bool check = false;
    if (ServiceMode == QLatin1String("CREATE")) {
        ServiceNewGroupGuid = ui->cboServiceID->KeyValue();
        check = true;
    } else {
        // An unchanged description skips the duplicate check. With "Breakfast" stored, " Breakfast
        // " is trimmed to the same text and passes, while "Breakfast buffet" is checked.
        check = ServiceNewDesc != ServiceOrigDesc; // the row keeps its group key
    }
    if (check) {
        CheckServiceExists();
        if (DuplicateFound)
            return Refuse(MsgServiceExists, QStringLiteral("Duplicate service"), ui->edtServiceDesc);
    }
    if (ui->edtTaxID->text().trimmed().isEmpty()) {
        Refuse(MsgTaxIdRequired, QStringLiteral("A Tax ID is missing"), ui->edtTaxID);
        ui->cboTaxID->showPopup();
        return false;
    }
    return true;
}

void TfrmSetupServiceDetails::btnSaveClick()
{
    SaveByMode(
        ServiceMode, QStringLiteral("CREATE"), QStringLiteral("UPDATE"), [this] { return ValidateService(); }, InsertService,
        UpdateService, [this] {
            ResetFields();
            ui->edtServiceDesc->setFocus(); // where the first opening puts it: the group's own box takes no typing
        });
}

void TfrmSetupServiceDetails::btnCancelClick()
{
    ResetFields();
    ui->cboTaxID->hidePopup();
    close();
}

void TfrmSetupServiceDetails::hideEvent(QHideEvent* event)
{
    // Also covers hiding the dialog by a route other than Cancel, so the open tax list does not
    // outlive it.
    ui->cboTaxID->hidePopup();
    TSetupDialog::hideEvent(event);
}
