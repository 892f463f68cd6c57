// Leaves on a machine what the program needs before its first start: the data folder, the registry
// value, the data-link file, the database at 1.3 with its first contents, the 1.4 update, the first
// administrator and the card-data key. It never replaces anything that exists.
#include "Connection.h"
#include "ConnectDatabase.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Registry.h"
#include "Schema.h"
#include "Update14.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

namespace {

const QString kDatabaseFileName = QStringLiteral("tolvane.db");
const QString kCardKeyFileName = QStringLiteral("TolvaneCardKey.key");
const QString kAdminGroup = QStringLiteral("Administrators");

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

struct TOptions {
    QString dataDir;
    bool server = false;
    TDataLink link;
    QString adminUser;
    QString adminPassword;
    bool passwordGiven = false;
    bool reset = false;
};

QString withSeparator(QString folder)
{
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    return folder.endsWith('/') ? folder : folder + '/';
}

QString connectionPairs(const TDataLink& link)
{
    QString pairs = QStringLiteral("Provider=%1;Data Source=%2").arg(link.Provider, link.DataSource);
    if (link.Provider == QLatin1String("PostgreSQL")) {
        pairs += QStringLiteral(";Port=%1;Initial Catalog=%2;User ID=%3").arg(link.Port).arg(link.InitialCatalog, link.UserId);
        if (!link.Password.isEmpty())
            pairs += QStringLiteral(";Password='%1'").arg(link.Password);
    }
    return pairs;
}

// Creates the administrator, or gives an existing one the new password and enables it.
void ensureAdministrator(TADOConnection& conn, const QString& user, const QString& password)
{
    const QString hash = HashPassword(password);
    conn.BeginTrans();
    try {
        TADOQuery q(&conn);
        q.SetSQL(QStringLiteral("UPDATE QN_SECURITY_USER SET Pasword = :PPasword, Enabled = 1 WHERE LoginName = :PLoginName"));
        q.Parameters.ParamByName(QStringLiteral("PPasword")).Value = hash;
        q.Parameters.ParamByName(QStringLiteral("PLoginName")).Value = user;
        q.ExecSQL();
        if (q.RowsAffected() <= 0) {
            const QDateTime now = QDateTime::currentDateTime();
            q.SetSQL(QStringLiteral(
                "INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, CreatedDate, CreatedTime, Enabled) "
                "VALUES (:PLoginName, :PFullName, :PPasword, 0, :PCreatedDate, :PCreatedTime, 1)"));
            q.Parameters.ParamByName(QStringLiteral("PLoginName")).Value = user;
            q.Parameters.ParamByName(QStringLiteral("PFullName")).Value = QStringLiteral("Administrator");
            q.Parameters.ParamByName(QStringLiteral("PPasword")).Value = hash;
            q.Parameters.ParamByName(QStringLiteral("PCreatedDate")).Value = now.date();
            q.Parameters.ParamByName(QStringLiteral("PCreatedTime")).Value = now.time();
            q.ExecSQL();
        }
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM QN_SECURITY_GROUPMEMBERS WHERE GroupName = :PGroupName AND UserName = :PUserName"));
        q.Parameters.ParamByName(QStringLiteral("PGroupName")).Value = kAdminGroup;
        q.Parameters.ParamByName(QStringLiteral("PUserName")).Value = user;
        q.Open();
        const bool member = q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
        q.Close();
        if (!member) {
            q.SetSQL(QStringLiteral("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroupName, :PUserName)"));
            q.Parameters.ParamByName(QStringLiteral("PGroupName")).Value = kAdminGroup;
            q.Parameters.ParamByName(QStringLiteral("PUserName")).Value = user;
            q.ExecSQL();
        }
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

void announcePassword(const TOptions& o)
{
    if (o.passwordGiven) {
        out() << "Administrator login: " << o.adminUser << " (password as given)\n";
    } else {
        out() << "Administrator login: " << o.adminUser << "\n"
              << "Administrator password: " << o.adminPassword << "\n"
              << "The password is shown only this once; keep it safe or reset it with --reset-admin-password.\n";
    }
}

// Server databases: opens the named database, creating it when the server says it does not exist.
bool openServerDatabase(TADOConnection& conn, const TDataLink& link)
{
    conn.ConnectionString = connectionPairs(link);
    try {
        conn.Open();
        return false;
    } catch (const EDatabaseError& e) {
        if (!e.Message.contains(QLatin1String("does not exist")))
            throw;
    }
    TDataLink admin = link;
    admin.InitialCatalog = QStringLiteral("postgres");
    TADOConnection maint;
    maint.ConnectionString = connectionPairs(admin);
    maint.Open();
    maint.Execute(QStringLiteral("CREATE DATABASE ") + link.InitialCatalog); // name checked by the caller
    maint.Close();
    conn.Open();
    return true;
}

int provision(TOptions& o)
{
    const QString registryValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
    const QString defaultDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrvellTolvane");
    const QString folder = withSeparator(!o.dataDir.isEmpty() ? o.dataDir
                                         : !registryValue.isEmpty() ? ExtractFilePath(registryValue) : defaultDir);
    const QString udlFile = folder + kUdlFileName;
    const QString keyFile = folder + kCardKeyFileName;
    if (!o.server)
        o.link.DataSource = folder + kDatabaseFileName;

    QStringList existing;
    if (!registryValue.isEmpty())
        existing << QStringLiteral("the registry value %1 = %2 (in %3)").arg(kTolvaneUdlValue, registryValue, CurrentUserKeyFile(kTolvaneRegistryKey));
    if (QFileInfo::exists(udlFile))
        existing << QStringLiteral("the data-link file %1").arg(udlFile);
    if (QFileInfo::exists(keyFile))
        existing << QStringLiteral("the card-data key %1").arg(keyFile);
    if (!o.server && QFileInfo::exists(o.link.DataSource))
        existing << QStringLiteral("the database file %1").arg(o.link.DataSource);
    if (o.server) {
        TADOConnection probe;
        probe.ConnectionString = connectionPairs(o.link);
        try {
            probe.Open();
            if (HasProgramTables(probe))
                existing << QStringLiteral("the database %1 on %2 with the program's tables").arg(o.link.InitialCatalog, o.link.DataSource);
        } catch (const EDatabaseError&) {
            // a missing database is created below; other errors show when it is opened
        }
    }
    if (!existing.isEmpty()) {
        out() << "Tolvane is already set up here; nothing changed. Found:\n";
        for (const QString& e : existing)
            out() << "  " << e << "\n";
        const bool complete = !registryValue.isEmpty() && QFileInfo::exists(ExtractFilePath(registryValue) + kUdlFileName);
        if (!complete)
            err() << "The set-up is incomplete: remove what is listed above (after a backup) and run again.\n";
        return complete ? 0 : 1;
    }

    if (!QDir().mkpath(folder)) {
        err() << "Cannot create the data folder " << folder << "\n";
        return 2;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    if (!o.passwordGiven)
        o.adminPassword = GeneratePassword();

    bool created = false;
    try {
        TADOConnection conn;
        if (o.server) {
            created = openServerDatabase(conn, o.link);
        } else {
            conn.CreateDatabaseFile = true;
            conn.ConnectionString = connectionPairs(o.link);
            conn.Open();
            created = true;
            QFile::setPermissions(o.link.DataSource, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        CreateBaseSchema(conn);
        TADOQuery update(&conn);
        ApplyUpdate14(conn, update);
        ensureAdministrator(conn, o.adminUser, o.adminPassword);
        conn.Close();
    } catch (const EDatabaseError& e) {
        err() << "The database could not be created: " << e.Message << "\n";
        if (!o.server && created) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(o.link.DataSource + QLatin1String(suffix));
        }
        return 2;
    }

    QString error;
    if (!WriteCardKeyFile(keyFile, GenerateCardKey(), &error)) {
        err() << "Cannot write the card-data key " << keyFile << ": " << error << "\n";
        return 2;
    }
    if (!WriteDataLinkFile(udlFile, o.link, &error)) {
        err() << "Cannot write the data-link file " << udlFile << ": " << error << "\n";
        return 2;
    }
    WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder);

    out() << "Tolvane is set up.\n"
          << "  data folder: " << folder << "\n"
          << "  data-link file: " << udlFile << "\n"
          << "  database: " << (o.server ? o.link.InitialCatalog + QStringLiteral(" on ") + o.link.DataSource : o.link.DataSource)
          << " (version 1.4)\n"
          << "  registry value: " << kTolvaneUdlValue << " in " << CurrentUserKeyFile(kTolvaneRegistryKey) << "\n";
    announcePassword(o);
    return 0;
}

int resetAdministrator(TOptions& o)
{
    const QString registryValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
    if (registryValue.isEmpty()) {
        err() << "Tolvane is not set up for this user: the registry value " << kTolvaneUdlValue << " is missing.\n";
        return 1;
    }
    const QString udlFile = ExtractFilePath(registryValue) + kUdlFileName;
    if (!QFileInfo::exists(udlFile)) {
        err() << "The data-link file " << udlFile << " is missing.\n";
        return 1;
    }
    if (!o.passwordGiven)
        o.adminPassword = GeneratePassword();
    try {
        TADOConnection conn;
        conn.ConnectionString = QStringLiteral("File Name=") + udlFile;
        conn.Open();
        ensureAdministrator(conn, o.adminUser, o.adminPassword);
    } catch (const EDatabaseError& e) {
        err() << "The password could not be reset: " << e.Message << "\n";
        return 2;
    }
    out() << "The administrator's password is reset and the login enabled.\n";
    announcePassword(o);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TolvaneSetup"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Sets up Tolvane for this user: data folder, registry value, data-link file, database (SQLite unless a "
        "server is named), 1.4 update, first administrator and card-data key. Existing files and databases are never replaced."));
    p.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Data folder (default: the user's data location)."), QStringLiteral("folder"));
    const QCommandLineOption pgHost(QStringLiteral("pg-host"), QStringLiteral("PostgreSQL server host: use a server instead of SQLite."), QStringLiteral("host"));
    const QCommandLineOption pgPort(QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port (default 5432)."), QStringLiteral("port"), QStringLiteral("5432"));
    const QCommandLineOption pgDb(QStringLiteral("pg-database"), QStringLiteral("PostgreSQL database (default tolvane); created when missing."), QStringLiteral("name"), QStringLiteral("tolvane"));
    const QCommandLineOption pgUser(QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user; the password comes from TOLVANE_PG_PASSWORD."), QStringLiteral("user"), QStringLiteral("tolvane"));
    const QCommandLineOption admin(QStringLiteral("admin-user"), QStringLiteral("Administrator login name (default Admin)."), QStringLiteral("name"), QStringLiteral("Admin"));
    const QCommandLineOption adminPw(QStringLiteral("admin-password"), QStringLiteral("Administrator password (visible to other users of this machine; prefer --admin-password-stdin)."), QStringLiteral("password"));
    const QCommandLineOption adminPwStdin(QStringLiteral("admin-password-stdin"), QStringLiteral("Read the administrator password from the first line of standard input."));
    const QCommandLineOption reset(QStringLiteral("reset-admin-password"), QStringLiteral("Set a new password for the administrator of the existing database (and enable the login)."));
    p.addOptions({dataDir, pgHost, pgPort, pgDb, pgUser, admin, adminPw, adminPwStdin, reset});
    p.process(app);

    TOptions o;
    o.dataDir = p.value(dataDir);
    o.reset = p.isSet(reset);
    o.adminUser = p.value(admin).trimmed();
    if (p.isSet(pgHost)) {
        o.server = true;
        o.link.Provider = QStringLiteral("PostgreSQL");
        o.link.DataSource = p.value(pgHost);
        o.link.Port = p.value(pgPort).toInt();
        o.link.InitialCatalog = p.value(pgDb);
        o.link.UserId = p.value(pgUser);
        o.link.Password = qEnvironmentVariable("TOLVANE_PG_PASSWORD");
        // The name goes into CREATE DATABASE, so only a plain identifier is accepted.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
        if (!plainName.match(o.link.InitialCatalog).hasMatch()) {
            err() << "The database name must be letters, digits and underscores, starting with a letter.\n";
            return 1;
        }
    } else {
        o.link.Provider = QStringLiteral("SQLite");
    }
    if (p.isSet(adminPwStdin)) {
        QTextStream in(stdin);
        o.adminPassword = in.readLine();
        o.passwordGiven = true;
    } else if (p.isSet(adminPw)) {
        o.adminPassword = p.value(adminPw);
        o.passwordGiven = true;
    }
    if (o.passwordGiven && o.adminPassword.size() < 8) {
        err() << "The administrator password must have at least 8 characters.\n";
        return 1;
    }
    if (o.adminUser.isEmpty()) {
        err() << "The administrator login name must not be empty.\n";
        return 1;
    }
    const int rc = o.reset ? resetAdministrator(o) : provision(o);
    out().flush();
    err().flush();
    return rc;
}
