/*
 * Stores per-user strings through QSettings, in the registry on Windows and in INI files
 * elsewhere. Off Windows, locate turns a key path into a file and a group, and reading, writing
 * and CurrentUserKeyFile all go through it, so they agree on the place.
 */
#include "Registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

struct KeyLocation {
    QString file;
    QString group;
};

// "\SOFTWARE\OrvellTolvane\Desk\One" loses its first segment, takes OrvellTolvane as the folder
// and leaves "Desk/One" as the group. A path with no segment left uses the folder "Default".
KeyLocation locate(const QString& keyPath)
{
    QStringList parts = QString(keyPath).replace('/', '\\').split('\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.pop_front();
    const QString org = parts.isEmpty() ? QStringLiteral("Default") : parts.takeFirst();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {base + '/' + org + QStringLiteral("/Tolvane.ini"), parts.join('/')};
}

} // namespace

QString CurrentUserKeyFile(const QString& keyPath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(keyPath);
    return {};
#else
    return locate(keyPath).file;
#endif
}

QString ReadCurrentUserString(const QString& keyPath, const QString& valueName)
{
#ifdef Q_OS_WIN
    QSettings s(QStringLiteral("HKEY_CURRENT_USER") + keyPath, QSettings::NativeFormat);
    return s.value(valueName).toString();
#else
    const KeyLocation loc = locate(keyPath);
    QSettings s(loc.file, QSettings::IniFormat);
    const QString key = loc.group.isEmpty() ? valueName : loc.group + '/' + valueName;
    return s.value(key).toString();
#endif
}

bool WriteCurrentUserString(const QString& keyPath, const QString& valueName, const QString& value)
{
#ifdef Q_OS_WIN
    QSettings s(QStringLiteral("HKEY_CURRENT_USER") + keyPath, QSettings::NativeFormat);
    s.setValue(valueName, value);
#else
    const KeyLocation loc = locate(keyPath);
    QSettings s(loc.file, QSettings::IniFormat);
    s.setValue(loc.group.isEmpty() ? valueName : loc.group + '/' + valueName, value);
#endif
    // Writes the value out now; otherwise that could wait until the destructor, after status() had
    // been read.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString ExtractFilePath(const QString& path)
{
    // The later of the two separators wins, so mixed paths work too.
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return cut < 0 ? QString() : path.left(cut + 1);
}
