#include "SplitBill.h"

#include "BillAddItems.h"
#include "BillForms.h"
#include "BillHeaders.h"
#include "BillLines.h"
#include "BillPage.h"
#include "BillRemoveItems.h"
#include "CalcOrv.h"
#include "CanvasDocument.h"
#include "CreateQuendle.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "EnterPayment.h"
#include "FreePos.h"
#include "GlobalText.h"
#include "InvoiceBooking.h"
#include "InvoicePrint.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "PosPage.h"
#include "PosPosting.h"
#include "QuendleProclib.h"
#include "QuendleQuickSearch.h"
#include "QuendlesDataMod.h"
#include "SplitPayMeth.h"
#include "StatusLine.h"

#include <QAction>
#include <QCheckBox>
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
#include <cmath>

TFormSlot<TfrmSplitBill> frmSplitBill("frmSplitBill");
QString SplitResvDate;

using namespace BillForms;

TfrmSplitBill::TfrmSplitBill(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmSplitBill"));
    setWindowTitle(QStringLiteral("Tolvane Split Invoice"));

    auto* header = new QGroupBox(this);
    auto* hg = new QGridLayout(header);
    memSplitBillNameAddress = new QPlainTextEdit(header);
    memSplitBillNameAddress->setObjectName(QStringLiteral("memSplitBillNameAddress"));
    memSplitBillNameAddress->setReadOnly(true);
    memSplitBillNameAddress->setMaximumHeight(100);
    lblVatTaxNoSplitBill = Label(header, "lblVatTaxNoSplitBill");
    hg->addWidget(memSplitBillNameAddress, 0, 0, 5, 1);
    hg->addWidget(lblVatTaxNoSplitBill, 5, 0);
    AddCaptionedLabels(hg, header,
                       {{&lblResNoV, "lblResNoV", "Reservation No.:", 0, 1},   {&lblResvDateV, "lblResvDateV", "Date:", 1, 1},
                        {&lblPersonsV, "lblPersonsV", "Total Persons:", 2, 1}, {&lblRoomNumberV, "lblRoomNumberV", "Room No.:", 3, 1},
                        {&lblBillNoV, "lblBillNoV", "Invoice No.:", 0, 3},     {&lblDateTimeV, "lblDateTimeV", "Date:", 1, 3},
                        {&lblStatusV, "lblStatusV", "Status:", 2, 3}});
    AddDurationLabels(hg, header, 4, 1, &lblDurationFromV, &lblDurationToV);
    edtSplitResvTotal = MoneyBox(header, "edtSplitResvTotal");
    hg->addWidget(new QLabel(QStringLiteral("Accommodation Total:"), header), 3, 3);
    hg->addWidget(edtSplitResvTotal, 3, 4);

    auto* guest = new QGroupBox(QStringLiteral("Guest Name"), this);
    auto* gl = new QHBoxLayout(guest);
    edtGuestNumber = new QLineEdit(guest);
    edtGuestNumber->setObjectName(QStringLiteral("edtGuestNumber"));
    edtGuestNumber->setReadOnly(true);
    btnNewSplitGuest = Button(guest, "btnNewSplitGuest", QStringLiteral("Create &Guest"));
    btnOldSplitGuest = Button(guest, "btnOldSplitGuest", QStringLiteral("&Old Guest"));
    btnOldSplitGuest->setToolTip(QStringLiteral("Find a returning guest"));
    btnViewSplitGuest = Button(guest, "btnViewSplitGuest", QStringLiteral("&View"));
    btnViewSplitGuest->setToolTip(QStringLiteral("Edit Guest Details"));
    gl->addWidget(new QLabel(QStringLiteral("* Guest Number:"), guest));
    gl->addWidget(edtGuestNumber);
    for (QPushButton* b : {btnNewSplitGuest, btnOldSplitGuest, btnViewSplitGuest})
        gl->addWidget(b);

    pnlPayments = new TBillPaymentBox(QString(), QStringLiteral("lblExpDateV"), this);
    lblPayMethodV = pnlPayments->Method;
    lblCreditCardTypeV = pnlPayments->CardType;
    lblCreditCardNoV = pnlPayments->CardNo;
    lblExpDateV = pnlPayments->Expiry;
    lblAuthCodeV = pnlPayments->Comments;

    pgSplitBill = new QTabWidget(this);
    pgSplitBill->setObjectName(QStringLiteral("pgSplitBill"));
    TBillPageKind pageKind;
    pageKind.PageName = QStringLiteral("tabSplitBillInvoice");
    pageKind.LinesName = QStringLiteral("grdSplitBillLines");
    pageKind.MenuName = QStringLiteral("popSplitBill");
    pageKind.DayUseName = QStringLiteral("chkDayUse");
    pageKind.PrintCaption = QStringLiteral("Pr&int Inv.");
    pageKind.PaymentMethod = true;
    pageKind.Hints = true;
    pageKind.Widths = {110, 120, 320, 40, 95, 120, 60, 100, 150};
    pagInvoice = new TBillPage(pageKind, pgSplitBill);
    pgSplitBill->addTab(pagInvoice, QStringLiteral("Invoice"));
    grdSplitBillLines = pagInvoice->Lines;
    popSplitBill = pagInvoice->Menu;
    popAddItem = pagInvoice->AddItemAction;
    popRemoveItem = pagInvoice->RemoveItemAction;
    btnCheckOut = pagInvoice->CheckOut;
    btnCancel = pagInvoice->Cancel;
    btnPayment = pagInvoice->Payment;
    btnAddItem = pagInvoice->AddItem;
    btnPayMethod = pagInvoice->PayMethod;
    chkBillTaxInvoice = pagInvoice->TaxInvoice;
    btnPrint = pagInvoice->Print;
    chkDayUse = pagInvoice->DayUse;
    edtServiceCharge = pagInvoice->ServiceCharge;
    edtForexRate = pagInvoice->ForexRate;
    edtForexTot = pagInvoice->ForexTotal;
    edtForexTax = pagInvoice->ForexTax;
    lblCurrName = pagInvoice->CurrencyName;

    TPosPageKind posKind;
    posKind.Suffix = QStringLiteral("Split");
    posKind.AlertText = QStringLiteral("ACTION REQUIRED\r \rThere are freePOS Items to be charged.");
    posKind.NoTaxKeysText = QStringLiteral("The Tax keys types are not setup.\rUse the option in Configure.");
    posKind.RegionalNumbers = false;
    posKind.ZeroQuantityBecomesOne = false;
    posKind.LoadGrid = [] { return LoadSplitPosGrid(); };
    // The user id the reservation invoice checked when it opened this form.
    posKind.CheckUser = [] { return true; };
    posKind.AfterPosting = [this] {
        RefreshSplitBillLines();
        LoadSplitChargeTotals();
        if (SplitCurrInd == QLatin1String("Y"))
            ShowSplitForexTotals();
    };
    pagFreePos = new TPosPostingPage(posKind, pgSplitBill);
    pagFreePos->setObjectName(QStringLiteral("tabSplitBillFreeposTxn"));
    pgSplitBill->addTab(pagFreePos, QStringLiteral("freePOS Transactions"));

    edtSplitBillBal = MoneyBox(this, "edtSplitBillBal");
    edtSplitBillBal->setVisible(false);
    btnViewFreePosMainSplit = Button(this, "btnViewFreePosMainSplit", QStringLiteral("freePOS"));
    btnViewFreePosMainSplit->setToolTip(QStringLiteral("Show all freePOS transactions "));
    btnClose = Button(this, "btnClose", QStringLiteral("&Close"));
    btnCalciulator = Button(this, "btnCalciulator", QStringLiteral("Calculator"));
    btnCalciulator->setVisible(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnViewFreePosMainSplit);
    bottom->addStretch();
    bottom->addWidget(btnClose);

    auto* top = new QHBoxLayout;
    top->addWidget(header, 3);
    top->addWidget(guest, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pnlPayments);
    layout->addWidget(pgSplitBill, 1);
    layout->addLayout(bottom);
    resize(1240, 720);
    NoDefaultButtons(this);

    pagInvoice->LayOutLines();

    connect(btnNewSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnNewSplitGuestClick);
    connect(btnOldSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnOldSplitGuestClick);
    connect(btnViewSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnViewSplitGuestClick);
    connect(btnPayMethod, &QPushButton::clicked, this, &TfrmSplitBill::btnPayMethodClick);
    connect(btnPayment, &QPushButton::clicked, this, &TfrmSplitBill::btnPaymentClick);
    connect(btnAddItem, &QPushButton::clicked, this, &TfrmSplitBill::btnAddItemClick);
    connect(popAddItem, &QAction::triggered, this, &TfrmSplitBill::btnAddItemClick);
    // One action, two ways: a policy that closes the button closes the grid's pop-up item too.
    LinkPolicy({btnAddItem, popAddItem});
    connect(popRemoveItem, &QAction::triggered, this, &TfrmSplitBill::popRemoveItemClick);
    connect(grdSplitBillLines, &TDataGrid::CellRightClicked, this, &TfrmSplitBill::grdSplitBillLinesRightClick);
    connect(btnCheckOut, &QPushButton::clicked, this, &TfrmSplitBill::btnCheckOutClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSplitBill::btnCancelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmSplitBill::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnViewFreePosMainSplit, &QPushButton::clicked, this, [] { ShowModal(frmFreePos); });
    connect(btnCalciulator, &QPushButton::clicked, this, [] { ShowCalculator(); });
}

void TfrmSplitBill::FormShow()
{
    pagFreePos->HideErrorNote();
    pnlPayments->Clear();
    SplitBillStatusText.clear();
    SelBillLineId.clear();
    SelBillLineServType.clear();
    // The bill of this showing only: the last one shown is no longer meant.
    SplitBillNoKept.clear();
    if (SplitBillMode == QLatin1String("New")) {
        CreateSplitInvoice();
        if (!BillCreatedOk)
            return;
        ShowModal(frmSplitPayMeth);
        ShowSplitPaymentDetails();
        RefreshSplitForex();
    } else if (SplitBillMode == QLatin1String("Change")) {
        LoadSplitInvoice();
    }
}

void TfrmSplitBill::CreateSplitInvoice()
{
    edtServiceCharge->SetValue(0);
    SplitChargesTax = 0;
    edtGuestNumber->setText(BillGuestNo);
    ShowSplitBillGuest();
    CurBillGuestNo = BillGuestNo;
    CurBillGuestName = SplitBillGuestName;
    for (QString* s : {&CurBillAdd1, &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillPayMethod,
                       &CurBillCardType, &CurBillCreditCardNo, &CurBillCCV, &CurBillCancRea, &CurBillPayComments, &CurBillAccountNo})
        s->clear();
    CurBillCardExpDate = QDate::currentDate();
    CurBillType = QStringLiteral("RSV");
    CurBillSplitFlag = QStringLiteral("Y");
    CurBillCrossRef = SelectedBillNo;
    CurBillRoomNo = SplitRoomNo;
    CurBillResvNo = SplitResvNo;
    InsertSplitBill();
    if (!BillCreatedOk) {
        // No bill: nothing can be posted on this form.
        lblBillNoV->clear();
        lblStatusV->clear();
        CurBillNo.clear();
        setEditing(false);
        return;
    }
    CurBillNo = SelectedSplitBillNo;
    SplitBillNoKept = SelectedSplitBillNo;
    LoadSplitBillLinesGrid();
    ShowSplitBillHeader();
    lblStatusV->setText(StatusOpen);
    SplitBillStatusText = StatusOpen;
    lblDateTimeV->setText(QDate::currentDate().toString(QLocale().dateFormat(QLocale::ShortFormat)));
    EnableSplitInvoiceEditing();
    LoadSplitPosTab();
}

void TfrmSplitBill::LoadSplitInvoice()
{
    SplitBillNoKept = SelectedSplitBillNo.trimmed(); // the bill picked in the invoice's split list
    edtGuestNumber->setText(BillGuestNo);
    ShowSplitBillGuest();
    LoadSplitChargeTotals();
    ShowSplitBillHeader();
    CurSplitBillNo.clear();
    CurSplitBillStatus.clear();
    ReadSplitBillHeader();
    SplitBillNoKept = CurSplitBillNo;
    SplitBillStatusText = CurSplitBillStatus;
    CurBillNo = CurSplitBillNo;
    lblBillNoV->setText(CurSplitBillNo);
    lblDateTimeV->setText(CurSplitBillDate);
    lblStatusV->setText(CurSplitBillStatus);
    setEditing(CurSplitBillStatus == StatusOpen);
    ShowSplitPaymentDetails();
    RefreshSplitForex();
    LoadSplitBillLinesGrid();
    grdSplitBillLines->RecalcFooters();
    LoadSplitPosTab();
}

void TfrmSplitBill::ShowSplitBillHeader()
{
    lblResNoV->setText(SplitResvNo);
    lblResvDateV->setText(SplitResvDate);
    lblBillNoV->setText(SelectedSplitBillNo);
    lblPersonsV->setText(QString::number(SplitPersons));
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    lblDurationFromV->setText(SplitFromDate.toString(format));
    lblDurationToV->setText(SplitToDate.toString(format));
    lblRoomNumberV->setText(SplitRoomNo);
    edtSplitResvTotal->SetValue(SplitRoomTotal);
}

void TfrmSplitBill::ShowSplitBillGuest()
{
    CurGuestNo = BillGuestNo.trimmed();
    ReadGuestDetails();
    memSplitBillNameAddress->setPlainText(BillAddressText(CurGuestTitleDesc + QLatin1Char(' ') + CurGuestFirstName + QLatin1Char(' ') +
                                                              CurGuestSurname,
                                                          CurGuestAdd1, CurGuestAdd2, CurGuestPostCode, CurGuestCity, CurGuestState,
                                                          CurGuestCountry));
    lblVatTaxNoSplitBill->setText(QStringLiteral("VAT/Tax No.: ") + CurGuestTaxNo);
}

void TfrmSplitBill::ShowSplitPaymentDetails()
{
    SelectedSplitBillNo = SplitBillNoKept;
    const TSplitPayDetails d = LoadSplitBillPaymentMethod();
    SplitCurrInd = d.Found ? d.CurrInd : QString();
    lblPayMethodV->setText(d.MethodDesc);
    lblCreditCardNoV->setText(d.CardMasked);
    lblCreditCardTypeV->setText(d.CardTypeDesc);
    lblAuthCodeV->setText(d.Comments);
    lblExpDateV->setText(d.CardTypeId.isEmpty() ? QString() : d.ExpiryText);
}

void TfrmSplitBill::LoadSplitChargeTotals()
{
    edtServiceCharge->SetValue(0);
    SplitChargesTax = 0;
    SelectedSplitBillNo = SplitBillNoKept.isEmpty() ? SelectedSplitBillNo : SplitBillNoKept;
    if (!SumSplitBillCharges())
        return;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    if (!q.Eof()) {
        edtServiceCharge->SetValue(q.FieldByName(QStringLiteral("TotServiceCharge")).AsFloat());
        SplitChargesTax = q.FieldByName(QStringLiteral("TotServiceChargeTax")).AsFloat();
    }
    q.Close();
}

void TfrmSplitBill::RefreshSplitForex()
{
    if (SplitCurrInd == QLatin1String("Y")) {
        ReadCurrency();
        SplitCurrSign = CurForexSign;
        ShowSplitForexTotals();
        return;
    }
    pagInvoice->ClearCurrency();
}

void TfrmSplitBill::ShowSplitForexTotals()
{
    // The bill's own rate, not the currency's rate of today.
    pagInvoice->ShowCurrency(SplitCurrSign, SplitPayCurrRate, SplitChargesTax);
}

void TfrmSplitBill::RefreshSplitBillLines()
{
    SelectedSplitBillNo = SplitBillNoKept;
    LoadSplitBillLinesGrid();
    grdSplitBillLines->RecalcFooters();
}

void TfrmSplitBill::CalcSplitBillTotals()
{
    SplitTaxSum = grdSplitBillLines->FooterValue(8);
    SplitBalanceSum = grdSplitBillLines->FooterValue(9);
    SplitAmountSum = grdSplitBillLines->FooterValue(6);
    BillTaxTotalSum = SplitTaxSum;
    BillTotalSum = SplitBalanceSum;
    BillValueSpentSum = SplitAmountSum;
    edtSplitBillBal->SetValue(0);
}

void TfrmSplitBill::setEditing(bool on)
{
    for (QPushButton* b : {btnPayMethod, btnCheckOut, btnCancel, btnPayment, btnAddItem, btnNewSplitGuest, btnOldSplitGuest})
        b->setEnabled(on);
    btnPrint->setEnabled(on || !SplitBillNoKept.isEmpty());
    for (QAction* a : {popAddItem, popRemoveItem})
        a->setEnabled(on);
    pagFreePos->SetPostingEnabled(on);
}

void TfrmSplitBill::EnableSplitInvoiceEditing()
{
    setEditing(true);
}

void TfrmSplitBill::DisableSplitInvoiceEditing()
{
    setEditing(false);
}

void TfrmSplitBill::LoadSplitPosTab()
{
    CurBillNo = SplitBillNoKept;
    CurBillResvNo = SplitResvNo;
    pagFreePos->Load(UsePosInterface, pgSplitBill, pgSplitBill->widget(0), btnViewFreePosMainSplit);
    if (SplitBillStatusText == StatusPaid || SplitBillStatusText == StatusCancelled)
        DisableSplitInvoiceEditing();
}

void TfrmSplitBill::guestChosen(const QString& guestNo)
{
    // A picker closed without a pick or save leaves the bill's guest as it was.
    if (guestNo.isEmpty())
        return;
    SelectedGuestNo = guestNo;
    BillGuestNo = guestNo;
    edtGuestNumber->setText(BillGuestNo);
    CurBillNo = SplitBillNoKept;
    UpdateSplitBillGuest();
    ShowSplitBillGuest();
}

void TfrmSplitBill::btnNewSplitGuestClick()
{
    GuestFormMode = QStringLiteral("New");
    frmCreateQuendle->setWindowTitle(QStringLiteral("Create Quendle"));
    AuditRoomNo = lblRoomNumberV->text();
    ShowModal(frmCreateQuendle);
    guestChosen(frmCreateQuendle->SavedGuestNo());
}

void TfrmSplitBill::btnOldSplitGuestClick()
{
    GuestFormMode = QStringLiteral("Change");
    ShowModal(frmQuendleQuickSearch);
    guestChosen(frmQuendleQuickSearch->PickedGuestNo());
}

void TfrmSplitBill::btnViewSplitGuestClick()
{
    frmCreateQuendle->setWindowTitle(QStringLiteral("View Quendle"));
    SelectedGuestNo = edtGuestNumber->text().trimmed();
    GuestFormMode = QStringLiteral("Change");
    AuditRoomNo = lblRoomNumberV->text();
    ShowModal(frmCreateQuendle);
}

void TfrmSplitBill::btnPayMethodClick()
{
    SelectedSplitBillNo = SplitBillNoKept;
    ShowModal(frmSplitPayMeth);
    ShowSplitPaymentDetails();
    RefreshSplitForex();
}

void TfrmSplitBill::btnPaymentClick()
{
    BillCallerTag = QStringLiteral("SplitBill");
    CurBillNo = SplitBillNoKept;
    SelectedSplitBillNo = SplitBillNoKept;
    ShowModal(frmEnterPayment);
    RefreshSplitBillLines();
    BillCallerTag.clear();
}

void TfrmSplitBill::btnAddItemClick()
{
    CurBillNo = SplitBillNoKept;
    BillCallerTag = QStringLiteral("SplitBill");
    frmBillAddItems->AfterPost = [this] { RefreshSplitBillLines(); };
    ShowModal(frmBillAddItems);
    BillCallerTag.clear();
    RefreshSplitBillLines();
    LoadSplitChargeTotals();
    if (SplitCurrInd == QLatin1String("Y"))
        ShowSplitForexTotals();
}

void TfrmSplitBill::grdSplitBillLinesRightClick(int column, int row)
{
    pagInvoice->PickLine(column, row, lblStatusV->text());
}

void TfrmSplitBill::popRemoveItemClick()
{
    if (SelBillLineId.isEmpty()) {
        MessageDlg(QStringLiteral("No Bill Line was selected for removal."), mtInformation, mbOK);
        return;
    }
    CurBillNo = SplitBillNoKept;
    BillCallerTag = QStringLiteral("SplitBill");
    frmBillRemoveItems->AfterPost = [this] { RefreshSplitBillLines(); };
    ShowModal(frmBillRemoveItems);
    BillCallerTag.clear();
    LoadSplitChargeTotals();
    RefreshSplitBillLines();
    if (SplitCurrInd == QLatin1String("Y"))
        ShowSplitForexTotals();
}

void TfrmSplitBill::saveTotals()
{
    if (grdSplitBillLines->RowCount() == 0 || SplitBillNoKept.isEmpty())
        return;
    CurBillNo = SplitBillNoKept;
    UpdateBillTotals();
}

bool TfrmSplitBill::ValidateSplitCheckOut()
{
    CalcSplitBillTotals();
    saveTotals();
    SelectedSplitBillNo = SplitBillNoKept;
    // A check that cannot read what it checks refuses (its error has been shown).
    if (!FetchSplitBillPayments())
        return false;
    TCustomADODataSet& p = QnDataMod->PaymentQuery;
    SplitUnallocatedCount = p.RecordCount();
    SplitFirstUnallocated = p.Eof() ? QString() : p.FieldByName(QStringLiteral("PayNo")).AsString().trimmed();
    p.Close();
    if (!FetchSplitBillHeader())
        return false;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    const bool found = !q.Eof();
    const double total = found ? q.FieldByName(QStringLiteral("BillTotal")).AsFloat() : 0;
    q.Close();
    if (!found)
        return false;
    if (MoneyCents(total) != 0) {
        MessageBox(this, QStringLiteral("The Bill cannot be finalized, a balance of ") + FormatRegionalNumber(total, 2) + QStringLiteral(" is open."),
                   QStringLiteral("Balance owing"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (SplitUnallocatedCount > 0) {
        MessageBox(this,
                   QStringLiteral("There are  ") + QString::number(SplitUnallocatedCount) + QStringLiteral(" unallocated payment(s) for this reservation.\r") +
                       QStringLiteral("Use the Manage Payments option to allocate them and then finalize this bill.\r") +
                       QStringLiteral("Hint: See payment ") + SplitFirstUnallocated,
                   QStringLiteral("Unallocated payments"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void TfrmSplitBill::btnCheckOutClick()
{
    if (!ValidateSplitCheckOut())
        return;
    const QString question = QStringLiteral("CHECK: \rHave all freePOS items been charged?\rHas the RESV amount ") + edtSplitResvTotal->text() +
                             QStringLiteral(" been billed?\r") + QStringLiteral("Has the RESV amount been adjusted for the correct period of stay?\r") +
                             QStringLiteral(" \r") + QStringLiteral("The bill status will be changed to PAID.\r") +
                             QStringLiteral("This action CANNOT be UNDONE. Do you wish to continue?");
    if (MessageDlg(question, mtWarning, mbYes | mbNo) != mrYes)
        return;
    finalise(StatusPaid);
}

void TfrmSplitBill::btnCancelClick()
{
    // Money on the bill must be taken back first.
    double paid = 0;
    if (!StoredBillPaymentNet(SplitBillNoKept, paid))
        return;
    if (MoneyCents(paid) != 0) {
        MessageDlg(PaymentsOnBillText(), mtError, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("The bill will be CANCELLED and this action\rCANNOT BE UNDONE. Do you still wish to continue? "), mtWarning,
                   mbYes | mbNo) != mrYes)
        return;
    CalcSplitBillTotals();
    finalise(StatusCancelled);
}

void TfrmSplitBill::finalise(const QString& status)
{
    // PrepareSplitBillFinalize: the sums are stored from the lines by the finaliser itself.
    CurBillCancRea.clear();
    CurBillNo = lblBillNoV->text().trimmed();
    BillResvNo = lblResNoV->text().trimmed();
    CurBillStatus = status;
    AuditStatus = status;
    AuditTxnDesc = status == StatusPaid ? QStringLiteral("Split Bill paid & checked-out") : QStringLiteral("Split Bill cancelled");
    UpdateSplitBillForCheckOut();
    // The status as stored, whatever was intended.
    SelectedSplitBillNo = SplitBillNoKept;
    CurSplitBillStatus.clear();
    ReadSplitBillHeader();
    SplitBillStatusText = CurSplitBillStatus;
    lblStatusV->setText(CurSplitBillStatus);
    setEditing(CurSplitBillStatus == StatusOpen);
}

TInvoicePrintForm TfrmSplitBill::SplitPrintForm() const
{
    TInvoicePrintForm f;
    f.Split = true;
    f.Address = memSplitBillNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.VatText = lblVatTaxNoSplitBill->text();
    f.GuestNo = edtGuestNumber->text().trimmed();
    f.ResvNo = lblResNoV->text();
    f.Duration = lblDurationFromV->text() + QStringLiteral(" - ") + lblDurationToV->text();
    f.RoomNo = lblRoomNumberV->text();
    f.PayMethod = lblPayMethodV->text();
    f.CardNo = lblCreditCardNoV->text(); // masked as shown
    f.CardType = lblCreditCardTypeV->text();
    f.BillNo = lblBillNoV->text().trimmed();
    f.Status = lblStatusV->text();
    pagInvoice->FillPrintForm(f);
    return f;
}

void TfrmSplitBill::btnPrintClick()
{
    if (lblBillNoV->text().trimmed().isEmpty())
        return;
    ReadCompanyDetails();
    ReadTaxInclusiveFlag();
    ReadRegionalSettings();
    CalcSplitBillTotals();
    saveTotals();
    // The reservation invoice's number comes back once the lines are read.
    const QString kept = SelectedBillNo;
    SelectedBillNo = lblBillNoV->text().trimmed();
    QVector<TInvoicePrintLine> lines;
    TInvoicePrintTotals totals;
    const bool read = ReadInvoicePrintLines(lines, totals);
    SelectedBillNo = kept;
    if (!read)
        return;
    const TInvoicePrintForm form = SplitPrintForm();
    TReportOptions options;
    options.Paper = QSizeF(kInvoicePaperWidth, kInvoicePaperHeight);
    options.FileName = QStringLiteral("Invoice ") + form.BillNo + QStringLiteral(".pdf");
    RunReport(this, options, [&](TCanvas& c) { DrawInvoice(c, form, lines, totals); });
}

void TfrmSplitBill::done(int result)
{
    CalcSplitBillTotals();
    saveTotals();
    QDialog::done(result);
}
