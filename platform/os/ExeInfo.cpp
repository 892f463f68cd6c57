/*
 * Gathers the about box's facts from two sources. The version strings are stored in the object and
 * stay placeholders until SetVersionInfo replaces them, for instance with what ProgramVersionInfo
 * returns. The host name is read once at construction, while the system name, version and folders
 * are queried from Qt on each call.
 */
#include "ExeInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSysInfo>

namespace {
QString withSeparator(QString path)
{
    path = QDir::toNativeSeparators(path);
    // The root folder "/" stays as it is and "/tmp" becomes "/tmp/". An empty path stays empty,
    // since a lone separator would name the root.
    if (!path.isEmpty() && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}
} // namespace

TExeInfo::TExeInfo() : computerName_(QSysInfo::machineHostName())
{
    const QString unread = QStringLiteral("Updated at run-time");
    // One placeholder for each of the ten fields; a field left out of the list would start empty.
    info_ = {unread, unread, unread, unread, unread, unread, unread, unread, unread, unread};
}

void TExeInfo::SetVersionInfo(const TVersionInfo& info)
{
    info_ = info;
}

QString TExeInfo::OSName() const
{
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString TExeInfo::OSVersion() const
{
    // Qt reports "unknown" when it cannot determine the version.
    return QSysInfo::productVersion() == QLatin1String("unknown") ? QString() : QSysInfo::productVersion();
}

QString TExeInfo::WindowsDir() const
{
    return withSeparator(QDir::rootPath());
}

QString TExeInfo::SystemDir() const
{
    return withSeparator(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
}

QString TExeInfo::TempDir() const
{
    return withSeparator(QDir::tempPath());
}

QDateTime TExeInfo::FileCreation() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

TExeInfo::TVersionInfo ProgramVersionInfo()
{
    TExeInfo::TVersionInfo v;
    v.CompanyName = QStringLiteral("Orvell");
    v.FileDescription = QStringLiteral("Tolvane front office");
    v.FileVersion = QStringLiteral("1.4.0.0");
    v.InternalName = QStringLiteral("QuendlesProject");
    v.LegalCopyright = QStringLiteral("Orvell");
    v.LegalTradeMark = QStringLiteral("Tolvane");
    v.OriginalFileName = QStringLiteral("QuendlesProject");
    v.ProductName = QStringLiteral("Tolvane");
    v.ProductVersion = QStringLiteral("1.4");
    v.Comments = QStringLiteral("Linux; SQLite and PostgreSQL");
    return v;
}
