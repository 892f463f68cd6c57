#pragma once
// A version 1.4 test database with the data module over it, a few code-list rows and helpers that
// read and write rows behind the procedures' backs.
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "TestDb.h"
#include "TestSql.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

class TResvFixture {
public:
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TQnDataMod> mod;

    TADOConnection& conn() { return mod->ADOConnection; }

    void setUp()
    {
        db = std::make_unique<TTestDatabase>(TTestDatabase::Version14);
        mod = std::make_unique<TQnDataMod>();
        QnDataMod = mod.get();
        db->Connect(conn());
        for (const auto& [table, key, desc] : {std::tuple{"qn_ResType", "ResTypeID", "ResTypeDesc"},
                                               std::tuple{"qn_ResSource", "ResSourceID", "ResSourceDesc"},
                                               std::tuple{"QN_RESSEASON", "ResSeasonID", "ResSeasonDesc"}}) {
            const QString stem = QString(key).chopped(2);
            for (int i = 1; i <= 2; ++i)
                exec(QString("INSERT INTO %1 (%2, %3) VALUES (:PId, :PDesc)").arg(table, key, desc),
                     {{"PId", QString("{%1-%2}").arg(stem).arg(i)}, {"PDesc", QString("%1 %2").arg(stem).arg(i)}});
        }
    }

    void tearDown()
    {
        QnDataMod = nullptr;
        mod.reset();
        db.reset();
    }

    void exec(const QString& sql, const QVariantMap& values = {}) { TestSql::Exec(conn(), sql, values); }

    QVariantMap row(const QString& sql, const QVariantMap& values = {}) { return TestSql::FirstRow(conn(), sql, values); }

    int count(const QString& sql, const QVariantMap& values = {})
    {
        return row("SELECT COUNT(*) AS n FROM " + sql, values).value("n").toInt();
    }

    // A reservation row as another desk left it.
    void addReservation(const QString& no, const QString& status, double total = 0, int onlineRef = 0)
    {
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus, ResvTotal, ResvNightsBridgeRefNo, ResvTotalNights, ResvAdults, "
             "ResvChild, ResvBedNights) VALUES (:PNo, :PStatus, :PTotal, :PRef, 2, 2, 1, 6)",
             {{"PNo", no}, {"PStatus", status}, {"PTotal", total}, {"PRef", onlineRef}});
    }

    // The parameter row: amounts exclusive of tax.
    void storeParams() { exec("UPDATE QN_PARAMS SET ParamTaxIn = 'N'"); }

private:
};

// The list rows of a look-up combo: shown text and key.
inline void FillList(QComboBox* list, const QList<QPair<QString, QString>>& rows)
{
    list->clear();
    for (const auto& [text, key] : rows)
        list->addItem(text, key);
    list->setCurrentIndex(-1);
}
