#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmBookSummary;
class TfrmRoomAllocHelp;
}

// The current bookings of one room (opened from a booked night of the allocation calendar); a
// double-click removes that room from the reservation being worked on.
class TfrmBookSummary : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBookSummary(QWidget* parent = nullptr);
    ~TfrmBookSummary() override;
    void grdRoomSummaryDblClickCell(int column, int row);


private:
    std::unique_ptr<Ui::TfrmBookSummary> ui;
};

// How to work the allocation form.
class TfrmRoomAllocHelp : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmRoomAllocHelp(QWidget* parent = nullptr);
    ~TfrmRoomAllocHelp() override;

private:
    std::unique_ptr<Ui::TfrmRoomAllocHelp> ui;
};

extern TFormSlot<TfrmBookSummary> frmBookSummary;
extern TFormSlot<TfrmRoomAllocHelp> frmRoomAllocHelp;
// Status of the row picked in the booking summary.
extern QString SelSummaryStatus;
