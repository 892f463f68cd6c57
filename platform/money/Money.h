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

// A number typed in the user's regional format ("1,234.50", "1 234,50"); blanks around it are
// ignored and an empty text means 0. ok (when given) tells whether the text was a number; an
// unreadable text gives NaN, which no column takes, never a 0 that would be stored as typed.
double ParseRegionalNumber(const QString& text, bool* ok = nullptr);

// The amount in the regional format with places decimals and group separators ("1,234.50").
QString FormatRegionalNumber(double value, int places = 2, bool groups = true);
