#include "CanvasDocument.h"

#include "ChooserService.h"
#include "MessageService.h"
#include "ModalService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRawFont>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Where a PDF is proposed: the documents folder, made on a fresh account that has none yet, or the
// home folder when it cannot be made.
QString proposedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents) && QFileInfo(documents).isWritable())
        return documents;
    return QDir::homePath();
}

} // namespace

// The glyphs of each text drawn, shaped once per font at the device's resolution and placed from the
// start of the baseline, with the width the canvas measures the text by (for a right or centred one).
class TCanvasShapes {
public:
    struct TShape {
        QList<QGlyphRun> Runs;
        double Width = -1; // inches; measured when first asked for
    };

    // The text's shape in its font on the painter's device; null for a text the layout would not
    // draw as a plain run (a tab or a line break in it), which is drawn as it comes.
    TShape* Shape(const TCanvasItem& item, const QPaintDevice* device)
    {
        for (const QChar ch : item.Text)
            if (ch.unicode() < 0x20)
                return nullptr;
        if (device->logicalDpiX() != dpiX_ || device->logicalDpiY() != dpiY_) {
            fonts_.clear();
            dpiX_ = device->logicalDpiX();
            dpiY_ = device->logicalDpiY();
        }
        TFontShapes& font = fontShapes(item.Font, device);
        auto it = font.Texts.find(item.Text);
        if (it == font.Texts.end())
            it = font.Texts.insert(item.Text, shape(font.Resolved, item.Text, device));
        return &it.value();
    }

    // Where the text starts (inches), as TCanvasItem::Left.
    double Left(const TCanvasItem& item, TShape& shape)
    {
        if (item.Align == TCanvasAlign::Left)
            return item.X;
        if (shape.Width < 0)
            shape.Width = measure_.Width(item.Font, item.Text);
        return item.Align == TCanvasAlign::Centre ? item.X - shape.Width / 2 : item.X - shape.Width;
    }

private:
    struct TFontShapes {
        TCanvasFont Font;
        QFont Resolved;
        QHash<QString, TShape> Texts;
    };

    TFontShapes& fontShapes(const TCanvasFont& font, const QPaintDevice* device)
    {
        // A page holds a few fonts, and a text's cells come in runs of one of them.
        if (last_ < fonts_.size() && fonts_[last_].Font == font)
            return fonts_[last_];
        for (last_ = 0; last_ < fonts_.size(); ++last_)
            if (fonts_[last_].Font == font)
                return fonts_[last_];
        fonts_.append({font, QFont(font.ToQFont(), device), {}});
        return fonts_.last();
    }

    static TShape shape(const QFont& font, const QString& text, const QPaintDevice* device)
    {
        QTextLayout layout(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight); // as a painter's text is laid out
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(int(text.size()));
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        TShape shape;
        const double baseline = line.ascent();
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.ry() -= baseline;
            run.setPositions(positions);
            shape.Runs.append(run);
        }
        return shape;
    }

    QList<TFontShapes> fonts_;
    qsizetype last_ = 0;
    int dpiX_ = 0, dpiY_ = 0;
    TCanvasMeasure measure_;
};

QPageSize CanvasPageSize(const TCanvas& canvas) { return pageSizeOf(canvas.Paper()); }

TCanvasDocument::TCanvasDocument(const TCanvas& canvas)
    : canvas_(canvas), shapes_(std::make_unique<TCanvasShapes>())
{
}

TCanvasDocument::~TCanvasDocument() = default;

QPageLayout::Orientation TCanvasDocument::Orientation() const { return orientationOf(canvas_.Paper()); }

int TCanvasDocument::Paginate(QPainter&, const QSizeF&) { return canvas_.PageCount(); }

void TCanvasDocument::PaintPage(QPainter& painter, const QSizeF&, int pageNo, int)
{
    if (pageNo >= 1 && pageNo <= canvas_.PageCount())
        PaintCanvasPage(canvas_.Pages()[pageNo - 1], painter, shapes_.get());
}

namespace {

// Consecutive texts in one font drawn as one glyph run per face, each glyph where its own text puts
// it: a PDF writes every run as a text object with its own state, which costs as much as the dozen
// glyphs of a report's cell, so a page of cells is written as a few objects instead of hundreds.
class TGlyphBatch {
public:
    explicit TGlyphBatch(QPainter& painter) : painter_(painter) {}

    void Add(const QGlyphRun& run, const QPointF& start)
    {
        // A decorated run draws its line under or through its own glyphs only.
        if (run.overline() || run.underline() || run.strikeOut()) {
            Flush();
            painter_.drawGlyphRun(start, run);
            return;
        }
        const QRawFont font = run.rawFont();
        auto face = std::find_if(faces_.begin(), faces_.end(), [&font](const TFace& f) { return f.Font == font; });
        if (face == faces_.end())
            face = faces_.insert(faces_.end(), TFace{font, {}, {}});
        face->Glyphs += run.glyphIndexes();
        for (const QPointF& p : run.positions())
            face->Positions.append(start + p);
    }

    void Flush()
    {
        for (const TFace& f : faces_) {
            QGlyphRun run;
            run.setRawFont(f.Font);
            run.setGlyphIndexes(f.Glyphs);
            run.setPositions(f.Positions);
            painter_.drawGlyphRun(QPointF(0, 0), run);
        }
        faces_.clear();
    }

private:
    struct TFace {
        QRawFont Font;
        QList<quint32> Glyphs;
        QList<QPointF> Positions;
    };
    QPainter& painter_;
    QList<TFace> faces_;
};

} // namespace

void PaintCanvasPage(const TCanvasPage& page, QPainter& painter, TCanvasShapes* shapes)
{
    // Device pixels, so fonts keep their point sizes on every device.
    painter.save();
    painter.resetTransform();
    const double dx = painter.device()->logicalDpiX();
    const double dy = painter.device()->logicalDpiY();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TCanvasShapes ownShapes;
    if (!shapes)
        shapes = &ownShapes;
    // The font and pen the painter holds for texts: set again only when a text's font differs (or a
    // rectangle's pen came between), since a font made and resolved per cell costs as much as its text.
    const TCanvasFont* textFont = nullptr;
    TCanvasMeasure measure;
    TGlyphBatch batch(painter);
    for (const TCanvasItem& item : page.Items) {
        switch (item.Kind) {
        case TCanvasItem::TextItem: {
            if (!textFont || !(*textFont == item.Font)) {
                batch.Flush();
                painter.setFont(QFont(item.Font.ToQFont(), painter.device()));
                painter.setPen(item.Font.Color);
                textFont = &item.Font;
            }
            // The start is placed from the canvas's own measure, so tab columns line up on any device.
            if (TCanvasShapes::TShape* shape = shapes->Shape(item, painter.device())) {
                const QPointF start(shapes->Left(item, *shape) * dx, item.Y * dy);
                for (const QGlyphRun& run : shape->Runs)
                    batch.Add(run, start);
            } else {
                batch.Flush();
                painter.drawText(QPointF(measure.Left(item) * dx, item.Y * dy), item.Text);
            }
            break;
        }
        case TCanvasItem::RectItem: {
            batch.Flush();
            const QRectF r(item.X * dx, item.Y * dy, item.Width * dx, item.Height * dy);
            if (item.FillColor.isValid())
                painter.fillRect(r, item.FillColor);
            if (item.PenColor.isValid()) {
                QPen pen(item.PenColor);
                pen.setWidthF(item.PenWidth / 72.0 * dx);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                textFont = nullptr;
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case TCanvasItem::BitmapItem:
            batch.Flush();
            painter.drawImage(QRectF(item.X * dx, item.Y * dy, item.Width * dx, item.Height * dy), item.Image);
            break;
        }
    }
    batch.Flush();
    painter.restore();
}

namespace {

// The PDF engine compresses each page through two buffers of 16 MB made afresh, which glibc maps
// from the system and gives back one by one: every page faults them in again, and its writing costs
// more than its compression. While a file is written the heap keeps them (only a block over 32 MB is
// mapped on its own); once it is, what the heap holds free is given back, and a block of 16 MB or more
// is mapped on its own again.
class TPdfHeap {
public:
    TPdfHeap()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
    }
    ~TPdfHeap()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
        malloc_trim(0);
#endif
    }
};

} // namespace

bool SaveCanvasPdf(const TCanvas& canvas, const QString& path, const std::function<void(int)>& pageStarted)
{
    const TPdfHeap heap;
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(pageSizeOf(canvas.Paper()));
    TCanvasDocument document(canvas);
    const bool painted = PaintDocument(document, writer, pageStarted) > 0;
    return painted && QFileInfo(path).size() > 0;
}

namespace {

constexpr double kTextColumnsPerInch = 10;
constexpr double kTextLinesPerInch = 6;

struct TTextCell {
    int Column;
    QString Text;
};

QStringList pageTextLines(const TCanvasPage& page)
{
    // Baselines to the thousandth of an inch; each keeps a line of its own.
    QMap<qint64, QVector<TTextCell>> byBaseline;
    for (const TCanvasItem& item : page.Items) {
        if (item.Kind != TCanvasItem::TextItem || item.Text.isEmpty())
            continue;
        QString text = item.Text;
        for (QChar& ch : text)
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                ch = QLatin1Char(' ');
        const int anchor = qRound(item.X * kTextColumnsPerInch);
        int column = anchor;
        if (item.Align == TCanvasAlign::Right)
            column = anchor - int(text.size());
        else if (item.Align == TCanvasAlign::Centre)
            column = anchor - int(text.size()) / 2;
        byBaseline[qRound64(item.Y * 1000)].append({qMax(0, column), text});
    }
    QStringList lines;
    for (auto it = byBaseline.begin(); it != byBaseline.end(); ++it) {
        const int row = qMax(int(lines.size()), qRound(double(it.key()) / 1000 * kTextLinesPerInch) - 1);
        while (lines.size() <= row)
            lines.append(QString());
        QVector<TTextCell> cells = it.value();
        std::stable_sort(cells.begin(), cells.end(), [](const TTextCell& a, const TTextCell& b) { return a.Column < b.Column; });
        QString line;
        for (const TTextCell& cell : cells) {
            const int start = line.isEmpty() ? cell.Column : qMax(cell.Column, int(line.size()) + 1);
            line = line.leftJustified(start, QLatin1Char(' ')) + cell.Text;
        }
        lines[row] = line;
    }
    for (QString& line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return lines;
}

QString plainText(const TCanvas& canvas, const std::function<void(int)>& pageStarted)
{
    QString text;
    for (int p = 0; p < canvas.PageCount(); ++p) {
        if (pageStarted)
            pageStarted(p + 1);
        if (p > 0)
            text += QLatin1Char('\f');
        for (const QString& line : pageTextLines(canvas.Pages()[p]))
            text += line + QLatin1String("\r\n");
    }
    return text;
}

bool writeText(const QString& text, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

QString CanvasPlainText(const TCanvas& canvas) { return plainText(canvas, {}); }

bool SaveCanvasText(const TCanvas& canvas, const QString& path, const std::function<void(int)>& pageStarted)
{
    return writeText(plainText(canvas, pageStarted), path);
}

TReportStatus::TReportStatus(QWidget* owner)
    : QDialog(owner)
{
    setObjectName("dlgReportStatus");
    setWindowTitle("Report Status");
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setMinimumWidth(lblStatus_->fontMetrics().horizontalAdvance("Generating page 00000") + 80);
    layout->addWidget(lblStatus_);
}

void TReportStatus::say(const QString& pattern, int page)
{
    QString text = pattern;
    text.replace(QLatin1String("%p"), QString::number(page));
    lblStatus_->setText(text);
    // Drawing and printing hold the event loop: the window paints its text at once.
    if (isVisible())
        lblStatus_->repaint();
}

void TReportStatus::Generating(int page) { say(QStringLiteral("Generating page %p"), page); }
void TReportStatus::Printing(int page) { say(QStringLiteral("Printing page %p"), page); }
QString TReportStatus::Text() const { return lblStatus_->text(); }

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
    cboFileFormat_ = new QComboBox(box);
    cboFileFormat_->setObjectName("cboFileFormat");
    cboFileFormat_->addItems({"Adobe Acrobat (PDF)", "Plain Text (TXT)"});
    fileRow->addWidget(cboFileFormat_);
    edtFileName_ = new QLineEdit(box);
    edtFileName_->setObjectName("edtFileName");
    edtFileName_->setText(QDir(proposedFolder()).filePath(options.FileName));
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
    cboFileFormat_->setEnabled(false);
    browse->setEnabled(false);
    connect(radFile_, &QRadioButton::toggled, edtFileName_, &QWidget::setEnabled);
    connect(radFile_, &QRadioButton::toggled, cboFileFormat_, &QWidget::setEnabled);
    connect(cboFileFormat_, &QComboBox::currentIndexChanged, this, &TReportSetupDialog::formatChange);
    connect(radFile_, &QRadioButton::toggled, browse, &QWidget::setEnabled);
    connect(browse, &QPushButton::clicked, this, &TReportSetupDialog::browseClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportSetupDialog::okClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TReportSetupDialog::textChosen() const { return cboFileFormat_->currentIndex() == 1; }

TReportDestination TReportSetupDialog::Destination() const
{
    if (radPrinter_->isChecked())
        return TReportDestination::Printer;
    if (radFile_->isChecked())
        return textChosen() ? TReportDestination::TextFile : TReportDestination::File;
    return TReportDestination::Preview;
}

// The offered name follows the format: report.pdf becomes report.txt and back.
void TReportSetupDialog::formatChange(int index)
{
    const QString from = index == 1 ? QStringLiteral(".pdf") : QStringLiteral(".txt");
    const QString to = index == 1 ? QStringLiteral(".txt") : QStringLiteral(".pdf");
    QString name = edtFileName_->text();
    if (name.endsWith(from, Qt::CaseInsensitive))
        edtFileName_->setText(name.left(name.size() - from.size()) + to);
}

QString TReportSetupDialog::FileName() const { return edtFileName_->text().trimmed(); }

void TReportSetupDialog::Choose(TReportDestination destination, const QString& file)
{
    const bool toFile = destination == TReportDestination::File || destination == TReportDestination::TextFile;
    radPrinter_->setChecked(destination == TReportDestination::Printer);
    radPreview_->setChecked(destination == TReportDestination::Preview);
    radFile_->setChecked(toFile);
    if (toFile)
        cboFileFormat_->setCurrentIndex(destination == TReportDestination::TextFile ? 1 : 0);
    if (!file.isEmpty())
        edtFileName_->setText(file);
}

void TReportSetupDialog::browseClick()
{
    const QString file = ChooseSaveFile(this, windowTitle(), FileName(),
                                        textChosen() ? "Plain Text (TXT) (*.txt)" : "Adobe Acrobat (PDF) (*.pdf)");
    if (!file.isEmpty())
        edtFileName_->setText(file);
}

void TReportSetupDialog::okClick()
{
    if (radFile_->isChecked() && FileName().isEmpty()) {
        MessageDlg(textChosen() ? "Enter the name of the text file." : "Enter the name of the PDF file.", mtError, mbOK);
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
    auto status = std::make_unique<TReportStatus>(owner);
    status->Generating(1);
    status->show();
    TCanvas canvas(options.Paper);
    canvas.SetPageStarted([&status](int page) { status->Generating(page); });
    draw(canvas);
    canvas.SetPageStarted({});
    TCanvasDocument document(canvas);
    document.SetJobTitle(options.JobTitle);
    const auto printing = [&status](int page) {
        if (status)
            status->Printing(page);
    };
    const auto cannotWrite = [&setup] {
        MessageDlg(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(setup.FileName())),
                   mtError, mbOK);
    };
    // The dialogs the clerk answers come without the status window over them.
    const auto statusAway = [&status] { status.reset(); };
    switch (setup.Destination()) {
    case TReportDestination::File: {
        const bool written = SaveCanvasPdf(canvas, setup.FileName(), printing);
        statusAway();
        if (!written)
            cannotWrite();
        break;
    }
    case TReportDestination::TextFile: {
        const bool written = SaveCanvasText(canvas, setup.FileName(), printing);
        statusAway();
        if (!written)
            cannotWrite();
        break;
    }
    case TReportDestination::Preview:
        statusAway();
        PreviewDocument(document, owner, "dlgReportPreview", options.PreviewTitle, options.PreviewZoom,
                        pageSizeOf(options.Paper));
        break;
    case TReportDestination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(pageSizeOf(options.Paper));
        printer.setPageOrientation(orientationOf(options.Paper));
        QPrintDialog dialog(&printer, owner);
        dialog.setObjectName("dlgReportPrint");
        status->hide();
        if (ShowModal(&dialog) == mrOk) {
            status->show();
            PaintDocument(document, printer, printing);
        }
        break;
    }
    }
    return true;
}
