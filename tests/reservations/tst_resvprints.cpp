// The printed documents of reservations and rooms: the confirmation with its pro forma invoice, the
// registration card, the room brochure, the free-rooms list and the cleaning check-list, recorded
// for their layout rules and once each as a PDF read back.
#include "Application.h"
#include "Canvas.h"
#include "CanvasDocument.h"
#include "Connection.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "FormControls.h"
#include "GlobalLists.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"
#include "ProcedurePattern.h"
#include "QNRoomOverview.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"
#include "ReferenceData.h"
#include "ResvPrints.h"
#include "CustomLetText.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "NewReservation.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <memory>

namespace {

// Input for a stay of three nights in which each room has two adults at 100 and one child at 50,
// so a room's amount is 3 x (2 x 100 + 1 x 50) = 750.00. GrandTotal and Deposit are not set here;
// a test that checks the totals fills them in itself.
TConfirmationInput confirmation(int rooms = 1)
{
    TConfirmationInput in;
    in.GuestNo = "QN-000001";
    in.BillAddressInd = "G";
    in.ArrivalText = "02/03/2026";
    in.DepartureText = "05/03/2026";
    in.NightsText = "3";
    in.Nights = 3;
    in.AdultsText = "2";
    in.ChildrenText = "1";
    in.PersonsText = "3";
    in.TaxPercText = "15.00 %";
    in.TaxTotalText = "97.83";
    in.ForexTotalText = "0.00";
    in.ForexTaxText = "0.00";
    in.Salutation = "Dear";
    in.Body = "Thank you for your booking.";
    in.Today = QDate(2026, 2, 20);
    for (int i = 1; i <= rooms; ++i)
        in.Rooms.append({QStringLiteral("R%1").arg(i), "Double", "Ann Byrne", "F ", 2, 1, 100, 50});
    // This reads the database, so the data module must be open and the reservation and guest of
    // initTestCase must exist. It also means that a test has to call confirmation() while those
    // tables can still be read.
    LoadConfirmation(in);
    return in;
}

} // namespace

// The slots share one database, opened in initTestCase and closed in cleanupTestCase, and init
// puts back the settings and the rooms between them. QObject has to be the first base because moc
// requires it. The helpers stand outside the private slots, or Qt Test would take them for tests.
// The temporary folder holds the gallery and the printed files and goes away with the object.
class TestResvPrints : public QObject, public TDataModFixture {
    Q_OBJECT
    QTemporaryDir dir;

    // The update has no WHERE clause, so the kind holds for the whole parameter table until the
    // next call. Call it before the document is loaded or drawn. The tests use S, L and P, and X
    // as a kind that the documents do not know.
    void letterhead(const QString& kind) { exec("UPDATE QN_PARAMS SET ParmLetheadInd = :PKind", {{"PKind", kind}}); }
    void taxRule(const QString& rule) { exec("UPDATE QN_PARAMS SET ParamTaxIn = :PRule", {{"PRule", rule}}); }

    // Adds a room that sleeps two and has the type '{RT-DBL}', which initTestCase describes as
    // "Double". An empty name makes the brochure fall back on that description. The images are
    // file names inside the gallery folder, and a brochure flag of "N" keeps the room out of the
    // brochure.
    void addRoom(const QString& no, const QString& name, const QString& text, const QString& image1 = {},
                 const QString& image2 = {}, const QString& brochure = "Y")
    {
        exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomName, RoomLongText, RoomImage1, RoomImage2, "
             "RoomPrintBroch) VALUES (:PNo, '{RT-DBL}', 'Sea view', 2, :PName, :PText, :PI1, :PI2, :PBroch)",
             {{"PNo", no}, {"PName", name}, {"PText", text}, {"PI1", image1}, {"PI2", image2}, {"PBroch", brochure}});
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        // The expected texts have day-first dates and a decimal point. A fixed default locale
        // keeps whatever is formatted with it independent of the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        AssignGlobalTexts();
        openDataMod();
        // The gallery folder, in a configuration folder of the test's own.
        QDir(dir.path()).mkpath("gallery");
        // Only the first of the two folders is given an ini file below, so the gallery path has to
        // come from prog/TolvaneGallery.ini.
        SetGalleryIniFolders(dir.filePath("prog"), dir.filePath("user"));
        QDir(dir.path()).mkpath("prog");
        QFile ini(dir.filePath("prog/TolvaneGallery.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[QUENDLES GALLERY]\nQNGALLERYHOME=%1/\n").arg(dir.filePath("gallery")).toUtf8());
        ini.close();
        // At 72 pixels to the inch this picture is 144 / 72 = 2 inches wide and 1 inch high. The
        // brochure test relies on that width, both for the picture itself and for the place of its
        // neighbour, so a change of size here moves the expected positions there.
        QImage picture(144, 72, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(dir.filePath("gallery/sea.bmp"), "BMP");
        picture.save(dir.filePath("gallery/logo.bmp"), "BMP");

        exec("UPDATE QN_COMPANY SET CompName = 'Harbour Inn', CompOwnerName = 'J. Trelawny', CompAdd1 = '1 Quay Rd', "
             "CompCity = 'Porth', CompPostCode = '7701', CompCountry = 'UK', CompRegNumber = 'R-77', CompTaxNumber = 'T-99', "
             "CompPhone = '0123', CompEMail = 'desk@harbour.example', CompGps = '50.1 N'");
        exec("UPDATE QN_PARAMS SET ParmImageLogoName = 'logo.bmp', ParamColorOrgName = 255, ParamColorBoxShade = 15658734");
        exec("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MS}', 'Ms')");
        exec("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-IE}', 'Irish')");
        exec("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-LEI}', 'Leisure')");
        // The guest has no second address line, no county and no country. The test of the short
        // address depends on these gaps, so filling them here would move the bold last line away
        // from the post code.
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestTitleID, GuestNatID, GuestTypeID, GuestAdd1, "
             "GuestPostCode, GuestCity, GuestTaxNo, GuestSince) VALUES ('QN-000001', 'Ann', 'Byrne', '{T-MS}', '{N-IE}', "
             "'{G-LEI}', '4 Mill Lane', 'D02', 'Dublin', 'IE-55', :PSince)",
             {{"PSince", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvQuoteIdFK, ResvDate) "
             "VALUES ('RV-000001', 'QN-000001', 'Confirmed', 'QT-000004', :PDate)",
             {{"PDate", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
        exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-DBL}', 'Double')");
        // confirmation() names the guest but no reservation, so the number printed on the pro
        // forma invoice depends on this global. It is set once for the whole run, and a test that
        // changes it must put it back.
        SelectedResvNo = "RV-000001";
    }
    void cleanupTestCase()
    {
        closeDataMod();
    }
    // Qt Test calls this before each test and also before each row of a data-driven one. A test
    // therefore starts with letterhead S, tax rule Y and no rooms, whatever the one before it
    // left. The company, guest and reservation rows are not restored, so tests must leave them as
    // they found them.
    void init()
    {
        letterhead("S");
        taxRule("Y");
        exec("DELETE FROM QN_ROOMS");
    }

    // Amount = nights x (adults x adult rate + children x child rate); the amount due is the grand
    // total with tax less the deposit.
    void confirmationAmounts_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("grandTotal");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("due");
        QTest::newRow("tax included, no deposit") << "Y" << 750.0 << 0.0 << "Totals  [Incl. Tax] " << "750.00";
        QTest::newRow("tax included, deposit 200") << "Y" << 750.0 << 200.0 << "Totals  [Incl. Tax] " << "550.00";
        // The grand total is 750 plus 15 % tax, 750 + 112.50 = 862.50, and less the deposit of 200
        // the amount due is 662.50. The drawing is handed the grand total as a finished figure, so
        // each row has to give one that suits its tax rule.
        QTest::newRow("tax excluded: 550 plus the tax") << "N" << 862.5 << 200.0 << "Totals  [Excl. Tax] " << "662.50";
        QTest::newRow("no tax rule: no label") << "" << 750.0 << 0.0 << "Totals" << "750.00";
    }
    void confirmationAmounts()
    {
        QFETCH(QString, rule);
        QFETCH(double, grandTotal);
        QFETCH(double, deposit);
        QFETCH(QString, label);
        QFETCH(QString, due);
        // The rule has to be stored before the input is loaded and drawn, since the label of the
        // totals row depends on it.
        taxRule(rule);
        TConfirmationInput in = confirmation();
        in.GrandTotal = grandTotal;
        in.Deposit = deposit;
        TCanvas c;
        DrawConfirmation(c, in);
        QCOMPARE(c.PageCount(), 1);
        const TCanvasItem* amount = c.FindText("750.00");
        QVERIFY(amount);
        QVERIFY(qAbs(amount->Right() - 8.05) < 1e-9); // the amount column ends at 6.8 + 1.25
        QVERIFY(c.FindText("3")); // persons
        const QStringList texts = c.PageTexts(1);
        // The label ends in the regional currency symbol, read with the organisation.
        QVERIFY2(texts.contains(rule.isEmpty() ? label : label + RegCurrency), qPrintable(texts.join('|')));
        // The texts of a page come in the order they were drawn, so a figure is found by its
        // distance from the label of its row: the "Amount" column is three entries after the
        // label. The index is checked first because indexOf gives -1 for a missing label.
        const int deposits = int(texts.indexOf("Deposit Paid"));
        QVERIFY(deposits > 0);
        if (deposit > 0)
            QCOMPARE(texts.value(deposits + 3), QString("-200.00")); // the deposit as a negative amount, in "Amount"
        const int dueRow = int(texts.indexOf("Amount Due"));
        // value() gives an empty string past the end of the list, so a row that is cut short fails
        // this comparison instead of stopping the program.
        QCOMPARE(texts.value(dueRow + 3), due);
        QVERIFY(c.FindText("Amount Due")->Font.Bold);
        QVERIFY(!c.FindText("Deposit Paid")->Font.Bold);
    }

    // Rows 41 to 60 fit on page 1; the 21st starts page 2 under a repeated header, its counter at 6.
    void aTwentyFirstRoomGoesToPageTwo()
    {
        TCanvas twenty;
        DrawConfirmation(twenty, confirmation(20));
        QVERIFY(twenty.FindText("R20", 1));
        TCanvas c;
        DrawConfirmation(c, confirmation(21));
        QVERIFY(c.FindText("R20", 1));
        QVERIFY(!c.FindText("R21", 1));
        const TCanvasItem* row = c.FindText("R21", 2);
        QVERIFY(row);
        const TCanvasItem* header = c.FindText("Room #", 2);
        QVERIFY(header && header->Font.Bold);
        // Lines are a sixth of an inch apart. Five feeds put the header at 5 / 6 inch and the
        // sixth puts the room row at exactly 1 inch. Sums of sixths need not be exact in a double,
        // hence the tolerance.
        QVERIFY(qAbs(header->Y - 5.0 / 6) < 1e-9); // five line feeds down
        QVERIFY(qAbs(row->Y - 1.0) < 1e-9);        // one line under the header
        // Counter 6 on the new page, the room row makes it 7, then the totals' six rows and the blank pair.
        QCOMPARE(ReportLineNo, 7 + 1 + 1 + 1 + 1 + 2 + 1 + 1);
        QVERIFY(c.FindText("Amount Due", 2));
        QVERIFY(c.FindText("Thank you for your booking.", 2));
    }

    // A letter body longer than the page breaks inside the text and goes on after five line feeds.
    void aLongLetterBodyBreaksThePage()
    {
        TConfirmationInput in = confirmation(1);
        QStringList paragraphs;
        // Each paragraph is short enough for one printed line, so the paragraph numbers count
        // lines. Ten of the 40 go on page 1 and the other 30 on page 2, which is why two pages are
        // expected.
        for (int i = 1; i <= 40; ++i)
            paragraphs << QStringLiteral("Paragraph %1 of the letter.").arg(i);
        in.Body = paragraphs.join('\n');
        TCanvas c;
        DrawConfirmation(c, in);
        QCOMPARE(c.PageCount(), 2);
        // One room and the totals leave 60 - 50 = 10 lines for the body on page 1.
        QVERIFY(c.FindText("Paragraph 10 of the letter.", 1));
        const TCanvasItem* next = c.FindText("Paragraph 11 of the letter.", 2);
        QVERIFY(next);
        QVERIFY(qAbs(next->Y - 5.0 / 6) < 1e-9);
        QVERIFY(c.FindText("Paragraph 40 of the letter.", 2));
    }

    void confirmationLetterheads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("company");
        QTest::addColumn<bool>("body");
        QTest::newRow("S: name block, company column, body") << "S" << true << true;
        QTest::newRow("L: logo, company column, body") << "L" << true << true;
        QTest::newRow("P: the body only") << "P" << false << true;
        QTest::newRow("unknown: rooms, totals and letter only") << "X" << false << false;
    }
    // The owner's name stands for the company column, because the company's own name is printed as
    // text with kind S only; kind L has a picture in its place. FindText gives a pointer that is
    // null when nothing matches, so the cast to bool turns it into "found".
    void confirmationLetterheads()
    {
        QFETCH(QString, kind);
        QFETCH(bool, company);
        QFETCH(bool, body);
        letterhead(kind);
        TCanvas c;
        DrawConfirmation(c, confirmation());
        QCOMPARE(bool(c.FindText("J. Trelawny")), company);
        QCOMPARE(bool(c.FindText("Harbour Inn")), kind == "S");
        // With this input the logo is the only picture there can be on the page, so any bitmap at
        // all means that the logo was drawn.
        const auto& items = c.Pages()[0].Items;
        QCOMPARE(std::any_of(items.begin(), items.end(), [](const TCanvasItem& i) { return i.Kind == TCanvasItem::BitmapItem; }),
                 kind == "L");
        QCOMPARE(bool(c.FindText("PRO FORMA INVOICE #  RV-000001")), body);
        QCOMPARE(bool(c.FindText("STATUS: Confirmed")), body);
        QCOMPARE(bool(c.FindText("VAT/TAX: IE-55")), body);
        QVERIFY(c.FindText("Room Desc."));
        QVERIFY(c.FindText("Amount Due"));
        QVERIFY(c.FindText("Thank you for your booking."));
    }

    // Without line 2, county and country the post code line is the last and bold, at 2.28.
    void aShortAddressEndsInBoldAtItsPostCode()
    {
        TCanvas c;
        DrawConfirmation(c, confirmation());
        // The name is at 2.0 and the post code line at 2.28, with the street between them, which
        // makes steps of 0.14 inch. The bold type moves to whichever address line is the last one
        // filled.
        const TCanvasItem* post = c.FindText("D02 Dublin");
        QVERIFY(post);
        QVERIFY(post->Font.Bold);
        QVERIFY(qAbs(post->Y - 2.28) < 1e-9);
        QCOMPARE(c.FindText("Ms Ann Byrne")->Y, 2.0);
        // The greeting is put together from the salutation of the input and the guest's title and
        // surname; the first name is left out.
        QVERIFY(c.FindText("Dear Ms Byrne"));
    }

    void confirmationAsPdf()
    {
        const QString pdf = dir.filePath("confirmation.pdf");
        TModalScript modal;
        // The script has to be in place before RunReport, which opens its dialog modally and would
        // otherwise wait for a user. A QVERIFY that fails inside a lambda normally leaves just the
        // lambda: the test is marked as failed, but its remaining lines still run.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        TConfirmationInput in = confirmation(21);
        QVERIFY(RunReport(nullptr, TReportOptions{"Print Options"}, [&](TCanvas& c) { DrawConfirmation(c, in); }));
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 2);
        // The canvas text has two blanks after the number sign, but the text read back from the
        // PDF has one. Expected strings for PDF pages therefore have single blanks where the drawn
        // ones may have several.
        QVERIFY(pages[0].contains("PRO FORMA INVOICE # RV-000001"));
        QVERIFY(pages[0].contains("We have pleasure in confirming the requested booking below."));
        QVERIFY(pages[0].contains("E.&O.E"));
        QVERIFY(pages[1].contains("Amount Due"));
    }

    // "Conf. Letter" is refused while the arrival date or the guest is missing; otherwise the letter
    // text starts from the template, and Print runs the confirmation with the text as edited.
    void confirmationFromTheEditor()
    {
        // Deleting first makes sure there is exactly one template row. The blanks around both
        // stored texts are intended: the dialog has to show them trimmed, which the comparisons
        // with "Dear" and the letter text check.
        exec("DELETE FROM qn_LETTERS WHERE LetID = 'RVCONF'");
        exec("INSERT INTO qn_LETTERS (LetID, LetSalu, LetText) VALUES ('RVCONF', ' Dear ', ' We look forward to your stay. ')");
        TfrmNewReservation editor;
        // The program reaches both forms through these globals, which here point to objects on the
        // stack and so must be cleared before the test ends. The text form is a child of the
        // editor and is declared after it, so it is destroyed first and leaves its parent before
        // the parent deletes its children.
        frmNewReservation = &editor;
        TfrmCustomText text(&editor);
        frmCustomText = &text;
        auto edit = [&](const char* name) { return editor.findChild<QLineEdit*>(name); };
        QPushButton* printConf = editor.findChild<QPushButton*>("btnPrintConf");
        edit("edtResNo")->setText("RV-000001");
        edit("edtGuestNumber")->setText("QN-000001");
        // A single blank counts as no date, so the print must stop at the message.
        edit("edtArriveDate")->setText(" ");
        edit("edtDepartDate")->setText("05/03/2026");
        {
            // The block ends these two scripts before the next one is made. No step is given to
            // the modal script, so a dialog that opened in spite of the message would turn up in
            // ShownNames().
            TMessageScript messages;
            TModalScript modal;
            printConf->click();
            QCOMPARE(messages.Shown().size(), 1);
            QCOMPARE(messages.Shown()[0].Caption, QString("Reservation Incomplete"));
            QVERIFY(messages.Shown()[0].Text.startsWith("The reservation is incomplete to print a confirmation letter.The departure"));
            QCOMPARE(modal.ShownNames(), QStringList());
        }
        edit("edtArriveDate")->setText("02/03/2026");
        const QString pdf = dir.filePath("editor-confirmation.pdf");
        // The steps answer the dialogs in the order they open: first the letter text, then the
        // print options. The lambdas keep references to the text form and the file name, so both
        // must live until the click below has returned.
        TModalScript modal;
        modal.Then([&](QDialog*) {
            QCOMPARE(Control<QLineEdit>(&text, "edtSalu")->text(), QString("Dear"));
            QCOMPARE(Control<QPlainTextEdit>(&text, "memCustLetText")->toPlainText(), QString("We look forward to your stay."));
            Control<QLineEdit>(&text, "edtSalu")->setText("Hello");
            Control<QPlainTextEdit>(&text, "memCustLetText")->setPlainText("Edited for this print.");
            // Reset throws away both edits, so "Hello" gives way to "Dear" again and the body has
            // to be typed a second time. The PDF must then have the template's salutation together
            // with the edited body, which shows that the print takes the fields as they stand at
            // OK.
            Control<QPushButton>(&text, "btnReset")->click(); // back to the template
            QCOMPARE(Control<QLineEdit>(&text, "edtSalu")->text(), QString("Dear"));
            Control<QPlainTextEdit>(&text, "memCustLetText")->setPlainText("Edited for this print.");
            Control<QPushButton>(&text, "btnOK")->click();
        });
        modal.Then([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Print Options"));
            QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf));
        });
        printConf->click();
        QCOMPARE(modal.Shown().size(), 2);
        QCOMPARE(modal.ShownNames().value(0), QString("frmCustomText"));
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains("Dear Ms Byrne"));
        QVERIFY(pages[0].contains("Edited for this print."));
        QVERIFY(!pages[0].contains("We look forward to your stay."));
        // Nothing is stored.
        TADOQuery q(&mod->ADOConnection);
        q.SetSQL("SELECT LetText FROM qn_LETTERS WHERE LetID = 'RVCONF'");
        q.Open();
        // The edited text went into the print alone and the row still has the template. The stored
        // text keeps its outer blanks, so it is trimmed before the comparison.
        QCOMPARE(q.FieldByName("LetText").AsString().trimmed(), QString("We look forward to your stay."));
        q.Close();

        // Without the template the dialog opens empty and the print still runs.
        exec("DELETE FROM qn_LETTERS WHERE LetID = 'RVCONF'");
        TModalScript again;
        // The same form object still held "Edited for this print." from the run before, so the
        // empty fields show that the texts are loaded anew at each opening. Cancel ends the run
        // here: frmCustomText is the only dialog, and no print options follow.
        again.Then([&](QDialog*) {
            QVERIFY(Control<QLineEdit>(&text, "edtSalu")->text().isEmpty());
            QVERIFY(Control<QPlainTextEdit>(&text, "memCustLetText")->toPlainText().isEmpty());
            Control<QPushButton>(&text, "btnCancel")->click();
        });
        printConf->click();
        QCOMPARE(again.ShownNames(), QStringList{"frmCustomText"});
        frmCustomText = nullptr;
        frmNewReservation = nullptr;
    }

    // The room list: the editor's grid with the reservation's two title lines, in one preview.
    void roomListFromTheEditor()
    {
        // The grid of the editor is given no rows, so this test is about the two title lines,
        // which are put together from the four fields filled in below.
        TfrmNewReservation editor;
        frmNewReservation = &editor;
        auto edit = [&](const char* name) { return editor.findChild<QLineEdit*>(name); };
        edit("edtResNo")->setText("RV-000001");
        edit("edtQuoteId")->setText("QT-000004");
        edit("edtArriveDate")->setText("02/03/2026");
        edit("edtDepartDate")->setText("05/03/2026");
        const QString pdf = dir.filePath("roomlist.pdf");
        QString name;
        TModalScript modal;
        // The preview is saved as a PDF from inside the modal step, while the dialog is still
        // open. The name is kept outside the lambda so that it can be checked after the action has
        // returned.
        modal.Then([&](QDialog* d) { name = PrintPreviewToPdf(d, pdf); });
        editor.findChild<QAction*>("popPrintOccupancy")->trigger();
        QCOMPARE(name, QString("prnResvRoomList"));
        QCOMPARE(modal.Shown().size(), 1); // one preview, not a second with other titles
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains("RV-000001 Guest Room Booking List - Arrival: 02/03/2026 Departure: 05/03/2026"),
                 qPrintable(pages[0]));
        QVERIFY(pages[0].contains("Quote ID: QT-000004"));
        frmNewReservation = nullptr;
    }

    // Kinds S and L give the same values, P keeps just the date and the reservation line, and an
    // unknown kind leaves even the date empty.
    void registrationCard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("compName");
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("regRvNo");
        QTest::newRow("S") << "S" << "Harbour Inn" << "Reg. No.:  R-77" << "RV-000001   Room #: _______";
        QTest::newRow("L") << "L" << "Harbour Inn" << "Reg. No.:  R-77" << "RV-000001   Room #: _______";
        QTest::newRow("P: date and reservation only") << "P" << "" << "" << "RV-000001   Room #: _______";
        QTest::newRow("other kind: nothing") << "X" << "" << "" << "";
    }
    void registrationCard()
    {
        QFETCH(QString, kind);
        QFETCH(QString, compName);
        QFETCH(QString, regNo);
        QFETCH(QString, regRvNo);
        letterhead(kind);
        // The organisation is read again after the letterhead has changed, so that nothing read
        // for an earlier kind is left over when the values are put together.
        ReadCompanyDetails();
        // The number is passed with a blank on each side, and the expected line starts directly
        // with "RV-000001", so the blanks must be removed on the way.
        const TRegCardValues v = RegCardValues(" RV-000001 ", QDate(2026, 2, 20));
        QCOMPARE(v.CompName, compName);
        QCOMPARE(v.RegNo, regNo);
        QCOMPARE(v.RegRVNo, regRvNo);
        QCOMPARE(v.RegDate.isEmpty(), kind == "X");
        if (kind == "S") {
            QCOMPARE(v.Phone, QString("Tel. No.:    0123"));
            QCOMPARE(v.EMail, QString("E-Mail:        desk@harbour.example"));
            QCOMPARE(v.AddLine1, QString("1 Quay Rd, Porth"));
            const QString pdf = dir.filePath("regcard.pdf");
            TCanvas c;
            DrawRegistrationCard(c, v);
            QVERIFY(SaveCanvasPdf(c, pdf));
            const QStringList pages = PdfPageTexts(pdf, false);
            QCOMPARE(pages.size(), 1);
            QVERIFY(pages[0].contains("REGISTRATION CARD"));
            QVERIFY(pages[0].contains("RV-000001 Room #: _______"));
            QVERIFY(pages[0].contains("Tax No.: T-99"));
        }
    }

    void brochure()
    {
        letterhead("P");
        auto lines = [](const QString& stem) {
            QStringList l;
            for (int i = 1; i <= 20; ++i)
                l << stem + QString::number(i);
            return l.join('\n');
        };
        // Each room covers one case: 101 has no name and its first picture does not exist, 102 has
        // a text of 20 lines that runs over the page, 103 has two pictures, and 104 is flagged out
        // of the brochure.
        addRoom("101", "", lines("A"), "none.bmp", "sea.bmp");
        addRoom("102", "Cellar", lines("B"));
        addRoom("103", "Lighthouse", "C1", "sea.bmp", "sea.bmp");
        addRoom("104", "Hidden", "Not in the brochure.", {}, {}, "N");
        TCanvas c;
        // DrawBrochure is given nothing but the canvas, so it depends on what LoadBrochure has
        // read. The rooms must be added before the load, and the load must come before the
        // drawing.
        QVERIFY(LoadBrochure());
        DrawBrochure(c);
        // "P": the page starts with the title bar.
        QVERIFY(!c.FindText("Harbour Inn"));
        QVERIFY(c.FindText("Accommodation Information", 1));
        QCOMPARE(c.FindText("1", 1)->X, 7.5);
        QVERIFY(c.FindText("Room: Double")); // no name: the room type
        QVERIFY(!c.FindText("Room: Hidden"));
        auto bitmaps = [](const QVector<TCanvasItem>& items) {
            QVector<TCanvasItem> out;
            for (const TCanvasItem& i : items)
                if (i.Kind == TCanvasItem::BitmapItem)
                    out.append(i);
            return out;
        };
        // The first picture is missing: the second goes to 1.25, at 72 pixels to the inch.
        QCOMPARE(bitmaps(c.Pages()[0].Items).size(), 1);
        QCOMPARE(bitmaps(c.Pages()[0].Items)[0].X, 1.25);
        QCOMPARE(bitmaps(c.Pages()[0].Items)[0].Width, 2.0);
        // The second description crosses line 58: it goes on on page 2 under the header.
        QCOMPARE(c.PageCount(), 2);
        QVERIFY(c.FindText("B11", 1));
        QCOMPARE(c.FindText("B12", 2)->Y, 2.76);
        QVERIFY(c.FindText("Accommodation Information", 2));
        QCOMPARE(c.FindText("2", 2)->X, 7.5);
        // Two pictures side by side: the second at the first's width + 1.75.
        const QVector<TCanvasItem> last = bitmaps(c.Pages()[1].Items);
        QCOMPARE(last.size(), 2);
        QCOMPARE(last[0].X, 1.25);
        // The first picture is 2 inches wide, so the second starts at 2.0 + 1.75 = 3.75.
        QCOMPARE(last[1].X, 3.75);

        // The second half prints the same rooms through the form's button with the other
        // letterhead. The company name, absent from the first drawing, must now be on page 1,
        // which shows that the button's run picks up the new setting.
        letterhead("S");
        const QString pdf = dir.filePath("brochure.pdf");
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* d) { ChooseReportOutput(d, TReportDestination::File, pdf); });
        TfrmRoomOverview form;
        form.btnPrintBrochureClick();
        QCOMPARE(messages.Texts(), QStringList{MsgBrochureCreated});
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("Accommodation Information"));
        QVERIFY(pages[0].contains("Harbour Inn"));
        QVERIFY(pages[0].contains("Reg.: No.: R-77"));
    }

    void roomOverviewListsEveryRoom()
    {
        // Room 102 is inserted before 101 on purpose: the expected list "101", "102" comes out
        // only if the overview sorts by room number.
        addRoom("102", "Lighthouse", "");
        addRoom("101", "", "");
        TfrmRoomOverview form;
        TModalScript modal;
        QStringList rooms;
        // ShowModal does not return until the dialog closes, so the grid is read in this step and
        // the step itself presses the close button. Data rows count from 1.
        modal.Then([&](QDialog* d) {
            auto* f = static_cast<TfrmRoomOverview*>(d);
            for (int r = 1; r <= Control<TDataGrid>(f, "grdRoomOverview")->RowCount(); ++r)
                rooms << CellTextOf(Control<TDataGrid>(f, "grdRoomOverview"), "RoomNo", r);
            QCOMPARE(Control<TDataGrid>(f, "grdRoomOverview")->HeaderText(9), QString("Floor No."));
            Control<QPushButton>(f, "btnCloseOverView")->click();
        });
        ShowModal(&form);
        QCOMPARE(rooms, (QStringList{"101", "102"}));
    }

    // 38 rows a page; every page with its heads; a second printout starts again at page 1.
    void freeRoomsList()
    {
        addRoom("101", "", "");
        QVector<TFreeRoomRow> rows;
        // The rows are 101 and then 902 to 940. The second one is taken by RV-000001 and the other
        // 39 are free: 37 on page 1 and 2 on page 2. Room 101 is the only one in QN_ROOMS, so the
        // others have no type or beds to print.
        for (int i = 1; i <= 40; ++i)
            rows.append({i == 1 ? "101" : QStringLiteral("9%1").arg(i, 2, 10, QLatin1Char('0')), i != 2, i == 2 ? "RV-000001" : ""});
        GlobalListName = "Free Rooms Available List";
        for (int run = 0; run < 2; ++run) {
            // The list is drawn on A4 turned on its side. The page number at 10.4 inches would lie
            // outside an upright page, which is 8.27 inches wide.
            TCanvas c(QSizeF(11.69, 8.27));
            DrawFreeRoomList(c, QDate(2026, 3, 2), rows, QDate(2026, 2, 20));
            QCOMPARE(c.PageCount(), 2);
            QVERIFY(c.FindText("Free Rooms Available List - 02/03/2026", 2));
            QCOMPARE(c.FindText("1", 1)->X, 10.4);
            QVERIFY(c.FindText("2", 2));
            QVERIFY(c.FindText("Occupied By", 2));
            QCOMPARE(c.PageTexts(1).count("FREE"), 37); // 38 rows, one of them taken
            QCOMPARE(c.PageTexts(2).count("FREE"), 2);
            // A known room has its type and beds; an unknown one only its number and availability.
            const QStringList page1 = c.PageTexts(1);
            QCOMPARE(page1.mid(page1.indexOf("101"), 4), (QStringList{"101", "Double", "2", "FREE"}));
            QCOMPARE(page1.mid(page1.indexOf("902"), 2), (QStringList{"902", "RV-000001"}));
            QCOMPARE(c.FindText("RV-000001")->X, 5.25);
        }
    }

    // From the availability screen: its grid's rows, FREE where the first day's cell is empty.
    void freeRoomsListAsPdf()
    {
        addRoom("101", "", "");
        QDialog availability;
        // PrintGlobalList takes no arguments, so a plain dialog can stand in for the availability
        // screen as long as it and its two children have these object names.
        availability.setObjectName("frmAvailability");
        auto* date = new QDateEdit(QDate(2026, 3, 2), &availability);
        date->setObjectName("dteAvailDate");
        auto* grid = new QTableWidget(3, 2, &availability);
        grid->setObjectName("grdAvailGrid");
        // Row 0 stays empty because the rooms start at row 1, with the number in column 0 and the
        // first day in column 1. Room 101 has no item at all for that day and counts as free.
        // FreeRoomCount must agree with the number of rows filled in.
        grid->setItem(1, 0, new QTableWidgetItem("101"));
        grid->setItem(2, 0, new QTableWidgetItem("102"));
        grid->setItem(2, 1, new QTableWidgetItem("RV-000001"));
        FreeRoomCount = 2;
        GlobalListName = "Free Rooms Available List";
        const QString pdf = dir.filePath("free.pdf");
        TModalScript modal;
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        PrintGlobalList();
        const QStringList pages = PdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        // Each printed line with its columns' gaps closed.
        QStringList lines;
        for (const QString& line : pages[0].split('\n'))
            lines << line.simplified();
        QVERIFY(lines.contains("Harbour Inn"));
        QVERIFY(lines.filter("Free Rooms Available List - 02/03/2026").size() == 1);
        QVERIFY(lines.contains("Room # Room Description Sleeps Available Occupied By"));
        QVERIFY2(lines.contains("101 Double 2 FREE"), qPrintable(lines.join('|')));
        // Room 102 is not in QN_ROOMS, so its line goes straight from the number to the
        // reservation.
        QVERIFY(lines.contains("102 RV-000001"));
    }

    // The same list as plain text: each column starts where its tab is (ten columns to the inch), the
    // rows keep their order, one line each.
    void freeRoomsListAsText()
    {
        addRoom("101", "", "");
        QDialog availability;
        availability.setObjectName("frmAvailability");
        auto* date = new QDateEdit(QDate(2026, 3, 2), &availability);
        date->setObjectName("dteAvailDate");
        auto* grid = new QTableWidget(3, 2, &availability);
        grid->setObjectName("grdAvailGrid");
        grid->setItem(1, 0, new QTableWidgetItem("101"));
        grid->setItem(2, 0, new QTableWidgetItem("102"));
        grid->setItem(2, 1, new QTableWidgetItem("RV-000001"));
        FreeRoomCount = 2;
        GlobalListName = "Free Rooms Available List";
        const QString txt = dir.filePath("free.txt");
        TModalScript modal;
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::TextFile, txt)); });
        PrintGlobalList();
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(!text.contains('\f')); // one page
        // The file ends its lines with carriage return and line feed. lineWith gives the first
        // line that contains the text, or an empty string if there is none, and then indexOf gives
        // -1 and the comparison fails.
        const QStringList lines = text.split("\r\n");
        const auto lineWith = [&](const QString& t) { return lines.filter(t).value(0); };
        QCOMPARE(lineWith("Harbour Inn").indexOf("Harbour Inn"), 5);
        QVERIFY(lineWith("Free Rooms Available List").startsWith("     Free Rooms Available List - 02/03/2026"));
        const QString head = lineWith("Room Description");
        QCOMPARE(head.indexOf("Room #"), 3);
        QCOMPARE(head.indexOf("Room Description"), 13);
        QCOMPARE(head.indexOf("Sleeps"), 33);
        QCOMPARE(head.indexOf("Available"), 43);
        // On the canvas this column is at 5.25 inches. Ten characters to the inch make that 52.5,
        // which is rounded up to column 53.
        QCOMPARE(head.indexOf("Occupied By"), 53);
        const int row101 = int(lines.indexOf(lineWith("   101 ")));
        const int row102 = int(lines.indexOf(lineWith("   102 ")));
        QVERIFY2(row101 > int(lines.indexOf(head)) && row102 == row101 + 1, qPrintable(lines.join('|')));
        // Number, type and FREE start at 3, 13 and 43, directly under their headings. The beds
        // figure is at 36, inside the width of "Sleeps", which covers 33 to 38.
        QCOMPARE(lines[row101], QString("   101       Double                 2      FREE"));
        QCOMPARE(lines[row102].indexOf("RV-000001"), 53);
        QCOMPARE(lines[row102].simplified(), QString("102 RV-000001"));
    }

    // The documents that read before their output choice: a read that fails is told once, nothing
    // escapes to the exception report and nothing is offered or printed.
    void aDocumentWhoseReadFailsPrintsNothing_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("table");
        QTest::newRow("cleaning check-list, organisation") << "list" << "QN_COMPANY";
        QTest::newRow("confirmation, reservation") << "confirmation" << "qn_RESERVA";
        QTest::newRow("confirmation, guest") << "confirmation" << "qn_GUESTS";
        QTest::newRow("brochure, rooms") << "brochure" << "QN_ROOMS";
    }
    void aDocumentWhoseReadFailsPrintsNothing()
    {
        QFETCH(QString, document);
        QFETCH(QString, table);
        const QString pdf = dir.filePath("unread.pdf");
        // The input is made before the table is renamed, because confirmation() reads the
        // reservation and the guest itself.
        TConfirmationInput in = confirmation();
        exec("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript messages;
        TModalScript modal;
        // This step is there for the case that an output dialog does open: it would then be
        // answered, and both the dialog's name and the file would give it away below.
        modal.Then([&](QDialog* d) { ChooseReportOutput(d, TReportDestination::File, pdf); });
        bool read = false;
        // RunGuarded gives false when an exception gets out of the lambda. The check-list has no
        // result to look at, so read simply stays false for it, and its failure shows in the
        // single message and the missing dialog.
        const bool escaped = !RunGuarded([&] {
            if (document == "list") {
                GlobalListName = "Room Cleaning CheckList";
                PrintGlobalList();
            } else if (document == "confirmation") {
                read = LoadConfirmation(in);
            } else {
                read = LoadBrochure();
            }
        });
        // The table gets its name back before the first check. A failing check leaves the function
        // at once, and with the table still renamed the later tests would fail too, beginning with
        // init when it empties QN_ROOMS.
        exec("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QVERIFY(!read);
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(modal.ShownNames(), QStringList());
        QVERIFY(!QFile::exists(pdf));
    }

    // The check-list has its fixed texts on two pages.
    void cleaningChecklist()
    {
        const QString clean = dir.filePath("clean.pdf");
        TModalScript modal;
        modal.Then([&](QDialog* d) { ChooseReportOutput(d, TReportDestination::File, clean); });
        GlobalListName = "Room Cleaning CheckList";
        PrintGlobalList();
        const QStringList cleanPages = PdfPageTexts(clean, false);
        QCOMPARE(cleanPages.size(), 2);
        QVERIFY(cleanPages[0].contains("Room Cleaning Check-List"));
        QVERIFY(cleanPages[0].contains("MATTRESS AND BEDDING"));
        QVERIFY(cleanPages[0].contains("Report any drawers that don\u2019t slide smoothly"));
        QVERIFY(cleanPages[1].contains("BATH AND SHOWER"));
        QVERIFY(cleanPages[1].contains("Room #_______________________ 2"));
        TCanvas c;
        DrawCleaningChecklist(c);
        QCOMPARE(c.FindText("__ Remove linens from the bed")->Y, 2.35);
        // A position further down the page can be a sum of line steps that is not exact in a
        // double, so the lower entries are compared with a tolerance.
        QVERIFY(qAbs(c.FindText("__ Wipe room accessories such as the telephone")->Y - 9.55) < 1e-9);
        QVERIFY(qAbs(c.FindText("__ Empty waste paper basket", 2)->Y - 4.75) < 1e-9);
        QCOMPARE(c.FindText("__ Empty waste paper basket", 2)->X, 4.5);
    }
};

// The macro supplies main() with the application object that the widgets need. The moc output is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestResvPrints)
#include "tst_resvprints.moc"
