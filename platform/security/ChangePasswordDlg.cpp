/*
 * Lets the logged-in user replace the password, either in a modal window or from the queued
 * answers of a script. Both ways meet in attempt, which checks the three texts, has the manager
 * make the change and reports the outcome in a message. When attempt returns false another try
 * follows: the window stays open, and the script loop takes its next answer.
 */
#include "ChangePasswordDlg.h"

#include "DbError.h"
#include "MessageService.h"
#include "PasswordHash.h"
#include "SecurityManager.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TChangePasswordDlg::TChangePasswordDlg(TSecurityManager* manager, QObject* parent) : QObject(parent), Manager(manager)
{
}

bool TChangePasswordDlg::attempt(const QString& current, const QString& newPassword, const QString& confirmation)
{
    // The two new entries are compared first, so two empty fields pass here and are caught by the
    // next check.
    if (newPassword != confirmation) {
        MessageDlg(QStringLiteral("The new password and its confirmation are not the same.\rPlease type them again."), mtError, mbOK);
        return false;
    }
    if (newPassword.isEmpty()) {
        MessageDlg(QStringLiteral("Please enter a new password."), mtError, mbOK);
        return false;
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (newPassword.size() < kMinimumPasswordLength) {
        MessageDlg(QStringLiteral("The new password must have at least %1 characters.").arg(kMinimumPasswordLength), mtError, mbOK);
        return false;
    }
    // A false result stands for a wrong current password and an exception for a database failure,
    // so the user gets a different message for each.
    try {
        if (!Manager->ChangePassword(current, newPassword)) {
            MessageDlg(QStringLiteral("The current password is not correct.\rNOTE: Passwords are case sensitive."), mtError, mbOK);
            return false;
        }
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("The password could not be changed:\r") + e.Message, mtError, mbOK);
        return false;
    }
    MessageDlg(QStringLiteral("Your password has been changed."), mtInformation, mbOK);
    return true;
}

QDialog* TChangePasswordDlg::CreateWindow(QWidget* parent)
{
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("uilChangePasswordWindow"));
    window->setWindowTitle(QStringLiteral("Change Password"));
    window->setModal(true);

    auto* form = new QFormLayout;
    auto addField = [&](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(window);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        auto* label = new QLabel(caption, window);
        // Without the buddy, the & shortcut in the caption would not move the focus to the field.
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit* current = addField("edtCurrentPassword", QStringLiteral("&Current password:"));
    QLineEdit* fresh = addField("edtNewPassword", QStringLiteral("&New password:"));
    QLineEdit* confirm = addField("edtConfirmPassword", QStringLiteral("C&onfirm password"));

    auto* buttons = new QDialogButtonBox(window);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
    connect(ok, &QPushButton::clicked, window, [this, window, current, fresh, confirm] {
        const bool done = attempt(current->text(), fresh->text(), confirm->text());
        // The fields are emptied after a refusal as well as after success, so no typed password
        // stays in the window and the next try starts afresh.
        for (QLineEdit* e : {current, fresh, confirm})
            e->clear();
        if (done)
            window->accept();
        else
            current->setFocus();
    });
    return window;
}

bool TChangePasswordDlg::Execute()
{
    if (!Manager || Manager->CurrentUser().isEmpty()) {
        MessageDlg(QStringLiteral("Nobody is logged in."), mtError, mbOK);
        return false;
    }
    // The loop ends even when the script holds no Cancel: once its queue is empty, next() answers
    // with one.
    if (auto* script = TChangePasswordScript::Current()) {
        for (;;) {
            const auto answer = script->next();
            if (answer.Cancel)
                return false;
            if (attempt(answer.Fields.value(0), answer.Fields.value(1), answer.Fields.value(2)))
                return true;
        }
    }
    // The window is deleted after use, because Owner would otherwise keep it as a child until it
    // is destroyed itself.
    QDialog* window = CreateWindow(Owner);
    const bool ok = window->exec() == QDialog::Accepted;
    delete window;
    return ok;
}
