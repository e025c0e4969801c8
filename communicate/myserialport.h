#ifndef MYSERIALPORT_H
#define MYSERIALPORT_H

#include <QByteArray>
#include <QSerialPort>

class QTimer;

// The device line of the serial worker: collects what arrives and tells when one reply is
// complete, either by an end character closing a received chunk or by a silence after the last
// chunk. In gap mode a buffer holding exactly one RTU reply with a valid CRC ends at once, and
// what arrives after it is dropped until the next rule is set; the silence stays the fallback
// for everything else. The worker chooses the rule before every request with the two setters.
class MySerialPort : public QSerialPort
{
    Q_OBJECT
    Q_DISABLE_COPY(MySerialPort)

public:
    // Bytes kept at most: a buffer that would reach this is emptied before the next chunk.
    static constexpr int kBufferLimit = 2000;

    MySerialPort();

    // Moves the bytes received since the last call into out and empties the buffer.
    void takeData(QByteArray *out);

    // Line setters kept with the class; the worker sets only the baud rate, directly.
    void setBaud(int baud);
    void setParityMode(int parity);
    void setStopBitsMode(int stopBits);

    // A received chunk whose last byte is endChar ends the reply (while enabled).
    void setEndCharRule(bool enabled, char endChar);
    // gapMs of silence after the last chunk, or a complete RTU reply, end the reply (while
    // enabled).
    void setGapRule(bool enabled, int gapMs);

signals:
    void readEnd();

private slots:
    void localRead();
    void readTimeout();

private:
    QByteArray m_rxBuf;
    QTimer *m_gapTimer;
    char m_endChar = '\n';
    bool m_isEndChar = false;
    int m_gapTime = 50;  // ms of silence that end a reply in gap mode
    bool m_isGap = false;
    bool m_endedEarly = false;  // a complete reply ended; later bytes are dropped
};

#endif // MYSERIALPORT_H
