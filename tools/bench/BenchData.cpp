// The generator: every row is made from one random stream in a fixed order, and written through
// multi-row prepared INSERTs in large transactions (one round trip per few hundred rows on a server).
#include "BenchData.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace {

// ---- Random values from the seed

class TRandom final {
public:
    // Seeds the one generator that all draws of a fill come from. The raw output of
    // std::mt19937_64 is fixed by the C++ standard, and the methods below turn it into values with
    // their own arithmetic instead of the std distributions, whose results differ between
    // libraries. Adding, removing or moving a draw changes the values that come after it.
    explicit TRandom(quint64 seed) : g_(seed) {}
    // Takes one draw modulo the width of the range. Between(7, 21) has the width 15, so the
    // remainder is 0 to 14 and the result 7 to 21. The caller must pass hi >= lo: hi one below lo
    // makes the width zero and the modulo undefined, which is also why Pick needs a list that is
    // not empty.
    int Between(int lo, int hi) { return lo + int(g_() % quint64(hi - lo + 1)); } // both included
    // Keeps the top 53 bits of a draw, as many as a double holds exactly, and multiplies by 2^-53.
    // The result is at least 0 and stays below 1, and callers that multiply it by a size or a sum
    // count on it never reaching 1.
    double Uniform() { return double(g_() >> 11) * (1.0 / 9007199254740992.0); }
    // Uses one draw whatever p is. As Uniform stays below 1, p = 1 is true each time and p = 0 is
    // never true.
    bool Chance(double p) { return Uniform() < p; }
    template <class T>
    const T& Pick(const QVector<T>& items) { return items[Between(0, int(items.size()) - 1)]; }
    // An index by weights.
    int Weighted(std::initializer_list<double> weights)
    {
        // The weights need not add up to 1 or 100, since the draw is stretched to their sum. With
        // {80, 15, 5} and x = 85, the first weight is passed and x becomes 5, which is below 15,
        // so the index is 1.
        double sum = 0;
        for (double w : weights)
            sum += w;
        double x = Uniform() * sum;
        int i = 0;
        for (double w : weights) {
            if (x < w)
                return i;
            x -= w;
            ++i;
        }
        // Reached when rounding in the subtractions leaves x a hair at or above the last weight;
        // the last index is then the answer. An empty list would give -1.
        return i - 1;
    }
    // Builds an identifier from two draws rather than from QUuid::createUuid, so that it comes
    // from the seed like the other values. The masks set the marks of a random (version 4) UUID:
    // 0x4000 puts the 4 in the third group, and 0x80 with six free bits sets the variant. The text
    // has braces and capital letters.
    QString Guid()
    {
        const quint64 a = g_(), b = g_();
        const QUuid id(uint(a >> 32), ushort(a >> 16), ushort((a & 0x0fff) | 0x4000), uchar(0x80 | ((b >> 56) & 0x3f)),
                       uchar(b >> 48), uchar(b >> 40), uchar(b >> 32), uchar(b >> 24), uchar(b >> 16), uchar(b >> 8), uchar(b));
        return id.toString(QUuid::WithBraces).toUpper();
    }

private:
    std::mt19937_64 g_;
};

// A date column's value: midnight of the day as canonical text. An invalid date becomes an empty
// QVariant, which is bound as NULL, so callers may pass a date that was never set.
QVariant day(const QDate& d)
{
    return d.isValid() ? QVariant(CanonicalDateTimeText(QDateTime(d, QTime(0, 0)))) : QVariant();
}

// A date and time column's value. Unlike day() it has no branch for an invalid time, so a caller
// with nothing to store passes QVariant() itself, as the bill header does for the day an unpaid
// bill was paid.
QVariant stamp(const QDateTime& t)
{
    return CanonicalDateTimeText(t);
}

// A time of day, stored on the zero date as the program stores it.
QVariant clock(const QTime& t)
{
    return CanonicalDateTimeText(QDateTime(QDate(1899, 12, 30), t));
}

// Rounds to whole cents, halves away from zero: 0.125 becomes 12.5 cents, then 13, then 0.13. It
// is applied after a multiplication or a sum, so that stored amounts carry two decimals.
double money(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A document number, padded with zeros to six digits: number("QN-", 42) is "QN-000042". Up to
// 999999 the numbers of one prefix sort as text in the order of their values; a larger n is not
// cut, it just makes the text longer.
QString number(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// ---- Writing

// Rows of one table, sent a batch at a time through one prepared multi-row INSERT, committed in
// transactions of kRowsPerTransaction rows.
class TBulkInsert final {
public:
    // Prepares the full-size statement once and reports zero rows done. The connection is held by
    // reference and must outlive this object. The total is passed on to the progress callback and
    // has no say in how many rows are written.
    TBulkInsert(TADOConnection& conn, const QString& table, const QStringList& columns, int total,
                const TGenerateProgress& progress)
        : conn_(conn), table_(table), columns_(columns), total_(total), progress_(progress), full_(conn.Database())
    {
        // Qt's SQLite driver looks each parameter up by its position in a list, so a statement there
        // binds a few hundred values; a server takes a few hundred rows per round trip.
        const int values = conn.Backend() == TDbBackend::SQLite ? 256 : 16000;
        // Rows per statement: the value limit divided by the columns, from 1 to 500. A table of 25
        // columns gets 256 / 25 = 10 rows on SQLite, and 16000 / 25 = 640, held to 500, on a
        // server. The column list must not be empty, as it is the divisor.
        batch_ = std::max(1, std::min(500, values / int(columns.size())));
        prepare(full_, batch_);
        report();
    }
    ~TBulkInsert() = default; // an unfinished chunk rolls back with its unit
    TBulkInsert(const TBulkInsert&) = delete;
    TBulkInsert& operator=(const TBulkInsert&) = delete;

    // Queues one row, its values in the order of the columns given to the constructor, and sends
    // the batch when it is full. Q_ASSERT checks the count of values in debug builds only. The
    // values of a braced list are evaluated from left to right, so random draws written inside a
    // row happen in the order they are read.
    void Add(std::initializer_list<QVariant> row)
    {
        Q_ASSERT(int(row.size()) == columns_.size());
        for (const QVariant& v : row)
            pending_.push_back(v);
        if (++pendingRows_ == batch_)
            flush(full_);
    }

    // Must be called once the last row is added: without it the rows still queued are never sent,
    // and the chunk left open is not committed. It sends the remainder, commits and reports the
    // final count.
    void Finish()
    {
        // A prepared statement has a fixed number of placeholders, so a remainder needs one of its
        // own size. With batches of 10 and 23 rows, two full batches have gone out and a statement
        // for 3 rows is made here.
        if (pendingRows_ > 0) {
            QSqlQuery rest(conn_.Database());
            prepare(rest, pendingRows_);
            flush(rest);
        }
        // No unit is open when no row was ever added, or when the last flush landed on a commit.
        if (unit_)
            unit_->Commit();
        unit_.reset();
        report();
    }

private:
    // Checked after a whole batch, so a chunk may run past it: batches of 355 rows reach 100110
    // before the commit. Committed chunks stay in the database even if a later row fails.
    static constexpr int kRowsPerTransaction = 100000;

    // For two columns and two rows the text ends in VALUES (?,?),(?,?). Table and column names go
    // into the SQL as they are and so must come from the code, while the values are bound by
    // position in flush().
    void prepare(QSqlQuery& q, int rows)
    {
        const QString one = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table_, columns_.join(QStringLiteral(", ")))
                            + QStringList(rows, one).join(QLatin1Char(','));
        if (!q.prepare(sql))
            throw EDatabaseError(table_ + QStringLiteral(": ") + q.lastError().text());
    }

    // Sends the queued rows through a statement that must have been prepared for exactly
    // pendingRows_ rows; Add and Finish each pass the fitting one. Queue and counters change only
    // after the statement has succeeded, since a failure throws before them.
    void flush(QSqlQuery& q)
    {
        // The transaction opens with the first batch of a chunk and not in the constructor, so a
        // table without rows opens none.
        if (!unit_)
            unit_.emplace(conn_);
        for (int i = 0; i < pending_.size(); ++i)
            q.bindValue(i, pending_[i]);
        if (!q.exec())
            throw EDatabaseError(table_ + QStringLiteral(": ") + q.lastError().text());
        done_ += pendingRows_;
        sinceCommit_ += pendingRows_;
        pending_.clear();
        pendingRows_ = 0;
        if (sinceCommit_ >= kRowsPerTransaction) {
            unit_->Commit();
            unit_.reset();
            sinceCommit_ = 0;
        }
        // Limits the callback to about one call per 20000 rows. The count includes rows that are
        // sent but not yet committed.
        if (done_ - reported_ >= 20000)
            report();
    }

    void report()
    {
        reported_ = done_;
        if (progress_)
            progress_(table_, done_, total_);
    }

    TADOConnection& conn_;
    QString table_;
    QStringList columns_;
    int total_;
    TGenerateProgress progress_;
    QSqlQuery full_;
    int batch_ = 1;
    // The queued rows laid end to end: with 25 columns, the value of column c in queued row r is
    // at r * 25 + c. flush() binds by that same position.
    QVector<QVariant> pending_;
    int pendingRows_ = 0;
    int done_ = 0;
    int reported_ = 0;
    int sinceCommit_ = 0;
    // Declared last, so it is destroyed first: an open chunk ends while the statement and the
    // connection reference above still exist.
    std::optional<TTransaction> unit_; // the open chunk
};

// ---- The made-up world

const QVector<QString> kSurnames = {
    "Smith", "Mokoena", "Naidoo", "Botha", "van der Merwe", "Dlamini", "Nkosi", "Pillay", "Jacobs", "Williams",
    "Brown", "Jones", "Taylor", "Wilson", "Johnson", "Davies", "Robinson", "Wright", "Thompson", "Evans",
    "Walker", "White", "Roberts", "Green", "Hall", "Wood", "Jackson", "Clarke", "Patel", "Khumalo",
    "Mahlangu", "Zulu", "Ndlovu", "Sithole", "Fourie", "du Plessis", "Pretorius", "Steyn", "Venter", "Kruger",
    "Meyer", "Schmidt", "Schneider", "Fischer", "Weber", "Wagner", "Becker", "Hoffmann", "Koch", "Richter",
    "Müller", "Schäfer", "Dubois", "Martin", "Bernard", "Moreau", "Laurent", "Lefèvre", "Rossi", "Russo",
    "Ferrari", "Esposito", "Bianchi", "García", "Fernández", "López", "Martínez", "Sánchez", "Pérez", "O'Brien",
    "O'Connor", "Murphy", "Kelly", "Byrne", "Ryan", "Walsh", "Nowak", "Kowalski", "Wiśniewski", "Jansen",
    "de Vries", "van Dijk", "Bakker", "Visser", "Smit", "Andersson", "Johansson", "Karlsson", "Nilsson", "Hansen",
    "Olsen", "Larsen", "Novák", "Horváth", "Nagy", "Silva", "Santos", "Ferreira", "Costa", "Oliveira",
    "Tanaka", "Suzuki", "Sato", "Wang", "Li", "Zhang", "Chen", "Liu", "Kim", "Lee",
    "Park", "Nguyen", "Tran", "Singh", "Kumar", "Sharma", "Gupta", "Cohen", "Levi", "Friedman",
    "Abrahams", "Adams", "Baker", "Carter", "Cooper", "Edwards", "Harris", "Hughes", "King", "Lewis",
    "Morgan", "Parker", "Phillips", "Scott", "Turner", "Ward", "Young", "Allen", "Bell", "Collins",
};
const QVector<QString> kFirstNames = {
    "Thabo", "Sipho", "Lerato", "Naledi", "Johan", "Pieter", "Annelie", "Marike", "Ayesha", "Priya",
    "James", "John", "Robert", "Michael", "William", "David", "Richard", "Thomas", "Charles", "Daniel",
    "Mary", "Patricia", "Jennifer", "Linda", "Elizabeth", "Barbara", "Susan", "Jessica", "Sarah", "Karen",
    "Anna", "Emma", "Sophie", "Laura", "Julia", "Lena", "Marie", "Hannah", "Lukas", "Felix",
    "Jean", "Pierre", "Luc", "Camille", "Chloé", "Giulia", "Marco", "Luca", "Sofia", "Carlos",
    "José", "Lucía", "María", "Seán", "Niamh", "Aoife", "Piotr", "Agnieszka", "Sven", "Ingrid",
    "Lars", "Astrid", "Jan", "Eva", "Zoltán", "João", "Ana", "Yuki", "Hiro", "Wei",
    "Mei", "Min-jun", "Ji-woo", "Linh", "Arjun", "Ravi", "Noa", "Tamar", "Zanele", "Bongani",
};
const QVector<QString> kCities = {
    "Cape Town", "Johannesburg", "Durban", "Pretoria", "Port Elizabeth", "Bloemfontein", "Stellenbosch", "Knysna",
    "George", "Paarl", "East London", "Pietermaritzburg", "Polokwane", "Nelspruit", "Kimberley", "Windhoek",
    "Gaborone", "Maputo", "London", "Manchester", "Birmingham", "Edinburgh", "Dublin", "Cork", "Berlin",
    "München", "Hamburg", "Köln", "Frankfurt", "Paris", "Lyon", "Marseille", "Amsterdam", "Rotterdam", "Brussels",
    "Zürich", "Genève", "Wien", "Milano", "Roma", "Madrid", "Barcelona", "Lisboa", "Porto", "Stockholm",
    "København", "Oslo", "Helsinki", "Warszawa", "Kraków", "Praha", "Budapest", "New York", "Boston", "Toronto",
    "Sydney", "Melbourne", "Auckland", "Tokyo", "Singapore",
};
const QVector<QString> kStreets = {"Long Street", "Main Road", "Church Street", "Oak Avenue", "High Street",
                                   "Station Road", "Park Lane", "Beach Road", "Hill Street", "Market Square"};
const QVector<QString> kCompanyWords = {"Acme", "Blue Crane", "Cape", "Delta", "Eagle", "Fynbos", "Granite", "Harbour",
                                        "Indigo", "Jacaranda", "Karoo", "Lion", "Marula", "Nova", "Orion", "Protea",
                                        "Quartz", "Rooibos", "Summit", "Table Bay", "Union", "Vista", "Willow", "Zenith"};
const QVector<QString> kCompanyKinds = {"Ltd", "Holdings", "Consulting", "Logistics", "Mining", "Travel", "Group",
                                        "Systems", "Partners", "Trading"};

// Sounds that make surnames no list holds, so that a hotel's guests carry thousands of them.
const char* const kOnsets[] = {"b", "br", "c", "ch", "d", "dr", "f", "g", "gr", "h", "j", "k", "kl", "l", "m",
                               "n", "p", "pr", "r", "s", "sch", "sh", "st", "t", "th", "tr", "v", "w", "z"};
const char* const kVowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "ei", "oo", "ie", "ae"};
const char* const kCodas[] = {"", "", "n", "r", "l", "s", "m", "nd", "rt", "ck", "ng", "st", "ll", "tt"};
const char* const kEndings[] = {"son", "sen", "berg", "ski", "ini", "ez", "ova", "man", "ley", "ton", "ard", "eau"};

// What a front desk writes about a guest: a note is a few of these.
const QVector<QString> kNoteSentences = {
    "Prefers a room away from the lift and the ice machine.",
    "Allergic to nuts; the kitchen has been told and keeps a note.",
    "Travels with a small dog, which stays in the room; bring the bowl and the blanket.",
    "Always asks for extra pillows and a second duvet in winter.",
    "Company pays the room and breakfast only; extras are settled by the guest on departure.",
    "Celebrated an anniversary with us; remember flowers and a card on arrival.",
    "Arrives late on Fridays after the last flight from Johannesburg.",
    "Complained about the noise from the street last time; give a room at the back.",
    "Likes the newspaper at the door before seven and coffee without sugar.",
    "Wheelchair user: ground floor, wide door and the bathroom with the rail.",
    "Regular of the conference centre; invoice to the head office in Sandton.",
    "Has asked twice for the same room; offer it when it is free.",
    "Pays by EFT in advance; check that the deposit has cleared before arrival.",
    "Vegetarian; breakfast without eggs.",
    "Do not call the room before nine in the morning.",
};
// A reservation's comment: the field holds thirty characters.
const QVector<QString> kResvComments = {
    "Late arrival, after 22:00", "Airport pick-up at 14:30", "Anniversary: flowers in room", "Cot needed for the baby",
    "Ground floor please", "Vegetarian breakfast", "Early check-in requested", "Quiet room, away from lift",
    "Twin beds, not a double", "Arrives by train", "Invoice to the company", "Deposit paid by EFT",
    "Dinner booked for two at 19:30", "Returning guest: same room", "Extra bed for a child",
};
const QVector<QString> kRoomPrefs = {"Quiet room", "Sea view", "High floor", "Near the lift", "Feather-free pillows",
                                     "Non-smoking", "Bath rather than shower", "King-size bed"};

// An entry of a code list. Travel agents and clerks use it too; a clerk's Id is a short code such
// as FD01, while the others have a GUID.
struct TCode {
    QString Id;
    QString Desc;
};

// Code is not stored with the room type; it becomes the first part of the rate identifiers, as in
// "DBL-HIGH". Sleeps caps the adults and children put into a room of this type.
struct TRoomType {
    QString Id;
    QString Desc;
    QString Code;
    int Sleeps;
    double Adult; // low-season rate per adult and night
};

// Type is an index into roomTypes_. FreeFrom moves forward as reservations() hands the room out,
// and it is what keeps two stays from sharing a night in one room.
struct TRoom {
    QString No;
    int Type;
    int FreeFrom; // day number from which the room is free
};

// Group holds the generated identifier of the service group and not its short name, so a test for
// food or drink compares it with an entry of groupIds_.
struct TService {
    QString Id;
    QString Group;
    QString Desc;
    double Price;
};

struct TGuest {
    QString No;
    QString First;
    QString Surname;
    QString Add1;
    QString City;
    QDate Since;
};

enum class TState { Provisional, Confirmed, CheckedIn, CheckedOut, Cancelled };

// Room is an index into rooms_; Rate is an index shared by rateIds_, rateAdult_ and rateChild_.
struct TAlloc {
    int Room;
    int Rate;
    int Adults;
    int Child;
};

// A reservation in memory, linked to others by index: Guest into guests_, Bill into bills_, Agent
// into agents_, with -1 for no bill or no agent. Guest is provisional until guests() has numbered
// the guests by date. Allocs stays empty for a cancelled stay, so code that reads its first room
// must check the state first.
struct TResv {
    int Guest = 0;
    QDate Booked;
    QDate Arrive;
    int Nights = 1;
    int Rooms = 1;
    TState State = TState::Confirmed;
    QVector<TAlloc> Allocs;
    double Total = 0;
    int Adults = 0;
    int Child = 0;
    QString No;
    int Season = 0;
    int Bill = -1;         // index of its bill
    QString ComInd = QStringLiteral("NO");
    int Agent = -1;
};

// Lines starts at 1 since each bill gets at least one line, which also lets audit() divide by it.
// Total and Tax are sums built up while the lines are written, so they hold nothing useful before
// that.
struct TBill {
    int Resv = -1;         // -1: a sundry bill
    QDate Date;
    QString Status;
    QString No;
    double Total = 0;
    double Tax = 0;
    int Lines = 1;
    int PayMethod = 0;
    QString GuestName;
    QString Add1;
    QString Town;
    QString GuestNo;
};

// Resv and Bill are indexes, -1 for none. One of them is set on each payment: a sundry payment has
// its bill, a deposit its reservation, and the payment of a stay's bill has both.
struct TPay {
    QDate Date;
    int Resv = -1;
    int Bill = -1;
    bool Sundry = false;
    bool Deposit = false;
    QString Status;
    double Amount = 0;
    int Method = 0;
    QString No;
};

// A sale the point of sale sent for a room: posted onto its bill, or still waiting.
struct TPosSale {
    QDateTime When;
    QString BillNo;
    QString Room;
    QString ResvNo;
    // Points into services_, which codeLists() fills before the first sale is made. Adding
    // services later could move the elements and leave this pointer dangling.
    const TService* Service = nullptr;
    double Price = 0;
    // Text rather than a number, because a waiting sale may carry a quantity that is not one.
    QString Qty;
    double Amount = 0;
    double Tax = 0;
    QString Status;
    QString Error;
    QString Clerk;
};

// One line of the audit trail before it is written. Doc takes the number of whatever the event is
// about: a guest, reservation, bill or payment.
struct TEvent {
    QDateTime When;
    QString Desc;
    QString Room;
    QString Doc;
    QString Status;
    QString Guest;
    double Amount = 0;
};

// The wording stored in the status columns. The return after the switch is for a value outside the
// enumeration.
const char* stateText(TState s)
{
    switch (s) {
    case TState::Provisional: return "Provisional";
    case TState::Confirmed: return "Confirmed";
    case TState::CheckedIn: return "Checked-In";
    case TState::CheckedOut: return "Checked-Out";
    case TState::Cancelled: return "Cancelled";
    }
    return "";
}

// Rounds to the nearest whole number but never goes below 1, so that a tiny scale still leaves
// something of each kind: scaled(6000, 0.0001) is 0.6, rounded to 1. Later steps pick at random
// from these lists and need them not to be empty.
int scaled(int full, double scale)
{
    return std::max(1, int(std::lround(full * scale)));
}

// The program's tables that a fill writes; one of them holding a row is data of the database's own.
const char* const kFilledTables[] = {
    "qn_GUESTS", "qn_RESERVA", "QN_ROOMALLOC", "qn_BILLHEADER", "QN_BILLLINES", "qn_PAYMENT", "QN_SHIFTAUDIT",
    "QN_QUOTES", "QN_QUOTELINES", "QN_ROOMS", "QN_ROOMTYPE", "QN_ROOMRATE", "qn_ResSource", "qn_ResType", "QN_RESSEASON",
    "QN_SERVICEGROUP", "QN_SERVICE", "qn_PAYMETHOD", "qn_CreditCard", "qn_GuestType", "qn_GuestTitle",
    "qn_GuestNation", "QN_TAXTABLE", "QN_TRAVAG", "QN_FOREX", "QN_SHIFTUSER", "TL_FREEPOS",
};

class TGenerator final {
public:
    // An invalid Today means the current date. Nearly all dates are counted from it, so the same
    // seed gives the same rows only when the day is the same too.
    TGenerator(TADOConnection& conn, const TGenerateOptions& o, const TGenerateProgress& progress)
        : conn_(conn), rnd_(o.Seed), today_(o.Today.isValid() ? o.Today : QDate::currentDate()),
          counts_(CountsForScale(o.Scale)), progress_(progress)
    {
    }

    // The order is needed twice over. Each step reads what earlier ones left in memory: payments()
    // takes the totals that bills() sums up, and audit() goes through guests, stays, bills and
    // payments. The steps also share one random stream. Some of them replace the planned counts by
    // the numbers really made, and counters() and the caller get those.
    TGenerateCounts Run()
    {
        makeSurnames();
        codeLists();
        reservations(); // and the guests, made by their first booking
        bills();
        payments();
        quotes();
        audit();
        counters();
        return counts_;
    }

private:
    // Days are counted from today: 0 is today, negative is past, positive is ahead. fromDayNo is
    // the inverse. Room planning works on these plain integers.
    int dayNo(const QDate& d) const { return int(today_.daysTo(d)); }
    QDate fromDayNo(int n) const { return today_.addDays(n); }
    // A moment on the given day between 07:00:00 and 21:59:59. Each call takes three draws, so two
    // calls for the same day give different times.
    QDateTime at(const QDate& d) { return QDateTime(d, QTime(rnd_.Between(7, 21), rnd_.Between(0, 59), rnd_.Between(0, 59))); }

    // The surnames of the house: the common ones of the list, then thousands made from sounds.
    void makeSurnames()
    {
        // The position in this list sets how common a name is. surname() takes the index size *
        // u^2.2 for a uniform u, which leans to the front: u = 0.5 gives about 696 of 3200. The
        // 140 listed names thus make up roughly a quarter of all picks, and the made-up ones
        // behind them share the rest.
        surnames_ = kSurnames;
        QSet<QString> seen(kSurnames.cbegin(), kSurnames.cend());
        while (surnames_.size() < 3200) {
            QString name;
            // Two syllables in four cases of five, otherwise three. The last syllable has its coda
            // drawn without a chance beforehand; the earlier ones get a coda three times in ten.
            for (int k = rnd_.Chance(0.8) ? 2 : 3; k > 0; --k)
                name += QLatin1String(kOnsets[rnd_.Between(0, int(std::size(kOnsets)) - 1)])
                        + QLatin1String(kVowels[rnd_.Between(0, int(std::size(kVowels)) - 1)])
                        + (k == 1 || rnd_.Chance(0.3) ? QLatin1String(kCodas[rnd_.Between(0, int(std::size(kCodas)) - 1)]) : QLatin1String());
            if (rnd_.Chance(0.3))
                name += QLatin1String(kEndings[rnd_.Between(0, int(std::size(kEndings)) - 1)]);
            name[0] = name[0].toUpper();
            // A name that is too long or already known is dropped and the loop tries again. The
            // draws it took are spent, so changing the limit of 12 or the sound lists shifts the
            // data that follows.
            if (name.size() <= 12 && !seen.contains(name)) {
                seen.insert(name);
                surnames_ << name;
            }
        }
    }
    // Common names often, the rest in a long tail.
    const QString& surname() { return surnames_[std::min(int(surnames_.size()) - 1, int(surnames_.size() * std::pow(rnd_.Uniform(), 2.2)))]; }

    // A note of one to four sentences, within the column's 499 characters.
    QString note()
    {
        QString text;
        // Weighted returns 0 to 3, so one more gives one to four sentences, with 40 in 100 notes
        // having just one. A sentence is drawn anew each time and may repeat.
        for (int k = rnd_.Weighted({40, 30, 20, 10}) + 1; k > 0; --k) {
            const QString& sentence = rnd_.Pick(kNoteSentences);
            // Counts the joining space as well. A sentence that does not fit ends the note, so no
            // sentence is ever cut in the middle.
            if (text.size() + 1 + sentence.size() > 499)
                break;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + sentence;
        }
        return text;
    }

    void exec(const QString& sql)
    {
        conn_.Execute(sql);
    }

    // ---- Code lists, rooms, rates, services

    QVector<TCode> codes(const char* table, const char* idCol, const char* descCol, const char* dateCol,
                         const QVector<QString>& descs)
    {
        // Writes one list of identifier, description and date, and returns the entries in the
        // order of descs. Callers depend on that order, since later steps address entries by a
        // fixed index.
        QVector<TCode> out;
        TBulkInsert ins(conn_, QString::fromLatin1(table),
                        {QString::fromLatin1(idCol), QString::fromLatin1(descCol), QString::fromLatin1(dateCol)},
                        int(descs.size()), progress_);
        for (const QString& d : descs) {
            const TCode c{rnd_.Guid(), d};
            // Code rows are dated six years back, a year before the oldest guest, booking or bill,
            // so that nothing refers to a code younger than itself.
            ins.Add({c.Id, c.Desc, stamp(at(today_.addYears(-6)))});
            out << c;
        }
        ins.Finish();
        return out;
    }

    void codeLists()
    {
        // reservations() draws an index from 0 to 5 with six weights, and treats 5, the online
        // portal, as an online booking. A change to this list needs a change there.
        sources_ = codes("qn_ResSource", "ResSourceID", "ResSourceDesc", "ResSourceDate",
                         {"Walk-in", "Telephone", "E-mail", "Own website", "Travel agent", "Online portal"});
        types_ = codes("qn_ResType", "ResTypeID", "ResTypeDesc", "ResTypeDate",
                       {"Leisure", "Business", "Group", "Conference", "Long stay"});
        // The order is that of the numbers seasonOf() returns and of the season codes in the rate
        // identifiers: 0 Low, 1 Mid, 2 High, 3 Festive.
        seasons_ = codes("QN_RESSEASON", "ResSeasonID", "ResSeasonDesc", "ResSeasonDate", {"Low", "Mid", "High", "Festive"});
        guestTypes_ = codes("qn_GuestType", "GuestTypeID", "GuestTypeDesc", "GuestTypeDate",
                            {"Leisure", "Business", "Corporate", "VIP"});
        titles_ = codes("qn_GuestTitle", "GuestTitleID", "GuestTitleDesc", "GuestTitleDate",
                        {"Mr", "Mrs", "Ms", "Dr", "Prof", "Miss"});
        nations_ = codes("qn_GuestNation", "GuestNatID", "GuestNatDesc", "GuestNatDate",
                         {"South African", "British", "German", "French", "Dutch", "Irish", "Italian", "Spanish",
                          "Portuguese", "Swedish", "Danish", "Norwegian", "Polish", "American", "Canadian",
                          "Australian", "Japanese", "Chinese", "Indian", "Namibian"});
        // payments() knows these by position: 1 and 2 are cards and get a card type, 3 gets a bank
        // name and 4 a cheque number. The five weights used to draw a method follow the same
        // order.
        payMethods_ = codes("qn_PAYMETHOD", "PayMethodID", "PayMethodDesc", "PayMethodDate",
                            {"Cash", "Credit Card", "Debit Card", "EFT", "Cheque"});
        cards_ = codes("qn_CreditCard", "CardTypeID", "CardTypeDesc", "CardTypeDate",
                       {"Visa", "MasterCard", "American Express", "Diners Club"});

        {
            TBulkInsert ins(conn_, "QN_TAXTABLE", {"TaxKeyID", "TaxDesc", "TaxPerc", "TaxExtCode", "TaxDateTime"}, 3, progress_);
            ins.Add({"VAT", "Value added tax", 15.0, "V1", stamp(at(today_.addYears(-6)))});
            ins.Add({"ZERO", "Zero rated", 0.0, "V0", stamp(at(today_.addYears(-6)))});
            ins.Add({"EXEMPT", "Exempt", 0.0, "E0", stamp(at(today_.addYears(-6)))});
            ins.Finish();
        }
        {
            // Positions matter: the service table below refers to its group by index, and bills()
            // takes groupIds_[1] and groupIds_[2] as food and drink.
            const QVector<QString> groups = {"ACC", "FOOD", "BAR", "MISC"};
            TBulkInsert ins(conn_, "QN_SERVICEGROUP", {"ServiceGUID", "ServiceID", "ServiceInd", "ServiceIDDateTime"},
                            int(groups.size()), progress_);
            for (const QString& g : groups) {
                groupIds_ << rnd_.Guid();
                ins.Add({groupIds_.back(), g, "Service", stamp(at(today_.addYears(-6)))});
            }
            ins.Finish();
            const struct {
                int group;
                const char* desc;
                double price;
            } items[] = {
                {0, "Accommodation", 0},   {0, "Extra bed", 250},      {0, "Late check-out", 300},  {0, "Day room", 650},
                {1, "Breakfast", 145},     {1, "Lunch", 210},          {1, "Dinner", 395},          {1, "Room service", 180},
                {1, "Picnic basket", 260}, {1, "Conference lunch", 230}, {2, "Wine", 320},          {2, "Beer", 45},
                {2, "Soft drink", 28},     {2, "Coffee", 32},          {2, "Cocktail", 95},         {2, "Mini bar", 120},
                {3, "Laundry", 90},        {3, "Airport transfer", 550}, {3, "Parking", 60},        {3, "Telephone", 25},
                {3, "Spa treatment", 780}, {3, "Guided tour", 690},    {3, "Bicycle hire", 150},    {3, "Conference room", 1800},
            };
            TBulkInsert svc(conn_, "QN_SERVICE",
                            {"ServGUID", "ServIDFK", "ServTaxIDFK", "ServDesc", "ServPrice", "ServCost", "ServProfitPerc",
                             "ServDC", "ServActive", "ServAccNo", "ServDateTime"},
                            int(std::size(items)), progress_);
            // The order of the items becomes the order of services_. Index 0 must stay the
            // accommodation, which the first line of a stay's bill uses, and 4 to 15 must stay
            // food and drink, the range posRows() draws from. New services belong at the end, or
            // those numbers must move with them.
            for (const auto& it : items) {
                TService s{rnd_.Guid(), groupIds_[it.group], QString::fromUtf8(it.desc), it.price};
                services_ << s;
                // The cost is 55 % of the price, which leaves the stored profit of 45 %. The
                // service was appended just above, so the size is its number counted from one, and
                // the first account number is 4001.
                svc.Add({s.Id, s.Group, "VAT", s.Desc, s.Price, money(s.Price * 0.55), 45.0, "D", "Y",
                         QStringLiteral("4%1").arg(services_.size(), 3, 10, QLatin1Char('0')), stamp(at(today_.addYears(-6)))});
            }
            svc.Finish();
        }
        {
            TBulkInsert ins(conn_, "QN_TRAVAG",
                            {"TaGUID", "TaId", "TaName", "TaContact", "TaCity", "TaTel", "TaEMail", "TaCommPerc", "TaDateTime"},
                            25, progress_);
            for (int i = 0; i < 25; ++i) {
                const QString name = rnd_.Pick(kCompanyWords) + QStringLiteral(" Tours");
                agents_ << TCode{rnd_.Guid(), name};
                // Kept in step with agents_: a reservation's agent index reads the name from one
                // list and the commission from the other.
                agentPerc_ << double(rnd_.Between(5, 15));
                ins.Add({agents_.back().Id, QStringLiteral("TA%1").arg(i + 1, 3, 10, QLatin1Char('0')), name,
                         rnd_.Pick(kFirstNames) + ' ' + surname(), rnd_.Pick(kCities),
                         QStringLiteral("021 555 %1").arg(rnd_.Between(1000, 9999)),
                         QStringLiteral("desk%1@tours.example").arg(i + 1), agentPerc_.back(), stamp(at(today_.addYears(-6)))});
            }
            ins.Finish();
        }
        {
            TBulkInsert ins(conn_, "QN_FOREX", {"ForexId", "ForexName", "ForexSign", "ForexRate", "ForexPos", "ForexDateTime"},
                            4, progress_);
            ins.Add({rnd_.Guid(), "Euro", "EUR", 0.05, "L", stamp(at(today_.addDays(-30)))});
            ins.Add({rnd_.Guid(), "US Dollar", "USD", 0.054, "L", stamp(at(today_.addDays(-30)))});
            ins.Add({rnd_.Guid(), "Pound Sterling", "GBP", 0.043, "L", stamp(at(today_.addDays(-30)))});
            ins.Add({rnd_.Guid(), "Swiss Franc", "CHF", 0.048, "L", stamp(at(today_.addDays(-30)))});
            ins.Finish();
        }
        {
            TBulkInsert ins(conn_, "QN_SHIFTUSER", {"ShiftUserId", "ShiftUserName", "ShiftUserDateTime"}, 8, progress_);
            for (int i = 0; i < 8; ++i) {
                clerks_ << TCode{QStringLiteral("FD%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                 rnd_.Pick(kFirstNames) + ' ' + surname()};
                ins.Add({clerks_.back().Id, clerks_.back().Desc, stamp(at(today_.addYears(-6)))});
            }
            ins.Finish();
        }
        // 6 room types, 150 rooms on five floors at the full size (thirty a floor), a rate per type and season.
        const QVector<TRoomType> roomTypes = {
            {rnd_.Guid(), "Single", "SGL", 1, 650},  {rnd_.Guid(), "Double", "DBL", 2, 520},
            {rnd_.Guid(), "Twin", "TWN", 2, 520},    {rnd_.Guid(), "Family", "FAM", 4, 430},
            {rnd_.Guid(), "Suite", "STE", 2, 1200},  {rnd_.Guid(), "Studio", "STU", 3, 610},
        };
        // The order is used as a number from here on. The room layout below picks types 0 to 5,
        // and a rate is found at type * 4 + season, so reordering the list changes rooms and
        // rates.
        roomTypes_ = roomTypes;
        {
            TBulkInsert ins(conn_, "QN_ROOMTYPE", {"RoomTypeID", "RoomTypeDesc", "RoomTypeDate"}, 6, progress_);
            for (const TRoomType& t : roomTypes_)
                ins.Add({t.Id, t.Desc, stamp(at(today_.addYears(-6)))});
            ins.Finish();
        }
        {
            const int total = counts_.Rooms;
            TBulkInsert ins(conn_, "QN_ROOMS",
                            {"RoomNo", "RoomTypeIDFK", "RoomDesc", "RoomSleeps", "RoomTelExt", "RoomName", "RoomPrintBroch",
                             "RoomActive", "RoomDateTime", "RoomBedType", "RoomBedNo", "RoomFloorNo"},
                            total, progress_);
            for (int i = 0; i < total; ++i) {
                // Thirty rooms a floor: i = 45 is on floor 2 as its room 16, and gets the number
                // 216.
                const int floor = i / 30 + 1;
                const int n = i % 30 + 1;
                // Most rooms are doubles and twins; suites at the end of each floor (a small
                // house keeps the same mix on its one floor).
                const int slot = total >= 30 ? n : i * 30 / total + 1;
                // A full floor has 19 doubles and twins in turn (slots 1 to 19), then 3 singles, 3
                // studios, 3 family rooms and 2 suites. The conditions run from the highest slot
                // down, so their order matters.
                const int type = slot > 28 ? 4 : slot > 25 ? 3 : slot > 22 ? 5 : slot > 19 ? 0 : (slot % 2 ? 1 : 2);
                const TRoomType& t = roomTypes_[type];
                const QString no = QString::number(floor * 100 + n);
                // The start value lies far before the earliest arrival, some 1800 days back, so
                // each room counts as free for its first stay.
                rooms_ << TRoom{no, type, -100000};
                ins.Add({no, t.Id, t.Desc + QStringLiteral(" room, floor ") + QString::number(floor), t.Sleeps, no,
                         t.Desc + ' ' + no, "Y", 1, stamp(at(today_.addYears(-6))),
                         t.Sleeps > 1 ? QStringLiteral("Queen") : QStringLiteral("Single"),
                         QString::number(t.Sleeps > 2 ? 2 : 1), QString::number(floor)});
            }
            ins.Finish();
        }
        {
            static const char* const seasonCode[] = {"LOW", "MID", "HIGH", "FEST"};
            static const double seasonFactor[] = {1.0, 1.2, 1.45, 1.7};
            TBulkInsert ins(conn_, "QN_ROOMRATE",
                            {"RateID", "RateDesc", "RateAdult", "RateChild", "RateStoAdult", "RateStoChild", "RateZero",
                             "RateActive", "RateFromDate", "RateToDate", "RateSeasonIdFK", "RateDateTime"},
                            24, progress_);
            // Types outside, seasons inside: this nesting is what makes type * 4 + season the
            // right index into the three rate lists. Double (1) in High (2) lands at 6 as
            // DBL-HIGH, at 520 * 1.45 = 754 per adult and 377 per child.
            for (int t = 0; t < roomTypes_.size(); ++t)
                for (int s = 0; s < 4; ++s) {
                    const double adult = money(roomTypes_[t].Adult * seasonFactor[s]);
                    const double child = money(adult * 0.5);
                    rateIds_ << roomTypes_[t].Code + '-' + QLatin1String(seasonCode[s]);
                    rateAdult_ << adult;
                    rateChild_ << child;
                    ins.Add({rateIds_.back(), roomTypes_[t].Desc + ' ' + seasons_[s].Desc, adult, child, money(adult * 0.9),
                             money(child * 0.9), "N", 1, day(today_.addYears(-5)), day(today_.addYears(2)), seasons_[s].Id,
                             stamp(at(today_.addYears(-6)))});
                }
            ins.Finish();
        }
    }

    // ---- Guests

    // Nine in ten guests came for a stay: their first booking made them. The other stays are of
    // guests who came back, most of them the regulars (one guest in ten), so that a regular's stays
    // spread over the years after the first. The rest never stayed (an enquiry, a quotation).
    void guests(const QVector<int>& byBooking)
    {
        // Gives each stay its guest, then numbers and writes the guests. It needs the stays in
        // booking order, so that a returning guest is picked from those who have booked before,
        // and it must run before the reservation rows are written, since it sets their guest
        // index.
        const int n = counts_.Guests;
        const int stays = int(byBooking.size());
        int newcomers = std::min(stays, int(std::lround(n * 0.9)));
        QVector<QDate> since;
        since.reserve(n);
        QVector<int> regulars;
        for (int k = 0; k < stays; ++k) {
            TResv& r = resv_[byBooking[k]];
            // Takes a stay for a newcomer with the chance of newcomers left over stays left. With
            // 3 newcomers to place in the last 3 stays the test holds for certain, so the planned
            // number is met exactly while the newcomers spread over the whole period. The first
            // stay makes a guest in any case, as there is nobody yet to come back.
            const bool isNew = since.isEmpty() || (newcomers > 0 && rnd_.Uniform() * (stays - k) < newcomers);
            if (isNew) {
                r.Guest = int(since.size());
                since << r.Booked;
                if (rnd_.Chance(0.1))
                    regulars << r.Guest;
                --newcomers;
            } else {
                // While there are regulars, six in ten returning stays go to one of them. The
                // others go to any guest so far, which can be a regular too.
                r.Guest = !regulars.isEmpty() && rnd_.Chance(0.6) ? rnd_.Pick(regulars) : rnd_.Between(0, int(since.size()) - 1);
            }
        }
        const QDate first = today_.addYears(-5);
        const int span = int(first.daysTo(today_));
        // Those who never stayed fill up the number asked for, with a random day in the five
        // years. They sit at the end of the list, out of date order, which is why the sort below
        // is needed.
        while (since.size() < n)
            since << first.addDays(rnd_.Between(0, span));
        // Numbers are drawn in the order guests are created.
        QVector<int> order(since.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return since[x] < since[y]; });
        // The inverse of order: order[k] is the old index of the guest who gets place k, and
        // numberOf turns an old index into the new place. With order = {0, 2, 1}, old guest 2
        // becomes number 1. Reservations and regulars hold old indexes and are translated here.
        QVector<int> numberOf(since.size());
        for (int k = 0; k < order.size(); ++k)
            numberOf[order[k]] = k;
        for (TResv& r : resv_)
            r.Guest = numberOf[r.Guest];
        QSet<int> regular;
        for (int i : regulars)
            regular.insert(numberOf[i]);

        TBulkInsert ins(conn_, "qn_GUESTS",
                        {"GuestNo", "GuestFirstName", "GuestSurname", "GuestOccup", "GuestCo", "GuestAdd1", "GuestCity",
                         "GuestState", "GuestCountry", "GuestPostCode", "GuestTitleID", "GuestNatID", "GuestTypeID",
                         "GuestTel", "GuestMobFon", "GuestEMail", "GuestPref", "GuestSince", "GuestRating", "GuestSex",
                         "GuestDate", "GuestNotes", "GuestAlertFlag", "GuestAlertReason", "GuestRoomPref"},
                        n, progress_);
        guests_.reserve(n);
        // i is now the final place, so the guest in guests_[i] has the number i + 1. The date of
        // the first contact is still stored under the old index and has to be read through order.
        for (int i = 0; i < n; ++i) {
            TGuest g;
            g.No = number("QN-", i + 1);
            g.First = rnd_.Pick(kFirstNames);
            g.Surname = surname();
            g.City = rnd_.Pick(kCities);
            g.Add1 = QString::number(rnd_.Between(1, 250)) + ' ' + rnd_.Pick(kStreets);
            g.Since = since[order[i]];
            const bool company = rnd_.Chance(0.4);
            const bool alert = rnd_.Chance(0.01);
            const bool female = rnd_.Chance(0.5);
            const bool regularGuest = regular.contains(i);
            ins.Add({g.No, g.First, g.Surname, company ? QStringLiteral("Manager") : QString(),
                     company ? rnd_.Pick(kCompanyWords) + ' ' + rnd_.Pick(kCompanyKinds) : QString(), g.Add1, g.City, QString(),
                     QString(), QString::number(rnd_.Between(1000, 9999)), rnd_.Pick(titles_).Id, rnd_.Pick(nations_).Id,
                     rnd_.Pick(guestTypes_).Id, QStringLiteral("0%1 %2 %3").arg(rnd_.Between(10, 89)).arg(rnd_.Between(100, 999)).arg(rnd_.Between(1000, 9999)),
                     QStringLiteral("08%1 %2 %3").arg(rnd_.Between(2, 4)).arg(rnd_.Between(100, 999)).arg(rnd_.Between(1000, 9999)),
                     QStringLiteral("guest%1@mail.example").arg(i + 1), rnd_.Chance(0.25) ? rnd_.Pick(kRoomPrefs) : QString(),
                     day(g.Since), regularGuest ? QStringLiteral("Regular") : QString(),
                     female ? QStringLiteral("F") : QStringLiteral("M"), stamp(at(g.Since)),
                     regularGuest || rnd_.Chance(0.25) ? note() : QString(),
                     alert ? QStringLiteral("Y") : QStringLiteral("N"), alert ? QStringLiteral("Unpaid bill") : QString(),
                     QString()});
            guests_ << g;
        }
        ins.Finish();
    }

    // ---- Reservations and their rooms

    int seasonOf(const QDate& d) const
    {
        // Returns an index into seasons_: December and January 3, June to August 2, February, May
        // and November 0, and the remaining March, April, September and October 1. The day of
        // arrival sets the rate for the whole stay, even when it runs into another season.
        const int m = d.month();
        if (m == 12 || m == 1)
            return 3;
        if (m >= 6 && m <= 8)
            return 2;
        if (m == 2 || m == 5 || m == 11)
            return 0;
        return 1;
    }

    // Arrival days from five years back to a year ahead, each with its booking day some weeks
    // before (a stay not booked by today does not exist yet), sorted by arrival. A dozen stays
    // around today whatever the scale, so that the house is never empty.
    // A few stays of each kind whatever the scale: in the house today, provisional and confirmed ahead.
    enum class TKind { Any, InHouse, Provisional, Confirmed };
    // Day and Booked are day numbers relative to today. Any leaves the state to the dates and to
    // chance; the other kinds mark stays that were planned for a certain state.
    struct TArrival {
        int Day;
        int Booked;
        TKind Kind;
    };
    QVector<TArrival> arrivals(int n)
    {
        // Arrivals start thirty days after the five-year mark, which leaves room for a booking
        // before them: the booking day is held at first - 30, the mark itself.
        const int first = dayNo(today_.addYears(-5)) + 30;
        QVector<TArrival> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            // One stay in ten, at most twelve, is planned. Of twelve, the odd six are in the
            // house, i = 0, 4 and 8 are confirmed and i = 2, 6 and 10 provisional. Those in the
            // house arrive yesterday and the others within the next thirty days.
            if (i < std::min(12, n / 10)) {
                const TKind kind = i % 2 ? TKind::InHouse : i % 4 ? TKind::Provisional : TKind::Confirmed;
                out << (kind == TKind::InHouse ? TArrival{-1, -rnd_.Between(1, 30), kind}
                                               : TArrival{rnd_.Between(1, 30), -rnd_.Between(0, 30), kind});
                continue;
            }
            // Draws again until the booking lies on today or before. Arrival on day 10 with a lead
            // of 13 was booked on day -3 and is kept; arrival on day 300 with the same lead would
            // be booked on day 287 and is thrown away. Stays far ahead therefore get rarer by
            // themselves.
            for (;;) {
                const int day = rnd_.Between(first, 365);
                // Most stays are booked a few weeks ahead, some months ahead.
                const double mean = rnd_.Chance(0.7) ? 20.0 : 90.0;
                // An exponentially spread lead with the given mean: u = 0.5 and a mean of 20 give
                // about 13 days. The factor 0.999 keeps the logarithm's argument above zero, and
                // the cap of 360 holds back the long tail of the mean of 90.
                const int lead = std::min(360, int(-std::log(1.0 - rnd_.Uniform() * 0.999) * mean));
                if (day - lead <= 0) {
                    out << TArrival{day, std::max(first - 30, day - lead), TKind::Any};
                    break;
                }
            }
        }
        // Rooms are handed out in one pass that moves forward in time, and FreeFrom can only work
        // if the arrivals come in this order.
        std::stable_sort(out.begin(), out.end(), [](const TArrival& a, const TArrival& b) { return a.Day < b.Day; });
        return out;
    }

    // Plans all stays first (rooms, dates, state, price), then numbers them by booking day,
    // attaches guests and bills, and at last writes the reservations and their room rows. resv_
    // itself stays in arrival order, so indexes into it remain good, and byBooking gives the order
    // of the numbers.
    void reservations()
    {
        const int n = counts_.Reservations;
        const QVector<TArrival> arrive = arrivals(n);
        resv_.resize(n);
        // Cancelled ones keep no rooms; the others share the allocations: one room, about one in
        // ten two to four.
        int withRooms = 0;
        for (int i = 0; i < n; ++i) {
            TResv& r = resv_[i];
            r.State = arrive[i].Kind == TKind::Any && rnd_.Chance(0.06) ? TState::Cancelled : TState::Confirmed;
            if (r.State != TState::Cancelled)
                ++withRooms;
        }
        // Each stay that is not cancelled needs one room, so their number is the least there can
        // be, even if fewer allocations were asked for.
        const int target = std::max(counts_.Allocations, withRooms);
        QVector<int> roomed;
        for (int i = 0; i < n; ++i)
            if (resv_[i].State != TState::Cancelled)
                roomed << i;
        for (int extra = target - withRooms; extra > 0 && !roomed.isEmpty();) {
            TResv& r = resv_[rnd_.Pick(roomed)];
            // A stay drawn here with one room gets its second at once. A third or fourth is
            // granted only about one time in three, so large parties stay rare, and four is the
            // most.
            if (r.Rooms == 1 || (r.Rooms < 4 && rnd_.Chance(0.35))) {
                ++r.Rooms;
                --extra;
            }
        }
        int allocations = 0;
        for (int i = 0; i < n; ++i) {
            TResv& r = resv_[i];
            // Most stays are a night or two, some a week or three.
            r.Nights = QVector<int>{1, 2, 3, 4, 5, 7, 10, 14, 21}[rnd_.Weighted({50, 25, 11, 5, 3, 4, 1, 0.7, 0.3})];
            // Arrival was yesterday, so a single night would end today and count as checked out.
            // Two nights keep the guest in the house until tomorrow.
            if (arrive[i].Kind == TKind::InHouse)
                r.Nights = std::max(2, r.Nights);
            int a = arrive[i].Day;
            if (r.State != TState::Cancelled) {
                // The rooms free on the day of arrival; when too few are, the stay starts on the
                // first day that many are free.
                QVector<int> order(rooms_.size());
                for (int k = 0; k < order.size(); ++k)
                    order[k] = k;
                // With the rooms sorted by the day they become free, entry Rooms - 1 tells when
                // enough of them are. If they are free from days -3, 0 and 2, a stay of two rooms
                // meant for day -1 moves to day 0. The house must have at least four rooms for
                // this index, and CountsForScale gives no fewer than twelve.
                std::sort(order.begin(), order.end(), [&](int x, int y) { return rooms_[x].FreeFrom < rooms_[y].FreeFrom; });
                a = std::max(a, rooms_[order[r.Rooms - 1]].FreeFrom);
                QVector<int> free;
                for (int k : order)
                    if (rooms_[k].FreeFrom <= a)
                        free << k;
                for (int k = 0; k < r.Rooms; ++k) {
                    // Picks from position k onwards and swaps the choice to the front, so a stay
                    // cannot get the same room twice. The list holds at least Rooms entries
                    // because a was raised to the day that many are free.
                    const int pick = rnd_.Between(k, int(free.size()) - 1);
                    std::swap(free[k], free[pick]);
                    TRoom& room = rooms_[free[k]];
                    // The day of departure counts as free, so the next guest may arrive on the day
                    // the last one leaves.
                    room.FreeFrom = a + r.Nights;
                    const int sleeps = roomTypes_[room.Type].Sleeps;
                    // One or two adults, but no more than the room sleeps. Children come only into
                    // rooms for three or more, and at most two adults there leave at least one
                    // place, so the range below is never empty: a studio for three with two adults
                    // takes one child.
                    TAlloc al{free[k], 0, std::min(sleeps, rnd_.Between(1, 2)), 0};
                    if (sleeps > 2 && rnd_.Chance(0.5))
                        al.Child = rnd_.Between(1, sleeps - al.Adults);
                    r.Allocs << al;
                }
                allocations += r.Rooms;
            }
            r.Arrive = fromDayNo(a);
            r.Season = seasonOf(r.Arrive);
            r.Booked = fromDayNo(std::min(arrive[i].Booked, a));
            const QDate depart = r.Arrive.addDays(r.Nights);
            if (r.State != TState::Cancelled) {
                // The state follows from the final dates, after any shift for want of rooms. A
                // departure today counts as checked out, and of the arrivals today about half are
                // already in the house. A stay planned as in the house that was pushed past today
                // ends up confirmed.
                if (depart <= today_)
                    r.State = TState::CheckedOut;
                else if (r.Arrive < today_ || (r.Arrive == today_ && rnd_.Chance(0.5)))
                    r.State = TState::CheckedIn;
                else if (arrive[i].Kind != TKind::Any)
                    r.State = arrive[i].Kind == TKind::Provisional ? TState::Provisional : TState::Confirmed;
                else
                    r.State = rnd_.Chance(0.3) ? TState::Provisional : TState::Confirmed;
            }
            for (TAlloc& al : r.Allocs) {
                al.Rate = roomTypeRate(rooms_[al.Room].Type, r.Season);
                // Nights times the rates of the people in each room, summed over the rooms: two
                // adults for three nights in a double at the low rate make 3 * 2 * 520 = 3120.
                r.Total += r.Nights * (al.Adults * rateAdult_[al.Rate] + al.Child * rateChild_[al.Rate]);
                r.Adults += al.Adults;
                r.Child += al.Child;
            }
            r.Total = money(r.Total);
            // Eighty in a hundred stays carry no commission. The others are marked RC or FB and
            // get an agent, from whom the percentage and reference in the row are taken.
            const int com = rnd_.Weighted({80, 15, 5});
            if (com > 0) {
                r.ComInd = com == 1 ? QStringLiteral("RC") : QStringLiteral("FB");
                r.Agent = rnd_.Between(0, int(agents_.size()) - 1);
            }
        }
        counts_.Allocations = allocations;
        // Numbers follow the booking order.
        QVector<int> byBooking(n);
        for (int i = 0; i < n; ++i)
            byBooking[i] = i;
        // Stable, so stays booked on the same day keep their order of arrival and the numbering is
        // settled.
        std::stable_sort(byBooking.begin(), byBooking.end(), [&](int x, int y) { return resv_[x].Booked < resv_[y].Booked; });
        for (int k = 0; k < n; ++k)
            resv_[byBooking[k]].No = number("RV-", k + 1);
        guests(byBooking);
        // Bills are decided here since the reservation row carries the flag.
        planBills();

        TBulkInsert ins(conn_, "qn_RESERVA",
                        {"ResvNo", "ResvGuestNoFK", "ResvStatus", "ResvTypeIdFK", "ResvSourceIdFK", "ResvSeasonIdFK",
                         "ResvServIdFK", "ResvDate", "ResvDeposit", "ResvCancelledRea", "ResvComments", "ResvBillCreated",
                         "ResvDateTime", "ResvTaxInd", "ResvTaxPerc", "ResvTaxKeyIdFK", "ResvComInd", "ResvAgentRef",
                         "ResvComPerc", "ResvAgentIdFK", "ResvOnlineInd", "ResvNightsBridgeRefNo", "ResvDepositDueDate",
                         "ResvBalanceDueDate", "ResvTimeArrive", "ResvTimeDepart", "ResvShiftPeriod", "ResvShiftTimeStr",
                         "ResvShiftClerk", "ResvShiftClerkName", "ResvBillAddressInd", "ResvDateArrive", "ResvDateDepart",
                         "ResvTotalNights", "ResvBedNights", "ResvAdults", "ResvChild", "ResvTotal", "ResvPayMethodIdFK",
                         "ResvPayerName", "ResvCurrInd", "ResvCurrencyRate", "ResvRequestedDeposit", "ResvShadowDeposit",
                         "ResvOnAccount"},
                        n, progress_);
        int onlineRef = 0;
        // Rows are written in the order of their numbers. State, bill flag and guest come from the
        // planning above, while type, source, clerk, comment and payment method are drawn here.
        for (int k = 0; k < n; ++k) {
            const TResv& r = resv_[byBooking[k]];
            const TGuest& g = guests_[r.Guest];
            const int source = rnd_.Weighted({10, 25, 15, 20, 12, 18});
            const bool online = source == 5;
            const TCode& clerk = rnd_.Pick(clerks_);
            const QDateTime made = at(r.Booked);
            // Thirty percent of the price is asked for as a deposit, nothing for a cancelled stay.
            // This is the amount requested; the deposits actually paid are drawn on their own in
            // payments().
            const double deposit = r.State == TState::Cancelled ? 0.0 : money(r.Total * 0.3);
            ins.Add({r.No, g.No, stateText(r.State), types_[rnd_.Weighted({50, 30, 8, 7, 5})].Id, sources_[source].Id,
                     seasons_[r.Season].Id, services_[0].Id, day(r.Booked), 0.0,
                     r.State == TState::Cancelled ? QStringLiteral("Plans changed") : QString(),
                     rnd_.Chance(0.5) ? rnd_.Pick(kResvComments) : QString(),
                     r.Bill >= 0 ? QStringLiteral("Y") : QStringLiteral("N"), stamp(made), "Y", 15.0, "VAT", r.ComInd,
                     r.Agent >= 0 ? QStringLiteral("REF%1").arg(k + 1) : QString(), r.Agent >= 0 ? agentPerc_[r.Agent] : 0.0,
                     r.Agent >= 0 ? agents_[r.Agent].Id : QString(), online ? QStringLiteral("Y") : QStringLiteral("N"),
                     online ? ++onlineRef : 0, day(r.Booked.addDays(7)), day(r.Arrive), "14:00", "10:00", stamp(made),
                     made.toString(QStringLiteral("HH:mm")), clerk.Id, clerk.Desc, "G", day(r.Arrive),
                     day(r.Arrive.addDays(r.Nights)), r.Nights, r.Nights * (r.Adults + r.Child), r.Adults, r.Child, r.Total,
                     payMethods_[rnd_.Weighted({25, 50, 5, 15, 5})].Id, g.First + ' ' + g.Surname, "N", 1.0, deposit, 0.0,
                     "N"});
        }
        ins.Finish();

        // One row per room of each stay; cancelled stays have none and drop out by their empty
        // list. The rate is stored twice, as charged and as the original, and both are equal here.
        TBulkInsert al(conn_, "QN_ROOMALLOC",
                       {"AllocResvNo", "AllocRoomNo", "AllocRateIdFK", "AllocRateAdult", "AllocRateChild", "AllocGuestName",
                        "AllocNoAdults", "AllocNoChild", "AllocRateAdultOrigin", "AllocRateChildOrigin", "AllocDateTime",
                        "AllocShiftPeriod", "AllocShiftClerk", "AllocShiftClerkName", "AllocShiftPeriodStr", "AllocGender",
                        "AllocRateInd", "AllocBedType", "AllocBedNo", "AllocFloorNo"},
                       allocations, progress_);
        for (int k = 0; k < n; ++k) {
            const TResv& r = resv_[byBooking[k]];
            const TGuest& g = guests_[r.Guest];
            for (const TAlloc& a : r.Allocs) {
                const TRoom& room = rooms_[a.Room];
                const TCode& clerk = rnd_.Pick(clerks_);
                const QDateTime made = at(r.Booked);
                al.Add({r.No, room.No, rateIds_[a.Rate], rateAdult_[a.Rate], rateChild_[a.Rate], g.First + ' ' + g.Surname,
                        a.Adults, a.Child, rateAdult_[a.Rate], rateChild_[a.Rate], stamp(made), stamp(made), clerk.Id,
                        clerk.Desc, made.toString(QStringLiteral("HH:mm")), "M", "RACK",
                        roomTypes_[room.Type].Sleeps > 1 ? QStringLiteral("Queen") : QStringLiteral("Single"), "1",
                        room.No.left(1)});
            }
        }
        al.Finish();
        counts_.Reservations = n;
    }

    // Finds a rate in the lists that codeLists() filled season by season within each type: type 3
    // in season 1 is entry 13, FAM-MID.
    int roomTypeRate(int type, int season) const { return type * 4 + season; }

    // ---- Bills and their lines

    void planBills()
    {
        // Decides which stays have a bill and links both sides by index; numbers, lines and
        // amounts follow in bills(). It must come after the states are set and before the
        // reservation rows are written.
        for (int i = 0; i < resv_.size(); ++i) {
            TResv& r = resv_[i];
            // Only stays checked out or in the house are billed, and those have rooms. The code
            // that later reads the first room of a billed stay depends on this.
            const bool billed = (r.State == TState::CheckedOut && rnd_.Chance(0.97))
                                || (r.State == TState::CheckedIn && rnd_.Chance(0.3));
            if (!billed || bills_.size() >= counts_.Bills)
                continue;
            TBill b;
            b.Resv = i;
            // A finished stay is billed on the day of departure, one still in the house on the day
            // of arrival, so the bill is not dated after today.
            b.Date = r.State == TState::CheckedOut ? r.Arrive.addDays(r.Nights) : r.Arrive;
            b.Status = r.State == TState::CheckedIn ? QStringLiteral("Open")
                                                    : (rnd_.Chance(0.96) ? QStringLiteral("Paid") : QStringLiteral("Open"));
            r.Bill = int(bills_.size());
            bills_ << b;
        }
        const QDate first = today_.addYears(-5);
        const int span = int(first.daysTo(today_));
        // Sundry bills, without a reservation, fill up to the number asked for.
        for (int sundry = 0; bills_.size() < counts_.Bills; ++sundry) {
            TBill b;
            b.Date = first.addDays(rnd_.Between(0, span));
            // The first ones are of every status whatever the scale.
            const int s = sundry < 3 ? sundry : rnd_.Weighted({85, 10, 5});
            b.Status = s == 0 ? QStringLiteral("Paid") : s == 1 ? QStringLiteral("Open") : QStringLiteral("Cancelled");
            bills_ << b;
        }
        counts_.Bills = int(bills_.size());
    }

    // Numbers the bills by date, then writes lines, point-of-sale rows and headers in that order.
    // The headers come last because their totals are summed while the lines are made, and the
    // sales need the bill numbers.
    void bills()
    {
        // Every bill has a line; the rest fall on bills at random.
        for (int extra = counts_.BillLines - int(bills_.size()); extra > 0; --extra)
            ++bills_[rnd_.Between(0, int(bills_.size()) - 1)].Lines;
        QVector<int> byDate(bills_.size());
        for (int i = 0; i < byDate.size(); ++i)
            byDate[i] = i;
        std::stable_sort(byDate.begin(), byDate.end(), [&](int x, int y) { return bills_[x].Date < bills_[y].Date; });
        for (int k = 0; k < byDate.size(); ++k)
            bills_[byDate[k]].No = number("BL-", k + 1);

        int lineCount = 0;
        {
            TBulkInsert lines(conn_, "QN_BILLLINES",
                              {"BillLineID", "BillLineBillNo", "BillLineServTypeID", "BillLineServDesc", "BillLineDate",
                               "BillLineServPrice", "BillLineQty", "BillLineAmount", "BillLineTaxID", "BillLIneTaxPerc",
                               "BillLineTaxAmount", "BIllLineTaxDate", "BillLineDC", "BillLineTotalAmount",
                               "BillLineTaxIndicator", "BillLineDateTime", "BillLineServCost", "BillLineShiftUser",
                               "BillLineShiftUserName", "BillLineAcctPeriodStr", "BillLineAcctPeriodYearStr",
                               "BillLineShiftDate", "BillLineShiftTimeStr", "BillLineDebtorInd", "BillLinePOSRef"},
                              counts_.BillLines, progress_);
            for (int k : byDate) {
                TBill& b = bills_[k];
                for (int l = 0; l < b.Lines; ++l) {
                    // Starts at 1 to leave out the accommodation, whose list price is 0 and which
                    // belongs to the first line of a stay. Service and quantity are drawn even
                    // when the branch below replaces them.
                    const TService* s = &services_[rnd_.Between(1, int(services_.size()) - 1)];
                    double price = s->Price;
                    int qty = rnd_.Between(1, 3);
                    QDate date = b.Date;
                    if (b.Resv >= 0) {
                        const TResv& r = resv_[b.Resv];
                        // A day from arrival to the last night, so extras do not fall on the day
                        // of departure.
                        date = r.Arrive.addDays(rnd_.Between(0, r.Nights - 1));
                        if (l == 0) { // the stay itself, charged when its bill is made
                            date = b.Date;
                            s = &services_[0];
                            price = r.Total;
                            qty = 1;
                        }
                    }
                    const double amount = money(price * qty);
                    // Prices include the tax of 15 %, so the tax is 15 parts in 115 of the amount:
                    // a breakfast at 145 contains 18.91. Quotations do it the other way and add
                    // the tax on top.
                    const double tax = money(amount * 15.0 / 115.0);
                    b.Total += amount;
                    b.Tax += tax;
                    const TCode& clerk = rnd_.Pick(clerks_);
                    const QDateTime when = at(date);
                    // Half the meals and drinks of a stay came from the point of sale.
                    int posRef = 0;
                    // The first line is left out because it is the stay itself. The sale repeats
                    // the line's time, price, amount and clerk, so that both records agree.
                    if (b.Resv >= 0 && l > 0 && (s->Group == groupIds_[1] || s->Group == groupIds_[2]) && rnd_.Chance(0.5)) {
                        const TResv& r = resv_[b.Resv];
                        pos_ << TPosSale{when, b.No, rooms_[r.Allocs.front().Room].No, r.No, s, price, QString::number(qty),
                                         amount, tax, QStringLiteral("Posted"), QStringLiteral("OK"), clerk.Id};
                        // The size after the append is the sale's reference number, since
                        // posRows() numbers its rows from one in the order of pos_. Sorting pos_,
                        // or putting anything in front of these entries, would break the link.
                        posRef = int(pos_.size());
                    }
                    lines.Add({rnd_.Guid(), b.No, s->Id, s->Desc, day(date), price, qty, amount, "VAT", 15.0, tax,
                               day(date), "D", amount, "Y", stamp(when), money(price * 0.55), clerk.Id, clerk.Desc,
                               QString::number(date.month()), date.toString(QStringLiteral("yyyy")), day(date),
                               when.toString(QStringLiteral("HH:mm")), "N", posRef});
                    ++lineCount;
                }
            }
            lines.Finish();
        }
        counts_.BillLines = lineCount;
        posRows();

        TBulkInsert ins(conn_, "qn_BILLHEADER",
                        {"BillNo", "BillResvNoFK", "BillType", "BillGuestNoFK", "BillDate", "BillGuestName", "BillAdd1",
                         "BillTown", "BillPostCode", "BillStatus", "BillCancRea", "BillTotal", "BillTaxTotal", "BillValueSpent",
                         "BillPayMethodFK", "BillPayComments", "BillPayerName", "BillCurrRate", "BillSplitFlag", "BillRoomNo",
                         "BillDateTime", "BillDatePaid", "BillAcctPeriodStr", "BillAcctPeriodYearStr", "BillShiftUser",
                         "BillShiftUserName", "BillShiftDate", "BillShiftTimeStr"},
                        int(bills_.size()), progress_);
        // In the order of bill numbers. The method drawn here is kept on the bill, so that the
        // payment which settles it uses the same one.
        for (int k : byDate) {
            TBill& b = bills_[k];
            b.PayMethod = rnd_.Weighted({25, 50, 5, 15, 5});
            QString guestNo, room;
            if (b.Resv >= 0) {
                const TResv& r = resv_[b.Resv];
                const TGuest& g = guests_[r.Guest];
                guestNo = g.No;
                b.GuestName = g.First + ' ' + g.Surname;
                b.Add1 = g.Add1;
                b.Town = g.City;
                room = rooms_[r.Allocs.front().Room].No;
            } else {
                b.GuestName = rnd_.Chance(0.5) ? QStringLiteral("Walk In") : rnd_.Pick(kFirstNames) + ' ' + surname();
                b.Add1 = rnd_.Pick(kStreets);
                b.Town = rnd_.Pick(kCities);
            }
            b.GuestNo = guestNo;
            // The lines were added up as doubles, so the sum is brought back to whole cents before
            // it is stored. The payment and the audit event read this rounded total.
            b.Total = money(b.Total);
            const TCode& clerk = rnd_.Pick(clerks_);
            const QDateTime when = at(b.Date);
            const bool paid = b.Status == QLatin1String("Paid");
            ins.Add({b.No, b.Resv >= 0 ? resv_[b.Resv].No : QString(), b.Resv >= 0 ? QStringLiteral("RSV") : QStringLiteral("SUN"),
                     guestNo, day(b.Date), b.GuestName, b.Add1, b.Town, QString::number(rnd_.Between(1000, 9999)), b.Status,
                     b.Status == QLatin1String("Cancelled") ? QStringLiteral("Posted in error") : QString(), b.Total,
                     money(b.Tax), b.Total, payMethods_[b.PayMethod].Id, QString(), b.GuestName, 1.0, "N", room, stamp(when),
                     paid ? day(b.Date) : QVariant(), QString::number(b.Date.month()), b.Date.toString(QStringLiteral("yyyy")),
                     clerk.Id, clerk.Desc, day(b.Date), when.toString(QStringLiteral("HH:mm"))});
        }
        ins.Finish();
    }

    // ---- Point-of-sale rows: those posted above, and the sales of guests in the house still waiting

    void posRows()
    {
        // Adds nought to three waiting sales for each stay in the house behind the posted ones,
        // then writes them all. It runs after the bills are numbered, because a waiting sale names
        // the bill of its stay if there is one.
        for (const TResv& r : resv_) {
            if (r.State != TState::CheckedIn)
                continue;
            for (int k = rnd_.Weighted({30, 35, 25, 10}); k > 0; --k) {
                const TService* s = &services_[rnd_.Between(4, 15)]; // food and drink
                const int qty = rnd_.Between(1, 3);
                const double amount = money(s->Price * qty);
                // The stay may run past today, but a sale cannot have happened yet on a later day.
                const QDate date = std::min(today_, r.Arrive.addDays(rnd_.Between(0, r.Nights - 1)));
                // Now and then a row the desk must correct: its quantity is no number.
                const bool bad = rnd_.Chance(0.1);
                // The error text names the record by its future number: the size before the append
                // plus one, which equals the i + 1 written below. The amount is still worked out
                // from the real quantity, even where the stored one is "x".
                pos_ << TPosSale{at(date), r.Bill >= 0 ? bills_[r.Bill].No : QString(), rooms_[r.Allocs.front().Room].No, r.No,
                                 s, s->Price, bad ? QStringLiteral("x") : QString::number(qty), amount,
                                 money(amount * 15.0 / 115.0), QStringLiteral("NEW"),
                                 bad ? QStringLiteral("* Error on Rec %1: / Quantity \"x\" is not a whole number /").arg(pos_.size() + 1)
                                     : QString(),
                                 QString()};
            }
        }
        TBulkInsert ins(conn_, "TL_FREEPOS",
                        {"FPosBillLineRefNoPK", "FPosBillLineStatus", "FposBillLineBillNo", "FPosBillLineRoomNumber",
                         "FPosBillLineSplitInd", "FposBillLineServTypeID", "FposBillLineServDesc", "FposBillLineDate",
                         "FposBillLineServPrice", "FposBillLineServPriceOrig", "FposBillLineServCost", "FposBillLineQty",
                         "FposBillLineAmount", "FposBillLineTaxID", "FposBillLineTaxPerc", "FposBillLineTaxAmount",
                         "FposBillLineTaxDate", "FposBillLineDC", "FposBillLineTotalAmount", "FPosBillLineStocLocId",
                         "FPosBillLineOrgTxnNo", "FposBillLineTaxIndicator", "FPosResvNo", "FPosComments", "FPosErrMess",
                         "FPosProcessMode", "FPosUserId", "FPosDateTime"},
                        int(pos_.size()), progress_);
        for (int i = 0; i < pos_.size(); ++i) {
            const TPosSale& p = pos_[i];
            // A posted sale names its mode and clerk and was processed between a minute and an
            // hour after the sale. A waiting one leaves these empty.
            const bool posted = p.Status == QLatin1String("Posted");
            ins.Add({i + 1, p.Status, p.BillNo, p.Room, "N", p.Service->Id, p.Service->Desc, stamp(p.When), p.Price, p.Price,
                     money(p.Price * 0.55), p.Qty, p.Amount, "VAT", 15.0, p.Tax, day(p.When.date()), "D", p.Amount,
                     rnd_.Between(1, 3), QStringLiteral("POS-%1").arg(i + 1, 7, 10, QLatin1Char('0')), "Y", p.ResvNo,
                     rnd_.Chance(0.2) ? QStringLiteral("Table %1").arg(rnd_.Between(1, 24)) : QString(), p.Error,
                     posted ? QStringLiteral("Auto") : QString(), posted ? p.Clerk : QString(),
                     posted ? stamp(p.When.addSecs(rnd_.Between(60, 3600))) : QVariant()});
        }
        ins.Finish();
        counts_.PosRows = int(pos_.size());
    }

    // ---- Payments

    void payments()
    {
        // A paid bill was settled by one payment; the rest are deposits on reservations.
        for (int i = 0; i < bills_.size() && pays_.size() < counts_.Payments; ++i) {
            const TBill& b = bills_[i];
            if (b.Status != QLatin1String("Paid"))
                continue;
            TPay p;
            p.Date = b.Date;
            p.Bill = i;
            p.Resv = b.Resv;
            p.Sundry = b.Resv < 0;
            p.Status = QStringLiteral("Allocated");
            p.Amount = b.Total;
            p.Method = b.PayMethod;
            pays_ << p;
        }
        while (pays_.size() < counts_.Payments) {
            const int ri = rnd_.Between(0, int(resv_.size()) - 1);
            const TResv& r = resv_[ri];
            TPay p;
            p.Resv = ri;
            p.Deposit = true;
            // Within five days of the booking, but not after today.
            p.Date = std::min(today_, r.Booked.addDays(rnd_.Between(0, 5)));
            // Thirty percent of the price and at least 100: a stay of 3120 pays 936, one of 200
            // pays 100.
            p.Amount = money(std::max(100.0, r.Total * 0.3));
            p.Method = rnd_.Weighted({25, 50, 5, 15, 5});
            // A deposit on a cancelled stay is a refund, and one on a finished stay with a bill is
            // allocated to that bill. In all other cases it stays unallocated, including a guest
            // in the house who already has an open bill.
            if (r.State == TState::Cancelled)
                p.Status = QStringLiteral("Refund");
            else if (r.State == TState::CheckedOut && r.Bill >= 0)
                p.Status = QStringLiteral("Allocated"), p.Bill = r.Bill;
            else
                p.Status = QStringLiteral("Unallocated");
            pays_ << p;
        }
        QVector<int> byDate(pays_.size());
        for (int i = 0; i < byDate.size(); ++i)
            byDate[i] = i;
        std::stable_sort(byDate.begin(), byDate.end(), [&](int x, int y) { return pays_[x].Date < pays_[y].Date; });
        for (int k = 0; k < byDate.size(); ++k)
            pays_[byDate[k]].No = number("PAY-", k + 1);

        TBulkInsert ins(conn_, "qn_PAYMENT",
                        {"PayNo", "PayDate", "PayResvNoFK", "PayGuestNoFK", "PayMethodIdFK", "PayCardTypeIdFK", "PayAllocRef",
                         "PayAmount", "PayCheckNo", "PayPayerName", "PayComments", "PayStatus", "PayBankName", "PaySunBillNoFK",
                         "PayBillNoFK", "PayDateTime", "PayShiftUser", "PayShiftUserName", "PayShiftDate", "PayShiftTimeStr",
                         "PayAcctPeriodStr", "PayAcctPeriodYearStr", "PayDepInd"},
                        int(pays_.size()), progress_);
        for (int k : byDate) {
            const TPay& p = pays_[k];
            const TCode& clerk = rnd_.Pick(clerks_);
            const QDateTime when = at(p.Date);
            QString resvNo, guestNo, payer;
            if (p.Resv >= 0) {
                const TResv& r = resv_[p.Resv];
                resvNo = r.No;
                guestNo = guests_[r.Guest].No;
                payer = guests_[r.Guest].First + ' ' + guests_[r.Guest].Surname;
            } else {
                // Without a reservation the payment is for a sundry bill, so the bill index is set
                // and its name can serve as the payer.
                payer = bills_[p.Bill].GuestName;
            }
            const bool card = p.Method == 1 || p.Method == 2;
            // A sundry payment puts the bill number in both bill columns, one for a stay's bill
            // only in PayBillNoFK. The card type, cheque number and bank name are filled in by
            // method, following the order of payMethods_.
            ins.Add({p.No, day(p.Date), resvNo, guestNo, payMethods_[p.Method].Id, card ? rnd_.Pick(cards_).Id : QString(),
                     p.Sundry ? QStringLiteral("SUNBL") : QStringLiteral("RVBL"), p.Amount,
                     p.Method == 4 ? QString::number(rnd_.Between(100000, 999999)) : QString(), payer,
                     p.Deposit ? QStringLiteral("Deposit") : QStringLiteral("Settlement"), p.Status,
                     p.Method == 3 ? QStringLiteral("First Bank") : QString(), p.Sundry ? bills_[p.Bill].No : QString(),
                     p.Bill >= 0 ? bills_[p.Bill].No : QString(), stamp(when), clerk.Id, clerk.Desc, day(p.Date),
                     when.toString(QStringLiteral("HH:mm")), p.Date.toString(QStringLiteral("MM")),
                     p.Date.toString(QStringLiteral("yyyy")), p.Deposit ? QStringLiteral("Y") : QStringLiteral("N")});
        }
        ins.Finish();
        counts_.Payments = int(pays_.size());
    }

    // ---- Quotations

    void quotes()
    {
        const int n = counts_.Quotes;
        const QDate first = today_.addYears(-5);
        const int span = int(first.daysTo(today_));
        QVector<QDate> dates;
        for (int i = 0; i < n; ++i)
            dates << first.addDays(rnd_.Between(0, span));
        // Sorting the bare dates first makes the quotation numbers rise with the dates, so no
        // second index is needed.
        std::sort(dates.begin(), dates.end());
        TBulkInsert ins(conn_, "QN_QUOTES",
                        {"QuoteId", "QuoteReference", "QuoteDate", "QuoteName", "QuoteSurname", "QuoteAdd1", "QuoteCity",
                         "QuoteTelNo", "QuoteMobileNo", "QuoteEmail", "QuoteForexIndicator", "QuoteForexRate", "QuoteValidity",
                         "QuoteStatus", "QuoteDateTime"},
                        n, progress_);
        for (int i = 0; i < n; ++i) {
            const QDate valid = dates[i].addDays(rnd_.Between(14, 30));
            // Drawn even when the quotation is still valid and therefore open, so the later draws
            // do not depend on that test. Once it has run out, half end as closed and a fifth are
            // still open.
            const int s = rnd_.Weighted({20, 50, 10, 20});
            const QString status = valid >= today_ ? QStringLiteral("Open")
                                   : QStringList{"Open", "Closed", "Cancelled", "Rejected"}[s];
            ins.Add({number("QT-", i + 1), QStringLiteral("Q%1").arg(i + 1), day(dates[i]), rnd_.Pick(kFirstNames),
                     surname(), rnd_.Pick(kStreets), rnd_.Pick(kCities),
                     QStringLiteral("021 %1").arg(rnd_.Between(1000000, 9999999)),
                     QStringLiteral("082 %1").arg(rnd_.Between(1000000, 9999999)), QStringLiteral("quote%1@mail.example").arg(i + 1),
                     "N", 1.0, day(valid), status, stamp(at(dates[i]))});
        }
        ins.Finish();

        // Their lines: one to six rooms or services each, 15 % tax added.
        QVector<int> perQuote(n);
        // The number of lines of each quotation is drawn before the first is written, because the
        // progress total has to be known at the start.
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += (perQuote[i] = rnd_.Between(1, 6));
        TBulkInsert lines(conn_, "QN_QUOTELINES",
                          {"QuoteLineIdGUID", "QuoteIdFK", "QuoteLineDate", "QuoteLineDesc", "QuoteLinePrice", "QuoteLineQty",
                           "QuoteLinePriceXQty", "QuoteLineTaxAmount", "QuoteLineLessTax", "QuoteLineTaxPerc",
                           "QuoteLineTotalQuoted", "QuoteLineDateTime", "QuoteLineRoomType", "QuoteLineRateInd",
                           "QuoteLineAdultChild"},
                          total, progress_);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < perQuote[i]; ++k) {
                // Lines alternate, a room first and then a dinner. A price of 200 with quantity 3
                // makes 600, the tax is 90 and the total quoted 690.
                const bool room = k % 2 == 0;
                const double price = rnd_.Between(40, 400);
                const int qty = rnd_.Between(1, 3);
                const double amount = price * qty;
                const double tax = money(amount * 0.15);
                // The identifier is built from the quotation and the line, such as {QL-000007-2},
                // and so is unique without a draw. The time is 10:00 plus k seconds, which keeps
                // the lines of one quotation in order.
                lines.Add({QStringLiteral("{QL-%1-%2}").arg(i + 1, 6, 10, QChar('0')).arg(k + 1), number("QT-", i + 1),
                           day(dates[i]), room ? QStringLiteral("Sea view double") : QStringLiteral("Dinner"), price, qty,
                           amount, tax, amount, 15.0, amount + tax, stamp(QDateTime(dates[i], QTime(10, 0)).addSecs(k)),
                           room ? QStringLiteral("Double") : QString(), room ? QStringLiteral("RACK") : QString(),
                           room ? QStringLiteral("A") : QString()});
            }
        lines.Finish();
    }

    // ---- The audit trail

    void audit()
    {
        // Collects an event for each thing done to guests, stays, bills and payments, trims or
        // pads the list to the number asked for, and writes it in order of time. It must run after
        // the steps before it, as it reads their final numbers, states and totals.
        QVector<TEvent> events;
        events.reserve(counts_.AuditRows + counts_.Reservations);
        for (const TGuest& g : guests_)
            events << TEvent{at(g.Since), "Created Guest Master", {}, g.No, {}, g.First + ' ' + g.Surname, 0};
        for (const TResv& r : resv_) {
            const QString name = guests_[r.Guest].First + ' ' + guests_[r.Guest].Surname;
            events << TEvent{at(r.Booked), "Created Resv Header", {}, r.No, "Confirmed", name, 0};
            for (const TAlloc& a : r.Allocs)
                events << TEvent{at(r.Booked), "Room Allocated", rooms_[a.Room].No, r.No, stateText(r.State), name,
                                 money(r.Nights * (a.Adults * rateAdult_[a.Rate] + a.Child * rateChild_[a.Rate]))};
            // These two states have at least one room, so the first allocation can be read. The
            // cancelled stays below have none and leave the room empty.
            if (r.State == TState::CheckedIn || r.State == TState::CheckedOut)
                events << TEvent{at(r.Arrive), "Checked In", rooms_[r.Allocs.front().Room].No, r.No, "Checked-In", name, 0};
            if (r.State == TState::CheckedOut)
                events << TEvent{at(r.Arrive.addDays(r.Nights)), "Checked Out", rooms_[r.Allocs.front().Room].No, r.No,
                                 "Checked-Out", name, 0};
            if (r.State == TState::Cancelled)
                events << TEvent{at(std::min(today_, r.Booked.addDays(3))), "Cancelled Resv", {}, r.No, "Cancelled", name, 0};
        }
        for (const TBill& b : bills_)
            events << TEvent{at(b.Date), "Created Bill", {}, b.No, b.Status, b.GuestName, b.Total};
        for (const TPay& p : pays_)
            events << TEvent{at(p.Date), "Payment Received", {}, p.No, p.Status, {}, p.Amount};
        // As many rows as asked: a random choice of the events, or every one and postings besides.
        if (events.size() > counts_.AuditRows) {
            // The first part of a shuffle: place i takes a random event from i onwards. After
            // AuditRows steps the front of the list is a random choice without repeats, and the
            // rest is cut off.
            for (int i = 0; i < counts_.AuditRows; ++i)
                std::swap(events[i], events[rnd_.Between(i, int(events.size()) - 1)]);
            events.resize(counts_.AuditRows);
        }
        while (events.size() < counts_.AuditRows) {
            const TBill& b = bills_[rnd_.Between(0, int(bills_.size()) - 1)];
            // The amount is the average line of the bill, which has at least one. A bill may be
            // drawn more than once.
            events << TEvent{at(b.Date), "Posted Service", {}, b.No, b.Status, b.GuestName, money(b.Total / b.Lines)};
        }
        // Sorting must wait until after the choice and the padding, as both leave the list out of
        // time order.
        std::stable_sort(events.begin(), events.end(), [](const TEvent& x, const TEvent& y) { return x.When < y.When; });
        TBulkInsert ins(conn_, "QN_SHIFTAUDIT",
                        {"AudId", "AudTxnDateTime", "AudTxnDateOnly", "AudTxnTime", "AudTxnTimeStr", "AudShiftUserIdFK",
                         "AudShiftUserName", "AudTxnDesc", "AudRoomNo", "AudDocNo", "AudStatus", "AudGuestName", "AudAmount",
                         "AudLogonId"},
                        int(events.size()), progress_);
        for (const TEvent& e : events) {
            const TCode& clerk = rnd_.Pick(clerks_);
            ins.Add({rnd_.Guid(), stamp(e.When), day(e.When.date()), clock(e.When.time()), e.When.toString(QStringLiteral("HH:mm")),
                     clerk.Id, clerk.Desc, e.Desc, e.Room, e.Doc, e.Status, e.Guest.left(100), e.Amount, "frontdesk"});
        }
        ins.Finish();
        counts_.AuditRows = int(events.size());
    }

    // Sets the program's number series to the last numbers used by the fill. The counts serve as
    // last numbers because each kind was numbered from one without gaps. An UPDATE adds no rows,
    // so the series must already be present in the table.
    void counters()
    {
        TTransaction unit(conn_);
        {
            // The inner block ends the query before the transaction is committed.
            TADOQuery q(&conn_);
            q.SetSQL(QStringLiteral("UPDATE qn_Sequence SET SeqLast = :PLast, SeqDate = :PDate WHERE SeqNoID = :PId"));
            for (const auto& [id, last] : {std::pair{"QNST", counts_.Guests}, std::pair{"RSV", counts_.Reservations},
                                           std::pair{"BILL", counts_.Bills}, std::pair{"PYMT", counts_.Payments},
                                           std::pair{"QNQT", counts_.Quotes}}) {
                q.Parameters.ParamByName(QStringLiteral("PLast")).Value = last;
                q.Parameters.ParamByName(QStringLiteral("PDate")).Value = QDateTime(today_, QTime(0, 0));
                q.Parameters.ParamByName(QStringLiteral("PId")).Value = QString::fromLatin1(id);
                q.ExecSQL();
            }
        }
        unit.Commit();
    }

    TADOConnection& conn_;
    // Shared by all steps, so the order of calls decides who gets which values.
    TRandom rnd_;
    QDate today_;
    // Begins as the plan from the scale and is corrected by the steps to what was made. counters()
    // and the result of Run() rely on the corrected numbers.
    TGenerateCounts counts_;
    TGenerateProgress progress_;

    QVector<TCode> sources_, types_, seasons_, guestTypes_, titles_, nations_, payMethods_, cards_, agents_, clerks_;
    QVector<double> agentPerc_;
    QVector<QString> groupIds_;
    QVector<TService> services_;
    QVector<TRoomType> roomTypes_;
    QVector<TRoom> rooms_;
    QVector<QString> rateIds_;
    QVector<double> rateAdult_, rateChild_;
    QVector<TGuest> guests_;
    // These lists point to each other by index, so after the first link is made they may grow at
    // the end but must not be sorted or thinned out. Steps that need another order sort a list of
    // indexes instead.
    QVector<TResv> resv_;
    QVector<TBill> bills_;
    QVector<TPay> pays_;
    QVector<TPosSale> pos_;
    QVector<QString> surnames_;
};

} // namespace

// The plan for a scale, where 1 is the full size. At 0.01 it gives 600 guests, 900 reservations
// and 850 bills, and 12 rooms, since the 2 that the scale would give are too few. Bill lines are
// held to at least the number of bills, because each bill has one.
TGenerateCounts CountsForScale(double scale)
{
    TGenerateCounts c;
    // The house grows with its guests, never booked beyond its rooms; a dozen rooms at the least.
    c.Rooms = std::max(12, scaled(150, scale));
    c.Guests = scaled(60000, scale);
    c.Reservations = scaled(90000, scale);
    c.Allocations = scaled(95000, scale);
    c.Bills = scaled(85000, scale);
    c.BillLines = std::max(c.Bills, scaled(300000, scale));
    c.Payments = scaled(120000, scale);
    c.AuditRows = scaled(500000, scale);
    c.Quotes = scaled(6000, scale);
    return c;
}

// Returns a sentence about the first table that holds a row, or an empty string when all are
// empty. The caller takes an empty result as leave to write. The number series are not in the
// list, as they may be filled beforehand.
QString DataOfItsOwn(TADOConnection& conn)
{
    TADOQuery q(&conn);
    for (const char* table : kFilledTables) {
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(table));
        q.Open();
        const int n = q.FieldByName(QStringLiteral("n")).AsInteger();
        q.Close();
        if (n > 0)
            return QStringLiteral("%1 holds %2 row(s)").arg(QLatin1String(table)).arg(n);
    }
    return {};
}

// Refuses a database that holds data, then fills it and returns the counts really made. The fill
// is not one transaction: tables and chunks finished before an error stay behind, and a second
// call would then refuse because of them.
TGenerateCounts GenerateDatabase(TADOConnection& conn, const TGenerateOptions& options, const TGenerateProgress& progress)
{
    if (const QString why = DataOfItsOwn(conn); !why.isEmpty())
        throw EDatabaseError(QStringLiteral("The database holds data of its own (%1): nothing was written.").arg(why));
    TGenerator g(conn, options, progress);
    const TGenerateCounts made = g.Run();
    // A server's autovacuum gathers the planner's statistics within a minute of such a fill; the
    // benchmark should not wait for it. SQLite keeps none unless asked, and the program never asks.
    if (conn.Backend() == TDbBackend::PostgreSQL)
        conn.Execute(QStringLiteral("ANALYZE"));
    return made;
}

namespace {

// The rows of the older years, by table: children before their parents, since a child's rows are
// found through its parent's date. A guest goes only with the last of the stays and bills that name
// him. %1 is the first day kept.
const struct {
    // The pair is used for both the copy and the delete, so the two act on the same rows. The
    // order of the list is part of the logic: a child's condition reads the parent table, which
    // must still hold its older rows.
    const char* Table;
    const char* Older;
} kOlderRows[] = {
    {"QN_BILLLINES", "BillLineBillNo IN (SELECT BillNo FROM qn_BILLHEADER WHERE BillDate < %1)"},
    {"qn_BILLHEADER", "BillDate < %1"},
    {"QN_ROOMALLOC", "AllocResvNo IN (SELECT ResvNo FROM qn_RESERVA WHERE ResvDate < %1)"},
    {"qn_RESERVA", "ResvDate < %1"},
    {"qn_PAYMENT", "PayDate < %1"},
    {"QN_SHIFTAUDIT", "AudTxnDateOnly < %1"},
    {"QN_QUOTELINES", "QuoteIdFK IN (SELECT QuoteId FROM QN_QUOTES WHERE QuoteDate < %1)"},
    {"QN_QUOTES", "QuoteDate < %1"},
    {"TL_FREEPOS", "FposBillLineDate < %1"},
    {"qn_GUESTS", "GuestSince < %1 AND NOT EXISTS (SELECT 1 FROM qn_RESERVA WHERE ResvGuestNoFK = GuestNo) "
                  "AND NOT EXISTS (SELECT 1 FROM qn_BILLHEADER WHERE BillGuestNoFK = GuestNo)"},
};

// The name is in small letters because PostgreSQL folds unquoted names that way. The same function
// serves both directions, so a table set aside is found again by its name alone.
QString asideTable(const char* table)
{
    return QStringLiteral("bench_aside_") + QString::fromLatin1(table).toLower();
}

bool tableExists(TADOConnection& conn, const QString& name)
{
    return conn.Database().tables().contains(name, Qt::CaseInsensitive);
}

// Runs one statement without bound values and throws on failure, with the first 120 characters of
// the SQL in the message to show which one it was.
void run(TADOConnection& conn, const QString& sql)
{
    QSqlQuery q(conn.Database());
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text() + QStringLiteral(" (") + sql.left(120) + QStringLiteral(")"));
}

// Moving years of rows takes longer than a desk's statement may: the limit is lifted for the unit.
void noStatementLimit(TADOConnection& conn)
{
    // SET LOCAL lasts until the end of the current transaction and has no effect outside one. It
    // must therefore be called after the unit is opened, and the usual limit is back by itself
    // after the commit.
    if (conn.Backend() == TDbBackend::PostgreSQL)
        run(conn, QStringLiteral("SET LOCAL statement_timeout = 0"));
}

// Refreshes PostgreSQL's statistics after many rows have moved. It runs after the commit, so the
// limit is lifted for the session with a plain SET and afterwards put back to the connection's own
// value.
void analyze(TADOConnection& conn)
{
    if (conn.Backend() == TDbBackend::PostgreSQL) {
        run(conn, QStringLiteral("SET statement_timeout = 0"));
        run(conn, QStringLiteral("ANALYZE"));
        run(conn, QStringLiteral("SET statement_timeout = %1").arg(conn.StatementTimeout));
    }
}

} // namespace

// Moves rows older than the kept period into side tables, all in one transaction. A fraction of 1
// keeps the whole five years; 0.2 of 1826 days keeps the last 365. The day limit is included in
// what is kept, as the conditions use a strict "less than".
void SetOlderYearsAside(TADOConnection& conn, double fraction, const QDate& today)
{
    // The first day kept: fraction of the five years before today.
    const QDate keep = today.addDays(-qint64(std::lround(today.addYears(-5).daysTo(today) * fraction)));
    // The limit is put into the SQL as a quoted text in the same canonical form the date columns
    // were written with, so that the comparison fits the stored values.
    const QString from = QLatin1Char('\'') + CanonicalDateTimeText(QDateTime(keep, QTime(0, 0))) + QLatin1Char('\'');
    TTransaction unit(conn);
    noStatementLimit(conn);
    for (const auto& t : kOlderRows) {
        const QString table = QString::fromLatin1(t.Table);
        const QString aside = asideTable(t.Table);
        const QString older = QString::fromLatin1(t.Older).arg(from);
        // WHERE 1 = 0 copies the columns and no rows. A side table that already exists is kept and
        // added to, so a second call with a smaller fraction puts more rows aside without losing
        // the first ones.
        if (!tableExists(conn, aside))
            run(conn, QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(aside, table));
        // Copy first, then delete, with the same condition in the same transaction. For guests the
        // condition looks at the reservations and bills that are left, so it has to come after
        // those tables were thinned out.
        run(conn, QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3").arg(aside, table, older));
        run(conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, older));
    }
    unit.Commit();
    analyze(conn);
}

// Puts the rows set aside back and drops the side tables, in one transaction. When there are none
// it changes nothing, so it can be called without knowing whether years are aside.
void BringBackOlderYears(TADOConnection& conn)
{
    bool any = false;
    TTransaction unit(conn);
    noStatementLimit(conn);
    // The reverse of the order in which they were taken out: guests first, and parents such as
    // bill headers before their lines.
    for (auto t = std::rbegin(kOlderRows); t != std::rend(kOlderRows); ++t) {
        const QString aside = asideTable(t->Table);
        if (!tableExists(conn, aside))
            continue;
        any = true;
        // Both copies go by SELECT * without column names, so the side table must have the columns
        // of its table in the same order. Changing a table while its rows are aside would break
        // this.
        run(conn, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(QString::fromLatin1(t->Table), aside));
        // Once dropped, the side table is skipped by the next call, so the same rows cannot be
        // brought back twice.
        run(conn, QStringLiteral("DROP TABLE %1").arg(aside));
    }
    unit.Commit();
    if (any)
        analyze(conn);
}
