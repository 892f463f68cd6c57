#include "TxnAudit.h"

#include "AuditTrail.h"
#include "BillForms.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "GridReport.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "ShiftReportPrint.h"
#include "ShiftReports.h"
#include "Canvas.h"

#include <QDateEdit>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormSlot<TfrmTxnAudit> frmTxnAudit("frmTxnAudit");

using namespace BillForms;

namespace {

enum TAuditColumn { colDateTime = 1, colUser, colName, colAction, colRoom, colDoc, colGuest, colAmount, colLogon, colAuditId };

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return d;
}

// The hours of a shift, "00:00" to "24:00"; picked from the list, the edit showing "00" while the
// report needs no time.
QComboBox* timeCombo(QWidget* parent, const char* name, int hour)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    for (int h = 0; h <= 24; ++h)
        c->addItem(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    c->setCurrentIndex(hour);
    return c;
}

} // namespace

TfrmTxnAudit::TfrmTxnAudit(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmTxnAudit"));
    setWindowTitle(QStringLiteral("Tolvane Shift Management"));
    pgTxnAudit = new QTabWidget(this);
    pgTxnAudit->setObjectName(QStringLiteral("pgTxnAudit"));

    auto* audit = new QWidget(pgTxnAudit);
    audit->setObjectName(QStringLiteral("tabTxnAudit"));
    dteAudFromDate = datePicker(audit, "dteAudFromDate");
    dteAudToDate = datePicker(audit, "dteAudToDate");
    btnSearch = Button(audit, "btnSearch", QStringLiteral("&Search"));
    btnRefresh = Button(audit, "btnRefresh", QStringLiteral("Refresh"));
    btnFind = Button(audit, "btnFind", QStringLiteral("&Find"));
    btnClose = Button(audit, "btnClose", QStringLiteral("&Close"));
    grdAudit = new TDataGrid(audit);
    grdAudit->setObjectName(QStringLiteral("grdAudit"));
    grdAudit->SetFloatFormat(QStringLiteral("%.2n"));
    popAudit = new QMenu(this);
    popAudit->setObjectName(QStringLiteral("popAudit"));
    popDelete = popAudit->addAction(QStringLiteral("&Delete"));
    popDelete->setObjectName(QStringLiteral("popDelete"));
    popPrint = popAudit->addAction(QStringLiteral("&Print"));
    popPrint->setObjectName(QStringLiteral("popPrint"));
    grdAudit->SetPopupMenu(popAudit);
    layOutGrid();

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("From:"), audit));
    filters->addWidget(dteAudFromDate);
    filters->addWidget(new QLabel(QStringLiteral("To:"), audit));
    filters->addWidget(dteAudToDate);
    filters->addWidget(btnSearch);
    filters->addWidget(btnRefresh);
    filters->addWidget(btnFind);
    filters->addStretch();
    filters->addWidget(btnClose);
    auto* auditLayout = new QVBoxLayout(audit);
    auditLayout->addLayout(filters);
    auditLayout->addWidget(grdAudit, 1);
    pgTxnAudit->addTab(audit, QStringLiteral("Transaction Audit"));

    auto* shift = new QWidget(pgTxnAudit);
    shift->setObjectName(QStringLiteral("tabShiftReports"));
    trvAuditReports = new QTreeWidget(shift);
    trvAuditReports->setObjectName(QStringLiteral("trvAuditReports"));
    trvAuditReports->setHeaderHidden(true);
    trvAuditReports->setToolTip(QStringLiteral("Double click to select"));
    trvAuditReports->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    auto* root = new QTreeWidgetItem(trvAuditReports, {QStringLiteral("Shift Reports")});
    for (const QString* report : {&ShiftCashSummary, &ShiftPaymentReversals, &ShiftReversedCharges, &ShiftGuestsInHouse,
                                  &ShiftDetailCharges, &ShiftReservationForecast})
        new QTreeWidgetItem(root, {*report});
    dteShiftStartDate = datePicker(shift, "dteShiftStartDate");
    dteShiftEndDate = datePicker(shift, "dteShiftEndDate");
    cboStartTime = timeCombo(shift, "cboStartTime", 0);
    cboEndTime = timeCombo(shift, "cboEndTime", 24);
    edtShiftReport = new QLineEdit(shift);
    edtShiftReport->setObjectName(QStringLiteral("edtShiftReport"));
    edtShiftReport->setReadOnly(true);
    lblMsg = Label(shift, "lblMsg");
    btnPrint = Button(shift, "btnPrint", QStringLiteral("&Print"));
    btnShiftClose = Button(shift, "btnShiftClose", QStringLiteral("&Close"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("* Shift Start Date:"), dteShiftStartDate);
    fields->addRow(QStringLiteral("* Shift End Date:"), dteShiftEndDate);
    fields->addRow(QStringLiteral("* Start Time:"), cboStartTime);
    fields->addRow(QStringLiteral("* End Time:"), cboEndTime);
    fields->addRow(QStringLiteral("* Selected Report:"), edtShiftReport);
    fields->addRow(QString(), lblMsg);
    auto* shiftButtons = new QHBoxLayout;
    shiftButtons->addStretch();
    shiftButtons->addWidget(btnPrint);
    shiftButtons->addWidget(btnShiftClose);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    right->addLayout(shiftButtons);
    auto* shiftLayout = new QHBoxLayout(shift);
    shiftLayout->addWidget(trvAuditReports, 1);
    shiftLayout->addLayout(right, 1);
    pgTxnAudit->addTab(shift, QStringLiteral("Shift Reports"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgTxnAudit);
    resize(1100, 640);
    NoDefaultButtons(this);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmTxnAudit::btnSearchClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmTxnAudit::btnRefreshClick);
    connect(btnFind, &QPushButton::clicked, this, &TfrmTxnAudit::btnFindClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(grdAudit, &TDataGrid::CellRightClicked, this, &TfrmTxnAudit::grdAuditRightClickCell);
    connect(popDelete, &QAction::triggered, this, &TfrmTxnAudit::popDeleteClick);
    connect(popPrint, &QAction::triggered, this, &TfrmTxnAudit::popPrintClick);
    connect(trvAuditReports, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { trvAuditReportsDblClick(item); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmTxnAudit::btnPrintClick);
    connect(btnShiftClose, &QPushButton::clicked, this, &QDialog::hide);
}

TfrmTxnAudit::~TfrmTxnAudit()
{
    if (frmTxnAudit == this)
        frmTxnAudit = nullptr; // the main window's menu item must not reach a deleted form
}

void TfrmTxnAudit::layOutGrid()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    grdAudit->SetColumns({{QStringLiteral("AudTxnDateTime"), QStringLiteral("DateTime"), left, 115},
                          {QStringLiteral("AudShiftUserIdFK"), QStringLiteral("User"), left, 45},
                          {QStringLiteral("AudShiftUserName"), QStringLiteral("Name"), left},
                          {QStringLiteral("AudTxnDesc"), QStringLiteral("Action"), left, 250},
                          {QStringLiteral("AudRoomNo"), QStringLiteral("Room #"), left, 85},
                          {QStringLiteral("AudDocNo"), QStringLiteral("Doc. #"), left, 75},
                          {QStringLiteral("AudGuestName"), QStringLiteral("Guest Name"), left},
                          {QStringLiteral("AudAmount"), QStringLiteral("Amount"), Qt::AlignRight | Qt::AlignVCenter, 0, 2},
                          {QStringLiteral("AudLogonId"), QStringLiteral("Logon Id."), left},
                          {QStringLiteral("AudId"), QStringLiteral("Audit Txn Guid"), left}});
    grdAudit->SetColumnVisible(colAuditId, false);
}

void TfrmTxnAudit::FormShow()
{
    QTreeWidgetItem* root = trvAuditReports->topLevelItem(0);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    setTimesFixed(false);
    edtShiftReport->clear();
    lblMsg->clear();
    dteShiftStartDate->setDate(QDate::currentDate());
    dteShiftEndDate->setDate(QDate::currentDate());
    trvAuditReports->expandAll();
    dteAudFromDate->setDate(QDate::currentDate());
    dteAudToDate->setDate(QDate::currentDate());
    QnDataMod->ADOAuditDataSet.Close();
    listToday();
}

void TfrmTxnAudit::listToday()
{
    layOutGrid();
    LoadAuditRows(grdAudit, QDate::currentDate(), QDate::currentDate(),
                  QStringLiteral("Fetching Audit Transactions failed - retry. Details: "));
}

void TfrmTxnAudit::btnSearchClick()
{
    const QDate from = dteAudFromDate->date();
    const QDate to = dteAudToDate->date();
    if (from > to) {
        MessageBox(this, MsgFromDateAfterToDate, QStringLiteral("From date is incorrect"), MB_ICONERROR | MB_OK);
        return; // the rows shown stay
    }
    AuditDateFrom = from;
    AuditDateTo = to;
    QnDataMod->ADOAuditDataSet.Close();
    layOutGrid();
    LoadAuditRows(grdAudit, from, to, QStringLiteral("Fetching Audit Transactions by Date Range failed - retry. Details: "));
}

void TfrmTxnAudit::btnRefreshClick()
{
    ReloadAuditRows();
}

void TfrmTxnAudit::btnFindClick()
{
    ShowGridFind(grdAudit, this);
}

void TfrmTxnAudit::grdAuditRightClickCell(int column, int row)
{
    SelectedAuditId = (row > 0 && column > 0) ? grdAudit->Value(colAuditId, row).toString().trimmed() : QString();
}

void TfrmTxnAudit::popDeleteClick()
{
    if (SelectedAuditId.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No selection was made...Right click on grid."), mtInformation, mbOK);
        return;
    }
    // The audit trail is the supervisor's record: a row goes only when asked twice.
    if (MessageDlg(QStringLiteral("Are you sure you want to delete this audit transaction?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    DeleteAuditRecord();
    btnRefreshClick();
}

void TfrmTxnAudit::popPrintClick()
{
    const QString title = QStringLiteral("Audit Trail Report - ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    PrintGrid(*grdAudit, {title, QStringLiteral(" "), QStringLiteral(" ")}, this, QStringLiteral("prdAuditGrid"));
}

void TfrmTxnAudit::setTimesFixed(bool fixed)
{
    for (QComboBox* c : {cboStartTime, cboEndTime}) {
        c->setEnabled(!fixed);
        QPalette colours = c->palette();
        colours.setColor(QPalette::Base, fixed ? BgrColor(16445929) : palette().color(QPalette::Base));
        c->setPalette(colours);
        // Fixed, the edit reads "00"; open again, it shows the hour picked last.
        c->setEditText(fixed ? QStringLiteral("00") : c->itemText(c->currentIndex()));
    }
}

void TfrmTxnAudit::trvAuditReportsDblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    setTimesFixed(false);
    lblMsg->clear();
    ShiftReportName = item->text(0);
    edtShiftReport->setText(ShiftReportName);
    if (ShiftReportName == ShiftPaymentReversals || ShiftReportName == ShiftReversedCharges) {
        setTimesFixed(true);
    } else if (ShiftReportName == ShiftGuestsInHouse || ShiftReportName == ShiftReservationForecast) {
        setTimesFixed(true);
        lblMsg->setText(QStringLiteral("A Start and End date is not required."));
    }
}

bool TfrmTxnAudit::ValidateShiftReport()
{
    ShiftReportValid = false;
    const TShiftCheck check = FirstFailedShiftCheck(edtShiftReport->text(), dteShiftStartDate->date(), dteShiftEndDate->date(),
                                                    cboStartTime->currentText(), cboEndTime->currentText());
    if (check.Focus != TShiftCheck::None) {
        MessageDlg(check.Message, mtError, mbOK);
        QWidget* focus = check.Focus == TShiftCheck::Report ? static_cast<QWidget*>(edtShiftReport)
                         : check.Focus == TShiftCheck::StartDate ? static_cast<QWidget*>(dteShiftStartDate)
                                                                 : static_cast<QWidget*>(cboStartTime);
        focus->setFocus();
        return false;
    }
    ShiftReportValid = true;
    return true;
}

void TfrmTxnAudit::btnPrintClick()
{
    ShiftOverMidnight = false;
    if (!ValidateShiftReport())
        return;
    const QDate start = dteShiftStartDate->date();
    const QDate end = dteShiftEndDate->date();
    ShiftOverMidnight = start.daysTo(end) == 1;
    ShiftStartDate = start;
    ShiftEndDate = end;
    // A report of whole days (its hours fixed at "00") is headed with the whole day, as a Cash
    // Summary of the whole day is.
    const bool wholeDays = !cboStartTime->isEnabled();
    ShiftStartTime = wholeDays ? cboStartTime->itemText(0) : cboStartTime->currentText().trimmed();
    ShiftEndTime = wholeDays ? cboEndTime->itemText(cboEndTime->count() - 1) : cboEndTime->currentText().trimmed();
    PrintShiftReport(this);
}
