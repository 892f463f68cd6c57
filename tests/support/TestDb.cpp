#include "TestDb.h"

#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"
#include "Schema.h"
#include "Update14.h"
#include "DataSet.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace TestBackend {

bool IsPostgres()
{
    return qEnvironmentVariable("QN_TEST_BACKEND").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

QString Name()
{
    return IsPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

QString Unavailable()
{
    if (IsPostgres() && qEnvironmentVariable("QN_TEST_PG").isEmpty())
        return QStringLiteral("QN_TEST_PG is not set: no PostgreSQL server for this run");
    return {};
}

} // namespace TestBackend

namespace {

QString serverPairs(const QString& database)
{
    return QStringLiteral("Provider=PostgreSQL;") + qEnvironmentVariable("QN_TEST_PG")
           + QStringLiteral(";Initial Catalog=") + database;
}

// UTF-8 text whose upper() and ordering know every letter, whatever the cluster's defaults are.
const QString kServerDatabaseEncoding =
    QStringLiteral("ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0");

// A plain server link of the test's own, beside the program's connections: for creating,
// dropping and resetting databases.
QSqlDatabase serverLink(const QString& database)
{
    static int links = 0;
    const TDataLink link = ParseConnectionPairs(qEnvironmentVariable("QN_TEST_PG"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("qn_test_link_%1").arg(++links));
    db.setHostName(link.DataSource);
    if (link.Port > 0)
        db.setPort(link.Port);
    db.setUserName(link.UserId);
    db.setPassword(link.Password);
    db.setDatabaseName(database);
    if (!db.open())
        throw EDatabaseError(QStringLiteral("cannot reach the test server: ") + db.lastError().text());
    QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    return db;
}

void closeLink(QSqlDatabase& db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void linkExec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
}

// One kept link to the server's maintenance database: a new one per statement costs a login.
QSqlDatabase& adminSlot()
{
    static QSqlDatabase admin;
    return admin;
}

void adminExec(const QString& sql)
{
    QSqlDatabase& admin = adminSlot();
    if (!admin.isValid() || !admin.isOpen())
        admin = serverLink(QStringLiteral("postgres"));
    linkExec(admin, sql);
}

void closeAdminLink()
{
    if (adminSlot().isValid())
        closeLink(adminSlot());
}

// Everything about a database's structure that a case might change: relations, columns and their
// defaults, triggers, functions, constraints, schemas and the database's own settings.
const char* const kStructureSql = R"(
SELECT md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (
  SELECT 'r:' || n.nspname || '.' || c.relname || ':' || c.relkind::text AS x FROM pg_class c
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
  UNION ALL
  SELECT 'a:' || c.relname || '.' || a.attname || ':' || format_type(a.atttypid, a.atttypmod) || ':' || a.attnotnull
         || ':' || coalesce(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a
    JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
    LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
   WHERE n.nspname = 'public' AND a.attnum > 0 AND NOT a.attisdropped
  UNION ALL
  SELECT 't:' || tgname || ':' || tgenabled::text FROM pg_trigger WHERE NOT tgisinternal
  UNION ALL
  SELECT 'f:' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
   WHERE n.nspname NOT IN ('pg_catalog', 'information_schema')
  UNION ALL
  SELECT 'c:' || conname FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace WHERE n.nspname = 'public'
  UNION ALL
  SELECT 'n:' || nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\_%'
  UNION ALL
  SELECT 's:' || array_to_string(setconfig, ',') FROM pg_db_role_setting
   WHERE setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())
) f
)";

QString scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        throw EDatabaseError(q.lastError().text());
    return q.value(0).toString();
}

QStringList column(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString ident(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A database as a case starts it: its structure and the one statement that puts its rows and
// sequences back as they are now.
struct TServerState {
    QString Structure;
    QString Restore;
};

TServerState readServerState(const QSqlDatabase& db)
{
    TServerState state;
    state.Structure = scalar(db, QString::fromLatin1(kStructureSql));
    QStringList body{QStringLiteral("SET LOCAL session_replication_role = replica;")};
    const QStringList tables = column(db, QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                         "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY 1"));
    QStringList inserts;
    for (const QString& table : tables) {
        body << QStringLiteral("DELETE FROM %1;").arg(ident(table));
        const QString rows = scalar(db, QStringLiteral("SELECT coalesce(json_agg(t)::text, '') FROM %1 t").arg(ident(table)));
        if (!rows.isEmpty())
            inserts << QStringLiteral("INSERT INTO %1 OVERRIDING SYSTEM VALUE SELECT * FROM json_populate_recordset(NULL::%1, %2);")
                           .arg(ident(table), quoted(rows));
    }
    body << inserts;
    const QStringList sequences = column(db, QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                            "WHERE n.nspname = 'public' AND c.relkind = 'S' ORDER BY 1"));
    for (const QString& sequence : sequences) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT last_value, is_called FROM %1").arg(ident(sequence))) || !q.next())
            throw EDatabaseError(q.lastError().text());
        body << QStringLiteral("PERFORM setval(%1, %2, %3);")
                    .arg(quoted(ident(sequence)), q.value(0).toString(), q.value(1).toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    QString tag = QStringLiteral("$qn_reset$");
    const QString joined = body.join(QLatin1Char('\n'));
    while (joined.contains(tag))
        tag.insert(1, QLatin1Char('x'));
    state.Restore = QStringLiteral("DO %1 BEGIN\n%2\nEND %1").arg(tag, joined);
    return state;
}

} // namespace

// What a case's database starts from: one of the built-in contents, or a kind of the program's own
// with the function that fills an empty database.
struct TTemplateKind {
    QString Key;
    TTestDatabase::TContents Contents = TTestDatabase::Empty;
    void (*Fill)(TADOConnection&) = nullptr;
    bool IsEmpty() const { return Contents == TTestDatabase::Empty && !Fill; }
};

namespace {

TTemplateKind builtinKind(TTestDatabase::TContents contents)
{
    return {QString::number(int(contents)), contents, nullptr};
}

// The schema of each kind is built once per test program: a file copied per case on SQLite, a
// template database cloned on PostgreSQL. A server clone costs far more than a file copy, so a
// finished case's clone gets the template's rows back and serves the next case (all are dropped
// when the program ends).
class TSchemaTemplates {
public:
    static TSchemaTemplates& Instance()
    {
        static TSchemaTemplates* instance = [] {
            auto* t = new TSchemaTemplates;
            qAddPostRoutine([] { Instance().Cleanup(); });
            return t;
        }();
        return *instance;
    }

    // The SQLite file holding the kind's contents, built on first use.
    QString File(const TTemplateKind& kind)
    {
        QString& file = files_[kind.Key];
        if (file.isEmpty()) {
            const QString path = dir_.filePath(QStringLiteral("template-%1.db").arg(files_.size()));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.close();
            Fill(QStringLiteral("Provider=SQLite;Data Source=") + path, kind);
            file = path;
        }
        return file;
    }

    // The server template database holding the kind's contents, built on first use.
    QString ServerTemplate(const TTemplateKind& kind)
    {
        QString& name = servers_[kind.Key];
        if (name.isEmpty()) {
            const QString candidate = NewServerName(QStringLiteral("qn_test_tpl"));
            adminExec(QStringLiteral("CREATE DATABASE ") + candidate + QLatin1Char(' ') + kServerDatabaseEncoding);
            Fill(serverPairs(candidate), kind);
            name = candidate;
        }
        return name;
    }

    // A server database holding contents for one case: one a finished case gave back, put back as
    // it was made, or else a new clone of the template.
    QString TakeServerDatabase(const TTemplateKind& kind)
    {
        QList<TPooled>& free = free_[kind.Key];
        if (!free.isEmpty()) {
            TPooled p = free.takeLast();
            const QString name = p.Name;
            busy_.insert(name, p);
            return name;
        }
        const QString name = NewServerName(QStringLiteral("qn_test"));
        const QString source = kind.IsEmpty() ? kServerDatabaseEncoding : QStringLiteral("TEMPLATE ") + ServerTemplate(kind);
        adminExec(QStringLiteral("CREATE DATABASE ") + name + QLatin1Char(' ') + source);
        TPooled p{name, kind.Key, QSqlDatabase()};
        try {
            p.Link = serverLink(name);
            linkExec(p.Link, QStringLiteral("SET lock_timeout = 10000"));
            if (!states_.contains(kind.Key))
                states_.insert(kind.Key, readServerState(p.Link));
        } catch (const EDatabaseError& e) {
            qWarning("the test database %s cannot be reused: %s", qPrintable(name), qPrintable(e.Message));
            if (p.Link.isValid())
                closeLink(p.Link);
        }
        busy_.insert(name, p);
        return name;
    }

    // The case is over: its database goes back to the pool as it was made, or is dropped when the
    // case changed its structure or it cannot be put back.
    void GiveBackServerDatabase(const QString& name)
    {
        if (!busy_.contains(name)) {
            dropServerDatabase(name);
            return;
        }
        TPooled p = busy_.take(name);
        if (p.Link.isValid() && states_.contains(p.Contents)) {
            try {
                // The case's own connections go first: they may hold locks or an open transaction.
                linkExec(p.Link, QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                                "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
                const TServerState& state = states_[p.Contents];
                if (scalar(p.Link, QString::fromLatin1(kStructureSql)) == state.Structure) {
                    linkExec(p.Link, state.Restore);
                    free_[p.Contents].append(p);
                    return;
                }
            } catch (const EDatabaseError& e) {
                qWarning("the test database %s cannot be put back: %s", qPrintable(name), qPrintable(e.Message));
            }
        }
        drop(p);
    }

    static QString NewServerName(const QString& stem)
    {
        return QStringLiteral("%1_%2_%3")
            .arg(stem)
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::global()->generate() % 100000000);
    }

private:
    // The connection is closed again before the file is copied or the template cloned.
    static void Fill(const QString& pairs, const TTemplateKind& kind)
    {
        TADOConnection conn;
        conn.ConnectionString = pairs;
        conn.Open();
        if (kind.Fill) {
            kind.Fill(conn);
            return;
        }
        CreateBaseSchema(conn);
        if (kind.Contents == TTestDatabase::Version14) {
            TADOQuery q(&conn);
            ApplyUpdate14(conn, q);
        }
    }

    struct TPooled {
        QString Name;
        QString Contents; // the template kind's key
        QSqlDatabase Link; // kept open to put the database back
    };

    static void dropServerDatabase(const QString& name)
    {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
        } catch (const EDatabaseError& e) {
            qWarning("could not drop %s: %s", qPrintable(name), qPrintable(e.Message));
        }
    }

    static void drop(TPooled& p)
    {
        if (p.Link.isValid())
            closeLink(p.Link);
        dropServerDatabase(p.Name);
    }

    // Run while the application object still exists, before the database drivers go.
    void Cleanup()
    {
        files_.clear();
        dir_.remove();
        for (QList<TPooled>& free : free_)
            for (TPooled& p : free)
                drop(p);
        free_.clear();
        for (TPooled& p : busy_)
            drop(p);
        busy_.clear();
        for (const QString& name : std::as_const(servers_))
            dropServerDatabase(name);
        servers_.clear();
        closeAdminLink();
    }

    QTemporaryDir dir_;
    QHash<QString, QString> files_;
    QHash<QString, QString> servers_;
    QHash<QString, TServerState> states_;
    QHash<QString, QList<TPooled>> free_;
    QHash<QString, TPooled> busy_;
};

} // namespace

TTestDatabase::TTestDatabase(TContents contents) : TTestDatabase(builtinKind(contents)) {}

TTestDatabase::TTestDatabase(const QString& kind, void (*fill)(TADOConnection&))
    : TTestDatabase(TTemplateKind{QStringLiteral("fill:") + kind, Empty, fill})
{
}

TTestDatabase::TTestDatabase(const TTemplateKind& kind)
{
    if (TestBackend::IsPostgres()) {
        pgName_ = TSchemaTemplates::Instance().TakeServerDatabase(kind);
        pairs_ = serverPairs(pgName_);
    } else {
        const QString file = dir_.filePath(QStringLiteral("tolvane.db"));
        if (kind.IsEmpty()) {
            QFile f(file);
            f.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
            f.close();
        } else if (!QFile::copy(TSchemaTemplates::Instance().File(kind), file)
                   || !QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qFatal("cannot copy the schema template");
        }
        pairs_ = QStringLiteral("Provider=SQLite;Data Source=") + file;
    }
}

TTestDatabase::~TTestDatabase()
{
    if (!pgName_.isEmpty())
        TSchemaTemplates::Instance().GiveBackServerDatabase(pgName_);
}

void TTestDatabase::WriteUdl(const QString& folder) const
{
    QFile::remove(folder + QStringLiteral("/TolvaneUDLDatalink.udl"));
    QFile f(folder + QStringLiteral("/TolvaneUDLDatalink.udl"));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the data-link file");
    f.write("[oledb]\n; Everything after this line is an OLE DB initstring\n");
    f.write(pairs_.toUtf8());
    f.write("\n");
}

void TTestDatabase::Connect(TADOConnection& conn) const
{
    conn.ConnectionString = pairs_;
    conn.Open();
}

TTestConfigHome::TTestConfigHome() : previous_(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

TTestConfigHome::~TTestConfigHome()
{
    qputenv("XDG_CONFIG_HOME", previous_);
}
