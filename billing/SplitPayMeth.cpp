/*
 * Loads the stored payment details of the selected split invoice and lets the clerk change them in
 * a dialog. LoadSplitBillPaymentMethod reads the bill row into a TSplitPayDetails and, when there
 * is a row, into the shared SplitPay... buffer. FormShow empties the widgets and that buffer,
 * calls the loader, fills the widgets and locks them for a paid or cancelled bill. Picks from the
 * lists go straight into the buffer; btnOkClick validates, copies the other fields there and calls
 * UpdateSplitBillPayMethod.
 */
#include "SplitPayMeth.h"
#include "ui_SplitPayMeth.h"

#include "BillHeaders.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "PayMethod.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StoredCardEdit.h"
#include "TLGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

TFormSlot<TfrmSplitPayMeth> frmSplitPayMeth("frmSplitPayMeth");

// Returns Found = false when the fetch fails or gives no row. The SplitPay... buffer is then left
// as it was, so a caller that needs it empty clears it first, as FormShow does.
TSplitPayDetails LoadSplitBillPaymentMethod()
{
    TSplitPayDetails d;
    // Cleared before the fetch, so that an early return does not leave the ids of another bill
    // selected.
    SelectedCardTypeId.clear();
    SelectedForexId.clear();
    if (!FetchSplitBillPayMethod())
        return d;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    if (!q.Eof()) {
        auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        d.Found = true;
        d.MethodId = text("BillPayMethodFK");
        d.MethodDesc = text("PayMethodDesc");
        d.CardTypeId = text("BillPayCardTypeFK");
        d.PayerName = text("BillPayerName");
        d.StoredCard = text("BillCreditCardNo");
        // Both forms of the number are handed back: the masked one to show, the stored one to
        // write back when the clerk leaves the card alone.
        d.CardMasked = MaskedCardFromStorage(d.StoredCard);
        d.BankName = text("BillBankName");
        d.Comments = text("BillPayComments");
        d.Expiry = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime().date();
        // An expiry of 31 March 2027 gives "03/2027"; an invalid date gives an empty text.
        d.ExpiryText = d.Expiry.isValid() ? d.Expiry.toString(QStringLiteral("MM/yyyy")) : QString();
        d.CurrRate = q.FieldByName(QStringLiteral("BillCurrRate")).AsFloat();
        // This column holds the "Y" or "N" that FormShow turns into the foreign currency tick.
        d.CurrInd = text("BillCCNo1");
        d.ForexId = text("BillCurrIdFK");
    }
    q.Close();
    if (!d.Found)
        return d;
    SplitPayMethod = d.MethodId;
    SplitPayCardType = d.CardTypeId;
    SplitPayComments = d.Comments;
    SplitPayCurrRate = d.CurrRate;
    SplitPayCurrId = d.ForexId;
    SelectedCardTypeId = d.CardTypeId;
    SelectedForexId = d.ForexId;
    // The description is looked up by SelectedCardTypeId, which is why the id is set above. A card
    // type without a row leaves the description empty.
    if (!SelectedCardTypeId.isEmpty() && FetchCardTypeDesc()) {
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        d.CardTypeDesc = c.Eof() ? QString() : c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed();
        c.Close();
    }
    return d;
}

TfrmSplitPayMeth::TfrmSplitPayMeth(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmSplitPayMeth>())
{
    ui->setupUi(this);
    card_ = new TStoredCardEdit(ui->edtCreditCardNo);
    // The masked number shown is kept apart from what is typed: only digits can be typed.
    ui->edtCCV->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->edtCCV));
    // A payer's name of thirty letters in view.
    ui->edtPayerName->setMinimumWidth(ui->edtPayerName->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))) + 12);
    // Exchange rates need more places than money: 0.008912 would show as 0.01 with two.
    ui->edtForexRate->SetDecimals(6);

    // The activated signal comes from a choice by the user, not from filling the list in code, so
    // binding the lists does not overwrite the id in the buffer. The edit shows the text,
    // SplitPayMethod keeps the key.
    connect(ui->cboPayMethod, qOverload<int>(&QComboBox::activated), this, [this] {
        SplitPayMethod.clear();
        ui->edtPayMethod->setText(ui->cboPayMethod->currentText());
        SplitPayMethod = ui->cboPayMethod->currentData().toString().trimmed();
    });
    connect(ui->cboCardType, qOverload<int>(&QComboBox::activated), this, [this] {
        SplitPayCardType.clear();
        ui->edtCardType->setText(ui->cboCardType->currentText());
        SplitPayCardType = ui->cboCardType->currentData().toString().trimmed();
    });
    connect(ui->cboForex, qOverload<int>(&QComboBox::activated), this, &TfrmSplitPayMeth::cboForexClick);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmSplitPayMeth::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmSplitPayMeth::btnResetClick);
}

TfrmSplitPayMeth::~TfrmSplitPayMeth() = default;

// The form can be shown again for another bill, so everything is emptied before loading. A bill
// without stored details then opens with these defaults.
void TfrmSplitPayMeth::FormShow()
{
    // ClearSplitPayMethodForm
    for (QLineEdit* e : {ui->edtPayMethod, ui->edtCardType, ui->edtPayerName, ui->edtBankName, ui->edtComments, ui->edtForexName})
        e->clear();
    card_->Show(QString(), QString());
    ui->edtCCV->setText(QStringLiteral("0"));
    ui->chkForex->setChecked(false);
    ui->edtForexRate->SetValue(0);
    SplitPayMethod.clear();
    SplitPayCardType.clear();
    SplitPayCurrId.clear();
    SplitPayCurrRate = 0;
    // 730 days is two years of 365 days; it stands unless the bill has a valid expiry of its own.
    ui->dteExpDate->setDate(DeskToday().addDays(730));
    BindPayMethodLookups(objectName());
    const TSplitPayDetails d = LoadSplitBillPaymentMethod();
    if (d.Found) {
        ui->edtPayMethod->setText(d.MethodDesc);
        ui->edtPayerName->setText(d.PayerName);
        // Shown masked; left as it is, the stored number is kept.
        card_->Show(d.CardMasked, d.StoredCard);
        ui->edtBankName->setText(d.BankName);
        ui->edtComments->setText(d.Comments);
        if (d.Expiry.isValid())
            ui->dteExpDate->setDate(d.Expiry);
        // The rate stored with the bill is shown, not the currency's present one; ReadCurrency
        // below supplies just the name.
        ui->edtForexRate->SetValue(d.CurrRate);
        if (d.CurrInd == QLatin1String("Y") || d.CurrInd == QLatin1String("N"))
            ui->chkForex->setChecked(d.CurrInd == QLatin1String("Y"));
        ui->edtCardType->setText(d.CardTypeDesc);
        if (!SelectedForexId.isEmpty()) {
            ReadCurrency();
            ui->edtForexName->setText(CurForexName);
        }
    }
    // Done last, when the widgets are filled. With OK disabled a paid or cancelled bill can be
    // looked at and left through Cancel.
    setLocked(SplitBillStatusText == StatusCancelled || SplitBillStatusText == StatusPaid);
}

void TfrmSplitPayMeth::setLocked(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cboPayMethod, ui->edtBankName, ui->cboCardType, ui->dteExpDate, ui->edtCreditCardNo, ui->edtCCV, ui->edtPayerName,
                                                      ui->edtComments, ui->btnOk, ui->btnReset})
        w->setEnabled(!locked);
}

// Unlike FormShow, picking a currency replaces the rate shown with the one ReadCurrency delivers.
void TfrmSplitPayMeth::cboForexClick()
{
    SplitPayCurrId.clear();
    const QString key = ui->cboForex->currentData().toString().trimmed();
    if (key.isEmpty()) {
        MessageDlg(MsgForexNotSetUp, mtInformation, mbOK);
        return;
    }
    SplitPayCurrId = key;
    // Must be set before ReadCurrency, which reads the currency selected here.
    SelectedForexId = key;
    ReadCurrency();
    ui->edtForexName->setText(CurForexName);
    ui->edtForexRate->SetValue(CurForexRate);
}

// One list of widgets serves both reset and validation. The values are matched to the struct's
// fields by position, so their order must follow its declaration.
TPayDetailsControls TfrmSplitPayMeth::controls() const
{
    return {ui->edtPayMethod, ui->cboPayMethod, ui->edtCardType, ui->cboCardType, ui->edtCreditCardNo, card_, ui->edtCCV,
            ui->chkForex, ui->edtForexName, ui->cboForex};
}

void TfrmSplitPayMeth::btnResetClick()
{
    ResetPayDetailsCard(controls());
}

bool TfrmSplitPayMeth::ValidateSplitPayMethod()
{
    return ValidatePayDetails(this, controls());
}

void TfrmSplitPayMeth::btnOkClick()
{
    if (!AmountsReadable(this) || !ValidateSplitPayMethod())
        return;
    // StoreSplitPayMethod
    SplitPayPayerName = ui->edtPayerName->text().trimmed();
    // Exactly one source is used: a kept card passes on its stored form and an empty typed number,
    // a newly typed one passes on the number and an empty stored form. The masked text is thus
    // never written as a number.
    const bool kept = card_->Kept();
    SplitPayCardNo = kept ? QString() : ui->edtCreditCardNo->text().trimmed();
    SplitPayCardStored = kept ? card_->Stored() : QString();
    SplitPayBankName = ui->edtBankName->text().trimmed();
    SplitPayComments = ui->edtComments->text().trimmed();
    SplitPayCardExpDate = QDateTime(ui->dteExpDate->date(), QTime(0, 0));
    SplitPayCurrRate = ui->edtForexRate->Value();
    SplitPayCurrInd = ui->chkForex->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (ui->edtCardType->text().trimmed().isEmpty()) {
        // A payment without a card type stores no card.
        SplitPayCardType.clear();
        SplitPayCardNo.clear();
        SplitPayCardStored.clear();
    }
    WriteFailed = false;
    UpdateSplitBillPayMethod();
    // The stored card number is needed just for the write and is not left in the shared buffer.
    SplitPayCardStored.clear();
    accept();
}
