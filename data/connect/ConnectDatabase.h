#pragma once
#include <QString>

class TADOConnection;

// The connection routine both programs use: registry value -> folder -> data-link file -> connect.
extern QString UdlPathValue;          // the registry value as read
extern QString ConnectionStatusText;  // outcome of the last ConnectDatabase, shown in the status bar
extern QString MsgUdlPathNotInRegistry;

inline const QString kUdlFileName = QStringLiteral("TolvaneUDLDatalink.udl");

// The data-link file the registry value (UdlPathValue as read) points at; empty when it names no folder.
QString DataLinkFilePath(const QString& registryValue);

// Throws EDatabaseError when the data-link file names a database that cannot be reached;
// ConnectionStatusText then stays empty.
void ConnectDatabase(TADOConnection& connection);
