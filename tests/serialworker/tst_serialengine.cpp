#include "enginefixture.h"

#include "RecordDb.h"
#include "RequestRecord.h"
#include "SerialPortNames.h"
#include "communicate.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using namespace EngineFixture;

namespace {

constexpr int kCom = 9;
constexpr quint16 kUps = 1;        // device index of the UPS
constexpr int kInspect = 12;       // read mark of the test: keeps nothing polled
// The first poll after a port comes back: the next reopen attempt is up to 3 s away, and a
// loaded machine may be late by much more; the condition ends the wait as soon as it holds.
constexpr int kReopenWaitMs = 15000;
// 3.5 characters of 11 bits at 9600 baud: no request may follow a reply sooner.
constexpr qint64 kFrameSilenceMs = 4;
// The next request once a reply has ended and something is due: the frame silence (5 ms in
// whole ms) and the time the two sides take to notice the bytes, on a loaded machine.
constexpr qint64 kNextRequestMs = 25;


double value(int index)
{
    double v = -1;
    g_dataBase.getVal(kUps, static_cast<quint16>(index), &v, kInspect);
    return v;
}

// A page reading the value: its read mark keeps the value polled until the device sends it.
void readAsPage(int index)
{
    double v = 0;
    g_dataBase.getVal(kUps, static_cast<quint16>(index), &v, 0);
}

bool queueWrite(int index, double v)
{
    return g_dataBase.setVal(kUps, static_cast<quint16>(index), v, 0, MyDataBase::eSrcRequest);
}

// A page's write, through the request path as the confirm-rights-write path sends it.
bool pageWrite(const QString &vId, const QString &value)
{
    Communicate communicate;
    DataRecv recv;
    bool accepted = false;
    QObject::connect(&recv, &DataRecv::sendRecvFinished, [&accepted](QList<QMap<QString, QString>> &rows, StsVal, int) {
        accepted = rows.size() == 1 && rows.first().value(QStringLiteral("sts")) == QLatin1String("1");
    });
    RequestRecord cmd = RequestRecord::write(vId, value, 1);
    communicate.sendCmdData(&cmd, &recv);
    return accepted;
}

// The system port of the same number as the test's link: ttyS8 is COM9.
QString g_systemPortPath;
QList<SerialPortNames::SystemPort> systemPortOfTheSameNumber()
{
    return {{QStringLiteral("ttyS8"), g_systemPortPath}};
}

} // namespace

class TstSerialEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void writesFirstThenPollsByPeriodAndReads();
    void writeQueuedWhileIdleLeavesAtOnce();
    void silentDeviceGivesUpAndRaisesTheAlarm();
    void damagedRepliesRaiseTheAlarm();
    void chunkedReplyEndsAtItsLastByte();
    void lateReplyChangesNoValue();
    void receptionWithoutRequestIsDropped();
    void vanishedPortRaisesTheAlarmAndReopens();
    void reopenStaysOnTheLinkItOpened();
    void linkBackAfterAFailedFirstOpenIsTaken();
    void writeHeldForQuietLineSurvivesLostPort();
    void missingPortIsRetriedWithoutBlocking();
    void failedInitLeavesNothingRunning_data();
    void failedInitLeavesNothingRunning();
    void connectAgainKeepsOneWorkerAndOneLocalTask();
    void stopWhileAReplyIsPending();
    void destroyingARunningDeviceSideStopsIt();

private:
    // Connects with the fake device answering and waits for the first answered poll.
    void connectDevice();
    // Lets the engine work on: absence is judged over polls it made, not over wall time.
    void waitForStatusPolls(int polls);

    FakeDevice *m_dev = nullptr;
};

void TstSerialEngine::initTestCase()
{
    prepareFolders();
    QVERIFY(openRecordDb());
    // Safe before any init.
    stopPort(kCom);
}

void TstSerialEngine::init()
{
    writeDevFile(kModel, kCom);
    m_dev = new FakeDevice(this);
    QVERIFY(m_dev->open(kCom));
}

void TstSerialEngine::cleanup()
{
    stopPort(kCom);
    delete m_dev;
    m_dev = nullptr;
}

void TstSerialEngine::cleanupTestCase()
{
    g_dataBase.stop(QString());
    closeRecordDb();
}

void TstSerialEngine::connectDevice()
{
    QVERIFY(g_dataBase.init());
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll()) > 0, 2000);
    QTRY_COMPARE(onlineCount(), quint16(30));
}

void TstSerialEngine::waitForStatusPolls(int polls)
{
    const qint64 since = m_dev->now();
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll(), since) >= polls, 10000);
}

void TstSerialEngine::writesFirstThenPollsByPeriodAndReads()
{
    m_dev->setRegister(10, 1234);
    connectDevice();
    const qint64 begin = m_dev->now();

    // Status points always, a slow block when the rotation forces it and its period ran out,
    // measured values only while something reads them.
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll(), begin) >= 5, 6000);
    // Read at its period, kept on the engine's clock from one send to the next: 600 ms, plus at
    // most the transaction in progress (a few ms here). The device notes each arrival as late
    // as its busy thread gets to it, which moves an interval either way on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(slowPoll()) >= 3, 4000);
    const QList<qint64> slow = m_dev->times(slowPoll());
    for (int k = 1; k < slow.size(); ++k) {
        const qint64 interval = slow.at(k) - slow.at(k - 1);
        QVERIFY2(interval >= 600 - 30 && interval <= 600 + 60, qPrintable(QString::number(interval)));
    }
    QCOMPARE(m_dev->count(markedPoll()), 0);
    QCOMPARE(m_dev->count(neverPoll()), 0);

    // While a status reply is held back, a page reads the value and sets the setting.
    m_dev->planNext(statusPoll(), FakeDevice::Plan{0, 1, 0, true});
    QTRY_VERIFY(m_dev->hasHeld());
    readAsPage(iMarked);
    QVERIFY(queueWrite(iSetting, 55));
    QTest::qWait(150);
    const qint64 released = m_dev->now();
    m_dev->release();
    QTRY_VERIFY(m_dev->framesSince(released).size() >= 2);
    const QList<QByteArray> next = m_dev->framesSince(released);
    QCOMPARE(next.at(0), settingWrite(55));
    QCOMPARE(next.at(1), markedPoll());
    // The read follows the write's reply as soon as the line is free, not at a tick.
    const qint64 gap = m_dev->requests().at(m_dev->requests().size() - next.size() + 1).sinceReply;
    QVERIFY2(gap >= kFrameSilenceMs && gap <= kNextRequestMs, qPrintable(QString::number(gap)));
    QTRY_COMPARE(value(iMarked), 1234.0);
    QCOMPARE(m_dev->reg(30), quint16(55));

    // Delivered, the value is no longer read: no more polls of it while the engine goes on.
    waitForStatusPolls(3);
    QCOMPARE(m_dev->count(markedPoll()), 1);
    QCOMPARE(m_dev->count(settingWrite(55)), 1);
    QCOMPARE(m_dev->count(neverPoll()), 0);
    // No request ever came within the frame silence of a reply.
    for (const FakeDevice::Request &r : m_dev->requests())
        QVERIFY2(r.sinceReply < 0 || r.sinceReply >= kFrameSilenceMs, qPrintable(QString::number(r.sinceReply)));
}

void TstSerialEngine::writeQueuedWhileIdleLeavesAtOnce()
{
    connectDevice();
    // Between two status polls (50 ms apart, a few ms each) the line is idle; a page's write
    // goes out then and there, ahead of anything due.
    QList<qint64> delays;
    for (int k = 0; k < 5; ++k) {
        QTest::qWait(23);
        const qint64 asked = m_dev->now();
        QVERIFY(pageWrite(QStringLiteral("20000"), QString::number(100 + k)));
        QTRY_COMPARE_WITH_TIMEOUT(m_dev->count(settingWrite(quint16(100 + k)), asked), 1, 1000);
        delays << m_dev->times(settingWrite(quint16(100 + k)), asked).first() - asked;
    }
    std::sort(delays.begin(), delays.end());
    const QString text = QString::number(delays.at(2)) + QStringLiteral(" ms median, ")
                         + QString::number(delays.last()) + QStringLiteral(" ms max");
    QVERIFY2(delays.at(2) <= 15 && delays.last() <= kNextRequestMs + 15, qPrintable(text));
}

void TstSerialEngine::silentDeviceGivesUpAndRaisesTheAlarm()
{
    connectDevice();
    QTRY_COMPARE(value(iComm), 1.0);   // up with the first answer
    m_dev->setSilent(true);
    const qint64 since = m_dev->now();
    QVERIFY(queueWrite(iSetting, 77));
    // What the line carried, should the counter not come down as it must.
    auto timeline = qScopeGuard([this, since] {
        if (!QTest::currentTestFailed())
            return;
        qWarning() << "link counter" << onlineCount();
        for (const FakeDevice::Request &r : m_dev->requests()) {
            if (r.at >= since - 3000)
                qWarning() << "request at" << r.at - since << "ms, reply" << r.sinceReply << "ms before:" << r.frame.toHex();
        }
    });
    // Once the write is out to the silent device nothing else is outstanding (a reply on its way
    // would have set the counter back to 30): its give-up is the one that takes the last.
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(settingWrite(77), since) == 1, 5000);
    setOnlineCount(1);

    // A write is sent once and resent three times, 42 ticks apart, then dropped.
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(settingWrite(77), since) == 4, 15000);
    const QList<qint64> sent = m_dev->times(settingWrite(77), since);
    for (int k = 1; k < sent.size(); ++k) {
        const qint64 gap = sent.at(k) - sent.at(k - 1);
        QVERIFY2(gap >= 2050 && gap <= 2400, qPrintable(QString::number(gap)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 3000);
    QTRY_COMPARE(value(iComm), 2.0);
    QTRY_COMPARE(listedAlarms(), 1.0);

    // After the give-up the line stays quiet for a moment, then polls go on; the write is gone.
    // Whichever block is due first then.
    QTRY_VERIFY(m_dev->framesSince(sent.last() + 1).size() >= 1);
    const QList<FakeDevice::Request> requests = m_dev->requests();
    const auto afterGiveUp = std::find_if(requests.cbegin(), requests.cend(),
                                          [&sent](const FakeDevice::Request &r) { return r.at > sent.last(); });
    QVERIFY(afterGiveUp != requests.cend());
    QVERIFY2(afterGiveUp->at - sent.last() >= 2100 + 100 - 10, qPrintable(QString::number(afterGiveUp->at - sent.last())));

    // One answer brings the counter back to 30 and clears the alarm.
    m_dev->setSilent(false);
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
    QTRY_COMPARE(value(iComm), 1.0);
    QCOMPARE(m_dev->count(settingWrite(77)), 4);
}

void TstSerialEngine::damagedRepliesRaiseTheAlarm()
{
    m_dev->setRegister(0, 1);
    connectDevice();
    QTRY_COMPARE(onlineCount(), quint16(30));
    QTRY_COMPARE(value(iStatus), 2.0);

    // Every reply is refused: each lowers the counter as a give-up does; no value changes.
    m_dev->setRegister(0, 0);
    m_dev->setBadCrc(true);
    QTRY_VERIFY_WITH_TIMEOUT(onlineCount() < 30, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 15000);
    QTRY_COMPARE(value(iComm), 2.0);
    QCOMPARE(value(iStatus), 2.0);

    m_dev->setBadCrc(false);
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
    QTRY_COMPARE(value(iComm), 1.0);
    QTRY_COMPARE(value(iStatus), 1.0);
}

void TstSerialEngine::chunkedReplyEndsAtItsLastByte()
{
    connectDevice();
    m_dev->setRegister(10, 500);
    m_dev->planNext(markedPoll(), FakeDevice::Plan{0, 3, 40, false});
    readAsPage(iMarked);
    QTRY_COMPARE(value(iMarked), 500.0);

    const qint64 asked = m_dev->times(markedPoll()).value(0);
    const qint64 lastChunk = m_dev->replyEnd(markedPoll());
    QTRY_VERIFY(m_dev->framesSince(lastChunk + 1).size() >= 1);
    const qint64 nextSend = m_dev->times(m_dev->framesSince(lastChunk + 1).at(0), lastChunk + 1).value(0);
    QVERIFY(lastChunk - asked >= 70);             // it did come in pieces
    // Complete with a valid CRC: no gap is waited for; a poll due meanwhile follows after the
    // frame silence.
    QVERIFY2(nextSend - lastChunk >= kFrameSilenceMs && nextSend - lastChunk <= kNextRequestMs,
             qPrintable(QString::number(nextSend - lastChunk)));
    QCOMPARE(onlineCount(), quint16(30));
}

void TstSerialEngine::lateReplyChangesNoValue()
{
    m_dev->setRegister(10, 500);
    m_dev->setRegister(20, 7);
    connectDevice();
    readAsPage(iMarked);
    QTRY_COMPARE(value(iMarked), 500.0);
    QTRY_COMPARE(value(iSlow), 7.0);

    // The next reply to the read comes after the engine gave up (2100 ms), while the line
    // must stay quiet (100 ms); the device answers later requests only after it. A reply later
    // still would be taken for the answer to whatever request of its shape went out meanwhile:
    // on the line nothing tells them apart.
    QList<double> seen;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] { seen << value(iMarked) << value(iSlow); });
    sampler.start(10);
    m_dev->setRegister(10, 900);
    m_dev->planNext(markedPoll(), FakeDevice::Plan{2150, 1, 0, false});
    const qint64 since = m_dev->now();
    readAsPage(iMarked);
    QTRY_VERIFY(m_dev->count(markedPoll(), since) >= 1);
    m_dev->setRegister(10, 901);

    // Once given up, its late reply never lands; a fresh poll brings the current value.
    QTRY_COMPARE_WITH_TIMEOUT(value(iMarked), 901.0, 6000);
    waitForStatusPolls(2);
    sampler.stop();
    QVERIFY(!seen.contains(900.0));
    QCOMPARE(value(iSlow), 7.0);
    QCOMPARE(onlineCount(), quint16(30));
}

void TstSerialEngine::receptionWithoutRequestIsDropped()
{
    writeDevFile(kQuietModel, kCom);
    m_dev->setRegister(10, 500);
    QVERIFY(g_dataBase.init());
    readAsPage(iQuietValue);
    QTRY_COMPARE(value(iQuietValue), 500.0);
    QTest::qWait(200);
    const int asked = m_dev->requests().size();

    // Nothing is outstanding: a reply the line brings now is no answer, not even for the link.
    setOnlineCount(5);
    m_dev->setRegister(10, 900);
    m_dev->answerUnasked(markedPoll());
    QTest::qWait(300);
    QCOMPARE(value(iQuietValue), 500.0);
    QCOMPARE(onlineCount(), quint16(5));
    QCOMPARE(m_dev->requests().size(), asked);
}

void TstSerialEngine::vanishedPortRaisesTheAlarmAndReopens()
{
    connectDevice();
    m_dev->setSilent(true);
    // One write outstanding, a second one queued behind it.
    QVERIFY(queueWrite(iSetting, 41));
    QTRY_COMPARE(m_dev->count(settingWrite(41)), 1);
    setOnlineCount(2);
    QVERIFY(queueWrite(iSetting, 42));
    QTest::qWait(200);

    // The outstanding request is dropped; the time without a port counts as a silent line
    // does, one give-up per reply wait and its quiet (2200 ms), however often reopens fail.
    QElapsedTimer unplugged;
    unplugged.start();
    m_dev->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(1), 4000);
    QVERIFY2(unplugged.elapsed() >= 2200 - 20, qPrintable(QString::number(unplugged.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 4000);
    QVERIFY2(unplugged.elapsed() >= 2 * 2200 - 20, qPrintable(QString::number(unplugged.elapsed())));
    QTRY_COMPARE(value(iComm), 2.0);

    // Back on the line: polls start again and the queued write goes out; the given-up one not.
    m_dev->setSilent(false);
    QVERIFY(m_dev->open(kCom));
    const qint64 back = m_dev->now();
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll(), back) > 0, kReopenWaitMs);
    QTRY_COMPARE(onlineCount(), quint16(30));
    QTRY_COMPARE(value(iComm), 1.0);
    QTRY_COMPARE(m_dev->count(settingWrite(42), back), 1);
    QCOMPARE(m_dev->framesSince(back).value(0), settingWrite(42));
    QCOMPARE(m_dev->count(settingWrite(41), back), 0);
}

void TstSerialEngine::reopenStaysOnTheLinkItOpened()
{
    QDir().mkpath(QStringLiteral("system"));
    PtyLink system;
    QVERIFY(system.open(QDir::currentPath() + QStringLiteral("/system"), kCom));
    g_systemPortPath = system.linkPath();
    SerialPortNames::setSystemPortSource(systemPortOfTheSameNumber);
    auto restore = qScopeGuard([] { SerialPortNames::setSystemPortSource(nullptr); });
    QCOMPARE(SerialPortNames::portPath(kCom), portFolder() + QStringLiteral("/COM9"));

    connectDevice();
    // The link goes while connected; the naming layer now offers the system port as COM9.
    m_dev->unplug();
    QCOMPARE(SerialPortNames::portPath(kCom), system.linkPath());
    QTest::qWait(2 * 3000 + 500);
    QVERIFY(m_dev->open(kCom));
    const qint64 back = m_dev->now();
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll(), back) > 0, kReopenWaitMs);
    QTRY_COMPARE(onlineCount(), quint16(30));
    QCOMPARE(system.readAvailable(), QByteArray());
}

void TstSerialEngine::linkBackAfterAFailedFirstOpenIsTaken()
{
    // The link is gone when the port is first looked up: the naming layer offers a system port
    // of the same number that does not open. Nothing was opened yet, so the link that comes
    // back is taken.
    g_systemPortPath = QDir::currentPath() + QStringLiteral("/system/ttyS8");
    QFile::remove(g_systemPortPath);
    SerialPortNames::setSystemPortSource(systemPortOfTheSameNumber);
    auto restore = qScopeGuard([] { SerialPortNames::setSystemPortSource(nullptr); });
    m_dev->unplug();
    QCOMPARE(SerialPortNames::portPath(kCom), g_systemPortPath);

    QVERIFY(g_dataBase.init());
    QTest::qWait(1000);
    QVERIFY(m_dev->open(kCom));
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll()) > 0, kReopenWaitMs);
    QTRY_COMPARE(onlineCount(), quint16(30));
}

void TstSerialEngine::writeHeldForQuietLineSurvivesLostPort()
{
    connectDevice();
    // A poll goes unanswered and a write is queued behind it.
    m_dev->setSilent(true);
    const qint64 since = m_dev->now();
    QTRY_VERIFY(!m_dev->framesSince(since).isEmpty());
    QVERIFY(queueWrite(iSetting, 66));
    QTRY_VERIFY_WITH_TIMEOUT(onlineCount() < 30, 3000);

    // Given up: bytes keep arriving, so the write waits for the line to fall quiet; the line
    // goes meanwhile. Once it is back, the write goes out first.
    for (int k = 0; k < 4; ++k) {
        m_dev->answerUnasked(markedPoll());
        QTest::qWait(40);
    }
    QCOMPARE(m_dev->count(settingWrite(66)), 0);
    m_dev->unplug();
    QTest::qWait(300);
    m_dev->setSilent(false);
    QVERIFY(m_dev->open(kCom));
    const qint64 back = m_dev->now();
    QTRY_COMPARE_WITH_TIMEOUT(m_dev->count(settingWrite(66), back), 1, kReopenWaitMs);
    QCOMPARE(m_dev->framesSince(back).value(0), settingWrite(66));
}

void TstSerialEngine::missingPortIsRetriedWithoutBlocking()
{
    m_dev->unplug();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(g_dataBase.init());
    QTest::qWait(1000);
    QVERIFY(m_dev->open(kCom));
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll()) > 0, kReopenWaitMs);
    const qint64 opened = clock.elapsed();
    QVERIFY2(opened >= 2800 && opened <= 3800, qPrintable(QString::number(opened)));
    QTRY_COMPARE(onlineCount(), quint16(30));

    // While the next attempt is due, a disconnect ends at once.
    m_dev->unplug();
    QTRY_COMPARE(onlineCount(), quint16(29));
    clock.restart();
    stopPort(kCom);
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!g_dataBase.threadCtl().isWorkerRunning());
}

void TstSerialEngine::failedInitLeavesNothingRunning_data()
{
    QTest::addColumn<QByteArray>("devFile");

    QTest::newRow("a device of type 0 fails the check")
        << QByteArray(R"([{"devType":0,"devId":0,"proto":1,"portType":1,"com":9},)"
                      R"({"devType":2,"devId":0,"proto":9,"portType":1,"com":9,"addr":1,"baud":9600}])");
    QTest::newRow("a model without configuration")
        << QByteArray(R"([{"devType":2,"devId":0,"proto":77,"portType":1,"com":9,"addr":1,"baud":9600}])");
    // Cut to a byte, 265 would be COM9: refused, not cut.
    QTest::newRow("com 265")
        << QByteArray(R"([{"devType":2,"devId":0,"proto":9,"portType":1,"com":265,"addr":1,"baud":9600}])");
    QTest::newRow("com 0")
        << QByteArray(R"([{"devType":2,"devId":0,"proto":9,"portType":1,"com":0,"addr":1,"baud":9600}])");
    QTest::newRow("address 257")
        << QByteArray(R"([{"devType":2,"devId":0,"proto":9,"portType":1,"com":9,"addr":257,"baud":9600}])");
}

void TstSerialEngine::failedInitLeavesNothingRunning()
{
    QFETCH(QByteArray, devFile);
    {
        QFile file(QStringLiteral("data/devPro"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(devFile);
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!g_dataBase.init());
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(g_dataBase.devCount(), 0);
    QVERIFY(!g_dataBase.threadCtl().isWorkerRunning());
    QVERIFY(!g_dataBase.threadCtl().isLocalTaskActive());
    QTest::qWait(300);
    QVERIFY(m_dev->requests().isEmpty());

    // The next connect with a good file works.
    writeDevFile(kModel, kCom);
    connectDevice();
    QCOMPARE(g_dataBase.devCount(), 2);
}

void TstSerialEngine::connectAgainKeepsOneWorkerAndOneLocalTask()
{
    connectDevice();
    stopPort(kCom);
    QVERIFY(!g_dataBase.threadCtl().isWorkerRunning());
    QVERIFY(!g_dataBase.threadCtl().isLocalTaskActive());
    QCOMPARE(g_dataBase.devCount(), 0);

    const qint64 reconnect = m_dev->now();
    connectDevice();
    QVERIFY(g_dataBase.threadCtl().isWorkerRunning());
    QVERIFY(m_dev->count(statusPoll(), reconnect) > 0);
    const quint32 runs = g_dataBase.threadCtl().localTaskRuns();
    QTest::qWait(2500);
    const quint32 delta = g_dataBase.threadCtl().localTaskRuns() - runs;
    QVERIFY2(delta >= 2 && delta <= 3, qPrintable(QString::number(delta)));
}

void TstSerialEngine::stopWhileAReplyIsPending()
{
    connectDevice();
    m_dev->planNext(statusPoll(), FakeDevice::Plan{0, 1, 0, true});
    QTRY_VERIFY(m_dev->hasHeld());
    QElapsedTimer clock;
    clock.start();
    stopPort(kCom);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!g_dataBase.threadCtl().isWorkerRunning());
    QCOMPARE(g_dataBase.devCount(), 0);

    // The reply now finds nobody; a second stop changes nothing.
    const int before = m_dev->requests().size();
    m_dev->release();
    QTest::qWait(200);
    stopPort(kCom);
    QCOMPARE(m_dev->requests().size(), before);
}

void TstSerialEngine::destroyingARunningDeviceSideStopsIt()
{
    {
        MyDataBase image;
        QVERIFY(image.init());
        QTRY_VERIFY_WITH_TIMEOUT(m_dev->count(statusPoll()) > 0, 2000);
        QVERIFY(image.threadCtl().isWorkerRunning());
    } // no stop: the destructor must end the worker, not abort
    QTest::qWait(100); // a request written just before may still be on its way
    const int before = m_dev->requests().size();
    QTest::qWait(300);
    QCOMPARE(m_dev->requests().size(), before);
}

QTEST_GUILESS_MAIN(TstSerialEngine)
#include "tst_serialengine.moc"
