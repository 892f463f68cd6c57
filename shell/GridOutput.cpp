/*
 * Sends the main window's grid to a print preview, a find dialog or an .xlsx workbook.
 * ConnectGridOutput ties the window's actions to three entry points, which take no argument and
 * reach the window through the global frmMainForm. They look the controls up by object name on
 * each call, so no pointers are kept here. The title of a print and the file name of an export
 * both start from CurrentView and the current search option.
 */
#include "GridOutput.h"

#include "Application.h"
#include "DataGrid.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "GridReport.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "Quendles.h"
#include "TLGlobal.h"
#include "Workbook.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {
// The main window's controls by their names: its Ui object is its own.
template <class T>
T* mainControl(const QObject* form, const char* name)
{
    // The name and T must both match a control of the form: findChild gives null otherwise, and
    // the callers use the result directly.
    return form->findChild<T*>(QLatin1String(name));
}
} // namespace

void prtMainGridClick()
{
    TfrmMainForm* form = frmMainForm;
    // isVisibleTo asks about the grid's own state relative to the form, so a minimized window
    // still prints, while a grid hidden by HideGridView does not.
    if (!form || !mainControl<TDataGrid>(form, "grdMainGrid")->isVisibleTo(form))
        return;
    QStringList titles{CurrentView + QStringLiteral(" Report: "), mainControl<QComboBox>(form, "cboSearchOptions")->currentText() + QStringLiteral(" - ")};
    // The combo's value comes before the typed one; an empty one adds no title, so a search with
    // one value gives three titles, not four.
    for (const QString& value : {mainControl<QLineEdit>(form, "edtCboSearchVal")->text(), mainControl<QLineEdit>(form, "edtSearchValue")->text()})
        if (!value.isEmpty())
            titles << value;
    PrintGrid(*mainControl<TDataGrid>(form, "grdMainGrid"), titles, form, QStringLiteral("prdMainGrid"));
}

void SearchMainGrid()
{
    TfrmMainForm* form = frmMainForm;
    if (!form || !mainControl<TDataGrid>(form, "grdMainGrid")->isVisibleTo(form))
        return;
    ShowGridFind(mainControl<TDataGrid>(form, "grdMainGrid"), form, QStringLiteral("Search the grid display"),
                 QStringLiteral("Could not find text"), QStringLiteral("Text to &find"));
}

QString MainGridExportFileName(const QDate& date, const QTime& time)
{
    // Both calls leave their parts in global texts that are joined below, so they must run first.
    // 5 March 2024 at 09:07:04 gives "532024" and "09074".
    MakeMonthYearTextFor(date);
    MakeTimeTextFor(time);
    const QString datePart = DateDayText + DateMonthText + DateYearText;
    const QString timePart = TimeHourText + TimeMinuteText + TimeSecondText;
    const QString option = frmMainForm ? mainControl<QComboBox>(frmMainForm, "cboSearchOptions")->currentText() : QString();
    // An option such as "Town/City" must not turn the name into a path.
    return SafeFileName(CurrentView + '_' + option + '_' + datePart + '_' + timePart + QStringLiteral(".xlsx"));
}

void ExportMainGridToExcel()
{
    TfrmMainForm* form = frmMainForm;
    if (!form)
        return;
    // Read before the test below, so the folder is judged by the parameters as they are now.
    ReadSystemParameters();
    if (CurParmExcelExportFolder.isEmpty()) {
        MessageDlg(QStringLiteral("The folder to create the Excel file is not defined.\rPlease define it in the Parameter "
                                  "Configuration,\rin order to use this feature."),
                   mtInformation, mbOK);
        return;
    }
    const QString fileName = MainGridExportFileName(DeskToday(), DeskNow().time());
    const QString folder = CurParmExcelExportFolder;
    TWaitCursor wait;
    QString error;
    if (WriteWorkbook(GridSheet(*mainControl<TDataGrid>(form, "grdMainGrid")), QDir(folder).filePath(fileName), &error))
        MessageDlg(QStringLiteral("The file: ") + fileName + QStringLiteral(" has been created in folder ") + folder,
                   mtInformation, mbOK);
    else
        MessageDlg(ExportNotWrittenText(error), mtError, mbOK);
}

void ConnectGridOutput(TfrmMainForm* form)
{
    // Three actions share one handler; the form is the context object, so the connections end with
    // it.
    for (QAction* print : {mainControl<QAction>(form, "mnuAdvFilePrint"), mainControl<QAction>(form, "ToolBarPrintAdv"), mainControl<QAction>(form, "prtMainGrid")})
        QObject::connect(print, &QAction::triggered, form, [] { prtMainGridClick(); });
    QObject::connect(mainControl<QAction>(form, "toolbarExportToExcel"), &QAction::triggered, form, [] { ExportMainGridToExcel(); });
    QObject::connect(mainControl<QAction>(form, "ToolbarSearchGrid"), &QAction::triggered, form, [] { SearchMainGrid(); });
}
