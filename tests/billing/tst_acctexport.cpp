// The accounting export: the charge lines of a month's paid bills in the accounting package's
// layout, written to a new workbook or CSV file, never over an existing one.
#include "AcctSales.h"
#include "DataGrid.h"
#include "FormControls.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "DataModFixture.h"
#include "SheetReader.h"
#include "TLAcct.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace {

// Eighteen columns. "Total" appears at index 6 and again at 17, so code that looks for a total
// must go by position and not by heading.
const QStringList kHeaders = {"Period", "Date", "G/D/C", "Client Account", "Invoice #", "Name", "Total", "Vat/Tax Code", "0",
                              "Blank Column", "Blank Column", "Contra Acc", "1", "1", "0", "0", "0", "Total"};

// The fixture month's lines, as the file must hold them.
const QStringList kDebtorMarch = {
    "3,27/02/2026,D,SMI001,BL-000001,Smith,1000.00,V0,0,,,4000,1,1,0,0,0,1000.00", // written in February, paid in March
    "3,01/03/2026,D,SMI001,BL-000001,Smith,50.00,V1,0,,,4100,1,1,0,0,0,50.00",
    "3,02/03/2026,D,SMI001,BL-000001,Smith,-50.00,V1,0,,,4100,1,1,0,0,0,-50.00", // the reversal
    "3,03/03/2026,D,SMI001,BL-000001,Smith,30.00,V1,0,,,,1,1,0,0,0,30.00",       // its service was deleted
    "3,03/03/2026,D,SMI001,BL-000001,Smith,12.00,,0,,,4100,1,1,0,0,0,12.00",     // its tax rate was deleted
};
// The name holds a comma and is therefore quoted. SUNDRY has no guest row, yet the line still has
// an account and does not count as one with an empty code.
const QStringList kSundryMarch = {
    "3,04/03/2026,D,SUNDRY,BL-000004,\"Walk In, Ltd\",80.00,V1,0,,,4100,1,1,0,0,0,80.00",
};

// A cell read back from the workbook as the CSV writes it.
QString csvText(const TReadCell& c)
{
    QString text = c.Text;
    if (c.IsNumber) {
        // Dates are stored as days counted from 30/12/1899, so 46082 becomes 01/03/2026. A format
        // with .00 gives two decimals, and other numbers are written whole.
        if (c.Format.startsWith(QLatin1String("dd/")))
            text = QDate(1899, 12, 30).addDays(qint64(c.Number)).toString("dd/MM/yyyy");
        else if (c.Format.contains(QLatin1String(".00")))
            text = QString::number(c.Number, 'f', 2);
        else
            text = QString::number(qint64(c.Number));
    }
    if (text.contains(','))
        text = '"' + text + '"';
    return text;
}

} // namespace

// Each test gets a fresh database, export folder and form from init, then works the form through
// its controls and reads the written file back. Messages are caught by a TMessageScript, so their
// text and type can be compared.
class TstAcctExport : public QObject, public TDataModFixture {
    Q_OBJECT
    std::unique_ptr<TfrmAcct> form;
    std::unique_ptr<QTemporaryDir> folder;
    // The form reads the time through its Clock hook, which returns this member, so the tests can
    // predict the file name to the second.
    QDateTime clock{QDate(2026, 4, 2), QTime(9, 5, 7)};

    TDataGrid* sales() { return Control<TDataGrid>(form, "grdAcctSales"); }
    QPushButton* fetchButton() { return Control<QPushButton>(form, "btnFetchAccTnx"); }
    QPushButton* exportButton() { return Control<QPushButton>(form, "btnAcctExport"); }

    // The period is passed as text, and an open bill gets empty strings for month and year.
    void bill(const QString& no, const QString& type, const QString& status, const QString& guest, const QString& name,
              const QString& month, const QString& year)
    {
        exec("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillStatus, BillGuestNoFK, BillGuestName, BillAcctPeriodStr, "
             "BillAcctPeriodYearStr) VALUES (:PNo, :PType, :PStatus, :PGuest, :PName, :PMonth, :PYear)",
             {{"PNo", no}, {"PType", type}, {"PStatus", status}, {"PGuest", guest}, {"PName", name}, {"PMonth", month}, {"PYear", year}});
    }
    // The test object lives through all the tests, so the count runs on: storeMonth adds 11 lines,
    // and the second test starts at {LINE-012}.
    int lines = 0;
    // The count also sets the time stamp, one second later per line from 10:00, so lines of the
    // same day keep the order in which they were added. date and the period are separate on
    // purpose: a February line can belong to March.
    void line(const QString& bill, const QDate& date, const QString& service, const QString& tax, double total, const QString& month,
              const QString& year)
    {
        ++lines;
        exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineDate, BillLineTaxID, "
             "BillLineTotalAmount, BillLineDateTime, BillLineAcctPeriodStr, BillLineAcctPeriodYearStr, BillLineDebtorInd, "
             "BillLineDummy1, BillLineDummy0, BillLineDummyChar) VALUES (:PId, :PBill, :PServ, :PDate, :PTax, :PTotal, :PStamp, "
             ":PMonth, :PYear, 'D', 1, 0, '')",
             {{"PId", QString("{LINE-%1}").arg(lines, 3, 10, QChar('0'))}, {"PBill", bill}, {"PServ", service},
              {"PDate", QDateTime(date, QTime(0, 0))}, {"PTax", tax}, {"PTotal", total},
              {"PStamp", QDateTime(date, QTime(10, 0).addSecs(lines))}, {"PMonth", month}, {"PYear", year}});
    }

    // March 2026: a paid reservation bill with a reversal, a payment line and two lines whose keys
    // are gone; a cancelled bill; a paid sundry bill; paid bills of other periods; an open bill.
    void storeMonth()
    {
        exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc, TaxExtCode) VALUES ('VAT', 'Vat', 15, 'V1')");
        exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc, TaxExtCode) VALUES ('ZERO', 'None', 0, 'V0')");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServTaxIDFK, ServDesc, ServAccNo) VALUES ('{SERV-ROOM}', 'ZERO', 'Room', '4000')");
        exec("INSERT INTO QN_SERVICE (ServGUID, ServTaxIDFK, ServDesc, ServAccNo) VALUES ('{SERV-BAR}', 'VAT', 'Bar', '4100')");
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestAccNo) VALUES ('QN-000001', 'Ann', 'Smith', 'SMI001')");
        bill("BL-000001", "RSV", "Paid", "QN-000001", "Ann Smith", "3", "2026");
        // Added out of date order, so a file in date order cannot come from insertion order alone.
        // No service row has this key, which leaves the contra account empty.
        line("BL-000001", {2026, 3, 3}, "{SERV-GONE}", "VAT", 30, "3", "2026");
        // No tax row has the key OLDTAX, so the exported tax code is empty.
        line("BL-000001", {2026, 3, 3}, "{SERV-BAR}", "OLDTAX", 12, "3", "2026");
        line("BL-000001", {2026, 3, 1}, "{SERV-BAR}", "VAT", 50, "3", "2026");
        line("BL-000001", {2026, 2, 27}, "{SERV-ROOM}", "ZERO", 1000, "3", "2026");
        line("BL-000001", {2026, 3, 2}, "{SERV-BAR}", "VAT", -50, "3", "2026");
        // Cancels the five charges, 1000 + 50 - 50 + 30 + 12 = 1042. It is missing from
        // kDebtorMarch because payment lines are not exported.
        line("BL-000001", {2026, 3, 2}, "Payment", "", -1042, "3", "2026");
        bill("BL-000002", "RSV", "Cancelled", "QN-000001", "Ann Smith", "3", "2026");
        line("BL-000002", {2026, 3, 5}, "{SERV-BAR}", "VAT", 70, "3", "2026");
        // Same month a year earlier: it would slip in if only the month were compared.
        bill("BL-000003", "RSV", "Paid", "QN-000001", "Ann Smith", "3", "2025");
        line("BL-000003", {2025, 3, 5}, "{SERV-BAR}", "VAT", 90, "3", "2025");
        bill("BL-000004", "SUN", "Paid", "SUNDRY", "Walk In, Ltd", "3", "2026");
        line("BL-000004", {2026, 3, 4}, "{SERV-BAR}", "VAT", 80, "3", "2026");
        bill("BL-000005", "RSV", "Paid", "QN-000001", "Ann Smith", "4", "2026");
        line("BL-000005", {2026, 4, 1}, "{SERV-BAR}", "VAT", 40, "4", "2026");
        // Its line is dated in March, but the bill is open and has no period, so it must stay out.
        bill("BL-000006", "RSV", "Open", "QN-000001", "Ann Smith", "", "");
        line("BL-000006", {2026, 3, 6}, "{SERV-BAR}", "VAT", 60, "", "");
    }

    // Changes the stored parameter, not the form's field; init and the test without a folder call
    // it before the form is shown.
    void setFolder(const QString& path) { exec("UPDATE QN_PARAMS SET ParamExcelPath = :P", {{"P", path}}); }

    // The form shown, then set to March 2026 and the kind and format asked for, fetched.
    void showMarch(const QString& kind, bool excel)
    {
        // Showing the form fetches once by itself, so the month and kind are chosen after it and
        // fetched again. The 17th shows that the day plays no part, since lines from before and
        // after it in the period are expected alike.
        form->show();
        Control<QDateEdit>(form, "dteAccYear")->setDate(QDate(2026, 3, 17));
        Control<QComboBox>(form, "cboAcctInvType")->setCurrentText(kind);
        (excel ? Control<QRadioButton>(form, "radExcelFormat") : Control<QRadioButton>(form, "radCSVFormat"))->setChecked(true);
        fetchButton()->click();
    }

    QString exported(bool excel) const
    {
        // Worked out again on each call, so moving the clock changes the path. The month is fixed
        // at "3", which fits tests that go through showMarch.
        return folder->filePath(AcctExportFileName("3", excel, clock));
    }

    // The file's lines as CSV texts, the workbook's cells converted the way the CSV writes them.
    static QStringList readBack(const QString& path, bool excel)
    {
        // A file that cannot be read gives a list holding just the reason, so the comparison in
        // the test fails and shows it.
        QStringList out;
        if (excel) {
            const TSheetReader r(path);
            if (!r.Error.isEmpty())
                return {r.Error};
            for (int i = 0; i < r.Rows.size(); ++i) {
                QStringList cells;
                for (const TReadCell& c : r.Rows[i])
                    cells << csvText(c);
                // A row read from the workbook may have fewer cells than there are headings;
                // padding to 18 gives it the same commas as the CSV line.
                while (cells.size() < kHeaders.size())
                    cells << QString();
                out << cells.join(',');
            }
            return out;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {f.errorString()};
        const QString text = QString::fromUtf8(f.readAll());
        // The final CRLF is required and then cut off, since splitting with it in place would add
        // an empty last entry: "a", CRLF, "b", CRLF has to give two lines.
        if (!text.endsWith("\r\n"))
            return {"no CRLF at the end"};
        out = text.chopped(2).split("\r\n");
        return out;
    }

private slots:
    // The rows and the folder parameter are stored before the form is made and shown. The global
    // frmAcct is pointed at this test's form, and the Clock hook captures the test object, so
    // later changes to clock reach the form.
    void init()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        openDataMod();
        folder = std::make_unique<QTemporaryDir>();
        storeMonth();
        setFolder(QDir::toNativeSeparators(folder->path()) + QDir::separator());
        form = std::make_unique<TfrmAcct>();
        frmAcct = form.get();
        form->Clock = [this] { return clock; };
    }

    // The global is cleared before the form it points to is deleted, and the form goes before the
    // data module it works on.
    void cleanup()
    {
        frmAcct = nullptr;
        form.reset();
        closeDataMod();
        folder.reset();
    }

    // Exactly the month's charge lines of the paid bills of the kind, in date and bill order,
    // under the package's headers, without the status and without a row of sums.
    void exportsTheMonthsPaidSales_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("excel");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("withoutKey");
        // The two lines without a key are the one with {SERV-GONE} and the one with OLDTAX.
        QTest::newRow("debtor, workbook") << "Debtor" << true << kDebtorMarch << 2;
        QTest::newRow("debtor, CSV") << "Debtor" << false << kDebtorMarch << 2;
        QTest::newRow("sundry, workbook") << "Sundry Bill" << true << kSundryMarch << 0;
        QTest::newRow("sundry, CSV") << "Sundry Bill" << false << kSundryMarch << 0;
    }
    void exportsTheMonthsPaidSales()
    {
        QFETCH(QString, kind);
        QFETCH(bool, excel);
        QFETCH(QStringList, rows);
        QFETCH(int, withoutKey);
        // Created before the form is shown, so a message raised while showing or fetching would
        // also count against the single one expected below.
        TMessageScript script;
        showMarch(kind, excel);
        QCOMPARE(Control<QLineEdit>(form, "edtAcctMonth")->text(), QString("3"));
        QCOMPARE(sales()->RowCount(), rows.size());
        QCOMPARE(CellTextOf(sales(), "BillStatus", 1), QString("Paid"));
        // Takes the last field of each expected row, counted from the end so that the comma inside
        // a quoted name does no harm. Debtor gives 1042 and Sundry Bill 80.
        double sum = 0;
        for (const QString& r : rows)
            sum += r.section(',', -1).toDouble();
        // Both totals are the file's columns of one field, told apart only by their place.
        QCOMPARE(sales()->FooterValue(kAcctFirstTotalColumn), sum);
        QCOMPARE(sales()->FooterValue(kAcctLastTotalColumn), sum);

        exportButton()->click();
        QCOMPARE(script.Shown().size(), 1);
        const TMessageRequest& said = script.Shown().first();
        const QString name = AcctExportFileName("3", excel, clock);
        QVERIFY2(said.Text.startsWith("The file: " + name + " has been created in folder " + Control<QLineEdit>(form, "edtExcelPath")->text().trimmed()),
                 qPrintable(said.Text));
        // Lines with an empty code are still exported; they turn the message into a warning that
        // ends with their number.
        if (withoutKey) {
            QCOMPARE(said.DlgType, mtWarning);
            QVERIFY2(said.Text.endsWith(QString::number(withoutKey) + " line(s) were exported with an empty code: their service, "
                                        "tax rate or guest no longer exists."),
                     qPrintable(said.Text));
        } else {
            QCOMPARE(said.DlgType, mtInformation);
        }
        const QStringList file = readBack(exported(excel), excel);
        QCOMPARE(file.value(0), kHeaders.join(','));
        QCOMPARE(file.mid(1), rows);
        // csvText gives the same text for a number and for digits stored as text, so the cell
        // types need a check of their own. Columns 6 and 17 are the two totals.
        if (excel) {
            const TSheetReader r(exported(excel));
            QVERIFY(r.Rows[0][0].Bold);
            QVERIFY(r.Rows[1][1].IsNumber); // a date of the sheet
            QVERIFY(r.Rows[1][6].IsNumber && r.Rows[1][17].IsNumber);
            QVERIFY(!r.Rows[1][0].IsNumber); // the period as the bills hold it
        }
    }

    void fileName_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("excel");
        QTest::addColumn<QString>("name");
        // Day, month and second are not padded, while hour and minute are: 5 March at 9:05:07
        // gives 532026 and then 09, 05 and 7.
        QTest::newRow("single-digit day and month") << QDateTime({2026, 3, 5}, {9, 5, 7}) << "3" << true << "SalesInv_P3_532026_09057.xlsx";
        QTest::newRow("CSV, two-digit parts") << QDateTime({2026, 12, 25}, {23, 59, 59}) << "12" << false
                                              << "SalesInv_P12_25122026_235959.csv";
        // The period comes from the month argument and not from the clock: P9 is written in
        // October.
        QTest::newRow("midnight") << QDateTime({2026, 10, 1}, {0, 0, 0}) << "9" << true << "SalesInv_P9_1102026_00000.xlsx";
    }
    void fileName()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, month);
        QFETCH(bool, excel);
        QFETCH(QString, name);
        QCOMPARE(AcctExportFileName(month, excel, now), name);
    }

    // Within the same second the name is the same: the second export is refused and the first
    // file stays as it was; a second later there are two files.
    void aSecondExportToTheSameNameIsRefused()
    {
        TMessageScript script;
        showMarch("Debtor", false);
        exportButton()->click();
        // The path is fixed when this object is made, so it keeps naming the first file after the
        // clock moves on.
        QFile first(exported(false));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray before = first.readAll();
        first.close();
        // Makes sure the first file has content; otherwise the later comparison could pass on two
        // empty files.
        QVERIFY(before.contains("BL-000001"));

        script.Clear();
        // A different kind is fetched, so overwriting or appending would change the bytes compared
        // below.
        Control<QComboBox>(form, "cboAcctInvType")->setCurrentText("Sundry Bill");
        fetchButton()->click();
        exportButton()->click();
        QCOMPARE(script.Texts(), QStringList{"The file " + AcctExportFileName("3", false, clock) + " exists already.\r\r"
                                             "Some errors occurred - Check the following: \r1. The file that you are writing to exists.\r"
                                             "2. The folder where the file must reside is not defined. Please define it."});
        QCOMPARE(script.Shown().first().DlgType, mtError);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), before);
        first.close();
        // Hidden files are counted too, so a leftover from the refused export would show.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // The clock is not set back, so later tests run one second on; they build their file names
        // from clock and are not affected.
        clock = clock.addSecs(1);
        exportButton()->click();
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(readBack(exported(false), false).mid(1), kSundryMarch);
    }

    // Without an export folder Fetch Data and Export are refused and say why; a folder that does
    // not exist fails the export with the reason.
    void withoutAFolderNothingIsFetchedOrWritten()
    {
        // Blanks alone count as no folder.
        setFolder("  ");
        TMessageScript script;
        form->show();
        QVERIFY(Control<QLabel>(form, "imgAcct")->isVisibleTo(form.get()));
        Control<QDateEdit>(form, "dteAccYear")->setDate(QDate(2026, 3, 1));
        QCOMPARE(sales()->RowCount(), 0); // the showing fetched the current month
        const QString refusal = "Please use the Parameter Configuration option and define\rthe export file folder.";
        fetchButton()->click();
        // Five Debtor lines exist for March, so an empty grid shows that the fetch was refused and
        // not that nothing matched.
        QCOMPARE(sales()->RowCount(), 0);
        exportButton()->click();
        QCOMPARE(script.Texts(), (QStringList{refusal, refusal}));
        QCOMPARE(script.Shown().first().DlgType, mtError);
        QVERIFY(QDir(folder->path()).isEmpty());

        script.Clear();
        // A path inside the temporary folder that is never created.
        const QString gone = folder->filePath("gone");
        // Typed into the field while the stored parameter is still blank: the fetch now works, so
        // the field is what the form goes by. Fetching needs a path but not an existing folder;
        // only the export fails.
        Control<QLineEdit>(form, "edtExcelPath")->setText(gone);
        fetchButton()->click();
        QCOMPARE(sales()->RowCount(), kDebtorMarch.size());
        exportButton()->click();
        QCOMPARE(script.Texts().size(), 1);
        QVERIFY2(script.Texts().first().startsWith("The folder " + QDir::toNativeSeparators(gone) + " does not exist.\r\r"),
                 qPrintable(script.Texts().first()));
        // Neither a file nor the folder "gone" may have been created by the attempt.
        QVERIFY(QDir(folder->path()).isEmpty());
    }

    // A month without paid bills: an empty grid and a file of the header alone.
    void anEmptyMonthGivesTheHeaderAlone()
    {
        TMessageScript script;
        form->show();
        // The fixture has no bill for May 2026.
        Control<QDateEdit>(form, "dteAccYear")->setDate(QDate(2026, 5, 1));
        Control<QRadioButton>(form, "radCSVFormat")->setChecked(true);
        fetchButton()->click();
        QCOMPARE(sales()->RowCount(), 0);
        exportButton()->click();
        // The name is built here with "5", as exported() is tied to March. The whole list is
        // compared, so a row of sums or an empty line after the header would fail.
        QCOMPARE(readBack(folder->filePath(AcctExportFileName("5", false, clock)), false), QStringList{kHeaders.join(',')});
    }
};

// Supplies a main that creates the application object the form's widgets need and then runs the
// private slots as tests.
QTEST_MAIN(TstAcctExport)
#include "tst_acctexport.moc"
