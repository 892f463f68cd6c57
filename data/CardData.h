#pragma once
#include <QString>

// Card numbers as the card-number columns hold them: encrypted under this desk's card-data key, which
// lives in the data folder next to the data-link file (the folder of UdlPathValue), never in the
// database or the program.
// Empty when no data folder is known.
QString CardKeyFilePath();

// The text a card-number column receives. An empty number or one of zeros only (the dialogs' cleared
// value) holds no card and needs no key. False, after the error dialog, when the key cannot be read
// or is not the database's: the caller then writes nothing, since a number is never stored in clear
// nor under a key the other desks do not hold.
bool CardNumberForStorage(const QString& number, QString& stored);

// The number of a stored text, for the entry dialogs that take a card; a number stored in clear
// before is returned as it is. Empty with *ok false, after the error dialog, when this desk's key
// cannot read it.
QString CardNumberFromStorage(const QString& stored, bool* ok = nullptr);

// A stored card number as lists, views and prints show it: masked to its last four digits; empty
// when there is none or this desk's key cannot read it.
QString MaskedCardFromStorage(const QString& stored);

// Said once after the login: this desk's key is not the one the database was set up with.
void WarnWhenCardKeyDiffers();
