#pragma once
#include <QDate>
#include <QString>
#include <QWidget>
#include <stdexcept>

// Procedures of the data module read the controls of forms by the forms' and controls' object
// names, so that data/ never includes a form header. A form's object name is its instance name
// ("frmSetupResType"); a missing form or control, or one of another kind, is a programming error
// and throws EFormLookup naming both.

class EFormLookup : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

QWidget* FindForm(const QString& formName);                         // throws when absent
QWidget* FindFormOrNull(const QString& formName);
QWidget* FindFormControl(const QString& formName, const QString& controlName); // throws when absent

template <class T>
T* FormControl(const QString& formName, const QString& controlName)
{
    QWidget* w = FindFormControl(formName, controlName);
    if (T* typed = qobject_cast<T*>(w))
        return typed;
    throw EFormLookup(QStringLiteral("%1.%2 is a %3, not the kind of control the procedure reads")
                          .arg(formName, controlName, QString::fromLatin1(w->metaObject()->className()))
                          .toStdString());
}

// The text of an edit, memo, combo box, label or button, as shown (not trimmed).
QString FormEditText(const QString& formName, const QString& controlName);
void SetFormEditText(const QString& formName, const QString& controlName, const QString& text);
QString FormComboText(const QString& formName, const QString& controlName);
int FormComboIndex(const QString& formName, const QString& controlName);
bool FormChecked(const QString& formName, const QString& controlName); // check box or radio button
void SetFormChecked(const QString& formName, const QString& controlName, bool checked);
// A money or value edit: the regional number typed (empty means 0). An unreadable number is the
// user's error, not the program's: it reads as 0 with *ok false.
double FormEditValue(const QString& formName, const QString& controlName, bool* ok = nullptr);
QDate FormDate(const QString& formName, const QString& controlName); // date edit, date-time edit or month calendar
// A cell of a data, string or model grid, in the grid's own numbering (column 0 fixed, row 0 the
// header, row 1 the first data row).
QString FormGridCell(const QString& formName, const QString& gridName, int column, int row);
