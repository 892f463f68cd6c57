#include "QuendlesDataMod.h"

#include <QUuid>

TQnDataMod* QnDataMod = nullptr;
QString ModuleSqlText;

TQnDataMod::TQnDataMod(QObject* parent) : QObject(parent), ADOConnection(QStringLiteral("QnDataMod"))
{
    ADOConnection.LoginPrompt = false;
    ADOConnection.ConnectionTimeout = 0;
}

TQnDataMod::~TQnDataMod()
{
    UdlPathValue.clear();
    ModuleSqlText.clear();
}

void TQnDataMod::DataModuleCreate()
{
    ConnectDatabase(ADOConnection);
    ActivateSecurityTables();
}

void TQnDataMod::ActivateSecurityTables()
{
}

void ConnectDatabase()
{
    ConnectDatabase(QnDataMod->ADOConnection);
}

QString NewGuidString()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}
