#include "Diarix.h"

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

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

TFormSlot<TfrmDiarix> frmDiarix("frmDiarix");
TFormSlot<TfrmDiarixNotes> frmDiarixNotes("frmDiarixNotes");

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// The first and last occurrence of a row under its rule: the days it can be shown on.
void occurrenceBounds(const QDateTime& start, const QDateTime& end, const QString& rule, QDateTime& max, QDateTime& min)
{
    const TRecurRule r = TRecurRule::FromText(rule);
    if (!r.IsValid()) {
        max = start;
        min = end;
        return;
    }
    const QVector<TOccurrence> all = ExpandRecurrence(start, end, r);
    max = all.isEmpty() ? start : all.last().Start;
    min = all.isEmpty() ? start : all.first().Start;
}

} // namespace

QVector<TPlannerItem> DiarixOccurrences(const QVector<TDiaryRow>& rows, const QDate& first, int days)
{
    QVector<TPlannerItem> items;
    const QDateTime from(first, QTime(0, 0));
    const QDateTime to(first.addDays(days), QTime(0, 0));
    for (const TDiaryRow& row : rows) {
        const TRecurRule rule = TRecurRule::FromText(row.Recurr);
        const QString caption = row.Subject.trimmed();
        if (!rule.IsValid()) {
            items.append({row.Id, row.Start, row.End, caption, false});
            continue;
        }
        for (const TOccurrence& o : ExpandRecurrence(row.Start, row.End, rule)) {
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

TDiarixAlarm::TDiarixAlarm(QObject* parent) : QObject(parent), Clock([] { return QDateTime::currentDateTime(); })
{
    timer_.setInterval(20 * 1000);
    connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
}

void TDiarixAlarm::Arm(const QVector<TPlannerItem>& occurrences)
{
    items_ = occurrences;
    armedAt_ = Clock().time().toString(QStringLiteral("HH:mm"));
    if (!timer_.isActive())
        timer_.start();
}

int TDiarixAlarm::Check()
{
    const QDateTime now = Clock();
    int raised = 0;
    for (const TPlannerItem& item : std::as_const(items_)) {
        const QString id = item.Key + QLatin1Char('@') + item.Start.toString(Qt::ISODate);
        if (raised_.contains(id) || now < item.Start.addSecs(-60 * LeadMinutes) || now >= item.Start)
            continue;
        raised_.insert(id);
        ++raised;
        MessageDlg(DiarixAlarmText(armedAt_), mtInformation, mbOK);
    }
    return raised;
}

// ---------------------------------------------------------------------------------------------
// Planner form
// ---------------------------------------------------------------------------------------------

TfrmDiarix::TfrmDiarix(QWidget* parent) : TQnForm(parent), Alarm(this)
{
    setObjectName(QStringLiteral("frmDiarix"));
    setWindowTitle(QStringLiteral("Tolvane Diarix"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 680);

    pgDiarix = new QTabWidget(this);
    pgDiarix->setObjectName(QStringLiteral("pgDiarix"));

    // Planner page.
    auto* tabDiarix = new QWidget;
    tabDiarix->setObjectName(QStringLiteral("tabDiarix"));
    auto* left = new QVBoxLayout;
    dteCalDiarix = new QCalendarWidget(tabDiarix);
    dteCalDiarix->setObjectName(QStringLiteral("dteCalDiarix"));
    dteCalDiarix->setFixedWidth(260);
    lblToday = new QLabel(tabDiarix);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    edtSubject = edit(tabDiarix, "edtSubject", 30);
    edtLocation = edit(tabDiarix, "edtLocation", 30);
    btnNumDays = new QSpinBox(tabDiarix);
    btnNumDays->setObjectName(QStringLiteral("btnNumDays"));
    btnNumDays->setRange(1, 31);
    btnNumDays->setValue(7);
    btnTLRecurrEdit = button(tabDiarix, "btnTLRecurrEdit", QStringLiteral("&Recurrent"), QStringLiteral("Create recurrent appointment"));
    btnTLRefresh = button(tabDiarix, "btnTLRefresh", QStringLiteral("&Refresh"), QStringLiteral("Refresh Diarix Display"));
    auto* fields = new QGridLayout;
    auto* subjectLabel = new QLabel(QStringLiteral("Subject:"), tabDiarix);
    subjectLabel->setBuddy(edtSubject);
    auto* locationLabel = new QLabel(QStringLiteral("Location:"), tabDiarix);
    locationLabel->setBuddy(edtLocation);
    auto* daysLabel = new QLabel(QStringLiteral("Days to Display:"), tabDiarix);
    daysLabel->setBuddy(btnNumDays);
    fields->addWidget(subjectLabel, 0, 0);
    fields->addWidget(edtSubject, 0, 1);
    fields->addWidget(locationLabel, 1, 0);
    fields->addWidget(edtLocation, 1, 1);
    fields->addWidget(daysLabel, 2, 0);
    fields->addWidget(btnNumDays, 2, 1);
    left->addWidget(dteCalDiarix);
    left->addWidget(lblToday);
    left->addLayout(fields);
    left->addWidget(btnTLRecurrEdit);
    left->addWidget(btnTLRefresh);
    left->addStretch();
    auto* right = new QVBoxLayout;
    auto* nav = new QHBoxLayout;
    btnPlannerPrev = button(tabDiarix, "btnPlannerPrev", QStringLiteral("<"), QStringLiteral("Previous day"));
    btnPlannerNext = button(tabDiarix, "btnPlannerNext", QStringLiteral(">"), QStringLiteral("Next day"));
    nav->addWidget(btnPlannerPrev);
    nav->addStretch();
    nav->addWidget(btnPlannerNext);
    plnDiarix = new TPlanner(tabDiarix);
    plnDiarix->setObjectName(QStringLiteral("plnDiarix"));
    right->addLayout(nav);
    right->addWidget(plnDiarix, 1);
    auto* plannerPage = new QHBoxLayout(tabDiarix);
    plannerPage->addLayout(left);
    plannerPage->addLayout(right, 1);
    pgDiarix->addTab(tabDiarix, QStringLiteral("Diarix"));

    // Appointment list page.
    auto* tabAppointments = new QWidget;
    tabAppointments->setObjectName(QStringLiteral("tabAppointments"));
    dteDiarixSearch = new QCalendarWidget(tabAppointments);
    dteDiarixSearch->setObjectName(QStringLiteral("dteDiarixSearch"));
    dteDiarixSearch->setFixedWidth(260);
    grdDiarix = new TDataGrid(tabAppointments);
    grdDiarix->setObjectName(QStringLiteral("grdDiarix"));
    grdDiarix->SetHeaderBold(true);
    lblRDRecords = new QLabel(tabAppointments);
    lblRDRecords->setObjectName(QStringLiteral("lblRDRecords"));
    lblDiarixRecurr = new QLabel(QStringLiteral("** Recurring Appointments not displayed"), tabAppointments);
    lblDiarixRecurr->setObjectName(QStringLiteral("lblDiarixRecurr"));
    btnPrintTLAppointments = button(tabAppointments, "btnPrintTLAppointments", QStringLiteral("&Print List"));
    btnRefreshList = button(tabAppointments, "btnRefreshList", QStringLiteral("&Refresh"));
    auto* listLeft = new QVBoxLayout;
    listLeft->addWidget(dteDiarixSearch);
    listLeft->addWidget(lblRDRecords);
    listLeft->addWidget(lblDiarixRecurr);
    listLeft->addWidget(btnPrintTLAppointments);
    listLeft->addWidget(btnRefreshList);
    TabChain({btnPrintTLAppointments, btnRefreshList, grdDiarix});
    listLeft->addStretch();
    auto* listPage = new QHBoxLayout(tabAppointments);
    listPage->addLayout(listLeft);
    listPage->addWidget(grdDiarix, 1);
    pgDiarix->addTab(tabAppointments, QStringLiteral("Appointment List"));

    // Scratch pad page.
    auto* tabScratch = new QWidget;
    tabScratch->setObjectName(QStringLiteral("tabDiarixScratchPad"));
    memDiarix = new QPlainTextEdit(tabScratch);
    memDiarix->setObjectName(QStringLiteral("memDiarix"));
    btnSaveScratchPad = button(tabScratch, "btnSaveScratchPad", QStringLiteral("&Save"));
    auto* scratchPage = new QVBoxLayout(tabScratch);
    scratchPage->addWidget(memDiarix, 1);
    scratchPage->addWidget(btnSaveScratchPad, 0, Qt::AlignRight);
    pgDiarix->addTab(tabScratch, QStringLiteral("Scratch Pad"));

    btnCloseDiarix = button(this, "btnCloseDiarix", QStringLiteral("&Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgDiarix, 1);
    layout->addWidget(btnCloseDiarix, 0, Qt::AlignRight);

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
    plnDiarix->SetGridPopup(mnuTLPopPlanner);
    plnDiarix->SetItemPopup(mnuPopTLItem);

    connect(dteCalDiarix, &QCalendarWidget::clicked, this, &TfrmDiarix::dteCalDiarixSelectDate);
    connect(dteCalDiarix, &QCalendarWidget::activated, this, &TfrmDiarix::dteCalDiarixSelectDate);
    connect(btnNumDays, &QSpinBox::valueChanged, this, &TfrmDiarix::btnNumDaysChange);
    connect(btnTLRefresh, &QPushButton::clicked, this, &TfrmDiarix::ReloadDiarixPlanner);
    connect(btnTLRecurrEdit, &QPushButton::clicked, this, &TfrmDiarix::btnTLRecurrEditClick);
    connect(btnPlannerPrev, &QPushButton::clicked, this, &TfrmDiarix::plnDiarixPlannerPrev);
    connect(btnPlannerNext, &QPushButton::clicked, this, &TfrmDiarix::plnDiarixPlannerNext);
    connect(popNewAppointment, &QAction::triggered, this, &TfrmDiarix::popNewAppointmentClick);
    connect(popEditTLItem, &QAction::triggered, this, &TfrmDiarix::popEditTLItemClick);
    connect(popDeleteAppointment, &QAction::triggered, this, &TfrmDiarix::popDeleteAppointmentClick);
    connect(plnDiarix, &TPlanner::InsertRequested, this, &TfrmDiarix::popNewAppointmentClick);
    connect(plnDiarix, &TPlanner::DeleteRequested, this, &TfrmDiarix::popDeleteAppointmentClick);
    connect(plnDiarix, &TPlanner::ItemDoubleClicked, this, &TfrmDiarix::popEditTLItemClick);
    connect(plnDiarix, &TPlanner::ItemMoved, this, &TfrmDiarix::itemChanged);
    connect(plnDiarix, &TPlanner::ItemSized, this, &TfrmDiarix::itemChanged);
    connect(plnDiarix, &TPlanner::ItemRightClicked, this, [this](const QString& key) { DiarixSelectedKey = key; });
    connect(plnDiarix, &TPlanner::NothingRightClicked, this, [] {
        MessageDlg(QStringLiteral("First click to select the Appointment, then\rRight click the caption to select a menu options."),
                   mtInformation, mbOK);
    });
    connect(pgDiarix, &QTabWidget::currentChanged, this, [this, tabAppointments](int) {
        if (pgDiarix->currentWidget() == tabAppointments)
            tabAppointmentsShow();
    });
    connect(dteDiarixSearch, &QCalendarWidget::clicked, this, &TfrmDiarix::dteDiarixSearchSelectDate);
    connect(dteDiarixSearch, &QCalendarWidget::activated, this, &TfrmDiarix::dteDiarixSearchSelectDate);
    connect(btnRefreshList, &QPushButton::clicked, this, [] { LoadDiarixList(); });
    connect(btnPrintTLAppointments, &QPushButton::clicked, this, &TfrmDiarix::btnPrintTLAppointmentsClick);
    connect(btnSaveScratchPad, &QPushButton::clicked, this, &TfrmDiarix::btnSaveScratchPadClick);
    connect(btnCloseDiarix, &QPushButton::clicked, this, &QDialog::hide);
}

void TfrmDiarix::FormShow()
{
    ReadRegionalSettings();
    plnDiarix->SetDateFormat(RegShortDate);
    edtSubject->setText(QStringLiteral("Appointment"));
    edtLocation->setText(QStringLiteral("N/A"));
    memDiarix->clear();
    pgDiarix->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    lblToday->setText(QStringLiteral("Today: ") + ShortDateText(today));
    dteCalDiarix->setSelectedDate(today);
    dteDiarixSearch->setSelectedDate(today);
    DiarixFromDate = QDateTime::currentDateTime();
    DiarixItemMoved = false;
    btnNumDays->setValue(7);
    plnDiarix->SetNumberOfDays(7);
    plnDiarix->SetFirstDay(today);
    LoadDiarixItems();
    memDiarix->setPlainText(LoadDiarixScratchPad());
    plnDiarix->setFocus();
}

void TfrmDiarix::LoadDiarixItems()
{
    RefreshDiarixItems();
}

void TfrmDiarix::RefreshDiarixItems()
{
    const QDate first = DiarixFromDate.isValid() ? DiarixFromDate.date() : QDate::currentDate();
    plnDiarix->SetFirstDay(first);
    bool ok = false;
    const QVector<TDiaryRow> rows = FetchDiarixItems(first, &ok);
    if (ok) { // after a failed read the planner keeps what it showed
        rows_.clear();
        for (const TDiaryRow& r : rows)
            rows_.insert(r.Id, r);
        plnDiarix->SetItems(DiarixOccurrences(rows, first, plnDiarix->NumberOfDays()));
    }
    ArmDiarixAlarm();
}

void TfrmDiarix::ReloadDiarixPlanner()
{
    plnDiarix->SetItems({});
    LoadDiarixItems();
}

void TfrmDiarix::ArmDiarixAlarm()
{
    Alarm.Arm(plnDiarix->Items());
}

void TfrmDiarix::dteCalDiarixSelectDate(const QDate& date)
{
    DiarixItemMoved = false;
    DiarixFromDate = QDateTime(date, QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::btnNumDaysChange(int days)
{
    plnDiarix->SetNumberOfDays(days);
    RefreshDiarixItems();
}

void TfrmDiarix::plnDiarixPlannerPrev()
{
    DiarixFromDate = QDateTime(plnDiarix->FirstDay().addDays(-1), QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::plnDiarixPlannerNext()
{
    DiarixFromDate = QDateTime(plnDiarix->FirstDay().addDays(1), QTime(0, 0));
    ReloadDiarixPlanner();
}

void TfrmDiarix::popNewAppointmentClick()
{
    const QDateTime start = plnDiarix->SelectionStart();
    if (!start.isValid()) {
        MessageDlg(QStringLiteral("Select the time of the appointment in the planner first."), mtInformation, mbOK);
        return;
    }
    DiarixNewKey = NewGuidString();
    dbTLDaySourceInsertItem(start, plnDiarix->SelectionEnd());
    RefreshDiarixItems();
}

void TfrmDiarix::dbTLDaySourceInsertItem(const QDateTime& start, const QDateTime& end)
{
    const QString location = edtLocation->text();
    QString subject = edtSubject->text().trimmed();
    if (subject.isEmpty())
        subject = QStringLiteral("Appointment");
    const QString notes = subject + QStringLiteral("\r(Location ") + location + QLatin1Char(')');
    edtSubject->setText(QStringLiteral("Appointment"));
    InsertDiarixItem(DiarixNewKey, start, end, subject, location, notes);
    edtLocation->setText(QStringLiteral("N/A"));
}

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
    const TDiaryRow row = rows_.value(key);
    if (UpdateDiarixItem(key, start, end, row.Notes, row.Subject.trimmed(), row.Recurr)) {
        // The days it is shown on follow the move, so a moved appointment is still found.
        QDateTime max, min;
        occurrenceBounds(start, end, row.Recurr, max, min);
        DiarixSelectedKey = key;
        DiarixRecurrency = row.Recurr;
        DiarixRecurMaxDate = max;
        DiarixRecurMinDate = min;
        SaveDiarixRecurrence();
        DiarixSelectedKey.clear();
    }
    RefreshDiarixItems();
}

void TfrmDiarix::popDeleteAppointmentClick()
{
    const QString key = plnDiarix->SelectedKey();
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
    const QString key = plnDiarix->SelectedKey();
    if (key.isEmpty()) {
        MessageDlg(QStringLiteral("The appointment was not selected.\rClick to select it."), mtInformation, mbOK);
        return;
    }
    DiarixNotesKey = key;
    ShowModal(frmDiarixNotes);
    RefreshDiarixItems();
}

void TfrmDiarix::btnTLRecurrEditClick()
{
    const QString key = plnDiarix->SelectedKey();
    if (key.isEmpty() || !rows_.contains(key)) {
        MessageDlg(QStringLiteral("Please select the appointment\rto be recurring."), mtInformation, mbOK);
        return;
    }
    const TDiaryRow row = rows_.value(key);
    TRecurrenceDialog dialog(this);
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

void TfrmDiarix::tabAppointmentsShow()
{
    DiarixListDate = DiarixFromDate.isValid() ? DiarixFromDate.date() : QDate::currentDate();
    dteDiarixSearch->setSelectedDate(DiarixListDate);
    LoadDiarixList();
}

void TfrmDiarix::dteDiarixSearchSelectDate(const QDate& date)
{
    DiarixListDate = date;
    LoadDiarixList();
}

void TfrmDiarix::btnPrintTLAppointmentsClick()
{
    const QStringList titles{QStringLiteral("Tolvane - User Id ") + LogonId + QString(18, QLatin1Char(' '))
                                 + QStringLiteral("DIARIX Appointment List - Day View  -  ") + ShortDateText(DiarixListDate),
                             QStringLiteral(" ")};
    PrintGrid(*grdDiarix, titles, this, QStringLiteral("Diarix Appointment List"));
}

void TfrmDiarix::btnSaveScratchPadClick()
{
    SaveDiarixScratchPad(memDiarix->toPlainText());
}

// ---------------------------------------------------------------------------------------------
// Notes form
// ---------------------------------------------------------------------------------------------

TfrmDiarixNotes::TfrmDiarixNotes(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmDiarixNotes"));
    setWindowTitle(QStringLiteral("Diarix Notes"));
    edtSubject = edit(this, "edtSubject", 40);
    edtLocation = edit(this, "edtLocation", 30);
    auto readOnly = [this](const char* name) {
        QLineEdit* e = edit(this, name, 40);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setBackgroundRole(QPalette::Button);
        return e;
    };
    edtStartDate = readOnly("edtStartDate");
    edtStartTime = readOnly("edtStartTime");
    edtEndDate = readOnly("edtEndDate");
    edtEndTime = readOnly("edtEndTime");
    memNotes = new QPlainTextEdit(this);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    LimitTextLength(memNotes, 1199);
    btnSaveTLNotes = button(this, "btnSaveTLNotes", QStringLiteral("&Save"));
    btnCloseTLNotes = button(this, "btnCloseTLNotes", QStringLiteral("&Close"));
    auto* grid = new QGridLayout;
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("&Subject:"), edtSubject), 0, 0);
    grid->addWidget(edtSubject, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("&Location:"), edtLocation), 1, 0);
    grid->addWidget(edtLocation, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Start:"), this), 2, 0);
    grid->addWidget(edtStartDate, 2, 1);
    grid->addWidget(edtStartTime, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("End:"), this), 3, 0);
    grid->addWidget(edtEndDate, 3, 1);
    grid->addWidget(edtEndTime, 3, 2);
    grid->addWidget(label(QStringLiteral("&Notes:"), memNotes), 4, 0, Qt::AlignTop);
    grid->addWidget(memNotes, 4, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSaveTLNotes);
    buttons->addWidget(btnCloseTLNotes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(560, 420);
    connect(btnSaveTLNotes, &QPushButton::clicked, this, &TfrmDiarixNotes::btnSaveTLNotesClick);
    connect(btnCloseTLNotes, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDiarixNotes::FormShow()
{
    edtSubject->setFocus();
    ClearDiarixNotes();
    LoadDiarixNotes();
}

void TfrmDiarixNotes::ClearDiarixNotes()
{
    edtSubject->clear();
    edtLocation->clear();
    memNotes->clear();
    for (QLineEdit* e : {edtStartDate, edtStartTime, edtEndDate, edtEndTime})
        e->clear();
    DiarixNoteSubject.clear();
    DiarixNoteLocation.clear();
    DiarixNoteText.clear();
}

void TfrmDiarixNotes::LoadDiarixNotes()
{
    TDiaryRow row;
    if (!FetchDiarixNotes(row))
        return;
    edtSubject->setText(row.Subject.trimmed());
    edtLocation->setText(row.Location.trimmed());
    edtStartDate->setText(ShortDateText(row.Start.date()));
    edtStartTime->setText(QLocale().toString(row.Start.time(), QLocale::ShortFormat));
    edtEndDate->setText(ShortDateText(row.End.date()));
    edtEndTime->setText(QLocale().toString(row.End.time(), QLocale::ShortFormat));
    memNotes->setPlainText(row.Notes.trimmed());
}

void TfrmDiarixNotes::btnSaveTLNotesClick()
{
    DiarixNoteSubject = edtSubject->text().trimmed();
    DiarixNoteLocation = edtLocation->text().trimmed();
    DiarixNoteText = memNotes->toPlainText().trimmed();
    if (UpdateDiarixNotes())
        accept(); // a failed save keeps what was typed
}
