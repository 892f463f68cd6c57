#include "FreePos.h"

#include "BillForms.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DbError.h"
#include "MessageService.h"
#include "GlobalText.h"
#include "PosPage.h"
#include "PosPosting.h"
#include "QuendlesDataMod.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmFreePos> frmFreePos("frmFreePos");

using namespace BillForms;

TfrmFreePos::TfrmFreePos(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmFreePos"));
    setWindowTitle(QStringLiteral("freePOS Transaction Interface"));
    auto* search = new QGroupBox(QStringLiteral("Search for Transactions"), this);
    dteFPDate = new QCalendarWidget(search);
    dteFPDate->setObjectName(QStringLiteral("dteFPDate"));
    auto* today = new QLabel(search);
    today->setObjectName(QStringLiteral("lblFPToday"));
    btnFreePosShowNew = Button(search, "btnFreePosShowNew", QStringLiteral("Show NEW"));
    btnFreePosShowNew->setToolTip(QStringLiteral("Show NEW items only"));
    btnRefreshFreeePos = Button(search, "btnRefreshFreeePos", QStringLiteral("Refresh"));
    btnRefreshFreeePos->setToolTip(QStringLiteral("Resfresh display "));
    auto* sl = new QVBoxLayout(search);
    sl->addWidget(dteFPDate);
    sl->addWidget(today);
    sl->addWidget(btnFreePosShowNew);
    sl->addWidget(btnRefreshFreeePos);
    sl->addStretch();

    grdFreePos = new TDataGrid(this);
    grdFreePos->setObjectName(QStringLiteral("grdFreePos"));
    grdFreePos->setToolTip(QStringLiteral("Double clicik to select"));
    SetupFreePosGrid(grdFreePos, QStringLiteral("FreeposRef #"), true);

    btnCloseFreePos = Button(this, "btnCloseFreePos", QStringLiteral("&Close"));
    auto* top = new QHBoxLayout;
    top->addWidget(search);
    top->addWidget(grdFreePos, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnCloseFreePos);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(1240, 700);
    NoDefaultButtons(this);

    connect(dteFPDate, &QCalendarWidget::clicked, this, &TfrmFreePos::dteFPDateSelectDate);
    connect(dteFPDate, &QCalendarWidget::activated, this, &TfrmFreePos::dteFPDateSelectDate);
    connect(btnFreePosShowNew, &QPushButton::clicked, this, &TfrmFreePos::btnFreePosShowNewClick);
    connect(btnRefreshFreeePos, &QPushButton::clicked, this, &TfrmFreePos::btnRefreshFreeePosClick);
    connect(btnCloseFreePos, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &TQnForm::Shown, this, [today] {
        today->setText(QStringLiteral("Today: ") + QDate::currentDate().toString(QLocale().dateFormat(QLocale::ShortFormat)));
    });
}

void TfrmFreePos::FormShow()
{
    dteFPDate->setSelectedDate(QDate::currentDate());
    btnFreePosShowNewClick();
}

void TfrmFreePos::dteFPDateSelectDate()
{
    ListFreePosByDate(dteFPDate->selectedDate());
    grdFreePos->RecalcFooters();
}

void TfrmFreePos::btnFreePosShowNewClick()
{
    PosLineStatusFilter = QStringLiteral("NEW");
    ListFreePosByStatus();
    grdFreePos->RecalcFooters();
}

void TfrmFreePos::btnRefreshFreeePosClick()
{
    // The last list again, day or waiting rows.
    TCustomADODataSet& list = QnDataMod->ADOFreePosDataSet;
    if (list.SQL().isEmpty())
        return;
    try {
        list.Close();
        list.Open();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Fetching FreePOS lines failed - retry. Details: ") + e.Message, mtError, mbOK);
    }
}
