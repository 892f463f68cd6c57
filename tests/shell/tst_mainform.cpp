// The main window: login at creation, status bar, menus, toolbars, navigator, policies and closing.
#include "FormControls.h"
#include "Application.h"
#include "CardCipher.h"
#include "CardData.h"
#include "CardKeyCheck.h"
#include "ConnectDatabase.h"
#include "FormPolicy.h"
#include "GlobalText.h"
#include "LoginDlg.h"
#include "MainWindowFixture.h"
#include "MessageService.h"
#include "CreateQuendle.h"
#include "DataModFixture.h"
#include "Quendles.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "SeqNumbers.h"
#include "StartUp.h"
#include "ModalService.h"
#include "PasswordHash.h"

#include <QFile>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <memory>

namespace {
// Compared with the whole message, so a change of wording or of a line break, written as \r, fails
// the login tests. unreachableDatabaseReportsTheConnection also uses it the other way round: there
// it must not appear.
const QString kRetry = "An incorrect Username or Password was entered.\rNOTE: The Username and Password are case sensitive.\r"
                       "Please retry.\r \rIf you are starting Tolvane for the first time, then\rplease run TolvaneSetup --reset-admin-password to set the\r"
                       "administrators login.\rTolvaneSetup is located in the folder\rwhere Tolvane was installed.";
const QString kClosing = "Your login attempts were unsuccessful.\rPlease contact your administrator.\rTolvane will now close.";
const QString kDisabled = "Your login has been disabled.\rPlease contact your Administrator.";
}

// The login runs inside the constructor of TfrmMainForm, so a test queues its logins, and its
// answers to messages that come during the login, before it builds the window. Names, messages and
// views pass through globals such as LogonId, CurrentView, QnDataMod and frmMainForm. init() sets
// up a new database and data module for each test and each data row, except for
// menuAndToolbarItems, whose rows share itemsWindow.
class TestMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;
    TDataModFixture data;
    // A reference to the fixture's own pointer, so it follows each openDataMod() and
    // closeDataMod(). It has to be declared after data, because members are initialised in the
    // order of their declaration.
    std::unique_ptr<TQnDataMod>& mod = data.mod;
    // The item table reads what the window fixes when it is built: one window and one login serve
    // all its rows, closed before any other test runs its event loop.
    std::unique_ptr<TMainWindowFixture> itemsWindow;

    // Does nothing when no shared window exists, so init() can call it before each other test and
    // cleanupTestCase() once more at the end, whichever tests were chosen to run.
    void closeItemsWindow()
    {
        if (!itemsWindow)
            return;
        QnDataMod = itemsWindow->mod.get(); // the window is closed over the data module it read
        itemsWindow->Close();
        itemsWindow.reset();
    }

    // Builds the window with one good login. The script lives only until the return, so it covers
    // the constructor and nothing later. The caller owns the window; frmMainForm is a plain
    // pointer to it, set after the login is over and cleared by cleanup(). Tests that want a
    // refused login build TfrmMainForm themselves.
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
        // A refused login in an earlier test or row leaves this flag set, and many tests read it
        // right after building the window.
        ClearApplicationTerminated();
        ConnectionStatusText = "DB connection OK - /srv/tolvane/TolvaneUDLDatalink.udl";
        // Compares with the name of the test method as text, so renaming menuAndToolbarItems
        // without changing this string would give each of its rows the full set-up and close the
        // shared window every time.
        if (QTest::currentTestFunction() == QLatin1String("menuAndToolbarItems"))
            return; // the shared window brings its own database and data module
        closeItemsWindow();
        fx = std::make_unique<TSecurityFixture>();
        data.openDataMod(fx->Db);
        // Set again so that the tests start from this text whatever opening the data module has
        // done to it; the status bar tests compare panel 0 with the variable itself.
        ConnectionStatusText = "DB connection OK - /srv/tolvane/TolvaneUDLDatalink.udl";
        LogonId.clear();
    }
    // Runs after the test's local window is gone, also when a check failed, since a failing
    // QVERIFY or QCOMPARE returns from the test. The data module is closed before the database
    // under it is dropped. After a row of menuAndToolbarItems it clears frmMainForm too, though
    // the shared window lives on in itemsWindow.
    void cleanup()
    {
        frmMainForm = nullptr;
        data.closeDataMod();
        fx.reset();
    }
    void cleanupTestCase() { closeItemsWindow(); }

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

    // A desk whose key is not the one the database was set up with says so once, and still starts.
    void anotherCardKeyIsToldOnceAfterTheLogin_data()
    {
        QTest::addColumn<bool>("sameKey");
        QTest::newRow("the database's key") << true;
        QTest::newRow("another key") << false;
    }
    void anotherCardKeyIsToldOnceAfterTheLogin()
    {
        QFETCH(bool, sameKey);
        QTemporaryDir folder;
        UdlPathValue = folder.path() + "/";
        const QByteArray key = GenerateCardKey();
        QVERIFY(WriteCardKeyFile(CardKeyFilePath(), key));
        // The key file holds one key, and the database gets the check value either of that key or
        // of a freshly generated one. Both have to be in place before openWindow(), as the
        // comparison belongs to the start of the window.
        StoreDatabaseCardKeyCheck(mod->ADOConnection, CardKeyCheckValue(sameKey ? key : GenerateCardKey()));
        TMessageScript messages;
        auto w = openWindow();
        w->show();
        // Runs what was queued while the window was built and shown, so that a message posted for
        // later is counted below.
        QCoreApplication::processEvents();
        // Cleared before the checks, because a failing check returns at once and would leave the
        // global pointing to a folder that QTemporaryDir removes.
        UdlPathValue.clear();
        QVERIFY(!ApplicationTerminated());
        QCOMPARE(LogonId, QString("admin"));
        QCOMPARE(messages.Texts().size(), sameKey ? 0 : 1);
        if (!sameKey)
            QVERIFY2(messages.Texts()[0].startsWith("This desk's card-data key is not the database's key."), qPrintable(messages.Texts()[0]));
    }

    void wrongTriesKeepTheDialogUntilTheFifth_data()
    {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<bool>("thenRight");
        QTest::newRow("four wrong, then right") << 4 << true;
        QTest::newRow("five wrong") << 5 << false;
    }
    // Four wrong tries give four retry messages, and the fifth entry, the right one, logs in. Five
    // wrong tries give four retry messages and then the closing text in place of a fifth, so the
    // loop over the expected texts runs to wrong - 1 in that row. Panel 3 stays empty when nobody
    // got in.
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

    // The first three rows expect the same text, so the message does not tell whether the name or
    // the password was wrong. The first password differs from the right one only in the case of
    // one letter, and the third row shows that the name is case sensitive as well. A disabled user
    // with a login of its own gets another text.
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
        // A wrong try leaves the dialog open for the next one, so the script has to end it. The
        // Cancel adds no message of its own, which is why exactly one text is expected.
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
        // Closed first, so that the next use has to connect with the new string, which names a
        // port on this machine where no server is expected to listen.
        mod->ADOConnection.Close();
        mod->ADOConnection.ConnectionString = "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=tolvane;User ID=desk";
        TMessageScript messages;
        messages.Answer(mrYes); // quit
        TLoginScript login;
        // The right login is queued on purpose: the refusal can then come only from the
        // connection, and the last check makes sure it is not reported as a wrong password.
        login.Enter("admin", FixturePassword("admin"));
        TfrmMainForm w;
        QVERIFY(ApplicationTerminated());
        // Told once: the parameter read does not try the closed connection; the login offers to quit.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(int(messages.Shown().last().DlgType), int(mtError));
        QCOMPARE(messages.Shown().last().Buttons, int(mbYes | mbNo));
        QVERIFY(!messages.Texts().contains(kRetry));
    }

    // A server that answers nothing costs one time-out: the start-up's. The login then offers to
    // quit at once with the reason, and the main window tries nothing more.
    void silentServerIsToldOnce()
    {
        QTcpServer silent; // takes connections and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        TTestConfigHome home;
        QTemporaryDir folder;
        QFile udl(folder.filePath("TolvaneUDLDatalink.udl"));
        QVERIFY(udl.open(QIODevice::WriteOnly));
        udl.write(QString("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\nProvider=PostgreSQL;Data Source=127.0.0.1;"
                          "Port=%1;Initial Catalog=tolvane;User ID=desk\r\n").arg(silent.serverPort()).toUtf8());
        udl.close();
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        mod->ADOConnection.Close();
        mod->ADOConnection.ConnectionTimeout = 2; // the server time-out, short for the test
        TMessageScript messages;
        messages.Answer(mrYes); // quit
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        // Repeats the start-up of the data module, now with the registry value pointing to the
        // silent server. This is where the one time-out is spent. It has to stay quiet about it:
        // the message is expected only from the login, when the window is built below.
        mod->DataModuleCreate();
        QVERIFY(messages.Shown().isEmpty());
        TfrmMainForm w;
        QVERIFY(ApplicationTerminated());
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith("The database cannot be reached:\r"), qPrintable(messages.Texts()[0]));
        QCOMPARE(messages.Shown()[0].Buttons, int(mbYes | mbNo));
        QCOMPARE(login.Pending(), 1); // asked before anything was typed
        int attempts = 0;
        // Connections made while the test was busy wait in the queue of the listening socket. A
        // wait of 0 ms collects those already there without waiting for more, and the loop counts
        // them: a second attempt by the login or the window would make it 2.
        silent.waitForNewConnection(0);
        while (QTcpSocket* c = silent.nextPendingConnection()) {
            ++attempts;
            delete c;
        }
        QCOMPARE(attempts, 1);
    }

    // The window maximises on a 1280 px screen whatever the texts: the status texts ask for no
    // width, are cut with their whole text as tool tip, and the simple text never repeats panel 0.
    void statusTextsFitAndShowOnce()
    {
        // 120 extra characters make the text far wider than panel 0, so the checks below see a
        // text that really has to be cut.
        ConnectionStatusText = "DB connection OK - /srv/" + QString(120, 'x') + "/TolvaneUDLDatalink.udl";
        auto w = openWindow();
        w->resize(1280, 800);
        w->show();
        QVERIFY2(w->minimumSizeHint().width() < 1280, qPrintable(QString::number(w->minimumSizeHint().width())));
        QVERIFY(w->minimumWidth() < 1280);
        auto* panel0 = w->findChild<QLabel*>("StatusPanel0");
        auto* simple = w->findChild<QLabel*>("StatusSimpleText");
        QCOMPARE(panel0->toolTip(), ConnectionStatusText);
        QVERIFY(panel0->text().size() < ConnectionStatusText.size()); // cut to its 450 px
        QCOMPARE(w->SimpleText(), ConnectionStatusText);
        QCOMPARE(simple->text(), QString());                          // not a second time
        // The tags and the ampersand would vanish or turn bold if the label took the text as rich
        // text; the plain text format shows them as they are.
        w->SetSimpleText("Success - 1 record affected - reservation source: <b>Bold</b> & Co deleted");
        QCOMPARE(simple->textFormat(), Qt::PlainText);
        QCOMPARE(simple->toolTip(), w->SimpleText());
        // A cut text ends in one ellipsis character, which is not part of the original. Without
        // its last character the label has to be a beginning of the full text; if nothing was cut,
        // dropping one real character still leaves a beginning.
        QVERIFY(w->SimpleText().startsWith(simple->text().chopped(1))); // as typed, at most cut at the end
        // Every toolbar button has an image and its caption as hint, and none is pushed out of reach.
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
                QCOMPARE(a->toolTip(), a->text());
                QWidget* button = bar->widgetForAction(a);
                // A tool bar too narrow for its buttons hides the rest behind its extension
                // button, so a hidden button here means that the bar does not fit into 1280 px.
                QVERIFY2(button && button->isVisible(), qPrintable(a->objectName()));
            }
    }

    // The four panels stand side by side at their widths, each starting where the one before ends,
    // and the simple text after them in the room that is left.
    void statusPanelsStandSideBySide_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void statusPanelsStandSideBySide()
    {
        QFETCH(QSize, size);
        auto w = openWindow();
        w->resize(size);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        // The two texts have to differ: a simple text equal to panel 0 is left blank in its label,
        // and the check that it can be read whole would then fail.
        w->SetPanelText(0, "Success - 1 record affected - guest: QN-000007 deleted");
        w->SetSimpleText("Failure - retry delete action");
        // Together 850 px, which leaves less than 430 px of a 1280 px window for the simple text
        // once the gaps are taken off.
        const int widths[4] = {450, 200, 150, 50};
        QWidget* bar = w->statusBar();
        int end = 0;
        for (int i = 0; i < 4; ++i) {
            auto* panel = w->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
            QVERIFY(panel && panel->isVisible());
            const QRect r = panel->geometry();
            QCOMPARE(r.width(), widths[i]);
            QVERIFY2(r.left() >= end, qPrintable(QString("panel %1 at %2, the one before ends at %3").arg(i).arg(r.left()).arg(end)));
            QVERIFY2(r.left() - end <= 12, qPrintable(QString("panel %1 at %2 after %3").arg(i).arg(r.left()).arg(end)));
            // QRect::right() is the last pixel inside, so a panel at 0 with a width of 450 has
            // right() 449 and ends at 450. The next one may then start from 450 to 462, as up to
            // 12 px of spacing are allowed.
            end = r.right() + 1;
        }
        auto* simple = w->findChild<QLabel*>("StatusSimpleText");
        QVERIFY(simple->geometry().left() >= end);
        QVERIFY(simple->geometry().right() < bar->width());
        QCOMPARE(simple->text(), w->SimpleText()); // room enough to read it whole
        QCOMPARE(w->findChild<QLabel*>("StatusPanel0")->text(), w->PanelText(0));
    }

    // An entry whose form is not there yet says so on the status line instead of doing nothing.
    void unbuiltEntrySaysSo()
    {
        // auto drops the reference, so this is a real copy of the list; with auto& the clear()
        // below would empty it too and nothing could be put back at the end.
        const auto entries = ExplorerFormEntries();
        ExplorerFormEntries().clear();
        auto w = openWindow();
        // An action without a handler of its own. The expected message shows its caption without
        // the ampersand that marks the access key.
        auto* standIn = new QAction("Stand-in &Planner", w.get());
        standIn->setObjectName("mnuStandIn");
        Control<QMenu>(w, "mnuPrograms")->addAction(standIn);
        w->show();
        standIn->trigger();
        QCOMPARE(w->SimpleText(), QString("Stand-in Planner is not built yet in this version."));
        Control<QAction>(w, "mnuAdvSetupRooms")->trigger(); // a view without its form
        QCOMPARE(w->SimpleText(), NavSetupRooms + " is not built yet in this version.");
        Control<QAction>(w, "ExpandAll")->trigger();        // has its handler: says nothing
        Control<QAction>(w, "mnuAdvTolvaneExplorer")->trigger();
        // The line still names the rooms view from the step before, which shows that the two
        // entries with handlers wrote nothing over it.
        QCOMPARE(w->SimpleText(), NavSetupRooms + " is not built yet in this version.");
        ExplorerFormEntries() = entries;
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
        // Cleared so that CreateProgramForms() makes its own data module from the registry path.
        // The fixture's module is still owned by data and is closed in cleanup(); the one made
        // here has to be deleted by the test.
        QnDataMod = nullptr;
        TTestConfigHome home;
        QTemporaryDir folder;
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        // The refused row needs all five entries, as only the fifth wrong try ends the login. The
        // accepted row uses the first and leaves the others unused.
        for (int i = 0; i < 5; ++i)
            login.Enter("admin", right ? FixturePassword("admin") : QString("wrong"));
        QCOMPARE(CreateProgramForms(), right);
        QVERIFY(frmSequenceNumber); // the remaining forms are created either way
        QVERIFY(frmMainForm->PanelText(0).startsWith("DB connection OK - "));
        // The window goes first, because it works with the data module. The globals are set to
        // null so that neither cleanup() nor a later test meets a deleted object.
        delete frmMainForm;
        frmMainForm = nullptr;
        frmSequenceNumber = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    // A database of another version: its one message, then no login and no window.
    void startUpOnAnOlderDatabaseShowsNoWindow()
    {
        QnDataMod = nullptr;
        // Null beforehand, so that the check at the end proves that this start-up made no window
        // and does not find one from earlier.
        frmMainForm = nullptr;
        TTestConfigHome home;
        TTestDatabase old(TTestDatabase::Version13);
        QTemporaryDir folder;
        old.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        QVERIFY(!CreateProgramForms());
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY2(messages.Texts()[0].contains("Bring it to version 1.4 with TolvaneUpdater14"), qPrintable(messages.Texts()[0]));
        QCOMPARE(login.Pending(), 1); // never asked
        QVERIFY(!frmMainForm);
        delete QnDataMod;
        QnDataMod = nullptr;
    }

    // The set-up entries of the main window open their lists, and the accounting interface its
    // export (one start-up for all of them).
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
        // Nor does the start-up load the mail or the workbook library: each comes with its first use.
        QFile maps("/proc/self/maps");
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("/libcurl.so"));
        QVERIFY(!mapped.contains("/libxlsxwriter.so"));
        // The form names are object names and compared with their case: frmSetUpCurrency has a
        // capital U where its neighbours have none. Modal forms are told apart because trigger()
        // comes back only after they have closed, so they are looked up in the modal script and
        // not by isVisible().
        const struct {
            const char* action;
            const char* form;
            bool modal;
        } entries[] = {{"mnuAdvSetupRooms", "frmSetupRooms", false},
                       {"mnuAdvSetupServices", "frmSetupServices", false},
                       {"mnuAdvSetupTaxRates", "frmSetupTaxRates", false},
                       {"mnuAdvSetupCurrency", "frmSetUpCurrency", true},
                       {"mnuAdvAuditTrace", "frmTxnAudit", false},
                       {"mnuAccountingInterface", "frmAcct", false}};
        for (const auto& e : entries) {
            // A new script for each entry, so that ShownNames() holds the form of this entry
            // alone.
            TModalScript modal;
            // The start-up made the main window alone: a form is made when its entry first opens it.
            QVERIFY2(!frmMainForm->findChild<QWidget*>(e.form), e.form);
            frmMainForm->findChild<QAction*>(e.action)->trigger();
            // Only a direct child of the main window counts. As its child, the form is deleted
            // together with the window at the end of the test.
            QWidget* form = frmMainForm->findChild<QWidget*>(e.form, Qt::FindDirectChildrenOnly);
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

    // The same button and the same Delete follow CurrentView: New opens a reservation or a guest
    // dialog depending on the view. The modal script runs through both clicks, so the second list
    // still starts with the first form. Deleting with an empty SelectedGuestNo ends in a message.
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
        Control<QPushButton>(frmMainForm, "btnNewRes")->click();
        QCOMPARE(modal.ShownNames(), QStringList{"frmNewReservation"});
        CurrentView = NavManageGuests;
        Control<QPushButton>(frmMainForm, "btnNewRes")->click();
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmCreateQuendle"}));
        QCOMPARE(frmCreateQuendle->windowTitle(), QString("Create Quendle"));
        messages.Clear();
        SelectedGuestNo.clear();
        Control<QAction>(frmMainForm, "ToolbarDelete")->trigger();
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
        // The included rows have to give their values in the order and types of these five
        // columns. An empty hint means that the tool tip is not checked.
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
        // Built by the first row that runs, with its own database and data module. init() has
        // returned early for this test, so fx is empty here, and from the second row on
        // frmMainForm is null as well: the rows have to reach the window through itemsWindow.
        if (!itemsWindow) {
            itemsWindow = std::make_unique<TMainWindowFixture>();
            itemsWindow->Connect();
            LogonId.clear();
            itemsWindow->w = openWindow();
        }
        QAction* a = itemsWindow->w->findChild<QAction*>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        // toString() gives the portable form, such as Ctrl+C, so the expected values do not depend
        // on the language of the desktop.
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
        // Stored before the window is opened, because the window applies the parameter while it is
        // built. An invalid QVariant stands for a parameter that was not set. Unset, empty and N
        // switch the item off; X, like Y, leaves it on.
        fx->Sql("UPDATE QN_PARAMS SET ParmUseFreePos = :PUse", {{"PUse", stored}});
        auto w = openWindow();
        QCOMPARE(Control<QAction>(w, "mnuFreePos")->isEnabled(), enabled);
    }

    void navigatorNodes()
    {
        auto w = openWindow();
        // The three tables share one index, which runs through the tree from top to bottom,
        // children straight after their parent. Entry 2, Manage Reservations, has depth 2: its
        // parent is entry 1 and the parent of that is entry 0. The bold entries are exactly those
        // of depth 0 and 1, also the two at the end that have no children.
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
        // Nothing is left to expand in a fully opened tree, so the action is off until CollapseAll
        // has closed the nodes.
        QVERIFY(!Control<QAction>(w, "ExpandAll")->isEnabled());
        Control<QAction>(w, "CollapseAll")->trigger();
        QVERIFY(!w->NavigatorNode(1)->isExpanded());
        QVERIFY(Control<QAction>(w, "ExpandAll")->isEnabled());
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
        // Has to be stored before the login, as the window applies the policy when it is built.
        // Items is a comma-separated list of object names and may mix menu actions and buttons;
        // mnuAdvManageReserv is not named and stays enabled for both users.
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES ('frmMainForm', 'Inventory', 'Disable', "
                "'mnuAdvTamsockInventory,btnAvailability')");
        auto w = openWindow(user);
        QCOMPARE(Control<QAction>(w, "mnuAdvTamsockInventory")->isEnabled(), !restricted);
        QCOMPARE(Control<QPushButton>(w, "btnAvailability")->isEnabled(), !restricted);
        QVERIFY(Control<QAction>(w, "mnuAdvManageReserv")->isEnabled());
    }

    void closingAsksFirst()
    {
        auto w = openWindow();
        w->show();
        TMessageScript messages;
        messages.Answer(mrNo);
        // close() returns false when the window refuses the close event. The user stays logged in
        // after No, and the name is emptied only once Yes was answered.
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
        // Qt delivers shortcuts only to the active window, so the key presses below would do
        // nothing if they came too early.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->ShowGridView();
        Control<QLineEdit>(w, "edtSearchValue")->setFocus();
        Control<QLineEdit>(w, "edtSearchValue")->setText("abc");
        Control<QLineEdit>(w, "edtSearchValue")->selectAll();
        // A line edit normally claims Ctrl+C and Ctrl+X for itself, so text is selected to give it
        // something to copy or cut. A copy would leave no trace in the field, so the change of
        // view is the proof here; for Ctrl+X it is the hidden navigator together with the text
        // still being there.
        QTest::keyClick(Control<QLineEdit>(w, "edtSearchValue"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(CurrentView, NavCreatePayment);
        QVERIFY(w->NavigatorVisible());
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), QString()); // the view starts with a neutral search panel
        Control<QLineEdit>(w, "edtSearchValue")->setText("abc");
        Control<QLineEdit>(w, "edtSearchValue")->selectAll();
        QTest::keyClick(Control<QLineEdit>(w, "edtSearchValue"), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!w->NavigatorVisible());
        QCOMPARE(Control<QLineEdit>(w, "edtSearchValue")->text(), QString("abc")); // not cut
    }

    void missingOutsideProgramSaysWhere()
    {
        auto w = openWindow();
        TMessageScript messages;
        Control<QAction>(w, "mnuAdvTamsockInventory")->trigger();
        QCOMPARE(messages.Shown().size(), 2);
        QCOMPARE(messages.Texts().last(), QString("Ensure that the file TamsockInventory.exe is the application directory."));
        // The path is kept although the program could not be started, so the test can see where it
        // was looked for.
        QVERIFY(w->LastProgramPath().endsWith("/TamsockInventory.exe"));
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
