#include "SundryBill.h"

#include "BillAddItems.h"
#include "BillForms.h"
#include "BillHeaders.h"
#include "BillLines.h"
#include "BillRemoveItems.h"
#include "CalcOrv.h"
#include "CanvasDocument.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "InvoiceBooking.h"
#include "InvoicePrint.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StatusLine.h"
#include "SundryPayment.h"
#include "SundryPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

TFormSlot<TfrmSundryGuest> frmSundryGuest("frmSundryGuest");
TFormSlot<TfrmSundryBill> frmSundryBill("frmSundryBill");
TFormSlot<TfrmFinalizeBill> frmFinalizeBill("frmFinalizeBill");

using namespace BillForms;

namespace {

const QString kPayment = QStringLiteral("Payment");
constexpr int kExpiryHours = 17520;

QComboBox* list(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QDate defaultExpiry()
{
    return QDateTime::currentDateTime().addSecs(qint64(kExpiryHours) * 3600).date();
}

// The balance stored on billNo; false when it could not be read (the error has been shown).
bool storedBalance(const QString& billNo, double& balance)
{
    balance = 0;
    SelectedBillNo = billNo;
    if (!FetchBillHeader())
        return false;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    if (!q.Eof())
        balance = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
    q.Close();
    return true;
}

bool refuse(QWidget* owner, const QString& text, const QString& caption, QWidget* target)
{
    MessageBox(owner, text, caption, MB_ICONERROR | MB_OK);
    if (auto* l = qobject_cast<QComboBox*>(target))
        l->showPopup();
    else if (target)
        target->setFocus();
    return false;
}

} // namespace

bool CheckSundryBuyerAddress(const TSundryBuyerBoxes& b)
{
    if (b.Name->text().trimmed().isEmpty())
        return refuse(b.Owner, QStringLiteral("A name must be entered."), QStringLiteral("Name Error"), b.Name);
    if (b.Add1->text().trimmed().isEmpty())
        return refuse(b.Owner, QStringLiteral("An address must be entered."), QStringLiteral("Address Missing"), b.Add1);
    if (b.Town->text().trimmed().isEmpty())
        return refuse(b.Owner, MsgTownRequired, QStringLiteral("Town/City Missing"), b.Town);
    if (b.PostCode->text().trimmed().isEmpty())
        return refuse(b.Owner, MsgPostalCodeRequired, QStringLiteral("Postal Code Missing"), b.PostCode);
    return true;
}

bool CheckSundryBuyerPayment(const TSundryBuyerBoxes& b, const QString& card)
{
    const bool cardType = !b.CardType->text().trimmed().isEmpty();
    if (b.Method->text().trimmed().isEmpty())
        return refuse(b.Owner, MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), b.MethodList);
    if (card.trimmed().size() >= 6 && !cardType)
        return refuse(b.Owner, MsgCardTypeMissing, QStringLiteral("Select a Credit Card Type"), b.CardTypeList);
    if (cardType && card.trimmed().size() < 15)
        return refuse(b.Owner, MsgCardNumberCheck, QStringLiteral("Credit Card Number check"), b.CardBox);
    return true;
}

// ---------------------------------------------------------------- the buyer

TfrmSundryGuest::TfrmSundryGuest(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmSundryGuest"));
    setWindowTitle(QStringLiteral("Create Sundry Guest"));
    auto* box = new QGroupBox(QStringLiteral("Sundry Guest Details"), this);
    auto* grid = new QGridLayout(box);
    const auto row = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(caption, box), r, 0);
        grid->addWidget(a, r, 1);
        if (b)
            grid->addWidget(b, r, 2);
    };
    row(QStringLiteral("* Name:"), edtSunGuestName = Edit(box, "edtSunGuestName", 40));
    row(QStringLiteral("* Address1:"), edtSunAdd1 = Edit(box, "edtSunAdd1", 30));
    row(QStringLiteral("Address2:"), edtSunAdd2 = Edit(box, "edtSunAdd2", 30));
    row(QStringLiteral("* City/Town:"), edtSunCity = Edit(box, "edtSunCity", 30));
    row(QStringLiteral("County/State:"), edtSunCounty = Edit(box, "edtSunCounty", 30));
    row(QStringLiteral("Country:"), edtSunCountry = Edit(box, "edtSunCountry", 30));
    row(QStringLiteral("* Postal Code:"), edtSunPostCode = Edit(box, "edtSunPostCode", 20));
    edtSunPayMethod = Edit(box, "edtSunPayMethod", 0, true);
    cboSunPayMethod = list(box, "cboSunPayMethod");
    row(QStringLiteral("* Payment Method:"), edtSunPayMethod, cboSunPayMethod);
    edtSunCardType = Edit(box, "edtSunCardType", 0, true);
    cboSunCardType = list(box, "cboSunCardType");
    row(QStringLiteral("Card Type:"), edtSunCardType, cboSunCardType);
    edtSunGuestCreditCardNo = Edit(box, "edtSunGuestCreditCardNo", 25);
    DigitsOnly(edtSunGuestCreditCardNo);
    edtSunCCV = Edit(box, "edtSunCCV", 4);
    DigitsOnly(edtSunCCV);
    edtSunCCV->setEchoMode(QLineEdit::Password);
    row(QStringLiteral("Card Number:"), edtSunGuestCreditCardNo, edtSunCCV);
    dteSunExpDate = new QDateEdit(box);
    dteSunExpDate->setObjectName(QStringLiteral("dteSunExpDate"));
    dteSunExpDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    row(QStringLiteral("Expiry Date:"), dteSunExpDate);
    row(QStringLiteral("Comments: "), edtSunComments = Edit(box, "edtSunComments", 30));

    btnSave = Button(this, "btnSave", QStringLiteral("&Save"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel"));
    btnReset = Button(this, "btnReset", QStringLiteral("&Reset"));
    btnReset->setToolTip(QStringLiteral("Clear credit card details"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReset);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    TabChain({btnReset, btnSave, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    NoDefaultButtons(this);

    ConnectPickList(cboSunPayMethod, edtSunPayMethod, [this](const QString& key) { methodId_ = key; });
    ConnectPickList(cboSunCardType, edtSunCardType, [this](const QString& key) { cardTypeId_ = key; });
    connect(btnSave, &QPushButton::clicked, this, &TfrmSundryGuest::btnSaveClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmSundryGuest::btnResetClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] {
        cboSunPayMethod->hidePopup();
        cboSunCardType->hidePopup();
    });
}

void TfrmSundryGuest::FormShow()
{
    for (QLineEdit* e : {edtSunGuestName, edtSunAdd1, edtSunAdd2, edtSunCity, edtSunCounty, edtSunCountry, edtSunPostCode, edtSunPayMethod,
                         edtSunCardType, edtSunComments})
        e->clear();
    edtSunGuestCreditCardNo->setText(QStringLiteral("0"));
    edtSunCCV->setText(QStringLiteral("0"));
    dteSunExpDate->setDate(defaultExpiry());
    methodId_.clear();
    cardTypeId_.clear();
    if (!BindSundryGuestLookups()) {
        cboSunPayMethod->clear();
        cboSunCardType->clear();
    }
    edtSunGuestName->setFocus();
}

void TfrmSundryGuest::btnResetClick()
{
    edtSunGuestCreditCardNo->setText(QStringLiteral("0"));
    edtSunCardType->clear();
    cboSunCardType->setCurrentIndex(-1);
    cardTypeId_.clear();
}

void TfrmSundryGuest::btnSaveClick()
{
    const TSundryBuyerBoxes boxes{this, edtSunGuestName, edtSunAdd1, edtSunCity, edtSunPostCode, edtSunPayMethod,
                                  cboSunPayMethod, edtSunCardType, cboSunCardType, edtSunGuestCreditCardNo};
    if (!CheckSundryBuyerAddress(boxes) || !CheckSundryBuyerPayment(boxes, edtSunGuestCreditCardNo->text()))
        return;
    accept();
}

// ---------------------------------------------------------------- the invoice

TfrmSundryBill::TfrmSundryBill(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmSundryBill"));
    setWindowTitle(QStringLiteral("Tolvane Sundry Invoice"));

    auto* header = new QGroupBox(this);
    auto* hg = new QGridLayout(header);
    memSunNameAddress = new QPlainTextEdit(header);
    memSunNameAddress->setObjectName(QStringLiteral("memSunNameAddress"));
    memSunNameAddress->setReadOnly(true);
    memSunNameAddress->setMaximumHeight(110);
    hg->addWidget(new QLabel(QStringLiteral("Name and Address:"), header), 0, 0);
    hg->addWidget(memSunNameAddress, 1, 0, 4, 1);
    AddCaptionedLabels(hg, header, {
        {&lblGuestNumberV, "lblGuestNumberV", "Guest No.:", 0, 1}, {&lblSunBillNoV, "lblSunBillNoV", "Invoice No.:", 0, 3},
        {&lblSunBillDateV, "lblSunBillDateV", "Date:", 1, 3},      {&lblSunBillStatusV, "lblSunBillStatusV", "Status:", 2, 3},
        {&lblCanReasonV, "lblCanReasonV", "Cancelled Reason:", 3, 3},
    });
    lblGuestNumberV->setText(QStringLiteral("SUNDRY/CASH"));

    auto* pay = new QGroupBox(QStringLiteral("Payment Details"), this);
    auto* pg = new QGridLayout(pay);
    AddCaptionedLabels(pg, pay, {
        {&lblSunPayMethodV, "lblSunPayMethodV", "Payment Method:", 0, 0}, {&lblSunCCTypeV, "lblSunCCTypeV", "Credit CardType:", 0, 2},
        {&lblSunCCNoV, "lblSunCCNoV", "Credit Card No.:", 0, 4},         {&lblSunExpDateV, "lblSunExpDateV", "Expiry Date:", 1, 0},
        {&lblSunCommentsV, "lblSunCommentsV", "Comments:", 1, 2},
    });

    grdSunBillLines = new TDataGrid(this);
    grdSunBillLines->setObjectName(QStringLiteral("grdSunBillLines"));
    grdSunBillLines->setToolTip(QStringLiteral("Right click for menu options"));
    grdSunBillLines->SetShowSelection(true);
    popCreateSunBill = new QMenu(this);
    popCreateSunBill->setObjectName(QStringLiteral("popCreateSunBill"));
    popAddSunItem = popCreateSunBill->addAction(QStringLiteral("&Add Item"));
    popAddSunItem->setObjectName(QStringLiteral("popAddSunItem"));
    popRemoveSun = popCreateSunBill->addAction(QStringLiteral("&Reverse Item"));
    popRemoveSun->setObjectName(QStringLiteral("popRemoveSun"));
    popCreateSunBill->addSeparator();
    popPrintSummary = popCreateSunBill->addAction(QStringLiteral("&Print Billed Items"));
    popPrintSummary->setObjectName(QStringLiteral("popPrintSummary"));
    grdSunBillLines->SetPopupMenu(popCreateSunBill);

    edtSunBillUserId = Edit(this, "edtSunBillUserId", 5);
    chkSundryBillTaxInvoice = new QCheckBox(QStringLiteral("Print as Tax Invoice"), this);
    chkSundryBillTaxInvoice->setObjectName(QStringLiteral("chkSundryBillTaxInvoice"));
    chkSundryBillTaxInvoice->setChecked(true);
    btnAddItem = Button(this, "btnAddItem", QStringLiteral("&Add Item"));
    btnAddItem->setToolTip(QStringLiteral("Enter service charge"));
    btnPayment = Button(this, "btnPayment", QStringLiteral("&Payment"));
    btnPayment->setToolTip(QStringLiteral("Enter a payment"));
    btnFinalize = Button(this, "btnFinalize", QStringLiteral("&Finalize"));
    btnFinalize->setToolTip(QStringLiteral("Settle bill"));
    btnCancelBill = Button(this, "btnCancelBill", QStringLiteral("Ca&ncel Inv."));
    btnPrint = Button(this, "btnPrint", QStringLiteral("Pr&int Inv.")); // Alt+P is the payment's, Alt+C the Close
    btnSunCalc = Button(this, "btnSunCalc", QStringLiteral("Calculator"));
    btnSunCalc->setToolTip(QStringLiteral("Calcutalor"));
    btnClose = Button(this, "btnClose", QStringLiteral("&Close"));
    edtBal = new TMoneyEdit(this);
    edtBal->setObjectName(QStringLiteral("edtBal"));
    edtBal->SetDecimals(2);
    edtBal->setVisible(false);
    auto* actions = new QHBoxLayout;
    actions->addWidget(new QLabel(QStringLiteral("* User Id.:"), this));
    actions->addWidget(edtSunBillUserId);
    for (QPushButton* b : {btnAddItem, btnPayment, btnFinalize, btnCancelBill, btnPrint})
        actions->addWidget(b);
    actions->addWidget(chkSundryBillTaxInvoice);
    TabChain({btnPrint, chkSundryBillTaxInvoice});
    actions->addStretch();
    actions->addWidget(btnSunCalc);
    actions->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(pay);
    layout->addWidget(grdSunBillLines, 1);
    layout->addLayout(actions);
    resize(1200, 680);
    NoDefaultButtons(this);
    SetSundryBillColumns();

    connect(btnAddItem, &QPushButton::clicked, this, &TfrmSundryBill::AddItemClick);
    connect(popAddSunItem, &QAction::triggered, this, &TfrmSundryBill::AddItemClick);
    connect(popRemoveSun, &QAction::triggered, this, &TfrmSundryBill::ReverseItemClick);
    connect(btnPayment, &QPushButton::clicked, this, &TfrmSundryBill::PaymentClick);
    connect(grdSunBillLines, &TDataGrid::CellRightClicked, this, &TfrmSundryBill::grdSunBillLinesRightClick);
    connect(btnFinalize, &QPushButton::clicked, this, &TfrmSundryBill::btnFinalizeClick);
    connect(btnCancelBill, &QPushButton::clicked, this, &TfrmSundryBill::btnCancelBillClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmSundryBill::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(popPrintSummary, &QAction::triggered, this, [this] {
        PrintGrid(*grdSunBillLines, {QStringLiteral("Sundry Bill Summary - ") + billNo()}, this, QStringLiteral("prdPrintSunBillLines"));
    });
    connect(btnSunCalc, &QPushButton::clicked, this, [] { ShowCalculator(); });
    LinkPolicy({btnAddItem, popAddSunItem});
}

QString TfrmSundryBill::billNo() const
{
    return lblSunBillNoV->text().trimmed();
}

void TfrmSundryBill::SetSundryBillColumns()
{
    ReadTaxInclusiveFlag();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    QString price;
    if (TaxInclusive == QLatin1String("Y"))
        price = QStringLiteral("Price [Incl.]");
    else if (TaxInclusive == QLatin1String("N"))
        price = QStringLiteral("Price [Excl.]");
    grdSunBillLines->SetColumns({{QStringLiteral("BillLineDate"), QStringLiteral("Date"), left, 70},
                                 {QStringLiteral("BillLineServDesc"), QStringLiteral("Service Charges"), left, 220},
                                 {QStringLiteral("BillLineQty"), QStringLiteral("Qty."), centre, 30},
                                 {QStringLiteral("BillLineServPrice"), price, right, 80, 2},
                                 {QStringLiteral("BillLineAmount"), QStringLiteral("Amount"), right, 0, 2},
                                 {QStringLiteral("BillLIneTaxPerc"), QStringLiteral("Tax %"), centre, 45, 2},
                                 {QStringLiteral("BillLineTaxAmount"), QStringLiteral("Tax Amount"), right, 80, 2},
                                 {QStringLiteral("BillLineTotalAmount"), QStringLiteral("Balance"), right, 90, 2},
                                 {QStringLiteral("BillLineID"), QStringLiteral("ID")},
                                 {QStringLiteral("BillLineServTypeID"), QStringLiteral("ServiceType")}});
    grdSunBillLines->SetColumnVisible(9, false);
    grdSunBillLines->SetColumnVisible(10, false);
    grdSunBillLines->SetFooters({{5}, {7}, {8}});
}

void TfrmSundryBill::setEditing(bool on)
{
    for (QAction* a : {popAddSunItem, popRemoveSun})
        a->setEnabled(on);
    for (QPushButton* b : {btnAddItem, btnPayment, btnFinalize, btnCancelBill})
        b->setEnabled(on);
}

void TfrmSundryBill::EnableSundryBillEditing()
{
    setEditing(true);
}

void TfrmSundryBill::DisableSundryBillEditing()
{
    setEditing(false);
}

void TfrmSundryBill::FormShow()
{
    setEditing(SelectedSundryBillStatus.trimmed() == StatusOpen);
    edtSunBillUserId->clear();
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (CurrentView == NavCreateSundryBill) {
        setWindowTitle(QStringLiteral("Tolvane Sundry Invoice"));
        lblSunBillStatusV->clear();
        lblCanReasonV->clear();
        EnableSundryBillEditing();
        CreateSundryBill();
    } else if (CurrentView == NavSundryBillAdmin) {
        ReopenSundryBill();
    }
}

void TfrmSundryBill::CreateSundryBill()
{
    // FillSundryBillBuffer
    const TfrmSundryGuest* g = frmSundryGuest;
    CurBillGuestName = g->edtSunGuestName->text().trimmed();
    AuditGuestName = CurBillGuestName;
    CurBillAdd1 = g->edtSunAdd1->text().trimmed();
    CurBillAdd2 = g->edtSunAdd2->text().trimmed();
    CurBillTown = g->edtSunCity->text().trimmed();
    CurBillPostCode = g->edtSunPostCode->text().trimmed();
    CurBillCounty = g->edtSunCounty->text().trimmed();
    CurBillCountry = g->edtSunCountry->text().trimmed();
    CurBillGuestNo = QStringLiteral("SUNDRY");
    CurBillResvNo.clear();
    CurBillType = QStringLiteral("SUN");
    CurBillStatus = StatusOpen;
    CurBillCancRea.clear();
    CurBillPayComments = g->edtSunComments->text().trimmed();
    CurBillPayMethod = g->MethodId();
    CurBillCardType = g->CardTypeId();
    CurBillCardExpDate = g->dteSunExpDate->date();
    CurBillCreditCardNo = g->edtSunGuestCreditCardNo->text().trimmed();
    CurBillCCV.clear();
    CurBillSplitFlag.clear();
    CurBillCrossRef.clear();
    CurBillRoomNo.clear();
    CurBillAccountNo.clear();
    InsertBill();
    // The typed number is not kept once it is stored.
    CurBillCreditCardNo.clear();
    if (!BillCreatedOk) {
        lblSunBillNoV->clear();
        DisableSundryBillEditing();
        ShowMessage(QStringLiteral("An unexpected internal error has occured.\rReason: The bill number cannot be displayed.\r"
                                   "Please close bill screen to reset it and use the\rSundry Bill Admin option to reopen it.\r"
                                   "Note: You will not be able to bill items."));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    SetSundryBillColumns();
    ShowSundryBillHeader();
    LoadSundryBillLinesGrid();
    CalcSundryBillFooter();
}

void TfrmSundryBill::ReopenSundryBill()
{
    SetSundryBillColumns();
    ShowSundryBillHeader();
    LoadSundryBillLinesGrid();
    CalcSundryBillFooter();
    // The status as stored decides, not the row the explorer showed.
    setEditing(lblSunBillStatusV->text().trimmed() == StatusOpen);
}

void TfrmSundryBill::ShowSundryBillHeader()
{
    ReadBillHeader();
    lblSunBillNoV->setText(CurBillNo);
    lblSunBillDateV->setText(CurBillDate);
    lblSunBillStatusV->setText(CurBillStatus);
    lblSunCCNoV->setText(MaskedCardFromStorage(CurBillCreditCardNo));
    lblSunCommentsV->setText(CurBillPayComments);
    lblCanReasonV->setText(CurBillCancRea);
    QStringList lines{CurBillGuestName, CurBillAdd1};
    if (!CurBillAdd2.isEmpty())
        lines << CurBillAdd2;
    lines << CurBillPostCode + QLatin1Char(' ') + CurBillTown;
    if (!CurBillCounty.isEmpty())
        lines << CurBillCounty;
    if (!CurBillCountry.isEmpty())
        lines << CurBillCountry;
    memSunNameAddress->setPlainText(lines.join(QLatin1Char('\n')));
    lblSunPayMethodV->clear();
    SelectedPayMethodId = CurBillPayMethod;
    if (!SelectedPayMethodId.isEmpty() && FetchPayMethodDesc()) {
        TCustomADODataSet& q = QnDataMod->PayMQuery;
        if (!q.Eof())
            lblSunPayMethodV->setText(q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed());
        q.Close();
    }
    lblSunCCTypeV->clear();
    lblSunExpDateV->clear();
    SelectedCardTypeId = CurBillCardType;
    if (!SelectedCardTypeId.isEmpty() && FetchCardTypeDesc()) {
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        if (!c.Eof())
            lblSunCCTypeV->setText(c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
        c.Close();
        lblSunExpDateV->setText(CurBillCardExpDate.toString(QStringLiteral("MM/yyyy")));
    }
}

void TfrmSundryBill::RefreshSundryBillLines()
{
    SelectedBillNo = billNo();
    LoadSundryBillLinesGrid();
}

void TfrmSundryBill::CalcSundryBillFooter()
{
    grdSunBillLines->RecalcFooters();
    edtBal->SetValue(grdSunBillLines->FooterValue(8));
}

void TfrmSundryBill::SumSundryBillGrid()
{
    BillTaxTotalSum = grdSunBillLines->FooterValue(7);
    BillTotalSum = grdSunBillLines->FooterValue(8);
    BillValueSpentSum = grdSunBillLines->FooterValue(5);
}

void TfrmSundryBill::StoreSundryBillTotals()
{
    SumSundryBillGrid();
    if (grdSunBillLines->RowCount() == 0 || billNo().isEmpty())
        return;
    // The sums stored are those of the lines in the database, which the grid shows.
    CurBillNo = billNo();
    UpdateBillTotals();
}

bool TfrmSundryBill::CheckSundryUserId()
{
    return CheckClerk(edtSunBillUserId);
}

void TfrmSundryBill::AddItemClick()
{
    if (!CheckSundryUserId())
        return;
    CurBillNo = billNo();
    BillCallerTag = QStringLiteral("SUNDRY");
    frmBillAddItems->AfterPost = [this] {
        RefreshSundryBillLines();
        CalcSundryBillFooter();
    };
    ShowModal(frmBillAddItems);
    BillCallerTag.clear();
}

void TfrmSundryBill::ReverseItemClick()
{
    if (!CheckSundryUserId())
        return;
    if (SelBillLineId.isEmpty()) {
        MessageDlg(QStringLiteral("No Bill Line was selected for removal."), mtInformation, mbOK);
        return;
    }
    CurBillNo = billNo();
    BillCallerTag = QStringLiteral("SUNDRY");
    frmBillRemoveItems->AfterPost = [this] {
        RefreshSundryBillLines();
        CalcSundryBillFooter();
    };
    ShowModal(frmBillRemoveItems);
    BillCallerTag.clear();
}

void TfrmSundryBill::PaymentClick()
{
    if (!CheckSundryUserId())
        return;
    CurBillNo = billNo();
    ShowModal(frmSundryPayment);
    RefreshSundryBillLines();
    CalcSundryBillFooter();
}

void TfrmSundryBill::grdSunBillLinesRightClick(int column, int row)
{
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (column < 1 || row < 1 || row > grdSunBillLines->RowCount())
        return;
    SelBillLineId = grdSunBillLines->Value(9, row).toString().trimmed();
    SelBillLineServType = grdSunBillLines->Value(10, row).toString().trimmed();
    grdSunBillLines->selectRow(row - 1);
    if (SelBillLineServType == kPayment && lblSunBillStatusV->text().trimmed() == StatusOpen)
        MessageDlg(QStringLiteral("Use the Apply Sundry Payment function to reverse this payment.\rSee Sundry Payment option."), mtInformation,
                   mbOK);
}

void TfrmSundryBill::btnFinalizeClick()
{
    if (!CheckSundryUserId())
        return;
    StoreSundryBillTotals();
    double stored = 0;
    if (!storedBalance(billNo(), stored))
        return;
    if (MoneyCents(stored) != 0) {
        edtBal->SetValue(stored);
        MessageBox(this, QStringLiteral("The Bill cannot be finalized, a balance of ") + FormatRegionalNumber(stored, 2) + QStringLiteral(" is open."),
                   QStringLiteral("Balance owing"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageDlg(MsgConfirmBillPaid, mtWarning, mbYes | mbNo) != mrYes)
        return;
    SundryBillNewStatus = StatusPaid;
    ChangeSundryBillStatus(QString());
}

void TfrmSundryBill::btnCancelBillClick()
{
    if (!CheckSundryUserId())
        return;
    SumSundryBillGrid();
    // Money on the bill must be taken back first.
    double paid = 0;
    if (!StoredBillPaymentNet(billNo(), paid))
        return;
    if (MoneyCents(paid) != 0) {
        MessageDlg(PaymentsOnBillText(), mtError, mbOK);
        return;
    }
    double stored = 0;
    if (!storedBalance(billNo(), stored))
        return;
    if (MoneyCents(stored) == 0
        && MessageDlg(QStringLiteral("The bill total is already 0, do you still want to cancel the bill?"), mtInformation, mbYes | mbNo) != mrYes)
        return;
    frmFinalizeBill->Finalize = [this](const QString& reason) {
        SundryBillNewStatus = StatusCancelled;
        ChangeSundryBillStatus(reason);
    };
    ShowModal(frmFinalizeBill);
}

void TfrmSundryBill::ChangeSundryBillStatus(const QString& reason)
{
    // PrepareSundryBillStatusChange: the finaliser stores the sums from the lines itself.
    CurBillNo = billNo();
    SumSundryBillGrid();
    AuditGuestName = memSunNameAddress->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (SundryBillNewStatus == StatusCancelled) {
        CurBillCancRea = reason.trimmed();
        AuditTxnDesc = QStringLiteral("Sundry Bill Cancelled");
    } else {
        CurBillCancRea.clear();
        AuditTxnDesc = QStringLiteral("Sundry Bill Paid");
    }
    CurBillStatus = SundryBillNewStatus;
    UpdateBillStatus();
    // ShowSundryBillStatus: what was stored, whatever was intended.
    SelectedBillNo = billNo();
    ShowSundryBillHeader();
    setEditing(lblSunBillStatusV->text().trimmed() == StatusOpen);
}

TSundryPrintForm TfrmSundryBill::SundryPrintForm() const
{
    TSundryPrintForm f;
    f.Address = memSunNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.GuestNo = lblGuestNumberV->text();
    f.PayMethod = lblSunPayMethodV->text();
    f.CardNo = lblSunCCNoV->text(); // masked as shown
    f.CardType = lblSunCCTypeV->text();
    f.Comments = lblSunCommentsV->text();
    f.BillNo = billNo();
    f.Status = lblSunBillStatusV->text();
    f.TaxInvoice = chkSundryBillTaxInvoice->isChecked();
    f.TaxInclusive = TaxInclusive.trimmed();
    f.Currency = RegCurrency;
    return f;
}

void TfrmSundryBill::btnPrintClick()
{
    if (billNo().isEmpty())
        return; // no bill was created
    ReadCompanyDetails();
    ReadTaxInclusiveFlag();
    ReadRegionalSettings();
    // The stored sums follow the lines before they are printed beside them; lines that cannot be
    // read print nothing.
    StoreSundryBillTotals();
    SelectedBillNo = billNo();
    QVector<TInvoicePrintLine> lines;
    TInvoicePrintTotals totals;
    if (!ReadInvoicePrintLines(lines, totals))
        return;
    const TSundryPrintForm form = SundryPrintForm();
    TReportOptions options;
    options.Paper = QSizeF(kInvoicePaperWidth, kInvoicePaperHeight);
    options.FileName = QStringLiteral("Sundry Invoice ") + form.BillNo + QStringLiteral(".pdf");
    RunReport(this, options, [&](TCanvas& c) { DrawSundryInvoice(c, form, lines, totals); });
}

void TfrmSundryBill::done(int result)
{
    StoreSundryBillTotals();
    RefreshMainGrid();
    QDialog::done(result);
}

// ---------------------------------------------------------------- the cancellation reason

TfrmFinalizeBill::TfrmFinalizeBill(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmFinalizeBill"));
    setWindowTitle(QStringLiteral("Finalize Bill"));
    edtCancelledReason = Edit(this, "edtCancelledReason", 30);
    btnOK = Button(this, "btnOK", QStringLiteral("&OK"));
    btnClose = Button(this, "btnClose", QStringLiteral("&Close"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("* Cancelled Reason:"), this));
    row->addWidget(edtCancelledReason, 1);
    row->addWidget(btnOK);
    row->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    NoDefaultButtons(this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFinalizeBill::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFinalizeBill::FormShow()
{
    edtCancelledReason->clear();
    edtCancelledReason->setFocus();
}

void TfrmFinalizeBill::btnOKClick()
{
    // A reason of blanks says nothing: refused like an empty one.
    const QString reason = edtCancelledReason->text().trimmed();
    if (reason.isEmpty()) {
        MessageBox(this, QStringLiteral("A cancellation reason must be entered."), QStringLiteral("Reason missing"), MB_OK | MB_ICONERROR);
        edtCancelledReason->setFocus();
        return;
    }
    if (MessageDlg(MsgConfirmBillCancel, mtWarning, mbYes | mbNo) == mrYes && Finalize)
        Finalize(reason);
    accept();
}

// ---------------------------------------------------------------- openers

void OpenNewSundryBill()
{
    CurrentView = NavCreateSundryBill;
    if (ShowModal(frmSundryGuest) != mrOk)
        return;
    SelectedSundryBillStatus = StatusOpen;
    ShowModal(frmSundryBill);
}

void OpenSundryBillFromAdmin()
{
    frmSundryBill->setWindowTitle(QStringLiteral("Change Sundry Bill"));
    ShowModal(frmSundryBill);
}
