/*
 * Opens the guest form to create or change a guest and runs the guarded delete, the last two on
 * the guest in SelectedGuestNo. Both of those stop with a message when that number is empty.
 */
#include "GuestActions.h"

#include "CreateQuendle.h"
#include "GlobalText.h"
#include "Guests.h"
#include "MessageService.h"
#include "ModalService.h"

namespace {

void showGuestForm(const QString& caption, const QString& mode)
{
    // The caller marker holds only for the modal call; caption and mode must be set before
    // ShowModal.
    GuestFormCallerMain = QStringLiteral("QUENDLES");
    frmCreateQuendle->setWindowTitle(caption);
    GuestFormMode = mode;
    ShowModal(frmCreateQuendle);
    GuestFormCallerMain.clear();
}

} // namespace

void NewGuestClick()
{
    showGuestForm(QStringLiteral("Create Quendle"), QStringLiteral("New"));
}

void ChangeGuestDetailsClick()
{
    if (SelectedGuestNo.isEmpty()) {
        MessageDlg(QStringLiteral("No record was selected."), mtInformation, mbOK);
        GuestFormCallerMain.clear();
        return;
    }
    showGuestForm(QStringLiteral("Change Quendle"), QStringLiteral("Change"));
}

bool RemoveGuestClick()
{
    if (SelectedGuestNo.isEmpty()) {
        MessageBox(nullptr, QStringLiteral("No guest was selected for deletion."), QStringLiteral("No guest seleceted"),
                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The check answers through GuestInUse, so it has to run before the test or an old answer
    // would decide.
    CheckGuestInUse();
    if (GuestInUse) {
        MessageBox(nullptr, QStringLiteral("Guest No.: ") + SelectedGuestNo + QStringLiteral(" \r") + MsgGuestInUse,
                   QStringLiteral("Cannot delete guest"), MB_OK | MB_ICONERROR);
        return false;
    }
    if (MessageDlg(MsgConfirmDeleteGuest, mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    DeleteGuest();
    return true;
}
