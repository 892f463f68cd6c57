// The generated database at a small scale and one benchmark run over it: the rows it makes, a
// hotel that looks like one, the refusal of a database with data of its own, every operation
// showing what its statements return, the lists' and editors' plans, the lists on fewer years, and
// the program started in a process of its own. No time is asserted.
#include "BenchData.h"
#include "BenchPlans.h"
#include "BenchTargets.h"
#include "Benchmark.h"
#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "ExplorerViews.h"
#include "Schema.h"
#include "FirstListWarmUp.h"
#include "ProcedurePattern.h"
#include "TestDb.h"
#include "TestSql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVector>
#include <numeric>

namespace {

constexpr double kScale = 0.005; // 300 guests, 450 reservations, 2500 audit rows

int count(TADOConnection& conn, const QString& from)
{
    return TestSql::FirstRow(conn, "SELECT COUNT(*) AS n FROM " + from).value("n").toInt();
}

// Every stored value of a table's rows, in key order: the same text after a benchmark's run that
// wrote nothing of its own.
QStringList rowsOf(TADOConnection& conn, const QString& table, const QString& key)
{
    QSqlQuery q(conn.Database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec("SELECT * FROM " + table + " ORDER BY " + key))
        return {q.lastError().text()};
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << (q.isNull(c) ? "NULL" : q.value(c).toString());
        rows << values.join('|');
    }
    return rows;
}

} // namespace

class TestBench : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDatabase> db;
    TADOConnection conn;
    TGenerateCounts made;

    // The several-desk row alone: desks saving for seconds.
    TBenchResult runDesks(int desks, double seconds)
    {
        TBenchmark bench(db->ConnectionPairs());
        TBenchOptions options;
        options.Only = "Several desks";
        options.Growth = false;
        options.DeskProgram = QN_BENCH_PROGRAM;
        options.Desks = desks;
        options.DeskSeconds = seconds;
        const QVector<TBenchResult> results = bench.Run(options);
        if (results.size() == 1)
            return results.first();
        TBenchResult none;
        none.Problem = QString("%1 rows instead of the desks' one").arg(results.size());
        return none;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        db = std::make_unique<TTestDatabase>(TTestDatabase::Version14);
        db->Connect(conn);
        QStringList tables;
        made = GenerateDatabase(conn, {7, kScale, {}}, [&](const QString& table, int, int) {
            if (!tables.contains(table))
                tables << table;
        });
        QVERIFY(tables.contains("QN_SHIFTAUDIT"));
    }
    void cleanupTestCase()
    {
        conn.Close();
        db.reset();
    }

    void makesTheRowsOfItsScale()
    {
        const TGenerateCounts asked = CountsForScale(kScale);
        QCOMPARE(made.Guests, asked.Guests);
        QCOMPARE(made.Reservations, asked.Reservations);
        QCOMPARE(made.Allocations, asked.Allocations);
        QCOMPARE(made.Bills, asked.Bills);
        QCOMPARE(made.BillLines, asked.BillLines);
        QCOMPARE(made.Payments, asked.Payments);
        QCOMPARE(made.AuditRows, asked.AuditRows);
        QCOMPARE(made.Rooms, asked.Rooms);
        // A bigger hotel has more rooms, not more guests per room.
        QCOMPARE(CountsForScale(1).Rooms, 150);
        QCOMPARE(CountsForScale(2).Rooms, 300);
        QCOMPARE(CountsForScale(2).Guests, 2 * CountsForScale(1).Guests);
        const std::pair<const char*, int> tables[] = {
            {"qn_GUESTS", made.Guests},     {"qn_RESERVA", made.Reservations}, {"QN_ROOMALLOC", made.Allocations},
            {"qn_BILLHEADER", made.Bills},  {"QN_BILLLINES", made.BillLines},  {"qn_PAYMENT", made.Payments},
            {"QN_SHIFTAUDIT", made.AuditRows}, {"QN_QUOTES", made.Quotes},     {"QN_ROOMS", made.Rooms},
            {"QN_ROOMTYPE", 6},                {"TL_FREEPOS", made.PosRows},
        };
        for (const auto& [table, rows] : tables)
            QCOMPARE(count(conn, table), rows);
        // The counters go on after the last number of each document.
        QCOMPARE(TestSql::FirstRow(conn, "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'").value("seqlast").toInt(),
                 made.Reservations);
        QCOMPARE(count(conn, "qn_RESERVA WHERE ResvNo = 'RV-" + QString("%1").arg(made.Reservations, 6, 10, QChar('0')) + "'"), 1);
    }

    void everyStatusAndNoRoomTwiceANight()
    {
        for (const char* status : {"Provisional", "Confirmed", "Checked-In", "Checked-Out", "Cancelled"})
            QVERIFY2(count(conn, QString("qn_RESERVA WHERE ResvStatus = '%1'").arg(status)) > 0, status);
        for (const char* status : {"Open", "Paid", "Cancelled"})
            QVERIFY2(count(conn, QString("qn_BILLHEADER WHERE BillStatus = '%1'").arg(status)) > 0, status);
        for (const char* status : {"Allocated", "Unallocated"})
            QVERIFY2(count(conn, QString("qn_PAYMENT WHERE PayStatus = '%1'").arg(status)) > 0, status);
        // Past, current and future stays; a reservation is booked on or before its arrival.
        QVERIFY(count(conn, "qn_RESERVA WHERE ResvDateArrive > ResvDate") > 0);
        QCOMPARE(count(conn, "qn_RESERVA WHERE ResvDate > ResvDateArrive"), 0);
        QCOMPARE(count(conn, "QN_ROOMALLOC A, qn_RESERVA R WHERE A.AllocResvNo = R.ResvNo AND R.ResvStatus = 'Cancelled'"), 0);
        QCOMPARE(count(conn, "QN_ROOMALLOC A, qn_RESERVA R, QN_ROOMALLOC B, qn_RESERVA S "
                             "WHERE A.AllocResvNo = R.ResvNo AND B.AllocResvNo = S.ResvNo AND A.AllocRoomNo = B.AllocRoomNo "
                             "AND R.ResvNo < S.ResvNo AND R.ResvDateArrive < S.ResvDateDepart "
                             "AND S.ResvDateArrive < R.ResvDateDepart"),
                 0);
    }

    void looksLikeAHotel()
    {
        // Nine in ten guests stayed; some came back again and again.
        QCOMPARE(count(conn, "(SELECT DISTINCT ResvGuestNoFK FROM qn_RESERVA) s"), int(std::lround(made.Guests * 0.9)));
        QVERIFY(count(conn, "(SELECT ResvGuestNoFK FROM qn_RESERVA GROUP BY ResvGuestNoFK HAVING COUNT(*) >= 4) s") > 0);
        QVERIFY(count(conn, "(SELECT DISTINCT GuestSurname FROM qn_GUESTS) s") > made.Guests / 3);
        QVERIFY(count(conn, "qn_GUESTS WHERE LENGTH(GuestNotes) > 100") > 0);
        // About one booking in ten holds several rooms.
        const int roomed = count(conn, "(SELECT DISTINCT AllocResvNo FROM QN_ROOMALLOC) s");
        const int several = count(conn, "(SELECT AllocResvNo FROM QN_ROOMALLOC GROUP BY AllocResvNo HAVING COUNT(*) > 1) s");
        QVERIFY2(several * 20 > roomed && several * 5 < roomed, qPrintable(QString("%1 of %2").arg(several).arg(roomed)));
        // Stays of weeks, bookings made months ahead, and none beyond the year ahead: the rooms keep up.
        QVERIFY(count(conn, "qn_RESERVA WHERE ResvTotalNights >= 7") > 0);
        TADOQuery q(&conn);
        q.SetSQL("SELECT ResvDate, ResvDateArrive FROM qn_RESERVA");
        q.Open();
        int longest = 0;
        QDate last;
        for (; !q.Eof(); q.Next()) {
            const QDate booked = q.FieldByName("ResvDate").AsDateTime().date();
            const QDate arrive = q.FieldByName("ResvDateArrive").AsDateTime().date();
            longest = std::max(longest, int(booked.daysTo(arrive)));
            last = std::max(last, arrive);
        }
        QVERIFY2(longest >= 60, qPrintable(QString::number(longest)));
        QVERIFY(last <= QDate::currentDate().addDays(366));
        // The point of sale's rows: posted onto their bill lines, and a few waiting for guests in the house.
        QCOMPARE(count(conn, "QN_BILLLINES WHERE BillLinePOSRef > 0"), count(conn, "TL_FREEPOS WHERE FPosBillLineStatus = 'Posted'"));
        QVERIFY(count(conn, "TL_FREEPOS T, qn_RESERVA R WHERE T.FPosResvNo = R.ResvNo AND T.FPosBillLineStatus = 'NEW' "
                            "AND R.ResvStatus = 'Checked-In'") > 0);
        QCOMPARE(count(conn, "TL_FREEPOS T, qn_RESERVA R WHERE T.FPosResvNo = R.ResvNo AND T.FPosBillLineStatus = 'NEW' "
                             "AND R.ResvStatus <> 'Checked-In'"), 0);
    }

    // Fewer years set aside and brought back: every row returns, and the stays kept keep their guests.
    void setsOlderYearsAsideAndBringsThemBack()
    {
        const char* const tables[] = {"qn_GUESTS", "qn_RESERVA", "QN_ROOMALLOC", "qn_BILLHEADER", "QN_BILLLINES",
                                      "qn_PAYMENT", "QN_SHIFTAUDIT", "QN_QUOTES", "QN_QUOTELINES", "TL_FREEPOS"};
        QHash<QString, int> before;
        for (const char* t : tables)
            before[t] = count(conn, t);
        const int recent = count(conn, QString("qn_RESERVA WHERE ResvDate >= '%1'")
                                           .arg(QDate::currentDate().addDays(-60).toString("yyyy-MM-dd 00:00:00.000")));
        SetOlderYearsAside(conn, 0.5, QDate::currentDate());
        const int half = count(conn, "qn_RESERVA");
        SetOlderYearsAside(conn, 0.25, QDate::currentDate());
        QVERIFY(count(conn, "qn_RESERVA") < half);
        QVERIFY(half < before["qn_RESERVA"]);
        QCOMPARE(count(conn, QString("qn_RESERVA WHERE ResvDate >= '%1'")
                                 .arg(QDate::currentDate().addDays(-60).toString("yyyy-MM-dd 00:00:00.000"))),
                 recent);
        QCOMPARE(count(conn, "qn_RESERVA R WHERE NOT EXISTS (SELECT 1 FROM qn_GUESTS G WHERE G.GuestNo = R.ResvGuestNoFK)"), 0);
        QCOMPARE(count(conn, "QN_ROOMALLOC A WHERE NOT EXISTS (SELECT 1 FROM qn_RESERVA R WHERE R.ResvNo = A.AllocResvNo)"), 0);
        QCOMPARE(count(conn, "QN_BILLLINES L WHERE NOT EXISTS (SELECT 1 FROM qn_BILLHEADER B WHERE B.BillNo = L.BillLineBillNo)"), 0);
        BringBackOlderYears(conn);
        for (const char* t : tables)
            QCOMPARE(count(conn, t), before[t]);
        QVERIFY(!conn.Database().tables().contains("bench_aside_qn_reserva", Qt::CaseInsensitive));
        BringBackOlderYears(conn); // nothing left aside: nothing happens
        QCOMPARE(count(conn, "qn_GUESTS"), before["qn_GUESTS"]);
    }

    void refusesADatabaseWithDataOfItsOwn()
    {
        QVERIFY(DataOfItsOwn(conn).contains("qn_GUESTS"));
        const int guests = count(conn, "qn_GUESTS");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, GenerateDatabase(conn, {7, kScale, {}}));
        QCOMPARE(count(conn, "qn_GUESTS"), guests);

        // A new database with one code row of its own is refused as well.
        TTestDatabase other(TTestDatabase::Version14);
        TADOConnection c;
        other.Connect(c);
        QVERIFY(DataOfItsOwn(c).isEmpty());
        TestSql::Exec(c, "INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T}', 'Own')");
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, GenerateDatabase(c, {7, kScale, {}}));
        QCOMPARE(count(c, "qn_GUESTS"), 0);
    }

    // Runs after the checks of the generated rows: its saves add rows.
    // A painted list is held to its limit as painted, the first run too, and to twice its floor by
    // its part before the paint; an operation without a paint by the whole of it, a print to PDF and
    // an export by the p95 of their runs.
    void listsAreJudgedAsPaintedAndByTheirStatements_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("ours");
        QTest::addColumn<double>("rows");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("p95");
        QTest::addColumn<QString>("missed");
        QTest::newRow("held") << "list" << 12.0 << 6.0 << 1.5 << 1.0 << 7.0 << "";
        QTest::newRow("statements twice the floor") << "search" << 9.0 << 8.0 << 5.0 << 2.0 << 9.0 << "ratio 2.5 > 2";
        QTest::newRow("twice a floor under a millisecond") << "list" << 2.0 << 1.0 << 0.15 << 0.08 << 1.0 << "";
        // Under a millisecond of floor a grid's own repaint is most of ours: within 2 ms of it.
        QTest::newRow("within 2 ms of a floor under a millisecond") << "list" << 3.0 << 2.5 << 2.39 << 0.4 << 2.5 << "";
        QTest::newRow("over 2 ms of a floor under a millisecond") << "list" << 3.0 << 2.5 << 2.41 << 0.4 << 2.5
                                                                  << "2.01 ms over a floor under 2 ms > 2";
        QTest::newRow("an editor's first paint over the limit") << "form" << 285.0 << 40.0 << 20.0 << 0.0 << 45.0
                                                                << "first 285.0 ms > 100";
        QTest::newRow("painted over the limit") << "list" << 20.0 << 61.0 << 30.0 << 20.0 << 62.0 << "61.0 ms > 50";
        QTest::newRow("the first run over the limit") << "search" << 70.0 << 30.0 << 25.0 << 20.0 << 32.0 << "first 70.0 ms > 50";
        QTest::newRow("a report written to PDF over its second") << "pdf" << 900.0 << 1200.0 << 0.0 << 10.0 << 1250.0
                                                                  << "p95 1250.0 ms > 1000";
        QTest::newRow("a preview's first page within its limit") << "preview" << 280.0 << 250.0 << 0.0 << 10.0 << 400.0 << "";
        QTest::newRow("a preview's first page over its limit") << "preview" << 90.0 << 350.0 << 0.0 << 10.0 << 360.0 << "350.0 ms > 300";
        QTest::newRow("a check without a paint") << "check" << 1.0 << 3.0 << 0.0 << 1.0 << 3.0 << "";
        QTest::newRow("a quick search without a paint") << "quick search" << 2.0 << 6.0 << 0.0 << 2.0 << 6.0 << "ratio 3.0 > 2";
        // A print to PDF and an export are held by their p95: a median within the second is not enough.
        QTest::newRow("a report to PDF within its second at the median, over it at p95")
            << "pdf" << 700.0 << 800.0 << 0.0 << 10.0 << 1100.0 << "p95 1100.0 ms > 1000";
        QTest::newRow("an export within its second at p95") << "export" << 900.0 << 600.0 << 0.0 << 300.0 << 990.0 << "";
        QTest::newRow("an export over its second at p95") << "export" << 900.0 << 700.0 << 0.0 << 300.0 << 1013.0
                                                         << "p95 1013.0 ms > 1000";
    }
    void listsAreJudgedAsPaintedAndByTheirStatements()
    {
        QFETCH(QString, kind);
        QFETCH(double, first);
        QFETCH(double, ours);
        QFETCH(double, rows);
        QFETCH(double, floor);
        QFETCH(double, p95);
        QFETCH(QString, missed);
        TBenchResult r;
        r.Kind = kind;
        r.FirstMs = first;
        r.OursMs = ours;
        r.RowsMs = rows;
        r.FloorMs = floor;
        r.P95Ms = p95;
        QCOMPARE(MissedTargets(r, true), missed);
    }

    // A list's part before the paint holds within the greater of twice its floor and its floor + 2 ms
    // (a grid's own repaint): no step where the floor crosses a millisecond, the two meet at 2 ms.
    void aListsPartIsHeldWithinTwiceItsFloorOrTwoMsOverIt_data()
    {
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("own");
        QTest::addColumn<QString>("missed");
        QTest::newRow("0.9, under its bound 2.9") << 0.9 << 2.89 << "";
        QTest::newRow("0.9, over its bound 2.9") << 0.9 << 2.91 << "2.01 ms over a floor under 2 ms > 2";
        QTest::newRow("1.0, under its bound 3.0") << 1.0 << 2.99 << "";
        QTest::newRow("1.2, under its bound 3.2") << 1.2 << 3.19 << "";
        QTest::newRow("1.2, over its bound 3.2") << 1.2 << 3.21 << "2.01 ms over a floor under 2 ms > 2";
        QTest::newRow("1.9, under its bound 3.9") << 1.9 << 3.89 << "";
        QTest::newRow("2.0, under its bound 4.0") << 2.0 << 3.99 << "";
        QTest::newRow("2.0, over its bound 4.0") << 2.0 << 4.02 << "ratio 2.0 > 2";
        QTest::newRow("2.5, under its bound 5.0") << 2.5 << 4.99 << "";
        QTest::newRow("2.5, over its bound 5.0") << 2.5 << 5.01 << "ratio 2.0 > 2";
        QTest::newRow("10, over twice it") << 10.0 << 25.0 << "ratio 2.5 > 2";
    }
    void aListsPartIsHeldWithinTwiceItsFloorOrTwoMsOverIt()
    {
        QFETCH(double, floor);
        QFETCH(double, own);
        QFETCH(QString, missed);
        for (const char* kind : {"list", "search", "quick search"}) {
            TBenchResult r;
            r.Kind = kind;
            r.FloorMs = floor;
            // A painted list by its part before the paint, the quick search by the whole of it.
            const bool painted = QString(kind) != "quick search";
            r.RowsMs = painted ? own : 0;
            r.OursMs = painted ? own + 1 : own;
            r.FirstMs = r.P95Ms = own + 1;
            QCOMPARE(MissedTargets(r, true), missed);
        }
    }

    // A warm row's first run in the benchmark's process that read from the disk (the machine paged
    // the idle file out) waited on a cold read: it is judged as a cold first open is, within 150 ms
    // on SQLite and 300 ms on a server up to a hotel twice the size, beyond that by 1.5x its floor
    // or its warm target, and the verdict says so. A first run that read nothing holds its warm target.
    void aFirstRunThatReadFromTheDiskIsJudgedCold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("first");
        QTest::addColumn<qint64>("read");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("verdict");
        const qint64 mb = 1 << 20;
        QTest::newRow("read nothing, within its target") << "search" << true << 2.0 << 40.0 << qint64(0) << 5.0 << "held";
        QTest::newRow("read nothing, over its target") << "search" << true << 2.0 << 62.0 << qint64(0) << 5.0 << "first 62.0 ms > 50";
        QTest::newRow("not measured, over its target") << "search" << true << 2.0 << 62.0 << qint64(-1) << 5.0 << "first 62.0 ms > 50";
        QTest::newRow("read from disk, within 150") << "search" << true << 2.0 << 62.0 << qint64(1.2 * mb) << 5.0
                                                    << "held, first run read 1.2 MB from disk: judged cold, 62.0 ms within 150 ms";
        QTest::newRow("read a few pages, within 150") << "list" << true << 1.0 << 137.0 << qint64(48 << 10) << 5.0
                                                      << "held, first run read 48 KB from disk: judged cold, 137.0 ms within 150 ms";
        QTest::newRow("read from disk, over 150") << "search" << true << 2.0 << 162.0 << qint64(1.2 * mb) << 5.0
                                                  << "first run read 1.2 MB from disk: judged cold, 162.0 ms > the cold bound 150 ms";
        QTest::newRow("a server's, within 300") << "list" << false << 1.0 << 250.0 << qint64(3 * mb) << 5.0
                                                << "held, first run read 3.0 MB from disk: judged cold, 250.0 ms within 300 ms";
        QTest::newRow("a server's, over 300") << "list" << false << 1.0 << 310.0 << qint64(3 * mb) << 5.0
                                              << "first run read 3.0 MB from disk: judged cold, 310.0 ms > the cold bound 300 ms";
        QTest::newRow("an editor, within 150") << "form" << true << 1.0 << 140.0 << qint64(mb) << 0.0
                                               << "held, first run read 1.0 MB from disk: judged cold, 140.0 ms within 150 ms";
        QTest::newRow("a quick search, over 150") << "quick search" << true << 1.0 << 151.0 << qint64(mb) << 5.0
                                                  << "first run read 1.0 MB from disk: judged cold, 151.0 ms > the cold bound 150 ms";
        // Beyond twice the size no absolute bound: 1.5x its floor where that is over the warm target.
        QTest::newRow("beyond scale 2, within 1.5x its floor") << "search" << true << 4.0 << 58.0 << qint64(mb) << 40.0
                                                               << "held, first run read 1.0 MB from disk: judged cold, 58.0 ms within 60 ms";
        QTest::newRow("beyond scale 2, over 1.5x its floor") << "search" << true << 4.0 << 62.0 << qint64(mb) << 40.0
                                                             << "first run read 1.0 MB from disk: judged cold, 62.0 ms > 1.5 x its floor 40.0 ms";
        QTest::newRow("beyond scale 2, over its warm target") << "search" << true << 4.0 << 62.0 << qint64(mb) << 5.0
                                                              << "first run read 1.0 MB from disk: judged cold, 62.0 ms > the warm target 50 ms";
    }
    void aFirstRunThatReadFromTheDiskIsJudgedCold()
    {
        QFETCH(QString, kind);
        QFETCH(bool, sqlite);
        QFETCH(double, scale);
        QFETCH(double, first);
        QFETCH(qint64, read);
        QFETCH(double, floor);
        QFETCH(QString, verdict);
        TBenchResult r;
        r.Operation = "Manage Payments / Payer";
        r.Kind = kind;
        r.Scale = scale;
        r.FirstMs = first;
        r.FirstReadBytes = read;
        r.FloorMs = floor;
        r.OursMs = r.P95Ms = r.MaxMs = std::max(floor * 1.2, 9.0);
        r.RowsMs = kind == "list" || kind == "search" ? r.OursMs - 1 : 0;
        QCOMPARE(Verdict(r, sqlite), verdict);
        QCOMPARE(MissedTargets(r, sqlite).isEmpty(), verdict.startsWith("held"));
        // The table prints it in the row, the JSON beside what the first run read.
        const QString backend = sqlite ? "sqlite" : "postgresql";
        QVERIFY2(FormatResults(backend, {r}).contains(verdict), qPrintable(FormatResults(backend, {r})));
        const QJsonObject json = QJsonDocument::fromJson(ResultsJson(backend, {r}, "")).object()["operations"].toArray()[0].toObject();
        QCOMPARE(json["verdict"].toString(), verdict);
        QCOMPARE(json["firstReadBytes"].toInteger(), read);
        QCOMPARE(json["firstJudgedCold"].toBool(), read > 0);
    }

    void everyOperationShowsWhatItsStatementsReturn()
    {
        const int guests = count(conn, "qn_GUESTS");
        const int reservations = count(conn, "qn_RESERVA");
        const int audit = count(conn, "QN_SHIFTAUDIT");
        const int recent = count(conn, QString("qn_RESERVA WHERE ResvDate > '%1'")
                                           .arg(QDate::currentDate().addDays(-60).toString("yyyy-MM-dd 00:00:00.000")));
        const int billLines = count(conn, "QN_BILLLINES");
        // A database generated before an index joined the schema is timed with it.
        const QString index = "ix_qn_payment_prefix_paypayername_count";
        const QString indexes = conn.Backend() == TDbBackend::SQLite ? "sqlite_master WHERE name = '%1'"
                                                                      : "pg_indexes WHERE indexname = '%1'";
        conn.Execute("DROP INDEX " + index);
        QVector<TBenchResult> results;
        {
            TBenchmark bench(db->ConnectionPairs());
            TBenchOptions options;
            options.Warmup = 1;
            options.Runs = 1;
            options.BulkLines = 40;
            results = bench.Run(options);
        }
        QCOMPARE(count(conn, indexes.arg(index)), 1);
        QHash<QString, TBenchResult> byName;
        for (const TBenchResult& r : results) {
            // No problem, and no list or editor whose statement reads a large table whole.
            QVERIFY2(r.Problem.isEmpty(), qPrintable(r.Operation + ": " + r.Problem));
            // A print of an open screen draws what the screen holds, without a statement.
            QVERIFY2(r.Statements > 0 || r.Operation.startsWith("Availability calendar print"), qPrintable(r.Operation));
            byName[r.Operation] = r;
        }
        // Every list and search of the catalogue: the grid holds the rows its statements fetched,
        // and its count tells every row of the list.
        int catalogue = 0;
        for (const TExplorerView& v : ExplorerViews()) {
            QStringList names{v.Caption + " / list"};
            for (const TExplorerQuery& q : v.Searches)
                names << v.Caption + " / " + q.Option;
            for (const QString& name : names) {
                ++catalogue;
                QVERIFY2(byName.contains(name), qPrintable(name));
                QCOMPARE(byName[name].Rows, byName[name].FloorRows);
                QVERIFY2(byName[name].Rows <= byName[name].Found, qPrintable(name));
                // The part before the paint is timed within each run.
                QVERIFY2(byName[name].RowsMs > 0 && byName[name].RowsMs <= byName[name].MaxMs, qPrintable(name));
                // And what its first run read from the disk is known.
                QVERIFY2(byName[name].FirstReadBytes >= 0, qPrintable(name));
            }
        }
        // The lists again on half and a quarter of the years: the main window's, the quick search's
        // first list and the staging viewer's two.
        const int growing = int(ExplorerViews().size()) + 3;
        QCOMPARE(results.size(), catalogue + 53 + 2 * growing);
        for (const TBenchResult& r : results) {
            if (!r.Operation.endsWith(", half of the years"))
                continue;
            const QString all = r.Operation.chopped(QString(", half of the years").size());
            QVERIFY2(byName.contains(all + ", a quarter of the years"), qPrintable(all));
            QVERIFY2(byName[all + ", a quarter of the years"].Found <= r.Found, qPrintable(all));
            QCOMPARE(byName[all + ", a quarter of the years"].Rows, byName[all + ", a quarter of the years"].FloorRows);
        }
        // Every guest on the whole of the years, fewer on fewer; the recent window keeps its rows.
        QVERIFY(byName["Manage Guests / list, a quarter of the years"].Found < byName["Manage Guests / list, half of the years"].Found);
        QVERIFY(byName["Manage Guests / list, half of the years"].Found < guests);
        QCOMPARE(byName["Manage Reservations / list, a quarter of the years"].Found,
                 byName["Manage Reservations / list, half of the years"].Found);
        for (const char* name : {"Point-of-sale staging / rows waiting", "Point-of-sale staging / the day's rows"}) {
            QCOMPARE(byName[name].Rows, byName[name].FloorRows);
            QCOMPARE(byName[QString(name) + ", a quarter of the years"].Found, byName[name].Found);
        }
        QCOMPARE(byName["Point-of-sale staging / rows waiting"].Found, count(conn, "TL_FREEPOS WHERE FPosBillLineStatus = 'NEW'"));
        // The bulk insert and its floor each write every line in one unit, and both are removed again.
        const TBenchResult bulk = byName["Bulk insert / 40 bill lines in one unit"];
        QCOMPARE(bulk.Rows, 40);
        QCOMPARE(bulk.FloorRows, 40);
        QCOMPARE(bulk.Statements, 42); // the unit's begin and commit around the lines
        QCOMPARE(count(conn, "QN_BILLLINES"), billLines);
        // The quotation editor reads the lines of the quotation it opens.
        QVERIFY(byName["Quotation editor / open a quotation"].Rows >= 2);
        QVERIFY(byName.contains("Availability / open on today"));
        QVERIFY(byName["Invoice / open a bill"].Rows > 1); // the bill's lines shown
        QCOMPARE(byName["Online booking / new"].Rows, 0); // no reservation holds that booking
        // The shift reports of the busiest day of payments find its payments and charges.
        for (const char* name : {"Shift report / Cash Summary, busy day", "Shift report / Cash Summary, month",
                                 "Shift report / Detail Guest Charges, busy day", "Shift report / Guest Inhouse Report"})
            QVERIFY2(byName[name].Rows > 0, name);
        QVERIFY(byName["Shift report / Detail Guest Charges, month"].Rows >= byName["Shift report / Detail Guest Charges, busy day"].Rows);
        // Each print written to PDF has its pages; its preview draws only what the window shows.
        int prints = 0;
        for (const TBenchResult& r : results) {
            if (r.Kind == "pdf") {
                ++prints;
                QVERIFY2(r.Rows >= 1, qPrintable(r.Operation));
                const QString preview = r.Operation.chopped(QString(", to PDF").size()) + ", preview's first page";
                QVERIFY2(byName.contains(preview), qPrintable(preview));
                QVERIFY2(byName[preview].Rows >= 1 && byName[preview].Rows <= qMin(2, r.Rows), qPrintable(preview));
            }
        }
        QCOMPARE(prints, 10);
        // The export holds the lines its statement fetched.
        const TBenchResult& exported = byName["Accounting export / a month's paid sales to a workbook"];
        QVERIFY(exported.Rows > 0);
        QCOMPARE(exported.Rows, exported.FloorRows);
        QVERIFY(guests > kListBlockRows); // the list is read in blocks
        QCOMPARE(byName["Manage Guests / list"].Found, guests);
        QCOMPARE(byName["Manage Guests / list"].Rows, kListBlockRows);
        // Its last row: the last block alone read, by one statement.
        const TBenchResult& end = byName["Manage Guests / the last row (Ctrl+End)"];
        QCOMPARE(end.Found, guests);
        QCOMPARE(end.Rows, std::min(kListBlockRows, guests - kListBlockRows));
        QCOMPARE(end.Statements, 1);
        QCOMPARE(end.FloorRows, end.Rows);
        QCOMPARE(byName["Manage Reservations / list"].Found, recent);
        for (const char* name : {"Guests Today / list", "Manage Reservations / Reservation Number", "Manage Guests / Guest Number",
                                 "Change and CheckOut / Bill Number", "Manage Quotations / Quote Id", "Guest quick search / surname"})
            QVERIFY2(byName[name].Rows > 0, name);
        QCOMPARE(byName["Manage Reservations / Reservation Number"].Rows, 1);
        QCOMPARE(byName["Guest quick search / surname"].Rows, byName["Guest quick search / surname"].FloorRows);
        QVERIFY(byName["Guest form / open a guest"].FloorRows > 1);
        QCOMPARE(byName["In-use check / payment method in use"].Rows, 1);
        QCOMPARE(byName["In-use check / payment method not in use"].Rows, 0);
        // A save writes its row and audit row, and so does each replay of its statements.
        QCOMPARE(byName["Save / new guest"].Rows, 2);
        QCOMPARE(byName["Save / new reservation"].Rows, 2);
        QCOMPARE(byName["Save / room allocation with its clash check"].Rows, 3);
        QVERIFY(byName["Room allocation / calendar of every room, 366 nights"].Rows >= 366);
        // What the saves and their replays wrote is gone again: the hotel is as the run found it.
        QCOMPARE(count(conn, "qn_GUESTS"), guests);
        QCOMPARE(count(conn, "qn_RESERVA"), reservations);
        QCOMPARE(count(conn, "QN_SHIFTAUDIT"), audit);
        QCOMPARE(count(conn, "QN_ROOMALLOC WHERE AllocResvNo LIKE 'BA%'"), 0);
        QCOMPARE(count(conn, "qn_PAYMETHOD WHERE PayMethodDesc = 'Voucher'"), 0);
    }

    // SQLite's plan names the large tables whose loops step its full-scan counter: a table scanned,
    // an index of it walked without a range (to a block too: its reads tell how far), an automatic
    // index built over it. A range of an index and a small table step none.
    void sqlitePlansNameTheTablesTheyScan_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("plan");
        QTest::addColumn<QStringList>("scanned");
        const QString count = "SELECT COUNT(*), SUM(PayAmount) FROM qn_PAYMENT P, qn_RESERVA WHERE PayResvNoFK = ResvNo "
                              "AND UPPER(TRIM(PayStatus)) = UPPER(TRIM(?))";
        const QString block = "SELECT PayNo FROM qn_PAYMENT WHERE PayPayerName <> ? ORDER BY UPPER(PayNo) DESC LIMIT 50";
        const QString guests = "SELECT ResvNo FROM qn_RESERVA, qn_GUESTS WHERE GuestNo = ResvGuestNoFK AND +ResvGuestNoFK IN "
                               "(SELECT GuestNo FROM qn_GUESTS WHERE UPPER(TRIM(GuestSurname)) >= ?) ORDER BY UPPER(ResvNo) DESC";
        const QStringList none, payments{"qn_PAYMENT"};
        QTest::newRow("a range of an index") << count
            << QStringList{"SEARCH P USING COVERING INDEX ix_qn_payment_upper_paystatus_count (<expr>=?)",
                           "SEARCH qn_RESERVA USING COVERING INDEX ix_qn_reserva_resvno_guestno (ResvNo=?)"} << none;
        QTest::newRow("the table scanned, by its alias") << count
            << QStringList{"SCAN P", "SEARCH qn_RESERVA USING INDEX sqlite_autoindex_qn_RESERVA_1 (ResvNo=?)"} << payments;
        QTest::newRow("an index walked whole") << count
            << QStringList{"SCAN P USING COVERING INDEX ix_qn_payment_upper_paystatus_count"} << payments;
        QTest::newRow("the order's index walked to a block") << block
            << QStringList{"SCAN qn_PAYMENT USING INDEX ix_qn_payment_order_payno_payer"} << payments;
        QTest::newRow("an automatic index over a large table") << count
            << QStringList{"SEARCH P USING INDEX ix_qn_payment_upper_paystatus_count (<expr>=?)",
                           "SEARCH qn_RESERVA USING AUTOMATIC COVERING INDEX (ResvNo=?)"} << QStringList{"qn_RESERVA"};
        QTest::newRow("a small table scanned") << "SELECT RoomNo FROM QN_ROOMS ORDER BY RoomNo"
            << QStringList{"SCAN QN_ROOMS", "USE TEMP B-TREE FOR ORDER BY"} << none;
        QTest::newRow("a walk and a scan in its subquery") << guests
            << QStringList{"SCAN qn_RESERVA USING INDEX ix_qn_reserva_order_resvno_guestno", "LIST SUBQUERY 1", "SCAN qn_GUESTS",
                           "SEARCH qn_GUESTS USING INDEX sqlite_autoindex_qn_GUESTS_1 (GuestNo=?)"}
            << QStringList{"qn_RESERVA", "qn_GUESTS"};
    }
    void sqlitePlansNameTheTablesTheyScan()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, plan);
        QFETCH(QStringList, scanned);
        QCOMPARE(BenchPlans::SqliteScannedTables(plan, sql), scanned);
    }

    // The server's analysed plan: each scan of a large table without a range (a sequential scan, an
    // index walked without a condition) read its rows and those its filter removed, on every loop;
    // a read through a range of an index, and a small table, are not counted.
    void serverPlansTellTheRowsEachScanRead()
    {
        const QByteArray plan = R"plan([{"Plan": {"Node Type": "Limit", "Actual Rows": 3, "Actual Loops": 1, "Plans": [
            {"Node Type": "Nested Loop", "Actual Rows": 3, "Actual Loops": 1, "Plans": [
              {"Node Type": "Index Scan", "Relation Name": "qn_reserva", "Actual Rows": 3, "Actual Loops": 1,
               "Filter": "(trim(resvno) = 'RV-1')", "Rows Removed by Filter": 8997},
              {"Node Type": "Index Scan", "Relation Name": "qn_guests", "Actual Rows": 1, "Actual Loops": 3,
               "Index Cond": "(guestno = qn_reserva.resvguestnofk)"},
              {"Node Type": "Seq Scan", "Relation Name": "qn_payment", "Actual Rows": 2, "Actual Loops": 3,
               "Filter": "(payresvnofk = qn_reserva.resvno)", "Rows Removed by Filter": 98},
              {"Node Type": "Bitmap Heap Scan", "Relation Name": "qn_billheader", "Actual Rows": 5, "Actual Loops": 3,
               "Recheck Cond": "(billresvnofk = qn_reserva.resvno)", "Rows Removed by Index Recheck": 7, "Plans": [
                {"Node Type": "Bitmap Index Scan", "Index Name": "ix_qn_billheader_billresvnofk", "Actual Rows": 12,
                 "Actual Loops": 3, "Index Cond": "(billresvnofk = qn_reserva.resvno)"}]},
              {"Node Type": "Seq Scan", "Relation Name": "qn_rooms", "Actual Rows": 150, "Actual Loops": 3}]}]},
            "Execution Time": 1.5}])plan";
        const BenchPlans::TStatementReads reads = BenchPlans::ServerReads(plan);
        QCOMPARE(reads.Returned, 3);
        QStringList read;
        for (const BenchPlans::TTableRead& t : reads.Reads)
            read << QString("%1 %2").arg(t.Table).arg(t.Rows);
        QCOMPARE(read, (QStringList{"qn_RESERVA 9000", "qn_PAYMENT 300"}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, BenchPlans::ServerReads("[]"));
    }

    // The rows read of a table against the rows returned: a block, or a few rows beyond it, holds;
    // a table read for a row fails, and so does a walk that most rows fail. A statement named for
    // a table may read it; only that statement of that view and search, and only that table.
    void readsAreJudgedAgainstTheRowsReturned_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("read");
        QTest::addColumn<qint64>("returned");
        QTest::addColumn<bool>("fails");
        const QString search = "SELECT ResvNo, GuestSurname FROM qn_RESERVA, qn_GUESTS WHERE GuestNo = ResvGuestNoFK "
                               "AND TRIM(ResvNo) = UPPER(TRIM(?)) ORDER BY UPPER(ResvNo) DESC, 1 DESC LIMIT 200 OFFSET 0";
        const QString validity = "SELECT QuoteId, QuoteDate FROM QN_QUOTES WHERE QuoteValidity = ? "
                                 "ORDER BY UPPER(QuoteId) DESC, 1 DESC LIMIT 200 OFFSET 0";
        const QString byValidity = "Manage Quotations / Valid Until Date";
        QTest::newRow("a block read through its index") << "Manage Reservations / list" << search << "qn_RESERVA" << 200LL << 200LL << false;
        QTest::newRow("a block walked past some rows") << "Manage Reservations / list" << search << "qn_RESERVA" << 820LL << 200LL << false;
        QTest::newRow("a few rows read for one") << "Manage Reservations / list" << search << "qn_RESERVA" << 40LL << 1LL << false;
        QTest::newRow("a table read for one row") << "Manage Reservations / list" << search << "qn_RESERVA" << 9000LL << 1LL << true;
        QTest::newRow("a walk most rows fail") << "Manage Reservations / list" << search << "qn_RESERVA" << 12000LL << 200LL << true;
        QTest::newRow("the named statement") << byValidity << validity << "QN_QUOTES" << 6000LL << 2LL << false;
        QTest::newRow("the named statement on fewer years") << byValidity + ", half of the years" << validity << "QN_QUOTES"
                                                             << 3000LL << 2LL << false;
        QTest::newRow("the named statement, another table") << byValidity << validity << "qn_GUESTS" << 6000LL << 2LL << true;
        QTest::newRow("the named statement in another search") << "Manage Quotations / Quote Status" << validity << "QN_QUOTES"
                                                                << 6000LL << 2LL << true;
        QTest::newRow("another statement of the named search") << byValidity << QString(validity).replace("LIMIT 200", "LIMIT 400")
                                                               << "QN_QUOTES" << 6000LL << 2LL << true;
    }
    void readsAreJudgedAgainstTheRowsReturned()
    {
        QFETCH(QString, operation);
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QFETCH(qint64, read);
        QFETCH(qint64, returned);
        QFETCH(bool, fails);
        const QString verdict = BenchPlans::Judge(operation, sql, {returned, {{table, read}}});
        QCOMPARE(verdict, fails ? QString("plan: \"%1\" reads %2 rows of %3 for %4 returned")
                                      .arg(BenchPlans::ShortStatement(sql)).arg(read).arg(table).arg(returned)
                                : QString());
        QVERIFY(BenchPlans::ShortStatement(sql).size() <= 200);
    }

    // What a statement really read of each large table, as the engine counts it, against the rows
    // it returned: a scan or a walk that reads a large table for few rows fails, whatever its text
    // holds; a block that stops early and a statement its index serves hold. The tables here hold
    // some hundreds of rows, more than a few rows' slack.
    void statementsAreJudgedByWhatTheyRead_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QStringList>("read"); // the large tables it reads too many rows of; none: it holds
        const bool sqlite = conn.Backend() == TDbBackend::SQLite;
        // The hotel as the benchmark runs on it: every index, and the server's statistics of them.
        AddMissingIndexes(conn);
        if (!sqlite)
            conn.Execute("ANALYZE");
        // A term no index serves: SQLite's "+" before it; on the server the term joined to ''.
        const auto noIndex = [sqlite](const QString& term) { return sqlite ? "+" + term : term + " || ''"; };
        const QString payments = "SELECT PayNo, PayDate, PayStatus, PayAmount, PayPayerName FROM qn_PAYMENT, qn_RESERVA "
                                 "WHERE PayResvNoFK = ResvNo AND ";
        const QString paymentBlock = " ORDER BY UPPER(PayNo) DESC, 1 DESC LIMIT 200 OFFSET 0";
        const QString reservations = "SELECT ResvNo, ResvDate, ResvStatus, GuestSurname FROM qn_RESERVA, qn_GUESTS "
                                     "WHERE GuestNo = ResvGuestNoFK AND ";
        const QString reservationBlock = " ORDER BY UPPER(ResvNo) DESC, 1 DESC LIMIT 200 OFFSET 0";
        // Create Payment's reservations: neither cancelled nor checked out.
        QString open = NeitherOfSql("UPPER(TRIM(ResvStatus))", "UPPER(TRIM(:c))", "UPPER(TRIM(:o))");
        QVariantList openValues;
        for (qsizetype at; (at = open.indexOf(QRegularExpression(":[co]"))) >= 0;) {
            openValues << (open[at + 1] == 'c' ? "Cancelled" : "Checked-Out");
            open.replace(at, 2, "?");
        }
        const QVariant openOne = TestSql::FirstValue(conn, "SELECT MAX(ResvNo) FROM qn_RESERVA WHERE ResvStatus = 'Confirmed'");
        const QStringList none, payment{"qn_PAYMENT"}, reservation{"qn_RESERVA"};
        QTest::newRow("a status filter through no index") << "Manage Payments / list"
            << payments + noIndex("UPPER(TRIM(PayStatus))") + " = UPPER(TRIM(?))" + paymentBlock << QVariantList{"Unallocated"}
            << false << payment;
        // The guests of a surname range are met walking the reservations in their order.
        QTest::newRow("a guest block with the surname's index lost") << "Manage Reservations / Guest Surname"
            << reservations + noIndex("ResvGuestNoFK") + " IN (SELECT GuestNo FROM qn_GUESTS WHERE "
                                                        "UPPER(TRIM(GuestSurname)) >= ? AND UPPER(TRIM(GuestSurname)) < ?)"
                   + reservationBlock
            << QVariantList{"ZZ", "Z["} << false << QStringList{"qn_RESERVA", "qn_GUESTS"};
        // The server reads the open reservations through a range of the status's index, neither a
        // scan nor a walk, and keeps the one.
        QTest::newRow("Create Payment's number search through no index") << "Create Payment / Reservation Number"
            << reservations + open + " AND TRIM(ResvNo) = UPPER(TRIM(?))" + reservationBlock << openValues + QVariantList{openOne}
            << false << (sqlite ? reservation : none);
        // The server expects most rows to pass the filter and the block to stop early; few pass.
        QTest::newRow("a walk to a block that most rows fail") << "Create Payment / list"
            << reservations + "UPPER(TRIM(ResvStatus)) || '' NOT IN ('CANCELLED', 'CHECKED-OUT')" + reservationBlock
            << QVariantList{} << false << reservation;
        // Named for the table: on this hotel fewer reservations are open than a block holds.
        QTest::newRow("Create Payment's open reservations") << "Create Payment / list" << reservations + open + reservationBlock
            << openValues << false << none;
        QTest::newRow("an unchanged list") << "Manage Payments / list"
            << payments + "UPPER(TRIM(PayStatus)) = UPPER(TRIM(?))" + paymentBlock << QVariantList{"Unallocated"} << false << none;
        // A count reads every row it counts.
        QTest::newRow("the count of every guest") << "Manage Guests / list"
            << "SELECT COUNT(*) FROM (SELECT GuestNo, GuestSurname FROM qn_GUESTS WHERE GuestSince > ?) qn_list"
            << QVariantList{QDateTime(QDate(1899, 12, 30), QTime(0, 0))} << true << none;
        QTest::newRow("a block that stops early") << "Manage Payments / Payers Name"
            << "SELECT PayNo, PayPayerName FROM qn_PAYMENT WHERE PayPayerName <> ?" + paymentBlock << QVariantList{"x"} << false
            << none;
    }
    void statementsAreJudgedByWhatTheyRead()
    {
        QFETCH(QString, operation);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, summary);
        QFETCH(QStringList, read);
        const TTracedStatement st{sql, QVector<QVariant>(values.cbegin(), values.cend()), true, true, summary};
        const QString verdict = BenchPlans::PlanProblems(conn.Database(), operation, {st});
        if (read.isEmpty()) {
            QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
            return;
        }
        // The verdict names the statement, shortened, each table and the rows read and returned.
        static const QRegularExpression said("^plan: \"(.+)\" reads (\\d+) rows of (.+) for (\\d+) returned$");
        const QRegularExpressionMatch m = said.match(verdict.section("; ", 0, 0));
        QVERIFY2(m.hasMatch(), qPrintable(verdict));
        QCOMPARE(m.captured(1), BenchPlans::ShortStatement(sql));
        for (const QString& table : read)
            QVERIFY2(verdict.contains(" rows of " + table) || verdict.contains(" and " + table), qPrintable(verdict));
        QVERIFY2(BenchPlans::ReadsTooMany(m.captured(2).toLongLong(), m.captured(4).toLongLong()), qPrintable(verdict));
    }

    // A list whose statement has lost its index fails its row, at any scale, naming the statement
    // and the table it now scans; unchanged, it holds. The floor replays the same statements and
    // cannot see it. Here the status's indexes keep their names, so the benchmark's run does not
    // make them again, but no longer hold the status.
    void aListThatLosesItsIndexFailsItsRow_data()
    {
        QTest::addColumn<bool>("unusable");
        QTest::newRow("its index") << false;
        QTest::newRow("its index made unusable") << true;
    }
    void aListThatLosesItsIndexFailsItsRow()
    {
        QFETCH(bool, unusable);
        const QStringList indexes{"ix_qn_payment_upper_paystatus", "ix_qn_payment_upper_paystatus_paydate",
                                  "ix_qn_payment_upper_paystatus_count", "ix_qn_payment_upper_payallocref_paystatus_paydate"};
        for (const QString& index : indexes)
            if (unusable) {
                conn.Execute("DROP INDEX " + index);
                conn.Execute("CREATE INDEX " + index + " ON qn_PAYMENT (PayComments)");
            }
        QVector<TBenchResult> results;
        {
            TBenchmark bench(db->ConnectionPairs());
            TBenchOptions options;
            options.Warmup = 1;
            options.Runs = 1;
            options.Only = "Manage Payments / list";
            options.Growth = false;
            results = bench.Run(options);
        }
        if (unusable) {
            for (const QString& index : indexes)
                conn.Execute("DROP INDEX " + index);
            AddMissingIndexes(conn);
        }
        QCOMPARE(results.size(), 1);
        const TBenchResult& r = results[0];
        QCOMPARE(r.Operation, QString("Manage Payments / list"));
        const bool sqlite = conn.Backend() == TDbBackend::SQLite;
        if (!unusable) {
            QVERIFY2(r.Problem.isEmpty(), qPrintable(r.Problem));
            return;
        }
        QVERIFY2(r.Problem.startsWith("plan: \"SELECT ") && r.Problem.contains("UPPER(TRIM(PayStatus))")
                     && r.Problem.contains(" rows of qn_PAYMENT for "),
                 qPrintable(r.Problem));
        QVERIFY2(MissedTargets(r, sqlite).contains(r.Problem), qPrintable(MissedTargets(r, sqlite)));
        const QString table = FormatResults(sqlite ? "sqlite" : "postgresql", results);
        QVERIFY2(table.contains(r.Operation) && table.contains(r.Problem), qPrintable(table));
        for (const QString& index : indexes)
            QCOMPARE(count(conn, QString(sqlite ? "sqlite_master WHERE name = '%1' AND sql LIKE '%PayStatus%'"
                                                : "pg_indexes WHERE indexname = '%1' AND indexdef LIKE '%paystatus%'").arg(index)),
                     1);
    }

    // The saves run twice on the same database: the room allocation and its floor never book a
    // room twice a night, and neither run leaves a reservation, a guest, an audit row or a number.
    void aSecondRunMeasuresTheSameHotel()
    {
        const QString clash = "QN_ROOMALLOC A, qn_RESERVA R, QN_ROOMALLOC B, qn_RESERVA S "
                              "WHERE A.AllocResvNo = R.ResvNo AND B.AllocResvNo = S.ResvNo AND A.AllocRoomNo = B.AllocRoomNo "
                              "AND R.ResvNo < S.ResvNo AND R.ResvDateArrive < S.ResvDateDepart "
                              "AND S.ResvDateArrive < R.ResvDateDepart";
        const QString twice = "(SELECT AllocResvNo FROM QN_ROOMALLOC GROUP BY AllocResvNo, AllocRoomNo HAVING COUNT(*) > 1) s";
        const QString tables[] = {"qn_GUESTS", "qn_RESERVA", "QN_ROOMALLOC", "QN_SHIFTAUDIT", "QN_BILLLINES",
                                  "qn_RESERVA WHERE ResvDateArrive IS NULL"};
        auto counters = [this] {
            return TestSql::FirstRow(conn, "SELECT SUM(SeqLast) AS n FROM qn_Sequence").value("n").toLongLong();
        };
        QHash<QString, int> before;
        for (const QString& t : tables)
            before[t] = count(conn, t);
        const qint64 numbers = counters();
        for (int run = 0; run < 2; ++run) {
            TBenchmark bench(db->ConnectionPairs());
            TBenchOptions options;
            options.Warmup = 2;
            options.Runs = 2;
            options.Only = "Save / ";
            options.Growth = false;
            const QVector<TBenchResult> results = bench.Run(options);
            QCOMPARE(results.size(), 3);
            for (const TBenchResult& r : results)
                QVERIFY2(r.Problem.isEmpty(), qPrintable(r.Operation + ": " + r.Problem));
            QCOMPARE(count(conn, clash), 0);
            QCOMPARE(count(conn, twice), 0);
            for (const QString& t : tables)
                QCOMPARE(count(conn, t), before[t]);
            QCOMPARE(counters(), numbers);
        }
    }

    // Several desks saving at once, each a process of its own on its own connection: every save
    // told is stored once with a number of its own, and the run takes them all away again.
    void severalDesksSaveAtOnce()
    {
        const int reservations = count(conn, "qn_RESERVA");
        const QVariant counter = TestSql::FirstRow(conn, "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'").value("seqlast");
        const TBenchResult r = runDesks(2, 0.3);
        QVERIFY2(r.Problem.isEmpty(), qPrintable(r.Problem));
        QCOMPARE(r.Kind, QString("desks"));
        QCOMPARE(r.Found, 2);
        QVERIFY(r.Rows >= 2); // each desk saved at least once
        QCOMPARE(r.Errors, 0);
        QCOMPARE(r.Duplicates, 0);
        QVERIFY(r.PerSecond > 0);
        QVERIFY(r.OursMs > 0 && r.OursMs <= r.P99Ms && r.P99Ms <= r.MaxMs);
        QCOMPARE(count(conn, "qn_RESERVA"), reservations);
        QCOMPARE(TestSql::FirstRow(conn, "SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'").value("seqlast"), counter);
    }

    // The desks' save loops run at the same time: each desk is started before any is waited on,
    // so the time all of them were saving is most of the run and each saved during it.
    void severalDesksSaveTogether()
    {
        constexpr double kSeconds = 1.5;
        const TBenchResult r = runDesks(3, kSeconds);
        const QString told = FormatResults("", {r});
        QVERIFY2(r.Problem.isEmpty(), qPrintable(r.Problem));
        QVERIFY2(r.Overlap >= kMinDeskOverlap, qPrintable(told));
        QVERIFY(r.OverlapMs > 0 && r.OverlapMs <= kSeconds * 1000 * 1.5);
        QCOMPARE(r.DeskSaves.size(), 3);
        for (int saves : r.DeskSaves)
            QVERIFY2(saves > 0, qPrintable(told));
        // Saves a second count the saves made while all were saving, not the whole run's.
        const int atOnce = std::accumulate(r.DeskSaves.cbegin(), r.DeskSaves.cend(), 0);
        QVERIFY(atOnce <= r.Rows);
        QCOMPARE(qRound(r.PerSecond * r.OverlapMs / 1000.0), atOnce);
        QVERIFY2(!MissedTargets(r, conn.Backend() == TDbBackend::SQLite).contains("at once"), qPrintable(told));
    }

    // The desks are held by their slowest saves, by saving each number once without an error, by
    // saving at once for most of the run, and by every desk getting its turn.
    void severalDesksAreJudgedByTheirTail_data()
    {
        QTest::addColumn<double>("p99");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<double>("overlap");
        QTest::addColumn<QVector<int>>("deskSaves");
        QTest::addColumn<QString>("missed");
        const QVector<int> even{50, 50};
        QTest::newRow("held") << 80.0 << 400.0 << 0 << 0 << 0.95 << even << "";
        QTest::newRow("a slow tail") << 345.0 << 400.0 << 0 << 0 << 0.95 << even << "p99 345.0 ms > 100";
        QTest::newRow("a refused save") << 20.0 << 40.0 << 1 << 0 << 0.95 << even << "1 errors";
        QTest::newRow("a number twice") << 20.0 << 40.0 << 0 << 2 << 0.95 << even << "2 numbers drawn twice";
        QTest::newRow("one after another") << 20.0 << 40.0 << 0 << 0 << 0.0 << even << "desks at once 0 % of the run < 75 %";
        QTest::newRow("at once for half") << 20.0 << 40.0 << 0 << 0 << 0.5 << even << "desks at once 50 % of the run < 75 %";
        QTest::newRow("a save over a second") << 20.0 << 1500.0 << 0 << 0 << 0.95 << even << "a save of 1500 ms > 1000";
        QTest::newRow("a desk kept waiting") << 20.0 << 40.0 << 0 << 0 << 0.95 << QVector<int>{90, 70, 20, 80}
                                             << "a desk's 20 saves < 0.5 of the mean 65";
    }
    void severalDesksAreJudgedByTheirTail()
    {
        QFETCH(double, p99);
        QFETCH(double, max);
        QFETCH(int, errors);
        QFETCH(int, duplicates);
        QFETCH(double, overlap);
        QFETCH(QVector<int>, deskSaves);
        QFETCH(QString, missed);
        TBenchResult r;
        r.Kind = "desks";
        r.Rows = 100;
        r.OursMs = 10;
        r.P99Ms = p99;
        r.MaxMs = max;
        r.Errors = errors;
        r.Duplicates = duplicates;
        r.Overlap = overlap;
        r.DeskSaves = deskSaves;
        QCOMPARE(MissedTargets(r, false), missed);
        QCOMPARE(MissedTargets(r, true), missed);
    }

    // A list opened first in a new process through the navigator, once the main window is painted:
    // its grid holds the list's first block, warm and (SQLite) with the file out of the OS cache.
    void opensAListFirstInANewProcess()
    {
        const TStartUpFigures f = MeasureStartUp(QN_BENCH_PROGRAM, db->ConnectionPairs(), 0, {"Manage Guests"});
        QVERIFY2(f.Problem.isEmpty(), qPrintable(f.Problem));
        QVERIFY(f.PaintedMs.isEmpty());
        QCOMPARE(f.FirstOpens.size(), 1);
        QCOMPARE(f.FirstOpens[0].Caption, QString("Manage Guests"));
        QCOMPARE(f.FirstOpens[0].Rows, std::min(kListBlockRows, count(conn, "qn_GUESTS")));
        QVERIFY(f.FirstOpens[0].WarmMs > 0);
        QCOMPARE(f.FirstOpens[0].ColdMs > 0, conn.Backend() == TDbBackend::SQLite);
        // Each figure is the median of its runs, a new process each.
        const bool sqlite = conn.Backend() == TDbBackend::SQLite;
        QCOMPARE(f.FirstOpens[0].WarmRuns.size(), kFirstOpenRounds);
        QCOMPARE(f.FirstOpens[0].ColdRuns.size(), sqlite ? kFirstOpenRounds : 0);
        QCOMPARE(f.FirstOpens[0].WarmMs, BenchStats::median(f.FirstOpens[0].WarmRuns));
        if (sqlite)
            QCOMPARE(f.FirstOpens[0].ColdMs, BenchStats::median(f.FirstOpens[0].ColdRuns));
        const QVector<TBenchResult> rows = FirstOpenResults(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Operation, QString("Manage Guests / first open in a new process"));
        QCOMPARE(rows[0].OursMs, f.FirstOpens[0].WarmMs);
        QCOMPARE(rows[0].ColdMs, f.FirstOpens[0].ColdMs);
        // Each cold run beside its statements run cold in the bare engine, in a process of their own.
        QCOMPARE(f.FirstOpens[0].ColdFloorRuns.size(), sqlite ? kFirstOpenRounds : 0);
        for (double floor : f.FirstOpens[0].ColdFloorRuns)
            QVERIFY(floor > 0);
        QCOMPARE(f.FirstOpens[0].ColdFloorMs, BenchStats::median(f.FirstOpens[0].ColdFloorRuns));
        QCOMPARE(rows[0].ColdFloorMs, f.FirstOpens[0].ColdFloorMs);
        // A cold run starts as cold as its floor: the warm-up held, nothing read by the open (SQLite).
        // What it had read at each open is kept for every run, warm ones too (-1 on a server: none ran).
        QCOMPARE(f.FirstOpens[0].ColdWarmUpBytes, QVector<qint64>(sqlite ? kFirstOpenRounds : 0, 0));
        QCOMPARE(f.FirstOpens[0].WarmUpBytes.size(), kFirstOpenRounds);
        for (qint64 read : f.FirstOpens[0].WarmUpBytes)
            QVERIFY2(sqlite ? read >= 0 : read == -1, qPrintable(QString::number(read)));
        QCOMPARE(rows[0].ColdWarmUpBytes, f.FirstOpens[0].ColdWarmUpBytes);
        QCOMPARE(rows[0].WarmUpBytes, f.FirstOpens[0].WarmUpBytes);
        // And written with the row, read back from the JSON.
        const QJsonObject op = QJsonDocument::fromJson(ResultsJson("sqlite", rows, "")).object()["operations"].toArray()[0].toObject();
        QCOMPARE(op["coldWarmUpBytes"].toArray().size(), int(f.FirstOpens[0].ColdWarmUpBytes.size()));
        QCOMPARE(op["coldPairs"].toArray().size(), int(f.FirstOpens[0].ColdRuns.size()));
        for (int i = 0; i < f.FirstOpens[0].WarmUpBytes.size(); ++i)
            QCOMPARE(qint64(op["warmUpBytes"].toArray()[i].toDouble()), f.FirstOpens[0].WarmUpBytes[i]);
        QCOMPARE(op["verdict"].toString(), Verdict(rows[0], true));
        QCOMPARE(count(conn, "QN_SECURITY_USER WHERE LoginName = 'benchdesk'"), 0);
    }

    // A cold run in which the warm-up read anything, by the open or during it, did not start cold:
    // it is refused and says so; one that read nothing, or where none ran (a server), is kept.
    void aColdRunWhoseWarmUpReadIsRefused_data()
    {
        QTest::addColumn<qint64>("atOpen");
        QTest::addColumn<qint64>("byItsEnd");
        QTest::addColumn<QString>("refusal");
        const QString refused = "Manage Payments: a cold first open in which the warm-up read %1 bytes is refused: it did not start cold";
        QTest::newRow("held") << qint64(0) << qint64(0) << "";
        QTest::newRow("none ran") << qint64(-1) << qint64(-1) << "";
        QTest::newRow("read before the open") << qint64(8192) << qint64(8192) << refused.arg(8192);
        QTest::newRow("read during the open") << qint64(0) << qint64(4096) << refused.arg(4096);
    }
    void aColdRunWhoseWarmUpReadIsRefused()
    {
        QFETCH(qint64, atOpen);
        QFETCH(qint64, byItsEnd);
        QFETCH(QString, refusal);
        QCOMPARE(ColdRunRefusal("Manage Payments", atOpen, byItsEnd), refusal);
    }

    // A first open in a new process is held to its target warm and, the database file out of the OS
    // cache (SQLite), cold: a desk's first list of the morning waits no longer than a later one may.
    // With its statements run cold in the bare engine beside it, a list's cold open is held within
    // the greater of 1.5x of them and its warm target instead: the program's own part over its
    // statements fails, the disk's own wait does not, nor the building of a list whose statements
    // are few (a statement that reads more raises its floor alike: the plan check holds it, see
    // aListThatLosesItsIndexFailsItsRow). The verdict printed says which bound held it.
    void firstOpensAreHeldColdAsWarm_data()
    {
        QTest::addColumn<double>("warm");
        QTest::addColumn<double>("cold");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("missed");
        QTest::addColumn<QString>("verdict"); // when held
        QTest::newRow("held") << 30.0 << 45.0 << 0.0 << true << 0.0 << "" << "held";
        QTest::newRow("a list cold over the limit") << 30.0 << 72.0 << 0.0 << true << 0.0 << "cold 72.0 ms > 50" << "";
        QTest::newRow("warm and cold over") << 61.0 << 80.0 << 0.0 << true << 0.0 << "61.0 ms > 50; cold 80.0 ms > 50" << "";
        QTest::newRow("an editor cold over its own") << 60.0 << 140.0 << 100.0 << true << 0.0 << "cold 140.0 ms > 100" << "";
        QTest::newRow("a server's without a cold run") << 85.0 << 0.0 << 0.0 << false << 0.0 << "" << "held";
        QTest::newRow("a list cold over the limit within 1.5x its floor") << 30.0 << 83.0 << 0.0 << true << 71.0 << ""
                                                                         << "held, cold within 1.5x its floor";
        QTest::newRow("a list cold beyond 1.5x its floor") << 30.0 << 72.0 << 0.0 << true << 40.0
                                                          << "cold 72.0 ms > 1.5 x its floor 40.0 ms" << "";
        QTest::newRow("a list cold under the limit beyond 1.5x its floor") << 20.0 << 45.0 << 0.0 << true << 20.0 << ""
                                                                          << "held, cold within the warm target 50 ms";
        QTest::newRow("an editor by its own target, not a floor") << 60.0 << 140.0 << 100.0 << true << 120.0
                                                                 << "cold 140.0 ms > 100" << "";
        // 1.5x the floor below the warm target: the target holds the row; above it: 1.5x the floor.
        QTest::newRow("SQLite, 1.5x the floor below 50, cold within 50") << 20.0 << 36.7 << 0.0 << true << 17.9 << ""
                                                                       << "held, cold within the warm target 50 ms";
        QTest::newRow("SQLite, 1.5x the floor below 50, cold over 50") << 20.0 << 55.0 << 0.0 << true << 12.0
                                                                     << "cold 55.0 ms > the warm target 50 ms, above 1.5 x its floor 12.0 ms" << "";
        QTest::newRow("SQLite, 1.5x the floor above 50, cold within it") << 20.0 << 70.0 << 0.0 << true << 52.0 << ""
                                                                       << "held, cold within 1.5x its floor";
        QTest::newRow("SQLite, 1.5x the floor above 50, cold beyond it") << 20.0 << 80.0 << 0.0 << true << 52.0
                                                                       << "cold 80.0 ms > 1.5 x its floor 52.0 ms" << "";
        QTest::newRow("PostgreSQL, 1.5x the floor below 100, cold within 100") << 40.0 << 90.0 << 0.0 << false << 30.0 << ""
                                                                             << "held, cold within the warm target 100 ms";
        QTest::newRow("PostgreSQL, 1.5x the floor below 100, cold over 100") << 40.0 << 120.0 << 0.0 << false << 30.0
                                                                           << "cold 120.0 ms > the warm target 100 ms, above 1.5 x its floor 30.0 ms" << "";
        QTest::newRow("PostgreSQL, 1.5x the floor above 100, cold within it") << 40.0 << 140.0 << 0.0 << false << 100.0 << ""
                                                                            << "held, cold within 1.5x its floor";
        QTest::newRow("PostgreSQL, 1.5x the floor above 100, cold beyond it") << 40.0 << 160.0 << 0.0 << false << 100.0
                                                                            << "cold 160.0 ms > 1.5 x its floor 100.0 ms" << "";
    }
    void firstOpensAreHeldColdAsWarm()
    {
        QFETCH(double, warm);
        QFETCH(double, cold);
        QFETCH(double, target);
        QFETCH(bool, sqlite);
        QFETCH(double, floor);
        QFETCH(QString, missed);
        QFETCH(QString, verdict);
        TStartUpFigures f;
        f.FirstOpens.append({"Manage Payments", warm, cold, 40, false, {}});
        f.FirstOpens[0].ColdFloorMs = floor;
        QVector<TBenchResult> rows = FirstOpenResults(f);
        QCOMPARE(rows.size(), 1);
        rows[0].TargetMs = target;
        QCOMPARE(MissedTargets(rows[0], sqlite), missed);
        QCOMPARE(Verdict(rows[0], sqlite), missed.isEmpty() ? verdict : missed);
        // The table prints the verdict in the row.
        const QString table = FormatResults(sqlite ? "sqlite" : "postgresql", rows);
        QVERIFY2(table.contains(rows[0].Operation) && table.contains(Verdict(rows[0], sqlite)), qPrintable(table));
    }

    // Beside its floor, a cold first open holds 150 ms on SQLite and 300 ms on a server up to a hotel
    // twice the size: a statement that reads more grows the floor with it, the absolute bound does
    // not. The verdict names the bound missed; an editor held to its own target is not told twice.
    void aColdFirstOpenHoldsItsAbsoluteBound_data()
    {
        QTest::addColumn<double>("cold");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("SQLite, within 150 and 1.5x its floor") << 149.0 << 110.0 << 0.0 << true << 1.0
                                                               << "held, cold within 1.5x its floor";
        QTest::newRow("SQLite, over 150 within 1.5x its floor") << 162.0 << 110.0 << 0.0 << true << 1.0
                                                                << "cold 162.0 ms > the cold bound 150 ms";
        QTest::newRow("SQLite, over both") << 200.0 << 110.0 << 0.0 << true << 2.0
                                           << "cold 200.0 ms > 1.5 x its floor 110.0 ms; cold 200.0 ms > the cold bound 150 ms";
        QTest::newRow("SQLite at scale 2, over 150") << 151.0 << 110.0 << 0.0 << true << 2.0
                                                     << "cold 151.0 ms > the cold bound 150 ms";
        QTest::newRow("SQLite beyond scale 2, by its floor alone") << 162.0 << 110.0 << 0.0 << true << 4.0
                                                                   << "held, cold within 1.5x its floor";
        QTest::newRow("PostgreSQL, within 300") << 290.0 << 220.0 << 0.0 << false << 1.0 << "held, cold within 1.5x its floor";
        QTest::newRow("PostgreSQL, over 300 within 1.5x its floor") << 310.0 << 220.0 << 0.0 << false << 1.0
                                                                    << "cold 310.0 ms > the cold bound 300 ms";
        QTest::newRow("an editor over its own target") << 160.0 << 0.0 << 150.0 << true << 1.0 << "cold 160.0 ms > 150";
    }
    void aColdFirstOpenHoldsItsAbsoluteBound()
    {
        QFETCH(double, cold);
        QFETCH(double, floor);
        QFETCH(double, target);
        QFETCH(bool, sqlite);
        QFETCH(double, scale);
        QFETCH(QString, verdict);
        TBenchResult r;
        r.Operation = "Manage Payments / first open in a new process";
        r.Kind = "first open";
        r.OursMs = r.FirstMs = 30;
        r.ColdMs = cold;
        r.ColdFloorMs = floor;
        r.TargetMs = target;
        r.Scale = scale;
        QCOMPARE(Verdict(r, sqlite), verdict);
        QCOMPARE(MissedTargets(r, sqlite).isEmpty(), verdict.startsWith("held"));
    }

    // Each cold run beside a cold run of its floor: a load that slows one pair slows both of its
    // runs, so the row is judged on its median pair (by how far each pair is from its own bound),
    // not on the median of the runs and that of the floors taken apart. The printout gives the pairs.
    void coldRunsAreJudgedByTheirMedianPair_data()
    {
        QTest::addColumn<QVector<double>>("cold");
        QTest::addColumn<QVector<double>>("floor");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("one outlier pair") << QVector<double>{40, 38, 400} << QVector<double>{25, 26, 30}
                                          << "held, cold within the warm target 50 ms" << "40.0/25.0, 38.0/26.0, 400.0/30.0";
        // Apart, the runs' median 80 against the floors' 30 would miss.
        QTest::newRow("a loaded pair slowed on both sides") << QVector<double>{100, 45, 80} << QVector<double>{70, 10, 30}
                                                            << "held, cold within 1.5x its floor" << "100.0/70.0, 45.0/10.0, 80.0/30.0";
        // Apart, the runs' median 80 against the floors' 55 would hold.
        QTest::newRow("two of three pairs over their bound") << QVector<double>{40, 80, 90} << QVector<double>{100, 30, 55}
                                                             << "cold 90.0 ms > 1.5 x its floor 55.0 ms" << "40.0/100.0, 80.0/30.0, 90.0/55.0";
    }
    void coldRunsAreJudgedByTheirMedianPair()
    {
        QFETCH(QVector<double>, cold);
        QFETCH(QVector<double>, floor);
        QFETCH(QString, verdict);
        QFETCH(QString, pairs);
        TStartUpFigures f;
        f.FirstOpens.append({"Manage Payments", 30, BenchStats::median(cold), 40, false, {}});
        f.FirstOpens[0].ColdRuns = cold;
        f.FirstOpens[0].ColdFloorRuns = floor;
        f.FirstOpens[0].ColdFloorMs = BenchStats::median(floor);
        const QVector<TBenchResult> rows = FirstOpenResults(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Verdict(rows[0], true), verdict);
        const QString table = FormatResults("sqlite", rows);
        QVERIFY2(table.contains("Manage Payments / first open in a new process: cold pairs (ours/floor ms): " + pairs), qPrintable(table));
        const QJsonArray json = QJsonDocument::fromJson(ResultsJson("sqlite", rows, "")).object()["operations"].toArray()[0]
                                    .toObject()["coldPairs"].toArray();
        QCOMPARE(json.size(), cold.size());
        for (int i = 0; i < cold.size(); ++i)
            QCOMPARE(json[i].toArray(), (QJsonArray{cold[i], floor[i]}));
    }

    // An editor opened first in a new process by a double click on its list's first row, warm and
    // (SQLite) cold, held to its own target, not the list's: the reservation editor shown, and the
    // allocation calendar from that editor's "Allocate Room", timed from the click to the calendar
    // painted. That button saves the reservation first: its row is written back as it was.
    void opensAnEditorFirstInANewProcess_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("target");
        QTest::newRow("reservation editor") << "Reservation editor" << "frmNewReservation" << 100.0;
        QTest::newRow("allocation calendar") << "Allocation calendar" << "frmQuendleRoomAlloc" << 150.0;
    }
    void opensAnEditorFirstInANewProcess()
    {
        QFETCH(QString, editor);
        QFETCH(QString, form);
        QFETCH(double, target);
        const QStringList reservations = rowsOf(conn, "qn_RESERVA", "ResvNo");
        const int audit = count(conn, "QN_SHIFTAUDIT");
        const TStartUpFigures f = MeasureStartUp(QN_BENCH_PROGRAM, db->ConnectionPairs(), 0, {}, {editor});
        QVERIFY2(f.Problem.isEmpty(), qPrintable(f.Problem));
        QCOMPARE(f.FirstOpens.size(), 1);
        QVERIFY(f.FirstOpens[0].Editor);
        QCOMPARE(f.FirstOpens[0].Form, form);
        QVERIFY(f.FirstOpens[0].WarmMs > 0);
        QCOMPARE(f.FirstOpens[0].ColdMs > 0, conn.Backend() == TDbBackend::SQLite);
        QCOMPARE(rowsOf(conn, "qn_RESERVA", "ResvNo"), reservations);
        QCOMPARE(count(conn, "QN_SHIFTAUDIT"), audit);
        // Its cold runs hold the warm-up as a list's do.
        QCOMPARE(f.FirstOpens[0].ColdWarmUpBytes, QVector<qint64>(conn.Backend() == TDbBackend::SQLite ? kFirstOpenRounds : 0, 0));
        QVector<TBenchResult> rows = FirstOpenResults(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Operation, editor + " / first open in a new process");
        QCOMPARE(rows[0].Kind, QString("first open"));
        rows[0].OursMs = rows[0].FirstMs = rows[0].ColdMs = target - 20;
        QCOMPARE(MissedTargets(rows[0], true), QString());
        rows[0].OursMs = rows[0].FirstMs = target + 20;
        QCOMPARE(MissedTargets(rows[0], true), QString("%1 ms > %2").arg(target + 20, 0, 'f', 1).arg(target));
        QCOMPARE(count(conn, "QN_SECURITY_USER WHERE LoginName = 'benchdesk'"), 0);
    }

    // The morning as a clerk meets it: the file out of the OS cache (SQLite), the program launched, the
    // login typed 2 s after its window is painted, then the first list opened. On SQLite the warm-up
    // has read the list's pages by then; a server's program reads none. Held to the warm target.
    void aMorningWaitsAsTheClerkDoes()
    {
        const bool sqlite = conn.Backend() == TDbBackend::SQLite;
        const TStartUpFigures f = MeasureStartUp(QN_BENCH_PROGRAM, db->ConnectionPairs(), 0, {}, {}, {"Manage Payments"});
        QVERIFY2(f.Problem.isEmpty(), qPrintable(f.Problem));
        QVERIFY(f.FirstOpens.isEmpty());
        QCOMPARE(f.Mornings.size(), 1);
        const TStartUpFigures::TMorning& m = f.Mornings[0];
        QCOMPARE(m.Caption, QString("Manage Payments"));
        QCOMPARE(m.Runs.size(), kFirstOpenRounds);
        QCOMPARE(m.Ms, BenchStats::median(m.Runs));
        QVERIFY(m.Rows > 0);
        QCOMPARE(m.TypedAfterMs.size(), kFirstOpenRounds);
        for (double typed : m.TypedAfterMs)
            QVERIFY2(typed >= kMorningLoginAfterMs, qPrintable(QString::number(typed)));
        QCOMPARE(m.WarmUpBytes.size(), kFirstOpenRounds);
        for (qint64 read : m.WarmUpBytes)
            QVERIFY2(sqlite ? read > 0 : read == -1, qPrintable(QString::number(read)));
        QCOMPARE(MorningLists(), QStringList({"Manage Reservations", "Manage Guests", "Create Payment", "Manage Payments"}));
        QVector<TBenchResult> rows = MorningResults(f);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Operation, QString("Manage Payments / first open of the morning, the login typed after 2 s"));
        QCOMPARE(rows[0].Kind, QString("morning"));
        QCOMPARE(rows[0].OursMs, m.Ms);
        rows[0].OursMs = rows[0].FirstMs = 45;
        QCOMPARE(MissedTargets(rows[0], true), QString());
        rows[0].OursMs = 60;
        QCOMPARE(MissedTargets(rows[0], true), QString("60.0 ms > 50"));
        QCOMPARE(MissedTargets(rows[0], false), QString());
        rows[0].OursMs = 120;
        QCOMPARE(MissedTargets(rows[0], false), QString("120.0 ms > 100"));
        QCOMPARE(count(conn, "QN_SECURITY_USER WHERE LoginName = 'benchdesk'"), 0);
    }

    // The warm-up held before its first read: the login is painted, its password checked and the
    // main window painted all the same; let go, it reads the lists' pages (SQLite; none on a server).
    void theWarmUpNeverDelaysTheLogin()
    {
        const bool sqlite = conn.Backend() == TDbBackend::SQLite;
        const TStartUpFigures f = MeasureStartUp(QN_BENCH_PROGRAM, db->ConnectionPairs(), 1, {}, {}, {}, true);
        QVERIFY2(f.Problem.isEmpty(), qPrintable(f.Problem));
        QCOMPARE(f.PaintedMs.size(), 1);
        QCOMPARE(f.LoginMs.size(), 1);
        QCOMPARE(f.HeldAtLogin, QVector<qint64>{sqlite ? 0 : -1});
        QCOMPARE(f.HeldAtMainWindow, QVector<qint64>{sqlite ? 0 : -1});
        QCOMPARE(f.ReadOnceLetGo.size(), 1);
        QVERIFY2(sqlite ? f.ReadOnceLetGo[0] > 0 : f.ReadOnceLetGo[0] == -1, qPrintable(QString::number(f.ReadOnceLetGo[0])));
        // It read the trees the schema has under those names.
        if (sqlite)
            for (const QString& tree : FirstListTrees())
                QVERIFY2(count(conn, "sqlite_master WHERE name = '" + tree + "'") == 1, qPrintable(tree));
    }

    // The program in a process of its own: logged in, its main window painted, Manage Guests shown.
    void startsTheProgramAsAClerkDoes()
    {
        const TStartUpFigures f = MeasureStartUp(QN_BENCH_PROGRAM, db->ConnectionPairs(), 1);
        QVERIFY2(f.Problem.isEmpty(), qPrintable(f.Problem));
        QCOMPARE(f.PaintedMs.size(), 1);
        QCOMPARE(f.GuestRows, std::min(kListBlockRows, count(conn, "qn_GUESTS")));
        QVERIFY(f.ResidentMb > 0);
        QVERIFY(f.AnonymousMb > 0 && f.AnonymousMb <= f.ResidentMb);
        QVERIFY(f.PasswordMs > 0);
        QCOMPARE(count(conn, "QN_SECURITY_USER WHERE LoginName = 'benchdesk'"), 0); // its desk user is gone again
        const TBenchResult r = StartUpResult(f);
        QCOMPARE(r.Kind, QString("start-up"));
        QCOMPARE(r.FirstMs, f.PaintedMs.first());
        // The two waits a clerk meets, each a part of the whole and a row of its own with its target.
        QCOMPARE(f.LoginMs.size(), 1);
        QCOMPARE(f.ReturnMs.size(), 1);
        QVERIFY(f.LoginMs[0] > 0 && f.LoginMs[0] < f.PaintedMs[0]);
        QVERIFY(f.ReturnMs[0] > 0 && f.ReturnMs[0] < f.PaintedMs[0]);
        QVector<TBenchResult> waits = StartUpWaitResults(f);
        QCOMPARE(waits.size(), 2);
        QCOMPARE(waits[0].Operation, QString("Start-up / launch to the login painted"));
        QCOMPARE(waits[0].OursMs, f.LoginMs[0]);
        QCOMPARE(waits[1].Operation, QString("Start-up / Return at the login to the main window painted"));
        QCOMPARE(waits[1].OursMs, f.ReturnMs[0]);
        for (TBenchResult& wait : waits) {
            wait.OursMs = 280;
            QCOMPARE(MissedTargets(wait, true), QString());
            wait.OursMs = 320;
            QCOMPARE(MissedTargets(wait, true), QString("320.0 ms > 300"));
        }
    }
};

QTEST_MAIN(TestBench)
#include "tst_bench.moc"
