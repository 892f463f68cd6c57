// The desk by keyboard alone: a booking with its room from Manage Reservations, every step typed
// (Tab to a field or button, Enter on a button moved to, arrows and Enter in the grids), and the
// focus coming back to the form a dialog was opened from, whichever way the dialog closes.
#include "DataGrid.h"
#include "FormLookup.h"
#include "FormControls.h"
#include "GuestActions.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProgramPath.h"
#include "QnForm.h"
#include "Reservations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Tab from wherever the focus is until target has it; false when Tab never gets there.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 300 && QApplication::focusWidget() != target; ++i) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : target->window(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

void typeInto(QWidget* field, const QString& text)
{
    QVERIFY2(tabTo(field), qPrintable(field->objectName()));
    QTest::keyClicks(field, text);
}

// A look-up list's first entry, picked with the arrow key.
void pickFirst(QComboBox* list)
{
    QVERIFY2(tabTo(list), qPrintable(list->objectName()));
    QTest::keyClick(list, Qt::Key_Down);
}

void pressButton(QAbstractButton* button)
{
    QVERIFY2(tabTo(button), qPrintable(button->objectName()));
    QTest::keyClick(button, Qt::Key_Space); // a plain button of the main window takes Space, as every button does
}

// The allocation form's page "Room Rates Table" and its grid, by Tab and the arrow key.
void tabToRatesTable(QWidget* alloc)
{
    auto* pages = Control<QTabWidget>(alloc, "pgAllocRpoom");
    QVERIFY(tabTo(pages->tabBar()));
    QTest::keyClick(pages->tabBar(), Qt::Key_Right);
    QVERIFY(tabTo(Control<TDataGrid>(alloc, "grdRoomAllocRates")));
}

// Escape where the focus is, or on the form when nothing has it.
void pressEscape(QWidget* form)
{
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : form, Qt::Key_Escape);
}

// The desktop's activation comes as an event of its own: waited for, not slept on.
bool isActive(QWidget* form)
{
    return QTest::qWaitFor([form] { return QApplication::activeWindow() == form; });
}

void activate(QWidget* form)
{
    form->activateWindow();
    QVERIFY(isActive(form));
}

} // namespace

class TestKeyboardPath : public QObject {
    Q_OBJECT
    TProgramStart app;

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        app.AddClerkAndRoomService();
        for (const char* sql :
             {"INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T-1}', 'Leisure')",
              "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('{S-1}', 'Telephone')",
              "INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('{E-1}', 'Summer')",
              "INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MS}', 'Ms')",
              "INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-IE}', 'Irish')",
              "INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-LEI}', 'Leisure')",
              "INSERT INTO QN_ROOMTYPE (RoomTypeID, RoomTypeDesc) VALUES ('{RT-1}', 'Double')",
              "INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK, RoomDesc, RoomSleeps) VALUES ('101', '{RT-1}', 'Sea view', 2)"})
            app.Sql(sql);
        app.Sql("INSERT INTO QN_ROOMRATE (RateID, RateDesc, RateAdult, RateChild, RateStoAdult, RateStoChild, RateFromDate) "
                "VALUES ('STD', 'Standard', 500, 250, 400, 200, :PFrom)",
                {{"PFrom", QDate(2020, 1, 1)}});
    }
    void cleanupTestCase() { app.Stop(); }

    // New in Manage Reservations, a new guest, the lists, Save, Allocate Room, a night of room 101
    // on the calendar, the adults, the rate from the rates table and Save: a reservation with its room.
    void bookingWithItsRoomByKeysAlone()
    {
        SelectView("Manage Reservations");
        activate(frmMainForm);
        TMessageScript messages;
        TModalScript modal;
        modal.Then([&](QDialog* editor) {
            activate(editor);
            typeInto(Control<QLineEdit>(editor, "edtResvUserId"), "U1");
            pressButton(Control<QPushButton>(editor, "btnNewGuest"));
            QVERIFY(isActive(editor)); // back from the guest form
            for (const char* list : {"cboResType", "cboResSource", "cboResSeason", "cboServType"})
                pickFirst(Control<QComboBox>(editor, list));
            pressButton(Control<QPushButton>(editor, "btnSave"));
            QCOMPARE(messages.Texts(), QStringList());
            pressButton(Control<QPushButton>(editor, "btnAllocRoom"));
            QVERIFY(isActive(editor)); // back from the allocation form
            QCOMPARE(messages.Texts(), QStringList());
            messages.Answer(mrNo); // the editor closed: nothing left to save
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        modal.Then([&](QDialog* guest) {
            activate(guest);
            for (const auto& [field, text] : {std::pair{"edtGuestName", "Bea"}, std::pair{"edtGuestSurname", "Jones"},
                                              std::pair{"edtGuestAdd1", "2 Quay Road"}, std::pair{"edtGuestCity", "Cork"},
                                              std::pair{"edtPostCode", "T12"}, std::pair{"edtGuestUserId", "U1"}})
                typeInto(Control<QLineEdit>(guest, field), text);
            for (const char* list : {"cboGuestTitle", "cboGuestNation", "cboGuestType"})
                pickFirst(Control<QComboBox>(guest, list));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter in a field is the guest's Save
            QVERIFY(!guest->isVisible());
        });
        modal.Then([&](QDialog* alloc) {
            activate(alloc);
            auto* calendar = Control<QTableView>(alloc, "grdRoomAlloc");
            QVERIFY(tabTo(calendar));
            QTest::keyClick(calendar, Qt::Key_Down);  // room 101
            QTest::keyClick(calendar, Qt::Key_Right); // tonight
            QCOMPARE(calendar->currentIndex().column(), 1);
            QTest::keyClick(calendar, Qt::Key_Return);
            QCOMPARE(Control<QLineEdit>(alloc, "edtRoomNo")->text(), QString("101"));
            auto* adults = Control<QLineEdit>(alloc, "edtAdult");
            QVERIFY(tabTo(adults)); // Tab leaves the calendar
            QTest::keyClick(adults, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(adults, "2");
            auto* rates = Control<TDataGrid>(alloc, "grdRoomAllocRates");
            tabToRatesTable(alloc);
            QTest::keyClick(rates, Qt::Key_Down);
            QTest::keyClick(rates, Qt::Key_Space);
            QCOMPARE(Control<QLabel>(alloc, "lblRatesDesc")->text(), QString("STD"));
            pressButton(Control<QPushButton>(alloc, "btnSave"));
            QCOMPARE(messages.Texts(), QStringList());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!alloc->isVisible());
        });
        pressButton(Control<QPushButton>(frmMainForm, "btnNewRes"));
        QCOMPARE(modal.ShownNames(), (QStringList{"frmNewReservation", "frmCreateQuendle", "frmQuendleRoomAlloc"}));
        const QVariantMap room = app.Row("SELECT R.ResvGuestNoFK, R.ResvStatus, A.AllocRoomNo, A.AllocNoAdults, A.AllocRateAdult "
                                         "FROM qn_RESERVA R JOIN QN_ROOMALLOC A ON A.AllocResvNo = R.ResvNo");
        QCOMPARE(room["resvguestnofk"].toString(), QString("QN-000001"));
        QCOMPARE(room["resvstatus"].toString(), QString("Confirmed"));
        QCOMPARE(room["allocroomno"].toString().trimmed(), QString("101"));
        QCOMPARE(room["allocnoadults"].toInt(), 2);
        QCOMPARE(room["allocrateadult"].toDouble(), 500.0);
    }

    // A set-up form's New dialog, however it closes, gives the focus back to the set-up form, not to
    // the main window that owns every form.
    void focusComesBackToTheFormThatOpenedTheDialog_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("close"); // "escape", or "save" then Escape
        QTest::newRow("code list, Escape") << "frmSetupReservation" << "btnResSourceAdd" << "frmSetupResSource" << "escape";
        QTest::newRow("code list, Save") << "frmSetupReservation" << "btnResSourceAdd" << "frmSetupResSource" << "save";
        QTest::newRow("set-up dialog, Escape") << "frmSetupTaxRates" << "btnAddTaxRate" << "frmSetupTaxRateDetails" << "escape";
    }
    void focusComesBackToTheFormThatOpenedTheDialog()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        QFETCH(QString, close);
        activate(frmMainForm);
        TMessageScript messages;
        TModalScript modal;
        bool cameBack = false;
        modal.Then([&](QDialog* setup) {
            activate(setup);
            pressButton(Control<QPushButton>(setup, qPrintable(button)));
            cameBack = isActive(setup) && QApplication::focusWidget() && QApplication::focusWidget()->window() == setup;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        modal.Then([&](QDialog* d) {
            activate(d);
            if (close == "save") {
                QLineEdit* edit = d->findChild<QLineEdit*>();
                QVERIFY(edit);
                typeInto(edit, "Walk in");
                QTest::keyClick(edit, Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        ShowModal(qobject_cast<QDialog*>(FindFormOrNull(form)));
        QCOMPARE(modal.ShownNames(), (QStringList{form, dialog}));
        QVERIFY(cameBack);
    }

    // The stops a new hotel met, each passed by keys alone: a grid reached by Tab has a row for
    // Enter (the closed-quote picker's list, the allocation's rates), and the service dialog, open
    // for the next service after a save, takes the next description where its first opening did.
    void keysAloneGetPastTheStop_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("Copy Quote: Tab reaches the list, Enter copies") << "copy quote";
        QTest::newRow("Room Rates Table: Tab gives a row, Enter takes it") << "room rates";
        QTest::newRow("New Service: the next description after a save") << "new service";
    }
    void keysAloneGetPastTheStop()
    {
        QFETCH(QString, stop);
        activate(frmMainForm);
        TMessageScript messages;
        TModalScript modal;
        QString form;
        if (stop == "copy quote") {
            app.Sql("INSERT INTO QN_QUOTES (QuoteId, QuoteStatus, QuoteDate, QuoteName, QuoteSurname) "
                    "VALUES ('QT-000001', 'Closed', :PDate, 'Cleo', 'Quayle')",
                    {{"PDate", QDateTime(QDate::currentDate(), QTime(0, 0))}});
            form = "frmCreateQuendle";
            modal.Then([&](QDialog* guest) {
                activate(guest);
                pressButton(Control<QPushButton>(guest, "btnCopyQuote"));
                QCOMPARE(Control<QLineEdit>(guest, "edtGuestSurname")->text(), QString("Quayle"));
                messages.Answer(mrNo); // nothing saved
                pressEscape(guest);
            });
            modal.Then([&](QDialog* picker) {
                activate(picker);
                auto* quotes = Control<TDataGrid>(picker, "grdClosedQuotes");
                QVERIFY(tabTo(quotes));
                QTest::keyClick(quotes, Qt::Key_Return);
                QVERIFY(!picker->isVisible());
            });
        } else if (stop == "room rates") {
            form = "frmQuendleRoomAlloc";
            RoomAllocMode = "AddRoom";
            modal.Then([&](QDialog* alloc) {
                activate(alloc);
                tabToRatesTable(alloc);
                QTest::keyClick(Control<TDataGrid>(alloc, "grdRoomAllocRates"), Qt::Key_Return);
                QCOMPARE(Control<QLabel>(alloc, "lblRatesDesc")->text(), QString("STD"));
                messages.Answer(mrYes); // closed without a room
                pressEscape(alloc);
                QVERIFY(!alloc->isVisible());
            });
        } else {
            form = "frmSetupServices";
            modal.Then([&](QDialog* list) {
                activate(list);
                Control<QTabWidget>(list, "pgSetupServices")->setCurrentIndex(1); // "Services"
                pressButton(Control<QPushButton>(list, "btnAddService"));
                pressEscape(list);
            });
            modal.Then([&](QDialog* service) {
                activate(service);
                auto* description = Control<QLineEdit>(service, "edtServiceDesc");
                QCOMPARE(QApplication::focusWidget(), description);
                QTest::keyClicks(description, "Tonic");
                pickFirst(Control<QComboBox>(service, "cboServiceID"));
                pickFirst(Control<QComboBox>(service, "cboTaxID"));
                pressButton(Control<QPushButton>(service, "btnSave"));
                QCOMPARE(messages.Texts(), QStringList());
                QVERIFY(service->isVisible()); // open for the next service
                QTest::keyClicks(QApplication::focusWidget(), "Soda");
                QCOMPARE(description->text(), QString("Soda"));
                pressEscape(service);
                QVERIFY(!service->isVisible());
            });
        }
        if (stop == "copy quote")
            NewGuestClick(); // as Manage Guests' New opens it
        else
            ShowModal(qobject_cast<QDialog*>(FindFormOrNull(form)));
        QVERIFY(!modal.ShownNames().isEmpty());
        QCOMPARE(modal.ShownNames().first(), form);
    }
};

QTEST_MAIN(TestKeyboardPath)
#include "tst_keyboardpath.moc"
