/*
 * Drives the connection bar of the main window against a simulated UPS and checks what a press of
 * its button changes: the messages, the input locks, the polling timer, the page set shown and the
 * saved device file. One panel and one simulator serve all the tests, which QtTest runs in the
 * order of the slots. init() puts the bar back to disconnected, COM1, address 1 and the first
 * model before each test. The last test leaves the connection up because cleanupTestCase() checks
 * leaving while connected, so its place in the order matters.
 */
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "barfixture.h"
#include "formmain.h"
#include "mydatabase.h"
#include "simpanel.h"
#include "wgttitlebarext.h"

using namespace BarFixture;

namespace {

// Counts the connection events each widget receives.
class ConnectEventCounter : public QObject
{
public:
    // A widget that received nothing has no entry and value() gives 0 for it, so a missed event
    // shows up just as a doubled one does.
    QHash<QObject *, int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Type(eEventDevConnect))
            ++counts[watched];
        // False lets the event go on to its receiver, so counting does not change what the window
        // does.
        return false;
    }
};

// The UPS's link counter: 30 while it answers.
quint16 deviceOnlineCount()
{
    // Held until the return, so the table is found and read under one lock. No table gives 0, and
    // a waiting caller simply polls again.
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(1);
    return table ? table->onlineCount : 0;
}

} // namespace

// Connect and disconnect against the simulated UPS on COM1, in a program folder that holds the
// plug-ins and the configuration, as the program runs.
class TstConnectionBarSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void connectStartsTheDeviceSide();
    void muteReachesTheDevice();
    void disconnectTellsEveryWidget();
    void secondModelReplacesTheFile();
    void goodConnectAfterAFailedOne();
    void deadPortStillConnects();
    void damagedDeviceStoreIsRebuilt();
    void screenshotConnected();

private:
    // One button connects and disconnects, so the state before the press decides what it does. An
    // empty list means that no message came up.
    QStringList press() { return m_panel.press(button()); }
    QString word(const char *key) const;

    SimPanel m_panel;
    // Taken from m_panel once it is open, and not deleted here.
    FormMain *m_main = nullptr;
};

void TstConnectionBarSim::initTestCase()
{
    QVERIFY(m_panel.open());
    m_main = m_panel.window();
    QVERIFY(m_panel.startSimulator(2));
}

void TstConnectionBarSim::cleanupTestCase()
{
    // Leaving while connected (the screenshot left it so): the window stops the device side.
    QVERIFY(bar()->isConnected());
    m_panel.close();
    QCOMPARE(g_dataBase.devCount(), 0);
}

// A test that fails half-way returns early and may leave the bar connected. A press toggles, so
// the state is checked first.
void TstConnectionBarSim::init()
{
    if (bar()->isConnected())
        press();
    reshow();
    QCOMPARE(ports()->currentText(), QStringLiteral("COM1"));
    address()->setText(QStringLiteral("1"));
    // Index 0 is the model with protocol and page set 2, index 1 the one with 3.
    models()->setCurrentIndex(0);
}

QString TstConnectionBarSim::word(const char *key) const
{
    return m_main->m_language->getWord(QString::fromLatin1(key));
}

void TstConnectionBarSim::connectStartsTheDeviceSide()
{
    // The spy must exist before the press, or a signal sent during it would be lost.
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);
    QCOMPARE(press(), QStringList());

    QVERIFY(bar()->isConnected());
    QCOMPARE(button()->text(), word("strClose2"));
    for (QWidget *input : inputs())
        QVERIFY(!input->isEnabled());
    QVERIFY(m_main->m_timer->isActive());
    QCOMPARE(m_main->m_timer->interval(), 1000);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 2);
    QCOMPARE(m_main->m_stack->currentIndex(), 2);

    // The port name COM1 is saved as the number 1, and the address text "1" as a number too.
    const QJsonObject dev = firstDevice();
    QCOMPARE(dev.value("com").toInt(), 1);
    QCOMPARE(dev.value("addr").toInt(), 1);

    // The port list is refreshed while connected; the inputs stay locked.
    reshow();
    for (QWidget *input : inputs())
        QVERIFY(!input->isEnabled());
}

void TstConnectionBarSim::muteReachesTheDevice()
{
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    QVERIFY(m_panel.sim().waitFor(20011, QStringLiteral("0")));
    // The icon follows the device only on the timer's ticks, so it is polled for up to 5 seconds
    // instead of compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/voice"), 5000);

    auto *mute = m_main->m_titleBarExt->findChild<QPushButton *>(QStringLiteral("btnMute"));
    mute->click();
    QVERIFY(m_panel.sim().waitFor(20011, QStringLiteral("1")));
    // The device's own state, read on the next ticks, keeps the icon where the button put it.
    QTest::qWait(2500);
    // The wait of 2500 ms spans at least two ticks of the 1000 ms timer, so a stale reading would
    // have turned the icon back by now.
    QCOMPARE(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/escVoice"));
    mute->click();
    QVERIFY(m_panel.sim().waitFor(20011, QStringLiteral("0")));

    // Set on the device itself: the title bar follows on the next ticks.
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 20011 1")).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/escVoice"), 5000);
    QCOMPARE(m_panel.sim().command(QStringLiteral("set 20011 0")).left(2), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(m_main->m_titleBarExt->voiceIcon(), QStringLiteral(":/image/voice"), 5000);
}

void TstConnectionBarSim::disconnectTellsEveryWidget()
{
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    // Taken after the connect has saved its device, so the later comparison shows that a
    // disconnect leaves the file alone.
    const QByteArray file = readDevPro();

    ConnectEventCounter counter;
    // A filter on the application object sees the events of every widget, without one being
    // installed on each.
    qApp->installEventFilter(&counter);
    QCOMPARE(press(), QStringList());
    // Delivers events that were posted rather than sent, while the filter is still there to count
    // them.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);

    QVERIFY(!bar()->isConnected());
    QVERIFY(!m_main->m_timer->isActive());
    for (QWidget *input : inputs())
        QVERIFY(input->isEnabled());
    QCOMPARE(button()->text(), word("str2864"));
    QCOMPARE(readDevPro(), file);
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        QCOMPARE(counter.counts.value(w), 1);
    QCOMPARE(m_main->m_stack->currentIndex(), 2);   // a disconnect keeps the set shown
}

void TstConnectionBarSim::secondModelReplacesTheFile()
{
    // The IP and port differ from the defaults and "name" is an extra key: the connect must carry
    // the first two over, change proto from 2 to 3 and drop the name.
    writeDevPro(R"([{"devType":2,"devId":0,"proto":2,"portType":1,"com":1,"addr":1,"baud":9600,"mode":0,)"
                R"("IP":"192.168.1.20","port":8080,"name":"kept?"}])");
    reshow();
    models()->setCurrentIndex(1);
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 3);
    QCOMPARE(m_main->m_stack->currentIndex(), 3);

    const QJsonArray devices = QJsonDocument::fromJson(readDevPro()).array();
    // Still one entry: the second model takes the place of the first and is not added after it.
    QCOMPARE(devices.size(), 1);
    const QJsonObject dev = devices.first().toObject();
    QCOMPARE(dev.value("proto").toInt(), 3);
    QCOMPARE(dev.value("IP").toString(), QStringLiteral("192.168.1.20"));
    QCOMPARE(dev.value("port").toInt(), 8080);
    QVERIFY(!dev.contains("name"));
    press();
    m_main->showPageSet(2);
}

void TstConnectionBarSim::goodConnectAfterAFailedOne()
{
    QFile::remove(devProPath());
    // A folder standing at the file's path makes the save fail whatever rights the user running
    // the test has.
    QVERIFY(QDir().mkpath(devProPath()));
    QCOMPARE(press(), QStringList{word("strSaveFail")});
    QVERIFY(!bar()->isConnected());
    QVERIFY(!m_main->m_timer->isActive());
    QVERIFY(QDir().rmdir(devProPath()));

    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    QVERIFY(m_main->m_timer->isActive());
    QCOMPARE(firstDevice().value("addr").toInt(), 1);
    press();

    // The device side does not start without its configuration, and starts again once it is back.
    QVERIFY(QFile::rename(QStringLiteral("cfg/proto.db"), QStringLiteral("cfg/proto.db.away")));
    // The texts are kept and compared only after proto.db is back, so a failed comparison cannot
    // leave the later tests without it.
    const QStringList texts = press();
    QVERIFY(QFile::rename(QStringLiteral("cfg/proto.db.away"), QStringLiteral("cfg/proto.db")));
    QCOMPARE(texts, QStringList{word("strConnInitFail")});
    QVERIFY(!bar()->isConnected());
    QVERIFY(!m_main->m_timer->isActive());
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
}

void TstConnectionBarSim::deadPortStillConnects()
{
    // A port that cannot be opened is the worker's to retry; the communication alarm reports it.
    const QString dead = QCoreApplication::applicationDirPath() + QStringLiteral("/dev/COM9");
    // QFile::link() fails if the name is taken, so a link left by a broken-off run goes first.
    QFile::remove(dead);
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/tty"), dead));
    reshow();
    // If COM9 were not listed, findText() would give -1 and clear the choice, and the next check
    // would fail.
    ports()->setCurrentIndex(ports()->findText(QStringLiteral("COM9")));
    QCOMPARE(ports()->currentText(), QStringLiteral("COM9"));

    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    QVERIFY(m_main->m_timer->isActive());
    QCOMPARE(firstDevice().value("com").toInt(), 9);
    press();
    QVERIFY(!bar()->isConnected());

    QFile::remove(dead);
    // Puts the saved device back on COM1, the port init() checks for, in place of the 9 saved
    // above.
    writeDevPro(R"([{"devType":2,"devId":0,"proto":2,"portType":1,"com":1,"addr":1,"baud":9600,"mode":0,)"
                R"("IP":"","port":0}])");
}

void TstConnectionBarSim::damagedDeviceStoreIsRebuilt()
{
    const QString store = QStringLiteral("data/devCfg.db");
    const QString aside = store + QStringLiteral(".bad");
    // With an older copy gone, the file found aside at the end can only come from this run.
    QFile::remove(aside);
    QCOMPARE(press(), QStringList());   // a sound store, held by the database plug-in while connected
    press();
    // 17 characters repeated 100 times, 1700 bytes that are no SQLite file. The block below closes
    // the file, so all of it is on disk before the next press.
    const QByteArray garbage = QByteArray("no database here ").repeated(100);
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(garbage), qint64(garbage.size()));
    }

    // The damage is handled without any message to the operator.
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    QTRY_COMPARE_WITH_TIMEOUT(deviceOnlineCount(), quint16(30), 5000);
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    // The plug-in's connection is on the new store, not on the file moved aside.
    QSqlDatabase plugin = QSqlDatabase::database(QStringLiteral("dev_sqlite"), false);
    // The connection was fetched with false, which does not open it, so this tells the state the
    // plug-in itself left it in.
    QVERIFY(plugin.isOpen());
    QSqlQuery rows(plugin);
    QVERIFY2(rows.exec(QStringLiteral("select count(*) from devCfg")) && rows.next(),
             qPrintable(rows.lastError().text()));
    // An empty table would pass the query, so the rebuilt store must hold rows as well.
    QVERIFY(rows.value(0).toInt() > 0);
}

// Must stay the last slot and must not disconnect, since cleanupTestCase() expects the connection
// to be up.
void TstConnectionBarSim::screenshotConnected()
{
    QCOMPARE(press(), QStringList());
    QVERIFY(bar()->isConnected());
    // Shown as connected, and the device answers.
    QCOMPARE(button()->text(), word("strClose2"));
    QVERIFY(button()->property("connected").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(deviceOnlineCount(), quint16(30), 5000);
    QTest::qWait(2500);   // a few page polls, so the pages show the device's values
    QCOMPARE(m_main->size(), QSize(1200, 800));
    QVERIFY(m_panel.shoot(QStringLiteral("window_connected.png")));
}

QTEST_MAIN(TstConnectionBarSim)
#include "tst_connectionbar_sim.moc"
