// Lists ordered by a text ignore letter case, the same way on both engines.
#include "Connection.h"
#include "DataSet.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "DataModFixture.h"

#include <QTest>
#include <memory>

// Takes the statements that the program's own lists use, fills their tables with texts in mixed
// letter case and checks the order in which the rows come back. Each data row pairs a list
// statement with an insert for its table, so one test body serves them all. The data module is
// opened once for the whole class, and the body empties the table before each case.
class TestListOrder : public QObject, public TDataModFixture {
    Q_OBJECT


    static QString explorerList(const char* procedure)
    {
        // Set by the lookup along with the view, and read only if a view was found. An unknown
        // name gives an empty statement, which the test refuses before running it.
        const TExplorerQuery* query = nullptr;
        const TExplorerView* view = FindExplorerProcedure(QString::fromLatin1(procedure), &query);
        return view ? ExplorerStatement(*view, *query, false) : QString();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        // Opened here because the data function already reads statements from the module, before
        // any test body runs.
        openDataMod();
    }
    void cleanupTestCase()
    {
        closeDataMod();
    }

    void textOrderIgnoresCase_data()
    {
        QTest::addColumn<QString>("list");   // the list's own statement
        QTest::addColumn<QString>("insert"); // one row: :PKey and :PText
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        const QStringList names = {"baker", "Adams", "carter", "Baxter", "adams jr"};
        // An order by character code would put Baxter before adams jr, as capitals come first.
        // Ignoring case, Adams precedes the longer adams jr, and baker precedes Baxter because k
        // comes before x.
        const QStringList byName = {"Adams", "adams jr", "baker", "Baxter", "carter"};
        QTest::newRow("code list: reservation types")
            << mod->ADOResTypeDataSet.CommandText()
            << "INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES (:PKey, :PText)" << "ResTypeDesc" << names << byName;
        QTest::newRow("reference list: travel agents")
            << mod->ADOTravAgDataSet.CommandText() << "INSERT INTO QN_TRAVAG (TaGUID, TaName) VALUES (:PKey, :PText)"
            << "TaName" << names << byName;
        // Numbers carried over from older data may be in any letter case.
        QTest::newRow("explorer: every guest, newest number first")
            << explorerList("ListGuests")
            << "INSERT INTO qn_GUESTS (GuestNo, GuestSurname, GuestSince) VALUES (:PText, :PKey, :PSince)" << "GuestNo"
            << QStringList{"GS-000001", "gs-000002", "GS-000003", "gs-000004"}
            << QStringList{"gs-000004", "GS-000003", "gs-000002", "GS-000001"};
    }
    void textOrderIgnoresCase()
    {
        QFETCH(QString, list);
        QFETCH(QString, insert);
        QFETCH(QString, column);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        QVERIFY(!list.isEmpty());
        TADOConnection& conn = mod->ADOConnection;
        // The third word of the insert is the table: "INSERT INTO qn_ResType ..." gives
        // qn_ResType. The insert must therefore keep single blanks up to that name.
        const QString table = insert.section(' ', 2, 2);
        conn.Execute("DELETE FROM " + table);
        TADOQuery q(&conn);
        for (int i = 0; i < texts.size(); ++i) {
            // Keys K0, K1 and so on keep the rows distinct. In the guest insert the key goes into
            // the surname and the text into the number.
            TestSql::Prepare(q, insert, {{"PKey", QString("K%1").arg(i)}, {"PText", texts[i]}});
            // Only the guest insert has this parameter; the others are run without it.
            if (q.Parameters.FindParam("PSince"))
                q.Parameters.ParamByName("PSince").Value = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
            q.ExecSQL();
        }
        q.SetSQL(list);
        // A list that asks for a date gets 30 December 1899, well before the 2020 date given to
        // the guests.
        if (q.Parameters.FindParam("PQueryDate"))
            q.Parameters.ParamByName("PQueryDate").Value = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        q.Open();
        QStringList got;
        for (; !q.Eof(); q.Next())
            got << q.FieldByName(column).AsString();
        QCOMPARE(got, expected);
    }
};

QTEST_MAIN(TestListOrder)
#include "tst_listorder.moc"
