// The login, change-password and security settings dialogs, driven through their scripts and,
// where it matters, through the buttons of their windows.
#include "ChangePasswordDlg.h"
#include "DataLink.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PasswordHash.h"
#include "SecurityDlg.h"
#include "SecurityFixture.h"
#include "Unprivileged.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// "user|password" presses Login, "cancel" presses Cancel.
void queue(TLoginScript& script, const QStringList& answers)
{
    // The answers reach the script in list order. The text before the first bar is the name and
    // everything after it is the password, so a password may hold further bars but a name may not.
    for (const QString& a : answers) {
        if (a == "cancel")
            script.Cancel();
        else
            script.Enter(a.section('|', 0, 0), a.section('|', 1));
    }
}

// The texts come in the order in which findChildren walks the child tree, not sorted, so an
// expected list has to follow the order of the labels in the window. An "&" that marks a shortcut
// key stays in the text.
QStringList labelTexts(QWidget* window)
{
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>())
        out << l->text();
    return out;
}

// Sorting makes the result independent of the order in which a button box creates its buttons.
// Expected lists must therefore be written in sorted order, "Cancel" before "Login".
QStringList buttonTexts(QWidget* window)
{
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        out << b->text();
    out.sort();
    return out;
}

// The handlers in these tests show this constant and the expectations compare with the same
// constant. The tests thus prove when and how often the warning appears, not its wording.
const QString kUserDeletedWarning =
    "If the User you are deleting is an Administrator, you may\raccidentallly lock yourself out of the system.\r\r"
    "PLEASE VERIFY THIS.\r\rIf this is the case run then TolvaneSetup --reset-admin-password\rto reset the administrator login.";

} // namespace

// Scripts queue the user's answers before a dialog runs: one kind for the login, one for the
// password change, one for message boxes and one for modal windows. Execute then consumes them and
// the test checks what was returned, shown and stored. The tests share nothing but the fixture,
// which init builds anew, so a test may delete users, change passwords or break the connection
// freely.
class TestSecurityDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }
    // Qt Test calls init before each data row too, not just before each function, so a user
    // deleted in one row is back in the next.
    void init() { fx = std::make_unique<TSecurityFixture>(); }
    // This also runs after a failed row. Without the reset, the assignment in the next init would
    // build the new fixture while the old one still existed.
    void cleanup() { fx.reset(); }

    void loginTries_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("loggedIn");
        // One entry per failed login: the number of tries left at the moment the signal arrives.
        QTest::addColumn<QList<int>>("triesAtFailures");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<int>("unused"); // answers the dialog never took
        const QString wrong = "Anna|wrong";
        const QString right = "Anna|anna-Pass-7";
        QTest::newRow("right at once") << QStringList{right} << true << QList<int>{} << 0 << 0;
        // An unknown user and a name in the wrong letter case cost a try like a wrong password
        // does. Four failures count 5 down to 1, and the last try still succeeds.
        QTest::newRow("four wrong, then right") << QStringList{wrong, "Zoe|x", "anna|anna-Pass-7", wrong, right} << true
                                                << QList<int>{4, 3, 2, 1} << 0 << 0;
        // The fifth failure brings the count to 0 and ends the dialog. The right answer queued
        // behind it is not taken, which gives one unused answer.
        QTest::newRow("five wrong") << QStringList{wrong, wrong, "Zoe|x", wrong, wrong, right} << false
                                    << QList<int>{4, 3, 2, 1, 0} << 0 << 1;
        // Cancel ends the dialog without costing a try, so the right answer behind it stays in the
        // queue.
        QTest::newRow("cancel") << QStringList{"cancel", right} << false << QList<int>{} << 0 << 1;
        QTest::newRow("wrong, then cancel") << QStringList{wrong, "cancel"} << false << QList<int>{4} << 0 << 0;
        // An empty queue ends the dialog as a cancel would, so a script that is too short makes
        // Execute return false instead of waiting.
        QTest::newRow("no answer at all") << QStringList{} << false << QList<int>{} << 0 << 0;
        // A disabled user with the right password raises DisabledLogin instead of FailedLogin. No
        // try is lost and the dialog goes on to the next answer.
        QTest::newRow("disabled user, then another") << QStringList{"Bert|bert-Pass-3", right} << true << QList<int>{} << 1 << 0;
        // The dialog strips the blanks before it asks the manager, whose own Login refuses a name
        // with a trailing blank.
        QTest::newRow("blanks around the name") << QStringList{" Anna |anna-Pass-7"} << true << QList<int>{} << 0 << 0;
    }
    void loginTries()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, loggedIn);
        QFETCH(QList<int>, triesAtFailures);
        QFETCH(int, disabled);
        QFETCH(int, unused);
        TMessageScript messages;
        TLoginScript script;
        queue(script, answers);
        TLoginDlg dlg(&fx->Manager);
        QList<int> tries;
        // The count is read inside the signal, so the list also proves that the try is already
        // deducted when a handler hears of the failure.
        connect(&fx->Manager, &TSecurityManager::FailedLogin, this, [&] { tries << fx->Manager.TriesRemaining(); });
        QSignalSpy success(&fx->Manager, &TSecurityManager::SuccessfulLogin);
        QSignalSpy disabledSpy(&fx->Manager, &TSecurityManager::DisabledLogin);

        QCOMPARE(dlg.Execute(), loggedIn);

        QCOMPARE(tries, triesAtFailures);
        QCOMPARE(success.count(), loggedIn ? 1 : 0);
        QCOMPARE(disabledSpy.count(), disabled);
        // The rows that succeed do so as Anna, hence the fixed name. It also shows that the
        // stripped name is the one kept.
        QCOMPARE(fx->Manager.CurrentUser(), loggedIn ? QString("Anna") : QString());
        QCOMPARE(script.Pending(), unused);
        QVERIFY(messages.Shown().isEmpty()); // the texts belong to the signal handlers
    }

    void unreachableDatabase_data()
    {
        // A "%1" in the connection is replaced by the fixture's temporary folder when the test
        // runs. The error column holds a part of the message, not the whole text.
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("error");
        QTest::newRow("database file missing") << "Provider=SQLite;Data Source=%1/gone/tolvane.db" << "does not exist";
        // Port 1 on the local machine refuses the connection at once as long as nothing listens
        // there, so this row needs no server.
        QTest::newRow("server refuses") << "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=tolvane;User ID=nobody"
                                        << "Cannot connect to the database tolvane on 127.0.0.1";
        QTest::newRow("not configured") << "" << "No connection string is set.";
    }
    void unreachableDatabase()
    {
        QFETCH(QString, connection);
        QFETCH(QString, error);
        // Closing first makes the login open the connection again, with the string that is set
        // next.
        fx->Conn.Close();
        // Calling arg on a text without a place marker makes Qt print a warning, so the strings
        // without "%1" are taken as they are.
        fx->Conn.ConnectionString = connection.contains("%1") ? connection.arg(fx->Db.TempPath()) : connection;
        TMessageScript messages;
        messages.Answer(mrYes); // quit
        TLoginScript script;
        script.Enter("Anna", "anna-Pass-7");
        // The second answer is there to stay unused: after Yes to quitting, the dialog must not
        // ask again, and Pending is 1 at the end.
        script.Enter("Anna", "anna-Pass-7");
        TLoginDlg dlg(&fx->Manager);
        QSignalSpy failed(&fx->Manager, &TSecurityManager::FailedLogin);

        QVERIFY(!dlg.Execute());

        QCOMPARE(messages.Shown().size(), 1);
        const TMessageRequest& shown = messages.Shown()[0];
        QCOMPARE(int(shown.DlgType), int(mtError));
        QCOMPARE(shown.Buttons, int(mbYes | mbNo));
        QVERIFY2(shown.Text.startsWith("The database cannot be reached:\r"), qPrintable(shown.Text));
        QVERIFY2(shown.Text.contains(error), qPrintable(shown.Text));
        QVERIFY(shown.Text.endsWith("\r\rDo you want to quit? Choose No to try again."));
        // An unreachable database is not a wrong password. No failure is signalled and the five
        // tries stay whole.
        QCOMPARE(failed.count(), 0);
        QCOMPARE(fx->Manager.TriesRemaining(), 5);
        QCOMPARE(script.Pending(), 1);
    }

    // A database file the desk's user may not write, or not even read, is named as such at the
    // login, each with its own first line. Root reads and writes every file: the login runs as
    // another user.
    void aDatabaseFileItMayNotUseIsNamed_data()
    {
        // The mode travels as a plain int and becomes QFile::Permissions again in the test.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("first");
        // With the read bit alone the file opens but refuses changes. The next row is the reverse,
        // with the write bit alone.
        QTest::newRow("read-only") << int(QFile::ReadOwner) << "The database is read-only:\r";
        QTest::newRow("unreadable") << int(QFile::WriteOwner) << "The database cannot be read:\r";
    }
    void aDatabaseFileItMayNotUseIsNamed()
    {
        QFETCH(int, mode);
        QFETCH(QString, first);
        if (TestBackend::IsPostgres())
            QSKIP("a server's database is no file the desk opens");
        // The path comes from the fixture's own connection pairs, so the test changes the mode of
        // the very file that the login opens.
        const QString file = ParseConnectionPairs(fx->Db.ConnectionPairs()).DataSource;
        fx->Conn.Close();
        QVERIFY(QFile::setPermissions(file, QFile::Permissions(mode)));
        // The guard gives the owner both rights back on every way out, including the early returns
        // hidden in QVERIFY and QSKIP. Otherwise the fixture would be left with a file it may not
        // use.
        const auto back = qScopeGuard([&] { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); });
        TMessageScript messages;
        messages.Answer(mrYes); // quit
        TLoginScript script;
        script.Enter("Anna", "anna-Pass-7");
        TLoginDlg dlg(&fx->Manager);
        // It starts as true so that the check below can pass only if Execute really ran and
        // returned false.
        bool loggedIn = true;
        {
            // The block ends the change of user before the results are compared and before the
            // guard above restores the file mode.
            TUnprivileged asUser({QFileInfo(file).absolutePath(), file});
            // If the current user can read and write regardless of the mode, the login would
            // succeed and prove nothing, so the test is skipped.
            if (!TUnprivileged::ModesBind())
                QSKIP("file modes do not bind this user, and no other user can be taken");
            loggedIn = dlg.Execute();
        }
        QVERIFY(!loggedIn);
        QCOMPARE(messages.Shown().size(), 1);
        // The first line is followed directly by the sentence that names the file, so both the
        // kind of trouble and the path are checked.
        QVERIFY2(messages.Shown()[0].Text.startsWith(first + "The database file " + file), qPrintable(messages.Shown()[0].Text));
    }

    // The first answer meets the missing file and No asks for another round. The second answer
    // finds the database back but has a wrong password, which costs the first try, 5 to 4. The
    // third one logs in.
    void tryAgainOnceTheDatabaseIsBack()
    {
        fx->Conn.Close();
        fx->Conn.ConnectionString = "Provider=SQLite;Data Source=" + fx->Db.TempPath() + "/gone/tolvane.db";
        TMessageScript messages;
        messages.Answer(mrNo); // try again
        TLoginScript script;
        script.Enter("Anna", "anna-Pass-7");
        // The function passed here runs when this answer is taken and before its login. The
        // connection string is therefore right again for this try but was still wrong for the one
        // before it.
        script.Enter("Anna", "wrong", [this] { fx->Conn.ConnectionString = fx->Db.ConnectionPairs(); });
        script.Enter("Anna", "anna-Pass-7");
        TLoginDlg dlg(&fx->Manager);
        QList<int> tries;
        connect(&fx->Manager, &TSecurityManager::FailedLogin, this, [&] { tries << fx->Manager.TriesRemaining(); });

        QVERIFY(dlg.Execute());
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(tries, QList<int>{4}); // the unreachable try did not count
        QCOMPARE(fx->Manager.CurrentUser(), QString("Anna"));
    }

    void loginWindow()
    {
        TLoginDlg dlg(&fx->Manager);
        // CreateWindow hands over a window that has not been run, and the caller owns it. This
        // lets the test press buttons without the event loop of Execute.
        std::unique_ptr<QDialog> window(dlg.CreateWindow());
        QCOMPARE(window->windowTitle(), QString("Login"));
        QCOMPARE(labelTexts(window.get()), QStringList({"Username:", "Password:"}));
        QCOMPARE(buttonTexts(window.get()), QStringList({"Cancel", "Login"}));
        auto* user = window->findChild<QLineEdit*>("edtUserName");
        auto* password = window->findChild<QLineEdit*>("edtPassword");
        QVERIFY(user && password);
        QCOMPARE(user->text(), QString()); // the system user's name is not offered
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // The buttons run the same tries as the script.
        QSignalSpy failed(&fx->Manager, &TSecurityManager::FailedLogin);
        // Execute does not run here, so the test sets the count itself. With 2 tries the wrong
        // password leaves one and the window stays undecided; with 1 it would use up the last.
        fx->Manager.ResetTries(2);
        user->setText("Anna");
        password->setText("wrong");
        // click runs the connected code before it returns, so the results can be checked on the
        // next line.
        window->findChild<QPushButton*>("btnLogin")->click();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(password->text(), QString());
        // A result of 0 is also the value of QDialog::Rejected, so what this proves is that a
        // failed try does not accept the window. The empty password field above shows that the
        // user has to type it again.
        QCOMPARE(window->result(), 0);
        password->setText("anna-Pass-7");
        window->findChild<QPushButton*>("btnLogin")->click();
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(fx->Manager.CurrentUser(), QString("Anna"));
        // The password is wiped after a success too and does not linger in the closed window.
        QCOMPARE(password->text(), QString());
    }

    void changePassword_data()
    {
        QTest::addColumn<QStringList>("answers"); // current|new|confirmation
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("texts");
        const QString done = "Your password has been changed.";
        const QString wrong = "The current password is not correct.\rNOTE: Passwords are case sensitive.";
        const QString differs = "The new password and its confirmation are not the same.\rPlease type them again.";
        QTest::newRow("right") << QStringList{"anna-Pass-7|new-Pass-9|new-Pass-9"} << true << QStringList{done};
        // The typed password differs from Anna's in the case of a single letter, which is why the
        // message reminds of it. The next row does the same with the confirmation.
        QTest::newRow("wrong current password") << QStringList{"anna-pass-7|new-Pass-9|new-Pass-9"} << false << QStringList{wrong};
        QTest::newRow("confirmation differs") << QStringList{"anna-Pass-7|new-Pass-9|new-pass-9"} << false << QStringList{differs};
        // New password and confirmation are both empty and therefore equal. The message asks for a
        // password instead of complaining about its length.
        QTest::newRow("empty new password") << QStringList{"anna-Pass-7||"} << false << QStringList{"Please enter a new password."};
        QTest::newRow("seven characters") << QStringList{"anna-Pass-7|new-Pa9|new-Pa9"} << false
                                          << QStringList{"The new password must have at least 8 characters."};
        // A refused answer keeps the dialog open and the next one is taken. A refused answer with
        // nothing behind it ends the dialog unchanged, as in the rows above.
        QTest::newRow("mistake, then right") << QStringList{"anna-Pass-7|new-Pass-9|new-Pass-0", "anna-Pass-7|new-Pass-9|new-Pass-9"}
                                             << true << QStringList{differs, done};
        QTest::newRow("cancel") << QStringList{} << false << QStringList{};
    }
    void changePassword()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, changed);
        QFETCH(QStringList, texts);
        fx->LogIn("Anna");
        TMessageScript messages;
        TChangePasswordScript script;
        for (const QString& a : answers)
            script.Enter(a.section('|', 0, 0), a.section('|', 1, 1), a.section('|', 2, 2));
        TChangePasswordDlg dlg(&fx->Manager);

        QCOMPARE(dlg.Execute(), changed);
        QCOMPARE(messages.Texts(), texts);
        // The rows that succeed set new-Pass-9, so this login tells whether the new password
        // really reached the database and not just whether the dialog said so.
        QCOMPARE(fx->Manager.Login("Anna", "new-Pass-9"), changed ? TLoginResult::Success : TLoginResult::Failed);
    }

    void changePasswordNeedsALogin()
    {
        TMessageScript messages;
        TChangePasswordScript script;
        // The answer would be right for Anna, so the refusal can come only from the missing login.
        script.Enter("anna-Pass-7", "new-Pass-9", "new-Pass-9");
        TChangePasswordDlg dlg(&fx->Manager);
        QVERIFY(!dlg.Execute());
        QCOMPARE(messages.Texts(), QStringList({"Nobody is logged in."}));
    }

    void changePasswordWindow()
    {
        fx->LogIn("Anna");
        TChangePasswordDlg dlg(&fx->Manager);
        std::unique_ptr<QDialog> window(dlg.CreateWindow());
        QCOMPARE(window->windowTitle(), QString("Change Password"));
        QCOMPARE(labelTexts(window.get()), QStringList({"&Current password:", "&New password:", "C&onfirm password"}));
        QCOMPARE(buttonTexts(window.get()), QStringList({"Cancel", "OK"}));
        const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
        // The count is checked first, because the loop below would also pass over an empty list.
        QCOMPARE(edits.size(), 3);
        for (QLineEdit* e : edits)
            QCOMPARE(e->echoMode(), QLineEdit::Password);
    }

    // The data module's handler shows the warning with No and OK; No keeps the user. Refusals come
    // before the warning.
    void deleteUser_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<bool>("secondAdmin");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("warning answered OK") << "admin" << false << "Anna" << int(mrOk) << true << QStringList{kUserDeletedWarning};
        QTest::newRow("warning answered No") << "admin" << false << "Anna" << int(mrNo) << false << QStringList{kUserDeletedWarning};
        QTest::newRow("desk user") << "Anna" << false << "Bert" << int(mrOk) << false
                                   << QStringList{"Only an administrator can change users, groups and permissions."};
        // A second administrator exists here, so the refusal is about deleting oneself and not
        // about the last administrator.
        QTest::newRow("user logged in") << "admin" << true << "admin" << int(mrOk) << false
                                        << QStringList{"admin is logged in and cannot be deleted."};
        QTest::newRow("one administrator of two") << "boss" << true << "admin" << int(mrOk) << true << QStringList{kUserDeletedWarning};
    }
    void deleteUser()
    {
        QFETCH(QString, loggedIn);
        QFETCH(bool, secondAdmin);
        QFETCH(QString, target);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(QStringList, texts);
        // The user boss must exist before the login, since one row logs in as boss.
        if (secondAdmin)
            fx->AddUser("boss", "boss-Pass-2", true, {"Administrators"});
        fx->LogIn(loggedIn);
        TSecurityDlg dlg(&fx->Manager);
        QStringList warned;
        // The signal arrives inside DeleteUser, while the user still exists. That is what allows
        // the handler to stop the deletion with CancelDeletion.
        connect(&dlg, &TSecurityDlg::UserDeleted, this, [&](const QString& name) {
            warned << name;
            QCOMPARE(fx->Manager.UserExists(name), true); // announced before it happens
            if (MessageDlg(kUserDeletedWarning, mtWarning, mbNo | mbOK) == mrNo)
                dlg.CancelDeletion();
        });
        TMessageScript messages;
        messages.Answer(answer);

        QCOMPARE(dlg.DeleteUser(target), deleted);
        QCOMPARE(messages.Texts(), texts);
        // The handler must have run once with the target where the warning is expected, and not at
        // all where the deletion was refused.
        QCOMPARE(warned, texts.value(0) == kUserDeletedWarning ? QStringList{target} : QStringList{});
        QCOMPARE(fx->Manager.UserExists(target), !deleted);
        // This works because the targets in the table each belong to a group at the start: a
        // deleted user must lose the memberships and a kept one must still have them.
        QCOMPARE(fx->Manager.GroupsOf(target).isEmpty(), deleted);
    }

    // With no handler connected nobody calls CancelDeletion, so the deletion goes ahead without a
    // question.
    void deleteUserWithoutHandler()
    {
        fx->LogIn("admin");
        TSecurityDlg dlg(&fx->Manager);
        TMessageScript messages;
        QVERIFY(dlg.DeleteUser("Bert"));
        QVERIFY(!fx->Manager.UserExists("Bert"));
        QVERIFY(messages.Shown().isEmpty());
    }

    // A password is stored only when it is long enough and confirmed; until then the dialog stays
    // open with what was typed. The manager refuses a short one on every path.
    void passwordIsLongEnoughAndConfirmed()
    {
        fx->LogIn("admin");
        TSecurityDlg dlg(&fx->Manager);
        std::unique_ptr<QDialog> window(dlg.CreateWindow());
        TMessageScript messages;
        TModalScript modal;
        bool stayedOpen = false;
        // This function runs while the window for the new user is open, inside the click on
        // btnAddUser further down. A check that fails in here leaves only this function;
        // stayedOpen then remains false and fails the test outside.
        modal.Then([&](QDialog* d) {
            const QList<QLineEdit*> e = d->findChildren<QLineEdit*>(); // login, full name, password, confirmation
            QCOMPARE(e.size(), 4);
            QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            e[0]->setText("Bruno");
            e[1]->setText("Bruno Meier");
            // Seven characters, typed alike in both fields, so the length is the one thing to
            // refuse. The second attempt is long enough and differs only in the last character of
            // the confirmation.
            e[2]->setText("Short7!");
            e[3]->setText("Short7!");
            ok->click();
            e[2]->setText("LongEnough1");
            e[3]->setText("LongEnough2");
            ok->click();
            stayedOpen = d->isVisible() && e[0]->text() == "Bruno" && e[2]->text() == "LongEnough1";
            e[3]->setText("LongEnough1");
            ok->click();
        });
        window->findChild<QPushButton*>("btnAddUser")->click();
        QVERIFY(stayedOpen);
        QCOMPARE(messages.Texts(), QStringList({PasswordTooShortText(),
                                                "The password and its confirmation are not the same.\rPlease type them again."}));
        QVERIFY(fx->Manager.UserExists("Bruno"));
        // These calls go round the dialog and show that the manager enforces the minimum itself.
        // The login at the end proves that the refused SetPassword left Bruno's password alone.
        QCOMPARE(fx->Manager.AddUser("Carla", "", true, "1234567"), PasswordTooShortText());
        QCOMPARE(fx->Manager.SetPassword("Bruno", "1234567"), PasswordTooShortText());
        QVERIFY(!fx->Manager.UserExists("Carla"));
        QCOMPARE(fx->Manager.Login("Bruno", "LongEnough1"), TLoginResult::Success);
    }

    void securityWindow()
    {
        // It is created before the dialog so that it covers everything the dialog does. The last
        // line of the test checks that its folder stayed empty.
        TTestConfigHome config;
        fx->LogIn("admin");
        TSecurityDlg dlg(&fx->Manager);
        connect(&dlg, &TSecurityDlg::UserDeleted, this, [&](const QString&) {
            if (MessageDlg(kUserDeletedWarning, mtWarning, mbNo | mbOK) == mrNo)
                dlg.CancelDeletion();
        });
        std::unique_ptr<QDialog> window(dlg.CreateWindow());
        QCOMPARE(window->windowTitle(), QString("Security Settings"));
        auto* tabs = window->findChild<QTabWidget*>();
        QVERIFY(tabs);
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        QCOMPARE(pages, QStringList({"Users", "Groups", "Membership"}));

        auto* users = window->findChild<QTableWidget*>("grdUsers");
        QCOMPARE(users->rowCount(), 3);
        // The grid is sorted by login name without regard to letter case: admin, Anna, Bert. Row 1
        // is therefore Anna, and the "No" in row 2 belongs to Bert, the disabled user.
        QCOMPARE(users->item(1, 0)->text(), QString("Anna"));
        QCOMPARE(users->item(2, 2)->text(), QString("No"));
        QCOMPARE(window->findChild<QTableWidget*>("grdGroups")->rowCount(), 2);

        TMessageScript messages;
        messages.Answer(mrNo);
        users->selectRow(1);
        window->findChild<QPushButton*>("btnDeleteUser")->click();
        QCOMPARE(users->rowCount(), 3);
        messages.Answer(mrOk);
        // The row is selected again so that the second click does not depend on the selection
        // surviving the first. No kept three rows, OK leaves two.
        users->selectRow(1);
        window->findChild<QPushButton*>("btnDeleteUser")->click();
        QCOMPARE(users->rowCount(), 2);
        QVERIFY(!fx->Manager.UserExists("Anna"));
        QCOMPARE(messages.Texts(), QStringList({kUserDeletedWarning, kUserDeletedWarning}));
        QVERIFY(QDir(config.Path()).isEmpty()); // nothing kept in the registry
    }
};

// Widgets need a full QApplication, which this macro creates. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSecurityDialogs)
#include "tst_securitydialogs.moc"
