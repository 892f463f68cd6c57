/*
 * Holds what the bill forms share: composing an address, checking the clerk's id, limiting an edit
 * to digits and tying a pick list to its box. The clerk check is the one that changes shared
 * state: it rewrites the shift user globals at each call, also when it refuses.
 */
#include "BillForms.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "QuendleProclib.h"

#include <algorithm>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QStringList>

namespace BillForms {

QString BillAddressText(const QString& name, const QString& add1, const QString& add2, const QString& postCode, const QString& town,
                        const QString& region, const QString& country)
{
    // Name and first address line keep their place even when empty; the second address line,
    // region and country take a line only when filled.
    QStringList lines{name, add1};
    if (!add2.isEmpty())
        lines << add2;
    lines << postCode + QStringLiteral("  ") + town;
    for (const QString& optional : {region, country})
        if (!optional.isEmpty())
            lines << optional;
    return lines.join(QLatin1Char('\n'));
}

bool CheckClerk(QLineEdit* userIdBox)
{
    EnteredShiftUserId = userIdBox->text().trimmed();
    AuditShiftUserId = EnteredShiftUserId;
    AuditShiftUserName.clear();
    // Cleared before the look-up, so that an earlier clerk's success cannot pass for this one. An
    // empty id skips the look-up and is refused.
    ShiftUserFound = false;
    if (!EnteredShiftUserId.isEmpty())
        ReadShiftUserName();
    if (!ShiftUserFound) {
        MessageDlg(QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator."), mtError, mbOK);
        // The box may sit on another page than the button pressed: its page comes to the front.
        for (QWidget* page = userIdBox; page; page = page->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget())) {
                // A QTabWidget keeps its pages in an inner QStackedWidget. Switching the tab
                // widget itself makes its tab bar follow. The loop goes on to the outer parents,
                // so nested pages come to the front too.
                if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
                    tabs->setCurrentWidget(page);
                else
                    pages->setCurrentWidget(page);
            }
        userIdBox->setFocus();
        return false;
    }
    return true;
}

void DigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // All its digits in view (a card number's 19 at most), so the clerk reads back what was typed.
    const QString widest(std::min(edit->maxLength(), 19), QLatin1Char('0'));
    // A maxLength of 4 gives the width of four zeros plus 12 pixels; an edit without a set limit
    // is held to 19.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest) + 12);
}

void ConnectPickList(QComboBox* list, QLineEdit* shown, const std::function<void(const QString& key)>& picked)
{
    // activated comes from the user's pick and not from filling the list by code. With the box as
    // context, the connection ends when the box is destroyed.
    QObject::connect(list, qOverload<int>(&QComboBox::activated), shown, [list, shown, picked] {
        shown->setText(list->currentText());
        picked(list->currentData().toString());
    });
}

} // namespace BillForms
