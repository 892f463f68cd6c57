#include "MoneyEdit.h"

#include "Money.h"

#include <QLocale>
#include <QValidator>

namespace {

// Refuses keys that cannot belong to a regional number; the number itself is read by the parser.
class TRegionalNumberValidator final : public QValidator {
public:
    explicit TRegionalNumberValidator(const TMoneyEdit* edit) : QValidator(const_cast<TMoneyEdit*>(edit)), edit_(edit) {}

    State validate(QString& input, int&) const override
    {
        const QLocale loc;
        const QString group = loc.groupSeparator();
        const QString point = loc.decimalPoint();
        const QString minus = loc.negativeSign();
        const QString t = input.trimmed();
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c.isDigit() || group.contains(c) || point.contains(c))
                continue;
            if (c.isSpace() && group.size() == 1 && group.at(0).isSpace())
                continue; // a blank typed for a no-break-space group separator
            if (i == 0 && edit_->Signed() && (c == QLatin1Char('-') || minus.contains(c)))
                continue;
            return Invalid;
        }
        bool ok = false;
        ParseRegionalNumber(t, &ok);
        return ok ? Acceptable : Intermediate;
    }

private:
    const TMoneyEdit* edit_;
};

} // namespace

TMoneyEdit::TMoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new TRegionalNumberValidator(this));
    connect(this, &QLineEdit::editingFinished, this, &TMoneyEdit::reformat);
}

void TMoneyEdit::SetDecimals(int places)
{
    decimals_ = places;
}

void TMoneyEdit::SetSigned(bool on)
{
    signed_ = on;
}

double TMoneyEdit::Value() const
{
    return RoundHalfAway(ParseRegionalNumber(text()), decimals_);
}

bool TMoneyEdit::IsValid() const
{
    bool ok = false;
    ParseRegionalNumber(text(), &ok);
    return ok;
}

void TMoneyEdit::SetValue(double value)
{
    // setText cuts at the maximum length: a number too long for its groups is shown without them.
    QString shown = FormatRegionalNumber(value, decimals_, groups_);
    if (shown.size() > maxLength())
        shown = FormatRegionalNumber(value, decimals_, false);
    setText(shown);
}

void TMoneyEdit::reformat()
{
    // An unreadable text stays as typed, for the save's check to name it.
    if (!text().trimmed().isEmpty() && IsValid())
        SetValue(Value());
}
