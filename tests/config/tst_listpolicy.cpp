// Every list form under a policy that closes New, Change and Delete to the desk clerk's group: no
// way to them (button, pop-up item, double click, the Insert, Return and Delete keys, the action
// called directly) shows anything or writes anything, while an administrator keeps every way.
#include "ConfigFixture.h"
#include "CurrDetails.h"
#include "EmergencyDesk.h"
#include "ListTab.h"
#include "MessageService.h"
#include "ModalService.h"
#include "SetUpCurrency.h"
#include "SetUpRooms.h"
#include "SetupRoomDetails.h"
#include "SetupRoomRates.h"
#include "SetupServiceDetails.h"
#include "SetupServices.h"
#include "SetupTaxRateDetails.h"
#include "SetupTaxRates.h"
#include "TestPasswords.h"
#include "TravAg.h"
#include "TravAgDetails.h"
#include "UserDetails.h"
#include "Users.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// One row in every list, so that a click has something to pick.
const char* const kRows[] = {
    "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('{S1}', 'Walk in')",
    "INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T1}', 'Leisure')",
    "INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('{SE1}', 'Summer')",
    "INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{GT1}', 'Regular')",
    "INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{TI1}', 'Ms')",
    "INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N1}', 'Kenyan')",
    "INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM1}', 'Cash')",
    "INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT1}', 'Visa')",
    "INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT1}', 'Double')",
    "INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc) VALUES ('101', '{RT1}', 'Sea view')",
    "INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult) VALUES ('STD', 'Standard', 100)",
    "INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{G1}', 'Bar', 'Service')",
    "INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT', 'Vat', 15)",
    "INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc) VALUES ('{SV1}', '{G1}', 'VAT', 'Beer')",
    "INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate) VALUES ('{FX1}', 'Euro', 'EUR', 1.1)",
    "INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName) VALUES ('{TA1}', 'SUN', 'Sun Tours')",
    "INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U1', 'Thandi')",
    "INSERT INTO qn_Emergency (EmGUID, EmName, EmTelNo) VALUES ('{E1}', 'Doctor', '111')",
};

// These object names serve twice: topLevel() finds the form by them, and restrict() stores them as
// the policy's FormName. Each must belong to a TReferenceListForm, or its data rows fail at the
// cast.
const char* const kListForms[] = {"frmSetupReservation", "frmSetupQuendles", "frmSetupPayment", "frmSetupRooms", "frmSetupServices",
                                  "frmSetupTaxRates",    "frmSetUpCurrency", "frmTravAg",       "frmUsers"};

// Returns the first top-level widget with that object name. qFatal ends the whole run, so a name
// that matches no form stops every later test too, and no return is needed after the loop.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    qFatal("no form %s", qPrintable(name));
}

// Brings the tab page that holds w to the front, so that w can be clicked and take the focus.
void bringForward(QWidget* w)
{
    // A QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by a stack
    // as parent and a tab widget as grandparent. The climb goes on up to the window after a match,
    // so a tab inside another tab has both levels turned.
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
                pages->setCurrentWidget(w);
}

void focusGrid(TDataGrid* grid)
{
    // The window is made active first because a widget gets the keyboard focus only in the active
    // window; setFocus() in an inactive one is merely remembered.
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
}

// What the paths may have changed: every row of every list.
QString contents(TConfigFixture& fx)
{
    QStringList out;
    // The same 18 tables that kRows fills. A new list needs an entry in both places, or a write to
    // its table goes unnoticed here.
    for (const char* table : {"qn_ResSource", "qn_ResType", "QN_RESSEASON", "qn_GuestType", "qn_GuestTitle", "qn_GuestNation",
                              "qn_PAYMETHOD", "qn_CreditCard", "QN_ROOMTYPE", "QN_ROOMS", "QN_ROOMRATE", "QN_SERVICEGROUP",
                              "QN_TAXTABLE", "QN_SERVICE", "QN_FOREX", "QN_TRAVAG", "QN_SHIFTUSER", "qn_Emergency"}) {
        TADOQuery q(&fx.conn());
        q.SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // The table name leads each line, so a QN_TAXTABLE row reads "QN_TAXTABLE|" and then
            // its fields, and equal values in two tables stay apart.
            QStringList row{QLatin1String(table)};
            for (const QString& f : q.FieldNames())
                row << q.FieldByName(f).AsString();
            out << row.join('|');
        }
    }
    // The SELECT has no ORDER BY, so the lines are sorted to keep a mere change of row order from
    // looking like a write.
    out.sort();
    return out.join('\n');
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every form and user pairing starts
// from newly built forms and newly inserted rows. The helpers above the private slots are not run
// as tests.
class TestListPolicy : public QObject {
    Q_OBJECT
    TConfigFixture fx;

    void addUser(const QString& login, const QString& group)
    {
        TADOQuery q(&fx.conn());
        q.SetSQL("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, Enabled) VALUES (:PLogin, :PLogin, :PHash, 1)");
        q.Parameters.ParamByName("PLogin").Value = login;
        // The password is the login plus a fixed suffix, stored only as a hash. logIn() builds the
        // same text again, so the two must change together.
        q.Parameters.ParamByName("PHash").Value = FixturePasswordHash(login + "-Pass-4");
        q.ExecSQL();
        q.SetSQL("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroup, :PLogin)");
        q.Parameters.ParamByName("PGroup").Value = group;
        q.Parameters.ParamByName("PLogin").Value = login;
        q.ExecSQL();
    }

    // The policy: the named items disabled for everyone but the holders of EditLists (nobody).
    void restrict(const QString& form, const QStringList& items)
    {
        TADOQuery q(&fx.conn());
        // One row covers the whole form, with the items in a single text such as "btnOK,
        // popEmergencyEdit, popEmergencyDelete". They are object names, so renaming a widget
        // changes what the policy has to say.
        q.SetSQL("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES (:PForm, 'EditLists', 'Disable', :PItems)");
        q.Parameters.ParamByName("PForm").Value = form;
        q.Parameters.ParamByName("PItems").Value = items.join(", ");
        q.ExecSQL();
    }

    void logIn(bool administrator)
    {
        const QString user = administrator ? "admin" : "clerk";
        QCOMPARE(int(fx.mod->uilSecurityManager.Login(user, user + "-Pass-4")), int(TLoginResult::Success));
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        // Runs once, ahead of the first init(), so the texts are assigned before any form here is
        // built.
        AssignGlobalTexts();
    }
    void init()
    {
        // The fixture comes first and goes last: the inserts below use it, and cleanup() deletes
        // the forms before tearing it down.
        fx.setUp();
        frmSetUpCurrency = new TfrmSetUpCurrency;
        frmCurrDetails = new TfrmCurrDetails;
        frmSetupTaxRates = new TfrmSetupTaxRates;
        frmSetupTaxRateDetails = new TfrmSetupTaxRateDetails;
        frmSetupRoomRates = new TfrmSetupRoomRates;
        frmSetupRoomDetails = new TfrmSetupRoomDetails;
        frmSetupServiceDetails = new TfrmSetupServiceDetails;
        frmTravAg = new TfrmTravAg;
        frmAgentDetails = new TfrmAgentDetails;
        frmUsers = new TfrmUsers;
        frmUserDetails = new TfrmUserDetails;
        frmEmergencyDesk = new TfrmEmergencyDesk;
        // Run in array order, which matters where rows refer to each other: room type {RT1}
        // precedes room 101, and group {G1} and tax VAT precede the service that names both.
        for (const char* sql : kRows)
            fx.exec(sql);
        fx.exec("INSERT INTO QN_SECURITY_GROUPS (GroupName, Description) VALUES ('Reception', 'Front desk')");
        addUser("admin", "Administrators");
        addUser("clerk", "Reception");
    }
    void cleanup()
    {
        fx.mod->uilSecurityManager.Logout();
        // Takes the pointer by reference, so the global itself becomes null and no deleted form
        // stays reachable before the next init(). It is generic because each form has its own
        // type.
        auto drop = [](auto& form) {
            delete form;
            form = nullptr;
        };
        drop(frmSetUpCurrency), drop(frmCurrDetails), drop(frmSetupTaxRates), drop(frmSetupTaxRateDetails);
        drop(frmSetupRoomRates), drop(frmSetupRoomDetails), drop(frmSetupServiceDetails);
        drop(frmTravAg), drop(frmAgentDetails), drop(frmUsers), drop(frmUserDetails), drop(frmEmergencyDesk);
        fx.tearDown();
    }

    void everyPathOfEveryList_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("administrator");
        for (const char* form : kListForms) {
            // Nine forms with two users each give 18 rows. A name such as "frmUsers, clerk" shows
            // in the report which pairing failed.
            QTest::newRow(qPrintable(QString("%1, clerk").arg(form))) << QString(form) << false;
            QTest::newRow(qPrintable(QString("%1, administrator").arg(form))) << QString(form) << true;
        }
    }
    void everyPathOfEveryList()
    {
        QFETCH(QString, form);
        QFETCH(bool, administrator);
        auto* list = qobject_cast<TReferenceListForm*>(topLevel(form));
        QVERIFY(list);
        QVERIFY(!list->Tabs().isEmpty());
        QStringList buttons;
        // Three names per tab, so a form with two tabs gives six. Only buttons go into the policy;
        // the pop-up items are not named, and the check on PopupItem() below proves that they
        // follow their buttons.
        for (const TListTab* tab : list->Tabs())
            buttons << tab->Spec().BtnNew->objectName() << tab->Spec().BtnChange->objectName() << tab->Spec().BtnDelete->objectName();
        restrict(form, buttons);
        logIn(administrator);
        list->show();
        // Taken after show(), so anything that opening the form does is not blamed on the first
        // way tried.
        QString before = contents(fx);

        for (TListTab* tab : list->Tabs()) {
            const TListTabSpec& s = tab->Spec();
            TDataGrid* grid = s.Grid;
            bringForward(grid);
            // With an empty grid the clicks would pick nothing, and the clerk's checks would pass
            // without having tried anything.
            QVERIFY2(grid->RowCount() > 0, qPrintable(grid->objectName()));
            // One comparison serves both users: enabled must be true for the administrator and
            // false for the clerk.
            for (QPushButton* b : {s.BtnNew, s.BtnChange, s.BtnDelete})
                QCOMPARE(b->isEnabled(), administrator);
            for (const char* suffix : {"New", "Change", "Delete"})
                QVERIFY2(tab->PopupItem(suffix)->isEnabled() == administrator, qPrintable(s.PopupName + suffix));

            // Each way, tried on the list's first row; Change and Delete need a picked row.
            const QList<std::pair<QString, std::function<void()>>> ways = {
                {"New button", [&] { s.BtnNew->click(); }},
                {"New pop-up item", [&] { tab->PopupItem("New")->trigger(); }},
                {"New called", [&] { tab->NewClick(); }},
                {"Insert key", [&] { focusGrid(grid), QTest::keyClick(grid, Qt::Key_Insert); }},
                {"Change button", [&] { ClickCell(grid, 1, 1), s.BtnChange->click(); }},
                {"Change pop-up item", [&] { ClickCell(grid, 1, 1), tab->PopupItem("Change")->trigger(); }},
                {"Change called", [&] { ClickCell(grid, 1, 1), tab->ChangeClick(); }},
                {"double click", [&] { ClickCell(grid, 1, 1, true); }},
                {"Return key", [&] { ClickCell(grid, 1, 1), focusGrid(grid), QTest::keyClick(grid, Qt::Key_Return); }},
                {"Delete button", [&] { ClickCell(grid, 1, 1), s.BtnDelete->click(); }},
                {"Delete pop-up item", [&] { ClickCell(grid, 1, 1), tab->PopupItem("Delete")->trigger(); }},
                {"Delete called", [&] { ClickCell(grid, 1, 1), tab->DeleteClick(); }},
                {"Delete key", [&] { ClickCell(grid, 1, 1), focusGrid(grid), QTest::keyClick(grid, Qt::Key_Delete); }},
            };
            // The Change ways stand before the Delete ways, so a list that deletes without asking
            // still has its row when Change picks it.
            for (const auto& [way, go] : ways) {
                // Both scripts live for one pass only, so their counts start at zero for each way.
                TMessageScript messages;
                for (int i = 0; i < 3; ++i)
                    messages.Answer(mrNo); // a delete is asked and declined
                TModalScript modal; // a dialog is cancelled at once
                go();
                // Messages and dialogs count alike. A delete that asks and is declined gives 1
                // with the rows unchanged; one that asks nothing gives 0, and only the changed
                // rows show that it acted.
                const int shown = int(messages.Shown().size() + modal.Shown().size());
                const QString where = s.PopupName + ", " + way;
                const QString now = contents(fx);
                if (administrator) {
                    // (a list whose delete asks nothing deletes at once)
                    QVERIFY2(shown > 0 || now != before, qPrintable(where + ": nothing happened"));
                    // Moves the baseline along, so the next way is judged by its own effect and
                    // not by a row already gone.
                    before = now;
                } else {
                    QVERIFY2(shown == 0, qPrintable(where + ": " + messages.Texts().join(" / ") + modal.ShownNames().join(" / ")));
                    // Catches a silent write, which the count of messages and dialogs alone would
                    // miss.
                    QVERIFY2(now == before, qPrintable(where + ": written"));
                }
            }
        }
        list->hide();
    }

    // The emergency contacts are kept in place: btnOK adds or changes, the pop-up edits and deletes.
    void everyPathOfTheEmergencyContacts_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("clerk") << false;
        QTest::newRow("administrator") << true;
    }
    void everyPathOfTheEmergencyContacts()
    {
        QFETCH(bool, administrator);
        // Unlike the list forms, the two pop-up items are named here themselves, beside the one
        // button.
        restrict("frmEmergencyDesk", {"btnOK", "popEmergencyEdit", "popEmergencyDelete"});
        logIn(administrator);
        QWidget* desk = frmEmergencyDesk;
        desk->show();
        auto* grid = desk->findChild<TDataGrid*>("grdEmergency");
        auto* ok = desk->findChild<QPushButton*>("btnOK");
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(ok->isEnabled(), administrator);
        // Stays fixed for both users: the delete question is answered with No, and editing only
        // loads the contact, so even the administrator's ways must leave the rows alone.
        const QString before = contents(fx);
        // Selects the contact with a left click, then right-clicks the same row as a user opening
        // the pop-up would. The Qt model counts rows from 0, so its row 0 is the row that
        // ClickCell calls 1.
        auto pick = [&] { ClickCell(grid, 1, 1, false), QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(0, 1)).center()); };
        auto item = [&](const char* name) { return desk->findChild<QAction*>(name); };
        // What each way does when it may: a message, or the contact taken into the edits.
        const QList<std::pair<QString, std::function<void()>>> ways = {
            {"OK button", [&] { ok->click(); }},
            {"OK called", [&] { frmEmergencyDesk->btnOKClick(); }},
            {"Edit pop-up item", [&] { pick(), item("popEmergencyEdit")->trigger(); }},
            {"Edit called", [&] { pick(), frmEmergencyDesk->popEditClick(); }},
            {"double click", [&] { ClickCell(grid, 1, 1, true); }},
            {"Return key", [&] { pick(), focusGrid(grid), QTest::keyClick(grid, Qt::Key_Return); }},
            {"Delete pop-up item", [&] { pick(), item("popEmergencyDelete")->trigger(); }},
            {"Delete called", [&] { pick(), frmEmergencyDesk->popDeleteClick(); }},
            {"Delete key", [&] { pick(), focusGrid(grid), QTest::keyClick(grid, Qt::Key_Delete); }},
        };
        for (const auto& [way, go] : ways) {
            // Drops what the previous way loaded. The caption of btnOK is read below as a sign of
            // action, so one left over from an edit would make the next way seem to have acted.
            frmEmergencyDesk->btnClearClick();
            TMessageScript messages;
            messages.Answer(mrNo);
            go();
            // For the administrator a double click shows no message but turns the caption to
            // "C&hange", while a delete shows its question; either counts. For the clerk both must
            // be absent, so acted is false and equals administrator.
            const bool acted = !messages.Shown().isEmpty() || ok->text() == "C&hange";
            QVERIFY2(acted == administrator, qPrintable(way + ": " + messages.Texts().join(" / ")));
            QVERIFY2(contents(fx) == before, qPrintable(way));
        }
        desk->hide();
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestListPolicy)
#include "tst_listpolicy.moc"
