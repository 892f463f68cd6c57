/*
 * Shows the rows of a data module's data set in a two-column grid. The constructor fixes the
 * columns, FormShow attaches the source and reloads the rows, and the Close button closes both the
 * data set and the window.
 */
#include "QnUpdateStats.h"

#include "ui_QnUpdateStats.h"

#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"

#include <QShowEvent>

TFormSlot<TfrmQnUpdateStats> frmQnUpdateStats("frmQnUpdateStats");

TfrmQnUpdateStats::TfrmQnUpdateStats(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmQnUpdateStats)
{
    ui->setupUi(this);
    ui->grdUpdateStatus->SetColumns(
        {{QStringLiteral("CurrTypeId"), QStringLiteral("Database Version"), Qt::AlignLeft | Qt::AlignVCenter, 205},
         {QStringLiteral("CurrDateTime"), QStringLiteral("Date Updated"), Qt::AlignLeft | Qt::AlignVCenter, 200}});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmQnUpdateStats::btnCloseClick);
}

TfrmQnUpdateStats::~TfrmQnUpdateStats()
{
}

void TfrmQnUpdateStats::FormShow()
{
    ui->btnClose->setFocus();
    ui->grdUpdateStatus->SetDataSource(&QnDataMod->ADODBUpdatesDataSource);
    TADODataSet& ds = QnDataMod->ADODBUpdatesDataSet;
    EnsureConnected(ds); // a link that cannot be made leaves the rows shown
    // The set may still be open if the window went away without btnCloseClick; closing it first
    // makes Open run the query afresh.
    ds.Close();
    ds.Open();
}

void TfrmQnUpdateStats::btnCloseClick()
{
    QnDataMod->ADODBUpdatesDataSet.Close();
    close();
}
