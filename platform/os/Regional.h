#pragma once
#include <QString>

// The user's regional settings, read from the locale.
QString RegionalShortDateFormat();
QString RegionalCurrencySymbol();
