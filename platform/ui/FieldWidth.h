#pragma once
#include <QLocale>
#include <QString>

class QComboBox;
class QFontMetrics;
class QLineEdit;
class QWidget;

// Fields laid out for the widest text they are made to show, so a value is never cut at the desk's
// screen: a document number, a date, a name, an amount.

// The edit is never laid out narrower than this text in its font; the text is kept on the edit
// (WidestText) for the checks that measure it.
void FitWidestText(QLineEdit* edit, const QString& widest);
QString WidestText(const QLineEdit* edit); // empty when none was given

// Ordinary text of so many letters, as a name or a description is written: what a field made for
// a name of that length is laid out for.
QString OrdinaryText(int letters);

// The widest date of a year written in the locale's short form, in these metrics.
QString WidestShortDate(const QFontMetrics& metrics, const QLocale& locale = QLocale());

// A combo box's pop-up list is at least as wide as its widest item, and follows its items as they
// change. FitComboLists does it for every combo box of a window.
void FitComboList(QComboBox* combo);
void FitComboLists(QWidget* window);
