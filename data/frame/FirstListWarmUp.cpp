#include "FirstListWarmUp.h"

#include "ConnectDatabase.h"
#include "DataLink.h"
#include "DbError.h"
#include "Registry.h"

#include <QFileInfo>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Where a held warm-up waits before its first read; open unless held.
class TGate final {
public:
    void Close()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void Open()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

struct TRunning {
    TGate Gate; // outlives the warm-up, which may wait on it
    std::unique_ptr<TSqliteWarmUp> WarmUp;
    ~TRunning()
    {
        Gate.Open(); // a warm-up never let go must not hold the program's end
        WarmUp.reset();
    }
};

TRunning& running()
{
    static TRunning r;
    return r;
}

std::unique_ptr<TSqliteWarmUp>& warmUp()
{
    return running().WarmUp;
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

void StartFirstListWarmUp(std::function<void()> beforeRead, bool heldUntilLetGo)
{
    EndFirstListWarmUp();
    warmUp().reset();
    const QString file = desksSqliteFile();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (heldUntilLetGo) {
        running().Gate.Close();
        beforeRead = [gate = &running().Gate, then = std::move(beforeRead)] {
            gate->Wait();
            if (then)
                then();
        };
    }
    warmUp() = std::make_unique<TSqliteWarmUp>(file, FirstListTrees(), kFirstListWarmUpBytes, std::move(beforeRead));
}

void LetFirstListWarmUpRead()
{
    running().Gate.Open();
}

void StopFirstListWarmUp()
{
    if (warmUp())
        warmUp()->Stop();
    running().Gate.Open(); // stopped before its first read, it ends there
}

void EndFirstListWarmUp()
{
    if (warmUp()) {
        warmUp()->Stop();
        running().Gate.Open();
        warmUp()->Wait();
    }
}

std::optional<TSqliteWarmUp::TOutcome> FirstListWarmUpOutcome()
{
    if (!warmUp())
        return std::nullopt;
    return warmUp()->Outcome();
}
