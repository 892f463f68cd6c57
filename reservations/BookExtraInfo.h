#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QDateEdit;
class QRadioButton;

// The key dates of the room picked in the reservation editor's room grid.
class TfrmBookExtraInfo : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBookExtraInfo(QWidget* parent = nullptr);
    void FormShow() override;
    void btnSaveExtraInfoClick();

    QDateEdit* dteKeyIssued = nullptr;
    QDateEdit* dteKeyReturned = nullptr;
    QRadioButton* radExtraInfoKeyIssued = nullptr;
    QRadioButton* radExtraInfoKeyReturned = nullptr;
};

extern TFormSlot<TfrmBookExtraInfo> frmBookExtraInfo;
// The date a key picker shows; null for "no date".
QDate KeyPickerDate(const QDateEdit* picker);
