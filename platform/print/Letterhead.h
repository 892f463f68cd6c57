#pragma once
#include "Canvas.h"

// The letterhead of a code-drawn document, the company block beside it and the addressee under it.
// Each document gives its own positions, sizes and labels; the kinds are "L" (logo), "S" (the name as
// text) and any other value (pre-printed stationery: nothing).

// A picture of the gallery folder: only a file that exists and ends in ".bmp" (any case); a null
// image otherwise, and when the folder is not set.
QImage LoadGalleryBitmap(const QString& folder, const QString& file);

// The logo with its top left corner at (0.25, 0.15), one pixel a hundredth of an inch (each side
// rounded to two decimals). A null image draws nothing.
void DrawLogo(TCanvas& canvas, const QImage& logo);

struct TNameBlock {
    QString Name, AddressLine1, AddressLine2;
    double NameY = 0.45;    // the two address lines stay at 0.63 and 0.76
    double NameSize = 16;   // bold; the address lines are 9 pt regular
    QColor Color = Qt::black;
};
void DrawNameBlock(TCanvas& canvas, const TNameBlock& block);

struct TCompanyRow {
    double Y;
    QString Label, Value;
};

struct TCompanyBlock {
    QString Heading; // bold, at (HeadingX, HeadingY)
    double HeadingX = 4.9, HeadingY = 0.5, HeadingSize = 11;
    QColor HeadingColor = Qt::black;
    double Size = 9; // the rows, regular
    QColor Color = Qt::black;
    double LabelX = 4.9, ValueX = 5.75;
    QVector<TCompanyRow> Rows;
};
void DrawCompanyBlock(TCanvas& canvas, const TCompanyBlock& block);

struct TLetterhead {
    QString Kind;
    QImage Logo;          // "L"
    TNameBlock NameBlock; // "S"
    TCompanyBlock Company;
};
// "L": the logo and the company block; "S": the name block and the company block; otherwise nothing.
// Returns whether a letterhead was drawn. The font is left at regular weight.
bool DrawLetterhead(TCanvas& canvas, const TLetterhead& letterhead);

struct TAddressee {
    QString Name, Add1, Add2, PostCode, Town, Region, Country;
};
// The addressee in Arial 10 at 0.75 from the left, a line every 0.14 from 2.0 down: the name, the
// first address line, the second when given, the post code and town, then the region and the
// country when given. The name and the last line are bold, the region never.
void DrawAddressee(TCanvas& canvas, const TAddressee& to);
