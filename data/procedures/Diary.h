#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

// Each user's diary (TL_DIARY) and scratch pad (TL_BLACKBOARD). Every read and every write is
// limited to the logged-in user (LogonId): another user's rows are never listed or changed.

// The diary form's shared state.
extern QDateTime DiarixFromDate;   // first day shown; items are read from its date on
extern QDate DiarixListDate;       // day of the appointment list
extern QString DiarixNewKey;       // key made for the item being inserted
extern QString DiarixSelectedKey;  // item picked for deletion or recurrence
extern QString DiarixNotesKey;     // item shown in the notes form
extern QString DiarixRecurrency;   // the rule being written
extern QDateTime DiarixRecurMaxDate, DiarixRecurMinDate;
extern bool DiarixItemMoved;       // an item was moved or resized since a date was picked
extern QString DiarixNoteSubject, DiarixNoteLocation, DiarixNoteText;

struct TDiaryRow {
    QString Id;
    QDateTime Start, End, MaxTime, MinTime;
    QString Subject, Location, Notes, Recurr;
};

// Appointments of the user whose last occurrence is on or after from's date; ok false after the
// error dialog.
QVector<TDiaryRow> FetchDiarixItems(const QDate& from, bool* ok = nullptr);
// A new appointment of the user (start and end to the minute); false after the error dialog.
bool InsertDiarixItem(const QString& key, const QDateTime& start, const QDateTime& end, const QString& subject,
                      const QString& location, const QString& notes);
// A moved or resized appointment: start, end, notes, subject and rule.
bool UpdateDiarixItem(const QString& key, const QDateTime& start, const QDateTime& end, const QString& notes,
                      const QString& subject, const QString& recurr);
bool DeleteDiarixItem(const QString& key);
// DiarixRecurrency, DiarixRecurMaxDate and DiarixRecurMinDate into the row DiarixSelectedKey.
bool SaveDiarixRecurrence();

// Into frmDiarix.grdDiarix: the user's appointments starting on DiarixListDate; lblRDRecords counts them.
void LoadDiarixList();
// The row DiarixNotesKey; false when there is none (or after the error dialog).
bool FetchDiarixNotes(TDiaryRow& row);
// DiarixNoteText, DiarixNoteSubject and DiarixNoteLocation into the row DiarixNotesKey.
bool UpdateDiarixNotes();

// The user's scratch pad, trimmed; empty without one. *read turns false when the fetch failed
// (after its error dialog).
QString LoadDiarixScratchPad(bool* read = nullptr);
// Stores the trimmed text: the first save makes the user's row, later ones update it.
bool SaveDiarixScratchPad(const QString& text);

// "A scheduled appointment is due to start." with the time the alarm was armed.
QString DiarixAlarmText(const QString& armedAt);
