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

TfrmTravAg* frmTravAg = nullptr;

namespace {
constexpr int kIdColumn = 5;
constexpr int kGuidColumn = 6;
} // namespace

TfrmTravAg::TfrmTravAg(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmTravAg)
{
    ui->setupUi(this);
    ui->grdTravAg->SetColumns({{QStringLiteral("TaName"), QStringLiteral("Agent Name"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                               {QStringLiteral("TaAdd1"), QStringLiteral("Address"), Qt::AlignLeft | Qt::AlignVCenter, 160},
                               {QStringLiteral("TaContact"), QStringLiteral("Contact"), Qt::AlignLeft | Qt::AlignVCenter, 120},
                               {QStringLiteral("TaTel"), QStringLiteral("Telephone"), Qt::AlignLeft | Qt::AlignVCenter, 100},
                               {QStringLiteral("TaId"), QStringLiteral("Agent ID"), Qt::AlignLeft | Qt::AlignVCenter, 80},
                               {QStringLiteral("TaGUID"), QString(), Qt::AlignLeft | Qt::AlignVCenter, 0}});
    popTravAg = new QMenu(this);
    popTravAg->setObjectName(QStringLiteral("popTravAg"));
    connect(popTravAg->addAction(QStringLiteral("&Add")), &QAction::triggered, this, &TfrmTravAg::btnNewClick);
    connect(popTravAg->addAction(QStringLiteral("&Change")), &QAction::triggered, this, &TfrmTravAg::btnChangeClick);
    connect(popTravAg->addAction(QStringLiteral("&Delete")), &QAction::triggered, this, &TfrmTravAg::btnDeleteClick);
    ui->grdTravAg->SetPopupMenu(popTravAg);
    ui->grdTravAg->SetShowSelection(false);
    connect(ui->grdTravAg, &TDataGrid::CellClicked, this, &TfrmTravAg::grdTravAgClickCell);
    connect(ui->grdTravAg, &TDataGrid::CellRightClicked, this, &TfrmTravAg::grdTravAgClickCell);
    connect(ui->grdTravAg, &TDataGrid::CellDoubleClicked, this, [this](int column, int row) {
        if (row <= 0 || column <= 0)
            return;
        grdTravAgClickCell(column, row);
        btnChangeClick();
    });
    connect(ui->btnNew, &QPushButton::clicked, this, &TfrmTravAg::btnNewClick);
    connect(ui->btnChange, &QPushButton::clicked, this, &TfrmTravAg::btnChangeClick);
    connect(ui->btnDelete, &QPushButton::clicked, this, &TfrmTravAg::btnDeleteClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmTravAg::btnCloseClick);
    connect(this, &TReferenceListForm::Shown, this, &TfrmTravAg::FormShow);
}

TfrmTravAg::~TfrmTravAg()
{
    delete ui;
}

void TfrmTravAg::FormShow()
{
    ui->btnNew->setFocus();
    ui->grdTravAg->SetColumnVisible(kGuidColumn, false);
    try {
        ui->grdTravAg->SetDataSource(&QnDataMod->TravAgDataSource);
        EnsureConnected(QnDataMod->ADOTravAgDataSet);
        refresh();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmTravAg::refresh()
{
    QnDataMod->ADOTravAgDataSet.Close();
    QnDataMod->ADOTravAgDataSet.Open();
}

void TfrmTravAg::clearSelection()
{
    ui->grdTravAg->SetShowSelection(false);
    TaRecId.clear();
    SelectedTaGuid.clear();
}

void TfrmTravAg::grdTravAgClickCell(int column, int row)
{
    if (row <= 0 || column <= 0)
        return;
    ui->grdTravAg->SetShowSelection(true);
    TaRecId = ui->grdTravAg->Cells(kIdColumn, row).trimmed();
    SelectedTaGuid = ui->grdTravAg->Cells(kGuidColumn, row).trimmed();
}

void TfrmTravAg::btnNewClick()
{
    TravAgentMode = QStringLiteral("CREATE");
    ShowModal(frmAgentDetails);
    refresh();
}

void TfrmTravAg::btnChangeClick()
{
    if (TaRecId.isEmpty() && SelectedTaGuid.isEmpty()) {
        MessageBox(this, QStringLiteral("Select an Agent to be changed."), QStringLiteral("Nothing Selected"),
                   MB_OK | MB_ICONERROR);
    } else {
        TravAgentMode = QStringLiteral("UPDATE");
        ShowModal(frmAgentDetails);
        refresh();
    }
    clearSelection();
}

void TfrmTravAg::btnDeleteClick()
{
    TravAgentInUse = false;
    if (TaRecId.isEmpty() && SelectedTaGuid.isEmpty()) {
        MessageBox(this, QStringLiteral("Select an Agent to be deleted."), QStringLiteral("Nothing Selected"),
                   MB_OK | MB_ICONINFORMATION);
    } else {
        CheckTravAgentInUse();
        if (TravAgentInUse) {
            MessageBox(this, QStringLiteral("The agent is currently referenced by a reservation\rand cannot be deleted."),
                       QStringLiteral("Cannot Delete Agent"), MB_OK | MB_ICONERROR);
        } else if (MessageDlg(QStringLiteral("Agent: ") + TaRecId + QStringLiteral(" will be deleted, please confirm."),
                              mtConfirmation, mbYes | mbNo)
                   == mrYes) {
            DeleteTravAgent();
            refresh();
        }
    }
    clearSelection();
}

void TfrmTravAg::btnCloseClick()
{
    close();
}
