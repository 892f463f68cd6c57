/*
 * Runs the dialog in which a reservation is created, changed or cancelled. FormShow empties the
 * form, then loads a stored reservation or prepares a blank one, as ResvFormMode says. Values
 * travel to and from the database routines through shared globals, so these must be filled before
 * each call. A save validates, collects tax and commission, then inserts, updates or cancels, and
 * takes a fresh snapshot on success. Close compares the fields with that snapshot to decide
 * whether to ask. Locking a closed reservation comes after loading and unlocking, which would
 * otherwise enable its controls again.
 */
#include "NewReservation.h"
#include "DocumentText.h"
#include "FieldWidth.h"
#include "ResvPrints.h"
#include "ClosedQuotes.h"
#include "Online.h"
#include "ResConfirmEmail.h"
#include "ui_NewReservation.h"

#include "CodeLists.h"
#include "DataSet.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "Money.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "RecordReaders.h"
#include "ReferenceData.h"
#include "Reservations.h"
#include "ResvRules.h"
#include "RoomsAndRates.h"
#include "AlertWindow.h"
#include "CreateQuendle.h"
#include "ModalService.h"
#include "PayMethod.h"
#include "QuendleQuickSearch.h"
#include "DeskClock.h"

#include <QCloseEvent>
#include <QLocale>
#include <QMenu>

TFormSlot<TfrmNewReservation> frmNewReservation("frmNewReservation");
// A hook that may stay empty: the View Invoice button tests it before calling, and does nothing
// without one. It receives the reservation number and the guest number, in that order.
std::function<void(const QString&, const QString&)> OpenReservationInvoice;

namespace {

const QString kNotSetUp = QStringLiteral("\rUse the option in Configure.");

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

TfrmNewReservation::TfrmNewReservation(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmNewReservation)
{
    ui->setupUi(this);
    for (QComboBox* times : {ui->cboArriveTime, ui->cboDepartTime}) {
        // The blank entry at index 0 stands for no time, and the half hours follow from index 1.
        // For half = 17 the text is 17 / 2 = 08 and, being odd, 30, so "08:30" sits at index 18;
        // the last entry is "23:30".
        times->addItem(QString());
        for (int half = 0; half < 48; ++half)
            times->addItem(QStringLiteral("%1:%2").arg(half / 2, 2, 10, QLatin1Char('0')).arg(half % 2 ? 30 : 0, 2, 10, QLatin1Char('0')));
    }
    ui->cboResStatus->addItems({StatusCancelled, StatusCheckedIn, StatusConfirmed, StatusProvisional});
    // Each field as wide as the widest value it shows: a whole number, the longest date of the year,
    // an online reference of eight digits, a picked name as long as its column holds.
    FitWidestText(ui->edtResNo, PrefixResvNo + QStringLiteral("000000"));
    for (QLineEdit* date : {ui->edtResDate, ui->edtArriveDate, ui->edtDepartDate})
        FitWidestText(date, WidestShortDate(date->fontMetrics()));
    FitWidestText(ui->edtProviderRef, QStringLiteral("00000000"));
    for (QLineEdit* picked : {ui->edtResType, ui->edtResSource, ui->edtResSeason})
        FitWidestText(picked, OrdinaryText(25));
    FitWidestText(ui->edtServType, OrdinaryText(35));
    FitWidestText(ui->edtAgentName, OrdinaryText(30));
    ui->cboResStatus->lineEdit()->setMaxLength(20);
    ui->edtResvCommPerc->SetDecimals(3);
    ui->edtDepositRequested->SetSigned(false);
    // Both dates' labels read "Due": a date refused says which it is.
    ui->dteDepositDue->setAccessibleName(QStringLiteral("Deposit Due"));
    ui->dteBalanceDue->setAccessibleName(QStringLiteral("Balance Due"));
    ui->edtResvCommPerc->setMaxLength(5);
    // Cutting the text sets it again, which fires textChanged a second time. That call finds
    // exactly 1999 characters, not more, and so ends the recursion.
    connect(ui->memResvNotes, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = ui->memResvNotes->toPlainText();
        if (text.size() > 1999)
            ui->memResvNotes->setPlainText(text.left(1999));
    });

    alertGuest = new TAlertWindow(this);
    popRes = new QMenu(this);
    popRes->setObjectName(QStringLiteral("popRes"));
    // An entry with an empty name becomes a separator. The names are more than labels: the
    // enabling and disabling methods find the actions by them, so a renamed entry must be renamed
    // there too, or findChild returns null and the call on it crashes.
    for (const auto& [name, text] : {std::pair{"popAdjustResvRates", "&Adjust Rates / Booking Details"},
                                     std::pair{"popChangeResPeriod", "&Change Reservation Period"},
                                     std::pair{"", ""}, std::pair{"popAddExtraResvInfo", "Add Extra Information"},
                                     std::pair{"", ""}, std::pair{"popPrintOccupancy", "Print Room List"}}) {
        if (!*name) {
            popRes->addSeparator();
            continue;
        }
        QAction* item = popRes->addAction(QString::fromLatin1(text));
        item->setObjectName(QLatin1String(name));
    }
    connect(ui->btnPrintConf, &QPushButton::clicked, this, [this] { PrintConfirmationClick(this); });
    connect(ui->btnRegForm, &QPushButton::clicked, this, [this] { PrintRegistrationCard(this); });
    ui->grdRoomAlloc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->grdRoomAlloc, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popRes->popup(ui->grdRoomAlloc->viewport()->mapToGlobal(at)); });
    setUpRoomGrid();

    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmNewReservation::btnSaveClick);
    // The User Id is typed last, at every save: Enter there saves, as on the guest form.
    SetSearchButton(ui->edtResvUserId, ui->btnSave);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmNewReservation::btnCloseClick);
    // The activated signal comes from a pick by the user, not from setCurrentIndex or setEditText.
    // Loading and clearing the form can therefore set the lists without running these handlers;
    // the clicked signals of the boxes and radio buttons below behave the same way towards
    // setChecked.
    connect(ui->cboResStatus, qOverload<int>(&QComboBox::activated), this, &TfrmNewReservation::cboResStatusSelect);
    connect(ui->radNoComm, &QRadioButton::clicked, this, &TfrmNewReservation::radNoCommClick);
    connect(ui->radFullComm, &QRadioButton::clicked, this, &TfrmNewReservation::radCommissionClick);
    connect(ui->radAccomComm, &QRadioButton::clicked, this, &TfrmNewReservation::radCommissionClick);
    connect(ui->cboAgentName, qOverload<int>(&QComboBox::activated), this, &TfrmNewReservation::cboAgentNameSelect);
    connect(ui->chkToSendBillToAgent, &QCheckBox::clicked, this, &TfrmNewReservation::chkToSendBillToAgentClick);
    connect(ui->chkResSendBillToGuest, &QCheckBox::clicked, this, &TfrmNewReservation::chkResSendBillToGuestClick);
    connect(ui->chkResSendBillToAgent, &QCheckBox::clicked, this, &TfrmNewReservation::chkResSendBillToAgentClick);
    connect(ui->chkBilled, &QCheckBox::clicked, this, &TfrmNewReservation::chkBilledClick);
    connect(ui->btnOldGuest, &QPushButton::clicked, this, &TfrmNewReservation::btnOldGuestClick);
    connect(ui->btnNewGuest, &QPushButton::clicked, this, &TfrmNewReservation::btnNewGuestClick);
    connect(ui->btnView, &QPushButton::clicked, this, &TfrmNewReservation::btnViewClick);
    connect(ui->btnViewAgent, &QPushButton::clicked, this, &TfrmNewReservation::btnViewAgentClick);
    connect(ui->btnPayMethod, &QPushButton::clicked, this, &TfrmNewReservation::btnPayMethodClick);
    connect(ui->btnViewInvoice, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called, hence the test.
        if (OpenReservationInvoice)
            OpenReservationInvoice(ui->edtResNo->text().trimmed(), ui->edtGuestNumber->text().trimmed());
    });
    connect(ui->btnQuotes, &QPushButton::clicked, this, &TfrmNewReservation::btnQuotesClick);
    ui->btnViewQuoteRV->setToolTip(QStringLiteral("View Quote"));
    ui->btnResvEraseQuoteNo->setToolTip(QStringLiteral("Erase quote number"));
    connect(ui->btnViewQuoteRV, &QPushButton::clicked, this, &TfrmNewReservation::btnViewQuoteRVClick);
    connect(ui->btnResvEraseQuoteNo, &QPushButton::clicked, this, [this] { ui->edtQuoteId->clear(); });
    connect(ui->btnSendMail, &QPushButton::clicked, this, &TfrmNewReservation::btnSendMailClick);
    connect(ui->btnOnlineBookings, &QPushButton::clicked, this, [] { ShowModal(frmOnline); });
    connect(ui->cboResType, qOverload<int>(&QComboBox::activated), this, [this] {
        copyPicked("cboResType", "edtResType", QStringLiteral("The reservation types are not setup.") + kNotSetUp);
    });
    connect(ui->cboResSource, qOverload<int>(&QComboBox::activated), this, [this] {
        copyPicked("cboResSource", "edtResSource", QStringLiteral("The reservation sources are not setup.") + kNotSetUp);
    });
    connect(ui->cboResSeason, qOverload<int>(&QComboBox::activated), this, [this] {
        copyPicked("cboResSeason", "edtResSeason", QStringLiteral("The reservation seasons are not setup.") + kNotSetUp);
    });
    connect(ui->cboServType, qOverload<int>(&QComboBox::activated), this, [this] {
        copyPicked("cboServType", "edtServType", QStringLiteral("The service types are not setup.") + kNotSetUp);
    });
    // An empty list cannot be picked from: opening it says what is missing.
    for (QComboBox* list : {ui->cboResType, ui->cboResSource, ui->cboResSeason, ui->cboServType, ui->cboAgentName})
        list->installEventFilter(this);
}

TfrmNewReservation::~TfrmNewReservation()
{
    // A form destroyed after another one took the slot must not empty it for that other form.
    if (frmNewReservation == this)
        frmNewReservation = nullptr;
}

// Catches a mouse press on an enabled list without entries and shows the message in place of an
// empty drop-down. Returning true swallows the press; all other events go on to the dialog. The
// final choice in the chain can only be the agent list, since the constructor installs the filter
// on these five lists alone.
bool TfrmNewReservation::eventFilter(QObject* watched, QEvent* event)
{
    auto* list = qobject_cast<QComboBox*>(watched);
    if (list && event->type() == QEvent::MouseButtonPress && list->isEnabled() && list->count() == 0) {
        const QString what = list == ui->cboResType     ? QStringLiteral("The reservation types are not setup.")
                             : list == ui->cboResSource ? QStringLiteral("The reservation sources are not setup.")
                             : list == ui->cboResSeason ? QStringLiteral("The reservation seasons are not setup.")
                             : list == ui->cboServType  ? QStringLiteral("The service types are not setup.")
                                                        : QStringLiteral("The agents are not setup.");
        MessageDlg(what + kNotSetUp, mtInformation, mbOK);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the picked text into the edit beside the list, which is the field that validation and the
// snapshot read. Both widgets are found by object name and used without a null test, so the names
// passed in must match the form. An entry whose key is empty counts as not set up and leaves the
// edit as it was.
void TfrmNewReservation::copyPicked(const char* listName, const char* editName, const QString& notSetUp)
{
    auto* list = findChild<QComboBox*>(QLatin1String(listName));
    auto* edit = findChild<QLineEdit*>(QLatin1String(editName));
    if (list->currentData().toString().isEmpty()) {
        MessageDlg(notSetUp, mtInformation, mbOK);
        return;
    }
    edit->setText(list->currentText());
}

void TfrmNewReservation::closeEvent(QCloseEvent* event)
{
    // The window's own close neither asks nor clears.
    closeDropDowns();
    QDialog::closeEvent(event);
}

void TfrmNewReservation::closeDropDowns()
{
    for (QComboBox* list : {ui->cboResType, ui->cboResSource, ui->cboResSeason, ui->cboServType, ui->cboAgentName})
        list->hidePopup();
}

// Prepares the dialog for each showing, since the same form object can be shown again with the
// last reservation's state still in it. Everything is cleared before the mode is looked at, so
// fields that the load does not fill stay empty. The lock for a cancelled or checked-out
// reservation is applied at the very end.
void TfrmNewReservation::FormShow()
{
    ResvSaveFromAlloc = false;
    ResvFormShown = false;
    ui->btnSave->setEnabled(true);
    ui->btnClose->setFocus();
    RoomAllocMode.clear();
    ui->cboServType->setCurrentIndex(-1);
    // The empty snapshot is what a new reservation is compared with until its first save; in
    // Change mode a loaded one replaces it below.
    ClearResvSnapshot();
    ClearReservationForm();
    // The rooms of the reservation shown last go with its fields: the grid stands empty until
    // this showing loads its own.
    ui->grdRoomAlloc->SetDataSource(&QnDataMod->RoomAllocDataSource);
    QnDataMod->ADORoomAllocDataSet.Close();
    ui->grdRoomAlloc->RecalcFooters();
    // Today is only the starting value: loading replaces it when the reservation has a due date
    // stored.
    ui->dteDepositDue->setDate(DeskToday());
    ui->dteBalanceDue->setDate(DeskToday());
    if (ResvFormMode == QLatin1String("Change")) {
        LoadReservationDetails();
        // The snapshot has to follow the load, or the loaded values themselves would count as
        // unsaved changes. Unlocking also waits for the load, because it reads the commission
        // buttons to decide whether the agent fields open.
        TakeResvSnapshot();
        UnlockReservationForm();
        for (QRadioButton* r : {ui->radNoComm, ui->radFullComm, ui->radAccomComm})
            r->setEnabled(true);
        EnableResvActions();
        BindResvLookups();
    } else {
        ui->cboResStatus->setEditText(StatusConfirmed);
        ResvArrivalDate = ResvDepartureDate = QDate();
        ResvLoadedStatus.clear();
        ResvLoadedBillCreated = QStringLiteral("N");
        ResvFormShown = true;
        ui->radNoComm->setChecked(true);
        DisableAgentFields();
        for (QRadioButton* r : {ui->radNoComm, ui->radFullComm, ui->radAccomComm})
            r->setEnabled(true);
        ui->chkOnlineBooking->setChecked(false);
        ui->chkBilled->setChecked(false);
        ui->btnViewInvoice->setEnabled(false);
        ui->edtResDate->setText(ShortDateText(DeskToday()));
        ui->edtTotalNights->setText(QStringLiteral("0"));
        ui->edtCancelledReason->clear();
        ui->btnNewGuest->setEnabled(true);
        ui->btnOldGuest->setEnabled(true);
        UnlockReservationForm();
        // This must follow the unlock, which enables the stay-over box; a reservation not yet
        // stored keeps that box and the stored-record actions disabled.
        SetNewResvControls();
        BindResvLookups();
    }
    // Other provider names leave the label as it stands.
    if (BookingProviderName == QLatin1String("Nightsbridge") || BookingProviderName == QLatin1String("Tiscover")
        || BookingProviderName == QLatin1String("None"))
        ui->lblOnlineProviderName->setText(BookingProviderName);
    LockClosedReservation();
}

void TfrmNewReservation::ClearReservationForm()
{
    // Two kinds of line edit are passed over here. Money edits are reset through SetValue below,
    // so that they hold a number, and the editors inside combo boxes are left to the code that
    // resets their lists.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<TMoneyEdit*>(e) && !qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    for (TMoneyEdit* m : findChildren<TMoneyEdit*>())
        m->SetValue(0);
    for (QLineEdit* counter : {ui->edtTotalNights, ui->edtAdvAdult, ui->edtadvChild, ui->edtPersons})
        counter->setText(QStringLiteral("0"));
    ui->cboResStatus->setEditText(QString());
    for (QComboBox* list : {ui->cboResType, ui->cboResSource, ui->cboResSeason, ui->cboServType, ui->cboAgentName})
        list->setCurrentIndex(-1);
    ui->cboArriveTime->setCurrentIndex(0);
    ui->cboDepartTime->setCurrentIndex(0);
    ui->lblTaxPerStr->clear();
    ui->lblForex->setText(QStringLiteral("0"));
    // Setting the button in code does not run radNoCommClick, so the agent fields are not disabled
    // here; FormShow and the load see to that.
    ui->radNoComm->setChecked(true);
    for (QCheckBox* c : {ui->chkDayUse, ui->chkStayOver, ui->ChkWalkIn, ui->chkToSendBillToAgent, ui->chkResSendBillToAgent,
                         ui->chkOnlineBooking, ui->chkBilled})
        c->setChecked(false);
    // The guest is the default addressee, which keeps the rule that guest or agent is ticked on a
    // cleared form.
    ui->chkResSendBillToGuest->setChecked(true);
    ui->memResvNotes->clear();
    // These two are shared globals, not fields: left alone, the last reservation's rate and agent
    // would carry over into this one.
    ResvForexRate = 0;
    SelectedTaGuid.clear();
}

// Gives the values that count as a change when the dialog closes. Text is trimmed, so added outer
// blanks are no change, and the deposit is fixed to two decimals, so 50 and 50.00 compare equal. A
// value added here also needs its empty counterpart in ClearResvSnapshot, at the same position.
QStringList TfrmNewReservation::snapshotValues() const
{
    return {ui->cboResStatus->currentText().trimmed(), ui->edtResType->text().trimmed(), ui->edtResSource->text().trimmed(),
            ui->edtResSeason->text().trimmed(), ui->edtServType->text().trimmed(), ui->edtCancelledReason->text().trimmed(),
            ui->edtGuestNumber->text().trimmed(), ui->edtComments->text().trimmed(), ui->edtConfirm->text().trimmed(),
            ui->edtDepartAdd->text().trimmed(), QString::number(ui->edtDeposit->Value(), 'f', 2)};
}

void TfrmNewReservation::TakeResvSnapshot()
{
    snapshot_ = snapshotValues();
}

void TfrmNewReservation::ClearResvSnapshot()
{
    // Matches a cleared form: ten empty texts, then the deposit as it is formatted for zero. The
    // comparison is by position and length, so a list of another size would differ at every close.
    snapshot_ = QStringList(10, QString());
    snapshot_ << QStringLiteral("0.00");
}

bool TfrmNewReservation::CheckResvChanged()
{
    // The result is also left in the shared ResvDataChanged; finishClose sets that back to false.
    ResvDataChanged = snapshotValues() != snapshot_;
    return ResvDataChanged;
}

// Opens the fields a reservation may be edited in and undoes what LockReservationForm did to them.
// The actions that need a stored reservation are left to EnableResvActions or SetNewResvControls,
// which is why the callers run one of those afterwards.
void TfrmNewReservation::UnlockReservationForm()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->btnSave, ui->btnQuotes, ui->btnNewGuest, ui->btnOldGuest, ui->cboResStatus, ui->cboResType,
             ui->cboResSource, ui->cboResSeason, ui->cboServType, ui->cboArriveTime, ui->cboDepartTime, ui->chkStayOver,
             ui->ChkWalkIn, ui->radNoComm, ui->radFullComm, ui->radAccomComm, ui->edtComments, ui->edtDeposit})
        w->setEnabled(true);
    // A closed reservation shown before left its reason read-only in red.
    ui->edtCancelledReason->setReadOnly(false);
    ui->edtCancelledReason->setStyleSheet(QString());
    // Billing the agent makes sense only with a commission, so the box follows the commission
    // buttons. The caller must have set those first.
    ui->chkToSendBillToAgent->setEnabled(!ui->radNoComm->isChecked());
    if (!ui->radNoComm->isChecked())
        EnableAgentFields();
}

// Switches off what needs a stored reservation: guest view, mail, prints, room allocation, payment
// and three of the menu entries. "Add Extra Information" is not in the list and stays usable.
// LockReservationForm calls this too, as its first step.
void TfrmNewReservation::SetNewResvControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnView, ui->btnSendMail, ui->btnPrintConf, ui->btnRegForm,
                                                      ui->btnAllocRoom, ui->btnPayMethod, ui->chkStayOver})
        w->setEnabled(false);
    for (const char* item : {"popAdjustResvRates", "popChangeResPeriod", "popPrintOccupancy"})
        popRes->findChild<QAction*>(QLatin1String(item))->setEnabled(false);
    ui->edtCancelledReason->setEnabled(ui->cboResStatus->currentText() == StatusCancelled);
}

void TfrmNewReservation::EnableResvActions()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnView, ui->btnRegForm, ui->btnPrintConf, ui->btnSendMail,
                                                      ui->btnAllocRoom, ui->btnPayMethod, ui->chkStayOver})
        w->setEnabled(true);
    for (const char* item : {"popAdjustResvRates", "popChangeResPeriod", "popPrintOccupancy"})
        popRes->findChild<QAction*>(QLatin1String(item))->setEnabled(true);
}

// Closes the form for editing while keeping it readable. The wide disabling comes first and the
// few exceptions are enabled after it; in the other order the payment and guest buttons would end
// up disabled.
void TfrmNewReservation::LockReservationForm()
{
    SetNewResvControls();
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->btnSave, ui->btnQuotes, ui->btnNewGuest, ui->btnOldGuest, ui->cboResStatus, ui->cboResType,
             ui->cboResSource, ui->cboResSeason, ui->cboServType, ui->cboArriveTime, ui->cboDepartTime, ui->chkStayOver,
             ui->ChkWalkIn, ui->edtAgentRef, ui->edtResvCommPerc, ui->edtAgentName, ui->cboAgentName, ui->radNoComm,
             ui->radFullComm, ui->radAccomComm, ui->chkToSendBillToAgent, ui->edtDeposit, ui->edtComments})
        w->setEnabled(false);
    // Still usable: the payment details (read only), the guest, the invoice when billed, the extra
    // information and Close.
    ui->btnPayMethod->setEnabled(true);
    ui->btnView->setEnabled(true);
    ui->btnViewInvoice->setEnabled(ResvLoadedBillCreated == QLatin1String("Y"));
    // The reason of a cancelled reservation stays enabled but read-only, so it can still be
    // selected and scrolled, and is shown in red. For a checked-out one the field is disabled and
    // its colour reset.
    const bool cancelled = ui->cboResStatus->currentText() == StatusCancelled;
    ui->edtCancelledReason->setEnabled(cancelled);
    ui->edtCancelledReason->setReadOnly(cancelled);
    ui->edtCancelledReason->setStyleSheet(cancelled ? QStringLiteral("color: red") : QString());
}

void TfrmNewReservation::LockClosedReservation()
{
    // The decision rests on the status shown, so this must be called only once the form shows a
    // stored status.
    const QString status = ui->cboResStatus->currentText();
    if (status == StatusCancelled || status == StatusCheckedOut)
        LockReservationForm();
}

// Empties the agent fields as well as disabling them, so anything to be kept must be written after
// this call. It leaves SelectedTaGuid alone; radNoCommClick clears that itself.
void TfrmNewReservation::DisableAgentFields()
{
    ui->edtAgentRef->clear();
    ui->edtResvCommPerc->SetValue(0);
    ui->edtAgentName->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtAgentRef, ui->edtResvCommPerc, ui->edtAgentName,
                                                      ui->cboAgentName, ui->chkResSendBillToAgent, ui->btnViewAgent})
        w->setEnabled(false);
}

// The box that addresses the bill to the agent is not enabled here: it opens only through
// chkToSendBillToAgentClick.
void TfrmNewReservation::EnableAgentFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->edtAgentRef, ui->edtResvCommPerc, ui->edtAgentName,
                                                      ui->cboAgentName, ui->btnViewAgent})
        w->setEnabled(true);
}

// Without a commission there is no agent to bill, so the bill goes back to the guest and the
// agent's key is dropped along with the fields. The key matters because the View Agent button goes
// by SelectedTaGuid, not by the name shown.
void TfrmNewReservation::radNoCommClick()
{
    if (!ui->radNoComm->isChecked())
        return;
    ui->chkToSendBillToAgent->setChecked(false);
    ui->chkToSendBillToAgent->setEnabled(false);
    ui->chkResSendBillToAgent->setChecked(false);
    ui->chkResSendBillToAgent->setEnabled(false);
    ui->chkResSendBillToGuest->setChecked(true);
    ui->chkResSendBillToGuest->setEnabled(true);
    ui->cboAgentName->hidePopup();
    SelectedTaGuid.clear();
    DisableAgentFields();
}

void TfrmNewReservation::radCommissionClick()
{
    if (ui->radFullComm->isChecked() || ui->radAccomComm->isChecked())
        EnableAgentFields();
}

void TfrmNewReservation::cboAgentNameSelect(int)
{
    // The name goes into the edit before the key is tested, so it changes even when the message
    // follows.
    ui->edtAgentName->setText(ui->cboAgentName->currentText());
    const QString key = ui->cboAgentName->currentData().toString();
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The agents are not setup.") + kNotSetUp, mtInformation, mbOK);
        return;
    }
    // The key must be set before the fetch and later becomes the agent stored with the
    // reservation. The agent's own commission percentage is then offered as the starting value,
    // and can be overtyped. If the fetch fails, the percentage shown stays as it was.
    SelectedTaGuid = key;
    if (!FetchTravAgentByGuid())
        return;
    TCustomADODataSet& q = QnDataMod->TravAgQuery;
    if (q.RecordCount() > 0)
        ui->edtResvCommPerc->SetValue(q.FieldByName(QStringLiteral("TaCommPerc")).AsFloat());
    q.Close();
    ui->chkToSendBillToAgent->setEnabled(true);
    ui->chkResSendBillToAgent->setChecked(false);
    ui->chkResSendBillToAgent->setEnabled(false);
}

// Moves the bill to one addressee and locks the other out: ticked gives agent on and guest off,
// unticked the reverse. The setChecked calls do not fire clicked, so the two handlers below, which
// guard against both being empty, do not interfere.
void TfrmNewReservation::chkToSendBillToAgentClick()
{
    const bool toAgent = ui->chkToSendBillToAgent->isChecked();
    ui->chkResSendBillToAgent->setChecked(toAgent);
    ui->chkResSendBillToAgent->setEnabled(toAgent);
    ui->chkResSendBillToGuest->setChecked(!toAgent);
    ui->chkResSendBillToGuest->setEnabled(!toAgent);
}

void TfrmNewReservation::chkResSendBillToGuestClick()
{
    // One of the two addressees always stays ticked.
    if (!ui->chkResSendBillToGuest->isChecked() && !ui->chkResSendBillToAgent->isChecked())
        ui->chkResSendBillToGuest->setChecked(true);
}

void TfrmNewReservation::chkResSendBillToAgentClick()
{
    if (!ui->chkResSendBillToAgent->isChecked() && !ui->chkResSendBillToGuest->isChecked())
        ui->chkResSendBillToAgent->setChecked(true);
}

void TfrmNewReservation::chkBilledClick()
{
    // Once a bill was created the tick cannot be taken away by hand; a click on it is undone at
    // once.
    if (ResvLoadedBillCreated == QLatin1String("Y"))
        ui->chkBilled->setChecked(true);
}

void TfrmNewReservation::btnOldGuestClick()
{
    // The search's View Guest shows the picked guest to change, never an empty form to create.
    GuestFormMode = QStringLiteral("Change");
    if (frmQuendleQuickSearch)
        ShowModal(frmQuendleQuickSearch);
}

void TfrmNewReservation::btnNewGuestClick()
{
    if (!frmCreateQuendle)
        return;
    const QString keptNo = ui->edtGuestNumber->text();
    const QString keptName = ui->edtGuestName->text();
    GuestFormCaller = QStringLiteral("RV");
    GuestFormMode = QStringLiteral("New");
    // Both are emptied so that a blank value after the dialog can only mean that no guest was
    // created. Without this, a guest selected earlier would replace the one already on the
    // reservation.
    SelectedGuestNo.clear();
    SelectedGuestName.clear();
    frmCreateQuendle->setWindowTitle(QStringLiteral("Create Quendle"));
    ShowModal(frmCreateQuendle);
    // The guest just created; a form closed without one keeps the guest the reservation had.
    ui->edtGuestNumber->setText(SelectedGuestNo.trimmed().isEmpty() ? keptNo : SelectedGuestNo);
    ui->edtGuestName->setText(SelectedGuestName.trimmed().isEmpty() ? keptName : SelectedGuestName);
    GuestFormCaller.clear();
}

void TfrmNewReservation::btnViewClick()
{
    const QString guest = ui->edtGuestNumber->text().trimmed();
    if (!frmCreateQuendle || guest.isEmpty())
        return;
    // The guest form works on the shared selection, so the reservation's own guest is put there
    // first. An empty number ends the method before the form or the selection is touched.
    SelectedGuestNo = guest;
    GuestFormCaller = QStringLiteral("RV");
    GuestFormMode = QStringLiteral("Change");
    frmCreateQuendle->setWindowTitle(QStringLiteral("View Quendle"));
    ShowModal(frmCreateQuendle);
    GuestFormCaller.clear();
}

void TfrmNewReservation::btnViewAgentClick()
{
    if (SelectedTaGuid.isEmpty()) {
        MessageDlg(QStringLiteral("The agents details cannot be viewed because,\rit has not been selected.\r\rSelect an agent and retry."),
                   mtInformation, mbOK);
        return;
    }
    // The agent form belongs to the reference data: found by its name, not by its header.
    auto* agent = qobject_cast<QDialog*>(FindFormOrNull(QStringLiteral("frmAgentDetails")));
    if (!agent)
        return;
    // The mode is set for this one showing and cleared afterwards, so it does not reach a later
    // use of the agent form.
    TravAgentMode = QStringLiteral("UPDATE");
    ShowModal(agent);
    TravAgentMode.clear();
}

// Reacts to a status picked by hand; nothing is stored or locked until Save. In Change mode the
// reason opens only for a cancellation and is emptied for other statuses, so a reason typed before
// a change of mind is not kept. The read-only state and red colour of a closed reservation are
// taken off as well.
void TfrmNewReservation::cboResStatusSelect(int)
{
    const QString status = ui->cboResStatus->currentText();
    if (ResvFormMode == QLatin1String("Change")) {
        const bool cancelled = status == StatusCancelled;
        if (!cancelled)
            ui->edtCancelledReason->clear();
        ui->edtCancelledReason->setEnabled(cancelled);
        ui->edtCancelledReason->setReadOnly(false);
        ui->edtCancelledReason->setStyleSheet(QString());
    }
    if (status == StatusCancelled || status == StatusCheckedOut)
        MessageDlg(MsgCancelledWarning, mtWarning, mbOK);
}

// Passes total, rule and rate to the calculation through the ResvTax globals and shows the totals
// that follow. The caller must have put the total into the grand total field already, because this
// method changes it only when tax is added on top or when there is no positive total.
void TfrmNewReservation::showTaxDisplay(double total, const QString& rule, double rate)
{
    if (!(total > 0)) {
        ui->lblTaxPerStr->clear();
        ui->edtTaxTotal->SetValue(0);
        ui->edtGrandTotal->SetValue(0);
        return;
    }
    ResvTaxBase = total;
    ResvTaxInclusive = rule;
    ResvSplitTaxPerc = rate;
    CalcReservationTax();
    // Rule "N" with a rate adds the calculated tax to the total: 1000.00 with a tax of 150.00
    // shows 1150.00.
    if (rule == QLatin1String("N") && rate != 0)
        ui->edtGrandTotal->SetValue(RoundMoney(total + ResvTaxAmountIncl));
}

// Converts what the grand total and tax fields show, so both must be final before the call. At a
// rate of 1.25, a grand total of 200.00 becomes 250.00; each amount is rounded by itself.
void TfrmNewReservation::ShowResvForexAmounts()
{
    ui->lblForex->setText(QLocale().toString(ResvForexRate));
    ui->edtForexGrandTot->SetValue(RoundMoney(ui->edtGrandTotal->Value() * ResvForexRate));
    ui->edtForexTaxTot->SetValue(RoundMoney(ui->edtTaxTotal->Value() * ResvForexRate));
}

// Fills the whole form from the stored reservation, then adds what comes from other tables: agent,
// currency, guest, descriptions, deposits and rooms. It runs when the form is shown and again
// after each successful insert or update, so the screen shows what was stored. If the first fetch
// fails it returns before changing a field.
void TfrmNewReservation::LoadReservationDetails()
{
    if (!FetchReservation())
        return;
    // The keys are emptied before the row is read, so that a reservation no longer found does not
    // leave the previous one's guest or lookups for the reads further down.
    ResvLoadedStatus.clear();
    CurGuestNo.clear();
    LookupServGuid.clear();
    LookupResSourceId.clear();
    LookupResTypeId.clear();
    LookupResSeasonId.clear();
    ResvArrivalDate = ResvDepartureDate = QDate();
    // Both values are needed after the query is closed, so they are copied out of the row into
    // locals.
    QString currInd;
    double storedDeposit = 0;
    TCustomADODataSet& q = QnDataMod->ResvQuery;
    if (q.RecordCount() > 0) {
        auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        auto value = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsFloat(); };
        auto date = [&q](const char* f) {
            // A null date becomes an invalid QDate, which the code below tests with isValid.
            const TField field = q.FieldByName(QLatin1String(f));
            return field.IsNull() ? QDate() : field.AsDate();
        };
        ui->edtResNo->setText(text("ResvNo"));
        ui->edtResDate->setText(ShortDateText(date("ResvDate")));
        ResvLoadedStatus = text("ResvStatus");
        ui->cboResStatus->setEditText(ResvLoadedStatus);
        ui->edtQuoteId->setText(text("ResvQuoteIdFK"));
        SelectedForexId = text("ResvCurrencyIdFK");
        ResvForexRate = value("ResvCurrencyRate");
        currInd = text("ResvCurrInd");
        // Kept apart from the field so that putStoredOnlineRefBack can restore it when the number
        // typed is refused.
        storedOnlineRef_ = QString::number(q.FieldByName(QStringLiteral("ResvNightsBridgeRefNo")).AsInteger());
        ui->edtProviderRef->setText(storedOnlineRef_);
        ui->edtGroupName->setText(text("ResvGroupName"));
        ui->memResvNotes->setPlainText(q.FieldByName(QStringLiteral("ResvNotes")).AsString());
        ui->chkOnlineBooking->setChecked(text("ResvOnlineInd") == QLatin1String("Y"));
        ui->chkToSendBillToAgent->setChecked(text("ResvAgentTabBillAddressInd") == QLatin1String("A"));
        const QString addressee = text("ResvBillAddressInd");
        // Everything but "A" counts as the guest, including an empty value, so exactly one of the
        // two boxes is ticked after a load.
        ui->chkResSendBillToAgent->setChecked(addressee == QLatin1String("A"));
        ui->chkResSendBillToGuest->setChecked(addressee != QLatin1String("A"));
        ui->chkDayUse->setChecked(text("ResvDayUseInd") == QLatin1String("Y"));
        ui->chkStayOver->setChecked(text("ResvStayOver") == QLatin1String("Y"));
        ui->ChkWalkIn->setChecked(text("ResvWalkInInd") == QLatin1String("Y"));
        if (date("ResvDepositDueDate").isValid())
            ui->dteDepositDue->setDate(date("ResvDepositDueDate"));
        if (date("ResvBalanceDueDate").isValid())
            ui->dteBalanceDue->setDate(date("ResvBalanceDueDate"));
        ResvLoadedServGuid = text("ResvServIdFK");
        ResvArrivalDate = date("ResvDateArrive");
        ResvDepartureDate = date("ResvDateDepart");
        ui->edtArriveDate->setText(ShortDateText(ResvArrivalDate));
        ui->edtDepartDate->setText(ShortDateText(ResvDepartureDate));
        // A time that is not in the list gives -1 from findText, and qMax turns that into the
        // blank entry: "08:30" selects index 18, "08:15" selects index 0.
        ui->cboArriveTime->setCurrentIndex(qMax(0, ui->cboArriveTime->findText(text("ResvTimeArrive"))));
        ui->cboDepartTime->setCurrentIndex(qMax(0, ui->cboDepartTime->findText(text("ResvTimeDepart"))));
        ResvLoadedBillCreated = text("ResvBillCreated");
        const bool billed = ResvLoadedBillCreated == QLatin1String("Y");
        ui->chkBilled->setChecked(billed);
        ui->btnViewInvoice->setEnabled(billed);
        // A billed reservation keeps its guest, so both guest buttons go off here.
        ui->btnNewGuest->setEnabled(!billed);
        ui->btnOldGuest->setEnabled(!billed);
        // Without rooms the reservation has not started: any status may follow.
        if (!ResvArrivalDate.isValid())
            ResvLoadedStatus = StatusProvisional;
        ui->edtTotalNights->setText(QString::number(q.FieldByName(QStringLiteral("ResvTotalNights")).AsInteger()));
        ui->edtConfirm->setText(text("ResvConfDate"));
        const int adults = q.FieldByName(QStringLiteral("ResvAdults")).AsInteger();
        const int children = q.FieldByName(QStringLiteral("ResvChild")).AsInteger();
        ui->edtAdvAdult->setText(QString::number(adults));
        ui->edtadvChild->setText(QString::number(children));
        ui->edtPersons->setText(QString::number(adults + children));
        CurGuestNo = text("ResvGuestNoFK");
        ui->edtGuestNumber->setText(CurGuestNo);
        LookupServGuid = ResvLoadedServGuid;
        LookupResSourceId = text("ResvSourceIdFK");
        LookupResTypeId = text("ResvTypeIdFK");
        LookupResSeasonId = text("ResvSeasonIdFK");
        CurTaxKeyId = text("ResvTaxKeyIdFK");
        ui->edtCancelledReason->setText(text("ResvCancelledRea"));
        ui->edtComments->setText(q.FieldByName(QStringLiteral("ResvComments")).AsString());
        ui->edtDepartAdd->setText(text("ResvDepartAdd"));
        const double total = RoundMoney(value("ResvTotal"));
        ui->edtGrandTotal->SetValue(total);
        // This field keeps the stored total, while the tax display below may raise the grand
        // total.
        ui->edtTotalForRes->SetValue(total);
        ui->edtDepositRequested->SetValue(value("ResvRequestedDeposit"));
        storedDeposit = value("ResvDeposit");
        // A row stored without a rate has none: the last reservation's rate must not show through.
        const bool noRate = q.FieldByName(QStringLiteral("ResvTaxPerc")).IsNull();
        showTaxDisplay(total, text("ResvTaxInd"), noRate ? 0 : value("ResvTaxPerc"));
        if (noRate) {
            ui->lblTaxPerStr->clear();
            ResvTaxPercText.clear();
        }
        const QString commission = text("ResvComInd");
        if (commission == QLatin1String("RC"))
            ui->radAccomComm->setChecked(true);
        else if (commission == QLatin1String("FB"))
            ui->radFullComm->setChecked(true);
        else
            ui->radNoComm->setChecked(true);
        // Disabling also empties the agent fields, so this comes before they are filled. Reference
        // and percentage are taken over only with a commission.
        ui->radNoComm->isChecked() ? DisableAgentFields() : EnableAgentFields();
        if (!ui->radNoComm->isChecked()) {
            ui->edtAgentRef->setText(text("ResvAgentRef"));
            ui->edtResvCommPerc->SetValue(value("ResvComPerc"));
        }
        const QString agent = text("ResvAgentIdFK");
        if (!agent.isEmpty()) {
            SelectedTaGuid = CurTaGuid = agent;
            // The key has to be in CurTaGuid before the read, which gives the name back in
            // CurTaName.
            ReadTravAgent();
            ui->edtAgentName->setText(CurTaName);
            ui->chkToSendBillToAgent->setEnabled(true);
        }
        ui->edtCancelledReason->setEnabled(ui->cboResStatus->currentText() == StatusCancelled);
    }
    q.Close();

    if (currInd == QLatin1String("Y")) {
        // The foreign amounts are worked out from the grand total and tax fields, which the row
        // above has just set. Without the currency mark they are zeroed, so nothing remains from a
        // reservation shown earlier.
        ReadCurrency();
        ShowResvForexAmounts();
    } else {
        clearForexAmounts();
    }

    ReadGuestDetails();
    if (!CurGuestNo.isEmpty())
        ui->edtGuestName->setText(CurGuestFirstName + QLatin1Char(' ') + CurGuestSurname);

    // A fetch that failed has said so; the ones after it are not tried.
    for (auto [fetch, query, field, edit] :
         {std::tuple{&FetchService, &QnDataMod->ServiceQuery, "ServDesc", ui->edtServType},
          std::tuple{&FetchResSource, &QnDataMod->ResQuery, "ResSourceDesc", ui->edtResSource},
          std::tuple{&FetchResType, &QnDataMod->ResTypeQuery, "ResTypeDesc", ui->edtResType},
          std::tuple{&FetchResSeason, &QnDataMod->ResSeasonQuery, "ResSeasonDesc", ui->edtResSeason}}) {
        if (!fetch())
            break;
        if (query->RecordCount() > 0)
            edit->setText(query->FieldByName(QLatin1String(field)).AsString().trimmed());
        query->Close();
    }

    SumResvDeposits();
    // The deposit shown is the one stored with the reservation plus the payments summed just
    // before, and it lowers the amount due. Stored 50.00 and paid 100.00 show 150.00; with a grand
    // total of 1150.00 that leaves 1000.00. An overpaid reservation gives a negative amount.
    ui->edtDeposit->SetValue(RoundMoney(storedDeposit + ResvDepositsPaid));
    ui->edtAmtDue->SetValue(RoundMoney(ui->edtGrandTotal->Value() - ui->edtDeposit->Value()));
    if (ui->edtDeposit->Value() > 0)
        UpdateShadowDeposit();
    RefreshResvRoomGrid();
    ReadResvGuestAlert();
    if (!ResvGuestAlertReason.isEmpty())
        alertGuest->ShowAlert(QStringLiteral("Tolvane Guest Alert  \r   \rREASON:\r") + ResvGuestAlertReason + QStringLiteral("\r"));
}

void TfrmNewReservation::setStatusBack()
{
    // Puts back the text only: the warning in cboResStatusSelect does not appear, since no item
    // was picked.
    ui->cboResStatus->setEditText(ResvLoadedStatus);
}

// Checks the form before a save and reports through ResvValidationFailed, having told the user
// why. It goes from unreadable amounts over the deposit requested, the quote and the user to the
// rules in FirstFailedResvCheck, and stops at the first failure, so one save attempt brings one
// complaint.
void TfrmNewReservation::ValidateReservation()
{
    ResvValidationFailed = false;
    // Starts as true so that an empty quote number passes; only a number entered is looked up.
    ResvQuoteFound = true;
    if (!AmountsReadable(this)) {
        ResvValidationFailed = true;
        return;
    }
    if (ui->edtDepositRequested->Value() < 0) {
        MessageDlg(QStringLiteral("The deposit requested cannot be negative."), mtError, mbOK);
        ui->edtDepositRequested->setFocus();
        ResvValidationFailed = true;
        return;
    }
    const QString quote = ui->edtQuoteId->text().trimmed();
    if (!quote.isEmpty()) {
        SelectedQuoteId = quote;
        if (!CheckResvQuoteExists()) {
            ResvValidationFailed = true;
            return;
        }
    }
    EnteredShiftUserId = ui->edtResvUserId->text().trimmed();
    // A false return means the read itself failed. A user that does not exist is a different case:
    // it comes back in ShiftUserFound and is judged with the other rules below.
    if (!ReadShiftUserName()) {
        ResvValidationFailed = true;
        return;
    }

    TResvCheckInput in;
    in.NewMode = ResvFormMode != QLatin1String("Change");
    in.ShiftUserFound = ShiftUserFound;
    in.QuoteFound = ResvQuoteFound;
    in.GuestNo = ui->edtGuestNumber->text().trimmed();
    in.Status = ui->cboResStatus->currentText();
    in.Type = ui->edtResType->text().trimmed();
    in.Source = ui->edtResSource->text().trimmed();
    in.Season = ui->edtResSeason->text().trimmed();
    in.Service = ui->edtServType->text().trimmed();
    in.FullComm = ui->radFullComm->isChecked();
    in.AccomComm = ui->radAccomComm->isChecked();
    in.AgentName = ui->edtAgentName->text();
    in.CancelReason = ui->edtCancelledReason->text().trimmed();
    in.LoadedStatus = ResvLoadedStatus;
    in.Arrival = ResvArrivalDate;
    in.Departure = ResvDepartureDate;
    in.Today = DeskToday();
    // The rules get plain values and touch no widget. They answer with the first failure, which
    // carries its text, the name of the control concerned and how to show it; an empty answer
    // means the reservation may be saved.
    const auto failed = FirstFailedResvCheck(in);
    if (!failed)
        return;
    ResvValidationFailed = true;
    if (failed->StatusBack)
        setStatusBack();
    auto* control = failed->Control.isEmpty() ? nullptr : findChild<QWidget*>(failed->Control);
    // A plain field gets the focus before the message, so the cursor stands there once it is
    // closed. A list to be dropped open waits until after the message, since a popup opened first
    // would be covered or closed by the modal dialog.
    if (control && !failed->DropDown && control->isEnabled())
        control->setFocus();
    switch (failed->Show) {
    case TResvCheckShow::ErrorDialog:
        MessageDlg(failed->Text, mtError, mbOK);
        break;
    case TResvCheckShow::InformationDialog:
        MessageDlg(failed->Text, mtInformation, mbOK);
        break;
    case TResvCheckShow::ErrorBox:
        MessageBox(this, failed->Text, failed->Caption, MB_OK | MB_ICONERROR);
        break;
    }
    if (auto* list = qobject_cast<QComboBox*>(control); list && failed->DropDown && list->isEnabled())
        list->showPopup();
}

// Collects the tax rule, rate and tax key that are stored with the reservation. The three are
// emptied first, so a read that fails leaves nothing from the last save. A false return makes
// btnSaveClick abandon the save.
bool TfrmNewReservation::prepareResvTaxFields()
{
    ResvRecTaxPerc = 0;
    ResvRecTaxKeyId.clear();
    ResvRecTaxInd.clear();
    if (!ReadTaxInclusiveFlag())
        return false;
    ResvRecTaxInd = TaxInclusive.trimmed();
    if (ResvFormMode == QLatin1String("Change"))
        SelectedServGuid = ui->cboServType->currentIndex() >= 0 ? ui->cboServType->currentData().toString() : ResvLoadedServGuid;
    else
        SelectedServGuid = ui->cboServType->currentData().toString();
    if (!FetchServiceTax())
        return false;
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    // A service without a tax row is no failure: the rate stays 0 and the key empty.
    if (q.RecordCount() > 0) {
        ResvRecTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
        ResvRecTaxKeyId = q.FieldByName(QStringLiteral("ServTaxIdFK")).AsString().trimmed();
    }
    q.Close();
    return true;
}

// Turns the commission buttons into the stored code: "NO", "FB" for full or "RC" for
// accommodation, the same codes LoadReservationDetails reads back. With "NO" the agent's
// reference, percentage and key are emptied, so no agent is stored beside it.
void TfrmNewReservation::SetCommissionCode()
{
    if (ui->radNoComm->isChecked()) {
        ResvRecComInd = QStringLiteral("NO");
        ResvRecAgentRef.clear();
        ResvRecComPerc = 0;
        ResvRecAgentGuid.clear();
        return;
    }
    ResvRecComInd = ui->radFullComm->isChecked() ? QStringLiteral("FB") : QStringLiteral("RC");
    ResvRecAgentRef = ui->edtAgentRef->text().trimmed();
    ResvRecComPerc = ui->edtResvCommPerc->Value();
    ResvRecAgentGuid = SelectedTaGuid;
}

// Copies the remaining fields into the globals for the insert or update, so it must run directly
// before either. The audit values come from the screen as well, and the user is the one
// ValidateReservation has just read.
void TfrmNewReservation::SaveReservationFields()
{
    ResvRecDepositDueDate = ui->dteDepositDue->date();
    ResvRecBalanceDueDate = ui->dteBalanceDue->date();
    ResvRecGroupName = ui->edtGroupName->text().trimmed();
    ResvRecNotes = ui->memResvNotes->toPlainText().trimmed();
    ResvRecTimeArrive = ui->cboArriveTime->currentText().trimmed();
    ResvRecTimeDepart = ui->cboDepartTime->currentText().trimmed();
    ResvRecDayUseInd = yesNo(ui->chkDayUse->isChecked());
    ResvRecWalkInInd = yesNo(ui->ChkWalkIn->isChecked());
    ResvRecStayOver = yesNo(ui->chkStayOver->isChecked());
    // Two marks are stored: this one is "A" or empty for the agent tab, the next "A" or "G" for
    // the bill's addressee.
    ResvRecAgentBillInd = ui->chkToSendBillToAgent->isChecked() ? QStringLiteral("A") : QString();
    ResvRecBillAddressInd = ui->chkResSendBillToAgent->isChecked() ? QStringLiteral("A") : QStringLiteral("G");
    ResvRecRequestedDeposit = ui->edtDepositRequested->Value();
    AuditShiftUserId = EnteredShiftUserId;
    AuditGuestName = ui->edtGuestName->text().trimmed();
    AuditAmount = ui->edtGrandTotal->Value();
    AuditRoomNo.clear();
}

// Saves by one of three ways: insert for a new reservation, update for a changed one, cancel when
// the status shown is cancelled. Success is read from a flag of the routine called, and only then
// is the snapshot renewed, which is how btnCloseClick can tell that a save went through.
void TfrmNewReservation::btnSaveClick()
{
    ValidateReservation();
    SelectedServGuid.clear();
    // A tax rule or rate that could not be read stores no reservation (said so already).
    if (!ResvValidationFailed && !prepareResvTaxFields())
        ResvValidationFailed = true;
    SetCommissionCode();
    if (ResvValidationFailed)
        return;
    if (ResvFormMode != QLatin1String("Change")) {
        SaveReservationFields();
        InsertReservation();
        // A failed insert leaves the form in New mode with its entries, so the clerk can correct
        // them and save again.
        if (!ResvInsertedOk) {
            putStoredOnlineRefBack();
            return;
        }
        ui->edtResNo->setText(SelectedResvNo);
        // From here on the reservation exists: the mode must change, or the next save would insert
        // it a second time. The reload then shows the stored values, and the snapshot after it
        // makes them the new basis for comparison.
        ResvFormMode = QStringLiteral("Change");
        EnableResvActions();
        BindResvLookups();
        LoadReservationDetails();
        TakeResvSnapshot();
        return;
    }
    if (ui->cboResStatus->currentText() != StatusCancelled) {
        SaveReservationFields();
        UpdateReservation();
        // A refused or failed update keeps what was typed, but for a booking another reservation holds.
        putStoredOnlineRefBack();
        if (ResvUpdatedOk) {
            // The number is taken from the form before the reload, as the selection may have moved
            // since it was shown.
            SelectedResvNo = ui->edtResNo->text().trimmed();
            LoadReservationDetails();
            TakeResvSnapshot();
            // Only checked out needs testing here, because a cancelled status takes the other
            // branch.
            if (ui->cboResStatus->currentText() == StatusCheckedOut)
                LockClosedReservation();
        }
    } else {
        // A cancellation skips SaveReservationFields, so other edits on the form are not gathered
        // for storing. Afterwards the fields are not reloaded; the snapshot takes them as they
        // stand, and the form is locked.
        CancelReservation();
        if (ResvCancelledOk) {
            TakeResvSnapshot();
            LockClosedReservation();
        }
    }
    ResvSaveFromAlloc = false;
}

// Acts only when the booking number typed is held by another reservation. In Change mode the
// number last loaded returns; a new reservation has none stored, so the field is emptied.
void TfrmNewReservation::putStoredOnlineRefBack()
{
    if (OnlineBookingHeld)
        ui->edtProviderRef->setText(ResvFormMode == QLatin1String("Change") ? storedOnlineRef_ : QString());
}

void TfrmNewReservation::btnSendMailClick()
{
    ShowConfirmEmail(this, ui->edtGuestNumber->text().trimmed(), ui->edtResNo->text().trimmed());
}

// The common end of each way out of btnCloseClick. The form is emptied here and again at the next
// showing, and the dialog closes with accept whether or not anything was saved.
void TfrmNewReservation::finishClose()
{
    CloseConfirmEmail();
    ClearReservationForm();
    ResvDataChanged = false;
    accept();
}

void TfrmNewReservation::btnCloseClick()
{
    closeDropDowns();
    // A cancelled status closes without a question, whatever else was edited. Otherwise the
    // question comes only when a field in the snapshot differs.
    if (ui->cboResStatus->currentText() == StatusCancelled || !CheckResvChanged()) {
        finishClose();
        return;
    }
    // Only the answer No drops the changes; any other result goes on to the save.
    if (MessageDlg(MsgDataNotSaved, mtWarning, mbYes | mbNo) == mrNo) {
        finishClose();
        return;
    }
    // Yes saves, and closes once the save went through.
    btnSaveClick();
    // Both tests are needed: validation may have passed while the insert, update or cancellation
    // failed. In that case the snapshot is still the old one, the fields still differ, and the
    // dialog stays open with what was typed.
    if (!ResvValidationFailed && !CheckResvChanged())
        finishClose();
}

void TfrmNewReservation::btnPayMethodClick()
{
    // The payment dialog gets its reservation through these three globals, so they are filled
    // before it is shown.
    PayMethodResvNo = ui->edtResNo->text();
    PayMethodResvDate = ui->edtResDate->text();
    PayMethodGuestName = ui->edtGuestName->text();
    ShowModal(frmPaymentMethod);
    // After OK or Cancel alike, the dialog's currency choice decides what the foreign amounts show.
    if (frmPaymentMethod->ShowsForeignAmounts()) {
        // The rate must be taken over first, because ShowResvForexAmounts multiplies by this
        // global.
        ResvForexRate = frmPaymentMethod->ForexRate;
        ShowResvForexAmounts();
    } else {
        clearForexAmounts();
    }
}

// Resets what is shown and leaves ResvForexRate as it is.
void TfrmNewReservation::clearForexAmounts()
{
    ui->edtForexGrandTot->SetValue(0);
    ui->edtForexTaxTot->SetValue(0);
    ui->lblForex->setText(QStringLiteral("0"));
}

void TfrmNewReservation::btnQuotesClick()
{
    // Closed without a pick, the number shown stays as it was.
    const QString picked = PickClosedQuoteForReservation();
    if (!picked.isEmpty())
        ui->edtQuoteId->setText(picked);
}

void TfrmNewReservation::btnViewQuoteRVClick()
{
    // Set to false first, so that a true found after the check can only come from this lookup. The
    // check's own return value is a separate answer: false ends the method without a further
    // message, while a lookup that ran but found nothing brings the message about an invalid
    // number.
    ResvQuoteFound = false;
    const QString quote = ui->edtQuoteId->text().trimmed();
    if (quote.isEmpty()) {
        MessageDlg(QStringLiteral("The Quote Id. is either blank\ror does not exist."), mtInformation, mbOK);
        return;
    }
    SelectedQuoteId = quote;
    if (!CheckResvQuoteExists())
        return;
    if (!ResvQuoteFound) {
        MessageDlg(QStringLiteral("The Quote Id. is invalid. Please verify and retry."), mtError, mbOK);
        ui->edtQuoteId->setFocus();
        return;
    }
    ViewQuoteClick();
}
