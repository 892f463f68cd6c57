#pragma once
// A version 1.4 test database with the data module over it, a few code-list rows and helpers that
// read and write rows behind the procedures' backs.
#include "CardCipher.h"
#include "CardData.h"
#include "CardKeyCheck.h"
#include "DbError.h"
#include "ConnectDatabase.h"
#include "GlobalText.h"
#include "PasswordHash.h"
#include "Reservations.h"
#include "SecondDesk.h"
#include "DataModFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTextStream>
#include <functional>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <memory>

class TResvFixture : public TDataModFixture {
public:
    void setUp()
    {
        openDataMod();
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
        dataFolder.reset();
        UdlPathValue.clear();
        closeDataMod();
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

    // What the reservation editor needs besides the code lists: a clerk, a taxed service, an agent,
    // the guest QN-000001 (Ann Smith) and the parameter row.
    void storeEditorRows()
    {
        exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U1', 'Thandi')");
        exec("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-1}', 'ACC', 'Service')");
        exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT', 'Vat', 15)");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc) VALUES ('{SERV-1}', '{GRP-1}', 'VAT', 'Room')");
        exec("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaCommPerc) VALUES ('{TA-1}', 'SUN', 'Sun Tours', 12.5)");
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname) VALUES ('QN-000001', 'Ann', 'Smith')");
        storeParams();
    }

    // The payment methods "Credit Card" and "Cash" and the card type "Visa".
    void storePaymentRows()
    {
        for (const auto& [id, desc] : {std::pair{"{PM-CARD}", "Credit Card"}, std::pair{"{PM-CASH}", "Cash"}})
            exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES (:PId, :PDesc)", {{"PId", id}, {"PDesc", desc}});
        exec("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-VISA}', 'Visa')");
    }

    // The desk's data folder with its card-data key, and the key's check value in the database, as
    // provisioning leaves them.
    std::unique_ptr<QTemporaryDir> dataFolder;
    void provideCardKey()
    {
        dataFolder = std::make_unique<QTemporaryDir>();
        UdlPathValue = dataFolder->path() + "/";
        const QByteArray key = GenerateCardKey();
        QVERIFY(WriteCardKeyFile(CardKeyFilePath(), key));
        StoreDatabaseCardKeyCheck(conn(), CardKeyCheckValue(key));
    }

    // A reservation of the guest QN-000001 as the room allocation leaves it; columns override.
    void storeReservation(const QString& no, const QString& status, const QVariantMap& columns = {})
    {
        addReservation(no, status);
        QVariantMap values = {{"resvguestnofk", "QN-000001"}, {"resvtypeidfk", "{ResType-1}"},
                              {"resvsourceidfk", "{ResSource-1}"}, {"resvseasonidfk", "{ResSeason-1}"},
                              {"resvservidfk", "{SERV-1}"}, {"resvcomind", "NO"}, {"resvdeposit", 0.0}};
        for (auto it = columns.begin(); it != columns.end(); ++it)
            values[it.key()] = it.value();
        QStringList sets;
        QVariantMap bound{{"PNo", no}};
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << it.key() + " = :P" + it.key();
            bound["P" + it.key()] = it.value();
        }
        exec("UPDATE qn_RESERVA SET " + sets.join(", ") + " WHERE ResvNo = :PNo", bound);
    }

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

