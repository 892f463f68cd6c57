#pragma once
#include <QDateTime>
#include <QString>

// What the about box tells of the program and the machine. The program's own strings are its
// version information (SetVersionInfo; "Updated at run-time" until given); the machine's are asked
// anew each time they are read.
class TExeInfo {
public:
    TExeInfo();

    struct TVersionInfo {
        QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTradeMark,
            OriginalFileName, ProductName, ProductVersion, Comments;
    };
    void SetVersionInfo(const TVersionInfo& info);
    const TVersionInfo& VersionInfo() const { return info_; }

    QString ComputerName() const { return computerName_; }
    QString OSName() const;    // the system's name, "Unknown" when it gives none
    QString OSVersion() const; // its version, empty when it gives none
    QString WindowsDir() const; // the system's root folder, with its trailing separator
    QString SystemDir() const;  // the folder of the system's libraries, with its trailing separator
    QString TempDir() const;    // the temporary folder, with its trailing separator
    QDateTime FileCreation() const; // the program file's date
    // The component's own version, fixed: a stored value never changes it.
    QString Version() const { return QStringLiteral("1.2.0.1"); }

private:
    TVersionInfo info_;
    QString computerName_;
};

// The program's version information, as the about box shows it.
TExeInfo::TVersionInfo ProgramVersionInfo();
