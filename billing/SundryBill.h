#pragma once
#include "FormSlot.h"
#include <QDate>
#include <functional>
#include "QnForm.h"
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TDataGrid;
class TMoneyEdit;
struct TSundryPrintForm;

namespace Ui {
class TfrmSundryGuest;
class TfrmSundryBill;
class TfrmFinalizeBill;
}

// The checks a walk-in buyer's details pass before they are kept, each with its error box; the
// first failure stops with the list dropped down or the box focused.
struct TSundryBuyerBoxes {
    QWidget* Owner = nullptr;
    QLineEdit *Name = nullptr, *Add1 = nullptr, *Town = nullptr, *PostCode = nullptr;
    QLineEdit* Method = nullptr; // the read-only box beside the method list
    QComboBox* MethodList = nullptr;
    QLineEdit* CardType = nullptr; // the read-only box beside the card-type list
    QComboBox* CardTypeList = nullptr;
    QLineEdit* CardBox = nullptr;
};
bool CheckSundryBuyerAddress(const TSundryBuyerBoxes& b);
// card: the number the payment will carry (a masked number shown unchanged stands for the stored one).
bool CheckSundryBuyerPayment(const TSundryBuyerBoxes& b, const QString& card);

// "Create Sundry Guest": the walk-in buyer and the way of paying; Save opens the sundry invoice.
class TfrmSundryGuest : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSundryGuest(QWidget* parent = nullptr);
    ~TfrmSundryGuest() override;

    // The buyer, the way of paying and the card into the bill buffer (CurBill...) of a new sundry bill.
    void FillBillBuyer() const;

    void FormShow() override;
    void btnSaveClick();
    void btnResetClick();

private:
    QString methodId_, cardTypeId_;
    std::unique_ptr<Ui::TfrmSundryGuest> ui;
};

// "Tolvane Sundry Invoice": creates the walk-in bill (CurrentView "Create Sundry Bill") or reopens
// one ("Sundry Bill Admin"), takes its lines and payments, prints it, and settles it as "Paid" at a
// zero balance or cancels it with a reason.
class TfrmSundryBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSundryBill(QWidget* parent = nullptr);
    ~TfrmSundryBill() override;

    // The number of the bill shown.
    QString BillNo() const;

    // "Paid" or "Cancelled" while a status change runs.
    QString SundryBillNewStatus;

    void FormShow() override;
    void CreateSundryBill();
    void ReopenSundryBill();
    void SetSundryBillColumns();
    bool ShowSundryBillHeader(); // false: not read (said so); only the number is left shown
    void RefreshSundryBillLines();
    void CalcSundryBillFooter();
    // The sums of the lines are stored on the bill when it has any; SumSundryBillGrid reads the
    // footer sums into BillTotalSum, BillTaxTotalSum and BillValueSpentSum.
    void SumSundryBillGrid();
    void StoreSundryBillTotals();
    bool CheckSundryUserId();
    void AddItemClick();
    void ReverseItemClick();
    void PaymentClick();
    void grdSunBillLinesRightClick(int column, int row);
    void btnFinalizeClick();
    void btnCancelBillClick();
    // The status change of SundryBillNewStatus with the reason; the status shown is the stored one.
    void ChangeSundryBillStatus(const QString& reason);
    void btnPrintClick();
    TSundryPrintForm SundryPrintForm() const;
    void EnableSundryBillEditing();
    void DisableSundryBillEditing();

protected:
    void done(int result) override;

private:
    void setEditing(bool on);
    std::unique_ptr<Ui::TfrmSundryBill> ui;
};

// "Finalize Bill": the reason of a sundry bill's cancellation, confirmed before Finalize runs.
class TfrmFinalizeBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmFinalizeBill(QWidget* parent = nullptr);
    ~TfrmFinalizeBill() override;

    std::function<void(const QString& reason)> Finalize;

    void FormShow() override;
    void btnOKClick();

private:
    std::unique_ptr<Ui::TfrmFinalizeBill> ui;
};

extern TFormSlot<TfrmSundryGuest> frmSundryGuest;
extern TFormSlot<TfrmSundryBill> frmSundryBill;
extern TFormSlot<TfrmFinalizeBill> frmFinalizeBill;

// The explorer's "Create Sundry Bill" (the buyer first, then the new invoice) and Sundry Bill
// Admin's "&Change Sundry Bill" (SelectedBillNo, SelectedSundryBillStatus).
void OpenNewSundryBill();
void OpenSundryBillFromAdmin();
