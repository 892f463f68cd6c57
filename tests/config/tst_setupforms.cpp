// The list forms end to end through their widgets: New, Change and Delete with the dialogs shown
// through the modal script and every message through the message script.
#include "ConfigFixture.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PasswordHash.h"
#include "TestPasswords.h"
#include "StatusLine.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

// Drives the list forms the way a user does, by clicking buttons, grid cells and pop-up items, and
// checks the grid, the status line and the messages after each action. One long test runs the same
// story for every code list that has a form, taking names, captions and expected texts from its
// TCodeListCase; the shorter ones cover what is special to one form. A dialog's steps and a
// message's answer have to be queued before the click that needs them. The forms are reached
// through global pointers, while the database is set up anew for each test and data row.
class TestSetupForms : public QObject {
    Q_OBJECT
    TConfigFixture fx;

    // The list's texts, top to bottom, from the field the list shows them in.
    static QStringList gridTexts(TDataGrid* grid, const QString& field)
    {
        QStringList out;
        // Grid rows count from 1, so the last row is RowCount() itself.
        for (int r = 1; r <= grid->RowCount(); ++r)
            out << CellTextOf(grid, field, r);
        return out;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // Makes a data row for each case with a form and passes on just its name, which the test uses
    // to look the case up again. Cases without a form are skipped.
    void newChangeAndDelete_data()
    {
        QTest::addColumn<QString>("list");
        for (const auto& c : CodeListCases())
            if (c.Form)
                QTest::newRow(qPrintable(c.Name)) << c.Name;
    }
    // The blocks build on each other and cannot be reordered. The grid goes from empty to Agent
    // and Walk in, then to Agency and Walk in, and ends with Agency alone.
    void newChangeAndDelete()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        TReferenceListForm* form = c.Form();
        TMessageScript messages;
        TStatusRecorder status;
        form->show();
        // Set after show(), since a form may return to its first tab when it is shown, as the
        // reservation form does.
        form->findChild<QTabWidget*>()->setCurrentIndex(c.Tab);
        auto* grid = form->findChild<TDataGrid*>(c.Grid);
        QVERIFY(grid);
        QCOMPARE(grid->RowCount(), 0);
        TCodeListDialog* dialog = c.Dialog();

        // New: two entries in one showing, then Cancel.
        {
            TModalScript modal;
            QString caption;
            // Save in the New dialog stores the entry, empties the field and stays open for
            // another one; Cancel then ends the showing without undoing the two entries.
            modal.Then([&](QDialog* d) {
                caption = d->windowTitle();
                auto* edit = c.Dialog()->Edit();
                edit->setText("Walk in");
                Button(d, "btnSave")->click();
                QVERIFY(d->isVisible());
                QCOMPARE(edit->text(), QString());
                edit->setText("Agent ");
                Button(d, "btnSave")->click();
                Button(d, "btnCancel")->click();
            });
            Button(form, c.BtnNew)->click();
            QCOMPARE(modal.Shown().size(), 1);
            QCOMPARE(modal.Shown()[0].data(), static_cast<QDialog*>(dialog));
            QCOMPARE(caption, c.NewCaption);
        }
        // "Walk in" was entered first and "Agent " second, so the list does not follow the order
        // of entry, and the trailing blank is gone.
        QCOMPARE(gridTexts(grid, c.Text), QStringList({"Agent", "Walk in"}));
        QCOMPARE(status.Simple, QString("Success")); // the list clears it before the dialog, the insert reports
        QVERIFY(messages.Shown().isEmpty());

        // Change: the clicked row fills the dialog.
        {
            TModalScript modal;
            QString caption, shownText;
            // Unlike New, Save closes the dialog here, so no Cancel is needed.
            modal.Then([&](QDialog* d) {
                caption = d->windowTitle();
                shownText = c.Dialog()->Edit()->text();
                c.Dialog()->Edit()->setText("Agency");
                Button(d, "btnSave")->click();
                QVERIFY(!d->isVisible());
            });
            // The row is looked up by its text, so the click does not depend on where the list
            // places it.
            ClickCell(grid, 1, GridRowOf(grid, c.Text, "Agent"));
            QCOMPARE(grid->SelectedRow(), GridRowOf(grid, c.Text, "Agent"));
            Button(form, c.BtnChange)->click();
            QCOMPARE(modal.Shown().size(), 1);
            QCOMPARE(caption, c.ChangeCaption);
            QCOMPARE(shownText, QString("Agent"));
        }
        QCOMPARE(gridTexts(grid, c.Text), QStringList({"Agency", "Walk in"}));
        // The payment method list reports a change in the first panel of the status line, the
        // other lists in its simple text.
        QCOMPARE(c.Name == "payment method" ? status.Panel[0] : status.Simple, "Success - 1" + c.UpdatedEnding);
        // With the selection gone, each following Change or Delete needs a click on a row first.
        QVERIFY(c.SelDesc->isEmpty()); // the selection is cleared after each action
        QCOMPARE(dialog->Edit()->text(), QString());
        QCOMPARE(grid->SelectedRow(), -1);

        // A double click opens the change dialog for that row; Cancel writes nothing.
        {
            TModalScript modal;
            QString shownText;
            modal.Then([&](QDialog* d) {
                shownText = c.Dialog()->Edit()->text();
                Button(d, "btnCancel")->click();
            });
            // The last argument makes it a double click; no button is pressed, so the grid itself
            // has to open the dialog.
            ClickCell(grid, 1, GridRowOf(grid, c.Text, "Walk in"), true);
            QCOMPARE(modal.Shown().size(), 1);
            QCOMPARE(shownText, QString("Walk in"));
        }
        QCOMPARE(gridTexts(grid, c.Text), QStringList({"Agency", "Walk in"}));

        // Delete: confirmed with Yes.
        messages.Answer(mrYes);
        // The answer is queued before the button is clicked, because the question is asked and
        // answered inside click().
        ClickCell(grid, 1, GridRowOf(grid, c.Text, "Walk in"));
        Button(form, c.BtnDelete)->click();
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown()[0].Text, c.ConfirmPrefix + "Walk in?");
        QCOMPARE(messages.Shown()[0].Buttons, int(mbYes | mbNo));
        QCOMPARE(gridTexts(grid, c.Text), QStringList({"Agency"}));
        // The text is put together from the number of rows, the label of the case and the name of
        // the deleted entry.
        QCOMPARE(status.Simple, "Success - 1" + c.DeleteLabel + "Walk in deleted");

        // Answered No, nothing is deleted.
        messages.Clear();
        messages.Answer(mrNo);
        // Agency is the one entry left, so row 1 needs no lookup.
        ClickCell(grid, 1, 1);
        Button(form, c.BtnDelete)->click();
        QCOMPARE(gridTexts(grid, c.Text), QStringList({"Agency"}));

        // The pop-up menu runs the same New.
        TModalScript modal;
        // The menu is searched in the form by name, so the name must not be empty: without one
        // findChild() would take any menu it finds.
        QMenu* popup = form->findChild<QMenu*>(grid->PopupMenu()->objectName());
        QVERIFY(popup && !popup->objectName().isEmpty());
        QCOMPARE(popup->actions().size(), 3);
        QCOMPARE(popup->actions()[0]->text(), QString("&New"));
        // No step is queued; that the dialog was shown once is all this part checks.
        popup->actions()[0]->trigger();
        QCOMPARE(modal.Shown().size(), 1);
    }

    // The row is written with SQL before the form is shown. Its account number has a blank on both
    // sides, ' 8400 ', and the dialog's field must hold "8400". One click fills the selected
    // description and both fields, although no dialog is opened.
    void paymentMethodRowFillsBothFields()
    {
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc, PayMethodAccNo) VALUES ('{C1}', 'Cash', ' 8400 ')");
        TModalScript modal;
        frmSetupPayment->show();
        auto* grid = frmSetupPayment->findChild<TDataGrid*>("grdPayMethod");
        QCOMPARE(grid->HeaderText(1), QString("Payment Method"));
        QCOMPARE(grid->HeaderText(2), QString("Account #"));
        ClickCell(grid, 2, 1); // any cell of the row
        QCOMPARE(PayMethodSelDesc, QString("Cash"));
        QCOMPARE(frmSetupPaymentMethod->edtPayM->text(), QString("Cash"));
        QCOMPARE(frmSetupPaymentMethod->edtPayAccNo->text(), QString("8400"));
    }

    void listsShowTheirCaptionsAndHeaders_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("reservation") << "reservation source" << "Setup Reservation"
                                     << QStringList({"Reservation Source", "ReservationType", "Reservation Season"});
        QTest::newRow("guest properties") << "guest type" << "Setup Quendles"
                                          << QStringList({"Guest Type", "Guest Salutation", "Guest Nationality"});
        QTest::newRow("payments") << "payment method" << "Setup Payments" << QStringList({"Payment Method", "Card Type"});
    }
    // The list's name serves to find the form; the tab titles are compared in order and in full,
    // so an added tab fails as well.
    void listsShowTheirCaptionsAndHeaders()
    {
        QFETCH(QString, list);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        TReferenceListForm* form = CodeListCase(list).Form();
        QCOMPARE(form->windowTitle(), caption);
        auto* pages = form->findChild<QTabWidget*>();
        QStringList titles;
        for (int i = 0; i < pages->count(); ++i)
            titles << pages->tabText(i);
        QCOMPARE(titles, tabs);
        QCOMPARE(Button(form, "btnClose")->text(), QString("&Close"));
        form->show();
        Button(form, "btnClose")->click();
        QVERIFY(!form->isVisible());
    }

    void setupPaymentsIsShownModally()
    {
        TModalScript modal;
        bool bound = false;
        modal.Then([&](QDialog* d) {
            // Read while the form is up, and compared by address: the grid must use the module's
            // own data source. The flag starts as false, so a step that did not run fails the
            // test.
            bound = d->findChild<TDataGrid*>("grdCardType")->DataSource() == &fx.mod->CreditCardDataSource;
            Button(d, "btnClose")->click();
        });
        ShowModal(frmSetupPayment);
        QCOMPARE(modal.ShownNames(), QStringList{"frmSetupPayment"});
        QVERIFY(bound);
        // Closing the form must leave the data set open.
        QVERIFY(fx.mod->ADOCreditCardDataSet.Active());
    }

    void reservationListClearsTheStatusOnATabChange()
    {
        TStatusRecorder status;
        frmSetupReservation->show();
        auto* pages = frmSetupReservation->findChild<QTabWidget*>("pgSetUpReservation");
        // Moves away before the status is set, so that the step to tab 1 is the one page change
        // that can clear it.
        pages->setCurrentIndex(2);
        ShowStatusSimple("Success");
        pages->setCurrentIndex(1);
        QCOMPARE(status.Simple, QString());
        // Shown again, it starts on its first tab; that is no page change of the user's.
        frmSetupReservation->hide();
        ShowStatusSimple("Success - 1 record updated");
        // The form was left on tab 1, so going back to tab 0 changes the index for real, yet the
        // text set just before has to survive.
        frmSetupReservation->show();
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(status.Simple, QString("Success - 1 record updated"));
    }

    void listFormsFollowTheirPolicy_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("desk user") << false;
        QTest::newRow("administrator") << true;
    }
    // Login, account and rule are the same in both data rows; membership of Administrators is the
    // one difference. No group is given KeepSources, so the rule disables btnResSourceAdd for the
    // desk user and leaves it enabled for the administrator.
    void listFormsFollowTheirPolicy()
    {
        QFETCH(bool, administrator);
        TADOQuery q(&fx.conn());
        q.SetSQL("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, Enabled) VALUES (:PLogin, :PLogin, :PHash, 1)");
        q.Parameters.ParamByName("PLogin").Value = "desk";
        q.Parameters.ParamByName("PHash").Value = FixturePasswordHash("desk-Pass-1");
        q.ExecSQL();
        if (administrator)
            fx.conn().Execute("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES ('Administrators', 'desk')");
        fx.conn().Execute("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) "
                          "VALUES ('frmSetupReservation', 'KeepSources', 'Disable', 'btnResSourceAdd')");
        // Logs in after the inserts and before show(), so the rows are in place when the form
        // applies its policy.
        QCOMPARE(int(fx.mod->uilSecurityManager.Login("desk", "desk-Pass-1")), int(TLoginResult::Success));
        frmSetupReservation->show();
        QCOMPARE(frmSetupReservation->findChild<QPushButton*>("btnResSourceAdd")->isEnabled(), administrator);
        // The rule does not name this button, so it stays enabled for both users.
        QVERIFY(frmSetupReservation->findChild<QPushButton*>("btnResTypeAdd")->isEnabled());
        fx.mod->uilSecurityManager.Logout();
    }

    // Without its database the form's permissions cannot be read: it does not open unrestricted.
    void listWithoutItsDatabaseDoesNotOpen()
    {
        // The connection is closed before its string is changed. The new path lies in a folder
        // that does not exist: SQLite may create a missing file, but not a missing folder, so
        // opening is bound to fail.
        fx.conn().Close();
        fx.conn().ConnectionString = "Provider=SQLite;Data Source=" + fx.db->TempPath() + "/missing/none.db";
        TMessageScript messages;
        frmSetupReservation->show();
        QCOMPARE(messages.Shown().size(), 1);
        // Compares the beginning alone, since the reason that follows it comes from the failure
        // itself.
        QVERIFY2(messages.Shown()[0].Text.startsWith("The permissions of this form cannot be read: "),
                 qPrintable(messages.Shown()[0].Text));
        QVERIFY(!frmSetupReservation->isVisible());
        TModalScript modal;
        // The modal way is refused too: no dialog appears, the result is that of a cancelled one,
        // and a second message joins the first, which makes two in total.
        QCOMPARE(ShowModal(frmSetupReservation), int(mrCancel));
        QVERIFY(modal.Shown().isEmpty());
        QCOMPARE(messages.Shown().size(), 2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSetupForms)
#include "tst_setupforms.moc"
