#include "GridOutput.h"

#include "Application.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "GridReport.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "Quendles.h"
#include "TLGlobal.h"
#include "Workbook.h"
#include "ui_MainForm.h"

#include <QDir>

void prtMainGridClick()
{
    TfrmMainForm* form = frmMainForm;
    if (!form || !form->ui->grdMainGrid->isVisibleTo(form))
        return;
    QStringList titles{CurrentView + QStringLiteral(" Report: "), form->ui->cboSearchOptions->currentText() + QStringLiteral(" - ")};
    for (const QString& value : {form->ui->edtCboSearchVal->text(), form->ui->edtSearchValue->text()})
        if (!value.isEmpty())
            titles << value;
    PrintGrid(*form->ui->grdMainGrid, titles, form, QStringLiteral("prdMainGrid"));
}

void SearchMainGrid()
{
    TfrmMainForm* form = frmMainForm;
    if (!form || !form->ui->grdMainGrid->isVisibleTo(form))
        return;
    ShowGridFind(form->ui->grdMainGrid, form, QStringLiteral("Search the grid display"), QStringLiteral("Could not find text"),
                 QStringLiteral("Text to &find"));
}

QString MainGridExportFileName(const QDate& date, const QTime& time)
{
    MakeMonthYearTextFor(date);
    MakeTimeTextFor(time);
    const QString datePart = DateDayText + DateMonthText + DateYearText;
    const QString timePart = TimeHourText + TimeMinuteText + TimeSecondText;
    const QString option = frmMainForm ? frmMainForm->ui->cboSearchOptions->currentText() : QString();
    // An option such as "Town/City" must not turn the name into a path.
    return SafeFileName(CurrentView + '_' + option + '_' + datePart + '_' + timePart + QStringLiteral(".xlsx"));
}

void ExportMainGridToExcel()
{
    TfrmMainForm* form = frmMainForm;
    if (!form)
        return;
    ReadSystemParameters();
    if (CurParmExcelExportFolder.isEmpty()) {
        MessageDlg(QStringLiteral("The folder to create the Excel file is not defined.\rPlease define it in the Parameter "
                                  "Configuration,\rin order to use this feature."),
                   mtInformation, mbOK);
        return;
    }
    const QString fileName = MainGridExportFileName(QDate::currentDate(), QTime::currentTime());
    const QString folder = CurParmExcelExportFolder;
    TWaitCursor wait;
    QString error;
    if (WriteWorkbook(GridSheet(*form->ui->grdMainGrid), QDir(folder).filePath(fileName), &error))
        MessageDlg(QStringLiteral("The file: ") + fileName + QStringLiteral(" has been created in folder ") + folder,
                   mtInformation, mbOK);
    else
        MessageDlg(QStringLiteral("Some errors occurred - Check the following: \r1. The file that you are writing to exists.\r"
                                  "2. The folder where the file must reside is not defined. Please define it.\r")
                       + error,
                   mtError, mbOK);
}

void ConnectGridOutput(TfrmMainForm* form)
{
    for (QAction* print : {form->ui->mnuAdvFilePrint, form->ui->ToolBarPrintAdv, form->ui->prtMainGrid})
        QObject::connect(print, &QAction::triggered, form, [] { prtMainGridClick(); });
    QObject::connect(form->ui->toolbarExportToExcel, &QAction::triggered, form, [] { ExportMainGridToExcel(); });
    QObject::connect(form->ui->ToolbarSearchGrid, &QAction::triggered, form, [] { SearchMainGrid(); });
}
