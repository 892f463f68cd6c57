/*
 * Shows and saves the dates on which a room's key was issued and returned. The room and the
 * reservation come from the SelAlloc globals, which must be set before the form is shown. FormShow
 * reads the stored dates through RoomAllocQuery; the save compares both pickers but writes just
 * the date its radio button selects. A date picker cannot be empty, so 1 January 1900 stands for
 * "no date" on the way in and becomes a null date again on the way out.
 */
#include "BookExtraInfo.h"
#include "ui_BookExtraInfo.h"

#include "DataSet.h"
#include "DeskClock.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "RoomAllocation.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormSlot<TfrmBookExtraInfo> frmBookExtraInfo("frmBookExtraInfo");

namespace {

// The picker's lowest date stands for "no date".
const QDate kNoDate(1900, 1, 1);

void showDate(QDateEdit* picker, const QVariant& stored)
{
    const QDateTime when = stored.toDateTime();
    // A null column gives an invalid QDateTime. It must be replaced by kNoDate, because setDate
    // ignores an invalid date and the picker would keep the one it had.
    picker->setDate(when.isValid() ? when.date() : kNoDate);
}

// A picker with no date opens its calendar on today's month, not on the lowest date.
class TOpenOnToday final : public QObject {
public:
    // The picker is also the parent, so the filter is deleted with it and picker_ cannot outlive
    // its target.
    explicit TOpenOnToday(QDateEdit* picker) : QObject(picker), picker_(picker) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && picker_->date() == kNoDate) {
            const QDate today = DeskToday();
            // The cast holds as long as the filter is installed on a picker's calendarWidget(), as
            // the constructor does.
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit* picker_;
};

} // namespace

QDate KeyPickerDate(const QDateEdit* picker)
{
    return picker->date() == kNoDate ? QDate() : picker->date();
}

TfrmBookExtraInfo::TfrmBookExtraInfo(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmBookExtraInfo)
{
    ui->setupUi(this);
    for (QDateEdit* d : {ui->dteKeyIssued, ui->dteKeyReturned}) {
        d->setMinimumDate(kNoDate);
        // calendarWidget() is null unless the picker has its calendar popup switched on in the ui
        // file.
        d->calendarWidget()->installEventFilter(new TOpenOnToday(d));
    }
    connect(ui->btnSaveExtraInfo, &QPushButton::clicked, this, &TfrmBookExtraInfo::btnSaveExtraInfoClick);
    connect(ui->btnCloseExtraInfo, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBookExtraInfo::~TfrmBookExtraInfo() = default;

void TfrmBookExtraInfo::FormShow()
{
    ui->radExtraInfoKeyIssued->setChecked(true);
    ui->dteKeyIssued->setDate(kNoDate);
    ui->dteKeyReturned->setDate(kNoDate);
    if (SelAllocRoomNo.trimmed().isEmpty() || SelAllocResvNo.trimmed().isEmpty())
        return;
    if (!FetchRoomKeyDates())
        return;
    TCustomADODataSet& q = QnDataMod->RoomAllocQuery;
    if (q.RecordCount() > 0) {
        showDate(ui->dteKeyIssued, q.FieldByName(QStringLiteral("AllocDateKeyIssued")).Value);
        showDate(ui->dteKeyReturned, q.FieldByName(QStringLiteral("AllocDateKeyReturned")).Value);
    }
    q.Close();
}

void TfrmBookExtraInfo::btnSaveExtraInfoClick()
{
    if (SelAllocRoomNo.trimmed().isEmpty() || SelAllocResvNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No room was selected.\rRight Click on the Grid to select a room."), mtInformation, mbOK);
        return;
    }
    const QDate issued = KeyPickerDate(ui->dteKeyIssued);
    const QDate returned = KeyPickerDate(ui->dteKeyReturned);
    // Two dates only say something about each other when both are set.
    if (issued.isValid() && returned.isValid() && returned < issued) {
        MessageDlg(QStringLiteral("The Key Issued date must be less\rthan the Key Returned date."), mtError, mbOK);
        return;
    }
    AuditShiftUserId = EnteredShiftUserId;
    AuditRoomNo = SelAllocRoomNo;
    AuditDocNo = SelAllocResvNo;
    AuditGuestName = SelAllocOccupantName;
    // One date is written per save: with Key Returned checked, a change in the issued picker is
    // compared above but not stored. A set date is passed on as midnight of that day, "no date" as
    // a null QDateTime.
    if (ui->radExtraInfoKeyReturned->isChecked()) {
        KeyReturnedDate = returned.isValid() ? QDateTime(returned, QTime(0, 0)) : QDateTime();
        SetRoomKeyReturned();
    } else {
        KeyIssuedDate = issued.isValid() ? QDateTime(issued, QTime(0, 0)) : QDateTime();
        SetRoomKeyIssued();
    }
    accept();
}
