// The reservation editor's rooms page: the room grid and the room actions that open the
// allocation form and the key dates dialog.
#include "NewReservation.h"
#include "ui_NewReservation.h"

#include "BookExtraInfo.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "QuendleProclib.h"
#include "QuendleRoomAlloc.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "ResvPrints.h"
#include "Reservations.h"
#include "RoomAllocation.h"
#include "DeskClock.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

// The AllocXxx names tie the grid together: the footers sum four of these fields and
// grdRoomAllocRightClickCell reads the clicked row through the same names, so a renamed field has
// to change in all three places.
void TfrmNewReservation::setUpRoomGrid()
{
    constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
    TDataGrid* g = ui->grdRoomAlloc;
    g->setToolTip(QStringLiteral("Right click for menu options"));
    g->SetColumns({{"AllocRoomNo", "Room #"},
                   {"RoomTypeDesc", "Room Desc", Qt::AlignLeft | Qt::AlignVCenter, 200},
                   {"AllocGuestName", "Guest Name"},
                   {"AllocGender", "M/F"},
                   {"AllocNoAdults", "Adult", right, 0, 0},
                   {"AllocRateAdult", "Adult Rate", right, 0, 2},
                   {"AllocNoChild", "Child", right, 0, 0},
                   {"AllocRateChild", "Child Rate", right, 0, 2},
                   {"AllocRateIdFK", "Rate Type"},
                   {"AllocRateInd", "Rack/STO"},
                   {"AllocBedType", "Bed Type", Qt::AlignLeft | Qt::AlignVCenter, 200},
                   {"AllocBedNo", "Bed #"},
                   {"AllocFloorNo", "Floor #"},
                   {"AllocDateKeyIssued", "Key Issued", Qt::AlignLeft | Qt::AlignVCenter, 160},
                   {"AllocDateKeyReturned", "Key Returned", Qt::AlignLeft | Qt::AlignVCenter, 160}});
    // Rooms with 2 and 1 adults show 3 under Adult. The rates are added as they stand, not
    // multiplied by heads or nights.
    g->SetFooters({{QStringLiteral("AllocNoAdults"), TFooterKind::Sum, QStringLiteral("%d")},
                   {QStringLiteral("AllocRateAdult"), TFooterKind::Sum, QStringLiteral("%.2n")},
                   {QStringLiteral("AllocNoChild"), TFooterKind::Sum, QStringLiteral("%d")},
                   {QStringLiteral("AllocRateChild"), TFooterKind::Sum, QStringLiteral("%.2n")}});
    connect(g, &TDataGrid::CellRightClicked, this, &TfrmNewReservation::grdRoomAllocRightClickCell);
    connect(ui->btnAllocRoom, &QPushButton::clicked, this, &TfrmNewReservation::btnAllocRoomClick);
    // Finds the menu's actions by object name. findChild gives null for a name the menu lacks, and
    // connect then only logs a warning, so a renamed action would do nothing when chosen.
    auto item = [this](const char* name) { return popRes->findChild<QAction*>(QLatin1String(name)); };
    connect(item("popAdjustResvRates"), &QAction::triggered, this, &TfrmNewReservation::popAdjustResvRatesClick);
    connect(item("popChangeResPeriod"), &QAction::triggered, this, &TfrmNewReservation::popChangeResPeriodClick);
    connect(item("popAddExtraResvInfo"), &QAction::triggered, this, &TfrmNewReservation::popAddExtraResvInfoClick);
    connect(item("popPrintOccupancy"), &QAction::triggered, this, &TfrmNewReservation::popPrintOccupancyClick);
}

// Without a reservation number the dataset is closed, so that no rooms of another reservation stay
// listed. Otherwise the footers are summed after the load, since they depend on its rows.
void TfrmNewReservation::RefreshResvRoomGrid()
{
    if (ui->edtResNo->text().trimmed().isEmpty()) {
        QnDataMod->ADORoomAllocDataSet.Close();
        return;
    }
    LoadResvRoomAllocGrid();
    ui->grdRoomAlloc->RecalcFooters();
}

// Keeps the clicked row's values in the SelAlloc members, which the menu's rate, period and extra
// information actions work from. The room number is cleared before the row is judged, so a click
// outside the rows leaves no selection and those actions refuse with their own message.
void TfrmNewReservation::grdRoomAllocRightClickCell(int, int row)
{
    SelAllocRoomNo.clear();
    SelAllocResvNo.clear();
    SelAllocRoomNoText.clear();
    TDataGrid* g = ui->grdRoomAlloc;
    // Rows count from 1 here: a grid of three rows accepts 1 to 3 and leaves on 0 or 4. selectRow
    // counts from 0, so row 3 is selected as 2.
    if (row <= 0 || row > g->RowCount())
        return;
    g->selectRow(row - 1);
    auto cell = [g, row](const char* field) { return g->FieldValue(QLatin1String(field), row).toString().trimmed(); };
    SelAllocRoomNo = SelAllocRoomNoText = cell("AllocRoomNo");
    SelAllocOccupantName = SelAllocGuestName = cell("AllocGuestName");
    SelAllocGender = g->FieldValue(QStringLiteral("AllocGender"), row).toString();
    SelAllocRateInd = cell("AllocRateInd");
    SelAllocRateDesc = cell("AllocRateIdFK");
    bool readable = true;
    auto number = [&](const char* field, auto& into) {
        const QString text = cell(field);
        if (text.isEmpty())
            return;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            into = static_cast<std::remove_reference_t<decltype(into)>>(v);
        readable = readable && ok;
    };
    number("AllocNoAdults", SelAllocAdults);
    number("AllocRateAdult", SelAllocAdultRate);
    number("AllocNoChild", SelAllocChildren);
    number("AllocRateChild", SelAllocChildRate);
    SelAllocResvNo = ui->edtResNo->text().trimmed();
    if (!readable)
        MessageDlg(QStringLiteral("No room was selected for rooom or rates adjustment.\rRight Click on the Grid to select a room."),
                   mtInformation, mbOK);
}

// Runs the form's ordinary save and tells whether a room action may go on. ResvSaveFromAlloc is
// set only around that save, and ResvUpdatedOk is cleared first so that an earlier success cannot
// pass for this one. A cancelled or checked-out reservation gets false even when its save
// succeeded.
bool TfrmNewReservation::saveBeforeRoomAction()
{
    ResvSaveFromAlloc = true;
    ResvUpdatedOk = false;
    btnSaveClick();
    const QString status = ui->cboResStatus->currentText().trimmed();
    const bool ok = !ResvValidationFailed && ResvUpdatedOk && status != StatusCancelled && status != StatusCheckedOut;
    ResvSaveFromAlloc = false;
    return ok;
}

namespace {

// An empty text leaves the allocation form's nights as they are; a text that is no whole number is
// passed on as 0, which is what toInt gives.
void nightsToAllocForm(const QString& nights)
{
    if (!nights.trimmed().isEmpty())
        frmQuendleRoomAlloc->SetTotalNights(nights.trimmed().toInt());
}

} // namespace

// The form pointer is tested before the save, so nothing is saved when there is no form to open.
// The entry fields are reset first, and the guest name and nights are filled in afterwards.
void TfrmNewReservation::btnAllocRoomClick()
{
    if (!frmQuendleRoomAlloc || !saveBeforeRoomAction())
        return;
    RoomAllocMode = QStringLiteral("AddRoom");
    frmQuendleRoomAlloc->ResetAllocEntryFields();
    frmQuendleRoomAlloc->UseRackRate();
    // With no departure date shown, the arrival starts from today's desk date.
    if (ui->edtDepartDate->text().trimmed().isEmpty())
        ResvArrivalDate = DeskToday();
    if (ui->cboResStatus->currentText().trimmed() == StatusCheckedIn) {
        MessageDlg(QStringLiteral("WARNING!  WARNING! \rThe booking has a Checked-In status.\r"
                                  "PLEASE EXERCISE CARE WHEN ADDING OR DELETING ROOMS."),
                   mtWarning, mbOK);
        // Stays set while the allocation form is open and is cleared once the grid has been read
        // again.
        ResvCheckedInWarned = true;
    }
    frmQuendleRoomAlloc->SetGuestName(ui->edtGuestName->text());
    nightsToAllocForm(ui->edtTotalNights->text());
    ShowModal(frmQuendleRoomAlloc);
    RefreshResvRoomGrid();
    ResvCheckedInWarned = false;
}

// Needs a room picked by a right click. The mode is emptied at the start and set only after the
// save and the selection test, so a refused call leaves no mode behind.
void TfrmNewReservation::popAdjustResvRatesClick()
{
    RoomAllocMode.clear();
    if (!frmQuendleRoomAlloc || !saveBeforeRoomAction())
        return;
    if (SelAllocRoomNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No room was selected for rates adjustment."), mtInformation, mbOK);
        return;
    }
    RoomAllocMode = QStringLiteral("AdjustRates");
    TfrmQuendleRoomAlloc* f = frmQuendleRoomAlloc;
    // Hands over the values kept from the clicked row, not a fresh read of the grid; the guest
    // name likewise is the room's occupant, where adding a room uses the reservation's guest.
    f->PresetRoom(SelAllocRoomNoText, SelAllocRateDesc, SelAllocAdults, SelAllocChildren, SelAllocRateInd, SelAllocAdultRate,
                  SelAllocChildRate);
    f->SetGuestName(SelAllocOccupantName);
    nightsToAllocForm(ui->edtTotalNights->text());
    ShowModal(f);
    RefreshResvRoomGrid();
}

void TfrmNewReservation::popChangeResPeriodClick()
{
    if (!frmQuendleRoomAlloc || !saveBeforeRoomAction())
        return;
    RoomAllocMode = QStringLiteral("ChangePeriod");
    if (SelAllocRoomNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No room was selected for period adjustment."), mtInformation, mbOK);
        return;
    }
    // Any answer but Yes ends here, with the reservation already saved by the step above.
    if (MessageDlg(MsgConfirmPeriodChange, mtWarning, mbYes | mbNo) != mrYes)
        return;
    frmQuendleRoomAlloc->SetGuestName(ui->edtGuestName->text());
    ShowModal(frmQuendleRoomAlloc);
    RefreshResvRoomGrid();
}

// Unlike the allocation actions this saves nothing; it asks for a valid user id instead. The id
// has to be stored before ReadShiftUserName runs, and ShiftUserFound is tested after it.
void TfrmNewReservation::popAddExtraResvInfoClick()
{
    EnteredShiftUserId = ui->edtResvUserId->text().trimmed();
    ReadShiftUserName();
    if (!ShiftUserFound) {
        MessageDlg(QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator."), mtError, mbOK);
        ui->edtResvUserId->setFocus();
        return;
    }
    if (SelAllocRoomNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No room was selected.\rRight Click on the Grid to select a room."), mtInformation, mbOK);
        return;
    }
    if (!frmBookExtraInfo)
        return;
    ShowModal(frmBookExtraInfo);
    RefreshResvRoomGrid();
}

// Prints without saving first and without needing a selected room.
void TfrmNewReservation::popPrintOccupancyClick()
{
    PrintResvRoomList(this);
}
