/*
 * Shows service groups and services on two tabs, each described to AddTab by its widgets, dataset,
 * texts and callbacks. Taking a service row stores its values in shared variables and pushes them
 * into the details dialog, whether or not that dialog is visible. The change and delete callbacks
 * later read the selection back from both places, so the two have to be filled and emptied
 * together. FormShow hides the key columns and loads the data, and reports a database error as a
 * message.
 */
#include "SetupServices.h"

#include <QSignalBlocker>

#include "ui_SetupServices.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "SetUpServiceIDDetails.h"
#include "SetupServiceDetails.h"
#include "StatusLine.h"

#include <QLineEdit>

TFormSlot<TfrmSetupServices> frmSetupServices("frmSetupServices");

namespace {
// The grid's fields that hold the service's and its group's keys.
const QString kServiceKeyField = QStringLiteral("ServGUID");
const QString kGroupKeyField = QStringLiteral("ServIDFK");

// Finds an edit of the details dialog by object name, since the dialog keeps its ui private. The
// result is null when the dialog does not exist or has no line edit of that name, so callers test
// it. Renaming the widget in the form still compiles but makes this return null.
QLineEdit* serviceDialogEdit(const char* name)
{
    return frmSetupServiceDetails ? frmSetupServiceDetails->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
}
} // namespace

TfrmSetupServices::TfrmSetupServices(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupServices)
{
    ui->setupUi(this);
    // The data module is dereferenced here, so it must exist before this form is created.
    TQnDataMod& dm = *QnDataMod;
    // The groups tab gives a variable in SelDesc for its selection and needs no Take callback, as
    // nothing is copied into a dialog by this form.
    AddTab({.Grid = ui->grdServiceGroup,
            .BtnNew = ui->btnAddServiceID,
            .BtnChange = ui->btnChangeServiceID,
            .BtnDelete = ui->btnDeleteServiceID,
            .PopupName = QStringLiteral("popServiceID"),
            .DataSet = &dm.ADOServiceGroupDataSet,
            .Source = &dm.ServiceGrpDataSource,
            .Columns = {{QStringLiteral("ServiceID"), QStringLiteral("Service Group"), kAlignLeft, 200}},
            .Dialog = [] { return frmServiceIDDetails.get(); },
            .Mode = &ServiceGroupMode,
            .SelDesc = &ServiceGroupSelId,
            .InUse = &ServiceGroupInUse,
            .CheckInUse = CheckServiceGroupInUse,
            .Delete = DeleteServiceGroup,
            .NoChangeText = MsgNoServiceGroupSelected,
            .NoDeleteText = MsgNoServiceGroupToDelete,
            .NoDeleteCaption = QStringLiteral("Nothing Selected "),
            .InUseText = MsgServiceGroupInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Service Type"),
            .ConfirmPrefix = MsgConfirmDeleteServiceGroup});

    // The returned tab is kept so that ServicesTab can hand it out.
    services_ = AddTab({.Grid = ui->grdSetupServices,
               .BtnNew = ui->btnAddService,
               .BtnChange = ui->btnChangeService,
               .BtnDelete = ui->btnDeleteService,
               .PopupName = QStringLiteral("popServices"),
               .DataSet = &dm.ADOServiceDataSet,
               .Source = &dm.ServiceDataSource,
               .Columns = {{QStringLiteral("ServiceID"), QStringLiteral("Service Group"), kAlignLeft, 125},
                           {QStringLiteral("ServDesc"), QStringLiteral("Description"), kAlignLeft, 220},
                           {QStringLiteral("ServPrice"), QStringLiteral("Price"), Qt::AlignRight | Qt::AlignVCenter, 90, 2},
                           {QStringLiteral("ServTaxIDFK"), QStringLiteral("Tax Id"), kAlignLeft, 100},
                           {QStringLiteral("ServDC"), QStringLiteral("D/C Charge"), kAlignLeft, 70},
                           {kServiceKeyField, QString(), kAlignLeft},
                           {kGroupKeyField, QString(), kAlignLeft},
                           {QStringLiteral("ServAccNo"), QStringLiteral("Serv Account #"), kAlignLeft, 165}},
               .Dialog = [] { return frmSetupServiceDetails.get(); },
               .Mode = &ServiceMode,
               .Take = [this](int, int row) { CopyServiceRowToDialog(row); },
               .ClickNeedsColumn = true,
               .CanChange = [] {
                   // Change depends on the dialog's group box, which CopyServiceRowToDialog fills,
                   // while CanDelete looks at ServiceSelId. ClearServiceSelection therefore has to
                   // empty both.
                   QLineEdit* group = serviceDialogEdit("edtServiceId");
                   return group && !group->text().isEmpty();
               },
               .CanDelete = [] { return !ServiceSelId.isEmpty(); },
               .ClearSelection = [this] { ClearServiceSelection(); },
               .InUse = &ServiceInUse,
               .CheckInUse = CheckServiceInUse,
               .Delete = DeleteService,
               .OnInUse = [] {
                   // This callback empties the description alone; the group box and ServiceSelId
                   // keep their values.
                   if (QLineEdit* desc = serviceDialogEdit("edtServiceDesc"))
                       desc->clear();
               },
               .ConfirmName = [] {
                   // The name given for the confirmation is the text of the group box, or empty
                   // text if the dialog does not exist.
                   QLineEdit* group = serviceDialogEdit("edtServiceId");
                   return group ? group->text() : QString();
               },
               .NoChangeText = MsgNoServiceSelected,
               .NoDeleteText = MsgNoServiceToDelete,
               .InUseText = MsgServiceInUse,
               .InUseCaption = QStringLiteral("Cannot Delete Service"),
               .ConfirmPrefix = MsgConfirmDeleteService});

    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupServices::btnCloseClick);
    connect(ui->pgSetupServices, &QTabWidget::currentChanged, this, &TfrmSetupServices::pgSetupServicesChange);
}

TfrmSetupServices::~TfrmSetupServices()
{
}

// The shared variables are set even when there is no dialog to fill. ServiceNewGroupGuid is taken
// from the row because ValidateService sets it only when creating; in a change it keeps the value
// stored here.
void TfrmSetupServices::CopyServiceRowToDialog(int row)
{
    TDataGrid* g = ui->grdSetupServices;
    ServiceSelId = g->FieldText(QStringLiteral("ServiceID"), row);
    ServiceSelDesc = g->FieldText(QStringLiteral("ServDesc"), row);
    ServiceSelGuid = g->FieldText(kServiceKeyField, row);
    ServiceNewGroupGuid = g->FieldText(kGroupKeyField, row);
    if (frmSetupServiceDetails)
        frmSetupServiceDetails->ShowRow(ServiceSelId, ServiceSelDesc, g->FieldText(QStringLiteral("ServPrice"), row),
                                        g->FieldText(QStringLiteral("ServTaxIDFK"), row), g->FieldText(QStringLiteral("ServDC"), row),
                                        g->FieldText(QStringLiteral("ServAccNo"), row));
}

// Of the shared variables only ServiceSelId is cleared. ServiceSelDesc, ServiceSelGuid and
// ServiceNewGroupGuid keep the last row's values, so ServiceSelId is the one to test for a
// selection.
void TfrmSetupServices::ClearServiceSelection()
{
    ServiceSelId.clear();
    if (frmSetupServiceDetails)
        frmSetupServiceDetails->ResetFields();
}

void TfrmSetupServices::FormShow()
{
    // The keys stay in the grid as hidden columns because CopyServiceRowToDialog reads them from
    // there. Looking the columns up by field name keeps this independent of their order.
    for (const QString& key : {kServiceKeyField, kGroupKeyField})
        ui->grdSetupServices->SetColumnVisible(ui->grdSetupServices->ColumnOfField(key), false);
    try {
        ShowTabs(false);
        TQnDataMod& dm = *QnDataMod;
        // Tax rates belong to neither tab, so they are reloaded separately. If ShowTabs throws,
        // this step is skipped and the handler shows the message.
        dm.ADOTaxDataSet.Close();
        dm.ADOTaxDataSet.Open();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmSetupServices::btnCloseClick()
{
    close();
}

void TfrmSetupServices::pgSetupServicesChange()
{
    // Empties the status line, so that text shown for the previous tab does not stay.
    ShowStatusSimple(QString());
}
