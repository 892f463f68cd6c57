// The stand-in forms tests build by object name against the real forms: every form a stand-in
// names is the top-level widget of one Designer file, and every control it makes is a widget or
// action of that file; and every stand-in form a test names is one of them.
#include "StandInNames.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct TDesignerForm {
    QString Path;
    QSet<QString> Names; // widgets and actions
};

// Every Designer file of the program's sources, by its form's object name.
QHash<QString, TDesignerForm> DesignerForms()
{
    QHash<QString, TDesignerForm> forms;
    const QString root = QStringLiteral(QN_SOURCE_DIR);
    QDirIterator it(root, {"*.ui"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.mid(root.size()).startsWith("/build"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString top;
        TDesignerForm form{path, {}};
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("widget") || xml.name() == QLatin1String("action")) {
                const QString name = xml.attributes().value("name").toString();
                if (top.isEmpty() && xml.name() == QLatin1String("widget"))
                    top = name;
                form.Names.insert(name);
            }
        }
        if (!top.isEmpty())
            forms.insert(top, form);
    }
    return forms;
}

} // namespace

class TestStandInNames : public QObject {
    Q_OBJECT
    QHash<QString, TDesignerForm> forms;

private slots:
    void initTestCase()
    {
        forms = DesignerForms();
        QVERIFY(forms.size() > 50);
    }

    void standInNamesAreTheFormsOwn_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("controls");
        for (const TStandInForm& f : StandInForms())
            QTest::newRow(qPrintable(f.Form)) << f.Form << f.Controls;
    }
    void standInNamesAreTheFormsOwn()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, controls);
        QVERIFY2(forms.contains(form), qPrintable(form + " is the form of no Designer file"));
        const TDesignerForm& real = forms[form];
        QStringList missing;
        for (const QString& c : controls)
            if (!real.Names.contains(c))
                missing << c;
        QVERIFY2(missing.isEmpty(), qPrintable(QString("not in %1: %2").arg(real.Path, missing.join(", "))));
    }

    // A stand-in form a test builds is in the table, so the check above covers it.
    void everyStandInFormIsInTheTable()
    {
        QStringList listed = MadeUpForms();
        for (const TStandInForm& f : StandInForms())
            listed << f.Form;
        const QRegularExpression named(R"re(setObjectName\("(frm\w+)"\))re");
        QStringList unlisted;
        QDirIterator it(QStringLiteral(QN_SOURCE_DIR) + "/tests", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : named.globalMatch(text))
                if (!listed.contains(m.captured(1)))
                    unlisted << QFileInfo(file.fileName()).fileName() + ": " + m.captured(1);
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable("stand-in forms missing from StandInNames.h: " + unlisted.join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestStandInNames)
#include "tst_standinnames.moc"
