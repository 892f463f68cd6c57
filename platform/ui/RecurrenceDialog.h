#pragma once
#include "Recurrence.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;

// "Recurrency": edits a recurrence rule. Frequency "None" removes the rule.
class TRecurrenceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRecurrenceDialog(QWidget* parent = nullptr);
    // The rule to start from and the appointment's first day (the default end date and weekday).
    void SetRule(const TRecurRule& rule, const QDate& firstDay);
    TRecurRule Rule() const;

private:
    void updateEnabled();
    QComboBox* frequency_;
    QSpinBox* interval_;
    QCheckBox* days_[7];
    QRadioButton* byCount_;
    QRadioButton* byDate_;
    QSpinBox* count_;
    QDateEdit* until_;
};
