/*
 * Loads, edits, saves and prints a single text that is stored as a letter row under a fixed key.
 * Loading and saving pass their values through the shared Letter globals, which have to be filled
 * before FetchLetter or UpdateLetter is called. A failed load locks the memo and the Save button
 * until a later load succeeds. Printing draws the memo's current text and does not touch the
 * stored row.
 */
#include "ToDoList.h"
#include "ui_ToDoList.h"

#include "CanvasDocument.h"
#include "DataGrid.h"
#include "DocumentFields.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "TextLimit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmToDo> frmToDo("frmToDo");

namespace {
const QString kToDoId = QStringLiteral("TODO");

// The to-do list on paper: the organisation and the title at the top of every page, then the tasks.
void drawToDoList(TCanvas& c, const QString& text)
{
    // Lines start at 1.75 and step by 0.2, so a page holds 46: the last sits at 10.75, and the
    // next, at 10.95, is past kBottom and opens a new page.
    constexpr double kLeft = 0.75, kRight = 7.5, kTop = 1.75, kBottom = 10.9, kLine = 0.2;
    const auto header = [&] {
        c.SetFont(QStringLiteral("Arial"), 14);
        c.SetBold(true);
        c.TextAt(kLeft, 0.7, DocCompName);
        c.SetFont(QStringLiteral("Arial"), 9);
        c.SetBold(false);
        c.TextAt(kLeft, 0.9, DocCompAddressLine1);
        c.TextAt(kLeft, 1.05, DocCompAddressLine2);
        c.SetFont(QStringLiteral("Arial"), 12);
        c.SetBold(true);
        c.TextAt(kLeft, 1.4, QStringLiteral("To Do List"));
        c.SetFont(QStringLiteral("Arial"), 9);
        c.SetBold(false);
        c.TextRightAt(kRight, 1.4, QStringLiteral("Page %1").arg(c.CurrentPage()));
        c.SetFont(QStringLiteral("Arial"), 10);
        c.SetY(kTop);
    };
    // Must run before the loop: it leaves the font at Arial 10 for the tasks and sets Y to kTop.
    header();
    for (const QString& line : c.WrapText(text, kLeft, kRight)) {
        if (c.Y() > kBottom) {
            c.NewPage();
            header();
        }
        c.TextAt(kLeft, c.Y(), line);
        c.SetY(c.Y() + kLine);
    }
}

} // namespace

TfrmToDo::TfrmToDo(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmToDo)
{
    ui->setupUi(this);
    LimitTextLength(ui->memToDo, MaxLength);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmToDo::btnSaveClick);
    connect(ui->btnPrint, &QPushButton::clicked, this, &TfrmToDo::btnPrintClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::hide);
}

TfrmToDo::~TfrmToDo() = default;

// Close only hides the form, so each showing reloads the text and drops edits that were not saved.
void TfrmToDo::FormShow()
{
    LoadToDoText();
}

void TfrmToDo::LoadToDoText()
{
    LetterId = kToDoId;
    ui->memToDo->clear();
    // Stays "N" when there is no row yet or its flag is blank.
    emailFlag_ = QStringLiteral("N");
    // A list that could not be read is never saved over: the hotel's tasks would be lost.
    const bool read = FetchLetter();
    ui->memToDo->setReadOnly(!read);
    ui->btnSave->setEnabled(read);
    if (!read)
        return;
    TADOQuery& q = QnDataMod->LettersQuery;
    if (!q.IsEmpty()) {
        ui->memToDo->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
        const QString flag = q.FieldByName(QStringLiteral("LetEmailText")).AsString().trimmed();
        if (!flag.isEmpty())
            emailFlag_ = flag;
    }
    q.Close();
    ui->memToDo->setFocus();
}

void TfrmToDo::btnSaveClick()
{
    // The slot is public and can be called without the button, so the lock from a failed load is
    // tested again.
    if (!ui->btnSave->isEnabled())
        return;
    // Cleared so that values left by another letter are not saved with this one.
    LetterSalu.clear();
    LetterBody = ui->memToDo->toPlainText().trimmed();
    LetterSubject.clear();
    LetterEmailFlag = emailFlag_;
    LetterId = kToDoId;
    UpdateLetter();
}

void TfrmToDo::btnPrintClick()
{
    if (!ReadCompanyDetails())
        return;
    // The memo as it stands: an edit not saved yet is printed too.
    const QString text = ui->memToDo->toPlainText();
    TReportOptions options;
    options.FileName = QStringLiteral("ToDoList.pdf");
    RunReport(this, options, [&](TCanvas& c) { drawToDoList(c, text); });
}
