#include "EnterPayment.h"

#include "BillForms.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataSet.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "StoredCardEdit.h"
#include "PayAlloc.h"
#include "Payments.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StatusWords.h"
#include "TLGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormSlot<TfrmEnterPayment> frmEnterPayment("frmEnterPayment");

using namespace BillForms;

namespace {

constexpr int kCardExpiryHours = 17520;

// The bill picker for a reservation payment; a sundry payment gets none.
void pickAllocationBill()
{
    ClearAllocationPick();
    if (SelectedPayAllocRef.trimmed() != kPayForSundryBill)
        ShowModal(frmPayAlloc);
}

bool confirmMove(const QString& last)
{
    return MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + QStringLiteral("The Bill No. is      : ") +
                          AllocBillNo + QStringLiteral("\r") + QStringLiteral("The amount is     : ") + AllocPayAmountText + QStringLiteral(" \r") +
                          last,
                      mtConfirmation, mbYes | mbNo) == mrYes;
}

bool allocateResvPayment()
{
    pickAllocationBill();
    if (AllocBillCount == 0)
        return false;
    if (AllocBillStatus != StatusOpen) {
        MessageDlg(QStringLiteral("The bill is no longer in an open status.\rA payment can only be allocated to an Open bill."), mtInformation,
                   mbOK);
        return false;
    }
    if (!confirmMove(QStringLiteral("Click Yes to ALLOCATE the payment")))
        return false;
    ExplorerActionUser();
    AllocatePayment();
    return PaymentLineCreatedOk;
}

bool unallocateResvPayment()
{
    pickAllocationBill();
    if (SelectedPayAllocRef.trimmed() == kPayForSundryBill) {
        MessageDlg(QStringLiteral("Payment ") + SelectedPayNo + QStringLiteral(" is a sundry payment.\r") +
                       QStringLiteral("Reverse the payment with an adjustment using the Sundry Bills\r") + QStringLiteral("Add Item function."),
                   mtInformation, mbOK);
        return false;
    }
    if (AllocBillCount == 0) {
        MessageBox(nullptr, QStringLiteral("A bill was not selected.\rThe payment will not be unallocated."), QStringLiteral("No bill selected"),
                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (AllocBillStatus != StatusOpen) {
        MessageDlg(QStringLiteral("The bill is no longer in an OPEN status.\rA payment can only be UNALLOCATED to an Open bill."),
                   mtInformation, mbOK);
        return false;
    }
    if (!confirmMove(QStringLiteral("Click Yes to UNALLOCATE the payment.")))
        return false;
    ExplorerActionUser();
    UnallocatePayment();
    return PaymentLineCreatedOk;
}

} // namespace

void ExplorerActionUser()
{
    EnteredShiftUserId.clear();
    AuditShiftUserName.clear();
    AuditRoomNo.clear();
}

TfrmEnterPayment::TfrmEnterPayment(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmEnterPayment"));
    setWindowTitle(QStringLiteral("Enter Payment"));

    auto* cross = new QGroupBox(QStringLiteral("Payment Cross Reference"), this);
    auto* crossGrid = new QGridLayout(cross);
    edtResvNo = ReadOnlyField(crossGrid, cross, "edtResvNo", QStringLiteral("Reservation Number:"));
    edtResvStatus = ReadOnlyField(crossGrid, cross, "edtResvStatus", QStringLiteral("Status:"));
    edtGuestNumber = ReadOnlyField(crossGrid, cross, "edtGuestNumber", QStringLiteral("Guest Number:"));
    edtBillNo = ReadOnlyField(crossGrid, cross, "edtBillNo", QStringLiteral("Bill Number:"));
    edtPaymentStatus = ReadOnlyField(crossGrid, cross, "edtPaymentStatus", QStringLiteral("Payment Status:"));

    auto* details = new QGroupBox(QStringLiteral("Payment Details"), this);
    auto* grid = new QGridLayout(details);
    const auto row = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(caption, details), r, 0);
        grid->addWidget(a, r, 1);
        if (b)
            grid->addWidget(b, r, 2);
    };
    edtPaymentNumber = Edit(details, "edtPaymentNumber", 0, true);
    row(QStringLiteral("Payment Number:"), edtPaymentNumber);
    edtPayDate = Edit(details, "edtPayDate", 0, true);
    row(QStringLiteral("Date:"), edtPayDate);
    edtPaymentAmount = new TMoneyEdit(details);
    edtPaymentAmount->setObjectName(QStringLiteral("edtPaymentAmount"));
    edtPaymentAmount->SetDecimals(2);
    edtPaymentAmount->setMaxLength(15);
    edtPaymentAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(QStringLiteral("* Amount:"), edtPaymentAmount);
    edtPayMethod = Edit(details, "edtPayMethod", 0, true);
    cboPayMethod = new QComboBox(details);
    cboPayMethod->setObjectName(QStringLiteral("cboPayMethod"));
    row(QStringLiteral("* Payment Method:"), edtPayMethod, cboPayMethod);
    edtCheckNumber = Edit(details, "edtCheckNumber", 20);
    row(QStringLiteral("Check Number:"), edtCheckNumber);
    edtBankName = Edit(details, "edtBankName", 30);
    row(QStringLiteral("Bank Name:"), edtBankName);
    edtCreditCardType = Edit(details, "edtCreditCardType", 0, true);
    cboCreditCardType = new QComboBox(details);
    cboCreditCardType->setObjectName(QStringLiteral("cboCreditCardType"));
    row(QStringLiteral("Card Type:"), edtCreditCardType, cboCreditCardType);
    edtEntPayCreditCardNo = Edit(details, "edtEntPayCreditCardNo", 25);
    DigitsOnly(edtEntPayCreditCardNo);
    card_ = new TStoredCardEdit(edtEntPayCreditCardNo);
    row(QStringLiteral("Card Number:"), edtEntPayCreditCardNo);
    edtCCV = Edit(details, "edtCCV", 4);
    DigitsOnly(edtCCV);
    edtCCV->setEchoMode(QLineEdit::Password);
    row(QStringLiteral("CCV:"), edtCCV);
    dteExpDate = new QDateEdit(details);
    dteExpDate->setObjectName(QStringLiteral("dteExpDate"));
    dteExpDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    row(QStringLiteral("Expiry Date:"), dteExpDate);
    edtAuthCode = Edit(details, "edtAuthCode", 30);
    row(QStringLiteral("Comments:"), edtAuthCode);
    edtPayerName = Edit(details, "edtPayerName", 30);
    row(QStringLiteral("Payer's Name:"), edtPayerName);
    chkAllocatePayment = new QCheckBox(QStringLiteral("Allocate Now"), details);
    chkAllocatePayment->setObjectName(QStringLiteral("chkAllocatePayment"));
    chkAllocatePayment->setChecked(true);
    grid->addWidget(chkAllocatePayment, grid->rowCount(), 1);
    chkDeposit = new QCheckBox(QStringLiteral("Deposit"), details);
    chkDeposit->setObjectName(QStringLiteral("chkDeposit"));
    chkDeposit->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblDepositWarning = Label(details, "lblDepositWarning", QStringLiteral("Warning: If payment is a deposit please check the Deposit check box "));
    lblDepositWarning->setStyleSheet(QStringLiteral("color: red;"));
    const int depositRow = grid->rowCount();
    grid->addWidget(chkDeposit, depositRow, 1);
    grid->addWidget(lblDepositWarning, depositRow + 1, 0, 1, 3);

    btnReset = Button(this, "btnReset", QStringLiteral("&Reset"));
    btnReset->setToolTip(QStringLiteral("Clear credit card details"));
    edtPayUserId = Edit(this, "edtPayUserId", 5);
    btnOk = Button(this, "btnOk", QStringLiteral("&OK"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnReset);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Enter User Id.:"), this));
    bottom->addWidget(edtPayUserId);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cross);
    layout->addWidget(details);
    layout->addLayout(bottom);
    NoDefaultButtons(this);
    btnOk->setDefault(true); // Enter in a field takes the payment, as OK does

    connect(cboPayMethod, qOverload<int>(&QComboBox::activated), this, [this] {
        edtPayMethod->setText(cboPayMethod->currentText());
        methodId_ = cboPayMethod->currentData().toString();
    });
    connect(cboCreditCardType, qOverload<int>(&QComboBox::activated), this, [this] {
        edtCreditCardType->setText(cboCreditCardType->currentText());
        SelectedCardTypeId = cboCreditCardType->currentData().toString();
    });
    connect(btnReset, &QPushButton::clicked, this, &TfrmEnterPayment::ClearPaymentCard);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEnterPayment::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEnterPayment::FormShow()
{
    ClearPaymentForm();
    // Every opening starts without a clerk: the one who takes this payment types the id.
    edtPayUserId->clear();
    if (!BindEnterPaymentLookups())
        cboPayMethod->clear();
    viewMode_ = CurrentView == NavManagePayments;
    if (viewMode_) {
        LoadPaymentForView();
    } else {
        LoadResvPaymentDefaults();
        edtPaymentAmount->setFocus();
    }
    btnOk->setEnabled(!viewMode_);
    btnReset->setEnabled(!viewMode_);
}

void TfrmEnterPayment::ClearPaymentForm()
{
    for (QLineEdit* e : {edtResvNo, edtResvStatus, edtGuestNumber, edtBillNo, edtPaymentStatus, edtPaymentNumber, edtPayDate, edtPayMethod,
                         edtCheckNumber, edtBankName, edtCreditCardType, edtAuthCode, edtPayerName})
        e->clear();
    edtPaymentAmount->SetValue(0);
    card_->Show(QString(), QString());
    edtEntPayCreditCardNo->setEchoMode(QLineEdit::Normal);
    edtCCV->setText(QStringLiteral("0"));
    dteExpDate->setDate(QDateTime::currentDateTime().addSecs(qint64(kCardExpiryHours) * 3600).date());
    edtPayDate->setText(ShortDateText(QDate::currentDate()));
    edtResvStatus->setText(InvoiceResvStatus);
    edtPaymentStatus->setText(kPayUnallocated);
    chkDeposit->setChecked(false);
    cboPayMethod->setCurrentIndex(-1);
    cboCreditCardType->setCurrentIndex(-1);
    methodId_.clear();
    SelectedCardTypeId.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{edtPaymentAmount, cboPayMethod, edtCheckNumber, edtBankName, cboCreditCardType,
                                                      edtEntPayCreditCardNo, edtCCV, dteExpDate, edtAuthCode, edtPayerName, chkAllocatePayment,
                                                      chkDeposit, edtPayUserId})
        w->setEnabled(true);
}

void TfrmEnterPayment::LoadResvPaymentDefaults()
{
    edtResvNo->setText(SelectedResvNo);
    if (BillCallerTag == QLatin1String("SplitBill")) {
        edtGuestNumber->setText(BillGuestNo);
        edtBillNo->setText(CurBillNo);
        ReadSplitBillHeader();
        SelectedCardTypeId = CurSplitBillCardType;
        SelectedPayMethodId = CurSplitBillPayMethod;
        methodId_ = CurSplitBillPayMethod;
        edtPayerName->setText(CurSplitBillPayerName);
        // Masked; left as shown, the split bill's own number is the one the payment takes.
        card_->Show(MaskedCardFromStorage(CurSplitBillCardNo), CurSplitBillCardNo);
        edtAuthCode->setText(CurSplitBillPayComments);
        edtBankName->setText(CurSplitBillBankName);
        if (!SelectedCardTypeId.isEmpty() && CurSplitBillExpDate.isValid())
            dteExpDate->setDate(CurSplitBillExpDate.date());
        if (FetchPayMethodDesc()) {
            TCustomADODataSet& q = QnDataMod->PayMQuery;
            edtPayMethod->setText(q.RecordCount() > 0 ? q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed() : QString());
            q.Close();
        }
    } else {
        edtGuestNumber->setText(SelectedGuestNo);
        edtBillNo->setText(CurBillNo);
        if (CurrentView == NavCreatePayment) {
            edtBillNo->clear();
            CurBillNo.clear();
        }
        SelectedCardTypeId.clear();
        if (FetchReservationPayment()) {
            TCustomADODataSet& q = QnDataMod->ResvQuery;
            QString stored;
            if (q.RecordCount() > 0) {
                const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
                edtPayMethod->setText(text("PayMethodDesc"));
                methodId_ = text("ResvPayMethodIdFK");
                SelectedCardTypeId = text("ResvCardTypeIdFK");
                edtPayerName->setText(text("ResvPayerName"));
                stored = text("ResvCreditCardNo");
                edtAuthCode->setText(text("ResvPayComments"));
                edtBankName->setText(text("ResvBankName"));
                const TField expiry = q.FieldByName(QStringLiteral("ResvExpDate"));
                if (!SelectedCardTypeId.isEmpty() && !expiry.IsNull())
                    dteExpDate->setDate(expiry.AsDate());
            }
            q.Close();
            // Masked; left as shown, the reservation's own number is the one the payment takes. The
            // security code stays empty.
            if (!stored.isEmpty())
                card_->Show(MaskedCardFromStorage(stored), stored);
        }
    }
    if (SelectedCardTypeId.isEmpty())
        edtCreditCardType->clear();
    showCardType();
    // No bill is known from the explorer's Create Payment (nor, say, after a bill was closed): the
    // payment is then taken unallocated.
    const bool canAllocate = CurrentView != NavCreatePayment && !edtBillNo->text().trimmed().isEmpty();
    allocOffered_ = canAllocate;
    chkAllocatePayment->setChecked(canAllocate);
    chkAllocatePayment->setVisible(canAllocate);
}

void TfrmEnterPayment::LoadPaymentForView()
{
    if (FetchPaymentWithBill()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        edtBillNo->setText(q.RecordCount() > 0 ? q.FieldByName(QStringLiteral("BillNo")).AsString().trimmed() : QString());
        q.Close();
    }
    if (FetchPayment()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (q.RecordCount() > 0) {
            const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
            SelectedCardTypeId = text("PayCardTypeIdFK");
            edtResvNo->setText(text("PayResvNoFK"));
            edtGuestNumber->setText(text("ResvGuestNoFK"));
            edtPaymentNumber->setText(text("PayNo"));
            const TField date = q.FieldByName(QStringLiteral("PayDate"));
            edtPayDate->setText(date.IsNull() ? QString() : ShortDateText(date.AsDate()));
            edtPaymentStatus->setText(text("PayStatus"));
            edtCheckNumber->setText(text("PayCheckNo"));
            edtPaymentAmount->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
            edtPayMethod->setText(text("PayMethodDesc"));
            edtPayerName->setText(text("PayPayerName"));
            edtEntPayCreditCardNo->setText(MaskedCardFromStorage(text("PayCreditCardNo")));
            edtAuthCode->setText(text("PayComments"));
            edtBankName->setText(text("PayBankName"));
            chkDeposit->setChecked(text("PayDepInd") == QLatin1String("Y"));
            const TField expiry = q.FieldByName(QStringLiteral("PayCardExpDate"));
            if (!SelectedCardTypeId.isEmpty() && !expiry.IsNull())
                dteExpDate->setDate(expiry.AsDate());
        }
        q.Close();
    }
    // A stored payment is only looked at: no code is shown, and nothing can be changed.
    edtCCV->clear();
    if (SelectedCardTypeId.isEmpty())
        edtCreditCardType->clear();
    showCardType();
    allocOffered_ = false;
    chkAllocatePayment->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{edtPaymentAmount, cboPayMethod, edtCheckNumber, edtBankName, cboCreditCardType,
                                                      edtEntPayCreditCardNo, edtCCV, dteExpDate, edtAuthCode, edtPayerName, chkDeposit,
                                                      edtPayUserId})
        w->setEnabled(false);
}

void TfrmEnterPayment::showCardType()
{
    if (SelectedCardTypeId.isEmpty() || !FetchCardTypeDesc())
        return;
    TCustomADODataSet& cards = QnDataMod->CreditCardQuery;
    if (cards.RecordCount() > 0)
        edtCreditCardType->setText(cards.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
    cards.Close();
}

void TfrmEnterPayment::ClearPaymentCard()
{
    card_->Show(QString(), QString());
    edtCCV->setText(QStringLiteral("0"));
    edtCreditCardType->clear();
    cboCreditCardType->setCurrentIndex(-1);
    SelectedCardTypeId.clear();
}

QString TfrmEnterPayment::cardNumber() const
{
    return card_->Kept() ? CardNumberFromStorage(card_->Stored()) : edtEntPayCreditCardNo->text().trimmed();
}

bool TfrmEnterPayment::ValidatePaymentEntry()
{
    const QString card = edtEntPayCreditCardNo->text().trimmed();
    const bool cardType = !edtCreditCardType->text().trimmed().isEmpty();
    const auto refuse = [this](const QString& text, const QString& caption, QWidget* field) {
        return RefuseField(this, text, caption, field);
    };
    if (edtPayMethod->text().trimmed().isEmpty())
        return refuse(MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), cboPayMethod);
    if (card.size() >= 6 && !cardType)
        return refuse(MsgCardTypeMissing, QStringLiteral("Select a Credit Card Type"), cboCreditCardType);
    if (cardType && card.size() < 15)
        return refuse(MsgCardNumberCheck, QStringLiteral("Credit Card Number check"), edtEntPayCreditCardNo);
    if (edtPaymentAmount->Value() == 0)
        return refuse(QStringLiteral("The payment amount must not be zero."), QStringLiteral("Payment is zero"), edtPaymentAmount);
    return true;
}

void TfrmEnterPayment::FillNewPaymentBuffer()
{
    NewPayResvNo = SelectedResvNo.trimmed();
    NewPayGuestNo = edtGuestNumber->text().trimmed();
    NewPaySunBillNo.clear();
    NewPayAllocRef = kPayForResvBill;
    NewPayAmount = edtPaymentAmount->Value();
    const QString card = cardNumber();
    NewPayCreditCardNo = card.isEmpty() ? QStringLiteral("0") : card;
    NewPayCCVNo.clear();
    NewPayCheckNo = edtCheckNumber->text().trimmed();
    NewPayPayerName = edtPayerName->text().trimmed();
    NewPayComments = edtAuthCode->text().trimmed();
    NewPayCardExpDate = QDateTime(dteExpDate->date(), QTime(0, 0));
    NewPayStatus = edtPaymentStatus->text().trimmed();
    NewPayBankName = edtBankName->text().trimmed();
    NewPayMethodId = methodId_;
    NewPayCardTypeId = SelectedCardTypeId;
    FillPaymentLineContext();
    NewPayDepositInd = chkDeposit->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TfrmEnterPayment::btnOkClick()
{
    if (viewMode_)
        return;
    // An amount the form cannot take is named here, before anything is checked or numbered.
    if (!AmountsReadable(this))
        return;
    if (!CheckClerk(edtPayUserId))
        return;
    if (!ValidatePaymentEntry())
        return;
    FillNewPaymentBuffer();
    const bool allocate = allocOffered_ && chkAllocatePayment->isChecked();
    CurBillNo = CurrentView == NavCreatePayment ? QString() : edtBillNo->text().trimmed();
    WriteFailed = false;
    if (allocate)
        InsertPaymentAllocated();
    else
        InsertPayment();
    if (!PaymentCreatedOk) {
        // Nothing was kept: the form stays open with what was typed.
        return;
    }
    edtPaymentNumber->setText(SelectedPayNo);
    if (allocate)
        edtPaymentStatus->setText(kPayAllocated);
    accept();
}

bool ApplyResvPayment()
{
    const QString status = SelectedPayStatus.trimmed();
    if (status == kPayUnallocated)
        return allocateResvPayment();
    if (status == kPayAllocated)
        return unallocateResvPayment();
    if (status == kPayRefund)
        MessageBox(nullptr, QStringLiteral("The payment has a Refund status, it cannot be allocated or unallocated."),
                   QStringLiteral("Payment refunded/cancelled"), MB_OK | MB_ICONINFORMATION);
    return false;
}

bool RefundResvPayment()
{
    if (SelectedPayStatus.trimmed() != kPayUnallocated) {
        MessageDlg(MsgPaymentMustBeUnallocated, mtInformation, mbOK);
        return false;
    }
    if (MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + MsgConfirmRefund, mtWarning,
                   mbYes | mbNo) != mrYes)
        return false;
    ExplorerActionUser();
    PayStatusUpdate = kPayRefund;
    WriteFailed = false;
    UpdatePaymentStatus();
    return !WriteFailed;
}
