/*
 * Shows the audit trail in a grid and prints shift reports, two halves that share one form but no
 * data. In the audit half a listing closes the shared dataset, lays out the columns and loads the
 * rows; a right click stores the row's id in SelectedAuditId, which Delete then works on. In the
 * report half a double click in the tree picks the report and decides whether hours apply. Print
 * validates the selection, stores the shift window in globals and only then calls
 * PrintShiftReport.
 */
#include "TxnAudit.h"
#include "ui_TxnAudit.h"

#include "AuditTrail.h"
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
#include "DeskClock.h"

#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

TFormSlot<TfrmTxnAudit> frmTxnAudit("frmTxnAudit");

namespace {

const QString kAuditIdField = QStringLiteral("AudId");

// The hours of a shift, "00:00" to "24:00"; picked from the list, the edit showing "00" while the
// report needs no time.
void fillHours(QComboBox* c, int hour)
{
    // Read-only stops typing, while setEditText can still change the text shown. lineEdit() exists
    // only on an editable combo box, so the form must define both boxes as editable.
    c->lineEdit()->setReadOnly(true);
    // The 25 entries make the index equal to the hour: index 9 is "09:00" and index 24 is "24:00".
    for (int h = 0; h <= 24; ++h)
        c->addItem(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    c->setCurrentIndex(hour);
}

} // namespace

TfrmTxnAudit::TfrmTxnAudit(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmTxnAudit>())
{
    ui->setupUi(this);
    for (QDateEdit* d : {ui->dteAudFromDate, ui->dteAudToDate, ui->dteShiftStartDate, ui->dteShiftEndDate})
        d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    ui->grdAudit->SetFloatFormat(QStringLiteral("%.2n"));
    auto* popAudit = new QMenu(this);
    popAudit->setObjectName(QStringLiteral("popAudit"));
    popAudit->addAction(ui->popDelete);
    popAudit->addAction(ui->popPrint);
    ui->grdAudit->SetPopupMenu(popAudit);
    layOutGrid();
    // FormShow finds this root as top-level item 0. The text of each child is the report name
    // itself, which the double click compares with the same constants.
    auto* root = new QTreeWidgetItem(ui->trvAuditReports, {QStringLiteral("Shift Reports")});
    for (const QString* report : {&ShiftCashSummary, &ShiftPaymentReversals, &ShiftReversedCharges, &ShiftGuestsInHouse,
                                  &ShiftDetailCharges, &ShiftReservationForecast})
        new QTreeWidgetItem(root, {*report});
    // The first window is the whole day, 00:00 to 24:00. The hours are set only here, so a later
    // showing keeps the ones picked last.
    fillHours(ui->cboStartTime, 0);
    fillHours(ui->cboEndTime, 24);

    connect(ui->btnSearch, &QPushButton::clicked, this, &TfrmTxnAudit::btnSearchClick);
    connect(ui->btnRefresh, &QPushButton::clicked, this, &TfrmTxnAudit::btnRefreshClick);
    connect(ui->btnFind, &QPushButton::clicked, this, &TfrmTxnAudit::btnFindClick);
    // Both close buttons hide the form, so it keeps its state until FormShow resets the dates, the
    // report and the message.
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(ui->grdAudit, &TDataGrid::CellRightClicked, this, &TfrmTxnAudit::grdAuditRightClickCell);
    connect(ui->popDelete, &QAction::triggered, this, &TfrmTxnAudit::popDeleteClick);
    connect(ui->popPrint, &QAction::triggered, this, &TfrmTxnAudit::popPrintClick);
    connect(ui->trvAuditReports, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { trvAuditReportsDblClick(item); });
    connect(ui->btnPrint, &QPushButton::clicked, this, &TfrmTxnAudit::btnPrintClick);
    connect(ui->btnShiftClose, &QPushButton::clicked, this, &QDialog::hide);
}

TfrmTxnAudit::~TfrmTxnAudit()
{
    // The slot is cleared only when it holds this very form; destroying another instance leaves it
    // alone.
    if (frmTxnAudit == this)
        frmTxnAudit = nullptr; // the main window's menu item must not reach a deleted form
}

// Runs before each load by listToday and btnSearchClick. The id column has to stay in the list
// although it is hidden, since the right click reads the id through it.
void TfrmTxnAudit::layOutGrid()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    ui->grdAudit->SetColumns({{QStringLiteral("AudTxnDateTime"), QStringLiteral("DateTime"), left, 160},
                              {QStringLiteral("AudShiftUserIdFK"), QStringLiteral("User"), left, 45},
                              {QStringLiteral("AudShiftUserName"), QStringLiteral("Name"), left},
                              {QStringLiteral("AudTxnDesc"), QStringLiteral("Action"), left, 250},
                              {QStringLiteral("AudRoomNo"), QStringLiteral("Room #"), left, 85},
                              {QStringLiteral("AudDocNo"), QStringLiteral("Doc. #"), left, 75},
                              {QStringLiteral("AudGuestName"), QStringLiteral("Guest Name"), left},
                              {QStringLiteral("AudAmount"), QStringLiteral("Amount"), Qt::AlignRight | Qt::AlignVCenter, 0, 2},
                              {QStringLiteral("AudLogonId"), QStringLiteral("Logon Id."), left},
                              {kAuditIdField, QStringLiteral("Audit Txn Guid"), left}});
    // Looked up by field name, so columns can be added or moved without hiding the wrong one.
    ui->grdAudit->SetColumnVisible(ui->grdAudit->ColumnOfField(kAuditIdField), false);
}

void TfrmTxnAudit::FormShow()
{
    QTreeWidgetItem* root = ui->trvAuditReports->topLevelItem(0);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    // Opens the hours again after a report that had fixed them, in step with the report name
    // cleared below.
    setTimesFixed(false);
    ui->edtShiftReport->clear();
    ui->lblMsg->clear();
    ui->dteShiftStartDate->setDate(DeskToday());
    ui->dteShiftEndDate->setDate(DeskToday());
    ui->trvAuditReports->expandAll();
    ui->dteAudFromDate->setDate(DeskToday());
    ui->dteAudToDate->setDate(DeskToday());
    // Closed before the columns are laid out and the new rows loaded, the same order as in the
    // search.
    QnDataMod->ADOAuditDataSet.Close();
    listToday();
}

// Today as both ends makes a range of one day.
void TfrmTxnAudit::listToday()
{
    layOutGrid();
    LoadAuditRows(ui->grdAudit, DeskToday(), DeskToday(),
                  QStringLiteral("Fetching Audit Transactions failed - retry. Details: "));
}

void TfrmTxnAudit::btnSearchClick()
{
    const QDate from = ui->dteAudFromDate->date();
    const QDate to = ui->dteAudToDate->date();
    // Equal dates pass and list a single day. The test comes before the globals and the dataset
    // are touched, so a refused search changes nothing.
    if (from > to) {
        MessageBox(this, MsgFromDateAfterToDate, QStringLiteral("From date is incorrect"), MB_ICONERROR | MB_OK);
        return; // the rows shown stay
    }
    AuditDateFrom = from;
    AuditDateTo = to;
    QnDataMod->ADOAuditDataSet.Close();
    layOutGrid();
    LoadAuditRows(ui->grdAudit, from, to, QStringLiteral("Fetching Audit Transactions by Date Range failed - retry. Details: "));
}

void TfrmTxnAudit::btnRefreshClick()
{
    ReloadAuditRows();
}

void TfrmTxnAudit::btnFindClick()
{
    ShowGridFind(ui->grdAudit, this);
}

// Row 0 and column 0 do not count as a record. A right click there empties the id, so that Delete
// cannot act on a row chosen earlier.
void TfrmTxnAudit::grdAuditRightClickCell(int column, int row)
{
    SelectedAuditId = (row > 0 && column > 0) ? ui->grdAudit->FieldValue(kAuditIdField, row).toString().trimmed() : QString();
}

void TfrmTxnAudit::popDeleteClick()
{
    // SelectedAuditId is empty when the last right click missed the records, and Delete then only
    // tells the user how to select one.
    if (SelectedAuditId.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No selection was made...Right click on grid."), mtInformation, mbOK);
        return;
    }
    // The audit trail is the supervisor's record: a row goes only when asked twice.
    if (MessageDlg(QStringLiteral("Are you sure you want to delete this audit transaction?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // The routine takes no argument; the row is named by SelectedAuditId. The reload after it
    // brings the grid in line with the table.
    DeleteAuditRecord();
    btnRefreshClick();
}

void TfrmTxnAudit::popPrintClick()
{
    const QString title = QStringLiteral("Audit Trail Report - ") + QLocale().toString(DeskNow(), QLocale::ShortFormat);
    PrintGrid(*ui->grdAudit, {title, QStringLiteral(" "), QStringLiteral(" ")}, this, QStringLiteral("prdAuditGrid"));
}

// Locks or opens both hour boxes. Only the edit text changes, never the index: with "08:00"
// picked, fixing shows "00" while the index stays 8, and opening the box again brings "08:00" back
// from that index.
void TfrmTxnAudit::setTimesFixed(bool fixed)
{
    for (QComboBox* c : {ui->cboStartTime, ui->cboEndTime}) {
        c->setEnabled(!fixed);
        QPalette colours = c->palette();
        // Opening takes the form's own base colour, since the box's palette may still hold the
        // fixed one.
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
    // Undoes what the report chosen before had set, so the branches below need only handle the
    // reports that differ. The cash summary and the detail charges match neither branch and keep
    // their hours open.
    setTimesFixed(false);
    ui->lblMsg->clear();
    ShiftReportName = item->text(0);
    ui->edtShiftReport->setText(ShiftReportName);
    // The two reversal reports run over whole days: the hours are fixed, but the dates still count
    // and no message says otherwise.
    if (ShiftReportName == ShiftPaymentReversals || ShiftReportName == ShiftReversedCharges) {
        setTimesFixed(true);
    } else if (ShiftReportName == ShiftGuestsInHouse || ShiftReportName == ShiftReservationForecast) {
        setTimesFixed(true);
        ui->lblMsg->setText(QStringLiteral("A Start and End date is not required."));
    }
}

bool TfrmTxnAudit::ValidateShiftReport()
{
    // False until every check has passed, so an early return leaves no old approval behind.
    ShiftReportValid = false;
    // An editable combo box returns its edit text as currentText, so for fixed hours the check
    // receives "00" twice.
    const TShiftCheck check = FirstFailedShiftCheck(ui->edtShiftReport->text(), ui->dteShiftStartDate->date(), ui->dteShiftEndDate->date(),
                                                    ui->cboStartTime->currentText(), ui->cboEndTime->currentText());
    if (check.Focus != TShiftCheck::None) {
        MessageDlg(check.Message, mtError, mbOK);
        // A failure that is neither the report nor the start date puts the focus on the start
        // hour. The casts give the three different widget types one common type.
        QWidget* focus = check.Focus == TShiftCheck::Report ? static_cast<QWidget*>(ui->edtShiftReport)
                         : check.Focus == TShiftCheck::StartDate ? static_cast<QWidget*>(ui->dteShiftStartDate)
                                                                 : static_cast<QWidget*>(ui->cboStartTime);
        focus->setFocus();
        return false;
    }
    ShiftReportValid = true;
    return true;
}

void TfrmTxnAudit::btnPrintClick()
{
    // Reset before the check, so a refused print does not keep the flag of an earlier one.
    ShiftOverMidnight = false;
    if (!ValidateShiftReport())
        return;
    const QDate start = ui->dteShiftStartDate->date();
    const QDate end = ui->dteShiftEndDate->date();
    // Exactly one day apart counts: 3 May to 4 May sets the flag, while 3 May to 3 May (0 days)
    // and 3 May to 5 May (2 days) do not.
    ShiftOverMidnight = start.daysTo(end) == 1;
    ShiftStartDate = start;
    ShiftEndDate = end;
    // A report of whole days (its hours fixed at "00") is headed with the whole day, as a Cash
    // Summary of the whole day is.
    const bool wholeDays = !ui->cboStartTime->isEnabled();
    // The box shows "00" when fixed, so its text is no use as an hour; the first and last list
    // entries give "00:00" and "24:00" instead. With open hours the text itself is taken, such as
    // "08:00".
    ShiftStartTime = wholeDays ? ui->cboStartTime->itemText(0) : ui->cboStartTime->currentText().trimmed();
    ShiftEndTime = wholeDays ? ui->cboEndTime->itemText(ui->cboEndTime->count() - 1) : ui->cboEndTime->currentText().trimmed();
    // Only the parent is passed. The report name, dates, hours and midnight flag travel in the
    // globals, so they must all be set by now.
    PrintShiftReport(this);
}
