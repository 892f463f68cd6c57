/*
 * Lets the user adjust the salutation and body of the confirmation letter before it is printed.
 * The stored text is loaded on each showing and again on Reset, and OK passes the edited text to
 * the printing code through LetterSalu and LetterBody.
 */
#include "CustomLetText.h"
#include "ui_CustomLetText.h"

#include "DataSet.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "ResvPrints.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmCustomText> frmCustomText("frmCustomText");

TfrmCustomText::TfrmCustomText(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmCustomText)
{
    ui->setupUi(this);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmCustomText::LoadConfirmationText);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmCustomText::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmCustomText::~TfrmCustomText() = default;

void TfrmCustomText::FormShow()
{
    LoadConfirmationText();
}

void TfrmCustomText::LoadConfirmationText()
{
    // Cleared before the fetch, so a failed read or a missing letter leaves empty fields, not the
    // earlier edits.
    ui->memCustLetText->clear();
    ui->edtSalu->clear();
    LetterId = QStringLiteral("RVCONF");
    if (!FetchLetter())
        return;
    TCustomADODataSet& q = QnDataMod->LettersQuery;
    if (q.RecordCount() > 0) {
        ui->edtSalu->setText(q.FieldByName(QStringLiteral("LetSalu")).AsString().trimmed());
        ui->memCustLetText->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
    }
    q.Close();
}

void TfrmCustomText::btnOKClick()
{
    // This hides the dialog but does not destroy its fields, so they can still be read below. The
    // print gets the parent as its window because this one is no longer visible.
    accept();
    LetterSalu = ui->edtSalu->text();
    LetterBody = ui->memCustLetText->toPlainText();
    PrintReservationConfirmation(parentWidget());
}
