// Every form of the program at the front desk's screen and keyboard: each opens at its own size
// inside 1280x760 with every label and value whole (fields measured with the widest text they show,
// grids with their headers, footers and numbers, pop-up lists with a long item), read-only edits out
// of the Tab order, and Enter and Escape doing what the clerk chose. The table is the program's own
// list of forms, so a new form is checked as soon as the start-up makes it.
#include "ConnectDatabase.h"
#include "CreateQuendle.h"
#include "GlobalText.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "NewReservation.h"
#include "QnForm.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "QuoteStatus.h"
#include "Letters.h"
#include "Reservations.h"
#include "RoomsAndRates.h"
#include "UserDetails.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "FormSlot.h"
#include "StartUp.h"
#include "FormControls.h"
#include "DataGrid.h"
#include "FieldWidth.h"
#include "GridFigures.h"
#include "Money.h"
#include "MoneyEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QAction>
#include <QButtonGroup>
#include <QVBoxLayout>
#include <QToolButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace {
const QSize kScreen(1280, 760); // 1280x800 less a task bar
const int kTitleBar = 32;       // the window frame the desktop adds above the form

// Shows every page on the way from the form down to w.
void reveal(QWidget* w, QWidget* form)
{
    for (QWidget* p = w; p && p != form; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(p);
        else
            stack->setCurrentWidget(p);
    }
    QCoreApplication::processEvents();
}

bool inner(const QWidget* w)
{
    return qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
}

// A widget Qt builds from parts of its own, which it lays out and orders itself.
bool composite(const QWidget* w)
{
    return qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QDialogButtonBox*>(w);
}

bool insideComposite(const QWidget* w, const QWidget* form)
{
    for (; w && w != form; w = w->parentWidget())
        if (composite(w))
            return true;
    return false;
}

// What of the form is cut off: labels narrower than their text, dates and numbers narrower than
// their widest value.
QStringList clipped(QWidget* form)
{
    QStringList out;
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->window() != form || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        reveal(l, form);
        if (l->isVisible() && l->width() < l->minimumSizeHint().width())
            out << QStringLiteral("%1 \"%2\" %3<%4").arg(l->objectName(), l->text()).arg(l->width()).arg(l->minimumSizeHint().width());
    }
    for (QAbstractSpinBox* s : form->findChildren<QAbstractSpinBox*>()) {
        if (s->window() != form)
            continue;
        reveal(s, form);
        if (s->isVisible() && s->width() < s->minimumSizeHint().width())
            out << QStringLiteral("%1 %2<%3").arg(s->objectName()).arg(s->width()).arg(s->minimumSizeHint().width());
    }
    return out;
}

// The widest value an edit is made for, where the edit tells: an amount for a money box (a rate
// or percentage for one with more decimals), all the digits of a number or digits-only field, a
// payer's name, and what a read-only edit shows (no typing scrolls it).
QString widestValue(const QLineEdit* e)
{
    if (auto* money = qobject_cast<const TMoneyEdit*>(e))
        return FormatRegionalNumber(money->Decimals() > 2 ? 99.0 : 999999.99, money->Decimals(), money->Groups());
    if (auto* number = qobject_cast<const QIntValidator*>(e->validator()))
        return QString::number(number->top()).left(e->maxLength());
    if (auto* pattern = qobject_cast<const QRegularExpressionValidator*>(e->validator());
        pattern && pattern->regularExpression().pattern() == QLatin1String("[0-9]*"))
        return QString(std::min(e->maxLength(), 19), QLatin1Char('0')); // a card number at most
    if (const QString widest = WidestText(e); !widest.isEmpty())
        return widest; // what the form says the field is made for
    // A date shown read-only: the widest of the year in the desk's short form.
    if (e->isReadOnly() && e->objectName().contains(QLatin1String("Date")) && !e->objectName().contains(QLatin1String("Time")))
        return std::max(e->text(), WidestShortDate(e->fontMetrics()), [e](const QString& a, const QString& b) {
            return e->fontMetrics().horizontalAdvance(a) < e->fontMetrics().horizontalAdvance(b);
        });
    if (e->isReadOnly())
        return e->text();
    // A payer's name is read back to the payer: thirty ordinary letters are seen whole.
    if (e->objectName() == QLatin1String("edtPayerName"))
        return OrdinaryText(std::min(e->maxLength(), 30));
    return QString();
}

// Line edits narrower than their widest value.
QStringList clippedValues(QWidget* form)
{
    QStringList out;
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (e->window() != form || inner(e))
            continue;
        const QString value = widestValue(e);
        if (value.isEmpty())
            continue;
        reveal(e, form);
        if (!e->isVisible())
            continue;
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins margins = e->textMargins();
        const int room = e->width() - 2 * frame - 4 - margins.left() - margins.right(); // 2 px each side inside the frame
        const int needed = e->fontMetrics().horizontalAdvance(value);
        if (room < needed)
            out << QStringLiteral("%1 \"%2\" %3<%4").arg(e->objectName(), value).arg(room).arg(needed);
    }
    return out;
}

// A field's declared type by its name, as the tables declare it (the widest where several do).
TColumnType declaredType(const QString& field)
{
    static QHash<QString, TColumnType> types;
    if (types.isEmpty()) {
        TADOConnection& conn = QnDataMod->ADOConnection;
        for (const QString& table : conn.Database().tables())
            for (const QString& column : conn.ColumnNames(table)) {
                const TColumnType type = conn.ColumnType(table, column);
                TColumnType& kept = types[column];
                if (kept.Kind == TColumnType::Other || (type.Kind == kept.Kind && type.Width > kept.Width))
                    kept = type;
            }
    }
    return types.value(field.toLower());
}

// Date fields the program stores as days, at midnight: they show no time. Every other date field
// holds a moment and shows its time beside the date.
const QStringList kDayFields = {"BillDate", "BillLineDate", "GuestSince", "QuoteDate", "QuoteLineDate", "RateFromDate",
                                "RateToDate", "ResvDate", "ResvDateArrive", "ResvDateDepart"};
// Text fields up to this many letters hold a code, a number, a status or a name picked from a
// list, read whole; longer ones are free text (names, descriptions, notes) and scroll.
const int kWholeTextLetters = 25;

// The widest value a grid column shows, by its field: the widest date of the year in the desk's
// short form (with the time of a moment), or a short text field filled to its width.
QString widestCell(const QString& field, const QFontMetrics& metrics)
{
    const TColumnType type = declaredType(field);
    if (type.Kind == TColumnType::DateTime) {
        const bool day = std::any_of(kDayFields.begin(), kDayFields.end(), [&](const QString& f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
        return WidestShortDate(metrics) + (day ? QString() : QStringLiteral(" 00:00:00"));
    }
    if (type.Kind == TColumnType::Text && type.Width > 0 && type.Width <= kWholeTextLetters)
        return OrdinaryText(type.Width);
    return QString();
}

// Grid columns that cut their header, their footer, a number of their rows, or the widest date or
// short text their field holds.
QStringList clippedGrids(QWidget* form)
{
    QStringList out;
    for (TDataGrid* g : form->findChildren<TDataGrid*>()) {
        if (g->window() != form)
            continue;
        reveal(g, form);
        if (!g->isVisible())
            continue;
        out << CutGridFigures(g);
        QFont bold = g->font();
        bold.setBold(true); // the active cell is drawn bold
        const QFontMetrics metrics(bold);
        const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        // A number or a centred value the right edge cuts (a text shows its start): columns that
        // would all fit the grid are not pushed out so.
        int allNeed = 0, left = 0;
        QString beyond;
        for (int c = 0; c < g->ColumnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString widest = c == 0 ? QString() : widestCell(g->Columns()[c - 1].Field, metrics);
            const int needed = std::max(widest.isEmpty() ? 0 : metrics.horizontalAdvance(widest) + margins,
                                        c == 0 ? g->columnWidth(0) : g->horizontalHeader()->sectionSizeHint(c));
            if (c > 0 && !widest.isEmpty() && g->columnWidth(c) < needed)
                out << QStringLiteral("%1 %2 \"%3\" %4<%5").arg(g->objectName(), g->Columns()[c - 1].Field, widest).arg(g->columnWidth(c)).arg(needed);
            const bool text = c > 0 && (g->Columns()[c - 1].Alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
            const int shown = std::clamp(g->viewport()->width() - left, 0, g->columnWidth(c));
            if (beyond.isEmpty() && !text && shown < g->columnWidth(c))
                beyond = g->HeaderText(c);
            allNeed += needed;
            left += g->columnWidth(c);
        }
        if (!beyond.isEmpty() && allNeed <= g->viewport()->width())
            out << QStringLiteral("%1 \"%2\" beyond the right edge at %3 px (the columns need %4)").arg(g->objectName(), beyond).arg(g->viewport()->width()).arg(allNeed);
    }
    return out;
}

// Plain tables (the calendar of days) whose header is narrower than its text, a date measured as
// the widest of the year.
QStringList clippedHeaders(QWidget* form)
{
    QStringList out;
    for (QTableView* t : form->findChildren<QTableView*>()) {
        if (t->window() != form || qobject_cast<TDataGrid*>(t))
            continue;
        reveal(t, form);
        QHeaderView* header = t->horizontalHeader();
        if (!t->isVisible() || header->isHidden())
            continue;
        const QFontMetrics metrics(header->font());
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            QString text = t->model()->headerData(c, Qt::Horizontal).toString();
            int needed = header->sectionSizeHint(c);
            if (QLocale().toDate(text, QLocale().dateFormat(QLocale::ShortFormat)).isValid()) {
                const QString widest = WidestShortDate(metrics);
                needed += metrics.horizontalAdvance(widest) - metrics.horizontalAdvance(text);
                text = widest;
            }
            if (header->sectionSize(c) < needed) {
                out << QStringLiteral("%1 header \"%2\" %3<%4").arg(t->objectName(), text).arg(header->sectionSize(c)).arg(needed);
                break; // the first is enough: the days share their width
            }
        }
    }
    return out;
}

// Pop-up lists that cut an item of thirty letters (a service's or a guest's name): its cell in the
// shown column narrower than the text, or reaching past the list's right edge. A list of several
// columns side by side (a service beside its group) shows such an item whole in each of them.
QStringList narrowLists(QWidget* form)
{
    QStringList out;
    const QString item = QStringLiteral("Extras Airport Transfer Return");
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        if (c->window() != form)
            continue;
        reveal(c, form);
        if (!c->isVisible() || !c->isEnabled())
            continue;
        const QSignalBlocker quiet(c); // the item is the check's, not the clerk's
        const int index = c->currentIndex();
        // Into the shown column, as the program fills a list of several columns, and beside it.
        QAbstractItemModel* model = c->model();
        const QModelIndex root = c->rootModelIndex();
        const int row = model->rowCount(root);
        if (!model->insertRow(row, root))
            continue;
        auto* tree = qobject_cast<QTreeView*>(c->view());
        QList<int> columns{c->modelColumn()};
        for (int column = 0; tree && column < model->columnCount(root); ++column)
            if (column != c->modelColumn() && !tree->isColumnHidden(column))
                columns << column;
        for (int column : columns)
            model->setData(model->index(row, column, root), item);
        // The item's text margins inside its cell.
        const int needed = c->view()->fontMetrics().horizontalAdvance(item)
                           + 2 * (c->view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, c->view()) + 1);
        c->showPopup();
        QCoreApplication::processEvents();
        for (int column : columns) {
            const QRect cell = c->view()->visualRect(model->index(row, column, root));
            const int room = std::min(cell.right() + 1, c->view()->viewport()->width()) - std::max(cell.left(), 0);
            if (room < needed)
                out << QStringLiteral("%1 column %2 %3<%4").arg(c->objectName()).arg(column).arg(room).arg(needed);
        }
        c->hidePopup();
        model->removeRow(row, root);
        c->setCurrentIndex(index);
    }
    return out;
}

// Read-only edits Tab still stops at.
QStringList readOnlyTabStops(QWidget* form)
{
    QStringList out;
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (e->window() == form && !inner(e) && e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus))
            out << e->objectName();
    return out;
}

// The widgets of a layout item, with everything inside them.
QList<QWidget*> widgetsOf(QLayoutItem* item)
{
    QList<QWidget*> out;
    if (QWidget* w = item->widget()) {
        out << w << w->findChildren<QWidget*>();
    } else if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            out << widgetsOf(l->itemAt(i));
    }
    return out;
}

// Items of a layout in reading order: boxes in their order; grids row by row, and where items
// share rows (a list spanning the rows of the fields beside it) column by column.
QList<QLayoutItem*> readingOrder(QLayout* layout)
{
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i)
        items << layout->itemAt(i);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!grid)
        return items;
    struct Place {
        int row, column, rows;
    };
    auto at = [grid](QLayoutItem* item) {
        int row, column, rows, columns;
        grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
        return Place{row, column, rows};
    };
    auto before = [&](QLayoutItem* a, QLayoutItem* b) {
        const Place p = at(a), q = at(b);
        const bool sharedRows = p.row < q.row + q.rows && q.row < p.row + p.rows;
        return sharedRows ? p.column < q.column : p.row < q.row;
    };
    std::stable_sort(items.begin(), items.end(), [&](QLayoutItem* a, QLayoutItem* b) {
        return std::pair{at(a).row, at(a).column} < std::pair{at(b).row, at(b).column};
    });
    // Take each time the first item nothing left is read before (the rule is not a strict order
    // for every arrangement, so no sort by it).
    QList<QLayoutItem*> out;
    while (!items.isEmpty()) {
        qsizetype pick = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (std::none_of(items.begin(), items.end(), [&](QLayoutItem* other) { return other != items[i] && before(other, items[i]); })) {
                pick = i;
                break;
            }
        out << items.takeAt(pick);
    }
    return out;
}

// Hidden on purpose (not a page of a tab or stack that is not showing): Tab passes it by.
bool putAway(const QWidget* w, const QWidget* form)
{
    for (; w && w != form; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden)
            && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            return true;
    return false;
}

// Places where Tab goes against the layout: an item reached before the one laid out ahead of it.
QStringList tabAgainstLayout(QWidget* form)
{
    QHash<QWidget*, int> position;
    int n = 0;
    for (QWidget* w = form->nextInFocusChain(); w != form && n < 5000; w = w->nextInFocusChain())
        if (w->window() == form && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && !putAway(w, form))
            position.insert(w, n++);
    QStringList out;
    for (QLayout* layout : form->findChildren<QLayout*>()) {
        if (!layout->parentWidget() || layout->parentWidget()->window() != form || insideComposite(layout->parentWidget(), form))
            continue;
        int lastEnd = -1;
        QString lastName;
        for (QLayoutItem* item : readingOrder(layout)) {
            int first = INT_MAX, last = -1;
            QString name;
            for (QWidget* w : widgetsOf(item))
                if (position.contains(w)) {
                    if (position[w] < first)
                        name = w->objectName();
                    first = std::min(first, position[w]);
                    last = std::max(last, position[w]);
                }
            if (last < 0)
                continue;
            if (first < lastEnd)
                out << QStringLiteral("%1 before %2").arg(name, lastName);
            lastEnd = std::max(lastEnd, last);
            lastName = name;
        }
    }
    return out;
}

// Buttons shown together that share an Alt letter: the letter then only moves the focus between
// them and presses neither.
QStringList sharedMnemonics(QWidget* form)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->window() == form && (!insideComposite(b, form) || qobject_cast<QDialogButtonBox*>(b->parentWidget()))
            && !QKeySequence::mnemonic(b->text()).isEmpty())
            buttons << b;
    QStringList out;
    for (QAbstractButton* b : buttons) {
        reveal(b, form);
        if (!b->isVisible())
            continue;
        // Each pair once, whichever of the two showed the other (a button on a page sees those
        // beside the pages, not the other way round).
        for (QAbstractButton* other : buttons)
            if (other != b && other->isVisible() && QKeySequence::mnemonic(other->text()) == QKeySequence::mnemonic(b->text())) {
                const auto [first, second] = std::minmax(b, other, [](const QAbstractButton* x, const QAbstractButton* y) {
                    return x->objectName() < y->objectName();
                });
                out << QStringLiteral("%1 \"%2\" and %3 \"%4\"").arg(first->objectName(), first->text(), second->objectName(), second->text());
            }
    }
    out.removeDuplicates();
    return out;
}

void press(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key);
    QCoreApplication::processEvents();
}

// QObject::receivers is protected; a pointer to it named through a class that makes it public is
// a pointer to QObject's own member, so it can be called on any object without subclassing it.
struct TSignalPeek : QObject {
    using QObject::receivers;
};

int receivers(const QObject* object, const char* signal)
{
    return (object->*(&TSignalPeek::receivers))(signal);
}

// Buttons a clerk can click that nothing answers: no slot on clicked, pressed, released or
// toggled, no group that reports them, no menu or action of their own.
QStringList deadButtons(QWidget* form)
{
    QStringList out;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        auto* push = qobject_cast<QPushButton*>(b);
        auto* tool = qobject_cast<QToolButton*>(b);
        if (b->window() != form || (!push && !tool) || insideComposite(b, form) || b->objectName().startsWith("qt_"))
            continue;
        if ((push && push->menu()) || (tool && (tool->menu() || tool->defaultAction())))
            continue;
        reveal(b, form);
        if (!b->isVisible() || !b->isEnabled())
            continue;
        int answered = 0;
        for (const char* signal : {SIGNAL(clicked(bool)), SIGNAL(pressed()), SIGNAL(released()), SIGNAL(toggled(bool))})
            answered += receivers(b, signal);
        if (QButtonGroup* group = b->group())
            for (const char* signal : {SIGNAL(buttonClicked(QAbstractButton*)), SIGNAL(idClicked(int)),
                                       SIGNAL(buttonToggled(QAbstractButton*, bool)), SIGNAL(idToggled(int, bool))})
                answered += receivers(group, signal);
        if (answered == 0)
            out << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return out;
}

// The forms that show other buttons in other modes: the variable the program sets before it opens
// each one, and the modes it sets.
const QHash<QString, std::pair<QString*, QStringList>>& modesOf()
{
    static const QHash<QString, std::pair<QString*, QStringList>> modes = {
        {"frmNewReservation", {&ResvFormMode, {"New", "Change"}}},
        {"frmCreateQuendle", {&GuestFormMode, {"New", "Change"}}},
        {"frmQuote", {&QuoteFormMode, {"NewQuote", "ViewQuote"}}},
        {"frmQuendleRoomAlloc", {&RoomAllocMode, {"AddRoom", "AdjustRates", "ChangePeriod"}}},
        {"frmSplitBill", {&SplitBillMode, {"New", "Change"}}},
        {"frmUserDetails", {&UserFormMode, {"NewUserId", "ChangeUserId"}}},
        {"frmAgentDetails", {&TravAgentMode, {"CREATE", "UPDATE"}}},
        {"frmCurrDetails", {&ForexFormMode, {"NewForex", "ChangeForex"}}},
        {"frmLetters", {&LetterFormMode, {"NewLetter", "ChangeLetter"}}},
        {"frmSetupRoomDetails", {&RoomMode, {"CREATE", "UPDATE"}}},
        {"frmSetupRoomRates", {&RateMode, {"CREATE", "UPDATE"}}},
        {"frmSetupTaxRateDetails", {&TaxRateMode, {"CREATE", "UPDATE"}}},
        {"frmSetupServiceDetails", {&ServiceMode, {"CREATE", "UPDATE"}}},
    };
    return modes;
}

// Each form in each mode the program opens it in.
void formsInTheirModes()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QVERIFY(frmMainForm);
    const QList<TQnForm*> forms = frmMainForm->findChildren<TQnForm*>(Qt::FindDirectChildrenOnly);
    QVERIFY(forms.size() > 50);
    for (TQnForm* f : forms) {
        const QStringList modes = modesOf().value(f->objectName()).second;
        if (modes.isEmpty())
            QTest::newRow(qPrintable(f->objectName())) << f->objectName() << QString();
        for (const QString& mode : modes)
            QTest::newRow(qPrintable(f->objectName() + ' ' + mode)) << f->objectName() << mode;
    }
}
// Shows the form in the mode, the mode variable as it was again afterwards.
struct TShownInMode {
    QString* variable = nullptr;
    QString kept;
    TShownInMode(const QString& name, const QString& mode)
    {
        if (mode.isEmpty())
            return;
        variable = modesOf().value(name).first;
        kept = std::exchange(*variable, mode);
    }
    ~TShownInMode()
    {
        if (variable)
            *variable = kept;
    }
};

void openActive(QWidget* form)
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
}
} // namespace

class TestFormRules : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;
    std::unique_ptr<TTestConfigHome> home;
    QTemporaryDir folder;

    static TQnForm* form(const QString& name)
    {
        return frmMainForm ? frmMainForm->findChild<TQnForm*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx = std::make_unique<TSecurityFixture>();
        home = std::make_unique<TTestConfigHome>();
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        QVERIFY(CreateProgramForms());
        MakeDeferredForms(); // every form the program can open, not only those reached so far
        frmMainForm->show();
        QCoreApplication::processEvents();
    }
    void cleanupTestCase()
    {
        delete frmMainForm;
        frmMainForm = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    void everyFormFitsAndKeepsItsKeys_data() { formsInTheirModes(); }
    void everyFormFitsAndKeepsItsKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        TQnForm* f = form(name);
        const TShownInMode inMode(name, mode);
        TMessageScript messages; // what an empty house tells a form on its showing is not the point here
        TModalScript modal;
        f->show();
        QCoreApplication::processEvents();
        if (!f->isVisible())
            QSKIP("the form closes itself on showing in an empty house");
        const QSize size = f->frameGeometry().size();
        QVERIFY2(size.width() <= kScreen.width() && size.height() + kTitleBar <= kScreen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        const QStringList cut = clipped(f);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
        const QStringList values = clippedValues(f);
        QVERIFY2(values.isEmpty(), qPrintable(values.join(" | ")));
        const QStringList grids = clippedGrids(f);
        QVERIFY2(grids.isEmpty(), qPrintable(grids.join(" | ")));
        const QStringList headers = clippedHeaders(f);
        QVERIFY2(headers.isEmpty(), qPrintable(headers.join(" | ")));
        const QStringList lists = narrowLists(f);
        QVERIFY2(lists.isEmpty(), qPrintable(lists.join(" | ")));
        const QStringList stops = readOnlyTabStops(f);
        QVERIFY2(stops.isEmpty(), qPrintable(stops.join(' ')));
        const QStringList order = tabAgainstLayout(f);
        QVERIFY2(order.isEmpty(), qPrintable(order.join(" | ")));
        for (QPushButton* b : f->findChildren<QPushButton*>())
            QVERIFY2(b->window() != f || !b->autoDefault(), qPrintable(b->objectName()));
        const QStringList dead = deadButtons(f);
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(' ')));
        f->hide();
    }

    // Every window, in each mode the program opens it in, gives each button it shows together a
    // letter of its own: those on the form, in its group boxes and on each of its pages.
    void everyWindowGivesEachButtonItsOwnLetter_data()
    {
        formsInTheirModes();
        QTest::newRow("frmMainForm") << "frmMainForm" << QString();
    }
    void everyWindowGivesEachButtonItsOwnLetter()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        if (name == QLatin1String("frmMainForm")) {
            const QStringList shared = sharedMnemonics(frmMainForm);
            QVERIFY2(shared.isEmpty(), qPrintable(shared.join(" | ")));
            return;
        }
        TQnForm* f = form(name);
        QVERIFY(f);
        const TShownInMode inMode(name, mode);
        TMessageScript messages;
        TModalScript modal;
        f->show();
        QCoreApplication::processEvents();
        if (!f->isVisible())
            QSKIP("the form closes itself on showing in an empty house");
        const QStringList shared = sharedMnemonics(f);
        f->hide();
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(" | ")));
    }

    // Enter in a field of the reservation editor presses none of its buttons (New Guest least of
    // all); a button the clerk moved to is pressed; Escape is Close with its question.
    void editorEnterAndEscape()
    {
        TMessageScript messages;
        TModalScript modal;
        TfrmNewReservation* f = frmNewReservation;
        ResvFormMode = "New";
        openActive(f);
        auto* comments = Control<QLineEdit>(f, "edtComments");
        comments->setFocus();
        comments->setText("late arrival");
        press(comments, Qt::Key_Return);
        QCOMPARE(modal.ShownNames(), QStringList());
        QCOMPARE(messages.Texts(), QStringList());
        QVERIFY(f->isVisible());
        QCOMPARE(comments->text(), QString("late arrival"));
        // Focus the program gives a button is no choice of the clerk's.
        auto* newGuest = Control<QPushButton>(f, "btnNewGuest");
        newGuest->setFocus();
        press(newGuest, Qt::Key_Return);
        QCOMPARE(modal.ShownNames(), QStringList());
        comments->setFocus(); // Tab arrives from another field
        newGuest->setFocus(Qt::TabFocusReason);
        press(newGuest, Qt::Key_Return);
        QCOMPARE(modal.ShownNames(), QStringList{"frmCreateQuendle"});
        comments->setFocus();
        messages.Clear();
        messages.Answer(mrNo);
        press(comments, Qt::Key_Escape);
        QCOMPARE(messages.Texts(), QStringList{MsgDataNotSaved});
        QVERIFY(!f->isVisible());
    }

    // The guest form's default is its Save: Enter in a field is Save, checks and all; Escape is
    // Close and asks, Cancel keeping the form and what was typed.
    void guestFormEnterAndEscape()
    {
        TMessageScript messages;
        TModalScript modal;
        TfrmCreateQuendle* f = frmCreateQuendle;
        GuestFormMode = "New";
        openActive(f);
        auto* name = Control<QLineEdit>(f, "edtGuestName");
        name->setFocus();
        name->setText("Ann");
        Control<QPushButton>(f, "btnSave")->click();
        const QStringList saveSays = messages.Texts();
        QVERIFY(!saveSays.isEmpty());
        messages.Clear();
        name->setFocus();
        press(name, Qt::Key_Enter);
        QCOMPARE(messages.Texts(), saveSays);
        QCOMPARE(modal.ShownNames(), QStringList());
        messages.Clear();
        messages.Answer(mrCancel);
        name->setFocus();
        press(name, Qt::Key_Escape);
        QCOMPARE(messages.Texts(), QStringList{MsgDataNotSaved});
        QVERIFY(f->isVisible());
        QCOMPARE(name->text(), QString("Ann"));
        messages.Clear();
        messages.Answer(mrNo);
        press(name, Qt::Key_Escape);
        QCOMPARE(messages.Texts(), QStringList{MsgDataNotSaved});
        QVERIFY(!f->isVisible());
    }

    // The invoices and payment dialogs: each Alt letter presses one button of those shown together
    // (a shared letter only moves the focus between them), and Check-Out has one too.
    void billingFormsGiveEachButtonItsOwnLetter_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lettered");
        QTest::newRow("reservation invoice") << "frmCreateBill" << QStringList{"btnCheckOut", "btnPayment", "btnPrint", "btnCancel"};
        QTest::newRow("split invoice") << "frmSplitBill" << QStringList{"btnCheckOut", "btnPayment", "btnPrint", "btnCancel"};
        QTest::newRow("sundry invoice") << "frmSundryBill" << QStringList{"btnPayment", "btnPrint", "btnCancelBill"};
        QTest::newRow("payment dialog") << "frmEnterPayment" << QStringList{"btnOk", "btnCancel"};
        QTest::newRow("sundry payment") << "frmSundryPayment" << QStringList{"btnOk", "btnCancel"};
    }
    void billingFormsGiveEachButtonItsOwnLetter()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, lettered);
        TQnForm* f = TestFormRules::form(form);
        QVERIFY(f);
        for (const QString& name : lettered)
            QVERIFY2(!QKeySequence::mnemonic(Control<QPushButton>(f, qPrintable(name))->text()).isEmpty(), qPrintable(name));
        TMessageScript messages;
        TModalScript modal;
        f->show();
        QCoreApplication::processEvents();
        const QStringList shared = sharedMnemonics(f);
        f->hide();
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(" | ")));
    }

    // The invoices' Add Item and their freePOS page's Auto Post sit on two pages of one form: each
    // keeps a letter of its own, whichever page is in front.
    void addItemAndAutoPostTakeTwoLetters_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("autoPost");
        QTest::newRow("reservation invoice") << "frmCreateBill" << "btnBookBillFreePos";
        QTest::newRow("split invoice") << "frmSplitBill" << "btnBookBillFreePosSplit";
    }
    void addItemAndAutoPostTakeTwoLetters()
    {
        QFETCH(QString, form);
        QFETCH(QString, autoPost);
        TQnForm* f = TestFormRules::form(form);
        QVERIFY(f);
        const QKeySequence add = QKeySequence::mnemonic(Control<QPushButton>(f, "btnAddItem")->text());
        const QKeySequence post = QKeySequence::mnemonic(Control<QPushButton>(f, qPrintable(autoPost))->text());
        QVERIFY(!add.isEmpty() && !post.isEmpty());
        QVERIFY2(add != post, qPrintable(add.toString()));
    }

    // Enter in a field of these forms is their save, checks and all: what Enter says is what the
    // save button says, and the form stays open on a refusal.
    void enterInAFieldIsTheSave_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("save");
        QTest::newRow("reservation editor, its User Id") << "frmNewReservation" << "edtResvUserId" << "btnSave";
        QTest::newRow("guest form, its User Id") << "frmCreateQuendle" << "edtGuestUserId" << "btnSave";
        QTest::newRow("payment dialog, the amount") << "frmEnterPayment" << "edtPaymentAmount" << "btnOk";
        QTest::newRow("payment dialog, its User Id") << "frmEnterPayment" << "edtPayUserId" << "btnOk";
        QTest::newRow("sundry payment, the amount") << "frmSundryPayment" << "edtSunPayAmount" << "btnOk";
        QTest::newRow("sundry payment, the payer's name") << "frmSundryPayment" << "edtName" << "btnOk";
    }
    void enterInAFieldIsTheSave()
    {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, save);
        TMessageScript messages;
        TModalScript modal;
        ResvFormMode = "New";
        GuestFormMode = "New";
        TQnForm* f = TestFormRules::form(form);
        QVERIFY(f);
        // A sundry payment is taken for a bill that is stored: one that is not found takes none.
        const bool forBill = form == "frmSundryPayment";
        if (forBill) {
            fx->Conn.Execute("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillStatus) VALUES ('BL-000090', 'SUN', 'Open')");
            Control<QLabel>(TestFormRules::form("frmSundryBill"), "lblSunBillNoV")->setText("BL-000090");
        }
        const auto noBill = qScopeGuard([&] {
            if (forBill) {
                fx->Conn.Execute("DELETE FROM qn_BILLHEADER WHERE BillNo = 'BL-000090'");
                Control<QLabel>(TestFormRules::form("frmSundryBill"), "lblSunBillNoV")->clear();
            }
        });
        openActive(f);
        auto* edit = Control<QLineEdit>(f, qPrintable(field));
        auto* button = Control<QPushButton>(f, qPrintable(save));
        QVERIFY(button->isEnabled());
        edit->setFocus();
        button->click();
        const QStringList saveSays = messages.Texts();
        QVERIFY(!saveSays.isEmpty()); // an empty house refuses the save
        QVERIFY(f->isVisible());
        messages.Clear();
        edit->setFocus();
        press(edit, Qt::Key_Return);
        QCOMPARE(messages.Texts(), saveSays);
        QCOMPARE(modal.ShownNames(), QStringList());
        QVERIFY(f->isVisible());
        f->hide();
    }

    // A dialog without a default: Enter leaves the choice unmade and the dialog open; the Save the
    // clerk tabbed to is pressed; Escape closes it as Close does.
    void dialogEnterAndEscape()
    {
        TMessageScript messages;
        TfrmQuoteStatus* f = frmQuoteStatus;
        openActive(f);
        auto* status = Control<QComboBox>(f, "cboQuoteStatus");
        status->setFocus();
        press(status, Qt::Key_Return);
        QCOMPARE(messages.Texts(), QStringList());
        QVERIFY(f->isVisible());
        auto* save = Control<QPushButton>(f, "btnSaveQuoteStatus");
        save->setFocus(Qt::TabFocusReason);
        press(save, Qt::Key_Return);
        QCOMPARE(messages.Shown().size(), 1); // Save's check: no word chosen
        QVERIFY(f->isVisible());
        press(save, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
    }

    // The check finds a button nothing answers, and passes one that is answered (directly, through
    // its group, or by an action of its own).
    void deadButtonCheckSeesTheConnections()
    {
        QWidget window;
        auto* dead = new QPushButton("Dead", &window);
        dead->setObjectName("btnDead");
        auto* clicked = new QPushButton("Clicked", &window);
        QObject::connect(clicked, &QPushButton::clicked, &window, [] {});
        auto* grouped = new QPushButton("Grouped", &window);
        auto* group = new QButtonGroup(&window);
        group->addButton(grouped);
        QObject::connect(group, &QButtonGroup::idClicked, &window, [] {});
        auto* tool = new QToolButton(&window);
        tool->setDefaultAction(new QAction("Act", &window));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{dead, clicked, grouped, tool})
            layout->addWidget(w);
        window.show();
        QCOMPARE(deadButtons(&window), QStringList{"btnDead \"Dead\""});
    }

    // Enter in the explorer's search value runs Find.
    void searchValueEnterRunsFind()
    {
        TMessageScript messages;
        auto* value = Control<QLineEdit>(frmMainForm, "edtSearchValue");
        auto* find = Control<QPushButton>(frmMainForm, "btnFind");
        value->setEnabled(true);
        find->setEnabled(true);
        value->setFocus();
        value->setText("Smith");
        press(value, Qt::Key_Return);
        QCOMPARE(messages.Texts(), QStringList{MsgSearchOptionRequired});
    }
};

QTEST_MAIN(TestFormRules)
#include "tst_formrules.moc"
