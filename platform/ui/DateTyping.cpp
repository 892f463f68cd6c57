#include "DateTyping.h"

#include "DeskClock.h"
#include "MessageService.h"
#include "MoneyEdit.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

// ---- The field's format, section by section

enum class TPart { Literal, Day, DayName, Month, MonthName, Year2, Year4, Hour, Minute, Second, Msec, AmPm };

struct TToken {
    TPart Part = TPart::Literal;
    QString Text; // a literal's text
};

bool isNumber(TPart p)
{
    return p != TPart::Literal && p != TPart::DayName && p != TPart::MonthName && p != TPart::AmPm;
}

QList<TToken> tokensOf(const QString& format)
{
    QList<TToken> tokens;
    const auto literal = [&](const QString& text) {
        if (!tokens.isEmpty() && tokens.last().Part == TPart::Literal)
            tokens.last().Text += text;
        else
            tokens.append({TPart::Literal, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') { // quoted text; '' is a quote
            QString text;
            qsizetype end = i + 1;
            if (end < format.size() && format[end] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            for (; end < format.size(); ++end) {
                if (format[end] != u'\'') {
                    text += format[end];
                } else if (end + 1 < format.size() && format[end + 1] == u'\'') {
                    text += u'\'';
                    ++end;
                } else {
                    break;
                }
            }
            literal(text);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        TPart part = TPart::Literal;
        switch (c.unicode()) {
        case 'd': part = run <= 2 ? TPart::Day : TPart::DayName; break;
        case 'M': part = run <= 2 ? TPart::Month : TPart::MonthName; break;
        case 'y': part = run == 2 ? TPart::Year2 : run == 4 ? TPart::Year4 : TPart::Literal; break;
        case 'h':
        case 'H': part = TPart::Hour; break;
        case 'm': part = TPart::Minute; break;
        case 's': part = TPart::Second; break;
        case 'z': part = TPart::Msec; break;
        case 'a':
        case 'A':
            part = TPart::AmPm;
            run = i + 1 < format.size() && (format[i + 1] == u'p' || format[i + 1] == u'P') ? 2 : 1;
            break;
        default: break;
        }
        if (part == TPart::Literal)
            literal(format.mid(i, run));
        else
            tokens.append({part, QString()});
        i += run;
    }
    return tokens;
}

// ---- Reading a text against the format

struct TReading {
    int Day = 0, Month = 0, Year = 0;
    int Hour = -1, Minute = -1, Second = -1, Msec = -1, Pm = -1;
    QList<std::pair<qsizetype, qsizetype>> Spans; // where each token was read
};

// The longest of the names at pos, not followed by a letter: its index and length.
std::pair<int, qsizetype> nameAt(const QString& text, qsizetype pos, const QList<QStringList>& names)
{
    std::pair<int, qsizetype> best{-1, 0};
    for (int i = 0; i < names.size(); ++i)
        for (const QString& name : names[i]) {
            const qsizetype n = name.size();
            if (n > best.second && !name.isEmpty() && QStringView(text).mid(pos, n).compare(name, Qt::CaseInsensitive) == 0
                && (pos + n >= text.size() || !text[pos + n].isLetter()))
                best = {i, n};
        }
    return best;
}

QList<QStringList> monthNames(const QLocale& locale)
{
    QList<QStringList> names;
    for (int m = 1; m <= 12; ++m) {
        QStringList forms;
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            for (QString name : {locale.monthName(m, type), locale.standaloneMonthName(m, type)}) {
                forms << name;
                if (name.endsWith(u'.'))
                    forms << name.chopped(1);
            }
        names << forms;
    }
    return names;
}

QList<QStringList> dayNames(const QLocale& locale)
{
    QList<QStringList> names;
    for (int d = 1; d <= 7; ++d)
        names << QStringList{locale.dayName(d, QLocale::LongFormat), locale.dayName(d, QLocale::ShortFormat),
                             locale.standaloneDayName(d, QLocale::LongFormat), locale.standaloneDayName(d, QLocale::ShortFormat)};
    return names;
}

// A two-digit year in the hundred years from 80 before the desk's year.
int fullYear(int twoDigits)
{
    const int first = DeskToday().year() - 80;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

bool readText(const QString& text, const QList<TToken>& tokens, const QLocale& locale, TReading& r)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = text.size();
    qsizetype pos = 0;
    const auto skipSpace = [&] {
        while (pos < n && text[pos].isSpace())
            ++pos;
    };
    skipSpace();
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const TToken& token = tokens[t];
        const qsizetype start = pos;
        if (token.Part == TPart::Literal) {
            for (QChar want : token.Text) {
                if (want.isSpace())
                    continue;
                skipSpace();
                if (pos >= n || text[pos].toCaseFolded() != want.toCaseFolded())
                    return false;
                ++pos;
            }
            skipSpace();
        } else if (isNumber(token.Part)) {
            while (pos < n && isDigit(text[pos]))
                ++pos;
            qsizetype digits = pos - start;
            // Sections with nothing between them take their own widths.
            if (t + 1 < tokens.size() && isNumber(tokens[t + 1].Part)) {
                const qsizetype width = token.Part == TPart::Year4 ? 4 : token.Part == TPart::Msec ? 3 : 2;
                if (digits > width) {
                    digits = width;
                    pos = start + width;
                }
            }
            const int value = text.mid(start, digits).toInt();
            switch (token.Part) {
            case TPart::Year2:
            case TPart::Year4:
                if (digits != 2 && digits != 4)
                    return false;
                r.Year = digits == 2 ? fullYear(value) : value;
                break;
            case TPart::Msec:
                if (digits < 1 || digits > 3)
                    return false;
                r.Msec = value;
                break;
            default:
                if (digits < 1 || digits > 2)
                    return false;
                (token.Part == TPart::Day      ? r.Day
                 : token.Part == TPart::Month  ? r.Month
                 : token.Part == TPart::Hour   ? r.Hour
                 : token.Part == TPart::Minute ? r.Minute
                                               : r.Second) = value;
                break;
            }
        } else {
            const QList<QStringList> names = token.Part == TPart::MonthName ? monthNames(locale)
                                             : token.Part == TPart::DayName ? dayNames(locale)
                                                                            : QList<QStringList>{
                                                                                  {locale.amText(), QStringLiteral("am")},
                                                                                  {locale.pmText(), QStringLiteral("pm")}};
            const auto [index, length] = nameAt(text, pos, names);
            if (index < 0)
                return false;
            pos += length;
            if (token.Part == TPart::MonthName)
                r.Month = index + 1;
            else if (token.Part == TPart::AmPm)
                r.Pm = index;
        }
        r.Spans.append({start, pos - start});
    }
    skipSpace();
    return pos == n;
}

// The moment a text gives, sections the format lacks taken from the field's earlier moment;
// invalid when the text is not a moment of the format.
QDateTime momentOf(const QString& text, const QList<TToken>& tokens, const QLocale& locale, const QDateTime& earlier)
{
    TReading r;
    if (!readText(text, tokens, locale, r))
        return {};
    const auto has = [&](TPart p) {
        return std::any_of(tokens.begin(), tokens.end(), [p](const TToken& t) { return t.Part == p; });
    };
    const int year = has(TPart::Year2) || has(TPart::Year4) ? r.Year : earlier.date().year();
    const int month = has(TPart::Month) || has(TPart::MonthName) ? r.Month : earlier.date().month();
    if (year < 1 || month < 1 || month > 12)
        return {};
    const int days = QDate(year, month, 1).daysInMonth();
    const int day = has(TPart::Day) ? r.Day : std::min(earlier.date().day(), days);
    if (day < 1 || day > days)
        return {};
    QTime time = earlier.time();
    if (has(TPart::Hour)) {
        int hour = r.Hour;
        if (has(TPart::AmPm)) {
            if (hour < 1 || hour > 12)
                return {};
            hour = hour % 12 + (r.Pm == 1 ? 12 : 0);
        }
        const int minute = has(TPart::Minute) ? r.Minute : 0, second = has(TPart::Second) ? r.Second : 0;
        time = QTime(hour, minute, second, has(TPart::Msec) ? r.Msec : 0);
        if (!time.isValid())
            return {};
    }
    return QDateTime(QDate(year, month, day), time, earlier.timeSpec());
}

// ---- The field's label

// The field's name as its label shows it; a field without one is "The date".
QString fieldName(const QWidget* field)
{
    const QString caption = FieldCaption(field);
    return caption == field->objectName() && field->accessibleName().isEmpty() ? QStringLiteral("The date") : caption;
}

// ---- The typing of one field

class TDateTyping final : public QObject {
public:
    TDateTyping(QDateTimeEdit* edit, QLineEdit* line) : QObject(edit), edit_(edit), line_(line)
    {
        // The program setting a date ends what was being typed.
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!applying_ && pending())
                end();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (busy_ || !edit_)
            return false;
        if (watched == edit_ || watched == line_)
            return fieldEvent(watched, event);
        return pending() && elsewhere(watched, event);
    }

private:
    bool pending() const { return !typed_.isEmpty(); }

    static bool printable(const QKeyEvent* key)
    {
        const QString text = key->text();
        return text.size() == 1 && text[0].isPrint() && !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    }

    static bool modifierOnly(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
               || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
    }

    bool fieldEvent(QObject* watched, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // A key that ends the typing (Tab, Enter, a shortcut): a refused text stops it here.
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched != edit_ || !pending() || printable(key) || modifierOnly(key->key()) || key->key() == Qt::Key_Backspace
                || edits(key))
                return false;
            if (finish()) {
                leaveBy(key);
                return false;
            }
            event->accept();
            eatKey_ = true;
            return true;
        }
        case QEvent::KeyPress:
            return watched == edit_ && keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (!pending())
                return false;
            if (told_ && event->type() != QEvent::Wheel) {
                end(); // the clerk told goes back to the field's date
                return false;
            }
            return !finish();
        case QEvent::FocusOut: {
            if (watched != edit_ || !pending())
                return false;
            if (!edit_->isEnabled() || edit_->isReadOnly()) { // the program took the field from the clerk
                end();
                return false;
            }
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window, a pop-up or a message: the typing goes on when the focus comes back. A
            // click elsewhere is finished by the click itself. Meanwhile the field must not read the text.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MouseFocusReason)
                return true;
            return !finish();
        }
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::ReadOnlyChange:
            if (watched == edit_ && pending())
                end();
            return false;
        default:
            return false;
        }
    }

    bool keyPress(QKeyEvent* key)
    {
        if (eatKey_) {
            eatKey_ = false;
            return true;
        }
        if (edit_->isReadOnly() || !edit_->isEnabled())
            return false;
        if (printable(key)) {
            if (!pending()) {
                start();
            } else if (told_ || (edited_ && line_->selectionLength() == line_->text().size())) {
                typed_.clear(); // the whole text is selected: the new one replaces it
                edited_ = false;
            }
            told_ = false;
            if (edited_) {
                edit(key);
                return true;
            }
            typed_ += key->text();
            show();
            return true;
        }
        if (!pending() || modifierOnly(key->key()))
            return false;
        if (key->key() == Qt::Key_Backspace && (told_ || !edited_)) {
            if (told_)
                typed_.clear();
            else
                typed_.chop(1);
            told_ = false;
            if (pending())
                show();
            else
                end();
            return true;
        }
        if (edits(key)) {
            told_ = false;
            edit(key);
            return true;
        }
        if (!finish())
            return true;
        leaveBy(key);
        return false;
    }

    // A key that edits a text rather than leaving the field: one the text line takes (select all, cut,
    // paste, Home, Delete, a word to the left), or a step up or down, which must not step the date.
    bool edits(const QKeyEvent* key)
    {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return !(key->modifiers() & ~Qt::KeypadModifier);
        default: break;
        }
        // Asked through the program's filters too: a window that gives the key to its menu instead
        // (the main window's Ctrl+C) makes it a shortcut, which a refused text stops.
        QKeyEvent probe(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text());
        probe.ignore();
        busy_ = true;
        QCoreApplication::sendEvent(line_, &probe);
        busy_ = false;
        return probe.isAccepted();
    }

    // The key edits the text the line shows, which is then the text held, as it stands.
    void edit(QKeyEvent* key)
    {
        typed_ = shown();
        edited_ = true;
        const QValidator* validator = line_->validator();
        line_->setValidator(nullptr);
        line_->event(key);
        line_->setValidator(validator);
        typed_ = line_->text();
        if (!pending())
            end();
    }

    // Tab after a date typed leaves the field, whichever section the typing began in.
    void leaveBy(const QKeyEvent* key)
    {
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
            edit_->setCurrentSectionIndex(0);
        else if (key->key() == Qt::Key_Tab)
            edit_->setCurrentSectionIndex(edit_->sectionCount() - 1);
    }

    // A click or the window closing outside the field while a text is typed in it.
    bool elsewhere(QObject* watched, QEvent* event)
    {
        if (event->type() == QEvent::Close) {
            if (watched != edit_->window() || finish())
                return false;
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && eatRelease_) {
            eatRelease_ = false;
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The window's press comes before the focus moves; a widget's after.
        QWidget* target = nullptr;
        if (qobject_cast<QWindow*>(watched))
            target = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        else
            target = qobject_cast<QWidget*>(watched);
        if (!target || target == edit_ || edit_->isAncestorOf(target))
            return false;
        const bool focusMoved = !edit_->hasFocus();
        if (finish()) {
            if (focusMoved) { // the field was left without its focus-out, held while the text was read
                QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
                QCoreApplication::sendEvent(edit_, &out);
            }
            return false;
        }
        eatRelease_ = true;
        return true;
    }

    void start()
    {
        before_ = edit_->dateTime();
        base_ = line_->text();
        section_ = edit_->currentSectionIndex();
        typed_.clear();
        told_ = edited_ = false;
        qApp->installEventFilter(this);
        // The field reads its text again whenever the text or the cursor moves (a section stepped
        // to, the focus passed on): it must not see what is being typed.
        line_->blockSignals(true);
    }

    void stop()
    {
        typed_.clear();
        told_ = edited_ = eatRelease_ = false;
        qApp->removeEventFilter(this);
        line_->blockSignals(false);
    }

    // Back to the field's date as its format shows it.
    void end()
    {
        stop();
        applying_ = true;
        edit_->setDateTime(edit_->dateTime());
        applying_ = false;
    }

    // What the field shows of the typing: the text itself once it has a separator, else the keys in
    // the sections from the one they were typed in, each section taking its width before the next.
    QString shown(qsizetype* cursor = nullptr) const
    {
        const bool whole = edited_ || std::any_of(typed_.begin(), typed_.end(), [](QChar c) { return !c.isLetterOrNumber(); });
        const QList<TToken> tokens = tokensOf(edit_->displayFormat());
        TReading base;
        QList<qsizetype> sections;
        for (qsizetype i = 0; i < tokens.size(); ++i)
            if (tokens[i].Part != TPart::Literal)
                sections << i;
        if (whole || sections.isEmpty() || !readText(base_, tokens, edit_->locale(), base)) {
            if (cursor)
                *cursor = typed_.size();
            return typed_;
        }
        QStringList put(tokens.size());
        qsizetype k = std::clamp<qsizetype>(section_, 0, sections.size() - 1);
        for (QChar c : typed_) {
            const TPart part = tokens[sections[k]].Part;
            const bool last = k + 1 == sections.size();
            const qsizetype width = part == TPart::Year4 || (part == TPart::Year2 && last) ? 4 : part == TPart::Msec ? 3 : 2;
            const bool fits = isNumber(part) ? c.isDigit() && put[sections[k]].size() < width : c.isLetter();
            if (!fits && !put[sections[k]].isEmpty() && !last)
                ++k;
            put[sections[k]] += c;
        }
        QString text;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            text += put[i].isEmpty() ? base_.mid(base.Spans[i].first, base.Spans[i].second) : put[i];
            if (cursor && i == sections[k])
                *cursor = text.size();
        }
        return text;
    }

    void show()
    {
        qsizetype cursor = 0;
        const QString text = shown(&cursor);
        // Shown, not handed to the field: its own reading would take the first date it sees.
        const QValidator* validator = line_->validator();
        line_->setValidator(nullptr);
        line_->setText(text);
        line_->setValidator(validator);
        line_->setCursorPosition(int(cursor));
    }

    // Takes what was typed; false when it is refused.
    bool finish()
    {
        if (!pending())
            return true;
        if (refusing_ && refusing_ != this)
            return false; // held until the clerk leaves this field
        const QString text = shown();
        const QLocale locale = edit_->locale();
        const QString format = edit_->displayFormat();
        const QDateTime moment = momentOf(text, tokensOf(format), locale, before_);
        const bool dateOnly = !(edit_->displayedSections() & QDateTimeEdit::TimeSections_Mask);
        const bool inRange = moment.isValid()
                             && (dateOnly ? moment.date() >= edit_->minimumDate() && moment.date() <= edit_->maximumDate()
                                          : moment >= edit_->minimumDateTime() && moment <= edit_->maximumDateTime());
        if (inRange) {
            stop();
            applying_ = true;
            if (dateOnly)
                edit_->setDate(moment.date());
            else
                edit_->setDateTime(moment);
            edit_->setDateTime(edit_->dateTime()); // shows it as the format does
            applying_ = false;
            return true;
        }
        const QString name = fieldName(edit_);
        const QString earlier = locale.toString(before_, format);
        const QString why = (moment.isValid()
                                ? QStringLiteral("\"%1\" is not a date %2 takes: it takes %3 to %4.")
                                      .arg(text, name, locale.toString(edit_->minimumDateTime(), format),
                                           locale.toString(edit_->maximumDateTime(), format))
                                : QStringLiteral("\"%1\" is not a date for %2. Type the date as the field shows it, such as %3.")
                                      .arg(text, name, earlier))
                            + QStringLiteral(" Press Backspace now to keep the earlier date, %1.").arg(earlier);
        refusing_ = this;
        busy_ = true;
        MessageBox(edit_->window(), why, name, MB_ICONERROR | MB_OK);
        busy_ = false;
        if (edit_) {
            told_ = true;
            edit_->setFocus(Qt::OtherFocusReason);
            show();
            line_->selectAll();
        }
        refusing_ = nullptr;
        return false;
    }

    QPointer<QDateTimeEdit> edit_;
    QPointer<QLineEdit> line_;
    QDateTime before_; // the field's moment when the typing began
    QString base_;     // and its text
    int section_ = 0;  // the section the typing began in
    QString typed_;
    bool told_ = false;      // the text shown was refused; the next key starts anew
    bool edited_ = false;    // an editing key made the held text the line's text as it stands
    bool eatKey_ = false;    // the key whose shortcut a refusal stopped
    bool eatRelease_ = false; // the release of a click a refusal stopped
    bool applying_ = false;
    bool busy_ = false; // the refusal's message is up
    // The field whose refusal is up or taking the focus back. Another field the focus leaves then
    // holds its text: two refusing fields would take the focus from each other without end.
    static inline TDateTyping* refusing_ = nullptr;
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
