// Point-of-sale staging rows posted to a bill: the row check and its texts in order, the line a
// valid row makes, which rows an invoice is offered, and one line when two desks post one row.
#include "BillFixture.h"

#include "MessageService.h"
#include "PosPosting.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>

namespace {

// A complete waiting row of reservation RV-000001 with no bill; values overrides columns.
void stage(TBillFixture& fx, int ref, const QVariantMap& values = {})
{
    // The defaults agree with each other: 2 at 12.5 make 25.0, and the 15 percent tax is contained
    // in that amount, 25.0 * 15 / 115 = 3.26. A case that overrides one of these figures leaves
    // the others as they stand.
    QVariantMap row{{"FPosBillLineRefNoPK", ref},
                    {"FPosBillLineStatus", "NEW"},
                    {"FposBillLineBillNo", QVariant(QMetaType(QMetaType::QString))},
                    {"FPosBillLineRoomNumber", "12"},
                    {"FposBillLineServTypeID", "{SERV-BAR}"},
                    {"FposBillLineServDesc", "Beer"},
                    {"FposBillLineDate", QDateTime(QDate(2026, 12, 1), QTime(20, 15))},
                    {"FposBillLineServPrice", 12.5},
                    {"FposBillLineServCost", 4.0},
                    {"FposBillLineQty", "2"},
                    {"FposBillLineAmount", 25.0},
                    {"FposBillLineTaxID", "VAT"},
                    {"FposBillLineTaxPerc", 15.0},
                    {"FposBillLineTaxAmount", 3.26},
                    {"FposBillLineTaxDate", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
                    {"FposBillLineDC", "D"},
                    {"FposBillLineTotalAmount", 25.0},
                    {"FposBillLineTaxIndicator", "Y"},
                    {"FPosResvNo", "RV-000001"}};
    // Map keys are case-sensitive, so an override must spell the column exactly as above (FPos or
    // Fpos). Another spelling would add a second entry for the same column instead of replacing
    // the value.
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // Columns and placeholders line up because keys() and the iterator both walk the map in sorted
    // key order. The placeholder carries a colon in the SQL text, while the bound name goes
    // without it.
    QStringList params;
    QVariantMap bound;
    for (auto it = row.begin(); it != row.end(); ++it) {
        params << ":P" + it.key();
        bound["P" + it.key()] = it.value();
    }
    fx.exec("INSERT INTO TL_FREEPOS (" + row.keys().join(", ") + ") VALUES (" + params.join(", ") + ")", bound);
}

// A null that still has the string type, for cases where a column must be NULL and not an empty or
// blank text.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

// The second desk: another process posting row ref to bill from a buffer read before "go".
int runSecondDesk(int argc, char** argv)
{
    // Expects the connection string, the row's reference number and the bill number in argv[2] to
    // argv[4]. A real process is needed because the posting code works through globals such as
    // PosRefNo and PosRowPosted, which two desks in one process would share.
    QApplication app(argc, argv);
    AssignGlobalTexts();
    TQnDataMod mod;
    QnDataMod = &mod;
    TMessageScript script;
    mod.ADOConnection.ConnectionString = QString::fromLocal8Bit(argv[2]);
    mod.ADOConnection.Open();
    EnteredShiftUserId = "U2";
    PosRefNo = QString::fromLocal8Bit(argv[3]).toInt();
    FetchFreePosByRef();
    // The row is taken out of the query before the query is closed, and the buffer is then filled
    // from that copy. Everything up to "ready" happens before posting, so this desk goes on to
    // post from what it read earlier.
    const TPosRow row = PosRowFromQuery(mod.QNQuery);
    mod.QNQuery.Close();
    ClearPosRowBuffer();
    FillPosRowBuffer(row, QString::fromLocal8Bit(argv[4]));
    PreparePosBillLine("Auto");
    QTextStream out(stdout);
    // Qt::endl also flushes. Without the flush the line could stay in this process's buffer while
    // the test waits for it and this process waits for "go".
    out << "ready" << Qt::endl;
    QTextStream in(stdin);
    in.readLine(); // go
    PostFreePosBillLine();
    // The first line of the reply is the outcome and each message follows on a line of its own.
    // The test splits the reply on line breaks in the same order.
    out << (PosRowPosted ? "posted" : "refused") << Qt::endl;
    for (const QString& text : script.Texts())
        out << text << Qt::endl;
    // The global must not keep pointing at mod, which is destroyed when this function returns.
    QnDataMod = nullptr;
    return 0;
}

} // namespace

// The tests share one fixture, opened once and cleared before each test. The posting code also
// takes its input from globals, which init() does not reset itself, so each test sets the ones it
// depends on before it posts.
class TestPosPost : public QObject {
    Q_OBJECT

    TBillFixture fx;

    // Hands the split's details to InsertSplitBill through the CurBill globals and returns the new
    // bill's number, or an empty string if no bill was created.
    QString splitBill(const QString& mainBill)
    {
        CurBillResvNo = "RV-000001";
        CurBillType = "RSV";
        CurBillSplitFlag = "Y";
        CurBillCrossRef = mainBill;
        CurBillRoomNo = "14";
        CurBillGuestNo = "QN-000001";
        CurBillGuestName = "Bob Smith";
        CurBillCreditCardNo.clear();
        InsertSplitBill();
        return BillCreatedOk ? SelectedSplitBillNo : QString();
    }

    // Returns the number of refused rows; the number posted is left in PosRowsPosted.
    int autoPost(const QString& bill)
    {
        CurBillResvNo = "RV-000001";
        CurBillNo = bill;
        EnteredShiftUserId = "U1";
        return AutoPostPosRows();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx.setUp();
    }
    void cleanupTestCase() { fx.tearDown(); }
    void init() { fx.clear(); }

    void eachRowIsCheckedAndPostedOrRefused_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<QString>("refusal"); // empty: the row posts
        QTest::newRow("valid, NEW") << QVariantMap{} << true << "";
        QTest::newRow("valid, New") << QVariantMap{{"FPosBillLineStatus", "New"}} << true << "";
        QTest::newRow("valid, new, its own bill") << QVariantMap{{"FPosBillLineStatus", "new"}, {"FposBillLineBillNo", "BL-000001"}} << true << "";
        QTest::newRow("blank bill") << QVariantMap{{"FposBillLineBillNo", ""}} << true << "";
        // Three faults in one row show that the check does not stop at the first. Each finding
        // stands between its own slashes, so neighbours meet as "//", and the order is quantity,
        // room, tax.
        QTest::newRow("no quantity, room or tax")
            << QVariantMap{{"FposBillLineQty", "0"}, {"FPosBillLineRoomNumber", kNull}, {"FposBillLineTaxID", ""}} << true
            << "* Error on Rec 57: / No Quantity Found // No Room Number found // No Tax Id found /";
        QTest::newRow("description without service") << QVariantMap{{"FposBillLineServTypeID", "  "}} << true
                                                      << "* Error on Rec 57: / Item Key OR Desc. Missing /";
        QTest::newRow("no description") << QVariantMap{{"FposBillLineServDesc", kNull}} << true
                                        << "* Error on Rec 57: / Item Key OR Desc. Missing /";
        // Text that is no number gets its own message quoting the value, while 0 and NULL both
        // count as no quantity.
        QTest::newRow("quantity in letters") << QVariantMap{{"FposBillLineQty", "ab"}} << true
                                             << "* Error on Rec 57: / Quantity \"ab\" is not a whole number /";
        QTest::newRow("empty quantity") << QVariantMap{{"FposBillLineQty", kNull}} << true << "* Error on Rec 57: / No Quantity Found /";
        QTest::newRow("no invoice yet") << QVariantMap{} << false << "* Error on Rec 57: / Inv. not created - TRY LATER /";
    }
    void eachRowIsCheckedAndPostedOrRefused()
    {
        QFETCH(QVariantMap, values);
        QFETCH(bool, invoice);
        QFETCH(QString, refusal);
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        QCOMPARE(bill, QString("BL-000001"));
        stage(fx, 57, values);
        TMessageScript script;
        const int refused = autoPost(invoice ? bill : QString());
        // An automatic run shows no message even for a refused row; the reason is written to the
        // row's FPosErrMess instead.
        QCOMPARE(script.Texts(), QStringList());
        const QVariantMap staged = fx.row("SELECT * FROM TL_FREEPOS WHERE FPosBillLineRefNoPK = 57");
        // These checks stand before the branch because mode, user and time are stamped on refused
        // rows as well as on posted ones. The fixture returns column names in lower case, hence
        // the keys.
        QCOMPARE(staged.value("fposprocessmode").toString(), QString("Auto"));
        QCOMPARE(staged.value("fposuserid").toString(), QString("U1"));
        QVERIFY(staged.value("fposdatetime").toDateTime().isValid());
        const int lines = fx.count("QN_BILLLINES WHERE BillLinePOSRef = 57");
        if (!refusal.isEmpty()) {
            QCOMPARE(refused, 1);
            QCOMPARE(PosRowsPosted, 0);
            QCOMPARE(lines, 0);
            QCOMPARE(staged.value("fposerrmess").toString(), refusal);
            // A refused row keeps its waiting status and is not marked Posted. Upper case is
            // compared because the cases stage the status in several spellings.
            QCOMPARE(staged.value("fposbilllinestatus").toString().toUpper(), QString("NEW"));
            return;
        }
        QCOMPARE(refused, 0);
        QCOMPARE(PosRowsPosted, 1);
        QCOMPARE(lines, 1);
        QCOMPARE(staged.value("fposerrmess").toString(), QString("OK"));
        QCOMPARE(staged.value("fposbilllinestatus").toString(), QString("Posted"));
        // The bill number the point of sale wrote is left as it was.
        QCOMPARE(staged.value("fposbilllinebillno").toString().trimmed(), values.value("FposBillLineBillNo").toString());
        const QVariantMap line = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLinePOSRef = 57");
        QCOMPARE(line.value("billlinebillno").toString(), bill);
        QCOMPARE(line.value("billlineservtypeid").toString(), QString("{SERV-BAR}"));
        QCOMPARE(line.value("billlineservdesc").toString(), QString("Beer"));
        QCOMPARE(line.value("billlineqty").toInt(), 2);
        QCOMPARE(line.value("billlineservprice").toDouble(), 12.5);
        QCOMPARE(line.value("billlineamount").toDouble(), 25.0);
        QCOMPARE(line.value("billlinetaxamount").toDouble(), 3.26);
        QCOMPARE(line.value("billlinetotalamount").toDouble(), 25.0);
        QCOMPARE(line.value("billlineservcost").toDouble(), 4.0);
        QCOMPARE(line.value("billlinetaxindicator").toString(), QString("Y"));
        QCOMPARE(line.value("billlineshiftuser").toString(), QString("U1"));
        // The row was staged with a sale time of 20:15, but the bill line carries midnight of that
        // day.
        QCOMPARE(line.value("billlinedate").toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        fx.verifySumsFromLines(bill);
        // Posted once: a second run finds nothing.
        QCOMPARE(autoPost(bill), 0);
        QCOMPARE(PosRowsPosted, 0);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLinePOSRef = 57"), 1);
    }

    // A run keeps going past a refused row, and only the invoice's own rows are offered.
    void aRunPostsTheInvoicesRowsOnly()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        stage(fx, 1);
        stage(fx, 2, {{"FposBillLineQty", "x"}});
        stage(fx, 3, {{"FPosResvNo", "RV-000009"}});
        stage(fx, 4, {{"FposBillLineBillNo", "BL-000077"}});
        stage(fx, 5, {{"FPosBillLineStatus", "Posted"}});
        stage(fx, 6, {{"FposBillLineAmount", -5.0}, {"FposBillLineTotalAmount", -5.0}, {"FposBillLineDC", "C"}});
        TMessageScript script;
        // Rows 1 and 6 post and row 2 is refused for its quantity "x". Row 3 belongs to another
        // reservation, row 4 names another bill and row 5 is already posted, so none of those is
        // offered.
        QCOMPARE(autoPost(bill), 1);
        QCOMPARE(PosRowsPosted, 2);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLinePOSRef IS NOT NULL"), 2);
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLinePOSRef IN (1, 6)"), 2);
        // The credit row keeps its negative sign on the bill line.
        QCOMPARE(fx.number("SELECT BillLineTotalAmount AS v FROM QN_BILLLINES WHERE BillLinePOSRef = 6"), -5.0);
        // stage() never fills FPosErrMess, so a NULL there marks a row the run did not touch: 3, 4
        // and 5. The refused row 2 holds its error text, and rows 1 and 6 were posted.
        QCOMPARE(fx.count("TL_FREEPOS WHERE FPosErrMess IS NULL"), 3);
        fx.verifySumsFromLines(bill);
    }

    // Two desks post one blank-bill row, one to the invoice and one to a split of it.
    void twoDesksPostingOneRowMakeOneLine()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        const QString split = splitBill(bill);
        QCOMPARE(split, QString("BL-000002"));
        stage(fx, 70);
        QProcess desk;
        // The child's error output goes to the test's own, which leaves its standard output to the
        // ready and result lines alone.
        desk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable. With the program name these make the five arguments main()
        // looks for.
        desk.start(QCoreApplication::applicationFilePath(), {"--second-desk", fx.db->ConnectionPairs(), "70", split});
        QVERIFY2(desk.waitForStarted(), qPrintable(desk.errorString()));
        // The loop also ends when the child stops running, so a desk that fails early makes the
        // next comparison fail instead of hanging the test.
        while (!desk.canReadLine() && desk.state() == QProcess::Running)
            desk.waitForReadyRead(1000);
        QCOMPARE(desk.readLine().trimmed(), QByteArray("ready"));
        // This desk has read the row too before either posts.
        PosRefNo = 70;
        QVERIFY(FetchFreePosByRef());
        const TPosRow row = PosRowFromQuery(QnDataMod->QNQuery);
        QnDataMod->QNQuery.Close();
        ClearPosRowBuffer();
        FillPosRowBuffer(row, bill);
        EnteredShiftUserId = "U1";
        PreparePosBillLine("Auto");
        // No event loop runs here, so the wait is what pushes the buffered "go" out to the child
        // before this desk starts its own posting.
        desk.write("go\n");
        desk.waitForBytesWritten();
        TMessageScript script;
        PostFreePosBillLine();
        const bool mine = PosRowPosted;
        QVERIFY(desk.waitForFinished(60000));
        const QStringList theirs = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!theirs.isEmpty());
        // Either desk may win the race, so the checks are written for both outcomes. If this desk
        // posted, the other must report "refused", and the other way round; two winners or two
        // losers fail here.
        QCOMPARE(mine, theirs[0] == "refused");
        // Only the losing desk's messages are compared, and it must have shown exactly this one.
        QCOMPARE(mine ? theirs.mid(1) : script.Texts(), QStringList{"This item was already posted."});
        QCOMPARE(fx.count("QN_BILLLINES WHERE BillLinePOSRef = 70"), 1);
        const QVariantMap line = fx.row("SELECT BillLineBillNo, BillLineShiftUser FROM QN_BILLLINES WHERE BillLinePOSRef = 70");
        QCOMPARE(line.value("billlinebillno").toString(), mine ? bill : split);
        // The user on the staging row must be the one on the bill line, so the losing desk may not
        // leave its own stamp there.
        QCOMPARE(fx.row("SELECT FPosUserId FROM TL_FREEPOS").value("fposuserid").toString(), line.value("billlineshiftuser").toString());
        fx.verifySumsFromLines(bill);
        // Both bills are checked, since the losing desk must not have changed the totals of a bill
        // that got no line.
        fx.verifySumsFromLines(split);
    }

    // A correction posts the typed quantity and tax key with the row's own amounts.
    void aManualPostingKeepsTheRowsAmounts()
    {
        fx.addReservation("RV-000001", 100);
        const QString bill = fx.book("RV-000001");
        stage(fx, 8, {{"FposBillLineQty", "0"}, {"FposBillLineTaxID", kNull}});
        PosRefNo = 8;
        QVERIFY(FetchFreePosByRef());
        const TPosRow row = PosRowFromQuery(QnDataMod->QNQuery);
        QnDataMod->QNQuery.Close();
        ClearPosRowBuffer();
        // The buffer is filled without a bill, so PosLineBillNo starts empty and is set by hand
        // below, before the line is prepared.
        FillPosRowBuffer(row, QString());
        QVERIFY(PosLineBillNo.isEmpty());
        QVERIFY(!ValidatePosManualFields(0, "", "Beer"));
        // The findings have the same form as in an automatic run, but without the "* Error on Rec"
        // prefix.
        QCOMPARE(PosErrorText, QString("/ No Quantity Found // No Tax Id found /"));
        QVERIFY(ValidatePosManualFields(3, "ZERO", "Beer"));
        PosLineBillNo = bill;
        EnteredShiftUserId = "U1";
        PreparePosBillLine("Manual", 3, "ZERO", " Beer ");
        TMessageScript script;
        PostFreePosBillLine();
        QVERIFY(PosRowPosted);
        const QVariantMap line = fx.row("SELECT * FROM QN_BILLLINES WHERE BillLinePOSRef = 8");
        QCOMPARE(line.value("billlineqty").toInt(), 3);
        QCOMPARE(line.value("billlinetaxid").toString(), QString("ZERO"));
        // Three at 12.5 would be 37.5, yet the amount stays at the staged 25.0. The tax likewise
        // stays at 3.26 although the key is now ZERO, so nothing is recalculated from the typed
        // values.
        QCOMPARE(line.value("billlineamount").toDouble(), 25.0);
        QCOMPARE(line.value("billlinetaxamount").toDouble(), 3.26);
        QCOMPARE(fx.row("SELECT FPosProcessMode FROM TL_FREEPOS").value("fposprocessmode").toString(), QString("Manual"));
    }
};

int main(int argc, char** argv)
{
    // Tested before any QApplication exists, because the second desk creates its own and a process
    // may hold only one. Other command lines go on to Qt Test.
    if (argc == 5 && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestPosPost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pospost.moc"
