#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

namespace Ui {
class TfrmSetupPayment;
}

// The list of payment methods and card types; shown modally.
class TfrmSetupPayment : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupPayment(QWidget* parent = nullptr);
    ~TfrmSetupPayment() override;

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmSetupPayment> ui;
};

extern TFormSlot<TfrmSetupPayment> frmSetupPayment;
