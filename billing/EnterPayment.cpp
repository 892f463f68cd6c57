/*
 * Takes a new payment for a reservation or shows a stored one, and runs the allocate, unallocate
 * and refund actions on a payment picked elsewhere. FormShow clears the form, fills the lookups,
 * then loads either defaults or the stored record; OK checks the entry, copies it into the NewPay
 * globals and calls the insert. The explorer actions need no form: they read the Selected globals,
 * take the bill from the picker and ask before writing. Results come back through global flags
 * such as PaymentCreatedOk and WriteFailed, so the order of resetting, calling and reading
 * matters.
 */
#include "EnterPayment.h"
#include "ui_EnterPayment.h"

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
#include "RecordReaders.h"
#include "Reservations.h"
#include "StatusWords.h"
#include "TLGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

TFormSlot<TfrmEnterPayment> frmEnterPayment("frmEnterPayment");

using namespace BillForms;

namespace {

// 17520 hours are 730 days of 24 hours, so the proposed expiry date lies about two years ahead.
constexpr int kCardExpiryHours = 17520;

// The bill picker for a reservation payment; a sundry payment gets none.
void pickAllocationBill()
{
    // Runs for sundry payments too, and must come before the picker, whose choice the callers read
    // from the AllocBill globals right afterwards.
    ClearAllocationPick();
    if (SelectedPayAllocRef.trimmed() != kPayForSundryBill)
        ShowModal(frmPayAlloc);
}

bool confirmMove(const QString& last)
{
    // The \r marks break the message into lines, and last is the closing request, the one part
    // that differs between the two moves. An answer other than Yes counts as a refusal.
    return MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + QStringLiteral("The Bill No. is      : ") +
                          AllocBillNo + QStringLiteral("\r") + QStringLiteral("The amount is     : ") + AllocPayAmountText + QStringLiteral(" \r") +
                          last,
                      mtConfirmation, mbYes | mbNo) == mrYes;
}

bool allocateResvPayment()
{
    pickAllocationBill();
    // Without a picked bill the allocation is dropped silently, whereas unallocating tells the
    // user. The count is tested before the status, which only means something for a picked bill.
    if (AllocBillCount == 0)
        return false;
    if (AllocBillStatus != StatusOpen) {
        MessageDlg(QStringLiteral("The bill is no longer in an open status.\rA payment can only be allocated to an Open bill."), mtInformation,
                   mbOK);
        return false;
    }
    if (!confirmMove(QStringLiteral("Click Yes to ALLOCATE the payment")))
        return false;
    // Done after the confirmation, so a declined move leaves the user globals as they were.
    ExplorerActionUser();
    AllocatePayment();
    // The outcome is read from this flag after the call: a confirmed move whose payment line was
    // not created still returns false.
    return PaymentLineCreatedOk;
}

bool unallocateResvPayment()
{
    pickAllocationBill();
    // Tested before the bill count, because a sundry payment gets no picker: the user is pointed
    // to the adjustment instead of being told that no bill was selected.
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

TfrmEnterPayment::TfrmEnterPayment(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmEnterPayment>())
{
    ui->setupUi(this);
    ui->edtPaymentAmount->SetDecimals(2);
    ui->edtPaymentAmount->SetRequired(true); // cleared, it is no amount: named, not read as 0
    DigitsOnly(ui->edtEntPayCreditCardNo);
    // Shares the edit with the form. Through it cardNumber can tell a stored number left as shown
    // from one typed over it.
    card_ = new TStoredCardEdit(ui->edtEntPayCreditCardNo);
    DigitsOnly(ui->edtCCV);

    // Qt sends activated only for a choice made by the user. The setCurrentIndex(-1) calls made
    // while clearing therefore never run this handler and cannot overwrite the text or methodId_.
    connect(ui->cboPayMethod, qOverload<int>(&QComboBox::activated), this, [this] {
        ui->edtPayMethod->setText(ui->cboPayMethod->currentText());
        methodId_ = ui->cboPayMethod->currentData().toString();
    });
    // Unlike the method, which stays in methodId_, the card type goes to the global
    // SelectedCardTypeId, which the loaders and showCardType use as well.
    connect(ui->cboCreditCardType, qOverload<int>(&QComboBox::activated), this, [this] {
        ui->edtCreditCardType->setText(ui->cboCreditCardType->currentText());
        SelectedCardTypeId = ui->cboCreditCardType->currentData().toString();
    });
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmEnterPayment::ClearPaymentCard);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmEnterPayment::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where ui_EnterPayment.h makes the Ui class complete; the unique_ptr in the header
// could not delete a merely declared type.
TfrmEnterPayment::~TfrmEnterPayment() = default;

void TfrmEnterPayment::FormShow()
{
    // Must come before the loaders, since neither fills every field: a new payment's defaults, for
    // example, set no payment number or check number, and old text would remain.
    ClearPaymentForm();
    // Every opening starts without a clerk: the one who takes this payment types the id.
    ui->edtPayUserId->clear();
    if (!BindEnterPaymentLookups())
        ui->cboPayMethod->clear();
    // The mode is decided once per opening from the global view; btnOkClick later relies on this
    // copy.
    viewMode_ = CurrentView == NavManagePayments;
    bool read = false;
    if (viewMode_) {
        LoadPaymentForView();
    } else {
        read = LoadResvPaymentDefaults();
        ui->edtPaymentAmount->setFocus();
    }
    // A bill that could not be read takes no payment.
    ui->btnOk->setEnabled(!viewMode_ && read);
    ui->btnReset->setEnabled(!viewMode_);
}

void TfrmEnterPayment::ClearPaymentForm()
{
    // Status, payment status and date are emptied here with the rest and get their starting values
    // further down, so this loop has to stay first.
    for (QLineEdit* e : {ui->edtResvNo, ui->edtResvStatus, ui->edtGuestNumber, ui->edtBillNo, ui->edtPaymentStatus, ui->edtPaymentNumber, ui->edtPayDate, ui->edtPayMethod,
                         ui->edtCheckNumber, ui->edtBankName, ui->edtCreditCardType, ui->edtAuthCode, ui->edtPayerName})
        e->clear();
    ui->edtPaymentAmount->SetValue(0);
    card_->Show(QString(), QString());
    ui->edtEntPayCreditCardNo->setEchoMode(QLineEdit::Normal);
    ui->edtCCV->setText(QStringLiteral("0"));
    // The hours become 63,072,000 seconds, added to the desk's present time; only the date part is
    // kept.
    ui->dteExpDate->setDate(DeskNow().addSecs(qint64(kCardExpiryHours) * 3600).date());
    ui->edtPayDate->setText(ShortDateText(DeskToday()));
    ui->edtResvStatus->setText(InvoiceResvStatus);
    ui->edtPaymentStatus->setText(kPayUnallocated);
    ui->chkDeposit->setChecked(false);
    ui->cboPayMethod->setCurrentIndex(-1);
    ui->cboCreditCardType->setCurrentIndex(-1);
    // The ids are dropped together with the combo choices. Otherwise a payment could be saved with
    // the method or card type of the previous one while the boxes look empty.
    methodId_.clear();
    SelectedCardTypeId.clear();
    // Undoes the disabling done by LoadPaymentForView, so a form last used for viewing accepts
    // input again. A control disabled there must also be listed here.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtPaymentAmount, ui->cboPayMethod, ui->edtCheckNumber, ui->edtBankName, ui->cboCreditCardType,
                                                      ui->edtEntPayCreditCardNo, ui->edtCCV, ui->dteExpDate, ui->edtAuthCode, ui->edtPayerName, ui->chkAllocatePayment,
                                                      ui->chkDeposit, ui->edtPayUserId})
        w->setEnabled(true);
}

bool TfrmEnterPayment::LoadResvPaymentDefaults()
{
    ui->edtResvNo->setText(SelectedResvNo);
    if (BillCallerTag == QLatin1String("SplitBill")) {
        ui->edtGuestNumber->setText(BillGuestNo);
        ui->edtBillNo->setText(CurBillNo);
        // The CurSplitBill values below are used only after this read succeeds. On failure the
        // caller gets false and keeps OK disabled.
        if (!ReadSplitBillHeader())
            return false;
        SelectedCardTypeId = CurSplitBillCardType;
        SelectedPayMethodId = CurSplitBillPayMethod;
        // FillNewPaymentBuffer saves methodId_, not the description in the box, so the two have to
        // be set together.
        methodId_ = CurSplitBillPayMethod;
        ui->edtPayerName->setText(CurSplitBillPayerName);
        // Masked; left as shown, the split bill's own number is the one the payment takes.
        card_->Show(MaskedCardFromStorage(CurSplitBillCardNo), CurSplitBillCardNo);
        ui->edtAuthCode->setText(CurSplitBillPayComments);
        ui->edtBankName->setText(CurSplitBillBankName);
        // The bill's own date replaces the proposed one only when there is a card type and the
        // date is valid; otherwise the date set by ClearPaymentForm stays.
        if (!SelectedCardTypeId.isEmpty() && CurSplitBillExpDate.isValid())
            ui->dteExpDate->setDate(CurSplitBillExpDate.date());
        if (FetchPayMethodDesc()) {
            TCustomADODataSet& q = QnDataMod->PayMQuery;
            ui->edtPayMethod->setText(q.RecordCount() > 0 ? q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed() : QString());
            q.Close();
        }
    } else {
        ui->edtGuestNumber->setText(SelectedGuestNo);
        ui->edtBillNo->setText(CurBillNo);
        // Create Payment starts without a bill, so both the box and the global are emptied; a bill
        // number left from earlier work would otherwise be shown here.
        if (CurrentView == NavCreatePayment) {
            ui->edtBillNo->clear();
            CurBillNo.clear();
        }
        SelectedCardTypeId.clear();
        // A failed fetch or a missing row is no obstacle in this branch: the fields stay as
        // cleared, the function still returns true and the clerk can type the details.
        if (FetchReservationPayment()) {
            TCustomADODataSet& q = QnDataMod->ResvQuery;
            QString stored;
            if (q.RecordCount() > 0) {
                const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
                ui->edtPayMethod->setText(text("PayMethodDesc"));
                methodId_ = text("ResvPayMethodIdFK");
                SelectedCardTypeId = text("ResvCardTypeIdFK");
                ui->edtPayerName->setText(text("ResvPayerName"));
                stored = text("ResvCreditCardNo");
                ui->edtAuthCode->setText(text("ResvPayComments"));
                ui->edtBankName->setText(text("ResvBankName"));
                const TField expiry = q.FieldByName(QStringLiteral("ResvExpDate"));
                // Same rule as for a split bill: without a card type or a stored date, the
                // proposed expiry date remains.
                if (!SelectedCardTypeId.isEmpty() && !expiry.IsNull())
                    ui->dteExpDate->setDate(expiry.AsDate());
            }
            q.Close();
            // Masked; left as shown, the reservation's own number is the one the payment takes. The
            // security code stays empty.
            if (!stored.isEmpty())
                card_->Show(MaskedCardFromStorage(stored), stored);
        }
    }
    // showCardType leaves the box alone when there is no id, so an old description has to be
    // removed here.
    if (SelectedCardTypeId.isEmpty())
        ui->edtCreditCardType->clear();
    showCardType();
    // No bill is known from the explorer's Create Payment (nor, say, after a bill was closed): the
    // payment is then taken unallocated.
    const bool canAllocate = CurrentView != NavCreatePayment && !ui->edtBillNo->text().trimmed().isEmpty();
    // Kept apart from the check box: btnOkClick asks for both, so a tick in a hidden box does not
    // allocate.
    allocOffered_ = canAllocate;
    ui->chkAllocatePayment->setChecked(canAllocate);
    ui->chkAllocatePayment->setVisible(canAllocate);
    return true;
}

void TfrmEnterPayment::LoadPaymentForView()
{
    // Both fetches use PaymentQuery, so the bill number is copied and the query closed before the
    // payment itself is fetched. If this one fails, the rest of the payment is still shown.
    if (FetchPaymentWithBill()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        ui->edtBillNo->setText(q.RecordCount() > 0 ? q.FieldByName(QStringLiteral("BillNo")).AsString().trimmed() : QString());
        q.Close();
    }
    if (FetchPayment()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (RecordFound(q, QStringLiteral("Payment ") + SelectedPayNo.trimmed(), {{QStringLiteral("payment"), SelectedPayNo}})) {
            const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
            SelectedCardTypeId = text("PayCardTypeIdFK");
            ui->edtResvNo->setText(text("PayResvNoFK"));
            ui->edtGuestNumber->setText(text("ResvGuestNoFK"));
            ui->edtPaymentNumber->setText(text("PayNo"));
            const TField date = q.FieldByName(QStringLiteral("PayDate"));
            ui->edtPayDate->setText(date.IsNull() ? QString() : ShortDateText(date.AsDate()));
            ui->edtPaymentStatus->setText(text("PayStatus"));
            ui->edtCheckNumber->setText(text("PayCheckNo"));
            ui->edtPaymentAmount->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
            ui->edtPayMethod->setText(text("PayMethodDesc"));
            ui->edtPayerName->setText(text("PayPayerName"));
            // The masked text goes straight into the edit, past card_, because a viewed payment is
            // never saved and cardNumber is not asked for.
            ui->edtEntPayCreditCardNo->setText(MaskedCardFromStorage(text("PayCreditCardNo")));
            ui->edtAuthCode->setText(text("PayComments"));
            ui->edtBankName->setText(text("PayBankName"));
            ui->chkDeposit->setChecked(text("PayDepInd") == QLatin1String("Y"));
            const TField expiry = q.FieldByName(QStringLiteral("PayCardExpDate"));
            if (!SelectedCardTypeId.isEmpty() && !expiry.IsNull())
                ui->dteExpDate->setDate(expiry.AsDate());
        }
        q.Close();
    }
    // A stored payment is only looked at: no code is shown, and nothing can be changed.
    ui->edtCCV->clear();
    if (SelectedCardTypeId.isEmpty())
        ui->edtCreditCardType->clear();
    showCardType();
    allocOffered_ = false;
    ui->chkAllocatePayment->setVisible(false);
    // The allocation box is absent from this list because it is hidden just above.
    // ClearPaymentForm enables these controls again at the next opening.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtPaymentAmount, ui->cboPayMethod, ui->edtCheckNumber, ui->edtBankName, ui->cboCreditCardType,
                                                      ui->edtEntPayCreditCardNo, ui->edtCCV, ui->dteExpDate, ui->edtAuthCode, ui->edtPayerName, ui->chkDeposit,
                                                      ui->edtPayUserId})
        w->setEnabled(false);
}

void TfrmEnterPayment::showCardType()
{
    // The box keeps its text when there is no id, when the fetch fails or when no row is found;
    // callers that need it empty clear it first.
    if (SelectedCardTypeId.isEmpty() || !FetchCardTypeDesc())
        return;
    TCustomADODataSet& cards = QnDataMod->CreditCardQuery;
    if (cards.RecordCount() > 0)
        ui->edtCreditCardType->setText(cards.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
    cards.Close();
}

void TfrmEnterPayment::ClearPaymentCard()
{
    // Only the number, security code and card type are reset. The expiry date, bank name and payer
    // stay as entered.
    card_->Show(QString(), QString());
    ui->edtCCV->setText(QStringLiteral("0"));
    ui->edtCreditCardType->clear();
    ui->cboCreditCardType->setCurrentIndex(-1);
    SelectedCardTypeId.clear();
}

QString TfrmEnterPayment::cardNumber() const
{
    // A kept number is decoded from its stored form, because the edit then holds only the mask; a
    // number typed anew is taken from the edit itself.
    return card_->Kept() ? CardNumberFromStorage(card_->Stored()) : ui->edtEntPayCreditCardNo->text().trimmed();
}

bool TfrmEnterPayment::ValidatePaymentEntry()
{
    const QString card = ui->edtEntPayCreditCardNo->text().trimmed();
    const bool cardType = !ui->edtCreditCardType->text().trimmed().isEmpty();
    const auto refuse = [this](const QString& text, const QString& caption, QWidget* field) {
        return RefuseField(this, text, caption, field);
    };
    // The shown description is tested, not methodId_. An id whose description could not be fetched
    // leaves the box empty and is refused until a method is chosen.
    if (ui->edtPayMethod->text().trimmed().isEmpty())
        return refuse(MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), ui->cboPayMethod);
    if (!CheckCardFields(this, card, cardType, kCardFromSix, ui->cboCreditCardType, ui->edtEntPayCreditCardNo))
        return false;
    // Comes last, so a missing method or a card problem is reported before a zero amount. Each
    // refusal hands over the field it concerns.
    if (ui->edtPaymentAmount->Value() == 0)
        return refuse(QStringLiteral("The payment amount must not be zero."), QStringLiteral("Payment is zero"), ui->edtPaymentAmount);
    return true;
}

void TfrmEnterPayment::FillNewPaymentBuffer()
{
    NewPayResvNo = SelectedResvNo.trimmed();
    NewPayGuestNo = ui->edtGuestNumber->text().trimmed();
    // The empty sundry number and the reservation reference belong together: they mark the payment
    // as one for a reservation bill.
    NewPaySunBillNo.clear();
    NewPayAllocRef = kPayForResvBill;
    NewPayAmount = ui->edtPaymentAmount->Value();
    const QString card = cardNumber();
    // A payment without a card carries the text 0 instead of an empty number.
    NewPayCreditCardNo = card.isEmpty() ? QStringLiteral("0") : card;
    // Whatever stands in the security code box, the buffer gets an empty one.
    NewPayCCVNo.clear();
    NewPayCheckNo = ui->edtCheckNumber->text().trimmed();
    NewPayPayerName = ui->edtPayerName->text().trimmed();
    NewPayComments = ui->edtAuthCode->text().trimmed();
    NewPayCardExpDate = QDateTime(ui->dteExpDate->date(), QTime(0, 0));
    // Read while the box still says unallocated, even if the payment is to be allocated at once;
    // btnOkClick changes the box only after the insert.
    NewPayStatus = ui->edtPaymentStatus->text().trimmed();
    NewPayBankName = ui->edtBankName->text().trimmed();
    NewPayMethodId = methodId_;
    NewPayCardTypeId = SelectedCardTypeId;
    FillPaymentLineContext();
    NewPayDepositInd = ui->chkDeposit->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TfrmEnterPayment::btnOkClick()
{
    // OK is already disabled while viewing; this also covers a direct call, as the method is
    // public.
    if (viewMode_)
        return;
    // An amount the form cannot take is named here, before anything is checked or numbered.
    if (!AmountsReadable(this))
        return;
    if (!CheckClerk(ui->edtPayUserId))
        return;
    if (!ValidatePaymentEntry())
        return;
    // Filled only after every check has passed, so a refused entry leaves the NewPay globals
    // untouched by this form.
    FillNewPaymentBuffer();
    const bool allocate = allocOffered_ && ui->chkAllocatePayment->isChecked();
    CurBillNo = CurrentView == NavCreatePayment ? QString() : ui->edtBillNo->text().trimmed();
    // Reset before the insert, so that a failure left from an earlier write is not taken for one
    // of this payment.
    WriteFailed = false;
    if (allocate)
        InsertPaymentAllocated();
    else
        InsertPayment();
    if (!PaymentCreatedOk) {
        // Nothing was kept: the form stays open with what was typed.
        return;
    }
    ui->edtPaymentNumber->setText(SelectedPayNo);
    // Changes only what the form shows; the insert has already run.
    if (allocate)
        ui->edtPaymentStatus->setText(kPayAllocated);
    accept();
}

bool ApplyResvPayment()
{
    // The status picks the direction: an unallocated payment is allocated, an allocated one
    // unallocated. A refunded one gets a message, and an unknown status ends in false without any.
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
    // An allocated payment has to be unallocated first, so that no refunded payment still counts
    // towards a bill.
    if (SelectedPayStatus.trimmed() != kPayUnallocated) {
        MessageDlg(MsgPaymentMustBeUnallocated, mtInformation, mbOK);
        return false;
    }
    if (MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + MsgConfirmRefund, mtWarning,
                   mbYes | mbNo) != mrYes)
        return false;
    ExplorerActionUser();
    // UpdatePaymentStatus takes no arguments, so the new status must be in place before the call
    // and the failure flag reset, since the result is read from that flag.
    PayStatusUpdate = kPayRefund;
    WriteFailed = false;
    UpdatePaymentStatus();
    return !WriteFailed;
}
