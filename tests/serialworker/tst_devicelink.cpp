#include "enginefixture.h"
#include "simulator.h"

#include "ProCfgLoad.h"
#include "RecordDb.h"
#include "RequestRecord.h"
#include "communicate.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kCom = 5;
constexpr quint16 kUps = 1;
constexpr int kInspect = 12;       // read mark of the test: keeps nothing polled
constexpr quint16 kVolts = 10006;  // a measured value with coff 0.1 in the sample models

quint16 onlineCount()
{
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    return table ? table->onlineCount : 0xFFFF;
}

void setOnlineCount(quint16 count)
{
    QMutexLocker locker(g_dataBase.mutex());
    if (DevDataStruct *table = g_dataBase.devData(kUps))
        table->onlineCount = count;
}

int indexOf(quint16 vId)
{
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    return table ? ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex), vId) : -1;
}

double imageValue(quint16 vId)
{
    double v = -1;
    g_dataBase.getVal(kUps, static_cast<quint16>(indexOf(vId)), &v, kInspect);
    return v;
}

// The rows the request path answers for a read of vIdList by reader readBit.
QList<QMap<QString, QString>> readRows(const QString &vIdList, int readBit)
{
    Communicate communicate;
    DataRecv recv;
    QList<QMap<QString, QString>> rows;
    QObject::connect(&recv, &DataRecv::sendRecvFinished,
                     [&](QList<QMap<QString, QString>> &newData, StsVal, int) { rows = newData; });
    RequestRecord cmd;
    cmd.type = 1;
    cmd.devType = 2;
    cmd.readBit = readBit;
    cmd.frameId = 7;
    cmd.vIdList = vIdList;
    communicate.sendCmdData(&cmd, &recv);
    return rows;
}

struct Polled {
    quint16 vId = 0;
    int index = 0;
    bool text = false;
    int prec = 1;
};

// Every parameter the device delivers (it has a read function), whose value came from it.
QList<Polled> receivedParameters()
{
    QList<Polled> out;
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    const ProCfgStruct *cfg = g_dataBase.devCfg(kUps);
    if (!table || !cfg)
        return out;
    for (int i = cfg->end0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *p = cfg->params.at(i);
        if (!p->rFunc.isEmpty() && p->vType <= 1 && (table->values.at(i)->flags & eValReceived))
            out.append({p->vId, i, p->vType == 1, qMax<int>(1, p->vPrec)});
    }
    return out;
}

// Compares each delivered value with what the simulator serves; the mismatches as text.
QStringList mismatches(Simulator &sim, const QList<Polled> &params)
{
    QStringList wrong;
    for (const Polled &p : params) {
        const QList<QMap<QString, QString>> rows = readRows(QString::number(p.vId), kInspect);
        const QString ours = rows.value(0).value(QStringLiteral("0"));
        const QString served = sim.get(p.vId);
        bool same = false;
        if (p.text) {
            same = ours == served;
        } else {
            const double a = ours.toDouble();
            const double b = served.toDouble();
            same = std::fabs(a - b) <= 1.0 / p.prec + 1e-6 * std::fabs(b);
        }
        if (!same)
            wrong << QStringLiteral("%1: ours %2, served %3").arg(p.vId).arg(ours, served);
    }
    return wrong;
}

void writeDevice(int model, const QString &mode)
{
    EngineFixture::writeDevFile(model, kCom, mode == QLatin1String("ascii") ? 1 : 0);
}

} // namespace

class TestDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void valuesMatchTheSimulator_data();
    void valuesMatchTheSimulator();
    void hostileRepliesChangeNoValue_data();
    void hostileRepliesChangeNoValue();
    void historyLogIsCopied_data();
    void historyLogIsCopied();
    void lineDownRaisesTheAlarm();

private:
    void connectTo(int model, const QString &mode, const QStringList &extra = {});

    Simulator *m_sim = nullptr;
};

void TestDeviceLink::initTestCase()
{
    EngineFixture::prepareFolders();
    QVERIFY(openRecordDb());
}

void TestDeviceLink::cleanup()
{
    g_dataBase.stop(QStringLiteral("COM5"));
    delete m_sim;
    m_sim = nullptr;
}

void TestDeviceLink::cleanupTestCase()
{
    closeRecordDb();
}

void TestDeviceLink::connectTo(int model, const QString &mode, const QStringList &extra)
{
    m_sim = new Simulator;
    QVERIFY(m_sim->start(model, mode, kCom, extra));
    writeDevice(model, mode);
    QVERIFY(g_dataBase.init());
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
}

void TestDeviceLink::valuesMatchTheSimulator_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");

    QTest::newRow("model 2 rtu") << 2 << "rtu";
    QTest::newRow("model 3 ascii") << 3 << "ascii";
}

void TestDeviceLink::valuesMatchTheSimulator()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    connectTo(model, mode);

    // A page reads everything the device has: all of it is polled until delivered.
    readRows(QStringLiteral("1000-29999"), 0);
    QTest::qWait(4000);
    const QList<Polled> received = receivedParameters();
    QVERIFY2(received.size() > 40, qPrintable(QString::number(received.size())));
    const QStringList wrong = mismatches(*m_sim, received);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TestDeviceLink::hostileRepliesChangeNoValue_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answered"); // the engine sees an ended reception

    QTest::newRow("badcrc") << "badcrc" << true;
    QTest::newRow("badaddr") << "badaddr" << true;
    QTest::newRow("badfunc") << "badfunc" << true;
    QTest::newRow("exception") << "exception 2" << true;
    QTest::newRow("truncate") << "truncate" << true;
    QTest::newRow("garbage") << "garbage" << true;
    QTest::newRow("late reply") << "delay 2500 count 1" << false;
}

void TestDeviceLink::hostileRepliesChangeNoValue()
{
    QFETCH(QString, fault);
    QFETCH(bool, answered);
    connectTo(2, QStringLiteral("rtu"));
    readRows(QStringLiteral("1000-19999"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(imageValue(kVolts), m_sim->get(kVolts).toDouble(), 3000);
    const double before = imageValue(kVolts);
    QTest::qWait(1000);
    const QList<Polled> received = receivedParameters();

    QVERIFY(m_sim->command(QStringLiteral("fault ") + fault).startsWith(QLatin1String("ok")));
    QCOMPARE(m_sim->command(QStringLiteral("set %1 %2").arg(kVolts).arg(before + 11)), QStringLiteral("ok"));
    for (int k = 0; k < 6; ++k) {
        readRows(QStringLiteral("1000-19999"), 0);
        QTest::qWait(250);
        QCOMPARE(imageValue(kVolts), before);
        if (answered)
            QCOMPARE(onlineCount(), quint16(30)); // whatever arrived counts as an answer
    }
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

void TestDeviceLink::historyLogIsCopied_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");

    QTest::newRow("model 2 rtu") << 2 << "rtu";
    QTest::newRow("model 3 ascii") << 3 << "ascii";
}

void TestDeviceLink::historyLogIsCopied()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    QFile::remove(QStringLiteral("data/hislog.db"));
    QFile::remove(QStringLiteral("data/tmphislog.db"));
    m_sim = new Simulator;
    QVERIFY(m_sim->start(model, mode, kCom));
    QCOMPARE(m_sim->command(QStringLiteral("clear-log")), QStringLiteral("ok"));
    const QList<QPair<int, int>> events{{17, 3}, {42, 5}, {99, 1}};
    for (const auto &e : events)
        QVERIFY(m_sim->command(QStringLiteral("event %1 %2").arg(e.first).arg(e.second)).startsWith(QLatin1String("ok")));
    writeDevice(model, mode);
    QVERIFY(g_dataBase.init());

    const QString name = QStringLiteral("hislog-check");
    auto copied = [&name]() {
        QList<QPair<int, int>> rows;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral("data/hislog.db"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select hisStrId, modId from dev1 order by id"))) {
                while (query.next())
                    rows.append({query.value(0).toInt(), query.value(1).toInt()});
            }
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return rows;
    };
    QTRY_COMPARE_WITH_TIMEOUT(copied().size(), events.size(), 15000);
    QCOMPARE(copied(), events);
}

void TestDeviceLink::lineDownRaisesTheAlarm()
{
    connectTo(2, QStringLiteral("rtu"));
    QTRY_COMPARE(imageValue(1000), 1.0);
    setOnlineCount(1);

    QCOMPARE(m_sim->command(QStringLiteral("line down")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 4500);
    QTRY_COMPARE(imageValue(1000), 2.0);
    double listed = 0;
    g_dataBase.getVal(0, MyDataBase::eLocalAlarmCount3, &listed, kInspect);
    QVERIFY(listed >= 1);

    QCOMPARE(m_sim->command(QStringLiteral("line up")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 4500);
    QTRY_COMPARE(imageValue(1000), 1.0);
}

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
