#ifndef POLLFIXTURE_H
#define POLLFIXTURE_H

#include "ParaCfgStruct.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

struct ProCfgStruct;
class MyDataBase;

namespace PollFixture {

// Check bytes computed here, apart from the code under test.
quint16 crc16(const QByteArray &bytes);
// The RTU frame of hex digits (blanks allowed) with its CRC appended.
QByteArray rtu(const QByteArray &hex);
// The ASCII frame of hex digits: ':', upper-case digits, LRC, CR LF.
QByteArray ascii(const QByteArray &hex);

// A configuration in memory: the five engine rows (protocol name, the two engine values, an
// unused number, the pass-through text) followed by params with vIds from 10000 on.
std::unique_ptr<ProCfgStruct> makeCfg(const QString &protocol, const QString &value1, const QString &value2,
                                      const QList<ParaCfgStruct> &params);

// One DEVPROTO row; devType and protoId are filled in by writeProtoDb.
struct Row {
    QVariantMap v;
    Row &set(const char *key, const QVariant &value);
};
Row para(int vId, int vType = 0, const QString &def = QStringLiteral("0"));
QList<Row> engineRows(const QString &protocol, const QString &value1 = QStringLiteral("60"),
                      const QString &value2 = QStringLiteral("10"));

struct Model {
    int devType = 2;
    int proto = 0;
    QList<Row> rows;
};

// Creates cfg/ and data/ and writes cfg/proto.db with the local device's model (0, 1) and the
// given models.
void writeProtoDb(const QList<Model> &models);

// One device entry of data/devPro.
QByteArray device(int devType, int proto, int addr = 1, int mode = 0, int devId = 0);
// Rebuilds image from a device file of the given entries (devCfg seeded afresh).
bool loadImage(MyDataBase &image, const QList<QByteArray> &devices);

} // namespace PollFixture

#endif // POLLFIXTURE_H
