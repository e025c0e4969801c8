/*
 * Sets up the device image the benchmarks run on, below the current directory: a fresh copy of the
 * configuration database and a device list file, from which g_dataBase is loaded and then filled
 * with numbers. prepare returns an empty string on success and the reason otherwise; it has to
 * succeed before indexOf can find a parameter.
 */
#include "benchimage.h"

#include "ProCfgLoad.h"
#include "ProCfgStruct.h"
#include "mydatabase.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

namespace BenchImage {

QString prepare()
{
    if (!QDir().mkpath(QStringLiteral("cfg")) || !QDir().mkpath(QStringLiteral("data")))
        return QStringLiteral("cannot create cfg/ and data/");
    QFile::remove(QStringLiteral("cfg/proto.db"));
    if (!QFile::copy(QStringLiteral(UPS_APP_DIR "/cfg/proto.db"), QStringLiteral("cfg/proto.db")))
        return QStringLiteral("no " UPS_APP_DIR "/cfg/proto.db: build the target config_files");
    // QFile::copy takes over the source's permissions, which may be read-only.
    QFile::setPermissions(QStringLiteral("cfg/proto.db"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(QStringLiteral("data/devCfg.db"));
    QFile devices(QStringLiteral("data/devPro"));
    if (!devices.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write data/devPro");
    devices.write(R"([{"devType":2,"devId":0,"proto":0,"portType":1,"com":1,"addr":1,)"
                  R"("baud":9600,"mode":0,"IP":"","port":0,"name":"UPS"}])");
    devices.close();
    if (!g_dataBase.loadDevList() || g_dataBase.devCount() != 2)
        return QStringLiteral("the device list of model 0 did not load");

    QMutexLocker locker(g_dataBase.mutex());
    const ProCfgStruct *cfg = g_dataBase.devCfg(kUps);
    if (!cfg)
        return QStringLiteral("the UPS has no configuration");
    // Starts at kCommState and skips parameters with a non-zero vType. The values repeat from 0 to
    // 99, so index 250 gets 50.
    for (int i = MyDataBase::kCommState; i < cfg->params.size(); ++i) {
        if (cfg->params.at(i)->vType == 0)
            g_dataBase.setVal(kUps, quint16(i), i % 100, i % 100, MyDataBase::eSrcDevice);
    }
    return QString();
}

int indexOf(quint16 vId)
{
    QMutexLocker locker(g_dataBase.mutex());
    const DevDataStruct *table = g_dataBase.devData(kUps);
    // Gives -1 when the UPS has no data table.
    return table ? ProCfgLoad::getParaIndex(static_cast<quint8>(table->cfgIndex), vId) : -1;
}

} // namespace BenchImage
