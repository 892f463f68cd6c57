#include "PrintDocument.h"

#include "ModalService.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

int PaintDocument(TPrintDocument& document, QPagedPaintDevice& device)
{
    device.setPageOrientation(document.Orientation());
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
    const QSizeF page(area.width() * kPrintUnitsPerInch, area.height() * kPrintUnitsPerInch);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    auto toUnits = [&] {
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / kPrintUnitsPerInch, device.logicalDpiY() / kPrintUnitsPerInch);
    };
    toUnits();
    const int pages = qMax(1, document.Paginate(painter, page));
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            device.newPage();
        painter.save();
        toUnits();
        document.PaintPage(painter, page, p, pages);
        painter.restore();
    }
    painter.end();
    return pages;
}

int PreviewDocument(TPrintDocument& document, QWidget* owner, const QString& name, const QString& caption)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(document.Orientation());
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { PaintDocument(document, *target); });
    return ShowModal(&dialog);
}
