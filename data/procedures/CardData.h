#pragma once
#include <QString>

class QWidget;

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

// From how many characters a typed card number counts as a card. The payment details of a
// reservation and of a split invoice count from 2, since a cleared box there holds one "0"; the
// payment entry and the sundry buyer count from 6.
constexpr int kCardFromTwo = 2;
constexpr int kCardFromSix = 6;

// The card fields of a payment form: a card number of cardFrom characters or more needs a card type
// (the type list drops down), and a card type needs a number of 15 or more (focus on the number).
// False after the error box.
bool CheckCardFields(QWidget* owner, const QString& card, bool cardTypeChosen, int cardFrom, QWidget* typeList, QWidget* cardBox);
