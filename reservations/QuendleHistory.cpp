/*
 * Shows one guest's billed stays and prints them as a grid report. Each show empties the text
 * boxes and the two name globals before it loads, so a failed or empty load leaves nothing of an
 * earlier guest. Name and address come from the first row loaded, and the print title is built
 * from those same globals and the guest number box, so a full title needs a show that found rows.
 */
#include "QuendleHistory.h"

#include "ui_QuendleHistory.h"

#include "DataGrid.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "Guests.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"

#include <QMenu>
#include <QShowEvent>

TFormSlot<TfrmGuestHistory> frmGuestHistory("frmGuestHistory");
QString GuestHistoryFirstName;
QString GuestHistorySurname;

TfrmGuestHistory::TfrmGuestHistory(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmGuestHistory)
{
    ui->setupUi(this);
    popGuestHistory = new QMenu(this);
    PrintHistory = popGuestHistory->addAction(QStringLiteral("&Print History  "), this, &TfrmGuestHistory::PrintClick);
    PrintHistory->setObjectName(QStringLiteral("PrintHistory"));
    ui->grdGuestHistory->SetPopupMenu(popGuestHistory);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmGuestHistory::btnCloseClick);
}

TfrmGuestHistory::~TfrmGuestHistory()
{
}

void TfrmGuestHistory::FormShow()
{
    // Reaches every line edit on the form, so a box added later is cleared too.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    GuestHistoryFirstName.clear();
    GuestHistorySurname.clear();
    if (!LoadGuestHistoryFormGrid())
        return;
    TCustomADODataSet& q = QnDataMod->ADOQnHistoryDataSet;
    // Set before the test for no rows, so an empty history shows a total of 0.
    ui->edtResvTotal->setText(QString::number(q.RecordCount()));
    if (q.RecordCount() == 0) {
        MessageBox(this,
                   QStringLiteral("No history was found for ") + SelectedGuestNo + QStringLiteral(" \r")
                       + QStringLiteral("This may happen if there are no bills OR\r") + QStringLiteral("the guest had a split bill.\r")
                       + QStringLiteral(" \r") + QStringLiteral("Use the Payment Audit option to trace the main guest."),
                   QStringLiteral("No history found"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    q.First();
    const auto first = [&q](const char* column) { return q.FieldByName(QString::fromLatin1(column)).AsString().trimmed(); };
    ui->edtGuestNumber->setText(first("ResvGuestNoFK"));
    GuestHistoryFirstName = first("GuestFirstName");
    GuestHistorySurname = first("GuestSurname");
    ui->edtName->setText(GuestHistoryFirstName + ' ' + GuestHistorySurname);
    ui->edtStreet->setText(first("GuestAdd1"));
    ui->edtTown->setText(first("GuestCity"));
    // Reached only when there are rows; the empty case has returned above.
    ui->grdGuestHistory->RecalcFooters();
}

void TfrmGuestHistory::PrintClick()
{
    PrintGrid(*ui->grdGuestHistory,
              {QStringLiteral("Tolvane History ") + ui->edtGuestNumber->text() + ' ' + GuestHistoryFirstName + ' '
               + GuestHistorySurname},
              this, QStringLiteral("prdGuestHistory"));
}
