#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TBillPage;
class TBillPaymentBox;
class TDataGrid;
class TMoneyEdit;
class TPosPostingPage;
struct TInvoicePrintForm;

// The reservation date text the split invoice shows, handed over with the room.
extern QString SplitResvDate;

// A split invoice: one room of a reservation billed apart from the reservation invoice, with its own
// guest, payment details, lines, payments, point-of-sale postings, check-out and print. Opened from
// the reservation invoice (SplitBillMode "New" or "Change"), which has checked the clerk's user id.
class TfrmSplitBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSplitBill(QWidget* parent = nullptr);

    QPlainTextEdit* memSplitBillNameAddress;
    QLabel *lblVatTaxNoSplitBill, *lblResNoV, *lblResvDateV, *lblPersonsV, *lblDurationFromV, *lblDurationToV, *lblRoomNumberV,
        *lblBillNoV, *lblDateTimeV, *lblStatusV;
    TMoneyEdit* edtSplitResvTotal;
    QLineEdit* edtGuestNumber;
    QPushButton *btnNewSplitGuest, *btnOldSplitGuest, *btnViewSplitGuest;
    TBillPaymentBox* pnlPayments;
    QLabel *lblPayMethodV, *lblCreditCardTypeV, *lblAuthCodeV, *lblExpDateV, *lblCreditCardNoV;
    QTabWidget* pgSplitBill;
    TBillPage* pagInvoice; // the page "Invoice"
    TDataGrid* grdSplitBillLines;
    QMenu* popSplitBill;
    QAction *popAddItem, *popRemoveItem;
    QPushButton *btnCheckOut, *btnCancel, *btnPayment, *btnAddItem, *btnPayMethod, *btnPrint, *btnViewFreePosMainSplit, *btnClose;
    QPushButton* btnCalciulator; // hidden: the invoice's calculator
    QCheckBox *chkBillTaxInvoice, *chkDayUse;
    TMoneyEdit *edtServiceCharge, *edtForexRate, *edtForexTot, *edtForexTax, *edtSplitBillBal;
    QLabel* lblCurrName;
    TPosPostingPage* pagFreePos;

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
    void setEditing(bool on);
    void finalise(const QString& status);
    void saveTotals();
    void guestChosen(const QString& guestNo); // the picked or saved guest; empty: none
    QString payExpiry_, payCardType_;
};

extern TFormSlot<TfrmSplitBill> frmSplitBill;
