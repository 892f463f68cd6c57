#pragma once
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QFont;
class QFontMetricsF;

// A code-drawn document is written once onto a TCanvas: positions in inches from the top left corner
// of the paper, fonts in points, text placed by its start (or its end, or its centre) on its
// baseline. The canvas keeps every drawing command per page; the same commands are painted on the
// preview, a printer or a PDF file (CanvasDocument.h), and tests read them back without pixels.
// The canvas never breaks a page by itself: the document counts its lines and calls NewPage.

// A colour integer as stored in the parameters: blue in the high byte, red in the low one.
QColor BgrColor(qint64 value);

struct TCanvasFont {
    QString Name = QStringLiteral("Arial"); // the desktop maps it to a metric-compatible face
    double Size = 10;                       // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;

    QFont ToQFont() const;
    bool operator==(const TCanvasFont&) const = default;
};

enum class TCanvasAlign { Left, Centre, Right };

// A column of a tab row: its left edge and width (inches) and how a cell sits in it.
struct TTabStop {
    double Left = 0;
    double Width = 1;
    TCanvasAlign Align = TCanvasAlign::Left;
};

struct TCanvasItem {
    enum TKind { TextItem, RectItem, BitmapItem };
    TKind Kind = TextItem;
    // Text: X is the anchor the alignment names (start, centre or end), Y the baseline.
    // Rect and Bitmap: the top left corner and the size.
    double X = 0, Y = 0, Width = 0, Height = 0;
    TCanvasAlign Align = TCanvasAlign::Left;
    QString Text;
    TCanvasFont Font;
    QColor PenColor;   // Rect: invalid draws no outline
    double PenWidth = 1; // points
    QColor FillColor;  // Rect: invalid leaves it unfilled
    QImage Image;

    // Where the text starts and ends on paper (inches, measured in its font).
    double Left() const;
    double Right() const;
};

struct TCanvasPage {
    QVector<TCanvasItem> Items;
};

class TCanvas {
public:
    explicit TCanvas(QSizeF paper = QSizeF(8.27, 11.69)); // A4 portrait, inches
    QSizeF Paper() const { return paper_; }

    // Font of the texts that follow (as a report system's canvas font: change one property at a time).
    TCanvasFont& Font() { return font_; }
    void SetFont(const QString& name, double size);
    void SetBold(bool bold) { font_.Bold = bold; }
    void SetFontColor(const QColor& color) { font_.Color = color; }

    // Text at a point: the start of the text at x, its baseline at y. Sets the current line to y.
    void TextAt(double x, double y, const QString& text);
    void TextRightAt(double x, double y, const QString& text);  // the text ends at x
    void TextCentreAt(double x, double y, const QString& text); // the text is centred on x

    // The current line (its baseline) and the line feed, which advances it by one line of the
    // current font and goes back to the first tab.
    double Y() const { return y_; }
    void SetY(double y) { y_ = y; }
    double LineHeight() const;
    void LineFeed(int lines = 1);

    // Tab rows: PrintTab puts a cell into the next tab on the current line, PrintInTab into tab n
    // (from 1); a cell sits left, centred or right in its tab (a right one ends at left + width).
    void ClearTabs();
    void SetTab(double left, double width, TCanvasAlign align);
    void SetTabs(const QVector<TTabStop>& tabs);
    const QVector<TTabStop>& Tabs() const { return tabs_; }
    void PrintTab(const QString& text);
    void PrintInTab(int tab, const QString& text);

    // Rectangles from (x1, y1) to (x2, y2): outlined with the pen and filled with the brush, each
    // left out when its colour is invalid.
    void SetPen(const QColor& color, double width = 1);
    void SetBrush(const QColor& color);
    void Rectangle(double x1, double y1, double x2, double y2);
    void FillRect(double x1, double y1, double x2, double y2, const QColor& color);

    // A bitmap stretched into a rectangle, or at its size for a resolution (pixels per inch).
    void StretchBitmap(double x1, double y1, double x2, double y2, const QImage& image);
    void BitmapAt(double x, double y, const QImage& image, double pixelsPerInch);

    // The lines a text takes between two x positions in the current font: words wrap at blanks, the
    // text's own line breaks are kept, a word wider than the room is cut. A document prints the lines
    // it has room for and carries the rest to the next page.
    QStringList WrapText(const QString& text, double left, double right) const;
    double TextWidth(const QString& text) const;

    // A new page; the current line goes back to its top.
    void NewPage();
    // Told the number of each page the document starts from now on (the report's status window).
    void SetPageStarted(std::function<void(int)> started) { pageStarted_ = std::move(started); }
    int PageCount() const { return int(pages_.size()); }
    int CurrentPage() const { return int(pages_.size()); } // from 1
    const QVector<TCanvasPage>& Pages() const { return pages_; }

    // For tests: the texts of a page (from 1) in drawing order, and the first item whose text is this.
    QStringList PageTexts(int page) const;
    const TCanvasItem* FindText(const QString& text, int page = 0) const; // page 0: any page

private:
    void addText(double x, double y, TCanvasAlign align, const QString& text);
    void add(TCanvasItem item) { pages_.last().Items.append(std::move(item)); }

    QSizeF paper_;
    TCanvasFont font_;
    QColor pen_ = Qt::black;
    double penWidth_ = 1;
    QColor brush_;
    double y_ = 0;
    QVector<TTabStop> tabs_;
    int nextTab_ = 0;
    QVector<TCanvasPage> pages_;
    std::function<void(int)> pageStarted_;
};

// Width of a text in a font, in inches, as the canvas measures it (hinting off, so the width on
// paper does not depend on the device's resolution).
double CanvasTextWidth(const TCanvasFont& font, const QString& text);

// Measures as CanvasTextWidth does, keeping the metrics of the last font: the cells of a page share a
// few fonts, and a font made for each cell costs as much as its measure.
class TCanvasMeasure {
public:
    TCanvasMeasure();
    ~TCanvasMeasure();
    double Width(const TCanvasFont& font, const QString& text);
    double Left(const TCanvasItem& item); // as TCanvasItem::Left

private:
    TCanvasFont font_;
    std::unique_ptr<QFontMetricsF> metrics_;
};
