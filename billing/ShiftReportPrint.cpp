/*
 * Draws a shift report onto a canvas, picking one by name and printing it as headed pages of
 * tabbed rows with totals. The chosen function gives a printer object its columns, starts the
 * first page, fills a shared query of the data module, and turns each record into a row of cells
 * while adding up its sums. The printer counts lines and breaks pages. Report name, period and
 * shift times come from shared variables, so they must be set before drawing starts.
 */
#include "ShiftReportPrint.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "Money.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "ShiftReports.h"
#include "DeskClock.h"

#include <QDate>
#include <QLocale>
#include <functional>

// Cleared before the report is chosen, so a failed read or an unknown name leaves 0. Refunds are
// not counted.
int ShiftReportCount = 0;

namespace {

const QString kArial = QStringLiteral("Arial");
constexpr auto L = TCanvasAlign::Left;
constexpr auto R = TCanvasAlign::Right;
constexpr auto C = TCanvasAlign::Centre;

// A cell is matched to its column by position alone, so a change to a column table needs the same
// change in the cells of its rows and totals.
struct TColumnTab {
    TTabStop Tab;
    QString Heading;
};

// Gives the unrounded value. Callers round an amount before they print and add it, so a printed
// total is the sum of the printed rows.
double number(const TCustomADODataSet& q, const char* field)
{
    return q.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// A count stored as text or number; blanks and unreadable texts count 0.
int whole(const TCustomADODataSet& q, const char* field)
{
    return FieldText(q, field).toInt();
}

// One report being drawn: its columns, the line counter, the page number and the regional formats
// of its cells.
class TShiftPrinter {
public:
    TShiftPrinter(TCanvas& canvas, QVector<TColumnTab> columns) : c_(canvas), columns_(std::move(columns))
    {
        // Read once a report, not per cell: a forecast runs to thousands of rows.
        timeFormat_ = locale_.timeFormat(QLocale::ShortFormat);
    }

    QString CurrencySum(double sum) const { return RegCurrency + QLatin1Char(' ') + MoneyText(sum); }
    // The field's date, or date and time, in the desk's short date; empty when unset.
    QString Date(const TCustomADODataSet& q, const char* field) const
    {
        return ShortDateText(q.DateByName(QString::fromLatin1(field)));
    }
    QString DateTime(const TCustomADODataSet& q, const char* field) const
    {
        const QDateTime v = q.FieldByName(QString::fromLatin1(field)).AsDateTime();
        return v.isValid() ? ShortDateText(v.date()) + QLatin1Char(' ') + locale_.toString(v.time(), timeFormat_) : QString();
    }

    // Leaves line_ alone, so Start and newPage reset the counter themselves. The rows' font and
    // bold state are put back at the end, so a totals line carried over to a new page is still
    // bold there.
    void Heading()
    {
        c_.SetFont(kArial, 14);
        c_.SetBold(true);
        c_.TextAt(0.65, 0.45, company_);
        ++page_;
        c_.SetFont(kArial, 10);
        c_.TextAt(0.65, 1.0, ShiftReportName + QStringLiteral("          Period: ") + ShortDateText(ShiftStartDate) +
                                 QStringLiteral(" - ") + ShortDateText(ShiftEndDate) +
                                 QStringLiteral("     Shift Time: ") + ShiftStartTime + QStringLiteral(" - ") + ShiftEndTime);
        c_.TextAt(9.75, 1.0, ShortDateText(DeskToday()) + QString(9, QLatin1Char(' ')) + QString::number(page_));
        c_.TextAt(0.2, 1.5, LblUnderline);
        c_.ClearTabs();
        for (const TColumnTab& t : columns_)
            c_.SetTab(t.Tab.Left, t.Tab.Width, t.Tab.Align);
        for (int i = 0; i < columns_.size(); ++i)
            c_.PrintInTab(i + 1, columns_[i].Heading);
        c_.SetFont(kArial, 9);
        c_.SetBold(bodyBold_);
    }

    // Must run before the first row: the heading needs the company name, and the counter has to
    // start at the first body line. No line feed follows, because Rows makes one before its first
    // record.
    void Start()
    {
        // Read once a report: a month of charges runs to a hundred pages and more.
        ReadCompanyDetails();
        company_ = DocCompName;
        page_ = 0;
        line_ = kShiftReportFirstLine;
        Heading();
    }

    // A row at the tabs, on a new page when the counter has reached the page's end.
    void Row(const QStringList& cells)
    {
        // Rows print at 10 to 47, which is 38 to a page; the next one finds 48 and breaks first. A
        // page that is just filled starts no new one until another row comes.
        if (line_ >= kShiftReportLastLine)
            newPage();
        for (int i = 0; i < cells.size(); ++i)
            c_.PrintInTab(i + 1, cells[i]);
        c_.LineFeed();
        ++line_;
    }

    // Every row of an open query; the rows of a query that did not open, none.
    int Rows(TCustomADODataSet& q, const std::function<QStringList(const TCustomADODataSet&)>& cells)
    {
        // Tested before the line feed, so an empty query moves nothing on the page. The result is
        // the number of records printed; the query is left open for the caller to close.
        if (!q.Active() || q.RecordCount() == 0)
            return 0;
        c_.LineFeed();
        int n = 0;
        for (q.First(); !q.Eof(); q.Next(), ++n)
            Row(cells(q));
        return n;
    }

    // The totals line two lines under the rows, in bold, carried to a new page at the page's end.
    void Totals(const QStringList& cells)
    {
        // Bold stays on after the totals, so whatever follows in normal type needs Bold(false)
        // first.
        Bold();
        c_.LineFeed(2);
        // The skipped lines count too. At 47 the counter becomes 49 without ever being 48, so Row
        // has to test with >= and not for equality.
        line_ += 2;
        Row(cells);
    }

    // Remembered as well as set, because Heading changes the bold state and restores it from
    // bodyBold_.
    void Bold(bool on = true)
    {
        bodyBold_ = on;
        c_.SetBold(on);
    }
    // Moves canvas and counter together; otherwise page breaks would come too early or too late.
    // It breaks no page itself: the next Row does.
    void Feed(int lines)
    {
        c_.LineFeed(lines);
        line_ += lines;
    }

private:
    void newPage()
    {
        c_.NewPage();
        Heading();
        line_ = kShiftReportFirstLine;
        // This feed is not counted, just as the one in Rows is not, so first and later pages hold
        // the same number of rows.
        c_.LineFeed();
    }

    TCanvas& c_;
    QVector<TColumnTab> columns_;
    int line_ = kShiftReportFirstLine;
    int page_ = 0;
    bool bodyBold_ = false;
    QString company_;
    QLocale locale_;
    QString timeFormat_;
};

// Prints two blocks: receipts by user and payment method from QNQuery, then totals by method from
// QNQuery2. When the first has no rows, the report ends with its heading alone and the second is
// not fetched.
void drawCashSummary(TCanvas& c)
{
    TShiftPrinter p(c, {{{0.2, 1.5, L}, QStringLiteral("Payment Method")},
                        {{1.0, 1.2, R}, QStringLiteral("Amount")},
                        {{3.25, 0.5, L}, QStringLiteral("User")},
                        {{4.25, 1.5, L}, QStringLiteral("Name")},
                        {{5.5, 0.5, C}, QStringLiteral("Txns")}});
    p.Start();
    TCustomADODataSet& byUser = QnDataMod->QNQuery;
    // A shift that runs over midnight has its own fetch, here and for the totals below, so both
    // blocks must follow the same flag.
    const bool read = ShiftOverMidnight ? FetchOverlapShiftCashByUser() : FetchShiftCashByUser();
    double sum = 0;
    const int rows = !read ? 0 : p.Rows(byUser, [&p, &sum](const TCustomADODataSet& q) {
        const double amount = RoundMoney(number(q, "PayAmountSummed"));
        sum += amount;
        return QStringList{FieldText(q, "PayMethodDesc"), MoneyText(amount), FieldText(q, "PayShiftUser"), FieldText(q, "PayShiftUserName"), FieldText(q, "TXN")};
    });
    byUser.Close();
    ShiftReportCount = rows;
    if (rows == 0)
        return;
    p.Totals({QStringLiteral("Total Receipts"), p.CurrencySum(sum)});
    p.Feed(3);
    TCustomADODataSet& totals = QnDataMod->QNQuery2;
    if (ShiftOverMidnight ? FetchOverlapShiftCashTotals() : FetchShiftCashTotals()) {
        double methods = 0;
        p.Rows(totals, [&p, &methods](const TCustomADODataSet& q) {
            const double amount = RoundMoney(number(q, "PayMethodTotal"));
            methods += amount;
            return QStringList{FieldText(q, "PayMethodDesc"), MoneyText(amount), QString(), QString(), FieldText(q, "PayTxn")};
        });
        // Bold is still on from the first totals line, so this block prints bold as well. Its
        // total appears even when the query opened without rows.
        p.Feed(1);
        p.Row({QStringLiteral("Total Receipts"), p.CurrencySum(methods)});
    }
    totals.Close();
}

// The money paid out on the report's dates: each refunded payment at the time of its refund, with
// its guest and the login that refunded it, under the same columns.
void drawRefunds(TShiftPrinter& p)
{
    TCustomADODataSet& q = QnDataMod->QNQuery2;
    if (!FetchRefundedPayments())
        return;
    if (q.RecordCount() > 0) {
        p.Bold();
        p.Feed(2);
        p.Row({QStringLiteral("Refunded Payments")});
        // Only the title is bold; without this the rows would be too.
        p.Bold(false);
        double sum = 0;
        p.Rows(q, [&p, &sum](const TCustomADODataSet& r) {
            const double amount = RoundMoney(number(r, "PayAmount"));
            sum += amount;
            // The guest record's surname is preferred; a payment without one falls back to the
            // name on the bill.
            const QString guest = FieldText(r, "GuestSurname");
            return QStringList{FieldText(r, "PayNo"),
                               FieldText(r, "PayStatus"),
                               FieldText(r, "PayAllocRef"),
                               p.DateTime(r, "PayDateTime"),
                               guest.isEmpty() ? FieldText(r, "BillGuestName") : guest,
                               MoneyText(amount),
                               FieldText(r, "AudShiftUserIdFK"),
                               FieldText(r, "AudLogonId")};
        });
        p.Totals({QStringLiteral("Total Refunds"), QString(), QString(), QString(), QString(), p.CurrencySum(sum)});
    }
    q.Close();
}

// One layout serves two reports: the flag picks the query and the total's wording, and adds the
// refunds block to the payments report only.
void drawReversals(TCanvas& c, bool payments)
{
    TShiftPrinter p(c, {{{0.2, 1.0, L}, QStringLiteral("Bill #")},
                        {{1.25, 1.0, L}, QStringLiteral("Status")},
                        {{2.25, 0.5, L}, QStringLiteral("Type")},
                        {{3.0, 1.2, L}, QStringLiteral("DateTime")},
                        {{4.5, 1.5, L}, QStringLiteral("Description")},
                        {{5.75, 1.25, R}, QStringLiteral("Amount")},
                        {{7.25, 0.5, L}, QStringLiteral("User")},
                        {{8.0, 1.5, L}, QStringLiteral("Name")}});
    p.Start();
    TCustomADODataSet& q = QnDataMod->QNQuery;
    double sum = 0;
    const bool read = payments ? FetchReversedPayments() : FetchReversedBillCharges();
    const int rows = !read ? 0 : p.Rows(q, [&p, &sum](const TCustomADODataSet& r) {
        const double amount = RoundMoney(number(r, "BillLineTotalAmount"));
        sum += amount;
        return QStringList{FieldText(r, "BillLineBillNo"),  FieldText(r, "BillStatus"),          FieldText(r, "BillType"),
                           p.DateTime(r, "BillLineDateTime"), FieldText(r, "BillLineServDesc"), MoneyText(amount),
                           FieldText(r, "BillLineShiftUser"), FieldText(r, "BillLineShiftUserName")};
    });
    q.Close();
    ShiftReportCount = rows;
    if (rows > 0)
        p.Totals({payments ? QStringLiteral("Total Reversals") : QStringLiteral("Total Reversed Charges"), QString(), QString(), QString(),
                  QString(), p.CurrencySum(sum)});
    // Stands outside the row test, so refunds are printed even when there were no reversals. The
    // same printer is passed on, so columns, line counter and page number carry over.
    if (payments)
        drawRefunds(p);
}

void drawGuestsInHouse(TCanvas& c)
{
    TShiftPrinter p(c, {{{0.2, 1.0, L}, QStringLiteral("Resv #")},
                        {{1.25, 1.0, L}, QStringLiteral("Status")},
                        {{2.25, 0.5, L}, QStringLiteral("Room #")},
                        {{3.0, 1.75, L}, QStringLiteral("Guest Name")},
                        {{5.25, 1.25, L}, QStringLiteral("Nationality")},
                        {{6.8, 1.0, L}, QStringLiteral("Arrival")},
                        {{7.75, 1.0, L}, QStringLiteral("Departure")},
                        {{8.75, 1.25, L}, QStringLiteral("Guest Type")}});
    p.Start();
    TCustomADODataSet& q = QnDataMod->QNQuery;
    const int rows = !FetchGuestsInHouse() ? 0 : p.Rows(q, [&p](const TCustomADODataSet& r) {
        return QStringList{FieldText(r, "ResvNo"),
                           FieldText(r, "ResvStatus"),
                           FieldText(r, "AllocRoomNo"),
                           FieldText(r, "GuestSurname") + QLatin1Char(',') + FieldText(r, "GuestFirstName"),
                           FieldText(r, "GuestNatDesc"),
                           p.Date(r, "ResvDateArrive"),
                           p.Date(r, "ResvDateDepart"),
                           FieldText(r, "GuestTypeDesc")};
    });
    q.Close();
    ShiftReportCount = rows;
    if (rows > 0)
        p.Totals({QStringLiteral("Count"), QString::number(rows)});
}

// Splits amounts by sign. Rows of 50 and -20 print as 50 under Debit and -20 under Credit, and the
// totals keep them apart without netting.
void drawDetailCharges(TCanvas& c)
{
    TShiftPrinter p(c, {{{0.2, 1.0, L}, QStringLiteral("Bill #")},
                        {{1.15, 1.0, L}, QStringLiteral("Date")},
                        {{2.15, 1.5, L}, QStringLiteral("Charge Description")},
                        {{3.75, 0.25, C}, QStringLiteral("Qty.")},
                        {{4.25, 1.25, R}, QStringLiteral("Debit")},
                        {{5.7, 1.25, R}, QStringLiteral("Credit")},
                        {{7.5, 0.5, L}, QStringLiteral("User")},
                        {{8.5, 1.0, L}, QStringLiteral("Name")},
                        {{9.5, 0.5, L}, QStringLiteral("Time")}});
    p.Start();
    TCustomADODataSet& q = QnDataMod->QNQuery;
    double debit = 0, credit = 0;
    const bool read = ShiftOverMidnight ? FetchOverlapShiftCharges() : FetchShiftCharges();
    const int rows = !read ? 0 : p.Rows(q, [&](const TCustomADODataSet& r) {
        // Only amounts above 0 are debits, so a charge of exactly 0 shows in the Credit column.
        const double amount = RoundMoney(number(r, "BillLineTotalAmount"));
        (amount > 0 ? debit : credit) += amount;
        return QStringList{FieldText(r, "BillLineBillNo"),
                           p.Date(r, "BillLineDate"),
                           FieldText(r, "BillLineServDesc"),
                           FieldText(r, "BillLineQty"),
                           amount > 0 ? MoneyText(amount) : QString(),
                           amount > 0 ? QString() : MoneyText(amount),
                           FieldText(r, "BillLineShiftUser"),
                           FieldText(r, "BillLineShiftUserName"),
                           FieldText(r, "BillLineShiftTimeStr")};
    });
    q.Close();
    ShiftReportCount = rows;
    if (rows > 0)
        p.Totals({QStringLiteral("Totals ") + RegCurrency, QString(), QString(), QString(), MoneyText(debit), MoneyText(credit), QString::number(rows)});
}

void drawForecast(TCanvas& c)
{
    TShiftPrinter p(c, {{{0.2, 1.0, L}, QStringLiteral("Resv #")},
                        {{1.05, 1.0, L}, QStringLiteral("Date")},
                        {{1.9, 1.0, L}, QStringLiteral("Status")},
                        {{2.7, 1.25, L}, QStringLiteral("Name")},
                        {{4.0, 0.5, L}, QStringLiteral("Room #")},
                        {{4.7, 0.5, L}, QStringLiteral("Rate")},
                        {{5.3, 0.5, C}, QStringLiteral("Nights")},
                        {{6.0, 1.0, R}, QStringLiteral("Checked-In")},
                        {{7.0, 1.0, R}, QStringLiteral("Confirmed")},
                        {{8.0, 1.0, R}, QStringLiteral("Provisional")},
                        {{9.25, 0.75, L}, QStringLiteral("Arrival")},
                        {{10.2, 0.75, L}, QStringLiteral("Departure")}});
    p.Start();
    TCustomADODataSet& q = QnDataMod->QNQuery;
    // The order must match the three money columns and the sums array: index 0 is Checked-In, 1
    // Confirmed, 2 Provisional.
    const QStringList statuses{StatusCheckedIn, StatusConfirmed, StatusProvisional};
    double sums[3] = {0, 0, 0};
    const int rows = !FetchReservationForecast() ? 0 : p.Rows(q, [&](const TCustomADODataSet& r) {
        const double value = RoundMoney(ForecastRoomValue(whole(r, "ResvTotalNights"), number(r, "AllocRateAdult"), whole(r, "AllocNoAdults"),
                                                          number(r, "AllocRateChild"), whole(r, "AllocNoChild")));
        QStringList cells{FieldText(r, "ResvNo"),      p.Date(r, "ResvDate"),       FieldText(r, "ResvStatus"), FieldText(r, "GuestSurname"),
                          FieldText(r, "AllocRoomNo"), FieldText(r, "AllocRateIdFK"), FieldText(r, "ResvTotalNights")};
        // A confirmed reservation gives index 1, so its value goes in the second of the three
        // cells and into sums[1]. Any other status gives -1: the three cells stay blank and no sum
        // grows, yet the row is printed and counted.
        const int column = int(statuses.indexOf(FieldText(r, "ResvStatus")));
        for (int i = 0; i < 3; ++i)
            cells << (i == column ? MoneyText(value) : QString());
        if (column >= 0)
            sums[column] += value;
        cells << p.Date(r, "ResvDateArrive") << p.Date(r, "ResvDateDepart");
        return cells;
    });
    q.Close();
    ShiftReportCount = rows;
    if (rows > 0)
        p.Totals({QStringLiteral("Totals ") + RegCurrency, QString(), QString(), QString(), QString(), QString(), QString(), MoneyText(sums[0]),
                  MoneyText(sums[1]), MoneyText(sums[2])});
}

} // namespace

// For 3 nights at 80 for 2 adults and 20 for 0 children: 3 * 80 * 2 is 480, the child part is 3 *
// 20 * 1 or 60, and the result is 540. A rate of 0 removes its part, and 0 nights give 0.
double ForecastRoomValue(int nights, double adultRate, int adults, double childRate, int children)
{
    return nights * adultRate * (adults > 0 ? adults : 1) + nights * childRate * (children > 0 ? children : 1);
}

void DrawShiftReport(TCanvas& c)
{
    ReadRegionalSettings();
    ShiftReportCount = 0;
    const QString name = ShiftReportName;
    if (name == ShiftCashSummary)
        drawCashSummary(c);
    else if (name == ShiftPaymentReversals)
        drawReversals(c, true);
    else if (name == ShiftReversedCharges)
        drawReversals(c, false);
    else if (name == ShiftGuestsInHouse)
        drawGuestsInHouse(c);
    else if (name == ShiftDetailCharges)
        drawDetailCharges(c);
    else if (name == ShiftReservationForecast)
        drawForecast(c);
}

// RunReport calls back with the canvas to draw on, and its result is passed on unchanged.
bool PrintShiftReport(QWidget* owner)
{
    TReportOptions options;
    options.Paper = QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight);
    options.FileName = QStringLiteral("ShiftReport.pdf");
    return RunReport(owner, options, [](TCanvas& c) { DrawShiftReport(c); });
}
