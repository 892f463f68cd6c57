/*
 * Shows a document's pages in one scrolling column and prints them from the same dialog. The page
 * view sets up the printer and paginates once, in its constructor; after that, page sizes, page
 * positions and scroll ranges all follow from pixelsPerInch, so a change of zoom or window size
 * has to go through layoutPages. Painting asks page() for each picture in view, which is drawn on
 * first need and cached for the current scale. The current page is worked out from the scroll
 * position: buttons and the page box move the scroll bar, and the paint event reports the page
 * back to the dialog.
 */
#include "PrintPreview.h"

#include "MessageService.h"
#include "ModalService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kGap = 12;         // pixels around and between the pages
constexpr int kPagesKept = 6;    // drawn pages kept for scrolling back
constexpr double kMinZoom = 0.1, kMaxZoom = 5.0;

} // namespace

TPreviewPages::TPreviewPages(TPrintDocument& document, QPrinter& printer, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document)
{
    setObjectName("pvwPages");
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Has to come before the paper size is read, since it turns the printer's page to the
    // document's orientation.
    const QRectF area = PrepareDevice(document, printer);
    paperInches_ = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    printableOffsetInches_ = area.topLeft();
    printUnits_ = QSizeF(area.width() * kPrintUnitsPerInch, area.height() * kPrintUnitsPerInch);
    // Laid out once, on a painter in print units, as the paint routine lays it out.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.scale(probe.logicalDpiX() / kPrintUnitsPerInch, probe.logicalDpiY() / kPrintUnitsPerInch);
    // The document keeps the layout made here, and page() relies on it for each later PaintPage.
    pages_ = qMax(1, document.Paginate(painter, printUnits_));
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

double TPreviewPages::pixelsPerInch() const
{
    if (zoom_ > 0)
        return zoom_ * kPrintUnitsPerInch;
    // Fit width: a viewport of 891 pixels leaves 867 for 8.27 inches, about 105 pixels per inch or
    // a zoom of 1.09. The lower limits keep the result positive in a tiny window.
    const double room = qMax(100, viewport()->width() - 2 * kGap);
    return room / qMax(0.5, paperInches_.width());
}

double TPreviewPages::Zoom() const { return pixelsPerInch() / kPrintUnitsPerInch; }

void TPreviewPages::SetZoom(double zoom)
{
    // Read before zoom_ changes, because the page number is derived from the page height. The
    // ranges are then renewed before GoToPage, since a scroll bar cuts a value to its range.
    const int current = CurrentPage();
    zoom_ = zoom > 0 ? qBound(kMinZoom, zoom, kMaxZoom) : 0;
    layoutPages();
    GoToPage(current);
    viewport()->update();
}

// Starts from the scale in effect, also when the width is fitted: a fitted 1.2 times 1.25 becomes
// a fixed zoom of 1.5.
void TPreviewPages::ZoomBy(double factor) { SetZoom(Zoom() * factor); }

QSize TPreviewPages::pageSize() const
{
    const double ppi = pixelsPerInch();
    return QSize(qMax(1, qRound(paperInches_.width() * ppi)), qMax(1, qRound(paperInches_.height() * ppi)));
}

// With pages 1000 pixels high, page 1 starts at 12 and page 2 at 1024.
int TPreviewPages::pageTop(int page) const { return kGap + (page - 1) * (pageSize().height() + kGap); }

void TPreviewPages::layoutPages()
{
    const QSize size = pageSize();
    // Three pages of 1000 pixels take 12 + 3 * 1012 = 3048. The range ends one viewport short of
    // that, so the column's foot stops at the window's lower edge.
    const int height = kGap + pages_ * (size.height() + kGap);
    const int width = size.width() + 2 * kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
}

int TPreviewPages::CurrentPage() const
{
    const int step = pageSize().height() + kGap;
    // The page that holds the view's upper third.
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    // With pages of 1000 and a viewport of 600, scroll value 823 still gives page 1 and 824 gives
    // page 2.
    return qBound(1, (y - kGap) / qMax(1, step) + 1, pages_);
}

void TPreviewPages::GoToPage(int page)
{
    page = qBound(1, page, pages_);
    // Taking the gap off again leaves the strip above the page in view.
    verticalScrollBar()->setValue(pageTop(page) - kGap);
}

QImage TPreviewPages::page(int pageNo)
{
    const double ppi = pixelsPerInch();
    // Pictures fit one scale only, so a new zoom or a new fitted width empties the cache.
    if (drawnAt_ != ppi) {
        cache_.clear();
        drawnAt_ = ppi;
    }
    auto found = cache_.constFind(pageNo);
    if (found != cache_.constEnd())
        return *found;
    QImage image(pageSize(), QImage::Format_RGB32);
    // Set before the painter opens, so that its logical dpi matches ppi and the scale below turns
    // print units into pixels. 96 pixels per inch are 3780 dots per metre.
    image.setDotsPerMeterX(qRound(ppi / 0.0254));
    image.setDotsPerMeterY(qRound(ppi / 0.0254));
    image.fill(Qt::white);
    {
        // The inner block closes the painter before the image is shared with the cache.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Moved before scaling, so the offset is in pixels: it takes the origin from the paper's
        // corner to that of the drawing area.
        painter.translate(printableOffsetInches_.x() * ppi, printableOffsetInches_.y() * ppi);
        painter.scale(image.logicalDpiX() / kPrintUnitsPerInch, image.logicalDpiY() / kPrintUnitsPerInch);
        document_.PaintPage(painter, printUnits_, pageNo, pages_);
    }
    drawn_ << pageNo;
    // Room is made before the insert, so six pictures at most are kept. With pages 1 to 6 kept,
    // drawing 7 drops 1.
    if (cache_.size() >= kPagesKept) {
        // The kept page farthest from this one goes.
        int farthest = cache_.constBegin().key();
        for (auto it = cache_.constBegin(); it != cache_.constEnd(); ++it)
            if (std::abs(it.key() - pageNo) > std::abs(farthest - pageNo))
                farthest = it.key();
        cache_.remove(farthest);
    }
    cache_.insert(pageNo, image);
    return image;
}

void TPreviewPages::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const QSize size = pageSize();
    const int step = size.height() + kGap;
    const int top = verticalScrollBar()->value();
    // A page narrower than the view is centred; a wider one starts at the gap and follows the
    // horizontal scroll bar.
    const int left = qMax(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    // Jumps straight to the page at the top edge. When that edge lies in the gap below a page,
    // this is still the page above, which the second test in the loop passes over.
    const int first = qBound(1, (top - kGap) / step + 1, pages_);
    for (int p = first; p <= pages_; ++p) {
        const int y = pageTop(p) - top;
        // Pages run downwards, so the rest lie lower still and are not drawn yet.
        if (y >= viewport()->height())
            break;
        if (y + size.height() <= 0)
            continue;
        painter.fillRect(QRect(QPoint(left + 3, y + 3), size), QColor(64, 64, 64));
        painter.drawImage(QPoint(left, y), page(p));
    }
    // Scrolling, zooming and resizing all end in a repaint, so this one place notices each change
    // of page. Comparing with lastPage_ keeps other repaints silent.
    if (CurrentPage() != lastPage_) {
        lastPage_ = CurrentPage();
        emit CurrentPageChanged(lastPage_);
    }
}

void TPreviewPages::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int current = CurrentPage();
    layoutPages();
    // At a fixed zoom the page heights stay the same and the scroll value still fits; a fitted
    // width changes them, so the page is sought again.
    if (zoom_ <= 0)
        GoToPage(current);
}

void TPreviewPages::scrollContentsBy(int, int) { viewport()->update(); }

void TPreviewPages::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Home:
        GoToPage(1);
        return;
    case Qt::Key_End:
        GoToPage(pages_);
        return;
    // On many keyboards plus is the shifted equals key, so both are taken.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) {
            ZoomBy(1.25);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            // 0.8 undoes 1.25, so one step in and one step out return to the same zoom.
            ZoomBy(0.8);
            return;
        }
        break;
    default:
        break;
    }
    // Page Up, Page Down and the arrows are left to the base class, which moves by the steps set
    // on the scroll bars.
    QAbstractScrollArea::keyPressEvent(event);
}

namespace {

QPushButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Enter in the page number never prints or closes.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPreviewDialog::TPreviewDialog(TPrintDocument& document, QWidget* owner, const QString& name, const QString& caption,
                               double zoom, const QPageSize& paper)
    : QDialog(owner), printer_(QPrinter::HighResolution), document_(document)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Must precede the page view, whose constructor reads the printer's page and paginates for it.
    if (paper.isValid())
        printer_.setPageSize(paper);
    // The pages set the printer's orientation and margins for the document.
    pages_ = new TPreviewPages(document, printer_, this);
    if (zoom > 0)
        pages_->SetZoom(zoom);

    auto* bar = new QHBoxLayout;
    auto* print = toolButton(this, "btnPrint", "&Print...", "Print the pages or write them to a PDF file");
    auto* first = toolButton(this, "btnFirstPage", "|<", "First page (Home)");
    auto* previous = toolButton(this, "btnPreviousPage", "<", "Previous page (Page Up)");
    spnPage_ = new QSpinBox(this);
    spnPage_->setObjectName("spnPage");
    spnPage_->setRange(1, pages_->PageCount());
    spnPage_->setToolTip("Page shown");
    lblPages_ = new QLabel(QStringLiteral("of %1").arg(pages_->PageCount()), this);
    lblPages_->setObjectName("lblPages");
    auto* next = toolButton(this, "btnNextPage", ">", "Next page (Page Down)");
    auto* last = toolButton(this, "btnLastPage", ">|", "Last page (End)");
    auto* zoomOut = toolButton(this, "btnZoomOut", "Zoom &Out", "Smaller (Ctrl+-)");
    auto* zoomIn = toolButton(this, "btnZoomIn", "Zoom &In", "Larger (Ctrl++)");
    auto* fit = toolButton(this, "btnFitWidth", "Fit &Width", "The page's width fills the window");
    auto* close = toolButton(this, "btnClose", "&Close", "Close the preview");
    for (QWidget* w : std::initializer_list<QWidget*>{print, first, previous, spnPage_, lblPages_, next, last})
        bar->addWidget(w);
    bar->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOut, zoomIn, fit, close})
        bar->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(pages_, 1);

    connect(print, &QPushButton::clicked, this, &TPreviewDialog::printClick);
    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    // Going before page 1 or past the last page needs no check here, because GoToPage bounds the
    // number.
    connect(previous, &QPushButton::clicked, this, [this] { showPage(pages_->CurrentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(pages_->CurrentPage() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pages_->PageCount()); });
    connect(spnPage_, &QSpinBox::valueChanged, this, [this](int page) {
        // A number equal to the page in view must not scroll back to that page's top.
        if (page != pages_->CurrentPage())
            pages_->GoToPage(page);
    });
    connect(pages_, &TPreviewPages::CurrentPageChanged, this, [this](int page) {
        // The box follows the view silently, so that setting it does not come back as a request to
        // scroll.
        const QSignalBlocker quiet(spnPage_);
        spnPage_->setValue(page);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] { pages_->ZoomBy(0.8); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { pages_->ZoomBy(1.25); });
    connect(fit, &QPushButton::clicked, this, [this] { pages_->SetZoom(0); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Within a 1280 x 800 screen, a portrait page's width readable at once.
    resize(900, 720);
    pages_->setFocus();
}

void TPreviewDialog::showPage(int page)
{
    pages_->GoToPage(page);
    // Focus goes back to the pages after a button click, so that Home, End and the zoom keys keep
    // working.
    pages_->setFocus();
}

// Prepares the printer and paginates again, so the layout follows the paper the printer has now.
// False when painting cannot begin.
bool TPreviewDialog::PrintNow() { return PaintDocument(document_, printer_) > 0; }

void TPreviewDialog::printClick()
{
    // The dialog writes the user's choices into printer_ itself, the same object PrintNow paints
    // on.
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName("dlgPreviewPrint");
    if (ShowModal(&dialog) == mrOk)
        PrintNow();
}
