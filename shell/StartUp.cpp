#include "StartUp.h"

#include "Application.h"
#include "CreateQuendle.h"
#include "QuendleHistory.h"
#include "QuendleQuickSearch.h"
#include "ReservationSummary.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "Quendles.h"
#include "QuendlesSplashScreen.h"
#include "SeqNumbers.h"
#include "ModalService.h"
#include "EmergencyDesk.h"
#include "Letters.h"
#include "Parms.h"
#include "PayAlloc.h"
#include "QnUpdateStats.h"
#include "NewReservation.h"
#include "BookExtraInfo.h"
#include "BookSummary.h"
#include "QuendleRoomAlloc.h"
#include "PayMethod.h"
#include "BillAddItems.h"
#include "BillRemoveItems.h"
#include "CreateBill.h"
#include "FreePos.h"
#include "SplitBill.h"
#include "SplitPayMeth.h"
#include "EnterPayment.h"
#include "FinalizeResvBill.h"
#include "SundryBill.h"
#include "SundryPayment.h"
#include "Quote.h"
#include "QuoteStatus.h"
#include "ClosedQuotes.h"
#include "GuestLetter.h"
#include "Online.h"
#include "ResConfirmEmail.h"
#include "SetupOrg.h"
#include "TravAg.h"
#include "TravAgDetails.h"
#include "UserDetails.h"
#include "Users.h"
#include "CurrDetails.h"
#include "SetUpCurrency.h"
#include "SetUpRooms.h"
#include "CalcOrv.h"
#include "CustomLetText.h"
#include "QNRoomOverview.h"
#include "SetupRoomDetails.h"
#include "SetupRoomRates.h"
#include "SetupServiceDetails.h"
#include "SetupServices.h"
#include "SetupTaxRateDetails.h"
#include "SetupTaxRates.h"
#include "SeUpResSource.h"
#include "SetUpGuestNation.h"
#include "SetUpGuestTitle.h"
#include "SetUpGuestType.h"
#include "SetUpPayment.h"
#include "SetUpQuendles.h"
#include "SetUpResSeasons.h"
#include "SetUpResType.h"
#include "SetUpReservation.h"
#include "SetUpRoomType.h"
#include "SetUpServiceIDDetails.h"
#include "SetupCardTypes.h"
#include "SeupPaymentMethod.h"
#include "SingleInstance.h"
#include "TLSecurityManager.h"
#include "FormPolicy.h"
#include "ReferenceList.h"
#include "Diarix.h"
#include "ToDoList.h"
#include "Availability.h"
#include "TxnAudit.h"
#include "TLAcct.h"

#include <QThread>

int SplashMilliseconds()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TOLVANE_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 3000;
}

bool CreateProgramForms()
{
    QnDataMod = new TQnDataMod(qApp);
    RunGuarded([] { QnDataMod->DataModuleCreate(); });
    if (ApplicationTerminated())
        return false; // the database was refused and said so: no window, no login
    frmMainForm = new TfrmMainForm;
    // The remaining forms, in the program's fixed order (forms still to come take their place later).
    QWidget* owner = frmMainForm;
    frmDiarix = new TfrmDiarix(owner);
    frmDiarixNotes = new TfrmDiarixNotes(owner);
    frmUsers = new TfrmUsers(owner);
    frmUserDetails = new TfrmUserDetails(owner);
    frmParms = new TfrmParms(owner);
    frmCreateQuendle = new TfrmCreateQuendle(owner);
    frmLetters = new TfrmLetters(owner);
    frmTravAg = new TfrmTravAg(owner);
    frmAgentDetails = new TfrmAgentDetails(owner);
    frmSetupServices = new TfrmSetupServices(owner);
    frmQuote = new TfrmQuote(owner);
    frmQuoteStatus = new TfrmQuoteStatus(owner);
    frmSetUpCurrency = new TfrmSetUpCurrency(owner);
    frmCurrDetails = new TfrmCurrDetails(owner);
    frmClosedQuotes = new TfrmClosedQuotes(owner);
    frmQnUpdateStats = new TfrmQnUpdateStats(owner);
    frmNewReservation = new TfrmNewReservation(owner);
    frmQuendleQuickSearch = new TfrmQuendleQuickSearch(owner);
    frmGuestHistory = new TfrmGuestHistory(owner);
    frmResSummary = new TfrmResSummary(owner);
    frmPaymentMethod = new TfrmPaymentMethod(owner);
    frmCreateBill = new TfrmCreateBill(owner);
    frmBillAddItems = new TfrmBillAddItems(owner);
    frmBillRemoveItems = new TfrmBillRemoveItems(owner);
    frmResvFinalizeBill = new TfrmResvFinalizeBill(owner);
    frmEnterPayment = new TfrmEnterPayment(owner);
    frmPayAlloc = new TfrmPayAlloc(owner);
    frmSundryGuest = new TfrmSundryGuest(owner);
    frmSundryBill = new TfrmSundryBill(owner);
    frmFinalizeBill = new TfrmFinalizeBill(owner);
    frmSundryPayment = new TfrmSundryPayment(owner);
    frmFreePos = new TfrmFreePos(owner);
    frmSplitBill = new TfrmSplitBill(owner);
    frmSplitPayMeth = new TfrmSplitPayMeth(owner);
    OpenReservationInvoice = OpenInvoiceFromReservation;
    frmCustomText = new TfrmCustomText(owner);
    frmRoomOverview = new TfrmRoomOverview(owner);
    frmQuendleRoomAlloc = new TfrmQuendleRoomAlloc(owner);
    frmBookSummary = new TfrmBookSummary(owner);
    frmRoomAllocHelp = new TfrmRoomAllocHelp(owner);
    frmBookExtraInfo = new TfrmBookExtraInfo(owner);
    frmResConfirmEmail = new TfrmResConfirmEmail(owner);
    frmOnline = new TfrmOnline(owner);
    frmGuestLetter = new TfrmGuestLetter(owner);
    frmSetupQuendles = new TfrmSetupQuendles(owner);
    frmSetupResSeasons = new TfrmSetupResSeasons(owner);
    frmSetupCardTypes = new TfrmSetupCardTypes(owner);
    frmSetupGuestNation = new TfrmSetupGuestNation(owner);
    frmSetupTaxRates = new TfrmSetupTaxRates(owner);
    frmSetupGuestType = new TfrmSetupGuestType(owner);
    frmSetupGuestTitle = new TfrmSetupGuestTitle(owner);
    frmSetupResType = new TfrmSetupResType(owner);
    frmSetupPayment = new TfrmSetupPayment(owner);
    frmSetupRoomRates = new TfrmSetupRoomRates(owner);
    frmSetupRoomDetails = new TfrmSetupRoomDetails(owner);
    frmSetupReservation = new TfrmSetupReservation(owner);
    frmSetupResSource = new TfrmSetupResSource(owner);
    frmSetupPaymentMethod = new TfrmSetupPaymentMethod(owner);
    frmSetupRooms = new TfrmSetupRooms(owner);
    frmSetupServiceDetails = new TfrmSetupServiceDetails(owner);
    frmSetupTaxRateDetails = new TfrmSetupTaxRateDetails(owner);
    frmSequenceNumber = new TfrmSequenceNumber(owner);
    frmSetupOrg = new TfrmSetupOrg(owner);
    frmEmergencyDesk = new TfrmEmergencyDesk(owner);
    frmSetUpRoomType = new TfrmSetUpRoomType(owner);
    frmServiceIDDetails = new TfrmServiceIDDetails(owner);
    frmTLSecurityManager = new TfrmTLSecurityManager(owner);
    frmCalc = new TfrmCalc(owner);
    frmToDo = new TfrmToDo(owner);
    frmAboutQuendles = new TfrmAboutQuendles(owner);
    frmAvailability = new TfrmAvailability(owner);
    frmTxnAudit = new TfrmTxnAudit(owner);
    frmAcct = new TfrmAcct(owner);

    ExplorerFormEntries() = {
        {NavSetupReservation, [] { frmSetupReservation->show(); }},
        {NavSetupGuests, [] { frmSetupQuendles->show(); }},
        {NavSetupPayments, [] { ShowModal(frmSetupPayment); }},
        {NavSetupOrganisation, [] { ShowModal(frmSetupOrg); }},
        {NavEmergencyDesk, [] { frmEmergencyDesk->show(); }},
        {NavLetters, [] { frmLetters->show(); }},
        {NavParams, [] { ShowModal(frmParms); }},
        {NavSetupAgencies, [] { frmTravAg->show(); }},
        {NavSetupRooms, [] { frmSetupRooms->show(); }},
        {NavSetupServices, [] { frmSetupServices->show(); }},
        {NavSetupTaxRates, [] { frmSetupTaxRates->show(); }},
        {NavSetupCurrency, [] { ShowModal(frmSetUpCurrency); }},
        {NavCreateSundryBill, [] { OpenNewSundryBill(); }},
    };
    AttachFormPolicies(frmMainForm);
    return !ApplicationTerminated();
}

void AttachFormPolicies(QWidget* owner)
{
    // Every form carries the policy named after it, applied whenever it is shown. The main window
    // applies its own after the login; a TQnForm attaches its own when first shown.
    if (!owner || !QnDataMod)
        return;
    for (QWidget* form : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!form->isWindow() || !form->objectName().startsWith(QLatin1String("frm")) || qobject_cast<TQnForm*>(form))
            continue;
        AttachFormPolicy(form, &QnDataMod->uilSecurityManager);
    }
}

int RunQuendles(int argc, char** argv)
{
    TQnApplication app(argc, argv);
    TSingleInstance instance(QCoreApplication::applicationFilePath());
    if (instance.IsPreviousInstanceRunning(1))
        return 0;

    frmSplashScreen = new TfrmSplashScreen;
    frmSplashScreen->show();
    frmSplashScreen->repaint();
    app.processEvents();
    QThread::msleep(SplashMilliseconds());
    app.setApplicationName(QStringLiteral("Orvell Tolvane"));
    AssignGlobalTexts();

    const bool carryOn = CreateProgramForms();
    instance.SetWindow(frmMainForm);
    frmSplashScreen->close();
    delete frmSplashScreen;
    frmSplashScreen = nullptr;
    if (!carryOn) {
        delete frmMainForm;
        return 1;
    }
    frmMainForm->showMaximized();
    const int rc = app.exec();
    delete frmMainForm;
    return rc;
}
