// Rooms, room rates, tax rates, services and currencies: their procedures' rules and their list
// forms driven through the widgets, with every dialog and message answered by the scripts.
#include "ChooserService.h"
#include "ConfigFixture.h"
#include "CurrDetails.h"
#include "GridFooters.h"
#include "IniFile.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "ListTab.h"
#include "ReferenceData.h"
#include "RoomsAndRates.h"
#include "SetUpCurrency.h"
#include "SetUpRooms.h"
#include "SetupRoomDetails.h"
#include "SetupRoomRates.h"
#include "SetupServiceDetails.h"
#include "SetupServices.h"
#include "SetupTaxRateDetails.h"
#include "SetupTaxRates.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Finds a control by its object name anywhere below the form. A wrong name, or a control of
// another class, ends the whole run through qFatal instead of returning null, so callers use the
// result without a check.
template <class T>
T* child(QWidget* form, const char* name)
{
    auto* w = form->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// findChild also matches subclasses, so a TMoneyEdit is found here too and can be read and typed
// into as a plain QLineEdit.
QLineEdit* edit(QWidget* form, const char* name)
{
    return child<QLineEdit>(form, name);
}

// Types into an edit as the user does (a money edit's key filter applies).
void type(QLineEdit* e, const QString& text)
{
    // Emptied first because the key clicks only insert at the cursor; without this, typing "40"
    // over an earlier "15,5" would leave both in the edit.
    e->clear();
    // Real key events pass through the edit's key handling one character at a time. setText()
    // would go past it, so tests use it only where the filter does not matter.
    QTest::keyClicks(e, text);
}

// Picks the item shown as text in a look-up list, as a click on it does.
void pick(TDBLookupComboBox* combo, const QString& text)
{
    // Matching by the start lets a caller give just the leading part of an item's text. The match
    // ignores case, and the first item that fits is taken.
    const int i = combo->findText(text, Qt::MatchStartsWith);
    // A failed check leaves only this helper, not the calling test: the failure is recorded and
    // the test runs on with nothing picked.
    QVERIFY2(i >= 0, qPrintable(text));
    // Setting the index by program does not emit activated(), which Qt keeps for a choice made by
    // the user. It is emitted by hand so that the form's reaction to a click runs as well.
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The field's texts of every row, top to bottom.
QStringList fieldTexts(TDataGrid* grid, const QString& field)
{
    // Grid rows count from 1 and the last one is RowCount() itself, hence the <= in the loop. An
    // empty grid gives an empty list.
    QStringList out;
    for (int r = 1; r <= grid->RowCount(); ++r)
        out << CellTextOf(grid, field, r);
    return out;
}

} // namespace

// QtTest runs init() and cleanup() around every test and around every data row of a test, so each
// starts with new forms and the same seeded rows. The forms and the procedures talk to each other
// through global variables (modes, selections, record fields), which the tests set and read
// directly. Message and modal scripts are local objects: they have to exist, with their answers
// queued, before the click that brings up the message or dialog.
class TestPricedLists : public QObject {
    Q_OBJECT
    TConfigFixture fx;

    // The priced lists' forms, created as start-up creates them (the fixture makes the two lists
    // that share a tab with a code list).
    void createForms()
    {
        // The forms live in global pointers that the tests reach them by. frmSetupRooms and
        // frmSetupServices are missing here because the fixture makes them.
        frmSetUpCurrency = new TfrmSetUpCurrency;
        frmCurrDetails = new TfrmCurrDetails;
        frmSetupTaxRates = new TfrmSetupTaxRates;
        frmSetupRoomRates = new TfrmSetupRoomRates;
        frmSetupRoomDetails = new TfrmSetupRoomDetails;
        frmSetupServiceDetails = new TfrmSetupServiceDetails;
        frmSetupTaxRateDetails = new TfrmSetupTaxRateDetails;
    }
    void dropForms()
    {
        // The parameter is a reference to the global pointer itself, so it is nulled along with
        // the delete. Taken by value, the globals would keep pointing at deleted forms.
        auto drop = [](auto& form) {
            delete form;
            form = nullptr;
        };
        drop(frmSetupTaxRates);
        drop(frmSetUpCurrency);
        drop(frmCurrDetails);
        drop(frmSetupRoomRates);
        drop(frmSetupRoomDetails);
        drop(frmSetupServiceDetails);
        drop(frmSetupTaxRateDetails);
    }

    // One of everything: a room type with room 101, a rate, two tax keys (VAT15 used by the
    // breakfast service), a service group and a currency.
    void seed()
    {
        // The tests count on these exact rows. There is one room, one rate and one currency, so
        // COUNT(*) = 1 proves that a refused delete left the row. ZERO is used by nothing, so a
        // test can add the single reference it wants to try. Both services hang on group {G1} and
        // VAT15, while {G2} stays empty for the check across groups. In the two service inserts
        // the neighbouring string literals join into one statement, so no comma may go between
        // them.
        for (const char* sql :
             {"INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT1}', 'Double')",
              "INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomPrintBroch) VALUES ('101', '{RT1}', 'Garden view', 2, 'Y')",
              "INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild) VALUES ('STD', 'Standard', 80, 40)",
              "INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT15', 'Standard', 15)",
              "INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('ZERO', 'Zero rated', 0)",
              "INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{G1}', 'Food', 'Service')",
              "INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{G2}', 'Drinks', 'Service')",
              "INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
              "VALUES ('{S1}', '{G1}', 'VAT15', 'Breakfast', 12.5, 'D')",
              "INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
              "VALUES ('{S2}', '{G1}', 'VAT15', 'Lunch', 20, 'D')",
              "INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate, ForexPos) VALUES ('{F1}', 'Euro', 'EUR', 0.92, 'PRE')"})
            fx.exec(QString::fromLatin1(sql));
    }

    // Reads the first column of the first row, whatever its name, so the query needs no alias.
    // QCOMPARE compares two doubles with a small relative tolerance, so a stored 0.861234 need not
    // come back bit for bit.
    double number(const QString& sql)
    {
        TADOQuery q(&fx.conn());
        q.SetSQL(sql);
        q.Open();
        return q.FieldByName(q.FieldNames().value(0)).AsFloat();
    }

    // Shows a list form (modally shown ones through a show, which runs the same FormShow) on a tab.
    static TDataGrid* showList(TReferenceListForm* form, int tab, const char* grid)
    {
        // A tab of -1 stands for a form whose grid is not on a tab to be chosen. Otherwise the
        // first tab widget found in the form is switched, after the form is shown.
        form->show();
        if (tab >= 0)
            form->findChild<QTabWidget*>()->setCurrentIndex(tab);
        return child<TDataGrid>(form, grid);
    }

private slots:
    // Runs once, ahead of the data functions, which already copy texts such as MsgTaxRateInUse
    // into their rows.
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        // The forms are built before the rows are seeded, so the lists can only show the seeded
        // rows if they read them when shown or later. Moving a fetch into a form's constructor
        // would leave the tests with grids that lack them.
        fx.setUp();
        createForms();
        seed();
    }
    void cleanup()
    {
        // The forms go before the fixture takes its set-up down. QtTest calls cleanup() after a
        // failed test too, so a failure does not carry forms or rows into the next one.
        dropForms();
        fx.tearDown();
        // The default locale belongs to the whole process. Tests that switch to fr_FR or de_DE
        // would otherwise change how the following ones read and show amounts.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // ---- Services: a duplicate is the same description (any case, any blanks) in the same group;
    // a service being changed may keep its own description.
    void serviceDuplicateRule_data()
    {
        // An empty selected GUID means that no service is being changed. The typed text is
        // compared with the seeded Breakfast {S1} and Lunch {S2}, both in group {G1}.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same group, other case") << "CREATE" << "{G1}" << "" << " BREAKFAST " << true;
        // Breakfast exists only in {G1}, so the same description in {G2} is no duplicate.
        QTest::newRow("other group") << "CREATE" << "{G2}" << "" << "Breakfast" << false;
        QTest::newRow("new description") << "CREATE" << "{G1}" << "" << "Dinner" << false;
        QTest::newRow("update keeps its own description") << "UPDATE" << "{G1}" << "{S1}" << "breakfast" << false;
        // {S1} may keep "Breakfast", but "lunch" belongs to {S2} in the same group, so the
        // exception for its own description does not apply.
        QTest::newRow("update to another service's description") << "UPDATE" << "{G1}" << "{S1}" << "lunch" << true;
    }
    void serviceDuplicateRule()
    {
        QFETCH(QString, mode);
        QFETCH(QString, group);
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(bool, duplicate);
        // The check takes its input from globals and reports through one. Clearing the flag first
        // keeps a true left by an earlier row from passing for a result of this one.
        DuplicateFound = false;
        ServiceMode = mode;
        ServiceNewGroupGuid = group;
        ServiceSelGuid = selected;
        // The selected service's description is fixed because {S1} is the only service the data
        // rows select. A row that selects {S2} would need "Lunch" here.
        ServiceSelDesc = selected.isEmpty() ? QString() : QStringLiteral("Breakfast");
        // The outer blanks come off here, before the call, so " BREAKFAST " reaches
        // CheckServiceExists() as "BREAKFAST" and differs from the stored text in case alone.
        ServiceNewDesc = typed.trimmed();
        CheckServiceExists();
        QCOMPARE(DuplicateFound, duplicate);
    }

    // ---- Amounts typed in the regional format are stored as the number typed.
    void amountsAreStoredAsTyped_data()
    {
        // All three texts mean 1234.50 in their own locale. The point and the comma swap roles
        // between en_US and de_DE, so a parser with fixed separators fails at least one row.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma locale, blank groups") << "fr_FR" << "1 234,50";
        QTest::newRow("point locale, comma groups") << "en_US" << "1,234.50";
        QTest::newRow("comma locale, point groups") << "de_DE" << "1.234,50";
    }
    void amountsAreStoredAsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        // init() has already built the forms under the earlier default, so the money edits must
        // follow the locale in force when they are used, not the one they were created in.
        QLocale::setDefault(QLocale(locale));
        TMessageScript messages;
        TStatusRecorder status;

        // A service's price through its dialog.
        ServiceMode = "CREATE";
        // The dialog is shown with show() instead of through the list's New button, so it does not
        // block and the test can drive it line by line without a modal script. The mode has to be
        // set beforehand.
        frmSetupServiceDetails->show();
        pick(child<TDBLookupComboBox>(frmSetupServiceDetails, "cboServiceID"), "Drinks");
        edit(frmSetupServiceDetails, "edtServiceDesc")->setText("Wine");
        // Typed by keys so that the group and decimal signs have to get past the key filter;
        // setText() would not show whether they do.
        type(edit(frmSetupServiceDetails, "edtServicePrice"), typed);
        pick(child<TDBLookupComboBox>(frmSetupServiceDetails, "cboTaxID"), "VAT15");
        Button(frmSetupServiceDetails, "btnSave")->click();
        // No message is expected, so any refusal fails the test, and its text is joined into the
        // failure output to show why the save was turned down.
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        // A misread separator shows up clearly: "1.234,50" with its point taken as the decimal
        // sign would give 1.234 instead of 1234.50.
        QCOMPARE(number("SELECT ServPrice FROM QN_SERVICE WHERE ServDesc = 'Wine'"), 1234.50);

        // A rate's amounts through the rate dialog.
        RateMode = "CREATE";
        frmSetupRoomRates->show();
        edit(frmSetupRoomRates, "edtRateType")->setText("HIGH");
        // The adult rate also meets the rule that the rack amounts may not both be zero, so this
        // save depends only on how the amounts are read.
        type(edit(frmSetupRoomRates, "edtAdultRate"), typed);
        type(edit(frmSetupRoomRates, "edtChildStoRate"), typed);
        Button(frmSetupRoomRates, "btnSave")->click();
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        QCOMPARE(number("SELECT RateAdult FROM QN_ROOMRATE WHERE RateID = 'HIGH'"), 1234.50);
        QCOMPARE(number("SELECT RateStoChild FROM QN_ROOMRATE WHERE RateID = 'HIGH'"), 1234.50);
    }

    // ---- A typing error in an amount is refused naming the field; nothing is stored, no 0.
    void unreadableAmountIsRefused_data()
    {
        // Every row holds only digits and separators, so it passes as typing and has to be caught
        // when the value is read. In en_US, "15,5" has a group sign followed by one digit instead
        // of three; guessing 155 or 15.5 would store a wrong price.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a comma where commas group") << "en_US" << "15,5";
        QTest::newRow("two points in a row") << "en_US" << "12..5";
        QTest::newRow("two decimal points") << "en_US" << "1.2.3";
        QTest::newRow("two decimal commas") << "de_DE" << "1,2,3";
    }
    void unreadableAmountIsRefused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(locale));
        TMessageScript messages;
        auto* adult = child<TMoneyEdit>(frmSetupRoomRates, "edtAdultRate");
        // The trailing underscore keeps the variable from hiding the child() helper, which is
        // called in its own initialiser.
        auto* child_ = child<TMoneyEdit>(frmSetupRoomRates, "edtChildStoRate");
        RateMode = "CREATE";
        frmSetupRoomRates->show();
        edit(frmSetupRoomRates, "edtRateType")->setText("HIGH");
        // A good adult rate satisfies the rule about required amounts, so the only possible
        // complaint left is the one about the child amount.
        type(adult, "80");
        type(child_, typed);
        QVERIFY(!child_->IsValid());
        // An unreadable amount is NaN, not 0, so that code which uses the value cannot take a
        // typing error for a price of nothing.
        QVERIFY(qIsNaN(child_->Value()));
        // Emitted by hand to stand for leaving the edit. That is the moment when a readable amount
        // may be reformatted, and an unreadable one must stay as it is.
        emit child_->editingFinished();
        QCOMPARE(child_->text(), typed); // left as typed for the message to show
        Button(frmSetupRoomRates, "btnSave")->click();
        // Exactly one message is required before the first is read by index. Only its start is
        // compared, so the text may go on after the quoted value.
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(messages.Texts()[0].startsWith("The value of \"Child STO Rate\" cannot be read: \"" + typed + "\"."),
                 qPrintable(messages.Texts()[0]));
        // The refusal must leave the dialog open with its entries. The second save below relies on
        // this: only the child amount is typed again, while HIGH and 80 are still there from
        // before.
        QVERIFY(frmSetupRoomRates->isVisible());
        // fx.count() takes what follows FROM, so a WHERE clause can be given together with the
        // table's name.
        QCOMPARE(fx.count("QN_ROOMRATE WHERE RateID = 'HIGH'"), 0);
        // Mended, it saves.
        messages.Clear();
        type(child_, "40");
        Button(frmSetupRoomRates, "btnSave")->click();
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        QCOMPARE(number("SELECT RateStoChild FROM QN_ROOMRATE WHERE RateID = 'HIGH'"), 40.0);
    }

    void moneyEditTakesOnlyNumbers()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto* perc = child<TMoneyEdit>(frmSetupTaxRateDetails, "edtTaxPerc");
        // The minus sign and the x are dropped as they are typed and the rest stays: "-1x5.5"
        // becomes "15.5".
        type(perc, "-1x5.5");
        QCOMPARE(perc->text(), QString("15.5")); // no sign for a percentage, no letters
        auto* price = child<TMoneyEdit>(frmSetupServiceDetails, "edtServicePrice");
        // Groups that would not fit the edit's length are left out rather than cutting digits.
        price->SetValue(1234567.5);
        QCOMPARE(price->text(), QString("1234567.50"));
        QCOMPARE(price->Value(), 1234567.5);
        // A zero is a real amount and is shown as such, not as an empty edit.
        price->SetValue(0);
        QCOMPARE(price->text(), QString("0.00"));
    }

    // ---- A rate's validity dates are bound as dates: the last day is inside, the next day not.
    void rateIsFoundOnItsLastDayOnly_data()
    {
        // The rate made by the test runs from 1 to 31 March 2026. The rows stand on both ends and
        // one day outside them, where a date compared as text or with a time part would go wrong
        // first.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("found");
        QTest::newRow("first day") << QDate(2026, 3, 1) << true;
        QTest::newRow("last day") << QDate(2026, 3, 31) << true;
        QTest::newRow("the day after") << QDate(2026, 4, 1) << false;
        QTest::newRow("the day before") << QDate(2026, 2, 28) << false;
    }
    void rateIsFoundOnItsLastDayOnly()
    {
        QFETCH(QDate, day);
        QFETCH(bool, found);
        TStatusRecorder status;
        // The blanks are there on purpose. The query below looks for 'MARCH', so InsertRoomRate()
        // has to store the key without them or the two days inside the range find nothing.
        RateRecId = " MARCH ";
        RateRecDesc = "March";
        RateRecAdult = 100;
        RateRecFromDate = QDate(2026, 3, 1);
        RateRecToDate = QDate(2026, 3, 31);
        InsertRoomRate();
        QCOMPARE(status.Simple, QString("Success"));
        TADOQuery q(&fx.conn());
        // The parameter stands in two places and is given once by name. Naming the rate keeps the
        // seeded STD out of the count.
        q.SetSQL("SELECT RateID FROM QN_ROOMRATE WHERE RateFromDate <= :PDay AND RateToDate >= :PDay AND RateID = 'MARCH'");
        q.Parameters.ParamByName("PDay").Value = day;
        q.Open();
        QCOMPARE(q.RecordCount(), found ? 1 : 0);
    }

    // ---- Deletes of referenced rows are refused with the list's text; the row stays.
    void referencedRowIsNotDeleted_data()
    {
        // A row says which list to open, which entry to pick, an SQL statement that adds the
        // reference (empty where the seed already has one), the message text and caption expected,
        // and a count that must still give 1 after the refused delete.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("remaining");
        const QString tax = MsgTaxRateInUse;
        // Two tax keys are seeded, so the count is narrowed to the one being deleted. For rooms,
        // rates and currencies the seed has one row each and a plain count will do.
        const QString taxLeft = "SELECT COUNT(*) FROM QN_TAXTABLE WHERE TaxKeyID = '%1'";
        QTest::newRow("tax key used by a service") << "tax" << "VAT15" << "" << tax << "Cannot Delete Tax Rate"
                                                   << taxLeft.arg("VAT15");
        QTest::newRow("tax key as the parameter default")
            << "tax" << "ZERO" << "UPDATE QN_PARAMS SET ParmDefTaxId = 'ZERO'" << tax << "Cannot Delete Tax Rate" << taxLeft.arg("ZERO");
        QTest::newRow("tax key on a bill line")
            << "tax" << "ZERO" << "INSERT INTO QN_BILLLINES (BillLineID, BillLineTaxID) VALUES ('{L1}', 'ZERO')" << tax
            << "Cannot Delete Tax Rate" << taxLeft.arg("ZERO");
        // The reservation holds 'zero ' in small letters with a blank behind it. It must still
        // count as a use of ZERO, or a key could be deleted while a reservation refers to it.
        QTest::newRow("tax key on a reservation, other case")
            << "tax" << "ZERO" << "INSERT INTO qn_RESERVA (ResvNo, ResvTaxKeyIdFK) VALUES ('RV-000001', 'zero ')" << tax
            << "Cannot Delete Tax Rate" << taxLeft.arg("ZERO");
        QTest::newRow("room with an allocation")
            << "room" << "101" << "INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo) VALUES ('RV-000001', '101')" << MsgRoomInUse
            << "Cannot Delete Room Number" << "SELECT COUNT(*) FROM QN_ROOMS";
        QTest::newRow("rate on an allocation")
            << "rate" << "STD" << "INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocRateIdFK) VALUES ('RV-000001', '101', 'STD')"
            << MsgRateInUse << "Room Rate in use" << "SELECT COUNT(*) FROM QN_ROOMRATE";
        QTest::newRow("rate as the online default") << "rate" << "STD" << "UPDATE QN_PARAMS SET ParmDefRoomRateId = 'STD'"
                                                    << MsgRateInUse << "Room Rate in use" << "SELECT COUNT(*) FROM QN_ROOMRATE";
        // Two services are seeded, so the row is named by its GUID.
        const QString servLeft = "SELECT COUNT(*) FROM QN_SERVICE WHERE ServGUID = '{S1}'";
        QTest::newRow("service on a bill line")
            << "service" << "Breakfast" << "INSERT INTO QN_BILLLINES (BillLineID, BillLineServTypeID) VALUES ('{L1}', '{S1}')"
            << MsgServiceInUse << "Cannot Delete Service" << servLeft;
        QTest::newRow("service as the parameter default") << "service" << "Breakfast"
                                                          << "UPDATE QN_PARAMS SET ParmDefResvServiceId = '{S1}'" << MsgServiceInUse
                                                          << "Cannot Delete Service" << servLeft;
        // The text is written out because it is compared character by character, including the \r
        // that breaks the line.
        const QString cur = "The currency cannot be deleted. It is referenced\rby a reservation, a bill or a quotation.";
        const QString curLeft = "SELECT COUNT(*) FROM QN_FOREX";
        QTest::newRow("currency of a reservation")
            << "currency" << "Euro" << "INSERT INTO qn_RESERVA (ResvNo, ResvCurrencyIdFK) VALUES ('RV-000001', '{F1}')" << cur
            << "Cannot Delete Currency" << curLeft;
        QTest::newRow("currency of a bill") << "currency" << "Euro"
                                            << "INSERT INTO qn_BILLHEADER (BillNo, BillCurrIdFK) VALUES ('BL-000001', '{F1}')" << cur
                                            << "Cannot Delete Currency" << curLeft;
        QTest::newRow("currency of a quotation") << "currency" << "Euro"
                                                 << "INSERT INTO QN_QUOTES (QuoteId, QuoteForexIdFK) VALUES ('QT-000001', '{F1}')" << cur
                                                 << "Cannot Delete Currency" << curLeft;
    }
    void referencedRowIsNotDeleted()
    {
        QFETCH(QString, list);
        // Within this function the name hides the pick() helper; rows are chosen by clicking the
        // grid instead.
        QFETCH(QString, pick);
        QFETCH(QString, reference);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, remaining);
        // The reference has to be in the database before Delete is clicked, since the refusal
        // depends on it.
        if (!reference.isEmpty())
            fx.exec(reference);
        // Where a list is found: its form, the tab or -1, and the object names of the grid and the
        // delete button. The data rows carry only a short word for it, because QtTest calls the
        // data function before init() has created the forms and the pointers would not be valid
        // there.
        struct TWhere {
            TReferenceListForm* form;
            int tab;
            const char* grid;
            const char* del;
        };
        // Whatever is not tax, room, rate or service falls through to the currency list, so a
        // misspelt word in a data row would open that form.
        const TWhere where = list == "tax"       ? TWhere{frmSetupTaxRates, 0, "grdSetUpTaxRates", "btnDeleteTaxRate"}
                             : list == "room"    ? TWhere{frmSetupRooms, 1, "grdSetUpRooms", "btnDeleteRoom"}
                             : list == "rate"    ? TWhere{frmSetupRooms, 2, "grdSetUpRoomRates", "bntDeleteRate"}
                             : list == "service" ? TWhere{frmSetupServices, 1, "grdSetupServices", "btnDeleteService"}
                                                 : TWhere{frmSetUpCurrency, -1, "grdCurrency", "btnDeleteCurrency"};
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(where.form, where.tab, where.grid);
        // The field a row is picked by: services by description.
        const QString field = list == "tax"    ? "TaxKeyID"
                              : list == "room" ? "RoomNo"
                              : list == "rate" ? "RateID"
                              : list == "service" ? "ServDesc"
                                                  : "ForexName";
        // Checked before the click: a row that is not found would leave nothing selected, and the
        // message would then be about the missing selection and not about the reference.
        const int row = GridRowOf(grid, field, pick);
        QVERIFY(row > 0);
        ClickCell(grid, 1, row);
        Button(where.form, where.del)->click();
        // One message in all means that the refusal comes at once, without first asking whether to
        // delete.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown()[0].Text, text);
        QCOMPARE(messages.Shown()[0].Caption, caption);
        QCOMPARE(fx.value(remaining).toInt(), 1);
    }

    void unusedCurrencyAsksAndThenGoes()
    {
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetUpCurrency, -1, "grdCurrency");
        // The answer is queued before the click because the question is asked and answered while
        // click() is still running.
        messages.Answer(mrNo);
        ClickCell(grid, 1, GridRowOf(grid, "ForexName", "Euro"));
        Button(frmSetUpCurrency, "btnDeleteCurrency")->click();
        QCOMPARE(messages.Texts(), QStringList({"Are you sure you want to delete currency: Euro?"}));
        // Answering No must leave the row where it is.
        QCOMPARE(fx.count("QN_FOREX"), 1);
        // Drops the first question from the record, so that the count below covers the second
        // round alone.
        messages.Clear();
        messages.Answer(mrYes);
        Button(frmSetUpCurrency, "btnDeleteCurrency")->click(); // the selection stays after an action
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(fx.count("QN_FOREX"), 0);
        QCOMPARE(status.Simple, QString("Success - currency deleted. "));
        QCOMPARE(grid->RowCount(), 0);
        // The deleted currency is no longer picked.
        messages.Clear();
        // Delete must also empty the remembered selection. If it did not, Change would open a
        // dialog for a row that is gone, and no modal script is waiting here to answer one.
        Button(frmSetUpCurrency, "btnChangeCurrency")->click();
        QCOMPARE(messages.Texts(), QStringList({"No currency was selected."}));
    }

    // ---- A change whose row went meanwhile (another desk deleted it) keeps what was typed.
    void failedChangeKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("tax rate") << "tax";
        QTest::newRow("service") << "service";
    }
    void failedChangeKeepsWhatWasTyped()
    {
        QFETCH(QString, list);
        const bool tax = list == "tax";
        TMessageScript messages;
        TStatusRecorder status;
        // The two branches have different pointer types. Casting one to the common base gives the
        // conditional a single type, to which the other converts.
        TReferenceListForm* form = tax ? static_cast<TReferenceListForm*>(frmSetupTaxRates) : frmSetupServices;
        TDataGrid* grid = showList(form, tax ? 0 : 1, tax ? "grdSetUpTaxRates" : "grdSetupServices");
        // The order matters: the row is selected while it still exists and then deleted behind the
        // form's back. The grid goes on showing it, and the update finds no row to change.
        ClickCell(grid, 1, tax ? GridRowOf(grid, "TaxKeyID", "ZERO") : GridRowOf(grid, "ServDesc", "Lunch"));
        fx.exec(tax ? "DELETE FROM QN_TAXTABLE WHERE TaxKeyID = 'ZERO'" : "DELETE FROM QN_SERVICE WHERE ServGUID = '{S2}'");
        TModalScript modal;
        // What the script sees is carried out in locals and checked after the dialog has closed. A
        // failed check inside the lambda would return from the lambda early and skip the Cancel
        // click that closes the dialog.
        bool open = false;
        QString kept;
        modal.Then([&](QDialog* d) {
            QLineEdit* desc = edit(d, tax ? "edtTaxDesc" : "edtServiceDesc");
            desc->setText("Typed again");
            Button(d, "btnSave")->click();
            open = d->isVisible();
            kept = desc->text();
            Button(d, "btnCancel")->click();
        });
        // The click returns only when the dialog has closed, so the whole script above runs inside
        // this call.
        Button(form, tax ? "btnChangeTaxRate" : "btnChangeService")->click();
        QVERIFY(open);
        QCOMPARE(kept, QString("Typed again"));
        // The two forms report in different places: the tax failure is the status line's simple
        // text, the service failure its first panel.
        if (tax)
            QCOMPARE(status.Simple, QString("Failure - retry Tax update action"));
        else
            QCOMPARE(status.Panel[0], QString("Failure - retry Service update action"));
    }

    // ---- The room fetches used outside the set-up forms.
    void brochureListsPrintedRoomsWithATypeAndBedsAreSummed()
    {
        // Both rooms must stay out of the brochure for different reasons: 102 is not marked for
        // printing, and 099 is marked but refers to a room type that does not exist. That leaves
        // only the seeded 101.
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomPrintBroch) VALUES ('102', '{RT1}', 'Court', 3, 'N')");
        fx.exec("INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps, RoomPrintBroch) VALUES ('099', '{GONE}', 'Attic', 4, 'Y')");
        // The fetch procedures share this one query. Each call prepares it and the caller opens
        // it, so it is closed before the next fetch.
        TADOQuery& q = fx.mod->RoomQuery;
        FetchRoomsForBrochure();
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("RoomDesc").AsString(), QString("Garden view"));
        QCOMPARE(q.FieldByName("RoomTypeDesc").AsString(), QString("Double"));
        q.Close();
        FetchTotalRoomSleeps();
        q.Open();
        // The total takes in every room, printed or not and with or without a known type: 2 + 3 +
        // 4 = 9.
        QCOMPARE(q.FieldByName("TotalRoomSleeps").AsInteger(), 9);
        q.Close();
        FetchRoomList();
        q.Open();
        QStringList rooms;
        for (q.First(); !q.Eof(); q.Next())
            rooms << q.FieldByName("RoomNo").AsString();
        // The list comes sorted by room number: 099 was inserted last and stands first.
        QCOMPARE(rooms, QStringList({"099", "101", "102"}));
        q.Close();
        // An SQL sum over no rows is NULL, not 0, so users of the total have to allow for a hotel
        // without rooms.
        fx.exec("DELETE FROM QN_ROOMS");
        FetchTotalRoomSleeps();
        q.Open();
        QVERIFY(q.FieldByName("TotalRoomSleeps").IsNull());
        q.Close();
    }

    // ---- The room dialog shows the gallery folder; a missing file or folder is shown, never an error.
    void roomDialogShowsTheGalleryFolder_data()
    {
        // A null stored value means that no ini file is written at all. The second row ends in a
        // blank that must be gone from the folder shown.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no file") << QString() << "Path not found. Please define it";
        QTest::newRow("a folder that does not exist") << "/nowhere/gallery/ " << "/nowhere/gallery/";
    }
    void roomDialogShowsTheGalleryFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        // Points the ini lookup into a temporary folder, so that a gallery file on the machine
        // running the test cannot affect the result. Neither subfolder exists yet.
        SetGalleryIniFolders(dir.filePath("program"), dir.filePath("user"));
        // Tests for null, not for empty, so that a later row could store an empty folder in a file
        // that does exist.
        if (!stored.isNull()) {
            // The path comes from GalleryIniFile(), which depends on the folders set above. Its
            // folder has to be made before the value can be written.
            QDir().mkpath(QFileInfo(GalleryIniFile()).absolutePath());
            QVERIFY(WriteProfileString(GalleryIniFile(), "QUENDLES GALLERY", "QNGALLERYHOME", stored));
        }
        TMessageScript messages;
        RoomMode = "CREATE";
        frmSetupRoomDetails->show();
        // Set back right after the show and ahead of the checks: a failing QCOMPARE leaves the
        // function at once, and a reset placed lower down would be skipped, so later tests would
        // look in a deleted folder.
        SetGalleryIniFolders({}, {});
        QCOMPARE(edit(frmSetupRoomDetails, "edtImageFolderPath")->text(), shown);
        QVERIFY(messages.Shown().isEmpty());

        // Browse keeps only the picked file's name; a cancelled choice keeps the name shown.
        TChooserScript chooser;
        // The answers are used in order, one per click. The invalid QVariant stands for a
        // cancelled choice, which must not wipe the name picked before it.
        chooser.Answer(QStringLiteral("/nowhere/gallery/room101.bmp"));
        chooser.Answer(QVariant());
        Button(frmSetupRoomDetails, "btnBrowse2")->click();
        QCOMPARE(edit(frmSetupRoomDetails, "edtImage2")->text(), QString("room101.bmp"));
        Button(frmSetupRoomDetails, "btnBrowse2")->click();
        QCOMPARE(edit(frmSetupRoomDetails, "edtImage2")->text(), QString("room101.bmp"));
        // Proves that the second click really asked again and that the name was not kept simply
        // because no chooser came up.
        QCOMPARE(chooser.Requests().size(), 2);
    }

    // ---- Each list form through its widgets: New, Change and Delete.
    void roomsNewChangeDelete()
    {
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetupRooms, 1, "grdSetUpRooms");
        QCOMPARE(grid->HeaderText(1), QString("Room #"));
        QCOMPARE(fieldTexts(grid, "RoomNo"), QStringList({"101"}));
        {
            // The inner block ends this script's life before the next one is set up, so each
            // dialog has its own script and its own count of dialogs shown.
            TModalScript modal;
            // The lambda runs while the dialog is open, inside the click on btnAddRoom below. A
            // failed check in it leaves only the lambda.
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("New Room"));
                // New rooms start with one bed. The value is not touched before the first save,
                // which is why the stored row is expected with RoomSleeps = 1.
                QCOMPARE(edit(d, "edtRoomSleeps")->text(), QString("1"));
                // The blanks around the number must not be stored: the row is looked up afterwards
                // as '102'.
                edit(d, "edtRoomNumber")->setText(" 102 ");
                pick(child<TDBLookupComboBox>(d, "cboRoomType"), "Double");
                QCOMPARE(edit(d, "edtRoomType")->text(), QString("Double"));
                edit(d, "edtRoomDesc")->setText("Court view");
                child<QCheckBox>(d, "chkPrintBrochure")->setChecked(true);
                Button(d, "btnSave")->click();
                QVERIFY(d->isVisible()); // stays open, empty, for the next room
                QCOMPARE(edit(d, "edtRoomNumber")->text(), QString());
                // 101 comes from the seed. The other fields are filled in properly so that the
                // number already in use is the only reason for a refusal.
                edit(d, "edtRoomNumber")->setText("101");
                pick(child<TDBLookupComboBox>(d, "cboRoomType"), "Double");
                edit(d, "edtRoomDesc")->setText("Twin");
                edit(d, "edtRoomSleeps")->setText("2");
                Button(d, "btnSave")->click();
                QCOMPARE(messages.Texts(), QStringList({MsgRoomNoExists}));
                Button(d, "btnCancel")->click();
            });
            Button(frmSetupRooms, "btnAddRoom")->click();
            QCOMPARE(modal.Shown().size(), 1);
        }
        QCOMPARE(fieldTexts(grid, "RoomNo"), QStringList({"101", "102"}));
        QCOMPARE(fx.count("QN_ROOMS WHERE RoomNo = '102' AND RoomPrintBroch = 'Y' AND RoomSleeps = 1"), 1);
        messages.Clear();
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("Change Room Details"));
                // The room number is the row's key and cannot be edited in a change.
                QVERIFY(!edit(d, "edtRoomNumber")->isEnabled());
                QCOMPARE(edit(d, "edtRoomNumber")->text(), QString("102"));
                QCOMPARE(edit(d, "edtRoomDesc")->text(), QString("Court view"));
                QCOMPARE(edit(d, "edtRoomType")->text(), QString("Double"));
                QVERIFY(child<QCheckBox>(d, "chkPrintBrochure")->isChecked());
                edit(d, "edtRoomSleeps")->setText("4");
                Button(d, "btnSave")->click();
                // Unlike New, which stays open for another entry, a successful change closes the
                // dialog.
                QVERIFY(!d->isVisible());
            });
            ClickCell(grid, 1, GridRowOf(grid, "RoomNo", "102"), true); // a double click runs Change
            QCOMPARE(modal.Shown().size(), 1);
        }
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QCOMPARE(fx.value("SELECT RoomSleeps FROM QN_ROOMS WHERE RoomNo = '102'").toInt(), 4);
        QCOMPARE(SelectedRoomNo, QString("102")); // the room list keeps its selection
        // No new click on the grid is needed, since the selection was kept. No answer is queued
        // for the question either, and the room still goes; a test that wants a refusal has to
        // queue mrNo.
        Button(frmSetupRooms, "btnDeleteRoom")->click();
        QCOMPARE(messages.Texts(), QStringList({"Are you sure you want to delete room: 102?"}));
        QCOMPARE(fieldTexts(grid, "RoomNo"), QStringList({"101"}));
        QCOMPARE(status.Simple, QString("Success - 1 record affected - room: 102 deleted"));
    }

    void ratesNewChangeDelete()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The seed has no season, so the look-up would have nothing to pick.
        fx.exec("INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('{SE1}', 'Summer')");
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetupRooms, 2, "grdSetUpRoomRates");
        QCOMPARE(grid->HeaderText(3), QString("Adult Rack Rate"));
        QVERIFY(grid->columnWidth(0) < 40); // the indicator column stays narrow beside nine columns
        // Amounts are shown with two decimals, so the seeded 80 reads 80.00.
        QCOMPARE(CellTextOf(grid, "RateAdult", GridRowOf(grid, "RateID", "STD")), QString("80.00"));
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("New Room Rate"));
                QCOMPARE(edit(d, "edtAdultRate")->text(), QString("0.00"));
                edit(d, "edtRateType")->setText("SUM");
                Button(d, "btnSave")->click(); // both rack amounts 0.00
                // A child rate alone is enough. The adult rate stays 0.00 and the later save goes
                // through.
                type(edit(d, "edtChildRate"), "1250.5");
                child<QDateEdit>(d, "dteRateFromDate")->setDate(QDate(2026, 6, 2));
                child<QDateEdit>(d, "dteRateToDate")->setDate(QDate(2026, 6, 1));
                Button(d, "btnSave")->click(); // to before from
                // The same day for both ends is allowed and gives a rate valid for one day; only a
                // to date before the from date is refused.
                child<QDateEdit>(d, "dteRateToDate")->setDate(QDate(2026, 6, 2));
                pick(child<TDBLookupComboBox>(d, "cboRateSeason"), "Summer");
                Button(d, "btnSave")->click();
                Button(d, "btnCancel")->click();
            });
            Button(frmSetupRooms, "btnAddRate")->click();
        }
        // Two of the three saves are refused, in this order. The third adds no message.
        QCOMPARE(messages.Texts(), QStringList({MsgRateAmountRequired, MsgFromDateAfterToDate}));
        QCOMPARE(CellTextOf(grid, "RateChild", GridRowOf(grid, "RateID", "SUM")), QString("1,250.50"));
        QCOMPARE(CellTextOf(grid, "ResSeasonDesc", GridRowOf(grid, "RateID", "SUM")), QString("Summer"));
        messages.Clear();
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("Change Room Rate"));
                QCOMPARE(edit(d, "edtChildRate")->text(), QString("1,250.50"));
                QCOMPARE(edit(d, "edtRateSeason")->text(), QString("Summer"));
                QCOMPARE(child<QDateEdit>(d, "dteRateFromDate")->date(), QDate(2026, 6, 2));
                // Amounts are kept to two decimals, so 99.999 is rounded up and the stored rate is
                // checked below as 100.
                type(edit(d, "edtAdultRate"), "99.999");
                // The season is removed by emptying the edit beside the list. The row then holds
                // an empty text, not NULL, as the count below requires.
                edit(d, "edtRateSeason")->clear(); // saved without a season
                Button(d, "btnSave")->click();
            });
            ClickCell(grid, 1, GridRowOf(grid, "RateID", "SUM"));
            Button(frmSetupRooms, "btnChangeRate")->click();
            QCOMPARE(modal.Shown().size(), 1);
        }
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QCOMPARE(number("SELECT RateAdult FROM QN_ROOMRATE WHERE RateID = 'SUM'"), 100.0);
        QCOMPARE(fx.count("QN_ROOMRATE WHERE RateID = 'SUM' AND RateSeasonIdFK = ''"), 1);
        // Rates differ from rooms here: the selection is gone after a change, so Delete refuses
        // until a row is clicked again.
        QVERIFY(RateSelId.isEmpty()); // cleared after Change
        Button(frmSetupRooms, "bntDeleteRate")->click();
        QCOMPARE(messages.Texts(), QStringList({MsgNoRateToDelete}));
        messages.Clear();
        ClickCell(grid, 1, GridRowOf(grid, "RateID", "SUM"));
        Button(frmSetupRooms, "bntDeleteRate")->click();
        QCOMPARE(messages.Texts(), QStringList({"Are you sure you want to delete rate type: SUM?"}));
        QCOMPARE(fieldTexts(grid, "RateID"), QStringList({"STD"}));
        QCOMPARE(status.Simple, QString("Success - 1 record affected - room rate: SUM deleted"));
    }

    void servicesNewChangeDelete()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetupServices, 1, "grdSetupServices");
        // The GUIDs are in the grid as columns but hidden, so the user does not see the keys.
        QVERIFY(grid->isColumnHidden(grid->ColumnOfField("ServGUID")) && grid->isColumnHidden(grid->ColumnOfField("ServIDFK")));
        QCOMPARE(grid->HeaderText(8), QString("Serv Account #"));
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("New Service"));
                QVERIFY(child<QRadioButton>(d, "radServiceDebit")->isChecked());
                pick(child<TDBLookupComboBox>(d, "cboServiceID"), "Food");
                edit(d, "edtServiceDesc")->setText("  Dinner ");
                type(edit(d, "edtServicePrice"), "35");
                // The tax key is required. The dialog keeps what was entered, so only the missing
                // key is added before the second save.
                Button(d, "btnSave")->click(); // no tax key
                pick(child<TDBLookupComboBox>(d, "cboTaxID"), "ZERO");
                QCOMPARE(edit(d, "edtTaxID")->text(), QString("ZERO"));
                child<QRadioButton>(d, "radServiceCredit")->setChecked(true);
                edit(d, "edtExtAcctNo")->setText(" 4100 ");
                Button(d, "btnSave")->click();
                QVERIFY(d->isVisible());
                Button(d, "btnCancel")->click();
            });
            Button(frmSetupServices, "btnAddService")->click();
        }
        QCOMPARE(messages.Texts(), QStringList({MsgTaxIdRequired}));
        QCOMPARE(status.Panel[0], QString("Success service created. "));
        // Checks in one go that description and account number lost their blanks, that Food was
        // stored as its GUID {G1}, that credit became 'C', and that a new service is marked active
        // although the test never set that.
        QCOMPARE(fx.count("QN_SERVICE WHERE ServDesc = 'Dinner' AND ServIDFK = '{G1}' AND ServDC = 'C' "
                          "AND ServAccNo = '4100' AND ServTaxIDFK = 'ZERO' AND ServActive = 'Y'"),
                 1);
        messages.Clear();
        // The row is looked up afresh for each click, because the list changes after a save and an
        // earlier row number could point to another service.
        auto rowOfDesc = [grid](const QString& desc) { return GridRowOf(grid, "ServDesc", desc); };
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("Change Service"));
                // A service cannot be moved to another group by a change.
                QVERIFY(!child<TDBLookupComboBox>(d, "cboServiceID")->isEnabled());
                QCOMPARE(edit(d, "edtServiceDesc")->text(), QString("Dinner"));
                QCOMPARE(edit(d, "edtServicePrice")->text(), QString("35.00"));
                QVERIFY(child<QRadioButton>(d, "radServiceCredit")->isChecked());
                // The stored name differs from this only in case. It must not count as a duplicate
                // of itself, and the new spelling has to be written.
                edit(d, "edtServiceDesc")->setText("DINNER"); // its own description in other case
                type(edit(d, "edtServicePrice"), "36.5");
                Button(d, "btnSave")->click();
            });
            ClickCell(grid, 2, rowOfDesc("Dinner"));
            Button(frmSetupServices, "btnChangeService")->click();
            QCOMPARE(modal.Shown().size(), 1);
        }
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        QCOMPARE(status.Panel[0], QString("Success - 1 record updated "));
        QCOMPARE(number("SELECT ServPrice FROM QN_SERVICE WHERE ServDesc = 'DINNER'"), 36.5);
        ClickCell(grid, 2, rowOfDesc("DINNER"));
        Button(frmSetupServices, "btnDeleteService")->click();
        // The confirmation names the service's group.
        QCOMPARE(messages.Texts(), QStringList({"Are you sure you want to delete service: Food?"}));
        QCOMPARE(fx.count("QN_SERVICE WHERE ServDesc = 'DINNER'"), 0);
        QCOMPARE(status.Simple, QString("Success - 1 record affected - service: Food deleted"));
        // Only the seeded Breakfast and Lunch are left.
        QCOMPARE(grid->RowCount(), 2);
    }

    void taxRatesNewChangeDelete()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetupTaxRates, 0, "grdSetUpTaxRates");
        // The grid shows five decimals while the dialog works with three, so the same rate reads
        // 7.25000 here and 7.250 there.
        QCOMPARE(CellTextOf(grid, "TaxPerc", GridRowOf(grid, "TaxKeyID", "VAT15")), QString("15.00000"));
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("New Tax Rate"));
                QCOMPARE(edit(d, "edtTaxPerc")->text(), QString("0.000"));
                edit(d, "edtTaxId")->setText("vat15 ");
                Button(d, "btnSave")->click(); // the key in other case exists
                // The key loses its blanks but the description keeps its trailing one: the query
                // below finds the row by 'RED7' and 'Reduced '.
                edit(d, "edtTaxId")->setText(" RED7 ");
                edit(d, "edtTaxDesc")->setText("Reduced ");
                type(edit(d, "edtTaxPerc"), "7.25");
                edit(d, "edtTaxExternalKey")->setText("R7");
                Button(d, "btnSave")->click();
                // After a successful save the dialog clears itself for the next key, so an empty
                // edit also shows that the save was accepted.
                QCOMPARE(edit(d, "edtTaxId")->text(), QString());
                Button(d, "btnCancel")->click();
            });
            Button(frmSetupTaxRates, "btnAddTaxRate")->click();
        }
        QCOMPARE(messages.Texts(), QStringList({MsgTaxTypeExists}));
        QCOMPARE(status.Panel[0], QString("Success"));
        QCOMPARE(number("SELECT TaxPerc FROM QN_TAXTABLE WHERE TaxKeyID = 'RED7' AND TaxDesc = 'Reduced '"), 7.25);
        messages.Clear();
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QCOMPARE(d->windowTitle(), QString("Change Tax Rate"));
                // The key is locked in a change; services and reservations refer to a tax rate by
                // it.
                QVERIFY(edit(d, "edtTaxId")->isReadOnly());
                QCOMPARE(edit(d, "edtTaxPerc")->text(), QString("7.250"));
                type(edit(d, "edtTaxPerc"), "8");
                Button(d, "btnSave")->click();
            });
            ClickCell(grid, 1, GridRowOf(grid, "TaxKeyID", "RED7"));
            Button(frmSetupTaxRates, "btnChangeTaxRate")->click();
            QCOMPARE(modal.Shown().size(), 1);
        }
        QCOMPARE(status.Panel[0], QString("Success - 1 record updated "));
        QCOMPARE(CellTextOf(grid, "TaxPerc", GridRowOf(grid, "TaxKeyID", "RED7")), QString("8.00000"));
        ClickCell(grid, 1, GridRowOf(grid, "TaxKeyID", "RED7"));
        Button(frmSetupTaxRates, "btnDeleteTaxRate")->click();
        QCOMPARE(messages.Texts(), QStringList({"Are you sure you want to delete tax type: RED7?"}));
        QCOMPARE(status.Panel[0], QString("Success - 1 record affected - tax rate: RED7deleted"));
        // Both seeded keys remain, and only RED7 is gone.
        QCOMPARE(fieldTexts(grid, "TaxKeyID"), QStringList({"VAT15", "ZERO"}));
    }

    void currenciesNewChange()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TMessageScript messages;
        TStatusRecorder status;
        TDataGrid* grid = showList(frmSetUpCurrency, -1, "grdCurrency");
        // Exchange rates are shown with six decimals, and the 0.861234 typed below needs all of
        // them.
        QCOMPARE(CellTextOf(grid, "ForexRate", GridRowOf(grid, "ForexName", "Euro")), QString("0.920000"));
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                // The seeded name is Euro. A different case must not get past the check for
                // existing names.
                edit(d, "edtForexName")->setText("EURO");
                edit(d, "edtForexSign")->setText("EUR");
                type(edit(d, "edtForexExRate"), "1.1");
                Button(d, "btnSave")->click(); // the name exists in other case
                edit(d, "edtForexName")->setText(" Pound ");
                edit(d, "edtForexSign")->setText("GBP");
                // An empty rate is refused on its own account. Name and sign are already filled
                // in, so nothing else can cause the message.
                edit(d, "edtForexExRate")->clear();
                Button(d, "btnSave")->click(); // no rate
                type(edit(d, "edtForexExRate"), "0.861234");
                child<QRadioButton>(d, "radPrefixSign")->setChecked(true);
                Button(d, "btnSave")->click();
                QVERIFY(d->isVisible());
                Button(d, "btnClose")->click();
            });
            Button(frmSetUpCurrency, "btnNewCurrency")->click();
        }
        // One message for each refused save, in the order of the saves. The third save adds none.
        QCOMPARE(messages.Texts(), QStringList({MsgCurrencyExists, MsgCurrencyRateRequired}));
        QCOMPARE(status.Simple, QString("Success - Currency created - Pound"));
        QCOMPARE(number("SELECT ForexRate FROM QN_FOREX WHERE ForexName = 'Pound' AND ForexPos = 'PRE'"), 0.861234);
        messages.Clear();
        {
            TModalScript modal;
            modal.Then([&](QDialog* d) {
                QVERIFY(edit(d, "edtForexName")->isReadOnly());
                QCOMPARE(edit(d, "edtForexName")->text(), QString("Pound"));
                QVERIFY(child<QRadioButton>(d, "radPrefixSign")->isChecked());
                // Read-only stops the user's keys but not setText(), so this puts a different name
                // into the edit and shows that the update leaves the stored name alone.
                edit(d, "edtForexName")->setText("Sterling"); // never written
                type(edit(d, "edtForexExRate"), "0.87");
                child<QRadioButton>(d, "radSignPostFix")->setChecked(true);
                Button(d, "btnSave")->click();
            });
            ClickCell(grid, 1, GridRowOf(grid, "ForexName", "Pound"));
            Button(frmSetUpCurrency, "btnChangeCurrency")->click();
            QCOMPARE(modal.Shown().size(), 1);
        }
        // The status text is built from what the edit holds, hence Sterling, while the row checked
        // next is still called Pound.
        QCOMPARE(status.Simple, QString("Success - 1 record updated - Sterling"));
        // The prefix choice was stored as 'PRE' on creation; choosing the other button must turn
        // it into 'POS' together with the new rate.
        QCOMPARE(fx.count("QN_FOREX WHERE ForexName = 'Pound' AND ForexPos = 'POS' AND ForexRate = 0.87"), 1);
        QCOMPARE(fieldTexts(grid, "ForexName"), QStringList({"Euro", "Pound"}));
    }
};

// Supplies main() with an application object that can show widgets, and runs the private slots in
// the order they are declared. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestPricedLists)
#include "tst_pricedlists.moc"
