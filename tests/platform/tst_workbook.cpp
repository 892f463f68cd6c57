// The workbook writer: values by type as the sheet holds them, amounts exact to their places, and a
// file that is never replaced.
#include "SheetReader.h"
#include "Workbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Each test that writes a file does so in a temporary folder of its own, since both writers refuse
// a path that exists. What was written is then read back, through TSheetReader for workbooks and
// as raw text for CSV.
class TestWorkbook : public QObject {
    Q_OBJECT

    static TSheet sheet()
    {
        TSheet s;
        // The number after a title is the column's decimal places. Columns without one take their
        // values by type, so a text such as 00123 stays text there, while the text 10.5 under
        // Deposit becomes a number.
        s.Columns = {{"Guest #"}, {"Total", 2}, {"Adults"}, {"Arrival"}, {"Booked"}, {"Deposit", 2}, {"Phone"}};
        const QDateTime booked(QDate(2026, 3, 5), QTime(9, 7, 3));
        // The same column gets different types in the two rows: an int and a qlonglong under
        // Adults, a QDateTime at midnight and a QDate under Arrival. Empty values appear both as
        // null QVariants and as an empty string.
        s.Rows = {
            {"QN-000001", 1234.5, 2, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), booked, QStringLiteral("10.5"), "00123"},
            {"QN-000002", -0.01, qlonglong(3), QDate(2026, 12, 31), QVariant(), QVariant(), ""},
        };
        // The footer's amount is the sum of the two rows, 1234.5 - 0.01 = 1234.49.
        s.Footer = {QVariant(), 1234.49, QVariant(), QVariant(), QVariant(), QVariant(), "Total"};
        return s;
    }

private slots:
    void valuesKeepTheirType()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sheet.xlsx");
        QString error;
        QVERIFY2(WriteWorkbook(sheet(), path, &error), qPrintable(error));
        const TSheetReader r(path);
        QVERIFY2(r.Error.isEmpty(), qPrintable(r.Error));
        QCOMPARE(r.RowTexts(0), (QStringList{"Guest #", "Total", "Adults", "Arrival", "Booked", "Deposit", "Phone"}));
        QVERIFY(r.Rows[0][0].Bold);
        // One header row, two data rows and the footer, so the indexes used below are 0, 1 and 2,
        // and 3.
        QCOMPARE(r.Rows.size(), 4);

        const auto& row = r.Rows[1];
        QVERIFY(!row[0].IsNumber);
        QCOMPARE(row[0].Text, QString("QN-000001"));
        QVERIFY(row[1].IsNumber);
        QCOMPARE(row[1].Number, 1234.5);
        QCOMPARE(row[1].Format, QString("#,##0.00"));
        QVERIFY(row[2].IsNumber);
        QCOMPARE(row[2].Number, 2.0);
        QVERIFY(row[3].IsNumber);
        QCOMPARE(row[3].Number, TSheetReader::Serial(QDate(2026, 3, 5)));
        // A QDateTime at midnight reads back as a whole day with a date-only format, whereas the
        // Booked value below has a time and gets the longer format.
        QCOMPARE(row[3].Format, QString("dd/mm/yyyy"));
        QVERIFY(row[4].IsNumber);
        // A time is a fraction of a day: 9:07:03 is 32823 seconds, and 32823 / 86400 is about
        // 0.3799. The tolerance of 1e-6 day is under a tenth of a second.
        QVERIFY(qAbs(row[4].Number - (TSheetReader::Serial(QDate(2026, 3, 5)) + (9 * 3600 + 7 * 60 + 3) / 86400.0)) < 1e-6);
        QCOMPARE(row[4].Format, QString("dd/mm/yyyy hh:mm:ss"));
        // A number column's value stored as text is written as a number; a text column keeps its zeros.
        QVERIFY(row[5].IsNumber);
        QCOMPARE(row[5].Number, 10.5);
        QVERIFY(!row[6].IsNumber);
        QCOMPARE(row[6].Text, QString("00123"));

        const auto& second = r.Rows[2];
        QCOMPARE(second[1].Number, -0.01);
        QCOMPARE(second[2].Number, 3.0);
        QCOMPARE(second[3].Number, TSheetReader::Serial(QDate(2026, 12, 31)));
        // An empty value may come back as a blank cell or as no cell at all, so the size is tested
        // before the index is used.
        QVERIFY(second.size() < 5 || second[4].Text.isEmpty());

        const auto& footer = r.Rows[3];
        QVERIFY(footer[1].IsNumber && footer[1].Bold);
        QCOMPARE(footer[1].Number, 1234.49);
        QCOMPARE(footer[6].Text, QString("Total"));
    }

    // A number column's amounts are read back as the decimal numbers of their places, whatever the
    // sums that made them left in the last binary digits.
    void amountsAreReadBackExactToTheirPlaces_data()
    {
        QTest::addColumn<double>("written");
        QTest::addColumn<double>("read");
        QTest::addColumn<int>("places");
        QTest::newRow("a sum just above") << 23 * 0.4 << 9.2 << 2;           // 9.200000000000001
        QTest::newRow("its reversal") << -(23 * 0.4) << -9.2 << 2;
        QTest::newRow("tenths added") << 0.1 + 0.2 << 0.3 << 2;              // 0.30000000000000004
        QTest::newRow("a half cent up") << 1.005 << 1.01 << 2;               // stored as 1.00499999999999989
        // The nearest double to -2.675 lies slightly nearer zero, so rounding the binary value
        // would give -2.67. The expected -2.68 needs rounding on the decimal digits, away from
        // zero.
        QTest::newRow("a half cent away from zero") << -2.675 << -2.68 << 2;
        QTest::newRow("a rate's six places") << 0.1 * 3 << 0.3 << 6;
    }
    void amountsAreReadBackExactToTheirPlaces()
    {
        QFETCH(double, written);
        QFETCH(double, read);
        QFETCH(int, places);
        TSheet s;
        s.Columns = {{"Amount", places}, {"As text", places}};
        // 17 significant digits are enough to identify a double, so the text column carries the
        // same binary remainder as the number column: 1.005 becomes 1.0049999999999999. Both
        // columns must read back the same amount.
        s.Rows = {{written, QString::number(written, 'g', 17)}};
        QTemporaryDir dir;
        const QString path = dir.filePath("amounts.xlsx");
        QString error;
        QVERIFY2(WriteWorkbook(s, path, &error), qPrintable(error));
        const TSheetReader r(path);
        QVERIFY2(r.Error.isEmpty(), qPrintable(r.Error));
        for (int c = 0; c < 2; ++c) {
            QVERIFY(r.Rows[1][c].IsNumber);
            // QCOMPARE treats nearly equal doubles as equal and would let 9.200000000000001 pass
            // for 9.2, hence the plain comparison.
            QVERIFY2(r.Rows[1][c].Number == read, qPrintable(r.Rows[1][c].Text)); // exact, not fuzzy
        }
    }

    void anExistingFileIsLeftAsItIs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Manage Guests_ALL_532026_09073.xlsx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an earlier export");
        // Closing flushes the text to disk before the writer meets the file, and lets the same
        // QFile be opened for reading later.
        f.close();
        QString error;
        QVERIFY(!WriteWorkbook(sheet(), path, &error));
        QCOMPARE(error, QString("The file Manage Guests_ALL_532026_09073.xlsx exists already."));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("an earlier export"));
        // Hidden files are listed too, so a temporary file left behind by the refused write would
        // fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Manage Guests_ALL_532026_09073.xlsx"});
    }

    void aMissingFolderIsNamed()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("gone");
        QString error;
        QVERIFY(!WriteWorkbook(sheet(), folder + "/a.xlsx", &error));
        QCOMPARE(error, QString("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
        // The writer must report the missing folder and not create it.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void theWorkbookGetsTheUsersFileModes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("modes.xlsx");
        // The error argument is left out here, so callers may omit it.
        QVERIFY(WriteWorkbook(sheet(), path));
        QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOwner));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"modes.xlsx"});
    }

    // The CSV writer: plain numbers at the column's decimals, dates as day/month/year, quoted
    // fields where a separator, quote or line break would split them; an existing file stays.
    void csvFieldsAndQuoting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sheet.csv");
        TSheet s = sheet();
        // This row brings the hard cases: quotes, a comma and a line break in one field, an amount
        // with more decimals than its column, and the integer 7 in a two-place column.
        s.Rows.append({"Say \"hi\", then\nleave", 1234567.891, 0, QVariant(), QVariant(), 7, "555 1234"});
        QString error;
        QVERIFY2(WriteCsv(s, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Rows end in CR LF, while the line break inside the quoted field stays a bare LF. Amounts
        // have no thousands separator, unlike the workbook's format: 1234567.891 becomes
        // 1234567.89 and 7 becomes 7.00. Null values leave empty fields, so the separators still
        // keep each column in place.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QString("Guest #,Total,Adults,Arrival,Booked,Deposit,Phone\r\n"
                         "QN-000001,1234.50,2,05/03/2026,05/03/2026 09:07:03,10.50,00123\r\n"
                         "QN-000002,-0.01,3,31/12/2026,,,\r\n"
                         "\"Say \"\"hi\"\", then\nleave\",1234567.89,0,,,7.00,555 1234\r\n"
                         ",1234.49,,,,,Total\r\n"));
        // QFile refuses to open a file it already holds open, so it is closed before the second
        // read below.
        f.close();

        QVERIFY(!WriteCsv(sheet(), path, &error));
        QCOMPARE(error, QString("The file sheet.csv exists already."));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The second call passed the sheet without the appended row, so finding "Say" shows that
        // the first file's content survived.
        QVERIFY(f.readAll().contains("Say"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sheet.csv"});
    }

    // Texts a spreadsheet would run: the CSV holds them behind an apostrophe, the workbook as plain
    // strings; numbers, negative ones too, stay numbers in both.
    void formulaTextsAreNeverRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("csv");
        QTest::newRow("sum") << "=1+2" << "'=1+2";
        // The apostrophe goes in front of the text first and the CSV quoting is put around both,
        // so it stands inside the outer quotes.
        QTest::newRow("link") << "=HYPERLINK(\"http://evil.example/\",\"Open\")"
                              << "\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Open\"\")\"";
        QTest::newRow("command") << "=cmd|' /C calc'!A0" << "'=cmd|' /C calc'!A0";
        QTest::newRow("plus") << "+27 21 555 0100" << "'+27 21 555 0100";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A9)" << "'@SUM(A1:A9)";
        QTest::newRow("tab") << "\t=1+2" << "'\t=1+2";
        // A carriage return is a line break to CSV and forces quotes, whereas the tab above needs
        // only the apostrophe.
        QTest::newRow("carriage return") << "\r=1+2" << "\"'\r=1+2\"";
        QTest::newRow("inside the text") << "Smith=1+2" << "Smith=1+2";
        QTest::newRow("apostrophe already") << "'quoted" << "'quoted";
    }
    void formulaTextsAreNeverRun()
    {
        QFETCH(QString, text);
        QFETCH(QString, csv);
        QTemporaryDir dir;
        TSheet s;
        s.Columns = {{"Surname"}, {"Amount", 2}, {"Count"}};
        // A leading minus alone is no reason for an apostrophe: -12.5 is a number, and the text
        // -7.25 becomes one because its column has decimals. Both must appear unprefixed in the
        // CSV.
        s.Rows = {{text, -12.5, -3}, {"Lee", QStringLiteral("-7.25"), 1}};
        QString error;
        QVERIFY2(WriteCsv(s, dir.filePath("s.csv"), &error), qPrintable(error));
        QFile f(dir.filePath("s.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QString("Surname,Amount,Count\r\n%1,-12.50,-3\r\nLee,-7.25,1\r\n").arg(csv));

        QVERIFY2(WriteWorkbook(s, dir.filePath("s.xlsx"), &error), qPrintable(error));
        const TSheetReader r(dir.filePath("s.xlsx"));
        QVERIFY2(r.Error.isEmpty(), qPrintable(r.Error));
        const auto& cell = r.Rows[1][0];
        QVERIFY(!cell.IsNumber && !cell.Formula);
        // The workbook keeps the text exactly as given, without the apostrophe the CSV adds,
        // because a string cell is not evaluated.
        QCOMPARE(cell.Text, text);
        QVERIFY(r.Rows[1][1].IsNumber && !r.Rows[1][1].Formula);
        QCOMPARE(r.Rows[1][1].Number, -12.5);
        QCOMPARE(r.Rows[1][2].Number, -3.0);
        QCOMPARE(r.Rows[2][1].Number, -7.25);
    }

    void fileNamesHoldNoPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Manage Reservations_ALL_532026_09073.xlsx" << "Manage Reservations_ALL_532026_09073.xlsx";
        QTest::newRow("slash") << "Manage Guests_Town/City_1.xlsx" << "Manage Guests_Town-City_1.xlsx";
        // Only the separator is replaced; the dots stay, as without a separator they no longer
        // lead to a parent folder.
        QTest::newRow("backslash and dots") << "..\\x.xlsx" << "..-x.xlsx";
        // Each reserved character turns into one hyphen, seven in all here, so the length of the
        // name does not change.
        QTest::newRow("reserved") << "a:b*c?d\"e<f>g|h.xlsx" << "a-b-c-d-e-f-g-h.xlsx";
    }
    void fileNamesHoldNoPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(SafeFileName(name), safe);
    }
};

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
