/*
 * Runs the dialog for a split bill: makes a new bill or loads one, shows its guest, lines, charges
 * and payment details, and lets the user change it, check it out, cancel it or print it. Data
 * passes through shared variables that other dialogs use too, so SplitBillNoKept holds the bill of
 * this showing and is copied back into them before work on it. Totals come from the footers of the
 * lines grid, so the lines must be loaded and the footers recalculated first. Editing is open only
 * while the bill is, and closing the dialog stores the totals.
 */
#include "SplitBill.h"
#include "ui_SplitBill.h"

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
#include "DeskClock.h"
#include "DocumentText.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

TFormSlot<TfrmSplitBill> frmSplitBill("frmSplitBill");
QString SplitResvDate;

using namespace BillForms;

TfrmSplitBill::TfrmSplitBill(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmSplitBill>())
{
    ui->setupUi(this);

    payments_ = new TBillPaymentBox(QString(), QStringLiteral("lblExpDateV"), this);
    ui->layMain->insertWidget(1, payments_);

    TBillPageKind pageKind;
    pageKind.PageName = QStringLiteral("tabSplitBillInvoice");
    pageKind.LinesName = QStringLiteral("grdSplitBillLines");
    pageKind.MenuName = QStringLiteral("popSplitBill");
    pageKind.DayUseName = QStringLiteral("chkDayUse");
    pageKind.PrintCaption = QStringLiteral("Pr&int Inv.");
    pageKind.PaymentMethod = true;
    pageKind.Hints = true;
    pageKind.Widths = {110, 120, 320, 40, 95, 120, 60, 100, 150};
    invoicePage_ = new TBillPage(pageKind, ui->pgSplitBill);
    ui->pgSplitBill->addTab(invoicePage_, QStringLiteral("Invoice"));

    TPosPageKind posKind;
    posKind.Suffix = QStringLiteral("Split");
    posKind.AlertText = QStringLiteral("ACTION REQUIRED\r \rThere are freePOS Items to be charged.");
    posKind.NoTaxKeysText = QStringLiteral("The Tax keys types are not setup.\rUse the option in Configure.");
    posKind.RegionalNumbers = false;
    posKind.ZeroQuantityBecomesOne = false;
    posKind.LoadGrid = [] { return LoadSplitPosGrid(); };
    // The user id the reservation invoice checked when it opened this form.
    posKind.CheckUser = [] { return true; };
    // Runs after freePOS items have been posted to the bill. The foreign currency figures use
    // SplitChargesTax, so the charge totals must be read before they are shown.
    posKind.AfterPosting = [this] {
        RefreshSplitBillLines();
        LoadSplitChargeTotals();
        if (SplitCurrInd == QLatin1String("Y"))
            ShowSplitForexTotals();
    };
    posPage_ = new TPosPostingPage(posKind, ui->pgSplitBill);
    posPage_->setObjectName(QStringLiteral("tabSplitBillFreeposTxn"));
    ui->pgSplitBill->addTab(posPage_, QStringLiteral("freePOS Transactions"));
    // The pages come into Tab's way after the frame's widgets: the buttons that follow them on the
    // form follow them in Tab's way too.
    TabChain({LastTabStopOf(posPage_), ui->edtSplitBillBal, ui->btnViewFreePosMainSplit, ui->btnClose, ui->btnCalciulator});

    invoicePage_->LayOutLines();

    connect(ui->btnNewSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnNewSplitGuestClick);
    connect(ui->btnOldSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnOldSplitGuestClick);
    connect(ui->btnViewSplitGuest, &QPushButton::clicked, this, &TfrmSplitBill::btnViewSplitGuestClick);
    connect(invoicePage_->PayMethod, &QPushButton::clicked, this, &TfrmSplitBill::btnPayMethodClick);
    connect(invoicePage_->Payment, &QPushButton::clicked, this, &TfrmSplitBill::btnPaymentClick);
    connect(invoicePage_->AddItem, &QPushButton::clicked, this, &TfrmSplitBill::btnAddItemClick);
    connect(invoicePage_->AddItemAction, &QAction::triggered, this, &TfrmSplitBill::btnAddItemClick);
    // One action, two ways: a policy that closes the button closes the grid's pop-up item too.
    LinkPolicy({invoicePage_->AddItem, invoicePage_->AddItemAction});
    connect(invoicePage_->RemoveItemAction, &QAction::triggered, this, &TfrmSplitBill::popRemoveItemClick);
    connect(invoicePage_->Lines, &TDataGrid::CellRightClicked, this, &TfrmSplitBill::grdSplitBillLinesRightClick);
    connect(invoicePage_->CheckOut, &QPushButton::clicked, this, &TfrmSplitBill::btnCheckOutClick);
    connect(invoicePage_->Cancel, &QPushButton::clicked, this, &TfrmSplitBill::btnCancelClick);
    connect(invoicePage_->Print, &QPushButton::clicked, this, &TfrmSplitBill::btnPrintClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnViewFreePosMainSplit, &QPushButton::clicked, this, [] { ShowModal(frmFreePos); });
    connect(ui->btnCalciulator, &QPushButton::clicked, this, [] { ShowCalculator(); });
}

// Defined here, where ui_SplitBill.h makes the Ui type complete; the unique_ptr needs that to
// delete it.
TfrmSplitBill::~TfrmSplitBill() = default;

// Clears what the last showing left, since the form object is used again, and then goes by
// SplitBillMode. A mode other than New or Change leaves the form cleared with no bill loaded.
void TfrmSplitBill::FormShow()
{
    posPage_->HideErrorNote();
    payments_->Clear();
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
        // Sets SplitCurrInd, by which the next call decides whether to show a foreign currency.
        ShowSplitPaymentDetails();
        RefreshSplitForex();
    } else if (SplitBillMode == QLatin1String("Change")) {
        LoadSplitInvoice();
    }
}

// Fills the shared CurBill variables, has the bill inserted, and only then shows it.
// InsertSplitBill takes no arguments, so its values must all stand before the call.
void TfrmSplitBill::CreateSplitInvoice()
{
    invoicePage_->ServiceCharge->SetValue(0);
    SplitChargesTax = 0;
    ui->edtGuestNumber->setText(BillGuestNo);
    ShowSplitBillGuest();
    CurBillGuestNo = BillGuestNo;
    CurBillGuestName = SplitBillGuestName;
    // Emptied so that address, card and comment values of a bill handled before do not go into the
    // new one.
    for (QString* s : {&CurBillAdd1, &CurBillAdd2, &CurBillTown, &CurBillPostCode, &CurBillCounty, &CurBillCountry, &CurBillPayMethod,
                       &CurBillCardType, &CurBillCreditCardNo, &CurBillCCV, &CurBillCancRea, &CurBillPayComments, &CurBillAccountNo})
        s->clear();
    CurBillCardExpDate = DeskToday();
    CurBillType = QStringLiteral("RSV");
    CurBillSplitFlag = QStringLiteral("Y");
    CurBillCrossRef = SelectedBillNo;
    CurBillRoomNo = SplitRoomNo;
    CurBillResvNo = SplitResvNo;
    InsertSplitBill();
    if (!BillCreatedOk) {
        // No bill: nothing can be posted on this form.
        ui->lblBillNoV->clear();
        ui->lblStatusV->clear();
        CurBillNo.clear();
        // SplitBillNoKept is still empty from FormShow, so this switches Print off too.
        setEditing(false);
        return;
    }
    // The insert hands back the new number in SelectedSplitBillNo; from here on SplitBillNoKept is
    // the copy this form relies on.
    CurBillNo = SelectedSplitBillNo;
    SplitBillNoKept = SelectedSplitBillNo;
    invoicePage_->LayOutLines();
    LoadSplitBillLinesGrid();
    ShowSplitBillHeader();
    ui->lblStatusV->setText(StatusOpen);
    SplitBillStatusText = StatusOpen;
    ui->lblDateTimeV->setText(ShortDateText(DeskToday()));
    EnableSplitInvoiceEditing();
    LoadSplitPosTab();
}

// Shows a stored bill. The number picked in the list serves for the charge totals; once the header
// is read, the number that came with it takes over. If that read fails the number is empty, which
// keeps saveTotals from writing anything.
void TfrmSplitBill::LoadSplitInvoice()
{
    SplitBillNoKept = SelectedSplitBillNo.trimmed(); // the bill picked in the invoice's split list
    ui->edtGuestNumber->setText(BillGuestNo);
    ShowSplitBillGuest();
    LoadSplitChargeTotals();
    ShowSplitBillHeader();
    // A bill not read leaves its buffers empty: no number to store by, nothing shown of it.
    const bool read = ReadSplitBillHeader();
    SplitBillNoKept = CurSplitBillNo;
    SplitBillStatusText = CurSplitBillStatus;
    CurBillNo = CurSplitBillNo;
    ui->lblBillNoV->setText(CurSplitBillNo);
    ui->lblDateTimeV->setText(CurSplitBillDate);
    ui->lblStatusV->setText(CurSplitBillStatus);
    setEditing(CurSplitBillStatus == StatusOpen);
    ShowSplitPaymentDetails();
    RefreshSplitForex();
    invoicePage_->LayOutLines();
    LoadSplitBillLinesGrid();
    invoicePage_->Lines->RecalcFooters();
    LoadSplitPosTab();
    if (!read)
        setEditing(false); // nor posted on
}

// Shows shared values as they stand and reads nothing. Date and status are not among them, so the
// callers fill those labels afterwards.
void TfrmSplitBill::ShowSplitBillHeader()
{
    ui->lblResNoV->setText(SplitResvNo);
    ui->lblResvDateV->setText(SplitResvDate);
    ui->lblBillNoV->setText(SelectedSplitBillNo);
    ui->lblPersonsV->setText(QString::number(SplitPersons));
    ui->lblDurationFromV->setText(ShortDateText(SplitFromDate));
    ui->lblDurationToV->setText(ShortDateText(SplitToDate));
    ui->lblRoomNumberV->setText(SplitRoomNo);
    ui->edtSplitResvTotal->SetValue(SplitRoomTotal);
}

// CurGuestNo must be set first: ReadGuestDetails fills the CurGuest variables for that number. The
// address and tax text placed here are also what SplitPrintForm prints.
void TfrmSplitBill::ShowSplitBillGuest()
{
    CurGuestNo = BillGuestNo.trimmed();
    ReadGuestDetails();
    ui->memSplitBillNameAddress->setPlainText(BillAddressText(CurGuestTitleDesc + QLatin1Char(' ') + CurGuestFirstName + QLatin1Char(' ') +
                                                              CurGuestSurname,
                                                          CurGuestAdd1, CurGuestAdd2, CurGuestPostCode, CurGuestCity, CurGuestState,
                                                          CurGuestCountry));
    ui->lblVatTaxNoSplitBill->setText(QStringLiteral("VAT/Tax No.: ") + CurGuestTaxNo);
}

void TfrmSplitBill::ShowSplitPaymentDetails()
{
    // A dialog in between may have moved the shared number to another bill, so it is set back
    // first.
    SelectedSplitBillNo = SplitBillNoKept;
    const TSplitPayDetails d = LoadSplitBillPaymentMethod();
    SplitCurrInd = d.Found ? d.CurrInd : QString();
    payments_->Method->setText(d.MethodDesc);
    payments_->CardNo->setText(d.CardMasked);
    payments_->CardType->setText(d.CardTypeDesc);
    payments_->Comments->setText(d.Comments);
    payments_->Expiry->setText(d.CardTypeId.isEmpty() ? QString() : d.ExpiryText);
}

// Both figures go to 0 first, so a failed or empty read shows no amounts of another bill.
// SumSplitBillCharges leaves its result open in the shared QNQuery, which is closed here after
// reading.
void TfrmSplitBill::LoadSplitChargeTotals()
{
    invoicePage_->ServiceCharge->SetValue(0);
    SplitChargesTax = 0;
    SelectedSplitBillNo = SplitBillNoKept.isEmpty() ? SelectedSplitBillNo : SplitBillNoKept;
    if (!SumSplitBillCharges())
        return;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    if (!q.Eof()) {
        invoicePage_->ServiceCharge->SetValue(q.FieldByName(QStringLiteral("TotServiceCharge")).AsFloat());
        SplitChargesTax = q.FieldByName(QStringLiteral("TotServiceChargeTax")).AsFloat();
    }
    q.Close();
}

// Called when the payment method may have changed. The sign is copied to SplitCurrSign, so later
// updates can call ShowSplitForexTotals alone without reading the currency again.
void TfrmSplitBill::RefreshSplitForex()
{
    if (SplitCurrInd == QLatin1String("Y")) {
        ReadCurrency();
        SplitCurrSign = CurForexSign;
        ShowSplitForexTotals();
        return;
    }
    invoicePage_->ClearCurrency();
}

void TfrmSplitBill::ShowSplitForexTotals()
{
    // The bill's own rate, not the currency's rate of today.
    invoicePage_->ShowCurrency(SplitCurrSign, SplitPayCurrRate, SplitChargesTax);
}

// Also handed to the add and remove dialogs as their AfterPost callback, so the grid can follow a
// posting while they are open. Footers are recalculated after loading, or CalcSplitBillTotals
// would take the sums of the old lines.
void TfrmSplitBill::RefreshSplitBillLines()
{
    SelectedSplitBillNo = SplitBillNoKept;
    invoicePage_->LayOutLines(); // the price heading follows the tax rule as the print reads it
    LoadSplitBillLinesGrid();
    invoicePage_->Lines->RecalcFooters();
}

// Takes the three sums from the grid's footers, not from the database, so the lines must be loaded
// and the footers up to date. The Bill sums are set alongside, for the store in saveTotals.
void TfrmSplitBill::CalcSplitBillTotals()
{
    SplitTaxSum = invoicePage_->Lines->FooterValue(kLineTaxField);
    SplitBalanceSum = invoicePage_->Lines->FooterValue(kLineBalanceField);
    SplitAmountSum = invoicePage_->Lines->FooterValue(kLineAmountField);
    BillTaxTotalSum = SplitTaxSum;
    BillTotalSum = SplitBalanceSum;
    BillValueSpentSum = SplitAmountSum;
    ui->edtSplitBillBal->SetValue(0);
}

// The one switch for what changes the bill: buttons, pop-up items and freePOS posting. Close, the
// guest view and the calculator are not touched.
void TfrmSplitBill::setEditing(bool on)
{
    for (QPushButton* b : {invoicePage_->PayMethod, invoicePage_->CheckOut, invoicePage_->Cancel, invoicePage_->Payment, invoicePage_->AddItem,
                           ui->btnNewSplitGuest, ui->btnOldSplitGuest})
        b->setEnabled(on);
    // Printing changes no status, so a paid or cancelled bill can still be printed as long as it
    // has a number.
    invoicePage_->Print->setEnabled(on || !SplitBillNoKept.isEmpty());
    for (QAction* a : {invoicePage_->AddItemAction, invoicePage_->RemoveItemAction})
        a->setEnabled(on);
    posPage_->SetPostingEnabled(on);
}

void TfrmSplitBill::EnableSplitInvoiceEditing()
{
    setEditing(true);
}

void TfrmSplitBill::DisableSplitInvoiceEditing()
{
    setEditing(false);
}

// The bill and reservation numbers are set before the page loads. This can close editing but does
// not open it, so the callers switch editing first.
void TfrmSplitBill::LoadSplitPosTab()
{
    CurBillNo = SplitBillNoKept;
    CurBillResvNo = SplitResvNo;
    posPage_->Load(UsePosInterface, ui->pgSplitBill, ui->pgSplitBill->widget(0), ui->btnViewFreePosMainSplit);
    if (SplitBillStatusText == StatusPaid || SplitBillStatusText == StatusCancelled)
        DisableSplitInvoiceEditing();
}

void TfrmSplitBill::guestChosen(const QString& guestNo)
{
    // A picker closed without a pick or save leaves the bill's guest as it was.
    if (guestNo.isEmpty())
        return;
    // UpdateSplitBillGuest takes no arguments, so guest and bill must stand in the shared
    // variables before it is called. The guest is then read again for the address block.
    SelectedGuestNo = guestNo;
    BillGuestNo = guestNo;
    ui->edtGuestNumber->setText(BillGuestNo);
    CurBillNo = SplitBillNoKept;
    UpdateSplitBillGuest();
    ShowSplitBillGuest();
}

void TfrmSplitBill::btnNewSplitGuestClick()
{
    GuestFormMode = QStringLiteral("New");
    frmCreateQuendle->setWindowTitle(QStringLiteral("Create Quendle"));
    AuditRoomNo = ui->lblRoomNumberV->text();
    ShowModal(frmCreateQuendle);
    guestChosen(frmCreateQuendle->SavedGuestNo());
}

void TfrmSplitBill::btnOldSplitGuestClick()
{
    GuestFormMode = QStringLiteral("Change");
    ShowModal(frmQuendleQuickSearch);
    guestChosen(frmQuendleQuickSearch->PickedGuestNo());
}

// Opens the guest form for the guest shown. Its saved number is not asked for, so the bill keeps
// its guest number whatever is done there.
void TfrmSplitBill::btnViewSplitGuestClick()
{
    frmCreateQuendle->setWindowTitle(QStringLiteral("View Quendle"));
    SelectedGuestNo = ui->edtGuestNumber->text().trimmed();
    GuestFormMode = QStringLiteral("Change");
    AuditRoomNo = ui->lblRoomNumberV->text();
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
    // The tag names this form as the caller while the dialog is open. It is cleared afterwards so
    // that a later call from elsewhere is not taken for one from here.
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
    invoicePage_->PickLine(column, row, ui->lblStatusV->text());
}

void TfrmSplitBill::popRemoveItemClick()
{
    // FormShow empties the id, so a line picked in an earlier showing cannot be removed by
    // mistake.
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

// Writes the sums that CalcSplitBillTotals has set, so that must run first. An empty grid writes
// nothing, which leaves the stored totals as they are; a form without a bill number has no bill to
// write to.
void TfrmSplitBill::saveTotals()
{
    if (invoicePage_->Lines->RowCount() == 0 || SplitBillNoKept.isEmpty())
        return;
    CurBillNo = SplitBillNoKept;
    UpdateBillTotals();
}

// Stores the current sums first, because the balance is then checked as stored and not as shown.
// The balance is tested before the unallocated payments, so a bill failing both shows only the
// balance message.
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
    // Compared in cents: 0.1 + 0.2 - 0.3 is not exactly 0 in a double, but should not hold up a
    // check-out. A negative balance refuses just as a positive one does.
    if (MoneyCents(total) != 0) {
        MessageBox(this, BalanceOpenText(total),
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

// Checks first and asks after. Answering anything but Yes leaves the status alone, though the
// totals have been stored by then.
void TfrmSplitBill::btnCheckOutClick()
{
    if (!ValidateSplitCheckOut())
        return;
    const QString question = QStringLiteral("CHECK: \rHave all freePOS items been charged?\rHas the RESV amount ") + ui->edtSplitResvTotal->text() +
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
    // If the payments cannot be read, the bill is not cancelled. The net counts: 100 paid and 100
    // given back come to 0 and let the cancelling go on.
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

// Ends the bill as paid or cancelled. The new status and the audit text are set before the update,
// then the header is read back, so the form shows what was stored: if the bill is still open,
// editing stays open.
void TfrmSplitBill::finalise(const QString& status)
{
    // PrepareSplitBillFinalize: the sums are stored from the lines by the finaliser itself.
    CurBillCancRea.clear();
    CurBillNo = ui->lblBillNoV->text().trimmed();
    BillResvNo = ui->lblResNoV->text().trimmed();
    CurBillStatus = status;
    AuditStatus = status;
    AuditTxnDesc = status == StatusPaid ? QStringLiteral("Split Bill paid & checked-out") : QStringLiteral("Split Bill cancelled");
    UpdateSplitBillForCheckOut();
    // The status as stored, whatever was intended.
    SelectedSplitBillNo = SplitBillNoKept;
    ReadSplitBillHeader(); // not read: no status is shown and nothing stays editable
    SplitBillStatusText = CurSplitBillStatus;
    ui->lblStatusV->setText(CurSplitBillStatus);
    setEditing(CurSplitBillStatus == StatusOpen);
}

// Gathers the heading data from the labels, so the print agrees with the screen. The address is
// cut into lines at its line breaks; FillPrintForm adds what the invoice page holds.
TInvoicePrintForm TfrmSplitBill::SplitPrintForm() const
{
    TInvoicePrintForm f;
    f.Split = true;
    f.Address = ui->memSplitBillNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.VatText = ui->lblVatTaxNoSplitBill->text();
    f.GuestNo = ui->edtGuestNumber->text().trimmed();
    f.ResvNo = ui->lblResNoV->text();
    f.Duration = ui->lblDurationFromV->text() + QStringLiteral(" - ") + ui->lblDurationToV->text();
    f.RoomNo = ui->lblRoomNumberV->text();
    f.PayMethod = payments_->Method->text();
    f.CardNo = payments_->CardNo->text(); // masked as shown
    f.CardType = payments_->CardType->text();
    f.BillNo = ui->lblBillNoV->text().trimmed();
    f.Status = ui->lblStatusV->text();
    invoicePage_->FillPrintForm(f);
    return f;
}

void TfrmSplitBill::btnPrintClick()
{
    if (ui->lblBillNoV->text().trimmed().isEmpty())
        return;
    if (!ReadCompanyDetails() || !ReadTaxInclusiveFlag())
        return;
    ReadRegionalSettings();
    CalcSplitBillTotals();
    saveTotals();
    // The reservation invoice's number comes back once the lines are read.
    const QString kept = SelectedBillNo;
    // ReadInvoicePrintLines goes by SelectedBillNo, so the split bill's number is lent to it. The
    // old number is put back before the result is tested, so a failed read restores it too.
    SelectedBillNo = ui->lblBillNoV->text().trimmed();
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

// The Close button, Esc and the window's close box all end here through reject. saveTotals skips a
// form without a bill, so closing after a failed creation writes nothing.
void TfrmSplitBill::done(int result)
{
    CalcSplitBillTotals();
    saveTotals();
    QDialog::done(result);
}
