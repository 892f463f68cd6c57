#include "SundryPayment.h"

#include "BillHeaders.h"
#include "DataSet.h"
#include "EnterPayment.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Payments.h"
#include "QuendlesDataMod.h"

namespace {

const QString kUnallocated = QStringLiteral("Unallocated");
const QString kAllocated = QStringLiteral("Allocated");

bool confirmSundryMove(const QString& last)
{
    return MessageDlg(QStringLiteral("The payment number is: ") + SelectedPayNo + QStringLiteral("\r") + QStringLiteral("The Bill No. is      : ") +
                          SelectedBillNo + QStringLiteral("\r") + QStringLiteral("The amount is     : ") + SelectedPayAmountText +
                          QStringLiteral("  \r") + last,
                      mtConfirmation, mbYes | mbNo) == mrYes;
}

// Allocation (a credit of minus the amount, "Allocated") or unallocation (the debit contra,
// "Unallocated") of SelectedPayNo on its sundry bill. The line insert re-checks the bill's status
// and the payment's, stores the bill's sums from its lines and writes the audit row, all in one
// transaction.
bool moveSundryPayment(bool allocation)
{
    TSundryPaymentBill bill;
    if (!ReadSundryPaymentBill(bill))
        return false;
    if (bill.Status != StatusOpen) {
        MessageDlg(allocation ? QStringLiteral("The bill is no longer in an open status.\rA payment can only be allocated to an Open bill.")
                              : QStringLiteral("The bill is no longer in an open status.\rA payment can only be unallocated to an Open bill."),
                   mtInformation, mbOK);
        return false;
    }
    if (!confirmSundryMove(allocation ? QStringLiteral("Click Yes to ALLOCATE the payment.") : QStringLiteral("Click Yes to UNALLOCATE the payment.")))
        return false;
    ExplorerActionUser();
    ClearAllocationPick();
    AllocBillNo = SelectedBillNo;
    // The payment's own amount: the first line found may be a contra line of either sign.
    AllocPayAmount = bill.PayAmount;
    if (allocation)
        AllocatePayment();
    else
        UnallocatePayment();
    return PaymentLineCreatedOk;
}

} // namespace

bool ReadSundryPaymentBill(TSundryPaymentBill& bill)
{
    bill = {};
    SelectedBillNo.clear();
    if (!FetchSundryPaymentBillLine())
        return false;
    TCustomADODataSet& lines = QnDataMod->BillLineQuery;
    if (!lines.Eof())
        SelectedBillNo = lines.FieldByName(QStringLiteral("BillLineBillNo")).AsString().trimmed();
    lines.Close();
    if (!SelectedBillNo.isEmpty()) {
        if (!FetchBillHeader())
            return false;
        TCustomADODataSet& header = QnDataMod->BillHeaderQuery;
        if (!header.Eof()) {
            bill.Status = header.FieldByName(QStringLiteral("BillStatus")).AsString().trimmed();
            bill.Balance = header.FieldByName(QStringLiteral("BillTotal")).AsFloat();
        }
        header.Close();
    }
    if (!FetchPaymentStatus())
        return false;
    TCustomADODataSet& pay = QnDataMod->PaymentQuery;
    if (!pay.Eof())
        bill.PayAmount = pay.FieldByName(QStringLiteral("PayAmount")).AsFloat();
    pay.Close();
    return true;
}

bool ApplySundryPayment()
{
    const QString status = SelectedPayStatus.trimmed();
    if (status == kUnallocated)
        return moveSundryPayment(true);
    if (status == kAllocated)
        return moveSundryPayment(false);
    // The refunded payment's answer is the reservation payment's.
    if (status == QLatin1String("Refund"))
        return ApplyResvPayment();
    return false;
}

bool RefundSundryPayment()
{
    // The same rule, question and status change as a reservation payment's refund.
    return RefundResvPayment();
}
