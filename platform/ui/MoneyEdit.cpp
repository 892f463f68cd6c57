#include "MoneyEdit.h"

#include "Money.h"

TMoneyEdit::TMoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &TMoneyEdit::reformat);
}

void TMoneyEdit::SetDecimals(int places)
{
    decimals_ = places;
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
    setText(FormatRegionalNumber(value, decimals_, groups_));
}

void TMoneyEdit::reformat()
{
    // An unreadable text stays as typed, for the save's check to name it.
    if (!text().trimmed().isEmpty() && IsValid())
        SetValue(Value());
}
