/*
 * Draws a grid of day columns and half-hour rows with the given items on top, and turns mouse and
 * keyboard input into a cell selection, an item selection or a signal. Painting, hit testing and
 * scrolling share the same font-based measures and the pixel value of the vertical scroll bar, so
 * a point under the mouse maps to what was painted there. A drag starts in the press handler,
 * which notes the item and its span; the move handler changes that noted span only, painting shows
 * it as a preview, and the release reports it. The item list itself changes only through SetItems.
 */
#include "Planner.h"
#include "DeskClock.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

TPlanner::TPlanner(QWidget* parent) : QAbstractScrollArea(parent), first_(DeskToday())
{
    // Tracking delivers mouse moves without a pressed button, which the resize cursor over an
    // item's lower edge depends on.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(slotHeight());
    // The range comes before the value, because a scroll bar cuts a value to the range it has at
    // that moment.
    updateScrollRange();
    // Working hours in view at first.
    verticalScrollBar()->setValue(8 * 2 * slotHeight());
}

// These three measures follow the widget's font. A row's height also sets the scroll range and the
// minutes-to-pixels scale, so another height must come from here and not from a single caller.
int TPlanner::headerHeight() const { return fontMetrics().height() + 10; }
int TPlanner::timeWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 14; }
int TPlanner::slotHeight() const { return fontMetrics().height() + 6; }

// The days share what the time column leaves, but no column gets narrower than half the position
// width. With the default of 120 and 7 days, 700 free pixels give columns of 100, while 350 would
// give 50 and are raised to 60. Pixels left over by the division belong to no day, and cellAt
// turns them down.
int TPlanner::columnWidth() const
{
    const int free = viewport()->width() - timeWidth();
    return std::max(positionWidth_ / 2, days_ > 0 ? free / days_ : free);
}

void TPlanner::SetFirstDay(const QDate& day)
{
    if (!day.isValid() || day == first_)
        return;
    first_ = day;
    // The cell selection is kept as a column index, so after a change of first day it would mark
    // the same column under another date. The selected item is known by its key and can stay.
    selDay_ = selFrom_ = selTo_ = -1;
    viewport()->update();
}

void TPlanner::SetNumberOfDays(int days)
{
    // A count outside the limits is pulled to the nearest one: 0 becomes 1 and 40 becomes 31. At
    // least one column therefore exists.
    days_ = std::clamp(days, 1, 31);
    updateScrollRange();
    viewport()->update();
}

void TPlanner::SetDateFormat(const QString& format)
{
    // An empty format keeps the one in use.
    if (!format.isEmpty())
        dateFormat_ = format;
    viewport()->update();
}

// A selected item stays selected across a reload as long as its key is still in the list. A drag
// in progress is dropped, because dragItem_ is an index into the list being replaced.
void TPlanner::SetItems(const QVector<TPlannerItem>& items)
{
    items_ = items;
    if (!selectedKey_.isEmpty() && std::none_of(items_.begin(), items_.end(), [&](const TPlannerItem& i) { return i.Key == selectedKey_; }))
        selectedKey_.clear();
    drag_ = TDrag::None;
    dragItem_ = -1;
    viewport()->update();
}

// The key is not looked up in the items. An empty key only removes the item selection and leaves
// the selected cells alone.
void TPlanner::SelectItem(const QString& key)
{
    selectedKey_ = key;
    if (!key.isEmpty())
        selDay_ = selFrom_ = selTo_ = -1;
    viewport()->update();
}

// The two slots may come in either order and are cut to the day: 50 and 20 select 20 to 47. A day
// outside the shown columns clears the cell selection but not the selected item.
void TPlanner::SelectCells(const QDate& day, int fromSlot, int toSlot)
{
    const int index = int(first_.daysTo(day));
    if (index < 0 || index >= days_) {
        selDay_ = selFrom_ = selTo_ = -1;
    } else {
        selDay_ = index;
        selFrom_ = std::clamp(std::min(fromSlot, toSlot), 0, Slots - 1);
        selTo_ = std::clamp(std::max(fromSlot, toSlot), 0, Slots - 1);
        selectedKey_.clear();
    }
    viewport()->update();
}

// Slot 18 is 18 * 30 minutes, so 09:00. The slot may be one past the last: 48 gives midnight of
// the next day, which SelectionEnd needs when the last row is selected.
QDateTime TPlanner::slotTime(int dayIndex, int slot) const
{
    return QDateTime(first_.addDays(dayIndex), QTime(0, 0)).addSecs(qint64(slot) * SlotMinutes * 60);
}

QDateTime TPlanner::SelectionStart() const
{
    return selDay_ < 0 ? QDateTime() : slotTime(selDay_, selFrom_);
}

QDateTime TPlanner::SelectionEnd() const
{
    // The end is the start of the slot after the last selected one, so slot 18 alone spans 09:00
    // to 09:30.
    return selDay_ < 0 ? QDateTime() : slotTime(selDay_, selTo_ + 1);
}

// Scroll values are pixels of the grid, without the header. With rows of 20 the grid is 960 high;
// if 500 of it are visible, the range is 0 to 460. When everything fits, the range is 0 to 0. The
// result depends on the viewport's height, so each resize computes it again.
void TPlanner::updateScrollRange()
{
    const int content = Slots * slotHeight();
    const int visible = std::max(0, viewport()->height() - headerHeight());
    verticalScrollBar()->setRange(0, std::max(0, content - visible));
    verticalScrollBar()->setPageStep(visible);
}

void TPlanner::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TPlanner::scrollContentsBy(int, int)
{
    // The header stays in place while the rows move under it, so the whole viewport is painted
    // again instead of its pixels being shifted.
    viewport()->update();
}

// The scroll position is taken off, so a cell scrolled out of view has a rectangle above or below
// the visible part. Only a day not shown or a slot out of range gives a null one.
QRect TPlanner::CellRect(const QDate& day, int slot) const
{
    const int index = int(first_.daysTo(day));
    if (index < 0 || index >= days_ || slot < 0 || slot >= Slots)
        return {};
    return QRect(timeWidth() + index * columnWidth(), headerHeight() + slot * slotHeight() - verticalScrollBar()->value(),
                 columnWidth(), slotHeight());
}

// Places an item by its start date alone and by minutes, not whole slots: at 30 pixels a row,
// 09:10 to 10:00 runs from 550 to 600 below the top of the grid. An item with no length, or ending
// before it starts, is drawn as a quarter of an hour. A start outside the shown days gives a null
// rectangle, which callers take as not shown.
QRect TPlanner::occurrenceRect(const TPlannerItem& item) const
{
    const int index = int(first_.daysTo(item.Start.date()));
    if (index < 0 || index >= days_)
        return {};
    const int startMin = item.Start.time().hour() * 60 + item.Start.time().minute();
    // An item running past midnight is drawn to the end of its first day.
    const qint64 minutes = std::max<qint64>(SlotMinutes / 2, item.Start.secsTo(item.End) / 60);
    // Two hours from 23:30 would end at minute 1530 and are cut to 1440.
    const int endMin = int(std::min<qint64>(24 * 60, startMin + minutes));
    const double perMinute = double(slotHeight()) / SlotMinutes;
    const int top = headerHeight() + int(startMin * perMinute) - verticalScrollBar()->value();
    const int bottom = headerHeight() + int(endMin * perMinute) - verticalScrollBar()->value();
    // The margins keep the cell lines visible around the box, and the least height of 6 leaves
    // something to see and click.
    return QRect(timeWidth() + index * columnWidth() + 3, top + 1, columnWidth() - 6, std::max(6, bottom - top - 2));
}

// Occurrences share a key, so those on days not shown are passed over until one has a rectangle.
// The first is the first in list order, not the earliest.
QRect TPlanner::ItemRect(const QString& key) const
{
    for (const TPlannerItem& item : items_)
        if (item.Key == key) {
            const QRect r = occurrenceRect(item);
            if (!r.isNull())
                return r;
        }
    return {};
}

bool TPlanner::cellAt(const QPoint& p, int& dayIndex, int& slot) const
{
    // Tested before dividing, because integer division rounds toward zero: a point 5 pixels left
    // of the first column would otherwise count as column 0, and one on the header as a row
    // scrolled under it.
    if (p.x() < timeWidth() || p.y() < headerHeight())
        return false;
    dayIndex = (p.x() - timeWidth()) / columnWidth();
    slot = (p.y() - headerHeight() + verticalScrollBar()->value()) / slotHeight();
    return dayIndex >= 0 && dayIndex < days_ && slot >= 0 && slot < Slots;
}

// Searches backwards because painting goes forwards: where items overlap, the one drawn last is on
// top and gets the click. onLowerEdge is written only on a hit, so callers set it to false first.
int TPlanner::itemAt(const QPoint& p, bool* onLowerEdge) const
{
    for (int i = int(items_.size()) - 1; i >= 0; --i) {
        const QRect r = occurrenceRect(items_[i]);
        if (!r.isNull() && r.contains(p)) {
            // The lowest five pixel rows of the box are the handle for resizing.
            if (onLowerEdge)
                *onLowerEdge = p.y() >= r.bottom() - 4;
            return i;
        }
    }
    return -1;
}

void TPlanner::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.base());
    const int cw = columnWidth(), sh = slotHeight(), hh = headerHeight(), tw = timeWidth();
    const int scroll = verticalScrollBar()->value();
    // Cells, working hours lighter.
    for (int d = 0; d < days_; ++d) {
        const int x = tw + d * cw;
        for (int s = 0; s < Slots; ++s) {
            const int y = hh + s * sh - scroll;
            if (y + sh < hh || y > viewport()->height())
                continue;
            // Slots 16 to 35 are 08:00 to 18:00.
            const bool work = s >= 16 && s < 36;
            QColor c = work ? pal.color(QPalette::Base) : pal.color(QPalette::AlternateBase);
            if (d == selDay_ && s >= selFrom_ && s <= selTo_)
                c = pal.color(QPalette::Highlight).lighter(160);
            p.fillRect(QRect(x, y, cw, sh), c);
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(x, y + sh - 1, x + cw, y + sh - 1);
        }
        p.drawLine(x, hh, x, viewport()->height());
    }
    // Current time marker.
    const QDateTime now = DeskNow();
    const int today = int(first_.daysTo(now.date()));
    if (today >= 0 && today < days_) {
        // At 09:45, minute 585, with rows of 20 the line lies 390 pixels below the top of the
        // grid. It is drawn before the items, so they cover it.
        const int y = hh + int((now.time().hour() * 60 + now.time().minute()) * double(sh) / SlotMinutes) - scroll;
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(tw + today * cw, y, tw + (today + 1) * cw, y);
    }
    // Items.
    for (const TPlannerItem& item : items_) {
        // The preview is made on a copy, so items_ keeps the old span for the release to compare
        // with. Key and start must both match, since the occurrences of a recurring appointment
        // share the key and only the dragged one should move.
        TPlannerItem shown = item;
        if (drag_ != TDrag::None && drag_ != TDrag::Select && dragItem_ >= 0 && items_[dragItem_].Key == item.Key
            && items_[dragItem_].Start == item.Start) {
            shown.Start = dragStart_;
            shown.End = dragEnd_;
        }
        const QRect r = occurrenceRect(shown);
        if (r.isNull() || r.bottom() < hh)
            continue;
        // Every occurrence of the selected key gets the frame. The second test keeps an item with
        // an empty key from looking selected when nothing is.
        const bool selected = item.Key == selectedKey_ && !selectedKey_.isEmpty();
        p.setPen(QPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Dark), selected ? 2 : 1));
        p.setBrush(item.Recurrent ? QColor(255, 243, 205) : QColor(221, 235, 255));
        p.drawRect(r);
        p.setPen(pal.color(QPalette::Text));
        const QRect inner = r.adjusted(4, 2, -4, -2);
        const int lineHeight = p.fontMetrics().lineSpacing();
        int y = inner.top();
        // The text is made from the shown start, so its time follows the drag.
        for (const QString& line : PlannerItemLines(itemText(item, shown.Start), p.font(), inner.size())) {
            p.drawText(QRect(inner.left(), y, inner.width(), lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
            y += lineHeight;
        }
    }
    // Header and time column over the scrolled cells.
    p.fillRect(QRect(0, 0, viewport()->width(), hh), pal.button());
    p.fillRect(QRect(0, hh, tw, viewport()->height()), pal.button());
    p.setPen(pal.color(QPalette::ButtonText));
    for (int d = 0; d < days_; ++d) {
        const QDate day = first_.addDays(d);
        QFont f = font();
        f.setBold(day == now.date());
        p.setFont(f);
        p.drawText(QRect(tw + d * cw, 0, cw, hh), Qt::AlignCenter, day.toString(dateFormat_));
    }
    p.setFont(font());
    // Every second slot begins a full hour and gets a label.
    for (int s = 0; s < Slots; s += 2) {
        const int y = hh + s * sh - scroll;
        if (y + sh < hh || y > viewport()->height())
            continue;
        p.drawText(QRect(0, y, tw - 4, sh), Qt::AlignRight | Qt::AlignVCenter,
                   QTime(s / 2, 0).toString(QStringLiteral("HH:mm")));
    }
}

// An item under the mouse goes before the cell behind it. Any button selects it, but only the left
// one starts a drag. A press on neither an item nor a cell leaves the selection as it was.
void TPlanner::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const QPoint pos = event->position().toPoint();
    bool lower = false;
    const int hit = itemAt(pos, &lower);
    if (hit >= 0) {
        SelectItem(items_[hit].Key);
        if (event->button() == Qt::LeftButton) {
            drag_ = lower ? TDrag::Size : TDrag::Move;
            dragItem_ = hit;
            dragOrigin_ = pos;
            // The noted span starts as the item's own, so a click without a move ends with no
            // difference and no signal.
            dragStart_ = items_[hit].Start;
            dragEnd_ = items_[hit].End;
        }
        return;
    }
    int day = 0, slot = 0;
    if (cellAt(pos, day, slot)) {
        if (event->button() == Qt::RightButton && selDay_ == day && slot >= selFrom_ && slot <= selTo_)
            return; // keep the selection the pop-up acts on
        selectedKey_.clear();
        selDay_ = day;
        selFrom_ = selTo_ = slot;
        if (event->button() == Qt::LeftButton) {
            drag_ = TDrag::Select;
            dragOrigin_ = pos;
        }
        viewport()->update();
    }
}

void TPlanner::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (drag_ == TDrag::None) {
        bool lower = false;
        viewport()->setCursor(itemAt(pos, &lower) >= 0 && lower ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    int day = 0, slot = 0;
    if (drag_ == TDrag::Select) {
        const int anchor = selFrom_ == selTo_ ? selFrom_ : (dragOrigin_.y() <= pos.y() ? selFrom_ : selTo_);
        // A selection stays in the column it began in; moves over other days are ignored.
        if (cellAt(pos, day, slot) && day == selDay_) {
            selFrom_ = std::min(anchor, slot);
            selTo_ = std::max(anchor, slot);
            viewport()->update();
        }
        return;
    }
    if (dragItem_ < 0)
        return;
    const TPlannerItem& item = items_[dragItem_];
    const int cw = columnWidth();
    const int stepMinutes = SlotMinutes;
    // The distance is rounded to whole rows: with rows of 20, 25 pixels give one slot and 31 give
    // two. The item shifts by whole slots but is not aligned to them, so 09:10 goes to 09:40.
    const int dy = int(std::lround(double(pos.y() - dragOrigin_.y()) / slotHeight())) * stepMinutes;
    if (drag_ == TDrag::Move) {
        // Days count by column borders crossed, not by distance. With a time column of 50 and
        // columns of 100, going from x 140 to 160 is one day. floor keeps this true left of the
        // first column, where rounding toward zero would not.
        const int dx = int(std::floor(double(pos.x() - timeWidth()) / cw) - std::floor(double(dragOrigin_.x() - timeWidth()) / cw));
        // Both ends are computed from the stored item each time, so repeated moves do not add up.
        dragStart_ = item.Start.addDays(dx).addSecs(qint64(dy) * 60);
        dragEnd_ = item.End.addDays(dx).addSecs(qint64(dy) * 60);
    } else {
        dragStart_ = item.Start;
        // The end stays at least one slot after the start: 09:00 to 10:00 pulled up by three rows
        // would end at 08:30 and is held at 09:30.
        dragEnd_ = std::max(item.Start.addSecs(stepMinutes * 60), item.End.addSecs(qint64(dy) * 60));
    }
    viewport()->update();
}

void TPlanner::mouseReleaseEvent(QMouseEvent*)
{
    const TDrag drag = drag_;
    // Cleared before a signal goes out, so a listener that reloads or repaints finds no drag under
    // way.
    drag_ = TDrag::None;
    if ((drag == TDrag::Move || drag == TDrag::Size) && dragItem_ >= 0) {
        // A copy, because a listener may call SetItems during the signal, which replaces the list
        // a reference would point into.
        const TPlannerItem item = items_[dragItem_];
        dragItem_ = -1;
        if (dragStart_ == item.Start && dragEnd_ == item.End)
            return;
        // A recurring appointment moves as a whole: the shift of this occurrence applies to the first.
        const qint64 startShift = item.Start.secsTo(dragStart_);
        const qint64 endShift = item.End.secsTo(dragEnd_);
        QDateTime base = item.Start, baseEnd = item.End;
        // Finds the earliest occurrence among the items given, whatever their order. If
        // Wednesday's 10:00 is dragged to 10:30 and Monday's is the earliest, the signal carries
        // Monday 10:30.
        for (const TPlannerItem& i : items_)
            if (i.Key == item.Key && i.Start < base) {
                base = i.Start;
                baseEnd = i.End;
            }
        if (drag == TDrag::Move)
            emit ItemMoved(item.Key, base.addSecs(startShift), baseEnd.addSecs(endShift));
        else
            emit ItemSized(item.Key, base.addSecs(startShift), baseEnd.addSecs(endShift));
    }
    // Unless a listener has given new items by now, the item is painted at its old place again.
    viewport()->update();
}

// The start is passed separately so that painting can show the time being dragged to.
QString TPlanner::itemText(const TPlannerItem& item, const QDateTime& start)
{
    return (item.Recurrent ? QStringLiteral("\u21BB ") : QString()) + start.time().toString(QStringLiteral("HH:mm")) +
           QLatin1Char(' ') + item.Caption;
}

bool TPlanner::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int hit = itemAt(help->pos());
        if (hit >= 0)
            QToolTip::showText(help->globalPos(), itemText(items_[hit], items_[hit].Start), viewport());
        else
            QToolTip::hideText();
        // The event counts as handled without an item too, so the base class does not act on it.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Wraps the whole text first, as if height did not matter, then keeps what fits. With a height of
// 40 and a line spacing of 15 two lines fit; of four wrapped lines the first stays and the second
// is built anew. At least one line is kept, however low the box.
QStringList PlannerItemLines(const QString& text, const QFont& font, const QSize& box)
{
    const QFontMetrics fm(font);
    const int width = std::max(1, box.width());
    QTextLayout layout(text, font);
    QVector<int> starts;
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const int fit = std::max(1, box.height() / std::max(1, fm.lineSpacing()));
    if (lines.size() > fit) {
        lines.resize(fit);
        // The ellipsis is worked out on all the text from this line's start. The wrapped line
        // alone fits the width and would be shown without a sign that more follows.
        lines.back() = fm.elidedText(text.mid(starts[fit - 1]).simplified(), Qt::ElideRight, width);
    }
    return lines;
}

// The second press of a double click arrives here and not in mousePressEvent, so it starts no
// drag. On empty cells nothing happens.
void TPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int hit = itemAt(event->position().toPoint());
    if (hit >= 0)
        emit ItemDoubleClicked(items_[hit].Key);
}

void TPlanner::contextMenuEvent(QContextMenuEvent* event)
{
    const int hit = itemAt(event->pos());
    if (hit >= 0) {
        SelectItem(items_[hit].Key);
        // The signal comes after the selection and before the pop-up, so a listener can read the
        // selected key and adapt the menu before it opens.
        emit ItemRightClicked(items_[hit].Key);
        if (itemPopup_)
            itemPopup_->popup(event->globalPos());
        return;
    }
    if (selectedKey_.isEmpty() == false) {
        selectedKey_.clear();
        viewport()->update();
    }
    int day = 0, slot = 0;
    // A menu asked for by keyboard has no meaningful click point, so only a mouse click is tested
    // for lying on a cell. The selected cells are kept for the grid's pop-up to act on.
    if (event->reason() == QContextMenuEvent::Mouse && !cellAt(event->pos(), day, slot)) {
        emit ItemRightClicked(QString());
        emit NothingRightClicked();
        return;
    }
    emit ItemRightClicked(QString());
    if (gridPopup_)
        gridPopup_->popup(event->globalPos());
}

void TPlanner::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        if (selDay_ >= 0)
            emit InsertRequested(SelectionStart(), SelectionEnd());
        return;
    case Qt::Key_Delete:
        if (!selectedKey_.isEmpty())
            emit DeleteRequested(selectedKey_);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Without selected cells, the first arrow key picks 09:00 on the first day instead of
        // moving. This also drops a selected item.
        if (selDay_ < 0) {
            SelectCells(first_, 18, 18);
            return;
        }
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // Shift moves only the lower end, and not above the upper one: 18 to 20 with Shift and Up
        // becomes 18 to 19. Without Shift the selection shrinks to one slot next to its upper end:
        // 18 to 20 with Down becomes 19.
        if (event->modifiers() & Qt::ShiftModifier)
            selTo_ = std::clamp(selTo_ + step, selFrom_, Slots - 1);
        else
            selFrom_ = selTo_ = std::clamp(selFrom_ + step, 0, Slots - 1);
        viewport()->update();
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        if (selDay_ < 0)
            SelectCells(first_, 18, 18);
        else
            selDay_ = std::clamp(selDay_ + step, 0, days_ - 1);
        viewport()->update();
        return;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
