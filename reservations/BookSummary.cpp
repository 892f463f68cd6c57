/*
 * Lists bookings in a grid and, on a double-click, removes the clicked room from the reservation
 * being edited; a second, plain form shows help. The handler copies the row into the SelAlloc
 * globals, checks that it belongs to the open reservation, asks for confirmation and deletes the
 * allocation. Afterwards it reloads the reservation editor, this grid and the allocation form, so
 * that none of them goes on showing the removed room.
 */
#include "BookSummary.h"
#include "ui_BookSummary.h"
#include "ui_RoomAllocHelp.h"

#include "DataGrid.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "NewReservation.h"
#include "QuendleRoomAlloc.h"
#include "RoomAllocation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmBookSummary> frmBookSummary("frmBookSummary");
TFormSlot<TfrmRoomAllocHelp> frmRoomAllocHelp("frmRoomAllocHelp");
QString SelSummaryStatus;

TfrmBookSummary::TfrmBookSummary(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmBookSummary)
{
    ui->setupUi(this);
    ui->grdRoomSummary->SetColumns({{"AllocResvNo", "Resv #"},
                                    {"AllocRoomNo", "Room #"},
                                    {"ResvDateArrive", "Arrival Date"},
                                    {"ResvDateDepart", "Departure Date"},
                                    {"GuestSurname", "Guest Name"},
                                    {"ResvAdults", "Adults", Qt::AlignRight | Qt::AlignVCenter},
                                    {"ResvChild", "Child", Qt::AlignRight | Qt::AlignVCenter},
                                    {"ResvStatus", "Status", Qt::AlignLeft | Qt::AlignVCenter, 165}});
    connect(ui->grdRoomSummary, &TDataGrid::CellDoubleClicked, this, &TfrmBookSummary::grdRoomSummaryDblClickCell);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::close);
}

TfrmBookSummary::~TfrmBookSummary() = default;

void TfrmBookSummary::grdRoomSummaryDblClickCell(int, int row)
{
    // Data rows count from 1: in a grid of three rows, 1 to 3 are taken, while 0 and 4 are
    // ignored.
    if (row <= 0 || row > ui->grdRoomSummary->RowCount())
        return;
    auto cell = [&](const char* field) { return ui->grdRoomSummary->FieldValue(QLatin1String(field), row).toString().trimmed(); };
    // The globals are set before the checks, so they keep this row even when the removal is
    // refused or declined.
    SelAllocRoomNo = cell("AllocRoomNo");
    SelAllocResvNo = cell("AllocResvNo");
    SelSummaryStatus = cell("ResvStatus");
    SelAllocGuestName = cell("GuestSurname");
    if (SelSummaryStatus == StatusCheckedIn)
        MessageBox(this, MsgCheckedInRoomWarning, QStringLiteral("WARNING! Check-In Status Booking"), MB_OK | MB_ICONWARNING);
    // cell() has trimmed its side already; without the trim here, padding alone would make the
    // same number look like another reservation.
    if (AllocRecResvNo.trimmed() != SelAllocResvNo) {
        MessageBox(this, MsgOnlyOwnRooms, QStringLiteral("Not present reservation"), MB_OK | MB_ICONERROR);
        return;
    }
    if (MessageDlg(MsgConfirmRemoveRoom + QStringLiteral(" - ") + SelAllocRoomNo, mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // The room goes with the stay's new totals in one unit, or neither does.
    DeleteRoomAlloc();
    // The slot is tested first because the editor may not exist while this form is open.
    if (frmNewReservation)
        frmNewReservation->LoadReservationDetails();
    LoadRoomSummaryGrid();
    if (frmQuendleRoomAlloc)
        frmQuendleRoomAlloc->btnShowClick();
}

TfrmRoomAllocHelp::TfrmRoomAllocHelp(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmRoomAllocHelp)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
}

TfrmRoomAllocHelp::~TfrmRoomAllocHelp() = default;
