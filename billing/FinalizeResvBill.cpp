/*
 * Asks for the reason of a cancellation and hands it to the Finalize callback, which the opener
 * sets. OK refuses an empty reason and otherwise runs the callback, then closes the form as
 * accepted.
 */
#include "FinalizeResvBill.h"
#include "ui_FinalizeResvBill.h"

#include "MessageService.h"

#include <QLineEdit>
#include <QPushButton>

TFormSlot<TfrmResvFinalizeBill> frmResvFinalizeBill("frmResvFinalizeBill");

TfrmResvFinalizeBill::TfrmResvFinalizeBill(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmResvFinalizeBill>())
{
    ui->setupUi(this);
    connect(ui->btnResvOK, &QPushButton::clicked, this, &TfrmResvFinalizeBill::btnResvOKClick);
    connect(ui->btnResvClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmResvFinalizeBill::~TfrmResvFinalizeBill() = default;

void TfrmResvFinalizeBill::FormShow()
{
    ui->edtResvCancelledReason->clear();
    ui->edtResvCancelledReason->setFocus();
}

void TfrmResvFinalizeBill::btnResvOKClick()
{
    // A reason of blanks says nothing: refused like an empty one.
    const QString reason = ui->edtResvCancelledReason->text().trimmed();
    if (reason.isEmpty()) {
        MessageBox(this, QStringLiteral("A cancellation reason must be entered."), QStringLiteral("Reason missing"), MB_OK | MB_ICONERROR);
        ui->edtResvCancelledReason->setFocus();
        return;
    }
    // An unset callback is skipped, as calling an empty std::function would throw. The form closes
    // as accepted either way, so the callback has to report its own failures.
    if (Finalize)
        Finalize(reason);
    accept();
}
