/*
 * Edits one guest's profile, either as a new guest or as a change to a stored one, depending on
 * GuestFormMode. FormShow clears or loads the fields, and a load also keeps a trimmed copy of the
 * compared ones in stored_. Saving goes through save(), which validates, passes values on through
 * globals, writes, and closes the form or readies it for the next guest. Each way of leaving
 * without saving ends in btnCancelClick, which uses stored_ to decide whether to ask first.
 * closeForm() does the actual closing and must be used instead of reject(), which would ask again.
 */
#include "CreateQuendle.h"
#include "GuestLetter.h"
#include "ResConfirmEmail.h"

#include "ui_CreateQuendle.h"

#include "AlertWindow.h"
#include "ClosedQuotes.h"
#include "DataGrid.h"
#include "DbError.h"
#include "FormLookup.h"
#include "GridReport.h"
#include "GlobalText.h"
#include "LookupCombo.h"
#include "Guests.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendleHistory.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "DocumentText.h"

#include <QLocale>
#include <QShowEvent>

TFormSlot<TfrmCreateQuendle> frmCreateQuendle("frmCreateQuendle");
bool GuestInvalid = false;

namespace {

const QString kModeNew = QStringLiteral("New");
const QString kModeChange = QStringLiteral("Change");

// The fields whose change makes the form dirty; notes, alert, account, tax and room preference are
// not among them.
const char* const kComparedFields[] = {
    "edtGuestName", "edtGuestSurname", "edtGuestOccupation", "edtGuestCompany", "edtGuestAdd1",   "edtGuestAdd2",
    "edtGuestCity", "edtGuestState",   "edtGuestCountry",    "edtPostCode",     "edtGuestID",     "edtGuestPassNo",
    "edtGuestPref", "edtGuestRating",  "edtGuestTel",        "edtMobilNo",      "edtEMail",       "edtGuestFaxNo",
    "edtCarReg",    "edtGuestTitle",   "edtGuestNation",     "edtGuestType",    "cboSex"};

// Each field a loaded guest fills, with its column.
const struct {
    // The object name of a widget in the ui file. It is looked up with findChild at run time, so a
    // name that no longer matches is skipped without a message instead of failing the build.
    const char* control;
    const char* column;
} kLoadedFields[] = {
    {"edtGuestNo", "GuestNo"},         {"edtGuestName", "GuestFirstName"}, {"edtGuestSurname", "GuestSurname"},
    {"edtGuestOccupation", "GuestOccup"}, {"edtGuestCompany", "GuestCo"},  {"edtGuestAdd1", "GuestAdd1"},
    {"edtGuestAdd2", "GuestAdd2"},     {"edtGuestCity", "GuestCity"},      {"edtGuestState", "GuestState"},
    {"edtGuestCountry", "GuestCountry"}, {"edtPostCode", "GuestPostCode"}, {"edtGuestID", "GuestIDNr"},
    {"edtGuestPassNo", "GuestPassNr"}, {"edtGuestPref", "GuestPref"},      {"edtGuestRoomPref", "GuestRoomPref"},
    {"edtGuestRating", "GuestRating"}, {"edtGuestTel", "GuestTel"},        {"edtMobilNo", "GuestMobFon"},
    {"edtEMail", "GuestEMail"},        {"edtGuestFaxNo", "GuestFax"},      {"edtCarReg", "GuestCarReg"},
    {"edtGuestTitle", "GuestTitleDesc"}, {"edtGuestNation", "GuestNatDesc"}, {"edtGuestType", "GuestTypeDesc"},
    {"cboSex", "GuestSex"},            {"memGuestNotes", "GuestNotes"},    {"edtGuestAccNo", "GuestAccNo"},
    {"edtGuestTaxNo", "GuestTaxNo"}};

constexpr int kNotesLength = 499;

// Line edits, combo boxes and plain text edits are understood; a null pointer or another kind of
// widget reads as an empty string.
QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

// The counterpart of textOf for the same three kinds. For a combo box it sets the edit text
// without picking an item, so the box has to be editable.
void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}

// A lookup box over one code list, read again from the database; nothing picked.
void bindLookup(TDBLookupComboBox* box, TCustomADODataSet& list, TDataSource& source, const QString& keyField,
                const QString& textField)
{
    box->SetKeyField(keyField);
    box->SetListField(textField);
    box->SetListSource(&source);
    // Closing first makes Open run the query again, so codes added since the last showing appear
    // in the list.
    list.Close();
    list.Open();
    // Done last, because filling the list may leave an item selected. The guest's own value is
    // shown in the edit field beside the box, not in the box.
    box->setCurrentIndex(-1);
}

} // namespace

TfrmCreateQuendle::TfrmCreateQuendle(QWidget* parent)
    : TQnForm(parent), alertGuest(new TAlertWindow(this)), ui(new Ui::TfrmCreateQuendle)
{
    ui->setupUi(this);
    alertGuest->setObjectName(QStringLiteral("alertGuest"));
    alertGuest->SetHideDelay(4000);
    // lineEdit() exists only on an editable combo box, so cboSex must stay editable in the ui
    // file.
    ui->cboSex->lineEdit()->setMaxLength(1);
    // Inside a dialog, push buttons are auto-default and take over the Enter key when focused.
    // With that switched off, Enter goes to btnSave wherever the focus is among the buttons.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    ui->btnSave->setDefault(true);

    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmCreateQuendle::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmCreateQuendle::btnCancelClick);
    connect(ui->btnCopyQuote, &QPushButton::clicked, this, &TfrmCreateQuendle::btnCopyQuoteClick);
    connect(ui->btnLetter, &QPushButton::clicked, this, &TfrmCreateQuendle::btnLetterClick);
    connect(ui->btnSendGuestMail, &QPushButton::clicked, this, &TfrmCreateQuendle::btnSendGuestMailClick);
    connect(ui->btnCreateGuestAvail, &QPushButton::clicked, this, &TfrmCreateQuendle::btnCreateGuestAvailClick);
    connect(ui->btnPrintGuestHistory, &QPushButton::clicked, this, &TfrmCreateQuendle::btnPrintGuestHistoryClick);
    // activated fires for a choice made by the user, not for setCurrentIndex. Resetting the three
    // boxes to -1 therefore does not wipe the text of the edit fields beside them.
    connect(ui->cboGuestTitle, qOverload<int>(&QComboBox::activated), this, &TfrmCreateQuendle::cboGuestTitleClick);
    connect(ui->cboGuestNation, qOverload<int>(&QComboBox::activated), this, &TfrmCreateQuendle::cboGuestNationClick);
    connect(ui->cboGuestType, qOverload<int>(&QComboBox::activated), this, &TfrmCreateQuendle::cboGuestTypeClick);
    connect(ui->memGuestNotes, &QPlainTextEdit::textChanged, this, [this] {
        const QString notes = ui->memGuestNotes->toPlainText();
        // setPlainText raises textChanged again, but the second pass finds 499 characters and
        // stops. Pasting 600 characters keeps the first 499.
        if (notes.size() > kNotesLength)
            ui->memGuestNotes->setPlainText(notes.left(kNotesLength));
    });
    connect(this, &QDialog::finished, this, &TfrmCreateQuendle::FormClose);
}

TfrmCreateQuendle::~TfrmCreateQuendle()
{
}

void TfrmCreateQuendle::FormShow()
{
    // Forgets the guest saved in an earlier showing, so SavedGuestNo() tells a caller about this
    // one only.
    saved_.clear();
    ui->btnCreateGuestAvail->setEnabled(GuestFormCallerMain == QLatin1String("QUENDLES"));
    ui->edtGuestUserId->clear();
    ui->pgCreateGuest->setCurrentIndex(0);
    ui->edtGuestName->setFocus();
    stored_.clear();
    if (GuestFormMode == kModeChange)
        LoadGuestDetails();
    else if (GuestFormMode == kModeNew)
        ClearGuestForm();
    // The lists are read after the guest, so a failure here still leaves the loaded fields on
    // screen. It also skips the lists that come after the failing one, as all three share this
    // block.
    try {
        fillLookups();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmCreateQuendle::fillLookups()
{
    bindLookup(ui->cboGuestTitle, QnDataMod->ADOGuestTitleDataSet, QnDataMod->GuestTitleDataSource, "GuestTitleID",
               "GuestTitleDesc");
    bindLookup(ui->cboGuestNation, QnDataMod->ADONationDataSet, QnDataMod->NationDataSource, "GuestNatID", "GuestNatDesc");
    bindLookup(ui->cboGuestType, QnDataMod->ADOGuestTypeDataSet, QnDataMod->GuestTypeDataSource, "GuestTypeID",
               "GuestTypeDesc");
}

void TfrmCreateQuendle::ClearGuestForm()
{
    // The search covers children at any depth, which includes the line edit inside cboSex. That
    // one is left out here and reset through its combo box below, so that index and text are
    // cleared together.
    for (QLineEdit* e : ui->tabGuestDetails->findChildren<QLineEdit*>())
        if (e != ui->cboSex->lineEdit())
            e->clear();
    ui->cboSex->setCurrentIndex(-1);
    ui->cboSex->setEditText(QString());
    ui->memGuestNotes->clear();
    ui->lblGuestSince->clear();
    ui->chkGuestAlert->setChecked(false);
    ui->cboGuestTitle->setCurrentIndex(-1);
    ui->cboGuestNation->setCurrentIndex(-1);
    ui->cboGuestType->setCurrentIndex(-1);
    // A new guest has no history: the last guest's rows go with the fields.
    QnDataMod->ADOGuestPrefRoomDataSet.Close();
    QnDataMod->ADOGuestHistoryDataSet.Close();
    QnDataMod->ADOGuestConsumptionDataSet.Close();
    stored_.clear();
}

void TfrmCreateQuendle::LoadGuestDetails()
{
    // Emptied before the fetch, so that a failed or empty read cannot leave the previous guest's
    // alert in the globals.
    GuestRecAlertFlag.clear();
    GuestRecAlertReason.clear();
    if (!FetchGuest())
        return; // the fetch has shown its error
    TCustomADODataSet& q = QnDataMod->GuestQuery;
    if (q.RecordCount() == 0) {
        q.Close();
        MessageBox(this, MsgGuestNotFound, QStringLiteral("Guest not found"), MB_OK | MB_ICONWARNING);
        return;
    }
    for (const auto& f : kLoadedFields)
        setTextOf(findChild<QWidget*>(QString::fromLatin1(f.control)), q.FieldByName(f.column).AsString().trimmed());
    const QDateTime since = q.FieldByName("GuestSince").Value.toDateTime();
    ui->lblGuestSince->setText(QStringLiteral("Quendle since: ") + ShortDateText(since.date()));
    GuestRecAlertFlag = q.FieldByName("GuestAlertFlag").AsString().trimmed();
    ui->chkGuestAlert->setChecked(GuestRecAlertFlag == QLatin1String("Y"));
    GuestRecAlertReason = q.FieldByName("GuestAlertReason").AsString().trimmed();
    ui->edtAlertReason->setText(GuestRecAlertReason);
    q.Close();
    // The copy is taken from the widgets, not from the query, so it holds what the fields really
    // show. A value cut by a field's length limit, for instance, would otherwise count as a change
    // although nobody had typed anything.
    for (const char* name : kComparedFields)
        stored_[QString::fromLatin1(name)] = textOf(findChild<QWidget*>(QString::fromLatin1(name))).trimmed();
    // ShowGuestAlert builds its text from GuestRecAlertReason, so it has to come after that global
    // is filled.
    if (GuestRecAlertFlag == QLatin1String("Y"))
        ShowGuestAlert();
    LoadGuestPastStaysGrid();
    LoadGuestHistoryGrid();
    LoadGuestConsumptionGrid();
}

void TfrmCreateQuendle::ShowGuestAlert()
{
    alertGuest->ShowAlert(QStringLiteral("Tolvane Guest Alert  \r   \rREASON:\r") + GuestRecAlertReason + QStringLiteral("\r"));
}

void TfrmCreateQuendle::ValidateGuest()
{
    // Starts as invalid and is cleared on the last line only, so every early return below counts
    // as a failure without having to say so.
    GuestInvalid = true;
    const struct {
        QLineEdit* field;
        QComboBox* list;
        const char* caption;
        const char* text;
    } checks[] = {
        {ui->edtGuestName, nullptr, "First Name Missing", "A first name must be entered."},
        {ui->edtGuestSurname, nullptr, "Surname Missing", "A surname must be entered."},
        {ui->edtGuestAdd1, nullptr, "Address Missing", "An address must be entered."},
        {ui->edtGuestCity, nullptr, "Town/City Missing", "A town must be entered."},
        {ui->edtPostCode, nullptr, "Postal Code Missing", "A postal code must be entered."},
        {ui->edtGuestTitle, ui->cboGuestTitle, "Guest Title Missing", "A guest title must be selected."},
        {ui->edtGuestNation, ui->cboGuestNation, "Guest Nationality Missing", "A guest nationality must be selected."},
        {ui->edtGuestType, ui->cboGuestType, "Guest Type Missing", "A guest type must be selected."},
    };
    // Stops at the first empty field: with surname and town both blank, only the surname is
    // reported. Blanks alone count as empty. For title, nationality and type it is the edit field
    // that is tested, not the box, since the box has nothing picked after a load.
    for (const auto& c : checks) {
        if (!c.field->text().trimmed().isEmpty())
            continue;
        if (c.list) {
            c.list->showPopup();
            c.list->setFocus();
        }
        MessageBox(this, QString::fromLatin1(c.text), QString::fromLatin1(c.caption), MB_OK | MB_ICONERROR);
        if (!c.list)
            c.field->setFocus();
        return;
    }
    // ReadShiftUserName takes no argument and answers through ShiftUserFound, so the typed id must
    // be in the global first. save() later copies the same id into the audit global.
    EnteredShiftUserId = ui->edtGuestUserId->text().trimmed();
    ReadShiftUserName();
    if (!ShiftUserFound) {
        MessageDlg(QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator."), mtError, mbOK);
        ui->edtGuestUserId->setFocus();
        return;
    }
    GuestInvalid = false;
}

bool TfrmCreateQuendle::save()
{
    ValidateGuest();
    if (GuestInvalid)
        return false;
    // Stored as "Y" or empty, which matches the test LoadGuestDetails makes when it sets the box.
    GuestRecAlertFlag = ui->chkGuestAlert->isChecked() ? QStringLiteral("Y") : QString();
    GuestRecAlertReason = ui->edtAlertReason->text().trimmed();
    GuestRecAccNo = ui->edtGuestAccNo->text().trimmed();
    GuestRecTaxNo = ui->edtGuestTaxNo->text().trimmed();
    GuestRecRoomPref = ui->edtGuestRoomPref->text().trimmed();
    AuditShiftUserId = EnteredShiftUserId;
    if (GuestFormMode == kModeNew) {
        InsertGuest();
        if (!GuestSaveOk)
            return false; // what was typed stays for another try
        // Kept before the form closes, because a caller reads it through SavedGuestNo()
        // afterwards. It is reached only after a successful write, so a failed one leaves it as it
        // was.
        saved_ = SelectedGuestNo.trimmed();
        ClearGuestForm();
        // When a new reservation is being made, one guest is enough and the form closes. Otherwise
        // it stays open, and btnCancelClick has to allow for a save that succeeded without
        // closing.
        if (ResvFormMode == kModeNew)
            closeForm();
        else
            ui->edtGuestName->setFocus(); // ready for the next guest
        return true;
    }
    SelectedGuestTitleDesc = ui->edtGuestTitle->text();
    SelectedGuestNationDesc = ui->edtGuestNation->text();
    SelectedGuestTypeDesc = ui->edtGuestType->text();
    UpdateGuest();
    if (!GuestSaveOk)
        return false;
    saved_ = SelectedGuestNo.trimmed();
    ClearGuestForm();
    GuestFormDirty = false;
    closeForm();
    return true;
}

void TfrmCreateQuendle::btnSaveClick()
{
    save();
}

// On a change, each field is compared with its loaded value; on a new guest, any text counts. The
// typed text is not trimmed, so "Smith " against a stored "Smith" is a change. With stored_ empty,
// value() returns a null string, which equals an empty field.
bool TfrmCreateQuendle::FieldsChanged() const
{
    for (const char* name : kComparedFields) {
        const QString typed = textOf(findChild<QWidget*>(QString::fromLatin1(name)));
        if (GuestFormMode == kModeChange ? typed != stored_.value(QString::fromLatin1(name)) : !typed.isEmpty())
            return true;
    }
    return false;
}

void TfrmCreateQuendle::btnCancelClick()
{
    GuestFormDirty = FieldsChanged();
    if (!GuestFormDirty) {
        ClearGuestForm();
        closeForm();
    } else {
        // No drops the entries and closes. Yes closes only after a good save, and isVisible()
        // avoids closing twice, since save() often closes the form itself. Cancel, or a save that
        // fails, leaves the form open with the entries in place.
        const int answer = MessageDlg(MsgDataNotSaved, mtWarning, mbYes | mbNo | mbCancel);
        if (answer == mrNo) {
            ClearGuestForm();
            closeForm();
            GuestFormDirty = false;
        } else if (answer == mrYes && save() && isVisible()) {
            closeForm();
        }
    }
    FormClose();
}

void TfrmCreateQuendle::btnCreateGuestAvailClick()
{
    // The form closes as Close closes it, so what was typed is asked about first.
    btnCancelClick();
    // Still visible means that the user cancelled or the save failed, so the availability form
    // must not come up over unfinished entries.
    if (isVisible())
        return;
    if (QWidget* availability = FindFormOrNull(QStringLiteral("frmAvailability"))) {
        availability->show();
        availability->raise();
        availability->activateWindow();
    }
}

void TfrmCreateQuendle::reject()
{
    // closing_ is true only inside closeForm(). A reject() reached during that close goes straight
    // to QDialog instead of asking about changes a second time.
    if (closing_)
        QDialog::reject();
    else
        btnCancelClick();
}

void TfrmCreateQuendle::btnLetterClick()
{
    // The number shown in the form replaces SelectedGuestNo; an empty field leaves the global as
    // it was.
    if (!ui->edtGuestNo->text().trimmed().isEmpty())
        SelectedGuestNo = ui->edtGuestNo->text().trimmed();
    ShowModal(frmGuestLetter);
}

void TfrmCreateQuendle::btnSendGuestMailClick()
{
    ShowConfirmEmail(this, SelectedGuestNo, QString());
}

void TfrmCreateQuendle::closeForm()
{
    // The e-mail window is closed first, so it does not stay behind once the guest form is gone.
    CloseConfirmEmail();
    closing_ = true;
    QDialog::reject();
    closing_ = false;
}

// Runs on the finished signal and also at the end of btnCancelClick, possibly twice for one close;
// hiding a popup that is already hidden does no harm.
void TfrmCreateQuendle::FormClose()
{
    ui->cboGuestTitle->hidePopup();
    ui->cboGuestNation->hidePopup();
    ui->cboGuestType->hidePopup();
}

void TfrmCreateQuendle::cboGuestTitleClick()
{
    ui->edtGuestTitle->setText(ui->cboGuestTitle->currentText());
}

void TfrmCreateQuendle::cboGuestNationClick()
{
    ui->edtGuestNation->setText(ui->cboGuestNation->currentText());
}

void TfrmCreateQuendle::cboGuestTypeClick()
{
    ui->edtGuestType->setText(ui->cboGuestType->currentText());
}

void TfrmCreateQuendle::btnGuestHistoryClick()
{
    SelectedGuestNo = ui->edtGuestNo->text().trimmed();
    if (!SelectedGuestNo.isEmpty())
        ShowModal(frmGuestHistory);
    else
        MessageDlg(QStringLiteral("Guest History cannot be displayed\rbecause the guest record has not been created.\r"
                                  "Create the guest record first.\rIt is possible that no history records exist."),
                   mtInformation, mbOK);
    SelectedGuestNo.clear();
}

void TfrmCreateQuendle::btnPrintGuestHistoryClick()
{
    PrintGrid(*ui->grdGuestHistory,
              {QStringLiteral("Tolvane History ") + ui->edtGuestNo->text() + ' ' + ui->edtGuestName->text() + ' '
               + ui->edtGuestSurname->text()},
              this, QStringLiteral("prdGuestHistory"));
}

void TfrmCreateQuendle::btnCopyQuoteClick()
{
    // The picker writes the picked quotation's client into this form's fields.
    QuotePickForResv = false;
    if (frmClosedQuotes)
        ShowModal(frmClosedQuotes);
}
