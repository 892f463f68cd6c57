#pragma once
#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small helpers the bill forms share.
namespace BillForms {

// Enter never presses a button the clerk did not pick: no button of the dialog is a default.
void NoDefaultButtons(QDialog* dialog);
// A named push button.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
// A named read-only line edit with its caption in the grid's next row.
QLineEdit* ReadOnlyField(QGridLayout* grid, QWidget* parent, const char* name, const QString& caption);
// A named label.
QLabel* Label(QWidget* parent, const char* name, const QString& text = QString());

} // namespace BillForms
