#include "Users.h"

#include "ui_Users.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendlesDataMod.h"
#include "UserDetails.h"

#include <QMenu>

TfrmUsers* frmUsers = nullptr;

TfrmUsers::TfrmUsers(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmUsers)
{
    ui->setupUi(this);
    popUser = new QMenu(this);
    popUser->setObjectName(QStringLiteral("popUser"));
    connect(popUser->addAction(QStringLiteral("&New")), &QAction::triggered, this, &TfrmUsers::btnNewClick);
    connect(popUser->addAction(QStringLiteral("&Change")), &QAction::triggered, this, &TfrmUsers::btnChangeClick);
    connect(popUser->addAction(QStringLiteral("&Delete")), &QAction::triggered, this, &TfrmUsers::btnDeleteClick);
    ui->grdUser->SetPopupMenu(popUser);
    ui->grdUser->SetShowSelection(false);
    connect(ui->grdUser, &TDataGrid::CellClicked, this, &TfrmUsers::grdUserClickCell);
    connect(ui->grdUser, &TDataGrid::CellRightClicked, this, &TfrmUsers::grdUserClickCell);
    connect(ui->btnNew, &QPushButton::clicked, this, &TfrmUsers::btnNewClick);
    connect(ui->btnChange, &QPushButton::clicked, this, &TfrmUsers::btnChangeClick);
    connect(ui->btnDelete, &QPushButton::clicked, this, &TfrmUsers::btnDeleteClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmUsers::btnCloseClick);
    connect(this, &TReferenceListForm::Shown, this, &TfrmUsers::FormShow);
}

TfrmUsers::~TfrmUsers()
{
    delete ui;
}

void TfrmUsers::FormShow()
{
    LoadShiftUserGrid();
}

void TfrmUsers::refresh()
{
    QnDataMod->ADOUserDataSet.Close();
    QnDataMod->ADOUserDataSet.Open();
}

void TfrmUsers::grdUserClickCell(int column, int row)
{
    if (row > 0 && column > 0) {
        SetupShiftUserId = ui->grdUser->Cells(1, row).trimmed();
        ui->grdUser->SetShowSelection(true);
    } else {
        SetupShiftUserId.clear();
    }
}

void TfrmUsers::btnNewClick()
{
    UserFormMode = QStringLiteral("NewUserId");
    ShowModal(frmUserDetails);
    refresh();
}

void TfrmUsers::btnChangeClick()
{
    if (SetupShiftUserId.isEmpty()) {
        MessageDlg(QStringLiteral("No User was selected."), mtInformation, mbOK);
        return;
    }
    UserFormMode = QStringLiteral("ChangeUserId");
    ShowModal(frmUserDetails);
    refresh();
}

void TfrmUsers::btnDeleteClick()
{
    if (SetupShiftUserId.isEmpty()) {
        MessageDlg(QStringLiteral("No User was selected for deletion."), mtInformation, mbOK);
        return;
    }
    ShiftUserInUse = false;
    CheckShiftUserInUse();
    if (ShiftUserInUse) {
        MessageDlg(QStringLiteral("User Deletion Constraint:\rThe User ID is referenced by Audit records\rand cannot be deleted."),
                   mtError, mbOK);
        return;
    }
    DeleteShiftUser();
    refresh();
}

void TfrmUsers::btnCloseClick()
{
    close();
}
