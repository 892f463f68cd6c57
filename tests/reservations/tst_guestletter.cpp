// The guest letter: a template picked and edited in the form, then printed under its output choice
// (read back as PDF text): letterhead by the parameters, the guest's address, the salutation line with
// title and surname, and the body at 34 lines a page.
#include "Application.h"
#include "FormControls.h"
#include "DataGrid.h"
#include "ResvFixture.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "GridFooters.h"
#include "GuestLetter.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"
#include "ReferenceData.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// Prints guest letters and checks the outcome in two ways: as text read back from a PDF and as
// items on a canvas. printed() goes the clerk's way, filling the form, pressing its print button
// and answering the output dialog, while drawn() sets the letter globals itself and calls the load
// and draw steps directly. The form and the database rows are set up before each test and taken
// down after it. SelectedGuestNo picks the guest on both paths, so it has to be set before
// anything is printed or drawn.
class TestGuestLetter : public QObject {
    Q_OBJECT

    TResvFixture fx;
    QTemporaryDir dir;
    std::unique_ptr<TfrmGuestLetter> form;

    QString bodyOf(int lines)
    {
        QStringList l;
        for (int i = 1; i <= lines; ++i)
            l << QString("Body line %1").arg(i, 2, 10, QChar('0'));
        return l.join('\n');
    }
    // The letter of the form's fields for QN-000001, printed to a PDF: its pages' texts.
    QStringList printed(const std::function<void(TfrmGuestLetter*)>& fill)
    {
        // The counter goes up before it is used, so the first file is letter1.pdf. A fresh name
        // for each print keeps an earlier letter in the same directory from being read back as the
        // result.
        const QString pdf = dir.filePath(QString("letter%1.pdf").arg(++printCount_));
        TModalScript modal;
        // Both steps are queued before ShowModal, because that call does not return until the form
        // closes. This one runs inside the open form, and its click on btnPrintLet brings up the
        // output dialog that the second step answers.
        modal.Then([&](QDialog*) { fill(form.get()); Control<QPushButton>(form, "btnPrintLet")->click(); });
        modal.Then([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Output Options"));
            QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf));
        });
        SelectedGuestNo = "QN-000001";
        ShowModal(form.get());
        // On failure QCOMPARE does a plain return, which does not compile in a function that
        // returns a QStringList. The void lambda, called on the spot, gives it a place to return
        // from; the failure is still recorded.
        [&] { QCOMPARE(modal.Pending(), 0); }(); // the form, then the output choice
        return PdfPageTexts(pdf, false);
    }
    int printCount_ = 0;

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        fx.setUp();
        // These rows have to be stored before the updates below: an UPDATE that matches no row
        // changes nothing and raises no error.
        fx.storeEditorRows();
        fx.exec("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-1}', 'Mrs')");
        fx.exec("UPDATE qn_GUESTS SET GuestTitleID = '{T-1}', GuestAdd1 = '12 Long Street', GuestPostCode = '8001', "
                "GuestCity = 'Cape Town', GuestCountry = 'South Africa' WHERE GuestNo = 'QN-000001'");
        fx.exec("UPDATE QN_COMPANY SET CompName = 'Harbour Lodge', CompRegNumber = 'REG-77', CompEmail = 'desk@lodge.example'");
        fx.exec("UPDATE QN_PARAMS SET ParmLetheadInd = 'S'");
        // Subject, salutation and text are stored with blanks around them, so the template test
        // can tell whether they are trimmed on their way into the fields.
        fx.exec("INSERT INTO qn_LETTERS (LetID, LetSubject, LetSalu, LetText, LetEmailText) VALUES "
                "('THANKS', ' Thank you ', ' Dear ', ' We hope you enjoyed your stay. ', 'N')");
        form = std::make_unique<TfrmGuestLetter>();
        frmGuestLetter = form.get();
    }
    void cleanup()
    {
        form.reset();
        fx.tearDown();
    }

    void templateFillsTheFieldsAndPrints()
    {
        const QStringList pages = printed([](TfrmGuestLetter* f) {
            int row = -1;
            for (int r = 1; r <= Control<TDataGrid>(f, "grdGuestLetters")->RowCount(); ++r)
                if (CellTextOf(Control<TDataGrid>(f, "grdGuestLetters"), "LetID", r).trimmed() == "THANKS")
                    row = r;
            QVERIFY(row > 0);
            // Emitting the signal stands in for a real double click. The fields are compared
            // straight after it, so the template has to be copied in during the emit, not later
            // from the event loop.
            emit Control<TDataGrid>(f, "grdGuestLetters")->CellDoubleClicked(1, row);
            QCOMPARE(Control<QLineEdit>(f, "edtSalutation")->text(), QString("Dear"));
            QCOMPARE(Control<QLineEdit>(f, "edtSubject")->text(), QString("Thank you"));
            QCOMPARE(Control<QPlainTextEdit>(f, "memCustLetter")->toPlainText(), QString("We hope you enjoyed your stay."));
            Control<QPlainTextEdit>(f, "memCustLetter")->appendPlainText("See you again.");
        });
        QCOMPARE(pages.size(), 1);
        const QString p = pages.front();
        for (const char* expected : {"Harbour Lodge", "Reg. No.:", "REG-77", "Mrs Ann Smith", "12 Long Street", "8001 Cape Town",
                                        "South Africa", "QN-000001", "Thank you", "Dear Mrs Smith",
                                        "We hope you enjoyed your stay.", "See you again."})
            QVERIFY2(p.contains(expected), qPrintable(QString(expected) + " not in:\n" + p));
        // The template itself is not changed.
        QCOMPARE(fx.row("SELECT LetText FROM qn_LETTERS WHERE LetID = 'THANKS'")["lettext"].toString(),
                 QString(" We hope you enjoyed your stay. "));
    }

    // The letter reads what it prints before the output is chosen: a read that fails is told once
    // and nothing is offered or printed.
    void aLetterWhoseReadFailsPrintsNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("organisation") << "QN_COMPANY";
        QTest::newRow("guest") << "qn_GUESTS";
    }
    void aLetterWhoseReadFailsPrintsNothing()
    {
        QFETCH(QString, table);
        SelectedGuestNo = "QN-000001";
        LetterSalu = "Dear";
        LetterSubject = "Your stay";
        LetterBody = "We hope you enjoyed your stay.";
        const QString pdf = dir.filePath("unread.pdf");
        fx.exec("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript messages;
        TModalScript modal;
        // This step would answer an output dialog that must not come. If one did come, ShownNames
        // would no longer be empty and the file could be written, which the last two checks would
        // catch.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        const bool escaped = !RunGuarded([] { PrintGuestLetter(nullptr); });
        // The table gets its name back before the first check, because a failed check returns at
        // once and would leave the database without it.
        fx.exec("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(modal.ShownNames(), QStringList());
        QVERIFY(!QFile::exists(pdf));
    }

    void bodyOfFortyLinesOnTwoPages()
    {
        const QStringList pages = printed([this](TfrmGuestLetter* f) {
            Control<QLineEdit>(f, "edtSalutation")->setText("Dear");
            Control<QPlainTextEdit>(f, "memCustLetter")->setPlainText(bodyOf(40));
        });
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("Body line 34"));
        QVERIFY(!pages[0].contains("Body line 35"));
        QVERIFY(pages[1].contains("Body line 35") && pages[1].contains("Body line 40"));
        // Continuation pages carry no letterhead and no address.
        QVERIFY(!pages[1].contains("Harbour Lodge"));
        QVERIFY(!pages[1].contains("Long Street"));
    }

    void letterheadByParameter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("company");
        QTest::newRow("standard") << "S" << true;
        QTest::newRow("pre-printed stationery") << "P" << false;
        QTest::newRow("logo without a logo file") << "L" << true;
    }
    void letterheadByParameter()
    {
        QFETCH(QString, kind);
        QFETCH(bool, company);
        fx.exec("UPDATE QN_PARAMS SET ParmLetheadInd = :P", {{"P", kind}});
        // The fill step leaves the fields as they are. "Mrs Smith" below can come only from the
        // salutation line, since the address reads "Mrs Ann Smith".
        const QStringList pages = printed([](TfrmGuestLetter*) {});
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].contains("Harbour Lodge"), company);
        // Empty fields still print the address and the salutation line of title and surname.
        QVERIFY(pages[0].contains("Mrs Smith"));
        QVERIFY(pages[0].contains("QN-000001"));
    }

    void pagination_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("perPage");
        // No lines still give one page, with zero lines on it, so a letter without a body has a
        // page to be drawn on.
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("34 fit one page") << 34 << QList<int>{34};
        QTest::newRow("35 need two") << 35 << QList<int>{34, 1};
        QTest::newRow("69") << 69 << QList<int>{34, 34, 1};
    }
    void pagination()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, perPage);
        QStringList body;
        for (int i = 0; i < lines; ++i)
            body << QString::number(i);
        QList<int> got;
        for (const QStringList& page : LetterBodyPages(body))
            got << int(page.size());
        QCOMPARE(got, perPage);
    }

    // The letter drawn straight onto a canvas, for what the PDF text cannot show: places and weights.
    TCanvas drawn(const QString& body)
    {
        // QTest does not run this function although it stands among the slots: it takes as tests
        // only slots without parameters.
        SelectedGuestNo = "QN-000001";
        LetterSalu = "Dear";
        LetterSubject = "Your stay";
        LetterBody = body;
        TCanvas c;
        // The globals have to be set before this point, and the load has to come before the
        // drawing, which takes its data from it.
        LoadGuestLetter();
        DrawGuestLetter(c);
        return c;
    }

    void longParagraphsWrapInTheBodyAndEmptyLinesStay()
    {
        const TCanvas c = drawn(QString("word ").repeated(200) + "\n\nend");
        QCOMPARE(c.PageCount(), 1);
        const TCanvasItem* end = c.FindText("end");
        QVERIFY(end);
        double lastY = 0;
        int wrapped = 0;
        for (const TCanvasItem& item : c.Pages()[0].Items)
            if (item.Kind == TCanvasItem::TextItem && item.Text.startsWith("word")) {
                ++wrapped;
                QVERIFY(item.Left() >= 0.75 - 1e-9 && item.Right() <= 7.25 + 1e-9);
                lastY = item.Y;
            }
        QVERIFY(wrapped > 3);
        // One empty line between the paragraph and "end".
        QVERIFY(qAbs(end->Y - lastY - 2 * 10 * 1.2 / 72) < 1e-6);
    }

    void continuationPagesStartBelowSevenLines()
    {
        const TCanvas c = drawn(bodyOf(35));
        QCOMPARE(c.PageCount(), 2);
        // One line is 10 * 1.2 / 72 = 0.1667 high. The first body line is thus expected at 4.0 +
        // 0.3333 = 4.3333, two lines below the salutation, and the first line of page 2 at 7 *
        // 0.1667 = 1.1667.
        const double line = 10 * 1.2 / 72;
        const TCanvasItem* first = c.FindText("Body line 01", 1);
        QVERIFY(first && qAbs(first->Y - (4.0 + 2 * line)) < 1e-6);
        QCOMPARE(c.PageTexts(2), QStringList{"Body line 35"});
        QVERIFY(qAbs(c.FindText("Body line 35", 2)->Y - 7 * line) < 1e-6);
        const TCanvasItem* salutation = c.FindText("Dear Mrs Smith", 1);
        QVERIFY(salutation && qAbs(salutation->Y - 4.0) < 1e-9 && !salutation->Font.Bold);
        const TCanvasItem* subject = c.FindText("Your stay", 1);
        QVERIFY(subject && qAbs(subject->Y - 3.5) < 1e-9 && subject->Font.Bold);
    }

    void addressBlock_data()
    {
        QTest::addColumn<QString>("add2");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("country");
        QTest::addColumn<double>("postY");
        QTest::addColumn<bool>("postBold");
        // The last line of the address is the bold one: the post code line here, the country in
        // the third row. A second address line moves the post code line down by 0.14, from 2.28 to
        // 2.42.
        QTest::newRow("line 1 only") << "" << "" << "" << 2.28 << true;
        QTest::newRow("second line") << "Gardens" << "" << "" << 2.42 << true;
        QTest::newRow("county and country") << "" << "Western Cape" << "South Africa" << 2.28 << false;
    }
    void addressBlock()
    {
        QFETCH(QString, add2);
        QFETCH(QString, county);
        QFETCH(QString, country);
        QFETCH(double, postY);
        QFETCH(bool, postBold);
        // init() gives the guest a country, so the empty values have to be written too, or "South
        // Africa" would stay in the first two rows.
        fx.exec("UPDATE qn_GUESTS SET GuestAdd2 = :A, GuestState = :S, GuestCountry = :C WHERE GuestNo = 'QN-000001'",
                {{"A", add2}, {"S", county}, {"C", country}});
        const TCanvas c = drawn("Body");
        const TCanvasItem* name = c.FindText("Mrs Ann Smith");
        QVERIFY(name && qAbs(name->Y - 2.0) < 1e-9 && name->Font.Bold);
        const TCanvasItem* post = c.FindText("8001 Cape Town");
        QVERIFY(post);
        QVERIFY2(qAbs(post->Y - postY) < 1e-9, qPrintable(QString::number(post->Y)));
        QCOMPARE(post->Font.Bold, postBold);
        if (!county.isEmpty())
            QVERIFY(qAbs(c.FindText(county)->Y - (postY + 0.14)) < 1e-9 && !c.FindText(county)->Font.Bold);
        if (!country.isEmpty())
            QVERIFY(qAbs(c.FindText(country)->Y - (postY + 0.28)) < 1e-9 && c.FindText(country)->Font.Bold);
        QVERIFY(qAbs(c.FindText("QN-000001")->Y - 2.06) < 1e-9);
    }

    void resetEmptiesAndHeaderPicksNothing()
    {
        TMessageScript messages;
        form->show();
        Control<QLineEdit>(form, "edtSalutation")->setText("Dear");
        Control<QLineEdit>(form, "edtSubject")->setText("S");
        Control<QPlainTextEdit>(form, "memCustLetter")->setPlainText("T");
        // Row 0 is the header, since data rows count from 1. The click must bring the message and
        // leave the typed text alone.
        emit Control<TDataGrid>(form, "grdGuestLetters")->CellDoubleClicked(1, 0);
        QCOMPARE(messages.Texts(), QStringList{"No letter was selected. Double click on the grid to select a letter."});
        QCOMPARE(Control<QPlainTextEdit>(form, "memCustLetter")->toPlainText(), QString("T"));
        Control<QPushButton>(form, "btnReset")->click();
        QVERIFY(Control<QLineEdit>(form, "edtSalutation")->text().isEmpty() && Control<QLineEdit>(form, "edtSubject")->text().isEmpty()
                && Control<QPlainTextEdit>(form, "memCustLetter")->toPlainText().isEmpty());
        form->hide();
    }
};

QTEST_MAIN(TestGuestLetter)
#include "tst_guestletter.moc"
