#pragma once
#include <QString>

// Money and value arithmetic: the one rounding of amounts, and the one parser of typed numbers.

// Rounds to places decimals, half away from zero, on the decimal value the computation meant:
// 2.675 -> 2.68, 1.005 -> 1.01, 2.01 * 1.5 -> 3.02, -2.675 -> -2.68. The binary noise of a double
// (3.0149999999999997 for 2.01 * 1.5) is removed first by keeping 15 significant digits.
double RoundHalfAway(double value, int places = 2);
inline double RoundMoney(double value) { return RoundHalfAway(value, 2); }
// Amounts are stored with four decimals.
inline double RoundStored(double value) { return RoundHalfAway(value, 4); }

// An amount in whole cents after RoundMoney: balances are compared in cents, so 0.004 is settled
// and 0.01 is owing.
qint64 MoneyCents(double amount);

// An amount split at a tax rate in percent, each figure rounded to cents. Tax-inclusive, the
// amount holds its tax: Net = amount / (1 + rate / 100), Tax = amount - Net, Gross = amount.
// Tax-exclusive, the tax comes on top: Gross = amount * (1 + rate / 100), Tax = Gross - amount,
// Net = amount. At 0 % the net and the gross are the amount and the tax 0.
struct TTaxSplit {
    double Net = 0;
    double Tax = 0;
    double Gross = 0;
};
TTaxSplit SplitTax(double amount, double ratePercent, bool inclusive);

// A number typed in the user's regional format ("1,234.50", "1 234,50"); blanks around it are
// ignored and an empty text means 0. ok (when given) tells whether the text was a number; an
// unreadable text gives NaN, which no column takes, never a 0 that would be stored as typed.
double ParseRegionalNumber(const QString& text, bool* ok = nullptr);

// The amount in the regional format with places decimals and group separators ("1,234.50").
QString FormatRegionalNumber(double value, int places = 2, bool groups = true);
