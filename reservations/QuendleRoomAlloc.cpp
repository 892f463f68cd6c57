#include "QuendleRoomAlloc.h"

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

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TFormSlot<TfrmQuendleRoomAlloc> frmQuendleRoomAlloc("frmQuendleRoomAlloc");
bool ResvCheckedInWarned = false;

namespace {

// The colours are the system's own, given as blue-green-red values.
QColor bgr(unsigned value)
{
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
    beginResetModel();
    occ_ = std::move(occupancy);
    days_ = dayColumns;
    endResetModel();
}

int TAllocCalendarModel::rowCount(const QModelIndex& parent) const
{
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

TfrmQuendleRoomAlloc::TfrmQuendleRoomAlloc(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmQuendleRoomAlloc"));
    resize(1240, 720);
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* top = new QVBoxLayout(this);
    pgAllocRpoom = named(new QTabWidget(this), "pgAllocRpoom");
    top->addWidget(pgAllocRpoom, 1);

    auto* calendarPage = new QWidget;
    auto* calendarLayout = new QVBoxLayout(calendarPage);
    grdRoomAlloc = named(new QTableView, "grdRoomAlloc");
    grdRoomAlloc->setModel(&Calendar);
    grdRoomAlloc->setItemDelegate(new TAllocCalendarDelegate(grdRoomAlloc));
    grdRoomAlloc->verticalHeader()->hide();
    grdRoomAlloc->verticalHeader()->setDefaultSectionSize(20);
    grdRoomAlloc->horizontalHeader()->setDefaultSectionSize(78);
    grdRoomAlloc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRoomAlloc->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRoomAlloc->setToolTip(QStringLiteral("Dblclick to allocate\rroom or see details"));
    connect(grdRoomAlloc, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { grdRoomAllocDblClickCell(i.column(), i.row()); });
    // Enter on a cell picks it, as a double-click does.
    connect(grdRoomAlloc, &QTableView::activated, this, [this](const QModelIndex& i) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            grdRoomAllocDblClickCell(i.column(), i.row());
    });
    popRoomAlloc = new QMenu(grdRoomAlloc);
    popPrintAllocation = popRoomAlloc->addAction(QStringLiteral("&Print Screen"));
    popPrintAllocation->setObjectName(QStringLiteral("popPrintAllocation"));
    popPrintAllocation->setToolTip(QStringLiteral("Print current view"));
    connect(popPrintAllocation, &QAction::triggered, this, &TfrmQuendleRoomAlloc::popPrintAllocationClick);
    grdRoomAlloc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdRoomAlloc, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex i = grdRoomAlloc->indexAt(pos);
        if (!i.isValid())
            return;
        grdRoomAllocRightClickCell(i.column(), i.row());
        popRoomAlloc->exec(grdRoomAlloc->viewport()->mapToGlobal(pos));
    });
    grdRoomAlloc->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdRoomAlloc->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { grdRoomAllocRightClickCell(grdRoomAlloc->horizontalHeader()->logicalIndexAt(pos), -1); });
    calendarLayout->addWidget(grdRoomAlloc, 1);
    auto* legend = named(new QWidget, "pnlRoomAllocBottom");
    auto* legendLayout = new QHBoxLayout(legend);
    for (const auto& [text, colour, back] : {std::tuple{"Available", 0xFFFFFFu, 0x808080u}, std::tuple{"Provisional", 2396927u, 0xFFFFFFu},
                                             std::tuple{"Confirmed", 16749608u, 0xFFFFFFu}, std::tuple{"Checked-In", 45056u, 0xFFFFFFu}}) {
        auto* label = new QLabel(QString::fromLatin1(text));
        label->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 2px 8px")
                                 .arg(bgr(colour).name(), bgr(back).name()));
        legendLayout->addWidget(label);
    }
    legendLayout->addStretch();
    calendarLayout->addWidget(legend);
    lblRoomDetails = named(new QLabel, "lblRoomDetails");
    calendarLayout->addWidget(lblRoomDetails);
    pgAllocRpoom->addTab(calendarPage, QStringLiteral("Availability Calendar"));

    grdRoomAllocRates = named(new TDataGrid, "grdRoomAllocRates");
    grdRoomAllocRates->setToolTip(QStringLiteral("Double click to select rate"));
    // Its columns are laid out by its loader (LoadRoomAllocRatesGrid), on every showing.
    connect(grdRoomAllocRates, &TDataGrid::CellDoubleClicked, this, &TfrmQuendleRoomAlloc::grdRoomAllocRatesDblClickCell);
    popRoomAllocRates = new QMenu(grdRoomAllocRates);
    SearchforRates1 = popRoomAllocRates->addAction(QStringLiteral("Search for Rates"));
    SearchforRates1->setObjectName(QStringLiteral("SearchforRates1"));
    connect(SearchforRates1, &QAction::triggered, this, &TfrmQuendleRoomAlloc::SearchforRates1Click);
    grdRoomAllocRates->SetPopupMenu(popRoomAllocRates);
    pgAllocRpoom->addTab(grdRoomAllocRates, QStringLiteral("Room Rates Table"));

    auto* panels = new QHBoxLayout;
    top->addLayout(panels);
    auto* details = new QGroupBox(QStringLiteral("Room Allocation Details"));
    auto* form = new QGridLayout(details);
    panels->addWidget(details, 3);
    // A rate is never negative: a stay is never a credit.
    auto money = [&](const char* name, const char* caption = nullptr) {
        auto* e = named(new TMoneyEdit, name);
        e->SetSigned(false);
        e->setMaxLength(15);
        e->SetValue(0);
        if (caption)
            e->setAccessibleName(QLatin1String(caption));
        return e;
    };
    auto count = [&](const char* name) {
        auto* e = named(new QLineEdit(QStringLiteral("0")), name);
        e->setMaxLength(3);
        e->setValidator(new QIntValidator(0, 999, e));
        return e;
    };
    dteArrivalDate = named(new QDateEdit, "dteArrivalDate");
    dteDepartDate = named(new QDateEdit, "dteDepartDate");
    for (QDateEdit* d : {dteArrivalDate, dteDepartDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    edtAdult = count("edtAdult");
    edtChildren = count("edtChildren");
    // The adult's and the child's rate share their labels: each is named for what it holds.
    edtAdultRackRate = money("edtAdultRackRate", "Adult Rack Rate");
    edtChildRackRate = money("edtChildRackRate", "Child Rack Rate");
    edtAdultStoRate = money("edtAdultStoRate", "Adult STO Rate");
    edtChildSTORate = money("edtChildSTORate", "Child STO Rate");
    edtAdultRate = money("edtAdultRate");
    edtChildRate = money("edtChildRate");
    edtTotal = money("edtTotal");
    for (QWidget* hidden : std::initializer_list<QWidget*>{edtAdultRate, edtChildRate, edtTotal})
        hidden->hide();
    edtTotalNights = named(new QLineEdit(QStringLiteral("0")), "edtTotalNights");
    edtTotalNights->setReadOnly(true);
    radUseRackRate = named(new QRadioButton(QStringLiteral("Use Rack Rate")), "radUseRackRate");
    radUseSTORate = named(new QRadioButton(QStringLiteral("Use STO Rate")), "radUseSTORate");
    lblQuotID = named(new QLabel, "lblQuotID");
    int r = 0;
    auto row = [&](const QString& a, QWidget* wa, const QString& b, QWidget* wb) {
        form->addWidget(new QLabel(a), r, 0);
        form->addWidget(wa, r, 1);
        form->addWidget(new QLabel(b), r, 2);
        form->addWidget(wb, r, 3);
        ++r;
    };
    row(QStringLiteral("* Arrival:"), dteArrivalDate, QStringLiteral("* Departure:"), dteDepartDate);
    row(QStringLiteral("* Adults:"), edtAdult, QStringLiteral("* Children:"), edtChildren);
    row(QStringLiteral("* Rack Rate:"), edtAdultRackRate, QStringLiteral("* Rack  Rate:"), edtChildRackRate);
    row(QStringLiteral("* STO  Rate:"), edtAdultStoRate, QStringLiteral("* STO Rate:"), edtChildSTORate);
    row(QStringLiteral("Nights:"), edtTotalNights, QStringLiteral("Quote:"), lblQuotID);
    form->addWidget(radUseRackRate, r, 1);
    form->addWidget(radUseSTORate, r, 3);
    form->addWidget(edtAdultRate, r, 0);
    form->addWidget(edtChildRate, r, 2);
    ++r;
    form->addWidget(edtTotal, r, 0);

    auto* room = new QGroupBox(QStringLiteral("Room Details"));
    auto* roomForm = new QFormLayout(room);
    panels->addWidget(room, 2);
    edtRoomNo = named(new QLineEdit, "edtRoomNo");
    edtRoomNo->setReadOnly(true);
    lblRatesDesc = named(new QLabel, "lblRatesDesc");
    edtGuestName = named(new QLineEdit, "edtGuestName");
    edtGuestName->setMaxLength(60);
    cboRoomAllocGender = named(new QComboBox, "cboRoomAllocGender");
    cboRoomAllocGender->setEditable(true);
    cboRoomAllocGender->addItems({QStringLiteral("M"), QStringLiteral("F")});
    connect(cboRoomAllocGender->lineEdit(), &QLineEdit::editingFinished, this, &TfrmQuendleRoomAlloc::cboRoomAllocGenderExit);
    edtRoomAllocFloorNo = named(new QLineEdit, "edtRoomAllocFloorNo");
    edtRoomAllocBedType = named(new QLineEdit, "edtRoomAllocBedType");
    edtRoomAllocBedNo = named(new QLineEdit, "edtRoomAllocBedNo");
    for (QLineEdit* e : {edtRoomAllocFloorNo, edtRoomAllocBedType, edtRoomAllocBedNo})
        e->setReadOnly(true);
    roomForm->addRow(QStringLiteral("* Room No.:"), edtRoomNo);
    roomForm->addRow(QStringLiteral("* Rate Type Id.:"), lblRatesDesc);
    roomForm->addRow(QStringLiteral("* Guest Name:"), edtGuestName);
    roomForm->addRow(QStringLiteral("Gender:"), cboRoomAllocGender);
    roomForm->addRow(QStringLiteral("Floor:"), edtRoomAllocFloorNo);
    roomForm->addRow(QStringLiteral("Bed Type:"), edtRoomAllocBedType);
    roomForm->addRow(QStringLiteral("Bed No.:"), edtRoomAllocBedNo);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto button = [&](const char* name, const char* text) {
        auto* b = named(new QPushButton(QString::fromLatin1(text)), name);
        b->setAutoDefault(false); // Enter never presses a button the user did not choose
        buttons->addWidget(b);
        return b;
    };
    btnShow = button("btnShow", "&Show");
    btnShow->setToolTip(QStringLiteral("Calculate nights"));
    btnCalculate = button("btnCalculate", "Calculate");
    btnCalculate->hide();
    btnViewQuoteRoomAlloc = button("btnViewQuoteRoomAlloc", "View Quote");
    btnRoomAllocViewRoomDetails = button("btnRoomAllocViewRoomDetails", "Rooms");
    btnRoomAllocViewRoomDetails->setToolTip(QStringLiteral("View room details"));
    btnHelp = button("btnHelp", "Help");
    buttons->addStretch();
    btnSave = button("btnSave", "&Save");
    btnClose = button("btnClose", "&Close");
    connect(btnShow, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnShowClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowOwnedBy(frmRoomAllocHelp, this); });
    connect(btnCalculate, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnCalculateClick);
    connect(btnViewQuoteRoomAlloc, &QPushButton::clicked, this, &TfrmQuendleRoomAlloc::btnViewQuoteRoomAllocClick);
    connect(btnRoomAllocViewRoomDetails, &QPushButton::clicked, this, [] {
        if (frmRoomOverview)
            ShowModal(frmRoomOverview);
    });
}

void TfrmQuendleRoomAlloc::btnViewQuoteRoomAllocClick()
{
    if (lblQuotID->text().trimmed().isEmpty())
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
    if (row < Calendar.Occupancy().Rooms.size())
        AllocRecRoomNo = Calendar.Occupancy().Rooms[row].trimmed();
}

void TfrmQuendleRoomAlloc::popPrintAllocationClick()
{
    PrintWindowImage(this, QStringLiteral("RoomAllocation.pdf"));
}

void TfrmQuendleRoomAlloc::SearchforRates1Click()
{
    ShowGridFind(grdRoomAllocRates, this);
}

bool TfrmQuendleRoomAlloc::ratesReadable()
{
    return AmountsReadable({edtAdultRackRate, edtChildRackRate, edtAdultStoRate, edtChildSTORate});
}

void TfrmQuendleRoomAlloc::btnCalculateClick()
{
    if (!ratesReadable() || !ValidateRoomAllocation())
        return;
    setAllocRateKind();
    calcAllocTotal();
}

void TfrmQuendleRoomAlloc::calcAllocTotal()
{
    const int nights = dteArrivalDate->date().daysTo(dteDepartDate->date());
    edtTotalNights->setText(QString::number(nights));
    edtTotal->SetValue((edtAdultRate->Value() * edtAdult->text().toInt() + edtChildRate->Value() * edtChildren->text().toInt()) * nights);
}

void TfrmQuendleRoomAlloc::keyPressEvent(QKeyEvent* event)
{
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
    const QDate today = QDate::currentDate();
    const TfrmNewReservation* editor = frmNewReservation;
    const QDate resvArrive = editor ? editor->ResvArrivalDate : QDate();
    const QDate resvDepart = editor ? editor->ResvDepartureDate : QDate();
    for (QDateEdit* d : {dteArrivalDate, dteDepartDate}) {
        d->setReadOnly(false);
        d->setEnabled(true);
    }
    if (RoomAllocMode == QLatin1String("AddRoom")) {
        dteArrivalDate->setDate(!editorText("edtArriveDate").trimmed().isEmpty() && resvArrive.isValid() ? resvArrive : today);
        dteDepartDate->setDate(!editorText("edtDepartDate").trimmed().isEmpty() && resvDepart.isValid() ? resvDepart
                                                                                                          : today.addDays(1));
    } else {
        dteArrivalDate->setDate(resvArrive.isValid() ? resvArrive : today);
        dteDepartDate->setDate(resvDepart.isValid() ? resvDepart : today.addDays(1));
    }
    pgAllocRpoom->setCurrentIndex(0);
    cboRoomAllocGender->setCurrentText(QStringLiteral("M"));
    const QString quote = editorText("edtQuoteId").trimmed();
    lblQuotID->setText(quote);
    btnViewQuoteRoomAlloc->setEnabled(!quote.isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{edtAdult, edtChildren, edtAdultRackRate, edtChildRackRate, edtAdultStoRate,
                                                      edtChildSTORate, edtGuestName, edtTotal, grdRoomAllocRates, btnCalculate, btnShow})
        w->setEnabled(true);
    radUseRackRate->setVisible(true);
    radUseSTORate->setVisible(true);
    AllocRecResvNo = editorText("edtResNo").trimmed();
    const bool checkedIn = FormComboText(kResvForm, QStringLiteral("cboResStatus")).trimmed() == StatusCheckedIn;
    auto clearBeds = [this] {
        for (QLineEdit* e : {edtRoomAllocFloorNo, edtRoomAllocBedType, edtRoomAllocBedNo})
            e->clear();
    };
    if (RoomAllocMode == QLatin1String("AdjustRates")) {
        dteArrivalDate->setReadOnly(true);
        dteDepartDate->setReadOnly(true);
        btnShow->setEnabled(false);
        cboRoomAllocGender->setCurrentText(SelAllocGender);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation Change Rates - ") + AllocRecResvNo);
        clearBeds();
        AllocRecRoomNo = SelAllocRoomNoText;
        loadAllocRoomDetails();
    } else if (RoomAllocMode == QLatin1String("ChangePeriod")) {
        dteArrivalDate->setReadOnly(checkedIn);
        for (QWidget* w : std::initializer_list<QWidget*>{edtAdult, edtChildren, edtAdultRackRate, edtChildRackRate, edtAdultStoRate,
                                                          edtChildSTORate, edtGuestName, edtTotal, grdRoomAllocRates, btnCalculate})
            w->setEnabled(false);
        radUseRackRate->setVisible(false);
        radUseSTORate->setVisible(false);
        cboRoomAllocGender->setCurrentText(SelAllocGender);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation Change Booking Period - ") + AllocRecResvNo);
    } else {
        clearBeds();
        radUseRackRate->setChecked(true);
        RoomAllocatedOk = false;
        dteArrivalDate->setReadOnly(checkedIn);
        dteDepartDate->setReadOnly((checkedIn && dteDepartDate->date() < today) || ResvCheckedInWarned);
        setWindowTitle(QStringLiteral("Tolvane Room Allocation - ") + AllocRecResvNo);
    }
    lblRoomDetails->clear();
    btnShowClick();
    LoadRoomAllocRatesGrid();
}

void TfrmQuendleRoomAlloc::btnShowClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDate arrive = dteArrivalDate->date();
    const QDate depart = dteDepartDate->date();
    TOccupancyQuery ask;
    ask.First = arrive;
    ask.AllRooms = true;
    bool days = false;
    if (!(depart > arrive)) {
        QApplication::restoreOverrideCursor();
        MessageDlg(MsgDepartBeforeArrive, mtError, mbOK);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        edtTotalNights->setText(QStringLiteral("0"));
    } else if (arrive.daysTo(depart) > kOccupancyMaxNights) {
        QApplication::restoreOverrideCursor();
        MessageDlg(MsgRangeOver366Days, mtError, mbOK);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        edtTotalNights->setText(QStringLiteral("1"));
    } else {
        edtTotalNights->setText(QString::number(arrive.daysTo(depart)));
        ask.Nights = kOccupancyMaxNights;
        days = true;
    }
    TOccupancy occ = FetchOccupancy(QnDataMod->RoomsBookedQuery, ask, QStringLiteral("Problem while fetching Rooms booked records. Details: "));
    QApplication::restoreOverrideCursor();
    if (occ.Rooms.isEmpty())
        MessageDlg(QStringLiteral("Room set up is not complete, the availability cannot be displayed."), mtError, mbOK);
    Calendar.SetOccupancy(std::move(occ), days);
    grdRoomAlloc->setColumnWidth(0, 60);
}

bool TfrmQuendleRoomAlloc::freeRunOk(int row) const
{
    const QDate arrive = dteArrivalDate->date();
    const QDate depart = dteDepartDate->date();
    return row >= 0 && Calendar.DayColumns() >= arrive.daysTo(depart) && depart > arrive
           && Calendar.Occupancy().RunFree(row, arrive, depart);
}

int TfrmQuendleRoomAlloc::periodClashes() const
{
    const TOccupancy& occ = Calendar.Occupancy();
    TCustomADODataSet& rooms = QnDataMod->ADORoomAllocDataSet;
    if (!rooms.Active())
        return 0;
    int clashes = 0;
    for (int i = 0; i < rooms.RecordCount(); ++i)
        if (!occ.RunFree(occ.RoomRow(rooms.Value(i, 0).toString()), dteArrivalDate->date(), dteDepartDate->date(), AllocRecResvNo))
            ++clashes;
    return clashes;
}

void TfrmQuendleRoomAlloc::grdRoomAllocDblClickCell(int column, int row)
{
    selectedRow_ = -1;
    AllocRecRoomNo.clear();
    btnShowClick();
    const TOccupancy& occ = Calendar.Occupancy();
    if (row < 0 || row >= occ.Rooms.size())
        return;
    const QString roomNo = occ.Rooms[row];
    if (column == 0) {
        AllocRecRoomNo = SelectedRoomNo = roomNo;
        ReadRoomDetails();
        lblRoomDetails->setText(roomNo + QStringLiteral(": ") + CurRoomTypeDesc + QStringLiteral(">") + CurRoomDesc
                                + QStringLiteral(" - Sleeps: ") + QString::number(CurRoomSleeps));
        return;
    }
    if (column > Calendar.DayColumns())
        return;
    if (occ.At(row, column - 1)) {
        AllocRecRoomNo = roomNo;
        showRoomSummary(roomNo);
        return;
    }
    const bool addRoom = RoomAllocMode != QLatin1String("AdjustRates") && RoomAllocMode != QLatin1String("ChangePeriod");
    if (addRoom) {
        edtRoomNo->setText(roomNo);
        AllocRecRoomNo = roomNo;
    }
    selectedRow_ = row;
    if (freeRunOk(row)) {
        loadAllocRoomDetails();
        return;
    }
    if (addRoom) {
        MessageBox(this,
                   QStringLiteral("Room: ") + roomNo + QStringLiteral(" is not available ") + QStringLiteral("for the booking period: \r")
                       + ShortDateText(dteArrivalDate->date()) + QStringLiteral(" to ") + ShortDateText(dteDepartDate->date())
                       + QStringLiteral(" ") + QStringLiteral("\r")
                       + QStringLiteral("The room is either booked or the arrival date is in the past.\r")
                       + QStringLiteral("Correct the situation and retry."),
                   QStringLiteral("Room not available"), MB_OK | MB_ICONWARNING);
        edtRoomNo->clear();
    }
}

void TfrmQuendleRoomAlloc::loadAllocRoomDetails()
{
    if (AllocRecRoomNo.trimmed().isEmpty())
        return;
    SelectedRoomNo = AllocRecRoomNo.trimmed();
    CurRoomFloorNo.clear();
    CurRoomBedType.clear();
    CurRoomBedNo.clear();
    ReadRoomDetails();
    edtRoomAllocFloorNo->setText(CurRoomFloorNo);
    edtRoomAllocBedType->setText(CurRoomBedType);
    edtRoomAllocBedNo->setText(CurRoomBedNo);
}

void TfrmQuendleRoomAlloc::showRoomSummary(const QString& roomNo)
{
    if (!frmBookSummary)
        return;
    LoadRoomSummaryGrid();
    frmBookSummary->setWindowTitle(QStringLiteral("Booking Summary Room - ") + roomNo);
    ShowOwnedBy(frmBookSummary, this); // this form runs modally: a window of the main window would not answer
}

void TfrmQuendleRoomAlloc::grdRoomAllocRatesDblClickCell(int column, int row)
{
    if (column <= 0 || row <= 0)
        return;
    TDataGrid* g = grdRoomAllocRates;
    lblRatesDesc->setText(g->Value(1, row).toString().trimmed());
    edtAdultRackRate->SetValue(g->Value(3, row).toDouble());
    edtChildRackRate->SetValue(g->Value(4, row).toDouble());
    edtAdultStoRate->SetValue(g->Value(5, row).toDouble());
    edtChildSTORate->SetValue(g->Value(6, row).toDouble());
    radUseRackRate->setChecked(true);
    AllocRecAdultRateOrig = g->Value(3, row).toDouble();
    AllocRecChildRateOrig = g->Value(4, row).toDouble();
}

void TfrmQuendleRoomAlloc::cboRoomAllocGenderExit()
{
    const QString g = cboRoomAllocGender->currentText().trimmed().toUpper();
    cboRoomAllocGender->setCurrentText(g == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M"));
}

bool TfrmQuendleRoomAlloc::ValidateRoomAllocation()
{
    btnShowClick();
    if (!QnDataMod->ADORoomAllocDataSet.Active())
        LoadResvRoomAllocGrid();
    TAllocCheckInput in;
    in.Mode = RoomAllocMode;
    in.Arrival = dteArrivalDate->date();
    in.Departure = dteDepartDate->date();
    in.Today = QDate::currentDate();
    in.Adults = edtAdult->text().trimmed().toInt();
    in.Children = edtChildren->text().trimmed().toInt();
    in.RoomNo = edtRoomNo->text().trimmed();
    in.RateId = lblRatesDesc->text().trimmed();
    in.DayUse = FormChecked(kResvForm, QStringLiteral("chkDayUse"));
    in.ResvStatus = FormComboText(kResvForm, QStringLiteral("cboResStatus")).trimmed();
    in.CheckedInWarned = ResvCheckedInWarned;
    in.ClashCount = periodClashes();
    if (const auto failed = FirstFailedAllocCheck(in)) {
        MessageBox(this, failed->Text, failed->Caption, MB_OK | failed->Icon);
        if (auto* w = findChild<QWidget*>(failed->Control); w && !failed->Control.isEmpty())
            w->setFocus();
        return false;
    }
    if (edtGuestName->text().trimmed().isEmpty())
        edtGuestName->setText(editorText("edtGuestName"));
    return true;
}

void TfrmQuendleRoomAlloc::setAllocRateKind()
{
    if (radUseRackRate->isChecked()) {
        edtAdultRate->SetValue(edtAdultRackRate->Value());
        edtChildRate->SetValue(edtChildRackRate->Value());
        AllocRecRateInd = QStringLiteral("RACK");
    } else if (radUseSTORate->isChecked()) {
        edtAdultRate->SetValue(edtAdultStoRate->Value());
        edtChildRate->SetValue(edtChildSTORate->Value());
        AllocRecRateInd = QStringLiteral("STO");
    }
}

namespace {

void refreshEditorFooters()
{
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
    setAllocRateKind();
    if (RoomAllocMode == QLatin1String("AdjustRates")) {
        adjustRoomRates();
    } else if (RoomAllocMode == QLatin1String("ChangePeriod")) {
        changeBookingPeriod();
        btnShowClick();
    } else {
        btnShowClick();
        if (!freeRunOk(selectedRow_)) {
            btnShowClick();
            MessageBox(this, MsgRoomTakenByOther, QStringLiteral("Cannot allocate rooms"), MB_OK | MB_ICONINFORMATION);
        } else {
            allocateRoom();
            btnShowClick();
        }
    }
    refreshEditorFooters();
}

void TfrmQuendleRoomAlloc::SumRoomAllocTotals()
{
    AllocTotalAdults = AllocTotalChildren = 0;
    AllocAdultAmount = AllocChildAmount = 0;
    TCustomADODataSet& rooms = QnDataMod->ADORoomAllocDataSet;
    if (!rooms.Active())
        return;
    for (int i = 0; i < rooms.RecordCount(); ++i) {
        rooms.SetRecNo(i);
        const int adults = rooms.FieldByName(QStringLiteral("AllocNoAdults")).AsString().trimmed().toInt();
        const int children = rooms.FieldByName(QStringLiteral("AllocNoChild")).AsString().trimmed().toInt();
        AllocTotalAdults += adults;
        AllocTotalChildren += children;
        AllocAdultAmount += adults * rooms.FieldByName(QStringLiteral("AllocRateAdult")).Value.toDouble();
        AllocChildAmount += children * rooms.FieldByName(QStringLiteral("AllocRateChild")).Value.toDouble();
    }
}

void TfrmQuendleRoomAlloc::storePeriod()
{
    PeriodArrivalDate = dteArrivalDate->date();
    PeriodDepartDate = dteDepartDate->date();
    UpdateReservationPeriod();
    reloadEditor();
}

void TfrmQuendleRoomAlloc::allocateRoom()
{
    AllocRecBedType = edtRoomAllocBedType->text().trimmed();
    AllocRecBedNo = edtRoomAllocBedNo->text().trimmed();
    AllocRecFloorNo = edtRoomAllocFloorNo->text().trimmed();
    calcAllocTotal();
    InsertRoomAlloc();
    SumRoomAllocTotals();
    if (RoomAllocatedOk)
        storePeriod();
    ResetAllocEntryFields();
}

void TfrmQuendleRoomAlloc::adjustRoomRates()
{
    UpdateRoomAlloc();
    SumRoomAllocTotals();
    if (RoomAllocUpdatedOk)
        storePeriod();
    ResetAllocEntryFields();
    accept();
}

void TfrmQuendleRoomAlloc::changeBookingPeriod()
{
    SumRoomAllocTotals();
    AuditRoomNo = SelAllocRoomNo;
    AuditTxnDesc = QStringLiteral("Changed booking period");
    storePeriod();
    ResetAllocEntryFields();
}

void TfrmQuendleRoomAlloc::ResetAllocEntryFields()
{
    for (TMoneyEdit* m : {edtAdultRate, edtChildRate, edtAdultRackRate, edtChildRackRate, edtAdultStoRate, edtChildSTORate, edtTotal})
        m->SetValue(0);
    edtAdult->setText(QStringLiteral("0"));
    edtChildren->setText(QStringLiteral("0"));
    edtRoomNo->clear();
    lblRatesDesc->clear();
    for (QLineEdit* e : {edtRoomAllocFloorNo, edtRoomAllocBedType, edtRoomAllocBedNo})
        e->clear();
}

void TfrmQuendleRoomAlloc::btnCloseClick()
{
    if (frmBookSummary)
        frmBookSummary->close();
    accept();
    ResetAllocEntryFields();
}
