#pragma once
#include <QDate>
#include <QString>
#include <QTime>

class QDateTime;
class QTreeWidgetItem;

// The moment the procedures stamp their rows with: the wall clock, unless one was set.
QDateTime DeskNow();
QDate DeskToday();
// Holds the desk's clock at a moment (a test walking a day shift by shift); an invalid moment
// gives the wall clock back.
void SetDeskClock(const QDateTime& at);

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
