#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmPayAlloc;
}

// The bill picker of an allocation or unallocation: lists the bills of the payment's reservation
// (SelectedResvNo) and leaves the bill the clerk double-clicks in the Alloc... results. A payment
// that already names a bill always goes back to that bill. Writes nothing.
class TfrmPayAlloc : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmPayAlloc(QWidget* parent = nullptr);
    ~TfrmPayAlloc() override;

    void FormShow() override;
    void grdPayAllocDblClickCell(int column, int row);
    void ResolveAllocationBill(const QString& clickedBill, const QString& clickedStatus, double clickedBalance);
    // A picker whose OK the user may not press leaves no pick, however it closes.
    void done(int result) override;

private:
    void say(const QString& text);
    std::unique_ptr<Ui::TfrmPayAlloc> ui;
};

extern TFormSlot<TfrmPayAlloc> frmPayAlloc;
