#pragma once
#include "FormSlot.h"
#include "CodeListDialog.h"
#include "CodeLists.h" // the state this dialog shares with its list and the data module
#include <memory>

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
    std::unique_ptr<Ui::TfrmSetUpRoomType> ui;
};

extern TFormSlot<TfrmSetUpRoomType> frmSetUpRoomType;
