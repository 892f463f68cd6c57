#pragma once
#include "PrintDocument.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QVector>

class QLabel;
class QPushButton;
class QSpinBox;

// The pages of a document one under the other, as they will print. A page is drawn only when it
// comes into view, so a long report shows its first page as soon as it is laid out; a few drawn
// pages are kept for scrolling back.
class TPreviewPages final : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The printer gives the paper, its orientation and margins; the document is laid out once here.
    TPreviewPages(TPrintDocument& document, QPrinter& printer, QWidget* parent = nullptr);

    int PageCount() const { return pages_; }
    // Screen pixels per print inch over 96: 1 is the paper's own size; 0 fits its width to the window.
    double Zoom() const;
    void SetZoom(double zoom);
    void ZoomBy(double factor);
    // The page at the top of the view, counting from 1.
    int CurrentPage() const;
    void GoToPage(int page);
    // Pages drawn so far, in the order they were drawn (tests: what a preview renders).
    const QVector<int>& DrawnPages() const { return drawn_; }

signals:
    void CurrentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double pixelsPerInch() const;
    QSize pageSize() const;
    int pageTop(int page) const;
    void layoutPages();
    QImage page(int pageNo);

    TPrintDocument& document_;
    QSizeF paperInches_;
    QPointF printableOffsetInches_;
    QSizeF printUnits_;
    int pages_ = 1;
    double zoom_ = 0;
    double drawnAt_ = 0;
    QHash<int, QImage> cache_;
    QVector<int> drawn_;
    int lastPage_ = 0;
};

// The print preview: the pages, their zoom, a way from page to page, and a Print button that leads
// to the desktop's print dialog (printers and a PDF file), painting with the same routine as every
// other output.
class TPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    TPreviewDialog(TPrintDocument& document, QWidget* owner, const QString& name, const QString& caption, double zoom,
                   const QPageSize& paper);

    TPreviewPages* Pages() const { return pages_; }
    QPrinter* Printer() { return &printer_; }
    // Prints onto the preview's printer as it is set up, without asking (the Print button asks first).
    // False when the printer cannot be painted on.
    bool PrintNow();

private slots:
    void printClick();

private:
    void showPage(int page);
    QPrinter printer_;
    TPrintDocument& document_;
    TPreviewPages* pages_;
    QSpinBox* spnPage_;
    QLabel* lblPages_;
};
