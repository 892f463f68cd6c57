// LIKE searches on both engines: the typed text matches as text, only the added wildcard is one.
#include "Connection.h"
#include "DataSet.h"
#include "LikePattern.h"
#include "TestDb.h"

#include <QtTest>
#include <memory>

class TestLikePattern : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TADOConnection> conn;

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
        for (const char* name : {"Smith", "smit", "Asmus", "50% off", "500 rooms", "a_b", "axb", "O'Brien", "OBrien",
                                 "back\\slash", "backslash", "x!y", "x!!y", "xy"}) {
            q.Parameters.ParamByName("PName").Value = QString::fromUtf8(name);
            q.ExecSQL();
        }
    }
    void cleanupTestCase()
    {
        conn.reset();
        db.reset();
    }

    void escapesOnlyTheLikeCharacters()
    {
        QCOMPARE(EscapeLikeValue("50%_a!b'c\\d"), QString("50!%!_a!!b'c\\d"));
        QCOMPARE(LikeStartsWith("a_"), QString("a!_%"));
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
        names.sort();
        found.sort();
        QCOMPARE(names, found);
    }

    void containsFindsTheTextAnywhere()
    {
        QStringList names =
            find("SELECT Name FROM qn_Name WHERE UPPER(Name) LIKE UPPER(:PName) ESCAPE '!'", LikeContains("SM"));
        names.sort();
        QCOMPARE(names, (QStringList{"Asmus", "Smith", "smit"}));
    }
};

QTEST_MAIN(TestLikePattern)
#include "tst_likepattern.moc"
