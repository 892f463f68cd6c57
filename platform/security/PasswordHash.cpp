/*
 * Hashes and checks passwords, draws random passwords and card keys, and keeps a card key in a
 * small hex text file. The functions that hash or draw random data call EnsureSodium first,
 * because libsodium has to be initialised before use. Key file failures come back as false or an
 * empty key, with the reason in the optional error, whereas HashPassword throws.
 */
#include "PasswordHash.h"

#include "Sodium.h"

#include <QFile>
#include <algorithm>
#include <sodium.h>
#include <stdexcept>

QString HashPassword(const QString& password)
{
    EnsureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QString& password)
{
    EnsureSodium();
    const QByteArray h = hash.trimmed().toLatin1();
    // A hash string must fit in STRBYTES including its final zero, so one of that size or longer
    // is refused unread. An empty hash matches no password.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

QString GeneratePassword(int length)
{
    EnsureSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    // The minus one keeps the array's final zero out of the draw. A length of zero or less gives
    // an empty string.
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

QByteArray GenerateCardKey()
{
    EnsureSodium();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

bool WriteCardKeyFile(const QString& path, const QByteArray& key, QString* error)
{
    QFile f(path);
    // NewOnly fails when the path exists, and the mode is given at creation, so the key is at no
    // moment in a file with wider permissions.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray text = key.toHex() + '\n';
    // Flushing brings a write error, such as a full disk, to light while the file can still be
    // removed.
    if (f.write(text) != text.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        f.close();
        f.remove();
        return false;
    }
    return true;
}

bool CardKeyFileOpenToOthers(const QString& path)
{
    return QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QString CardKeyModeRefusal(const QString& path)
{
    if (!CardKeyFileOpenToOthers(path))
        return {};
    const QFileDevice::Permissions p = QFile::permissions(path);
    // Qt keeps the owner, group and other bits four bits apart, a Unix mode three. For example
    // 0x6644 gives 6, 4 and 4, shown as 0644.
    const int mode = ((int(p) >> 12) & 7) << 6 | ((int(p) >> 4) & 7) << 3 | (int(p) & 7);
    return QStringLiteral("its mode is %1, so others than its owner can read it; make it owner-only with chmod 600")
        .arg(mode, 4, 8, QLatin1Char('0'));
}

QByteArray ReadCardKeyFile(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    constexpr qsizetype kHexDigits = 2 * crypto_secretbox_KEYBYTES;
    // For a 32-byte key this reads up to 80 bytes for 64 digits, which leaves room for the
    // newline; atEnd below refuses anything longer.
    const QByteArray text = f.read(kHexDigits + 16).trimmed();
    static const QByteArray hexDigits("0123456789abcdefABCDEF");
    // Checked here because fromHex silently skips characters that are not hex digits.
    const bool allHex = std::all_of(text.begin(), text.end(), [](char c) { return hexDigits.contains(c); });
    if (text.size() != kHexDigits || !allHex || !f.atEnd())
        return fail(QStringLiteral("it does not hold a card-data key (%1 hexadecimal digits)").arg(kHexDigits));
    // A key others can read is no secret any more: it is refused until the owner closes it again.
    if (const QString refusal = CardKeyModeRefusal(path); !refusal.isEmpty())
        return fail(refusal);
    return QByteArray::fromHex(text);
}
