// Card numbers at rest: what the cipher writes, reads back and refuses, and the masked form.
#include "CardCipher.h"
#include "PasswordHash.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Round-trips card numbers through the cipher under keys generated on the spot, then checks what
// it turns away: a wrong or empty key, damaged text, a key of the wrong length and a key file open
// to others. Qt Test runs each private slot by itself, and a slot with a _data partner once per
// row of it. Nothing is shared between slots, so they can run in any order.
class TestCardCipher : public QObject {
    Q_OBJECT

private slots:
    void storedTextReadsBackUnderTheSameKeyOnly()
    {
        const QByteArray key = GenerateCardKey();
        const QString stored = EncryptCardNumber("4111111111111111", key);
        QVERIFY(IsEncryptedCardNumber(stored));
        QVERIFY(!stored.contains("4111"));
        QCOMPARE(DecryptCardNumber(stored, key), std::optional<QString>("4111111111111111"));
        // A fresh nonce each time: equal numbers do not give equal stored texts.
        QVERIFY(EncryptCardNumber("4111111111111111", key) != stored);
        QCOMPARE(DecryptCardNumber(stored, GenerateCardKey()), std::nullopt);
        // Marked text with no key gives no value, unlike clear text, which needs none.
        QCOMPARE(DecryptCardNumber(stored, QByteArray()), std::nullopt);
    }

    void alteredOrCutTextIsRefused_data()
    {
        // cut counts the characters taken off the end; flip is the index of the one to change, -1
        // for none.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("flip");
        QTest::newRow("one character altered") << 0 << 10;
        QTest::newRow("cut short") << 20 << -1;
        QTest::newRow("only the mark") << 1000 << -1;
    }
    void alteredOrCutTextIsRefused()
    {
        QFETCH(int, cut);
        QFETCH(int, flip);
        const QByteArray key = GenerateCardKey();
        QString stored = EncryptCardNumber("5500000000000004", key);
        // Swapping to A, or to B where an A already stands, makes sure the text really changes.
        if (flip >= 0)
            stored[flip] = stored[flip] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        // At least four characters stay, so a cut of 1000 leaves just the mark.
        stored = stored.left(qMax<qsizetype>(4, stored.size() - cut));
        // Without the mark the text would pass through as a clear number, and the refusal below
        // would not be tested.
        QVERIFY(IsEncryptedCardNumber(stored));
        QCOMPARE(DecryptCardNumber(stored, key), std::nullopt);
    }

    void clearRowsAndEmptyNumbersPassAsTheyAre()
    {
        const QByteArray key = GenerateCardKey();
        QCOMPARE(EncryptCardNumber("", key), QString());
        QVERIFY(!IsEncryptedCardNumber("4111111111111111"));
        QCOMPARE(DecryptCardNumber("4111111111111111", key), std::optional<QString>("4111111111111111"));
        // Empty text carries no mark, so it reads back as an empty value, not as a refusal, even
        // without a key.
        QCOMPARE(DecryptCardNumber("", QByteArray()), std::optional<QString>(""));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, EncryptCardNumber("4111", QByteArray(5, 'k')));
    }

    void checkValueTellsKeysApartWithoutShowingThem()
    {
        const QByteArray key = GenerateCardKey();
        const QString check = CardKeyCheckValue(key);
        QCOMPARE(check.size(), 32);
        QCOMPARE(CardKeyCheckValue(QByteArray(key)), check);
        QVERIFY(CardKeyCheckValue(GenerateCardKey()) != check);
        QVERIFY(!QString::fromLatin1(key.toHex()).contains(check));
        // Eight hex digits are the first four bytes of the key; not even those may show up in the
        // check value.
        QVERIFY(!check.contains(QString::fromLatin1(key.toHex().left(8))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CardKeyCheckValue(QByteArray(5, 'k')));
    }

    // A key file others can read is refused with its mode, whoever reads it (the program or the set-up).
    void keyFileReadableByOthersIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        // An empty refusal means the key must read back; otherwise it is a part of the expected
        // reason.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("owner only") << 0600 << "";
        QTest::newRow("owner read only") << 0400 << "";
        QTest::newRow("group readable") << 0640 << "its mode is 0640";
        QTest::newRow("world readable") << 0604 << "its mode is 0604";
        QTest::newRow("as a copy often is") << 0644 << "its mode is 0644";
    }
    void keyFileReadableByOthersIsRefused()
    {
        QFETCH(int, mode);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("TolvaneCardKey.key");
        const QByteArray key = GenerateCardKey();
        QVERIFY(WriteCardKeyFile(path, key));
        // The mode is set after writing, so each row tests its own mode whatever the writer chose.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        QString why;
        const QByteArray read = ReadCardKeyFile(path, &why);
        if (refusal.isEmpty()) {
            QCOMPARE(read, key);
        } else {
            QCOMPARE(read, QByteArray());
            QVERIFY2(why.contains(refusal) && why.contains("chmod 600"), qPrintable(why));
        }
    }

    void maskShowsTheLastFourDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("masked");
        QTest::newRow("card") << "4111111111111234" << "************1234";
        // The blanks are dropped before masking: 15 digits give 11 stars and the last four.
        QTest::newRow("blanks around") << " 378282246310005 " << "***********0005";
        // With four digits or fewer there is nothing left to hide, so the number shows whole.
        QTest::newRow("four digits") << "1234" << "1234";
        QTest::newRow("shorter") << "0" << "0";
        QTest::newRow("empty") << "" << "";
    }
    void maskShowsTheLastFourDigits()
    {
        QFETCH(QString, number);
        QFETCH(QString, masked);
        QCOMPARE(MaskCardNumber(number), masked);
    }
};

QTEST_MAIN(TestCardCipher)
#include "tst_cardcipher.moc"
