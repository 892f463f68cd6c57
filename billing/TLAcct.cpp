#include "TLAcct.h"

#include "AcctSales.h"
#include "Application.h"
#include "BillForms.h"
#include "DataGrid.h"
#include "GridFind.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "Workbook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

TFormSlot<TfrmAcct> frmAcct("frmAcct");

using namespace BillForms;

namespace {
const QString kDebtor = QStringLiteral("Debtor");
const QString kSundry = QStringLiteral("Sundry Bill");
} // namespace

TfrmAcct::TfrmAcct(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmAcct"));
    setWindowTitle(QStringLiteral("Tolvane Accounting Interface Export"));
    resize(1180, 640);

    pgAcct = new QTabWidget(this);
    pgAcct->setObjectName(QStringLiteral("pgAcct"));
    pgPastel = new QTabWidget(pgAcct);
    pgPastel->setObjectName(QStringLiteral("pgPastel"));
    auto* page = new QWidget(pgPastel);
    page->setObjectName(QStringLiteral("tabSalesInvoice"));
    pgAcct->addTab(pgPastel, QStringLiteral("Pastel"));
    pgPastel->addTab(page, QStringLiteral("Sales Invoice"));

    lblAcctPeriod = Label(page, "lblAcctPeriod", QStringLiteral("* Select Date for Period:"));
    dteAccYear = new QDateEdit(page);
    dteAccYear->setObjectName(QStringLiteral("dteAccYear"));
    dteAccYear->setCalendarPopup(true);
    // The picker shows the date the export's own way; the program's date format stays as it is.
    dteAccYear->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblAcctPeriod->setBuddy(dteAccYear);
    edtAcctMonth = new QLineEdit(page);
    edtAcctMonth->setObjectName(QStringLiteral("edtAcctMonth"));
    edtAcctMonth->setReadOnly(true);
    edtAcctMonth->setMaximumWidth(50);
    cboAcctInvType = new QComboBox(page);
    cboAcctInvType->setObjectName(QStringLiteral("cboAcctInvType"));
    cboAcctInvType->addItems({kDebtor, kSundry});
    btnSearchAcctSales = Button(page, "btnSearchAcctSales", QStringLiteral("&Find"));
    btnSearchAcctSales->setToolTip(QStringLiteral("Search grid"));
    btnFetchAccTnx = Button(page, "btnFetchAccTnx", QStringLiteral("&Fetch Data"));
    btnFetchAccTnx->setToolTip(QStringLiteral("Fetch transactions"));

    auto* format = new QGroupBox(QStringLiteral("Select Format"), page);
    format->setObjectName(QStringLiteral("grpSelectFormat"));
    radExcelFormat = new QRadioButton(QStringLiteral("Excel"), format);
    radExcelFormat->setObjectName(QStringLiteral("radExcelFormat"));
    radCSVFormat = new QRadioButton(QStringLiteral("CSV File"), format);
    radCSVFormat->setObjectName(QStringLiteral("radCSVFormat"));
    edtExcelPath = new QLineEdit(format);
    edtExcelPath->setObjectName(QStringLiteral("edtExcelPath"));
    edtExcelPath->setMinimumWidth(280);
    btnAcctExport = Button(format, "btnAcctExport", QStringLiteral("Export"));
    btnAcctExport->setToolTip(QStringLiteral("Export to Excel"));
    imgAcct = Label(format, "imgAcct");
    imgAcct->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    imgAcct->setToolTip(QStringLiteral("The file export folder is not defined"));
    auto* formatRow = new QHBoxLayout(format);
    formatRow->addWidget(radExcelFormat);
    formatRow->addWidget(radCSVFormat);
    formatRow->addWidget(edtExcelPath, 1);
    formatRow->addWidget(imgAcct);
    formatRow->addWidget(btnAcctExport);
    btnAcctClose = Button(page, "btnAcctClose", QStringLiteral("&Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblAcctPeriod);
    top->addWidget(dteAccYear);
    top->addWidget(new QLabel(QStringLiteral("Month:"), page));
    top->addWidget(edtAcctMonth);
    auto* typeLabel = new QLabel(QStringLiteral("Select Invoice Type:"), page);
    typeLabel->setBuddy(cboAcctInvType);
    top->addWidget(typeLabel);
    top->addWidget(cboAcctInvType);
    top->addWidget(btnSearchAcctSales);
    top->addWidget(btnFetchAccTnx);
    top->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(format, 1);
    second->addWidget(btnAcctClose);

    grdAcctSales = new TDataGrid(page);
    grdAcctSales->setObjectName(QStringLiteral("grdAcctSales"));
    grdAcctSales->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAcctSales->SetHeaderBold(true);
    grdAcctSales->SetColumns(AcctSalesColumns(TAcctKind::Debtor));
    grdAcctSales->SetColumnVisible(kAcctMissingKeyColumn, false);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(top);
    pageLayout->addLayout(second);
    pageLayout->addWidget(grdAcctSales, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgAcct);
    NoDefaultButtons(this);

    connect(dteAccYear, &QDateEdit::dateChanged, this, [this] { DecodeAcctPeriod(); });
    connect(btnFetchAccTnx, &QPushButton::clicked, this, &TfrmAcct::btnFetchAccTnxClick);
    connect(btnAcctExport, &QPushButton::clicked, this, &TfrmAcct::btnAcctExportClick);
    connect(btnSearchAcctSales, &QPushButton::clicked, this, &TfrmAcct::btnSearchAcctSalesClick);
    connect(btnAcctClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAcct::FormShow()
{
    {
        const QSignalBlocker quiet(dteAccYear);
        dteAccYear->setDate(QDate::currentDate());
    }
    radExcelFormat->setChecked(true);
    cboAcctInvType->setCurrentIndex(0);
    DecodeAcctPeriod();
    fetch();
    ShowAcctExportFolder();
}

void TfrmAcct::DecodeAcctPeriod()
{
    month_ = dteAccYear->date().month();
    year_ = dteAccYear->date().year();
    edtAcctMonth->setText(QString::number(month_));
}

void TfrmAcct::ShowAcctExportFolder()
{
    ReadSystemParameters();
    edtExcelPath->setText(CurParmExcelPath);
    imgAcct->setVisible(CurParmExcelPath.trimmed().isEmpty());
}

bool TfrmAcct::CheckAcctExportFolder()
{
    if (cboAcctInvType->currentText().isEmpty())
        cboAcctInvType->setCurrentIndex(0);
    if (!edtExcelPath->text().trimmed().isEmpty())
        return true;
    MessageDlg(QStringLiteral("Please use the Parameter Configuration option and define\rthe export file folder."), mtError, mbOK);
    edtExcelPath->setFocus();
    return false;
}

void TfrmAcct::fetch()
{
    TWaitCursor wait;
    const QString type = cboAcctInvType->currentText();
    const TAcctKind kind = type == kSundry ? TAcctKind::Sundry : TAcctKind::Debtor;
    if (type != kDebtor && type != kSundry) {
        grdAcctSales->SetDataSource(nullptr);
        return;
    }
    FetchAcctSales(kind, month_, year_, grdAcctSales);
    CalcAcctSalesFooter(grdAcctSales);
}

void TfrmAcct::btnFetchAccTnxClick()
{
    if (!CheckAcctExportFolder())
        return;
    DecodeAcctPeriod();
    fetch();
}

void TfrmAcct::btnAcctExportClick()
{
    if (!CheckAcctExportFolder())
        return;
    DecodeAcctPeriod();
    ExportAccountingFile();
}

void TfrmAcct::ExportAccountingFile()
{
    const QString folder = edtExcelPath->text().trimmed();
    const bool excel = radExcelFormat->isChecked();
    const QString fileName = AcctExportFileName(edtAcctMonth->text(), excel, Clock());
    // The folder need not end with a separator: the file goes into it, never beside it.
    const QString path = QDir(folder).filePath(fileName);
    const TSheet sheet = AcctExportSheet(*grdAcctSales);
    QString error;
    bool written = false;
    {
        TWaitCursor wait;
        written = excel ? WriteWorkbook(sheet, path, &error) : WriteCsv(sheet, path, &error);
    }
    if (!written) {
        MessageDlg(QStringLiteral("Some errors occurred - Check the following: \r1. The file that you are writing to exists.\r"
                                  "2. The folder where the file must reside is not defined. Please define it.\r")
                       + error,
                   mtError, mbOK);
        return;
    }
    const QString created = QStringLiteral("The file: ") + fileName + QStringLiteral(" has been created in folder ") + folder;
    const int withoutKey = AcctLinesWithoutKey(*grdAcctSales);
    if (withoutKey == 0) {
        MessageDlg(created, mtInformation, mbOK);
        return;
    }
    MessageDlg(created + QStringLiteral("\r\r") + QString::number(withoutKey)
                   + QStringLiteral(" line(s) were exported with an empty code: their service, tax rate or guest no longer exists."),
               mtWarning, mbOK);
}

void TfrmAcct::btnSearchAcctSalesClick()
{
    ShowGridFind(grdAcctSales, this);
}
