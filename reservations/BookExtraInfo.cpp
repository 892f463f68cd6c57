#include "BookExtraInfo.h"

#include "DataSet.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "RoomAllocation.h"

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
    picker->setDate(when.isValid() ? when.date() : kNoDate);
}

} // namespace

QDate KeyPickerDate(const QDateEdit* picker)
{
    return picker->date() == kNoDate ? QDate() : picker->date();
}

TfrmBookExtraInfo::TfrmBookExtraInfo(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmBookExtraInfo"));
    setWindowTitle(QStringLiteral("Tolvane Booking - Extra Information"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    top->addLayout(form);
    dteKeyIssued = new QDateEdit(this);
    dteKeyIssued->setObjectName(QStringLiteral("dteKeyIssued"));
    dteKeyReturned = new QDateEdit(this);
    dteKeyReturned->setObjectName(QStringLiteral("dteKeyReturned"));
    for (QDateEdit* d : {dteKeyIssued, dteKeyReturned}) {
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral("no date"));
        d->setCalendarPopup(true);
    }
    form->addRow(QStringLiteral("Date Key Issued: "), dteKeyIssued);
    form->addRow(QStringLiteral("Date Key Returned:"), dteKeyReturned);
    radExtraInfoKeyIssued = new QRadioButton(QStringLiteral("Key Issued"), this);
    radExtraInfoKeyIssued->setObjectName(QStringLiteral("radExtraInfoKeyIssued"));
    radExtraInfoKeyReturned = new QRadioButton(QStringLiteral("Key Returned"), this);
    radExtraInfoKeyReturned->setObjectName(QStringLiteral("radExtraInfoKeyReturned"));
    top->addWidget(radExtraInfoKeyIssued);
    top->addWidget(radExtraInfoKeyReturned);
    top->addWidget(new QLabel(QStringLiteral("Check if key is issued or returned .  The default is issued.")));
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    buttons->addStretch();
    auto* save = new QPushButton(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("btnSaveExtraInfo"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnCloseExtraInfo"));
    for (QPushButton* b : {save, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(save, &QPushButton::clicked, this, &TfrmBookExtraInfo::btnSaveExtraInfoClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBookExtraInfo::FormShow()
{
    radExtraInfoKeyIssued->setChecked(true);
    dteKeyIssued->setDate(kNoDate);
    dteKeyReturned->setDate(kNoDate);
    if (SelAllocRoomNo.trimmed().isEmpty() || SelAllocResvNo.trimmed().isEmpty())
        return;
    FetchRoomKeyDates();
    TCustomADODataSet& q = QnDataMod->RoomAllocQuery;
    q.Open();
    if (q.RecordCount() > 0) {
        showDate(dteKeyIssued, q.FieldByName(QStringLiteral("AllocDateKeyIssued")).Value);
        showDate(dteKeyReturned, q.FieldByName(QStringLiteral("AllocDateKeyReturned")).Value);
    }
    q.Close();
}

void TfrmBookExtraInfo::btnSaveExtraInfoClick()
{
    if (SelAllocRoomNo.trimmed().isEmpty() || SelAllocResvNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No room was selected.\rRight Click on the Grid to select a room."), mtInformation, mbOK);
        return;
    }
    const QDate issued = KeyPickerDate(dteKeyIssued);
    const QDate returned = KeyPickerDate(dteKeyReturned);
    // Two dates only say something about each other when both are set.
    if (issued.isValid() && returned.isValid() && returned < issued) {
        MessageDlg(QStringLiteral("The Key Issued date must be less\rthan the Key Returned date."), mtError, mbOK);
        return;
    }
    AuditShiftUserId = EnteredShiftUserId;
    AuditRoomNo = SelAllocRoomNo;
    AuditDocNo = SelAllocResvNo;
    AuditGuestName = SelAllocOccupantName;
    if (radExtraInfoKeyReturned->isChecked()) {
        KeyReturnedDate = returned.isValid() ? QDateTime(returned, QTime(0, 0)) : QDateTime();
        SetRoomKeyReturned();
    } else {
        KeyIssuedDate = issued.isValid() ? QDateTime(issued, QTime(0, 0)) : QDateTime();
        SetRoomKeyIssued();
    }
    accept();
}
