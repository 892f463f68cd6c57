#pragma once
#include "FormSlot.h"
#include "Diary.h"
#include "Planner.h"

#include "QnForm.h"
#include <QSet>
#include <QTimer>
#include <functional>

#include <memory>

class QMenu;

namespace Ui {
class TfrmDiarix;
class TfrmDiarixNotes;
}

// The diary's alarm: each occurrence alarms once, LeadMinutes before its start, with the text
// naming the time the alarm was last armed. The clock can be replaced (tests).
class TDiarixAlarm : public QObject {
    Q_OBJECT
public:
    explicit TDiarixAlarm(QObject* parent = nullptr);
    std::function<QDateTime()> Clock;
    int LeadMinutes = 30;
    // The occurrences to watch; the armed time becomes the clock's time of day.
    void Arm(const QVector<TPlannerItem>& occurrences);
    // Raises every alarm now due that has not been raised; returns how many it raised.
    int Check();
    QString ArmedAt() const { return armedAt_; }

private:
    QVector<TPlannerItem> items_;
    QSet<QString> raised_;
    QString armedAt_;
    QTimer timer_;
};

// "Tolvane Diarix": the user's planner, the day's appointment list and the scratch pad.
class TfrmDiarix : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmDiarix(QWidget* parent = nullptr);
    ~TfrmDiarix() override;

    // The planner's pop-up menus: on an empty slot, on an appointment.
    QMenu* mnuTLPopPlanner;
    QAction* popNewAppointment;
    QMenu* mnuPopTLItem;
    QAction* popEditTLItem;
    QAction* popDeleteAppointment;
    TDiarixAlarm Alarm;

    // The rows read for the planner, by key.
    const QHash<QString, TDiaryRow>& Rows() const { return rows_; }

    void LoadDiarixItems();
    void RefreshDiarixItems();
    void ReloadDiarixPlanner();
    void ArmDiarixAlarm();

public slots:
    void FormShow() override;
    void dteCalDiarixSelectDate(const QDate& date);
    void btnNumDaysChange(int days);
    void plnDiarixPlannerPrev();
    void plnDiarixPlannerNext();
    void popNewAppointmentClick();
    void popEditTLItemClick();
    void popDeleteAppointmentClick();
    void btnTLRecurrEditClick();
    void tabAppointmentsShow();
    void dteDiarixSearchSelectDate(const QDate& date);
    void btnPrintTLAppointmentsClick();
    void btnSaveScratchPadClick();
    // The planner's item source.
    void dbTLDaySourceInsertItem(const QDateTime& start, const QDateTime& end);
    void dbTLDaySourceUpdateItem(const QString& key, const QDateTime& start, const QDateTime& end);
    void dbTLDaySourceDeleteItem(const QString& key);

private:
    std::unique_ptr<Ui::TfrmDiarix> ui;
    void itemChanged(const QString& key, const QDateTime& start, const QDateTime& end);
    QHash<QString, TDiaryRow> rows_;
};

// "Diarix Notes": one appointment's subject, location and notes.
class TfrmDiarixNotes : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmDiarixNotes(QWidget* parent = nullptr);
    ~TfrmDiarixNotes() override;

    void ClearDiarixNotes();
    void LoadDiarixNotes();

public slots:
    void FormShow() override;
    void btnSaveTLNotesClick();

private:
    std::unique_ptr<Ui::TfrmDiarixNotes> ui;
};

extern TFormSlot<TfrmDiarix> frmDiarix;
extern TFormSlot<TfrmDiarixNotes> frmDiarixNotes;

// The occurrences of the rows inside [first, first + days), a recurring row once per occurrence.
QVector<TPlannerItem> DiarixOccurrences(const QVector<TDiaryRow>& rows, const QDate& first, int days);
