/*
 * Finds forms by object name, then controls by name inside them, and reads or sets what they show:
 * text, a check, a date, a grid cell. Callers pass names and hold no widget pointers, as each call
 * looks the form and the control up afresh. The text and grid functions try one widget class after
 * another and take the first that fits. A form, a control or a kind of widget that cannot be
 * served ends in EFormLookup, so an empty result means the control itself is empty or has nothing
 * at that place.
 */
#include "FormLookup.h"

#include "DataGrid.h"
#include "FormSlot.h"
#include "Money.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// Being noreturn, it lets functions with a result end in a call to it without a return statement.
[[noreturn]] void fail(const QString& text)
{
    throw EFormLookup(text.toStdString());
}

} // namespace

QWidget* FindFormOrNull(const QString& formName)
{
    // Forms live for the whole run as top-level windows once made; a stand-in in a test is one too.
    // A form found before is asked first: procedures read their forms' controls all the time.
    thread_local QHash<QString, QPointer<QWidget>> found;
    // The QPointer turns null when the form is deleted. The name and window state are checked
    // again because a living widget can be renamed or given a parent after it was stored.
    if (QWidget* w = found.value(formName); w && w->isWindow() && w->objectName() == formName)
        return w;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName() == formName) {
            found.insert(formName, w);
            return w;
        }
    // Drops an entry that no longer holds. What MakeDeferredForm returns is not stored here; once
    // it is a top-level window of that name, the walk above finds and stores it.
    found.remove(formName);
    return MakeDeferredForm(formName);
}

QWidget* FindForm(const QString& formName)
{
    if (QWidget* w = FindFormOrNull(formName))
        return w;
    fail(QStringLiteral("The form %1 does not exist").arg(formName));
}

QWidget* FindFormControl(const QString& formName, const QString& controlName)
{
    QWidget* form = FindForm(formName);
    // The search goes through all levels of children, so a control inside a panel or tab page is
    // found by its own name.
    if (QWidget* c = form->findChild<QWidget*>(controlName))
        return c;
    fail(QStringLiteral("The form %1 has no control %2").arg(formName, controlName));
}

QString FormEditText(const QString& formName, const QString& controlName)
{
    QWidget* w = FindFormControl(formName, controlName);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* d = qobject_cast<QDateTimeEdit*>(w))
        return d->text();
    fail(QStringLiteral("%1.%2 has no text to read").arg(formName, controlName));
}

void SetFormEditText(const QString& formName, const QString& controlName, const QString& text)
{
    QWidget* w = FindFormControl(formName, controlName);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->setText(text);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->setPlainText(text);
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->setPlainText(text);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // findText wants the whole text in the same case. A text not in the list goes into an
        // editable box as typed; in a fixed list the selection stays as it was, with no exception.
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->setText(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->setText(text);
    fail(QStringLiteral("%1.%2 has no text to set").arg(formName, controlName));
}

QString FormComboText(const QString& formName, const QString& controlName)
{
    return FormControl<QComboBox>(formName, controlName)->currentText();
}

int FormComboIndex(const QString& formName, const QString& controlName)
{
    return FormControl<QComboBox>(formName, controlName)->currentIndex();
}

bool FormChecked(const QString& formName, const QString& controlName)
{
    return FormControl<QAbstractButton>(formName, controlName)->isChecked();
}

void SetFormChecked(const QString& formName, const QString& controlName, bool checked)
{
    FormControl<QAbstractButton>(formName, controlName)->setChecked(checked);
}

double FormEditValue(const QString& formName, const QString& controlName, bool* ok)
{
    // ok concerns only the reading of the number; a missing form or control still throws.
    return ParseRegionalNumber(FormEditText(formName, controlName), ok);
}

QDate FormDate(const QString& formName, const QString& controlName)
{
    QWidget* w = FindFormControl(formName, controlName);
    if (auto* calendar = qobject_cast<QCalendarWidget*>(w))
        return calendar->selectedDate();
    return FormControl<QDateTimeEdit>(formName, controlName)->date();
}

QString FormGridCell(const QString& formName, const QString& gridName, int column, int row)
{
    QWidget* w = FindFormControl(formName, gridName);
    if (auto* g = qobject_cast<TDataGrid*>(w))
        return g->Cells(column, row);
    // Must come before the QTableView branch, since a QTableWidget is one too. Here row 0 is the
    // first row of items, while there it is the header.
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        const QTableWidgetItem* item = t->item(row, column);
        // A cell that was never given an item has a null pointer and reads as empty.
        return item ? item->text() : QString();
    }
    if (auto* v = qobject_cast<QTableView*>(w); v && v->model()) {
        // Row 0 is the header; the model's rows follow.
        if (row == 0)
            return v->model()->headerData(column, Qt::Horizontal).toString();
        // Row 3 asked for is row 2 of the model.
        return v->model()->index(row - 1, column).data().toString();
    }
    fail(QStringLiteral("%1.%2 is not a grid").arg(formName, gridName));
}
