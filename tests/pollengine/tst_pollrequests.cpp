// Poll tasks, write requests, the hex pass-through and reply decoding against a device image
// built from a small configuration.
#include "ProCfgStruct.h"
#include "devicerecords.h"
#include "mydatabase.h"
#include "pollfixture.h"
#include "polltask.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace Fixture;

namespace {

// These are positions in the image and have to follow the order of the devices in init(),
// beginning at 1.
enum DevIndex { DevWrites = 1, DevPoll, DevPollAscii, DevText, DevSpecial, DevSpecial12, DevOther };

// Parameter indexes: five engine rows, vId 1000 at 5, then the model's own.
constexpr int kFirst = 6;
// Follows the order of the rows in pollRows, so a row added or moved there changes these numbers
// too.
enum PollIndex { PollReg = 6, PollLong, PollText, PollCoilA, PollCoilB, PollWrite };

// Tests reach a write row at index kFirst + k, which holds only while the rows stand in the order
// of k without gaps.
ProtoRow write(int k, const QString &wFunc, int wAddr)
{
    return para(20000 + k).set("wFunc", wFunc).set("wAddr", wAddr);
}

QList<ProtoRow> writeRows()
{
    QList<ProtoRow> rows = engineRows("modbus");
    // Rows 1 and 2 are two bit fields of register 20. Rows with rFunc get a read-back after the
    // write, except row 13, whose 252 bytes are more than one read can fetch. Row 10 is written
    // out with para because it is a text value, but it still takes the place of k = 10.
    rows << para(1000, 0, "1")
         << write(0, "6", 10).set("coff", 0.1).set("rFunc", "3").set("rAddr", 10)
         << write(1, "6", 20).set("sBit", 4).set("eBit", 7)
         << write(2, "6", 20).set("sBit", 8).set("eBit", 11)
         << write(3, "16", 30).set("pvType", 7).set("bytes", 4).set("coff", 0.01)
         << write(4, "5", 40)
         << write(5, "6", 50).set("map", "0:12;1:13")
         << write(6, "3", 60)
         << write(7, "", 70)
         << write(8, "16", 80).set("bytes", 248)
         << write(9, "16", 0).set("bytes", 246)
         << para(20010, 1, "").set("wFunc", "16").set("wAddr", 100).set("pvType", 11)
         << write(11, "15", 60).set("pvType", 0).set("bytes", 1)
         << write(12, "16", 120).set("coff", 0)
         << write(13, "6", 70).set("rFunc", "3").set("rAddr", 70).set("bytes", 252)
         << write(14, "104", 80).set("rFunc", "1").set("rAddr", 5).set("bytes", 1)
         << write(15, "6", 90)
         << write(16, "105", 200).set("bytes", 4).set("pvType", 5);
    return rows;
}

QList<ProtoRow> pollRows()
{
    QList<ProtoRow> rows = engineRows("modbus", "60", "10");
    // Registers 0, 1 to 2 and 3 to 4 lie without a gap and form one request of 5. Coils 0 and 3
    // are close enough for one request of 4. The write row has no read function and is not polled.
    rows << para(1000, 0, "1")
         << para(10000).set("rFunc", "3").set("rAddr", 0)
         << para(10001).set("rFunc", "3").set("rAddr", 1).set("bytes", 4).set("pvType", 7).set("eBit", 31)
         << para(10002, 1, "").set("rFunc", "3").set("rAddr", 3).set("bytes", 4).set("pvType", 11)
         << para(10003).set("rFunc", "1").set("rAddr", 0).set("bytes", 1).set("pvType", 0).set("eBit", 7)
         << para(10004).set("rFunc", "1").set("rAddr", 3).set("bytes", 1).set("pvType", 0).set("eBit", 7)
         << write(0, "6", 5);
    return rows;
}

QList<ProtoRow> textRows()
{
    QList<ProtoRow> rows = engineRows("string", "0", "13");
    // The first two rows share the text Q1 but differ in period; the request takes 1000 from the
    // first, as pollTasks expects.
    rows << para(1000, 0, "1")
         << para(10000).set("rFunc", "Q1").set("sBit", 1).set("eBit", 5).set("vPrec", 10)
         << para(10001).set("rFunc", "Q1").set("sBit", 7).set("eBit", 10).set("rCycl", 3000).set("vPrec", 10)
         << para(10002, 1, "").set("rFunc", "Q2").set("sBit", 1).set("eBit", 3)
         << write(0, "6", 5);
    return rows;
}

QList<ProtoRow> plainRows(const QString &protocol)
{
    QList<ProtoRow> rows = engineRows(protocol);
    // The read and write functions are the ones that work for Modbus, so only the protocol name
    // can be the reason that no request is built.
    rows << para(1000, 0, "1") << para(10000).set("rFunc", "3") << write(0, "6", 5);
    return rows;
}

// The byte count 0x0a covers 10 bytes: 000a is PollReg = 10, 0001 0002 is PollLong = 65538 with
// the high word first, and 41424344 is the text "ABCD".
const QByteArray kValid = rtu("01 03 0a 000a 0001 0002 41424344");
// Kept as hex text without check bytes, so each test row can frame it its own way. Its values all
// differ from those in kValid, so one that slips through shows in the comparison.
const QByteArray kHostile("01 03 0a 00ff 00ff 00ff 5a5a5a5a");

} // namespace

// The model database is written once for the run, and the image is loaded afresh before each test
// and each data row, so no pending flag, stored value or answer reaches the next one. The tests
// then go from the image to tasks with the build functions, and from a reply back to the image
// with parseRecvFrame.
class TstPollRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pollTasks();
    void unknownDevice();
    void writes_data();
    void writes();
    void writeAnswers_data();
    void writeAnswers();
    void unbuildableWriteIsRefused();
    void bitFieldWritesMerge();
    void queuedFrameStaysPending();
    void passThrough();
    void noWritesBesideModbus_data();
    void noWritesBesideModbus();
    void validReplies();
    void hostileReplies_data();
    void hostileReplies();
    void decodeStaysInsideTheData_data();
    void decodeStaysInsideTheData();
    void textReplies();
    void randomReplies();

private:
    QList<PollTaskStruct> pollTasksOf(int device);
    PollTaskStruct registerTask(int device = DevPoll);
    bool pending(int device, int index);
    // 1 when the value was stored since the last call for it, 2 when not.
    int freshness(int device, int index, double *value = nullptr);
    QString text(int device, int index);

    MyDataBase m_image;
};

void TstPollRequests::initTestCase()
{
    // Each entry gives the device type, the model number and its rows. Model 23 exists for types 2
    // and 12, so both can be tested with the same rows.
    QVERIFY(writeProtoDb({localModel(), {2, 20, writeRows()}, {2, 21, pollRows()}, {2, 22, textRows()},
                          {2, 23, plainRows("special")}, {12, 23, plainRows("special")},
                          {2, 24, plainRows("xyz")}}));
}

void TstPollRequests::init()
{
    // The order here defines DevIndex. Model 21 is loaded twice, the second time with 1 as fourth
    // argument, which selects ASCII framing.
    QVERIFY(loadDevices(m_image, {device(2, 20, 1, 0, 0), device(2, 21, 1, 0, 1), device(2, 21, 1, 1, 2),
                                  device(2, 22, 1, 0, 3), device(2, 23, 1, 0, 4), device(12, 23, 1, 0, 0),
                                  device(2, 24, 1, 0, 5)}));
}

QList<PollTaskStruct> TstPollRequests::pollTasksOf(int device)
{
    QList<PollTaskStruct> tasks;
    buildPollTasks(m_image, quint16(device), &tasks);
    return tasks;
}

PollTaskStruct TstPollRequests::registerTask(int device)
{
    const QList<PollTaskStruct> tasks = pollTasksOf(device);
    // Function 1 sorts before function 3, so the register request is the second task and the coil
    // request the first. value() falls back to the first task, or to a default one, where at()
    // would stop the test program.
    PollTaskStruct task = tasks.value(1, tasks.value(0));
    return task;
}

bool TstPollRequests::pending(int device, int index)
{
    return m_image.devData(device)->values.at(index)->flags & eValWritePending;
}

int TstPollRequests::freshness(int device, int index, double *value)
{
    // Reading uses up the fresh mark, so a second call without a new value in between gives 2.
    // Tests rely on this to clear the mark before they feed a reply.
    return m_image.getVal(quint16(device), quint16(index), value, 3);
}

QString TstPollRequests::text(int device, int index)
{
    QString out;
    // This read uses up the fresh mark of the text as well, so a later getStrVal gives 2 until a
    // new text is stored.
    m_image.getStrVal(quint16(device), quint16(index), &out, 3);
    return out;
}

void TstPollRequests::pollTasks()
{
    struct Expected {
        QByteArray frame;
        QList<int> paraIdx;
        QList<int> offsets;
        quint8 endChar;
        quint32 period;
    };
    // The frame end differs by protocol: 0 for RTU, which has no end character, 10 for the line
    // feed of ASCII framing and 13 from the text model. Text tasks have no offsets, since sBit and
    // eBit place their fields.
    const QList<QPair<int, QList<Expected>>> cases{
        {DevPoll,
         {{rtu("01 01 0000 0004"), {PollCoilA, PollCoilB}, {0, 3}, 0, 1000},
          {rtu("01 03 0000 0005"), {PollReg, PollLong, PollText}, {0, 2, 6}, 0, 1000}}},
        {DevPollAscii,
         {{ascii("01 01 0000 0004"), {PollCoilA, PollCoilB}, {0, 3}, 10, 1000},
          {ascii("01 03 0000 0005"), {PollReg, PollLong, PollText}, {0, 2, 6}, 10, 1000}}},
        {DevText, {{"Q1\r", {6, 7}, {}, 13, 1000}, {"Q2\r", {8}, {}, 13, 1000}}},
        {DevSpecial, {}},
        {DevSpecial12, {}},
        {DevOther, {}}};
    for (const auto &c : cases) {
        const QList<PollTaskStruct> tasks = pollTasksOf(c.first);
        // The sizes are compared first, because the loop reads both lists with the same index.
        QCOMPARE(tasks.size(), c.second.size());
        for (int k = 0; k < tasks.size(); ++k) {
            const PollTaskStruct &t = tasks.at(k);
            const Expected &e = c.second.at(k);
            QCOMPARE(t.devIdx, quint16(c.first));
            QCOMPARE(t.kind, quint8(PollTaskStruct::eKindProtocol));
            QCOMPARE(t.frame, e.frame);
            QCOMPARE(t.paraIdx, e.paraIdx);
            QCOMPARE(t.offsets, e.offsets);
            QCOMPARE(t.endChar, e.endChar);
            QCOMPARE(t.period, e.period);
            // Poll tasks carry no retries, unlike writes with 3 and the pass-through with 1.
            QCOMPARE(t.retryMax, quint16(0));
            QCOMPARE(t.dueAt, qint64(0));
            QCOMPARE(t.force, quint8(0));
        }
    }
}

void TstPollRequests::unknownDevice()
{
    PollTaskStruct kept;
    kept.frame = "kept";
    // The task already in the list shows that an unknown device neither clears the list nor adds
    // to it.
    QList<PollTaskStruct> tasks{kept};
    buildPollTasks(m_image, 99, &tasks);
    buildNextRequest(m_image, 99, &tasks);
    PollTaskStruct task = registerTask();
    // Everything but the device index is valid, so the index alone has to stop the reply.
    task.devIdx = 99;
    parseRecvFrame(m_image, task, kValid);
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first().frame, kept.frame);
}

void TstPollRequests::writes_data()
{
    QTest::addColumn<int>("k");        // vId 20000 + k
    QTest::addColumn<double>("raw");   // as the device delivered it; NaN: none
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<bool>("stillPending");

    // NaN marks the rows without a device value, since 0 would be a possible raw value.
    const double none = std::nan("");
    using Frames = QList<QByteArray>;
    // 5.0 / 0.1 = 50 = 0x32 goes to register 10. The row also has a read function, so a read of
    // the same register follows.
    QTest::newRow("scaled, with read-back") << 0 << none << 5.0
        << Frames{rtu("01 06 000a 0032"), rtu("01 03 000a 0001")} << false;
    // Bits 4 to 7 of 0x1203 are 0 and become 3, giving 0x1233. The other bits come from the raw
    // value the device delivered, because function 6 writes the whole register.
    QTest::newRow("bit field merged into the raw value") << 1 << double(0x1203) << 3.0
        << Frames{rtu("01 06 0014 1233")} << false;
    // 655.36 / 0.01 = 65536 = 0x00010000, sent as two registers with the high word first and a
    // byte count of 4.
    QTest::newRow("multiple write encoded and scaled") << 3 << none << 655.36
        << Frames{rtu("01 10 001e 0002 04 00010000")} << false;
    QTest::newRow("coil on") << 4 << none << 1.0 << Frames{rtu("01 05 0028 ff00")} << false;
    QTest::newRow("coil off") << 4 << none << 0.0 << Frames{rtu("01 05 0028 0000")} << false;
    // The map is applied backwards: 13 is looked up and its device number 1 is sent.
    QTest::newRow("value map, no scaling") << 5 << none << 13.0 << Frames{rtu("01 06 0032 0001")} << false;
    // Function 3 cannot write, so the request is not taken up at all and its flag stays. The rows
    // for 124 registers and for a scale of 0 differ: there the flag is cleared although nothing is
    // sent.
    QTest::newRow("read function as write function stays pending") << 6 << none << 1.0 << Frames{} << true;
    QTest::newRow("no write function stays pending") << 7 << none << 1.0 << Frames{} << true;
    // 248 bytes are 124 registers, one more than function 16 may write in a request.
    QTest::newRow("124 registers not built") << 8 << none << 1.0 << Frames{} << false;
    // 246 bytes are 123 registers, 0x7b, with the byte count 0xf6. The value fills the first
    // register, and the 244 bytes after it are zero, two hex digits each.
    QTest::newRow("123 registers, the rest zero") << 9 << none << 7.0
        << Frames{rtu("01 10 0000 007b f6 0007" + QByteArray(244 * 2, '0'))} << false;
    QTest::newRow("text value not sent") << 10 << none << 1.0 << Frames{} << false;
    QTest::newRow("single coil by function 15") << 11 << none << 1.0 << Frames{rtu("01 0f 003c 0001 01 01")} << false;
    // The scale is 0, so dividing by it gives no number that fits the registers.
    QTest::newRow("value that cannot be encoded") << 12 << none << 1.0 << Frames{} << false;
    // 252 bytes would need a read of 126 registers. The write still goes out, only without the
    // read after it.
    QTest::newRow("read-back larger than a request left out") << 13 << none << 7.0
        << Frames{rtu("01 06 0046 0007")} << false;
    // Function 104 is 0x68 and is framed like function 6, with one value and no byte count. The
    // read-back uses the row's own function 1 and address 5.
    QTest::newRow("function 0x68, coil read-back") << 14 << none << 2.0
        << Frames{rtu("01 68 0050 0002"), rtu("01 01 0005 0001")} << false;
    QTest::newRow("negative value in 16 bits") << 15 << none << -1.0 << Frames{rtu("01 06 005a ffff")} << false;
    // Function 105 is 0x69 and is framed like function 16. The value -2 is sent in 32-bit two's
    // complement, fffffffe.
    QTest::newRow("function 0x69, two registers") << 16 << none << -2.0
        << Frames{rtu("01 69 00c8 0002 04 fffffffe")} << false;
}

void TstPollRequests::writes()
{
    QFETCH(int, k);
    QFETCH(double, raw);
    QFETCH(double, value);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(bool, stillPending);
    const int index = kFirst + k;
    if (!std::isnan(raw))
        QVERIFY(m_image.setVal(DevWrites, quint16(index), 0, raw, MyDataBase::eSrcDevice));
    // A text parameter has to be set through setStrVal; the row for it then checks that no frame
    // comes out.
    if (m_image.devCfg(DevWrites)->params.at(index)->vType == 1)
        QVERIFY(m_image.setStrVal(DevWrites, quint16(index), QString::number(value), MyDataBase::eSrcRequest));
    else
        QVERIFY(m_image.setVal(DevWrites, quint16(index), value, 0, MyDataBase::eSrcRequest));
    QVERIFY(pending(DevWrites, index));

    QList<PollTaskStruct> active;
    buildNextRequest(m_image, DevWrites, &active);
    QList<QByteArray> sent;
    for (const PollTaskStruct &t : qAsConst(active)) {
        sent << t.frame;
        QCOMPARE(t.retryMax, quint16(3));
        QCOMPARE(t.kind, quint8(PollTaskStruct::eKindProtocol));
        QCOMPARE(t.devIdx, quint16(DevWrites));
    }
    QCOMPARE(sent, frames);
    // The read-back names the parameter so that its reply can be stored. The write names none
    // there and points to its parameter through writeIdx instead.
    if (active.size() == 2)
        QCOMPARE(active.at(1).paraIdx, QList<int>{index});
    else if (active.size() == 1)
        QVERIFY(active.at(0).paraIdx.isEmpty());
    if (!active.isEmpty()) {
        QCOMPARE(active.at(0).writeIdx, index);
        // Without a read-back, value(1) returns a default task, so this also checks that writeIdx
        // starts at -1.
        QCOMPARE(active.value(1).writeIdx, -1);   // a read-back answers no write
    }
    QCOMPARE(pending(DevWrites, index), stillPending);
}

void TstPollRequests::writeAnswers_data()
{
    QTest::addColumn<int>("k");              // vId 20000 + k
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("reply");   // empty: the engine gives up on the write
    QTest::addColumn<int>("answer");
    // A device confirms function 6 by repeating the request.
    QTest::newRow("echo") << 0 << 5.0 << rtu("01 06 000a 0032") << int(WriteAnswer::Accepted);
    // An exception reply carries the function with its top bit set, 0x06 becoming 0x86, followed
    // by the exception code.
    QTest::newRow("exception 4") << 0 << 5.0 << rtu("01 86 04") << int(WriteAnswer::Refused);
    // Without the last CRC byte the frame proves nothing, so the write is neither accepted nor
    // refused.
    QTest::newRow("damaged echo: still waiting") << 0 << 5.0 << rtu("01 06 000a 0032").chopped(1)
                                                << int(WriteAnswer::Waiting);
    // The frame is intact but names register 11, while the write went to 10, so it does not settle
    // this write.
    QTest::newRow("another request's echo") << 0 << 5.0 << rtu("01 06 000b 0032") << int(WriteAnswer::Waiting);
    QTest::newRow("given up") << 0 << 5.0 << QByteArray() << int(WriteAnswer::Unanswered);
    QTest::newRow("coil echo") << 4 << 1.0 << rtu("01 05 0028 ff00") << int(WriteAnswer::Accepted);
    // Function 16 is 0x10, and with the top bit set it reads 0x90.
    QTest::newRow("function 16 exception") << 3 << 655.36 << rtu("01 90 02") << int(WriteAnswer::Refused);
}

void TstPollRequests::writeAnswers()
{
    QFETCH(int, k);
    QFETCH(double, value);
    QFETCH(QByteArray, reply);
    QFETCH(int, answer);
    const int index = kFirst + k;
    // Points into the image, so each later comparison sees the current state. It holds only until
    // the devices are loaded again.
    const ValStruct *slot = m_image.devData(DevWrites)->values.at(index);
    QVERIFY(m_image.setVal(DevWrites, quint16(index), value, 0, MyDataBase::eSrcRequest));
    QCOMPARE(int(slot->writeAnswer), int(WriteAnswer::Waiting));
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, DevWrites, &active);
    QVERIFY(!active.isEmpty());
    // Building the frame clears the pending flag, but the answer stays open until a reply comes or
    // the write is given up.
    QCOMPARE(int(slot->writeAnswer), int(WriteAnswer::Waiting));
    if (reply.isEmpty())
        writeGivenUp(m_image, active.at(0));
    else
        parseRecvFrame(m_image, active.at(0), reply);
    QCOMPARE(int(slot->writeAnswer), answer);
}

void TstPollRequests::unbuildableWriteIsRefused()
{
    const int index = kFirst + 12;   // a scale of 0: the value has no encoding
    QVERIFY(m_image.setVal(DevWrites, quint16(index), 1.0, 0, MyDataBase::eSrcRequest));
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, DevWrites, &active);
    QVERIFY(active.isEmpty());
    // No frame means no reply could ever settle the write, so building it has to set the answer
    // itself; otherwise it would stay at Waiting.
    QCOMPARE(int(m_image.devData(DevWrites)->values.at(index)->writeAnswer), int(WriteAnswer::Refused));
}

void TstPollRequests::bitFieldWritesMerge()
{
    const int low = kFirst + 1;  // bits 4..7 of register 20
    const int high = kFirst + 2; // bits 8..11 of register 20
    // Each field keeps its own raw value, so both are given the same register content, as one read
    // of register 20 would do.
    QVERIFY(m_image.setVal(DevWrites, low, 0, 0x1203, MyDataBase::eSrcDevice));
    QVERIFY(m_image.setVal(DevWrites, high, 0, 0x1203, MyDataBase::eSrcDevice));
    QVERIFY(m_image.setVal(DevWrites, low, 3, 0, MyDataBase::eSrcRequest));
    QVERIFY(m_image.setVal(DevWrites, high, 5, 0, MyDataBase::eSrcRequest));
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, DevWrites, &active);
    QCOMPARE(active.size(), 2);
    QCOMPARE(active.at(0).frame, rtu("01 06 0014 1233"));
    // The second frame builds on the first: 0x1233 with 5 in bits 8 to 11 is 0x1533. Starting from
    // 0x1203 would give 0x1503 and undo the first write.
    QCOMPARE(active.at(1).frame, rtu("01 06 0014 1533"));
    active.clear();

    // The next write to the register starts from what was written last.
    QVERIFY(m_image.setVal(DevWrites, low, 1, 0, MyDataBase::eSrcRequest));
    buildNextRequest(m_image, DevWrites, &active);
    QCOMPARE(active.size(), 1);
    // No device value was stored in between, so the start is the written 0x1533; with 1 in bits 4
    // to 7 it becomes 0x1513.
    QCOMPARE(active.at(0).frame, rtu("01 06 0014 1513"));
}

void TstPollRequests::queuedFrameStaysPending()
{
    const int index = kFirst; // writes 50 to register 10, then reads it back
    PollTaskStruct queued;
    // The same bytes that the write below produces: 5.0 / 0.1 = 50 = 0x32.
    queued.frame = rtu("01 06 000a 0032");
    QList<PollTaskStruct> active{queued};
    QVERIFY(m_image.setVal(DevWrites, index, 5.0, 0, MyDataBase::eSrcRequest));
    buildNextRequest(m_image, DevWrites, &active);
    // Neither the write nor its read-back is added while an equal frame waits. The flag stays set,
    // so the value is not lost and a later call can send it.
    QCOMPARE(active.size(), 1);
    QVERIFY(pending(DevWrites, index));

    active.removeFirst(); // the worker took it
    buildNextRequest(m_image, DevWrites, &active);
    QCOMPARE(active.size(), 2);
    QVERIFY(!pending(DevWrites, index));
}

void TstPollRequests::passThrough()
{
    // The check bytes of this test match the vectors given for the line.
    QCOMPARE(rtu("01 03 0000 0001"), QByteArray::fromHex("010300000001840a"));
    QCOMPARE(rtu("01 03 02 0005"), QByteArray::fromHex("01030200057847"));

    // The write is requested before the pass-through text, so the order checked below does not
    // come from the order of the requests.
    QVERIFY(m_image.setVal(DevPoll, PollWrite, 7, 0, MyDataBase::eSrcRequest));
    QVERIFY(m_image.setStrVal(DevPoll, MyDataBase::kIndexTrans, "01 03 00 00 00 01 84 0a", MyDataBase::eSrcRequest));
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, DevPoll, &active);
    QCOMPARE(active.size(), 2);
    const PollTaskStruct trans = active.at(0); // ahead of the writes
    QCOMPARE(trans.kind, quint8(PollTaskStruct::eKindTrans));
    // The typed text already includes the check bytes and goes out as it is, with none added.
    QCOMPARE(trans.frame, QByteArray::fromHex("010300000001840a"));
    QCOMPARE(trans.endChar, quint8(0));
    QCOMPARE(trans.retryMax, quint16(1));
    QVERIFY(trans.paraIdx.isEmpty());
    QCOMPARE(active.at(1).frame, rtu("01 06 0005 0007"));
    QVERIFY(!pending(DevPoll, MyDataBase::kIndexTrans));
    active.clear();

    QVERIFY(parseRecvFrame(m_image, trans, QByteArray::fromHex("01030200057847")));
    // The reply is kept as lower-case hex without blanks.
    QCOMPARE(text(DevPoll, MyDataBase::kIndexTrans), QString("01030200057847"));
    // Stored as received, whatever it holds: the requester judges it. Only a whole reply to
    // the request counts for the link.
    QVERIFY(!parseRecvFrame(m_image, trans, QByteArray("\xAB\x00\xFF", 3)));
    QCOMPARE(text(DevPoll, MyDataBase::kIndexTrans), QString("ab00ff"));
    // The last CRC byte is 48 instead of 47.
    QVERIFY(!parseRecvFrame(m_image, trans, QByteArray::fromHex("01030200057848")));
    // An exception with a right CRC is a whole reply to the request too: the device answered, so
    // the link counts as working.
    QVERIFY(parseRecvFrame(m_image, trans, rtu("01 83 02")));

    // A text without hex digits sends nothing.
    QVERIFY(m_image.setStrVal(DevPoll, MyDataBase::kIndexTrans, "xyz", MyDataBase::eSrcRequest));
    buildNextRequest(m_image, DevPoll, &active);
    QVERIFY(active.isEmpty());
    // The flag is cleared even though nothing was sent, so the text is not tried again on each
    // call.
    QVERIFY(!pending(DevPoll, MyDataBase::kIndexTrans));
}

void TstPollRequests::noWritesBesideModbus_data()
{
    QTest::addColumn<int>("device");
    QTest::newRow("special, devType 2") << int(DevSpecial);
    QTest::newRow("special, devType 12") << int(DevSpecial12);
    QTest::newRow("text protocol") << int(DevText);
    QTest::newRow("unknown protocol") << int(DevOther);
}

void TstPollRequests::noWritesBesideModbus()
{
    QFETCH(int, device);
    // end2 serves as the index of the write row, which follows the read rows: 7 in the plain
    // models and 9 in the text model.
    const int writeIndex = m_image.devCfg(device)->end2;
    QVERIFY(m_image.setVal(quint16(device), quint16(writeIndex), 3, 0, MyDataBase::eSrcRequest));
    QVERIFY(m_image.setStrVal(quint16(device), MyDataBase::kIndexTrans, "0103", MyDataBase::eSrcRequest));
    QList<PollTaskStruct> active;
    buildNextRequest(m_image, quint16(device), &active);
    QVERIFY(active.isEmpty());
    // The requests are left alone rather than dropped, so both flags remain set.
    QVERIFY(pending(device, writeIndex));
    QVERIFY(pending(device, MyDataBase::kIndexTrans));
}

void TstPollRequests::validReplies()
{
    double v = 0;
    parseRecvFrame(m_image, registerTask(), kValid);
    QCOMPARE(freshness(DevPoll, PollReg, &v), 1);
    QCOMPARE(v, 10.0);
    QCOMPARE(freshness(DevPoll, PollLong, &v), 1);
    // 0x00010002 is 1 * 65536 + 2 = 65538, so the first register is the high word.
    QCOMPARE(v, 65538.0);
    QCOMPARE(text(DevPoll, PollText), QString("ABCD"));

    parseRecvFrame(m_image, registerTask(DevPollAscii), ascii("01 03 0a 0007 0000 0003 57585960"));
    QCOMPARE(freshness(DevPollAscii, PollReg, &v), 1);
    QCOMPARE(v, 7.0);
    QCOMPARE(freshness(DevPollAscii, PollLong, &v), 1);
    QCOMPARE(v, 3.0);

    const QList<PollTaskStruct> tasks = pollTasksOf(DevPoll);
    // 0x08 has only bit 3 set. The offsets 0 and 3 of the task pick the bits, the lowest one being
    // the first coil.
    parseRecvFrame(m_image, tasks.at(0), rtu("01 01 01 08")); // coil 3 on, coil 0 off
    QCOMPARE(freshness(DevPoll, PollCoilA, &v), 1);
    QCOMPARE(v, 0.0);
    QCOMPARE(freshness(DevPoll, PollCoilB, &v), 1);
    QCOMPARE(v, 1.0);
}

void TstPollRequests::hostileReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QByteArray badCrc = rtu(kHostile);
    // Turning a single bit of the last CRC byte leaves all data readable, so only the check can
    // refuse the frame.
    badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 1);
    QTest::newRow("bad crc") << badCrc;
    QTest::newRow("wrong slave") << rtu("02 03 0a 00ff 00ff 00ff 5a5a5a5a");
    QTest::newRow("wrong function") << rtu("01 04 0a 00ff 00ff 00ff 5a5a5a5a");
    QTest::newRow("exception") << rtu("01 83 02");
    QTest::newRow("truncated by one byte") << rtu(kHostile).chopped(1);
    QTest::newRow("truncated inside the data") << rtu("01 03 0a 00ff 00ff");
    QTest::newRow("header only") << rtu("01 03 0a");
    QTest::newRow("two bytes") << QByteArray::fromHex("0103");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("trailing byte") << rtu(kHostile) + '\0';
    // The CRC is made over the longer text and is right, but 12 data bytes follow a byte count of
    // 10.
    QTest::newRow("more data than the byte count") << rtu(kHostile + "0000");
    QTest::newRow("byte count beyond the data") << rtu("01 03 0c 00ff 00ff 00ff 5a5a5a5a");
    // Count and data agree at 12 bytes, so the frame is sound in itself; only a comparison with
    // the 5 registers requested refuses it.
    QTest::newRow("byte count beyond the request") << rtu("01 03 0c 00ff 00ff 00ff 5a5a5a5a 0000");
    // Again sound in itself, with 8 bytes for a request of 10. Nothing is stored, not even the
    // values that would fit.
    QTest::newRow("byte count below the request") << rtu("01 03 08 00ff 00ff 00ff 5a5a");
    // In the echo of a request, the high byte of the start address stands where a reply has its
    // byte count, here 0.
    QTest::newRow("request echoed") << rtu("01 03 0000 0005");
    QTest::newRow("ascii framing") << ascii(kHostile);
}

void TstPollRequests::hostileReplies()
{
    QFETCH(QByteArray, reply);
    const PollTaskStruct task = registerTask();
    parseRecvFrame(m_image, task, kValid);
    // These reads use up the fresh marks left by the valid reply. Without them the result 1 would
    // still come from that reply and hide what the next one does.
    freshness(DevPoll, PollReg);
    freshness(DevPoll, PollLong);
    text(DevPoll, PollText);

    parseRecvFrame(m_image, task, reply);
    double v = 0;
    QCOMPARE(freshness(DevPoll, PollReg, &v), 2);
    // The old value has to survive as well: 10 and not the 255 of the refused frame.
    QCOMPARE(v, 10.0);
    QCOMPARE(freshness(DevPoll, PollLong, &v), 2);
    QCOMPARE(v, 65538.0);
    QCOMPARE(m_image.getStrVal(DevPoll, PollText, nullptr, 3), 2);
    QCOMPARE(text(DevPoll, PollText), QString("ABCD"));
}

void TstPollRequests::decodeStaysInsideTheData_data()
{
    QTest::addColumn<QList<int>>("offsets");   // of PollReg, PollLong, PollText
    QTest::addColumn<QList<bool>>("stored");
    QTest::newRow("as planned") << QList<int>{0, 2, 6} << QList<bool>{true, true, true};
    // The data has 10 bytes; a text of 4 bytes from offset 8 would end at 12.
    QTest::newRow("text running past the data") << QList<int>{0, 2, 8} << QList<bool>{true, true, false};
    QTest::newRow("four bytes at the last two") << QList<int>{0, 8, 6} << QList<bool>{true, false, true};
    // Cut to one byte, 258 would become 2 and read a wrong but existing position.
    QTest::newRow("offset not wrapped at 256") << QList<int>{258, 2, 6} << QList<bool>{false, true, true};
    QTest::newRow("negative offset") << QList<int>{-1, 2, 6} << QList<bool>{false, true, true};
}

void TstPollRequests::decodeStaysInsideTheData()
{
    QFETCH(QList<int>, offsets);
    QFETCH(QList<bool>, stored);
    PollTaskStruct task = registerTask();
    task.offsets = offsets;
    freshness(DevPoll, PollReg);
    freshness(DevPoll, PollLong);
    text(DevPoll, PollText);
    parseRecvFrame(m_image, task, kValid);
    // The reply itself is valid, so each parameter is judged alone: a bad offset leaves out its
    // own value and not the others.
    QCOMPARE(freshness(DevPoll, PollReg) == 1, stored.at(0));
    QCOMPARE(freshness(DevPoll, PollLong) == 1, stored.at(1));
    QCOMPARE(m_image.getStrVal(DevPoll, PollText, nullptr, 3) == 1, stored.at(2));
}

void TstPollRequests::textReplies()
{
    const QList<PollTaskStruct> tasks = pollTasksOf(DevText);
    QCOMPARE(tasks.size(), 2);
    double v = 0;
    parseRecvFrame(m_image, tasks.at(0), "(230.5 50.0\r");
    QCOMPARE(freshness(DevText, 6, &v), 1);
    QCOMPARE(v, 230.5);
    QCOMPARE(freshness(DevText, 7, &v), 1);
    QCOMPARE(v, 50.0);

    parseRecvFrame(m_image, tasks.at(0), "(231.5 51.0"); // cut off before its end character
    // A line without its end character is dropped whole, although the first field was complete.
    QCOMPARE(freshness(DevText, 6, &v), 2);
    QCOMPARE(v, 230.5);

    parseRecvFrame(m_image, tasks.at(1), "(abc\r");
    QCOMPARE(text(DevText, 8), QString("abc"));
}

void TstPollRequests::randomReplies()
{
    // The fixed seed repeats the same replies on each run, so a failure can be reproduced.
    QRandomGenerator random(20261221);
    const QList<PollTaskStruct> tasks = pollTasksOf(DevPoll);
    const QList<int> watched{PollReg, PollLong, PollCoilA, PollCoilB};
    for (int round = 0; round < 3000; ++round) {
        // Even rounds use the coil task and odd ones the register task; the valid replies below
        // are chosen by the same rule.
        const PollTaskStruct &task = tasks.at(round % 2);
        QByteArray reply;
        // One round in three sends 0 to 39 random bytes. The others change 1 to 3 bytes of a valid
        // reply, which gets further into the decoder than pure noise.
        if (round % 3 == 0) {
            reply.resize(int(random.bounded(40)));
            for (char &c : reply)
                c = char(random.bounded(256));
        } else {
            reply = round % 2 ? kValid : rtu("01 01 01 09");
            const int changes = 1 + int(random.bounded(3));
            for (int i = 0; i < changes && !reply.isEmpty(); ++i)
                reply[int(random.bounded(reply.size()))] = char(random.bounded(256));
            // About a quarter of the changed replies are also cut, to a length from 0 up to the
            // full size.
            if (random.bounded(4) == 0)
                reply.truncate(int(random.bounded(reply.size() + 1)));
        }
        // Clears the marks so that the check after parsing sees only what this reply stored.
        for (const int index : watched)
            freshness(DevPoll, index);
        parseRecvFrame(m_image, task, reply);
        const bool crcOk = crcMatches(reply);
        // Only a wrong CRC has a sure outcome. A changed byte can be given its old value again,
        // and such a reply may rightly be stored; for those the test only requires that parsing
        // returns.
        if (!crcOk) {
            for (const int index : watched)
                QCOMPARE(freshness(DevPoll, index), 2);
        }
    }
}

QTEST_GUILESS_MAIN(TstPollRequests)
#include "tst_pollrequests.moc"
