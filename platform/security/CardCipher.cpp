/*
 * Seals a card number under a secret key into one line of text and opens it again, and also gives
 * a check value for a key and a masked form for display. The stored text is a prefix followed by
 * the Base64 of nonce, authentication tag and ciphertext, so decryption needs just that text and
 * the key. A key of the wrong length makes encryption and the check value throw, while decryption
 * returns no result.
 */
#include "CardCipher.h"

#include "Sodium.h"
#include <sodium.h>
#include <stdexcept>

namespace {

// Marks the stored text as ours; a number kept in clear holds digits only.
const QString kPrefix = QStringLiteral("sb1:");


const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

} // namespace

QString EncryptCardNumber(const QString& number, const QByteArray& key)
{
    if (number.isEmpty())
        return number;
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw std::invalid_argument("the card-data key has the wrong length");
    EnsureSodium();
    const QByteArray plain = number.toUtf8();
    // A 16-digit number gives 24 + 16 + 16 = 56 bytes, which become 76 Base64 characters, or 80
    // with the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(plain), quint64(plain.size()), nonce, bytes(key));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

bool IsEncryptedCardNumber(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

std::optional<QString> DecryptCardNumber(const QString& stored, const QByteArray& key)
{
    // Clear text is returned before the key is looked at, so such rows can be read without a key.
    if (!IsEncryptedCardNumber(stored))
        return stored;
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    EnsureSodium();
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    constexpr qsizetype kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A truncated text would otherwise give a negative size for the buffer below.
    if (box.size() < kOverhead)
        return std::nullopt;
    QByteArray plain(box.size() - kOverhead, Qt::Uninitialized);
    const unsigned char* nonce = bytes(box);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce, bytes(key))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

QString CardKeyCheckValue(const QByteArray& key)
{
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw std::invalid_argument("the card-data key has the wrong length");
    EnsureSodium();
    static const QByteArray label("Tolvane card-data key check");
    unsigned char check[16];
    crypto_generichash(check, sizeof check, bytes(label), quint64(label.size()), bytes(key), size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(check), sizeof check).toHex());
}

QString MaskCardNumber(const QString& number)
{
    const QString t = number.trimmed();
    // Up to four characters are shown whole: "1234" stays as it is, "12345" becomes "*2345".
    const qsizetype shown = qMin<qsizetype>(4, t.size());
    return QString(t.size() - shown, QLatin1Char('*')) + t.right(shown);
}
