/*
 * Checks how COM numbers from 1 to 255 are tied to Linux serial devices. A number comes either
 * from a link named COM<n> in a folder or from the system name plus a fixed offset, and the link
 * wins when both give the same one. A fingerprint of the device folder must change when serial
 * nodes come or go. Temporary folders and made-up port lists keep the results independent of the
 * machine's own ports.
 */
#include <QtTest>

#include "SerialPortNames.h"

using SerialPortNames::Port;
using SerialPortNames::SystemPort;

class TstSerialPortNames : public QObject
{
    Q_OBJECT

private slots:
    void systemPortNumber_data();
    void systemPortNumber();
    void linksFirstThenSystemPorts();
    void environmentFolderIsUsed();
    void fingerprintFollowsSerialNodes();
};

void TstSerialPortNames::systemPortNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    // ttyS adds 1 to the number in the name, ttyUSB adds 101 and ttyACM adds 201. The result 0
    // means that there is no COM number: ttyS255 would give 256, which is over the limit of 255.
    QTest::newRow("ttyS0") << "ttyS0" << 1;
    QTest::newRow("ttyS254") << "ttyS254" << 255;
    QTest::newRow("ttyS255 out of range") << "ttyS255" << 0;
    QTest::newRow("ttyUSB0") << "ttyUSB0" << 101;
    QTest::newRow("ttyUSB99") << "ttyUSB99" << 200;
    QTest::newRow("ttyACM0") << "ttyACM0" << 201;
    QTest::newRow("ttyACM54") << "ttyACM54" << 255;
    QTest::newRow("ttyACM55 out of range") << "ttyACM55" << 0;
    QTest::newRow("other device") << "ttyAMA0" << 0;
    QTest::newRow("pts") << "pts/3" << 0;
    QTest::newRow("no digits") << "ttyS" << 0;
}

void TstSerialPortNames::systemPortNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(SerialPortNames::systemPortNumber(name), number);
}

static QStringList names(const QList<Port> &ports)
{
    QStringList out;
    // Name and path in one string let a single comparison cover both, along with the order of the
    // list.
    for (const Port &p : ports)
        out << p.name + QLatin1Char('=') + p.path;
    return out;
}

void TstSerialPortNames::linksFirstThenSystemPorts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString d = dir.path();
    // Links to character devices, a dangling link, and names the layer must skip.
    QVERIFY(QFile::link("/dev/null", d + "/COM12"));
    QVERIFY(QFile::link("/dev/zero", d + "/COM3"));
    // The target doesn't exist, yet the link still holds number 101, so ttyUSB0 must not appear
    // under it.
    QVERIFY(QFile::link(d + "/nowhere", d + "/COM101"));
    QVERIFY(QFile::link("/dev/null", d + "/COM300"));
    QVERIFY(QFile::link("/dev/null", d + "/COM0"));
    QVERIFY(QFile::link("/dev/null", d + "/ttyS9"));

    const QList<SystemPort> system = {
        {"ttyUSB1", "/dev/ttyUSB1"},
        {"ttyS2", "/dev/ttyS2"},   // COM3: taken by the link
        {"ttyS0", "/dev/ttyS0"},
        {"ttyUSB0", "/dev/ttyUSB0"}, // COM101: taken by the dangling link
        {"ttyAMA0", "/dev/ttyAMA0"},
    };
    // Links come first, then system ports, each group by number; sorted as text, COM12 would
    // precede COM3. COM300 and COM0 are out of range, ttyS9 is no COM name, and ttyAMA0 has no
    // number.
    const QStringList expected = {
        "COM3=" + d + "/COM3",
        "COM12=" + d + "/COM12",
        "COM101=" + d + "/COM101",
        "COM1=/dev/ttyS0",
        "COM102=/dev/ttyUSB1",
    };
    QCOMPARE(names(SerialPortNames::mapPorts(d, system)), expected);
    // A missing folder counts as one without links.
    QCOMPARE(names(SerialPortNames::mapPorts(d + "/missing", {{"ttyS1", "/dev/ttyS1"}})),
             QStringList{"COM2=/dev/ttyS1"});
}

void TstSerialPortNames::environmentFolderIsUsed()
{
    QTemporaryDir dir;
    QVERIFY(QFile::link("/dev/null", dir.path() + "/COM7"));
    qputenv("UPS_COM_DIR", dir.path().toLocal8Bit());
    QCOMPARE(SerialPortNames::linkFolder(), dir.path());
    QCOMPARE(SerialPortNames::portPath(7), dir.path() + "/COM7");
    // The machine's own ports are unknown here, so both no path and one under /dev/ are accepted.
    QVERIFY(SerialPortNames::portPath(250).isEmpty() || SerialPortNames::portPath(250).startsWith("/dev/"));
    // The link wins over a system port of the same number; without it the system port is taken.
    const QList<SerialPortNames::SystemPort> system{{"ttyS6", "/dev/ttyS6"}};
    QCOMPARE(SerialPortNames::portPath(7, system), dir.path() + "/COM7");
    QVERIFY(QFile::remove(dir.path() + "/COM7"));
    // ttyS6 gives 7, the number the link held. No port gives 8, so that path is empty.
    QCOMPARE(SerialPortNames::portPath(7, system), QStringLiteral("/dev/ttyS6"));
    QCOMPARE(SerialPortNames::portPath(8, system), QString());
    // The variable applies to the whole process and would reach later tests.
    qunsetenv("UPS_COM_DIR");
}

void TstSerialPortNames::fingerprintFollowsSerialNodes()
{
    QTemporaryDir dev;
    // Makes ordinary empty files, so the fingerprint has to go by names and can't insist on real
    // devices.
    auto touch = [&dev](const QString &name) {
        QFile file(dev.path() + "/" + name);
        return file.open(QIODevice::WriteOnly);
    };
    QString before = SerialPortNames::portFingerprint(dev.path());
    QVERIFY(touch("null"));
    QVERIFY(touch("tty1"));
    QVERIFY(touch("ttyAMA0"));
    QCOMPARE(SerialPortNames::portFingerprint(dev.path()), before);

    for (const QString &node : {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB3"), QStringLiteral("ttyACM0")}) {
        QVERIFY(touch(node));
        const QString now = SerialPortNames::portFingerprint(dev.path());
        QVERIFY2(now != before, qPrintable(node));
        // Each node is compared with the state just before it, so every single addition must
        // change the fingerprint.
        before = now;
    }
    QVERIFY(QFile::remove(dev.path() + "/ttyUSB3"));
    QVERIFY(SerialPortNames::portFingerprint(dev.path()) != before);
}

QTEST_GUILESS_MAIN(TstSerialPortNames)
#include "tst_serialportnames.moc"
