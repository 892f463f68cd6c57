/*
 * Answers with the held moment while it is valid, otherwise with the wall clock.
 */
#include "DeskClock.h"

namespace {
QDateTime heldClock;
}

QDateTime DeskNow()
{
    return heldClock.isValid() ? heldClock : QDateTime::currentDateTime();
}

QDate DeskToday()
{
    return DeskNow().date();
}

void SetDeskClock(const QDateTime& at)
{
    heldClock = at;
}
