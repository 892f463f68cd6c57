/*
 * Turns the general code list dialog into one for a single reservation source text. The
 * constructor hands Configure the edit, the texts, the shared mode and value variables and the
 * functions that check, insert and update; the inherited code does the rest.
 */
#include "SeUpResSource.h"

#include "ui_SeUpResSource.h"

#include "CodeLists.h"
#include "GlobalText.h"

TFormSlot<TfrmSetupResSource> frmSetupResSource("frmSetupResSource");


TfrmSetupResSource::TfrmSetupResSource(QWidget* parent) : TCodeListDialog(parent), ui(new Ui::TfrmSetupResSource)
{
    ui->setupUi(this);
    // Set after setupUi, which creates the widget, and before Configure, which is given this
    // pointer.
    edtResSource = ui->edtResSource;
    Configure({.Edit = edtResSource,
               .Mode = &ResSourceMode,
               .NewText = &ResSourceNewDesc,
               .NewCaption = QStringLiteral("New Reservation Source"),
               .ChangeCaption = QStringLiteral("Change Reservation Source"),
               .RequiredText = MsgResSourceRequired,
               .RequiredCaption = QStringLiteral("Reservation source missing"),
               .DuplicateText = MsgResSourceExists,
               .DuplicateCaption = QStringLiteral("Duplicate reservation source"),
               .CheckExists = CheckResSourceExists,
               .Insert = InsertResSource,
               .Update = UpdateResSource,
               .Validate = [this] { ValidateResSource(); }},
              ui->btnSave, ui->btnCancel);
}

// Defined here because deleting ui needs the complete Ui type.
TfrmSetupResSource::~TfrmSetupResSource()
{
}
