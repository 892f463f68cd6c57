#pragma once
#include "Canvas.h"
#include "PrintDocument.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TCanvasShapes;

// A recorded canvas as a printable document: each page's commands painted from the paper's corner.
// A text is shaped once per font and device resolution for all of its pages: a report repeats
// the same dates, descriptions and names on every page.
class TCanvasDocument final : public TPrintDocument {
public:
    explicit TCanvasDocument(const TCanvas& canvas);
    ~TCanvasDocument() override;
    QPageLayout::Orientation Orientation() const override;
    bool FullPage() const override { return true; }
    QString JobTitle() const override { return jobTitle_; }
    void SetJobTitle(const QString& title) { jobTitle_ = title; }
    int Paginate(QPainter& painter, const QSizeF& page) override;
    void PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages) override;

private:
    const TCanvas& canvas_;
    std::unique_ptr<TCanvasShapes> shapes_;
    QString jobTitle_ = TPrintDocument::JobTitle();
};

// The paper of the canvas as a printer takes it (portrait; its orientation apart).
QPageSize CanvasPageSize(const TCanvas& canvas);

// Paints one recorded page onto a painter whose device's origin is the paper's corner; the texts
// shaped are kept in shapes for the next pages when given.
void PaintCanvasPage(const TCanvasPage& page, QPainter& painter, TCanvasShapes* shapes = nullptr);

// Writes the canvas as a PDF file on paper of its size; false when the file cannot be written.
// pageStarted hears the number of each page before it is written.
bool SaveCanvasPdf(const TCanvas& canvas, const QString& path, const std::function<void(int)>& pageStarted = {});

// The canvas as plain text at 10 characters and 6 lines to the inch: each text starts in the column
// and on the line nearest its place on paper (a right-aligned one ends there, a centred one is
// centred there); texts on different baselines keep lines of their own, in order, and a text that
// would run into one before it on its line starts one blank after it, so nothing is overwritten.
// Rules, boxes and pictures are left out. Pages are divided by a form feed, lines end in CR LF.
QString CanvasPlainText(const TCanvas& canvas);
// Writes CanvasPlainText as a UTF-8 file (beside the target, then renamed into place); false when
// the file cannot be written.
bool SaveCanvasText(const TCanvas& canvas, const QString& path, const std::function<void(int)>& pageStarted = {});

// File is the PDF file; TextFile the plain-text file.
enum class TReportDestination { Printer, Preview, File, TextFile };

// The window that tells which page a report is at while it is drawn ("Generating page %p") and
// while it is printed or written ("Printing page %p"); %p stands for the page number.
class TReportStatus final : public QDialog {
    Q_OBJECT
public:
    explicit TReportStatus(QWidget* owner = nullptr);
    void Generating(int page);
    void Printing(int page);
    QString Text() const;

private:
    void say(const QString& pattern, int page);
    QLabel* lblStatus_;
};

// How a document is offered: the titles of the output choice and of the preview, the preview's
// zoom, the paper (inches; wider than high is landscape) and the name offered for a PDF file.
struct TReportOptions {
    QString SetupTitle = QStringLiteral("Output Options");
    QString PreviewTitle = QStringLiteral("Report Preview");
    double PreviewZoom = 0.8;
    QSizeF Paper = QSizeF(8.27, 11.69);
    QString FileName = QStringLiteral("Report.pdf");
    QString JobTitle = QStringLiteral("Rave Report"); // the print job's title in the printer's queue
};

// The output choice shown before a document is drawn: printer, preview, or a file, PDF or plain text.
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
    void formatChange(int index);

private:
    bool textChosen() const;
    QRadioButton* radPrinter_;
    QRadioButton* radPreview_;
    QRadioButton* radFile_;
    QComboBox* cboFileFormat_;
    QLineEdit* edtFileName_;
};

// Runs a code-drawn document: the output choice first (shown through ShowModal; cancelled, nothing
// is drawn), then draw writes the pages once onto a canvas, which goes to the desktop's print
// dialog, the preview (whose Print button leads to the printers or a PDF file), the PDF file or the
// text file. The status window ("Report Status") is shown while the pages are drawn and printed or
// written. Returns true when the document was drawn.
bool RunReport(QWidget* owner, const TReportOptions& options, const std::function<void(TCanvas&)>& draw);

// A modal-script action for the output choice: picks the destination (and the PDF or text file) and
// confirms. Returns false when the dialog is no output choice.
bool ChooseReportOutput(QDialog* dialog, TReportDestination destination, const QString& file = QString());
