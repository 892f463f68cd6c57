#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QLabel;
class QPlainTextEdit;
class TDataGrid;

// The current bookings of one room (opened from a booked night of the allocation calendar); a
// double-click removes that room from the reservation being worked on.
class TfrmBookSummary : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBookSummary(QWidget* parent = nullptr);
    void grdRoomSummaryDblClickCell(int column, int row);

    TDataGrid* grdRoomSummary = nullptr;
    QLabel* lblTotal = nullptr;
};

// How to work the allocation form.
class TfrmRoomAllocHelp : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmRoomAllocHelp(QWidget* parent = nullptr);
    QPlainTextEdit* memHelp = nullptr;
};

extern TFormSlot<TfrmBookSummary> frmBookSummary;
extern TFormSlot<TfrmRoomAllocHelp> frmRoomAllocHelp;
// Status of the row picked in the booking summary.
extern QString SelSummaryStatus;
