/*
 * Keeps the letter templates: a grid lists the stored ones, and a set of fields takes a new letter
 * or changes a picked one. LetterFormMode steers the form: New and a pick from the grid set it,
 * and Save reads it to choose between insert and update, then empties it. The letter's id and
 * texts pass to the database calls through shared values such as LetterId, because those calls
 * take no arguments. LetterId must therefore be set before a fetch or a delete, and
 * ReferenceWriteOk is read after a write to learn whether it worked.
 */
#include "Letters.h"

#include "ui_Letters.h"

#include "LockedEdit.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"

#include <QMenu>
#include <QShowEvent>

TFormSlot<TfrmLetters> frmLetters("frmLetters");
QString LetterFormMode;

namespace {
const QString kNewLetter = QStringLiteral("NewLetter");
const QString kChangeLetter = QStringLiteral("ChangeLetter");
const QString kLetterIdField = QStringLiteral("LetID");
} // namespace

TfrmLetters::TfrmLetters(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmLetters)
{
    ui->setupUi(this);
    // The form is the menu's Qt parent and the menu that of its actions, so all three go with the
    // form and the destructor frees nothing by hand.
    popLetters = new QMenu(this);
    popLetters->setObjectName(QStringLiteral("popLetters"));
    popEditLetter = popLetters->addAction(QStringLiteral("Edit Letter"));
    popEditLetter->setObjectName(QStringLiteral("popEditLetter"));
    popDeleteLetter = popLetters->addAction(QStringLiteral("Delete Letter"));
    popDeleteLetter->setObjectName(QStringLiteral("popDeleteLetter"));
    connect(popEditLetter, &QAction::triggered, this, &TfrmLetters::popEditLetterClick);
    connect(popDeleteLetter, &QAction::triggered, this, &TfrmLetters::popDeleteLetterClick);
    ui->grdConfLetters->SetPopupMenu(popLetters);
    connect(ui->grdConfLetters, &TDataGrid::CellDoubleClicked, this, &TfrmLetters::grdConfLettersDblClickCell);
    connect(ui->grdConfLetters, &TDataGrid::CellRightClicked, this, &TfrmLetters::grdConfLettersRightClickCell);
    connect(ui->btnNewLetter, &QPushButton::clicked, this, &TfrmLetters::btnNewLetterClick);
    connect(ui->btnConfSave, &QPushButton::clicked, this, &TfrmLetters::btnConfSaveClick);
    connect(ui->btnclose, &QPushButton::clicked, this, &TfrmLetters::btnCloseClick);
}

// Defined here and not in the header: the unique_ptr must see the whole of Ui::TfrmLetters to
// delete it, and the header only forward-declares that class.
TfrmLetters::~TfrmLetters()
{
}

// Each showing starts with no mode, so Save does nothing until New is pressed or a letter is
// picked.
void TfrmLetters::FormShow()
{
    ui->btnNewLetter->setFocus();
    LetterFormMode.clear();
    ClearLetterFields();
    LockLetterId();
    LoadLetterListGrid();
}

void TfrmLetters::ClearLetterFields()
{
    ui->edtSalutation->clear();
    ui->edtSubject->clear();
    ui->edtLetterId->clear();
    ui->memLetterText->clear();
    ui->chkEmail->setChecked(false);
}

// The id is what a letter is found by, so it stays locked while a stored letter is changed. Among
// this form's handlers, New alone unlocks it.
void TfrmLetters::LockLetterId()
{
    LockEdit(ui->edtLetterId, true);
}

void TfrmLetters::UnlockLetterId()
{
    LockEdit(ui->edtLetterId, false);
}

void TfrmLetters::btnNewLetterClick()
{
    LetterFormMode = kNewLetter;
    ClearLetterFields();
    UnlockLetterId();
    ui->edtLetterId->setFocus();
}

// Reads the letter named by LetterId, which the caller has to set first. When the fetch fails or
// finds no row, the fields keep what they had.
void TfrmLetters::LoadLetterFields()
{
    if (!FetchLetter())
        return;
    TADOQuery& q = QnDataMod->LettersQuery;
    if (q.RecordCount() > 0) {
        ui->edtLetterId->setText(q.FieldByName(QStringLiteral("LetId")).AsString().trimmed());
        ui->edtSubject->setText(q.FieldByName(QStringLiteral("LetSubject")).AsString().trimmed());
        ui->edtSalutation->setText(q.FieldByName(QStringLiteral("LetSalu")).AsString().trimmed());
        ui->memLetterText->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
        const QString email = q.FieldByName(QStringLiteral("LetEmailText")).AsString().trimmed();
        if (email == QLatin1String("Y"))
            ui->chkEmail->setChecked(true);
        else if (email == QLatin1String("N"))
            ui->chkEmail->setChecked(false);
    }
    q.Close();
}

// Runs after ValidateLetter. In change mode the locked edit still holds the id that
// LoadLetterFields put there, so the update goes to the letter that was picked.
void TfrmLetters::CollectLetterFields()
{
    LetterId = ui->edtLetterId->text().trimmed();
    LetterSalu = ui->edtSalutation->text().trimmed();
    LetterSubject = ui->edtSubject->text().trimmed();
    LetterBody = ui->memLetterText->toPlainText().trimmed();
    LetterEmailFlag = ui->chkEmail->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

bool TfrmLetters::ValidateLetter()
{
    // The id of a changed letter is locked and already stored; looking it up would report it as a
    // duplicate of itself.
    if (LetterFormMode != kNewLetter)
        return true;
    const QString id = ui->edtLetterId->text().trimmed();
    if (id.isEmpty()) {
        MessageDlg(MsgLetterIdRequired, mtError, mbOK);
        ui->edtLetterId->setFocus();
        return false;
    }
    // FetchLetter looks for the id in LetterId, so the typed one goes there before the call.
    LetterId = id;
    if (!FetchLetter())
        return false;
    TADOQuery& q = QnDataMod->LettersQuery;
    // The count is taken before Close, which drops the rows, so that the query is closed on both
    // outcomes.
    const bool exists = q.RecordCount() > 0;
    q.Close();
    if (exists) {
        MessageDlg(MsgLetterIdExists, mtError, mbOK);
        ui->edtLetterId->setFocus();
        return false;
    }
    return true;
}

void TfrmLetters::btnConfSaveClick()
{
    if (LetterFormMode != kNewLetter && LetterFormMode != kChangeLetter)
        return; // nothing picked and New not pressed
    if (!ValidateLetter())
        return;
    CollectLetterFields();
    if (LetterFormMode == kNewLetter)
        InsertLetter();
    else
        UpdateLetter();
    if (!ReferenceWriteOk)
        return; // a failed save keeps what was typed
    LoadLetterListGrid();
    ClearLetterFields();
    LockLetterId();
    // With the mode empty, a second press of Save cannot insert the same letter again.
    LetterFormMode.clear();
}

void TfrmLetters::grdConfLettersDblClickCell(int column, int row)
{
    // Emptied first, so that a double click outside the data cells does not leave the earlier pick
    // for the pop-up items to act on.
    LetterId.clear();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No letter was selected. Double click on the grid to select a letter."), mtInformation, mbOK);
        return;
    }
    LetterId = ui->grdConfLetters->FieldText(kLetterIdField, row).trimmed();
    LoadLetterFields();
    LockLetterId();
    LetterFormMode = kChangeLetter;
}

// Only remembers the id for the pop-up items. A right click on row 0 or column 0 leaves it empty,
// and Edit Letter then says that nothing was selected.
void TfrmLetters::grdConfLettersRightClickCell(int column, int row)
{
    LetterId.clear();
    if (row > 0 && column > 0)
        LetterId = ui->grdConfLetters->FieldText(kLetterIdField, row).trimmed();
}

void TfrmLetters::popEditLetterClick()
{
    if (LetterId.isEmpty()) {
        MessageDlg(QStringLiteral("No letter was selected. Right click on the grid to select a letter."), mtInformation, mbOK);
        return;
    }
    LoadLetterFields();
    LockLetterId();
    LetterFormMode = kChangeLetter;
}

void TfrmLetters::popDeleteLetterClick()
{
    // Asked before anything else, so the letters the system needs never reach DeleteLetter from
    // here.
    if (IsSystemLetterId(LetterId)) {
        MessageDlg(QStringLiteral("The letter IDs RVCONF and TODO are system IDs and may not be deleted."), mtInformation, mbOK);
        return;
    }
    if (!LetterId.isEmpty()) // no row has an empty id: nothing to delete
        DeleteLetter();
    LoadLetterListGrid();
    ClearLetterFields();
    LockLetterId();
}

void TfrmLetters::btnCloseClick()
{
    close();
}
