#include "datacorefixture.h"

#include "mydatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QtTest>

namespace Fixture {

namespace {

const QStringList kColumns{
    "devType", "protoId", "vId",  "vNameId", "vType", "vPrec", "vUnit", "dBase", "aLevel", "north",
    "disp",    "map",     "max",  "min",     "def",   "auth",  "rFunc", "rAddr", "rCycl",  "wFunc",
    "wAddr",   "pvType",  "bytes", "sBit",   "eBit",  "coff",  "bID",   "reuse", "reOff",  "joint"};

struct Para {
    QVariantMap v;
    Para &set(const char *key, const QVariant &value)
    {
        v.insert(QLatin1String(key), value);
        return *this;
    }
};

Para para(int devType, int proto, int vId, int vType = 0, const QString &def = QStringLiteral("0"))
{
    Para p;
    p.set("devType", devType).set("protoId", proto).set("vId", vId).set("vNameId", vId % 1000 + 100)
        .set("vType", vType).set("vPrec", 1).set("vUnit", 0).set("dBase", 0).set("aLevel", 0)
        .set("north", 0).set("disp", 0).set("map", "").set("max", 1e9).set("min", -1e9)
        .set("def", def).set("auth", 0).set("rFunc", "").set("rAddr", 0).set("rCycl", 1000)
        .set("wFunc", "").set("wAddr", 0).set("pvType", 3).set("bytes", 2).set("sBit", 0)
        .set("eBit", 15).set("coff", 1.0).set("bID", 0).set("reuse", 0).set("reOff", 0)
        .set("joint", "");
    return p;
}

// The five engine rows every model starts with.
QList<Para> engineRows(int devType, int proto, const QString &protocol)
{
    return {para(devType, proto, 0, 1, protocol), para(devType, proto, 1, 0, "60"),
            para(devType, proto, 2, 0, "10"), para(devType, proto, 3), para(devType, proto, 4, 1, "")};
}

QList<Para> localRows()
{
    QList<Para> rows = engineRows(0, 1, "modbus");
    rows << para(0, 1, 1000, 1, "[]") << para(0, 1, 1001);
    for (int vId = 10000; vId <= 10040; ++vId) // indexes 7 to 47
        rows << para(0, 1, vId);
    rows << para(0, 1, 20000, 1, ""); // index 48, the device file
    for (int vId = 20001; vId <= 20043; ++vId) // index 51 = 20003, 80 = 20032, 81/82 = 20033/4
        rows << para(0, 1, vId);
    return rows;
}

QList<Para> upsRows()
{
    QList<Para> rows = engineRows(2, 2, "modbus");
    rows << para(2, 2, 1000, 0, "100").set("aLevel", 3).set("vNameId", 120)
         << para(2, 2, 1001, 0, "1")
         << para(2, 2, 1002).set("aLevel", 1).set("vNameId", 201)
         << para(2, 2, 1003).set("aLevel", 2).set("vNameId", 202)
         << para(2, 2, 1004).set("aLevel", 3).set("vNameId", 203).set("bID", 3)
         << para(2, 2, 1005).set("aLevel", 4).set("vNameId", 204)
         << para(2, 2, 1006).set("aLevel", 3).set("vNameId", 206).set("joint", "1007")
         << para(2, 2, 1007)
         << para(2, 2, 10000).set("vPrec", 10).set("aLevel", 1).set("dBase", 1).set("min", 0)
                .set("max", 1000).set("vUnit", 7)
         << para(2, 2, 10001, 1, "hello")
         << para(2, 2, 10002, 1, "").set("joint", "Ubat=$10000f1V")
         << para(2, 2, 10003).set("dBase", 1).set("min", 0).set("max", 100)
         << para(2, 2, 10004).set("aLevel", 2).set("vPrec", 1000)
         << para(2, 2, 10005, 1, R"([{"devType":2,"sts":1},{"bId":"x"},7])")
         << para(2, 2, 20000, 0, "10").set("wFunc", "6").set("min", 0).set("max", 50)
         << para(2, 2, 20001, 0, "1").set("map", "0:12;1:13")
         << para(2, 2, 20002, 1, "abc")
         << para(2, 2, 20003, 1, "").set("wFunc", "16")
         << para(2, 2, 20004).set("wFunc", "3")
         << para(2, 2, 20005, 0, "12.5").set("vPrec", 10)
         << para(2, 2, 20006).set("wFunc", "16").set("min", 0).set("max", 100);
    return rows;
}

QList<Para> textProtocolRows()
{
    QList<Para> rows = engineRows(2, 4, "string");
    rows << para(2, 4, 1000, 0, "1") << para(2, 4, 1001, 0, "1")
         << para(2, 4, 20000).set("wFunc", "6");
    return rows;
}

QList<Para> dioRows()
{
    QList<Para> rows = engineRows(2, 5, "DIO");
    rows << para(2, 5, 1000, 0, "1") << para(2, 5, 1001, 0, "2").set("pvType", 16)
         << para(2, 5, 10000, 0, "7").set("pvType", 16);
    return rows;
}

void writeProtoDb()
{
    QFile::remove("cfg/proto.db");
    const QString name = QStringLiteral("fixture-proto");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName("cfg/proto.db");
        QVERIFY(db.open());
        QStringList defs;
        for (const QString &column : kColumns)
            defs << column + (column == "map" || column == "def" || column == "rFunc"
                                      || column == "wFunc" || column == "joint"
                                  ? " text"
                                  : (column == "max" || column == "min" || column == "coff" ? " real" : " int"));
        QSqlQuery query(db);
        QVERIFY(query.exec("create table DEVPROTO (" + defs.join(", ") + ")"));
        QStringList marks;
        for (int i = 0; i < kColumns.size(); ++i)
            marks << "?";
        db.transaction();
        const QList<Para> all = localRows() + upsRows() + textProtocolRows() + dioRows();
        for (const Para &p : all) {
            query.prepare("insert into DEVPROTO (" + kColumns.join(", ") + ") values (" + marks.join(", ") + ")");
            for (const QString &column : kColumns)
                query.addBindValue(p.v.value(column));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void prepareFolders()
{
    QDir().mkpath("cfg");
    QDir().mkpath("data");
    writeProtoDb();
    resetDevCfg();
    writeDevFile(QByteArray());
}

void resetDevCfg()
{
    QFile::remove("data/devCfg.db");
}

void writeDevFile(const QByteArray &json)
{
    QFile::remove("data/devPro");
    if (json.isEmpty())
        return;
    QFile file("data/devPro");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

QByteArray upsDevice(int devId, int proto, int portType)
{
    return QStringLiteral(R"({"devType":2,"devId":%1,"proto":%2,"portType":%3,"com":1,"addr":1,)"
                          R"("baud":9600,"mode":0,"IP":"","port":0,"name":"UPS"})")
        .arg(devId).arg(proto).arg(portType).toUtf8();
}

bool loadImage(MyDataBase &image, const QByteArray &devFile)
{
    image.clearDevList();
    writeDevFile(devFile);
    return image.loadDevList();
}

QString storedDef(int devType, int devId, int vId)
{
    const QString name = QStringLiteral("fixture-devcfg");
    QString def;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName("data/devCfg.db");
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare("select def from devCfg where devType = ? and devId = ? and vId = ?");
            query.addBindValue(devType);
            query.addBindValue(devId);
            query.addBindValue(vId);
            if (query.exec() && query.next())
                def = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return def;
}

} // namespace Fixture
