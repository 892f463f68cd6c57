/*
 * Gives billing tests a small set of reference rows and helpers that book invoices, post charges
 * and check totals. setUp opens the data module and stores the reference rows, clear returns the
 * changing tables and the shared globals to a known state, and tearDown closes the module. The
 * billing procedures take their input from globals, so book and PostCharge fill those first and
 * then call the procedure. addReservation and addPayment write their rows directly with SQL.
 */
#pragma once
// One version 1.4 database per test program with the data module over it; init() empties the
// bill, payment, reservation and audit rows, so each test starts from the same few reference rows.
#include "BillHeaders.h"
#include "BillLines.h"
#include "GlobalText.h"
#include "InvoiceBooking.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"

#include <QTest>
#include <QVariantMap>
#include <memory>

class TBillFixture : public TDataModFixture {
public:
    // The service group and the tax rates go in before the services that name them. Room carries
    // no tax, Bar is a taxed debit and Voucher a taxed credit.
    void setUp()
    {
        openDataMod();
        exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U1', 'Thandi')");
        exec("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-1}', 'ACC', 'Service')");
        exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT', 'Vat', 15)");
        exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('ZERO', 'None', 0)");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
             "VALUES ('{SERV-ROOM}', '{GRP-1}', 'ZERO', 'Accommodation', 0, 'D')");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
             "VALUES ('{SERV-BAR}', '{GRP-1}', 'VAT', 'Bar', 12.5, 'D')");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
             "VALUES ('{SERV-VOUCHER}', '{GRP-1}', 'VAT', 'Voucher', 20, 'C')");
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname) VALUES ('QN-000001', 'Ann', 'Smith')");
    }

    // The globals live as long as the test program, so whatever one test leaves in them would
    // reach the next. The rows stored by setUp stay, and the tax flag is put back to "Y" in case a
    // test changed it.
    void clear()
    {
        for (const char* table : {"QN_BILLLINES", "qn_BILLHEADER", "qn_PAYMENT", "qn_RESERVA", "QN_SHIFTAUDIT", "TL_FREEPOS", "QN_ROOMALLOC"})
            exec(QString("DELETE FROM %1").arg(table));
        // Every sequence goes back to 0, so numbering does not depend on the tests that ran
        // before.
        exec("UPDATE qn_Sequence SET SeqLast = 0");
        taxInclusive("Y");
        LogonId = "clerk";
        EnteredShiftUserId = "U1";
        AuditShiftUserId = "U1";
        AuditShiftUserName = "Thandi";
        AuditGuestName = "Smith";
        AuditRoomNo = "12";
        LineReversesId.clear();
        PosLineRefNo = 0;
        WriteFailed = false;
    }

    void tearDown()
    {
        closeDataMod();
    }

    // The query has to name its result v. A missing v also reads as 0, so a zero alone does not
    // prove that a row was found.
    double number(const QString& sql, const QVariantMap& values = {}) { return row(sql, values).value("v").toDouble(); }

    // PostCharge reads the flag again for each charge, so a change made between two charges
    // affects the second.
    void taxInclusive(const QString& flag) { exec("UPDATE QN_PARAMS SET ParamTaxIn = :PFlag", {{"PFlag", flag}}); }

    // A checked-in reservation of Ann Smith, not yet billed, departing on departs.
    void addReservation(const QString& no, double total, const QString& taxKey = "VAT", QDate departs = QDate::currentDate(),
                        const QString& dayUse = "N")
    {
        // Arrival is set two days before departure to match the fixed two nights: departing on 10
        // March means arriving on 8 March. dayUse does not alter these dates. An empty taxKey is
        // bound as a null string, not as an empty one.
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
             "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights) "
             "VALUES (:PNo, 'QN-000001', 'Checked-In', :PTotal, '{SERV-ROOM}', :PTax, 'N', :PArrive, :PDepart, :PDayUse, 2, 0, 2)",
             {{"PNo", no}, {"PTotal", total}, {"PTax", taxKey.isEmpty() ? QVariant(QString()) : QVariant(taxKey)},
              {"PArrive", QDateTime(departs.addDays(-2), QTime(0, 0))}, {"PDepart", QDateTime(departs, QTime(0, 0))}, {"PDayUse", dayUse}});
    }

    void addPayment(const QString& no, const QString& resv, double amount, const QString& status = "Unallocated")
    {
        exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayAmount, PayStatus) VALUES (:PNo, :PResv, :PAmount, :PStatus)",
             {{"PNo", no}, {"PResv", resv}, {"PAmount", amount}, {"PStatus", status}});
    }

    // The invoice of a reservation as the invoice form creates it; its number, empty when refused.
    QString book(const QString& resv)
    {
        // The procedure takes no arguments. The card number is cleared so that one left by an
        // earlier booking is not used.
        BillResvNo = resv;
        CurBillGuestNo = "QN-000001";
        CurBillGuestName = "Ann Smith";
        CurBillCreditCardNo.clear();
        CurBillCardExpDate = QDate::currentDate();
        AutoBookReservationCharges();
        return BillCreatedOk ? SelectedBillNo : QString();
    }

    // A charge of service on bill as the add-line dialog posts it (priced, taxed, credit sign).
    void charge(const QString& bill, const QString& service, double price, int qty, double taxPerc, const QString& dc)
    {
        PostCharge(bill, service, price, qty, taxPerc, dc);
    }

    // Static, so it can be called without a fixture object. The fields are filled first, then the
    // tax is worked out, the sign applied and the line inserted. A price of 12.5 with qty 2 starts
    // as a LineAmount of 25.
    static void PostCharge(const QString& bill, const QString& service, double price, int qty, double taxPerc, const QString& dc)
    {
        CurBillNo = bill;
        SelectedServGuid = service;
        LineServDesc = service;
        LineServPrice = price;
        LineQty = qty;
        LineAmount = price * qty;
        // The key stays VAT whatever rate is passed; only the percentage follows the argument.
        LineTaxId = "VAT";
        LineTaxPerc = taxPerc;
        LineDC = dc;
        LineServCost = 0;
        ReadTaxInclusiveFlag();
        // A failed QVERIFY returns from this function, so no line is inserted, but the calling
        // test goes on.
        QVERIFY(CalcLineTax());
        // Applied after CalcLineTax, so the tax is worked out on the amount as entered. All four
        // money fields get the sign; quantity and cost do not.
        for (double* v : {&LineServPrice, &LineAmount, &LineTaxAmount, &LineTotalAmount})
            *v = SignedLineAmount(dc, *v);
        LineReversesId.clear();
        InsertBillLine();
    }

    // The header's stored sums are the sums of its lines in whole cents.
    void verifySumsFromLines(const QString& bill)
    {
        // The result maps are read with lower-case column names. COALESCE makes a bill without
        // lines compare against 0 instead of null.
        const QVariantMap h = row("SELECT BillTotal, BillTaxTotal, BillValueSpent FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}});
        const QVariantMap l = row("SELECT COALESCE(SUM(BillLineTotalAmount), 0) AS t, COALESCE(SUM(BillLineTaxAmount), 0) AS x, "
                                  "COALESCE(SUM(BillLineAmount), 0) AS a FROM QN_BILLLINES WHERE BillLineBillNo = :PNo",
                                  {{"PNo", bill}});
        // The sum is rounded once, not line by line: 0.1 and 0.2 may add up to slightly more than
        // 0.3 in binary, and rounding brings that back to whole cents.
        QCOMPARE(h.value("billtotal").toDouble(), RoundMoney(l.value("t").toDouble()));
        QCOMPARE(h.value("billtaxtotal").toDouble(), RoundMoney(l.value("x").toDouble()));
        QCOMPARE(h.value("billvaluespent").toDouble(), RoundMoney(l.value("a").toDouble()));
    }
};
