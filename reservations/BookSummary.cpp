#include "BookSummary.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "NewReservation.h"
#include "QuendleRoomAlloc.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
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

TfrmBookSummary::TfrmBookSummary(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmBookSummary"));
    resize(820, 360);
    auto* top = new QVBoxLayout(this);
    grdRoomSummary = new TDataGrid(this);
    grdRoomSummary->setObjectName(QStringLiteral("grdRoomSummary"));
    grdRoomSummary->setToolTip(QStringLiteral("Double click to remove a room"));
    grdRoomSummary->SetColumns({{"AllocResvNo", "Resv #"},
                                {"AllocRoomNo", "Room #"},
                                {"ResvDateArrive", "Arrival Date"},
                                {"ResvDateDepart", "Departure Date"},
                                {"GuestSurname", "Guest Name"},
                                {"ResvAdults", "Adults", Qt::AlignRight | Qt::AlignVCenter},
                                {"ResvChild", "Child", Qt::AlignRight | Qt::AlignVCenter},
                                {"ResvStatus", "Status"}});
    connect(grdRoomSummary, &TDataGrid::CellDoubleClicked, this, &TfrmBookSummary::grdRoomSummaryDblClickCell);
    top->addWidget(grdRoomSummary, 1);
    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    bottom->addWidget(new QLabel(QStringLiteral("Records Found:")));
    lblTotal = new QLabel(QStringLiteral("0"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    bottom->addWidget(lblTotal);
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setAutoDefault(false);
    bottom->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmBookSummary::grdRoomSummaryDblClickCell(int, int row)
{
    if (row <= 0 || row > grdRoomSummary->RowCount())
        return;
    auto cell = [&](int column) { return grdRoomSummary->Value(column, row).toString().trimmed(); };
    SelAllocRoomNo = cell(2);
    SelAllocResvNo = cell(1);
    SelSummaryStatus = cell(8);
    SelAllocGuestName = cell(5);
    TCustomADODataSet& rows = QnDataMod->ADORoomSummaryDataSet;
    for (int i = 0; i < rows.RecordCount(); ++i)
        if (rows.Value(i, 0).toString().trimmed() == SelAllocResvNo) {
            PeriodArrivalDate = rows.Value(i, 4).toDateTime().date();
            PeriodDepartDate = rows.Value(i, 5).toDateTime().date();
        }
    if (SelSummaryStatus == StatusCheckedIn)
        MessageBox(this, MsgCheckedInRoomWarning, QStringLiteral("WARNING! Check-In Status Booking"), MB_OK | MB_ICONWARNING);
    if (AllocRecResvNo.trimmed() != SelAllocResvNo) {
        MessageBox(this, MsgOnlyOwnRooms, QStringLiteral("Not present reservation"), MB_OK | MB_ICONERROR);
        return;
    }
    if (MessageDlg(MsgConfirmRemoveRoom + QStringLiteral(" - ") + SelAllocRoomNo, mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    DeleteRoomAlloc();
    if (frmQuendleRoomAlloc) {
        frmQuendleRoomAlloc->SetTotalNights(PeriodArrivalDate.daysTo(PeriodDepartDate));
        frmQuendleRoomAlloc->SumRoomAllocTotals();
    }
    AuditTxnDesc = QStringLiteral("Update Reservation");
    AuditRoomNo.clear();
    UpdateReservationPeriod();
    if (frmNewReservation)
        frmNewReservation->LoadReservationDetails();
    LoadRoomSummaryGrid();
    if (frmQuendleRoomAlloc)
        frmQuendleRoomAlloc->btnShowClick();
}

TfrmRoomAllocHelp::TfrmRoomAllocHelp(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmRoomAllocHelp"));
    setWindowTitle(QStringLiteral("Room Allocation Help"));
    resize(560, 520);
    auto* top = new QVBoxLayout(this);
    memHelp = new QPlainTextEdit(this);
    memHelp->setObjectName(QStringLiteral("memHelp"));
    memHelp->setReadOnly(true);
    memHelp->setPlainText(QStringLiteral(
        "Get Nights\n"
        "Choose the arrival and departure dates and press Show: the nights are counted and the calendar "
        "shows every room from the arrival date on.\n\n"
        "How to allocate a room rate.\n"
        "Open the page Room Rates Table and double click the rate. Its rack and STO rates are copied to the "
        "rate fields, where they may be overtyped; choose Use Rack Rate or Use STO Rate.\n\n"
        "How to allocate a room\n"
        "Double click a white (not coloured) night of the room. The room is assigned when it is free for the "
        "whole period. Type the persons and, for group bookings, another occupant name, then press Save. "
        "The form stays open for the next room.\n\n"
        "How to delete a room from a reservation.\n"
        "Double click a coloured night of the room: the booking summary lists the room's bookings. Double "
        "click the line of the room to remove it from this reservation.\n\n"
        "Using the Calculate Button Utility.\n"
        "Calculate reads the persons and the dates, checks them and works out the nights and the value of "
        "the room for the stay.\n\n"
        "Getting the Description of the Room\n"
        "Double click the room number in the first column: the room's type, description and sleeps are "
        "shown at the bottom left."));
    top->addWidget(memHelp, 1);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    top->addWidget(close, 0, Qt::AlignRight);
}
