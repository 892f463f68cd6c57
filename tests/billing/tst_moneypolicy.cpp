// The invoice, the split invoice and the sundry invoice under a policy that closes their buttons to
// the desk clerk: no way to a closed button (the button, its Alt letter, its pop-up item, the
// freePOS grid's double click that leads to Manual) shows anything or writes anything, while an
// administrator keeps every way. One program start-up serves all.
#include "CreateBill.h"
#include "FormControls.h"
#include "DataGrid.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProgramPath.h"
#include "QuendlesDataMod.h"
#include "SplitBill.h"
#include "SundryBill.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Read once at start-up, so the arrival, departure and bill dates staged below stay consistent
// with one another even if midnight passes during the run.
const QDate kToday = QDate::currentDate();

// One way to a closed button, tried on the form as shown.
struct TWay {
    // Goes into the failure text of tryWays, where it is what tells one way from another.
    QString Name;
    // Runs later, from tryWays, after the form has been shown. The lambdas capture raw pointers to
    // controls, so the forms must outlive the list; between ways they are hidden, not deleted.
    std::function<void()> Go;
};

// Brings the tab page that holds w to the front, so that its letter reaches it.
void bringForward(QWidget* w)
{
    // QTabWidget keeps its pages in an internal QStackedWidget, so a page is recognised by a
    // stacked widget as parent and a tab widget as grandparent. The walk goes on up to the window,
    // which also brings forward the outer page when tab widgets are nested. A widget outside any
    // tab is left as it is.
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
                pages->setCurrentWidget(w);
}

// Takes the Alt letter's shortcut event a button gets and clicks it at once: the button itself
// would show the press for a moment first and click from the event loop.
class TLetterCatch : public QObject {
public:
    // Filters the button's events for as long as the catcher lives, so the button must outlive it:
    // the destructor still reaches for it.
    explicit TLetterCatch(QAbstractButton* b) : b_(b) { b->installEventFilter(this); }
    ~TLetterCatch() override { b_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Everything but the shortcut goes on to the button as usual.
        if (e->type() != QEvent::Shortcut)
            return false;
        // click() does nothing on a disabled button, so a closed button stays closed here too.
        // Returning true afterwards keeps the shortcut from the button, which would otherwise act
        // on the same press again.
        b_->click();
        return true;
    }

private:
    QAbstractButton* b_;
};

// The button's Alt letter, pressed in its window.
void pressLetter(QAbstractButton* b)
{
    // A text such as "&Print" gives Alt+P, and a text without an ampersand gives an empty
    // sequence. The check below then records a failure and leaves this helper, though not the test
    // function that called it.
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    QVERIFY2(!letter.isEmpty(), qPrintable(b->objectName()));
    bringForward(b);
    // Qt matches a button's shortcut only while its window is the active one, so the window is
    // activated before the key is sent.
    QApplication::setActiveWindow(b->window());
    // Must exist before the key press, since the press delivers the shortcut event while
    // keySequence runs.
    TLetterCatch caught(b);
    QTest::keySequence(b->window(), letter);
}

// Rows count from 1 here, as in the grid's own handlers, while the model counts from 0: row 1
// becomes model row 0. The click lands in the middle of model column 1.
void doubleClickRow(TDataGrid* grid, int row)
{
    // The page has to be in front before the cell is located, so that the grid is visible and can
    // take the mouse. visualRect gives viewport coordinates, which is why the event goes to the
    // viewport and not to the grid.
    bringForward(grid);
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, 1)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The ways to each button of a bill form: its click, its letter, what else reaches it.
QList<TWay> buttonWays(const QList<QPushButton*>& buttons)
{
    QList<TWay> ways;
    for (QPushButton* b : buttons) {
        ways.append({b->objectName() + " clicked", [b] { b->click(); }});
        // A button without an Alt letter gets the click alone, because pressLetter counts a
        // missing letter as a failure.
        if (!QKeySequence::mnemonic(b->text()).isEmpty())
            ways.append({b->objectName() + " by its letter", [b] { pressLetter(b); }});
    }
    return ways;
}

// The freePOS page's ways: Auto Post and Manual by click and letter, and the double click that
// picks a row for Manual, followed by Manual's letter. Its controls' names end in suffix.
QList<TWay> posWays(QWidget* form, const QString& suffix)
{
    // With the suffix "Split" this finds btnBillCorrectFreePosSplit; with an empty suffix it finds
    // the invoice's own btnBillCorrectFreePos.
    auto* manual = Control<QPushButton>(form, qPrintable("btnBillCorrectFreePos" + suffix));
    QList<TWay> ways = buttonWays({Control<QPushButton>(form, qPrintable("btnBookBillFreePos" + suffix)), manual});
    auto* grid = Control<TDataGrid>(form, qPrintable("grdFreePosBill" + suffix));
    ways.append({"double click, then Manual", [grid, manual] {
                     // Both steps form one way, so tryWays compares the data before the double
                     // click with the data after the letter. Anything either step shows or writes
                     // counts.
                     doubleClickRow(grid, 1);
                     pressLetter(manual);
                 }});
    return ways;
}

// Finds a form by its object name. The same string serves as the data column "form", as FormName
// in the permissions table and as this key, so the three must stay spelled alike. Gives nullptr
// when no top-level widget has the name.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QStringList names(const QList<QPushButton*>& buttons)
{
    QStringList out;
    for (QPushButton* b : buttons)
        out << b->objectName();
    return out;
}

} // namespace

// Each data row pairs one form with one login. The test function closes that form's buttons with
// restrict, builds the list of ways, logs in, and hands the list to tryWays, which takes a
// snapshot with contents before and after every way. The bills and the waiting sale are staged
// once in initTestCase and shared by the rows, so a row must leave the forms hidden and nobody
// logged in, which cleanup sees to.
class TestMoneyPolicy : public QObject {
    Q_OBJECT
    TProgramStart app;
    // Refers to the pointer inside app, so it follows whatever app puts there. It must be declared
    // after app, because members are initialised in the order of declaration.
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    QString mainBill, splitBill;


    // What a way may have changed: the bills, their lines, the waiting sales and the payments.
    QString contents()
    {
        // Turns the watched tables into one text, fields joined by a bar and rows by a line break.
        // The ORDER BY in every query makes equal data give equal text. A change to a column that
        // is not selected goes unnoticed, so a new effect to watch for needs its column added
        // here.
        QStringList out;
        for (const char* select :
             {"SELECT BillNo, BillStatus, BillGuestNoFK, BillTotal, BillPayMethodFK FROM qn_BILLHEADER ORDER BY BillNo",
              "SELECT BillLineBillNo, BillLineServDesc, BillLineTotalAmount, BillLineContraOf FROM QN_BILLLINES ORDER BY BillLineID",
              "SELECT FPosBillLineRefNoPK, FPosBillLineStatus FROM TL_FREEPOS ORDER BY FPosBillLineRefNoPK",
              "SELECT PayNo, PayStatus FROM qn_PAYMENT ORDER BY PayNo"}) {
            TADOQuery q(&fx->Conn);
            q.SetSQL(QString::fromLatin1(select));
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList row;
                // Taking the names from the query keeps this loop unchanged when a SELECT gains a
                // column.
                for (const QString& f : q.FieldNames())
                    row << q.FieldByName(f).AsString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }

    // The form's buttons (and its pop-up items without one) closed to all but an administrator.
    void restrict(const QString& form, const QStringList& items)
    {
        // The old row goes first because a form is restricted twice, once for the clerk and once
        // for the administrator. One row per form remains.
        app.Sql("DELETE FROM QN_SECURITY_PERMISSIONS WHERE FormName = :PForm", {{"PForm", form}});
        // The item names are stored as one string, such as "btnAddItem, btnPayment", and have to
        // match the object names of the controls.
        app.Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES (:PForm, 'VoidBills', 'Disable', :PItems)",
            {{"PForm", form}, {"PItems", items.join(", ")}});
    }

    // Ends the current login before starting the next. QCOMPARE leaves just this helper when it
    // fails; the failure is still recorded for the running row.
    void logIn(bool administrator)
    {
        const QString user = administrator ? "admin" : "Anna";
        QnDataMod->uilSecurityManager.Logout();
        QCOMPARE(int(QnDataMod->uilSecurityManager.Login(user, FixturePassword(user))), int(TLoginResult::Success));
    }

    // Each way tried on the form as shown (shown afresh by show, the sales waiting again, after a
    // way that wrote or closed it): the clerk's shows nothing and writes nothing, the
    // administrator's shows or writes something.
    void tryWays(bool administrator, QWidget* form, const std::function<void()>& show, const QList<TWay>& ways)
    {
        // Starts false so that the first way brings the form up. A clerk's way that does nothing
        // leaves it true, and the next way then uses the same showing.
        bool fresh = false;
        for (const TWay& way : ways) {
            if (!fresh || !form->isVisible()) {
                // These two take whatever appears while the form is being shown. They end with
                // this block, so none of it is counted against the way tried next.
                TMessageScript quiet;
                TModalScript none;
                // A form that is already visible gets no new show event, so the forms are hidden
                // before show brings one back.
                for (QDialog* d : std::initializer_list<QDialog*>{frmSplitBill, frmSundryBill, frmCreateBill})
                    d->hide();
                // Posting ways turn the waiting sale into bill lines. Removing those lines and
                // setting the sale back to NEW gives the next posting way something to post.
                app.Sql("DELETE FROM QN_BILLLINES WHERE BillLinePOSRef IS NOT NULL");
                app.Sql("UPDATE TL_FREEPOS SET FPosBillLineStatus = 'NEW', FPosErrMess = NULL");
                show();
                fresh = true;
            }
            // Taken after the form was shown, so data written by the showing itself is not blamed
            // on the way.
            const QString before = contents();
            TMessageScript messages;
            for (int i = 0; i < 3; ++i)
                messages.Answer(mrNo); // a question is declined
            TModalScript modal;        // a dialog is cancelled at once
            way.Go();
            const int shown = int(messages.Shown().size() + modal.Shown().size());
            const bool written = contents() != before;
            // A way that wrote has used up the staged state, so the next one starts from a new
            // showing. One that merely showed a message or dialog does not force that.
            fresh = !written;
            // The checks leave tryWays at the first way that fails, so later ways of the row are
            // not tried. For the clerk the failure text lists the messages and dialogs that
            // appeared.
            if (administrator)
                QVERIFY2(shown > 0 || written, qPrintable(way.Name + ": nothing happened"));
            else
                QVERIFY2(shown == 0 && !written,
                         qPrintable(way.Name + ": " + messages.Texts().join(" / ") + " " + modal.ShownNames().join(" / ")));
        }
    }

    void showInvoice()
    {
        // Called again for every fresh showing, so the bill number and the user id are put back
        // each time, whatever an earlier way did to them.
        SelectedBillNo = mainBill;
        ShowOpenInvoice("RV-000030");
        Control<QLineEdit>(frmCreateBill, "edtBillUserId")->setText("U1");
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        app.AddClerkAndRoomService();
        app.AddBeer();
        app.AddGuest();
        UsePosInterface = "Y";
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
        // One night from yesterday to today for two adults. The room allocation below has a rate
        // of 50 per adult, and 2 x 50 x 1 night agrees with the total of 100.
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvDate, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
            "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights, ResvBillAddressInd) "
            "VALUES ('RV-000030', :PArrive, 'QN-000001', 'Checked-In', 100, '{SERV-ROOM}', 'ZERO', 'N', :PArrive, :PDepart, 'N', 2, 0, 1, 'G')",
            {{"PArrive", QDateTime(kToday.addDays(-1), QTime(0, 0))}, {"PDepart", QDateTime(kToday, QTime(0, 0))}});
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, AllocGuestName) "
            "VALUES ('RV-000030', '14', 2, 0, 50, 0, 'Ann Smith')");
        // Booked before the split bill is inserted, because that bill names this number in
        // BillCrossRef. An empty number stops the set-up here.
        mainBill = BookInvoice("RV-000030");
        QVERIFY(!mainBill.isEmpty());
        splitBill = "BL-000090";
        app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillGuestNoFK, BillDate, BillStatus, BillSplitFlag, BillCrossRef, BillRoomNo, "
            "BillTotal, BillTaxTotal, BillPayMethodFK) VALUES ('BL-000090', 'RV-000030', 'QN-000001', :PDate, 'Open', 'Y', :PMain, '14', 0, 0, "
            "'{PM-CASH}')",
            {{"PDate", QDateTime(kToday, QTime(0, 0))}, {"PMain", mainBill}});
        app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillType, BillGuestNoFK, BillGuestName, BillDate, BillStatus, BillTotal, BillTaxTotal, "
            "BillPayMethodFK) VALUES ('BL-000091', 'SUN', 'SUNDRY', 'Pat Walker', :PDate, 'Open', 0, 0, '{PM-CASH}')",
            {{"PDate", QDateTime(kToday, QTime(0, 0))}});
        // Gives the split and the sundry bill one line of 40, so the ways that reverse an item
        // have a line in row 1 to work on.
        for (const char* bill : {"BL-000090", "BL-000091"})
            PostRoomLine(bill, "Room 14", 40);
        // The sale waiting on the reservation's room; it is the row that posWays double-clicks.
        app.StageSale(91, "RV-000030", "14", "VAT");
    }
    void cleanupTestCase() { app.Stop(); }
    // Runs after every data row, also after a failed one, so the next row starts with hidden forms
    // and no login.
    void cleanup()
    {
        for (QDialog* d : std::initializer_list<QDialog*>{frmSplitBill, frmSundryBill, frmCreateBill})
            d->hide();
        QnDataMod->uilSecurityManager.Logout();
    }

    void everyWayOfTheMoneyForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("administrator");
        for (const char* form : {"frmCreateBill", "frmSplitBill", "frmSundryBill"}) {
            QTest::newRow(qPrintable(QString("%1, clerk").arg(form))) << QString(form) << false;
            QTest::newRow(qPrintable(QString("%1, administrator").arg(form))) << QString(form) << true;
        }
    }
    void everyWayOfTheMoneyForms()
    {
        QFETCH(QString, form);
        QFETCH(bool, administrator);
        QList<TWay> ways;
        std::function<void()> show;
        if (form == "frmCreateBill") {
            TfrmCreateBill* f = frmCreateBill;
            // One list feeds both the policy and the ways, so a button added here is closed and
            // tried together.
            const QList<QPushButton*> buttons{Control<QPushButton>(f, "btnAddItem"), Control<QPushButton>(f, "btnPayment"),
                                              Control<QPushButton>(f, "btnCheckOut"), Control<QPushButton>(f, "btnCancel"),
                                              Control<QPushButton>(f, "btnPrint")};
            // popAddItem is tried below but not named here: closing btnAddItem has to close its
            // pop-up item as well. The items that are named have no button in the list above.
            restrict(form, names(buttons) + QStringList{"popRemoveItem", "CreateSplitBill1", "popEditSplitBill", "btnBookBillFreePos",
                                                        "btnBillCorrectFreePos"});
            show = [this] { showInvoice(); };
            ways = buttonWays(buttons) + posWays(f, "");
            ways.append({"Add Item pop-up item", [f] { Control<QAction>(f, "popAddItem")->trigger(); }});
            ways.append({"Reverse Item pop-up item", [f] {
                             // The right-click handler runs first, as it would before the menu
                             // opens, and then the action is triggered without the menu. A
                             // disabled action ignores trigger().
                             f->grdBillLinesRightClick(3, 1);
                             Control<QAction>(f, "popRemoveItem")->trigger();
                         }});
            ways.append({"Create a Split Invoice pop-up item", [f] {
                             f->grdGroupListRightClick(1, 1);
                             Control<QAction>(f, "CreateSplitBill1")->trigger();
                         }});
            ways.append({"Edit Split Invoice pop-up item", [f] {
                             f->grdSplitBillRightClick(1, 1);
                             Control<QAction>(f, "popEditSplitBill")->trigger();
                         }});
        } else if (form == "frmSplitBill") {
            TfrmSplitBill* s = frmSplitBill;
            const QList<QPushButton*> buttons{Control<QPushButton>(s, "btnAddItem"),       Control<QPushButton>(s, "btnPayment"),
                                              Control<QPushButton>(s, "btnPayMethod"),     Control<QPushButton>(s, "btnCheckOut"),
                                              Control<QPushButton>(s, "btnCancel"),        Control<QPushButton>(s, "btnPrint"),
                                              Control<QPushButton>(s, "btnNewSplitGuest"), Control<QPushButton>(s, "btnOldSplitGuest")};
            restrict(form, names(buttons) + QStringList{"popRemoveItem", "btnBookBillFreePosSplit", "btnBillCorrectFreePosSplit"});
            // Opens the main invoice first, then fills the globals that describe the split bill,
            // and shows the split form last. It runs for every fresh showing, so the globals are
            // restored each time.
            show = [this] {
                showInvoice();
                SplitBillMode = "Change";
                SelectedSplitBillNo = splitBill;
                BillGuestNo = "QN-000001";
                SplitResvNo = "RV-000030";
                SplitRoomNo = "14";
                frmSplitBill->show();
            };
            ways = buttonWays(buttons) + posWays(s, "Split");
            ways.append({"Add Item pop-up item", [s] { Control<QAction>(s, "popAddItem")->trigger(); }});
            ways.append({"Reverse Item pop-up item", [s] {
                             s->grdSplitBillLinesRightClick(3, 1);
                             Control<QAction>(s, "popRemoveItem")->trigger();
                         }});
        } else {
            TfrmSundryBill* b = frmSundryBill;
            const QList<QPushButton*> buttons{Control<QPushButton>(b, "btnAddItem"), Control<QPushButton>(b, "btnPayment"), Control<QPushButton>(b, "btnFinalize"), Control<QPushButton>(b, "btnCancelBill"), Control<QPushButton>(b, "btnPrint")};
            restrict(form, names(buttons) + QStringList{"popRemoveSun"});
            // Captures b by value because the function is called from tryWays, after this block
            // and its variables are gone.
            show = [b] {
                CurrentView = NavSundryBillAdmin;
                SelectedBillNo = "BL-000091";
                SelectedSundryBillStatus = "Open";
                b->show();
                Control<QLineEdit>(b, "edtSunBillUserId")->setText("U1");
            };
            ways = buttonWays(buttons);
            ways.append({"Add Item pop-up item", [b] { Control<QAction>(b, "popAddSunItem")->trigger(); }});
            ways.append({"Reverse Item pop-up item", [b] {
                             b->grdSunBillLinesRightClick(3, 1);
                             Control<QAction>(b, "popRemoveSun")->trigger();
                         }});
        }
        // Comes after restrict and before the first showing, which happens inside tryWays, so the
        // form comes up with this user logged in and the policy row already stored.
        logIn(administrator);
        tryWays(administrator, topLevel(form), show, ways);
    }
};

QTEST_MAIN(TestMoneyPolicy)
#include "tst_moneypolicy.moc"
