#include "CanvasDocument.h"

#include "ChooserService.h"
#include "MessageService.h"
#include "ModalService.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QPageLayout::Orientation orientationOf(QSizeF paper)
{
    return paper.width() > paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageSize pageSizeOf(QSizeF paper)
{
    const QSizeF portrait(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height()));
    return QPageSize(portrait, QPageSize::Inch);
}

} // namespace

QPageLayout::Orientation TCanvasDocument::Orientation() const { return orientationOf(canvas_.Paper()); }

int TCanvasDocument::Paginate(QPainter&, const QSizeF&) { return canvas_.PageCount(); }

void TCanvasDocument::PaintPage(QPainter& painter, const QSizeF&, int pageNo, int)
{
    if (pageNo >= 1 && pageNo <= canvas_.PageCount())
        PaintCanvasPage(canvas_.Pages()[pageNo - 1], painter);
}

void PaintCanvasPage(const TCanvasPage& page, QPainter& painter)
{
    // Device pixels, so fonts keep their point sizes on every device.
    painter.save();
    painter.resetTransform();
    const double dx = painter.device()->logicalDpiX();
    const double dy = painter.device()->logicalDpiY();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TCanvasItem& item : page.Items) {
        switch (item.Kind) {
        case TCanvasItem::TextItem: {
            painter.setFont(QFont(item.Font.ToQFont(), painter.device()));
            painter.setPen(item.Font.Color);
            // The start is placed from the canvas's own measure, so tab columns line up on any device.
            painter.drawText(QPointF(item.Left() * dx, item.Y * dy), item.Text);
            break;
        }
        case TCanvasItem::RectItem: {
            const QRectF r(item.X * dx, item.Y * dy, item.Width * dx, item.Height * dy);
            if (item.FillColor.isValid())
                painter.fillRect(r, item.FillColor);
            if (item.PenColor.isValid()) {
                QPen pen(item.PenColor);
                pen.setWidthF(item.PenWidth / 72.0 * dx);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case TCanvasItem::BitmapItem:
            painter.drawImage(QRectF(item.X * dx, item.Y * dy, item.Width * dx, item.Height * dy), item.Image);
            break;
        }
    }
    painter.restore();
}

bool SaveCanvasPdf(const TCanvas& canvas, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(pageSizeOf(canvas.Paper()));
    TCanvasDocument document(canvas);
    const bool painted = PaintDocument(document, writer) > 0;
    return painted && QFileInfo(path).size() > 0;
}

TReportSetupDialog::TReportSetupDialog(const TReportOptions& options, QWidget* owner)
    : QDialog(owner)
{
    setObjectName("dlgReportSetup");
    setWindowTitle(options.SetupTitle);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Report Destination", this);
    auto* boxLayout = new QVBoxLayout(box);
    radPrinter_ = new QRadioButton("&Printer", box);
    radPreview_ = new QRadioButton("Pre&view", box);
    radFile_ = new QRadioButton("&File", box);
    radPrinter_->setObjectName("radPrinter");
    radPreview_->setObjectName("radPreview");
    radFile_->setObjectName("radFile");
    radPreview_->setChecked(true);
    boxLayout->addWidget(radPrinter_);
    boxLayout->addWidget(radPreview_);
    boxLayout->addWidget(radFile_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Adobe Acrobat (PDF):", box));
    edtFileName_ = new QLineEdit(box);
    edtFileName_->setObjectName("edtFileName");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    edtFileName_->setText(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(options.FileName));
    edtFileName_->setMinimumWidth(320);
    auto* browse = new QPushButton("...", box);
    browse->setObjectName("btnBrowse");
    browse->setAutoDefault(false);
    fileRow->addWidget(edtFileName_, 1);
    fileRow->addWidget(browse);
    boxLayout->addLayout(fileRow);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    edtFileName_->setEnabled(false);
    browse->setEnabled(false);
    connect(radFile_, &QRadioButton::toggled, edtFileName_, &QWidget::setEnabled);
    connect(radFile_, &QRadioButton::toggled, browse, &QWidget::setEnabled);
    connect(browse, &QPushButton::clicked, this, &TReportSetupDialog::browseClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportSetupDialog::okClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TReportDestination TReportSetupDialog::Destination() const
{
    if (radPrinter_->isChecked())
        return TReportDestination::Printer;
    if (radFile_->isChecked())
        return TReportDestination::File;
    return TReportDestination::Preview;
}

QString TReportSetupDialog::FileName() const { return edtFileName_->text().trimmed(); }

void TReportSetupDialog::Choose(TReportDestination destination, const QString& file)
{
    radPrinter_->setChecked(destination == TReportDestination::Printer);
    radPreview_->setChecked(destination == TReportDestination::Preview);
    radFile_->setChecked(destination == TReportDestination::File);
    if (!file.isEmpty())
        edtFileName_->setText(file);
}

void TReportSetupDialog::browseClick()
{
    const QString file = ChooseSaveFile(this, windowTitle(), FileName(), "Adobe Acrobat (PDF) (*.pdf)");
    if (!file.isEmpty())
        edtFileName_->setText(file);
}

void TReportSetupDialog::okClick()
{
    if (Destination() == TReportDestination::File && FileName().isEmpty()) {
        MessageDlg("Enter the name of the PDF file.", mtError, mbOK);
        edtFileName_->setFocus();
        return;
    }
    accept();
}

bool ChooseReportOutput(QDialog* dialog, TReportDestination destination, const QString& file)
{
    auto* setup = qobject_cast<TReportSetupDialog*>(dialog);
    if (!setup)
        return false;
    setup->Choose(destination, file);
    QMetaObject::invokeMethod(setup, "okClick");
    return true;
}

bool RunReport(QWidget* owner, const TReportOptions& options, const std::function<void(TCanvas&)>& draw)
{
    TReportSetupDialog setup(options, owner);
    if (ShowModal(&setup) != mrOk)
        return false;
    TCanvas canvas(options.Paper);
    draw(canvas);
    TCanvasDocument document(canvas);
    switch (setup.Destination()) {
    case TReportDestination::File:
        if (!SaveCanvasPdf(canvas, setup.FileName()))
            MessageDlg(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(setup.FileName())),
                       mtError, mbOK);
        break;
    case TReportDestination::Preview:
        PreviewDocument(document, owner, "dlgReportPreview", options.PreviewTitle, options.PreviewZoom,
                        pageSizeOf(options.Paper));
        break;
    case TReportDestination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(pageSizeOf(options.Paper));
        printer.setPageOrientation(orientationOf(options.Paper));
        QPrintDialog dialog(&printer, owner);
        dialog.setObjectName("dlgReportPrint");
        if (ShowModal(&dialog) == mrOk)
            PaintDocument(document, printer);
        break;
    }
    }
    return true;
}
