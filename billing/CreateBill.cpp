#include "CreateBill.h"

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
#include "Reservations.h"
#include "RoomAllocation.h"
#include "SplitBill.h"
#include "StatusLine.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

TFormSlot<TfrmCreateBill> frmCreateBill("frmCreateBill");

using namespace BillForms;

namespace {

const QString kNoSplitPicked = QStringLiteral("No Bill was selected for editing.\rRight Click on the Grid to select a bill to edit.");

} // namespace

TfrmCreateBill::TfrmCreateBill(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmCreateBill"));
    setWindowTitle(QStringLiteral("Tolvane - Invoice"));

    // Header
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("pnlBillHeader"));
    auto* hg = new QGridLayout(header);
    memNameAddress = new QPlainTextEdit(header);
    memNameAddress->setObjectName(QStringLiteral("memNameAddress"));
    memNameAddress->setReadOnly(true);
    memNameAddress->setMaximumHeight(110);
    hg->addWidget(new QLabel(QStringLiteral("Name and Address:"), header), 0, 0);
    hg->addWidget(memNameAddress, 1, 0, 5, 1);
    AddCaptionedLabels(hg, header, {
        {&lblGuestNoV, "lblGuestNoV", "Guest No.: ", 0, 1},         {&lblResNoV, "lblResNoV", "Reservation No.:", 1, 1},
        {&lblResvDateV, "lblResvDateV", "Date:", 2, 1},             {&lblPersonsV, "lblPersonsV", "Total Persons:", 3, 1},
        {&lblRoomNumberV, "lblRoomNumberV", "Room No.:", 4, 1},     {&lblBillVATNoV, "lblBillVATNoV", "", 5, 1},
        {&lblBillNoV, "lblBillNoV", "Invoice No.:", 0, 3},          {&lblDateTimeV, "lblDateTimeV", "Date:", 1, 3},
        {&lblStatusV, "lblStatusV", "Status:", 2, 3},               {&lblCancReaV, "lblCancReaV", "Cancelled Reason:", 3, 3},
        {&lblBillSentToV, "lblBillSentToV", "Bill to:", 4, 3},
    });
    AddDurationLabels(hg, header, 5, 3, &lblDurationFromV, &lblDurationToV);
    edtResvTotal = MoneyBox(header, "edtResvTotal");
    edtDeposit = MoneyBox(header, "edtDeposit");
    hg->addWidget(new QLabel(QStringLiteral("Accomm. Total:"), header), 0, 5);
    hg->addWidget(edtResvTotal, 0, 6);
    hg->addWidget(new QLabel(QStringLiteral("Deposit:"), header), 1, 5);
    hg->addWidget(edtDeposit, 1, 6);

    pnlBillPayments = new TBillPaymentBox(QStringLiteral("pnlBillPayments"), QStringLiteral("lblExpDate"), this);
    lblPayMethodV = pnlBillPayments->Method;
    lblCreditCardTypeV = pnlBillPayments->CardType;
    lblCreditCardNoV = pnlBillPayments->CardNo;
    lblExpDate = pnlBillPayments->Expiry;
    lblAuthCodeV = pnlBillPayments->Comments;

    // Pages
    pgcBill = new QTabWidget(this);
    pgcBill->setObjectName(QStringLiteral("pgcBill"));
    TBillPageKind pageKind;
    pageKind.PageName = QStringLiteral("tabBillDetails");
    pageKind.LinesName = QStringLiteral("grdBillLines");
    pageKind.MenuName = QStringLiteral("popCreateBill");
    pageKind.DayUseName = QStringLiteral("chkBillDayUseInd");
    pageKind.PrintCaption = QStringLiteral("Pr&int Invoice");
    pageKind.NoCurrencyText = QStringLiteral("N/A");
    pageKind.ClerkBox = true;
    pageKind.Widths = {80, 100, 268, 30, 120, 100, 50, 100, 100};
    pagInvoice = new TBillPage(pageKind, pgcBill);
    pgcBill->addTab(pagInvoice, QStringLiteral("Invoice"));
    grdBillLines = pagInvoice->Lines;
    popCreateBill = pagInvoice->Menu;
    popAddItem = pagInvoice->AddItemAction;
    popRemoveItem = pagInvoice->RemoveItemAction;
    PrintBillSummary1 = popCreateBill->addAction(QStringLiteral("&Print Bill Summary"));
    PrintBillSummary1->setObjectName(QStringLiteral("PrintBillSummary1"));
    lblCurrName = pagInvoice->CurrencyName;
    edtForexRate = pagInvoice->ForexRate;
    edtForexTax = pagInvoice->ForexTax;
    edtForexTot = pagInvoice->ForexTotal;
    edtServiceCharge = pagInvoice->ServiceCharge;
    chkBillDayUseInd = pagInvoice->DayUse;
    chkBillTaxInvoice = pagInvoice->TaxInvoice;
    edtBillUserId = pagInvoice->UserId;
    btnCheckOut = pagInvoice->CheckOut;
    btnPayment = pagInvoice->Payment;
    btnCancel = pagInvoice->Cancel;
    btnPrint = pagInvoice->Print;
    btnAddItem = pagInvoice->AddItem;

    TPosPageKind posKind;
    posKind.AlertText = QStringLiteral("ACTION REQUIRED\r\rThere are freePOS Items to be charged.");
    posKind.NoTaxKeysText = QStringLiteral("The Tax Keys are not setup.\rUse the option in Configure.");
    posKind.LoadGrid = [] { return LoadInvoicePosGrid(); };
    posKind.CheckUser = [this] { return CheckInvoiceUserId(); };
    posKind.AfterPosting = [this] {
        RefreshInvoiceLines();
        LoadInvoiceChargeTotals();
    };
    pagFreePos = new TPosPostingPage(posKind, pgcBill);
    pagFreePos->setObjectName(QStringLiteral("tabBillFreepos"));
    pgcBill->addTab(pagFreePos, QStringLiteral("FreePOS Transactions"));

    auto* group = new QWidget(pgcBill);
    group->setObjectName(QStringLiteral("tabGroupList"));
    pgcBill->addTab(group, QStringLiteral("Group List"));
    grdGroupList = new TDataGrid(group);
    grdGroupList->setObjectName(QStringLiteral("grdGroupList"));
    popGroupList = new QMenu(this);
    popGroupList->setObjectName(QStringLiteral("popGroupList"));
    CreateSplitBill1 = popGroupList->addAction(QStringLiteral("Create a Split Invoice"));
    CreateSplitBill1->setObjectName(QStringLiteral("CreateSplitBill1"));
    PrintGroupList1 = popGroupList->addAction(QStringLiteral("&Print Group List"));
    PrintGroupList1->setObjectName(QStringLiteral("PrintGroupList1"));
    grdGroupList->SetPopupMenu(popGroupList);
    (new QVBoxLayout(group))->addWidget(grdGroupList);

    auto* splits = new QWidget(pgcBill);
    splits->setObjectName(QStringLiteral("tabSplitBill"));
    pgcBill->addTab(splits, QStringLiteral("Split Invoices"));
    grdSplitBill = new TDataGrid(splits);
    grdSplitBill->setObjectName(QStringLiteral("grdSplitBill"));
    popMenuEditsplitBill = new QMenu(this);
    popMenuEditsplitBill->setObjectName(QStringLiteral("popMenuEditsplitBill"));
    popEditSplitBill = popMenuEditsplitBill->addAction(QStringLiteral("Edit Split Invoice"));
    popEditSplitBill->setObjectName(QStringLiteral("popEditSplitBill"));
    grdSplitBill->SetPopupMenu(popMenuEditsplitBill);
    (new QVBoxLayout(splits))->addWidget(grdSplitBill);

    btnCalciulator = Button(this, "btnCalciulator", QStringLiteral("Calculator"));
    edtBillBal = MoneyBox(this, "edtBillBal");
    edtBillBal->setVisible(false);
    btnClose = Button(this, "btnClose", QStringLiteral("&Close"));
    btnViewFreePosMain = Button(this, "btnViewFreePosMain", QStringLiteral("freePOS"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnCalciulator);
    bottom->addWidget(btnViewFreePosMain);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    TabChain({btnCalciulator, btnViewFreePosMain, btnClose});

    auto* top = new QHBoxLayout;
    top->addWidget(header, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pnlBillPayments);
    layout->addWidget(pgcBill, 1);
    layout->addLayout(bottom);
    resize(1240, 720);
    NoDefaultButtons(this);
    layOutGrids();

    connect(btnAddItem, &QPushButton::clicked, this, &TfrmCreateBill::AddItemClick);
    connect(popAddItem, &QAction::triggered, this, &TfrmCreateBill::AddItemClick);
    // One action, two ways: a policy that closes the button closes the grid's pop-up item too.
    LinkPolicy({btnAddItem, popAddItem});
    connect(popRemoveItem, &QAction::triggered, this, &TfrmCreateBill::RemoveItemClick);
    connect(grdBillLines, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdBillLinesRightClick);
    connect(btnCheckOut, &QPushButton::clicked, this, &TfrmCreateBill::btnCheckOutClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCreateBill::btnCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmCreateBill::btnPrintClick);
    connect(PrintBillSummary1, &QAction::triggered, this, [this] {
        PrintGrid(*grdBillLines, {QStringLiteral("Bill Summary - ") + InvoiceBillNo}, this, QStringLiteral("prdPrintBillLines"));
    });
    connect(PrintGroupList1, &QAction::triggered, this, [this] {
        PrintGrid(*grdGroupList,
                  {lblResNoV->text() + QStringLiteral("  Group Booking Accommodation Summary"),
                   QStringLiteral("Arrival: ") + lblDurationFromV->text() + QStringLiteral(" Departure: ") + lblDurationToV->text(),
                   QStringLiteral("Reservation Date: ") + InvoiceResvDate},
                  this, QStringLiteral("prdPrintGroupList"));
    });
    connect(chkBillDayUseInd, &QCheckBox::clicked, this, [this] {
        if (InvoiceDayUseInd == QLatin1String("Y"))
            chkBillDayUseInd->setChecked(true);
    });
    connect(btnPayment, &QPushButton::clicked, this, &TfrmCreateBill::PaymentClick);
    connect(btnCalciulator, &QPushButton::clicked, this, [] { ShowCalculator(); });
    connect(btnViewFreePosMain, &QPushButton::clicked, this, [] { ShowModal(frmFreePos); });
    connect(grdGroupList, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdGroupListRightClick);
    connect(grdSplitBill, &TDataGrid::CellRightClicked, this, &TfrmCreateBill::grdSplitBillRightClick);
    connect(CreateSplitBill1, &QAction::triggered, this, &TfrmCreateBill::CreateSplitBillClick);
    connect(popEditSplitBill, &QAction::triggered, this, &TfrmCreateBill::EditSplitBillClick);
}

void TfrmCreateBill::layOutGrids()
{
    pagInvoice->LayOutLines();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    grdBillLines->SetShowSelection(true);
    grdGroupList->SetColumns({{QStringLiteral("AllocRoomNo"), QStringLiteral("Room #"), left, 100},
                              {QStringLiteral("AllocGuestName"), QStringLiteral("Guest Name"), left, 390},
                              {QStringLiteral("AllocNoAdults"), QStringLiteral("Adults"), centre, 45},
                              {QStringLiteral("AllocRateAdult"), QStringLiteral("Adult Rate"), right, 120, 2},
                              {QStringLiteral("AllocNoChild"), QStringLiteral("Child"), centre, 45},
                              {QStringLiteral("AllocRateChild"), QStringLiteral("Child Rate"), right, 120, 2},
                              {QStringLiteral("AllocRateIDFK"), QStringLiteral("Rate Type"), left, 120}});
    grdGroupList->SetFooters({{3}, {4}, {5}, {6}});
    grdSplitBill->SetColumns({{QStringLiteral("BillNo"), QStringLiteral("Invoice #"), left, 80},
                              {QStringLiteral("BillDate"), QStringLiteral("Date"), left, 80},
                              {QStringLiteral("BillGuestNoFK"), QStringLiteral("Guest #"), left, 80},
                              {QStringLiteral("BillGuestName"), QStringLiteral("Name"), left, 390},
                              {QStringLiteral("BillTotal"), QStringLiteral("Amount"), right, 90, 2},
                              {QStringLiteral("BillStatus"), QStringLiteral("Status"), left, 100},
                              {QStringLiteral("BillRoomNo"), QStringLiteral("Room #"), left, 100},
                              {QStringLiteral("BillSplitFlag"), QStringLiteral("Split"), centre, 40}});
    grdSplitBill->SetFooters({{5}});
}

void TfrmCreateBill::loadGrids()
{
    layOutGrids();
    LoadBillLinesGrid();
    LoadBillRoomListGrid();
    LoadSplitBillGrid();
}

void TfrmCreateBill::FormShow()
{
    edtBillUserId->clear();
    edtServiceCharge->SetValue(0);
    pgcBill->setCurrentIndex(0);
    lblCancReaV->clear();
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (CurrentView == NavCreateBill) {
        setWindowTitle(QStringLiteral("New Bill"));
        EnableInvoiceEditing();
        CreateInvoice();
    } else if (CurrentView == NavChangeAndCheckOut || CurrentView == NavManageReservations) {
        const QString asked = std::exchange(OpenedCaption, QString());
        setWindowTitle(asked.isEmpty() ? QStringLiteral("Change and CheckOut") : asked);
        setEditing(SelectedBillStatus != StatusPaid && SelectedBillStatus != StatusCancelled);
        LoadInvoice();
    }
}

void TfrmCreateBill::CreateInvoice()
{
    lblStatusV->setText(StatusOpen);
    lblDateTimeV->setText(QDate::currentDate().toString(QLocale().dateFormat(QLocale::ShortFormat)));
    LoadInvoiceGuest();
    LoadInvoiceReservation();
    FillInvoiceAddress();
    LoadInvoiceRooms();
    LoadInvoicePaymentDetails();
    PrepareInvoiceHeader();
    // Marking the reservation billed, the header, the stay and the open payments: one unit.
    AutoBookReservationCharges();
    if (!BillCreatedOk) {
        lblBillNoV->clear();
        InvoiceBillNo.clear();
        DisableInvoiceEditing();
        return;
    }
    lblBillNoV->setText(SelectedBillNo);
    CurBillNo = SelectedBillNo;
    InvoiceBillNo = SelectedBillNo;
    loadGrids();
    LoadInvoiceChargeTotals();
    if (InvoiceCurrInd == QLatin1String("Y")) {
        // Right after the booking the box shows the stay's tax and total.
        edtForexTax->SetValue(RoundMoney(LineTaxAmount * InvoiceCurrRate));
        edtForexTot->SetValue(RoundMoney(ResvTotalForBill * InvoiceCurrRate));
    }
    LoadInvoicePosTab();
}

void TfrmCreateBill::LoadInvoicePosTab()
{
    CurBillNo = InvoiceBillNo;
    CurBillResvNo = lblResNoV->text().trimmed();
    pagFreePos->Load(UsePosInterface, pgcBill, pgcBill->widget(0), btnViewFreePosMain);
    if (lblStatusV->text() == StatusPaid || lblStatusV->text() == StatusCancelled)
        DisableInvoiceEditing();
}

void TfrmCreateBill::LoadInvoice()
{
    LoadInvoiceGuest();
    LoadInvoiceChargeTotals();
    LoadInvoiceReservation();
    FillInvoiceAddress();
    LoadInvoiceRooms();
    LoadInvoicePaymentDetails();
    ReadReservationBillHeader();
    if (CurBillSplitFlagRead != QLatin1String("Y")) {
        InvoiceBillNo = CurBillNo;
    } else {
        // A split bill picked in the explorer shows its main invoice.
        SelectedBillNo = CurBillCrossRefRead;
        InvoiceBillNo = CurBillCrossRefRead;
        LoadInvoiceChargeTotals();
        ReadReservationBillHeader();
        setEditing(CurBillStatus == StatusOpen);
    }
    if (CurBillStatus != StatusOpen)
        setEditing(false);
    lblBillNoV->setText(CurBillNo);
    lblStatusV->setText(CurBillStatus);
    lblDateTimeV->setText(CurBillDate);
    lblCancReaV->setText(CurBillCancRea);
    loadGrids();
    LoadInvoicePosTab();
}

void TfrmCreateBill::LoadInvoiceGuest()
{
    if (!FetchGuest())
        return;
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    if (!q.Eof()) {
        lblGuestNoV->setText(FieldText(q, "GuestNo"));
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

void TfrmCreateBill::LoadInvoiceReservation()
{
    typedDeposit_ = 0;
    if (!FetchReservation())
        return;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    if (!q.Eof()) {
        const QString no = FieldText(q, "ResvNo");
        lblResNoV->setText(no);
        BillResvNo = no;
        CurBillResvNo = no;
        InvoiceResvDate = ShortDateText(q.FieldByName(QStringLiteral("ResvDate")).AsDateTime().date());
        lblResvDateV->setText(InvoiceResvDate);
        InvoiceArrivalText = ShortDateText(q.FieldByName(QStringLiteral("ResvDateArrive")).AsDateTime().date());
        InvoiceDepartText = ShortDateText(q.FieldByName(QStringLiteral("ResvDateDepart")).AsDateTime().date());
        lblDurationFromV->setText(InvoiceArrivalText);
        lblDurationToV->setText(InvoiceDepartText);
        InvoiceDepartDate = q.FieldByName(QStringLiteral("ResvDateDepart")).AsDateTime().date();
        InvoiceArriveDate = q.FieldByName(QStringLiteral("ResvDateArrive")).AsDateTime().date();
        InvoiceTotalNights = q.FieldByName(QStringLiteral("ResvTotalNights")).AsInteger();
        InvoiceResvStatus = FieldText(q, "ResvStatus");
        InvoiceCurrInd = FieldText(q, "ResvCurrInd");
        SelectedForexId = FieldText(q, "ResvCurrencyIdFK");
        InvoiceCurrRate = q.FieldByName(QStringLiteral("ResvCurrencyRate")).AsFloat();
        InvoiceDayUseInd = FieldText(q, "ResvDayUseInd");
        chkBillDayUseInd->setChecked(InvoiceDayUseInd == QLatin1String("Y"));
        InvoiceBillToInd = FieldText(q, "ResvBillAddressInd");
        lblBillSentToV->setText(InvoiceBillToInd);
        InvoiceAgentId = FieldText(q, "ResvAgentIdFK");
        lblPersonsV->setText(QString::number(q.FieldByName(QStringLiteral("ResvAdults")).AsInteger() +
                                             q.FieldByName(QStringLiteral("ResvChild")).AsInteger()));
        ResvTotalForBill = q.FieldByName(QStringLiteral("ResvTotal")).AsFloat();
        edtResvTotal->SetValue(ResvTotalForBill);
        typedDeposit_ = q.FieldByName(QStringLiteral("ResvDeposit")).AsFloat();
        LineTaxId = FieldText(q, "ResvTaxKeyIdFK");
        SelectedServGuid = FieldText(q, "ResvServIdFK");
    }
    q.Close();
    showDepositPaid();
    forexSign_.clear();
    if (InvoiceCurrInd != QLatin1String("Y")) {
        pagInvoice->ClearCurrency();
    } else {
        ReadCurrency();
        forexSign_ = CurForexSign;
        ShowInvoiceForexTotals();
    }
    if (InvoiceBillToInd == QLatin1String("A")) {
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
        lblBillVATNoV->setText(QStringLiteral("VAT/Tax No.: ") + taVatNo_);
    } else if (InvoiceBillToInd == QLatin1String("G")) {
        lblBillVATNoV->setText(QStringLiteral("VAT/Tax No.: ") + guestTaxNo_);
    } else {
        lblBillVATNoV->clear();
    }
}

void TfrmCreateBill::FillInvoiceAddress()
{
    QString text;
    if (InvoiceBillToInd == QLatin1String("A"))
        text = BillAddressText(taName_, taAdd1_, taAdd2_, taPostCode_, taCity_, taCounty_, taCountry_);
    else if (InvoiceBillToInd.isEmpty() || InvoiceBillToInd == QLatin1String("G"))
        text = BillAddressText(guestTitle_ + QLatin1Char(' ') + guestFirst_ + QLatin1Char(' ') + guestSurname_, guestAdd1_, guestAdd2_,
                               guestPostCode_, guestCity_, guestState_, guestCountry_);
    memNameAddress->setPlainText(text);
}

void TfrmCreateBill::LoadInvoiceRooms()
{
    // A failed read leaves the query closed: no rooms.
    FetchResvRoomsForBill();
    TCustomADODataSet& q = QnDataMod->RoomsBookedQuery;
    const QString room = q.Eof() ? QString() : FieldText(q, "AllocRoomNo");
    q.Close();
    lblRoomNumberV->setText(room);
    AuditRoomNo = room;
}

void TfrmCreateBill::LoadInvoicePaymentDetails()
{
    pnlBillPayments->Clear();
    if (!FetchReservationPayment())
        return;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    if (!q.Eof()) {
        lblPayMethodV->setText(FieldText(q, "PayMethodDesc"));
        SelectedCardTypeId = FieldText(q, "ResvCardTypeIdFK");
        const QString stored = FieldText(q, "ResvCreditCardNo");
        // Shown masked to its last four digits.
        lblCreditCardNoV->setText(stored.isEmpty() ? QString() : MaskCardNumber(CardNumberFromStorage(stored)));
        lblAuthCodeV->setText(FieldText(q, "ResvPayComments"));
        if (!SelectedCardTypeId.isEmpty())
            lblExpDate->setText(q.FieldByName(QStringLiteral("ResvExpDate")).AsDateTime().date().toString(QStringLiteral("MM/yyyy")));
    }
    q.Close();
    if (!SelectedCardTypeId.isEmpty()) {
        FetchCardTypeDesc();
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        lblCreditCardTypeV->setText(c.Eof() ? QString() : FieldText(c, "CardTypeDesc"));
        c.Close();
    }
}

void TfrmCreateBill::PrepareInvoiceHeader()
{
    CurBillGuestName = guestFirst_ + QLatin1Char(' ') + guestSurname_;
    for (QString* s : {&CurBillAdd1, &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillPayMethod,
                       &CurBillCardType, &CurBillCreditCardNo, &CurBillCCV, &CurBillSplitFlag, &CurBillCancRea, &CurBillPayComments})
        s->clear();
    CurBillCardExpDate = QDate::currentDate();
    CurBillType = QStringLiteral("RSV");
}

void TfrmCreateBill::LoadInvoiceChargeTotals()
{
    edtServiceCharge->SetValue(0);
    InvoiceChargesTax = 0;
    if (SumBillCharges()) {
        TCustomADODataSet& q = QnDataMod->QNQuery;
        if (!q.Eof()) {
            ShowStatusSimple(QStringLiteral("Service charges fetched."));
            edtServiceCharge->SetValue(q.FieldByName(QStringLiteral("TotServiceCharge")).AsFloat());
            InvoiceChargesTax = q.FieldByName(QStringLiteral("TotServiceChargeTax")).AsFloat();
        }
        q.Close();
    }
    // The currency boxes always follow the totals they are taken of (a split bill's totals read
    // first, then its main invoice's, included).
    if (InvoiceCurrInd == QLatin1String("Y"))
        ShowInvoiceForexTotals();
}

void TfrmCreateBill::ShowInvoiceForexTotals()
{
    pagInvoice->ShowCurrency(forexSign_, InvoiceCurrRate, InvoiceChargesTax);
}

void TfrmCreateBill::RefreshInvoiceLines()
{
    SelectedBillNo = InvoiceBillNo;
    LoadBillLinesGrid();
    grdBillLines->RecalcFooters();
}

void TfrmCreateBill::setEditing(bool on)
{
    for (QAction* a : {popAddItem, popRemoveItem, CreateSplitBill1})
        a->setEnabled(on);
    for (QPushButton* b : {btnAddItem, btnPayment, btnCancel, btnCheckOut})
        b->setEnabled(on);
    pagFreePos->SetPostingEnabled(on);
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
    return CheckClerk(edtBillUserId);
}

void TfrmCreateBill::AddItemClick()
{
    if (!CheckInvoiceUserId())
        return;
    CurBillNo = InvoiceBillNo;
    BillCallerTag.clear();
    frmBillAddItems->AfterPost = [this] { RefreshInvoiceLines(); };
    ShowModal(frmBillAddItems);
    LoadInvoiceChargeTotals();
}

void TfrmCreateBill::PaymentClick()
{
    if (!CheckInvoiceUserId())
        return;
    CurBillNo = InvoiceBillNo;
    PaymentFormUserId = edtBillUserId->text().trimmed();
    ::InvoiceResvStatus = InvoiceResvStatus;
    BillCallerTag.clear();
    ShowModal(frmEnterPayment);
    // The payment line changed the bill's sums: the lines and totals are read again.
    RefreshInvoiceLines();
    LoadInvoiceChargeTotals();
    showDepositPaid();
}

void TfrmCreateBill::showDepositPaid()
{
    const QString resvNo = lblResNoV->text().trimmed();
    ResvDepositsPaid = 0;
    if (!resvNo.isEmpty()) {
        SelectedResvNo = resvNo;
        SumResvDeposits();
    }
    edtDeposit->SetValue(RoundMoney(typedDeposit_ + ResvDepositsPaid));
}

void TfrmCreateBill::RemoveItemClick()
{
    if (!CheckInvoiceUserId())
        return;
    if (SelBillLineId.isEmpty()) {
        MessageDlg(QStringLiteral("No Bill Line was selected for removal."), mtInformation, mbOK);
        return;
    }
    CurBillNo = InvoiceBillNo;
    BillCallerTag.clear();
    frmBillRemoveItems->AfterPost = [this] { RefreshInvoiceLines(); };
    ShowModal(frmBillRemoveItems);
    LoadInvoiceChargeTotals();
}

void TfrmCreateBill::grdBillLinesRightClick(int column, int row)
{
    pagInvoice->PickLine(column, row, lblStatusV->text());
}

void TfrmCreateBill::PrepareSplitBillFromRoom()
{
    SelectedResvNo = lblResNoV->text().trimmed();
    ReadRoomAllocation();
    SplitResvNo = SelectedResvNo;
    SplitResvDate = InvoiceResvDate;
    SplitPersons = CurAllocPersons;
    SplitFromDate = InvoiceArriveDate;
    SplitToDate = InvoiceDepartDate;
    SplitRoomNo = CurAllocRoomNo;
    SplitRoomTotal = InvoiceTotalNights * CurAllocTotal;
    SplitGuestName = CurAllocGuestName;
}

void TfrmCreateBill::grdGroupListRightClick(int column, int row)
{
    SelBillRoomNo.clear();
    if (column < 1 || row < 1 || row > grdGroupList->RowCount()) {
        MessageDlg(QStringLiteral("No guest was selected to create a split bill.\rRight Click on the Grid to select the guest."), mtInformation, mbOK);
        return;
    }
    SelBillRoomNo = grdGroupList->Value(1, row).toString().trimmed();
    SplitBillGuestName = grdGroupList->Value(2, row).toString().trimmed();
    PrepareSplitBillFromRoom();
}

void TfrmCreateBill::grdSplitBillRightClick(int column, int row)
{
    SelectedSplitBillNo.clear();
    if (column < 1 || row < 1 || row > grdSplitBill->RowCount()) {
        MessageDlg(kNoSplitPicked, mtInformation, mbOK);
        return;
    }
    SelectedSplitBillNo = grdSplitBill->Value(1, row).toString().trimmed();
    BillGuestNo = grdSplitBill->Value(3, row).toString().trimmed();
    SelBillRoomNo = grdSplitBill->Value(7, row).toString().trimmed();
    PrepareSplitBillFromRoom();
}

void TfrmCreateBill::showSplitBill(const QString& mode)
{
    SplitBillMode = mode;
    SelectedBillNo = InvoiceBillNo;
    ShowModal(frmSplitBill);
    // The invoice's own bill again for what follows here.
    CurBillNo = InvoiceBillNo;
    SelectedBillNo = InvoiceBillNo;
    SelectedResvNo = lblResNoV->text().trimmed();
    LoadSplitBillGrid();
    grdSplitBill->RecalcFooters();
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

void TfrmCreateBill::saveTotals()
{
    if (grdBillLines->RowCount() == 0 || InvoiceBillNo.isEmpty())
        return;
    CurBillNo = InvoiceBillNo;
    UpdateBillTotals();
}

TInvoicePrintForm TfrmCreateBill::InvoicePrintForm() const
{
    TInvoicePrintForm f;
    f.Address = memNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.VatText = lblBillVATNoV->text();
    f.GuestNo = lblGuestNoV->text();
    f.ResvNo = lblResNoV->text();
    f.Duration = lblDurationFromV->text() + QStringLiteral(" - ") + lblDurationToV->text();
    f.RoomNo = lblRoomNumberV->text();
    f.PayMethod = lblPayMethodV->text();
    f.CardNo = lblCreditCardNoV->text(); // masked as shown
    f.CardType = lblCreditCardTypeV->text();
    f.BillNo = lblBillNoV->text().trimmed();
    f.Status = lblStatusV->text();
    pagInvoice->FillPrintForm(f);
    f.BillToInd = InvoiceBillToInd;
    f.GuestName = guestTitle_ + QLatin1Char(' ') + guestFirst_ + QLatin1Char(' ') + guestSurname_;
    f.GuestAddress = {guestAdd1_ + QStringLiteral("  ") + guestAdd2_, guestCity_ + QStringLiteral("  ") + guestState_,
                      guestPostCode_ + QStringLiteral("  ") + guestCountry_};
    return f;
}

void TfrmCreateBill::btnPrintClick()
{
    if (lblBillNoV->text().trimmed().isEmpty())
        return; // no invoice was created
    ReadCompanyDetails();
    ReadTaxInclusiveFlag();
    ReadRegionalSettings();
    // The stored sums follow the lines before they are printed beside them. The lines are read
    // before the output is chosen: an invoice whose lines could not be read is not printed at all.
    saveTotals();
    SelectedBillNo = lblBillNoV->text().trimmed();
    QVector<TInvoicePrintLine> lines;
    TInvoicePrintTotals totals;
    if (!ReadInvoicePrintLines(lines, totals))
        return;
    const TInvoicePrintForm form = InvoicePrintForm();
    TReportOptions options;
    options.Paper = QSizeF(kInvoicePaperWidth, kInvoicePaperHeight);
    options.FileName = QStringLiteral("Invoice ") + form.BillNo + QStringLiteral(".pdf");
    RunReport(this, options, [&](TCanvas& c) { DrawInvoice(c, form, lines, totals); });
}

void TfrmCreateBill::CountUnallocatedPayments()
{
    InvoiceUnallocatedCount = CountResvUnallocatedPayments();
    if (InvoiceUnallocatedCount < 0)
        return;
    ShowStatusPanel(0, InvoiceUnallocatedCount == 0 ? QStringLiteral("No unallocated payment lines found - OK . ")
                                                    : QStringLiteral("Success - ") + QString::number(InvoiceUnallocatedCount) +
                                                          QStringLiteral(" Guest Payments  fetched"));
}

bool TfrmCreateBill::ValidateCheckOut()
{
    CheckOutRefused = true;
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
    if (MoneyCents(BillTotalSum) != 0) {
        edtBillBal->SetValue(grdBillLines->FooterValue(9));
        MessageBox(this, QStringLiteral("The Bill cannot be finalized, a balance of ") + FormatRegionalNumber(BillTotalSum, 2) + QStringLiteral(" is open."),
                   QStringLiteral("Balance owing"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const QDate today = QDate::currentDate();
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
                       QStringLiteral("The Reservation # is ") + lblResNoV->text() + QStringLiteral("\r") +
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
    const QString question = QStringLiteral("CHECK: \rHave all freePOS items been charged?\rHas the RESV amount ") + edtResvTotal->text() +
                             QStringLiteral(" been billed?\r") + QStringLiteral("Has the RESV amount been adjusted for the correct period of stay?\r") +
                             QStringLiteral("SPLIT BILLS: Have the correct splits been charged?\r") + QStringLiteral(" \r") +
                             QStringLiteral("The bill status will be changed to PAID.\r") +
                             QStringLiteral("This action CANNOT be UNDONE. Do you wish to continue?");
    if (MessageDlg(question, mtWarning, mbYes | mbNo) != mrYes)
        return;
    InvoiceNewBillStatus = StatusPaid;
    FinalizeInvoice(QString());
}

bool TfrmCreateBill::ValidateInvoiceCancel()
{
    CancelRefused = true;
    if (!CheckInvoiceUserId())
        return false;
    if (InvoiceDepartDate > QDate::currentDate().addDays(1)) {
        MessageBox(this, MsgCancelBeforeDepart, QStringLiteral("Date check"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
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
    frmResvFinalizeBill->Finalize = [this](const QString& reason) {
        InvoiceNewBillStatus = StatusCancelled;
        FinalizeInvoice(reason);
    };
    ShowModal(frmResvFinalizeBill);
}

void TfrmCreateBill::FinalizeInvoice(const QString& reason)
{
    // PrepareInvoiceStatusChange: the sums are stored from the lines by the finaliser itself.
    CurBillNo = lblBillNoV->text().trimmed();
    BillResvNo = lblResNoV->text().trimmed();
    CurBillCancRea = InvoiceNewBillStatus == StatusCancelled ? reason.trimmed() : QString();
    CurBillStatus = InvoiceNewBillStatus;
    UpdateResvBillForCheckOut();
    ShowStoredInvoiceStatus();
}

void TfrmCreateBill::ShowStoredInvoiceStatus()
{
    // The status as stored, whatever was intended.
    SelectedBillNo = InvoiceBillNo;
    ReadReservationBillHeader();
    lblStatusV->setText(CurBillStatus);
    lblCancReaV->setText(CurBillCancRea);
    setEditing(CurBillStatus == StatusOpen);
}

void TfrmCreateBill::done(int result)
{
    if (BillSource != QLatin1String("Reservation"))
        RefreshMainGrid();
    saveTotals();
    CurBillNo.clear();
    QDialog::done(result);
}

void OpenInvoiceFromCreateBillView()
{
    // The payment details first; their OK goes on to the invoice, and the view is read again.
    if (ShowModal(frmPaymentMethod) != mrOk)
        return;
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

void OpenInvoiceFromReservation(const QString& resvNo, const QString& guestNo)
{
    SelectedResvNo = resvNo;
    if (!FetchResvBillHeaders())
        return;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    SelectedBillNo = q.Eof() ? QString() : FieldText(q, "BillNo");
    SelectedBillStatus = q.Eof() ? QString() : FieldText(q, "BillStatus");
    q.Close();
    if (SelectedBillNo.isEmpty()) {
        MessageDlg(QStringLiteral("No invoice was found for reservation ") + resvNo + QLatin1Char('.'), mtInformation, mbOK);
        return;
    }
    BillSource = QStringLiteral("Reservation");
    CurrentView = NavChangeAndCheckOut;
    SelectedGuestNo = guestNo;
    ShowModal(frmCreateBill);
    CurrentView = NavManageReservations;
    BillSource.clear();
}
