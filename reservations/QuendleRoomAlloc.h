#pragma once
#include "FormSlot.h"
#include "RoomAllocation.h"

#include "QnForm.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TDataGrid;
class TMoneyEdit;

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
    void SumRoomAllocTotals();

    TAllocCalendarModel Calendar;
    QTabWidget* pgAllocRpoom = nullptr;
    QTableView* grdRoomAlloc = nullptr;
    TDataGrid* grdRoomAllocRates = nullptr;
    QDateEdit* dteArrivalDate = nullptr;
    QDateEdit* dteDepartDate = nullptr;
    QLineEdit* edtAdult = nullptr;
    QLineEdit* edtChildren = nullptr;
    TMoneyEdit* edtAdultRackRate = nullptr;
    TMoneyEdit* edtChildRackRate = nullptr;
    TMoneyEdit* edtAdultStoRate = nullptr;
    TMoneyEdit* edtChildSTORate = nullptr;
    TMoneyEdit* edtAdultRate = nullptr;
    TMoneyEdit* edtChildRate = nullptr;
    TMoneyEdit* edtTotal = nullptr;
    QLineEdit* edtTotalNights = nullptr;
    QRadioButton* radUseRackRate = nullptr;
    QRadioButton* radUseSTORate = nullptr;
    QLineEdit* edtRoomNo = nullptr;
    QLabel* lblRatesDesc = nullptr;
    QLabel* lblQuotID = nullptr;
    QLabel* lblRoomDetails = nullptr;
    QLineEdit* edtGuestName = nullptr;
    QComboBox* cboRoomAllocGender = nullptr;
    QLineEdit* edtRoomAllocFloorNo = nullptr;
    QLineEdit* edtRoomAllocBedType = nullptr;
    QLineEdit* edtRoomAllocBedNo = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnViewQuoteRoomAlloc = nullptr;
    QPushButton* btnCalculate = nullptr;
    QPushButton* btnRoomAllocViewRoomDetails = nullptr;
    QMenu* popRoomAlloc = nullptr;
    QAction* popPrintAllocation = nullptr;
    QMenu* popRoomAllocRates = nullptr;
    QAction* SearchforRates1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int selectedRow_ = -1; // calendar row last picked
    bool freeRunOk(int row) const;
    int periodClashes() const;
    void allocateRoom();
    void adjustRoomRates();
    void changeBookingPeriod();
    void storePeriod();
    void setAllocRateKind();
    bool ratesReadable(); // the four rate edits hold rates (named in an error box when not)
    void calcAllocTotal();
    void loadAllocRoomDetails();
    void showRoomSummary(const QString& roomNo);
};

extern TFormSlot<TfrmQuendleRoomAlloc> frmQuendleRoomAlloc;
// Set by the editor when it warned about adding rooms to a Checked-In booking.
extern bool ResvCheckedInWarned;
