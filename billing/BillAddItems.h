#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>
#include <memory>

namespace Ui {
class TfrmBillAddItems;
}

// "Add Service Charges": a service from the price list, priced, taxed and posted on CurBillNo with
// the clerk EnteredShiftUserId / AuditShiftUserName. The dialog stays open for the next item.
class TfrmBillAddItems : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBillAddItems(QWidget* parent = nullptr);
    ~TfrmBillAddItems() override;

    // Run after each posted line: the caller re-reads its lines.
    std::function<void()> AfterPost;

    void FormShow() override;
    void ClearItemFields();
    // The price list row (a data row) picked.
    void grdAddItemClick(int column, int row);
    bool Recalculate(); // false: nothing priced
    void btnOKClick();

private:
    bool ValidateAddItem();
    void defaultQuantity();
    void showAmounts();
    bool priceError_ = false;
    std::unique_ptr<Ui::TfrmBillAddItems> ui;
};

extern TFormSlot<TfrmBillAddItems> frmBillAddItems;
