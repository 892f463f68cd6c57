/*
 * Presents guest types, guest titles and nationalities as three lists in one form. The constructor
 * describes each list to AddTab, which receives the grid, the buttons, the data set and the
 * callbacks; FormShow then has the base class show the tabs. Each list has its own mode, selection
 * and in-use variables, passed by address, so the three do not share state with one another.
 */
#include "SetUpQuendles.h"

#include "ui_SetUpQuendles.h"

#include "CodeLists.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "SetUpGuestNation.h"
#include "SetUpGuestTitle.h"
#include "SetUpGuestType.h"

TFormSlot<TfrmSetupQuendles> frmSetupQuendles("frmSetupQuendles");

namespace {
}

TfrmSetupQuendles::TfrmSetupQuendles(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupQuendles)
{
    ui->setupUi(this);
    // The tabs get addresses of data sets inside the data module, which therefore has to exist
    // before this form and outlive its use of them.
    TQnDataMod& dm = *QnDataMod;
    // Dialog fetches the edit dialog from its slot on demand, so building this form does not
    // depend on the dialog already existing.
    AddTab({.Grid = ui->grdGuestType,
            .BtnNew = ui->BtnGuestTypeAdd,
            .BtnChange = ui->btnGuestTypeChange,
            .BtnDelete = ui->btnGuestTypeDelete,
            .PopupName = QStringLiteral("popGuestType"),
            .DataSet = &dm.ADOGuestTypeDataSet,
            .Source = &dm.GuestTypeDataSource,
            .Columns = {{QStringLiteral("GuestTypeDesc"), QStringLiteral("Guest Type"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupGuestType.get(); },
            .Mode = &GuestTypeMode,
            .SelDesc = &SelectedGuestTypeDesc,
            .InUse = &GuestTypeInUse,
            .CheckInUse = CheckGuestTypeInUse,
            .Delete = DeleteGuestType,
            .NoChangeText = MsgNoGuestTypeSelected,
            .NoDeleteText = MsgNoGuestTypeToDelete,
            .NoDeleteCaption = kNothingSelected,
            .InUseText = MsgGuestTypeInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Guest Type "),
            .ConfirmPrefix = MsgConfirmDeleteGuestType});
    // Mode points to the same GuestTitleMode that the title dialog is configured with. A tab and
    // its dialog must name the same variable, or the dialog could not tell a new entry from a
    // changed one.
    AddTab({.Grid = ui->grdGuestTitle,
            .BtnNew = ui->btnGuestTitleAdd,
            .BtnChange = ui->btnGuestTitleChange,
            .BtnDelete = ui->bntGuestTitleDelete,
            .PopupName = QStringLiteral("popGuestTitle"),
            .DataSet = &dm.ADOGuestTitleDataSet,
            .Source = &dm.GuestTitleDataSource,
            .Columns = {{QStringLiteral("GuestTitleDesc"), QStringLiteral("Guest Salutation"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupGuestTitle.get(); },
            .Mode = &GuestTitleMode,
            .SelDesc = &SelectedGuestTitleDesc,
            .InUse = &GuestTitleInUse,
            .CheckInUse = CheckGuestTitleInUse,
            .Delete = DeleteGuestTitle,
            .NoChangeText = MsgNoGuestTitleSelected,
            .NoDeleteText = MsgNoGuestTitleToDelete,
            .NoDeleteCaption = kNothingSelected,
            .InUseText = MsgGuestTitleInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Guest Title "),
            .ConfirmPrefix = MsgConfirmDeleteGuestTitle});
    // The column reads the field GuestNatDesc, a shorter form than the GuestNation used in the
    // other names of this entry.
    AddTab({.Grid = ui->grdGuestNation,
            .BtnNew = ui->btnGuestNationAdd,
            .BtnChange = ui->bntGuestNationChange,
            .BtnDelete = ui->btnGuestNationDelete,
            .PopupName = QStringLiteral("popGuestNation"),
            .DataSet = &dm.ADONationDataSet,
            .Source = &dm.NationDataSource,
            .Columns = {{QStringLiteral("GuestNatDesc"), QStringLiteral("Guest Nationality"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupGuestNation.get(); },
            .Mode = &GuestNationMode,
            .SelDesc = &SelectedGuestNationDesc,
            .InUse = &GuestNationInUse,
            .CheckInUse = CheckGuestNationInUse,
            .Delete = DeleteGuestNation,
            .NoChangeText = MsgNoGuestNationSelected,
            .NoDeleteText = MsgNoGuestNationToDelete,
            .NoDeleteCaption = kNothingSelected,
            .InUseText = MsgGuestNationInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Guest Nationality"),
            .ConfirmPrefix = MsgConfirmDeleteGuestNation});
    // Connected by hand, as AddTab is told only about the new, change and delete buttons.
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupQuendles::btnCloseClick);
}

// Defined out of line because destroying the unique_ptr needs the full Ui class from
// ui_SetUpQuendles.h.
TfrmSetupQuendles::~TfrmSetupQuendles()
{
}

void TfrmSetupQuendles::FormShow()
{
    ShowTabs(false);
}

void TfrmSetupQuendles::btnCloseClick()
{
    close();
}
