#pragma once
#include "FormSlot.h"
#include "RoomAllocation.h"

#include "QnForm.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TfrmQuendleRoomAlloc;
}

// The allocation calendar: one row per room, column 0 the room number and one column per night
// from the arrival date, each held night carrying its reservation and status. A model over the
// occupancy, painted by TAllocCalendarDelegate.
class TAllocCalendarModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { StatusRole = Qt::UserRole + 1 };
    using QAbstractTableModel::QAbstractTableModel;

    // Rooms only (no day columns) when dayColumns is false.
    void SetOccupancy(TOccupancy occupancy, bool dayColumns);
    const TOccupancy& Occupancy() const { return occ_; }
    int DayColumns() const { return days_ ? occ_.Nights : 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TOccupancy occ_;
    bool days_ = false;
};

// Background and gradient end of a booked night, by status; invalid for a free one.
QColor AllocStatusColor(const QString& status);
QColor AllocStatusGradientEnd(const QString& status);

class TAllocCalendarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A room action of the reservation editor: allocate a room ("AddRoom"), change one room's rates
// ("AdjustRates") or move the whole reservation ("ChangePeriod"), on the calendar of every room.
class TfrmQuendleRoomAlloc : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQuendleRoomAlloc(QWidget* parent = nullptr);
    ~TfrmQuendleRoomAlloc() override;

    void FormShow() override;
    // Rebuilds the calendar from the database for the two dates; sets the nights.
    void btnShowClick();
    void btnSaveClick();
    void btnCloseClick();
    void grdRoomAllocDblClickCell(int column, int row); // model numbering: column 0 rooms, rows from 0
    void grdRoomAllocRatesDblClickCell(int column, int row);
    void cboRoomAllocGenderExit();
    // Validates, then works out the nights and the room's value for the stay.
    void btnCalculateClick();
    void btnViewQuoteRoomAllocClick();
    // Row -1 is the header row (day dates).
    void grdRoomAllocRightClickCell(int column, int row);
    // The form as it stands, printed as a picture.
    void popPrintAllocationClick();
    void SearchforRates1Click();
    // The checks in order; the first failure is shown. True when all passed.
    bool ValidateRoomAllocation();
    void ResetAllocEntryFields();

    // What the reservation editor hands over before it shows the form.
    void SetGuestName(const QString& name);
    void SetTotalNights(int nights);
    void UseRackRate();
    // The room's stay as booked: its rate type, people and the rates of its kind (RACK or STO).
    void PresetRoom(const QString& roomNo, const QString& rateDesc, int adults, int children, const QString& rateInd,
                    double adultRate, double childRate);

    TAllocCalendarModel Calendar;
    // The grids' pop-up menus (a calendar cell's, the rates page's).
    QMenu* popRoomAlloc = nullptr;
    QAction* popPrintAllocation = nullptr;
    QMenu* popRoomAllocRates = nullptr;
    QAction* SearchforRates1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmQuendleRoomAlloc> ui;
    int selectedRow_ = -1; // calendar row last picked
    bool freeRunOk(int row) const;
    int periodClashes() const;
    void allocateRoom();
    void adjustRoomRates();
    void changeBookingPeriod();
    void setAllocRateKind();
    bool ratesReadable(); // the four rate edits hold rates (named in an error box when not)
    void calcAllocTotal();
    bool loadAllocRoomDetails(); // false: the room could not be read (said so)
    void showRoomSummary(const QString& roomNo);
};

extern TFormSlot<TfrmQuendleRoomAlloc> frmQuendleRoomAlloc;
// Set by the editor when it warned about adding rooms to a Checked-In booking.
extern bool ResvCheckedInWarned;
