#include "UpDatMod14.h"

#include "ConnectDatabase.h"

TUpDatMod* UpDatMod = nullptr;

TUpDatMod::TUpDatMod(QObject* parent)
    : QObject(parent), ADOConnection(QStringLiteral("UpDatMod")), TLQuery(&ADOConnection), UpdQuery(&ADOConnection)
{
    ADOConnection.LoginPrompt = false;
    ADOConnection.ConnectionTimeout = 95;
}

void TUpDatMod::DataModuleCreate()
{
    ConnectDatabase(ADOConnection);
}
