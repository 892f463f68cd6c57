/*
 * Opens the one shared reservation form either for a new entry or for the selected reservation.
 * ResvFormMode and the title are set before ShowModal, which shows the form in that mode.
 */
#include "ReservationActions.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "NewReservation.h"

void NewReservationClick()
{
    if (!frmNewReservation)
        return;
    frmNewReservation->setWindowTitle(QStringLiteral("New Reservation"));
    ResvFormMode = QStringLiteral("New");
    ShowModal(frmNewReservation);
}

void ChangeReservationClick()
{
    if (!frmNewReservation)
        return;
    if (SelectedResvNo.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("No record was selected."));
        return;
    }
    frmNewReservation->setWindowTitle(QStringLiteral("Change Reservation"));
    ResvFormMode = QStringLiteral("Change");
    ShowModal(frmNewReservation);
}
