/*
 * Grabs a window as a picture, lets its proportions choose the paper orientation, then has
 * RunReport call back to draw that same picture.
 */
#include "FormImage.h"

#include "CanvasDocument.h"

#include <QWidget>
#include <algorithm>

void DrawWindowImage(TCanvas& canvas, const QImage& image, double margin)
{
    if (image.isNull())
        return;
    const QSizeF paper = canvas.Paper();
    const double roomW = paper.width() - 2 * margin;
    const double roomH = paper.height() - 2 * margin;
    // The smaller ratio wins so both sides fit: 800 x 400 pixels on 11.69 x 8.27 paper gives
    // min(10.69/800, 7.27/400), about 0.0134 inch per pixel.
    const double scale = std::min(roomW / image.width(), roomH / image.height());
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    const double left = (paper.width() - w) / 2;
    canvas.StretchBitmap(left, margin, left + w, margin + h, image);
}

bool PrintWindowImage(QWidget* window, const QString& fileName)
{
    if (!window)
        return false;
    const QImage shot = window->grab().toImage();
    TReportOptions options;
    options.Paper = shot.width() > shot.height() ? QSizeF(11.69, 8.27) : QSizeF(8.27, 11.69);
    options.FileName = fileName;
    return RunReport(window, options, [&shot](TCanvas& c) { DrawWindowImage(c, shot); });
}
