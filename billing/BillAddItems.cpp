/*
 * Prices a service picked from the price list, adds its tax and posts it as a line of the current
 * bill. A click on a grid row fills the shared Line globals from the service's record, Recalculate
 * works them out again from the typed price and quantity, and OK validates, recalculates, signs
 * and inserts them. The steps pass their figures on through these globals and not as arguments, so
 * the order matters: price and quantity, then amount, then tax rule, then tax.
 */
#include "BillAddItems.h"
#include "ui_BillAddItems.h"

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

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

TFormSlot<TfrmBillAddItems> frmBillAddItems("frmBillAddItems");

TfrmBillAddItems::TfrmBillAddItems(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmBillAddItems>())
{
    ui->setupUi(this);
    ui->grdAddItem->SetColumns({{QStringLiteral("ServiceID"), QStringLiteral("Service Group"), Qt::AlignLeft | Qt::AlignVCenter, 250},
                                {QStringLiteral("ServDesc"), QStringLiteral("Service Item"), Qt::AlignLeft | Qt::AlignVCenter, 290},
                                {QStringLiteral("ServPrice"), QStringLiteral("Price"), Qt::AlignRight | Qt::AlignVCenter, 145, 2},
                                {QStringLiteral("ServGUID"), QStringLiteral("ServGUID")}});
    // Hidden but still part of the row: grdAddItemClick reads the id from it to fetch the service.
    ui->grdAddItem->SetColumnVisible(QStringLiteral("ServGUID"), false);
    // The edit is the validator's parent and frees it. A typed 0 is let through here and turned
    // into 1 by defaultQuantity.
    ui->edtQuantity->setValidator(new QIntValidator(0, 99, ui->edtQuantity));
    ui->edtPrice->SetRequired(true); // cleared, it is no price: named, not read as 0 (an empty quantity is 1)

    connect(ui->grdAddItem, &TDataGrid::CellClicked, this, &TfrmBillAddItems::grdAddItemClick);
    connect(ui->edtPrice, &QLineEdit::editingFinished, this, &TfrmBillAddItems::Recalculate);
    connect(ui->edtQuantity, &QLineEdit::editingFinished, this, &TfrmBillAddItems::Recalculate);
    // textEdited comes from typing and not from text set by code, so the red border of a refused
    // zero price goes with the clerk's first keystroke.
    connect(ui->edtPrice, &QLineEdit::textEdited, this, [this] {
        priceError_ = false;
        ui->edtPrice->setStyleSheet(QString());
    });
    connect(ui->btnCalculate, &QPushButton::clicked, this, &TfrmBillAddItems::Recalculate);
    connect(ui->btnSearchItems, &QPushButton::clicked, this, [this] { ShowGridFind(ui->grdAddItem, this); });
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmBillAddItems::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Closing the data set before opening it makes it read the price list again.
    connect(ui->btnRefresh, &QPushButton::clicked, this, [] {
        QnDataMod->ADOServiceDataSet.Close();
        QnDataMod->ADOServiceDataSet.Open();
    });
}

TfrmBillAddItems::~TfrmBillAddItems() = default;

void TfrmBillAddItems::FormShow()
{
    ClearItemFields();
    try {
        // Closed first, so that each showing reads the price list afresh and not as an earlier
        // showing left it.
        QnDataMod->ADOServiceDataSet.Close();
        ui->grdAddItem->SetDataSource(&QnDataMod->ServiceDataSource);
        QnDataMod->ADOServiceDataSet.Open();
    } catch (const EDatabaseError& e) {
        // The error ends here: the form still opens, and Refresh can try the list again.
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

// Resets the boxes but not the Line globals. The emptied item box is what makes ValidateAddItem
// refuse OK until a row is picked again.
void TfrmBillAddItems::ClearItemFields()
{
    ui->edtAddItem->clear();
    ui->edtQuantity->setText(QStringLiteral("1"));
    ui->edtPrice->setText(QStringLiteral("0.00"));
    ui->edtPriceXQty->setText(QStringLiteral("0.00"));
    ui->edtTaxPercent->setText(QStringLiteral("0.0000"));
    ui->edtTaxAmount->setText(QStringLiteral("0.00"));
    ui->edtTotalAmount->setText(QStringLiteral("0.00"));
    ui->edtDC->clear();
    priceError_ = false;
    ui->edtPrice->setStyleSheet(QString());
}

void TfrmBillAddItems::grdAddItemClick(int column, int row)
{
    // Rows and columns count from 1. A click outside the data rows leaves the item picked before
    // as it was.
    if (column < 1 || row < 1 || row > ui->grdAddItem->RowCount())
        return;
    ui->edtAddItem->setText(ui->grdAddItem->FieldValue(QStringLiteral("ServDesc"), row).toString().trimmed());
    SelectedServGuid = ui->grdAddItem->FieldValue(QStringLiteral("ServGUID"), row).toString().trimmed();
    // LoadServiceForLine
    LineServPrice = 0;
    // Reset before the fetch, so that a service without a record is not priced with the figures of
    // the item picked before it. It shows a price of 0, which OK refuses.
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
    ui->edtPrice->SetValue(LineServPrice);
    // CalcAddItemLine
    defaultQuantity();
    if (!ReadTaxInclusiveFlag()) {
        ClearItemFields(); // nothing picked: an item is never priced without its tax rule
        return;
    }
    // A price of 12.50 and a quantity of 3 give 37.50. The amount is rounded to money before the
    // tax is worked out.
    LineAmount = RoundMoney(LineServPrice * ui->edtQuantity->text().toInt());
    CalcLineTax();
    LineQty = ui->edtQuantity->text().toInt();
    showAmounts();
}

// An empty box, a 0 or a text that is no number (toInt gives 0 for it) becomes 1, so the callers
// can read the box straight afterwards and multiply by at least 1.
void TfrmBillAddItems::defaultQuantity()
{
    const QString q = ui->edtQuantity->text().trimmed();
    if (q.isEmpty() || q.toInt() == 0) {
        ui->edtQuantity->setText(QStringLiteral("1"));
        ui->edtQuantity->setFocus();
    }
}

// Works out the line from what is typed. False has two causes: an unreadable price, which leaves
// the other boxes untouched, and a tax rule that could not be read, which empties tax and total.
bool TfrmBillAddItems::Recalculate()
{
    if (!ui->edtPrice->IsValid())
        return false; // left as typed: OK names it
    LineServPrice = ui->edtPrice->Value();
    defaultQuantity();
    LineQty = ui->edtQuantity->text().toInt();
    LineAmount = RoundMoney(LineServPrice * LineQty);
    if (!ReadTaxInclusiveFlag()) {
        // No tax or total is shown that was not worked out.
        ui->edtTaxAmount->clear();
        ui->edtTotalAmount->clear();
        return false;
    }
    CalcLineTax();
    showAmounts();
    return true;
}

// Writes the globals to the boxes, the price included. Text set by code raises neither textEdited
// nor editingFinished, so this does not start Recalculate again.
void TfrmBillAddItems::showAmounts()
{
    ui->edtPrice->SetValue(LineServPrice);
    ui->edtPriceXQty->setText(FormatRegionalNumber(LineAmount, 2));
    ui->edtTaxPercent->setText(FormatRegionalNumber(LineTaxPerc, 4, false));
    ui->edtDC->setText(LineDC);
    ui->edtTaxAmount->setText(FormatRegionalNumber(LineTaxAmount, 2));
    ui->edtTotalAmount->setText(FormatRegionalNumber(LineTotalAmount, 2));
}

bool TfrmBillAddItems::ValidateAddItem()
{
    // Comes first, so that the price compared with 0 below is one that could be read.
    if (!AmountsReadable(this))
        return false;
    if (ui->edtAddItem->text().trimmed().isEmpty()) {
        MessageBox(this, QStringLiteral("Please select an item to be charged."), QStringLiteral("An item must selected"), MB_OK | MB_ICONERROR);
        return false;
    }
    if (ui->edtPrice->Value() == 0) {
        priceError_ = true;
        ui->edtPrice->setStyleSheet(QStringLiteral("border: 1px solid red;"));
        MessageBox(this, QStringLiteral("The amount must be greater than zero."), QStringLiteral("Zero amount not allowed"), MB_OK | MB_ICONERROR);
        ui->edtPrice->setFocus();
        return false;
    }
    return true;
}

void TfrmBillAddItems::btnOKClick()
{
    if (!ValidateAddItem())
        return;
    // Recalculate does not look at the result of CalcLineTax and returns true even for an unknown
    // tax rule. That is why the tax is worked out once more below, for its answer.
    if (!Recalculate())
        return; // the tax rule could not be read, and that was said
    // A tax rule other than inclusive or exclusive prices nothing: the posting is refused.
    if (!CalcLineTax()) {
        MessageDlg(QStringLiteral("The tax-inclusive parameter is neither \"Y\" nor \"N\": nothing was posted."), mtError, mbOK);
        return;
    }
    // ApplyCreditSign
    for (double* v : {&LineServPrice, &LineAmount, &LineTaxAmount, &LineTotalAmount})
        *v = SignedLineAmount(LineDC, *v);
    // Both are shared with other ways of posting. Cleared, they keep this line from carrying a
    // reference or a reversal left over from one of those.
    PosLineRefNo = 0;
    LineReversesId.clear();
    // Reset so that the test below speaks of this insertion and not of an earlier one.
    WriteFailed = false;
    InsertBillLine();
    if (AfterPost)
        AfterPost();
    // A refused line keeps the item as typed; the refusal said why.
    if (WriteFailed)
        return;
    ClearItemFields();
    ui->grdAddItem->setFocus(); // ready to pick the next item
}
