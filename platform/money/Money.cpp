#include "Money.h"

#include <QHash>
#include <QLocale>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

double RoundHalfAway(double value, int places)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // A value that already is the double nearest to a decimal of at most places places (an amount
    // stored before, a whole number) is its own result; the text round trip costs a microsecond.
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (places >= 0 && places <= 8) {
        const double scaled = std::nearbyint(value * kPowers[places]);
        if (std::fabs(scaled) < 1e15 && scaled / kPowers[places] == value)
            return value;
    }
    // The magnitude to 15 significant digits: "d.dddddddddddddde+xx".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, buf + 16);
    const int exp10 = std::atoi(buf + 17);
    // value = d0.d1d2... * 10^exp10: keep the digits down to 10^-places.
    const int keep = exp10 + 1 + places;
    if (keep < 0)
        return 0;
    if (keep >= int(digits.size()))
        return value < 0 ? -std::strtod(buf, nullptr) : std::strtod(buf, nullptr);
    long long n = 0;
    for (int i = 0; i < keep; ++i)
        n = n * 10 + (digits[size_t(i)] - '0');
    if (digits[size_t(keep)] >= '5')
        ++n;
    // Through the decimal text, so the result is the double nearest to the rounded decimal.
    char out[40];
    std::snprintf(out, sizeof out, "%llde-%d", n, places);
    const double rounded = std::strtod(out, nullptr);
    return value < 0 ? -rounded : rounded;
}

qint64 MoneyCents(double amount)
{
    return std::llround(RoundMoney(amount) * 100.0);
}

TTaxSplit SplitTax(double amount, double ratePercent, bool inclusive)
{
    if (ratePercent == 0)
        return {amount, 0, amount};
    const double factor = ratePercent / 100.0 + 1.0;
    TTaxSplit split;
    if (inclusive) {
        split.Net = RoundMoney(amount / factor);
        split.Tax = RoundMoney(amount - split.Net);
        split.Gross = amount;
    } else {
        split.Gross = RoundMoney(amount * factor);
        split.Tax = RoundMoney(split.Gross - amount);
        split.Net = amount;
    }
    return split;
}

double ParseRegionalNumber(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    if (ok)
        *ok = true;
    if (t.isEmpty())
        return 0;
    const QLocale loc;
    const QString group = loc.groupSeparator();
    // A locale that groups with a (narrow) no-break space also takes a plain blank, as typed.
    if (group.size() == 1 && group.at(0).isSpace())
        t.replace(QLatin1Char(' '), group.at(0));
    bool good = false;
    double v = loc.toDouble(t, &good);
    if (!good) {
        // A sign typed with the minus key where the locale has its own minus sign.
        QString minus = t;
        minus.replace(QLatin1Char('-'), loc.negativeSign());
        v = loc.toDouble(minus, &good);
    }
    if (!good || !std::isfinite(v)) {
        if (ok)
            *ok = false;
        return std::nan("");
    }
    return v;
}

QString FormatRegionalNumber(double value, int places, bool groups)
{
    // A list shows many amounts alike, and shows them again: each text is made once in the locale
    // of the moment. The key is the value's bits: -0.0 and NaN are values of their own.
    struct Made {
        QLocale locale;
        QHash<std::pair<quint64, int>, QString> texts;
    };
    thread_local Made made;
    QLocale loc;
    if (loc != made.locale || made.texts.size() >= 4096) {
        made.texts.clear();
        made.locale = loc;
    }
    const std::pair<quint64, int> key{std::bit_cast<quint64>(value), places * 2 + (groups ? 1 : 0)};
    auto found = made.texts.constFind(key);
    if (found != made.texts.cend())
        return found.value();
    loc.setNumberOptions(groups ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return made.texts.insert(key, loc.toString(RoundHalfAway(value, places), 'f', places)).value();
}
