/*
 * Composes and sends a confirmation e-mail for one guest, optionally tied to a reservation.
 * ShowConfirmEmail stores the guest and reservation numbers in globals and shows the form;
 * FormShow then fills in the addresses and the list of templates, and a double click copies a
 * template into the message. Sending goes through validation, the desk's mail settings and an
 * optional preview. After a successful send for a reservation, its confirmation date is stored and
 * an editor open on the same reservation is brought up to date.
 */
#include "ResConfirmEmail.h"

#include "FormLookup.h"

#include "ui_ResConfirmEmail.h"

#include "ChooserService.h"
#include "GlobalText.h"
#include "Guests.h"
#include "MailConfig.h"
#include "MailPreview.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "Reservations.h"
#include "DeskClock.h"
#include "DocumentText.h"

#include <QLocale>
#include <QShowEvent>

TFormSlot<TfrmResConfirmEmail> frmResConfirmEmail("frmResConfirmEmail");

namespace {
const QString kIdField = QStringLiteral("LetID");

QString sendingFailure(const QString& reason)
{
    return QStringLiteral("Unable to send email message.\n\nReason: %1.").arg(reason);
}
} // namespace

TfrmResConfirmEmail::TfrmResConfirmEmail(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmResConfirmEmail)
{
    ui->setupUi(this);
    connect(ui->grdEmailText, &TDataGrid::CellDoubleClicked, this, &TfrmResConfirmEmail::grdEmailTextDblClickCell);
    connect(ui->btnBrowseFile, &QPushButton::clicked, this, &TfrmResConfirmEmail::btnBrowseFileClick);
    connect(ui->btnSendEMail, &QPushButton::clicked, this, &TfrmResConfirmEmail::btnSendMailClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmResConfirmEmail::btnCloseClick);
}

TfrmResConfirmEmail::~TfrmResConfirmEmail()
{
    // A slot that already holds another form is not touched.
    if (frmResConfirmEmail == this)
        frmResConfirmEmail = nullptr;
}

void TfrmResConfirmEmail::FormShow()
{
    ui->chkPreviewMsg->setChecked(true);
    // FetchGuest works on SelectedGuestNo, so the selected guest changes to the receiver of this
    // mail.
    SelectedGuestNo = EmailGuestNo;
    const bool read = FetchGuest();
    TADOQuery& g = QnDataMod->GuestQuery;
    // The record count is consulted only after a successful read; otherwise the address is left
    // empty for the clerk to type.
    ui->edtTargetAddr->setText(read && g.RecordCount() > 0 ? g.FieldByName(QStringLiteral("GuestEMail")).AsString().trimmed() : QString());
    g.Close();
    TADODataSet& org = QnDataMod->ADOCompDataSet;
    EnsureConnected(org); // a link that cannot be made leaves the rows shown
    // Closed and opened again so that the sender's address is read afresh at each showing.
    org.Close();
    org.Open();
    ui->edtSenderAddr->setText(org.RecordCount() > 0 ? org.FieldByName(QStringLiteral("CompEmail")).AsString().trimmed() : QString());
    LoadEmailTextGrid();
    ui->edtTargetAddr->setFocus();
}

void TfrmResConfirmEmail::FormClose()
{
    ui->edtTargetAddr->clear();
    ui->edtSenderAddr->clear();
    ui->edtmsgSubject->clear();
    ui->mmoMsgContent->clear();
    ui->edtAttachment->clear();
}

void TfrmResConfirmEmail::btnCloseClick()
{
    // The form is hidden, not destroyed, so the fields are emptied here to keep one guest's
    // message from showing up for the next.
    FormClose();
    hide();
}

void TfrmResConfirmEmail::reject()
{
    btnCloseClick();
}

void TfrmResConfirmEmail::grdEmailTextDblClickCell(int column, int row)
{
    // Cleared before the check, so a click outside the rows leaves no earlier template selected.
    LetterId.clear();
    if (row <= 0 || column <= 0) {
        MessageDlg(QStringLiteral("No e-mail text was selected. Double click on the grid to select the e-mail text."), mtInformation,
                   mbOK);
        return;
    }
    LetterId = ui->grdEmailText->FieldText(kIdField, row).trimmed();
    LoadEmailTemplate();
}

void TfrmResConfirmEmail::LoadEmailTemplate()
{
    if (!FetchLetter())
        return;
    TADOQuery& q = QnDataMod->LettersQuery;
    // When no letter is found, subject and message keep what the clerk has typed; when one is
    // found, both are replaced.
    if (q.RecordCount() > 0) {
        ui->mmoMsgContent->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
        ui->edtmsgSubject->setText(q.FieldByName(QStringLiteral("LetSubject")).AsString().trimmed());
    }
    q.Close();
}

void TfrmResConfirmEmail::btnBrowseFileClick()
{
    const QString path = ChooseOpenFile(this, QStringLiteral("Choose Attachment File"), QString(), QString());
    // An empty path means that no file was chosen, and an attachment picked earlier then stays.
    if (!path.isEmpty())
        ui->edtAttachment->setText(path);
}

bool TfrmResConfirmEmail::ValidateEmailFields()
{
    const struct {
        QWidget* field;
        QString text;
        const char* message;
    } checks[] = {
        {ui->edtTargetAddr, ui->edtTargetAddr->text(), "Please enter a receivers e-mail address."},
        {ui->edtSenderAddr, ui->edtSenderAddr->text(), "Please enter the senders e-mail address."},
        {ui->mmoMsgContent, ui->mmoMsgContent->toPlainText(), "Please enter a message."},
    };
    // The checks run from top to bottom and stop at the first empty field. Subject and attachment
    // are not among them, so both may be empty.
    for (const auto& c : checks)
        if (c.text.trimmed().isEmpty()) {
            MessageDlg(QString::fromLatin1(c.message), mtError, mbOK);
            c.field->setFocus();
            return false;
        }
    return true;
}

void TfrmResConfirmEmail::btnSendMailClick()
{
    if (!ValidateEmailFields())
        return;
    // A failure keeps the form open with what was typed, so the clerk can mend it and send again.
    TMailSettings settings;
    QString why;
    if (!ReadDeskMailSettings(settings, &why)) {
        MessageDlg(sendingFailure(why), mtError, mbOK);
        return;
    }
    const TMailMessage message{ui->edtTargetAddr->text(), ui->edtSenderAddr->text(), ui->edtmsgSubject->text(),
                               ui->mmoMsgContent->toPlainText(), ui->edtAttachment->text().trimmed()};
    const bool preview = ui->chkPreviewMsg->isChecked();
    // kMailSent serves as "no failure so far": a declined preview changes it, which skips SendMail
    // and leads into the failure branch below.
    int code = kMailSent;
    if (preview && !PreviewMail(message, this))
        code = kMailCancelled;
    if (code == kMailSent)
        code = SendMail(settings, message);
    if (code != kMailSent) {
        // A fault found in the message itself is shown in preference to the general text for the
        // code.
        const QString fault = MailInputFault(message);
        MessageDlg(sendingFailure(!fault.isEmpty() ? fault : QStringLiteral("MAPI triggered an error (") + MailErrorText(code) + QLatin1Char(')')),
                   mtError, mbOK);
        return;
    }
    if (!preview)
        MessageDlg(QStringLiteral("The confirmation e-mail has been\nsubmitted to your systems mail reader."), mtInformation, mbOK);
    // An empty number means that the mail belongs to no reservation, so no date is stored.
    if (!EmailResvNo.trimmed().isEmpty()) {
        ResvConfirmedDate = ShortDateText(DeskToday());
        // Reset first, so that the flag tested below can only come from this update.
        WriteFailed = false;
        UpdateReservationConfDate();
        // The editor's next save writes its confirmation field: it must not put the old date back.
        const QString editor = QStringLiteral("frmNewReservation");
        // The field is changed only if the write succeeded and the editor shows this very
        // reservation; another one must not receive the date.
        if (!WriteFailed && FindFormOrNull(editor)
            && FormEditText(editor, QStringLiteral("edtResNo")).trimmed() == EmailResvNo.trimmed())
            SetFormEditText(editor, QStringLiteral("edtConfirm"), ResvConfirmedDate);
    }
    btnCloseClick();
}

void ShowConfirmEmail(QWidget* opener, const QString& guestNo, const QString& resvNo)
{
    // Both numbers are set before the form is shown, because FormShow reads the guest from here.
    EmailGuestNo = guestNo;
    EmailResvNo = resvNo;
    if (!frmResConfirmEmail)
        return;
    // A form already up for this opener is shown again for the new guest; a new owner hides it,
    // and its showing then runs FormShow.
    if (frmResConfirmEmail->isVisible() && (!opener || frmResConfirmEmail->parentWidget() == opener))
        frmResConfirmEmail->FormShow();
    ShowOwnedBy(frmResConfirmEmail, opener);
}

void CloseConfirmEmail()
{
    // A hidden form is skipped, as its fields were already emptied when it was closed.
    if (frmResConfirmEmail && frmResConfirmEmail->isVisible())
        frmResConfirmEmail->btnCloseClick();
}
