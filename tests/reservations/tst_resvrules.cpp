// The reservation form's save checks in their order and the status life cycle they produce.
#include "GlobalText.h"
#include "ResvRules.h"

#include <QTest>
#include <functional>

namespace {

// The table's arrival and departure offsets count from this fixed day, which reaches the checks as
// Today, so the results do not depend on when the tests run.
const QDate kToday(2026, 12, 15);

// Every check passes: a new, confirmed reservation with all its codes.
TResvCheckInput valid()
{
    // The commission flags, agent, cancel reason and both dates are left at their defaults. A case
    // that needs one of them sets it itself.
    TResvCheckInput in;
    in.NewMode = true;
    in.ShiftUserFound = true;
    in.QuoteFound = true;
    in.GuestNo = "QN-000001";
    in.Status = "Confirmed";
    in.Type = "Leisure";
    in.Source = "Phone";
    in.Season = "High";
    in.Service = "Accommodation";
    in.Today = kToday;
    return in;
}

// A stored reservation in Change mode.
TResvCheckInput stored(const QString& loaded, const QString& status, int arrival, int departure)
{
    // LoadedStatus is the status the reservation had, Status the one being saved. The dates are
    // day offsets from kToday: -2 and 1 give 13 and 16 December 2026.
    TResvCheckInput in = valid();
    in.NewMode = false;
    in.LoadedStatus = loaded;
    in.Status = status;
    // INT_MIN leaves the date unset, as for a reservation without rooms. Zero cannot serve for
    // that, because it means today.
    if (arrival != INT_MIN)
        in.Arrival = kToday.addDays(arrival);
    if (departure != INT_MIN)
        in.Departure = kToday.addDays(departure);
    return in;
}

// The same value that stored() tests for. Changing one without the other would turn "no date" into
// a real offset.
const int kNone = INT_MIN;

// One save attempt with the failure it should give. In the rows that pass, caption and text are
// null and the other expected values are not compared.
struct TCase {
    const char* name;
    // Each call builds a fresh input, so what one case changes cannot reach another.
    std::function<TResvCheckInput()> input;
    TResvCheckShow show;
    const char* caption; // empty with a dialog; nullptr: every check passes
    // Points at the message instead of copying it, so the text is read only when the failure is
    // compared.
    const QString* text;
    // An empty name means the control is not compared, whatever the failure reports.
    const char* control;
    // True in the rows where a stored reservation's new status is refused, such as check-in
    // tomorrow. False where a field is missing or a new reservation has a wrong status.
    bool statusBack;
};

// These texts are compared whole, so the line breaks and punctuation must match the rule's wording
// exactly.
QString kUserText = "Enter the correct User Id assigned to you.\r\rCheck with your administrator.";
QString kQuoteText = "The Quote Id. is invalid. Please verify and retry.";
QString kAgentText = "Commission is intended, please select an agent.";

QList<TCase> cases()
{
    using S = TResvCheckShow;
    // Rows with two faults fix the order of the checks: with both user and quote unknown, the
    // user's text is expected. A new cancelled reservation without a type reports the type, so the
    // check on a new reservation's status has to come after it. A new check must be placed so that
    // these rows still hold.
    return {
        {"valid new", [] { return valid(); }, S::ErrorDialog, nullptr, nullptr, "", false},
        {"unknown user", [] { auto i = valid(); i.ShiftUserFound = false; return i; }, S::ErrorDialog, "", &kUserText, "edtResvUserId", false},
        {"unknown user before unknown quote",
         [] { auto i = valid(); i.ShiftUserFound = false; i.QuoteFound = false; return i; }, S::ErrorDialog, "", &kUserText, "edtResvUserId", false},
        {"unknown quote", [] { auto i = valid(); i.QuoteFound = false; return i; }, S::ErrorDialog, "", &kQuoteText, "edtQuoteId", false},
        {"no guest", [] { auto i = valid(); i.GuestNo.clear(); return i; }, S::ErrorBox, "Select/create a guest", &MsgGuestRequired, "btnNewGuest", false},
        {"no guest before no status", [] { auto i = valid(); i.GuestNo.clear(); i.Status.clear(); return i; }, S::ErrorBox, "Select/create a guest", &MsgGuestRequired, "btnNewGuest", false},
        {"no status", [] { auto i = valid(); i.Status.clear(); return i; }, S::ErrorBox, "Reservation status missing", &MsgResStatusNotSelected, "cboResStatus", false},
        {"status in lower case", [] { auto i = valid(); i.Status = "confirmed"; return i; }, S::ErrorBox, "Reservation status missing", &MsgResStatusNotSelected, "cboResStatus", false},
        {"status without hyphen", [] { auto i = valid(); i.Status = "Checked In"; return i; }, S::ErrorBox, "Reservation status missing", &MsgResStatusNotSelected, "cboResStatus", false},
        {"no type", [] { auto i = valid(); i.Type.clear(); return i; }, S::ErrorBox, "Reservation type missing", &MsgResTypeNotSelected, "cboResType", false},
        {"no source", [] { auto i = valid(); i.Source.clear(); return i; }, S::ErrorBox, "Reservation source missing", &MsgResSourceNotSelected, "cboResSource", false},
        {"no season", [] { auto i = valid(); i.Season.clear(); return i; }, S::ErrorBox, "Reservation season missing", &MsgResSeasonNotSelected, "cboResSeason", false},
        {"no service", [] { auto i = valid(); i.Service.clear(); return i; }, S::ErrorBox, "Service ID missing", &MsgServiceIdNotSelected, "cboServType", false},
        {"total bill without agent", [] { auto i = valid(); i.FullComm = true; i.AgentName = "  "; return i; }, S::ErrorBox, "Agent name missing", &kAgentText, "cboAgentName", false},
        {"commission without agent", [] { auto i = valid(); i.AccomComm = true; return i; }, S::ErrorBox, "Agent name missing", &kAgentText, "cboAgentName", false},
        {"commission with agent", [] { auto i = valid(); i.AccomComm = true; i.AgentName = "Sun Tours"; return i; }, S::ErrorDialog, nullptr, nullptr, "", false},
        // Check-in only once the arrival day is reached.
        {"check-in today", [] { return stored("Confirmed", "Checked-In", 0, 3); }, S::ErrorDialog, nullptr, nullptr, "", false},
        {"check-in tomorrow", [] { return stored("Confirmed", "Checked-In", 1, 3); }, S::InformationDialog, "", &MsgArrivalInFutureNoCheckIn, "", true},
        {"new check-in without rooms", [] { auto i = valid(); i.Status = "Checked-In"; return i; }, S::ErrorDialog, nullptr, nullptr, "", false},
        // Back from Checked-In only while the arrival is not past.
        {"checked-in arrived yesterday to confirmed", [] { return stored("Checked-In", "Confirmed", -1, 3); }, S::ErrorBox, "Status not allowed", &MsgCheckedInToConfirmed, "", true},
        {"checked-in arrived yesterday to provisional", [] { return stored("Checked-In", "Provisional", -1, 3); }, S::ErrorBox, "Status not allowed", &MsgCheckedInToConfirmed, "", true},
        {"checked-in arriving today to confirmed", [] { return stored("Checked-In", "Confirmed", 0, 3); }, S::ErrorDialog, nullptr, nullptr, "", false},
        // Check-out only once the departure day is reached.
        {"check-out before departure", [] { return stored("Checked-In", "Checked-Out", -2, 1); }, S::InformationDialog, "", &MsgDepartInFutureNoCheckOut, "", true},
        {"check-out on departure day", [] { return stored("Checked-In", "Checked-Out", -2, 0); }, S::ErrorDialog, nullptr, nullptr, "", false},
        {"change without rooms to checked-in", [] { return stored("Provisional", "Checked-In", kNone, kNone); }, S::ErrorDialog, nullptr, nullptr, "", false},
        {"change without rooms to checked-out", [] { return stored("Provisional", "Checked-Out", kNone, kNone); }, S::ErrorDialog, nullptr, nullptr, "", false},
        // Cancelling.
        {"checked-in to cancelled", [] { auto i = stored("Checked-In", "Cancelled", 0, 2); i.CancelReason = "ill"; return i; }, S::ErrorBox, "Status not allowed", &MsgCheckedInToCancelled, "", true},
        {"cancel without reason", [] { return stored("Confirmed", "Cancelled", 2, 4); }, S::ErrorBox, "Reason missing", &MsgCancelReasonRequired, "edtCancelledReason", false},
        {"cancel with reason", [] { auto i = stored("Confirmed", "Cancelled", 2, 4); i.CancelReason = "ill"; return i; }, S::ErrorDialog, nullptr, nullptr, "", false},
        {"new cancelled", [] { auto i = valid(); i.Status = "Cancelled"; i.CancelReason = "ill"; return i; }, S::ErrorBox, "Status not allowed", &MsgNewResvCancelled, "cboResStatus", false},
        {"new checked-out", [] { auto i = valid(); i.Status = "Checked-Out"; return i; }, S::ErrorBox, "Status not allowed", &MsgNewResvCancelled, "cboResStatus", false},
        {"new cancelled without type reports the type", [] { auto i = valid(); i.Status = "Cancelled"; i.Type.clear(); return i; }, S::ErrorBox, "Reservation type missing", &MsgResTypeNotSelected, "cboResType", false},
        {"new provisional", [] { auto i = valid(); i.Status = "Provisional"; return i; }, S::ErrorDialog, nullptr, nullptr, "", false},
    };
}

} // namespace

class TestResvRules : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the data function and the rows, so the global texts are assigned before any
    // message is compared.
    void initTestCase() { AssignGlobalTexts(); }

    void checksInTheirOrder_data()
    {
        // Only the position travels through the data table, so TCase need not be known to Qt's
        // meta-type system. It relies on cases() returning the same order on each call.
        QTest::addColumn<int>("index");
        const QList<TCase> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }
    void checksInTheirOrder()
    {
        QFETCH(int, index);
        // The list is a temporary, so the element is copied out to outlive this statement.
        const TCase c = cases()[index];
        const auto failed = FirstFailedResvCheck(c.input());
        // A null caption stands for "no failure". An empty one is a real expectation and goes on
        // to the comparisons, as for the unknown user, whose dialog has no caption.
        if (!c.caption) {
            // The text is read only if there is a failure, since otherwise there is nothing to
            // dereference. It then shows which check refused the input.
            QVERIFY2(!failed, failed ? qPrintable(failed->Text) : "");
            return;
        }
        // Returns from the test when no check failed, so the lines below can dereference the
        // result.
        QVERIFY(failed);
        QCOMPARE(int(failed->Show), int(c.show));
        QCOMPARE(failed->Caption, QString(c.caption));
        QCOMPARE(failed->Text, *c.text);
        QCOMPARE(failed->StatusBack, c.statusBack);
        // Tests the first character: an empty name skips the comparison, as for check-in tomorrow,
        // where the focus is left open.
        if (*c.control)
            QCOMPARE(failed->Control, QString(c.control));
    }
};

QTEST_MAIN(TestResvRules)
#include "tst_resvrules.moc"
