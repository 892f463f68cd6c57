/*
 * Records a printout as pages of text, box and bitmap items, with positions and sizes in inches.
 * Each item takes a copy of the font, or of the pen and brush, current at the time, so later
 * changes leave it alone. Text calls also move the current line y_, from which LineFeed and the
 * tab methods go on. Widths come from TCanvasMeasure, which alignment and wrapping share.
 */
#include "Canvas.h"

#include <QFont>
#include <QFontMetricsF>

namespace {

// Texts are measured at a printer's resolution, so a width is the same on any later device.
constexpr double kMeasureDpi = 1200;

// The image is never drawn on; it only carries the resolution. 1200 dots per inch are 1200 /
// 0.0254, rounded to 47244 dots per metre.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        return image;
    }();
    return device;
}

} // namespace

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
// Higher bits are ignored.
QColor BgrColor(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont TCanvasFont::ToQFont() const
{
    // Where the desktop's font configuration has no alias for Arial, its metric twin stands in.
    static const bool substituted = [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(Name);
    font.setPointSizeF(Size);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    // Hinting would fit glyphs to the pixels of one device and so change their widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// Defined here, where QFontMetricsF is a complete type, as destroying the owned metrics requires.
TCanvasMeasure::TCanvasMeasure() = default;
TCanvasMeasure::~TCanvasMeasure() = default;

// Keeps the metrics of the last font, so a run of texts in one font builds them once. The advance
// in device dots divided by the resolution gives inches.
double TCanvasMeasure::Width(const TCanvasFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (!metrics_ || !(font == font_)) {
        auto* device = const_cast<QImage*>(&measureDevice());
        metrics_ = std::make_unique<QFontMetricsF>(font.ToQFont(), device);
        font_ = font;
    }
    return metrics_->horizontalAdvance(text) / kMeasureDpi;
}

// X is the anchor that Align refers to: for a text 2 inches wide at X = 5, the left edge is 5, 4
// or 3 for left, centre and right.
double TCanvasMeasure::Left(const TCanvasItem& item)
{
    switch (item.Align) {
    case TCanvasAlign::Left:
        return item.X;
    case TCanvasAlign::Centre:
        return item.X - Width(item.Font, item.Text) / 2;
    case TCanvasAlign::Right:
        break;
    }
    return item.X - Width(item.Font, item.Text);
}

// Builds its metrics anew on each call; for many texts in one font, keep a TCanvasMeasure instead.
double CanvasTextWidth(const TCanvasFont& font, const QString& text) { return TCanvasMeasure().Width(font, text); }

double TCanvasItem::Left() const { return TCanvasMeasure().Left(*this); }

double TCanvasItem::Right() const
{
    // addText stores no width, so a text's extent is measured here.
    return Left() + (Kind == TextItem ? CanvasTextWidth(Font, Text) : Width);
}

TCanvas::TCanvas(QSizeF paper)
    : paper_(paper)
{
    // The first page exists from the start; pageStarted_ is not called for it.
    pages_.append(TCanvasPage{});
}

void TCanvas::SetFont(const QString& name, double size)
{
    font_.Name = name;
    font_.Size = size;
}

void TCanvas::addText(double x, double y, TCanvasAlign align, const QString& text)
{
    // The next LineFeed counts from this text's line: after a 10 point text at y = 1, one feed
    // leads to about 1.167.
    y_ = y;
    TCanvasItem item;
    item.Kind = TCanvasItem::TextItem;
    item.X = x;
    item.Y = y;
    item.Align = align;
    item.Text = text;
    item.Font = font_;
    add(std::move(item));
}

void TCanvas::TextAt(double x, double y, const QString& text) { addText(x, y, TCanvasAlign::Left, text); }
void TCanvas::TextRightAt(double x, double y, const QString& text) { addText(x, y, TCanvasAlign::Right, text); }
void TCanvas::TextCentreAt(double x, double y, const QString& text) { addText(x, y, TCanvasAlign::Centre, text); }

// One line is 1.2 times the font size: six lines to the inch at 10 points.
double TCanvas::LineHeight() const { return font_.Size * 1.2 / 72.0; }

void TCanvas::LineFeed(int lines)
{
    for (int i = 0; i < lines; ++i)
        y_ += LineHeight();
    // A new line starts again at the first tab, even when lines is 0.
    nextTab_ = 0;
}

void TCanvas::ClearTabs()
{
    tabs_.clear();
    nextTab_ = 0;
}

void TCanvas::SetTab(double left, double width, TCanvasAlign align) { tabs_.append({left, width, align}); }

void TCanvas::SetTabs(const QVector<TTabStop>& tabs)
{
    tabs_ = tabs;
    nextTab_ = 0;
}

void TCanvas::PrintTab(const QString& text)
{
    // nextTab_ holds the number of the tab last used, counted from 1, so a PrintTab after
    // PrintInTab(3, ...) fills tab 4.
    PrintInTab(nextTab_ + 1, text);
}

void TCanvas::PrintInTab(int tab, const QString& text)
{
    if (tab < 1 || tab > tabs_.size())
        return; // a cell past the last tab has no column to go into
    nextTab_ = tab;
    const TTabStop& t = tabs_[tab - 1];
    const double y = y_;
    // A column at 1 with width 2 anchors its text at 1, 2 or 3 for left, centre and right.
    switch (t.Align) {
    case TCanvasAlign::Left:
        addText(t.Left, y, TCanvasAlign::Left, text);
        break;
    case TCanvasAlign::Centre:
        addText(t.Left + t.Width / 2, y, TCanvasAlign::Centre, text);
        break;
    case TCanvasAlign::Right:
        addText(t.Left + t.Width, y, TCanvasAlign::Right, text);
        break;
    }
}

void TCanvas::SetPen(const QColor& color, double width)
{
    pen_ = color;
    penWidth_ = width;
}

void TCanvas::SetBrush(const QColor& color) { brush_ = color; }

namespace {

// The corners may come in any order: (3, 2) and (1, 5) give X 1, Y 2, width 2 and height 3.
TCanvasItem boxItem(TCanvasItem::TKind kind, double x1, double y1, double x2, double y2)
{
    TCanvasItem item;
    item.Kind = kind;
    item.X = qMin(x1, x2);
    item.Y = qMin(y1, y2);
    item.Width = qAbs(x2 - x1);
    item.Height = qAbs(y2 - y1);
    return item;
}

} // namespace

void TCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    TCanvasItem item = boxItem(TCanvasItem::RectItem, x1, y1, x2, y2);
    item.PenColor = pen_;
    item.PenWidth = penWidth_;
    item.FillColor = brush_;
    add(std::move(item));
}

void TCanvas::FillRect(double x1, double y1, double x2, double y2, const QColor& color)
{
    // Rectangle takes its colours from the canvas, so they are swapped for this one box, with an
    // invalid colour as the pen, and put back afterwards.
    const QColor pen = pen_, brush = brush_;
    pen_ = QColor();
    brush_ = color;
    Rectangle(x1, y1, x2, y2);
    pen_ = pen;
    brush_ = brush;
}

void TCanvas::StretchBitmap(double x1, double y1, double x2, double y2, const QImage& image)
{
    if (image.isNull())
        return;
    TCanvasItem item = boxItem(TCanvasItem::BitmapItem, x1, y1, x2, y2);
    item.Image = image;
    add(std::move(item));
}

void TCanvas::BitmapAt(double x, double y, const QImage& image, double pixelsPerInch)
{
    if (image.isNull() || pixelsPerInch <= 0)
        return;
    // 300 pixels at 150 per inch cover 2 inches.
    StretchBitmap(x, y, x + image.width() / pixelsPerInch, y + image.height() / pixelsPerInch, image);
}

double TCanvas::TextWidth(const QString& text) const { return CanvasTextWidth(font_, text); }

// Fills each line with as many words as fit. Splitting at blanks skips empty parts, so a run of
// blanks becomes one, while an empty paragraph still yields an empty line.
QStringList TCanvas::WrapText(const QString& text, double left, double right) const
{
    const double room = right - left;
    QStringList lines;
    QString normalised = text;
    normalised.replace("\r\n", "\n").replace('\r', '\n');
    for (const QString& paragraph : normalised.split('\n')) {
        QString line;
        const QStringList words = paragraph.split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines.append(QString());
            continue;
        }
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + ' ' + word;
            if (TextWidth(candidate) <= room) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            // A word wider than the room is cut where it no longer fits.
            while (TextWidth(word) > room && word.size() > 1) {
                // The whole word is known not to fit, so the search starts one character shorter.
                // It stops at 1, so each pass takes at least one character and the loop ends even
                // when the room is narrower than a character.
                int n = int(word.size()) - 1;
                while (n > 1 && TextWidth(word.left(n)) > room)
                    --n;
                lines.append(word.left(n));
                word = word.mid(n);
            }
            // The rest of a cut word opens the next line, and further words may join it.
            line = word;
        }
        lines.append(line);
    }
    return lines;
}

void TCanvas::NewPage()
{
    pages_.append(TCanvasPage{});
    y_ = 0;
    nextTab_ = 0;
    // Called after the reset, with the new page's number counted from 1, so whatever it prints
    // starts at the top. Font, pen, brush and tab stops carry over from the page before.
    if (pageStarted_)
        pageStarted_(int(pages_.size()));
}

QStringList TCanvas::PageTexts(int page) const
{
    QStringList texts;
    if (page < 1 || page > pages_.size())
        return texts;
    for (const TCanvasItem& item : pages_[page - 1].Items)
        if (item.Kind == TCanvasItem::TextItem)
            texts.append(item.Text);
    return texts;
}

// Page 0 searches all pages, and the whole text must match exactly. The result points into the
// page's own items, so use it before adding to the canvas.
const TCanvasItem* TCanvas::FindText(const QString& text, int page) const
{
    for (int p = 1; p <= pages_.size(); ++p) {
        if (page && p != page)
            continue;
        for (const TCanvasItem& item : pages_[p - 1].Items)
            if (item.Kind == TCanvasItem::TextItem && item.Text == text)
                return &item;
    }
    return nullptr;
}
