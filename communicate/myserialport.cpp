/*
 * Turns the receptions of a serial line into one end-of-reply signal. Received bytes gather in a
 * single buffer until a matching last byte, a complete RTU reply or the expiry of a single-shot
 * timer raises readEnd, after which the owner collects them with takeData. Setting a rule lifts
 * the drop state but leaves the buffer as it is, so bytes not taken stay in front of the next
 * reply.
 */
#include "myserialport.h"

#include "ModbusFrame.h"

#include <QTimer>

MySerialPort::MySerialPort()
    : m_gapTimer(new QTimer(this))
{
    m_gapTimer->setSingleShot(true);
    m_gapTimer->setTimerType(Qt::PreciseTimer);
    connect(this, &QSerialPort::readyRead, this, &MySerialPort::localRead);
    connect(m_gapTimer, &QTimer::timeout, this, &MySerialPort::readTimeout);
}

void MySerialPort::takeData(QByteArray *out)
{
    *out = m_rxBuf;
    m_rxBuf.clear();
}

void MySerialPort::setEndCharRule(bool enabled, char endChar)
{
    m_isEndChar = enabled;
    m_endChar = endChar;
    m_endedEarly = false;
}

void MySerialPort::setGapRule(bool enabled, int gapMs)
{
    m_isGap = enabled;
    m_gapTime = gapMs;
    m_endedEarly = false;
}

void MySerialPort::localRead()
{
    // Read even when the bytes are dropped below, so they cannot wait in the port and turn up in
    // the next reply.
    const QByteArray chunk = readAll();
    if (m_endedEarly)
        return; // the rest of a reply already ended, or a stray reception: nobody asked
    // A line that never ends a reply must not grow the buffer without bound.
    if (m_rxBuf.size() + chunk.size() >= kBufferLimit)
        m_rxBuf.clear();
    m_rxBuf.append(chunk);
    if (m_isEndChar && !chunk.isEmpty() && chunk.back() == m_endChar)
        emit readEnd();
    if (!m_isGap)
        return;
    if (modbusRtuReplyComplete(m_rxBuf)) {
        // A timer left running from an earlier chunk would signal the same reply twice.
        m_gapTimer->stop();
        m_endedEarly = true;
        emit readEnd();
        return;
    }
    // Each chunk restarts the wait: with 50 ms, chunks at 0 and 30 ms end the reply at 80 ms.
    m_gapTimer->start(m_gapTime);
}

void MySerialPort::readTimeout()
{
    emit readEnd();
}

void MySerialPort::setBaud(int baud)
{
    switch (baud) {
    case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600: case 115200:
        setBaudRate(baud);
        break;
    default:
        setBaudRate(QSerialPort::Baud9600);
        break;
    }
}

void MySerialPort::setParityMode(int parity)
{
    switch (parity) {
    case QSerialPort::EvenParity: case QSerialPort::OddParity: case QSerialPort::SpaceParity:
    case QSerialPort::MarkParity: case QSerialPort::UnknownParity:
        setParity(static_cast<QSerialPort::Parity>(parity));
        break;
    default:
        setParity(QSerialPort::NoParity);
        break;
    }
}

void MySerialPort::setStopBitsMode(int stopBits)
{
    switch (stopBits) {
    case QSerialPort::TwoStop: case QSerialPort::OneAndHalfStop: case QSerialPort::UnknownStopBits:
        setStopBits(static_cast<QSerialPort::StopBits>(stopBits));
        break;
    default:
        setStopBits(QSerialPort::OneStop);
        break;
    }
}
