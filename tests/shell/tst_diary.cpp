// The diary, the to-do list and the about box over a test database.
#include "Diarix.h"
#include "Diary.h"
#include "FormControls.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "DataModFixture.h"
#include "AboutQuendles.h"
#include "ToDoList.h"
#include "CanvasDocument.h"
#include "PdfText.h"
#include "ExeInfo.h"
#include "RecurrenceDialog.h"

#include "DataGrid.h"
#include "GridFooters.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVariantMap>
#include <memory>

// Drives the diary windows, the to-do window and the about box through their own controls and
// handlers, then reads the tables back to see what was stored. Before each test a new database and
// a new pair of diary forms are made and put in the program's global pointers, with "anna" as the
// user logged on; afterwards they are taken down in reverse. A test adds its rows with addRow
// before it shows a form, since the forms read as they are shown or as a day is picked. Message
// and modal scripts stand in for the clerk, so they have to exist before the call that raises a
// message or opens a dialog.
class TstDiary : public QObject, public TDataModFixture {
    Q_OBJECT
    std::unique_ptr<TfrmDiarix> diary;
    std::unique_ptr<TfrmDiarixNotes> notes;

    // Stores the start in DiaryMaxTime and the end in DiaryMinTime, as the diary itself does for
    // an appointment that does not recur. The subject is made from the id, so "{mine}" gets
    // "{mine} subject" and a test can tell from a grid cell which row it came from.
    void addRow(const QString& id, const QString& user, const QDateTime& start, const QDateTime& end, const QString& recurr = {})
    {
        exec("INSERT INTO TL_DIARY (DiaryId, DiaryStartTime, DiaryEndTime, DiarySubject, DiaryLocation, DiaryNotes, "
             "DiaryRecurr, DiaryMaxTime, DiaryMinTime, DiaryUserId) VALUES (:id, :s, :e, :subj, 'Hall', 'n', :r, :mx, :mn, :u)",
             {{"id", id}, {"s", start}, {"e", end}, {"subj", id + " subject"}, {"r", recurr}, {"mx", start}, {"mn", end}, {"u", user}});
    }
    // Keeps the order in which the planner holds its items, so a comparison with a list checks the
    // order as well as the contents. A recurring appointment gives its key once for each
    // occurrence shown.
    QStringList plannerKeys()
    {
        QStringList keys;
        for (const TPlannerItem& i : Control<TPlanner>(diary, "plnDiarix")->Items())
            keys << i.Key;
        return keys;
    }

private slots:
    void init();
    void cleanup();
    void newAppointmentTakesTheEditsOrTheDefaults();
    void anotherUsersAppointmentsAreNeverReadOrChanged();
    void plannerReadsWhatCanStillOccurAndListsOneDay();
    void weeklyRecurrenceIsShownOnItsDates();
    void movedAppointmentIsStillFound();
    void rightClickFindsAnItemACellOrNothing_data();
    void rightClickFindsAnItemACellOrNothing();
    void notesFormSavesTrimmedTexts();
    void scratchPadIsMadeOnceThenUpdated();
    void alarmRaisesOnceBeforeTheStart();
    void toDoListIsSavedTrimmedAndKeepsItsRow();
    void aFormWhoseReadFailsStoresNothing_data();
    void aFormWhoseReadFailsStoresNothing();
    void aboutBoxTexts();
};

// Qt Test calls this before every test function and again before every data row, so no row or
// selected day carries over. The data module has to be open and LogonId set before a form is
// shown, because the diary reads the rows of that user.
void TstDiary::init()
{
    QN_REQUIRE_BACKEND();
    AssignGlobalTexts();
    openDataMod();
    LogonId = QStringLiteral("anna");
    diary = std::make_unique<TfrmDiarix>();
    // The global is only a second pointer to the form; the unique_ptr keeps the ownership. Free
    // functions such as LoadDiarixList take no form argument, yet their result shows up in this
    // form's grid.
    frmDiarix = diary.get();
    notes = std::make_unique<TfrmDiarixNotes>();
    frmDiarixNotes = notes.get();
}

void TstDiary::cleanup()
{
    // The globals are emptied before the forms are destroyed, so no code can reach a dead form
    // through them. The data module is closed last, when no form that reads from it is left.
    frmDiarix = nullptr;
    frmDiarixNotes = nullptr;
    notes.reset();
    diary.reset();
    closeDataMod();
}

void TstDiary::newAppointmentTakesTheEditsOrTheDefaults()
{
    TMessageScript messages;
    diary->show();
    const QDate today = QDate::currentDate();
    // Left as the form opens them: the default subject and location.
    Control<TPlanner>(diary, "plnDiarix")->SelectCells(today, 20, 21);
    // An empty subject falls back to "Appointment". The location is left as the form set it, which
    // gives the "N/A" in the notes below.
    Control<QLineEdit>(diary, "edtSubject")->clear();
    diary->popNewAppointmentClick();
    // No WHERE is needed while the table holds a single row. The values come back under lower-case
    // field names, whatever the spelling in the statement.
    QVariantMap r = row("SELECT DiarySubject, DiaryNotes, DiaryLocation, DiaryUserId, DiaryStartTime, DiaryEndTime, "
                        "DiaryMaxTime, DiaryMinTime FROM TL_DIARY");
    QCOMPARE(r.value("diarysubject").toString(), QStringLiteral("Appointment"));
    // The notes of a new appointment are put together from the subject and the location, parted by
    // a lone carriage return.
    QCOMPARE(r.value("diarynotes").toString(), QStringLiteral("Appointment\r(Location N/A)"));
    QCOMPARE(r.value("diaryuserid").toString(), QStringLiteral("anna"));
    // The cells are half hours counted from midnight: cell 20 begins at 20 x 30 minutes = 10:00,
    // and cell 21, the last one selected, ends at 22 x 30 minutes = 11:00.
    QCOMPARE(r.value("diarystarttime").toDateTime(), QDateTime(today, QTime(10, 0)));
    QCOMPARE(r.value("diaryendtime").toDateTime(), QDateTime(today, QTime(11, 0)));
    // Without a recurrence DiaryMaxTime is the start and DiaryMinTime the end. The planner relies
    // on DiaryMaxTime to find what can still occur, so a new row must not leave it empty.
    QCOMPARE(r.value("diarymaxtime").toDateTime(), QDateTime(today, QTime(10, 0)));
    QCOMPARE(r.value("diarymintime").toDateTime(), QDateTime(today, QTime(11, 0)));
    QCOMPARE(Control<TPlanner>(diary, "plnDiarix")->Items().size(), 1);

    // A single cell is a valid selection too. This second appointment uses typed texts, with
    // blanks around the subject that must not reach the table.
    Control<TPlanner>(diary, "plnDiarix")->SelectCells(today, 24, 24);
    Control<QLineEdit>(diary, "edtSubject")->setText("  Supplier meeting ");
    Control<QLineEdit>(diary, "edtLocation")->setText("Office 2");
    diary->popNewAppointmentClick();
    // The first appointment kept the default subject, so leaving that subject out finds the second
    // row without knowing its generated id.
    r = row("SELECT DiarySubject, DiaryNotes, DiaryLocation FROM TL_DIARY WHERE DiarySubject <> 'Appointment'");
    QCOMPARE(r.value("diarysubject").toString(), QStringLiteral("Supplier meeting"));
    QCOMPARE(r.value("diarynotes").toString(), QStringLiteral("Supplier meeting\r(Location Office 2)"));
    QCOMPARE(r.value("diarylocation").toString(), QStringLiteral("Office 2"));
    // The edits are set back for the next one.
    QCOMPARE(Control<QLineEdit>(diary, "edtSubject")->text(), QStringLiteral("Appointment"));
    QCOMPARE(Control<QLineEdit>(diary, "edtLocation")->text(), QStringLiteral("N/A"));
    QVERIFY(messages.Texts().isEmpty());
}

void TstDiary::anotherUsersAppointmentsAreNeverReadOrChanged()
{
    TMessageScript messages;
    const QDateTime at(QDate::currentDate(), QTime(9, 0));
    // Both appointments have the same hours, so the user is what sets them apart in every read and
    // write below.
    addRow("{mine}", "anna", at, at.addSecs(3600));
    addRow("{theirs}", "boris", at, at.addSecs(3600));
    diary->show();
    QCOMPARE(plannerKeys(), QStringList{"{mine}"});

    // Both calls return true although the row belongs to another user and stays as it was. The
    // result therefore does not tell whether a row was changed; the table has to be read for that.
    QVERIFY(UpdateDiarixItem("{theirs}", at.addDays(1), at.addDays(1).addSecs(60), "x", "x", {}));
    QVERIFY(DeleteDiarixItem("{theirs}"));
    // The notes functions take the row from DiarixNotesKey and the new texts from the DiarixNote
    // globals. The fetch reports false for a key of another user, and the update leaves that row
    // alone.
    DiarixNotesKey = "{theirs}";
    TDiaryRow r;
    QVERIFY(!FetchDiarixNotes(r));
    DiarixNoteText = DiarixNoteSubject = DiarixNoteLocation = "changed";
    UpdateDiarixNotes();
    // SaveDiarixRecurrence likewise works on globals: the selected key, the rule and the two limit
    // dates. All are filled here, so nothing but the user can hold the write back.
    DiarixSelectedKey = "{theirs}";
    DiarixRecurrency = "RRULE:FREQ=DAILY;INTERVAL=1;COUNT=2";
    DiarixRecurMaxDate = DiarixRecurMinDate = at;
    SaveDiarixRecurrence();
    // This read has no condition on the user, so it sees what the diary hides. Had the row been
    // deleted, the subject would come back empty and the first comparison would fail.
    const QVariantMap theirs = row("SELECT DiarySubject, DiaryStartTime, DiaryRecurr FROM TL_DIARY WHERE DiaryId = '{theirs}'");
    QCOMPARE(theirs.value("diarysubject").toString(), QStringLiteral("{theirs} subject"));
    QCOMPARE(theirs.value("diarystarttime").toDateTime(), at);
    QVERIFY(theirs.value("diaryrecurr").toString().isEmpty());

    DiarixListDate = at.date();
    LoadDiarixList();
    QCOMPARE(Control<TDataGrid>(diary, "grdDiarix")->RowCount(), 1);
    QCOMPARE(CellTextOf(Control<TDataGrid>(diary, "grdDiarix"), "DiarySubject", 1), QStringLiteral("{mine} subject"));
}

void TstDiary::plannerReadsWhatCanStillOccurAndListsOneDay()
{
    TMessageScript messages;
    const QDate day(2027, 3, 10);
    // The rows sit on the edges of the day: one starts before it and runs into it, two lie within
    // it, and one starts at the midnight that ends it.
    addRow("{before}", "anna", QDateTime(day.addDays(-1), QTime(23, 0)), QDateTime(day, QTime(1, 0)));
    addRow("{first}", "anna", QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(9, 0)));
    addRow("{second}", "anna", QDateTime(day, QTime(14, 0)), QDateTime(day, QTime(15, 0)));
    addRow("{next}", "anna", QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day.addDays(1), QTime(1, 0)));
    diary->show();
    diary->dteCalDiarixSelectDate(day);
    // One that started the evening before is not shown, even though it ends on the day.
    QCOMPARE(plannerKeys(), (QStringList{"{first}", "{second}", "{next}"}));

    // The list takes the one day picked, unlike the planner, which also shows later days. "{next}"
    // starts at 00:00 on 11 March and so is left out, which makes two rows.
    diary->dteDiarixSearchSelectDate(day);
    QCOMPARE(Control<TDataGrid>(diary, "grdDiarix")->RowCount(), 2);
    QCOMPARE(CellTextOf(Control<TDataGrid>(diary, "grdDiarix"), "DiarySubject", 1), QStringLiteral("{first} subject"));
    QCOMPARE(CellTextOf(Control<TDataGrid>(diary, "grdDiarix"), "DiarySubject", 2), QStringLiteral("{second} subject"));
    QCOMPARE(Control<QLabel>(diary, "lblRDRecords")->text(), QStringLiteral("2 Appointment(s)"));
}

void TstDiary::weeklyRecurrenceIsShownOnItsDates()
{
    TMessageScript messages;
    TModalScript modal;
    const QDate monday(2027, 3, 1);
    addRow("{weekly}", "anna", QDateTime(monday, QTime(9, 0)), QDateTime(monday, QTime(10, 0)));
    diary->show();
    diary->dteCalDiarixSelectDate(monday);
    // The planner must span all five occurrences for the comparison below. With 31 days from 1
    // March it reaches the end of the month, well past the last one on 15 March.
    Control<QSpinBox>(diary, "btnNumDays")->setValue(31);
    Control<TPlanner>(diary, "plnDiarix")->SelectItem("{weekly}");
    // The function is kept by the script and run once the dialog is open, while
    // btnTLRecurrEditClick is still waiting for it. The rule is set through the dialog's own
    // method and accepted as with its OK button.
    modal.Then([](QDialog* d) {
        auto* dialog = qobject_cast<TRecurrenceDialog*>(d);
        QVERIFY(dialog);
        TRecurRule r;
        r.Frequency = TRecurFrequency::Weekly;
        // The weekdays count from Monday as 1, so 1 and 4 are written as MO and TH in the stored
        // rule.
        r.WeekDays = {1, 4};
        r.Count = 5;
        dialog->SetRule(r, QDate(2027, 3, 1));
        d->accept();
    });
    diary->btnTLRecurrEditClick();
    const QVariantMap r = row("SELECT DiaryRecurr, DiaryMaxTime, DiaryMinTime FROM TL_DIARY");
    QCOMPARE(r.value("diaryrecurr").toString(), QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,TH;COUNT=5"));
    // Five occurrences on Mondays and Thursdays from 1 March fall on 1, 4, 8, 11 and 15 March.
    // DiaryMaxTime moves to the start of the last one, 15 March at 09:00.
    QCOMPARE(r.value("diarymaxtime").toDateTime(), QDateTime(QDate(2027, 3, 15), QTime(9, 0)));
    QList<QDate> shown;
    // One stored row gives an item for each occurrence in the span, and each is marked as
    // recurrent.
    for (const TPlannerItem& i : Control<TPlanner>(diary, "plnDiarix")->Items()) {
        QVERIFY(i.Recurrent);
        shown << i.Start.date();
    }
    QCOMPARE(shown, (QList<QDate>{{2027, 3, 1}, {2027, 3, 4}, {2027, 3, 8}, {2027, 3, 11}, {2027, 3, 15}}));
    // A later first day still finds the series through its last occurrence.
    diary->dteCalDiarixSelectDate(QDate(2027, 3, 12));
    // The row itself starts on 1 March, but its DiaryMaxTime of 15 March is not before the 12th.
    // Of the five dates just the 15th is left to show.
    QCOMPARE(Control<TPlanner>(diary, "plnDiarix")->Items().size(), 1);

    // Without a selection nothing is asked.
    Control<TPlanner>(diary, "plnDiarix")->SelectItem({});
    diary->btnTLRecurrEditClick();
    QCOMPARE(messages.Texts().last(), QStringLiteral("Please select the appointment\rto be recurring."));
}

void TstDiary::movedAppointmentIsStillFound()
{
    TMessageScript messages;
    const QDate day(2027, 4, 5);
    addRow("{m}", "anna", QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
    diary->show();
    diary->dteCalDiarixSelectDate(day);
    // Drag the item two days to the right and one hour down.
    const QRect item = Control<TPlanner>(diary, "plnDiarix")->ItemRect("{m}");
    QVERIFY(!item.isNull());
    // The cell gives the column of the target day and the height of a half hour. Its row does not
    // matter, since the vertical distance is counted from the item: two cell heights are one hour.
    const QRect target = Control<TPlanner>(diary, "plnDiarix")->CellRect(day.addDays(2), 20);
    QWidget* vp = Control<TPlanner>(diary, "plnDiarix")->viewport();
    const QPoint from = item.center();
    const QPoint to(target.center().x(), from.y() + 2 * (target.height()));
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    // The move event is built by hand so that it carries the left button as held down, which is
    // what makes it part of a drag.
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    // The drop writes the row at once. Start, end and DiaryMaxTime move together by two days and
    // one hour, from 5 April 09:00 to 7 April 10:00 for the start.
    const QVariantMap r = row("SELECT DiaryStartTime, DiaryEndTime, DiaryMaxTime FROM TL_DIARY");
    QCOMPARE(r.value("diarystarttime").toDateTime(), QDateTime(day.addDays(2), QTime(10, 0)));
    QCOMPARE(r.value("diaryendtime").toDateTime(), QDateTime(day.addDays(2), QTime(11, 0)));
    QCOMPARE(r.value("diarymaxtime").toDateTime(), QDateTime(day.addDays(2), QTime(10, 0)));
    // The new first day, 6 April, lies after the old date and before the new one. A DiaryMaxTime
    // left on 5 April would make the appointment vanish from this view.
    diary->dteCalDiarixSelectDate(day.addDays(1));
    QCOMPARE(plannerKeys(), QStringList{"{m}"});

    // Picking a date clears the moved flag: a change reported after it is not written.
    diary->dbTLDaySourceUpdateItem("{m}", QDateTime(day, QTime(6, 0)), QDateTime(day, QTime(7, 0)));
    QCOMPARE(row("SELECT DiaryStartTime FROM TL_DIARY").value("diarystarttime").toDateTime(), QDateTime(day.addDays(2), QTime(10, 0)));
}

// A right click on an appointment offers its menu, on a free cell the new-appointment menu; one
// that finds neither tells how to pick an appointment.
void TstDiary::rightClickFindsAnItemACellOrNothing_data()
{
    // The first column says where to click. The others hold what must follow: the object name of
    // the menu that opens, the key left in DiarixSelectedKey and the messages shown.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("an appointment") << "item" << "mnuPopTLItem" << "{r}" << QStringList();
    QTest::newRow("a free cell") << "cell" << "mnuTLPopPlanner" << "" << QStringList();
    QTest::newRow("the day heading") << "heading" << "" << ""
                                     << QStringList{"First click to select the Appointment, then\rRight click the caption to select a menu options."};
}

void TstDiary::rightClickFindsAnItemACellOrNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, menu);
    QFETCH(QString, key);
    QFETCH(QStringList, texts);
    TMessageScript messages;
    const QDate day(2027, 4, 5);
    addRow("{r}", "anna", QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
    diary->show();
    diary->dteCalDiarixSelectDate(day);
    TPlanner* planner = Control<TPlanner>(diary, "plnDiarix");
    // Row 30 of the next day is 15:00, well clear of the one appointment. The heading point below
    // uses the same column, two pixels from the top of the viewport, where the day captions are.
    const QRect cell = planner->CellRect(day.addDays(1), 30);
    const QPoint at = where == "item" ? planner->ItemRect("{r}").center()
                      : where == "cell" ? cell.center()
                                        : QPoint(cell.center().x(), 2);
    // An old key shows whether the click clears the selection. Left in place after a click on a
    // free cell, it would let a later menu command work on the wrong appointment.
    DiarixSelectedKey = "stale";
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, planner->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(planner->viewport(), &click);
    QCOMPARE(messages.Texts(), texts);
    QCOMPARE(DiarixSelectedKey, key);
    // The menu is still open when sendEvent returns, so it can be looked at here. For the heading
    // the expected name is empty, and so both menus must be hidden. Hiding them leaves no pop-up
    // open for the next row.
    for (QMenu* m : {diary->mnuPopTLItem, diary->mnuTLPopPlanner}) {
        QCOMPARE(m->isVisible(), m->objectName() == menu);
        m->hide();
    }
}

void TstDiary::notesFormSavesTrimmedTexts()
{
    TMessageScript messages;
    TModalScript modal;
    const QDate day(2027, 5, 3);
    addRow("{n}", "anna", QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
    diary->show();
    diary->dteCalDiarixSelectDate(day);
    Control<TPlanner>(diary, "plnDiarix")->SelectItem("{n}");
    // The edits must show the stored row before they are changed. That proves the form has read
    // the selected appointment and does not just write what is typed.
    modal.Then([](QDialog* d) {
        auto* f = qobject_cast<TfrmDiarixNotes*>(d);
        QVERIFY(f);
        QCOMPARE(Control<QLineEdit>(f, "edtSubject")->text(), QStringLiteral("{n} subject"));
        QCOMPARE(Control<QLineEdit>(f, "edtLocation")->text(), QStringLiteral("Hall"));
        QVERIFY(!Control<QLineEdit>(f, "edtStartTime")->text().isEmpty());
        Control<QLineEdit>(f, "edtSubject")->setText("  Renewal ");
        Control<QLineEdit>(f, "edtLocation")->setText(" Lobby ");
        // Line breaks at both ends are cut as well as blanks, and what is stored is the bare
        // sentence.
        Control<QPlainTextEdit>(f, "memNotes")->setPlainText("\n  Bring the contract  \n");
        Control<QPushButton>(f, "btnSaveTLNotes")->click();
    });
    // The call returns after the dialog has been dealt with, so the row read next already holds
    // the saved texts.
    diary->popEditTLItemClick();
    const QVariantMap r = row("SELECT DiarySubject, DiaryLocation, DiaryNotes FROM TL_DIARY");
    QCOMPARE(r.value("diarysubject").toString(), QStringLiteral("Renewal"));
    QCOMPARE(r.value("diarylocation").toString(), QStringLiteral("Lobby"));
    QCOMPARE(r.value("diarynotes").toString(), QStringLiteral("Bring the contract"));
    // The planner must show the new subject without the day being picked again.
    QCOMPARE(Control<TPlanner>(diary, "plnDiarix")->Items().value(0).Caption, QStringLiteral("Renewal"));
}

void TstDiary::scratchPadIsMadeOnceThenUpdated()
{
    TMessageScript messages;
    // The first save makes the row and the second one changes it, so one row is left holding the
    // later text, trimmed.
    QVERIFY(SaveDiarixScratchPad("  first  "));
    QVERIFY(SaveDiarixScratchPad("second\n"));
    QCOMPARE(count("TL_BLACKBOARD"), 1);
    QCOMPARE(LoadDiarixScratchPad(), QStringLiteral("second"));
    const QVariantMap r = row("SELECT BlackBoardCoID, BlackBoardCalType, BlackBoardUser FROM TL_BLACKBOARD");
    QCOMPARE(r.value("blackboardcoid").toString(), QString());
    QCOMPARE(r.value("blackboardcaltype").toString(), QStringLiteral("DIARIX"));
    QCOMPARE(r.value("blackboarduser").toString(), QStringLiteral("anna"));
    // The pad belongs to the user logged on. Another user without a row reads an empty text and
    // not anna's.
    LogonId = "boris";
    QCOMPARE(LoadDiarixScratchPad(), QString());
}

void TstDiary::alarmRaisesOnceBeforeTheStart()
{
    TMessageScript messages;
    QDateTime now(QDate(2027, 6, 1), QTime(9, 0));
    TDiarixAlarm alarm;
    // The clock holds a reference to now, so each change of the variable below moves the alarm's
    // time without any waiting.
    alarm.Clock = [&] { return now; };
    alarm.Arm({{"{a}", QDateTime(QDate(2027, 6, 1), QTime(10, 0)), QDateTime(QDate(2027, 6, 1), QTime(11, 0)), "A", false}});
    QCOMPARE(alarm.Check(), 0); // an hour before
    now = now.addSecs(29 * 60);
    QCOMPARE(alarm.Check(), 0); // 31 minutes before
    now = now.addSecs(60);
    QCOMPARE(alarm.Check(), 1); // 30 minutes before
    QCOMPARE(messages.Texts(), QStringList{"Time is: 09:00\rA scheduled appointment is due to start."});
    now = now.addSecs(60);
    // Arming again with the same key must not forget that this appointment was announced. At 09:31
    // it is still within the half hour, so a forgotten key would raise it a second time.
    alarm.Arm({{"{a}", QDateTime(QDate(2027, 6, 1), QTime(10, 0)), QDateTime(QDate(2027, 6, 1), QTime(11, 0)), "A", false}});
    QCOMPARE(alarm.Check(), 0); // re-armed: still once
    now = QDateTime(QDate(2027, 6, 1), QTime(10, 0));
    QCOMPARE(alarm.Check(), 0); // started
}

void TstDiary::toDoListIsSavedTrimmedAndKeepsItsRow()
{
    TMessageScript messages;
    TfrmToDo todo;
    // The global points to a form on the stack, so it is emptied at the end of the test, before
    // the form goes out of scope.
    frmToDo = &todo;
    todo.show();
    // The break between the two tasks has to stay, while the empty lines and blanks around the
    // whole text go.
    Control<QPlainTextEdit>(&todo, "memToDo")->setPlainText("\n\n  Order towels\nCall the plumber  \n\n");
    todo.btnSaveClick();
    QCOMPARE(row("SELECT LetText FROM qn_LETTERS WHERE LetID = 'TODO'").value("lettext").toString(),
             QStringLiteral("Order towels\nCall the plumber"));
    // The text passed to count may carry a WHERE after the table name. A single row shows that the
    // save changed the list's row and added none.
    QCOMPARE(count("qn_LETTERS WHERE LetID = 'TODO'"), 1);
    todo.hide();
    Control<QPlainTextEdit>(&todo, "memToDo")->setPlainText("unsaved");
    todo.show(); // read again on every show
    QCOMPARE(Control<QPlainTextEdit>(&todo, "memToDo")->toPlainText(), QStringLiteral("Order towels\nCall the plumber"));
    // The memo itself enforces its limit when a text is set, so an overlong list is cut before it
    // can be saved.
    Control<QPlainTextEdit>(&todo, "memToDo")->setPlainText(QString(950, 'x'));
    QCOMPARE(Control<QPlainTextEdit>(&todo, "memToDo")->toPlainText().size(), TfrmToDo::MaxLength);

    // The print takes the memo as it stands, saved or not, and carries long lists to a second page.
    exec("DELETE FROM QN_COMPANY");
    // With the table emptied first, this is the one company name the print can pick up. It is
    // looked for on page two to show that the heading repeats.
    exec("INSERT INTO QN_COMPANY (CompID, CompName) VALUES (1, 'Harbour Inn')");
    QStringList tasks;
    // The 55 lines hold 9 x 13 + 46 x 14 characters and 54 line breaks, 815 in all. That has to
    // fit into MaxLength, or the last tasks would be cut and the check on page two would fail.
    for (int i = 1; i <= 55; ++i)
        tasks << QStringLiteral("Task number %1").arg(i);
    Control<QPlainTextEdit>(&todo, "memToDo")->setPlainText(tasks.join('\n'));
    const QString pdf = db->TempPath() + "/todo.pdf";
    TModalScript modal;
    // Printing first asks where the report should go. The script picks a file, so the pages can be
    // read back as text.
    modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
    todo.btnPrintClick();
    const QStringList pages = PdfPageTexts(pdf, false);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains("To Do List"));
    QVERIFY(pages[1].contains("Harbour Inn"));
    // The line break after the 1 matters: without it "Task number 10" would match as well.
    QVERIFY(pages[0].contains("Task number 1\n"));
    QVERIFY(pages[1].contains("Task number 55"));
    QVERIFY(pages[1].contains("Page 2"));
    frmToDo = nullptr;
}

// Opened while its row cannot be read, a form says so once, offers no save and takes no typing
// that Close would then drop: the table back, Save stores nothing over what is kept.
void TstDiary::aFormWhoseReadFailsStoresNothing_data()
{
    // The form column picks the branch below, the table is the one taken away while that form
    // opens, and the edits are the object names of the fields typed into.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("to-do list") << "todo" << "qn_LETTERS" << QStringList{"memToDo"};
    QTest::newRow("appointment notes") << "notes" << "TL_DIARY" << QStringList{"edtSubject", "edtLocation", "memNotes"};
    QTest::newRow("scratch pad") << "pad" << "TL_BLACKBOARD" << QStringList{"memDiarix"};
}

void TstDiary::aFormWhoseReadFailsStoresNothing()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QStringList, edits);
    const QDate day(2027, 5, 3);
    // All three tables get a text, whichever form is under test, because kept() reads all of them.
    addRow("{n}", "anna", QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)));
    exec("UPDATE qn_LETTERS SET LetText = 'Order towels' WHERE LetID = 'TODO'");
    {
        // An inner script takes whatever this save reports, so it is not counted among the
        // messages of the form under test.
        TMessageScript quiet;
        QVERIFY(SaveDiarixScratchPad("Call the plumber"));
    }
    // Joins the three stored texts into one string. A single comparison then shows a write to any
    // of the three tables, not just to the one that was away.
    const auto kept = [&] {
        return row("SELECT LetText FROM qn_LETTERS WHERE LetID = 'TODO'").value("lettext").toString() + '|'
               + row("SELECT DiarySubject, DiaryNotes FROM TL_DIARY").value("diarysubject").toString() + '|'
               + row("SELECT BlackBoardNotes FROM TL_BLACKBOARD").value("blackboardnotes").toString();
    };
    const QString before = kept();
    TfrmToDo todo;
    frmToDo = &todo;
    // The diary has to read and select the appointment while its table is still there. Just the
    // notes dialog opened later may meet the failing read.
    if (form == "notes") {
        diary->show();
        diary->dteCalDiarixSelectDate(day);
        Control<TPlanner>(diary, "plnDiarix")->SelectItem("{n}");
    }

    TMessageScript messages;
    TModalScript modal;
    // Starts as true, so a branch that never gets to look at its Save button fails the check
    // below.
    bool saveOffered = true;
    QStringList typedInto;
    // Types into each edit in turn and notes the names of those whose text changed. A field that
    // is disabled or read-only leaves its text as it was and is not noted.
    const auto type = [&](QWidget* shown) {
        for (const QString& name : edits) {
            QWidget* e = shown->findChild<QWidget*>(name);
            const auto text = [e] {
                auto* line = qobject_cast<QLineEdit*>(e);
                return line ? line->text() : qobject_cast<QPlainTextEdit*>(e)->toPlainText();
            };
            const QString was = text();
            QTest::keyClicks(e, "Fix the lift");
            if (text() != was)
                typedInto << name;
        }
    };
    // With the table under another name the form's read fails, while its rows stay intact for the
    // later comparison.
    exec("ALTER TABLE " + table + " RENAME TO TL_AWAY");
    if (form == "todo") {
        todo.show();
        // The table is back before anything is typed or saved, so a save that went through would
        // succeed and overwrite the text. What stops it has to be the form.
        exec("ALTER TABLE TL_AWAY RENAME TO " + table);
        type(&todo);
        saveOffered = Control<QPushButton>(&todo, "btnSave")->isEnabled();
        Control<QPushButton>(&todo, "btnSave")->click();
        // A click on a disabled button does nothing, so the handler is called directly too. It
        // must refuse by itself.
        todo.btnSaveClick();
    } else if (form == "notes") {
        // The script runs when the dialog is open and its read has failed, which is why the table
        // is put back in here and not before the call.
        modal.Then([&](QDialog* d) {
            exec("ALTER TABLE TL_AWAY RENAME TO " + table);
            type(d);
            saveOffered = Control<QPushButton>(d, "btnSaveTLNotes")->isEnabled();
            Control<QPushButton>(d, "btnSaveTLNotes")->click();
            Control<QPushButton>(d, "btnCloseTLNotes")->click();
        });
        diary->popEditTLItemClick();
    } else {
        diary->show();
        exec("ALTER TABLE TL_AWAY RENAME TO " + table);
        type(diary.get());
        saveOffered = Control<QPushButton>(diary, "btnSaveScratchPad")->isEnabled();
        Control<QPushButton>(diary, "btnSaveScratchPad")->click();
    }
    frmToDo = nullptr;
    QCOMPARE(kept(), before);
    // One message for the failed read, and none for the attempts to save that followed it.
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY(!saveOffered);
    QCOMPARE(typedInto, QStringList());

    // Read again, the same form takes typing once more.
    if (form == "todo") {
        // Hiding and showing makes the form read again, this time with its table in place.
        todo.hide();
        todo.show();
        type(&todo);
    } else if (form == "notes") {
        modal.Then([&](QDialog* d) {
            type(d);
            Control<QPushButton>(d, "btnCloseTLNotes")->click();
        });
        diary->popEditTLItemClick();
    } else {
        diary->hide();
        diary->show();
        type(diary.get());
    }
    // The list was empty until now, so it holds the names from this second round: every edit took
    // the text, in the order given.
    QCOMPARE(typedInto, edits);
}

void TstDiary::aboutBoxTexts()
{
    TfrmAboutQuendles about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tolvane"));
    QCOMPARE(Control<QLabel>(&about, "lblproduct")->text(), QStringLiteral("Tolvane"));
    QCOMPARE(Control<QLabel>(&about, "lblVersion")->text(), QStringLiteral("Version 1.3"));
    // The name and version of the system differ from one machine to the next, so just the pattern
    // "name (version ...)" is checked.
    QVERIFY(Control<QLabel>(&about, "lblOS")->text().contains(QStringLiteral(" (version ")));
    QVERIFY(Control<QLabel>(&about, "lblOS")->text().endsWith(QLatin1Char(')')));
    QCOMPARE(Control<QLabel>(&about, "lblComputerNAme")->text(), QSysInfo::machineHostName());
    QVERIFY(Control<QLabel>(&about, "lblTempDir")->text().endsWith(QDir::separator()));
    QVERIFY(!Control<QLabel>(&about, "lblTradeMarks")->text().isEmpty());
    // The version read from the program file is a separate value from the one on the label and is
    // checked on its own.
    QCOMPARE(TExeInfo().Version(), QStringLiteral("1.2.0.1"));
}

// Makes the main function that runs the slots. The moc file is included after it because a class
// with Q_OBJECT that is declared in a .cpp needs its generated code in the same file.
QTEST_MAIN(TstDiary)
#include "tst_diary.moc"
