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
#include <QtTest>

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

void adminExec(const QString& sql)
{
    TADOConnection admin;
    admin.ConnectionString = serverPairs(QStringLiteral("postgres"));
    admin.Open();
    admin.Execute(sql);
}

// The schema of each kind is built once per test program: a file copied per case on SQLite, a
// template database cloned per case on PostgreSQL (dropped when the program ends).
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

    // The SQLite file holding contents, built on first use.
    QString File(TTestDatabase::TContents contents)
    {
        QString& file = files_[contents];
        if (file.isEmpty()) {
            const QString path = dir_.filePath(QStringLiteral("template-%1.db").arg(int(contents)));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.close();
            Fill(QStringLiteral("Provider=SQLite;Data Source=") + path, contents);
            file = path;
        }
        return file;
    }

    // The server template database holding contents, built on first use.
    QString ServerTemplate(TTestDatabase::TContents contents)
    {
        QString& name = servers_[contents];
        if (name.isEmpty()) {
            const QString candidate = NewServerName(QStringLiteral("qn_test_tpl"));
            adminExec(QStringLiteral("CREATE DATABASE ") + candidate + QLatin1Char(' ') + kServerDatabaseEncoding);
            Fill(serverPairs(candidate), contents);
            name = candidate;
        }
        return name;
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
    static void Fill(const QString& pairs, TTestDatabase::TContents contents)
    {
        TADOConnection conn;
        conn.ConnectionString = pairs;
        conn.Open();
        CreateBaseSchema(conn);
        if (contents == TTestDatabase::Version14) {
            TADOQuery q(&conn);
            ApplyUpdate14(conn, q);
        }
    }

    // Run while the application object still exists, before the database drivers go.
    void Cleanup()
    {
        files_.clear();
        dir_.remove();
        for (const QString& name : std::as_const(servers_)) {
            try {
                adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
            } catch (const EDatabaseError& e) {
                qWarning("could not drop %s: %s", qPrintable(name), qPrintable(e.Message));
            }
        }
        servers_.clear();
    }

    QTemporaryDir dir_;
    QHash<int, QString> files_;
    QHash<int, QString> servers_;
};

} // namespace

TTestDatabase::TTestDatabase(TContents contents)
{
    if (TestBackend::IsPostgres()) {
        pgName_ = TSchemaTemplates::NewServerName(QStringLiteral("qn_test"));
        const QString source = contents == Empty
                                   ? kServerDatabaseEncoding
                                   : QStringLiteral("TEMPLATE ") + TSchemaTemplates::Instance().ServerTemplate(contents);
        adminExec(QStringLiteral("CREATE DATABASE ") + pgName_ + QLatin1Char(' ') + source);
        pairs_ = serverPairs(pgName_);
    } else {
        const QString file = dir_.filePath(QStringLiteral("tolvane.db"));
        if (contents == Empty) {
            QFile f(file);
            f.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
            f.close();
        } else if (!QFile::copy(TSchemaTemplates::Instance().File(contents), file)
                   || !QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qFatal("cannot copy the schema template");
        }
        pairs_ = QStringLiteral("Provider=SQLite;Data Source=") + file;
    }
}

TTestDatabase::~TTestDatabase()
{
    if (!pgName_.isEmpty()) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
        } catch (const EDatabaseError& e) {
            qWarning("could not drop %s: %s", qPrintable(pgName_), qPrintable(e.Message));
        }
    }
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
