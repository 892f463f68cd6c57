/*
 * Runs the diary window, with its planner, appointment list, scratch pad and alarm, and the notes
 * dialog for one appointment. RefreshDiarixItems reads the stored rows, keeps them by key in
 * rows_, has DiarixOccurrences spread them into single occurrences and gives these to the planner,
 * whose items then arm the alarm. A change to an appointment goes to the store first and is
 * followed by a new read, which brings the planner back to what is stored. The Diarix variables
 * are shared with the data functions and the notes form, so they have to be set before the call
 * that relies on them.
 */
#include "Diarix.h"
#include "ui_Diarix.h"
#include "ui_DiarixNotes.h"

#include "DataGrid.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "MessageService.h"
#include "ModalService.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Recurrence.h"
#include "RecurrenceDialog.h"
#include "TextLimit.h"
#include "DeskClock.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

TFormSlot<TfrmDiarix> frmDiarix("frmDiarix");
TFormSlot<TfrmDiarixNotes> frmDiarixNotes("frmDiarixNotes");

namespace {

// The first and last occurrence of a row under its rule: the days it can be shown on.
void occurrenceBounds(const QDateTime& start, const QDateTime& end, const QString& rule, QDateTime& max, QDateTime& min)
{
    // Under a valid rule both bounds are starts, taken from the two ends of the expanded list,
    // which therefore has to be in date order. A rule giving 1, 3 and 5 March at 10:00 sets max to
    // 5 March 10:00 and min to 1 March 10:00.
    const TRecurRule r = TRecurRule::FromText(rule);
    if (!r.IsValid()) {
        max = start;
        min = end;
        return;
    }
    const QVector<TOccurrence> all = ExpandRecurrence(start, end, r);
    // A valid rule may still yield no occurrence, and first() and last() must not be called on an
    // empty list, so both bounds then fall back to the row's own start.
    max = all.isEmpty() ? start : all.last().Start;
    min = all.isEmpty() ? start : all.first().Start;
}

} // namespace

// Each occurrence of a recurring row carries that row's Id, so whichever one the user picks in the
// planner leads back to the same stored row.
QVector<TPlannerItem> DiarixOccurrences(const QVector<TDiaryRow>& rows, const QDate& first, int days)
{
    QVector<TPlannerItem> items;
    const QDateTime from(first, QTime(0, 0));
    // The end is exclusive: seven days from 1 March run from 1 March 00:00 up to 8 March 00:00,
    // and an occurrence starting exactly then is left out.
    const QDateTime to(first.addDays(days), QTime(0, 0));
    for (const TDiaryRow& row : rows) {
        const TRecurRule rule = TRecurRule::FromText(row.Recurr);
        const QString caption = row.Subject.trimmed();
        if (!rule.IsValid()) {
            // The last value marks whether the item comes from a rule: false here, true for the
            // expanded occurrences below.
            items.append({row.Id, row.Start, row.End, caption, false});
            continue;
        }
        for (const TOccurrence& o : ExpandRecurrence(row.Start, row.End, rule)) {
            // Stopping here relies on ExpandRecurrence giving occurrences in order of their start;
            // out of order, later ones inside the window would be lost.
            if (o.Start >= to)
                break;
            if (o.Start >= from)
                items.append({row.Id, o.Start, o.End, caption, true});
        }
    }
    return items;
}

// ---------------------------------------------------------------------------------------------
// Alarm
// ---------------------------------------------------------------------------------------------

TDiarixAlarm::TDiarixAlarm(QObject* parent) : QObject(parent), Clock([] { return DeskNow(); })
{
    // An alarm may come up to about 20 seconds after it falls due. The timer is only set up here;
    // the first Arm starts it.
    timer_.setInterval(20 * 1000);
    connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
}

// Replaces the watched list but leaves raised_ alone, so that arming again after a refresh does
// not repeat an alarm already shown.
void TDiarixAlarm::Arm(const QVector<TPlannerItem>& occurrences)
{
    items_ = occurrences;
    armedAt_ = Clock().time().toString(QStringLiteral("HH:mm"));
    // Starting a running timer would begin its 20 seconds anew, and refreshes in quick succession
    // could keep putting the check off.
    if (!timer_.isActive())
        timer_.start();
}

// An alarm is due from LeadMinutes before the start up to, but not including, the start itself.
// With 30 minutes, an appointment at 10:00 is raised by a check from 09:30 on, and no longer at
// 10:00.
int TDiarixAlarm::Check()
{
    const QDateTime now = Clock();
    int raised = 0;
    for (const TPlannerItem& item : std::as_const(items_)) {
        // The key alone is not enough, since the occurrences of a recurring row share it. With the
        // start added, each occurrence alarms by itself, and an appointment moved to a new time
        // can alarm again.
        const QString id = item.Key + QLatin1Char('@') + item.Start.toString(Qt::ISODate);
        if (raised_.contains(id) || now < item.Start.addSecs(-60 * LeadMinutes) || now >= item.Start)
            continue;
        // Recorded before the message appears: the timer may fire while the box is open, and the
        // nested Check would otherwise raise the same alarm again.
        raised_.insert(id);
        ++raised;
        MessageDlg(DiarixAlarmText(armedAt_), mtInformation, mbOK);
    }
    return raised;
}

// ---------------------------------------------------------------------------------------------
// Planner form
// ---------------------------------------------------------------------------------------------

TfrmDiarix::TfrmDiarix(QWidget* parent) : TQnForm(parent), Alarm(this), ui(new Ui::TfrmDiarix)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    ui->grdDiarix->SetHeaderBold(true);

    mnuTLPopPlanner = new QMenu(this);
    mnuTLPopPlanner->setObjectName(QStringLiteral("mnuTLPopPlanner"));
    popNewAppointment = mnuTLPopPlanner->addAction(QStringLiteral("&New Appointment"));
    popNewAppointment->setObjectName(QStringLiteral("popNewAppointment"));
    mnuPopTLItem = new QMenu(this);
    mnuPopTLItem->setObjectName(QStringLiteral("mnuPopTLItem"));
    popEditTLItem = mnuPopTLItem->addAction(QStringLiteral("&Edit Appointment"));
    popEditTLItem->setObjectName(QStringLiteral("popEditTLItem"));
    popDeleteAppointment = mnuPopTLItem->addAction(QStringLiteral("&Delete Appointment"));
    popDeleteAppointment->setObjectName(QStringLiteral("popDeleteAppointment"));
    ui->plnDiarix->SetGridPopup(mnuTLPopPlanner);
    ui->plnDiarix->SetItemPopup(mnuPopTLItem);

    connect(ui->dteCalDiarix, &QCalendarWidget::clicked, this, &TfrmDiarix::dteCalDiarixSelectDate);
    // clicked covers the mouse, while activated comes with Enter or a double click, so a date can
    // be chosen from the keyboard too. setSelectedDate emits neither, so setting the date in code
    // does not reload the planner.
    connect(ui->dteCalDiarix, &QCalendarWidget::activated, this, &TfrmDiarix::dteCalDiarixSelectDate);
    connect(ui->btnNumDays, &QSpinBox::valueChanged, this, &TfrmDiarix::btnNumDaysChange);
    connect(ui->btnTLRefresh, &QPushButton::clicked, this, &TfrmDiarix::ReloadDiarixPlanner);
    connect(ui->btnTLRecurrEdit, &QPushButton::clicked, this, &TfrmDiarix::btnTLRecurrEditClick);
    connect(ui->btnPlannerPrev, &QPushButton::clicked, this, &TfrmDiarix::plnDiarixPlannerPrev);
    connect(ui->btnPlannerNext, &QPushButton::clicked, this, &TfrmDiarix::plnDiarixPlannerNext);
    connect(popNewAppointment, &QAction::triggered, this, &TfrmDiarix::popNewAppointmentClick);
    connect(popEditTLItem, &QAction::triggered, this, &TfrmDiarix::popEditTLItemClick);
    connect(popDeleteAppointment, &QAction::triggered, this, &TfrmDiarix::popDeleteAppointmentClick);
    // The planner's own insert, delete and double-click signals go to the menu's slots, so both
    // ways pass the same selection checks.
    connect(ui->plnDiarix, &TPlanner::InsertRequested, this, &TfrmDiarix::popNewAppointmentClick);
    connect(ui->plnDiarix, &TPlanner::DeleteRequested, this, &TfrmDiarix::popDeleteAppointmentClick);
    connect(ui->plnDiarix, &TPlanner::ItemDoubleClicked, this, &TfrmDiarix::popEditTLItemClick);
    connect(ui->plnDiarix, &TPlanner::ItemMoved, this, &TfrmDiarix::itemChanged);
    connect(ui->plnDiarix, &TPlanner::ItemSized, this, &TfrmDiarix::itemChanged);
    connect(ui->plnDiarix, &TPlanner::ItemRightClicked, this, [this](const QString& key) { DiarixSelectedKey = key; });
    connect(ui->plnDiarix, &TPlanner::NothingRightClicked, this, [] {
        MessageDlg(QStringLiteral("First click to select the Appointment, then\rRight click the caption to select a menu options."),
                   mtInformation, mbOK);
    });
    connect(ui->pgDiarix, &QTabWidget::currentChanged, this, [this](int) {
        if (ui->pgDiarix->currentWidget() == ui->tabAppointments)
            tabAppointmentsShow();
    });
    connect(ui->dteDiarixSearch, &QCalendarWidget::clicked, this, &TfrmDiarix::dteDiarixSearchSelectDate);
    connect(ui->dteDiarixSearch, &QCalendarWidget::activated, this, &TfrmDiarix::dteDiarixSearchSelectDate);
    connect(ui->btnRefreshList, &QPushButton::clicked, this, [] { LoadDiarixList(); });
    connect(ui->btnPrintTLAppointments, &QPushButton::clicked, this, &TfrmDiarix::btnPrintTLAppointmentsClick);
    connect(ui->btnSaveScratchPad, &QPushButton::clicked, this, &TfrmDiarix::btnSaveScratchPadClick);
    connect(ui->btnCloseDiarix, &QPushButton::clicked, this, &QDialog::hide);
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TfrmDiarix::~TfrmDiarix() = default;

// Puts the window back to its opening state at every show: first tab, today, seven days, default
// subject and location.
void TfrmDiarix::FormShow()
{
    ReadRegionalSettings();
    ui->plnDiarix->SetDateFormat(RegShortDate);
    ui->edtSubject->setText(QStringLiteral("Appointment"));
    ui->edtLocation->setText(QStringLiteral("N/A"));
    ui->memDiarix->clear();
    ui->pgDiarix->setCurrentIndex(0);
    const QDate today = DeskToday();
    ui->lblToday->setText(QStringLiteral("Today: ") + ShortDateText(today));
    ui->dteCalDiarix->setSelectedDate(today);
    ui->dteDiarixSearch->setSelectedDate(today);
    // Must come before the day count is set below: a changed count calls btnNumDaysChange at once,
    // and that reads the rows from DiarixFromDate.
    DiarixFromDate = DeskNow();
    DiarixItemMoved = false;
    ui->btnNumDays->setValue(7);
    // The spin box sends no valueChanged when it already holds 7, so the planner is told here as
    // well.
    ui->plnDiarix->SetNumberOfDays(7);
    ui->plnDiarix->SetFirstDay(today);
    LoadDiarixItems();
    bool padRead = false;
    ui->memDiarix->setPlainText(LoadDiarixScratchPad(&padRead));
    // A pad that could not be read is never saved over, nor typed into only to be lost.
    ui->memDiarix->setReadOnly(!padRead);
    ui->btnSaveScratchPad->setEnabled(padRead);
    ui->plnDiarix->setFocus();
}

void TfrmDiarix::LoadDiarixItems()
{
    RefreshDiarixItems();
}

// Starts from DiarixFromDate, or from today when that is not valid. rows_ is rebuilt together with
// the planner's items, so that a key selected in the planner can be looked up there.
void TfrmDiarix::RefreshDiarixItems()
{
    const QDate first = DiarixFromDate.isValid() ? DiarixFromDate.date() : DeskToday();
    ui->plnDiarix->SetFirstDay(first);
    bool ok = false;
    const QVector<TDiaryRow> rows = FetchDiarixItems(first, &ok);
    if (ok) { // after a failed read the planner keeps what it showed
        rows_.clear();
        for (const TDiaryRow& r : rows)
            rows_.insert(r.Id, r);
        ui->plnDiarix->SetItems(DiarixOccurrences(rows, first, ui->plnDiarix->NumberOfDays()));
    }
    // Done after a failed read too, from the items the planner still holds.
    ArmDiarixAlarm();
}

// Empties the planner before reading. If the read then fails after a change of date, the planner
// stays blank instead of showing another day's appointments, which RefreshDiarixItems alone would
// leave in place.
void TfrmDiarix::ReloadDiarixPlanner()
{
    ui->plnDiarix->SetItems({});
    LoadDiarixItems();
}

// Only what the planner holds is watched, so this has to follow a change of its items.
void TfrmDiarix::ArmDiarixAlarm()
{
    Alarm.Arm(ui->plnDiarix->Items());
}

void TfrmDiarix::dteCalDiarixSelectDate(const QDate& date)
{
    DiarixItemMoved = false;
    DiarixFromDate = QDateTime(date, QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::btnNumDaysChange(int days)
{
    ui->plnDiarix->SetNumberOfDays(days);
    RefreshDiarixItems();
}

// Moves by a single day, however many days are shown, counting from the planner's first day.
void TfrmDiarix::plnDiarixPlannerPrev()
{
    DiarixFromDate = QDateTime(ui->plnDiarix->FirstDay().addDays(-1), QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::plnDiarixPlannerNext()
{
    DiarixFromDate = QDateTime(ui->plnDiarix->FirstDay().addDays(1), QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::popNewAppointmentClick()
{
    const QDateTime start = ui->plnDiarix->SelectionStart();
    if (!start.isValid()) {
        MessageDlg(QStringLiteral("Select the time of the appointment in the planner first."), mtInformation, mbOK);
        return;
    }
    // The key of the new row is made here and travels in DiarixNewKey, so it has to be set before
    // the insert.
    DiarixNewKey = NewGuidString();
    dbTLDaySourceInsertItem(start, ui->plnDiarix->SelectionEnd());
    RefreshDiarixItems();
}

void TfrmDiarix::dbTLDaySourceInsertItem(const QDateTime& start, const QDateTime& end)
{
    const QString location = ui->edtLocation->text();
    QString subject = ui->edtSubject->text().trimmed();
    if (subject.isEmpty())
        subject = QStringLiteral("Appointment");
    // The first notes repeat the entry: subject "Dentist" with location "N/A" gives "Dentist", a
    // line break and "(Location N/A)".
    const QString notes = subject + QStringLiteral("\r(Location ") + location + QLatin1Char(')');
    // The boxes return to their defaults for the next appointment; what was typed is already held
    // in the locals.
    ui->edtSubject->setText(QStringLiteral("Appointment"));
    InsertDiarixItem(DiarixNewKey, start, end, subject, location, notes);
    ui->edtLocation->setText(QStringLiteral("N/A"));
}

// A drag or resize in the planner arrives here. The flag has to be set first, because
// dbTLDaySourceUpdateItem ignores a change without it.
void TfrmDiarix::itemChanged(const QString& key, const QDateTime& start, const QDateTime& end)
{
    DiarixItemMoved = true;
    ArmDiarixAlarm();
    dbTLDaySourceUpdateItem(key, start, end);
}

void TfrmDiarix::dbTLDaySourceUpdateItem(const QString& key, const QDateTime& start, const QDateTime& end)
{
    if (!DiarixItemMoved || !rows_.contains(key))
        return;
    // Taken as a copy, since the refresh at the end rebuilds rows_. The planner reports only the
    // new times, so notes, subject and rule are written back from the row as it was read.
    const TDiaryRow row = rows_.value(key);
    if (UpdateDiarixItem(key, start, end, row.Notes, row.Subject.trimmed(), row.Recurr)) {
        // The days it is shown on follow the move, so a moved appointment is still found.
        QDateTime max, min;
        occurrenceBounds(start, end, row.Recurr, max, min);
        // SaveDiarixRecurrence takes no arguments, so key, rule and both bounds have to stand in
        // the shared variables before it is called.
        DiarixSelectedKey = key;
        DiarixRecurrency = row.Recurr;
        DiarixRecurMaxDate = max;
        DiarixRecurMinDate = min;
        SaveDiarixRecurrence();
        DiarixSelectedKey.clear();
    }
    // Runs after a failed update as well, so that the item returns to its stored time if the rows
    // can be read.
    RefreshDiarixItems();
}

void TfrmDiarix::popDeleteAppointmentClick()
{
    const QString key = ui->plnDiarix->SelectedKey();
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The appointment was not selected.\rRight mouse click to select it."), mtInformation, mbOK);
        return;
    }
    dbTLDaySourceDeleteItem(key);
}

void TfrmDiarix::dbTLDaySourceDeleteItem(const QString& key)
{
    DiarixSelectedKey = key;
    DeleteDiarixItem(DiarixSelectedKey);
    RefreshDiarixItems();
}

void TfrmDiarix::popEditTLItemClick()
{
    const QString key = ui->plnDiarix->SelectedKey();
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The appointment was not selected.\rClick to select it."), mtInformation, mbOK);
        return;
    }
    // The notes form gets no argument. Its FormShow loads the notes as soon as it opens, so the
    // key has to be set beforehand.
    DiarixNotesKey = key;
    ShowModal(frmDiarixNotes);
    RefreshDiarixItems();
}

void TfrmDiarix::btnTLRecurrEditClick()
{
    const QString key = ui->plnDiarix->SelectedKey();
    if (key.isEmpty() || !rows_.contains(key)) {
        MessageDlg(QStringLiteral("Please select the appointment\rto be recurring."), mtInformation, mbOK);
        return;
    }
    const TDiaryRow row = rows_.value(key);
    TRecurrenceDialog dialog(this);
    // The dialog and the bounds below work from the stored row's start and not from the selected
    // occurrence, because the rule belongs to the whole series.
    dialog.SetRule(TRecurRule::FromText(row.Recurr), row.Start.date());
    if (ShowModal(&dialog) != QDialog::Accepted)
        return;
    const TRecurRule rule = dialog.Rule();
    DiarixRecurrency = rule.ToText();
    occurrenceBounds(row.Start, row.End, DiarixRecurrency, DiarixRecurMaxDate, DiarixRecurMinDate);
    DiarixSelectedKey = key;
    SaveDiarixRecurrence();
    RefreshDiarixItems();
    DiarixSelectedKey.clear();
}

// Each time the tab is shown the list goes back to the planner's start date, dropping a date
// picked there earlier.
void TfrmDiarix::tabAppointmentsShow()
{
    DiarixListDate = DiarixFromDate.isValid() ? DiarixFromDate.date() : DeskToday();
    ui->dteDiarixSearch->setSelectedDate(DiarixListDate);
    LoadDiarixList();
}

void TfrmDiarix::dteDiarixSearchSelectDate(const QDate& date)
{
    DiarixListDate = date;
    LoadDiarixList();
}

void TfrmDiarix::btnPrintTLAppointmentsClick()
{
    // Two title lines, the second blank. The heading takes DiarixListDate, the day chosen for the
    // list, which need not be today.
    const QStringList titles{QStringLiteral("Tolvane - User Id ") + LogonId + QString(18, QLatin1Char(' '))
                                 + QStringLiteral("DIARIX Appointment List - Day View  -  ") + ShortDateText(DiarixListDate),
                             QStringLiteral(" ")};
    PrintGrid(*ui->grdDiarix, titles, this, QStringLiteral("Diarix Appointment List"));
}

void TfrmDiarix::btnSaveScratchPadClick()
{
    // The slot is public and can be called without the button. A disabled button means the pad was
    // not read, and saving would then replace the stored text.
    if (!ui->btnSaveScratchPad->isEnabled())
        return;
    SaveDiarixScratchPad(ui->memDiarix->toPlainText());
}

// ---------------------------------------------------------------------------------------------
// Notes form
// ---------------------------------------------------------------------------------------------

TfrmDiarixNotes::TfrmDiarixNotes(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmDiarixNotes)
{
    ui->setupUi(this);
    // The button colour sets these boxes apart: dates and times are only shown here, and saving
    // passes on just subject, location and notes.
    for (QLineEdit* e : {ui->edtStartDate, ui->edtStartTime, ui->edtEndDate, ui->edtEndTime})
        e->setBackgroundRole(QPalette::Button);
    LimitTextLength(ui->memNotes, 1199);
    connect(ui->btnSaveTLNotes, &QPushButton::clicked, this, &TfrmDiarixNotes::btnSaveTLNotesClick);
    connect(ui->btnCloseTLNotes, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmDiarixNotes::~TfrmDiarixNotes() = default;

void TfrmDiarixNotes::FormShow()
{
    ui->edtSubject->setFocus();
    // Clearing comes first because LoadDiarixNotes returns early when the read fails, and the
    // boxes would then still show the previous appointment.
    ClearDiarixNotes();
    LoadDiarixNotes();
}

void TfrmDiarixNotes::ClearDiarixNotes()
{
    ui->edtSubject->clear();
    ui->edtLocation->clear();
    ui->memNotes->clear();
    for (QLineEdit* e : {ui->edtStartDate, ui->edtStartTime, ui->edtEndDate, ui->edtEndTime})
        e->clear();
    DiarixNoteSubject.clear();
    DiarixNoteLocation.clear();
    DiarixNoteText.clear();
}

void TfrmDiarixNotes::LoadDiarixNotes()
{
    TDiaryRow row;
    // Notes that could not be read (or are gone) are never saved over.
    const bool read = FetchDiarixNotes(row);
    // Set on every load and in both directions, so a good read opens the fields again after an
    // earlier failure.
    for (QLineEdit* e : {ui->edtSubject, ui->edtLocation})
        e->setReadOnly(!read);
    ui->memNotes->setReadOnly(!read);
    ui->btnSaveTLNotes->setEnabled(read);
    if (!read)
        return;
    ui->edtSubject->setText(row.Subject.trimmed());
    ui->edtLocation->setText(row.Location.trimmed());
    ui->edtStartDate->setText(ShortDateText(row.Start.date()));
    ui->edtStartTime->setText(QLocale().toString(row.Start.time(), QLocale::ShortFormat));
    ui->edtEndDate->setText(ShortDateText(row.End.date()));
    ui->edtEndTime->setText(QLocale().toString(row.End.time(), QLocale::ShortFormat));
    ui->memNotes->setPlainText(row.Notes.trimmed());
}

void TfrmDiarixNotes::btnSaveTLNotesClick()
{
    if (!ui->btnSaveTLNotes->isEnabled())
        return;
    // UpdateDiarixNotes takes no arguments either, so the texts go through the shared variables,
    // without blanks at their ends.
    DiarixNoteSubject = ui->edtSubject->text().trimmed();
    DiarixNoteLocation = ui->edtLocation->text().trimmed();
    DiarixNoteText = ui->memNotes->toPlainText().trimmed();
    if (UpdateDiarixNotes())
        accept(); // a failed save keeps what was typed
}
