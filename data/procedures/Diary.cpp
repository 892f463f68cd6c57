/*
 * Reads and writes the logged-in user's appointments in TL_DIARY and a scratch-pad text in
 * TL_BLACKBOARD. Appointment writes go through write(), which runs one bound statement as a write
 * unit on TLDiarixQuery2; the scratch pad puts an update and a possible insert into one such unit.
 * Fetches run through RunFetch and rowFrom turns appointment rows into TDiaryRow, while the day
 * list stays bound to the form's grid. The recurrence, notes and list functions take their key,
 * texts or day from globals, so the form has to fill those before it calls them.
 */
#include "Diary.h"

#include "DbError.h"
#include "DataGrid.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "DeskClock.h"

#include <QLabel>

QDateTime DiarixFromDate;
QDate DiarixListDate;
// Insert, update and delete take the key as an argument. SaveDiarixRecurrence reads
// DiarixSelectedKey instead, and FetchDiarixNotes and UpdateDiarixNotes read DiarixNotesKey, so
// picking an item for recurrence does not change which item's notes are being edited.
QString DiarixNewKey, DiarixSelectedKey, DiarixNotesKey, DiarixRecurrency;
// The latest start and the earliest end among the occurrences. For a single appointment from 10:00
// to 11:00, InsertDiarixItem stores 10:00 as the maximum and 11:00 as the minimum, so the maximum
// can be the earlier of the two.
QDateTime DiarixRecurMaxDate, DiarixRecurMinDate;
bool DiarixItemMoved = false;
// UpdateDiarixNotes writes all three together, so each must hold the current item's text before a
// save; one left over from another item would overwrite its column.
QString DiarixNoteSubject, DiarixNoteLocation, DiarixNoteText;

namespace {

// Part of what identifies a scratch-pad row, beside the user and BlackBoardCoID. Loading and
// saving must use the same value: with a changed one the rows already stored would no longer be
// found.
const QString kCalType = QStringLiteral("DIARIX");

// Appointments are kept to the minute.
QVariant toMinute(const QDateTime& t)
{
    // An unset time is bound as a null that still carries the date-time type. A row whose
    // DiaryMaxTime is NULL fails the >= test in FetchDiarixItems and is not returned.
    if (!t.isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // Rebuilding the time from hour and minute cuts off seconds and milliseconds: 14:37:52 is
    // stored as 14:37:00. Nothing is rounded up, so the date stays the same.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

// Runs one statement as a write unit and passes on RunWriteUnit's result. The row count from
// ExecBound is not looked at, so an update or delete whose key matches none of the user's rows is
// not told apart from one that changed a row.
bool write(const QString& errorPrefix, const QString& sql, const TParamValues& params)
{
    return RunWriteUnit(dm().TLDiarixQuery2, errorPrefix, [&](TCustomADODataSet& q) {
        ExecBound(q, sql, params);
        return TUnitReport{};
    });
}

// Copies the six columns that both fetches select. Recurr, MaxTime and MinTime keep their
// defaults, because FetchDiarixNotes does not select them and FetchDiarixItems fills them itself.
// A column added here must be added to both statements.
TDiaryRow rowFrom(TCustomADODataSet& q)
{
    TDiaryRow r;
    r.Id = q.FieldByName(QStringLiteral("DiaryId")).AsString().trimmed();
    r.Start = q.FieldByName(QStringLiteral("DiaryStartTime")).AsDateTime();
    r.End = q.FieldByName(QStringLiteral("DiaryEndTime")).AsDateTime();
    r.Subject = q.FieldByName(QStringLiteral("DiarySubject")).AsString();
    r.Location = q.FieldByName(QStringLiteral("DiaryLocation")).AsString();
    r.Notes = q.FieldByName(QStringLiteral("DiaryNotes")).AsString();
    return r;
}

} // namespace

// Selects by DiaryMaxTime and not by the start, so a weekly item that began in January and last
// occurs in June is still returned for a day in March. Each item comes back as one row with its
// rule; working out the single occurrences is left to the caller.
QVector<TDiaryRow> FetchDiarixItems(const QDate& from, bool* ok)
{
    QVector<TDiaryRow> rows;
    if (ok)
        *ok = false;
    TADOQuery& q = dm().TLDiarixQuery;
    try {
        EnsureConnected(q);
        // RunFetch leaves the query open, or has said what failed.
        if (!RunFetch(q,
                      QStringLiteral("SELECT DiaryId, DiaryStartTime, DiaryEndTime, DiarySubject, DiaryLocation, DiaryNotes, "
                                     "DiaryRecurr, DiaryMaxTime, DiaryMinTime FROM TL_DIARY "
                                     "WHERE DiaryUserId = :PLogonId AND DiaryMaxTime >= :PFromDate ORDER BY DiaryStartTime NULLS FIRST, DiaryId"),
                      {{QStringLiteral("PLogonId"), LogonId}, {QStringLiteral("PFromDate"), QDateTime(from, QTime(0, 0))}},
                      QStringLiteral("Problem while fetching Diarix Appointments Items: Details\r")))
            return rows;
        for (q.First(); !q.Eof(); q.Next()) {
            TDiaryRow r = rowFrom(q);
            r.Recurr = q.FieldByName(QStringLiteral("DiaryRecurr")).AsString().trimmed();
            r.MaxTime = q.FieldByName(QStringLiteral("DiaryMaxTime")).AsDateTime();
            r.MinTime = q.FieldByName(QStringLiteral("DiaryMinTime")).AsDateTime();
            rows << r;
        }
        q.Close();
        // Turned true only after the last row has been read, so the early return and the exception
        // path both leave it false.
        if (ok)
            *ok = true;
    } catch (const EDatabaseError& e) {
        // Rows read before the error stay in the result. Callers have to go by ok and not by
        // whether the list is empty.
        q.Close();
        MessageDlg(QStringLiteral("Problem while fetching Diarix Appointments Items: Details\r") + e.Message, mtError, mbOK);
    }
    return rows;
}

bool InsertDiarixItem(const QString& key, const QDateTime& start, const QDateTime& end, const QString& subject,
                      const QString& location, const QString& notes)
{
    // The caller makes the key. An empty one is reported here, while the update and delete
    // functions just return false.
    if (key.isEmpty()) {
        MessageDlg(KeyNotFoundText(QStringLiteral("Appointment key")), mtError, mbOK);
        return false;
    }
    // A single appointment occurs from its start to its end.
    return write(QStringLiteral("Problem while Inserting into Diarix Rollingback: Details\r"),
                 QStringLiteral("INSERT INTO TL_DIARY (DiaryId, DiaryStartTime, DiaryEndTime, DiarySubject, DiaryLocation, "
                                "DiaryNotes, DiaryRecurr, DiaryMaxTime, DiaryMinTime, DiaryUserId, DiaryCoIDFK) "
                                "VALUES (:PId, :PStart, :PEnd, :PSubject, :PLocation, :PNotes, :PRecurr, :PMax, :PMin, "
                                ":PLogonId, :PCoId)"),
                 {{QStringLiteral("PId"), key},
                  {QStringLiteral("PStart"), toMinute(start)},
                  {QStringLiteral("PEnd"), toMinute(end)},
                  {QStringLiteral("PSubject"), subject},
                  {QStringLiteral("PLocation"), location},
                  {QStringLiteral("PNotes"), notes},
                  {QStringLiteral("PRecurr"), QString()},
                  {QStringLiteral("PMax"), toMinute(start)},
                  {QStringLiteral("PMin"), toMinute(end)},
                  {QStringLiteral("PLogonId"), LogonId},
                  {QStringLiteral("PCoId"), QVariant(QMetaType(QMetaType::QString))}});
}

// Location, DiaryMaxTime and DiaryMinTime are not part of this statement; SaveDiarixRecurrence is
// what writes the two bounds. The user id in the WHERE keeps the key of another user's item from
// matching.
bool UpdateDiarixItem(const QString& key, const QDateTime& start, const QDateTime& end, const QString& notes,
                      const QString& subject, const QString& recurr)
{
    if (key.isEmpty())
        return false;
    return write(QStringLiteral("Problem while Updating Diarix: Details\r"),
                 QStringLiteral("UPDATE TL_DIARY SET DiaryStartTime = :PStart, DiaryEndTime = :PEnd, DiaryNotes = :PNotes, "
                                "DiarySubject = :PSubject, DiaryRecurr = :PRecurr WHERE DiaryId = :PId AND DiaryUserId = :PLogonId"),
                 {{QStringLiteral("PStart"), toMinute(start)},
                  {QStringLiteral("PEnd"), toMinute(end)},
                  {QStringLiteral("PNotes"), notes},
                  {QStringLiteral("PSubject"), subject},
                  {QStringLiteral("PRecurr"), recurr},
                  {QStringLiteral("PId"), key},
                  {QStringLiteral("PLogonId"), LogonId}});
}

// A recurring appointment is a single row with a rule, so this removes all its occurrences at
// once.
bool DeleteDiarixItem(const QString& key)
{
    if (key.isEmpty())
        return false;
    return write(QStringLiteral("Problem while deleting Appointment: Details\r"),
                 QStringLiteral("DELETE FROM TL_DIARY WHERE DiaryId = :PId AND DiaryUserId = :PLogonId"),
                 {{QStringLiteral("PId"), key}, {QStringLiteral("PLogonId"), LogonId}});
}

// Rule and bounds go into one statement because FetchDiarixItems selects by DiaryMaxTime alone: a
// new rule beside an old maximum could drop the item from days on which it still occurs. Set all
// three globals before calling.
bool SaveDiarixRecurrence()
{
    if (DiarixSelectedKey.isEmpty())
        return false;
    return write(QStringLiteral("Problem while Updating Recurrent Appointment : Details\r"),
                 QStringLiteral("UPDATE TL_DIARY SET DiaryRecurr = :PRECurrItem, DiaryMaxTime = :PMaxStartTime, "
                                "DiaryMinTime = :PMinEndTime WHERE DiaryId = :PRDKey AND DiaryUserId = :PLogonId"),
                 {{QStringLiteral("PRECurrItem"), DiarixRecurrency},
                  {QStringLiteral("PMaxStartTime"), toMinute(DiarixRecurMaxDate)},
                  {QStringLiteral("PMinEndTime"), toMinute(DiarixRecurMinDate)},
                  {QStringLiteral("PRDKey"), DiarixSelectedKey},
                  {QStringLiteral("PLogonId"), LogonId}});
}

void LoadDiarixList()
{
    TADODataSet& set = dm().ADODiarixDataSet;
    try {
        auto* grid = FormControl<TDataGrid>(QStringLiteral("frmDiarix"), QStringLiteral("grdDiarix"));
        // Closed before the columns are replaced, so that the grid does not change its layout over
        // the open rows of the previous day.
        set.Close();
        grid->SetColumns({{QStringLiteral("DiarySubject"), QStringLiteral("Subject"), Qt::AlignLeft | Qt::AlignVCenter, 120},
                          {QStringLiteral("DiaryLocation"), QStringLiteral("Location"), Qt::AlignLeft | Qt::AlignVCenter, 150},
                          {QStringLiteral("DiaryStartTime"), QStringLiteral("Start"), Qt::AlignLeft | Qt::AlignVCenter, 160},
                          {QStringLiteral("DiaryEndTime"), QStringLiteral("End"), Qt::AlignLeft | Qt::AlignVCenter, 160},
                          {QStringLiteral("DiaryNotes"), QStringLiteral("Notes and Activities"), Qt::AlignLeft | Qt::AlignVCenter, 400}});
        EnsureConnected(set);
        // The day as a half-open range of its start times: the same rows as comparing the date's parts.
        const QDate day = DiarixListDate.isValid() ? DiarixListDate : DeskToday();
        // For 12 March the bounds are 12 March 00:00 and 13 March 00:00: an item at 23:59 is
        // listed, one at the following midnight belongs to the next day. Only the stored start
        // counts, so a recurring item shows on its first day and not on later occurrences.
        BindGrid(set, dm().ADODiarixDataSource, grid,
                 QStringLiteral("SELECT DiaryId, DiarySubject, DiaryNotes, DiaryStartTime, DiaryEndTime, DiaryMaxTime, "
                                "DiaryMinTime, DiaryLocation FROM TL_DIARY WHERE DiaryUserId = :PLogonId "
                                "AND DiaryStartTime >= :PDayStart AND DiaryStartTime < :PDayEnd ORDER BY DiaryStartTime, DiaryId"),
                 {{QStringLiteral("PLogonId"), LogonId},
                  {QStringLiteral("PDayStart"), QDateTime(day, QTime(0, 0))},
                  {QStringLiteral("PDayEnd"), QDateTime(day.addDays(1), QTime(0, 0))}});
        // Row heights depend on the loaded texts and the count on the open set, so both steps come
        // after BindGrid.
        grid->resizeRowsToContents();
        FormControl<QLabel>(QStringLiteral("frmDiarix"), QStringLiteral("lblRDRecords"))
            ->setText(QString::number(set.RecordCount()) + QStringLiteral(" Appointment(s)"));
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Fetching Diarix Appointments failed - shut down and re-try ") + e.Message, mtError, mbOK);
    }
}

// Looks up DiarixNotesKey among the user's own rows. False stands for both no such row and a
// failed fetch, and only the failure shows a dialog. In either case row keeps what the caller had
// in it.
bool FetchDiarixNotes(TDiaryRow& row)
{
    TADOQuery& q = dm().TLDiarixQuery2;
    try {
        EnsureConnected(q);
        if (!RunFetch(q,
                      QStringLiteral("SELECT DiaryId, DiarySubject, DiaryLocation, DiaryNotes, DiaryStartTime, DiaryEndTime "
                                     "FROM TL_DIARY WHERE DiaryId = :TLDBKEY AND DiaryUserId = :PLogonId"),
                      {{QStringLiteral("TLDBKEY"), DiarixNotesKey}, {QStringLiteral("PLogonId"), LogonId}},
                      QStringLiteral("Problem while fetching Diarix Notes and additional data: Details\r")))
            return false;
        const bool found = !q.IsEmpty();
        if (found)
            row = rowFrom(q);
        q.Close();
        return found;
    } catch (const EDatabaseError& e) {
        q.Close();
        MessageDlg(QStringLiteral("Problem while fetching Diarix Notes and additional data: Details\r") + e.Message, mtError, mbOK);
        return false;
    }
}

bool UpdateDiarixNotes()
{
    if (DiarixNotesKey.isEmpty())
        return false;
    return write(QStringLiteral("Problem while updating Diarix database with notes: Details\r"),
                 QStringLiteral("UPDATE TL_DIARY SET DiaryNotes = :PTLNotes, DiarySubject = :PTLSubject, "
                                "DiaryLocation = :PTLLocation WHERE DiaryId = :PTLDBKEY AND DiaryUserId = :PLogonId"),
                 {{QStringLiteral("PTLNotes"), DiarixNoteText},
                  {QStringLiteral("PTLSubject"), DiarixNoteSubject},
                  {QStringLiteral("PTLLocation"), DiarixNoteLocation},
                  {QStringLiteral("PTLDBKEY"), DiarixNotesKey},
                  {QStringLiteral("PLogonId"), LogonId}});
}

// An empty result can mean no row, an empty pad or a failed fetch. Only *read tells the failure
// apart, so a caller that may save the text back should pass it, or a failed load could end in a
// stored pad being overwritten with nothing.
QString LoadDiarixScratchPad(bool* read)
{
    TADOQuery& q = dm().TLDiarixQuery2;
    if (read)
        *read = false;
    try {
        EnsureConnected(q);
        if (!RunFetch(q,
                      QStringLiteral("SELECT BlackBoardNotes FROM TL_BLACKBOARD WHERE BlackBoardCalType = :PCalType "
                                     "AND BlackBoardUser = :PUserLogon AND BlackBoardCoID = :PCoId"),
                      {{QStringLiteral("PCalType"), kCalType}, {QStringLiteral("PUserLogon"), LogonId}, {QStringLiteral("PCoId"), QString()}},
                      QStringLiteral("Problem while fetching Diarix Scratch Pad. : Details\r")))
            return {};
        const QString text = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("BlackBoardNotes")).AsString().trimmed();
        q.Close();
        if (read)
            *read = true;
        return text;
    } catch (const EDatabaseError& e) {
        q.Close();
        MessageDlg(QStringLiteral("Problem while fetching Diarix Scratch Pad. : Details\r") + e.Message, mtError, mbOK);
        return {};
    }
}

bool SaveDiarixScratchPad(const QString& text)
{
    const TParamValues params{{QStringLiteral("PNotes"), text.trimmed()},
                              {QStringLiteral("PNow"), Now()},
                              {QStringLiteral("PCoId"), QString()},
                              {QStringLiteral("PUser"), LogonId},
                              {QStringLiteral("PCalType"), kCalType}};
    // The user's row is updated when it exists and made otherwise, in one transaction.
    return RunWriteUnit(dm().TLDiarixQuery2, QStringLiteral("Problem while updating Diarix Scrarch Pad. : Details\r"),
                        [&](TCustomADODataSet& q) {
                            // The count of rows touched decides what follows: zero means that the
                            // user has no pad row yet. Both statements use the same five parameter
                            // names, so one params list serves them.
                            const int n = ExecBound(q,
                                                    QStringLiteral("UPDATE TL_BLACKBOARD SET BlackBoardNotes = :PNotes, "
                                                                   "BlackBoardDateTime = :PNow WHERE BlackBoardCoID = :PCoId "
                                                                   "AND BlackBoardUser = :PUser AND BlackBoardCalType = :PCalType"),
                                                    params);
                            if (n == 0)
                                ExecBound(q,
                                          QStringLiteral("INSERT INTO TL_BLACKBOARD (BlackBoardCoID, BlackBoardCalType, BlackBoardUser, "
                                                         "BlackBoardNotes, BlackBoardDateTime) VALUES (:PCoId, :PCalType, :PUser, "
                                                         ":PNotes, :PNow)"),
                                          params);
                            return TUnitReport{};
                        });
}

QString DiarixAlarmText(const QString& armedAt)
{
    // The time is inserted exactly as the caller formatted it, and the carriage return puts the
    // message on a second line.
    return QStringLiteral("Time is: ") + armedAt + QStringLiteral("\rA scheduled appointment is due to start.");
}
