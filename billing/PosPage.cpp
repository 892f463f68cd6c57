#include "PosPage.h"

#include "AlertWindow.h"
#include "BillForms.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "PosPosting.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace BillForms;

namespace {

const QString kErrorLabel = QStringLiteral("There are errors - see Err Msg on grid. Try manual  booking.");

QString named(const char* base, const QString& suffix)
{
    return QLatin1String(base) + suffix;
}

} // namespace

void SetupFreePosGrid(TDataGrid* grid, const QString& refHeader, bool regionalNumbers)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // "%.2n" (two decimals, group separators) or the grid's plain "%.2f".
    const int money = regionalNumbers ? 2 : -1;
    grid->SetFloatFormat(QStringLiteral("%.2f"));
    grid->SetColumns({{QStringLiteral("FPosBillLineRoomNumber"), QStringLiteral("Room #"), left, 90},
                      {QStringLiteral("FposBillLineDate"), QStringLiteral("Date"), left, 90},
                      {QStringLiteral("FPosBillLineRefNoPK"), refHeader, left, 90, regionalNumbers ? 0 : -1},
                      {QStringLiteral("FPosBillLineStatus"), QStringLiteral("Status"), left, 90},
                      {QStringLiteral("FPosBillLineSplitInd"), QStringLiteral("Split"), left, 40},
                      {QStringLiteral("FPosResvNo"), QStringLiteral("Resv. #"), left, 90},
                      {QStringLiteral("FposBillLineBillNo"), QStringLiteral("Invoice #"), left, 90},
                      {QStringLiteral("FposBillLineServDesc"), QStringLiteral("Service Desc."), left, 150},
                      {QStringLiteral("FposBillLineQty"), QStringLiteral("Qty."), centre, 30},
                      {QStringLiteral("FposBillLineServPrice"), QStringLiteral("Price"), right, 90, money},
                      {QStringLiteral("FposBillLineAmount"), QStringLiteral("Price X Qty."), right, 90, money},
                      {QStringLiteral("FposBillLineTaxID"), QStringLiteral("TaxId"), left, 30},
                      {QStringLiteral("FposBillLineTaxPerc"), QStringLiteral("Tax Perc."), centre, 40, money},
                      {QStringLiteral("FposBillLineTaxAmount"), QStringLiteral("Tax Amount"), right, 90, money},
                      {QStringLiteral("FposBillLineTotalAmount"), QStringLiteral("Line Total"), right, 90, money},
                      {QStringLiteral("FPosDateTime"), QStringLiteral("Date Posted"), left, 90},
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
    for (int c = 21; c <= 26; ++c)
        grid->SetColumnVisible(c, false);
    const QString sum = regionalNumbers ? QStringLiteral("%.2n") : QStringLiteral("%.2f");
    grid->SetFooters({{14, TFooterKind::Sum, sum}, {15, TFooterKind::Sum, sum}});
}

TPosPostingPage::TPosPostingPage(const TPosPageKind& kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    const QString& sfx = kind_.Suffix;
    Grid = new TDataGrid(this);
    Grid->setObjectName(named("grdFreePosBill", sfx));
    Grid->setToolTip(QStringLiteral("Double click to select"));
    SetupFreePosGrid(Grid, QStringLiteral("Freepos Ref #"), kind_.RegionalNumbers);

    ErrorLabel = new QLabel(kErrorLabel, this);
    ErrorLabel->setObjectName(named("LBLPFOSERRORMSG", sfx));
    ErrorLabel->setStyleSheet(QStringLiteral("color: red;"));
    ErrorLabel->setVisible(false);
    AutoPost = Button(this, qPrintable(named("btnBookBillFreePos", sfx)), QStringLiteral("A&uto Post"));
    AutoPost->setToolTip(QStringLiteral("Post all Items"));
    Refresh = Button(this, qPrintable(named("btnRefreshBillFreePos", sfx)), QStringLiteral("Refresh"));
    Refresh->setToolTip(QStringLiteral("Resfresh display "));
    auto* post = new QHBoxLayout;
    post->addWidget(ErrorLabel, 1);
    post->addWidget(AutoPost);
    post->addWidget(Refresh);

    auto* panel = new QGroupBox(QStringLiteral("Manual Transaction Corrections and Booking"), this);
    auto* pg = new QGridLayout(panel);
    auto field = [&](const char* base, const QString& caption, int row, int col) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(named(base, sfx));
        e->setReadOnly(true);
        pg->addWidget(new QLabel(caption, panel), row, col);
        pg->addWidget(e, row, col + 1);
        return e;
    };
    BillId = field("edtFreePosBillId", QStringLiteral("Invoice No.:"), 0, 0);
    RoomId = field("edtFreePosRoomId", QStringLiteral("Room No.:"), 1, 0);
    Quantity = field("edtFreePosBillQty", QStringLiteral("Quantity:"), 2, 0);
    Quantity->setValidator(new QIntValidator(0, 999, Quantity));
    TaxId = field("edtFreePosTaxID", QStringLiteral("Tax Id.:"), 0, 2);
    ServDesc = field("edtFreePosServDesc", QStringLiteral("Description:"), 1, 2);
    TaxPicker = new TDBLookupComboBox(panel);
    TaxPicker->setObjectName(named("cboFreePosTaxID", sfx));
    TaxPicker->setToolTip(QStringLiteral("Select Tax ID"));
    TaxPicker->SetKeyField(QStringLiteral("TaxKeyID"));
    TaxPicker->SetListField(QStringLiteral("TaxKeyID;TaxPerc"));
    ServPicker = new TDBLookupComboBox(panel);
    ServPicker->setObjectName(named("cboFreePosServType", sfx));
    ServPicker->SetKeyField(QStringLiteral("ServGUID"));
    ServPicker->SetListField(QStringLiteral("ServDesc"));
    ServPicker->setMaxVisibleItems(30);
    pg->addWidget(TaxPicker, 0, 4);
    pg->addWidget(ServPicker, 1, 4);
    Manual = Button(panel, qPrintable(named("btnBillCorrectFreePos", sfx)), QStringLiteral("&Manual"));
    Manual->setToolTip(QStringLiteral("Manual correction"));
    pg->addWidget(Manual, 2, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(post);
    layout->addWidget(panel);

    Alert = new TAlertWindow(this);
    Alert->setObjectName(sfx.isEmpty() ? QStringLiteral("alertGuestBill") : QStringLiteral("alertGuestSPLITBill"));
    Alert->SetHideDelay(4000);

    connect(AutoPost, &QPushButton::clicked, this, &TPosPostingPage::AutoPostClick);
    connect(Manual, &QPushButton::clicked, this, &TPosPostingPage::ManualClick);
    connect(Refresh, &QPushButton::clicked, this, &TPosPostingPage::RefreshGrid);
    connect(Grid, &TDataGrid::CellDoubleClicked, this, &TPosPostingPage::GridDoubleClick);
    connect(TaxPicker, qOverload<int>(&QComboBox::activated), this, &TPosPostingPage::TaxPickerClick);
    connect(ServPicker, qOverload<int>(&QComboBox::activated), this, &TPosPostingPage::ServPickerClick);
    connect(Quantity, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (kind_.ZeroQuantityBecomesOne && typed.toInt() == 0 && !typed.isEmpty())
            Quantity->setText(QStringLiteral("1"));
    });
}

void TPosPostingPage::SetPostingEnabled(bool on)
{
    editable_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{TaxPicker, ServPicker, AutoPost, Manual, Refresh})
        w->setEnabled(on);
}

void TPosPostingPage::enableForRows()
{
    // Refresh stays usable on an empty list: a sale rung up after the invoice opened is seen with it.
    const bool rows = editable_ && PosRowCount > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{TaxPicker, ServPicker, AutoPost, Manual})
        w->setEnabled(rows);
    Refresh->setEnabled(editable_);
}

void TPosPostingPage::ClearCorrection()
{
    for (QLineEdit* e : {BillId, RoomId, TaxId, ServDesc})
        e->clear();
    Quantity->setText(QStringLiteral("0"));
    Quantity->setReadOnly(true);
}

void TPosPostingPage::RefreshGrid()
{
    // Re-read with the page's last statement; the footer follows the rows.
    kind_.LoadGrid();
    Grid->RecalcFooters();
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
    if (usePos != QLatin1String("Y"))
        return;
    pages->setTabVisible(index, true);
    PosLineStatusFilter = QStringLiteral("NEW");
    kind_.LoadGrid();
    Grid->RecalcFooters();
    TQnDataMod& dm = *QnDataMod;
    for (TCustomADODataSet* list : {static_cast<TCustomADODataSet*>(&dm.ADOTaxDataSet), static_cast<TCustomADODataSet*>(&dm.ADOServiceDataSet)}) {
        list->Close();
        list->Open();
    }
    TaxPicker->SetListSource(&dm.TaxDataSource);
    ServPicker->SetListSource(&dm.ServiceDataSource);
    TaxPicker->setCurrentIndex(-1);
    ServPicker->setCurrentIndex(-1);
    if (PosRowCount < 1) {
        enableForRows();
        return;
    }
    ClearCorrection();
    SetPostingEnabled(true);
    viewButton->setEnabled(true);
    pages->setCurrentWidget(this);
    Alert->ShowAlert(kind_.AlertText);
}

void TPosPostingPage::AutoPostClick()
{
    if (!kind_.CheckUser())
        return;
    ErrorLabel->setVisible(false);
    if (AutoPostPosRows() > 0)
        ErrorLabel->setVisible(true);
    RefreshGrid();
    kind_.AfterPosting();
}

void TPosPostingPage::ManualClick()
{
    ErrorLabel->setVisible(false);
    if (kind_.CheckUser()) {
        PosProcessMode = QStringLiteral("Manual");
        PosUserId = EnteredShiftUserId.trimmed();
        if (BillId->text().trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("Please double click the grid to select\ra record to post manually."), mtInformation, mbOK);
        } else if (ValidatePosManualFields(Quantity->text().toInt(), TaxId->text(), ServDesc->text())) {
            // A row without a bill posts to the invoice shown.
            PosLineBillNo = BillId->text().trimmed();
            PreparePosBillLine(QStringLiteral("Manual"), Quantity->text().toInt(), TaxId->text(), ServDesc->text());
            PostFreePosBillLine();
            CurBillNo = BillId->text().trimmed();
            ClearCorrection();
            RefreshGrid();
            kind_.AfterPosting();
        } else {
            SetFreePosError();
            ErrorLabel->setVisible(true);
            RefreshGrid();
        }
    }
    PosErrorText.clear();
}

void TPosPostingPage::GridDoubleClick(int column, int row)
{
    if (column < 1 || row < 1 || row > Grid->RowCount()) {
        MessageDlg(QStringLiteral("No selection was made.\rDouble Click on the grid to select a line."), mtInformation, mbOK);
        return;
    }
    const QString ref = Grid->Value(3, row).toString().trimmed();
    if (ref.isEmpty())
        return;
    PosRefNo = ref.toInt();
    if (!FetchFreePosByRef())
        return;
    TCustomADODataSet& q = QnDataMod->QNQuery;
    const bool found = !q.Eof();
    TPosRow staged;
    if (found)
        staged = PosRowFromQuery(q);
    q.Close();
    if (!found)
        return;
    ClearPosRowBuffer();
    FillPosRowBuffer(staged, QString());
    ClearCorrection();
    BillId->setText(PosLineBillNo.isEmpty() ? CurBillNo.trimmed() : PosLineBillNo);
    RoomId->setText(PosLineRoomNumber);
    Quantity->setText(QString::number(PosLineQtyValue));
    // Only what the row lacks is open for correction.
    Quantity->setReadOnly(PosLineQtyValue >= 1);
    TaxId->setText(PosLineTaxId);
    ServDesc->setText(PosLineServDesc);
    TaxPicker->setEnabled(PosLineTaxId.isEmpty());
    ServPicker->setEnabled(PosLineServDesc.isEmpty() || PosLineServTypeId.isEmpty());
}

void TPosPostingPage::TaxPickerClick()
{
    TaxId->setText(TaxPicker->KeyValue());
    if (!TaxPicker->KeyValue().isEmpty())
        PosLineTaxId = TaxPicker->KeyValue();
    else
        MessageDlg(kind_.NoTaxKeysText, mtInformation, mbOK);
}

void TPosPostingPage::ServPickerClick()
{
    ServDesc->setText(ServPicker->Text());
    if (!ServPicker->KeyValue().isEmpty())
        PosLineServTypeId = ServPicker->KeyValue();
    else
        MessageDlg(QStringLiteral("The service types are not setup.\rUse the option in Configure."), mtInformation, mbOK);
}
