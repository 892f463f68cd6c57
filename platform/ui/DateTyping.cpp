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

    // The text as a date of the field's format, a day or month of one digit too.
    QDateTime read(const QString& text) const
    {
        QString format = edit_->displayFormat();
        for (const QDateTime& d : {edit_->locale().toDateTime(text, format),
                                   edit_->locale().toDateTime(text, format.replace(QLatin1String("dd"), QLatin1String("d"))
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
            before_ = edit_->dateTime();
        typed_ += text;
        if (!whole_ && (!isSeparator(text[0]) || typed_.size() < 2))
            return false; // the section's own keys
        if (!whole_) {
            whole_ = true;
            edit_->setDateTime(before_); // whatever the first keys did to a section
        }
        line_->setText(typed_);
        if (const QDateTime date = read(typed_); date.isValid() && date >= edit_->minimumDateTime()
                                                   && date <= edit_->maximumDateTime())
            edit_->setDateTime(date);
        return true;
    }

    QPointer<QDateTimeEdit> edit_;
    QLineEdit* line_;
    QDateTime before_;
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
