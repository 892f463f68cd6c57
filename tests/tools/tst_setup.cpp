// The provisioning program, run as a real process with its own configuration and data folders.
#include "Connection.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Registry.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct TRun {
    int rc = -1;
    QString out;
    QString err;
};

QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool privateFile(const QString& path)
{
    const auto p = QFile::permissions(path);
    return QFile::exists(path) && !(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QString pgDatabase;

    QString configHome() const { return home.path() + "/config"; }
    QString dataFolder() const { return home.path() + "/data/OrvellTolvane/"; }

    TRun setup(QStringList args, const QString& stdinText = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome());
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        p.setProcessEnvironment(env);
        if (TestBackend::IsPostgres()) {
            const TDataLink server = ParseConnectionPairs(qEnvironmentVariable("QN_TEST_PG"));
            args << "--pg-host" << server.DataSource << "--pg-port" << QString::number(server.Port ? server.Port : 5432)
                 << "--pg-user" << server.UserId << "--pg-database" << pgDatabase;
        }
        p.start(QN_SETUP_PROGRAM, args);
        if (!stdinText.isNull())
            p.write(stdinText.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString storedHash(const QString& user = "Admin")
    {
        TADOConnection conn;
        conn.ConnectionString = "File Name=" + dataFolder() + "TolvaneUDLDatalink.udl";
        conn.Open();
        TADOQuery q(&conn);
        q.SetSQL("SELECT U.Pasword, M.GroupName FROM QN_SECURITY_USER U, QN_SECURITY_GROUPMEMBERS M "
                 "WHERE U.LoginName = :PLoginName AND M.UserName = U.LoginName");
        q.Parameters.ParamByName("PLoginName").Value = user;
        q.Open();
        if (q.Eof() || q.FieldByName("GroupName").AsString() != "Administrators")
            return {};
        return q.FieldByName("Pasword").AsString();
    }

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }

    void init()
    {
        pgDatabase = QString("qn_setup_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1000000));
    }

    void cleanup()
    {
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        if (TestBackend::IsPostgres()) {
            TADOConnection admin;
            admin.ConnectionString = "Provider=PostgreSQL;" + qEnvironmentVariable("QN_TEST_PG") + ";Initial Catalog=postgres";
            admin.Open();
            admin.Execute("DROP DATABASE IF EXISTS " + pgDatabase + " WITH (FORCE)");
        }
    }

    void provisionsOnceAndNeverAgain()
    {
        const TRun first = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(first.rc == 0, qPrintable(first.out + first.err));
        QVERIFY(!first.out.contains("Front-Desk-2026"));

        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        const QString key = dataFolder() + "TolvaneCardKey.key";
        QVERIFY(privateFile(udl));
        QVERIFY(privateFile(key));
        if (!TestBackend::IsPostgres())
            QVERIFY(privateFile(dataFolder() + "tolvane.db"));
        QCOMPARE(QFile(key).size(), 65); // 32 bytes as hex and a newline
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        QCOMPARE(ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue), dataFolder());

        const QString hash = storedHash();
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(!hash.contains("Front-Desk-2026"));
        QVERIFY(VerifyPassword(hash, "Front-Desk-2026"));
        QVERIFY(!VerifyPassword(hash, "front-desk-2026"));

        const QByteArray udlDigest = digest(udl), keyDigest = digest(key);
        const TRun second = setup({"--admin-password-stdin"}, "Another-Password-1\n");
        QCOMPARE(second.rc, 0);
        QVERIFY(second.out.contains("nothing changed"));
        QVERIFY(second.out.contains(udl));
        QCOMPARE(digest(udl), udlDigest);
        QCOMPARE(digest(key), keyDigest);
        QCOMPARE(storedHash(), hash);
    }

    void generatedPasswordIsShownOnceAndResettable()
    {
        const TRun first = setup({});
        QVERIFY2(first.rc == 0, qPrintable(first.out + first.err));
        const QRegularExpressionMatch m = QRegularExpression("Administrator password: (\\S+)").match(first.out);
        QVERIFY(m.hasMatch());
        const QString generated = m.captured(1);
        QVERIFY(generated.size() >= 12);
        QVERIFY(VerifyPassword(storedHash(), generated));

        const TRun reset = setup({"--reset-admin-password", "--admin-password-stdin"}, "Night-Audit-77\n");
        QVERIFY2(reset.rc == 0, qPrintable(reset.out + reset.err));
        QVERIFY(VerifyPassword(storedHash(), "Night-Audit-77"));
        QVERIFY(!VerifyPassword(storedHash(), generated));
    }

    void refusesUnsafeOrWeakInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::newRow("short password") << QStringList{"--admin-password-stdin"} << "short\n";
        QTest::newRow("reset without set-up") << QStringList{"--reset-admin-password", "--admin-password-stdin"} << "Long-enough-1\n";
    }
    void refusesUnsafeOrWeakInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        const TRun run = setup(args, input);
        QVERIFY(run.rc != 0);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(dataFolder() + "TolvaneUDLDatalink.udl"));
    }

    void serverDatabaseNameMustBePlain()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("server option only");
        pgDatabase = "x; DROP DATABASE postgres";
        const TRun run = setup({"--admin-password-stdin"}, "Long-enough-1\n");
        pgDatabase = "qn_never_created";
        QCOMPARE(run.rc, 1);
        QVERIFY(run.err.contains("database name"));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
