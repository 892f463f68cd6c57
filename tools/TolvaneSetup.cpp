// Leaves on a machine what the program needs before its first start: the data folder, the registry
// value, the data-link file, the database with its first contents and the first administrator, and
// the card-data key. A further desk joins a server database that exists. It never replaces anything
// that exists, checks every step, and takes back what a failed run made.
#include "CardCipher.h"
#include "CardKeyCheck.h"
#include "MailSettings.h"
#include "Connection.h"
#include "ConnectDatabase.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DatabaseVersion.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Registry.h"
#include "Schema.h"
#include "Transaction.h"
#include "Update14.h"
#ifdef QN_SETUP_TEST_BUILD
#include "TestPasswords.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>
#include <optional>

namespace {

// The stored form of the administrator's password. Only the test suite's own build of this program
// hashes at libsodium's minimum cost, and only when asked to: the installed program has no such path.
QString adminPasswordHash(const QString& password)
{
#ifdef QN_SETUP_TEST_BUILD
    // The variable counts as set even when its value is empty. Without it the test build goes on
    // to the same HashPassword call as the installed program.
    if (qEnvironmentVariableIsSet("QN_TEST_MIN_HASH_COST"))
        return FixturePasswordHash(password);
#endif
    return HashPassword(password);
}

const QString kDatabaseFileName = QStringLiteral("tolvane.db");
// An SQLite database is built under this name and renamed when complete; a file of this name is
// what an interrupted run left.
const QString kPartialSuffix = QStringLiteral(".partial");
// insertAdministrator stores this text and resetAdministrator searches for the same text, so
// changing it would leave the administrators of existing databases out of reach of
// --reset-admin-password.
const QString kAdminGroup = QStringLiteral("Administrators");
// Connected to when the target database may not exist yet, or has to be dropped: PostgreSQL cannot
// drop the database a connection is using, so CREATE and DROP DATABASE both go through this one.
const QString kMaintenanceDatabase = QStringLiteral("postgres");
const QString kFallbackLocale = QStringLiteral("C.UTF-8");
constexpr int kLoginNameWidth = 50; // QN_SECURITY_USER.LoginName

// The stream is built on first use and buffers what it is given, as err() does. Text shows up when
// main flushes, so a new way out of main has to flush both streams as well.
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

// readOptions picks the mode. Provision and Join both run through provision(), which branches on
// Join where a shared database must already exist; Reset has its own function.
enum class TMode { Provision, Join, Reset };

// Filled by readOptions and then completed by the function that runs: provision sets the SQLite
// path and a generated password, resetAdministrator replaces the login with its stored spelling.
// That is why both take it by non-const reference.
struct TOptions {
    TMode mode = TMode::Provision;
    QString dataDir;
    bool server = false;
    // For SQLite, DataSource stays empty until provision knows the data folder; for a server it
    // holds the host name from the start.
    TDataLink link;
    QString adminUser;
    QString adminPassword;
    // Tells a password chosen by the user from a generated one. It decides whether
    // GeneratePassword is called and whether announcePassword prints the password.
    bool passwordGiven = false;
    QString cardKeyFile;
    bool version13 = false; // build the database at 1.3, without the 1.4 update
};

// Gives the absolute, cleaned form of a folder, so that file names can be appended directly:
// "data/../x" below /home/u becomes "/home/u/x/". The root comes out of cleanPath as "/" already
// and gets no second separator.
QString withSeparator(QString folder)
{
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    return folder.endsWith('/') ? folder : folder + '/';
}

// Compares the cleaned text and does not ask the file system: "/a/./b" equals "/a/b/", while a
// symbolic link and its target count as two folders.
bool sameFolder(const QString& a, const QString& b)
{
    return withSeparator(a) == withSeparator(b);
}

QString describe(const TDataLink& link)
{
    if (link.Provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the database %1 on %2").arg(link.InitialCatalog, link.DataSource);
    return QStringLiteral("the SQLite database %1").arg(link.DataSource);
}

// The same, to begin a sentence.
QString Describe(const TDataLink& link)
{
    // describe() returns a non-empty text in both of its branches, so there is a first character
    // to raise.
    QString text = describe(link);
    text[0] = text[0].toUpper();
    return text;
}

bool isServer(const TDataLink& link)
{
    return link.Provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

bool sameServerDatabase(const TDataLink& a, const TDataLink& b)
{
    return isServer(a) && isServer(b) && a.DataSource == b.DataSource && a.Port == b.Port && a.InitialCatalog == b.InitialCatalog
           && a.UserId == b.UserId;
}

// Looks for the encoding anywhere in the name, in either spelling: "en_US.UTF-8" and "de_DE.utf8"
// match, "C" and an empty name do not.
bool isUtf8Locale(const QString& locale)
{
    static const QRegularExpression utf8(QStringLiteral("utf-?8"), QRegularExpression::CaseInsensitiveOption);
    return utf8.match(locale).hasMatch();
}

// Doubles each quote inside the text, so O'Neil becomes 'O''Neil'. Needed for CREATE DATABASE, a
// statement that takes no bound parameters.
QString sqlLiteral(QString text)
{
    return '\'' + text.replace('\'', QLatin1String("''")) + '\'';
}

// Why the registry value could not be stored, found before anything is written; empty when it can.
QString registryWriteProblem()
{
    const QString file = CurrentUserKeyFile(kTolvaneRegistryKey);
    if (file.isEmpty())
        return {}; // the real registry
    // The key file may be there already or still have to be made. An existing one must be writable
    // together with its folder.
    const QFileInfo info(file);
    if (info.exists())
        return info.isWritable() && QFileInfo(info.absolutePath()).isWritable() ? QString()
                                                                                  : QStringLiteral("%1 cannot be written").arg(file);
    // Climbs to the nearest ancestor that exists, because that is where the missing folders would
    // have to be created. If /home/u exists and /home/u/a/b does not, the checks below look at
    // /home/u. The root ends the loop at the latest.
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder))
        folder = QFileInfo(folder).absolutePath();
    const QFileInfo parent(folder);
    if (!parent.isDir())
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (!parent.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(folder);
    return {};
}

// What this run has made so far: removed again unless the run completes.
class TUndo final {
public:
    TUndo() = default;
    // A copy would hold the same lists and roll the same files back a second time, possibly after
    // the run had succeeded.
    TUndo(const TUndo&) = delete;
    TUndo& operator=(const TUndo&) = delete;
    // Doing the work in the destructor covers both the early returns and the exceptions in
    // provision. Whatever was recorded goes, unless Done() was called first.
    ~TUndo()
    {
        if (!done_)
            rollBack();
    }

    // A path may be recorded before the file exists, as provision does for the -wal and -shm
    // names: removing a file that is not there does nothing. Files that were found and kept must
    // not be recorded, or a failed run would delete them.
    void File(const QString& path) { files_ << path; }
    // Takes a path out of the roll-back, either because the file now has another name or because
    // it must outlive a failure.
    void Forget(const QString& path) { files_.removeAll(path); }
    void Folder(const QString& path) { folders_ << path; }
    // Holds one database; a second call would replace the first. The link must be the one to the
    // maintenance database, since the drop cannot run over a connection to the database being
    // dropped.
    void ServerDatabase(const TDataLink& maintenance, const QString& name)
    {
        maintenance_ = maintenance;
        database_ = name;
    }
    void Done() { done_ = true; }

private:
    // Files go first and folders last, because rmdir takes only empty folders. Both lists run
    // backwards, so a folder recorded after its parent is removed before it: for /a and /a/b,
    // first /a/b, then /a.
    void rollBack()
    {
        for (auto f = files_.crbegin(); f != files_.crend(); ++f)
            QFile::remove(*f);
        if (!database_.isEmpty()) {
            // This runs inside a destructor, where an exception that escaped would end the
            // program. A failed drop is therefore reported by name, and the folders are still
            // cleaned up.
            try {
                TADOConnection maint;
                maint.ConnectionString = FormatConnectionPairs(maintenance_);
                maint.Open();
                maint.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + database_); // a checked plain name
            } catch (const EDatabaseError& e) {
                err() << "The database " << database_ << " made by this run could not be removed: " << e.Message << "\n";
            }
        }
        for (auto d = folders_.crbegin(); d != folders_.crend(); ++d)
            QDir().rmdir(*d); // only when empty
    }

    QStringList files_;
    QStringList folders_;
    TDataLink maintenance_;
    QString database_;
    bool done_ = false;
};

// Creates folder and the parents it lacks; only the data folder itself is made owner-only.
bool makeFolder(const QString& folder, TUndo& undo, QString* error)
{
    // The missing folders have to be listed before mkpath, since afterwards nothing shows which
    // ones are new. With /home/u present and /home/u/x/y/ wanted, the list becomes /home/u/x,
    // /home/u/x/y: outermost first, as the reversed roll-back expects. cleanPath drops the
    // trailing separator, without which the first step up would yield the same folder again.
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    if (!QFileInfo(folder).exists() && !QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder cannot be created");
        return false;
    }
    for (const QString& f : missing)
        undo.Folder(f);
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("it is not a folder");
        return false;
    }
    // A folder that existed before keeps the permissions its owner gave it. Only one made by this
    // run is closed to others.
    if (!missing.isEmpty())
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// Writes the login and its group membership as two statements without a transaction of its own.
// The caller must hold one, or a failure between the two would leave a login that is no
// administrator.
void insertAdministrator(TADOConnection& conn, const QString& user, const QString& hash)
{
    const QDateTime now = QDateTime::currentDateTime();
    TADOQuery q(&conn);
    q.SetSQL(QStringLiteral(
        "INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, CreatedDate, CreatedTime, Enabled) "
        "VALUES (:PLoginName, :PFullName, :PPasword, 0, :PCreatedDate, :PCreatedTime, 1)"));
    q.Parameters.ParamByName(QStringLiteral("PLoginName")).Value = user;
    q.Parameters.ParamByName(QStringLiteral("PFullName")).Value = QStringLiteral("Administrator");
    q.Parameters.ParamByName(QStringLiteral("PPasword")).Value = hash;
    q.Parameters.ParamByName(QStringLiteral("PCreatedDate")).Value = now.date();
    q.Parameters.ParamByName(QStringLiteral("PCreatedTime")).Value = now.time();
    q.ExecSQL();
    // Membership is tied to the login by its text. resetAdministrator joins UserName to LoginName
    // exactly, so both rows must get the same string.
    q.SetSQL(QStringLiteral("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroupName, :PUserName)"));
    q.Parameters.ParamByName(QStringLiteral("PGroupName")).Value = kAdminGroup;
    q.Parameters.ParamByName(QStringLiteral("PUserName")).Value = user;
    q.ExecSQL();
}

// A missing 1.4 tag is read as 1.3, whatever the database may be. Callers therefore ask
// HasProgramTables first.
QString databaseVersion(TADOConnection& conn)
{
    TADOQuery q(&conn);
    return FindUpdateTag(conn, q, kUpdateVersionTag14).isEmpty() ? QStringLiteral("1.3") : QStringLiteral("1.4");
}

// Called once the change to the database is committed, so that a password is not shown for a run
// that failed. A generated one is printed because the database receives only its hash.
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

// A server database as this run finds it.
struct TServerProbe {
    // Starts as Unreachable, so a probe that gets no connection at all needs no further step to
    // say so. The state decides which of the fields below carry a value.
    enum TState { Missing, Empty, Program, Unreachable } State = Unreachable;
    QString Error;          // Unreachable: why
    QString Encoding;       // Empty, Program
    QString CharacterType;  // Empty, Program
    QString Version;        // Program
    QString CardKeyCheck;   // Program: the check value of its card-data key, empty when it holds none
    QString ServerCollate;  // Missing: the maintenance database's locale, the model for a new one
    QString ServerCtype;
};

// Finds out what the link leads to without changing the server. It first connects to the database
// itself; if that fails, it asks the maintenance database whether the name exists, which separates
// a database still to be created from a server that refuses.
TServerProbe probeServer(const TDataLink& link)
{
    TServerProbe probe;
    TADOConnection conn;
    conn.ConnectionString = FormatConnectionPairs(link);
    try {
        conn.Open();
        TADOQuery q(&conn);
        // Both values are read because a database may store UTF-8 and still have a character type
        // that is not UTF-8; provision checks the two before it uses an empty database.
        q.SetSQL(QStringLiteral("SELECT pg_encoding_to_char(encoding) AS Enc, datctype AS Ctype FROM pg_database WHERE datname = current_database()"));
        q.Open();
        probe.Encoding = q.FieldByName(QStringLiteral("Enc")).AsString();
        probe.CharacterType = q.FieldByName(QStringLiteral("Ctype")).AsString();
        q.Close();
        if (HasProgramTables(conn)) {
            probe.State = TServerProbe::Program;
            probe.Version = databaseVersion(conn);
            probe.CardKeyCheck = ReadDatabaseCardKeyCheck(conn);
        } else {
            probe.State = TServerProbe::Empty;
        }
        return probe;
    } catch (const EDatabaseError& e) {
        // This message is kept even if the second attempt fails too, because it concerns the
        // database the user named.
        probe.Error = e.Message;
    }
    // A refused connection carries no SQLSTATE through libpq, and its text is in the server's language:
    // whether the database exists is asked of the server's catalogue instead.
    try {
        TDataLink admin = link;
        admin.InitialCatalog = kMaintenanceDatabase;
        TADOConnection maint;
        maint.ConnectionString = FormatConnectionPairs(admin);
        maint.Open();
        TADOQuery q(&maint);
        // Gives at most two rows: the named database, if it exists, and the maintenance database.
        // For the name tolvane, the postgres row supplies the locale and a tolvane row means
        // found. If postgres itself was named, the single row counts as found and no locale is
        // taken.
        q.SetSQL(QStringLiteral("SELECT datname, datcollate, datctype FROM pg_database WHERE datname = :PName OR datname = current_database()"));
        q.Parameters.ParamByName(QStringLiteral("PName")).Value = link.InitialCatalog;
        q.Open();
        bool found = false;
        for (; !q.Eof(); q.Next()) {
            if (q.FieldByName(QStringLiteral("datname")).AsString() == link.InitialCatalog) {
                found = true;
            } else {
                probe.ServerCollate = q.FieldByName(QStringLiteral("datcollate")).AsString();
                probe.ServerCtype = q.FieldByName(QStringLiteral("datctype")).AsString();
            }
        }
        // Absence from the catalogue is the only thing concluded here. A database that is listed
        // but refused the connection stays Unreachable, so provision reports the refusal and does
        // not try to create it.
        if (!found)
            probe.State = TServerProbe::Missing;
    } catch (const EDatabaseError&) {
        // the first error says why the database cannot be reached
    }
    return probe;
}

// CREATE DATABASE, UTF-8 from template0: with the server's own locale when that is UTF-8.
void createServerDatabase(const TDataLink& link, const TServerProbe& probe, TUndo& undo)
{
    TDataLink admin = link;
    admin.InitialCatalog = kMaintenanceDatabase;
    // The two locales are taken as a pair or not at all: with character type "en_US.UTF-8" but
    // collation "C", both become C.UTF-8. The UTF8 encoding requested below needs locales that
    // agree with it, and PostgreSQL accepts locales other than the template's only when copying
    // template0.
    const bool serverUtf8 = isUtf8Locale(probe.ServerCtype) && isUtf8Locale(probe.ServerCollate);
    const QString collate = serverUtf8 ? probe.ServerCollate : kFallbackLocale;
    const QString ctype = serverUtf8 ? probe.ServerCtype : kFallbackLocale;
    TADOConnection maint;
    maint.ConnectionString = FormatConnectionPairs(admin);
    maint.Open();
    // The name is a checked plain identifier; the locales come from the server's catalogue.
    QSqlQuery q(maint.Database());
    const QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE %2 LC_CTYPE %3")
                            .arg(link.InitialCatalog, sqlLiteral(collate), sqlLiteral(ctype));
    if (!q.exec(sql)) {
        // 42P04: made by someone else since it was looked up; it is not this run's to take back
        if (q.lastError().nativeErrorCode() == QLatin1String("42P04"))
            throw EDatabaseError(QStringLiteral("The database %1 was created by someone else while this run was starting; run again.")
                                     .arg(link.InitialCatalog));
        throw EDatabaseError(q.lastError().databaseText());
    }
    // Recorded only after CREATE DATABASE succeeded. Recording it earlier could make the roll-back
    // drop a database that somebody else created under this name.
    undo.ServerDatabase(admin, link.InitialCatalog);
}

// Prints the reason and returns the exit code, so callers can write "return fail(...)". 1 is the
// default; callers pass 2 for such things as an unreachable server, an unusable data folder or a
// set-up that broke off.
int fail(const QString& message, int rc = 1)
{
    err() << message << "\n";
    return rc;
}

// The password is left out of the command on purpose of display: the joining desk supplies its own
// through TOLVANE_PG_PASSWORD. Port is passed on its own because the form of arg() with several
// values takes strings only.
QString joinCommand(const TDataLink& link)
{
    return QStringLiteral("TolvaneSetup --join --pg-host %1 --pg-port %2 --pg-database %3 --pg-user %4 "
                          "--card-key-file <a copy of %5 from the first desk's data folder>")
        .arg(link.DataSource).arg(link.Port).arg(link.InitialCatalog, link.UserId, kCardKeyFileName);
}

// Why keyFile cannot serve the database whose card-data key has the check value check; empty when it can
// (or when the database was set up before the value was kept).
QString keyMismatch(const QString& check, const QByteArray& key, const QString& keyFile, const TDataLink& link)
{
    // The key itself is not compared, only the check value derived from it, which is what the
    // database keeps.
    if (check.isEmpty() || check == CardKeyCheckValue(key))
        return {};
    return QStringLiteral("The card-data key %1 is not the key of %2: the other desks could not read the card numbers this desk "
                          "stored. Copy %3 from a desk that works with this database.")
        .arg(keyFile, describe(link), kCardKeyFileName);
}

// The registry value and its data-link file exist: say what is set up, and whether it works.
int reportExisting(const TOptions& o, const QString& registryValue, const QString& udlFile)
{
    // From here on the folder in the registry counts, not --data-dir: the desk's data-link file
    // and key are looked for there.
    const QString folder = ExtractFilePath(registryValue);
    TDataLink have;
    try {
        have = ReadDataLinkFile(udlFile);
    } catch (const EDatabaseError& e) {
        return fail(QStringLiteral("This desk is set up (registry value %1 = %2), but its data-link file cannot be used: %3")
                        .arg(kTolvaneUdlValue, registryValue, e.Message));
    }
    const QString whatToDo = QStringLiteral("To set this desk up anew, move %1 aside and run this command again.").arg(udlFile);
    // Stops instead of reporting success, since the user named a folder that this desk does not
    // use and would otherwise believe it had been set up.
    if (!o.dataDir.isEmpty() && !sameFolder(o.dataDir, folder))
        return fail(QStringLiteral("This desk is already set up with the data folder %1 (%2); the folder %3 was not used. %4")
                        .arg(folder, describe(have), o.dataDir, whatToDo));
    // A request without --pg-host is not refused on a desk that uses a server; it simply gets the
    // report. The SQLite case comes first because its message leaves out the user name, which only
    // a server link has.
    if (o.server && !isServer(have))
        return fail(QStringLiteral("This desk is already set up for %1 (data-link file %2), not for a server database. %3")
                        .arg(describe(have), udlFile, whatToDo));
    if (o.server && !sameServerDatabase(have, o.link))
        return fail(QStringLiteral("This desk is already set up for %1 as %2 (data-link file %3). %4")
                        .arg(describe(have), have.UserId, udlFile, whatToDo));

    QString version;
    QString keyCheck;
    try {
        // Opens the database through the data-link file itself, so the check covers the file on
        // disk and not merely the values read from it above.
        TADOConnection conn;
        conn.ConnectionString = QStringLiteral("File Name=") + udlFile;
        conn.Open();
        if (!HasProgramTables(conn))
            return fail(QStringLiteral("The data-link file %1 names %2, which holds none of Tolvane's tables.").arg(udlFile, describe(have)));
        version = databaseVersion(conn);
        keyCheck = ReadDatabaseCardKeyCheck(conn);
    } catch (const EDatabaseError& e) {
        return fail(QStringLiteral("The data-link file %1 names %2, which cannot be opened: %3\n"
                                   "Restore the database from a backup, or move the data-link file aside and run again to make a new one.")
                        .arg(udlFile, describe(have), e.Message));
    }
    const QString keyFile = folder + kCardKeyFileName;
    QString keyError;
    // An empty result means the key could not be used, and keyError then holds the reason. The
    // same convention holds at each call of ReadCardKeyFile in this program.
    const QByteArray key = ReadCardKeyFile(keyFile, &keyError);
    // A key others can read needs only its mode closed again: its reason says how, and nothing else is offered.
    if (key.isEmpty())
        return fail(keyError == CardKeyModeRefusal(keyFile)
                        ? QStringLiteral("The card-data key %1 cannot be used: %2.").arg(keyFile, keyError)
                        : QStringLiteral("The card-data key %1 cannot be used (%2): copy it from the first desk or from a backup.")
                              .arg(keyFile, keyError));
    if (const QString why = keyMismatch(keyCheck, key, keyFile, have); !why.isEmpty())
        return fail(why);
    // A database made before an index joined the base schema gets it now (a joining desk leaves the
    // shared database to the desk that set it up).
    QStringList added;
    // Reached only after the database, its tables and the key have passed, so a desk with a wrong
    // key changes nothing in the database. In Join mode the list stays empty and the report says
    // that nothing changed.
    if (o.mode == TMode::Provision) {
        try {
            TADOConnection conn;
            conn.ConnectionString = QStringLiteral("File Name=") + udlFile;
            conn.Open();
            added = AddMissingIndexes(conn);
        } catch (const EDatabaseError& e) {
            return fail(QStringLiteral("The indexes %1 lacks could not be added: %2").arg(describe(have), e.Message), 2);
        }
    }

    if (added.isEmpty())
        out() << "Tolvane is already set up here; nothing changed.\n";
    else
        out() << "Tolvane is already set up here; the database got the indexes it lacked (" << added.join(QStringLiteral(", "))
              << "), nothing else changed.\n";
    out()
          << "  registry value: " << kTolvaneUdlValue << " = " << registryValue << " (in " << CurrentUserKeyFile(kTolvaneRegistryKey) << ")\n"
          << "  data-link file: " << udlFile << "\n"
          << "  database: " << describe(have) << " (version " << version << ")\n"
          << "  card-data key: " << keyFile << "\n";
    if (version != QLatin1String("1.4"))
        out() << "TolvaneUpdater14 brings the database to version 1.4.\n";
    return 0;
}

int provision(TOptions& o)
{
    // Everything up to TUndo looks and decides: which of the data-link file, key and database can
    // be kept, and whether the run must be refused. The creating comes after that, in the order
    // folder, database with its files, registry value.
    const QString registryValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
    // A registry value whose data-link file is gone does not count as set up. The run goes on and,
    // unless --data-dir says otherwise, uses the folder the value names.
    if (!registryValue.isEmpty()) {
        const QString udl = ExtractFilePath(registryValue) + kUdlFileName;
        if (QFileInfo::exists(udl))
            return reportExisting(o, registryValue, udl);
    }
    const QString defaultDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrvellTolvane");
    // --data-dir wins over the folder in the registry, and that wins over the default. All three
    // pass through withSeparator, because the file names below are appended without a separator.
    const QString folder = withSeparator(!o.dataDir.isEmpty() ? o.dataDir
                                         : !registryValue.isEmpty() ? ExtractFilePath(registryValue) : defaultDir);
    const QString udlFile = folder + kUdlFileName;
    const QString keyFile = folder + kCardKeyFileName;
    const QString dbFile = folder + kDatabaseFileName;
    const QString partialFile = dbFile + kPartialSuffix;
    // Has to be set before the comparison with an existing data-link file below, which would
    // otherwise compare against an empty SQLite path.
    if (!o.server)
        o.link.DataSource = dbFile;
    const bool join = o.mode == TMode::Join;

    // What an earlier, interrupted run of the same command left is used again; anything else is refused
    // before this run writes anything.
    bool keepUdl = false;
    if (QFileInfo::exists(udlFile)) {
        try {
            // The two links are compared as formatted connection strings, so a difference in any
            // pair makes the file another database's. A file that cannot be read leaves keepUdl
            // false and is refused in the same way.
            keepUdl = FormatConnectionPairs(ReadDataLinkFile(udlFile)) == FormatConnectionPairs(o.link);
        } catch (const EDatabaseError&) {
        }
        if (!keepUdl)
            return fail(QStringLiteral("The data-link file %1 exists and names another database; nothing was written. "
                                       "Use another --data-dir, or move the file aside and run again.").arg(udlFile));
    }
    // The key is settled before the database is looked at, since keyMismatch needs it there. It
    // comes from --card-key-file for a join, else from an existing key file, else it is newly
    // generated.
    QByteArray cardKey;
    QString keyError;
    if (join) {
        cardKey = ReadCardKeyFile(o.cardKeyFile, &keyError);
        if (cardKey.isEmpty())
            return fail(QStringLiteral("The card-data key %1 cannot be used: %2.").arg(o.cardKeyFile, keyError));
    }
    bool keepKey = false;
    if (QFileInfo::exists(keyFile)) {
        const QByteArray existing = ReadCardKeyFile(keyFile, &keyError);
        if (existing.isEmpty())
            return fail(QStringLiteral("The file %1 exists but cannot be used as the card-data key: %2; nothing was written.").arg(keyFile, keyError));
        // A joining desk may find its key file in place from an interrupted run, but only with the
        // same content. Replacing a different key would make card numbers stored under it
        // unreadable.
        if (join && existing != cardKey)
            return fail(QStringLiteral("The card-data key %1 exists and differs from %2; nothing was written.").arg(keyFile, o.cardKeyFile));
        cardKey = existing;
        keepKey = true;
    }
    // Not reached with an empty key when joining, because an unusable --card-key-file was refused
    // above. The new key exists only in memory until writeFiles.
    if (cardKey.isEmpty())
        cardKey = GenerateCardKey();
    // The registry value is written last, so an obstacle there would show up only after the whole
    // database had been built. Looking for it now avoids that work and its roll-back.
    if (const QString why = registryWriteProblem(); !why.isEmpty())
        return fail(QStringLiteral("The registry value %1 cannot be stored: %2. Nothing was written.").arg(kTolvaneUdlValue, why), 2);

    // The database: made (keepDb false) or found complete.
    bool keepDb = false;
    // Holds the version a new database will get. When an existing one is kept, the version found
    // in it takes over, whatever --schema-version asked for.
    QString version = o.version13 ? QStringLiteral("1.3") : QStringLiteral("1.4");
    TServerProbe probe;
    if (o.server) {
        probe = probeServer(o.link);
        switch (probe.State) {
        case TServerProbe::Unreachable:
            return fail(QStringLiteral("The server database cannot be reached: %1\nNothing was written.").arg(probe.Error), 2);
        // For a first desk this is no error: the database is created later, once the data folder
        // exists. A join never creates one.
        case TServerProbe::Missing:
            if (join)
                return fail(QStringLiteral("There is no database %1 on %2 to join. Set it up first with the same command without --join.")
                                .arg(o.link.InitialCatalog, o.link.DataSource));
            break;
        case TServerProbe::Empty:
            if (join)
                return fail(QStringLiteral("%1 holds none of Tolvane's tables. Set it up first with the same command without --join.")
                                .arg(Describe(o.link)));
            // Both must be UTF-8, because the encoding of an existing database cannot be changed
            // afterwards. Encoding UTF8 with character type "C" is refused, with "de_DE.UTF-8" it
            // passes.
            if (probe.Encoding != QLatin1String("UTF8") || !isUtf8Locale(probe.CharacterType))
                return fail(QStringLiteral("%1 is not UTF-8 (encoding %2, character type %3): Tolvane needs a UTF-8 database. "
                                           "Nothing was written; name a new database and the tool creates it.")
                                .arg(Describe(o.link), probe.Encoding, probe.CharacterType));
            break;
        case TServerProbe::Program:
            if (join) {
                if (probe.Version != QLatin1String("1.4"))
                    return fail(QStringLiteral("%1 is at version %2: bring it to 1.4 with TolvaneUpdater14 before a desk joins it.")
                                    .arg(Describe(o.link), probe.Version));
            } else if (!keepUdl || !keepKey) {
                // Without --join, a filled database is accepted only if this folder already holds
                // both the matching data-link file and a key. That is the state a run leaves when
                // it stops between the commit and the registry value; otherwise the tables belong
                // to other desks.
                return fail(QStringLiteral("%1 already holds Tolvane's tables: it is the shared database of the desks set up before. "
                                           "Nothing was written.\nTo set up this desk against it, run:\n  %2")
                                .arg(Describe(o.link), joinCommand(o.link)));
            }
            // The message has to name the file the user can act on: the one given with
            // --card-key-file for a join, the one in the data folder otherwise.
            if (const QString why = keyMismatch(probe.CardKeyCheck, cardKey, join ? o.cardKeyFile : keyFile, o.link); !why.isEmpty())
                return fail(why + QStringLiteral(" Nothing was written."));
            keepDb = true;
            version = probe.Version;
            break;
        }
    } else {
        // The empty suffix stands for the partial database itself. Its companions must go too:
        // SQLite finds a journal or write-ahead log by the database's name and could apply an old
        // one to the new file.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(partialFile + QLatin1String(suffix)); // an interrupted run's
        if (QFileInfo::exists(dbFile)) {
            QString keyCheck;
            try {
                TADOConnection conn;
                conn.ConnectionString = FormatConnectionPairs(o.link);
                conn.VerifyBeforeUse = RequireProgramDatabase; // another program's file is not written to
                conn.Open();
                // A file that opens but lacks the program's tables and one that cannot be opened
                // at all end in the same refusal below, so a foreign or damaged file stays where
                // it is.
                keepDb = HasProgramTables(conn);
                if (keepDb) {
                    version = databaseVersion(conn);
                    keyCheck = ReadDatabaseCardKeyCheck(conn);
                }
            } catch (const EDatabaseError&) {
                keepDb = false;
            }
            if (!keepDb)
                return fail(QStringLiteral("The file %1 exists and is not a Tolvane database; nothing was written.").arg(dbFile));
            // An earlier run writes the key before the database is complete: without it, this is not that run's.
            if (!keepKey)
                return fail(QStringLiteral("The database %1 exists without its card-data key %2; nothing was written. "
                                           "Put the key back from a backup, or use another --data-dir.").arg(dbFile, keyFile));
            if (const QString why = keyMismatch(keyCheck, cardKey, keyFile, o.link); !why.isEmpty())
                return fail(why + QStringLiteral(" Nothing was written."));
        }
    }

    // Declared outside the try block, so that the connections inside are closed before the
    // roll-back runs; PostgreSQL will not drop a database that still has one. It also covers the
    // return after a failed registry write.
    TUndo undo;
    QString error;
    if (!makeFolder(folder, undo, &error))
        return fail(QStringLiteral("Cannot use the data folder %1: %2.").arg(folder, error), 2);

    // The files are written inside the database's transaction, so that an interrupted run leaves either
    // an empty database or a complete set-up that a second run recognises.
    bool keptInPlace = false;
    // Used both for a new database and for one that is kept. Files already in place are neither
    // rewritten nor recorded for undo. A failed write is thrown as EDatabaseError, so that the
    // open transaction is left without a commit.
    const auto writeFiles = [&]() {
        if (!keepKey) {
            if (!WriteCardKeyFile(keyFile, cardKey, &error))
                throw EDatabaseError(QStringLiteral("Cannot write the card-data key %1: %2").arg(keyFile, error));
            undo.File(keyFile);
        }
        if (!keepUdl) {
            if (!WriteDataLinkFile(udlFile, o.link, &error))
                throw EDatabaseError(QStringLiteral("Cannot write the data-link file %1: %2").arg(udlFile, error));
            undo.File(udlFile);
        }
    };
    try {
        if (keepDb) {
            writeFiles();
        } else {
            // Generated only when a new administrator is about to be created. The hash is slow by
            // design and is therefore computed before the transaction starts.
            if (!o.passwordGiven)
                o.adminPassword = GeneratePassword();
            const QString hash = adminPasswordHash(o.adminPassword);
            // The database is built through target, while the data-link file is written from
            // o.link. With SQLite these differ: target names the partial file, the data-link file
            // already names the final tolvane.db.
            TDataLink target = o.link;
            if (o.server) {
                if (probe.State == TServerProbe::Missing)
                    createServerDatabase(o.link, probe, undo);
            } else {
                QFile f(partialFile);
                // NewOnly makes the open fail if the file has appeared since the clean-up above,
                // so two runs cannot build in the same file. The permissions apply from its
                // creation, before any content is in it.
                if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                    throw EDatabaseError(QStringLiteral("Cannot create the database file %1: %2").arg(partialFile, f.errorString()));
                f.close();
                for (const char* suffix : {"", "-wal", "-shm"})
                    undo.File(partialFile + QLatin1String(suffix));
                target.DataSource = partialFile; // an empty file is an empty SQLite database
            }
            TADOConnection conn;
            conn.ConnectionString = FormatConnectionPairs(target);
            conn.Open();
            {
                // SQLite and PostgreSQL both take back created tables along with rows, so a
                // failure at any step before Commit leaves no half-built schema.
                TTransaction unit(conn);
                CreateBaseSchema(conn);
                if (!o.version13) {
                    TADOQuery update(&conn);
                    ApplyUpdate14(conn, update);
                }
                insertAdministrator(conn, o.adminUser, hash);
                // Stored together with the tables, so that a later join or rerun can tell through
                // keyMismatch whether its key belongs to this database.
                StoreDatabaseCardKeyCheck(conn, CardKeyCheckValue(cardKey));
                writeFiles();
                // Must stay after writeFiles: committing first could leave a complete database
                // whose key was never saved if the run stopped in between. If the commit itself
                // fails, the undo removes the files just written.
                unit.Commit();
            }
            // A database this run created itself is not treated this way: it stays recorded in
            // undo and is dropped together with its files if the registry write fails.
            if (o.server && probe.State == TServerProbe::Empty) {
                // A database found empty cannot be emptied again: its files stay with it, so that a rerun finishes.
                undo.Forget(keyFile);
                undo.Forget(udlFile);
                keptInPlace = true;
            }
            // Closing the last connection makes SQLite move the write-ahead log into the database
            // file and delete the log, which the rename below relies on.
            conn.Close();
            if (!o.server) {
                // A log still present may hold committed pages that are not in the main file.
                // SQLite looks for it under the database's name, so a rename would part the two
                // and lose those pages.
                if (QFileInfo::exists(partialFile + QStringLiteral("-wal")))
                    throw EDatabaseError(QStringLiteral("The database %1 was not closed cleanly.").arg(partialFile));
                // QFile::rename does not overwrite, so a tolvane.db that has appeared meanwhile
                // makes this fail and stays untouched.
                if (!QFile::rename(partialFile, dbFile))
                    throw EDatabaseError(QStringLiteral("Cannot rename %1 to %2.").arg(partialFile, dbFile));
                // The record moves from the old name to the new one, because the finished database
                // must still be removable if the registry value cannot be stored.
                undo.Forget(partialFile);
                undo.File(dbFile);
            }
        }
    } catch (const EDatabaseError& e) {
        return fail(QStringLiteral("Tolvane could not be set up: %1\nNothing of this run was kept.").arg(e.Message), 2);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Tolvane could not be set up: %1\nNothing of this run was kept.").arg(QString::fromLocal8Bit(e.what())), 2);
    }
    // Written last, because this value is what makes a desk count as set up: the next run looks at
    // it first. The folder keeps its trailing separator, which ExtractFilePath needs in order to
    // return it whole.
    if (!WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder))
        return fail(QStringLiteral("The registry value %1 cannot be stored in %2. %3")
                        .arg(kTolvaneUdlValue, CurrentUserKeyFile(kTolvaneRegistryKey),
                             keptInPlace ? QStringLiteral("The database and the files in %1 are kept: run this command again "
                                                          "once the registry value can be written.").arg(folder)
                                         : QStringLiteral("Nothing of this run was kept.")),
                    2);
    // From here on nothing is rolled back, so no step that can fail should follow.
    undo.Done();

    out() << (join ? "This desk is set up against the shared database.\n" : "Tolvane is set up.\n")
          << "  data folder: " << folder << "\n"
          << "  data-link file: " << udlFile << "\n"
          << "  database: " << describe(o.link) << " (version " << version << ")\n"
          << "  card-data key: " << keyFile << (join ? " (imported)" : keepKey ? " (kept)" : "") << "\n"
          << "  registry value: " << kTolvaneUdlValue << " in " << CurrentUserKeyFile(kTolvaneRegistryKey) << "\n";
    if (join)
        out() << "The logins are those of the shared database.\n";
    else if (keepDb)
        out() << "The database was made by an earlier run and is used as it is; reset its administrator's password "
                 "with --reset-admin-password if that run did not show it.\n";
    else
        announcePassword(o);
    if (!join && !keepDb)
        out() << "Next: the \"First steps\" list in README.md (the organisation, taxes, reservation lists, rooms and rates, "
                 "guest properties, services, payments, shift users, folders and switches, then the first stay); "
                 "every save asks for a shift user's User Id.\n";
    return 0;
}

int resetAdministrator(TOptions& o)
{
    const QString registryValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
    if (registryValue.isEmpty())
        return fail(QStringLiteral("Tolvane is not set up for this user: the registry value %1 is missing.").arg(kTolvaneUdlValue));
    const QString udlFile = ExtractFilePath(registryValue) + kUdlFileName;
    if (!QFileInfo::exists(udlFile))
        return fail(QStringLiteral("The data-link file %1 is missing.").arg(udlFile));
    try {
        // The server options do not choose the database here; they only confirm it. A mismatch
        // stops the run before anything is opened, so that the password of the wrong database is
        // not changed.
        if (const TDataLink have = ReadDataLinkFile(udlFile); o.server && !sameServerDatabase(have, o.link))
            return fail(QStringLiteral("This desk is set up for %1 (data-link file %2), not for %3; nothing changed.")
                            .arg(describe(have), udlFile, describe(o.link)));
        TADOConnection conn;
        conn.ConnectionString = QStringLiteral("File Name=") + udlFile;
        conn.Open();
        TADOQuery q(&conn);
        // Upper and lower case and surrounding blanks are ignored, so "admin" finds "Admin".
        // Membership is part of the condition, which keeps ordinary logins out of the result.
        q.SetSQL(QStringLiteral(
            "SELECT U.LoginName FROM QN_SECURITY_USER U WHERE UPPER(TRIM(U.LoginName)) = UPPER(TRIM(:PLoginName)) "
            "AND EXISTS (SELECT 1 FROM QN_SECURITY_GROUPMEMBERS M WHERE M.UserName = U.LoginName AND M.GroupName = :PGroupName)"));
        q.Parameters.ParamByName(QStringLiteral("PLoginName")).Value = o.adminUser;
        q.Parameters.ParamByName(QStringLiteral("PGroupName")).Value = kAdminGroup;
        q.Open();
        QStringList logins;
        for (; !q.Eof(); q.Next())
            logins << q.FieldByName(QStringLiteral("LoginName")).AsString();
        q.Close();
        // An exact match settles it when several spellings exist: given "Admin", a second
        // administrator "ADMIN" no longer counts. Without an exact match, two hits are refused
        // below.
        if (logins.contains(o.adminUser))
            logins = {o.adminUser};
        if (logins.isEmpty())
            return fail(QStringLiteral("%1 is not a member of \"%2\" in this database: only an administrator's password is reset here. "
                                       "Nothing changed.").arg(o.adminUser, kAdminGroup));
        if (logins.size() > 1)
            return fail(QStringLiteral("Several administrators match %1 (%2): give the login exactly. Nothing changed.")
                            .arg(o.adminUser, logins.join(QLatin1String(", "))));
        // The UPDATE below compares the login exactly, so it needs the stored spelling and not the
        // one typed. The announcement then shows the spelling from the database too.
        o.adminUser = logins.front();
        if (!o.passwordGiven)
            o.adminPassword = GeneratePassword();
        const QString hash = adminPasswordHash(o.adminPassword);
        {
            TTransaction unit(conn);
            q.SetSQL(QStringLiteral("UPDATE QN_SECURITY_USER SET Pasword = :PPasword, Enabled = 1 WHERE LoginName = :PLoginName"));
            q.Parameters.ParamByName(QStringLiteral("PPasword")).Value = hash;
            q.Parameters.ParamByName(QStringLiteral("PLoginName")).Value = o.adminUser;
            q.ExecSQL();
            // No row is affected if the login was renamed or deleted after the query above. The
            // exception leaves the block before Commit, and the message about success is not
            // reached.
            if (q.RowsAffected() != 1)
                throw EDatabaseError(QStringLiteral("the login %1 was changed by someone else meanwhile").arg(o.adminUser));
            unit.Commit();
        }
    } catch (const EDatabaseError& e) {
        return fail(QStringLiteral("The password could not be reset: %1").arg(e.Message), 2);
    }
    out() << "The administrator's password is reset and the login enabled.\n";
    announcePassword(o);
    return 0;
}

// --mail-host: this desk's mail settings, beside its data-link file, the password sealed under its
// card-data key. Needs a desk that is set up; changes nothing else.
int writeMailSettings(const QCommandLineParser& p)
{
    // optionNames lists what was given on the command line, not options that merely have a
    // default, so the default of --pg-port does not trip this check. It relies on all mail options
    // starting with "mail-".
    for (const QString& name : p.optionNames())
        if (!name.startsWith(QLatin1String("mail-")))
            return fail(QStringLiteral("--%1 cannot be combined with the mail settings.").arg(name));
    TMailSettings s;
    s.Host = p.value(QStringLiteral("mail-host")).trimmed();
    if (s.Host.isEmpty() || s.Host.contains(QRegularExpression(QStringLiteral("[\\s/@]"))))
        return fail(QStringLiteral("--mail-host needs a host name or address."));
    if (!ParseMailSecurity(p.value(QStringLiteral("mail-security")), s.Security))
        return fail(QStringLiteral("--mail-security is none, starttls or tls."));
    // Without --mail-port the field keeps the value TMailSettings starts with.
    if (p.isSet(QStringLiteral("mail-port"))) {
        bool ok = false;
        s.Port = p.value(QStringLiteral("mail-port")).toInt(&ok);
        if (!ok || s.Port < 1 || s.Port > 65535)
            return fail(QStringLiteral("--mail-port needs a port number."));
    }
    s.User = p.value(QStringLiteral("mail-user")).trimmed();
    s.CaFile = p.value(QStringLiteral("mail-ca-file")).trimmed();
    if (p.isSet(QStringLiteral("mail-password-stdin"))) {
        if (s.User.isEmpty())
            return fail(QStringLiteral("--mail-password-stdin needs --mail-user."));
        QTextStream in(stdin);
        // Takes the first line without its line end and ignores the rest. An empty line counts as
        // no password at all.
        s.Password = in.readLine();
        if (s.Password.isEmpty())
            return fail(QStringLiteral("No mail password was given on standard input."));
    }
    const QString registryValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);
    const QString folder = ExtractFilePath(registryValue);
    // No registry value gives an empty folder. Without this check the settings file would land in
    // the current directory.
    if (folder.isEmpty())
        return fail(QStringLiteral("This desk is not set up yet: run TolvaneSetup without mail options first."));
    QString why;
    const QByteArray key = ReadCardKeyFile(folder + kCardKeyFileName, &why);
    // The key matters only when there is a password to seal. Settings without one are written even
    // if the key cannot be read.
    if (!s.Password.isEmpty() && key.isEmpty())
        return fail(QStringLiteral("The card-data key %1 cannot be used (%2), so the mail password cannot be sealed.")
                        .arg(folder + kCardKeyFileName, why));
    const QString path = folder + kMailSettingsFileName;
    if (!WriteMailSettings(path, key, s, &why))
        return fail(QStringLiteral("The mail settings %1 could not be written: %2").arg(path, why));
    out() << "Mail settings written to " << path << " (" << MailSecurityName(s.Security) << ", "
          << (s.Password.isEmpty() ? "no password" : "the password sealed") << ").\n";
    return 0;
}

// Everything the command line says, checked before anything is written; empty when it is sound.
QString readOptions(const QCommandLineParser& p, TOptions& o)
{
    if (!p.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument: %1 (see --help).").arg(p.positionalArguments().join(' '));
    const bool join = p.isSet(QStringLiteral("join"));
    const bool reset = p.isSet(QStringLiteral("reset-admin-password"));
    if (join && reset)
        return QStringLiteral("--join and --reset-admin-password cannot be combined.");
    // The two flags were found not to be set together above, so the order of the tests does not
    // matter.
    o.mode = join ? TMode::Join : reset ? TMode::Reset : TMode::Provision;

    // Options that would be silently ignored in a mode are refused there.
    const QStringList serverOnly{"pg-port", "pg-database", "pg-user", "join"};
    const QStringList notForJoin{"admin-user", "admin-password", "admin-password-stdin", "schema-version"};
    const QStringList notForReset{"card-key-file", "schema-version", "data-dir"};
    // Walks the options actually given, so defaults such as port 5432 or login Admin do not count
    // as conflicting. A new option that means nothing in one of the modes has to be added to the
    // matching list above.
    for (const QString& name : p.optionNames()) {
        if (!p.isSet(QStringLiteral("pg-host")) && serverOnly.contains(name))
            return QStringLiteral("--%1 needs --pg-host (a server database).").arg(name);
        if (join && notForJoin.contains(name))
            return QStringLiteral("--%1 has no effect with --join: a joining desk uses the shared database as it is.").arg(name);
        if (reset && notForReset.contains(name))
            return QStringLiteral("--%1 has no effect with --reset-admin-password, which uses the database this desk is set up for.").arg(name);
        // with --reset-admin-password the server options only confirm which database that is
    }
    if (!join && p.isSet(QStringLiteral("card-key-file")))
        return QStringLiteral("--card-key-file is for --join: the first desk generates the card-data key.");
    if (join && !p.isSet(QStringLiteral("card-key-file")))
        return QStringLiteral("A joining desk needs the card-data key of the first desk: copy its %1 and give it with --card-key-file PATH.")
            .arg(kCardKeyFileName);
    o.cardKeyFile = p.value(QStringLiteral("card-key-file"));
    o.dataDir = p.value(QStringLiteral("data-dir"));

    // Gives "1.4" when the option is absent, since that is its declared default.
    const QString version = p.value(QStringLiteral("schema-version"));
    if (version != QLatin1String("1.3") && version != QLatin1String("1.4"))
        return QStringLiteral("--schema-version is 1.3 or 1.4, not %1.").arg(version);
    o.version13 = version == QLatin1String("1.3");

    if (p.isSet(QStringLiteral("pg-host"))) {
        o.server = true;
        o.link.Provider = QStringLiteral("PostgreSQL");
        o.link.DataSource = p.value(QStringLiteral("pg-host")).trimmed();
        if (o.link.DataSource.isEmpty())
            return QStringLiteral("--pg-host names no server.");
        bool ok = false;
        // toInt reports failure for text such as "5432x", and the range test catches 0 and 65536.
        o.link.Port = p.value(QStringLiteral("pg-port")).toInt(&ok);
        if (!ok || o.link.Port < 1 || o.link.Port > 65535)
            return QStringLiteral("The port %1 is not a port number (1 to 65535).").arg(p.value(QStringLiteral("pg-port")));
        // The name goes into CREATE DATABASE, so only a plain lower-case identifier is accepted.
        const QString name = p.value(QStringLiteral("pg-database"));
        // One letter and up to 62 further characters make 63, the longest name PostgreSQL keeps in
        // full.
        static const QRegularExpression plainName(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
        if (!plainName.match(name.toLower()).hasMatch())
            return QStringLiteral("The database name %1 must be lower-case letters, digits and underscores, starting with a letter (at most 63).").arg(name);
        // An unquoted name in CREATE DATABASE is folded to lower case by PostgreSQL, while the
        // catalogue lookup in probeServer compares exactly. Lowering it here makes both agree:
        // "Tolvane" is used as "tolvane".
        o.link.InitialCatalog = name.toLower();
        if (o.link.InitialCatalog != name)
            out() << "The database name " << name << " is used in lower case: " << o.link.InitialCatalog << "\n";
        o.link.UserId = p.value(QStringLiteral("pg-user"));
        if (o.link.UserId.trimmed().isEmpty())
            return QStringLiteral("--pg-user names no user.");
        // Taken from the environment because command-line arguments can be seen by other users of
        // the machine. An unset variable gives an empty password, and the server decides whether
        // that is enough.
        o.link.Password = qEnvironmentVariable("TOLVANE_PG_PASSWORD");
    } else {
        o.link.Provider = QStringLiteral("SQLite");
    }

    o.adminUser = p.value(QStringLiteral("admin-user")).trimmed();
    if (o.adminUser.isEmpty())
        return QStringLiteral("The administrator login name must not be empty.");
    // size() counts UTF-16 units, so a character outside the basic plane counts as two. A name of
    // 50 units passes, one of 51 is refused.
    if (o.adminUser.size() > kLoginNameWidth)
        return QStringLiteral("The administrator login name has %1 characters; at most %2 fit.").arg(o.adminUser.size()).arg(kLoginNameWidth);
    if (p.isSet(QStringLiteral("admin-password-stdin")) && p.isSet(QStringLiteral("admin-password")))
        return QStringLiteral("Give the administrator password one way: --admin-password-stdin or --admin-password.");
    if (p.isSet(QStringLiteral("admin-password-stdin"))) {
        QTextStream in(stdin);
        o.adminPassword = in.readLine();
        o.passwordGiven = true;
    } else if (p.isSet(QStringLiteral("admin-password"))) {
        o.adminPassword = p.value(QStringLiteral("admin-password"));
        o.passwordGiven = true;
    }
    // Applies to passwords given by the user, for a new administrator as well as for a reset. The
    // length is taken as typed, blanks included.
    if (o.passwordGiven && o.adminPassword.size() < kMinimumPasswordLength)
        return QStringLiteral("The administrator password must have at least %1 characters.").arg(kMinimumPasswordLength);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TolvaneSetup"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Sets up Tolvane for this user: data folder, registry value, data-link file, database (SQLite unless a "
        "server is named) with its first administrator, and the card-data key. With --join, points this desk at a "
        "server database that is set up already. Existing files and databases are never replaced."));
    p.addHelpOption();
    // readOptions and writeMailSettings look these names up as plain strings, so a renamed option
    // must be changed there too. A new mail option has to begin with "mail-", or writeMailSettings
    // refuses it.
    p.addOptions({
        {QStringLiteral("data-dir"), QStringLiteral("Data folder (default: the user's data location)."), QStringLiteral("folder")},
        {QStringLiteral("pg-host"), QStringLiteral("PostgreSQL server host: use a server instead of SQLite."), QStringLiteral("host")},
        {QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port (default 5432)."), QStringLiteral("port"), QStringLiteral("5432")},
        {QStringLiteral("pg-database"), QStringLiteral("PostgreSQL database (default tolvane; lower-case letters, digits, _); created when missing."),
         QStringLiteral("name"), QStringLiteral("tolvane")},
        {QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user; the password comes from TOLVANE_PG_PASSWORD."), QStringLiteral("user"),
         QStringLiteral("tolvane")},
        {QStringLiteral("join"), QStringLiteral("Set up this desk against a server database that another desk set up: writes only this "
                                                "desk's registry value, data-link file and card-data key.")},
        {QStringLiteral("card-key-file"), QStringLiteral("With --join: a copy of the first desk's card-data key (TolvaneCardKey.key)."),
         QStringLiteral("path")},
        {QStringLiteral("schema-version"), QStringLiteral("Version of the new database: 1.4 (default), or 1.3 for the updater to bring to 1.4."),
         QStringLiteral("version"), QStringLiteral("1.4")},
        {QStringLiteral("admin-user"), QStringLiteral("Administrator login name (default Admin)."), QStringLiteral("name"), QStringLiteral("Admin")},
        {QStringLiteral("admin-password"), QStringLiteral("Administrator password (visible to other users of this machine; prefer --admin-password-stdin)."),
         QStringLiteral("password")},
        {QStringLiteral("admin-password-stdin"), QStringLiteral("Read the administrator password from the first line of standard input.")},
        {QStringLiteral("reset-admin-password"), QStringLiteral("Set a new password for a member of \"Administrators\" in this desk's database "
                                                                "(and enable the login).")},
        {QStringLiteral("mail-host"), QStringLiteral("Write this desk's mail settings (TolvaneMail.ini in the data folder) for this SMTP server; "
                                                     "changes nothing else."), QStringLiteral("host")},
        {QStringLiteral("mail-port"), QStringLiteral("With --mail-host: the port (default 25, 587 or 465 by the security)."), QStringLiteral("port")},
        {QStringLiteral("mail-security"), QStringLiteral("With --mail-host: none, starttls (default) or tls."), QStringLiteral("kind"),
         QStringLiteral("starttls")},
        {QStringLiteral("mail-user"), QStringLiteral("With --mail-host: the login at the mail server."), QStringLiteral("user")},
        {QStringLiteral("mail-password-stdin"), QStringLiteral("With --mail-user: read the mail password from the first line of standard input; "
                                                               "it is stored sealed under the card-data key.")},
        {QStringLiteral("mail-ca-file"), QStringLiteral("With --mail-host: the certificates to trust instead of the system's."), QStringLiteral("path")},
    });
    // Handles --help and unknown options itself and ends the program there, before anything has
    // been read or written.
    p.process(app);
    // Comes before readOptions, so that writeMailSettings can refuse any option of the set-up.
    // Standard input is thus read for one password per run, either the mail password or the
    // administrator's.
    if (p.isSet(QStringLiteral("mail-host"))) {
        const int rc = writeMailSettings(p);
        out().flush();
        err().flush();
        return rc;
    }

    TOptions o;
    if (const QString why = readOptions(p, o); !why.isEmpty()) {
        // Flushed first so that the note about a lower-cased database name appears ahead of the
        // error that follows it.
        out().flush();
        err() << why << "\n";
        err().flush();
        return 1;
    }
    const int rc = o.mode == TMode::Reset ? resetAdministrator(o) : provision(o);
    out().flush();
    err().flush();
    return rc;
}
