#include "Payments.h"

#include "AuditTrail.h"
#include "BillLines.h"
#include "CardData.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StatusLine.h"
#include "TLGlobal.h"
#include "StatusWords.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

QString AllocBillNo;
QString AllocBillStatus;
double AllocBillBalance = 0;
double AllocPayAmount = 0;
QString AllocPayAmountText;
int AllocBillCount = 0;

namespace {

const QString kChangedElsewhere = QStringLiteral("This payment was changed at another desk.");

// The payment's row as the insert writes it; false when its card number cannot be stored.
bool paymentValues(TParamValues& values)
{
    QString card;
    if (!CardNumberForStorage(NewPayCreditCardNo.trimmed(), card))
        return false;
    values = {{"PPayDate", TodayMidnight()},
              {"PPayResvNoFK", NewPayResvNo.trimmed()},
              {"PPayGuestNoFK", NewPayGuestNo.trimmed()},
              {"PPayMethodIdFK", NewPayMethodId.trimmed()},
              {"PPayCardTypeIdFK", NewPayCardTypeId.trimmed()},
              {"PPayAllocRef", NewPayAllocRef.trimmed()},
              {"PPayAmount", NewPayAmount},
              {"PPayCreditCardNo", card},
              // The security code is never stored.
              {"PPayCCVNo", QString()},
              {"PPayCheckNo", NewPayCheckNo},
              {"PPayPayerName", NewPayPayerName},
              {"PPayComments", NewPayComments},
              {"PPayCardExpDate", NewPayCardExpDate},
              {"PPayStatus", NewPayStatus.trimmed()},
              {"PPayBankName", NewPayBankName},
              {"PPaySunBillNoFK", NewPaySunBillNo.trimmed()},
              {"PPayBillNoFK", CurBillNo.trimmed()},
              {"PPayDateTime", Now()},
              {"PPayShiftUser", NewLineShiftUser.trimmed()},
              {"PPayShiftUserName", NewLineShiftUserName},
              {"PPayDummy1", NewLineDummy1},
              {"PPayDummy0", NewLineDummy0},
              {"PPayDummyChar", NewLineDummyChar},
              {"PPayShiftDate", NewLineShiftDate.isValid() ? NewLineShiftDate : TodayMidnight()},
              {"PPayShiftTimeStr", NewLineShiftTimeStr.trimmed()},
              {"PPayAcctPeriodStr", NewLineAcctPeriodStr.trimmed()},
              {"PPayAcctPeriodYearStr", NewLineAcctPeriodYearStr.trimmed()},
              {"PPayDepInd", NewPayDepositInd.trimmed()}};
    return true;
}

bool isDeposit(const TParamValues& values)
{
    for (const auto& [name, value] : values)
        if (name == QLatin1String("PPayDepInd"))
            return value.toString() == QLatin1String("Y");
    return false;
}

// The number, the row; the texts of the panel once committed. Empty after an error or refusal.
// after runs in the same transaction once the row is in.
QString createPayment(const TParamValues& values, const std::function<void(const QString&)>& after = {})
{
    TCreateTexts texts;
    texts.SuccessPrefix = QStringLiteral("Success - Payment Number ");
    texts.NoRowText = QStringLiteral("Failure - by Payment creation - sequence number skipped. ");
    texts.ErrorPrefix = QStringLiteral("Problem by Payment creation. Details: ");
    int rows = 0;
    const QString number = CreateNumberedDocument(dm().SeqNoQuery, kCounterPayment, PrefixPayNo, texts, [&](const QString& no) {
        TParamValues all = values;
        all.prepend({QStringLiteral("PPayNo"), no.trimmed()});
        QStringList columns, params;
        for (const auto& [name, value] : all) {
            columns << name.mid(1);
            params << QLatin1Char(':') + name;
        }
        rows = ExecBound(dm().PaymentQuery,
                         QStringLiteral("INSERT INTO qn_PAYMENT (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                             params.join(QStringLiteral(", ")) + QLatin1Char(')'),
                         all);
        return rows;
    }, after);
    return rows > 0 ? number.trimmed() : QString();
}

void movePayment(bool allocation)
{
    PaymentLineCreatedOk = false;
    FillPaymentLineBuffer(AllocBillNo, SelectedPayNo, AllocPayAmount, allocation);
    NewPayStatus = allocation ? kPayAllocated : kPayUnallocated;
    InsertBillLinePayment();
}

} // namespace

void ClearAllocationPick()
{
    AllocBillNo.clear();
    AllocBillStatus.clear();
    AllocBillBalance = 0;
    AllocPayAmount = 0;
    AllocPayAmountText.clear();
    AllocBillCount = 0;
}

void InsertPayment()
{
    PaymentCreatedOk = false;
    TParamValues values;
    if (!paymentValues(values))
        return;
    const QString number = createPayment(values, [&](const QString&) {
        if (isDeposit(values))
            StoreResvDepositPaid(dm().PaymentQuery, NewPayResvNo);
    });
    if (number.isEmpty())
        return;
    SelectedPayNo = number;
    PaymentCreatedOk = true;
}

void InsertPaymentAllocated()
{
    PaymentCreatedOk = false;
    PaymentLineCreatedOk = false;
    TParamValues values;
    if (!paymentValues(values))
        return;
    QString number;
    const double amount = NewPayAmount;
    const bool committed = RunWriteUnit(dm().PaymentQuery, QStringLiteral("Problem by Payment creation. Details: "),
                                        [&](TCustomADODataSet&) {
                                            number = createPayment(values);
                                            if (!number.isEmpty()) {
                                                SelectedPayNo = number;
                                                FillPaymentLineBuffer(CurBillNo, number, amount, true);
                                                NewPayStatus = kPayAllocated;
                                                // A refusal or error of the line fails this whole unit.
                                                InsertBillLinePayment();
                                                // After the line: the bill's row is taken before the reservation's.
                                                if (PaymentLineCreatedOk && isDeposit(values))
                                                    StoreResvDepositPaid(dm().PaymentQuery, NewPayResvNo);
                                            }
                                            return TUnitReport{};
                                        });
    if (!committed) {
        // Nothing of the unit was kept: no payment, no line, the number not used.
        SelectedPayNo.clear();
        PaymentLineCreatedOk = false;
        return;
    }
    PaymentCreatedOk = !number.isEmpty();
    PaymentLineCreatedOk = PaymentCreatedOk;
}

void UpdatePaymentStatus()
{
    const QString number = SelectedPayNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Payment number")))
        return;
    const QString newStatus = PayStatusUpdate.trimmed();
    const QString shiftUser = EnteredShiftUserId.trimmed().isEmpty() ? kSystemShiftUser : EnteredShiftUserId.trimmed();
    const QString shiftUserName = AuditShiftUserName.trimmed().isEmpty() ? LogonId : AuditShiftUserName;
    bool changedElsewhere = false;
    RunWriteUnit(dm().PaymentQuery, QStringLiteral("Update Problem with Payment Status update. Details: "), [&](TCustomADODataSet& q) {
        // Only an unallocated payment is refunded: the status is checked by the update itself.
        const int rows = ExecBound(q,
                                   QStringLiteral("UPDATE qn_PAYMENT SET PayStatus = :PPayStatus, PayDateTime = :PPayDateTime "
                                                  "WHERE PayNo = :PPayNo AND PayStatus = :PFromStatus"),
                                   {{"PPayStatus", newStatus}, {"PPayDateTime", Now()}, {"PPayNo", number}, {"PFromStatus", kPayUnallocated}});
        if (rows <= 0) {
            if (!ReadValue(q, QStringLiteral("SELECT PayNo FROM qn_PAYMENT WHERE PayNo = :PPayNo"), {{"PPayNo", number}}).isValid())
                return TUnitReport{QStringLiteral("Failure - by Payment status update - retry update action"), -1, false};
            changedElsewhere = true;
            return TUnitReport{QString(), -1, false};
        }
        TAuditRow audit;
        audit.ShiftUserId = shiftUser;
        audit.ShiftUserName = shiftUserName;
        audit.TxnDesc = QStringLiteral("Payment ") + newStatus.toLower();
        audit.RoomNo = AuditRoomNo;
        audit.DocNo = number;
        audit.Status = newStatus;
        audit.GuestName = AuditGuestName;
        audit.Amount = ReadValue(q, QStringLiteral("SELECT PayAmount FROM qn_PAYMENT WHERE PayNo = :PPayNo"), {{"PPayNo", number}})
                           .toDouble();
        audit.GuestName = PaymentGuestName(q, number, AuditGuestName);
        WriteAuditRow(q, audit);
        // A refunded deposit no longer counts on its reservation.
        StoreResvDepositPaid(q, ReadValue(q, QStringLiteral("SELECT PayResvNoFK FROM qn_PAYMENT WHERE PayNo = :PPayNo"), {{"PPayNo", number}})
                                    .toString());
        return TUnitReport{QStringLiteral("Success - ") + QString::number(rows) + QLatin1Char(' ') + number + QStringLiteral("status updated ")};
    });
    // Told once the transaction has ended, so no desk waits on this one while the box is open.
    if (changedElsewhere)
        MessageDlg(kChangedElsewhere, mtError, mbOK);
}

QString PaymentGuestName(TCustomADODataSet& q, const QString& payNo, const QString& fallback)
{
    // A payment list names no guest, so the one picked last elsewhere would be audited.
    const QString name = ReadValue(q,
                                   QStringLiteral("SELECT COALESCE(NULLIF(TRIM(G.GuestSurname), ''), H.BillGuestName) FROM qn_PAYMENT P "
                                                  "LEFT JOIN qn_RESERVA R ON P.PayResvNoFK = R.ResvNo "
                                                  "LEFT JOIN qn_GUESTS G ON R.ResvGuestNoFK = G.GuestNo "
                                                  "LEFT JOIN qn_BILLHEADER H ON P.PaySunBillNoFK = H.BillNo WHERE P.PayNo = :PPayNo"),
                                   {{"PPayNo", payNo}})
                             .toString()
                             .trimmed();
    return name.isEmpty() ? fallback : name;
}

void FillPaymentLineBuffer(const QString& billNo, const QString& payNo, double amount, bool allocation)
{
    CurBillNo = billNo.trimmed();
    SelectedServGuid = kPaymentService;
    LineServDesc = payNo.trimmed();
    LineServPrice = 0;
    LineQty = 0;
    LineAmount = 0;
    LineTaxPerc = 0;
    LineTaxAmount = 0;
    LineTaxId.clear();
    TaxInclusive.clear();
    LineDC = PaymentLineKind(amount, allocation);
    LineTotalAmount = SignedLineAmount(LineDC, std::abs(amount));
    FillPaymentLineContext();
}

void FillPaymentLineContext()
{
    MakeMonthYearText();
    MakeTimeText();
    NewLineAcctPeriodStr = DateMonthText;
    NewLineAcctPeriodYearStr = DateYearText;
    NewLineDummy1 = 1;
    NewLineDummy0 = 0;
    NewLineDummyChar.clear();
    NewLineShiftUser = EnteredShiftUserId.trimmed().isEmpty() ? kSystemShiftUser : EnteredShiftUserId.trimmed();
    NewLineShiftUserName = AuditShiftUserName.trimmed().isEmpty() ? LogonId : AuditShiftUserName;
    NewLineShiftDate = TodayMidnight();
    NewLineShiftTimeStr = TimeHHMM;
}

void AllocatePayment()
{
    movePayment(true);
}

void UnallocatePayment()
{
    movePayment(false);
}

bool FetchPayment()
{
    const QString number = SelectedPayNo.trimmed();
    return RunCountedFetch(dm().PaymentQuery,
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

bool FetchUnallocatedBillPayments()
{
    return RunCountedFetch(dm().PaymentQuery,
                          QStringLiteral("SELECT PayNo, PayAmount, PayStatus, BillNo, PayResvNoFK, PayGuestNoFK, PayDate FROM qn_PAYMENT "
                                         "INNER JOIN qn_BILLHEADER ON PayResvNoFK = BillResvNoFK "
                                         "WHERE PayResvNoFK = :PResvNo AND BillNo = :PBillNo AND PayStatus = :PPayStatus"),
                          {{"PResvNo", SelectedResvNo.trimmed()}, {"PBillNo", SelectedBillNo.trimmed()}, {"PPayStatus", kPayUnallocated}},
                          QStringLiteral("Problem by Bill Line fetch. Details: "), [](int rows) {
                              return CountedText(rows, QStringLiteral("Failure - by Bill Line fetch. "), QStringLiteral(" BillLine Fetched"));
                          });
}

bool FetchUnallocatedResvPayments()
{
    return RunFetch(dm().QNQuery,
                    QStringLiteral("SELECT PayNo, PayAmount, PayStatus, PayResvNoFK, PayGuestNoFK, PayDate FROM qn_PAYMENT "
                                   "WHERE PayResvNoFK = :PResvNo AND PayStatus = :PPayStatus"),
                    {{"PResvNo", BillResvNo.trimmed()}, {"PPayStatus", kPayUnallocated}},
                    QStringLiteral("Direct Bill: Problem fetching Unallocated Payments. Details: "));
}

bool FetchPaymentWithBill()
{
    return RunCountedFetch(dm().PaymentQuery,
                          QStringLiteral("SELECT PayNo, PayAmount, PayStatus, BillNo, BillStatus, PayResvNoFK, PayGuestNoFK, PayDate, PayDepInd "
                                         "FROM qn_PAYMENT INNER JOIN qn_BILLHEADER ON PayResvNoFK = BillResvNoFK "
                                         "WHERE PayNo = :PPayNo ORDER BY BillNo"),
                          {{"PPayNo", SelectedPayNo.trimmed()}}, QStringLiteral("Problem by Payment linked to Bill fetch. Details: "),
                          [](int rows) {
                              return CountedText(rows, QStringLiteral("Not Found - Payment linked to Bill fetch."),
                                                 QStringLiteral(" BillLine Fetched"));
                          });
}

bool FetchPaymentStatus()
{
    return RunCountedFetch(dm().PaymentQuery,
                          QStringLiteral("SELECT PayNo, PayAmount, PayStatus, PayDate, PayAllocRef FROM qn_PAYMENT WHERE PayNo = :PPayNo"),
                          {{"PPayNo", SelectedPayNo.trimmed()}}, QStringLiteral("Problem by fetching payment. Details: "), [](int rows) {
                              return CountedText(rows, QStringLiteral("Payment not found."), QStringLiteral(" Payment Fetched"));
                          });
}

bool FetchSundryPaymentBillLine()
{
    return RunCountedFetch(dm().BillLineQuery,
                          QStringLiteral("SELECT BillLineServDesc, BillLineBillNo, BillLineDate, BillLineTotalAmount FROM QN_BILLLINES "
                                         "INNER JOIN qn_PAYMENT ON PayNo = BillLineServDesc WHERE PayNo = :PDesc "
                                         // The first line found is the oldest, the same on both engines.
                                         "ORDER BY BillLineDateTime, BillLineID"),
                          {{"PDesc", SelectedPayNo.trimmed()}},
                          QStringLiteral("Problem by Sunrdy Payment linked to Bill fetch. Details: "), [](int rows) {
                              return CountedText(rows, QStringLiteral("Failure - by Sundry Payment linked to Bill fetch."),
                                                 QStringLiteral(" Bill payment line Fetched"));
                          });
}

bool FetchPaymentAlloc()
{
    return RunCountedFetch(dm().PaymentQuery,
                          QStringLiteral("SELECT PayNo, PayAmount, PayStatus, PayBillNoFK, PayResvNoFK, PayGuestNoFK, PayAllocRef, PayDate "
                                         "FROM qn_PAYMENT WHERE PayNo = :PPayNo"),
                          {{"PPayNo", SelectedPayNo.trimmed()}}, QStringLiteral("Problem by Payment linked to Bill fetch. Details: "),
                          [](int rows) {
                              return CountedText(rows, QStringLiteral("A Payment with a bill not found."), QStringLiteral(" BillLine Fetched"));
                          });
}

bool LoadPayAllocGrid()
{
    return LoadGrid(dm().ADOPayAllocDataSet, dm().ADOPayAllocDataSource,
                    FormControl<TDataGrid>(QStringLiteral("frmPayAlloc"), QStringLiteral("grdPayAlloc")),
                    QStringLiteral("SELECT BillNo, BillSplitFlag, BillStatus, BillTotal, BillResvNoFK, BillGuestNoFK, BillGuestName "
                                   "FROM qn_BILLHEADER WHERE BillResvNoFK = :PResvNo ORDER BY BillNo"),
                    {{"PResvNo", SelectedResvNo.trimmed()}},
                    QStringLiteral("Fetching Bills for payment allocation failed - retry. Details: "));
}
