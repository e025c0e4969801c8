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
    g_dataBase.stop(QStringLiteral("COM5"));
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
    QTest::addColumn<bool>("answered"); // the engine sees an ended reception

    QTest::newRow("badcrc") << "badcrc" << true;
    QTest::newRow("badaddr") << "badaddr" << true;
    QTest::newRow("badfunc") << "badfunc" << true;
    QTest::newRow("exception") << "exception 2" << true;
    QTest::newRow("truncate") << "truncate" << true;
    QTest::newRow("garbage") << "garbage" << true;
    QTest::newRow("late reply") << "delay 2500 count 1" << false;
}

void TstDeviceFaults::hostileRepliesChangeNoValue()
{
    QFETCH(QString, fault);
    QFETCH(bool, answered);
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

QTEST_GUILESS_MAIN(TstDeviceFaults)
#include "tst_devicefaults.moc"
