// The guest profile form through its widgets, its alert, and the main window's guest actions.
#include "AlertWindow.h"
#include "GuestActions.h"
#include "GuestFixture.h"
#include "MessageService.h"
#include "ModalService.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

// Drives the shared guest form with real clicks and key presses, then checks the widgets, the
// scripted message boxes and the database. Most tests pass withForm an action that runs while the
// modal form is up; what must hold afterwards is compared once the modal call has returned. The
// form is told what to do through globals such as GuestFormMode, SelectedGuestNo and ResvFormMode,
// so these are set before it is shown. The last tests go through the main window's guest actions,
// which open the form themselves. The fixture is created once and reset before each test.
class TestGuestForm : public QObject {
    Q_OBJECT
    TGuestFixture fx;

    static void click(QWidget* form, const char* button)
    {
        // With no position given, QTest clicks the centre of the button.
        QTest::mouseClick(TGuestFixture::control<QPushButton>(form, button), Qt::LeftButton);
    }
    static void retype(QWidget* form, const char* field, const QString& text)
    {
        QLineEdit* e = TGuestFixture::edit(form, field);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Shows the form as its opener does and runs action on it; true when the form closed itself.
    bool withForm(const QString& mode, const std::function<void(QDialog*)>& action)
    {
        // ShowModal takes no mode, so the form learns it from this global, which has to be set
        // first.
        GuestFormMode = mode;
        bool closed = false;
        TModalScript modal;
        modal.Then([&](QDialog* form) {
            action(form);
            // Read before hide() below; after it, each form would count as one that closed itself.
            closed = !form->isVisible();
            form->hide(); // what is left open goes without a question
        });
        // The scripted action runs inside this call, so closed has its final value when the
        // function returns it.
        ShowModal(frmCreateQuendle);
        return closed;
    }
    int guests() { return fx.count("qn_GUESTS"); }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        fx.createOnce();
    }
    void cleanupTestCase() { fx.destroy(); }
    // Qt Test calls this before each data row as well as each test function, so expected counts
    // such as 0 or 1 guests are absolute numbers.
    void init() { fx.reset(); }

    // Rows that blank two fields pin the order of the checks: with town and first name both blank,
    // only the first name is reported, and likewise surname goes before postal code and title
    // before type.
    void checksRunInOrderAndKeepWhatWasTyped_data()
    {
        QTest::addColumn<QStringList>("blank"); // fields emptied before Save
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("first name of blanks") << QStringList{"edtGuestName"} << "First Name Missing"
                                              << "A first name must be entered." << "edtGuestName";
        QTest::newRow("first name before city") << QStringList{"edtGuestCity", "edtGuestName"} << "First Name Missing"
                                                << "A first name must be entered." << "edtGuestName";
        QTest::newRow("surname") << QStringList{"edtGuestSurname", "edtPostCode"} << "Surname Missing"
                                 << "A surname must be entered." << "edtGuestSurname";
        QTest::newRow("address") << QStringList{"edtGuestAdd1"} << "Address Missing" << "An address must be entered."
                                 << "edtGuestAdd1";
        QTest::newRow("town") << QStringList{"edtGuestCity"} << "Town/City Missing" << "A town must be entered."
                              << "edtGuestCity";
        QTest::newRow("postal code") << QStringList{"edtPostCode"} << "Postal Code Missing" << "A postal code must be entered."
                                     << "edtPostCode";
        // The emptied edit and the expected focus differ here: the text is in edtGuestTitle, but
        // the user is sent to the combo box that fills it. Nationality and type work the same way.
        QTest::newRow("title") << QStringList{"edtGuestTitle", "edtGuestType"} << "Guest Title Missing"
                               << "A guest title must be selected." << "cboGuestTitle";
        QTest::newRow("nationality") << QStringList{"edtGuestNation"} << "Guest Nationality Missing"
                                     << "A guest nationality must be selected." << "cboGuestNation";
        QTest::newRow("type") << QStringList{"edtGuestType"} << "Guest Type Missing" << "A guest type must be selected."
                              << "cboGuestType";
        // An empty caption means the caption is not compared for this row.
        QTest::newRow("unknown shift user, after all else")
            << QStringList{"edtGuestUserId"} << "" << "Enter the correct User Id assigned to you.\r\rCheck with your administrator."
            << "edtGuestUserId";
    }
    void checksRunInOrderAndKeepWhatWasTyped()
    {
        QFETCH(QStringList, blank);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TMessageScript script;
        const bool closed = withForm("New", [&](QDialog* form) {
            // A complete guest is typed first, so that the fields blanked next are the only reason
            // for Save to refuse.
            fx.typeNewGuest(" Thabo", "Mokoena");
            // Blanks are used instead of an empty text to show that a field of spaces counts as
            // missing. The user id gets ZZ99 instead, since that row is about an id that is filled
            // in but not known.
            for (const QString& field : blank)
                fx.edit(form, qPrintable(field))->setText(field == "edtGuestUserId" ? "ZZ99" : "   ");
            click(form, "btnSave");
            // A failing QCOMPARE returns from this lambda only, not from the test function, so
            // withForm still hides the form and the modal call can end.
            QCOMPARE(script.Shown().size(), 1);
            if (!caption.isEmpty())
                QCOMPARE(script.Shown()[0].Caption, caption);
            QCOMPARE(script.Shown()[0].Text, text);
            QVERIFY(GuestInvalid);
            // The form's own focusWidget() is asked, which does not depend on the window being
            // active. Without a focus widget the name is empty and the comparison fails instead of
            // following a null pointer.
            QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), focus);
            // The three spaces must still be there: a refused save neither trims nor clears the
            // fields.
            QCOMPARE(fx.edit(form, "edtGuestSurname")->text(), blank.contains("edtGuestSurname") ? QString("   ") : QString("Mokoena"));
            QCOMPARE(fx.edit(form, "edtGuestAdd1")->text(), blank.contains("edtGuestAdd1") ? QString("   ") : QString("1 Long Street"));
            // A refused choice may leave its drop-down list open, so all three are closed before
            // the form goes. hidePopup() does nothing for a list that is not showing.
            fx.control<QComboBox>(form, "cboGuestTitle")->hidePopup();
            fx.control<QComboBox>(form, "cboGuestNation")->hidePopup();
            fx.control<QComboBox>(form, "cboGuestType")->hidePopup();
        });
        QVERIFY(!closed);
        QCOMPARE(guests(), 0);
    }

    // ResvFormMode decides what follows a successful save: with "New" the form closes, so that the
    // reservation can go on with this guest; otherwise it stays open and empty.
    void savedNewGuestClearsTheForm_data()
    {
        QTest::addColumn<QString>("resvFormMode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("from the main window: stays for the next guest") << "" << false;
        QTest::newRow("from a new reservation: closes") << "New" << true;
    }
    void savedNewGuestClearsTheForm()
    {
        QFETCH(QString, resvFormMode);
        QFETCH(bool, closes);
        ResvFormMode = resvFormMode;
        TMessageScript script;
        TStatusRecorder status;
        const bool closed = withForm("New", [&](QDialog* form) {
            fx.typeNewGuest();
            fx.control<QCheckBox>(form, "chkGuestAlert")->setChecked(true);
            // Typed with blanks at both ends; the stored reason is compared further down without
            // them, so saving has to trim it.
            QTest::keyClicks(fx.edit(form, "edtAlertReason"), " Pays cash only ");
            click(form, "btnSave");
            // The fields are emptied in both rows, even when the form closes after saving.
            QCOMPARE(fx.edit(form, "edtGuestName")->text(), QString());
            QCOMPARE(fx.edit(form, "edtGuestTitle")->text(), QString());
            if (!closes) // the next guest starts at the first field
                QCOMPARE(form->focusWidget() ? form->focusWidget()->objectName() : QString(), QString("edtGuestName"));
        });
        QCOMPARE(closed, closes);
        QCOMPARE(script.Texts(), QStringList{});
        // The first guest saved after a reset gets number 1, and the save leaves that guest
        // selected for whoever opened the form.
        QCOMPARE(SelectedGuestNo, QString("QN-000001"));
        QCOMPARE(SelectedGuestName, QString("Thabo Mokoena"));
        QCOMPARE(AuditShiftUserId, QString("JM01"));
        // Joining the two columns checks flag and reason with one query; in SQL a NULL in either
        // would make the whole result NULL and fail the comparison.
        QCOMPARE(fx.value("SELECT GuestAlertFlag || '|' || GuestAlertReason FROM qn_GUESTS").toString(), QString("Y|Pays cash only"));
        // The audit row holds the user's name while AuditShiftUserId holds the id: JM01 is stored
        // here as Jane Mokoena.
        QCOMPARE(fx.value("SELECT AudShiftUserName FROM QN_SHIFTAUDIT").toString(), QString("Jane Mokoena"));
    }

    void failedSaveKeepsWhatWasTyped()
    {
        // With the audit table renamed away, the audit part of the save has to fail. The count of
        // 0 guests at the end shows that the guest row does not outlive that failure.
        fx.conn().Execute("ALTER TABLE QN_SHIFTAUDIT RENAME TO QN_SHIFTAUDIT_OFF");
        TMessageScript script;
        const bool closed = withForm("New", [&](QDialog* form) {
            fx.typeNewGuest("Aoife", "Brennan");
            QTest::keyClicks(fx.edit(form, "edtGuestTel"), "021 555 0101");
            click(form, "btnSave");
            QCOMPARE(fx.edit(form, "edtGuestName")->text(), QString("Aoife"));
            QCOMPARE(fx.edit(form, "edtGuestTel")->text(), QString("021 555 0101"));
            QCOMPARE(fx.edit(form, "edtGuestTitle")->text(), QString("Mr"));
        });
        // Renamed back before the first check of the test function itself, since a failing check
        // returns at once and would leave the table under the wrong name for later tests.
        fx.conn().Execute("ALTER TABLE QN_SHIFTAUDIT_OFF RENAME TO QN_SHIFTAUDIT");
        QVERIFY(!closed);
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith("Problem by Guest creation"));
        QCOMPARE(guests(), 0);
    }

    // Not every field counts as unsaved data: a note on a new guest or an alert reason on an
    // existing one lets the form close without a question, whereas a name or town does not. An
    // answer of 0 means no question is expected.
    void closeAsksOnlyAboutComparedChanges_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field"); // typed into before Close; empty: nothing typed
        QTest::addColumn<int>("answer");    // to the unsaved-data question
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("storedCity");
        QTest::newRow("untouched new") << "New" << "" << 0 << false << true << "";
        QTest::newRow("new, only a note") << "New" << "memGuestNotes" << 0 << false << true << "";
        QTest::newRow("new, a name typed, No discards") << "New" << "edtGuestName" << int(mrNo) << true << true << "";
        QTest::newRow("untouched change") << "Change" << "" << 0 << false << true << "Cork";
        QTest::newRow("change, only the alert reason") << "Change" << "edtAlertReason" << 0 << false << true << "Cork";
        // The x is typed behind the loaded town, so "Cork" becomes "Corkx"; Yes must store that,
        // while No and Cancel leave the record alone.
        QTest::newRow("changed city, Yes saves and closes") << "Change" << "edtGuestCity" << int(mrYes) << true << true << "Corkx";
        QTest::newRow("changed city, No discards") << "Change" << "edtGuestCity" << int(mrNo) << true << true << "Cork";
        QTest::newRow("changed city, Cancel stays") << "Change" << "edtGuestCity" << int(mrCancel) << true << false << "Cork";
    }
    void closeAsksOnlyAboutComparedChanges()
    {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(QString, storedCity);
        // The town is stored with blanks around it. The form must not take its own trimming for a
        // change, or the "untouched change" row would be asked about unsaved data.
        fx.addGuest("QN-000003", "Aoife", "Brennan", {}, " Cork ");
        SelectedGuestNo = "QN-000003";
        TMessageScript script;
        if (answer)
            script.Answer(answer);
        const bool wasClosed = withForm(mode, [&](QDialog* form) {
            if (field == "memGuestNotes")
                QTest::keyClicks(fx.control<QPlainTextEdit>(form, "memGuestNotes"), "Late arrival");
            else if (!field.isEmpty())
                QTest::keyClicks(fx.edit(form, qPrintable(field)), "x");
            // Typed in every row, also in those where no question may come, so the user id does
            // not count as a change. The Yes row needs it, because saving checks it.
            QTest::keyClicks(fx.edit(form, "edtGuestUserId"), "JM01");
            click(form, "btnCancel");
            if (!closed)
                QCOMPARE(fx.edit(form, "edtGuestCity")->text(), QString("Corkx"));
        });
        QCOMPARE(script.Texts(), asked ? QStringList{"Your data is not saved. Do you wish to save it?"} : QStringList{});
        QCOMPARE(wasClosed, closed);
        // Trimmed because an unsaved record still holds " Cork ". Rows for a new guest expect the
        // same town, as the guest added above must stay the only one.
        QCOMPARE(fx.value("SELECT GuestCity FROM qn_GUESTS").toString().trimmed(), storedCity.isEmpty() ? "Cork" : storedCity);
        QCOMPARE(guests(), 1);
    }

    void loadShowsTheGuestAndItsAlert()
    {
        fx.addGuest("QN-000004", " Thabo ", "Mokoena", QDateTime(QDate(2025, 2, 3), QTime(0, 0)), "Cape Town");
        // Sets the alert and sex columns directly; the blanks around the reason must be gone both
        // in the edit and in the alert text below.
        fx.exec("UPDATE qn_GUESTS SET GuestAlertFlag = 'Y', GuestAlertReason = ' Pays cash only ', GuestSex = 'M'");
        SelectedGuestNo = "QN-000004";
        TMessageScript script;
        withForm("Change", [&](QDialog* form) {
            QCOMPARE(fx.edit(form, "edtGuestNo")->text(), QString("QN-000004"));
            QCOMPARE(fx.edit(form, "edtGuestName")->text(), QString("Thabo"));
            QCOMPARE(fx.edit(form, "edtGuestTitle")->text(), QString("Mr"));
            QCOMPARE(fx.edit(form, "edtGuestNation")->text(), QString("South African"));
            QCOMPARE(fx.control<QComboBox>(form, "cboSex")->currentText(), QString("M"));
            // The date is shown day first: 3 February 2025 reads 03/02/2025.
            QCOMPARE(fx.control<QLabel>(form, "lblGuestSince")->text(), QString("Quendle since: 03/02/2025"));
            QVERIFY(fx.control<QCheckBox>(form, "chkGuestAlert")->isChecked());
            QCOMPARE(fx.edit(form, "edtAlertReason")->text(), QString("Pays cash only"));
            auto* alert = form->findChild<TAlertWindow*>("alertGuest");
            QVERIFY(alert && alert->isVisible());
            QCOMPARE(alert->Text(), QString("Tolvane Guest Alert  \r   \rREASON:\rPays cash only\r"));
            QCOMPARE(alert->HideDelay(), 4000);
            QVERIFY(alert->HidePending());
            // Hides the alert at once, so that the test need not wait for the delay checked above.
            alert->Expire();
            QVERIFY(!alert->isVisible());
            QVERIFY(!fx.control<QPushButton>(form, "btnCreateGuestAvail")->isEnabled()); // not opened from the main window
            click(form, "btnCancel");
        });
        // Loading trimmed values and showing the alert must not count as edits: Close asked
        // nothing.
        QCOMPARE(script.Texts(), QStringList{});
    }

    void unknownGuestIsReportedAndAGoneTitleAskedFor()
    {
        // The title id matches no title, so the guest loads with its name but an empty title, and
        // Save then asks for one.
        fx.addGuest("QN-000005", "Aoife", "Brennan", {}, "Cork", {}, "{T-GONE}");
        TMessageScript script;
        SelectedGuestNo = "QN-000404";
        // The action is empty because the message already comes from opening the form.
        withForm("Change", [](QDialog*) {});
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, QString("Guest not found"));
        QCOMPARE(script.Shown()[0].Text, MsgGuestNotFound);

        // Forgets the first message, so that the count of 1 below covers the second form alone.
        script.Clear();
        SelectedGuestNo = "QN-000005";
        withForm("Change", [&](QDialog* form) {
            QCOMPARE(fx.edit(form, "edtGuestName")->text(), QString("Aoife"));
            QCOMPARE(fx.edit(form, "edtGuestTitle")->text(), QString());
            QTest::keyClicks(fx.edit(form, "edtGuestUserId"), "JM01");
            click(form, "btnSave");
            fx.control<QComboBox>(form, "cboGuestTitle")->hidePopup();
        });
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, QString("Guest Title Missing"));
    }

    // "Availability" on the form the main window opened: the form closes as Close closes it, asking
    // about what was typed, and the availability screen comes up once it is closed.
    void availabilityClosesTheFormThenShowsTheScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing typed") << "" << int(mrNone) << QStringList{} << true;
        QTest::newRow("typed, not kept") << "Ann" << int(mrNo) << QStringList{MsgDataNotSaved} << true;
        QTest::newRow("typed, cancelled: the form stays") << "Ann" << int(mrCancel) << QStringList{MsgDataNotSaved} << false;
    }
    void availabilityClosesTheFormThenShowsTheScreen()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, asked);
        QFETCH(bool, shown);
        // A plain widget takes the place of the availability screen. It is not passed to anything,
        // so the object name is the only way for the form's code to find it.
        QWidget availability;
        availability.setObjectName("frmAvailability");
        TMessageScript script;
        if (answer != mrNone)
            script.Answer(answer);
        TModalScript modal;
        bool formLeft = false;
        modal.Then([&](QDialog* form) {
            fx.edit(form, "edtGuestName")->setText(typed);
            click(form, "btnCreateGuestAvail");
            formLeft = !form->isVisible();
            form->hide();
        });
        // withForm is not used here: the button is enabled only when the main window opened the
        // form, and this call is that way in.
        NewGuestClick();
        QCOMPARE(script.Texts(), asked);
        QCOMPARE(formLeft, shown);
        // The screen shows exactly when the form has left; after Cancel neither happens.
        QCOMPARE(availability.isVisible(), shown);
    }

    void mainWindowOpensChangesAndRemovesGuests()
    {
        TMessageScript script;
        TModalScript modal;
        modal.Then([](QDialog* form) {
            QCOMPARE(form->windowTitle(), QString("Create Quendle"));
            QCOMPARE(GuestFormMode, QString("New"));
            QVERIFY(TGuestFixture::control<QPushButton>(form, "btnCreateGuestAvail")->isEnabled());
        });
        NewGuestClick();
        QCOMPARE(modal.ShownNames(), QStringList{"frmCreateQuendle"});
        // The mark of the main window as caller must be gone once the form has closed, or a later
        // opener would pass for the main window.
        QCOMPARE(GuestFormCallerMain, QString());

        SelectedGuestNo.clear();
        ChangeGuestDetailsClick();
        RemoveGuestClick();
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(script.Texts(), (QStringList{"No record was selected.", "No guest was selected for deletion."}));
        // Still 1, from the new guest above: changing without a selection gives a message and
        // opens no form.
        QCOMPARE(modal.Shown().size(), 1);

        fx.addGuest("QN-000006", "Thabo", "Mokoena");
        fx.addGuest("QN-000007", "Aoife", "Brennan");
        // A bill alone is enough to block the deletion: it is paid and has no reservation number.
        fx.addBill("BL-000001", "", "QN-000006", "Paid", 1);
        script.Clear();
        SelectedGuestNo = "QN-000006";
        RemoveGuestClick();
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, QString("Cannot delete guest"));
        QVERIFY(script.Shown()[0].Text.startsWith("Guest No.: QN-000006 \r"));

        script.Clear();
        script.Answer(mrNo);
        SelectedGuestNo = "QN-000007";
        RemoveGuestClick();
        QCOMPARE(guests(), 2);
        // The guest is not selected again: after No the selection still stands, so the second
        // click asks about the same guest.
        script.Answer(mrYes);
        RemoveGuestClick();
        QCOMPARE(script.Texts(), (QStringList{MsgConfirmDeleteGuest, MsgConfirmDeleteGuest}));
        QCOMPARE(fx.count("qn_GUESTS WHERE GuestNo = 'QN-000007'"), 0);
    }
};

QTEST_MAIN(TestGuestForm)
#include "tst_guestform.moc"
