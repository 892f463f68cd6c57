#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

// A database failure carrying a text fit for the user: the server's message line, never the
// statement or the bound values that some servers echo after it. Procedures catch it around their
// writes; anything uncaught reaches the application's exception report.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message, bool busy = false)
        : std::runtime_error(message.toStdString()), Message(message), Busy(busy) {}
    QString Message;
    bool Busy = false; // another desk holds a lock: trying again later can succeed
};

// A database the program will not use as it is (another version, or none of its own): connecting
// again cannot help.
class EDatabaseRefused : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A failure already told in its procedure's own dialog: it ends the handler that asked, which
// shows nothing more.
class EDatabaseErrorTold : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// What a busy database tells the user, whichever engine answered.
inline const QString kDatabaseBusyText = QStringLiteral("Another desk is saving. Try again.");
// A statement cut by its time-out, or a server that did not answer in time.
inline const QString kDatabaseSlowText = QStringLiteral("The database took too long to answer. Try again.");
// The link to the server is gone; the next action connects again.
inline const QString kDatabaseLostText = QStringLiteral("The database server cannot be reached. Try again.");

// The engine could not store a write: the disk holding the database is full, or the database (its
// file, or a server that takes no writes) cannot be written. Whatever the write was, none of it stays.
inline const QString kDatabaseFullText = QStringLiteral("The database's disk is full, so nothing was saved.");
inline const QString kDatabaseReadOnlyText = QStringLiteral("The database cannot be written to, so nothing was saved.");

// The error for a failed statement: busy answers become kDatabaseBusyText, a statement time-out
// kDatabaseSlowText, every other error its first message line.
EDatabaseError DatabaseError(const QSqlError& error);
