/*
 * Builds the serial engine, runs it in a worker thread and takes it down again, beside a periodic
 * check in the owner's own thread. start() fills the engine while no worker touches it and then
 * hands it over; from then on its work is posted to the worker, until stop() has ended the thread
 * and can delete it.
 */
#include "cthreadctl.h"

#include "cserialcomm.h"
#include "dataanalysis.h"
#include "devdatasave.h"
#include "mydatabase.h"

#include <QMutexLocker>

namespace {
constexpr int kLocalTaskMs = 1000;
constexpr quint8 kPortTypeSerial = 1;
}

CThreadCtl::CThreadCtl(MyDataBase *image, QObject *parent)
    : QObject(parent)
    , m_image(image)
{
    m_timer.setInterval(kLocalTaskMs);
    connect(&m_timer, &QTimer::timeout, this, &CThreadCtl::localTask);
}

CThreadCtl::~CThreadCtl()
{
    stop(QString());
}

void CThreadCtl::start()
{
    if (m_comm)
        stop(m_comm->m_portName);
    m_comm = new CSerialComm(m_image);
    g_devDataSave.start();

    int serialDevice = -1;
    int com = 0;
    {
        QMutexLocker locker(m_image->mutex());
        for (int i = 0; i < m_image->devCount(); ++i) {
            const DevInfoStruct *info = m_image->devInfo(i);
            if (info->portType == kPortTypeSerial) {
                serialDevice = i;
                com = info->com;
                break;
            }
        }
    }
    // Only the first serial device is polled.
    if (serialDevice >= 0) {
        m_comm->m_portName = QStringLiteral("COM%1").arg(com);
        m_comm->addDevice(static_cast<quint16>(serialDevice));
    }
    if (m_comm->hasDevices()) {
        m_comm->m_portNo = 0;
        // The connection goes with the engine, so after a restart runSerial reaches only the new
        // one. Being queued, it runs start in the worker once the event loop there turns.
        connect(this, &CThreadCtl::runSerial, m_comm, &CSerialComm::start, Qt::QueuedConnection);
        m_comm->moveToThread(&m_thread);
        m_thread.start(QThread::InheritPriority);
        emit runSerial(0);
    }
    m_timer.start();
}

void CThreadCtl::stop(const QString &portName)
{
    m_timer.stop();
    if (!m_comm)
        return;
    if (m_thread.isRunning()) {
        CSerialComm *comm = m_comm;
        // halt has to run in the worker, where the engine lives; blocking keeps quit from
        // overtaking it. Called from the worker itself, this would deadlock.
        QMetaObject::invokeMethod(comm, [comm, portName] { comm->halt(portName); },
                                  Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    delete m_comm;
    m_comm = nullptr;
}

void CThreadCtl::requestQueued() const
{
    if (m_comm && m_thread.isRunning())
        QMetaObject::invokeMethod(m_comm, &CSerialComm::serve, Qt::QueuedConnection);
}

void CThreadCtl::localTask()
{
    ++m_localTaskRuns;
    {
        QMutexLocker locker(m_image->mutex());
        if (m_image->devCount() == 0)
            return;
    }
    clearRecordCmd();
}
