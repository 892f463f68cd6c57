// Form policies: which of a form's controls and actions a user may see and use.
#include "FormPolicy.h"
#include "SecurityFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>

namespace {

// A form as a designer leaves it: named controls, actions with shortcuts, a menu.
struct TTestForm {
    // Checks that a form policy turns the rules in QN_SECURITY_PERMISSIONS and the rights of the
    // logged-in user into disabled or hidden controls. Before each test or data row, init makes a
    // new database with users and four rules; the test then logs somebody in, builds this form,
    // puts a policy on it and applies it. Rules find their items by object name, so the names
    // given in the constructor must match those in the rules. A rule restricts whoever lacks its
    // permission, and administrators are exempt. Later tests change the form, the rules or the
    // user and look at which restrictions stay.
    QWidget Form;
    // The pointers own nothing: the form is the direct or indirect parent of all these objects and
    // deletes them with itself.
    QPushButton* Delete;
    QPushButton* Other;
    QPushButton* Idle;
    QLineEdit* Rates;
    QAction* DeleteAction;
    QAction* RatesAction;
    QMenu* Reports;

    TTestForm()
    {
        Form.setObjectName("frmTest");
        auto* layout = new QVBoxLayout(&Form);
        auto* bar = new QMenuBar(&Form);
        layout->setMenuBar(bar);
        Reports = bar->addMenu("Reports");
        Reports->setObjectName("mnuReports");
        // Returns the widget in its own type, so one helper can fill both the button and the line
        // edit pointers.
        auto add = [&](auto* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        Delete = add(new QPushButton("Delete", &Form), "btnDelete");
        Other = add(new QPushButton("Other", &Form), "btnOther");
        Idle = add(new QPushButton("Idle", &Form), "btnIdle");
        Idle->setEnabled(false); // the form's own state
        Rates = add(new QLineEdit(&Form), "edtRates");
        DeleteAction = new QAction("Delete record", &Form);
        DeleteAction->setObjectName("actDelete");
        DeleteAction->setShortcut(QKeySequence("Ctrl+D"));
        // A shortcut works only for an action that belongs to a widget. Without this call Ctrl+D
        // would trigger nothing for the administrator either.
        Form.addAction(DeleteAction);
        RatesAction = new QAction("Rates", &Form);
        RatesAction->setObjectName("actRates");
        RatesAction->setShortcut(QKeySequence("Ctrl+R"));
        Form.addAction(RatesAction);
        // The action now lies both on the form and in the menu, so it can be reached by its
        // shortcut and is also affected by what happens to mnuReports.
        Reports->addAction(RatesAction);
    }
};

} // namespace

class TestFormPolicy : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }
    void init()
    {
        fx = std::make_unique<TSecurityFixture>();
        fx->AddUser("Cleo", "cleo-Pass-8", true); // no grants at all
        // The rules differ on purpose in letter case, "FRMTEST" and "hide" against "frmTest" and
        // "HIDE", and in the separator between items, a comma or a line break; all of these must
        // work. The last rule names btnOther for another form and must leave the button on this
        // one alone.
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES "
                "('frmTest', 'DeleteRecords', 'Disable', 'btnDelete, actDelete'), "
                "('FRMTEST', 'SeeRates', 'hide', 'edtRates\nactRates'), "
                "('frmTest', 'RunReports', 'HIDE', 'mnuReports'), "
                "('frmOther', 'DeleteRecords', 'Hide', 'btnOther')");
    }
    void cleanup() { fx.reset(); }

    void apply_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("groupGrant"); // granted to Reception first
        QTest::addColumn<bool>("mayDelete");
        QTest::addColumn<bool>("maySeeRates");
        QTest::addColumn<bool>("mayReport");
        QTest::newRow("user without grants") << "Cleo" << "" << false << false << false;
        QTest::newRow("own grant") << "Anna" << "" << false << true << false;
        // Anna now has DeleteRecords through Reception and SeeRates of her own, so both kinds of
        // grant must count together. RunReports is still missing, and the menu stays hidden.
        QTest::newRow("grant through a group") << "Anna" << "DeleteRecords" << true << true << false;
        QTest::newRow("administrator") << "admin" << "" << true << true << true;
        QTest::newRow("nobody logged in") << "" << "" << false << false << false;
    }
    void apply()
    {
        QFETCH(QString, user);
        QFETCH(QString, groupGrant);
        QFETCH(bool, mayDelete);
        QFETCH(bool, maySeeRates);
        QFETCH(bool, mayReport);
        if (!groupGrant.isEmpty())
            fx->Sql("INSERT INTO QN_SECURITY_GROUPACCESS (GroupName, Permission) VALUES ('Reception', :PPerm)", {{"PPerm", groupGrant}});
        // The group's grant is written before the login, so it is in place whenever the manager
        // reads the user's rights.
        fx->LogIn(user);
        TTestForm f;
        // Declared after the form, the policy is destroyed before it, while the controls it
        // watches still exist. The tests below keep this order.
        TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
        policy.Apply();

        QCOMPARE(f.Delete->isEnabled(), mayDelete);
        // The form is not shown in this test, so isVisible would be false for all its controls.
        // isVisibleTo asks whether the control would be seen if the form were.
        QVERIFY(f.Delete->isVisibleTo(&f.Form)); // "Disable" leaves it in sight
        QCOMPARE(f.DeleteAction->isEnabled(), mayDelete);
        QVERIFY(f.DeleteAction->isVisible());
        QCOMPARE(f.Rates->isVisibleTo(&f.Form), maySeeRates);
        // "Hide" also disables, so a hidden control or action cannot be used by another way such
        // as its shortcut.
        QCOMPARE(f.Rates->isEnabled(), maySeeRates);
        QCOMPARE(f.RatesAction->isVisible(), maySeeRates);
        QCOMPARE(f.RatesAction->isEnabled(), maySeeRates);
        // A menu is shown or hidden through its entry in the bar, which is the action returned by
        // menuAction.
        QCOMPARE(f.Reports->menuAction()->isVisible(), mayReport);
        // Not named on this form: as the form left them.
        QVERIFY(f.Other->isEnabled());
        QVERIFY(f.Other->isVisibleTo(&f.Form));
        QVERIFY(!f.Idle->isEnabled());
    }

    void shortcutsFollowTheAction_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("triggered");
        QTest::newRow("administrator") << "admin" << 1;
        QTest::newRow("user without grants") << "Cleo" << 0;
    }
    void shortcutsFollowTheAction()
    {
        QFETCH(QString, user);
        QFETCH(int, triggered);
        fx->LogIn(user);
        TTestForm f;
        TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
        policy.Apply();
        f.Form.show();
        f.Form.activateWindow();
        // Qt matches shortcuts in the active window, so keys sent earlier could be lost and the
        // count of 0 would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&f.Form));
        int deletes = 0;
        int rates = 0;
        connect(f.DeleteAction, &QAction::triggered, this, [&] { ++deletes; });
        connect(f.RatesAction, &QAction::triggered, this, [&] { ++rates; });
        QTest::keyClick(&f.Form, Qt::Key_D, Qt::ControlModifier); // disabled
        QTest::keyClick(&f.Form, Qt::Key_R, Qt::ControlModifier); // hidden
        QCOMPARE(deletes, triggered);
        QCOMPARE(rates, triggered);
    }

    // The form's own code enabling or showing an item does not lift the restriction; the next
    // Apply for an administrator gives each item back the state the form had given it.
    void restrictionHolds()
    {
        fx->LogIn("Cleo");
        TTestForm f;
        f.Form.show();
        TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
        policy.Apply();
        // The names come back sorted, and both kinds of restriction are listed. For Cleo these are
        // the five items of the three rules for this form; btnOther is not among them.
        QCOMPARE(policy.Restricted(), QStringList({"actDelete", "actRates", "btnDelete", "edtRates", "mnuReports"}));

        // Each kind of item is tried, since widgets, actions and a menu's entry change state in
        // different ways and the policy has to hold all of them.
        f.Delete->setEnabled(true);
        f.DeleteAction->setEnabled(true);
        f.Rates->show();
        f.RatesAction->setVisible(true);
        f.Reports->menuAction()->setVisible(true);
        QVERIFY(!f.Delete->isEnabled());
        QVERIFY(!f.DeleteAction->isEnabled());
        QVERIFY(!f.Rates->isVisible());
        QVERIFY(!f.RatesAction->isVisible());
        QVERIFY(!f.Reports->menuAction()->isVisible());
        // When a form is enabled again, Qt also enables the children that were not disabled by
        // themselves. The button must not come back with them.
        f.Form.setEnabled(false);
        f.Form.setEnabled(true);
        QVERIFY(!f.Delete->isEnabled());

        fx->LogIn("admin");
        // The same policy object is applied again, now for a user with all rights, so it has to
        // lift what it imposed before and end with an empty list.
        policy.Apply();
        QCOMPARE(policy.Restricted(), QStringList());
        QVERIFY(f.Delete->isEnabled());
        QVERIFY(f.DeleteAction->isEnabled());
        QVERIFY(f.Rates->isVisible());
        QVERIFY(f.RatesAction->isVisible() && f.RatesAction->isEnabled());
        QVERIFY(f.Reports->menuAction()->isVisible());
        // Lifting the restrictions gives back earlier states and does not enable everything: the
        // form itself had disabled this button.
        QVERIFY(!f.Idle->isEnabled());
        f.Delete->setEnabled(false); // free again: the form decides
        QVERIFY(!f.Delete->isEnabled());
    }

    void unknownItemsAreIgnored()
    {
        // The list holds a control that does not exist, a blank entry and a name with no space
        // before it. The first two are passed over without ending the list, so btnOther is still
        // disabled.
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES ('frmTest', 'X', 'Disable', 'btnGone, ,btnOther')");
        fx->LogIn("Cleo");
        TTestForm f;
        TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
        policy.Apply();
        QVERIFY(!f.Other->isEnabled());
    }

    // Linked items are ways to one action: the restriction of one, or of a menu holding one,
    // restricts all of them, with its own action.
    void linkedItemsShareTheirRestriction_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("partner"); // linked with btnOther
        QTest::addColumn<bool>("otherEnabled");
        QTest::addColumn<bool>("otherVisible");
        QTest::newRow("disabled action") << "Cleo" << "actDelete" << false << true;
        QTest::newRow("hidden action") << "Cleo" << "actRates" << false << false;
        // Anna may use actRates itself, but it lies in mnuReports, which is hidden from her. The
        // linked button is then disabled and stays in sight, unlike in the row before, where the
        // action's own rule hides it.
        QTest::newRow("action held, its menu hidden") << "Anna" << "actRates" << false << true;
        QTest::newRow("administrator") << "admin" << "actRates" << true << true;
        // Only restrictions pass along a link. btnIdle is disabled by the form and not by a rule,
        // so btnOther stays enabled.
        QTest::newRow("partner not restricted") << "Anna" << "btnIdle" << true << true;
    }
    void linkedItemsShareTheirRestriction()
    {
        QFETCH(QString, user);
        QFETCH(QString, partner);
        QFETCH(bool, otherEnabled);
        QFETCH(bool, otherVisible);
        fx->LogIn(user);
        TTestForm f;
        TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
        // Actions are children of the form too, so one search by object name finds a button as
        // well as an action. The link is made before Apply, which then treats the two as one.
        policy.Link({f.Other, f.Form.findChild<QObject*>(partner)});
        policy.Apply();
        QCOMPARE(f.Other->isEnabled(), otherEnabled);
        QCOMPARE(f.Other->isVisibleTo(&f.Form), otherVisible);
        QCOMPARE(policy.IsRestricted(f.Other), !otherEnabled);
        QVERIFY(f.Idle->isVisibleTo(&f.Form));
    }

    // Naming the form itself closes the whole form, whichever way it is opened.
    void namingTheFormRestrictsAllOfIt()
    {
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES ('frmTest', 'UseTest', 'Disable', 'frmTest')");
        // Each user gets a new form and policy, so nothing from Cleo's turn can carry over to the
        // administrator's.
        for (const QString user : {"Cleo", "admin"}) {
            fx->LogIn(user);
            TTestForm f;
            TFormPolicy policy(&f.Form, "frmTest", &fx->Manager);
            policy.Apply();
            QCOMPARE(f.Form.isEnabled(), user == QLatin1String("admin"));
            QCOMPARE(f.Rates->isEnabled(), user == QLatin1String("admin"));
        }
    }

    // The policy attached to a form is read anew each time the form is shown.
    void attachedPolicyAppliesAtEveryShow()
    {
        fx->LogIn("Cleo");
        TTestForm f;
        TFormPolicy* policy = AttachFormPolicy(&f.Form, &fx->Manager);
        // Attaching twice gives back the policy already there, so a form never has two of them. It
        // takes its form name from the object name, as no name is passed in.
        QCOMPARE(AttachFormPolicy(&f.Form, &fx->Manager), policy);
        QCOMPARE(FindFormPolicy(&f.Form), policy);
        QCOMPARE(policy->FormName(), QString("frmTest"));
        QVERIFY(f.Delete->isEnabled()); // not applied before it is shown
        f.Form.show();
        QVERIFY(!f.Delete->isEnabled());
        fx->Sql("DELETE FROM QN_SECURITY_PERMISSIONS WHERE Permission = 'DeleteRecords'");
        f.Form.hide();
        // Hiding the form does not read the rules again: the deleted rule still holds until the
        // next show.
        QVERIFY(!f.Delete->isEnabled());
        f.Form.show();
        QVERIFY(f.Delete->isEnabled());
        // Only the rule for DeleteRecords was deleted, so the new reading must still find and
        // apply the one for SeeRates.
        QVERIFY(!f.Rates->isVisible());
    }
};

// These tests create widgets and so need a full QApplication, unlike tests of the database alone.
QTEST_MAIN(TestFormPolicy)
#include "tst_formpolicy.moc"
