// The set-up forms of agents, shift users, emergency contacts, the organisation, letters and the
// update log, driven through their widgets by object name; every message and modal form answered
// by the scripts.
#include "RefDataFixture.h"

#include "Application.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "EmergencyDesk.h"
#include "Letters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "QnUpdateStats.h"
#include "SetupOrg.h"
#include "StatusLine.h"
#include "TravAg.h"
#include "TravAgDetails.h"
#include "UserDetails.h"
#include "Users.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace {

// A wrong name or a wrong class ends the run with a message that gives both the form and the name,
// so no caller has to deal with null.
template <class T = QWidget>
T* Child(QWidget* form, const QString& name)
{
    T* w = form->findChild<T*>(name);
    if (!w)
        qFatal("%s has no %s", qPrintable(form->objectName()), qPrintable(name));
    return w;
}

// Push buttons only. Check boxes are reached through Child and set directly, so a state does not
// depend on what it was before.
void Click(QWidget* form, const QString& button)
{
    Child<QPushButton>(form, button)->click();
}

// Sends real key presses, so the edit's validator, length limit and per-key handlers take part,
// which setText would partly pass by. An empty text just leaves the edit cleared.
void Type(QWidget* form, const QString& edit, const QString& text)
{
    auto* e = Child<QLineEdit>(form, edit);
    e->clear();
    QTest::keyClicks(e, text);
}

// A cell as the program counts it (row 0 the header, column 0 the fixed column).
void ClickCell(TDataGrid* grid, int column, int row, Qt::MouseButton button = Qt::LeftButton, bool twice = false)
{
    // The model counts its rows from 0 without the header, so the program's row 1 is model row 0,
    // while the column number is used as it is. The events go to the viewport because that is
    // where an item view receives the mouse.
    const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
    if (twice)
        QTest::mouseDClick(grid->viewport(), button, {}, r.center());
    else
        QTest::mouseClick(grid->viewport(), button, {}, r.center());
}

// The text must match exactly, with the ampersand of its shortcut, as in "&Delete". Triggering the
// action runs its handler without the menu having to be open. qFatal does not return, so no return
// is needed after it.
QAction* PopupItem(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    qFatal("no pop-up item %s", qPrintable(text));
}

} // namespace

// Works on the forms through their global pointers. Handlers run inside the nested loop of a modal
// form, so each test queues its actions and answers before the click or ShowModal that needs them.
class TestRefDataForms : public QObject {
    Q_OBJECT
    TRefDataFixture fx;

    // Every agent gets the same name, address, commission of 10 and VAT number, which tests
    // compare with later. The guid is what a reservation refers to; the id is what the user sees.
    void seedAgent(const QString& id, const QString& guid)
    {
        fx.exec("INSERT INTO QN_TRAVAG (TaGUID, TaId, TaName, TaAdd1, TaCommPerc, TaVatNo) VALUES (:PG, :PI, 'Tui Travel', "
                "'Street 1', 10, 'VAT1')",
                {{"PG", guid}, {"PI", id}});
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // All the forms are made anew for each test, after the database is set up, since one form
        // opens another: the agent list its dialog, the user list its details.
        fx.setUp();
        frmTravAg = new TfrmTravAg;
        frmAgentDetails = new TfrmAgentDetails;
        frmUsers = new TfrmUsers;
        frmUserDetails = new TfrmUserDetails;
        frmEmergencyDesk = new TfrmEmergencyDesk;
        frmQnUpdateStats = new TfrmQnUpdateStats;
        frmSetupOrg = new TfrmSetupOrg;
        frmLetters = new TfrmLetters;
    }
    void cleanup()
    {
        // Takes the pointer by reference, so the global itself becomes null and not a copy of it.
        auto drop = [](auto& form) {
            delete form;
            form = nullptr;
        };
        drop(frmTravAg), drop(frmAgentDetails), drop(frmUsers), drop(frmUserDetails);
        drop(frmEmergencyDesk), drop(frmQnUpdateStats), drop(frmSetupOrg), drop(frmLetters);
        // Last, so that no form is left when the database state is taken down.
        fx.tearDown();
    }

    // ---- Travel agents ----------------------------------------------------------------------

    void agentDialogValidation_data()
    {
        // Each row fills the dialog for a new agent once. An empty refusal means that the agent
        // must be saved; otherwise the message and its caption are both checked.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<QString>("caption");
        // 0 and 0.00 are both refused and 0.01 is accepted, so the value counts as a number and
        // not the text as typed.
        QTest::newRow("commission 0") << "NEW" << "New" << "Road" << "0" << "A commission percentage must be entered."
                                      << "Commission percentage missing";
        QTest::newRow("commission 0.00") << "NEW" << "New" << "Road" << "0.00" << "A commission percentage must be entered."
                                         << "Commission percentage missing";
        QTest::newRow("commission 0.01") << "NEW" << "New" << "Road" << "0.01" << "" << "";
        // "tui " differs from the stored TUI in letter case and in a trailing blank and still
        // counts as the same id.
        QTest::newRow("id of another agent, other name") << "tui " << "Other" << "Road" << "5"
                                                          << "The agent Id already exists. Use another one."
                                                          << "Duplicate agent Id";
        // Only the id has to be unique; two agents may share a name.
        QTest::newRow("same name as another agent") << "NEW" << "Tui Travel" << "Road" << "5" << "" << "";
        // An id of blanks alone is treated as missing.
        QTest::newRow("id blank") << "  " << "New" << "Road" << "5" << "An unique agent id. must be entered."
                                  << "Identifier missing";
        QTest::newRow("name missing") << "NEW" << "" << "Road" << "5" << "An agent name must be entered." << "Name missing";
        QTest::newRow("address missing") << "NEW" << "New" << "" << "5" << "An address must be entered."
                                         << "Address missing";
    }
    void agentDialogValidation()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, commission);
        QFETCH(QString, refusal);
        QFETCH(QString, caption);
        // The one agent already there. The count at the end is 2 after a save and 1 after a
        // refusal.
        seedAgent("TUI", "{A}");
        frmTravAg->show();
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        // Results are noted in the action and checked after it. A check that failed inside would
        // leave the action before btnCancel and the dialog would stay open.
        bool stayedOpen = false;
        QString idAfter;
        modal.Then([&](QDialog* d) {
            Type(d, "edtTaId", id);
            Type(d, "edtTaName", name);
            Type(d, "edtTaAdd1", address);
            Type(d, "edtTaCommPerc", commission);
            Click(d, "btnSave");
            stayedOpen = d->isVisible();
            idAfter = Child<QLineEdit>(d, "edtTaId")->text();
            Click(d, "btnCancel");
        });
        // Returns only when the dialog is closed, so the action had to be queued before it.
        Click(frmTravAg, "btnNew");
        QCOMPARE(modal.Shown().size(), 1);
        QVERIFY(stayedOpen); // a new agent keeps the dialog open for the next one
        const int agents = fx.count("QN_TRAVAG");
        if (refusal.isEmpty()) {
            QVERIFY(messages.Shown().isEmpty());
            QCOMPARE(agents, 2);
            QCOMPARE(idAfter, QString()); // cleared for the next entry
            // The status names the id without outer blanks.
            QCOMPARE(status.Simple, "Success New Agent Created: " + id.trimmed());
            // fx.row gives its values under lower-case column names, whatever the case in the
            // query.
            const QVariantMap r = fx.row("SELECT TaName, TaCommPerc FROM QN_TRAVAG WHERE TaId = 'NEW'");
            QCOMPARE(r.value("taname").toString(), name);
            // The typed text is turned into a number by the program's own regional reading, so the
            // expected value follows the same decimal mark as the form.
            QCOMPARE(r.value("tacommperc").toDouble(), ParseRegionalNumber(commission));
        } else {
            QCOMPARE(messages.Shown().size(), 1);
            QCOMPARE(messages.Shown()[0].Text, refusal);
            QCOMPARE(messages.Shown()[0].Caption, caption);
            QCOMPARE(agents, 1);
            // The text is compared as typed: for "tui " the trailing blank is still there, so a
            // refusal does not rewrite the edit.
            QCOMPARE(idAfter, id); // what was typed stays
        }
    }

    // The check for an agent id that exists already cannot read: the save is refused with the
    // fetch's one message, nothing reaches the exception report and what was typed stays.
    void agentIdCheckThatCannotAnswerRefuses()
    {
        seedAgent("TUI", "{A}");
        frmTravAg->show();
        TMessageScript messages;
        TModalScript modal;
        bool stayedOpen = false;
        bool escaped = false;
        modal.Then([&](QDialog* d) {
            Type(d, "edtTaId", "NEW");
            Type(d, "edtTaName", "New");
            Type(d, "edtTaAdd1", "Road");
            Type(d, "edtTaCommPerc", "5");
            // Renamed only after the edits are filled, so the table is missing just for the Save
            // click. It is named back straight after that, because closing the dialog and the
            // count at the end need it again.
            fx.exec("ALTER TABLE QN_TRAVAG RENAME TO qn_travag_away");
            // RunGuarded returns false when an exception got out of the call. Here none may, as
            // the form reports the failure itself.
            escaped = !RunGuarded([&] { Click(d, "btnSave"); });
            fx.exec("ALTER TABLE qn_travag_away RENAME TO QN_TRAVAG");
            stayedOpen = d->isVisible() && Child<QLineEdit>(d, "edtTaId")->text() == "NEW";
            Click(d, "btnCancel");
        });
        Click(frmTravAg, "btnNew");
        QVERIFY(!escaped);
        QCOMPARE(messages.Shown().size(), 1);
        // Only the beginning is compared; what follows is the database's own wording.
        QVERIFY2(messages.Texts()[0].startsWith("Problem while fetching the travel agent. Details: "), qPrintable(messages.Texts()[0]));
        QVERIFY(stayedOpen);
        QCOMPARE(fx.count("QN_TRAVAG"), 1);
    }

    void agentListChangeAndDelete()
    {
        // The same guid is used for the agent, for the check that Change keeps it and for the
        // reservation that later blocks the delete.
        const QString guid = "{00000000-0000-0000-0000-00000000000A}";
        seedAgent("TUI", guid);
        frmTravAg->show();
        auto* grid = Child<TDataGrid>(frmTravAg, "grdTravAg");
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->HeaderText(5), QString("Agent ID"));
        TMessageScript messages;

        // Change: the dialog loads the agent, the id cannot be edited, the name can.
        {
            // The script and the values it fills belong to the Change step alone and go out of
            // scope with it.
            TModalScript modal;
            QString shownName, shownVat;
            bool idReadOnly = false;
            modal.Then([&](QDialog* d) {
                shownName = Child<QLineEdit>(d, "edtTaName")->text();
                shownVat = Child<QLineEdit>(d, "edtTaVatNo")->text();
                // Read while the dialog is open, as the same dialog lets the id be typed for a new
                // agent.
                idReadOnly = Child<QLineEdit>(d, "edtTaId")->isReadOnly();
                Type(d, "edtTaName", "Tui Reisen");
                Click(d, "btnSave");
                // Changing an agent closes the dialog on Save, unlike creating one, where it stays
                // open.
                QVERIFY(!d->isVisible());
            });
            ClickCell(grid, 1, 1, Qt::LeftButton, true); // a double click runs Change
            QCOMPARE(modal.Shown().size(), 1);
            QCOMPARE(shownName, QString("Tui Travel"));
            QCOMPARE(shownVat, QString("VAT1"));
            QVERIFY(idReadOnly);
        }
        // Both columns are compared at once: the name is new and the guid is the old one, so the
        // row was updated and not replaced.
        QCOMPARE(fx.row("SELECT TaName, TaGUID FROM QN_TRAVAG"),
                 (QVariantMap{{"taname", "Tui Reisen"}, {"taguid", guid}}));
        QVERIFY(TaRecId.isEmpty() && SelectedTaGuid.isEmpty()); // the selection is cleared after Change

        // Nothing selected.
        Click(frmTravAg, "btnDelete");
        QCOMPARE(messages.Texts(), QStringList{"Select an Agent to be deleted."});
        messages.Clear();

        // Named by a reservation: refused.
        fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvStatus, ResvAgentIdFK) VALUES ('RV-000001', 'Cancelled', :PG)",
                {{"PG", guid}});
        // The selection is made again by a click, since Change cleared it. The reservation is
        // cancelled, and it blocks the delete all the same.
        ClickCell(grid, 1, 1);
        Click(frmTravAg, "btnDelete");
        QCOMPARE(messages.Texts(), QStringList{"The agent is currently referenced by a reservation\rand cannot be deleted."});
        QCOMPARE(messages.Shown()[0].Caption, QString("Cannot Delete Agent"));
        QCOMPARE(fx.count("QN_TRAVAG"), 1);
        messages.Clear();

        // Free again: asked, and deleted on Yes.
        fx.exec("DELETE FROM qn_RESERVA");
        // Queued just before the one question expected. The earlier attempts were refused without
        // a question, so an answer queued there would have been left over.
        messages.Answer(mrYes);
        // The right click also picks the row, which the pop-up's Delete then works on.
        ClickCell(grid, 1, 1, Qt::RightButton);
        PopupItem(frmTravAg->Popup(), "&Delete")->trigger();
        // The question names the agent by its id, TUI, and not by its name or guid.
        QCOMPARE(messages.Texts(), QStringList{"Agent: TUI will be deleted, please confirm."});
        QCOMPARE(fx.count("QN_TRAVAG"), 0);
        QCOMPARE(grid->RowCount(), 0);
        frmTravAg->close();
    }

    // ---- Shift users ------------------------------------------------------------------------

    void shiftUsersThroughTheirForms()
    {
        fx.exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('AB1', 'Anna')");
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        // The user list is itself modal here, so everything happens inside its action, and the
        // details dialogs opened from it are answered by a second script.
        modal.Then([&](QDialog* users) {
            auto* grid = Child<TDataGrid>(users, "grdUser");
            QCOMPARE(grid->RowCount(), 1);
            QCOMPARE(grid->HeaderText(1), QString("User id."));

            // New: an existing id (in other letter case) is refused, a new one saved.
            TModalScript details;
            // One dialog serves both attempts: the refused save leaves it open with the name still
            // typed, so only the id has to be entered again.
            details.Then([&](QDialog* d) {
                Type(d, "edtUserId", "ab1");
                Type(d, "edtUserName", "Other");
                Click(d, "btnSave");
                QCOMPARE(messages.Texts(), QStringList{"The User Id already exists."});
                Type(d, "edtUserId", "CD2");
                Click(d, "btnSave");
                QVERIFY(d->isVisible());
                // The empty id shows that the dialog is ready for the next user; it stays open
                // until btnClose.
                QCOMPARE(Child<QLineEdit>(d, "edtUserId")->text(), QString());
                Click(d, "btnClose");
            });
            Click(users, "btnNew");
            // Read after the dialog has closed, so this also shows that the list was refreshed.
            QCOMPARE(grid->RowCount(), 2);
            QCOMPARE(SetupShiftUserId, QString("CD2")); // the id typed last is the selection
            QCOMPARE(status.Panel[0], QString("Success - Tolvane user  - CD2 was created. "));

            // Change alters only the name.
            details.Then([&](QDialog* d) {
                // The id identifies the row, so for a change its edit is disabled.
                QVERIFY(!Child<QLineEdit>(d, "edtUserId")->isEnabled());
                QCOMPARE(Child<QLineEdit>(d, "edtUserName")->text(), QString("Anna"));
                Type(d, "edtUserName", "Anna Berg");
                Click(d, "btnSave");
                QVERIFY(!d->isVisible());
            });
            // The row is looked up by id, which keeps the test independent of how the list is
            // sorted after CD2 was added.
            ClickCell(grid, 1, GridRowOf(grid, "ShiftUserId", "AB1"));
            Click(users, "btnChange");
            // fx.row compares id and name together, so a save that had changed the id would fail
            // here.
            QCOMPARE(fx.row("SELECT ShiftUserId, ShiftUserName FROM QN_SHIFTUSER WHERE ShiftUserName LIKE 'Anna%'"),
                     (QVariantMap{{"shiftuserid", "AB1"}, {"shiftusername", "Anna Berg"}}));

            // A user on a payment cannot be deleted; a user on nothing is deleted without a question.
            messages.Clear();
            // The selection is still AB1 from the change above, so Delete needs no further click
            // on the grid.
            fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayShiftUser) VALUES ('PAY-000001', 'AB1')");
            Click(users, "btnDelete");
            QCOMPARE(messages.Texts(),
                     QStringList{"User Deletion Constraint:\rThe User ID is referenced by Audit records\rand cannot be deleted."});
            QCOMPARE(fx.count("QN_SHIFTUSER"), 2);
            messages.Clear();
            ClickCell(grid, 1, GridRowOf(grid, "ShiftUserId", "CD2"), Qt::RightButton);
            // frmUsers is the same form as users; the pop-up is reached through the class's own
            // method.
            PopupItem(frmUsers->Popup(), "&Delete")->trigger();
            QVERIFY(messages.Shown().isEmpty());
            QCOMPARE(fx.count("QN_SHIFTUSER"), 1);
            QCOMPARE(grid->RowCount(), 1);
            // Ends the modal loop. Without it ShowModal below would not return.
            Click(users, "btnClose");
        });
        ShowModal(frmUsers);
        // The details dialogs were taken by the inner script, so this one counts the list alone.
        QCOMPARE(modal.Shown().size(), 1);
    }

    // A check that cannot answer refuses the write with its error, and nothing else is said: the
    // delete does not run, and the new user is not saved, the dialog keeping what was typed.
    void shiftUserChecksThatCannotAnswerRefuse()
    {
        fx.exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('AB1', 'Anna')");
        frmUsers->show();
        // The selection is set directly, as the form is shown without a modal loop and no row is
        // clicked.
        SetupShiftUserId = "AB1";
        // The delete first looks for audit entries of the user. With that table away the look-up
        // fails, and the user must not be deleted on the strength of a check that gave no answer.
        fx.exec("ALTER TABLE QN_SHIFTAUDIT RENAME TO qn_shiftaudit_away");
        TMessageScript messages;
        // The handler is called directly. RunGuarded returning false means that the error came out
        // of it, which stopped the delete on its way.
        QVERIFY(!RunGuarded([] { frmUsers->Tabs().first()->DeleteClick(); }));
        fx.exec("ALTER TABLE qn_shiftaudit_away RENAME TO QN_SHIFTAUDIT");
        QCOMPARE(messages.Shown().size(), 1);
        // The text is the database's own, so only the table name is looked for, in any letter
        // case.
        QVERIFY2(messages.Texts()[0].contains("shiftaudit", Qt::CaseInsensitive), qPrintable(messages.Texts()[0]));
        QCOMPARE(messages.Shown()[0].Form, TMessageForm::Dialog);
        QCOMPARE(fx.count("QN_SHIFTUSER"), 1);
        frmUsers->close();

        messages.Clear();
        // The mode is set by hand before the dialog is shown, as the list's New button is not used
        // here. It makes the dialog enter a new user.
        UserFormMode = "NewUserId";
        frmUserDetails->show();
        Type(frmUserDetails, "edtUserId", "CD2");
        Type(frmUserDetails, "edtUserName", "Carl");
        // Away only during the save, so that the check for an existing id fails. It is named back
        // before the count, which needs the table.
        fx.exec("ALTER TABLE QN_SHIFTUSER RENAME TO qn_shiftuser_away");
        QVERIFY(!RunGuarded([] { frmUserDetails->btnSaveClick(); }));
        fx.exec("ALTER TABLE qn_shiftuser_away RENAME TO QN_SHIFTUSER");
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith("Problem while checking duplicate User Id: Details\r"), qPrintable(messages.Texts()[0]));
        QCOMPARE(fx.count("QN_SHIFTUSER"), 1);
        // The edit would be empty after a successful save, so CD2 standing there also shows that
        // the dialog did not go on to the next entry.
        QCOMPARE(Child<QLineEdit>(frmUserDetails, "edtUserId")->text(), QString("CD2"));
        frmUserDetails->close();
    }

    // ---- Emergency desk ---------------------------------------------------------------------

    void emergencyDeskEditing()
    {
        fx.exec("INSERT INTO qn_Emergency (EmGUID, EmName, EmTelNo) VALUES ('{1}', 'Doctor', '111')");
        fx.exec("INSERT INTO qn_Emergency (EmGUID, EmName, EmTelNo) VALUES ('{2}', 'Police', '112')");
        QWidget* desk = frmEmergencyDesk;
        desk->show();
        auto* grid = Child<TDataGrid>(desk, "grdEmergency");
        auto* ok = Child<QPushButton>(desk, "btnOK");
        QCOMPARE(grid->RowCount(), 2);
        // The caption tells which mode the form is in: "&Add Contact" inserts a new row, "C&hange"
        // updates the contact that was double-clicked.
        QCOMPARE(ok->text(), QString("&Add Contact"));
        TMessageScript messages;

        // Nothing typed: refused.
        Click(desk, "btnOK");
        QCOMPARE(messages.Texts(), QStringList{"No data has been entered. Enter a name, address,etc."});
        messages.Clear();

        // A double click edits that contact; a right click on another row meanwhile does not
        // redirect the change.
        ClickCell(grid, 1, GridRowOf(grid, "EmName", "Doctor"), Qt::LeftButton, true);
        QCOMPARE(ok->text(), QString("C&hange"));
        QCOMPARE(Child<QLineEdit>(desk, "edtTelephone")->text(), QString("111"));
        Type(desk, "edtTelephone", "999");
        // Moves the grid's pick to Police while Doctor is being edited. The save has to go by the
        // contact that was loaded, or 999 would end up on the wrong row, which the two queries
        // below would show.
        ClickCell(grid, 1, GridRowOf(grid, "EmName", "Police"), Qt::RightButton);
        Click(desk, "btnOK");
        QCOMPARE(fx.row("SELECT EmTelNo FROM qn_Emergency WHERE EmGUID = '{1}'").value("emtelno").toString(), QString("999"));
        QCOMPARE(fx.row("SELECT EmTelNo FROM qn_Emergency WHERE EmGUID = '{2}'").value("emtelno").toString(), QString("112"));
        // After the change is saved the form is back to adding, so the next OK inserts again.
        QCOMPARE(ok->text(), QString("&Add Contact"));

        // Clear turns a started change into a new entry; only a telephone number is enough.
        ClickCell(grid, 1, GridRowOf(grid, "EmName", "Police"), Qt::LeftButton, true);
        // Police was loaded for a change. After Clear the same button inserts, so the count goes
        // from 2 to 3 and Police is left as it was.
        Click(desk, "btnClear");
        Type(desk, "edtTelephone", "110");
        Click(desk, "btnOK");
        QCOMPARE(fx.count("qn_Emergency"), 3);
        QCOMPARE(grid->RowCount(), 3);
        // The contact is stored with an empty name; the telephone number alone satisfied the
        // check.
        QCOMPARE(fx.row("SELECT EmName FROM qn_Emergency WHERE EmTelNo = '110'").value("emname").toString(), QString());

        // Delete without a picked contact does nothing; after a right click it asks, Yes deletes.
        PopupItem(frmEmergencyDesk->popEmergency, "&Delete")->trigger();
        QVERIFY(messages.Shown().isEmpty());
        PopupItem(frmEmergencyDesk->popEmergency, "&Edit")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"No record was selected from the grid."});
        messages.Clear();
        messages.Answer(mrYes);
        ClickCell(grid, 1, GridRowOf(grid, "EmName", "Police"), Qt::RightButton);
        PopupItem(frmEmergencyDesk->popEmergency, "&Delete")->trigger();
        QCOMPARE(messages.Texts(), QStringList{"Are sure you want to delete this entry?"});
        // The text is placed after FROM, so a table name may carry its own WHERE.
        QCOMPARE(fx.count("qn_Emergency WHERE EmName = 'Police'"), 0);
        Click(desk, "btnClose");
        QVERIFY(!desk->isVisible());
    }

    // ---- Organisation -----------------------------------------------------------------------

    void organisationCloseAsksOnlyForFirstTabChanges()
    {
        // Updates the company row that the set-up already provides, so the form has known values
        // to load.
        fx.exec("UPDATE QN_COMPANY SET CompName = 'Hotel', CompBankName = 'Bank', CompLetterHead = 'Y'");
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        // A bank-only change asks nothing and is not stored.
        modal.Then([&](QDialog* org) {
            QCOMPARE(Child<QLineEdit>(org, "edtOrgName")->text(), QString("Hotel"));
            QVERIFY(Child<QCheckBox>(org, "chkLetterHead")->isChecked());
            Type(org, "edtOrgBankName", "Other Bank");
            // The form closes without a question although the bank name was changed, because only
            // the first tab's changes are asked about. The edit is lost, and Bank stays in the
            // database.
            Click(org, "btnClose");
            QVERIFY(!org->isVisible());
        });
        // A first-tab change asks once; No keeps the stored row.
        modal.Then([&](QDialog* org) {
            Type(org, "edtOrgName", "Hotel Sun");
            // Queued inside the action, right before the click that asks, so the answer cannot be
            // taken by another opening.
            messages.Answer(mrNo);
            Click(org, "btnClose");
            QVERIFY(!org->isVisible());
        });
        // Saved on the first tab (bank details included), then closed: nothing asked.
        modal.Then([&](QDialog* org) {
            Type(org, "edtOrgName", "  Hotel Sun");
            Type(org, "edtOrgBankName", "  New Bank ");
            // Saves the first tab and the bank details together. The form then counts as
            // unchanged, so the close that follows is silent.
            Click(org, "btnSave");
            Click(org, "btnClose");
            QVERIFY(!org->isVisible());
        });
        // Yes on close saves.
        modal.Then([&](QDialog* org) {
            Type(org, "edtCity", "Bern");
            messages.Answer(mrYes);
            Click(org, "btnClose");
        });
        ShowModal(frmSetupOrg);
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(fx.row("SELECT CompBankName FROM QN_COMPANY").value("compbankname").toString(), QString("Bank"));
        // The list of messages now holds one entry, the question from this second opening. It is
        // cleared afterwards, so the third opening can be checked for silence.
        ShowModal(frmSetupOrg);
        QCOMPARE(messages.Texts(), QStringList{"The changes made are not saved.\rDo you wish to save them ?"});
        QCOMPARE(fx.row("SELECT CompName FROM QN_COMPANY").value("compname").toString(), QString("Hotel"));
        messages.Clear();
        ShowModal(frmSetupOrg);
        QVERIFY(messages.Shown().isEmpty());
        // The two texts are treated differently: the leading blanks of the name are kept, while
        // the bank name loses those on both sides.
        const QVariantMap r = fx.row("SELECT CompName, CompBankName, CompLetterHead FROM QN_COMPANY");
        QCOMPARE(r.value("compname").toString(), QString("  Hotel Sun")); // as typed
        QCOMPARE(r.value("compbankname").toString(), QString("New Bank")); // trimmed
        QCOMPARE(r.value("completterhead").toString(), QString("Y"));
        QCOMPARE(status.Panel[0], QString("Success - 1 organization record updated "));
        ShowModal(frmSetupOrg);
        // Asked once and answered with Yes, so the city is stored by the closing itself.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(fx.row("SELECT CompCity FROM QN_COMPANY").value("compcity").toString(), QString("Bern"));
        QCOMPARE(modal.Shown().size(), 4);
    }

    // ---- Letters ----------------------------------------------------------------------------

    void lettersKeepTheSystemTemplates()
    {
        QWidget* letters = frmLetters;
        letters->show();
        auto* grid = Child<TDataGrid>(letters, "grdConfLetters");
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->HeaderText(4), QString("ID"));
        TMessageScript messages;

        // New with an id that exists (in other letter case): refused before anything is written.
        const QPalette standard = letters->style()->standardPalette();
        auto* id = Child<QLineEdit>(letters, "edtLetterId");
        Click(letters, "btnNewLetter");
        // New makes the id editable and gives it the normal edit background; the locked state is
        // checked further down.
        QVERIFY(!id->isReadOnly());
        QCOMPARE(id->palette().color(QPalette::Base), standard.color(QPalette::Base));
        Type(letters, "edtLetterId", "todo");
        Click(letters, "btnConfSave");
        QCOMPARE(messages.Texts(), QStringList{"A letter with the entered ID already exists."});
        QCOMPARE(fx.count("qn_LETTERS"), 2);
        messages.Clear();
        // The form is still entering a new letter after the refusal, so a different id is enough
        // to save it.
        Type(letters, "edtLetterId", "WELCOME");
        Type(letters, "edtSubject", "Welcome");
        Child<QPlainTextEdit>(letters, "memLetterText")->setPlainText("  Dear guest  ");
        Child<QCheckBox>(letters, "chkEmail")->setChecked(true);
        Click(letters, "btnConfSave");
        // The letter text is stored without its outer blanks, and the ticked e-mail box as Y.
        QCOMPARE(fx.row("SELECT LetText, LetEmailText FROM qn_LETTERS WHERE LetID = 'WELCOME'"),
                 (QVariantMap{{"lettext", "Dear guest"}, {"letemailtext", "Y"}}));
        QCOMPARE(grid->RowCount(), 3);

        // RVCONF: edited, but its id stays and it cannot be deleted.
        ClickCell(grid, 1, GridRowOf(grid, "LetID", "RVCONF"), Qt::LeftButton, true);
        QVERIFY(id->isReadOnly());
        QCOMPARE(id->palette().color(QPalette::Base), standard.color(QPalette::Button)); // locked, in the button face
        QCOMPARE(id->text(), QString("RVCONF"));
        Type(letters, "edtSubject", "Confirmation");
        Click(letters, "btnConfSave");
        QCOMPARE(fx.row("SELECT LetSubject FROM qn_LETTERS WHERE LetID = 'RVCONF'").value("letsubject").toString(),
                 QString("Confirmation"));
        // Inside the loop id is the letter's id and hides the edit of the same name above. Each
        // refusal is checked by itself, so the messages are cleared on every turn.
        for (const QString id : {"RVCONF", "TODO"}) {
            ClickCell(grid, 1, GridRowOf(grid, "LetID", id), Qt::RightButton);
            frmLetters->popDeleteLetter->trigger();
            QCOMPARE(messages.Texts(), QStringList{"The letter IDs RVCONF and TODO are system IDs and may not be deleted."});
            messages.Clear();
        }
        QCOMPARE(fx.count("qn_LETTERS WHERE LetID IN ('RVCONF', 'TODO')"), 2);

        // An ordinary template is deleted at once.
        ClickCell(grid, 1, GridRowOf(grid, "LetID", "WELCOME"), Qt::RightButton);
        // No answer is queued, since an ordinary letter is removed without a question; only the
        // two system ids are held back.
        frmLetters->popDeleteLetter->trigger();
        QVERIFY(messages.Shown().isEmpty());
        QCOMPARE(fx.count("qn_LETTERS"), 2);
        QCOMPARE(grid->RowCount(), 2);
        Click(letters, "btnclose");
    }

    // ---- Update log -------------------------------------------------------------------------

    void updateLogListsTheUpdates()
    {
        TModalScript modal;
        // Filled while the form is open and compared after it has closed, when the grid is no
        // longer at hand in the action.
        QStringList versions;
        modal.Then([&](QDialog* d) {
            auto* grid = Child<TDataGrid>(d, "grdUpdateStatus");
            // Rows are counted as the program does, with 0 as the header, so the loop runs from 1
            // up to and including RowCount.
            for (int r = 1; r <= grid->RowCount(); ++r)
                versions << CellTextOf(grid, "CurrTypeId", r);
            Click(d, "btnClose");
        });
        ShowModal(frmQnUpdateStats);
        // A single text turned into a string list gives a list with one entry, so the grid must
        // show exactly one row, with the id stored in the currency table.
        QCOMPARE(versions, fx.row("SELECT CurrTypeID FROM QN_CURRENCY").value("currtypeid").toStringList());
        // If the table had no row, both lists would be empty and the comparison above would pass
        // without having tested anything.
        QVERIFY(!versions.isEmpty());
    }
};

// Supplies main with the QApplication that the widgets need. The moc output is included below
// because the test class is declared in this source file.
QTEST_MAIN(TestRefDataForms)
#include "tst_refdataforms.moc"
