#pragma once
#include "FormSlot.h"
#include <QDate>
#include "QnForm.h"
#include <memory>

class QAction;
class TBillPage;
class TBillPaymentBox;
class TPosPostingPage;
struct TInvoicePrintForm;
namespace Ui {
class TfrmCreateBill;
}

// The reservation invoice: creates the bill of a reservation (CurrentView "Create Bill") or shows
// an existing one ("Change and CheckOut", "Manage Reservations"), and is the hub of its postings,
// the check-out and the cancellation.
class TfrmCreateBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmCreateBill(QWidget* parent = nullptr);
    ~TfrmCreateBill() override;

    // State
    QString InvoiceBillNo, InvoiceBillToInd, InvoiceCurrInd, InvoiceDayUseInd, InvoiceResvDate, InvoiceResvStatus,
        InvoiceAgentId, InvoiceNewBillStatus;
    double InvoiceCurrRate = 0, InvoiceChargesTax = 0;
    QDate InvoiceDepartDate, InvoiceArriveDate;
    int InvoiceTotalNights = 0, InvoiceUnallocatedCount = 0;
    bool CheckOutRefused = false, CancelRefused = false;
    // The caption an opener asks for an existing bill ("Change Bill"), taken by the next showing.
    QString OpenedCaption;

    void FormShow() override;
    void CreateInvoice();
    void LoadInvoice();
    void LoadInvoiceGuest();
    // The reservation's buffers, emptied first: false (and told) when it was not read.
    bool LoadInvoiceReservation();
    void FillInvoiceAddress();
    void LoadInvoiceRooms();
    void LoadInvoicePaymentDetails();
    void PrepareInvoiceHeader();
    void LoadInvoicePosTab();
    void LoadInvoiceChargeTotals();
    void ShowInvoiceForexTotals();
    void RefreshInvoiceLines();
    void EnableInvoiceEditing();
    void DisableInvoiceEditing();
    bool CheckInvoiceUserId();
    void AddItemClick();
    void PaymentClick();
    void RemoveItemClick();
    void grdBillLinesRightClick(int column, int row);
    // Split invoices: a room of the group list or a row of the split list, handed to the split form.
    void grdGroupListRightClick(int column, int row);
    void grdSplitBillRightClick(int column, int row);
    void PrepareSplitBillFromRoom();
    void CreateSplitBillClick();
    void EditSplitBillClick();
    // The invoice print: the output choice, then the page drawn from the form and the stored lines.
    void btnPrintClick();
    TInvoicePrintForm InvoicePrintForm() const;
    // Check-out and cancellation
    bool ValidateCheckOut();
    void btnCheckOutClick();
    bool ValidateInvoiceCancel();
    void btnCancelClick();
    void CountUnallocatedPayments();
    // Finalises with InvoiceNewBillStatus and reason, then shows the status as stored.
    void FinalizeInvoice(const QString& reason);
    void ShowStoredInvoiceStatus();

protected:
    void done(int result) override;

private:
    std::unique_ptr<Ui::TfrmCreateBill> ui;
    // Made here with their kind, placed in the frame: the payment details and the first two pages.
    TBillPaymentBox* payments_;
    TBillPage* invoicePage_;
    TPosPostingPage* posPage_;
    QAction* createSplitBill_;
    void layOutGrids();
    void loadGrids();
    void setEditing(bool on);
    void saveTotals();
    void showSplitBill(const QString& mode);
    void clearInvoiceReservation();
    // No invoice is shown: nothing of the last one stays, and nothing can be changed or stored.
    void showNoInvoice();
    // The same for the bill alone, the reservation read being shown (a booking refused).
    void showNoBill();
    // "Deposit:" is what the reservation has paid as deposit, as its editor shows it.
    void showDepositPaid();
    double typedDeposit_ = 0;
    QString guestTitle_, guestFirst_, guestSurname_, guestAdd1_, guestAdd2_, guestCity_, guestState_, guestCountry_,
        guestPostCode_, guestTaxNo_;
    QString taName_, taAdd1_, taAdd2_, taCity_, taCounty_, taCountry_, taPostCode_, taVatNo_;
    QString forexSign_;
};

extern TFormSlot<TfrmCreateBill> frmCreateBill;

// The invoice's openers: the explorer's "Create Bill" (through the payment-details dialog), its
// Change and CheckOut, and the reservation editor's Invoice button.
void OpenInvoiceFromCreateBillView();
void OpenInvoiceFromChangeView();
void OpenInvoiceFromReservation(const QString& resvNo, const QString& guestNo);
