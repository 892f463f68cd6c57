/*
 * Keeps the mail settings in the [Mail] section of an INI file, with the password sealed under a
 * key derived from the desk's key. Reading and writing share mailKey and the security names, so
 * what WriteMailSettings stores ReadMailSettings can open with the same desk key. Both report
 * failure by returning false, with the reason in error when the caller gave one.
 */
#include "MailSettings.h"

#include "CardCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <sodium.h>

namespace {

const QString kSection = QStringLiteral("Mail/");

// A key of its own for the mail password, derived from the desk's key, so one key never serves two
// purposes.
QByteArray mailKey(const QByteArray& deskKey)
{
    // The derivation needs a key of exactly this length. sodium_init may be called repeatedly;
    // only a negative result is a failure. An empty return means that the key cannot be used.
    if (deskKey.size() != crypto_kdf_KEYBYTES || sodium_init() < 0)
        return {};
    QByteArray sub(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    // The number 1 and the eight-byte context are part of the derivation: change either and
    // passwords already stored no longer open.
    crypto_kdf_derive_from_key(reinterpret_cast<unsigned char*>(sub.data()), size_t(sub.size()), 1, "qnmailpw",
                               reinterpret_cast<const unsigned char*>(deskKey.constData()));
    return sub;
}

QByteArray iniValue(const QString& value)
{
    // QSettings reads a quoted value back exactly, whatever it holds.
    QString v = value;
    // Backslashes are doubled first; the other way round, the backslash put before a quote would
    // be doubled too. So a"b\c becomes a\"b\\c.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return "\"" + v.toUtf8() + "\"";
}

} // namespace

QString MailSecurityName(TMailSecurity security)
{
    switch (security) {
    case TMailSecurity::None:
        return QStringLiteral("None");
    case TMailSecurity::StartTls:
        return QStringLiteral("StartTLS");
    case TMailSecurity::Tls:
        return QStringLiteral("TLS");
    }
    return QString();
}

// Compares with MailSecurityName, so reading accepts exactly the names that writing produces, in
// any case. On false, security is left unchanged.
bool ParseMailSecurity(const QString& name, TMailSecurity& security)
{
    for (TMailSecurity s : {TMailSecurity::None, TMailSecurity::StartTls, TMailSecurity::Tls})
        if (name.trimmed().compare(MailSecurityName(s), Qt::CaseInsensitive) == 0) {
            security = s;
            return true;
        }
    return false;
}

bool ReadMailSettings(const QString& path, const QByteArray& key, TMailSettings& settings, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("the mail settings file %1 does not exist").arg(path));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return fail(QStringLiteral("the mail settings file %1 cannot be read").arg(path));
    // Filled in here and copied out only at the end, so a failed read leaves the caller's settings
    // as they were.
    TMailSettings s;
    s.Host = ini.value(kSection + QStringLiteral("Host")).toString().trimmed();
    if (s.Host.isEmpty())
        return fail(QStringLiteral("the mail settings file %1 names no Host").arg(path));
    if (!ParseMailSecurity(ini.value(kSection + QStringLiteral("Security"), QStringLiteral("StartTLS")).toString(), s.Security))
        return fail(QStringLiteral("Security in %1 is not None, StartTLS or TLS").arg(path));
    // Read as text, so that a typed 0 or a word is an error, while a missing or blank entry leaves
    // Port at 0, the usual port.
    const QString port = ini.value(kSection + QStringLiteral("Port")).toString().trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        s.Port = port.toInt(&ok);
        if (!ok || s.Port < 1 || s.Port > 65535)
            return fail(QStringLiteral("Port in %1 is not a port number").arg(path));
    }
    s.User = ini.value(kSection + QStringLiteral("User")).toString().trimmed();
    s.CaFile = ini.value(kSection + QStringLiteral("CaFile")).toString().trimmed();
    // The variable wins even when it is set to nothing; the file's password is then not looked at
    // and the key not needed.
    if (qEnvironmentVariableIsSet(kMailPasswordVariable)) {
        s.Password = qEnvironmentVariable(kMailPasswordVariable);
    } else {
        const QString sealed = ini.value(kSection + QStringLiteral("Password")).toString();
        if (!sealed.isEmpty()) {
            // A password typed into the file in clear is not taken: it must not be kept that way.
            if (!IsEncryptedCardNumber(sealed))
                return fail(QStringLiteral("the password in %1 is not sealed; set it again with TolvaneSetup --mail-password-stdin").arg(path));
            const std::optional<QString> open = DecryptCardNumber(sealed, mailKey(key));
            if (!open)
                return fail(QStringLiteral("the password in %1 was sealed under another desk's key").arg(path));
            s.Password = *open;
        }
    }
    settings = s;
    return true;
}

bool WriteMailSettings(const QString& path, const QByteArray& key, const TMailSettings& settings, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray sub = mailKey(key);
    // Only a password needs the key, so settings without one can be written with an unusable key.
    if (!settings.Password.isEmpty() && sub.isEmpty())
        return fail(QStringLiteral("the desk's key cannot be used"));
    QByteArray text = "[Mail]\n";
    text += "Host=" + iniValue(settings.Host) + "\n";
    if (settings.Port > 0)
        text += "Port=" + QByteArray::number(settings.Port) + "\n";
    text += "Security=" + MailSecurityName(settings.Security).toUtf8() + "\n";
    if (!settings.User.isEmpty())
        text += "User=" + iniValue(settings.User) + "\n";
    if (!settings.Password.isEmpty())
        text += "Password=" + iniValue(EncryptCardNumber(settings.Password, sub)) + "\n";
    if (!settings.CaFile.isEmpty())
        text += "CaFile=" + iniValue(settings.CaFile) + "\n";
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failure keeps
    // the old settings. The file is written anew: entries other than those above are not carried
    // over.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(text);
    // commit also fails when an earlier write did, which is why the result of write is not tested.
    if (!f.commit())
        return fail(f.errorString());
    return true;
}
