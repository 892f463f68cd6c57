/*
 * Shows the single organisation row for editing and saves it through UpdateCompany. FormShow fills
 * the edits from a fresh read of the row, using the two column tables below. The save slots copy
 * the bank edits into shared variables before they call UpdateCompany. Closing reads the row
 * again, compares it with the first tab and asks whether to save when they differ.
 */
#include "SetupOrg.h"

#include "ui_SetupOrg.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

#include <QShowEvent>

TFormSlot<TfrmSetupOrg> frmSetupOrg("frmSetupOrg");

namespace {

// The first tab's edits with their columns: what the close compares with the stored row.
struct TOrgField {
    // A pointer to a member of the generated Ui class, so the tables can be constant and are
    // applied to a form's own ui object at run time.
    QLineEdit* Ui::TfrmSetupOrg::*Edit;
    const char* Column;
};

const TOrgField kFirstTab[] = {
    {&Ui::TfrmSetupOrg::edtOrgName, "CompName"},        {&Ui::TfrmSetupOrg::edtOrgRegNo, "CompRegNumber"},
    {&Ui::TfrmSetupOrg::edtOrgTaxNo, "CompTaxNumber"},  {&Ui::TfrmSetupOrg::edtStreetAdd1, "CompAdd1"},
    {&Ui::TfrmSetupOrg::edtStreetAdd2, "CompAdd2"},     {&Ui::TfrmSetupOrg::edtCity, "CompCity"},
    {&Ui::TfrmSetupOrg::edtCounty, "CompCounty"},       {&Ui::TfrmSetupOrg::edtPostalCode, "CompPostCode"},
    {&Ui::TfrmSetupOrg::edtCountry, "CompCountry"},     {&Ui::TfrmSetupOrg::edtPBNumber, "CompPBNo"},
    {&Ui::TfrmSetupOrg::edtPBCity, "CompPBCity"},       {&Ui::TfrmSetupOrg::edtPBCounty, "CompPBState"},
    {&Ui::TfrmSetupOrg::edtPBPostalCode, "CompPBPostCode"}, {&Ui::TfrmSetupOrg::edtPBCountry, "CompPBCountry"},
    {&Ui::TfrmSetupOrg::edtOwnerName, "CompOwnerName"}, {&Ui::TfrmSetupOrg::edtTelephone, "CompPhone"},
    {&Ui::TfrmSetupOrg::edtFaxNumber, "CompFax"},       {&Ui::TfrmSetupOrg::edtEMail, "CompEMail"},
    {&Ui::TfrmSetupOrg::edtWebSite, "CompWebsite"},     {&Ui::TfrmSetupOrg::edtMobileNo, "CompMobile"},
};

// Kept apart from the first table because these values are trimmed when shown, while the first
// tab's are shown as stored.
const TOrgField kBankTab[] = {
    {&Ui::TfrmSetupOrg::edtOrgBankName, "CompBankName"},     {&Ui::TfrmSetupOrg::edtOrgBankAccNo, "CompBankAcc"},
    {&Ui::TfrmSetupOrg::edtOrgBankCode, "CompBankBlz"},      {&Ui::TfrmSetupOrg::edtOrgSwiftNo, "CompSwiftCode"},
    {&Ui::TfrmSetupOrg::edtOrgBankAccHolderName, "CompBankAccHolder"},
};

// The organisation row as stored now (the dataset re-read), empty without a row.
TADODataSet& storedRow()
{
    // The data module's own dataset, not a copy: both callers close it when they have read their
    // values.
    TADODataSet& ds = QnDataMod->ADOCompDataSet;
    EnsureConnected(ds); // a link that cannot be made leaves the rows shown
    ds.Close();
    ds.Open();
    return ds;
}

QString stored(TADODataSet& ds, const char* column)
{
    // Without a row the result is an empty string, so the edits come up blank and the close then
    // treats text typed on the first tab as a change.
    return ds.RecordCount() > 0 ? ds.FieldByName(QLatin1String(column)).AsString() : QString();
}

} // namespace

TfrmSetupOrg::TfrmSetupOrg(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmSetupOrg)
{
    ui->setupUi(this);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSetupOrg::btnSaveClick);
    connect(ui->btnSaveOrgbankDetails, &QPushButton::clicked, this, &TfrmSetupOrg::btnSaveOrgbankDetailsClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupOrg::btnCloseClick);
}

TfrmSetupOrg::~TfrmSetupOrg()
{
}

void TfrmSetupOrg::FormShow()
{
    ui->pgSetupOrg->setCurrentIndex(0);
    TADODataSet& ds = storedRow();
    // Not trimmed, because changedFromStored compares the exact text. If "Bonn " were shown as
    // "Bonn", an untouched form would count as changed.
    for (const TOrgField& f : kFirstTab)
        (ui.get()->*f.Edit)->setText(stored(ds, f.Column));
    ui->edtCompGPS->setText(stored(ds, "CompGps"));
    for (const TOrgField& f : kBankTab)
        (ui.get()->*f.Edit)->setText(stored(ds, f.Column).trimmed());
    const QString letterHead = stored(ds, "CompLetterHead").trimmed();
    // Any other value, an empty one included, leaves the box as it was.
    if (letterHead == QLatin1String("Y"))
        ui->chkLetterHead->setChecked(true);
    else if (letterHead == QLatin1String("N"))
        ui->chkLetterHead->setChecked(false);
    ds.Close();
    ui->btnSave->setFocus();
}

void TfrmSetupOrg::collectBankDetails()
{
    OrgBankName = ui->edtOrgBankName->text().trimmed();
    OrgBankAcc = ui->edtOrgBankAccNo->text().trimmed();
    OrgBankBlz = ui->edtOrgBankCode->text().trimmed();
    OrgSwiftCode = ui->edtOrgSwiftNo->text().trimmed();
    OrgBankAccHolder = ui->edtOrgBankAccHolderName->text().trimmed();
}

void TfrmSetupOrg::btnSaveClick()
{
    ShowStatusSimple(QString());
    collectBankDetails();
    UpdateCompany();
}

void TfrmSetupOrg::btnSaveOrgbankDetailsClick()
{
    collectBankDetails();
    UpdateCompany();
}

bool TfrmSetupOrg::changedFromStored()
{
    TADODataSet& ds = storedRow();
    bool changed = false;
    // One difference is enough, so the loop stops at the first; the dataset is still closed below.
    for (const TOrgField& f : kFirstTab)
        if ((ui.get()->*f.Edit)->text() != stored(ds, f.Column)) {
            changed = true;
            break;
        }
    ds.Close();
    return changed;
}

void TfrmSetupOrg::btnCloseClick()
{
    if (changedFromStored()) {
        if (MessageDlg(MsgChangesNotSaved, mtWarning, mbYes | mbNo) == mrYes) {
            collectBankDetails();
            UpdateCompany();
            // The flag is read straight after UpdateCompany, before another write could change it.
            if (!ReferenceWriteOk)
                return; // the save failed: the form stays with what was typed
        } else {
            ShowStatusSimple(QString());
        }
    }
    // Calls the base class directly: this class's own reject() leads back to btnCloseClick and
    // would recurse without end.
    QDialog::reject();
}

void TfrmSetupOrg::reject()
{
    btnCloseClick(); // Escape and the window's close button ask as Close does
}
