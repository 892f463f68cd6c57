/*
 * Runs the dialog that enters or changes one travel agent. TravAgentMode must be set before the
 * form is shown: FormShow empties the edits and, for an update, fills them from the database.
 * Saving goes through ValidateTravAgent, then CollectTravAgentFields, which copies the edits to
 * the shared TaRec globals, then the insert or update. The steps report through globals:
 * TravAgentRejected for a refused entry, ReferenceWriteOk for the write. The table kFields ties
 * edit, column and buffer together, so clearing, loading and collecting cover the same text
 * fields.
 */
#include "TravAgDetails.h"

#include "ui_TravAgDetails.h"

#include "LockedEdit.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "QuendlesDataMod.h"

#include <QLocale>
#include <QRegularExpressionValidator>
#include <QShowEvent>

TFormSlot<TfrmAgentDetails> frmAgentDetails("frmAgentDetails");
// Reset at the start of each ValidateTravAgent, so it speaks only for the latest check;
// btnSaveClick reads it straight afterwards.
bool TravAgentRejected = false;

namespace {

// Compared with TravAgentMode. With a mode that is neither of these two, FormShow only clears the
// edits and a save does nothing.
const QString kCreate = QStringLiteral("CREATE");
const QString kUpdate = QStringLiteral("UPDATE");

// The text edits with the columns the agent fetch returns for them.
struct TAgentField {
    // A pointer to member, not a widget: it is resolved against the form's own ui at each use, so
    // one constant table serves whichever instance is open.
    QLineEdit* Ui::TfrmAgentDetails::*Edit;
    const char* Column;
    QString* Buffer;
};

// A new text field needs one row here, and its column must be in the result of the agent fetch.
// The commission stays outside because it is read and set as a number, through Value and SetValue.
const TAgentField kFields[] = {
    {&Ui::TfrmAgentDetails::edtTaId, "TaId", &TaRecId},
    {&Ui::TfrmAgentDetails::edtTaName, "TaName", &TaRecName},
    {&Ui::TfrmAgentDetails::edtTaContact, "TaContact", &TaRecContact},
    {&Ui::TfrmAgentDetails::edtTaAdd1, "TaAdd1", &TaRecAdd1},
    {&Ui::TfrmAgentDetails::edtTaAdd2, "TaAdd2", &TaRecAdd2},
    {&Ui::TfrmAgentDetails::edtTaCity, "TaCity", &TaRecCity},
    {&Ui::TfrmAgentDetails::edtPostCode, "TaPostCode", &TaRecPostCode},
    {&Ui::TfrmAgentDetails::edtTaCounty, "TaCounty", &TaRecCounty},
    {&Ui::TfrmAgentDetails::edtTaCountry, "TaCountry", &TaRecCountry},
    {&Ui::TfrmAgentDetails::edtTaPhone, "TaTel", &TaRecTel},
    {&Ui::TfrmAgentDetails::edtMobile, "TaMobFon", &TaRecMobFon},
    {&Ui::TfrmAgentDetails::edtTaEMail, "TaEMail", &TaRecEMail},
    {&Ui::TfrmAgentDetails::edtTaFax, "TaFax", &TaRecFax},
    {&Ui::TfrmAgentDetails::edtTaRemarks, "TaRemarks", &TaRecRemarks},
    {&Ui::TfrmAgentDetails::edtTaVatNo, "TaVatNo", &TaRecVatNo},
    {&Ui::TfrmAgentDetails::edtTaBankAcct, "TaBankAcct", &TaRecBankAcct},
    {&Ui::TfrmAgentDetails::edtTaBankClearNo, "TaBankClearNo", &TaRecBankClearNo},
    {&Ui::TfrmAgentDetails::edtTaBankName, "TaBankName", &TaRecBankName},
};

} // namespace

TfrmAgentDetails::TfrmAgentDetails(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmAgentDetails)
{
    ui->setupUi(this);
    // Unsigned numbers only: digits and the regional separators.
    const QLocale locale;
    // Escaped because the separators land inside a character class. With "." and "," the class
    // accepts "1,234.5" and refuses "-5"; it also accepts "1..2", since it limits the characters
    // and not the shape of the number.
    const QString separators = QRegularExpression::escape(QString(locale.decimalPoint()) + locale.groupSeparator());
    ui->edtTaCommPerc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9") + separators + QStringLiteral("]*")), this));
    // textEdited fires for typing only, not when the program sets the text, so the mark goes as
    // soon as the user starts to correct the value.
    connect(ui->edtTaCommPerc, &QLineEdit::textEdited, this, [this] { markCommission(false); });
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmAgentDetails::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmAgentDetails::btnCancelClick);
}

// Defined here, where ui_TravAgDetails.h is included: unique_ptr needs the complete Ui type to
// delete it, and the header only declares it.
TfrmAgentDetails::~TfrmAgentDetails()
{
}

void TfrmAgentDetails::clearFields()
{
    for (const TAgentField& f : kFields)
        (ui.get()->*f.Edit)->clear();
    ui->edtTaCommPerc->SetValue(0);
    markCommission(false);
}

void TfrmAgentDetails::markCommission(bool on)
{
    ui->edtTaCommPerc->setStyleSheet(on ? QStringLiteral("QLineEdit { border-bottom: 2px solid red; }") : QString());
    ui->edtTaCommPerc->setProperty("errorMarked", on);
}

// Clearing comes first so that nothing of the previous agent remains. If the load then fails or
// finds no row, the edits stay empty and a save is refused for the missing id.
void TfrmAgentDetails::FormShow()
{
    clearFields();
    if (TravAgentMode == kCreate) {
        LockEdit(ui->edtTaId, false);
        ui->edtTaId->setFocus();
    } else if (TravAgentMode == kUpdate) {
        // The id stays fixed during a change, which is why ValidateTravAgent looks for duplicates
        // only when creating.
        LockEdit(ui->edtTaId, true);
        ui->edtTaName->setFocus();
        loadAgent();
    }
}

void TfrmAgentDetails::loadAgent()
{
    if (!FetchTravAgentByGuid())
        return;
    TADOQuery& q = QnDataMod->TravAgQuery;
    if (q.RecordCount() > 0) {
        for (const TAgentField& f : kFields)
            (ui.get()->*f.Edit)->setText(q.FieldByName(QLatin1String(f.Column)).AsString().trimmed());
        ui->edtTaCommPerc->SetValue(q.FieldByName(QStringLiteral("TaCommPerc")).AsFloat());
    }
    q.Close();
}

// Checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. The duplicate check comes last because it alone needs the database.
void TfrmAgentDetails::ValidateTravAgent()
{
    TravAgentRejected = false;
    if (!AmountsReadable(this)) {
        TravAgentRejected = true;
        return;
    }
    auto refuse = [](const QString& text, const QString& caption, QWidget* field) {
        MessageBox(field->window(), text, caption, MB_OK | MB_ICONERROR);
        TravAgentRejected = true;
        field->setFocus();
    };
    if (ui->edtTaId->text().trimmed().isEmpty())
        return refuse(QStringLiteral("An unique agent id. must be entered."), QStringLiteral("Identifier missing"), ui->edtTaId);
    if (ui->edtTaName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("An agent name must be entered."), QStringLiteral("Name missing"), ui->edtTaName);
    if (ui->edtTaAdd1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("An address must be entered."), QStringLiteral("Address missing"), ui->edtTaAdd1);
    // Zero counts as not entered, so a typed 0 is refused as well.
    if (ui->edtTaCommPerc->Value() == 0) {
        markCommission(true);
        return refuse(QStringLiteral("A commission percentage must be entered."), QStringLiteral("Commission percentage missing"),
                      ui->edtTaCommPerc);
    }
    if (TravAgentMode == kCreate) {
        // The fetch takes no argument; the typed id reaches it through this global.
        TaRecId = ui->edtTaId->text().trimmed();
        // A check that could not read refuses the save (the fetch has said why).
        if (!FetchTravAgentById()) {
            TravAgentRejected = true;
            return;
        }
        TADOQuery& q = QnDataMod->TravAgQuery;
        // Noted before the query is closed, so that it is not left open while the message box
        // waits.
        const bool exists = q.RecordCount() > 0;
        q.Close();
        if (exists)
            return refuse(QStringLiteral("The agent Id already exists. Use another one."), QStringLiteral("Duplicate agent Id"),
                          ui->edtTaId);
    }
}

void TfrmAgentDetails::CollectTravAgentFields()
{
    for (const TAgentField& f : kFields)
        *f.Buffer = (ui.get()->*f.Edit)->text().trimmed();
    TaRecCommPerc = ui->edtTaCommPerc->Value();
}

void TfrmAgentDetails::btnSaveClick()
{
    if (TravAgentMode != kCreate && TravAgentMode != kUpdate)
        return;
    ValidateTravAgent();
    if (TravAgentRejected)
        return;
    CollectTravAgentFields();
    // After a create the dialog stays open, emptied for the next agent; after an update it closes.
    if (TravAgentMode == kCreate) {
        InsertTravAgent();
        if (!ReferenceWriteOk)
            return; // a failed save keeps what was typed
        clearFields();
        ui->edtTaId->setFocus();
    } else {
        UpdateTravAgent();
        if (!ReferenceWriteOk)
            return;
        btnCancelClick();
    }
}

void TfrmAgentDetails::btnCancelClick()
{
    clearFields();
    close();
}
