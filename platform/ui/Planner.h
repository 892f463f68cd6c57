#pragma once
#include <QAbstractScrollArea>
#include <QDateTime>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <QMenu>

// One appointment as the planner shows it. A recurring appointment is shown once per occurrence;
// every occurrence carries the appointment's key.
struct TPlannerItem {
    QString Key;
    QDateTime Start;
    QDateTime End;
    QString Caption;
    bool Recurrent = false;
};

// A multi-day planner: one column per day from FirstDay, one row per half hour. The clerk selects
// cells with the mouse or the keyboard, inserts an appointment there (Insert key or the grid's
// pop-up), moves an item by dragging it and resizes it by dragging its lower edge, and deletes the
// selected item with Delete. The planner paints what it is given and owns no data: every change is
// a signal, and whoever listens stores it and gives the items back.
// The lines an item's box of that size shows of text in font: wrapped at words; a box too short
// for them shows the lines it holds, the last cut with an ellipsis, so no word is hidden unseen.
QStringList PlannerItemLines(const QString& text, const QFont& font, const QSize& box);

class TPlanner : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPlanner(QWidget* parent = nullptr);

    void SetFirstDay(const QDate& day);
    QDate FirstDay() const { return first_; }
    void SetNumberOfDays(int days); // 1 to 31
    int NumberOfDays() const { return days_; }
    void SetDateFormat(const QString& format); // the column headers' date format
    void SetItems(const QVector<TPlannerItem>& items);
    const QVector<TPlannerItem>& Items() const { return items_; }
    void SetPositionWidth(int width) { positionWidth_ = width; viewport()->update(); }

    // The selected item's key, empty without one; selecting an item clears the cell selection.
    QString SelectedKey() const { return selectedKey_; }
    void SelectItem(const QString& key);
    // The selected cells as a time span; invalid without a selection.
    QDateTime SelectionStart() const;
    QDateTime SelectionEnd() const;
    void SelectCells(const QDate& day, int fromSlot, int toSlot);

    void SetGridPopup(QMenu* menu) { gridPopup_ = menu; }
    void SetItemPopup(QMenu* menu) { itemPopup_ = menu; }

    // Geometry in viewport coordinates, for the mouse (and tests that drive it).
    QRect CellRect(const QDate& day, int slot) const;
    QRect ItemRect(const QString& key) const; // the first occurrence shown; null when none is shown

    static constexpr int SlotMinutes = 30;
    static constexpr int Slots = 24 * 60 / SlotMinutes;

signals:
    void InsertRequested(const QDateTime& start, const QDateTime& end);
    void ItemMoved(const QString& key, const QDateTime& start, const QDateTime& end);
    void ItemSized(const QString& key, const QDateTime& start, const QDateTime& end);
    void DeleteRequested(const QString& key);
    void ItemRightClicked(const QString& key); // an empty key: the click was on the cells
    // A right click on neither an item nor a cell (the day or time headings): no pop-up is shown.
    void NothingRightClicked();
    void ItemDoubleClicked(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // An item's whole text as its tooltip: a short box shows it cut.
    bool viewportEvent(QEvent* event) override;

private:
    enum class TDrag { None, Select, Move, Size };
    int columnWidth() const;
    int headerHeight() const;
    int timeWidth() const;
    int slotHeight() const;
    void updateScrollRange();
    // Day index and slot under a viewport point; false outside the cells.
    bool cellAt(const QPoint& p, int& dayIndex, int& slot) const;
    int itemAt(const QPoint& p, bool* onLowerEdge = nullptr) const; // index into items_, -1 none
    QRect occurrenceRect(const TPlannerItem& item) const;
    static QString itemText(const TPlannerItem& item, const QDateTime& start);
    QDateTime slotTime(int dayIndex, int slot) const;

    QDate first_;
    int days_ = 7;
    QString dateFormat_ = QStringLiteral("dd/MM/yyyy");
    int positionWidth_ = 120;
    QVector<TPlannerItem> items_;
    QString selectedKey_;
    int selDay_ = -1, selFrom_ = -1, selTo_ = -1;
    TDrag drag_ = TDrag::None;
    int dragItem_ = -1;
    QPoint dragOrigin_;
    QDateTime dragStart_, dragEnd_; // the dragged item's span as it is being changed
    QPointer<QMenu> gridPopup_;
    QPointer<QMenu> itemPopup_;
};
