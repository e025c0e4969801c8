#include "pollfixture.h"

#include "ProCfgStruct.h"
#include "mydatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

namespace PollFixture {

namespace {

const QStringList kColumns{
    "devType", "protoId", "vId",  "vNameId", "vType", "vPrec", "vUnit", "dBase", "aLevel", "north",
    "disp",    "map",     "max",  "min",     "def",   "auth",  "rFunc", "rAddr", "rCycl",  "wFunc",
    "wAddr",   "pvType",  "bytes", "sBit",   "eBit",  "coff",  "bID",   "reuse", "reOff",  "joint"};

QString columnType(const QString &column)
{
    static const QStringList texts{"map", "def", "rFunc", "wFunc", "joint"};
    static const QStringList reals{"max", "min", "coff"};
    if (texts.contains(column))
        return QStringLiteral(" text");
    return reals.contains(column) ? QStringLiteral(" real") : QStringLiteral(" int");
}

QByteArray digitsOf(const QByteArray &hex)
{
    QByteArray digits = hex;
    digits.replace(' ', "");
    return digits;
}

} // namespace

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray rtu(const QByteArray &hex)
{
    QByteArray frame = QByteArray::fromHex(digitsOf(hex));
    const quint16 crc = crc16(frame);
    frame.append(char(crc & 0xFF)); // low byte first on the wire
    frame.append(char(crc >> 8));
    return frame;
}

QByteArray ascii(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(digitsOf(hex));
    quint8 sum = 0;
    for (const char c : bytes)
        sum = quint8(sum + quint8(c));
    QByteArray unit = bytes;
    unit.append(char(quint8(-sum)));
    return ':' + unit.toHex().toUpper() + "\r\n";
}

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
        copy->vId = vId++;
        cfg->params.append(copy);
    }
    cfg->end0 = 5;
    cfg->end1 = 5;
    cfg->end2 = quint16(cfg->params.size());
    cfg->total = quint16(cfg->params.size());
    return cfg;
}

Row &Row::set(const char *key, const QVariant &value)
{
    v.insert(QLatin1String(key), value);
    return *this;
}

Row para(int vId, int vType, const QString &def)
{
    Row p;
    p.set("vId", vId).set("vNameId", 100 + vId % 1000).set("vType", vType).set("vPrec", 1).set("vUnit", 0)
        .set("dBase", 0).set("aLevel", 0).set("north", 0).set("disp", 0).set("map", "").set("max", 1e9)
        .set("min", -1e9).set("def", def).set("auth", 0).set("rFunc", "").set("rAddr", 0).set("rCycl", 1000)
        .set("wFunc", "").set("wAddr", 0).set("pvType", 3).set("bytes", 2).set("sBit", 0).set("eBit", 15)
        .set("coff", 1.0).set("bID", 0).set("reuse", 0).set("reOff", 0).set("joint", "");
    return p;
}

QList<Row> engineRows(const QString &protocol, const QString &value1, const QString &value2)
{
    return {para(0, 1, protocol), para(1, 0, value1), para(2, 0, value2), para(3), para(4, 1, QString())};
}

void writeProtoDb(const QList<Model> &models)
{
    QDir().mkpath("cfg");
    QDir().mkpath("data");
    QFile::remove("cfg/proto.db");
    const QString name = QStringLiteral("fixture-proto");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName("cfg/proto.db");
        QVERIFY(db.open());
        QStringList defs;
        QStringList marks;
        for (const QString &column : kColumns) {
            defs << column + columnType(column);
            marks << "?";
        }
        QSqlQuery query(db);
        QVERIFY(query.exec("create table DEVPROTO (" + defs.join(", ") + ")"));
        QList<Model> all = models;
        all.prepend({0, 1, engineRows(QStringLiteral("modbus"))});
        db.transaction();
        for (const Model &model : qAsConst(all)) {
            for (Row row : model.rows) {
                row.set("devType", model.devType).set("protoId", model.proto);
                query.prepare("insert into DEVPROTO (" + kColumns.join(", ") + ") values (" + marks.join(", ") + ")");
                for (const QString &column : kColumns)
                    query.addBindValue(row.v.value(column));
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray device(int devType, int proto, int addr, int mode, int devId)
{
    return QStringLiteral(R"({"devType":%1,"devId":%2,"proto":%3,"portType":1,"com":1,"addr":%4,)"
                          R"("baud":9600,"mode":%5,"IP":"","port":0,"name":"dev"})")
        .arg(devType).arg(devId).arg(proto).arg(addr).arg(mode).toUtf8();
}

bool loadImage(MyDataBase &image, const QList<QByteArray> &devices)
{
    image.clearDevList();
    QFile::remove("data/devCfg.db");
    QFile file("data/devPro");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("[" + devices.join(',') + "]");
    file.close();
    return image.loadDevList() && image.devCount() == devices.size() + 1;
}

} // namespace PollFixture
