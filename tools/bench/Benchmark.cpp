// The benchmark: each operation runs as the program runs it (procedure, data module, forms), and
// its recorded statements run again through QtSql alone, turn about, so both see the same load.
#include "Benchmark.h"
#include "BenchPlans.h"
#include "BenchTargets.h"

#include "AcctSales.h"
#include "Application.h"
#include "Availability.h"
#include "BenchData.h"
#include "Canvas.h"
#include "CanvasDocument.h"
#include "CodeLists.h"
#include "Connection.h"
#include "CreateBill.h"
#include "CreateQuendle.h"
#include "DataGrid.h"
#include "DataLink.h"
#include "DataSet.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "ExplorerLayouts.h"
#include "ExplorerViews.h"
#include "FreePos.h"
#include "GlobalText.h"
#include "Guests.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "NewReservation.h"
#include "PasswordHash.h"
#include "PosPosting.h"
#include "PrintPreview.h"
#include "QNRoomOverview.h"
#include "QuotePrint.h"
#include "Quote.h"
#include "ProcedurePattern.h"
#include "QuendleHistory.h"
#include "QuendleQuickSearch.h"
#include "MoneyEdit.h"
#include "QuendleRoomAlloc.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "ReservationSummary.h"
#include "Reservations.h"
#include "Schema.h"
#include "ShiftReportPrint.h"
#include "ShiftReports.h"
#include "StartUp.h"
#include "StatementTrace.h"
#include "StatusLine.h"
#include "TLAcct.h"
#include "Transaction.h"
#include "Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>
#include <cmath>
#include <optional>

using namespace BenchTargets;
using namespace BenchStats;

// Reads the whole file under /proc/self at once and returns the first word after the first line
// that starts with the key. The key includes its colon: for "read_bytes: 4096" and the key
// "read_bytes:" the rest is " 4096", trimmed and split to "4096", and a unit after the number
// would be dropped. A file that does not open or a key that is not found gives an empty array.
QByteArray ProcSelfField(const QString& file, const QByteArray& key)
{
    QFile f(QStringLiteral("/proc/self/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).simplified().split(' ').value(0);
    return {};
}

// Bytes the kernel counts as fetched from storage for this process since it started, so pages
// served from the cache are not in it. The figure grows over the whole process: measureInto takes
// it before and after the first run and subtracts. An empty field fails the number conversion,
// which gives -1, so that "unknown" stays apart from a true 0.
qint64 ProcessReadBytes()
{
    bool ok = false;
    const qint64 bytes = ProcSelfField(QStringLiteral("io"), "read_bytes:").toLongLong(&ok);
    return ok ? bytes : -1;
}

// Sends the recorded statements again in their order through plain QSqlQuery and returns how many
// rows the reading ones gave. An empty substitute binds the values as they were recorded. With
// reusePrepared, consecutive equal writes share one prepared query: 1000 equal inserts cost one
// prepare and 1000 executions. A failing statement ends the replay with EDatabaseError.
int ReplayStatements(const QSqlDatabase& db, const QVector<TTracedStatement>& trace, const TSubstitute& substitute,
                     bool reusePrepared)
{
    int rows = 0;
    QSqlQuery reused(db);
    QString reusedSql;
    for (const TTracedStatement& st : trace) {
        // Statements that read rows do not share the handle, even when reuse is asked for: each
        // gets a query of its own, and the prepared text kept in reused stays untouched by them.
        const bool reuse = reusePrepared && st.Prepared && !st.ReadsRows;
        // Lives for one turn of the loop, so a result set is released before the next statement is
        // sent.
        std::optional<QSqlQuery> fresh;
        if (!reuse)
            fresh.emplace(db);
        QSqlQuery& q = reuse ? reused : *fresh;
        // Compares with the text prepared last, and just that one is remembered: the sequence A,
        // A, B, A prepares three times.
        const bool again = reuse && st.Sql == reusedSql;
        // Both settings must be in place before the statement is prepared, so they are made here
        // and left alone while a prepared query is used again.
        if (!again) {
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        }
        bool ok;
        if (st.Prepared) {
            // The short circuit is what saves the prepare on a repeated statement. The values are
            // bound anew in either case, since they differ from one execution to the next.
            ok = again || q.prepare(st.Sql);
            // Forgetting the text after a failed prepare keeps a later equal statement from being
            // taken as ready.
            if (reuse)
                reusedSql = ok ? st.Sql : QString();
            // Values go in by position, so the recorded order has to match the placeholders in the
            // text. The loop stops at once when the prepare has failed.
            for (int i = 0; ok && i < st.Values.size(); ++i)
                q.bindValue(i, substitute ? substitute(st.Values[i]) : st.Values[i]);
            ok = ok && q.exec();
        } else {
            ok = q.exec(st.Sql);
        }
        if (!ok) {
            // The error text is taken before the rollback is sent. The rollback runs on a query of
            // its own and its result is ignored, since the trace may have stopped outside a
            // transaction, where there is nothing to roll back.
            const QString why = q.lastError().text();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw EDatabaseError(QStringLiteral("floor: ") + why);
        }
        if (st.ReadsRows) {
            // Each column of each row is read although the values are dropped: the floor must pay
            // for fetching the data as a program showing it would, or it would come out too low.
            const int columns = q.record().count();
            while (q.next()) {
                for (int c = 0; c < columns; ++c)
                    (void)q.value(c);
                // The negated flag adds 1 for an ordinary row and 0 for a row of a summary
                // statement, so the total can be set beside the rows a grid holds.
                rows += !st.Summary;
            }
        }
    }
    return rows;
}

namespace {

// True for a text value that is exactly a braced GUID, 38 characters in all, with hex digits in
// either case. A value of another type is refused before its text is looked at. The replay of a
// save uses this to find the keys it must not write twice.
bool isGuid(const QVariant& v)
{
    // Static, so the pattern is built once: the test runs for the bound values of a replay inside
    // its timed part.
    static const QRegularExpression guid(QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return v.typeId() == QMetaType::QString && guid.match(v.toString()).hasMatch();
}

// Braced and in capitals, since QUuid writes its hex digits in lower case. What it returns passes
// isGuid.
QString freshGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// One operation: how ours runs it, what it shows, and how the floor's values differ.
struct TOperation {
    // Shown in the results and matched against the Only filter. growsWithTheYears also compares
    // its text, so renaming a list can change which operations are timed on fewer years.
    QString Name;
    // Chooses more than the target: measureInto takes from it whether the main grid is painted,
    // whether plans are checked, how many runs a bulk gets and whether GUIDs are replaced in the
    // replay.
    QString Kind;
    // Called without a test, before the recorded run and before each later one, so an operation
    // with nothing to set up still needs an empty function here.
    std::function<void()> Prepare;        // untimed, before each run of ours
    std::function<void()> Ours;
    std::function<int()> Rows;            // read after ours: the rows its grids hold
    // May stay empty: measureInto then reports the result of Rows for both figures.
    std::function<int()> Found;           // the rows its count tells (lists read in blocks: all of them)
    // Numbered documents: the counter and prefix whose next number the floor writes instead.
    QString Counter;
    // Used with Counter by nextNumber. An empty Counter means the operation draws no number, and
    // this is then not read.
    QString Prefix;
    // Asked once, straight after the recorded run, because later runs draw other numbers while the
    // trace keeps the first. Text values equal to it are replaced in the replay.
    std::function<QString()> OursNumber = {}; // the number ours drew in its recorded run
    // Rows written that every run must leave behind it: removes them, untimed, and tells how many.
    std::function<int()> Remove = {};
    // Not owned. When null, a list or search paints the main grid, and another kind is timed
    // without a paint by measureInto.
    QWidget* Painted = nullptr; // a list shown in a grid of its own form, not the main window's
};

// The lists timed again on a smaller part of the years: the main window's, the quick search's
// first list and the staging viewer's.
bool growsWithTheYears(const TOperation& op)
{
    // Works on the name as operations() gave it: the Ctrl+End row is told by its ending and the
    // quick search by its full text. It must therefore be asked before a suffix is added to the
    // name.
    return (op.Kind == QLatin1String("list") && !op.Name.endsWith(QLatin1String("(Ctrl+End)")))
           || op.Name == QLatin1String("Guest quick search / default list");
}

// The operations whose statements are held to their plans: the lists and the editors, not the
// prints, checks and writes.
bool heldToPlans(const TOperation& op)
{
    return op.Kind == QLatin1String("list") || op.Kind == QLatin1String("search") || op.Kind == QLatin1String("quick search")
           || op.Kind == QLatin1String("form") || op.Kind == QLatin1String("calendar");
}

} // namespace

// Holds the data module, the forms and the records the operations work on, and does the measuring.
// The forms' global pointers refer to objects owned here. Run first clears old rows, then reads
// the counters and inputs, then builds the operations, whose functions keep pointers into this
// object and so must not outlive it.
struct TBenchmark::TState {
    // Kept after the connection is open because measureDesks hands the same text to the processes
    // it starts.
    QString pairs;
    std::unique_ptr<TQnDataMod> mod;
    std::unique_ptr<QWidget> mainForm;
    // Belongs to mainForm through Qt's parent link, as dateRange does, so neither is deleted by
    // itself.
    TDataGrid* mainGrid = nullptr;
    QCheckBox* dateRange = nullptr;
    std::unique_ptr<TfrmCreateQuendle> guestForm;
    std::unique_ptr<TfrmQuendleQuickSearch> quickSearch;
    std::unique_ptr<TfrmGuestHistory> guestHistory;
    std::unique_ptr<TfrmResSummary> resSummary;
    std::unique_ptr<TfrmNewReservation> resvForm;
    std::unique_ptr<TfrmQuote> quoteForm;
    std::unique_ptr<TfrmCreateBill> invoice;
    std::unique_ptr<TfrmQuendleRoomAlloc> allocForm;
    // Number of the last reservation made for a room allocation. typeRoomAllocation raises it
    // before use and takes both the reservation's number and its nights from it.
    int allocRun = 0;
    std::unique_ptr<TfrmAvailability> availability;
    std::unique_ptr<TfrmAcct> acct;
    std::unique_ptr<TfrmFreePos> freePos;
    // Takes the PDF files and workbooks the runs write. QTemporaryDir removes the folder with its
    // content when this object goes.
    QTemporaryDir exportFolder;
    // Gives each export run a file name of its own, so a workbook is written new and not over the
    // one before.
    int exportRun = 0;

    // The records the operations work on, read from the database before the runs.
    QString guestNo, resvNo, surnamePrefix, firstNamePrefix, cityPrefix, companyPrefix, billNo, billResvNo, billStatus,
        payResvNo, quoteId, quoteSurnamePrefix, guestTypeId, sourceId, typeId, cashId;
    QDate quoteValidity;
    // Both stay 0 when the database has no paid reservation lines with a period.
    int acctMonth = 0, acctYear = 0; // the period with the most paid reservation lines
    QDate today;
    QDate busyDay; // the day with the most payments among those with charges

    TADOConnection& conn() { return mod->ADOConnection; }

    // First column of the first row, or an invalid QVariant when there is no row. The callers rely
    // on the conversions of that: an empty string, 0 or an invalid date.
    QVariant first(const QString& sql)
    {
        TADOQuery q(&conn());
        q.SetSQL(sql);
        q.Open();
        return q.RecordCount() ? q.Value(0, 0) : QVariant();
    }

    // Picks the guests, bills and days by fixed orderings, so the same data gives the same inputs
    // again. Run calls it after the old benchmark rows are deleted, so that none of them is
    // chosen; a desk's process calls it before typing its reservation.
    void readInputs()
    {
        today = QDate::currentDate();
        // The newest checked-in reservation of a guest without an alert flag. In SQL a NULL flag
        // does not satisfy "<> 'Y'" either, so a guest with no value there is passed over as well.
        resvNo = first("SELECT ResvNo FROM qn_RESERVA, qn_GUESTS WHERE GuestNo = ResvGuestNoFK AND ResvStatus = 'Checked-In' "
                       "AND GuestAlertFlag <> 'Y' ORDER BY ResvNo DESC LIMIT 1").toString();
        // A regular: the guest with the most bills.
        guestNo = first("SELECT BillGuestNoFK FROM qn_BILLHEADER, qn_GUESTS WHERE GuestNo = BillGuestNoFK AND GuestAlertFlag <> 'Y' "
                        "GROUP BY BillGuestNoFK ORDER BY COUNT(*) DESC, BillGuestNoFK LIMIT 1").toString();
        TADOQuery q(&conn());
        q.SetSQL("SELECT GuestSurname, GuestFirstName, GuestCity FROM qn_GUESTS WHERE GuestNo = :PNo");
        q.Parameters.ParamByName("PNo").Value = guestNo;
        q.Open();
        // The typed text of a search is the start of a real name, so the search has at least this
        // guest to find. A name shorter than three letters is used whole.
        surnamePrefix = q.FieldByName("GuestSurname").AsString().left(3);
        firstNamePrefix = q.FieldByName("GuestFirstName").AsString().left(3);
        cityPrefix = q.FieldByName("GuestCity").AsString().left(3);
        q.Close();
        companyPrefix = first("SELECT GuestCo FROM qn_GUESTS WHERE GuestCo <> '' ORDER BY GuestNo LIMIT 1").toString().left(4);
        // This and the next two queries share their filter and order, so number, reservation and
        // status come from the same bill. Change them together, or the invoice would be opened
        // with values of different bills.
        billNo = first("SELECT BillNo FROM qn_BILLHEADER WHERE BillType = 'RSV' ORDER BY BillNo DESC LIMIT 1").toString();
        billResvNo = first("SELECT BillResvNoFK FROM qn_BILLHEADER WHERE BillType = 'RSV' ORDER BY BillNo DESC LIMIT 1").toString();
        billStatus = first("SELECT BillStatus FROM qn_BILLHEADER WHERE BillType = 'RSV' ORDER BY BillNo DESC LIMIT 1").toString();
        payResvNo = first("SELECT PayResvNoFK FROM qn_PAYMENT WHERE PayResvNoFK <> '' ORDER BY PayNo DESC LIMIT 1").toString();
        quoteId = first("SELECT QuoteId FROM QN_QUOTES ORDER BY QuoteId DESC LIMIT 1").toString();
        quoteSurnamePrefix = first("SELECT QuoteSurname FROM QN_QUOTES ORDER BY QuoteId DESC LIMIT 1").toString().left(3);
        quoteValidity = first("SELECT QuoteValidity FROM QN_QUOTES ORDER BY QuoteId DESC LIMIT 1").toDateTime().date();
        guestTypeId = first("SELECT GuestTypeID FROM qn_GuestType ORDER BY GuestTypeDesc LIMIT 1").toString();
        sourceId = first("SELECT ResSourceID FROM qn_ResSource ORDER BY ResSourceDesc LIMIT 1").toString();
        typeId = first("SELECT ResTypeID FROM qn_ResType ORDER BY ResTypeDesc LIMIT 1").toString();
        cashId = first("SELECT PayMethodID FROM qn_PAYMETHOD WHERE PayMethodDesc = 'Cash'").toString();
        // A run again on the same database books after the reservations of the runs before.
        allocRun = first("SELECT MAX(ResvNo) FROM qn_RESERVA WHERE ResvNo LIKE 'BA%'").toString().mid(2).toInt();
        // A day of deposits alone is no busy desk: the day also had charges posted.
        const QVariant busy = first("SELECT PayShiftDate FROM qn_PAYMENT P WHERE PayShiftDate IS NOT NULL AND EXISTS "
                                    "(SELECT 1 FROM QN_BILLLINES L WHERE L.BillLineShiftDate = P.PayShiftDate) GROUP BY PayShiftDate "
                                    "ORDER BY COUNT(*) DESC, PayShiftDate DESC LIMIT 1");
        // A backend may hand the day over as a date or as text. If it does not convert, the first
        // ten characters are read as an ISO date: "2024-06-30 00:00:00" becomes 30 June 2024.
        busyDay = busy.toDateTime().isValid() ? busy.toDateTime().date() : QDate::fromString(busy.toString().left(10), Qt::ISODate);
        if (!busyDay.isValid())
            busyDay = today;
        // The period with the most lines gives the export its largest month. On equal counts the
        // lowest year text and then the lowest period text wins, so the choice does not change
        // between runs.
        q.SetSQL("SELECT BillLineAcctPeriodStr, BillLineAcctPeriodYearStr FROM QN_BILLLINES, qn_BILLHEADER WHERE BillNo = BillLineBillNo "
                 "AND BillType = 'RSV' AND BillStatus = 'Paid' GROUP BY BillLineAcctPeriodStr, BillLineAcctPeriodYearStr "
                 "ORDER BY COUNT(*) DESC, BillLineAcctPeriodYearStr, BillLineAcctPeriodStr LIMIT 1");
        q.Open();
        if (q.RecordCount() > 0) {
            acctMonth = q.FieldByName("BillLineAcctPeriodStr").AsString().toInt();
            acctYear = q.FieldByName("BillLineAcctPeriodYearStr").AsString().toInt();
        }
        q.Close();
        // These two are needed by several operations, so the run stops here. The other inputs may
        // stay empty when the database has no such record.
        if (resvNo.isEmpty() || guestNo.isEmpty())
            throw EDatabaseError(QStringLiteral("The database holds no checked-in reservation or no billed guest: fill it with --generate first."));
    }

    // Returns the number of rows the statement touched, which the remove functions add up into the
    // rows a write left behind.
    int exec(const QString& sql)
    {
        TADOQuery q(&conn());
        q.SetSQL(sql);
        q.ExecSQL();
        return q.RowsAffected();
    }

    // The rows the saves write carry marks of their own: the guest "Benchmark Guest", the
    // reservation commented "benchmark", the room allocations' reservations numbered "BA", and
    // the audit rows of the benchmark's logon (the generated ones are the front desk's).
    int removeSavedGuests()
    {
        // Finds the rows by the names typeNewGuest types, so the two must be changed together. The
        // result counts guest rows and audit rows together.
        return exec(QStringLiteral("DELETE FROM qn_GUESTS WHERE GuestFirstName = 'Benchmark' AND GuestSurname = 'Guest'"))
               + removeAuditRows();
    }
    int removeSavedReservations()
    {
        // The allocations go first: they are found through their reservations, and once those were
        // deleted the subquery would find nothing and leave the allocations behind.
        exec(QStringLiteral("DELETE FROM QN_ROOMALLOC WHERE AllocResvNo IN (SELECT ResvNo FROM qn_RESERVA WHERE ResvComments = 'benchmark')"));
        return exec(QStringLiteral("DELETE FROM qn_RESERVA WHERE ResvComments = 'benchmark'")) + removeAuditRows();
    }
    // The allocations go and their reservations lose the period the first room gave them, so the
    // next run (ours or the floor's) books the same nights into a free room again.
    int removeAllocations()
    {
        // The count is taken before the reservations are updated, since that update clears fields
        // and removes no row; the result is allocations plus audit rows.
        const int rows = exec(QStringLiteral("DELETE FROM QN_ROOMALLOC WHERE AllocResvNo LIKE 'BA%'"));
        exec(QStringLiteral("UPDATE qn_RESERVA SET ResvDateArrive = NULL, ResvDateDepart = NULL, ResvTotalNights = NULL "
                            "WHERE ResvNo LIKE 'BA%'"));
        return rows + removeAuditRows();
    }
    // Matches the LogonId the constructor sets. It takes all audit rows of that logon, whichever
    // operation wrote them.
    int removeAuditRows() { return exec(QStringLiteral("DELETE FROM QN_SHIFTAUDIT WHERE AudLogonId = 'benchmark'")); }

    // Everything the timed writes left, also by a run broken off (or by an older benchmark), so
    // every run measures the same hotel; the counters go back to where the run found them.
    QVector<std::pair<QString, QVariant>> counters;
    bool addedVoucher = false;
    void removeWhatTheRunsWrote()
    {
        // The deletes and the counters' return are committed together, so the numbers do not go
        // back while rows that carry them are still there.
        TTransaction unit(conn());
        removeSavedGuests();
        removeSavedReservations();
        removeAllocations();
        // Between runs removeAllocations keeps these reservations because the replay books into
        // them again. They are deleted only in this clean-up.
        exec(QStringLiteral("DELETE FROM qn_RESERVA WHERE ResvNo LIKE 'BA%'"));
        exec(QStringLiteral("DELETE FROM QN_BILLLINES WHERE BillLineBillNo = '%1'").arg(QLatin1String(kBulkBillNo)));
        if (addedVoucher)
            exec(QStringLiteral("DELETE FROM qn_PAYMETHOD WHERE PayMethodDesc = 'Voucher'"));
        addedVoucher = false;
        TADOQuery q(&conn());
        q.SetSQL(QStringLiteral("UPDATE qn_Sequence SET SeqLast = :PLast WHERE SeqNoID = :PId"));
        // Empty in the first call of a Run, which comes before readCounters, so that call deletes
        // rows and leaves the counters as they are.
        for (const auto& [id, last] : counters) {
            q.Parameters.ParamByName(QStringLiteral("PLast")).Value = last;
            q.Parameters.ParamByName(QStringLiteral("PId")).Value = id;
            q.ExecSQL();
        }
        unit.Commit();
        // Closed so that it does not go on holding the payment method just deleted; the next open
        // reads the table again.
        mod->ADOPayMDataSet.Close();
    }
    // Must follow the clean-up and come before the first timed write, because the values read here
    // are the ones removeWhatTheRunsWrote puts back. The list is emptied first, so a second Run
    // does not restore the values of the first.
    void readCounters()
    {
        counters.clear();
        TADOQuery q(&conn());
        q.SetSQL(QStringLiteral("SELECT SeqNoID, SeqLast FROM qn_Sequence ORDER BY SeqNoID"));
        q.Open();
        for (; !q.Eof(); q.Next())
            counters.push_back({q.FieldByName(QStringLiteral("SeqNoID")).AsString(), q.FieldByName(QStringLiteral("SeqLast")).Value});
    }

    // What the search panel leaves for an option: a value by its parameter, dates by what it asks.
    QString valueFor(const QString& view, const QString& param) const
    {
        // Compared in lower case, so the spelling in a view's definition does not matter. The
        // result depends on the view as well: surname and payment status stand for different data
        // in different lists.
        const QString p = param.toLower();
        if (p == "presvno")
            return resvNo;
        // Quotations carry a surname of their own, so their list is searched by the latest
        // quotation's name and not by the billed guest's, which might match no quotation.
        if (p == "psurname" || p == "pguestsurname")
            return view == QLatin1String("Manage Quotations") ? quoteSurnamePrefix : surnamePrefix;
        if (p == "pguestcity")
            return cityPrefix;
        if (p == "pguestco")
            return companyPrefix;
        if (p == "pguestno")
            return guestNo;
        if (p == "pguesttypeid")
            return guestTypeId;
        if (p == "presvsource")
            return sourceId;
        if (p == "presvtype")
            return typeId;
        if (p == "presvstatus")
            return StatusCheckedIn;
        if (p == "pbillno")
            return billNo;
        if (p == "pbillstatus")
            return QStringLiteral("Open");
        if (p == "pbillresvno")
            return billResvNo;
        if (p == "ppaypayername")
            return firstNamePrefix;
        if (p == "ppaymethod")
            return cashId;
        if (p == "ppaystatus")
            return view == QLatin1String("Sundry Payments") ? QStringLiteral("Allocated") : QStringLiteral("Unallocated");
        if (p == "pquoteid")
            return quoteId;
        if (p == "pquotestatus")
            return QStringLiteral("Open");
        return surnamePrefix; // an option added later: a typed text
    }

    // Leaves the globals and the date-range box as the search panel would before a list or search
    // is run. It is called from Prepare, so none of this is timed or recorded.
    void prepareSearch(const TExplorerView& v, const TExplorerQuery& q)
    {
        CurrentView = v.Caption;
        // Emptied first, so an option without a value parameter does not inherit the text of the
        // operation before it.
        SearchValue.clear();
        SearchFromDate = today;
        SearchToDate = today;
        for (const TExplorerParam& p : q.Params) {
            // If a query had several value parameters, the last would win, since there is one
            // search field for all of them.
            if (p.Source == TBindSource::SearchValue || p.Source == TBindSource::SearchPrefix)
                SearchValue = valueFor(v.Caption, p.Name);
            // The validity date is taken from the latest quotation, so that the search has a
            // match; other dates start from today.
            if (p.Source == TBindSource::SearchFrom)
                SearchFromDate = p.Name.compare(QLatin1String("PValidDate"), Qt::CaseInsensitive) == 0 ? quoteValidity : today;
        }
        // A date-range option is asked for the last thirty days.
        dateRange->setChecked(!q.RangeColumn.isEmpty());
        // Comes after the loop and so replaces a start date set there. The end stays today.
        if (!q.RangeColumn.isEmpty())
            SearchFromDate = today.addDays(-30);
    }

    template <class T>
    T* control(QWidget* form, const char* name)
    {
        // Looks the control up by its object name and throws if it is missing or of another type,
        // so callers can use the result without a test. Thrown inside an operation, the error
        // becomes that row's problem in measure.
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            throw EDatabaseError(QStringLiteral("The form %1 has no control %2.").arg(form->objectName(), QLatin1String(name)));
        return c;
    }
    void pickFirst(QWidget* form, const char* box)
    {
        // QComboBox sends activated when a user picks an entry, not when the index is set by code,
        // so the signal is sent by hand to run the form's handlers. An empty box gets index -1.
        auto* combo = control<QComboBox>(form, box);
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        emit combo->activated(combo->currentIndex());
    }

    // Fills the guest form as a clerk would, before the insert is timed. The first name
    // "Benchmark" and surname "Guest" are the mark by which removeSavedGuests finds the row.
    void typeNewGuest()
    {
        GuestFormMode = QStringLiteral("New");
        // The form is shown before anything is typed, so what it fills in on showing cannot
        // replace the typed values.
        guestForm->FormShow();
        const std::pair<const char*, const char*> fields[] = {
            {"edtGuestName", "Benchmark"}, {"edtGuestSurname", "Guest"}, {"edtGuestAdd1", "1 Long Street"},
            {"edtGuestCity", "Cape Town"}, {"edtPostCode", "8001"},      {"edtGuestUserId", "FD01"}};
        for (const auto& [name, text] : fields)
            control<QLineEdit>(guestForm.get(), name)->setText(QString::fromLatin1(text));
        for (const char* box : {"cboGuestTitle", "cboGuestNation", "cboGuestType"})
            pickFirst(guestForm.get(), box);
    }

    // Prepares a reservation for the regular guest. The comment "benchmark" is the mark
    // removeSavedReservations deletes by and measureDesks counts by. A desk calls this once and
    // then saves the same fields over and over.
    void typeNewReservation()
    {
        ResvFormMode = QStringLiteral("New");
        resvForm->FormShow();
        BindResvLookups();
        control<QLineEdit>(resvForm.get(), "edtResvUserId")->setText("FD01");
        control<QLineEdit>(resvForm.get(), "edtGuestNumber")->setText(guestNo);
        control<QLineEdit>(resvForm.get(), "edtComments")->setText("benchmark");
        for (const char* box : {"cboResType", "cboResSource", "cboResSeason", "cboServType"})
            pickFirst(resvForm.get(), box);
        // What the save button leaves in the reservation buffer before the insert.
        resvForm->SetCommissionCode();
        resvForm->SaveReservationFields();
        AuditShiftUserId = QStringLiteral("FD01");
        ResvRecTaxInd = QStringLiteral("Y");
        ResvRecTaxPerc = 15;
        ResvRecTaxKeyId = QStringLiteral("VAT");
    }

    // Builds the table of operations once per Run. The functions stored in it run after this
    // method has returned, so they hold this, copies or shared pointers, and no reference to a
    // plain local variable. bulkLines must be set before the call, since it goes into an
    // operation's name.
    QVector<TOperation> operations()
    {
        QVector<TOperation> ops;
        TADODataSet& grid = mod->ADOTLMainGridDataSet;
        // What the main grid holds once the list is shown, and the "N Record(s) found" it reports.
        const std::function<int()> shown = [this] { return mainGrid->model()->rowCount(); };
        const std::function<int()> found = [&grid] { return grid.RecordCount(); };
        for (const TExplorerView& v : ExplorerViews()) {
            const QString caption = v.Caption;
            // Prepare keeps a reference to the view itself, so the list ExplorerViews returns has
            // to live as long as the operations.
            ops << TOperation{caption + QStringLiteral(" / list"), QStringLiteral("list"),
                              [this, &v] { prepareSearch(v, v.List); }, [caption] { RunExplorerList(caption); },
                              shown, found, {}, {}, {}};
            for (const TExplorerQuery& q : v.Searches) {
                const QString option = q.Option;
                // Looked up here, outside the timing, while summing the footers is timed with the
                // search below, since both stand before the clerk can read the list.
                const QStringList footers = ExplorerFootersOf(v, q);
                ops << TOperation{caption + QStringLiteral(" / ") + option, QStringLiteral("search"),
                                  [this, &v, &q] { prepareSearch(v, q); },
                                  [caption, option, footers] {
                                      RunExplorerSearch(caption, option);
                                      if (!footers.isEmpty())
                                          SumMainGridFooters(footers);
                                  },
                                  shown, found, {}, {}, {}};
            }
        }
        // Ctrl+End in the longest list: its last row shown, read by its last block alone (the rows
        // are those the key read; the first block is the list's own row).
        for (const TExplorerView& v : ExplorerViews()) {
            if (v.Caption != NavManageGuests)
                continue;
            const QString caption = v.Caption;
            ops << TOperation{caption + QStringLiteral(" / the last row (Ctrl+End)"), QStringLiteral("list"),
                              [this, &v, caption] {
                                  // The list is run and painted as part of the untimed
                                  // preparation, so the timed part is the jump to the last row and
                                  // the painting after it.
                                  prepareSearch(v, v.List);
                                  RunExplorerList(caption);
                                  mainGrid->grab();
                              },
                              [this] {
                                  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                                  // sendEvent handles the key before it returns, so reading the
                                  // last block falls inside the measured time; a posted event
                                  // would wait for the event loop.
                                  QApplication::sendEvent(mainGrid, &end);
                              },
                              [&grid] { return std::max(0, grid.RowsRead() - kListBlockRows); }, found, {}, {}, {}};
        }
        TADODataSet& quick = mod->ADOQuickSearchDataSet;
        auto* quickGrid = control<TDataGrid>(quickSearch.get(), "grdQuickSearch");
        ops << TOperation{"Guest quick search / default list", "quick search", [] {}, [] { LoadDefaultGuestList(); },
                          [&quick] { return quick.LoadedCount(); },
                          [&quick] { return quick.RecordCount(); }, {}, {}, {}, {}, quickGrid};
        ops << TOperation{"Guest quick search / surname", "quick search", [this] { SearchValue = surnamePrefix; },
                          [] { QuickSearchGuestsBySurname(); }, [&quick] { return quick.LoadedCount(); },
                          [&quick] { return quick.RecordCount(); }, {}, {}, {}, {}, quickGrid};
        ops << TOperation{"Guest form / open a guest", "form",
                          [this] {
                              // FormShow takes its mode and record from these globals. They are
                              // set again before each run because other operations leave their own
                              // values in them.
                              GuestFormMode = QStringLiteral("Change");
                              SelectedGuestNo = guestNo;
                          },
                          [this] { guestForm->FormShow(); },
                          [this] {
                              // The rows loaded into the three history lists, plus one for the
                              // guest.
                              return mod->ADOGuestHistoryDataSet.LoadedCount() + mod->ADOGuestConsumptionDataSet.LoadedCount()
                                     + mod->ADOGuestPrefRoomDataSet.LoadedCount() + 1;
                          },
                          {}, {}, {}, {}, {}, guestForm.get()};
        ops << TOperation{"Reservation editor / open a reservation", "form",
                          [this] {
                              ResvFormMode = QStringLiteral("Change");
                              SelectedResvNo = resvNo;
                          },
                          [this] { resvForm->FormShow(); }, [] { return 1; }, {}, {}, {}, {}, {}, resvForm.get()};
        ops << TOperation{"Quotation editor / open a quotation", "form",
                          [this] {
                              QuoteFormMode = QStringLiteral("ViewQuote");
                              SelectedQuoteId = quoteId;
                          },
                          [this] { quoteForm->FormShow(); },
                          [this] { return mod->ADOQuoteLinesDataSet.LoadedCount() + 1; }, {}, {}, {}, {}, {}, quoteForm.get()};
        // The invoice of the latest reservation bill, as Change and CheckOut opens it.
        ops << TOperation{"Invoice / open a bill", "form",
                          [this] {
                              CurrentView = NavChangeAndCheckOut;
                              SelectedBillNo = billNo;
                              SelectedBillStatus = billStatus;
                              SelectedResvNo = billResvNo;
                          },
                          [this] { invoice->FormShow(); },
                          [this] { return control<TDataGrid>(invoice.get(), "grdBillLines")->RowCount() + 1; }, {}, {}, {}, {}, {}, invoice.get()};
        ops << TOperation{"Availability / open on today", "screen", [] {},
                          [this] {
                              // The kind "screen" is not painted by measureInto, so the drawing is
                              // done here within the timed function. grab() draws into a pixmap,
                              // so no window has to be on the screen.
                              availability->FormShow();
                              availability->findChild<QTableView*>(QStringLiteral("grdAvailGrid"))->grab(); // counts once painted
                          },
                          [this] { return availability->Model()->rowCount() + availability->findChild<TDataGrid*>(QStringLiteral("grdInHouse"))->RowCount(); },
                          {}, {}, {}, {}};
        // The shift reports as printed: statements, rows and pages drawn, for the busiest day of
        // payments, the night after it over midnight and the month up to it.
        const struct {
            const QString* Report;
            // Null for a report without a window: fromLatin1 makes an empty text of it, the name
            // then gets no ending and chooseShift falls back to the whole busy day.
            const char* Window;
        } reports[] = {{&ShiftCashSummary, "busy day"},        {&ShiftCashSummary, "busy night over midnight"},
                       {&ShiftCashSummary, "month"},           {&ShiftPaymentReversals, "busy day"},
                       {&ShiftPaymentReversals, "month"},      {&ShiftReversedCharges, "busy day"},
                       {&ShiftReversedCharges, "month"},       {&ShiftGuestsInHouse, nullptr},
                       {&ShiftDetailCharges, "busy day"},      {&ShiftDetailCharges, "busy night over midnight"},
                       {&ShiftDetailCharges, "month"},         {&ShiftReservationForecast, nullptr}};
        for (const auto& r : reports) {
            // Copied out of the table because the table is gone when the stored functions run.
            const QString report = *r.Report;
            const QString window = QString::fromLatin1(r.Window);
            ops << TOperation{QStringLiteral("Shift report / ") + report + (window.isEmpty() ? QString() : QStringLiteral(", ") + window),
                              QStringLiteral("report"), [this, report, window] { chooseShift(report, window); },
                              [] {
                                  TCanvas canvas(QSizeF(kShiftReportPaperWidth, kShiftReportPaperHeight));
                                  DrawShiftReport(canvas);
                              },
                              [] { return ShiftReportCount; }, {}, {}, {}, {}};
        }
        // What the clerk waits for after choosing the output: the document drawn and written to a
        // PDF file, or drawn and its preview's first page shown.
        auto printed = [this, &ops](const QString& name, const std::function<void()>& setUp, QSizeF paper,
                                    const std::function<void(TCanvas&)>& draw) {
            // Shared by the timed functions and the row counts of both operations made here. Each
            // timed run writes it before its count is read: the PDF operation with the pages of
            // the document, the preview with the pages drawn so far.
            auto pages = std::make_shared<int>(0);
            ops << TOperation{name + QStringLiteral(", to PDF"), QStringLiteral("pdf"), setUp,
                              [this, paper, draw, pages] {
                                  // The canvas is built inside the timed part, so each run draws
                                  // from nothing. The PDF keeps one file name and is written over
                                  // by the next run.
                                  TCanvas canvas(paper);
                                  draw(canvas);
                                  const QString path = exportFolder.filePath(QStringLiteral("print.pdf"));
                                  if (!SaveCanvasPdf(canvas, path))
                                      throw EDatabaseError(QStringLiteral("The PDF file could not be written."));
                                  *pages = canvas.PageCount();
                              },
                              [pages] { return *pages; }, {}, {}, {}, {}};
            ops << TOperation{name + QStringLiteral(", preview's first page"), QStringLiteral("preview"), setUp,
                              [paper, draw, pages] {
                                  // Canvas, document and dialog are locals of the timed function,
                                  // so building and destroying them is part of the measured time.
                                  TCanvas canvas(paper);
                                  draw(canvas);
                                  TCanvasDocument document(canvas);
                                  TPreviewDialog preview(document, nullptr, QStringLiteral("dlgReportPreview"),
                                                         QStringLiteral("Report Preview"), 0.8, CanvasPageSize(canvas));
                                  preview.show();
                                  preview.grab(); // counts once the first page is painted
                                  *pages = int(preview.Pages()->DrawnPages().size());
                              },
                              [pages] { return *pages; }, {}, {}, {}, {}};
        };
        const QSizeF shiftPaper(kShiftReportPaperWidth, kShiftReportPaperHeight), landscapeA4(11.69, 8.27);
        for (const auto& r : reports) {
            const QString report = *r.Report;
            const QString window = QString::fromLatin1(r.Window);
            // The longest window of each report.
            if (!window.isEmpty() && window != QLatin1String("month"))
                continue;
            printed(QStringLiteral("Shift report / ") + report + (window.isEmpty() ? QString() : QStringLiteral(", ") + window),
                    [this, report, window] { chooseShift(report, window); }, shiftPaper,
                    [](TCanvas& c) { DrawShiftReport(c); });
        }
        // A month long past: its refunds' audit rows lie among a year of later ones.
        printed(QStringLiteral("Shift report / Payment Reversals, month a year back"),
                [this] { chooseShift(ShiftPaymentReversals, QStringLiteral("month a year back")); }, shiftPaper,
                [](TCanvas& c) { DrawShiftReport(c); });
        printed(QStringLiteral("Quotation print"),
                [this] {
                    QuoteFormMode = QStringLiteral("ViewQuote");
                    SelectedQuoteId = quoteId;
                    quoteForm->FormShow();
                },
                // The read before the output choice and the drawing after it, one wait together.
                landscapeA4, [](TCanvas& c) {
                    LoadQuotation();
                    DrawQuotation(c);
                });
        // The form reads its data while it is being prepared; the timed part draws from the model
        // already filled.
        printed(QStringLiteral("Availability calendar print"), [this] { availability->FormShow(); }, landscapeA4,
                [this](TCanvas& c) { DrawAvailabilityCalendar(c, *availability->Model()); });
        printed(QStringLiteral("Room brochure print"), [] {}, QSizeF(8.27, 11.69), [](TCanvas& c) {
            LoadBrochure();
            DrawBrochure(c);
        });
        // Prepare puts the next file name here and the timed function reads it. It is shared
        // because both functions are copied with the operation and must see the same text.
        auto exportPath = std::make_shared<QString>();
        ops << TOperation{"Accounting export / a month's paid sales to a workbook", "export",
                          [this, exportPath] {
                              *exportPath = exportFolder.filePath(QStringLiteral("run-%1.xlsx").arg(++exportRun));
                          },
                          [this, exportPath] {
                              TDataGrid* grid = control<TDataGrid>(acct.get(), "grdAcctSales");
                              // A refused read or write is thrown as an error, so a short time for
                              // an export that did not happen is not taken as a result.
                              if (!FetchAcctSales(TAcctKind::Debtor, acctMonth, acctYear, grid))
                                  throw EDatabaseError(QStringLiteral("The month's sales could not be read."));
                              CalcAcctSalesFooter(grid);
                              QString error;
                              if (!WriteWorkbook(AcctExportSheet(*grid), *exportPath, &error))
                                  throw EDatabaseError(error);
                          },
                          [this] { return control<TDataGrid>(acct.get(), "grdAcctSales")->RowCount(); }, {}, {}, {}, {}};
        // The counter, prefix and drawn number let the replay write a guest under the next number.
        // Remove runs before and after each replay, so ours and the floor both insert where no
        // benchmark guest is left.
        ops << TOperation{"Save / new guest", "save", [this] { typeNewGuest(); }, [] { InsertGuest(); },
                          [] { return GuestSaveOk ? 2 : 0; }, {}, kCounterGuest, PrefixGuestNo, [] { return SelectedGuestNo; },
                          [this] { return removeSavedGuests(); }};
        ops << TOperation{"Save / new reservation", "save", [this] { typeNewReservation(); }, [] { InsertReservation(); },
                          [] { return ResvInsertedOk ? 2 : 0; }, {}, kCounterReservation, PrefixResvNo,
                          [] { return SelectedResvNo; }, [this] { return removeSavedReservations(); }};
        ops << TOperation{"Room allocation / calendar of every room, 366 nights", "calendar",
                          [this] {
                              // The form reads the reservation from the reservation editor's
                              // number field, so that field is filled although the editor itself
                              // is not shown here.
                              RoomAllocMode = QStringLiteral("AddRoom");
                              resvForm->findChild<QLineEdit*>(QStringLiteral("edtResNo"))->setText(resvNo);
                          },
                          [this] { allocForm->FormShow(); },
                          [this] { return allocForm->Calendar.rowCount() * allocForm->Calendar.DayColumns(); }, {}, {}, {}, {}, {},
                          allocForm.get()};
        // Has no counter: the reservation number is made in Prepare. The replay books the recorded
        // nights for the recorded reservation again, which works because removeAllocations has
        // freed the room and cleared the period just before.
        ops << TOperation{"Save / room allocation with its clash check", "save", [this] { typeRoomAllocation(); },
                          [] { InsertRoomAlloc(); }, [] { return RoomAllocatedOk ? 3 : 0; }, {}, {}, {}, {},
                          [this] { return removeAllocations(); }};
        ops << TOperation{"In-use check / payment method in use", "check", [] { PayMethodSelDesc = QStringLiteral("Cash"); },
                          [] { CheckPayMethodInUse(); }, [] { return PayMethodInUse ? 1 : 0; }, {}, {}, {}, {}};
        // Run has made sure that this method exists. As nothing uses it, the check cannot stop at
        // a first match, and the row count is expected to be 0.
        ops << TOperation{"In-use check / payment method not in use", "check",
                          [] { PayMethodSelDesc = QStringLiteral("Voucher"); }, [] { CheckPayMethodInUse(); },
                          [] { return PayMethodInUse ? 1 : 0; }, {}, {}, {}, {}};
        // The online-booking viewer's pick: is the booking already a reservation's?
        ops << TOperation{"Online booking / already processed", "check", [] { OnlineBookingRef = 1; },
                          [] { FetchReservationByOnlineRef(); }, [this] { return mod->ResvQuery.RecordCount(); }, {}, {}, {}};
        ops << TOperation{"Online booking / new", "check", [] { OnlineBookingRef = 2000000000; },
                          [] { FetchReservationByOnlineRef(); }, [this] { return mod->ResvQuery.RecordCount(); }, {}, {}, {}};
        auto drawn = std::make_shared<QString>();
        // Has no Remove: the numbers drawn by ours and by the floor move the counter on, and
        // removeWhatTheRunsWrote sets it back at the end. The kind "number" has no time limit in
        // MissedTargets.
        ops << TOperation{"Document number / draw", "number", [] {},
                          [this, drawn] {
                              RunWriteUnit(mod->SeqNoQuery, QStringLiteral("Document number: "), [drawn](TCustomADODataSet& q) {
                                  *drawn = TakeDocumentNumber(q, kCounterBill, PrefixBillNo);
                                  return TUnitReport{};
                              });
                          },
                          [drawn] { return drawn->isEmpty() ? 0 : 1; }, {}, kCounterBill, PrefixBillNo, [drawn] { return *drawn; }};
        // The keys are made in Prepare, so creating them is not timed. The replay uses the
        // recorded keys unchanged, which is possible because the lines of ours are deleted before
        // it.
        auto keys = std::make_shared<QStringList>();
        ops << TOperation{QStringLiteral("Bulk insert / %1 bill lines in one unit").arg(bulkLines), "bulk",
                          [this, keys] {
                              keys->clear();
                              for (int i = 0; i < bulkLines; ++i)
                                  *keys << freshGuid();
                          },
                          [this, keys] { insertBulkLines(*keys); },
                          [this] { return first(QStringLiteral("SELECT COUNT(*) FROM QN_BILLLINES WHERE BillLineBillNo = '%1'")
                                                    .arg(QLatin1String(kBulkBillNo))).toInt(); },
                          {}, {}, {}, {},
                          [this] {
                              // The number of deleted rows is what measureInto reports for the
                              // floor, so it shows whether the replay wrote as many lines as ours.
                              TADOQuery q(&conn());
                              q.SetSQL(QStringLiteral("DELETE FROM QN_BILLLINES WHERE BillLineBillNo = :PBillNo"));
                              q.Parameters.ParamByName("PBillNo").Value = QString::fromLatin1(kBulkBillNo);
                              q.ExecSQL();
                              return q.RowsAffected();
                          }};
        // The point-of-sale staging viewer: today's rows (the day it opens on) and every row waiting.
        TDataGrid* posGrid = control<TDataGrid>(freePos.get(), "grdFreePos");
        auto* posDay = control<QCalendarWidget>(freePos.get(), "dteFPDate");
        // Before the first list is run the grid may have no model yet, which counts as 0 rows.
        const std::function<int()> posShown = [posGrid] { return posGrid->model() ? posGrid->model()->rowCount() : 0; };
        const std::function<int()> posFound = [this] { return mod->ADOFreePosDataSet.RecordCount(); };
        // The handler is called directly because QCalendarWidget sends no signal when the day is
        // already the selected one, as it is from the second run on.
        ops << TOperation{"Point-of-sale staging / the day's rows", "list",
                          [this, posDay] { posDay->setSelectedDate(today); }, [this] { freePos->dteFPDateSelectDate(); },
                          posShown, posFound, {}, {}, {}, {}, posGrid};
        ops << TOperation{"Point-of-sale staging / rows waiting", "list", [] {},
                          [this] { freePos->btnFreePosShowNewClick(); }, posShown, posFound, {}, {}, {}, {}, posGrid};
        return ops;
    }

    // The shift window of a benchmark row: the whole busy day, its night from 18:00 to 06:00 the
    // next morning, or the thirty days up to it (a window no shift has, the statements' worst), or
    // those thirty days a year earlier.
    void chooseShift(const QString& report, const QString& window)
    {
        // Turns a window's text into the shift globals the reports read. With 30 June as the busy
        // day, "month" is 1 June to 30 June, "month a year back" the same days a year earlier, and
        // the night runs from 30 June 18:00 to 1 July 06:00.
        ShiftReportName = report;
        const QDate last = window.endsWith(QLatin1String("a year back")) ? busyDay.addYears(-1) : busyDay;
        ShiftStartDate = window.startsWith(QLatin1String("month")) ? last.addDays(-29) : last;
        ShiftEndDate = window.contains(QLatin1String("midnight")) ? last.addDays(1) : last;
        // True just for windows whose dates are one day apart: the night has 1, a whole day 0 and
        // a month 29. The times below follow from it, so the dates must be set first.
        ShiftOverMidnight = ShiftStartDate.daysTo(ShiftEndDate) == 1;
        ShiftStartTime = ShiftOverMidnight ? QStringLiteral("18:00") : QStringLiteral("00:00");
        ShiftEndTime = ShiftOverMidnight ? QStringLiteral("06:00") : QStringLiteral("24:00");
    }

    // The lines of a bill no other row names, so they are removed again by its number alone.
    static constexpr const char* kBulkBillNo = "BULKBENCH";
    // Set by Run to at least 1 before operations() is called; until then it is 0.
    int bulkLines = 0;

    // Writes one line per key in a single transaction, changing the parameters of one statement.
    // The recorded trace therefore holds the same text again and again, which lets the replay
    // prepare it once.
    void insertBulkLines(const QStringList& keys)
    {
        const QDateTime posted(today, QTime(10, 30));
        TTransaction unit(conn());
        TADOQuery q(&conn());
        q.SetSQL(QStringLiteral("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServDesc, BillLineDate, "
                                "BillLineServPrice, BillLineQty, BillLineAmount, BillLineDC, BillLineTotalAmount, "
                                "BillLineShiftUser) VALUES (:PId, :PBillNo, :PDesc, :PDate, :PPrice, :PQty, :PAmount, "
                                "'D', :PTotal, :PUser)"));
        TParameters& p = q.Parameters;
        for (int i = 0; i < keys.size(); ++i) {
            const double price = 10 + i % 90;
            const int qty = 1 + i % 3;
            p.ParamByName("PId").Value = keys[i];
            p.ParamByName("PBillNo").Value = QString::fromLatin1(kBulkBillNo);
            p.ParamByName("PDesc").Value = QStringLiteral("Minibar");
            p.ParamByName("PDate").Value = posted;
            p.ParamByName("PPrice").Value = price;
            p.ParamByName("PQty").Value = qty;
            p.ParamByName("PAmount").Value = price * qty;
            p.ParamByName("PTotal").Value = price * qty;
            p.ParamByName("PUser").Value = AuditShiftUserId;
            q.ExecSQL();
        }
        unit.Commit();
    }

    // A reservation of its own without rooms, and a room for nights nothing holds: each run a
    // little later, long after the generated years.
    void typeRoomAllocation()
    {
        // Raised before use and padded to six digits, so the first is BA000001. The prefix is what
        // the remove functions look for, and the padding makes the text order equal the number
        // order, which readInputs needs for its MAX.
        const QString no = QStringLiteral("BA%1").arg(++allocRun, 6, 10, QLatin1Char('0'));
        QSqlQuery q(conn().Database());
        q.prepare(QStringLiteral("INSERT INTO qn_RESERVA (ResvNo, ResvStatus) VALUES (?, 'Confirmed')"));
        q.bindValue(0, no);
        q.exec();
        // A stay takes two nights and the next one starts three days later, so the stays of
        // different runs never touch: run 1 is days 3 to 5 after the base date and run 2 days 6 to
        // 8. They can all use the same room.
        const QDate arrive = today.addYears(8).addDays(3 * allocRun);
        resvForm->findChild<QLineEdit*>(QStringLiteral("edtResNo"))->setText(no);
        resvForm->findChild<QComboBox*>(QStringLiteral("cboResStatus"))->setEditText(QStringLiteral("Confirmed"));
        allocForm->findChild<QLineEdit*>(QStringLiteral("edtRoomNo"))->setText(first("SELECT MIN(RoomNo) FROM QN_ROOMS").toString());
        allocForm->findChild<QLabel*>(QStringLiteral("lblRatesDesc"))->setText(QStringLiteral("STD"));
        allocForm->findChild<QLineEdit*>(QStringLiteral("edtAdult"))->setText(QStringLiteral("2"));
        allocForm->findChild<QLineEdit*>(QStringLiteral("edtChildren"))->setText(QStringLiteral("0"));
        allocForm->findChild<TMoneyEdit*>(QStringLiteral("edtAdultRate"))->SetValue(480);
        allocForm->findChild<QLineEdit*>(QStringLiteral("edtGuestName"))->setText(QStringLiteral("Bench Guest"));
        allocForm->findChild<QDateEdit*>(QStringLiteral("dteArrivalDate"))->setDate(arrive);
        allocForm->findChild<QDateEdit*>(QStringLiteral("dteDepartDate"))->setDate(arrive.addDays(2));
        AllocRecRateInd = QStringLiteral("RACK");
    }

    // The number the floor's replay draws next: the counter's value plus one, as the update makes it.
    QString nextNumber(const QString& counter, const QString& prefix)
    {
        QSqlQuery q(conn().Database());
        q.prepare(QStringLiteral("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = ?"));
        q.bindValue(0, counter);
        // Without the counter the replay would write a wrong number, so a failed read and a
        // missing row both end the operation.
        if (!q.exec() || !q.next())
            throw EDatabaseError(QStringLiteral("The counter %1 cannot be read.").arg(counter));
        const int last = q.value(0).toInt();
        // After 999999 the numbers start again at 1: a last value of 41 gives 42, and 999999 gives
        // 1.
        return FormatDocumentNumber(prefix, last + 1 >= 1000000 ? 1 : last + 1);
    }

    // Several desks, each a process of its own on its own connection, start saving together once
    // every one is ready: each is handed its "go", written through to its pipe, before any is
    // waited on, and each is read on its own while the others save. What counts is the time all
    // of them were saving: a run whose desks took turns is refused (kMinDeskOverlap). Their saves
    // are removed with the others' afterwards.
    TBenchResult measureDesks(const TBenchOptions& o)
    {
        TBenchResult r;
        r.Operation = DesksOperation(o.Desks);
        r.Kind = QStringLiteral("desks");
        r.Found = o.Desks;
        std::vector<std::unique_ptr<QProcess>> desks;
        QString problem;
        constexpr int kWriteMs = 10000;
        for (int i = 0; i < o.Desks; ++i) {
            auto& p = desks.emplace_back(std::make_unique<QProcess>());
            // Keeps error output out of the lines of the protocol; it is read separately when a
            // desk fails.
            p->setProcessChannelMode(QProcess::SeparateChannels);
            // start() does not wait, so the desks come up side by side and their start-up times do
            // not add up.
            p->start(o.DeskProgram, {QStringLiteral("--desk-probe"), QString::number(o.DeskSeconds)});
            p->write((pairs + QLatin1Char('\n')).toUtf8()); // the pairs may hold a password: never an argument
        }
        for (auto& p : desks)
            p->waitForBytesWritten(kWriteMs);
        for (auto& p : desks) {
            // Waits up to a minute at a time for a full line. After the first problem the other
            // desks are not waited on here, but they still get their "go" below, so they can run
            // to their end.
            while (problem.isEmpty() && !p->canReadLine())
                if (!p->waitForReadyRead(60000))
                    problem = QStringLiteral("a desk did not start: ") + QString::fromUtf8(p->readAllStandardError()).simplified().left(300);
            // A desk that fails before it is ready writes an "error" line in place of "ready",
            // which ends up here.
            if (problem.isEmpty() && p->readLine().trimmed() != "ready")
                problem = QStringLiteral("a desk could not type its reservation");
        }
        // A write only fills QProcess's buffer: each "go" is pushed to its desk at once.
        for (auto& p : desks) {
            p->write("go\n");
            p->waitForBytesWritten(kWriteMs);
            p->closeWriteChannel();
        }
        // Each desk's pipe is drained in turn while any still runs, so none waits on another's reader.
        std::vector<QByteArray> told(desks.size());
        QElapsedTimer waited;
        waited.start();
        // In milliseconds: the saving time plus two minutes for closing down. Ten seconds of
        // saving give 130000.
        const qint64 deadline = qint64(o.DeskSeconds * 1000) + 120000;
        for (bool running = true; running;) {
            running = false;
            for (size_t i = 0; i < desks.size(); ++i) {
                QProcess& p = *desks[i];
                // Besides waiting up to 5 ms, waitForFinished moves the desk's output into our
                // buffer, as no event loop runs here to do it.
                if (p.state() != QProcess::NotRunning && !p.waitForFinished(5))
                    running = true;
                // Read after the wait, so the last output of a desk that has just ended is
                // collected too.
                told[i] += p.readAllStandardOutput();
            }
            if (running && waited.elapsed() > deadline) {
                // Desks still running are killed and waited for, so none goes on saving while the
                // rows are counted and deleted.
                for (auto& p : desks)
                    if (p->state() != QProcess::NotRunning) {
                        p->kill();
                        p->waitForFinished(5000);
                    }
                if (problem.isEmpty())
                    problem = QStringLiteral("a desk did not finish");
                break;
            }
        }
        struct TSave {
            // Start of the save in milliseconds on the clock the desks share, so saves of
            // different processes can be compared.
            double At;
            double Ms;
            size_t Desk;
        };
        QVector<TSave> saves;
        QHash<QString, int> numbers;
        double together = 0;                       // the last desk's first save
        double apart = std::numeric_limits<double>::max(); // the first desk's last save's end
        double from = std::numeric_limits<double>::max(), to = 0;
        bool everyOneDone = true;
        for (size_t i = 0; i < desks.size(); ++i) {
            bool done = false;
            // The fields follow saveBackToBack: "save", duration, number, start; and "done", total
            // time, first start, last end. A change to the lines there has to be made here too.
            for (const QByteArray& raw : told[i].split('\n')) {
                const QList<QByteArray> f = raw.trimmed().split(' ');
                if (f.value(0) == "save" && f.size() >= 4) {
                    saves << TSave{f[3].toDouble(), f[1].toDouble(), i};
                    numbers[QString::fromLatin1(f[2])] += 1;
                } else if (f.value(0) == "error") {
                    r.Errors += 1;
                    // The first message found becomes the row's problem, cut after the word
                    // "error" and its space; the others are just counted.
                    if (problem.isEmpty())
                        problem = QString::fromUtf8(raw.mid(6)).left(300);
                } else if (f.value(0) == "done" && f.size() >= 4 && f[3].toDouble() > 0) {
                    // Reached only with a last end above 0. A desk that made no attempt reports 0
                    // there and so counts as not done, which keeps its zeros out of the minimum
                    // and maximum below.
                    done = true;
                    together = std::max(together, f[2].toDouble());
                    apart = std::min(apart, f[3].toDouble());
                    from = std::min(from, f[2].toDouble());
                    to = std::max(to, f[3].toDouble());
                }
            }
            everyOneDone = everyOneDone && done;
            // RunDeskProbe returns 1 on a database error. That is reported only if nothing more
            // precise is known yet.
            if (desks[i]->exitCode() != 0 && problem.isEmpty())
                problem = QStringLiteral("a desk failed: ") + QString::fromUtf8(desks[i]->readAllStandardError()).simplified().left(300);
        }
        r.Rows = int(saves.size());
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            r.Duplicates += it.value() - 1;
        // What the desks were told they saved is what the database holds.
        const int stored = first(QStringLiteral("SELECT COUNT(*) FROM qn_RESERVA WHERE ResvComments = 'benchmark'")).toInt();
        // Earlier rows with the mark would spoil this count, so it depends on the clean-up at the
        // start of Run and on each timed save removing what it wrote.
        if (problem.isEmpty() && stored != r.Rows)
            problem = QStringLiteral("%1 saves told, %2 stored").arg(r.Rows).arg(stored);
        r.Problem = problem;
        r.Statements = r.Rows;
        // With one desk saving from 100 to 1100 ms and another from 150 to 1050, all save together
        // from 150 to 1050: 900 ms out of a run of 1000, an overlap of 0.9. If they took turns the
        // difference is negative and becomes 0. One desk without its "done" line gives 0 as well.
        r.OverlapMs = everyOneDone ? std::max(0.0, apart - together) : 0;
        r.Overlap = to > from ? r.OverlapMs / (to - from) : 0;
        r.DeskSaves = QVector<int>(int(desks.size()), 0);
        QVector<double> saveMs;
        int atOnce = 0;
        for (const TSave& s : saves) {
            saveMs << s.Ms;
            // A desk's share counts just the saves that lie wholly within the common time, so a
            // desk that started early or ended late gains nothing by it.
            if (s.At >= together && s.At + s.Ms <= apart) {
                atOnce += 1;
                r.DeskSaves[int(s.Desk)] += 1;
            }
        }
        if (!saveMs.isEmpty()) {
            // The saves are stored desk after desk, so this is the first save of the first desk
            // that saved, not the earliest of the run.
            r.FirstMs = saveMs.first();
            r.OursMs = median(saveMs);
            r.P95Ms = p95(saveMs);
            r.P99Ms = percentile(saveMs, 0.99);
            r.MaxMs = *std::max_element(saveMs.cbegin(), saveMs.cend());
        }
        // 45 saves within a common time of 900 ms make 50 per second.
        r.PerSecond = r.OverlapMs > 0 ? atOnce / (r.OverlapMs / 1000.0) : 0;
        return r;
    }


    // The work of one desk: type a reservation, call ready, which returns when the start is given,
    // then insert until the time is up. It returns lines for measureDesks to read and prints
    // nothing itself, so no output is written between two saves.
    QStringList saveBackToBack(double seconds, const std::function<void()>& ready)
    {
        readInputs();
        typeNewReservation();
        ready();
        QStringList lines;
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        // Times on the machine's monotonic clock, which every desk's process shares.
        auto clockMs = [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        double firstStart = 0, lastEnd = 0;
        QElapsedTimer all;
        all.start();
        // Tested before each save, so the last one may end after the time is up. With 0 seconds no
        // save is made.
        while (all.nsecsElapsed() < qint64(seconds * 1e9)) {
            // Messages and flag are reset for each save: an error line then tells the messages of
            // its own save, and a save that never reaches the point of setting the flag counts as
            // failed.
            messages.Clear();
            ResvInsertedOk = false;
            // The shared clock places the save among those of the other desks; the timer beside it
            // measures how long it took.
            const double start = clockMs();
            QElapsedTimer t;
            t.start();
            InsertReservation();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // 0 means no save yet. Failed saves count for the first start and last end too, as the
            // desk was at work then.
            if (firstStart == 0)
                firstStart = start;
            lastEnd = start + ms;
            if (ResvInsertedOk)
                lines << QStringLiteral("save %1 %2 %3").arg(ms, 0, 'f', 3).arg(SelectedResvNo).arg(start, 0, 'f', 3);
            else
                lines << QStringLiteral("error ") + messages.Texts().join(QStringLiteral(" | ")).simplified();
        }
        lines << QStringLiteral("done %1 %2 %3").arg(double(all.nsecsElapsed()) / 1e6, 0, 'f', 1).arg(firstStart, 0, 'f', 3).arg(lastEnd, 0, 'f', 3);
        return lines;
    }

    // Runs one operation and turns a database error into the row's problem, so the rows after it
    // are still measured. Figures already stored before the error stay in the row. The three
    // objects below catch messages, status texts and dialogs for as long as the runs last.
    TBenchResult measure(const TOperation& op, const TBenchOptions& o)
    {
        TBenchResult r;
        r.Operation = op.Name;
        r.Kind = op.Kind;
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        try {
            measureInto(r, op, o);
        } catch (const EDatabaseError& e) {
            r.Problem = e.Message;
        }
        // A message from any of the runs, warm-up included, marks the row, even when its times are
        // good. It is added after a problem already noted.
        if (!messages.Texts().isEmpty())
            r.Problem += (r.Problem.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("shown: ")
                         + messages.Texts().join(QStringLiteral(" | "));
        return r;
    }

    // The first run of ours is recorded and gives the row counts and the trace. A replay follows,
    // then the warm-up, then the timed runs, with ours and the floor in turn. The order matters
    // for writes: the replay after a run of ours also removes the rows that run wrote.
    void measureInto(TBenchResult& r, const TOperation& op, const TBenchOptions& o)
    {
        // The recorded run: what ours sends is what the floor replays.
        QVector<TTracedStatement> trace;
        // Runs before the observer is set, so statements of the preparation do not get into the
        // trace and the floor.
        op.Prepare();
        SetStatementObserver([&trace](const TTracedStatement& s) { trace << s; });
        // A list counts once its grid is painted.
        QWidget* painted = op.Painted ? op.Painted
                           : op.Kind == QLatin1String("list") || op.Kind == QLatin1String("search") ? mainGrid
                                                                                                     : nullptr;
        const bool paints = painted != nullptr;
        // What the first run read from the disk: the pages an idle machine paged out make it a cold read.
        const qint64 readBefore = ProcessReadBytes();
        QElapsedTimer first;
        first.start();
        try {
            op.Ours();
            if (paints)
                painted->grab();
            // Taken before /proc is read again, so that reading does not count as part of the
            // first run.
            r.FirstMs = double(first.nsecsElapsed()) / 1e6;
            const qint64 readAfter = ProcessReadBytes();
            // -1 if either reading failed. FirstRunJudgedCold asks for more than 0, so an unknown
            // figure is judged as a warm run is.
            r.FirstReadBytes = readBefore >= 0 && readAfter >= 0 ? readAfter - readBefore : -1;
        } catch (...) {
            // The observer refers to the local trace and must be gone before an exception leaves
            // this method; it would otherwise write to a destroyed list.
            SetStatementObserver({});
            throw;
        }
        // Recording ends here, so the timed runs do not pay for it and the trace stays that of a
        // single run.
        SetStatementObserver({});
        // A list's or an editor's statements walk or scan no large table for few rows, at any scale.
        if (heldToPlans(op))
            r.Problem = BenchPlans::PlanProblems(conn().Database(), op.Name, trace);
        // Counted before the first replay, because the replay begins by removing the rows ours
        // wrote; a bulk insert would then count 0 lines.
        r.Rows = op.Rows();
        r.Found = op.Found ? op.Found() : r.Rows;
        r.Statements = int(trace.size());
        // Taken now, while the form's globals still hold the number of the recorded run.
        const QString oursNumber = op.OursNumber ? op.OursNumber() : QString();
        const bool bulk = op.Kind == QLatin1String("bulk");
        auto runFloor = [&]() {
            QString floorNumber;
            if (!op.Counter.isEmpty())
                floorNumber = nextNumber(op.Counter, op.Prefix);
            // The floor writes the same rows again once ours' are gone.
            if (op.Remove)
                op.Remove();
            // Starts after the next number is read and the old rows are removed, so the floor's
            // time is that of the recorded statements alone.
            QElapsedTimer t;
            t.start();
            // A bulk replay binds the recorded values as they are and reuses its prepared insert.
            // The other operations replace the drawn number, and saves and numbered operations
            // also their GUIDs.
            int rows = ReplayStatements(
                conn().Database(), trace,
                bulk ? TSubstitute() : [&](const QVariant& v) -> QVariant {
                    if (!oursNumber.isEmpty() && v.typeId() == QMetaType::QString && v.toString() == oursNumber)
                        return floorNumber;
                    // A save writes rows of its own: its audit row too needs a key of its own.
                    if (isGuid(v) && (!op.Counter.isEmpty() || op.Kind == QLatin1String("save")))
                        return freshGuid();
                    return v;
                },
                bulk);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // For an operation that writes, the rows removed replace the rows read, since an
            // insert returns none.
            if (op.Remove)
                rows = op.Remove();
            return std::pair{rows, ms};
        };
        // Times up to the point where the data is in the grid, without the paint. It stays empty
        // for operations that are not painted here, and the median of an empty list is 0, which
        // StatementRatio takes as a sign to use the full time.
        QVector<double> rowsMs;
        auto runOurs = [&]() {
            op.Prepare();
            QElapsedTimer t;
            t.start();
            op.Ours();
            if (paints) {
                rowsMs << double(t.nsecsElapsed()) / 1e6;
                painted->grab();
            }
            return double(t.nsecsElapsed()) / 1e6;
        };
        // Gives the floor's row count, and also serves as the floor's first warm-up, as the
        // recorded run does for ours.
        r.FloorRows = runFloor().first;
        // A bulk insert is long enough that its recorded run warms it up.
        const int warmup = bulk ? 1 : o.Warmup;
        const int runs = bulk ? std::min(o.Runs, 3) : o.Runs;
        // Begins at 1 because the recorded run has been the first: a warm-up of 3 adds two more
        // pairs, and one of 1 adds none.
        for (int i = 1; i < warmup; ++i) {
            runOurs();
            runFloor();
        }
        QVector<double> ours, floor;
        // Drops the times pushed by the warm-up runs, so the median is that of the measured runs.
        rowsMs.clear();
        for (int i = 0; i < runs; ++i) {
            // Each run of ours is followed at once by a replay, so a load on the machine meets
            // both alike, and what ours wrote is gone before the next pair.
            ours << runOurs();
            floor << runFloor().second;
        }
        r.RowsMs = median(rowsMs);
        r.OursMs = median(ours);
        r.P95Ms = p95(ours);
        // Needs at least one run: the largest element of an empty list cannot be read.
        r.MaxMs = *std::max_element(ours.cbegin(), ours.cend());
        r.FloorMs = median(floor);
        if (op.Kind == QLatin1String("save"))
            r.FloorRows = r.Rows; // the replay writes what ours wrote
    }
};

// Sets up the part of the program that the operations use, without its main window. The data
// module is published and its connection open before any form is built. Each form is then put into
// the global pointer through which the program's own code reaches it.
TBenchmark::TBenchmark(const QString& connectionPairs) : s_(std::make_unique<TState>())
{
    AssignGlobalTexts();
    s_->mod = std::make_unique<TQnDataMod>();
    QnDataMod = s_->mod.get();
    s_->pairs = connectionPairs;
    s_->conn().ConnectionString = connectionPairs;
    s_->conn().Open();

    // The explorer's part of the main window: its grid as designed and the date-range box.
    s_->mainForm = std::make_unique<QWidget>();
    s_->mainForm->setObjectName(QStringLiteral("frmMainForm"));
    s_->mainGrid = new TDataGrid(s_->mainForm.get());
    s_->mainGrid->setObjectName(QStringLiteral("grdMainGrid"));
    s_->mainGrid->resize(1240, 560); // the main window's grid at 1280 x 800
    s_->dateRange = new QCheckBox(s_->mainForm.get());
    s_->dateRange->setObjectName(QStringLiteral("chkDateRange"));
    SetupMainGridDesign(s_->mainGrid);
    // Refers to the grid made here, so the destructor takes the handler out before anything else.
    SetExplorerLayoutHandler(ApplyExplorerLayout);

    s_->guestForm = std::make_unique<TfrmCreateQuendle>();
    frmCreateQuendle = s_->guestForm.get();
    s_->quickSearch = std::make_unique<TfrmQuendleQuickSearch>();
    frmQuendleQuickSearch = s_->quickSearch.get();
    s_->guestHistory = std::make_unique<TfrmGuestHistory>();
    frmGuestHistory = s_->guestHistory.get();
    s_->resSummary = std::make_unique<TfrmResSummary>();
    frmResSummary = s_->resSummary.get();
    s_->resvForm = std::make_unique<TfrmNewReservation>();
    frmNewReservation = s_->resvForm.get();
    s_->quoteForm = std::make_unique<TfrmQuote>();
    frmQuote = s_->quoteForm.get();
    s_->invoice = std::make_unique<TfrmCreateBill>();
    frmCreateBill = s_->invoice.get();
    s_->allocForm = std::make_unique<TfrmQuendleRoomAlloc>();
    frmQuendleRoomAlloc = s_->allocForm.get();
    s_->availability = std::make_unique<TfrmAvailability>();
    s_->availability->resize(1280, 800);
    frmAvailability = s_->availability.get();
    s_->acct = std::make_unique<TfrmAcct>();
    s_->acct->resize(1280, 800);
    frmAcct = s_->acct.get();
    s_->freePos = std::make_unique<TfrmFreePos>();
    frmFreePos = s_->freePos.get();

    // removeAuditRows deletes by this logon, so a change here has to be made there as well.
    LogonId = QStringLiteral("benchmark");
    AuditShiftUserId = QStringLiteral("FD01");
    AuditShiftUserName = QStringLiteral("Benchmark");
}

// Each global pointer is cleared before its form is destroyed, so code running during the
// destruction does not find a form half gone. The data module goes last, after the forms that work
// on it.
TBenchmark::~TBenchmark()
{
    SetExplorerLayoutHandler(nullptr);
    frmQuote = nullptr;
    frmCreateBill = nullptr;
    s_->invoice.reset();
    frmQuendleRoomAlloc = nullptr;
    s_->allocForm.reset();
    frmAvailability = nullptr;
    s_->availability.reset();
    frmAcct = nullptr;
    s_->acct.reset();
    frmFreePos = nullptr;
    s_->freePos.reset();
    frmNewReservation = nullptr;
    frmResSummary = nullptr;
    frmGuestHistory = nullptr;
    frmQuendleQuickSearch = nullptr;
    frmCreateQuendle = nullptr;
    s_->quoteForm.reset();
    s_->resvForm.reset();
    s_->resSummary.reset();
    s_->guestHistory.reset();
    s_->quickSearch.reset();
    s_->guestForm.reset();
    s_->mainForm.reset();
    QnDataMod = nullptr;
    s_->mod.reset();
}

QStringList TBenchmark::SaveBackToBack(double seconds, const std::function<void()>& ready)
{
    return s_->saveBackToBack(seconds, ready);
}

// The one source of this name: the result row, the progress text and the test against the Only
// filter all use it, so they agree.
QString DesksOperation(int desks)
{
    return QStringLiteral("Several desks / %1 saving new reservations at once").arg(desks);
}

// The other end of measureDesks. It reads the connection from the first line of standard input,
// writes "ready" once the reservation is typed, waits for a line, saves, and then writes its
// results. It returns 0, or 1 after a database error.
int RunDeskProbe(int argc, char** argv)
{
    // Must be set before QApplication is created, which reads it then. A platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without the option or a value after it the time is 0, and the desk reports no save.
    const int at = int(args.indexOf(QStringLiteral("--desk-probe")));
    const double seconds = at >= 0 && at + 1 < args.size() ? args[at + 1].toDouble() : 0;
    std::string pairs;
    std::getline(std::cin, pairs);
    QTextStream out(stdout);
    try {
        TBenchmark bench(QString::fromStdString(pairs));
        const QStringList lines = bench.SaveBackToBack(seconds, [&out] {
            out << "ready\n";
            // Output to a pipe is buffered; unless it is flushed, the parent would wait for
            // "ready" while this process waits for "go".
            out.flush();
            std::string go;
            // Holds the desk until the parent's line comes. It also returns when the input is
            // closed, so a desk whose parent has gone does not hang here.
            std::getline(std::cin, go);
        });
        for (const QString& line : lines)
            out << line << '\n';
    } catch (const EDatabaseError& e) {
        // Put on one line, since the parent splits the output at line ends.
        out << "error " << QString(e.Message).simplified() << '\n';
        return 1;
    }
    return 0;
}

bool TBenchmark::Sqlite() const
{
    return s_->mod->ADOConnection.Backend() == TDbBackend::SQLite;
}

// Brings the database to a known state, times the operations on the whole hotel, then the desks,
// removes the rows written and, if asked, times the lists again on fewer years. Failures while
// measuring become rows of the result; an error during the preparation before that is thrown to
// the caller.
QVector<TBenchResult> TBenchmark::Run(const TBenchOptions& options, const TBenchProgress& progress)
{
    BringBackOlderYears(s_->conn()); // what a broken-off run left aside
    // A database generated before an index joined the schema is timed with it, as a set-up rerun
    // would leave it; the server's planner learns the new indexes' expressions at once.
    if (!AddMissingIndexes(s_->conn()).isEmpty() && !Sqlite()) {
        TADOConnection& conn = s_->conn();
        // ANALYZE may take longer than a statement is normally allowed. The limit is lifted for it
        // and then set back to the connection's own value, so the timed statements run under the
        // usual one.
        conn.Execute(QStringLiteral("SET statement_timeout = 0"));
        conn.Execute(QStringLiteral("ANALYZE"));
        conn.Execute(QStringLiteral("SET statement_timeout = %1").arg(conn.StatementTimeout));
    }
    s_->addedVoucher = true; // a run broken off may have left its own
    // Clean-up, counters and inputs have to keep this order: the counters are read when no old
    // rows remain, and the inputs are chosen from what the hotel itself holds.
    s_->removeWhatTheRunsWrote();
    s_->readCounters();
    s_->readInputs();
    s_->bulkLines = std::max(1, options.BulkLines);
    // A payment method that nothing names, for the in-use check that must read every table.
    if (s_->first("SELECT COUNT(*) FROM qn_PAYMETHOD WHERE PayMethodDesc = 'Voucher'").toInt() == 0) {
        TADOQuery q(&s_->conn());
        q.SetSQL("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES (:PId, 'Voucher')");
        q.Parameters.ParamByName("PId").Value = freshGuid();
        q.ExecSQL();
        // The new method would be missing from a payment method list already read, so the list is
        // closed and read again when next needed.
        s_->mod->ADOPayMDataSet.Close();
        s_->addedVoucher = true;
    }
    QVector<TBenchResult> results;
    const QVector<TOperation> ops = s_->operations();
    auto timeAll = [&](const QString& suffix) {
        // Taken as a copy, because the suffix is added to its name; the table itself is used again
        // for the next fraction.
        for (TOperation op : ops) {
            if (!suffix.isEmpty()) {
                // Asked before the suffix is added, since the test compares the ends of names. The
                // filter below sees the full name, so Only can pick out the rows of one fraction.
                if (!growsWithTheYears(op))
                    continue;
                op.Name += suffix;
            }
            if (!options.Only.isEmpty() && !op.Name.contains(options.Only, Qt::CaseInsensitive))
                continue;
            if (progress)
                progress(op.Name);
            try {
                results << s_->measure(op, options);
            } catch (const EDatabaseError& e) {
                TBenchResult r;
                r.Operation = op.Name;
                r.Kind = op.Kind;
                r.Problem = e.Message;
                results << r;
            }
        }
    };
    timeAll({});
    if (!options.DeskProgram.isEmpty() && options.Desks > 0
        && (options.Only.isEmpty() || DesksOperation(options.Desks).contains(options.Only, Qt::CaseInsensitive))) {
        if (progress)
            progress(DesksOperation(options.Desks));
        // Runs after the single operations and leaves its reservations in place; the clean-up that
        // follows deletes them.
        results << s_->measureDesks(options);
    }
    // The lists on fewer years, and the next run, see the hotel as it was before the saves.
    try {
        // Also sets the counters back. If it fails, that becomes a row of its own and the results
        // measured so far are kept.
        s_->removeWhatTheRunsWrote();
    } catch (const EDatabaseError& e) {
        TBenchResult r;
        r.Operation = QStringLiteral("The rows of the saves removed");
        r.Kind = QStringLiteral("save");
        r.Problem = e.Message;
        results << r;
    }
    // Tries both suffixes against the filter, so that years are moved only if some list would then
    // be timed.
    const auto grows = [&options](const TOperation& op) {
        return growsWithTheYears(op)
               && (options.Only.isEmpty() || (op.Name + QStringLiteral(", half of the years")).contains(options.Only, Qt::CaseInsensitive)
                   || (op.Name + QStringLiteral(", a quarter of the years")).contains(options.Only, Qt::CaseInsensitive));
    };
    if (!options.Growth || std::none_of(ops.cbegin(), ops.cend(), grows))
        return results;
    // The same lists on the hotel as it was with fewer years behind it. No grid may hold rows of
    // the years being moved.
    auto closeLists = [this] {
        for (TCustomADODataSet* set : {&s_->mod->ADOTLMainGridDataSet, &s_->mod->ADOQuickSearchDataSet, &s_->mod->ADOFreePosDataSet})
            set->Close();
    };
    // A failure here costs the rows of fewer years, not the table of the whole.
    auto failed = [&results](const QString& what, const EDatabaseError& e) {
        TBenchResult r;
        r.Operation = what;
        r.Kind = QStringLiteral("list");
        r.Problem = e.Message;
        results << r;
    };
    try {
        for (const auto& [fraction, label] : {std::pair{0.5, ", half of the years"}, std::pair{0.25, ", a quarter of the years"}}) {
            // Repeated for each fraction, because timing the lists has opened these sets again.
            closeLists();
            // The half is set aside first and then the quarter, with nothing brought back between
            // the two.
            SetOlderYearsAside(s_->conn(), fraction, s_->today);
            timeAll(QString::fromLatin1(label));
        }
    } catch (const EDatabaseError& e) {
        failed(QStringLiteral("Older years set aside"), e);
    }
    // Reached after a failure above as well, so years already set aside are brought back in any
    // case.
    closeLists();
    try {
        BringBackOlderYears(s_->conn());
    } catch (const EDatabaseError& e) {
        failed(QStringLiteral("Older years brought back (the next run tries again)"), e);
    }
    return results;
}
