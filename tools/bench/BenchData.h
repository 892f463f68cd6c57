#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TADOConnection;

// A large front-office database made up from a seed: the code lists, 150 rooms of 6 types with
// their rates and seasons, and five years of guests, reservations (every status, past, current and
// future), room allocations, bills with their lines, payments, point-of-sale rows, quotations and
// audit rows. The same seed and the same day give the same rows.
struct TGenerateOptions {
    quint64 Seed = 20;
    double Scale = 1.0;          // 1: the full size; the rooms grow with the guests, rates and code lists keep theirs
    QDate Today;                 // invalid: today
};

// How many rows of each kind a scale gives.
struct TGenerateCounts {
    int Rooms = 0;
    int Guests = 0;
    int Reservations = 0;
    int Allocations = 0;
    int Bills = 0;
    int BillLines = 0;
    int Payments = 0;
    int AuditRows = 0;
    int Quotes = 0;
    int PosRows = 0;             // made, not asked: the sales the point of sale sent for the stays
};
TGenerateCounts CountsForScale(double scale);

// table, rows written so far, rows of that table in all.
using TGenerateProgress = std::function<void(const QString& table, int done, int total)>;

// What in the database stops a fill: a table of the program that holds rows of its own (beyond
// the first contents of a new database); empty when it may be filled.
QString DataOfItsOwn(TADOConnection& conn);

// Fills conn's database (at version 1.4, holding no data of its own) in large transactions;
// throws EDatabaseError and leaves nothing of a failed table's transaction.
TGenerateCounts GenerateDatabase(TADOConnection& conn, const TGenerateOptions& options,
                                 const TGenerateProgress& progress = {});

// The same hotel had it opened `fraction` of the five generated years before today: the rows dated
// earlier (reservations by their booking, bills, payments, audit rows, quotations, point-of-sale
// rows, and guests whose every stay went with them) move into holding tables, those of a smaller
// fraction after those of a larger one. The rooms, rates, code lists and the recent rows stay, so a
// list over a window of recent days should keep its rows while a list over every row shrinks.
void SetOlderYearsAside(TADOConnection& conn, double fraction, const QDate& today);
// Every row set aside goes back and the holding tables are dropped (nothing when none is there).
void BringBackOlderYears(TADOConnection& conn);
