/*
 * Asks Qt's default locale on each call, so nothing is cached.
 */
#include "Regional.h"

#include <QLocale>

QString RegionalShortDateFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

QString RegionalCurrencySymbol()
{
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}
