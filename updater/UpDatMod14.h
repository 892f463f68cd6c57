#pragma once
#include <QObject>

#include "Connection.h"
#include "DataSet.h"

// The updater's own data module: its connection and the two queries of the update.
class TUpDatMod : public QObject {
    Q_OBJECT
public:
    explicit TUpDatMod(QObject* parent = nullptr);

    TADOConnection ADOConnection;
    TADOQuery TLQuery;
    TADOQuery UpdQuery;

    void DataModuleCreate();
};

extern TUpDatMod* UpDatMod;
