#ifndef CSERIALCOMM_H
#define CSERIALCOMM_H

#include "polltask.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

class MyDataBase;
class MySerialPort;
class QTimer;
class SelfDevHisAlmSync;

// The serial engine: the only code that talks to the device line. It lives in the worker
// thread and keeps its own time on a monotonic clock. When a reply ends (complete, refused or
// given up) it picks the next request at once (writes before due polls) and sends it as soon
// as the line has been silent for the frame silence; it waits for the reply and resends or
// gives up, keeping each device's link counter. One request is outstanding at a time. A 50 ms
// tick opens the port, steps the history copiers and looks again at what a read may have made
// due. Every access to the device image holds the image's lock and checks the device index.
class CSerialComm : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CSerialComm)

public:
    enum State {
        eClosed = 0,
        ePick = 1,
        eSend = 2,   // a task picked, waiting for the line to be free
        eWait = 3
    };

    static constexpr int kTickMs = 50;
    static constexpr int kReplyWaitMs = 2100;  // after a send or a received chunk: resend or give up
    static constexpr int kGapMs = 100;         // silence that ends a reply without end character
    static constexpr int kReopenMs = 3000;     // between two attempts to open the port
    static constexpr int kQuietAfterGiveUpMs = 100;
    static constexpr int kQuietWaitMaxMs = 2000;
    // What one give-up of a silent line takes: the reply wait and the quiet after it.
    static constexpr int kGiveUpMs = kReplyWaitMs + kQuietAfterGiveUpMs;
    static constexpr quint16 kLinkAnswered = 30;

    explicit CSerialComm(MyDataBase *image, QObject *parent = nullptr);
    ~CSerialComm() override;

    // GUI thread, before the worker thread starts.
    void addDevice(quint16 devIdx);
    bool hasDevices() const { return !m_devIdxList.isEmpty(); }

    // Worker thread.
    bool openPort();
    void closePort(const QString &name);
    void setDevBaud(quint16 devIdx);
    bool isTaskDue(const PollTaskStruct &task);
    // Reopens the port in place; kept with the engine, the tick reopens by itself.
    bool reinitSerial();
    // Ends the engine's work before its thread stops: timers, port.
    void halt(const QString &portName);

    int state() const { return m_state; }

    QString m_portName; // "COM<n>", resolved by the port naming layer once per connect
    uint m_portNo = 0;

public slots:
    void start(uint port);
    // Moves the engine on: a request queued meanwhile goes out at once when the line is free.
    void serve();

private slots:
    void taskSchedule();
    void onRxData();
    void receiveEnd();
    void onPortError(QSerialPort::SerialPortError error);

private:
    qint64 now() const { return m_clock.elapsed(); }
    // The line timer fires at engine time at, for the one thing the state waits for.
    void wakeAt(qint64 at);
    void ensurePort();
    // The device path of m_portName, asked of the naming layer until it knows one; then kept,
    // so a reopen never lands on another device that took the same number meanwhile.
    QString portPath();
    void tryOpen();
    void portLost();
    void chargeLostPort();
    void pickTask();
    void wakeAtNextDue();
    void sendTask();
    qint64 lineFreeAt() const;
    void giveUp();
    void advanceSlowRotation();
    // Lowers a device's link counter by one, not below 0.
    void lowerLink(quint16 devIdx);
    void setLinkAnswered(quint16 devIdx);

    MyDataBase *m_image;
    QList<PollTaskStruct> m_writeTasks;
    QList<PollTaskStruct> m_pollTasks;
    MySerialPort *m_serial = nullptr;
    QString m_portPath;
    bool m_pathOpened = false;  // a port opened on m_portPath: reopens stay on it
    QList<quint16> m_devIdxList;
    PollTaskStruct m_curTask;
    bool m_hasTask = false;   // a task was picked since the port opened
    bool m_curQueued = false; // the current task was taken from the write queue
    int m_curPoll = -1;       // its index in m_pollTasks when it is a poll
    int m_state = eClosed;
    quint16 m_pollPos = 0;
    quint16 m_slowPos = 0;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_reopenTimer = nullptr;
    QTimer *m_lineTimer = nullptr;
    quint16 m_retries = 0;
    QList<SelfDevHisAlmSync *> m_hisSyncs;
    int m_disConnectTm = 0;
    QElapsedTimer m_clock;          // the engine's time, in ms since construction
    qint64 m_replyDeadline = 0;     // resend or give up at this time while waiting
    qint64 m_lastRxAt = -1;         // the last received chunk
    qint64 m_giveUpAt = -1;         // the last give-up, until the next send
    int m_silenceMs = 2;            // the frame silence at the line's baud rate
    qint64 m_portLostAt = -1;       // the port went or the first open failed, until it opens
    qint64 m_lostGiveUps = 0;       // give-ups counted for the time without a port
};

#endif // CSERIALCOMM_H
