#include "DateTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Watches one date field: what was typed since the field was entered or last edited by section.
class TDateTyping final : public QObject {
public:
    TDateTyping(QDateTimeEdit* edit, QLineEdit* line) : QObject(edit), edit_(edit), line_(line) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            typed_.clear();
            whole_ = false;
            break;
        case QEvent::KeyPress:
            if (watched == edit_)
                return typed(static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isSeparator(QChar c) const { return !c.isLetterOrNumber() && edit_->displayFormat().contains(c); }

    // The text as a date of the field's format, a day or month of one digit too. A date, not a
    // date-time: a local midnight would move the day with the zone.
    QDate read(const QString& text) const
    {
        QString format = edit_->displayFormat();
        for (const QDate& d : {edit_->locale().toDate(text, format),
                               edit_->locale().toDate(text, format.replace(QLatin1String("dd"), QLatin1String("d"))
                                                                .replace(QLatin1String("MM"), QLatin1String("M")))})
            if (d.isValid())
                return d;
        return {};
    }

    bool typed(QKeyEvent* key)
    {
        const QString text = key->text();
        const bool printable = text.size() == 1 && text[0].isPrint()
                               && !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (!printable || (!text[0].isLetterOrNumber() && !isSeparator(text[0]))) {
            typed_.clear(); // arrows, Backspace, shortcuts: the clerk edits by sections
            whole_ = false;
            return false;
        }
        if (typed_.isEmpty())
            before_ = edit_->date();
        typed_ += text;
        if (!whole_ && (!isSeparator(text[0]) || typed_.size() < 2))
            return false; // the section's own keys
        if (!whole_) {
            whole_ = true;
            edit_->setDate(before_); // whatever the first keys did to a section
        }
        line_->setText(typed_);
        if (const QDate date = read(typed_); date.isValid() && date >= edit_->minimumDate() && date <= edit_->maximumDate())
            edit_->setDate(date);
        return true;
    }

    QPointer<QDateTimeEdit> edit_;
    QLineEdit* line_;
    QDate before_;
    QString typed_;
    bool whole_ = false;
};

} // namespace

void TypeWholeDates(QDateTimeEdit* edit)
{
    auto* line = edit ? edit->findChild<QLineEdit*>() : nullptr;
    if (!line || edit->property("qnWholeDates").toBool())
        return;
    edit->setProperty("qnWholeDates", true);
    auto* typing = new TDateTyping(edit, line);
    edit->installEventFilter(typing);
    line->installEventFilter(typing);
}
