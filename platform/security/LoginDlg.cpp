/*
 * Asks for a user name and password until Manager accepts them, the tries run out or the user
 * gives up. Execute first settles a failed start-up connection, then takes its answers from the
 * current TLoginScript or, without one, from the window CreateWindow builds. Both routes pass each
 * answer to attempt, whose TStep decides between success, giving up and asking again. The count of
 * tries is held by Manager, so Execute resets it before the first attempt.
 */
#include "LoginDlg.h"

#include "DbError.h"
#include "MessageService.h"
#include "SecurityManager.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginDlg::TLoginDlg(TSecurityManager* manager, QObject* parent) : QObject(parent), Manager(manager)
{
}

bool TLoginDlg::offerToQuit(const QString& reason) const
{
    // The heading is picked by searching the reason's text, so these fragments must stay in step
    // with the wording of the errors that arrive here. A reason with both fragments counts as
    // unreadable, one with neither as unreachable.
    const QString what = reason.contains(QLatin1String("cannot be read:")) ? QStringLiteral("The database cannot be read:\r")
                         : reason.contains(QLatin1String("read-only"))     ? QStringLiteral("The database is read-only:\r")
                                                                           : QStringLiteral("The database cannot be reached:\r");
    // Only an explicit No means another try; whatever else the message box returns counts as
    // quitting.
    return MessageDlg(what + reason + QStringLiteral("\r\rDo you want to quit? Choose No to try again."), mtError,
                      mbYes | mbNo)
        != mrNo;
}

void TLoginDlg::PlaceWindow(QDialog* window) const
{
    if (Avoid.isNull())
        return;
    // A window that was not shown yet gets its size here; centring needs the final width.
    window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(QPoint(Avoid.center().x(), frame.center().y()));
    // With Avoid ending at y = 299 the frame starts at y = 315; only the horizontal centre is
    // taken from Avoid.
    frame.moveTop(Avoid.bottom() + 16);
    window->move(frame.topLeft());
}

TLoginDlg::TStep TLoginDlg::attempt(const QString& userName, const QString& password)
{
    if (!Manager)
        return TStep::GiveUp;
    TLoginResult result;
    try {
        result = Manager->Login(userName, password);
    } catch (const EDatabaseError& e) {
        // Nobody's fault at the keyboard: the try is not counted.
        return offerToQuit(e.Message) ? TStep::GiveUp : TStep::Again;
    }
    switch (result) {
    case TLoginResult::Success:
        return TStep::Succeeded;
    case TLoginResult::Disabled:
        // A disabled account asks again without looking at TriesRemaining, so only a Failed result
        // can end the dialog for want of tries.
        return TStep::Again;
    case TLoginResult::Failed:
        break;
    }
    return Manager->TriesRemaining() > 0 ? TStep::Again : TStep::GiveUp;
}

QDialog* TLoginDlg::CreateWindow(QWidget* parent)
{
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("uilLoginWindow"));
    window->setWindowTitle(QStringLiteral("Login"));
    window->setModal(true);

    auto* user = new QLineEdit(window);
    user->setObjectName(QStringLiteral("edtUserName"));
    auto* password = new QLineEdit(window);
    password->setObjectName(QStringLiteral("edtPassword"));
    password->setEchoMode(QLineEdit::Password);
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    auto* form = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("Username:"), window);
    userLabel->setBuddy(user);
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), window);
    passwordLabel->setBuddy(password);
    form->addRow(userLabel, user);
    form->addRow(passwordLabel, password);

    auto* buttons = new QDialogButtonBox(window);
    QPushButton* login = buttons->addButton(QStringLiteral("Login"), QDialogButtonBox::AcceptRole);
    login->setObjectName(QStringLiteral("btnLogin"));
    login->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
    connect(login, &QPushButton::clicked, window, [this, window, user, password] {
        const QString typed = password->text();
        password->clear(); // the typed password lives no longer than the try
        // Only the user name is trimmed; blanks in a password belong to it.
        switch (attempt(user->text().trimmed(), typed)) {
        case TStep::Succeeded:
            window->accept();
            break;
        case TStep::GiveUp:
            window->reject();
            break;
        case TStep::Again:
            // The user name stays in its field, so only the password has to be typed again.
            password->setFocus();
            break;
        }
    });
    return window;
}

bool TLoginDlg::Execute()
{
    if (!Manager)
        return false;
    Manager->Logout();
    Manager->ResetTries(MaxTries);
    // The start-up could not connect: say so once and offer to quit before anything is typed.
    for (QString reason = ConnectionError; !reason.isEmpty();) {
        if (offerToQuit(reason))
            return false;
        // Without a Reconnect function the reason becomes empty and the login goes ahead; a
        // database that is still down is then reported by attempt.
        reason = Reconnect ? Reconnect() : QString();
    }
    // Cleared so that a later Execute does not offer to quit over an old failure.
    ConnectionError.clear();
    if (auto* script = TLoginScript::Current()) {
        for (;;) {
            const auto answer = script->next();
            if (answer.Cancel)
                return false;
            // A field missing from the scripted answer is read as an empty string.
            switch (attempt(answer.Fields.value(0).trimmed(), answer.Fields.value(1))) {
            case TStep::Succeeded:
                return true;
            case TStep::GiveUp:
                return false;
            case TStep::Again:
                break;
            }
        }
    }
    QDialog* window = CreateWindow(Owner);
    PlaceWindow(window);
    const bool ok = window->exec() == QDialog::Accepted;
    delete window;
    // An accepted window is not enough: the manager must also name a current user.
    return ok && !Manager->CurrentUser().isEmpty();
}
