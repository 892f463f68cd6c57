#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>

class QLineEdit;
class QPushButton;
class TDataGrid;
class TMoneyEdit;

// "Add Service Charges": a service from the price list, priced, taxed and posted on CurBillNo with
// the clerk EnteredShiftUserId / AuditShiftUserName. The dialog stays open for the next item.
class TfrmBillAddItems : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBillAddItems(QWidget* parent = nullptr);

    // Run after each posted line: the caller re-reads its lines.
    std::function<void()> AfterPost;

    TDataGrid* grdAddItem;
    QLineEdit* edtAddItem;
    QLineEdit* edtQuantity;
    TMoneyEdit* edtPrice;
    QLineEdit* edtPriceXQty;
    QLineEdit* edtTaxPercent;
    QLineEdit* edtTaxAmount;
    QLineEdit* edtDC;
    QLineEdit* edtTotalAmount;
    QPushButton* btnOK;
    QPushButton* btnCalculate;
    QPushButton* btnCancel;
    QPushButton* btnRefresh;
    QPushButton* btnSearchItems;

    void FormShow() override;
    void ClearItemFields();
    // The price list row (a data row) picked.
    void grdAddItemClick(int column, int row);
    void Recalculate();
    void btnOKClick();

private:
    bool ValidateAddItem();
    void defaultQuantity();
    void showAmounts();
    bool priceError_ = false;
};

extern TFormSlot<TfrmBillAddItems> frmBillAddItems;
