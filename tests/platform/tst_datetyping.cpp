// A date typed into a date field of a form is the date taken when the clerk has finished typing it,
// however the field was entered (Tab, a click on one of its sections), on desks of several regions;
// a text that is not a date of the field's format is refused naming the field, and nothing goes on
// with the date the field held before.
#include "DateTyping.h"
#include "DeskClock.h"
#include "MessageService.h"
#include "QnForm.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

namespace {

const QDate kEarlier(2026, 12, 17); // the field's date before the clerk types
const QDateTime kDeskNow(QDate(2026, 12, 17), QTime(9, 0));

// A form with one labelled date field between an edit and a Save button (also Ctrl+S) that records
// the date it saves with.
class TDateForm : public TQnForm {
public:
    TDateForm(const QLocale& locale, const QString& format)
    {
        before = new QLineEdit(this);
        date = new QDateEdit(this);
        date->setObjectName("dteDepositDue");
        date->setLocale(locale);
        date->setDisplayFormat(format.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : format);
        date->setDate(kEarlier);
        save = new QPushButton("&Save", this);
        save->setDefault(true);
        auto* layout = new QGridLayout(this);
        layout->addWidget(before, 0, 1);
        layout->addWidget(new QLabel("* Deposit Due:", this), 1, 0);
        layout->addWidget(date, 1, 1);
        layout->addWidget(save, 2, 1);
        connect(save, &QPushButton::clicked, this, [this] { saved << date->date(); });
        connect(new QShortcut(QKeySequence("Ctrl+S"), this), &QShortcut::activated, save, &QPushButton::click);
    }
    QLineEdit* before;
    QDateEdit* date;
    QPushButton* save;
    QList<QDate> saved;
};

// Day, month and year in the order and with the separator of the locale's short date (or with
// the day and the month the other way round).
QString inDeskOrder(const QLocale& locale, const QString& day, const QString& month, const QString& year, bool swapped = false)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QChar separator = u'/';
    for (QChar c : format)
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    // A month by name where the format names it.
    bool number = false;
    const int m = month.toInt(&number);
    const QString monthText = format.contains("MMM") && number && m >= 1 && m <= 12 ? locale.monthName(m, QLocale::ShortFormat) : month;
    qsizetype dayAt = format.indexOf(u'd'), monthAt = format.indexOf(u'M');
    if (swapped)
        std::swap(dayAt, monthAt);
    QList<std::pair<qsizetype, QString>> parts{{dayAt, day}, {monthAt, monthText}, {format.indexOf(u'y'), year}};
    std::sort(parts.begin(), parts.end());
    return parts[0].second + separator + parts[1].second + separator + parts[2].second;
}

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Enters the field as asked: Tab from the edit before it, or a click on its day or year.
bool enter(TDateForm& form, const QString& entry)
{
    QDateEdit* date = form.date;
    auto* line = date->findChild<QLineEdit*>();
    if (entry == "tab") {
        form.before->setFocus();
        QTest::keyClick(form.before, Qt::Key_Tab);
        return QApplication::focusWidget() == date;
    }
    const QDateTimeEdit::Section wanted = entry == "click day" ? QDateTimeEdit::DaySection : QDateTimeEdit::YearSection;
    const QString text = line->text();
    const QFontMetrics metrics(line->font());
    for (int i = 0; i < text.size(); ++i) {
        const int x = line->contentsMargins().left() + 3 + metrics.horizontalAdvance(text.left(i)) + metrics.horizontalAdvance(text.at(i)) / 2;
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
        if (QApplication::focusWidget() == date && date->currentSection() == wanted)
            return true;
    }
    return false;
}

} // namespace

class TestDateTyping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetDeskClock(kDeskNow); }
    void cleanupTestCase() { SetDeskClock(QDateTime()); }

    // Typed, then Save clicked: the date saved is the date typed, or the text is refused and
    // nothing is saved.
    void typedDateIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format"); // empty: the locale's short date
        QTest::addColumn<QString>("entry");  // "tab", "click day", "click year"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("taken"); // invalid: refused
        struct TText {
            const char* Name;
            const char *Day, *Month, *Year;
            QDate Taken;
            bool Swapped = false;
        };
        const TText texts[] = {
            {"four-digit year", "31", "12", "2027", QDate(2027, 12, 31)},
            {"two-digit year", "31", "12", "27", QDate(2027, 12, 31)},
            {"two-digit year of the last century", "15", "06", "50", QDate(1950, 6, 15)},
            {"one-digit day and month", "5", "3", "2028", QDate(2028, 3, 5)},
            {"29 Feb of a leap year", "29", "02", "2028", QDate(2028, 2, 29)},
            {"29 Feb of a common year", "29", "02", "2027", QDate()},
            {"31 Apr", "31", "04", "2027", QDate()},
            {"day 0", "00", "05", "2027", QDate()},
            {"month 13", "12", "13", "2027", QDate()},
            {"letters", "12", "ab", "2027", QDate()},
            {"day and month swapped", "29", "12", "2027", QDate(), true},
        };
        for (const char* locale : {"C", "en_GB", "en_US", "de_DE"})
            for (const char* entry : {"tab", "click day", "click year"})
                for (const TText& t : texts)
                    QTest::addRow("%s, %s, %s", locale, entry, t.Name)
                        << QString(locale) << QString() << QString(entry) << inDeskOrder(QLocale(locale), t.Day, t.Month, t.Year, t.Swapped)
                        << t.Taken;
        // The hundred years of a two-digit year: 80 before the desk's year to 19 after it.
        QTest::newRow("two-digit year, 19 years ahead") << "en_US" << "" << "tab" << "1/2/45" << QDate(2045, 1, 2);
        QTest::newRow("two-digit year, 80 years back") << "en_US" << "" << "tab" << "1/2/46" << QDate(1946, 1, 2);
        QTest::newRow("de_DE, two-digit year, 80 years back") << "de_DE" << "" << "click year" << "02.01.46" << QDate(1946, 1, 2);
        // A format of the field's own.
        QTest::newRow("month by name, click on the year") << "C" << "d MMM yyyy" << "click year" << "31 Dec 2027" << QDate(2027, 12, 31);
        QTest::newRow("month by name, click on the day") << "en_GB" << "dd MMM yyyy" << "click day" << "17 Jan 2027" << QDate(2027, 1, 17);
        QTest::newRow("month by name, the day alone") << "en_GB" << "dd MMM yyyy" << "click day" << "5" << QDate(2026, 12, 5);
        QTest::newRow("month by German name") << "de_DE" << "dd MMM yyyy" << "tab" << "03 Mai 2027" << QDate(2027, 5, 3);
        QTest::newRow("month by name, not a month") << "en_GB" << "dd MMM yyyy" << "tab" << "17 Dex 2027" << QDate();
        QTest::newRow("month by name, a number for the month") << "en_GB" << "dd MMM yyyy" << "tab" << "17/12/2027" << QDate();
        // Keys for one section stay in it; what they make is read as the field shows it.
        QTest::newRow("the day alone") << "en_GB" << "" << "click day" << "24" << QDate(2026, 12, 24);
        QTest::newRow("the year alone, two digits") << "en_US" << "" << "click year" << "28" << QDate(2028, 12, 17);
        QTest::newRow("the year alone, four digits") << "de_DE" << "" << "click year" << "2028" << QDate(2028, 12, 17);
        QTest::newRow("the day alone, past the month's end") << "en_GB" << "dd/MM/yyyy" << "click day" << "32" << QDate();
        QTest::newRow("day, month and year without separators") << "en_GB" << "" << "tab" << "31122027" << QDate(2027, 12, 31);
        QTest::newRow("a year of three digits") << "en_GB" << "" << "tab" << "31/12/202" << QDate();
        QTest::newRow("something after the date") << "en_GB" << "" << "tab" << "31/12/2027/1" << QDate();
    }
    void typedDateIsTakenOrRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QDate, taken);
        TDateForm form{QLocale(locale), format};
        QVERIFY(showActive(form));
        QVERIFY2(enter(form, entry), qPrintable(entry));
        TMessageScript script;
        QTest::keyClicks(form.date, typed);
        QTest::mouseClick(form.save, Qt::LeftButton);
        if (taken.isValid()) {
            QCOMPARE(script.Texts(), QStringList());
            QCOMPARE(form.saved, QList<QDate>{taken});
            QCOMPARE(form.date->date(), taken);
            return;
        }
        QCOMPARE(form.saved, QList<QDate>());
        QCOMPARE(script.Shown().size(), 1);
        // The field still shows what was typed, and the message quotes it under the field's label.
        const QString shown = form.date->findChild<QLineEdit*>()->text();
        if (typed.contains(u'/') || typed.contains(u'.') || typed.contains(u' '))
            QCOMPARE(shown, typed);
        else
            QVERIFY2(shown.contains(typed), qPrintable(shown));
        const QString text = script.Shown().first().Text;
        QVERIFY2(text.contains("Deposit Due") && !text.contains("*") && text.contains('"' + shown + '"'), qPrintable(text));
        QCOMPARE(QApplication::focusWidget(), form.date);
        QCOMPARE(form.date->date(), kEarlier);
        // The clerk mends the text and the save goes through with it.
        script.Clear();
        const QLocale desk(locale);
        QTest::keyClicks(form.date, format.isEmpty() ? inDeskOrder(desk, "2", "1", "2027") : desk.toString(QDate(2027, 1, 2), format));
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(form.saved, QList<QDate>{QDate(2027, 1, 2)});
    }

    // Every way of finishing the typing takes the date, or refuses it and stops what it would do.
    void waysOutOfTheField_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("taken");
        for (const char* way : {"Enter", "Tab", "Ctrl+S", "close", "focus moved by the program"}) {
            QTest::addRow("%s, a date", way) << QString(way) << "31/12/2027" << QDate(2027, 12, 31);
            QTest::addRow("%s, 31 Apr", way) << QString(way) << "31/04/2027" << QDate();
        }
    }
    void waysOutOfTheField()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QDate, taken);
        TDateForm form{QLocale("en_GB"), QString()};
        QVERIFY(showActive(form) && enter(form, "tab"));
        TMessageScript script;
        QTest::keyClicks(form.date, typed);
        if (way == "Enter")
            QTest::keyClick(form.date, Qt::Key_Return);
        else if (way == "Tab")
            QTest::keyClick(form.date, Qt::Key_Tab);
        else if (way == "Ctrl+S")
            QTest::keyClick(form.date, Qt::Key_S, Qt::ControlModifier);
        else if (way == "close")
            form.close();
        else
            form.before->setFocus();
        QCOMPARE(script.Shown().size(), taken.isValid() ? 0 : 1);
        if (taken.isValid()) {
            QCOMPARE(form.date->date(), taken);
            if (way == "Enter" || way == "Ctrl+S")
                QCOMPARE(form.saved, QList<QDate>{taken});
            if (way == "close")
                QVERIFY(!form.isVisible());
            if (way == "Tab")
                QCOMPARE(QApplication::focusWidget(), form.save);
            return;
        }
        QVERIFY(script.Shown().first().Text.contains("\"31/04/2027\""));
        QCOMPARE(form.saved, QList<QDate>());
        QCOMPARE(form.date->date(), kEarlier);
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.date);
    }

    // After a refusal the keys that edit a text edit the refused one and tell nothing; only leaving
    // the field reads it again.
    void editingKeysEditTheRefusedText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("keys"); // key sequences, one after the other
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shows"); // empty: the field's earlier date
        QTest::addColumn<QDate>("taken");   // invalid: refused again when the field is left
        for (const char* name : {"C", "en_GB", "en_US", "de_DE"}) {
            const QLocale locale(name);
            const QString apr31 = inDeskOrder(locale, "31", "04", "2027"), jun15 = inDeskOrder(locale, "15", "06", "2027");
            const QString mar20 = inDeskOrder(locale, "20", "03", "2027"), jun15Of202 = inDeskOrder(locale, "15", "06", "202");
            const QDate june(2027, 6, 15);
            QTest::addRow("%s, select all, then a date", name) << name << apr31 << "Ctrl+A" << "" << mar20 << mar20 << QDate(2027, 3, 20);
            QTest::addRow("%s, Home, Delete", name) << name << "x" + jun15 << "Home, Del" << "" << "" << jun15 << june;
            QTest::addRow("%s, End, Left, Delete", name) << name << jun15 + "9" << "End, Left, Del" << "" << "" << jun15 << june;
            QTest::addRow("%s, End, then a digit", name) << name << jun15Of202 << "End" << "" << "7" << jun15 << june;
            QTest::addRow("%s, a letter selected and cut", name) << name << "x" + jun15 << "Home, Shift+Right, Ctrl+X" << "" << "" << jun15 << june;
            QTest::addRow("%s, pasted over the text", name) << name << apr31 << "Ctrl+V" << mar20 << "" << mar20 << QDate(2027, 3, 20);
            QTest::addRow("%s, up, page down, End, Backspace", name) << name << jun15 + "9" << "Up, PgDown, End, Backspace" << "" << ""
                                                                  << jun15 << june;
            QTest::addRow("%s, the cursor moved, still not a date", name) << name << apr31 << "Home, Right, Ctrl+Right, End" << "" << ""
                                                                          << apr31 << QDate();
            QTest::addRow("%s, select all, Backspace", name) << name << apr31 << "Ctrl+A, Backspace" << "" << "" << "" << kEarlier;
        }
    }
    void editingKeysEditTheRefusedText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, refused);
        QFETCH(QString, keys);
        QFETCH(QString, clipboard);
        QFETCH(QString, typed);
        QFETCH(QString, shows);
        QFETCH(QDate, taken);
        TDateForm form{QLocale(locale), QString()};
        QVERIFY(showActive(form) && enter(form, "tab"));
        auto* line = form.date->findChild<QLineEdit*>();
        const QString earlier = line->text();
        if (shows.isEmpty())
            shows = earlier;
        TMessageScript script;
        QTest::keyClicks(form.date, refused);
        QTest::keyClick(form.date, Qt::Key_Tab);
        QCOMPARE(script.Shown().size(), 1);
        script.Clear();
        if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        for (const QString& key : keys.split(", "))
            QTest::keySequence(form.date, QKeySequence(key));
        QTest::keyClicks(form.date, typed);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(line->text(), shows);
        QCOMPARE(QApplication::focusWidget(), form.date);
        QTest::keyClick(form.date, Qt::Key_Tab);
        if (taken.isValid()) {
            QCOMPARE(script.Texts(), QStringList());
            QCOMPARE(form.date->date(), taken);
            if (shows != earlier) // a field showing its own date takes Tab to its next section
                QCOMPARE(QApplication::focusWidget(), form.save);
            return;
        }
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY2(script.Shown().first().Text.contains('"' + shows + '"'), qPrintable(script.Shown().first().Text));
        QCOMPARE(form.date->date(), kEarlier);
        QCOMPARE(QApplication::focusWidget(), form.date);
    }

    // Two fields holding texts that are not dates, the focus moved from one to the other by the
    // program: the field left refuses once and keeps the focus, the other holds its text.
    void twoRefusedFieldsRefuseOnce_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("fromArrival"); // the focus is in Arrival and goes to Departure, or back
        for (const char* name : {"C", "en_GB", "en_US", "de_DE"}) {
            QTest::addRow("%s, Arrival to Departure", name) << name << true;
            QTest::addRow("%s, Departure to Arrival", name) << name << false;
        }
    }
    void twoRefusedFieldsRefuseOnce()
    {
        QFETCH(QString, locale);
        QFETCH(bool, fromArrival);
        const QLocale desk(locale);
        QWidget window;
        auto* layout = new QGridLayout(&window);
        QDateEdit* fields[2];
        for (int i = 0; i < 2; ++i) {
            fields[i] = new QDateEdit(&window);
            fields[i]->setLocale(desk);
            fields[i]->setDisplayFormat(desk.dateFormat(QLocale::ShortFormat));
            fields[i]->setDate(kEarlier);
            layout->addWidget(new QLabel(i == 0 ? "Arrival:" : "Departure:", &window), i, 0);
            layout->addWidget(fields[i], i, 1);
            TypeWholeDates(fields[i]);
        }
        QDateEdit* left = fields[fromArrival ? 0 : 1];
        QDateEdit* other = fields[fromArrival ? 1 : 0];
        QVERIFY(showActive(window));
        TMessageScript script;
        left->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(left, inDeskOrder(desk, "31", "04", "2027"));
        QTest::keyClick(left, Qt::Key_Tab);
        QCOMPARE(script.Shown().size(), 1);
        QTest::keyClicks(other, inDeskOrder(desk, "30", "02", "2027")); // keys to a field without the focus
        QCOMPARE(QApplication::focusWidget(), left);
        // The fields passing the focus back and forth would not end: stop them after a few rounds.
        struct TRounds final : QObject {
            QList<QObject*> Fields;
            int Seen = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                return event->type() == QEvent::FocusOut && Fields.contains(watched) && ++Seen > 8;
            }
        } rounds;
        rounds.Fields = {fields[0], fields[1]};
        qApp->installEventFilter(&rounds);
        script.Clear();
        other->setFocus(Qt::OtherFocusReason);
        qApp->removeEventFilter(&rounds);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY2(script.Shown().first().Text.contains(fromArrival ? "Arrival" : "Departure"), qPrintable(script.Shown().first().Text));
        QCOMPARE(QApplication::focusWidget(), left);
        QCOMPARE(left->date(), kEarlier);
        QCOMPARE(other->date(), kEarlier);
    }

    // The refusal says how the field keeps the date it had, and that way keeps it: Backspace at once,
    // while the refused text is selected. After End it takes one character, as in any text.
    void refusalSaysHowToKeepTheEarlierDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("outOfRange"); // a date before the field's first
        QTest::addColumn<bool>("endFirst");   // End before the Backspace
        for (const char* name : {"C", "en_GB", "en_US", "de_DE"}) {
            const QLocale locale(name);
            QTest::addRow("%s, not a date", name) << name << inDeskOrder(locale, "31", "04", "2027") << false << false;
            QTest::addRow("%s, before the first date", name) << name << inDeskOrder(locale, "31", "12", "2025") << true << false;
        }
        QTest::addRow("en_GB, not a date, End first") << "en_GB" << "31/04/2027" << false << true;
    }
    void refusalSaysHowToKeepTheEarlierDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, outOfRange);
        QFETCH(bool, endFirst);
        const QLocale desk(locale);
        TDateForm form{desk, QString()};
        const QDate first(2026, 1, 1), last(2030, 12, 31);
        form.date->setDateRange(first, last);
        QVERIFY(showActive(form) && enter(form, "tab"));
        const QString format = form.date->displayFormat();
        const QString earlier = desk.toString(kEarlier, format);
        TMessageScript script;
        QTest::keyClicks(form.date, typed);
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(script.Shown().size(), 1);
        const QString says = outOfRange ? QString("\"%1\" is not a date Deposit Due takes: it takes %2 to %3.")
                                              .arg(typed, desk.toString(first, format), desk.toString(last, format))
                                        : QString("\"%1\" is not a date for Deposit Due. Type the date as the field shows it, such as %2.")
                                              .arg(typed, earlier);
        const QString keep = QString(" Press Backspace now to keep the earlier date, %1.").arg(earlier);
        QCOMPARE(script.Shown().first().Text, says + keep);
        script.Clear();
        if (endFirst) {
            QTest::keyClick(form.date, Qt::Key_End);
            QTest::keyClick(form.date, Qt::Key_Backspace);
            QCOMPARE(form.date->findChild<QLineEdit*>()->text(), typed.chopped(1));
            QTest::mouseClick(form.save, Qt::LeftButton);
            QCOMPARE(script.Shown().size(), 1); // the text left is refused in its turn
            const QString again = script.Shown().first().Text;
            QVERIFY2(again.startsWith('"' + typed.chopped(1) + '"') && again.endsWith(keep), qPrintable(again));
            script.Clear();
        }
        QTest::keyClick(form.date, Qt::Key_Backspace);
        QCOMPARE(form.date->findChild<QLineEdit*>()->text(), earlier);
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(form.saved, QList<QDate>{kEarlier});
    }

    // Backspace takes back what was typed; all of it gives the field its date back.
    void backspaceTakesTheTypingBack()
    {
        TDateForm form{QLocale("en_GB"), QString()};
        QVERIFY(showActive(form) && enter(form, "tab"));
        TMessageScript script;
        QTest::keyClicks(form.date, "31/04");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(form.date, Qt::Key_Backspace);
        QTest::keyClicks(form.date, "/05/2027");
        QTest::keyClick(form.date, Qt::Key_Tab);
        QCOMPARE(form.date->date(), QDate(2027, 5, 31));
        form.date->setFocus();
        QTest::keyClicks(form.date, "31/04");
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form.date, Qt::Key_Backspace);
        QTest::keyClick(form.date, Qt::Key_Tab);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(form.date->date(), QDate(2027, 5, 31));
        QCOMPARE(form.date->findChild<QLineEdit*>()->text(), QString("31/05/2027"));
    }

    // A field the program disables while a text is typed drops the text: nothing is told and the
    // field keeps its date.
    void disabledFieldDropsTheTyping()
    {
        TDateForm form{QLocale("en_GB"), QString()};
        QVERIFY(showActive(form) && enter(form, "tab"));
        TMessageScript script;
        QTest::keyClicks(form.date, "31/04/2027");
        form.date->setEnabled(false);
        QTest::mouseClick(form.save, Qt::LeftButton);
        QCOMPARE(script.Texts(), QStringList());
        QCOMPARE(form.saved, QList<QDate>{kEarlier});
        QCOMPARE(form.date->findChild<QLineEdit*>()->text(), QString("17/12/2026"));
    }

    // A field outside the forms, which the program hands to the typing itself.
    void fieldOutsideAForm()
    {
        QWidget window;
        auto* layout = new QGridLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* date = new QDateEdit(&window);
        date->setLocale(QLocale("en_US"));
        date->setDisplayFormat("M/d/yy");
        date->setDate(kEarlier);
        layout->addWidget(before, 0, 1);
        layout->addWidget(new QLabel("Date From:", &window), 1, 0);
        layout->addWidget(date, 1, 1);
        TypeWholeDates(date);
        QVERIFY(showActive(window));
        TMessageScript script;
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, "12/31/27");
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->date(), QDate(2027, 12, 31));
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, "31/12/27");
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY2(script.Shown().first().Text.contains("Date From"), qPrintable(script.Shown().first().Text));
        QCOMPARE(date->date(), QDate(2027, 12, 31));
    }
};

QTEST_MAIN(TestDateTyping)
#include "tst_datetyping.moc"
