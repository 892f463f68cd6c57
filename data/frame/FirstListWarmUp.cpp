#include "FirstListWarmUp.h"

#include "ConnectDatabase.h"
#include "DataLink.h"
#include "DbError.h"
#include "Registry.h"

#include <QFileInfo>
#include <memory>

namespace {

std::unique_ptr<TSqliteWarmUp>& warmUp()
{
    static std::unique_ptr<TSqliteWarmUp> running;
    return running;
}

// The SQLite file the desk's data-link file names; empty for a server or when there is none.
QString desksSqliteFile()
{
    const QString udl = DataLinkFilePath(ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue));
    if (udl.isEmpty() || !QFileInfo(udl).isFile())
        return {};
    try {
        const TDataLink link = ReadDataLinkFile(udl);
        if (link.Provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
            return link.DataSource;
    } catch (const EDatabaseError&) {
        // The connection tells what is wrong with the file.
    }
    return {};
}

} // namespace

QStringList FirstListTrees()
{
    // What the lists' plans read: the indexes of the reservations', guests' and payments' counts and
    // orders, the keys their rows join on, and the tables.
    return {QStringLiteral("ix_qn_reserva_resvno_guestno"),
            QStringLiteral("sqlite_autoindex_qn_GUESTS_1"),
            QStringLiteral("ix_qn_payment_upper_paystatus_count"),
            QStringLiteral("ix_qn_guests_guestsince"),
            QStringLiteral("ix_qn_reserva_resvdate"),
            QStringLiteral("ix_qn_reserva_upper_resvstatus_count"),
            QStringLiteral("ix_qn_reserva_order_resvno_guestno"),
            QStringLiteral("ix_qn_guests_order_guestno"),
            QStringLiteral("sqlite_autoindex_qn_PAYMETHOD_1"),
            QStringLiteral("qn_RESERVA"),
            QStringLiteral("qn_GUESTS"),
            QStringLiteral("qn_PAYMENT"),
            QStringLiteral("qn_PAYMETHOD")};
}

void StartFirstListWarmUp(std::function<void()> beforeRead)
{
    EndFirstListWarmUp();
    warmUp().reset();
    const QString file = desksSqliteFile();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    warmUp() = std::make_unique<TSqliteWarmUp>(file, FirstListTrees(), kFirstListWarmUpBytes, std::move(beforeRead));
}

void StopFirstListWarmUp()
{
    if (warmUp())
        warmUp()->Stop();
}

void EndFirstListWarmUp()
{
    if (warmUp()) {
        warmUp()->Stop();
        warmUp()->Wait();
    }
}

std::optional<TSqliteWarmUp::TOutcome> FirstListWarmUpOutcome()
{
    if (!warmUp())
        return std::nullopt;
    return warmUp()->Outcome();
}
