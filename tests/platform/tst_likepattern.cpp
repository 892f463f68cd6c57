// LIKE searches on both engines: the typed text matches as text, only the added wildcard is one.
#include "Connection.h"
#include "DataSet.h"
#include "LikePattern.h"
#include "TestDb.h"

#include <QScopeGuard>
#include <QTest>
#include <memory>

// Checks the escaping of typed text, the "starts with" and "contains" searches, and the index
// range that may go with a "starts with", against two small tables in a scratch database. qn_Name
// is searched by the LIKE alone; qn_Prefix has an index on the upper-cased name and is searched
// with and without the range, and both ways must give the same rows. One test is for PostgreSQL
// only and reads its query plan. The tests only read the tables filled in initTestCase, and their
// expected rows and counts depend on those names.
class TestLikePattern : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TADOConnection> conn;

    // The statement must have a :PName parameter and return a Name column. The pattern is bound as
    // it comes, so the caller adds the escapes and wildcards.
    QStringList find(const QString& sql, const QString& pattern)
    {
        TADOQuery q(conn.get());
        q.SetSQL(sql);
        q.Parameters.ParamByName("PName").Value = pattern;
        q.Open();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName("Name").AsString();
        return names;
    }

    // The rows of qn_Prefix a "starts with" finds, with its index range when the typed text has one.
    QStringList findPrefix(const QString& typed, bool ranged)
    {
        const TUpperPrefixRange range = UpperPrefixRange(typed, conn->Backend());
        // Text without a usable range, such as an empty one, falls back to the LIKE alone even if
        // a range was asked for.
        ranged = ranged && !range.IsEmpty();
        TADOQuery q(conn.get());
        q.SetSQL("SELECT Name FROM qn_Prefix WHERE " + UpperStartsWithSql(conn->Backend(), "Name", "PName", ranged));
        // The LIKE stays in both forms; the range is an addition to it, not a replacement.
        q.Parameters.ParamByName("PName").Value = LikeStartsWith(typed);
        // The flag must be the one the statement was written with, since the two bounds are bound
        // for the ranged form only.
        if (ranged) {
            q.Parameters.ParamByName("PNameLo").Value = range.Low;
            q.Parameters.ParamByName("PNameHi").Value = range.High;
        }
        q.Open();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName("Name").AsString();
        // The statement has no ORDER BY, and reading through the index may change the order, so
        // the names are sorted here before they are compared.
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        db = std::make_unique<TTestDatabase>();
        conn = std::make_unique<TADOConnection>();
        db->Connect(*conn);
        conn->Execute("CREATE TABLE qn_Name (Name VARCHAR(40))");
        TADOQuery q(conn.get());
        q.SetSQL("INSERT INTO qn_Name (Name) VALUES (:PName)");
        // Most special names have a near miss beside them that an unescaped character would let
        // in: "500 rooms" for "50%", "axb" for "a_b", "OBrien" for "O'B".
        for (const char* name : {"Smith", "smit", "Asmus", "50% off", "500 rooms", "a_b", "axb", "O'Brien", "OBrien",
                                 "back\\slash", "backslash", "x!y", "x!!y", "xy"}) {
            q.Parameters.ParamByName("PName").Value = QString::fromUtf8(name);
            q.ExecSQL();
        }
        // The prefix searches' own table, with the index their range is meant for.
        conn->Execute("CREATE TABLE qn_Prefix (Name VARCHAR(40))");
        // PostgreSQL can serve a LIKE prefix from an ordinary index only under the "C" collation,
        // where text is ordered by its bytes.
        conn->Execute(conn->Backend() == TDbBackend::PostgreSQL
                          ? "CREATE INDEX ix_qn_prefix_name ON qn_Prefix ((UPPER(Name) COLLATE \"C\"))"
                          : "CREATE INDEX ix_qn_prefix_name ON qn_Prefix (UPPER(Name))");
        q.SetSQL("INSERT INTO qn_Prefix (Name) VALUES (:PName)");
        // The counts in prefixRangeKeepsTheRowsOfTheLike_data are taken from these 29 names, so a
        // name added here changes them.
        for (const char* name : {"50%_!x", "50%_!", "50%_x", "50% !", "50%", "500", "M\u00fcller", "M\u00dcLLER", "muller",
                                 "Mustermann", "\u00d8rsted", "\u00f8rsted", "Smith", "smit", "SMITHERS", "Sm\u00eft",
                                 "\u015eahin", "O'Brien", "OBrien", "O(", "Zed", "zz", "Z[", "[bracket", "~tilde", "tilde~",
                                 "Iglesias", "iglesias", " Smith"}) {
            q.Parameters.ParamByName("PName").Value = QString::fromUtf8(name);
            q.ExecSQL();
        }
    }
    void cleanupTestCase()
    {
        // The connection is let go before the database it was made to.
        conn.reset();
        db.reset();
    }

    void escapesOnlyTheLikeCharacters()
    {
        // The percent sign, the underscore and the escape character itself each get a "!" in
        // front; the quote and the backslash pass unchanged.
        QCOMPARE(EscapeLikeValue("50%_a!b'c\\d"), QString("50!%!_a!!b'c\\d"));
        QCOMPARE(LikeStartsWith("a_"), QString("a!_%"));
        // The outer percent signs are the added wildcards, and the middle one is the typed sign
        // behind its escape.
        QCOMPARE(LikeContains("%"), QString("%!%%"));
    }

    void startsWithFindsOnlyWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("prefix any case") << "sM" << QStringList{"Smith", "smit"};
        QTest::newRow("percent") << "50%" << QStringList{"50% off"};
        QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
        QTest::newRow("quote") << "O'B" << QStringList{"O'Brien"};
        QTest::newRow("backslash") << "back\\" << QStringList{"back\\slash"};
        // "x!" becomes the pattern "x!!%", which fits both names; "x!!" in the next case becomes
        // "x!!!!%", which leaves "x!!y" alone.
        QTest::newRow("escape character") << "x!" << QStringList{"x!!y", "x!y"};
        QTest::newRow("doubled escape") << "x!!" << QStringList{"x!!y"};
        QTest::newRow("nothing") << "Smithers" << QStringList{};
    }
    void startsWithFindsOnlyWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QStringList names =
            find("SELECT Name FROM qn_Name WHERE UPPER(Name) LIKE UPPER(:PName) ESCAPE '!' ORDER BY Name", LikeStartsWith(typed));
        // The engine's collation may order the names differently from Qt, so both lists are sorted
        // the same way here.
        names.sort();
        found.sort();
        QCOMPARE(names, found);
    }

    void prefixRangeCoversTheUpperCasedAsciiRun_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<TDbBackend>("engine");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        const auto pg = TDbBackend::PostgreSQL;
        const auto lite = TDbBackend::SQLite;
        QTest::newRow("letters, PostgreSQL") << "sMit" << pg << "SM" << "SN"; // a lowercase i ends the run
        QTest::newRow("letters, SQLite") << "sMit" << lite << "SMIT" << "SMIU"; // its upper() is the program's
        QTest::newRow("capital I") << "SMIT" << pg << "SMIT" << "SMIU";
        // The upper bound is the lower one with its last character moved up by one: "!" is
        // followed by the double quote, as "T" is by "U".
        QTest::newRow("like characters") << "50%_!" << pg << "50%_!" << "50%_\"";
        // The run stops at the first letter beyond ASCII, leaving "M" and its successor "N"; the
        // LIKE has to do the rest.
        QTest::newRow("letter beyond ASCII") << QString::fromUtf8("m\u00fcller") << lite << "M" << "N";
        QTest::newRow("z") << "z" << lite << "Z" << "[";
        QTest::newRow("last ASCII character") << QString(QChar(0x7f)) << pg << QString(QChar(0x7f)) << QString(QChar(0x80));
        // With no ASCII character to begin with there is no run, and both bounds are empty.
        QTest::newRow("starts beyond ASCII") << QString::fromUtf8("\u00d8rsted") << lite << "" << "";
        QTest::newRow("i first, PostgreSQL") << "iglesias" << pg << "" << "";
        QTest::newRow("nothing typed") << "" << lite << "" << "";
    }
    void prefixRangeCoversTheUpperCasedAsciiRun()
    {
        QFETCH(QString, typed);
        QFETCH(TDbBackend, engine);
        QFETCH(QString, low);
        QFETCH(QString, high);
        const TUpperPrefixRange range = UpperPrefixRange(typed, engine);
        QCOMPARE(range.Low, low);
        QCOMPARE(range.High, high);
        // A range counts as empty exactly when it has no lower bound.
        QCOMPARE(range.IsEmpty(), low.isEmpty());
    }

    // The index range only narrows what the engine reads: the rows are those of the LIKE alone.
    void prefixRangeKeepsTheRowsOfTheLike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("percent, underscore, escape") << "50%_!" << 2;
        // The five names beginning with "50%"; "500" would be a sixth if the percent sign acted as
        // a wildcard.
        QTest::newRow("percent") << "50%" << 5;
        QTest::newRow("any case") << "sm" << 4;
        QTest::newRow("lowercase i") << "smi" << 3;
        QTest::newRow("lowercase i first") << "igl" << 2;
        QTest::newRow("letter beyond ASCII") << QString::fromUtf8("m\u00fc") << 2;
        QTest::newRow("starts beyond ASCII") << QString::fromUtf8("\u00f8r") << 2;
        QTest::newRow("quote") << "o'" << 1;
        // Zed, zz and Z[ are found, while "[bracket" begins just at the upper bound and must stay
        // out.
        QTest::newRow("z against [") << "z" << 3;
        QTest::newRow("bracket") << "[" << 1;
        QTest::newRow("tilde") << "~" << 1;
        QTest::newRow("capital I") << "I" << 2;
        QTest::newRow("leading blank") << " s" << 1;
        QTest::newRow("nothing typed") << "" << 29;
        QTest::newRow("no row") << "50%_!xy" << 0;
    }
    void prefixRangeKeepsTheRowsOfTheLike()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        const QStringList plain = findPrefix(typed, false);
        // Comparing the two forms shows that the range loses no row; the count after it catches a
        // mistake that both would share.
        QCOMPARE(findPrefix(typed, true), plain);
        QCOMPARE(plain.size(), rows);
    }

    // The explorer writes a PostgreSQL "starts with" as the LIKE alone: the planner must find the
    // range of the "C" prefix index in the LIKE itself, escaped wildcards included.
    void postgresTakesThePrefixRangeFromTheLike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("low");
        QTest::newRow("letters") << "sm" << "'SM'";
        // The pattern sent is "50!%!_%", but the bound in the plan must show the plain text
        // without the escapes.
        QTest::newRow("escaped wildcards") << "50%_" << "'50%_'";
        // UpperPrefixRange gives no range for this text on PostgreSQL, yet the planner is expected
        // to find the whole word by itself.
        QTest::newRow("lowercase i") << "iglesias" << "'IGLESIAS'";
    }
    void postgresTakesThePrefixRangeFromTheLike()
    {
        QFETCH(QString, typed);
        QFETCH(QString, low);
        if (conn->Backend() != TDbBackend::PostgreSQL)
            QSKIP("PostgreSQL's planner");
        // The statement as planned with its value (EXPLAIN cannot be prepared); a scan of the table
        // is ruled out, so without a range the index could only be read whole.
        QString pattern = LikeStartsWith(typed);
        // The pattern goes into the statement as a literal, so a quote in it has to be doubled.
        pattern.replace("'", "''");
        conn->Execute("SET enable_seqscan = off");
        // The setting belongs to the session, which the other tests share; the guard puts it back
        // even when a failed check leaves early.
        const auto reset = qScopeGuard([this] { conn->Execute("RESET enable_seqscan"); });
        TADOQuery q(conn.get());
        q.SetSQL("EXPLAIN SELECT Name FROM qn_Prefix WHERE "
                 + UpperStartsWithSql(conn->Backend(), "Name", "PName", false).replace(":PName", "'" + pattern + "'"));
        q.Open();
        QString plan;
        // The plan comes as one line of text per row, joined here so that it can be searched, and
        // printed whole on failure.
        for (q.First(); !q.Eof(); q.Next())
            plan += q.Value(q.RecNo(), 0).toString() + '\n';
        // The index name alone would not do, as the index could be read from end to end; the
        // condition with its lower bound shows that the range is used.
        QVERIFY2(plan.contains("ix_qn_prefix_name") && plan.contains("Index Cond") && plan.contains(">= " + low), qPrintable(plan));
    }

    void containsFindsTheTextAnywhere()
    {
        // "Asmus" has the text in its middle, and "smit" shows that case does not count.
        QStringList names =
            find("SELECT Name FROM qn_Name WHERE UPPER(Name) LIKE UPPER(:PName) ESCAPE '!'", LikeContains("SM"));
        names.sort();
        QCOMPARE(names, (QStringList{"Asmus", "Smith", "smit"}));
    }
};

QTEST_MAIN(TestLikePattern)
#include "tst_likepattern.moc"
