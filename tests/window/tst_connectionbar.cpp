/*
 * Checks which inputs make the connection bar refuse a connect, which message it shows and what is
 * left in the device file. init() gives each test no device file, an empty address and COM7 as the
 * first port. A test then fills the fields, or writes a device file and calls reshow() so that the
 * bar reads it, presses connect and compares the texts of the boxes. Expected texts are a language
 * prefix plus the text's key, as in "en:strSaveFail", because the window is given a FakeLanguage.
 */
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "CustomEventType.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "fakelanguage.h"
#include "formmain.h"
#include "wgtmsgbox_h.h"

using namespace BarFixture;

// The connection bar's own checks, none of which needs a running device side: this folder
// holds no configuration, so the device side never starts here.
class TstConnectionBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this before each test function and again before each data row, so rows do not
    // inherit each other's device file or address.
    void init();

    void nothingWithoutAddressOrPort_data();
    void nothingWithoutAddressOrPort();
    void addressOutsideModbusRangeRefused_data();
    void addressOutsideModbusRangeRefused();
    void portOutsideTheNamesRefused_data();
    void portOutsideTheNamesRefused();
    void unwritableDeviceFileStaysDisconnected();
    void failedWriteKeepsDeviceFile();
    void deviceSideNotStartingStaysDisconnected();
    void deviceFileIsReadBackOnShow();
    void deviceFileOfAnotherTypeIgnored();
    void languageChangeKeepsOnePortType();
    void shownItemsAreWhatConnectWrites();

private:
    // Presses connect and answers every message box with OK; the texts of the boxes seen.
    QStringList pressConnect();
    // A failing check in here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void expectDisconnected();

    FormMain *m_main = nullptr;
    // Shared by all tests through the window's pointer, so a test that changes the prefix has to
    // put it back.
    FakeLanguage m_language;
    QString m_comDir;
};

void TstConnectionBar::initTestCase()
{
    applyAppStyle();   // the look the program has
    WgtMsgBox_H::setSelfCloseInterval(2000);
    // The relative path in the next line depends on this.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QFile::remove(QStringLiteral("cfg/proto.db"));
    // One pseudo port of our own in the link folder, so the list is not empty.
    m_comDir = QCoreApplication::applicationDirPath() + QStringLiteral("/dev");
    QDir().mkpath(m_comDir);
    // QFile::link() fails when the name exists, so a link left by an aborted run has to go first.
    // A leftover COM3 would also take the first place in the list, where init() expects COM7.
    QFile::remove(m_comDir + QStringLiteral("/COM7"));
    QFile::remove(m_comDir + QStringLiteral("/COM3"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_comDir + QStringLiteral("/COM7")));
    // Set before the window is built, so that its first look for ports already uses the link
    // folder.
    qputenv("UPS_COM_DIR", m_comDir.toLocal8Bit());

    m_main = new FormMain;
    m_main->m_language = &m_language;
    // The bar was built before the language was set, so this event makes it take its texts again.
    // The event queue owns the event and deletes it.
    QCoreApplication::postEvent(bar(), new QEvent(QEvent::Type(eEventLanguage)));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TstConnectionBar::cleanupTestCase()
{
    delete m_main;
    // Removes the link itself, not the /dev/null it points to.
    QFile::remove(m_comDir + QStringLiteral("/COM7"));
}

void TstConnectionBar::init()
{
    // Has to come before reshow(), or the bar would restore the previous test's device. It removes
    // a file but not a folder.
    QFile::remove(devProPath());
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    reshow();
    address()->clear();
    QVERIFY(ports()->count() > 0);
    // Tests that choose no port count on this one and expect com 7 in the written file.
    QCOMPARE(ports()->itemText(0), QStringLiteral("COM7"));
}

QStringList TstConnectionBar::pressConnect()
{
    // Has to live through both the click and the event processing, as it collects the texts of the
    // boxes seen meanwhile.
    BoxAnswer answer(m_main, QStringLiteral("btnOk"));
    button()->click();
    QCoreApplication::processEvents();
    return answer.texts;
}

// A refused connect must leave no half-connected state: the flag is down, the poll timer is idle,
// the inputs can be edited and the button again carries its connect caption.
void TstConnectionBar::expectDisconnected()
{
    QVERIFY(!bar()->isConnected());
    QVERIFY(!m_main->m_timer->isActive());
    for (QWidget *input : inputs())
        QVERIFY(input->isEnabled());
    QCOMPARE(button()->text(), QStringLiteral("en:str2864"));
}

void TstConnectionBar::nothingWithoutAddressOrPort_data()
{
    QTest::addColumn<QString>("addr");
    QTest::addColumn<bool>("withPorts");
    QTest::newRow("no address") << "" << true;
    QTest::newRow("no port") << "1" << false;
}

void TstConnectionBar::nothingWithoutAddressOrPort()
{
    QFETCH(QString, addr);
    QFETCH(bool, withPorts);
    address()->setText(addr);
    const QString emptyDir = QCoreApplication::applicationDirPath() + QStringLiteral("/nodev");
    if (!withPorts) {
        QDir().mkpath(emptyDir);
        qputenv("UPS_COM_DIR", emptyDir.toLocal8Bit());
        // Comes before the clear() below, because showing the bar fills the port list anew.
        reshow();
        ports()->clear();   // the system's own ports, if this machine has any
    }
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);

    // A missing address or port is passed over without any box, unlike an address that is out of
    // range.
    QCOMPARE(pressConnect(), QStringList());
    expectDisconnected();
    QVERIFY(!QFile::exists(devProPath()));
    QCOMPARE(changes.count(), 0);
    // init() of the next test expects COM7 again, so the link folder has to be back.
    qputenv("UPS_COM_DIR", m_comDir.toLocal8Bit());
}

// Valid addresses are 1 to 247, so 0 and 248 lie just outside. 300 cut to a byte would be 44, a
// valid address, and 99999999999 does not fit a 32-bit int; neither may slip through by
// conversion.
void TstConnectionBar::addressOutsideModbusRangeRefused_data()
{
    QTest::addColumn<QString>("addr");
    QTest::newRow("broadcast") << "0";
    QTest::newRow("past the last slave") << "248";
    QTest::newRow("past a byte") << "300";
    QTest::newRow("past an int") << "99999999999";
}

void TstConnectionBar::addressOutsideModbusRangeRefused()
{
    QFETCH(QString, addr);
    address()->setText(addr);
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);

    QCOMPARE(pressConnect(), QStringList{QStringLiteral("en:strMdbAddrRange")});
    expectDisconnected();
    // The address is checked before anything is written, so no device file may appear.
    QVERIFY(!QFile::exists(devProPath()));
    QCOMPARE(changes.count(), 0);

    // Also when the address comes from a restored device file.
    writeDevPro(R"([{"devType":2,"devId":0,"proto":2,"portType":1,"com":7,"addr":)" + addr.toLatin1()
                + R"(,"baud":9600,"mode":0,"IP":"","port":0}])");
    // Kept to show that the refused connect leaves the restored file unchanged byte for byte.
    const QByteArray restored = readDevPro();
    reshow();
    QCOMPARE(pressConnect(), QStringList{QStringLiteral("en:strMdbAddrRange")});
    expectDisconnected();
    QCOMPARE(readDevPro(), restored);
}

// The large values would become valid ports if they were narrowed: 257 - 256 = 1, 263 - 256 = 7,
// and 4294967297 is 2^32 + 1, which is 1 in 32 bits. COM7 even exists here, so 263 would go
// unnoticed.
void TstConnectionBar::portOutsideTheNamesRefused_data()
{
    QTest::addColumn<QByteArray>("com");
    QTest::newRow("0") << QByteArray("0");
    QTest::newRow("256") << QByteArray("256");
    QTest::newRow("257, COM1 as a byte") << QByteArray("257");
    QTest::newRow("263, COM7 as a byte") << QByteArray("263");
    QTest::newRow("4294967297") << QByteArray("4294967297");
}

void TstConnectionBar::portOutsideTheNamesRefused()
{
    QFETCH(QByteArray, com);
    // The address 1 is valid, so only the port can be the reason for the refusal. The number is
    // spliced in as text, which lets it exceed an int.
    writeDevPro(R"([{"devType":2,"devId":0,"proto":2,"portType":1,"com":)" + com
                + R"(,"addr":1,"baud":9600,"mode":0,"IP":"","port":0}])");
    const QByteArray restored = readDevPro();
    reshow();
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);

    QCOMPARE(pressConnect(), QStringList{QStringLiteral("en:strConnNoPort")});
    expectDisconnected();
    QCOMPARE(readDevPro(), restored);
    QCOMPARE(changes.count(), 0);

    // Once a port is shown again, the bar connects to it.
    writeDevPro(R"([{"devType":2,"devId":0,"proto":2,"portType":1,"com":7,"addr":1,"baud":9600,"mode":0}])");
    reshow();
    QCOMPARE(ports()->currentText(), QStringLiteral("COM7"));
}

void TstConnectionBar::unwritableDeviceFileStaysDisconnected()
{
    // A folder where the file should be: it cannot be opened for writing.
    QVERIFY(QDir().mkpath(devProPath()));
    address()->setText(QStringLiteral("1"));
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);

    // The save message, not the one for a failed start, shows that the file is written before the
    // device side is started.
    QCOMPARE(pressConnect(), QStringList{QStringLiteral("en:strSaveFail")});
    expectDisconnected();
    QCOMPARE(changes.count(), 0);
    // init() cannot remove a folder, so without this the following tests would find it in place of
    // the file.
    QVERIFY(QDir().rmdir(devProPath()));
}

void TstConnectionBar::failedWriteKeepsDeviceFile()
{
    // A file of another device type: read back by nothing, so only the write can change it.
    const QByteArray previous = R"([{"devType":1,"com":7}])";
    // Written after the reshow() in init(), so the bar has not seen it. Its 23 bytes fit under the
    // limit set below, while a line with all ten keys does not.
    writeDevPro(previous);
    address()->setText(QStringLiteral("1"));

    // Files may grow to 40 bytes only, so the new device line cannot be written whole.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    // Only the soft limit is lowered; a process without privileges may raise that again up to the
    // hard limit, but could not undo a lower hard limit.
    small.rlim_cur = 40;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the bar can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    // The result is compared only after the limit and the handler are restored, because a failing
    // QCOMPARE returns at once and would leave both changed for the rest of the run.
    const QStringList shown = pressConnect();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(shown, QStringList{QStringLiteral("en:strSaveFail")});
    expectDisconnected();
    QCOMPARE(readDevPro(), previous);
}

void TstConnectionBar::deviceSideNotStartingStaysDisconnected()
{
    // The leading zeros must be read as decimal and written as the number 7, as checked below.
    address()->setText(QStringLiteral("007"));
    QSignalSpy changes(bar(), &wgtSerialPort::sigCurProtoChange);

    QCOMPARE(pressConnect(), QStringList{QStringLiteral("en:strConnInitFail")});
    expectDisconnected();
    QCOMPARE(changes.count(), 0);

    // The file was written all the same, as one compact line with the ten keys.
    const QByteArray text = readDevPro();
    QVERIFY(!text.contains(' ') && !text.contains('\n'));
    const QJsonArray devices = QJsonDocument::fromJson(text).array();
    QCOMPARE(devices.size(), 1);
    const QJsonObject dev = devices.first().toObject();
    // QJsonObject keeps its keys sorted, with capitals before small letters, so this list has to
    // be in that order.
    QCOMPARE(dev.keys(), QStringList({"IP", "addr", "baud", "com", "devId", "devType", "mode", "port",
                                      "portType", "proto"}));
    QCOMPARE(dev.value("addr").toInt(), 7);
    QCOMPARE(dev.value("com").toInt(), 7);
    QCOMPARE(dev.value("devType").toInt(), 2);
    QCOMPARE(dev.value("proto").toInt(), 2);
    QCOMPARE(dev.value("portType").toInt(), 1);
    QCOMPARE(dev.value("baud").toInt(), 9600);
}

void TstConnectionBar::deviceFileIsReadBackOnShow()
{
    writeDevPro(R"([{"devType":2,"devId":0,"proto":3,"portType":1,"com":7,"addr":12,"baud":115200,)"
                R"("mode":1,"IP":"10.0.0.9","port":502}])");
    reshow();
    QCOMPARE(address()->text(), QStringLiteral("12"));
    QCOMPARE(ports()->currentText(), QStringLiteral("COM7"));
    // No item matches, yet the connect below must still write 115200: the restored rate is kept
    // while nothing else is chosen. The IP and port, which are not checked on the bar here, must
    // survive in the same way.
    QCOMPARE(bauds()->currentIndex(), -1);   // 115200 is not offered
    QCOMPARE(modes()->currentText(), QStringLiteral("ASCII"));
    QCOMPARE(models()->currentIndex(), 0);   // the model is not read back

    // The boxes are of no interest here, as the file is written before the start of the device
    // side fails.
    pressConnect();
    const QJsonObject dev = firstDevice();
    QCOMPARE(dev.value("baud").toInt(), 115200);
    QCOMPARE(dev.value("mode").toInt(), 1);
    QCOMPARE(dev.value("IP").toString(), QStringLiteral("10.0.0.9"));
    QCOMPARE(dev.value("port").toInt(), 502);
    // The file said 3, but the model list stayed at index 0, which is written as 2.
    QCOMPARE(dev.value("proto").toInt(), 2);
}

void TstConnectionBar::deviceFileOfAnotherTypeIgnored()
{
    // Neither 33 nor 44 may appear: an entry of type 2 does not count when it stands second.
    writeDevPro(R"([{"devType":1,"com":7,"addr":33},{"devType":2,"com":7,"addr":44}])");
    reshow();
    QCOMPARE(address()->text(), QString());
    writeDevPro("not json");
    reshow();
    QCOMPARE(address()->text(), QString());
}

void TstConnectionBar::languageChangeKeepsOnePortType()
{
    auto *portType = control<QComboBox>("comboxSerialPortType");
    m_language.prefix = QStringLiteral("ru:");
    QCoreApplication::postEvent(bar(), new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
    // The item has to be replaced, not added again, when the texts are renewed.
    QCOMPARE(portType->count(), 1);
    QCOMPARE(portType->itemText(0), QStringLiteral("ru:strUart"));
    QCOMPARE(button()->text(), QStringLiteral("ru:str2864"));
    // Later tests compare with "en:" texts, so the prefix is put back and the event is delivered
    // before this test ends.
    m_language.prefix = QStringLiteral("en:");
    QCoreApplication::postEvent(bar(), new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::processEvents();
}

void TstConnectionBar::shownItemsAreWhatConnectWrites()
{
    QCOMPARE(ports()->currentText(), QStringLiteral("COM7"));
    ports()->setCurrentIndex(0);

    // A port appears in front of the chosen one: the list still shows the chosen one.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_comDir + QStringLiteral("/COM3")));
    // COM3 takes index 0 and COM7 moves to 1, so the choice has to follow the name; keeping the
    // index would connect to COM3.
    reshow();
    QCOMPARE(ports()->itemText(0), QStringLiteral("COM3"));
    QCOMPARE(ports()->currentText(), QStringLiteral("COM7"));
    address()->setText(QStringLiteral("5"));
    pressConnect();
    QCOMPARE(firstDevice().value("com").toInt(), 7);

    // The reverse case: COM7 moves back from index 1 to 0 and must still be the one shown.
    QFile::remove(m_comDir + QStringLiteral("/COM3"));
    reshow();
    QCOMPARE(ports()->currentText(), QStringLiteral("COM7"));
}

QTEST_MAIN(TstConnectionBar)
#include "tst_connectionbar.moc"
