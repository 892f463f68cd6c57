/*
 * Shows and prints a calendar of rooms against nights, coloured by reservation status, with
 * occupancy figures beside it. BuildAvailability reads the occupancy from a start date, hands it
 * to TAvailabilityModel and then lets computeOccupancy count the first night from that model. The
 * grid, the printout, the count and the double-click handler get their stays through StayAt, so
 * they agree on which stays are visible. QNQuery serves both the occupancy read and the status
 * totals, so the totals are copied out straight after FetchBookingStats.
 */
#include "Availability.h"
#include "ui_Availability.h"

#include "AlertWindow.h"
#include "AvailabilityFigures.h"
#include "CanvasDocument.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalLists.h"
#include "GridFind.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendleProclib.h"
#include "QNRoomOverview.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "NewReservation.h"
#include "DeskClock.h"

#include <QApplication>
#include <algorithm>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TFormSlot<TfrmAvailability> frmAvailability("frmAvailability");

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

// Gives the top and bottom gradient colours for a status, compared after trimming. Other text, the
// empty string included, gives two invalid colours, which the delegate detects with isValid() to
// fall back to plain painting.
QPair<QColor, QColor> StatusColours(const QString& status)
{
    const QString s = status.trimmed();
    if (s == StatusConfirmed)
        return {rgb(126, 241, 254), rgb(48, 129, 208)};
    if (s == StatusCheckedIn)
        return {rgb(138, 255, 197), rgb(0, 128, 128)};
    if (s == StatusProvisional)
        return {rgb(251, 230, 148), rgb(238, 149, 21)};
    if (s == StatusCheckedOut)
        return {rgb(255, 145, 145), rgb(179, 0, 0)};
    return {};
}

// Serves the grid's header and the printout alike. An invalid date has dayOfWeek() 0 and so comes
// out black, like a working day.
QColor WeekdayColour(const QDate& date)
{
    switch (date.dayOfWeek()) {
    case Qt::Sunday:
        return rgb(196, 21, 38);
    case Qt::Saturday:
        return rgb(0, 0, 255);
    default:
        return Qt::black;
    }
}

// --- The calendar model ---

TAvailabilityModel::TAvailabilityModel(QObject* parent) : QAbstractTableModel(parent) {}

// The stays and the day they are judged by change inside one reset, so views drop their old
// indexes and do not see new stays against the old today_.
void TAvailabilityModel::SetOccupancy(const TOccupancy& occupancy, const QDate& today)
{
    beginResetModel();
    occ_ = occupancy;
    today_ = today;
    endResetModel();
}

int TAvailabilityModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(occ_.Rooms.size());
}

// One column per night plus the room column, so night n sits in column n + 1. The count does not
// depend on occ_.Nights; nights past it come back empty from StayAt.
int TAvailabilityModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kDays + 1;
}

// Returns null for a free night, for a row or night outside the occupancy, and for a checked-out
// stay from today on. With First on 10 May and today 12 May, a checked-out stay shows for nights 0
// and 1 and is gone from night 2.
const TRoomStay* TAvailabilityModel::StayAt(int row, int night) const
{
    if (row < 0 || row >= occ_.Rooms.size() || night < 0 || night >= occ_.Nights)
        return nullptr;
    const TRoomStay* s = occ_.At(row, night);
    // A checked-out guest has left: only the nights before today were theirs.
    if (s && s->Status == StatusCheckedOut && occ_.First.addDays(night) >= today_)
        return nullptr;
    return s;
}

QVariant TAvailabilityModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The room column answers only the display role. StatusRole gets nothing here, so the delegate
    // paints room numbers without a gradient.
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(occ_.Rooms.value(index.row())) : QVariant();
    const TRoomStay* s = StayAt(index.row(), index.column() - 1);
    if (!s)
        return {};
    if (role == Qt::DisplayRole)
        return s->ResvNo;
    if (role == StatusRole)
        return s->Status;
    return {};
}

QVariant TAvailabilityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Rooms")) : QVariant();
    // Section 1 is First itself, hence the minus one. Until First is valid, the date headings are
    // blank and get no colour.
    const QDate d = occ_.First.addDays(section - 1);
    if (role == Qt::DisplayRole)
        return occ_.First.isValid() ? ShortDateText(d) : QString();
    if (role == Qt::ForegroundRole && occ_.First.isValid())
        return WeekdayColour(d);
    return {};
}

void TAvailabilityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto [first, second] = StatusColours(index.data(TAvailabilityModel::StatusRole).toString());
    if (!first.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QLinearGradient run(option.rect.topLeft(), option.rect.bottomLeft());
    run.setColorAt(0, first);
    run.setColorAt(1, second);
    painter->fillRect(option.rect, run);
    // Laid over the gradient but under the text, this thin black darkens a selected cell while its
    // status colour still shows through.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, QColor(0, 0, 0, 40));
    painter->setPen(Qt::black);
    painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
}

// Prints the calendar in blocks of 14 days and each block in runs of rooms, so every room's first
// 14 days come before any later day. The title and date headings are drawn again on each page.
void DrawAvailabilityCalendar(TCanvas& c, const TAvailabilityModel& m)
{
    // The day columns end at 0.4 + 0.8 + 14 * 0.72 = 11.28, within the paper width of 11.69 that
    // popPrintGridClick sets. A change to a width or to kDaysPerPage has to keep them inside it.
    constexpr double kLeft = 0.4, kRoomWidth = 0.8, kDayWidth = 0.72, kTop = 1.0, kLine = 0.22, kBottom = 7.8;
    constexpr int kDaysPerPage = 14;
    // The heading takes one line and the rest is cut to whole rows: (7.8 - 1.0 - 0.22) / 0.22 is
    // about 29.9, so 29 rooms fit, the last at 1.0 + 29 * 0.22 = 7.38.
    const int rowsPerPage = int((kBottom - kTop - kLine) / kLine);
    const int rooms = m.rowCount();
    bool firstPage = true;
    for (int day = 0; day < TAvailabilityModel::kDays; day += kDaysPerPage) {
        // The last block takes what is left: if kDays were 30, the blocks would be 14, 14 and 2
        // days.
        const int days = std::min(kDaysPerPage, TAvailabilityModel::kDays - day);
        // The row == 0 test still gives a page with title and dates when there are no rooms.
        for (int row = 0; row == 0 || row < rooms; row += rowsPerPage) {
            // Skipped once, so that the printout does not open with a blank page.
            if (!firstPage)
                c.NewPage();
            firstPage = false;
            c.SetFont(QStringLiteral("Arial"), 12);
            c.SetBold(true);
            c.SetFontColor(Qt::black);
            c.TextAt(kLeft, 0.6, QStringLiteral("Tolvane Availability - ") + ShortDateText(m.First()));
            c.SetFont(QStringLiteral("Arial"), 8);
            double y = kTop;
            c.TextAt(kLeft, y, QStringLiteral("Rooms"));
            for (int d = 0; d < days; ++d) {
                c.SetFontColor(WeekdayColour(m.First().addDays(day + d)));
                c.TextAt(kLeft + kRoomWidth + d * kDayWidth, y, m.headerData(day + d + 1, Qt::Horizontal).toString());
            }
            c.SetFontColor(Qt::black);
            c.SetBold(false);
            for (int r = row; r < std::min(rooms, row + rowsPerPage); ++r) {
                y += kLine;
                c.TextAt(kLeft, y, m.RoomNo(r));
                for (int d = 0; d < days; ++d) {
                    const TRoomStay* s = m.StayAt(r, day + d);
                    if (!s)
                        continue;
                    const double x = kLeft + kRoomWidth + d * kDayWidth;
                    // Filled before the number is written, or it would cover it. The box ends at x
                    // + 0.68 and the next day's starts at x + 0.70, which leaves a narrow gap
                    // between nights.
                    c.FillRect(x - 0.02, y - 0.15, x + kDayWidth - 0.04, y + 0.05, StatusColours(s->Status).first);
                    c.TextAt(x, y, s->ResvNo);
                }
            }
        }
    }
}

// --- The form ---

TfrmAvailability::TfrmAvailability(QWidget* parent) : TQnForm(parent, Qt::WindowStaysOnTopHint), ui(new Ui::TfrmAvailability)
{
    ui->setupUi(this);
    ui->progAvailBar->setRange(0, 100);
    ui->btnFind->setEnabled(false); // searching the calendar is not offered
    ui->btnOnlineConsole->hide();
    ui->edtOccPerc->hide();

    model_ = new TAvailabilityModel(this);
    ui->grdAvailGrid->setModel(model_);
    // A view does not own its delegate, so the grid is passed as the parent that deletes it.
    ui->grdAvailGrid->setItemDelegate(new TAvailabilityDelegate(ui->grdAvailGrid));
    popAvailGrid = new QMenu(this);
    popSelectRoom = popAvailGrid->addAction(QStringLiteral("&New Reservation"));
    popSelectRoom->setObjectName(QStringLiteral("popSelectRoom"));
    popPrintGrid = popAvailGrid->addAction(QStringLiteral("&Print "));
    popPrintGrid->setObjectName(QStringLiteral("popPrintGrid"));
    popPrintGrid->setToolTip(QStringLiteral("Print the whole calendar"));
    popCalendarMonthly = popAvailGrid->addAction(QStringLiteral("&Calendar Monthly View"));
    popCalendarMonthly->setObjectName(QStringLiteral("popCalendarMonthly"));
    popCalendarMonthly->setEnabled(false);

    popAvailRates = new QMenu(this);
    SearchforRates1 = popAvailRates->addAction(QStringLiteral("Search for Rates"));
    SearchforRates1->setObjectName(QStringLiteral("SearchforRates1"));
    ui->grdAvailRates->SetPopupMenu(popAvailRates);

    alertAvailability = new TAlertWindow(this);
    alertAvailability->setObjectName(QStringLiteral("alertAvailability"));
    alertAvailability->SetHideDelay(4000);

    connect(ui->dteAvailDate, &QCalendarWidget::selectionChanged, this, &TfrmAvailability::dteAvailDateSelectDate);
    // Picking the day already selected does not emit selectionChanged, so Refresh goes to the same
    // slot directly to read that day again.
    connect(ui->btnRefresh, &QPushButton::clicked, this, &TfrmAvailability::dteAvailDateSelectDate);
    connect(ui->grdAvailGrid, &QTableView::doubleClicked, this, &TfrmAvailability::grdAvailGridDblClickCell);
    // A table view reports this position relative to its viewport, without the headers, so the
    // viewport does the mapping to the screen.
    connect(ui->grdAvailGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popAvailGrid->popup(ui->grdAvailGrid->viewport()->mapToGlobal(at)); });
    connect(popSelectRoom, &QAction::triggered, this, &TfrmAvailability::popSelectRoomClick);
    connect(SearchforRates1, &QAction::triggered, this, &TfrmAvailability::SearchforRates1Click);
    connect(popPrintGrid, &QAction::triggered, this, &TfrmAvailability::popPrintGridClick);
    connect(ui->btnViewRoomDetails, &QPushButton::clicked, this, &TfrmAvailability::btnViewRoomDetailsClick);
    connect(ui->btnPrintFreeRoomList, &QPushButton::clicked, this, &TfrmAvailability::btnPrintFreeRoomListClick);
    connect(ui->btnAvailClose, &QPushButton::clicked, this, &QWidget::hide);
}

TfrmAvailability::~TfrmAvailability() = default;

void TfrmAvailability::FormShow()
{
    // Closing only hides the form, so whatever a double-click left from the last showing is
    // cleared here.
    ui->pgAvailability->setCurrentIndex(0);
    ui->edtGuestDetails->clear();
    ui->lblAvailRoomDesc->clear();
    ui->lblTotBedNights->clear();
    ui->edtAmountDue->setText(QStringLiteral("0.00"));
    const QDate today = DeskToday();
    ui->lblToday->setText(QStringLiteral("Today: ") + ShortDateText(today));
    // Every showing rebuilds for today, also when today is already the selected day.
    const QSignalBlocker quiet(ui->dteAvailDate);
    // With signals blocked, moving the selection does not run dteAvailDateSelectDate, and the
    // calendar is read once, by the call below.
    ui->dteAvailDate->setSelectedDate(today);
    BuildAvailability(today);
    LoadAvailabilityRatesGrid();
    FetchStatusTotals();
    LoadInHouseGuestsGrid();
}

void TfrmAvailability::dteAvailDateSelectDate()
{
    BuildAvailability(ui->dteAvailDate->selectedDate());
}

void TfrmAvailability::BuildAvailability(const QDate& date)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TOccupancyQuery ask;
    ask.First = date;
    ask.Nights = TAvailabilityModel::kDays;
    ask.AllRooms = true;
    ask.WithCheckedOut = true;
    const TOccupancy occ =
        FetchOccupancy(QnDataMod->QNQuery, ask, QStringLiteral("Problem while fetching Rooms for availability calendar. Details: \r"));
    TOccupancy shown = occ;
    if (!shown.First.isValid()) { // a read that failed has said so: the header still shows the dates
        shown.First = date;
        shown.Nights = TAvailabilityModel::kDays;
    }
    model_->SetOccupancy(shown, DeskToday());
    // computeOccupancy loops up to AvailRoomCount and reads the room total back from
    // lblTotalRooms, so both must be set before it is called.
    AvailRoomCount = model_->rowCount();
    ui->lblTotalRooms->setText(QString::number(AvailRoomCount));
    ui->grdAvailGrid->setColumnWidth(0, 90);
    // Restored before the message box, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (AvailRoomCount == 0)
        MessageDlg(QStringLiteral("Room set up is not complete, the availability cannot\rbe displayed completely. "
                                  "Check the room type and room details."),
                   mtError, mbOK);
    computeOccupancy();
}

// Counts the rooms taken on the first night shown, not over the whole calendar. As StayAt hides
// checked-out stays from today on, such a room counts as free today but as booked when a past date
// is chosen.
void TfrmAvailability::computeOccupancy()
{
    AvailBookedCount = 0;
    for (int r = 0; r < AvailRoomCount; ++r)
        if (model_->StayAt(r, 0))
            ++AvailBookedCount;
    const TOccupancyFigures f = OccupancyFigures(AvailBookedCount, ui->lblTotalRooms->text().toInt());
    ui->edtTotalBooked->setText(QString::number(f.Booked));
    ui->edtTotalFree->setText(QString::number(f.Free));
    ui->edtOccPerc->setText(QString::number(f.Percent, 'f', 2));
    ui->progAvailBar->setValue(qRound(f.Percent));
    if (f.Rooms < 1)
        return;
    if (f.Alert)
        alertAvailability->ShowAlert(OccupancyAlertText(f.Percent));
    // Cleared before the read, so a failed ReadTotalRoomSleeps leaves blanks and not the figures
    // of an earlier build.
    for (QLabel* l : {ui->lblTotBedNights, ui->lblBedNightsperAnnum, ui->lblBedNightsPerMonth})
        l->clear();
    if (!ReadTotalRoomSleeps())
        return;
    const TBedNights beds = BedNights(TotalRoomBeds);
    ui->lblTotBedNights->setText(QString::number(beds.Night));
    ui->lblBedNightsperAnnum->setText(QString::number(beds.Annum));
    ui->lblBedNightsPerMonth->setText(QString::number(beds.Month));
}

void TfrmAvailability::FetchStatusTotals()
{
    TADOQuery& q = QnDataMod->QNQuery;
    if (!FetchBookingStats())
        return;
    // The edits must be given in the order of the fields array (nights, adults, children, bed
    // nights), because i steps through both together.
    const auto fill = [&](std::initializer_list<QLineEdit*> edits) {
        const char* fields[] = {"TotalNights", "TotalAdults", "TotalChild", "TotalBedNights"};
        int i = 0;
        for (QLineEdit* e : edits)
            e->setText(QString::number(q.FieldByName(QString::fromLatin1(fields[i++])).AsInteger()));
    };
    // Works with one row per status: fill sets the edits and does not add, so a second row would
    // replace the first.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString status = q.FieldByName(QStringLiteral("ResvStatus")).AsString().trimmed();
        if (status == StatusProvisional)
            fill({ui->edtProvNights, ui->edtProvAdults, ui->edtProvChild, ui->edtProvBN});
        else if (status == StatusConfirmed)
            fill({ui->edtConfNights, ui->edtConfAdults, ui->edtConfChild, ui->edtConfBN});
        else if (status == StatusCheckedIn)
            fill({ui->edtCheckNights, ui->edtCheckAdults, ui->edtCheckChild, ui->edtCheckBN});
    }
    q.Close();
}

// Shows the room's description for a click in any column and, where the cell holds a stay, the
// guest and the amount due as well. Column 0 is the room itself and has no stay.
void TfrmAvailability::grdAvailGridDblClickCell(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A click queued before the calendar was built again may name a cell that is gone.
    if (index.model() != model_ || index.row() >= model_->rowCount() || index.column() >= model_->columnCount()) {
        MessageDlg(QStringLiteral("Please click on the grid to select: ") + QStringLiteral("the cell clicked is no longer on the grid."),
                   mtInformation, mbOK);
        return;
    }
    SelectedRoomNo = model_->RoomNo(index.row()).trimmed();
    if (FetchRoomDetails()) {
        TADOQuery& q = QnDataMod->RoomQuery;
        const auto text = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString().trimmed(); };
        // Room 12 of type Double, described as Sea view and sleeping 2, reads "12: Double>Sea view
        // - Sleeps: 2"; without a row only "12: " is shown.
        ui->lblAvailRoomDesc->setText(q.IsEmpty() ? SelectedRoomNo + QStringLiteral(": ")
                                              : SelectedRoomNo + QStringLiteral(": ") + text("RoomTypeDesc") + QStringLiteral(">")
                                                    + text("RoomDesc") + QStringLiteral(" - Sleeps: ") + text("RoomSleeps"));
        q.Close();
    }
    const TRoomStay* stay = index.column() > 0 ? model_->StayAt(index.row(), index.column() - 1) : nullptr;
    // Emptied for a free night, so the reservation of an earlier click does not stay selected.
    SelectedResvNo = stay ? stay->ResvNo : QString();
    ui->edtGuestDetails->clear();
    ui->edtAmountDue->setText(QStringLiteral("0.00"));
    if (SelectedResvNo.isEmpty() || !FetchReservationSummary())
        return;
    TADOQuery& q = QnDataMod->ResvSummaryQuery;
    const auto text = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString().trimmed(); };
    if (!q.IsEmpty()) {
        ui->edtGuestDetails->setText(text("GuestFirstName") + QStringLiteral("  ") + text("GuestSurname") + QStringLiteral(";  Adults: ")
                                 + text("ResvAdults") + QStringLiteral(";  Child: ") + text("ResvChild"));
        ui->edtAmountDue->setText(text("ResvTotal"));
    }
    q.Close();
}

void TfrmAvailability::popSelectRoomClick()
{
    // The form is made to stay on top, so it is hidden first to keep it from covering the New
    // Reservation form.
    hide();
    frmNewReservation->setWindowTitle(QStringLiteral("New Reservation"));
    ResvFormMode = QStringLiteral("New");
    ShowModal(frmNewReservation);
}

void TfrmAvailability::popPrintGridClick()
{
    TReportOptions options;
    options.Paper = QSizeF(11.69, 8.27);
    options.FileName = QStringLiteral("Availability.pdf");
    // Draws from model_, so the printout has the dates and stays now on the grid, without a new
    // read.
    RunReport(this, options, [this](TCanvas& c) { DrawAvailabilityCalendar(c, *model_); });
}

void TfrmAvailability::SearchforRates1Click()
{
    ShowGridFind(ui->grdAvailRates, this);
}

void TfrmAvailability::btnViewRoomDetailsClick()
{
    if (frmRoomOverview)
        ShowModal(frmRoomOverview);
}

void TfrmAvailability::btnPrintFreeRoomListClick()
{
    // PrintGlobalList gets only the parent as an argument; the list's name is a global and so is
    // set before the call.
    GlobalListName = QStringLiteral("Free Rooms Available List");
    FreeRoomCount = AvailRoomCount;
    PrintGlobalList(this);
}
