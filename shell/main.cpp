#include "Application.h"
#include "QuendlesDataMod.h"
#include "Quendles.h"

int main(int argc, char** argv)
{
    TQnApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tolvane"));

    QnDataMod = new TQnDataMod(&app);
    RunGuarded([] { QnDataMod->DataModuleCreate(); });

    frmMainForm = new TfrmMainForm;
    frmMainForm->show();
    const int rc = app.exec();
    delete frmMainForm;
    return rc;
}
