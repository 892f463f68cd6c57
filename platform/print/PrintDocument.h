#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// A document draws its pages in print units of 1/96 inch (a screen pixel, so a grid's column
// widths and pixel font sizes keep their size on paper), from the top left corner of the page's
// printable area. Later reports derive from it and lay out their own pages.
constexpr double kPrintUnitsPerInch = 96.0;

class TPrintDocument {
public:
    virtual ~TPrintDocument() = default;
    virtual QPageLayout::Orientation Orientation() const { return QPageLayout::Portrait; }
    // True when the pages are drawn from the corner of the paper rather than its printable area.
    virtual bool FullPage() const { return false; }
    // The title a print job of the document carries in the printer's queue.
    virtual QString JobTitle() const { return QStringLiteral("Rave Report"); }
    // Lays the document out on pages of this size and returns the number of pages (at least 1).
    virtual int Paginate(QPainter& painter, const QSizeF& page) = 0;
    // Draws one page, pageNo counting from 1.
    virtual void PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages) = 0;
};

// Gives the device the document's orientation (and no margins for a full-page document) and
// returns the area the pages are drawn in, in inches from the paper's corner.
QRectF PrepareDevice(const TPrintDocument& document, QPagedPaintDevice& device);

// The one paint routine of the print layer: every page of the document onto a printer, the
// preview's pages or a PDF writer. The device keeps the orientation the caller gave it.
// Returns the number of pages painted (0 when the device cannot be painted on). pageStarted hears
// the number of each page before it is painted.
int PaintDocument(TPrintDocument& document, QPagedPaintDevice& device,
                  const std::function<void(int)>& pageStarted = {});

// The print preview (a dialog with the given object name, shown through ShowModal): the pages as
// they will print, each drawn when it comes into view, and a Print button that leads to the
// desktop's print dialog, which offers the printers and a PDF file. A zoom of 0 fits the page's
// width to the window; a valid paper size is set on
// the printer. Returns the ShowModal result.
int PreviewDocument(TPrintDocument& document, QWidget* owner, const QString& name, const QString& caption,
                    double zoom = 0, const QPageSize& paper = QPageSize());
