#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

class QDateEdit;

namespace Ui {
class TfrmBookExtraInfo;
}

// The key dates of the room picked in the reservation editor's room grid.
class TfrmBookExtraInfo : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBookExtraInfo(QWidget* parent = nullptr);
    ~TfrmBookExtraInfo() override;
    void FormShow() override;
    void btnSaveExtraInfoClick();


private:
    std::unique_ptr<Ui::TfrmBookExtraInfo> ui;
};

extern TFormSlot<TfrmBookExtraInfo> frmBookExtraInfo;
// The date a key picker shows; null for "no date".
QDate KeyPickerDate(const QDateEdit* picker);
