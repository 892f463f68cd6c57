#pragma once
#include <QDate>
#include <QDateTime>

// The one clock of the program: every date or time a desk stamps, shows as "today" or compares
// against comes from here, so a desk's day, a shift's window and a test's held clock agree.
// It is the wall clock unless a moment was held.
QDateTime DeskNow();
QDate DeskToday();
// Holds the desk's clock at a moment (a test walking a day shift by shift); an invalid moment
// gives the wall clock back.
void SetDeskClock(const QDateTime& at);
