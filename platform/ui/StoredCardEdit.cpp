#include "StoredCardEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Digits only, except while a masked number is shown: a key typed over it is let through, and
// the edit then puts what was typed in its place.
class TCardDigits final : public QRegularExpressionValidator {
public:
    explicit TCardDigits(const TStoredCardEdit* card, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent), card_(card)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        return card_->Masking() ? Acceptable : QRegularExpressionValidator::validate(input, pos);
    }

private:
    const TStoredCardEdit* card_;
};

// What an edit put into before to make after: the part between their common start and end.
QString typedInto(const QString& before, const QString& after)
{
    int head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    int tail = 0;
    while (tail < before.size() - head && tail < after.size() - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return after.mid(head, after.size() - head - tail);
}

} // namespace

TStoredCardEdit::TStoredCardEdit(QLineEdit* edit) : QObject(edit), edit_(edit)
{
    edit->setValidator(new TCardDigits(this, edit));
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (masked_.isEmpty() || typed == masked_)
            return;
        // A new number is being typed: only the digits typed over the masked one stay.
        QString digits = typedInto(masked_, typed);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        Forget();
        edit_->setText(digits);
    });
}

void TStoredCardEdit::Show(const QString& masked, const QString& stored)
{
    masked_ = masked;
    stored_ = masked.isEmpty() ? QString() : stored;
    edit_->setText(masked.isEmpty() ? QStringLiteral("0") : masked);
}

void TStoredCardEdit::Forget()
{
    masked_.clear();
    stored_.clear();
}

bool TStoredCardEdit::Kept() const
{
    return !masked_.isEmpty() && edit_->text() == masked_;
}
