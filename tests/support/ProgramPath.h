#pragma once
// The program as a clerk meets it, for the tests that drive its forms from the explorer: one start-up
// per test class (the data link file naming the fixture's database, the administrator logged in,
// every program form made, the main window shown at 1280x800), the navigator, an invoice booked
// and opened as Change and CheckOut opens it, and the answers its dialogs take. A grid's rows are
// found by field (GridFooters.h).
// The guest of the invoices is the fixture's own, QN-000001 Ann Smith; the clerk is U1 Thandi.

#include "BillLines.h"
#include "CreateBill.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "InvoiceBooking.h"
#include "LoginDlg.h"
#include "MessageService.h"
#include "QuendleProclib.h"
#include "Quendles.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "StartUp.h"
#include "TestSql.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <QVariantMap>
#include <memory>

struct TProgramStart {
    std::unique_ptr<TSecurityFixture> fx;
    std::unique_ptr<TTestConfigHome> home;
    QTemporaryDir folder;

    // Call from initTestCase; a test without its engine is skipped there.
    void Start()
    {
        AssignGlobalTexts();
        fx = std::make_unique<TSecurityFixture>();
        home = std::make_unique<TTestConfigHome>();
        fx->Db.WriteUdl(folder.path());
        WriteCurrentUserString(kTolvaneRegistryKey, kTolvaneUdlValue, folder.path() + "/");
        TMessageScript messages;
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        QVERIFY(CreateProgramForms());
        frmMainForm->resize(1280, 800);
        frmMainForm->show();
    }
    // The window and its data module go before the database they read.
    void Stop()
    {
        delete frmMainForm;
        frmMainForm = nullptr;
        delete QnDataMod;
        QnDataMod = nullptr;
        home.reset();
        fx.reset();
    }

    // Statements on the fixture's database behind the program's back.
    void Sql(const QString& text, const QVariantMap& values = {}) { TestSql::Exec(fx->Conn, text, values); }
    QVariantMap Row(const QString& text, const QVariantMap& values = {}) { return TestSql::FirstRow(fx->Conn, text, values); }
    int Count(const QString& from) { return Row("SELECT COUNT(*) AS n FROM " + from).value("n").toInt(); }

    // The clerk, the room charge's service (tax free) and prices entered tax inclusive.
    void AddClerkAndRoomService()
    {
        Sql("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('U1', 'Thandi')");
        Sql("INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{GRP-1}', 'Bar', 'Service')");
        Sql("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('ZERO', 'None', 0)");
        Sql("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
            "VALUES ('{SERV-ROOM}', '{GRP-1}', 'ZERO', 'Accommodation', 0, 'D')");
        Sql("UPDATE QN_PARAMS SET ParamTaxIn = 'Y'");
    }
    // Beer at 30.00 with 15 % tax, of the room service's group.
    void AddBeer()
    {
        Sql("INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT', 'Vat', 15)");
        Sql("INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc, ServPrice, ServDC) "
            "VALUES ('{SERV-BEER}', '{GRP-1}', 'VAT', 'Beer', 30, 'D')");
    }
    // A sale of two beers, 25.00 (tax 3.26), waiting for reservation resv in TL_FREEPOS, sold on day.
    void StageSale(int ref, const QString& resv, const QString& room, const QString& taxId, QDate day = QDate::currentDate())
    {
        Sql("INSERT INTO TL_FREEPOS (FPosBillLineRefNoPK, FPosBillLineStatus, FPosBillLineRoomNumber, FposBillLineServTypeID, "
            "FposBillLineServDesc, FposBillLineDate, FposBillLineServPrice, FposBillLineServCost, FposBillLineQty, FposBillLineAmount, "
            "FposBillLineTaxID, FposBillLineTaxPerc, FposBillLineTaxAmount, FposBillLineTaxDate, FposBillLineDC, FposBillLineTotalAmount, "
            "FposBillLineTaxIndicator, FPosResvNo) VALUES (:PRef, 'NEW', :PRoom, '{SERV-BEER}', 'Beer', :PDate, 12.5, 4, '2', 25, "
            ":PTax, 15, 3.26, :PDate, 'D', 25, 'Y', :PResv)",
            {{"PRef", ref}, {"PRoom", room}, {"PTax", taxId}, {"PDate", QDateTime(day, QTime(20, 15))}, {"PResv", resv}});
    }
    // The invoices' guest, of 1 Long Street, 8001 Cape Town; no country when none is given.
    void AddGuest(const QString& country = QString())
    {
        Sql("INSERT INTO qn_GUESTS (GuestNo, GuestTitleID, GuestFirstName, GuestSurname, GuestAdd1, GuestCity, GuestPostCode, GuestCountry) "
            "VALUES ('QN-000001', NULL, 'Ann', 'Smith', '1 Long Street', 'Cape Town', '8001', :PCountry)",
            {{"PCountry", country.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(country)}});
    }
};

// A double click on the navigator's node of that view.
inline void SelectView(const QString& view)
{
    for (int i = 0;; ++i) {
        QTreeWidgetItem* node = frmMainForm->NavigatorNode(i);
        QVERIFY2(node, qPrintable(view));
        if (node->text(0) == view) {
            node->treeWidget()->setCurrentItem(node);
            break;
        }
    }
    frmMainForm->trTreeviewDblClick();
    QCOMPARE(CurrentView, view);
}

// A pick in a look-up list, as the clerk makes it.
inline void PickListItem(QComboBox* list, const QString& text)
{
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// The reservation's charges booked on a new bill of the guest, quietly; the bill's number, empty
// when none was made.
inline QString BookInvoice(const QString& resv)
{
    BillResvNo = resv;
    CurBillGuestNo = "QN-000001";
    CurBillGuestName = "Ann Smith";
    TMessageScript quiet;
    AutoBookReservationCharges();
    return BillCreatedOk ? SelectedBillNo : QString();
}

// The reservation's open invoice shown as the explorer's Change and CheckOut shows it; shown
// false: one that is not found there.
inline void ShowOpenInvoice(const QString& resv, bool shown = true)
{
    SelectedResvNo = resv;
    SelectedGuestNo = "QN-000001";
    SelectedBillStatus = "Open";
    CurrentView = NavChangeAndCheckOut;
    frmCreateBill->show();
    if (shown)
        QCOMPARE(Control<QLabel>(frmCreateBill, "lblStatusV")->text(), QString("Open"));
}

// A tax-free line of the room service on bill, as the add-line dialog posts it.
inline void PostRoomLine(const QString& bill, const QString& desc, double total)
{
    CurBillNo = bill;
    SelectedServGuid = "{SERV-ROOM}";
    LineServDesc = desc;
    LineServPrice = LineAmount = LineTotalAmount = total;
    LineQty = 1;
    LineTaxId = "ZERO";
    LineTaxPerc = LineTaxAmount = LineServCost = 0;
    LineDC = "D";
    TaxInclusive = "Y";
    PosLineRefNo = 0;
    LineReversesId.clear();
    InsertBillLine();
}

// The payment form's allocation, standing in for it: the payment's line on the bill, taken by the
// clerk; the payment itself is stored by the caller.
inline void AllocateOnBill(const QString& payNo, const QString& bill, double amount)
{
    CurBillNo = bill;
    LineServDesc = payNo;
    LineTotalAmount = -amount;
    LineAmount = LineServPrice = LineTaxAmount = LineTaxPerc = 0;
    LineQty = 0;
    LineDC = "C";
    SelectedPayNo = payNo;
    NewPayStatus = "Allocated";
    NewLineShiftUser = "U1";
    NewLineShiftUserName = "Thandi";
    PaymentLineCreatedOk = false;
    InsertBillLinePayment();
    QVERIFY(PaymentLineCreatedOk);
}
