/*
 * Runs the updater's window: a click looks for the version tag in the database and, after a Yes,
 * applies the update when the tag is absent or undoes it when it is present. The connection, the
 * queries and the update itself belong to UpDatMod, and the window shows their status text as the
 * registered sink. CreateUpdaterForms has to run before the window is used.
 */
#include "TolvaneUpdater14.h"
#include "ui_TolvaneUpd.h"

#include "Application.h"
#include "MessageService.h"
#include "UpDatMod14.h"
#include "Update14.h"

#include <QCoreApplication>

TfrmTolvaneUpd* frmTolvaneUpd = nullptr;

TfrmTolvaneUpd::TfrmTolvaneUpd(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmTolvaneUpd)
{
    ui->setupUi(this);
    connect(ui->BtnUpdate, &QPushButton::clicked, this, &TfrmTolvaneUpd::BtnUpdateClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmTolvaneUpd::btnCloseClick);
    SetStatusSink(this);
}

// Cleared only while it still points here, so a sink registered later is left in place.
TfrmTolvaneUpd::~TfrmTolvaneUpd()
{
    if (CurrentStatusSink() == this)
        SetStatusSink(nullptr);
}

void TfrmTolvaneUpd::SetPanelText(int /*panel*/, const QString& text)
{
    SetSimpleText(text); // one panel only
}

void TfrmTolvaneUpd::SetSimpleText(const QString& text)
{
    // The text is kept as given for StatusText; the bar shows it with line breaks turned into
    // blanks.
    status_ = text;
    ui->stStatus->showMessage(DisplayText(text).replace('\n', ' '));
}

QString TfrmTolvaneUpd::StatusText() const
{
    return status_;
}

void TfrmTolvaneUpd::BtnUpdateClick()
{
    if (!UpDatMod)
        return;
    // Set before the fetch, which binds it as the parameter. The found tag is emptied so that an
    // earlier click's answer cannot stand in when no row comes back.
    UpdateVersionTag = kUpdateVersionTag14;
    FoundVersionTag.clear();
    if (!UpDatMod->FetchUpdateFlag())
        return;
    TADOQuery& q = UpDatMod->TLQuery;
    // The fetch left its statement and parameter in TLQuery but closed it, so it is opened again
    // here to read the row.
    q.Open();
    if (!q.Eof())
        FoundVersionTag = q.FieldByName(QStringLiteral("CurrTypeID")).AsString().trimmed();
    q.Close();

    const QString& tag = UpdateVersionTag;
    if (FoundVersionTag == tag) {
        if (MessageDlg(QStringLiteral("The database has ALREADY BEEN UPDATED to ") + tag + QStringLiteral(".\r")
                           + QStringLiteral("This action will UNDO ") + tag + QStringLiteral(" Updates. \r") + QStringLiteral(" \r")
                           + QStringLiteral("DATA LOSS WILL OCCUR AND CANNOT BE RECOVERED. \r") + QStringLiteral(" \r")
                           + QStringLiteral("Please make sure that you know what you are doing! \r")
                           + QStringLiteral("Do you want to continue?"),
                       mtWarning, mbYes | mbNo)
            == mrYes)
            UpDatMod->RemoveDatabaseUpdate();
    } else if (FoundVersionTag.isEmpty()) {
        if (MessageDlg(QStringLiteral("The database will be updated to ") + tag + QStringLiteral(".\r") + QStringLiteral(" \r")
                           + QStringLiteral("HAS Tolvane BEEN SHUTDOWN? \r") + QStringLiteral("HAS THE DATABASE BEEN BACKED UP?\r")
                           + QStringLiteral("IF THIS IS NOT THE CASE PLEASE DO SO NOW!\r") + QStringLiteral(" \r")
                           + QStringLiteral("Do you want to continue?"),
                       mtWarning, mbYes | mbNo)
            == mrYes)
            UpDatMod->ApplyDatabaseUpdate();
    }
    // A tag stored in another letter case is neither: nothing happens.
}

void TfrmTolvaneUpd::btnCloseClick()
{
    close();
}

void CreateUpdaterForms()
{
    // The form comes first because its constructor registers the status sink that DataModuleCreate
    // reports to. The data module belongs to qApp; the form has no parent, so main deletes it.
    frmTolvaneUpd = new TfrmTolvaneUpd;
    UpDatMod = new TUpDatMod(qApp);
    RunGuarded([] { UpDatMod->DataModuleCreate(); });
}
