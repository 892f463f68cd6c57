#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class TBillPage;
class TBillPaymentBox;
class TPosPostingPage;
struct TInvoicePrintForm;
namespace Ui {
class TfrmSplitBill;
}

// The reservation date text the split invoice shows, handed over with the room.
extern QString SplitResvDate;

// A split invoice: one room of a reservation billed apart from the reservation invoice, with its own
// guest, payment details, lines, payments, point-of-sale postings, check-out and print. Opened from
// the reservation invoice (SplitBillMode "New" or "Change"), which has checked the clerk's user id.
class TfrmSplitBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSplitBill(QWidget* parent = nullptr);
    ~TfrmSplitBill() override;

    // State
    QString SplitBillNoKept, SplitCurrInd, SplitCurrSign;
    double SplitChargesTax = 0, SplitTaxSum = 0, SplitBalanceSum = 0, SplitAmountSum = 0;
    int SplitUnallocatedCount = 0;
    QString SplitFirstUnallocated;

    void CreateSplitInvoice();
    void LoadSplitInvoice();
    void ShowSplitBillHeader();
    void ShowSplitBillGuest();
    void ShowSplitPaymentDetails();
    void LoadSplitChargeTotals();
    void RefreshSplitForex();
    void ShowSplitForexTotals();
    void RefreshSplitBillLines();
    void CalcSplitBillTotals();
    void EnableSplitInvoiceEditing();
    void DisableSplitInvoiceEditing();
    void LoadSplitPosTab();

    void btnNewSplitGuestClick();
    void btnOldSplitGuestClick();
    void btnViewSplitGuestClick();
    void btnPayMethodClick();
    void btnPaymentClick();
    void btnAddItemClick();
    void grdSplitBillLinesRightClick(int column, int row);
    void popRemoveItemClick();
    bool ValidateSplitCheckOut();
    void btnCheckOutClick();
    void btnCancelClick();
    void btnPrintClick();
    TInvoicePrintForm SplitPrintForm() const;

protected:
    void FormShow() override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TfrmSplitBill> ui;
    // Made here with their kind, placed in the frame: the payment details and the two pages.
    TBillPaymentBox* payments_;
    TBillPage* invoicePage_;
    TPosPostingPage* posPage_;
    void setEditing(bool on);
    void finalise(const QString& status);
    void saveTotals();
    void guestChosen(const QString& guestNo); // the picked or saved guest; empty: none
    QString payExpiry_, payCardType_;
};

extern TFormSlot<TfrmSplitBill> frmSplitBill;
