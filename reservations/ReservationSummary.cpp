/*
 * Lists the reservations of the guest in SelectedGuestNo and offers a printout of the list and a
 * detail window. FormShow reloads everything at each showing, so SelectedGuestNo has to be set
 * beforehand. The grid and the guest's name and address come from the same data set.
 */
#include "ReservationSummary.h"

#include "ui_ReservationSummary.h"

#include "CreateQuendle.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "Guests.h"
#include "ModalService.h"
#include "QuendlesDataMod.h"

#include <QMenu>
#include <QShowEvent>

TFormSlot<TfrmResSummary> frmResSummary("frmResSummary");

TfrmResSummary::TfrmResSummary(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmResSummary)
{
    ui->setupUi(this);
    // The menu is a child of the form and is deleted with it.
    popResSummary = new QMenu(this);
    Print1 = popResSummary->addAction(QStringLiteral("Print"), this, &TfrmResSummary::Print1Click);
    Print1->setObjectName(QStringLiteral("Print1"));
    ui->grdResSummary->SetPopupMenu(popResSummary);
    connect(ui->btnView, &QPushButton::clicked, this, &TfrmResSummary::btnViewClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmResSummary::btnCloseClick);
}

TfrmResSummary::~TfrmResSummary()
{
}

void TfrmResSummary::FormShow()
{
    // This empties every line edit, the guest number included, so it has to run before the number
    // is filled in; a failed or empty load then shows no earlier guest's details.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    ui->lblResvSumRecCount->clear();
    ui->edtGuestNumber->setText(SelectedGuestNo);
    if (!LoadReservationSummaryGrid())
        return;
    TCustomADODataSet& q = QnDataMod->ADOResSummaryDataSet;
    ui->lblResvSumRecCount->setText(QString::number(q.RecordCount()) + QStringLiteral("  Reservation(s) found"));
    if (q.RecordCount() == 0)
        return;
    // The guest's details are taken from the first row of the reservations.
    q.First();
    ui->edtStreet->setText(q.FieldByName("GuestAdd1").AsString().trimmed());
    ui->edtTown->setText(q.FieldByName("GuestCity").AsString().trimmed());
    ui->edtName->setText(q.FieldByName("GuestSurname").AsString().trimmed());
}

void TfrmResSummary::btnViewClick()
{
    frmCreateQuendle->setWindowTitle(QStringLiteral("View Quendle"));
    ShowModal(frmCreateQuendle);
}

void TfrmResSummary::Print1Click()
{
    PrintGrid(*ui->grdResSummary, {QStringLiteral("Reservation Summary")}, this, QStringLiteral("prdResSummary"));
}
