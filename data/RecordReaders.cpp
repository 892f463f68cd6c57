/*
 * Fetches the parameter row and copies the booking provider and the point-of-sale switch from it
 * into shared globals. ReadBookingProviderParams relies on FetchParams having put the statement on
 * ParamQuery, then reads the first row and closes the dataset.
 */
#include "RecordReaders.h"

#include "ProcedurePattern.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "StatusLine.h"

void FetchParams()
{
    RunFetch(QnDataMod->ParamQuery,
             QStringLiteral("SELECT ParamTaxIn, ParamLauncherPath, ParmFree, ParmImageLogoName, ParmDefResvType, ParmDefResvSource, "
                            "ParmDefResvSeason, ParmDefResvServiceId, ParmDefGuestNation, ParmDefGuestType, ParmDefGuestSalu, "
                            "ParmDefRoomRateId, ParmDefTaxId, ParmDefTaxPerc, ParmLetheadInd, ParamColorOrgName, ParamColorBoxLine, "
                            "ParamColorBoxShade, ParamColorBoxText, ParamColorRoomName, ParamColorRoomDesc, ParamExcelPath, "
                            "ParmUseFreePos, ParmExcelExportFolder FROM QN_PARAMS WHERE Params = :PParams"),
             {{"PParams", QStringLiteral("Params")}}, QStringLiteral("Fetch Param  Problem. Details: "));
}

void ReadBookingProviderParams()
{
    FetchParams();
    TADOQuery& q = QnDataMod->ParamQuery;
    q.Open();
    // Without a row both globals keep their earlier values and only the dialog appears. With one,
    // the texts are trimmed, so a field holding just blanks counts as empty.
    if (q.RecordCount() > 0) {
        BookingProviderName = q.FieldByName(QStringLiteral("ParmFree")).AsString().trimmed();
        UsePosInterface = q.FieldByName(QStringLiteral("ParmUseFreePos")).AsString().trimmed();
        ShowStatusPanel(1, QStringLiteral(" [Booking Provider: ") + BookingProviderName + QStringLiteral("]"));
    } else {
        MessageDlg(QStringLiteral("There is no parameter defined\rUse the Parms Function to define it"), mtError, mbOK);
    }
    // Both branches end here, so ParamQuery is closed whether or not a row was found.
    q.Close();
}
