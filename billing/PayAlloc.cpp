/*
 * Lets a clerk pick the bill for a payment and leaves the result in the Alloc... globals.
 * SelectedPayNo and SelectedResvNo must be set before the form is shown, because FormShow uses
 * them while it fills the amount and the grid. A double-click drops the earlier pick, stores the
 * amount and passes the row to ResolveAllocationBill, which prefers a bill the payment already
 * names. The payment reads share QnDataMod->PaymentQuery, so it is closed as soon as the needed
 * field has been copied.
 */
#include "PayAlloc.h"
#include "ui_PayAlloc.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "Payments.h"
#include "QuendlesDataMod.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormSlot<TfrmPayAlloc> frmPayAlloc("frmPayAlloc");

namespace {
// These names both define grid columns and read the clicked row back through FieldValue, so the
// two uses must stay identical.
const QString kBillNoField = QStringLiteral("BillNo");
const QString kStatusField = QStringLiteral("BillStatus");
const QString kBalanceField = QStringLiteral("BillTotal");
}

TfrmPayAlloc::TfrmPayAlloc(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmPayAlloc>())
{
    ui->setupUi(this);
    ui->edtPayAmt->SetDecimals(2);
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    ui->grdPayAlloc->SetColumns({{kBillNoField, QStringLiteral("Bill #"), left, 80},
                                 {QStringLiteral("BillSplitFlag"), QStringLiteral("Split Bill"), Qt::AlignCenter, 55},
                                 {kStatusField, QStringLiteral("Status"), left, 165},
                                 {kBalanceField, QStringLiteral("Balance"), Qt::AlignRight | Qt::AlignVCenter, 80, 2},
                                 {QStringLiteral("BillResvNoFK"), QStringLiteral("Resv #"), left, 80},
                                 {QStringLiteral("BillGuestNoFK"), QStringLiteral("Guest # "), left, 80},
                                 {QStringLiteral("BillGuestName"), QStringLiteral("Name "), left, 90}});
    connect(ui->grdPayAlloc, &TDataGrid::CellDoubleClicked, this, &TfrmPayAlloc::grdPayAllocDblClickCell);
    // OK and Escape only close: the pick is what the last double-click left.
    connect(ui->btnClosePayAlloc, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmPayAlloc::~TfrmPayAlloc() = default;

// QDialog's accept and reject both end in done, so this one check covers OK and Escape alike.
void TfrmPayAlloc::done(int result)
{
    // Read before the form's policy lets go of the button.
    if (!ui->btnClosePayAlloc->isEnabled())
        ClearAllocationPick();
    TQnForm::done(result);
}

void TfrmPayAlloc::say(const QString& text)
{
    // QString::replace edits in place, hence the copy. The texts mark line breaks with '\r', which
    // becomes '\n' for the plain-text box.
    QString shown = text;
    ui->memMessage->setPlainText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TfrmPayAlloc::FormShow()
{
    ui->edtPaymentNo->clear();
    ui->edtBillNo->clear();
    ui->edtPayAmt->SetValue(0);
    ui->memMessage->clear();
    ui->edtPaymentNo->setText(SelectedPayNo);
    if (FetchPaymentStatus()) {
        // The amount stays at the 0 set above when the payment has no row; the query is closed in
        // either case.
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (q.RecordCount() > 0)
            ui->edtPayAmt->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
        q.Close();
    }
    // A failed load and an empty list end the same way, with the count at 0 and the message that
    // no bill exists.
    if (!LoadPayAllocGrid() || ui->grdPayAlloc->RowCount() == 0) {
        say(QStringLiteral("The bill for reservation ") + SelectedResvNo + QStringLiteral(" has not\r") +
            QStringLiteral("yet been created. The payment cannot be allocated."));
        AllocBillCount = 0;
        return;
    }
    say(QStringLiteral("Select the bill for which the payment must be allocated or unallocated to. If the bill is not known, double "
                       "click the grid and Quendles will find it for you."));
}

void TfrmPayAlloc::grdPayAllocDblClickCell(int column, int row)
{
    // Clearing comes before the checks, so a double-click outside the rows also discards an
    // earlier pick.
    ClearAllocationPick();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No Bill was selected to allocate/unallocate the payment.\rDouble click on the Grid to select a bill."),
                   mtInformation, mbOK);
        return;
    }
    // Rows count from 1. With three bills listed, rows 1 to 3 pass, row 0 has already been turned
    // away above and row 4 is refused here.
    const int rows = ui->grdPayAlloc->RowCount();
    if (rows == 0 || row > rows) {
        ShowMessage(QStringLiteral("The bill has not yet been created."));
        return;
    }
    const QString bill = ui->grdPayAlloc->FieldValue(kBillNoField, row).toString().trimmed();
    const QString status = ui->grdPayAlloc->FieldValue(kStatusField, row).toString().trimmed();
    const double balance = ui->grdPayAlloc->FieldValue(kBalanceField, row).toDouble();
    // This is the number of bills listed, not the number picked.
    AllocBillCount = rows;
    AllocPayAmount = ui->edtPayAmt->Value();
    AllocPayAmountText = ui->edtPayAmt->text();
    ResolveAllocationBill(bill, status, balance);
}

void TfrmPayAlloc::ResolveAllocationBill(const QString& clickedBill, const QString& clickedStatus, double clickedBalance)
{
    ui->memMessage->clear();
    QString kept;
    if (FetchPaymentAlloc()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (q.RecordCount() > 0)
            kept = q.FieldByName(QStringLiteral("PayBillNoFK")).AsString().trimmed();
        q.Close();
    }
    // Nothing is kept when the read failed, found no row or found a blank bill number; the clicked
    // row then supplies number, status and balance together.
    if (kept.isEmpty()) {
        AllocBillNo = clickedBill;
        AllocBillStatus = clickedStatus;
        AllocBillBalance = clickedBalance;
        ui->edtBillNo->setText(clickedBill);
        say(QStringLiteral("The payment will be allocated the bill\rSelected: ") + clickedBill);
        return;
    }
    // The bill the payment was taken on or last moved to: its own status and balance decide.
    AllocBillNo = kept;
    ui->edtBillNo->setText(kept);
    // If the clerk clicks bill 105 but the payment names 101, the status and balance come from the
    // row of 101. When no row matches, both keep the values they had before the loop.
    for (int r = 1; r <= ui->grdPayAlloc->RowCount(); ++r)
        if (ui->grdPayAlloc->FieldValue(kBillNoField, r).toString().trimmed() == kept) {
            AllocBillStatus = ui->grdPayAlloc->FieldValue(kStatusField, r).toString().trimmed();
            AllocBillBalance = ui->grdPayAlloc->FieldValue(kBalanceField, r).toDouble();
        }
    say(QStringLiteral("The payment was originally applied to ") + kept +
        QStringLiteral(" which will be used. You can verify this using the Payment Audit Search."));
}
