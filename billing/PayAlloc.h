#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataGrid;
class TMoneyEdit;

// The bill picker of an allocation or unallocation: lists the bills of the payment's reservation
// (SelectedResvNo) and leaves the bill the clerk double-clicks in the Alloc... results. A payment
// that already names a bill always goes back to that bill. Writes nothing.
class TfrmPayAlloc : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmPayAlloc(QWidget* parent = nullptr);

    QLineEdit *edtPaymentNo, *edtBillNo;
    TMoneyEdit* edtPayAmt;
    QPlainTextEdit* memMessage;
    TDataGrid* grdPayAlloc;
    QPushButton* btnClosePayAlloc;

    void FormShow() override;
    void grdPayAllocDblClickCell(int column, int row);
    void ResolveAllocationBill(const QString& clickedBill, const QString& clickedStatus, double clickedBalance);
    // A picker whose OK the user may not press leaves no pick, however it closes.
    void done(int result) override;

private:
    void say(const QString& text);
};

extern TFormSlot<TfrmPayAlloc> frmPayAlloc;
