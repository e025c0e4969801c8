#include "enginefixture.h"
#include "linkfixture.h"
#include "simulator.h"

#include "RecordDb.h"
#include "mydatabase.h"

#include <QtTest>

using namespace LinkFixture;

// Replies a hostile or broken device sends: none of them may change a value.
class TstDeviceFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void hostileRepliesChangeNoValue_data();
    void hostileRepliesChangeNoValue();
    void damagedRepliesRaiseTheAlarm();
    void damagedRepliesDuringAHistoryCopyRaiseTheAlarm_data();
    void damagedRepliesDuringAHistoryCopyRaiseTheAlarm();

private:
    Simulator *m_sim = nullptr;
};

void TstDeviceFaults::initTestCase()
{
    EngineFixture::prepareFolders();
    QVERIFY(openRecordDb());
}

void TstDeviceFaults::cleanup()
{
    EngineFixture::stopPort(kCom);
    delete m_sim;
    m_sim = nullptr;
}

void TstDeviceFaults::cleanupTestCase()
{
    closeRecordDb();
}

void TstDeviceFaults::hostileRepliesChangeNoValue_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("link"); // 1: the reception is an answer, -1: refused, 0: no reception

    QTest::newRow("badcrc") << "badcrc" << -1;
    QTest::newRow("badaddr") << "badaddr" << -1;
    QTest::newRow("badfunc") << "badfunc" << -1;
    QTest::newRow("exception") << "exception 2" << 1;
    QTest::newRow("truncate") << "truncate" << -1;
    QTest::newRow("garbage") << "garbage" << -1;
    QTest::newRow("late reply") << "delay 2500 count 1" << 0;
}

void TstDeviceFaults::hostileRepliesChangeNoValue()
{
    QFETCH(QString, fault);
    QFETCH(int, link);
    m_sim = new Simulator;
    connectTo(*m_sim, 2, QStringLiteral("rtu"));
    readRows(QStringLiteral("1000-19999"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(imageValue(kVolts), m_sim->get(kVolts).toDouble(), 3000);
    const double before = imageValue(kVolts);
    QTRY_VERIFY_WITH_TIMEOUT(receivedParameters().size() > 40, 20000);
    const QList<Polled> received = receivedParameters();

    QVERIFY(m_sim->command(QStringLiteral("fault ") + fault).startsWith(QLatin1String("ok")));
    QCOMPARE(m_sim->command(QStringLiteral("set %1 %2").arg(kVolts).arg(before + 11)), QStringLiteral("ok"));
    for (int k = 0; k < 6; ++k) {
        readRows(QStringLiteral("1000-19999"), 0);
        QTest::qWait(250);
        QCOMPARE(imageValue(kVolts), before);
        if (link > 0)
            QCOMPARE(onlineCount(), quint16(30)); // a valid exception reply is an answer
    }
    if (link < 0)
        QVERIFY2(onlineCount() < 30, qPrintable(QString::number(onlineCount())));
    QCOMPARE(m_sim->command(QStringLiteral("fault none")), QStringLiteral("ok none"));
    readRows(QStringLiteral("1000-19999"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(imageValue(kVolts), before + 11, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);

    // Nothing landed anywhere else either.
    QCOMPARE(m_sim->command(QStringLiteral("set %1 %2").arg(kVolts).arg(before)), QStringLiteral("ok"));
    readRows(QStringLiteral("1000-19999"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(imageValue(kVolts), before, 4000);
    const QStringList wrong = mismatches(*m_sim, received);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TstDeviceFaults::damagedRepliesRaiseTheAlarm()
{
    m_sim = new Simulator;
    connectTo(*m_sim, 2, QStringLiteral("rtu"));
    QTRY_COMPARE(imageValue(1000), 1.0);

    // A line that answers only with damaged frames is a dead line.
    QVERIFY(m_sim->command(QStringLiteral("fault badcrc")).startsWith(QLatin1String("ok")));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 20000);
    QTRY_COMPARE(imageValue(1000), 2.0);

    QCOMPARE(m_sim->command(QStringLiteral("fault none")), QStringLiteral("ok none"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 4000);
    QTRY_COMPARE(imageValue(1000), 1.0);
}

void TstDeviceFaults::damagedRepliesDuringAHistoryCopyRaiseTheAlarm_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("badcrc") << "badcrc";
    QTest::newRow("truncate") << "truncate";
    QTest::newRow("garbage") << "garbage";
}

void TstDeviceFaults::damagedRepliesDuringAHistoryCopyRaiseTheAlarm()
{
    QFETCH(QString, fault);
    QFile::remove(QStringLiteral("data/hislog.db"));
    QFile::remove(QStringLiteral("data/tmphislog.db"));
    m_sim = new Simulator;
    QVERIFY(m_sim->start(2, QStringLiteral("rtu"), kCom));
    // Enough entries that the copy still runs when the line goes bad.
    QCOMPARE(m_sim->command(QStringLiteral("clear-log")), QStringLiteral("ok"));
    QVERIFY(m_sim->command(QStringLiteral("event 17 3 150")).startsWith(QLatin1String("ok")));
    writeDevice(2, QStringLiteral("rtu"));
    QVERIFY(g_dataBase.init());
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
    auto passThroughText = [] {
        QString text;
        g_dataBase.getStrVal(kUps, MyDataBase::kIndexTrans, &text, kInspect);
        return text;
    };
    QTRY_VERIFY_WITH_TIMEOUT(passThroughText().startsWith(QLatin1String("0166")), 10000);
    QTRY_COMPARE(imageValue(1000), 1.0);   // the state task marks the answering device up

    // Every reception is refused now, the copier's history replies too: the counter only falls,
    // one step a reception, so 30 receptions at the stock poll rate (three blocks a second and
    // the copier's request) raise the alarm, in about 10 to 13 s; 20 s leave room for load.
    QList<quint16> seen;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&seen] { seen << onlineCount(); });
    sampler.start(5);
    QVERIFY(m_sim->command(QStringLiteral("fault ") + fault).startsWith(QLatin1String("ok")));
    QTRY_COMPARE_WITH_TIMEOUT(imageValue(1000), 2.0, 20000);
    sampler.stop();
    for (int k = 1; k < seen.size(); ++k)
        QVERIFY2(seen.at(k) <= seen.at(k - 1), qPrintable(QStringLiteral("%1 after %2").arg(seen.at(k)).arg(seen.at(k - 1))));

    QCOMPARE(m_sim->command(QStringLiteral("fault none")), QStringLiteral("ok none"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 4000);
    QTRY_COMPARE(imageValue(1000), 1.0);
}

QTEST_GUILESS_MAIN(TstDeviceFaults)
#include "tst_devicefaults.moc"
