// Quotation procedures: numbering and the stored header, the line figures and totals, the status
// moving once, lines refused on a quotation that is no longer open, and the closed-quote list.
#include "ResvFixture.h"

#include "DataGrid.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "Quotes.h"
#include "ExplorerViews.h"
#include "GridFooters.h"
#include "StatusLine.h"

namespace {

// Loads the global quote record that InsertQuote and UpdateQuote read. The default name carries
// spaces on both sides, as does the reference, so the insert test can see that the stored values
// are trimmed. The currency fields are not set here, so a test that depends on them has to set
// them itself.
void fillHeader(const QString& name = " Ann ")
{
    QuoteRecReference = " REF-7 ";
    QuoteRecName = name;
    QuoteRecSurname = "Smith";
    QuoteRecAdd1 = "1 Main Road";
    QuoteRecAdd2 = "";
    QuoteRecPostCode = "8001";
    QuoteRecCity = "Cape Town";
    QuoteRecCounty = "WC";
    QuoteRecCountry = "South Africa";
    QuoteRecTelNo = QuoteRecMobileNo = QuoteRecFaxNo = QuoteRecSms = QuoteRecEmail = QuoteRecWebsite = "";
    QuoteRecNotes = "Sea view";
    QuoteRecValidity = QDateTime(QDate::currentDate().addDays(30), QTime(0, 0));
}

// Sets the inputs of the global line record and derives its figures, leaving a record that
// InsertQuoteLine can store. Mode "Y" means the price already contains the tax, "N" that tax is
// added on top.
void fillLine(const QString& desc, int qty, double price, double taxPerc, const QString& taxMode = "Y")
{
    QuoteLineRecDesc = desc;
    QuoteLineRecRoomType = QuoteLineRecRateInd = QuoteLineRecAdultChild = "";
    QuoteLineRecQty = qty;
    QuoteLineRecPrice = price;
    QuoteLineRecTaxPerc = taxPerc;
    // Has to come last: it works out the amount, tax, net and total from the quantity, price and
    // percentage just assigned.
    CalcQuoteLineAmounts(taxMode);
}

} // namespace

// The procedures under test take their input from globals and report through globals, the status
// line and message boxes. Each case therefore fills the records first, calls the procedure, then
// checks both the reported text and the stored row.
class TestQuotes : public QObject {
    Q_OBJECT
    TResvFixture fx;

    // Leaves the new quotation selected. Later calls such as InsertQuoteLine, ReadQuoteTotals and
    // UpdateQuote take no id and work on that selection.
    QString newQuote()
    {
        fillHeader();
        InsertQuote();
        return SelectedQuoteId;
    }
    int lines(const QString& id) { return fx.count("QN_QUOTELINES WHERE QuoteIdFK = :P", {{"P", id}}); }
    // Changes the row directly in SQL, bypassing UpdateQuoteStatus, so the globals know nothing of
    // it. A procedure can only notice the closing by looking at the stored status.
    void close(const QString& id) { fx.exec("UPDATE QN_QUOTES SET QuoteStatus = 'Closed' WHERE QuoteId = :P", {{"P", id}}); }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    // Qt Test runs this before every test function, and again for each data row of lineFigures,
    // with cleanup after each.
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void insertNumbersAndStoresTheHeader()
    {
        TStatusRecorder status;
        // Puts the counter at the highest six-digit number, so the next quotation has to wrap
        // round to QT-000001 instead of growing a seventh digit.
        fx.exec("UPDATE qn_Sequence SET SeqLast = 999999 WHERE SeqNoID = 'QNQT'");
        const QString id = newQuote();
        QVERIFY(QuoteCreatedOk);
        QCOMPARE(id, QString("QT-000001"));
        QCOMPARE(status.Simple, QString("Success - Quote QT-000001 was created."));
        const QVariantMap r = fx.row("SELECT * FROM QN_QUOTES WHERE QuoteId = 'QT-000001'");
        QCOMPARE(r.value("quotestatus").toString(), QString("Open"));
        // A new quotation starts without a foreign currency: indicator N, an empty currency id and
        // rate 0.
        QCOMPARE(r.value("quoteforexindicator").toString(), QString("N"));
        QCOMPARE(r.value("quoteforexidfk").toString(), QString(""));
        QCOMPARE(r.value("quoteforexrate").toDouble(), 0.0);
        QCOMPARE(r.value("quotename").toString(), QString("Ann")); // trimmed
        QCOMPARE(r.value("quotereference").toString(), QString("REF-7"));
        QCOMPARE(r.value("quotedate").toDateTime().date(), QDate::currentDate());
        QCOMPARE(r.value("quotevalidity").toDateTime().date(), QDate::currentDate().addDays(30));
    }

    void updateKeepsDateStatusAndCurrency()
    {
        const QString id = newQuote();
        // Gives the row a date and currency that differ from what a fresh insert would write. If
        // UpdateQuote rewrote any of these columns, the comparisons below would fail.
        fx.exec("UPDATE QN_QUOTES SET QuoteDate = :D, QuoteForexIndicator = 'Y', QuoteForexIdFK = 'EUR', QuoteForexRate = 0.05 "
                "WHERE QuoteId = :P",
                {{"D", QDateTime(QDate(2026, 1, 5), QTime(0, 0))}, {"P", id}});
        TStatusRecorder status;
        fillHeader("Beth");
        UpdateQuote();
        QCOMPARE(status.Panel[0], "Success - Quote " + id + " was updated.");
        const QVariantMap r = fx.row("SELECT * FROM QN_QUOTES WHERE QuoteId = :P", {{"P", id}});
        QCOMPARE(r.value("quotename").toString(), QString("Beth"));
        QCOMPARE(r.value("quotedate").toDateTime().date(), QDate(2026, 1, 5));
        QCOMPARE(r.value("quotestatus").toString(), QString("Open"));
        QCOMPARE(r.value("quoteforexidfk").toString(), QString("EUR"));
        QCOMPARE(r.value("quoteforexrate").toDouble(), 0.05);

        // Another desk finalized it meanwhile: the client data stay as they were.
        close(id);
        // The new name differs from the stored Beth, so a write that slipped through would show in
        // the row.
        fillHeader("Carl");
        UpdateQuote();
        QCOMPARE(status.Panel[0], "Failed to update Quote " + id);
        QCOMPARE(fx.row("SELECT QuoteName FROM QN_QUOTES WHERE QuoteId = :P", {{"P", id}}).value("quotename").toString(),
                 QString("Beth"));
    }

    void lineFigures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("perc");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("total");
        // 2 x 115 = 230 in both modes. Inclusive, the tax is taken out of it: 230 x 15 / 115 = 30,
        // net 200. Exclusive, it is added: 230 x 0.15 = 34.5, total 264.5.
        QTest::newRow("inclusive") << "Y" << 2 << 115.0 << 15.0 << 230.0 << 30.0 << 200.0 << 230.0;
        QTest::newRow("exclusive") << "N" << 2 << 115.0 << 15.0 << 230.0 << 34.5 << 230.0 << 264.5;
        // Half of 2.01 is 1.005, which a double holds slightly too low, so plain binary rounding
        // would give 1.00. The expected tax is 1.01 and the total 3.02.
        QTest::newRow("rounded half away") << "N" << 1 << 2.01 << 50.0 << 2.01 << 1.01 << 2.01 << 3.02;
        QTest::newRow("0 % inclusive") << "Y" << 3 << 10.0 << 0.0 << 30.0 << 0.0 << 30.0 << 30.0;
        QTest::newRow("0 % exclusive") << "N" << 3 << 10.0 << 0.0 << 30.0 << 0.0 << 30.0 << 30.0;
        QTest::newRow("amount 0") << "N" << 1 << 0.0 << 15.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // An amount below zero bears no tax in either mode, even at 15 %: net and total both equal
        // the amount.
        QTest::newRow("discount") << "N" << 1 << -50.0 << 15.0 << -50.0 << 0.0 << -50.0 << -50.0;
        QTest::newRow("negative qty") << "Y" << -2 << 20.0 << 15.0 << -40.0 << 0.0 << -40.0 << -40.0;
    }

    void lineFigures()
    {
        QFETCH(QString, mode);
        QFETCH(int, qty);
        QFETCH(double, price);
        QFETCH(double, perc);
        // A taxed line first: nothing of it may carry over.
        fillLine("Before", 1, 100, 15, "N");
        fillLine("Line", qty, price, perc, mode);
        QTEST(QuoteLineRecPriceXQty, "amount");
        QTEST(QuoteLineRecTaxAmount, "tax");
        QTEST(QuoteLineRecLessTax, "net");
        QTEST(QuoteLineRecTotalQuoted, "total");
    }

    void totalsSumTheStoredLines()
    {
        const QString id = newQuote();
        ReadQuoteTotals();
        QCOMPARE(CurQuoteTotal, 0.0); // no lines: NULL sums read as 0
        QCOMPARE(CurQuoteTaxTotal, 0.0);
        TStatusRecorder status;
        // The four lines total 264.5, -50, 0 and 100. Only the first carries tax, 34.5: the second
        // is a discount, the third has no amount and the last is at 0 %.
        for (const auto& [qty, price, perc] : {std::tuple{2, 115.0, 15.0}, std::tuple{1, -50.0, 15.0}, std::tuple{1, 0.0, 15.0},
                                               std::tuple{4, 25.0, 0.0}}) {
            fillLine("Item", qty, price, perc, "N");
            InsertQuoteLine();
        }
        QCOMPARE(status.Panel[0], "Success - Quote Line created for " + id);
        QCOMPARE(lines(id), 4);
        ReadQuoteTotals();
        QCOMPARE(CurQuoteTaxTotal, 34.5);
        QCOMPARE(CurQuoteTotal, 264.5 - 50 + 0 + 100);
        // Only the discount line has a negative price, so this condition picks exactly that row.
        const QVariantMap r = fx.row("SELECT * FROM QN_QUOTELINES WHERE QuoteLinePrice < 0");
        QCOMPARE(r.value("quotelineprodtype").toString(), QString(""));
        QCOMPARE(r.value("quotelinetaxamount").toDouble(), 0.0);
        QCOMPARE(r.value("quotelinetotalquoted").toDouble(), -50.0);
    }

    // A line's figures are stored in whole cents: seven at 0.10 is 0.70, not its binary product.
    void storedLineFiguresAreWholeCents()
    {
        const QString id = newQuote();
        fillLine("Item", 7, 0.1, 0, "N");
        InsertQuoteLine();
        QCOMPARE(lines(id), 1);
        // In doubles 7 x 0.1 gives 0.7000000000000001, and QCOMPARE on doubles is tolerant enough
        // to let that pass. Casting to text exposes such a tail, and the CASE checks in the
        // database that two columns equal their own value rounded to cents.
        const QVariantMap r = fx.row("SELECT CAST(QuoteLinePriceXQty AS TEXT) AS a, CAST(QuoteLineTotalQuoted AS TEXT) AS t, "
                                     "CAST(QuoteLineLessTax AS TEXT) AS n, CASE WHEN QuoteLinePriceXQty = ROUND(CAST(QuoteLinePriceXQty "
                                     "AS NUMERIC), 2) AND QuoteLineTotalQuoted = ROUND(CAST(QuoteLineTotalQuoted AS NUMERIC), 2) "
                                     "THEN 'cents' ELSE 'tail' END AS c FROM QN_QUOTELINES WHERE QuoteIdFK = :P",
                                     {{"P", id}});
        for (const char* figure : {"a", "t", "n"})
            QCOMPARE(r.value(figure).toString(), QString("0.7"));
        QCOMPARE(r.value("c").toString(), QString("cents"));
    }

    void statusMovesOnceToAFinalWord()
    {
        const QString id = newQuote();
        TMessageScript script;
        TStatusRecorder status;
        NewQuoteStatus = "Maybe";
        UpdateQuoteStatus();
        QVERIFY(!QuoteStatusUpdatedOk);
        QCOMPARE(script.Texts(), QStringList{"Please select a status."});

        // The surrounding spaces must be dropped before the word is checked and stored; the row is
        // compared with plain Closed at the end.
        NewQuoteStatus = " Closed ";
        UpdateQuoteStatus();
        QVERIFY(QuoteStatusUpdatedOk);
        QCOMPARE(status.Simple, "Success update Quote " + id + " status to Closed");

        // The failure text differs from the one for an unknown word: Rejected gets past the word
        // check and is turned down because the quotation is already Closed.
        NewQuoteStatus = "Rejected";
        UpdateQuoteStatus();
        QVERIFY(!QuoteStatusUpdatedOk);
        QCOMPARE(status.Simple, "Failed to update Quote status " + id + " Status");
        QCOMPARE(fx.row("SELECT QuoteStatus FROM QN_QUOTES WHERE QuoteId = :P", {{"P", id}}).value("quotestatus").toString(),
                 QString("Closed"));
    }

    void linesOfAFinalQuoteAreRefused()
    {
        const QString id = newQuote();
        fillLine("Dinner", 2, 30, 15);
        InsertQuoteLine();
        const QString line = fx.row("SELECT QuoteLineIdGUID FROM QN_QUOTELINES").value("quotelineidguid").toString();
        close(id);

        TMessageScript script;
        // The line record still holds the Dinner figures, so this would add a second, identical
        // line if the status were not checked.
        InsertQuoteLine();
        QCOMPARE(lines(id), 1);
        SelectedQuoteId = "QT-999999"; // the line's own quotation decides the delete
        SelectedQuoteLineId = line;
        DeleteQuoteLine();
        QCOMPARE(lines(id), 1);
        const QString refused = "The quotation " + id + " is not Open: its lines cannot be changed.";
        // One refusal comes from the insert and one from the delete. Both name the line's real
        // quotation, although QT-999999 was selected for the delete.
        QCOMPARE(script.Texts(), QStringList({refused, refused}));

        // A currency change is refused the same way.
        SelectedQuoteId = id;
        QuoteRecForexInd = "Y";
        QuoteRecForexId = "EUR";
        QuoteRecForexRate = 2;
        UpdateQuoteCurrency();
        QCOMPARE(fx.row("SELECT QuoteForexIndicator FROM QN_QUOTES WHERE QuoteId = :P", {{"P", id}}).value("quoteforexindicator").toString(),
                 QString("N"));
    }

    void deleteRemovesTheLineOfAnOpenQuote()
    {
        const QString id = newQuote();
        fillLine("Dinner", 2, 30, 15);
        InsertQuoteLine();
        TStatusRecorder status;
        SelectedQuoteLineId = fx.row("SELECT QuoteLineIdGUID FROM QN_QUOTELINES").value("quotelineidguid").toString();
        DeleteQuoteLine();
        QCOMPARE(lines(id), 0);
        QCOMPARE(status.Panel[0], QString("Success - Quote Line was deleted. "));
        // Emptied so that a repeated success message from the second delete would be noticed.
        status.Panel[0].clear();
        TMessageScript script;
        DeleteQuoteLine(); // gone already: nothing said
        QCOMPARE(status.Panel[0], QString());
        QVERIFY(script.Texts().isEmpty());
    }

    void closedQuoteListFromItsDate()
    {
        QWidget form;
        // LoadClosedQuotesGrid is handed no grid, so the form and grid carry object names to be
        // found by. The form owns the grid and deletes it.
        form.setObjectName("frmClosedQuotes");
        auto* grid = new TDataGrid(&form);
        grid->setObjectName("grdClosedQuotes");
        const QDate today = QDate::currentDate();
        const auto store = [&](const QString& id, const QString& status, int daysBack) {
            fx.exec("INSERT INTO QN_QUOTES (QuoteId, QuoteStatus, QuoteDate, QuoteName) VALUES (:P, :S, :D, 'Ann')",
                    {{"P", id}, {"S", status}, {"D", QDateTime(today.addDays(-daysBack), QTime(0, 0))}});
        };
        // One day beyond the 120-day window, while the next row lies exactly on its edge and must
        // be listed. The Open and Rejected rows are recent enough but have the wrong status.
        store("QT-000001", "Closed", 121);
        store("QT-000002", "Closed", 120);
        store("QT-000003", "Open", 3);
        store("QT-000004", "Closed", 0);
        store("QT-000005", "Rejected", 1);
        TStatusRecorder status;
        LoadClosedQuotesGrid();
        QCOMPARE(grid->RowCount(), 2);
        // Grid rows count from 1 here, and the newest quotation comes first.
        QCOMPARE(CellTextOf(grid, "QuoteId", 1), QString("QT-000004"));
        QCOMPARE(CellTextOf(grid, "QuoteId", 2), QString("QT-000002"));
        QCOMPARE(status.Simple, QString("2 Record(s) found for past 120 days"));

        GridQueryDate = QDateTime(today.addDays(-120), QTime(0, 0));
        SearchClosedQuotesByDate(); // on or after the date
        QCOMPARE(grid->RowCount(), 2);
        // Starting from today leaves only QT-000004.
        GridQueryDate = QDateTime(today, QTime(0, 0));
        SearchClosedQuotesByDate();
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(status.Simple, QString("1 Record(s) found for the selected from date."));
    }
};

// Supplies main() with the application object that the QWidget in the last test needs. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestQuotes)
#include "tst_quotes.moc"
