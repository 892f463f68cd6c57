#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TADOConnection;
struct TTemplateKind;

// The backend a test program runs on: QN_TEST_BACKEND=sqlite (default) or postgres; the server
// comes from QN_TEST_PG ("Data Source=127.0.0.1;Port=55432;User ID=postgres").
namespace TestBackend {
bool IsPostgres();
QString Name();
// Empty when the backend can run here; otherwise why not (tests skip, or fail when QN_REQUIRE_PG is set).
QString Unavailable();
}

// A database of its own on the current backend, holding exactly the contents asked for. On
// PostgreSQL it may be one an earlier case used, with its rows and sequences put back; one whose
// structure a case changed is dropped instead.
class TTestDatabase {
public:
    enum TContents { Empty, Version13, Version14 };
    // Version13/Version14: the schema and first contents as provisioning leaves them.
    explicit TTestDatabase(TContents contents = Empty);
    // An empty database as fill leaves it. fill runs once per program for each kind; every case of
    // that kind then gets a copy, so a program's own tables and rows cost no set-up per case.
    TTestDatabase(const QString& kind, void (*fill)(TADOConnection&));
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    // The data-link pairs that name this database.
    QString ConnectionPairs() const { return pairs_; }
    // Writes TolvaneUDLDatalink.udl naming this database into folder.
    void WriteUdl(const QString& folder) const;
    // Opens conn on this database.
    void Connect(TADOConnection& conn) const;
    QString TempPath() const { return dir_.path(); }
    QString ServerDatabaseName() const { return pgName_; }

private:
    explicit TTestDatabase(const TTemplateKind& kind);

    QTemporaryDir dir_;
    QString pairs_;
    QString pgName_;
};

// Points the user's configuration folder (registry values) at a temporary folder for the test's life.
class TTestConfigHome {
public:
    TTestConfigHome();
    ~TTestConfigHome();
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Skips (or fails, under QN_REQUIRE_PG) a test when its backend is not available.
#define QN_REQUIRE_BACKEND()                                                         \
    do {                                                                             \
        const QString why = TestBackend::Unavailable();                              \
        if (!why.isEmpty()) {                                                        \
            if (qEnvironmentVariableIsSet("QN_REQUIRE_PG"))                          \
                QFAIL(qPrintable(why));                                              \
            QSKIP(qPrintable(why));                                                  \
        }                                                                            \
    } while (0)
