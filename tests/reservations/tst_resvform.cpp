// The reservation form through its widgets: new, save, change, close with and without the question,
// closed reservations read-only, and the amounts it shows for tax, deposit, commission and currency.
#include "ResvFixture.h"

#include "AlertWindow.h"
#include "CreateQuendle.h"
#include "DataGrid.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "NewReservation.h"
#include "QuendleQuickSearch.h"
#include "ReservationActions.h"
#include "StatusLine.h"
#include "FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// Drives the reservation editor through its named widgets and then reads the database to see what
// was stored. init() gives a test a fresh fixture and form and points the global frmNewReservation
// at that form. A test queues actions in a TModalScript and calls NewReservationClick() or
// ChangeReservationClick(); the queued lambdas run while the dialogs are shown, and the code after
// the call checks the outcome. TMessageScript collects message texts and supplies answers, so an
// answer must be queued before the click that raises the question. Program globals such as
// ResvFormMode, SelectedResvNo and SelectedTaGuid carry state between the forms and are checked
// along with the widgets.
class TestResvForm : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // Owns the form under test. The global frmNewReservation holds the same address without owning
    // it, so replacing the form means setting the global again.
    std::unique_ptr<TfrmNewReservation> form;
    // Stays empty except in the tests that call openGuestForms(); the same holds for quickSearch.
    std::unique_ptr<TfrmCreateQuendle> guestForm;
    std::unique_ptr<TfrmQuendleQuickSearch> quickSearch;

    // The guest forms the editor opens, and what a guest needs to be found and saved: a title, a
    // nationality and a type; Ann Smith (QN-000001) a guest of today, the guest counter past her.
    void openGuestForms()
    {
        // The ids in braces are the keys the guest update below refers to, so the two places must
        // be changed together. One row per list also makes index 0 a valid pick in the guest form.
        fx.exec("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MS}', 'Ms')");
        fx.exec("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-IE}', 'Irish')");
        fx.exec("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-LEI}', 'Leisure')");
        // GuestSince is bound as today at midnight, so the guest counts as one of today whatever
        // day the test runs.
        fx.exec("UPDATE qn_GUESTS SET GuestTitleID = '{T-MS}', GuestNatID = '{N-IE}', GuestTypeID = '{G-LEI}', GuestSince = :PSince",
                {{"PSince", QDateTime(QDate::currentDate(), QTime(0, 0))}});
        // With SeqLast at 1 the next guest created gets QN-000002, the number
        // newGuestFillsTheEditorsGuest() expects; QN-000001 belongs to Ann Smith.
        fx.exec("UPDATE qn_Sequence SET SeqLast = 1 WHERE SeqNoID = 'QNST'");
        guestForm = std::make_unique<TfrmCreateQuendle>();
        // The program reaches the guest forms through these globals; cleanup() sets them back to
        // null once the forms are gone.
        frmCreateQuendle = guestForm.get();
        quickSearch = std::make_unique<TfrmQuendleQuickSearch>();
        frmQuendleQuickSearch = quickSearch.get();
    }

    // Chooses an entry as a user would. Qt emits activated() for user interaction and not for
    // setCurrentIndex(), so handlers connected to it would not run without the explicit emit.
    static void pick(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // What a clerk types for a new reservation.
    void fillNew()
    {
        // U1 is a user id the save accepts; failedCheckStoresNothingAndKeepsTheEntries()
        // overwrites it with XX to be refused.
        Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
        Control<QLineEdit>(form.get(), "edtGuestNumber")->setText("QN-000001");
        Control<QLineEdit>(form.get(), "edtGuestName")->setText("Ann Smith");
        pick(Control<QComboBox>(form.get(), "cboResType"), 0);
        pick(Control<QComboBox>(form.get(), "cboResSource"), 0);
        // Index 1 is the second season, {ResSeason-2}, which newSaveChangeAndClose() looks for in
        // the stored row. A pick other than 0 shows that the chosen entry is stored and not simply
        // the first.
        pick(Control<QComboBox>(form.get(), "cboResSeason"), 1);
        pick(Control<QComboBox>(form.get(), "cboServType"), 0);
        Control<QLineEdit>(form.get(), "edtComments")->setText("first");
    }
    // Opens a stored reservation for change, runs the action inside the dialog and checks that the
    // editor was the one dialog shown. The action has to be queued and SelectedResvNo set before
    // ChangeReservationClick(), which takes no arguments. A failing QCOMPARE returns from the
    // function it stands in, so one inside the action ends that lambda alone.
    void openChange(const QString& no, const TModalScript::TAction& action)
    {
        TModalScript modal;
        modal.Then(action);
        SelectedResvNo = no;
        ChangeReservationClick();
        QCOMPARE(modal.ShownNames(), QStringList{"frmNewReservation"});
    }

private slots:
    // Qt Test calls this once before the first test, while init() and cleanup() run around each
    // test and each data row.
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The database and the rows behind the editor's lists are put in place before the form is
        // built. Tests add their own rows afterwards, before they open the form.
        fx.setUp();
        fx.storeEditorRows();
        form = std::make_unique<TfrmNewReservation>();
        frmNewReservation = form.get();
    }
    // Runs after failed tests too. The forms are destroyed before the fixture is torn down, so no
    // form outlives the database it works on; resetting a guest form that was not made does
    // nothing.
    void cleanup()
    {
        form.reset();
        guestForm.reset();
        quickSearch.reset();
        frmCreateQuendle = nullptr;
        frmQuendleQuickSearch = nullptr;
        fx.tearDown();
    }

    // Follows one reservation through two saves in a single opening: the first creates it and
    // turns the form to change, the second updates the same row.
    void newSaveChangeAndClose()
    {
        TMessageScript messages;
        TStatusRecorder status;
        TModalScript modal;
        // The lambda is stored here and runs inside NewReservationClick() below. It captures by
        // reference, so messages, status and form must still exist at that point.
        modal.Then([&](QDialog*) {
            QCOMPARE(Control<QComboBox>(form.get(), "cboResStatus")->currentText(), QString("Confirmed"));
            // Rooms cannot be allocated before the reservation has been saved; the same button is
            // checked again after the first save, when it must be enabled.
            QVERIFY(!Control<QPushButton>(form.get(), "btnAllocRoom")->isEnabled());
            fillNew();
            // The pick copies the entry's description into the edit field beside the list. These
            // two checks depend on the activated() signal that pick() emits.
            QCOMPARE(Control<QLineEdit>(form.get(), "edtResType")->text(), QString("ResType 1"));
            QCOMPARE(Control<QLineEdit>(form.get(), "edtServType")->text(), QString("Room"));
            Control<QPushButton>(form.get(), "btnSave")->click();
            // An empty message list means that the save was not refused; it is checked first so
            // that a refusal shows its text in the test output.
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(Control<QLineEdit>(form.get(), "edtResNo")->text(), QString("RV-000001"));
            // Without the switch to Change the second save would create another reservation
            // instead of updating this one.
            QCOMPARE(ResvFormMode, QString("Change"));
            QVERIFY(Control<QPushButton>(form.get(), "btnAllocRoom")->isEnabled());
            QCOMPARE(Control<QLineEdit>(form.get(), "edtGuestName")->text(), QString("Ann Smith"));
            Control<QLineEdit>(form.get(), "edtComments")->setText("second");
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000001 was updated."));
            Control<QPushButton>(form.get(), "btnClose")->click();
            // The comment was saved just before, so the close goes through without a question; the
            // empty message list checked after the dialog confirms it.
            QVERIFY(!form->isVisible());
        });
        NewReservationClick();
        QCOMPARE(messages.Texts(), QStringList());
        // The map's keys are the column names in lower case, whatever case the SQL uses.
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA");
        QCOMPARE(r["resvno"].toString(), QString("RV-000001"));
        QCOMPARE(r["resvcomments"].toString(), QString("second"));
        QCOMPARE(r["resvseasonidfk"].toString(), QString("{ResSeason-2}"));
        // fillNew() enters no tax and no shift clerk, so this value and the next three were
        // supplied by the program and the fixture's rows, not by typing.
        QCOMPARE(r["resvtaxind"].toString(), QString("N"));
        QCOMPARE(r["resvtaxperc"].toDouble(), 15.0);
        QCOMPARE(r["resvtaxkeyidfk"].toString(), QString("VAT"));
        QCOMPARE(r["resvshiftclerkname"].toString(), QString("Thandi"));
        // One audit row for the create and one for the update. The deposit test further down, with
        // one successful save, expects 1.
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 2);
    }

    void failedCheckStoresNothingAndKeepsTheEntries()
    {
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            fillNew();
            // Set after fillNew() so that the user id is the one wrong entry and the refusal can
            // come from nothing else.
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("XX");
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList{"Enter the correct User Id assigned to you.\r\rCheck with your administrator."});
            QCOMPARE(ResvFormMode, QString("New"));
            QCOMPARE(Control<QLineEdit>(form.get(), "edtComments")->text(), QString("first"));
            // Unsaved: the close asks, and No leaves without saving.
            messages.Clear();
            messages.Answer(mrNo);
            Control<QPushButton>(form.get(), "btnClose")->click();
            QCOMPARE(messages.Texts(), QStringList{MsgDataNotSaved});
            QVERIFY(!form->isVisible());
        });
        NewReservationClick();
        // Neither the refused save nor the close answered with No may leave a row.
        QCOMPARE(fx.count("qn_RESERVA"), 0);
    }

    // The deposit as a US desk types it: the amount requested is a number, never below 0, and the
    // due date is the date typed; a refusal keeps the form open and stores nothing.
    void depositRequestedIsRefusedUnlessANumberFromZero_data()
    {
        // The field column selects the branch the test takes; an expected text in says means a
        // refusal, and a valid due date means a stored reservation.
        QTest::addColumn<QString>("field"); // "amount", or "due date": typed after a click on its day
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says"); // empty: saved
        QTest::addColumn<QDate>("due");
        QTest::newRow("negative") << "amount" << "-50.00" << "The value of \"Deposit Requested\" cannot be negative: \"-50.00\"." << QDate();
        QTest::newRow("unreadable") << "amount" << "12..5" << "The value of \"Deposit Requested\" cannot be read: \"12..5\"." << QDate();
        // The two-digit year has to be read as 2027 and not as 1927.
        QTest::newRow("due date, two-digit year") << "due date" << "12/31/27" << "" << QDate(2027, 12, 31);
        // Month first, as the US locale writes it: 1/5/2028 is 5 January, not 1 May. A day-first
        // reading would fail the comparison with QDate(2028, 1, 5).
        QTest::newRow("due date, four-digit year") << "due date" << "1/5/2028" << "" << QDate(2028, 1, 5);
        // April has 30 days, so the date must be refused and not moved to 30 April or 1 May.
        QTest::newRow("due date, 31 Apr") << "due date" << "4/31/27" << "\"4/31/27\" is not a date for Deposit Due." << QDate();
    }
    // Runs both kinds of entry through the same save and then splits on says: an empty text
    // expects a saved form that closes quietly, anything else expects one message, a form still in
    // New mode and no row.
    void depositRequestedIsRefusedUnlessANumberFromZero()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, says);
        QFETCH(QDate, due);
        // Has to come before the form is made, because a widget takes its locale from the default
        // in force when it is constructed. The form made in init() is therefore replaced.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        form = std::make_unique<TfrmNewReservation>(); // made on the US desk
        // The assignment above destroyed the form from init(), so the global must be pointed at
        // the new one before NewReservationClick() uses it.
        frmNewReservation = form.get();
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            fillNew();
            if (field == "amount") {
                Control<QLineEdit>(form.get(), "edtDepositRequested")->setText(typed);
                Control<QPushButton>(form.get(), "btnSave")->click();
            } else {
                auto* date = Control<QDateEdit>(form.get(), "dteDepositDue");
                // The date edit keeps its text in an inner line edit, which is needed here for the
                // font metrics and as the target of the click.
                auto* line = date->findChild<QLineEdit*>();
                // Measures the text up to the first digit of the day. With 7/15/2025 shown, the
                // part before the first slash is 7, and adding /1 gives the width of 7/1, so the
                // click lands within the day section whether the month has one digit or two.
                const int dayAt = line->fontMetrics().horizontalAdvance(line->text().section('/', 0, 0) + "/1");
                QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->contentsMargins().left() + 2 + dayAt, line->height() / 2));
                // Guards the case being tested: the typing must start in the day section. If the
                // click landed elsewhere, the rest would pass or fail for a different reason.
                QCOMPARE(date->currentSection(), QDateTimeEdit::DaySection);
                // The whole date is typed with the cursor in the day section, so the field must
                // take it as a complete date and not as digits for the day.
                QTest::keyClicks(date, typed);
                // A simulated mouse press can move the focus out of the date field, as it does for
                // a clerk; click() would trigger the button without that.
                QTest::mouseClick(Control<QPushButton>(form.get(), "btnSave"), Qt::LeftButton);
            }
            if (says.isEmpty()) {
                QCOMPARE(messages.Texts(), QStringList());
                QCOMPARE(ResvFormMode, QString("Change"));
                Control<QPushButton>(form.get(), "btnClose")->click();
                // Leaves the lambda, not the test; the row count and the stored date are still
                // checked after the dialog.
                return;
            }
            QCOMPARE(messages.Texts().size(), 1);
            // Compares the beginning because the message may go on after the expected text; the
            // full text is printed if the check fails.
            QVERIFY2(messages.Texts()[0].startsWith(says), qPrintable(messages.Texts()[0]));
            QCOMPARE(ResvFormMode, QString("New"));
            QVERIFY(form->isVisible());
            messages.Clear();
            // The refused entries are still unsaved, so closing asks; No lets the form close
            // without storing them.
            messages.Answer(mrNo);
            Control<QPushButton>(form.get(), "btnClose")->click();
        });
        NewReservationClick();
        // A null due date stands for the refused rows, so the one column decides both how many
        // reservations are expected and whether there is a date to compare.
        QCOMPARE(fx.count("qn_RESERVA"), due.isValid() ? 1 : 0);
        if (due.isValid())
            QCOMPARE(fx.row("SELECT ResvDepositDueDate FROM qn_RESERVA")["resvdepositduedate"].toDate(), due);
    }

    // A new reservation's deposit is kept with it as the deposit the lists show: both are stored
    // or neither. The second write refused leaves no reservation, says so, and the form keeps what
    // was typed for the next Save, which stores both.
    void newReservationAndTheDepositItShowsAreStoredTogether()
    {
        // Removes the trigger that refuses the second write. PostgreSQL needs the table name in
        // DROP TRIGGER, the other backend takes the trigger name alone. IF EXISTS lets it run
        // twice: once in the middle of the test and once from the guard.
        const auto allowShadowDeposit = [&] {
            fx.exec(TestBackend::IsPostgres() ? "DROP TRIGGER IF EXISTS qn_refuse ON qn_RESERVA" : "DROP TRIGGER IF EXISTS qn_refuse");
        };
        // Runs however the test function is left, including the early return of a failed QCOMPARE,
        // so the refusal does not reach later tests. The trigger goes first, because PostgreSQL
        // will not drop a function that a trigger still depends on.
        const auto dropFunction = qScopeGuard([&] {
            allowShadowDeposit();
            if (TestBackend::IsPostgres())
                fx.exec("DROP FUNCTION IF EXISTS qn_refuse()");
        });
        if (TestBackend::IsPostgres()) {
            // PostgreSQL triggers call a function, so it has to be created before the trigger that
            // names it.
            fx.exec("CREATE FUNCTION qn_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql");
            // The trigger fires on an update of ResvShadowDeposit and not on an insert. The
            // reservation row itself therefore goes in, and the failure comes at the write that
            // follows it, which is the case to be rolled back.
            fx.exec("CREATE TRIGGER qn_refuse BEFORE UPDATE OF ResvShadowDeposit ON qn_RESERVA FOR EACH ROW EXECUTE FUNCTION qn_refuse()");
        } else {
            fx.exec("CREATE TRIGGER qn_refuse BEFORE UPDATE OF ResvShadowDeposit ON qn_RESERVA "
                    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        }
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            fillNew();
            // Without a deposit there would be no second write to refuse;
            // newReservationWithoutADepositKeepsNoShownDeposit() covers that case.
            Control<TMoneyEdit>(form.get(), "edtDeposit")->SetValue(100);
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts().size(), 1);
            QVERIFY2(messages.Texts()[0].startsWith("Problem by Reservation create. Details: "), qPrintable(messages.Texts()[0]));
            // The reservation, its audit row and the step of the number counter must be undone
            // together. With SeqLast back at 0 the retry gets RV-000001 again and leaves no gap.
            QCOMPARE(fx.count("qn_RESERVA"), 0);
            QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
            QCOMPARE(fx.row("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'RSV'")["seqlast"].toInt(), 0);
            // The form must not look saved either: still New and without a number, or the next
            // Save would try to update a row that does not exist.
            QCOMPARE(ResvFormMode, QString("New"));
            QCOMPARE(Control<QLineEdit>(form.get(), "edtResNo")->text(), QString());
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtDeposit")->Value(), 100.0);
            // Lifts the refusal while the same dialog stays open, so the second click saves
            // exactly what the form kept.
            allowShadowDeposit();
            messages.Clear();
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList());
            QCOMPARE(Control<QLineEdit>(form.get(), "edtResNo")->text(), QString("RV-000001"));
            Control<QPushButton>(form.get(), "btnClose")->click();
        });
        NewReservationClick();
        const QVariantMap r = fx.row("SELECT ResvNo, ResvDeposit, ResvShadowDeposit FROM qn_RESERVA");
        QCOMPARE(r["resvno"].toString(), QString("RV-000001"));
        QCOMPARE(r["resvdeposit"].toDouble(), 100.0);
        QCOMPARE(r["resvshadowdeposit"].toDouble(), 100.0);
        // One audit row for the successful save; the failed one left none.
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 1);
    }

    // Without a deposit the lists' deposit stays empty, as it always was.
    void newReservationWithoutADepositKeepsNoShownDeposit()
    {
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            fillNew();
            // Saved first, so the close that follows asks nothing; the message list is checked
            // after the dialog.
            Control<QPushButton>(form.get(), "btnSave")->click();
            Control<QPushButton>(form.get(), "btnClose")->click();
        });
        NewReservationClick();
        QCOMPARE(messages.Texts(), QStringList());
        // The column must be null and not 0, since a stored 0 would read as a deposit of nothing
        // rather than no deposit.
        QVERIFY(fx.row("SELECT ResvShadowDeposit FROM qn_RESERVA")["resvshadowdeposit"].isNull());
    }

    void changedCommentAsksOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("open");
        // The constants are converted to int because Qt Test requires the streamed type to match
        // the column's type.
        QTest::newRow("no: closes, nothing saved") << int(mrNo) << "kept" << false;
        QTest::newRow("yes: saves and closes") << int(mrYes) << "changed" << false;
    }
    // Opens the same reservation twice: first with changes that do not count as unsaved, then with
    // a changed comment that does.
    void changedCommentAsksOnClose()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, open);
        // The stored comment is the value that must survive the answer No.
        fx.storeReservation("RV-000004", "Confirmed", {{"resvcomments", "kept"}});
        TMessageScript messages;
        openChange("RV-000004", [&](QDialog*) {
            // Fields outside the change check close without a question.
            Control<QLineEdit>(form.get(), "edtGroupName")->setText("Choir");
            Control<QCheckBox>(form.get(), "chkDayUse")->setChecked(true);
            Control<QPushButton>(form.get(), "btnClose")->click();
            QCOMPARE(messages.Texts(), QStringList());
            QVERIFY(!form->isVisible());
        });
        openChange("RV-000004", [&](QDialog*) {
            // The answer Yes saves, and a save checks the user id, so it has to be filled in
            // before closing.
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QLineEdit>(form.get(), "edtComments")->setText("changed");
            // Queued before the click because the question is asked and answered inside it.
            messages.Answer(answer);
            Control<QPushButton>(form.get(), "btnClose")->click();
            QCOMPARE(messages.Texts(), QStringList{MsgDataNotSaved});
            QCOMPARE(form->isVisible(), open);
        });
        // Read after both openings: kept for No, changed for Yes.
        QCOMPARE(fx.row("SELECT ResvComments FROM qn_RESERVA")["resvcomments"].toString(), stored);
    }

    void closedReservationOpensReadOnly_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("locked");
        QTest::newRow("checked-out") << "Checked-Out" << true;
        QTest::newRow("cancelled") << "Cancelled" << true;
        // The counterpart to the closed statuses: it shows that the same widgets are enabled on an
        // open reservation and not merely disabled for another reason.
        QTest::newRow("confirmed") << "Confirmed" << false;
    }
    void closedReservationOpensReadOnly()
    {
        QFETCH(QString, status);
        QFETCH(bool, locked);
        // The cancel reason is stored for all three statuses, so the status is the one difference
        // between the rows.
        fx.storeReservation("RV-000002", status, {{"resvcancelledrea", "ill"}});
        TMessageScript messages;
        openChange("RV-000002", [&](QDialog*) {
            // The list names its element type because the widgets are of different classes and a
            // plain braced list could not deduce a common one.
            for (QWidget* w : std::initializer_list<QWidget*>{Control<QPushButton>(form.get(), "btnSave"), Control<QComboBox>(form.get(), "cboResStatus"), Control<QComboBox>(form.get(), "cboResType"),
                                                              Control<QLineEdit>(form.get(), "edtComments"), Control<QRadioButton>(form.get(), "radAccomComm"), Control<QPushButton>(form.get(), "btnAllocRoom")})
                QCOMPARE(w->isEnabled(), !locked);
            // A closed reservation can still be left, and its payment method button stays usable;
            // locking must not cover these two.
            QVERIFY(Control<QPushButton>(form.get(), "btnClose")->isEnabled());
            QVERIFY(Control<QPushButton>(form.get(), "btnPayMethod")->isEnabled());
            Control<QPushButton>(form.get(), "btnClose")->click();
            QVERIFY(!form->isVisible());
        });
        QCOMPARE(messages.Texts(), QStringList());
    }

    // Cancels an open reservation step by step: the warning at the pick, the refusal without a
    // reason, then the save that frees the room and locks the form in the same opening.
    void cancellingLocksTheForm()
    {
        fx.storeReservation("RV-000003", "Confirmed", {{"resvdatearrive", QDateTime(QDate::currentDate().addDays(5), QTime())}});
        // Gives the reservation an allocated room, so that the test can see when it is released.
        fx.exec("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES ('RV-000003', '12')");
        TMessageScript messages;
        openChange("RV-000003", [&](QDialog*) {
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            // Looked up by text, so the test does not depend on the order of the statuses.
            const int cancelled = Control<QComboBox>(form.get(), "cboResStatus")->findText("Cancelled");
            Control<QComboBox>(form.get(), "cboResStatus")->setCurrentIndex(cancelled);
            emit Control<QComboBox>(form.get(), "cboResStatus")->activated(cancelled);
            // The warning comes at the pick, before anything is saved; the reason field opens at
            // the same moment.
            QCOMPARE(messages.Texts(), QStringList{MsgCancelledWarning});
            QVERIFY(Control<QLineEdit>(form.get(), "edtCancelledReason")->isEnabled());
            messages.Clear();
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList{MsgCancelReasonRequired});
            // A refused cancellation must leave the room allocated. Releasing it before the reason
            // is checked would fail here.
            QCOMPARE(fx.count("QN_ROOMALLOC"), 1);
            messages.Clear();
            Control<QLineEdit>(form.get(), "edtCancelledReason")->setText("ill");
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList());
            // The lock applies as soon as the cancellation is saved, without opening the
            // reservation again.
            QVERIFY(!Control<QPushButton>(form.get(), "btnSave")->isEnabled());
            Control<QPushButton>(form.get(), "btnClose")->click();
            QVERIFY(!form->isVisible());
        });
        // The allocation goes with the successful save, not with the pick of the status.
        QCOMPARE(fx.count("QN_ROOMALLOC"), 0);
        QCOMPARE(fx.row("SELECT ResvStatus FROM qn_RESERVA")["resvstatus"].toString(), QString("Cancelled"));
    }

    void amountsShown_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("forex"); // the rate stored on the reservation
        QTest::addColumn<QString>("currInd");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("grand");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("forexTotal");
        QTest::addColumn<double>("forexTax");
        // Tax on top of the total: 1000 * 15 / 100 = 150, so the grand total is 1000 + 150 = 1150.
        QTest::newRow("exclusive 15 %") << 1000.0 << "N" << 15.0 << 0.0 << "N" << 0.0 << "15 %" << 150.0 << 1150.0 << 1150.0 << 0.0 << 0.0;
        // Tax contained in the total: 1150 * 15 / 115 = 150, and the grand total stays 1150.
        QTest::newRow("inclusive 15 %") << 1150.0 << "Y" << 15.0 << 0.0 << "N" << 0.0 << "15 %" << 150.0 << 1150.0 << 1150.0 << 0.0 << 0.0;
        // Checks the rounding to cents: 100 * 14 / 114 = 12.2807, shown as 12.28.
        QTest::newRow("inclusive 14 %") << 100.0 << "Y" << 14.0 << 0.0 << "N" << 0.0 << "14 %" << 12.28 << 100.0 << 100.0 << 0.0 << 0.0;
        QTest::newRow("exclusive 0 %") << 1000.0 << "N" << 0.0 << 0.0 << "N" << 0.0 << "0 %" << 0.0 << 1000.0 << 1000.0 << 0.0 << 0.0;
        // With a total of 0 the rate label stays empty although 15 is stored, unlike the 0 % row
        // above, which has a total and shows its rate.
        QTest::newRow("no rooms yet") << 0.0 << "N" << 15.0 << 0.0 << "N" << 0.0 << "" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // The deposit lowers the amount due and not the grand total: 1150 - 100 = 1050.
        QTest::newRow("deposit paid") << 1000.0 << "N" << 15.0 << 0.0 << "N" << 100.0 << "15 %" << 150.0 << 1150.0 << 1050.0 << 0.0 << 0.0;
        // The foreign amounts are the local ones times the stored rate: 1150 * 0.5 = 575 and 150 *
        // 0.5 = 75.
        QTest::newRow("foreign currency") << 1150.0 << "Y" << 15.0 << 0.5 << "Y" << 0.0 << "15 %" << 150.0 << 1150.0 << 1150.0 << 575.0 << 75.0;
        // The same rate is stored, but the indicator is N, so the foreign amounts must stay 0.
        QTest::newRow("foreign currency off") << 1150.0 << "Y" << 15.0 << 0.5 << "N" << 0.0 << "15 %" << 150.0 << 1150.0 << 1150.0 << 0.0 << 0.0;
    }
    void amountsShown()
    {
        QFETCH(double, total);
        QFETCH(QString, rule);
        QFETCH(double, rate);
        QFETCH(double, forex);
        QFETCH(QString, currInd);
        QFETCH(double, deposit);
        QFETCH(QString, label);
        QFETCH(double, tax);
        QFETCH(double, grand);
        QFETCH(double, due);
        QFETCH(double, forexTotal);
        QFETCH(double, forexTax);
        fx.storeReservation("RV-000005", "Confirmed",
                         {{"resvtotal", total}, {"resvtaxind", rule}, {"resvtaxperc", rate},
                          {"resvcurrind", currInd}, {"resvcurrencyrate", forex}, {"resvcurrencyidfk", "{FX-1}"}});
        // The currency's present rate differs: the rate stored with the reservation is the one shown.
        fx.exec("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('{FX-1}', 'Euro', 'EUR', 0.6, 'PRE')");
        if (deposit > 0)
            fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayDepInd, PayStatus, PayAmount) "
                    "VALUES ('PAY-000001', 'RV-000005', 'Y', 'Allocated', :PAmount)",
                    {{"PAmount", deposit}});
        TMessageScript messages;
        TStatusRecorder status;
        // Save is not clicked in this test, so the deposit found on the row afterwards was written
        // by showing the reservation.
        openChange("RV-000005", [&](QDialog*) {
            // Compares two conditions, so it fails both when the currency is fetched although it
            // is off and when it is not fetched although it is on.
            QCOMPARE(status.Panel[0] == "Success - currency Euro fetched.", currInd == "Y");
            QCOMPARE(Control<QLabel>(form.get(), "lblTaxPerStr")->text(), label);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtTaxTotal")->Value(), tax);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtGrandTotal")->Value(), grand);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtDeposit")->Value(), deposit);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtAmtDue")->Value(), due);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtForexGrandTot")->Value(), forexTotal);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtForexTaxTot")->Value(), forexTax);
            QCOMPARE(Control<QLabel>(form.get(), "lblForex")->text(), currInd == "Y" ? QString("0.5") : QString("0"));
        });
        // A shown deposit is kept on the row.
        QCOMPARE(fx.row("SELECT ResvShadowDeposit FROM qn_RESERVA")["resvshadowdeposit"].toDouble(), deposit);
        QCOMPARE(messages.Texts(), QStringList());
    }

    // Starts from a reservation with an agent and commission, switches the commission off and
    // checks that the agent's fields are emptied on the form and in the stored row.
    void commissionSwitchedOff()
    {
        fx.storeReservation("RV-000006", "Confirmed",
                         {{"resvcomind", "RC"}, {"resvagentidfk", "{TA-1}"}, {"resvagentref", "REF7"}, {"resvcomperc", 12.5}});
        TMessageScript messages;
        openChange("RV-000006", [&](QDialog*) {
            QVERIFY(Control<QRadioButton>(form.get(), "radAccomComm")->isChecked());
            QCOMPARE(Control<QLineEdit>(form.get(), "edtAgentName")->text(), QString("Sun Tours"));
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtResvCommPerc")->Value(), 12.5);
            QVERIFY(Control<QLineEdit>(form.get(), "edtAgentRef")->isEnabled());
            // Picking the agent again takes its percentage.
            Control<TMoneyEdit>(form.get(), "edtResvCommPerc")->SetValue(3);
            // The field was set to 3 just before, so a 12.5 afterwards can come from the picked
            // agent and not from the value loaded with the reservation.
            pick(Control<QComboBox>(form.get(), "cboAgentName"), 0);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtResvCommPerc")->Value(), 12.5);
            Control<QRadioButton>(form.get(), "radNoComm")->click();
            QCOMPARE(Control<QLineEdit>(form.get(), "edtAgentRef")->text(), QString());
            QCOMPARE(Control<QLineEdit>(form.get(), "edtAgentName")->text(), QString());
            // Compares the text because the field must show its three decimals after being
            // emptied, not a blank.
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtResvCommPerc")->text(), QString("0.000"));
            QVERIFY(!Control<QLineEdit>(form.get(), "edtAgentRef")->isEnabled());
            // Without an agent the bill goes to the guest, so switching the commission off also
            // ticks this box.
            QVERIFY(Control<QCheckBox>(form.get(), "chkResSendBillToGuest")->isChecked());
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QPushButton>(form.get(), "btnSave")->click();
        });
        QCOMPARE(messages.Texts(), QStringList());
        const QVariantMap r = fx.row("SELECT ResvComInd, ResvAgentRef, ResvAgentIdFK, ResvComPerc FROM qn_RESERVA");
        // The stored indicator changes from RC to NO. The agent id and reference may be null or
        // empty, since toString() gives an empty string for both.
        QCOMPARE(r["resvcomind"].toString(), QString("NO"));
        QCOMPARE(r["resvagentref"].toString(), QString());
        QCOMPARE(r["resvagentidfk"].toString(), QString());
        QCOMPARE(r["resvcomperc"].toDouble(), 0.0);
    }

    // A percentage shown with three decimals fits its five characters however it was set: the
    // agent's, the stored one, or the one the clerk types.
    void aCommissionOfTenPercentOrMoreIsSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // Nothing is typed, so the stored 12.5 has to pass through load and save unchanged.
        QTest::newRow("as loaded") << "" << 12.5;
        QTest::newRow("typed whole") << "13" << 13.0;
        QTest::newRow("typed with a decimal") << "10.25" << 10.25;
    }
    void aCommissionOfTenPercentOrMoreIsSaved()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        fx.storeReservation("RV-000007", "Confirmed",
                            {{"resvcomind", "RC"}, {"resvagentidfk", "{TA-1}"}, {"resvagentref", "REF8"}, {"resvcomperc", 12.5}});
        TMessageScript messages;
        TStatusRecorder status;
        openChange("RV-000007", [&](QDialog*) {
            auto* percent = Control<TMoneyEdit>(form.get(), "edtResvCommPerc");
            if (!typed.isEmpty()) {
                percent->setFocus();
                // The typed digits replace the loaded percentage; without the selection they would
                // be inserted into it.
                percent->selectAll();
                QTest::keyClicks(percent, typed);
                emit percent->editingFinished(); // left: shown with its three decimals
            }
            // The three rows show 12.500, 13.000 and 10.250, six characters each. The save must
            // accept this length, which a percentage below ten does not reach.
            QCOMPARE(percent->text().size(), 6);
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(status.Panel[0], QString("Success - Reservation Number RV-000007 was updated."));
        });
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(fx.row("SELECT ResvComPerc FROM qn_RESERVA WHERE ResvNo = 'RV-000007'")["resvcomperc"].toDouble(), stored);
    }

    void guestNameAndAlertOnLoad_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("alert");
        // The alert text is a fixed heading followed by the guest's reason, with carriage returns
        // as line breaks.
        QTest::newRow("guest with an alert") << "Y" << "Tolvane Guest Alert  \r   \rREASON:\rUnpaid bill 2025\r";
        // The reason is stored in both rows, so this one shows that the flag decides and that a
        // leftover reason raises no alert.
        QTest::newRow("reason kept, alert off") << "N" << "";
    }
    void guestNameAndAlertOnLoad()
    {
        QFETCH(QString, flag);
        QFETCH(QString, alert);
        fx.exec("UPDATE qn_GUESTS SET GuestAlertFlag = :PFlag, GuestAlertReason = 'Unpaid bill 2025' WHERE GuestNo = 'QN-000001'",
                {{"PFlag", flag}});
        fx.storeReservation("RV-000007", "Confirmed");
        TMessageScript messages;
        TStatusRecorder status;
        openChange("RV-000007", [&](QDialog*) {
            QCOMPARE(Control<QLineEdit>(form.get(), "edtGuestName")->text(), QString("Ann Smith"));
            QCOMPARE(form->alertGuest->Text(), alert);
            // The alert is visible exactly when it has a text, so an empty box is not shown.
            QCOMPARE(form->alertGuest->isVisible(), !alert.isEmpty());
        });
        QCOMPARE(messages.Texts(), QStringList());
    }

    // New Guest hands the guest just created to the editor; closed without one, the editor keeps
    // the guest it had.
    void newGuestFillsTheEditorsGuest_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("name");
        QTest::newRow("guest created") << true << "QN-000002" << "Bea Jones";
        QTest::newRow("closed without a guest") << false << "QN-000001" << "Ann Smith";
    }
    void newGuestFillsTheEditorsGuest()
    {
        QFETCH(bool, create);
        QFETCH(QString, no);
        QFETCH(QString, name);
        openGuestForms();
        // Values left in the globals by an earlier pick. If the editor took them over whenever the
        // guest form closes, the row without a created guest would show QN-000009.
        SelectedGuestNo = "QN-000009"; // an earlier pick elsewhere
        SelectedGuestName = "Left Over";
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            Control<QLineEdit>(form.get(), "edtGuestNumber")->setText("QN-000001");
            Control<QLineEdit>(form.get(), "edtGuestName")->setText("Ann Smith");
            // This click opens the guest form and returns once that form has closed, so the second
            // queued action runs inside it and the checks below see the result.
            Control<QPushButton>(form.get(), "btnNewGuest")->click();
            QCOMPARE(Control<QLineEdit>(form.get(), "edtGuestNumber")->text(), no);
            QCOMPARE(Control<QLineEdit>(form.get(), "edtGuestName")->text(), name);
            // The caller mark is cleared on return, so a guest form opened later is not taken for
            // one opened from a reservation.
            QCOMPARE(GuestFormCaller, QString());
        });
        modal.Then([&](QDialog* guest) {
            QCOMPARE(guest->windowTitle(), QString("Create Quendle"));
            QCOMPARE(GuestFormMode, QString("New"));
            QCOMPARE(GuestFormCaller, QString("RV"));
            QCOMPARE(Control<QLineEdit>(guest, "edtGuestNo")->text(), QString());
            // Leaves the guest form without saving, which is the case of a clerk who changes his
            // mind.
            if (!create)
                return;
            for (const auto& [field, text] : {std::pair{"edtGuestName", "Bea"}, std::pair{"edtGuestSurname", "Jones"},
                                              std::pair{"edtGuestAdd1", "2 Quay Road"}, std::pair{"edtGuestCity", "Cork"},
                                              std::pair{"edtPostCode", "T12"}, std::pair{"edtGuestUserId", "U1"}})
                Control<QLineEdit>(guest, field)->setText(text);
            // Index 0 is the title, nationality and type that openGuestForms() stored.
            for (const char* list : {"cboGuestTitle", "cboGuestNation", "cboGuestType"})
                pick(Control<QComboBox>(guest, list), 0);
            Control<QPushButton>(guest, "btnSave")->click();
            QVERIFY(!guest->isVisible()); // a new reservation's guest closes the form on save
        });
        NewReservationClick();
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmCreateQuendle"}));
        QCOMPARE(messages.Texts(), QStringList());
        // The text handed to count() may carry a WHERE clause after the table name.
        QCOMPARE(fx.count("qn_GUESTS WHERE GuestNo = 'QN-000002'"), create ? 1 : 0);
    }

    // Old Guest leaves the guest form to change, not create: the search's View Guest shows the
    // picked guest, whatever an earlier New Guest left.
    void oldGuestThenViewShowsThePickedGuest()
    {
        openGuestForms();
        // As an earlier New Guest would leave it; Old Guest must overwrite it, or View Guest would
        // open an empty form.
        GuestFormMode = "New";
        TMessageScript messages;
        TModalScript modal;
        // Three dialogs are nested here: the editor opens the search, and the search opens the
        // guest form. The actions are queued in that order, and the inner ones run before the
        // outer clicks return.
        modal.Then([&](QDialog*) { Control<QPushButton>(form.get(), "btnOldGuest")->click(); });
        modal.Then([&](QDialog* search) {
            auto* grid = Control<TDataGrid>(search, "grdQuickSearch");
            // The right click has to hit a real cell, so its position is taken from the cell's
            // rectangle. It selects the row and sets SelectedGuestNo before the menu's handler is
            // called.
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(0, 3)).center());
            QCOMPARE(SelectedGuestNo, QString("QN-000001"));
            // Calls the handler of the menu entry directly instead of clicking in a popup menu.
            quickSearch->popViewClick();
        });
        modal.Then([&](QDialog* guest) {
            QCOMPARE(guest->windowTitle(), QString("View Quendle"));
            QCOMPARE(GuestFormMode, QString("Change"));
            QCOMPARE(Control<QLineEdit>(guest, "edtGuestNo")->text(), QString("QN-000001"));
            QCOMPARE(Control<QLineEdit>(guest, "edtGuestSurname")->text(), QString("Smith"));
            QCOMPARE(Control<QLineEdit>(guest, "edtGuestTitle")->text(), QString("Ms"));
        });
        NewReservationClick();
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmQuendleQuickSearch", "frmCreateQuendle"}));
        QCOMPARE(messages.Texts(), QStringList());
    }

    // A type, source or season another desk added after this desk last read the lists is found
    // at save.
    void listEntryAddedElsewhereIsFoundAtSave()
    {
        fx.storeReservation("RV-000005", "Confirmed");
        for (TCustomADODataSet* list : {&fx.mod->ADOResTypeDataSet, &fx.mod->ADODataSetResSource, &fx.mod->ADOResSeasonDataSet})
            list->Open(); // read before the other desk's rows came
        // Written with plain SQL past the open data sets, which is how rows from another desk
        // arrive: the lists read above do not contain them.
        fx.exec("INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{ResType-3}', 'Group')");
        fx.exec("INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('{ResSource-3}', 'Walk-in desk')");
        fx.exec("INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('{ResSeason-3}', 'Festival')");
        TMessageScript messages;
        openChange("RV-000005", [&](QDialog*) {
            for (const auto& [list, text] : {std::pair{"cboResType", "Group"}, std::pair{"cboResSource", "Walk-in desk"},
                                             std::pair{"cboResSeason", "Festival"}}) {
                auto* box = Control<QComboBox>(form.get(), list);
                // findText() gives -1 for a missing entry, so the form's own lists must already
                // show the new rows; what is left to prove is that the save finds their ids.
                pick(box, box->findText(text));
            }
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QPushButton>(form.get(), "btnSave")->click();
            Control<QPushButton>(form.get(), "btnClose")->click();
        });
        // Covers both clicks: the save was not refused for an unknown entry, and the close after
        // it asked nothing.
        QCOMPARE(messages.Texts(), QStringList());
        const QVariantMap r = fx.row("SELECT ResvTypeIDFK, ResvSourceIdFK, ResvSeasonIdFK FROM qn_RESERVA");
        QCOMPARE(r["resvtypeidfk"].toString(), QString("{ResType-3}"));
        QCOMPARE(r["resvsourceidfk"].toString(), QString("{ResSource-3}"));
        QCOMPARE(r["resvseasonidfk"].toString(), QString("{ResSeason-3}"));
    }

    // The service list shows its group code before the description, the agent list the agent's id
    // after the name; a pick copies the description or name alone.
    void serviceAndAgentListsShowTwoColumns()
    {
        TModalScript modal;
        modal.Then([&](QDialog*) {
            // One loop serves both lists. The tuple holds the list's name, its two column texts
            // and the edit field that receives the copied text.
            for (const auto& [name, first, second, copied] :
                 {std::tuple{"cboServType", "ACC", "Room", "edtServType"}, std::tuple{"cboAgentName", "Sun Tours", "SUN", "edtAgentName"}}) {
                auto* list = Control<QComboBox>(form.get(), name);
                QCOMPARE(list->model()->columnCount(), 2);
                QCOMPARE(list->model()->index(0, 0).data().toString(), QString(first));
                QCOMPARE(list->model()->index(0, 1).data().toString(), QString(second));
                // The agent belongs to a commission, so commission is switched on before an agent
                // is picked.
                if (QString(name) == "cboAgentName")
                    Control<QRadioButton>(form.get(), "radAccomComm")->click();
                pick(list, 0);
                // The text to copy sits in different columns: the second for services (Room, not
                // ACC) and the first for agents (Sun Tours, not SUN).
                QCOMPARE(Control<QLineEdit>(form.get(), copied)->text(), QString(name) == "cboServType" ? QString(second) : QString(first));
            }
            // The id is carried as the entry's data and is not among the two columns shown.
            QCOMPARE(Control<QComboBox>(form.get(), "cboServType")->currentData().toString(), QString("{SERV-1}"));
            QCOMPARE(SelectedTaGuid, QString("{TA-1}"));
        });
        NewReservationClick();
    }

    void eraseEmptiesTheQuoteNumberKeptAtSave()
    {
        fx.storeReservation("RV-000005", "Confirmed", {{"resvquoteidfk", "QT-000003"}});
        TMessageScript messages;
        openChange("RV-000005", [&](QDialog*) {
            auto* quote = Control<QLineEdit>(form.get(), "edtQuoteId");
            QCOMPARE(quote->text(), QString("QT-000003"));
            Control<QPushButton>(form.get(), "btnResvEraseQuoteNo")->click();
            // Erasing empties the field at once, but the stored number goes with the save, which
            // is why the row is read after the dialog.
            QCOMPARE(quote->text(), QString());
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QPushButton>(form.get(), "btnSave")->click();
        });
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(fx.row("SELECT ResvQuoteIdFK FROM qn_RESERVA")["resvquoteidfk"].toString(), QString());
    }

    // A picked online booking another reservation holds: the save rolls back and says why in an
    // error box, and the editor shows the booking as stored again.
    void heldOnlineBookingIsToldAndTheStoredOneShownAgain_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown"); // what the reference field shows afterwards
        // A change falls back to the 815 the reservation holds; a new reservation has no stored
        // booking, so the field ends up empty.
        QTest::newRow("a change") << "Change" << "815";
        QTest::newRow("a new reservation") << "New" << "";
    }
    void heldOnlineBookingIsToldAndTheStoredOneShownAgain()
    {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        // RV-000005 is the reservation to be changed and holds 815; RV-000006 holds 4711, the
        // booking picked in both rows.
        fx.storeReservation("RV-000005", "Confirmed", {{"resvnightsbridgerefno", 815}, {"resvonlineind", "Y"}});
        fx.storeReservation("RV-000006", "Confirmed", {{"resvnightsbridgerefno", 4711}, {"resvonlineind", "Y"}});
        TMessageScript messages;
        // Counted before the form opens, so the comparison at the end shows that a refused new
        // reservation left no row.
        const int reservations = fx.count("qn_RESERVA");
        // Shared by both modes. A new reservation first needs its required entries, so that the
        // held booking is the one reason for the refusal.
        const auto pickAndSave = [&](QDialog*) {
            if (mode == "New")
                fillNew();
            Control<QLineEdit>(form.get(), "edtResvUserId")->setText("U1");
            Control<QLineEdit>(form.get(), "edtProviderRef")->setText("4711"); // as the online viewer hands it over
            Control<QPushButton>(form.get(), "btnSave")->click();
            QCOMPARE(messages.Texts(), QStringList{"The online booking 4711 is held by another reservation already."});
            QCOMPARE(messages.Shown().first().DlgType, mtError);
            QCOMPARE(Control<QLineEdit>(form.get(), "edtProviderRef")->text(), shown);
            messages.Answer(mrNo); // closed without saving what is left
        };
        if (mode == "Change") {
            openChange("RV-000005", pickAndSave);
        } else {
            TModalScript modal;
            modal.Then(pickAndSave);
            NewReservationClick();
        }
        QCOMPARE(fx.count("qn_RESERVA"), reservations);
        // The booking stays with its one holder, and the changed reservation keeps 815; a save
        // that stopped halfway would show up in one of these counts.
        QCOMPARE(fx.count("qn_RESERVA WHERE ResvNightsBridgeRefNo = 4711"), 1);
        QCOMPARE(fx.count("qn_RESERVA WHERE ResvNightsBridgeRefNo = 815"), 1);
    }

    // View Agent opens the agent form on the picked agent, to change; without one it says so.
    void viewAgentOpensThePickedAgent_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::newRow("agent picked") << "{TA-1}";
        QTest::newRow("none picked") << "";
    }
    void viewAgentOpensThePickedAgent()
    {
        QFETCH(QString, agent);
        QDialog agentForm; // the agent form as the program registers it
        agentForm.setObjectName("frmAgentDetails");
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog*) {
            Control<QRadioButton>(form.get(), "radAccomComm")->click();
            if (!agent.isEmpty())
                pick(Control<QComboBox>(form.get(), "cboAgentName"), 0);
            Control<QPushButton>(form.get(), "btnViewAgent")->click();
            // Reached after the agent form has closed, or at once when the view was refused; in
            // both cases no mode may be left behind.
            QCOMPARE(TravAgentMode, QString());
        });
        // Queued for both rows, but without an agent no second dialog opens and the action does
        // not run; ShownNames() then lists the editor alone.
        modal.Then([&](QDialog*) {
            QCOMPARE(TravAgentMode, QString("UPDATE"));
            QCOMPARE(SelectedTaGuid, agent);
        });
        NewReservationClick();
        if (agent.isEmpty()) {
            QCOMPARE(modal.ShownNames(), QStringList{"frmNewReservation"});
            QCOMPARE(messages.Texts(), QStringList{"The agents details cannot be viewed because,\rit has not been selected.\r\r"
                                                   "Select an agent and retry."});
        } else {
            QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmAgentDetails"}));
            QCOMPARE(messages.Texts(), QStringList());
        }
    }

    // A reservation stored without a tax rate shows none, not the rate of the one loaded before.
    void emptyStoredRateShowsNoRate()
    {
        fx.storeReservation("RV-000004", "Confirmed", {{"resvtotal", 1000.0}, {"resvtaxind", "N"}, {"resvtaxperc", 15.0}});
        // The same total and rule as above with the rate left out, so the missing rate is the one
        // difference between the two reservations.
        fx.storeReservation("RV-000005", "Confirmed", {{"resvtotal", 1000.0}, {"resvtaxind", "N"}});
        TMessageScript messages;
        // Both openings use the same form object, which is what could let the 15 % linger; the
        // first one proves that the rate was really shown.
        openChange("RV-000004", [&](QDialog*) {
            QCOMPARE(Control<QLabel>(form.get(), "lblTaxPerStr")->text(), QString("15 %"));
        });
        openChange("RV-000005", [&](QDialog*) {
            QCOMPARE(Control<QLabel>(form.get(), "lblTaxPerStr")->text(), QString());
            // Without a rate there is no tax, and the grand total equals the stored total of 1000.
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtTaxTotal")->Value(), 0.0);
            QCOMPARE(Control<TMoneyEdit>(form.get(), "edtGrandTotal")->Value(), 1000.0);
        });
        QCOMPARE(messages.Texts(), QStringList());
    }
};

QTEST_MAIN(TestResvForm)
#include "tst_resvform.moc"
