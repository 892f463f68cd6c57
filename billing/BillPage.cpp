/*
 * Builds the invoice page and the payment box that the bill forms embed, and hands their widgets
 * out as public pointers for the owning form to connect and fill. The constructor fits one common
 * layout to the given TBillPageKind by renaming controls and deleting those not wanted. The owner
 * then calls LayOutLines before it loads the lines, and sets ServiceCharge before ShowCurrency,
 * which converts the value in that box. A picked line is passed on through the globals
 * SelBillLineId and SelBillLineServType.
 */
#include "BillPage.h"
#include "ui_BillPage.h"
#include "ui_BillPayments.h"

#include "DataGrid.h"
#include "GlobalText.h"
#include "InvoicePrint.h"
#include "MessageService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "QuendleProclib.h"
#include "StatusWords.h"

#include <QLabel>
#include <QMenu>

// Finds the columns by field name, so it has to run after SetColumns has set them up.
void FinishBillLineColumns(TDataGrid* lines)
{
    lines->SetColumnVisible(kLineIdField, false);
    lines->SetColumnVisible(kLineServiceField, false);
    lines->SetFooters({{kLineAmountField}, {kLineTaxField}, {kLineBalanceField}});
}

// The widths are copied from the kind because LayOutLines needs them again at each later call.
TBillPage::TBillPage(const TBillPageKind& kind, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TBillPage>()), widths_(kind.Widths)
{
    ui->setupUi(this);
    setObjectName(kind.PageName);
    Lines = ui->grdBillLines;
    Lines->setObjectName(kind.LinesName);
    Menu = new QMenu(this);
    Menu->setObjectName(kind.MenuName);
    AddItemAction = ui->popAddItem;
    RemoveItemAction = ui->popRemoveItem;
    Menu->addAction(AddItemAction);
    Menu->addAction(RemoveItemAction);
    Lines->SetPopupMenu(Menu);

    CurrencyName = ui->lblCurrName;
    CurrencyName->setText(kind.NoCurrencyText);
    ForexRate = ui->edtForexRate;
    // Six decimals, so that a small exchange rate is not shown as 0.
    ForexRate->SetDecimals(6);
    ForexTax = ui->edtForexTax;
    ForexTotal = ui->edtForexTot;
    ServiceCharge = ui->edtServiceCharge;
    DayUse = ui->chkBillDayUseInd;
    DayUse->setObjectName(kind.DayUseName);
    TaxInvoice = ui->chkBillTaxInvoice;

    // One letter per button of the page: Alt+P is the payment's, Alt+C the form's Close.
    AddItem = ui->btnAddItem;
    Payment = ui->btnPayment;
    CheckOut = ui->btnCheckOut;
    Cancel = ui->btnCancel;
    Print = ui->btnPrint;
    Print->setText(kind.PrintCaption);
    UserId = ui->edtBillUserId;
    // Deleted and not hidden, so that neither caption nor box stays in the layout. The null
    // pointer is what the forms can test; code for a page without the box must not use UserId.
    if (!kind.ClerkBox) {
        delete ui->lblBillUserIdCaption;
        delete UserId;
        UserId = nullptr;
    }
    PayMethod = ui->btnPayMethod;
    // The same rule as for the clerk's box: without the button, PayMethod is null.
    if (!kind.PaymentMethod) {
        delete PayMethod;
        PayMethod = nullptr;
    }
    if (kind.Hints) {
        Lines->setToolTip(QStringLiteral("Right click for menu options"));
        CheckOut->setToolTip(QStringLiteral("Check out the guest"));
        Payment->setToolTip(QStringLiteral("Enter a payment"));
        AddItem->setToolTip(QStringLiteral("Enter service charge"));
    }
}

TBillPage::~TBillPage() = default;

void TBillPage::LayOutLines()
{
    // The price heading names the tax rule only when it was read.
    QString price;
    if (ReadTaxInclusiveFlag())
        price = TaxInclusive == QLatin1String("N") ? QStringLiteral("Price [Excl.]") : QStringLiteral("Price [Incl.]");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto& w = widths_;
    // Widths go by position: w[0] is the date's and w[8] the balance's, so a column moved here
    // needs its width moved in each TBillPageKind. The closing 2 is the number of decimals. The
    // last two columns get no width because FinishBillLineColumns hides them.
    Lines->SetColumns({{QStringLiteral("BillLineDate"), QStringLiteral("Date"), left, w[0]},
                       {QStringLiteral("BillLinePOSRef"), QStringLiteral("POS Ref. #"), left, w[1]}, // as stored: 5001, not 5,001
                       {QStringLiteral("BillLineServDesc"), QStringLiteral("Service Charges"), left, w[2]},
                       {QStringLiteral("BillLineQty"), QStringLiteral("Qty."), centre, w[3]},
                       {QStringLiteral("BillLineServPrice"), price, right, w[4], 2},
                       {kLineAmountField, QStringLiteral("Amount"), right, w[5], 2},
                       {QStringLiteral("BillLIneTaxPerc"), QStringLiteral("Tax %"), centre, w[6], 2},
                       {kLineTaxField, QStringLiteral("Tax Amount"), right, w[7], 2},
                       {kLineBalanceField, QStringLiteral("Balance"), right, w[8], 2},
                       {kLineIdField, QStringLiteral("ID")},
                       {kLineServiceField, QStringLiteral("ServiceType")}});
    FinishBillLineColumns(Lines);
}

void TBillPage::PickLine(int column, int row, const QString& billStatus)
{
    // Cleared before the row is checked, so that a click beside the data rows drops the earlier
    // pick and a removal cannot act on it.
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (column < 1 || row < 1 || row > Lines->RowCount())
        return;
    SelBillLineId = Lines->FieldValue(kLineIdField, row).toString().trimmed();
    SelBillLineServType = Lines->FieldValue(kLineServiceField, row).toString().trimmed();
    // Data rows count from 1 and the view's rows from 0: data row 1 is view row 0.
    Lines->selectRow(row - 1);
    // A hint and no refusal: the payment line stays picked after the message.
    if (SelBillLineServType == kPaymentService && billStatus == StatusOpen)
        MessageDlg(QStringLiteral("Use the Apply Payment Function to view/remove this payment.\r(see Manage Payments Option)"), mtInformation,
                   mbOK);
}

void TBillPage::ShowCurrency(const QString& sign, double rate, double chargesTax)
{
    CurrencyName->setText(sign);
    ForexRate->SetValue(rate);
    ForexTax->SetValue(RoundMoney(chargesTax * rate));
    // The total is taken from the ServiceCharge box and not from an argument. Charges of 200.00 at
    // a rate of 0.05 give 10.00.
    ForexTotal->SetValue(RoundMoney(ServiceCharge->Value() * rate));
}

void TBillPage::ClearCurrency()
{
    ForexRate->SetValue(0);
    ForexTax->SetValue(0);
    ForexTotal->SetValue(0);
    // Leaves the label empty; NoCurrencyText from the constructor does not come back.
    CurrencyName->clear();
}

void TBillPage::FillPrintForm(TInvoicePrintForm& f) const
{
    // Most fields are taken as the texts shown, so the print matches the screen. TaxInclusive and
    // RegCurrency come from globals as they stand, so the caller reads those settings before
    // calling this.
    f.TaxInvoice = TaxInvoice->isChecked();
    f.TaxInclusive = TaxInclusive.trimmed();
    f.Currency = RegCurrency;
    f.ServiceCharge = ServiceCharge->text();
    f.ForexName = CurrencyName->text();
    f.ForexRate = ForexRate->text();
    f.ForexTax = ForexTax->text();
    f.ForexTotal = ForexTotal->text();
}

TBillPaymentBox::TBillPaymentBox(const QString& boxName, const QString& expiryName, QWidget* parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::TBillPaymentBox>())
{
    ui->setupUi(this);
    setObjectName(boxName);
    Method = ui->lblPayMethodV;
    CardType = ui->lblCreditCardTypeV;
    CardNo = ui->lblCreditCardNoV;
    Expiry = ui->lblExpDate;
    Expiry->setObjectName(expiryName);
    Comments = ui->lblAuthCodeV;
}

TBillPaymentBox::~TBillPaymentBox() = default;

void TBillPaymentBox::Clear()
{
    // Only the value labels are emptied; the captions beside them keep their text.
    for (QLabel* l : {Method, CardType, CardNo, Expiry, Comments})
        l->clear();
}
