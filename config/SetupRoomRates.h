#pragma once
#include "FormSlot.h"
#include "SetupDialog.h"
#include <memory>

namespace Ui {
class TfrmSetupRoomRates;
}

// The room-rate dialog: creates a rate or changes one (its id stays).
class TfrmSetupRoomRates : public TSetupDialog {
    Q_OBJECT
public:
    explicit TfrmSetupRoomRates(QWidget* parent = nullptr);
    ~TfrmSetupRoomRates() override;

    // Id, description, notes and season empty, the four amounts 0.00.
    void ResetFields();

public slots:
    void FormShow() override;
    void cboRateSeasonClick();
    void btnSaveClick();
    void btnCancelClick();

private:
    void BindRateSeasonLookup();
    bool ValidateRoomRate();
    void CollectRoomRateFields();
    void LoadRate();

    std::unique_ptr<Ui::TfrmSetupRoomRates> ui;
};

extern TFormSlot<TfrmSetupRoomRates> frmSetupRoomRates;
