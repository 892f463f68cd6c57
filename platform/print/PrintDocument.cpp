/*
 * Carries a document onto a paged device in a fixed order: page setup, drawing area, one Paginate,
 * then PaintPage for each page. Both calls get the same page size and the same units, so a layout
 * measured in the first holds in the second.
 */
#include "PrintDocument.h"

#include "ModalService.h"
#include "PrintPreview.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

QRectF PrepareDevice(const TPrintDocument& document, QPagedPaintDevice& device)
{
    device.setPageOrientation(document.Orientation());
    if (document.FullPage()) {
        // Full-page mode is used for a printer because it can refuse margins below its own
        // minimum.
        if (auto* printer = dynamic_cast<QPrinter*>(&device))
            printer->setFullPage(true);
        else
            device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    }
    return document.FullPage() ? device.pageLayout().fullRect(QPageLayout::Inch)
                               : device.pageLayout().paintRect(QPageLayout::Inch);
}

int PaintDocument(TPrintDocument& document, QPagedPaintDevice& device, const std::function<void(int)>& pageStarted)
{
    const QRectF area = PrepareDevice(document, device);
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setDocName(document.JobTitle());
    const QSizeF page(area.width() * kPrintUnitsPerInch, area.height() * kPrintUnitsPerInch);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // At 600 dpi one print unit becomes 600 / 96 = 6.25 device dots.
    auto toUnits = [&] {
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / kPrintUnitsPerInch, device.logicalDpiY() / kPrintUnitsPerInch);
    };
    toUnits();
    const int pages = qMax(1, document.Paginate(painter, page));
    for (int p = 1; p <= pages; ++p) {
        if (pageStarted)
            pageStarted(p);
        // begin has already opened the first page.
        if (p > 1)
            device.newPage();
        painter.save();
        // PaintPage may move and scale the painter, as the grid report does, so each page starts
        // from a fresh transform.
        toUnits();
        document.PaintPage(painter, page, p, pages);
        painter.restore();
    }
    painter.end();
    return pages;
}

int PreviewDocument(TPrintDocument& document, QWidget* owner, const QString& name, const QString& caption,
                    double zoom, const QPageSize& paper)
{
    TPreviewDialog dialog(document, owner, name, caption, zoom, paper);
    return ShowModal(&dialog);
}
