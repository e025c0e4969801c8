/*
 * Gives tests of the serial engine a working folder of their own and a simulated Modbus slave to
 * talk to. prepareFolders() comes first: it creates the folders, points the port naming at them
 * and adds two small models to a fresh copy of the configuration, after which writeDevFile() names
 * the device and FakeDevice::open() puts up the line. A request then runs from onReadable()
 * through answer() and send() to sendChunk(), with timers in between for delays and pieces. The
 * tests need a running event loop, because both the arrival of bytes and the replies depend on it.
 */
#include "enginefixture.h"

#include "mydatabase.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariantList>
#include <QtTest>

namespace EngineFixture {

namespace {

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and flip the high half of the register too. The standard check text
        // "123456789" gives 0x4B37.
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// vId, vType, def, aLevel, map, rFunc, rAddr, rCycl, wFunc, wAddr, max
struct Row {
    int vId;
    int vType;
    const char *def;
    int aLevel;
    const char *map;
    const char *rFunc;
    int rAddr;
    int rCycl;
    const char *wFunc;
    int wAddr;
    double max;
};

// These seven rows open both models and take positions 0 to 6, so the model's own rows start at 7,
// as the indexes in the header expect. Adding or removing a row here shifts all of those.
const QList<Row> kEngineRows = {
    {0, 1, "modbus", 0, "", "", 0, 1000, "", 0, 0},
    {1, 0, "100", 0, "", "", 0, 1000, "", 0, 0},
    {2, 0, "20", 0, "", "", 0, 1000, "", 0, 0},
    {3, 0, "0", 0, "", "", 0, 1000, "", 0, 0},
    {4, 1, "", 0, "", "", 0, 1000, "", 0, 0},
    {1000, 0, "0", 3, "", "", 0, 1000, "", 0, 0},
    {1001, 0, "1", 0, "", "", 0, 1000, "", 0, 0},
};

// Function and address of each row must agree with the frames built by statusPoll(), markedPoll(),
// slowPoll(), neverPoll() and settingWrite(). The tests find requests by comparing whole frames.
const QList<Row> kModelRows = {
    {1002, 0, "0", 0, "0:1;1:2", "3", 0, 50, "", 0, 0},
    {10000, 0, "0", 0, "", "4", 10, 50, "", 0, 0},
    {10001, 0, "0", 0, "", "4", 20, 600, "", 0, 0},
    {10002, 0, "0", 0, "", "4", 40, 200, "", 0, 0},
    {20000, 0, "0", 0, "", "", 0, 1000, "6", 30, 1000},
};

const QList<Row> kQuietModelRows = {
    {10000, 0, "0", 0, "", "4", 10, 50, "", 0, 0},
};

void addModel(int model, const QList<Row> &rows)
{
    // A named connection leaves the default one alone.
    const QString name = QStringLiteral("engine-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral("cfg/proto.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const Row &r : rows) {
            query.prepare(QStringLiteral(
                "insert into DEVPROTO (devType, protoId, vId, vNameId, vType, vPrec, vUnit, dBase,"
                " aLevel, north, disp, map, max, min, def, auth, rFunc, rAddr, rCycl, wFunc, wAddr,"
                " pvType, bytes, sBit, eBit, coff, bID, reuse, reOff, joint) values (2, ?, ?, 100,"
                " ?, 1, 0, 0, ?, 0, 0, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0, 0, 0, '')"));
            // The split is by vId, not by list: 1000 and 1001 stand in kEngineRows but get the
            // same pvType and bytes as the measured values. The values below must keep the order
            // of the question marks above.
            const bool engine = r.vId < 1000;
            for (const QVariant &v : QVariantList{model, r.vId, r.vType, r.aLevel, r.map, r.max,
                                                  r.def, r.rFunc, r.rAddr, r.rCycl, r.wFunc, r.wAddr,
                                                  engine ? 16 : 3, engine ? 0 : 2, r.vType == 1 ? 0 : 15})
                query.addBindValue(v);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }
    // Runs after the inner block has destroyed the database handle and the query. Qt warns about a
    // connection removed while still in use.
    QSqlDatabase::removeDatabase(name);
}

QByteArray request(int func, int address, int value)
{
    // Padding keeps leading zeros: request(3, 0, 1) gives "1030000", padded to "01030000", then
    // "0001", so the frame is 01 03 00 00 00 01 plus the checksum. Address and value must fit 16
    // bits, or they spill into the neighbouring field or lengthen the frame.
    return rtu(QByteArray::number(0x01000000 | (func << 16) | address, 16).rightJustified(8, '0')
               + QByteArray::number(value, 16).rightJustified(4, '0'));
}

} // namespace

QByteArray rtu(const QByteArray &hex)
{
    QByteArray frame = QByteArray::fromHex(hex);
    const quint16 crc = crc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QString portFolder()
{
    // Follows the working directory at the time of the call, so a test must not change it after
    // prepareFolders().
    return QDir::currentPath() + QStringLiteral("/ports");
}

void prepareFolders()
{
    QDir().mkpath(QStringLiteral("cfg"));
    QDir().mkpath(QStringLiteral("data"));
    QDir().mkpath(portFolder());
    qputenv("UPS_COM_DIR", portFolder().toLocal8Bit());
    // QFile::copy() refuses to overwrite, so a copy from an earlier run has to go first.
    QFile::remove(QStringLiteral("cfg/proto.db"));
    QVERIFY(QFile::copy(QStringLiteral(UPS_APP_DIR "/cfg/proto.db"), QStringLiteral("cfg/proto.db")));
    // The copy takes over the permissions of its source. If that is read-only, the inserts of
    // addModel() would fail.
    QFile::setPermissions(QStringLiteral("cfg/proto.db"), QFile::ReadOwner | QFile::WriteOwner);
    addModel(kModel, kEngineRows + kModelRows);
    addModel(kQuietModel, kEngineRows + kQuietModelRows);
    for (const char *file : {"data/devCfg.db", "data/devPro", "data/hislog.db", "data/tmphislog.db"})
        QFile::remove(QLatin1String(file));
}

void writeDevFile(int proto, int com, int mode)
{
    QFile file(QStringLiteral("data/devPro"));
    // Truncating leaves exactly one device in the file, whatever an earlier call wrote.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(R"([{"devType":2,"devId":0,"proto":%1,"portType":1,"com":%2,"addr":1,)"
                              R"("baud":9600,"mode":%3,"IP":"","port":0,"name":"UPS"}])")
                   .arg(proto).arg(com).arg(mode).toUtf8());
}

QByteArray statusPoll() { return request(3, 0, 1); }
QByteArray markedPoll() { return request(4, 10, 1); }
QByteArray slowPoll() { return request(4, 20, 1); }
QByteArray neverPoll() { return request(4, 40, 1); }
QByteArray settingWrite(quint16 value) { return request(6, 30, value); }

namespace {
constexpr quint16 kUpsDevice = 1;   // device index of the UPS
}

void stopPort(int com)
{
    g_dataBase.stop(QStringLiteral("COM%1").arg(com));
}

quint16 onlineCount()
{
    // The lock covers both fetching the table pointer and reading through it.
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUpsDevice);
    return table ? table->onlineCount : 0xFFFF;
}

void setOnlineCount(quint16 count)
{
    QMutexLocker locker(g_dataBase.mutex());
    if (DevDataStruct *table = g_dataBase.devData(kUpsDevice))
        table->onlineCount = count;
}

double listedAlarms()
{
    double listed = 0;
    g_dataBase.getVal(0, MyDataBase::eLocalAlarmCount3, &listed, 12);   // a read mark that polls nothing
    return listed;
}

} // namespace EngineFixture

FakeDevice::FakeDevice(QObject *parent)
    : QObject(parent)
{
    // Started once and not restarted by open(), so times from before and after an unplug lie on
    // one scale.
    m_clock.start();
}

FakeDevice::~FakeDevice()
{
    unplug();
}

bool FakeDevice::open(int com)
{
    unplug();
    m_pty = new PtyLink;
    // On failure the link object stays until the next unplug(), which open() and the destructor
    // both call.
    if (!m_pty->open(EngineFixture::portFolder(), com))
        return false;
    m_notifier = new QSocketNotifier(m_pty->masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeDevice::onReadable);
    return true;
}

void FakeDevice::unplug()
{
    ++m_lineGeneration;
    // The notifier watches the descriptor owned by the link, so it must go before the link closes
    // it.
    delete m_notifier;
    m_notifier = nullptr;
    delete m_pty;
    m_pty = nullptr;
    // Leftover bytes of a half request would shift the 8-byte framing on the next line.
    m_rx.clear();
}

int FakeDevice::count(const QByteArray &frame, qint64 since) const
{
    return times(frame, since).size();
}

QList<qint64> FakeDevice::times(const QByteArray &frame, qint64 since) const
{
    QList<qint64> at;
    for (const Request &r : m_requests) {
        if (r.frame == frame && r.at >= since)
            at.append(r.at);
    }
    return at;
}

QList<QByteArray> FakeDevice::framesSince(qint64 since) const
{
    QList<QByteArray> frames;
    for (const Request &r : m_requests) {
        if (r.at >= since)
            frames.append(r.frame);
    }
    return frames;
}

void FakeDevice::onReadable()
{
    if (!m_pty)
        return;
    // A read may end inside a request. With 11 bytes waiting, one frame is taken and 3 stay for
    // the next call.
    m_rx.append(m_pty->readAvailable());
    // Every request the engine sends here is 8 bytes long.
    while (m_rx.size() >= 8) {
        const QByteArray frame = m_rx.left(8);
        m_rx.remove(0, 8);
        // Logged before the checksum and the silent switch are looked at, so a test can count
        // requests that got no answer.
        m_requests.append({now(), frame, m_lastReplyEnd < 0 ? -1 : now() - m_lastReplyEnd});
        if (EngineFixture::rtu(frame.left(6).toHex()) == frame && !m_silent)
            answer(frame);
    }
}

void FakeDevice::answer(const QByteArray &request)
{
    const auto func = quint8(request.at(1));
    const quint16 start = quint16((quint8(request.at(2)) << 8) | quint8(request.at(3)));
    // For functions 3 and 4 this is the number of registers, for 6 the value to store.
    const quint16 word = quint16((quint8(request.at(4)) << 8) | quint8(request.at(5)));
    QByteArray pdu = request.left(2);
    if (func == 3 || func == 4) {
        pdu.append(char(2 * word));
        for (quint16 k = 0; k < word; ++k) {
            // A register never set reads as 0. With 0x1234 in register 10, the request 01 04 00 0A
            // 00 01 is answered 01 04 02 12 34 plus checksum.
            const quint16 v = m_registers.value(quint16(start + k));
            pdu.append(char(v >> 8));
            pdu.append(char(v & 0xFF));
        }
    } else if (func == 6) {
        m_registers.insert(start, word);
        pdu = request.left(6);
    } else {
        return;
    }
    // Taking the plan removes it, so it shapes one reply only. Without a plan the defaults send
    // the reply at once in one piece.
    const Plan plan = m_plans.take(request);
    QByteArray reply = EngineFixture::rtu(pdu.toHex());
    if (m_badCrc)
        reply[reply.size() - 1] = char(reply.at(reply.size() - 1) ^ 0x5A);
    send(request, reply, plan);
}

void FakeDevice::send(const QByteArray &request, const QByteArray &reply, const Plan &plan)
{
    // There is room for one held reply, and a later one replaces it. Delay and pieces of a held
    // plan are not used, since release() sends with a default plan.
    if (plan.hold) {
        m_heldRequest = request;
        m_held = reply;
        return;
    }
    const int chunks = qMax(1, plan.chunks);
    // Rounded up so that no byte is left over: 7 bytes in 3 pieces go as 3, 3 and 1. With more
    // pieces than needed the last ones are empty, and sendChunk() drops them.
    const int size = (reply.size() + chunks - 1) / chunks;
    const int generation = m_lineGeneration;
    // A reply waits for the one before it. At time 1000 with delay 100, 3 pieces and gap 20, the
    // pieces go at 1100, 1120 and 1140, and the line is busy until 1140.
    const qint64 start = qMax(now() + plan.delayMs, m_busyUntil);
    m_busyUntil = start + (chunks - 1) * plan.chunkGapMs;
    for (int k = 0; k < chunks; ++k) {
        const QByteArray part = reply.mid(k * size, size);
        const qint64 at = start + k * plan.chunkGapMs;
        // Precise: from 2 s on Qt's default is a coarse timer, which may fire 5 % early, and the
        // late-reply plans sit 50 ms from the engine's reply wait.
        const auto sendPart = [this, request, part, generation] {
            if (generation == m_lineGeneration)
                sendChunk(request, part);
        };
        // The time may already have passed when this runs, and the lower bound keeps the interval
        // from going negative. Passing this object as context cancels the timer when it is
        // destroyed.
        QTimer::singleShot(int(qMax<qint64>(0, at - now())), Qt::PreciseTimer, this, sendPart);
    }
}

void FakeDevice::sendChunk(const QByteArray &request, const QByteArray &bytes)
{
    if (!m_pty || bytes.isEmpty())
        return;
    m_pty->write(bytes);
    // Each piece overwrites the time, so the value left is that of the last one.
    m_replyEnds.insert(request, now());
    m_lastReplyEnd = now();
}

void FakeDevice::release()
{
    // Copied and cleared before sending, so a second release() sends nothing.
    const QByteArray held = m_held;
    m_held.clear();
    if (!held.isEmpty())
        send(m_heldRequest, held, Plan());
}
