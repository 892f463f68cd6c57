// The tax splits and the record readers over the parameter row.
#include "Connection.h"
#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "DocumentFields.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"
#include "StatusLine.h"
#include "Application.h"
#include "StatementTrace.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The reservation editor's two controls that the reservation split writes.
struct TReservationStandIn {
    // The form is held by value and parents both controls, so its destructor deletes them. The raw
    // pointers below are borrowed and last only as long as this struct.
    QWidget form;
    QLineEdit* tax;
    QLabel* rate;
    TReservationStandIn()
    {
        form.setObjectName("frmNewReservation");
        tax = new QLineEdit(&form);
        tax->setObjectName("edtTaxTotal");
        rate = new QLabel(&form);
        rate->setObjectName("lblTaxPerStr");
    }
};

} // namespace

// Readers and splits talk through globals: a test sets the key or input globals, calls the
// function, then compares the globals it filled. Qt Test runs the private slots and feeds each
// test from the slot of the same name ending in _data. The helpers above the slots section are
// therefore not run as tests.
class TestProclib : public QObject, public TDataModFixture {
    Q_OBJECT


    void openDatabase()
    {
        // Called by the database tests themselves and not from an init slot, so the split tests
        // and the locale test run without opening a database.
        openDataMod();
    }

    using TReaders = QHash<QString, std::pair<std::function<bool()>, std::function<QString()>>>;

    // One record for each one-record reader, and every reader's key set to it.
    void storeOneOfEach()
    {
        // The rows refer to each other by key: the allocation, the bill and the payment all carry
        // reservation RV-000001, and the service points at tax rate VAT15. A key changed in one
        // statement has to be changed in the others and in the globals set at the end.
        TADOConnection& c = mod->ADOConnection;
        c.Execute("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName) VALUES ('{G1}', 'SUN', 'Sun Tours')");
        c.Execute("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocGuestName, AllocNoAdults, AllocNoChild, "
                  "AllocRateAdult, AllocRateChild) VALUES ('RV-000001', '101', 'Ann Byrne', 2, 0, 100, 0)");
        c.Execute("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK) VALUES ('RV-000001', 'QN-000001')");
        // The expiry date goes in as the bound value D instead of as text in the statement, so no
        // date format has to be chosen here. This single bill serves the reservation bill, bill,
        // split bill and addressee readers.
        exec("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillType, BillGuestNoFK, BillGuestName, BillStatus, "
                  "BillPayerName, BillSplitFlag, BillPayCardExpDate) VALUES ('BL-000001', 'RV-000001', 'RSV', 'QN-000001', "
                  "'Ann Byrne', 'Open', 'Ann Byrne', 'Y', :D)",
                  {{"D", QDateTime(QDate(2027, 3, 1), QTime(0, 0))}});
        // An UPDATE, not an INSERT: it counts on the parameter row being there once the database
        // is open.
        c.Execute("UPDATE QN_PARAMS SET ParamTaxIn = 'N', ParmFree = 'Nightsbridge', ParmUseFreePos = 'Y'");
        c.Execute("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT15', 'Standard', 15)");
        c.Execute("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID) VALUES ('{SG}', 'Rooms')");
        c.Execute("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice) "
                  "VALUES ('{S1}', '{SG}', 'VAT15', 'Dinner', 30)");
        // Tax 15 and total 115 are both non-zero, so the quotation totals reader yields the text
        // "15115" in readerTable and not an empty one.
        c.Execute("INSERT INTO QN_QUOTELINES (QuoteLineIdGUID, QuoteIdFK, QuoteLineTaxAmount, QuoteLineTotalQuoted) "
                  "VALUES ('{Q1}', 'QT-000001', 15, 115)");
        c.Execute("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT}', 'Double')");
        c.Execute("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomBedType) "
                  "VALUES ('101', '{RT}', 'Sea view', 2, 'Queen')");
        c.Execute("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('{F1}', 'Euro', 'EUR', 18.25, 'Pre')");
        c.Execute("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestCity) VALUES ('QN-000001', 'Ann', 'Byrne', 'Cork')");
        // The one bound value D fills both the quotation date and its validity.
        exec("INSERT INTO QN_QUOTES (QuoteId, QuoteName, QuoteSurname, QuoteTelNo, QuoteEmail, QuoteStatus, QuoteDate, QuoteValidity) "
             "VALUES ('QT-000001', 'Ann', 'Byrne', '021 555', 'ann@example.org', 'Closed', :D, :D)",
             {{"D", QDateTime(QDate(2027, 3, 1), QTime(0, 0))}});
        c.Execute("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        c.Execute("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayMethodIdFK, PayAmount, PayComments) "
                  "VALUES ('PY-000001', 'RV-000001', '{PM-CASH}', 120, 'Deposit')");
        // The bill line of a payment carries the payment number in BillLineServDesc and the amount
        // with its sign turned: payment PY-000001 of 120 stands here as -120.
        c.Execute("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServDesc, BillLineTotalAmount) "
                  "VALUES ('{L1}', 'BL-000001', 'PY-000001', -120)");
        // The keys are globals that outlive a test, so each one is set again here, whatever an
        // earlier test blanked or pointed elsewhere.
        CurTaGuid = "{G1}";
        SelectedResvNo = "RV-000001";
        SelBillRoomNo = "101";
        // All three bill keys name the same bill, since only one is stored. DocBillNo is also a
        // buffer that the payment bill line reader has to empty when it fails.
        SelectedBillNo = SelectedSplitBillNo = DocBillNo = "BL-000001";
        SelectedServGuid = "{S1}";
        SelectedQuoteId = "QT-000001";
        SelectedRoomNo = "101";
        CurTaxKeyId = "VAT15";
        SelectedForexId = "{F1}";
        CurGuestNo = SelectedGuestNo = "QN-000001";
        SelectedPayNo = "PY-000001";
        // Cleared so that a card type left from elsewhere in the run plays no part in the reads.
        SelectedCardTypeId.clear();
    }

    // Zero becomes empty text, because the tests judge a reader's buffers by whether the joined
    // text is empty. A rate of 15 gives "15"; a cleared rate of 0 gives "", where plain formatting
    // would give "0" and look like a value left behind.
    static QString num(double v) { return v == 0 ? QString() : QString::number(v); }

    // Each reader by name, with what it filled.
    static TReaders readerTable(TStatusRecorder& status)
    {
        // Each entry pairs the reader with a function that joins some of the globals it fills. The
        // text must be non-empty after a good read of the rows from storeOneOfEach and empty after
        // a failed one, so a field added here needs a stored value and must be cleared by the
        // reader. The provider entry keeps a reference to the status recorder, which has to
        // outlive the table.
        return TReaders{
            {"agent", {ReadTravAgent, [] { return CurTaVatNo + CurTaName; }}},
            {"allocation", {ReadRoomAllocation, [] { return CurAllocGuestName; }}},
            {"resvBill", {ReadReservationBillHeader, [] {
                 // A cleared date turns into empty text, so the expiry date can be joined with the
                 // strings: the result is empty only when all four buffers are.
                 return CurBillNo + CurBillGuestName + CurBillSplitFlagRead + CurBillCardExpDate.toString();
             }}},
            {"bill", {ReadBillHeader, [] { return CurBillNo + CurBillGuestNo + CurBillCardExpDate.toString(); }}},
            {"splitBill", {ReadSplitBillHeader, [] {
                 // The split bill has buffers of its own, apart from those of the two other bill
                 // readers, so it needs its own list of fields.
                 return CurSplitBillNo + CurSplitBillStatus + CurSplitBillPayerName + CurSplitBillExpDate.toString();
             }}},
            {"provider", {ReadBookingProviderParams, [&status] { return BookingProviderName + UsePosInterface + status.Panel[1]; }}},
            {"taxInclusive", {ReadTaxInclusiveFlag, [] { return TaxInclusive; }}},
            {"service", {ReadServiceWithTax, [] { return CurServDesc + num(CurServPrice) + num(CurServTaxPerc); }}},
            {"quoteTotals", {ReadQuoteTotals, [] { return num(CurQuoteTaxTotal) + num(CurQuoteTotal); }}},
            {"room", {ReadRoomDetails, [] { return CurRoomDesc + CurRoomTypeDesc + CurRoomBedType + num(CurRoomSleeps); }}},
            {"beds", {ReadTotalRoomSleeps, [] { return num(TotalRoomBeds); }}},
            {"taxRate", {ReadTaxRate, [] { return num(CurTaxPerc); }}},
            {"currency", {ReadCurrency, [] { return CurForexName + CurForexSign + num(CurForexRate); }}},
            {"guest", {ReadGuestDetails, [] { return CurGuestNo + CurGuestFirstName + CurGuestCity; }}},
            {"quote", {ReadQuoteDetails, [] { return DocQuoteId + DocQuoteName + DocQuoteTelNo + DocQuoteEmail + DocQuoteDate; }}},
            {"guestAddress", {ReadGuestAddress, [] { return DocGuestFirstName + DocAddresseeName.trimmed() + DocCity; }}},
            {"resvSummary", {ReadReservationSummary, [] { return DocResvNo + DocGuestNo; }}},
            {"payment", {ReadPaymentDetails, [] { return DocPayMethodDesc + DocPayComments + DocAmountText; }}},
            {"paymentBillLine", {ReadPaymentBillLine, [] { return DocBillNo + DocAmountText; }}},
            {"billAddressee", {ReadBillHeaderDetails, [] { return DocAddresseeName; }}}};
    }

private slots:
    // Runs once before the first test and its data slot, so the message texts used as expected
    // values are assigned in time.
    void initTestCase()
    {
        // The expected amounts are written the American way, such as "1,500.00". A machine with
        // another default locale would otherwise format them differently.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AssignGlobalTexts();
    }
    // Qt Test calls this after each data row, also after tests that opened no database, so
    // closeDataMod has to cope with a module that was not opened.
    void cleanup()
    {
        closeDataMod();
    }

    // TaxNetAmount carries the tax and TaxTaxAmount the amount without it: callers rely on the names.
    void generalSplit_data()
    {
        // Column names and types must match the QFETCH lines of generalSplit, which look the
        // values up by name at run time.
        QTest::addColumn<QString>("ind");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("withTax");
        // An inclusive amount already contains the tax: 115 * 15 / 115 = 15, which leaves 100. The
        // with-tax result stays 0 here, as it is filled for exclusive amounts only.
        QTest::newRow("inclusive 115 at 15") << "Y" << 115.0 << 15.0 << 15.0 << 100.0 << 0.0;
        QTest::newRow("exclusive 100 at 15") << "N" << 100.0 << 15.0 << 15.0 << 100.0 << 115.0;
        // 100.05 * 15 % is 15.0075, rounded to 15.01. The total adds the rounded tax, 100.05 +
        // 15.01 = 115.06, so the three figures agree to the cent.
        QTest::newRow("exclusive 100.05 at 15") << "N" << 100.05 << 15.0 << 15.01 << 100.05 << 115.06;
        // Half of 2.01 is 1.005, which has to round up to 1.01. As a double it lies slightly under
        // 1.005, so rounding the raw binary value would give 1.00 and fail this row.
        QTest::newRow("exclusive 2.01 at 50") << "N" << 2.01 << 50.0 << 1.01 << 2.01 << 3.02;
        QTest::newRow("inclusive 0 %") << "Y" << 100.0 << 0.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("exclusive 0 %") << "N" << 100.0 << 0.0 << 0.0 << 100.0 << 100.0;
        // 100 * 12.345 / 112.345 is 10.988, so 10.99. A rate cut to two decimals, 12.34, would
        // give 10.98, which shows that the third decimal counts.
        QTest::newRow("inclusive three-decimal rate") << "Y" << 100.0 << 12.345 << 10.99 << 89.01 << 0.0;
        // In cents the total is 115,000,000,000, far above what a 32-bit integer holds, so the
        // rounding must not pass through one.
        QTest::newRow("exclusive 1e9 at 15") << "N" << 1e9 << 15.0 << 150000000.0 << 1e9 << 1150000000.0;
        // A negative amount comes back whole with no tax. CalcLineTax differs: it does split
        // negative amounts, as the rows of lineSplit_data show.
        QTest::newRow("exclusive negative is not split") << "N" << -100.0 << 15.0 << 0.0 << -100.0 << -100.0;
        // An indicator other than Y or N zeroes all three results; the amount is not handed
        // through, unlike in the negative row.
        QTest::newRow("unknown indicator") << "X" << 100.0 << 15.0 << 0.0 << 0.0 << 0.0;
    }
    void generalSplit()
    {
        QFETCH(QString, ind);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, tax);
        QFETCH(double, net);
        QFETCH(double, withTax);
        // The inputs are arguments, but the results arrive in three globals, which the next call
        // overwrites.
        SplitTaxAmount(ind, amount, rate);
        // QCOMPARE allows doubles a small relative difference, which shrinks to nothing when 0.0
        // is expected: those results must be exactly zero.
        QCOMPARE(TaxNetAmount, tax);
        QCOMPARE(TaxTaxAmount, net);
        QCOMPARE(TaxSplitNet, withTax);
    }

    void lineSplit_data()
    {
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        // The total of an inclusive line is the amount itself, and the tax is only the part
        // contained in it.
        QTest::newRow("inclusive 115 at 15") << "Y" << 115.0 << 15.0 << true << 15.0 << 115.0;
        QTest::newRow("exclusive 100 at 15") << "N" << 100.0 << 15.0 << true << 15.0 << 115.0;
        QTest::newRow("exclusive 2.01 at 50") << "N" << 2.01 << 50.0 << true << 1.01 << 3.02;
        // -1.005 rounds away from zero to -1.01, the mirror of the row above. A line and its
        // reversal thus cancel out: 3.02 - 3.02 = 0.
        QTest::newRow("exclusive -2.01 at 50") << "N" << -2.01 << 50.0 << true << -1.01 << -3.02;
        QTest::newRow("inclusive -115 at 15") << "Y" << -115.0 << 15.0 << true << -15.0 << -115.0;
        QTest::newRow("inclusive 0 %") << "Y" << 80.0 << 0.0 << true << 0.0 << 80.0;
        QTest::newRow("exclusive 0 %") << "N" << 80.0 << 0.0 << true << 0.0 << 80.0;
        // An empty flag is what ReadTaxInclusiveFlag leaves when the parameter row is missing. The
        // split then answers false and zeroes both results instead of choosing a tax mode.
        QTest::newRow("no parameter row") << "" << 100.0 << 15.0 << false << 0.0 << 0.0;
    }
    void lineSplit()
    {
        QFETCH(QString, inclusive);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(bool, ok);
        QFETCH(double, tax);
        QFETCH(double, total);
        // CalcLineTax takes no arguments: its flag, amount and rate are read from these globals,
        // so all three are set for each row.
        TaxInclusive = inclusive;
        LineAmount = amount;
        LineTaxPerc = rate;
        // Both results start at 99, so the zeros expected in some rows can only come from
        // CalcLineTax writing them.
        LineTaxAmount = LineTotalAmount = 99;
        QCOMPARE(CalcLineTax(), ok);
        QCOMPARE(LineTaxAmount, tax);
        QCOMPARE(LineTotalAmount, total);
    }

    void reservationSplit_data()
    {
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shownTax");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("addedToTotal");
        // 1000 * 15 % = 150 is shown and also has to be added to the total, because the base does
        // not contain it yet.
        QTest::newRow("exclusive 1000 at 15") << "N" << 1000.0 << 15.0 << "150.00" << "15 %" << 150.0;
        // The tax inside 1000 is 1000 * 15 / 115 = 130.43. It is shown, but nothing is added, as
        // the base already contains it.
        QTest::newRow("inclusive 1000 at 15") << "Y" << 1000.0 << 15.0 << "130.43" << "15 %" << 0.0;
        QTest::newRow("0 % exclusive") << "N" << 1000.0 << 0.0 << "0.00" << "0 %" << 0.0;
        QTest::newRow("0 % inclusive") << "Y" << 1000.0 << 0.0 << "0.00" << "0 %" << 0.0;
        // 10000 * 15 % = 1500 is the row that reaches the thousands separator, and it relies on
        // the locale set in initTestCase.
        QTest::newRow("grouped thousands") << "N" << 10000.0 << 15.0 << "1,500.00" << "15 %" << 1500.0;
    }
    void reservationSplit()
    {
        QFETCH(QString, inclusive);
        QFETCH(double, base);
        QFETCH(double, rate);
        QFETCH(QString, shownTax);
        QFETCH(QString, label);
        QFETCH(double, addedToTotal);
        TReservationStandIn editor;
        ResvTaxInclusive = inclusive;
        ResvTaxBase = base;
        ResvSplitTaxPerc = rate;
        CalcReservationTax();
        QCOMPARE(editor.tax->text(), shownTax);
        QCOMPARE(editor.rate->text(), label);
        QCOMPARE(ResvTaxAmountIncl, addedToTotal);
        QCOMPARE(ResvSplitTaxPerc, rate); // the stored rate is not replaced by the factor
        // Follows the figure into the total: exclusive gives 1000 + 150 = 1150, while inclusive
        // must stay at 1000.
        QCOMPARE(base + ResvTaxAmountIncl, inclusive == "N" ? base + addedToTotal : base);
    }

    void parameterReaders()
    {
        // Placed before openDatabase in each test that needs a database.
        QN_REQUIRE_BACKEND();
        openDatabase();
        // The values probe the conversions: a trailing blank in the provider name, a NULL colour
        // and a plain number in the other colour.
        mod->ADOConnection.Execute(
            "UPDATE QN_PARAMS SET ParamTaxIn = 'N', ParmFree = 'Nightsbridge ', ParmDefTaxPerc = 15, ParamColorBoxLine = 255, "
            "ParamColorOrgName = NULL, ParmUseFreePos = 'Y'");
        // Both recorders are set up before the first reader runs, so they catch its status texts
        // and messages.
        TStatusRecorder status;
        TMessageScript script;
        // Starts from a value the row does not hold, so the 15 below must come from this read and
        // not from an earlier one.
        CurParmDefTaxPerc = -1;
        ReadSystemParameters();
        QCOMPARE(CurParmTaxIn, QString("N"));
        QCOMPARE(CurParmProvider, QString("Nightsbridge"));
        QCOMPARE(CurParmDefTaxPerc, 15.0);
        QCOMPARE(CurParmColorBoxLine, 255);
        // A NULL colour reads as 0.
        QCOMPARE(CurParmColorOrgName, 0);
        QCOMPARE(CurParmUseFreePos, QString("Y"));
        // ParamQuery is shared by the three parameter readers, so each has to leave it closed for
        // the next.
        QVERIFY(!mod->ParamQuery.Active());

        ReadBookingProviderParams();
        QCOMPARE(BookingProviderName, QString("Nightsbridge"));
        // Besides filling the buffers, this reader writes the provider into the second status
        // panel, with a leading blank.
        QCOMPARE(status.Panel[1], QString(" [Booking Provider: Nightsbridge]"));
        ReadTaxInclusiveFlag();
        QCOMPARE(TaxInclusive, QString("N"));
        // A row that is found is read without a message.
        QVERIFY(script.Shown().isEmpty());
    }

    void missingParameterRowIsSaid()
    {
        QN_REQUIRE_BACKEND();
        openDatabase();
        mod->ADOConnection.Execute("DELETE FROM QN_PARAMS");
        TMessageScript script;
        // Set beforehand to show that the reader empties the flag when there is no row. A "Y" left
        // standing would let CalcLineTax go on splitting by an outdated setting.
        TaxInclusive = "Y";
        ReadTaxInclusiveFlag();
        QCOMPARE(TaxInclusive, QString());
        ReadBookingProviderParams();
        // One message from each of the two readers, in the order of the calls, and each with its
        // own wording.
        QCOMPARE(script.Shown().size(), 2);
        QCOMPARE(script.Shown()[0].Caption, QString("System parameters not found"));
        QCOMPARE(script.Shown()[0].Text, MsgNoSystemParameters);
        // The \r is the line break within the message text and belongs to the comparison.
        QCOMPARE(script.Shown()[1].Text, QString("There is no parameter defined\rUse the Parms Function to define it"));
        QVERIFY(!mod->ParamQuery.Active());
    }

    void shiftUserAndAgentReaders()
    {
        QN_REQUIRE_BACKEND();
        openDatabase();
        // The name is stored with blanks on both sides, to show that the reader trims it.
        mod->ADOConnection.Execute("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('AB1', ' Thandi Nkosi ')");
        mod->ADOConnection.Execute(
            "INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaAdd1, TaCity, TaCountry, TaPostCode, TaVatNo) "
            "VALUES ('{G1}', 'SUN', ' Sun Tours ', '1 Main Rd', 'Durban', 'South Africa', '4001', 'VAT-9 ')");

        // Typed in lower case with a trailing blank, the id still has to find AB1.
        EnteredShiftUserId = "ab1 ";
        AuditShiftUserName.clear();
        ReadShiftUserName();
        // This reader reports through ShiftUserFound, so the flag must turn false again on the
        // unknown id below, straight after a hit.
        QVERIFY(ShiftUserFound);
        QCOMPARE(AuditShiftUserName, QString("Thandi Nkosi"));
        EnteredShiftUserId = "ZZ9";
        ReadShiftUserName();
        QVERIFY(!ShiftUserFound);
        QVERIFY(!mod->QNQuery.Active());

        CurTaGuid = "{G1}";
        ReadTravAgent();
        QCOMPARE(CurTaName, QString("Sun Tours"));
        QCOMPARE(CurTaVatNo, QString("VAT-9"));
        QCOMPARE(CurTaCountry, QString("South Africa"));
        QCOMPARE(CurTaPostCode, QString("4001"));
        CurTaGuid = "{missing}";
        // Created only now, so its list holds just the message of the failed read.
        TMessageScript script;
        QVERIFY(!ReadTravAgent());
        QCOMPARE(script.Texts(), QStringList{"The travel agent was not found: it may have been deleted at another desk."});
        // VAT-9 from the good read above must not survive, or the next form would show it for the
        // wrong agent.
        QCOMPARE(CurTaVatNo, QString()); // cleared before the fetch
        QCOMPARE(CurTaName, QString());
        QVERIFY(!mod->TravAgQuery.Active());
    }

    // A reader whose fetch fails tells it once in the fetch's own words and never runs the
    // statement again outside its read: nothing reaches the exception report, no buffer keeps what
    // an earlier read left, and the reader answers false so that its caller stops.
    void aReaderWhoseTableIsGoneTellsOnce_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("table");
        // Only the start of the message is compared, because the details after it come from the
        // database. The prefix must match the reader's text to the letter, including spacing and
        // \r.
        QTest::addColumn<QString>("prefix");
        QTest::newRow("travel agent") << "agent" << "QN_TRAVAG" << "Problem while fetching the travel agent. Details: ";
        QTest::newRow("room allocation") << "allocation" << "QN_ROOMALLOC" << "Fetching room for split bill problem. Details: ";
        QTest::newRow("reservation bill") << "resvBill" << "qn_BILLHEADER" << "Problem while fetching Bill Header. Details: \r";
        QTest::newRow("bill") << "bill" << "qn_BILLHEADER" << "Problem while fetching Bill Header. Details: \r";
        QTest::newRow("split bill") << "splitBill" << "qn_BILLHEADER"
                                    << "Problem while fetching specific Split Bill Header for delete. Details: \r";
        QTest::newRow("booking provider") << "provider" << "QN_PARAMS" << "Fetch Param  Problem. Details: ";
        // This row and the one before share table and prefix, but they run different readers with
        // different buffers.
        QTest::newRow("tax-inclusive flag") << "taxInclusive" << "QN_PARAMS" << "Fetch Param  Problem. Details: ";
        QTest::newRow("service with its tax") << "service" << "QN_SERVICE" << "Cannot get Serv/Tax details. Details: ";
        QTest::newRow("quotation totals") << "quoteTotals" << "QN_QUOTELINES" << "Problem while fetching Quote : Details\r";
        QTest::newRow("room") << "room" << "QN_ROOMS" << "Problem while fetching Rooms detsils. Details: ";
        QTest::newRow("beds") << "beds" << "QN_ROOMS" << "Problem while fetching number of beds. Details: ";
        QTest::newRow("tax rate") << "taxRate" << "QN_TAXTABLE" << "Cannot get Tax details. Details: ";
    }
    void aReaderWhoseTableIsGoneTellsOnce()
    {
        QFETCH(QString, reader);
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QN_REQUIRE_BACKEND();
        openDatabase();
        TADOConnection& c = mod->ADOConnection;
        storeOneOfEach();
        TStatusRecorder status;
        const TReaders readers = readerTable(status);
        QVERIFY2(readers.contains(reader), qPrintable(reader));
        // value() returns a copy of the pair; binding it to a const reference keeps that copy
        // alive to the end of the test.
        const auto& [read, filled] = readers.value(reader);

        // Read as a fetch reads: inside a read transaction of its own.
        QStringList statements;
        // Keeps just the first word of each statement, such as SELECT, in upper case. The observer
        // refers to the local list, so it is taken off again right after the read.
        SetStatementObserver([&](const TTracedStatement& t) { statements << t.Sql.section(' ', 0, 0).toUpper(); });
        QVERIFY(read());
        SetStatementObserver({});
        QVERIFY2(!filled().isEmpty(), qPrintable(reader));
        QCOMPARE(statements.first(), QString("BEGIN"));
        // BEGIN, one statement and COMMIT: a reader that fetched in two statements would show four
        // entries here.
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements.last(), QString("COMMIT"));

        // Renaming makes the statement itself fail while the rows stay intact, unlike the DELETE
        // in the test for a missing row.
        c.Execute("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript script;
        // Starts as true, so the false checked below has to be the reader's own answer.
        bool answered = true;
        // The outcome is only stored here. The checks wait until the table has its name back,
        // because a failing QVERIFY leaves the function at once.
        const bool escaped = !RunGuarded([&] { answered = read(); });
        c.Execute("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QCOMPARE(script.Texts().size(), 1);
        QVERIFY2(script.Texts()[0].startsWith(prefix), qPrintable(script.Texts()[0]));
        // The good read above had filled these buffers, so empty text now proves that the failed
        // one cleared them.
        QCOMPARE(filled(), QString());
        QVERIFY(!answered);
        // The datasets are shared between readers, so a failed fetch must not leave one open for
        // whoever uses it next.
        for (TCustomADODataSet* q : {&mod->TravAgQuery, &mod->RoomAllocQuery, &mod->BillHeaderQuery, &mod->ParamQuery,
                                     &mod->ServTaxQuery, &mod->QNQuery, &mod->RoomQuery})
            QVERIFY(!q->Active());
        // The failed read must also end its own transaction, or the connection would stay inside
        // it.
        QVERIFY(!c.InTransaction());
    }

    // A one-record reader whose record another desk deleted since it was listed says so once, fills
    // nothing and answers false, as a read that failed does: no form copies blanks from it.
    void aReaderThatFindsNoRowSaysSoAndFillsNothing_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("told");
        // The common ending is kept in one place; the rows add only what names the record.
        const QString gone = " was not found: it may have been deleted at another desk.";
        QTest::newRow("travel agent") << "agent" << "QN_TRAVAG" << "The travel agent" + gone;
        // An allocation is found by room and reservation together, so its message names both.
        QTest::newRow("room allocation") << "allocation" << "QN_ROOMALLOC" << "The allocation of room 101 to reservation RV-000001" + gone;
        QTest::newRow("reservation bill") << "resvBill" << "qn_BILLHEADER" << "Bill BL-000001" + gone;
        QTest::newRow("bill") << "bill" << "qn_BILLHEADER" << "Bill BL-000001" + gone;
        QTest::newRow("split bill") << "splitBill" << "qn_BILLHEADER" << "Split bill BL-000001" + gone;
        QTest::newRow("service with its tax") << "service" << "QN_SERVICE" << "The service" + gone;
        QTest::newRow("room") << "room" << "QN_ROOMS" << "Room 101" + gone;
        QTest::newRow("tax rate") << "taxRate" << "QN_TAXTABLE" << "Tax rate VAT15" + gone;
        QTest::newRow("currency") << "currency" << "QN_FOREX" << "The currency" + gone;
        QTest::newRow("guest") << "guest" << "qn_GUESTS" << "Guest QN-000001" + gone;
        QTest::newRow("quotation") << "quote" << "QN_QUOTES" << "Quotation QT-000001" + gone;
        // The address reader uses a global message text instead of the common ending.
        QTest::newRow("guest's address") << "guestAddress" << "qn_GUESTS" << MsgGuestNotFound;
        QTest::newRow("reservation summary") << "resvSummary" << "qn_RESERVA" << "Reservation RV-000001" + gone;
        QTest::newRow("payment") << "payment" << "qn_PAYMENT" << "Payment PY-000001" + gone;
        QTest::newRow("payment's bill line") << "paymentBillLine" << "QN_BILLLINES" << "The bill line of payment PY-000001" + gone;
        QTest::newRow("bill's addressee") << "billAddressee" << "qn_BILLHEADER" << "Bill BL-000001" + gone;
    }
    void aReaderThatFindsNoRowSaysSoAndFillsNothing()
    {
        QFETCH(QString, reader);
        QFETCH(QString, table);
        QFETCH(QString, told);
        QN_REQUIRE_BACKEND();
        openDatabase();
        storeOneOfEach();
        TStatusRecorder status;
        const TReaders readers = readerTable(status);
        QVERIFY2(readers.contains(reader), qPrintable(reader));
        const auto& [read, filled] = readers.value(reader);
        // A first good read proves that the key fits and fills the buffers; without it, the empty
        // text expected later would prove nothing.
        QVERIFY(read());
        QVERIFY2(!filled().isEmpty(), qPrintable(reader));

        // The table still exists, so the statement succeeds and returns no row: this is the
        // not-found path, not the failed fetch.
        mod->ADOConnection.Execute("DELETE FROM " + table);
        TMessageScript script;
        bool answered = true;
        QVERIFY(RunGuarded([&] { answered = read(); }));
        // The whole list is compared, so a second message fails the test as much as a wrong one.
        QCOMPARE(script.Texts(), QStringList{told});
        QCOMPARE(filled(), QString());
        QVERIFY(!answered);
        // The not-found path has to close its dataset just as a successful read does.
        for (TCustomADODataSet* q : {&mod->TravAgQuery, &mod->RoomAllocQuery, &mod->BillHeaderQuery, &mod->ServTaxQuery, &mod->QNQuery,
                                     &mod->RoomQuery, &mod->GuestQuery, &mod->ResvSummaryQuery, &mod->PaymentQuery, &mod->BillLineQuery})
            QVERIFY(!q->Active());
        QVERIFY(!mod->ADOConnection.InTransaction());
    }

    // A one-record reader handed an empty key says that nothing was selected, not that another desk
    // may have deleted the record, and fills nothing and answers false as one that finds no row.
    void aReaderHandedNoKeySaysNothingWasSelected_data()
    {
        QTest::addColumn<QString>("reader");
        // A test row holds the global by its name as text; the test body turns that name into a
        // pointer.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("told");
        QTest::newRow("room") << "room" << "SelectedRoomNo" << "No room was selected.";
        // The allocation reader needs two keys, so each is blanked in turn while the other stays
        // filled, and the message must name the one that is missing.
        QTest::newRow("room allocation, no room") << "allocation" << "SelBillRoomNo" << "No room was selected.";
        QTest::newRow("room allocation, no reservation") << "allocation" << "SelectedResvNo" << "No reservation was selected.";
        QTest::newRow("reservation bill") << "resvBill" << "SelectedBillNo" << "No bill was selected.";
        QTest::newRow("bill") << "bill" << "SelectedBillNo" << "No bill was selected.";
        QTest::newRow("split bill") << "splitBill" << "SelectedSplitBillNo" << "No split bill was selected.";
        QTest::newRow("service with its tax") << "service" << "SelectedServGuid" << "No service was selected.";
        QTest::newRow("tax rate") << "taxRate" << "CurTaxKeyId" << "No tax rate was selected.";
        QTest::newRow("quotation") << "quote" << "SelectedQuoteId" << "No quotation was selected.";
        QTest::newRow("reservation summary") << "resvSummary" << "SelectedResvNo" << "No reservation was selected.";
        QTest::newRow("payment") << "payment" << "SelectedPayNo" << "No payment was selected.";
        QTest::newRow("payment's bill line") << "paymentBillLine" << "SelectedPayNo" << "No payment was selected.";
        QTest::newRow("bill's addressee") << "billAddressee" << "DocBillNo" << "No bill was selected.";
    }
    void aReaderHandedNoKeySaysNothingWasSelected()
    {
        QFETCH(QString, reader);
        QFETCH(QString, key);
        QFETCH(QString, told);
        QN_REQUIRE_BACKEND();
        openDatabase();
        storeOneOfEach();
        TStatusRecorder status;
        const TReaders readers = readerTable(status);
        const auto& [read, filled] = readers.value(reader);
        // Maps each name used in the data rows to its global. A new data row with another key
        // needs an entry here as well.
        const QHash<QString, QString*> keys{{"SelectedRoomNo", &SelectedRoomNo}, {"SelBillRoomNo", &SelBillRoomNo},
                                            {"SelectedResvNo", &SelectedResvNo}, {"SelectedBillNo", &SelectedBillNo},
                                            {"SelectedSplitBillNo", &SelectedSplitBillNo}, {"SelectedServGuid", &SelectedServGuid},
                                            {"CurTaxKeyId", &CurTaxKeyId}, {"SelectedQuoteId", &SelectedQuoteId},
                                            {"SelectedPayNo", &SelectedPayNo}, {"DocBillNo", &DocBillNo}};
        // value() gives a null pointer for an unknown name, and the next line writes through it,
        // so the name is checked first.
        QVERIFY2(keys.contains(key), qPrintable(key));
        *keys.value(key) = " "; // blank as an empty cell's key is
        TMessageScript script;
        bool answered = true;
        QVERIFY(RunGuarded([&] { answered = read(); }));
        // Has to come before the next check: it ends the test when no message was shown, and
        // first() may not be called on an empty list.
        QCOMPARE(script.Texts(), QStringList{told});
        QCOMPARE(script.Shown().first().DlgType, mtInformation);
        // No good read comes first here, yet the buffers must still be empty. For the payment's
        // bill line that includes DocBillNo, which storeOneOfEach had set to BL-000001.
        QCOMPARE(filled(), QString());
        QVERIFY(!answered);
        for (TCustomADODataSet* q : {&mod->RoomAllocQuery, &mod->BillHeaderQuery, &mod->ServTaxQuery, &mod->QNQuery, &mod->RoomQuery,
                                     &mod->ResvSummaryQuery, &mod->PaymentQuery, &mod->BillLineQuery})
            QVERIFY(!q->Active());
    }

    // One row for each reader, and each reader again with a key that finds nothing.
    void listAndGuestReaders()
    {
        QN_REQUIRE_BACKEND();
        openDatabase();
        TADOConnection& c = mod->ADOConnection;
        c.Execute("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('{F1}', 'Euro ', 'EUR', 18.25, 'Pre')");
        c.Execute("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT15', 'Standard', 15)");
        c.Execute("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID) VALUES ('{SG}', 'Rooms')");
        c.Execute("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice) "
                  "VALUES ('{S1}', '{SG}', 'VAT15', ' Bed and breakfast ', 850.5)");
        c.Execute("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT}', 'Double')");
        c.Execute("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomName, RoomBedType, RoomFloorNo) "
                  "VALUES ('101', '{RT}', 'Sea view ', 2, 'Marlin', 'Queen', '1')");
        // A second room with only the required details, so that the bed total has something to add
        // up.
        c.Execute("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomSleeps) VALUES ('102', '{RT}', 3)");
        c.Execute("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestCity, GuestTaxNo) "
                  "VALUES ('QN-000001', 'Ann ', 'Smith', 'Cape Town', 'T-1')");
        TStatusRecorder status;

        SelectedForexId = "{F1}";
        ReadCurrency();
        QCOMPARE(CurForexName, QString("Euro"));
        QCOMPARE(CurForexRate, 18.25);
        QCOMPARE(CurForexPos, QString("Pre"));
        // The status text carries the trimmed name, although it is stored as "Euro " with a blank
        // at the end.
        QCOMPARE(status.Panel[0], QString("Success - currency Euro fetched."));
        // Starts after the good read, and from here on collects the messages of all the later
        // ones.
        TMessageScript script;
        SelectedForexId = "{none}";
        QVERIFY(!ReadCurrency());
        QCOMPARE(CurForexName, QString());
        // The rate is reset along with the name, so no amount can be converted at 18.25 under
        // another currency.
        QCOMPARE(CurForexRate, 0.0);

        SelectedServGuid = "{S1}";
        ReadServiceWithTax();
        QCOMPARE(CurServDesc, QString("Bed and breakfast"));
        QCOMPARE(CurServPrice, 850.5);
        // The rate comes from the tax table through the service's ServTaxIDFK, not from the
        // service row.
        QCOMPARE(CurServTaxPerc, 15.0);
        QCOMPARE(status.Panel[0], QString("Success - Service fetched."));

        CurTaxKeyId = "VAT15";
        ReadTaxRate();
        QCOMPARE(CurTaxPerc, 15.0);
        CurTaxKeyId = "NONE";
        QVERIFY(!ReadTaxRate());
        QCOMPARE(CurTaxPerc, 0.0);

        SelectedRoomNo = "101";
        ReadRoomDetails();
        QCOMPARE(CurRoomDesc, QString("Sea view"));
        QCOMPARE(CurRoomTypeDesc, QString("Double"));
        QCOMPARE(CurRoomSleeps, 2);
        QCOMPARE(CurRoomBedType, QString("Queen"));
        ReadTotalRoomSleeps();
        // The sum over all rooms, 2 + 3 = 5, whatever room is selected.
        QCOMPARE(TotalRoomBeds, 5);

        CurGuestNo = "QN-000001";
        ReadGuestDetails();
        QCOMPARE(CurGuestFirstName, QString("Ann"));
        QCOMPARE(CurGuestCity, QString("Cape Town"));
        QCOMPARE(CurGuestTaxNo, QString("T-1"));
        CurGuestNo = "QN-999999";
        QVERIFY(!ReadGuestDetails());
        QCOMPARE(CurGuestFirstName, QString()); // no other guest's values stay behind
        // The failed read empties CurGuestNo too, although it is the reader's own key. A caller
        // that wants to try again has to set it anew.
        QCOMPARE(CurGuestNo, QString());
        const QString gone = " was not found: it may have been deleted at another desk.";
        // Three misses, three messages in the order of the calls; the good reads in between add
        // none.
        QCOMPARE(script.Texts(), (QStringList{"The currency" + gone, "Tax rate NONE" + gone, "Guest QN-999999" + gone}));
        // No currency, agent or guest named is none to look for: nothing is said.
        SelectedForexId.clear();
        // CurGuestNo needs no clearing, as the failed guest read has emptied it. These three
        // readers answer true for an empty key, while those in
        // aReaderHandedNoKeySaysNothingWasSelected complain and answer false.
        CurTaGuid.clear();
        QVERIFY(ReadCurrency() && ReadTravAgent() && ReadGuestDetails());
        // Still the three messages from before, so the empty keys were passed over in silence.
        QCOMPARE(script.Texts().size(), 3);

        for (TCustomADODataSet* q : {&mod->QNQuery, &mod->ServTaxQuery, &mod->RoomQuery, &mod->GuestQuery})
            QVERIFY(!q->Active());
    }

    void regionalSettingsFollowTheLocale()
    {
        // The German locale differs from the default of the other tests, so a reader with fixed
        // American settings would be noticed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ReadRegionalSettings();
        // Put back before the comparisons, since a failing one leaves the function and the later
        // tests would then run with German formats.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(RegShortDate, QLocale(QLocale::German, QLocale::Germany).dateFormat(QLocale::ShortFormat));
        QCOMPARE(RegCurrency, QString::fromUtf8("€"));
    }
};

// Supplies main with the application object that the widgets of TReservationStandIn need. The moc
// file included below holds the code for Q_OBJECT, which a class defined in a .cpp file has to
// pull in itself.
QTEST_MAIN(TestProclib)
#include "tst_proclib.moc"
