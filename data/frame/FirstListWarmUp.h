#pragma once
#include "SqliteWarmUp.h"

#include <QStringList>
#include <functional>
#include <optional>

// The first lists of the morning (Manage Reservations, Manage Guests, Create Payment, Manage
// Payments) read eight indexes and the reservation, guest and payment tables (and the few pages of
// the payment methods). On SQLite a file out of
// the OS cache gives them page by page from the disk, so the start-up reads them ahead, in file
// order, while the splash and the login wait. A server keeps its own cache.

// The tables and indexes read (SQLite's names).
QStringList FirstListTrees();
// At most this much is read: the four lists of twice the generated hotel read about 280 MB.
inline constexpr qint64 kFirstListWarmUpBytes = qint64(512) << 20;

// Starts reading them when the desk's data-link file names an SQLite file; nothing for a server or
// when the file cannot be found. Never waits and never shows anything.
void StartFirstListWarmUp(std::function<void()> beforeRead = {});
// Asks it to stop (the clerk opens a list); returns at once.
void StopFirstListWarmUp();
// Stops it and waits for the read under way (the program ends).
void EndFirstListWarmUp();
// How far it came; none when none was started.
std::optional<TSqliteWarmUp::TOutcome> FirstListWarmUpOutcome();
