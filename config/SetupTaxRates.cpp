/*
 * Shows the tax rates in a single-tab list and hands the chosen row to the details dialog. The
 * selection lives in two places, the shared TaxRateSelKey and the dialog's key field: deleting is
 * allowed by the first, while changing and the name in the confirmation depend on the second. Code
 * that sets or clears the selection has to keep both in mind.
 */
#include "SetupTaxRates.h"

#include "ui_SetupTaxRates.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "SetupTaxRateDetails.h"

#include <QLineEdit>

TFormSlot<TfrmSetupTaxRates> frmSetupTaxRates("frmSetupTaxRates");

namespace {

// Reads the key from the dialog's edit, found by object name. Without a dialog, or without such an
// edit, the result is empty, which CanChange treats as no selection.
QString dialogKey()
{
    auto* key = frmSetupTaxRateDetails ? frmSetupTaxRateDetails->findChild<QLineEdit*>(QStringLiteral("edtTaxId")) : nullptr;
    return key ? key->text() : QString();
}
} // namespace

TfrmSetupTaxRates::TfrmSetupTaxRates(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupTaxRates)
{
    ui->setupUi(this);
    // Needs an existing data module, as the pointer is dereferenced without a test.
    TQnDataMod& dm = *QnDataMod;
    taxes_ = AddTab({.Grid = ui->grdSetUpTaxRates,
               .BtnNew = ui->btnAddTaxRate,
               .BtnChange = ui->btnChangeTaxRate,
               .BtnDelete = ui->btnDeleteTaxRate,
               .PopupName = QStringLiteral("popTaxRates"),
               .DataSet = &dm.ADOTaxDataSet,
               .Source = &dm.TaxDataSource,
               .Columns = {{QStringLiteral("TaxKeyID"), QStringLiteral("Tax Id"), kAlignLeft, 100},
                           {QStringLiteral("TaxPerc"), QStringLiteral("Percent"), Qt::AlignRight | Qt::AlignVCenter, 80, 5},
                           {QStringLiteral("TaxDesc"), QStringLiteral("Description"), kAlignLeft, 200},
                           {QStringLiteral("TaxDateTime"), QStringLiteral("Last Update"), kAlignLeft, 160},
                           {QStringLiteral("TaxExtCode"), QStringLiteral("Tax External Code"), kAlignLeft, 110}},
               .Dialog = [] { return frmSetupTaxRateDetails.get(); },
               .Mode = &TaxRateMode,
               .Take = [this](int, int row) { CopyTaxRowToDialog(row); },
               .CanChange = [] { return !dialogKey().isEmpty(); },
               .CanDelete = [] { return !TaxRateSelKey.isEmpty(); },
               .ClearSelection = [this] { ClearTaxRateSelection(); },
               .InUse = &TaxRateInUse,
               .CheckInUse = CheckTaxRateInUse,
               .Delete = DeleteTaxRate,
               .OnInUse = [] {
                   // Resetting the dialog also empties its key, so dialogKey() is empty and
                   // CanChange refuses until a row is taken again. TaxRateSelKey is not touched
                   // here.
                   if (frmSetupTaxRateDetails)
                       frmSetupTaxRateDetails->ResetFields();
               },
               .ConfirmName = [] { return dialogKey(); },
               .NoChangeText = MsgNoTaxTypeSelected,
               .NoDeleteText = MsgNoTaxTypeToDelete,
               .InUseText = MsgTaxRateInUse,
               .InUseCaption = QStringLiteral("Cannot Delete Tax Rate"),
               .ConfirmPrefix = MsgConfirmDeleteTaxType,
               .DeleteClearsPanel = 0});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupTaxRates::btnCloseClick);
}

TfrmSetupTaxRates::~TfrmSetupTaxRates()
{
}

// TaxRateSelKey is set even when the dialog does not exist; the dialog then simply is not filled.
void TfrmSetupTaxRates::CopyTaxRowToDialog(int row)
{
    TDataGrid* g = ui->grdSetUpTaxRates;
    TaxRateSelKey = g->FieldText(QStringLiteral("TaxKeyID"), row);
    if (frmSetupTaxRateDetails)
        frmSetupTaxRateDetails->ShowRow(TaxRateSelKey, g->FieldText(QStringLiteral("TaxPerc"), row), g->FieldText(QStringLiteral("TaxDesc"), row),
                                         g->FieldText(QStringLiteral("TaxExtCode"), row));
}

// Both places are emptied: CanDelete reads TaxRateSelKey, CanChange reads the dialog's field.
void TfrmSetupTaxRates::ClearTaxRateSelection()
{
    TaxRateSelKey.clear();
    if (frmSetupTaxRateDetails)
        frmSetupTaxRateDetails->ResetFields();
}

void TfrmSetupTaxRates::FormShow()
{
    // Focus is set before loading, so it is in place even if the database cannot be reached.
    ui->btnAddTaxRate->setFocus();
    try {
        ShowTabs(false);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmSetupTaxRates::btnCloseClick()
{
    close();
}
