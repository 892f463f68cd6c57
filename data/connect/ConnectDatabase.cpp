/*
 * Finds the data-link file through the registry and opens the database with it. ConnectDatabase
 * first resets the connection and the status text, then ends in one of three ways: no registry
 * value, file opened, or file not found. Both failures show a message, set a status text and leave
 * the connection closed.
 */
#include "ConnectDatabase.h"

#include "Connection.h"
#include "MessageService.h"
#include "Registry.h"

#include <QFileInfo>

QString UdlPathValue;
QString ConnectionStatusText;
QString MsgUdlPathNotInRegistry = QStringLiteral(
    "The directory path for the UDL database link file cannot be\rfound in the registry. This path must be exist in the\r"
    "registry in order to connect to the database. It can be\rre-created manually or by re-installing Tolvane.\r"
    "Consult the documentation for details.");

QString DataLinkFilePath(const QString& registryValue)
{
    // The file name is appended with no separator between, so the folder has to end with one. A
    // file name in the registry value itself plays no part.
    const QString folder = ExtractFilePath(registryValue);
    return folder.isEmpty() ? QString() : folder + kUdlFileName;
}

void ConnectDatabase(TADOConnection& connection)
{
    connection.Close();
    connection.ConnectionString.clear();
    // Cleared before anything can fail, so an exception from Open below cannot leave the previous
    // attempt's text in the status bar.
    ConnectionStatusText.clear();

    connection.LoginPrompt = false;
    UdlPathValue = ReadCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue);

    if (UdlPathValue.isEmpty()) {
        MessageDlg(MsgUdlPathNotInRegistry, mtError, mbOK);
        ConnectionStatusText = QStringLiteral(
            "Registry path - \\SOFTWARE\\OrvellTolvane was not accessed\rbecause explicit connection string defined.");
        return;
    }

    const QString udlFile = DataLinkFilePath(UdlPathValue);
    // isFile also turns away a folder that happens to bear the file's name.
    if (!udlFile.isEmpty() && QFileInfo(udlFile).isFile()) {
        connection.ConnectionString = QStringLiteral("File Name=") + udlFile;
        connection.Open();
        ConnectionStatusText = QStringLiteral("DB connection OK - ") + udlFile;
        return;
    }

    MessageBox(nullptr,
               QStringLiteral("The UDL datalink file: TolvaneUDLDatalink.udl is not found\rin the application directory: ")
                   + UdlPathValue + QStringLiteral(" \r") + QStringLiteral("Make sure that name is correctly spelt and that the file exist.\r")
                   + QStringLiteral("Consult the documentation for details."),
               QStringLiteral("UDL file not found"), MB_ICONERROR | MB_OK);
    ConnectionStatusText = QStringLiteral("DB connection failed - UDL file not found. Also check UDLKEY path ");
}
