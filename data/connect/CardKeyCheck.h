#pragma once
#include <QString>

class TADOConnection;

// The check value (CardKeyCheckValue) of the card-data key a database was set up with. The key
// itself stays in the desks' key files; the value only tells whether a desk holds the same one.

// Empty when the database holds none (one set up before the value was kept). Throws EDatabaseError.
QString ReadDatabaseCardKeyCheck(TADOConnection& conn);

// Records check as the database's, in the caller's transaction when one is open. Throws EDatabaseError.
void StoreDatabaseCardKeyCheck(TADOConnection& conn, const QString& check);
