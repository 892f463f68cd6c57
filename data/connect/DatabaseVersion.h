#pragma once
#include <QString>

class TADOConnection;

// What a database is to this program, read without writing anything to it.
enum class TDatabaseVersion { Current, Older, Newer, NotOurs };

struct TDatabaseCheck {
    TDatabaseVersion Version = TDatabaseVersion::NotOurs;
    QString Found; // the version read ("1.3", "1.5"); empty when not ours
};

// The version the program works with, and the update tag that marks it in the update log.
inline const QString kProgramDatabaseVersion = QStringLiteral("1.4");

// Reads the program's tables and the update log of conn's open database. Throws EDatabaseError
// when they cannot be read.
TDatabaseCheck CheckDatabaseVersion(TADOConnection& conn);

// The start-up's check, run before the connection writes anything: every outcome but Current
// throws EDatabaseRefused naming the database.
void RequireCurrentDatabase(TADOConnection& conn);

// The same check for the tools that work on every version of ours (provisioning, the updater): only
// a database that is not ours is refused.
void RequireProgramDatabase(TADOConnection& conn);
