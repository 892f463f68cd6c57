// The online-booking viewer: the mirror file read line by line (UTF-8, Latin-1 where a line is not
// UTF-8), a pick handed to the reservation editor or refused when a reservation holds it, and Erase
// taking away only what was shown.
#include "FormControls.h"
#include "ResvFixture.h"

#include <QLineEdit>

#include "MessageService.h"
#include "NewReservation.h"
#include "Online.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

// Drives the online-booking viewer over a mirror file that the tests write themselves. Showing the
// viewer reads the file into its list, a double click on a row hands the booking number to the
// reservation editor, and Erase takes the listed lines out of the file and reads it again. The
// tests share OnlineMirrorPath and one directory, so init() removes the file before each test. A
// test that wants rows has to write the file before it shows the viewer.
class TestOnline : public QObject {
    Q_OBJECT

    TResvFixture fx;
    QTemporaryDir dir;
    std::unique_ptr<TfrmNewReservation> editor;
    std::unique_ptr<TfrmOnline> viewer;

    // WriteOnly on its own empties an existing file first, whereas Append adds to its end. Text
    // mode is not asked for, so "\r\n" reaches the file byte for byte.
    void writeMirror(const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
    {
        QFile f(OnlineMirrorPath);
        QVERIFY(f.open(mode));
        f.write(bytes);
    }
    QByteArray mirror()
    {
        QFile f(OnlineMirrorPath);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList rows()
    {
        QStringList list;
        // The table widget counts rows from 0, while the picks passed to
        // grdOnlineTransDblClickCell count from 1, with 0 for the header. The booking text sits in
        // column 1.
        for (int r = 0; r < Control<QTableWidget>(viewer, "grdOnlineTrans")->rowCount(); ++r)
            list << Control<QTableWidget>(viewer, "grdOnlineTrans")->item(r, 1)->text();
        return list;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        fx.setUp();
        OnlineMirrorPath = dir.filePath("newbookingsmirror.txt");
        QFile::remove(OnlineMirrorPath);
        // The editor comes before the viewer because it is the target of a pick, reached through
        // frmNewReservation; cleanup() takes them down in reverse order.
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        viewer = std::make_unique<TfrmOnline>();
        frmOnline = viewer.get();
    }
    void cleanup()
    {
        viewer.reset();
        editor.reset();
        fx.tearDown();
    }

    void rowsAndBookingNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("number");
        QTest::newRow("number and two fields") << QByteArray("1234|A|B") << "1234   |   A   |   B" << true << 1234;
        QTest::newRow("not a number") << QByteArray("abc|x") << "abc   |   x" << false << 0;
        QTest::newRow("number alone") << QByteArray("777") << "777" << true << 777;
        // The blanks are kept in the row: "  42 " followed by the separator "   |   " gives four
        // blanks before the bar. The number is still read as 42.
        QTest::newRow("blanks around") << QByteArray("  42 |Smith ") << "  42    |   Smith " << true << 42;
        // The byte FC cannot stand in UTF-8, so the whole line has to be read as Latin-1. The next
        // row holds the same name in UTF-8, as C3 BC.
        QTest::newRow("latin-1 line") << QByteArray("99|M\xfcller|K\xf6ln") << QString::fromUtf8("99   |   Müller   |   Köln") << true << 99;
        QTest::newRow("utf-8 line") << QByteArray("98|M\xc3\xbcller") << QString::fromUtf8("98   |   Müller") << true << 98;
    }
    void rowsAndBookingNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, row);
        QFETCH(bool, isNumber);
        QFETCH(int, number);
        writeMirror(line + "\r\n");
        viewer->show();
        QCOMPARE(Control<QTableWidget>(viewer, "grdOnlineTrans")->horizontalHeaderItem(1)->text(), QString("Booking Transactions"));
        QCOMPARE(rows(), QStringList{row});
        int got = -1;
        QString text;
        QCOMPARE(BookingNumberOf(row, got, text), isNumber);
        if (isNumber)
            QCOMPARE(got, number);
    }

    void pickHandsTheBookingToTheEditor()
    {
        writeMirror("1234|A|B\n555|Ann|Smith\n");
        // This reservation holds booking 1234, so a pick of the first row must be refused.
        fx.addReservation("RV-000003", "Confirmed", 0, 1234);
        fx.exec("UPDATE qn_RESERVA SET ResvGuestNoFK = 'QN-000009'");
        // The "0" is a known starting value: as long as the field still shows it, the pick has
        // handed nothing over.
        editor->findChild<QLineEdit*>("edtProviderRef")->setText("0");
        viewer->show();
        TMessageScript messages;
        // Already processed: told with the reservation and its guest, nothing changes.
        viewer->grdOnlineTransDblClickCell(1, 1);
        QCOMPARE(messages.Texts(), QStringList{"There Online Booking Id 1234 \rhas already been procesed.\rResvNo:  RV-000003 \rGuestNo: QN-000009"});
        QCOMPARE(editor->findChild<QLineEdit*>("edtProviderRef")->text(), QString("0"));
        QVERIFY(viewer->isVisible());
        // A new booking: No keeps everything, Yes hands it over and closes the viewer.
        messages.Clear();
        // The answer is queued before the double click, because the question is asked and answered
        // inside that call.
        messages.Answer(mrNo);
        viewer->grdOnlineTransDblClickCell(1, 2);
        QCOMPARE(messages.Texts(), QStringList{"Newbooking id: 555\rwas selected. Please confirm to continue."});
        QCOMPARE(editor->findChild<QLineEdit*>("edtProviderRef")->text(), QString("0"));
        QVERIFY(viewer->isVisible());
        messages.Answer(mrYes);
        viewer->grdOnlineTransDblClickCell(1, 2);
        QCOMPARE(editor->findChild<QLineEdit*>("edtProviderRef")->text(), QString("555"));
        QVERIFY(!viewer->isVisible());
    }

    void badPicksTell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("header row") << 1 << 0 << "No booking was selected...Double click on grid.";
        QTest::newRow("indicator column") << 0 << 1 << "No booking was selected...Double click on grid.";
        QTest::newRow("not a number") << 1 << 2 << "'abc' is not a valid integer value";
    }
    void badPicksTell()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        writeMirror("1234|A\nabc|x\n");
        viewer->show();
        editor->findChild<QLineEdit*>("edtProviderRef")->setText("0");
        TMessageScript messages;
        viewer->grdOnlineTransDblClickCell(column, row);
        QCOMPARE(messages.Texts(), QStringList{text});
        QCOMPARE(editor->findChild<QLineEdit*>("edtProviderRef")->text(), QString("0"));
    }

    void eraseKeepsLinesAppendedSince()
    {
        writeMirror("1|A\r\n2|B\r\n");
        viewer->show();
        QCOMPARE(rows().size(), 2);
        writeMirror("3|C\r\n4|D", QIODevice::Append); // the outside process writes on; its last line is not complete
        TMessageScript messages;
        messages.Answer(mrNo);
        Control<QPushButton>(viewer, "btnDeleteBookings")->click();
        QVERIFY(messages.Texts().front().startsWith("        WARNING WARNING WARNING\rThe contents bookings file will be ERASED"));
        QCOMPARE(mirror(), QByteArray("1|A\r\n2|B\r\n3|C\r\n4|D"));
        messages.Answer(mrYes);
        Control<QPushButton>(viewer, "btnDeleteBookings")->click();
        // Erase takes away the two lines that were listed when the viewer was shown, and what came
        // later stays, complete or not. Had it emptied the file, bookings 3 and 4 would be lost
        // without anyone having seen them.
        QCOMPARE(mirror(), QByteArray("3|C\r\n4|D"));
        QCOMPARE(rows(), QStringList{"3   |   C"}); // the line still being written waits for the next read
    }

    // The file is read in bounds whatever it holds: a line without its line end waits for the
    // next read, a line too long and the lines past the limit are left out, and the clerk is told
    // which; Erase takes away only the listed lines.
    void boundedReadLeavesOutWhatItCannotList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("last");   // the last row listed
        QTest::addColumn<QString>("told");   // what the warning says, after the file's name; empty: none
        QTest::addColumn<QByteArray>("kept"); // the file after Erase
        const QByteArray longLine = "2|" + QByteArray(kMirrorLineBytes, 'x');
        QByteArray many;
        for (int i = 1; i <= kMirrorMaxLines + 1; ++i)
            many += QByteArray::number(i) + "|Guest\n";
        QTest::newRow("half-written last line") << QByteArray("1|A\n2|B") << 1 << "1   |   A" << "" << QByteArray("2|B");
        // A line of exactly kMirrorLineBytes characters is still listed, so its "\r\n" must not
        // count towards the limit. The long line of the next row is two bytes over, because of its
        // "2|".
        QTest::newRow("half-written line after a full one at the limit")
            << QByteArray("1|A\r\n" + QByteArray(kMirrorLineBytes, 'y') + "\r\n3|") << 2
            << QString(kMirrorLineBytes, 'y') << "" << QByteArray("3|");
        QTest::newRow("a line too long") << QByteArray("1|A\n" + longLine + "\n3|C\n") << 2 << "3   |   C"
                                         << " longer than 4096 characters were left out (line 2)." << QByteArray(longLine + "\n");
        // 1 << 20 is 1048576 bytes without a line end. That counts as a line still being written,
        // not as one too long, so no warning is expected.
        QTest::newRow("a huge line without its end") << QByteArray("1|A\n" + QByteArray(1 << 20, 'z')) << 1 << "1   |   A" << ""
                                                     << QByteArray(1 << 20, 'z');
        QTest::newRow("more lines than the list holds")
            << many << kMirrorMaxLines << QString("%1   |   Guest").arg(kMirrorMaxLines)
            << " holds more than 10000 bookings: only the first 10000 are listed, the lines after them were left out."
            << QByteArray(QByteArray::number(kMirrorMaxLines + 1) + "|Guest\n");
    }
    void boundedReadLeavesOutWhatItCannotList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, listed);
        QFETCH(QString, last);
        QFETCH(QString, told);
        QFETCH(QByteArray, kept);
        writeMirror(bytes);
        // The script has to be in place before the viewer is shown, because the warning comes up
        // while the file is being read.
        TMessageScript messages;
        viewer->show();
        QCOMPARE(Control<QTableWidget>(viewer, "grdOnlineTrans")->rowCount(), listed);
        QCOMPARE(Control<QTableWidget>(viewer, "grdOnlineTrans")->item(listed - 1, 1)->text(), last);
        if (told.isEmpty()) {
            QVERIFY(messages.Shown().isEmpty());
        } else {
            QCOMPARE(messages.Shown().size(), 1);
            QVERIFY2(messages.Texts()[0].contains(QDir::toNativeSeparators(OnlineMirrorPath)), qPrintable(messages.Texts()[0]));
            QVERIFY2(messages.Texts()[0].endsWith(told), qPrintable(messages.Texts()[0]));
        }
        messages.Clear();
        messages.Answer(mrYes);
        Control<QPushButton>(viewer, "btnDeleteBookings")->click();
        QCOMPARE(mirror(), kept);
    }

    void missingFile_data()
    {
        QTest::addColumn<bool>("erase");
        QTest::newRow("listed") << false;
        QTest::newRow("erased") << true;
    }
    void missingFile()
    {
        QFETCH(bool, erase);
        // init() has removed the file, so the viewer opens without one and must still show its
        // column heading over an empty list.
        viewer->show();
        QVERIFY(rows().isEmpty());
        QCOMPARE(Control<QTableWidget>(viewer, "grdOnlineTrans")->horizontalHeaderItem(1)->text(), QString("Booking Transactions"));
        if (erase) {
            TMessageScript messages;
            messages.Answer(mrYes);
            Control<QPushButton>(viewer, "btnDeleteBookings")->click();
            QVERIFY(!QFile::exists(OnlineMirrorPath)); // nothing made where there was nothing
        }
    }
};

QTEST_MAIN(TestOnline)
#include "tst_online.moc"
