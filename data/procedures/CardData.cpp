#include "CardData.h"

#include "CardCipher.h"
#include "CardKeyCheck.h"
#include "ConnectDatabase.h"
#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "PasswordHash.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "Registry.h"


#include <algorithm>

namespace {

bool holdsNoCard(const QString& number)
{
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

// What the database says of this desk's key: the same key, another one, or nothing (set up before the
// database kept the key's check value). Throws EDatabaseError.
enum class TKeyMatch { Same, Other, Unknown };
TKeyMatch matchWithDatabase(const QByteArray& key)
{
    const QString check = ReadDatabaseCardKeyCheck(QnDataMod->ADOConnection);
    if (check.isEmpty())
        return TKeyMatch::Unknown;
    return check == CardKeyCheckValue(key) ? TKeyMatch::Same : TKeyMatch::Other;
}

QString otherKeyText()
{
    return QStringLiteral("This desk's card-data key is not the database's key.\r"
                          "Card numbers are not stored at this desk until %1 is replaced by a copy from a desk that works "
                          "with this database.")
        .arg(CardKeyFilePath());
}

} // namespace

QString CardKeyFilePath()
{
    // Never a bare file name: that would be looked for wherever the program was started.
    const QString folder = ExtractFilePath(UdlPathValue);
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
        // A desk that has its key but left it open to others needs only to close the file again: the
        // reason already says how, so no other fix is offered beside it.
        const QString path = CardKeyFilePath();
        const QString name = path.isEmpty() ? kCardKeyFileName : path;
        const bool openToOthers = !path.isEmpty() && why == CardKeyModeRefusal(path);
        MessageDlg(openToOthers ? QStringLiteral("The card-data key %1 cannot be used, so the card number was not stored: %2, then try again.")
                                      .arg(name, why)
                                : QStringLiteral("The card-data key %1 cannot be used (%2), so the card number was not stored.\r"
                                                 "Copy the key from the first desk and try again.")
                                      .arg(name, why),
                   mtError, mbOK);
        WriteFailed = true;
        return false;
    }
    // Stored under another key, the number could be read at this desk only.
    try {
        if (matchWithDatabase(key) == TKeyMatch::Other) {
            MessageDlg(otherKeyText(), mtError, mbOK);
            WriteFailed = true;
            return false;
        }
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("The database's card-data key cannot be checked, so the card number was not stored.\r") + e.Message,
                   mtError, mbOK);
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
    bool ok = false;
    const QString clear = CardNumberFromStorage(number, &ok);
    return ok ? MaskCardNumber(clear) : QString();
}

void WarnWhenCardKeyDiffers()
{
    QString why;
    const QByteArray key = cardKey(&why);
    if (key.isEmpty())
        return; // a store says why the key cannot be used
    try {
        if (matchWithDatabase(key) == TKeyMatch::Other)
            MessageDlg(otherKeyText(), mtWarning, mbOK);
    } catch (const EDatabaseError&) {
        // a store checks again and reports the error
    }
}

bool CheckCardFields(QWidget* owner, const QString& card, bool cardTypeChosen, int cardFrom, QWidget* typeList, QWidget* cardBox)
{
    const int length = card.trimmed().size();
    if (length >= cardFrom && !cardTypeChosen)
        return RefuseField(owner, MsgCardTypeMissing, QStringLiteral("Select a Credit Card Type"), typeList);
    if (cardTypeChosen && length < 15)
        return RefuseField(owner, MsgCardNumberCheck, QStringLiteral("Credit Card Number check"), cardBox);
    return true;
}
