/*
 * Lets the user edit a recurrence rule through a set of controls. SetRule spreads a rule over them
 * and Rule builds a new one from what they show; no copy of the incoming rule is kept, so a value
 * outside a control's range comes back clamped. A change of frequency or of the way the rule ends
 * runs updateEnabled, which leaves only the controls that matter usable.
 */
#include "RecurrenceDialog.h"
#include "DateTyping.h"
#include "DeskClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TRecurrenceDialog::TRecurrenceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLRe"));
    setWindowTitle(QStringLiteral("Recurrency"));
    auto* form = new QFormLayout;
    frequency_ = new QComboBox(this);
    frequency_->setObjectName(QStringLiteral("cboFrequency"));
    // The order must match TRecurFrequency, because the index is cast to and from the enum: index
    // 2 is Weekly.
    frequency_->addItems({QStringLiteral("None"), QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"),
                          QStringLiteral("Yearly")});
    form->addRow(QStringLiteral("&Recurrence:"), frequency_);
    interval_ = new QSpinBox(this);
    interval_->setObjectName(QStringLiteral("spnInterval"));
    interval_->setRange(1, 99);
    form->addRow(QStringLiteral("&Every:"), interval_);
    auto* dayRow = new QHBoxLayout;
    const QLocale locale;
    for (int d = 0; d < 7; ++d) {
        days_[d] = new QCheckBox(locale.dayName(d + 1, QLocale::ShortFormat), this);
        days_[d]->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        dayRow->addWidget(days_[d]);
    }
    form->addRow(QStringLiteral("On:"), dayRow);
    // Both radio buttons have the dialog as parent, which makes them exclude each other although
    // they sit in different rows. Watching byCount_ alone therefore notices either choice.
    byCount_ = new QRadioButton(QStringLiteral("&After"), this);
    byCount_->setObjectName(QStringLiteral("rbnByCount"));
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("spnCount"));
    count_->setRange(1, 999);
    count_->setSuffix(QStringLiteral(" occurrences"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(byCount_);
    countRow->addWidget(count_);
    form->addRow(QStringLiteral("Ends:"), countRow);
    byDate_ = new QRadioButton(QStringLiteral("&By"), this);
    byDate_->setObjectName(QStringLiteral("rbnByDate"));
    until_ = new QDateEdit(this);
    until_->setObjectName(QStringLiteral("dteUntil"));
    until_->setCalendarPopup(true);
    until_->setAccessibleName(QStringLiteral("Ends by"));
    TypeWholeDates(until_);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(byDate_);
    dateRow->addWidget(until_);
    form->addRow(QString(), dateRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(frequency_, &QComboBox::currentIndexChanged, this, &TRecurrenceDialog::updateEnabled);
    connect(byCount_, &QRadioButton::toggled, this, &TRecurrenceDialog::updateEnabled);
    // Comes last because it writes to the controls created above. Today serves as the first day
    // until a caller passes the real one.
    SetRule({}, DeskToday());
}

void TRecurrenceDialog::SetRule(const TRecurRule& rule, const QDate& firstDay)
{
    frequency_->setCurrentIndex(int(rule.Frequency));
    interval_->setValue(rule.Interval > 0 ? rule.Interval : 1);
    // Without listed weekdays only the first day's own is ticked: a Wednesday, day 3, ticks index
    // 2.
    for (int d = 0; d < 7; ++d)
        days_[d]->setChecked(rule.WeekDays.isEmpty() ? firstDay.dayOfWeek() == d + 1 : rule.WeekDays.contains(d + 1));
    // A count takes precedence over a date, as in ToText. A rule with neither starts as "After"
    // with 10 occurrences.
    const bool byDate = rule.Until.isValid() && rule.Count <= 0;
    byDate_->setChecked(byDate);
    byCount_->setChecked(!byDate);
    count_->setValue(rule.Count > 0 ? rule.Count : 10);
    // The minimum is moved before the date is set; one left by an earlier call with a later first
    // day would hold the new date back. An Until before firstDay is raised to firstDay.
    until_->setMinimumDate(firstDay);
    until_->setDate(rule.Until.isValid() ? rule.Until : firstDay.addMonths(3));
    // Called directly because the signals fire only on a change, and the values set above may
    // equal the old ones.
    updateEnabled();
}

TRecurRule TRecurrenceDialog::Rule() const
{
    TRecurRule rule;
    rule.Frequency = TRecurFrequency(frequency_->currentIndex());
    // The default rule is invalid, so its ToText is empty.
    if (rule.Frequency == TRecurFrequency::None)
        return {};
    rule.Interval = interval_->value();
    // Ticks left over from another frequency are ignored. A weekly rule with no tick keeps an
    // empty list, which expansion reads as the start's weekday.
    if (rule.Frequency == TRecurFrequency::Weekly)
        for (int d = 0; d < 7; ++d)
            if (days_[d]->isChecked())
                rule.WeekDays << d + 1;
    // Exactly one end is filled in, so the rule passes IsValid and ToText drops nothing.
    if (byCount_->isChecked())
        rule.Count = count_->value();
    else
        rule.Until = until_->date();
    return rule;
}

void TRecurrenceDialog::updateEnabled()
{
    const auto f = TRecurFrequency(frequency_->currentIndex());
    const bool on = f != TRecurFrequency::None;
    interval_->setEnabled(on);
    for (QCheckBox* d : days_)
        d->setEnabled(f == TRecurFrequency::Weekly);
    byCount_->setEnabled(on);
    byDate_->setEnabled(on);
    // The value fields need both a frequency and their own radio button, so only one of them is
    // enabled at a time.
    count_->setEnabled(on && byCount_->isChecked());
    until_->setEnabled(on && byDate_->isChecked());
}
