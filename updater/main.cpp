#include "Application.h"
#include "ConnectDatabase.h"
#include "TolvaneUpdater14.h"
#include "UpDatMod14.h"

int main(int argc, char** argv)
{
    TQnApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tolvane Updater"));

    frmTolvaneUpd = new TfrmTolvaneUpd;
    UpDatMod = new TUpDatMod(&app);
    RunGuarded([] { UpDatMod->DataModuleCreate(); });
    frmTolvaneUpd->ShowStatus(ConnectionStatusText);
    frmTolvaneUpd->show();
    const int rc = app.exec();
    delete frmTolvaneUpd;
    return rc;
}
