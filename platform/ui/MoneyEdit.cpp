#include "MoneyEdit.h"

#include "MessageService.h"
#include "Money.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QValidator>
#include <cmath>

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

QString cleanCaption(QString text)
{
    // "&&" shows one ampersand; a single one marks the Alt letter.
    text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text.remove(QLatin1Char('*'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label placed before field in layout or one of its inner layouts: the nearest widget to its
// left, past spacers and empty cells.
const QLabel* labelBefore(QLayout* layout, const QWidget* field)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(field))))
            return label;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == field) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                for (int c = column - 1; c >= 0; --c)
                    if (QLayoutItem* left = grid->itemAtPosition(row, c); left && left->widget())
                        return qobject_cast<const QLabel*>(left->widget());
                return nullptr;
            }
            if (qobject_cast<QBoxLayout*>(layout))
                for (int j = i - 1; j >= 0; --j)
                    if (const QWidget* w = layout->itemAt(j)->widget())
                        return qobject_cast<const QLabel*>(w);
            return nullptr;
        }
        if (QLayout* inner = item->layout())
            if (const QLabel* label = labelBefore(inner, field))
                return label;
    }
    return nullptr;
}

} // namespace

QString FieldCaption(const QWidget* field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field && !cleanCaption(label->text()).isEmpty())
            return cleanCaption(label->text());
    if (const QWidget* parent = field->parentWidget(); parent && parent->layout())
        if (const QLabel* label = labelBefore(parent->layout(), field); label && !cleanCaption(label->text()).isEmpty())
            return cleanCaption(label->text());
    return field->objectName();
}

namespace {

bool amountReadable(TMoneyEdit* edit)
{
    const QString problem = edit->Problem();
    if (problem.isEmpty())
        return true;
    MessageDlg(QStringLiteral("The value of \"%1\" %2").arg(FieldCaption(edit), problem), mtError, mbOK);
    edit->setFocus();
    return false;
}

} // namespace

bool AmountsReadable(QWidget* form)
{
    for (TMoneyEdit* edit : form->findChildren<TMoneyEdit*>())
        if (!amountReadable(edit))
            return false;
    return true;
}

bool AmountsReadable(std::initializer_list<TMoneyEdit*> edits)
{
    for (TMoneyEdit* edit : edits)
        if (!amountReadable(edit))
            return false;
    return true;
}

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
    return Problem().isEmpty();
}

QString TMoneyEdit::Problem() const
{
    const QString typed = text().trimmed();
    if (typed.isEmpty() && required_)
        return QStringLiteral("is empty.\rType a number such as %1.").arg(FormatRegionalNumber(1234.5, decimals_));
    bool ok = false;
    const double value = ParseRegionalNumber(typed, &ok);
    if (!ok)
        return QStringLiteral("cannot be read: \"%1\".\rType a number such as %2.").arg(typed, FormatRegionalNumber(1234.5, decimals_));
    QString bare = typed;
    for (const QChar c : QLocale().groupSeparator())
        bare.remove(c);
    bare.remove(QLatin1Char(' '));
    // The zeros the edit itself adds after the decimal point are not the user's characters: 13
    // typed in a three-decimal edit shows "13.000" and still fits five.
    if (const QString point = QLocale().decimalPoint(); bare.contains(point)) {
        while (bare.endsWith(QLatin1Char('0')))
            bare.chop(1);
        if (bare.endsWith(point))
            bare.chop(point.size());
    }
    if (limit_ > 0 && bare.size() > limit_)
        return QStringLiteral("is longer than the %1 characters it takes: \"%2\".").arg(limit_).arg(typed);
    if (std::fabs(value) >= std::pow(10.0, kMoneyWholeDigits))
        return QStringLiteral("is too large: \"%1\".\rType at most %2 digits before the decimal point.").arg(typed).arg(kMoneyWholeDigits);
    if (!signed_ && value < 0)
        return QStringLiteral("cannot be negative: \"%1\".").arg(typed);
    return {};
}

void TMoneyEdit::SetValue(double value)
{
    if (std::isnan(value)) { // a figure computed from an unreadable one is not shown as a number
        setText(QString());
        return;
    }
    // A number too long for its groups within the limit is shown without them.
    QString shown = FormatRegionalNumber(value, decimals_, groups_);
    if (limit_ > 0 && shown.size() > limit_)
        shown = FormatRegionalNumber(value, decimals_, false);
    setText(shown);
}

void TMoneyEdit::reformat()
{
    // A text the edit does not take stays as typed, for the save's check to name it.
    if (!text().trimmed().isEmpty() && IsValid())
        SetValue(Value());
}
