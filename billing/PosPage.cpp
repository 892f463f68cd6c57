/*
 * Runs the invoice page where waiting point-of-sale rows are posted to a bill, and defines the
 * grid columns for such rows. Load shows or hides the page by the interface switch and reads the
 * rows. A double-click copies one row into the PosLine... globals and the correction boxes, the
 * two pickers supply a missing tax or service, and ManualClick posts the result; AutoPostClick
 * posts without a selection. After posting, both re-read the grid and then call AfterPosting so
 * the invoice can catch up. The globals, among them PosRowCount and CurBillNo, are shared with the
 * posting routines, so the order of the calls matters.
 */
#include "PosPage.h"
#include "ui_PosPage.h"

#include "AlertWindow.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "PosPosting.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void SetupFreePosGrid(TDataGrid* grid, const QString& refHeader, bool regionalNumbers)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // "%.2n" (two decimals, group separators) or the grid's plain "%.2f".
    const int money = regionalNumbers ? 2 : -1;
    grid->SetFloatFormat(QStringLiteral("%.2f"));
    // The reference column asks for 0 decimals with regional numbers, so a reference shows as a
    // whole number; otherwise it gets -1 like the money columns and follows the plain format.
    grid->SetColumns({{QStringLiteral("FPosBillLineRoomNumber"), QStringLiteral("Room #"), left, 90},
                      {QStringLiteral("FposBillLineDate"), QStringLiteral("Date"), left, 160},
                      {QStringLiteral("FPosBillLineRefNoPK"), refHeader, left, 90, regionalNumbers ? 0 : -1},
                      {QStringLiteral("FPosBillLineStatus"), QStringLiteral("Status"), left, 90},
                      {QStringLiteral("FPosBillLineSplitInd"), QStringLiteral("Split"), left, 40},
                      {QStringLiteral("FPosResvNo"), QStringLiteral("Resv. #"), left, 95},
                      {QStringLiteral("FposBillLineBillNo"), QStringLiteral("Invoice #"), left, 90},
                      {QStringLiteral("FposBillLineServDesc"), QStringLiteral("Service Desc."), left, 150},
                      {QStringLiteral("FposBillLineQty"), QStringLiteral("Qty."), centre, 30},
                      {QStringLiteral("FposBillLineServPrice"), QStringLiteral("Price"), right, 90, money},
                      {QStringLiteral("FposBillLineAmount"), QStringLiteral("Price X Qty."), right, 90, money},
                      {QStringLiteral("FposBillLineTaxID"), QStringLiteral("TaxId"), left, 100},
                      {QStringLiteral("FposBillLineTaxPerc"), QStringLiteral("Tax Perc."), centre, 40, money},
                      {QStringLiteral("FposBillLineTaxAmount"), QStringLiteral("Tax Amount"), right, 90, money},
                      {QStringLiteral("FposBillLineTotalAmount"), QStringLiteral("Line Total"), right, 90, money},
                      {QStringLiteral("FPosDateTime"), QStringLiteral("Date Posted"), left, 160},
                      {QStringLiteral("FPosErrMess"), QStringLiteral("Error Msg."), left, 300},
                      {QStringLiteral("FPosUserId"), QStringLiteral("User Id."), left, 90},
                      {QStringLiteral("FPosProcessMode"), QStringLiteral("Process Mode"), left, 90},
                      {QStringLiteral("FPosComments"), QStringLiteral("Comment"), left, 90},
                      {QStringLiteral("FposBillLineTaxDate"), QStringLiteral("Tax Date")},
                      {QStringLiteral("FposBillLineServPriceOrig"), QStringLiteral("Org. Price")},
                      {QStringLiteral("FposBillLineServCost"), QStringLiteral("Cost")},
                      {QStringLiteral("FposBillLineServTypeID"), QStringLiteral("Service Type")},
                      {QStringLiteral("FposBillLineDC"), QStringLiteral("D/C Ind")},
                      {QStringLiteral("FposBillLineTaxIndicator"), QStringLiteral("Tax Ind")}});
    // These are the columns defined above without alignment or width. A name changed in one list
    // must be changed in the other, or the column becomes visible.
    for (const char* field : {"FposBillLineTaxDate", "FposBillLineServPriceOrig", "FposBillLineServCost", "FposBillLineServTypeID",
                              "FposBillLineDC", "FposBillLineTaxIndicator"})
        grid->SetColumnVisible(QLatin1String(field), false);
    // The footers use the same style as the cells: a sum of 1234.5 shows as 1234.50 in the plain
    // format, and with a group separator in the regional one.
    const QString sum = regionalNumbers ? QStringLiteral("%.2n") : QStringLiteral("%.2f");
    grid->SetFooters({{QStringLiteral("FposBillLineTaxAmount"), TFooterKind::Sum, sum},
                      {QStringLiteral("FposBillLineTotalAmount"), TFooterKind::Sum, sum}});
}

TPosPostingPage::TPosPostingPage(const TPosPageKind& kind, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPosPostingPage>()), kind_(kind)
{
    ui->setupUi(this);
    // With the suffix "Split", grdFreePosBill is renamed grdFreePosBillSplit, which keeps the two
    // invoices' controls distinguishable by object name. The ui pointers are unaffected.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->grdFreePosBill, ui->LBLPFOSERRORMSG, ui->btnBookBillFreePos,
                                                     ui->btnRefreshBillFreePos, ui->edtFreePosBillId, ui->edtFreePosRoomId,
                                                     ui->edtFreePosBillQty, ui->edtFreePosTaxID, ui->edtFreePosServDesc,
                                                     ui->cboFreePosTaxID, ui->cboFreePosServType, ui->btnBillCorrectFreePos})
        w->setObjectName(w->objectName() + kind_.Suffix);
    SetupFreePosGrid(ui->grdFreePosBill, QStringLiteral("Freepos Ref #"), kind_.RegionalNumbers);
    ui->LBLPFOSERRORMSG->setVisible(false);
    // The validator restrains typing, not setText, so a staged quantity above 999 can still be
    // displayed by GridDoubleClick.
    ui->edtFreePosBillQty->setValidator(new QIntValidator(0, 999, ui->edtFreePosBillQty));
    ui->cboFreePosTaxID->SetKeyField(QStringLiteral("TaxKeyID"));
    ui->cboFreePosTaxID->SetListField(QStringLiteral("TaxKeyID;TaxPerc"));
    ui->cboFreePosServType->SetKeyField(QStringLiteral("ServGUID"));
    ui->cboFreePosServType->SetListField(QStringLiteral("ServDesc"));

    alert_ = new TAlertWindow(this);
    alert_->setObjectName(kind_.Suffix.isEmpty() ? QStringLiteral("alertGuestBill") : QStringLiteral("alertGuestSPLITBill"));
    alert_->SetHideDelay(4000);

    connect(ui->btnBookBillFreePos, &QPushButton::clicked, this, &TPosPostingPage::AutoPostClick);
    connect(ui->btnBillCorrectFreePos, &QPushButton::clicked, this, &TPosPostingPage::ManualClick);
    connect(ui->btnRefreshBillFreePos, &QPushButton::clicked, this, &TPosPostingPage::RefreshGrid);
    connect(ui->grdFreePosBill, &TDataGrid::CellDoubleClicked, this, &TPosPostingPage::GridDoubleClick);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so resetting
    // the pickers in Load does not set off their handlers or messages.
    connect(ui->cboFreePosTaxID, qOverload<int>(&QComboBox::activated), this, &TPosPostingPage::TaxPickerClick);
    connect(ui->cboFreePosServType, qOverload<int>(&QComboBox::activated), this, &TPosPostingPage::ServPickerClick);
    // Typing "0" or "00" turns into "1", while an emptied box is left alone so that a new number
    // can be typed. Since textEdited ignores setText, the handler does not call itself, and the
    // "0" written by ClearCorrection stays.
    connect(ui->edtFreePosBillQty, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (kind_.ZeroQuantityBecomesOne && typed.toInt() == 0 && !typed.isEmpty())
            ui->edtFreePosBillQty->setText(QStringLiteral("1"));
    });
}

TPosPostingPage::~TPosPostingPage() = default;

void TPosPostingPage::HideErrorNote()
{
    ui->LBLPFOSERRORMSG->setVisible(false);
}

void TPosPostingPage::SetPostingEnabled(bool on)
{
    // The setting is remembered because enableForRows consults it after later refreshes; a page
    // switched off here stays off when RefreshGrid runs.
    editable_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cboFreePosTaxID, ui->cboFreePosServType, ui->btnBookBillFreePos,
                                                     ui->btnBillCorrectFreePos, ui->btnRefreshBillFreePos})
        w->setEnabled(on);
}

void TPosPostingPage::enableForRows()
{
    // Refresh stays usable on an empty list: a sale rung up after the invoice opened is seen with it.
    const bool rows = editable_ && PosRowCount > 0;
    // This also reopens pickers that GridDoubleClick had locked for a particular row.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->cboFreePosTaxID, ui->cboFreePosServType, ui->btnBookBillFreePos, ui->btnBillCorrectFreePos})
        w->setEnabled(rows);
    ui->btnRefreshBillFreePos->setEnabled(editable_);
}

// Resets the boxes but not the PosLine... globals. The quantity stays read-only until a
// double-clicked row turns out to lack one.
void TPosPostingPage::ClearCorrection()
{
    for (QLineEdit* e : {ui->edtFreePosBillId, ui->edtFreePosRoomId, ui->edtFreePosTaxID, ui->edtFreePosServDesc})
        e->clear();
    ui->edtFreePosBillQty->setText(QStringLiteral("0"));
    ui->edtFreePosBillQty->setReadOnly(true);
}

void TPosPostingPage::RefreshGrid()
{
    // Re-read with the page's last statement; the footer follows the rows.
    kind_.LoadGrid();
    ui->grdFreePosBill->RecalcFooters();
    // Comes after the load because it decides by PosRowCount, which belongs to the rows just read.
    enableForRows();
}

void TPosPostingPage::Load(const QString& usePos, QTabWidget* pages, QWidget* invoicePage, QPushButton* viewButton)
{
    ClearCorrection();
    pages->setCurrentWidget(invoicePage);
    const int index = pages->indexOf(this);
    if (usePos.isEmpty() || usePos == QLatin1String("N")) {
        pages->setTabVisible(index, false);
        viewButton->setEnabled(false);
        SetPostingEnabled(false);
        return;
    }
    // Any other switch value keeps the tab and its controls as they were, although the correction
    // boxes are already cleared and the invoice page is in front.
    if (usePos != QLatin1String("Y"))
        return;
    pages->setTabVisible(index, true);
    // The filter is set ahead of the load; RefreshGrid does not set it again.
    PosLineStatusFilter = QStringLiteral("NEW");
    kind_.LoadGrid();
    ui->grdFreePosBill->RecalcFooters();
    TQnDataMod& dm = *QnDataMod;
    // Closing and reopening reads both lists afresh, so the pickers offer the current tax keys and
    // services. The casts bring the two datasets to one base type for the loop.
    for (TCustomADODataSet* list : {static_cast<TCustomADODataSet*>(&dm.ADOTaxDataSet), static_cast<TCustomADODataSet*>(&dm.ADOServiceDataSet)}) {
        list->Close();
        list->Open();
    }
    ui->cboFreePosTaxID->SetListSource(&dm.TaxDataSource);
    ui->cboFreePosServType->SetListSource(&dm.ServiceDataSource);
    ui->cboFreePosTaxID->setCurrentIndex(-1);
    ui->cboFreePosServType->setCurrentIndex(-1);
    // With no rows waiting, the invoice page stays in front and no alert appears.
    if (PosRowCount < 1) {
        enableForRows();
        return;
    }
    ClearCorrection();
    // Loading waiting rows switches posting on whatever was set before, so a caller that wants the
    // page locked must call SetPostingEnabled(false) after Load.
    SetPostingEnabled(true);
    viewButton->setEnabled(true);
    pages->setCurrentWidget(this);
    alert_->ShowAlert(kind_.AlertText);
}

void TPosPostingPage::AutoPostClick()
{
    if (!kind_.CheckUser())
        return;
    ui->LBLPFOSERRORMSG->setVisible(false);
    // A result above zero brings up the note that points to the grid's error messages. The refresh
    // and AfterPosting follow whatever the result.
    if (AutoPostPosRows() > 0)
        ui->LBLPFOSERRORMSG->setVisible(true);
    RefreshGrid();
    kind_.AfterPosting();
}

void TPosPostingPage::ManualClick()
{
    ui->LBLPFOSERRORMSG->setVisible(false);
    if (kind_.CheckUser()) {
        PosProcessMode = QStringLiteral("Manual");
        PosUserId = EnteredShiftUserId.trimmed();
        // An empty bill box is taken to mean that no row was chosen: GridDoubleClick fills it and
        // ClearCorrection empties it.
        if (ui->edtFreePosBillId->text().trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("Please double click the grid to select\ra record to post manually."), mtInformation, mbOK);
        } else if (ValidatePosManualFields(ui->edtFreePosBillQty->text().toInt(), ui->edtFreePosTaxID->text(),
                                           ui->edtFreePosServDesc->text())) {
            // A row without a bill posts to the invoice shown.
            PosLineBillNo = ui->edtFreePosBillId->text().trimmed();
            // The quantity, tax and service come from the boxes, so the clerk's corrections count.
            // The line has to be prepared before PostFreePosBillLine, which takes no arguments.
            PreparePosBillLine(QStringLiteral("Manual"), ui->edtFreePosBillQty->text().toInt(), ui->edtFreePosTaxID->text(),
                               ui->edtFreePosServDesc->text());
            PostFreePosBillLine();
            // The bill number must be copied before ClearCorrection empties the box; the refresh
            // and AfterPosting then run with the bill just posted to.
            CurBillNo = ui->edtFreePosBillId->text().trimmed();
            ClearCorrection();
            RefreshGrid();
            kind_.AfterPosting();
        } else {
            // The boxes keep their contents after a failed check, so the clerk can complete them
            // and try again. Nothing was posted, hence no AfterPosting.
            SetFreePosError();
            ui->LBLPFOSERRORMSG->setVisible(true);
            RefreshGrid();
        }
    }
    // Reached on each path, including a refused user, so an old error text does not carry over
    // into the next posting.
    PosErrorText.clear();
}

void TPosPostingPage::GridDoubleClick(int column, int row)
{
    if (column < 1 || row < 1 || row > ui->grdFreePosBill->RowCount()) {
        MessageDlg(QStringLiteral("No selection was made.\rDouble Click on the grid to select a line."), mtInformation, mbOK);
        return;
    }
    const QString ref = ui->grdFreePosBill->FieldValue(QStringLiteral("FPosBillLineRefNoPK"), row).toString().trimmed();
    if (ref.isEmpty())
        return;
    PosRefNo = ref.toInt();
    if (!FetchFreePosByRef())
        return;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    // The row is copied into staged before the query closes, because its fields cannot be read
    // afterwards.
    const bool found = !q.Eof();
    TPosRow staged;
    if (found)
        staged = PosRowFromQuery(q);
    q.Close();
    if (!found)
        return;
    // The returns above all come before this point, so a failed lookup leaves the previous
    // selection and its boxes in place.
    ClearPosRowBuffer();
    FillPosRowBuffer(staged, QString());
    ClearCorrection();
    // A row without a bill shows the current invoice's number, while PosLineBillNo stays blank
    // until ManualClick fills it from this box.
    ui->edtFreePosBillId->setText(PosLineBillNo.isEmpty() ? CurBillNo.trimmed() : PosLineBillNo);
    ui->edtFreePosRoomId->setText(PosLineRoomNumber);
    ui->edtFreePosBillQty->setText(QString::number(PosLineQtyValue));
    // Only what the row lacks is open for correction.
    ui->edtFreePosBillQty->setReadOnly(PosLineQtyValue >= 1);
    ui->edtFreePosTaxID->setText(PosLineTaxId);
    ui->edtFreePosServDesc->setText(PosLineServDesc);
    // A row with a tax ID keeps its tax picker closed. The service picker also opens when a
    // description is present but its type ID is missing, since posting needs more than the text
    // shown.
    ui->cboFreePosTaxID->setEnabled(PosLineTaxId.isEmpty());
    ui->cboFreePosServType->setEnabled(PosLineServDesc.isEmpty() || PosLineServTypeId.isEmpty());
}

void TPosPostingPage::TaxPickerClick()
{
    // The box and the global are both updated because ManualClick passes on the box's text. An
    // empty key blanks the box but leaves PosLineTaxId as it was.
    ui->edtFreePosTaxID->setText(ui->cboFreePosTaxID->KeyValue());
    if (!ui->cboFreePosTaxID->KeyValue().isEmpty())
        PosLineTaxId = ui->cboFreePosTaxID->KeyValue();
    else
        MessageDlg(kind_.NoTaxKeysText, mtInformation, mbOK);
}

void TPosPostingPage::ServPickerClick()
{
    // The box gets the readable description while the key goes to PosLineServTypeId. The
    // description reaches the posting through ManualClick, which hands the box's text to
    // PreparePosBillLine.
    ui->edtFreePosServDesc->setText(ui->cboFreePosServType->Text());
    if (!ui->cboFreePosServType->KeyValue().isEmpty())
        PosLineServTypeId = ui->cboFreePosServType->KeyValue();
    else
        MessageDlg(QStringLiteral("The service types are not setup.\rUse the option in Configure."), mtInformation, mbOK);
}
