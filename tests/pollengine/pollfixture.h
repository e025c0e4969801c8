#ifndef POLLFIXTURE_H
#define POLLFIXTURE_H

#include "ParaCfgStruct.h"
#include "devicefile.h"
#include "protodb.h"
#include "rtuframes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct ProCfgStruct;
class MyDataBase;

namespace Fixture {

// A configuration in memory: the five engine rows (protocol name, the two engine values, an
// unused number, the pass-through text) followed by params with vIds from 10000 on.
std::unique_ptr<ProCfgStruct> makeCfg(const QString &protocol, const QString &value1, const QString &value2,
                                      const QList<ParaCfgStruct> &params);

// The local device's model (0, 1) with its engine rows only.
ProtoModel localModel();

// Rebuilds image from a device file of the given entries (devCfg seeded afresh); true when
// every entry became a device beside the local one.
bool loadDevices(MyDataBase &image, const QList<QByteArray> &devices);

} // namespace Fixture

#endif // POLLFIXTURE_H
