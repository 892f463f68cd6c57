#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include "RoomAllocation.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPair>
#include <QStyledItemDelegate>

#include <memory>

class QMenu;
class TAlertWindow;
class TCanvas;

namespace Ui {
class TfrmAvailability;
}

// The year's calendar: one row a room, column 0 the room number, then a column a night from the
// chosen date. A night holds the number of the stay on it; the delegate paints its status colours.
class TAvailabilityModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDays = 365;
    enum Role { StatusRole = Qt::UserRole + 1 };

    explicit TAvailabilityModel(QObject* parent = nullptr);
    // today: checked-out stays count on the nights before it only (after it the room is free).
    void SetOccupancy(const TOccupancy& occupancy, const QDate& today);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QDate First() const { return occ_.First; }
    QString RoomNo(int row) const { return occ_.Rooms.value(row); }
    // The stay on a room's night (0 the chosen date), or nullptr when the night is free.
    const TRoomStay* StayAt(int row, int night) const;

private:
    TOccupancy occ_;
    QDate today_;
};

// Paints a taken night as its status's two-colour run with the reservation number.
class TAvailabilityDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The first and second colour of a status's run; invalid colours for a status that has none.
QPair<QColor, QColor> StatusColours(const QString& status);
// The header colour of a weekday: Sunday and Saturday in their colours, other days black.
QColor WeekdayColour(const QDate& date);
// The whole calendar on landscape pages: a block of days across, the room column on every page.
void DrawAvailabilityCalendar(TCanvas& canvas, const TAvailabilityModel& model);

// "Tolvane Availability": who holds which room over the next year from a chosen date, how full the
// house is on that date, the rates and the guests in house.
class TfrmAvailability : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAvailability(QWidget* parent = nullptr);
    ~TfrmAvailability() override;

    // The calendar's and the rates page's pop-up menus, and the occupancy alert.
    QMenu* popAvailGrid;
    QAction* popSelectRoom;
    QAction* popPrintGrid;
    QAction* popCalendarMonthly; // shown disabled: the calendar has no monthly view
    QMenu* popAvailRates;
    QAction* SearchforRates1;
    TAlertWindow* alertAvailability;

    TAvailabilityModel* Model() const { return model_; }
    int AvailRoomCount = 0;
    int AvailBookedCount = 0;

    void BuildAvailability(const QDate& date); // the calendar and the figures for a date
    void FetchStatusTotals();

public slots:
    void FormShow() override;
    void dteAvailDateSelectDate();
    void grdAvailGridDblClickCell(const QModelIndex& index);
    void popSelectRoomClick();
    void popPrintGridClick();
    void SearchforRates1Click();
    void btnViewRoomDetailsClick();
    void btnPrintFreeRoomListClick();

private:
    std::unique_ptr<Ui::TfrmAvailability> ui;
    void computeOccupancy();
    TAvailabilityModel* model_;
};

extern TFormSlot<TfrmAvailability> frmAvailability;
