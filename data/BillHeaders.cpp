// The bill header procedures: each states its statement, parameters and texts; the frames of
// ProcedurePattern do the rest.
#include "BillHeaders.h"

#include "GlobalText.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"

// Removes lines, then payments, then the header, so no line or payment is left pointing at a
// deleted bill. Without a usable number nothing is run.
void DeleteSundryBillCascade()
{
    // One trimmed copy serves all three deletes and the message.
    const QString number = SelectedBillNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Bill number")))
        return;
    TQnDataMod& dm = *QnDataMod;
    RunWriteUnit(dm.BillHeaderQuery, QString(), [&](TCustomADODataSet& q) {
        // A step that deletes nothing leaves the text of the step before.
        QString text;
        if (ExecBound(dm.BillLineQuery, QStringLiteral("DELETE FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo"), {{"PBillNo", number}}) > 0)
            text = QStringLiteral("BillLines deleted -  Success -  wait...");
        if (ExecBound(dm.PaymentQuery, QStringLiteral("DELETE FROM qn_PAYMENT WHERE PaySunBillNoFK = :PBillNo"), {{"PBillNo", number}}) > 0)
            text = QStringLiteral("Payments deleted -  Success - wait...");
        // Each step that deletes rows replaces the text. A bill with two lines and no payments
        // first gets the BillLines text, then ends with "Sundry Bill: ... deleted". If no step
        // finds a row, the text stays empty.
        if (ExecBound(q, QStringLiteral("DELETE FROM qn_BILLHEADER WHERE BillNo = :PBillNo"), {{"PBillNo", number}}) > 0)
            text = QStringLiteral("Sundry Bill: ") + number + QStringLiteral(" deleted -  Success - Done");
        return TUnitReport{text};
    });
}

// Leaves its result in BillHeaderQuery. The number is trimmed as in the delete, but KeyLocated is
// not asked.
void FetchBillHeader()
{
    RunFetch(QnDataMod->BillHeaderQuery,
             QStringLiteral("SELECT BillNo, BillResvNoFK, BillType, BillGuestNoFK, BillDate, BillGuestName, BillAdd1, BillAdd2, "
                            "BillTown, BillPostCode, BillCounty, BillCountry, BillBankName, BillStatus, BillCancRea, BillTotal, "
                            "BillTaxTotal, BillPayComments, BillPayMethodFK, BillPayCardTypeFK, BillCreditCardNo, BillCCV, "
                            "BillPayCardExpDate, BillDateTime FROM qn_BILLHEADER WHERE BillNo = :PBillNo"),
             {{"PBillNo", SelectedBillNo.trimmed()}}, QStringLiteral("Problem while fetching Bill Header. Details: \r"));
}
