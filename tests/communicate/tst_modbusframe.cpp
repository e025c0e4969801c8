/*
 * Checks how Modbus requests are built and how replies are judged, byte for byte and without a
 * port. Mode 0 is RTU, binary with a CRC; mode 1 is ASCII, hex digits between a colon and CR LF
 * with an LRC. Several requests in the reply tests are the frames that the build test expects,
 * which ties the two sides together. Replies are judged in stages: by size from the bytes alone,
 * as a whole answer to a request, as an exception, and finally as a valid reply whose data is
 * unpacked.
 */
#include <QtTest>

#include "ModbusFrame.h"
#include "rtuframes.h"

using Fixture::ascii;
using Fixture::rtu;
using Fixture::withCrc;

// RTU vectors carry CRCs computed by pymodbus (computeCRC), ASCII ones its LRC.
namespace {

// fromHex skips characters that are not hex digits, so a typing error in a vector shortens it
// silently.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Fills a request in one expression. In the rows below, value is the content of a single write and
// data that of a multiple write: one byte per coil, or two bytes per register with the high byte
// first.
ModbusFrameStruct frame(quint8 addr, int mode, int func, quint16 start, quint16 quantity,
                        quint16 value = 0, const QByteArray &data = QByteArray())
{
    ModbusFrameStruct f;
    f.addr = addr;
    f.mode = mode;
    f.func = func;
    f.start = start;
    f.quantity = quantity;
    f.value = value;
    f.data = data;
    return f;
}

} // namespace

// Lets the struct travel through a QTest column, which stores its values as QVariant. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(ModbusFrameStruct)

class TstModbusFrame : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void buildRefusesShortData();
    void check_data();
    void check();
    void checkFillsInfo();
    void exceptionReply_data();
    void exceptionReply();
    void checkRespectsCapacity();
    void wholeReply_data();
    void wholeReply();
    void frameSilence_data();
    void frameSilence();
    void checksums();
    void rtuReplyComplete_data();
    void rtuReplyComplete();
    void hexHelpers_data();
    void hexHelpers();
    void hexDigits_data();
    void hexDigits();
    void lrc_data();
    void lrc();
    void frameKit();
};

void TstModbusFrame::build_data()
{
    QTest::addColumn<ModbusFrameStruct>("input");
    QTest::addColumn<QByteArray>("expected");

    // Address 01, function 03, start 0000 and quantity 0001, then the CRC. The same request in
    // ASCII mode follows, with upper-case digits and LRC FB in place of the CRC.
    QTest::newRow("read holding RTU") << frame(1, 0, 3, 0, 1) << hex("010300000001840a");
    QTest::newRow("read holding ASCII") << frame(1, 1, 3, 0, 1) << QByteArray(":010300000001FB\r\n");
    QTest::newRow("read coils RTU") << frame(1, 0, 1, 0, 3) << hex("0101000000037c0b");
    QTest::newRow("coil on") << frame(1, 0, 5, 0x13, 0, 1) << hex("01050013ff007dff");
    // A coil is switched on by the value 1 alone, sent as FF00; any other value, such as 2 here,
    // is expected to go out as 0000.
    QTest::newRow("coil value 2 is off") << frame(1, 0, 5, 0x13, 0, 2) << hex("0105001300003c0f");
    QTest::newRow("write register") << frame(1, 0, 6, 1, 0, 10) << hex("01060001000a580d");
    QTest::newRow("0x68 framed like 6") << frame(1, 0, 0x68, 1, 0, 10) << hex("01680001000ab1c4");
    // Coils are packed lowest bit first: 1,0,1,1,0,0,1,1 gives 0xCD and the remaining 0,1 gives
    // 0x02, after a byte count of 2.
    QTest::newRow("multiple coils") << frame(1, 0, 15, 0x13, 10, 0, hex("01000101000001010001"))
                                    << hex("010f0013000a02cd0232ca");
    // The first coil byte is 2, which counts as off, so bit 0 is clear and 0xCD becomes 0xCC.
    QTest::newRow("coil byte other than 1 is off") << frame(1, 0, 15, 0x13, 10, 0, hex("02000101000001010001"))
                                                   << hex("010f0013000a02cc02335a");
    // Two registers take four bytes, so the byte count 04 stands between the quantity and the
    // data.
    QTest::newRow("multiple registers") << frame(1, 0, 16, 1, 2, 0, hex("1234abcd"))
                                        << hex("011000010002041234abcdc870");
    // The quantity 5 does not appear in the frame; the start address is followed directly by the
    // CRC.
    QTest::newRow("other function sends start only") << frame(1, 0, 7, 0, 5) << hex("01070000b019");
    QTest::newRow("register read ASCII quantity 2") << frame(1, 1, 3, 0, 2) << QByteArray(":010300000002FA\r\n");
}

void TstModbusFrame::build()
{
    QFETCH(ModbusFrameStruct, input);
    QFETCH(QByteArray, expected);
    // Starts with old content to show that the frame replaces it and is not appended.
    QByteArray out("old");
    QVERIFY(modbusBuildFrame(input, &out));
    QCOMPARE(out.toHex(), expected.toHex());
}

// Data shorter than the quantity asks for is refused: two registers need 4 bytes and get 2, ten
// coils need 10 bytes and get 2, one register under 0x69 needs 2 and gets none. The first case
// also shows that a refusal empties the output.
void TstModbusFrame::buildRefusesShortData()
{
    QByteArray out("old");
    QVERIFY(!modbusBuildFrame(frame(1, 0, 16, 1, 2, 0, hex("1234")), &out));
    QVERIFY(out.isEmpty());
    QVERIFY(!modbusBuildFrame(frame(1, 0, 15, 1, 10, 0, hex("0101")), &out));
    QVERIFY(!modbusBuildFrame(frame(1, 0, 0x69, 1, 1, 0, QByteArray()), &out));
}

void TstModbusFrame::check_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("data");

    // Asks for two registers, so a good reply has a byte count of 4.
    const QByteArray read2 = hex("010300000002c40b");
    QTest::newRow("register reply") << 0 << read2 << hex("010304000a01025a60") << true << hex("000a0102");
    QTest::newRow("swapped crc") << 0 << read2 << hex("010304000a0102605a") << false << QByteArray();
    QTest::newRow("exception reply") << 0 << read2 << hex("018302c0f1") << false << QByteArray();
    QTest::newRow("other slave") << 0 << read2 << hex("020304000a01026960") << false << QByteArray();
    QTest::newRow("three bytes") << 0 << read2 << hex("018302") << false << QByteArray();
    // The reply is sound in itself, but one register was asked for and it carries four bytes.
    QTest::newRow("byte count other than 2 x quantity") << 0 << hex("010300000001840a") << hex("010304000a01025a60")
                                                        << false << QByteArray();
    // withCrc supplies a matching checksum, so the refusal must come from the length: the count
    // says 4 and two bytes are there.
    QTest::newRow("reply shorter than its byte count") << 0 << read2 << withCrc(hex("010304000a01")) << false
                                                       << QByteArray();
    // 0x05 is binary 101. The bits are unpacked from the lowest up, one byte per coil, and stop at
    // the three coils that were asked for.
    QTest::newRow("coil reply unpacked") << 0 << hex("0101000000037c0b") << hex("01010105918b") << true
                                         << hex("010001");
    // Three coils fit in one byte, so a byte count of 2 is wrong.
    QTest::newRow("coil reply wrong byte count") << 0 << hex("0101000000037c0b") << withCrc(hex("0101020500"))
                                                 << false << QByteArray();
    // A write is confirmed by an echo of the request and carries no data, so the output ends up
    // empty.
    QTest::newRow("write register echo") << 0 << hex("01060001000a580d") << hex("01060001000a580d") << true
                                         << QByteArray();
    QTest::newRow("write register echo differs") << 0 << hex("01060001000a580d") << hex("01060001000b99cd")
                                                 << false << QByteArray();
    QTest::newRow("0x68 echo") << 0 << hex("01680001000ab1c4") << hex("01680001000ab1c4") << true << QByteArray();
    QTest::newRow("0x68 echo differs") << 0 << hex("01680001000ab1c4") << hex("01680001000b7004") << false
                                       << QByteArray();
    QTest::newRow("coil write echo differs") << 0 << hex("01050013ff007dff") << hex("0105001300003c0f") << false
                                             << QByteArray();
    // The reply to a multiple write repeats start and quantity without the registers, and both
    // must match the request.
    QTest::newRow("multiple registers reply") << 0 << hex("011000010002041234abcdc870") << hex("0110000100021008")
                                              << true << QByteArray();
    QTest::newRow("multiple registers other quantity") << 0 << hex("011000010002041234abcdc870")
                                                       << hex("011000010003d1c8") << false << QByteArray();
    QTest::newRow("multiple coils reply") << 0 << hex("010f0013000a02cd0232ca") << hex("010f0013000a2409") << true
                                          << QByteArray();
    // An exact echo with a correct CRC is not enough when the function is not supported.
    QTest::newRow("unknown function") << 0 << hex("01070000b019") << hex("01070000b019") << false << QByteArray();
    // The request is verified as well: its last CRC byte is 0c instead of 0b, so a good reply is
    // refused too.
    QTest::newRow("request with bad crc") << 0 << hex("010300000002c40c") << hex("010304000a01025a60") << false
                                          << QByteArray();
    QTest::newRow("ASCII register reply") << 1 << QByteArray(":010300000002FA\r\n")
                                          << QByteArray(":010304000A0102EB\r\n") << true << hex("000a0102");
    QTest::newRow("ASCII lower-case digits") << 1 << QByteArray(":010300000002FA\r\n")
                                             << QByteArray(":010304000a0102eb\r\n") << true << hex("000a0102");
    QTest::newRow("ASCII bad lrc") << 1 << QByteArray(":010300000002FA\r\n") << QByteArray(":010304000A0102EC\r\n")
                                   << false << QByteArray();
    // CR LF is part of an ASCII frame, so a reply that still lacks it does not count.
    QTest::newRow("ASCII without line end") << 1 << QByteArray(":010300000002FA\r\n")
                                            << QByteArray(":010304000A0102EB") << false << QByteArray();
    QTest::newRow("ASCII without colon") << 1 << QByteArray(":010300000002FA\r\n")
                                         << QByteArray("010304000A0102EB\r\n") << false << QByteArray();
    QTest::newRow("RTU reply checked as ASCII") << 1 << QByteArray(":010300000002FA\r\n")
                                                << hex("010304000a01025a60") << false << QByteArray();
}

void TstModbusFrame::check()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, response);
    QFETCH(bool, valid);
    QFETCH(QByteArray, data);

    // The old content shows that a refused reply leaves the output alone, unlike modbusBuildFrame,
    // which empties it. The null argument shows that the info struct is optional.
    QByteArray out("untouched");
    QCOMPARE(modbusCheckResponse(mode, request, response, &out, nullptr), valid);
    QCOMPARE(out.toHex(), valid ? data.toHex() : QByteArray("untouched").toHex());
}

// An exception reply repeats the slave address, sets bit 7 of the function (3 becomes 0x83) and
// adds exactly one code byte. Most refused rows carry a correct checksum, so they fail for the
// fault they are named after.
void TstModbusFrame::exceptionReply_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("exception");

    const QByteArray read2 = hex("010300000002c40b");
    QTest::newRow("illegal address") << 0 << read2 << hex("018302c0f1") << true;
    QTest::newRow("bad crc") << 0 << read2 << hex("018302c0f2") << false;
    // 0x84 would answer function 4, while the request used function 3.
    QTest::newRow("other function") << 0 << read2 << withCrc(hex("018402")) << false;
    QTest::newRow("function without bit 7") << 0 << read2 << withCrc(hex("010302")) << false;
    QTest::newRow("other slave") << 0 << read2 << withCrc(hex("028302")) << false;
    QTest::newRow("two codes") << 0 << read2 << withCrc(hex("01830201")) << false;
    QTest::newRow("ordinary reply") << 0 << read2 << hex("010304000a01025a60") << false;
    QTest::newRow("to a write") << 0 << hex("01060001000a580d") << withCrc(hex("018603")) << true;
    // The LRC covers 01, 83 and 02, which add up to 0x86; 0x100 - 0x86 = 0x7A.
    QTest::newRow("ASCII") << 1 << QByteArray(":010300000002FA\r\n") << QByteArray(":0183027A\r\n") << true;
    QTest::newRow("ASCII bad lrc") << 1 << QByteArray(":010300000002FA\r\n") << QByteArray(":0183027B\r\n") << false;
}

void TstModbusFrame::exceptionReply()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, response);
    QFETCH(bool, exception);
    QCOMPARE(modbusIsExceptionReply(mode, request, response), exception);
}

// A valid reply also fills the caller's info struct, here with function 16 and start address 1.
void TstModbusFrame::checkFillsInfo()
{
    ModbusFrameStruct info;
    QByteArray data;
    QVERIFY(modbusCheckResponse(0, hex("011000010002041234abcdc870"), hex("0110000100021008"), &data, &info));
    QCOMPARE(info.func, 16);
    QCOMPARE(info.start, quint16(1));
}

void TstModbusFrame::checkRespectsCapacity()
{
    // 2000 coils unpack to 2000 bytes, more than the 256-byte area.
    const QByteArray request = hex("0101000007d03fa6");
    // 2000 coils take 250 bytes, which is the count 0xFA. The filler 0x55 has bits 1,0,1,0 from
    // the lowest up, hence the unpacked start 1, 0, 1.
    const QByteArray reply = withCrc(hex("0101fa") + QByteArray(250, '\x55'));
    QByteArray data("untouched");
    QVERIFY(!modbusCheckResponse(0, request, reply, &data, nullptr));
    QCOMPARE(data, QByteArray("untouched"));
    // The last argument raises the limit to exactly what is needed. Without it the same reply is
    // refused as a whole, not cut short.
    QVERIFY(modbusCheckResponse(0, request, reply, &data, nullptr, 2000));
    QCOMPARE(data.size(), 2000);
    QCOMPARE(data.left(3), hex("010001"));

    data = "untouched";
    // The limit counts bytes, not registers: two registers need 4, so 3 is refused and 4 is
    // enough.
    QVERIFY(!modbusCheckResponse(0, hex("010300000002c40b"), hex("010304000a01025a60"), &data, nullptr, 3));
    QCOMPARE(data, QByteArray("untouched"));
    QVERIFY(modbusCheckResponse(0, hex("010300000002c40b"), hex("010304000a01025a60"), &data, nullptr, 4));
}

// modbusIsWholeReply asks whether the bytes are one complete answer to the request. Exceptions
// therefore count as whole here, though modbusCheckResponse refuses them, while a surplus byte
// makes a reply fail even under a correct CRC.
void TstModbusFrame::wholeReply_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("whole");

    const QByteArray read2 = hex("010300000002c40b");
    // Function 0x66 requests a history entry. The reply below has the count 0c, followed by 12
    // data bytes.
    const QByteArray history = rtu("0166 0003 0006");
    const QByteArray entry = rtu("0166 0c 0880 00 30 92 15 06 24 0005 0005");
    QTest::newRow("register reply") << 0 << read2 << hex("010304000a01025a60") << true;
    QTest::newRow("exception") << 0 << read2 << hex("018302c0f1") << true;
    QTest::newRow("exception with two codes") << 0 << read2 << withCrc(hex("01830201")) << false;
    QTest::newRow("trailing byte") << 0 << read2 << withCrc(hex("010304000a010200")) << false;
    // The frame agrees with its own count of 2, but two registers need 4 bytes.
    QTest::newRow("byte count too small") << 0 << read2 << withCrc(hex("010302000a")) << false;
    QTest::newRow("bad crc") << 0 << read2 << hex("010304000a01025a61") << false;
    QTest::newRow("other slave") << 0 << read2 << hex("020304000a01026960") << false;
    QTest::newRow("other function") << 0 << read2 << withCrc(hex("010404000a0102")) << false;
    QTest::newRow("history entry") << 0 << history << entry << true;
    // Cut to 9 bytes, the entry still announces 12 data bytes but holds 6; the fresh CRC leaves
    // the length as the reason for refusal.
    QTest::newRow("history entry cut") << 0 << history << withCrc(entry.left(9)) << false;
    // 0x66 with bit 7 set is 0xE6, so exceptions follow the usual rule for this function too.
    QTest::newRow("history exception") << 0 << history << rtu("01e6 04") << true;
    QTest::newRow("history to another slave") << 0 << rtu("0266 0003 0006") << entry << false;
    QTest::newRow("history garbage") << 0 << history << hex("5a17c3e80112") << false;
    QTest::newRow("coils") << 0 << hex("0101000000037c0b") << hex("01010105918b") << true;
    QTest::newRow("write echo") << 0 << hex("01060001000a580d") << hex("01060001000a580d") << true;
    QTest::newRow("write echo differs") << 0 << hex("01060001000a580d") << hex("01060001000b99cd") << false;
    QTest::newRow("multiple registers") << 0 << hex("011000010002041234abcdc870") << hex("0110000100021008") << true;
    QTest::newRow("multiple registers, a byte more") << 0 << hex("011000010002041234abcdc870")
                                                      << withCrc(hex("01100001000200")) << false;
    QTest::newRow("unknown function") << 0 << hex("01070000b019") << hex("01070000b019") << false;
    QTest::newRow("ASCII register reply") << 1 << QByteArray(":010300000002FA\r\n")
                                          << ascii("0103 04 000a 0102") << true;
    QTest::newRow("ASCII exception") << 1 << QByteArray(":010300000002FA\r\n") << QByteArray(":0183027A\r\n") << true;
    QByteArray digitMore = ascii("0103 04 000a 0102");
    // Goes in just before CR LF, so the frame still starts and ends correctly but has an odd
    // number of digits.
    digitMore.insert(digitMore.size() - 2, '0');
    QTest::newRow("ASCII digit more") << 1 << QByteArray(":010300000002FA\r\n") << digitMore << false;
    QTest::newRow("ASCII bad lrc") << 1 << QByteArray(":010300000002FA\r\n") << QByteArray(":010304000A0102EC\r\n")
                                   << false;
}

void TstModbusFrame::wholeReply()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, response);
    QFETCH(bool, whole);
    QCOMPARE(modbusIsWholeReply(mode, request, response), whole);
    // The framing must also be recognisable from the request bytes alone.
    QCOMPARE(modbusFramingOf(request), mode);
}

void TstModbusFrame::frameSilence_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("ms");

    // 3.5 characters of 11 bits, rounded up to whole ms.
    QTest::newRow("1200: 32.08 ms") << 1200 << 33;
    // 3.5 x 11 = 38.5 bits, and 38500 / 9600 = 4.01 ms, rounded up to 5.
    QTest::newRow("9600: 4.01 ms") << 9600 << 5;
    QTest::newRow("19200: 2.005 ms") << 19200 << 3;
    QTest::newRow("38400: 1.003 ms, 2 at least") << 38400 << 2;
    // The exact value is about 0.33 ms; the minimum of 2 ms applies.
    QTest::newRow("115200") << 115200 << 2;
    // A rate of 0 gives the minimum and must not lead to a division by zero.
    QTest::newRow("no baud rate") << 0 << 2;
}

void TstModbusFrame::frameSilence()
{
    QFETCH(int, baud);
    QFETCH(int, ms);
    QCOMPARE(modbusFrameSilenceMs(baud), ms);
}

// The size is worked out from the leading bytes without knowing the request: 0 means too few bytes
// to tell, -1 an unknown function, and other values the full length including the CRC. A reply is
// complete when it has exactly that length and its CRC is right.
void TstModbusFrame::rtuReplyComplete_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("complete");

    const QByteArray regs = rtu("0103 04 000a 0102");
    // Three leading bytes, four data bytes and two CRC bytes make 9.
    QTest::newRow("register read") << regs << 9 << true;
    QTest::newRow("one byte short") << regs.left(8) << 9 << false;
    // The expected size stays 9, so a tenth byte makes the reply incomplete instead of being
    // ignored.
    QTest::newRow("trailing byte") << regs + char(0) << 9 << false;
    QByteArray badCrc = regs;
    // Flips the lowest bit of the last CRC byte and leaves the length alone.
    badCrc[8] = char(badCrc.at(8) ^ 1);
    QTest::newRow("bad crc") << badCrc << 9 << false;
    QTest::newRow("bit read") << rtu("0102 02 ff03") << 7 << true;
    QTest::newRow("empty register read") << rtu("0104 00") << 5 << true;
    // Address, function, code and two CRC bytes: an exception has 5 bytes whichever function it
    // answers.
    QTest::newRow("exception") << rtu("0183 02") << 5 << true;
    QTest::newRow("exception short") << rtu("0183 02").left(4) << 5 << false;
    // Write replies have no byte count; their length is fixed at 8: address, function, two 16-bit
    // fields and the CRC.
    QTest::newRow("single coil echo") << rtu("0105 0010 ff00") << 8 << true;
    QTest::newRow("single register echo") << rtu("0106 0010 0003") << 8 << true;
    QTest::newRow("coils written") << rtu("010f 0010 000a") << 8 << true;
    QTest::newRow("registers written") << rtu("0110 0010 0002") << 8 << true;
    QTest::newRow("device register echo") << rtu("0168 0010 0003") << 8 << true;
    QTest::newRow("device registers written") << rtu("0169 0010 0002") << 8 << true;
    // 3 + 12 + 2 = 17; the third byte is a byte count, as in register reads.
    QTest::newRow("history record") << rtu("0166 0c 000102030405060708090a0b") << 17 << true;
    // The length of a read reply depends on its third byte, so two bytes cannot settle it.
    QTest::newRow("byte count not yet here") << hex("0103") << 0 << false;
    QTest::newRow("one byte") << hex("01") << 0 << false;
    QTest::newRow("unknown function") << rtu("0107 00") << -1 << false;
}

void TstModbusFrame::rtuReplyComplete()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(bool, complete);

    QCOMPARE(modbusRtuReplySize(bytes), size);
    QCOMPARE(modbusRtuReplyComplete(bytes), complete);
}

void TstModbusFrame::checksums()
{
    // With no bytes the CRC keeps its starting value.
    QCOMPARE(crc16Make(QByteArray()), quint16(0xFFFF));
    // The number reads in the order the bytes are sent, 84 then 0a, and the swapped value 0x0A84
    // must fail. Code that appends the CRC has to send the high byte first.
    QCOMPARE(crc16Make(hex("010300000001")), quint16(0x840A));
    QVERIFY(crc16Check(hex("010300000001"), 0x840A));
    QVERIFY(!crc16Check(hex("010300000001"), 0x0A84));
    QCOMPARE(lrcMake(QByteArray()), quint8(0));
    QCOMPARE(lrcMake(hex("010300000001")), quint8(0xFB));
    QVERIFY(lrcCheck(hex("010304000a0102"), 0xEB));
    QVERIFY(!lrcCheck(hex("010304000a0102"), 0xEC));
}

void TstModbusFrame::hexHelpers_data()
{
    QTest::addColumn<char>("high");
    QTest::addColumn<char>("low");
    QTest::addColumn<int>("byte");

    QTest::newRow("upper case") << 'F' << 'B' << 0xFB;
    QTest::newRow("lower case") << 'e' << 'b' << 0xEB;
    QTest::newRow("digits") << '0' << '9' << 0x09;
    // A character that is not a hex digit is no error but counts as 0, so callers must check the
    // text themselves if it matters.
    QTest::newRow("non-digit counts 0") << 'G' << '1' << 0x01;
}

void TstModbusFrame::hexHelpers()
{
    QFETCH(char, high);
    QFETCH(char, low);
    QFETCH(int, byte);
    QCOMPARE(int(hexPairToByte(high, low)), byte);
}

// Rows 9 and 10 lie on either side of the change from digits to letters. Higher bits are dropped:
// 0x1A leaves 10, which is A.
void TstModbusFrame::hexDigits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<char>("digit");

    QTest::newRow("0") << 0 << '0';
    QTest::newRow("9") << 9 << '9';
    QTest::newRow("10") << 10 << 'A';
    QTest::newRow("15") << 15 << 'F';
    QTest::newRow("only the low four bits count") << 0x1A << 'A';
    QTest::newRow("0xF0 gives 0") << 0xF0 << '0';
}

void TstModbusFrame::hexDigits()
{
    QFETCH(int, value);
    QFETCH(char, digit);
    QCOMPARE(hexDigit(value), digit);
}

// Expected values: the two's complement of the byte sum, as the Modbus serial line guide defines it.
void TstModbusFrame::lrc_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lrc");

    QTest::newRow("no bytes") << QByteArray() << 0x00;
    QTest::newRow("read holding register") << hex("010300000001") << 0xFB;
    QTest::newRow("read 10 registers of slave 17") << hex("11030000000a") << 0xE2;
    // The bytes add up to 0x213; the carry is dropped, leaving 0x13, and 0x100 - 0x13 = 0xED.
    QTest::newRow("sum past 255") << hex("f0a1037f") << 0xED;
    // 0x80 is its own two's complement, a value where signed and unsigned arithmetic could easily
    // differ.
    QTest::newRow("0x80 alone") << hex("80") << 0x80;
    QTest::newRow("0xFF alone") << hex("ff") << 0x01;
}

// Both ways of computing the sum must give the same byte, and the check must reject a value that
// is off by one.
void TstModbusFrame::lrc()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lrc);
    QCOMPARE(int(lrcMake(bytes)), lrc);
    QCOMPARE(int(lrcMakeSigned(bytes)), lrc);
    QVERIFY(lrcCheck(bytes, quint8(lrc)));
    QVERIFY(!lrcCheck(bytes, quint8(lrc + 1)));
}

void TstModbusFrame::frameKit()
{
    // Bit reads are class 1 and register reads class 2; the write function 6 falls into class 0.
    QCOMPARE(modbusFuncClass(2), 1);
    QCOMPARE(modbusFuncClass(4), 2);
    QCOMPARE(modbusFuncClass(6), 0);
    QCOMPARE(hexTextToInt("1aF"), quint32(0x1AF));
    // The bad character counts as 0 but still takes up a digit place, so the result is 0x10 and
    // not 1.
    QCOMPARE(hexTextToInt("1x"), quint32(0x10));
    QCOMPARE(hexCharValue('c'), 12);
    QCOMPARE(hexCharValue('-'), 0);
    QCOMPARE(decDigit(7), '7');
    QCOMPARE(decDigit(10), '0');
    // With an odd length the last character has no partner and stays where it is.
    QCOMPARE(swapBytePairs("12345"), QByteArray("21435"));
    quint32 number = 0;
    // Swapping the pairs of 2143 gives 1234, which is then read as decimal. Unlike hexTextToInt,
    // this function reports a bad character by returning false.
    QVERIFY(swappedDecToInt("2143", &number));
    QCOMPARE(number, quint32(1234));
    QVERIFY(!swappedDecToInt("2x43", &number));

    const QString letters = randomLetters(12);
    QCOMPARE(letters.size(), 12);
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z]{12}$")).match(letters).hasMatch());

    // The arguments after the type are a factor, the first and last bit to take, and a list of
    // replacement pairs; here 5 x 2 = 10.
    QCOMPARE(decodeTypedValue({5}, "uint16", 2, 0, 15, QString()), quint16(10));
    // The first register is the high word, so bits 0 to 15 come from the second one.
    QCOMPARE(decodeTypedValue({0xFFFF, 0xFFFE}, "int32", 1, 0, 15, QString()), quint16(0xFFFE));
    // Here the second register is the high word; the next line reads the same registers as plain
    // uint32 and gets the first one instead.
    QCOMPARE(decodeTypedValue({1, 2}, "uint32_big", 1, 16, 31, QString()), quint16(2));
    QCOMPARE(decodeTypedValue({1, 2}, "uint32", 1, 16, 31, QString()), quint16(1));
    // 0x3FC00000 is 1.5 as a float, and the result is 2, so the fraction is not simply cut off.
    QCOMPARE(decodeTypedValue({0x3FC0, 0}, "float", 1, 0, 15, QString()), quint16(2));
    // The value 2 is found in the pair (2, 9) and becomes 9; the 3 in the next line has no pair
    // and stays 3.
    QCOMPARE(decodeTypedValue({2}, "uint16", 1, 0, 15, "(1, 7); (2, 9)"), quint16(9));
    QCOMPARE(decodeTypedValue({3}, "uint16", 1, 0, 15, "(1, 7); (2, 9)"), quint16(3));
    // An unknown type gives 0, and so does uint32 with one register where it needs two; a caller
    // cannot tell either from a real 0.
    QCOMPARE(decodeTypedValue({3}, "double", 1, 0, 15, QString()), quint16(0));
    QCOMPARE(decodeTypedValue({3}, "uint32", 1, 0, 15, QString()), quint16(0));
}

// Creates an application object without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstModbusFrame)
#include "tst_modbusframe.moc"
