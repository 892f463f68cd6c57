#include "BillRemoveItems.h"

#include "BillForms.h"
#include "BillLines.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendleProclib.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmBillRemoveItems> frmBillRemoveItems("frmBillRemoveItems");

using namespace BillForms;

TfrmBillRemoveItems::TfrmBillRemoveItems(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmBillRemoveItems"));
    setWindowTitle(QStringLiteral("Remove Item"));
    auto* box = new QGroupBox(QStringLiteral("Item Details"), this);
    auto* grid = new QGridLayout(box);
    edtItem = ReadOnlyField(grid, box, "edtItem", QStringLiteral("Item:"));
    edtQuantity = ReadOnlyField(grid, box, "edtQuantity", QStringLiteral("Quantity:"));
    edtPrice = ReadOnlyField(grid, box, "edtPrice", QStringLiteral("Price:"));
    edtPriceXQty = ReadOnlyField(grid, box, "edtPriceXQty", QStringLiteral("Amount - Qty * Price:"));
    edtTaxPercent = ReadOnlyField(grid, box, "edtTaxPercent", QStringLiteral("Tax %:"));
    edtTaxAmount = ReadOnlyField(grid, box, "edtTaxAmount", QStringLiteral("VAT/Tax Amount:"));
    edtTotalAmount = ReadOnlyField(grid, box, "edtTotalAmount", QStringLiteral("Total Amount:"));
    edtDC = ReadOnlyField(grid, box, "edtDC", QStringLiteral("Debit/Credit:"));
    btnOk = Button(this, "btnOk", QStringLiteral("&OK"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    NoDefaultButtons(this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmBillRemoveItems::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBillRemoveItems::FormShow()
{
    for (QLineEdit* e : {edtPrice, edtPriceXQty, edtTaxPercent, edtTaxAmount, edtTotalAmount})
        e->setText(QStringLiteral("0.00"));
    edtDC->clear();
    LineQty = 0;
    if (!LoadLineForReversal())
        return;
    edtQuantity->setText(QString::number(LineQty));
    edtItem->setText(LineServDesc);
    edtPrice->setText(FormatRegionalNumber(LineServPrice, 2));
    edtPriceXQty->setText(FormatRegionalNumber(LineAmount, 2));
    edtTaxPercent->setText(FormatRegionalNumber(LineTaxPerc, 5, false));
    edtDC->setText(LineDC);
    edtTaxAmount->setText(FormatRegionalNumber(LineTaxAmount, 2));
    edtTotalAmount->setText(FormatRegionalNumber(LineTotalAmount, 2));
}

void TfrmBillRemoveItems::btnOkClick()
{
    if (MessageDlg(MsgConfirmRemoveItem, mtWarning, mbYes | mbCancel) != mrYes) {
        reject();
        return;
    }
    if (!LineReversesId.isEmpty()) {
        ReverseBillLine();
        InsertBillLine();
        LineReversesId.clear();
        if (AfterPost)
            AfterPost();
    }
    accept();
}
