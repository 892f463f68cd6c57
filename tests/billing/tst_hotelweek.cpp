// A short week of a small hotel on two desks at once, run through the procedures the desk forms
// call: arrivals with deposits, rooms taken by both desks, invoices made by both, charges, credits
// and reversals from both, point-of-sale rows posted by both, a split invoice, refunds, walk-in
// sales and check-outs at zero balance, late charges posted on bills the other desk is closing,
// three shifts a day under the week's own clock. Then the books must agree with themselves. Each
// week is drawn from a seed of a fixed list, printed at its start; QN_WEEK_SEED runs one seed alone.
#include "BillFixture.h"

#include "AcctSales.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentNumbers.h"
#include "MessageService.h"
#include "Money.h"
#include "Payments.h"
#include "PosPosting.h"
#include "RoomAllocStandIns.h"
#include "SecondDesk.h"
#include "ShiftReports.h"
#include "TLGlobal.h"
#include "Workbook.h"

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kRooms = 20;
constexpr int kDays = 3;

// The shifts of a day: morning 06:00-14:00, afternoon 14:00-22:00, night 22:00-06:00 the next day.
const char* const kShiftStart[3] = {"06:00", "14:00", "22:00"};
const char* const kShiftEnd[3] = {"14:00", "22:00", "06:00"};

// The clerks of each desk, one per shift.
const char* const kClerk[2][3] = {{"U1", "U2", "U3"}, {"U4", "U5", "U6"}};
const char* const kClerkName[2][3] = {{"Thandi", "Piet", "Nandi"}, {"Sipho", "Lena", "Johan"}};

QString clerkName(const QString& clerk)
{
    for (int desk = 0; desk < 2; ++desk)
        for (int shift = 0; shift < 3; ++shift)
            if (clerk == kClerk[desk][shift])
                return kClerkName[desk][shift];
    return QString();
}

// The weeks every run plays, one per CTest shard. On PostgreSQL each ended in a fault in every
// trial with any one of the desks' locks taken out (a room's, a bill's for a new line, a bill's
// for its close); on SQLite the one writer at a time stands in for them.
const quint32 kWeekSeeds[] = {1, 2, 3};

qint64 cents(double amount)
{
    return qRound64(RoundMoney(amount) * 100);
}

// The shift a moment falls in: the day it began and its index.
QPair<QDate, int> shiftOf(const QDateTime& at)
{
    const int hour = at.time().hour();
    if (hour < 6)
        return {at.date().addDays(-1), 2};
    return {at.date(), hour < 14 ? 0 : hour < 22 ? 1 : 2};
}

QString shiftKey(const QDate& day, int shift)
{
    return day.toString(Qt::ISODate) + '/' + kShiftStart[shift];
}

// A desk's clerk and the moment the next action is done; each action takes a minute. The desk's
// clock is held there, and the forms hand the clerk and the shift's date and time to the
// procedures in these buffers.
struct TDeskClock {
    QDateTime At;
    QString Clerk, Name;

    void Stamp()
    {
        SetDeskClock(At);
        EnteredShiftUserId = AuditShiftUserId = NewLineShiftUser = Clerk;
        AuditShiftUserName = NewLineShiftUserName = Name;
        NewLineShiftDate = QDateTime(At.date(), QTime(0, 0));
        NewLineShiftTimeStr = At.toString("HH:mm");
        At = At.addSecs(60);
    }
};

TDeskClock Desk;

// The allocation form's Save for one room of a reservation: two adults at half the night's rate.
bool allocate(TRoomAllocStandIns& forms, const QString& resvNo, const QString& room, const QDate& arrive, const QDate& depart,
              double rate)
{
    forms.fill(resvNo, room, arrive, depart, 2, rate / 2, 0, 0);
    Desk.Stamp();
    InsertRoomAlloc();
    return RoomAllocatedOk;
}

// The payment form's buffer; amount on the reservation, allocated to bill when one is named.
void fillPayment(const QString& resv, const QString& method, double amount, const QString& bill, bool deposit)
{
    NewPayResvNo = resv;
    NewPayGuestNo = resv.isEmpty() ? "SUNDRY" : "QN-000001";
    NewPayMethodId = method;
    NewPayCardTypeId.clear();
    NewPayAllocRef = resv.isEmpty() ? "SUNBL" : "RVBL";
    NewPayAmount = amount;
    NewPayCreditCardNo = "0";
    NewPayCCVNo.clear();
    NewPayCheckNo.clear();
    NewPayPayerName = "Ann Smith";
    NewPayComments.clear();
    NewPayCardExpDate = QDateTime(DeskToday().addYears(2), QTime(0, 0));
    NewPayStatus = "Unallocated";
    NewPayBankName.clear();
    NewPaySunBillNo = resv.isEmpty() ? bill : QString();
    NewPayDepositInd = deposit ? "Y" : "N";
    NewLineAcctPeriodStr.clear();
    NewLineAcctPeriodYearStr.clear();
    NewLineDummy1 = 1;
    NewLineDummy0 = 0;
    NewLineDummyChar.clear();
    CurBillNo = bill;
}

// A payment taken: its method, amount, the shift's moment and the clerk, as
// "method amount yyyy-MM-ddTHH:mm clerk".
QString takenText(const QString& method, double amount, const QDateTime& at)
{
    return QString("%1 %2 %3 %4").arg(method).arg(amount, 0, 'f', 2).arg(at.toString("yyyy-MM-ddTHH:mm"), Desk.Clerk);
}

double storedBalance(TADOConnection& conn, const QString& bill)
{
    return TestSql::FirstRow(conn, "SELECT BillTotal FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", bill}}).value("billtotal").toDouble();
}

// The guest pays what the bill shows owing, allocated at once; the payment taken, or empty.
QString payBalance(const QString& resv, const QString& bill, const QString& method)
{
    const double owing = RoundMoney(storedBalance(QnDataMod->ADOConnection, bill));
    if (cents(owing) <= 0)
        return QString();
    const QDateTime at = Desk.At;
    Desk.Stamp();
    fillPayment(resv, method, owing, bill, false);
    InsertPaymentAllocated();
    return PaymentCreatedOk ? takenText(method, owing, at) : QString();
}

// The invoice's point-of-sale rows still waiting, posted as the invoice form's "Post" does.
void postPosRows(const QString& resv, const QString& bill)
{
    CurBillResvNo = resv;
    CurBillNo = bill;
    Desk.Stamp();
    AutoPostPosRows();
}

// Before check-out: the last point-of-sale rows, the split bill paid and closed, the invoice paid.
QStringList settle(const QString& resv, const QString& bill, const QString& split, const QString& method)
{
    QStringList taken;
    postPosRows(resv, bill);
    if (!split.isEmpty()) {
        taken << payBalance(resv, split, method);
        Desk.Stamp();
        CurBillNo = split;
        CurBillStatus = "Paid";
        AuditStatus = "Paid";
        AuditTxnDesc = "Split Bill paid & checked-out";
        UpdateSplitBillForCheckOut();
    }
    taken << payBalance(resv, bill, method);
    taken.removeAll(QString());
    return taken;
}

// The invoice closed and the guest checked out.
void close(const QString& resv, const QString& bill)
{
    Desk.Stamp();
    CurBillNo = bill;
    BillResvNo = resv;
    CurBillStatus = "Paid";
    CurBillCancRea.clear();
    ResvTotalForBill = TestSql::FirstRow(QnDataMod->ADOConnection, "SELECT ResvTotal FROM qn_RESERVA WHERE ResvNo = :PNo", {{"PNo", resv}})
                           .value("resvtotal")
                           .toDouble();
    UpdateResvBillForCheckOut();
}

QStringList checkOut(const QString& resv, const QString& bill, const QString& split, const QString& method)
{
    const QStringList taken = settle(resv, bill, split, method);
    close(resv, bill);
    return taken;
}

// A charge or a credit on a bill as the add-item dialog posts it.
void addItem(TBillFixture& helper, const QString& bill, bool credit, int qty)
{
    Desk.Stamp();
    PosLineRefNo = 0; // as the dialog does: the item is no point-of-sale row
    if (credit)
        helper.charge(bill, "{SERV-VOUCHER}", 20, 1, 15, "C");
    else
        helper.charge(bill, "{SERV-BAR}", 12.5, qty, 15, "D");
}

// The other desk: reads one command a line, does it, answers with lines and "end". The texts its
// dialogs showed come back as "msg <text>".
int runSecondDesk(int argc, char** argv)
{
    return RunSecondDesk(argc, argv, [](QTextStream& out) {
        TMessageScript script;
        TBillFixture helper;
        TRoomAllocStandIns forms("Checked-In");
        LogonId = "desk2";
        QTextStream in(stdin);
        for (QString line = in.readLine(); !line.isNull() && line != "quit"; line = in.readLine()) {
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            const QString command = words.value(0);
            const QStringList items = words.mid(1);
            script.Clear();
            if (command == "clock") {
                Desk.At = QDateTime::fromString(items[0], "yyyy-MM-ddTHH:mm");
                Desk.Clerk = items[1];
                Desk.Name = items[2];
            } else if (command == "alloc") {
                // resv:arrive:depart:rate:room,room,... - the first room of the list still free.
                for (const QString& item : items) {
                    const QStringList f = item.split(':');
                    QString got = "none";
                    for (const QString& room : f[4].split(','))
                        if (allocate(forms, f[0], room, QDate::fromString(f[1], Qt::ISODate), QDate::fromString(f[2], Qt::ISODate),
                                     f[3].toDouble())) {
                            got = room;
                            break;
                        }
                    out << f[0] << ' ' << got << Qt::endl;
                }
            } else if (command == "book") {
                for (const QString& resv : items) {
                    Desk.Stamp();
                    const QString bill = helper.book(resv);
                    out << resv << ' ' << (bill.isEmpty() ? QString("refused") : bill) << Qt::endl;
                }
            } else if (command == "charge") {
                // bill:qty:credit
                for (const QString& item : items) {
                    const QStringList f = item.split(':');
                    addItem(helper, f[0], f[2] == "1", f[1].toInt());
                }
            } else if (command == "post") {
                // resv:bill
                for (const QString& item : items) {
                    const QStringList f = item.split(':');
                    postPosRows(f[0], f[1]);
                }
            } else if (command == "settle") {
                // resv:bill:split:method
                for (const QString& item : items) {
                    const QStringList f = item.split(':');
                    for (const QString& taken : settle(f[0], f[1], f[2], f[3]))
                        out << "paid " << taken << Qt::endl;
                }
            } else if (command == "close") {
                // resv:bill
                for (const QString& item : items) {
                    const QStringList f = item.split(':');
                    close(f[0], f[1]);
                }
            }
            for (const QString& text : script.Texts())
                out << "msg " << QString(text).replace('\r', ' ') << Qt::endl;
            out << "end" << Qt::endl;
        }
        return 0;
    });
}

struct TStay {
    QString Resv;
    int Arrive = 0; // day of the week
    int Nights = 1;
    double Total = 0;
    QString Room = {}, Bill = {}, Split = {};
};

} // namespace

class TestHotelWeek : public QObject {
    Q_OBJECT

    TBillFixture fx;
    QRandomGenerator random;
    QDate first;
    QVector<TStay> stays;
    QProcess desk2;
    TRoomAllocStandIns forms{"Checked-In"};
    // What each shift took, per method and per clerk and method ("id|name|method"): the sum in
    // cents and the count.
    QMap<QString, QMap<QString, QPair<qint64, int>>> taken, takenByClerk;
    int posRefs = 0;
    QStringList mainLines; // this desk's charge lines, the candidates for reversal

    QDate day(int d) const { return first.addDays(d); }
    QString method() { return random.bounded(2) ? "{PM-CASH}" : "{PM-CARD}"; }

    // Both desks' clocks at the shift's start; the other desk works its second half.
    void startShift(int d, int shift)
    {
        const QDateTime start(day(d), QTime::fromString(kShiftStart[shift], "HH:mm"));
        Desk = {start, kClerk[0][shift], kClerkName[0][shift]};
        tell("clock " + start.addSecs(4 * 3600).toString("yyyy-MM-ddTHH:mm") + ' ' + kClerk[1][shift] + ' ' + kClerkName[1][shift]);
        QVERIFY(answer().isEmpty());
    }

    void tell(const QString& command)
    {
        desk2.write(command.toUtf8() + '\n');
        desk2.waitForBytesWritten();
    }
    // The other desk's answer lines up to "end".
    QStringList answer()
    {
        QStringList lines;
        for (;;) {
            while (!desk2.canReadLine()) {
                if (desk2.state() != QProcess::Running || !desk2.waitForReadyRead(60000)) {
                    qWarning("the other desk stopped answering");
                    return lines << "msg the other desk stopped answering";
                }
            }
            const QString line = QString::fromUtf8(desk2.readLine()).trimmed();
            if (line == "end")
                return lines;
            lines << line;
        }
    }

    // What went wrong on the way, told at the end after the books were checked.
    QStringList faults;
    // The refusals one desk met because the other was first.
    int roomsTaken = 0, invoicesMade = 0, rowsPosted = 0, closesRefused = 0, lateChargesRefused = 0;

    void fault(const QString& what)
    {
        qWarning("%s", qPrintable(what));
        faults << what;
    }

    // Only the refusals another desk's work explains may be shown; anything else is a fault. Where
    // a late charge meets a bill's close, one of the two is refused.
    void expectQuiet(TMessageScript& script, const QStringList& theirs = {}, bool lateCharge = false)
    {
        QStringList texts = script.Texts();
        for (const QString& line : theirs)
            if (line.startsWith("msg "))
                texts << line.mid(4);
        script.Clear();
        for (const QString& text : texts) {
            if (text == "An invoice already exists for this reservation.")
                ++invoicesMade;
            else if (text == "This item was already posted.")
                ++rowsPosted;
            else if (text.startsWith("Room ") && text.endsWith(" is already booked for those nights."))
                ++roomsTaken;
            else if (lateCharge && text.startsWith("The Bill cannot be finalized, a balance of ") && text.endsWith(" is open."))
                ++closesRefused;
            else if (lateCharge && text.startsWith("Bill ") && text.endsWith(" is Paid: no line can be posted on it."))
                ++lateChargesRefused;
            else
                fault(Desk.At.toString("yyyy-MM-dd HH:mm: ") + text);
        }
    }

    // With both desks idle, every bill's stored total, tax and value are the sums of its lines.
    void sumsHold(const QString& when)
    {
        for (const QString& r : column("SELECT H.BillNo, H.BillTotal, H.BillTaxTotal, H.BillValueSpent, COALESCE(SUM(L.BillLineTotalAmount), 0), "
                                       "COALESCE(SUM(L.BillLineTaxAmount), 0), COALESCE(SUM(L.BillLineAmount), 0) FROM qn_BILLHEADER H "
                                       "LEFT JOIN QN_BILLLINES L ON L.BillLineBillNo = H.BillNo "
                                       "GROUP BY H.BillNo, H.BillTotal, H.BillTaxTotal, H.BillValueSpent ORDER BY H.BillNo")) {
            const QStringList f = r.split('|');
            for (int i = 1; i <= 3; ++i)
                if (cents(f[i].toDouble()) != cents(f[i + 3].toDouble())) {
                    fault(QString("%1: %2 stores total %3, tax %4 and value %5, its lines sum to %6, %7 and %8 (%9)")
                              .arg(when, f[0], f[1], f[2], f[3], f[4], f[5], f[6], linesOf(f[0])));
                    break;
                }
        }
    }

    void record(const QString& takenLine)
    {
        const QStringList f = takenLine.split(' ');
        const auto [shiftDay, shift] = shiftOf(QDateTime::fromString(f[2], "yyyy-MM-ddTHH:mm"));
        const QString key = shiftKey(shiftDay, shift);
        const QString method = f[0] == "{PM-CASH}" ? "Cash" : "Credit Card";
        for (auto* cell : {&taken[key][method], &takenByClerk[key][f[3] + '|' + clerkName(f[3]) + '|' + method]}) {
            cell->first += cents(f[1].toDouble());
            ++cell->second;
        }
    }

    // A payment through the payment form, not allocated: a deposit, or one taken in error.
    QString takePayment(const QString& resv, double amount, bool deposit)
    {
        const QString m = method();
        const QDateTime at = Desk.At;
        Desk.Stamp();
        fillPayment(resv, m, amount, QString(), deposit);
        InsertPayment();
        if (!PaymentCreatedOk)
            return QString();
        record(takenText(m, amount, at));
        return SelectedPayNo;
    }

    void stage(const TStay& s)
    {
        const int qty = 1 + random.bounded(3);
        const QDateTime rung(day(s.Arrive), QTime(20, random.bounded(60)));
        fx.exec("INSERT INTO TL_FREEPOS (FPosBillLineRefNoPK, FPosBillLineStatus, FPosBillLineRoomNumber, FposBillLineServTypeID, "
                "FposBillLineServDesc, FposBillLineDate, FposBillLineServPrice, FposBillLineServCost, FposBillLineQty, FposBillLineAmount, "
                "FposBillLineTaxID, FposBillLineTaxPerc, FposBillLineTaxAmount, FposBillLineTaxDate, FposBillLineDC, "
                "FposBillLineTotalAmount, FposBillLineTaxIndicator, FPosResvNo) VALUES (:PRef, 'NEW', :PRoom, '{SERV-BAR}', 'Beer', "
                ":PDate, 12.5, 4, :PQty, :PAmount, 'VAT', 15, :PTax, :PDate, 'D', :PAmount, 'Y', :PResv)",
                {{"PRef", ++posRefs}, {"PRoom", s.Room}, {"PDate", rung}, {"PQty", QString::number(qty)},
                 {"PAmount", 12.5 * qty}, {"PTax", RoundMoney(12.5 * qty * 15 / 115)}, {"PResv", s.Resv}});
    }

    QList<TStay*> inHouse(int d)
    {
        QList<TStay*> out;
        for (TStay& s : stays)
            if (s.Arrive <= d && d < s.Arrive + s.Nights)
                out << &s;
        return out;
    }

    // Morning: the day's departures, half at each desk at once. Each desk settles its half; then as
    // each desk closes a bill of its half, the other posts a late charge on it (the minibar that
    // housekeeping found), so that the charge and the close meet. A bill the charge reached first
    // is paid again and closed; a charge that came after the close is refused.
    void departures(int d, TMessageScript& script)
    {
        startShift(d, 0);
        QList<TStay*> theirs, mine;
        int i = 0;
        for (TStay& s : stays)
            if (s.Arrive + s.Nights == d)
                (i++ % 2 ? theirs : mine) << &s;
        QStringList told;
        for (TStay* s : theirs)
            told << QString("%1:%2:%3:%4").arg(s->Resv, s->Bill, s->Split, method());
        tell("settle " + told.join(' '));
        for (TStay* s : mine)
            for (const QString& t : settle(s->Resv, s->Bill, s->Split, method()))
                record(t);
        const QStringList reply = answer();
        for (const QString& line : reply)
            if (line.startsWith("paid "))
                record(line.mid(5));
        expectQuiet(script, reply);

        for (int k = 0; k < std::max(mine.size(), theirs.size()); ++k) {
            if (k < mine.size()) {
                tell(QString("charge %1:1:0").arg(mine[k]->Bill));
                close(mine[k]->Resv, mine[k]->Bill);
                expectQuiet(script, answer(), true);
            }
            if (k < theirs.size()) {
                tell(QString("close %1:%2").arg(theirs[k]->Resv, theirs[k]->Bill));
                addItem(fx, theirs[k]->Bill, false, 1);
                expectQuiet(script, answer(), true);
            }
        }
        for (TStay* s : mine + theirs)
            if (fx.row("SELECT BillStatus FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", s->Bill}}).value("billstatus").toString().trimmed() == "Open")
                for (const QString& t : checkOut(s->Resv, s->Bill, QString(), "{PM-CARD}"))
                    record(t);
        expectQuiet(script);
    }

    // Afternoon: the day's arrivals pay their deposits, both desks give them rooms and make their
    // invoices at once; one deposit taken in error is refunded; one stay is split.
    void arrivals(int d, TMessageScript& script)
    {
        startShift(d, 1);
        QList<TStay*> today;
        for (TStay& s : stays)
            if (s.Arrive == d)
                today << &s;
        if (today.isEmpty())
            return;
        for (TStay* s : today) {
            fx.exec("UPDATE qn_RESERVA SET ResvStatus = 'Checked-In' WHERE ResvNo = :PNo", {{"PNo", s->Resv}});
            QVERIFY(!takePayment(s->Resv, RoundMoney(s->Total * (20 + random.bounded(21)) / 100), true).isEmpty());
        }
        const QString wrong = takePayment(today[0]->Resv, 50, false);
        QVERIFY(!wrong.isEmpty());
        Desk.Stamp();
        SelectedPayNo = wrong;
        PayStatusUpdate = "Refund";
        UpdatePaymentStatus();
        expectQuiet(script);

        // Rooms: both desks go down the day's one list of rooms, as both clerks read the same free
        // rooms, so every room is asked for by both at once; the loser of a room takes the next.
        QStringList rooms;
        for (int r = 0; r < kRooms; ++r)
            rooms << QString::number(101 + r);
        std::shuffle(rooms.begin(), rooms.end(), random);
        QStringList theirs;
        QList<TStay*> mine;
        for (int i = 0; i < today.size(); ++i) {
            TStay* s = today[i];
            if (i % 2)
                theirs << QString("%1:%2:%3:%4:%5")
                              .arg(s->Resv, day(s->Arrive).toString(Qt::ISODate), day(s->Arrive + s->Nights).toString(Qt::ISODate))
                              .arg(s->Total / s->Nights, 0, 'f', 2)
                              .arg(rooms.join(','));
            else
                mine << s;
        }
        tell("alloc " + theirs.join(' '));
        for (TStay* s : mine) {
            for (const QString& room : rooms)
                if (allocate(forms, s->Resv, room, day(s->Arrive), day(s->Arrive + s->Nights), s->Total / s->Nights)) {
                    s->Room = room;
                    break;
                }
            QVERIFY2(!s->Room.isEmpty(), qPrintable(s->Resv));
        }
        QStringList reply = answer();
        for (const QString& line : reply) {
            const QStringList f = line.split(' ');
            for (TStay* s : today)
                if (f[0] == s->Resv && f.size() == 2) {
                    QVERIFY2(f[1] != "none", qPrintable(line));
                    s->Room = f[1];
                }
        }
        expectQuiet(script, reply);

        // Invoices: both desks make every arrival's invoice, in opposite orders.
        QStringList all;
        for (TStay* s : today)
            all.prepend(s->Resv);
        tell("book " + all.join(' '));
        for (TStay* s : today) {
            Desk.Stamp();
            s->Bill = fx.book(s->Resv);
        }
        reply = answer();
        for (const QString& line : reply) {
            const QStringList f = line.split(' ');
            for (TStay* s : today)
                if (f[0] == s->Resv && f.size() == 2 && f[1] != "refused") {
                    QVERIFY2(s->Bill.isEmpty(), qPrintable(s->Resv + " invoiced at both desks"));
                    s->Bill = f[1];
                }
        }
        expectQuiet(script, reply);
        for (TStay* s : today)
            QVERIFY2(!s->Bill.isEmpty(), qPrintable(s->Resv + " has no invoice"));

        // A stay of two nights has its bar bills split off to a second guest.
        for (TStay* s : today) {
            if (s->Nights < 2 || !s->Split.isEmpty())
                continue;
            Desk.Stamp();
            CurBillResvNo = s->Resv;
            CurBillType = "RSV";
            CurBillSplitFlag = "Y";
            CurBillCrossRef = s->Bill;
            CurBillRoomNo = s->Room;
            CurBillGuestNo = "QN-000001";
            CurBillGuestName = "Bob Smith";
            CurBillCreditCardNo.clear();
            InsertSplitBill();
            QVERIFY(BillCreatedOk);
            s->Split = SelectedSplitBillNo;
            break;
        }
        expectQuiet(script);
    }

    // Night: both desks post extra items on the bills of the house at once, this desk reverses
    // some of its own; the point of sale's rows are posted by both desks at once; a deposit is
    // taken back and refunded; a walk-in buys after midnight.
    void evening(int d, TMessageScript& script)
    {
        startShift(d, 2);
        const QList<TStay*> house = inHouse(d);
        // Each desk posts items on every bill of the house, in three rounds, the desks at once: on
        // different halves of the bills, then the other halves, then both on every bill in the same
        // order. A voucher only against a stay's own invoice, so a split bill never ends in credit.
        QStringList bills, splits;
        for (TStay* s : house) {
            bills << s->Bill;
            if (!s->Split.isEmpty())
                bills << s->Split;
            splits << s->Split;
        }
        for (int round = 0; round < 3; ++round) {
            QStringList theirs, mine;
            for (int i = 0; i < bills.size(); ++i) {
                if (round == 2 || (i + round) % 2)
                    theirs << bills[i];
                if (round == 2 || (i + round) % 2 == 0)
                    mine << bills[i];
            }
            for (QString& bill : theirs)
                bill = QString("%1:%2:%3").arg(bill).arg(1 + random.bounded(3)).arg(!splits.contains(bill) && random.bounded(4) == 0 ? 1 : 0);
            tell("charge " + theirs.join(' '));
            for (const QString& bill : mine) {
                const bool credit = !splits.contains(bill) && random.bounded(4) == 0;
                const QDateTime at = Desk.At;
                addItem(fx, bill, credit, 1 + random.bounded(3));
                // This desk's line is the one of its clerk and minute.
                mainLines << fx.row("SELECT BillLineID FROM QN_BILLLINES WHERE BillLineBillNo = :PNo AND BillLineShiftUser = :PClerk "
                                    "AND BillLineShiftDate = :PDay AND BillLineShiftTimeStr = :PTime",
                                    {{"PNo", bill}, {"PClerk", Desk.Clerk}, {"PDay", QDateTime(at.date(), QTime(0, 0))},
                                     {"PTime", at.toString("HH:mm")}})
                                 .value("billlineid")
                                 .toString();
                QVERIFY(!mainLines.last().isEmpty());
            }
            expectQuiet(script, answer());
        }
        // A few of this desk's lines were wrong and are reversed.
        for (int i = 0; i < mainLines.size(); ++i) {
            if (random.bounded(3) != 0)
                continue;
            const QString id = mainLines.takeAt(i);
            const QVariantMap line = fx.row("SELECT BillLineBillNo, BillStatus FROM QN_BILLLINES JOIN qn_BILLHEADER ON BillNo = BillLineBillNo "
                                            "WHERE BillLineID = :PId",
                                            {{"PId", id}});
            if (line.value("billstatus").toString() != "Open")
                continue;
            Desk.Stamp();
            CurBillNo = line.value("billlinebillno").toString();
            SelBillLineId = id;
            QVERIFY(LoadLineForReversal());
            ReverseBillLine();
            InsertBillLine();
            LineReversesId.clear();
        }
        expectQuiet(script);

        // The point of sale's rows of the evening, posted by both desks at once: a split stay's rows
        // by both, one to the invoice and the other to the split; the other stays' by one desk each.
        for (TStay* s : house)
            for (int n = 1 + random.bounded(3); n > 0; --n)
                stage(*s);
        QStringList theirs;
        QList<TStay*> mine;
        for (int i = 0; i < house.size(); ++i) {
            TStay* s = house[i];
            if (!s->Split.isEmpty() || i % 2)
                theirs << QString("%1:%2").arg(s->Resv, s->Split.isEmpty() ? s->Bill : s->Split);
            if (!s->Split.isEmpty() || i % 2 == 0)
                mine << s;
        }
        tell("post " + theirs.join(' '));
        for (TStay* s : mine)
            postPosRows(s->Resv, s->Bill);
        expectQuiet(script, answer());

        // A guest's deposit is taken off the invoice and paid back.
        if (!house.isEmpty()) {
            const TStay* s = house[random.bounded(house.size())];
            const QVariantMap pay = fx.row("SELECT PayNo, PayAmount FROM qn_PAYMENT WHERE PayResvNoFK = :PResv AND PayDepInd = 'Y' "
                                           "AND PayStatus = 'Allocated'",
                                           {{"PResv", s->Resv}});
            if (!pay.isEmpty()) {
                Desk.Stamp();
                SelectedPayNo = pay.value("payno").toString();
                AllocBillNo = s->Bill;
                AllocPayAmount = pay.value("payamount").toDouble();
                UnallocatePayment();
                Desk.Stamp();
                PayStatusUpdate = "Refund";
                UpdatePaymentStatus();
            }
        }
        expectQuiet(script);

        // A walk-in buys at the bar after midnight and pays at once.
        Desk.At = QDateTime(day(d + 1), QTime(1, 30));
        Desk.Stamp();
        CurBillType = "SUN";
        CurBillResvNo.clear();
        CurBillGuestNo = "SUNDRY";
        CurBillGuestName = "Walk-in";
        CurBillCreditCardNo = "0";
        CurBillSplitFlag.clear();
        CurBillCardExpDate = DeskToday();
        InsertBill();
        QVERIFY(BillCreatedOk);
        const QString sundry = SelectedBillNo;
        addItem(fx, sundry, false, 1 + random.bounded(4));
        const double owing = storedBalance(fx.conn(), sundry);
        const QString m = method();
        const QDateTime at = Desk.At;
        Desk.Stamp();
        fillPayment(QString(), m, owing, sundry, false);
        InsertPaymentAllocated();
        QVERIFY(PaymentCreatedOk);
        record(takenText(m, owing, at));
        Desk.Stamp();
        CurBillNo = sundry;
        CurBillStatus = "Paid";
        AuditTxnDesc = "Paid";
        UpdateBillStatus();
        QVERIFY(BillStatusChanged);
        expectQuiet(script);
    }

    // The reservations of the week: about two thirds of the rooms arrive on the first day for one
    // or two nights, the second day fills what is free for one night.
    void bookWeek()
    {
        const double rates[] = {450, 520.5, 610.25, 799.99};
        const int firstDay = 10 + random.bounded(3);
        int twoNights = 0;
        for (int i = 0; i < firstDay; ++i) {
            TStay s;
            s.Arrive = 0;
            s.Nights = 1 + random.bounded(2);
            twoNights += s.Nights == 2;
            stays << s;
        }
        for (int i = 0, n = std::min(kRooms - twoNights, 6 + random.bounded(3)); i < n; ++i)
            stays << TStay{QString(), 1, 1};
        for (int i = 0; i < stays.size(); ++i) {
            TStay& s = stays[i];
            s.Resv = QString("RV-%1").arg(i + 1, 6, 10, QChar('0'));
            s.Total = rates[random.bounded(4)] * s.Nights;
            fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
                    "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights) VALUES (:PNo, 'QN-000001', "
                    "'Confirmed', :PTotal, '{SERV-ROOM}', 'VAT', 'N', :PArrive, :PDepart, 'N', 2, 0, :PNights)",
                    {{"PNo", s.Resv}, {"PTotal", s.Total}, {"PArrive", QDateTime(day(s.Arrive), QTime(0, 0))},
                     {"PDepart", QDateTime(day(s.Arrive + s.Nights), QTime(0, 0))}, {"PNights", s.Nights}});
        }
        fx.exec("UPDATE qn_Sequence SET SeqLast = :PLast WHERE SeqNoID = 'RSV'", {{"PLast", int(stays.size())}});
    }

    // --- The books at the end of the week ---

    QStringList column(const QString& sql, const QVariantMap& values = {})
    {
        TADOQuery q(&fx.conn());
        TestSql::Prepare(q, sql, values);
        q.Open();
        QStringList out;
        for (int r = 0; r < q.RecordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.FieldCount(); ++c)
                cells << q.Value(r, c).toString().trimmed();
            out << cells.join('|');
        }
        return out;
    }

    // A bill's lines in the order written, for the log of a failed check.
    QString linesOf(const QString& bill)
    {
        return column("SELECT BillLineServDesc, BillLineDC, BillLineTotalAmount, BillLineTaxAmount, BillLineShiftUser, BillLineShiftDate, "
                      "BillLineShiftTimeStr, BillLinePOSRef FROM QN_BILLLINES WHERE BillLineBillNo = :PNo ORDER BY BillLineDateTime, BillLineID",
                      {{"PNo", bill}})
            .join("; ");
    }

    void noRoomTakenTwice()
    {
        QCOMPARE(column("SELECT A.AllocRoomNo, A.AllocResvNo, B.AllocResvNo FROM QN_ROOMALLOC A JOIN QN_ROOMALLOC B "
                        "ON A.AllocRoomNo = B.AllocRoomNo AND A.AllocResvNo < B.AllocResvNo "
                        "JOIN qn_RESERVA RA ON RA.ResvNo = A.AllocResvNo JOIN qn_RESERVA RB ON RB.ResvNo = B.AllocResvNo "
                        "WHERE RA.ResvDateArrive < RB.ResvDateDepart AND RB.ResvDateArrive < RA.ResvDateDepart").join("; "),
                 QString());
        QCOMPARE(column("SELECT AllocResvNo FROM QN_ROOMALLOC GROUP BY AllocResvNo HAVING COUNT(*) <> 1").join("; "), QString());
        QCOMPARE(fx.count("QN_ROOMALLOC"), int(stays.size()));
    }

    void billsEqualTheirLines()
    {
        sumsHold("at the end of the week");
        for (const QString& r : column("SELECT BillNo, BillTotal, BillStatus FROM qn_BILLHEADER ORDER BY BillNo")) {
            const QStringList h = r.split('|');
            // The week ends with every guest gone and every bill settled.
            QVERIFY2(h[2] == "Paid", qPrintable(h[0] + ' ' + h[2] + ": " + linesOf(h[0])));
            QVERIFY2(cents(h[1].toDouble()) == 0, qPrintable(h[0] + " paid with " + h[1] + " owing"));
            const double charges = fx.number("SELECT COALESCE(SUM(BillLineTotalAmount), 0) AS v FROM QN_BILLLINES WHERE BillLineBillNo = :PNo "
                                             "AND BillLineServTypeID <> 'Payment'",
                                             {{"PNo", h[0]}});
            const double allocated = fx.number("SELECT COALESCE(SUM(PayAmount), 0) AS v FROM qn_PAYMENT WHERE PayBillNoFK = :PNo "
                                               "AND PayStatus = 'Allocated'",
                                               {{"PNo", h[0]}});
            QVERIFY2(cents(charges) == cents(allocated), qPrintable(QString("%1 charges %2, payments %3").arg(h[0]).arg(charges).arg(allocated)));
        }
        QCOMPARE(column("SELECT ResvNo, ResvStatus FROM qn_RESERVA WHERE ResvStatus <> 'Checked-Out'").join("; "), QString());
        // One invoice for each stay, besides its split.
        QCOMPARE(column("SELECT ResvNo FROM qn_RESERVA LEFT JOIN qn_BILLHEADER ON BillResvNoFK = ResvNo AND BillType = 'RSV' "
                        "AND COALESCE(BillSplitFlag, '') <> 'Y' GROUP BY ResvNo HAVING COUNT(BillNo) <> 1").join("; "),
                 QString());
    }

    void stagedRowsPostedOnce()
    {
        QCOMPARE(column("SELECT FPosBillLineRefNoPK, FPosBillLineStatus FROM TL_FREEPOS WHERE FPosBillLineStatus <> 'Posted'").join("; "), QString());
        QCOMPARE(column("SELECT FPosBillLineRefNoPK, COUNT(BillLineID) FROM TL_FREEPOS LEFT JOIN QN_BILLLINES ON BillLinePOSRef = FPosBillLineRefNoPK "
                        "GROUP BY FPosBillLineRefNoPK HAVING COUNT(BillLineID) <> 1").join("; "),
                 QString());
        QCOMPARE(fx.count("TL_FREEPOS"), posRefs);
    }

    // A shift's window in the shift reports' selection.
    static void selectShift(const QDate& d, int shift)
    {
        ShiftStartDate = d;
        ShiftEndDate = shift == 2 ? d.addDays(1) : d;
        ShiftStartTime = kShiftStart[shift];
        ShiftEndTime = kShiftEnd[shift];
        ShiftOverMidnight = shift == 2;
    }

    void shiftsAccountForEverything()
    {
        QStringList reported;
        for (QDate d = day(0); d < day(kDays); d = d.addDays(1)) {
            for (int shift = 0; shift < 3; ++shift) {
                selectShift(d, shift);
                QVERIFY(shift == 2 ? FetchOverlapShiftCashTotals() : FetchShiftCashTotals());
                QMap<QString, QPair<qint64, int>> cash;
                TCustomADODataSet& q = QnDataMod->QNQuery2;
                for (q.First(); !q.Eof(); q.Next())
                    cash[q.FieldByName("PayMethodDesc").AsString().trimmed()] = {cents(q.FieldByName("PayMethodTotal").AsFloat()),
                                                                                 q.FieldByName("PayTxn").AsInteger()};
                q.Close();
                QVERIFY2(cash == taken.value(shiftKey(d, shift)), qPrintable("cash summary of " + shiftKey(d, shift)));

                // The summary's lines per clerk and method: the two desks' clerks apart.
                QVERIFY(shift == 2 ? FetchOverlapShiftCashByUser() : FetchShiftCashByUser());
                QMap<QString, QPair<qint64, int>> byClerk;
                const auto cellsText = [&](const QMap<QString, QPair<qint64, int>>& cells) {
                    QStringList out;
                    for (auto c = cells.begin(); c != cells.end(); ++c)
                        out << QString("%1 %2 cents in %3").arg(c.key()).arg(c.value().first).arg(c.value().second);
                    return out.join("; ");
                };
                TCustomADODataSet& u = QnDataMod->QNQuery;
                for (u.First(); !u.Eof(); u.Next())
                    byClerk[QString("%1|%2|%3").arg(u.FieldByName("PayShiftUser").AsString().trimmed(), u.FieldByName("PayShiftUserName").AsString().trimmed(),
                                                    u.FieldByName("PayMethodDesc").AsString().trimmed())] = {cents(u.FieldByName("PayAmountSummed").AsFloat()),
                                                                                                             u.FieldByName("TXN").AsInteger()};
                u.Close();
                const QString shown = shiftKey(d, shift) + ": ";
                QCOMPARE(shown + cellsText(byClerk), shown + cellsText(takenByClerk.value(shiftKey(d, shift))));

                QVERIFY(shift == 2 ? FetchOverlapShiftCharges() : FetchShiftCharges());
                TCustomADODataSet& c = QnDataMod->QNQuery;
                for (c.First(); !c.Eof(); c.Next())
                    reported << QString("%1|%2|%3|%4|%5")
                                    .arg(c.FieldByName("BillLineBillNo").AsString().trimmed(), c.FieldByName("BillLineServDesc").AsString().trimmed())
                                    .arg(cents(c.FieldByName("BillLineTotalAmount").AsFloat()))
                                    .arg(c.FieldByName("BillLineShiftUser").AsString().trimmed(),
                                         c.FieldByName("BillLineShiftTimeStr").AsString().trimmed());
                c.Close();
            }
        }
        QStringList lines;
        for (const QString& r : column("SELECT BillLineBillNo, BillLineServDesc, BillLineTotalAmount, BillLineShiftUser, BillLineShiftTimeStr "
                                       "FROM QN_BILLLINES")) {
            QStringList f = r.split('|');
            f[2] = QString::number(cents(f[2].toDouble()));
            lines << f.join('|');
        }
        reported.sort();
        lines.sort();
        QCOMPARE(reported, lines);
    }

    void theExportHoldsThePaidBills()
    {
        // The sales of each period a bill was paid in, per bill.
        QMap<QString, qint64> exported;
        for (const QString& period : column("SELECT DISTINCT BillAcctPeriodStr, BillAcctPeriodYearStr FROM qn_BILLHEADER")) {
            for (const TAcctKind kind : {TAcctKind::Debtor, TAcctKind::Sundry}) {
                TDataGrid grid;
                QVERIFY(FetchAcctSales(kind, period.section('|', 0, 0).toInt(), period.section('|', 1).toInt(), &grid));
                const TSheet sheet = AcctExportSheet(grid);
                int bill = -1, total = -1;
                for (int c = 0; c < sheet.Columns.size(); ++c) {
                    if (sheet.Columns[c].Header == "Invoice #")
                        bill = c;
                    else if (sheet.Columns[c].Header == "Total" && total < 0)
                        total = c;
                }
                QVERIFY(bill >= 0 && total >= 0);
                for (const QVector<QVariant>& row : sheet.Rows)
                    exported[row[bill].toString().trimmed()] += cents(row[total].toDouble());
                QnDataMod->ADOAcctDataSet.Close();
            }
        }
        QMap<QString, qint64> paid;
        for (const QString& r : column("SELECT BillNo, SUM(BillLineTotalAmount) FROM qn_BILLHEADER JOIN QN_BILLLINES ON BillLineBillNo = BillNo "
                                       "WHERE BillStatus = 'Paid' AND BillLineServTypeID <> 'Payment' GROUP BY BillNo"))
            paid[r.section('|', 0, 0)] = cents(r.section('|', 1).toDouble());
        QCOMPARE(exported, paid);
    }

    void noNumberTwice()
    {
        QCOMPARE(column("SELECT BillNo FROM qn_BILLHEADER GROUP BY BillNo HAVING COUNT(*) > 1").join("; "), QString());
        QCOMPARE(column("SELECT PayNo FROM qn_PAYMENT GROUP BY PayNo HAVING COUNT(*) > 1").join("; "), QString());
        QCOMPARE(column("SELECT ResvNo FROM qn_RESERVA GROUP BY ResvNo HAVING COUNT(*) > 1").join("; "), QString());
        QCOMPARE(column("SELECT BillLineID FROM QN_BILLLINES GROUP BY BillLineID HAVING COUNT(*) > 1").join("; "), QString());
    }

    // Each counter has issued its numbers one after the other: every number up to its last is held
    // by a document, none beyond.
    void noCounterHasAGap()
    {
        const char* const held[][4] = {{"RSV", "qn_RESERVA", "ResvNo", "RV-"}, {"BILL", "qn_BILLHEADER", "BillNo", "BL-"}, {"PYMT", "qn_PAYMENT", "PayNo", "PAY-"}};
        for (const auto& h : held) {
            const int last = int(fx.number("SELECT SeqLast AS v FROM qn_Sequence WHERE SeqNoID = :PId", {{"PId", h[0]}}));
            QStringList issued;
            for (int n = 1; n <= last; ++n)
                issued << FormatDocumentNumber(h[3], n);
            QCOMPARE(column(QString("SELECT %1 FROM %2 ORDER BY %1").arg(h[2], h[1])).join(' '), issued.join(' '));
        }
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        fx.setUp();
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        for (int desk = 0; desk < 2; ++desk)
            for (int shift = 0; shift < 3; ++shift)
                if (QString(kClerk[desk][shift]) != "U1")
                    fx.exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES (:PId, :PName)",
                            {{"PId", kClerk[desk][shift]}, {"PName", kClerkName[desk][shift]}});
        fx.exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
        for (int r = 0; r < kRooms; ++r)
            fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES (:P, '{RT-1}', 'Garden', 2)",
                    {{"P", QString::number(101 + r)}});
        fx.exec("UPDATE qn_GUESTS SET GuestAccNo = 'SMI001'");
    }
    void cleanupTestCase()
    {
        SetDeskClock(QDateTime());
        fx.tearDown();
    }

    void aWeekOfTwoDesksKeepsTheBooks_data()
    {
        QTest::addColumn<quint32>("seed");
        bool given = false;
        const quint32 one = qEnvironmentVariable("QN_WEEK_SEED").toUInt(&given);
        const QList<quint32> seeds = given ? QList<quint32>{one} : QList<quint32>(std::begin(kWeekSeeds), std::end(kWeekSeeds));
        for (const quint32 seed : seeds)
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void aWeekOfTwoDesksKeepsTheBooks()
    {
        QFETCH(quint32, seed);
        qInfo("the week's seed: %u (QN_WEEK_SEED=%u runs it alone)", seed, seed);
        random.seed(seed);
        stays.clear();
        taken.clear();
        takenByClerk.clear();
        posRefs = 0;
        mainLines.clear();
        faults.clear();
        roomsTaken = invoicesMade = rowsPosted = closesRefused = lateChargesRefused = 0;
        fx.clear();
        fx.exec("DELETE FROM QN_ROOMALLOC");
        // The last days of a month and the first of the next, so the export has two periods.
        first = QDate(2027, 2, 27);
        bookWeek();

        StartSecondDesk(desk2, fx.db->ConnectionPairs());
        TMessageScript script;
        for (int d = 0; d < kDays; ++d) {
            const QString date = day(d).toString(Qt::ISODate);
            departures(d, script);
            sumsHold("after the morning of " + date);
            arrivals(d, script);
            sumsHold("after the afternoon of " + date);
            evening(d, script);
            sumsHold("after the night of " + date);
            if (QTest::currentTestFailed())
                break;
        }
        tell("quit");
        QVERIFY(desk2.waitForFinished(60000));
        QCOMPARE(desk2.exitCode(), 0);
        if (QTest::currentTestFailed())
            return;

        noRoomTakenTwice();
        billsEqualTheirLines();
        stagedRowsPostedOnce();
        shiftsAccountForEverything();
        theExportHoldsThePaidBills();
        noNumberTwice();
        noCounterHasAGap();
        qInfo("the week: %d stays, %d bills, %d lines, %d payments, %d point-of-sale rows; the desks were refused %d rooms "
              "taken, %d invoices made, %d rows posted already, %d closes after a late charge and %d late charges after a close",
              int(stays.size()), fx.count("qn_BILLHEADER"), fx.count("QN_BILLLINES"), fx.count("qn_PAYMENT"), posRefs, roomsTaken,
              invoicesMade, rowsPosted, closesRefused, lateChargesRefused);
        QCOMPARE(faults.join('\n'), QString());
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--second-desk") == 0)
        return runSecondDesk(argc, argv);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestHotelWeek test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotelweek.moc"
