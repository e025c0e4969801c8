/*
 * Drives a serial port object from the other end of a pty link and checks when it reports the end
 * of a reception and which bytes it hands over. Each test row gets a fresh link and port; bytes go
 * in by feed() or a direct write, a spy counts readEnd, and takeData() fetches what was collected.
 * Chunk boundaries and pauses are part of the input, so they decide the results as much as the
 * bytes do.
 */
#include "myserialport.h"
#include "ptylink.h"
#include "rtuframes.h"
#include "SerialPortNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr int kCom = 7;
}

class TstSerialPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endCharacter_data();
    void endCharacter();
    void gapEndsAfterLastChunk();
    void rtuReplyEnds_data();
    void rtuReplyEnds();
    void afterEarlyEndDropsUntilNextRule();
    void bufferCap_data();
    void bufferCap();
    void emptyTake();
    void baudSetter_data();
    void baudSetter();

private:
    // Writes each chunk on its own and lets the port read it before the next.
    void feed(const QList<QByteArray> &chunks, int pauseMs = 80);

    QString m_folder;
    PtyLink *m_pty = nullptr;
    MySerialPort *m_port = nullptr;
};

void TstSerialPort::initTestCase()
{
    m_folder = QDir::currentPath() + QStringLiteral("/ports");
    QDir().mkpath(m_folder);
    qputenv("UPS_COM_DIR", m_folder.toLocal8Bit());
}

void TstSerialPort::init()
{
    // The link has to exist before the port opens its path. QtTest calls init() again for each
    // data row, so no rule or buffered byte carries over.
    m_pty = new PtyLink;
    QVERIFY(m_pty->open(m_folder, kCom));
    m_port = new MySerialPort;
    m_port->setPortName(SerialPortNames::portPath(kCom));
    QVERIFY2(m_port->open(QIODevice::ReadWrite), qPrintable(m_port->errorString()));
}

void TstSerialPort::cleanup()
{
    delete m_port;
    m_port = nullptr;
    delete m_pty;
    m_pty = nullptr;
}

void TstSerialPort::feed(const QList<QByteArray> &chunks, int pauseMs)
{
    for (const QByteArray &chunk : chunks) {
        QVERIFY(m_pty->write(chunk));
        // qWait keeps the event loop running so the port can read. Without the pause, two writes
        // could arrive as one chunk and move the end character inside it.
        QTest::qWait(pauseMs);
    }
}

void TstSerialPort::endCharacter_data()
{
    QTest::addColumn<char>("endChar");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("ends");

    QTest::newRow("lf closes the second chunk") << '\n' << QList<QByteArray>{"\x01\x02", "\x03\n"} << 1;
    // The end character counts only as the last byte of a chunk; here 02 follows it, so no end is
    // reported.
    QTest::newRow("lf inside a chunk ends nothing") << '\n' << QList<QByteArray>{"\x01\n\x02"} << 0;
    QTest::newRow("lf then a chunk without") << '\n' << QList<QByteArray>{"ab\n", "c"} << 1;
    QTest::newRow("every closing chunk ends one") << '\n' << QList<QByteArray>{"a\n", "b\n"} << 2;
    QTest::newRow("another end character") << '\r' << QList<QByteArray>{"Q1\r"} << 1;
    QTest::newRow("lf is no end for cr") << '\r' << QList<QByteArray>{"Q1\n"} << 0;
}

void TstSerialPort::endCharacter()
{
    QFETCH(char, endChar);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, ends);

    m_port->setEndCharRule(true, endChar);
    QSignalSpy spy(m_port, &MySerialPort::readEnd);
    feed(chunks);
    QTest::qWait(150); // no gap rule may end anything late
    QCOMPARE(spy.count(), ends);

    QByteArray taken;
    // Under this rule readEnd neither empties the buffer nor stops collection: "ab\n" then "c"
    // gives one end, and the take yields all four bytes.
    m_port->takeData(&taken);
    QCOMPARE(taken, chunks.join());
}

void TstSerialPort::gapEndsAfterLastChunk()
{
    m_port->setGapRule(true, 100);
    QSignalSpy spy(m_port, &MySerialPort::readEnd);
    QElapsedTimer sinceLast;
    connect(m_port, &QSerialPort::readyRead, this, [&] { sinceLast.start(); });

    // The 30 ms pauses are shorter than the 100 ms gap, and each chunk restarts the wait. After
    // the last pause about 70 ms are left, so the count must still be 0.
    feed({QByteArray::fromHex("0103"), QByteArray::fromHex("0200"), QByteArray::fromHex("05")}, 30);
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(1000));
    // sinceLast restarts on each readyRead, so it measures from the last chunk; 95 leaves 5 ms of
    // tolerance below the gap.
    QVERIFY2(sinceLast.elapsed() >= 95, qPrintable(QString::number(sinceLast.elapsed())));
    QTest::qWait(200);
    QCOMPARE(spy.count(), 1);

    QByteArray taken;
    m_port->takeData(&taken);
    QCOMPARE(taken, QByteArray::fromHex("0103020005"));
}

void TstSerialPort::rtuReplyEnds_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("early");

    const QByteArray regs = Fixture::rtu("0103 06 000a 0102 0304");
    QByteArray badCrc = regs;
    // Flips one bit of the last byte, so length and header stay right and only the checksum fails.
    badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 0x40);
    QTest::newRow("complete in three chunks") << QList<QByteArray>{regs.left(2), regs.mid(2, 5), regs.mid(7)} << true;
    QTest::newRow("exception") << QList<QByteArray>{Fixture::rtu("0183 02")} << true;
    QTest::newRow("write echo") << QList<QByteArray>{Fixture::rtu("0106 0010 0003")} << true;
    QTest::newRow("one byte short") << QList<QByteArray>{regs.left(5), regs.mid(5, regs.size() - 6)} << false;
    QTest::newRow("bad crc") << QList<QByteArray>{badCrc.left(4), badCrc.mid(4)} << false;
    // The extra byte shares a chunk with the end of the frame, so the port never holds the exact
    // frame alone and has to wait for the gap.
    QTest::newRow("trailing byte") << QList<QByteArray>{regs.left(4), regs.mid(4) + '\0'} << false;
    QTest::newRow("garbage") << QList<QByteArray>{QByteArray("\x01\x07zz", 4)} << false;
}

void TstSerialPort::rtuReplyEnds()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, early);

    m_port->setGapRule(true, 100);
    QSignalSpy spy(m_port, &MySerialPort::readEnd);
    QElapsedTimer sinceLast;
    connect(m_port, &QSerialPort::readyRead, this, [&] { sinceLast.start(); });

    feed(chunks.mid(0, chunks.size() - 1), 30);
    QCOMPARE(spy.count(), 0);
    // Written directly because feed() would pause first, and an early readEnd could pass before
    // spy.wait(), which needs a signal emitted after it starts.
    QVERIFY(m_pty->write(chunks.back()));
    QVERIFY(spy.wait(1000));
    const qint64 ended = sinceLast.elapsed();
    if (early)
        QVERIFY2(ended < 50, qPrintable(QString::number(ended)));
    else
        QVERIFY2(ended >= 95, qPrintable(QString::number(ended)));
    // Longer than the gap, so a gap timer still running after an early end would show up as a
    // second readEnd.
    QTest::qWait(150);
    QCOMPARE(spy.count(), 1);

    QByteArray taken;
    m_port->takeData(&taken);
    QCOMPARE(taken, chunks.join());
}

void TstSerialPort::afterEarlyEndDropsUntilNextRule()
{
    const QByteArray reply = Fixture::rtu("0103 02 0005");
    m_port->setGapRule(true, 100);
    QSignalSpy spy(m_port, &MySerialPort::readEnd);
    QVERIFY(m_pty->write(reply));
    QVERIFY(spy.wait(1000));
    QByteArray taken;
    m_port->takeData(&taken);
    QCOMPARE(taken, reply);

    // Late bytes of the same reception neither end a second reply nor stay for the next one.
    feed({QByteArray::fromHex("00ff")}, 150);
    QCOMPARE(spy.count(), 1);
    m_port->takeData(&taken);
    QVERIFY(taken.isEmpty());

    // Setting the same rule again opens the next reception; without this call the second reply
    // would be dropped like the late bytes.
    m_port->setGapRule(true, 100);
    QVERIFY(m_pty->write(reply));
    QVERIFY(spy.wait(1000));
    m_port->takeData(&taken);
    QCOMPARE(taken, reply);
}

void TstSerialPort::bufferCap_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("kept");

    // 1990 + 10 reaches 2000, so the 1990 old bytes go and the 10 new ones stay, while 1990 + 9 =
    // 1999 is kept whole. The chunk that reaches the limit is itself kept in full.
    QTest::newRow("reaching 2000 drops the old bytes") << 1990 << 10 << 10;
    QTest::newRow("1999 are kept") << 1990 << 9 << 1999;
    QTest::newRow("far over drops the old bytes") << 1500 << 600 << 600;
}

void TstSerialPort::bufferCap()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, kept);

    // The first bytes may arrive in several chunks; none of them reaches the cap.
    feed({QByteArray(first, 'a')}, 100);
    feed({QByteArray(second, 'b')}, 100);
    QByteArray taken;
    m_port->takeData(&taken);
    QCOMPARE(taken.size(), kept);
    QVERIFY(taken.endsWith(QByteArray(second, 'b')));
}

void TstSerialPort::emptyTake()
{
    // Starts non-empty to show that takeData() overwrites its target even when nothing was
    // received.
    QByteArray taken("stale");
    m_port->takeData(&taken);
    QVERIFY(taken.isEmpty());

    feed({"xy"});
    m_port->takeData(&taken);
    QCOMPARE(taken, QByteArray("xy"));
    m_port->takeData(&taken);
    QVERIFY(taken.isEmpty());
}

void TstSerialPort::baudSetter_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("expected");

    QTest::newRow("1200") << 1200 << 1200;
    QTest::newRow("19200") << 19200 << 19200;
    QTest::newRow("115200") << 115200 << 115200;
    QTest::newRow("600 is not offered") << 600 << 9600;
    QTest::newRow("14400 is not offered") << 14400 << 9600;
}

void TstSerialPort::baudSetter()
{
    QFETCH(int, baud);
    QFETCH(int, expected);

    // Starts from a rate that no row expects, so a setBaud() that changed nothing would fail, even
    // in the rows that fall back to 9600.
    m_port->setBaudRate(QSerialPort::Baud2400);
    m_port->setBaud(baud);
    QCOMPARE(m_port->baudRate(), expected);
}

QTEST_GUILESS_MAIN(TstSerialPort)
#include "tst_serialport.moc"
