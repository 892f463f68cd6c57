// The provisioning program, run as a real process with its own configuration and data folders.
#include "CardCipher.h"
#include "CardKeyCheck.h"
#include "Connection.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "FileDigest.h"
#include "PasswordHash.h"
#include "Registry.h"
#include "Schema.h"
#include "TestDb.h"
#include "Update14.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QProcessEnvironment>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// rc is the exit code, or -1 when the process ended by a crash. As rc != 0 alone cannot tell a
// refusal from a crash, the refusal cases also look at the text in err.
struct TRun {
    int rc = -1;
    QString out;
    QString err;
};

// The set-up steps of the README's "First steps", by the names they start with ("Taxes", ...), in
// their order.
QStringList readmeSetUpSteps()
{
    // QN_README is a path fixed when the test is built. An unreadable file gives an empty list,
    // which the caller's check for at least five steps turns into a failure.
    QFile f(QStringLiteral(QN_README));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    // The outer cut keeps everything after the heading and the inner one stops at "The first
    // stay:". With the heading missing the result is empty; with the end mark missing the rest of
    // the README is searched.
    const QString steps = text.section(QStringLiteral("## First steps"), 1).section(QStringLiteral("The first stay:"), 0, 0);
    QStringList out;
    // A line such as "2. Taxes: set the rates" gives "Taxes". MultilineOption lets ^ match at the
    // start of every line instead of at the start of the text alone, and the excluded newline
    // keeps a match on its own line.
    static const QRegularExpression step(QStringLiteral("^\\d+\\. ([^:\\n]+):"), QRegularExpression::MultilineOption);
    for (auto m = step.globalMatch(steps); m.hasNext();)
        out << m.next().captured(1);
    return out;
}

// True when group and others can neither read nor write the file; execute bits are not looked at.
bool privateFile(const QString& path)
{
    // A missing file reports no permissions at all and would pass the mask test, so existence is
    // checked as well.
    const auto p = QFile::permissions(path);
    return QFile::exists(path) && !(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

// Gives the mode with its special bits, or 0 when the path cannot be examined. It asks stat
// directly because QFile's permissions have no sticky bit, which the 01777 case compares.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

// Every path under root (but those under a skipped folder) with its mode and contents.
QMap<QString, QString> snapshot(const QString& root, const QStringList& skip)
{
    // A map keyed by path, so two snapshots compare equal whatever order the folder was walked in.
    // The root itself has no entry, and times are not recorded: rewriting a file with the same
    // mode and contents does not show.
    QMap<QString, QString> files;
    // Hidden and System bring in dot files and links that lead nowhere, so leftovers of those
    // kinds are noticed too.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash keeps a skipped "data" from also hiding "database". Skipped folders must
        // therefore come without a trailing slash, which is why callers chop theirs.
        if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return path == s || path.startsWith(s + '/'); }))
            continue;
        // An entry is the octal mode, a blank and the digest in hex, so a chmod with unchanged
        // contents counts as a difference.
        files[path] = QString::number(modeOf(path), 8) + ' ' + QString::fromLatin1(FileDigest(path).toHex());
    }
    return files;
}

// A database made by hand as the tool would make it, whatever the cluster's default.
const QString kUtf8Database = " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'";

// What a provisioning case prepares before the run.
enum TCase { Plain, SharedFolder, ReadOnlyConfig, ConfigIsAFile, FolderCannotBeMade, Interrupted, Joining, LinkCannotBeWritten };

// One desk's own configuration and data locations.
struct TDesk {
    // run() passes Config to the program as XDG_CONFIG_HOME and DataHome as XDG_DATA_HOME, which
    // keeps one desk apart from another and from the tester's own account.
    QString Config;
    QString DataHome;
    // The default data folder, with a trailing slash so that file names can be appended directly.
    QString DataFolder() const { return DataHome + "/OrvellTolvane/"; }
};

// The test server as described by QN_TEST_PG. Provider and port are filled in here so that the
// values can be compared with what the program writes into its data-link file.
TDataLink serverLink()
{
    TDataLink server = ParseConnectionPairs(qEnvironmentVariable("QN_TEST_PG"));
    server.Provider = "PostgreSQL";
    // A missing port parses as 0; 5432 is PostgreSQL's standard port.
    if (!server.Port)
        server.Port = 5432;
    return server;
}

// The options naming the server and one database. The password is not among them: run() hands it
// over in the environment.
QStringList serverArgs(const QString& database)
{
    const TDataLink server = serverLink();
    return {"--pg-host", server.DataSource, "--pg-port", QString::number(server.Port), "--pg-user", server.UserId, "--pg-database", database};
}

// Asks the server's catalogue through the "postgres" database, because connecting to the database
// in question would fail when it does not exist. The name is compared exactly, so it must be given
// in lower case, as the server stores unquoted names.
bool serverDatabaseExists(const QString& name)
{
    TADOConnection admin;
    admin.ConnectionString = "Provider=PostgreSQL;" + qEnvironmentVariable("QN_TEST_PG") + ";Initial Catalog=postgres";
    admin.Open();
    TADOQuery q(&admin);
    q.SetSQL("SELECT datname FROM pg_database WHERE datname = :PName");
    q.Parameters.ParamByName("PName").Value = name;
    q.Open();
    return !q.Eof();
}

// Runs one statement while connected to "postgres": PostgreSQL cannot drop the database a session
// is connected to, and a database still to be created cannot be connected to.
void serverExec(const QString& sql)
{
    TADOConnection admin;
    admin.ConnectionString = "Provider=PostgreSQL;" + qEnvironmentVariable("QN_TEST_PG") + ";Initial Catalog=postgres";
    admin.Open();
    admin.Execute(sql);
}

// What a desk could change in a database: its tables and columns, its logins and its update log.
QString databaseFingerprint(const QString& udl)
{
    TADOConnection conn;
    conn.ConnectionString = "File Name=" + udl;
    conn.Open();
    QStringList parts;
    const TCatalogue cat = ReadCatalogue(conn);
    // One entry for each table, in the form table:column,column, so an added or dropped column
    // changes the fingerprint.
    for (auto t = cat.cbegin(); t != cat.cend(); ++t)
        parts << t.key() + ':' + QStringList(t->keys()).join(',');
    TADOQuery q(&conn);
    // SQL promises no row order without ORDER BY, and two fingerprints are compared as text. The
    // stored hash is included so that a changed password shows; AccessCount is left out, so a
    // change there does not.
    q.SetSQL("SELECT LoginName, Pasword, Enabled FROM QN_SECURITY_USER ORDER BY LoginName");
    for (q.Open(); !q.Eof(); q.Next())
        parts << q.FieldByName("LoginName").AsString() + q.FieldByName("Pasword").AsString() + q.FieldByName("Enabled").AsString();
    q.SetSQL("SELECT CurrTypeID FROM QN_CURRENCY ORDER BY CurrTypeID");
    for (q.Open(); !q.Eof(); q.Next())
        parts << q.FieldByName("CurrTypeID").AsString();
    return parts.join('\n');
}

} // namespace

// Each case and each data row starts from an empty home folder and a new server database name:
// init() picks the name, cleanup() empties the folder and drops the database. Cases can therefore
// run alone or in any order.
class TestSetup : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // This name goes unquoted into SQL, in cleanup() among others, so it must be a plain
    // lower-case identifier by the time a case ends.
    QString pgDatabase;
    // The suite's own build hashes the administrator cheaply; the case about the real cost runs the
    // installed program.
    bool installedProgram = false;

    // No trailing slash here, unlike dataFolder(), because this path is also used as the name of a
    // plain file in one case.
    QString configHome() const { return home.path() + "/config"; }
    QString dataFolder() const { return home.path() + "/data/OrvellTolvane/"; }

    // The desk that most cases use. Cases with a second desk build another TDesk in a temporary
    // folder of its own.
    TDesk desk() const { return {configHome(), home.path() + "/data"}; }

    // Runs the program as desk; on PostgreSQL the server options come first unless withServer is false.
    TRun run(const TDesk& d, QStringList args, const QString& stdinText = QString(), bool withServer = true,
             const QByteArray& serverPassword = QByteArray())
    {
        QProcess p;
        // The tester's environment is the base, so the program still finds its libraries; the
        // entries below then replace what would lead it to the tester's own folders.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", d.Config);
        env.insert("XDG_DATA_HOME", d.DataHome);
        // Set even when empty, so that a password left in the tester's environment does not reach
        // the program.
        env.insert("TOLVANE_PG_PASSWORD", QString::fromUtf8(serverPassword));
        env.insert("QN_TEST_MIN_HASH_COST", "1");
        p.setProcessEnvironment(env);
        // The server options go in front, so a case can add its own --pg-database later in the
        // list and override the one given here.
        if (withServer && TestBackend::IsPostgres())
            args = serverArgs(pgDatabase) + args;
        p.start(installedProgram ? QN_SETUP_PROGRAM : QN_SETUP_TEST_PROGRAM, args);
        // A null string means that nothing is typed. The default argument is null, so cases
        // without input write nothing.
        if (!stdinText.isNull())
            p.write(stdinText.toUtf8());
        // Closing the channel gives the program an end of input, so a read from standard input
        // ends instead of waiting for more.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        // exitCode() has a meaning only after a normal exit, so a crash is reported as -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    TRun setup(QStringList args, const QString& stdinText = QString()) { return run(desk(), args, stdinText); }

    // The registry value of desk d.
    QString registryValue(const TDesk& d)
    {
        // The registry is read inside the test process, which finds it through its own
        // XDG_CONFIG_HOME. The variable is pointed at the desk for this one read and then put
        // back, so that later reads do not land in the wrong desk.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", d.Config.toUtf8());
        const QString value = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
        qputenv("XDG_CONFIG_HOME", previous);
        return value;
    }

    QString storedHash(const QString& user = "Admin") { return storedHashAt(dataFolder() + "TolvaneUDLDatalink.udl", user); }

    // Returns the stored hash of a user, or an empty string when the user is missing, belongs to
    // no group, or has another group in the first row. A non-empty result thus also shows that the
    // login is an administrator.
    QString storedHashAt(const QString& udl, const QString& user = "Admin")
    {
        TADOConnection conn;
        conn.ConnectionString = "File Name=" + udl;
        conn.Open();
        TADOQuery q(&conn);
        q.SetSQL("SELECT U.Pasword, M.GroupName FROM QN_SECURITY_USER U, QN_SECURITY_GROUPMEMBERS M "
                 "WHERE U.LoginName = :PLoginName AND M.UserName = U.LoginName");
        q.Parameters.ParamByName("PLoginName").Value = user;
        q.Open();
        // The end-of-rows test must come first, since without a row there is no GroupName to read.
        if (q.Eof() || q.FieldByName("GroupName").AsString() != "Administrators")
            return {};
        return q.FieldByName("Pasword").AsString();
    }

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }

    void init()
    {
        // The process number and a random number keep test runs that share one server apart. A
        // name looks like qn_setup_4711_90210: lower-case letters, digits and underscores, which
        // needs no quoting in SQL.
        pgDatabase = QString("qn_setup_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1000000));
    }

    void cleanup()
    {
        // Qt Test calls this after failed cases too, so anything a case may have left changed is
        // reset here and not at the end of the case.
        installedProgram = false;
        // The read-only configuration case takes the write bit away, and without it entries inside
        // that folder could not be removed.
        QFile::setPermissions(configHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(home.path()).removeRecursively();
        // The temporary folder object keeps its path for the whole run, so the folder has to exist
        // again before the next case.
        QDir().mkpath(home.path());
        if (TestBackend::IsPostgres()) {
            TADOConnection admin;
            admin.ConnectionString = "Provider=PostgreSQL;" + qEnvironmentVariable("QN_TEST_PG") + ";Initial Catalog=postgres";
            admin.Open();
            // IF EXISTS covers the cases that made no database, and FORCE ends sessions that would
            // otherwise block the drop.
            admin.Execute("DROP DATABASE IF EXISTS " + pgDatabase + " WITH (FORCE)");
        }
    }

    void provisionsOnceAndNeverAgain()
    {
        // Chosen before the first run, because this case compares the hash cost with the one
        // HashPassword uses here.
        installedProgram = true;
        const TRun first = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(first.rc == 0, qPrintable(first.out + first.err));
        QVERIFY(!first.out.contains("Front-Desk-2026"));
        QVERIFY2(first.out.contains("Next: the \"First steps\" list in README.md"), qPrintable(first.out));
        // The hint names the README's set-up steps in the README's order.
        const QString hint = first.out.section("Next: ", 1).section('\n', 0, 0);
        const QStringList steps = readmeSetUpSteps();
        // With an empty list the loop below would pass without checking anything, so a README that
        // no longer parses has to fail here.
        QVERIFY2(steps.size() >= 5, qPrintable(steps.join(" | ")));
        // Each search starts where the previous step ended, which checks the order as well as the
        // presence. If "Taxes" is found at 20, the next step is looked for from 25 on, and one
        // that stands earlier counts as missing.
        qsizetype at = 0;
        for (const QString& step : steps) {
            const qsizetype found = hint.indexOf(step, at, Qt::CaseInsensitive);
            QVERIFY2(found >= 0, qPrintable(QString("\"%1\" not after %2 in: %3").arg(step).arg(at).arg(hint)));
            at = found + step.size();
        }

        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        const QString key = dataFolder() + "TolvaneCardKey.key";
        QVERIFY(privateFile(udl));
        QVERIFY(privateFile(key));
        if (!TestBackend::IsPostgres())
            QVERIFY(privateFile(dataFolder() + "tolvane.db"));
        QCOMPARE(QFile(key).size(), 65); // 32 bytes as hex and a newline
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        // The registry holds the data folder with its trailing slash, not the path of the
        // data-link file.
        QCOMPARE(ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue), dataFolder());

        const QString hash = storedHash();
        // An encoded Argon2 hash reads $argon2id$version$costs$salt$digest. Split at $, fields 0
        // to 3 hold an empty text, the algorithm, the version and the costs, so the comparison
        // below leaves out the random salt and the digest.
        QVERIFY(hash.startsWith("$argon2id$"));
        // The installed program hashes at the program's own cost, whatever the environment says.
        QCOMPARE(hash.section('$', 0, 3), HashPassword("any").section('$', 0, 3));
        QVERIFY(!hash.contains("Front-Desk-2026"));
        QVERIFY(VerifyPassword(hash, "Front-Desk-2026"));
        QVERIFY(!VerifyPassword(hash, "front-desk-2026"));

        // The second run brings a different password on purpose. Were it applied, the stored hash
        // would change; and as hashes are salted, even hashing the same password again would show.
        const QByteArray udlDigest = FileDigest(udl), keyDigest = FileDigest(key);
        const TRun second = setup({"--admin-password-stdin"}, "Another-Password-1\n");
        QCOMPARE(second.rc, 0);
        QVERIFY(second.out.contains("nothing changed"));
        QVERIFY(second.out.contains(udl));
        QVERIFY(!second.out.contains("First steps"));
        QCOMPARE(FileDigest(udl), udlDigest);
        QCOMPARE(FileDigest(key), keyDigest);
        QCOMPARE(storedHash(), hash);
    }

    void rerunAddsTheIndexesTheDatabaseLacks()
    {
        const TRun first = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(first.rc == 0, qPrintable(first.out + first.err));
        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        // Reads the index names anew on each call, over a connection that closes on return, so
        // that none is left open while the program runs.
        auto indexes = [&udl] {
            TADOConnection conn;
            conn.ConnectionString = "File Name=" + udl;
            conn.Open();
            TADOQuery q(&conn);
            q.SetSQL(TestBackend::IsPostgres() ? "SELECT indexname AS name FROM pg_indexes WHERE schemaname = current_schema()"
                                               : "SELECT name FROM sqlite_master WHERE type = 'index'");
            QStringList names;
            for (q.Open(); !q.Eof(); q.Next())
                names << q.FieldByName("name").AsString().toLower();
            return names;
        };
        // The full list of a new database is the yardstick: the repaired database must end up with
        // exactly these.
        const QStringList all = indexes();
        QVERIFY(all.contains("ix_qn_reserva_resvdate"));
        {
            // A database made before these two indexes were part of the schema.
            TADOConnection conn;
            conn.ConnectionString = "File Name=" + udl;
            conn.Open();
            conn.Execute("DROP INDEX ix_qn_reserva_resvdate");
            conn.Execute("DROP INDEX ix_qn_payment_paydate");
        }
        // No password is given: a desk that is already set up is rerun without one.
        const TRun second = setup({});
        QVERIFY2(second.rc == 0, qPrintable(second.out + second.err));
        QVERIFY2(second.out.contains("the database got the indexes it lacked (ix_qn_reserva_resvdate, ix_qn_payment_paydate)"),
                 qPrintable(second.out));
        const QStringList again = indexes();
        // Compared as sets, because the queries give the names in no promised order and a rebuilt
        // index may well come last.
        QCOMPARE(QSet<QString>(again.begin(), again.end()), QSet<QString>(all.begin(), all.end()));
        // A third run shows that the repair lasts and is not reported again.
        const TRun third = setup({});
        QVERIFY(third.out.contains("nothing changed"));
    }

    void generatedPasswordIsShownOnceAndResettable()
    {
        const TRun first = setup({});
        QVERIFY2(first.rc == 0, qPrintable(first.out + first.err));
        // The password is taken as the run of non-blank characters after the label, just as a
        // person would copy it from the screen.
        const QRegularExpressionMatch m = QRegularExpression("Administrator password: (\\S+)").match(first.out);
        QVERIFY(m.hasMatch());
        const QString generated = m.captured(1);
        QVERIFY(generated.size() >= 12);
        QVERIFY(VerifyPassword(storedHash(), generated));

        const TRun reset = setup({"--reset-admin-password", "--admin-password-stdin"}, "Night-Audit-77\n");
        QVERIFY2(reset.rc == 0, qPrintable(reset.out + reset.err));
        QVERIFY(VerifyPassword(storedHash(), "Night-Audit-77"));
        // The new password working is not enough; the generated one must also have stopped
        // working.
        QVERIFY(!VerifyPassword(storedHash(), generated));
    }

    void refusesUnsafeOrWeakInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::newRow("short password") << QStringList{"--admin-password-stdin"} << "short\n";
        // This password is long enough, so the missing set-up is what the refusal is about and not
        // the password.
        QTest::newRow("reset without set-up") << QStringList{"--reset-admin-password", "--admin-password-stdin"} << "Long-enough-1\n";
    }
    void refusesUnsafeOrWeakInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        const TRun run = setup(args, input);
        QVERIFY(run.rc != 0);
        QVERIFY(!run.err.isEmpty());
        // A refused run must not leave a data-link file, for that file is what marks a desk as set
        // up to the reader of these cases.
        QVERIFY(!QFile::exists(dataFolder() + "TolvaneUDLDatalink.udl"));
    }

    void serverDatabaseNameMustBePlain()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("server option only");
        // QProcess passes the name as a single argument without a shell, so the semicolon reaches
        // the program unchanged.
        pgDatabase = "x; DROP DATABASE postgres";
        const TRun run = setup({"--admin-password-stdin"}, "Long-enough-1\n");
        // Replaced before the first check, because a failing check returns at once and cleanup()
        // puts this name into a DROP DATABASE statement.
        pgDatabase = "qn_never_created";
        QCOMPARE(run.rc, 1);
        QVERIFY(run.err.contains("database name"));
    }

    // Each case must leave the database where the data-link file says and nothing changed outside the data
    // folder but the registry value, or nothing kept at all.
    void placesTheDatabaseWhereTheDataLinkSays_data()
    {
        QTest::addColumn<int>("kase");
        QTest::addColumn<QString>("dataDir");      // under the test's home; empty: the default location
        QTest::addColumn<bool>("mixedCase");       // the server database named in mixed case
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("serverOnly");
        // A semicolon separates the pairs of a connection string, so this folder name works only
        // if the path is quoted when written and unquoted when read.
        QTest::newRow("data folder with ;") << int(Plain) << "front;desk data" << false << QByteArray() << false;
        QTest::newRow("existing 1777 folder") << int(SharedFolder) << "shared" << false << QByteArray() << false;
        QTest::newRow("read-only configuration folder") << int(ReadOnlyConfig) << "" << false << QByteArray() << false;
        QTest::newRow("configuration folder is a file") << int(ConfigIsAFile) << "" << false << QByteArray() << false;
        // The case makes "a file" an ordinary file, so no folder can be created below it.
        QTest::newRow("data folder cannot be made") << int(FolderCannotBeMade) << "a file/data" << false << QByteArray() << false;
        QTest::newRow("data-link file cannot be written") << int(LinkCannotBeWritten) << "" << false << QByteArray() << false;
        QTest::newRow("interrupted run, then a rerun") << int(Interrupted) << "" << false << QByteArray() << false;
        QTest::newRow("mixed-case server name") << int(Plain) << "" << true << QByteArray() << true;
        QTest::newRow("password with quotes, ; and a trailing blank") << int(Plain) << "" << false << QByteArray(" pa'ss;wo\"rd ") << true;
        QTest::newRow("joining desk") << int(Joining) << "" << false << QByteArray() << true;
    }
    void placesTheDatabaseWhereTheDataLinkSays()
    {
        QFETCH(int, kase);
        QFETCH(QString, dataDir);
        QFETCH(bool, mixedCase);
        QFETCH(QByteArray, password);
        QFETCH(bool, serverOnly);
        const bool pg = TestBackend::IsPostgres();
        if (serverOnly && !pg)
            QSKIP("a server case");
        // The permission bits do not hold root back, so the refusal this case expects would not
        // come.
        if (kase == ReadOnlyConfig && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");

        TDesk d = desk();
        // Both forms end in a slash, as the registry value is compared with this text exactly.
        const QString folder = dataDir.isEmpty() ? d.DataFolder() : home.path() + '/' + dataDir + '/';
        const QString udl = folder + "TolvaneUDLDatalink.udl";
        const QString key = folder + "TolvaneCardKey.key";
        QStringList args{"--admin-password-stdin"};
        if (!dataDir.isEmpty())
            args << "--data-dir" << folder;
        // Changes the capitals and nothing else: qn_setup_12_34 becomes Qn_Setup_12_34, which in
        // lower case is pgDatabase again. The expected catalogue name and the drop in cleanup()
        // therefore still fit.
        if (pg && mixedCase) // after the test's own name: the last one holds
            args << "--pg-database" << "Qn_Setup" + pgDatabase.mid(QString("qn_setup").size());
        // The data link the program should write, put together here from the test's own inputs.
        // The interrupted case also writes it beforehand as the leftover of the first run.
        TDataLink expected;
        expected.Provider = pg ? "PostgreSQL" : "SQLite";
        if (pg) {
            const TDataLink server = serverLink();
            expected.DataSource = server.DataSource;
            expected.Port = server.Port;
            expected.InitialCatalog = pgDatabase;
            expected.UserId = server.UserId;
            expected.Password = QString::fromUtf8(password);
        } else {
            expected.DataSource = folder + "tolvane.db";
        }

        // Both parent folders are made before the snapshot; otherwise the program creating them
        // would count as a change outside its data folder. The configuration path stays free when
        // the case needs a file there.
        QVERIFY(QDir().mkpath(d.DataHome));
        if (kase != ConfigIsAFile)
            QVERIFY(QDir().mkpath(d.Config));
        QString firstDeskKey;
        QString sharedFingerprint;
        // The first desk lives outside home, so its files do not enter the snapshots of the desk
        // under test.
        QTemporaryDir firstDeskHome;
        switch (TCase(kase)) {
        case SharedFolder:
            QVERIFY(QDir().mkpath(folder));
            // chmod sets the mode exactly, whereas a folder made by mkpath gets its mode through
            // the umask.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
            break;
        case ReadOnlyConfig:
            QVERIFY(QDir().mkpath(d.Config));
            QVERIFY(QFile::setPermissions(d.Config, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case ConfigIsAFile: {
            QFile f(d.Config);
            QVERIFY(f.open(QIODevice::WriteOnly));
            break;
        }
        case FolderCannotBeMade: {
            QFile f(home.path() + "/a file");
            QVERIFY(f.open(QIODevice::WriteOnly));
            break;
        }
        case LinkCannotBeWritten:
            QVERIFY(QDir().mkpath(folder));
            // The link's target lies in a folder that does not exist, so opening the data-link
            // path for writing fails although the data folder itself is writable.
            QVERIFY(QFile::link(home.path() + "/nowhere/link.udl", udl));
            break;
        case Interrupted: {
            // What a run stopped while it built the database leaves: the data folder with its data-link
            // file and a half-built SQLite file, or an empty server database.
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(WriteDataLinkFile(udl, expected));
            if (pg) {
                serverExec("CREATE DATABASE " + pgDatabase + kUtf8Database);
            } else {
                QFile partial(folder + "tolvane.db.partial");
                QVERIFY(partial.open(QIODevice::WriteOnly));
                // The length is given because the text contains a zero byte, where a plain string
                // write would stop. It is 15 characters, the zero byte and 12 more, 28 in all.
                partial.write("SQLite format 3\0 half a page", 28);
            }
            break;
        }
        case Joining: {
            const TDesk first{firstDeskHome.path() + "/config", firstDeskHome.path() + "/data"};
            const TRun made = run(first, {"--admin-password-stdin"}, "First-Desk-2026\n");
            QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
            firstDeskKey = first.DataFolder() + "TolvaneCardKey.key";
            // Taken after the first desk is finished and before the second joins, so any
            // difference later comes from the joining.
            sharedFingerprint = databaseFingerprint(first.DataFolder() + "TolvaneUDLDatalink.udl");
            // Replaces the arguments instead of adding to them, since a joining desk sets no
            // administrator password.
            args = QStringList{"--join", "--card-key-file", firstDeskKey};
            break;
        }
        case Plain:
            break;
        }

        const bool succeeds = kase == Plain || kase == SharedFolder || kase == Interrupted || kase == Joining;
        const QStringList registryFolder{d.Config + "/OrvellTolvane"};
        // Taken after the preparation, so what the case built is part of the starting state. The
        // data folder and the registry folder are left out, as these are the places where the
        // program may write.
        const auto outside = snapshot(home.path(), QStringList{folder.chopped(1)} + registryFolder);
        const TRun r = run(d, args, "Front-Desk-2026\n", true, password);
        // Compared before the outcome is looked at, so the rule holds for refused runs as well as
        // for successful ones.
        QCOMPARE(snapshot(home.path(), QStringList{folder.chopped(1)} + registryFolder), outside);

        if (!succeeds) {
            QVERIFY2(r.rc != 0, qPrintable(r.out));
            QVERIFY(!r.err.isEmpty());
            QVERIFY(!r.out.contains("set up."));
            QVERIFY(!QFile::exists(key));
            QVERIFY(!QFile::exists(folder + "tolvane.db"));
            QVERIFY(!QFile::exists(folder + "tolvane.db.partial"));
            // isFile() follows links, so this accepts both no file at all and the prepared link
            // that still leads nowhere.
            QVERIFY(!QFileInfo(udl).isFile());
            // When the configuration path is an ordinary file nothing can exist below it, so the
            // check would tell nothing.
            if (kase != ConfigIsAFile)
                QVERIFY(!QFile::exists(registryFolder.front()));
            if (pg)
                QVERIFY(!serverDatabaseExists(pgDatabase));
            return;
        }
        QVERIFY2(r.rc == 0, qPrintable(r.out + r.err));
        QCOMPARE(registryValue(d), folder);
        QCOMPARE(FormatConnectionPairs(ReadDataLinkFile(udl)), FormatConnectionPairs(expected)); // every value, quoted exactly
        QVERIFY(privateFile(udl));
        QVERIFY(privateFile(key));
        if (!pg)
            QVERIFY(privateFile(expected.DataSource));
        QVERIFY(!QFile::exists(folder + "tolvane.db.partial"));
        {
            TADOConnection conn;
            conn.ConnectionString = "File Name=" + udl;
            conn.Open();
            QVERIFY(HasProgramTables(conn));
            TADOQuery q(&conn);
            // A new database already carries the 1.4 update tag, which marks it as not needing the
            // updater.
            QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), kUpdateVersionTag14);
            // The check value kept in the database must be the one computed from this desk's key
            // file, since the two have to belong together.
            QCOMPARE(ReadDatabaseCardKeyCheck(conn), CardKeyCheckValue(ReadCardKeyFile(key)));
        }
        if (kase == SharedFolder)
            QCOMPARE(modeOf(folder), 01777u);
        if (mixedCase)
            QVERIFY(r.out.contains("lower case"));
        if (kase == Joining) {
            QCOMPARE(FileDigest(key), FileDigest(firstDeskKey));
            // The fingerprint includes the password hashes, so this also shows that the password
            // text sent to the joining run was not used.
            QCOMPARE(databaseFingerprint(udl), sharedFingerprint);
        } else {
            QVERIFY(VerifyPassword(storedHashAt(udl), "Front-Desk-2026"));
        }
    }

    // A desk joins only with the key the database was set up with, and only from a file its owner alone reads.
    void joinRefusesAKeyThatIsNotTheDatabases_data()
    {
        QTest::addColumn<bool>("sameKey");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("refusal");
        // The two rows differ from a valid join in one point each: here a wrong key with a correct
        // mode, below the right key with a mode that lets others read it.
        QTest::newRow("another desk's key") << false << 0600 << "is not the key of";
        QTest::newRow("the key, readable by others") << true << 0644 << "its mode is 0644";
    }
    void joinRefusesAKeyThatIsNotTheDatabases()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("a desk joins a server database");
        QFETCH(bool, sameKey);
        QFETCH(int, mode);
        QFETCH(QString, refusal);
        const TRun made = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        const QString fingerprint = databaseFingerprint(udl);
        QTemporaryDir other;
        const QString copy = other.path() + "/copied.key";
        QVERIFY(WriteCardKeyFile(copy, sameKey ? ReadCardKeyFile(dataFolder() + "TolvaneCardKey.key") : GenerateCardKey()));
        // The mode is set after the key is written, so it does not depend on the mode the writing
        // function gives the file.
        QVERIFY(::chmod(QFile::encodeName(copy).constData(), mode_t(mode)) == 0);
        const TDesk second{other.path() + "/config", other.path() + "/data"};
        const TRun join = run(second, {"--join", "--card-key-file", copy});
        QVERIFY(join.rc != 0);
        // The message must name the copied file as well as the reason, so that the user knows
        // which file to deal with.
        QVERIFY2(join.err.contains(refusal) && join.err.contains(copy), qPrintable(join.err));
        // The refusal has to come before anything is made for the second desk, whether its data
        // folder or its registry value.
        QVERIFY(!QFile::exists(second.DataFolder()));
        QVERIFY(registryValue(second).isEmpty());
        QCOMPARE(databaseFingerprint(udl), fingerprint);
    }

    // Run again on a desk whose key file others can read, the set-up refuses with the one fix for it.
    void aSecondRunGivesOneFixForAKeyOthersCanRead()
    {
        const TRun made = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
        const QString key = dataFolder() + "TolvaneCardKey.key";
        QVERIFY(::chmod(QFile::encodeName(key).constData(), 0644) == 0);
        const TRun again = setup({});
        QVERIFY(again.rc != 0);
        QVERIFY2(again.err.contains(key) && again.err.contains("its mode is 0644"), qPrintable(again.err));
        // One chmod instruction exactly: repeated or competing advice would leave the user unsure
        // what to do.
        QCOMPARE(again.err.count("chmod 600"), 1);
        QVERIFY2(!again.err.contains("copy it from the first desk"), qPrintable(again.err));
    }

    // Another program's SQLite file where the database belongs is refused and left byte for byte.
    void anotherProgramsFileIsLeftAsItWas()
    {
        if (TestBackend::IsPostgres())
            QSKIP("an SQLite file");
        QVERIFY(QDir().mkpath(dataFolder()));
        const QString file = dataFolder() + "tolvane.db";
        {
            // A named connection stays apart from the others in this process. The handle and the
            // query must go out of scope before removeDatabase below, as Qt requires that no
            // object still uses the connection.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "another program");
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("CREATE TABLE notes (id INTEGER)"));
            QVERIFY(q.exec("INSERT INTO notes VALUES (1)"));
        }
        QSqlDatabase::removeDatabase("another program");
        // The digest is taken once the connection is closed, when the file has its final contents.
        const QByteArray before = FileDigest(file);
        const TRun r = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY(r.rc != 0);
        QVERIFY2(r.err.contains(file) && r.err.contains("is not a Tolvane database"), qPrintable(r.err));
        QCOMPARE(FileDigest(file), before);
        // A -wal file beside the database would be the trace of its having been opened in
        // write-ahead mode.
        QVERIFY(!QFile::exists(file + "-wal"));
        QVERIFY(!QFile::exists(dataFolder() + "TolvaneCardKey.key"));
    }

    void refusesAServerDatabaseThatIsNotUtf8()
    {
        if (!TestBackend::IsPostgres())
            QSKIP("server option only");
        // template0 is needed because PostgreSQL refuses an encoding that differs from another
        // template's, and the C locale goes with any encoding.
        serverExec("CREATE DATABASE " + pgDatabase + " TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'");
        const TRun r = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY(r.rc != 0);
        QVERIFY2(r.err.contains("UTF-8") && r.err.contains("LATIN1"), qPrintable(r.err));
        QVERIFY(!QFile::exists(dataFolder()));
        TADOConnection conn;
        // The refused run leaves no data-link file to connect through, so the connection is put
        // together from the test server's values.
        conn.ConnectionString = FormatConnectionPairs(serverLink()) + ";Initial Catalog=" + pgDatabase;
        conn.Open();
        QVERIFY(!HasProgramTables(conn));
    }

    void refusesArgumentsBeforeWriting_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mustSay");
        QTest::addColumn<QByteArray>("keyFile"); // written to key.txt when not null
        QTest::newRow("port not a number") << QStringList{"--pg-host", "db.example", "--pg-port", "54x"} << "54x" << QByteArray();
        QTest::newRow("port out of range") << QStringList{"--pg-host", "db.example", "--pg-port", "65536"} << "65536" << QByteArray();
        // The login has 51 letters, and the message must give that number.
        QTest::newRow("login longer than its column") << QStringList{"--admin-user", QString(51, 'a')} << "51" << QByteArray();
        QTest::newRow("unknown option") << QStringList{"--pg-hots", "db.example"} << "pg-hots" << QByteArray();
        QTest::newRow("extra argument") << QStringList{"db.example"} << "db.example" << QByteArray();
        QTest::newRow("server option without server") << QStringList{"--pg-database", "tolvane"} << "--pg-host" << QByteArray();
        QTest::newRow("database name not plain") << QStringList{"--pg-host", "db.example", "--pg-database", "9lives"} << "9lives" << QByteArray();
        QTest::newRow("join without card key") << QStringList{"--join", "--pg-host", "db.example"} << "--card-key-file" << QByteArray();
        // %key stands for the path of the key file. The 62 letters are all valid hex digits, so
        // the length is the one thing wrong: 31 bytes where a key has 32.
        QTest::newRow("join with a short card key") << QStringList{"--join", "--pg-host", "db.example", "--card-key-file", "%key"}
                                                    << "64" << QByteArray(62, 'a');
        // This key has its full 64 digits, so the missing --join is the one reason to refuse.
        QTest::newRow("card key without join") << QStringList{"--card-key-file", "%key"} << "--join" << QByteArray(64, 'a');
        QTest::newRow("unknown schema version") << QStringList{"--schema-version", "1.2"} << "1.2" << QByteArray();
        QTest::newRow("reset with a schema version") << QStringList{"--reset-admin-password", "--schema-version", "1.3"} << "--schema-version"
                                                     << QByteArray();
    }
    void refusesArgumentsBeforeWriting()
    {
        if (TestBackend::IsPostgres())
            QSKIP("no database is reached");
        QFETCH(QStringList, args);
        QFETCH(QString, mustSay);
        QFETCH(QByteArray, keyFile);
        const QString keyPath = home.path() + "/key.txt";
        // A null key means the row needs no file. It is written before the snapshot, so it belongs
        // to the state that must stay as it is.
        if (!keyFile.isNull()) {
            QFile f(keyPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(keyFile + '\n');
        }
        args.replaceInStrings("%key", keyPath);
        const auto before = snapshot(home.path(), {});
        // The rows bring their own server options, so run() is told not to add any.
        const TRun r = run(desk(), args, "Long-enough-1\n", false);
        QVERIFY(r.rc != 0);
        QVERIFY2(r.err.contains(mustSay), qPrintable(r.err));
        // Nothing is skipped in these snapshots, so even an empty configuration or data folder
        // would count as a change.
        QCOMPARE(snapshot(home.path(), {}), before);
    }

    // A rerun reports what it finds: a working set-up, a database that has gone, a server request on an
    // SQLite desk, another desk's shared database.
    void rerunSaysWhatIsSetUpAndWhatToDo()
    {
        const TRun made = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";

        if (TestBackend::IsPostgres()) {
            // a second desk without --join is told how to join and never to remove anything
            QTemporaryDir other;
            const TDesk second{other.path() + "/config", other.path() + "/data"};
            const QString fingerprint = databaseFingerprint(udl);
            // The second desk has a folder of its own but names the same server database, so it
            // meets tables that another desk set up.
            const TRun again = run(second, {"--admin-password-stdin"}, "Second-Desk-2026\n");
            QVERIFY(again.rc != 0);
            QVERIFY2(again.err.contains("--join") && again.err.contains("--card-key-file"), qPrintable(again.err));
            QVERIFY(!again.err.contains("remove", Qt::CaseInsensitive) && !again.err.contains("delete", Qt::CaseInsensitive));
            QVERIFY(!QFile::exists(second.DataFolder()));
            QCOMPARE(databaseFingerprint(udl), fingerprint);
            // The database is taken away behind the desk's back while its data-link file stays, as
            // the other branch does by removing the SQLite file.
            serverExec("DROP DATABASE " + pgDatabase + " WITH (FORCE)");
        } else {
            const TRun server = run(desk(), {"--pg-host", "db.example"}, QString(), false);
            QVERIFY(server.rc != 0);
            QVERIFY2(server.err.contains("SQLite") && server.err.contains(udl) && server.err.contains("move"), qPrintable(server.err));
            QVERIFY(QFile::remove(dataFolder() + "tolvane.db"));
        }
        const TRun gone = setup({});
        QVERIFY(gone.rc != 0);
        QVERIFY(!gone.out.contains("nothing changed"));
        // The message must name what is missing, the server database or the file, and the run must
        // not pass as a working set-up.
        QVERIFY2(gone.err.contains(TestBackend::IsPostgres() ? pgDatabase : dataFolder() + "tolvane.db"), qPrintable(gone.err));
    }

    void resetTouchesOnlyAnAdministrator()
    {
        const TRun made = setup({"--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        {
            TADOConnection conn;
            conn.ConnectionString = "File Name=" + udl;
            conn.Open();
            // The clerk gets a login but no row in the group table, so the account exists without
            // being an administrator.
            conn.Execute("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, Enabled) "
                         "VALUES ('Clerk', 'Clerk', 'x', 0, 1)");
        }
        const QString before = databaseFingerprint(udl);
        // One login that exists without the group and one that does not exist: both must be
        // refused, with every stored hash unchanged.
        for (const char* login : {"Clerk", "Nobody"}) {
            const TRun r = setup({"--reset-admin-password", "--admin-user", login, "--admin-password-stdin"}, "Takeover-2026\n");
            QVERIFY(r.rc != 0);
            QVERIFY2(r.err.contains("Administrators"), qPrintable(r.err));
            QCOMPARE(databaseFingerprint(udl), before);
        }
        // The login is typed in capitals while the stored one is "Admin", so the reset has to
        // match without regard to case. The lookup below uses the stored spelling.
        const TRun reset = setup({"--reset-admin-password", "--admin-user", "ADMIN", "--admin-password-stdin"}, "Night-Audit-77\n");
        QVERIFY2(reset.rc == 0, qPrintable(reset.out + reset.err));
        QVERIFY(VerifyPassword(storedHash("Admin"), "Night-Audit-77"));
    }

    // A version 1.3 database, as an older installation left it, for the updater to bring to 1.4.
    void buildsAVersion13Database()
    {
        const TRun made = setup({"--schema-version", "1.3", "--admin-password-stdin"}, "Front-Desk-2026\n");
        QVERIFY2(made.rc == 0, qPrintable(made.out + made.err));
        const QString udl = dataFolder() + "TolvaneUDLDatalink.udl";
        {
            TADOConnection conn;
            conn.ConnectionString = "File Name=" + udl;
            conn.Open();
            TADOQuery q(&conn);
            QVERIFY(HasProgramTables(conn));
            // This table comes with the 1.4 update, as the end of the case shows, so its absence
            // together with the empty tag identifies a 1.3 database.
            QVERIFY(!ReadCatalogue(conn).contains("tl_freepos"));
            QCOMPARE(FindUpdateTag(conn, q, kUpdateVersionTag14), QString());
        }
        QVERIFY(VerifyPassword(storedHash(), "Front-Desk-2026"));
        // An older but working database is not an error: the rerun ends with 0 and names the
        // updater to use.
        const TRun again = setup({});
        QCOMPARE(again.rc, 0);
        QVERIFY2(again.out.contains("version 1.3") && again.out.contains("TolvaneUpdater14"), qPrintable(again.out));
        if (TestBackend::IsPostgres()) {
            QTemporaryDir other;
            QFile key(dataFolder() + "TolvaneCardKey.key");
            // The key is the first desk's own file, so the version is what stands in the way of
            // joining.
            const TRun join = run({other.path() + "/config", other.path() + "/data"}, {"--join", "--card-key-file", key.fileName()});
            QVERIFY(join.rc != 0);
            QVERIFY2(join.err.contains("1.3"), qPrintable(join.err));
        }
        TADOConnection conn;
        conn.ConnectionString = "File Name=" + udl;
        conn.Open();
        TADOQuery q(&conn);
        // The update runs in the test process on the database the program built, which shows that
        // such a database is a valid starting point for it.
        ApplyUpdate14(conn, q);
        QVERIFY(ReadCatalogue(conn).contains("tl_freepos"));
    }
};

// This main creates a QCoreApplication and needs no display. The .moc include below is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
