/*
 * Runs the quotation dialog, from the client's details through priced accommodation and service
 * lines to totals in a foreign currency. FormShow clears the form and then either prepares an
 * empty quotation or loads the selected one, depending on QuoteFormMode; a first successful save
 * turns the one mode into the other. Data passes to the database routines through shared variables
 * (QuoteRec..., QuoteLineRec..., Selected..., Cur...), so each handler fills these before calling
 * the routine. A line goes through validate, build and addLine, and addLine then reloads the grid,
 * its footers and the currency totals. Only a quotation whose status is kQuoteOpen can be edited.
 */
#include "Quote.h"
#include "DocumentText.h"
#include "ui_Quote.h"

#include "Canvas.h"
#include "ClosedQuotes.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "QuotePrint.h"
#include "RecordReaders.h"
#include "QuoteStatus.h"
#include "Quotes.h"
#include "Regional.h"
#include "TextLimit.h"
#include "DeskClock.h"

#include <QEvent>
#include <QMenu>
#include <QShowEvent>

// The form on show, if there is one. The destructor empties the slot again, so other code can test
// it before use.
TFormSlot<TfrmQuote> frmQuote("frmQuote");

namespace {

// The two values of QuoteFormMode that this form acts on. With another value FormShow loads no
// quotation and btnSaveQuoteClientClick stores nothing.
const QString kNewQuote = QStringLiteral("NewQuote");
const QString kViewQuote = QStringLiteral("ViewQuote");

// The result is false in every case, so a check can show its message, move the focus and fail in
// one statement: return refuse(...).
bool refuse(const QString& text, QWidget* focus = nullptr)
{
    MessageDlg(text, mtError, mbOK);
    if (focus)
        focus->setFocus();
    return false;
}

// A look-up list read afresh; a failure leaves it empty.
void reopenList(TCustomADODataSet& list, const QString& what)
{
    // The database error ends here, so the caller carries on with the form and sets its combo box
    // on an empty list.
    try {
        list.Close();
        list.Open();
    } catch (const EDatabaseError& e) {
        list.Close();
        MessageDlg(what + QStringLiteral("No DB connection or an error has occurred: ") + e.Message, mtError, mbOK);
    }
}

} // namespace

// Sets up what stays the same for the life of the form: number formats, list sources, the pop-up
// menu and the signals. The lists are only attached here; their rows are read later by OpenTaxList
// and LoadQuoteCurrencyList.
TfrmQuote::TfrmQuote(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmQuote)
{
    ui->setupUi(this);
    ui->dteValidUntil->setDisplayFormat(RegionalShortDateFormat()); // as every other date shows
    TabChain({ui->edtQuoteAdultRackRate, ui->edtQuoteChildRackRate, ui->cboQuoteAdultChild, ui->edtQuoteAdultStoRate,
              ui->edtQuoteChildSTORate, ui->edtQuoteRoomsQty});
    LimitTextLength(ui->memQuoteNotes, 500); // the notes column's width
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    for (TMoneyEdit* e : {ui->edtQuoteAdultRackRate, ui->edtQuoteChildRackRate, ui->edtQuoteAdultStoRate, ui->edtQuoteChildSTORate,
                          ui->edtQuoteTaxPerc, ui->edtQuoteServicePrice, ui->edtForexQuoteTotTax, ui->edtForexQuoteTot})
        e->SetDecimals(2);
    // Exchange rates need more places than money because whole totals are multiplied by them. At
    // 0.054321 a total of 1000 gives 54.32; a rate cut to 0.05 would give 50.00.
    ui->edtQuoteForexRate->SetDecimals(6);
    ui->edtForexQuoteRates->SetDecimals(6);
    ui->cboQuoteTaxID->SetListSource(&QnDataMod->TaxDataSource);
    // The key field is what KeyValue() returns. cboQuoteTaxIDClick passes it on as CurTaxKeyId to
    // look up the percentage.
    ui->cboQuoteTaxID->SetKeyField(QStringLiteral("TaxKeyID"));
    ui->cboQuoteTaxID->SetListField(QStringLiteral("TaxKeyID;TaxPerc"));
    ui->cboQuoteForex->SetListSource(&QnDataMod->ADOCurrencyDataSource);
    ui->cboQuoteForex->SetKeyField(QStringLiteral("ForexId"));
    ui->cboQuoteForex->SetListField(QStringLiteral("ForexName"));
    for (TDataGrid* g : {ui->grdQuoteRates, ui->grdQuoteRooms, ui->grdserviceQuote, ui->grdQuoteLines})
        g->SetFloatFormat(QStringLiteral("%.2n"));

    popQuoteLines_ = new QMenu(this);
    // Must stay the first action of the menu: SetQuoteReadOnly and UnlockQuoteForm reach it
    // through actions().first().
    QAction* del = popQuoteLines_->addAction(QStringLiteral("Delete Line"));
    del->setObjectName(QStringLiteral("popDeleteQuoteLine"));
    ui->grdQuoteLines->SetPopupMenu(popQuoteLines_);
    connect(del, &QAction::triggered, this, &TfrmQuote::popDeleteQuoteLineClick);

    connect(ui->btnSaveQuoteClient, &QPushButton::clicked, this, &TfrmQuote::btnSaveQuoteClientClick);
    connect(ui->btnFinalizeQuote, &QPushButton::clicked, this, &TfrmQuote::btnFinalizeQuoteClick);
    connect(ui->grdQuoteRooms, &TDataGrid::CellDoubleClicked, this, &TfrmQuote::grdQuoteRoomsDblClickCell);
    connect(ui->grdQuoteRates, &TDataGrid::CellDoubleClicked, this, &TfrmQuote::grdQuoteRatesDblClickCell);
    // activated is sent for a choice by the user, not for a change made in code. OpenTaxList and
    // ClearQuoteLineEntry can therefore reset the box without running the handler. The same holds
    // for the currency box below.
    connect(ui->cboQuoteTaxID, qOverload<int>(&QComboBox::activated), this, &TfrmQuote::cboQuoteTaxIDClick);
    // Puts a quantity below 1 back to 1. The setValue call sends valueChanged once more, now with
    // 1, which fails the test, so it ends there.
    connect(ui->edtQuoteRoomsQty, &QSpinBox::valueChanged, this, [this](int value) {
        if (value < 1)
            ui->edtQuoteRoomsQty->setValue(1);
    });
    connect(ui->btnAddAccommQuoteLine, &QPushButton::clicked, this, &TfrmQuote::btnAddAccommQuoteLineClick);
    connect(ui->grdserviceQuote, &TDataGrid::CellDoubleClicked, this, &TfrmQuote::grdserviceQuoteDblClickCell);
    connect(ui->btnSaveServiceQuote, &QPushButton::clicked, this, &TfrmQuote::btnSaveServiceQuoteClick);
    connect(ui->btnSearchQuoteItems, &QPushButton::clicked, this, &TfrmQuote::btnSearchQuoteItemsClick);
    connect(ui->grdQuoteLines, &TDataGrid::CellRightClicked, this, &TfrmQuote::grdQuoteLinesRightClickCell);
    connect(ui->cboQuoteForex, qOverload<int>(&QComboBox::activated), this, &TfrmQuote::cboQuoteForexClick);
    connect(ui->btnCurrencyOK, &QPushButton::clicked, this, &TfrmQuote::btnCurrencyOKClick);
    connect(ui->btnQuoteLinesRefresh, &QPushButton::clicked, this, &TfrmQuote::btnQuoteLinesRefreshClick);
    connect(ui->btnPrintQuote, &QPushButton::clicked, this, &TfrmQuote::btnPrintQuoteClick);
    connect(ui->btnCloseQuote, &QPushButton::clicked, this, &QDialog::reject);
    // An empty currency list cannot be picked from: opening it says what is missing.
    ui->cboQuoteForex->installEventFilter(this);
}

TfrmQuote::~TfrmQuote()
{
    // Empties the slot only if it still points to this form; a form put there in the meantime is
    // left alone.
    if (frmQuote == this)
        frmQuote = nullptr;
}

bool TfrmQuote::eventFilter(QObject* watched, QEvent* event)
{
    // Applies only while the currency box is enabled and has no rows. On a read-only quotation the
    // box is disabled, so a press on it brings up no message.
    if (watched == ui->cboQuoteForex && ui->cboQuoteForex->isEnabled() && ui->cboQuoteForex->count() == 0
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // Keys go on to the box as usual, so the keyboard can still move the focus away from it.
        if (event->type() == QEvent::KeyPress)
            return false;
        // With no key to be had, the handler shows its message about undefined currencies.
        // Returning true afterwards swallows the press, so no empty list drops down.
        cboQuoteForexClick();
        return true;
    }
    return TQnForm::eventFilter(watched, event);
}

// The client's one-line text fields, in one place for ClearQuoteForm, SetQuoteReadOnly and
// UnlockQuoteForm. A field added here is cleared, locked and unlocked with the rest, but LoadQuote
// and CollectQuoteHeader name their fields one by one and need it added too. Notes and the
// validity date are other kinds of widget and are handled separately.
QList<QLineEdit*> TfrmQuote::clientFields() const
{
    return {ui->edtQuoteRef,     ui->edtQuoteFirstName, ui->edtQuoteSurname, ui->edtQuoteAdd1,   ui->edtQuoteAdd2,
            ui->edtQuoteCounty,  ui->edtQuoteCity,      ui->edtQuotePostCode, ui->edtQuoteCountry, ui->edtQuoteTel,
            ui->edtQuoteFax,     ui->edtQuoteEMail,     ui->edtQuoteMobile,  ui->edtQuoteWebSite, ui->edtQuoteSMS};
}

void TfrmQuote::setDetailsPageVisible(bool on)
{
    // The tab is found through its page, so moving tabs about in the form's design does not break
    // this.
    ui->pgQuote->setTabVisible(ui->pgQuote->indexOf(ui->tabQuoteDetails), on);
}

// =============================================================================================
// Showing
// =============================================================================================

void TfrmQuote::FormShow()
{
    // Has to come before the loading below, which fills the same fields. Clearing QuoteRecForexInd
    // as well keeps the last quotation's "Y" from bringing up currency totals if this one cannot
    // be read.
    ClearQuoteForm();
    QuoteRecForexInd.clear();
    ReadRegionalSettings();
    // Without the tax rule no line can be priced: quoteTaxModeKnown refuses each.
    taxMode_ = ReadTaxInclusiveFlag() ? TaxInclusive : QString();
    ui->pgQuote->setCurrentWidget(ui->tabQuoteName);
    ui->pgServices->setCurrentWidget(ui->tabQuoteAccommodation);
    if (QuoteFormMode == kNewQuote) {
        UnlockQuoteForm();
        compareDate_ = DeskToday();
        ui->dteValidUntil->setDate(DeskToday());
        ui->edtQuoteDate->setText(ShortDateText(DeskToday()));
        setDetailsPageVisible(false);
        // Must follow UnlockQuoteForm, which enables this button. A quotation not yet stored
        // cannot be finalized; btnSaveQuoteClientClick enables the button once the insert has
        // succeeded.
        ui->btnFinalizeQuote->setEnabled(false);
        // The basket of the quotation shown last is not this one's.
        QnDataMod->ADOQuoteLinesDataSet.Close();
    } else if (QuoteFormMode == kViewQuote) {
        // Comes first because the steps below use its results: LoadQuoteCurrencyList selects
        // QuoteRecForexId, and ShowQuoteForexTotals needs QuoteRecForexInd, displayRate_ and
        // forexSign_.
        LoadQuote();
        LoadQuoteCurrencyList();
        LoadQuoteServicesGrid();
        LoadQuoteRoomsGrid();
        OpenTaxList();
        setDetailsPageVisible(true);
        ShowQuoteForexTotals();
    }
    LoadQuoteRatesGrid();
    if (QuoteFormMode == kViewQuote) {
        // The rows must be in the grid before the footers are worked out from them.
        LoadQuoteLinesGrid();
        RefreshQuoteFooter();
    }
}

void TfrmQuote::ClearQuoteForm()
{
    for (QLineEdit* e : clientFields())
        e->clear();
    for (QLineEdit* e : {ui->edtQuoteDate, ui->edtQuoteStatus, ui->edtQuoteId})
        e->clear();
    ui->memQuoteNotes->clear();
    ui->dteValidUntil->setDate(DeskToday());
    compareDate_ = QDate();
    ClearQuoteLineEntry();
    ClearQuoteCurrency();
    ClearQuoteForexTotals();
}

// Resets the entry fields of both the accommodation and the service page to one adult at rack
// rate, quantity 1. pickedService_ is left alone, which grdserviceQuoteDblClickCell relies on: it
// sets the service first and clears the fields afterwards.
void TfrmQuote::ClearQuoteLineEntry()
{
    ui->edtQuoteServiceItemSelected->clear();
    ui->edtQuoteServicePrice->SetValue(0);
    ui->edtServQuoteQty->setValue(1);
    for (TMoneyEdit* e : {ui->edtQuoteAdultRackRate, ui->edtQuoteChildRackRate, ui->edtQuoteAdultStoRate, ui->edtQuoteChildSTORate,
                          ui->edtQuoteTaxPerc})
        e->SetValue(0);
    ui->edtQuoteRoomsQty->setValue(1);
    ui->cboQuoteAdultChild->setCurrentText(QStringLiteral("A"));
    ui->edtQuoteRoomDesc->clear();
    ui->edtQuoteRateId->clear();
    ui->edtQuoteRoomType->clear();
    ui->radQuoteUseRackRate->setChecked(true);
    // An empty description is what ValidateRoomQuoteLine takes as "no tax rate chosen", so the tax
    // has to be picked again for each room line.
    ui->lblQuoteTaxDesc->clear();
    ui->cboQuoteTaxID->SetKeyValue(QString());
}

// Clears what the form shows and its own copies of the currency. QuoteRecForexId and
// QuoteRecForexRate are not touched here.
void TfrmQuote::ClearQuoteCurrency()
{
    ui->chkQuoteForex->setChecked(false);
    ui->edtQuoteForexCurr->clear();
    ui->edtQuoteForexRate->SetValue(0);
    ui->cboQuoteForex->SetKeyValue(QString());
    forexName_.clear();
    forexSign_.clear();
    forexPos_.clear();
    displayRate_ = 0;
}

void TfrmQuote::ClearQuoteForexTotals()
{
    ui->lblForexQuote->setText(QStringLiteral("FOREX: "));
    ui->edtForexQuoteRates->SetValue(0);
    ui->edtForexQuoteTotTax->SetValue(0);
    ui->edtForexQuoteTot->SetValue(0);
}

// Fills the form from the quotation in SelectedQuoteId. If the fetch fails or no record is found,
// status stays empty, does not equal kQuoteOpen, and the form ends up read-only.
void TfrmQuote::LoadQuote()
{
    QString status;
    if (FetchQuote()) {
        TCustomADODataSet& q = QnDataMod->QNQuery;
        if (RecordFound(q, QStringLiteral("Quotation ") + SelectedQuoteId.trimmed(), {{QStringLiteral("quotation"), SelectedQuoteId}})) {
            const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
            const QDate date = q.FieldByName(QStringLiteral("QuoteDate")).AsDateTime().date();
            ui->edtQuoteId->setText(text("QuoteId"));
            ui->edtQuoteDate->setText(ShortDateText(date));
            // The validity date is checked against the quotation's own date, not today's. One
            // dated 1 March and valid until 10 March can still be saved on 15 March, since 10
            // March is not before 1 March.
            compareDate_ = date;
            status = text("QuoteStatus");
            ui->edtQuoteStatus->setText(status);
            ui->edtQuoteRef->setText(text("QuoteReference"));
            ui->dteValidUntil->setDate(q.FieldByName(QStringLiteral("QuoteValidity")).AsDateTime().date());
            ui->edtQuoteFirstName->setText(text("QuoteName"));
            ui->edtQuoteSurname->setText(text("QuoteSurname"));
            ui->edtQuoteAdd1->setText(text("QuoteAdd1"));
            ui->edtQuoteAdd2->setText(text("QuoteAdd2"));
            ui->edtQuotePostCode->setText(text("QuotePostCode"));
            ui->edtQuoteCity->setText(text("QuoteCity"));
            ui->edtQuoteCounty->setText(text("QuoteCounty"));
            ui->edtQuoteCountry->setText(text("QuoteCountry"));
            ui->memQuoteNotes->setPlainText(text("QuoteNotes"));
            ui->edtQuoteTel->setText(text("QuoteTelNo"));
            ui->edtQuoteMobile->setText(text("QuoteMobileNo"));
            ui->edtQuoteFax->setText(text("QuoteFaxNo"));
            ui->edtQuoteSMS->setText(text("QuoteSms"));
            ui->edtQuoteEMail->setText(text("QuoteEmail"));
            ui->edtQuoteWebSite->setText(text("QuoteWebsite"));
            // The stored rate, currency id and indicator are copied out while the record is open;
            // they are used below, after the query has been closed.
            const double storedRate = q.FieldByName(QStringLiteral("QuoteForexRate")).AsFloat();
            ui->edtQuoteForexRate->SetValue(storedRate);
            QuoteRecForexId = text("QuoteForexIdFK");
            QuoteRecForexInd = text("QuoteForexIndicator");
            ui->chkQuoteForex->setChecked(QuoteRecForexInd == QLatin1String("Y"));
            q.Close();
            // A quotation without a currency skips this and keeps the empty name and zero rate
            // that ClearQuoteCurrency set. Otherwise ReadCurrency looks up SelectedForexId and
            // supplies the name, sign and sign position; its rate is not used here.
            if (!QuoteRecForexId.isEmpty()) {
                SelectedForexId = QuoteRecForexId;
                ReadCurrency();
                forexName_ = CurForexName;
                ui->edtQuoteForexCurr->setText(CurForexName);
                // The rate the client was quoted, not the currency's rate today.
                displayRate_ = storedRate;
                QuoteRecForexRate = storedRate;
                forexSign_ = CurForexSign;
                forexPos_ = CurForexPos;
            }
        }
    }
    if (status == kQuoteOpen)
        UnlockQuoteForm();
    else
        SetQuoteReadOnly();
}

void TfrmQuote::LoadQuoteCurrencyList()
{
    // The list is read before the key is set, so the quotation's currency can be found among fresh
    // rows.
    reopenList(QnDataMod->ADOCurrencyDataSet, QStringLiteral("Currency: "));
    ui->cboQuoteForex->SetKeyValue(QuoteRecForexId);
}

void TfrmQuote::OpenTaxList()
{
    reopenList(QnDataMod->ADOTaxDataSet, QStringLiteral("Tax rates: "));
    // No rate is preselected, so the user has to choose one.
    ui->cboQuoteTaxID->SetKeyValue(QString());
}

void TfrmQuote::RefreshQuoteLines()
{
    LoadQuoteLinesGrid();
}

void TfrmQuote::RefreshQuoteFooter()
{
    ui->grdQuoteLines->RecalcFooters();
}

// Converts the quotation's totals at displayRate_. With a total of 1000, tax of 150 and a rate of
// 0.05 it shows 50.00 and 7.50. Clearing first means that a quotation whose indicator is not "Y",
// or whose totals cannot be read, shows zeros and not the figures from before.
void TfrmQuote::ShowQuoteForexTotals()
{
    ClearQuoteForexTotals();
    if (QuoteRecForexInd != QLatin1String("Y"))
        return;
    if (!ReadQuoteTotals())
        return; // left cleared
    ui->lblForexQuote->setText(QStringLiteral("FOREX:  ") + forexSign_);
    ui->edtForexQuoteRates->SetValue(displayRate_);
    ui->edtForexQuoteTotTax->SetValue(CurQuoteTaxTotal * displayRate_);
    ui->edtForexQuoteTot->SetValue(CurQuoteTotal * displayRate_);
}

// The text fields become read-only, not disabled, so their contents can still be selected and
// copied. Printing and refreshing stay available, as those buttons are not in the list.
void TfrmQuote::SetQuoteReadOnly()
{
    const QString shade = QStringLiteral("background-color: %1;").arg(BgrColor(ColorQuoteGrid).name());
    for (QLineEdit* e : clientFields()) {
        e->setReadOnly(true);
        e->setStyleSheet(shade);
    }
    ui->dteValidUntil->setEnabled(false);
    ui->memQuoteNotes->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnFinalizeQuote, ui->btnSaveQuoteClient, ui->btnAddAccommQuoteLine,
                                                      ui->btnSaveServiceQuote, ui->btnCurrencyOK, ui->cboQuoteForex})
        w->setEnabled(false);
    popQuoteLines_->actions().first()->setEnabled(false);
}

// The counterpart of SetQuoteReadOnly: a control locked there must be released here, or it would
// stay locked when an open quotation is shown after a closed one. The empty style sheet removes
// the shading.
void TfrmQuote::UnlockQuoteForm()
{
    for (QLineEdit* e : clientFields()) {
        e->setReadOnly(false);
        e->setStyleSheet(QString());
    }
    ui->dteValidUntil->setEnabled(true);
    ui->memQuoteNotes->setReadOnly(false);
    ui->memQuoteNotes->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnFinalizeQuote, ui->btnSaveQuoteClient, ui->btnAddAccommQuoteLine,
                                                      ui->btnSaveServiceQuote, ui->btnCurrencyOK, ui->cboQuoteForex})
        w->setEnabled(true);
    popQuoteLines_->actions().first()->setEnabled(true);
}

// =============================================================================================
// The client's details
// =============================================================================================

bool TfrmQuote::ValidateQuoteHeader()
{
    // Today is read again at the time of saving, so a form left open past midnight is not checked
    // against yesterday.
    if (QuoteFormMode == kNewQuote)
        compareDate_ = DeskToday();
    // The day itself is accepted: a quotation may expire on the date it is compared with.
    if (ui->dteValidUntil->date() < compareDate_)
        return refuse(MsgValidUntilDate, ui->dteValidUntil);
    if (ui->edtQuoteFirstName->text().trimmed().isEmpty())
        return refuse(MsgSupplierNameRequired, ui->edtQuoteFirstName);
    if (ui->edtQuoteAdd1->text().trimmed().isEmpty())
        return refuse(MsgQuoteAddressRequired, ui->edtQuoteAdd1);
    if (ui->edtQuotePostCode->text().trimmed().isEmpty())
        return refuse(MsgPostalCodeRequired, ui->edtQuotePostCode);
    if (ui->edtQuoteCity->text().trimmed().isEmpty())
        return refuse(MsgTownOrCityRequired);
    return true;
}

// Copies the client's details into the QuoteRec variables ahead of InsertQuote and UpdateQuote,
// which take no arguments. Currency is not part of this; btnCurrencyOKClick stores it separately.
void TfrmQuote::CollectQuoteHeader()
{
    QuoteRecValidity = QDateTime(ui->dteValidUntil->date(), QTime(0, 0));
    QuoteRecReference = ui->edtQuoteRef->text().trimmed();
    QuoteRecName = ui->edtQuoteFirstName->text().trimmed();
    QuoteRecSurname = ui->edtQuoteSurname->text().trimmed();
    QuoteRecAdd1 = ui->edtQuoteAdd1->text().trimmed();
    QuoteRecAdd2 = ui->edtQuoteAdd2->text().trimmed();
    QuoteRecPostCode = ui->edtQuotePostCode->text().trimmed();
    QuoteRecCity = ui->edtQuoteCity->text().trimmed();
    QuoteRecCounty = ui->edtQuoteCounty->text().trimmed();
    QuoteRecCountry = ui->edtQuoteCountry->text().trimmed();
    QuoteRecTelNo = ui->edtQuoteTel->text().trimmed();
    QuoteRecMobileNo = ui->edtQuoteMobile->text().trimmed();
    QuoteRecFaxNo = ui->edtQuoteFax->text().trimmed();
    QuoteRecSms = ui->edtQuoteSMS->text().trimmed();
    QuoteRecEmail = ui->edtQuoteEMail->text().trimmed();
    QuoteRecWebsite = ui->edtQuoteWebSite->text().trimmed();
    QuoteRecNotes = ui->memQuoteNotes->toPlainText().trimmed();
}

void TfrmQuote::btnSaveQuoteClientClick()
{
    if (!ValidateQuoteHeader())
        return;
    if (QuoteFormMode == kNewQuote) {
        CollectQuoteHeader();
        InsertQuote();
        // If the insert fails the form stays in new mode with the details page hidden, so saving
        // can be tried again.
        if (QuoteCreatedOk) {
            ui->edtQuoteStatus->setText(kQuoteOpen);
            // From here on a further save updates this quotation; without the change of mode it
            // would insert a second one.
            QuoteFormMode = kViewQuote;
            ui->btnFinalizeQuote->setEnabled(true);
            setDetailsPageVisible(true);
            // The id of the quotation just stored. The page's lists and grids were not loaded for
            // a new quotation, apart from the rates, so they are filled now.
            ui->edtQuoteId->setText(SelectedQuoteId);
            LoadQuoteRoomsGrid();
            LoadQuoteRatesGrid();
            LoadQuoteServicesGrid();
            LoadQuoteLinesGrid();
            RefreshQuoteFooter();
            OpenTaxList();
            LoadQuoteCurrencyList();
        }
    } else if (QuoteFormMode == kViewQuote) {
        CollectQuoteHeader();
        UpdateQuote();
    } else {
        return;
    }
    RefreshMainGrid();
}

void TfrmQuote::btnFinalizeQuoteClick()
{
    if (frmQuoteStatus)
        ShowModal(frmQuoteStatus);
}

// =============================================================================================
// Lines
// =============================================================================================

void TfrmQuote::grdQuoteRoomsDblClickCell(int column, int row)
{
    // Row 0 is the header, and column 0 is not a data column either; a double-click there picks
    // nothing.
    if (column < 1 || row < 1)
        return;
    ui->edtQuoteRoomType->setText(ui->grdQuoteRooms->FieldText(QStringLiteral("RoomTypeDesc"), row).trimmed());
    ui->edtQuoteRoomDesc->setText(ui->grdQuoteRooms->FieldText(QStringLiteral("RoomDesc"), row).trimmed());
}

void TfrmQuote::grdQuoteRatesDblClickCell(int column, int row)
{
    if (column < 1 || row < 1)
        return;
    TDataGrid* g = ui->grdQuoteRates;
    // Takes over the rate id and all four rates of the row. Which of the four is charged is
    // decided only in BuildRoomQuoteLine, so the rack/STO and adult/child choices can still be
    // changed after this.
    ui->edtQuoteRateId->setText(g->FieldText(QStringLiteral("RateID"), row).trimmed());
    ui->edtQuoteAdultRackRate->SetValue(g->FieldValue(QStringLiteral("RateAdult"), row).toDouble());
    ui->edtQuoteChildRackRate->SetValue(g->FieldValue(QStringLiteral("RateChild"), row).toDouble());
    ui->edtQuoteAdultStoRate->SetValue(g->FieldValue(QStringLiteral("RateStoAdult"), row).toDouble());
    ui->edtQuoteChildSTORate->SetValue(g->FieldValue(QStringLiteral("RateStoChild"), row).toDouble());
}

void TfrmQuote::cboQuoteTaxIDClick()
{
    // ReadTaxRate takes no argument: the key goes in through CurTaxKeyId and the percentage comes
    // back in CurTaxPerc.
    CurTaxKeyId = ui->cboQuoteTaxID->KeyValue();
    if (!ReadTaxRate()) {
        // Nothing picked: the line asks for its rate again rather than going out at 0 %.
        ui->edtQuoteTaxPerc->SetValue(0);
        ui->lblQuoteTaxDesc->clear();
        ui->cboQuoteTaxID->SetKeyValue(QString());
        return;
    }
    ui->edtQuoteTaxPerc->SetValue(CurTaxPerc);
    // Marks the tax as chosen. ValidateRoomQuoteLine tests this text and not the percentage, so a
    // rate of 0 % can be picked.
    ui->lblQuoteTaxDesc->setText(CurTaxKeyId);
}

// Checks in order and stops at the first failure. For the adult/child and tax choices it also
// drops the list down, so the user can pick at once.
bool TfrmQuote::ValidateRoomQuoteLine()
{
    if (ui->edtQuoteRoomType->text().trimmed().isEmpty())
        return refuse(QStringLiteral("A room type is required. Click the grid to select it."));
    if (ui->edtQuoteRateId->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please select a Rate Id from the Room Rates Table."));
    const QString ac = ui->cboQuoteAdultChild->currentText();
    if (ac != QLatin1String("A") && ac != QLatin1String("C")) {
        refuse(QStringLiteral("Please select adult (A)  or child (C). "), ui->cboQuoteAdultChild);
        ui->cboQuoteAdultChild->showPopup();
        return false;
    }
    if (ui->lblQuoteTaxDesc->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please select a Tax Rate."), ui->edtQuoteTaxPerc);
        ui->cboQuoteTaxID->showPopup();
        return false;
    }
    return true;
}

// The tax rule must be known before a line is priced; without it the line would store no total.
static bool quoteTaxModeKnown(const QString& mode)
{
    if (mode == QLatin1String("Y") || mode == QLatin1String("N"))
        return true;
    MessageDlg(MsgNoSystemParameters, mtError, mbOK);
    return false;
}

// Moves the entry fields into the QuoteLineRec variables. The price is one of four fields: with
// the rack option off and "C" chosen, it is the child STO rate and the indicator is "STO". False
// means the tax rule is unknown and the line must not be stored.
bool TfrmQuote::BuildRoomQuoteLine()
{
    QuoteLineRecRoomType = ui->edtQuoteRoomType->text().trimmed();
    // Longer descriptions are cut: of 45 characters the first 40 are kept.
    QuoteLineRecDesc = ui->edtQuoteRoomDesc->text().trimmed().left(40);
    QuoteLineRecAdultChild = ui->cboQuoteAdultChild->currentText();
    const bool rack = ui->radQuoteUseRackRate->isChecked();
    const bool adult = QuoteLineRecAdultChild == QLatin1String("A");
    QuoteLineRecRateInd = rack ? QStringLiteral("RACK") : QStringLiteral("STO");
    QuoteLineRecPrice = rack ? (adult ? ui->edtQuoteAdultRackRate : ui->edtQuoteChildRackRate)->Value()
                             : (adult ? ui->edtQuoteAdultStoRate : ui->edtQuoteChildSTORate)->Value();
    QuoteLineRecTaxPerc = ui->edtQuoteTaxPerc->Value();
    QuoteLineRecQty = std::max(1, ui->edtQuoteRoomsQty->value());
    if (!quoteTaxModeKnown(taxMode_))
        return false;
    // Comes last, when price, tax percentage and quantity are all set for this line.
    CalcQuoteLineAmounts(taxMode_);
    return true;
}

// The common end of both kinds of line; the QuoteLineRec variables must be complete before it is
// called. Grid, footers and currency totals are refreshed in that order after the insert, and the
// entry fields are cleared last.
void TfrmQuote::addLine()
{
    InsertQuoteLine();
    RefreshQuoteLines();
    RefreshQuoteFooter();
    ShowQuoteForexTotals();
    // A room line overwrites QuoteLineRecDesc and QuoteLineRecTaxPerc, which a picked service had
    // filled. Dropping the pick makes the user choose the service again, so it cannot be stored
    // with the room's description and tax.
    pickedService_.clear();
    ClearQuoteLineEntry();
}

void TfrmQuote::btnAddAccommQuoteLineClick()
{
    const bool readable = AmountsReadable({ui->edtQuoteAdultRackRate, ui->edtQuoteChildRackRate, ui->edtQuoteAdultStoRate,
                                           ui->edtQuoteChildSTORate});
    // The tests run from left to right and stop at the first that fails, so nothing is built from
    // unreadable amounts and nothing is inserted from an incomplete line.
    if (readable && ValidateRoomQuoteLine() && BuildRoomQuoteLine()) {
        addLine();
        ui->grdQuoteRooms->setFocus(); // ready to pick the next room type
    }
}

void TfrmQuote::grdserviceQuoteDblClickCell(int column, int row)
{
    if (column < 1 || row < 1)
        return;
    pickedService_ = ui->grdserviceQuote->FieldValue(QStringLiteral("ServGUID"), row).toString().trimmed();
    ClearQuoteLineEntry();
    // Emptied before the read, so that a service that cannot be read does not leave the previous
    // line's description and tax behind.
    QuoteLineRecDesc.clear();
    QuoteLineRecTaxPerc = 0;
    SelectedServGuid = pickedService_;
    if (!ReadServiceWithTax()) {
        pickedService_.clear(); // the line asks for its service again
        return;
    }
    ui->edtQuoteServicePrice->SetValue(CurServPrice);
    QuoteLineRecDesc = CurServDesc;
    ui->edtQuoteServiceItemSelected->setText(CurServDesc);
    // A service brings its own tax percentage, which is why the service page asks for none.
    // BuildServiceQuoteLine does not set description or tax and relies on the values put here.
    QuoteLineRecTaxPerc = CurServTaxPerc;
}

bool TfrmQuote::ValidateServiceQuoteLine()
{
    if (pickedService_.isEmpty())
        return refuse(MsgQuoteServiceRequired);
    if (ui->edtServQuoteQty->value() == 0)
        return refuse(MsgQuantityRequired, ui->edtServQuoteQty);
    if (ui->edtQuoteServicePrice->Value() == 0)
        return refuse(MsgPriceRequired, ui->edtQuoteServicePrice);
    return true;
}

bool TfrmQuote::BuildServiceQuoteLine()
{
    // Room type, rate indicator and adult/child apply to room lines only. The variables are
    // shared, so without this a service would carry the values of the room line added before it.
    QuoteLineRecRoomType.clear();
    QuoteLineRecRateInd.clear();
    QuoteLineRecAdultChild.clear();
    QuoteLineRecQty = ui->edtServQuoteQty->value();
    QuoteLineRecPrice = ui->edtQuoteServicePrice->Value();
    if (!quoteTaxModeKnown(taxMode_))
        return false;
    CalcQuoteLineAmounts(taxMode_);
    return true;
}

void TfrmQuote::btnSaveServiceQuoteClick()
{
    if (AmountsReadable({ui->edtQuoteServicePrice}) && ValidateServiceQuoteLine() && BuildServiceQuoteLine()) {
        addLine();
        ui->grdserviceQuote->setFocus(); // ready to pick the next service
    }
}

void TfrmQuote::btnSearchQuoteItemsClick()
{
    ShowGridFind(ui->grdserviceQuote, this);
}

void TfrmQuote::grdQuoteLinesRightClickCell(int column, int row)
{
    // Cleared first, so a right-click on the header or outside the data columns leaves no line
    // selected and Delete Line reports that instead of removing the line clicked earlier.
    SelectedQuoteLineId.clear();
    if (column > 0 && row > 0)
        SelectedQuoteLineId = ui->grdQuoteLines->FieldValue(QStringLiteral("QuoteLineIdGUID"), row).toString().trimmed();
}

void TfrmQuote::popDeleteQuoteLineClick()
{
    if (SelectedQuoteLineId.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No record was selected."), mtInformation, mbOK);
        return;
    }
    DeleteQuoteLine();
    // The line is gone; a second Delete Line without a new right-click then finds nothing
    // selected.
    SelectedQuoteLineId.clear();
    RefreshQuoteLines();
    RefreshQuoteFooter();
    ShowQuoteForexTotals();
}

// =============================================================================================
// Currency
// =============================================================================================

void TfrmQuote::cboQuoteForexClick()
{
    // The old currency is dropped before the new one is looked up, so a pick that yields no key
    // leaves no name or sign beside a zero rate.
    ui->edtQuoteForexCurr->clear();
    forexName_.clear();
    forexSign_.clear();
    forexPos_.clear();
    displayRate_ = 0;
    QuoteRecForexRate = 0;
    ui->edtQuoteForexRate->SetValue(0);
    const QString key = ui->cboQuoteForex->KeyValue();
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The Currencies are not defined.\rUse the configuration option to define them."), mtInformation,
                   mbOK);
        return;
    }
    ui->edtQuoteForexCurr->setText(ui->cboQuoteForex->Text());
    QuoteRecForexId = key;
    SelectedForexId = key;
    ReadCurrency();
    forexName_ = CurForexName;
    forexSign_ = CurForexSign;
    forexPos_ = CurForexPos;
    // A fresh pick takes the currency's present rate, unlike LoadQuote, which keeps the rate
    // stored with the quotation. The choice is held in the QuoteRec variables until
    // btnCurrencyOKClick calls UpdateQuoteCurrency.
    displayRate_ = CurForexRate;
    QuoteRecForexRate = CurForexRate;
    ui->edtQuoteForexRate->SetValue(CurForexRate);
}

void TfrmQuote::btnCurrencyOKClick()
{
    if (ui->edtQuoteForexCurr->text().trimmed().isEmpty()) {
        refuse(MsgCurrencyNotSelected, ui->cboQuoteForex);
        ui->cboQuoteForex->showPopup();
        return;
    }
    // With the box unticked the currency stays picked but is marked "N", and ShowQuoteForexTotals
    // then leaves the converted totals at zero.
    QuoteRecForexInd = ui->chkQuoteForex->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    UpdateQuoteCurrency();
    ShowQuoteForexTotals();
}

void TfrmQuote::btnQuoteLinesRefreshClick()
{
    RefreshQuoteLines();
    RefreshQuoteFooter();
}

void TfrmQuote::btnPrintQuoteClick()
{
    PrintQuotation(this);
}
