/*
 * Creates a currency or changes an existing one, as ForexFormMode says; the mode is read here but
 * never set. FormShow clears the fields and, for a change, loads the currency selected in the list
 * form. Saving validates first, then copies the fields into the ForexRec globals, which have to be
 * filled before InsertCurrency or UpdateCurrency runs, as neither is given the values here.
 */
#include "CurrDetails.h"

#include "ui_CurrDetails.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "SetUpCurrency.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

TFormSlot<TfrmCurrDetails> frmCurrDetails("frmCurrDetails");

namespace {
const QString kRatePage = QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/");
const QColor kReadOnlyColour(0xF2, 0xEF, 0xE3);
} // namespace

TfrmCurrDetails::TfrmCurrDetails(QWidget* parent) : TSetupDialog(parent), ui(new Ui::TfrmCurrDetails)
{
    ui->setupUi(this);
    // Six decimals keep a small rate such as 0.006542 whole, and the digits are shown without
    // group separators.
    ui->edtForexExRate->SetDecimals(6);
    ui->edtForexExRate->SetGroups(false);
    // Without the filter the edit would keep its double clicks to itself and eventFilter would not
    // see them.
    ui->edtCurrWebSite->installEventFilter(this);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmCurrDetails::btnSaveClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmCurrDetails::btnCloseClick);
}

// Needs the complete Ui type to delete it, so it cannot be defaulted in the header.
TfrmCurrDetails::~TfrmCurrDetails()
{
}

bool TfrmCurrDetails::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the address opens it in the browser; only web addresses are opened.
    if (watched == ui->edtCurrWebSite && event->type() == QEvent::MouseButtonDblClick) {
        // fromUserInput completes a bare host name with the http scheme. Text that becomes another
        // scheme, such as a local file, fails the test below.
        const QUrl url = QUrl::fromUserInput(ui->edtCurrWebSite->text().trimmed());
        if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            QDesktopServices::openUrl(url);
        // The double click is used up even when no page was opened, so the edit does not also
        // select a word.
        return true;
    }
    return TSetupDialog::eventFilter(watched, event);
}

void TfrmCurrDetails::ClearFields()
{
    ui->edtForexName->clear();
    ui->edtForexSign->clear();
    // Zero is the rate ValidateCurrency refuses, so a cleared form cannot be saved before a rate
    // is entered.
    ui->edtForexExRate->SetValue(0);
    ui->radSignPostFix->setChecked(true);
}

void TfrmCurrDetails::FormShow()
{
    ClearFields();
    // Filled only when empty, so an address the user typed survives the next showing; ClearFields
    // leaves it alone too.
    if (ui->edtCurrWebSite->text().isEmpty())
        ui->edtCurrWebSite->setText(kRatePage);
    QPalette palette = ui->edtForexName->palette();
    if (ForexFormMode == QLatin1String("NewForex")) {
        ui->edtForexName->setReadOnly(false);
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    } else if (ForexFormMode == QLatin1String("ChangeForex")) {
        // Set before LoadCurrency, whose fetch takes no argument. Without the list form the id is
        // empty.
        SelectedForexId = frmSetUpCurrency ? frmSetUpCurrency->SelectedId() : QString();
        LoadCurrency();
        ui->edtForexName->setReadOnly(true); // the name is never changed
        palette.setColor(QPalette::Base, kReadOnlyColour);
    }
    ui->edtForexName->setPalette(palette);
    ui->edtForexName->setFocus();
}

// Reads the currency through the shared QNQuery and closes it afterwards. After a failed fetch or
// an empty result the fields stay as FormShow cleared them.
void TfrmCurrDetails::LoadCurrency()
{
    if (!FetchCurrency())
        return;
    TADOQuery& q = QnDataMod->QNQuery;
    if (!q.IsEmpty()) {
        ui->edtForexName->setText(q.FieldByName(QStringLiteral("ForexName")).AsString().trimmed());
        ui->edtForexSign->setText(q.FieldByName(QStringLiteral("ForexSign")).AsString().trimmed());
        ui->edtForexExRate->SetValue(q.FieldByName(QStringLiteral("ForexRate")).AsFloat());
        const QString pos = q.FieldByName(QStringLiteral("ForexPos")).AsString().trimmed();
        // Any other stored value leaves the postfix button that ClearFields checked.
        if (pos == QLatin1String("POS"))
            ui->radSignPostFix->setChecked(true);
        else if (pos == QLatin1String("PRE"))
            ui->radPrefixSign->setChecked(true);
    }
    q.Close();
}

bool TfrmCurrDetails::ValidateCurrency()
{
    // Returns false itself, so each check below can show its message, move the focus and leave in
    // one statement.
    auto refuse = [](const QString& text, QWidget* focus) {
        MessageDlg(text, mtError, mbOK);
        focus->setFocus();
        return false;
    };
    if (ui->edtForexName->text().trimmed().isEmpty())
        return refuse(MsgCurrencyNameRequired, ui->edtForexName);
    if (ui->edtForexSign->text().trimmed().isEmpty())
        return refuse(MsgCurrencyCodeRequired, ui->edtForexSign);
    if (ui->edtForexExRate->Value() == 0)
        return refuse(MsgCurrencyRateRequired, ui->edtForexExRate);
    // Only a new currency is checked for its name: in a change the name is read-only and would
    // find its own record. NewForexName must be set before the call, and CurrencyExists holds the
    // answer.
    if (ForexFormMode == QLatin1String("NewForex")) {
        NewForexName = ui->edtForexName->text().trimmed();
        CheckCurrencyExists();
        if (CurrencyExists)
            return refuse(MsgCurrencyExists, ui->edtForexName);
    }
    return true;
}

void TfrmCurrDetails::btnSaveClick()
{
    SaveByMode(
        ForexFormMode, QStringLiteral("NewForex"), QStringLiteral("ChangeForex"),
        [this] {
            // Stops before the globals are filled, so a refused save leaves them as they were.
            if (!ValidateCurrency())
                return false;
            ForexRecName = ui->edtForexName->text().trimmed();
            ForexRecSign = ui->edtForexSign->text().trimmed();
            // The same two codes that LoadCurrency turns back into the buttons.
            ForexRecPos = ui->radSignPostFix->isChecked() ? QStringLiteral("POS") : QStringLiteral("PRE");
            ForexRecRate = ui->edtForexExRate->Value();
            return true;
        },
        InsertCurrency, UpdateCurrency,
        [this] {
            ClearFields();
            ui->edtForexName->setFocus();
        },
        [this] { ClearFields(); });
}

void TfrmCurrDetails::btnCloseClick()
{
    close();
}
