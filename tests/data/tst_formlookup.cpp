// Procedures read form controls by the forms' and controls' names: this program links the data
// module only, no form library, and stands in for the set-up dialog with a widget of the same names.
#include "CodeLists.h"
#include "DataGrid.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "MoneyEdit.h"
#include "DataModFixture.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <memory>

// Checks that data procedures and the typed readers find controls through the object names of a
// form and its children. Each test gets a newly opened data module and a hidden dialog named
// frmSetupResType with one line edit. UpdateResType is then run against them and judged by the
// stored rows, the status line and the dialogs, while the readers are called directly. A name that
// is not found, or a control of the wrong kind, must come back as EFormLookup with a text that
// names it.
class TestFormLookup : public QObject, public TDataModFixture {
    Q_OBJECT
    std::unique_ptr<QDialog> form; // stands in for frmSetupResType
    // Owned by the dialog, so it is valid only from init until the dialog is reset in cleanup.
    QLineEdit* edit = nullptr;

    QStringList storedTypes()
    {
        TADOQuery q(&mod->ADOConnection);
        q.SetSQL("SELECT ResTypeDesc FROM qn_ResType ORDER BY ResTypeDesc");
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("ResTypeDesc").AsString();
        return out;
    }
    // The row the list shows as picked, as a grid click leaves it.
    void pick(const QString& text)
    {
        // The stored row is "walk in" whatever text is passed; the argument only sets the
        // selection.
        mod->ADOConnection.Execute("INSERT INTO qn_ResType (ResTypeID, ResTypeDesc) VALUES ('{T1}', 'walk in')");
        // The data set is closed and opened again because rows already fetched would not include
        // the new one.
        mod->ADOResTypeDataSet.Close();
        mod->ADOResTypeDataSet.Open();
        ResTypeSelDesc = text;
    }

private slots:
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        AssignGlobalTexts();
    }
    void init()
    {
        openDataMod();
        form = std::make_unique<QDialog>();
        // The dialog is never shown: its object name alone makes it findable.
        form->setObjectName("frmSetupResType");
        edit = new QLineEdit(form.get());
        edit->setObjectName("edtResType");
    }
    void cleanup()
    {
        // The dialog goes first, since a grid in it may still be bound to a data source of the
        // module.
        form.reset();
        closeDataMod();
    }

    void procedureReadsTheStandInForm()
    {
        pick("walk in");
        // The blanks around the text must be trimmed before storing. What remains differs from the
        // stored "walk in" only in letter case, and that still counts as a change.
        edit->setText("  Walk in  ");
        TMessageScript script;
        TStatusRecorder status;
        UpdateResType();
        QCOMPARE(storedTypes(), QStringList{"Walk in"});
        QCOMPARE(status.Simple, QString("Success - 1 record updated "));
        QVERIFY(script.Shown().isEmpty());
    }

    // A form or control that is not there is a programming error: the procedure stops before it
    // writes, and the error names what it looked for.
    void missingControlFailsNamingIt_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("expected");
        // One name is altered in each row while the other stays right, so each error has a single
        // cause. The extra s also shows that a name must match in full, not just at its start.
        QTest::newRow("no such control") << "frmSetupResType" << "edtResTypes" << "The form frmSetupResType has no control edtResType";
        QTest::newRow("no such form") << "frmSetupResTypes" << "edtResType" << "The form frmSetupResType does not exist";
    }
    void missingControlFailsNamingIt()
    {
        QFETCH(QString, formName);
        QFETCH(QString, editName);
        QFETCH(QString, expected);
        pick("walk in");
        form->setObjectName(formName);
        edit->setObjectName(editName);
        edit->setText("Changed");
        TMessageScript script;
        TStatusRecorder status;
        QString what;
        // The lookup error must leave UpdateResType as an exception. If nothing were thrown, the
        // text would stay empty and the comparison fail.
        try {
            UpdateResType();
        } catch (const EFormLookup& e) {
            what = QString::fromStdString(e.what());
        }
        QCOMPARE(what, expected);
        QCOMPARE(storedTypes(), QStringList{"walk in"});
        QCOMPARE(status.Writes, 0);
        QVERIFY(!mod->ADOConnection.InTransaction());
    }

    // The typed readers take what the control shows and refuse a control of another kind by name.
    void typedReadersReadTheControl()
    {
        // The controls are children of the dialog, which deletes them in cleanup.
        auto* combo = new QComboBox(form.get());
        combo->setObjectName("cboSeason");
        combo->addItems({"Low", "High"});
        combo->setCurrentIndex(1);
        auto* check = new QCheckBox(form.get());
        check->setObjectName("chkBrochure");
        check->setChecked(true);
        auto* money = new TMoneyEdit(form.get());
        money->setObjectName("edtPrice");
        auto* date = new QDateEdit(QDate(2026, 2, 28), form.get());
        date->setObjectName("dtpArrival");

        QCOMPARE(FormComboText("frmSetupResType", "cboSeason"), QString("High"));
        QCOMPARE(FormComboIndex("frmSetupResType", "cboSeason"), 1);
        // The edit reader also accepts a combo box and returns its current text.
        QCOMPARE(FormEditText("frmSetupResType", "cboSeason"), QString("High"));
        QVERIFY(FormChecked("frmSetupResType", "chkBrochure"));
        QCOMPARE(FormDate("frmSetupResType", "dtpArrival"), QDate(2026, 2, 28));
        bool ok = false;
        QCOMPARE(FormEditValue("frmSetupResType", "edtPrice", &ok), 0.0); // empty means 0
        QVERIFY(ok);
        // The amount is written as the current locale writes it, perhaps 1,234.50 or 1.234,50, and
        // must read back as 1234.5 in either case.
        money->setText(QLocale().toString(1234.5, 'f', 2));
        QCOMPARE(FormEditValue("frmSetupResType", "edtPrice", &ok), 1234.5);
        money->setText("12x");
        // The returned value is ignored, as only the flag tells unreadable text from a real 0.
        FormEditValue("frmSetupResType", "edtPrice", &ok);
        QVERIFY(!ok);
        SetFormEditText("frmSetupResType", "edtResType", "Agent");
        QCOMPARE(edit->text(), QString("Agent"));

        QString what;
        try {
            // A line edit is not a combo box, so the reader must throw and name the form, the
            // control and its actual class.
            FormComboText("frmSetupResType", "edtResType");
        } catch (const EFormLookup& e) {
            what = QString::fromStdString(e.what());
        }
        QVERIFY2(what.startsWith("frmSetupResType.edtResType is a QLineEdit"), qPrintable(what));
    }

    void gridCellInTheGridsNumbering()
    {
        auto* grid = new TDataGrid(form.get());
        grid->setObjectName("grdSetUpResType");
        grid->SetColumns({{"ResTypeDesc", "Reservation Type", Qt::AlignLeft | Qt::AlignVCenter, 150}});
        // Bound before pick opens the data set again, so the grid has to follow the new rows by
        // itself.
        grid->SetDataSource(&mod->ResTypeDataSource);
        pick("walk in");
        // The column comes before the row and both follow the grid: column 1 is the first one, row
        // 0 the heading and row 1 the first record.
        QCOMPARE(FormGridCell("frmSetupResType", "grdSetUpResType", 1, 0), QString("Reservation Type"));
        QCOMPARE(FormGridCell("frmSetupResType", "grdSetUpResType", 1, 1), QString("walk in"));
    }
};

QTEST_MAIN(TestFormLookup)
#include "tst_formlookup.moc"
