// The search panel above the explorer grid: the options of each view, the panel's state per option,
// the input checks and the ten search handlers, and the Refresh button.
#include "Quendles.h"
#include "ui_MainForm.h"

#include "Application.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"

#include <QAbstractItemView>
#include <QSignalBlocker>

namespace {

// Disabled inputs of the panel; the value edit of some options takes the button face instead.
const QColor kDisabledColour(0xE7, 0xF2, 0xFF);
const QColor kEnabledColour(Qt::white);

// Background of an input: White and Disabled are the fixed colours above, ButtonFace is read from
// the application palette when painting.
enum class TTint { Keep, White, Disabled, ButtonFace };

void paint(QWidget* w, TTint tint)
{
    if (tint == TTint::Keep)
        return;
    const QColor colour = tint == TTint::White      ? kEnabledColour
                          : tint == TTint::Disabled ? kDisabledColour
                                                    : QApplication::palette().color(QPalette::Button);
    // Works on a copy of the widget's own palette and changes only Base, the background behind
    // typed text, so its other colours stay as they are.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

void setInput(QWidget* w, bool enabled, TTint tint)
{
    w->setEnabled(enabled);
    paint(w, tint);
}

// The options whose value is typed: the edit's first text and the colour of the unused lookup edit.
struct TTypedOption {
    // Compared exactly, case included, with the text of cboSearchOptions, so it must be spelt like
    // the option in the view's Searches.
    const char* Option;
    const char* Prefix;
    TTint LookupEdit;
};

const TTypedOption kTypedOptions[] = {
    {"Reservation Number", "RV-", TTint::ButtonFace}, {"Guest Number", "QN-", TTint::ButtonFace},
    {"Quote Id", "QT-", TTint::ButtonFace},           {"Bill Number", "BL-", TTint::Disabled},
    {"Guest Surname", "", TTint::ButtonFace},         {"Payers Name", "", TTint::ButtonFace},
    {"Town/City", "", TTint::ButtonFace},             {"Company", "", TTint::ButtonFace},
};

// The options whose value is picked from a list of the data module.
struct TLookupOption {
    const char* Option;
    // Pointers to members, so the table needs no data module object when it is built;
    // ApplySearchOption resolves them through QnDataMod when the option is chosen.
    TADODataSet TQnDataMod::*DataSet;
    TDataSource TQnDataMod::*Source;
    // The field whose value becomes SearchValue, while Shown is the field the clerk reads in the
    // list. A search with InputShown takes the shown text instead.
    const char* Key;
    const char* Shown;
};

const TLookupOption kLookupOptions[] = {
    {"Reservation Type", &TQnDataMod::ADOResTypeDataSet, &TQnDataMod::ResTypeDataSource, "ResTypeID", "ResTypeDesc"},
    {"Reservation Status", &TQnDataMod::ADOResStatusDataSet, &TQnDataMod::ResStatusDataSource, "ResStatusIDLK",
     "ResStatusLKDesc"},
    {"Reservation Source", &TQnDataMod::ADODataSetResSource, &TQnDataMod::ResDataSource, "ResSourceID", "ResSourceDesc"},
    {"Guest Type", &TQnDataMod::ADOGuestTypeDataSet, &TQnDataMod::GuestTypeDataSource, "GuestTypeID", "GuestTypeDesc"},
    {"Bill Status", &TQnDataMod::ADOBillStatusDataSet, &TQnDataMod::BillStatusDataSource, "BillStatusID", "BillStatusDesc"},
    {"Payment Status", &TQnDataMod::ADOPayStatusDataSet, &TQnDataMod::payStatusDataSource, "PayStatusID", "PayStatusDesc"},
    {"Quote Status", &TQnDataMod::ADOQuoteStatusDataSet, &TQnDataMod::ADOQuoteStatusDataSource, "QuoteStatusID",
     "QuoteStatusDesc"},
    {"Payment Method", &TQnDataMod::ADOPayMDataSet, &TQnDataMod::PayMDataSource, "PayMethodID", "PayMethodDesc"},
};

// The options of a date: the label the From date takes (empty: unchanged) and whether the range
// check stays usable.
struct TDateOption {
    const char* Option;
    const char* FromLabel;
    bool RangeCheck;
};

// Only Departure Date leaves the range check usable, so it is the one date option whose To date
// can be switched on by ticking.
const TDateOption kDateOptions[] = {
    {"Arrival Date", "Arrival Date:", false},
    {"Departure Date", "Departure Date:", true},
    {"Valid Until Date", "", false},
};

const QString kLookupKeyReset = QStringLiteral("The search key value was reset, please re-select.");

} // namespace

void TfrmMainForm::connectSearchPanel()
{
    ui->cboSearchOptions->setMaxVisibleItems(12);
    ui->cboLookUp->view()->setMinimumWidth(139);
    // currentIndexChanged also fires when code changes the index, so code that fills the list has
    // to block its signals, as loadSearchOptions does.
    connect(ui->cboSearchOptions, &QComboBox::currentIndexChanged, this, [this] { ApplySearchOption(); });
    // activated fires only on the user's own pick, even of the entry that is already current, so
    // picking the same row again refills edtCboSearchVal after it was cleared.
    connect(ui->cboLookUp, &QComboBox::activated, this, &TfrmMainForm::cboLookUpClick);
    connect(ui->chkDateRange, &QCheckBox::toggled, this, &TfrmMainForm::chkDateRangeClick);
    connect(ui->btnFind, &QPushButton::clicked, this, &TfrmMainForm::btnFindClick);
    // Enter in the search value is Find (a disabled Find stays unpressed).
    connect(ui->edtSearchValue, &QLineEdit::returnPressed, ui->btnFind, &QAbstractButton::click);
    connect(ui->btnMainrefresh, &QPushButton::clicked, this, &TfrmMainForm::btnMainrefreshClick);
}

// ---- Option lists

void TfrmMainForm::loadSearchOptions(const QString& view)
{
    // Filling the list is no choice of the user's: no option is applied, none is chosen.
    const QSignalBlocker quiet(ui->cboSearchOptions);
    ui->cboSearchOptions->clear();
    // Stays empty when the view is not found; the combo then offers nothing and btnFindClick asks
    // for an option.
    QStringList options;
    if (const TExplorerView* v = FindExplorerView(view))
        for (const TExplorerQuery& q : v->Searches)
            options << q.Option;
    // The order in Searches is not the order shown. Options are therefore looked up by their text
    // everywhere, not by their index.
    options.sort(Qt::CaseInsensitive);
    ui->cboSearchOptions->addItems(options);
    // QComboBox makes the first item current when an empty, non-editable list is filled. Index -1
    // undoes that, so currentText is empty until the clerk chooses.
    ui->cboSearchOptions->setCurrentIndex(-1);
}

// These entry points only bind a view's caption. A new option belongs in that view's Searches and,
// if it needs more than the neutral panel, in a table above or a branch of ApplySearchOption.
void TfrmMainForm::LoadSearchOptionsReservations() { loadSearchOptions(NavManageReservations); }
void TfrmMainForm::LoadSearchOptionsGuests() { loadSearchOptions(NavManageGuests); }
void TfrmMainForm::LoadSearchOptionsGuestsToday() { loadSearchOptions(NavGuestsToday); }
void TfrmMainForm::LoadSearchOptionsCreateBill() { loadSearchOptions(NavCreateBill); }
void TfrmMainForm::LoadSearchOptionsCheckOut() { loadSearchOptions(NavChangeAndCheckOut); }
void TfrmMainForm::LoadSearchOptionsSundryBills() { loadSearchOptions(NavSundryBillAdmin); }
void TfrmMainForm::LoadSearchOptionsCreatePayment() { loadSearchOptions(NavCreatePayment); }
void TfrmMainForm::LoadSearchOptionsPayments() { loadSearchOptions(NavManagePayments); }
void TfrmMainForm::LoadSearchOptionsQuotes() { loadSearchOptions(NavManageQuotations); }
void TfrmMainForm::LoadSearchOptionsSundryPayments() { loadSearchOptions(NavSundryPayments); }

// ---- The panel's state

void TfrmMainForm::ResetSearchPanel()
{
    // The neutral state from which each option starts. The tick of chkDateRange is kept, and
    // edtCboSearchVal is only emptied: its enabled state and colour are left to the option.
    ui->edtSearchValue->clear();
    ui->lblDateFrom->setText(QStringLiteral("Date From:"));
    ui->lblDateTo->setText(QStringLiteral("Date To:"));
    ui->cboLookUp->setEnabled(true);
    setInput(ui->edtSearchValue, true, TTint::White);
    setInput(ui->dteFromDate, true, TTint::White);
    setInput(ui->dteToDate, true, TTint::White);
    ui->chkDateRange->setEnabled(true);
    // The old field names go before ApplySearchOption sets another list source, so the new source
    // is not first paired with the fields of the previous list.
    ui->cboLookUp->SetKeyField(QString());
    ui->cboLookUp->SetListField(QString());
    ui->edtCboSearchVal->clear();
    ui->cboLookUp->hidePopup();
}

void TfrmMainForm::DisableSearchDates()
{
    setInput(ui->dteFromDate, false, TTint::Disabled);
    setInput(ui->dteToDate, false, TTint::Disabled);
    // Must go with the two dates: ticking the box would enable both again through
    // chkDateRangeClick. Its tick itself is not changed.
    ui->chkDateRange->setEnabled(false);
}

void TfrmMainForm::ApplySearchOption()
{
    // The branches below set only what differs from the neutral state. Without this reset, a
    // search value disabled for "Guest Type" would still be disabled after changing to "Guest
    // Number".
    ResetSearchPanel();
    const QString option = ui->cboSearchOptions->currentText();
    const bool guestsToday = CurrentView == NavGuestsToday;

    for (const TTypedOption& t : kTypedOptions)
        if (option == QLatin1String(t.Option)) {
            ui->cboLookUp->setEnabled(false);
            setInput(ui->edtCboSearchVal, false, t.LookupEdit);
            ui->edtSearchValue->setText(QString::fromLatin1(t.Prefix));
            // setText leaves the cursor at the end, so the clerk types straight on: "Bill Number"
            // starts with "BL-" and the cursor behind it, "Company" starts blank.
            ui->edtSearchValue->setFocus();
            DisableSearchDates();
            return;
        }
    for (const TLookupOption& l : kLookupOptions)
        if (option == QLatin1String(l.Option)) {
            TADODataSet& list = QnDataMod->*l.DataSet;
            // The list is opened on first use and not closed here, so choosing the option again
            // reuses the open data set.
            if (!list.Active()) {
                EnsureConnected(list);
                list.Open();
            }
            ui->cboLookUp->SetListSource(&(QnDataMod->*l.Source));
            ui->cboLookUp->SetKeyField(QString::fromLatin1(l.Key));
            ui->cboLookUp->SetListField(QString::fromLatin1(l.Shown));
            setInput(ui->edtCboSearchVal, true, TTint::White);
            setInput(ui->edtSearchValue, false, TTint::Disabled);
            // A guest type is searched without dates in any view, a reservation status only in
            // Guests Today. The other lookup options keep the dates usable.
            if (option == QLatin1String("Guest Type") || (guestsToday && option == QLatin1String("Reservation Status")))
                DisableSearchDates();
            return;
        }
    for (const TDateOption& d : kDateOptions)
        if (option == QLatin1String(d.Option)) {
            ui->cboLookUp->setEnabled(false);
            setInput(ui->edtCboSearchVal, false, TTint::Disabled);
            setInput(ui->edtSearchValue, false, TTint::Disabled);
            // The From date stays enabled from the reset and is the only input at first. With
            // "Departure Date" the check box remains usable, and ticking it enables the To date
            // through chkDateRangeClick.
            setInput(ui->dteToDate, false, TTint::Disabled);
            ui->chkDateRange->setEnabled(d.RangeCheck);
            // An empty label, as for "Valid Until Date", keeps the "Date From:" set by the reset.
            if (*d.FromLabel)
                ui->lblDateFrom->setText(QString::fromLatin1(d.FromLabel));
            return;
        }
    if (option == QLatin1String("ALL") || option == QLatin1String("Resv. with Commission")) {
        setInput(ui->edtCboSearchVal, false, TTint::Disabled);
        setInput(ui->edtSearchValue, false, TTint::Disabled);
        // In the other views "ALL" can still be narrowed by the dates, so they are closed for
        // Guests Today only.
        if (guestsToday && option == QLatin1String("ALL"))
            DisableSearchDates();
    } else if (option == QLatin1String("Payment Audit")) {
        ui->edtCboSearchVal->setEnabled(false);
        setInput(ui->edtSearchValue, false, TTint::Disabled);
    }
    // "Surname" keeps the neutral state.
}

void TfrmMainForm::cboLookUpClick()
{
    // This copy of the picked text outlives a lost key; CheckSearchLookupValue relies on that to
    // tell a lost pick from none.
    ui->edtCboSearchVal->setText(ui->cboLookUp->Text());
}

void TfrmMainForm::chkDateRangeClick()
{
    const bool on = ui->chkDateRange->isChecked();
    ui->dteFromDate->setEnabled(on);
    ui->dteToDate->setEnabled(on);
}

// ---- Checks

bool TfrmMainForm::CheckSearchDateRange()
{
    // Without the tick the dates are not compared at all. The same day in both fields passes as a
    // range of one day.
    if (!ui->chkDateRange->isChecked() || ui->dteFromDate->date() <= ui->dteToDate->date())
        return true;
    MessageBox(this, MsgFromDateAfterToDate, QStringLiteral("From date is incorrect"), MB_OK | MB_ICONERROR);
    return false;
}

bool TfrmMainForm::CheckSearchValue()
{
    // Emptied first, so a refused check does not leave the value of an earlier search behind.
    SearchValue.clear();
    if (ui->edtSearchValue->text().isEmpty()) {
        ui->edtSearchValue->setFocus();
        MessageBox(this, MsgSearchValueRequired, QStringLiteral("Search value missing"), MB_OK | MB_ICONERROR);
        return false;
    }
    SearchValue = ui->edtSearchValue->text().trimmed();
    return true;
}

bool TfrmMainForm::CheckSearchLookupValue()
{
    SearchValue.clear();
    // Text and key are judged separately: both present is a valid pick, no text means nothing was
    // picked, and text without a key means the pick was lost.
    const bool empty = ui->edtCboSearchVal->text().isEmpty();
    const QString key = ui->cboLookUp->KeyValue();
    if (!empty && !key.isEmpty()) {
        // The key is searched for, not the text on the screen; runPanelSearch replaces it
        // afterwards when the search asks for the shown text.
        SearchValue = key.trimmed();
        return true;
    }
    if (empty) {
        MessageBox(this, MsgSearchValueRequired, QStringLiteral("Search value missing"), MB_OK | MB_ICONERROR);
    } else {
        // The list was read again and the picked row is no longer in it.
        ui->edtCboSearchVal->clear();
        MessageBox(this, kLookupKeyReset, QStringLiteral("Search key value reset"), MB_OK | MB_ICONINFORMATION);
    }
    // Both refusals open the list, so the clerk can pick at once.
    ui->cboLookUp->showPopup();
    ui->cboLookUp->setFocus();
    return false;
}

// ---- Searches

void TfrmMainForm::btnFindClick()
{
    if (ui->cboSearchOptions->currentText().isEmpty()) {
        MessageBox(this, MsgSearchOptionRequired, QStringLiteral("Search option not selected"), MB_OK | MB_ICONERROR);
        return;
    }
    // The handler depends on the view alone; the option is read again inside it. Pairing happens
    // by caption, so a new searchable view needs a line here, or Find does nothing for it.
    const std::pair<const QString*, void (TfrmMainForm::*)()> handlers[] = {
        {&NavManageReservations, &TfrmMainForm::RunReservationSearch},
        {&NavManageGuests, &TfrmMainForm::RunGuestSearch},
        {&NavGuestsToday, &TfrmMainForm::RunGuestsTodaySearch},
        {&NavCreateBill, &TfrmMainForm::RunCreateBillSearch},
        {&NavChangeAndCheckOut, &TfrmMainForm::RunCheckOutSearch},
        {&NavSundryBillAdmin, &TfrmMainForm::RunSundryBillSearch},
        {&NavCreatePayment, &TfrmMainForm::RunCreatePaymentSearch},
        {&NavManagePayments, &TfrmMainForm::RunPaymentSearch},
        {&NavSundryPayments, &TfrmMainForm::RunSundryPaymentSearch},
        {&NavManageQuotations, &TfrmMainForm::RunQuoteSearch},
    };
    for (const auto& [view, handler] : handlers)
        if (CurrentView == *view) {
            (this->*handler)();
            return;
        }
}

bool TfrmMainForm::runPanelSearch(const QString& view)
{
    const QString option = ui->cboSearchOptions->currentText();
    const TExplorerQuery* q = FindExplorerSearch(view, option);
    // An option the view does not have ends here, and the false return also keeps the caller from
    // calculating footers.
    if (!q)
        return false;
    // The checks in this order; nothing is copied before every one has passed.
    if ((q->Checks & CheckDateRange) && !CheckSearchDateRange())
        return false;
    if ((q->Checks & CheckValue) && !CheckSearchValue())
        return false;
    if ((q->Checks & CheckLookup) && !CheckSearchLookupValue())
        return false;
    // Has to follow CheckSearchLookupValue, which has just put the key into SearchValue; here the
    // shown text takes its place.
    if (q->Inputs & InputShown)
        SearchValue = ui->edtCboSearchVal->text().trimmed();
    // InputFrom copies the From date alone, and SearchToDate then keeps its earlier value;
    // InputDates copies both.
    if (q->Inputs & (InputDates | InputFrom))
        SearchFromDate = ui->dteFromDate->date();
    if (q->Inputs & InputDates)
        SearchToDate = ui->dteToDate->date();
    // Created after the checks, so their message boxes appear before the wait cursor does, and
    // kept until the search has returned.
    TWaitCursor wait;
    RunExplorerSearch(view, option);
    return true;
}

void TfrmMainForm::RunReservationSearch()
{
    // Footers are calculated only after a search that ran; a refused one leaves the present
    // footers alone.
    if (!runPanelSearch(NavManageReservations))
        return;
    // The commission search has footers of its own; every other reservation option shares the
    // second set.
    if (ui->cboSearchOptions->currentText() == QLatin1String("Resv. with Commission"))
        CalcCommissionFooters();
    else
        CalcReservationFooters();
}

void TfrmMainForm::RunGuestSearch()
{
    // The result can be ignored, as no footers follow in this view.
    runPanelSearch(NavManageGuests);
}

void TfrmMainForm::RunGuestsTodaySearch()
{
    if (runPanelSearch(NavGuestsToday))
        CalcGuestsTodayFooters();
}

void TfrmMainForm::RunCreateBillSearch()
{
    if (runPanelSearch(NavCreateBill))
        CalcCreateBillFooters();
}

void TfrmMainForm::RunCheckOutSearch()
{
    if (runPanelSearch(NavChangeAndCheckOut))
        CalcCheckoutFooters();
}

void TfrmMainForm::RunSundryBillSearch()
{
    if (runPanelSearch(NavSundryBillAdmin))
        CalcSundryBillAdminFooters();
}

void TfrmMainForm::RunCreatePaymentSearch()
{
    if (runPanelSearch(NavCreatePayment))
        CalcCreatePaymentFooters();
}

void TfrmMainForm::RunPaymentSearch()
{
    // The audit's rows are payments with their bills: no receipt can be printed from them.
    ui->popPrintPaymentReceipt->setVisible(true);
    // The receipt item has just been shown again, which undoes the hiding by an earlier audit. It
    // is hidden only once the audit search has run, so a refused audit leaves it visible.
    const bool audit = ui->cboSearchOptions->currentText() == QLatin1String("Payment Audit");
    if (!runPanelSearch(NavManagePayments))
        return;
    if (audit) {
        ui->popPrintPaymentReceipt->setVisible(false);
        CalcPaymentAuditFooters();
    } else {
        CalcPaymentFooters();
    }
}

void TfrmMainForm::RunSundryPaymentSearch()
{
    // Uses the same footers as the payments view outside its audit.
    if (runPanelSearch(NavSundryPayments))
        CalcPaymentFooters();
}

void TfrmMainForm::RunQuoteSearch()
{
    runPanelSearch(NavManageQuotations);
}

// ---- Refresh

void TfrmMainForm::btnMainrefreshClick()
{
    // Closes an open lookup list before the grid is read again.
    ui->cboLookUp->hidePopup();
    {
        TWaitCursor wait;
        // Reads the current view's list through RunExplorerList; the panel's checks and its chosen
        // option are not consulted here.
        RunExplorerList(CurrentView);
    }
    // Set after the inner block, so the wait cursor object is already gone when the text appears.
    SetSimpleText(QStringLiteral("Refresh completed"));
}
