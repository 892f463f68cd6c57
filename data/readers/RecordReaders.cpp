/*
 * Fetches the single parameter row and decides whether a reader's fetch found its record. With a
 * row present, RecordFound returns true and leaves the query open for copying; without one it
 * closes the query and shows one message. The keyed overload looks for a blank key first and
 * otherwise passes on to the plain one.
 */
#include "RecordReaders.h"

#include "ProcedurePattern.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"

bool FetchParams()
{
    return RunFetch(QnDataMod->ParamQuery,
                    QStringLiteral("SELECT ParamTaxIn, ParamLauncherPath, ParmFree, ParmImageLogoName, ParmDefResvType, ParmDefResvSource, "
                                   "ParmDefResvSeason, ParmDefResvServiceId, ParmDefGuestNation, ParmDefGuestType, ParmDefGuestSalu, "
                                   "ParmDefRoomRateId, ParmDefTaxId, ParmDefTaxPerc, ParmLetheadInd, ParamColorOrgName, ParamColorBoxLine, "
                                   "ParamColorBoxShade, ParamColorBoxText, ParamColorRoomName, ParamColorRoomDesc, ParamExcelPath, "
                                   "ParmUseFreePos, ParmExcelExportFolder FROM QN_PARAMS WHERE Params = :PParams"),
                    {{"PParams", QStringLiteral("Params")}}, QStringLiteral("Fetch Param  Problem. Details: "));
}

bool RecordFound(TCustomADODataSet& query, const QString& what)
{
    if (query.RecordCount() > 0)
        return true;
    query.Close();
    MessageDlg(what.trimmed() + QStringLiteral(" was not found: it may have been deleted at another desk."), mtWarning, mbOK);
    return false;
}

bool RecordFound(TCustomADODataSet& query, const QString& what, std::initializer_list<TChosenKey> keys)
{
    if (query.RecordCount() > 0)
        return true;
    // Keys matter only once no row has come back. The first blank one in list order is named, so a
    // filled room key followed by a blank guest key reports the guest.
    for (const TChosenKey& k : keys)
        if (k.Key.trimmed().isEmpty()) {
            query.Close();
            MessageDlg(QStringLiteral("No %1 was selected.").arg(k.Noun), mtInformation, mbOK);
            return false;
        }
    return RecordFound(query, what);
}
