/*
 * Runs the dialog that creates or changes a room rate, with its season, period and four amounts.
 * FormShow binds the season list first, then RateMode selects an empty form or one loaded by
 * LoadRate. Saving validates, copies the edits into the shared RateRec variables and calls
 * InsertRoomRate or UpdateRoomRate, which read no arguments. RateRecSeasonId holds the season's
 * key while the dialog is open, beside the text shown in the edit.
 */
#include "SetupRoomRates.h"

#include "ui_SetupRoomRates.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "TextLimit.h"
#include "DeskClock.h"

TFormSlot<TfrmSetupRoomRates> frmSetupRoomRates("frmSetupRoomRates");

TfrmSetupRoomRates::TfrmSetupRoomRates(QWidget* parent) : TSetupDialog(parent), ui(new Ui::TfrmSetupRoomRates)
{
    ui->setupUi(this);
    LimitTextLength(ui->memRateNotes, 199); // the notes column's width
    for (TMoneyEdit* e : {ui->edtAdultRate, ui->edtChildRate, ui->edtAdultStoRate, ui->edtChildStoRate})
        e->SetDecimals(2);
    ui->cboRateSeason->SetKeyField(QStringLiteral("ResSeasonID"));
    ui->cboRateSeason->SetListField(QStringLiteral("ResSeasonDesc"));
    connect(ui->cboRateSeason, &QComboBox::activated, this, &TfrmSetupRoomRates::cboRateSeasonClick);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSetupRoomRates::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSetupRoomRates::btnCancelClick);
}

TfrmSetupRoomRates::~TfrmSetupRoomRates()
{
}

// Leaves the two dates alone: FormShow or LoadRate sets them.
void TfrmSetupRoomRates::ResetFields()
{
    ui->edtRateType->clear();
    ui->edtRateDesc->clear();
    ui->memRateNotes->clear();
    ui->edtRateSeason->clear();
    ui->cboRateSeason->setCurrentIndex(-1);
    // Shared state, cleared so that a rate without a season doesn't take over the one shown
    // before.
    RateRecSeasonId.clear();
    for (TMoneyEdit* e : {ui->edtAdultRate, ui->edtChildRate, ui->edtAdultStoRate, ui->edtChildStoRate})
        e->SetValue(0);
}

void TfrmSetupRoomRates::BindRateSeasonLookup()
{
    TQnDataMod& dm = *QnDataMod;
    try {
        EnsureConnected(dm.ADOResSeasonDataSet);
        // The source is attached before the reopening, so the combo is already bound when the rows
        // arrive.
        ui->cboRateSeason->SetListSource(&dm.ResSeasonDataSource);
        dm.ADOResSeasonDataSet.Close();
        dm.ADOResSeasonDataSet.Open();
    } catch (const EDatabaseError& e) {
        // The error is reported and goes no further, so FormShow carries on and the dialog opens
        // without a fresh season list.
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmSetupRoomRates::FormShow()
{
    BindRateSeasonLookup();
    if (RateMode == QLatin1String("CREATE")) {
        ResetFields();
        setWindowTitle(QStringLiteral("New Room Rate"));
        ui->edtRateType->setEnabled(true);
        // Both dates start as today, a one-day period that passes the date check on save.
        ui->dteRateFromDate->setDate(DeskToday());
        ui->dteRateToDate->setDate(DeskToday());
        ui->edtRateType->setFocus();
    } else if (RateMode == QLatin1String("UPDATE")) {
        setWindowTitle(QStringLiteral("Change Room Rate"));
        ui->edtRateType->setEnabled(false);
        // Comes before LoadRate, which returns early when the fetch fails and would otherwise
        // leave the last rate's values on show.
        ResetFields();
        LoadRate();
        ui->edtRateDesc->setFocus();
    }
}

void TfrmSetupRoomRates::LoadRate()
{
    // FetchRoomRate takes no argument, so the id is handed over in this shared variable.
    LookupRateId = RateSelId;
    if (!FetchRoomRate())
        return;
    TADOQuery& q = QnDataMod->RateQuery;
    if (!q.IsEmpty()) {
        // A date never stored (or stored as the zero date) is shown as today.
        auto shown = [&q](const char* field) {
            const QDate d = q.FieldByName(QLatin1String(field)).AsDate();
            // 30 December 1899 is day zero of the OLE date format, so a stored 0 comes back as
            // that date.
            return (!d.isValid() || d == QDate(1899, 12, 30)) ? DeskToday() : d;
        };
        ui->edtRateType->setText(q.FieldByName(QStringLiteral("RateID")).AsString().trimmed());
        ui->edtRateDesc->setText(q.FieldByName(QStringLiteral("RateDesc")).AsString().trimmed());
        ui->memRateNotes->setPlainText(q.FieldByName(QStringLiteral("RateNotes")).AsString().trimmed());
        ui->edtAdultRate->SetValue(q.FieldByName(QStringLiteral("RateAdult")).AsFloat());
        ui->edtChildRate->SetValue(q.FieldByName(QStringLiteral("RateChild")).AsFloat());
        ui->edtAdultStoRate->SetValue(q.FieldByName(QStringLiteral("RateStoAdult")).AsFloat());
        ui->edtChildStoRate->SetValue(q.FieldByName(QStringLiteral("RateStoChild")).AsFloat());
        ui->dteRateFromDate->setDate(shown("RateFromDate"));
        ui->dteRateToDate->setDate(shown("RateToDate"));
        // Kept after the query is closed, because the season lookup below depends on it.
        RateRecSeasonId = q.FieldByName(QStringLiteral("RateSeasonIdFK")).AsString().trimmed();
    }
    q.Close();
    // Still empty when the query gave no row or the rate has no season; ResetFields has already
    // blanked the combo and the text.
    if (RateRecSeasonId.isEmpty())
        return;
    ui->cboRateSeason->SetKeyValue(RateRecSeasonId);
    // The season's text comes from a query of its own, so it can be shown even if the combo's list
    // has no such row.
    LookupResSeasonId = RateRecSeasonId;
    if (!FetchResSeason())
        return;
    TADOQuery& s = QnDataMod->ResSeasonQuery;
    if (!s.IsEmpty())
        ui->edtRateSeason->setText(s.FieldByName(QStringLiteral("ResSeasonDesc")).AsString().trimmed());
    s.Close();
}

void TfrmSetupRoomRates::cboRateSeasonClick()
{
    ui->edtRateSeason->setText(ui->cboRateSeason->Text());
    const QString key = ui->cboRateSeason->KeyValue();
    // An empty key means there was no season to pick, hence the hint about where to set them up.
    if (!key.isEmpty())
        RateRecSeasonId = key;
    else
        MessageDlg(QStringLiteral("The reservation seasons are not setup.\rUse the Season option in Configure."), mtInformation,
                   mbOK);
}

bool TfrmSetupRoomRates::ValidateRoomRate()
{
    // CheckRoomRateExists reports through this flag, so a value left from an earlier attempt must
    // not remain.
    DuplicateFound = false;
    if (ui->edtRateType->text().trimmed().isEmpty())
        return Refuse(MsgRateTypeRequired, QStringLiteral("Room rate type missing"), ui->edtRateType);
    // An existing rate keeps its id, so the check for a duplicate would find the rate itself.
    if (RateMode == QLatin1String("CREATE")) {
        RateNewId = ui->edtRateType->text().trimmed();
        CheckRoomRateExists();
        if (DuplicateFound)
            return Refuse(MsgRateTypeExists, QStringLiteral("Duplicate rate type"), ui->edtRateType);
    }
    // One of the two is enough: adult 80 with child 0 passes, both at 0 are refused. The two Sto
    // amounts may be zero.
    if (ui->edtAdultRate->Value() == 0 && ui->edtChildRate->Value() == 0)
        return Refuse(MsgRateAmountRequired, QStringLiteral("Room rate missing"), ui->edtAdultRate);
    // Equal dates pass, so a rate may be valid for a single day.
    if (ui->dteRateToDate->date() < ui->dteRateFromDate->date())
        return Refuse(MsgFromDateAfterToDate, QStringLiteral("From date is incorrect"), ui->dteRateFromDate);
    return true;
}

void TfrmSetupRoomRates::CollectRoomRateFields()
{
    RateRecId = ui->edtRateType->text().trimmed();
    RateRecDesc = ui->edtRateDesc->text().trimmed();
    RateRecNotes = ui->memRateNotes->toPlainText().trimmed();
    RateRecAdult = ui->edtAdultRate->Value();
    RateRecChild = ui->edtChildRate->Value();
    RateRecStoAdult = ui->edtAdultStoRate->Value();
    RateRecStoChild = ui->edtChildStoRate->Value();
    RateRecZero.clear();
    RateRecActive = true;
    // The text decides: once it is empty the key goes too, and the rate is saved without a season.
    if (ui->edtRateSeason->text().trimmed().isEmpty())
        RateRecSeasonId.clear();
    RateRecFromDate = ui->dteRateFromDate->date();
    RateRecToDate = ui->dteRateToDate->date();
}

void TfrmSetupRoomRates::btnSaveClick()
{
    SaveByMode(
        RateMode, QStringLiteral("CREATE"), QStringLiteral("UPDATE"),
        [this] {
            if (!ValidateRoomRate())
                return false;
            CollectRoomRateFields();
            return true;
        },
        InsertRoomRate, UpdateRoomRate,
        [this] {
            // The dates stay as entered, so the next rate starts with the same period.
            ResetFields();
            ui->edtRateType->setFocus();
        });
}

void TfrmSetupRoomRates::btnCancelClick()
{
    // Drops the shared season key as well as what was typed.
    ResetFields();
    close();
}
