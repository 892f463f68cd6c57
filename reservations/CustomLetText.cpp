#include "CustomLetText.h"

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

TfrmCustomText::TfrmCustomText(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmCustomText"));
    setWindowTitle(QStringLiteral("Letter Text"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    edtSalu = new QLineEdit(this);
    edtSalu->setObjectName(QStringLiteral("edtSalu"));
    edtSalu->setMaxLength(20);
    memCustLetText = new QPlainTextEdit(this);
    memCustLetText->setObjectName(QStringLiteral("memCustLetText"));
    memCustLetText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memCustLetText->setTabChangesFocus(true);
    memCustLetText->setMinimumSize(520, 260);
    fields->addRow(QStringLiteral("* Salutation:"), edtSalu);
    fields->addRow(QStringLiteral("* Letter Text:"), memCustLetText);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    btnReset = new QPushButton(QStringLiteral("&Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setToolTip(QStringLiteral("Reset with original text"));
    btnOK = new QPushButton(QStringLiteral("&Print"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter in the salutation must not print: only a chosen button does.
    for (QPushButton* b : {btnReset, btnOK, btnCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(1);
    layout->addLayout(buttons);
    connect(btnReset, &QPushButton::clicked, this, &TfrmCustomText::LoadConfirmationText);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCustomText::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCustomText::FormShow()
{
    LoadConfirmationText();
}

void TfrmCustomText::LoadConfirmationText()
{
    memCustLetText->clear();
    edtSalu->clear();
    LetterId = QStringLiteral("RVCONF");
    FetchLetter();
    TCustomADODataSet& q = QnDataMod->LettersQuery;
    q.Open();
    if (q.RecordCount() > 0) {
        edtSalu->setText(q.FieldByName(QStringLiteral("LetSalu")).AsString().trimmed());
        memCustLetText->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
    }
    q.Close();
}

void TfrmCustomText::btnOKClick()
{
    accept();
    LetterSalu = edtSalu->text();
    LetterBody = memCustLetText->toPlainText();
    PrintReservationConfirmation(parentWidget());
}
