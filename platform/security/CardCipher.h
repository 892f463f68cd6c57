#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Card numbers at rest: libsodium secretbox under the desk's card-data key (GenerateCardKey), stored as
// text so that they fit the card-number columns.
inline const QString kCardKeyFileName = QStringLiteral("TolvaneCardKey.key");

// A fresh nonce each time: the same number never gives the same stored text twice. Empty stays empty.
// Throws std::invalid_argument for a key of the wrong length.
QString EncryptCardNumber(const QString& number, const QByteArray& key);
// Stored text that EncryptCardNumber did not write (rows kept in clear before) is a number as it is.
bool IsEncryptedCardNumber(const QString& stored);
// The number of a stored text; nullopt when it was encrypted under another key or has been altered.
std::optional<QString> DecryptCardNumber(const QString& stored, const QByteArray& key);
// A value that tells whether two desks hold the same key without giving the key away (a keyed hash
// of a fixed text): the database keeps it so that a desk with another key stores no card number.
// Throws std::invalid_argument for a key of the wrong length.
QString CardKeyCheckValue(const QByteArray& key);
// What is shown, printed or listed outside the entry dialogs: the last four digits, the rest as '*'.
QString MaskCardNumber(const QString& number);
