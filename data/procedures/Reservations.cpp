// The reservation header procedures: each states its statement, parameters and texts; the frames
// of ProcedurePattern and DocumentNumbers do the rest.
#include "Reservations.h"

#include "AuditTrail.h"
#include "BillHeaders.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "Guests.h"
#include "MessageService.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "RoomAllocation.h"
#include "Connection.h"
#include "Engine.h"
#include "StatusLine.h"
#include "TLGlobal.h"
#include "StatusWords.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>

// Creates, changes, cancels and deletes reservation headers in qn_RESERVA, fetches them, and fills
// the look-up lists the forms pick from. Most writes gather form controls and the ResvRec globals
// into named parameters, then run their statements in a RunWriteUnit callback, so that they stand
// or fall together. The outcome goes back through globals such as ResvInsertedOk and
// ResvUpdatedOk, cleared at the start and set once the unit has committed. Fetches leave their
// result to the caller in a shared data module query. The ResvRec globals must already hold the
// right reservation's values before a header insert or update, because both write the whole set.
QString ResvRecTaxInd;
double ResvRecTaxPerc = 0;
QString ResvRecTaxKeyId;
QString ResvRecComInd;
QString ResvRecAgentRef;
double ResvRecComPerc = 0;
QString ResvRecAgentGuid;
// The two due dates are bound as they stand: a QDate that was never set goes to the statement as
// an invalid date, and nothing in the save supplies another.
QDate ResvRecDepositDueDate;
QDate ResvRecBalanceDueDate;
QString ResvRecGroupName;
QString ResvRecNotes;
QString ResvRecDayUseInd;
QString ResvRecTimeArrive;
QString ResvRecTimeDepart;
QString ResvRecWalkInInd;
QString ResvRecStayOver;
QString ResvRecAgentBillInd;
QString ResvRecBillAddressInd;
// May hold an unrounded amount; bufferValues rounds it on the way into the statement and leaves
// the global as it is.
double ResvRecRequestedDeposit = 0;

// Read by UpdateReservationPeriod, where the value "ChangePeriod" is what makes it write an audit
// row.
QString RoomAllocMode;
// The period UpdateReservationPeriod moves the reservation to. Both dates have to be valid for it
// to be stored: with either one invalid, StoreStayTotals leaves the stored dates alone and counts
// 0 nights.
QDate PeriodArrivalDate;
QDate PeriodDepartDate;
// Result of SumResvDeposits. It is 0 after a failed fetch as well as when no deposit was paid, so
// 0 alone does not tell the two apart.
double ResvDepositsPaid = 0;

namespace {

const QString kForm = QStringLiteral("frmNewReservation");
const QString kFetchError = QStringLiteral("Problem while fetching reservation. Details: ");

// Reads a control of kForm without the blanks around it, so that a number typed as " 1042 " still
// matches the stored key. The payment dialog has its own reader, inside
// UpdateReservationPayMethod.
QString trimmed(const char* control)
{
    return FormEditText(kForm, QLatin1String(control)).trimmed();
}

// The status is stored as the words shown in the combo box, not as an item key, which is why it is
// read as text here and compared with StatusCancelled and StatusCheckedOut in the statements.
QString statusText()
{
    return FormComboText(kForm, QStringLiteral("cboResStatus")).trimmed();
}

// The key value of a look-up list: the row picked, empty when none is.
QString listKey(const char* control)
{
    // The key is the item data that BindResvLookups put beside each entry, so the lists must have
    // been filled first. In a two-column list it sits on the text column, the one currentData
    // reads.
    auto* list = FormControl<QComboBox>(kForm, QLatin1String(control));
    return list->currentIndex() < 0 ? QString() : list->currentData().toString().trimmed();
}

// The statement goes in before the values because the parameters belong to it. The query is closed
// first, since it may still be open on the rows of an earlier use.
void bind(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    q.Close();
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.Parameters.ParamByName(name).Value = value;
}

// The returned row count is how callers tell a statement that hit its row from one that matched
// nothing. Database errors are not caught here; they pass up through the callback to RunWriteUnit.
int exec(TCustomADODataSet& q, const QString& sql, const TParamValues& params)
{
    bind(q, sql, params);
    q.ExecSQL();
    return q.RowsAffected();
}

// The ending follows the number directly: "1042" with " was updated." gives "Success - Reservation
// Number 1042 was updated."
QString successText(const QString& number, const QString& ending)
{
    return QStringLiteral("Success - Reservation Number ") + number + ending;
}

// The columns that the header update and the insert take from the buffer, in the insert's order.
TParamValues bufferValues()
{
    // Each name must match a placeholder in both the INSERT and the UPDATE text, so a column added
    // here has to be added to the two statements as well. The quote key is the one value read from
    // the form instead of a global.
    return {{"PResvTaxInd", ResvRecTaxInd},
            {"PResvTaxPerc", ResvRecTaxPerc},
            {"PResvTaxKeyIdFK", ResvRecTaxKeyId},
            {"PResvComInd", ResvRecComInd},
            {"PResvAgentRef", ResvRecAgentRef},
            {"PResvComPerc", ResvRecComPerc},
            {"PResvAgentIdFK", ResvRecAgentGuid},
            {"PResvQuoteIdFK", trimmed("edtQuoteId")},
            {"PResvDepositDueDate", ResvRecDepositDueDate},
            {"PResvBalanceDueDate", ResvRecBalanceDueDate},
            {"PResvGroupName", ResvRecGroupName},
            {"PResvNotes", ResvRecNotes},
            {"PResvDayUseInd", ResvRecDayUseInd},
            {"PResvTimeArrive", ResvRecTimeArrive},
            {"PResvTimeDepart", ResvRecTimeDepart},
            {"PResvWalkInInd", ResvRecWalkInInd},
            {"PResvStayOver", ResvRecStayOver},
            {"PResvAgentTabBillAddressInd", ResvRecAgentBillInd},
            {"PResvBillAddressInd", ResvRecBillAddressInd},
            {"PResvRequestedDeposit", RoundMoney(ResvRecRequestedDeposit)}};
}

// The header's type, source and season keys; false, after naming the one missing, when any is.
bool keysPresent(const QString& typeId, const QString& sourceId, const QString& seasonId)
{
    // The checks stop at the first key that is missing, so the user is told of one at a time:
    // type, then source, then season.
    return KeyLocated(typeId, QStringLiteral("Reservation type")) && KeyLocated(sourceId, QStringLiteral("Reservation source"))
           && KeyLocated(seasonId, QStringLiteral("Reservation season"));
}

// The online booking the viewer placed in the editor; 0 for none.
int onlineRef()
{
    // Text that is no number converts to 0 and a negative number is raised to 0, so "", "abc" and
    // "-5" all mean that no booking was picked, while "73120" is kept.
    return qMax(0, trimmed("edtProviderRef").toInt());
}

// The lock space of online booking numbers.
constexpr int kOnlineBookingLocks = 1;

// The picked booking, unless another reservation holds it (checked in the save's own transaction).
// The booking's number is taken first: two desks storing one booking at once, on a new reservation
// or a changed one, check in turn, so the second sees the first's.
bool storeOnlineRef(TCustomADODataSet& q, const QString& resvNo)
{
    // Has to run before the update below and on the same query, so that the number is held within
    // the save's transaction while the check is made. An empty text from LockNumber means there is
    // nothing to run.
    if (const QString lock = Engine::LockNumber(q.Connection->Backend()); !lock.isEmpty())
        exec(q, lock, {{"PLockSpace", kOnlineBookingLocks}, {"PLockNumber", onlineRef()}});
    // Check and write are one statement. Say booking 73120 is held by reservation 1042: saving
    // 1042 again passes, because its own row is excluded by the ResvNo comparison, and one row is
    // updated. Saving 1050 finds 1042 in the subquery, updates no row and returns false. False
    // also comes back when resvNo itself has no row, so callers make sure first that the header
    // was written.
    return exec(q,
                QStringLiteral("UPDATE qn_RESERVA SET ResvNightsBridgeRefNo = :PRef, ResvOnlineInd = 'Y' WHERE ResvNo = :PResvNo "
                               "AND NOT EXISTS (SELECT 1 FROM qn_RESERVA O WHERE O.ResvNightsBridgeRefNo = :PRef2 AND O.ResvNo <> :PResvNo2)"),
                {{"PRef", onlineRef()}, {"PResvNo", resvNo}, {"PRef2", onlineRef()}, {"PResvNo2", resvNo}})
           > 0;
}

// The deposit the lists show for the reservation.
void storeShadowDeposit(TCustomADODataSet& q, const QString& resvNo, double deposit)
{
    // Stores the amount as given; both callers round it beforehand. StoreResvDepositPaid writes
    // the same column with the paid deposits added in.
    exec(q, QStringLiteral("UPDATE qn_RESERVA SET ResvShadowDeposit = :PResvShadowDeposit WHERE ResvNo = :PResvNo"),
         {{"PResvShadowDeposit", deposit}, {"PResvNo", resvNo}});
}

// Told in an error box once the save has rolled back, as other desks' refusals are.
TUnitReport heldRefusal(int ref)
{
    // The flag lets the caller tell this refusal from other failed saves, which leave it false.
    OnlineBookingHeld = true;
    return Refused(QStringLiteral("The online booking %1 is held by another reservation already.").arg(ref));
}

} // namespace

// Speaks for the latest header save only, since InsertReservation and UpdateReservation both clear
// it before they do anything else.
bool OnlineBookingHeld = false;

// Creates a header in one unit: CreateNumberedDocument supplies the number and calls back for the
// row and its audit entry, and the online booking and shadow deposit are stored along with the
// row. Form values are collected before the unit begins, so a missing key ends the procedure
// before a number is drawn. On success SelectedResvNo names the new reservation, ready for the
// fetches that read by it.
void InsertReservation()
{
    ResvInsertedOk = false;
    OnlineBookingHeld = false;
    const QString typeId = listKey("cboResType");
    const QString sourceId = listKey("cboResSource");
    const QString seasonId = listKey("cboResSeason");
    if (!keysPresent(typeId, sourceId, seasonId))
        return;
    const QString status = statusText();
    // Runs before the list below is built, because the list copies TimeHHMM at that moment.
    MakeTimeText();
    // Rounded once, so that ResvDeposit and the shadow deposit of a new reservation get the same
    // amount.
    const double deposit = RoundMoney(FormEditValue(kForm, QStringLiteral("edtDeposit")));
    TParamValues values = {{"PResvGuestNoFK", trimmed("edtGuestNumber")},
                           {"PResvStatus", status},
                           {"PResvTypeIDFK", typeId},
                           {"PResvSourceIdFK", sourceId},
                           {"PResvSeasonIdFK", seasonId},
                           {"PResvServIdFK", listKey("cboServType")},
                           {"PResvDate", DeskToday()},
                           {"PResvDeposit", deposit},
                           {"PResvCancelledRea", trimmed("edtCancelledReason")},
                           {"PResvComments", trimmed("edtComments")},
                           {"PResvBillCreated", QStringLiteral("N")},
                           {"PResvDepartAdd", trimmed("edtDepartAdd")},
                           {"PResvDateTime", Now()},
                           // A picked online booking is stored by the check a change makes, below.
                           {"PResvOnlineInd", QStringLiteral("N")},
                           {"PResvNightsBridgeRefNo", 0},
                           {"PResvShiftPeriod", Now()},
                           {"PResvShiftTimeStr", TimeHHMM},
                           {"PResvShiftClerk", AuditShiftUserId},
                           {"PResvShiftClerkName", AuditShiftUserName}};
    // Binding goes by name, so the order of the combined list does not matter. The reservation
    // number is still missing at this point and is added in the callback, once it is known.
    values += bufferValues();
    // Columns and placeholders pair up by position. A new column needs its placeholder at the same
    // place in the second half, and a value of that name in the list above or in bufferValues.
    const QString sql = QStringLiteral(
        "INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvTypeIDFK, ResvSourceIdFK, ResvSeasonIdFK, "
        "ResvServIdFK, ResvDate, ResvDeposit, ResvCancelledRea, ResvComments, ResvBillCreated, ResvDepartAdd, "
        "ResvDateTime, ResvTaxInd, ResvTaxPerc, ResvTaxKeyIdFK, ResvComInd, ResvAgentRef, ResvComPerc, ResvAgentIdFK, "
        "ResvQuoteIdFK, ResvOnlineInd, ResvNightsBridgeRefNo, ResvDepositDueDate, ResvBalanceDueDate, ResvGroupName, "
        "ResvNotes, ResvDayUseInd, ResvTimeArrive, ResvTimeDepart, ResvWalkInInd, ResvStayOver, ResvShiftPeriod, "
        "ResvShiftTimeStr, ResvShiftClerk, ResvShiftClerkName, ResvAgentTabBillAddressInd, ResvBillAddressInd, "
        "ResvRequestedDeposit) VALUES (:PResvNo, :PResvGuestNoFK, :PResvStatus, :PResvTypeIDFK, :PResvSourceIdFK, "
        ":PResvSeasonIdFK, :PResvServIdFK, :PResvDate, :PResvDeposit, :PResvCancelledRea, :PResvComments, "
        ":PResvBillCreated, :PResvDepartAdd, :PResvDateTime, :PResvTaxInd, :PResvTaxPerc, :PResvTaxKeyIdFK, "
        ":PResvComInd, :PResvAgentRef, :PResvComPerc, :PResvAgentIdFK, :PResvQuoteIdFK, :PResvOnlineInd, "
        ":PResvNightsBridgeRefNo, :PResvDepositDueDate, :PResvBalanceDueDate, :PResvGroupName, :PResvNotes, "
        ":PResvDayUseInd, :PResvTimeArrive, :PResvTimeDepart, :PResvWalkInInd, :PResvStayOver, :PResvShiftPeriod, "
        ":PResvShiftTimeStr, :PResvShiftClerk, :PResvShiftClerkName, :PResvAgentTabBillAddressInd, "
        ":PResvBillAddressInd, :PResvRequestedDeposit)");
    TCreateTexts texts;
    texts.SuccessPrefix = QStringLiteral("Success - Reservation Number ");
    texts.NoRowText = QStringLiteral("Failure - by reservation creation - sequence number skipped. ");
    texts.ErrorPrefix = QStringLiteral("Problem by Reservation create. Details: ");
    texts.NoRowOnPanel = false;
    // The row count and the number are declared outside the callbacks because success is judged
    // only after the unit has ended.
    int rows = 0;
    QString number;
    // Read once, before the unit, so that the check and the refusal text speak of the same
    // booking.
    const int ref = onlineRef();
    const bool committed = RunWriteUnit(dm().ResvQuery, texts.ErrorPrefix, [&](TCustomADODataSet& q) {
        bool held = false;
        number = CreateNumberedDocument(
            dm().SeqNoQuery, kCounterReservation, PrefixResvNo, texts,
            [&](const QString& no) {
                // Works on a copy, so that the shared list stays without a number and another call
                // could not meet an older PResvNo in it.
                TParamValues all = values;
                all.prepend({QStringLiteral("PResvNo"), no.trimmed()});
                rows = exec(q, sql, all);
                // Evaluated from left to right: the booking can only be stored on a row that
                // exists, and with no booking picked storeOnlineRef is not called and held stays
                // false. When held turns true, the unit is refused below although the insert
                // itself succeeded.
                held = rows > 0 && ref > 0 && !storeOnlineRef(q, no.trimmed());
                // A deposit typed with the new reservation is the one the lists show from the
                // start: a reservation is never kept without it.
                if (rows > 0 && !held && deposit > 0)
                    storeShadowDeposit(q, no.trimmed(), deposit);
                return rows;
            },
            [&](const QString& no) {
                // The entry concerns the header as a whole and not one room, so the room taken
                // over from the audit context is emptied.
                TAuditRow row = AuditRowFromContext(QStringLiteral("Created Resv Header"), no, status);
                row.RoomNo.clear();
                WriteAuditRow(q, row);
            });
        // Nothing of the new reservation is kept, its number included.
        if (held)
            return heldRefusal(ref);
        return TUnitReport{};
    });
    // CreateNumberedDocument may have returned a number before the unit failed or was refused.
    // That number belongs to no stored reservation, so it must not reach SelectedResvNo.
    if (!committed)
        number.clear();
    if (!number.isEmpty() && rows > 0) {
        ResvInsertedOk = true;
        SelectedResvNo = number.trimmed();
    }
}

// Saves the edited header under the number shown in the editor. Unlike the insert, it takes the
// type, source and season from their description fields and looks the keys up again. The header,
// the online booking and the audit row share one unit, so a booking held elsewhere also undoes the
// header changes.
void UpdateReservation()
{
    ResvUpdatedOk = false;
    OnlineBookingHeld = false;
    // The descriptions must be set before the three locate calls, which turn them into the keys
    // checked and stored below.
    ResTypeSelDesc = trimmed("edtResType");
    ResSeasonSelDesc = trimmed("edtResSeason");
    ResSourceSelDesc = trimmed("edtResSource");
    LocateResSourceId();
    LocateResTypeId();
    LocateResSeasonId();
    // This global serves both as the key of the update and as the document number in the audit row
    // and the success text.
    AuditDocNo = trimmed("edtResNo");
    if (!KeyLocated(AuditDocNo, QStringLiteral("Reservation number")) || !keysPresent(ResTypeSelId, ResSourceSelId, ResSeasonSelId))
        return;
    const QString status = statusText();
    // The service key comes from SelectedServGuid and not from the list, so it has to be current
    // before the save. The confirmation date is stored as the text typed in the editor.
    TParamValues values = {{"PResvNo", AuditDocNo},
                           {"PResvGuestNoFK", trimmed("edtGuestNumber")},
                           {"PResvStatus", status},
                           {"PResvTypeIDFK", ResTypeSelId},
                           {"PResvSourceIdFK", ResSourceSelId},
                           {"PResvSeasonIdFK", ResSeasonSelId},
                           {"PResvServIdFK", SelectedServGuid},
                           {"PResvCancelledRea", trimmed("edtCancelledReason")},
                           {"PResvComments", FormEditText(kForm, QStringLiteral("edtComments"))},
                           {"PResvDepartAdd", trimmed("edtDepartAdd")},
                           {"PResvDateTime", Now()},
                           {"PResvConfDate", trimmed("edtConfirm")}};
    values += bufferValues();
    // The period, nights, guest counts and total are left out because StoreStayTotals works them
    // out from the rooms. The typed deposit, the bill flag and the online booking columns are not
    // set by this statement either; the booking goes through storeOnlineRef.
    const QString sql = QStringLiteral(
        "UPDATE qn_RESERVA SET ResvGuestNoFK = :PResvGuestNoFK, ResvStatus = :PResvStatus, "
        "ResvTypeIDFK = :PResvTypeIDFK, ResvSourceIdFK = :PResvSourceIdFK, ResvSeasonIdFK = :PResvSeasonIdFK, "
        "ResvServIdFK = :PResvServIdFK, ResvCancelledRea = :PResvCancelledRea, ResvComments = :PResvComments, "
        "ResvDepartAdd = :PResvDepartAdd, ResvDateTime = :PResvDateTime, ResvConfDate = :PResvConfDate, "
        "ResvTaxInd = :PResvTaxInd, ResvTaxPerc = :PResvTaxPerc, ResvTaxKeyIdFK = :PResvTaxKeyIdFK, "
        "ResvComInd = :PResvComInd, ResvAgentRef = :PResvAgentRef, ResvComPerc = :PResvComPerc, "
        "ResvAgentIdFK = :PResvAgentIdFK, ResvQuoteIdFK = :PResvQuoteIdFK, ResvDepositDueDate = :PResvDepositDueDate, "
        "ResvBalanceDueDate = :PResvBalanceDueDate, ResvGroupName = :PResvGroupName, ResvNotes = :PResvNotes, "
        "ResvDayUseInd = :PResvDayUseInd, ResvTimeArrive = :PResvTimeArrive, ResvTimeDepart = :PResvTimeDepart, "
        "ResvWalkInInd = :PResvWalkInInd, ResvStayOver = :PResvStayOver, "
        "ResvAgentTabBillAddressInd = :PResvAgentTabBillAddressInd, ResvBillAddressInd = :PResvBillAddressInd, "
        "ResvRequestedDeposit = :PResvRequestedDeposit WHERE ResvNo = :PResvNo");
    int rows = 0;
    const bool committed = RunWriteUnit(dm().ResvQuery, QStringLiteral("Problem by Reservation update. Details: "),
                                        [&](TCustomADODataSet& q) {
                                            rows = exec(q, sql, values);
                                            // Without a matching row there is nothing to attach a
                                            // booking or an audit entry to, so the callback ends
                                            // here, and rows keeps ResvUpdatedOk false.
                                            if (rows <= 0)
                                                return TUnitReport{QStringLiteral("Failure - by reservation update - retry. "), 0};
                                            // With no booking in the editor the call is skipped,
                                            // and a reference stored earlier stays as it is.
                                            if (onlineRef() > 0 && !storeOnlineRef(q, AuditDocNo))
                                                return heldRefusal(onlineRef());
                                            // A save started from the room allocation writes no
                                            // header audit row here.
                                            if (!ResvSaveFromAlloc) {
                                                TAuditRow row = AuditRowFromContext(QStringLiteral("Update Reservation"), AuditDocNo, status);
                                                row.RoomNo.clear();
                                                WriteAuditRow(q, row);
                                            }
                                            return TUnitReport{successText(AuditDocNo, QStringLiteral(" was updated.")), 0};
                                        });
    // A unit can commit without having found the reservation, so the row count is needed beside
    // the commit.
    ResvUpdatedOk = committed && rows > 0;
}

// Reads the stored period and locks the reservation's row with the clause from Engine::LockRows.
// It belongs inside a write unit, ahead of any work on the rooms: writers that take the row first
// and the rooms second wait for one another instead of each holding what the other needs.
TStayPeriod LockStay(TCustomADODataSet& q, const QString& resvNo)
{
    bind(q, QStringLiteral("SELECT ResvDateArrive, ResvDateDepart FROM qn_RESERVA WHERE ResvNo = :PResvNo")
                + Engine::LockRows(q.Connection->Backend()),
         {{"PResvNo", resvNo}});
    q.Open();
    TStayPeriod stay;
    stay.Found = q.RecordCount() > 0;
    // Found tells whether the reservation exists, not whether it has a period. A row without dates
    // gives Found true with invalid dates, and a missing row leaves the dates unset.
    if (stay.Found) {
        stay.Arrive = q.FieldByName(QStringLiteral("ResvDateArrive")).Value.toDateTime().date();
        stay.Depart = q.FieldByName(QStringLiteral("ResvDateDepart")).Value.toDateTime().date();
    }
    q.Close();
    return stay;
}

// Recomputes guests, nights, bed nights and total from the stored rooms and writes them to the
// header, on the caller's query and so in the caller's unit. Rooms must be written before the call
// to be counted. The Alloc totals are globals and keep this reservation's sums afterwards.
TStayTotals StoreStayTotals(TCustomADODataSet& q, const QString& resvNo, const QDate& arrive, const QDate& depart)
{
    // Room by room in the order the editor lists them, so the sum is the one its grid adds up.
    bind(q, QStringLiteral("SELECT AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild FROM QN_ROOMALLOC "
                           "WHERE AllocResvNo = :PResvNo ORDER BY AllocRoomNo"),
         {{"PResvNo", resvNo}});
    q.Open();
    // The loop adds onto these globals, so the figures of the reservation handled before must be
    // cleared first.
    AllocTotalAdults = AllocTotalChildren = 0;
    AllocAdultAmount = AllocChildAmount = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        // The guest counts are read as text, and a blank count converts to 0, so that such a room
        // adds nothing.
        const int adults = q.FieldByName(QStringLiteral("AllocNoAdults")).AsString().trimmed().toInt();
        const int children = q.FieldByName(QStringLiteral("AllocNoChild")).AsString().trimmed().toInt();
        AllocTotalAdults += adults;
        AllocTotalChildren += children;
        AllocAdultAmount += adults * q.FieldByName(QStringLiteral("AllocRateAdult")).Value.toDouble();
        AllocChildAmount += children * q.FieldByName(QStringLiteral("AllocRateChild")).Value.toDouble();
    }
    q.Close();
    // A reservation without a period yet keeps none: it has no nights to count.
    const bool dated = arrive.isValid() && depart.isValid();
    // Nights are the days between the dates: arriving on the 10th and leaving on the 13th makes 3.
    const int nights = dated ? int(arrive.daysTo(depart)) : 0;
    MakeTimeText();
    TStayTotals stay;
    // Two rooms for 3 nights: 2 adults at 500 with 1 child at 200, and 1 adult at 600. Adults come
    // to 1000 + 600 = 1600 and children to 200, so the total is 3 * 1800 = 5400, and the bed
    // nights below are (3 + 1) * 3 = 12. Rounding once at the end keeps small fractions from being
    // rounded room by room.
    stay.Total = RoundMoney(nights * (AllocAdultAmount + AllocChildAmount));
    TParamValues values = {{"PResvNo", resvNo},
                           {"PResvShiftClerk", EnteredShiftUserId},
                           {"PResvShiftClerkName", AuditShiftUserName},
                           {"PResvShiftTimeStr", TimeHHMM},
                           {"PResvTotalNights", nights},
                           {"PBedNights", (AllocTotalAdults + AllocTotalChildren) * nights},
                           {"PResvAdults", AllocTotalAdults},
                           {"PResvChild", AllocTotalChildren},
                           {"PResvTotal", stay.Total},
                           {"PResvDateTime", Now()}};
    QString period;
    // The clause and its two parameters are added together, so that the statement never names a
    // placeholder without a value or the reverse. Without a period the stored dates stay
    // untouched.
    if (dated) {
        period = QStringLiteral("ResvDateArrive = :PResvDateArrive, ResvDateDepart = :PResvDateDepart, ");
        values += {{"PResvDateArrive", arrive}, {"PResvDateDepart", depart}};
    }
    // The row count goes back to the caller, who decides what a missing reservation means for the
    // unit.
    stay.Rows = exec(q,
                     QStringLiteral("UPDATE qn_RESERVA SET ResvShiftClerk = :PResvShiftClerk, ResvShiftClerkName = :PResvShiftClerkName, "
                                    "ResvShiftTimeStr = :PResvShiftTimeStr, ")
                         + period
                         + QStringLiteral("ResvTotalNights = :PResvTotalNights, ResvBedNights = :PBedNights, "
                                          "ResvAdults = :PResvAdults, ResvChild = :PResvChild, ResvTotal = :PResvTotal, "
                                          "ResvDateTime = :PResvDateTime WHERE ResvNo = :PResvNo"),
                     values);
    return stay;
}

// Moves a reservation and its rooms to PeriodArrivalDate and PeriodDepartDate. Inside one unit it
// locks the header, checks the rooms for the new nights and then stores the period and totals. A
// clash leaves ResvUpdatedOk false and the room's number in RoomClashRoomNo.
void UpdateReservationPeriod()
{
    ResvUpdatedOk = false;
    AuditDocNo = trimmed("edtResNo");
    if (!KeyLocated(AuditDocNo, QStringLiteral("Reservation number")))
        return;
    const QString status = statusText();
    int rows = 0;
    QString clash;
    // Cleared before the unit, so that a number found here afterwards comes from this call.
    RoomClashRoomNo.clear();
    const bool committed = RunWriteUnit(
        dm().ResvQuery, QStringLiteral("Problem by Reservation update(P2). Details: "), [&](TCustomADODataSet& q) {
            // The reservation's row first, then its rooms, as the allocation does: every room
            // moves to the new nights or none does.
            LockStay(q, AuditDocNo);
            // The check comes before the first write. When a room is taken, the callback returns
            // with nothing stored and rows still 0.
            RoomClashRoomNo = LockedRoomClash(q, StoredRooms(q, AuditDocNo), PeriodArrivalDate, PeriodDepartDate, AuditDocNo);
            if (!RoomClashRoomNo.isEmpty()) {
                clash = RoomClashText(RoomClashRoomNo);
                return TUnitReport{QString(), -1, false};
            }
            const TStayTotals stay = StoreStayTotals(q, AuditDocNo, PeriodArrivalDate, PeriodDepartDate);
            rows = stay.Rows;
            // Set ahead of AuditRowFromContext, which builds its row from the audit context, so
            // that the entry can carry the new total.
            AuditAmount = stay.Total;
            if (rows <= 0)
                return TUnitReport{QStringLiteral("Failure - by  Reservation update. ")};
            // In this mode the audit text is whatever AuditTxnDesc holds, so the caller sets it
            // beforehand.
            if (RoomAllocMode == QLatin1String("ChangePeriod"))
                WriteAuditRow(q, AuditRowFromContext(AuditTxnDesc, AuditDocNo, status));
            return TUnitReport{successText(AuditDocNo, QStringLiteral(" was updated(P2).")), 0};
        });
    // Shown only after the unit has ended, so that no row stays locked while the message waits to
    // be read.
    if (!clash.isEmpty())
        MessageDlg(clash, mtWarning, mbOK);
    ResvUpdatedOk = committed && rows > 0;
}

// Sets the shadow deposit to the deposit typed in the editor, without adding payments as
// StoreResvDepositPaid does. An editor without a number has no stored reservation yet, so the
// procedure returns without a message.
void UpdateShadowDeposit()
{
    const QString number = trimmed("edtResNo");
    if (number.isEmpty())
        return;
    const double deposit = RoundMoney(FormEditValue(kForm, QStringLiteral("edtDeposit")));
    RunWriteUnit(dm().ResvQuery, QStringLiteral("RESERVA: Problem updating Deposit. Details: "), [&](TCustomADODataSet& q) {
        storeShadowDeposit(q, number, deposit);
        return TUnitReport{};
    });
}

// Marks the reservation in BillResvNo as billed; InsertReservation starts the flag at "N". Running
// it again leaves "Y" in place and only renews ResvDateTime.
void SetReservationBillCreated()
{
    const QString number = BillResvNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Reservation number")))
        return;
    RunWriteUnit(dm().ResvQuery, QStringLiteral("Problem by Reservation update(Bill Indicator). Details: "),
                 [&](TCustomADODataSet& q) {
                     const int rows = exec(q,
                                           QStringLiteral("UPDATE qn_RESERVA SET ResvBillCreated = :PFlag, "
                                                          "ResvDateTime = :PResvDateTime WHERE ResvNo = :PResvNo"),
                                           {{"PFlag", QStringLiteral("Y")}, {"PResvDateTime", Now()}, {"PResvNo", number}});
                     return TUnitReport{rows > 0 ? successText(number, QStringLiteral(" was updated(Bill Flag = Y)."))
                                                 : QStringLiteral("Failure - by  Reservation update. ")};
                 });
}

// Stores the payment details typed in the payment dialog on the reservation named there. Lists are
// read again, keys located and the card number prepared before the unit starts, so each refusal
// ends the procedure with nothing written.
void UpdateReservationPayMethod()
{
    const QString dialog = QStringLiteral("frmPaymentMethod");
    // The shared trimmed helper reads from the reservation form only, hence a reader bound to this
    // dialog.
    auto typed = [&dialog](const char* control) { return FormEditText(dialog, QLatin1String(control)).trimmed(); };
    // The dialog's lists were read when it opened: the locates read the rows as they are now, not
    // an older copy that lacks what another desk added since.
    for (TCustomADODataSet* list : {&dm().ADOPayMDataSet, &dm().ADOCreditCardDataSet})
        if (list->Active())
            list->Requery();
    LocatePayMethodId();
    // A card type is optional. Clearing the key when none is named keeps the one located for an
    // earlier payment from being stored with this one.
    if (CardTypeSelDesc.isEmpty())
        CardTypeSelId.clear();
    else
        LocateCardTypeId();
    const QString number = typed("edtResvNumber");
    // A method or card type that another desk removed meanwhile would leave details no fetch finds.
    if (!KeyLocated(number, QStringLiteral("Reservation number")) || !KeyLocated(PayMethodSelId, QStringLiteral("Payment method"))
        || (!CardTypeSelDesc.isEmpty() && !KeyLocated(CardTypeSelId, QStringLiteral("Card type"))))
        return;
    // A card number already held in PayMethodCardStored is written back as it is. Otherwise the
    // typed one goes through CardNumberForStorage, which fills in the form to store; when it
    // returns false, the save ends here.
    QString cardNo = PayMethodCardStored.trimmed();
    if (cardNo.isEmpty() && !CardNumberForStorage(typed("edtCreditCardNo"), cardNo))
        return;
    // The currency key, rate and indicator come from globals that must be set before the call.
    // ResvCCV is bound with an empty value instead of being left out, so the save also overwrites
    // anything the column held.
    const TParamValues values = {{"PResvPayMethodIdFK", PayMethodSelId},
                                 {"PResvCardTypeIdFK", CardTypeSelId},
                                 {"PResvBankName", typed("edtBankName")},
                                 {"PResvCreditCardNo", cardNo},
                                 {"PResvCCV", QString()}, // the security code is never stored
                                 {"PResvPayComments", typed("edtComments")},
                                 {"PResvDateTime", Now()},
                                 {"PResvExpDate", FormDate(dialog, QStringLiteral("dteExpDate"))},
                                 {"PResvPayerName", typed("edtPayerName")},
                                 {"PResvCurrencyIDFK", PayMethodCurrGuid},
                                 {"PResvCurrencyRate", PayMethodCurrRate},
                                 {"PResvCurrInd", PayMethodCurrInd},
                                 {"PResvNo", number}};
    RunWriteUnit(dm().ResvQuery, QStringLiteral("Problem by Payment Method update. Details: "), [&](TCustomADODataSet& q) {
        const int rows = exec(q,
                              QStringLiteral("UPDATE qn_RESERVA SET ResvPayMethodIdFK = :PResvPayMethodIdFK, "
                                             "ResvCardTypeIdFK = :PResvCardTypeIdFK, ResvBankName = :PResvBankName, "
                                             "ResvCreditCardNo = :PResvCreditCardNo, ResvCCV = :PResvCCV, "
                                             "ResvPayComments = :PResvPayComments, ResvDateTime = :PResvDateTime, "
                                             "ResvExpDate = :PResvExpDate, ResvPayerName = :PResvPayerName, "
                                             "ResvCurrencyIDFK = :PResvCurrencyIDFK, ResvCurrencyRate = :PResvCurrencyRate, "
                                             "ResvCurrInd = :PResvCurrInd WHERE ResvNo = :PResvNo"),
                              values);
        // No row matched the number, so the user gets a failure text and not the success text
        // below.
        if (rows <= 0)
            return TUnitReport{QStringLiteral("Failure - by Payment Method update - retry. "), -1, false};
        return TUnitReport{successText(number, QStringLiteral(": Payment method was updated.")), 0};
    });
}

// The join on the payment method means that a reservation without one, or with one since removed,
// gives no row. ResvCCV is selected as an empty constant, which keeps the column there for its
// readers without reading the stored one.
bool FetchReservationPayment()
{
    return RunFetch(dm().ResvQuery,
                    QStringLiteral("SELECT ResvCardTypeIdFK, ResvPayMethodIdFK, ResvBankName, ResvGuestNoFK, ResvPayerName, "
                                   "ResvCreditCardNo, '' AS ResvCCV, ResvPayComments, ResvExpDate, ResvCurrencyRate, ResvCurrInd, "
                                   "ResvCurrencyIdFK, PayMethodDesc FROM qn_RESERVA INNER JOIN qn_PAYMETHOD "
                                   "ON ResvPayMethodIdFK = PAYMETHODID WHERE ResvNo = :PResvNo"),
                    {{"PResvNo", SelectedResvNo.trimmed()}}, kFetchError);
}

// Reads the header of SelectedResvNo. It shares ResvQuery with the payment and online booking
// fetches, so its row has to be read before one of them runs. ResvDeposit is the typed deposit;
// the shadow deposit is not among the columns.
bool FetchReservation()
{
    return RunFetch(dm().ResvQuery,
                    QStringLiteral("SELECT ResvNo, ResvDate, ResvGuestNoFK, ResvConfDate, ResvCancelledRea, ResvDateArrive, "
                                   "ResvDateDepart, ResvTotalNights, ResvAdults, ResvChild, ResvDeposit, ResvTotal, ResvComments, "
                                   "ResvDepartAdd, ResvStatus, ResvBillCreated, ResvTaxInd, ResvTaxPerc, ResvTaxKeyIdFK, ResvComInd, "
                                   "ResvAgentRef, ResvComPerc, ResvAgentIdFK, ResvQuoteIdFK, ResvCurrencyIdFK, ResvCurrInd, "
                                   "ResvCurrencyRate, ResvBedNights, ResvOnlineInd, ResvNightsBridgeRefNo, ResvDepositDueDate, "
                                   "ResvBalanceDueDate, ResvGroupName, ResvNotes, ResvDayUseInd, ResvTimeArrive, ResvTimeDepart, "
                                   "ResvWalkInInd, ResvStayOver, ResvTypeIdFK, ResvSourceIdFK, ResvSeasonIdFK, ResvServIdFK, "
                                   "ResvAgentTabBillAddressInd, ResvBillAddressInd, ResvRequestedDeposit FROM qn_RESERVA "
                                   "WHERE ResvNo = :PResvNo"),
                    {{"PResvNo", SelectedResvNo.trimmed()}}, kFetchError);
}

// Names the reservation whose confirmation date is written, independently of SelectedResvNo.
QString EmailResvNo;
// Text, not a date: it goes into ResvConfDate exactly as the caller set it.
QString ResvConfirmedDate;

// Writes the confirmation date alone, leaving ResvDateTime as it was. One statement is enough, so
// it goes through RunWrite and not through a unit with a callback.
void UpdateReservationConfDate()
{
    if (!KeyLocated(EmailResvNo.trimmed(), QStringLiteral("Reservation number")))
        return;
    RunWrite(dm().ResvQuery, QStringLiteral("UPDATE qn_RESERVA SET ResvConfDate = :PResvConfDate WHERE ResvNo = :PResvNo"),
             {{"PResvConfDate", ResvConfirmedDate}, {"PResvNo", EmailResvNo.trimmed()}},
             UpdateTexts(QStringLiteral("Failure - by reservation update - retry. "), QStringLiteral("Problem by Reservation update. Details: "),
                         QStringLiteral(" reservation confirmation date updated ")));
}

// Finds the reservation that holds the booking in OnlineBookingRef. It reads the same column
// storeOnlineRef checks before giving a booking to a reservation.
bool FetchReservationByOnlineRef()
{
    // Reservations made at the desk carry 0: a reference of 0 or less names no online booking.
    return RunFetch(dm().ResvQuery,
                    QStringLiteral("SELECT ResvNightsBridgeRefNo, ResvOnlineInd, ResvNo, ResvGuestNoFK, ResvStatus FROM qn_RESERVA "
                                   "WHERE ResvNightsBridgeRefNo = :PNightsbridgeRefNo AND ResvNightsBridgeRefNo > 0"),
                    {{"PNightsbridgeRefNo", OnlineBookingRef}}, kFetchError);
}

// Uses a query of its own, so a header fetched into ResvQuery is left alone. The join needs the
// guest's row: a reservation whose guest is missing gives no summary.
bool FetchReservationSummary()
{
    return RunFetch(dm().ResvSummaryQuery,
                    QStringLiteral("SELECT ResvNo, ResvDate, ResvGuestNoFK, ResvDateArrive, ResvDateDepart, ResvAdults, ResvChild, "
                                   "ResvQuoteIDFK, ResvTotal, ResvStatus, GuestNo, GuestFirstName, GuestSurname, GuestAdd1, "
                                   "GuestCity FROM qn_RESERVA INNER JOIN qn_GUESTS ON ResvGuestNoFK = GuestNo "
                                   "WHERE ResvNo = :PResvNo"),
                    {{"PResvNo", SelectedResvNo.trimmed()}},
                    QStringLiteral("Problem while fetching reservation summary. Details: "));
}

// Gives one row per status with the sums of nights, adults, children and bed nights; checked-out
// and cancelled reservations are left out. The cast makes each figure a whole number before it is
// added up.
bool FetchBookingStats()
{
    return RunFetch(dm().QNQuery,
                    QStringLiteral("SELECT ResvStatus, SUM(CAST(ResvTotalNights AS INTEGER)) AS TotalNights, "
                                   "SUM(CAST(ResvAdults AS INTEGER)) AS TotalAdults, SUM(CAST(ResvChild AS INTEGER)) AS TotalChild, "
                                   "SUM(CAST(ResvBedNights AS INTEGER)) AS TotalBedNights FROM qn_RESERVA WHERE ")
                        // The open bookings are few beside the years of checked-out ones.
                        + NeitherOfSql(QStringLiteral("ResvStatus"), QStringLiteral(":PCheckout"), QStringLiteral(":PCanc"))
                        + QStringLiteral(" GROUP BY ResvStatus"),
                    {{"PCheckout", StatusCheckedOut}, {"PCanc", StatusCancelled}},
                    QStringLiteral("Problem fetching booking Stats.  Details: "));
}

// Removes SelectedResvNo with its bill lines, bills, payments and rooms in one unit, the header
// last. What the audit needs to know of the bills is read before the deletes, since it is gone
// afterwards.
void DeleteReservationCascade()
{
    const QString number = SelectedResvNo.trimmed();
    if (!KeyLocated(number, QStringLiteral("Reservation number")))
        return;
    const TParamValues key = {{"PResvNo", number}};
    RunWriteUnit(dm().ResvQuery, QStringLiteral("Resv delete problem Details: "), [&](TCustomADODataSet& q) {
        // Every bill of the reservation goes, split bills included, so that no row outlives it;
        // each leaves its audit row. Their rows are taken first, as every writer of a bill takes
        // them, so a line or payment another desk is writing onto one goes with it or waits.
        QVector<TAuditRow> bills;
        dm().BillHeaderQuery.SetSQL(QStringLiteral("SELECT BillNo, BillStatus, BillGuestName, BillTotal FROM qn_BILLHEADER "
                                                   "WHERE BillResvNoFK = :PResvNo ORDER BY BillNo")
                                    + Engine::LockRows(q.Connection->Backend()));
        dm().BillHeaderQuery.Parameters.ParamByName(QStringLiteral("PResvNo")).Value = number;
        dm().BillHeaderQuery.Open();
        for (; !dm().BillHeaderQuery.Eof(); dm().BillHeaderQuery.Next()) {
            TCustomADODataSet& b = dm().BillHeaderQuery;
            TAuditRow row = AuditRowFromContext(QStringLiteral("Bill deleted"), b.FieldByName(QStringLiteral("BillNo")).AsString().trimmed(),
                                                b.FieldByName(QStringLiteral("BillStatus")).AsString().trimmed());
            row.GuestName = b.FieldByName(QStringLiteral("BillGuestName")).AsString().trimmed();
            row.Amount = b.FieldByName(QStringLiteral("BillTotal")).AsFloat();
            bills.append(row);
        }
        // Closed here because the same query runs the delete of the bill headers further down.
        dm().BillHeaderQuery.Close();
        // Each bill's own room; the guest stays the name the bill was made out to.
        for (TAuditRow& row : bills) {
            // NameBillInAudit is given the whole row to fill, so the name read from the bill is
            // put aside and set back afterwards.
            const QString guest = row.GuestName;
            NameBillInAudit(q, row.DocNo, row);
            row.GuestName = guest;
        }
        // Ends up with the text of the last step that deleted something, normally the reservation
        // itself. It stays empty when nothing matched.
        QString text;
        // The lines have to go before the headers: they are found through qn_BILLHEADER, and once
        // the headers are deleted the subquery would return no bill numbers.
        if (exec(dm().BillLineQuery,
                 QStringLiteral("DELETE FROM QN_BILLLINES WHERE BillLineBillNo IN "
                                "(SELECT BillNo FROM qn_BILLHEADER WHERE BillResvNoFK = :PResvNo)"),
                 key) > 0)
            text = QStringLiteral("BillLines deleted -  Success -  wait...");
        // The collected audit rows are written only when the delete did remove headers, so that
        // none reports a deletion that did not happen.
        if (exec(dm().BillHeaderQuery, QStringLiteral("DELETE FROM qn_BILLHEADER WHERE BillResvNoFK = :PResvNo"), key) > 0) {
            text = QStringLiteral("Bill deleted -  Success - wait...");
            for (const TAuditRow& row : bills)
                WriteAuditRow(q, row);
        }
        if (exec(dm().PaymentQuery, QStringLiteral("DELETE FROM qn_PAYMENT WHERE PayResvNoFK = :PResvNo"), key) > 0)
            text = QStringLiteral("Payments deleted -  Success - wait...");
        // The count is not looked at, because a reservation without rooms is an ordinary case.
        exec(dm().RoomAllocQuery, QStringLiteral("DELETE FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo"), key);
        if (exec(q, QStringLiteral("DELETE FROM qn_RESERVA WHERE ResvNo = :PResvNo"), key) > 0)
            text = QStringLiteral("Resv: ") + number + QStringLiteral(" deleted -  Success - Done");
        return TUnitReport{text};
    });
}

// Frees the reservation's rooms and stores the status, comments and reason from the editor; the
// header, bills and payments remain. The status written is the one the combo box shows, so it must
// be set to the cancelled status before the call. StatusCancelled itself serves here as the guard
// against a second cancel.
void CancelReservation()
{
    ResvCancelledOk = false;
    const QString number = trimmed("edtResNo");
    if (!KeyLocated(number, QStringLiteral("Reservation number")))
        return;
    const TParamValues values = {{"PResvNo", number},
                                 {"PResvStatus", statusText()},
                                 {"PResvComments", trimmed("edtComments")},
                                 {"PResvCancelledRea", trimmed("edtCancelledReason")},
                                 {"PResvDateTime", Now()},
                                 {"PCancelled", StatusCancelled}};
    // Set from the guarded update below. The guard tests for NULL separately because in SQL a
    // comparison of NULL with <> is not true, and a reservation without a status could otherwise
    // not be cancelled.
    bool changed = false;
    const bool committed = RunWriteUnit(dm().ResvQuery, QStringLiteral("Revervation cancellation failed. Details: "), [&](TCustomADODataSet& q) {
        LockStay(q, number); // before its rooms, as every writer of them takes the two
        // A count of 0 is fine, as the reservation may have no rooms; only a negative count ends
        // the cancellation.
        if (exec(dm().RoomAllocQuery, QStringLiteral("DELETE FROM QN_ROOMALLOC WHERE AllocResvNo = :PResvNo"),
                 {{"PResvNo", number}})
            < 0)
            return TUnitReport{QStringLiteral("Reservation cancellation failed ... Retry."), 0, false};
        // A reservation already cancelled is not cancelled again: the second cancel changes nothing.
        changed = exec(q,
                       QStringLiteral("UPDATE qn_RESERVA SET ResvStatus = :PResvStatus, ResvComments = :PResvComments, "
                                      "ResvCancelledRea = :PResvCancelledRea, ResvDateTime = :PResvDateTime "
                                      "WHERE ResvNo = :PResvNo AND (ResvStatus IS NULL OR ResvStatus <> :PCancelled)"),
                       values)
                  > 0;
        // The room delete has already run in this unit, so the unit is given up, not merely left
        // without a success text. A number with no reservation behind it ends here too.
        if (!changed)
            return TUnitReport{QString(), -1, false};
        ShowStatusSimple(QString());
        return TUnitReport{successText(number, QStringLiteral("was Cancelled."))};
    });
    ResvCancelledOk = committed && changed;
}

namespace {

// The deposits a reservation has paid: its payments marked as deposits that are allocated or
// waiting to be; a refunded one no longer counts.
const QString kDepositsPaidSql = QStringLiteral("SELECT SUM(PayAmount) AS TotalDepositPaid FROM qn_PAYMENT WHERE PayResvNoFK = :PResvNo "
                                                "AND PayDepInd = :PDepInd AND PayStatus IN (:PAllocated, :PUnallocated)");

// Shared by SumResvDeposits and StoreResvDepositPaid, so that the figure shown and the figure
// stored count the same payments. The names must match the placeholders of kDepositsPaidSql.
TParamValues depositsPaidValues(const QString& resvNo)
{
    return {{"PResvNo", resvNo}, {"PDepInd", QStringLiteral("Y")}, {"PAllocated", kPayAllocated}, {"PUnallocated", kPayUnallocated}};
}

} // namespace

// Totals the paid deposits of SelectedResvNo into ResvDepositsPaid. The global is cleared first,
// so that a failed fetch cannot leave the sum of another reservation behind.
void SumResvDeposits()
{
    ResvDepositsPaid = 0;
    if (!RunFetch(dm().PaymentQuery, kDepositsPaidSql, depositsPaidValues(SelectedResvNo.trimmed()),
                  QStringLiteral("Man. Reservation: Problem totalling deposit. Details: ")))
        return;
    TCustomADODataSet& q = dm().PaymentQuery;
    if (q.RecordCount() > 0)
        ResvDepositsPaid = RoundMoney(q.FieldByName(QStringLiteral("TotalDepositPaid")).AsFloat());
    q.Close();
}

// Brings the shadow deposit up to date after a change to the payments. It runs on the caller's
// query with no unit of its own, so it belongs to the caller's transaction. With 500 typed on the
// reservation and deposits of 300 and 200 paid, it stores 1000. The sum is worked out afresh each
// time, so a repeated call adds nothing twice, and a refunded deposit drops out.
void StoreResvDepositPaid(TCustomADODataSet& q, const QString& resvNo)
{
    const QString number = resvNo.trimmed();
    if (number.isEmpty())
        return;
    // SUM over no payments yields NULL, which converts to 0, so a reservation without payments
    // ends up with the typed deposit alone.
    const double payments = ReadValue(q, kDepositsPaidSql, depositsPaidValues(number)).toDouble();
    const double typed = ReadValue(q, QStringLiteral("SELECT ResvDeposit FROM qn_RESERVA WHERE ResvNo = :PResvNo"), {{"PResvNo", number}})
                             .toDouble();
    ExecBound(q, QStringLiteral("UPDATE qn_RESERVA SET ResvShadowDeposit = :PResvShadowDeposit WHERE ResvNo = :PResvNo"),
              {{"PResvShadowDeposit", RoundMoney(typed + payments)}, {"PResvNo", number}});
}

// Filled by ReadResvGuestAlert. Empty covers a guest without an alert, no guest number and a
// failed fetch alike.
QString ResvGuestAlertReason;
// Changed by CheckResvQuoteExists only when its fetch worked. After a failed one it still holds
// the earlier answer, so look at the return value first.
bool ResvQuoteFound = true;

namespace {

// Opens a prepared fetch and hands its first row to read; false without a row.
bool readFirst(TCustomADODataSet& q, const std::function<void(TCustomADODataSet&)>& read)
{
    // The reader runs while the query is open and must take what it needs there, because the query
    // is closed before the function returns.
    q.Open();
    const bool found = q.RecordCount() > 0;
    if (found)
        read(q);
    q.Close();
    return found;
}

} // namespace

// Looks up whether the guest in CurGuestNo carries an alert and keeps the reason. SelectedGuestNo
// is set on the way, for FetchGuest to read by, and still names this guest after the call.
void ReadResvGuestAlert()
{
    ResvGuestAlertReason.clear();
    SelectedGuestNo = CurGuestNo.trimmed();
    if (SelectedGuestNo.isEmpty())
        return;
    if (!FetchGuest())
        return;
    readFirst(dm().GuestQuery, [](TCustomADODataSet& q) {
        if (q.FieldByName(QStringLiteral("GuestAlertFlag")).AsString().trimmed() == QLatin1String("Y"))
            ResvGuestAlertReason = q.FieldByName(QStringLiteral("GuestAlertReason")).AsString().trimmed();
    });
}

// The return value tells whether the look-up could be made; whether the quote exists is in
// ResvQuoteFound. The reader handed to readFirst is empty because only the presence of a row
// matters.
bool CheckResvQuoteExists()
{
    if (!RunFetch(dm().QNQuery, QStringLiteral("SELECT QuoteId FROM QN_QUOTES WHERE QuoteId = :PQuoteId"),
                  {{"PQuoteId", SelectedQuoteId.trimmed()}}, QStringLiteral("Problem while fetching Quote : Details\r")))
        return false;
    ResvQuoteFound = readFirst(dm().QNQuery, [](TCustomADODataSet&) {});
    return true;
}

namespace {

// Describes one combo box to fill. The statement must name its columns K and T, and also C when
// textColumn is set. In cboAgentName, with 0, the name stands left of the agent's id; in
// cboServType, with 1, the service group stands left of the description.
struct TLookupList {
    const char* control;
    const char* sql;     // key as K, shown text as T, a second column as C
    int textColumn = -1; // with C: where T stands in the drop-down (0 or 1)
};

// The drop-down of a list with a second column: both side by side; the box itself, findText and
// currentData keep to the text column.
QStandardItemModel* twoColumnModel(QComboBox* list, int textColumn)
{
    // A list that already has the two-column model and tree view keeps them, so filling it again
    // does not pile up new ones. On the first call both are created with the combo box as parent,
    // which then owns them.
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (!model || model->columnCount() != 2 || !qobject_cast<QTreeView*>(list->view())) {
        model = new QStandardItemModel(0, 2, list);
        list->setModel(model);
        auto* view = new QTreeView(list);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setAllColumnsShowFocus(true);
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        list->setView(view);
    }
    // Set on every call, so that the closed box, text searches and currentData work on the text
    // column whichever side it stands on.
    list->setModelColumn(textColumn);
    return model;
}

// Fills the look-up lists of a form: shown text the T column, item data the K column, none picked.
template <size_t N>
bool bindLookups(const QString& form, const TLookupList (&lists)[N])
{
    // One query serves all the lists in turn, so it is closed before each statement. A database
    // error stops the run: lists already filled stay filled, and those after it keep their earlier
    // entries.
    TCustomADODataSet& q = dm().QNQuery2;
    try {
        EnsureConnected(q);
        for (const TLookupList& l : lists) {
            auto* list = FormControl<QComboBox>(form, QLatin1String(l.control));
            q.Close();
            q.SetSQL(QLatin1String(l.sql));
            q.Open();
            // Emptied only once the new rows are open, so a failing statement leaves the old
            // entries in place. Clearing removes rows but not columns, which is how twoColumnModel
            // recognises its own model the next time.
            list->clear();
            QStandardItemModel* columns = l.textColumn >= 0 ? twoColumnModel(list, l.textColumn) : nullptr;
            for (q.First(); !q.Eof(); q.Next()) {
                const QString text = q.FieldByName(QStringLiteral("T")).AsString().trimmed();
                const QString key = q.FieldByName(QStringLiteral("K")).AsString().trimmed();
                if (!columns) {
                    list->addItem(text, key);
                    continue;
                }
                auto* shown = new QStandardItem(text);
                // The key goes on the text item and not on its neighbour, because currentData
                // reads from the model column.
                shown->setData(key, Qt::UserRole);
                auto* other = new QStandardItem(q.FieldByName(QStringLiteral("C")).AsString().trimmed());
                columns->appendRow(l.textColumn == 0 ? QList<QStandardItem*>{shown, other} : QList<QStandardItem*>{other, shown});
            }
            // Qt selects the first entry added to an empty combo box. Without this, listKey would
            // return the key of a row nobody picked.
            list->setCurrentIndex(-1);
            q.Close();
        }
    } catch (const EDatabaseError& e) {
        // Errors end here: the user sees one message box, and the caller learns of the failure
        // from the false it gets back.
        q.Close();
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
        return false;
    }
    return true;
}

} // namespace

// Fills the look-up lists of the reservation form. It has to run before InsertReservation, which
// takes its type, source, season and service keys from the item data set here.
bool BindResvLookups()
{
    // The number of lists is deduced from the array, so another list needs only another entry.
    // Ordering by UPPER keeps the sort independent of capitals.
    static const TLookupList kLists[] = {
        {"cboResType", "SELECT ResTypeID AS K, ResTypeDesc AS T FROM qn_ResType ORDER BY UPPER(ResTypeDesc)"},
        {"cboResSource", "SELECT ResSourceID AS K, ResSourceDesc AS T FROM qn_ResSource ORDER BY UPPER(ResSourceDesc)"},
        {"cboResSeason", "SELECT ResSeasonID AS K, ResSeasonDesc AS T FROM QN_RESSEASON ORDER BY UPPER(ResSeasonDesc)"},
        {"cboServType",
         "SELECT ServGUID AS K, ServDesc AS T, ServiceID AS C FROM QN_SERVICE INNER JOIN QN_SERVICEGROUP "
         "ON ServIDFK = ServiceGUID WHERE ServiceInd = 'Service' ORDER BY UPPER(ServiceID), UPPER(ServDesc)",
         1},
        {"cboAgentName", "SELECT TaGUID AS K, TaName AS T, TaId AS C FROM QN_TRAVAG ORDER BY UPPER(TaName)", 0},
    };
    return bindLookups(kForm, kLists);
}

// The form is passed in, and it must have all three controls named here, the currency list
// included.
bool BindPayMethodLookups(const QString& form)
{
    static const TLookupList kLists[] = {
        {"cboPayMethod", "SELECT PayMethodID AS K, PayMethodDesc AS T FROM qn_PAYMETHOD ORDER BY UPPER(PayMethodDesc)"},
        {"cboCardType", "SELECT CardTypeID AS K, CardTypeDesc AS T FROM qn_CreditCard ORDER BY UPPER(CardTypeDesc)"},
        {"cboForex", "SELECT ForexId AS K, ForexName AS T FROM QN_FOREX ORDER BY UPPER(ForexName)"},
    };
    return bindLookups(form, kLists);
}

// The payment entry form has no currency list here, and its card list goes by another control name
// than in BindPayMethodLookups.
bool BindEnterPaymentLookups()
{
    static const TLookupList kLists[] = {
        {"cboPayMethod", "SELECT PayMethodID AS K, PayMethodDesc AS T FROM qn_PAYMETHOD ORDER BY UPPER(PayMethodDesc)"},
        {"cboCreditCardType", "SELECT CardTypeID AS K, CardTypeDesc AS T FROM qn_CreditCard ORDER BY UPPER(CardTypeDesc)"},
    };
    return bindLookups(QStringLiteral("frmEnterPayment"), kLists);
}

// Same two statements as for payment entry, bound to the sundry guest form's own control names.
bool BindSundryGuestLookups()
{
    static const TLookupList kLists[] = {
        {"cboSunPayMethod", "SELECT PayMethodID AS K, PayMethodDesc AS T FROM qn_PAYMETHOD ORDER BY UPPER(PayMethodDesc)"},
        {"cboSunCardType", "SELECT CardTypeID AS K, CardTypeDesc AS T FROM qn_CreditCard ORDER BY UPPER(CardTypeDesc)"},
    };
    return bindLookups(QStringLiteral("frmSundryGuest"), kLists);
}

// The card list's control is named differently from the one on the sundry guest form, hence a
// table of its own.
bool BindSundryPaymentLookups()
{
    static const TLookupList kLists[] = {
        {"cboSunPayMethod", "SELECT PayMethodID AS K, PayMethodDesc AS T FROM qn_PAYMETHOD ORDER BY UPPER(PayMethodDesc)"},
        {"cboSunCreditCardType", "SELECT CardTypeID AS K, CardTypeDesc AS T FROM qn_CreditCard ORDER BY UPPER(CardTypeDesc)"},
    };
    return bindLookups(QStringLiteral("frmSundryPayment"), kLists);
}
