// Planning of Modbus read blocks and text-protocol requests, and text reply decoding: pure
// functions on configurations built in memory.
#include "ProCfgStruct.h"
#include "pollfixture.h"
#include "polltask.h"
#include "textprotocol.h"

#include <QtTest>

using namespace Fixture;

namespace {

// The parameter table's rows, one "func:addr:bytes[:period]" per parameter, "-" for one
// without a read function.
QList<ParaCfgStruct> modbusParams(const QString &tableRows)
{
    QList<ParaCfgStruct> params;
    for (const QString &item : tableRows.split(' ', Qt::SkipEmptyParts)) {
        ParaCfgStruct p;
        // A "-" row keeps a default ParaCfgStruct in the list, so later parameters keep their
        // indexes: in "- 3:0:2 -" the polled one is index 6, not 5.
        if (item != "-") {
            const QStringList f = item.split(':');
            p.rFunc = f.at(0);
            p.rAddr = quint16(f.at(1).toUInt());
            p.bytes = quint16(f.at(2).toUInt());
            // The fourth field is optional; without it the period is 1000, which is why most
            // expected blocks read p1000.
            p.rCycl = f.size() > 3 ? f.at(3).toUInt() : 1000;
        }
        params.append(p);
    }
    return params;
}

QString joined(const QList<int> &values)
{
    QStringList parts;
    for (const int v : values)
        parts << QString::number(v);
    return parts.join(',');
}

// Reads two bytes, high byte first, as Modbus sends them. The casts to quint8 matter: a plain char
// of 0x80 or more can be negative, and its sign bits would spill into the high byte. The caller
// makes sure that i + 1 lies inside the frame.
quint16 word(const QByteArray &frame, int i)
{
    return quint16((quint8(frame.at(i)) << 8) | quint8(frame.at(i + 1)));
}

// "func/start/quantity pPeriod: indexes @ offsets", read from the RTU frame itself.
QString renderBlock(const PollFrameStruct &block)
{
    const QByteArray &f = block.frame;
    // A read request in RTU framing has 8 bytes: slave, function, two for the start, two for the
    // quantity and two for the CRC. Checking this first keeps the fixed positions below in range
    // and turns a broken frame into readable test output.
    if (f.size() != 8 || !crcMatches(f))
        return QStringLiteral("bad frame ") + f.toHex();
    // The start comes from bytes 2 and 3, the quantity from bytes 4 and 5. Period, indexes and
    // offsets are not part of the frame and come from the block itself.
    return QStringLiteral("%1/%2/%3 p%4: %5 @ %6")
        .arg(quint8(f.at(1))).arg(word(f, 2)).arg(word(f, 4)).arg(block.period)
        .arg(joined(block.paraIdx), joined(block.offsets));
}

// The parameter table's rows, one "text:period" per parameter, "-" for one without a request.
QList<ParaCfgStruct> textParams(const QString &tableRows)
{
    // Works like modbusParams, but rFunc holds the request text, and the period is the second
    // field, again 1000 when left out.
    QList<ParaCfgStruct> params;
    for (const QString &item : tableRows.split(' ', Qt::SkipEmptyParts)) {
        ParaCfgStruct p;
        if (item != "-") {
            const QStringList f = item.split(':');
            p.rFunc = f.at(0);
            p.rCycl = f.size() > 1 ? f.at(1).toUInt() : 1000;
        }
        params.append(p);
    }
    return params;
}

// Writes control characters as their decimal code in angle brackets, so the end character shows in
// the expected text: "Q1\r" becomes "Q1<13>".
QString renderRequest(const StrFrameStruct &request)
{
    QString text;
    // Without the cast, bytes from 128 up could compare as negative and be shown as control
    // characters.
    for (const char c : request.frame)
        text += (quint8(c) < 32) ? QStringLiteral("<%1>").arg(quint8(c)) : QString(QChar::fromLatin1(c));
    return QStringLiteral("%1 p%2: %3").arg(text).arg(request.period).arg(joined(request.paraIdx));
}

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with its _data function, so a slot
// and its table have to be renamed together.
class TstPollPlanning : public QObject
{
    Q_OBJECT

private slots:
    void modbusBlocks_data();
    void modbusBlocks();
    void asciiBlockFrame();
    void textRequests_data();
    void textRequests();
    void textRequestsNeedThreeParameters();
    void textDecode_data();
    void textDecode();
};

// The limits are passed as text because the configuration holds them that way, which lets a row
// also supply text that is no number.
void TstPollPlanning::modbusBlocks_data()
{
    QTest::addColumn<QString>("maxRegs");
    QTest::addColumn<QString>("maxGap");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("blocks");

    // Parameter indexes start at 5, after the engine rows.
    QTest::newRow("gap of one register merges with maxGap 2")
        << "100" << "2" << "3:100:2 3:101:2 3:103:4" << QStringList{"3/100/5 p1000: 5,6,7 @ 0,2,6"};
    // The distance is counted so that neighbours are 1 apart: 100 to 101 joins, while 101 to 103
    // is 2, over the limit of 1, and starts a new block.
    QTest::newRow("maxGap 1 merges adjacent only")
        << "100" << "1" << "3:100:2 3:101:2 3:103:4"
        << QStringList{"3/100/2 p1000: 5,6 @ 0,2", "3/103/2 p1000: 7 @ 0"};
    // Neighbouring registers are already 1 apart, so a limit of 0 keeps them in separate requests.
    QTest::newRow("maxGap 0 merges nothing")
        << "100" << "0" << "3:100:2 3:101:2" << QStringList{"3/100/1 p1000: 5 @ 0", "3/101/1 p1000: 6 @ 0"};
    // Both read register 100, yet a block has a single period, so they cannot share one.
    QTest::newRow("differing periods")
        << "100" << "2" << "3:100:2:1000 3:100:2:2000"
        << QStringList{"3/100/1 p1000: 5 @ 0", "3/100/1 p2000: 6 @ 0"};
    // The distance between equal addresses is 0, which even maxGap 0 allows. The quantity stays 1
    // and the three offsets are equal.
    QTest::newRow("bit fields of one register")
        << "100" << "0" << "3:200:2 3:200:2 3:200:2" << QStringList{"3/200/1 p1000: 5,6,7 @ 0,0,0"};
    // For coils, the offsets count coils rather than bytes: address 12 in a block from 10 has
    // offset 2, where a register would have 4.
    QTest::newRow("coils, limits doubled")
        << "10" << "1" << "1:10:1 1:11:1 1:12:1" << QStringList{"1/10/3 p1000: 5,6,7 @ 0,1,2"};
    // The limit of 1 becomes 2 for coils, so 10 and 12 join. The quantity of 3 includes coil 11,
    // which no parameter asks for.
    QTest::newRow("coil gap of 2 joins with maxGap 1")
        << "10" << "1" << "1:10:1 1:12:1" << QStringList{"1/10/3 p1000: 5,6 @ 0,2"};
    QTest::newRow("coil count doubled: maxRegs 1 holds two coils")
        << "1" << "1" << "1:10:1 1:11:1 1:12:1"
        << QStringList{"1/10/2 p1000: 5,6 @ 0,1", "1/12/1 p1000: 7 @ 0"};
    // A block that already holds 2 registers takes no more, so five neighbours need three
    // requests.
    QTest::newRow("block limit splits 2, 2, 1")
        << "2" << "1" << "4:0:2 4:1:2 4:2:2 4:3:2 4:4:2"
        << QStringList{"4/0/2 p1000: 5,6 @ 0,2", "4/2/2 p1000: 7,8 @ 0,2", "4/4/1 p1000: 9 @ 0"};
    // The limit is compared with the count before the join: the block holds 1 register, less than
    // 2, so the three registers of the next parameter still go in and make 4.
    QTest::newRow("count checked before joining")
        << "2" << "1" << "3:0:2 3:1:6" << QStringList{"3/0/4 p1000: 5,6 @ 0,2"};
    // Indexes 6 and 8 both read register 5 and keep their order; their offset is (5 - 0) * 2 = 10
    // bytes. Function 4 never shares a block with function 3, though its address 0 is close.
    QTest::newRow("sorted by function, then address, index order kept")
        << "100" << "10" << "4:0:2 3:5:2 3:0:2 3:5:2"
        << QStringList{"3/0/6 p1000: 7,6,8 @ 0,10,10", "4/0/1 p1000: 5 @ 0"};
    QTest::newRow("parameters without read function are not polled")
        << "100" << "1" << "- 3:0:2 -" << QStringList{"3/0/1 p1000: 6 @ 0"};
    // With both limits at 0 nothing is joined, the same result as for maxGap 0.
    QTest::newRow("invalid limits read as 0")
        << "abc" << "" << "3:0:2 3:1:2" << QStringList{"3/0/1 p1000: 5 @ 0", "3/1/1 p1000: 6 @ 0"};
    // The byte count is rounded up to whole registers; halving 1 would otherwise ask for none.
    QTest::newRow("one-byte register read asks for one register")
        << "100" << "1" << "3:7:1" << QStringList{"3/7/1 p1000: 5 @ 0"};
    // 250 bytes are 125 registers, the most that one Modbus register read may ask for.
    QTest::newRow("125 registers fit one request")
        << "1000" << "1000" << "3:0:250" << QStringList{"3/0/125 p1000: 5 @ 0"};
    // 100 registers and 30 more would make 130. The cap of 125 holds although the configured limit
    // of 1000 would allow the join.
    QTest::newRow("join capped at 125 registers whatever the limit")
        << "1000" << "1000" << "3:0:200 3:100:60"
        << QStringList{"3/0/100 p1000: 5 @ 0", "3/100/30 p1000: 6 @ 0"};
    // For coils the size counts coils directly: 1500 + 600 = 2100 is over the 2000 that one coil
    // read may ask for.
    QTest::newRow("join capped at 2000 coils")
        << "5000" << "5000" << "2:0:1500 2:1500:600"
        << QStringList{"2/0/1500 p1000: 5 @ 0", "2/1500/600 p1000: 6 @ 0"};
    // 252 bytes are 126 registers and 2001 coils are one too many, so neither fits a request even
    // alone. The third parameter is still planned and keeps index 7.
    QTest::newRow("oversized parameters get no task")
        << "1000" << "1000" << "3:0:252 1:0:2001 3:200:2" << QStringList{"3/200/1 p1000: 7 @ 0"};
}

void TstPollPlanning::modbusBlocks()
{
    QFETCH(QString, maxRegs);
    QFETCH(QString, maxGap);
    QFETCH(QString, params);
    QFETCH(QStringList, blocks);
    const auto cfg = makeCfg("modbus", maxRegs, maxGap, modbusParams(params));
    QList<PollFrameStruct> out;
    modbusBuildPollTasks(1, 0, cfg.get(), &out);
    QStringList rendered;
    for (const PollFrameStruct &block : qAsConst(out))
        rendered << renderBlock(block);
    // Comparing the whole list also checks the number of blocks and their order.
    QCOMPARE(rendered, blocks);
}

void TstPollPlanning::asciiBlockFrame()
{
    const auto cfg = makeCfg("modbus", "100", "2", modbusParams("3:100:2 3:101:2 3:103:4"));
    QList<PollFrameStruct> out;
    // The second argument selects the framing: 0 gives RTU in modbusBlocks, 1 gives ASCII here.
    // renderBlock reads RTU bytes only, so the frame is compared directly: 0x64 is start 100, and
    // the quantity is 5.
    modbusBuildPollTasks(0x11, 1, cfg.get(), &out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).frame, ascii("11 03 0064 0005"));
}

void TstPollPlanning::textRequests_data()
{
    QTest::addColumn<QString>("endChar");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("one request per text, parameters in index order")
        << "13" << "Q1 Q2 Q1 Q1" << QStringList{"Q1<13> p1000: 5,7,8", "Q2<13> p1000: 6"};
    // Requests are ordered by their text, not by the first index that uses them, so A with index 6
    // comes before B with index 5.
    QTest::newRow("sorted by text") << "13" << "B A B" << QStringList{"A<13> p1000: 6", "B<13> p1000: 5,7"};
    QTest::newRow("period of the first, 1000 first")
        << "13" << "Q:1000 Q:3000" << QStringList{"Q<13> p1000: 5,6"};
    // The shorter period does not win: the lowest index decides, and the second parameter is
    // polled every 3000 as well.
    QTest::newRow("period of the first, 3000 first")
        << "13" << "Q:3000 Q:1000" << QStringList{"Q<13> p3000: 5,6"};
    QTest::newRow("line feed, unpolled parameters left out")
        << "10" << "- QPIGS -" << QStringList{"QPIGS<10> p1000: 6"};
    // 'B' is 66 and 'a' is 97, so a comparison that ignores case would give the opposite order.
    QTest::newRow("code units compared, upper case first") << "13" << "a B" << QStringList{"B<13> p1000: 6", "a<13> p1000: 5"};
}

void TstPollPlanning::textRequests()
{
    QFETCH(QString, endChar);
    QFETCH(QString, params);
    QFETCH(QStringList, requests);
    // For the text protocol, the place that holds maxGap for Modbus carries the decimal code of
    // the end character.
    const auto cfg = makeCfg("string", "0", endChar, textParams(params));
    QList<StrFrameStruct> out{StrFrameStruct()}; // replaced, not appended to
    StrProCheckPollTask(cfg.get(), &out);
    QStringList rendered;
    for (const StrFrameStruct &request : qAsConst(out))
        rendered << renderRequest(request);
    QCOMPARE(rendered, requests);
}

void TstPollPlanning::textRequestsNeedThreeParameters()
{
    auto cfg = makeCfg("string", "0", "13", {});
    // The request text is put on an engine row, so the empty result comes from the short table and
    // not from a lack of texts.
    cfg->params.at(1)->rFunc = "Q1";
    // takeLast only removes the pointer from the list, so each row has to be deleted here. Two of
    // the five engine rows remain, one fewer than planning needs.
    delete cfg->params.takeLast();
    delete cfg->params.takeLast();
    delete cfg->params.takeLast();
    QList<StrFrameStruct> out;
    StrProCheckPollTask(cfg.get(), &out);
    QVERIFY(out.isEmpty());
}

void TstPollPlanning::textDecode_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("vType");
    QTest::addColumn<int>("sBit");
    QTest::addColumn<int>("eBit");
    QTest::addColumn<QString>("map");
    QTest::addColumn<bool>("accepted"); // the line as a whole
    QTest::addColumn<bool>("stored");   // this field
    QTest::addColumn<QVariant>("value");

    // sBit and eBit are byte positions in this line, both inclusive, with the bracket at 0:
    // "230.5" is 1 to 5, the blank is 6, "50.0" is 7 to 10 and the end character is 11.
    const QByteArray line("(230.5 50.0\r");
    QTest::newRow("first field") << line << 0 << 1 << 5 << "" << true << true << QVariant(230.5);
    QTest::newRow("second field") << line << 0 << 7 << 10 << "" << true << true << QVariant(50.0);
    // Position 11 is the end character and not data. Such a field is left out, not shortened,
    // while the line still counts as accepted.
    QTest::newRow("field reaching the end character") << line << 0 << 7 << 11 << "" << true << false << QVariant();
    QTest::newRow("field beyond the line") << line << 0 << 20 << 30 << "" << true << false << QVariant();
    QTest::newRow("reversed range") << line << 0 << 5 << 1 << "" << true << false << QVariant();
    QTest::newRow("text field") << line << 1 << 1 << 5 << "" << true << true << QVariant("230.5");
    // The map turns the received 1 into 13; position 1 is the single digit after the bracket.
    QTest::newRow("mapped number") << QByteArray("(1 0\r") << 0 << 1 << 1 << "0:12;1:13" << true << true << QVariant(13.0);
    QTest::newRow("blanks around a number") << QByteArray("( 42 \r") << 0 << 1 << 4 << "" << true << true << QVariant(42.0);
    QTest::newRow("no number reads 0") << QByteArray("(ab\r") << 0 << 1 << 2 << "" << true << true << QVariant(0.0);
    QTest::newRow("not finite reads 0") << QByteArray("(nan\r") << 0 << 1 << 3 << "" << true << true << QVariant(0.0);
    // The explicit length of 7 is needed: built from the literal alone, the array would end at the
    // zero byte and lose the end character.
    QTest::newRow("text up to a zero byte") << QByteArray("(12\0x5\r", 7) << 1 << 1 << 5 << "" << true << true << QVariant("12");
    // Positions count bytes, not characters: the five bytes 1 to 5 hold three characters.
    QTest::newRow("UTF-8 text") << QByteArray("(\xc3\xa9t\xc3\xa9\r") << 1 << 1 << 5 << "" << true << true << QVariant(QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    QTest::newRow("no end character") << QByteArray("(230.5 50.0") << 0 << 1 << 5 << "" << false << false << QVariant();
    QTest::newRow("too short") << QByteArray("1\r") << 0 << 0 << 0 << "" << false << false << QVariant();
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << "" << false << false << QVariant();
}

void TstPollPlanning::textDecode()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, vType);
    QFETCH(int, sBit);
    QFETCH(int, eBit);
    QFETCH(QString, map);
    QFETCH(bool, accepted);
    QFETCH(bool, stored);
    QFETCH(QVariant, value);
    ParaCfgStruct field;
    field.rFunc = "Q1";
    field.vType = quint32(vType);
    field.sBit = quint16(sBit);
    field.eBit = quint16(eBit);
    field.map = map;
    field.coff = 10; // plays no part here
    const auto cfg = makeCfg("string", "0", "13", {field});
    // The dummy entry tells the outcomes apart: a refused line leaves it in the list, an accepted
    // one replaces the list, even with an empty one.
    QList<ReplyValueStruct> values{ReplyValueStruct()};
    QCOMPARE(strDecodeReply(*cfg, {5}, reply, &values), accepted);
    if (!accepted) {
        QCOMPARE(values.size(), 1); // untouched
        return;
    }
    QCOMPARE(values.size(), stored ? 1 : 0);
    if (!stored)
        return;
    QCOMPARE(values.at(0).paraIdx, 5);
    QCOMPARE(values.at(0).isText, vType == 1);
    if (vType == 1) {
        QCOMPARE(values.at(0).text, value.toString());
    } else {
        QCOMPARE(values.at(0).value, value.toDouble());
        // raw holds the same number as value, after the map: 13 in the mapped row, not the 1 that
        // was received.
        QCOMPARE(values.at(0).raw, value.toDouble());
    }
}

QTEST_APPLESS_MAIN(TstPollPlanning)
#include "tst_pollplanning.moc"
