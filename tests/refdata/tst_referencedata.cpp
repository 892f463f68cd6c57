// The procedures of agents, shift users, emergency contacts, the organisation and parameter rows,
// letter templates and the gallery file, on a real database, with stand-in forms where a procedure
// reads controls.
#include "RefDataFixture.h"

#include "DataGrid.h"
#include "GridFooters.h"
#include "IniFile.h"
#include "MessageService.h"
#include "StatusLine.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>

// Calls the reference-data procedures one by one and checks what each leaves behind. The
// procedures take no arguments: a test puts its input into global buffers, selection keys or named
// controls, calls the procedure, then reads the table row, the global result flags and the
// recorded status and message texts. The fixture sets up and tears down the database state around
// the tests. Table-driven tests pick their procedure by an index into a list of function pointers,
// so the order of that list and the numbers in the matching data function must agree.
class TestReferenceData : public QObject {
    Q_OBJECT
    TRefDataFixture fx;

    // Buffers holding the "after" values of every group.
    static void fillParamBuffers()
    {
        // Every group is filled whichever procedure is about to run. A procedure that also wrote a
        // column of another group would then carry that group's buffer value into the row, where
        // the comparison of the whole row can notice it.
        NewParamTaxIn = "Y";
        NewParmImageLogoName = "logo.bmp";
        NewParmLetheadInd = "L";
        NewParamExcelPath = "D:\\acct\\";
        NewParmExcelExportFolder = "D:\\grid\\";
        NewParmUseFreePos = "Y";
        NewColorOrgName = 11, NewColorBoxLine = 12, NewColorBoxShade = 13, NewColorBoxText = 14;
        NewColorRoomName = 15, NewColorRoomDesc = 16;
        NewParmProvider = "Nightsbridge";
        NewParmDefResvType = "T2", NewParmDefResvSource = "S2", NewParmDefResvSeason = "E2";
        NewParmDefResvServiceId = "V2", NewParmDefGuestNation = "N2", NewParmDefGuestType = "G2";
        NewParmDefGuestSalu = "M2", NewParmDefRoomRateId = "R2", NewParmDefTaxId = "X2", NewParmDefTaxPerc = 7.5;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this once, before the first test. init() and cleanup() instead run around
        // each test function and, for table-driven tests, around each data row, so a row does not
        // build on what the previous row stored.
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // ---- Parameters -------------------------------------------------------------------------

    void parameterUpdateWritesOnlyItsColumns_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("after");
        // The panel number says where the status text is expected: -1 means the simple status
        // text, 0 or more is an index into the recorded panels. The same convention holds in the
        // test for a missing row.
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("success");
        // Column names and values are parallel lists, paired by position: "paramtaxin" gets "Y",
        // "parmimagelogoname" gets "logo.bmp" and so on. The names are in lower case because the
        // row map that they index uses lower-case keys. Status texts are compared exactly,
        // including the blank at the end.
        QTest::newRow("control")
            << 0 << QStringList{"paramtaxin", "parmimagelogoname", "parmletheadind", "paramexcelpath", "parmexcelexportfolder"}
            << QVariantList{"Y", "logo.bmp", "L", "D:\\acct\\", "D:\\grid\\"} << -1 << "Success - 1 record updated ";
        QTest::newRow("point of sale") << 1 << QStringList{"parmusefreepos"} << QVariantList{"Y"} << -1 << "";
        // The six colours are different numbers, 11 to 16, in the order of the buffers. Two
        // columns swapped in the update statement would therefore fail the comparison, which equal
        // values would hide.
        QTest::newRow("print colours")
            << 2
            << QStringList{"paramcolororgname", "paramcolorboxline", "paramcolorboxshade", "paramcolorboxtext",
                           "paramcolorroomname", "paramcolorroomdesc"}
            << QVariantList{11.0, 12.0, 13.0, 14.0, 15.0, 16.0} << 0 << "Success - 1 Print colors updated ";
        // The provider is stored in the column parmfree, whose name does not tell: the first
        // value, "Nightsbridge", pairs with it. The two blanks before "updated" belong to the text
        // the procedure shows.
        QTest::newRow("online booking")
            << 3
            << QStringList{"parmfree",          "parmdefresvtype",  "parmdefresvsource", "parmdefresvseason",
                           "parmdefresvserviceid", "parmdefguestnation", "parmdefguesttype", "parmdefguestsalu",
                           "parmdefroomrateid", "parmdeftaxid",     "parmdeftaxperc"}
            << QVariantList{"Nightsbridge", "T2", "S2", "E2", "V2", "N2", "G2", "M2", "R2", "X2", 7.5} << -1
            << "Success - 1 NB defaults values  updated ";
    }
    // The stored row is known beforehand, so the expected row is that same map with only the
    // listed columns replaced. Comparing complete rows proves both halves at once: the columns of
    // the group changed, and the others kept their values.
    void parameterUpdateWritesOnlyItsColumns()
    {
        QFETCH(int, which);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, after);
        QFETCH(int, panel);
        QFETCH(QString, success);
        fx.storeParams(TRefDataFixture::StoredParams());
        fillParamBuffers();
        TStatusRecorder status;
        TMessageScript messages;
        // The position in this list is the "which" of the data rows: 0 control, 1 point of sale, 2
        // print colours, 3 online booking. A new procedure goes at the end, or the numbers in both
        // parameter data functions have to follow.
        const QVector<void (*)()> updates = {UpdateParams, UpdateFreePosParam, UpdatePrintColours, UpdateBookingDefaults};
        updates[which]();

        QVariantMap expected = TRefDataFixture::StoredParams();
        for (int i = 0; i < columns.size(); ++i)
            expected[columns[i]] = after[i];
        QCOMPARE(fx.paramRow(), expected);
        QVERIFY(ReferenceWriteOk);
        QCOMPARE(panel < 0 ? status.Simple : status.Panel[panel], success);
        // The change time depends on when the test runs, so it is only required to be a valid date
        // and time, not a particular one.
        QVERIFY(fx.row("SELECT ParamDateTime FROM QN_PARAMS").value("paramdatetime").toDateTime().isValid());
        QVERIFY(messages.Shown().isEmpty());
        if (which == 3) // the status bar shows the provider now stored
            QCOMPARE(status.Panel[1], QString(" [Booking Provider: Nightsbridge]"));
    }

    void parameterUpdateWithoutRowChangesNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("failure");
        QTest::newRow("control") << 0 << -1 << "Failure - retry Parameter update action";
        QTest::newRow("point of sale") << 1 << -1 << "Failure - retry Parameter update action";
        QTest::newRow("print colours") << 2 << 0 << "Failure - retry Parameter update action";
        // Online booking has its own failure wording; the other three procedures share one text,
        // though print colours shows it in panel 0 instead of the simple status text.
        QTest::newRow("online booking") << 3 << -1 << "Failure - retry update online param action";
    }
    void parameterUpdateWithoutRowChangesNothing()
    {
        QFETCH(int, which);
        QFETCH(int, panel);
        QFETCH(QString, failure);
        // With the table empty an update matches no row. The count of 0 after the call shows that
        // the procedure does not fall back to inserting one.
        fx.exec("DELETE FROM QN_PARAMS");
        fillParamBuffers();
        // The buffer holds "Y" at this point, so starting the switch at "N" makes a wrongly copied
        // value visible: if the procedure mirrored the buffer although nothing was stored, the
        // switch would read "Y" afterwards.
        UsePosInterface = "N";
        TStatusRecorder status;
        TMessageScript messages;
        const QVector<void (*)()> updates = {UpdateParams, UpdateFreePosParam, UpdatePrintColours, UpdateBookingDefaults};
        updates[which]();
        QCOMPARE(fx.count("QN_PARAMS"), 0);
        QVERIFY(!ReferenceWriteOk);
        QCOMPARE(panel < 0 ? status.Simple : status.Panel[panel], failure);
        QCOMPARE(UsePosInterface, QString("N")); // nothing stored, nothing mirrored
        QCOMPARE(status.Panel[1], QString());
    }

    void pointOfSaleSwitchFollowsTheStoredValue_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<QString>("switchAfter");
        QTest::newRow("Y enables") << "Y" << false << true << "Y";
        QTest::newRow("N disables") << "N" << true << false << "N";
        // Only "Y" and "N" act on the menu item and the switch. "X" is still written to the table,
        // but the item stays enabled as it was and the switch keeps the "N" it was given before
        // the call.
        QTest::newRow("other value changes neither") << "X" << true << true << "N";
    }
    void pointOfSaleSwitchFollowsTheStoredValue()
    {
        QFETCH(QString, flag);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabledAfter);
        QFETCH(QString, switchAfter);
        // The procedure is handed neither window nor action, so the object names given here are
        // the link to them and must stay as they are. The action is a child of the window and is
        // destroyed with it.
        QMainWindow main;
        main.setObjectName("frmMainForm");
        auto* item = new QAction("freePOS Interface", &main);
        item->setObjectName("mnuFreePos");
        item->setEnabled(enabledBefore);
        UsePosInterface = "N";
        NewParmUseFreePos = flag;
        TStatusRecorder status;
        UpdateFreePosParam();
        QCOMPARE(item->isEnabled(), enabledAfter);
        QCOMPARE(UsePosInterface, switchAfter);
        // The value is trimmed before comparing, so that blanks padding the column to its length
        // do not count as a difference.
        QCOMPARE(fx.row("SELECT ParmUseFreePos FROM QN_PARAMS").value("parmusefreepos").toString().trimmed(), flag);
        QCOMPARE(status.Simple, QString()); // no status text
    }

    // ---- Organisation -----------------------------------------------------------------------

    void companyUpdateTakesTheFormAndTheBankBuffer()
    {
        const QStringList edits = {"edtOrgName", "edtOrgRegNo",   "edtOrgTaxNo",  "edtStreetAdd1",   "edtStreetAdd2",
                                   "edtCity",    "edtCounty",     "edtPostalCode", "edtCountry",     "edtPBNumber",
                                   "edtPBCity",  "edtPBCounty",   "edtPBPostalCode", "edtPBCountry", "edtOwnerName",
                                   "edtTelephone", "edtFaxNumber", "edtEMail",     "edtWebSite",     "edtMobileNo",
                                   "edtCompGPS"};
        auto form = StandInForm("frmSetupOrg", edits, {"chkLetterHead"});
        // Each control gets two blanks and its own name without the "edt" prefix, so edtOrgName
        // holds "  OrgName". The distinct names reveal a value landing in the wrong column, and
        // the leading blanks reveal whether the procedure trims: compname keeps them, compgps does
        // not.
        for (const QString& e : edits)
            SetEdit(form.get(), e, "  " + e.mid(3));
        OrgBankName = "Bank", OrgBankAcc = "123", OrgBankBlz = "BLZ", OrgSwiftCode = "SW", OrgBankAccHolder = "Holder";
        TStatusRecorder status;
        UpdateCompany();
        const QVariantMap r = fx.row("SELECT * FROM QN_COMPANY");
        QCOMPARE(r.value("compname").toString(), QString("  OrgName")); // first-tab texts as typed
        // The county of the postal address is stored in a column named for a state, so the pairing
        // of control and column cannot be read from the names alone.
        QCOMPARE(r.value("comppbstate").toString(), QString("  PBCounty"));
        QCOMPARE(r.value("compmobile").toString(), QString("  MobileNo"));
        QCOMPARE(r.value("compgps").toString(), QString("CompGPS")); // trimmed
        QCOMPARE(r.value("completterhead").toString(), QString("N"));
        QCOMPARE(r.value("compbankaccholder").toString(), QString("Holder"));
        QCOMPARE(r.value("compswiftcode").toString(), QString("SW"));
        QVERIFY(ReferenceWriteOk);
        QCOMPARE(status.Panel[0], QString("Success - 1 organization record updated "));

        form->findChild<QCheckBox*>("chkLetterHead")->setChecked(true);
        UpdateCompany();
        QCOMPARE(fx.row("SELECT CompLetterHead FROM QN_COMPANY").value("completterhead").toString(), QString("Y"));

        // Without its row the update says so and creates none.
        fx.exec("DELETE FROM QN_COMPANY");
        // The preceding update succeeded, so the write flag has to be reset by this call and not
        // merely left alone. The failure goes to the simple status text, while success was shown
        // in panel 0.
        UpdateCompany();
        QCOMPARE(fx.count("QN_COMPANY"), 0);
        QVERIFY(!ReferenceWriteOk);
        QCOMPARE(status.Simple, QString("Failure - retry Organization update action"));
    }

    // ---- Travel agents ----------------------------------------------------------------------

    void travelAgentLifecycle()
    {
        TStatusRecorder status;
        TMessageScript messages;
        TaRecId = "TUI", TaRecName = "Tui Travel", TaRecAdd1 = "Street 1", TaRecCommPerc = 12.5, TaRecVatNo = "VAT9";
        TaRecBankName = "B", TaRecBankAcct = "A1", TaRecBankClearNo = "C1";
        InsertTravAgent();
        QCOMPARE(status.Simple, QString("Success New Agent Created: TUI"));

        // The id is found before an insert whatever its letter case.
        TaRecId = " tui";
        // The fetch works on the module's shared TravAgQuery; the test opens it, reads it and
        // closes it again before the next fetch uses the same object. The id " tui" has a leading
        // blank as well as small letters and still has to find "TUI".
        FetchTravAgentById();
        fx.mod->TravAgQuery.Open();
        QCOMPARE(fx.mod->TravAgQuery.RecordCount(), 1);
        fx.mod->TravAgQuery.Close();

        const QString guid = fx.row("SELECT TaGUID FROM QN_TRAVAG").value("taguid").toString();
        // A GUID in its braced text form has 32 hexadecimal digits, 4 hyphens and 2 braces, 38
        // characters together. The insert creates this key itself; the buffers supply only the
        // agent's code and details.
        QCOMPARE(guid.size(), 38);
        // From here on the GUID selects the agent for fetch, update, use check and delete. The
        // code in TaRecId is then plain data, which is why the update can turn "TUI" into "TUI2"
        // without losing the row.
        SelectedTaGuid = guid;
        FetchTravAgentByGuid();
        TADOQuery& q = fx.mod->TravAgQuery;
        q.Open();
        QCOMPARE(q.FieldByName("TaVatNo").AsString(), QString("VAT9"));
        QCOMPARE(q.FieldByName("TaBankClearNo").AsString(), QString("C1"));
        QCOMPARE(q.FieldByName("TaCommPerc").AsFloat(), 12.5);
        q.Close();

        // The update may change the code; the key stays.
        TaRecId = "TUI2";
        TaRecName = "Tui";
        UpdateTravAgent();
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QCOMPARE(fx.row("SELECT TaGUID, TaId FROM QN_TRAVAG").value("taid").toString(), QString("TUI2"));
        QCOMPARE(fx.row("SELECT TaGUID FROM QN_TRAVAG").value("taguid").toString(), guid);

        // Referenced by a reservation: in use; not referenced: deleted.
        fx.exec("INSERT INTO qn_RESERVA (ResvNo, ResvAgentIdFK) VALUES ('RV-000001', :PK)", {{"PK", guid}});
        // Reservations refer to the agent by GUID, so renaming the code does not break the link.
        // The answer is left in a global flag that describes the moment of the call: after the
        // reservation is removed the check has to run again before the flag turns false.
        CheckTravAgentInUse();
        QVERIFY(TravAgentInUse);
        fx.exec("DELETE FROM qn_RESERVA");
        CheckTravAgentInUse();
        QVERIFY(!TravAgentInUse);
        DeleteTravAgent();
        QCOMPARE(status.Simple, QString("Success - 1 record affected."));
        QCOMPARE(fx.count("QN_TRAVAG"), 0);
        // The key is still filled but its row is gone. That case ends in a failure status text
        // without a message box, unlike an empty key, which is refused with a message.
        DeleteTravAgent();
        QCOMPARE(status.Simple, QString("Failure - retry Agent delete action"));
        QVERIFY(messages.Shown().isEmpty());
    }

    void writesWithoutKeyAreRefused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("what");
        // Each seed stores a row whose key is an empty string. Without it, a write with an empty
        // key would find nothing to change anyway, and the test could not tell a refusal from a
        // statement that matched no row.
        const QString agent = "INSERT INTO QN_TRAVAG (TaGUID, TaId) VALUES ('', 'A')";
        const QString user = "INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('', 'X')";
        const QString contact = "INSERT INTO qn_Emergency (EmGUID, EmName) VALUES ('', 'X')";
        const QString letter = "INSERT INTO qn_LETTERS (LetID, LetSubject) VALUES ('', 'X')";
        QTest::newRow("agent update") << 0 << "QN_TRAVAG" << agent << "Travel agent";
        QTest::newRow("agent delete") << 1 << "QN_TRAVAG" << agent << "Travel agent";
        QTest::newRow("shift user update") << 2 << "QN_SHIFTUSER" << user << "Shift user";
        QTest::newRow("shift user delete") << 3 << "QN_SHIFTUSER" << user << "Shift user";
        QTest::newRow("contact update") << 4 << "qn_Emergency" << contact << "Emergency contact";
        QTest::newRow("contact delete") << 5 << "qn_Emergency" << contact << "Emergency contact";
        QTest::newRow("letter update") << 6 << "qn_LETTERS" << letter << "Letter";
        QTest::newRow("letter delete") << 7 << "qn_LETTERS" << letter << "Letter";
    }
    void writesWithoutKeyAreRefused()
    {
        QFETCH(int, which);
        QFETCH(QString, table);
        QFETCH(QString, seed);
        QFETCH(QString, what);
        // A row with an empty key exists: an empty key must not reach it.
        fx.exec(seed);
        // The contact procedures take their values from this form, not from buffers, so "Changed"
        // has to be put into the edit as well as into the name variables below. The form is
        // created for each row, which keeps the test body the same for all eight procedures.
        auto desk = StandInForm("frmEmergencyDesk", {"edtName", "edtAddress", "edtTelephone", "edtComments"});
        SetEdit(desk.get(), "edtName", "Changed");
        SelectedTaGuid.clear(), SetupShiftUserId.clear(), EmContactGuid.clear(), LetterId.clear();
        TaRecName = ShiftUserRecName = LetterSubject = "Changed";
        TMessageScript messages;
        const QVector<void (*)()> writes = {UpdateTravAgent,        DeleteTravAgent,        UpdateShiftUser, DeleteShiftUser,
                                            UpdateEmergencyContact, DeleteEmergencyContact, UpdateLetter,    DeleteLetter};
        writes[which]();
        QCOMPARE(messages.Texts(), QStringList{what + " not found - nothing was changed."});
        // The key column differs by table, and the last branch stands for qn_LETTERS. The two
        // counts complement each other: one row still having the empty key rules out a delete, and
        // no row named "Changed" rules out an update.
        const QString key = table == "QN_TRAVAG"      ? "TaGUID"
                            : table == "QN_SHIFTUSER" ? "ShiftUserId"
                            : table == "qn_Emergency" ? "EmGUID"
                                                      : "LetID";
        QCOMPARE(fx.count(table + " WHERE " + key + " = ''"), 1);
        QCOMPARE(fx.count(table + " WHERE " + (table == "QN_TRAVAG"      ? "TaName"
                                               : table == "QN_SHIFTUSER" ? "ShiftUserName"
                                               : table == "qn_Emergency" ? "EmName"
                                                                         : "LetSubject")
                          + " = 'Changed'"),
                 0);
    }

    // ---- Shift users ------------------------------------------------------------------------

    void shiftUserWrites()
    {
        TStatusRecorder status;
        TMessageScript messages;
        // The insert takes the new id from ShiftUserRecId. The existence check, update and delete
        // work on SetupShiftUserId instead, so a test has to set the right one of the two before
        // each call.
        ShiftUserRecId = "AB1", ShiftUserRecName = "Anna";
        InsertShiftUser();
        QCOMPARE(status.Panel[0], QString("Success - Tolvane user  - AB1 was created. "));

        SetupShiftUserId = "ab1 ";
        CheckShiftUserExists();
        QVERIFY(ShiftUserExists); // as the desk's database compared: letter case and blanks ignored
        SetupShiftUserId = "ZZ";
        CheckShiftUserExists();
        QVERIFY(!ShiftUserExists);

        SetupShiftUserId = "AB1";
        // The record buffer now carries a different id, "XX", which the update must ignore: the
        // row keeps "AB1" and only the name changes. This differs from travel agents, whose
        // visible code may be edited because a separate GUID identifies them.
        ShiftUserRecId = "XX", ShiftUserRecName = "Anna Berg";
        UpdateShiftUser();
        QCOMPARE(status.Panel[0], QString("Success - 1 record updated - AB1"));
        QCOMPARE(fx.row("SELECT ShiftUserId, ShiftUserName FROM QN_SHIFTUSER"),
                 (QVariantMap{{"shiftuserid", "AB1"}, {"shiftusername", "Anna Berg"}}));
        FetchShiftUser();
        fx.mod->QNQuery.Open();
        QCOMPARE(fx.mod->QNQuery.FieldByName("ShiftUserName").AsString(), QString("Anna Berg"));
        fx.mod->QNQuery.Close();

        // Updating or deleting an id that does not exist shows nothing.
        SetupShiftUserId = "NONE";
        // The marker replaces the earlier success text, so that "nothing shown" can be told from
        // the same text shown once more. Agents and emergency contacts behave differently here and
        // report a failure when no row matches.
        status.Panel[0] = "before";
        UpdateShiftUser();
        DeleteShiftUser();
        QCOMPARE(status.Panel[0], QString("before"));
        SetupShiftUserId = "AB1";
        DeleteShiftUser();
        QCOMPARE(status.Panel[0], QString("Success - user Id AB1 was deleted. "));
        QCOMPARE(fx.count("QN_SHIFTUSER"), 0);
        QVERIFY(messages.Shown().isEmpty());
    }

    void shiftUserInUseByAnyPosting_data()
    {
        QTest::addColumn<QString>("reference");
        // Each row creates one reference in one place, so a use check that left out a single table
        // or column would fail exactly the row named after it. :PK is bound to "AB1".
        QTest::newRow("audit row") << "INSERT INTO QN_SHIFTAUDIT (AudId, AudShiftUserIdFK) VALUES ('A', :PK)";
        QTest::newRow("bill") << "INSERT INTO qn_BILLHEADER (BillNo, BillShiftUser) VALUES ('BL-000001', :PK)";
        QTest::newRow("bill line") << "INSERT INTO QN_BILLLINES (BillLineID, BillLineShiftUser) VALUES ('L', :PK)";
        QTest::newRow("payment") << "INSERT INTO qn_PAYMENT (PayNo, PayShiftUser) VALUES ('PAY-000001', :PK)";
        QTest::newRow("reservation") << "INSERT INTO qn_RESERVA (ResvNo, ResvShiftClerk) VALUES ('RV-000001', :PK)";
        QTest::newRow("room allocation") << "INSERT INTO QN_ROOMALLOC (AllocResvNo, AllocRoomNo, AllocShiftClerk) "
                                            "VALUES ('RV-000001', '101', :PK)";
        // LOWER turns the bound "AB1" into "ab1", and the user must still count as in use. A
        // comparison that respected letter case would report the user as free although a posting
        // refers to it.
        QTest::newRow("other letter case") << "INSERT INTO QN_SHIFTAUDIT (AudId, AudShiftUserIdFK) VALUES ('A', LOWER(:PK))";
    }
    void shiftUserInUseByAnyPosting()
    {
        QFETCH(QString, reference);
        fx.exec("INSERT INTO QN_SHIFTUSER (ShiftUserId, ShiftUserName) VALUES ('AB1', 'Anna')");
        SetupShiftUserId = "AB1";
        // The check first has to answer no for a user without postings. The yes after the insert
        // can then only come from the reference just added.
        CheckShiftUserInUse();
        QVERIFY(!ShiftUserInUse);
        fx.exec(reference, {{"PK", "AB1"}});
        CheckShiftUserInUse();
        QVERIFY(ShiftUserInUse);
    }

    // ---- Emergency contacts -----------------------------------------------------------------

    void emergencyContactWrites()
    {
        auto desk = StandInForm("frmEmergencyDesk", {"edtName", "edtAddress", "edtTelephone", "edtComments"});
        // Only the telephone is filled, which covers two rules with one insert: the leading blank
        // of " 112" is kept, and controls left empty are stored as empty strings.
        SetEdit(desk.get(), "edtTelephone", " 112");
        TStatusRecorder status;
        InsertEmergencyContact();
        QCOMPARE(status.Simple, QString("Success"));
        const QVariantMap r = fx.row("SELECT * FROM qn_Emergency");
        QCOMPARE(r.value("emtelno").toString(), QString(" 112")); // as typed
        QCOMPARE(r.value("emname").toString(), QString());       // empty, not NULL
        // toString() gives an empty text for NULL too, so the comparison above passes in both
        // cases. Only this check tells an empty string from NULL.
        QVERIFY(!r.value("emname").isNull());

        // The key is created by the insert and is not in any control, so it is read back from the
        // row before the contact can be updated or deleted.
        EmContactGuid = r.value("emguid").toString();
        SetEdit(desk.get(), "edtName", "Police");
        UpdateEmergencyContact();
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QCOMPARE(fx.row("SELECT EmName FROM qn_Emergency").value("emname").toString(), QString("Police"));
        DeleteEmergencyContact();
        QCOMPARE(status.Simple, QString("Success - 1 record affected."));
        // EmContactGuid still names the deleted row. Both procedures therefore run with a filled
        // key that matches nothing, and each reports this in its own words.
        UpdateEmergencyContact();
        QCOMPARE(status.Simple, QString("Failure - retry Emergency Desk update action"));
        DeleteEmergencyContact();
        QCOMPARE(status.Simple, QString("Failure - retry delete action"));
    }

    // ---- Letters ----------------------------------------------------------------------------

    void letterWrites()
    {
        TStatusRecorder status;
        TMessageScript messages;
        // The id differs only in letter case from the "RVCONF" already in the table. The rest of
        // the test relies on this pair to show which operations respect letter case and which
        // ignore it.
        LetterId = "rvconf", LetterSubject = "Own", LetterSalu = "Dear", LetterBody = "Text", LetterEmailFlag = "Y";
        InsertLetter();
        QCOMPARE(status.Simple, QString("Success letter rvconf created"));

        // Both ids match a fetch ignoring case; the exact one comes first.
        for (const QString id : {"rvconf", "RVCONF"}) {
            // Both spellings are tried because one alone could pass through a fixed sort order: if
            // "RVCONF" always came first, the round for "rvconf" would fail. Callers that read
            // just the first record depend on this order.
            LetterId = id;
            FetchLetter();
            fx.mod->LettersQuery.Open();
            QCOMPARE(fx.mod->LettersQuery.RecordCount(), 2);
            QCOMPARE(fx.mod->LettersQuery.FieldByName("LetId").AsString(), id);
            fx.mod->LettersQuery.Close();
        }

        LetterId = "rvconf", LetterSubject = "Changed", LetterEmailFlag = "N";
        // Unlike the fetch, the update compares ids exactly: "rvconf" is changed and "RVCONF"
        // keeps its subject. The system letter test and the delete below follow the same exact
        // rule.
        UpdateLetter();
        QCOMPARE(status.Simple, QString("Success - 1 Letter rvconf updated"));
        QVERIFY(fx.row("SELECT LetSubject FROM qn_LETTERS WHERE LetID = 'RVCONF'").value("letsubject") != "Changed");
        QVERIFY(!IsSystemLetterId("rvconf"));
        QVERIFY(IsSystemLetterId("RVCONF") && IsSystemLetterId("TODO"));
        status.Simple = "before";
        DeleteLetter();
        QCOMPARE(status.Simple, QString("before")); // no status text
        QCOMPARE(fx.count("qn_LETTERS WHERE LetID = 'rvconf'"), 0);
        QCOMPARE(fx.count("qn_LETTERS WHERE LetID = 'RVCONF'"), 1);

        // A duplicate insert is the database's error, shown with the procedure's prefix.
        LetterId = "TODO";
        InsertLetter();
        QCOMPARE(messages.Shown().size(), 1);
        // Only the prefix is compared, since the details after it come from the database and their
        // wording is not the procedure's own.
        QVERIFY(messages.Shown()[0].Text.startsWith("Letter Creation problem. Details: "));
        QCOMPARE(fx.count("qn_LETTERS WHERE LetID = 'TODO'"), 1);
    }

    // ---- Template lists ---------------------------------------------------------------------

    void letterListsBindTheirGrids_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("idWidth");
        // The ids are listed in alphabetical order because the test sorts what the grid shows
        // before comparing; the order of rows in the grid is not checked.
        QTest::newRow("maintenance") << 0 << "frmLetters" << "grdConfLetters" << QStringList{"MAIL", "RVCONF", "TODO"} << 95;
        QTest::newRow("guest letter") << 1 << "frmGuestLetter" << "grdGuestLetters" << QStringList{"MAIL", "RVCONF", "TODO"}
                                      << 85;
        QTest::newRow("e-mail texts only") << 2 << "frmResConfirmEmail" << "grdEmailText" << QStringList{"MAIL"} << 155;
    }
    void letterListsBindTheirGrids()
    {
        QFETCH(int, which);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QStringList, ids);
        QFETCH(int, idWidth);
        // Clearing the flag on every letter and then adding one with "Y" leaves exactly one e-mail
        // text. The e-mail grid must show "MAIL" alone, while the other two grids ignore the flag
        // and show all three letters.
        fx.exec("UPDATE qn_LETTERS SET LetEmailText = 'N'");
        fx.exec("INSERT INTO qn_LETTERS (LetID, LetSubject, LetEmailText) VALUES ('MAIL', 'A mail', 'Y')");
        QWidget stand;
        stand.setObjectName(form);
        auto* g = new TDataGrid(&stand);
        g->setObjectName(grid);
        const QVector<void (*)()> loaders = {LoadLetterListGrid, LoadGuestLetterGrid, LoadEmailTextGrid};
        loaders[which]();
        QStringList shown;
        for (int r = 1; r <= g->RowCount(); ++r)
            shown << CellTextOf(g, "LetID", r);
        shown.sort();
        QCOMPARE(shown, ids);
        QCOMPARE(g->HeaderText(1), QString("Subject"));
        // Field columns are numbered from 1 in the grid, but the Columns() list starts at 0, hence
        // the subtraction. isColumnHidden() takes the grid's own number, so nothing is subtracted
        // there.
        QCOMPARE(g->Columns().value(g->ColumnOfField("LetID") - 1).Width, idWidth);
        QCOMPARE(g->isColumnHidden(g->ColumnOfField("LetSalu")), which == 2); // the e-mail grid hides the salutation
    }

    // ---- Gallery file -----------------------------------------------------------------------

    void galleryFolderRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("with separator") << "C:\\Pictures\\";
        QTest::newRow("without separator, kept so") << "/srv/pics";
        QTest::newRow("blanks kept") << " D:\\a b\\ ";
        // An empty folder is a stored value, not a missing one. After saving it the load must give
        // an empty text and not the "Path not found" default that appears while the file has no
        // entry.
        QTest::newRow("empty") << "";
    }
    void galleryFolderRoundTrip()
    {
        QFETCH(QString, value);
        auto parms = StandInForm("frmParms", {"edtImageGalleryPath"});
        // Before anything is saved, the default text is placed in both the global path and the
        // edit, so code using GalleryPath can meet this sentence where it expects a folder.
        LoadPictureGalleryPath();
        QCOMPARE(GalleryPath, QString("Path not found. Please define it"));
        QCOMPARE(parms->findChild<QLineEdit*>("edtImageGalleryPath")->text(), GalleryPath);

        SetEdit(parms.get(), "edtImageGalleryPath", value);
        SaveGalleryPath();
        // The edit is overwritten between saving and loading. Otherwise it would still hold the
        // typed value, and the check below would pass even if the load never touched the control.
        SetEdit(parms.get(), "edtImageGalleryPath", "other");
        LoadPictureGalleryPath();
        QCOMPARE(GalleryPath, value);
        QCOMPARE(parms->findChild<QLineEdit*>("edtImageGalleryPath")->text(), value);
        // Beside the program, under the names other programs read.
        const QString file = fx.galleryDir->filePath("program/TolvaneGallery.ini");
        QCOMPARE(GalleryIniFile(), file);
        // The "?" is the answer for a missing entry, which keeps the empty data row meaningful: a
        // stored empty value reads as "", a key that was never written as "?".
        QCOMPARE(ReadProfileString(file, "QUENDLES GALLERY", "QNGALLERYHOME", "?"), value);
        QFile f(file);
        // The file is opened without text mode, so the bytes arrive unconverted and the carriage
        // return and line feed at the line end can be checked on each platform.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("[QUENDLES GALLERY]\r\nQNGALLERYHOME="));
    }

    void galleryFileKeepsItsOtherLinesAndRefusesLineBreaks()
    {
        const QString file = fx.galleryDir->filePath("program/TolvaneGallery.ini");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The same key stands in two sections, and the gallery section and its key are in small
        // letters. The load must give "old" and not "keep", and the save must replace the existing
        // entry without touching the Logo line after it.
        f.write("; installed\r\n[Other]\r\nQNGALLERYHOME=keep\r\n[quendles gallery]\r\nqngalleryhome=old\r\nLogo=x.bmp\r\n");
        f.close();
        auto parms = StandInForm("frmParms", {"edtImageGalleryPath"});
        LoadPictureGalleryPath();
        QCOMPARE(GalleryPath, QString("old")); // names match ignoring letter case
        // The value contains a line break followed by a section heading. Written unchanged, it
        // would end the entry after "new" and open a section [Other], so the Logo line would no
        // longer belong to the gallery section. The break is dropped and the rest joined, giving
        // "new[Other]".
        parms->findChild<QLineEdit*>("edtImageGalleryPath")->setText("new\r\n[Other]");
        SaveGalleryPath();
        QCOMPARE(ReadProfileString(file, "Other", "QNGALLERYHOME", "?"), QString("keep"));
        QCOMPARE(ReadProfileString(file, "QUENDLES GALLERY", "Logo", "?"), QString("x.bmp"));
        QCOMPARE(ReadProfileString(file, "QUENDLES GALLERY", "QNGALLERYHOME", "?"), QString("new[Other]"));
    }

    void galleryFileMovesToTheUserFolderWhereTheProgramFolderCannotBeWritten()
    {
        // A program folder that cannot be written (here: below a plain file).
        QFile blocker(fx.galleryDir->filePath("blocker"));
        // A path below a plain file can never become a folder, whatever rights the user running
        // the test has. Taking away write permission would not be as dependable, since an
        // administrator account can often write regardless.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The first argument is the program folder, the second the user's folder. Two missing
        // levels, "user/sub", are given on purpose, so the save has to create the parent folder as
        // well.
        SetGalleryIniFolders(blocker.fileName() + "/program", fx.galleryDir->filePath("user/sub"));
        const QString user = fx.galleryDir->filePath("user/sub/TolvaneGallery.ini");
        QCOMPARE(GalleryIniFile(), user);
        auto parms = StandInForm("frmParms", {"edtImageGalleryPath"});
        SetEdit(parms.get(), "edtImageGalleryPath", "mine\\");
        TMessageScript messages;
        SaveGalleryPath();
        // The change of folder happens silently: the save succeeds in the other place and the user
        // gets no message. The load afterwards has to look in that same place to find the value.
        QVERIFY(messages.Shown().isEmpty());
        QVERIFY(QFileInfo::exists(user)); // the user's folder is made when missing
        SetEdit(parms.get(), "edtImageGalleryPath", "other");
        LoadPictureGalleryPath();
        QCOMPARE(GalleryPath, QString("mine\\"));
    }
};

// The macro supplies main() with the application object that the windows and controls in these
// tests need. The moc file is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestReferenceData)
#include "tst_referencedata.moc"
