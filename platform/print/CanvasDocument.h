#pragma once
#include "Canvas.h"
#include "PrintDocument.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// A recorded canvas as a printable document: each page's commands painted from the paper's corner.
class TCanvasDocument final : public TPrintDocument {
public:
    explicit TCanvasDocument(const TCanvas& canvas) : canvas_(canvas) {}
    QPageLayout::Orientation Orientation() const override;
    bool FullPage() const override { return true; }
    int Paginate(QPainter& painter, const QSizeF& page) override;
    void PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages) override;

private:
    const TCanvas& canvas_;
};

// Paints one recorded page onto a painter whose device's origin is the paper's corner.
void PaintCanvasPage(const TCanvasPage& page, QPainter& painter);

// Writes the canvas as a PDF file on paper of its size; false when the file cannot be written.
bool SaveCanvasPdf(const TCanvas& canvas, const QString& path);

enum class TReportDestination { Printer, Preview, File };

// How a document is offered: the titles of the output choice and of the preview, the preview's
// zoom, the paper (inches; wider than high is landscape) and the name offered for a PDF file.
struct TReportOptions {
    QString SetupTitle = QStringLiteral("Output Options");
    QString PreviewTitle = QStringLiteral("Report Preview");
    double PreviewZoom = 0.8;
    QSizeF Paper = QSizeF(8.27, 11.69);
    QString FileName = QStringLiteral("Report.pdf");
};

// The output choice shown before a document is drawn: printer, preview or a PDF file.
class TReportSetupDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TReportSetupDialog(const TReportOptions& options, QWidget* owner = nullptr);
    TReportDestination Destination() const;
    QString FileName() const;
    // Chooses as the user would (tests).
    void Choose(TReportDestination destination, const QString& file = QString());

private slots:
    void browseClick();
    void okClick();

private:
    QRadioButton* radPrinter_;
    QRadioButton* radPreview_;
    QRadioButton* radFile_;
    QLineEdit* edtFileName_;
};

// Runs a code-drawn document: the output choice first (shown through ShowModal; cancelled, nothing
// is drawn), then draw writes the pages once onto a canvas, which goes to the desktop's print
// dialog, the preview (whose Print button leads to the printers or a PDF file) or the PDF file.
// Returns true when the document was drawn.
bool RunReport(QWidget* owner, const TReportOptions& options, const std::function<void(TCanvas&)>& draw);

// A modal-script action for the output choice: picks the destination (and the PDF file) and
// confirms. Returns false when the dialog is no output choice.
bool ChooseReportOutput(QDialog* dialog, TReportDestination destination, const QString& file = QString());
