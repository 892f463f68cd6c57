/*
 * Starts the updater: builds its window and data module, then runs the event loop.
 */
#include "Application.h"
#include "TolvaneUpdater14.h"
#include "UpDatMod14.h"

int main(int argc, char** argv)
{
    TQnApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tolvane Updater"));

    CreateUpdaterForms();
    frmTolvaneUpd->show();
    const int rc = app.exec();
    // Widgets have to go before the application object does.
    delete frmTolvaneUpd;
    return rc;
}
