/*
 * Sends request records through Communicate and checks both the reply and what the request left in
 * the global image g_dataBase. A Requester stands for a page: it gives the call a receiver and
 * records each reply with its frame id and status. Replies arrive while sendCmdData is still
 * running, so the tests look at them right after the call. Reads leave a mark for their reader in
 * the image, and writes either take effect at once or wait for the device to report the value. The
 * image is loaded afresh before each data row, so no write carries over.
 */
#include "ProCfgLoad.h"
#include "communicate.h"
#include "datacorefixture.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <functional>

#include <QtTest>

using namespace Fixture;
using Rows = QList<QMap<QString, QString> >;

namespace {

// A page's receiver that keeps every reply it gets.
struct Requester {
    explicit Requester(int recvType = 1)
    {
        recv.setRecvType(recvType);
        // The lambda holds a pointer to this Requester. The connection ends with recv, which is a
        // member, so it cannot outlive the object.
        QObject::connect(&recv, &DataRecv::sendRecvFinished,
                         [this](Rows &newData, StsVal sts, int frameId) {
                             // The reply is recorded before onReply runs, because onReply may send
                             // again on the same receiver and that reply has to come second in the
                             // lists.
                             frames.append(frameId);
                             replies.append(newData);
                             status.append(sts);
                             if (onReply)
                                 onReply(frameId);
                         });
    }
    DataRecv recv;
    QList<int> frames;
    QList<Rows> replies;
    QList<StsVal> status;
    // Left empty by most tests; nestedRequests uses it to send from inside a reply.
    std::function<void(int)> onReply;
};

// Type 1 reads, 2 writes and 3 asks for the answer to a write. The defaults address the first UPS,
// device type 2 with id 0, as reader 2.
RequestRecord request(int type, const QString &ids, const QString &value = QString(), int frameId = 7,
                      int devId = 0, int devType = 2, int readBit = 2)
{
    RequestRecord r;
    r.type = type;
    r.devType = devType;
    r.devId = devId;
    r.readBit = readBit;
    r.frameId = frameId;
    r.vIdList = ids;
    r.value = value;
    return r;
}

// A plain read gives one row for each value, with the text under the key "0".
Rows valueRows(const QStringList &texts)
{
    Rows rows;
    for (const QString &t : texts)
        rows.append({{"0", t}});
    return rows;
}

// A write gives one row for each configured id: "1" if it was accepted, "0" if it was refused.
Rows stsRows(const QStringList &texts)
{
    Rows rows;
    for (const QString &t : texts)
        rows.append({{"sts", t}});
    return rows;
}

} // namespace

class TstRequestPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void filtering_data();
    void filtering();
    void readRows_data();
    void readRows();
    void readMarks_data();
    void readMarks();
    void pageReadAndWrite();
    void writeSplitting_data();
    void writeSplitting();
    void writeRefusals_data();
    void writeRefusals();
    void jsonList_data();
    void jsonList();
    void nestedRequests();
    void interfaceCast();

private:
    Rows ask(const RequestRecord &r, int recvType = 1, bool *answered = nullptr);

    // One Communicate serves all the tests; the state they check is in g_dataBase, which init()
    // reloads.
    Communicate m_comm;
};

void TstRequestPath::initTestCase()
{
    prepareFolders();
}

// In the image the local device has index 0, the first UPS index 1 and the text-protocol UPS index
// 2.
void TstRequestPath::init()
{
    resetDevCfg();
    // The UPS of model 2 and one of the text-protocol model 4.
    QVERIFY(loadImage(g_dataBase, "[" + upsDevice(0) + "," + upsDevice(1, 4) + "]"));
}

Rows TstRequestPath::ask(const RequestRecord &r, int recvType, bool *answered)
{
    Requester page(recvType);
    // sendCmdData takes a pointer to a record it may change, so it gets a copy and the caller's
    // record can be sent again.
    RequestRecord cmd = r;
    m_comm.sendCmdData(&cmd, &page.recv);
    if (answered)
        *answered = !page.frames.isEmpty();
    // Without a reply this gives an empty list, just like a reply without rows. Callers that must
    // tell the two apart pass answered.
    return page.replies.value(0);
}

// Some requests are dropped without a reply, others are answered with no rows. A page waiting for
// its frame id sees the difference, so the rows state both.
void TstRequestPath::filtering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("devId");
    QTest::addColumn<int>("readBit");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("sts");
    QTest::newRow("type 0") << 0 << 2 << 0 << 2 << "10000" << false << 0 << 0;
    // The image has 16 read marks, for readers 0 to 15, so reader 16 is refused.
    QTest::newRow("read bit 16") << 1 << 2 << 0 << 16 << "10000" << false << 0 << 0;
    // The fields are cut to 8 bits before they are checked: 258 is 256 + 2 and so counts as reader
    // 2. In the same way type 257 is a read and device type 258 is type 2.
    QTest::newRow("read bit 258 is 2") << 1 << 2 << 0 << 258 << "10000" << true << 1 << 1;
    QTest::newRow("type 3: write answers") << 3 << 2 << 0 << 2 << "10000-10001" << true << 2 << 1;
    QTest::newRow("type 4") << 4 << 2 << 0 << 2 << "10000" << true << 0 << 0;
    QTest::newRow("type 257 reads") << 257 << 2 << 0 << 2 << "10000" << true << 1 << 1;
    QTest::newRow("device type 258") << 1 << 258 << 0 << 2 << "10000" << true << 1 << 1;
    QTest::newRow("unknown device") << 1 << 2 << 5 << 2 << "10000" << false << 0 << 0;
    QTest::newRow("empty list") << 1 << 2 << 0 << 2 << "" << false << 0 << 0;
    QTest::newRow("range") << 1 << 2 << 0 << 2 << "10000-10003" << true << 4 << 1;
    // A range that runs backwards holds no ids, but the request itself is valid and gets an empty
    // reply.
    QTest::newRow("reversed range") << 1 << 2 << 0 << 2 << "10003-10000" << true << 0 << 1;
    // Ids missing from the configuration are skipped without a row, so three ids give one row here
    // and rows cannot be matched to ids by position.
    QTest::newRow("unconfigured id") << 1 << 2 << 0 << 2 << "10000,19999,1999" << true << 1 << 1;
    // Blanks are not an empty list: this request is answered, with one row, while the empty one is
    // dropped.
    QTest::newRow("spaces only") << 1 << 2 << 0 << 2 << "   " << true << 1 << 1;
    QTest::newRow("duplicates") << 1 << 2 << 0 << 2 << "10001,10001" << true << 2 << 1;
    QTest::newRow("local device") << 1 << 0 << 0 << 2 << "10033" << true << 1 << 1;
}

void TstRequestPath::filtering()
{
    QFETCH(int, type);
    QFETCH(int, devType);
    QFETCH(int, devId);
    QFETCH(int, readBit);
    QFETCH(QString, ids);
    QFETCH(bool, answered);
    QFETCH(int, rows);
    QFETCH(int, sts);
    Requester page;
    // The large frame id shows that it comes back whole, unlike the fields that are cut to 8 bits.
    RequestRecord cmd = request(type, ids, QString(), 0x12345678, devId, devType, readBit);
    m_comm.sendCmdData(&cmd, &page.recv);
    QCOMPARE(page.frames.size(), answered ? 1 : 0);
    // Nothing was recorded, so the at(0) calls below would be out of range.
    if (!answered)
        return;
    QCOMPARE(page.frames.at(0), 0x12345678);
    QCOMPARE(page.replies.at(0).size(), rows);
    QCOMPARE(int(page.status.at(0)), sts);
}

// Whole numbers are written out in full up to 2^53 - 1, the largest range in which a double holds
// each whole number exactly. Other values get at most six significant digits, with an exponent
// where needed.
void TstRequestPath::readRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounded to vPrec") << int(UpsVolts) << 230.46 << "230.5";
    QTest::newRow("small") << int(UpsVolts) << 0.1 << "0.1";
    QTest::newRow("bit mask") << int(UpsLimited) << 1048575.0 << "1048575";
    QTest::newRow("seven digits") << int(UpsLimited) << 2.5e7 << "25000000";
    QTest::newRow("negative whole") << int(UpsLimited) << -40000.0 << "-40000";
    // Rounded to one decimal this is 1234567.5, which is not whole, so six digits apply and the
    // text becomes 1.23457e+06.
    QTest::newRow("fraction, six digits") << int(UpsVolts) << 1234567.46 << "1.23457e+06";
    QTest::newRow("beyond 2^53") << int(UpsLimited) << 1e17 << "1e+17";
    QTest::newRow("one digit") << int(UpsLimited) << 7.0 << "7";
    // A negative zero must not reach the page as "-0".
    QTest::newRow("minus zero") << int(UpsSnapshot) << -0.0 << "0";
    QTest::newRow("largest exact whole") << int(UpsLimited) << 9007199254740991.0 << "9007199254740991";
    QTest::newRow("its negative") << int(UpsLimited) << -9007199254740991.0 << "-9007199254740991";
    // One more than the largest exact whole number already switches to the short form.
    QTest::newRow("2^53") << int(UpsLimited) << 9007199254740992.0 << "9.0072e+15";
    QTest::newRow("negative fraction") << int(UpsSnapshot) << -0.25 << "-0.25";
}

void TstRequestPath::readRows()
{
    QFETCH(int, index);
    QFETCH(double, stored);
    QFETCH(QString, text);
    QVERIFY(g_dataBase.setVal(1, quint16(index), stored, stored, MyDataBase::eSrcDevice));
    // setVal addresses a parameter by its index, a request by its vId, so the configuration
    // supplies the one for the other.
    const quint16 vId = g_dataBase.devCfg(1)->params.at(index)->vId;
    QCOMPARE(ask(request(1, QString::number(vId))), valueRows({text}));
}

// A read marks what it read for its reader alone, which keeps the worker polling it; a JSON-list
// reader reads only the texts.
void TstRequestPath::readMarks_data()
{
    QTest::addColumn<int>("recvType");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("readBit");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QList<int>>("unmarked");
    QTest::newRow("numbers and a text") << 1 << "10000,10001,10003" << 2
                                        << QList<int>{UpsVolts, UpsText, UpsLimited} << QList<int>{UpsSetDevice};
    QTest::newRow("reader 0") << 1 << "20000" << 0 << QList<int>{UpsSetDevice} << QList<int>{UpsVolts};
    // 271 is 256 + 15, so the mark expected is that of reader 15. Naming the id twice changes
    // nothing.
    QTest::newRow("read bit 271 is 15") << 1 << "10001,10001" << 271 << QList<int>{UpsText} << QList<int>{};
    QTest::newRow("JSON list: texts only") << 4 << "10000,10005" << 3 << QList<int>{UpsJsonText}
                                           << QList<int>{UpsVolts};
}

void TstRequestPath::readMarks()
{
    QFETCH(int, recvType);
    QFETCH(QString, ids);
    QFETCH(int, readBit);
    QFETCH(QList<int>, marked);
    QFETCH(QList<int>, unmarked);
    bool answered = false;
    ask(request(1, ids, QString(), 7, 0, 2, readBit), recvType, &answered);
    QVERIFY(answered);
    const QList<ValStruct *> &values = g_dataBase.devData(1)->values;
    // The comparison covers all the read marks, so it also fails if another reader's bit was set.
    for (int index : marked)
        QCOMPARE(values.at(index)->flags & eValReadMarks, 1u << (readBit & 0xF));
    for (int index : unmarked)
        QCOMPARE(values.at(index)->flags & eValReadMarks, 0u);
}

// A data page reads, the parameter grid writes, the device reports the new value.
void TstRequestPath::pageReadAndWrite()
{
    // The link has to be up and a pass has to run first; otherwise vId 1000 in the read below
    // would not be 1.
    answer(g_dataBase, 1);
    g_dataBase.updateDevState();
    QVERIFY(g_dataBase.setVal(1, UpsVolts, 230.46, 0, MyDataBase::eSrcDevice));
    QVERIFY(g_dataBase.setStrVal(1, UpsText, "line 1", MyDataBase::eSrcDevice));
    // The rows come back in the order of the list, with the range expanded in place: 10000, 10001,
    // 1000, 20000, 20002, 20005.
    const RequestRecord read = request(1, "10000-10001,1000,20000,20002,20005", QString(), 42);
    QCOMPARE(ask(read), valueRows({"230.5", "line 1", "1", "10", "abc", "12.5"}));

    // 20000 is written through the device, so the 45 only waits at first. The text 20002 has no
    // write function and takes effect at once.
    QCOMPARE(ask(request(2, "20000", "45", 1400)), stsRows({"1"}));
    QCOMPARE(ask(request(2, "20002", "new text", 1400)), stsRows({"1"}));
    QCOMPARE(ask(request(2, "20000", "51", 1400)), stsRows({"0"})); // limit 50
    // The device's own value shows until the device reports the written one.
    QCOMPARE(ask(read), valueRows({"230.5", "line 1", "1", "10", "new text", "12.5"}));
    QVERIFY(g_dataBase.devData(1)->values.at(UpsSetDevice)->flags & eValWritePending);
    // Still 45: the refused 51 did not replace the write that was already waiting.
    QCOMPARE(g_dataBase.devData(1)->values.at(UpsSetDevice)->wValue, 45.0);
    QVERIFY(g_dataBase.setVal(1, UpsSetDevice, 45, 45, MyDataBase::eSrcDevice));
    QCOMPARE(ask(read), valueRows({"230.5", "line 1", "1", "45", "new text", "12.5"}));
    // The written text is also stored as the default of device type 2, id 0.
    QCOMPARE(storedDef(2, 0, 20002), QStringLiteral("new text"));
}

void TstRequestPath::writeSplitting_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("sts");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("local");  // UpsSetLocal afterwards
    QTest::addColumn<QString>("text");  // UpsSetText afterwards
    // With a single id the value is not split. "5,6" stays one text, which is not a number, so the
    // write is refused and 12.5 remains.
    QTest::newRow("one id keeps its commas") << "20005" << "5,6" << 1 << QStringList{"0"} << 12.5 << "abc";
    QTest::newRow("one text id keeps its commas") << "20002" << "a,b" << 1 << QStringList{"1"} << 12.5 << "a,b";
    // Two ids but one value: the whole request fails with status 0 and no rows, and neither
    // parameter changes.
    QTest::newRow("count differs") << "20005,20002" << "5" << 0 << QStringList{} << 12.5 << "abc";
    // "5," splits into "5" and an empty text. Each value stands alone: 20005 takes the 5 while
    // 20006 refuses the empty one.
    QTest::newRow("empty second value") << "20005,20006" << "5," << 1 << QStringList{"1", "0"} << 5.0 << "abc";
    // Values are not trimmed, so the text keeps its leading space.
    QTest::newRow("two values") << "20005,20002" << "7, x" << 1 << QStringList{"1", "1"} << 7.0 << " x";
    // The unknown id uses up its value, 9, but gives no row.
    QTest::newRow("unconfigured id") << "20005,29999" << "8,9" << 1 << QStringList{"1"} << 8.0 << "abc";
    QTest::newRow("not a number") << "20005" << "abc" << 1 << QStringList{"0"} << 12.5 << "abc";
}

void TstRequestPath::writeSplitting()
{
    QFETCH(QString, ids);
    QFETCH(QString, value);
    QFETCH(int, sts);
    QFETCH(QStringList, rows);
    QFETCH(double, local);
    QFETCH(QString, text);
    Requester page;
    RequestRecord cmd = request(2, ids, value);
    m_comm.sendCmdData(&cmd, &page.recv);
    QCOMPARE(page.frames.size(), 1);
    QCOMPARE(int(page.status.at(0)), sts);
    QCOMPARE(page.replies.at(0), stsRows(rows));
    QCOMPARE(g_dataBase.devData(1)->values.at(UpsSetLocal)->value, local);
    QCOMPARE(g_dataBase.devData(1)->values.at(UpsSetText)->strValue, text);
}

// A refused write gives "0", leaves nothing waiting and has "none" as its write answer. An
// accepted one is pending, but "waiting" appears only where the parameter has a write function and
// the device is to confirm it.
void TstRequestPath::writeRefusals_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("devId");
    QTest::addColumn<int>("vId");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sts");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("answer");   // what a write-answer request says afterwards
    QTest::newRow("raw bytes to the line") << 2 << 0 << 4 << "010300000001840a" << "0" << false << "none";
    QTest::newRow("raw bytes, local device") << 0 << 0 << 4 << "0103" << "0" << false << "none";
    QTest::newRow("not a number: nan") << 2 << 0 << 20005 << "nan" << "0" << false << "none";
    QTest::newRow("not finite: inf") << 2 << 0 << 20005 << "inf" << "0" << false << "none";
    QTest::newRow("not finite: -inf") << 2 << 0 << 20006 << "-inf" << "0" << false << "none";
    QTest::newRow("not writable") << 2 << 0 << 1004 << "2" << "0" << false << "none";
    QTest::newRow("not writable text") << 2 << 0 << 10001 << "x" << "0" << false << "none";
    QTest::newRow("text with write function") << 2 << 0 << 20003 << "x" << "0" << false << "none";
    QTest::newRow("unknown write function") << 2 << 0 << 20004 << "1" << "0" << false << "none";
    // Device id 1 is the UPS with the text protocol. The same vId is writable on the first UPS.
    QTest::newRow("text protocol sends no writes") << 2 << 1 << 20000 << "1" << "0" << false << "none";
    QTest::newRow("above the limit") << 2 << 0 << 20000 << "55" << "0" << false << "none";
    // The limit itself is allowed: 50 passes, 55 does not.
    QTest::newRow("with write function") << 2 << 0 << 20000 << "50" << "1" << true << "waiting";
    QTest::newRow("function 16") << 2 << 0 << 20006 << "3" << "1" << true << "waiting";
    QTest::newRow("without write function") << 2 << 0 << 20005 << "7" << "1" << true << "none";
    QTest::newRow("local setting") << 0 << 0 << 20033 << "1" << "1" << true << "none";
}

void TstRequestPath::writeRefusals()
{
    QFETCH(int, devType);
    QFETCH(int, devId);
    QFETCH(int, vId);
    QFETCH(QString, value);
    QFETCH(QString, sts);
    QFETCH(bool, pending);
    QFETCH(QString, answer);
    const int device = g_dataBase.getDevIndex(quint8(devType), quint8(devId));
    const int index = ProCfgLoad::getParaIndex(quint8(g_dataBase.devData(device)->cfgIndex), quint16(vId));
    // This has to be a copy, since the write changes the struct in place and a pointer would
    // compare it with itself.
    const ValStruct before = *g_dataBase.devData(device)->values.at(index);

    QCOMPARE(ask(request(2, QString::number(vId), value, 1400, devId, devType)), stsRows({sts}));
    const ValStruct *after = g_dataBase.devData(device)->values.at(index);
    QCOMPARE(bool(after->flags & eValWritePending), pending);
    const Rows answers{{{"answer", answer}}};
    // This is asked after refused writes too, and gives a row in each case.
    QCOMPARE(ask(request(3, QString::number(vId), QString(), 1401, devId, devType)), answers);
    if (devType != 0) // the local device's table holds the device file written at start
        QCOMPARE(g_dataBase.devData(device)->hasWrites, pending);
    if (!pending) {
        // The comparison comes after both requests, so it shows that neither the refused write nor
        // the question about its answer changed the parameter.
        QCOMPARE(after->flags, before.flags);
        QCOMPARE(after->wStrValue, before.wStrValue);
        QCOMPARE(after->strValue, before.strValue);
        // QCOMPARE treats nearly equal doubles as equal; == demands that the value is exactly the
        // old one.
        QVERIFY(after->value == before.value && after->wValue == before.wValue);
    }
}

void TstRequestPath::jsonList_data()
{
    QTest::addColumn<int>("recvType");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("rows"); // rows joined by "|", entries "key=value" joined by ";"
    // The stored text is [{"devType":2,"sts":1},{"bId":"x"},7]. Each element becomes a row: the
    // text "x" turns into 0, and the 7, which is no object, gives an empty row, written here as
    // nothing after the last "|".
    QTest::newRow("array of three") << 4 << "10005" << "devType=2;sts=1|bId=0|";
    QTest::newRow("receive type 3") << 3 << "10005" << "devType=2;sts=1|bId=0|";
    // A text that is no JSON array gives a reply without rows, written as "-" because an empty
    // string would mean one empty row.
    QTest::newRow("not an array") << 4 << "10001" << "-";
    QTest::newRow("numeric id") << 4 << "10000" << "0=0";
    QTest::newRow("array and number") << 4 << "10000,10005" << "0=0|devType=2;sts=1|bId=0|";
    // For receive type 1 the same text is not taken apart but sent as a plain value.
    QTest::newRow("plain rows") << 1 << "10005" << R"(0=[{"devType":2,"sts":1},{"bId":"x"},7])";
}

void TstRequestPath::jsonList()
{
    QFETCH(int, recvType);
    QFETCH(QString, ids);
    QFETCH(QString, rows);
    Rows expected;
    if (rows != "-") {
        // The outer split keeps empty parts, so a trailing "|" gives an empty map, while the inner
        // one skips them so that no entry with an empty key gets in.
        for (const QString &row : rows.split('|')) {
            QMap<QString, QString> map;
            for (const QString &entry : row.split(';', Qt::SkipEmptyParts))
                map.insert(entry.section('=', 0, 0), entry.section('=', 1));
            expected.append(map);
        }
    }
    bool answered = false;
    QCOMPARE(ask(request(1, ids), recvType, &answered), expected);
    // For the row "-" the expected list is empty, which a missing reply would match as well.
    QVERIFY(answered);
}

// A page may send again while its own reply is being delivered. Three calls are then nested: frame
// 1 triggers frame 2 on the same receiver, and that triggers frame 3 on another.
void TstRequestPath::nestedRequests()
{
    Requester first;
    Requester other;
    // The same receiver asks again from inside its reply slot.
    first.onReply = [&](int frameId) {
        if (frameId == 1) {
            RequestRecord again = request(1, "10000", QString(), 2);
            m_comm.sendCmdData(&again, &first.recv);
        } else if (frameId == 2) {
            RequestRecord foreign = request(1, "10001,10001", QString(), 3);
            m_comm.sendCmdData(&foreign, &other.recv);
        }
    };
    RequestRecord cmd = request(1, "10000", QString(), 1);
    m_comm.sendCmdData(&cmd, &first.recv);
    // The first receiver gets its two replies in order and not the foreign one, so the inner calls
    // did not disturb the receiver or frame id of the outer ones.
    QCOMPARE(first.frames, (QList<int>{1, 2}));
    QCOMPARE(other.frames, (QList<int>{3}));
    QCOMPARE(other.replies.at(0).size(), 2);

    // And without a receiver the request is still carried out.
    RequestRecord write = request(2, "20005", "9");
    m_comm.sendCmdData(&write, nullptr);
    QCOMPARE(g_dataBase.devData(1)->values.at(UpsSetLocal)->value, 9.0);
}

void TstRequestPath::interfaceCast()
{
    // The cast starts from a plain QObject pointer, so it succeeds only if the class declares the
    // interface to the meta-object system; otherwise qobject_cast returns null.
    QObject *object = &m_comm;
    QCOMPARE(qobject_cast<CommunicateInterface *>(object), static_cast<CommunicateInterface *>(&m_comm));
}

QTEST_GUILESS_MAIN(TstRequestPath)
#include "tst_requestpath.moc"
