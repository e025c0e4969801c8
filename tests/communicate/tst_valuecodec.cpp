/*
 * Pins how ProCfgLoad converts between raw device bytes and values, driven by a ParaCfgStruct
 * whose pvType selects width, byte order and kind. Decoding is tested for numbers, for text and
 * for refused input; encoding and the two map lookups have their own tables. Each _data slot fills
 * the rows that its partner fetches by column name, and the codec tests build their configuration
 * through one helper. Refused conversions must leave the output variables as they were, which the
 * tests check with preset values.
 */
#include <QtTest>

#include "ProCfgLoad.h"

#include <limits>

namespace {

// Builds a configuration from just the fields these tests vary. The defaults mean no map, disp 0
// and a byte count of 0; the text tests pass the count because there it sets how much data is
// required.
ParaCfgStruct para(quint32 pvType, quint16 sBit, quint16 eBit, float coff,
                   const QString &map = QString(), quint32 disp = 0, quint16 bytes = 0)
{
    ParaCfgStruct p;
    p.pvType = pvType;
    p.sBit = sBit;
    p.eBit = eBit;
    p.coff = coff;
    p.map = map;
    p.disp = disp;
    p.bytes = bytes;
    return p;
}

} // namespace

class TstValueCodec : public QObject
{
    Q_OBJECT

private slots:
    void decodeNumber_data();
    void decodeNumber();
    void decodeRefused_data();
    void decodeRefused();
    void decodeText_data();
    void decodeText();
    void encode_data();
    void encode();
    void mapRead_data();
    void mapRead();
    void mapWrite_data();
    void mapWrite();
};

// result is the final value after bit field, factor and map, while raw is the whole number as read
// from the bytes, before any of them. Both are listed because a row can change one and not the
// other: bits 4 to 7 of 0x00F0 give 15, but raw stays 240.
void TstValueCodec::decodeNumber_data()
{
    QTest::addColumn<uint>("pvType");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sBit");
    QTest::addColumn<int>("eBit");
    QTest::addColumn<float>("coff");
    QTest::addColumn<QString>("map");
    QTest::addColumn<uint>("disp");
    QTest::addColumn<double>("result");
    QTest::addColumn<double>("raw");

    // A named empty QString keeps the streamed type equal to the map column's type.
    const QString noMap;
    // 0x1234 is 4660, and 4660 * 0.1 gives 466.
    QTest::newRow("code 3 scaled") << 3u << QByteArray::fromHex("1234") << 0 << 15 << 0.1f << noMap << 0u << 466.0 << 4660.0;
    QTest::newRow("code 1 negative") << 1u << QByteArray::fromHex("FFFE") << 0 << 15 << 1.0f << noMap << 0u << -2.0 << -2.0;
    // A field narrower than the register is unsigned even for a signed code: bits 8 to 15 of
    // 0xFFFE are 0xFF, so 255 and not -1. The sign survives only when the field covers the full
    // width, as in the row above.
    QTest::newRow("code 1 high byte field unsigned") << 1u << QByteArray::fromHex("FFFE") << 8 << 15 << 1.0f << noMap << 0u << 255.0 << -2.0;
    // Bit 15 taken alone reads as 1, although the whole register is -32768.
    QTest::newRow("code 1 sign bit alone") << 1u << QByteArray::fromHex("8000") << 15 << 15 << 1.0f << noMap << 0u << 1.0 << -32768.0;
    QTest::newRow("code 2 low byte first") << 2u << QByteArray::fromHex("3412") << 0 << 15 << 1.0f << noMap << 0u << 4660.0 << 4660.0;
    QTest::newRow("code 2 negative") << 2u << QByteArray::fromHex("FEFF") << 0 << 15 << 1.0f << noMap << 0u << -2.0 << -2.0;
    QTest::newRow("code 4 low byte first unsigned") << 4u << QByteArray::fromHex("FEFF") << 0 << 15 << 1.0f << noMap << 0u << 65534.0 << 65534.0;
    QTest::newRow("code 3 bits 4..7") << 3u << QByteArray::fromHex("00F0") << 4 << 7 << 1.0f << noMap << 0u << 15.0 << 240.0;
    QTest::newRow("code 0 byte") << 0u << QByteArray::fromHex("FF") << 0 << 7 << 1.0f << noMap << 0u << 255.0 << 255.0;
    QTest::newRow("code 5 msb first") << 5u << QByteArray::fromHex("00000102") << 0 << 31 << 1.0f << noMap << 0u << 258.0 << 258.0;
    QTest::newRow("code 5 negative") << 5u << QByteArray::fromHex("FFFFFFFE") << 0 << 31 << 1.0f << noMap << 0u << -2.0 << -2.0;
    QTest::newRow("code 6 lsb first") << 6u << QByteArray::fromHex("02010000") << 0 << 31 << 1.0f << noMap << 0u << 258.0 << 258.0;
    // Negative values of every signed code, bytes from Python's struct.pack (">h", "<h", ">i", "<i").
    QTest::newRow("code 1 -12345") << 1u << QByteArray::fromHex("CFC7") << 0 << 15 << 1.0f << noMap << 0u << -12345.0 << -12345.0;
    QTest::newRow("code 1 minimum") << 1u << QByteArray::fromHex("8000") << 0 << 15 << 1.0f << noMap << 0u << -32768.0 << -32768.0;
    QTest::newRow("code 2 -12345") << 2u << QByteArray::fromHex("C7CF") << 0 << 15 << 1.0f << noMap << 0u << -12345.0 << -12345.0;
    QTest::newRow("code 2 minimum") << 2u << QByteArray::fromHex("0080") << 0 << 15 << 1.0f << noMap << 0u << -32768.0 << -32768.0;
    QTest::newRow("code 5 -123456789") << 5u << QByteArray::fromHex("F8A432EB") << 0 << 31 << 1.0f << noMap << 0u << -123456789.0 << -123456789.0;
    QTest::newRow("code 5 minimum") << 5u << QByteArray::fromHex("80000000") << 0 << 31 << 1.0f << noMap << 0u << -2147483648.0 << -2147483648.0;
    QTest::newRow("code 6 negative") << 6u << QByteArray::fromHex("FEFFFFFF") << 0 << 31 << 1.0f << noMap << 0u << -2.0 << -2.0;
    QTest::newRow("code 6 -123456789") << 6u << QByteArray::fromHex("EB32A4F8") << 0 << 31 << 1.0f << noMap << 0u << -123456789.0 << -123456789.0;
    QTest::newRow("code 6 minimum") << 6u << QByteArray::fromHex("00000080") << 0 << 31 << 1.0f << noMap << 0u << -2147483648.0 << -2147483648.0;
    QTest::newRow("code 7 unsigned") << 7u << QByteArray::fromHex("FFFFFFFE") << 0 << 31 << 1.0f << noMap << 0u << 4294967294.0 << 4294967294.0;
    QTest::newRow("code 8 unsigned lsb first") << 8u << QByteArray::fromHex("FEFFFFFF") << 0 << 31 << 1.0f << noMap << 0u << 4294967294.0 << 4294967294.0;
    // Low byte first, the bytes form 0x00020000, or 131072. Shifting right by 16 leaves 2.
    QTest::newRow("code 8 high word field") << 8u << QByteArray::fromHex("00000200") << 16 << 31 << 1.0f << noMap << 0u << 2.0 << 131072.0;
    // Each word has its high byte first, but the low word comes first: 0x0001 + 0x0002 * 65536 =
    // 131073.
    QTest::newRow("code 17 low word first") << 17u << QByteArray::fromHex("00010002") << 0 << 31 << 1.0f << noMap << 0u << 131073.0 << 131073.0;
    // Floats are scaled by the factor but not cut to a bit field. With start and end bit both 0,
    // the result is still 1.0 * 2 = 2.
    QTest::newRow("code 13 float msb first") << 13u << QByteArray::fromHex("3F800000") << 0 << 0 << 2.0f << noMap << 0u << 2.0 << 1.0;
    QTest::newRow("code 14 float lsb first") << 14u << QByteArray::fromHex("0000803F") << 0 << 0 << 1.0f << noMap << 0u << 1.0 << 1.0;
    QTest::newRow("code 15 float low word first") << 15u << QByteArray::fromHex("00003F80") << 0 << 0 << 1.0f << noMap << 0u << 1.0 << 1.0;
    // With the map applied, the key 1 would have given 13.
    QTest::newRow("float ignores the map") << 13u << QByteArray::fromHex("3F800000") << 0 << 0 << 1.0f << "1:13" << 0u << 1.0 << 1.0;
    QTest::newRow("map hit") << 3u << QByteArray::fromHex("0001") << 0 << 15 << 1.0f << "0:12;1:13" << 0u << 13.0 << 1.0;
    // A value without a matching key becomes 0 rather than passing through unchanged.
    QTest::newRow("map miss gives 0") << 3u << QByteArray::fromHex("0002") << 0 << 15 << 1.0f << "0:12;1:13" << 0u << 0.0 << 2.0;
    // The item !0:20 matches every value except 0, so 5 gives 20. In the next row the value is 0,
    // the item is passed over and 0:21 applies.
    QTest::newRow("negated item first") << 3u << QByteArray::fromHex("0005") << 0 << 15 << 1.0f << "!0:20;0:21" << 0u << 20.0 << 5.0;
    QTest::newRow("negated item skipped") << 3u << QByteArray::fromHex("0000") << 0 << 15 << 1.0f << "!0:20;0:21" << 0u << 21.0 << 0.0;
    // The map is searched after scaling: raw 2 * 0.5 = 1, which finds 1:13. Searching with the raw
    // 2 would miss and give 0.
    QTest::newRow("map keys in engineering units") << 3u << QByteArray::fromHex("0002") << 0 << 15 << 0.5f << "0:12;1:13" << 0u << 13.0 << 2.0;
    QTest::newRow("disp 7 ignores the map") << 3u << QByteArray::fromHex("0001") << 0 << 15 << 1.0f << "0:12;1:13" << 7u << 1.0 << 1.0;
    QTest::newRow("longer data uses the first bytes") << 3u << QByteArray::fromHex("0102FFFF") << 0 << 15 << 1.0f << noMap << 0u << 258.0 << 258.0;
}

void TstValueCodec::decodeNumber()
{
    QFETCH(uint, pvType);
    QFETCH(QByteArray, bytes);
    QFETCH(int, sBit);
    QFETCH(int, eBit);
    QFETCH(float, coff);
    QFETCH(QString, map);
    QFETCH(uint, disp);
    QFETCH(double, result);
    QFETCH(double, raw);

    // No row expects -1, so an output that was not written makes the comparison fail.
    double value = -1;
    double rawValue = -1;
    QVERIFY(ProCfgLoad::bytesToVal(para(pvType, quint16(sBit), quint16(eBit), coff, map, disp), bytes,
                                   &value, &rawValue));
    // The factor is single precision, so 4660 * 0.1f is slightly above 466 and a small tolerance
    // is needed. The raw value involves no factor and can be compared directly.
    QVERIFY2(qAbs(value - result) < 1e-4, qPrintable(QString::number(value, 'g', 12)));
    QCOMPARE(rawValue, raw);
}

// Rows that must be refused because of the code, the amount of data or the bit range. The unknown
// code comes with four bytes, so a shortage of data is not what turns it down.
void TstValueCodec::decodeRefused_data()
{
    QTest::addColumn<uint>("pvType");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sBit");
    QTest::addColumn<int>("eBit");

    QTest::newRow("text code") << 9u << QByteArray::fromHex("0041") << 0 << 15;
    QTest::newRow("code 16 has no decoding") << 16u << QByteArray::fromHex("0001") << 0 << 15;
    QTest::newRow("unknown code") << 99u << QByteArray::fromHex("00010203") << 0 << 15;
    QTest::newRow("too few bytes for 16 bits") << 3u << QByteArray::fromHex("01") << 0 << 15;
    QTest::newRow("too few bytes for 32 bits") << 7u << QByteArray::fromHex("010203") << 0 << 31;
    QTest::newRow("too few bytes for a float") << 15u << QByteArray::fromHex("3F80") << 0 << 0;
    // Start bit 8 with end bit 7 describes an empty field.
    QTest::newRow("end bit below start bit") << 3u << QByteArray::fromHex("FFFF") << 8 << 7;
    // One byte has bits 0 to 7, so end bit 8 is already out of range.
    QTest::newRow("end bit beyond the byte") << 0u << QByteArray::fromHex("FF") << 0 << 8;
}

void TstValueCodec::decodeRefused()
{
    QFETCH(uint, pvType);
    QFETCH(QByteArray, bytes);
    QFETCH(int, sBit);
    QFETCH(int, eBit);

    // Distinct presets show that a refused call writes neither output, and callers can keep their
    // previous values.
    double value = 42;
    double raw = 43;
    QVERIFY(!ProCfgLoad::bytesToVal(para(pvType, quint16(sBit), quint16(eBit), 1.0f), bytes, &value, &raw));
    QCOMPARE(value, 42.0);
    QCOMPARE(raw, 43.0);
}

void TstValueCodec::decodeText_data()
{
    QTest::addColumn<uint>("pvType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    // Each 16-bit word, high byte first, becomes one decimal part, and dots join them: 0x0001,
    // 0x0002, 0x0003 give 1.2.3.
    QTest::newRow("code 12 version") << 12u << 6 << QByteArray::fromHex("000100020003") << true << "1.2.3";
    // Zero bytes stay in the string, so the expected text needs the explicit length 4; without it
    // fromLatin1 would stop after AB.
    QTest::newRow("code 11 keeps zero bytes") << 11u << 4 << QByteArray::fromHex("41420000") << true
                                              << QString::fromLatin1("AB\0\0", 4);
    QTest::newRow("code 11 latin-1") << 11u << 1 << QByteArray::fromHex("E9") << true << QString(QChar(0xE9));
    // Two bytes form one UTF-16 unit: 0x0041 is A and 0x4E2D is 中. Code 10 expects the same units
    // with their bytes swapped.
    QTest::newRow("code 9 high byte first") << 9u << 4 << QByteArray::fromHex("00414E2D") << true
                                            << QString::fromUtf8("A中");
    QTest::newRow("code 10 low byte first") << 10u << 4 << QByteArray::fromHex("41002D4E") << true
                                            << QString::fromUtf8("A中");
    // The configuration asks for 4 bytes and gets 2, so nothing is decoded, not even the part that
    // is there.
    QTest::newRow("short data") << 11u << 4 << QByteArray::fromHex("4142") << false << "unchanged";
    QTest::newRow("numeric code") << 3u << 2 << QByteArray::fromHex("4142") << false << "unchanged";
}

void TstValueCodec::decodeText()
{
    QFETCH(uint, pvType);
    QFETCH(int, size);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    QString result = QStringLiteral("unchanged");
    // The QString pointer selects the text overload of bytesToVal, which refuses numeric codes
    // just as the numeric overload refuses code 9.
    QCOMPARE(ProCfgLoad::bytesToVal(para(pvType, 0, 15, 1.0f, QString(), 0, quint16(size)), bytes, &result), ok);
    QCOMPARE(result, text);
}

// Encoding divides by the factor, rounds for integer codes and then lays out the bytes. Integers
// too wide for the code keep their low bits and still succeed; failure is reserved for codes
// without an encoding, a zero factor and values that cannot be represented at all.
void TstValueCodec::encode_data()
{
    QTest::addColumn<uint>("pvType");
    QTest::addColumn<float>("coff");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 23 / 0.1f lands just below 230, so truncating would give 0xE5. Rounding gives 230, or 0xE6.
    QTest::newRow("code 3 scaled") << 3u << 0.1f << 23.0 << true << QByteArray::fromHex("00E6");
    QTest::newRow("code 4 minus one") << 4u << 1.0f << -1.0 << true << QByteArray::fromHex("FFFF");
    QTest::newRow("code 1 negative") << 1u << 1.0f << -2.0 << true << QByteArray::fromHex("FFFE");
    QTest::newRow("code 2 negative") << 2u << 1.0f << -2.0 << true << QByteArray::fromHex("FEFF");
    QTest::newRow("code 2 low byte first") << 2u << 1.0f << 4660.0 << true << QByteArray::fromHex("3412");
    QTest::newRow("code 0 one byte") << 0u << 1.0f << 255.0 << true << QByteArray::fromHex("FF");
    // 258 is 0x0102, and one byte keeps 0x02.
    QTest::newRow("code 0 low 8 bits") << 0u << 1.0f << 258.0 << true << QByteArray::fromHex("02");
    QTest::newRow("half rounds up") << 3u << 1.0f << 2.5 << true << QByteArray::fromHex("0003");
    // Halves go towards positive infinity: -2.5 becomes -2, or 0xFFFE, not -3.
    QTest::newRow("negative half rounds up") << 1u << 1.0f << -2.5 << true << QByteArray::fromHex("FFFE");
    // 70000 is 0x11170, of which the low 16 bits 0x1170 remain.
    QTest::newRow("code 3 low 16 bits") << 3u << 1.0f << 70000.0 << true << QByteArray::fromHex("1170");
    QTest::newRow("code 5 msb first") << 5u << 1.0f << 258.0 << true << QByteArray::fromHex("00000102");
    QTest::newRow("code 5 negative") << 5u << 1.0f << -2.0 << true << QByteArray::fromHex("FFFFFFFE");
    QTest::newRow("code 6 lsb first") << 6u << 1.0f << 258.0 << true << QByteArray::fromHex("02010000");
    QTest::newRow("code 6 negative") << 6u << 1.0f << -123456789.0 << true << QByteArray::fromHex("EB32A4F8");
    QTest::newRow("code 5 minimum") << 5u << 1.0f << -2147483648.0 << true << QByteArray::fromHex("80000000");
    QTest::newRow("code 7 full range") << 7u << 1.0f << 4294967295.0 << true << QByteArray::fromHex("FFFFFFFF");
    QTest::newRow("code 8 lsb first") << 8u << 1.0f << 305419896.0 << true << QByteArray::fromHex("78563412");
    // The value is 2^40 + 5, so the low 32 bits hold just 5. The rounded number must therefore
    // pass through a 64-bit integer before it is cut.
    QTest::newRow("code 7 low 32 bits of 64") << 7u << 1.0f << 1099511627781.0 << true << QByteArray::fromHex("00000005");
    QTest::newRow("code 13 float") << 13u << 1.0f << -2.5 << true << QByteArray::fromHex("C0200000");
    QTest::newRow("code 14 float") << 14u << 1.0f << 1.0 << true << QByteArray::fromHex("0000803F");
    // 12.5 / 0.5 = 25, whose float pattern is 0x41C80000. With the low word first that is 0000
    // followed by 41C8.
    QTest::newRow("code 15 float scaled") << 15u << 0.5f << 12.5 << true << QByteArray::fromHex("000041C8");
    // Code 17 is in this list although it can be decoded, so a value read with it cannot be
    // written back through valToBytes.
    for (uint code : {9u, 10u, 11u, 12u, 16u, 17u, 99u})
        QTest::newRow(qPrintable(QStringLiteral("code %1 has no encoding").arg(code))) << code << 1.0f << 1.0 << false << QByteArray("XY");
    QTest::newRow("coff 0") << 3u << 0.0f << 1.0 << false << QByteArray("XY");
    QTest::newRow("not a number") << 3u << 1.0f << nan << false << QByteArray("XY");
    QTest::newRow("infinite") << 5u << 1.0f << inf << false << QByteArray("XY");
    // 1e30 exceeds the 64-bit integer range, so it is refused instead of being cut to its low bits
    // as 70000 is.
    QTest::newRow("beyond 64 bits") << 3u << 1.0f << 1e30 << false << QByteArray("XY");
    // 1e30 / 1e-30 is about 1e60, far above the largest float of roughly 3.4e38.
    QTest::newRow("beyond single precision") << 13u << 1e-30f << 1e30 << false << QByteArray("XY");
}

void TstValueCodec::encode()
{
    QFETCH(uint, pvType);
    QFETCH(float, coff);
    QFETCH(double, value);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);

    // Refused rows expect XY to survive. Successful rows list only the encoded bytes, so the
    // function must replace the old content rather than append to it.
    QByteArray out("XY");
    // The bit range stays at 0 to 15 for every code, yet code 7 writes all 32 bits: encoding does
    // not narrow the value to the field.
    QCOMPARE(ProCfgLoad::valToBytes(para(pvType, 0, 15, coff), value, &out), ok);
    // Comparing hex text makes a failure message show the bytes in readable form.
    QCOMPARE(out.toHex(), bytes.toHex());
}

// A map is a list of key:value items separated by semicolons, searched from left to right until
// one matches.
void TstValueCodec::mapRead_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("result");

    QTest::newRow("plain hit") << "0:12;1:13" << 1.0 << 13.0;
    QTest::newRow("no match") << "0:12;1:13" << 2.0 << 0.0;
    QTest::newRow("negated first") << "!0:20;0:21" << 5.0 << 20.0;
    QTest::newRow("negated skipped") << "!0:20;0:21" << 0.0 << 21.0;
    QTest::newRow("white space ignored") << " 0 : 12 ;\t1:13 " << 1.0 << 13.0;
    QTest::newRow("real key") << "1.5:4" << 1.5 << 4.0;
    // A key that is not a number counts as 0, so looking up 0 hits this item.
    QTest::newRow("invalid key reads 0") << "a:5" << 0.0 << 5.0;
    // The first item matches and its unreadable value counts as 0. The search ends there, so 1:7
    // is not reached.
    QTest::newRow("invalid value reads 0") << "1:x;1:7" << 1.0 << 0.0;
    // An item must have exactly two parts here; this one is passed over and the search goes on to
    // 1:7.
    QTest::newRow("three parts skipped") << "1:2:3;1:7" << 1.0 << 7.0;
    QTest::newRow("empty map") << "" << 1.0 << 0.0;
}

void TstValueCodec::mapRead()
{
    QFETCH(QString, map);
    QFETCH(double, x);
    QFETCH(double, result);
    QCOMPARE(ProCfgLoad::mapReadVal(map, x), result);
}

// The lookup runs the other way, from an item's value back to its key. A miss returns the input
// itself, whereas mapReadVal returns 0.
void TstValueCodec::mapWrite_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("result");

    QTest::newRow("plain hit") << "0:12;1:13" << 13.0 << 1.0;
    QTest::newRow("no match keeps the value") << "0:12;1:13" << 14.0 << 14.0;
    QTest::newRow("negated matches other values") << "!0:20;0:21" << 21.0 << 0.0;
    // The negated item does not match its own value 20, and 0:21 does not either, so 20 comes
    // back. Reading and writing are thus not exact inverses: mapReadVal turns 5 into 20, but
    // writing 20 does not restore 5.
    QTest::newRow("negated skipped, no plain match") << "!0:20;0:21" << 20.0 << 20.0;
    QTest::newRow("empty map") << "" << 3.0 << 3.0;
}

void TstValueCodec::mapWrite()
{
    QFETCH(QString, map);
    QFETCH(double, y);
    QFETCH(double, result);
    QCOMPARE(ProCfgLoad::mapWriteVal(map, y), result);
}

// The codec needs no GUI, so the tests run under QCoreApplication. The moc include must stay after
// the class, whose definition the generated code uses.
QTEST_GUILESS_MAIN(TstValueCodec)
#include "tst_valuecodec.moc"
