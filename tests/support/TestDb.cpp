#include "TestDb.h"

#include "Connection.h"
#include "DataLink.h"
#include "DbError.h"
#include "Schema.h"
#include "Update14.h"
#include "DataSet.h"

#include <QFile>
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

} // namespace

TTestDatabase::TTestDatabase(TContents contents)
{
    if (TestBackend::IsPostgres()) {
        pgName_ = QStringLiteral("qn_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate() % 100000000);
        adminExec(QStringLiteral("CREATE DATABASE ") + pgName_ + QLatin1Char(' ') + kServerDatabaseEncoding);
        pairs_ = serverPairs(pgName_);
    } else {
        const QString file = dir_.filePath(QStringLiteral("tolvane.db"));
        QFile f(file);
        f.open(QIODevice::WriteOnly); // an empty file is an empty SQLite database
        f.close();
        pairs_ = QStringLiteral("Provider=SQLite;Data Source=") + file;
    }
    if (contents != Empty) {
        TADOConnection conn;
        Connect(conn);
        CreateBaseSchema(conn);
        if (contents == Version14) {
            TADOQuery q(&conn);
            ApplyUpdate14(conn, q);
        }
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
