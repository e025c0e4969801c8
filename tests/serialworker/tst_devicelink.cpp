/*
 * Runs g_dataBase against a simulated UPS and checks the delivered values, the copied history log,
 * and the link counter with its alarm. The record database is opened once for the whole run, while
 * each test makes its own Simulator in m_sim. cleanup() stops the port and deletes that simulator,
 * so the next test starts from a new connection.
 */
#include "enginefixture.h"
#include "linkfixture.h"
#include "simulator.h"

#include "RecordDb.h"
#include "mydatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace LinkFixture;

// The device side against the simulator: what it serves, its history log, a lost line.
class TstDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void valuesMatchTheSimulator_data();
    void valuesMatchTheSimulator();
    void historyLogIsCopied_data();
    void historyLogIsCopied();
    void lineDownRaisesTheAlarm();

private:
    void connectTo(int model, const QString &mode);

    Simulator *m_sim = nullptr;
};

void TstDeviceLink::initTestCase()
{
    EngineFixture::prepareFolders();
    QVERIFY(openRecordDb());
}

void TstDeviceLink::cleanup()
{
    // The port is stopped first, while the simulator's end of the line still exists. Resetting
    // m_sim keeps a later cleanup() from deleting it twice when a test ends before making a new
    // one.
    EngineFixture::stopPort(kCom);
    delete m_sim;
    m_sim = nullptr;
}

void TstDeviceLink::cleanupTestCase()
{
    closeRecordDb();
}

void TstDeviceLink::connectTo(int model, const QString &mode)
{
    // Kept in the member so that cleanup() frees it even when a check ends the test early.
    m_sim = new Simulator;
    LinkFixture::connectTo(*m_sim, model, mode);
}

void TstDeviceLink::valuesMatchTheSimulator_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");

    QTest::newRow("model 2 rtu") << 2 << "rtu";
    QTest::newRow("model 2 ascii") << 2 << "ascii";
    QTest::newRow("model 3 rtu") << 3 << "rtu";
    QTest::newRow("model 3 ascii") << 3 << "ascii";
}

void TstDeviceLink::valuesMatchTheSimulator()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    connectTo(model, mode);

    // A page reads everything the device has: all of it is polled until delivered.
    readRows(QStringLiteral("1000-29999"), 0);
    // The expected count ignores the received flag, so the two sizes meet only when every
    // delivered parameter has its value from the device.
    QTRY_COMPARE_WITH_TIMEOUT(receivedParameters().size(), polledParameterCount(), 20000);
    const QList<Polled> received = receivedParameters();
    const QStringList wrong = mismatches(*m_sim, received);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TstDeviceLink::historyLogIsCopied_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");

    QTest::newRow("model 2 rtu") << 2 << "rtu";
    QTest::newRow("model 3 ascii") << 3 << "ascii";
}

void TstDeviceLink::historyLogIsCopied()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    // Both files go before init(), or entries copied by an earlier run could be counted here.
    QFile::remove(QStringLiteral("data/hislog.db"));
    QFile::remove(QStringLiteral("data/tmphislog.db"));
    // connectTo() is not used because the log must be cleared and filled before init() connects;
    // the copier then finds all three events.
    m_sim = new Simulator;
    QVERIFY(m_sim->start(model, mode, kCom));
    QCOMPARE(m_sim->command(QStringLiteral("clear-log")), QStringLiteral("ok"));
    const QList<QPair<int, int>> events{{17, 3}, {42, 5}, {99, 1}};
    for (const auto &e : events)
        QVERIFY(m_sim->command(QStringLiteral("event %1 %2").arg(e.first).arg(e.second)).startsWith(QLatin1String("ok")));
    writeDevice(model, mode);
    QVERIFY(g_dataBase.init());

    const QString name = QStringLiteral("hislog-check");
    // Called again at each try of the wait below. While the table dev1 is not there yet the query
    // fails and the list stays empty, which just means another try.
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
        // The query is already out of scope; the handle must go too, since removeDatabase()
        // expects no user of the connection. The name is then free for the next call.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return rows;
    };
    QTRY_COMPARE_WITH_TIMEOUT(copied().size(), events.size(), 15000);
    // The rows come ordered by id, so the sequence counts as well: {17, 3} must be first and {99,
    // 1} last.
    QCOMPARE(copied(), events);
}

void TstDeviceLink::lineDownRaisesTheAlarm()
{
    connectTo(2, QStringLiteral("rtu"));
    // Waits for the up state, 1, so that the 2 checked later is a real change.
    QTRY_COMPARE(imageValue(1000), 1.0);

    // Set once the line is gone: a reply ending just before would set it back to 30.
    QCOMPARE(m_sim->command(QStringLiteral("line down")), QStringLiteral("ok"));
    QTest::qWait(200);
    // From 1 a single give-up reaches 0. From 30 it would take thirty of them, far longer than the
    // 4500 ms allowed below.
    setOnlineCount(1);
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(0), 4500);
    QTRY_COMPARE(imageValue(1000), 2.0);
    QTRY_VERIFY(listedAlarms() >= 1);

    QCOMPARE(m_sim->command(QStringLiteral("line up")), QStringLiteral("ok"));
    // One answer is enough to put the counter back to 30; it does not climb step by step.
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 4500);
    QTRY_COMPARE(imageValue(1000), 1.0);
}

QTEST_GUILESS_MAIN(TstDeviceLink)
#include "tst_devicelink.moc"
