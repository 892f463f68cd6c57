#pragma once
#include "FormSlot.h"
#include "SetupDialog.h"
#include <memory>

namespace Ui {
class TfrmSetupRoomDetails;
}

// The room dialog: creates a room or changes one (its number stays).
class TfrmSetupRoomDetails : public TSetupDialog {
    Q_OBJECT
public:
    explicit TfrmSetupRoomDetails(QWidget* parent = nullptr);
    ~TfrmSetupRoomDetails() override;

    // Empties every field (sleeps "0", brochure unticked) and refreshes the type list.
    void ResetFields();

public slots:
    void FormShow() override;
    void cboRoomTypeClick();
    void btnBrowse1Click();
    void btnBrowse2Click();
    void btnSaveClick();
    void btnCancelClick();

private:
    // False, after its message, when a required field is missing or the number exists.
    bool ValidateRoom();
    void CollectRoomFields();
    void LoadRoom();
    void browse(class QLineEdit* target);

    std::unique_ptr<Ui::TfrmSetupRoomDetails> ui;
};

extern TFormSlot<TfrmSetupRoomDetails> frmSetupRoomDetails;
