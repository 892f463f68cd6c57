#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The explorer's ten views as one catalogue: per view its caption, statement, order, column layout
// and footer sums; per list and search option the conditions it adds, where each bound value comes
// from, the optional date range and the failure text. Every statement is put together from the
// fixed fragments below, never from a value; every value is a bound parameter. All lists and
// searches run on the data module's ADOTLMainGridDataSet and show in frmMainForm.grdMainGrid.

// The thirteen column layouts of the explorer grid (applied by the main window's unit).
enum class TExplorerLayout {
    Reservation,
    ReservationCity,
    Commission,
    Guest,
    GuestsToday,
    CreateBill,
    CheckOut,
    SundryBill,
    Payable,
    Payment,
    SundryPayment,
    PaymentAudit,
    Quote,
};

// Where a bound value comes from at the moment the statement runs.
enum class TBindSource {
    Text,         // a fixed text: *Global when set, else Literal
    SearchValue,  // SearchValue as the panel left it
    SearchPrefix, // SearchValue with its LIKE wildcards escaped, + "%": "starts with"
    SearchFrom,   // SearchFromDate, as a date
    GridDate,     // GridQueryDate, as a date-time
    ZeroDate,     // the zero date, 30 Dec 1899
    Today,        // today's date (midnight)
    LastDate,     // 31 Dec 9999: the far end of a window from a date onwards
};

struct TExplorerParam {
    QString Name;
    TBindSource Source = TBindSource::Text;
    QString Literal;
    const QString* Global = nullptr;
};

// What the search panel checks and copies before a search (its own table of options).
enum TSearchCheck : int { CheckNone = 0, CheckDateRange = 1, CheckValue = 2, CheckLookup = 4 };
enum TSearchInput : int { InputNone = 0, InputDates = 1, InputFrom = 2, InputShown = 4 };

// One list or one search option of a view.
struct TExplorerQuery {
    QString Procedure;             // the procedure's name, e.g. "SearchReservationsByArrival"
    QString Option;                // the search option's caption; empty for the list
    QStringList Conditions;        // added to the view's conditions
    QVector<TExplorerParam> Params;
    QString RangeColumn;           // the optional date range (chkDateRange); empty: none
    QString FailureText;           // searches: + the error's message; empty for the list
    int Checks = CheckNone;
    int Inputs = InputNone;
    // A search that reads other columns or tables (empty: the view's).
    QString Select;
    QStringList BaseConditions;
    QVector<TExplorerParam> BaseParams;
    bool OwnBase = false;
    bool OwnLayout = false;
    TExplorerLayout Layout = TExplorerLayout::Reservation;
    bool OwnFooters = false;
    QStringList FooterFields;
};

struct TExplorerView {
    QString Caption;               // the navigator caption, compared with CurrentView
    QString Select;                // "SELECT columns FROM tables"
    QStringList Conditions;        // joins written as conditions and the view's fixed filters
    QVector<TExplorerParam> Params;
    QString Order;                 // "ORDER BY ..."
    TExplorerLayout Layout = TExplorerLayout::Reservation;
    QStringList FooterFields;      // summed in the floating footer, under the columns that show them
    bool GridHourglass = false;    // its searches show the hourglass on the grid
    // The list: GridQueryDate set first to today less these days (-1: left as it is), where its
    // row count goes (-1: the simple text, else a panel) and what follows the count.
    int GridDateDaysBack = -1;
    int CountPanel = -1;
    QString CountSuffix = QStringLiteral(" Record(s) found");
    TExplorerQuery List;
    QVector<TExplorerQuery> Searches;
};

const QVector<TExplorerView>& ExplorerViews();
const TExplorerView* FindExplorerView(const QString& caption);
const TExplorerQuery* FindExplorerSearch(const QString& caption, const QString& option);
// The view whose list or search has this procedure name, and that query; null when unknown.
const TExplorerView* FindExplorerProcedure(const QString& procedure, const TExplorerQuery** query);

// The statement a list or search runs, with or without its optional date range; a "starts with"
// is written for the main grid's engine and the current SearchValue.
QString ExplorerStatement(const TExplorerView& view, const TExplorerQuery& query, bool withRange);
TExplorerLayout ExplorerLayoutOf(const TExplorerView& view, const TExplorerQuery& query);
QStringList ExplorerFootersOf(const TExplorerView& view, const TExplorerQuery& query);

// The main window's unit applies the layouts; the lists and searches call it with the dataset closed.
void SetExplorerLayoutHandler(std::function<void(TExplorerLayout)> handler);

// The statement being opened on the explorer grid (also used by other forms' grid loaders).
extern QString GridSqlText;
// The lower date bound of the date-windowed lists; the zero date until a list sets it.
extern QDateTime GridQueryDate;
QDateTime ZeroDateTime();

// Runs a view's list: errors pass to the caller.
void RunExplorerList(const QString& caption);
// Runs one search option of a view: a failure shows its text and leaves the dataset closed.
// False when the view has no such option (nothing runs).
bool RunExplorerSearch(const QString& caption, const QString& option);

// Binds the explorer grid to its data source, opens the dataset and shows the row count.
void OpenMainGridQuery();

// Closes and opens the explorer grid's dataset again: the last list or search shows what changed.
// A database error is shown; the grid stays empty.
void ReopenMainGrid();

// For the forms that change what the explorer shows: the main window's Refresh (btnMainrefreshClick
// of frmMainForm), which re-runs the current view's list. Nothing when the main window is absent.
void RefreshMainGrid();

// Writes the sums of these fields into the explorer grid's floating footer, under the columns that
// show them.
void SumMainGridFooters(const QStringList& fields);

// The lists.
void ListRecentReservations();
void ListGuests();
void ListGuestsToday();
void ListUnbilledCheckIns();
void ListCheckOutBills();
void ListOpenSundryBills();
void ListPayableReservations();
void ListUnallocatedPayments();
void ListTodaysSundryPayments();
void ListRecentQuotes();

// The searches, by view.
void SearchReservationsByDateRange();
void SearchReservationsByArrival();
void SearchReservationsByDeparture();
void SearchReservationsBySurname();
void SearchReservationsByNumber();
void SearchReservationsByCity();
void SearchReservationsBySource();
void SearchReservationsByType();
void SearchReservationsByStatus();
void SearchReservationsWithCommission();
void SearchGuestsBySince();
void SearchGuestsByCompany();
void SearchGuestsByNumber();
void SearchGuestsBySurname();
void SearchGuestsByType();
void SearchGuestsByCity();
void SearchGuestsTodayAll();
void SearchGuestsTodayBySurname();
void SearchGuestsTodayByResvNo();
void SearchGuestsTodayByStatus();
void SearchUnbilledByDateRange();
void SearchUnbilledByNumber();
void SearchUnbilledByDeparture();
void SearchUnbilledBySurname();
void SearchBillsByDateRange();
void SearchBillsBySurname();
void SearchBillsByNumber();
void SearchBillsByStatus();
void SearchBillsByReservation();
void SearchSundryBillsByDateRange();
void SearchSundryBillsByStatus();
void SearchPayableByDateRange();
void SearchPayableBySurname();
void SearchPayableByNumber();
void SearchPaymentsByDateRange();
void SearchPaymentsByPayer();
void SearchPaymentsByMethod();
void SearchPaymentsByStatus();
void SearchPaymentsByReservation();
void SearchPaymentAudit();
void SearchSundryPaymentsByDateRange();
void SearchSundryPaymentsByStatus();
void SearchQuotesByDateRange();
void SearchQuotesBySurname();
void SearchQuotesById();
void SearchQuotesByStatus();
void SearchQuotesByValidity();

// The footer sums of the views and of the commission and payment-audit searches.
void CalcReservationFooters();
void CalcCommissionFooters();
void CalcGuestsTodayFooters();
void CalcCreateBillFooters();
void CalcCheckoutFooters();
void CalcSundryBillAdminFooters();
void CalcCreatePaymentFooters();
void CalcPaymentFooters();
void CalcPaymentAuditFooters();
