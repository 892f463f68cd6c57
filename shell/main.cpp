#include "Application.h"
#include "QuendlesDataMod.h"
#include "Quendles.h"
#include "GlobalText.h"
#include "SeqNumbers.h"

int main(int argc, char** argv)
{
    TQnApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tolvane"));

    AssignGlobalTexts();
    QnDataMod = new TQnDataMod(&app);
    RunGuarded([] { QnDataMod->DataModuleCreate(); });

    frmMainForm = new TfrmMainForm;
    frmSequenceNumber = new TfrmSequenceNumber(frmMainForm);
    frmMainForm->show();
    const int rc = app.exec();
    delete frmMainForm;
    return rc;
}
