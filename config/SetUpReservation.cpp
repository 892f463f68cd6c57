/*
 * Shows reservation sources, types and seasons as three lists on the pages of a tab widget. The
 * constructor describes each list to AddTab and then connects the close button and the page
 * change. FormShow returns to the first page with signals held back, sets the focus and shows the
 * tabs, so reopening the form starts from the same place. A page change by the user empties the
 * status line.
 */
#include "SetUpReservation.h"

#include <QSignalBlocker>

#include "ui_SetUpReservation.h"

#include "CodeLists.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "SeUpResSource.h"
#include "SetUpResSeasons.h"
#include "SetUpResType.h"
#include "StatusLine.h"

TFormSlot<TfrmSetupReservation> frmSetupReservation("frmSetupReservation");

namespace {
// Shared by the three lists as the caption for a delete without a selection.
const QString kNothingToDelete = QStringLiteral("Nothing Selected ");
}

TfrmSetupReservation::TfrmSetupReservation(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupReservation)
{
    ui->setupUi(this);
    TQnDataMod& dm = *QnDataMod;
    // ResSourceMode, ResSourceSelDesc and ResSourceInUse are passed by address, so these entries
    // point at the live variables rather than at values copied during construction.
    AddTab({.Grid = ui->grdSetupResSource,
            .BtnNew = ui->btnResSourceAdd,
            .BtnChange = ui->btnResSourceChange,
            .BtnDelete = ui->btnResSourceDelete,
            .PopupName = QStringLiteral("popResSource"),
            .DataSet = &dm.ADODataSetResSource,
            .Source = &dm.ResDataSource,
            .Columns = {{QStringLiteral("ResSourceDesc"), QStringLiteral("Reservation Source"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupResSource.get(); },
            .Mode = &ResSourceMode,
            .SelDesc = &ResSourceSelDesc,
            .InUse = &ResSourceInUse,
            .CheckInUse = CheckResSourceInUse,
            .Delete = DeleteResSource,
            .NoChangeText = MsgNoResSourceSelected,
            .NoDeleteText = MsgNoResSourceToDelete,
            .NoDeleteCaption = kNothingToDelete,
            .InUseText = MsgResSourceInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Source"),
            .ConfirmPrefix = MsgConfirmDeleteResSource});
    AddTab({.Grid = ui->grdSetUpResType,
            .BtnNew = ui->btnResTypeAdd,
            .BtnChange = ui->btnResTypeChange,
            .BtnDelete = ui->btnResTypeDelete,
            .PopupName = QStringLiteral("popResType"),
            .DataSet = &dm.ADOResTypeDataSet,
            .Source = &dm.ResTypeDataSource,
            .Columns = {{QStringLiteral("ResTypeDesc"), QStringLiteral("Reservation Type"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupResType.get(); },
            .Mode = &ResTypeMode,
            .SelDesc = &ResTypeSelDesc,
            .InUse = &ResTypeInUse,
            .CheckInUse = CheckResTypeInUse,
            .Delete = DeleteResType,
            .NoChangeText = MsgNoResTypeSelected,
            .NoDeleteText = MsgNoResTypeToDelete,
            .NoDeleteCaption = kNothingToDelete,
            .InUseText = MsgResTypeInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Type"),
            .ConfirmPrefix = MsgConfirmDeleteResType});
    // Mode names the same ResSeasonMode as the season dialog's Configure call, which is how the
    // dialog learns whether an entry is new or changed.
    AddTab({.Grid = ui->grdSetupSeasons,
            .BtnNew = ui->btnResSeasonAdd,
            .BtnChange = ui->btnResSeasonChange,
            .BtnDelete = ui->btnResSeasonDelete,
            .PopupName = QStringLiteral("popResSeason"),
            .DataSet = &dm.ADOResSeasonDataSet,
            .Source = &dm.ResSeasonDataSource,
            .Columns = {{QStringLiteral("ResSeasonDesc"), QStringLiteral("Reservation Season"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupResSeasons.get(); },
            .Mode = &ResSeasonMode,
            .SelDesc = &ResSeasonSelDesc,
            .InUse = &ResSeasonInUse,
            .CheckInUse = CheckResSeasonInUse,
            .Delete = DeleteResSeason,
            .NoChangeText = MsgNoResSeasonSelected,
            .NoDeleteText = MsgNoResSeasonToDelete,
            .NoDeleteCaption = kNothingToDelete,
            .InUseText = MsgResSeasonInUse,
            .InUseCaption = QStringLiteral("Cannot Delete Season"),
            .ConfirmPrefix = MsgConfirmDeleteResSeason});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupReservation::btnCloseClick);
    // The signal carries the new page index, which the slot does not take; Qt drops the extra
    // argument. Connecting after setupUi keeps page changes made while the widgets are built away
    // from the status line.
    connect(ui->pgSetUpReservation, &QTabWidget::currentChanged, this, &TfrmSetupReservation::pgSetUpReservationChange);
}

TfrmSetupReservation::~TfrmSetupReservation()
{
}

void TfrmSetupReservation::FormShow()
{
    {
        // Going back to the first page is not the user's page change: the status line stays.
        const QSignalBlocker quiet(ui->pgSetUpReservation);
        // With another page open this would emit currentChanged and run pgSetUpReservationChange;
        // the blocker's scope ends right after, so later clicks on a page do reach it.
        ui->pgSetUpReservation->setCurrentIndex(0);
    }
    // Set after the page switch, because hiding the old page can move the focus.
    ui->btnResSourceAdd->setFocus();
    ShowTabs(true);
}

void TfrmSetupReservation::btnCloseClick()
{
    close();
}

void TfrmSetupReservation::pgSetUpReservationChange()
{
    ShowStatusSimple(QString());
}
