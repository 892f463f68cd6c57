#pragma once
#include <QString>

// Values under HKEY_CURRENT_USER. On Windows the real registry; elsewhere an INI file per key
// in the user's configuration folder (XDG_CONFIG_HOME): "\SOFTWARE\OrvellTolvane" is
// <config>/OrvellTolvane/Tolvane.ini, deeper key segments become groups.

// Empty when the key or the value is missing; never creates the key.
QString ReadCurrentUserString(const QString& keyPath, const QString& valueName);
// False when the value could not be stored (a read-only configuration folder, for one).
bool WriteCurrentUserString(const QString& keyPath, const QString& valueName, const QString& value);
// The file that holds a key's values on this platform (empty on Windows).
QString CurrentUserKeyFile(const QString& keyPath);

inline const QString kTolvaneRegistryKey = QStringLiteral("\\SOFTWARE\\OrvellTolvane");
inline const QString kTolvaneUdlValue = QStringLiteral("TolvaneUDLDatalink");

// Everything up to and including the last '/' or '\'; empty when there is none.
QString ExtractFilePath(const QString& path);
