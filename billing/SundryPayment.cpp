#include "SundryPayment.h"

#include "BillHeaders.h"
#include "DataSet.h"
#include "EnterPayment.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Payments.h"
#include "QuendlesDataMod.h"
#include "BillForms.h"
#include "CardData.h"
#include "CodeLists.h"
#include "MoneyEdit.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "Reservations.h"
#include "StatusWords.h"
#include "StoredCardEdit.h"
#include "SundryBill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

bool confirmSundryMove(const QString& last)
{
    return MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + QStringLiteral("The Bill No. is      : ") +
                          SelectedBillNo + QStringLiteral("\r") + QStringLiteral("The amount is     : ") + SelectedPayAmountText +
                          QStringLiteral("  \r") + last,
                      mtConfirmation, mbYes | mbNo) == mrYes;
}

// Allocation (a credit of minus the amount, "Allocated") or unallocation (the debit contra,
// "Unallocated") of SelectedPayNo on its sundry bill. The line insert re-checks the bill's status
// and the payment's, stores the bill's sums from its lines and writes the audit row, all in one
// transaction.
bool moveSundryPayment(bool allocation)
{
    TSundryPaymentBill bill;
    if (!ReadSundryPaymentBill(bill))
        return false;
    if (bill.Status != StatusOpen) {
        MessageDlg(allocation ? QStringLiteral("The bill is no longer in an open status.\rA payment can only be allocated to an Open bill.")
                              : QStringLiteral("The bill is no longer in an open status.\rA payment can only be unallocated to an Open bill."),
                   mtInformation, mbOK);
        return false;
    }
    if (!confirmSundryMove(allocation ? QStringLiteral("Click Yes to ALLOCATE the payment.") : QStringLiteral("Click Yes to UNALLOCATE the payment.")))
        return false;
    ExplorerActionUser();
    ClearAllocationPick();
    AllocBillNo = SelectedBillNo;
    // The payment's own amount: the first line found may be a contra line of either sign.
    AllocPayAmount = bill.PayAmount;
    if (allocation)
        AllocatePayment();
    else
        UnallocatePayment();
    return PaymentLineCreatedOk;
}

} // namespace

bool ReadSundryPaymentBill(TSundryPaymentBill& bill)
{
    bill = {};
    SelectedBillNo.clear();
    if (!FetchSundryPaymentBillLine())
        return false;
    TCustomADODataSet& lines = QnDataMod->BillLineQuery;
    if (!lines.Eof())
        SelectedBillNo = lines.FieldByName(QStringLiteral("BillLineBillNo")).AsString().trimmed();
    lines.Close();
    if (!SelectedBillNo.isEmpty()) {
        if (!FetchBillHeader())
            return false;
        TCustomADODataSet& header = QnDataMod->BillHeaderQuery;
        if (!header.Eof()) {
            bill.Status = header.FieldByName(QStringLiteral("BillStatus")).AsString().trimmed();
            bill.Balance = header.FieldByName(QStringLiteral("BillTotal")).AsFloat();
        }
        header.Close();
    }
    if (!FetchPaymentStatus())
        return false;
    TCustomADODataSet& pay = QnDataMod->PaymentQuery;
    if (!pay.Eof())
        bill.PayAmount = pay.FieldByName(QStringLiteral("PayAmount")).AsFloat();
    pay.Close();
    return true;
}

bool ApplySundryPayment()
{
    const QString status = SelectedPayStatus.trimmed();
    if (status == kPayUnallocated)
        return moveSundryPayment(true);
    if (status == kPayAllocated)
        return moveSundryPayment(false);
    // The refunded payment's answer is the reservation payment's.
    if (status == kPayRefund)
        return ApplyResvPayment();
    return false;
}

bool RefundSundryPayment()
{
    // The same rule, question and status change as a reservation payment's refund.
    return RefundResvPayment();
}

// ---------------------------------------------------------------- the sundry payment form

TFormSlot<TfrmSundryPayment> frmSundryPayment("frmSundryPayment");

namespace {

constexpr int kPayExpiryHours = 17520;

} // namespace

TfrmSundryPayment::TfrmSundryPayment(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmSundryPayment"));
    setWindowTitle(QStringLiteral("Tolvane Sundry Payment"));

    auto* details = new QGroupBox(QStringLiteral("Sundry Payment Details"), this);
    auto* grid = new QGridLayout(details);
    const auto row = [](QGridLayout* g, QWidget* box, const QString& caption, QWidget* a, QWidget* b = nullptr) {
        const int r = g->rowCount();
        g->addWidget(new QLabel(caption, box), r, 0);
        g->addWidget(a, r, 1);
        if (b)
            g->addWidget(b, r, 2);
    };
    row(grid, details, QStringLiteral("Payment Number:"), edtSunPayNumber = BillForms::Edit(details, "edtSunPayNumber", 0, true));
    edtSunPayDate = BillForms::Edit(details, "edtSunPayDate", 0);
    edtSunPayDate->setEnabled(false);
    row(grid, details, QStringLiteral("Date:"), edtSunPayDate);
    edtSunPayAmount = new TMoneyEdit(details);
    edtSunPayAmount->setObjectName(QStringLiteral("edtSunPayAmount"));
    edtSunPayAmount->SetDecimals(2);
    edtSunPayAmount->setMaxLength(15);
    edtSunPayAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row(grid, details, QStringLiteral("* Amount:"), edtSunPayAmount);
    row(grid, details, QStringLiteral("Bill Number:"), edtSunBillNumber = BillForms::Edit(details, "edtSunBillNumber", 0, true));
    edtSunPayMethod = BillForms::Edit(details, "edtSunPayMethod", 0, true);
    cboSunPayMethod = new QComboBox(details);
    cboSunPayMethod->setObjectName(QStringLiteral("cboSunPayMethod"));
    row(grid, details, QStringLiteral("* Payment Method:"), edtSunPayMethod, cboSunPayMethod);
    row(grid, details, QStringLiteral("Check Number:"), edtSunCheckNo = BillForms::Edit(details, "edtSunCheckNo", 20));
    row(grid, details, QStringLiteral("Bank Name:"), edtSunBankName = BillForms::Edit(details, "edtSunBankName", 30));
    edtSunCreditType = BillForms::Edit(details, "edtSunCreditType", 0, true);
    cboSunCreditCardType = new QComboBox(details);
    cboSunCreditCardType->setObjectName(QStringLiteral("cboSunCreditCardType"));
    row(grid, details, QStringLiteral("Card Type:"), edtSunCreditType, cboSunCreditCardType);
    edtSunCreditCardNo = BillForms::Edit(details, "edtSunCreditCardNo", 25);
    BillForms::DigitsOnly(edtSunCreditCardNo);
    card_ = new TStoredCardEdit(edtSunCreditCardNo);
    row(grid, details, QStringLiteral("Card Number:"), edtSunCreditCardNo);
    edtsunCCV = BillForms::Edit(details, "edtsunCCV", 4);
    BillForms::DigitsOnly(edtsunCCV);
    edtsunCCV->setEchoMode(QLineEdit::Password);
    row(grid, details, QStringLiteral("CCV:"), edtsunCCV);
    dteSunExpiryDate = new QDateEdit(details);
    dteSunExpiryDate->setObjectName(QStringLiteral("dteSunExpiryDate"));
    dteSunExpiryDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    row(grid, details, QStringLiteral("Expiry Date:"), dteSunExpiryDate);
    row(grid, details, QStringLiteral("Comments:"), edtSunAuthCode = BillForms::Edit(details, "edtSunAuthCode", 30));

    auto* address = new QGroupBox(QStringLiteral("Name and Address"), this);
    auto* ag = new QGridLayout(address);
    row(ag, address, QStringLiteral("* Name:"), edtName = BillForms::Edit(address, "edtName", 40));
    row(ag, address, QStringLiteral("* Addess 1:"), edtAdd1 = BillForms::Edit(address, "edtAdd1", 30));
    row(ag, address, QStringLiteral("Address 2:"), edtAdd2 = BillForms::Edit(address, "edtAdd2", 30));
    row(ag, address, QStringLiteral("* City/Town:"), edtTown = BillForms::Edit(address, "edtTown", 30));
    row(ag, address, QStringLiteral("County/State:"), edtCounty = BillForms::Edit(address, "edtCounty", 30));
    row(ag, address, QStringLiteral("Country:"), edtCountry = BillForms::Edit(address, "edtCountry", 30));
    row(ag, address, QStringLiteral("* Postal Code"), edtPostCode = BillForms::Edit(address, "edtPostCode", 20));
    ag->setRowStretch(ag->rowCount(), 1);

    btnOk = BillForms::Button(this, "btnOk", QStringLiteral("&OK"));
    btnCancel = BillForms::Button(this, "btnCancel", QStringLiteral("&Cancel"));
    btnReset = BillForms::Button(this, "btnReset", QStringLiteral("&Reset"));
    btnReset->setToolTip(QStringLiteral("Clear cedit card payment details"));
    btnUpdate = BillForms::Button(this, "btnUpdate", QStringLiteral("&Update"));
    btnUpdate->setToolTip(QStringLiteral("Update payment and address"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(details);
    groups->addWidget(address);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReset);
    buttons->addWidget(btnUpdate);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    TabChain({btnReset, btnUpdate, btnOk, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    BillForms::NoDefaultButtons(this);
    btnOk->setDefault(true); // Enter in a field takes the payment, as OK does

    BillForms::ConnectPickList(cboSunPayMethod, edtSunPayMethod, [this](const QString& key) { methodId_ = key; });
    BillForms::ConnectPickList(cboSunCreditCardType, edtSunCreditType, [](const QString& key) { SelectedCardTypeId = key; });
    connect(btnOk, &QPushButton::clicked, this, &TfrmSundryPayment::btnOkClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmSundryPayment::btnUpdateClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmSundryPayment::btnResetClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] {
        cboSunPayMethod->hidePopup();
        cboSunCreditCardType->hidePopup();
    });
}

void TfrmSundryPayment::FormShow()
{
    ClearSundryPaymentForm();
    if (!BindSundryPaymentLookups()) {
        cboSunPayMethod->clear();
        cboSunCreditCardType->clear();
    }
    viewMode_ = CurrentView == NavSundryPayments;
    if (viewMode_) {
        LoadSundryPaymentForView();
        SelectedBillNo = edtSunBillNumber->text().trimmed();
        LoadSundryPaymentDefaults();
        // A stored payment is only looked at: its card masked, no code, nothing to change.
        if (!card_->Masking())
            edtSunCreditCardNo->clear();
        edtsunCCV->clear();
    } else {
        edtSunBillNumber->setText(frmSundryBill->lblSunBillNoV->text().trimmed());
        SelectedBillNo = edtSunBillNumber->text();
        LoadSundryPaymentDefaults();
        edtSunPayAmount->setFocus();
    }
    for (QPushButton* b : {btnOk, btnReset, btnUpdate})
        b->setEnabled(!viewMode_);
    edtSunPayAmount->setReadOnly(viewMode_);
    edtSunPayAmount->setBackgroundRole(viewMode_ ? QPalette::Button : QPalette::Base);
}

void TfrmSundryPayment::ClearSundryPaymentForm()
{
    for (QLineEdit* e : {edtSunPayNumber, edtSunBillNumber, edtSunPayMethod, edtSunCheckNo, edtSunBankName, edtSunCreditType, edtSunAuthCode,
                         edtName, edtAdd1, edtAdd2, edtTown, edtCounty, edtCountry, edtPostCode})
        e->clear();
    edtSunPayDate->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    edtSunPayAmount->SetValue(0);
    card_->Show(QString(), QString());
    edtsunCCV->setText(QStringLiteral("0"));
    cboSunPayMethod->setCurrentIndex(-1);
    cboSunCreditCardType->setCurrentIndex(-1);
    dteSunExpiryDate->setDate(QDateTime::currentDateTime().addSecs(qint64(kPayExpiryHours) * 3600).date());
    methodId_.clear();
}

void TfrmSundryPayment::LoadSundryPaymentDefaults()
{
    SelectedCardTypeId.clear();
    ReadBillHeader();
    methodId_ = CurBillPayMethod;
    edtSunBankName->setText(CurBillBankName);
    // The bill's card is shown masked; left so, the bill's own number is the one used.
    card_->Show(MaskedCardFromStorage(CurBillCreditCardNo), CurBillCreditCardNo);
    edtSunAuthCode->setText(CurBillPayComments);
    edtName->setText(CurBillGuestName);
    edtAdd1->setText(CurBillAdd1);
    edtAdd2->setText(CurBillAdd2);
    edtTown->setText(CurBillTown);
    edtCounty->setText(CurBillCounty);
    edtCountry->setText(CurBillCountry);
    edtPostCode->setText(CurBillPostCode);
    edtSunPayMethod->clear();
    SelectedPayMethodId = methodId_;
    if (!methodId_.isEmpty() && FetchPayMethodDesc()) {
        TCustomADODataSet& q = QnDataMod->PayMQuery;
        if (!q.Eof())
            edtSunPayMethod->setText(q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed());
        q.Close();
    }
    edtSunCreditType->clear();
    if (!CurBillCardType.isEmpty()) {
        SelectedCardTypeId = CurBillCardType;
        if (FetchCardTypeDesc()) {
            TCustomADODataSet& c = QnDataMod->CreditCardQuery;
            if (!c.Eof())
                edtSunCreditType->setText(c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
            c.Close();
        }
        if (CurBillCardExpDate.isValid())
            dteSunExpiryDate->setDate(CurBillCardExpDate);
    }
}

void TfrmSundryPayment::LoadSundryPaymentForView()
{
    edtSunPayNumber->setText(SelectedPayNo);
    TSundryPaymentBill bill;
    if (!ReadSundryPaymentBill(bill))
        return;
    edtSunBillNumber->setText(SelectedBillNo);
    // The amount and date are the payment's own: its first line may be a contra line.
    if (FetchPaymentStatus()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (!q.Eof()) {
            edtSunPayAmount->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
            const TField date = q.FieldByName(QStringLiteral("PayDate"));
            edtSunPayDate->setText(date.IsNull() ? QString() : QLocale().toString(date.AsDate(), QLocale::ShortFormat));
        }
        q.Close();
    }
}

QString TfrmSundryPayment::cardNumber() const
{
    return card_->Kept() ? CardNumberFromStorage(card_->Stored()) : edtSunCreditCardNo->text().trimmed();
}

bool TfrmSundryPayment::ValidateSundryPayment()
{
    const TSundryBuyerBoxes boxes{this, edtName, edtAdd1, edtTown, edtPostCode, edtSunPayMethod,
                                  cboSunPayMethod, edtSunCreditType, cboSunCreditCardType, edtSunCreditCardNo};
    return CheckSundryBuyerPayment(boxes, cardNumber()) && CheckSundryBuyerAddress(boxes);
}

void TfrmSundryPayment::btnOkClick()
{
    if (viewMode_)
        return;
    const auto footer = qScopeGuard([] { frmSundryBill->CalcSundryBillFooter(); });
    // An amount the form cannot take is named here, before anything is checked or numbered.
    if (!AmountsReadable(this) || !ValidateSundryPayment())
        return;
    if (edtSunPayAmount->Value() == 0) {
        MessageBox(this, QStringLiteral("The payment amount must not be zero."), QStringLiteral("Payment is zero"), MB_ICONERROR | MB_OK);
        edtSunPayAmount->setFocus();
        return;
    }
    // FillNewSundryPaymentBuffer
    const QString bill = edtSunBillNumber->text().trimmed();
    NewPayResvNo.clear();
    NewPayGuestNo = QStringLiteral("SUNDRY");
    NewPayAllocRef = kPayForSundryBill;
    NewPaySunBillNo = bill;
    NewPayAmount = edtSunPayAmount->Value();
    const QString card = cardNumber();
    NewPayCreditCardNo = card.isEmpty() ? QStringLiteral("0") : card;
    NewPayCCVNo.clear();
    NewPayCheckNo = edtSunCheckNo->text().trimmed();
    NewPayPayerName.clear();
    NewPayComments = edtSunAuthCode->text().trimmed();
    NewPayCardExpDate = QDateTime(dteSunExpiryDate->date(), QTime(0, 0));
    NewPayStatus = kPayUnallocated;
    NewPayBankName = edtSunBankName->text().trimmed();
    NewPayMethodId = methodId_;
    NewPayCardTypeId = SelectedCardTypeId;
    NewPayDepositInd.clear();
    FillPaymentLineContext();
    // The payment and its line are one unit: a refused line keeps neither.
    CurBillNo = bill;
    WriteFailed = false;
    InsertPaymentAllocated();
    if (!PaymentCreatedOk)
        return; // the form stays open with what was typed
    edtSunPayNumber->setText(SelectedPayNo);
    frmSundryBill->RefreshSundryBillLines();
    accept();
}

void TfrmSundryPayment::btnUpdateClick()
{
    if (viewMode_ || !ValidateSundryPayment())
        return;
    CurBillNo = edtSunBillNumber->text().trimmed();
    SunPayCCNo1 = cardNumber();
    SunPayCCV.clear();
    SunPayComments = edtSunAuthCode->text().trimmed();
    SunPayCardExpDate = QDateTime(dteSunExpiryDate->date(), QTime(0, 0));
    SunPayBankName = edtSunBankName->text().trimmed();
    SunPayGuestName = edtName->text().trimmed();
    SunPayAdd1 = edtAdd1->text().trimmed();
    SunPayAdd2 = edtAdd2->text().trimmed();
    SunPayTown = edtTown->text().trimmed();
    SunPayCounty = edtCounty->text().trimmed();
    SunPayCountry = edtCountry->text().trimmed();
    SunPayPostCode = edtPostCode->text().trimmed();
    SunPayMethod = methodId_;
    SunPayCardType = edtSunCreditType->text().trimmed().isEmpty() ? QString() : SelectedCardTypeId;
    WriteFailed = false;
    UpdateSundryBillPayment();
    SunPayCCNo1.clear();
    SelectedBillNo = CurBillNo;
    frmSundryBill->ShowSundryBillHeader();
    // What is shown now is what the bill holds.
    if (!WriteFailed)
        card_->Show(MaskedCardFromStorage(CurBillCreditCardNo), CurBillCreditCardNo);
}

void TfrmSundryPayment::btnResetClick()
{
    card_->Show(QString(), QString());
    edtsunCCV->setText(QStringLiteral("0"));
    edtSunCreditType->clear();
    cboSunCreditCardType->setCurrentIndex(-1);
    SelectedCardTypeId.clear();
}
