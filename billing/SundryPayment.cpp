/*
 * Allocates, unallocates, takes and corrects payments on walk-in bills. The explorer functions at
 * the top act on a stored payment; the form below enters a new one, updates the bill's payment
 * details or shows a stored one. Both sides pass data through shared globals: they fill the
 * Selected, Alloc, NewPay or SunPay variables, call a routine without arguments, then read a flag
 * such as PaymentCreatedOk. ReadSundryPaymentBill serves both, finding the bill from the payment.
 * The form runs from FormShow through validation and buffer filling to the write, then refreshes
 * the invoice form.
 */
#include "SundryPayment.h"
#include "ui_SundryPayment.h"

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
#include "DeskClock.h"
#include "DocumentText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The text comes from the shared selection, so ReadSundryPaymentBill must have set SelectedBillNo
// before this is asked. Only an explicit Yes returns true; any other way of closing the box counts
// as No.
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
    // The bill is read afresh rather than taken from the explorer's row, so the status tested next
    // is the stored one. This call also sets SelectedBillNo, which the question and AllocBillNo
    // use.
    if (!ReadSundryPaymentBill(bill))
        return false;
    // A payment without a bill line arrives here with an empty Status and is turned away by the
    // same test and message.
    if (bill.Status != StatusOpen) {
        MessageDlg(allocation ? QStringLiteral("The bill is no longer in an open status.\rA payment can only be allocated to an Open bill.")
                              : QStringLiteral("The bill is no longer in an open status.\rA payment can only be unallocated to an Open bill."),
                   mtInformation, mbOK);
        return false;
    }
    if (!confirmSundryMove(allocation ? QStringLiteral("Click Yes to ALLOCATE the payment.") : QStringLiteral("Click Yes to UNALLOCATE the payment.")))
        return false;
    ExplorerActionUser();
    // Clearing comes before the bill and amount are set, so no value of an earlier pick can
    // replace them.
    ClearAllocationPick();
    AllocBillNo = SelectedBillNo;
    // The payment's own amount: the first line found may be a contra line of either sign.
    AllocPayAmount = bill.PayAmount;
    // Both directions receive the same AllocPayAmount; the sign is not turned here but belongs to
    // the routine called.
    if (allocation)
        AllocatePayment();
    else
        UnallocatePayment();
    return PaymentLineCreatedOk;
}

} // namespace

bool ReadSundryPaymentBill(TSundryPaymentBill& bill)
{
    // The result and SelectedBillNo are emptied first, so a failed or empty read cannot leave the
    // previous payment's bill selected.
    bill = {};
    SelectedBillNo.clear();
    if (!FetchSundryPaymentBillLine())
        return false;
    TCustomADODataSet& lines = QnDataMod->BillLineQuery;
    // Only the first row is looked at. No row is not an error: SelectedBillNo stays empty, the
    // header read is skipped, and the function can still return true with the payment's amount.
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
    // Read even when no bill was found, because the amount belongs to the payment and not to its
    // line.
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
    // The payment's present status decides the direction: an unallocated one is allocated, an
    // allocated one unallocated. Any status not listed here returns false without a message from
    // this function.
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

// 17520 / 24 = 730 days, the default card expiry counted from now: the same calendar day two years
// on, or one day earlier when a 29 February lies between.
constexpr int kPayExpiryHours = 17520;

} // namespace

TfrmSundryPayment::TfrmSundryPayment(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmSundryPayment>())
{
    ui->setupUi(this);
    ui->edtSunPayAmount->SetDecimals(2);
    ui->edtSunPayAmount->SetRequired(true); // cleared, it is no amount: named, not read as 0
    BillForms::DigitsOnly(ui->edtSunCreditCardNo);
    card_ = new TStoredCardEdit(ui->edtSunCreditCardNo);
    BillForms::DigitsOnly(ui->edtsunCCV);

    // Each list puts its chosen description in the read-only box and hands its key to the lambda.
    // The method key is kept in this form, but the card type's goes into the global
    // SelectedCardTypeId, which other code can change too; loading and Reset therefore clear it
    // explicitly.
    BillForms::ConnectPickList(ui->cboSunPayMethod, ui->edtSunPayMethod, [this](const QString& key) { methodId_ = key; });
    BillForms::ConnectPickList(ui->cboSunCreditCardType, ui->edtSunCreditType, [](const QString& key) { SelectedCardTypeId = key; });
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmSundryPayment::btnOkClick);
    connect(ui->btnUpdate, &QPushButton::clicked, this, &TfrmSundryPayment::btnUpdateClick);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmSundryPayment::btnResetClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits finished for accept and reject alike, so a list still dropped down is closed
    // whichever way the form ends.
    connect(this, &QDialog::finished, this, [this] {
        ui->cboSunPayMethod->hidePopup();
        ui->cboSunCreditCardType->hidePopup();
    });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares that class.
TfrmSundryPayment::~TfrmSundryPayment() = default;

// Runs in a fixed order: blank the form, fill the lists, load the bill, then set what may be
// edited. The mode is worked out again at every show, so nothing may rely on viewMode_ from an
// earlier one.
void TfrmSundryPayment::FormShow()
{
    ClearSundryPaymentForm();
    // After a failed lookup both lists are emptied, so no partly filled or earlier choices are
    // offered.
    if (!BindSundryPaymentLookups()) {
        ui->cboSunPayMethod->clear();
        ui->cboSunCreditCardType->clear();
    }
    viewMode_ = CurrentView == NavSundryPayments;
    bool read = false;
    if (viewMode_) {
        LoadSundryPaymentForView();
        // SelectedBillNo is set before LoadSundryPaymentDefaults in both modes, since
        // ReadBillHeader gets no argument. If the payment's bill was not read, the box is still
        // blank from the clearing and the selection becomes empty as well.
        SelectedBillNo = ui->edtSunBillNumber->text().trimmed();
        LoadSundryPaymentDefaults();
        // A stored payment is only looked at: its card masked, no code, nothing to change.
        if (!card_->Masking())
            ui->edtSunCreditCardNo->clear();
        ui->edtsunCCV->clear();
    } else {
        // Entry takes its bill from the invoice form, so that form has to be showing the right
        // bill before this one opens.
        ui->edtSunBillNumber->setText(frmSundryBill->BillNo());
        SelectedBillNo = ui->edtSunBillNumber->text();
        read = LoadSundryPaymentDefaults();
        ui->edtSunPayAmount->setFocus();
    }
    // A bill whose buyer could not be read takes no payment: it would store blanks over the buyer.
    for (QPushButton* b : {ui->btnOk, ui->btnReset, ui->btnUpdate})
        b->setEnabled(!viewMode_ && read);
    ui->edtSunPayAmount->setReadOnly(viewMode_);
    ui->edtSunPayAmount->setBackgroundRole(viewMode_ ? QPalette::Button : QPalette::Base);
}

// Leaves SelectedCardTypeId alone; LoadSundryPaymentDefaults clears that one.
void TfrmSundryPayment::ClearSundryPaymentForm()
{
    for (QLineEdit* e : {ui->edtSunPayNumber, ui->edtSunBillNumber, ui->edtSunPayMethod, ui->edtSunCheckNo, ui->edtSunBankName, ui->edtSunCreditType, ui->edtSunAuthCode,
                         ui->edtName, ui->edtAdd1, ui->edtAdd2, ui->edtTown, ui->edtCounty, ui->edtCountry, ui->edtPostCode})
        e->clear();
    ui->edtSunPayDate->setText(ShortDateText(DeskToday()));
    ui->edtSunPayAmount->SetValue(0);
    card_->Show(QString(), QString());
    ui->edtsunCCV->setText(QStringLiteral("0"));
    ui->cboSunPayMethod->setCurrentIndex(-1);
    ui->cboSunCreditCardType->setCurrentIndex(-1);
    ui->dteSunExpiryDate->setDate(DeskNow().addSecs(qint64(kPayExpiryHours) * 3600).date());
    methodId_.clear();
}

// Copies the bill's stored buyer and payment details from the CurBill globals that ReadBillHeader
// fills. On a failed read it returns before touching a box, and FormShow then keeps the buttons
// disabled.
bool TfrmSundryPayment::LoadSundryPaymentDefaults()
{
    SelectedCardTypeId.clear();
    if (!ReadBillHeader())
        return false;
    methodId_ = CurBillPayMethod;
    ui->edtSunBankName->setText(CurBillBankName);
    // The bill's card is shown masked; left so, the bill's own number is the one used.
    card_->Show(MaskedCardFromStorage(CurBillCreditCardNo), CurBillCreditCardNo);
    // The bill's payment comments are shown in the authorisation box, and both OK and Update write
    // that box back as comments.
    ui->edtSunAuthCode->setText(CurBillPayComments);
    ui->edtName->setText(CurBillGuestName);
    ui->edtAdd1->setText(CurBillAdd1);
    ui->edtAdd2->setText(CurBillAdd2);
    ui->edtTown->setText(CurBillTown);
    ui->edtCounty->setText(CurBillCounty);
    ui->edtCountry->setText(CurBillCountry);
    ui->edtPostCode->setText(CurBillPostCode);
    ui->edtSunPayMethod->clear();
    SelectedPayMethodId = methodId_;
    // The bill stores only the key. If its description is not found the box stays blank while
    // methodId_ keeps the key.
    if (!methodId_.isEmpty() && FetchPayMethodDesc()) {
        TCustomADODataSet& q = QnDataMod->PayMQuery;
        if (!q.Eof())
            ui->edtSunPayMethod->setText(q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed());
        q.Close();
    }
    ui->edtSunCreditType->clear();
    if (!CurBillCardType.isEmpty()) {
        SelectedCardTypeId = CurBillCardType;
        if (FetchCardTypeDesc()) {
            TCustomADODataSet& c = QnDataMod->CreditCardQuery;
            if (!c.Eof())
                ui->edtSunCreditType->setText(c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
            c.Close();
        }
        // The expiry is taken over only for a bill with a card type and a valid date; otherwise
        // the default set by the clearing remains.
        if (CurBillCardExpDate.isValid())
            ui->dteSunExpiryDate->setDate(CurBillCardExpDate);
    }
    return true;
}

void TfrmSundryPayment::LoadSundryPaymentForView()
{
    // Set before any read, so the payment number shows even when the bill cannot be read.
    ui->edtSunPayNumber->setText(SelectedPayNo);
    TSundryPaymentBill bill;
    if (!ReadSundryPaymentBill(bill))
        return;
    ui->edtSunBillNumber->setText(SelectedBillNo);
    // The amount and date are the payment's own: its first line may be a contra line.
    if (FetchPaymentStatus()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (!q.Eof()) {
            ui->edtSunPayAmount->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
            const TField date = q.FieldByName(QStringLiteral("PayDate"));
            ui->edtSunPayDate->setText(date.IsNull() ? QString() : ShortDateText(date.AsDate()));
        }
        q.Close();
    }
}

QString TfrmSundryPayment::cardNumber() const
{
    return card_->Kept() ? CardNumberFromStorage(card_->Stored()) : ui->edtSunCreditCardNo->text().trimmed();
}

bool TfrmSundryPayment::ValidateSundryPayment()
{
    // The fields are filled by position and most are QLineEdit pointers, so two swapped entries
    // would still compile. Keep the order of TSundryBuyerBoxes.
    const TSundryBuyerBoxes boxes{this, ui->edtName, ui->edtAdd1, ui->edtTown, ui->edtPostCode, ui->edtSunPayMethod,
                                  ui->cboSunPayMethod, ui->edtSunCreditType, ui->cboSunCreditCardType, ui->edtSunCreditCardNo};
    // Payment checks come first, and && stops at the first failure, so the clerk gets one error at
    // a time.
    return CheckSundryBuyerPayment(boxes, cardNumber()) && CheckSundryBuyerAddress(boxes);
}

void TfrmSundryPayment::btnOkClick()
{
    if (viewMode_)
        return;
    // Runs on every exit below, refusals included. On success it fires after accept(), when the
    // invoice's lines are already refreshed. View mode returns above it and leaves the invoice
    // form untouched.
    const auto footer = qScopeGuard([] { frmSundryBill->CalcSundryBillFooter(); });
    // An amount the form cannot take is named here, before anything is checked or numbered.
    if (!AmountsReadable(this) || !ValidateSundryPayment())
        return;
    // Zero is what the cleared form starts with, so this catches OK pressed before an amount was
    // typed.
    if (ui->edtSunPayAmount->Value() == 0) {
        MessageBox(this, QStringLiteral("The payment amount must not be zero."), QStringLiteral("Payment is zero"), MB_ICONERROR | MB_OK);
        ui->edtSunPayAmount->setFocus();
        return;
    }
    // FillNewSundryPaymentBuffer
    const QString bill = ui->edtSunBillNumber->text().trimmed();
    NewPayResvNo.clear();
    NewPayGuestNo = QStringLiteral("SUNDRY");
    NewPayAllocRef = kPayForSundryBill;
    NewPaySunBillNo = bill;
    NewPayAmount = ui->edtSunPayAmount->Value();
    const QString card = cardNumber();
    // A payment without a card stores the text "0" instead of a blank. The security code typed on
    // the form is not passed on.
    NewPayCreditCardNo = card.isEmpty() ? QStringLiteral("0") : card;
    NewPayCCVNo.clear();
    NewPayCheckNo = ui->edtSunCheckNo->text().trimmed();
    NewPayPayerName.clear();
    NewPayComments = ui->edtSunAuthCode->text().trimmed();
    NewPayCardExpDate = QDateTime(ui->dteSunExpiryDate->date(), QTime(0, 0));
    // The payment starts out unallocated; InsertPaymentAllocated then allocates it to the bill.
    NewPayStatus = kPayUnallocated;
    NewPayBankName = ui->edtSunBankName->text().trimmed();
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
    ui->edtSunPayNumber->setText(SelectedPayNo);
    frmSundryBill->RefreshSundryBillLines();
    accept();
}

void TfrmSundryPayment::btnUpdateClick()
{
    // The amount is neither checked nor used: Update changes the bill's details and creates no
    // payment.
    if (viewMode_ || !ValidateSundryPayment())
        return;
    CurBillNo = ui->edtSunBillNumber->text().trimmed();
    SunPayCCNo1 = cardNumber();
    SunPayCCV.clear();
    SunPayComments = ui->edtSunAuthCode->text().trimmed();
    SunPayCardExpDate = QDateTime(ui->dteSunExpiryDate->date(), QTime(0, 0));
    SunPayBankName = ui->edtSunBankName->text().trimmed();
    SunPayGuestName = ui->edtName->text().trimmed();
    SunPayAdd1 = ui->edtAdd1->text().trimmed();
    SunPayAdd2 = ui->edtAdd2->text().trimmed();
    SunPayTown = ui->edtTown->text().trimmed();
    SunPayCounty = ui->edtCounty->text().trimmed();
    SunPayCountry = ui->edtCountry->text().trimmed();
    SunPayPostCode = ui->edtPostCode->text().trimmed();
    SunPayMethod = methodId_;
    // The key counts only while a description is shown, so a leftover SelectedCardTypeId is not
    // written for a blank card type.
    SunPayCardType = ui->edtSunCreditType->text().trimmed().isEmpty() ? QString() : SelectedCardTypeId;
    WriteFailed = false;
    UpdateSundryBillPayment();
    // The full card number does not stay behind in a global once the write is over.
    SunPayCCNo1.clear();
    SelectedBillNo = CurBillNo;
    // What is shown now is what the bill holds; a bill not read back keeps what was typed.
    if (frmSundryBill->ShowSundryBillHeader() && !WriteFailed)
        card_->Show(MaskedCardFromStorage(CurBillCreditCardNo), CurBillCreditCardNo);
}

// Resets only the card: number, code and type. Dropping the stored number too means the bill's own
// card is no longer used unless the form is loaded again. Method, amount, expiry and buyer stay as
// they are.
void TfrmSundryPayment::btnResetClick()
{
    card_->Show(QString(), QString());
    ui->edtsunCCV->setText(QStringLiteral("0"));
    ui->edtSunCreditType->clear();
    ui->cboSunCreditCardType->setCurrentIndex(-1);
    SelectedCardTypeId.clear();
}
