/*
 * Looks up the payment named by the global SelectedPayNo, or the bill lines that record it, and
 * reports the result in the status line. Both fetches hand their SQL and a status callback to
 * fetchAndReport, which runs the fetch, opens the query to count its rows and closes it again.
 * Neither returns a value, so the outcome shows only in the status text and in the query.
 */
#include "Payments.h"

#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

namespace {

// Runs the fetch, then counts its rows for the status text.
void fetchAndReport(TCustomADODataSet& q, const QString& sql, const TParamValues& params, const QString& errorPrefix,
                    const std::function<QString(int rows)>& status)
{
    RunFetch(q, sql, params, errorPrefix);
    int rows = 0;
    try {
        q.Open();
        // Read before Close, because the count belongs to the open result.
        rows = q.RecordCount();
        q.Close();
    } catch (const EDatabaseError&) {
        return; // the fetch has shown its error
    }
    ShowStatusSimple(status(rows));
}

} // namespace

void FetchPayment()
{
    // One trimmed copy serves both the parameter and the messages. The callback may hold it by
    // reference because it runs before this function returns.
    const QString number = SelectedPayNo.trimmed();
    // Both joins are inner, so a payment whose reservation or method row is missing counts as 0
    // rows and gives the Failure text.
    fetchAndReport(QnDataMod->PaymentQuery,
                   QStringLiteral("SELECT PayNo, PayDate, PayResvNoFK, ResvGuestNoFK, PayMethodIdFK, PayCardTypeIdFK, PayAllocRef, "
                                  "PayAmount, PayCreditCardNo, PayCCVNo, PayCheckNo, PayPayerName, PayComments, PayCardExpDate, "
                                  "PayStatus, PayBankName, PayMethodDesc, PayDepInd FROM qn_PAYMENT "
                                  "INNER JOIN qn_RESERVA ON PayResvNoFK = ResvNo "
                                  "INNER JOIN qn_PAYMETHOD ON PayMethodIdFK = PayMethodID WHERE PayNo = :PPayNo"),
                   {{"PPayNo", number}}, QStringLiteral("Problem by Payment No. Fetch. Details: "), [&](int rows) {
                       return rows == 0 ? QStringLiteral("Failure - by Payment Fetch ") + number
                                        : QStringLiteral("Success - Payment Number ") + number + QStringLiteral(" Fetched.");
                   });
}

void FetchSundryPaymentBillLine()
{
    // More than one line can match: two rows give "Success - 2 Bill payment line Fetched".
    fetchAndReport(QnDataMod->BillLineQuery,
                   QStringLiteral("SELECT BillLineServDesc, BillLineBillNo, BillLineDate, BillLineTotalAmount FROM QN_BILLLINES "
                                  "INNER JOIN qn_PAYMENT ON PayNo = BillLineServDesc WHERE PayNo = :PDesc"),
                   {{"PDesc", SelectedPayNo.trimmed()}},
                   QStringLiteral("Problem by Sunrdy Payment linked to Bill fetch. Details: "), [](int rows) {
                       return rows == 0 ? QStringLiteral("Failure - by Sundry Payment linked to Bill fetch.")
                                        : QStringLiteral("Success - ") + QString::number(rows) +
                                              QStringLiteral(" Bill payment line Fetched");
                   });
}
