/*
 * Converts card numbers between their clear form and the text kept in the database. Both
 * directions read the key file afresh through cardKey and show an error dialog when the key fails
 * them. Values that hold no card, and stored texts that are not encrypted, pass through without a
 * key.
 */
#include "CardData.h"

#include "CardCipher.h"
#include "ConnectDatabase.h"
#include "MessageService.h"
#include "PasswordHash.h"
#include "ProcedurePattern.h"
#include "Registry.h"

#include <algorithm>

namespace {

bool holdsNoCard(const QString& number)
{
    // True for an empty text too, as all_of is on an empty range; "0000" holds no card, "0001"
    // does.
    return std::all_of(number.begin(), number.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

// The key, read on each use: a key file copied in while the program runs is taken at once.
QByteArray cardKey(QString* why)
{
    const QString path = CardKeyFilePath();
    if (path.isEmpty()) {
        *why = QStringLiteral("no data folder is known");
        return {};
    }
    return ReadCardKeyFile(path, why);
}

} // namespace

QString CardKeyFilePath()
{
    // Never a bare file name: that would be looked for wherever the program was started.
    const QString folder = ExtractFilePath(UdlPathValue);
    // Joined without a separator, so the folder must end in one, as ExtractFilePath returns it.
    return folder.isEmpty() ? QString() : folder + kCardKeyFileName;
}

bool CardNumberForStorage(const QString& number, QString& stored)
{
    if (holdsNoCard(number)) {
        stored = number;
        return true;
    }
    QString why;
    const QByteArray key = cardKey(&why);
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The card-data key %1 cannot be used (%2), so the card number was not stored.\r"
                                  "Copy the key from the first desk and try again.")
                       .arg(CardKeyFilePath().isEmpty() ? kCardKeyFileName : CardKeyFilePath(), why),
                   mtError, mbOK);
        // Set besides the false result, so the failure is also visible through the shared flag.
        WriteFailed = true;
        return false;
    }
    stored = EncryptCardNumber(number, key);
    return true;
}

QString CardNumberFromStorage(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    if (!IsEncryptedCardNumber(stored))
        return stored;
    QString why;
    const QByteArray key = cardKey(&why);
    // A missing key and a failed decryption both end in nullopt and share one dialog; the reason
    // in brackets appears only when why was filled.
    const std::optional<QString> number = key.isEmpty() ? std::nullopt : DecryptCardNumber(stored, key);
    if (!number) {
        MessageDlg(QStringLiteral("The stored card number cannot be read with the card-data key %1%2.")
                       .arg(CardKeyFilePath(), why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')),
                   mtError, mbOK);
        if (ok)
            *ok = false;
        return QString();
    }
    return *number;
}

QString MaskedCardFromStorage(const QString& stored)
{
    const QString number = stored.trimmed();
    if (number.isEmpty())
        return {};
    // Numbers stored in clear are masked as well. An unreadable one has already raised its dialog
    // in CardNumberFromStorage.
    bool ok = false;
    const QString clear = CardNumberFromStorage(number, &ok);
    return ok ? MaskCardNumber(clear) : QString();
}
