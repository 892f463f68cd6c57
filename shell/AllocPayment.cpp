/*
 * Shows a form whose Close button only hides it, so the same object stays alive and can be shown
 * again.
 */
#include "AllocPayment.h"
#include "ui_AllocPayment.h"

#include <QPushButton>

TFormSlot<TfrmAllocPayment> frmAllocPayment("frmAllocPayment");

TfrmAllocPayment::TfrmAllocPayment(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmAllocPayment)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmAllocPayment::btnCloseClick);
}

TfrmAllocPayment::~TfrmAllocPayment() = default;

void TfrmAllocPayment::btnCloseClick()
{
    hide();
}
