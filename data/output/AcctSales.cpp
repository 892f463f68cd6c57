/*
 * Reads one period's paid bill lines into a grid and turns that grid into a sheet for an
 * accounting package. FetchAcctSales sets the columns and binds the lines; the footer sums, the
 * export sheet and the missing-key count then work from the same grid, so it has to be filled
 * first. The query, the column list and the column numbers in the header describe one layout and
 * must change together.
 */
#include "AcctSales.h"

#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "StatusWords.h"
#include "TLGlobal.h"
#include "Workbook.h"

namespace {

// The two layouts differ in the client account and the name only.
QString salesSql(TAcctKind kind)
{
    const bool debtor = kind == TAcctKind::Debtor;
    // AcctSalesColumns makes the same choice of account and name field. If the two differ, the
    // grid asks for a field the query does not return.
    const QString client = debtor ? QStringLiteral("GuestAccNo") : QStringLiteral("BillGuestNoFK");
    const QString name = debtor ? QStringLiteral("GuestSurName") : QStringLiteral("BillGuestName");
    // Left joins: a line whose service or tax rate was deleted is still a sale of the period.
    const QString guestJoin = debtor ? QStringLiteral(" LEFT OUTER JOIN qn_GUESTS ON BillGuestNoFK = GuestNo") : QString();
    // GuestNo may be tested only where qn_GUESTS is joined, so a sundry query gets neither piece.
    const QString guestGone = debtor ? QStringLiteral(" OR GuestNo IS NULL") : QString();
    // The four-argument arg() fills %1 to %4 in one pass: account, name, guest test, guest join.
    // AcctMissingKey is 1 when a line names a service or tax rate that its join did not find. A
    // line with no tax code at all therefore gives 0, one with a deleted tax rate 1.
    return QStringLiteral(
               "SELECT BillStatus, BillLineAcctPeriodStr, BillLineDate, BillLineDebtorInd, %1, BillLineBillNo, %2, "
               "BillLineTotalAmount, TaxExtCode, COALESCE(BillLineDummy0, 0) AS BillLineDummy0, "
               "COALESCE(BillLineDummyChar, '') AS BillLineDummyChar, ServAccNo, COALESCE(BillLineDummy1, 1) AS BillLineDummy1, "
               "CASE WHEN (COALESCE(BillLineServTypeID, '') <> '' AND ServGUID IS NULL) "
               "OR (COALESCE(BillLineTaxID, '') <> '' AND TaxKeyID IS NULL)%3 THEN 1 ELSE 0 END AS AcctMissingKey "
               "FROM QN_BILLLINES INNER JOIN qn_BILLHEADER ON BillLineBillNo = BillNo%4 "
               "LEFT OUTER JOIN QN_TAXTABLE ON BillLineTaxID = TaxKeyID "
               "LEFT OUTER JOIN QN_SERVICE ON ServGUID = BillLineServTypeID "
               "WHERE UPPER(TRIM(BillType)) = :PBillType AND UPPER(TRIM(BillStatus)) = :PBillStatus "
               "AND COALESCE(BillLineServTypeID, '') <> :PPayment "
               "AND BillLineAcctPeriodStr = :PMonth AND BillLineAcctPeriodYearStr = :PYear "
               // the date and bill order of the package; the rest only keeps the file the same run after run
               "ORDER BY BillLineDate, BillLineBillNo, BillLineDateTime, BillLineID")
        .arg(client, name, guestGone, guestJoin);
}

} // namespace

QVector<TGridColumn> AcctSalesColumns(TAcctKind kind)
{
    const bool debtor = kind == TAcctKind::Debtor;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // The layout repeats these columns, so each is built once and placed as often as needed.
    const TGridColumn zero{QStringLiteral("BillLineDummy0"), QStringLiteral("0"), centre, 40, 0};
    const TGridColumn one{QStringLiteral("BillLineDummy1"), QStringLiteral("1"), centre, 40, 0};
    const TGridColumn blank{QStringLiteral("BillLineDummyChar"), QStringLiteral("Blank Column"), left, 80};
    const TGridColumn total{QStringLiteral("BillLineTotalAmount"), QStringLiteral("Total"), right, 90, 2};
    // Stays last, so that hiding it leaves the numbers of the columns before it unchanged.
    TGridColumn missing{kAcctMissingKeyField, QStringLiteral("Missing Key"), centre, 0, 0};
    return {{QStringLiteral("BillStatus"), QStringLiteral("Status"), left, 165},
            {QStringLiteral("BillLineAcctPeriodStr"), QStringLiteral("Period"), left, 50},
            {QStringLiteral("BillLineDate"), QStringLiteral("Date"), left, 95},
            {QStringLiteral("BillLineDebtorInd"), QStringLiteral("G/D/C"), centre, 45},
            {debtor ? QStringLiteral("GuestAccNo") : QStringLiteral("BillGuestNoFK"), QStringLiteral("Client Account"), left, 100},
            {QStringLiteral("BillLineBillNo"), QStringLiteral("Invoice #"), left, 80},
            {debtor ? QStringLiteral("GuestSurName") : QStringLiteral("BillGuestName"), QStringLiteral("Name"), left, 140},
            total,
            {QStringLiteral("TaxExtCode"), QStringLiteral("Vat/Tax Code"), centre, 80},
            zero,
            blank,
            blank,
            {QStringLiteral("ServAccNo"), QStringLiteral("Contra Acc"), left, 165},
            one,
            one,
            zero,
            zero,
            zero,
            total,
            missing};
}

bool FetchAcctSales(TAcctKind kind, int month, int year, TDataGrid* grid)
{
    // The dataset is shared through QnDataMod; the rows of an earlier fetch go before the columns
    // are replaced.
    QnDataMod->ADOAcctDataSet.Close();
    if (grid) {
        // The flag column has to exist before it can be hidden, so SetColumns comes first.
        grid->SetColumns(AcctSalesColumns(kind));
        grid->SetColumnVisible(kAcctMissingKeyField, false);
    }
    const bool debtor = kind == TAcctKind::Debtor;
    // Month and year are compared as text without padding: March is bound as "3", which does not
    // match a stored "03".
    return LoadGrid(QnDataMod->ADOAcctDataSet, QnDataMod->ADOAcctDataSource, grid, salesSql(kind),
                    {{"PBillType", debtor ? QStringLiteral("RSV") : QStringLiteral("SUN")},
                     {"PBillStatus", QStringLiteral("PAID")},
                     {"PPayment", kPaymentService},
                     {"PMonth", QString::number(month)},
                     {"PYear", QString::number(year)}},
                    debtor ? QStringLiteral("Pastel Sales Invoice failed.  Details: ")
                           : QStringLiteral("Pastel Sundry Invoice failed.  Details: "));
}

void CalcAcctSalesFooter(TDataGrid* grid)
{
    // Addressed by number, because a field name would not tell the two total columns apart.
    grid->SetFooters({{kAcctFirstTotalColumn, TFooterKind::Sum, QStringLiteral("%.2n")},
                      {kAcctLastTotalColumn, TFooterKind::Sum, QStringLiteral("%.2n")}});
}

QString AcctExportFileName(const QString& month, bool excel, const QDateTime& now)
{
    // Both calls fill the shared texts joined below and overwrite what those held, so they must
    // run first. Taking date and time from one value keeps the parts of the name consistent.
    MakeMonthYearTextFor(now.date());
    MakeTimeTextFor(now.time());
    return QStringLiteral("SalesInv_P") + month + QLatin1Char('_') + DateDayText + DateMonthText + DateYearText + QLatin1Char('_')
           + TimeHourText + TimeMinuteText + TimeSecondText + (excel ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
}

TSheet AcctExportSheet(const TDataGrid& grid)
{
    TSheet sheet = GridSheet(grid);
    // The status is the same word on every line; the package's layout starts at the period.
    if (!grid.isColumnHidden(kAcctStatusColumn) && !sheet.Columns.isEmpty()) {
        // The headings and the rows lose their first entry together; otherwise each value would
        // stand under its neighbour's heading. With the status column hidden nothing is cut, since
        // that would cost the period.
        sheet.Columns.removeFirst();
        for (QVector<QVariant>& row : sheet.Rows)
            if (!row.isEmpty())
                row.removeFirst();
    }
    // Every line below the header is read as an invoice line: a row of sums would be one more.
    sheet.Footer.clear();
    return sheet;
}

int AcctLinesWithoutKey(const TDataGrid& grid)
{
    // The field is a 0 or 1 flag, so a line that lacks both its service and its tax rate still
    // counts once. Grid rows are numbered from 1, and an empty grid gives 0.
    int n = 0;
    for (int r = 1; r <= grid.RowCount(); ++r)
        n += grid.FieldValue(kAcctMissingKeyField, r).toInt() != 0 ? 1 : 0;
    return n;
}
