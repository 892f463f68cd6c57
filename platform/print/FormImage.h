#pragma once
#include <QImage>
#include <QString>

class QWidget;
class TCanvas;

// The picture of a window on one page: scaled to the paper inside the margin (inches) with its
// proportions kept, centred across the page at the top margin.
void DrawWindowImage(TCanvas& canvas, const QImage& image, double margin = 0.5);

// Prints a window as the user sees it, through the output choice: on landscape A4 when the window is
// wider than high, else portrait. The picture is taken when asked, before the choice is shown.
bool PrintWindowImage(QWidget* window, const QString& fileName);
