/*
 * Runs the dialog that creates a shift user or changes a user's name. UserFormMode must be set
 * before the form is shown, since it decides whether FormShow loads a user and whether the id can
 * be typed. A save validates first, then passes the trimmed edits to the insert or update through
 * ShiftUserRecId and ShiftUserRecName, and reads ReferenceWriteOk for the outcome.
 */
#include "UserDetails.h"

#include "ui_UserDetails.h"

#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"

#include <QShowEvent>

TFormSlot<TfrmUserDetails> frmUserDetails("frmUserDetails");
QString UserFormMode;

namespace {
const QString kNew = QStringLiteral("NewUserId");
const QString kChange = QStringLiteral("ChangeUserId");
} // namespace

TfrmUserDetails::TfrmUserDetails(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmUserDetails)
{
    ui->setupUi(this);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmUserDetails::btnSaveClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmUserDetails::btnCloseClick);
}

TfrmUserDetails::~TfrmUserDetails()
{
}

void TfrmUserDetails::clearFields()
{
    ui->edtUserId->clear();
    ui->edtUserName->clear();
}

void TfrmUserDetails::FormShow()
{
    clearFields();
    // The record globals are emptied along with the edits, so values of an earlier user do not
    // linger in them.
    ShiftUserRecId.clear();
    ShiftUserRecName.clear();
    if (UserFormMode == kChange) {
        TADOQuery& q = QnDataMod->QNQuery;
        if (FetchShiftUser() && q.RecordCount() > 0) {
            ui->edtUserId->setText(q.FieldByName(QStringLiteral("ShiftUserId")).AsString().trimmed());
            ui->edtUserName->setText(q.FieldByName(QStringLiteral("ShiftUserName")).AsString().trimmed());
        }
        // Reached whether or not the fetch succeeded or found a row; in the latter cases the edits
        // stay empty.
        q.Close();
        ui->edtUserId->setEnabled(false);
        ui->edtUserName->setFocus();
    } else if (UserFormMode == kNew) {
        ui->edtUserId->setEnabled(true);
        ui->edtUserName->setEnabled(true);
        ui->edtUserId->setFocus();
    }
}

bool TfrmUserDetails::validate()
{
    // Returns false so that a check can show its message, set the focus and leave validate in one
    // statement.
    auto refuse = [](const QString& text, QLineEdit* field) {
        MessageDlg(text, mtError, mbOK);
        field->setFocus();
        return false;
    };
    if (UserFormMode == kNew && ui->edtUserId->text().trimmed().isEmpty())
        return refuse(QStringLiteral("A User Id must be entered."), ui->edtUserId);
    if (ui->edtUserName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter a User Name."), ui->edtUserName);
    if (UserFormMode == kNew) {
        // The existence check takes its id from this global, the same one the user list fills with
        // its selection. Its answer comes back in ShiftUserExists.
        SetupShiftUserId = ui->edtUserId->text().trimmed();
        CheckShiftUserExists();
        if (ShiftUserExists)
            return refuse(QStringLiteral("The User Id already exists."), ui->edtUserId);
    }
    return true;
}

void TfrmUserDetails::btnSaveClick()
{
    if (UserFormMode != kNew && UserFormMode != kChange)
        return;
    if (!validate())
        return;
    ShiftUserRecId = ui->edtUserId->text().trimmed();
    ShiftUserRecName = ui->edtUserName->text().trimmed();
    // A create leaves the dialog open for another user; a change closes it.
    if (UserFormMode == kNew) {
        InsertShiftUser();
        if (!ReferenceWriteOk)
            return; // a failed save keeps what was typed
        clearFields();
        ui->edtUserId->setFocus();
    } else {
        UpdateShiftUser();
        if (!ReferenceWriteOk)
            return;
        clearFields();
        close();
    }
}

void TfrmUserDetails::btnCloseClick()
{
    close();
}
