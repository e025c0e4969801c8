/*
 * Helpers that set one simulated UPS against g_dataBase and compare both ends. connectTo() starts
 * the simulator before it writes the device file and runs g_dataBase.init(). After that readRows()
 * sends reads through the request path, and mismatches() holds the answers against the simulator's
 * own values. Functions that walk the device table or its configuration hold the g_dataBase mutex
 * while they do.
 */
#include "linkfixture.h"

#include "enginefixture.h"
#include "simulator.h"

#include "ProCfgLoad.h"
#include "RequestRecord.h"
#include "communicate.h"
#include "datarecv.h"
#include "mydatabase.h"

#include <QMutexLocker>
#include <QtTest>

#include <cmath>

namespace LinkFixture {


int indexOf(quint16 vId)
{
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    return table ? ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex), vId) : -1;
}

double imageValue(quint16 vId)
{
    double v = -1;
    // indexOf() has released the mutex again before getVal() runs. Without a device table it
    // returns -1, which the cast turns into 65535.
    g_dataBase.getVal(kUps, static_cast<quint16>(indexOf(vId)), &v, kInspect);
    return v;
}

QList<QMap<QString, QString>> readRows(const QString &vIdList, int readBit)
{
    Communicate communicate;
    DataRecv recv;
    QList<QMap<QString, QString>> rows;
    // The lambda has no context object, so it runs directly in the emitting thread. rows is
    // returned right after sendCmdData(), so only an answer emitted before that call returns is
    // seen.
    QObject::connect(&recv, &DataRecv::sendRecvFinished,
                     [&](QList<QMap<QString, QString>> &newData, StsVal, int) { rows = newData; });
    RequestRecord cmd;
    cmd.type = 1;
    cmd.devType = 2;
    cmd.readBit = readBit;
    cmd.frameId = 7;
    cmd.vIdList = vIdList;
    communicate.sendCmdData(&cmd, &recv);
    return rows;
}

namespace {

// The parameters the device delivers; with received, only those whose value came from it.
QList<Polled> deliveredParameters(bool received)
{
    QList<Polled> out;
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    const ProCfgStruct *cfg = g_dataBase.devCfg(kUps);
    if (!table || !cfg)
        return out;
    // The same i indexes params and table->values, so the two lists must stay parallel. Entries
    // below end0 are left out.
    for (int i = cfg->end0; i < cfg->params.size(); ++i) {
        const ParaCfgStruct *p = cfg->params.at(i);
        // Types above 1 are skipped. qMax keeps prec at 1 or more because mismatches() divides by
        // it: a vPrec of 0 becomes 1.
        if (!p->rFunc.isEmpty() && p->vType <= 1 && (!received || (table->values.at(i)->flags & eValReceived)))
            out.append({p->vId, i, p->vType == 1, qMax<int>(1, p->vPrec)});
    }
    return out;
}

} // namespace

QList<Polled> receivedParameters()
{
    return deliveredParameters(true);
}

int polledParameterCount()
{
    return deliveredParameters(false).size();
}

QStringList mismatches(Simulator &sim, const QList<Polled> &params)
{
    QStringList wrong;
    for (const Polled &p : params) {
        const QList<QMap<QString, QString>> rows = readRows(QString::number(p.vId), kInspect);
        const QString ours = rows.value(0).value(QStringLiteral("0"));
        const QString served = sim.get(p.vId);
        bool same = false;
        if (p.text) {
            same = ours == served;
        } else {
            const double a = ours.toDouble();
            const double b = served.toDouble();
            // Allows one step of the stored precision plus a relative share for rounding. With
            // prec 10 and 230.4 served the limit is about 0.1002, so 230.3 passes and 230.2 does
            // not.
            same = std::fabs(a - b) <= 1.0 / p.prec + 1e-6 * std::fabs(b);
        }
        if (!same)
            wrong << QStringLiteral("%1: ours %2, served %3").arg(p.vId).arg(ours, served);
    }
    return wrong;
}

void writeDevice(int model, const QString &mode)
{
    EngineFixture::writeDevFile(model, kCom, mode == QLatin1String("ascii") ? 1 : 0);
}

void connectTo(Simulator &sim, int model, const QString &mode)
{
    QVERIFY(sim.start(model, mode, kCom));
    writeDevice(model, mode);
    QVERIFY(g_dataBase.init());
    QTRY_COMPARE_WITH_TIMEOUT(onlineCount(), quint16(30), 3000);
}

} // namespace LinkFixture
