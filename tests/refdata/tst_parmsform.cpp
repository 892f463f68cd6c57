// The parameters form through its widgets: each tab's Save, the online-booking defaults, the
// close question and the choosers, with every message, modal form and chooser answered by scripts.
#include "RefDataFixture.h"

#include "ChooserService.h"
#include "DbError.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Parms.h"
#include "StatusLine.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Looks through all descendants and matches class as well as name, so a widget with the right name
// but another class counts as missing. qFatal ends the whole run, which is why callers use the
// result without a null test.
template <class T = QWidget>
T* Child(QWidget* form, const QString& name)
{
    T* w = form->findChild<T*>(name);
    if (!w)
        qFatal("%s has no %s", qPrintable(form->objectName()), qPrintable(name));
    return w;
}

// QAbstractButton covers push buttons, radio buttons and check boxes alike. On a check box each
// call toggles, so a second click in the same test unticks it again. The connected handlers have
// finished when this returns.
void Click(QWidget* form, const QString& name)
{
    Child<QAbstractButton>(form, name)->click();
}

// Picks the first row of a look-up list as the keyboard does.
void PickFirst(QWidget* form, const QString& combo)
{
    auto* c = Child<TDBLookupComboBox>(form, combo);
    // With no current row, Down lands on row 0 whatever the form had loaded; without the reset it
    // would move on from the loaded row.
    c->setCurrentIndex(-1);
    QTest::keyClick(c, Qt::Key_Down);
}

// Name endings of the look-up combos: "cboParm" + "ServId" gives cboParmServId. The tax has no
// entry because the chosen service fills it. A name added here needs a row in seedLists, or
// PickFirst has nothing to pick.
const QStringList kLookups = {"ResvType", "ResvSource", "ResvSeason", "ServId", "GuestNation", "GuestType", "GuestSalu", "RoomRate"};

} // namespace

// Each data row gets its own database state and its own form, through init and cleanup. Only the
// export folders live for the whole run, so a test that makes or looks for a folder has to use a
// name no other row makes.
class TestParmsForm : public QObject {
    Q_OBJECT
    TRefDataFixture fx;
    QTemporaryDir exports; // the export folders a Save finds
    // Both end in a slash. The edits are filled with exactly this text and the stored columns are
    // compared with it, so the slash is part of the expected value.
    QString acct, grid;

    // One row in each list the online tab offers, the service with its tax rate.
    void seedLists()
    {
        // The service group {G} and the tax VAT7 go in before the service V2 that names them.
        // Picking V2 therefore also brings the tax id VAT7 and the percentage 7.5.
        for (const char* sql :
             {"INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('T2', 'Leisure')",
              "INSERT INTO qn_ResSource (ResSourceID, ResSourceDesc) VALUES ('S2', 'Internet')",
              "INSERT INTO QN_RESSEASON (ResSeasonID, ResSeasonDesc) VALUES ('E2', 'Summer')",
              "INSERT INTO QN_SERVICEGROUP (ServiceGUID, ServiceID, ServiceInd) VALUES ('{G}', 'ACCOM', 'Service')",
              "INSERT INTO QN_TAXTABLE (TaxKeyID, TaxDesc, TaxPerc) VALUES ('VAT7', 'Reduced', 7.5)",
              "INSERT INTO QN_SERVICE (ServGUID, ServIDFK, ServTaxIDFK, ServDesc) VALUES ('V2', '{G}', 'VAT7', 'Room')",
              "INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('N2', 'Swiss')",
              "INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('G2', 'Private')",
              "INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('M2', 'Mrs')",
              "INSERT INTO QN_ROOMRATE (RateID, RateDesc) VALUES ('R2', 'Rack')"})
            fx.exec(sql);
    }

    // Shows the form modally and runs action on it.
    void withForm(const std::function<void(QDialog*)>& action)
    {
        // The action has to be queued before ShowModal, which returns only once the form is
        // closed. A QCOMPARE that fails inside action leaves action alone, so the closing click
        // below still runs and the test cannot hang on an open form. In the same way, a failure of
        // the count at the end leaves only withForm, and the calling test goes on.
        TModalScript modal;
        modal.Then([&](QDialog* d) {
            action(d);
            // Some actions close the form themselves, as the close test does, and then there is
            // nothing left to click.
            if (d->isVisible())
                Click(d, "btnCloseColors");
        });
        ShowModal(frmParms);
        QCOMPARE(modal.Shown().size(), 1);
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
        acct = exports.filePath("acct") + "/";
        grid = exports.filePath("grid") + "/";
        // Save questions a folder that does not exist, so both are made once here and serve as the
        // valid values in the tests.
        QVERIFY(QDir().mkpath(acct) && QDir().mkpath(grid));
    }
    void init()
    {
        // The database is set up before the form is constructed, and cleanup takes them down in
        // the reverse order.
        fx.setUp();
        frmParms = new TfrmParms;
    }
    void cleanup()
    {
        // Runs after a failed test too. The global is set to null so that nothing can reach the
        // deleted form before the next init.
        delete frmParms;
        frmParms = nullptr;
        fx.tearDown();
    }

    void eachTabSavesOnlyItsColumns_data()
    {
        // Each row names the Save button to press, the columns that button may write and their
        // values afterwards. columns and after are matched by position and must have equal length.
        QTest::addColumn<QString>("save");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("after");
        // The logo name is typed as " logo.bmp " and expected without its blanks. Y comes from
        // radIncluded and L from radPrintLogo.
        QTest::newRow("control") << "btnSave"
                                 << QStringList{"paramtaxin", "parmimagelogoname", "parmletheadind", "paramexcelpath",
                                                "parmexcelexportfolder"}
                                 << QVariantList{"Y", "logo.bmp", "L", acct, grid};
        // The ids are those of the seeded rows. VAT7 and 7.5 are never picked in the test: they
        // follow from the service V2.
        QTest::newRow("online booking")
            << "btnSaveOnline"
            << QStringList{"parmfree",           "parmdefresvtype",  "parmdefresvsource", "parmdefresvseason",
                           "parmdefresvserviceid", "parmdefguestnation", "parmdefguesttype", "parmdefguestsalu",
                           "parmdefroomrateid",  "parmdeftaxid",     "parmdeftaxperc"}
            << QVariantList{"Nightsbridge", "T2", "S2", "E2", "V2", "N2", "G2", "M2", "R2", "VAT7", 7.5};
        // Only the first colour is changed, through the chooser. Pure red is stored as 255, so red
        // is the lowest byte; with red as the highest byte it would be 16711680. The box line's 2
        // is what the form showed on opening.
        QTest::newRow("print colours") << "btnSaveColors"
                                       << QStringList{"paramcolororgname", "paramcolorboxline", "paramcolorboxshade",
                                                      "paramcolorboxtext", "paramcolorroomname", "paramcolorroomdesc"}
                                       << QVariantList{255.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        QTest::newRow("point of sale") << "btnSaveFreePos" << QStringList{"parmusefreepos"} << QVariantList{"Y"};
    }
    void eachTabSavesOnlyItsColumns()
    {
        QFETCH(QString, save);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, after);
        // The lists and the stored row must be in the database before withForm opens the form on
        // them.
        seedLists();
        fx.storeParams(TRefDataFixture::StoredParams());
        // No answer is queued, because a valid save asks nothing; the check at the end requires
        // that no message appeared at all.
        TMessageScript messages;
        TStatusRecorder status;
        TChooserScript choosers;
        choosers.Answer(QColor(255, 0, 0)); // red: 255
        withForm([&](QDialog* d) {
            // The starting state is checked first, so that the clicks below are known to be real
            // changes and not a repeat of what was loaded.
            QCOMPARE(Child<QTabWidget>(d, "pgParms")->currentIndex(), 0);
            QVERIFY(Child<QRadioButton>(d, "radExcluded")->isChecked());
            QVERIFY(Child<QRadioButton>(d, "radParmStdLetterHead")->isChecked());
            QCOMPARE(Child<QLineEdit>(d, "edtColBoxLine")->text(), QString("2"));
            // Every tab changed on screen; only one of them saved.
            Click(d, "radIncluded");
            Click(d, "radPrintLogo");
            Child<QLineEdit>(d, "edtLogoName")->setText(" logo.bmp ");
            Child<QLineEdit>(d, "edtExcelPath")->setText(acct);
            Child<QLineEdit>(d, "edtExcelExportFolder")->setText(grid);
            // Ticked before the look-ups are used, since the group with the default data is hidden
            // while the box is unticked.
            Click(d, "chkNightsBridge");
            for (const QString& l : kLookups)
                PickFirst(d, "cboParm" + l);
            // No step touched this edit: picking the service filled it.
            QCOMPARE(Child<QLineEdit>(d, "edtParmTaxId")->text(), QString("VAT7"));
            Click(d, "btnColCompHead");
            Click(d, "chkFreePos");
            Click(d, save);
            QVERIFY(d->isVisible()); // a save leaves the form open
        });
        // The whole row is compared and not just the tab's own columns. Every tab holds unsaved
        // changes at this point, so a Save that also wrote another tab's column would show up
        // here.
        QVariantMap expected = TRefDataFixture::StoredParams();
        for (int i = 0; i < columns.size(); ++i)
            expected[columns[i]] = after[i];
        QCOMPARE(fx.paramRow(), expected);
        QVERIFY(messages.Shown().isEmpty());
    }

    // An export folder that does not exist is named on Save: No keeps the tab unsaved with the
    // focus in that folder's edit, Yes makes the folder and saves. One that is not a whole path, or
    // a name the system does not take, is refused naming its field before anything is asked or made.
    void folderThatDoesNotExistIsRefusedOnSave_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typed"); // empty: a whole path that does not exist
        QTest::addColumn<QString>("refusal"); // the folder refused before any question
        const QString gridName = "The Grid Data - Excel Import Folder", acctName = "The Pastel Accounting Interface - Excel Import Folder";
        // The cast gives the value the type int declared for the column, which QtTest checks as
        // each row is filled.
        QTest::newRow("grid folder, not made") << "edtExcelExportFolder" << int(mrNo) << "" << "";
        QTest::newRow("accounting folder, not made") << "edtExcelPath" << int(mrNo) << "" << "";
        QTest::newRow("grid folder, made") << "edtExcelExportFolder" << int(mrYes) << "" << "";
        // Yes is queued although no question is expected. If the form asked after all, the folder
        // would be made, and the checks on the message and on the disk would both notice.
        QTest::newRow("grid folder, relative") << "edtExcelExportFolder" << int(mrYes) << "exports/"
                                               << gridName + " must be a whole path, from the top of the disk: \"exports/\" is not.";
        // The tilde is not expanded to the home folder; the path is refused like any other that
        // does not start at the top of the disk.
        QTest::newRow("accounting folder, from the home folder") << "edtExcelPath" << int(mrYes) << "~/exports/"
                                                                 << acctName + " must be a whole path, from the top of the disk: \"~/exports/\" is not.";
        // 102 characters, within the column, wherever the temporary folder is; its folder of 100
        // three-byte characters is past the system's 255 bytes, so nothing could make it.
        QTest::newRow("grid folder, a name too long for the system") << "edtExcelExportFolder" << int(mrYes) << "/" + QString(100, QChar(0x20AC)) + "/"
                                                                     << gridName + " is a name longer than this system takes for a folder. Choose a shorter one.";
    }
    void folderThatDoesNotExistIsRefusedOnSave()
    {
        QFETCH(QString, edit);
        QFETCH(int, answer);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        fx.storeParams(TRefDataFixture::StoredParams());
        // The row's own name is part of the path, so a folder made for one row cannot exist
        // already for another. For "grid folder, made" neither that folder nor the exports folder
        // inside it exists yet, so Yes has to make both levels.
        const QString missing = typed.isEmpty() ? exports.filePath(QTest::currentDataTag()) + "/exports/" : typed;
        TMessageScript messages;
        messages.Answer(answer);
        withForm([&](QDialog* d) {
            // Both folders are valid first and only then is the tested one overwritten, so a
            // message can only concern that edit. The logo name shows later whether the tab was
            // stored.
            Child<QLineEdit>(d, "edtExcelPath")->setText(acct);
            Child<QLineEdit>(d, "edtExcelExportFolder")->setText(grid);
            Child<QLineEdit>(d, edit)->setText(missing);
            Child<QLineEdit>(d, "edtLogoName")->setText("logo.bmp");
            Click(d, "btnSave");
            // Comparing the whole list also proves that a single message was shown: a refusal is
            // not followed by the question.
            QCOMPARE(messages.Texts(), QStringList{refusal.isEmpty() ? "The folder " + missing + " does not exist.\rDo you wish to make it ?" : refusal});
            QCOMPARE(messages.Shown().first().DlgType, refusal.isEmpty() ? mtConfirmation : mtError);
            // When the folder is made the save goes through, and the focus is not checked.
            if (answer == mrNo || !refusal.isEmpty())
                QCOMPARE(d->focusWidget(), Child<QWidget>(d, edit));
        });
        // True for one of the six rows, "grid folder, made". In the others the folder must still
        // be missing and the row must keep its stored values.
        const bool made = answer == mrYes && refusal.isEmpty();
        QCOMPARE(QDir(missing).exists(), made);
        // Relative names are resolved from the working directory, so a folder made from "exports/"
        // or "~/exports/" would turn up there.
        QVERIFY(!QDir("exports").exists() && !QDir("~").exists());
        const QVariantMap stored = fx.paramRow();
        QCOMPARE(stored["parmimagelogoname"].toString(), made ? QString("logo.bmp") : TRefDataFixture::StoredParams()["parmimagelogoname"].toString());
        const QString column = edit == "edtExcelPath" ? "paramexcelpath" : "parmexcelexportfolder";
        QCOMPARE(stored[column].toString().trimmed(), made ? missing : TRefDataFixture::StoredParams()[column].toString().trimmed());
    }

    // A folder longer than its column (the gallery's: its edit's limit), pasted or typed, stays whole
    // in its edit and is refused on Save naming its field and its length: nothing stored, no folder
    // made, neither it nor a part of it. The limit is the column's as the database declares it.
    void folderLongerThanItsColumnIsRefusedWhole_data()
    {
        // width is the limit the message must name. For the gallery folder it is the limit of its
        // edit, since that folder is kept in the INI file and has no column.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pasted"); // else typed key by key
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length"); // 0: ten past the column
        QTest::addColumn<int>("widened"); // the grid folder's column made this wide first; 0: as made
        const QString gridName = "The Grid Data - Excel Import Folder", acctName = "The Pastel Accounting Interface - Excel Import Folder";
        const QString galleryName = "The Picture Gallery Folder";
        QTest::newRow("grid folder, pasted") << "edtExcelExportFolder" << 150 << true << gridName << 0 << 0;
        QTest::newRow("accounting folder, pasted") << "edtExcelPath" << 250 << true << acctName << 0 << 0;
        QTest::newRow("grid folder, typed") << "edtExcelExportFolder" << 150 << false << gridName << 0 << 0;
        QTest::newRow("grid folder, 5000 pasted") << "edtExcelExportFolder" << 150 << true << gridName << 5000 << 0;
        // With the column declared as 300 the message has to say 300 and no longer 150, which a
        // limit fixed in the program would fail.
        QTest::newRow("grid folder, its column widened") << "edtExcelExportFolder" << 300 << true << gridName << 0 << 300;
        QTest::newRow("gallery folder, pasted") << "edtImageGalleryPath" << 100 << true << galleryName << 0 << 0;
        QTest::newRow("gallery folder, typed") << "edtImageGalleryPath" << 100 << false << galleryName << 0 << 0;
    }
    void folderLongerThanItsColumnIsRefusedWhole()
    {
        QFETCH(QString, edit);
        QFETCH(int, width);
        QFETCH(bool, pasted);
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(int, widened);
        // Done before storeParams, because the new column starts without a value and the row
        // compared at the end must hold the stored one.
        if (widened) {
            fx.conn().Execute("ALTER TABLE QN_PARAMS DROP COLUMN ParmExcelExportFolder");
            fx.conn().Execute(QString("ALTER TABLE QN_PARAMS ADD COLUMN ParmExcelExportFolder VARCHAR(%1)").arg(widened));
        }
        fx.storeParams(TRefDataFixture::StoredParams());
        // The gallery folder is not part of the parameter row, so its value is noted here and read
        // again after the refused Save.
        LoadPictureGalleryPath();
        const QString gallery = GalleryPath;
        // Past the column whatever the temporary folder's length; each of its folders is within the
        // system's limit, so the cut part could be made.
        const QString base = exports.filePath("long") + "/";
        QString folder = base;
        // Adds one character at a time: a slash as the very last one and as every 100th after
        // base, otherwise an f. With a base of 30 characters and a width of 150 the end is 160, so
        // 130 are added: 99 f, a slash, 29 f, a slash. The max leaves room for one f and the slash
        // even when base alone is past the wanted length.
        for (const qsizetype end = std::max<qsizetype>(base.size() + 2, length ? length : width + 10); folder.size() < end;)
            folder += folder.size() + 1 == end || (folder.size() - base.size()) % 100 == 99 ? '/' : 'f';
        QVERIFY(folder.size() > width);
        TMessageScript messages;
        // Only there to make a wrong question visible: answered with Yes, it would create folders
        // under base.
        messages.Answer(mrYes);
        withForm([&](QDialog* d) {
            Child<QLineEdit>(d, "edtExcelPath")->setText(acct);
            Child<QLineEdit>(d, "edtExcelExportFolder")->setText(grid);
            Child<QLineEdit>(d, "edtLogoName")->setText("logo.bmp");
            auto* box = Child<QLineEdit>(d, edit);
            box->clear();
            // Keyboard input and the check on focusWidget both concern this box, so it gets the
            // focus before anything is entered.
            box->setFocus();
            if (pasted) {
                QApplication::clipboard()->setText(folder);
                // Goes through the edit's own paste handling, where a QLineEdit with a maximum
                // length would cut the text without a word. Setting the text from code would not
                // test that route.
                QTest::keySequence(box, QKeySequence::Paste);
            } else {
                QTest::keyClicks(box, folder);
            }
            // The lengths are compared first, so a cut shows as two numbers and not as two long
            // strings.
            QCOMPARE(box->text().size(), folder.size());
            QCOMPARE(box->text(), folder);
            Click(d, "btnSave");
            // For a folder of 160 characters in the column of 150 the message ends "holds at most
            // 150 characters, and this one has 160. Choose a shorter one."
            QCOMPARE(messages.Texts(), QStringList{QString("%1 holds at most %2 characters, and this one has %3. Choose a shorter one.")
                                                       .arg(field)
                                                       .arg(width)
                                                       .arg(folder.size())});
            QCOMPARE(messages.Shown().first().DlgType, mtError);
            QCOMPARE(d->focusWidget(), box);
            QCOMPARE(box->text(), folder);
        });
        // The folder itself, a shortened version of it and its first level all lie under base, so
        // this one test covers them.
        QVERIFY(!QDir(base).exists());
        QCOMPARE(fx.paramRow(), TRefDataFixture::StoredParams());
        // Read again from where it is kept, since a comparison with the value in memory would not
        // show what Save had written.
        LoadPictureGalleryPath();
        QCOMPARE(GalleryPath, gallery);
    }

    // A folder's column the database lacks is a fault of the program or of its database, never a
    // folder without a limit: Save stops naming the column before it asks, makes or stores anything
    // (the form has told already, on opening, that it could not read the row).
    void aFolderColumnTheDatabaseLacksStopsTheSave_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("edit");
        QTest::newRow("accounting folder") << "ParamExcelPath" << "edtExcelPath";
        QTest::newRow("grid folder") << "ParmExcelExportFolder" << "edtExcelExportFolder";
    }
    void aFolderColumnTheDatabaseLacksStopsTheSave()
    {
        QFETCH(QString, column);
        QFETCH(QString, edit);
        fx.storeParams(TRefDataFixture::StoredParams());
        // Dropped after the row is stored, as storeParams still needs every column, and before the
        // form opens.
        fx.conn().Execute("ALTER TABLE QN_PARAMS DROP COLUMN " + column);
        // Longer than either column holds; each of its folders within the system's limit.
        const QString folder = exports.filePath("new") + "/" + QString(200, 'f') + "/" + QString(200, 'f') + "/";
        TMessageScript messages;
        messages.Answer(mrYes);
        withForm([&](QDialog* d) {
            Child<QLineEdit>(d, "edtExcelPath")->setText(acct);
            Child<QLineEdit>(d, "edtExcelExportFolder")->setText(grid);
            Child<QLineEdit>(d, edit)->setText(folder);
            // Opening has already produced messages here. They are noted so that the last
            // comparison shows whether Save added any.
            const QStringList told = messages.Texts();
            QString failure;
            try {
                // Called directly and not through a click, because an exception must not pass
                // through Qt's event and signal handling. This way it arrives in the catch below.
                static_cast<TfrmParms*>(d)->btnSaveClick();
            } catch (const EDatabaseError& e) {
                failure = e.Message;
            }
            // failure stays empty if nothing is thrown, so this also fails when Save runs through.
            QCOMPARE(failure, QString("Column 'QN_PARAMS.%1' not found").arg(column));
            QCOMPARE(messages.Texts(), told);
        });
        QVERIFY(!QDir(exports.filePath("new")).exists());
    }

    void providerTickedWithADefaultMissingWritesNothing_data()
    {
        QTest::addColumn<QString>("missing");
        // One row for each look-up, so every default is left out once while the other seven are
        // filled.
        for (const QString& l : kLookups)
            QTest::newRow(qPrintable(l)) << l;
    }
    void providerTickedWithADefaultMissingWritesNothing()
    {
        QFETCH(QString, missing);
        seedLists();
        fx.storeParams(TRefDataFixture::StoredParams());
        TMessageScript messages;
        withForm([&](QDialog* d) {
            Click(d, "chkNightsBridge");
            // The provider is ticked first and all but one default picked, so the refusal can only
            // be due to the one left out.
            for (const QString& l : kLookups)
                if (l != missing)
                    PickFirst(d, "cboParm" + l);
            Click(d, "btnSaveOnline");
        });
        // Exactly one message, whichever default is missing, and the row below is unchanged down
        // to the provider.
        QCOMPARE(messages.Texts(), QStringList{"Some default data entries are missing. Please complete all of them."});
        QCOMPARE(fx.paramRow(), TRefDataFixture::StoredParams());
    }

    // Starts from a stored provider, unticks it and expects Save to write None and to empty the
    // defaults stored with it.
    void untickedProviderStoresNone()
    {
        QVariantMap stored = TRefDataFixture::StoredParams();
        stored["parmfree"] = "Nightsbridge";
        seedLists();
        fx.storeParams(stored);
        TStatusRecorder status;
        withForm([&](QDialog* d) {
            QVERIFY(Child<QCheckBox>(d, "chkNightsBridge")->isChecked());
            // isHidden tells the widget's own state. isVisible also depends on its parents and is
            // false on a tab that is not in front, so it could not tell the two cases apart.
            QVERIFY(!Child<QWidget>(d, "gpbNBDefaultData")->isHidden());
            Click(d, "chkNightsBridge");
            QVERIFY(Child<QWidget>(d, "gpbNBDefaultData")->isHidden());
            Click(d, "btnSaveOnline");
            Click(d, "radPrintLogo"); // the control tab still writes the letterhead shown
            Click(d, "btnSave");
        });
        // Built from the stored row, so every column not named below must come through both saves
        // unchanged.
        QVariantMap expected = stored;
        expected["parmfree"] = "None";
        for (const char* c : {"parmdefresvtype", "parmdefresvsource", "parmdefresvseason", "parmdefresvserviceid",
                              "parmdefguestnation", "parmdefguesttype", "parmdefguestsalu", "parmdefroomrateid", "parmdeftaxid"})
            expected[c] = "";
        // The percentage is a number and goes back to 0, where the ids become empty text.
        expected["parmdeftaxperc"] = 0.0;
        expected["parmletheadind"] = "L";
        QCOMPARE(fx.paramRow(), expected);
        QCOMPARE(status.Panel[1], QString(" [Booking Provider: None]"));
    }

    void storedDefaultsShowTheirDescriptions()
    {
        // The row holds only ids; the edits show the descriptions found in the seeded lists, as T2
        // gives Leisure and V2 gives Room. The tax edit is the exception and shows the id itself.
        QVariantMap stored = TRefDataFixture::StoredParams();
        stored["parmfree"] = "Nightsbridge";
        stored["parmdefresvtype"] = "T2";
        stored["parmdefresvserviceid"] = "V2";
        stored["parmdeftaxid"] = "VAT7";
        stored["parmdeftaxperc"] = 7.5;
        seedLists();
        fx.storeParams(stored);
        withForm([&](QDialog* d) {
            QCOMPARE(Child<QLineEdit>(d, "edtParmResvType")->text(), QString("Leisure"));
            QCOMPARE(Child<QLineEdit>(d, "edtParmServId")->text(), QString("Room"));
            QCOMPARE(Child<QLineEdit>(d, "edtParmTaxId")->text(), QString("VAT7"));
            QCOMPARE(Child<QLineEdit>(d, "edtParmResvSource")->text(), QString()); // S1 has no row
        });
    }

    // seedLists is left out on purpose of this test: with no room rates in the database, a click
    // on the look-up must explain why it is empty and leave the chosen id blank.
    void emptyListSaysItIsNotSetUp()
    {
        TMessageScript messages;
        withForm([&](QDialog* d) {
            Click(d, "chkNightsBridge");
            QTest::mouseClick(Child<QWidget>(d, "cboParmRoomRate"), Qt::LeftButton);
        });
        QCOMPARE(messages.Texts(), QStringList{"The room rates are not setup.\rUse the option in Configure."});
        QCOMPARE(NewParmDefRoomRateId, QString());
    }

    void closeAsksOnlyWhenTheTaxFlagChanged_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        // mrNone means that no answer is queued, as no question is expected.
        QTest::newRow("unchanged") << false << int(mrNone) << "N";
        QTest::newRow("changed, No") << true << int(mrNo) << "N";
        QTest::newRow("changed, Yes") << true << int(mrYes) << "Y";
    }
    void closeAsksOnlyWhenTheTaxFlagChanged()
    {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        fx.storeParams(TRefDataFixture::StoredParams());
        TMessageScript messages;
        if (answer != mrNone)
            messages.Answer(answer);
        bool closed = false;
        withForm([&](QDialog* d) {
            if (change)
                Click(d, "radIncluded");
            Click(d, "btnClose");
            // Noted inside the action, because withForm closes a form that is still open and a
            // later look would find it closed in any case.
            closed = !d->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(messages.Texts(), change ? QStringList{MsgChangesNotSaved} : QStringList{});
        // Yes stores the changed flag as Y; No closes all the same and leaves N.
        QCOMPARE(fx.paramRow().value("paramtaxin").toString(), stored);
    }

    void choosersFillTheirEdits()
    {
        fx.storeParams(TRefDataFixture::StoredParams());
        TChooserScript choosers;
        // Answers are used up in the order they are queued, so they must match the order of the
        // three clicks below. The cancelled colour leaves the box line at 2.
        choosers.Answer(QVariant());                                  // colour cancelled
        // The chooser returns a file, which the form splits: /pics/gallery/ goes to the folder
        // edit, with its closing separator, and logo.bmp to the logo name.
        choosers.Answer(QDir::cleanPath("/pics/gallery/logo.bmp"));   // gallery file
        // cleanPath takes off the closing slash. The edit is expected to show grid with it, so the
        // form has to put it back.
        choosers.Answer(QDir::cleanPath(grid));                       // grid folder
        withForm([&](QDialog* d) {
            Click(d, "btnColBoxLine");
            QCOMPARE(Child<QLineEdit>(d, "edtColBoxLine")->text(), QString("2"));
            Click(d, "btnBrowseGallery");
            QCOMPARE(Child<QLineEdit>(d, "edtImageGalleryPath")->text(), QDir::toNativeSeparators("/pics/gallery/"));
            QCOMPARE(Child<QLineEdit>(d, "edtLogoName")->text(), QString("logo.bmp"));
            Click(d, "btnBrowseExportFolder");
            QCOMPARE(Child<QLineEdit>(d, "edtExcelExportFolder")->text(), QDir::toNativeSeparators(grid));
            Click(d, "btnSave");
        });
        QCOMPARE(choosers.Requests().size(), 3);
        QCOMPARE(choosers.Requests()[2].Caption, QString("Select a Folder"));
        // The gallery folder went to the INI file, the rest to the row.
        LoadPictureGalleryPath();
        // GalleryPath is loaded afresh just before, so this compares what Save wrote and not what
        // the form left in memory.
        QCOMPARE(GalleryPath, QDir::toNativeSeparators("/pics/gallery/"));
        QCOMPARE(fx.paramRow().value("parmexcelexportfolder").toString(), QDir::toNativeSeparators(grid));
    }
};

// Makes the QApplication the widgets need and runs the private slots. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestParmsForm)
#include "tst_parmsform.moc"
