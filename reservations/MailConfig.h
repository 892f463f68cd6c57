#pragma once
#include "MailSender.h"

#include <QString>

// This desk's mail settings: TolvaneMail.ini in the data folder next to the data-link file, its
// password sealed under the desk's card-data key (TolvaneSetup --mail-host ... writes it).
// Empty when no data folder is known.
QString MailSettingsFilePath();
// False with *why when the file or the key cannot be used.
bool ReadDeskMailSettings(TMailSettings& settings, QString* why);
