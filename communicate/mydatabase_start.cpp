// Connect and disconnect of the device side: building the image, the worker and the 100 ms
// state task, and taking them down again.
#include "mydatabase.h"

#include "devdatasave.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

namespace {
constexpr int kStateTaskMs = 100;
}

bool MyDataBase::init()
{
    // A connect over a running one starts from the empty image.
    stop(QString());

    bool built = loadDevList();
    if (!built) {
        qCCritical(lcDataBase) << "database init fail";
    } else if (!isDevListOk()) {
        qCCritical(lcDataBase) << "isDevListOk fail";
        built = false;
    }
    if (!built) {
        // Half-built lists would make every later connect fail.
        stop(QString());
        return false;
    }
    m_threadCtl.start();
    startTask100ms();
    return true;
}

void MyDataBase::startTask100ms()
{
    if (!m_timer100ms) {
        m_timer100ms = new QTimer(this);
        connect(m_timer100ms, &QTimer::timeout, this, &MyDataBase::task100ms);
    }
    m_timer100ms->start(kStateTaskMs);
}

void MyDataBase::stop(const QString &portName)
{
    {
        QMutexLocker locker(&m_mutex);
        clearDevList();
        g_devDataSave.clearSaveReqs();
        if (m_timer100ms)
            m_timer100ms->stop();
    }
    // Without the lock: the worker may be waiting for it.
    m_threadCtl.stop(portName);
}
