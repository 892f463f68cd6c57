#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmSetUpRoomType;
}

// The room-type dialog: one text, created or changed.
class TfrmSetUpRoomType : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmSetUpRoomType(QWidget* parent = nullptr);
    ~TfrmSetUpRoomType() override;

    QLineEdit* edtRoomType = nullptr;

private:
    Ui::TfrmSetUpRoomType* ui;
};

extern TfrmSetUpRoomType* frmSetUpRoomType;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString RoomTypeMode;
// The description picked in the list.
extern QString RoomTypeSelDesc;
// The key LocateRoomTypeId found for RoomTypeSelDesc.
extern QString RoomTypeSelId;
// The typed description, trimmed.
extern QString RoomTypeNewDesc;
