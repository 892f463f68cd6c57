// The database as provisioning leaves it, and the 1.4 update with its undo.
#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "Schema.h"
#include "TestDb.h"
#include "Update14.h"

#include <QFile>
#include <QTest>

namespace {

QStringList columnNames(const TCatalogue& cat)
{
    QStringList out;
    for (auto t = cat.cbegin(); t != cat.cend(); ++t)
        for (auto c = t->cbegin(); c != t->cend(); ++c)
            out << t.key() + '.' + c.key();
    out.sort();
    return out;
}

QStringList column(TADOConnection& conn, const QString& sql, const QString& field)
{
    TADOQuery q(&conn);
    q.SetSQL(sql);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(field).AsString();
    return out;
}

int logRows(TADOConnection& conn)
{
    return column(conn, "SELECT CurrTypeID FROM QN_CURRENCY", "CurrTypeID").size();
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }

    void splitterKeepsQuotedSemicolons()
    {
        const QStringList s = SplitSqlStatements("-- a comment; with a semicolon\nCREATE TABLE a (x INTEGER);\n"
                                                 "INSERT INTO a VALUES ('it''s; here'); -- tail\n\n");
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[1], QString("INSERT INTO a VALUES ('it''s; here')"));
    }

    void freshDatabaseHoldsTheWholeSchema()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        QFile f(QN_EXPECTED_COLUMNS);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        expected.sort();
        const QStringList actual = columnNames(ReadCatalogue(conn));
        for (const QString& c : expected)
            QVERIFY2(actual.contains(c), qPrintable("missing " + c));
        for (const QString& c : actual)
            QVERIFY2(expected.contains(c), qPrintable("unexpected " + c));
    }

    void firstContents()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        QCOMPARE(column(conn, "SELECT SeqNoID FROM qn_Sequence WHERE SeqLast = 0 ORDER BY SeqNoID", "SeqNoID"),
                 QStringList({"BILL", "PYMT", "QNQT", "QNST", "RSV"}));
        QCOMPARE(column(conn, "SELECT Params FROM QN_PARAMS", "Params"), QStringList({"Params"}));
        QCOMPARE(column(conn, "SELECT CompName FROM QN_COMPANY", "CompName").size(), 1);
        QCOMPARE(column(conn, "SELECT ResStatusIDLK FROM QN_RESVSTATUSLOOOKUP ORDER BY ResStatusIDLK", "ResStatusIDLK"),
                 QStringList({"Cancelled", "Checked-In", "Checked-Out", "Confirmed", "Provisional"}));
        QCOMPARE(column(conn, "SELECT BillStatusID FROM QN_BILLSTATUSLOOKUP ORDER BY BillStatusID", "BillStatusID"),
                 QStringList({"Cancelled", "Open", "Paid"}));
        QCOMPARE(column(conn, "SELECT PayStatusID FROM QN_PAYSTATUSLOOKUP ORDER BY PayStatusID", "PayStatusID"),
                 QStringList({"Allocated", "Refund", "Unallocated"}));
        QCOMPARE(column(conn, "SELECT QuoteStatusDesc FROM QN_QUOTESTATUS ORDER BY QuoteStatusDesc", "QuoteStatusDesc"),
                 QStringList({"Cancelled", "Closed", "Open", "Rejected"}));
        QCOMPARE(column(conn, "SELECT LetID FROM qn_LETTERS ORDER BY LetID", "LetID"), QStringList({"RVCONF", "TODO"}));
        QCOMPARE(column(conn, "SELECT GroupName FROM QN_SECURITY_GROUPS", "GroupName"), QStringList({"Administrators"}));
        QCOMPARE(column(conn, "SELECT CurrTypeID FROM QN_CURRENCY", "CurrTypeID"), QStringList({kUpdateVersionTag14}));
    }

    void applyThenUndoGivesBackTheBaseSchema()
    {
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        const TCatalogue base = ReadCatalogue(conn);
        TADOQuery q(&conn);
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString());

        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ApplyUpdate14(conn, q);
        const TCatalogue updated = ReadCatalogue(conn);
        QVERIFY(updated.contains("tl_freepos"));
        QVERIFY(updated.contains("tl_maintenance"));
        QCOMPARE(updated.value("tl_freepos").size(), 28);
        QCOMPARE(updated.value("tl_maintenance").size(), 16);
        int added = 0;
        for (auto t = base.cbegin(); t != base.cend(); ++t)
            added += updated.value(t.key()).size() - t->size();
        QCOMPARE(added, 21);
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), kUpdateVersionTag14);
        TADOQuery log(&conn);
        log.SetSQL("SELECT CurrDateTime FROM QN_CURRENCY");
        log.Open();
        QVERIFY(log.FieldByName("CurrDateTime").AsDateTime() >= before);
        QVERIFY(log.FieldByName("CurrDateTime").AsDateTime() <= QDateTime::currentDateTime().addSecs(1));
        log.Close();

        RemoveUpdate14(conn, q);
        QCOMPARE(ReadCatalogue(conn), base);
        QCOMPARE(logRows(conn), 0);
        QVERIFY(!conn.InTransaction());

        ApplyUpdate14(conn, q); // and again after an undo
        QCOMPARE(ReadCatalogue(conn), updated);

        // A database updated before the update made its index on the reservations' statuses.
        conn.Execute("DROP INDEX ix_qn_reserva_upper_resvstatus_count");
        RemoveUpdate14(conn, q);
        QCOMPARE(ReadCatalogue(conn), base);
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString());
    }

    // A database made before the column checks existed gets them from the update, on its old tables
    // and on the columns the update adds.
    void updatedTablesRefuseWhatTheirColumnsCannotHold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("old table, text too long")
            << "INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T1}', :PValue || ' and a much longer tail')"
            << "Business" << "The field ResTypeDesc holds at most 25 characters.";
        QTest::newRow("old table, text into a number") << "UPDATE QN_PARAMS SET ParamColorRoomDesc = TRIM(:PValue)" << "blue "
                                                       << "The field ParamColorRoomDesc takes a number.";
        QTest::newRow("added column, text too long") << "UPDATE QN_PARAMS SET ParmUseFreePos = :PValue || 'Y'" << "Y"
                                                     << "The field ParmUseFreePos holds at most 1 characters.";
    }
    void updatedTablesRefuseWhatTheirColumnsCannotHold()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        if (conn.Backend() == TDbBackend::SQLite)
            for (const QString& name : column(conn, "SELECT name FROM sqlite_master WHERE type = 'trigger'", "name"))
                conn.Execute("DROP TRIGGER " + name);
        TADOQuery q(&conn);
        ApplyUpdate14(conn, q);
        q.SetSQL(sql);
        q.Parameters.ParamByName("PValue").Value = value;
        try {
            q.ExecSQL();
            QFAIL("the value was stored");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.Message, refusal);
        }
    }

    void failureHalfWayLeavesTheDatabaseAsItWas_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("update") << false;
        QTest::newRow("undo") << true;
    }
    void failureHalfWayLeavesTheDatabaseAsItWas()
    {
        QFETCH(bool, undo);
        TTestDatabase db(undo ? TTestDatabase::Version14 : TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        // A column the update adds near its end already exists (or, for the undo, is already gone).
        if (undo)
            conn.Execute("ALTER TABLE qn_RESERVA DROP COLUMN ResvOnAccount");
        else
            conn.Execute("ALTER TABLE qn_RESERVA ADD COLUMN ResvOnAccount VARCHAR(1)");
        const TCatalogue before = ReadCatalogue(conn);
        const int logBefore = logRows(conn);
        TADOQuery q(&conn);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, undo ? RemoveUpdate14(conn, q) : ApplyUpdate14(conn, q));
        QVERIFY(!conn.InTransaction());
        QCOMPARE(ReadCatalogue(conn), before);
        QCOMPARE(logRows(conn), logBefore);
    }

    // A database made before an index existed gets it from a rerun of the set-up; the staging
    // table's indexes come with the 1.4 update, so a 1.3 database is not asked for them.
    void missingIndexesAreAddedForTheTablesTheDatabaseHas()
    {
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        const QString names = conn.Backend() == TDbBackend::SQLite
                                  ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix!_%' ESCAPE '!'"
                                  : "SELECT indexname AS name FROM pg_indexes WHERE schemaname = current_schema() "
                                    "AND indexname LIKE 'ix!_%' ESCAPE '!'";
        auto indexes = [&] {
            QStringList out = column(conn, names, "name");
            for (QString& n : out)
                n = n.toLower();
            return out;
        };
        QVERIFY(indexes().contains("ix_qn_payment_upper_payallocref_paystatus_paydate"));
        QVERIFY(!indexes().contains("ix_tl_freepos_fposbilllinedate"));
        conn.Execute("DROP INDEX ix_qn_payment_upper_paystatus_paydate");
        QCOMPARE(AddMissingIndexes(conn), QStringList{"ix_qn_payment_upper_paystatus_paydate"});

        TADOQuery q(&conn);
        ApplyUpdate14(conn, q);
        const QStringList staging = {"ix_tl_freepos_fposbilllinedate", "ix_tl_freepos_upper_fposbilllinestatus",
                                     "ix_tl_freepos_fposresvno_status"};
        for (const QString& name : staging)
            QVERIFY2(indexes().contains(name), qPrintable(name));
        const QStringList all = indexes();
        conn.Execute("DROP INDEX ix_tl_freepos_fposbilllinedate");
        conn.Execute("DROP INDEX ix_qn_payment_upper_paymethodidfk_paydate");
        conn.Execute("DROP INDEX ix_qn_payment_prefix_paypayername_count");
        QCOMPARE(AddMissingIndexes(conn), (QStringList{"ix_qn_payment_upper_paymethodidfk_paydate",
                                                       "ix_qn_payment_prefix_paypayername_count",
                                                       "ix_tl_freepos_fposbilllinedate"}));
        QCOMPARE(AddMissingIndexes(conn), QStringList());
        QStringList again = indexes();
        QCOMPARE(QSet<QString>(again.begin(), again.end()), QSet<QString>(all.begin(), all.end()));
    }

    // The payment lists' count needs only a reservation's guest: SQLite reads it from the index on the
    // number with the guest, in a new database and in one that gets the index from a rerun of the set-up.
    void paymentsReadTheirReservationsGuestFromTheIndexAlone()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        if (conn.Backend() != TDbBackend::SQLite)
            QSKIP("SQLite's planner");
        const QString join = "EXPLAIN QUERY PLAN SELECT COUNT(*), SUM(PayAmount) FROM qn_PAYMENT, qn_RESERVA, qn_GUESTS "
                             "WHERE PayResvNoFK = ResvNo AND ResvGuestNoFK = GuestNo AND PayStatus = 'Unallocated'";
        // A reservation's other columns still come through a key's index and its row.
        const QString other = "EXPLAIN QUERY PLAN SELECT ResvTotal FROM qn_PAYMENT, qn_RESERVA WHERE PayResvNoFK = ResvNo";
        auto plan = [](TADOConnection& c, const QString& sql) { return column(c, sql, "detail").join('\n'); };
        const QString reads = "qn_RESERVA USING COVERING INDEX ix_qn_reserva_resvno_guestno";
        QVERIFY2(plan(conn, join).contains(reads), qPrintable(plan(conn, join)));
        QVERIFY2(plan(conn, other).contains("qn_RESERVA USING INDEX"), qPrintable(plan(conn, other)));

        conn.Execute("DROP INDEX ix_qn_reserva_resvno_guestno");
        QVERIFY2(!plan(conn, join).contains("ix_qn_reserva_resvno_guestno"), qPrintable(plan(conn, join)));
        QCOMPARE(AddMissingIndexes(conn), QStringList{"ix_qn_reserva_resvno_guestno"});
        QVERIFY2(plan(conn, join).contains(reads), qPrintable(plan(conn, join)));
        // A connection opened later reads the statistics row as well.
        TADOConnection later;
        db.Connect(later);
        QVERIFY2(plan(later, join).contains(reads), qPrintable(plan(later, join)));
    }

    // On SQLite the payments' order carries the payer; a database made with the order alone gets the
    // new index from a rerun of the set-up and loses the old one, which the planner could still take.
    void paymentsOrderWithThePayerReplacesTheOrderAlone()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        if (conn.Backend() != TDbBackend::SQLite)
            QSKIP("SQLite's index");
        const QString names = "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix!_qn!_payment!_order%' ESCAPE '!'";
        QCOMPARE(column(conn, names, "name"), QStringList{"ix_qn_payment_order_payno_payer"});
        conn.Execute("DROP INDEX ix_qn_payment_order_payno_payer");
        conn.Execute("CREATE INDEX ix_qn_payment_order_payno ON qn_PAYMENT (UPPER(PayNo), PayNo)");
        QCOMPARE(AddMissingIndexes(conn), QStringList{"ix_qn_payment_order_payno_payer"});
        QCOMPARE(column(conn, names, "name"), QStringList{"ix_qn_payment_order_payno_payer"});
        const QString walk = "EXPLAIN QUERY PLAN SELECT PayNo FROM qn_PAYMENT WHERE UPPER(PayPayerName) LIKE 'A%' "
                             "ORDER BY UPPER(PayNo) DESC LIMIT 200";
        QVERIFY(column(conn, walk, "detail").join('\n').contains("ix_qn_payment_order_payno_payer"));
    }

    void tagInOtherLetterCaseIsFoundAsStored()
    {
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        conn.Execute("INSERT INTO QN_CURRENCY (CurrTypeID) VALUES ('vertl14 ')");
        TADOQuery q(&conn);
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString("vertl14"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
