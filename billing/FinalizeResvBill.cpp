#include "FinalizeResvBill.h"

#include "BillForms.h"
#include "MessageService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmResvFinalizeBill> frmResvFinalizeBill("frmResvFinalizeBill");

TfrmResvFinalizeBill::TfrmResvFinalizeBill(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmResvFinalizeBill"));
    setWindowTitle(QStringLiteral("Finalize Resv Bill"));
    edtResvCancelledReason = new QLineEdit(this);
    edtResvCancelledReason->setObjectName(QStringLiteral("edtResvCancelledReason"));
    edtResvCancelledReason->setMaxLength(30);
    btnResvOK = BillForms::Button(this, "btnResvOK", QStringLiteral("&OK"));
    btnResvClose = BillForms::Button(this, "btnResvClose", QStringLiteral("&Close"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("* Cancelled Reason:"), this));
    row->addWidget(edtResvCancelledReason, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnResvOK);
    buttons->addWidget(btnResvClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(480, 120);
    BillForms::NoDefaultButtons(this);
    connect(btnResvOK, &QPushButton::clicked, this, &TfrmResvFinalizeBill::btnResvOKClick);
    connect(btnResvClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmResvFinalizeBill::FormShow()
{
    edtResvCancelledReason->clear();
    edtResvCancelledReason->setFocus();
}

void TfrmResvFinalizeBill::btnResvOKClick()
{
    // A reason of blanks says nothing: refused like an empty one.
    const QString reason = edtResvCancelledReason->text().trimmed();
    if (reason.isEmpty()) {
        MessageBox(this, QStringLiteral("A cancellation reason must be entered."), QStringLiteral("Reason missing"), MB_OK | MB_ICONERROR);
        edtResvCancelledReason->setFocus();
        return;
    }
    if (Finalize)
        Finalize(reason);
    accept();
}
