// Checks every fixed text and value assigned at start-up against a table kept
// separately from the unit that assigns them, so a typo on either side fails.

#include <QTest>

#include "GlobalText.h"

class TestGlobalText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixedTexts_data();
    void fixedTexts();
};

void TestGlobalText::initTestCase()
{
    AssignGlobalTexts();
}

void TestGlobalText::fixedTexts_data()
{
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");

#define QN_TEXT(name, value) \
    QTest::newRow(#name) << QVariant(name) << QVariant(QStringLiteral(value));
#define QN_INT(name, value) \
    QTest::newRow(#name) << QVariant(name) << QVariant(qlonglong(value));

#include "GlobalTextTable.inc"

#undef QN_TEXT
#undef QN_INT
}

void TestGlobalText::fixedTexts()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);

    if (expected.typeId() == QMetaType::QString) {
        // Captions and status words are compared with field values and bound
        // as parameters, so the variant must hold text, not something
        // that merely converts to it.
        QCOMPARE(QByteArray(actual.typeName()), QByteArray("QString"));
        QCOMPARE(actual.toString(), expected.toString());
    } else {
        QVERIFY2(actual.canConvert<qlonglong>(), actual.typeName());
        QCOMPARE(actual.toLongLong(), expected.toLongLong());
    }
}

QTEST_GUILESS_MAIN(TestGlobalText)
#include "tst_globaltext.moc"
