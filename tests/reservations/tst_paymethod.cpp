// The reservation's payment-details dialog through its widgets: opened from the editor, saved with the
// card encrypted, read back masked and kept unless a new number is typed, its checks in order, read-only for closed reservations, and the
// foreign amounts the editor shows afterwards.
#include "ResvFixture.h"

#include "CardCipher.h"
#include "CardData.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "NewReservation.h"
#include "PayMethod.h"
#include "ReservationActions.h"
#include "StatusLine.h"
#include "FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDateEdit>
#include <QAbstractItemView>
#include <QLineEdit>

// Drives the dialog inside its own modal loop: a test stores a reservation through the fixture,
// queues actions in a TModalScript, and each action runs when a modal window opens, filling
// widgets, checking them and closing the window again. A test reaches the dialog either from the
// editor, through throughEditor, or directly, through showDialog. Both take their input from
// global variables, so init rebuilds the database rows, both windows and the current view before
// each test. Once the modal call returns, the tests compare the recorded messages and the
// reservation row with what the clerk did.
class TestPayMethod : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // Both windows are owned here. The globals frmNewReservation and frmPaymentMethod point at the
    // same objects, so they are valid only between init and cleanup.
    std::unique_ptr<TfrmNewReservation> editor;
    std::unique_ptr<TfrmPaymentMethod> dialog;

    // Chooses an entry as a user would. QVERIFY2 returns from this helper alone, so after a
    // missing text the list stays as it was and the caller carries on, although the test is
    // already marked as failed.
    static void pick(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        list->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so code
        // listening to that signal would not run without this line.
        emit list->activated(index);
    }
    // What a clerk enters for a card payment shown in euros.
    void enterCard()
    {
        pick(Control<QComboBox>(dialog.get(), "cboPayMethod"), "Credit Card");
        pick(Control<QComboBox>(dialog.get(), "cboCardType"), "Visa");
        Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->setText("4111111111111111");
        Control<QLineEdit>(dialog.get(), "edtCCV")->setText("123");
        Control<QLineEdit>(dialog.get(), "edtBankName")->setText("First Bank");
        Control<QCheckBox>(dialog.get(), "chkForex")->setChecked(true);
        pick(Control<QComboBox>(dialog.get(), "cboForex"), "Euro");
    }
    // The editor open on the reservation, its Pay Method clicked once per dialog action.
    void throughEditor(const QString& no, const QList<TModalScript::TAction>& dialogActions,
                       const std::function<void()>& afterwards = {})
    {
        // The queue holds the editor's action first and then the dialog actions, in the order in
        // which the windows open. With two dialog actions that is editor, first dialog, second
        // dialog.
        TModalScript modal;
        modal.Then([&](QDialog*) {
            // Each click opens the dialog in a nested modal loop and comes back when that dialog
            // has closed, so the next click starts from what the previous round left in the
            // editor.
            for (int i = 0; i < dialogActions.size(); ++i)
                Control<QPushButton>(editor.get(), "btnPayMethod")->click();
            // Runs after the last dialog has closed and while the editor is still open, the one
            // moment at which the editor's refreshed fields can be checked.
            if (afterwards)
                afterwards();
            // Without this click the editor's modal loop would not end and ChangeReservationClick
            // would not return.
            Control<QPushButton>(editor.get(), "btnClose")->click();
        });
        for (const auto& action : dialogActions)
            modal.Then(action);
        SelectedResvNo = no;
        ChangeReservationClick();
        // An action left in the queue means a window did not open and its checks did not run;
        // without this line such a test could pass having checked nothing.
        QCOMPARE(modal.Pending(), 0);
    }
    // The dialog shown for a reservation without the editor, as the main window shows it.
    void showDialog(const QString& no, const TModalScript::TAction& action)
    {
        TModalScript modal;
        modal.Then(action);
        // Opening from the editor needs only SelectedResvNo. Here the number, date and guest name
        // for the dialog are set by hand, and this has to happen before ShowModal.
        SelectedResvNo = PayMethodResvNo = no;
        PayMethodResvDate = "15/12/2026";
        PayMethodGuestName = "Ann Smith";
        ShowModal(dialog.get());
        // Exactly one modal window may have appeared, so an unexpected extra dialog fails the test
        // as well.
        QCOMPARE(modal.ShownNames(), QStringList{"frmPaymentMethod"});
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the first data function, so the rows that copy Msg texts are
        // built after AssignGlobalTexts has run.
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The fixture comes first because the inserts below need its database. The rows and the
        // card key are in place before the windows are built.
        fx.setUp();
        fx.storeEditorRows();
        fx.storePaymentRows();
        // At a rate of 0.5 a foreign amount is half the local one, which keeps the expected totals
        // easy to follow: 1150 becomes 575.
        fx.exec("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('{FX-1}', 'Euro', 'EUR', 0.5, 'PRE')");
        fx.provideCardKey();
        editor = std::make_unique<TfrmNewReservation>();
        frmNewReservation = editor.get();
        dialog = std::make_unique<TfrmPaymentMethod>();
        frmPaymentMethod = dialog.get();
        // Set again for each test because closedReservationShowsItReadOnly switches it to
        // NavCreateBill, which would otherwise carry over into the next test.
        CurrentView = NavManageReservations;
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init: the dialog, the editor it works with,
        // and then the database under both.
        dialog.reset();
        editor.reset();
        fx.tearDown();
    }

    // Opens the dialog twice in one editor session: the first round fills and saves it, the second
    // reads the saved values back and leaves through Cancel.
    void savedFromTheEditorAndReadBack()
    {
        // The total includes its tax: 1150 at 15 % holds 1150 * 15 / 115 = 150 of tax. The foreign
        // amounts checked below are derived from these two figures.
        fx.storeReservation("RV-000005", "Confirmed", {{"resvtotal", 1150.0}, {"resvtaxind", "Y"}, {"resvtaxperc", 15.0}});
        TMessageScript messages;
        TStatusRecorder status;
        throughEditor("RV-000005",
                      {[&](QDialog*) {
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtResvNumber")->text(), QString("RV-000005"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtGuestName")->text(), QString("Ann Smith"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtPayerName")->text(), QString("Ann Smith"));
                           // A reservation without a card shows "0", not an empty field. Other
                           // tests in this class rely on the same value for "no card".
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->text(), QString("0"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtPayMethod")->text(), QString());
                           // With no expiry date given for the reservation, the dialog proposes a
                           // day 730 days ahead. It is not changed here, so the same date is
                           // expected in the row at the end.
                           QCOMPARE(Control<QDateEdit>(dialog.get(), "dteExpDate")->date(), QDate::currentDate().addDays(730));
                           QVERIFY(Control<QPushButton>(dialog.get(), "btnOk")->isEnabled());
                           enterCard();
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtForexName")->text(), QString("Euro"));
                           QCOMPARE(Control<TMoneyEdit>(dialog.get(), "edtForexRate")->text(), QString("0.500000"));
                           Control<QPushButton>(dialog.get(), "btnOk")->click();
                           // A refused save keeps the dialog open, as checksInOrder shows, so a
                           // hidden dialog means that OK passed the checks.
                           QVERIFY(!dialog->isVisible());
                       },
                       [&](QDialog*) {
                           // Read back: the card masked, never the security code.
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtPayMethod")->text(), QString("Credit Card"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCardType")->text(), QString("Visa"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->text(), QString("************1111"));
                           // 123 was typed in the first round. It comes back as "0", and the row
                           // checked at the end holds an empty code.
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCCV")->text(), QString("0"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtBankName")->text(), QString("First Bank"));
                           QCOMPARE(Control<QLineEdit>(dialog.get(), "edtForexName")->text(), QString("Euro"));
                           QVERIFY(Control<QCheckBox>(dialog.get(), "chkForex")->isChecked());
                           // The editor behind the open dialog already shows the result of the
                           // first save: 1150 * 0.5 = 575 in total, and 150 * 0.5 = 75 of tax.
                           QCOMPARE(Control<TMoneyEdit>(editor.get(), "edtForexGrandTot")->Value(), 575.0);
                           QCOMPARE(Control<TMoneyEdit>(editor.get(), "edtForexTaxTot")->Value(), 75.0);
                           // Unticked: the currency stays on the row with indicator "N".
                           Control<QCheckBox>(dialog.get(), "chkForex")->setChecked(false);
                           // The box was unticked, but the dialog is left through Cancel. The
                           // editor's foreign total is 0 afterwards, while the row read at the end
                           // still has indicator "Y" from the first save.
                           Control<QPushButton>(dialog.get(), "btnCancel")->click();
                       }},
                      [&] {
                          QCOMPARE(Control<TMoneyEdit>(editor.get(), "edtForexGrandTot")->Value(), 0.0);
                          QCOMPARE(Control<QLabel>(editor.get(), "lblForex")->text(), QString("0"));
                      });
        QCOMPARE(messages.Texts(), QStringList());
        // The query takes every column, and row() hands them back under lower-case names whatever
        // the spelling in the statement.
        const QVariantMap r = fx.row("SELECT * FROM qn_RESERVA WHERE ResvNo = 'RV-000005'");
        QCOMPARE(r["resvpaymethodidfk"].toString(), QString("{PM-CARD}"));
        QCOMPARE(r["resvcardtypeidfk"].toString(), QString("{CT-VISA}"));
        QCOMPARE(r["resvccv"].toString(), QString());
        QCOMPARE(r["resvcurrencyidfk"].toString(), QString("{FX-1}"));
        QCOMPARE(r["resvcurrencyrate"].toDouble(), 0.5);
        QCOMPARE(r["resvcurrind"].toString(), QString("Y"));
        // Checks only that the stored text is recognised as an encrypted number. That it decrypts
        // to the right digits is covered by aStoredCardIsShownMaskedAndKeptUnlessRetyped.
        QVERIFY(IsEncryptedCardNumber(r["resvcreditcardno"].toString()));
        QCOMPARE(r["resvexpdate"].toDateTime(), QDateTime(QDate::currentDate().addDays(730), QTime(0, 0)));
    }

    // Unticking and saving changes the indicator alone. The currency and its rate remain on the
    // row, so ticking the box again later need not start from nothing.
    void untickedForeignAmountsKeepTheCurrency()
    {
        fx.storeReservation("RV-000006", "Confirmed",
                            {{"resvpaymethodidfk", "{PM-CASH}"}, {"resvcurrencyidfk", "{FX-1}"}, {"resvcurrencyrate", 0.5}, {"resvcurrind", "Y"}});
        TMessageScript messages;
        showDialog("RV-000006", [&](QDialog*) {
            QVERIFY(Control<QCheckBox>(dialog.get(), "chkForex")->isChecked());
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtForexName")->text(), QString("Euro"));
            Control<QCheckBox>(dialog.get(), "chkForex")->setChecked(false);
            Control<QPushButton>(dialog.get(), "btnOk")->click();
        });
        QCOMPARE(messages.Texts(), QStringList());
        // There is no WHERE clause, so this relies on the reservation stored above being the only
        // one in the table.
        const QVariantMap r = fx.row("SELECT ResvCurrencyIdFK, ResvCurrencyRate, ResvCurrInd, ResvCreditCardNo FROM qn_RESERVA");
        QCOMPARE(r["resvcurrencyidfk"].toString(), QString("{FX-1}"));
        QCOMPARE(r["resvcurrencyrate"].toDouble(), 0.5);
        QCOMPARE(r["resvcurrind"].toString(), QString("N"));
        // No card was entered, and the save writes the "0" the field shows as plain text, not
        // encrypted.
        QCOMPARE(r["resvcreditcardno"].toString(), QString("0"));
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("cardType");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<bool>("forex");
        QTest::addColumn<QString>("caption"); // empty: saved
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target"); // the list dropped down or the field focused
        QTest::newRow("no method") << "" << "" << "0" << false << "Select a Payment Method" << MsgPayMethodNotSelected << "cboPayMethod";
        // The number "0" counts as no card, so a cash payment is saved without a card type.
        QTest::newRow("cleared card, no type") << "Cash" << "" << "0" << false << "" << "" << "";
        // Any other number asks for a card type, even with Cash. "12" is also too short, yet the
        // refusal names the missing type.
        QTest::newRow("two digits, no type") << "Cash" << "" << "12" << false << "Select a Credit Card Type" << MsgCardTypeMissing << "cboCardType";
        QTest::newRow("card type, 14 digits") << "Credit Card" << "Visa" << "41111111111111" << false << "Credit Card Number check"
                                              << MsgCardNumberCheck << "edtCreditCardNo";
        // This row and the one before mark the limit: 14 digits are refused, 15 are taken. The 15
        // digits have a Luhn sum of 25, which is not a multiple of 10, so no checksum is applied.
        QTest::newRow("card type, 15 digits") << "Credit Card" << "Visa" << "411111111111111" << false << "" << "" << "";
        // Cash and "0" satisfy the method and card checks, so the save gets as far as the
        // currency.
        QTest::newRow("foreign amounts, no currency") << "Cash" << "" << "0" << true << "Curency check" << MsgForexCurrencyMissing << "cboForex";
    }
    // Runs one row: fills the dialog, presses OK and compares message, visibility, marked widget
    // and stored row. An empty caption stands for a successful save throughout.
    void checksInOrder()
    {
        QFETCH(QString, method);
        QFETCH(QString, cardType);
        QFETCH(QString, cardNo);
        QFETCH(bool, forex);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, target);
        fx.storeReservation("RV-000007", "Confirmed");
        TMessageScript messages;
        showDialog("RV-000007", [&](QDialog*) {
            if (!method.isEmpty())
                pick(Control<QComboBox>(dialog.get(), "cboPayMethod"), method);
            if (!cardType.isEmpty())
                pick(Control<QComboBox>(dialog.get(), "cboCardType"), cardType);
            Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->setText(cardNo);
            Control<QCheckBox>(dialog.get(), "chkForex")->setChecked(forex);
            Control<QPushButton>(dialog.get(), "btnOk")->click();
            // Has to be read before the Cancel click below, which closes the dialog in either
            // case.
            QCOMPARE(dialog->isVisible(), !caption.isEmpty());
            // The target is looked up as a combo box first, which must have its list dropped down.
            // Any other name given is a field that must hold the focus.
            if (auto* list = dialog->findChild<QComboBox*>(target))
                QVERIFY(list->view()->isVisible());
            else if (!target.isEmpty())
                QCOMPARE(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(), target);
            // After a refusal this ends the modal loop. After a successful save the dialog is
            // already hidden.
            Control<QPushButton>(dialog.get(), "btnCancel")->click();
        });
        QCOMPARE(messages.Shown().size(), caption.isEmpty() ? 0 : 1);
        if (!caption.isEmpty()) {
            QCOMPARE(messages.Shown()[0].Caption, caption);
            QCOMPARE(messages.Shown()[0].Text, text);
            QCOMPARE(messages.Shown()[0].Icon, TMessageIcon::Error);
        }
        // The method is stored exactly when nothing was refused: with a caption the column must be
        // empty, without one it must be filled.
        QCOMPARE(fx.row("SELECT ResvPayMethodIdFK FROM qn_RESERVA")["resvpaymethodidfk"].toString().isEmpty(), !caption.isEmpty());
    }

    void closedReservationShowsItReadOnly_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("fromCreateBill");
        QTest::addColumn<bool>("locked");
        QTest::newRow("cancelled") << "Cancelled" << false << true;
        QTest::newRow("checked-out") << "Checked-Out" << false << true;
        QTest::newRow("confirmed") << "Confirmed" << false << false;
        // The same status as the second row, but opened from Create Bill, where the dialog stays
        // editable.
        QTest::newRow("checked-out, from Create Bill") << "Checked-Out" << true << false;
    }
    void closedReservationShowsItReadOnly()
    {
        QFETCH(QString, status);
        QFETCH(bool, fromCreateBill);
        QFETCH(bool, locked);
        fx.storeReservation("RV-000008", status);
        // Shared by both ways of opening the dialog. It changes nothing and always leaves through
        // Cancel.
        auto check = [&](QDialog*) {
            for (QWidget* w : std::initializer_list<QWidget*>{Control<QComboBox>(dialog.get(), "cboPayMethod"), Control<QLineEdit>(dialog.get(), "edtBankName"), Control<QComboBox>(dialog.get(), "cboCardType"), Control<QDateEdit>(dialog.get(), "dteExpDate"),
                                                              Control<QLineEdit>(dialog.get(), "edtCreditCardNo"), Control<QLineEdit>(dialog.get(), "edtCCV"), Control<QLineEdit>(dialog.get(), "edtPayerName"), Control<QLineEdit>(dialog.get(), "edtComments"),
                                                              Control<QPushButton>(dialog.get(), "btnReset"), Control<QPushButton>(dialog.get(), "btnOk")})
                QVERIFY2(w->isEnabled() != locked, qPrintable(w->objectName()));
            // Cancel has to work on a locked reservation too, or the clerk could not leave the
            // dialog.
            QVERIFY(Control<QPushButton>(dialog.get(), "btnCancel")->isEnabled());
            Control<QPushButton>(dialog.get(), "btnCancel")->click();
        };
        TMessageScript messages;
        if (fromCreateBill) {
            // This route does not open the editor, so its status field is filled by hand, and the
            // view is switched before the dialog is shown.
            Control<QComboBox>(editor.get(), "cboResStatus")->setEditText(status);
            CurrentView = NavCreateBill;
            showDialog("RV-000008", check);
        } else {
            throughEditor("RV-000008", {check});
        }
        QCOMPARE(messages.Texts(), QStringList());
    }

    // Reset puts number and security code back to "0" and empties the card type, but keeps the
    // payment method. It writes nothing itself: after Cancel the row still has no method.
    void resetClearsTheCard()
    {
        fx.storeReservation("RV-000009", "Confirmed");
        showDialog("RV-000009", [&](QDialog*) {
            enterCard();
            Control<QPushButton>(dialog.get(), "btnReset")->click();
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->text(), QString("0"));
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCCV")->text(), QString("0"));
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCardType")->text(), QString());
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtPayMethod")->text(), QString("Credit Card"));
            Control<QPushButton>(dialog.get(), "btnCancel")->click();
        });
        QCOMPARE(fx.row("SELECT ResvPayMethodIdFK FROM qn_RESERVA")["resvpaymethodidfk"].toString(), QString());
    }

    // A stored card is shown masked; saved untouched, its stored text stays as it was; a number typed
    // over it replaces it; a reset leaves no card.
    void aStoredCardIsShownMaskedAndKeptUnlessRetyped_data()
    {
        QTest::addColumn<QString>("typed");  // empty: left as shown; "reset": the Reset button
        QTest::addColumn<QString>("number"); // what the row holds afterwards, decrypted
        QTest::newRow("left as shown") << "" << "4111111111111111";
        QTest::newRow("a new number typed over it") << "5500000000000004" << "5500000000000004";
        QTest::newRow("reset") << "reset" << "";
    }
    void aStoredCardIsShownMaskedAndKeptUnlessRetyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QString stored;
        // Encrypts under the key the fixture provided and keeps the exact text, so that it can be
        // compared with the row after the save.
        QVERIFY(CardNumberForStorage("4111111111111111", stored));
        fx.storeReservation("RV-000011", "Confirmed", {{"resvpaymethodidfk", "{PM-CARD}"}, {"resvcardtypeidfk", "{CT-VISA}"},
                                                       {"resvcreditcardno", stored}});
        TMessageScript messages;
        showDialog("RV-000011", [&](QDialog*) {
            auto* card = Control<QLineEdit>(dialog.get(), "edtCreditCardNo");
            // Sixteen digits become twelve asterisks and the last four digits.
            QCOMPARE(card->text(), QString("************1111"));
            if (typed == "reset") {
                Control<QPushButton>(dialog.get(), "btnReset")->click();
                // Reset has removed the card type. Cash with "0" passes the checks, as the row
                // "cleared card, no type" shows, so OK can save.
                pick(Control<QComboBox>(dialog.get(), "cboPayMethod"), "Cash");
            } else if (!typed.isEmpty()) {
                card->setFocus();
                card->selectAll();
                // Key presses go through the field as a clerk's typing does, unlike setText. The
                // mask is selected first so that the digits replace it and are not added to it.
                QTest::keyClicks(card, typed);
                QCOMPARE(card->text(), typed);
            }
            Control<QPushButton>(dialog.get(), "btnOk")->click();
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(messages.Texts(), QStringList());
        const QString after = fx.row("SELECT ResvCreditCardNo FROM qn_RESERVA")["resvcreditcardno"].toString().trimmed();
        if (typed.isEmpty())
            QCOMPARE(after, stored); // the very text stored, not the number encrypted again
        else
            QVERIFY(after != stored);
        const QString read = CardNumberFromStorage(after);
        // A removed card may read back as "0", which is treated as empty here so that it matches
        // the reset row's expected number.
        QCOMPARE(read == "0" ? QString() : read, number);
    }

    // A card stored under another desk's key is neither shown nor replaced: the dialog says why and
    // saves nothing.
    void cardUnderAnotherKeyIsKept()
    {
        // Encrypts under a freshly generated key, not the one the fixture provided, so the dialog
        // cannot decrypt it.
        const QString foreign = EncryptCardNumber("4111111111111111", GenerateCardKey());
        fx.storeReservation("RV-000010", "Confirmed", {{"resvpaymethodidfk", "{PM-CARD}"}, {"resvcreditcardno", foreign}});
        TMessageScript messages;
        showDialog("RV-000010", [&](QDialog*) {
            // The field falls back to "0". OK and the field itself are disabled, so that this "0"
            // cannot be saved over the stored card.
            QCOMPARE(Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->text(), QString("0"));
            QVERIFY(!Control<QPushButton>(dialog.get(), "btnOk")->isEnabled());
            QVERIFY(!Control<QLineEdit>(dialog.get(), "edtCreditCardNo")->isEnabled());
            Control<QPushButton>(dialog.get(), "btnCancel")->click();
        });
        QCOMPARE(messages.Shown().size(), 1);
        QVERIFY(messages.Texts()[0].startsWith("The stored card number cannot be read"));
        // Compares the stored text itself, because the number cannot be read back with the key in
        // use.
        QCOMPARE(fx.row("SELECT ResvCreditCardNo FROM qn_RESERVA")["resvcreditcardno"].toString(), foreign);
    }
};

// Supplies main for the test program. The moc file is included below because a Q_OBJECT class
// declared in a .cpp needs its generated code in the same file.
QTEST_MAIN(TestPayMethod)
#include "tst_paymethod.moc"
