/*
 * Runs the invoice of a reservation: it creates or loads the bill and leads the clerk through
 * charges, payments, splits, printing, check-out and cancelling. FormShow chooses the path by
 * CurrentView; both paths read guest, reservation, address, rooms and payment details in that
 * order, since later steps use the buffers and labels that earlier ones filled. InvoiceBillNo is
 * the bill of this form, while CurBillNo and SelectedBillNo are shared with the dialogs it opens
 * and are set again from it before use. setEditing closes the posting controls when the bill is
 * not open.
 */
#include "CreateBill.h"
#include "ui_CreateBill.h"

#include "BillAddItems.h"
#include "BillForms.h"
#include "BillHeaders.h"
#include "BillLines.h"
#include "BillPage.h"
#include "BillRemoveItems.h"
#include "CalcOrv.h"
#include "CardCipher.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DocumentText.h"
#include "EnterPayment.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FinalizeResvBill.h"
#include "FreePos.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "Guests.h"
#include "CanvasDocument.h"
#include "DocumentFields.h"
#include "InvoiceBooking.h"
#include "InvoicePrint.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "PosPage.h"
#include "PosPosting.h"
#include "MoneyEdit.h"
#include "PayMethod.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "RecordReaders.h"
#include "Reservations.h"
#include "RoomAllocation.h"
#include "SplitBill.h"
#include "StatusLine.h"
#include "DeskClock.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <utility>

TFormSlot<TfrmCreateBill> frmCreateBill("frmCreateBill");

using namespace BillForms;

namespace {

// Used in two places: a right click beside the split bills' rows, and the edit action with no bill
// picked.
const QString kNoSplitPicked = QStringLiteral("No Bill was selected for editing.\rRight Click on the Grid to select a bill to edit.");

} // namespace

TfrmCreateBill::TfrmCreateBill(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmCreateBill>())
{
    ui->setupUi(this);

    payments_ = new TBillPaymentBox(QStringLiteral("pnlBillPayments"), QStringLiteral("lblExpDate"), this);
    ui->layMain->insertWidget(1, payments_);

    TBillPageKind pageKind;
    pageKind.PageName = QStringLiteral("tabBillDetails");
    pageKind.LinesName = QStringLiteral("grdBillLines");
    pageKind.MenuName = QStringLiteral("popCreateBill");
    pageKind.DayUseName = QStringLiteral("chkBillDayUseInd");
    pageKind.PrintCaption = QStringLiteral("Pr&int Invoice");
    pageKind.NoCurrencyText = QStringLiteral("N/A");
    pageKind.ClerkBox = true;
    // One width for each shown column of TBillPage::LayOutLines, in the same order.
    pageKind.Widths = {80, 100, 268, 30, 120, 100, 50, 100, 100};
    invoicePage_ = new TBillPage(pageKind, ui->pgcBill);
    ui->pgcBill->insertTab(0, invoicePage_, QStringLiteral("Invoice"));
    auto* printSummary = invoicePage_->Menu->addAction(QStringLiteral("&Print Bill Summary"));
    printSummary->setObjectName(QStringLiteral("PrintBillSummary1"));

    TPosPageKind posKind;
    posKind.AlertText = QStringLiteral("ACTION REQUIRED\r\rThere are freePOS Items to be charged.");
    posKind.NoTaxKeysText = QStringLiteral("The Tax Keys are not setup.\rUse the option in Configure.");
    posKind.LoadGrid = [] { return LoadInvoicePosGrid(); };
    posKind.CheckUser = [this] { return CheckInvoiceUserId(); };
    // Runs after a posting from the POS page: the lines are read again first, then the totals
    // shown with them.
    posKind.AfterPosting = [this] {
        RefreshInvoiceLines();
        LoadInvoiceChargeTotals();
    };
    posPage_ = new TPosPostingPage(posKind, ui->pgcBill);
    posPage_->setObjectName(QStringLiteral("tabBillFreepos"));
    ui->pgcBill->insertTab(1, posPage_, QStringLiteral("FreePOS Transactions"));
    ui->pgcBill->setCurrentIndex(0);
    // The pages come into Tab's way after the frame's widgets: the grids and buttons that follow
    // them on the form follow them in Tab's way too.
    TabChain({LastTabStopOf(posPage_), ui->grdGroupList, ui->grdSplitBill, ui->btnCalciulator, ui->btnViewFreePosMain, ui->btnClose,
              ui->edtBillBal});

    auto* groupMenu = new QMenu(this);
    groupMenu->setObjectName(QStringLiteral("popGroupList"));
    // Kept as a member because setEditing has to close it together with the buttons.
    createSplitBill_ = groupMenu->addAction(QStringLiteral("Create a Split Invoice"));
    createSplitBill_->setObjectName(QStringLiteral("CreateSplitBill1"));
    auto* printGroupList = groupMenu->addAction(QStringLiteral("&Print Group List"));
    printGroupList->setObjectName(QStringLiteral("PrintGroupList1"));
    ui->grdGroupList->SetPopupMenu(groupMenu);
    auto* splitMenu = new QMenu(this);
    splitMenu->setObjectName(QStringLiteral("popMenuEditsplitBill"));
    auto* editSplitBill = splitMenu->addAction(QStringLiteral("Edit Split Invoice"));
    editSplitBill->setObjectName(QStringLiteral("popEditSplitBill"));
    ui->grdSplitBill->SetPopupMenu(splitMenu);

    layOutGrids();

    connect(invoicePage_->AddItem, &QPushButton::clicked, this, &TfrmCreateBill::AddItemClick);
    connect(invoicePage_->AddItemAction, &QAction::triggered, this, &TfrmCreateBill::AddItemClick);
    // One action, two ways: a policy that closes the button closes the grid's pop-up item too.
    LinkPolicy({invoicePage_->AddItem, invoicePage_->AddItemAction});
    connect(invoicePage_->RemoveItemAction, &QAction::triggered, this, &TfrmCreateBill::RemoveItemClick);
    connect(invoicePage_->Lines, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdBillLinesRightClick);
    connect(invoicePage_->CheckOut, &QPushButton::clicked, this, &TfrmCreateBill::btnCheckOutClick);
    connect(invoicePage_->Cancel, &QPushButton::clicked, this, &TfrmCreateBill::btnCancelClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(invoicePage_->Print, &QPushButton::clicked, this, &TfrmCreateBill::btnPrintClick);
    connect(printSummary, &QAction::triggered, this, [this] {
        PrintGrid(*invoicePage_->Lines, {QStringLiteral("Bill Summary - ") + InvoiceBillNo}, this, QStringLiteral("prdPrintBillLines"));
    });
    connect(printGroupList, &QAction::triggered, this, [this] {
        PrintGrid(*ui->grdGroupList,
                  {ui->lblResNoV->text() + QStringLiteral("  Group Booking Accommodation Summary"),
                   QStringLiteral("Arrival: ") + ui->lblDurationFromV->text() + QStringLiteral(" Departure: ") + ui->lblDurationToV->text(),
                   QStringLiteral("Reservation Date: ") + InvoiceResvDate},
                  this, QStringLiteral("prdPrintGroupList"));
    });
    // clicked arrives after the box has changed, so for a day-use booking the tick is put straight
    // back. For other bookings the clerk's choice stands.
    connect(invoicePage_->DayUse, &QCheckBox::clicked, this, [this] {
        if (InvoiceDayUseInd == QLatin1String("Y"))
            invoicePage_->DayUse->setChecked(true);
    });
    connect(invoicePage_->Payment, &QPushButton::clicked, this, &TfrmCreateBill::PaymentClick);
    connect(ui->btnCalciulator, &QPushButton::clicked, this, [] { ShowCalculator(); });
    connect(ui->btnViewFreePosMain, &QPushButton::clicked, this, [] { ShowModal(frmFreePos); });
    connect(ui->grdGroupList, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdGroupListRightClick);
    connect(ui->grdSplitBill, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdSplitBillRightClick);
    connect(createSplitBill_, &QAction::triggered, this, &TfrmCreateBill::CreateSplitBillClick);
    connect(editSplitBill, &QAction::triggered, this, &TfrmCreateBill::EditSplitBillClick);
}

TfrmCreateBill::~TfrmCreateBill() = default;

// Called at construction and again from loadGrids, because the price heading depends on the tax
// rule as it is at that time.
void TfrmCreateBill::layOutGrids()
{
    invoicePage_->LayOutLines();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    invoicePage_->Lines->SetShowSelection(true);
    ui->grdGroupList->SetColumns({{QStringLiteral("AllocRoomNo"), QStringLiteral("Room #"), left, 100},
                              {QStringLiteral("AllocGuestName"), QStringLiteral("Guest Name"), left, 390},
                              {QStringLiteral("AllocNoAdults"), QStringLiteral("Adults"), centre, 45},
                              {QStringLiteral("AllocRateAdult"), QStringLiteral("Adult Rate"), right, 120, 2},
                              {QStringLiteral("AllocNoChild"), QStringLiteral("Child"), centre, 45},
                              {QStringLiteral("AllocRateChild"), QStringLiteral("Child Rate"), right, 120, 2},
                              {QStringLiteral("AllocRateIDFK"), QStringLiteral("Rate Type"), left, 120}});
    ui->grdGroupList->SetFooters({{QStringLiteral("AllocNoAdults")}, {QStringLiteral("AllocRateAdult")}, {QStringLiteral("AllocNoChild")},
                                  {QStringLiteral("AllocRateChild")}});
    // The right-click handlers read BillNo, BillGuestNoFK and BillRoomNo from this grid by field
    // name, so these columns must keep their names.
    ui->grdSplitBill->SetColumns({{QStringLiteral("BillNo"), QStringLiteral("Invoice #"), left, 80},
                              {QStringLiteral("BillDate"), QStringLiteral("Date"), left, 80},
                              {QStringLiteral("BillGuestNoFK"), QStringLiteral("Guest #"), left, 80},
                              {QStringLiteral("BillGuestName"), QStringLiteral("Name"), left, 390},
                              {QStringLiteral("BillTotal"), QStringLiteral("Amount"), right, 90, 2},
                              {QStringLiteral("BillStatus"), QStringLiteral("Status"), left, 165},
                              {QStringLiteral("BillRoomNo"), QStringLiteral("Room #"), left, 100},
                              {QStringLiteral("BillSplitFlag"), QStringLiteral("Split"), centre, 40}});
    ui->grdSplitBill->SetFooters({{QStringLiteral("BillTotal")}});
}

// The loaders take no arguments: callers set the shared bill and reservation numbers first, or
// empty the bill numbers to clear the grids.
void TfrmCreateBill::loadGrids()
{
    layOutGrids();
    LoadBillLinesGrid();
    LoadBillRoomListGrid();
    LoadSplitBillGrid();
}

void TfrmCreateBill::FormShow()
{
    invoicePage_->UserId->clear();
    invoicePage_->ServiceCharge->SetValue(0);
    ui->pgcBill->setCurrentIndex(0);
    ui->lblCancReaV->clear();
    // The form is reused between showings. Without this, Remove Item could act on a line picked in
    // the invoice shown before.
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (CurrentView == NavCreateBill) {
        setWindowTitle(QStringLiteral("New Bill"));
        EnableInvoiceEditing();
        CreateInvoice();
    } else if (CurrentView == NavChangeAndCheckOut || CurrentView == NavManageReservations) {
        // Takes the caption and empties it in one step, so it serves a single showing and the next
        // one falls back to the default title.
        const QString asked = std::exchange(OpenedCaption, QString());
        setWindowTitle(asked.isEmpty() ? QStringLiteral("Change and CheckOut") : asked);
        // A first setting from the status of the bill picked in the list. LoadInvoice corrects it
        // once the stored header has been read.
        setEditing(SelectedBillStatus != StatusPaid && SelectedBillStatus != StatusCancelled);
        LoadInvoice();
    }
}

// Books a new invoice for the selected reservation. The reads come first because the booking takes
// its data from the buffers they fill; nothing is booked when the reservation cannot be read.
void TfrmCreateBill::CreateInvoice()
{
    ui->lblStatusV->setText(StatusOpen);
    ui->lblDateTimeV->setText(ShortDateText(DeskToday()));
    LoadInvoiceGuest();
    // A reservation not read is not booked: its buffers are empty, not the last reservation's.
    if (!LoadInvoiceReservation()) {
        showNoInvoice();
        return;
    }
    FillInvoiceAddress();
    LoadInvoiceRooms();
    LoadInvoicePaymentDetails();
    // Has to come before the booking, which takes no arguments and would otherwise find the header
    // buffers of an earlier bill.
    PrepareInvoiceHeader();
    // Marking the reservation billed, the header, the stay and the open payments: one unit.
    AutoBookReservationCharges();
    // The outcome of the booking. On failure the guest and reservation stay on the screen, and
    // only the bill's number, lines and sums are cleared.
    if (!BillCreatedOk) {
        showNoBill();
        return;
    }
    ui->lblBillNoV->setText(SelectedBillNo);
    // SelectedBillNo now holds the new bill. It is copied before the grids load, because the
    // dialogs opened later may change the shared numbers.
    CurBillNo = SelectedBillNo;
    InvoiceBillNo = SelectedBillNo;
    loadGrids();
    LoadInvoiceChargeTotals();
    // Overwrites the currency amounts that LoadInvoiceChargeTotals has just shown. A stay of
    // 300.00 at a rate of 0.5 shows 150.00.
    if (InvoiceCurrInd == QLatin1String("Y")) {
        // Right after the booking the box shows the stay's tax and total.
        invoicePage_->ForexTax->SetValue(RoundMoney(LineTaxAmount * InvoiceCurrRate));
        invoicePage_->ForexTotal->SetValue(RoundMoney(ResvTotalForBill * InvoiceCurrRate));
    }
    LoadInvoicePosTab();
}

// Reads the reservation number and the status from their labels, so both must be filled before
// this is called.
void TfrmCreateBill::LoadInvoicePosTab()
{
    CurBillNo = InvoiceBillNo;
    CurBillResvNo = ui->lblResNoV->text().trimmed();
    posPage_->Load(UsePosInterface, ui->pgcBill, ui->pgcBill->widget(0), ui->btnViewFreePosMain);
    // Comes after Load, so that for a paid or cancelled bill the closed state is the last one set
    // on the posting controls.
    if (ui->lblStatusV->text() == StatusPaid || ui->lblStatusV->text() == StatusCancelled)
        DisableInvoiceEditing();
}

// Shows an existing bill. For a split bill it changes over to the main invoice partway through, so
// the header and the totals are read a second time.
void TfrmCreateBill::LoadInvoice()
{
    LoadInvoiceGuest();
    // Comes before the reservation because LoadInvoiceReservation shows the currency amounts,
    // which are worked out from these totals.
    LoadInvoiceChargeTotals();
    if (!LoadInvoiceReservation()) {
        showNoInvoice();
        return;
    }
    FillInvoiceAddress();
    LoadInvoiceRooms();
    LoadInvoicePaymentDetails();
    bool read = ReadReservationBillHeader();
    // CurBillSplitFlagRead comes from the header just read, so the choice cannot be made earlier.
    if (CurBillSplitFlagRead != QLatin1String("Y")) {
        InvoiceBillNo = CurBillNo;
    } else {
        // A split bill picked in the explorer shows its main invoice.
        SelectedBillNo = CurBillCrossRefRead;
        // If split bill 105 refers to invoice 100, SelectedBillNo and InvoiceBillNo both become
        // 100, and the totals and the header are then read for 100.
        InvoiceBillNo = CurBillCrossRefRead;
        LoadInvoiceChargeTotals();
        read = ReadReservationBillHeader();
        // The main invoice can be open while the split bill picked is not, or the other way round,
        // so the setting made in FormShow is replaced.
        setEditing(CurBillStatus == StatusOpen);
    }
    // An invoice whose header was not read shows its buffers empty and is neither changed nor stored.
    if (!read)
        InvoiceBillNo.clear();
    // Whatever is not open is closed for editing, an empty status included.
    if (CurBillStatus != StatusOpen)
        setEditing(false);
    // The labels are filled before LoadInvoicePosTab, which decides by the status label.
    ui->lblBillNoV->setText(CurBillNo);
    ui->lblStatusV->setText(CurBillStatus);
    ui->lblDateTimeV->setText(CurBillDate);
    ui->lblCancReaV->setText(CurBillCancRea);
    loadGrids();
    LoadInvoicePosTab();
    // An unread header leaves a status that LoadInvoicePosTab does not take for paid or cancelled,
    // so editing is closed once more after it.
    if (!read)
        setEditing(false);
}

void TfrmCreateBill::LoadInvoiceGuest()
{
    // A guest not read leaves none, not the last invoice's, on this one and its print.
    ui->lblGuestNoV->clear();
    for (QString* buffer : {&CurBillGuestNo, &CurBillAccountNo, &guestTitle_, &guestFirst_, &guestSurname_, &guestAdd1_, &guestAdd2_,
                            &guestCity_, &guestState_, &guestCountry_, &guestPostCode_, &guestTaxNo_, &AuditGuestName})
        buffer->clear();
    // With a failed read the fields stay empty as just cleared, and the caller goes on without a
    // guest.
    if (!FetchGuest())
        return;
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    if (RecordFound(q, QStringLiteral("Guest ") + SelectedGuestNo.trimmed(), {{QStringLiteral("guest"), SelectedGuestNo}})) {
        ui->lblGuestNoV->setText(FieldText(q, "GuestNo"));
        // The guest number and account go to shared buffers for the bill header; the name and
        // address stay in members for the address box and the print.
        CurBillGuestNo = FieldText(q, "GuestNo");
        CurBillAccountNo = FieldText(q, "GuestAccNo");
        guestTitle_ = FieldText(q, "GuestTitleDesc");
        guestFirst_ = FieldText(q, "GuestFirstName");
        guestSurname_ = FieldText(q, "GuestSurname");
        guestAdd1_ = FieldText(q, "GuestAdd1");
        guestAdd2_ = FieldText(q, "GuestAdd2");
        guestCity_ = FieldText(q, "GuestCity");
        guestState_ = FieldText(q, "GuestState");
        guestCountry_ = FieldText(q, "GuestCountry");
        guestPostCode_ = FieldText(q, "GuestPostCode");
        guestTaxNo_ = FieldText(q, "GuestTaxNo");
        AuditGuestName = guestSurname_;
    }
    q.Close();
}

// Fills the reservation's labels and buffers, then its deposit, currency and bill-to address.
// False means that the reservation was not read; the fields are then empty, and both callers show
// no invoice.
bool TfrmCreateBill::LoadInvoiceReservation()
{
    clearInvoiceReservation();
    if (!FetchReservation())
        return false;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    if (!RecordFound(q, QStringLiteral("Reservation ") + SelectedResvNo.trimmed(), {{QStringLiteral("reservation"), SelectedResvNo}}))
        return false;
    const QString no = FieldText(q, "ResvNo");
    ui->lblResNoV->setText(no);
    BillResvNo = no;
    CurBillResvNo = no;
    InvoiceResvDate = ShortDateText(q.FieldByName(QStringLiteral("ResvDate")).AsDateTime().date());
    ui->lblResvDateV->setText(InvoiceResvDate);
    InvoiceArrivalText = ShortDateText(q.FieldByName(QStringLiteral("ResvDateArrive")).AsDateTime().date());
    InvoiceDepartText = ShortDateText(q.FieldByName(QStringLiteral("ResvDateDepart")).AsDateTime().date());
    ui->lblDurationFromV->setText(InvoiceArrivalText);
    ui->lblDurationToV->setText(InvoiceDepartText);
    InvoiceDepartDate = q.FieldByName(QStringLiteral("ResvDateDepart")).AsDateTime().date();
    InvoiceArriveDate = q.FieldByName(QStringLiteral("ResvDateArrive")).AsDateTime().date();
    InvoiceTotalNights = q.FieldByName(QStringLiteral("ResvTotalNights")).AsInteger();
    InvoiceResvStatus = FieldText(q, "ResvStatus");
    InvoiceCurrInd = FieldText(q, "ResvCurrInd");
    SelectedForexId = FieldText(q, "ResvCurrencyIdFK");
    InvoiceCurrRate = q.FieldByName(QStringLiteral("ResvCurrencyRate")).AsFloat();
    InvoiceDayUseInd = FieldText(q, "ResvDayUseInd");
    invoicePage_->DayUse->setChecked(InvoiceDayUseInd == QLatin1String("Y"));
    InvoiceBillToInd = FieldText(q, "ResvBillAddressInd");
    ui->lblBillSentToV->setText(InvoiceBillToInd);
    InvoiceAgentId = FieldText(q, "ResvAgentIdFK");
    // Two adults and one child are shown as 3 persons.
    ui->lblPersonsV->setText(QString::number(q.FieldByName(QStringLiteral("ResvAdults")).AsInteger() +
                                         q.FieldByName(QStringLiteral("ResvChild")).AsInteger()));
    ResvTotalForBill = q.FieldByName(QStringLiteral("ResvTotal")).AsFloat();
    ui->edtResvTotal->SetValue(ResvTotalForBill);
    // Kept apart from the deposit shown, because showDepositPaid adds the deposits paid to it each
    // time it runs.
    typedDeposit_ = q.FieldByName(QStringLiteral("ResvDeposit")).AsFloat();
    // These two are shared with the Add Items dialog, which replaces them as soon as an item is
    // picked there. They describe the reservation's own service and tax only until then.
    LineTaxId = FieldText(q, "ResvTaxKeyIdFK");
    SelectedServGuid = FieldText(q, "ResvServIdFK");
    // Closed before the next reads: LoadInvoicePaymentDetails uses the same query object for its
    // own data.
    q.Close();
    showDepositPaid();
    if (InvoiceCurrInd == QLatin1String("Y")) {
        // Depends on SelectedForexId set above. The sign is copied to a member because
        // CurForexSign is shared and may change while the invoice is open.
        ReadCurrency();
        forexSign_ = CurForexSign;
        ShowInvoiceForexTotals();
    }
    if (InvoiceBillToInd == QLatin1String("A")) {
        // ReadTravAgent takes the agent from CurTaGuid and answers in the CurTa globals. They are
        // copied to members, so that an agent read elsewhere does not change this invoice's
        // address.
        CurTaGuid = InvoiceAgentId;
        ReadTravAgent();
        taName_ = CurTaName;
        taAdd1_ = CurTaAdd1;
        taAdd2_ = CurTaAdd2;
        taCity_ = CurTaCity;
        taCounty_ = CurTaCounty;
        taCountry_ = CurTaCountry;
        taPostCode_ = CurTaPostCode;
        taVatNo_ = CurTaVatNo;
        ui->lblBillVATNoV->setText(QStringLiteral("VAT/Tax No.: ") + taVatNo_);
    } else if (InvoiceBillToInd == QLatin1String("G")) {
        ui->lblBillVATNoV->setText(QStringLiteral("VAT/Tax No.: ") + guestTaxNo_);
    }
    return true;
}

// Empties what LoadInvoiceReservation fills. A field added there belongs here as well, or a failed
// read would leave the last reservation's value on the invoice.
void TfrmCreateBill::clearInvoiceReservation()
{
    for (QLabel* label : {ui->lblResNoV, ui->lblResvDateV, ui->lblDurationFromV, ui->lblDurationToV, ui->lblBillSentToV, ui->lblPersonsV,
                          ui->lblBillVATNoV})
        label->clear();
    for (QString* buffer : {&BillResvNo, &CurBillResvNo, &InvoiceResvDate, &InvoiceArrivalText, &InvoiceDepartText, &InvoiceResvStatus,
                            &InvoiceCurrInd, &SelectedForexId, &InvoiceDayUseInd, &InvoiceBillToInd, &InvoiceAgentId, &LineTaxId,
                            &SelectedServGuid, &forexSign_, &taName_, &taAdd1_, &taAdd2_, &taCity_, &taCounty_, &taCountry_,
                            &taPostCode_, &taVatNo_})
        buffer->clear();
    InvoiceDepartDate = InvoiceArriveDate = QDate();
    InvoiceTotalNights = 0;
    InvoiceCurrRate = ResvTotalForBill = typedDeposit_ = 0;
    invoicePage_->DayUse->setChecked(false);
    ui->edtResvTotal->SetValue(0);
    ui->edtDeposit->SetValue(0);
    invoicePage_->ClearCurrency();
}

// Completes the clearing when the reservation was not read: clearInvoiceReservation has emptied
// its own fields, this takes the address, room, status and payment details, and showNoBill takes
// the bill.
void TfrmCreateBill::showNoInvoice()
{
    ui->memNameAddress->clear();
    for (QLabel* label : {ui->lblRoomNumberV, ui->lblStatusV, ui->lblDateTimeV, ui->lblCancReaV})
        label->clear();
    AuditRoomNo.clear();
    payments_->Clear();
    showNoBill();
}

// Also used alone after a failed booking, when the reservation's details may stay on the screen.
void TfrmCreateBill::showNoBill()
{
    ui->lblBillNoV->clear();
    // The empty number also keeps saveTotals from storing sums when the form closes.
    InvoiceBillNo.clear();
    CurBillNo.clear();
    // The grids are read again for no bill: the last invoice's lines go with it.
    SelectedBillNo.clear();
    loadGrids();
    invoicePage_->ServiceCharge->SetValue(0);
    InvoiceChargesTax = 0;
    DisableInvoiceEditing();
}

// "A" takes the agent's address, "G" or an empty value the guest's; any other value leaves the box
// empty. InvoicePrintForm later splits this same text into the printed lines.
void TfrmCreateBill::FillInvoiceAddress()
{
    QString text;
    if (InvoiceBillToInd == QLatin1String("A"))
        text = BillAddressText(taName_, taAdd1_, taAdd2_, taPostCode_, taCity_, taCounty_, taCountry_);
    else if (InvoiceBillToInd.isEmpty() || InvoiceBillToInd == QLatin1String("G"))
        text = BillAddressText(guestTitle_ + QLatin1Char(' ') + guestFirst_ + QLatin1Char(' ') + guestSurname_, guestAdd1_, guestAdd2_,
                               guestPostCode_, guestCity_, guestState_, guestCountry_);
    ui->memNameAddress->setPlainText(text);
}

void TfrmCreateBill::LoadInvoiceRooms()
{
    // A failed read leaves the query closed: no rooms.
    FetchResvRoomsForBill();
    TCustomADODataSet& q = QnDataMod->RoomsBookedQuery;
    // A group has several rooms, but the label and AuditRoomNo take just the first one read. The
    // whole list is in the group grid.
    const QString room = q.Eof() ? QString() : FieldText(q, "AllocRoomNo");
    q.Close();
    ui->lblRoomNumberV->setText(room);
    AuditRoomNo = room;
}

void TfrmCreateBill::LoadInvoicePaymentDetails()
{
    payments_->Clear();
    if (!FetchReservationPayment())
        return;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    if (!q.Eof()) {
        payments_->Method->setText(FieldText(q, "PayMethodDesc"));
        SelectedCardTypeId = FieldText(q, "ResvCardTypeIdFK");
        // The stored form is turned back into the card number before masking. What the label holds
        // is masked already, and the print takes it from there.
        const QString stored = FieldText(q, "ResvCreditCardNo");
        // Shown masked to its last four digits.
        payments_->CardNo->setText(stored.isEmpty() ? QString() : MaskCardNumber(CardNumberFromStorage(stored)));
        payments_->Comments->setText(FieldText(q, "ResvPayComments"));
        // Without a card type the expiry stays empty, even if the record holds a date.
        if (!SelectedCardTypeId.isEmpty())
            payments_->Expiry->setText(q.FieldByName(QStringLiteral("ResvExpDate")).AsDateTime().date().toString(QStringLiteral("MM/yyyy")));
    }
    q.Close();
    // Runs after ResvQuery is closed, with a query of its own. A type without a record shows no
    // description.
    if (!SelectedCardTypeId.isEmpty()) {
        FetchCardTypeDesc();
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        payments_->CardType->setText(c.Eof() ? QString() : FieldText(c, "CardTypeDesc"));
        c.Close();
    }
}

// Empties the shared header buffers, so that the address, card details or cancel reason of a bill
// handled earlier do not get into the new header. Only the guest's name is taken over here.
void TfrmCreateBill::PrepareInvoiceHeader()
{
    CurBillGuestName = guestFirst_ + QLatin1Char(' ') + guestSurname_;
    for (QString* s : {&CurBillAdd1, &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillPayMethod,
                       &CurBillCardType, &CurBillCreditCardNo, &CurBillCCV, &CurBillSplitFlag, &CurBillCancRea, &CurBillPayComments})
        s->clear();
    // Today's date replaces whatever expiry an earlier bill left in this buffer.
    CurBillCardExpDate = DeskToday();
    CurBillType = QStringLiteral("RSV");
}

void TfrmCreateBill::LoadInvoiceChargeTotals()
{
    // Both sums are zeroed first, so that a failed read shows 0.00 and not the charges of another
    // bill.
    invoicePage_->ServiceCharge->SetValue(0);
    InvoiceChargesTax = 0;
    if (SumBillCharges()) {
        TCustomADODataSet& q = QnDataMod->QNQuery;
        if (!q.Eof()) {
            ShowStatusSimple(QStringLiteral("Service charges fetched."));
            invoicePage_->ServiceCharge->SetValue(q.FieldByName(QStringLiteral("TotServiceCharge")).AsFloat());
            InvoiceChargesTax = q.FieldByName(QStringLiteral("TotServiceChargeTax")).AsFloat();
        }
        q.Close();
    }
    // The currency boxes always follow the totals they are taken of (a split bill's totals read
    // first, then its main invoice's, included).
    if (InvoiceCurrInd == QLatin1String("Y"))
        ShowInvoiceForexTotals();
}

// Passes on the tax only; the page takes the total from its ServiceCharge box. Both must be up to
// date before this is called.
void TfrmCreateBill::ShowInvoiceForexTotals()
{
    invoicePage_->ShowCurrency(forexSign_, InvoiceCurrRate, InvoiceChargesTax);
}

// Reads the lines again after a posting. It leaves the charge totals alone, so its callers follow
// it with LoadInvoiceChargeTotals.
void TfrmCreateBill::RefreshInvoiceLines()
{
    // The dialog just used may have left another bill here.
    SelectedBillNo = InvoiceBillNo;
    invoicePage_->LayOutLines(); // the price heading follows the tax rule as the print reads it
    LoadBillLinesGrid();
    // ValidateCheckOut shows the balance from this footer, so it has to follow the lines just
    // read.
    invoicePage_->Lines->RecalcFooters();
}

// The one switch for the controls that change the bill. Print and Close are not in it, so a paid
// or cancelled invoice can still be printed and left.
void TfrmCreateBill::setEditing(bool on)
{
    for (QAction* a : {invoicePage_->AddItemAction, invoicePage_->RemoveItemAction, createSplitBill_})
        a->setEnabled(on);
    for (QPushButton* b : {invoicePage_->AddItem, invoicePage_->Payment, invoicePage_->Cancel, invoicePage_->CheckOut})
        b->setEnabled(on);
    posPage_->SetPostingEnabled(on);
}

void TfrmCreateBill::EnableInvoiceEditing()
{
    setEditing(true);
}

void TfrmCreateBill::DisableInvoiceEditing()
{
    setEditing(false);
}

bool TfrmCreateBill::CheckInvoiceUserId()
{
    return CheckClerk(invoicePage_->UserId);
}

void TfrmCreateBill::AddItemClick()
{
    if (!CheckInvoiceUserId())
        return;
    // The dialog posts on CurBillNo, which another form may have changed since the invoice was
    // loaded.
    CurBillNo = InvoiceBillNo;
    BillCallerTag.clear();
    // Set before each showing because the dialog is shared and calls back whoever opened it. The
    // lines follow each posting while it is open; the totals are read once, after it closes.
    frmBillAddItems->AfterPost = [this] { RefreshInvoiceLines(); };
    ShowModal(frmBillAddItems);
    LoadInvoiceChargeTotals();
}

void TfrmCreateBill::PaymentClick()
{
    if (!CheckInvoiceUserId())
        return;
    CurBillNo = InvoiceBillNo;
    // The payment form takes its inputs from globals. The status below is copied from this form's
    // member to the global of the same name, which is why one side carries the :: prefix.
    PaymentFormUserId = invoicePage_->UserId->text().trimmed();
    ::InvoiceResvStatus = InvoiceResvStatus;
    BillCallerTag.clear();
    ShowModal(frmEnterPayment);
    // The payment line changed the bill's sums: the lines and totals are read again.
    RefreshInvoiceLines();
    LoadInvoiceChargeTotals();
    // A payment can also be a deposit of the reservation, so that box is worked out again too.
    showDepositPaid();
}

// Shows the deposit noted on the reservation plus those paid: 100.00 noted and 50.00 paid show
// 150.00. ResvDepositsPaid is zeroed first, so without a reservation number only the noted part
// counts.
void TfrmCreateBill::showDepositPaid()
{
    const QString resvNo = ui->lblResNoV->text().trimmed();
    ResvDepositsPaid = 0;
    if (!resvNo.isEmpty()) {
        SelectedResvNo = resvNo;
        SumResvDeposits();
    }
    ui->edtDeposit->SetValue(RoundMoney(typedDeposit_ + ResvDepositsPaid));
}

void TfrmCreateBill::RemoveItemClick()
{
    if (!CheckInvoiceUserId())
        return;
    // The line comes from a right click on a data row; a click beside the rows has cleared it.
    if (SelBillLineId.isEmpty()) {
        MessageDlg(QStringLiteral("No Bill Line was selected for removal."), mtInformation, mbOK);
        return;
    }
    CurBillNo = InvoiceBillNo;
    BillCallerTag.clear();
    // Replaces the callback of the form that used the shared dialog before, so that this invoice's
    // lines are read again.
    frmBillRemoveItems->AfterPost = [this] { RefreshInvoiceLines(); };
    ShowModal(frmBillRemoveItems);
    LoadInvoiceChargeTotals();
}

void TfrmCreateBill::grdBillLinesRightClick(int column, int row)
{
    // The status label decides whether a payment line brings up the hint, so it has to show the
    // status as stored.
    invoicePage_->PickLine(column, row, ui->lblStatusV->text());
}

// Hands the room over to the split bill dialog through the Split globals. SelBillRoomNo must be
// set before, as both callers do; the reservation comes from this form.
void TfrmCreateBill::PrepareSplitBillFromRoom()
{
    SelectedResvNo = ui->lblResNoV->text().trimmed();
    if (!ReadRoomAllocation())
        return;
    SplitResvNo = SelectedResvNo;
    SplitResvDate = InvoiceResvDate;
    SplitPersons = CurAllocPersons;
    SplitFromDate = InvoiceArriveDate;
    SplitToDate = InvoiceDepartDate;
    SplitRoomNo = CurAllocRoomNo;
    // Three nights at a room total of 120.00 give 360.00.
    SplitRoomTotal = InvoiceTotalNights * CurAllocTotal;
    SplitGuestName = CurAllocGuestName;
}

void TfrmCreateBill::grdGroupListRightClick(int column, int row)
{
    // Cleared first, so that after a click beside the rows Create a Split Invoice refuses instead
    // of using the room picked before.
    SelBillRoomNo.clear();
    if (column < 1 || row < 1 || row > ui->grdGroupList->RowCount()) {
        MessageDlg(QStringLiteral("No guest was selected to create a split bill.\rRight Click on the Grid to select the guest."), mtInformation, mbOK);
        return;
    }
    SelBillRoomNo = ui->grdGroupList->FieldValue(QStringLiteral("AllocRoomNo"), row).toString().trimmed();
    SplitBillGuestName = ui->grdGroupList->FieldValue(QStringLiteral("AllocGuestName"), row).toString().trimmed();
    PrepareSplitBillFromRoom();
}

void TfrmCreateBill::grdSplitBillRightClick(int column, int row)
{
    // Cleared for the same reason as the room in the group list: Edit Split Invoice must not open
    // a bill picked earlier.
    SelectedSplitBillNo.clear();
    if (column < 1 || row < 1 || row > ui->grdSplitBill->RowCount()) {
        MessageDlg(kNoSplitPicked, mtInformation, mbOK);
        return;
    }
    SelectedSplitBillNo = ui->grdSplitBill->FieldValue(QStringLiteral("BillNo"), row).toString().trimmed();
    // The split bill has a guest of its own, who may differ from the invoice's guest, so the
    // number comes from the row.
    BillGuestNo = ui->grdSplitBill->FieldValue(QStringLiteral("BillGuestNoFK"), row).toString().trimmed();
    SelBillRoomNo = ui->grdSplitBill->FieldValue(QStringLiteral("BillRoomNo"), row).toString().trimmed();
    PrepareSplitBillFromRoom();
}

// Opens the split dialog as "New" or "Change". It gets the main invoice in SelectedBillNo and may
// move the shared numbers to the split bill, so they are set back after it closes and before the
// list of splits is read.
void TfrmCreateBill::showSplitBill(const QString& mode)
{
    SplitBillMode = mode;
    SelectedBillNo = InvoiceBillNo;
    ShowModal(frmSplitBill);
    // The invoice's own bill again for what follows here.
    CurBillNo = InvoiceBillNo;
    SelectedBillNo = InvoiceBillNo;
    SelectedResvNo = ui->lblResNoV->text().trimmed();
    LoadSplitBillGrid();
    ui->grdSplitBill->RecalcFooters();
}

void TfrmCreateBill::CreateSplitBillClick()
{
    if (!CheckInvoiceUserId())
        return;
    if (SelBillRoomNo.isEmpty()) {
        MessageDlg(QStringLiteral("No guest was selected for whom a bill must be created."), mtInformation, mbOK);
        return;
    }
    if (MessageDlg(MsgConfirmNewBill, mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // A new split starts from the invoice's own guest, whereas an edited one uses the guest of the
    // row picked.
    BillGuestNo = SelectedGuestNo;
    showSplitBill(QStringLiteral("New"));
}

void TfrmCreateBill::EditSplitBillClick()
{
    if (!CheckInvoiceUserId())
        return;
    if (SelectedSplitBillNo.isEmpty()) {
        MessageDlg(kNoSplitPicked, mtInformation, mbOK);
        return;
    }
    showSplitBill(QStringLiteral("Change"));
}

// Stores the bill's sums from its lines. Without a bill number or without lines shown it does
// nothing, so an invoice that could not be read does not overwrite its stored sums.
void TfrmCreateBill::saveTotals()
{
    if (invoicePage_->Lines->RowCount() == 0 || InvoiceBillNo.isEmpty())
        return;
    CurBillNo = InvoiceBillNo;
    UpdateBillTotals();
}

// Gathers the printed data from the labels and members and reads nothing from the database, so the
// invoice prints as shown. The settings used by FillPrintForm have to be read before.
TInvoicePrintForm TfrmCreateBill::InvoicePrintForm() const
{
    TInvoicePrintForm f;
    // Undoes the joining in BillAddressText: one entry for each address line.
    f.Address = ui->memNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.VatText = ui->lblBillVATNoV->text();
    f.GuestNo = ui->lblGuestNoV->text();
    f.ResvNo = ui->lblResNoV->text();
    f.Duration = ui->lblDurationFromV->text() + QStringLiteral(" - ") + ui->lblDurationToV->text();
    f.RoomNo = ui->lblRoomNumberV->text();
    f.PayMethod = payments_->Method->text();
    f.CardNo = payments_->CardNo->text(); // masked as shown
    f.CardType = payments_->CardType->text();
    f.BillNo = ui->lblBillNoV->text().trimmed();
    f.Status = ui->lblStatusV->text();
    invoicePage_->FillPrintForm(f);
    f.BillToInd = InvoiceBillToInd;
    f.GuestName = guestTitle_ + QLatin1Char(' ') + guestFirst_ + QLatin1Char(' ') + guestSurname_;
    f.GuestAddress = {guestAdd1_ + QStringLiteral("  ") + guestAdd2_, guestCity_ + QStringLiteral("  ") + guestState_,
                      guestPostCode_ + QStringLiteral("  ") + guestCountry_};
    return f;
}

void TfrmCreateBill::btnPrintClick()
{
    // The label is empty after a failed booking or an unread reservation.
    if (ui->lblBillNoV->text().trimmed().isEmpty())
        return; // no invoice was created
    if (!ReadCompanyDetails() || !ReadTaxInclusiveFlag())
        return;
    // Before InvoicePrintForm is called, since that copies the regional currency into the print
    // data.
    ReadRegionalSettings();
    // The stored sums follow the lines before they are printed beside them. The lines are read
    // before the output is chosen: an invoice whose lines could not be read is not printed at all.
    saveTotals();
    // saveTotals works with CurBillNo; the lines to print are chosen by SelectedBillNo, so it is
    // set here as well.
    SelectedBillNo = ui->lblBillNoV->text().trimmed();
    QVector<TInvoicePrintLine> lines;
    TInvoicePrintTotals totals;
    if (!ReadInvoicePrintLines(lines, totals))
        return;
    const TInvoicePrintForm form = InvoicePrintForm();
    TReportOptions options;
    options.Paper = QSizeF(kInvoicePaperWidth, kInvoicePaperHeight);
    // Bill 1001 is offered as "Invoice 1001.pdf".
    options.FileName = QStringLiteral("Invoice ") + form.BillNo + QStringLiteral(".pdf");
    RunReport(this, options, [&](TCanvas& c) { DrawInvoice(c, form, lines, totals); });
}

void TfrmCreateBill::CountUnallocatedPayments()
{
    InvoiceUnallocatedCount = CountResvUnallocatedPayments();
    // A negative count means that the payments could not be read. The status panel is left alone
    // and the callers refuse.
    if (InvoiceUnallocatedCount < 0)
        return;
    ShowStatusPanel(0, InvoiceUnallocatedCount == 0 ? QStringLiteral("No unallocated payment lines found - OK . ")
                                                    : QStringLiteral("Success - ") + QString::number(InvoiceUnallocatedCount) +
                                                          QStringLiteral(" Guest Payments  fetched"));
}

// Decides whether the bill may become paid: the payments can be read, the clerk is known, the
// balance is zero, the stay is over or is day use, and no payment is left unallocated.
// CheckOutRefused starts as true, so each early return leaves it set.
bool TfrmCreateBill::ValidateCheckOut()
{
    CheckOutRefused = true;
    // Stored before the header is read below, so that the balance checked includes the latest
    // lines.
    saveTotals();
    CountUnallocatedPayments();
    // A check that cannot read what it checks refuses (its error has been shown).
    if (InvoiceUnallocatedCount < 0)
        return false;
    SelectedBillNo = InvoiceBillNo;
    if (!FetchBillHeaderWithGuest())
        return false;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    if (!q.Eof())
        BillTotalSum = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
    q.Close();
    if (!CheckInvoiceUserId())
        return false;
    // Compared in whole cents, so that a tiny remainder from adding fractions does not count as
    // money owed.
    if (MoneyCents(BillTotalSum) != 0) {
        ui->edtBillBal->SetValue(invoicePage_->Lines->FooterValue(kLineBalanceField));
        MessageBox(this, BalanceOpenText(BillTotalSum),
                   QStringLiteral("Balance owing"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const QDate today = DeskToday();
    // A departure today or earlier passes. With departure on the 12th and today the 10th,
    // check-out is refused unless the booking is day use.
    if (InvoiceDepartDate > today) {
        if (InvoiceDayUseInd != QLatin1String("Y")) {
            MessageBox(this, MsgCheckOutBeforeDepart, QStringLiteral("Date check"), MB_OK | MB_ICONERROR);
            return false;
        }
        MessageDlg(QStringLiteral("Day Use booking. Early check-out will take place."), mtInformation, mbOK);
    }
    // An early day-use check-out leaves no payment behind either.
    if (InvoiceUnallocatedCount > 0) {
        MessageBox(this,
                   QStringLiteral("There are  ") + QString::number(InvoiceUnallocatedCount) + QStringLiteral(" unallocated payment(s) for this reservation.\r") +
                       QStringLiteral("The Reservation # is ") + ui->lblResNoV->text() + QStringLiteral("\r") +
                       QStringLiteral(" Use the Manage Payments option to allocate them for this reservation and then finalize this bill."),
                   QStringLiteral("Unallocated payments"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CheckOutRefused = false;
    return true;
}

void TfrmCreateBill::btnCheckOutClick()
{
    if (!ValidateCheckOut())
        return;
    const QString question = QStringLiteral("CHECK: \rHave all freePOS items been charged?\rHas the RESV amount ") + ui->edtResvTotal->text() +
                             QStringLiteral(" been billed?\r") + QStringLiteral("Has the RESV amount been adjusted for the correct period of stay?\r") +
                             QStringLiteral("SPLIT BILLS: Have the correct splits been charged?\r") + QStringLiteral(" \r") +
                             QStringLiteral("The bill status will be changed to PAID.\r") +
                             QStringLiteral("This action CANNOT be UNDONE. Do you wish to continue?");
    // Up to here only the sums have been stored; any answer but Yes leaves the status as it was.
    if (MessageDlg(question, mtWarning, mbYes | mbNo) != mrYes)
        return;
    // FinalizeInvoice takes the new status from this global, so it is set just before the call.
    InvoiceNewBillStatus = StatusPaid;
    FinalizeInvoice(QString());
}

// Decides whether the bill may be cancelled. As with check-out, the refusal flag is set first and
// lifted only when the end is reached.
bool TfrmCreateBill::ValidateInvoiceCancel()
{
    CancelRefused = true;
    if (!CheckInvoiceUserId())
        return false;
    // One day of grace: with today the 10th, a departure on the 11th passes and one on the 12th is
    // refused.
    if (InvoiceDepartDate > DeskToday().addDays(1)) {
        MessageBox(this, MsgCancelBeforeDepart, QStringLiteral("Date check"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Unallocated payments do not forbid cancelling, unlike check-out; btnCancelClick only words
    // its question differently. A count or sum that cannot be read does refuse.
    CountUnallocatedPayments();
    double paid = 0;
    if (InvoiceUnallocatedCount < 0 || !StoredBillPaymentNet(InvoiceBillNo, paid))
        return false;
    // Money on the bill must be taken back first.
    if (MoneyCents(paid) != 0) {
        MessageDlg(PaymentsOnBillText(), mtError, mbOK);
        return false;
    }
    CancelRefused = false;
    return true;
}

void TfrmCreateBill::btnCancelClick()
{
    if (!ValidateInvoiceCancel())
        return;
    const QString question =
        InvoiceUnallocatedCount > 0
            ? QStringLiteral("There are  ") + QString::number(InvoiceUnallocatedCount) + QStringLiteral(" unallocated payments.") +
                  QStringLiteral("Do you still want CANCEL the bill?\r") + QStringLiteral("This action CANNOT BE UNDONE.")
            : QStringLiteral("The bill will be cancelled and this action\rCANNOT BE UNDONE. Do you still wish to continue? ");
    if (MessageDlg(question, mtWarning, mbYes | mbNo) != mrYes)
        return;
    // The dialog supplies the reason, so the cancelling itself is handed to it as a callback. The
    // status is set inside, so it is not changed before the callback runs.
    frmResvFinalizeBill->Finalize = [this](const QString& reason) {
        InvoiceNewBillStatus = StatusCancelled;
        FinalizeInvoice(reason);
    };
    ShowModal(frmResvFinalizeBill);
}

// Puts the intended status and the reason into the shared buffers, has them stored, then shows
// what was really stored. Check-out and cancelling both end here.
void TfrmCreateBill::FinalizeInvoice(const QString& reason)
{
    // PrepareInvoiceStatusChange: the sums are stored from the lines by the finaliser itself.
    CurBillNo = ui->lblBillNoV->text().trimmed();
    BillResvNo = ui->lblResNoV->text().trimmed();
    // A reason goes with a cancelled bill only; for a paid one the buffer is emptied, so that no
    // older reason is stored.
    CurBillCancRea = InvoiceNewBillStatus == StatusCancelled ? reason.trimmed() : QString();
    CurBillStatus = InvoiceNewBillStatus;
    UpdateResvBillForCheckOut();
    ShowStoredInvoiceStatus();
}

// If the update did not go through, the stored status is still open, and the clerk can go on
// working with the bill.
void TfrmCreateBill::ShowStoredInvoiceStatus()
{
    // The status as stored, whatever was intended.
    SelectedBillNo = InvoiceBillNo;
    ReadReservationBillHeader(); // not read: no status is shown and nothing stays editable
    ui->lblStatusV->setText(CurBillStatus);
    ui->lblCancReaV->setText(CurBillCancRea);
    setEditing(CurBillStatus == StatusOpen);
}

// QDialog ends accept and reject here, so the steps below run whichever way the form is closed.
void TfrmCreateBill::done(int result)
{
    // Opened from a reservation, the main grid is left as it is.
    if (BillSource != QLatin1String("Reservation"))
        RefreshMainGrid();
    // Before CurBillNo is cleared, since saveTotals sets that number itself; the other way round
    // it would stay set after closing.
    saveTotals();
    CurBillNo.clear();
    QDialog::done(result);
}

void OpenInvoiceFromCreateBillView()
{
    // The payment details first; their OK goes on to the invoice, and the view is read again.
    if (ShowModal(frmPaymentMethod) != mrOk)
        return;
    // FormShow reads CurrentView and creates a new bill for this value, so it has to be set before
    // the showing.
    CurrentView = NavCreateBill;
    ShowModal(frmCreateBill);
    RefreshMainGrid();
}

void OpenInvoiceFromChangeView()
{
    frmCreateBill->OpenedCaption = QStringLiteral("Change Bill");
    ShowModal(frmCreateBill);
    frmCreateBill->OpenedCaption.clear(); // a showing refused before FormShow leaves it unused
}

// Opens the invoice found for a reservation. It sets the shared selection that FormShow and the
// loaders work from, and returns to the reservations view when the form closes.
void OpenInvoiceFromReservation(const QString& resvNo, const QString& guestNo)
{
    SelectedResvNo = resvNo;
    if (!FetchResvBillHeaders())
        return;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    // Takes the first header returned; without one, both fields are emptied, which leads to the
    // message below.
    SelectedBillNo = q.Eof() ? QString() : FieldText(q, "BillNo");
    SelectedBillStatus = q.Eof() ? QString() : FieldText(q, "BillStatus");
    q.Close();
    if (SelectedBillNo.isEmpty()) {
        MessageDlg(QStringLiteral("No invoice was found for reservation ") + resvNo + QLatin1Char('.'), mtInformation, mbOK);
        return;
    }
    // done tests this word to leave the main grid alone. It is cleared after the showing, so that
    // later invoices refresh the grid again.
    BillSource = QStringLiteral("Reservation");
    // Makes FormShow load the bill with the caption for changing and checking out; the former view
    // is set again afterwards.
    CurrentView = NavChangeAndCheckOut;
    SelectedGuestNo = guestNo;
    ShowModal(frmCreateBill);
    CurrentView = NavManageReservations;
    BillSource.clear();
}
