#include "enginefixture.h"

#include "RecordDb.h"
#include "mydatabase.h"

#include <QTimer>
#include <QtTest>

using namespace EngineFixture;

namespace {

constexpr int kCom = 11;
constexpr quint16 kUps = 1;
constexpr int kInspect = 12; // read mark of the test: keeps nothing polled

// From the rules: 30 give-ups in a row, each after the reply wait of 2100 ms and the 100 ms
// the line must stay quiet before the next request (polls are not resent). The device state
// task sees the counter at 0 within its 100 ms; the margin above is for a loaded machine. On a
// silent line no quiet follows the last give-up, and the state task may see it at once: the
// alarm may come 100 ms before the thirty periods are through.
constexpr qint64 kThirtyGiveUpsMs = 30 * (2100 + 100);
constexpr qint64 kEarliestMs = kThirtyGiveUpsMs - 100 - 20;
constexpr qint64 kLatestMs = kThirtyGiveUpsMs + 4000;

double commState()
{
    double v = -1;
    g_dataBase.getVal(kUps, static_cast<quint16>(iComm), &v, kInspect);
    return v;
}

} // namespace

// The time a lost link takes to show as the communication alarm, on the monotonic clock of
// the fake device (the kind of clock the engine keeps its own time by).
class TstLinkLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void silentLineRaisesTheAlarmAfterThirtyGiveUps();
    void vanishedLineRaisesTheAlarmAfterThirtyGiveUps();

private:
    void connectDevice();
    // The fake device's time at which the communication alarm came up; -1 when it did not
    // within kLatestMs of since.
    qint64 alarmTime(qint64 since);

    FakeDevice *m_dev = nullptr;
};

void TstLinkLoss::initTestCase()
{
    prepareFolders();
    QVERIFY(openRecordDb());
}

void TstLinkLoss::init()
{
    writeDevFile(kModel, kCom);
    m_dev = new FakeDevice(this);
    QVERIFY(m_dev->open(kCom));
}

void TstLinkLoss::cleanup()
{
    stopPort(kCom);
    delete m_dev;
    m_dev = nullptr;
}

void TstLinkLoss::cleanupTestCase()
{
    closeRecordDb();
}

void TstLinkLoss::connectDevice()
{
    QVERIFY(g_dataBase.init());
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
    QTRY_COMPARE(commState(), 1.0);
}

qint64 TstLinkLoss::alarmTime(qint64 since)
{
    qint64 raised = -1;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (raised < 0 && commState() == 2.0)
            raised = m_dev->now();
    });
    sampler.start(5);
    (void)QTest::qWaitFor([&] { return raised >= 0 || m_dev->now() - since > kLatestMs; }, int(kLatestMs) + 5000);
    return raised;
}

void TstLinkLoss::silentLineRaisesTheAlarmAfterThirtyGiveUps()
{
    connectDevice();
    m_dev->setSilent(true);
    const qint64 raised = alarmTime(m_dev->now());
    QVERIFY2(raised >= 0, "no alarm");
    // Read now: a reply already on its way when the device fell silent still went out.
    const qint64 lastReply = m_dev->lastReplyEnd();
    const qint64 took = raised - lastReply;
    qInfo("silent line: %lld ms from the last reply to the alarm", took);
    QVERIFY2(took >= kEarliestMs && took <= kLatestMs, qPrintable(QString::number(took)));
}

void TstLinkLoss::vanishedLineRaisesTheAlarmAfterThirtyGiveUps()
{
    connectDevice();
    // A closed port is a silent line: the same give-ups, timed from the moment it went.
    QTRY_VERIFY(m_dev->lastReplyEnd() >= 0);
    m_dev->unplug();
    const qint64 lost = m_dev->now();
    const qint64 raised = alarmTime(lost);
    QVERIFY2(raised >= 0, "no alarm");
    const qint64 took = raised - lost;
    qInfo("vanished line: %lld ms from the loss to the alarm", took);
    QVERIFY2(took >= kEarliestMs && took <= kLatestMs, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(TstLinkLoss)
#include "tst_linkloss.moc"
