#pragma once
#include "FormSlot.h"
#include <QDate>
#include "QnForm.h"

class QCalendarWidget;
class QPushButton;
class TDataGrid;

// The point-of-sale staging viewer: the rows of a chosen day, or every row still waiting. It reads
// and changes nothing else.
class TfrmFreePos : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmFreePos(QWidget* parent = nullptr);

    QCalendarWidget* dteFPDate;
    QPushButton *btnFreePosShowNew, *btnRefreshFreeePos, *btnCloseFreePos;
    TDataGrid* grdFreePos;

    void dteFPDateSelectDate();
    void btnFreePosShowNewClick();
    void btnRefreshFreeePosClick();

protected:
    void FormShow() override;
};

extern TFormSlot<TfrmFreePos> frmFreePos;
