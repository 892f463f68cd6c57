// The code lists' procedures and dialogs: required text, trimming, duplicates, references,
// outcome texts, database errors and descriptions that are no longer in the list.
#include "ConfigFixture.h"
#include "GridFooters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProcedurePattern.h"
#include "StatusLine.h"

#include <QMessageBox>

// Most tests run once per code list: a _data function adds a row with the list's name, and the
// test fetches the name and looks up the case. init() and cleanup() put a fresh set of forms
// around each run. TMessageScript and TStatusRecorder catch message boxes and status writes while
// they live, so they are created after the preparation and before the action whose output is to be
// checked.
class TestCodeLists : public QObject {
    Q_OBJECT
    TConfigFixture fx;

    // Inserts a row as the insert procedure would store it; returns its key.
    QString addRow(const TCodeListCase& c, const QString& text)
    {
        // Goes straight to the table, past the dialog and its duplicate check. A list dataset that
        // is already open does not get the row from here, so call select() afterwards when a
        // procedure has to find it.
        const QString key = NewGuidString();
        TADOQuery q(&fx.conn());
        // Table and column names cannot be bound as parameters and are put into the text; the
        // description is bound, so markup or quotes in it reach the table unchanged.
        q.SetSQL(QString("INSERT INTO %1 (%2, %3) VALUES (:PK, :PText)").arg(c.Table, c.Key, c.Text));
        q.Parameters.ParamByName("PK").Value = key;
        q.Parameters.ParamByName("PText").Value = text;
        q.ExecSQL();
        return key;
    }
    // The stored descriptions, sorted, whichever way they got there.
    QStringList texts(const TCodeListCase& c) { return fx.column(QString("SELECT %1 FROM %2").arg(c.Text, c.Table)); }
    TCustomADODataSet& listOf(const TCodeListCase& c)
    {
        // The list dataset a locate searches: the one whose command reads this table.
        const QVector<TCustomADODataSet*> lists{&fx.mod->ADODataSetResSource, &fx.mod->ADOResTypeDataSet,
                                      &fx.mod->ADOResSeasonDataSet, &fx.mod->ADORoomTypeDataSet, &fx.mod->ADOGuestTypeDataSet,
                                      &fx.mod->ADOGuestTitleDataSet, &fx.mod->ADONationDataSet, &fx.mod->ADOPayMDataSet,
                                      &fx.mod->ADOCreditCardDataSet, &fx.mod->ADOServiceGroupDataSet};
        // The blanks around the name make it match as a whole word: without the last one, a search
        // for QN_SERVICE would also fit a command that reads QN_SERVICEGROUP.
        for (TCustomADODataSet* ds : lists)
            if (ds->CommandText().contains(" FROM " + c.Table + " "))
                return *ds;
        qFatal("no list for %s", qPrintable(c.Table));
    }
    // Selects a description as the list's grid click does and opens the list.
    void select(const TCodeListCase& c, const QString& text)
    {
        // Closed and opened again so that the list reads rows added since it was last opened. The
        // text need not exist: tests also pass an empty one or one in other letter case to see
        // what happens then.
        listOf(c).Close();
        listOf(c).Open();
        *c.SelDesc = text;
    }
    // Presses Save as a user would. The mode is set first because the same button serves new
    // entries and changes. click() needs an enabled button but not a visible one, so tests show
    // the dialog only where they check whether it closes.
    void save(const TCodeListCase& c, const QString& mode, const QString& typed)
    {
        *c.Mode = mode;
        c.Dialog()->Edit()->setText(typed);
        Button(c.Dialog(), "btnSave")->click();
    }
    // Every write to the table fails inside its statement, while reads still work.
    void refuseWrites(const QString& table)
    {
        // PostgreSQL needs a function for the trigger to call, and one trigger can cover the three
        // kinds of write.
        if (TestBackend::IsPostgres()) {
            // CREATE FUNCTION fails if the name exists, and allowWrites() drops just the trigger,
            // so call this once per database.
            fx.conn().Execute("CREATE FUNCTION qn_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$ "
                    "LANGUAGE plpgsql");
            fx.conn().Execute(QString("CREATE TRIGGER qn_refuse BEFORE INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW "
                            "EXECUTE FUNCTION qn_refuse()").arg(table));
            return;
        }
        // SQLite allows one event per trigger, hence three, named qn_refuse_INSERT,
        // qn_refuse_UPDATE and qn_refuse_DELETE. RAISE(ABORT) undoes the statement but leaves an
        // open transaction open, so ending it is left to the procedure under test.
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            fx.conn().Execute(QString("CREATE TRIGGER qn_refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                        .arg(event, table));
    }
    void allowWrites(const QString& table)
    {
        // In PostgreSQL a trigger name belongs to its table and the table has to be named; the
        // SQLite triggers below are dropped by name alone.
        if (TestBackend::IsPostgres()) {
            fx.conn().Execute(QString("DROP TRIGGER qn_refuse ON %1").arg(table));
            return;
        }
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            fx.conn().Execute(QString("DROP TRIGGER qn_refuse_%1").arg(event));
    }
    // Adds one data row per code list. With withFormOnly set, a list without a list form is left
    // out, for tests that press the form's buttons.
    static void eachList(bool withFormOnly = false)
    {
        QTest::addColumn<QString>("list");
        for (const auto& c : CodeListCases())
            if (!withFormOnly || c.Form)
                QTest::newRow(qPrintable(c.Name)) << c.Name;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        // Has to run before a _data function asks for the cases, since building them copies the
        // message texts. Qt Test calls initTestCase() ahead of those functions.
        AssignGlobalTexts();
    }
    // Qt Test calls this before every data row and not just once per test function; the tests
    // count on empty code-list tables at this point.
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void blankEntryIsRefused_data() { eachList(); }
    void blankEntryIsRefused()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        TMessageScript script;
        // Three blanks and not an empty field: the entry has to be trimmed before it is tested for
        // being blank.
        save(c, "CREATE", "   ");
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(script.Shown()[0].Caption, c.RequiredCaption);
        QCOMPARE(script.Shown()[0].Text, c.RequiredText);
        QCOMPARE(int(script.Shown()[0].Icon), int(TMessageIcon::Error));
        // The flag is set for a blank entry too, so it means that the entry was refused and not
        // strictly that a duplicate exists.
        QVERIFY(DuplicateFound);
        QVERIFY(texts(c).isEmpty());
    }

    void entryIsStoredTrimmedWithANewKey_data() { eachList(); }
    void entryIsStoredTrimmedWithANewKey()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        TMessageScript script;
        TStatusRecorder status;
        save(c, "CREATE", "  Walk in  ");
        QVERIFY(script.Shown().isEmpty());
        QCOMPARE(status.Simple, QString("Success"));
        QCOMPARE(texts(c), QStringList{"Walk in"});
        const QStringList keys = fx.column(QString("SELECT %1 FROM %2").arg(c.Key, c.Table));
        // A key is a GUID in braces: 32 hexadecimal digits, 4 hyphens and 2 braces make 38
        // characters.
        QCOMPARE(keys.first().size(), 38);
        QVERIFY(keys.first().startsWith('{') && keys.first().endsWith('}'));
        QVERIFY(c.Dialog()->Edit()->text().isEmpty()); // ready for the next entry
        // A second entry without reopening the dialog, to see that it gets a key of its own and
        // does not overwrite the first row.
        save(c, "CREATE", "Agent");
        QCOMPARE(texts(c), QStringList({"Agent", "Walk in"}));
        QCOMPARE(fx.value(QString("SELECT COUNT(DISTINCT %1) FROM %2").arg(c.Key, c.Table)).toInt(), 2);
    }

    void duplicateInOtherCaseIsRefusedInBothModes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        for (const auto& c : CodeListCases()) {
            // The new entry differs from the stored "Walk in" in letter case and in outer blanks,
            // so both must be ignored in the comparison. The change differs in letter case alone.
            QTest::newRow(qPrintable(c.Name + ", new")) << c.Name << "CREATE" << " WALK IN ";
            QTest::newRow(qPrintable(c.Name + ", change to another")) << c.Name << "UPDATE" << "walk in";
        }
    }
    void duplicateInOtherCaseIsRefusedInBothModes()
    {
        QFETCH(QString, list);
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        const TCodeListCase& c = CodeListCase(list);
        addRow(c, "Walk in");
        addRow(c, "Agent");
        // The row being changed is Agent, so the "Walk in" that matches belongs to another row. In
        // CREATE mode the selection should play no part.
        select(c, "Agent");
        TMessageScript script;
        TStatusRecorder status;
        save(c, mode, typed);
        QVERIFY(DuplicateFound);
        // At least one message, because the payment method follows the refusal with a second one;
        // the exact count is checked below for the other lists.
        QCOMPARE(script.Shown().size() >= 1, true);
        QCOMPARE(script.Shown()[0].Caption, c.DuplicateCaption);
        QCOMPARE(script.Shown()[0].Text, c.DuplicateText);
        if (c.Name == "payment method")
            return; // its duplicate path updates the account number: tested below
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(texts(c), QStringList({"Agent", "Walk in"}));
        // A refused entry leaves the status line alone as well as the table.
        QCOMPARE(status.Writes, 0);
    }

    // The row being changed is no duplicate of itself: its letter case can be corrected, and an
    // unchanged description saves.
    void changeMayCorrectItsOwnLetterCase_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        for (const auto& c : CodeListCases()) {
            // Two entries against the stored "walk in": the first changes one letter's case, the
            // second changes nothing. Both would be refused if the comparison did not leave out
            // the selected row.
            QTest::newRow(qPrintable(c.Name + ", letter case")) << c.Name << "Walk in";
            QTest::newRow(qPrintable(c.Name + ", unchanged")) << c.Name << "walk in";
        }
    }
    void changeMayCorrectItsOwnLetterCase()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        const TCodeListCase& c = CodeListCase(list);
        const QString key = addRow(c, "walk in");
        addRow(c, "Agent");
        select(c, "walk in");
        TMessageScript script;
        // Shown first, or the check further down that the dialog has closed would hold without the
        // save doing anything.
        c.Dialog()->show();
        save(c, "UPDATE", typed);
        QVERIFY(script.Shown().isEmpty());
        QVERIFY(!DuplicateFound);
        QVERIFY(!c.Dialog()->isVisible());
        QCOMPARE(texts(c), QStringList({"Agent", typed}));
        // Looks the row up by its old key as well as its text: the change must update the row in
        // place, since other tables refer to it by that key.
        QCOMPARE(fx.value(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :PK AND %3 = '%4'").arg(c.Table, c.Key, c.Text, typed), {{"PK", key}}).toInt(), 1);
    }

    // The dialogs by keyboard: Enter in the field saves, Enter on the focused Cancel cancels, Escape
    // cancels; the dialog is no higher than its fields and buttons.
    void dialogKeys_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("stored");
        for (const auto& c : CodeListCases()) {
            // The third column is what the table should hold afterwards: one row if the key saved,
            // none if it cancelled.
            QTest::newRow(qPrintable(c.Name + ", Enter in the field")) << c.Name << "enter" << QStringList{"Walk in"};
            QTest::newRow(qPrintable(c.Name + ", Enter on Cancel")) << c.Name << "cancel" << QStringList();
            QTest::newRow(qPrintable(c.Name + ", Escape")) << c.Name << "escape" << QStringList();
        }
    }
    void dialogKeys()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QStringList, stored);
        const TCodeListCase& c = CodeListCase(list);
        TCodeListDialog* d = c.Dialog();
        *c.Mode = "CREATE";
        d->show();
        // Compared after show(), when the layout has given the dialog its real size.
        QCOMPARE(d->height(), d->sizeHint().height());
        d->Edit()->setText("Walk in");
        TMessageScript script;
        // Enter goes to the widget that is to handle it. On Cancel it must press Cancel and not
        // the dialog's Save, which is why "Walk in" is typed in all three cases: a wrong save
        // would leave a row.
        if (key == "enter")
            QTest::keyClick(d->Edit(), Qt::Key_Return);
        else if (key == "cancel")
            QTest::keyClick(Button(d, "btnCancel"), Qt::Key_Return);
        else
            QTest::keyClick(d->Edit(), Qt::Key_Escape);
        QCOMPARE(texts(c), stored);
        // The field is empty afterwards in all three cases, after a save for the next entry and
        // after a cancel so the dropped text does not come back.
        QVERIFY(d->Edit()->text().isEmpty());
        QCOMPARE(d->isVisible(), key == "enter"); // a new entry stays open for the next one
        QVERIFY(script.Shown().isEmpty());
    }

    void changeStoresTheTrimmedText_data() { eachList(); }
    void changeStoresTheTrimmedText()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        const QString key = addRow(c, "Agent");
        select(c, "Agent");
        TMessageScript script;
        TStatusRecorder status;
        c.Dialog()->show();
        save(c, "UPDATE", "  Agency  ");
        QVERIFY(!c.Dialog()->isVisible());
        QCOMPARE(texts(c), QStringList{"Agency"});
        // The key is still there, so the row was updated and not deleted and inserted anew.
        QCOMPARE(fx.value(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :PK").arg(c.Table, c.Key), {{"PK", key}}).toInt(), 1);
        const QString expected = "Success - 1" + c.UpdatedEnding;
        // The payment method reports to the first status panel, the other lists to the simple
        // status text.
        QCOMPARE(c.Name == "payment method" ? status.Panel[0] : status.Simple, expected);
        QVERIFY(script.Shown().isEmpty());
    }

    void referencedRowIsNotDeleted_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("reference");
        // One data row per reference, so each is tested alone and cannot hide behind another. The
        // first three words of the statement name the row and the index keeps names apart:
        // "reservation source, INSERT INTO qn_RESERVA (0)" and the same with (2) differ by nothing
        // else.
        for (const auto& c : CodeListCases())
            for (int i = 0; i < c.References.size(); ++i)
                QTest::newRow(qPrintable(QString("%1, %2 (%3)").arg(c.Name, c.References[i].section(' ', 0, 2)).arg(i))) << c.Name << i;
    }
    void referencedRowIsNotDeleted()
    {
        QFETCH(QString, list);
        QFETCH(int, reference);
        const TCodeListCase& c = CodeListCase(list);
        const QString key = addRow(c, "Agent");
        // Binds the key of the Agent row. One reservation source statement stores it in small
        // letters with a trailing blank, so the in-use check passes here only if it ignores both.
        fx.exec(c.References[reference], {{"PK", key}});
        TMessageScript script;
        if (c.Form) {
            // Through the list: the grid row is picked, Delete refuses with the list's text.
            TReferenceListForm* form = c.Form();
            form->show();
            form->findChild<QTabWidget*>()->setCurrentIndex(c.Tab);
            auto* grid = form->findChild<TDataGrid*>(c.Grid);
            // Makes sure grid row 1 is the Agent row before it is clicked, so that a refusal
            // cannot come from some other row.
            QCOMPARE(CellTextOf(grid, c.Text, 1), QString("Agent"));
            ClickCell(grid, 1, 1);
            Button(form, c.BtnDelete)->click();
            QCOMPARE(script.Shown().size(), 1);
            QCOMPARE(script.Shown()[0].Caption, c.InUseCaption);
            QCOMPARE(script.Shown()[0].Text, c.InUseText);
            QCOMPARE(int(script.Shown()[0].Icon), int(TMessageIcon::Error));
        } else {
            select(c, "Agent");
            *c.InUse = false;
            c.CheckInUse();
        }
        // The flag and the table are checked for both ways in: the row must be reported as used
        // and still be there.
        QVERIFY(*c.InUse);
        QCOMPARE(texts(c), QStringList{"Agent"});
    }

    void unreferencedRowIsDeletedWithItsStatusText_data() { eachList(); }
    void unreferencedRowIsDeletedWithItsStatusText()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        // Two rows, so that a delete without a proper key condition would show by taking Walk in
        // as well.
        addRow(c, "Agent");
        addRow(c, "Walk in");
        // References to other rows, and the parameter row's empty defaults, do not count.
        for (const QString& r : c.References)
            fx.exec(r, {{"PK", NewGuidString()}});
        select(c, "Agent");
        *c.InUse = false;
        c.CheckInUse();
        QVERIFY(!*c.InUse);
        TMessageScript script;
        TStatusRecorder status;
        c.Delete();
        // The description is the one selected before the delete; for a guest type this reads
        // "Success - 1 record affected - guest type: Agent deleted".
        QCOMPARE(status.Simple, "Success - 1" + c.DeleteLabel + "Agent deleted");
        QCOMPARE(texts(c), QStringList{"Walk in"});
        QVERIFY(script.Shown().isEmpty());
    }

    void nothingSelected_data() { eachList(true); }
    void nothingSelected()
    {
        QFETCH(QString, list);
        const TCodeListCase& c = CodeListCase(list);
        TReferenceListForm* form = c.Form();
        // No cell is clicked and the tables are empty, so Change and Delete find no selection.
        form->show();
        TMessageScript script;
        TModalScript modal;
        Button(form, c.BtnChange)->click();
        Button(form, c.BtnDelete)->click();
        // Change must stop at its message and not open the entry dialog.
        QVERIFY(modal.Shown().isEmpty());
        QCOMPARE(script.Shown().size(), 2);
        QCOMPARE(script.Shown()[0].Caption, QString("Nothing Selected"));
        QCOMPARE(script.Shown()[0].Text, c.NoChangeText);
        QCOMPARE(script.Shown()[1].Caption, c.NoDeleteCaption);
        QCOMPARE(script.Shown()[1].Text, c.NoDeleteText);
        QCOMPARE(int(script.Shown()[1].Icon), int(TMessageIcon::Error));
    }

    // The keyboard picks a row as a click does, so Change and Delete act on the highlighted row.
    void keyboardPicksTheRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("keys"); // D down, U up, H home, E end, P page down, I indicator click on row 2
        QTest::addColumn<int>("row");
        for (const auto& c : CodeListCases())
            if (c.Form)
                QTest::newRow(qPrintable(c.Name + ", down twice")) << c.Name << "DD" << 3;
        // The first group tries moving down on each list that has a form; the other keys are tried
        // on one list. With four rows and a start in row 1, DDU ends in 2, E in 4, and P also in 4
        // because four rows fit on one page.
        QTest::newRow("up again") << "reservation source" << "DDU" << 2;
        QTest::newRow("end") << "reservation source" << "E" << 4;
        QTest::newRow("end, then home") << "reservation source" << "EH" << 1;
        QTest::newRow("page down") << "reservation source" << "P" << 4;
        QTest::newRow("indicator column") << "reservation source" << "I" << 2;
        QTest::newRow("indicator column, then down") << "reservation source" << "ID" << 3;
    }
    void keyboardPicksTheRow()
    {
        QFETCH(QString, list);
        QFETCH(QString, keys);
        QFETCH(int, row);
        const TCodeListCase& c = CodeListCase(list);
        for (const char* text : {"Agent", "Walk in", "Zimmer", "Direct"})
            addRow(c, text);
        TReferenceListForm* form = c.Form();
        form->show();
        form->findChild<QTabWidget*>()->setCurrentIndex(c.Tab);
        auto* grid = form->findChild<TDataGrid*>(c.Grid);
        // Starts each case from row 1 by mouse, so the keys that follow move from a known row.
        ClickCell(grid, 1, 1);
        const QMap<QChar, Qt::Key> key{{'D', Qt::Key_Down}, {'U', Qt::Key_Up}, {'H', Qt::Key_Home},
                                       {'E', Qt::Key_End}, {'P', Qt::Key_PageDown}};
        for (QChar k : keys) {
            if (k == 'I')
                ClickCell(grid, 0, 2);
            else
                QTest::keyClick(grid, key.value(k));
        }
        QCOMPARE(grid->SelectedRow(), row);
        // The description is read from the grid, as the test fixes row numbers and not the order
        // in which the list sorts its rows.
        const QString text = CellTextOf(grid, c.Text, row);
        // Picking a row fills the dialog's field even while the dialog is closed; this is what
        // Change will show.
        QCOMPARE(c.Dialog()->Edit()->text(), text);
        TMessageScript script;
        // Answers No, so that Delete shows which row it would act on and all four rows remain.
        script.Answer(mrNo);
        Button(form, c.BtnDelete)->click();
        QCOMPARE(script.Texts(), QStringList{c.ConfirmPrefix + text + "?"});
        QCOMPARE(texts(c).size(), 4);
        // Tab leaves the grid for the next control and leaves the row where it is.
        QApplication::setActiveWindow(form);
        // A widget has the focus only in the active window, hence the activation just above;
        // without it the next check could fail with nothing wrong in the grid.
        grid->setFocus();
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(!grid->hasFocus());
    }

    // Names are shown as typed: markup in a description is neither rendered nor lost.
    void markupInADescriptionIsShownAsTyped()
    {
        const TCodeListCase& c = CodeListCase("reservation source");
        addRow(c, "<b>Bold</b> & Co");
        TReferenceListForm* form = c.Form();
        form->show();
        auto* grid = form->findChild<TDataGrid*>(c.Grid);
        ClickCell(grid, 1, 1);
        TMessageScript script;
        TStatusRecorder status;
        // No answer is scripted, and the status text below expects the delete to go through, so
        // the confirmation counts as accepted here.
        Button(form, c.BtnDelete)->click();
        QCOMPARE(script.Texts(), QStringList{c.ConfirmPrefix + "<b>Bold</b> & Co?"});
        QCOMPARE(status.Simple, "Success - 1" + c.DeleteLabel + "<b>Bold</b> & Co deleted");
        QMessageBox box;
        // The script records a message without a real box, so one is prepared from the record to
        // see how it would be drawn. Qt's default text format guesses, and would take <b> for
        // markup; plain text has to be set.
        PrepareMessageBox(box, script.Shown()[0]);
        QCOMPARE(box.textFormat(), Qt::PlainText);
    }

    // A text column takes the width the others leave, so a description of the full length shows whole.
    void longDescriptionIsNotCut()
    {
        const TCodeListCase& c = CodeListCase("reservation source");
        const QString text = "Reservations by telephone"; // the column's maximum length
        addRow(c, text);
        TReferenceListForm* form = c.Form();
        form->show();
        auto* grid = form->findChild<TDataGrid*>(c.Grid);
        // Measured in the grid's own font, so the check fits whatever font the platform gives.
        const int need = grid->fontMetrics().horizontalAdvance(text) + 8;
        QVERIFY2(grid->columnWidth(1) >= need, qPrintable(QString("%1 < %2").arg(grid->columnWidth(1)).arg(need)));
        // Adds up the visible columns. A sum equal to the viewport's width means neither a gap at
        // the right nor a need to scroll sideways.
        int sum = 0;
        for (int column = 0; column < grid->ColumnCount(); ++column)
            sum += grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
        QCOMPARE(sum, grid->viewport()->width()); // no empty space beside the column
        QVERIFY(grid->columnWidth(1) > 200);       // wider than its design
        // Rows stay one line high even with a long text. With a font 15 pixels high the limit is
        // 20, with one of 22 it is 26.
        QVERIFY(grid->rowHeight(0) <= qMax(20, grid->fontMetrics().height() + 4));
    }

    // The payment method whose description exists takes only the typed account number.
    void payMethodDuplicateUpdatesTheAccountNumber_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored"); // description=account, ordered
        // "cash" matches the stored Cash, so no row is added and Cash goes from 100 to 999 while
        // Card keeps 200.
        QTest::newRow("new method of an existing description") << "CREATE" << "" << "cash" << QStringList({"Card=200", "Cash=999"});
        // Card is selected and "CASH" belongs to the other row. The account number goes to the
        // selected Card, which keeps its description; Cash stays at 100.
        QTest::newRow("change to another method's description")
            << "UPDATE" << "Card" << "CASH" << QStringList({"Card=999", "Cash=100"});
    }
    void payMethodDuplicateUpdatesTheAccountNumber()
    {
        QFETCH(QString, mode);
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc, PayMethodAccNo) VALUES ('{C1}', 'Cash', '100')");
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc, PayMethodAccNo) VALUES ('{C2}', 'Card', '200')");
        const TCodeListCase& c = CodeListCase("payment method");
        select(c, selected);
        TMessageScript script;
        TStatusRecorder status;
        frmSetupPaymentMethod->show();
        // Typed with blanks around it and expected as 999, so the account number is trimmed like
        // the description.
        frmSetupPaymentMethod->edtPayAccNo->setText(" 999 ");
        save(c, mode, typed);
        QCOMPARE(script.Texts(), QStringList({MsgPayMethodExists, "Only the Account # will be updated."}));
        QCOMPARE(int(script.Shown()[1].DlgType), int(mtInformation));
        // The dialog closes in both modes here, whereas an ordinary new entry leaves it open for
        // the next one.
        QVERIFY(!frmSetupPaymentMethod->isVisible());
        QCOMPARE(fx.column("SELECT PayMethodDesc || '=' || PayMethodAccNo FROM qn_PAYMETHOD"), stored);
        QCOMPARE(status.Panel[0], QString("Success - 1 record updated "));
    }

    void payMethodUsedByAPaymentOnly()
    {
        fx.exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{C1}', 'Cash')");
        fx.exec("INSERT INTO qn_PAYMENT (PayNo, PayMethodIdFK) VALUES ('PAY-000001', '{C1}')");
        select(CodeListCase("payment method"), "Cash");
        // The check keeps a flag per referencing table and a total. One payment must raise its own
        // flag and the total and leave those for reservations and bills down.
        CheckPayMethodInUse();
        QVERIFY(!PayMethodInResv);
        QVERIFY(!PayMethodInBills);
        QVERIFY(PayMethodInPayments);
        QVERIFY(PayMethodInUse);
        // A fresh check starts from false.
        fx.exec("DELETE FROM qn_PAYMENT");
        // Run again with the payment gone and the flags still true from before: a check that only
        // ever set them would fail here.
        CheckPayMethodInUse();
        QVERIFY(!PayMethodInPayments);
        QVERIFY(!PayMethodInUse);
    }

    void databaseErrorRollsBackAndShowsThePrefix_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("prefix");
        // The prefixes differ in wording and punctuation from list to list and from action to
        // action, so each is written out as it should appear.
        QTest::newRow("source insert") << "reservation source" << "insert" << "Insert Problem. Details: ";
        QTest::newRow("source update") << "reservation source" << "update" << "Update Problem. Details: ";
        QTest::newRow("source delete") << "reservation source" << "delete" << "Delete Problem. Details: ";
        QTest::newRow("type delete") << "reservation type" << "delete" << "Delete Problem Details: ";
        QTest::newRow("payment method insert") << "payment method" << "insert" << "Payment Method Insert Problem. Details: ";
        QTest::newRow("payment method update") << "payment method" << "update" << "Payment method update Problem. Details: ";
    }
    void databaseErrorRollsBackAndShowsThePrefix()
    {
        QFETCH(QString, list);
        QFETCH(QString, write);
        QFETCH(QString, prefix);
        const TCodeListCase& c = CodeListCase(list);
        // The row and the selection come before refuseWrites(), which would stop addRow() as well.
        addRow(c, "Agent");
        select(c, "Agent"); // the list snapshot still has the row
        refuseWrites(c.Table);
        TMessageScript script;
        TStatusRecorder status;
        // Marks both status texts, so that a failed write which still touched the status line
        // would show.
        ShowStatusSimple("before");
        ShowStatusPanel(0, "before");
        if (write == "delete") {
            c.Delete();
        } else {
            // A save that failed keeps what was typed, and the dialog stays open.
            c.Dialog()->show();
            // The update works on the selected Agent, so a key is found and the statement really
            // reaches the trigger.
            save(c, write == "insert" ? "CREATE" : "UPDATE", "Walk in");
            QCOMPARE(c.Dialog()->Edit()->text(), QString("Walk in"));
            QVERIFY(c.Dialog()->isVisible());
            c.Dialog()->hide();
        }
        QCOMPARE(script.Shown().size(), 1);
        QCOMPARE(int(script.Shown()[0].DlgType), int(mtError));
        QVERIFY(script.Shown()[0].Text.startsWith(prefix));
        QVERIFY(script.Shown()[0].Text.contains("refused by the test"));
        QCOMPARE(status.Simple, QString("before"));
        QCOMPARE(status.Panel[0], QString("before"));
        QVERIFY(!fx.conn().InTransaction());
        // Rolled back: the connection takes the next write.
        allowWrites(c.Table);
        // Agent is still selected. If the failed insert or update had left something behind, the
        // table would not be empty after this one delete.
        c.Delete();
        QVERIFY(texts(c).isEmpty());
    }

    // A description the list does not hold (another desk renamed it, or only its letter case
    // matches) locates no key: the write is refused and an empty key never matches a row.
    void descriptionNotInTheListWritesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("write");
        for (const auto& c : CodeListCases())
            for (const char* w : {"update", "delete", "in-use check"})
                QTest::newRow(qPrintable(c.Name + ", " + w)) << c.Name << QString(w);
    }
    void descriptionNotInTheListWritesNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, write);
        const TCodeListCase& c = CodeListCase(list);
        addRow(c, "Agent");
        // A row a careless write would hit: if a procedure went on with the empty key left by a
        // failed locate, its condition would match this one. The statements below do the same for
        // the in-use check.
        fx.exec(QString("INSERT INTO %1 (%2, %3) VALUES ('', 'Blank key')").arg(c.Table, c.Key, c.Text));
        for (const QString& r : c.References)
            fx.exec(r, {{"PK", ""}}); // rows that reference nothing
        // Differs from the stored Agent in letter case alone. The duplicate check ignores letter
        // case, but locating a key must not, so nothing may be found.
        select(c, "AGENT");
        c.Dialog()->Edit()->setText("Changed");
        TMessageScript script;
        TStatusRecorder status;
        if (write == "update") {
            c.Update();
        } else if (write == "delete") {
            c.Delete();
        } else {
            *c.InUse = false;
            c.CheckInUse();
            QVERIFY(!*c.InUse);
        }
        QVERIFY(c.SelId->isEmpty());
        QCOMPARE(texts(c), QStringList({"Agent", "Blank key"}));
        QCOMPARE(status.Writes, 0);
        QStringList expected;
        // The service group's locate shows its message in all three actions, the in-use check
        // included. For the other lists an update or delete names what is missing, and the in-use
        // check stays silent.
        if (c.Missing.isEmpty())
            expected << "Cannot Find ServiceID GUID"; // the service-group locate says so itself
        else if (write != "in-use check")
            expected << KeyNotFoundText(c.Missing);
        QCOMPARE(script.Texts(), expected);
    }

    void fetchLeavesTheRowForTheCaller_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        // These names must also appear as keys in the table of fetches in the test; room type and
        // service group are in neither.
        for (const char* l : {"reservation source", "reservation type", "season", "guest type", "salutation", "nationality",
                              "payment method", "card type"})
            QTest::newRow(l) << QString(l) << CodeListCase(l).Text;
    }
    void fetchLeavesTheRowForTheCaller()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        const TCodeListCase& c = CodeListCase(list);
        const QString key = addRow(c, "Agent");
        addRow(c, "Walk in");
        // Ties a fetch function to the global it reads its key from and the data module's query it
        // leaves for the caller.
        struct TFetch {
            QString* key;
            bool (*fetch)();
            TADOQuery* query;
        };
        const QMap<QString, TFetch> fetches{
            {"reservation source", {&LookupResSourceId, FetchResSource, &fx.mod->ResQuery}},
            {"reservation type", {&LookupResTypeId, FetchResType, &fx.mod->ResTypeQuery}},
            {"season", {&LookupResSeasonId, FetchResSeason, &fx.mod->ResSeasonQuery}},
            {"guest type", {&LookupGuestTypeId, FetchGuestType, &fx.mod->GuestTypeQuery}},
            {"salutation", {&LookupGuestTitleId, FetchGuestTitle, &fx.mod->GuestTitleQuery}},
            {"nationality", {&LookupGuestNatId, FetchGuestNation, &fx.mod->NationQuery}},
            {"payment method", {&SelectedPayMethodId, FetchPayMethodDesc, &fx.mod->PayMQuery}},
            {"card type", {&SelectedCardTypeId, FetchCardTypeDesc, &fx.mod->CreditCardQuery}},
        };
        // For a name that is not in the map, value() returns an entry of null pointers, and the
        // assignment below would then write through null.
        const TFetch f = fetches.value(list);
        *f.key = key;
        TMessageScript script;
        // The fetch sets the query up for the key, and the caller opens it and reads the row. One
        // record out of the two stored shows that the key was applied.
        f.fetch();
        f.query->Open();
        QCOMPARE(f.query->RecordCount(), 1);
        QCOMPARE(f.query->FieldByName(field).AsString(), QString("Agent"));
        f.query->Close();
        *f.key = "{NONE}";
        // An unknown key is no error here: the query opens empty and no message is shown, so the
        // caller has to test for the empty result.
        f.fetch();
        f.query->Open();
        QVERIFY(f.query->IsEmpty());
        QVERIFY(script.Shown().isEmpty());
    }
};

// Creates the QApplication that the dialogs and grids need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCodeLists)
#include "tst_codelists.moc"
