#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>

class QLineEdit;
class QPushButton;

// "Remove Item": shows the line SelBillLineId and, confirmed, posts its contra line on CurBillNo.
class TfrmBillRemoveItems : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBillRemoveItems(QWidget* parent = nullptr);

    std::function<void()> AfterPost;

    QLineEdit* edtItem;
    QLineEdit* edtQuantity;
    QLineEdit* edtPrice;
    QLineEdit* edtPriceXQty;
    QLineEdit* edtTaxPercent;
    QLineEdit* edtTaxAmount;
    QLineEdit* edtTotalAmount;
    QLineEdit* edtDC;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void FormShow() override;
    void btnOkClick();
};

extern TFormSlot<TfrmBillRemoveItems> frmBillRemoveItems;
