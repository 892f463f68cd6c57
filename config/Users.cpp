/*
 * Sets up the list of shift users by describing its single tab to TReferenceListForm: grid,
 * buttons, data set, dialog, texts and callbacks. SetupShiftUserId holds the selection: Take fills
 * it with the trimmed id of a row, ClickElsewhere empties it, and CanChange and CanDelete refuse
 * while it is empty. The two mode strings must match those UserDetails.cpp compares with
 * UserFormMode.
 */
#include "Users.h"

#include "ui_Users.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendlesDataMod.h"
#include "UserDetails.h"

#include <QMenu>

TFormSlot<TfrmUsers> frmUsers("frmUsers");

TfrmUsers::TfrmUsers(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmUsers)
{
    // Must run before AddTab, which receives the widgets it creates. QnDataMod must exist by then
    // too, as the addresses of its data set and source are taken.
    ui->setupUi(this);
    // Its messages are dialogs of their own; a delete asks nothing and keeps the selection.
    auto tell = [](const QString& text, const QString&, int icon) {
        // The caption is dropped. Any icon but MB_ICONERROR shows as information, as the texts for
        // a missing selection do.
        MessageDlg(text, icon == MB_ICONERROR ? mtError : mtInformation, mbOK);
    };
    // The grid is bound, with its columns, by LoadShiftUserGrid on every showing.
    AddTab({.Grid = ui->grdUser,
            .BtnNew = ui->btnNew,
            .BtnChange = ui->btnChange,
            .BtnDelete = ui->btnDelete,
            .PopupName = QStringLiteral("popUser"),
            .DataSet = &QnDataMod->ADOUserDataSet,
            .Source = &QnDataMod->ADOUserDataSource,
            .Dialog = [] { return frmUserDetails.get(); },
            .Mode = &UserFormMode,
            .CreateMode = QStringLiteral("NewUserId"),
            .UpdateMode = QStringLiteral("ChangeUserId"),
            .Take = [this](int, int row) { SetupShiftUserId = ui->grdUser->FieldText(QStringLiteral("ShiftUserId"), row).trimmed(); },
            .ClickNeedsColumn = true,
            .ClickElsewhere = [] { SetupShiftUserId.clear(); },
            .CanChange = [] { return !SetupShiftUserId.isEmpty(); },
            .CanDelete = [] { return !SetupShiftUserId.isEmpty(); },
            .InUse = &ShiftUserInUse,
            .CheckInUse = CheckShiftUserInUse,
            .Delete = DeleteShiftUser,
            .NoChangeText = QStringLiteral("No User was selected."),
            .NoDeleteText = QStringLiteral("No User was selected for deletion."),
            .NoSelectionIcon = MB_ICONINFORMATION,
            .InUseText = QStringLiteral("User Deletion Constraint:\rThe User ID is referenced by Audit records\rand cannot be deleted."),
            .Confirm = false,
            .Tell = tell});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmUsers::btnCloseClick);
}

TfrmUsers::~TfrmUsers()
{
}

void TfrmUsers::FormShow()
{
    LoadShiftUserGrid();
}

void TfrmUsers::btnCloseClick()
{
    close();
}
