/*
 * Lists the charge lines of one month and one bill kind in a grid and writes that grid to a
 * workbook or a CSV file. Showing the form and the Fetch button both run DecodeAcctPeriod before
 * fetch, because fetch takes its period from month_ and year_ and not from the date edit. The
 * export builds its sheet from the grid. Both buttons stop at CheckAcctExportFolder while no
 * export folder is defined.
 */
#include "TLAcct.h"
#include "ui_TLAcct.h"

#include "AcctSales.h"
#include "Application.h"
#include "DataGrid.h"
#include "DocumentText.h"
#include "GridFind.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "Workbook.h"
#include "DeskClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

TFormSlot<TfrmAcct> frmAcct("frmAcct");

namespace {
const QString kDebtor = QStringLiteral("Debtor");
const QString kSundry = QStringLiteral("Sundry Bill");
} // namespace

TfrmAcct::TfrmAcct(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmAcct>())
{
    ui->setupUi(this);
    ui->imgAcct->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    ui->grdAcctSales->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdAcctSales->SetHeaderBold(true);
    ui->grdAcctSales->SetColumns(AcctSalesColumns(TAcctKind::Debtor));
    ui->grdAcctSales->SetColumnVisible(kAcctMissingKeyField, false);

    // A new date only updates the period and the month box; the grid is filled again by Fetch.
    connect(ui->dteAccYear, &QDateEdit::dateChanged, this, [this] { DecodeAcctPeriod(); });
    connect(ui->btnFetchAccTnx, &QPushButton::clicked, this, &TfrmAcct::btnFetchAccTnxClick);
    connect(ui->btnAcctExport, &QPushButton::clicked, this, &TfrmAcct::btnAcctExportClick);
    connect(ui->btnSearchAcctSales, &QPushButton::clicked, this, &TfrmAcct::btnSearchAcctSalesClick);
    connect(ui->btnAcctClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::TfrmAcct is complete, because the unique_ptr has to delete it.
TfrmAcct::~TfrmAcct() = default;

void TfrmAcct::FormShow()
{
    {
        // Without the blocker a changed date would run DecodeAcctPeriod at once, and an unchanged
        // one would not signal at all; the explicit call below covers both cases exactly once.
        const QSignalBlocker quiet(ui->dteAccYear);
        ui->dteAccYear->setDate(DeskToday());
    }
    ui->radExcelFormat->setChecked(true);
    ui->cboAcctInvType->setCurrentIndex(0);
    DecodeAcctPeriod();
    fetch();
    ShowAcctExportFolder();
}

// 15 March 2024 gives month_ 3, year_ 2024 and "3" in the box, without a leading zero; the export
// file name takes the month from that box.
void TfrmAcct::DecodeAcctPeriod()
{
    month_ = ui->dteAccYear->date().month();
    year_ = ui->dteAccYear->date().year();
    ui->edtAcctMonth->setText(QString::number(month_));
}

void TfrmAcct::ShowAcctExportFolder()
{
    // Read again at each showing, so that the box and the warning icon follow the current folder
    // parameter.
    ReadSystemParameters();
    ui->edtExcelPath->setText(CurParmExcelPath);
    ui->imgAcct->setVisible(CurParmExcelPath.trimmed().isEmpty());
}

bool TfrmAcct::CheckAcctExportFolder()
{
    if (ui->cboAcctInvType->currentText().isEmpty())
        ui->cboAcctInvType->setCurrentIndex(0);
    // A path of blanks counts as none. Whether the folder can be written to shows only when the
    // file is written.
    if (!ui->edtExcelPath->text().trimmed().isEmpty())
        return true;
    MessageDlg(QStringLiteral("Please use the Parameter Configuration option and define\rthe export file folder."), mtError, mbOK);
    ui->edtExcelPath->setFocus();
    return false;
}

void TfrmAcct::fetch()
{
    TWaitCursor wait;
    const QString type = ui->cboAcctInvType->currentText();
    const TAcctKind kind = type == kSundry ? TAcctKind::Sundry : TAcctKind::Debtor;
    // Any other type text empties the grid, so the Debtor default chosen above is never used for
    // it.
    if (type != kDebtor && type != kSundry) {
        ui->grdAcctSales->SetDataSource(nullptr);
        return;
    }
    FetchAcctSales(kind, month_, year_, ui->grdAcctSales);
    CalcAcctSalesFooter(ui->grdAcctSales);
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
    const QString folder = ui->edtExcelPath->text().trimmed();
    const bool excel = ui->radExcelFormat->isChecked();
    const QString fileName = AcctExportFileName(ui->edtAcctMonth->text(), excel, Clock());
    // The folder need not end with a separator: the file goes into it, never beside it.
    const QString path = QDir(folder).filePath(fileName);
    const TSheet sheet = AcctExportSheet(*ui->grdAcctSales);
    QString error;
    bool written = false;
    {
        // The inner block ends the wait cursor before a message box opens.
        TWaitCursor wait;
        written = excel ? WriteWorkbook(sheet, path, &error) : WriteCsv(sheet, path, &error);
    }
    if (!written) {
        MessageDlg(ExportNotWrittenText(error), mtError, mbOK);
        return;
    }
    const QString created = QStringLiteral("The file: ") + fileName + QStringLiteral(" has been created in folder ") + folder;
    // Lines with an empty code do not undo the export: the file stands, and the message becomes a
    // warning with their number.
    const int withoutKey = AcctLinesWithoutKey(*ui->grdAcctSales);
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
    ShowGridFind(ui->grdAcctSales, this);
}
