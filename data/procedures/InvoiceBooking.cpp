// The reservation invoice's creation and automatic booking, in one transaction.
#include "InvoiceBooking.h"

#include "BillHeaders.h"
#include "BillLines.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "TLGlobal.h"
#include "StatusWords.h"

#include <QVector>
#include <cmath>

namespace {

const QString kAuto = QStringLiteral("Auto");

struct TOpenPayment {
    QString No;
    double Amount = 0;
};

// What the booking reads of the reservation, its service and tax rate, inside the unit.
struct TStay {
    QString ServiceId;
    QString ServiceDesc;
    QString TaxKey;
    double TaxPerc = 0;
    double Total = 0;
};

bool open(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
    q.Open();
    return !q.Eof();
}

// The reservation's service and tax: the reservation's own key and its rate, the service's key
// only when the reservation has none. Empty refusal when both are found.
TStay readStay(TCustomADODataSet& q, const QString& resv, QString& refusal)
{
    TStay stay;
    if (!open(q, QStringLiteral("SELECT ResvServIdFK, ResvTaxKeyIdFK, ResvTotal FROM qn_RESERVA WHERE ResvNo = :PResvNo"), {{"PResvNo", resv}})) {
        q.Close();
        refusal = KeyNotFoundText(QStringLiteral("Reservation ") + resv);
        return stay;
    }
    stay.ServiceId = FieldText(q, "ResvServIdFK");
    stay.TaxKey = FieldText(q, "ResvTaxKeyIdFK");
    const bool noTotal = q.FieldByName(QStringLiteral("ResvTotal")).IsNull();
    stay.Total = q.FieldByName(QStringLiteral("ResvTotal")).AsFloat();
    q.Close();
    // A new reservation stores no total until its rooms' period is stored: rooms without one were
    // left by an allocation that stopped between the room and the period, and would book 0.00.
    if (noTotal && open(q, QStringLiteral("SELECT COUNT(*) AS n FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo"), {{"PResvNo", resv}}) &&
        q.FieldByName(QStringLiteral("n")).AsInteger() > 0) {
        q.Close();
        refusal = StayWithoutTotalText(resv);
        return stay;
    }
    q.Close();
    const bool service = !stay.ServiceId.isEmpty() &&
                         open(q, QStringLiteral("SELECT ServDesc, ServTaxIdFK FROM QN_SERVICE WHERE ServGUID = :PServGUID"), {{"PServGUID", stay.ServiceId}});
    if (service) {
        stay.ServiceDesc = FieldText(q, "ServDesc");
        if (stay.TaxKey.isEmpty())
            stay.TaxKey = FieldText(q, "ServTaxIdFK");
    }
    q.Close();
    if (!service) {
        refusal = QStringLiteral("The accommodation service of reservation ") + resv + QStringLiteral(" was not found: nothing was booked.");
        return stay;
    }
    const bool tax = !stay.TaxKey.isEmpty() &&
                     open(q, QStringLiteral("SELECT TaxPerc FROM QN_TAXTABLE WHERE TaxKeyID = :PTaxKeyID"), {{"PTaxKeyID", stay.TaxKey}});
    if (tax)
        stay.TaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
    q.Close();
    if (!tax)
        refusal = QStringLiteral("The tax rate of reservation ") + resv + QStringLiteral(" was not found: nothing was booked.");
    return stay;
}

QString taxInclusiveNow(TCustomADODataSet& q)
{
    const QString flag = open(q, QStringLiteral("SELECT ParamTaxIn FROM QN_PARAMS"), {}) ? FieldText(q, "ParamTaxIn") : QString();
    q.Close();
    return flag;
}

QVector<TOpenPayment> openPayments(TCustomADODataSet& q, const QString& resv)
{
    QVector<TOpenPayment> out;
    open(q, QStringLiteral("SELECT PayNo, PayAmount FROM qn_PAYMENT WHERE PayResvNoFK = :PResvNo AND PayStatus = :PStatus ORDER BY PayNo"),
         {{"PResvNo", resv}, {"PStatus", kPayUnallocated}});
    for (; !q.Eof(); q.Next())
        out.append({FieldText(q, "PayNo"), q.FieldByName(QStringLiteral("PayAmount")).AsFloat()});
    q.Close();
    return out;
}

TUnitReport refusedBooking(const QString& refusal)
{
    return Refused(refusal);
}

} // namespace

void AutoBookReservationCharges()
{
    BillCreatedOk = false;
    const QString resv = BillResvNo.trimmed();
    if (!KeyLocated(resv, QStringLiteral("Reservation number")))
        return;
    QString number;
    TBillLineRow stayLine;
    const bool committed = RunWriteUnit(
        dm().ResvQuery, QStringLiteral("Could not create the invoice: nothing was booked. Details: "), [&](TCustomADODataSet& q) {
            // Claimed first: a second desk creating the same invoice stops here.
            if (ExecBound(q,
                          QStringLiteral("UPDATE qn_RESERVA SET ResvBillCreated = :PYes, ResvDateTime = :PNow WHERE ResvNo = :PResvNo "
                                         "AND COALESCE(ResvBillCreated, 'N') = :PNo"),
                          {{"PYes", QStringLiteral("Y")}, {"PNow", Now()}, {"PResvNo", resv}, {"PNo", QStringLiteral("N")}}) <= 0) {
                // No row claimed: billed already, or deleted at another desk since it was read.
                const bool stored = open(dm().QNQuery, QStringLiteral("SELECT ResvNo FROM qn_RESERVA WHERE ResvNo = :PResvNo"),
                                         {{"PResvNo", resv}});
                dm().QNQuery.Close();
                return refusedBooking(stored ? QStringLiteral("An invoice already exists for this reservation.")
                                             : QStringLiteral("Reservation ") + resv
                                                   + QStringLiteral(" was not found: it may have been deleted at another desk."));
            }
            QString refusal;
            const TStay stay = readStay(dm().QNQuery, resv, refusal);
            if (!refusal.isEmpty())
                return refusedBooking(refusal);
            TaxInclusive = taxInclusiveNow(dm().QNQuery);
            LineAmount = stay.Total;
            LineTaxPerc = stay.TaxPerc;
            if (!CalcLineTax())
                return refusedBooking(QStringLiteral("The tax-inclusive parameter is neither \"Y\" nor \"N\": nothing was booked."));

            CurBillType = QStringLiteral("RSV");
            CurBillResvNo = resv;
            number = InsertBillStep(dm().SeqNoQuery);
            if (number.isEmpty())
                return refusedBooking(QStringLiteral("Failure - by Bill creation - sequence number skipped. "));

            stayLine.BillNo = number;
            stayLine.ServTypeId = stay.ServiceId;
            stayLine.ServDesc = stay.ServiceDesc;
            stayLine.ServPrice = stay.Total;
            stayLine.Qty = 1;
            stayLine.Amount = stay.Total;
            stayLine.TaxId = stay.TaxKey;
            stayLine.TaxPerc = stay.TaxPerc;
            stayLine.TaxAmount = LineTaxAmount;
            stayLine.DC = QStringLiteral("D");
            stayLine.TotalAmount = SignedLineAmount(stayLine.DC, LineTotalAmount);
            stayLine.TaxIndicator = TaxInclusive;
            stayLine.ServCost = 0.0;
            stayLine.ShiftUser = kAuto;
            stayLine.ShiftUserName = LogonId;
            const QString lineId = InsertLineStep(dm().BillLineQuery, stayLine, refusal);
            if (lineId.isEmpty())
                return refusedBooking(refusal);
            ExecBound(q, QStringLiteral("UPDATE qn_RESERVA SET ResvBillNoFK = :PBillNo, ResvBillLineGuidFK = :PLineId WHERE ResvNo = :PResvNo"),
                      {{"PBillNo", number}, {"PLineId", lineId}, {"PResvNo", resv}});

            MakeMonthYearText();
            MakeTimeText();
            for (const TOpenPayment& pay : openPayments(dm().PaymentQuery, resv)) {
                TBillLineRow line;
                line.BillNo = number;
                line.ServTypeId = kPaymentService;
                line.ServDesc = pay.No;
                line.DC = PaymentLineKind(pay.Amount, true);
                line.TotalAmount = SignedLineAmount(line.DC, std::abs(pay.Amount));
                line.AcctPeriodStr = DateMonthText;
                line.AcctPeriodYearStr = DateYearText;
                line.ShiftUser = kAuto;
                line.ShiftUserName = LogonId;
                if (InsertLineStep(dm().BillLineQuery, line, refusal).isEmpty() ||
                    !MarkPaymentStep(dm().PaymentQuery, pay.No, number, kPayAllocated, kAuto, LogonId, refusal))
                    return refusedBooking(refusal);
            }
            return TUnitReport{QStringLiteral("Success - Bill Number ") + number + QStringLiteral(" was created."), 0};
        });
    if (!committed)
        return;
    BillCreated(number);
    CurBillNo = number;
    ResvTotalForBill = stayLine.Amount;
    SelectedServGuid = stayLine.ServTypeId;
    LineServDesc = stayLine.ServDesc;
    LineServPrice = stayLine.ServPrice;
    LineQty = 1;
    LineTaxId = stayLine.TaxId;
    LineDC = stayLine.DC;
    LineServCost = 0;
}

QString StayWithoutTotalText(const QString& resvNo)
{
    return QStringLiteral("Reservation ") + resvNo.trimmed() +
           QStringLiteral(" holds rooms but no stored total, so its invoice would book the accommodation at 0.00. Open the reservation "
                          "and store its total with Adjust Rates or Change Reservation Period on its rooms, then create the invoice again.");
}

int CountResvUnallocatedPayments()
{
    TCustomADODataSet& q = dm().PaymentQuery;
    if (!RunFetch(q, QStringLiteral("SELECT COUNT(*) AS n FROM qn_PAYMENT WHERE PayResvNoFK = :PResvNo AND PayStatus = :PStatus"),
                  {{"PResvNo", SelectedResvNo.trimmed()}, {"PStatus", kPayUnallocated}},
                  QStringLiteral("Problem fetching unallocated payments. Details: ")))
        return -1;
    const int n = q.Eof() ? 0 : q.FieldByName(QStringLiteral("n")).AsInteger();
    q.Close();
    return n;
}

bool StoredBillPaymentNet(const QString& billNo, double& net)
{
    net = 0;
    TCustomADODataSet& q = dm().QNQuery;
    if (!RunFetch(q,
                  QStringLiteral("SELECT COALESCE(SUM(BillLineTotalAmount), 0) AS Net FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo "
                                 "AND BillLineServTypeID = :PPayment"),
                  {{"PBillNo", billNo.trimmed()}, {"PPayment", kPaymentService}},
                  QStringLiteral("Problem by Summing the payments. Details: ")))
        return false;
    net = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Net")).AsFloat();
    q.Close();
    return true;
}
