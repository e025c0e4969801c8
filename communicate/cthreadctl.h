#ifndef CTHREADCTL_H
#define CTHREADCTL_H

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

class CSerialComm;
class MyDataBase;

// Owns the worker thread and the serial engine of one connect, and the 1000 ms check of the
// local device's record-clearing commands. GUI thread; stop() waits for the worker and must be
// called without the image's lock, which the worker may be waiting for.
class CThreadCtl : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CThreadCtl)

public:
    explicit CThreadCtl(MyDataBase *image, QObject *parent = nullptr);
    // Stops and waits for a worker still running: a running thread must not be destroyed.
    ~CThreadCtl() override;

    // A new engine for the first serial device of the list, the value recorder and the
    // 1000 ms check. An engine of an earlier start still held is stopped first.
    void start();
    // Safe at any time, also twice or before start.
    void stop(const QString &portName);

    // A page queued a write: the engine sends it at once when the line is free, not at its
    // next tick. Changes nothing here; GUI thread.
    void requestQueued() const;

    bool isWorkerRunning() const { return m_thread.isRunning(); }
    bool isLocalTaskActive() const { return m_timer.isActive(); }
    // Runs of localTask since construction; for the probe and tests.
    quint32 localTaskRuns() const { return m_localTaskRuns; }

signals:
    void runSerial(uint port);

public slots:
    void localTask();

private:
    MyDataBase *m_image;
    CSerialComm *m_comm = nullptr;
    QThread m_thread;
    QTimer m_timer;
    quint32 m_localTaskRuns = 0;
};

#endif // CTHREADCTL_H
