#include "DataGrid.h"

#include "DataSource.h"
#include "Money.h"

#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <optional>
#include <QApplication>

// Maps the grid's columns (fixed column first) onto the data source's fields.
class TDataGrid::Model : public QAbstractTableModel {
public:
    TDataSource* source = nullptr;
    QVector<TGridColumn> columns;
    QMetaObject::Connection reset;
    QVector<QMetaObject::Connection> follow;
    int floatPlaces = 2;
    bool floatGroups = false;
    std::function<QColor(int, int)> cellColor;
    bool activeBold = false;
    QPersistentModelIndex active;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return (parent.isValid() || !source) ? 0 : source->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size()) + 1;
    }
    // While a reset or a block is being told, a listener told first may not read a further block:
    // the listeners after it would hear of its rows before the change that came before them, and
    // the block being added would land behind them.
    bool telling = false;
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && source && !telling && source->canFetchMore({});
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (canFetchMore(parent))
            source->fetchMore({});
    }
    // Field positions and shown texts hold until the rows, the columns or the formats change.
    mutable QVector<int> fields;            // per grid column; empty until asked
    mutable QVector<QVector<QString>> rowTexts; // per row read, its cells as shown; a null text until asked
    void forget()
    {
        fields.clear();
        rowTexts.clear();
    }
    int field(int column) const
    {
        if (!source || column <= 0 || column > columns.size())
            return -1;
        if (fields.isEmpty()) {
            fields.resize(columns.size() + 1);
            fields[0] = -1;
            for (int c = 1; c <= columns.size(); ++c)
                fields[c] = source->FieldColumn(columns[c - 1].Field);
        }
        return fields[column];
    }
    // Any row of the list, read or not (print, export and footers see them all).
    QVariant raw(int row, int column) const
    {
        const int f = field(column);
        return f < 0 ? QVariant() : source->Value(row, f);
    }
    QString text(const QVariant& v) const
    {
        if (v.typeId() == QMetaType::Double)
            return FormatRegionalNumber(v.toDouble(), floatPlaces, floatGroups);
        return plainText(v);
    }
    static QString plainText(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            const QString date = QLocale().toString(dt.date(), QLocale::ShortFormat);
            return dt.time() == QTime(0, 0) ? date : date + ' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        }
        if (v.typeId() == QMetaType::Double)
            return QString::number(RoundMoney(v.toDouble()), 'f', 2); // 2.675 shows 2.68
        return v.toString();
    }
    // The cell as shown: a number column formats every numeric value, whole ones included
    // (SQLite hands back 15.0 as the integer 15). A date-time shows its stored wall-clock fields.
    // inView: a row painted, whose block alone is read when it is not yet.
    QString cell(int row, int column, bool inView = false) const
    {
        const int f = field(column);
        const QVariant v = f < 0 ? QVariant() : inView ? source->StoredValueInView(row, f) : source->StoredValue(row, f);
        if (column > 0 && column <= columns.size() && columns[column - 1].Decimals >= 0 && !v.isNull()) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                return FormatRegionalNumber(d, columns[column - 1].Decimals, true);
        }
        return text(v);
    }
    // A read row's cell as shown, formatted once: the widths read the number cells of a block's
    // rows, the paint every cell of the rows in view.
    const QString& shownText(int row, int column) const
    {
        if (rowTexts.size() <= row)
            rowTexts.resize(rowCount());
        QVector<QString>& texts = rowTexts[row];
        if (texts.isEmpty())
            texts.resize(columns.size() + 1);
        QString& text = texts[column];
        if (text.isNull()) {
            text = cell(row, column, true);
            if (text.isNull())
                text = QStringLiteral(""); // formatted, and empty
        }
        return text;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return shownText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return QVariant::fromValue(columns[index.column() - 1].Alignment);
        if (role == Qt::ForegroundRole && cellColor) {
            const QColor c = cellColor(index.column(), index.row() + 1);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        if (role == Qt::FontRole && activeBold && index == active) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section > 0 && section <= columns.size())
            return columns[section - 1].Header;
        return {};
    }
    void refresh()
    {
        beginResetModel();
        forget();
        telling = true;
        endResetModel();
        telling = false;
    }
    void beginRows(int first, int last)
    {
        telling = true;
        beginInsertRows({}, first, last);
    }
    void endRows()
    {
        endInsertRows();
        telling = false;
    }
};

// Draws a plain cell as the style draws an item view's text, without the style's several text
// layouts per cell: the text is shaped once, kept with its width for the next time it is shown,
// and put on the style's baseline. A selected cell gets the style's own background under it. What
// it does not draw alike (a focused or hovered cell, a text that does not fit, several lines, a
// right-to-left script) goes to the style.
class TDataGrid::CellPainter final : public QStyledItemDelegate {
public:
    explicit CellPainter(TDataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // A paint event's device keeps its resolution throughout.
    void NewPaint() const { device_ = nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Model* m = grid_->model_;
        constexpr QStyle::State kStyled = QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
        if (index.model() != m || (option.state & kStyled) || option.direction != Qt::LeftToRight)
            return QStyledItemDelegate::paint(painter, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        const QString& text = m->shownText(index.row(), index.column());
        if (text.isEmpty() && !selected)
            return; // an unselected empty cell shows only its row's band
        if (!plainLine(text))
            return QStyledItemDelegate::paint(painter, option, index);
        const bool bold = m->activeBold && index == m->active;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment align = index.column() > 0 && index.column() <= m->columns.size()
            ? m->columns[index.column() - 1].Alignment
            : option.displayAlignment;
        const Shaped* shaped = text.isEmpty() ? nullptr : shape(text, option.font, bold, painter->device());
        if (shaped && shaped->lineHeight > box.height())
            return QStyledItemDelegate::paint(painter, option, index);
        if (shaped && shaped->width > box.width()) {
            // Cut at the end as the style cuts a line that is too long; blanks that only trail
            // past the edge are the style's to draw.
            if (shaped->natural <= box.width() || option.textElideMode != Qt::ElideRight || (align & Qt::AlignHCenter))
                return QStyledItemDelegate::paint(painter, option, index);
            const QString cut = elided(text, bold, box.width());
            shaped = shape(cut, option.font, bold, painter->device());
            if (shaped->width > box.width())
                return QStyledItemDelegate::paint(painter, option, index);
        }

        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        QColor colour;
        if (selected) {
            // The style's selected item without its text: the same background, then the text here.
            QStyleOptionViewItem panel = option;
            initStyleOption(&panel, index);
            panel.text.clear();
            panel.features &= ~QStyleOptionViewItem::HasDisplay;
            style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, option.widget);
            colour = option.palette.color(group, QPalette::HighlightedText);
        } else {
            colour = m->cellColor ? m->cellColor(index.column(), index.row() + 1) : QColor();
            if (!colour.isValid())
                colour = option.palette.color(group, QPalette::Text);
        }
        if (!shaped)
            return;
        // Aligned as a text line aligns, in 1/64 pixel steps; trailing blanks take their room.
        qreal x = box.left();
        if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
            const int free = qRound((box.width() - shaped->width) * 64);
            x += (align & Qt::AlignRight ? free : free / 2) / 64.0;
        }
        int top = box.top();
        if ((align & Qt::AlignVCenter) == Qt::AlignVCenter)
            top += box.height() / 2 - shaped->lineHeight / 2;
        else if ((align & Qt::AlignBottom) == Qt::AlignBottom)
            top += box.height() - shaped->lineHeight;

        const QPen pen = painter->pen();
        painter->setPen(colour);
        const QPointF origin(x, top + shaped->ascent - shaped->runAscent);
        for (const QGlyphRun& run : shaped->runs)
            painter->drawGlyphRun(origin, run);
        painter->setPen(pen);
    }

private:
    // A text laid out in a font: its glyphs as the text line places them, its advance (trailing
    // blanks included) and its line's height.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;    // the font's, where the style puts the baseline
        qreal runAscent = 0; // the line's, where the glyphs' positions put it
        qreal natural = 0;   // without trailing blanks, as a text line measures itself
        int lineHeight = 0;
    };

    // The text cut to the width, as the style cuts it, in the font of the texts last shaped.
    const QString& elided(const QString& text, bool bold, int width) const
    {
        Texts& texts = texts_[bold ? 1 : 0];
        const std::pair<QString, int> key{text, width};
        auto found = texts.elided.constFind(key);
        if (found != texts.elided.cend())
            return found.value();
        return texts.elided.insert(key, QFontMetricsF(texts.font).elidedText(text, Qt::ElideRight, width)).value();
    }


    const Shaped* shape(const QString& text, const QFont& base, bool bold, const QPaintDevice* device) const
    {
        Texts& texts = texts_[bold ? 1 : 0];
        QFont font = base;
        if (bold)
            font.setBold(true);
        // A cell's texts repeat (dates, statuses, amounts, a list shown again): each is laid out
        // once in its font. A few thousand of them (under 1 KB each) hold several screens.
        if (device != device_) {
            device_ = device;
            dpi_ = device->logicalDpiY();
        }
        if (texts.font != font || texts.dpi != dpi_ || texts.shaped.size() >= 4000 || texts.elided.size() >= 1000) {
            texts.shaped.clear();
            texts.elided.clear();
            texts.font = font;
            texts.dpi = dpi_;
        }
        auto found = texts.shaped.constFind(text);
        if (found != texts.shaped.cend())
            return &found.value();
        Shaped s;
        const QFontMetricsF metrics(font, device);
        s.width = metrics.horizontalAdvance(text);
        s.ascent = metrics.ascent();
        s.lineHeight = qCeil(metrics.ascent() + metrics.descent());
        QTextLayout layout(text, font, device);
        QTextOption noWrap;
        noWrap.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(noWrap);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        s.runAscent = line.ascent();
        s.natural = line.naturalTextWidth();
        s.runs = layout.glyphRuns();
        return &texts.shaped.insert(text, std::move(s)).value();
    }

    // One line of text in scripts laid out left to right (a tab, a line break or a right-to-left
    // or complex script is left to the style's text layout).
    static bool plainLine(const QString& text)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool letters = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x0590);
            const bool marks = (u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x2060) || (u >= 0x20A0 && u < 0x20D0);
            if (!letters && !marks)
                return false;
        }
        return true;
    }

    struct Texts {
        QFont font;
        int dpi = 0;
        QHash<QString, Shaped> shaped;
        QHash<std::pair<QString, int>, QString> elided;
    };
    TDataGrid* grid_;
    mutable Texts texts_[2]; // plain and bold
    mutable const QPaintDevice* device_ = nullptr;
    mutable int dpi_ = 0;
};

// What the columns are fitted to, measured once: a header's text, and a footer's or a number
// cell's text in the grid's bold font. The widths are fitted again whenever the rows, the columns
// or the footers change, and the texts repeat from one list to the next.
class TDataGrid::Measures {
public:
    // As the header's own size hint for the section.
    int HeaderHint(const QHeaderView* header, int section)
    {
        if (section < 0 || section >= header->count() || header->isSectionHidden(section))
            return header->sectionSizeHint(section);
        header->ensurePolished();
        if (header->font() != hintFont_ || header->style() != hintStyle_ || header->isSortIndicatorShown() != hintSort_
            || header->minimumSectionSize() != hintMin_ || header->maximumSectionSize() != hintMax_ || hints_.size() >= 1000) {
            hints_.clear();
            hintFont_ = header->font();
            hintStyle_ = header->style();
            hintSort_ = header->isSortIndicatorShown();
            hintMin_ = header->minimumSectionSize();
            hintMax_ = header->maximumSectionSize();
        }
        const QString text = header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        auto found = hints_.constFind(text);
        if (found == hints_.cend())
            found = hints_.insert(text, header->sectionSizeHint(section));
        return found.value();
    }
    int Advance(const QFont& font, const QString& text)
    {
        if (font != advanceFont_ || advances_.size() >= 4000) {
            advances_.clear();
            advanceFont_ = font;
            metrics_.emplace(font);
        }
        auto found = advances_.constFind(text);
        if (found == advances_.cend())
            found = advances_.insert(text, metrics_->horizontalAdvance(text));
        return found.value();
    }
    // A style or a font of the grid's own: measured anew.
    void Forget()
    {
        hints_.clear();
        hintStyle_ = nullptr;
        advances_.clear();
        advanceFont_ = QFont();
        metrics_.reset();
    }

private:
    QHash<QString, int> hints_;
    QFont hintFont_;
    const QStyle* hintStyle_ = nullptr;
    bool hintSort_ = false;
    int hintMin_ = -1;
    int hintMax_ = -1;
    QHash<QString, int> advances_;
    QFont advanceFont_;
    std::optional<QFontMetrics> metrics_;
};

namespace {

// "%.2n" and friends: the placeholder's decimals and whether it groups thousands.
struct FooterNumberFormat {
    qsizetype at = -1, length = 0;
    int places = 2;
    bool groups = false;
};

FooterNumberFormat ParseFooterFormat(const QString& format)
{
    FooterNumberFormat f;
    for (qsizetype i = format.indexOf('%'); i >= 0; i = format.indexOf('%', i + 1)) {
        qsizetype j = i + 1;
        int places = -1;
        if (j < format.size() && format[j] == '.') {
            qsizetype k = ++j;
            while (j < format.size() && format[j].isDigit())
                ++j;
            places = format.mid(k, j - k).toInt();
        }
        if (j >= format.size())
            break;
        const QChar kind = format[j];
        if (kind == 'n' || kind == 'f' || kind == 'd') {
            f.at = i;
            f.length = j - i + 1;
            f.places = kind == 'd' ? 0 : (places < 0 ? 2 : places);
            f.groups = kind == 'n';
            return f;
        }
    }
    return f;
}

double NumberOf(const QVariant& v, bool* ok)
{
    *ok = false;
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? 0 : t.toDouble(ok); // stored numbers are C-locale text on some engines
    }
    return v.toDouble(ok);
}

} // namespace

// The floating footer row: a strip below the viewport that lines its cells up with the header's sections.
class TDataGrid::Footer : public QWidget {
public:
    explicit Footer(TDataGrid* grid) : QWidget(grid), grid_(grid) { hide(); }

    QVector<TGridFooter> cells;
    QHash<int, QString> texts;
    QHash<int, double> values;
    QMetaObject::Connection sourceChanged;
    bool on = false;

    int rowHeight() const { return grid_->verticalHeader()->defaultSectionSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QHeaderView* header = grid_->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QRect cell(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
            p.setPen(palette().mid().color());
            p.drawLine(cell.topRight(), cell.bottomRight());
            const QString text = texts.value(column);
            if (text.isEmpty())
                continue;
            const Qt::Alignment a = column > 0 && column <= grid_->model_->columns.size()
                ? grid_->model_->columns[column - 1].Alignment
                : (Qt::AlignLeft | Qt::AlignVCenter);
            p.setPen(palette().buttonText().color());
            p.drawText(cell.adjusted(3, 0, -3, 0), int(a), text);
        }
    }

private:
    TDataGrid* grid_;
};

TDataGrid::TDataGrid(QWidget* parent)
    : QTableView(parent), model_(new Model), footer_(new Footer(this)), measures_(std::make_unique<Measures>())
{
    model_->setParent(this);
    setModel(model_);
    cells_ = new CellPainter(this);
    setItemDelegate(cells_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // Compact rows, as a list of a front-office program has them; a large font still fits.
    const int rowHeight = qMax(20, fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(qMin(verticalHeader()->minimumSectionSize(), rowHeight));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // Tab leaves the grid; the arrows move within it.
    setTabKeyNavigation(false);
    SetFixedColumnWidth(12);
    // Widths set in code are the design; a width the user drags ends the stretching.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (sizing_)
            return;
        if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && horizontalHeader()->underMouse()) {
            userSized_ = true;
            return;
        }
        if (designWidths_.size() <= column)
            designWidths_.resize(column + 1);
        designWidths_[column] = size;
    });
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, [this] { userSized_ = true; });
    // A click on the header is a click on row 0.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { emit CellClicked(column, 0); });
    // The footer follows the rows and the header's sections.
    connect(model_, &QAbstractItemModel::modelReset, this, &TDataGrid::RecalcFooters);
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        measures_->Forget();
    QTableView::changeEvent(event);
}

void TDataGrid::SetDataSource(TDataSource* source)
{
    // A list read again binds its grid again: the source's own reset shows the new rows.
    if (source && source == source_ && model_->reset)
        return;
    if (model_->reset)
        disconnect(model_->reset);
    source_ = source;
    model_->source = source;
    for (const auto& c : model_->follow)
        disconnect(c);
    model_->follow.clear();
    if (source) {
        model_->reset = connect(source, &QAbstractItemModel::modelReset, model_, [this] { model_->refresh(); });
        // A further block of the list: its rows are added below the ones shown.
        model_->follow << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, model_,
                                  [this](const QModelIndex&, int first, int last) { model_->beginRows(first, last); });
        model_->follow << connect(source, &QAbstractItemModel::rowsInserted, model_, [this] { model_->endRows(); });
    }
    if (footer_->sourceChanged)
        disconnect(footer_->sourceChanged);
    if (source)
        footer_->sourceChanged = connect(source, &QAbstractItemModel::dataChanged, this, &TDataGrid::RecalcFooters);
    model_->refresh();
}

void TDataGrid::SetColumns(const QVector<TGridColumn>& columns)
{
    // The header keeps a hidden section by its number: a field hidden by name moves with its column.
    for (const QString& field : std::as_const(hiddenFields_))
        if (const int column = ColumnOfField(field); column > 0)
            setColumnHidden(column, false);
    model_->columns = columns;
    model_->refresh();
    for (const QString& field : std::as_const(hiddenFields_))
        if (const int column = ColumnOfField(field); column > 0)
            setColumnHidden(column, true);
    designWidths_.resize(columns.size() + 1);
    for (int i = 0; i < columns.size(); ++i) {
        designWidths_[i + 1] = columns[i].Width;
        if (columns[i].Width > 0)
            setColumnWidth(i + 1, columns[i].Width);
    }
    fitColumns();
}

void TDataGrid::SetStretchTextColumns(bool on)
{
    stretch_ = on;
    if (on) {
        stretchColumns();
        return;
    }
    sizing_ = true;
    for (int column = 0; column < model_->columnCount(); ++column)
        setColumnWidth(column, designWidth(column));
    sizing_ = false;
}

int TDataGrid::designWidth(int column) const
{
    const int w = column < designWidths_.size() ? designWidths_[column] : 0;
    const int fit = column < contentWidths_.size() ? contentWidths_[column] : 0;
    return qMax(w > 0 ? w : horizontalHeader()->defaultSectionSize(), fit);
}

int TDataGrid::contentWidth(int column) const
{
    if (column <= 0 || column > model_->columns.size())
        return 0;
    int need = measures_->HeaderHint(horizontalHeader(), column);
    // The footer and the active cell are drawn bold.
    QFont bold = font();
    bold.setBold(true);
    if (const QString footer = FooterText(column); !footer.isEmpty())
        need = qMax(need, measures_->Advance(bold, footer) + 7); // the footer's 3 px each side and its rule
    if ((model_->columns[column - 1].Alignment & Qt::AlignHorizontal_Mask) == Qt::AlignRight) {
        // The rows read so far, no more than a block's worth: a number's width is seen in its first rows.
        const int rows = qMin(model_->rowCount(), 200);
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
        for (int row = 0; row < rows; ++row)
            need = qMax(need, measures_->Advance(bold, model_->shownText(row, column)) + margin);
    }
    return need;
}

void TDataGrid::fitColumns()
{
    const int count = model_->columnCount();
    contentWidths_.resize(count);
    for (int column = 0; column < count; ++column)
        contentWidths_[column] = contentWidth(column);
    if (userSized_)
        return;
    if (stretch_) {
        stretchColumns();
        return;
    }
    sizing_ = true;
    for (int column = 0; column < count; ++column)
        if (!isColumnHidden(column) && columnWidth(column) < designWidth(column))
            setColumnWidth(column, designWidth(column));
    sizing_ = false;
}

int TDataGrid::firstDataColumn() const
{
    for (int column = 1; column < model_->columnCount(); ++column)
        if (!isColumnHidden(column))
            return column;
    return 0;
}

void TDataGrid::stretchColumns()
{
    if (!stretch_ || userSized_ || model_->columns.isEmpty())
        return;
    auto isText = [this](int column) {
        return column > 0 && (model_->columns[column - 1].Alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    };
    const int count = model_->columnCount();
    int used = 0;
    int textWidth = 0;
    int lastText = -1;
    for (int column = 0; column < count; ++column) {
        if (isColumnHidden(column))
            continue;
        used += designWidth(column);
        if (isText(column)) {
            textWidth += designWidth(column);
            lastText = column;
        }
    }
    const int free = qMax(0, viewport()->width() - used);
    sizing_ = true;
    int given = 0;
    for (int column = 0; column < count; ++column) {
        if (isColumnHidden(column))
            continue;
        int w = designWidth(column);
        if (isText(column) && textWidth > 0) {
            const int extra = column == lastText ? free - given : int(qint64(free) * designWidth(column) / textWidth);
            given += extra;
            w += extra;
        }
        if (columnWidth(column) != w)
            setColumnWidth(column, w);
    }
    sizing_ = false;
}

bool TDataGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        cells_->NewPaint();
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        stretchColumns();
    return handled;
}

QModelIndex TDataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int rows = model_->rowCount();
    const int first = firstDataColumn();
    const QModelIndex current = currentIndex();
    if (rows == 0)
        return {};
    const int column = current.isValid() ? qMax(current.column(), first) : first;
    if (action == MoveEnd && source_) {
        source_->FetchLast(); // the last row shown, not every row before it read
        return model_->index(model_->rowCount() - 1, column);
    }
    if (action == MoveHome || action == MoveEnd)
        return model_->index(action == MoveHome ? 0 : rows - 1, column);
    if (!current.isValid()) {
        // A focus the program gave leaves the grid without a current row; the first key goes to the first row.
        if (action == MoveNext || action == MovePrevious)
            return {};
        return model_->index(0, column);
    }
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && next.column() < first)
        return model_->index(next.row(), first);
    return next;
}

bool IsPickKey(const QKeyEvent& event)
{
    const bool key = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space;
    return key && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void TDataGrid::keyPressEvent(QKeyEvent* event)
{
    if (keysPick_ && IsPickKey(*event)) {
        const auto [column, row] = keyedCell();
        if (row > 0) {
            lastRow_ = row;
            emit CellDoubleClicked(column, row);
            event->accept();
            return;
        }
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && (!before.isValid() || after.row() != before.row())) {
        lastRow_ = after.row() + 1;
        emit CellClicked(after.column(), after.row() + 1);
    }
}

const QVector<TGridColumn>& TDataGrid::Columns() const
{
    return model_->columns;
}

void TDataGrid::SetColumnVisible(int column, bool visible)
{
    setColumnHidden(column, !visible);
    stretchColumns();
}

void TDataGrid::SetColumnVisible(const QString& field, bool visible)
{
    hiddenFields_.removeIf([&](const QString& f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
    if (!visible)
        hiddenFields_.append(field);
    if (const int column = ColumnOfField(field); column > 0)
        SetColumnVisible(column, visible);
}

void TDataGrid::SetShowSelection(bool on)
{
    showSelection_ = on;
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    if (!on)
        clearSelection();
    else if (lastRow_ > 0 && lastRow_ <= RowCount())
        selectRow(lastRow_ - 1);
}

int TDataGrid::SelectedRow() const
{
    if (!showSelection_)
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row() + 1;
}

void TDataGrid::SetFixedColumnWidth(int width)
{
    // The indicator's width is part of the design, so the stretching keeps it narrow; the header
    // never makes a section narrower than its minimum.
    if (designWidths_.isEmpty())
        designWidths_.resize(1);
    designWidths_[0] = qMax(width, horizontalHeader()->minimumSectionSize());
    setColumnWidth(0, designWidths_[0]);
}

void TDataGrid::SetHeaderBold(bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
}

void TDataGrid::SetFooters(const QVector<TGridFooter>& footers)
{
    footer_->cells = footers;
    if (!footer_->on) {
        footer_->on = true;
        footer_->show();
        updateGeometries();
    }
    RecalcFooters();
}

void TDataGrid::ClearFooters()
{
    footer_->cells.clear();
    footer_->texts.clear();
    footer_->values.clear();
    if (footer_->on) {
        footer_->on = false;
        footer_->hide();
        updateGeometries();
    }
}

bool TDataGrid::FooterVisible() const { return footer_->on; }

void TDataGrid::RecalcFooters()
{
    footer_->texts.clear();
    footer_->values.clear();
    const int rows = RowCount();
    for (const TGridFooter& cell : footer_->cells) {
        const int column = cell.Field.isEmpty() ? cell.Column : ColumnOfField(cell.Field);
        if (column < 1)
            continue;
        if (cell.Kind == TFooterKind::Text) {
            footer_->texts[column] = cell.Format;
            continue;
        }
        double value = rows;
        const int field = model_->field(column);
        if (cell.Kind == TFooterKind::Sum && !(field >= 0 && source_->FieldSum(field, value))) {
            value = 0;
            for (int row = 0; row < rows; ++row) {
                bool ok = false;
                const double v = NumberOf(model_->raw(row, column), &ok);
                if (ok)
                    value += v;
            }
        }
        const FooterNumberFormat f = ParseFooterFormat(cell.Format);
        value = RoundHalfAway(value, f.places);
        footer_->values[column] = value;
        footer_->texts[column] = f.at < 0
            ? cell.Format
            : QString(cell.Format).replace(f.at, f.length, FormatRegionalNumber(value, f.places, f.groups));
    }
    footer_->update();
    fitColumns();
}

QString TDataGrid::FooterText(int column) const { return footer_->texts.value(column); }
double TDataGrid::FooterValue(int column) const { return footer_->values.value(column); }
double TDataGrid::FooterValue(const QString& field) const { return FooterValue(ColumnOfField(field)); }
bool TDataGrid::HasFooterValue(int column) const { return footer_->values.contains(column); }

void TDataGrid::updateGeometries()
{
    // The base class resets the viewport margins on every layout; the footer takes its strip back
    // afterwards and the nested relayouts that this causes are skipped.
    if (inGeometry_)
        return;
    inGeometry_ = true;
    QTableView::updateGeometries();
    if (footer_->on) {
        const QMargins m = viewportMargins();
        setViewportMargins(m.left(), m.top(), m.right(), footer_->rowHeight());
        // The row header scrolls to its last section by its own viewport's height: keep it as high
        // as the rows (a hidden header never lays its viewport out by itself).
        QRect rows = verticalHeader()->geometry();
        rows.setHeight(viewport()->height());
        verticalHeader()->setGeometry(rows);
        verticalHeader()->viewport()->setGeometry(QRect(QPoint(0, 0), rows.size()));
        fitVerticalRange();
    }
    placeFooter();
    inGeometry_ = false;
}

// The base class measured the scroll range before the footer took its strip: measure it again so
// that the last row can still be scrolled into view.
void TDataGrid::fitVerticalRange()
{
    QScrollBar* bar = verticalScrollBar();
    const QHeaderView* rows = verticalHeader();
    const int height = viewport()->height();
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        bar->setRange(0, qMax(0, rows->length() - height));
        bar->setPageStep(height);
        return;
    }
    const int count = rows->count();
    int used = 0;
    int fit = 0;
    for (int visual = count - 1; visual >= 0; --visual) {
        const int logical = rows->logicalIndex(visual);
        if (rows->isSectionHidden(logical)) {
            ++fit;
            continue;
        }
        used += rows->sectionSize(logical);
        if (used > height)
            break;
        ++fit;
    }
    bar->setRange(0, qMax(0, count - qMax(fit, 1)));
    bar->setPageStep(qMax(fit, 1));
}

void TDataGrid::placeFooter()
{
    if (!footer_->on)
        return;
    const QRect v = viewport()->geometry();
    footer_->setGeometry(v.left(), v.bottom() + 1, v.width(), footer_->rowHeight());
    footer_->raise();
}

void TDataGrid::SetFloatFormat(const QString& format)
{
    const FooterNumberFormat f = ParseFooterFormat(format);
    model_->floatPlaces = f.places;
    model_->floatGroups = f.groups;
    model_->rowTexts.clear();
    viewport()->update();
}

void TDataGrid::SetCellColorHandler(std::function<QColor(int column, int row)> handler)
{
    model_->cellColor = std::move(handler);
    viewport()->update();
}

void TDataGrid::SetActiveCellBold(bool bold)
{
    model_->activeBold = bold;
    viewport()->update();
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    model_->active = current;
    QTableView::currentChanged(current, previous);
    if (model_->activeBold) {
        update(previous);
        update(current);
    }
}

int TDataGrid::RowCount() const { return source_ ? source_->TotalRows() : 0; }
int TDataGrid::ColumnCount() const { return model_->columnCount(); }

QString TDataGrid::Cells(int column, int row) const
{
    // Row 0 is the header row, as the program counts grid rows.
    if (row == 0)
        return HeaderText(column);
    return model_->cell(row - 1, column);
}

QVariant TDataGrid::Value(int column, int row) const
{
    return row >= 1 && row <= RowCount() ? model_->raw(row - 1, column) : QVariant();
}

int TDataGrid::ColumnOfField(const QString& field) const
{
    for (int i = 0; i < model_->columns.size(); ++i)
        if (model_->columns[i].Field.compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

QString TDataGrid::FieldText(const QString& field, int row) const
{
    if (const int column = ColumnOfField(field); column > 0)
        return Cells(column, row);
    const int f = source_ && row >= 1 && row <= RowCount() ? source_->FieldColumn(field) : -1;
    return f < 0 ? QString() : model_->text(source_->StoredValue(row - 1, f));
}

QVariant TDataGrid::FieldValue(const QString& field, int row) const
{
    if (const int column = ColumnOfField(field); column > 0)
        return Value(column, row);
    const int f = source_ && row >= 1 && row <= RowCount() ? source_->FieldColumn(field) : -1;
    return f < 0 ? QVariant() : source_->Value(row - 1, f);
}

QString TDataGrid::HeaderText(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TDataGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Reached by Tab, the grid shows its first row as current, so Enter has a row to take at once.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!tabbed || currentIndex().isValid() || model_->rowCount() == 0)
        return;
    const QModelIndex first = model_->index(0, firstDataColumn());
    setCurrentIndex(first);
    lastRow_ = 1;
    emit CellClicked(first.column(), 1);
}

void TDataGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    int column = i.isValid() ? i.column() : -1;
    const int row = i.isValid() ? i.row() + 1 : -1;
    if (column == 0 && firstDataColumn() > 0) {
        // The indicator column selects its row as a click on the row's first cell does.
        column = firstDataColumn();
        selectionModel()->setCurrentIndex(model_->index(i.row(), column), QItemSelectionModel::NoUpdate);
    }
    lastRow_ = row;
    if (event->button() == Qt::LeftButton)
        emit CellClicked(column, row);
    else if (event->button() == Qt::RightButton)
        emit CellRightClicked(column, row);
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && i.isValid()) {
        lastRow_ = i.row() + 1;
        emit CellDoubleClicked(i.column() == 0 && firstDataColumn() > 0 ? firstDataColumn() : i.column(), i.row() + 1);
    }
}

std::pair<int, int> TDataGrid::keyedCell() const
{
    const QModelIndex i = currentIndex();
    const int row = i.isValid() ? i.row() + 1 : SelectedRow();
    return {i.isValid() && i.column() >= firstDataColumn() ? i.column() : firstDataColumn(), row};
}

void TDataGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (popup_) {
        QPoint at = event->globalPos();
        if (event->reason() == QContextMenuEvent::Keyboard) {
            // The menu key picks the current row as a right click on it would, and opens there.
            const auto [column, row] = keyedCell();
            if (row > 0 && row <= model_->rowCount()) {
                lastRow_ = row;
                emit CellRightClicked(column, row);
                at = viewport()->mapToGlobal(visualRect(model_->index(row - 1, column)).center());
            }
        }
        popup_->popup(at);
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}
