/*
 * Takes the program from process start to exit code: instance check, splash, data module, main
 * window, event loop, then teardown. RunQuendles sets that order and calls CreateProgramForms,
 * which registers a deferred slot for each remaining form and fills the explorer's table of
 * openers. Those slots share the main window as owner, so it has to exist before they are
 * deferred. Forms that are not a TQnForm get their security policy from the deferral callback when
 * made late, or from the sweep in AttachFormPolicies when they already exist.
 */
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
#include "AboutQuendles.h"
#include "AllocPayment.h"
#include "ToDoList.h"
#include "Availability.h"
#include "TxnAudit.h"
#include "TLAcct.h"
#include "FirstListWarmUp.h"

#include <QThread>

// An unset or non-numeric variable leaves ok false and a negative one fails the range test, so
// both give 3000. A value of 0 is accepted and means no wait; 250 waits a quarter of a second.
int SplashMilliseconds()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TOLVANE_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 3000;
}

namespace {

// Made the first time the program reaches for it, owned by the main window; a program whose main
// window is gone makes none.
template <class T>
void deferForm(TFormSlot<T>& form, QWidget* owner)
{
    form.DeferOwnedBy(owner, [](T* made) {
        // A late form misses the sweep at the end of CreateProgramForms, so its policy is attached
        // here. Without a data module there is no security manager to point at and the form gets
        // none.
        if (!qobject_cast<TQnForm*>(made) && QnDataMod)
            AttachFormPolicy(made, &QnDataMod->uilSecurityManager);
    });
}

// An explorer entry's form, shown beside the main window or modally; either gives the form back.
template <class T>
std::function<QWidget*()> shownForm(TFormSlot<T>& form)
{
    // The slot is captured by reference and looked up only when the entry is chosen, so building
    // the table makes no form. The slot must outlive the returned function; the slots passed below
    // are globals.
    return [&form]() -> QWidget* {
        form->show();
        return form;
    };
}

template <class T>
std::function<QWidget*()> modalForm(TFormSlot<T>& form)
{
    // The caller gets the form only after ShowModal has returned, whereas shownForm hands it back
    // straight after show().
    return [&form]() -> QWidget* {
        ShowModal(form);
        return form;
    };
}

} // namespace

bool CreateProgramForms()
{
    // Comes before the main window because the login runs while that window is created. It takes
    // qApp, so the application object must exist by now.
    QnDataMod = new TQnDataMod(qApp);
    // The global pointer is set before DataModuleCreate runs, so code reached from there can
    // already use it. Failure is read from ApplicationTerminated, not from a return value.
    RunGuarded([] { QnDataMod->DataModuleCreate(); });
    if (ApplicationTerminated())
        return false; // the database was refused and said so: no window, no login
    // A refused login does not leave the function at this point: the slots and the explorer table
    // are still set up, and the closing ApplicationTerminated test turns the refusal into false.
    frmMainForm = new TfrmMainForm;
    // The remaining forms, in the program's fixed order: each is made when first reached, so the
    // start-up pays for the main window alone.
    QWidget* owner = frmMainForm;
    deferForm(frmDiarix, owner);
    deferForm(frmDiarixNotes, owner);
    deferForm(frmUsers, owner);
    deferForm(frmUserDetails, owner);
    deferForm(frmParms, owner);
    deferForm(frmCreateQuendle, owner);
    deferForm(frmLetters, owner);
    deferForm(frmTravAg, owner);
    deferForm(frmAgentDetails, owner);
    deferForm(frmSetupServices, owner);
    deferForm(frmQuote, owner);
    deferForm(frmQuoteStatus, owner);
    deferForm(frmSetUpCurrency, owner);
    deferForm(frmCurrDetails, owner);
    deferForm(frmClosedQuotes, owner);
    deferForm(frmQnUpdateStats, owner);
    deferForm(frmNewReservation, owner);
    deferForm(frmQuendleQuickSearch, owner);
    deferForm(frmGuestHistory, owner);
    deferForm(frmResSummary, owner);
    deferForm(frmPaymentMethod, owner);
    deferForm(frmCreateBill, owner);
    deferForm(frmBillAddItems, owner);
    deferForm(frmBillRemoveItems, owner);
    deferForm(frmResvFinalizeBill, owner);
    deferForm(frmEnterPayment, owner);
    deferForm(frmPayAlloc, owner);
    deferForm(frmAllocPayment, owner);
    deferForm(frmSundryGuest, owner);
    deferForm(frmSundryBill, owner);
    deferForm(frmFinalizeBill, owner);
    deferForm(frmSundryPayment, owner);
    deferForm(frmFreePos, owner);
    deferForm(frmSplitBill, owner);
    deferForm(frmSplitPayMeth, owner);
    // A function variable, set here so that it is in place before the event loop starts.
    OpenReservationInvoice = OpenInvoiceFromReservation;
    deferForm(frmCustomText, owner);
    deferForm(frmRoomOverview, owner);
    deferForm(frmQuendleRoomAlloc, owner);
    deferForm(frmBookSummary, owner);
    deferForm(frmRoomAllocHelp, owner);
    deferForm(frmBookExtraInfo, owner);
    deferForm(frmResConfirmEmail, owner);
    deferForm(frmOnline, owner);
    deferForm(frmGuestLetter, owner);
    deferForm(frmSetupQuendles, owner);
    deferForm(frmSetupResSeasons, owner);
    deferForm(frmSetupCardTypes, owner);
    deferForm(frmSetupGuestNation, owner);
    deferForm(frmSetupTaxRates, owner);
    deferForm(frmSetupGuestType, owner);
    deferForm(frmSetupGuestTitle, owner);
    deferForm(frmSetupResType, owner);
    deferForm(frmSetupPayment, owner);
    deferForm(frmSetupRoomRates, owner);
    deferForm(frmSetupRoomDetails, owner);
    deferForm(frmSetupReservation, owner);
    deferForm(frmSetupResSource, owner);
    deferForm(frmSetupPaymentMethod, owner);
    deferForm(frmSetupRooms, owner);
    deferForm(frmSetupServiceDetails, owner);
    deferForm(frmSetupTaxRateDetails, owner);
    deferForm(frmSequenceNumber, owner);
    deferForm(frmSetupOrg, owner);
    deferForm(frmEmergencyDesk, owner);
    deferForm(frmSetUpRoomType, owner);
    deferForm(frmServiceIDDetails, owner);
    deferForm(frmTLSecurityManager, owner);
    deferForm(frmCalc, owner);
    deferForm(frmToDo, owner);
    deferForm(frmAboutQuendles, owner);
    deferForm(frmAvailability, owner);
    deferForm(frmTxnAudit, owner);
    deferForm(frmAcct, owner);

    // Assigned as a whole, so earlier entries are replaced. Choosing NavLetters, for example, runs
    // the closure over frmLetters, which shows that form and returns it. The sundry bill entry
    // differs: OpenNewSundryBill runs first and the slot is then cast to the QWidget pointer the
    // table expects.
    ExplorerFormEntries() = {
        {NavSetupReservation, shownForm(frmSetupReservation)},
        {NavSetupGuests, shownForm(frmSetupQuendles)},
        {NavSetupPayments, modalForm(frmSetupPayment)},
        {NavSetupOrganisation, modalForm(frmSetupOrg)},
        {NavEmergencyDesk, shownForm(frmEmergencyDesk)},
        {NavLetters, shownForm(frmLetters)},
        {NavParams, modalForm(frmParms)},
        {NavSetupAgencies, shownForm(frmTravAg)},
        {NavSetupRooms, shownForm(frmSetupRooms)},
        {NavSetupServices, shownForm(frmSetupServices)},
        {NavSetupTaxRates, shownForm(frmSetupTaxRates)},
        {NavSetupCurrency, modalForm(frmSetUpCurrency)},
        {NavCreateSundryBill, [] { OpenNewSundryBill(); return static_cast<QWidget*>(frmSundryGuest); }},
    };
    // Reaches the forms that exist by now as children of the main window; slots still waiting are
    // covered by the callback in deferForm.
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
        // isWindow drops the panels and controls laid out inside the main window, and the prefix
        // drops windows without a form's name: frmParms passes, an empty object name does not.
        if (!form->isWindow() || !form->objectName().startsWith(QLatin1String("frm")) || qobject_cast<TQnForm*>(form))
            continue;
        AttachFormPolicy(form, &QnDataMod->uilSecurityManager);
    }
}

int RunQuendles(int argc, char** argv)
{
    // Comes first because widgets and qApp depend on it. Being a local, it outlives the windows,
    // which are deleted explicitly before each later return.
    TQnApplication app(argc, argv);
    TSingleInstance instance(QCoreApplication::applicationFilePath());
    // A second start ends with code 0 before the warm-up, the splash and the data module, so there
    // is nothing to undo.
    if (instance.IsPreviousInstanceRunning(1))
        return 0;
    // The clerk's first lists find their pages in the OS cache once the splash and the login are done.
    StartFirstListWarmUp();

    frmSplashScreen = new TfrmSplashScreen;
    frmSplashScreen->show();
    // No event loop runs yet and the sleep below blocks this thread, so the splash must be painted
    // and its events delivered first; otherwise it could stay blank for the whole wait.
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
    // This path never reaches the event loop, so it ends the warm-up itself. After a refused login
    // the main window exists and is deleted here; after a refused database CreateProgramForms
    // returned before making one.
    if (!carryOn) {
        EndFirstListWarmUp();
        delete frmMainForm;
        return 1;
    }
    frmMainForm->showMaximized();
    // Blocks until the program quits. The main window is deleted afterwards while app is still
    // alive, as widgets must not outlast the application object.
    const int rc = app.exec();
    EndFirstListWarmUp();
    delete frmMainForm;
    return rc;
}
