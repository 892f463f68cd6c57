// The guest procedures: numbered, audited writes, the fetch, the in-use check and the delete.
#include "AuditTrail.h"
#include "DbError.h"
#include "DocumentNumbers.h"
#include "GuestFixture.h"
#include "MessageService.h"
#include "StatusLine.h"

#include <atomic>
#include <thread>

// Runs the insert, update, fetch, in-use check and delete of guests against a database and checks
// what they leave behind: guest rows, audit rows, the number counter, messages and status texts.
// Input reaches the procedures through the fields of the guest form and through globals such as
// SelectedGuestNo, and results come back in globals such as GuestSaveOk and GuestInUse. The
// fixture is created once for the whole run and reset before each test, where the shift user is
// set anew as well, so the tests do not build on each other's rows.
class TestGuests : public QObject {
    Q_OBJECT
    TGuestFixture fx;

    // Each audit row becomes one string, its seven cells joined by bars, so that a whole row is
    // compared at once. An empty cell leaves two bars side by side: "Mokoena||0" is the guest's
    // name, no room and the amount 0.
    QStringList auditRows()
    {
        TADOQuery q(&fx.conn());
        q.SetSQL("SELECT AudTxnDesc, AudDocNo, AudShiftUserIdFK, AudShiftUserName, AudGuestName, AudRoomNo, AudAmount "
                 "FROM QN_SHIFTAUDIT ORDER BY AudTxnDateTime, AudTxnDesc");
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << q.Value(q.RecNo(), c).toString();
            rows << cells.join('|');
        }
        return rows;
    }
    // The form's fields of a change, as the form leaves them before UpdateGuest.
    void typeChange(const QString& guestNo, const QString& first, const QString& title = "Ms")
    {
        fx.typeNewGuest(first, "Mokoena");
        // Set after typeNewGuest, so these values stand whatever that call puts into the form. An
        // update finds title, nationality and type by the descriptions below, while an insert goes
        // by the picks in the combo boxes.
        fx.edit(frmCreateQuendle, "edtGuestNo")->setText(guestNo);
        SelectedGuestTitleDesc = title;
        SelectedGuestNationDesc = "Irish";
        SelectedGuestTypeDesc = "Leisure";
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        fx.createOnce();
    }
    void cleanupTestCase() { fx.destroy(); }
    void init()
    {
        fx.reset();
        // The audit rows of a create and an update are expected to carry this shift user; the row
        // of a delete is expected to show Sys and frontdesk in its place.
        AuditShiftUserId = "JM01";
        AuditShiftUserName = "Jane Mokoena";
    }

    void insertNumbersTheGuestWithItsAuditRow()
    {
        TMessageScript script;
        TStatusRecorder status;
        fx.typeNewGuest("  Thabo ", " Mokoena  ");
        fx.control<QCheckBox>(frmCreateQuendle, "chkGuestAlert")->setChecked(true);
        GuestRecAlertFlag = "Y";
        GuestRecAlertReason = "Pays cash only";
        InsertGuest();
        QVERIFY(script.Shown().isEmpty());
        QVERIFY(GuestSaveOk);
        QCOMPARE(SelectedGuestNo, QString("QN-000001"));
        QCOMPARE(SelectedGuestName, QString("Thabo Mokoena"));
        QCOMPARE(AuditGuestName, QString("Mokoena"));
        QCOMPARE(status.Panel[0], QString("Success - Guest Number QN-000001 was created."));
        QCOMPARE(fx.value("SELECT GuestFirstName || '|' || GuestSurname || '|' || GuestTitleID || '|' || GuestNatID || '|' || "
                          "GuestTypeID || '|' || GuestAlertFlag || '|' || GuestAlertReason FROM qn_GUESTS")
                     .toString(),
                 QString("Thabo|Mokoena|{T-MR}|{N-ZA}|{G-BUS}|Y|Pays cash only"));
        // GuestSince holds the day alone, at midnight, while GuestDate holds the moment of the
        // save, which may lie up to a minute from the clock read here.
        QCOMPARE(fx.value("SELECT GuestSince FROM qn_GUESTS").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        QVERIFY(qAbs(fx.value("SELECT GuestDate FROM qn_GUESTS").toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        // No room, no amount, whatever an earlier event left in the audit context.
        QCOMPARE(auditRows(), QStringList{"Guest master created|QN-000001|JM01|Jane Mokoena|Mokoena||0"});
        QCOMPARE(fx.value("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'").toInt(), 1);
    }

    void failedInsertLeavesNeitherNumberNorRowNorAuditRow()
    {
        // Without its table the audit row cannot be written, and the number, the guest row and the
        // audit row have to be undone together.
        fx.conn().Execute("ALTER TABLE QN_SHIFTAUDIT RENAME TO QN_SHIFTAUDIT_OFF");
        TMessageScript script;
        TStatusRecorder status;
        fx.typeNewGuest();
        SelectedGuestNo = "QN-000077";
        InsertGuest();
        // The table gets its name back before the checks, because a failed check returns at once
        // and the count of QN_SHIFTAUDIT below needs the table.
        fx.conn().Execute("ALTER TABLE QN_SHIFTAUDIT_OFF RENAME TO QN_SHIFTAUDIT");
        QCOMPARE(script.Shown().size(), 1);
        QVERIFY(script.Shown()[0].Text.startsWith("Problem by Guest creation. Details: "));
        QVERIFY(!GuestSaveOk);
        QCOMPARE(SelectedGuestNo, QString("QN-000077"));
        QCOMPARE(fx.count("qn_GUESTS"), 0);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
        QCOMPARE(fx.value("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'").toInt(), 0);
    }

    void unresolvedReferenceRefusesTheSave_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("missing"); // the lookup left unpicked, or the description not in its list
        QTest::addColumn<QString>("text");
        QTest::newRow("insert, no title") << false << "cboGuestTitle" << "Guest title not found - nothing was changed.";
        QTest::newRow("insert, no nationality") << false << "cboGuestNation" << "Guest nationality not found - nothing was changed.";
        QTest::newRow("insert, no type") << false << "cboGuestType" << "Guest type not found - nothing was changed.";
        QTest::newRow("update, title gone") << true << "Dr" << "Guest title not found - nothing was changed.";
    }
    void unresolvedReferenceRefusesTheSave()
    {
        QFETCH(bool, update);
        QFETCH(QString, missing);
        QFETCH(QString, text);
        // This guest shows whether anything was written: the name must stay "Lwazi" although the
        // update row types "Thabo", and there must still be one guest after the insert rows.
        fx.addGuest("QN-000005", "Lwazi", "Mokoena");
        TMessageScript script;
        if (update) {
            typeChange("QN-000005", "Thabo", missing);
            UpdateGuest();
        } else {
            fx.typeNewGuest();
            fx.control<QComboBox>(frmCreateQuendle, qPrintable(missing))->setCurrentIndex(-1);
            InsertGuest();
        }
        QCOMPARE(script.Texts(), QStringList{text});
        QVERIFY(!GuestSaveOk);
        QCOMPARE(fx.value("SELECT GuestFirstName FROM qn_GUESTS").toString(), QString("Lwazi"));
        QCOMPARE(fx.count("qn_GUESTS"), 1);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
        QCOMPARE(fx.value("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = 'QNST'").toInt(), 0);
    }

    void updateKeepsNumberAndSinceAndStoresTheFirstNameAsTyped()
    {
        const QDateTime since(QDate(2025, 1, 10), QTime(0, 0));
        fx.addGuest("QN-000005", "Lwazi", "Mokoena", since);
        TMessageScript script;
        TStatusRecorder status;
        // The blanks around the first name must survive here, unlike in an insert, which trims
        // them: the expected row holds "  Thandi " in full.
        typeChange("QN-000005", "  Thandi ");
        UpdateGuest();
        QVERIFY(script.Shown().isEmpty());
        QVERIFY(GuestSaveOk);
        QCOMPARE(status.Panel[0], QString("Success - Guest Number QN-000005 was updated."));
        QCOMPARE(fx.value("SELECT GuestNo || '|' || GuestFirstName || '|' || GuestTitleID || '|' || GuestNatID || '|' || GuestTypeID "
                          "FROM qn_GUESTS")
                     .toString(),
                 QString("QN-000005|  Thandi |{T-MS}|{N-IE}|{G-LEI}"));
        QCOMPARE(fx.value("SELECT GuestSince FROM qn_GUESTS").toDateTime(), since);
        QVERIFY(qAbs(fx.value("SELECT GuestDate FROM qn_GUESTS").toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(auditRows(), QStringList{"Updated Guest Master|QN-000005|JM01|Jane Mokoena|Mokoena||0"});
    }

    void updateOfAMissingGuestWritesNoAuditRow()
    {
        TMessageScript script;
        TStatusRecorder status;
        // No guest was added, so the UPDATE matches no row. SQL does not treat that as an error,
        // so the failure has to be told from the number of rows changed, and the audit row must be
        // left out.
        typeChange("QN-000404", "Thandi");
        UpdateGuest();
        QVERIFY(!GuestSaveOk);
        QCOMPARE(status.Simple, QString("Failure - by guest update. "));
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
    }

    void fetchFindsAGuestWhoseCodeRowHasGone()
    {
        // "{T-GONE}" is a title with no row of its own. An inner join on the titles would drop the
        // guest; the fetch has to return the one row with an empty title and the other two
        // descriptions filled in.
        fx.addGuest("QN-000009", "Aoife", "Brennan", {}, "Cork", {}, "{T-GONE}");
        SelectedGuestNo = "QN-000009";
        TMessageScript script;
        FetchGuest();
        TADOQuery& q = fx.mod->GuestQuery;
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("GuestSurname").AsString(), QString("Brennan"));
        QCOMPARE(q.FieldByName("GuestTitleDesc").AsString(), QString());
        QCOMPARE(q.FieldByName("GuestNatDesc").AsString(), QString("South African"));
        QCOMPARE(q.FieldByName("GuestTypeDesc").AsString(), QString("Business"));
        q.Close();
        QVERIFY(script.Shown().isEmpty());
    }

    void inUseByAnyReservationOrBill_data()
    {
        QTest::addColumn<QString>("guest");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("no documents") << "QN-000001" << false;
        QTest::newRow("a reservation only") << "QN-000002" << true;
        QTest::newRow("a bill only") << "QN-000003" << true;
        QTest::newRow("no guest selected") << "" << false;
    }
    void inUseByAnyReservationOrBill()
    {
        QFETCH(QString, guest);
        QFETCH(bool, inUse);
        for (const char* no : {"QN-000001", "QN-000002", "QN-000003"})
            fx.addGuest(no, "A", "B");
        // Even a cancelled reservation and a paid bill keep their guest in use, since their rows
        // still refer to the guest number.
        fx.addReservation("RV-000001", "QN-000002", "Cancelled");
        fx.addBill("BL-000001", "", "QN-000003", "Paid", 10);
        SelectedGuestNo = guest;
        // The flag starts as the opposite of the expected value, so the test fails if
        // CheckGuestInUse leaves it untouched, also when no guest is selected.
        GuestInUse = !inUse;
        CheckGuestInUse();
        QCOMPARE(GuestInUse, inUse);
    }

    void deleteWritesItsAuditRowOnlyWhenARowWent()
    {
        fx.addGuest("QN-000007", "Thabo", "Mokoena");
        SelectedGuestNo = "QN-000007";
        AuditGuestName = "Mokoena";
        TMessageScript script;
        TStatusRecorder status;
        DeleteGuest();
        QCOMPARE(status.Panel[0], QString("Success - 1 record affected - guest: QN-000007 deleted"));
        QCOMPARE(fx.count("qn_GUESTS"), 0);
        QCOMPARE(auditRows(), QStringList{"Deleted Guest Master|QN-000007|Sys|frontdesk|Mokoena||0"});
        // The guest is gone by now, so this delete matches no row: it has to report failure and
        // must not add a second audit row.
        DeleteGuest();
        QCOMPARE(status.Simple, QString("Failure - retry delete action"));
        QCOMPARE(auditRows().size(), 1);
        QVERIFY(script.Shown().isEmpty());
    }

    void deleteRefusesAGuestBookedSinceTheCheck()
    {
        fx.addGuest("QN-000007", "Thabo", "Mokoena");
        SelectedGuestNo = "QN-000007";
        CheckGuestInUse();
        QVERIFY(!GuestInUse);
        fx.addReservation("RV-000001", "QN-000007"); // another desk books the guest
        // GuestInUse is still false from the check made before the booking, so DeleteGuest has to
        // look for documents itself and cannot go by the flag.
        TStatusRecorder status;
        DeleteGuest();
        QCOMPARE(status.Simple, QString("Failure - retry delete action"));
        QCOMPARE(fx.count("qn_GUESTS"), 1);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
    }

    void deleteWithoutAGuestRunsNothing()
    {
        fx.addGuest("QN-000007", "Thabo", "Mokoena");
        SelectedGuestNo.clear();
        TMessageScript script;
        DeleteGuest();
        QCOMPARE(fx.count("qn_GUESTS"), 1);
        QCOMPARE(fx.count("QN_SHIFTAUDIT"), 0);
    }

    void twoDesksCreatingGuestsGetDistinctNumbers()
    {
        constexpr int perDesk = 8;
        const QString pairs = fx.db->ConnectionPairs();
        std::atomic<int> failures{0};
        QStringList other;
        // The other desk: its own connection, the same counter, its own guest rows.
        std::thread desk([&] {
            TADOConnection c;
            c.ConnectionString = pairs;
            try {
                c.Open();
                TADOQuery seq(&c), q(&c);
                for (int i = 0; i < perDesk; ++i) {
                    // The number and the guest row that carries it are committed as one
                    // transaction, so a number is not used up without its guest.
                    c.BeginTrans();
                    const QString n = TakeDocumentNumber(seq, kCounterGuest, "QN-");
                    q.SetSQL("INSERT INTO qn_GUESTS (GuestNo, GuestSurname) VALUES (:PGuestNo, 'Other desk')");
                    q.Parameters.ParamByName("PGuestNo").Value = n;
                    q.ExecSQL();
                    c.CommitTrans();
                    other << n;
                }
            } catch (const EDatabaseError& e) {
                // An exception that left the thread function would end the whole program through
                // std::terminate. A database error is therefore caught here and counted, and the
                // count is checked after the join.
                qWarning("other desk: %s", qPrintable(e.Message));
                ++failures;
            }
        });
        QStringList mine;
        TMessageScript script;
        for (int i = 0; i < perDesk; ++i) {
            fx.typeNewGuest();
            InsertGuest();
            if (GuestSaveOk)
                mine << SelectedGuestNo;
        }
        // The join has to come before the two lists are put together: until then the other thread
        // may still be appending to "other", which has no lock.
        desk.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(script.Texts(), QStringList{});
        QStringList all = mine + other;
        // 2 * 8 = 16 numbers both before and after removeDuplicates mean that none was given
        // twice. The audit count is 8, because the other desk inserts its rows directly and writes
        // no audit rows.
        QCOMPARE(all.size(), 2 * perDesk);
        all.removeDuplicates();
        QCOMPARE(all.size(), 2 * perDesk);
        QCOMPARE(fx.count("qn_GUESTS"), 2 * perDesk);
        QCOMPARE(fx.count("QN_SHIFTAUDIT WHERE AudTxnDesc = 'Guest master created'"), perDesk);
    }
};

QTEST_MAIN(TestGuests)
#include "tst_guests.moc"
