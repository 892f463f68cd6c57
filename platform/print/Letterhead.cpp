/*
 * Draws the head of a document onto a canvas at fixed positions: a logo or a name block with the
 * company block beside it, and separately the addressee. The canvas's font, weight and colour are
 * shared by these routines, so each sets the font it needs and ends at regular weight, and the two
 * blocks also put the colour back to black.
 */
#include "Letterhead.h"

#include "Money.h"

#include <QDir>
#include <QFileInfo>

QImage LoadGalleryBitmap(const QString& folder, const QString& file)
{
    if (folder.trimmed().isEmpty() || file.trimmed().isEmpty())
        return {};
    // The folder is stored as typed, often with a trailing backslash.
    QString base = folder.trimmed();
    // Outside Windows, Qt takes a backslash as an ordinary character of a name, so the path would
    // not be split into folders.
    base.replace('\\', '/');
    // filePath returns an absolute file name unchanged, without the folder in front.
    const QFileInfo info(QDir(base).filePath(file.trimmed()));
    if (!info.isFile() || info.suffix().toLower() != "bmp")
        return {};
    return QImage(info.filePath());
}

void DrawLogo(TCanvas& canvas, const QImage& logo)
{
    if (logo.isNull())
        return;
    const double w = RoundHalfAway(logo.width() / 100.0, 2);
    const double h = RoundHalfAway(logo.height() / 100.0, 2);
    canvas.StretchBitmap(0.25, 0.15, 0.25 + w, 0.15 + h, logo);
}

void DrawNameBlock(TCanvas& canvas, const TNameBlock& block)
{
    canvas.SetFontColor(block.Color);
    canvas.SetFont("Arial", block.NameSize);
    canvas.SetBold(true);
    canvas.TextAt(0.75, block.NameY, block.Name);
    canvas.SetFont("Arial", 9);
    canvas.SetBold(false);
    canvas.TextAt(0.75, 0.63, block.AddressLine1);
    canvas.TextAt(0.75, 0.76, block.AddressLine2);
    canvas.SetFontColor(Qt::black);
}

void DrawCompanyBlock(TCanvas& canvas, const TCompanyBlock& block)
{
    canvas.SetFontColor(block.HeadingColor);
    canvas.SetFont("Arial", block.HeadingSize);
    canvas.SetBold(true);
    canvas.TextAt(block.HeadingX, block.HeadingY, block.Heading);
    canvas.SetBold(false);
    canvas.SetFont("Arial", block.Size);
    canvas.SetFontColor(block.Color);
    for (const TCompanyRow& row : block.Rows) {
        canvas.TextAt(block.LabelX, row.Y, row.Label);
        canvas.TextAt(block.ValueX, row.Y, row.Value);
    }
    canvas.SetFontColor(Qt::black);
}

bool DrawLetterhead(TCanvas& canvas, const TLetterhead& letterhead)
{
    const QString kind = letterhead.Kind.trimmed();
    // Blanks around the kind are ignored but its case counts: " L " draws the logo, "l" draws
    // nothing.
    if (kind == "L")
        DrawLogo(canvas, letterhead.Logo);
    else if (kind == "S")
        DrawNameBlock(canvas, letterhead.NameBlock);
    else
        return false;
    // A null logo leaves its corner blank, yet the company block is still drawn and the result is
    // true.
    DrawCompanyBlock(canvas, letterhead.Company);
    return true;
}

void DrawAddressee(TCanvas& canvas, const TAddressee& to)
{
    canvas.SetFont("Arial", 10);
    canvas.SetBold(true);
    canvas.TextAt(0.75, 2.0, to.Name);
    canvas.SetBold(false);
    // y moves only for lines that are drawn, so a missing second address line leaves no gap: the
    // town then stands at 2.28 instead of 2.42.
    double y = 2.14;
    canvas.TextAt(0.75, y, to.Add1);
    if (!to.Add2.isEmpty()) {
        y += 0.14;
        canvas.TextAt(0.75, y, to.Add2);
    }
    y += 0.14;
    // The town is bold only as the last line. With a region but no country, nothing below the name
    // is bold.
    canvas.SetBold(to.Region.isEmpty() && to.Country.isEmpty());
    canvas.TextAt(0.75, y, to.PostCode + QLatin1Char(' ') + to.Town);
    canvas.SetBold(false);
    if (!to.Region.isEmpty()) {
        y += 0.14;
        canvas.TextAt(0.75, y, to.Region);
    }
    if (!to.Country.isEmpty()) {
        y += 0.14;
        canvas.SetBold(true);
        canvas.TextAt(0.75, y, to.Country);
        canvas.SetBold(false);
    }
}
