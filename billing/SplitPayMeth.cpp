#include "SplitPayMeth.h"

#include "BillForms.h"
#include "BillHeaders.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StoredCardEdit.h"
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

TFormSlot<TfrmSplitPayMeth> frmSplitPayMeth("frmSplitPayMeth");

using namespace BillForms;

namespace {

const QString kForexNotSetUp =
    QStringLiteral("The foreign currencies are not setup.\rUse the Currency option in Configure Quendles to set them up.");

} // namespace

TSplitPayDetails LoadSplitBillPaymentMethod()
{
    TSplitPayDetails d;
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
        d.CardMasked = MaskedCardFromStorage(d.StoredCard);
        d.BankName = text("BillBankName");
        d.Comments = text("BillPayComments");
        d.Expiry = q.FieldByName(QStringLiteral("BillPayCardExpDate")).AsDateTime().date();
        d.ExpiryText = d.Expiry.isValid() ? d.Expiry.toString(QStringLiteral("MM/yyyy")) : QString();
        d.CurrRate = q.FieldByName(QStringLiteral("BillCurrRate")).AsFloat();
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
    if (!SelectedCardTypeId.isEmpty() && FetchCardTypeDesc()) {
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        d.CardTypeDesc = c.Eof() ? QString() : c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed();
        c.Close();
    }
    return d;
}

TfrmSplitPayMeth::TfrmSplitPayMeth(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmSplitPayMeth"));
    setWindowTitle(QStringLiteral("Payment Method"));
    auto* box = new QGroupBox(QStringLiteral("Payment Method "), this);
    auto* g = new QGridLayout(box);
    auto edit = [&](const char* name, int maxLength, bool readOnly = false) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        return e;
    };
    auto list = [&](const char* name) {
        auto* c = new QComboBox(box);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    edtPayMethod = edit("edtPayMethod", 0, true);
    cboPayMethod = list("cboPayMethod");
    edtBankName = edit("edtBankName", 30);
    edtCardType = edit("edtCardType", 0, true);
    cboCardType = list("cboCardType");
    edtCreditCardNo = edit("edtCreditCardNo", 25);
    card_ = new TStoredCardEdit(edtCreditCardNo);
    edtCCV = edit("edtCCV", 4);
    // The masked number shown is kept apart from what is typed: only digits can be typed.
    edtCCV->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCCV));
    dteExpDate = new QDateEdit(box);
    dteExpDate->setObjectName(QStringLiteral("dteExpDate"));
    dteExpDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    edtPayerName = edit("edtPayerName", 60);
    // A payer's name of thirty letters in view.
    edtPayerName->setMinimumWidth(edtPayerName->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))) + 12);
    edtComments = edit("edtComments", 30);
    chkForex = new QCheckBox(QStringLiteral("Show Amounts in Foreign Currency"), box);
    chkForex->setObjectName(QStringLiteral("chkForex"));
    edtForexName = edit("edtForexName", 0, true);
    cboForex = list("cboForex");
    edtForexRate = new TMoneyEdit(box);
    edtForexRate->setObjectName(QStringLiteral("edtForexRate"));
    edtForexRate->SetDecimals(6);
    edtForexRate->setReadOnly(true);
    int row = 0;
    auto add = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(new QLabel(caption, box), row, 0);
        g->addWidget(a, row, 1);
        if (b)
            g->addWidget(b, row, 2);
        ++row;
    };
    add(QStringLiteral("* Payment Method:"), edtPayMethod, cboPayMethod);
    add(QStringLiteral("Bank Name:"), edtBankName);
    add(QStringLiteral("Card Type:"), edtCardType, cboCardType);
    add(QStringLiteral("Card Number:"), edtCreditCardNo);
    add(QStringLiteral("CCV:"), edtCCV);
    add(QStringLiteral("Expiry Date:"), dteExpDate);
    add(QStringLiteral("Payer's Name:"), edtPayerName);
    add(QStringLiteral("Comments: "), edtComments);
    g->addWidget(chkForex, row++, 0, 1, 3);
    add(QStringLiteral("Currency:"), edtForexName, cboForex);
    add(QStringLiteral("Rate: "), edtForexRate);

    btnOk = Button(this, "btnOk", QStringLiteral("&OK"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel"));
    btnReset = Button(this, "btnReset", QStringLiteral("&Reset"));
    btnReset->setToolTip(QStringLiteral("Clear credit card details"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReset);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    TabChain({btnReset, btnOk, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    NoDefaultButtons(this);

    connect(cboPayMethod, qOverload<int>(&QComboBox::activated), this, [this] {
        SplitPayMethod.clear();
        edtPayMethod->setText(cboPayMethod->currentText());
        SplitPayMethod = cboPayMethod->currentData().toString().trimmed();
    });
    connect(cboCardType, qOverload<int>(&QComboBox::activated), this, [this] {
        SplitPayCardType.clear();
        edtCardType->setText(cboCardType->currentText());
        SplitPayCardType = cboCardType->currentData().toString().trimmed();
    });
    connect(cboForex, qOverload<int>(&QComboBox::activated), this, &TfrmSplitPayMeth::cboForexClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSplitPayMeth::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnReset, &QPushButton::clicked, this, &TfrmSplitPayMeth::btnResetClick);
}

void TfrmSplitPayMeth::FormShow()
{
    // ClearSplitPayMethodForm
    for (QLineEdit* e : {edtPayMethod, edtCardType, edtPayerName, edtBankName, edtComments, edtForexName})
        e->clear();
    card_->Show(QString(), QString());
    edtCCV->setText(QStringLiteral("0"));
    chkForex->setChecked(false);
    edtForexRate->SetValue(0);
    SplitPayMethod.clear();
    SplitPayCardType.clear();
    SplitPayCurrId.clear();
    SplitPayCurrRate = 0;
    dteExpDate->setDate(QDate::currentDate().addDays(730));
    BindPayMethodLookups(objectName());
    const TSplitPayDetails d = LoadSplitBillPaymentMethod();
    if (d.Found) {
        edtPayMethod->setText(d.MethodDesc);
        edtPayerName->setText(d.PayerName);
        // Shown masked; left as it is, the stored number is kept.
        card_->Show(d.CardMasked, d.StoredCard);
        edtBankName->setText(d.BankName);
        edtComments->setText(d.Comments);
        if (d.Expiry.isValid())
            dteExpDate->setDate(d.Expiry);
        edtForexRate->SetValue(d.CurrRate);
        if (d.CurrInd == QLatin1String("Y") || d.CurrInd == QLatin1String("N"))
            chkForex->setChecked(d.CurrInd == QLatin1String("Y"));
        edtCardType->setText(d.CardTypeDesc);
        if (!SelectedForexId.isEmpty()) {
            ReadCurrency();
            edtForexName->setText(CurForexName);
        }
    }
    setLocked(SplitBillStatusText == StatusCancelled || SplitBillStatusText == StatusPaid);
}

void TfrmSplitPayMeth::setLocked(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cboPayMethod, edtBankName, cboCardType, dteExpDate, edtCreditCardNo, edtCCV, edtPayerName,
                                                      edtComments, btnOk, btnReset})
        w->setEnabled(!locked);
}

void TfrmSplitPayMeth::cboForexClick()
{
    SplitPayCurrId.clear();
    const QString key = cboForex->currentData().toString().trimmed();
    if (key.isEmpty()) {
        MessageDlg(kForexNotSetUp, mtInformation, mbOK);
        return;
    }
    SplitPayCurrId = key;
    SelectedForexId = key;
    ReadCurrency();
    edtForexName->setText(CurForexName);
    edtForexRate->SetValue(CurForexRate);
}

void TfrmSplitPayMeth::btnResetClick()
{
    card_->Show(QString(), QString());
    edtCCV->setText(QStringLiteral("0"));
    edtCardType->clear();
    cboCardType->setCurrentIndex(-1);
}

bool TfrmSplitPayMeth::ValidateSplitPayMethod()
{
    const QString card = edtCreditCardNo->text().trimmed();
    const bool cardType = !edtCardType->text().trimmed().isEmpty();
    const auto refuse = [this](const QString& text, const QString& caption, QWidget* field) {
        return RefuseField(this, text, caption, field);
    };
    if (edtPayMethod->text().trimmed().isEmpty())
        return refuse(MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), cboPayMethod);
    if (card.size() >= 2 && !cardType)
        return refuse(MsgCardTypeMissing, QStringLiteral("Select a Credit Card Type"), cboCardType);
    if (cardType && card.size() < 15)
        return refuse(MsgCardNumberCheck, QStringLiteral("Credit Card Number check"), edtCreditCardNo);
    if (chkForex->isChecked() && edtForexName->text().trimmed().isEmpty())
        return refuse(MsgForexCurrencyMissing, QStringLiteral("Curency check"), cboForex);
    return true;
}

void TfrmSplitPayMeth::btnOkClick()
{
    if (!AmountsReadable(this) || !ValidateSplitPayMethod())
        return;
    // StoreSplitPayMethod
    SplitPayPayerName = edtPayerName->text().trimmed();
    const bool kept = card_->Kept();
    SplitPayCardNo = kept ? QString() : edtCreditCardNo->text().trimmed();
    SplitPayCardStored = kept ? card_->Stored() : QString();
    SplitPayBankName = edtBankName->text().trimmed();
    SplitPayComments = edtComments->text().trimmed();
    SplitPayCardExpDate = QDateTime(dteExpDate->date(), QTime(0, 0));
    SplitPayCurrRate = edtForexRate->Value();
    SplitPayCurrInd = chkForex->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (edtCardType->text().trimmed().isEmpty()) {
        // A payment without a card type stores no card.
        SplitPayCardType.clear();
        SplitPayCardNo.clear();
        SplitPayCardStored.clear();
    }
    WriteFailed = false;
    UpdateSplitBillPayMethod();
    SplitPayCardStored.clear();
    accept();
}
