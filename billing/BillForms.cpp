#include "BillForms.h"

#include "DataGrid.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "QuendleProclib.h"
#include "StatusWords.h"

#include <algorithm>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QStringList>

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

void AddDurationLabels(QGridLayout* grid, QWidget* parent, int row, int col, QLabel** from, QLabel** to)
{
    *from = Label(parent, "lblDurationFromV");
    *to = Label(parent, "lblDurationToV");
    auto* duration = new QHBoxLayout;
    duration->addWidget(*from);
    duration->addWidget(new QLabel(QStringLiteral("-"), parent));
    duration->addWidget(*to);
    grid->addWidget(new QLabel(QStringLiteral("Duration:"), parent), row, col);
    grid->addLayout(duration, row, col + 1);
}

QString BillAddressText(const QString& name, const QString& add1, const QString& add2, const QString& postCode, const QString& town,
                        const QString& region, const QString& country)
{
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
    ShiftUserFound = false;
    if (!EnteredShiftUserId.isEmpty())
        ReadShiftUserName();
    if (!ShiftUserFound) {
        MessageDlg(QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator."), mtError, mbOK);
        // The box may sit on another page than the button pressed: its page comes to the front.
        for (QWidget* page = userIdBox; page; page = page->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget())) {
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
    // All its digits in view (a card number's 19 at most), so the clerk reads back what was typed.
    const QString widest(std::min(edit->maxLength(), 19), QLatin1Char('0'));
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest) + 12);
}

void ConnectPickList(QComboBox* list, QLineEdit* shown, const std::function<void(const QString& key)>& picked)
{
    QObject::connect(list, qOverload<int>(&QComboBox::activated), shown, [list, shown, picked] {
        shown->setText(list->currentText());
        picked(list->currentData().toString());
    });
}

TMoneyEdit* MoneyBox(QWidget* parent, const char* name, int decimals)
{
    auto* e = new TMoneyEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDecimals(decimals);
    e->setReadOnly(true);
    return e;
}

void SetupBillLinesGrid(TDataGrid* grid, const int (&w)[9])
{
    ReadTaxInclusiveFlag();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    grid->SetColumns({{QStringLiteral("BillLineDate"), QStringLiteral("Date"), left, w[0]},
                      {QStringLiteral("BillLinePOSRef"), QStringLiteral("POS Ref. #"), left, w[1], 0},
                      {QStringLiteral("BillLineServDesc"), QStringLiteral("Service Charges"), left, w[2]},
                      {QStringLiteral("BillLineQty"), QStringLiteral("Qty."), centre, w[3]},
                      {QStringLiteral("BillLineServPrice"),
                       TaxInclusive == QLatin1String("N") ? QStringLiteral("Price [Excl.]") : QStringLiteral("Price [Incl.]"), right, w[4], 2},
                      {QStringLiteral("BillLineAmount"), QStringLiteral("Amount"), right, w[5], 2},
                      {QStringLiteral("BillLIneTaxPerc"), QStringLiteral("Tax %"), centre, w[6], 2},
                      {QStringLiteral("BillLineTaxAmount"), QStringLiteral("Tax Amount"), right, w[7], 2},
                      {QStringLiteral("BillLineTotalAmount"), QStringLiteral("Balance"), right, w[8], 2},
                      {QStringLiteral("BillLineID"), QStringLiteral("ID")},
                      {QStringLiteral("BillLineServTypeID"), QStringLiteral("ServiceType")}});
    grid->SetColumnVisible(10, false);
    grid->SetColumnVisible(11, false);
    grid->SetFooters({{6}, {8}, {9}});
}

void PickBillLine(TDataGrid* grid, int column, int row, const QString& billStatus)
{
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (column < 1 || row < 1 || row > grid->RowCount())
        return;
    SelBillLineId = grid->Value(10, row).toString().trimmed();
    SelBillLineServType = grid->Value(11, row).toString().trimmed();
    grid->selectRow(row - 1);
    if (SelBillLineServType == kPaymentService && billStatus == StatusOpen)
        MessageDlg(QStringLiteral("Use the Apply Payment Function to view/remove this payment.\r(see Manage Payments Option)"), mtInformation,
                   mbOK);
}

} // namespace BillForms
