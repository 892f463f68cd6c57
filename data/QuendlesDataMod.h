#pragma once
#include <QObject>
#include <QString>

#include "ConnectDatabase.h"
#include "Connection.h"
#include "DataSet.h"
#include "DataSource.h"

// The data module: the program's one connection and the datasets every form works through.
class TQnDataMod : public QObject {
    Q_OBJECT
public:
    explicit TQnDataMod(QObject* parent = nullptr);
    ~TQnDataMod() override;

    TADOConnection ADOConnection;

    // Document counters and the shared work query.
    TADOQuery SeqNoQuery{&ADOConnection};
    TADODataSet ADOSeqNoDataSet{&ADOConnection};
    TDataSource SeqNoDataSource{&ADOSeqNoDataSet};
    TADOQuery QNQuery{&ADOConnection};
    TADOQuery QNQuery2{&ADOConnection};

    void DataModuleCreate();
    // Opens the six security tables; filled by the security layer.
    void ActivateSecurityTables();
};

extern TQnDataMod* QnDataMod;

// The statement text a grid-binding procedure builds before assigning it to its dataset.
extern QString ModuleSqlText;

// (Re)connects the module's connection; outcome in ConnectionStatusText.
void ConnectDatabase();

// Deletes the audit row SelectedAuditId.
void DeleteAuditRecord();

// A new GUID in braced upper-case text form (38 characters); empty when none could be made.
QString NewGuidString();
