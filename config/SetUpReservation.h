#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"

namespace Ui {
class TfrmSetupReservation;
}

// The list of reservation sources, types and seasons.
class TfrmSetupReservation : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupReservation(QWidget* parent = nullptr);
    ~TfrmSetupReservation() override;

public slots:
    void FormShow() override;
    void btnCloseClick();
    void pgSetUpReservationChange();

private:
    Ui::TfrmSetupReservation* ui;
};

extern TFormSlot<TfrmSetupReservation> frmSetupReservation;
