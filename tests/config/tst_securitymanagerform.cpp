// The security manager form: its two trees, the policy dialog each node opens, the security
// settings, and a policy set through them holding for a desk user after a new login.
#include "ConfigFixture.h"
#include "FormPolicy.h"
#include "FormPolicyDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PasswordHash.h"
#include "TestPasswords.h"
#include "TLSecurityManager.h"
#include "FormControls.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The account row stores this hash while Login() is given the plain password, so both sides have
// to start from the same text.
QString hashOf(const QString& password)
{
    return FixturePasswordHash(password);
}

// Walks depth first, each parent before its children, so the texts come out in the order the fully
// expanded tree reads from top to bottom. Collapsed children are included as well.
QStringList nodeTexts(QTreeWidget* tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << (*it)->text(0);
    return out;
}

// Searches at any depth for the whole text. Without a match value(0) gives a null pointer, which
// the caller has to check; with two equal texts the first one wins, so a test can address a node
// by text only while that text is unique in its tree.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Matches on the key in Qt::UserRole, not on the visible text. It adds ticks and leaves the other
// items as they are; an empty key list changes nothing, and a key that is not in the list is
// passed over silently, so a misspelt one shows up only in a later comparison.
void tick(QListWidget* list, const QStringList& keys)
{
    for (int i = 0; i < list->count(); ++i)
        if (keys.contains(list->item(i)->data(Qt::UserRole).toString()))
            list->item(i)->setCheckState(Qt::Checked);
}

} // namespace

// Tests the security manager form against a real fixture database. Each test, and each data row,
// gets its own database with an administrator and a desk user, plus a new form bound to the
// fixture's security manager; the test then logs in as one of the two before it opens anything
// that depends on rights. Dialogs are driven by steps queued on a TModalScript before the call
// that opens them, and messages are collected by a TMessageScript. What a dialog saved is read
// back with SQL, and its effect is checked on the list form after another login.
class TestSecurityManagerForm : public QObject {
    Q_OBJECT
    TConfigFixture fx;

    // Writes the account and its single group membership directly, without the dialogs under test.
    // The login doubles as the full name. "Reception" is added by init() beforehand;
    // "Administrators" is expected to be in the fixture's database already.
    void addUser(const QString& login, const QString& password, const QString& group)
    {
        TADOQuery q(&fx.conn());
        q.SetSQL("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, Enabled) VALUES (:PLogin, :PLogin, :PHash, 1)");
        q.Parameters.ParamByName("PLogin").Value = login;
        q.Parameters.ParamByName("PHash").Value = hashOf(password);
        q.ExecSQL();
        q.SetSQL("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroup, :PLogin)");
        q.Parameters.ParamByName("PGroup").Value = group;
        q.Parameters.ParamByName("PLogin").Value = login;
        q.ExecSQL();
    }

    // Ends the running session first, so one test can switch users. It knows two passwords: every
    // name other than "admin" is tried with the clerk's. QCOMPARE returns from this helper alone,
    // so after a failed login the test is marked as failed but the caller still runs on.
    void logIn(const QString& user)
    {
        TSecurityManager& m = fx.mod->uilSecurityManager;
        m.Logout();
        QCOMPARE(int(m.Login(user, user == "admin" ? "Adm1n-Secret" : "clerk-Pass-4")), int(TLoginResult::Success));
    }

    // Calls the form's double-click handler directly instead of sending a mouse event, and picks
    // the handler by comparing the tree's address with that of the main application tree. A text
    // that is not found fails the test and opens nothing.
    void doubleClick(QTreeWidget* tree, const QString& text)
    {
        QTreeWidgetItem* n = node(tree, text);
        QVERIFY2(n, qPrintable(text));
        // The handlers take no argument, so the current item is what tells them which node is
        // meant; it has to be set before the call.
        tree->setCurrentItem(n);
        if (tree == Control<QTreeWidget>(frmTLSecurityManager, "trvSecMainApp"))
            frmTLSecurityManager->trvSecMainAppDblClick();
        else
            frmTLSecurityManager->trvSecConfigDblClick();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    // The order matters: the fixture provides the connection that the inserts use, and its
    // security manager has to exist before the form's policy can be attached to it.
    void init()
    {
        fx.setUp();
        fx.exec("INSERT INTO QN_SECURITY_GROUPS (GroupName, Description) VALUES ('Reception', 'Front desk')");
        addUser("admin", "Adm1n-Secret", "Administrators");
        addUser("clerk", "clerk-Pass-4", "Reception");
        frmTLSecurityManager = new TfrmTLSecurityManager;
        AttachFormPolicy(frmTLSecurityManager, &fx.mod->uilSecurityManager); // as start-up does
    }
    // The form goes before the fixture because it is attached to the security manager that belongs
    // to the fixture's module. The global pointer is cleared so that nothing can reach the deleted
    // form before the next init().
    void cleanup()
    {
        delete frmTLSecurityManager;
        frmTLSecurityManager = nullptr;
        fx.tearDown();
    }

    // Compares both trees as complete ordered lists, so a node that is added, renamed or moved has
    // to be changed here and in the table of everyNodeOpensItsPolicyOrNothing().
    void treesAsDesigned()
    {
        logIn("admin");
        TfrmTLSecurityManager* f = frmTLSecurityManager;
        f->show();
        QCOMPARE(f->windowTitle(), QString("Tolvane Security Manager"));
        QTabWidget* pages = Control<QTabWidget>(f, "pgcSecManager");
        QCOMPARE(pages->tabText(0), QString("Main Application Security Policies"));
        QCOMPARE(pages->tabToolTip(0), QString("Double click to define main application security policies"));
        QCOMPARE(pages->tabText(1), QString("Configuration Security Policies"));
        QCOMPARE(pages->tabToolTip(1), QString("Double click to define configuration security policies"));
        QCOMPARE(Control<QPushButton>(f, "btnUserMan")->text(), QString("&User Management"));
        QCOMPARE(Control<QPushButton>(f, "btnCloseSecManager")->text(), QString("&Close"));
        QCOMPARE(nodeTexts(Control<QTreeWidget>(f, "trvSecMainApp")),
                 QStringList({"TOLVANE SECURITY POLICIES", "Main Application Policy", "Reservation Centre", "Manage Reservations",
                              "Room Allocation", "Delete Room", "Guest Master", "Manage Guests", "Bill and CheckOut", "Create Bill",
                              "Split Bill", "Create Sundry Bill", "Add Item", "Payment Centre", "Create Payment", "Quotes",
                              "Manage Quotations", "Audit", "Audit Trace"}));
        QCOMPARE(nodeTexts(Control<QTreeWidget>(f, "trvSecConfig")),
                 QStringList({"TOLVANE CONFIG SECURITY POLICIES", "Setup Reservations", "Setup Rooms", "Setup Quendles", "Setup Payments",
                              "Setup Currency", "Setup Organisation", "Setup Tax Rates", "Setup Services", "Setup Agencies", "Params",
                              "Setup Users", "Setup Charges and Levies"}));
        // The check below works both ways: a heading listed here must be bold, and a node that is
        // missing here, such as "Main Application Policy", must not be.
        const QSet<QString> bold{"TOLVANE SECURITY POLICIES", "Reservation Centre", "Guest Master", "Bill and CheckOut",
                                 "Payment Centre", "Quotes", "Audit", "TOLVANE CONFIG SECURITY POLICIES"};
        for (QTreeWidget* tree : {Control<QTreeWidget>(f, "trvSecMainApp"), Control<QTreeWidget>(f, "trvSecConfig")}) {
            QCOMPARE(tree->toolTip(), QString("Double click to select"));
            QVERIFY(tree->styleSheet().contains("height: 20px"));
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QVERIFY2((*it)->font(0).bold() == bold.contains((*it)->text(0)), qPrintable((*it)->text(0)));
                // Leaves are exempt; a node with children has to be expanded already, without any
                // action by the user.
                QVERIFY((*it)->childCount() == 0 || (*it)->isExpanded());
            }
        }
    }

    // One fixture for the whole table: each node is tried in turn.
    void everyNodeOpensItsPolicyOrNothing()
    {
        // One expected result: Config selects the configuration tree, Text the node in it, and
        // Form the name of the form whose policy opens.
        struct TNode {
            bool Config;
            const char* Text;
            const char* Form; // empty: nothing opens
        };
        // The entries without a form are the eight bold headings and one ordinary node, "Setup
        // Charges and Levies".
        const TNode nodes[] = {
            {false, "TOLVANE SECURITY POLICIES", ""}, {false, "Main Application Policy", "frmMainForm"},
            {false, "Reservation Centre", ""}, {false, "Manage Reservations", "frmNewReservation"},
            {false, "Room Allocation", "frmQuendleRoomAlloc"}, {false, "Delete Room", "frmBookSummary"},
            {false, "Guest Master", ""}, {false, "Manage Guests", "frmCreateQuendle"}, {false, "Bill and CheckOut", ""},
            {false, "Create Bill", "frmCreateBill"}, {false, "Split Bill", "frmSplitBill"},
            {false, "Create Sundry Bill", "frmSundryBill"}, {false, "Add Item", "frmBillAddItems"},
            {false, "Payment Centre", ""}, {false, "Create Payment", "frmEnterPayment"}, {false, "Quotes", ""},
            {false, "Manage Quotations", "frmQuote"}, {false, "Audit", ""}, {false, "Audit Trace", "frmTxnAudit"},
            {true, "TOLVANE CONFIG SECURITY POLICIES", ""}, {true, "Setup Reservations", "frmSetupReservation"},
            {true, "Setup Rooms", "frmSetupRooms"}, {true, "Setup Quendles", "frmSetupQuendles"},
            {true, "Setup Payments", "frmSetupPayment"}, {true, "Setup Currency", "frmSetUpCurrency"},
            {true, "Setup Organisation", "frmSetupOrg"}, {true, "Setup Tax Rates", "frmSetupTaxRates"},
            {true, "Setup Services", "frmSetupServices"}, {true, "Setup Agencies", "frmTravAg"}, {true, "Params", "frmParms"},
            {true, "Setup Users", "frmUsers"}, {true, "Setup Charges and Levies", ""},
        };
        logIn("admin");
        frmTLSecurityManager->show();
        for (const TNode& n : nodes) {
            const QString form = QString::fromLatin1(n.Form);
            // Both scripts are made anew for each node, so a message or an unused step from one
            // node cannot count for the next. For a node without a form the queued step is
            // expected not to run, which leaves the list of names empty.
            TMessageScript messages;
            TModalScript modal;
            QString title;
            QStringList shown; // the policy window is gone once closed: take its name while it is up
            modal.Then([&](QDialog* d) {
                shown << d->objectName();
                title = d->windowTitle();
            });
            doubleClick(n.Config ? Control<QTreeWidget>(frmTLSecurityManager, "trvSecConfig") : Control<QTreeWidget>(frmTLSecurityManager, "trvSecMainApp"), n.Text);
            // For "Params" the form is frmParms, so the window must be named
            // "uilFormPolicyfrmParmsDlg" and titled "Form Policy - frmParms". The node's text is
            // passed along to identify the failing entry.
            QVERIFY2(shown == (form.isEmpty() ? QStringList{} : QStringList{"uilFormPolicy" + form + "Dlg"}), n.Text);
            if (!form.isEmpty())
                QCOMPARE(title, "Form Policy - " + form);
            QVERIFY2(messages.Shown().isEmpty(), n.Text);
        }
    }

    void userManagement_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "admin" << true;
        QTest::newRow("desk user") << "clerk" << false;
    }
    void userManagement()
    {
        QFETCH(QString, user);
        QFETCH(bool, opens);
        logIn(user);
        frmTLSecurityManager->show();
        // The default policy of a new database closes the security settings to a desk user...
        QCOMPARE(Control<QPushButton>(frmTLSecurityManager, "btnUserMan")->isEnabled(), opens);
        QCOMPARE(Control<QTreeWidget>(frmTLSecurityManager, "trvSecConfig")->isEnabled(), opens);
        // ...and the dialogs refuse such a caller themselves.
        TMessageScript messages;
        TModalScript modal;
        QStringList shown;
        // Two steps, because an administrator opens two windows in this test: the user management
        // and then a form policy. For the clerk both stay unused.
        for (int i = 0; i < 2; ++i)
            modal.Then([&](QDialog* d) { shown << d->objectName(); });
        // Called directly, since a click on a disabled button would do nothing and the handler's
        // own refusal would go untested.
        frmTLSecurityManager->btnUserManClick();
        QCOMPARE(shown, opens ? QStringList{"uilSecurityWindow"} : QStringList{});
        QCOMPARE(messages.Texts(), opens ? QStringList{} : QStringList{"Only an administrator can change users, groups and permissions."});
        TuilFormPolicyDlg dlg("frmSetupReservation", &fx.mod->uilSecurityManager);
        dlg.Execute();
        // The list of names is shared by both steps, so 2 is the running total. For the clerk the
        // first refusal is compared before this dialog runs, and the second is then the last
        // message.
        QCOMPARE(shown.size(), opens ? 2 : 0);
        if (!opens)
            QCOMPARE(messages.Texts().last(), QString("Only an administrator can change form policies."));
    }

    // Set through the security manager: a list form's Delete (button and pop-up item) is disabled
    // for a group that does not hold the permission, after a new login; never for an administrator.
    void policyOnAListFormsDelete_data()
    {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<bool>("clerkMayDelete");
        QTest::newRow("group left out") << QStringList{} << false;
        QTest::newRow("group holds the permission") << QStringList{"Group: Reception"} << true;
    }
    // Works in two halves: the administrator stores the rule through the policy dialog, then each
    // user logs in and meets it on the list form.
    void policyOnAListFormsDelete()
    {
        QFETCH(QStringList, holders);
        QFETCH(bool, clerkMayDelete);
        logIn("admin");
        frmTLSecurityManager->show();
        TModalScript modal;
        // The permission is added first and no row is picked afterwards, so the action, items and
        // holders apply to the permission just added. Nothing reaches the database before btnOK.
        modal.Then([&](QDialog* d) {
            d->findChild<QLineEdit*>("edtPermission")->setText("DeleteSources");
            d->findChild<QPushButton*>("btnAddPermission")->click();
            d->findChild<QComboBox*>("cboAction")->setCurrentText("Disable");
            tick(d->findChild<QListWidget*>("lstItems"), {"btnResSourceDelete"});
            tick(d->findChild<QListWidget*>("lstHolders"), holders);
            d->findChild<QPushButton*>("btnOK")->click();
        });
        doubleClick(Control<QTreeWidget>(frmTLSecurityManager, "trvSecConfig"), "Setup Reservations");
        // One dialog and no step left over show that the script really ran before the stored rows
        // are read.
        QCOMPARE(modal.Shown().size(), 1);
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(fx.column("SELECT FormName || '|' || Permission || '|' || Action || '|' || Items FROM QN_SECURITY_PERMISSIONS "
                           "WHERE FormName = 'frmSetupReservation'"),
                 QStringList{"frmSetupReservation|DeleteSources|Disable|btnResSourceDelete"});
        // The expected number of rows is 0 or 1, one for each ticked holder. The holder's key
        // "Group: Reception" is stored as the plain group name.
        QCOMPARE(fx.count("QN_SECURITY_GROUPACCESS WHERE GroupName = 'Reception' AND Permission = 'DeleteSources'"),
                 int(holders.size()));
        frmTLSecurityManager->hide();

        // With the group left out the clerk may not delete but the administrator may; with the
        // group ticked both may. The administrator holds no permission of his own in either case.
        for (const QString user : {"clerk", "admin"}) {
            const bool mayDelete = user == QLatin1String("admin") || clerkMayDelete;
            logIn(user);
            // Shown after the login and hidden at the end of each pass, so the second user gets a
            // real new showing; show() on a visible form would change nothing.
            frmSetupReservation->show();
            auto* button = frmSetupReservation->findChild<QPushButton*>("btnResSourceDelete");
            auto* popupItem = frmSetupReservation->findChild<QAction*>("popResSourceDelete");
            QVERIFY(popupItem);
            QCOMPARE(button->isEnabled(), mayDelete);
            QCOMPARE(popupItem->isEnabled(), mayDelete);
            // The rule names the delete button alone, so New has to stay available to both users.
            QVERIFY(frmSetupReservation->findChild<QAction*>("popResSourceNew")->isEnabled());
            // The pop-up's action is the button's: refused while restricted, even when called.
            TMessageScript messages;
            frmSetupReservation->Tabs().value(0)->DeleteClick();
            QCOMPARE(messages.Shown().size(), mayDelete ? 1 : 0); // "Nothing Selected" when it may
            frmSetupReservation->hide();
        }
    }

    // Enter in a permission's name adds it and leaves the dialog open; a permission that covers no
    // control is not stored.
    void enterAddsAPermissionAndAnEmptyRuleIsNotStored()
    {
        logIn("admin");
        TModalScript modal;
        bool openAfterEnter = false;
        QStringList listed;
        // Starts with a text that cannot pass: the expected value is an empty string, which an
        // untouched variable would match even if the step had not run.
        QString nameAfterEnter = "not read";
        modal.Then([&](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>("edtPermission");
            auto* permissions = d->findChild<QListWidget*>("lstPermissions");
            QTest::keyClicks(name, "EditSources");
            // Return and Enter are the main and the keypad key, two different codes, so each is
            // tried once. In a dialog either one normally presses the default button, hence the
            // look at isVisible() afterwards.
            QTest::keyClick(name, Qt::Key_Return);
            // Typed without clearing the field, so it relies on the first Return having emptied
            // it; otherwise the second name would be listed as "EditSourcesCoversNothing".
            QTest::keyClicks(name, "CoversNothing");
            QTest::keyClick(name, Qt::Key_Enter);
            openAfterEnter = d->isVisible();
            nameAfterEnter = name->text();
            for (int i = 0; i < permissions->count(); ++i)
                listed << permissions->item(i)->text();
            // Goes back to EditSources, because the ticks belong to the current permission.
            // CoversNothing keeps no item and must be missing from the table after btnOK.
            permissions->setCurrentRow(0);
            tick(d->findChild<QListWidget*>("lstItems"), {"btnResSourceDelete"});
            d->findChild<QPushButton*>("btnOK")->click();
        });
        TuilFormPolicyDlg dlg("frmSetupReservation", &fx.mod->uilSecurityManager);
        dlg.Execute();
        QCOMPARE(modal.Shown().size(), 1);
        QVERIFY(openAfterEnter);
        QCOMPARE(nameAfterEnter, QString());
        QCOMPARE(listed, QStringList({"EditSources", "CoversNothing"}));
        QCOMPARE(fx.column("SELECT Permission || '|' || Items FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmSetupReservation'"),
                 QStringList{"EditSources|btnResSourceDelete"});
    }
};

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included after it; without
// that include the test does not link.
QTEST_MAIN(TestSecurityManagerForm)
#include "tst_securitymanagerform.moc"
