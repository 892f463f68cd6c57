#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmAllocPayment;
}

// "Reservation Payment Allocation": made with the other forms and never opened by the program; an
// unbound grid and Close.
class TfrmAllocPayment : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAllocPayment(QWidget* parent = nullptr);
    ~TfrmAllocPayment() override;

public slots:
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmAllocPayment> ui;
};

extern TFormSlot<TfrmAllocPayment> frmAllocPayment;
