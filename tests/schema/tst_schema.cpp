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

// Checks the database at versions 1.3 and 1.4 by comparing what its own catalogue, rows and query
// plans say with fixed expectations. Each test but the splitter's makes its own TTestDatabase at
// one of the two versions and connects to it, so tests share no state and may drop indexes,
// triggers or columns freely. ReadCatalogue gives the tables and columns as nested maps, which are
// compared before and after an update, an undo or a failure. The helpers here turn such a map, or
// one field of a query's rows, into string lists that QCOMPARE can print. Tests that depend on
// SQLite's planner skip or narrow themselves on the other backend.
QStringList columnNames(const TCatalogue& cat)
{
    QStringList out;
    for (auto t = cat.cbegin(); t != cat.cend(); ++t)
        for (auto c = t->cbegin(); c != t->cend(); ++c)
            out << t.key() + '.' + c.key();
    out.sort();
    return out;
}

// Reads the whole result into a list and lets the query go before returning, so a caller may
// change the schema while it walks the list. The rows keep the order the SQL gives them; where the
// order matters to a comparison, the statement needs an ORDER BY. It also serves EXPLAIN QUERY
// PLAN, whose text is in the field "detail".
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

// QN_CURRENCY is where the update records its tag: a database made at 1.4 holds one row, and after
// an undo there are none.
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
        // The text holds four semicolons, and just two of them end a statement: the one in the
        // comment and the one inside the quotes do not. The doubled quote in it''s must not be
        // taken for the end of the string, or the semicolon after it would split the INSERT.
        const QStringList s = SplitSqlStatements("-- a comment; with a semicolon\nCREATE TABLE a (x INTEGER);\n"
                                                 "INSERT INTO a VALUES ('it''s; here'); -- tail\n\n");
        QCOMPARE(s.size(), 2);
        // The statement comes back without its closing semicolon and without the comment behind
        // it, and the blank lines at the end make no third statement.
        QCOMPARE(s[1], QString("INSERT INTO a VALUES ('it''s; here')"));
    }

    void freshDatabaseHoldsTheWholeSchema()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        // The expected names are one "table.column" to a line, in the form columnNames builds, so
        // the two lists can be matched as plain text.
        QFile f(QN_EXPECTED_COLUMNS);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Empty parts are skipped because a line break at the end of the file would otherwise
        // become an expected column with an empty name.
        QStringList expected = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        expected.sort();
        const QStringList actual = columnNames(ReadCatalogue(conn));
        // The lists are searched in both directions, since the first loop alone would accept a
        // column too many and the second a column too few. Checking name by name also puts the
        // offending column into the failure message.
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
        // The condition on SeqLast is part of the check: a sequence that did not start at 0 would
        // drop out of the result and make the list too short.
        QCOMPARE(column(conn, "SELECT SeqNoID FROM qn_Sequence WHERE SeqLast = 0 ORDER BY SeqNoID", "SeqNoID"),
                 QStringList({"BILL", "PYMT", "QNQT", "QNST", "RSV"}));
        QCOMPARE(column(conn, "SELECT Params FROM QN_PARAMS", "Params"), QStringList({"Params"}));
        // There must be exactly one company row; its name is left open.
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
        // A database made at 1.4 carries the same tag as one brought there by the update.
        QCOMPARE(column(conn, "SELECT CurrTypeID FROM QN_CURRENCY", "CurrTypeID"), QStringList({kUpdateVersionTag14}));
    }

    // Walks one database through update, undo, a second update and a second undo. The catalogue
    // taken at the start is the measure for both undos, and the one taken after the first update
    // is the measure for the second.
    void applyThenUndoGivesBackTheBaseSchema()
    {
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        const TCatalogue base = ReadCatalogue(conn);
        TADOQuery q(&conn);
        // An empty string is the answer when the tag is not recorded.
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString());

        // A second of slack on either side allows for a stored time without its fraction:
        // 10:00:05.7 kept as 10:00:05 is still later than the lower bound of 10:00:04.7.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ApplyUpdate14(conn, q);
        const TCatalogue updated = ReadCatalogue(conn);
        QVERIFY(updated.contains("tl_freepos"));
        QVERIFY(updated.contains("tl_maintenance"));
        QCOMPARE(updated.value("tl_freepos").size(), 28);
        QCOMPARE(updated.value("tl_maintenance").size(), 16);
        // Sums how much the old tables have grown: one that goes from 10 columns to 13 adds 3. The
        // loop runs over the base tables, so the two new tables do not count. A table lost in the
        // update would be looked up as an empty map and lower the sum by its column count.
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
        // The whole map is compared, so a column left behind, or one removed that had been there
        // before the update, fails here.
        QCOMPARE(ReadCatalogue(conn), base);
        QCOMPARE(logRows(conn), 0);
        QVERIFY(!conn.InTransaction());

        ApplyUpdate14(conn, q); // and again after an undo
        // A second update must end in the same schema as the first, which it could not if the undo
        // had left something behind or taken too much.
        QCOMPARE(ReadCatalogue(conn), updated);

        // A database updated before the update made its index on the reservations' statuses.
        conn.Execute("DROP INDEX ix_qn_reserva_upper_resvstatus_count");
        // With both indexes gone the undo must still run to its end: a missing index is no error
        // for it, while a missing column is, as failureHalfWayLeavesTheDatabaseAsItWas shows.
        conn.Execute("DROP INDEX ix_qn_reserva_resvguestnofk_sums");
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
        // The bound value alone would fit: "Business" has 8 characters. The statement adds 23
        // more, so 31 reach a column of 25. The refusal therefore has to come from what is about
        // to be stored, not from a look at the parameter.
        QTest::newRow("old table, text too long")
            << "INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T1}', :PValue || ' and a much longer tail')"
            << "Business" << "The field ResTypeDesc holds at most 25 characters.";
        QTest::newRow("old table, text into a number") << "UPDATE QN_PARAMS SET ParamColorRoomDesc = TRIM(:PValue)" << "blue "
                                                       << "The field ParamColorRoomDesc takes a number.";
        // "Y" fits the column, but the statement joins it to another and offers "YY", 2 characters
        // for a width of 1. The column exists only after the update, so its check has to be made
        // along with it.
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
        // Dropping the triggers puts a SQLite database back to the state before the column checks.
        // The names are read in full before the first DROP, so no query is open on sqlite_master
        // while it changes.
        if (conn.Backend() == TDbBackend::SQLite)
            for (const QString& name : column(conn, "SELECT name FROM sqlite_master WHERE type = 'trigger'", "name"))
                conn.Execute("DROP TRIGGER " + name);
        TADOQuery q(&conn);
        ApplyUpdate14(conn, q);
        q.SetSQL(sql);
        q.Parameters.ParamByName("PValue").Value = value;
        // QFAIL leaves the test at once, so a statement that goes through cannot end as a pass.
        // The message is compared word for word because it names the field and its limit to the
        // user.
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
        // The starting version has to fit the direction: the undo needs a database that has the
        // update, the update one that lacks it.
        TTestDatabase db(undo ? TTestDatabase::Version14 : TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        // A column the update adds near its end already exists (or, for the undo, is already gone).
        if (undo)
            conn.Execute("ALTER TABLE qn_RESERVA DROP COLUMN ResvOnAccount");
        else
            conn.Execute("ALTER TABLE qn_RESERVA ADD COLUMN ResvOnAccount VARCHAR(1)");
        // Taken after the column was added or dropped, since that change belongs to the state the
        // failed run must return to.
        const TCatalogue before = ReadCatalogue(conn);
        const int logBefore = logRows(conn);
        TADOQuery q(&conn);
        // The step that fails comes late, so much of the work has been done by then. The error
        // must reach the caller, and the earlier schema changes and the log row must be rolled
        // back together, with no transaction left open.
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
        // In LIKE an underscore stands for any one character, so it is escaped: the pattern takes
        // names that begin with "ix_" and not, say, "ixa". The PostgreSQL text renames its column
        // so that both backends are read through the field "name".
        const QString names = conn.Backend() == TDbBackend::SQLite
                                  ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix!_%' ESCAPE '!'"
                                  : "SELECT indexname AS name FROM pg_indexes WHERE schemaname = current_schema() "
                                    "AND indexname LIKE 'ix!_%' ESCAPE '!'";
        // Asks the database anew at each call, so the answer follows the drops and additions in
        // between. Names are put into lower case so that the comparisons do not depend on how a
        // backend keeps them.
        auto indexes = [&] {
            QStringList out = column(conn, names, "name");
            for (QString& n : out)
                n = n.toLower();
            return out;
        };
        QVERIFY(indexes().contains("ix_qn_payment_upper_payallocref_paystatus_paydate"));
        QVERIFY(!indexes().contains("ix_tl_freepos_fposbilllinedate"));
        conn.Execute("DROP INDEX ix_qn_payment_upper_paystatus_paydate");
        // The result lists the indexes that were created, and here it must hold the dropped one
        // alone: those of tl_freepos are missing too, but this database has no such table yet.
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
        // QCOMPARE minds the order, and this is not the order of the drops: the index of
        // tl_freepos was dropped first and is reported last. The parentheses keep the commas in
        // the braces from being read as further macro arguments.
        QCOMPARE(AddMissingIndexes(conn), (QStringList{"ix_qn_payment_upper_paymethodidfk_paydate",
                                                       "ix_qn_payment_prefix_paypayername_count",
                                                       "ix_tl_freepos_fposbilllinedate"}));
        // With nothing missing, a rerun creates nothing and returns an empty list.
        QCOMPARE(AddMissingIndexes(conn), QStringList());
        QStringList again = indexes();
        // Compared as sets because the query has no ORDER BY, and an index made again may be
        // listed in another place than before.
        QCOMPARE(QSet<QString>(again.begin(), again.end()), QSet<QString>(all.begin(), all.end()));
    }

    // Some lists' counts read an index alone: the payment lists' need only a reservation's guest,
    // which SQLite reads from the index on the number with the guest; a search of reservations by a
    // guest's name or town sums them from the index on their guest. So in a new database, in one
    // that gets the index from a rerun of the set-up, and in a later connection.
    void countsReadTheirIndexAlone_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("reads");
        QTest::newRow("a payment's guest")
            << "SELECT COUNT(*), SUM(PayAmount) FROM qn_PAYMENT, qn_RESERVA, qn_GUESTS "
               "WHERE PayResvNoFK = ResvNo AND ResvGuestNoFK = GuestNo AND PayStatus = 'Unallocated'"
            << "ix_qn_reserva_resvno_guestno" << "qn_RESERVA USING COVERING INDEX ix_qn_reserva_resvno_guestno";
        // A covering index must hold every column the statement uses, here the guest and the five
        // that are summed. Adding a sixth sum to the count without widening the index would send
        // SQLite back to the rows and fail this test. G1 and G2 need not exist, as the statement
        // is only planned.
        QTest::newRow("a guest's reservations")
            << "SELECT COUNT(*), SUM(ResvAdults), SUM(ResvChild), SUM(ResvDeposit), SUM(ResvTotal), "
               "SUM(ResvShadowDeposit) FROM qn_RESERVA WHERE ResvGuestNoFK IN ('G1', 'G2')"
            << "ix_qn_reserva_resvguestnofk_sums" << "qn_RESERVA USING COVERING INDEX ix_qn_reserva_resvguestnofk_sums";
    }
    void countsReadTheirIndexAlone()
    {
        QFETCH(QString, count);
        QFETCH(QString, index);
        QFETCH(QString, reads);
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        if (conn.Backend() != TDbBackend::SQLite)
            QSKIP("SQLite's planner");
        // EXPLAIN QUERY PLAN describes the count without running it. The connection is a parameter
        // so that the same question can be put to the later one.
        auto plan = [&count](TADOConnection& c) { return column(c, "EXPLAIN QUERY PLAN " + count, "detail").join('\n'); };
        QVERIFY2(plan(conn).contains(reads), qPrintable(plan(conn)));
        // A reservation's other columns still come through a key's index and its row.
        const QString other = "EXPLAIN QUERY PLAN SELECT ResvTotal FROM qn_PAYMENT, qn_RESERVA WHERE PayResvNoFK = ResvNo";
        // "USING INDEX" does not occur in "USING COVERING INDEX", so this passes only if the row
        // itself is read, as it must be for ResvTotal.
        QVERIFY2(column(conn, other, "detail").join('\n').contains("qn_RESERVA USING INDEX"),
                 qPrintable(column(conn, other, "detail").join('\n')));

        conn.Execute("DROP INDEX " + index);
        // Shows that the plan text really depends on the index, so finding it again after the
        // rerun means something.
        QVERIFY2(!plan(conn).contains(index), qPrintable(plan(conn)));
        QCOMPARE(AddMissingIndexes(conn), QStringList{index});
        QVERIFY2(plan(conn).contains(reads), qPrintable(plan(conn)));
        TADOConnection later;
        db.Connect(later);
        // A choice of plan that held only within the first connection would fail here.
        QVERIFY2(plan(later).contains(reads), qPrintable(plan(later)));
    }

    // On SQLite the lists' orders carry more columns than the shared script's: the payments' the
    // payer, the reservations' the guest. A database made with the narrower one gets the wider from a rerun of the set-up and loses the
    // old one, which the planner could still take; the wider one then serves its statement alone.
    void widerIndexesReplaceTheNarrowOnes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("oldIndex");
        QTest::addColumn<QString>("oldColumns");
        QTest::addColumn<QString>("newIndex");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("plan");
        // The scan follows the index in the order asked for, so SQLite can stop at 200 hits
        // without sorting. The payer's name has to be in the index for the filter to be tested
        // there; with the narrow one each candidate's row would have to be fetched.
        QTest::newRow("payments' order") << "qn_PAYMENT" << "ix_qn_payment_order_payno" << "UPPER(PayNo), PayNo"
                                         << "ix_qn_payment_order_payno_payer"
                                         << "SELECT PayNo FROM qn_PAYMENT WHERE UPPER(PayPayerName) LIKE 'A%' "
                                            "ORDER BY UPPER(PayNo) DESC LIMIT 200"
                                         << "SCAN qn_PAYMENT USING COVERING INDEX ix_qn_payment_order_payno_payer";
        // The plus sign before ResvGuestNoFK keeps SQLite from using an index for that condition.
        // It therefore walks the index of the order and tests the guest stored in each entry. The
        // two bounds on GuestCity select the towns beginning with B.
        QTest::newRow("reservations' order") << "qn_RESERVA" << "ix_qn_reserva_order_resvno" << "UPPER(ResvNo), ResvNo"
                                             << "ix_qn_reserva_order_resvno_guestno"
                                             << "SELECT ResvNo FROM qn_RESERVA WHERE +ResvGuestNoFK IN (SELECT GuestNo "
                                                "FROM qn_GUESTS WHERE UPPER(GuestCity) >= 'B' AND UPPER(GuestCity) < 'C') "
                                                "ORDER BY UPPER(ResvNo) DESC LIMIT 200"
                                             << "SCAN qn_RESERVA USING COVERING INDEX ix_qn_reserva_order_resvno_guestno";
    }
    void widerIndexesReplaceTheNarrowOnes()
    {
        QFETCH(QString, table);
        QFETCH(QString, oldIndex);
        QFETCH(QString, oldColumns);
        QFETCH(QString, newIndex);
        QFETCH(QString, statement);
        QFETCH(QString, plan);
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        if (conn.Backend() != TDbBackend::SQLite)
            QSKIP("SQLite's index");
        // Asks for both names at once, so a list with the new one alone also proves that the old
        // one is absent.
        const QString names = QString("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('%1', '%2')")
                                  .arg(oldIndex, newIndex);
        QCOMPARE(column(conn, names, "name"), QStringList{newIndex});
        conn.Execute("DROP INDEX " + newIndex);
        conn.Execute(QString("CREATE INDEX %1 ON %2 (%3)").arg(oldIndex, table, oldColumns));
        // The result names what was created; that the narrow index was dropped is not reported and
        // shows only in the next check.
        QCOMPARE(AddMissingIndexes(conn), QStringList{newIndex});
        QCOMPARE(column(conn, names, "name"), QStringList{newIndex});
        const QString detail = column(conn, "EXPLAIN QUERY PLAN " + statement, "detail").join('\n');
        QVERIFY2(detail.contains(plan), qPrintable(detail));
    }

    // The shift report of refunds finds each refund's audit row by its payment number and status,
    // not by walking the audit rows from the report's first day; a database made before the index
    // gets it from a rerun of the set-up.
    void aRefundsAuditRowIsFoundByItsIndex()
    {
        TTestDatabase db(TTestDatabase::Version14);
        TADOConnection conn;
        db.Connect(conn);
        // The LEFT JOIN keeps refunds without an audit row, and the date limit stands in the ON
        // clause for the same reason: in the WHERE it would remove them. That limit is also what
        // could tempt the planner to walk the audit rows by date.
        const QString join = "EXPLAIN QUERY PLAN SELECT P.PayNo, A.AudLogonId FROM qn_PAYMENT P LEFT JOIN QN_SHIFTAUDIT A "
                             "ON A.AudDocNo = P.PayNo AND A.AudStatus = P.PayStatus AND A.AudTxnDateOnly >= '2025-01-01' "
                             "WHERE P.PayStatus = 'Refund'";
        const QString index = "ix_qn_shiftaudit_auddocno_audstatus";
        if (conn.Backend() == TDbBackend::SQLite)
            QVERIFY2(column(conn, join, "detail").join('\n').contains("A USING INDEX " + index),
                     qPrintable(column(conn, join, "detail").join('\n')));
        // The drop and the rerun are tested on both backends; only the plans are particular to
        // SQLite.
        conn.Execute("DROP INDEX " + index);
        QCOMPARE(AddMissingIndexes(conn), QStringList{index});
        if (conn.Backend() == TDbBackend::SQLite)
            QVERIFY(column(conn, join, "detail").join('\n').contains("A USING INDEX " + index));
    }

    void tagInOtherLetterCaseIsFoundAsStored()
    {
        TTestDatabase db(TTestDatabase::Version13);
        TADOConnection conn;
        db.Connect(conn);
        // The stored tag has other letter case and a space behind it. It must still be found, and
        // comes back without the space but in its own spelling, not in that of the constant asked
        // for.
        conn.Execute("INSERT INTO QN_CURRENCY (CurrTypeID) VALUES ('vertl14 ')");
        TADOQuery q(&conn);
        QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString("vertl14"));
    }
};

// No widgets are made here, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
