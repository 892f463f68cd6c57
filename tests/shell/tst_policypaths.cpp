// Every way to an action answers to the policy: menu items, toolbar buttons, navigator entries and
// Set Security, under the default policy of a new database and under policies naming one way.
#include "FormControls.h"
#include "GlobalText.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "ModalService.h"
#include "DataModFixture.h"
#include "Quendles.h"
#include "SecurityFixture.h"
#include "TLSecurityManager.h"

#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

QString refusal(const QString& caption)
{
    return QStringLiteral("You are not allowed to open %1.\rPlease contact your administrator.").arg(caption);
}

} // namespace

class TestPolicyPaths : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;
    TDataModFixture data;
    std::unique_ptr<TQnDataMod>& mod = data.mod;

    std::unique_ptr<TfrmMainForm> openWindow(const QString& user)
    {
        TLoginScript login;
        login.Enter(user, FixturePassword(user));
        auto w = std::make_unique<TfrmMainForm>();
        frmMainForm = w.get();
        frmTLSecurityManager = new TfrmTLSecurityManager(w.get());
        return w;
    }

    // Double click on the navigator node with this text.
    static void doubleClickNode(TfrmMainForm* w, const QString& text)
    {
        const QList<QTreeWidgetItem*> nodes = Control<QTreeWidget>(w, "trTreeview")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nodes.size(), 1);
        Control<QTreeWidget>(w, "trTreeview")->setCurrentItem(nodes[0]);
        w->trTreeviewDblClick();
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        fx = std::make_unique<TSecurityFixture>();
        data.openDataMod(fx->Db);
        CurrentView.clear();
    }
    void cleanup()
    {
        frmTLSecurityManager = nullptr; // owned by the window
        frmMainForm = nullptr;
        data.closeDataMod();
        fx.reset();
    }

    // A new database: the Configure menu and Set Security are closed to a desk user, open to an
    // administrator; the front desk is open to both.
    void defaultPolicyClosesConfiguration_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("admin");
        QTest::newRow("desk user") << "Anna" << false;
        QTest::newRow("administrator") << "admin" << true;
    }
    void defaultPolicyClosesConfiguration()
    {
        QFETCH(QString, user);
        QFETCH(bool, admin);
        auto w = openWindow(user);
        const QList<QAction*> configure = Control<QMenu>(w, "mnuConfigure")->actions();
        QCOMPARE(configure.size(), 13);
        for (QAction* a : configure) {
            QVERIFY2(a->isEnabled() == admin, qPrintable(a->objectName()));
            CurrentView = "before";
            a->trigger();
            if (a != Control<QAction>(w, "mnuAdvSetupUsers")) // opens its form directly, not a view
                QVERIFY2((CurrentView != "before") == admin, qPrintable(a->objectName()));
        }
        QCOMPARE(Control<QAction>(w, "mnuAdvSetSecurity")->isEnabled(), admin);
        for (QAction* a : {Control<QAction>(w, "mnuAdvManageReserv"), Control<QAction>(w, "mnuAdvCreateBill"), Control<QAction>(w, "ToolbarSunrdyBill"), Control<QAction>(w, "mnuAdvChangePassword")})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

        // Set Security checks the caller itself, whatever the menu item's state.
        TMessageScript messages;
        TModalScript modal;
        w->mnuAdvSetSecurityClick();
        QCOMPARE(modal.ShownNames(), admin ? QStringList{"frmTLSecurityManager"} : QStringList{});
        QCOMPARE(messages.Texts(), admin ? QStringList{} : QStringList{"Only an administrator can open the security manager."});
    }

    // A policy naming one way closes every way to the same view.
    void everyWayFollowsThePolicy_data()
    {
        QTest::addColumn<QString>("items");  // restricted for the desk user
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("node");   // navigator entry tried
        QTest::addColumn<QString>("menu");   // menu item of the same view
        QTest::addColumn<QString>("toolbar");
        QTest::newRow("hidden Billing menu") << "mnuBilling" << "Hide" << "Create Bill" << "mnuAdvCreateBill" << "";
        QTest::newRow("disabled menu item") << "mnuAdvCreateSundryBill" << "Disable" << "Create Sundry Bill" << "mnuAdvCreateSundryBill"
                                            << "ToolbarSunrdyBill";
        QTest::newRow("toolbar button named alone") << "ToolbarReports" << "Disable" << "Tallyon" << "mnuAdvTallyon" << "ToolbarReports";
        QTest::newRow("navigator entry named alone") << "navCreatePayment" << "Hide" << "Create Payment" << "mnuAdvCreatePayments" << "";
    }
    void everyWayFollowsThePolicy()
    {
        QFETCH(QString, items);
        QFETCH(QString, action);
        QFETCH(QString, node);
        QFETCH(QString, menu);
        QFETCH(QString, toolbar);
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES ('frmMainForm', 'Billing', :PAction, :PItems)",
                {{"PAction", action}, {"PItems", items}});
        for (const QString user : {"Anna", "admin"}) {
            const bool open = user == QLatin1String("admin");
            auto w = openWindow(user);
            QAction* item = w->findChild<QAction*>(menu);
            QVERIFY(item);
            QCOMPARE(item->isEnabled(), open);
            if (!toolbar.isEmpty())
                QCOMPARE(w->findChild<QAction*>(toolbar)->isEnabled(), open);
            const QList<QTreeWidgetItem*> nodes = Control<QTreeWidget>(w, "trTreeview")->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(nodes.value(0)->isDisabled() || nodes.value(0)->isHidden(), !open);

            // Even a node made clickable again is refused by the dispatcher.
            nodes[0]->setDisabled(false);
            nodes[0]->setHidden(false);
            TMessageScript messages;
            CurrentView = "before";
            doubleClickNode(w.get(), node);
            QCOMPARE(CurrentView, open ? node : QString("before"));
            if (open) // (the reporting program is not installed here: that is said, but nothing is refused)
                QVERIFY(!messages.Texts().contains(refusal(node)));
            else
                QCOMPARE(messages.Texts(), QStringList{refusal(node)});
            w.reset();
            frmMainForm = nullptr;
        }
    }

    // Lifting the policy gives every way back at the next login.
    void aNewLoginSeesTheChangedPolicy()
    {
        {
            auto w = openWindow("Anna");
            QVERIFY(!Control<QAction>(w, "mnuAdvSetupRooms")->isEnabled());
        }
        frmMainForm = nullptr;
        fx->Sql("DELETE FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmMainForm' AND Permission = 'Configure Tolvane'");
        auto w = openWindow("Anna");
        QVERIFY(Control<QAction>(w, "mnuAdvSetupRooms")->isEnabled());
        QVERIFY(!Control<QAction>(w, "mnuAdvSetSecurity")->isEnabled());
    }
};

QTEST_MAIN(TestPolicyPaths)
#include "tst_policypaths.moc"
