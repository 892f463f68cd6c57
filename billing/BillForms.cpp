#include "BillForms.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "QuendleProclib.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace BillForms {

void NoDefaultButtons(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* ReadOnlyField(QGridLayout* grid, QWidget* parent, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void AddCaptionedLabels(QGridLayout* grid, QWidget* parent, std::initializer_list<TCaptionedLabel> labels)
{
    for (const TCaptionedLabel& c : labels) {
        *c.Label = Label(parent, c.Name);
        grid->addWidget(new QLabel(QLatin1String(c.Caption), parent), c.Row, c.Col);
        grid->addWidget(*c.Label, c.Row, c.Col + 1);
    }
}

bool CheckClerk(QLineEdit* userIdBox)
{
    EnteredShiftUserId = userIdBox->text().trimmed();
    AuditShiftUserId = EnteredShiftUserId;
    AuditShiftUserName.clear();
    ShiftUserFound = false;
    if (!EnteredShiftUserId.isEmpty())
        ReadShiftUserName();
    if (!ShiftUserFound) {
        MessageDlg(QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator."), mtError, mbOK);
        userIdBox->setFocus();
        return false;
    }
    return true;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

void DigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void ConnectPickList(QComboBox* list, QLineEdit* shown, const std::function<void(const QString& key)>& picked)
{
    QObject::connect(list, qOverload<int>(&QComboBox::activated), shown, [list, shown, picked] {
        shown->setText(list->currentText());
        picked(list->currentData().toString());
    });
}

} // namespace BillForms
