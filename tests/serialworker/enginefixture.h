#ifndef ENGINEFIXTURE_H
#define ENGINEFIXTURE_H

#include "ptylink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace EngineFixture {

// CRC-16/MODBUS computed here, apart from the code under test; appended low byte first.
QByteArray rtu(const QByteArray &hex);

// cfg/ and data/ of the working directory: the sample configuration of the program folder
// plus the small model below, fresh data/devCfg.db, no device file. Also points the port
// naming layer at ports/ of the working directory.
void prepareFolders();
QString portFolder();
// data/devPro with one UPS of the given model on COM<com> (RTU, address 1, 9600 baud).
void writeDevFile(int proto, int com, int mode = 0);
// Stops the engine of COM<com>, the port writeDevFile names.
void stopPort(int com);

// The small UPS model (device type 2) added to the sample configuration, by parameter index.
constexpr int kModel = 9;
enum Index {
    iComm = 5,       // vId 1000, alarm level 3
    iStatus = 7,     // vId 1002: function 3 address 0, period 50 (always polled)
    iMarked = 8,     // vId 10000: function 4 address 10, period 50 (polled while read)
    iSlow = 9,       // vId 10001: function 4 address 20, period 600 (forced in rotation)
    iNever = 10,     // vId 10002: function 4 address 40, period 200 (never without a read)
    iSetting = 11    // vId 20000: written with function 6 at address 30, no read-back
};
// A model with only one measured value (index 7, the request of markedPoll): the engine has
// nothing to send while nobody reads it.
constexpr int kQuietModel = 10;
constexpr int iQuietValue = 7;
// The requests the engine sends for them.
QByteArray statusPoll();
QByteArray markedPoll();
QByteArray slowPoll();
QByteArray neverPoll();
QByteArray settingWrite(quint16 value);

// The link counter of the UPS (device index 1) in the global image; 0xFFFF without a table.
quint16 onlineCount();
void setOnlineCount(quint16 count);
// The active alarms of level 3 and more that the panel lists; the list follows the link state
// in a pass of the data core of its own, so a test waits for it.
double listedAlarms();

} // namespace EngineFixture

// A Modbus RTU slave (address 1) played by the test on the master side of a pseudo-terminal:
// function 3 and 4 answered from registers, 6 echoed and stored. What it received is kept
// with the time of arrival.
class FakeDevice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(FakeDevice)

public:
    struct Request {
        qint64 at = 0;       // ms since the device was opened
        QByteArray frame;
        qint64 sinceReply = -1; // ms since the last byte of the latest reply; -1 before any
    };
    // How the next reply to one request frame goes on the line.
    struct Plan {
        int delayMs = 0;
        int chunks = 1;
        int chunkGapMs = 0;
        bool hold = false;   // kept until release()
    };

    explicit FakeDevice(QObject *parent = nullptr);
    ~FakeDevice() override;

    bool open(int com);
    // The line goes away as an unplugged adapter: link removed, pty closed.
    void unplug();

    qint64 now() const { return m_clock.elapsed(); }
    QList<Request> requests() const { return m_requests; }
    // Requests equal to frame, received at or after since.
    int count(const QByteArray &frame, qint64 since = 0) const;
    QList<qint64> times(const QByteArray &frame, qint64 since = 0) const;
    // The frames received from since on, in order.
    QList<QByteArray> framesSince(qint64 since) const;
    // When the last byte of the latest reply to request went out; -1 before any.
    qint64 replyEnd(const QByteArray &request) const { return m_replyEnds.value(request, -1); }
    // When the last byte of the latest reply of all went out; -1 before any.
    qint64 lastReplyEnd() const { return m_lastReplyEnd; }

    void setRegister(quint16 address, quint16 value) { m_registers.insert(address, value); }
    quint16 reg(quint16 address) const { return m_registers.value(address); }
    void setSilent(bool silent) { m_silent = silent; }
    // Every reply goes out with its CRC spoilt.
    void setBadCrc(bool bad) { m_badCrc = bad; }
    void planNext(const QByteArray &request, const Plan &plan) { m_plans.insert(request, plan); }
    void release();
    // Sends the reply to request as if it had been asked.
    void answerUnasked(const QByteArray &request) { answer(request); }
    bool hasHeld() const { return !m_held.isEmpty(); }

private:
    void onReadable();
    void answer(const QByteArray &request);
    void send(const QByteArray &request, const QByteArray &reply, const Plan &plan);
    void sendChunk(const QByteArray &request, const QByteArray &bytes);

    PtyLink *m_pty = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QElapsedTimer m_clock;
    QByteArray m_rx;
    QList<Request> m_requests;
    QMap<quint16, quint16> m_registers;
    QMap<QByteArray, Plan> m_plans;
    QByteArray m_heldRequest;
    QByteArray m_held;
    QMap<QByteArray, qint64> m_replyEnds;
    qint64 m_lastReplyEnd = -1;
    bool m_silent = false;
    bool m_badCrc = false;
    qint64 m_busyUntil = 0;   // a device answers one request after the other
    int m_lineGeneration = 0; // replies planned before an unplug never reach a new line
};

#endif // ENGINEFIXTURE_H
