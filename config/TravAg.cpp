/*
 * Lists the agents and lets them be added, changed or deleted through the shared list form. Unlike
 * a list that fills its dialog from the row, taking a row here only stores the agent's id and key
 * in TaRecId and SelectedTaGuid. The remaining callbacks test, show or clear those two variables.
 * FormShow connects before it loads the tab and reports a database error as a message.
 */
#include "TravAg.h"

#include "ui_TravAg.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "TravAgDetails.h"

#include <QMenu>

TFormSlot<TfrmTravAg> frmTravAg("frmTravAg");

namespace {
// Named once because the column setup, the row callback and, for the key, the hiding in FormShow
// must use the same field.
const QString kIdField = QStringLiteral("TaId");
const QString kGuidField = QStringLiteral("TaGUID");
} // namespace

TfrmTravAg::TfrmTravAg(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmTravAg)
{
    ui->setupUi(this);
    // The columns are set on the grid first, and AddTab below gets them back through Columns(), so
    // they are defined in one place. The data module must already exist at that point.
    ui->grdTravAg->SetColumns({{QStringLiteral("TaName"), QStringLiteral("Agent Name"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                               {QStringLiteral("TaAdd1"), QStringLiteral("Address"), Qt::AlignLeft | Qt::AlignVCenter, 160},
                               {QStringLiteral("TaContact"), QStringLiteral("Contact"), Qt::AlignLeft | Qt::AlignVCenter, 120},
                               {QStringLiteral("TaTel"), QStringLiteral("Telephone"), Qt::AlignLeft | Qt::AlignVCenter, 165},
                               {kIdField, QStringLiteral("Agent ID"), Qt::AlignLeft | Qt::AlignVCenter, 85},
                               {kGuidField, QString(), Qt::AlignLeft | Qt::AlignVCenter, 0}});
    // A row is the agent's id and key; a click elsewhere keeps the selection.
    AddTab({.Grid = ui->grdTravAg,
            .BtnNew = ui->btnNew,
            .BtnChange = ui->btnChange,
            .BtnDelete = ui->btnDelete,
            .PopupName = QStringLiteral("popTravAg"),
            .DataSet = &QnDataMod->ADOTravAgDataSet,
            .Source = &QnDataMod->TravAgDataSource,
            .Columns = ui->grdTravAg->Columns(),
            .Dialog = [] { return frmAgentDetails.get(); },
            .Mode = &TravAgentMode,
            .Take = [this](int, int row) {
                // Both values are trimmed, so a field of blanks counts as empty in the CanChange
                // and CanDelete tests. Either value is enough: a row with a blank id but a filled
                // key can still be changed or deleted.
                TaRecId = ui->grdTravAg->FieldText(kIdField, row).trimmed();
                SelectedTaGuid = ui->grdTravAg->FieldText(kGuidField, row).trimmed();
            },
            .ClickNeedsColumn = true,
            .ClickElsewhere = [] {},
            .CanChange = [] { return !TaRecId.isEmpty() || !SelectedTaGuid.isEmpty(); },
            .CanDelete = [] { return !TaRecId.isEmpty() || !SelectedTaGuid.isEmpty(); },
            .ClearSelection = [] { TaRecId.clear(); SelectedTaGuid.clear(); },
            .InUse = &TravAgentInUse,
            .CheckInUse = CheckTravAgentInUse,
            .Delete = DeleteTravAgent,
            .ConfirmName = [] { return TaRecId; },
            .NoChangeText = QStringLiteral("Select an Agent to be changed."),
            .NoDeleteText = QStringLiteral("Select an Agent to be deleted."),
            .NoDeleteCaption = QStringLiteral("Nothing Selected"),
            .NoDeleteIcon = MB_ICONINFORMATION,
            .InUseText = QStringLiteral("The agent is currently referenced by a reservation\rand cannot be deleted."),
            .InUseCaption = QStringLiteral("Cannot Delete Agent"),
            .ConfirmPrefix = QStringLiteral("Agent: "),
            .ConfirmSuffix = QStringLiteral(" will be deleted, please confirm."),
            .NewCaption = QStringLiteral("&Add")});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmTravAg::btnCloseClick);
}

TfrmTravAg::~TfrmTravAg()
{
}

void TfrmTravAg::FormShow()
{
    ui->btnNew->setFocus();
    // The key column is hidden, not left out, because the row callback reads the key from the
    // grid.
    ui->grdTravAg->SetColumnVisible(ui->grdTravAg->ColumnOfField(kGuidField), false);
    try {
        // Inside the try block, so that a failed connection raised as EDatabaseError ends in the
        // message below and ShowTabs is not reached.
        EnsureConnected(QnDataMod->ADOTravAgDataSet);
        ShowTabs(false);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmTravAg::btnCloseClick()
{
    close();
}
