#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QDate>
#include <memory>

namespace Ui {
class TfrmFreePos;
}

// The point-of-sale staging viewer: the rows of a chosen day, or every row still waiting. It reads
// and changes nothing else.
class TfrmFreePos : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmFreePos(QWidget* parent = nullptr);
    ~TfrmFreePos() override;

    void dteFPDateSelectDate();
    void btnFreePosShowNewClick();
    void btnRefreshFreeePosClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmFreePos> ui;
};

extern TFormSlot<TfrmFreePos> frmFreePos;
