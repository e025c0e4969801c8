/*
 * Exercises the free functions behind Utilities.h: input checking, bit access, turning 16-bit
 * registers into text, screen size, clock-seeded random numbers, and text and JSON file reading.
 * Table-driven tests come in pairs, where Qt Test runs the slot ending in _data first and then
 * calls its partner once per row. The remaining slots hold their expected values inline. The
 * random number test replays candidate seeds through a small helper, and the file test writes its
 * own input into the working directory.
 */
#include <QtTest>

#include <chrono>

#include <QFile>

#include "Utilities.h"

namespace {

// qsrand and qrand are marked deprecated in later Qt 5 releases, so the warning is silenced for
// this helper alone.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
int firstAfterSeed(qint64 seed)
{
    // Reseeding discards the calling thread's current qrand sequence, so a value under test must
    // be drawn before this helper runs.
    qsrand(uint(seed));
    return qrand();
}
QT_WARNING_POP

} // namespace

class TstUtilities : public QObject
{
    Q_OBJECT

private slots:
    void checkInput_data();
    void checkInput();
    void bits_data();
    void bits();
    void registerTexts();
    void registerAscii_data();
    void registerAscii();
    void screenSize();
    void randomNumbers();
    void fileReaders();
};

// The streamed values must match the column types exactly, hence the u suffix on each type number.
// The empty text is a case of its own: types 4 and 6 accept it, type 1 does not.
void TstUtilities::checkInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("type 0 accepts anything") << "a b;'" << 0u << true;
    QTest::newRow("type 1 digits") << "0123" << 1u << true;
    QTest::newRow("type 1 letter") << "12a" << 1u << false;
    QTest::newRow("type 1 empty") << "" << 1u << false;
    QTest::newRow("type 2 fraction") << "12.5" << 2u << true;
    QTest::newRow("type 2 leading point") << ".5" << 2u << true;
    QTest::newRow("type 2 trailing point") << "12." << 2u << false;
    QTest::newRow("type 2 minus") << "-1" << 2u << false;
    QTest::newRow("type 3 minus point digit") << "-.5" << 3u << true;
    QTest::newRow("type 3 two minus signs") << "--5" << 3u << false;
    QTest::newRow("type 4 empty") << "" << 4u << true;
    QTest::newRow("type 4 ideographs") << QString::fromUtf8("ab12中文") << 4u << true;
    QTest::newRow("type 4 punctuation") << "ab-1" << 4u << false;
    QTest::newRow("type 5 two letters") << "ab" << 5u << false;
    QTest::newRow("type 5 three letters") << "a_1" << 5u << true;
    QTest::newRow("type 5 seventeen") << "abcdefghijklmnopq" << 5u << false;
    QTest::newRow("type 6 empty") << "" << 6u << true;
    QTest::newRow("type 6 text") << "a" << 6u << false;
}

void TstUtilities::checkInput()
{
    QFETCH(QString, text);
    QFETCH(uint, type);
    QFETCH(bool, accepted);
    // The leading :: is needed because this slot has the same name and would otherwise hide the
    // free function.
    QCOMPARE(::checkInput(text, type), accepted);
}

void TstUtilities::bits_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("on");
    QTest::addColumn<uint>("result");

    QTest::newRow("set bit 3") << 0u << 3 << 1 << 8u;
    QTest::newRow("clear bit 0") << 15u << 0 << 0 << 14u;
    // An on value other than 0 or 1 does not leave the number alone: 15 becomes 0, not 13 or 15.
    QTest::newRow("on 2 gives 0") << 15u << 1 << 2 << 0u;
    // 33 modulo 32 is 1, so bit 1 is set and the result is 2.
    QTest::newRow("bit number modulo 32") << 0u << 33 << 1 << 2u;
}

void TstUtilities::bits()
{
    QFETCH(uint, value);
    QFETCH(int, bit);
    QFETCH(int, on);
    QFETCH(uint, result);
    QCOMPARE(setBitValue(value, bit, on), result);
    // Reads the bit back from the expected result, so setter and getter must agree on the
    // numbering, including bit 33.
    QCOMPARE(getBitValue(int(result), bit), on == 1 ? 1 : 0);
    // The top bit of a negative number must come back as 1, not as a sign-extended -1.
    QCOMPARE(getBitValue(-1, 31), 1);
    QCOMPARE(getBitValue(4, 34), 1);
}

void TstUtilities::registerTexts()
{
    // The first argument is the low word and the second the high word: 1 * 65536 + 0 = 65536.
    QCOMPARE(getRegUIntStr(0, 1), QStringLiteral("65536"));
    QCOMPARE(getRegUIntStr(0xFFFF, 0xFFFF), QStringLiteral("4294967295"));
    QCOMPARE(getRegValueStr(5, 0, 0.1), QStringLiteral("0.5"));
    // 0x12D687 is 1234567, which is cut to six significant digits in the text.
    QCOMPARE(getRegValueStr(0xD687, 0x12, 1), QStringLiteral("1.23457e+06"));
    // The words join to 0x6553F100, or 1700000000 seconds since 1970. The text is local time, so
    // this holds only when the test runs in UTC.
    QCOMPARE(getRegTimeStr(0xF100, 0x6553), QStringLiteral("2023-11-14 22:13:20")); // TZ=UTC
    QCOMPARE(getConnectStateStr(0), QString::fromUtf8("无效"));
    QCOMPARE(getConnectStateStr(1), QString::fromUtf8("未连接"));
    QCOMPARE(getConnectStateStr(2), QString::fromUtf8("已连接"));
    QCOMPARE(getLowByte(0x1234), quint8(0x34));
    QCOMPARE(getHighByte(0x1234), quint8(0x12));
}

void TstUtilities::registerAscii_data()
{
    QTest::addColumn<QVector<quint16>>("registers");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("pairs high byte first") << QVector<quint16>{0x4142, 0x4344} << 2 << "ABCD";
    // A zero low byte is skipped without ending the text, so E from the next register still
    // follows C. Only a register that is zero as a whole stops the conversion.
    QTest::newRow("zero low byte adds only the high one") << QVector<quint16>{0x4142, 0x4300, 0x4445} << 3 << "ABCDE";
    QTest::newRow("zero register ends the text") << QVector<quint16>{0x4142, 0, 0x4344} << 3 << "AB";
    QTest::newRow("count limits") << QVector<quint16>{0x4142, 0x4344} << 1 << "AB";
    QTest::newRow("count 0") << QVector<quint16>{0x4142} << 0 << "";
    QTest::newRow("first register 0") << QVector<quint16>{0, 0x4142} << 2 << "";
    QTest::newRow("latin-1 codes") << QVector<quint16>{0xE941} << 1 << QString::fromUtf8("éA");
}

void TstUtilities::registerAscii()
{
    QFETCH(QVector<quint16>, registers);
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(getRegAsciiStr(registers, count), text);
}

void TstUtilities::screenSize()
{
    int width = 0;
    int height = 0;
    getScreenSize(&width, &height);
    QCOMPARE(width, 1024);
    QCOMPARE(height, 600);
    // With fbset present the outcome depends on the machine, so the failure path is checked only
    // without it: -1 is returned and the size stays as it was.
    if (!QFile::exists(QStringLiteral("/usr/sbin/fbset"))) {
        QCOMPARE(readScreenSize(), -1);
        getScreenSize(&width, &height);
        QCOMPARE(width, 1024);
        QCOMPARE(height, 600);
    }
}

// The generator is seeded from the clock: the number drawn is Qt's first after a seed taken
// between the instants before and after the call (the microseconds of the second for the
// number, the seconds of the day for the six-digit code).
void TstUtilities::randomNumbers()
{
    // Walks the seeds from first to last inclusive, wrapping at period. If the clock rolls over
    // between the readings, say from 999998 to 1, it tries 999998, 999999, 0 and 1. Both ends must
    // lie below period, or the loop would not meet last.
    auto drawnFromSeedIn = [](int value, qint64 first, qint64 last, qint64 period, int (*draw)(int)) {
        for (qint64 seed = first;; seed = (seed + 1) % period) {
            if (draw(firstAfterSeed(seed)) == value)
                return true;
            if (seed == last)
                return false;
        }
    };
    auto micros = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count() % 1000000;
    };
    auto seconds = [] { return qint64(QTime(0, 0).secsTo(QTime::currentTime())); };
    for (int i = 0; i < 20; ++i) {
        const qint64 before = micros();
        const int number = getRandNum();
        const qint64 after = micros();
        QVERIFY(drawnFromSeedIn(number, before, after, 1000000, [](int n) { return n; }));

        const qint64 secondBefore = seconds();
        const int code = getRandCode();
        const qint64 secondAfter = seconds();
        // The remainder is 0 to 899998, so a code lies between 100000 and 999998.
        QVERIFY(drawnFromSeedIn(code, secondBefore, secondAfter, 86400, [](int n) { return n % 899999 + 100000; }));
    }
}

void TstUtilities::fileReaders()
{
    QFile file(QStringLiteral("text.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    static const char content[] = "[1, \"h\xC3\xA9\"]\0garbage";
    // Subtracting 1 drops only the terminator of the literal. The zero byte inside it and the word
    // after it are written, to show that reading stops at the first zero byte.
    file.write(content, sizeof content - 1);
    file.close();
    QCOMPARE(readFileText(QStringLiteral("text.json")), QString::fromUtf8("[1, \"hé\"]"));
    QCOMPARE(readFileText(QStringLiteral("missing.json")), QString());

    QJsonDocument document;
    QVERIFY(readJsonFile(QStringLiteral("text.json"), &document));
    QJsonArray array;
    QVERIFY(getJsonArray(document, array));
    QCOMPARE(array.at(1).toString(), QString::fromUtf8("hé"));

    // An object is not an array, so the call fails and also empties the array that held two
    // elements.
    QVERIFY(!getJsonArray(QJsonDocument::fromJson("{\"a\": 1}"), array));
    QVERIFY(array.isEmpty());
    QVERIFY(!readJsonFile(QStringLiteral("missing.json"), &document));
}

// Runs under QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstUtilities)
#include "tst_utilities.moc"
