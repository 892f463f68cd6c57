/*
 * Draws and prints a letter to the selected guest and runs the dialog in which its text is picked
 * and edited. The dialog copies a template into its fields, and Print passes the edited text on
 * through LetterSalu, LetterSubject and LetterBody. Printing first reads the company and guest
 * data into the Doc globals, then hands DrawGuestLetter to the report runner, so the drawing
 * depends on both sets being filled beforehand.
 */
#include "GuestLetter.h"

#include "ui_GuestLetter.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "DocumentFields.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "Registry.h"
#include "DeskClock.h"
#include "DocumentText.h"

#include <QDate>
#include <QFileInfo>
#include <QShowEvent>

TFormSlot<TfrmGuestLetter> frmGuestLetter("frmGuestLetter");

namespace {

constexpr double kLeft = 0.75, kBodyRight = 7.25;
constexpr int kContinuationFeed = 7;

// The logo of an "L" letterhead: the parameters' file in the gallery folder.
QImage letterLogo()
{
    LoadPictureGalleryPath();
    const QFileInfo gallery(GalleryPath);
    // The folder is usually stored with its trailing separator; one stored without it still counts.
    const QString folder = gallery.isDir() ? gallery.absoluteFilePath() : ExtractFilePath(GalleryPath);
    // The logo is looked up by folder plus file name, so a GalleryPath that names a file is first
    // cut back to its folder.
    return LoadGalleryBitmap(folder, DocLogoFileName);
}

void drawLetterhead(TCanvas& c)
{
    TLetterhead head;
    head.Kind = DocLetterHeadInd;
    if (head.Kind.trimmed() == QLatin1String("L"))
        head.Logo = letterLogo();
    head.NameBlock.Name = DocCompName;
    head.NameBlock.AddressLine1 = DocCompAddressLine1;
    head.NameBlock.AddressLine2 = DocCompAddressLine2;
    TCompanyBlock& block = head.Company;
    block.Heading = DocCompName;
    block.HeadingX = block.LabelX = 5.9;
    block.ValueX = 6.5;
    block.HeadingSize = 9;
    block.Size = 8;
    block.Rows = {{0.62, QStringLiteral("Reg. No.:"), DocCompRegNumber}, {0.74, QStringLiteral("Tax No.:"), DocCompTaxNumber},
                  {0.98, QStringLiteral("Tel. No.:"), DocCompPhone},     {1.10, QStringLiteral("Cell No.:"), DocCompMobile},
                  {1.22, QStringLiteral("Fax No.:"), DocCompFax},        {1.34, QStringLiteral("E-Mail:"), DocCompEMail},
                  {1.46, QStringLiteral("Website:"), DocCompWebsite}};
    DrawLetterhead(c, head);
}

// The postal-code line is bold when nothing follows it; the country is bold.
void drawAddressBlock(TCanvas& c)
{
    c.LineFeed(3);
    c.SetFont(QStringLiteral("Arial"), 10);
    c.SetBold(true);
    c.TextAt(kLeft, 2.0, DocGuestTitle + QLatin1Char(' ') + DocGuestFirstName + QLatin1Char(' ') + DocGuestSurname);
    c.SetBold(false);
    c.TextAt(kLeft, 2.14, DocAdd1);
    // y follows the last line drawn, so absent lines leave no gap. With a second address line the
    // postal line lands at 2.28 + 0.14 = 2.42, without one at 2.14 + 0.14 = 2.28; county and
    // country each add another 0.14.
    double y = 2.14;
    if (!DocAdd2.isEmpty()) {
        c.TextAt(kLeft, 2.26, DocAdd2);
        y = 2.28;
    }
    y += 0.14;
    c.SetBold(DocCounty.isEmpty() && DocCountry.isEmpty());
    c.TextAt(kLeft, y, DocAddressLine2);
    c.SetBold(false);
    if (!DocCounty.isEmpty()) {
        y += 0.14;
        c.TextAt(kLeft, y, DocCounty);
    }
    if (!DocCountry.isEmpty()) {
        y += 0.14;
        c.SetBold(true);
        c.TextAt(kLeft, y, DocCountry);
        c.SetBold(false);
    }
}

} // namespace

QVector<QStringList> LetterBodyPages(const QStringList& lines)
{
    QVector<QStringList> pages;
    qsizetype from = 0;
    // The test is strictly greater, so a full last page is not followed by an empty one: 68 lines
    // give 34 and 34, 69 give 34, 34 and 1. No lines at all still give one empty page.
    while (lines.size() - from > kLetterLinesPerPage) {
        pages << lines.mid(from, kLetterLinesPerPage);
        from += kLetterLinesPerPage;
    }
    pages << lines.mid(from);
    return pages;
}

bool LoadGuestLetter()
{
    // The guest's address is not read once the company read has failed, so one failure brings one
    // error dialog.
    return ReadCompanyDetails() && ReadGuestAddress();
}

void DrawGuestLetter(TCanvas& c)
{
    drawLetterhead(c);
    c.SetFont(QStringLiteral("Arial"), 8);
    c.SetBold(false);
    drawAddressBlock(c);
    c.SetFont(QStringLiteral("Arial"), 8);
    c.TextAt(5.9, 2.06, SelectedGuestNo);
    c.TextAt(5.9, 2.5, ShortDateText(DeskToday()));
    c.SetFont(QStringLiteral("Arial"), 10);
    c.SetBold(true);
    c.TextAt(kLeft, 3.5, LetterSubject);
    c.SetBold(false);
    c.TextAt(kLeft, 4.0, LetterSalu + QLatin1Char(' ') + DocGuestTitle + QLatin1Char(' ') + DocGuestSurname);
    c.LineFeed(2);
    // Wrapping comes before paging because the page limit counts printed lines, not the paragraphs
    // typed. It uses the 10 point font set above, which must still be current here.
    const QVector<QStringList> pages = LetterBodyPages(c.WrapText(LetterBody, kLeft, kBodyRight));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The first page goes on below the salutation; only later pages need a feed of their own.
        if (p > 0) {
            c.NewPage();
            c.LineFeed(kContinuationFeed);
        }
        for (const QString& line : pages[p]) {
            c.TextAt(kLeft, c.Y(), line);
            c.LineFeed();
        }
    }
}

void PrintGuestLetter(QWidget* owner)
{
    if (!LoadGuestLetter())
        return;
    TReportOptions options;
    options.FileName = QStringLiteral("GuestLetter.pdf");
    RunReport(owner, options, DrawGuestLetter);
}

TfrmGuestLetter::TfrmGuestLetter(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmGuestLetter)
{
    ui->setupUi(this);
    connect(ui->grdGuestLetters, &TDataGrid::CellDoubleClicked, this, &TfrmGuestLetter::grdGuestLettersDblClickCell);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmGuestLetter::btnResetClick);
    connect(ui->btnPrintLet, &QPushButton::clicked, this, &TfrmGuestLetter::btnPrintLetClick);
    connect(ui->btnCloseLetter, &QPushButton::clicked, this, &TfrmGuestLetter::btnCloseLetterClick);
}

TfrmGuestLetter::~TfrmGuestLetter()
{
    // The slot is emptied only while it still points at this form, so a newer instance stays
    // registered.
    if (frmGuestLetter == this)
        frmGuestLetter = nullptr;
}

void TfrmGuestLetter::FormShow()
{
    ClearGuestLetterFields();
    LoadGuestLetterGrid();
    ui->edtSalutation->setFocus();
}

void TfrmGuestLetter::ClearGuestLetterFields()
{
    ui->memCustLetter->clear();
    ui->edtSalutation->clear();
    ui->edtSubject->clear();
}

void TfrmGuestLetter::grdGuestLettersDblClickCell(int column, int row)
{
    // Cleared first, so a double click outside the data rows leaves no earlier letter selected.
    // Row 0 and column 0 do not count as a letter.
    LetterId.clear();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No letter was selected. Double click on the grid to select a letter."), mtInformation, mbOK);
        return;
    }
    LetterId = ui->grdGuestLetters->FieldText(QStringLiteral("LetID"), row).trimmed();
    LoadGuestLetterTemplate();
}

void TfrmGuestLetter::LoadGuestLetterTemplate()
{
    ui->memCustLetter->clear();
    // The body is already empty when the fetch fails, while salutation and subject keep their
    // text. A fetch that finds no row ends the same way, but closes the query.
    if (!FetchLetter())
        return;
    TADOQuery& q = QnDataMod->LettersQuery;
    if (q.RecordCount() > 0) {
        ui->edtSalutation->setText(q.FieldByName(QStringLiteral("LetSalu")).AsString().trimmed());
        ui->memCustLetter->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
        ui->edtSubject->setText(q.FieldByName(QStringLiteral("LetSubject")).AsString().trimmed());
    }
    q.Close();
}

void TfrmGuestLetter::btnResetClick()
{
    ClearGuestLetterFields();
}

void TfrmGuestLetter::btnPrintLetClick()
{
    // The fields are copied before accept, because the drawing reads these globals and not the
    // dialog. The dialog closes first, so the output options belong to its parent window.
    LetterSalu = ui->edtSalutation->text();
    LetterSubject = ui->edtSubject->text();
    LetterBody = ui->memCustLetter->toPlainText();
    accept();
    PrintGuestLetter(parentWidget());
}

void TfrmGuestLetter::btnCloseLetterClick()
{
    reject();
}
