#pragma once
#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataGrid;
class TMoneyEdit;
struct TInvoicePrintForm;
namespace Ui {
class TBillPage;
class TBillPaymentBox;
}

// The fields of a bill's lines that the forms read back.
inline const QString kLineAmountField = QStringLiteral("BillLineAmount");
inline const QString kLineTaxField = QStringLiteral("BillLineTaxAmount");
inline const QString kLineBalanceField = QStringLiteral("BillLineTotalAmount");
inline const QString kLineIdField = QStringLiteral("BillLineID");
inline const QString kLineServiceField = QStringLiteral("BillLineServTypeID");
// A bill's lines laid out: the id and the service hidden, amount, tax and balance summed.
void FinishBillLineColumns(TDataGrid* lines);

// What differs between the reservation invoice's page and the split invoice's.
struct TBillPageKind {
    QString PageName, LinesName, MenuName, DayUseName; // the control names
    QString PrintCaption;
    QString NoCurrencyText;        // the currency label before a currency is shown
    bool ClerkBox = false;         // "Enter User Id.:", checked before each posting
    bool PaymentMethod = false;    // the button for the bill's own payment details
    bool Hints = false;            // the lines' and posting buttons' tool tips
    std::array<int, 9> Widths{};   // of the lines' shown columns
};

// The page "Invoice" of a bill form: the bill's lines with their pop-up (add, reverse), the
// currency boxes and the total charges, and the clerk's buttons. The reservation invoice and the
// split invoice both show it.
class TBillPage : public QWidget {
    Q_OBJECT
public:
    TBillPage(const TBillPageKind& kind, QWidget* parent);
    ~TBillPage() override;

    TDataGrid* Lines;
    QMenu* Menu;
    QAction *AddItemAction, *RemoveItemAction;
    QLabel* CurrencyName;
    TMoneyEdit *ForexRate, *ForexTax, *ForexTotal, *ServiceCharge;
    QCheckBox *DayUse, *TaxInvoice;
    QLineEdit* UserId;        // null without the clerk's box
    QPushButton* PayMethod;   // null without the payment details button
    QPushButton *AddItem, *Payment, *CheckOut, *Cancel, *Print;

    // The lines, newest first: the nine shown columns, the hidden id and service, the footer sums
    // of amount, tax and balance. The price heading follows TaxInclusive, read again here.
    void LayOutLines();
    // A right click on the lines: SelBillLineId and SelBillLineServType from a data row (cleared
    // otherwise), the row shown selected, and the hint for a payment line of an open bill.
    void PickLine(int column, int row, const QString& billStatus);
    // The currency boxes at the bill's own rate: its sign, the rate, and the charges' tax and
    // total taken at it; ClearCurrency empties them for a bill in the home currency.
    void ShowCurrency(const QString& sign, double rate, double chargesTax);
    void ClearCurrency();
    // The page's part of the invoice print: the tax-invoice choice, the total charges and the
    // currency boxes, as shown.
    void FillPrintForm(TInvoicePrintForm& form) const;

private:
    std::unique_ptr<Ui::TBillPage> ui;
    std::array<int, 9> widths_;
};

// The box "Payment Details" under a bill form's header: the payment method, the card type, the card
// number (masked), its expiry and the comments, each beside its caption. The box and its expiry
// label take the names given.
class TBillPaymentBox : public QGroupBox {
    Q_OBJECT
public:
    TBillPaymentBox(const QString& boxName, const QString& expiryName, QWidget* parent);
    ~TBillPaymentBox() override;

    QLabel *Method, *CardType, *CardNo, *Expiry, *Comments;

    void Clear();

private:
    std::unique_ptr<Ui::TBillPaymentBox> ui;
};
