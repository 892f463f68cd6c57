/*
 * Hashes a password on its first request and returns that same string, salt included, for later
 * ones.
 */
#include "TestPasswords.h"

#include <QHash>
#include <sodium.h>

QString FixturePasswordHash(const QString& password)
{
    static QHash<QString, QString> cache;
    auto it = cache.constFind(password);
    if (it != cache.constEnd())
        return *it;
    // A repeated initialisation returns 1, so only a negative result is failure.
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
    const QByteArray utf8 = password.toUtf8();
    // The size includes the terminating zero that fromLatin1 stops at.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        qFatal("could not hash a fixture password");
    return *cache.insert(password, QString::fromLatin1(out));
}
