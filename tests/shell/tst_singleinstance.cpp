// One running copy per program path, with real processes.
#include "SingleInstance.h"

#include <QProcess>
#include <QTest>

namespace {
// Polls in slices of up to 100 ms and gathers the output, so a line split across two reads still
// matches. Output read here is consumed: a later call on the same process sees only what arrives
// afterwards.
bool waitForLine(QProcess& p, const QByteArray& line, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    QByteArray seen;
    while (t.elapsed() < ms) {
        p.waitForReadyRead(100);
        seen += p.readAllStandardOutput();
        if (seen.contains(line))
            return true;
    }
    return false;
}
}

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void blockNameDropsBackslashes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Each doubled backslash in the source is one character, so three are dropped here, while
        // the colon and letter case stay.
        QTest::newRow("windows") << "D:\\A\\B\\front.exe" << "D:ABfront.exe";
        QTest::newRow("case kept") << "C:\\Hotel\\Front.exe" << "C:HotelFront.exe";
        QTest::newRow("unix") << "/opt/tolvane/QuendlesProject" << "/opt/tolvane/QuendlesProject";
    }
    void blockNameDropsBackslashes()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(TSingleInstance::BlockName(path), name);
    }

    void secondStartRaisesTheFirstAndEnds()
    {
        QProcess first;
        first.start(QN_PROBE);
        QVERIFY(waitForLine(first, "running"));

        QProcess second;
        second.start(QN_PROBE);
        // The second copy must end by itself while the first still runs; exit code 3 tells this
        // from a normal exit.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 3);
        QVERIFY(waitForLine(first, "raised"));

        // A crashed copy does not block the next start.
        first.kill();
        // Wait until the killed process is gone, or the third start could still find it running.
        first.waitForFinished(5000);
        QProcess third;
        third.start(QN_PROBE);
        QVERIFY(waitForLine(third, "running"));
        third.kill();
        third.waitForFinished(5000);
    }

    void otherPathsRunSideBySide()
    {
        // Both objects are alive together, so b is checked while a still exists.
        TSingleInstance a(QStringLiteral("/srv/a/QuendlesProject"));
        TSingleInstance b(QStringLiteral("/srv/b/QuendlesProject"));
        QVERIFY(!a.IsPreviousInstanceRunning(1));
        QVERIFY(!b.IsPreviousInstanceRunning(1));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
