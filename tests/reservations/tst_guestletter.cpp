// The guest letter: a template picked and edited in the form, then printed (read back as PDF text):
// letterhead by the parameters, the guest's address, the salutation line with title and surname,
// and the body at 34 lines a page.
#include "ResvFixture.h"

#include "GuestLetter.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"
#include "ReferenceData.h"
#include "ui_GuestLetter.h"

#include <QLineEdit>
#include <QPlainTextEdit>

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
        const QString pdf = dir.filePath(QString("letter%1.pdf").arg(++printCount_));
        TModalScript modal;
        modal.Then([&](QDialog*) { fill(form.get()); form->ui->btnPrintLet->click(); });
        modal.Then([&](QDialog* d) { QCOMPARE(PrintPreviewToPdf(d, pdf), QString("RvSystemLet")); });
        SelectedGuestNo = "QN-000001";
        ShowModal(form.get());
        [&] { QCOMPARE(modal.Pending(), 0); }(); // the form, then the preview named above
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
        fx.storeEditorRows();
        fx.exec("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-1}', 'Mrs')");
        fx.exec("UPDATE qn_GUESTS SET GuestTitleID = '{T-1}', GuestAdd1 = '12 Long Street', GuestPostCode = '8001', "
                "GuestCity = 'Cape Town', GuestCountry = 'South Africa' WHERE GuestNo = 'QN-000001'");
        fx.exec("UPDATE QN_COMPANY SET CompName = 'Harbour Lodge', CompRegNumber = 'REG-77', CompEmail = 'desk@lodge.example'");
        fx.exec("UPDATE QN_PARAMS SET ParmLetheadInd = 'S'");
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
            for (int r = 1; r <= f->ui->grdGuestLetters->RowCount(); ++r)
                if (f->ui->grdGuestLetters->Cells(4, r).trimmed() == "THANKS")
                    row = r;
            QVERIFY(row > 0);
            emit f->ui->grdGuestLetters->CellDoubleClicked(1, row);
            QCOMPARE(f->ui->edtSalutation->text(), QString("Dear"));
            QCOMPARE(f->ui->edtSubject->text(), QString("Thank you"));
            QCOMPARE(f->ui->memCustLetter->toPlainText(), QString("We hope you enjoyed your stay."));
            f->ui->memCustLetter->appendPlainText("See you again.");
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

    void bodyOfFortyLinesOnTwoPages()
    {
        const QStringList pages = printed([this](TfrmGuestLetter* f) {
            f->ui->edtSalutation->setText("Dear");
            f->ui->memCustLetter->setPlainText(bodyOf(40));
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

    void longParagraphsWrapAndEmptyLinesStay()
    {
        const QFont font("Arial", 10);
        const QStringList lines = WrapLetterBody(QString("word ").repeated(60) + "\n\nend", font, 300);
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.last(), QString("end"));
        QCOMPARE(lines.at(lines.size() - 2), QString());
        for (const QString& l : lines.mid(0, lines.size() - 2))
            QVERIFY(QFontMetricsF(font).horizontalAdvance(l) <= 300);
    }

    void resetEmptiesAndHeaderPicksNothing()
    {
        TMessageScript messages;
        form->show();
        form->ui->edtSalutation->setText("Dear");
        form->ui->edtSubject->setText("S");
        form->ui->memCustLetter->setPlainText("T");
        emit form->ui->grdGuestLetters->CellDoubleClicked(1, 0);
        QCOMPARE(messages.Texts(), QStringList{"No letter was selected. Double click on the grid to select a letter."});
        QCOMPARE(form->ui->memCustLetter->toPlainText(), QString("T"));
        form->ui->btnReset->click();
        QVERIFY(form->ui->edtSalutation->text().isEmpty() && form->ui->edtSubject->text().isEmpty()
                && form->ui->memCustLetter->toPlainText().isEmpty());
        form->hide();
    }
};

QTEST_MAIN(TestGuestLetter)
#include "tst_guestletter.moc"
