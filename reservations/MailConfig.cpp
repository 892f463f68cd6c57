#include "MailConfig.h"

#include "CardData.h"
#include "ConnectDatabase.h"
#include "MailSettings.h"
#include "PasswordHash.h"
#include "Registry.h"

QString MailSettingsFilePath()
{
    const QString folder = ExtractFilePath(UdlPathValue);
    return folder.isEmpty() ? QString() : folder + kMailSettingsFileName;
}

bool ReadDeskMailSettings(TMailSettings& settings, QString* why)
{
    const QString path = MailSettingsFilePath();
    if (path.isEmpty()) {
        *why = QStringLiteral("no data folder is known");
        return false;
    }
    // The key matters only for a sealed password; a settings file without one needs none.
    const QByteArray key = ReadCardKeyFile(CardKeyFilePath());
    return ReadMailSettings(path, key, settings, why);
}
