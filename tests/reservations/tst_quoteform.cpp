// The quotation editor through its widgets: a new quotation saved and priced, its currency shown at
// the stored rate, finalizing with its question and the read-only editor afterwards, the closed-quote
// picker that returns only a pick, the prices it refuses, and the quotation print read back from its PDF text.
#include "Application.h"
#include "FormControls.h"
#include "ResvFixture.h"
#include "StandInNames.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "ClosedQuotes.h"
#include "DataGrid.h"
#include "GridFooters.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "PdfText.h"
#include "QuendleProclib.h"
#include "Quote.h"
#include "QuotePrint.h"
#include "QuoteStatus.h"
#include "Quotes.h"
#include "StatusLine.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

// Runs the quotation editor, its status dialog, the closed-quote picker and the printout against a
// database with a small price list. Most tests store a quotation through the global record
// variables, open a window with a queued action that works the widgets and closes it, and then
// check messages and rows. Global variables carry the selected quotation and the form mode into
// the windows, so they must be set before a window is shown. Some tests change or rename tables
// while a window is open, to act as another desk or to make a read fail.
class TestQuoteForm : public QObject {
    Q_OBJECT

    TResvFixture fx;
    // Owned here and rebuilt for each test. The globals frmQuote, frmQuoteStatus and
    // frmClosedQuotes point at the same objects and are valid only until cleanup.
    std::unique_ptr<TfrmQuote> editor;
    std::unique_ptr<TfrmQuoteStatus> status;
    std::unique_ptr<TfrmClosedQuotes> picker;

    // Two rooms with their type and a rate, a taxed service, the euro, prices exclusive of tax.
    void storeReferenceRows()
    {
        fx.exec("INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')");
        // The description has 51 characters, more than the 40 a quotation line keeps, so the cut
        // can be checked.
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomName, RoomSleeps) VALUES "
                "('101', '{RT-1}', 'Sea view double room with a balcony towards the bay', 'Bay', 2)");
        // All four rates differ, so a price taken from the wrong column shows up: adult STO is 100
        // where adult rack is 115.
        fx.exec("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate) "
                "VALUES ('STD', 'Standard', 115, 60, 100, 50, :D)",
                {{"D", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
        fx.exec("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT', 'Vat', 15)");
        fx.exec("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-1}', 'FOOD', 'Service')");
        fx.exec("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice) "
                "VALUES ('{SERV-1}', '{GRP-1}', 'VAT', 'Dinner', 30)");
        // At 0.5 a foreign total is half the local one. Later tests change this rate to show that
        // a quotation keeps its own.
        fx.exec("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('EUR', 'Euro', 'EUR', 0.5, 'L')");
        fx.storeParams();
    }

    // A stored quotation as the editor leaves it, with lines of 1 x price at 15 % tax added.
    QString storeQuote(const QString& status, int lines, double price = 10)
    {
        // InsertQuote reads the header from the global record variables, so they are filled first.
        // Afterwards SelectedQuoteId holds the new number, which is taken from there.
        fillHeader();
        InsertQuote();
        const QString id = SelectedQuoteId;
        for (int i = 0; i < lines; ++i) {
            QuoteLineRecDesc = QString("Item %1").arg(i + 1);
            // Cleared for each line because the record variables are global and keep the values of
            // the line stored before.
            QuoteLineRecRoomType = QuoteLineRecRateInd = QuoteLineRecAdultChild = "";
            QuoteLineRecQty = 1;
            QuoteLineRecPrice = price;
            QuoteLineRecTaxPerc = 15;
            // Works out the amounts from the variables set above and must come before
            // InsertQuoteLine. "N" adds the tax on top: 1 x 10 at 15 % gives 1.50 of tax and 11.50
            // quoted.
            CalcQuoteLineAmounts("N");
            InsertQuoteLine();
        }
        // The status is written straight to the row, after the lines are in, so a closed quotation
        // can be set up without going through the status dialog and its question.
        fx.exec("UPDATE QN_QUOTES SET QuoteStatus = :S WHERE QuoteId = :P", {{"S", status}, {"P", id}});
        return id;
    }

    // Assigns every header variable used here, the empty ones too, so nothing is left over from a
    // quotation stored earlier.
    static void fillHeader()
    {
        QuoteRecReference = "REF-7";
        QuoteRecName = "Ann";
        QuoteRecSurname = "Smith";
        QuoteRecAdd1 = "1 Main Road";
        QuoteRecAdd2 = QuoteRecCounty = "";
        QuoteRecPostCode = "8001";
        QuoteRecCity = "Cape Town";
        QuoteRecCountry = "South Africa";
        QuoteRecTelNo = QuoteRecMobileNo = QuoteRecFaxNo = QuoteRecSms = QuoteRecEmail = QuoteRecWebsite = QuoteRecNotes = "";
        // Two weeks ahead, because the editor refuses a date before today.
        QuoteRecValidity = QDateTime(QDate::currentDate().addDays(14), QTime(0, 0));
    }

    // Shows the editor on one quotation and returns when it has closed. The action has to close
    // it, or the modal loop does not end.
    void open(const QString& mode, const QString& id, const TModalScript::TAction& action)
    {
        SelectedQuoteId = id;
        QuoteFormMode = mode;
        TModalScript modal;
        modal.Then(action);
        ShowModal(editor.get());
    }

    QString stored(const QString& id, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the number is
        // bound. The alias v gives one fixed key to read the value by, whatever the column.
        return fx.row(QString("SELECT %1 AS v FROM QN_QUOTES WHERE QuoteId = :P").arg(column), {{"P", id}}).value("v").toString();
    }

private slots:
    void initTestCase()
    {
        // Runs before the first data function, so a row that copies a Msg text is built after
        // AssignGlobalTexts.
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The reference rows are stored before the windows are built, so they are there whenever a
        // form reads its lists.
        fx.setUp();
        storeReferenceRows();
        editor = std::make_unique<TfrmQuote>();
        status = std::make_unique<TfrmQuoteStatus>();
        picker = std::make_unique<TfrmClosedQuotes>();
        frmQuote = editor.get();
        frmQuoteStatus = status.get();
        frmClosedQuotes = picker.get();
    }
    void cleanup()
    {
        // Destroys the windows before the fixture takes the database down.
        picker.reset();
        status.reset();
        editor.reset();
        fx.tearDown();
    }

    // Follows one quotation through its whole life in the editor: a refused header, the first
    // save, a service line, a room line and the currency, then a second opening after the exchange
    // rate has moved.
    void newQuoteIsSavedThenPriced()
    {
        TMessageScript messages;
        QString id;
        open("NewQuote", "", [&](QDialog*) {
            // The tab with the lines stays hidden and finalizing disabled until the header is
            // stored, since lines need a quotation number to belong to.
            const int details = Control<QTabWidget>(editor, "pgQuote")->indexOf(Control<QWidget>(editor, "tabQuoteDetails"));
            QVERIFY(!Control<QTabWidget>(editor, "pgQuote")->isTabVisible(details));
            QVERIFY(!Control<QPushButton>(editor, "btnFinalizeQuote")->isEnabled());
            Control<QLineEdit>(editor, "edtQuoteFirstName")->setText(" Ann ");
            Control<QLineEdit>(editor, "edtQuoteAdd1")->setText("1 Main Road");
            Control<QLineEdit>(editor, "edtQuotePostCode")->setText("8001");
            Control<QLineEdit>(editor, "edtQuoteCity")->setText("Cape Town");
            // Yesterday is the latest date that is refused; today, used in the next attempt, is
            // the earliest accepted.
            Control<QDateEdit>(editor, "dteValidUntil")->setDate(QDate::currentDate().addDays(-1));
            Control<QPushButton>(editor, "btnSaveQuoteClient")->click();
            QCOMPARE(messages.Texts(), QStringList{"The Valid Until Date must be greater than todays date."});
            QCOMPARE(fx.count("QN_QUOTES"), 0);

            Control<QDateEdit>(editor, "dteValidUntil")->setDate(QDate::currentDate()); // today is accepted
            Control<QPushButton>(editor, "btnSaveQuoteClient")->click();
            // The test keeps the number for the checks made after the editor has closed. It is the
            // first quotation in the table, so it gets number 1.
            id = Control<QLineEdit>(editor, "edtQuoteId")->text();
            QCOMPARE(id, QString("QT-000001"));
            QCOMPARE(Control<QLineEdit>(editor, "edtQuoteStatus")->text(), QString("Open"));
            QVERIFY(Control<QTabWidget>(editor, "pgQuote")->isTabVisible(details));
            QVERIFY(Control<QPushButton>(editor, "btnFinalizeQuote")->isEnabled());

            // A service: picked by a double click, two of them.
            Control<TDataGrid>(editor, "grdserviceQuote")->CellDoubleClicked(1, 1);
            // The arguments are column and row, and row 0 is the header, so (1, 1) picks the first
            // data row.
            QCOMPARE(Control<QLineEdit>(editor, "edtQuoteServiceItemSelected")->text(), QString("Dinner"));
            Control<QSpinBox>(editor, "edtServQuoteQty")->setValue(2);
            Control<QPushButton>(editor, "btnSaveServiceQuote")->click();
            // After a save the focus goes back to the grid. It is asked of the window, which
            // remembers its focused child even when it is not the active window.
            QCOMPARE(Control<TDataGrid>(editor, "grdserviceQuote")->window()->focusWidget(), Control<TDataGrid>(editor, "grdserviceQuote")); // the next pick

            // A room at the adult STO rate: its description is cut to 40 characters.
            Control<TDataGrid>(editor, "grdQuoteRooms")->CellDoubleClicked(1, 1);
            Control<TDataGrid>(editor, "grdQuoteRates")->CellDoubleClicked(1, 1);
            // Chosen before the line is added, so the line takes the STO rate of 100 and not the
            // rack rate of 115.
            Control<QRadioButton>(editor, "radQuoteUseSTORate")->setChecked(true);
            Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->setCurrentIndex(0);
            // setCurrentIndex alone does not send activated, so the signal is sent by hand as a
            // user's choice would send it.
            emit Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->activated(0);
            QCOMPARE(Control<QLabel>(editor, "lblQuoteTaxDesc")->text(), QString("VAT"));
            Control<QSpinBox>(editor, "edtQuoteRoomsQty")->setValue(0); // back to 1
            QCOMPARE(Control<QSpinBox>(editor, "edtQuoteRoomsQty")->value(), 1);
            Control<QSpinBox>(editor, "edtQuoteRoomsQty")->setValue(2);
            Control<QPushButton>(editor, "btnAddAccommQuoteLine")->click();
            QCOMPARE(Control<TDataGrid>(editor, "grdQuoteRooms")->window()->focusWidget(), Control<TDataGrid>(editor, "grdQuoteRooms"));

            QCOMPARE(Control<TDataGrid>(editor, "grdQuoteLines")->RowCount(), 2);
            // The service gives 2 x 30 = 60 plus 9 of tax, 69 in all. The room gives 2 x 100 = 200
            // plus 30 of tax, 230 in all.
            QCOMPARE(FooterOf(Control<TDataGrid>(editor, "grdQuoteLines"), "QuoteLineTotalQuoted"), 69.0 + 230.0);
            QCOMPARE(FooterOf(Control<TDataGrid>(editor, "grdQuoteLines"), "QuoteLineTaxAmount"), 9.0 + 30.0);

            // The currency display at the euro's rate of today.
            Control<TDBLookupComboBox>(editor, "cboQuoteForex")->setCurrentIndex(0);
            emit Control<TDBLookupComboBox>(editor, "cboQuoteForex")->activated(0);
            Control<QCheckBox>(editor, "chkQuoteForex")->setChecked(true);
            Control<QPushButton>(editor, "btnCurrencyOK")->click();
            // The lines come to 69 + 230 = 299, and 299 * 0.5 = 149.5.
            QCOMPARE(Control<TMoneyEdit>(editor, "edtForexQuoteTot")->Value(), 149.5);
            QCOMPARE(Control<QLabel>(editor, "lblForexQuote")->text(), QString("FOREX:  EUR"));
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
        // The refused date is still the only message, so none of the later steps raised one.
        QCOMPARE(messages.Texts().size(), 1);
        // Only the room line has the rate indicator STO, which sets it apart from the service
        // line.
        const QVariantMap room = fx.row("SELECT * FROM QN_QUOTELINES WHERE QuoteLineRateInd = 'STO'");
        QCOMPARE(room.value("quotelinedesc").toString(), QString("Sea view double room with a balcony towa"));
        QCOMPARE(room.value("quotelineroomtype").toString(), QString("Double"));
        QCOMPARE(room.value("quotelineadultchild").toString(), QString("A"));
        // The line stores the price of one, not the 200 for both.
        QCOMPARE(room.value("quotelineprice").toDouble(), 100.0);
        QCOMPARE(stored(id, "QuoteForexIndicator"), QString("Y"));
        QCOMPARE(stored(id, "QuoteForexRate").toDouble(), 0.5);

        // The euro moves; the quotation keeps the rate it was given.
        fx.exec("UPDATE QN_FOREX SET ForexRate = 0.8");
        open("ViewQuote", id, [&](QDialog*) {
            // At the new rate of 0.8 the total would be 239.20. The unchanged 149.5 shows that the
            // editor uses the rate stored with the quotation.
            QCOMPARE(Control<TMoneyEdit>(editor, "edtForexQuoteTot")->Value(), 149.5);
            QCOMPARE(Control<TMoneyEdit>(editor, "edtQuoteForexRate")->Value(), 0.5);
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
    }

    // A rate or price the editor cannot take is named at the editor; no line is stored.
    void pricesTheEditorCannotTakeAreRefusedNamed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // how the refusal begins
        // Twenty digits are readable as a number but more than the editor accepts, so the message
        // says "too large" and not "cannot be read".
        QTest::newRow("room rate too large") << "edtQuoteAdultRackRate" << "99999999999999999999"
                                             << "The value of \"Adult Rack Rate\" is too large: \"99999999999999999999\"";
        QTest::newRow("unreadable child rate") << "edtQuoteChildSTORate" << "12..5" << "The value of \"Child STO Rate\" cannot be read";
        QTest::newRow("service price too large") << "edtQuoteServicePrice" << "99999999999999999999"
                                                 << "The value of \"Price\" is too large";
        QTest::newRow("unreadable service price") << "edtQuoteServicePrice" << "1.2.3" << "The value of \"Price\" cannot be read";
    }
    // Prepares everything else a line needs, so the one bad price is the only reason for a
    // refusal.
    void pricesTheEditorCannotTakeAreRefusedNamed()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString id = storeQuote("Open", 0);
        TMessageScript messages;
        open("ViewQuote", id, [&](QDialog*) {
            // The service price has its own grid and save button; the three other inputs belong to
            // the room part.
            const bool service = field == "edtQuoteServicePrice";
            if (service) {
                Control<TDataGrid>(editor, "grdserviceQuote")->CellDoubleClicked(1, 1);
            } else {
                // Room, rate and tax are all picked first. Without one of them the editor could
                // refuse the line for that reason instead.
                Control<TDataGrid>(editor, "grdQuoteRooms")->CellDoubleClicked(1, 1);
                Control<TDataGrid>(editor, "grdQuoteRates")->CellDoubleClicked(1, 1);
                Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->setCurrentIndex(0);
                emit Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->activated(0);
            }
            auto* edit = editor->findChild<TMoneyEdit*>(field);
            // Emptied after the picks, so the typed text stands alone in the field.
            edit->clear();
            QTest::keyClicks(edit, typed);
            Control<QPushButton>(editor, service ? "btnSaveServiceQuote" : "btnAddAccommQuoteLine")->click();
            // The refused text stays in the field, where the clerk can correct it.
            QCOMPARE(edit->text(), typed);
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith(shown), qPrintable(messages.Texts()[0]));
        QCOMPARE(fx.count("QN_QUOTELINES"), 0);
    }

    // A floating-point amount column takes what the money columns take, named when it does not.
    void aQuoteLineBeyondTheMoneyDigitsIsRefusedNamed()
    {
        const QString id = storeQuote("Open", 0);
        TMessageScript messages;
        // Calls the insert directly, without the editor, so the refusal comes from storing the
        // line and not from a check on a widget.
        SelectedQuoteId = id;
        QuoteLineRecDesc = "Too dear";
        QuoteLineRecRoomType = QuoteLineRecRateInd = QuoteLineRecAdultChild = "";
        QuoteLineRecQty = 1;
        // 1e20 has 21 digits before the decimal point, where 15 are allowed.
        QuoteLineRecPrice = 1e20;
        QuoteLineRecTaxPerc = 0;
        CalcQuoteLineAmounts("N");
        InsertQuoteLine();
        QCOMPARE(messages.Texts().size(), 1);
        // Only the end of the message is compared here, the part that states the limit.
        QVERIFY2(messages.Texts()[0].endsWith("holds at most 15 digits before the decimal point."), qPrintable(messages.Texts()[0]));
        QCOMPARE(fx.count("QN_QUOTELINES"), 0);
    }

    // Walks through the three outcomes of the status dialog in one go: no status chosen, the
    // question answered No, and the question answered Yes.
    void finalizingAsksThenLocksTheEditor()
    {
        const QString id = storeQuote("Open", 1);
        TMessageScript messages;
        open("ViewQuote", id, [&](QDialog*) {
            QVERIFY(Control<QPushButton>(editor, "btnSaveQuoteClient")->isEnabled());
            // A second script is started inside the editor's action, because the status dialog
            // opens on top of the editor and needs an action of its own.
            TModalScript dialog;
            dialog.Then([&](QDialog*) {
                // This attempt leaves the dialog open with message 0, "Please select a status.",
                // so the next attempts can go on in the same dialog.
                Control<QPushButton>(status, "btnSaveQuoteStatus")->click(); // no word chosen
                Control<QComboBox>(status, "cboQuoteStatus")->setCurrentText("Closed");
                // The question appears and is answered inside the click, so the answer has to be
                // queued before it.
                messages.Answer(mrNo);
                Control<QPushButton>(status, "btnSaveQuoteStatus")->click();
                // No changes nothing and keeps the dialog open, which is what allows the second
                // attempt.
                QCOMPARE(stored(id, "QuoteStatus"), QString("Open"));
                messages.Answer(mrYes);
                Control<QPushButton>(status, "btnSaveQuoteStatus")->click();
            });
            // Returns only when the status dialog has closed, so the checks below see the editor
            // as it is after finalizing.
            Control<QPushButton>(editor, "btnFinalizeQuote")->click();
            QCOMPARE(messages.Texts().value(0), QString("Please select a status."));
            // Message 1 is the question of the first attempt; the second attempt asks again after
            // it.
            QVERIFY(messages.Texts().value(1).startsWith("The Quote will be finalized and \rthe status will be changed.\r      "));
            QCOMPARE(Control<QLineEdit>(editor, "edtQuoteStatus")->text(), QString("Closed"));
            for (QWidget* w : std::initializer_list<QWidget*>{Control<QPushButton>(editor, "btnSaveQuoteClient"), Control<QPushButton>(editor, "btnFinalizeQuote"),
                                                              Control<QPushButton>(editor, "btnAddAccommQuoteLine"), Control<QPushButton>(editor, "btnSaveServiceQuote"),
                                                              Control<QPushButton>(editor, "btnCurrencyOK"), Control<QDateEdit>(editor, "dteValidUntil")})
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            // The name field is made read-only, not disabled like the buttons. Printing remains
            // possible.
            QVERIFY(Control<QLineEdit>(editor, "edtQuoteFirstName")->isReadOnly());
            QVERIFY(Control<QPushButton>(editor, "btnPrintQuote")->isEnabled());
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
        QCOMPARE(stored(id, "QuoteStatus"), QString("Closed"));
        // Opened afresh, the editor is locked by the stored status alone, without the status
        // dialog having run in that session.
        open("ViewQuote", id, [&](QDialog*) {
            QVERIFY(!Control<QPushButton>(editor, "btnSaveQuoteClient")->isEnabled());
            QCOMPARE(Control<TDataGrid>(editor, "grdQuoteLines")->RowCount(), 1); // its lines still show
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
    }

    // Another desk finalized the quotation while this one had it open: the clerk is told so, the
    // dialog closes and the editor shows the quotation as stored.
    void aQuotationFinalizedElsewhereIsShownAsStored()
    {
        const QString id = storeQuote("Open", 1);
        TMessageScript messages;
        // Starts as true, so the final check fails if the action that sets it did not run.
        bool dialogOpen = true;
        open("ViewQuote", id, [&](QDialog*) {
            TModalScript dialog;
            dialog.Then([&](QDialog*) {
                // Changes the row while the status dialog is already open, so the dialog goes on
                // with an outdated status.
                fx.exec("UPDATE QN_QUOTES SET QuoteStatus = 'Rejected' WHERE QuoteId = :PId", {{"PId", id}});
                Control<QComboBox>(status, "cboQuoteStatus")->setCurrentText("Closed");
                messages.Answer(mrYes);
                Control<QPushButton>(status, "btnSaveQuoteStatus")->click();
                // Read right after the click, to show that the dialog closed itself and the test
                // did not close it.
                dialogOpen = status->isVisible();
            });
            Control<QPushButton>(editor, "btnFinalizeQuote")->click();
            // Message 0 is the question answered with Yes; the notice follows it.
            QCOMPARE(messages.Texts().value(1), QString("This quotation was changed at another desk."));
            QCOMPARE(Control<QLineEdit>(editor, "edtQuoteStatus")->text(), QString("Rejected"));
            QVERIFY(!Control<QPushButton>(editor, "btnSaveQuoteClient")->isEnabled());
            QVERIFY(!Control<QPushButton>(editor, "btnFinalizeQuote")->isEnabled());
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
        QVERIFY(!dialogOpen);
        // The status set by the other desk is still there: "Closed" was not written over it.
        QCOMPARE(stored(id, "QuoteStatus"), QString("Rejected"));
    }

    // A quotation another desk deleted since it was listed opens saying so, empty and read-only.
    void aQuotationDeletedElsewhereIsToldNotFound()
    {
        const QString id = storeQuote("Open", 1);
        // The number stays in id, as it would in a list read before the deletion.
        fx.exec("DELETE FROM QN_QUOTES WHERE QuoteId = :P", {{"P", id}});
        TMessageScript messages;
        open("ViewQuote", id, [&](QDialog*) {
            // Checked before anything is clicked, so the message comes from opening the editor.
            QCOMPARE(messages.Texts(), QStringList{"Quotation " + id + " was not found: it may have been deleted at another desk."});
            QCOMPARE(Control<QLineEdit>(editor, "edtQuoteId")->text(), QString());
            QVERIFY(!Control<QPushButton>(editor, "btnSaveQuoteClient")->isEnabled());
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
    }

    // Opens the picker three times: closed without a pick, picked with the mouse, and picked with
    // the keyboard.
    void pickerReturnsOnlyWhatWasPicked()
    {
        const QString id = storeQuote("Closed", 0);
        // A left-over number that no quotation has. The picker must return an empty string after
        // Close, not this value.
        SelectedQuoteId = "QT-000099";
        {
            // Each round has a block of its own, so one script is gone before the next is set up.
            TModalScript modal;
            modal.Then([&](QDialog*) {
                QCOMPARE(Control<TDataGrid>(picker, "grdClosedQuotes")->RowCount(), 1);
                Control<TDataGrid>(picker, "grdClosedQuotes")->CellDoubleClicked(1, 0); // the header picks nothing
                Control<QPushButton>(picker, "btnCloseQuote")->click();
            });
            QCOMPARE(PickClosedQuoteForReservation(), QString());
        }
        {
            TModalScript modal;
            // The double click closes the picker as well, so no Close click follows.
            modal.Then([&](QDialog*) { Control<TDataGrid>(picker, "grdClosedQuotes")->CellDoubleClicked(1, 1); });
            QCOMPARE(PickClosedQuoteForReservation(), id);
        }
        {
            // Enter on the row picks it as the double click does.
            SelectedQuoteId.clear();
            TModalScript modal;
            modal.Then([&](QDialog*) {
                auto* grid = Control<TDataGrid>(picker, "grdClosedQuotes");
                grid->setFocus();
                // Down moves to the first row, and Return then picks it.
                QTest::keyClick(grid, Qt::Key_Down);
                QTest::keyClick(grid, Qt::Key_Return);
            });
            QCOMPARE(PickClosedQuoteForReservation(), id);
        }
        // The mark for picking on behalf of a reservation must be off again afterwards, or a later
        // use of the picker would still run in that mode.
        QVERIFY(!QuotePickForResv);
    }

    // A pick whose read fails is told once and takes nothing: the line asks for its tax rate or
    // service again instead of going out at 0 % or without its description.
    void aPickWhoseReadFailsAddsNoLine_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("tax rate") << "tax" << "QN_TAXTABLE" << "Please select a Tax Rate.";
        QTest::newRow("service") << "service" << "QN_SERVICE" << MsgQuoteServiceRequired;
    }
    // Takes one table away just while the pick is read, puts it back, and then tries to add the
    // line.
    void aPickWhoseReadFailsAddsNoLine()
    {
        QFETCH(QString, pick);
        QFETCH(QString, table);
        QFETCH(QString, refusal);
        const QString id = storeQuote("Open", 0);
        TMessageScript messages;
        QString taxShown;
        open("ViewQuote", id, [&](QDialog*) {
            // Done with the editor already open, so its lists are filled and only the read behind
            // the pick fails.
            fx.exec("ALTER TABLE " + table + " RENAME TO QN_AWAY");
            if (pick == "tax") {
                Control<TDataGrid>(editor, "grdQuoteRooms")->CellDoubleClicked(1, 1);
                Control<TDataGrid>(editor, "grdQuoteRates")->CellDoubleClicked(1, 1);
                Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->setCurrentIndex(0);
                emit Control<TDBLookupComboBox>(editor, "cboQuoteTaxID")->activated(0);
                // Put back before the line is added, so the second message is about the missing
                // tax rate and not about the table.
                fx.exec("ALTER TABLE QN_AWAY RENAME TO " + table);
                taxShown = Control<QLabel>(editor, "lblQuoteTaxDesc")->text();
                Control<QPushButton>(editor, "btnAddAccommQuoteLine")->click();
            } else {
                Control<TDataGrid>(editor, "grdserviceQuote")->CellDoubleClicked(1, 1);
                fx.exec("ALTER TABLE QN_AWAY RENAME TO " + table);
                // A price is entered so that the missing service is the only thing left to refuse.
                Control<TMoneyEdit>(editor, "edtQuoteServicePrice")->SetValue(30); // typed over
                Control<QPushButton>(editor, "btnSaveServiceQuote")->click();
            }
            Control<QPushButton>(editor, "btnCloseQuote")->click();
        });
        QCOMPARE(fx.count("QN_QUOTELINES"), 0);
        // The first message reports the failed read and the second is the refusal when the line is
        // added.
        QCOMPARE(messages.Texts().size(), 2);
        QCOMPARE(messages.Texts()[1], refusal);
        // Only the tax row fills this; for the service row it is empty from the start.
        QCOMPARE(taxShown, QString()); // no rate is named that was not read
    }

    // A closed quotation that cannot be read, or that another desk deleted while the picker was
    // open, copies nothing into the guest form, is not picked and is not told as fetched.
    void aClosedQuotationWhoseReadFailsCopiesNothing_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::newRow("table gone") << "ALTER TABLE QN_QUOTES RENAME TO QN_AWAY" << "Problem while fetching Quote : Details\r";
        QTest::newRow("deleted at another desk") << "DELETE FROM QN_QUOTES" << "Quotation QT-000001 was not found";
    }
    void aClosedQuotationWhoseReadFailsCopiesNothing()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        // The number is checked because the expected message and the status text below name it.
        QCOMPARE(storeQuote("Closed", 0), QString("QT-000001"));
        // A plain widget that carries the guest form's object name and its edit fields. Each
        // starts with "typed", so a value copied from the quotation would show.
        QWidget guest;
        guest.setObjectName("frmCreateQuendle");
        const QStringList& edits = StandIn::GuestQuoteEdits;
        for (const QString& name : edits) {
            auto* e = new QLineEdit(&guest);
            e->setObjectName(name);
            e->setText("typed");
        }
        TMessageScript messages;
        TModalScript modal;
        // Inside this test the name means the recorder of the status line, not the member window
        // of the same name.
        TStatusRecorder status;
        bool stayedOpen = false;
        modal.Then([&](QDialog*) {
            // Runs once the picker is open and its list is filled, so the row can still be double
            // clicked although its quotation can no longer be read.
            fx.exec(meanwhile);
            Control<TDataGrid>(picker, "grdClosedQuotes")->CellDoubleClicked(1, 1);
            if (meanwhile.contains("RENAME"))
                fx.exec("ALTER TABLE QN_AWAY RENAME TO QN_QUOTES");
            // Noted before the Close click, since a successful pick would have closed the picker
            // by itself.
            stayedOpen = picker->isVisible();
            Control<QPushButton>(picker, "btnCloseQuote")->click();
        });
        // Chooses the use in which the picker is not working for a reservation.
        QuotePickForResv = false;
        ShowModal(picker.get());
        for (const QString& name : edits)
            QCOMPARE(guest.findChild<QLineEdit*>(name)->text(), QString("typed"));
        QCOMPARE(picker->Picked(), QString());
        QVERIFY(stayedOpen);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith(told), qPrintable(messages.Texts()[0]));
        QVERIFY2(!status.Panel[0].contains("QT-000001 fetched"), qPrintable(status.Panel[0]));
    }

    // The quotation reads its organisation, header, lines and currency before the output is chosen:
    // a read that fails is told once and nothing is offered or printed.
    void aQuotationWhoseReadFailsPrintsNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("organisation") << "QN_COMPANY";
        QTest::newRow("header") << "QN_QUOTES";
        QTest::newRow("lines") << "QN_QUOTELINES";
        QTest::newRow("currency") << "QN_FOREX";
    }
    // Takes one of the tables away before printing. Each row must give a single message, no output
    // dialog and no file.
    void aQuotationWhoseReadFailsPrintsNothing()
    {
        QFETCH(QString, table);
        const QString id = storeQuote("Open", 2);
        // Switches the foreign currency on, so the print has a reason to read QN_FOREX, the table
        // the last row removes.
        fx.exec("UPDATE QN_QUOTES SET QuoteForexIndicator = 'Y', QuoteForexIdFK = 'EUR', QuoteForexRate = 2 WHERE QuoteId = :P",
                {{"P", id}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("quote.pdf");
        SelectedQuoteId = id;
        fx.exec("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript messages;
        TModalScript modal;
        // Queued only for the case that the output dialog appears after all. ShownNames below must
        // be empty, which shows it did not.
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        // An exception leaving PrintQuotation is noted here and not let through, so the table can
        // be put back first.
        const bool escaped = !RunGuarded([] { PrintQuotation(nullptr); });
        // Comes before the checks, because a failed check returns from the test at once and would
        // leave the table renamed.
        fx.exec("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QCOMPARE(messages.Texts().size(), 1);
        QCOMPARE(modal.ShownNames(), QStringList());
        QVERIFY(!QFile::exists(pdf));
    }

    // Prints 22 lines to a file and reads the text back, then draws a quotation without lines
    // straight onto a canvas.
    void printShowsLinesTotalsAndTheStoredRate()
    {
        fx.exec("UPDATE QN_COMPANY SET CompName = 'Harbour House', CompBankName = 'First Bank'");
        fx.exec("UPDATE QN_PARAMS SET ParmLetheadInd = 'S'");
        // One line more than the first page holds: 21 are expected there, and the last goes to
        // page 2 with the totals.
        const QString id = storeQuote("Open", 22);
        fx.exec("UPDATE QN_QUOTES SET QuoteForexIndicator = 'Y', QuoteForexIdFK = 'EUR', QuoteForexRate = 2 WHERE QuoteId = :P",
                {{"P", id}});
        // The rate now differs from the 2 stored with the quotation, so the print shows which of
        // the two it used.
        fx.exec("UPDATE QN_FOREX SET ForexRate = 3"); // changed since the quotation was made

        QTemporaryDir dir;
        const QString pdf = dir.filePath("quote.pdf");
        SelectedQuoteId = id;
        TModalScript modal;
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        PrintQuotation(nullptr);
        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("Harbour House"));
        QVERIFY(pages[0].contains("QUOTATION - " + id));
        QVERIFY(pages[0].contains(" - Open"));
        QVERIFY(pages[0].contains("First Bank"));
        QVERIFY(pages[0].contains("Ann Smith"));
        // Each line is called "Item n", so counting "Item " counts the lines on the page.
        QCOMPARE(pages[0].count("Item "), 21);
        QCOMPARE(pages[1].count("Item "), 1);
        // The status appears in the heading of the first page only, while the organisation's name
        // is repeated.
        QVERIFY(!pages[1].contains("Open"));
        QVERIFY(pages[1].contains("Harbour House"));
        const auto money = [](double v) { return FormatRegionalNumber(v, 2, true); };
        // 22 x 10 = 220, plus 33 of tax makes 253. At the stored rate of 2 these become 440, 66
        // and 506.
        for (double v : {220.0, 33.0, 253.0, 440.0, 66.0, 506.0})
            QVERIFY2(pages[1].contains(money(v)), qPrintable(money(v)));
        QVERIFY(pages[1].contains("Rate: 2"));
        // 253 * 3 = 759 would be the total at the changed rate.
        QVERIFY(!pages[1].contains(money(759))); // not today's rate
        QVERIFY(pages[1].contains("Accepted"));

        // Without lines: no totals, the acceptance line still.
        SelectedQuoteId = storeQuote("Open", 0);
        // The size is that of a landscape A4 sheet in inches. Drawing on a canvas needs no output
        // dialog and no file.
        TCanvas empty(QSizeF(11.69, 8.27));
        // Loading comes before drawing: DrawQuotation is given only the canvas and takes the
        // quotation from what was loaded.
        QVERIFY(LoadQuotation());
        DrawQuotation(empty);
        QCOMPARE(empty.PageCount(), 1);
        QVERIFY(!empty.PageTexts(1).join('|').contains("Totals"));
        QVERIFY(empty.FindText("Accepted"));
        // The column heading is still drawn for an empty quotation; only the "Totals" text is left
        // out.
        QVERIFY(empty.FindText("Total Quoted"));
    }

    // Looks at the position of the acceptance line, because text below the edge would still be
    // found by a search of the page texts.
    void acceptanceNeverRunsOffThePage()
    {
        // 18 lines leave the acceptance line below the paper's edge unless it goes to a new page.
        SelectedQuoteId = storeQuote("Open", 18);
        TCanvas c(QSizeF(11.69, 8.27));
        QVERIFY(LoadQuotation());
        DrawQuotation(c);
        // A null result means the text was not drawn, so it is checked before its position is
        // read.
        const TCanvasItem* accepted = c.FindText("Accepted");
        QVERIFY(accepted);
        // Leaves at least 0.3 inches to the lower edge: on a page 8.27 high the line must start
        // above 7.97.
        QVERIFY(accepted->Y < 8.27 - 0.3);
    }
};

// Supplies main. The generated moc code is included below because the Q_OBJECT class is declared
// in this .cpp and not in a header.
QTEST_MAIN(TestQuoteForm)
#include "tst_quoteform.moc"
