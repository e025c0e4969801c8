/*
 * Checks the two ways DevDataSave writes rows to devData: snapshots asked for with addSaveReq, and
 * a periodic pass over the recorded parameters. saveDevData handles both and counts its ticks, so
 * the tests call it directly instead of waiting for a timer; only startTwice uses the real one.
 * The recorder reads the global g_dataBase, which init reloads with two UPS devices, and writes to
 * the shared record database, which must be open. Results are compared as text rows.
 */
#include "MySqlite.h"
#include "RecordDb.h"
#include "datacorefixture.h"
#include "devdatasave.h"
#include "mydatabase.h"

#include <QtTest>

using namespace Fixture;

namespace {

// The rows of devData as "devType,devId,bID,vNameId,vUnit,value,time".
QStringList devDataRows()
{
    return tableRows("devData");
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// One call stands for one timer tick, so long intervals are tested without waiting.
void ticks(DevDataSave &recorder, int count)
{
    for (int i = 0; i < count; ++i)
        recorder.saveDevData();
}

} // namespace

class TstDevDataSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void deduplication_data();
    void deduplication();
    void snapshots();
    void closedDatabase();
    void passTiming_data();
    void passTiming();
    void passFiltering_data();
    void passFiltering();
    void startTwice();
};

void TstDevDataSave::initTestCase()
{
    prepareFolders();
    QVERIFY(openRecordDb());
}

void TstDevDataSave::cleanupTestCase()
{
    closeRecordDb();
}

// Each case starts with default parameters, an empty devData table and fresh link counters. The
// database is opened again here in case closedDatabase failed before it could reopen it.
void TstDevDataSave::init()
{
    resetDevCfg();
    QVERIFY(openRecordDb());
    recordDb().clearTable("devData");
    // devId 0 becomes device 1 and devId 1 becomes device 2, because index 0 is the local device.
    // Only device 1 gets measured values below; those of device 2 stay at 0.
    QVERIFY(loadImage(g_dataBase, "[" + upsDevice(0) + "," + upsDevice(1) + "]"));
    QVERIFY(g_dataBase.setVal(1, UpsVolts, 230.5, 0, MyDataBase::eSrcDevice));
    QVERIFY(g_dataBase.setVal(1, UpsSnapshot, 230.456, 0, MyDataBase::eSrcDevice));
}

void TstDevDataSave::deduplication_data()
{
    QTest::addColumn<int>("firstDevice");
    QTest::addColumn<int>("firstTime");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("count");
    // A request is dropped when the same device already has one from 0 to 4 seconds before it: 104
    // against 100 is merged, 105 is kept. An earlier time such as 99 is kept as well.
    QTest::newRow("4 s later") << 2 << 100 << 104 << 1;
    QTest::newRow("same time") << 2 << 100 << 100 << 1;
    QTest::newRow("5 s later") << 2 << 100 << 105 << 2;
    QTest::newRow("earlier") << 2 << 100 << 99 << 2;
    QTest::newRow("other device") << 1 << 100 << 101 << 2;
}

void TstDevDataSave::deduplication()
{
    QFETCH(int, firstDevice);
    QFETCH(int, firstTime);
    QFETCH(int, time);
    QFETCH(int, count);
    DevDataSave recorder;
    recorder.addSaveReq(quint8(firstDevice), firstTime);
    recorder.addSaveReq(2, time);
    QCOMPARE(recorder.saveReqCount(), count);
}

void TstDevDataSave::snapshots()
{
    DevDataSave recorder;
    const qint64 due = now() - 10;
    // A request has to age before it is served: 1 second is too young, 10 seconds are enough.
    recorder.addSaveReq(1, now() - 1); // not yet due
    recorder.addSaveReq(2, due);
    recorder.addSaveReq(1, due - 10);
    g_dataBase.devData(2)->onlineCount = 0; // snapshots are taken without link as well
    recorder.saveDevData();
    // Only the 1 second old request is left. The rows below come in the order of the requests, not
    // of their times, so device 2 is first. vId 10003 has no alarm level and gets no row.
    QCOMPARE(recorder.saveReqCount(), 1);
    // The alarm parameters of group 2 in index order, with the request's time.
    QCOMPARE(devDataRows(), (QStringList{QString("2,1,0,100,7,0,%1").arg(due),
                                         QString("2,1,0,104,0,0,%1").arg(due),
                                         QString("2,0,0,100,7,230.5,%1").arg(due - 10),
                                         QString("2,0,0,104,0,230.46,%1").arg(due - 10)}));

    recordDb().clearTable("devData");
    // Removes the request still waiting from above, so that the count of 0 below depends only on
    // the two new ones.
    recorder.clearSaveReqs();
    QVERIFY(g_dataBase.setVal(1, UpsSnapshot, 1234567.891, 0, MyDataBase::eSrcDevice));
    recorder.addSaveReq(1, now() + 100); // a time in the future is due at once
    recorder.addSaveReq(7, now() - 10);  // no such device: removed, no rows
    recorder.saveDevData();
    QCOMPARE(recorder.saveReqCount(), 0);
    const QStringList rows = devDataRows();
    QCOMPARE(rows.size(), 2);
    // 1234567.891 is stored as 1234570. Comparing as a number keeps the check independent of
    // whether the text is written with an exponent.
    QCOMPARE(rows.at(1).section(',', 5, 5).toDouble(), 1234570.0); // six significant digits
}

void TstDevDataSave::closedDatabase()
{
    DevDataSave recorder;
    recorder.addSaveReq(1, now() - 10);
    // The first tick serves the due request and writes two rows, and both ticks are counted.
    ticks(recorder, 2);
    QCOMPARE(recorder.tickCount(), quint16(2));
    recorder.addSaveReq(2, now() - 10);
    closeRecordDb();
    // With the database closed, a tick neither counts nor removes requests, so the snapshot is
    // delayed rather than lost.
    ticks(recorder, 10);
    QCOMPARE(recorder.saveReqCount(), 1);
    QCOMPARE(recorder.tickCount(), quint16(2));
    QVERIFY(openRecordDb());
    recorder.saveDevData();
    QCOMPARE(recorder.saveReqCount(), 0);
    // Two rows from the first request and two from the one that waited for the reopening.
    QCOMPARE(devDataRows().size(), 4);
}

void TstDevDataSave::passTiming_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("firstPass"); // 0: none
    // Intervals below 60 are raised to 60. A pass runs on the tick after that many have been
    // counted: 60 ticks count up and the 61st writes.
    QTest::newRow("interval 0") << 0.0 << 61;
    QTest::newRow("interval 60") << 60.0 << 61;
    QTest::newRow("interval 300") << 300.0 << 301;
    // The tick counter has 16 bits and cannot exceed 65535, so this interval turns the periodic
    // pass off.
    QTest::newRow("interval 65535") << 65535.0 << 0;
}

void TstDevDataSave::passTiming()
{
    QFETCH(double, interval);
    QFETCH(int, firstPass);
    QVERIFY(g_dataBase.setVal(0, MyDataBase::eLocalRecordInterval, interval, 0, MyDataBase::eSrcDevice));
    DevDataSave recorder;
    // 70000 ticks go beyond the 65536 steps of the counter, so a pass after a wrap would show up
    // too.
    const int before = firstPass ? firstPass - 1 : 70000;
    ticks(recorder, before);
    QCOMPARE(devDataRows().size(), 0);
    if (!firstPass)
        return;
    recorder.saveDevData();
    QCOMPARE(devDataRows().size(), 4); // vIds 10000 and 10003 of both devices
    // The pass resets the counter, so the next one needs the full number of ticks again.
    QCOMPARE(recorder.tickCount(), quint16(0));
    ticks(recorder, firstPass);
    QCOMPARE(devDataRows().size(), 8);
}

void TstDevDataSave::passFiltering_data()
{
    QTest::addColumn<double>("limited");   // value of vId 10003, limits 0 to 100
    QTest::addColumn<int>("online");       // link counter of device 1
    QTest::addColumn<QStringList>("vNames"); // vNameId of the rows of device 1
    // Both limits belong to the allowed range: 100 and 0 are recorded, 250 and -1 are not. A value
    // outside drops only its own row, and vId 10000 is still written.
    QTest::newRow("within limits") << 100.0 << 20 << QStringList{"100", "103"};
    QTest::newRow("zero within limits") << 0.0 << 20 << QStringList{"100", "103"};
    QTest::newRow("above the limit") << 250.0 << 20 << QStringList{"100"};
    QTest::newRow("below the limit") << -1.0 << 20 << QStringList{"100"};
    // Without a link nothing of the device is recorded, unlike the snapshots, which ignore the
    // link.
    QTest::newRow("no link") << 50.0 << 0 << QStringList{};
}

void TstDevDataSave::passFiltering()
{
    QFETCH(double, limited);
    QFETCH(int, online);
    QFETCH(QStringList, vNames);
    QVERIFY(g_dataBase.setVal(1, UpsLimited, limited, 0, MyDataBase::eSrcDevice));
    g_dataBase.devData(1)->onlineCount = quint16(online);
    DevDataSave recorder;
    const qint64 start = now();
    ticks(recorder, 61);
    QStringList names;
    for (const QString &row : devDataRows()) {
        // Device 2 is recorded in the same pass; the prefix picks device type 2 with devId 0,
        // which is device 1.
        if (row.startsWith("2,0,")) {
            names << row.section(',', 3, 3);
            QVERIFY(row.section(',', 6, 6).toLongLong() >= start);
        }
    }
    QCOMPARE(names, vNames);
}

void TstDevDataSave::startTwice()
{
    DevDataSave recorder;
    recorder.start();
    // The second call must not connect the timer again.
    recorder.start();
    // Two connections would serve one timeout twice: the count would step from 0 to 2.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.tickCount() > 0, 5000);
    QCOMPARE(recorder.tickCount(), quint16(1));
}

QTEST_GUILESS_MAIN(TstDevDataSave)
#include "tst_devdatasave.moc"
