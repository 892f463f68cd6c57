/*
 * Shows a posted bill line and, once confirmed, posts the line that reverses it. FormShow loads
 * the picked line into the shared Line globals and the boxes merely display them; OK posts from
 * the globals, so nothing else may change them while the dialog is open.
 */
#include "BillRemoveItems.h"
#include "ui_BillRemoveItems.h"

#include "BillLines.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendleProclib.h"

#include <QLineEdit>
#include <QPushButton>

TFormSlot<TfrmBillRemoveItems> frmBillRemoveItems("frmBillRemoveItems");

TfrmBillRemoveItems::TfrmBillRemoveItems(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmBillRemoveItems>())
{
    ui->setupUi(this);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmBillRemoveItems::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBillRemoveItems::~TfrmBillRemoveItems() = default;

void TfrmBillRemoveItems::FormShow()
{
    // The amounts are zeroed before the load, so that a line that cannot be read does not show the
    // amounts of the one before.
    for (QLineEdit* e : {ui->edtPrice, ui->edtPriceXQty, ui->edtTaxPercent, ui->edtTaxAmount, ui->edtTotalAmount})
        e->setText(QStringLiteral("0.00"));
    ui->edtDC->clear();
    LineQty = 0;
    if (!LoadLineForReversal())
        return;
    ui->edtQuantity->setText(QString::number(LineQty));
    ui->edtItem->setText(LineServDesc);
    ui->edtPrice->setText(FormatRegionalNumber(LineServPrice, 2));
    ui->edtPriceXQty->setText(FormatRegionalNumber(LineAmount, 2));
    ui->edtTaxPercent->setText(FormatRegionalNumber(LineTaxPerc, 5, false));
    ui->edtDC->setText(LineDC);
    ui->edtTaxAmount->setText(FormatRegionalNumber(LineTaxAmount, 2));
    ui->edtTotalAmount->setText(FormatRegionalNumber(LineTotalAmount, 2));
}

void TfrmBillRemoveItems::btnOkClick()
{
    // Any answer but Yes closes the dialog with nothing posted.
    if (MessageDlg(MsgConfirmRemoveItem, mtWarning, mbYes | mbCancel) != mrYes) {
        reject();
        return;
    }
    // An empty id means that there is no line to reverse; the dialog then closes without posting.
    if (!LineReversesId.isEmpty()) {
        // Has to run before the insertion, which takes no arguments and posts the globals as they
        // stand.
        ReverseBillLine();
        InsertBillLine();
        // Cleared at once, so that a later posting is not taken for another reversal of this line.
        LineReversesId.clear();
        if (AfterPost)
            AfterPost();
    }
    accept();
}
