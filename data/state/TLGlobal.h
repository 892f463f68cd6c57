#pragma once
#include <QDate>
#include <QString>
#include <QTime>

#include "DeskClock.h"

class QDateTime;
class QTreeWidgetItem;

// Today's date and the current time as texts, filled by the makers right before use.
extern QString DateDayText, DateMonthText, DateYearText;
extern QString TimeHourText, TimeMinuteText, TimeSecondText, TimeHHMM;

void MakeMonthYearText();
void MakeTimeText();
// The same for a given date or time.
void MakeMonthYearTextFor(const QDate& date);
void MakeTimeTextFor(const QTime& time);

// Sets or clears the bold state of a tree node; nothing happens without a node.
void SetTreeNodeBold(QTreeWidgetItem* node, bool bold);
