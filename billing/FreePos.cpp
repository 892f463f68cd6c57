/*
 * Lists point-of-sale rows in a grid, either for the day picked in the calendar or by the status
 * NEW. Both lists end up in one shared dataset, which Refresh runs again.
 */
#include "FreePos.h"
#include "ui_FreePos.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "MessageService.h"
#include "GlobalText.h"
#include "PosPage.h"
#include "PosPosting.h"
#include "QuendlesDataMod.h"
#include "DeskClock.h"
#include "DocumentText.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

TFormSlot<TfrmFreePos> frmFreePos("frmFreePos");

TfrmFreePos::TfrmFreePos(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmFreePos>())
{
    ui->setupUi(this);
    SetupFreePosGrid(ui->grdFreePos, QStringLiteral("FreeposRef #"), true);

    // A mouse click sends clicked, while Enter or a double click sends activated, so a day can
    // also be chosen from the keyboard.
    connect(ui->dteFPDate, &QCalendarWidget::clicked, this, &TfrmFreePos::dteFPDateSelectDate);
    connect(ui->dteFPDate, &QCalendarWidget::activated, this, &TfrmFreePos::dteFPDateSelectDate);
    connect(ui->btnFreePosShowNew, &QPushButton::clicked, this, &TfrmFreePos::btnFreePosShowNewClick);
    connect(ui->btnRefreshFreeePos, &QPushButton::clicked, this, &TfrmFreePos::btnRefreshFreeePosClick);
    connect(ui->btnCloseFreePos, &QPushButton::clicked, this, &QDialog::reject);
    // Set at each showing, not once in the constructor, so a form reused on a later day shows the
    // right date.
    connect(this, &TQnForm::Shown, this, [this] {
        ui->lblFPToday->setText(QStringLiteral("Today: ") + ShortDateText(DeskToday()));
    });
}

TfrmFreePos::~TfrmFreePos() = default;

void TfrmFreePos::FormShow()
{
    // Selecting a date in code sends neither signal, so only the NEW list is loaded.
    ui->dteFPDate->setSelectedDate(DeskToday());
    btnFreePosShowNewClick();
}

void TfrmFreePos::dteFPDateSelectDate()
{
    ListFreePosByDate(ui->dteFPDate->selectedDate());
    ui->grdFreePos->RecalcFooters();
}

void TfrmFreePos::btnFreePosShowNewClick()
{
    // The listing takes no argument, so the filter has to be set first.
    PosLineStatusFilter = QStringLiteral("NEW");
    ListFreePosByStatus();
    ui->grdFreePos->RecalcFooters();
}

void TfrmFreePos::btnRefreshFreeePosClick()
{
    // The last list again, day or waiting rows.
    TCustomADODataSet& list = QnDataMod->ADOFreePosDataSet;
    // No SQL means no list has run yet.
    if (list.SQL().isEmpty())
        return;
    try {
        list.Close();
        list.Open();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Fetching FreePOS lines failed - retry. Details: ") + e.Message, mtError, mbOK);
    }
}
