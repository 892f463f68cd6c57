/*
 * Shows which rooms are booked on which nights and stores a room, new rates or a new period for
 * the reservation being edited. RoomAllocMode decides which: "AdjustRates", "ChangePeriod", or
 * otherwise the adding of a room. FormShow prepares the fields for the mode, btnShowClick fetches
 * the occupancy into the calendar model, and a double-click on a free night picks the room. Saving
 * checks the rates, validates against freshly fetched occupancy, settles which rate applies and
 * then runs the action for the mode. Room, rate and period values travel to the storing functions
 * in globals, so these must be filled before each call.
 */
#include "QuendleRoomAlloc.h"
#include "ui_QuendleRoomAlloc.h"

#include "AllocRules.h"
#include "BookSummary.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentText.h"
#include "FormImage.h"
#include "FormLookup.h"
#include "GridFind.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "ModalService.h"
#include "NewReservation.h"
#include "QNRoomOverview.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "RoomsAndRates.h"
#include "DeskClock.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

TFormSlot<TfrmQuendleRoomAlloc> frmQuendleRoomAlloc("frmQuendleRoomAlloc");
// While true, the departure date is locked when a room is being added, and the flag is handed to
// the allocation checks as CheckedInWarned.
bool ResvCheckedInWarned = false;

namespace {

// The colours are the system's own, given as blue-green-red values.
QColor bgr(unsigned value)
{
    // The lowest byte is red, the reverse of the usual RGB notation: 0xFF0000 gives pure blue, and
    // 0x2615C4 gives red C4, green 15, blue 26.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

const QString kResvForm = QStringLiteral("frmNewReservation");

QString editorText(const char* control)
{
    return FormEditText(kResvForm, QLatin1String(control));
}

} // namespace

// --- Calendar ---

QColor AllocStatusColor(const QString& status)
{
    // A status not listed here gives an invalid colour, which the delegate takes as the sign to
    // paint the cell in the ordinary way.
    if (status == StatusConfirmed)
        return bgr(16707966);
    if (status == StatusCheckedIn)
        return bgr(12976010);
    if (status == StatusProvisional)
        return bgr(9758459);
    return {};
}

QColor AllocStatusGradientEnd(const QString& status)
{
    // Must cover the same statuses as AllocStatusColor: the delegate tests only the starting
    // colour before it draws the gradient.
    if (status == StatusConfirmed)
        return bgr(13664560);
    if (status == StatusCheckedIn)
        return bgr(0x808000);
    if (status == StatusProvisional)
        return bgr(1414638);
    return {};
}

void TAllocCalendarModel::SetOccupancy(TOccupancy occupancy, bool dayColumns)
{
    // Rooms and day columns can both change, so the whole model is reset. Views lose their current
    // cell and selection by this, and a QModelIndex taken earlier must not be used afterwards.
    beginResetModel();
    occ_ = std::move(occupancy);
    days_ = dayColumns;
    endResetModel();
}

int TAllocCalendarModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children, as Qt expects of a table model.
    return parent.isValid() ? 0 : occ_.Rooms.size();
}

int TAllocCalendarModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + DayColumns();
}

QVariant TAllocCalendarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(occ_.Rooms.value(index.row())) : QVariant();
    // Column 0 holds the room, so night 0 of the occupancy stands in column 1. A null stay means
    // the night is free and the cell stays empty.
    const TRoomStay* s = occ_.At(index.row(), index.column() - 1);
    if (!s)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return s->ResvNo;
    case StatusRole:
        return s->Status;
    case Qt::BackgroundRole:
        return AllocStatusColor(s->Status);
    default:
        return {};
    }
}

QVariant TAllocCalendarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Rooms")) : QVariant();
    // Section 1 is the first night: with a first night of 10 June, section 3 is headed 12 June.
    const QDate day = occ_.First.addDays(section - 1);
    if (role == Qt::DisplayRole)
        return ShortDateText(day);
    if (role == Qt::ForegroundRole) {
        if (day.dayOfWeek() == Qt::Sunday)
            return bgr(0x2615C4);
        if (day.dayOfWeek() == Qt::Saturday)
            return bgr(0xFF0000);
        return QColor(Qt::black);
    }
    return {};
}

void TAllocCalendarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString status = index.data(TAllocCalendarModel::StatusRole).toString();
    const QColor from = AllocStatusColor(status);
    // Free nights and the room column carry no status and come this way. Booked cells skip the
    // base painting, so a selected one gets no selection highlight.
    if (!from.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, AllocStatusGradientEnd(status));
    painter->fillRect(option.rect, gradient);
    painter->setPen(Qt::black);
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
}

// --- The form ---

TfrmQuendleRoomAlloc::TfrmQuendleRoomAlloc(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmQuendleRoomAlloc)
{
    ui->setupUi(this);
    QTableView* calendar = ui->grdRoomAlloc;
    calendar->setModel(&Calendar);
    // The view does not take ownership of a delegate; making the calendar its parent ensures that
    // it is deleted with it.
    calendar->setItemDelegate(new TAllocCalendarDelegate(calendar));
    calendar->setToolTip(QStringLiteral("Dblclick to allocate\rroom or see details")); // a .ui string keeps no carriage return
    calendar->horizontalHeader()->setToolTip(QStringLiteral("Double click for room snapshot or to a  delete room"));
    // Tab leaves the calendar, as it leaves every grid; the arrows move from night to night.
    calendar->setTabKeyNavigation(false);
    connect(calendar, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { grdRoomAllocDblClickCell(i.column(), i.row()); });
    // Enter or Space on a cell picks it, as a double-click does.
    calendar->installEventFilter(this);
    popRoomAlloc = new QMenu(calendar);
    popPrintAllocation = popRoomAlloc->addAction(QStringLiteral("&Print Screen"));
    popPrintAllocation->setObjectName(QStringLiteral("popPrintAllocation"));
    popPrintAllocation->setToolTip(QStringLiteral("Print current view"));
    connect(popPrintAllocation, &QAction::triggered, this, &TfrmQuendleRoomAlloc::popPrintAllocationClick);
    // For a scroll area such as the table, the position is in viewport coordinates, which is why
    // the viewport maps it to the screen. A click beyond the cells opens no menu.
    connect(calendar, &QWidget::customContextMenuRequested, this, [this, calendar](const QPoint& pos) {
        const QModelIndex i = calendar->indexAt(pos);
        if (!i.isValid())
            return;
        grdRoomAllocRightClickCell(i.column(), i.row());
        popRoomAlloc->exec(calendar->viewport()->mapToGlobal(pos));
    });
    calendar->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row -1 marks a click on the header, which the handler answers with a hint instead of a menu.
    connect(calendar->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this, calendar](const QPoint& pos) { grdRoomAllocRightClickCell(calendar->horizontalHeader()->logicalIndexAt(pos), -1); });

    // Its columns are laid out by its loader (LoadRoomAllocRatesGrid), on every showing.
    connect(ui->grdRoomAllocRates, &TDataGrid::CellDoubleClicked, this, &TfrmQuendleRoomAlloc::grdRoomAllocRatesDblClickCell);
    ui->grdRoomAllocRates->SetKeysPick(true);
    popRoomAllocRates = new QMenu(ui->grdRoomAllocRates);
    SearchforRates1 = popRoomAllocRates->addAction(QStringLiteral("Search for Rates"));
    SearchforRates1->setObjectName(QStringLiteral("SearchforRates1"));
    connect(SearchforRates1, &QAction::triggered, this, &TfrmQuendleRoomAlloc::SearchforRates1Click);
    ui->grdRoomAllocRates->SetPopupMenu(popRoomAllocRates);

    // A rate is never negative: a stay is never a credit.
    for (TMoneyEdit* e : {ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate, ui->edtChildSTORate, ui->edtAdultRate,
                          ui->edtChildRate, ui->edtTotal}) {
        e->SetSigned(false);
        e->setMaxLength(15);
        e->SetValue(0);
    }
    // A rate cleared is no rate: the save names it rather than booking the room at 0.
    for (TMoneyEdit* e : {ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate, ui->edtChildSTORate})
        e->SetRequired(true);
    // The validator does not stop a box from being emptied; an empty head count is read as 0 by
    // toInt.
    for (QLineEdit* e : {ui->edtAdult, ui->edtChildren})
        e->setValidator(new QIntValidator(0, 999, e));
    for (QDateEdit* d : {ui->dteArrivalDate, ui->dteDepartDate})
        d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // These stay in use though hidden: setAllocRateKind puts the chosen rates into the two rate
    // boxes, and calcAllocTotal works out the total from them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{ui->edtAdultRate, ui->edtChildRate, ui->edtTotal, ui->btnCalculate})
        hidden->hide();
    // The combo box has to be editable, because lineEdit() returns null for one that is not.
    connect(ui->cboRoomAllocGender->lineEdit(), &QLineEdit::editingFinished, this, &TfrmQuendleRoomAlloc::cboRoomAllocGenderExit);

    connect(ui->btnShow, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnShowClick);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnSaveClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnCloseClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { ShowOwnedBy(frmRoomAllocHelp, this); });
    connect(ui->btnCalculate, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnCalculateClick);
    connect(ui->btnViewQuoteRoomAlloc, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnViewQuoteRoomAllocClick);
    connect(ui->btnRoomAllocViewRoomDetails, &QPushButton::clicked, this, [] {
        if (frmRoomOverview)
            ShowModal(frmRoomOverview);
    });
}

TfrmQuendleRoomAlloc::~TfrmQuendleRoomAlloc() = default;

void TfrmQuendleRoomAlloc::SetGuestName(const QString& name)
{
    ui->edtGuestName->setText(name);
}

void TfrmQuendleRoomAlloc::SetTotalNights(int nights)
{
    ui->edtTotalNights->setText(QString::number(nights));
}

void TfrmQuendleRoomAlloc::UseRackRate()
{
    ui->radUseRackRate->setChecked(true);
}

void TfrmQuendleRoomAlloc::PresetRoom(const QString& roomNo, const QString& rateDesc, int adults, int children,
                                      const QString& rateInd, double adultRate, double childRate)
{
    ui->edtRoomNo->setText(roomNo);
    ui->lblRatesDesc->setText(rateDesc);
    ui->edtAdult->setText(QString::number(adults));
    ui->edtChildren->setText(QString::number(children));
    // An empty indicator counts as the rack rate. The pair not in use is set to 0 so that no
    // earlier room's rates remain in it. With an indicator other than "RACK", "STO" or empty, the
    // rates and the radio buttons stay as they were.
    if (rateInd == QLatin1String("RACK") || rateInd.isEmpty()) {
        ui->edtAdultRackRate->SetValue(adultRate);
        ui->edtChildRackRate->SetValue(childRate);
        ui->edtAdultStoRate->SetValue(0);
        ui->edtChildSTORate->SetValue(0);
        ui->radUseRackRate->setChecked(true);
    } else if (rateInd == QLatin1String("STO")) {
        ui->edtAdultStoRate->SetValue(adultRate);
        ui->edtChildSTORate->SetValue(childRate);
        ui->edtAdultRackRate->SetValue(0);
        ui->edtChildRackRate->SetValue(0);
        ui->radUseSTORate->setChecked(true);
    }
}

void TfrmQuendleRoomAlloc::btnViewQuoteRoomAllocClick()
{
    if (ui->lblQuotID->text().trimmed().isEmpty())
        MessageDlg(QStringLiteral("There is no Quote to View"), mtInformation, mbOK);
    else if (frmNewReservation)
        frmNewReservation->btnViewQuoteRVClick();
}

void TfrmQuendleRoomAlloc::grdRoomAllocRightClickCell(int column, int row)
{
    Q_UNUSED(column);
    if (row < 0) {
        MessageDlg(QStringLiteral("Please right click on the grid for context menu."), mtInformation, mbOK);
        return;
    }
    // Remembers the room of the clicked row; a row past the end of the room list leaves the
    // earlier room number in place.
    if (row < Calendar.Occupancy().Rooms.size())
        AllocRecRoomNo = Calendar.Occupancy().Rooms[row].trimmed();
}

void TfrmQuendleRoomAlloc::popPrintAllocationClick()
{
    PrintWindowImage(this, QStringLiteral("RoomAllocation.pdf"));
}

void TfrmQuendleRoomAlloc::SearchforRates1Click()
{
    ShowGridFind(ui->grdRoomAllocRates, this);
}

bool TfrmQuendleRoomAlloc::ratesReadable()
{
    return AmountsReadable({ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate, ui->edtChildSTORate});
}

void TfrmQuendleRoomAlloc::btnCalculateClick()
{
    if (!ratesReadable() || !ValidateRoomAllocation())
        return;
    // Must come before the total, which is worked out from the rates copied here and not from the
    // boxes the user types in.
    setAllocRateKind();
    calcAllocTotal();
}

void TfrmQuendleRoomAlloc::calcAllocTotal()
{
    const int nights = ui->dteArrivalDate->date().daysTo(ui->dteDepartDate->date());
    ui->edtTotalNights->setText(QString::number(nights));
    // Two adults at 500 and one child at 250 from 10 to 13 June give (1000 + 250) * 3 = 3750.
    ui->edtTotal->SetValue((ui->edtAdultRate->Value() * ui->edtAdult->text().toInt() + ui->edtChildRate->Value() * ui->edtChildren->text().toInt()) * nights);
}

bool TfrmQuendleRoomAlloc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->grdRoomAlloc && event->type() == QEvent::KeyPress) {
        const QModelIndex i = ui->grdRoomAlloc->currentIndex();
        // Without a current cell the key goes on to the normal handling. Returning true keeps the
        // table from acting on a key that has already picked a cell.
        if (IsPickKey(*static_cast<QKeyEvent*>(event)) && i.isValid()) {
            grdRoomAllocDblClickCell(i.column(), i.row());
            return true;
        }
    }
    return TQnForm::eventFilter(watched, event);
}

void TfrmQuendleRoomAlloc::keyPressEvent(QKeyEvent* event)
{
    // Goes through the Close button's handler, because QDialog's own Escape would end the dialog
    // without closing the booking summary or resetting the entry fields.
    if (event->key() == Qt::Key_Escape) {
        btnCloseClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // no default button
    QDialog::keyPressEvent(event);
}

void TfrmQuendleRoomAlloc::FormShow()
{
    const QDate today = DeskToday();
    const TfrmNewReservation* editor = frmNewReservation;
    const QDate resvArrive = editor ? editor->ResvArrivalDate : QDate();
    const QDate resvDepart = editor ? editor->ResvDepartureDate : QDate();
    // The form object is shown again and again, so whatever an earlier mode locked is opened
    // first; the mode branches below then lock what they need.
    for (QDateEdit* d : {ui->dteArrivalDate, ui->dteDepartDate}) {
        d->setReadOnly(false);
        d->setEnabled(true);
    }
    if (RoomAllocMode == QLatin1String("AddRoom")) {
        // When a room is added, the editor's date counts only if its text box is filled as well: a
        // blanked arrival box gives today even though ResvArrivalDate is still valid. The other
        // modes look at the date alone.
        ui->dteArrivalDate->setDate(!editorText("edtArriveDate").trimmed().isEmpty() && resvArrive.isValid() ? resvArrive : today);
        ui->dteDepartDate->setDate(!editorText("edtDepartDate").trimmed().isEmpty() && resvDepart.isValid() ? resvDepart
                                                                                                          : today.addDays(1));
    } else {
        ui->dteArrivalDate->setDate(resvArrive.isValid() ? resvArrive : today);
        ui->dteDepartDate->setDate(resvDepart.isValid() ? resvDepart : today.addDays(1));
    }
    ui->pgAllocRpoom->setCurrentIndex(0);
    ui->cboRoomAllocGender->setCurrentText(QStringLiteral("M"));
    const QString quote = editorText("edtQuoteId").trimmed();
    ui->lblQuotID->setText(quote);
    ui->btnViewQuoteRoomAlloc->setEnabled(!quote.isEmpty());
    // Undoes the disabling done by an earlier showing in "ChangePeriod" mode.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtAdult, ui->edtChildren, ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate,
                                                      ui->edtChildSTORate, ui->edtGuestName, ui->edtTotal, ui->grdRoomAllocRates, ui->btnCalculate, ui->btnShow})
        w->setEnabled(true);
    ui->radUseRackRate->setVisible(true);
    ui->radUseSTORate->setVisible(true);
    AllocRecResvNo = editorText("edtResNo").trimmed();
    const bool checkedIn = FormComboText(kResvForm, QStringLiteral("cboResStatus")).trimmed() == StatusCheckedIn;
    auto clearBeds = [this] {
        for (QLineEdit* e : {ui->edtRoomAllocFloorNo, ui->edtRoomAllocBedType, ui->edtRoomAllocBedNo})
            e->clear();
    };
    if (RoomAllocMode == QLatin1String("AdjustRates")) {
        // Only the rates may change in this mode, so the period is locked and the calendar cannot
        // be reloaded with the Show button.
        ui->dteArrivalDate->setReadOnly(true);
        ui->dteDepartDate->setReadOnly(true);
        ui->btnShow->setEnabled(false);
        ui->cboRoomAllocGender->setCurrentText(SelAllocGender);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation Change Rates - ") + AllocRecResvNo);
        clearBeds();
        // loadAllocRoomDetails reads the room from this global, so it has to be set first.
        AllocRecRoomNo = SelAllocRoomNoText;
        loadAllocRoomDetails();
    } else if (RoomAllocMode == QLatin1String("ChangePeriod")) {
        // Once the guest is checked in the arrival is fixed; the departure can still be moved.
        ui->dteArrivalDate->setReadOnly(checkedIn);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->edtAdult, ui->edtChildren, ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate,
                                                          ui->edtChildSTORate, ui->edtGuestName, ui->edtTotal, ui->grdRoomAllocRates, ui->btnCalculate})
            w->setEnabled(false);
        ui->radUseRackRate->setVisible(false);
        ui->radUseSTORate->setVisible(false);
        ui->cboRoomAllocGender->setCurrentText(SelAllocGender);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation Change Booking Period - ") + AllocRecResvNo);
    } else {
        clearBeds();
        ui->radUseRackRate->setChecked(true);
        // Cleared so that a success left from an earlier showing is not taken for one of this
        // showing.
        RoomAllocatedOk = false;
        ui->dteArrivalDate->setReadOnly(checkedIn);
        // If today is 10 June, a checked-in stay that ended on 8 June has its departure locked,
        // while one ending on 10 June can still be extended.
        ui->dteDepartDate->setReadOnly((checkedIn && ui->dteDepartDate->date() < today) || ResvCheckedInWarned);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation - ") + AllocRecResvNo);
    }
    ui->lblRoomDetails->clear();
    // Reads the date boxes, so it can run only after the branches above have settled them.
    btnShowClick();
    LoadRoomAllocRatesGrid();
}

void TfrmQuendleRoomAlloc::btnShowClick()
{
    // The wait cursor is lifted for each message and set again after it, so that the single
    // restore after the fetch matches on every path. An unmatched call would leave the wait cursor
    // on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDate arrive = ui->dteArrivalDate->date();
    const QDate depart = ui->dteDepartDate->date();
    TOccupancyQuery ask;
    ask.First = arrive;
    ask.AllRooms = true;
    bool days = false;
    // Equal dates are refused as well: a stay here needs at least one night.
    if (!(depart > arrive)) {
        QApplication::restoreOverrideCursor();
        MessageDlg(MsgDepartBeforeArrive, mtError, mbOK);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->edtTotalNights->setText(QStringLiteral("0"));
    } else if (arrive.daysTo(depart) > kOccupancyMaxNights) {
        QApplication::restoreOverrideCursor();
        MessageDlg(MsgRangeOver366Days, mtError, mbOK);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->edtTotalNights->setText(QStringLiteral("1"));
    } else {
        ui->edtTotalNights->setText(QString::number(arrive.daysTo(depart)));
        // Asks for the longest span allowed and not just the stay, so the calendar runs on past
        // the departure. After a refused period the rooms are still fetched, but the model is told
        // to show no day columns.
        ask.Nights = kOccupancyMaxNights;
        days = true;
    }
    TOccupancy occ = FetchOccupancy(QnDataMod->RoomsBookedQuery, ask, QStringLiteral("Problem while fetching Rooms booked records. Details: "));
    QApplication::restoreOverrideCursor();
    // Tested before the move below, after which occ no longer holds the rooms.
    if (occ.Rooms.isEmpty())
        MessageDlg(QStringLiteral("Room set up is not complete, the availability cannot be displayed."), mtError, mbOK);
    Calendar.SetOccupancy(std::move(occ), days);
    ui->grdRoomAlloc->setColumnWidth(0, 60);
}

bool TfrmQuendleRoomAlloc::freeRunOk(int row) const
{
    const QDate arrive = ui->dteArrivalDate->date();
    const QDate depart = ui->dteDepartDate->date();
    // The row is tested first because -1 stands for no room picked. The stay must also fit within
    // the nights on display, so a calendar loaded without day columns never passes as free.
    return row >= 0 && Calendar.DayColumns() >= arrive.daysTo(depart) && depart > arrive
           && Calendar.Occupancy().RunFree(row, arrive, depart);
}

int TfrmQuendleRoomAlloc::periodClashes() const
{
    const TOccupancy& occ = Calendar.Occupancy();
    TCustomADODataSet& rooms = QnDataMod->ADORoomAllocDataSet;
    // No loaded rooms means no clashes, so the caller has to load the set before the count can be
    // relied on.
    if (!rooms.Active())
        return 0;
    int clashes = 0;
    const int room = rooms.FieldIndex(QStringLiteral("AllocRoomNo"));
    // Counts the reservation's rooms that are not free for the dates in the boxes: three rooms
    // with one taken give 1. The reservation's own number goes along because its present nights
    // already occupy these rooms.
    for (int i = 0; i < rooms.RecordCount(); ++i)
        if (!occ.RunFree(occ.RoomRow(rooms.Value(i, room).toString()), ui->dteArrivalDate->date(), ui->dteDepartDate->date(), AllocRecResvNo))
            ++clashes;
    return clashes;
}

void TfrmQuendleRoomAlloc::grdRoomAllocDblClickCell(int column, int row)
{
    // Drops the previous pick before anything can return early. Saving an added room after a click
    // that picked nothing then fails in freeRunOk instead of booking the earlier room.
    selectedRow_ = -1;
    AllocRecRoomNo.clear();
    // Fetches again so that the click is judged against current bookings. This resets the model,
    // but row and column are plain numbers and survive it; both are checked against the new size
    // below.
    btnShowClick();
    const TOccupancy& occ = Calendar.Occupancy();
    if (row < 0 || row >= occ.Rooms.size())
        return;
    const QString roomNo = occ.Rooms[row];
    // The room column only shows the room's details and leaves selectedRow_ at -1, so it picks
    // nothing for the save.
    if (column == 0) {
        AllocRecRoomNo = SelectedRoomNo = roomNo;
        ui->lblRoomDetails->clear();
        if (!ReadRoomDetails())
            return;
        ui->lblRoomDetails->setText(roomNo + QStringLiteral(": ") + CurRoomTypeDesc + QStringLiteral(">") + CurRoomDesc
                                + QStringLiteral(" - Sleeps: ") + QString::number(CurRoomSleeps));
        return;
    }
    if (column > Calendar.DayColumns())
        return;
    // A booked night opens the booking summary of its room instead of picking it.
    if (occ.At(row, column - 1)) {
        AllocRecRoomNo = roomNo;
        showRoomSummary(roomNo);
        return;
    }
    const bool addRoom = RoomAllocMode != QLatin1String("AdjustRates") && RoomAllocMode != QLatin1String("ChangePeriod");
    if (addRoom) {
        ui->edtRoomNo->setText(roomNo);
        AllocRecRoomNo = roomNo;
    }
    // Kept even if the test below fails, since btnSaveClick tests the same row again before
    // storing.
    selectedRow_ = row;
    // Tests the period in the date boxes, not the night clicked: with 10 to 13 June entered, a
    // double-click on 20 June still asks whether the room is free from 10 to 13 June.
    if (freeRunOk(row)) {
        // A room whose details could not be read is not taken: it would be stored without its bed.
        if (!loadAllocRoomDetails() && addRoom) {
            ui->edtRoomNo->clear();
            AllocRecRoomNo.clear();
        }
        return;
    }
    if (addRoom) {
        MessageBox(this,
                   QStringLiteral("Room: ") + roomNo + QStringLiteral(" is not available ") + QStringLiteral("for the booking period: \r")
                       + ShortDateText(ui->dteArrivalDate->date()) + QStringLiteral(" to ") + ShortDateText(ui->dteDepartDate->date())
                       + QStringLiteral(" ") + QStringLiteral("\r")
                       + QStringLiteral("The room is either booked or the arrival date is in the past.\r")
                       + QStringLiteral("Correct the situation and retry."),
                   QStringLiteral("Room not available"), MB_OK | MB_ICONWARNING);
        ui->edtRoomNo->clear();
    }
}

bool TfrmQuendleRoomAlloc::loadAllocRoomDetails()
{
    // Having no room to read is not a failure, so callers see false only when a read went wrong.
    if (AllocRecRoomNo.trimmed().isEmpty())
        return true;
    SelectedRoomNo = AllocRecRoomNo.trimmed();
    // Emptied before the read, so a failed one does not leave another room's floor and bed on
    // show.
    for (QLineEdit* e : {ui->edtRoomAllocFloorNo, ui->edtRoomAllocBedType, ui->edtRoomAllocBedNo})
        e->clear();
    // Takes the room from SelectedRoomNo and leaves its findings in the CurRoom globals, which are
    // copied to the boxes below.
    if (!ReadRoomDetails())
        return false;
    ui->edtRoomAllocFloorNo->setText(CurRoomFloorNo);
    ui->edtRoomAllocBedType->setText(CurRoomBedType);
    ui->edtRoomAllocBedNo->setText(CurRoomBedNo);
    return true;
}

void TfrmQuendleRoomAlloc::showRoomSummary(const QString& roomNo)
{
    if (!frmBookSummary)
        return;
    // The room number received here serves only for the title; the caller has already put the same
    // room in AllocRecRoomNo.
    LoadRoomSummaryGrid();
    frmBookSummary->setWindowTitle(QStringLiteral("Booking Summary Room - ") + roomNo);
    ShowOwnedBy(frmBookSummary, this); // this form runs modally: a window of the main window would not answer
}

void TfrmQuendleRoomAlloc::grdRoomAllocRatesDblClickCell(int column, int row)
{
    // Row and column 0 lie outside the rate cells, so a double-click there changes nothing.
    if (column <= 0 || row <= 0)
        return;
    TDataGrid* g = ui->grdRoomAllocRates;
    ui->lblRatesDesc->setText(g->FieldValue(QStringLiteral("RateID"), row).toString().trimmed());
    ui->edtAdultRackRate->SetValue(g->FieldValue(QStringLiteral("RateAdult"), row).toDouble());
    ui->edtChildRackRate->SetValue(g->FieldValue(QStringLiteral("RateChild"), row).toDouble());
    ui->edtAdultStoRate->SetValue(g->FieldValue(QStringLiteral("RateStoAdult"), row).toDouble());
    ui->edtChildSTORate->SetValue(g->FieldValue(QStringLiteral("RateStoChild"), row).toDouble());
    // Both kinds of rate are copied, but picking a row goes back to the rack rate, even if the STO
    // rate was chosen before.
    ui->radUseRackRate->setChecked(true);
    // Keeps the rack rates as listed, apart from the boxes, where the user may type over them.
    AllocRecAdultRateOrig = g->FieldValue(QStringLiteral("RateAdult"), row).toDouble();
    AllocRecChildRateOrig = g->FieldValue(QStringLiteral("RateChild"), row).toDouble();
}

void TfrmQuendleRoomAlloc::cboRoomAllocGenderExit()
{
    const QString g = ui->cboRoomAllocGender->currentText().trimmed().toUpper();
    // Anything but F becomes M: " f " gives F, while "x" or an empty box gives M.
    ui->cboRoomAllocGender->setCurrentText(g == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M"));
}

bool TfrmQuendleRoomAlloc::ValidateRoomAllocation()
{
    // Comes first because periodClashes reads the calendar, which must match the dates now in the
    // boxes.
    btnShowClick();
    // Without this load periodClashes would find no rooms and report 0 clashes.
    if (!QnDataMod->ADORoomAllocDataSet.Active())
        LoadResvRoomAllocGrid();
    TAllocCheckInput in;
    in.Mode = RoomAllocMode;
    in.Arrival = ui->dteArrivalDate->date();
    in.Departure = ui->dteDepartDate->date();
    in.Today = DeskToday();
    in.Adults = ui->edtAdult->text().trimmed().toInt();
    in.Children = ui->edtChildren->text().trimmed().toInt();
    in.RoomNo = ui->edtRoomNo->text().trimmed();
    in.RateId = ui->lblRatesDesc->text().trimmed();
    in.DayUse = FormChecked(kResvForm, QStringLiteral("chkDayUse"));
    in.ResvStatus = FormComboText(kResvForm, QStringLiteral("cboResStatus")).trimmed();
    in.CheckedInWarned = ResvCheckedInWarned;
    in.ClashCount = periodClashes();
    // Only the first failed check is reported, so the user meets one message at a time and the
    // focus goes to the box it concerns.
    if (const auto failed = FirstFailedAllocCheck(in)) {
        MessageBox(this, failed->Text, failed->Caption, MB_OK | failed->Icon);
        // The name is tested too, because findChild given a null name returns just some child of
        // the type; a check that names no control leaves the focus alone.
        if (auto* w = findChild<QWidget*>(failed->Control); w && !failed->Control.isEmpty())
            w->setFocus();
        return false;
    }
    // A missing guest name does not stop the save; it is filled in from the reservation editor
    // once the checks have passed.
    if (ui->edtGuestName->text().trimmed().isEmpty())
        ui->edtGuestName->setText(editorText("edtGuestName"));
    return true;
}

void TfrmQuendleRoomAlloc::setAllocRateKind()
{
    // Copies the chosen pair into the hidden rate boxes and records the kind with the same "RACK"
    // and "STO" marks that PresetRoom reads. With neither button checked, rates and mark stay as
    // they were.
    if (ui->radUseRackRate->isChecked()) {
        ui->edtAdultRate->SetValue(ui->edtAdultRackRate->Value());
        ui->edtChildRate->SetValue(ui->edtChildRackRate->Value());
        AllocRecRateInd = QStringLiteral("RACK");
    } else if (ui->radUseSTORate->isChecked()) {
        ui->edtAdultRate->SetValue(ui->edtAdultStoRate->Value());
        ui->edtChildRate->SetValue(ui->edtChildSTORate->Value());
        AllocRecRateInd = QStringLiteral("STO");
    }
}

namespace {

void refreshEditorFooters()
{
    // The form is looked up before its control, since the editor need not be open.
    if (QWidget* g = FindFormOrNull(kResvForm) ? FindFormControl(kResvForm, QStringLiteral("grdRoomAlloc")) : nullptr)
        if (auto* grid = qobject_cast<TDataGrid*>(g))
            grid->RecalcFooters();
}

void reloadEditor()
{
    if (frmNewReservation)
        frmNewReservation->LoadReservationDetails();
}

} // namespace

void TfrmQuendleRoomAlloc::btnSaveClick()
{
    // A rate that cannot be read or is negative is named before anything is checked or stored.
    if (!ratesReadable()) {
        refreshEditorFooters();
        return;
    }
    if (!ValidateRoomAllocation()) {
        refreshEditorFooters();
        return;
    }
    // Has to follow the checks and precede the action, because the total and the stored rate kind
    // depend on it.
    setAllocRateKind();
    if (RoomAllocMode == QLatin1String("AdjustRates")) {
        adjustRoomRates();
    } else if (RoomAllocMode == QLatin1String("ChangePeriod")) {
        changeBookingPeriod();
        btnShowClick();
    } else {
        // Fetches and tests once more right before storing, so a room taken in the meantime is
        // noticed. With no room picked, selectedRow_ is -1 and the same refusal follows.
        btnShowClick();
        if (!freeRunOk(selectedRow_)) {
            btnShowClick();
            MessageBox(this, MsgRoomTakenByOther, QStringLiteral("Cannot allocate rooms"), MB_OK | MB_ICONINFORMATION);
        } else {
            allocateRoom();
            // Loads the calendar again so that the room just stored appears as booked.
            btnShowClick();
        }
    }
    refreshEditorFooters();
}

// Each action stores the room, the stay's period and totals and its audit row in one unit; the
// editor then shows what was stored. An action not done keeps what was typed, to try again.
void TfrmQuendleRoomAlloc::allocateRoom()
{
    // InsertRoomAlloc takes no arguments, so the bed and floor go into these globals before the
    // call.
    AllocRecBedType = ui->edtRoomAllocBedType->text().trimmed();
    AllocRecBedNo = ui->edtRoomAllocBedNo->text().trimmed();
    AllocRecFloorNo = ui->edtRoomAllocFloorNo->text().trimmed();
    calcAllocTotal();
    InsertRoomAlloc();
    // RoomAllocatedOk carries the outcome of the insert. After a success the form stays open,
    // ready for another room, whereas adjustRoomRates closes it.
    if (!RoomAllocatedOk)
        return;
    reloadEditor();
    ResetAllocEntryFields();
}

void TfrmQuendleRoomAlloc::adjustRoomRates()
{
    UpdateRoomAlloc();
    if (!RoomAllocUpdatedOk)
        return;
    reloadEditor();
    ResetAllocEntryFields();
    // Closes the form, as this mode deals with a single room.
    accept();
}

void TfrmQuendleRoomAlloc::changeBookingPeriod()
{
    // The room and text for the audit and the new dates are put in globals first, since
    // UpdateReservationPeriod takes no arguments.
    AuditRoomNo = SelAllocRoomNo;
    AuditTxnDesc = QStringLiteral("Changed booking period");
    PeriodArrivalDate = ui->dteArrivalDate->date();
    PeriodDepartDate = ui->dteDepartDate->date();
    UpdateReservationPeriod();
    reloadEditor();
    ResetAllocEntryFields();
}

void TfrmQuendleRoomAlloc::ResetAllocEntryFields()
{
    // The dates, guest name and gender are left alone, so a further room can be added for the same
    // stay without entering them again.
    for (TMoneyEdit* m : {ui->edtAdultRate, ui->edtChildRate, ui->edtAdultRackRate, ui->edtChildRackRate, ui->edtAdultStoRate, ui->edtChildSTORate, ui->edtTotal})
        m->SetValue(0);
    ui->edtAdult->setText(QStringLiteral("0"));
    ui->edtChildren->setText(QStringLiteral("0"));
    ui->edtRoomNo->clear();
    ui->lblRatesDesc->clear();
    for (QLineEdit* e : {ui->edtRoomAllocFloorNo, ui->edtRoomAllocBedType, ui->edtRoomAllocBedNo})
        e->clear();
}

void TfrmQuendleRoomAlloc::btnCloseClick()
{
    // The summary is a separate window opened from this one, so it is closed along with it.
    if (frmBookSummary)
        frmBookSummary->close();
    // Closing ends with the same accepted result as a rate change that was saved, so that result
    // does not tell a caller whether anything was stored.
    accept();
    ResetAllocEntryFields();
}
