/*
 * Writes the small protocol database the data core tests run on, and reads back what the core
 * stores in its own databases. A row's place in its list is the parameter index the tests use, so
 * the lists keep a fixed order behind the rows of engineRows. prepareFolders has to run before a
 * test loads devices or opens a database, because it puts the files and folders in place.
 * storedDef and tableRows then return stored data as plain text that a test can compare directly.
 */
#include "datacorefixture.h"

#include "RecordDb.h"
#include "protodb.h"
#include "sqltables.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace Fixture {

namespace {

// The rows of engineRows take indexes 0 to 4, so vId 1000 lands at 5 and 1001 at 6. From there the
// index follows the vId: 10000 + n is at 7 + n, and 20000 + n is at 48 + n.
QList<ProtoRow> localRows()
{
    QList<ProtoRow> rows = engineRows("modbus");
    rows << para(1000, 1, "[]") << para(1001);
    for (int vId = 10000; vId <= 10040; ++vId) // indexes 7 to 47
        rows << para(vId);
    rows << para(20000, 1, ""); // index 48, the device file
    for (int vId = 20001; vId <= 20043; ++vId) // index 51 = 20003, 80 = 20032, 81/82 = 20033/4
        rows << para(vId);
    return rows;
}

QList<ProtoRow> upsRows()
{
    // Each row must keep the position UpsIndex gives it. A row inserted in the middle shifts the
    // ones behind it, so a new row goes last, together with a new enumerator.
    QList<ProtoRow> rows = engineRows("modbus");
    rows << para(1000, 0, "100").set("aLevel", 3).set("vNameId", 120)
         << para(1001, 0, "1")
         << para(1002).set("aLevel", 1).set("vNameId", 201)
         << para(1003).set("aLevel", 2).set("vNameId", 202)
         << para(1004).set("aLevel", 3).set("vNameId", 203).set("bID", 3)
         << para(1005).set("aLevel", 4).set("vNameId", 204)
         << para(1006).set("aLevel", 3).set("vNameId", 206).set("joint", "1007")
         << para(1007)
         << para(10000).set("vPrec", 10).set("aLevel", 1).set("dBase", 1).set("min", 0)
                .set("max", 1000).set("vUnit", 7)
         << para(10001, 1, "hello")
         << para(10002, 1, "").set("joint", "Ubat=$10000f1V")
         << para(10003).set("dBase", 1).set("min", 0).set("max", 100)
         << para(10004).set("aLevel", 2).set("vPrec", 1000)
         << para(10005, 1, R"([{"devType":2,"sts":1},{"bId":"x"},7])")
         << para(20000, 0, "10").set("wFunc", "6").set("min", 0).set("max", 50)
         << para(20001, 0, "1").set("map", "0:12;1:13")
         << para(20002, 1, "abc")
         << para(20003, 1, "").set("wFunc", "16")
         << para(20004).set("wFunc", "3")
         << para(20005, 0, "12.5").set("vPrec", 10)
         << para(20006).set("wFunc", "16").set("min", 0).set("max", 100);
    return rows;
}

QList<ProtoRow> textProtocolRows()
{
    QList<ProtoRow> rows = engineRows("string");
    rows << para(1000, 0, "1") << para(1001, 0, "1") << para(20000).set("wFunc", "6");
    return rows;
}

QList<ProtoRow> dioRows()
{
    QList<ProtoRow> rows = engineRows("DIO");
    rows << para(1000, 0, "1") << para(1001, 0, "2").set("pvType", 16)
         << para(10000, 0, "7").set("pvType", 16);
    return rows;
}

} // namespace

void prepareFolders()
{
    QVERIFY(writeProtoDb({{0, 1, localRows()}, {2, 2, upsRows()}, {2, 4, textProtocolRows()}, {2, 5, dioRows()}}));
    resetDevCfg();
    writeDevFile(QByteArray());
}

QByteArray upsDevice(int devId, int proto, int portType)
{
    return device(2, proto, 1, 0, devId, portType);
}

QString storedDef(int devType, int devId, int vId)
{
    const QString name = QStringLiteral("fixture-devcfg");
    QString def;
    {
        // The handle and the query live in an inner block so that both are destroyed before
        // removeDatabase, which otherwise warns that the connection is still in use.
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

QStringList tableRows(const QString &table)
{
    QStringList rows;
    for (const QVariantList &row : rowsOf(recordDb(), table)) {
        QStringList cells;
        // Starts at 1 to leave out the id in column 0, so expected rows need not know it.
        for (int c = 1; c < row.size(); ++c)
            cells << row.at(c).toString();
        rows << cells.join(',');
    }
    return rows;
}

} // namespace Fixture
