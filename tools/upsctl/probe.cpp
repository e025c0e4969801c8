/*
 * Drives the device data core from the Qt event loop and reports each step as a JSON line. start()
 * brings up g_dataBase, sends the writes and starts two timers: the interval, which runs report(),
 * and a single shot, which runs finish(). Reads and writes each build a RequestRecord, send it
 * through m_communicate and gather the answer in a local DataRecv. g_dataBase is shared, so
 * pointers taken from it are used under its mutex.
 */
#include "probe.h"

#include "ProCfgLoad.h"
#include "RequestRecord.h"
#include "communicate.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <cstdio>

namespace {

constexpr int kProbeReadBit = 1;

using Rows = QList<QMap<QString, QString>>;

// The ids of vIdList that the device's configuration has, in list order: the request path
// answers one row for each of them.
QList<quint16> configuredIds(int device, const QString &vIdList)
{
    QList<quint16> ids;
    MyDataBase::parseIdList(vIdList, &ids);
    // Held through the loop, because table is read for each id. With no table for the device the
    // result is empty, and read() then adds no vId to its rows.
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(device);
    QList<quint16> configured;
    for (quint16 id : qAsConst(ids)) {
        if (table && ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex), id) >= 0)
            configured.append(id);
    }
    return configured;
}

QJsonObject rowObject(const QMap<QString, QString> &row)
{
    QJsonObject object;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

Probe::Probe(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_communicate(new Communicate(this))
{
    m_interval.setInterval(m_options.intervalMs);
    connect(&m_interval, &QTimer::timeout, this, &Probe::report);
}

// Stops the port also when start() failed or the run ended without finish(); after finish() it is
// a second stop of the same port.
Probe::~Probe()
{
    g_dataBase.stop(m_portName);
}

bool Probe::start()
{
    // Started before anything is printed, since print() stamps each line from it. The epoch taken
    // next lets a reader turn those stamps into clock time.
    m_clock.start();
    const qint64 epoch = QDateTime::currentMSecsSinceEpoch();
    const bool ok = g_dataBase.init();
    int device = -1;
    {
        // The block limits the lock to the lookup, so it is released before the writes are sent.
        // An unknown device leaves m_portName empty.
        QMutexLocker locker(g_dataBase.mutex());
        device = g_dataBase.getDevIndex(static_cast<quint8>(m_options.devType),
                                        static_cast<quint8>(m_options.devId));
        if (const DevInfoStruct *info = g_dataBase.devInfo(device))
            m_portName = QStringLiteral("COM%1").arg(info->com);
    }
    // Printed before ok is tested, so a failed start leaves its line too.
    print({{QStringLiteral("event"), QStringLiteral("init")}, {QStringLiteral("ok"), ok},
           {QStringLiteral("devices"), g_dataBase.devCount()}, {QStringLiteral("device"), device},
           {QStringLiteral("port"), m_portName}, {QStringLiteral("epoch"), epoch}});
    if (!ok)
        return false;
    for (const auto &w : qAsConst(m_options.writes))
        write(w.first, w.second);
    m_interval.start();
    // The product must fit an int; the command line caps seconds at INT_MAX / 1000, and 2147483 *
    // 1000 still fits.
    QTimer::singleShot(m_options.seconds * 1000, this, &Probe::finish);
    return true;
}

void Probe::report()
{
    // Writes go before the reads, so the rows of a report are asked for after its writes were
    // sent.
    if (m_options.repeatWrites) {
        for (const auto &w : qAsConst(m_options.writes))
            write(w.first, w.second);
    }
    for (const QString &list : qAsConst(m_options.reads))
        read(list);
    // Taken after the reads are done, because configuredIds() locks the same mutex itself.
    QMutexLocker locker(g_dataBase.mutex());
    const int device = g_dataBase.getDevIndex(static_cast<quint8>(m_options.devType),
                                              static_cast<quint8>(m_options.devId));
    const DevDataStruct *table = g_dataBase.devData(device);
    double comm = 0;
    // A device the image does not hold has no state of its own; device 0's is not it.
    if (device >= 0)
        g_dataBase.getVal(static_cast<quint16>(device), MyDataBase::kCommState, &comm, kProbeReadBit);
    // A link of -1 says that there is no table for the device; comm then stays 0 unless the device
    // index was found.
    print({{QStringLiteral("link"), table ? int(table->onlineCount) : -1},
           {QStringLiteral("comm"), comm}});
}

void Probe::finish()
{
    // Stopping the timer first means no further tick follows this last report, which still needs
    // the port and so comes before stop().
    m_interval.stop();
    report();
    g_dataBase.stop(m_portName);
    print({{QStringLiteral("event"), QStringLiteral("stop")}});
    emit finished();
}

void Probe::read(const QString &vIdList)
{
    // Reads and writes draw from one frame counter, raised before use, so the first request
    // carries 1.
    RequestRecord cmd = RequestRecord::read(vIdList, ++m_frameId, m_options.devType, m_options.devId, kProbeReadBit);
    const int device = g_dataBase.getDevIndex(static_cast<quint8>(m_options.devType),
                                              static_cast<quint8>(m_options.devId));
    const QList<quint16> ids = configuredIds(device, vIdList);

    DataRecv recv;
    QJsonArray values;
    bool answered = false;
    // The handler writes to locals of this call, and recv ends with it. Only an answer delivered
    // while sendCmdData() runs is therefore seen; otherwise answered stays false.
    connect(&recv, &DataRecv::sendRecvFinished, this, [&](Rows &rows, StsVal, int) {
        answered = true;
        for (int k = 0; k < rows.size(); ++k) {
            QJsonObject object = rowObject(rows.at(k));
            // Rows carry no id of their own here, so they are matched by position: with ids 5 and
            // 9 the second row gets vId 9. Rows beyond the ids go out without one.
            if (k < ids.size())
                object.insert(QStringLiteral("vId"), ids.at(k));
            values.append(object);
        }
    });
    m_communicate->sendCmdData(&cmd, &recv);
    print({{QStringLiteral("read"), vIdList}, {QStringLiteral("answered"), answered},
           {QStringLiteral("rows"), values}});
}

void Probe::write(const QString &vIdList, const QString &value)
{
    RequestRecord cmd =
        RequestRecord::write(vIdList, value, ++m_frameId, m_options.devType, m_options.devId, kProbeReadBit);

    DataRecv recv;
    QJsonArray results;
    // Stays -1 when no answer arrives during sendCmdData().
    int status = -1;
    connect(&recv, &DataRecv::sendRecvFinished, this, [&](Rows &rows, StsVal sts, int) {
        status = sts;
        for (const auto &row : qAsConst(rows))
            results.append(rowObject(row));
    });
    m_communicate->sendCmdData(&cmd, &recv);
    print({{QStringLiteral("write"), vIdList}, {QStringLiteral("value"), value},
           {QStringLiteral("sts"), status}, {QStringLiteral("rows"), results}});
}

// Takes the object by value, so the time stamp is added to a copy. It counts milliseconds since
// start().
void Probe::print(QJsonObject line)
{
    line.insert(QStringLiteral("t"), m_clock.elapsed());
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so a reader on a pipe sees each line at once and a killed run keeps what
    // it printed.
    std::fflush(stdout);
}
