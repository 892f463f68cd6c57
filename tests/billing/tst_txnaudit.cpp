// The shift management form over a test database: the audit trail listed for today and for a
// range of days, its delete after the question, the find dialog and the grid print.
#include "AuditTrail.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "FormControls.h"
#include "GlobalText.h"
#include "GridFind.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PdfText.h"
#include "DataModFixture.h"
#include "StatusLine.h"
#include "TxnAudit.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <QVector>
#include <memory>

// Operates the audit trail form through its own controls and compares the grid with known rows in
// a test database. init() opens the data module, creates the form and inserts four rows; a test
// then shows the form, which lists today's rows, and goes on by clicks and menu actions. Message
// answers and dialog steps are scripted before the click that needs them. The picked row is kept
// in the global SelectedAuditId, which connects a right click on the grid with the delete action.
class TstTxnAudit : public QObject, public TDataModFixture {
    Q_OBJECT
    std::unique_ptr<TfrmTxnAudit> form;
    // Rows, searches and expected dates all count from this one value.
    const QDate today = QDate::currentDate();

    int count(const QString& where = "1 = 1")
    {
        // The base class must be named: this method hides the inherited count(), and an
        // unqualified call would call itself without end. The default condition 1 = 1 keeps the
        // WHERE valid when all rows are counted.
        return TDataModFixture::count("QN_SHIFTAUDIT WHERE " + where);
    }
    // An audit row as the writers leave it: the date column at midnight, the time of day beside it.
    void audit(const QString& id, const QDateTime& at, const QString& action, const QString& doc, double amount = 0)
    {
        // :PAt is bound once but fills both AudTxnDateTime and AudTxnTime, while :PDay is the same
        // day at midnight. A row of 23:59 therefore keeps its own day in AudTxnDateOnly.
        exec("INSERT INTO QN_SHIFTAUDIT (AudId, AudTxnDateTime, AudTxnDateOnly, AudTxnTime, AudTxnTimeStr, AudShiftUserIdFK, "
             "AudShiftUserName, AudTxnDesc, AudRoomNo, AudDocNo, AudStatus, AudGuestName, AudAmount, AudLogonId) "
             "VALUES (:PId, :PAt, :PDay, :PAt, :PTime, 'U1', 'Thandi', :PAction, '12', :PDoc, 'Open', 'Smith', :PAmount, 'clerk')",
             {{"PId", id}, {"PAt", at}, {"PDay", QDateTime(at.date(), QTime(0, 0))}, {"PTime", at.toString("HH:mm")},
              {"PAction", action}, {"PDoc", doc}, {"PAmount", amount}});
    }
    TDataGrid* grid() { return Control<TDataGrid>(form, "grdAudit"); }
    QStringList docs()
    {
        QStringList out;
        // Data rows count from 1, as row 0 is the header. The result keeps the grid's order, so
        // comparing it checks the sorting too.
        for (int row = 1; row <= grid()->RowCount(); ++row)
            out << CellTextOf(grid(), "AudDocNo", row);
        return out;
    }
    void search(const QDate& from, const QDate& to)
    {
        Control<QDateEdit>(form, "dteAudFromDate")->setDate(from);
        Control<QDateEdit>(form, "dteAudToDate")->setDate(to);
        // click() runs the connected handler before it returns, so callers can read the grid
        // straight away.
        Control<QPushButton>(form, "btnSearch")->click();
    }

private slots:
    void init()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        // The data module is opened before the form is created, and cleanup() takes them down in
        // reverse.
        openDataMod();
        form = std::make_unique<TfrmTxnAudit>();
        // The global is only a second pointer to the form; the unique_ptr owns it.
        frmTxnAudit = form.get();
        audit("{A-1}", QDateTime(today, QTime(8, 5)), "Create Guest", "QN-000001", 0);
        audit("{A-2}", QDateTime(today, QTime(14, 30)), "Create Bill", "BL-000001", 1234.5);
        audit("{A-3}", QDateTime(today.addDays(-1), QTime(23, 59)), "Check Out", "BL-000002", 10);
        audit("{A-4}", QDateTime(today.addDays(-3), QTime(0, 0)), "Cancel Bill", "BL-000003", 20);
        // The global outlives a form, and the delete test relies on starting with nothing picked.
        SelectedAuditId.clear();
    }
    void cleanup()
    {
        // The global is cleared before the form is destroyed, so it never points to a deleted
        // form.
        frmTxnAudit = nullptr;
        form.reset();
        closeDataMod();
    }

    void showingListsTodayNewestFirst()
    {
        TMessageScript messages;
        form->show();
        // Showing the form is enough to fill the grid. The bill of 14:30 comes before the guest of
        // 08:05, and the rows of earlier days are absent.
        QCOMPARE(docs(), (QStringList{"BL-000001", "QN-000001"}));
        QCOMPARE(grid()->HeaderText(1), QString("DateTime"));
        QCOMPARE(grid()->HeaderText(8), QString("Amount"));
        // The grid formats amounts by locale, so the expected text is built the same way and not
        // written as a fixed string.
        QCOMPARE(CellTextOf(grid(), "AudAmount", 1), QLocale().toString(1234.5, 'f', 2));
        QVERIFY(grid()->isColumnHidden(grid()->ColumnOfField("AudId")));
        QCOMPARE(Control<QDateEdit>(form, "dteAudFromDate")->date(), today);
        QVERIFY2(messages.Shown().isEmpty(), qPrintable(messages.Texts().join('|')));
        Control<QPushButton>(form, "btnClose")->click();
        QVERIFY(!form->isVisible());
    }

    void dateRangeSearch_data()
    {
        // Both offsets are in days from today, so -1 is yesterday.
        QTest::addColumn<int>("fromDays");
        QTest::addColumn<int>("toDays");
        QTest::addColumn<QStringList>("rows");
        // Equal dates cover the whole day: yesterday's row is at 23:59 and must still be found.
        QTest::newRow("one day, equal dates") << -1 << -1 << QStringList{"BL-000002"};
        // The row of three days ago lies exactly at midnight, which checks that the start of the
        // range is included.
        QTest::newRow("three days back to today") << -3 << 0 << QStringList{"BL-000001", "QN-000001", "BL-000002", "BL-000003"};
        QTest::newRow("a day without rows") << -2 << -2 << QStringList{};
    }
    void dateRangeSearch()
    {
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QStringList, rows);
        TMessageScript messages;
        form->show();
        search(today.addDays(fromDays), today.addDays(toDays));
        QCOMPARE(docs(), rows);
        QCOMPARE(AuditDateFrom, today.addDays(fromDays));
        // Refresh reads the same range again, with a row added since.
        audit("{A-5}", QDateTime(today.addDays(toDays), QTime(23, 59, 59)), "Late", "BL-000009");
        Control<QPushButton>(form, "btnRefresh")->click();
        // The added row is one second before the end of the last day, so it must be inside the
        // range and, newest first, on top. For the day without rows it is also the only entry,
        // which makes first() valid.
        QCOMPARE(docs().first(), QString("BL-000009"));
        QVERIFY(messages.Shown().isEmpty());
    }

    void fromAfterToIsRefusedAndKeepsTheRows()
    {
        TMessageScript messages;
        form->show();
        search(today, today.addDays(-1));
        QCOMPARE(messages.Texts(), QStringList{MsgFromDateAfterToDate});
        QCOMPARE(messages.Shown().first().Caption, QString("From date is incorrect"));
        // The refused search leaves the grid with today's rows from show().
        QCOMPARE(docs(), (QStringList{"BL-000001", "QN-000001"}));
    }

    void deleteAsksAndRemovesOnlyThePickedRow()
    {
        TMessageScript messages;
        TStatusRecorder status;
        form->show();
        // Nothing picked (or a header cell picked): nothing goes.
        Control<QAction>(form, "popDelete")->trigger();
        // Row 0 is the header, so this click must not count as a pick.
        grid()->CellRightClicked(0, 0);
        Control<QAction>(form, "popDelete")->trigger();
        QCOMPARE(messages.Texts(), (QStringList{"No selection was made...Right click on grid.", "No selection was made...Right click on grid."}));
        QCOMPARE(count(), 4);

        messages.Clear();
        // The second argument is the row. With the newest first, row 2 is the 08:05 entry, {A-1}.
        grid()->CellRightClicked(3, 2); // the morning's row
        QCOMPARE(SelectedAuditId, QString("{A-1}"));
        messages.Answer(mrNo);
        Control<QAction>(form, "popDelete")->trigger();
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(messages.Shown().first().DlgType, mtConfirmation);
        QCOMPARE(count(), 4);

        messages.Clear();
        messages.Answer(mrYes);
        // There was no new right click: the pick survives the answer No.
        Control<QAction>(form, "popDelete")->trigger();
        QCOMPARE(count("AudId = '{A-1}'"), 0);
        QCOMPARE(count(), 3);
        QCOMPARE(docs(), QStringList{"BL-000001"});
        QCOMPARE(status.Panel[0], QString("Audit transaction deleted. "));

        // The same row again: asked, nothing more goes, the grid is read again.
        messages.Clear();
        // The text of the first delete is cleared, otherwise the check below could not show that
        // the second one reports nothing.
        status.Panel[0].clear();
        messages.Answer(mrYes);
        Control<QAction>(form, "popDelete")->trigger();
        // A single message means that the question came again, so the id of the deleted row is
        // still held as the pick.
        QCOMPARE(messages.Shown().size(), 1);
        QCOMPARE(count(), 3);
        QVERIFY(status.Panel[0].isEmpty());
    }

    void findSelectsTheNextRowWithTheText()
    {
        form->show();
        search(today.addDays(-3), today);
        TMessageScript messages;
        TModalScript modal;
        QVector<int> found;
        QString shown, title; // the dialog is gone afterwards
        // The steps are registered before the click on btnFind because they run while the dialog
        // is open. The captured locals keep what they saw for the checks afterwards.
        modal.Then([&](QDialog* d) {
            shown = d->objectName();
            title = d->windowTitle();
            // The cast is unchecked and holds only because btnFind opens this type of dialog.
            auto* find = static_cast<TGridFindDialog*>(d);
            // The lower-case, incomplete text must match BL-000001 to BL-000003, so the search
            // ignores case and accepts part of a cell.
            find->edtFindText->setText("bl-00000");
            // Three rows match, so the fourth click shows the wrap to the top.
            for (int i = 0; i < 4; ++i) {
                find->btnFindNext->click();
                found << grid()->SelectedRow();
            }
            find->edtFindText->setText("no such text");
            QVERIFY(!find->FindNext());
            QCOMPARE(grid()->SelectedRow(), 1); // stays where the last find put it
            // Closing the dialog lets the click on btnFind return.
            d->reject();
        });
        Control<QPushButton>(form, "btnFind")->click();
        QCOMPARE(shown, QString("grdFindDialog"));
        QCOMPARE(title, QString("Find text"));
        QCOMPARE(found, (QVector<int>{1, 3, 4, 1})); // row 2 is a guest's; from the top again after the last
        QCOMPARE(messages.Texts(), QStringList{"Could not find text"});
    }

    void printShowsTheTitleAndTheRows()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("audit.pdf");
        form->show();
        TModalScript modal;
        QString name;
        // The preview is written to the PDF while its dialog is open, and the returned name is
        // checked after the action ends.
        modal.Then([&](QDialog* d) { name = PrintPreviewToPdf(d, pdf); });
        Control<QAction>(form, "popPrint")->trigger();
        QCOMPARE(name, QString("prdAuditGrid"));
        // The file has to be read here, since QTemporaryDir deletes the folder when the test
        // returns.
        const QStringList pages = PdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        for (const char* text : {"Audit Trail Report - ", "Create Bill", "BL-000001", "QN-000001", "Logon Id."})
            QVERIFY2(pages.first().contains(text), text);
        QVERIFY(!pages.first().contains("{A-1}")); // the hidden key is not printed
    }
};

// Provides main() with an application object. The moc file is included below because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TstTxnAudit)
#include "tst_txnaudit.moc"
