/*
 * Shows room types, rooms and room rates as three lists on the pages of a tab widget. Room types
 * go by their description, while rooms and rates are picked by number or id: Take copies the key
 * from a grid row into a shared variable, CanChange and CanDelete test it, and ConfirmName
 * supplies it for the delete question. FormShow resets the page and the focus before it calls
 * ShowTabs, so both are already set if a database error interrupts that call.
 */
#include "SetUpRooms.h"

#include <QSignalBlocker>

#include "ui_SetUpRooms.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "SetUpRoomType.h"
#include "SetupRoomDetails.h"
#include "SetupRoomRates.h"
#include "StatusLine.h"

#include <QLineEdit>

TFormSlot<TfrmSetupRooms> frmSetupRooms("frmSetupRooms");

namespace {

// Empties a named edit field in another dialog. The field is looked up by its object name at run
// time, so renaming it in the form breaks no build but turns this into a call without effect, as
// does a null dialog.
void clearDialogEdit(QDialog* dialog, const char* edit)
{
    if (dialog)
        if (auto* e = dialog->findChild<QLineEdit*>(QLatin1String(edit)))
            e->clear();
}
} // namespace

TfrmSetupRooms::TfrmSetupRooms(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupRooms)
{
    ui->setupUi(this);
    TQnDataMod& dm = *QnDataMod;
    AddTab({.Grid = ui->grdRoomType,
            .BtnNew = ui->btnAddRoomType,
            .BtnChange = ui->btnChangeRoomType,
            .BtnDelete = ui->btnDeleteRoomType,
            .PopupName = QStringLiteral("popRoomType"),
            .DataSet = &dm.ADORoomTypeDataSet,
            .Source = &dm.RoomTypeDataSource,
            .Columns = {{QStringLiteral("RoomTypeDesc"), QStringLiteral("Room Type"), kAlignLeft, 200}},
            .Dialog = [] { return frmSetUpRoomType.get(); },
            .Mode = &RoomTypeMode,
            .SelDesc = &RoomTypeSelDesc,
            .InUse = &RoomTypeInUse,
            .CheckInUse = CheckRoomTypeInUse,
            .Delete = DeleteRoomType,
            .NoChangeText = MsgNoRoomTypeSelected,
            .NoDeleteText = MsgNoRoomTypeToDelete,
            .NoDeleteCaption = QStringLiteral("Nothing Selected "),
            .InUseText = MsgRoomTypeInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Room Type"),
            .ConfirmPrefix = MsgConfirmDeleteRoomType});

    // The room number is the key here, so there is no SelDesc. Take trims it, which makes a number
    // of blanks only count as no selection: "  " becomes empty and both CanChange and CanDelete
    // answer false, while " 12 " becomes "12" and is accepted.
    rooms_ = AddTab({.Grid = ui->grdSetUpRooms,
               .BtnNew = ui->btnAddRoom,
               .BtnChange = ui->btnChangeRoom,
               .BtnDelete = ui->btnDeleteRoom,
               .PopupName = QStringLiteral("popRooms"),
               .DataSet = &dm.ADORoomDataSet,
               .Source = &dm.RoomDataSource,
               .Columns = {{QStringLiteral("RoomNo"), QStringLiteral("Room #"), kAlignLeft, 60},
                           {QStringLiteral("RoomTypeDesc"), QStringLiteral("Room Type"), kAlignLeft, 200},
                           {QStringLiteral("RoomDesc"), QStringLiteral("Description"), kAlignLeft, 220},
                           {QStringLiteral("RoomName"), QStringLiteral("Room Name"), kAlignLeft, 200},
                           {QStringLiteral("RoomPrintBroch"), QStringLiteral("Print "), kAlignLeft, 45},
                           {QStringLiteral("RoomSleeps"), QStringLiteral("Sleeps"), Qt::AlignCenter, 50},
                           {QStringLiteral("RoomTelExt"), QStringLiteral("Phone Ext."), kAlignLeft, 70}},
               .Dialog = [] { return frmSetupRoomDetails.get(); },
               .Mode = &RoomMode,
               .Take = [this](int, int row) { SelectedRoomNo = ui->grdSetUpRooms->FieldText(QStringLiteral("RoomNo"), row).trimmed(); },
               .CanChange = [] { return !SelectedRoomNo.isEmpty(); },
               .CanDelete = [] { return !SelectedRoomNo.isEmpty(); },
               .InUse = &RoomInUse,
               .CheckInUse = CheckRoomInUse,
               .Delete = DeleteRoom,
               .OnInUse = [] { clearDialogEdit(frmSetupRoomDetails, "edtRoomNumber"); },
               .ConfirmName = [] { return SelectedRoomNo; },
               .NoChangeText = MsgNoRoomSelected,
               .NoDeleteText = MsgNoRoomToDelete,
               .InUseText = MsgRoomInUse,
               .InUseCaption = QStringLiteral("Cannot Delete Room Number"),
               .ConfirmPrefix = MsgConfirmDeleteRoom});

    // Built up in a variable because the four rate columns in the middle share one layout; the
    // append order is the order handed to the tab, nine columns in all.
    QVector<TGridColumn> rateColumns = {{QStringLiteral("RateID"), QStringLiteral("Rate Id"), kAlignLeft, 85},
                                        {QStringLiteral("RateDesc"), QStringLiteral("Description"), kAlignLeft, 180}};
    // Each pair holds a field name and its header. std::pair deduces const char* for both, so the
    // four pairs have one type and can form the list despite their different text lengths.
    for (const auto& [field, header] : {std::pair{"RateAdult", "Adult Rack Rate"}, std::pair{"RateChild", "Child Rack Rate"},
                                        std::pair{"RateStoAdult", "Adult STO Rate"}, std::pair{"RateStoChild", "Child STO Rate"}})
        rateColumns.append({QLatin1String(field), QLatin1String(header), kAlignRight, 95, 2});
    rateColumns.append({QStringLiteral("RateFromDate"), QStringLiteral("Rate From"), kAlignLeft, 95});
    rateColumns.append({QStringLiteral("RateToDate"), QStringLiteral("Rate To"), kAlignLeft, 95});
    rateColumns.append({QStringLiteral("ResSeasonDesc"), QStringLiteral("Season"), kAlignLeft, 200});
    // Like the rooms, the rates go by a trimmed key, here RateSelId from the RateID column. This
    // list also has a ClearSelection, which resets the key and the rate dialog together.
    rates_ = AddTab({.Grid = ui->grdSetUpRoomRates,
               .BtnNew = ui->btnAddRate,
               .BtnChange = ui->btnChangeRate,
               .BtnDelete = ui->bntDeleteRate,
               .PopupName = QStringLiteral("popRoomRates"),
               .DataSet = &dm.ADORateDataSet,
               .Source = &dm.RateDataSource,
               .Columns = rateColumns,
               .Dialog = [] { return frmSetupRoomRates.get(); },
               .Mode = &RateMode,
               .Take = [this](int, int row) { RateSelId = ui->grdSetUpRoomRates->FieldText(QStringLiteral("RateID"), row).trimmed(); },
               .CanChange = [] { return !RateSelId.isEmpty(); },
               .CanDelete = [] { return !RateSelId.isEmpty(); },
               .ClearSelection =
                   [] {
                       // With the id empty, CanChange and CanDelete refuse until Take has read a
                       // row again.
                       RateSelId.clear();
                       // The dialog may not exist yet; the id is cleared in either case.
                       if (frmSetupRoomRates)
                           frmSetupRoomRates->ResetFields();
                   },
               .InUse = &RoomRateInUse,
               .CheckInUse = CheckRoomRateInUse,
               .Delete = DeleteRoomRate,
               .OnInUse = [] { clearDialogEdit(frmSetupRoomRates, "edtRateType"); },
               .ConfirmName = [] { return RateSelId; },
               .NoChangeText = MsgNoRateSelected,
               .NoDeleteText = MsgNoRateToDelete,
               .InUseText = MsgRateInUse,
               .InUseCaption = QStringLiteral("Room Rate in use"),
               .ConfirmPrefix = MsgConfirmDeleteRate});

    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupRooms::btnCloseClick);
    connect(ui->pgSetUpRooms, &QTabWidget::currentChanged, this, &TfrmSetupRooms::pgSetUpRoomsChange);
}

TfrmSetupRooms::~TfrmSetupRooms()
{
}

void TfrmSetupRooms::FormShow()
{
    {
        // Keeps the jump to the first page from running pgSetUpRoomsChange, which would wipe the
        // status line; the block ends with the inner braces.
        const QSignalBlocker quiet(ui->pgSetUpRooms);
        ui->pgSetUpRooms->setCurrentIndex(0);
    }
    ui->btnAddRoomType->setFocus();
    // Only EDatabaseError is handled: its text is shown after the prefix and nothing here closes
    // the form. Other exceptions pass through to the caller.
    try {
        ShowTabs(false);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmSetupRooms::btnCloseClick()
{
    close();
}

void TfrmSetupRooms::pgSetUpRoomsChange()
{
    // An empty text takes the place of whatever the previous page left in the status line.
    ShowStatusSimple(QString());
}
