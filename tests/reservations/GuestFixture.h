/*
 * Sets up a guest test program in three stages: createOnce builds the database, data module and
 * forms, reset brings rows and globals back to a known state before a test, and destroy takes it
 * all down at the end. The add helpers write rows straight to the tables through the inherited
 * exec, so a test can prepare data without going through a form. The remaining helpers work on
 * widgets found by object name, and typeNewGuest uses them to fill the guest form with the codes
 * and the shift user that reset has inserted. Forms and selection state live in globals, so what
 * one test leaves there reaches the next unless reset runs between them.
 */
#pragma once
// One test database for a whole test program, emptied of guests and their documents before each
// test, with the data module and the guest forms created over it as start-up creates them.
#include "Connection.h"
#include "CreateQuendle.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "Guests.h"
#include "ProcedurePattern.h"
#include "QuendleHistory.h"
#include "QuendleQuickSearch.h"
#include "ReservationSummary.h"
#include "DataModFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

class TGuestFixture : public TDataModFixture {
public:
    // Call once per program: a second call without destroy would overwrite the global form
    // pointers and leak the first set of forms.
    void createOnce()
    {
        AssignGlobalTexts();
        // The default locale applies to QLocale objects constructed after this call, so it comes
        // before the forms; dates then read day first whatever the machine is set to.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        openDataMod();
        frmCreateQuendle = new TfrmCreateQuendle;
        frmQuendleQuickSearch = new TfrmQuendleQuickSearch;
        frmGuestHistory = new TfrmGuestHistory;
        frmResSummary = new TfrmResSummary;
    }

    // The forms go before closeDataMod because they were created over the data module. The
    // pointers are then nulled, so a repeated delete does nothing.
    void destroy()
    {
        delete frmCreateQuendle;
        delete frmQuendleQuickSearch;
        delete frmGuestHistory;
        delete frmResSummary;
        frmCreateQuendle = nullptr;
        frmQuendleQuickSearch = nullptr;
        frmGuestHistory = nullptr;
        frmResSummary = nullptr;
        closeDataMod();
    }

    // Before each test: no guests, documents or audit rows; the counter at 0; three code rows each;
    // one shift user; the shared globals as start-up leaves them.
    void reset()
    {
        // A table name cannot be a bound parameter, so it is joined into the statement. The code
        // tables and the shift user are emptied too, because the inserts below reuse the same ids
        // on each reset.
        for (const char* table : {"qn_GUESTS", "qn_RESERVA", "QN_ROOMALLOC", "qn_BILLHEADER", "QN_BILLLINES", "QN_SHIFTAUDIT",
                                  "qn_GuestTitle", "qn_GuestNation", "qn_GuestType", "QN_SHIFTUSER"})
            conn().Execute(QStringLiteral("DELETE FROM ") + table);
        // An update, not an insert: the 'QNST' row has to exist already, or the statement changes
        // nothing and the counter is not reset.
        conn().Execute("UPDATE qn_Sequence SET SeqLast = 0 WHERE SeqNoID = 'QNST'");
        // The code lists get two rows each. addGuest relies on {T-MR}, {N-ZA} and {G-BUS} by id,
        // typeNewGuest on the same three by their text.
        conn().Execute("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MR}', 'Mr')");
        conn().Execute("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MS}', 'Ms')");
        conn().Execute("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-ZA}', 'South African')");
        conn().Execute("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-IE}', 'Irish')");
        conn().Execute("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-BUS}', 'Business')");
        conn().Execute("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-LEI}', 'Leisure')");
        conn().Execute("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('JM01', 'Jane Mokoena')");
        // The data module outlives a test, and so do its look-up data sets; closing them makes the
        // next open read the rows just inserted.
        for (TCustomADODataSet* list : {&mod->ADOGuestTitleDataSet, &mod->ADONationDataSet, &mod->ADOGuestTypeDataSet})
            list->Close();
        // The list type is spelled out because the four pointers have different classes and a bare
        // braced list would not deduce a common one.
        for (QWidget* form : std::initializer_list<QWidget*>{frmCreateQuendle, frmQuendleQuickSearch, frmGuestHistory, frmResSummary})
            form->hide(); // whatever a failed test left open
        SelectedGuestNo.clear();
        SelectedGuestName.clear();
        GuestFormMode.clear();
        GuestFormCallerMain.clear();
        ResvFormMode.clear();
        LogonId = QStringLiteral("frontdesk");
        // Recognisable leftovers instead of empty values, so a test can tell whether the code
        // under test has replaced them.
        AuditRoomNo = QStringLiteral("R-LEFT");
        AuditAmount = 99;
    }

    // Inserts a guest with fixed address, nation and type. A title other than the default must be
    // an id from qn_GuestTitle, such as {T-MS}. Without a valid since date the guest counts as new
    // today at midnight.
    void addGuest(const QString& no, const QString& first, const QString& surname, const QDateTime& since = {},
                  const QString& city = {}, const QString& company = {}, const QString& title = "{T-MR}")
    {
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestCity, GuestCo, GuestSince, GuestTitleID, "
             "GuestNatID, GuestTypeID, GuestAdd1, GuestPostCode) "
             "VALUES (:PNo, :PFirst, :PSurname, :PCity, :PCo, :PSince, :PTitle, '{N-ZA}', '{G-BUS}', '1 Long Street', '8001')",
             {{"PNo", no}, {"PFirst", first}, {"PSurname", surname}, {"PCity", city}, {"PCo", company},
              {"PSince", since.isValid() ? since : QDateTime(QDate::currentDate(), QTime(0, 0))}, {"PTitle", title}});
    }
    // The date (1 March 2026) and the total (100) are fixed and do not follow nights: a stay of 3
    // nights still totals 100.
    void addReservation(const QString& resvNo, const QString& guestNo, const QString& status = "Confirmed", int nights = 2)
    {
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvTotalNights, ResvDate, ResvTotal) "
             "VALUES (:PNo, :PGuest, :PStatus, :PNights, :PDate, 100)",
             {{"PNo", resvNo}, {"PGuest", guestNo}, {"PStatus", status}, {"PNights", nights},
              {"PDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
    }
    // The guest name on the bill is constant and is not looked up from guestNo, so it matches the
    // guest row only for a guest called Thabo Mokoena.
    void addBill(const QString& billNo, const QString& resvNo, const QString& guestNo, const QString& status, double spent)
    {
        exec("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillGuestNoFK, BillStatus, BillValueSpent, BillGuestName) "
             "VALUES (:PNo, :PResv, :PGuest, :PStatus, :PSpent, 'Thabo Mokoena')",
             {{"PNo", billNo}, {"PResv", resvNo}, {"PGuest", guestNo}, {"PStatus", status}, {"PSpent", spent}});
    }
    // The total is stored as given, not worked out from qty: qty 2 with total 50 stays 50.
    void addBillLine(const QString& id, const QString& billNo, const QString& servType, const QString& desc, int qty, double total)
    {
        exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServTypeID, BillLineServDesc, BillLineQty, "
             "BillLineTotalAmount) VALUES (:PId, :PBill, :PType, :PDesc, :PQty, :PTotal)",
             {{"PId", id}, {"PBill", billNo}, {"PType", servType}, {"PDesc", desc}, {"PQty", qty}, {"PTotal", total}});
    }

    template <class T>
    static T* control(QWidget* form, const char* name)
    {
        // findChild searches nested children too and matches both object name and type. A miss
        // ends the whole program through qFatal, so callers can use the result without a null
        // check.
        T* c = form->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static QLineEdit* edit(QWidget* form, const char* name) { return control<QLineEdit>(form, name); }
    // Picks a lookup entry as a click does.
    static void pick(QWidget* form, const char* box, const QString& text)
    {
        auto* combo = control<QComboBox>(form, box);
        // An unknown text gives index -1, which clears the selection and is then passed on by the
        // signal below.
        combo->setCurrentIndex(combo->findText(text));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand to run the handlers of a real pick.
        emit combo->activated(combo->currentIndex());
    }
    // The guest form, shown for a new guest and filled with what every check needs.
    void typeNewGuest(const QString& first = "Thabo", const QString& surname = "Mokoena")
    {
        // The mode is set before FormShow so the form finds it while preparing itself; the fields
        // are typed afterwards, so nothing FormShow sets up can overwrite them.
        GuestFormMode = QStringLiteral("New");
        frmCreateQuendle->FormShow();
        edit(frmCreateQuendle, "edtGuestName")->setText(first);
        edit(frmCreateQuendle, "edtGuestSurname")->setText(surname);
        edit(frmCreateQuendle, "edtGuestAdd1")->setText("1 Long Street");
        edit(frmCreateQuendle, "edtGuestCity")->setText("Cape Town");
        edit(frmCreateQuendle, "edtPostCode")->setText("8001");
        pick(frmCreateQuendle, "cboGuestTitle", "Mr");
        pick(frmCreateQuendle, "cboGuestNation", "South African");
        pick(frmCreateQuendle, "cboGuestType", "Business");
        edit(frmCreateQuendle, "edtGuestUserId")->setText("JM01");
    }

    // The texts of one field of a grid, top to bottom.
    static QStringList column(const TDataGrid* grid, const QString& field)
    {
        QStringList texts;
        // Data rows count from 1 up to and including RowCount, because row 0 is the header; a grid
        // without rows gives an empty list.
        for (int row = 1; row <= grid->RowCount(); ++row)
            texts << CellTextOf(grid, field, row);
        return texts;
    }
};
