// The main window: login at creation, status bar, menus, toolbars, navigator, policies and closing.
#include "Application.h"
#include "ConnectDatabase.h"
#include "FormPolicy.h"
#include "GlobalText.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "CreateQuendle.h"
#include "QuendlesDataMod.h"
#include "Quendles.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "SeqNumbers.h"
#include "StartUp.h"
#include "ui_MainForm.h"
#include "ModalService.h"

#include <QtTest>
#include <memory>

namespace {
const QString kRetry = "An incorrect Username or Password was entered.\rNOTE: The Username and Password are case sensitive.\r"
                       "Please retry.\r \rIf you are starting Tolvane for the first time, then\rplease run TLSecurityAccess.exe to set the\r"
                       "administrators login.\rTLSecurityAccess.exe is located in the folder\rwhere Tolvane was installed.";
const QString kClosing = "Your login attempts were unsuccessful.\rPlease contact your administrator.\rTolvane will now close.";
const QString kDisabled = "Your login has been disabled.\rPlease contact your Administrator.";
}

class TestMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;
    std::unique_ptr<TQnDataMod> mod;

    std::unique_ptr<TfrmMainForm> openWindow(const QString& user = "admin")
    {
        TLoginScript login;
        login.Enter(user, FixturePassword(user));
        auto w = std::make_unique<TfrmMainForm>();
        frmMainForm = w.get();
        return w;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        ClearApplicationTerminated();
        fx = std::make_unique<TSecurityFixture>();
        mod = std::make_unique<TQnDataMod>();
        QnDataMod = mod.get();
        fx->Db.Connect(mod->ADOConnection);
        ConnectionStatusText = "DB connection OK - /srv/tolvane/TolvaneUDLDatalink.udl";
        LogonId.clear();
    }
    void cleanup()
    {
        frmMainForm = nullptr;
        QnDataMod = nullptr;
        mod.reset();
        fx.reset();
    }

    void loginSuccessFillsTheStatusBar()
    {
        TMessageScript messages;
        auto w = openWindow();
        QVERIFY(!ApplicationTerminated());
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(w->PanelText(0), ConnectionStatusText);
        QCOMPARE(w->PanelText(1), QString(" [Booking Provider: None]"));
        QCOMPARE(w->PanelText(2), QString());
        QCOMPARE(w->PanelText(3), QString("admin"));
        QCOMPARE(LogonId, QString("admin"));
        w->show();
        QCOMPARE(w->SimpleText(), ConnectionStatusText);
        QCOMPARE(w->windowTitle(), QString("Orvell Tolvane Hospitality Management System"));
    }

    void wrongTriesKeepTheDialogUntilTheFifth_data()
    {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<bool>("thenRight");
        QTest::newRow("four wrong, then right") << 4 << true;
        QTest::newRow("five wrong") << 5 << false;
    }
    void wrongTriesKeepTheDialogUntilTheFifth()
    {
        QFETCH(int, wrong);
        QFETCH(bool, thenRight);
        TMessageScript messages;
        TLoginScript login;
        for (int i = 0; i < wrong; ++i)
            login.Enter("admin", "not-the-password");
        if (thenRight)
            login.Enter("admin", FixturePassword("admin"));
        TfrmMainForm w;
        QCOMPARE(ApplicationTerminated(), !thenRight);
        QStringList expected;
        for (int i = 0; i < (thenRight ? wrong : wrong - 1); ++i)
            expected << kRetry;
        if (!thenRight)
            expected << kClosing;
        QCOMPARE(messages.Texts(), expected);
        QCOMPARE(w.PanelText(3), thenRight ? QString("admin") : QString());
    }

    void everyFailureLooksTheSame_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong password") << "admin" << "Adm1n-secret" << kRetry;
        QTest::newRow("unknown user") << "nobody" << "Adm1n-Secret" << kRetry;
        QTest::newRow("name in other case") << "ADMIN" << "Adm1n-Secret" << kRetry;
        QTest::newRow("disabled user") << "Bert" << "bert-Pass-3" << kDisabled;
    }
    void everyFailureLooksTheSame()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, text);
        TMessageScript messages;
        TLoginScript login;
        login.Enter(user, password);
        login.Cancel();
        TfrmMainForm w;
        QVERIFY(ApplicationTerminated());
        QCOMPARE(messages.Texts(), QStringList{text});
    }

    void cancelEndsTheProgram()
    {
        TMessageScript messages;
        TLoginScript login;
        login.Cancel();
        TfrmMainForm w;
        QVERIFY(ApplicationTerminated());
        QVERIFY(messages.Shown().isEmpty());
    }

    void unreachableDatabaseReportsTheConnection()
    {
        mod->ADOConnection.Close();
        mod->ADOConnection.ConnectionString = "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=tolvane;User ID=desk";
        TMessageScript messages;
        messages.Answer(mrYes); // quit
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        TfrmMainForm w;
        QVERIFY(ApplicationTerminated());
        // The parameter read reports the closed connection first; the login then offers to quit.
        QVERIFY(!messages.Shown().isEmpty());
        QCOMPARE(int(messages.Shown().last().DlgType), int(mtError));
        QCOMPARE(messages.Shown().last().Buttons, int(mbYes | mbNo));
        QVERIFY(!messages.Texts().contains(kRetry));
    }

    void startUpEndsBeforeTheLoopWhenLoginFails_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("refused") << false;
        QTest::newRow("accepted") << true;
    }
    void startUpEndsBeforeTheLoopWhenLoginFails()
    {
        QFETCH(bool, right);
        QnDataMod = nullptr;
        TTestConfigHome home;
        QTemporaryDir folder;
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        for (int i = 0; i < 5; ++i)
            login.Enter("admin", right ? FixturePassword("admin") : QString("wrong"));
        QCOMPARE(CreateProgramForms(), right);
        QVERIFY(frmSequenceNumber); // the remaining forms are created either way
        QVERIFY(frmMainForm->PanelText(0).startsWith("DB connection OK - "));
        delete frmMainForm;
        frmMainForm = nullptr;
        frmSequenceNumber = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    // The set-up entries of the main window open their lists (one start-up for all of them).
    void setupEntriesOpenTheirLists()
    {
        QnDataMod = nullptr;
        TTestConfigHome home;
        QTemporaryDir folder;
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        QVERIFY(CreateProgramForms());
        const struct {
            const char* action;
            const char* form;
            bool modal;
        } entries[] = {{"mnuAdvSetupRooms", "frmSetupRooms", false},
                       {"mnuAdvSetupServices", "frmSetupServices", false},
                       {"mnuAdvSetupTaxRates", "frmSetupTaxRates", false},
                       {"mnuAdvSetupCurrency", "frmSetUpCurrency", true}};
        for (const auto& e : entries) {
            TModalScript modal;
            frmMainForm->findChild<QAction*>(e.action)->trigger();
            QWidget* form = frmMainForm->findChild<QWidget*>(e.form);
            QVERIFY2(form, e.form);
            if (e.modal)
                QCOMPARE(modal.ShownNames(), QStringList{e.form});
            else
                QVERIFY2(form->isVisible(), e.form);
        }
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        delete frmMainForm;
        frmMainForm = nullptr;
        frmSequenceNumber = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    void manageGuestsCreatesAndRemovesGuests()
    {
        QnDataMod = nullptr;
        TTestConfigHome home;
        QTemporaryDir folder;
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        QVERIFY(CreateProgramForms());
        TModalScript modal;
        CurrentView = NavManageReservations; // another view's New is not a guest's: it opens a reservation
        frmMainForm->ui->btnNewRes->click();
        QCOMPARE(modal.ShownNames(), QStringList{"frmNewReservation"});
        CurrentView = NavManageGuests;
        frmMainForm->ui->btnNewRes->click();
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmCreateQuendle"}));
        QCOMPARE(frmCreateQuendle->windowTitle(), QString("Create Quendle"));
        messages.Clear();
        SelectedGuestNo.clear();
        frmMainForm->ui->ToolbarDelete->trigger();
        QCOMPARE(messages.Texts(), QStringList{"No guest was selected for deletion."});
        delete frmMainForm;
        frmMainForm = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    void menuAndToolbarItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
#include "MainFormActions.inc"
    }
    void menuAndToolbarItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        auto w = openWindow();
        QAction* a = w->findChild<QAction*>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut().toString(), shortcut);
        if (!hint.isEmpty())
            QCOMPARE(a->toolTip(), hint);
        if (name != "mnuFreePos") // the point-of-sale rule decides, below
            QCOMPARE(a->isEnabled(), enabled);
    }

    void pointOfSaleRule_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("unset") << QVariant() << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("N") << QVariant("N") << false;
        QTest::newRow("Y") << QVariant("Y") << true;
        QTest::newRow("other value keeps the item") << QVariant("X") << true;
    }
    void pointOfSaleRule()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        fx->Sql("UPDATE QN_PARAMS SET ParmUseFreePos = :PUse", {{"PUse", stored}});
        auto w = openWindow();
        QCOMPARE(w->ui->mnuFreePos->isEnabled(), enabled);
    }

    void navigatorNodes()
    {
        auto w = openWindow();
        const char* expected[] = {"Tolvane Explorer", "Reservation Centre", "Manage Reservations", "Guest Master", "Manage Guests",
                                  "Guests Today", "Bill and CheckOut", "Create Bill", "Change and CheckOut", "Create Sundry Bill",
                                  "Sundry Bill Admin", "Payment Centre", "Create Payment", "Manage Payments", "Sundry Payments",
                                  "Quotes", "Manage Quotations", "Tallyon", "Emergency Desk"};
        const int depth[] = {0, 1, 2, 1, 2, 2, 1, 2, 2, 2, 2, 1, 2, 2, 2, 1, 2, 1, 1};
        const QSet<int> bold{0, 1, 3, 6, 11, 15, 17, 18};
        w->show();
        for (int i = 0; i < 19; ++i) {
            QTreeWidgetItem* node = w->NavigatorNode(i);
            QVERIFY(node);
            QCOMPARE(node->text(0), QString(expected[i]));
            int d = 0;
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                ++d;
            QCOMPARE(d, depth[i]);
            QCOMPARE(node->font(0).bold(), bold.contains(i));
            QVERIFY(node->childCount() == 0 || node->isExpanded());
        }
        QVERIFY(!w->NavigatorNode(19));
        QVERIFY(!w->ui->ExpandAll->isEnabled());
        w->ui->CollapseAll->trigger();
        QVERIFY(!w->NavigatorNode(1)->isExpanded());
        QVERIFY(w->ui->ExpandAll->isEnabled());
    }

    void policyRestrictsPlainUsersOnly_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("desk user") << "Anna" << true;
        QTest::newRow("administrator") << "admin" << false;
    }
    void policyRestrictsPlainUsersOnly()
    {
        QFETCH(QString, user);
        QFETCH(bool, restricted);
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES ('frmMainForm', 'Inventory', 'Disable', "
                "'mnuAdvTamsockInventory,btnAvailability')");
        auto w = openWindow(user);
        QCOMPARE(w->ui->mnuAdvTamsockInventory->isEnabled(), !restricted);
        QCOMPARE(w->ui->btnAvailability->isEnabled(), !restricted);
        QVERIFY(w->ui->mnuAdvManageReserv->isEnabled());
    }

    void closingAsksFirst()
    {
        auto w = openWindow();
        w->show();
        TMessageScript messages;
        messages.Answer(mrNo);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(messages.Texts(), QStringList{MsgConfirmShutdown});
        QCOMPARE(mod->CurrentUserName(), QString("admin"));
        messages.Answer(mrYes);
        QVERIFY(w->close());
        QCOMPARE(mod->CurrentUserName(), QString());
    }

    void menuShortcutsWinOverEdits()
    {
        auto w = openWindow();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->ShowGridView();
        w->ui->edtSearchValue->setFocus();
        w->ui->edtSearchValue->setText("abc");
        w->ui->edtSearchValue->selectAll();
        QTest::keyClick(w->ui->edtSearchValue, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(CurrentView, NavCreatePayment);
        QVERIFY(w->NavigatorVisible());
        QTest::keyClick(w->ui->edtSearchValue, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!w->NavigatorVisible());
        QCOMPARE(w->ui->edtSearchValue->text(), QString("abc")); // not cut
    }

    void missingOutsideProgramSaysWhere()
    {
        auto w = openWindow();
        TMessageScript messages;
        w->ui->mnuAdvTamsockInventory->trigger();
        QCOMPARE(messages.Shown().size(), 2);
        QCOMPARE(messages.Texts().last(), QString("Ensure that the file TamsockInventory.exe is the application directory."));
        QVERIFY(w->LastProgramPath().endsWith("/TamsockInventory.exe"));
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
