#pragma once
#include "FormSlot.h"
#include "Diary.h"
#include "Planner.h"

#include "QnForm.h"
#include <QSet>
#include <QTimer>
#include <functional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDataGrid;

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

    QTabWidget* pgDiarix;
    QCalendarWidget* dteCalDiarix;
    QLabel* lblToday;
    QLineEdit* edtSubject;
    QLineEdit* edtLocation;
    QSpinBox* btnNumDays;
    QPushButton* btnTLRecurrEdit;
    QPushButton* btnTLRefresh;
    QPushButton* btnPlannerPrev;
    QPushButton* btnPlannerNext;
    TPlanner* plnDiarix;
    QCalendarWidget* dteDiarixSearch;
    TDataGrid* grdDiarix;
    QLabel* lblRDRecords;
    QLabel* lblDiarixRecurr;
    QPushButton* btnPrintTLAppointments;
    QPushButton* btnRefreshList;
    QPlainTextEdit* memDiarix;
    QPushButton* btnSaveScratchPad;
    QPushButton* btnCloseDiarix;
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
    void itemChanged(const QString& key, const QDateTime& start, const QDateTime& end);
    QHash<QString, TDiaryRow> rows_;
};

// "Diarix Notes": one appointment's subject, location and notes.
class TfrmDiarixNotes : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmDiarixNotes(QWidget* parent = nullptr);

    QLineEdit* edtSubject;
    QLineEdit* edtLocation;
    QLineEdit* edtStartDate;
    QLineEdit* edtStartTime;
    QLineEdit* edtEndDate;
    QLineEdit* edtEndTime;
    QPlainTextEdit* memNotes;
    QPushButton* btnSaveTLNotes;
    QPushButton* btnCloseTLNotes;

    void ClearDiarixNotes();
    void LoadDiarixNotes();

public slots:
    void FormShow() override;
    void btnSaveTLNotesClick();

};

extern TFormSlot<TfrmDiarix> frmDiarix;
extern TFormSlot<TfrmDiarixNotes> frmDiarixNotes;

// The occurrences of the rows inside [first, first + days), a recurring row once per occurrence.
QVector<TPlannerItem> DiarixOccurrences(const QVector<TDiaryRow>& rows, const QDate& first, int days);
