#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>
#include <memory>

namespace Ui {
class TfrmBillRemoveItems;
}

// "Remove Item": shows the line SelBillLineId and, confirmed, posts its contra line on CurBillNo.
class TfrmBillRemoveItems : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmBillRemoveItems(QWidget* parent = nullptr);
    ~TfrmBillRemoveItems() override;

    std::function<void()> AfterPost;

    void FormShow() override;
    void btnOkClick();

private:
    std::unique_ptr<Ui::TfrmBillRemoveItems> ui;
};

extern TFormSlot<TfrmBillRemoveItems> frmBillRemoveItems;
