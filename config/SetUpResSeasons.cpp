/*
 * Equips the shared code-list dialog for reservation seasons with one edit field, its messages and
 * the functions that check, insert and update.
 */
#include "SetUpResSeasons.h"

#include "ui_SetUpResSeasons.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupResSeasons> frmSetupResSeasons("frmSetupResSeasons");


TfrmSetupResSeasons::TfrmSetupResSeasons(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupResSeasons)
{
    ui->setupUi(this);
    edtResSeason = ui->edtResSeason;
    // The Validate entry captures this and calls ValidateResSeason, which forwards to the base
    // class's Validate; a season-specific check added to that method is therefore picked up by the
    // callback too.
    Configure({.Edit = edtResSeason,
               .Mode = &ResSeasonMode,
               .NewText = &ResSeasonNewDesc,
               .NewCaption = QStringLiteral("New Reservation Season"),
               .ChangeCaption = QStringLiteral("Change Reservation Season"),
               .RequiredText = MsgResSeasonRequired,
               .RequiredCaption = QStringLiteral("Reservation season missing"),
               .DuplicateText = MsgResSeasonExists,
               .DuplicateCaption = QStringLiteral("Duplicate reservation season"),
               .CheckExists = CheckResSeasonExists,
               .Insert = InsertResSeason,
               .Update = UpdateResSeason,
               .Validate = [this] { ValidateResSeason(); }},
              ui->btnSave, ui->btnCancel);
}

TfrmSetupResSeasons::~TfrmSetupResSeasons()
{
}
