#pragma once
#include "MailSender.h"

#include <QByteArray>
#include <QString>

// The mail settings file (an INI file, section [Mail]: Host, Port, Security = None | StartTLS | TLS,
// User, Password, CaFile). The password is kept only sealed under the desk's key; the environment
// variable TOLVANE_MAIL_PASSWORD, when set, is used instead of it.
inline const QString kMailSettingsFileName = QStringLiteral("TolvaneMail.ini");
inline constexpr char kMailPasswordVariable[] = "TOLVANE_MAIL_PASSWORD";

// False with *error when the file is missing or unreadable, a value is not understood, or the
// sealed password cannot be opened with key.
bool ReadMailSettings(const QString& path, const QByteArray& key, TMailSettings& settings, QString* error);

// Writes the file owner-only, through a temporary file and a rename, the password sealed under key
// (an empty password writes none).
bool WriteMailSettings(const QString& path, const QByteArray& key, const TMailSettings& settings, QString* error);

QString MailSecurityName(TMailSecurity security);
bool ParseMailSecurity(const QString& name, TMailSecurity& security);
