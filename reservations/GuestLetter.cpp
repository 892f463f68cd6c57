#include "GuestLetter.h"

#include "ui_GuestLetter.h"

#include "GlobalText.h"
#include "Guests.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "Registry.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QShowEvent>
#include <QTextLayout>

TfrmGuestLetter* frmGuestLetter = nullptr;

namespace {

constexpr double kIn = kPrintUnitsPerInch;
constexpr double kBodyLeft = 0.75, kBodyRight = 7.25;
constexpr int kContinuationFeed = 7;

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qRound(points * kIn / 72.0)); // print units are 1/96 inch
    f.setBold(bold);
    return f;
}

double lineFeed(const QFont& font)
{
    return QFontMetricsF(font).lineSpacing();
}

void at(QPainter& p, double x, double y, const QString& text, const QFont& font)
{
    p.setFont(font);
    p.drawText(QPointF(x * kIn, y * kIn), text);
}

QString joined(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(QLatin1Char(' '));
}

} // namespace

QStringList WrapLetterBody(const QString& body, const QFont& font, double width)
{
    QStringList lines;
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

QVector<QStringList> LetterBodyPages(const QStringList& lines)
{
    QVector<QStringList> pages;
    qsizetype from = 0;
    while (lines.size() - from > kLetterLinesPerPage) {
        pages << lines.mid(from, kLetterLinesPerPage);
        from += kLetterLinesPerPage;
    }
    pages << lines.mid(from);
    return pages;
}

int TGuestLetterDocument::Paginate(QPainter&, const QSizeF&)
{
    pages_ = LetterBodyPages(WrapLetterBody(data_.Body, arial(10), (kBodyRight - kBodyLeft) * kIn));
    return int(pages_.size());
}

void TGuestLetterDocument::paintHeader(QPainter& p) const
{
    const TGuestLetterData& d = data_;
    const bool details = d.LetterHead == QLatin1String("L") || d.LetterHead == QLatin1String("S");
    if (d.LetterHead == QLatin1String("L") && !d.Logo.isNull()) {
        // Stretched to its pixel size read as hundredths of an inch.
        const double w = d.Logo.width() / 100.0, h = d.Logo.height() / 100.0;
        p.drawImage(QRectF(0.25 * kIn, 0.15 * kIn, w * kIn, h * kIn), d.Logo);
    }
    if (d.LetterHead == QLatin1String("S")) {
        at(p, 0.75, 0.45, d.CompName, arial(16, true));
        at(p, 0.75, 0.63, d.CompAddressLine1, arial(9));
        at(p, 0.75, 0.76, d.CompAddressLine2, arial(9));
    }
    if (details) {
        at(p, 5.9, 0.5, d.CompName, arial(9, true));
        const struct {
            double y;
            const char* label;
            const QString& value;
        } rows[] = {{0.62, "Reg. No.:", d.RegNumber}, {0.74, "Tax No.:", d.TaxNumber}, {0.98, "Tel. No.:", d.Phone},
                    {1.10, "Cell No.:", d.Mobile},    {1.22, "Fax No.:", d.Fax},       {1.34, "E-Mail:", d.EMail},
                    {1.46, "Website:", d.Website}};
        for (const auto& r : rows) {
            at(p, 5.9, r.y, QString::fromLatin1(r.label), arial(8));
            at(p, 6.5, r.y, r.value, arial(8));
        }
    }

    // The address block: postal code and town bold when nothing follows it, the country bold.
    at(p, 0.75, 2.0, joined({d.GuestTitle, d.GuestFirstName, d.GuestSurname}), arial(10, true));
    at(p, 0.75, 2.14, d.Add1, arial(10));
    double y = 2.14;
    if (!d.Add2.isEmpty()) {
        at(p, 0.75, 2.26, d.Add2, arial(10));
        y = 2.28;
    }
    y += 0.14;
    at(p, 0.75, y, d.PostCodeTown, arial(10, d.County.isEmpty() && d.Country.isEmpty()));
    if (!d.County.isEmpty()) {
        y += 0.14;
        at(p, 0.75, y, d.County, arial(10));
    }
    if (!d.Country.isEmpty()) {
        y += 0.14;
        at(p, 0.75, y, d.Country, arial(10, true));
    }

    at(p, 5.9, 2.06, d.GuestNo, arial(8));
    at(p, 5.9, 2.5, QLocale().toString(d.Date, QLocale::ShortFormat), arial(8));
    at(p, 0.75, 3.5, d.Subject, arial(10, true));
    at(p, 0.75, 4.0, joined({d.Salutation, d.GuestTitle, d.GuestSurname}), arial(10));
}

void TGuestLetterDocument::PaintPage(QPainter& p, const QSizeF&, int pageNo, int)
{
    const QFont body = arial(10);
    const double feed = lineFeed(body);
    double y;
    if (pageNo == 1) {
        paintHeader(p);
        y = 4.0 * kIn + 2 * feed;
    } else {
        y = (kContinuationFeed + 1) * feed;
    }
    p.setFont(body);
    for (const QString& line : pages_.value(pageNo - 1)) {
        p.drawText(QPointF(kBodyLeft * kIn, y), line);
        y += feed;
    }
}

TGuestLetterData GatherGuestLetter()
{
    TGuestLetterData d;
    ReadSystemParameters();
    d.LetterHead = CurParmLetHeadInd.trimmed();
    TADODataSet& org = QnDataMod->ADOCompDataSet;
    org.Close();
    EnsureConnected(org);
    org.Open();
    if (org.RecordCount() > 0) {
        auto f = [&org](const char* name) { return org.FieldByName(QLatin1String(name)).AsString(); };
        d.CompName = f("CompName");
        d.CompAddressLine1 = joined({f("CompAdd1").trimmed(), f("CompAdd2").trimmed()}).trimmed();
        d.CompAddressLine2 = joined({f("CompPostCode").trimmed(), f("CompCity").trimmed()}).trimmed();
        d.RegNumber = f("CompRegNumber");
        d.TaxNumber = f("CompTaxNumber");
        d.Phone = f("CompPhone");
        d.Mobile = f("CompMobile");
        d.Fax = f("CompFax");
        d.EMail = f("CompEmail");
        d.Website = f("CompWebsite");
    }
    org.Close();
    if (d.LetterHead == QLatin1String("L")) {
        LoadPictureGalleryPath();
        const QFileInfo gallery(GalleryPath);
        const QString folder = gallery.isDir() ? gallery.absoluteFilePath() + QLatin1Char('/') : ExtractFilePath(GalleryPath);
        const QString file = folder + CurParmLogoName.trimmed();
        if (!folder.isEmpty() && QFileInfo(file).isFile() && QFileInfo(file).suffix().toLower() == QLatin1String("bmp"))
            d.Logo = QImage(file);
    }

    const bool read = FetchGuest();
    TADOQuery& g = QnDataMod->GuestQuery;
    if (read && g.RecordCount() > 0) {
        auto f = [&g](const char* name) { return g.FieldByName(QLatin1String(name)).AsString().trimmed(); };
        d.GuestTitle = f("GuestTitleDesc");
        d.GuestFirstName = f("GuestFirstName");
        d.GuestSurname = f("GuestSurname");
        d.Add1 = f("GuestAdd1");
        d.Add2 = f("GuestAdd2");
        d.PostCodeTown = f("GuestPostCode") + QLatin1Char(' ') + f("GuestCity");
        d.County = f("GuestState");
        d.Country = f("GuestCountry");
    }
    g.Close();
    d.GuestNo = SelectedGuestNo;
    d.Subject = LetterSubject;
    d.Salutation = LetterSalu;
    d.Body = LetterBody;
    return d;
}

void PrintGuestLetter(QWidget* owner)
{
    TGuestLetterDocument letter(GatherGuestLetter());
    PreviewDocument(letter, owner, QStringLiteral("RvSystemLet"), QStringLiteral("Output Options"));
}

TfrmGuestLetter::TfrmGuestLetter(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmGuestLetter)
{
    ui->setupUi(this);
    connect(ui->grdGuestLetters, &TDataGrid::CellDoubleClicked, this, &TfrmGuestLetter::grdGuestLettersDblClickCell);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmGuestLetter::btnResetClick);
    connect(ui->btnPrintLet, &QPushButton::clicked, this, &TfrmGuestLetter::btnPrintLetClick);
    connect(ui->btnCloseLetter, &QPushButton::clicked, this, &TfrmGuestLetter::btnCloseLetterClick);
}

TfrmGuestLetter::~TfrmGuestLetter()
{
    if (frmGuestLetter == this)
        frmGuestLetter = nullptr;
    delete ui;
}

void TfrmGuestLetter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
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
    LetterId.clear();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No letter was selected. Double click on the grid to select a letter."), mtInformation, mbOK);
        return;
    }
    LetterId = ui->grdGuestLetters->Cells(4, row).trimmed();
    LoadGuestLetterTemplate();
}

void TfrmGuestLetter::LoadGuestLetterTemplate()
{
    ui->memCustLetter->clear();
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
