/*
 * Decides whether a reservation may be saved, without touching a widget. FirstFailedResvCheck
 * walks the rules in a fixed order and returns at the first one broken, so the user sees one
 * message at a time; an empty result means the save may go on. Two helpers build most failures:
 * one points at the control to correct, the other asks for the loaded status to be put back. The
 * general status test comes before the rules that compare particular statuses.
 */
#include "ResvRules.h"

#include "GlobalText.h"

namespace {

// The default suits combo boxes, which are dropped down; callers pass false for a button or an
// edit, which is only focused.
TResvCheckFailure box(const QString& caption, const QString& text, const QString& control, bool dropDown = true)
{
    TResvCheckFailure f;
    f.Show = TResvCheckShow::ErrorBox;
    f.Caption = caption;
    f.Text = text;
    f.Control = control;
    f.DropDown = dropDown;
    return f;
}

// Names no control: the remedy is StatusBack, which returns the status text to the loaded one.
TResvCheckFailure statusRefused(TResvCheckShow show, const QString& caption, const QString& text)
{
    TResvCheckFailure f;
    f.Show = show;
    f.Caption = caption;
    f.Text = text;
    f.StatusBack = true;
    return f;
}

} // namespace

// The comparison is exact, so an empty text, a stray space or another letter case is refused.
bool IsReservationStatus(const QString& status)
{
    for (const QString* word : {&StatusProvisional, &StatusCancelled, &StatusConfirmed, &StatusCheckedIn, &StatusCheckedOut})
        if (status == *word)
            return true;
    return false;
}

std::optional<TResvCheckFailure> FirstFailedResvCheck(const TResvCheckInput& in)
{
    // Show and DropDown keep their defaults here, giving an error dialog and a focused control.
    if (!in.ShiftUserFound) {
        TResvCheckFailure f;
        f.Text = QStringLiteral("Enter the correct User Id assigned to you.\r\rCheck with your administrator.");
        f.Control = QStringLiteral("edtResvUserId");
        return f;
    }
    if (!in.QuoteFound) {
        TResvCheckFailure f;
        f.Text = QStringLiteral("The Quote Id. is invalid. Please verify and retry.");
        f.Control = QStringLiteral("edtQuoteId");
        return f;
    }
    if (in.GuestNo.isEmpty())
        return box(QStringLiteral("Select/create a guest"), MsgGuestRequired, QStringLiteral("btnNewGuest"), false);
    if (!IsReservationStatus(in.Status))
        return box(QStringLiteral("Reservation status missing"), MsgResStatusNotSelected, QStringLiteral("cboResStatus"));
    if (in.Type.isEmpty())
        return box(QStringLiteral("Reservation type missing"), MsgResTypeNotSelected, QStringLiteral("cboResType"));
    if (in.Source.isEmpty())
        return box(QStringLiteral("Reservation source missing"), MsgResSourceNotSelected, QStringLiteral("cboResSource"));
    if (in.Season.isEmpty())
        return box(QStringLiteral("Reservation season missing"), MsgResSeasonNotSelected, QStringLiteral("cboResSeason"));
    if (in.Service.isEmpty())
        return box(QStringLiteral("Service ID missing"), MsgServiceIdNotSelected, QStringLiteral("cboServType"));
    if ((in.FullComm || in.AccomComm) && in.AgentName.trimmed().isEmpty())
        return box(QStringLiteral("Agent name missing"), QStringLiteral("Commission is intended, please select an agent."),
                   QStringLiteral("cboAgentName"));
    // Both are false for a null date, so a reservation with no room allocated passes the arrival
    // rules. With Today the 10th, an arrival on the 11th refuses Checked-In, and one on the 9th
    // refuses going back from Checked-In to Confirmed or Provisional; an arrival on the 10th does
    // neither.
    const bool arrivalAfterToday = in.Arrival.isValid() && in.Arrival > in.Today;
    const bool arrivalBeforeToday = in.Arrival.isValid() && in.Arrival < in.Today;
    if (in.Status == StatusCheckedIn && arrivalAfterToday)
        return statusRefused(TResvCheckShow::InformationDialog, {}, MsgArrivalInFutureNoCheckIn);
    if (in.LoadedStatus == StatusCheckedIn && arrivalBeforeToday
        && (in.Status == StatusConfirmed || in.Status == StatusProvisional))
        return statusRefused(TResvCheckShow::ErrorBox, QStringLiteral("Status not allowed"), MsgCheckedInToConfirmed);
    if (in.Status == StatusCheckedOut && in.Departure.isValid() && in.Departure > in.Today)
        return statusRefused(TResvCheckShow::InformationDialog, {}, MsgDepartInFutureNoCheckOut);
    // A loaded reservation may be cancelled with a reason, unless it was checked in. A new one can
    // be neither cancelled nor checked out.
    if (!in.NewMode) {
        if (in.LoadedStatus == StatusCheckedIn && in.Status == StatusCancelled)
            return statusRefused(TResvCheckShow::ErrorBox, QStringLiteral("Status not allowed"), MsgCheckedInToCancelled);
        if (in.Status == StatusCancelled && in.CancelReason.isEmpty())
            return box(QStringLiteral("Reason missing"), MsgCancelReasonRequired, QStringLiteral("edtCancelledReason"), false);
    } else if (in.Status == StatusCancelled || in.Status == StatusCheckedOut) {
        return box(QStringLiteral("Status not allowed"), MsgNewResvCancelled, QStringLiteral("cboResStatus"));
    }
    return std::nullopt;
}
