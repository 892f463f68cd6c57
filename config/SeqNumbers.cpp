/*
 * Shows the rows of QN_SEQUENCE in a four-column grid. Each FormShow runs showCounters through
 * RunGuarded, which opens the connection if needed, attaches the grid and loads or refreshes the
 * data set. Closing only hides the window, so the data set stays open between showings.
 */
#include "SeqNumbers.h"
#include "ui_SequenceNumber.h"

#include "Application.h"
#include "QuendlesDataMod.h"

TFormSlot<TfrmSequenceNumber> frmSequenceNumber("frmSequenceNumber");

TfrmSequenceNumber::TfrmSequenceNumber(QWidget* parent) : TQnForm(parent), ui(new Ui::frmSequenceNumber)
{
    ui->setupUi(this);
    ui->grdNumberSequence->SetFixedColumnWidth(12);
    ui->grdNumberSequence->SetColumns({
        {QStringLiteral("SeqNoId"), QStringLiteral("Sequence Name"), Qt::AlignLeft | Qt::AlignVCenter, 100},
        {QStringLiteral("SeqLast"), QStringLiteral("Last Number"), Qt::AlignRight | Qt::AlignVCenter, 100},
        {QStringLiteral("SeqDate"), QStringLiteral("Date Issued"), Qt::AlignLeft | Qt::AlignVCenter, 160},
        {QStringLiteral("SeqMax"), QStringLiteral("Max. Number"), Qt::AlignRight | Qt::AlignVCenter, 111},
    });
    ui->grdNumberSequence->SetHeaderBold(true);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSequenceNumber::btnCloseClick);
}

TfrmSequenceNumber::~TfrmSequenceNumber()
{
}

void TfrmSequenceNumber::FormShow()
{
    RunGuarded([this] { showCounters(); });
}

void TfrmSequenceNumber::showCounters()
{
    TADOConnection& conn = QnDataMod->ADOConnection;
    if (!conn.Connected())
        conn.Open();
    // Keeps the link up even when no data set on it is open.
    conn.KeepConnection = true;
    ui->grdNumberSequence->SetDataSource(&QnDataMod->SeqNoDataSource);
    TADODataSet& ds = QnDataMod->ADOSeqNoDataSet;
    // The query is set only when none is present, so an existing command text is kept. Sorting by
    // UPPER ignores case: "bill" comes before "Order".
    if (ds.CommandText().isEmpty())
        ds.SetCommandText(QStringLiteral("select * from  QN_SEQUENCE order by UPPER(SeqNoID);"));
    // Every showing displays the current counters, read once.
    if (ds.Active())
        ds.Refresh();
    else
        ds.Open();
}

void TfrmSequenceNumber::btnCloseClick()
{
    // The data set is left active, so the next showing takes the Refresh branch in showCounters.
    hide();
}
