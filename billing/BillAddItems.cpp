#include "BillAddItems.h"

#include "BillForms.h"
#include "BillLines.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "MessageService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "RoomsAndRates.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFormSlot<TfrmBillAddItems> frmBillAddItems("frmBillAddItems");

using namespace BillForms;

TfrmBillAddItems::TfrmBillAddItems(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmBillAddItems"));
    setWindowTitle(QStringLiteral("Add Service Charges"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Service Price List"));
    grdAddItem = new TDataGrid(page);
    grdAddItem->setObjectName(QStringLiteral("grdAddItem"));
    grdAddItem->SetColumns({{QStringLiteral("ServiceID"), QStringLiteral("Service Group"), Qt::AlignLeft | Qt::AlignVCenter, 250},
                            {QStringLiteral("ServDesc"), QStringLiteral("Service Item"), Qt::AlignLeft | Qt::AlignVCenter, 290},
                            {QStringLiteral("ServPrice"), QStringLiteral("Price"), Qt::AlignRight | Qt::AlignVCenter, 145, 2},
                            {QStringLiteral("ServGUID"), QStringLiteral("ServGUID")}});
    grdAddItem->SetColumnVisible(4, false);
    auto* details = new QGroupBox(QStringLiteral("Item Details"), page);
    auto* grid = new QGridLayout(details);
    auto field = [&](QLineEdit* e, const char* name, const QString& caption) {
        e->setObjectName(QLatin1String(name));
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, details), row, 0);
        grid->addWidget(e, row, 1);
    };
    edtAddItem = new QLineEdit(details);
    edtAddItem->setReadOnly(true);
    edtAddItem->setMaxLength(35);
    field(edtAddItem, "edtAddItem", QStringLiteral("* Service Item:"));
    edtQuantity = new QLineEdit(details);
    edtQuantity->setMaxLength(2);
    edtQuantity->setValidator(new QIntValidator(0, 99, edtQuantity));
    field(edtQuantity, "edtQuantity", QStringLiteral("* Quantity:"));
    edtPrice = new TMoneyEdit(details);
    edtPrice->setMaxLength(15);
    field(edtPrice, "edtPrice", QStringLiteral("* Price:"));
    edtPriceXQty = ReadOnlyField(grid, details, "edtPriceXQty", QStringLiteral("Amount ( Qty.* Price):"));
    edtTaxPercent = ReadOnlyField(grid, details, "edtTaxPercent", QStringLiteral("Tax %:"));
    edtTaxAmount = ReadOnlyField(grid, details, "edtTaxAmount", QStringLiteral("VAT/Tax Amount:"));
    edtDC = ReadOnlyField(grid, details, "edtDC", QStringLiteral("Debit/Credit Charge:"));
    edtTotalAmount = ReadOnlyField(grid, details, "edtTotalAmount", QStringLiteral("Total Amount:"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(grdAddItem, 3);
    pageLayout->addWidget(details, 2);

    btnOK = Button(this, "btnOK", QStringLiteral("Add to Bill"));
    btnCalculate = Button(this, "btnCalculate", QStringLiteral("Calculate"));
    btnRefresh = Button(this, "btnRefresh", QStringLiteral("&Refresh"));
    btnSearchItems = Button(this, "btnSearchItems", QStringLiteral("&Search"));
    btnSearchItems->setToolTip(QStringLiteral("Search Price List"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSearchItems, btnRefresh, btnCalculate, btnOK, btnCancel})
        buttons->addWidget(b);
    TabChain({btnSearchItems, btnRefresh, btnCalculate, btnOK, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(1100, 520);
    NoDefaultButtons(this);

    connect(grdAddItem, &TDataGrid::CellClicked, this, &TfrmBillAddItems::grdAddItemClick);
    connect(edtPrice, &QLineEdit::editingFinished, this, &TfrmBillAddItems::Recalculate);
    connect(edtQuantity, &QLineEdit::editingFinished, this, &TfrmBillAddItems::Recalculate);
    connect(edtPrice, &QLineEdit::textEdited, this, [this] {
        priceError_ = false;
        edtPrice->setStyleSheet(QString());
    });
    connect(btnCalculate, &QPushButton::clicked, this, &TfrmBillAddItems::Recalculate);
    connect(btnSearchItems, &QPushButton::clicked, this, [this] { ShowGridFind(grdAddItem, this); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmBillAddItems::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRefresh, &QPushButton::clicked, this, [] {
        QnDataMod->ADOServiceDataSet.Close();
        QnDataMod->ADOServiceDataSet.Open();
    });
}

void TfrmBillAddItems::FormShow()
{
    ClearItemFields();
    try {
        QnDataMod->ADOServiceDataSet.Close();
        grdAddItem->SetDataSource(&QnDataMod->ServiceDataSource);
        QnDataMod->ADOServiceDataSet.Open();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmBillAddItems::ClearItemFields()
{
    edtAddItem->clear();
    edtQuantity->setText(QStringLiteral("1"));
    edtPrice->setText(QStringLiteral("0.00"));
    edtPriceXQty->setText(QStringLiteral("0.00"));
    edtTaxPercent->setText(QStringLiteral("0.0000"));
    edtTaxAmount->setText(QStringLiteral("0.00"));
    edtTotalAmount->setText(QStringLiteral("0.00"));
    edtDC->clear();
    priceError_ = false;
    edtPrice->setStyleSheet(QString());
}

void TfrmBillAddItems::grdAddItemClick(int column, int row)
{
    if (column < 1 || row < 1 || row > grdAddItem->RowCount())
        return;
    edtAddItem->setText(grdAddItem->Value(2, row).toString().trimmed());
    SelectedServGuid = grdAddItem->Value(4, row).toString().trimmed();
    // LoadServiceForLine
    LineServPrice = 0;
    LineTaxPerc = 0;
    LineDC.clear();
    LineServDesc.clear();
    LineTaxId.clear();
    if (!FetchServiceTax())
        return;
    TCustomADODataSet& q = QnDataMod->ServTaxQuery;
    if (!q.Eof()) {
        LineDC = q.FieldByName(QStringLiteral("ServDC")).AsString().trimmed();
        LineServPrice = q.FieldByName(QStringLiteral("ServPrice")).AsFloat();
        LineTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
        LineServCost = q.FieldByName(QStringLiteral("ServCost")).AsFloat();
        LineServDesc = q.FieldByName(QStringLiteral("ServDesc")).AsString().trimmed();
        LineTaxId = q.FieldByName(QStringLiteral("ServTaxIdFK")).AsString().trimmed();
    }
    q.Close();
    edtPrice->SetValue(LineServPrice);
    // CalcAddItemLine
    defaultQuantity();
    ReadTaxInclusiveFlag();
    LineAmount = RoundMoney(LineServPrice * edtQuantity->text().toInt());
    CalcLineTax();
    LineQty = edtQuantity->text().toInt();
    showAmounts();
}

void TfrmBillAddItems::defaultQuantity()
{
    const QString q = edtQuantity->text().trimmed();
    if (q.isEmpty() || q.toInt() == 0) {
        edtQuantity->setText(QStringLiteral("1"));
        edtQuantity->setFocus();
    }
}

void TfrmBillAddItems::Recalculate()
{
    if (!edtPrice->IsValid())
        return; // left as typed: OK names it
    LineServPrice = edtPrice->Value();
    defaultQuantity();
    LineQty = edtQuantity->text().toInt();
    LineAmount = RoundMoney(LineServPrice * LineQty);
    ReadTaxInclusiveFlag();
    CalcLineTax();
    showAmounts();
}

void TfrmBillAddItems::showAmounts()
{
    edtPrice->SetValue(LineServPrice);
    edtPriceXQty->setText(FormatRegionalNumber(LineAmount, 2));
    edtTaxPercent->setText(FormatRegionalNumber(LineTaxPerc, 4, false));
    edtDC->setText(LineDC);
    edtTaxAmount->setText(FormatRegionalNumber(LineTaxAmount, 2));
    edtTotalAmount->setText(FormatRegionalNumber(LineTotalAmount, 2));
}

bool TfrmBillAddItems::ValidateAddItem()
{
    if (!AmountsReadable(this))
        return false;
    if (edtAddItem->text().trimmed().isEmpty()) {
        MessageBox(this, QStringLiteral("Please select an item to be charged."), QStringLiteral("An item must selected"), MB_OK | MB_ICONERROR);
        return false;
    }
    if (edtPrice->Value() == 0) {
        priceError_ = true;
        edtPrice->setStyleSheet(QStringLiteral("border: 1px solid red;"));
        MessageBox(this, QStringLiteral("The amount must be greater than zero."), QStringLiteral("Zero amount not allowed"), MB_OK | MB_ICONERROR);
        edtPrice->setFocus();
        return false;
    }
    return true;
}

void TfrmBillAddItems::btnOKClick()
{
    if (!ValidateAddItem())
        return;
    Recalculate();
    // A tax rule other than inclusive or exclusive prices nothing: the posting is refused.
    if (!CalcLineTax()) {
        MessageDlg(QStringLiteral("The tax-inclusive parameter is neither \"Y\" nor \"N\": nothing was posted."), mtError, mbOK);
        return;
    }
    // ApplyCreditSign
    for (double* v : {&LineServPrice, &LineAmount, &LineTaxAmount, &LineTotalAmount})
        *v = SignedLineAmount(LineDC, *v);
    PosLineRefNo = 0;
    LineReversesId.clear();
    WriteFailed = false;
    InsertBillLine();
    if (AfterPost)
        AfterPost();
    // A refused line keeps the item as typed; the refusal said why.
    if (WriteFailed)
        return;
    ClearItemFields();
    grdAddItem->setFocus(); // ready to pick the next item
}
