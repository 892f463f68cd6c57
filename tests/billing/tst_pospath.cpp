// Point-of-sale charges and split invoices as a clerk meets them: the invoice's page posting its
// waiting rows, the staging viewer, and a group's room billed on a split invoice from creation to
// check-out and print. One program start-up serves all.
#include "FormControls.h"
#include "AlertWindow.h"
#include "BillAddItems.h"
#include "BillHeaders.h"
#include "BillLines.h"
#include "CalcOrv.h"
#include "CalcPad.h"
#include "CanvasDocument.h"
#include "CreateBill.h"
#include "DataGrid.h"
#include "FreePos.h"
#include "GlobalText.h"
#include "GridFooters.h"
#include "InvoiceBooking.h"
#include "LoginDlg.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "ModalService.h"
#include "MoneyEdit.h"
#include "Money.h"
#include "PdfText.h"
#include "ProgramPath.h"
#include "PosPage.h"
#include "Quendles.h"
#include "QuendleProclib.h"
#include "QuendleQuickSearch.h"
#include "QuendlesDataMod.h"
#include "Registry.h"
#include "SecurityFixture.h"
#include "SplitBill.h"
#include "SplitPayMeth.h"
#include "StartUp.h"
#include "StatusWords.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace {

const QDate kToday = QDate::currentDate();

} // namespace

class TestPosPath : public QObject {
    Q_OBJECT
    TProgramStart app;
    std::unique_ptr<TSecurityFixture>& fx = app.fx;
    QTemporaryDir& folder = app.folder;


    void stage(int ref, const QString& resv, const QString& room, const QString& taxId, QDate day = kToday)
    {
        app.StageSale(ref, resv, room, taxId, day);
    }

    // A booked invoice of a new reservation of two rooms; its number.
    QString bookInvoice(const QString& resv)
    {
        app.Sql("INSERT INTO qn_RESERVA (ResvNo, ResvDate, ResvGuestNoFK, ResvStatus, ResvTotal, ResvServIdFK, ResvTaxKeyIdFK, ResvBillCreated, "
            "ResvDateArrive, ResvDateDepart, ResvDayUseInd, ResvAdults, ResvChild, ResvTotalNights, ResvBillAddressInd) "
            "VALUES (:PNo, :PArrive, 'QN-000001', 'Checked-In', 100, '{SERV-ROOM}', 'ZERO', 'N', :PArrive, :PDepart, 'N', 3, 1, 2, 'G')",
            {{"PNo", resv}, {"PArrive", QDateTime(kToday.addDays(-2), QTime(0, 0))}, {"PDepart", QDateTime(kToday, QTime(0, 0))}});
        return BookInvoice(resv);
    }
    // The same, shown as Change and CheckOut shows it.
    void showInvoice(const QString& resv)
    {
        QVERIFY(!bookInvoice(resv).isEmpty());
        ShowOpenInvoice(resv);
    }

    // A line on bill as the add-line dialog posts it, or a payment allocated to it.
    void post(const QString& bill, const QString& desc, double total) { PostRoomLine(bill, desc, total); }
    void allocatePayment(const QString& payNo, const QString& bill, double amount)
    {
        app.Sql("INSERT INTO qn_PAYMENT (PayNo, PayResvNoFK, PayAmount, PayStatus, PayBillNoFK) VALUES (:PNo, 'RV-000010', :PAmount, "
            "'Unallocated', :PBill)",
            {{"PNo", payNo}, {"PAmount", amount}, {"PBill", bill}});
        AllocateOnBill(payNo, bill, amount);
    }

    // Cash as the only payment method of the split invoices.
    void cashOnly()
    {
        UsePosInterface = "N";
        app.Sql("DELETE FROM qn_PAYMETHOD");
        app.Sql("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CASH}', 'Cash')");
    }
    // An open split bill BL-000080 of resv's room, paid in cash, beside its main bill.
    void addSplitBill(const QString& resv, const QString& mainBill, const QString& room, const QString& guest)
    {
        app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillGuestNoFK, BillDate, BillGuestName, BillStatus, BillSplitFlag, "
            "BillCrossRef, BillRoomNo, BillTotal, BillTaxTotal, BillPayMethodFK) VALUES ('BL-000080', :PResv, 'QN-000001', :PDate, :PGuest, "
            "'Open', 'Y', :PMain, :PRoom, 0, 0, '{PM-CASH}')",
            {{"PResv", resv}, {"PDate", QDateTime(kToday, QTime(0, 0))}, {"PGuest", guest}, {"PMain", mainBill}, {"PRoom", room}});
    }
    // The split invoice's showing, after a new one's payment details answered with the first
    // method: split takes its number, then onSplit runs on it.
    static void expectSplitInvoice(TModalScript& modal, bool existing, QString& split, const std::function<void(TfrmSplitBill*)>& onSplit)
    {
        if (!existing)
            modal.Then([](QDialog* d) {
                auto* p = qobject_cast<TfrmSplitPayMeth*>(d);
                QVERIFY(p);
                Control<QComboBox>(p, "cboPayMethod")->setCurrentIndex(0);
                emit Control<QComboBox>(p, "cboPayMethod")->activated(0);
                QTest::mouseClick(Control<QPushButton>(p, "btnOk"), Qt::LeftButton);
            });
        modal.Then([&split, onSplit](QDialog* d) {
            auto* s = qobject_cast<TfrmSplitBill*>(d);
            QVERIFY(s);
            split = Control<QLabel>(s, "lblBillNoV")->text().trimmed();
            onSplit(s);
        });
    }
    // The rows of a test run on a new split invoice and on one opened again.
    static void newOrExistingSplit()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new split invoice") << false;
        QTest::newRow("opened through Edit Split Invoice") << true;
    }
    // The split invoice shown from the invoice: BL-000080 opened again through the split list, or a
    // new one made for room of the group list.
    static void showSplitInvoice(TfrmCreateBill* f, bool existing, const QString& room)
    {
        if (existing) {
            f->grdSplitBillRightClick(1, GridRowOf(Control<TDataGrid>(f, "grdSplitBill"), "BillNo", "BL-000080"));
            Control<QAction>(f, "popEditSplitBill")->trigger();
        } else {
            f->grdGroupListRightClick(1, GridRowOf(Control<TDataGrid>(f, "grdGroupList"), "AllocRoomNo", room));
            Control<QAction>(f, "CreateSplitBill1")->trigger();
        }
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        app.Start();
        app.AddClerkAndRoomService();
        app.AddBeer();
        app.AddGuest();
    }
    void cleanupTestCase() { app.Stop(); }
    void cleanup()
    {
        if (frmCreateBill)
            frmCreateBill->hide();
        for (const char* table : {"QN_BILLLINES", "qn_BILLHEADER", "qn_PAYMENT", "qn_RESERVA", "QN_SHIFTAUDIT", "TL_FREEPOS", "QN_ROOMALLOC", "QN_FOREX"})
            app.Sql(QString("DELETE FROM %1").arg(table));
    }

    // Auto Post books the good row and leaves the faulty one with its reason; the faulty one is
    // then completed in the correction panel and posted by hand.
    void theInvoicePagePostsItsWaitingRows()
    {
        UsePosInterface = "Y";
        stage(91, "RV-000005", "12", "VAT");
        stage(92, "RV-000005", "12", "");
        stage(93, "RV-000006", "12", "VAT"); // another reservation's
        showInvoice("RV-000005");
        TfrmCreateBill* f = frmCreateBill;
        TPosPostingPage* page = Control<TPosPostingPage>(f, "tabBillFreepos");
        auto* pages = Control<QTabWidget>(f, "pgcBill");
        auto* grid = Control<TDataGrid>(page, "grdFreePosBill");
        auto* autoPost = Control<QPushButton>(page, "btnBookBillFreePos");
        auto* manual = Control<QPushButton>(page, "btnBillCorrectFreePos");
        auto* taxPicker = Control<TDBLookupComboBox>(page, "cboFreePosTaxID");
        QCOMPARE(pages->currentWidget(), page);
        QVERIFY(pages->isTabVisible(pages->indexOf(page)));
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(Control<TAlertWindow>(page, "alertGuestBill")->Text(),
                 QString("ACTION REQUIRED\r\rThere are freePOS Items to be charged."));
        QVERIFY(autoPost->isEnabled());
        QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 100.0);

        TMessageScript messages;
        QTest::mouseClick(autoPost, Qt::LeftButton); // no user id yet
        QCOMPARE(messages.Texts(), QStringList{"Enter the correct User Id assigned to you.\r\rCheck with your administrator."});
        QCOMPARE(app.Count("QN_BILLLINES WHERE BillLinePOSRef IS NOT NULL"), 0);
        // The user id is asked for where it is typed: on the invoice page.
        QCOMPARE(pages->currentIndex(), 0);
        auto* userId = Control<QLineEdit>(f, "edtBillUserId");
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(userId));
        QTest::keyClicks(userId, "U1");
        QTest::mouseClick(autoPost, Qt::LeftButton);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(Control<QLabel>(page, "LBLPFOSERRORMSG")->isVisibleTo(page));
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(CellTextOf(grid, "FPosBillLineRefNoPK", 1), QString("92"));
        QCOMPARE(CellTextOf(grid, "FPosErrMess", 1), QString("* Error on Rec 92: / No Tax Id found /"));
        QCOMPARE(Control<TDataGrid>(f, "grdBillLines")->RowCount(), 2);
        QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 125.0);
        QCOMPARE(app.Row("SELECT FPosBillLineStatus FROM TL_FREEPOS WHERE FPosBillLineRefNoPK = 91").value("fposbilllinestatus").toString(),
                 QString("Posted"));

        // Manual without a picked row posts nothing.
        QTest::mouseClick(manual, Qt::LeftButton);
        QCOMPARE(messages.Texts().last(), QString("Please double click the grid to select\ra record to post manually."));
        page->GridDoubleClick(3, 1);
        QCOMPARE(Control<QLineEdit>(page, "edtFreePosBillId")->text(), SelectedBillNo);
        auto* quantity = Control<QLineEdit>(page, "edtFreePosBillQty");
        QCOMPARE(quantity->text(), QString("2"));
        QVERIFY(quantity->isReadOnly());
        QVERIFY(taxPicker->isEnabled());
        QVERIFY(!Control<TDBLookupComboBox>(page, "cboFreePosServType")->isEnabled());
        taxPicker->SetKeyValue("ZERO");
        page->TaxPickerClick();
        QCOMPARE(Control<QLineEdit>(page, "edtFreePosTaxID")->text(), QString("ZERO"));
        QTest::mouseClick(manual, Qt::LeftButton);
        QCOMPARE(messages.Texts().size(), 2);
        QCOMPARE(grid->RowCount(), 0);
        QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 150.0);
        const QVariantMap line = app.Row("SELECT BillLineTaxID, BillLineTaxAmount FROM QN_BILLLINES WHERE BillLinePOSRef = 92");
        QCOMPARE(line.value("billlinetaxid").toString(), QString("ZERO"));
        QCOMPARE(line.value("billlinetaxamount").toDouble(), 3.26);
        QCOMPARE(app.Row("SELECT FPosProcessMode FROM TL_FREEPOS WHERE FPosBillLineRefNoPK = 92").value("fposprocessmode").toString(),
                 QString("Manual"));
    }

    // A sale rung up after the invoice opened on an empty page: Refresh finds it and opens the
    // posting; once all is posted the page waits for the next one again.
    void refreshFindsARowThatArrivedLater()
    {
        UsePosInterface = "Y";
        showInvoice("RV-000008");
        TfrmCreateBill* f = frmCreateBill;
        TPosPostingPage* page = Control<TPosPostingPage>(f, "tabBillFreepos");
        auto* grid = Control<TDataGrid>(page, "grdFreePosBill");
        auto* autoPost = Control<QPushButton>(page, "btnBookBillFreePos");
        auto* manual = Control<QPushButton>(page, "btnBillCorrectFreePos");
        auto* refresh = Control<QPushButton>(page, "btnRefreshBillFreePos");
        QCOMPARE(grid->RowCount(), 0);
        QVERIFY(refresh->isEnabled());
        QVERIFY(!autoPost->isEnabled());
        QVERIFY(!manual->isEnabled());
        stage(96, "RV-000008", "12", "VAT");
        QTest::mouseClick(refresh, Qt::LeftButton);
        QCOMPARE(grid->RowCount(), 1);
        for (QWidget* w : std::initializer_list<QWidget*>{autoPost, manual, Control<QWidget>(page, "cboFreePosTaxID"),
                                                         Control<QWidget>(page, "cboFreePosServType")})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        TMessageScript messages;
        QTest::keyClicks(Control<QLineEdit>(f, "edtBillUserId"), "U1");
        QTest::mouseClick(autoPost, Qt::LeftButton);
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(grid->RowCount(), 0);
        QVERIFY(!autoPost->isEnabled());
        QVERIFY(refresh->isEnabled());
    }

    void thePageFollowsTheSwitch_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("inFront");
        QTest::newRow("off") << "N" << true << false << false;
        QTest::newRow("none") << "" << true << false << false;
        QTest::newRow("on, nothing waiting") << "Y" << false << true << false;
        QTest::newRow("on, rows waiting") << "Y" << true << true << true;
    }
    void thePageFollowsTheSwitch()
    {
        QFETCH(QString, use);
        QFETCH(bool, rows);
        QFETCH(bool, visible);
        QFETCH(bool, inFront);
        UsePosInterface = use;
        if (rows)
            stage(95, "RV-000007", "12", "VAT");
        showInvoice("RV-000007");
        TfrmCreateBill* f = frmCreateBill;
        auto* pages = Control<QTabWidget>(f, "pgcBill");
        auto* page = Control<TPosPostingPage>(f, "tabBillFreepos");
        QCOMPARE(pages->isTabVisible(pages->indexOf(page)), visible);
        QCOMPARE(pages->currentWidget() == page, inFront);
        QCOMPARE(Control<QPushButton>(f, "btnBookBillFreePos")->isEnabled(), inFront);
        if (use != "Y")
            QVERIFY(!Control<QPushButton>(f, "btnViewFreePosMain")->isEnabled());
    }

    // A group's room billed on its own: created from the group list with the room's stay as the
    // guide, charged, refused while owing, not cancelled while paid, printed, and checked out.
    void aRoomOfTheGroupIsBilledOnASplitInvoice()
    {
        cashOnly();
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, AllocGuestName) "
            "VALUES ('RV-000010', '12', 1, 0, 100, 0, 'Ann Smith')");
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, AllocGuestName) "
            "VALUES ('RV-000010', '14', 2, 1, 50, 20, 'Bob Jones')");
        showInvoice("RV-000010");
        TfrmCreateBill* f = frmCreateBill;
        const QString mainBill = SelectedBillNo;
        const int room = GridRowOf(Control<TDataGrid>(f, "grdGroupList"), "AllocRoomNo", "14");
        QVERIFY(room > 0);
        f->grdGroupListRightClick(1, room);
        QCOMPARE(SplitRoomTotal, 240.0); // two nights of two adults at 50 and a child at 20
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");

        const QString pdf = folder.path() + "/split.pdf";
        TMessageScript messages;
        TModalScript modal;
        QString split;
        QStringList refusals;
        modal.Then([](QDialog* d) {
            auto* p = static_cast<TfrmSplitPayMeth*>(d);
            QCOMPARE(Control<QLineEdit>(p, "edtPayMethod")->text(), QString());
            QCOMPARE(Control<QDateEdit>(p, "dteExpDate")->date(), kToday.addDays(730));
            Control<QComboBox>(p, "cboPayMethod")->setCurrentIndex(0);
            emit Control<QComboBox>(p, "cboPayMethod")->activated(0);
            QTest::mouseClick(Control<QPushButton>(p, "btnOk"), Qt::LeftButton);
        });
        modal.Then([&](QDialog* d) {
            auto* s = static_cast<TfrmSplitBill*>(d);
            split = Control<QLabel>(s, "lblBillNoV")->text();
            QCOMPARE(Control<QLabel>(s, "lblStatusV")->text(), QString("Open"));
            QCOMPARE(Control<QLabel>(s, "lblRoomNumberV")->text(), QString("14"));
            QCOMPARE(Control<TMoneyEdit>(s, "edtSplitResvTotal")->Value(), 240.0);
            QCOMPARE(Control<QLabel>(s, "lblPayMethodV")->text(), QString("Cash"));
            QCOMPARE(Control<TDataGrid>(s, "grdSplitBillLines")->RowCount(), 0);
            QVERIFY(!Control<QTabWidget>(s, "pgSplitBill")->isTabVisible(1));
            post(split, "Room 14", 240);
            s->RefreshSplitBillLines();
            s->LoadSplitChargeTotals();
            QCOMPARE(Control<TMoneyEdit>(s, "edtServiceCharge")->Value(), 240.0);
            QTest::mouseClick(Control<QPushButton>(s, "btnCheckOut"), Qt::LeftButton);
            refusals << messages.Texts().value(messages.Texts().size() - 1);
            allocatePayment("PAY-000001", split, 240);
            s->RefreshSplitBillLines();
            QTest::mouseClick(Control<QPushButton>(s, "btnCancel"), Qt::LeftButton);
            refusals << messages.Texts().value(messages.Texts().size() - 1);
            QCOMPARE(Control<QLabel>(s, "lblStatusV")->text(), QString("Open"));
            QTest::mouseClick(Control<QPushButton>(s, "btnPrint"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(s, "btnCheckOut"), Qt::LeftButton);
            QCOMPARE(Control<QLabel>(s, "lblStatusV")->text(), QString("Paid"));
            QVERIFY(!Control<QPushButton>(s, "btnAddItem")->isEnabled());
            QVERIFY(Control<QPushButton>(s, "btnPrint")->isEnabled());
            // Its hidden calculator button is the invoice's calculator.
            QVERIFY(Control<QPushButton>(s, "btnCalciulator")->isHidden());
            Control<QPushButton>(s, "btnCalciulator")->click();
            QVERIFY(frmCalc->isVisible());
            if (auto* pad = Control<TMoneyEdit>(frmCalc, "AdvMoneyEdit1")->findChild<TCalcPad*>())
                pad->close();
            frmCalc->hide();
            QTest::mouseClick(Control<QPushButton>(s, "btnClose"), Qt::LeftButton);
        });
        modal.Then([&](QDialog* d) { QVERIFY(ChooseReportOutput(d, TReportDestination::File, pdf)); });
        Control<QAction>(f, "CreateSplitBill1")->trigger();
        QCOMPARE(modal.ShownNames().mid(0, 2), (QStringList{"frmSplitPayMeth", "frmSplitBill"}));
        QCOMPARE(modal.Pending(), 0); // the print's output choice was shown
        QVERIFY(split.startsWith("BL-") && split != mainBill);
        QCOMPARE(refusals, (QStringList{"The Bill cannot be finalized, a balance of 240.00 is open.",
                                        "Unallocate the payments of this bill before cancelling it."}));
        const QVariantMap header = app.Row("SELECT * FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", split}});
        QCOMPARE(header.value("billstatus").toString(), QString("Paid"));
        QCOMPARE(header.value("billsplitflag").toString(), QString("Y"));
        QCOMPARE(header.value("billcrossref").toString(), mainBill);
        QCOMPARE(header.value("billroomno").toString(), QString("14"));
        QCOMPARE(header.value("billccno1").toString(), QString("N"));
        QCOMPARE(app.Count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Split Bill paid & checked-out'"), 1);
        QCOMPARE(app.Row("SELECT ResvStatus FROM qn_RESERVA").value("resvstatus").toString(), QString("Checked-In"));
        // The invoice's own bill is the one it works on again, and its split list shows the new one.
        QCOMPARE(SelectedBillNo, mainBill);
        QCOMPARE(GridRowOf(Control<TDataGrid>(f, "grdSplitBill"), "BillNo", split), 1);

        const QStringList pages = PdfPageTexts(pdf, false);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains("TAX INVOICE / STATEMENT OF ACCOUNT - " + split + " SB"), qPrintable(pages[0]));
        QVERIFY(pages[0].contains("Room 14"));
        QVERIFY(pages[0].contains("Bob Jones") || pages[0].contains("Ann Smith"));
        QVERIFY(pages[0].contains("Signed" + QString(60, '.')));
        QVERIFY(!pages[0].contains("Signed" + QString(61, '.')));
        QVERIFY(!pages[0].contains("E.&O.E."));
        QVERIFY(pages[0].contains("Count: 2"));
    }

    // The split invoice's guest pickers closed without a pick or a save leave its guest, its
    // address box and its stored guest as they were; a pick changes all three. A new split invoice
    // and one opened again through the split list alike.
    void aSplitInvoiceKeepsItsGuestWhenAPickerClosesEmpty_data() { newOrExistingSplit(); }
    void aSplitInvoiceKeepsItsGuestWhenAPickerClosesEmpty()
    {
        QFETCH(bool, existing);
        cashOnly();
        app.Sql("DELETE FROM qn_GUESTS WHERE GuestNo = 'QN-000002'");
        app.Sql("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestAdd1, GuestCity) "
            "VALUES ('QN-000002', 'Bob', 'Jones', '9 Short Street', 'Durban')");
        app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, AllocGuestName) "
            "VALUES ('RV-000011', '14', 1, 0, 50, 0, 'Bob Jones')");
        const QString mainBill = bookInvoice("RV-000011");
        QVERIFY(!mainBill.isEmpty());
        if (existing)
            addSplitBill("RV-000011", mainBill, "14", QString());
        ShowOpenInvoice("RV-000011");
        TfrmCreateBill* f = frmCreateBill;
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");

        TMessageScript messages;
        TModalScript modal;
        QString split;
        QStringList guests, addresses;
        expectSplitInvoice(modal, existing, split, [&](TfrmSplitBill* s) {
            auto look = [&] {
                guests << Control<QLineEdit>(s, "edtGuestNumber")->text() + " / " +
                              app.Row("SELECT BillGuestNoFK FROM qn_BILLHEADER WHERE BillNo = :PNo", {{"PNo", split}}).value("billguestnofk").toString();
                addresses << Control<QPlainTextEdit>(s, "memSplitBillNameAddress")->toPlainText();
            };
            look();
            QTest::mouseClick(Control<QPushButton>(s, "btnOldSplitGuest"), Qt::LeftButton);
            look();
            QTest::mouseClick(Control<QPushButton>(s, "btnNewSplitGuest"), Qt::LeftButton);
            look();
            QTest::mouseClick(Control<QPushButton>(s, "btnOldSplitGuest"), Qt::LeftButton);
            look();
            QTest::mouseClick(Control<QPushButton>(s, "btnClose"), Qt::LeftButton);
        });
        modal.Then([](QDialog*) {}); // the quick search, closed without a pick
        modal.Then([](QDialog*) {}); // the new guest form, closed without a save
        modal.Then([](QDialog* d) {
            auto* q = qobject_cast<TfrmQuendleQuickSearch*>(d);
            QVERIFY(q);
            SelectedGuestNo = "QN-000002";
            q->popSelectGuestClick();
        });
        showSplitInvoice(f, existing, "14");
        QStringList shown{"frmSplitBill", "frmQuendleQuickSearch", "frmCreateQuendle", "frmQuendleQuickSearch"};
        if (!existing)
            shown.prepend("frmSplitPayMeth");
        QCOMPARE(modal.ShownNames(), shown);
        QCOMPARE(messages.Texts(), existing ? QStringList() : QStringList{MsgConfirmNewBill});
        QCOMPARE(split, existing ? QString("BL-000080") : split);
        const QString ann = "QN-000001 / QN-000001";
        QCOMPARE(guests, (QStringList{ann, ann, ann, "QN-000002 / QN-000002"}));
        QVERIFY2(addresses[0].contains("Ann Smith"), qPrintable(addresses[0]));
        QCOMPARE(addresses[1], addresses[0]);
        QCOMPARE(addresses[2], addresses[0]);
        QVERIFY2(addresses[3].contains("Bob Jones"), qPrintable(addresses[3]));
        // The invoice's split list shows the bill with its new guest.
        auto* splits = Control<TDataGrid>(f, "grdSplitBill");
        QCOMPARE(CellTextOf(splits, "BillGuestNoFK", GridRowOf(splits, "BillNo", split)).trimmed(), QString("QN-000002"));
    }

    // Each audit row names the bill it writes: the split invoice of room 202, made or opened again
    // and checked out, leaves the main invoice of room 201 to log its payment, "Paid" and the
    // check-out with room 201 and its guest, and logs its own with room 202 and its guest.
    void eachAuditRowNamesItsOwnBillAfterASplitInvoice_data() { newOrExistingSplit(); }
    void eachAuditRowNamesItsOwnBillAfterASplitInvoice()
    {
        QFETCH(bool, existing);
        cashOnly();
        for (const auto& [room, guest] : {std::pair{"201", "Ann Smith"}, std::pair{"202", "Bob Jones"}})
            app.Sql("INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocNoAdults, AllocNoChild, AllocRateAdult, AllocRateChild, "
                "AllocGuestName) VALUES ('RV-000010', :PRoom, 1, 0, 50, 0, :PGuest)",
                {{"PRoom", room}, {"PGuest", guest}});
        const QString mainBill = bookInvoice("RV-000010");
        QVERIFY(!mainBill.isEmpty());
        if (existing)
            addSplitBill("RV-000010", mainBill, "202", "Bob Jones");
        ShowOpenInvoice("RV-000010");
        TfrmCreateBill* f = frmCreateBill;
        QCOMPARE(Control<QLabel>(f, "lblRoomNumberV")->text(), QString("201"));
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");

        TMessageScript messages;
        TModalScript modal;
        QString split;
        expectSplitInvoice(modal, existing, split, [](TfrmSplitBill* s) {
            QTest::mouseClick(Control<QPushButton>(s, "btnCheckOut"), Qt::LeftButton);
            QCOMPARE(Control<QLabel>(s, "lblStatusV")->text(), QString("Paid"));
            QTest::mouseClick(Control<QPushButton>(s, "btnClose"), Qt::LeftButton);
        });
        showSplitInvoice(f, existing, "202");
        QCOMPARE(modal.Pending(), 0);
        QVERIFY(!split.isEmpty() && split != mainBill);

        // Back on the main invoice: its payment and its check-out.
        allocatePayment("PAY-000001", mainBill, 100);
        f->RefreshInvoiceLines();
        QTest::mouseClick(Control<QPushButton>(f, "btnCheckOut"), Qt::LeftButton);
        QCOMPARE(Control<QLabel>(f, "lblStatusV")->text(), QString("Paid"));

        // The main invoice was booked behind the form's back: its creation row is not the form's.
        QStringList rows;
        for (const QString& doc : {QString("PAY-000001"), mainBill, QString("RV-000010"), split}) {
            TADOQuery q(&fx->Conn);
            TestSql::Prepare(q, "SELECT AudTxnDesc, AudRoomNo, AudGuestName FROM QN_SHIFTAUDIT WHERE AudDocNo = :PDoc "
                                "AND AudTxnDesc <> 'New bill/invoice created'",
                             {{"PDoc", doc}});
            for (q.Open(); !q.Eof(); q.Next())
                rows << doc + " " + q.FieldByName("AudTxnDesc").AsString().trimmed() + ": " + q.FieldByName("AudRoomNo").AsString().trimmed() +
                            " " + q.FieldByName("AudGuestName").AsString().trimmed();
        }
        QStringList expected{"PAY-000001 Payment allocated: 201 Smith", mainBill + " Paid: 201 Smith", "RV-000010 Check-out guest: 201 Smith",
                             split + " Split Bill paid & checked-out: 202 Bob Jones"};
        if (!existing)
            expected << split + " Split bill/invoice created: 202 Bob Jones";
        rows.sort();
        expected.sort();
        QCOMPARE(rows, expected);
    }

    // The split invoice reads its lines' sums and the line picked for reversal by their fields:
    // with one more column at the front of the lines (in their statement and their layout, the
    // footers under their own fields), "Paid" and "Cancelled" take the amount, tax and balance of
    // the lines, and a right click the line's own id and service.
    void theSplitInvoiceReadsItsLinesByTheirFields_data()
    {
        QTest::addColumn<bool>("extraColumn");
        QTest::addColumn<QString>("finish"); // the button pressed: check-out or cancel
        QTest::addColumn<QString>("audit");  // the split bill's audit row it writes
        QTest::newRow("paid, as laid out") << false << "btnCheckOut" << "Split Bill paid & checked-out";
        QTest::newRow("paid, a column added first") << true << "btnCheckOut" << "Split Bill paid & checked-out";
        QTest::newRow("cancelled, as laid out") << false << "btnCancel" << "Split Bill cancelled";
        QTest::newRow("cancelled, a column added first") << true << "btnCancel" << "Split Bill cancelled";
    }
    void theSplitInvoiceReadsItsLinesByTheirFields()
    {
        QFETCH(bool, extraColumn);
        QFETCH(QString, finish);
        QFETCH(QString, audit);
        cashOnly();
        const QString mainBill = bookInvoice("RV-000010");
        QVERIFY(!mainBill.isEmpty());
        addSplitBill("RV-000010", mainBill, "202", "Bob Jones");
        // Amount, tax and balance all differ; a paid bill's payment takes its balance to nought.
        struct Line {
            QString Id, Service;
            double Amount, Tax, Total;
        };
        QVector<Line> lines{{"{LINE-1}", "{SERV-ROOM}", 100, 15, 115}, {"{LINE-2}", "{SERV-BAR}", 20, 3, 23}};
        if (finish == "btnCheckOut")
            lines.append({"{LINE-PAY}", kPaymentService, 0, 0, -138});
        int age = 0;
        for (const Line& l : lines)
            app.Sql("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineDate, BillLineDateTime, BillLineServTypeID, "
                    "BillLineServDesc, BillLineQty, BillLineServPrice, BillLineAmount, BillLIneTaxPerc, BillLineTaxAmount, "
                    "BillLineTotalAmount, BillLineDC) VALUES (:PId, 'BL-000080', :PDate, :PTime, :PServ, 'Line', 1, :PAmount, :PAmount, "
                    "15, :PTax, :PTotal, 'D')",
                    {{"PId", l.Id}, {"PDate", QDateTime(kToday, QTime(0, 0))}, {"PTime", QDateTime(kToday, QTime(9, 0)).addSecs(-60 * age++)},
                     {"PServ", l.Service}, {"PAmount", l.Amount}, {"PTax", l.Tax}, {"PTotal", l.Total}});
        double amount = 0, tax = 0, balance = 0;
        for (const Line& l : lines) {
            amount += l.Amount;
            tax += l.Tax;
            balance += l.Total;
        }
        ShowOpenInvoice("RV-000010");
        TfrmCreateBill* f = frmCreateBill;
        Control<QLineEdit>(f, "edtBillUserId")->setText("U1");

        TMessageScript messages;
        TModalScript modal;
        QString split;
        double sums[3] = {-1, -1, -1};
        QString pickedId, pickedService;
        expectSplitInvoice(modal, true, split, [&](TfrmSplitBill* s) {
            auto* grid = Control<TDataGrid>(s, "grdSplitBillLines");
            QCOMPARE(grid->RowCount(), int(lines.size()));
            if (extraColumn) {
                TADODataSet& ds = QnDataMod->ADOSplitBillLinesDataSet;
                const QString sql = ds.CommandText();
                ds.SetCommandText(QString(sql).replace("SELECT ", "SELECT BillLineDateTime, "));
                ds.Parameters.ParamByName("PBillNo").Value = QString("BL-000080");
                ds.Open();
                QVector<TGridColumn> columns = grid->Columns();
                QVector<TGridFooter> footers;
                for (const char* field : {"BillLineAmount", "BillLineTaxAmount", "BillLineTotalAmount"})
                    footers.append(TGridFooter{grid->ColumnOfField(field) + 1});
                columns.prepend({"BillLineDateTime", "Posted"});
                grid->SetColumns(columns);
                grid->SetFooters(footers);
                QCOMPARE(grid->ColumnOfField("BillLineAmount"), 7);
            }
            // The second line (the bar's), newest first.
            s->grdSplitBillLinesRightClick(1, 2);
            pickedId = SelBillLineId;
            pickedService = SelBillLineServType;
            QTest::mouseClick(Control<QPushButton>(s, qPrintable(finish)), Qt::LeftButton);
            sums[0] = s->SplitAmountSum;
            sums[1] = s->SplitTaxSum;
            sums[2] = s->SplitBalanceSum;
            QTest::mouseClick(Control<QPushButton>(s, "btnClose"), Qt::LeftButton);
        });
        showSplitInvoice(f, true, "202");
        QCOMPARE(modal.Pending(), 0);
        QCOMPARE(split, QString("BL-000080"));
        // The audit row's amount is stored from the lines by the finaliser, not taken from the form.
        TADOQuery q(&fx->Conn);
        TestSql::Prepare(q, "SELECT AudAmount FROM QN_SHIFTAUDIT WHERE AudDocNo = 'BL-000080' AND AudTxnDesc = :PTxn", {{"PTxn", audit}});
        q.Open();
        QVERIFY2(!q.Eof(), qPrintable(audit));
        QCOMPARE(q.FieldByName("AudAmount").AsFloat(), balance);
        QCOMPARE(QList<double>({sums[0], sums[1], sums[2]}), QList<double>({amount, tax, balance}));
        QCOMPARE(pickedId, QString("{LINE-2}"));
        QCOMPARE(pickedService, QString("{SERV-BAR}"));
    }

    // A column added in front of a grid at run time: the columns hidden stay those of the same
    // fields and the sums stay under their own fields, in the add-line dialog's services and the
    // invoice page's point-of-sale rows.
    void aColumnAddedInFrontKeepsHiddenFieldsAndSums_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("added");  // the field of the column put first; empty: as laid out
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("summed");
        QTest::addColumn<QList<double>>("sums"); // of the two rows staged, under summed
        const QStringList saleKeys{"FposBillLineTaxDate", "FposBillLineServPriceOrig", "FposBillLineServCost",
                                   "FposBillLineServTypeID", "FposBillLineDC", "FposBillLineTaxIndicator"};
        const QStringList saleSums{"FposBillLineTaxAmount", "FposBillLineTotalAmount"};
        QTest::newRow("services, as laid out") << "grdAddItem" << "" << QStringList{"ServGUID"} << QStringList() << QList<double>();
        QTest::newRow("services, a column added") << "grdAddItem" << "ServAccNo" << QStringList{"ServGUID"} << QStringList() << QList<double>();
        QTest::newRow("sales, as laid out") << "grdFreePosBill" << "" << saleKeys << saleSums << QList<double>{6.52, 50};
        QTest::newRow("sales, a column added") << "grdFreePosBill" << "FPosBillLineOrgTxnNo" << saleKeys << saleSums << QList<double>{6.52, 50};
    }
    void aColumnAddedInFrontKeepsHiddenFieldsAndSums()
    {
        QFETCH(QString, grid);
        QFETCH(QString, added);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, summed);
        QFETCH(QList<double>, sums);
        UsePosInterface = "Y";
        stage(91, "RV-000005", "12", "VAT");
        stage(92, "RV-000005", "12", "VAT");
        showInvoice("RV-000005");
        TfrmBillAddItems* items = frmBillAddItems;
        TDataGrid* g = grid == "grdAddItem" ? Control<TDataGrid>(items, "grdAddItem")
                                            : Control<TDataGrid>(Control<TPosPostingPage>(frmCreateBill, "tabBillFreepos"), "grdFreePosBill");
        const QVector<TGridColumn> laidOut = g->Columns();
        auto restore = qScopeGuard([&] { g->SetColumns(laidOut); });
        if (!added.isEmpty()) {
            QVector<TGridColumn> columns = laidOut;
            columns.prepend({added, "Added"});
            g->SetColumns(columns);
        }
        QStringList hiddenNow;
        for (int c = 1; c <= g->Columns().size(); ++c)
            if (g->isColumnHidden(c))
                hiddenNow << g->Columns()[c - 1].Field;
        QCOMPARE(hiddenNow, hidden);
        QCOMPARE(FootedFields(g), summed);
        QList<double> sumsNow;
        for (const QString& field : summed)
            sumsNow << FooterOf(g, field);
        QCOMPARE(sumsNow, sums);
    }

    // The main invoice opened through its split bill's row shows its own totals, in the
    // reservation's currency at the reservation's rate too (not the split bill's, not today's).
    void theMainInvoiceOpenedThroughASplitRowShowsItsOwnTotals()
    {
        UsePosInterface = "N";
        app.Sql("INSERT INTO QN_FOREX (ForexId, ForexName, ForexSign, ForexRate) VALUES ('{FX-USD}', 'Dollar', 'USD', 3)");
        const QString mainBill = bookInvoice("RV-000012");
        QVERIFY(!mainBill.isEmpty());
        app.Sql("UPDATE qn_RESERVA SET ResvCurrInd = 'Y', ResvCurrencyIdFK = '{FX-USD}', ResvCurrencyRate = 2 WHERE ResvNo = 'RV-000012'");
        app.Sql("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillGuestNoFK, BillDate, BillStatus, BillSplitFlag, BillCrossRef, BillRoomNo, "
            "BillTotal, BillTaxTotal) VALUES ('BL-000090', 'RV-000012', 'QN-000001', :PDate, 'Open', 'Y', :PMain, '14', 0, 0)",
            {{"PDate", QDateTime(kToday, QTime(0, 0))}, {"PMain", mainBill}});
        post("BL-000090", "Room 14", 30);
        SelectedBillNo = "BL-000090"; // the split bill's row of Change and CheckOut
        ShowOpenInvoice("RV-000012");
        TfrmCreateBill* f = frmCreateBill;
        QCOMPARE(Control<QLabel>(f, "lblBillNoV")->text(), mainBill);
        QCOMPARE(Control<TMoneyEdit>(f, "edtServiceCharge")->Value(), 100.0);
        QCOMPARE(Control<QLabel>(f, "lblCurrName")->text(), QString("USD"));
        QCOMPARE(Control<TMoneyEdit>(f, "edtForexRate")->Value(), 2.0);
        QCOMPARE(Control<TMoneyEdit>(f, "edtForexTot")->Value(), 200.0);
        QCOMPARE(GridRowOf(Control<TDataGrid>(f, "grdSplitBill"), "BillNo", "BL-000090"), 1);
    }

    // The viewer lists what waits, or a day's rows posted and waiting alike; it changes nothing.
    void theViewerListsWaitingRowsOrADay()
    {
        stage(1, "RV-000001", "12", "VAT", kToday.addDays(-1));
        stage(2, "RV-000002", "14", "VAT", kToday);
        stage(3, "RV-000002", "14", "VAT", kToday);
        app.Sql("UPDATE TL_FREEPOS SET FPosBillLineStatus = 'Posted', FPosErrMess = 'OK' WHERE FPosBillLineRefNoPK = 3");
        UsePosInterface = "Y";
        TModalScript modal;
        QStringList waiting, today, refreshed;
        double footer = -1;
        modal.Then([&](QDialog*) {
            TfrmFreePos* v = frmFreePos;
            auto* grid = Control<TDataGrid>(v, "grdFreePos");
            for (int r = 1; r <= grid->RowCount(); ++r)
                waiting << CellTextOf(grid, "FPosBillLineRefNoPK", r);
            Control<QCalendarWidget>(v, "dteFPDate")->setSelectedDate(kToday);
            v->dteFPDateSelectDate();
            for (int r = 1; r <= grid->RowCount(); ++r)
                today << CellTextOf(grid, "FPosBillLineStatus", r).trimmed();
            footer = FooterOf(grid, "FposBillLineTotalAmount");
            app.Sql("UPDATE TL_FREEPOS SET FPosBillLineStatus = 'Posted' WHERE FPosBillLineRefNoPK = 2");
            QTest::mouseClick(Control<QPushButton>(v, "btnRefreshFreeePos"), Qt::LeftButton);
            for (int r = 1; r <= grid->RowCount(); ++r)
                refreshed << CellTextOf(grid, "FPosBillLineStatus", r).trimmed();
        });
        Control<QAction>(frmMainForm, "mnuFreePos")->setEnabled(true);
        Control<QAction>(frmMainForm, "mnuFreePos")->trigger();
        QCOMPARE(modal.ShownNames(), QStringList{"frmFreePos"});
        QCOMPARE(waiting, (QStringList{"2", "1"}));
        QCOMPARE(today.size(), 2);
        QVERIFY(today.contains("NEW") && today.contains("Posted"));
        QCOMPARE(footer, 50.0);
        // Refresh re-reads the day, not the waiting list.
        QCOMPARE(refreshed, (QStringList{"Posted", "Posted"}));
        QCOMPARE(app.Count("TL_FREEPOS WHERE FPosBillLineStatus = 'NEW'"), 1);
    }
};

QTEST_MAIN(TestPosPath)
#include "tst_pospath.moc"
