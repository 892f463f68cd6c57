#pragma once
#include <QByteArray>
#include <QString>

// Passwords are kept only as libsodium Argon2id strings (salt and parameters inside).
QString HashPassword(const QString& password);            // throws std::runtime_error when out of memory
bool VerifyPassword(const QString& hash, const QString& password);
// The shortest password the program accepts, when provisioned and when a user changes it.
inline constexpr int kMinimumPasswordLength = 8;
inline QString PasswordTooShortText()
{
    return QStringLiteral("A password must have at least %1 characters.").arg(kMinimumPasswordLength);
}

// A random password of the given length from letters and digits that are hard to mistake.
QString GeneratePassword(int length = 14);

// The key that encrypts card numbers at rest: random, kept in an owner-only file outside the database.
QByteArray GenerateCardKey();
// Written as hex digits and a newline, owner-only; never replaces a file, removes one it could not complete.
bool WriteCardKeyFile(const QString& path, const QByteArray& key, QString* error = nullptr);
// The key of a file written by WriteCardKeyFile (or a copy of it); empty, with the reason, when the file
// cannot be read, does not hold a key of the right length, or can be read by its group or others.
QByteArray ReadCardKeyFile(const QString& path, QString* error = nullptr);
// The key file can be read by its group or others (and is refused for it).
bool CardKeyFileOpenToOthers(const QString& path);
// ReadCardKeyFile's reason for a key file others can read, with its one fix; empty when they cannot.
QString CardKeyModeRefusal(const QString& path);
