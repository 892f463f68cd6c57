/*
 * Shows and edits how a reservation is paid, and holds the field checks and card reset that work
 * on a bundle of control pointers instead of on the dialog itself. Each show sets defaults, loads
 * the stored row over them and then enables or disables the fields. That order matters, because
 * the load sets the flag the last step tests. OK checks the fields, copies them into globals and
 * starts the save, which reports a failure through WriteFailed.
 */
#include "PayMethod.h"
#include "ui_PayMethod.h"

#include "CardCipher.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataSet.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StoredCardEdit.h"
#include "DeskClock.h"

#include <QEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QShowEvent>

TFormSlot<TfrmPaymentMethod> frmPaymentMethod("frmPaymentMethod");

namespace {

// Expiry starts two years ahead.
constexpr int kExpiryDays = 730;

} // namespace

// The checks run in the order payment method, card, currency and stop at the first failure, so the
// clerk gets one message at a time. A missing currency name counts only while the foreign-currency
// box is ticked.
bool ValidatePayDetails(QWidget* form, const TPayDetailsControls& c)
{
    const QString card = c.CardNo->text().trimmed();
    const bool cardType = !c.CardType->text().trimmed().isEmpty();
    if (c.PayMethod->text().trimmed().isEmpty())
        return RefuseField(form, MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), c.PayMethodList);
    if (!CheckCardFields(form, card, cardType, kCardFromTwo, c.CardTypeList, c.CardNo))
        return false;
    if (c.Forex->isChecked() && c.ForexName->text().trimmed().isEmpty())
        return RefuseField(form, MsgForexCurrencyMissing, QStringLiteral("Curency check"), c.ForexList);
    return true;
}

// Two empty strings drop both the number shown and the stored one behind it. Index -1 leaves the
// list without a selection, so it does not go on showing a type the text box no longer holds.
void ResetPayDetailsCard(const TPayDetailsControls& c)
{
    c.Card->Show(QString(), QString());
    c.Ccv->setText(QStringLiteral("0"));
    c.CardType->clear();
    c.CardTypeList->setCurrentIndex(-1);
}

TfrmPaymentMethod::TfrmPaymentMethod(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmPaymentMethod)
{
    ui->setupUi(this);
    // The pattern also matches an empty box, so the code can be deleted and retyped; anything but
    // digits is refused as it is typed.
    ui->edtCCV->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    card_ = new TStoredCardEdit(ui->edtCreditCardNo);
    // The card number's digits all in view (19 at most), and a payer's name of thirty letters.
    ui->edtCreditCardNo->setMinimumWidth(ui->edtCreditCardNo->fontMetrics().horizontalAdvance(QString(19, QLatin1Char('0'))) + 12);
    ui->edtPayerName->setMinimumWidth(ui->edtPayerName->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))) + 12);
    ui->edtForexRate->SetDecimals(6);
    // A card number left empty reads as the cleared value.
    connect(ui->edtCreditCardNo, &QLineEdit::editingFinished, this, [this] {
        if (ui->edtCreditCardNo->text().trimmed().isEmpty())
            ui->edtCreditCardNo->setText(QStringLiteral("0"));
    });
    // The activated signal comes only from a pick by the user, not from an index set in code, so
    // filling the lists does not overwrite the text loaded from the reservation.
    connect(ui->cboPayMethod, qOverload<int>(&QComboBox::activated), this,
            [this] { ui->edtPayMethod->setText(ui->cboPayMethod->currentText()); });
    connect(ui->cboCardType, qOverload<int>(&QComboBox::activated), this,
            [this] { ui->edtCardType->setText(ui->cboCardType->currentText()); });
    connect(ui->cboForex, qOverload<int>(&QComboBox::activated), this, &TfrmPaymentMethod::cboForexSelect);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmPaymentMethod::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmPaymentMethod::btnResetClick);
    // An empty currency list cannot be picked from: opening it says what is missing.
    ui->cboForex->installEventFilter(this);
}

// The slot is emptied only while it still points to this dialog; destroying another instance must
// not drop the current one.
TfrmPaymentMethod::~TfrmPaymentMethod()
{
    if (frmPaymentMethod == this)
        frmPaymentMethod = nullptr;
}

bool TfrmPaymentMethod::ShowsForeignAmounts() const
{
    return ui->chkForex->isChecked();
}

void TfrmPaymentMethod::hideEvent(QHideEvent* event)
{
    for (QComboBox* list : {ui->cboPayMethod, ui->cboCardType, ui->cboForex})
        list->hidePopup();
    QDialog::hideEvent(event);
}

// Returning true swallows the mouse press, so the empty list does not open behind the message. A
// disabled or filled list gets the normal handling.
bool TfrmPaymentMethod::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->cboForex && ui->cboForex->isEnabled() && ui->cboForex->count() == 0
        && event->type() == QEvent::MouseButtonPress) {
        MessageDlg(MsgForexNotSetUp, mtInformation, mbOK);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Keeps the number and its display together. The save takes ForexRate, not the field's text, so a
// rate of 18.12345678 is passed on whole although the field has six decimals.
void TfrmPaymentMethod::setRate(double rate)
{
    ForexRate = rate;
    ui->edtForexRate->SetValue(rate);
}

// Everything is reset before the load because LoadReservationPayment returns early when the read
// fails or finds no row, and the fields then keep these defaults.
void TfrmPaymentMethod::FormShow()
{
    for (QLineEdit* e : {ui->edtPayMethod, ui->edtCardType, ui->edtPayerName, ui->edtBankName, ui->edtComments, ui->edtForexName})
        e->clear();
    card_->Show(QString(), QString());
    ui->edtCCV->setText(QStringLiteral("0"));
    ui->chkForex->setChecked(false);
    setRate(0);
    SelectedForexId.clear();
    ui->edtResvNumber->setText(PayMethodResvNo);
    ui->edtResvDate->setText(PayMethodResvDate);
    ui->edtGuestName->setText(PayMethodGuestName);
    // The guest stands as payer until a stored row is found; that row's payer name replaces it
    // even when empty.
    ui->edtPayerName->setText(PayMethodGuestName);
    // Kept when the stored expiry is null. The step is in days: 1 March 2025 gives 1 March 2027,
    // but 1 March 2023 gives 28 February 2025, as a leap day lies between.
    ui->dteExpDate->setDate(DeskToday().addDays(kExpiryDays));
    BindPayMethodLookups();
    LoadReservationPayment();
    // The editor's status counts only when the editor opened the dialog, not a hidden one's leftover.
    const QWidget* editor = FindFormOrNull(QStringLiteral("frmNewReservation"));
    const QString status = editor && editor->isVisible()
                               ? FormComboText(QStringLiteral("frmNewReservation"), QStringLiteral("cboResStatus")).trimmed()
                               : QString();
    // An unreadable card locks the fields in every view. A cancelled or checked-out status locks
    // them too, except while a bill is being created.
    if (cardUnreadable_ || (CurrentView != NavCreateBill && (status == StatusCancelled || status == StatusCheckedOut)))
        LockPaymentFields();
    else
        UnlockPaymentFields();
}

void TfrmPaymentMethod::LoadReservationPayment()
{
    // Cleared before the read, so that a failed read does not leave the lock of the reservation
    // shown before.
    cardUnreadable_ = false;
    if (!FetchReservationPayment())
        return;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    const bool found = q.RecordCount() > 0;
    QString storedCard;
    if (found) {
        auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        ui->edtPayMethod->setText(text("PayMethodDesc"));
        ui->edtPayerName->setText(text("ResvPayerName"));
        storedCard = text("ResvCreditCardNo");
        ui->edtBankName->setText(text("ResvBankName"));
        ui->edtComments->setText(text("ResvPayComments"));
        const TField expiry = q.FieldByName(QStringLiteral("ResvExpDate"));
        if (!expiry.IsNull())
            ui->dteExpDate->setDate(expiry.AsDate());
        setRate(q.FieldByName(QStringLiteral("ResvCurrencyRate")).AsFloat());
        const QString indicator = text("ResvCurrInd");
        // Any other value, an empty one included, leaves the box as FormShow set it: unticked.
        if (indicator == QLatin1String("Y") || indicator == QLatin1String("N"))
            ui->chkForex->setChecked(indicator == QLatin1String("Y"));
        SelectedForexId = text("ResvCurrencyIdFK");
        SelectedCardTypeId = text("ResvCardTypeIdFK");
    }
    q.Close();
    if (!found)
        return;
    // The security code is never stored: its box keeps the cleared value.
    // Masked; left as shown, the stored number is kept as it is.
    bool readable = true;
    const QString card = CardNumberFromStorage(storedCard, &readable);
    cardUnreadable_ = !readable;
    card_->Show(card.isEmpty() ? QString() : MaskCardNumber(card), storedCard);
    // The reservation row holds only the card type's id, so the description is read separately. An
    // id without a match leaves the box empty.
    if (FetchCardTypeDesc()) {
        TCustomADODataSet& cards = QnDataMod->CreditCardQuery;
        ui->edtCardType->setText(cards.RecordCount() > 0 ? cards.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed() : QString());
        cards.Close();
    }
    // Only the currency's name is taken here. The rate stays the one stored with the reservation,
    // while a new pick in cboForexSelect takes the currency's own rate.
    ReadCurrency();
    ui->edtForexName->setText(CurForexName);
}

// The currency controls are not in this list and stay as they are. Since btnOk is, a change made
// to them while locked is not saved from here. The list's type is spelled out because the widgets
// are of different classes.
void TfrmPaymentMethod::setPaymentFieldsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtPayMethod, ui->cboPayMethod, ui->edtBankName, ui->edtCardType,
                                                      ui->cboCardType, ui->dteExpDate, ui->edtCreditCardNo, ui->edtCCV,
                                                      ui->edtPayerName, ui->edtComments, ui->btnReset, ui->btnOk})
        w->setEnabled(on);
}

void TfrmPaymentMethod::LockPaymentFields()
{
    setPaymentFieldsEnabled(false);
}

void TfrmPaymentMethod::UnlockPaymentFields()
{
    setPaymentFieldsEnabled(true);
}

// A pick replaces id, name and rate together. An entry without a key changes none of them, so the
// earlier currency stays selected.
void TfrmPaymentMethod::cboForexSelect(int)
{
    const QString key = ui->cboForex->currentData().toString();
    if (key.isEmpty()) {
        MessageDlg(MsgForexNotSetUp, mtInformation, mbOK);
        return;
    }
    SelectedForexId = key;
    ReadCurrency();
    ui->edtForexName->setText(CurForexName);
    setRate(CurForexRate);
}

// The values must follow the member order of TPayDetailsControls. Several members share a type, so
// two swapped line edits would still compile.
TPayDetailsControls TfrmPaymentMethod::controls() const
{
    return {ui->edtPayMethod, ui->cboPayMethod, ui->edtCardType, ui->cboCardType, ui->edtCreditCardNo, card_, ui->edtCCV,
            ui->chkForex, ui->edtForexName, ui->cboForex};
}

void TfrmPaymentMethod::btnResetClick()
{
    ResetPayDetailsCard(controls());
}

bool TfrmPaymentMethod::ValidatePaymentDetails()
{
    return ValidatePayDetails(this, controls());
}

void TfrmPaymentMethod::btnOkClick()
{
    if (!ValidatePaymentDetails())
        return;
    // The save takes no arguments, so these globals must be filled before it is called.
    PayMethodSelDesc = ui->edtPayMethod->text().trimmed();
    CardTypeSelDesc = ui->edtCardType->text().trimmed();
    PayMethodCurrGuid = SelectedForexId;
    PayMethodCurrRate = ForexRate;
    PayMethodCurrInd = ui->chkForex->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    // A card type cleared by the clerk stores no card, as a reset does.
    PayMethodCardStored = card_->Kept() && !CardTypeSelDesc.isEmpty() ? card_->Stored() : QString();
    // Cleared just before the save, or a failure left from an earlier write would keep the dialog
    // open after a good one.
    WriteFailed = false;
    UpdateReservationPayMethod();
    PayMethodCardStored.clear();
    // A refused or failed save keeps what was typed.
    if (WriteFailed)
        return;
    accept();
}
