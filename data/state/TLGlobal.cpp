/*
 * Splits the desk clock's or a given date and time into global texts that the next call
 * overwrites, and switches bold on tree nodes.
 */
#include "TLGlobal.h"

#include <QDateTime>
#include <QFont>
#include <QTreeWidgetItem>

QString DateDayText, DateMonthText, DateYearText;
QString TimeHourText, TimeMinuteText, TimeSecondText, TimeHHMM;

void MakeMonthYearTextFor(const QDate& date)
{
    DateDayText = QString::number(date.day());
    DateMonthText = QString::number(date.month());
    DateYearText = QString::number(date.year());
}

void MakeTimeTextFor(const QTime& time)
{
    // Hour and minute are padded, the second is not: 9:05:07 gives "09", "05", "7" and "09:05".
    TimeHourText = QStringLiteral("%1").arg(time.hour(), 2, 10, QLatin1Char('0'));
    TimeMinuteText = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    TimeSecondText = QString::number(time.second());
    TimeHHMM = TimeHourText + ':' + TimeMinuteText;
}

void MakeMonthYearText()
{
    MakeMonthYearTextFor(DeskToday());
}

void MakeTimeText()
{
    MakeTimeTextFor(DeskNow().time());
}

void SetTreeNodeBold(QTreeWidgetItem* node, bool bold)
{
    if (!node)
        return;
    // A node with no column data yet still gets column 0 set.
    for (int c = 0; c < qMax(1, node->columnCount()); ++c) {
        QFont f = node->font(c);
        f.setBold(bold);
        node->setFont(c, f);
    }
}
