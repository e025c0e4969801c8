/*
 * Turns filed alarm snapshots and a tick counter into rows of the record database, driven by a
 * one-second timer. addSaveReq only queues a request; saveDevData later takes out the due ones and
 * reads and writes their values under the device image's lock. While the record database is
 * closed, requests stay queued and the counter stands still.
 */
#include "devdatasave.h"

#include "MySqlite.h"
#include "ProCfgLoad.h"
#include "RecordDb.h"
#include "mydatabase.h"
#include "valueformat.h"

#include <QDateTime>

DevDataSave g_devDataSave;

namespace {

// Compared in whole seconds with a strict >: a request filed at 100 still waits at 103 and is due
// at 104.
constexpr qint64 kSnapshotDelay = 3;   // seconds a snapshot waits for the values to settle
constexpr qint64 kSnapshotSpacing = 4; // one snapshot per device within this many seconds
constexpr quint16 kMinPassTicks = 60;

} // namespace

DevDataSave::DevDataSave(QObject *parent)
    : QObject(parent)
{
}

DevDataSave::~DevDataSave()
{
    qDeleteAll(m_reqList);
}

void DevDataSave::start()
{
    // UniqueConnection keeps a second start() from running saveDevData twice per tick.
    connect(&m_timer, &QTimer::timeout, this, &DevDataSave::saveDevData, Qt::UniqueConnection);
    m_timer.start(1000);
}

void DevDataSave::addSaveReq(quint8 devIdx, qint64 time)
{
    QMutexLocker locker(&m_mutex);
    for (const SaveReqStruct *req : qAsConst(m_reqList)) {
        // With a request of time 100 still pending, times 100 to 104 add nothing. A negative age,
        // after the clock was set back, does not hold off a new request.
        const qint64 age = time - req->time;
        if (req->devIdx == devIdx && age >= 0 && age <= kSnapshotSpacing)
            return;
    }
    m_reqList.append(new SaveReqStruct{devIdx, time});
}

void DevDataSave::clearSaveReqs()
{
    QMutexLocker locker(&m_mutex);
    qDeleteAll(m_reqList);
    m_reqList.clear();
}

int DevDataSave::saveReqCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_reqList.size();
}

QList<SaveReqStruct *> DevDataSave::takeDueReqs()
{
    QMutexLocker locker(&m_mutex);
    QList<SaveReqStruct *> due;
    for (int i = 0; i < m_reqList.size();) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 age = now - m_reqList.at(i)->time;
        // A negative age counts as due, or a clock set back would keep the request waiting until
        // the time caught up. The index stands still after takeAt, because the next request moves
        // into its place.
        if (age > kSnapshotDelay || age < 0)
            due.append(m_reqList.takeAt(i));
        else
            ++i;
    }
    return due;
}

void DevDataSave::saveDevData()
{
    if (!recordDb().isOpen())
        return;
    // Taken out under the recorder's lock, served under the image's lock alone.
    const QList<SaveReqStruct *> due = takeDueReqs();
    {
        QMutexLocker image(g_dataBase.mutex());
        for (const SaveReqStruct *req : due)
            saveSnapshot(*req);
        ++m_ticks;
        // Stays 0 when the interval cannot be read, so a pass then runs on the 61st tick; an
        // interval of 300 gives one on the 301st.
        double interval = 0;
        g_dataBase.getVal(0, MyDataBase::eLocalRecordInterval, &interval, 0);
        if (m_ticks > kMinPassTicks && m_ticks > interval) {
            m_ticks = 0;
            savePeriodic();
        }
    }
    qDeleteAll(due);
}

void DevDataSave::saveSnapshot(const SaveReqStruct &req)
{
    const ProCfgStruct *cfg = g_dataBase.devCfg(req.devIdx);
    if (!cfg)
        return;
    for (int p = cfg->end1; p < cfg->end2; ++p) {
        const ParaCfgStruct *para = cfg->params.at(p);
        if (para->aLevel == 0 || para->vType != 0)
            continue;
        double value = 0;
        g_dataBase.getVal(req.devIdx, static_cast<quint16>(p), &value, 0);
        insertDevData(req.devIdx, static_cast<quint16>(p), value, req.time);
    }
}

void DevDataSave::savePeriodic()
{
    for (int device = 0; device < g_dataBase.devCount(); ++device) {
        const DevDataStruct *table = g_dataBase.devData(device);
        const ProCfgStruct *cfg = g_dataBase.devCfg(device);
        if (!table || !cfg || table->onlineCount == 0)
            continue;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int p = cfg->end1; p < cfg->end2; ++p) {
            const ParaCfgStruct *para = cfg->params.at(p);
            if (!para->dBase)
                continue;
            double value = 0;
            g_dataBase.getVal(static_cast<quint16>(device), static_cast<quint16>(p), &value, 0);
            // Values outside the parameter's limits are left out of periodic passes; snapshots
            // record them as they are.
            if (static_cast<double>(para->min) <= value && value <= static_cast<double>(para->max))
                insertDevData(static_cast<quint8>(device), static_cast<quint16>(p), value, now);
        }
    }
}

void DevDataSave::insertDevData(quint8 devIdx, quint16 paraIdx, double value, qint64 time)
{
    // Callers in this class already hold this mutex, so it has to be recursive.
    QMutexLocker image(g_dataBase.mutex());
    const DevInfoStruct *info = g_dataBase.devInfo(devIdx);
    const ProCfgStruct *cfg = g_dataBase.devCfg(devIdx);
    if (!info || !cfg || paraIdx >= cfg->params.size())
        return;
    const ParaCfgStruct *para = cfg->params.at(paraIdx);
    recordDb().insertLine(QStringLiteral("devData"),
                          {QVariant(), info->devType, info->devId, para->bID, para->vNameId,
                           para->vUnit, formatValue(roundToSteps(value, 100)), time});
}
