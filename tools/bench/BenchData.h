#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TADOConnection;

// A large front-office database made up from a seed: the code lists, 150 rooms of 6 types with
// their rates and seasons, and five years of guests, reservations (every status, past, current and
// future), room allocations, bills with their lines, payments, quotations and audit rows. The same
// seed and the same day give the same rows.
struct TGenerateOptions {
    quint64 Seed = 20;
    double Scale = 1.0;          // 1: the full size; the rooms, rates and code lists keep theirs
    QDate Today;                 // invalid: today
};

// How many rows of each kind a scale gives.
struct TGenerateCounts {
    int Guests = 0;
    int Reservations = 0;
    int Allocations = 0;
    int Bills = 0;
    int BillLines = 0;
    int Payments = 0;
    int AuditRows = 0;
    int Quotes = 0;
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
