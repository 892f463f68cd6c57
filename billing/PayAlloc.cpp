#include "PayAlloc.h"

#include "BillForms.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "Payments.h"
#include "QuendlesDataMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmPayAlloc> frmPayAlloc("frmPayAlloc");

using namespace BillForms;

namespace {
enum TColumn { colBillNo = 1, colSplit, colStatus, colBalance, colResvNo, colGuestNo, colName };
}

TfrmPayAlloc::TfrmPayAlloc(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmPayAlloc"));
    setWindowTitle(QStringLiteral("Payment Allocation"));
    auto* heading = new QLabel(QStringLiteral("Select the Bill to Allocate or Unallocate a Payment"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* boxes = new QGridLayout;
    edtPaymentNo = new QLineEdit(this);
    edtPaymentNo->setObjectName(QStringLiteral("edtPaymentNo"));
    edtPaymentNo->setReadOnly(true);
    edtPayAmt = new TMoneyEdit(this);
    edtPayAmt->setObjectName(QStringLiteral("edtPayAmt"));
    edtPayAmt->SetDecimals(2);
    edtPayAmt->setReadOnly(true);
    edtBillNo = new QLineEdit(this);
    edtBillNo->setObjectName(QStringLiteral("edtBillNo"));
    edtBillNo->setReadOnly(true);
    boxes->addWidget(new QLabel(QStringLiteral("Payment No.:"), this), 0, 0);
    boxes->addWidget(edtPaymentNo, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Amount:"), this), 1, 0);
    boxes->addWidget(edtPayAmt, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Bill No.:"), this), 2, 0);
    boxes->addWidget(edtBillNo, 2, 1);
    memMessage = new QPlainTextEdit(this);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    memMessage->setReadOnly(true);
    memMessage->setMaximumHeight(70);
    grdPayAlloc = new TDataGrid(this);
    grdPayAlloc->setObjectName(QStringLiteral("grdPayAlloc"));
    grdPayAlloc->setToolTip(QStringLiteral("Double click to select"));
    grdPayAlloc->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    grdPayAlloc->SetColumns({{QStringLiteral("BillNo"), QStringLiteral("Bill #"), left, 80},
                             {QStringLiteral("BillSplitFlag"), QStringLiteral("Split Bill"), Qt::AlignCenter, 55},
                             {QStringLiteral("BillStatus"), QStringLiteral("Status"), left, 60},
                             {QStringLiteral("BillTotal"), QStringLiteral("Balance"), Qt::AlignRight | Qt::AlignVCenter, 80, 2},
                             {QStringLiteral("BillResvNoFK"), QStringLiteral("Resv #"), left, 80},
                             {QStringLiteral("BillGuestNoFK"), QStringLiteral("Guest # "), left, 80},
                             {QStringLiteral("BillGuestName"), QStringLiteral("Name "), left, 90}});
    btnClosePayAlloc = Button(this, "btnClosePayAlloc", QStringLiteral("&OK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClosePayAlloc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(boxes);
    layout->addWidget(memMessage);
    layout->addWidget(grdPayAlloc, 1);
    layout->addLayout(buttons);
    resize(640, 400);
    NoDefaultButtons(this);
    connect(grdPayAlloc, &TDataGrid::CellDoubleClicked, this, &TfrmPayAlloc::grdPayAllocDblClickCell);
    // OK and Escape only close: the pick is what the last double-click left.
    connect(btnClosePayAlloc, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPayAlloc::done(int result)
{
    // Read before the form's policy lets go of the button.
    if (!btnClosePayAlloc->isEnabled())
        ClearAllocationPick();
    TQnForm::done(result);
}

void TfrmPayAlloc::say(const QString& text)
{
    QString shown = text;
    memMessage->setPlainText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TfrmPayAlloc::FormShow()
{
    edtPaymentNo->clear();
    edtBillNo->clear();
    edtPayAmt->SetValue(0);
    memMessage->clear();
    edtPaymentNo->setText(SelectedPayNo);
    if (FetchPaymentStatus()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (q.RecordCount() > 0)
            edtPayAmt->SetValue(q.FieldByName(QStringLiteral("PayAmount")).AsFloat());
        q.Close();
    }
    if (!LoadPayAllocGrid() || grdPayAlloc->RowCount() == 0) {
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
    ClearAllocationPick();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No Bill was selected to allocate/unallocate the payment.\rDouble click on the Grid to select a bill."),
                   mtInformation, mbOK);
        return;
    }
    const int rows = grdPayAlloc->RowCount();
    if (rows == 0 || row > rows) {
        ShowMessage(QStringLiteral("The bill has not yet been created."));
        return;
    }
    const QString bill = grdPayAlloc->Value(colBillNo, row).toString().trimmed();
    const QString status = grdPayAlloc->Value(colStatus, row).toString().trimmed();
    const double balance = grdPayAlloc->Value(colBalance, row).toDouble();
    AllocBillCount = rows;
    AllocPayAmount = edtPayAmt->Value();
    AllocPayAmountText = edtPayAmt->text();
    ResolveAllocationBill(bill, status, balance);
}

void TfrmPayAlloc::ResolveAllocationBill(const QString& clickedBill, const QString& clickedStatus, double clickedBalance)
{
    memMessage->clear();
    QString kept;
    if (FetchPaymentAlloc()) {
        TCustomADODataSet& q = QnDataMod->PaymentQuery;
        if (q.RecordCount() > 0)
            kept = q.FieldByName(QStringLiteral("PayBillNoFK")).AsString().trimmed();
        q.Close();
    }
    if (kept.isEmpty()) {
        AllocBillNo = clickedBill;
        AllocBillStatus = clickedStatus;
        AllocBillBalance = clickedBalance;
        edtBillNo->setText(clickedBill);
        say(QStringLiteral("The payment will be allocated the bill\rSelected: ") + clickedBill);
        return;
    }
    // The bill the payment was taken on or last moved to: its own status and balance decide.
    AllocBillNo = kept;
    edtBillNo->setText(kept);
    for (int r = 1; r <= grdPayAlloc->RowCount(); ++r)
        if (grdPayAlloc->Value(colBillNo, r).toString().trimmed() == kept) {
            AllocBillStatus = grdPayAlloc->Value(colStatus, r).toString().trimmed();
            AllocBillBalance = grdPayAlloc->Value(colBalance, r).toDouble();
        }
    say(QStringLiteral("The payment was originally applied to ") + kept +
        QStringLiteral(" which will be used. You can verify this using the Payment Audit Search."));
}
