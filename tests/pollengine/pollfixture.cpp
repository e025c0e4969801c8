/*
 * Builds shared inputs for the poll tests: a configuration in memory, the local device's model,
 * and a device image loaded from a bracketed list of entries.
 */
#include "pollfixture.h"

#include "ProCfgStruct.h"
#include "mydatabase.h"

#include <QStringList>

namespace Fixture {

std::unique_ptr<ProCfgStruct> makeCfg(const QString &protocol, const QString &value1, const QString &value2,
                                      const QList<ParaCfgStruct> &params)
{
    auto cfg = std::make_unique<ProCfgStruct>();
    const QStringList defs{protocol, value1, value2, QStringLiteral("0"), QString()};
    for (int i = 0; i < defs.size(); ++i) {
        auto *p = new ParaCfgStruct;
        p->vId = quint16(i);
        p->vType = (i == 0 || i == 4) ? 1 : 0;
        p->def = defs.at(i);
        cfg->params.append(p);
    }
    quint16 vId = 10000;
    for (const ParaCfgStruct &p : params) {
        auto *copy = new ParaCfgStruct(p);
        // Whatever vId the caller set is replaced in the copy: 10000, 10001 and so on in list
        // order.
        copy->vId = vId++;
        cfg->params.append(copy);
    }
    // The first two ends stop after the five engine rows; with two params, end2 and total are 7.
    cfg->end0 = 5;
    cfg->end1 = 5;
    cfg->end2 = quint16(cfg->params.size());
    cfg->total = quint16(cfg->params.size());
    return cfg;
}

ProtoModel localModel()
{
    return {0, 1, engineRows(QStringLiteral("modbus"))};
}

bool loadDevices(MyDataBase &image, const QList<QByteArray> &devices)
{
    resetDevCfg();
    return loadImage(image, "[" + devices.join(',') + "]") && image.devCount() == devices.size() + 1;
}

} // namespace Fixture
