#pragma once
// Another desk on the same database: this test program again, started with "--second-desk", the
// connection pairs and the case's own arguments, in a process of its own.
#include "DbError.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "TestSql.h"
#include "Transaction.h"

#include <QApplication>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QTest>
#include <functional>

// Starts the other desk; returns once it said it is ready.
inline void StartSecondDesk(QProcess& desk, const QString& connectionPairs, const QStringList& arguments = {})
{
    desk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desk.start(QCoreApplication::applicationFilePath(), QStringList{"--second-desk", connectionPairs} + arguments);
    QVERIFY2(desk.waitForStarted(), qPrintable(desk.errorString()));
    while (!desk.canReadLine() && desk.state() == QProcess::Running)
        desk.waitForReadyRead(1000);
    QCOMPARE(desk.readLine().trimmed(), QByteArray("ready"));
}

// Lets a desk that waits for the word go on.
inline void SayGo(QProcess& desk)
{
    desk.write("go\n");
    desk.waitForBytesWritten();
}

// The other desk's side: its own application, data module and connection; work writes to out and
// gives the exit code.
inline int RunSecondDesk(int argc, char** argv, const std::function<int(QTextStream& out)>& work)
{
    QApplication app(argc, argv);
    AssignGlobalTexts();
    TQnDataMod mod;
    QnDataMod = &mod;
    try {
        mod.ADOConnection.ConnectionString = QString::fromLocal8Bit(argv[2]);
        mod.ADOConnection.Open();
    } catch (const EDatabaseError& e) {
        QTextStream(stderr) << e.Message << Qt::endl;
        return 2;
    }
    QTextStream out(stdout);
    out << "ready" << Qt::endl;
    const int code = work(out);
    QnDataMod = nullptr;
    return code;
}

// On the other desk: waits until the test says go.
inline void WaitForGo()
{
    QTextStream in(stdin);
    in.readLine();
}

// On the other desk: runs write inside one transaction, says "holding", keeps the transaction open
// until a session of the database waits for a lock (the first desk, on what write took), then
// commits and says "committed". Not timed: it polls the server, for at most half a minute.
inline void HoldUntilAnotherDeskWaits(const QString& connectionPairs, QTextStream& out, const std::function<void()>& write)
{
    TADOConnection watch;
    watch.ConnectionString = connectionPairs;
    watch.Open();
    const auto waits = [&watch] {
        return TestSql::FirstRow(watch, "SELECT COUNT(*) AS n FROM pg_stat_activity WHERE datname = current_database() "
                                        "AND wait_event_type = 'Lock'")
                   .value("n")
                   .toInt() > 0;
    };
    TTransaction unit(QnDataMod->ADOConnection);
    write();
    out << "holding" << Qt::endl;
    for (int i = 0; i < 3000 && !waits(); ++i)
        QThread::msleep(10);
    unit.Commit();
    out << "committed" << Qt::endl;
}

// On the first desk: waits until the other desk holds its write.
inline void WaitUntilHolding(QProcess& desk)
{
    while (!desk.canReadLine() && desk.state() == QProcess::Running)
        desk.waitForReadyRead(1000);
    QCOMPARE(desk.readLine().trimmed(), QByteArray("holding"));
}
