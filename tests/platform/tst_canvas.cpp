// The document canvas: tab rows, line feeds, wrapped text, the letterhead kinds, bitmaps from the
// gallery folder, the paper's corner as origin on a PDF, the plain-text output, and the output
// choice with its status window.
#include "CanvasDocument.h"
#include "Letterhead.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// QTest::addColumn and QFETCH carry their values by meta type, so the enum must be declared as one
// before the tab rows can hold it.
Q_DECLARE_METATYPE(TCanvasAlign)

namespace {

// Every kind gets the same name block and company rows, so a difference in what is drawn comes
// from the kind and the logo alone.
TLetterhead letterhead(const QString& kind, const QImage& logo = QImage())
{
    TLetterhead l;
    l.Kind = kind;
    l.Logo = logo;
    l.NameBlock = {"Harbour Inn", "1 Quay Road, Porth", "7701, Cornwall", 0.45, 16, Qt::black};
    l.Company.Heading = "J. Trelawny";
    // Each row holds its height on the page in inches, then the label and the value;
    // letterheadKinds() looks for the second row at 0.98.
    l.Company.Rows = {{0.62, "Reg No.:", "R-77"}, {0.98, "Phone No.:", "0123 456"}};
    return l;
}

// One text of a plain-text case: "x|y|l/r/c|text" (r ends at x, c is centred on x), or "page" for a
// new page.
void place(TCanvas& c, const QString& spec)
{
    if (spec == QLatin1String("page")) {
        c.NewPage();
        return;
    }
    // The text is the fourth field, so it cannot itself hold a "|": whatever follows one would be
    // cut off.
    const QStringList f = spec.split('|');
    const double x = f[0].toDouble(), y = f[1].toDouble();
    if (f[2] == QLatin1String("r"))
        c.TextRightAt(x, y, f[3]);
    else if (f[2] == QLatin1String("c"))
        c.TextCentreAt(x, y, f[3]);
    else
        c.TextAt(x, y, f[3]);
}

// RunReport() does not hand out its status window, so the tests look for it among the
// application's top-level widgets. Null means that no report is being drawn.
TReportStatus* reportStatus()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<TReportStatus*>(w))
            return status;
    return nullptr;
}

QImage image(int w, int h)
{
    // A new QImage has undefined pixels, hence the fill. The size is in pixels, from which the
    // tests work out inches.
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    return i;
}

} // namespace

// Most slots draw on a bare TCanvas and read back its items, in inches, without any output. The
// later ones send the canvas through PDF and plain text, and the last run RunReport() with its
// dialogs answered by a TModalScript. Files go to the one temporary folder that all slots share,
// which is removed with the test object.
class TestCanvas : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void tabCellsSitInTheirColumns_data()
    {
        QTest::addColumn<TCanvasAlign>("align");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("left starts at the tab") << TCanvasAlign::Left << 0.75 << 0.75 << "101";
        // The text must end at 6.8 + 1.25 = 8.05 inches, whatever its own width.
        QTest::newRow("right ends at left + width") << TCanvasAlign::Right << 6.8 << 1.25 << "1,750.00";
        // The right edge stays at 4.6 + 0.2 = 4.8, so a text wider than 0.2 inches begins to the
        // left of its tab and is neither cut nor moved.
        QTest::newRow("right, wider than its tab") << TCanvasAlign::Right << 4.6 << 0.2 << "Price [Excl.]";
        // The middle of this tab is 5.75 + 0.25 / 2 = 5.875 inches.
        QTest::newRow("centred on the tab's middle") << TCanvasAlign::Centre << 5.75 << 0.25 << "M";
    }
    void tabCellsSitInTheirColumns()
    {
        QFETCH(TCanvasAlign, align);
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(QString, text);
        TCanvas c;
        c.SetFont("Arial", 10);
        // This tab only takes the first place, so that the tab under test is the second:
        // PrintInTab() counts from 1.
        c.SetTab(0.25, 0.3, TCanvasAlign::Left);
        c.SetTab(left, width, align);
        c.SetY(5.0);
        c.PrintInTab(2, text);
        const TCanvasItem* item = c.FindText(text);
        QVERIFY(item);
        QCOMPARE(item->Y, 5.0);
        const double textWidth = c.TextWidth(text);
        // With a text of no width, left, right and centred placing could not be told apart.
        QVERIFY(textWidth > 0.01);
        switch (align) {
        case TCanvasAlign::Left:
            QCOMPARE(item->Left(), left);
            break;
        case TCanvasAlign::Right:
            // The edges are sums of floating-point widths, so they are compared within a small
            // tolerance and not for equality.
            QVERIFY(qAbs(item->Right() - (left + width)) < 1e-9);
            QVERIFY(qAbs(item->Left() - (left + width - textWidth)) < 1e-9);
            break;
        case TCanvasAlign::Centre:
            QVERIFY(qAbs((item->Left() + item->Right()) / 2 - (left + width / 2)) < 1e-9);
            break;
        }
    }

    void aLineFeedAdvancesByTheFontAndStartsAtTheFirstTab()
    {
        TCanvas c;
        c.SetTabs({{0.75, 1, TCanvasAlign::Left}, {2, 1, TCanvasAlign::Left}});
        c.SetFont("Arial", 10);
        c.SetY(2.0);
        c.PrintTab("a");
        c.PrintTab("b");
        // There are two tabs, so the third text has no column and is dropped; it does not wrap to
        // the next line.
        c.PrintTab("past the last tab");
        c.LineFeed(3);
        // Three lines of 1/6 inch take 2.0 to 2.5.
        QVERIFY(qAbs(c.Y() - 2.5) < 1e-9); // six lines to the inch at 10 points
        c.PrintTab("c");
        QCOMPARE(c.FindText("a")->X, 0.75);
        QCOMPARE(c.FindText("b")->X, 2.0);
        QVERIFY(!c.FindText("past the last tab"));
        QCOMPARE(c.FindText("c")->X, 0.75);
        c.SetFont("Arial", 20);
        // The line height grows with the font: twice the size makes 1/6 inch into 1/3.
        QVERIFY(qAbs(c.LineHeight() - 1.0 / 3) < 1e-9);
        // A text at a point makes its line the current one.
        c.TextAt(1, 7.25, "x");
        QCOMPARE(c.Y(), 7.25);
    }

    void wrappedTextKeepsToItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // empty: only the width is checked
        QTest::newRow("short") << "One line." << QStringList{"One line."};
        // "\r\n" counts as one break, and the blank line between the paragraphs comes back as an
        // empty string.
        QTest::newRow("own line breaks kept") << "Dear guest,\r\n\r\nThank you." << QStringList{"Dear guest,", "", "Thank you."};
        QTest::newRow("long paragraph") << QString("The sea view rooms look over the harbour. ").repeated(12) << QStringList{};
        // There is no blank to break at, so the word itself has to be split to keep to the width.
        QTest::newRow("a word wider than the room") << QString("W").repeated(200) << QStringList{};
    }
    void wrappedTextKeepsToItsWidth()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TCanvas c;
        c.SetFont("Arial", 10);
        // The two numbers are the left and right edges, not a left edge and a width: 7.25 - 0.75
        // leaves the 6.5 inches checked below.
        const QStringList lines = c.WrapText(text, 0.75, 7.25);
        if (!expected.isEmpty())
            QCOMPARE(lines, expected);
        QVERIFY(lines.size() >= 1);
        for (const QString& line : lines)
            QVERIFY2(c.TextWidth(line) <= 6.5 + 1e-9, qPrintable(line));
        // Joining the lines again shows that wrapping lost nothing. A break between words stands
        // for a blank, so those lines are joined with one, and simplified() evens out blanks left
        // at the ends. The split word is joined with nothing, since no blank was there.
        QString joined = lines.join(' ');
        if (text.startsWith('W'))
            QCOMPARE(lines.join(QString()), text);
        else if (expected.isEmpty())
            QCOMPARE(joined.simplified(), text.simplified());
        if (expected.isEmpty())
            QVERIFY(lines.size() > 1);
    }

    void letterheadKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("nameBlock");
        QTest::addColumn<bool>("company");
        QTest::newRow("L: logo and company block") << "L" << true << false << true;
        QTest::newRow("S: name block and company block") << "S" << false << true << true;
        QTest::newRow("P: pre-printed, nothing") << "P" << false << false << false;
        QTest::newRow("unknown kind: nothing") << "X" << false << false << false;
        QTest::newRow("empty kind: nothing") << "" << false << false << false;
    }
    void letterheadKinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, logo);
        QFETCH(bool, nameBlock);
        QFETCH(bool, company);
        TCanvas c;
        // The logo is passed for every kind, so the rows without one show that the kind decides,
        // not whether there is an image. The result is true when a logo or a name block was drawn.
        QCOMPARE(DrawLetterhead(c, letterhead(kind, image(250, 125))), logo || nameBlock);
        const auto& items = c.Pages()[0].Items;
        const auto bitmaps = std::count_if(items.begin(), items.end(),
                                           [](const TCanvasItem& i) { return i.Kind == TCanvasItem::BitmapItem; });
        QCOMPARE(bitmaps, logo ? 1 : 0);
        if (logo) {
            auto it = std::find_if(items.begin(), items.end(),
                                   [](const TCanvasItem& i) { return i.Kind == TCanvasItem::BitmapItem; });
            QCOMPARE(it->X, 0.25);
            QCOMPARE(it->Y, 0.15);
            // A logo is drawn at 100 pixels to the inch: 250 by 125 pixels make 2.5 by 1.25
            // inches.
            QCOMPARE(it->Width, 2.5);
            QCOMPARE(it->Height, 1.25);
        }
        QCOMPARE(bool(c.FindText("Harbour Inn")), nameBlock);
        if (nameBlock) {
            const TCanvasItem* name = c.FindText("Harbour Inn");
            QCOMPARE(name->Font.Size, 16.0);
            QVERIFY(name->Font.Bold);
            QCOMPARE(QPointF(name->X, name->Y), QPointF(0.75, 0.45));
            // The name is bold at 16 points, while the last address line, at 0.76, must be back to
            // normal weight.
            QCOMPARE(c.FindText("7701, Cornwall")->Y, 0.76);
            QVERIFY(!c.FindText("7701, Cornwall")->Font.Bold);
        }
        QCOMPARE(bool(c.FindText("J. Trelawny")), company);
        if (company) {
            // Labels start at 4.9 and values at 5.75, both on the height that their row gives.
            QCOMPARE(c.FindText("Phone No.:")->X, 4.9);
            QCOMPARE(c.FindText("0123 456")->X, 5.75);
            QCOMPARE(c.FindText("0123 456")->Y, 0.98);
            QCOMPARE(c.FindText("J. Trelawny")->Font.Size, 11.0);
        }
        // The canvas font outlives the letterhead, so a bold left on would carry over into the
        // text of the report that follows.
        QVERIFY(!c.Font().Bold);
    }

    void logoSizeIsRoundedToHundredths()
    {
        TCanvas c;
        DrawLogo(c, image(333, 77));
        const TCanvasItem& logo = c.Pages()[0].Items.first();
        QCOMPARE(logo.Width, 3.33);
        QCOMPARE(logo.Height, 0.77);
        TCanvas d;
        // The last argument is the pixels to the inch: 144 by 72 pixels at 72 make 2 by 1 inches.
        d.BitmapAt(1.25, 3, image(144, 72), 72);
        QCOMPARE(d.Pages()[0].Items.first().Width, 2.0);
        QCOMPARE(d.Pages()[0].Items.first().Height, 1.0);
        // A null image adds no item, so the count stays at the one bitmap drawn before.
        DrawLogo(d, QImage());
        QCOMPARE(d.Pages()[0].Items.size(), 1);
    }

    void galleryBitmapsAreBmpFilesOnly_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("bmp") << "gallery" << "logo.bmp" << true;
        QTest::newRow("BMP in capitals") << "gallery" << "ROOM.BMP" << true;
        QTest::newRow("folder with a trailing backslash") << "gallery\\" << "logo.bmp" << true;
        // This file is there and is a valid image, so it can only be refused for its type; the
        // next row covers a file that does not exist.
        QTest::newRow("a png") << "gallery" << "logo.png" << false;
        QTest::newRow("missing file") << "gallery" << "none.bmp" << false;
        QTest::newRow("no folder set") << "" << "logo.bmp" << false;
    }
    void galleryBitmapsAreBmpFilesOnly()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, loaded);
        // This runs again for each row. mkpath() also succeeds when the folder exists, and the
        // images are simply written over.
        QDir(dir.path()).mkpath("gallery");
        image(20, 10).save(dir.filePath("gallery/logo.bmp"), "BMP");
        image(20, 10).save(dir.filePath("gallery/ROOM.BMP"), "BMP");
        image(20, 10).save(dir.filePath("gallery/logo.png"), "PNG");
        // The empty folder is passed on as it is. Put behind the temporary path it would name a
        // real folder, and the row would no longer test an unset one.
        const QString path = folder.isEmpty() ? QString() : dir.path() + '/' + folder;
        const QImage i = LoadGalleryBitmap(path, file);
        QCOMPARE(!i.isNull(), loaded);
        if (loaded)
            QCOMPARE(i.size(), QSize(20, 10));
    }

    void coloursAreReadBlueFirst()
    {
        QCOMPARE(BgrColor(0xC0C0C0), QColor(192, 192, 192));
        // The lowest byte is red and the highest blue, the reverse of the usual web notation. In
        // 0x808000 below, blue and green are 0x80 and red is 0. The grey above reads the same
        // either way.
        QCOMPARE(BgrColor(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(BgrColor(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(BgrColor(0x808000), QColor(0, 128, 128));
    }

    // Positions are measured from the paper's corner, the PDF holds one page per canvas page, and
    // Arial is drawn in a face with Arial's widths.
    void aPdfPlacesTextFromThePapersCorner()
    {
        TCanvas c;
        c.SetFont("Arial", 10);
        c.TextAt(1.0, 2.0, "Corner");
        // A right-aligned tab from 3.0 with a width of 2.0 ends at 5 inches, which is 360 points
        // in the PDF.
        c.SetTab(3.0, 2.0, TCanvasAlign::Right);
        c.PrintTab("Ending");
        c.Rectangle(0.25, 3.9, 8.2, 4.2);
        c.NewPage();
        c.TextAt(1.0, 1.0, "Second");
        const QString pdf = dir.filePath("corner.pdf");
        QVERIFY(SaveCanvasPdf(c, pdf));
        QCOMPARE(PdfPageTexts(pdf).size(), 2);
        // With this option the tool lists each word with its box in points, 72 to the inch,
        // measured from the top left of the page.
        const QString bbox = PdfToText({"-bbox"}, pdf);
        auto word = [&](const QString& text) {
            // The word goes into the pattern unescaped, so it should be plain letters. A word that
            // is not found gives a null rectangle, which is checked before any position is.
            const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re").arg(text));
            const auto m = re.match(bbox);
            return m.hasMatch() ? QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))
                                : QRectF();
        };
        const QRectF corner = word("Corner"), ending = word("Ending");
        QVERIFY(!corner.isNull() && !ending.isNull());
        QVERIFY2(qAbs(corner.left() - 72) < 1.5, qPrintable(QString::number(corner.left())));
        QVERIFY(corner.bottom() > 140 && corner.top() < 144); // baseline at 2 inches
        QVERIFY2(qAbs(ending.right() - 360) < 1.5, qPrintable(QString::number(ending.right())));
        // Liberation Sans has Arial's widths: "Corner" is 3.056 em, 30.56 points at 10 points.
        QVERIFY2(qAbs(corner.width() - 30.56) < 0.5, qPrintable(QString::number(corner.width())));
        // QFontInfo reports the face really in use, where the QFont itself would only repeat the
        // name that was asked for.
        QVERIFY(QFontInfo(c.FindText("Corner")->Font.ToQFont()).family().contains("Liberation Sans"));
    }

    // Ten columns and six lines to the inch: a text starts, ends or is centred on the column nearest
    // its place; no text is lost to another.
    void plainTextPlacesEachText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start on its column and line") << QStringList{"0.5|1.0|l|Name"} << "\r\n\r\n\r\n\r\n\r\n     Name\r\n";
        // The text ends at column 20; its 8 characters leave 12 blanks before it. The height 0.17
        // times 6 is 1.02, so it falls on the first line.
        QTest::newRow("right-aligned ends on its column") << QStringList{"2.0|0.17|r|1,750.00"} << "            1,750.00\r\n";
        // The centre is column 10, and half of the four characters lies before it, which leaves 8
        // blanks.
        QTest::newRow("centred") << QStringList{"1.0|0.17|c|abcd"} << "        abcd\r\n";
        QTest::newRow("texts of a line in column order") << QStringList{"3.0|0.17|l|right", "0.0|0.17|l|left"}
                                                         << "left                          right\r\n";
        // The first text fills columns 3 to 13. The second wants column 5, which is taken, so it
        // follows after a single blank.
        QTest::newRow("a text running into the next pushes it on") << QStringList{"0.3|0.17|l|Longer text", "0.5|0.17|l|Next"}
                                                                   << "   Longer text Next\r\n";
        // All three heights come nearest to the first line (1.02, 1.14 and 1.2 lines), yet the
        // texts are not merged. They follow each other by height, not in the order they were
        // placed.
        QTest::newRow("close baselines keep a line each, in order") << QStringList{"0|0.2|l|B", "0|0.17|l|A", "0|0.19|l|A2"}
                                                                    << "A\r\nA2\r\nB\r\n";
        QTest::newRow("tabs and line breaks in a text are blanks") << QStringList{"0|0.17|l|a\tb\rc"} << "a b c\r\n";
        QTest::newRow("pages divided by a form feed") << QStringList{"0|0.17|l|one", "page", "0|0.17|l|two"}
                                                      << "one\r\n\ftwo\r\n";
        // The first page holds only the rectangle and so gives no text, but its form feed stays,
        // so the second page is still the second.
        QTest::newRow("an empty page keeps its place") << QStringList{"page", "0|0.17|l|two"} << "\ftwo\r\n";
    }
    void plainTextPlacesEachText()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        TCanvas c;
        c.Rectangle(0.2, 0.1, 4, 0.3); // rules and boxes have no text
        for (const QString& t : texts)
            place(c, t);
        QCOMPARE(CanvasPlainText(c), expected);
    }

    // The text file is chosen like the PDF (its name follows the format), and the status window says
    // which page is being drawn while the document draws it.
    void textOutputWithItsStatus()
    {
        TReportOptions options;
        options.FileName = "List.pdf";
        QStringList generating;
        // RunReport() calls this while its status window is up. A QVERIFY that fails in here
        // leaves only the lambda, but the test is still marked as failed.
        auto draw = [&generating](TCanvas& c) {
            TReportStatus* status = reportStatus();
            QVERIFY(status && status->isVisible());
            QCOMPARE(status->windowTitle(), QString("Report Status"));
            generating << status->Text();
            c.TextAt(1, 1, "First page");
            c.NewPage();
            // NewPage() alone must bring the window up to date, before anything is drawn on the
            // second page.
            generating << status->Text();
            c.TextAt(1, 1, QString::fromUtf8("Zweite Seite \u00e4"));
        };
        const QString txt = dir.filePath("list.txt");
        TModalScript modal;
        // The answers are lined up before RunReport() is called, because that call returns only
        // when its dialogs are done.
        modal.Then([&](QDialog* d) {
            auto* format = d->findChild<QComboBox*>("cboFileFormat");
            auto* name = d->findChild<QLineEdit*>("edtFileName");
            QVERIFY(format && name && name->text().endsWith("List.pdf"));
            QCOMPARE(format->itemText(1), QString("Plain Text (TXT)"));
            // Changing the format must also change the ending of the proposed name, from
            // "List.pdf" to "List.txt".
            format->setCurrentIndex(1);
            QVERIFY(name->text().endsWith("List.txt"));
            QVERIFY(ChooseReportOutput(d, TReportDestination::TextFile, txt));
        });
        QVERIFY(RunReport(nullptr, options, draw));
        QCOMPARE(generating, (QStringList{"Generating page 1", "Generating page 2"}));
        QVERIFY(!reportStatus()); // gone with the report
        QFile file(txt);
        // The file is opened without the text flag, so that "\r\n" is compared exactly as it was
        // written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.split('\f'), (QStringList{"\r\n\r\n\r\n\r\n\r\n          First page\r\n",
                                                "\r\n\r\n\r\n\r\n\r\n          Zweite Seite \u00e4\r\n"}));
    }

    void theOutputChoiceComesFirst()
    {
        TReportOptions options;
        options.SetupTitle = "Print Options";
        options.FileName = "Conf.pdf";
        // Counts the calls of the drawing function over all the blocks below, so one block's count
        // builds on the one before.
        int drawn = 0;
        auto draw = [&drawn](TCanvas& c) {
            ++drawn;
            c.TextAt(1, 1, "Drawn once");
        };
        QStringList shown;
        auto record = [&shown](QDialog* d) { shown << d->objectName() + ": " + d->windowTitle(); };
        {
            TModalScript modal;
            modal.Then(record); // and cancelled
            // A cancelled choice makes RunReport() return false, and the document must not have
            // been drawn at all.
            QVERIFY(!RunReport(nullptr, options, draw));
            QCOMPARE(shown, QStringList{"dlgReportSetup: Print Options"});
            QCOMPARE(drawn, 0);
        }
        {
            const QString pdf = dir.filePath("out.pdf");
            TModalScript modal;
            modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
            QVERIFY(RunReport(nullptr, options, draw));
            QCOMPARE(drawn, 1);
            QVERIFY(PdfPageTexts(pdf).value(0).contains("Drawn once"));
        }
        {
            const QString pdf = dir.filePath("preview.pdf");
            shown.clear();
            TModalScript modal;
            // A preview takes two dialogs, the output choice and then the preview itself, so two
            // answers are lined up in that order. Only the second is recorded.
            modal.Then([](QDialog* d) { ChooseReportOutput(d, TReportDestination::Preview); });
            modal.Then([&](QDialog* d) {
                record(d);
                auto* preview = qobject_cast<TPreviewDialog*>(d);
                // The preview opens at 80 percent.
                QVERIFY(preview && qAbs(preview->Pages()->Zoom() - 0.8) < 1e-6);
                PrintPreviewToPdf(d, pdf);
            });
            QVERIFY(RunReport(nullptr, options, draw));
            QCOMPARE(shown, QStringList{"dlgReportPreview: Report Preview"});
            QVERIFY(PdfPageTexts(pdf).value(0).contains("Drawn once"));
        }
        {
            // A file chosen without a name is refused and the choice stays open.
            TMessageScript messages;
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                // A name made only of blanks has to count as no name.
                d->findChild<QLineEdit*>("edtFileName")->setText("  ");
                ChooseReportOutput(d, TReportDestination::File);
                QVERIFY(d->isVisible());
            });
            // With the choice refused and no further answer, the report ends as a cancelled one
            // does, and the single message is what the user got to see.
            QVERIFY(!RunReport(nullptr, options, draw));
            QCOMPARE(messages.Texts(), QStringList{"Enter the name of the PDF file."});
        }
    }

    // The first print of an account that has no documents folder yet: the proposed file can be
    // written as it stands.
    void theProposedFileCanBeWrittenOnAFreshAccount_data()
    {
        QTest::addColumn<bool>("documentsTaken");
        QTest::addColumn<QString>("proposedFolder");
        QTest::newRow("no documents folder yet: made") << false << "Documents";
        QTest::newRow("documents cannot be made: the home folder") << true << "";
    }
    void theProposedFileCanBeWrittenOnAFreshAccount()
    {
        QFETCH(bool, documentsTaken);
        QFETCH(QString, proposedFolder);
        QTemporaryDir account;
        const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(account.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(account.filePath(".config"))); // no user-dirs.dirs
        // A failing check returns from the slot at once, so the environment is put back by a guard
        // that runs on every way out. Otherwise later rows would run with a home folder that has
        // been deleted.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            // A null value means that the variable was not set, which is not the same as empty, so
            // it is removed again and not set to an empty text.
            config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        });
        if (documentsTaken) {
            // A plain file of this name stands in the way, so the folder cannot be made and the
            // proposal has to fall back to the home folder.
            QFile file(account.filePath("Documents"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        TReportOptions options;
        options.FileName = "Invoice.pdf";
        QString proposed;
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* d) {
            proposed = d->findChild<QLineEdit*>("edtFileName")->text();
            // No path is given here, so the proposed name is used as it stands. That is the point
            // of the test: the user only confirms.
            ChooseReportOutput(d, TReportDestination::File);
        });
        QVERIFY(RunReport(nullptr, options, [](TCanvas& c) { c.TextAt(1, 1, "First print"); }));
        const QString folder = proposedFolder.isEmpty() ? account.path() : account.filePath(proposedFolder);
        QCOMPARE(proposed, QDir(folder).filePath("Invoice.pdf"));
        QCOMPARE(messages.Texts(), QStringList());
        // The PDF is read back from the proposed path, which shows that the folder was there by
        // the time of writing.
        QVERIFY(PdfPageTexts(proposed).value(0).contains("First print"));
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
