/*
 * Checks the conversions between what the identity page shows and what the device registers hold,
 * in both directions for texts and serial numbers. The cases are mostly tables of input and
 * expected result, including input that has to be refused, which gives an empty string. Nothing is
 * shared between tests and no device or window is involved.
 */
#include <QtTest>

#include "identitycodec.h"
#include "registertext.h"

// The identity page's register values: text registers, serial number, module command, clock.
class TstIdentityCodec : public QObject
{
    Q_OBJECT

private slots:
    void textRegisters_data();
    void textRegisters();
    void serial_data();
    void serial();
    void serialShown_data();
    void serialShown();
    void moduleCommand_data();
    void moduleCommand();
    void clock();
    void modules();
};

// Two characters share a register, the first in the high byte: A is 65 and B is 66, so AB is 65 *
// 256 + 66 = 16706. An odd last character leaves the low byte zero, as C does with 67 * 256 =
// 17152, and unused registers are 0.
void TstIdentityCodec::textRegisters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QString>("shown");

    QTest::newRow("model ABC") << "ABC" << 5 << "16706,17152,0,0,0" << "ABC";
    QTest::newRow("15-character company, 15th in the high byte")
        << "Orvane Power 12" << 8 << "20338,30305,28261,8272,28535,25970,8241,12800" << "Orvane Power 12";
    QTest::newRow("outside Latin-1 becomes ?") << QString::fromUtf8("A€B") << 5 << "16703,16896,0,0,0"
                                               << "A?B";
    QTest::newRow("Latin-1 kept") << QString::fromUtf8("Ü") << 5 << "56320,0,0,0,0" << QString::fromUtf8("Ü");
    // Five registers hold ten characters, so K and L are lost.
    QTest::newRow("longer than the field is cut") << "ABCDEFGHIJKL" << 5
                                                  << "16706,17220,17734,18248,18762" << "ABCDEFGHIJ";
}

void TstIdentityCodec::textRegisters()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, registers);
    QFETCH(QString, shown);
    const QStringList values = RegisterText::registers(text, count);
    QCOMPARE(values.join(','), registers);
    const QString chars = RegisterText::chars(values);
    // The raw text keeps its full width of two characters per register, padding included; shown is
    // what removes the padding.
    QCOMPARE(chars.size(), 2 * count);
    QCOMPARE(RegisterText::shown(chars), shown);
}

// Four hex digits make one register, written in decimal: 0123 is 291, 4567 is 17767 and 89AB is
// 35243. Blanks around the input and lower case are accepted; anything but exactly twelve hex
// digits gives an empty result.
void TstIdentityCodec::serial_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("registers");

    QTest::newRow("twelve digits") << "0123456789AB" << "291,17767,35243";
    QTest::newRow("lower case, blanks around") << "  2026a1b2c3d4 " << "8230,41394,50132";
    QTest::newRow("thirteen digits") << "0123456789ABC" << "";
    QTest::newRow("inner blank") << "012345 6789AB" << "";
    QTest::newRow("not hex") << "0123456789AG" << "";
    // Twelve characters long, so a length check alone would let it through.
    QTest::newRow("sign") << "+123456789AB" << "";
    // Covers each shorter length, the empty input included.
    for (int digits = 0; digits < 12; ++digits)
        QTest::addRow("%d digits", digits) << QString(digits, QLatin1Char('1')) << "";
}

void TstIdentityCodec::serial()
{
    QFETCH(QString, typed);
    QFETCH(QString, registers);
    QCOMPARE(IdentityCodec::serialRegisters(typed), registers);
}

void TstIdentityCodec::serialShown_data()
{
    QTest::addColumn<QStringList>("registers");
    QTest::addColumn<QString>("shown");

    // 291 is hex 123, so the leading zero has to be filled in to get four digits per register.
    QTest::newRow("digits") << QStringList{"291", "17767", "35243"} << "0123456789AB";
    QTest::newRow("zeros keep the label") << QStringList{"0", "0", "0"} << "";
    QTest::newRow("no number") << QStringList{"x", "1", "2"} << "";
    // 65536 is the first number that no longer fits a register; one such value empties the whole
    // text.
    QTest::newRow("past 16 bits") << QStringList{"65536", "1", "2"} << "";
}

void TstIdentityCodec::serialShown()
{
    QFETCH(QStringList, registers);
    QFETCH(QString, shown);
    QCOMPARE(IdentityCodec::serialText(registers), shown);
}

// The module number goes into the high byte and the code into the low byte.
void TstIdentityCodec::moduleCommand_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("value");

    const QStringList codes{"09", "01", "02", "03", "04", "05", "06", "07", "08"};
    for (int module : {1, 2, 10, 15}) {
        for (const QString &code : codes)
            QTest::addRow("module %d code %s", module, qPrintable(code)) << module << code
                                                                       << module * 256 + code.toInt();
    }
    // The loop derives its expected values by formula; these two rows fix the result as literals:
    // 10 * 256 + 1 and 2 * 256 + 2.
    QTest::newRow("module 10 rectifier on") << 10 << "01" << 2561;
    QTest::newRow("module 2 inverter off") << 2 << "02" << 514;
}

void TstIdentityCodec::moduleCommand()
{
    QFETCH(int, module);
    QFETCH(QString, code);
    QFETCH(int, value);
    QCOMPARE(IdentityCodec::moduleCommandValue(module, code), value);
}

void TstIdentityCodec::clock()
{
    // The order is minute, second, hour, day, month and two-digit year, without leading zeros.
    // 09:05:07 therefore starts with 5,7,9.
    QCOMPARE(IdentityCodec::clockValue(QDateTime(QDate(2031, 1, 2), QTime(9, 5, 7))), QStringLiteral("5,7,9,2,1,31"));
    QCOMPARE(IdentityCodec::clockValue(QDateTime(QDate(2024, 5, 31), QTime(8, 27, 18))),
             QStringLiteral("27,18,8,31,5,24"));
}

void TstIdentityCodec::modules()
{
    // Each set bit names a module, counted from 1 at the lowest bit: 5 has bits 0 and 2 set,
    // giving modules 1 and 3.
    QCOMPARE(IdentityCodec::moduleList(5), (QStringList{"1", "3"}));
    QCOMPARE(IdentityCodec::moduleList(6), (QStringList{"2", "3"}));
    QCOMPARE(IdentityCodec::moduleList(0), QStringList());
    // The top bit of the 32-bit word is module 32, and the literal is unsigned to hold it.
    QCOMPARE(IdentityCodec::moduleList(0x80000000u), QStringList{"32"});
}

// The conversions need no application object, so none is created.
QTEST_APPLESS_MAIN(TstIdentityCodec)
#include "tst_identitycodec.moc"
