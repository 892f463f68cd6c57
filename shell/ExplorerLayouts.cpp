/*
 * Decides which columns the main form's grid shows in each view: field, header, alignment, width
 * and decimals. Each view has a layout of eleven entries, one for each grid column after the
 * narrow indicator column. ExplorerLayoutColumns lays the entries over the defaults from
 * MainGridDesignColumns, and ApplyExplorerLayout hands the result to the grid, which is looked up
 * by name. SetupMainGridDesign gives the grid its look and has to run before a layout is applied,
 * because it sets the bare default columns itself.
 */
#include "ExplorerLayouts.h"

#include "FormLookup.h"
#include "GlobalText.h"

#include <QHeaderView>

namespace {

// Sizes in pixels. The fixed column is the indicator at grid column 0, which the layouts do not
// describe.
constexpr int kDesignWidth = 90;
constexpr int kColumn3Width = 92;
constexpr int kFixedColumnWidth = 12;
constexpr int kHeaderHeight = 22;

// Money, Decimals: a number with two decimals and group separators, whatever type the engine hands back.
enum TAlign { Keep, Left, Right, Centre, Money };

// An entry names only what differs from the design: {"ResvNo", "Reservation #"} leaves Align at
// Keep, Width at 0 and Decimals at -1. The texts are held as bare pointers, so they have to be
// literals or live as long as the table.
struct TLayoutColumn {
    const char* Field;
    const char* Header;
    TAlign Align = Keep;
    int Width = 0;     // 0: the design width
    int Decimals = -1; // set by Money
};

using TLayout = QVector<TLayoutColumn>;

// The order of the entries is the order of the columns in the grid. reservationCity relies on the
// Billed column being the eleventh.
const TLayout kReservation = {
    {"ResvNo", "Reservation #"},        {"ResvDate", "Resv Date"},          {"ResvStatus", "Status"},
    {"GuestSurname", "Name"},           {"ResvDateArrive", "Arrival", Left}, {"ResvDateDepart", "Departure", Left},
    {"ResvAdults", "Adults", Left},     {"ResvChild", "Children", Left},     {"ResvShadowDeposit", "Deposit", Money},
    {"ResvTotal", "Total", Money},      {"ResvBillCreated", "Billed"},
};

TLayout reservationCity()
{
    TLayout l = kReservation;
    // Index 10 is the eleventh and last entry, Billed, which gives way to the city. The change is
    // made to a copy, so kReservation keeps its own column. If entries are added or moved there,
    // this index has to follow.
    l[10] = {"GuestCity", "Town/City"};
    return l;
}

// ResvTotal asks for two decimals without Money, so it keeps the design's left alignment while
// Percent beside it goes right. Its 0 is only there to reach the decimals and stands for the
// design width.
const TLayout kCommission = {
    {"ResvNo", "Reservation #"},      {"ResvDate", "Resv Date"},           {"ResvStatus", "Status"},
    {"GuestSurname", "Guest"},        {"TaName", "Agent"},                 {"ResvAgentRef", "Agent Ref."},
    {"ResvComInd", "Type"},           {"ResvComPerc", "Percent", Money},   {"ResvTotal", "Resv. Total", Keep, 0, 2},
    {"ResvDateArrive", "Arrival", Left}, {"ResvDateDepart", "Departure", Left},
};

// Left and Keep look the same as long as the design alignment is left; if that were changed, only
// the Left columns would stay where they are.
const TLayout kGuest = {
    {"GuestNo", "Guest #"},           {"GuestFirstName", "Name"},          {"GuestSurname", "Surname"},
    {"GuestAdd1", "Street"},          {"GuestCity", "Town/City", Left},    {"GuestState", "County/State"},
    {"GuestTel", "Telephone"},        {"GuestCo", "Company", Left},        {"GuestSince", "Guest Since", Left},
    {"GuestPref", "Preference", Left}, {"GuestRating", "Rating"},
};

const TLayout kGuestsToday = {
    {"ResvNo", "Resv #"},             {"GuestSurname", "Name"},            {"ResvDateArrive", "Arrival"},
    {"ResvDateDepart", "Departure"},  {"ResvAdults", "Adults", Left},      {"ResvChild", "Children"},
    {"ResvStatus", "Status", Left},   {"GuestCity", "Town/City", Left},    {"ResvShadowDeposit", "Deposit", Money},
    {"ResvTotal", "Total", Money},    {"ResvComments", "Comments"},
};

// Led by the reservation that is to be billed. kCheckOut, next, is led by the bill and has the
// reservation number in fourth place.
const TLayout kCreateBill = {
    {"ResvNo", "Resv #"},                  {"ResvDate", "Date"},                  {"ResvStatus", "Status", Left},
    {"GuestSurname", "Name", Left},        {"ResvShadowDeposit", "Deposit", Money}, {"ResvTotal", "Resv Total", Money},
    {"ResvDateArrive", "Arrival", Left},   {"ResvDateDepart", "Departure", Left}, {"ResvTotalNights", "Total Nights", Left},
    {"ResvGuestNoFK", "Guest #", Left},    {"GuestCity", "Town/City"},
};

const TLayout kCheckOut = {
    {"BillNo", "Bill #"},                   {"BillDate", "Date"},                  {"BillStatus", "Status", Left},
    {"ResvNo", "Resv #"},                   {"BillTotal", "Bill Balance", Money},  {"PayMethodDesc", "Pay. Method", Left},
    {"BillSplitFlag", "Split Bill", Centre}, {"ResvDateArrive", "Arrival", Left},  {"ResvDateDepart", "Departure", Left},
    {"ResvGuestNoFK", "Guest #", Left},     {"GuestSurname", "Name"},
};

// Name and address come from the bill's own fields here, not from Guest fields as in kGuest.
const TLayout kSundryBill = {
    {"BillNo", "Bill #"},                     {"BillDate", "Date"},               {"BillType", "Type", Left},
    {"BillStatus", "Status"},                 {"BillTotal", "Bill Balance", Money}, {"BillGuestName", "Name"},
    {"BillAdd1", "Street"},                   {"BillTown", "Town"},               {"BillPayComments", "Comments", Left},
    {"PayMethodDesc", "Pay. Method", Left},   {"BillCancRea", "Cancelled Reason"},
};

// The deposit is the fifth column here but the ninth in kReservation, so code that needs it has to
// look for the field and not for a fixed position.
const TLayout kPayable = {
    {"ResvNo", "Reservation #"},          {"ResvDate", "Resv Date"},          {"ResvStatus", "Status"},
    {"ResvDateDepart", "Departure"},      {"ResvShadowDeposit", "Deposit", Money}, {"ResvTotal", "Total", Money},
    {"ResvGuestNoFK", "Guest #", Left},   {"GuestSurname", "Name"},           {"GuestCity", "Town/City"},
    {"ResvComments", "Comments"},         {"ResvBillCreated", "Billed"},
};

// PayDepInd is the one entry in these tables with a width of its own, 50 in place of the design's
// 90.
const TLayout kPayment = {
    {"PayNo", "Payment #"},                  {"PayDate", "Date"},                 {"PayMethodDesc", "Pay Method", Left},
    {"PayStatus", "Status"},                 {"PayAmount", "Amount", Money},      {"PayDepInd", "Deposit", Centre, 50},
    {"PayPayerName", "Payer Name", Left},    {"PayResvNoFK", "Resv #"},           {"PayGuestNoFK", "Guest #", Left},
    {"PayAllocRef", "Alloc. Ref.", Left},    {"PayBankName", "Bank"},
};

const TLayout kSundryPayment = {
    {"PayNo", "Payment #"},                 {"PayDate", "Date"},                   {"PayMethodDesc", "Pay Method"},
    {"PayStatus", "Status"},                {"PayAmount", "Amount", Money},        {"PayCheckNo", "Cheque #", Left},
    {"PaySunBillNoFK", "Sundry Bill #", Left}, {"PayComments", "Comments"},       {"PayGuestNoFK", "Guest #"},
    {"PayAllocRef", "Alloc. Ref."},         {"PayBankName", "Bank"},
};

// Sets a payment beside its bill, so two headers occur twice: Date and Status in columns 2 and 4
// are the payment's, those in 6 and 8 the bill's. Only the field names tell them apart.
const TLayout kPaymentAudit = {
    {"PayNo", "Payment #"},               {"PayDate", "Date"},                  {"PayAmount", "Amount", Money},
    {"PayStatus", "Status"},              {"PayBillNoFK", "Bill #", Left},      {"BillDate", "Date"},
    {"BillTotal", "Bill Balance", Money}, {"BillStatus", "Status"},             {"PayResvNoFK", "Resv #", Left},
    {"PayGuestNoFK", "Guest #", Left},    {"BillGuestName", "Name"},
};

const TLayout kQuote = {
    {"QuoteId", "Quote #"},                {"QuoteDate", "Date"},                {"QuoteReference", "Reference", Left},
    {"QuoteStatus", "Status"},             {"QuoteValidity", "Valid till", Left}, {"QuoteName", "Name", Left},
    {"QuoteSurname", "Surname", Left},     {"QuoteAdd1", "Address", Left},       {"QuoteCity", "City", Left},
    {"QuoteMobileNo", "Mobile #", Left},   {"QuoteEmail", "E-Mail"},
};

// There is no default case, so the compiler can warn when a new layout value has no table. A value
// outside the list gives an empty layout, and the grid then gets the bare design columns.
TLayout layoutOf(TExplorerLayout layout)
{
    switch (layout) {
    case TExplorerLayout::Reservation: return kReservation;
    case TExplorerLayout::ReservationCity: return reservationCity();
    case TExplorerLayout::Commission: return kCommission;
    case TExplorerLayout::Guest: return kGuest;
    case TExplorerLayout::GuestsToday: return kGuestsToday;
    case TExplorerLayout::CreateBill: return kCreateBill;
    case TExplorerLayout::CheckOut: return kCheckOut;
    case TExplorerLayout::SundryBill: return kSundryBill;
    case TExplorerLayout::Payable: return kPayable;
    case TExplorerLayout::Payment: return kPayment;
    case TExplorerLayout::SundryPayment: return kSundryPayment;
    case TExplorerLayout::PaymentAudit: return kPaymentAudit;
    case TExplorerLayout::Quote: return kQuote;
    }
    return {};
}

// design is the alignment the column has before the layout is laid over it. Money aligns just as
// Right does; its two decimals are added in ExplorerLayoutColumns.
Qt::Alignment alignmentOf(TAlign a, Qt::Alignment design)
{
    switch (a) {
    case Keep: return design;
    case Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Money: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return design;
}

// The lookup is made anew on every call, so no pointer to the grid is kept here. Both names have
// to match the form's, and the main form must exist before a layout is applied.
TDataGrid* mainGrid()
{
    return FormControl<TDataGrid>(QStringLiteral("frmMainForm"), QStringLiteral("grdMainGrid"));
}

} // namespace

QVector<TGridColumn> MainGridDesignColumns()
{
    QVector<TGridColumn> columns(11);
    for (int i = 0; i < columns.size(); ++i) {
        columns[i].Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // i counts from 0 but the grid's data columns count from 1, after the indicator. So i = 2
        // is column 3 and gets 92, while the others get 90.
        columns[i].Width = i + 1 == 3 ? kColumn3Width : kDesignWidth;
    }
    return columns;
}

void SetupMainGridDesign(TDataGrid* grid)
{
    // The indicator column is narrower than a header section's usual minimum.
    grid->horizontalHeader()->setMinimumSectionSize(kFixedColumnWidth);
    grid->SetFixedColumnWidth(kFixedColumnWidth);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->SetHeaderBold(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(false);
    grid->setAlternatingRowColors(true);
    QPalette p = grid->palette();
    // The bands' primary colour and the active row's colour; the row's text stays black.
    p.setColor(QPalette::AlternateBase, QColor(244, 244, 232));
    p.setColor(QPalette::Highlight, QColor(233, 233, 233));
    p.setColor(QPalette::HighlightedText, Qt::black);
    // palette() returned a copy, so the colours set above take effect only with this call.
    grid->setPalette(p);
    grid->setToolTip(QStringLiteral("Right click for menu options"));
    grid->SetActiveCellBold(true);
    grid->SetFloatFormat(QStringLiteral("%.2n"));
    // Deposits are red in Manage Reservations; every other cell is black.
    // The deposit's column is found by its field: the commission search shows none.
    grid->SetCellColorHandler([grid](int column, int) {
        // CurrentView is read at each call, so the handler need not be replaced when the view
        // changes. With column > 0 the indicator column is left out, and a lookup giving 0 or less
        // can match no column.
        const bool deposit = CurrentView == NavManageReservations && column > 0 &&
                             column == grid->ColumnOfField(QStringLiteral("ResvShadowDeposit"));
        return deposit ? QColor(Qt::red) : QColor(Qt::black);
    });
    grid->SetFooters({});
    grid->SetColumns(MainGridDesignColumns());
    // Has to come after the call above that makes all sections Interactive, since that would undo
    // it. The user can then drag the data columns but not the indicator.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
}

// Builds on fresh design columns each time, so no width or alignment carries over from the view
// before. The grid itself is not touched.
QVector<TGridColumn> ExplorerLayoutColumns(TExplorerLayout layout)
{
    QVector<TGridColumn> columns = MainGridDesignColumns();
    const TLayout l = layoutOf(layout);
    // Bounded by both lists: entries beyond the eleven columns would be ignored, and columns
    // without an entry would keep the design's settings.
    for (int i = 0; i < columns.size() && i < l.size(); ++i) {
        columns[i].Field = QString::fromLatin1(l[i].Field);
        columns[i].Header = QString::fromLatin1(l[i].Header);
        columns[i].Alignment = alignmentOf(l[i].Align, columns[i].Alignment);
        // Money gives 2 whatever the entry holds; otherwise the entry's own value is passed on. In
        // kCommission, Percent gets 2 through Money, ResvTotal gets 2 from its entry, and TaName
        // stays at -1.
        columns[i].Decimals = l[i].Align == Money ? 2 : l[i].Decimals;
        // A width of 0 leaves the design's in place, so the third column stays at 92 in these
        // layouts, while PayDepInd in kPayment goes from 90 to 50.
        if (l[i].Width > 0)
            columns[i].Width = l[i].Width;
    }
    return columns;
}

void ApplyExplorerLayout(TExplorerLayout layout)
{
    TDataGrid* grid = mainGrid();
    // The footer's sums belong to the view that set them; the next view's footers come after its rows.
    grid->SetFooters({});
    grid->SetColumns(ExplorerLayoutColumns(layout));
}

// One function without arguments for each layout. A new layout needs its table, a TExplorerLayout
// value, a case in layoutOf and a function here.
void SetupReservationGridColumns() { ApplyExplorerLayout(TExplorerLayout::Reservation); }
void SetupReservationCityGridColumns() { ApplyExplorerLayout(TExplorerLayout::ReservationCity); }
void SetupCommissionGridColumns() { ApplyExplorerLayout(TExplorerLayout::Commission); }
void SetupGuestGridColumns() { ApplyExplorerLayout(TExplorerLayout::Guest); }
void SetupGuestsTodayGridColumns() { ApplyExplorerLayout(TExplorerLayout::GuestsToday); }
void SetupCreateBillGridColumns() { ApplyExplorerLayout(TExplorerLayout::CreateBill); }
void SetupCheckOutGridColumns() { ApplyExplorerLayout(TExplorerLayout::CheckOut); }
void SetupSundryBillGridColumns() { ApplyExplorerLayout(TExplorerLayout::SundryBill); }
void SetupPayableGridColumns() { ApplyExplorerLayout(TExplorerLayout::Payable); }
void SetupPaymentGridColumns() { ApplyExplorerLayout(TExplorerLayout::Payment); }
void SetupSundryPaymentGridColumns() { ApplyExplorerLayout(TExplorerLayout::SundryPayment); }
void SetupPaymentAuditGridColumns() { ApplyExplorerLayout(TExplorerLayout::PaymentAudit); }
void SetupQuoteGridColumns() { ApplyExplorerLayout(TExplorerLayout::Quote); }
