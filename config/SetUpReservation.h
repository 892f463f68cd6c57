/*
 * Declares a form whose lists are added through TReferenceListForm and which itself handles
 * showing, closing and page changes.
 */
#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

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
    // Takes no index, as the slot treats every page change alike.
    void pgSetUpReservationChange();

private:
    std::unique_ptr<Ui::TfrmSetupReservation> ui;
};

extern TFormSlot<TfrmSetupReservation> frmSetupReservation;
