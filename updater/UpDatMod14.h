#pragma once
#include <QObject>
#include <QString>

#include "Connection.h"
#include "DataSet.h"

// The updater's own data module: its connection (95 s time-out) and the two queries of the update.
class TUpDatMod : public QObject {
    Q_OBJECT
public:
    explicit TUpDatMod(QObject* parent = nullptr);

    TADOConnection ADOConnection;
    TADOQuery TLQuery;  // the log look-up
    TADOQuery UpdQuery; // the update statements

    // Connects through the connection routine and shows its outcome on the status line.
    void DataModuleCreate();
    // Sets TLQuery to the log look-up of UpdateVersionTag and runs it in a transaction. False (after
    // the error box) when it could not run.
    bool FetchUpdateFlag();
    // The update or its undo in one transaction, with the outcome box. True when committed.
    bool ApplyDatabaseUpdate();
    bool RemoveDatabaseUpdate();
};

extern TUpDatMod* UpDatMod;

// The tag the update writes ("VerTL14") and the tag found in the log (empty when none).
extern QString UpdateVersionTag;
extern QString FoundVersionTag;
