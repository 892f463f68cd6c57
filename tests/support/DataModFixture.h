#pragma once
// A test database on the current backend with the data module over it, as start-up connects them,
// and the statements tests run behind the procedures' backs. Area fixtures derive from it and add
// their own rows.
#include "QuendlesDataMod.h"
#include "TestDb.h"
#include "TestSql.h"

#include <QVariantMap>
#include <memory>

class TDataModFixture {
public:
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TQnDataMod> mod;

    TADOConnection& conn() { return mod->ADOConnection; }

    // A database holding contents, and the data module connected to it.
    void openDataMod(TTestDatabase::TContents contents = TTestDatabase::Version14)
    {
        db = std::make_unique<TTestDatabase>(contents);
        openDataMod(*db);
    }
    // The data module over a database the caller keeps.
    void openDataMod(const TTestDatabase& database)
    {
        mod = std::make_unique<TQnDataMod>();
        QnDataMod = mod.get();
        database.Connect(conn());
    }
    // The data module goes before the database it is connected to.
    void closeDataMod()
    {
        QnDataMod = nullptr;
        mod.reset();
        db.reset();
    }

    void exec(const QString& sql, const QVariantMap& values = {}) { TestSql::Exec(conn(), sql, values); }
    // The first row of a select as name -> value (names in lower case), empty without a row.
    QVariantMap row(const QString& sql, const QVariantMap& values = {}) { return TestSql::FirstRow(conn(), sql, values); }
    // The first column of the first row, null without a row.
    QVariant value(const QString& sql, const QVariantMap& values = {}) { return TestSql::FirstValue(conn(), sql, values); }
    // The rows of "<table> [WHERE ...]".
    int count(const QString& from, const QVariantMap& values = {})
    {
        return value("SELECT COUNT(*) FROM " + from, values).toInt();
    }
};
